// The board: background, the twenty lines, the 81 cells, and the status texts of a full paint.
#include <string>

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

} // namespace

void TForm1::FormPaint() {
    if (!etat.grille_presente) return;
    dessine_grille();
    const ListeTextes& montree = etat.montre_solution ? etat.grille_travail : etat.grille;
    for (int ligne = 0; ligne < 9; ++ligne)
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int indice = indice_case(colonne, ligne);
            const CaseDecodee cellule = decode_case(montree, indice);
            affiche_case(indice, cellule.genre, cellule.contenu);
        }
    boite_.texte_panneau(0, texte_fixe(etat.nom_grille, 60));
    boite_.texte_panneau(2, texte_nombre_coups(etat.coups.nombre()));
    boite_.texte_panneau(1, etat.mode_conception ? " Conception " : "   Jeu     ");
    if (etat.mode_conception) boite_.texte_panneau(3, std::string(21, ' '));
}

void TForm1::dessine_grille() {
    if (!etat.grille_presente) return;
    boite_.couleur_pinceau(Couleur::FondFenetre);
    boite_.remplit_rectangle(0, 0, boite_.largeur_client(), boite_.hauteur_client());
    for (int i = 0; i <= 9; ++i) {
        boite_.epaisseur_stylo(i % 3 == 0 ? 3 : 1);
        boite_.deplace_vers(10, 60 * i + 30);
        boite_.trace_vers(550, 60 * i + 30);
    }
    for (int i = 0; i <= 9; ++i) {
        boite_.epaisseur_stylo(i % 3 == 0 ? 3 : 1);
        boite_.deplace_vers(60 * i + 10, 30);
        boite_.trace_vers(60 * i + 10, 570);
    }
}

void TForm1::affiche_case(int indice, int genre, const std::string& contenu) {
    if (!etat.grille_presente) return;
    const int ligne = indice / 9, colonne = indice % 9;
    // Cells beside a thick line give up the pixel that the line's extra width covers.
    const int gauche = 60 * colonne + 11 + (colonne % 3 == 0 ? 1 : 0);
    const int haut = 60 * ligne + 31 + (ligne % 3 == 0 ? 1 : 0);
    const int droite = 60 * colonne + 70 - (colonne % 3 == 2 ? 1 : 0);
    const int bas = 60 * ligne + 90 - (ligne % 3 == 2 ? 1 : 0);
    boite_.couleur_pinceau(indice == etat.case_courante ? Couleur::Argent : Couleur::Blanc);
    boite_.remplit_rectangle(gauche, haut, droite, bas);
    boite_.nom_police("Arial Bold");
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
        return;
    }
    boite_.ecrit_texte(60 * colonne + 30, 60 * ligne + 32, texte_montre(contenu));
}

} // namespace korvane
