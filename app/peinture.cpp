// The board on the window, and the status texts of a full paint.
#include <string>

#include "app/dessin_plateau.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

void TForm1::FormPaint() {
    if (!partie.grille_presente) return;
    // The marks are about the game grid, not about a solution being shown.
    if (vue.montre_solution)
        dessine_plateau(boite_.surface(), vue.grille_travail, partie.case_courante);
    else
        dessine_plateau(boite_.surface(), partie.grille, partie.case_courante, surlignage_);
    boite_.texte_panneau(0, texte_fixe(partie.nom_grille, 60));
    boite_.texte_panneau(2, texte_nombre_coups(partie.coups.nombre()));
    boite_.texte_panneau(1, partie.mode_conception ? " Conception " : "   Jeu     ");
    if (partie.mode_conception) boite_.texte_panneau(3, std::string(21, ' '));
}

void TForm1::dessine_grille() {
    if (partie.grille_presente) dessine_fond_et_lignes(boite_.surface());
}

void TForm1::affiche_case(int indice, int genre, const std::string& contenu) {
    if (!partie.grille_presente) return;
    const Surlignage marque = vue.montre_solution || indice < 0 || indice >= nombre_cases
                                  ? Surlignage::aucun
                                  : surlignage(indice);
    dessine_case(boite_.surface(), indice, genre, contenu, indice == partie.case_courante, marque);
}

} // namespace korvane
