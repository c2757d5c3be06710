/*
 * Prints lists and games for GoogleTest, which finds PrintTo by argument-dependent lookup, hence
 * the korvane namespace; the game's printer reuses the list's for its two lists.
 */
#include "support/impression.h"

namespace korvane {

void PrintTo(const ListeTextes& liste, std::ostream* sortie) {
    *sortie << "[";
    // An empty list prints as "[ ]".
    for (const std::string& texte : liste.entrees()) *sortie << " " << texte;
    *sortie << " ]";
}

void PrintTo(const Partie& p, std::ostream* sortie) {
    *sortie << "\n  grille ";
    PrintTo(p.grille, sortie);
    *sortie << "\n  coups ";
    PrintTo(p.coups, sortie);
    *sortie << "\n  nom_grille « " << p.nom_grille << " », case_courante " << p.case_courante
            << ", code_entree « " << p.code_entree << " », conception " << p.mode_conception
            << ", presente " << p.grille_presente;
    *sortie << ", temps " << p.temps;
}

} // namespace korvane
