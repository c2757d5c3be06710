// The board on the window, and the status texts of a full paint.
#include <string>

#include "app/dessin_plateau.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

StyleDessin TForm1::style_dessin() const {
    StyleDessin style;
    if (affichage.theme_sombre) style.palette = &Palette::sombre;
    if (affichage.taille_fenetre) {
        const Surface& surface = boite_.surface();
        style.geometrie = Geometrie::ajustee(surface.largeur(), surface.hauteur());
    }
    style.petits_chiffres = affichage.petits_chiffres;
    style.surligne_courante = affichage.surligne_courante;
    style.conflits = affichage.conflits;
    return style;
}

void TForm1::FormPaint() {
    if (!partie.grille_presente) return;
    const StyleDessin style = style_dessin();
    // The marks are about the game grid, not about a solution being shown.
    if (vue.montre_solution)
        dessine_plateau(boite_.surface(), vue.grille_travail, partie.case_courante, {}, style);
    else
        dessine_plateau(boite_.surface(), partie.grille, partie.case_courante, surlignage_, style);
    boite_.texte_panneau(0, texte_fixe(partie.nom_grille, 60));
    boite_.texte_panneau(2, texte_nombre_coups(partie.coups.nombre()));
    boite_.texte_panneau(1, partie.mode_conception ? " Conception " : "   Jeu     ");
    if (partie.mode_conception) boite_.texte_panneau(3, std::string(21, ' '));
}

void TForm1::dessine_grille() {
    if (partie.grille_presente) dessine_fond_et_lignes(boite_.surface(), style_dessin());
}

void TForm1::affiche_case(int indice, int genre, const std::string& contenu) {
    if (!partie.grille_presente) return;
    const Surlignage marque = vue.montre_solution || indice < 0 || indice >= nombre_cases
                                  ? Surlignage::aucun
                                  : surlignage(indice);
    const StyleDessin style = style_dessin();
    if (style.surligne_courante || style.conflits) {
        // A cell's change may shade or redden others: every cell is drawn again.
        if (vue.montre_solution)
            dessine_cases(boite_.surface(), vue.grille_travail, partie.case_courante, {}, style);
        else
            dessine_cases(boite_.surface(), partie.grille, partie.case_courante, surlignage_,
                          style);
        return;
    }
    dessine_case(boite_.surface(), indice, genre, contenu, indice == partie.case_courante, marque,
                 style);
}

} // namespace korvane
