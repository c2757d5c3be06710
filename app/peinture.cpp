// The board: background, the twenty lines, the 81 cells, and the status texts of a full paint.
#include <string>

#include "app/plateau.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

// The shown text of a cell: trimmed of blanks and control characters at both ends, and cut to
// five characters followed by ".." when longer. Characters are UTF-8 sequences.
std::string texte_montre(const std::string& contenu) {
    const std::string_view texte = sans_blancs(contenu);
    int caracteres = 0;
    for (size_t i = 0; i < texte.size(); ++i) {
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80) continue;
        if (++caracteres == 6) return std::string(texte.substr(0, i)) + "..";
    }
    return std::string(texte);
}

Couleur couleur_fond(Surlignage marque, bool courante) {
    switch (marque) {
    case Surlignage::conflit:
        return Couleur::SurligneConflit;
    case Surlignage::fausse:
        return Couleur::SurligneFausse;
    case Surlignage::ambigu:
        return Couleur::SurligneAmbigu;
    case Surlignage::aucun:
        break;
    }
    return courante ? Couleur::Argent : Couleur::Blanc;
}

// Marks a conflict by its shape too, for players who cannot tell its fill from a wrong value's.
constexpr int epaisseur_cadre = 3;

} // namespace

void TForm1::dessine_cadre(int indice) {
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    const int e = epaisseur_cadre;
    boite_.couleur_pinceau(Couleur::CadreConflit);
    boite_.remplit_rectangle(r.gauche, r.haut, r.droite, r.haut + e);
    boite_.remplit_rectangle(r.gauche, r.bas - e, r.droite, r.bas);
    boite_.remplit_rectangle(r.gauche, r.haut + e, r.gauche + e, r.bas - e);
    boite_.remplit_rectangle(r.droite - e, r.haut + e, r.droite, r.bas - e);
}

void TForm1::FormPaint() {
    if (!partie.grille_presente) return;
    dessine_grille();
    const ListeTextes& montree = vue.montre_solution ? vue.grille_travail : partie.grille;
    for (int ligne = 0; ligne < 9; ++ligne)
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int indice = indice_case(colonne, ligne);
            const CaseDecodee cellule = decode_case(montree, indice);
            affiche_case(indice, cellule.genre, cellule.contenu);
        }
    boite_.texte_panneau(0, texte_fixe(partie.nom_grille, 60));
    boite_.texte_panneau(2, texte_nombre_coups(partie.coups.nombre()));
    boite_.texte_panneau(1, partie.mode_conception ? " Conception " : "   Jeu     ");
    if (partie.mode_conception) boite_.texte_panneau(3, std::string(21, ' '));
}

void TForm1::dessine_grille() {
    if (!partie.grille_presente) return;
    boite_.couleur_pinceau(Couleur::FondFenetre);
    boite_.remplit_rectangle(0, 0, boite_.largeur_client(), boite_.hauteur_client());
    using namespace plateau;
    for (int i = 0; i <= 9; ++i) {
        boite_.epaisseur_stylo(epaisseur_ligne(i));
        boite_.deplace_vers(gauche, haut + cote * i);
        boite_.trace_vers(droite, haut + cote * i);
    }
    for (int i = 0; i <= 9; ++i) {
        boite_.epaisseur_stylo(epaisseur_ligne(i));
        boite_.deplace_vers(gauche + cote * i, haut);
        boite_.trace_vers(gauche + cote * i, bas);
    }
}

void TForm1::affiche_case(int indice, int genre, const std::string& contenu) {
    if (!partie.grille_presente) return;
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    // The marks are about the game grid, not about a solution being shown.
    const Surlignage marque = vue.montre_solution || indice < 0 || indice >= nombre_cases
                                  ? Surlignage::aucun
                                  : surlignage(indice);
    boite_.couleur_pinceau(couleur_fond(marque, indice == partie.case_courante));
    boite_.remplit_rectangle(r.gauche, r.haut, r.droite, r.bas);
    boite_.nom_police("Arial Bold");
    bool ecrit = true;
    switch (genre) {
    case genre_donnee:
        boite_.couleur_police(Couleur::Noir);
        boite_.taille_police(32);
        break;
    case genre_valeur:
        boite_.couleur_police(Couleur::Bleu);
        boite_.taille_police(32);
        break;
    case genre_notes:
        boite_.couleur_police(Couleur::Vert);
        boite_.taille_police(8);
        break;
    default:
        ecrit = false;
        break;
    }
    if (ecrit)
        boite_.ecrit_texte(plateau::texte_x(indice), plateau::texte_y(indice),
                           texte_montre(contenu));
    // The frame comes after the text, whose opaque background would cut its top edge; a
    // digit's ink stays clear of the frame's band.
    if (marque == Surlignage::conflit) dessine_cadre(indice);
}

} // namespace korvane
