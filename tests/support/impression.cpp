#include "support/impression.h"

namespace korvane {

void PrintTo(const ListeTextes& liste, std::ostream* sortie) {
    *sortie << "[";
    for (const std::string& texte : liste.entrees()) *sortie << " " << texte;
    *sortie << " ]";
}

void PrintTo(const Etat& e, std::ostream* sortie) {
    *sortie << "\n  grille ";
    PrintTo(e.grille, sortie);
    *sortie << "\n  grille_travail ";
    PrintTo(e.grille_travail, sortie);
    *sortie << "\n  coups ";
    PrintTo(e.coups, sortie);
    *sortie << "\n  nom_grille « " << e.nom_grille << " », case_courante " << e.case_courante
            << ", souris " << e.souris_x << " " << e.souris_y << ", texte_case « " << e.texte_case
            << " », code_entree « " << e.code_entree << " », conception " << e.mode_conception
            << ", presente " << e.grille_presente << ", montre_solution " << e.montre_solution;
}

} // namespace korvane
