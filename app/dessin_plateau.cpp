#include "app/dessin_plateau.h"

#include <string_view>

#include "app/plateau.h"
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

// Marks a conflict by its shape too, for players who cannot tell its fill from a wrong value's.
constexpr int epaisseur_cadre = 3;

void dessine_cadre(Surface& surface, int indice, const Couleur& couleur) {
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    const int e = epaisseur_cadre;
    surface.couleur_pinceau(couleur);
    surface.remplit_rectangle(r.gauche, r.haut, r.droite, r.haut + e);
    surface.remplit_rectangle(r.gauche, r.bas - e, r.droite, r.bas);
    surface.remplit_rectangle(r.gauche, r.haut + e, r.gauche + e, r.bas - e);
    surface.remplit_rectangle(r.droite - e, r.haut + e, r.droite, r.bas - e);
}

} // namespace

void dessine_fond_et_lignes(Surface& surface) {
    surface.couleur_pinceau(Couleur::FondFenetre);
    surface.remplit_rectangle(0, 0, surface.largeur(), surface.hauteur());
    using namespace plateau;
    for (int i = 0; i <= 9; ++i) {
        surface.epaisseur_stylo(epaisseur_ligne(i));
        surface.deplace_vers(gauche, haut + cote * i);
        surface.trace_vers(droite, haut + cote * i);
    }
    for (int i = 0; i <= 9; ++i) {
        surface.epaisseur_stylo(epaisseur_ligne(i));
        surface.deplace_vers(gauche + cote * i, haut);
        surface.trace_vers(gauche + cote * i, bas);
    }
}

void dessine_case(Surface& surface, int indice, int genre, const std::string& contenu,
                  bool courante, const Surlignage& marque) {
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    surface.couleur_pinceau(marque.fond ? *marque.fond
                            : courante  ? Couleur::Argent
                                        : Couleur::Blanc);
    surface.remplit_rectangle(r.gauche, r.haut, r.droite, r.bas);
    surface.nom_police("Arial Bold");
    bool ecrit = true;
    switch (genre) {
    case genre_donnee:
        surface.couleur_police(Couleur::Noir);
        surface.taille_police(32);
        break;
    case genre_valeur:
        surface.couleur_police(Couleur::Bleu);
        surface.taille_police(32);
        break;
    case genre_notes:
        surface.couleur_police(Couleur::Vert);
        surface.taille_police(8);
        break;
    default:
        ecrit = false;
        break;
    }
    if (ecrit)
        surface.ecrit_texte(plateau::texte_x(indice), plateau::texte_y(indice),
                            texte_montre(contenu));
    // The frame comes after the text, whose opaque background would cut its top edge; a
    // digit's ink stays clear of the frame's band.
    if (marque.cadre) dessine_cadre(surface, indice, *marque.cadre);
}

void dessine_plateau(Surface& surface, const ListeTextes& grille, int courante,
                     const std::array<Surlignage, nombre_cases>& marques) {
    dessine_fond_et_lignes(surface);
    for (int ligne = 0; ligne < 9; ++ligne)
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int indice = indice_case(colonne, ligne);
            const CaseDecodee cellule = decode_case(grille, indice);
            dessine_case(surface, indice, cellule.genre, cellule.contenu, indice == courante,
                         marques[static_cast<std::size_t>(indice)]);
        }
}

} // namespace korvane
