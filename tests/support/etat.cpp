#include "support/etat.h"

#include "support/impression.h"

namespace korvane {

void PrintTo(const Vue& v, std::ostream* sortie) {
    *sortie << "\n  grille_travail ";
    PrintTo(v.grille_travail, sortie);
    *sortie << "\n  souris " << v.souris_x << " " << v.souris_y << ", texte_case « " << v.texte_case
            << " », montre_solution " << v.montre_solution;
}

namespace test {

void PrintTo(const Etat& e, std::ostream* sortie) {
    korvane::PrintTo(e.partie, sortie);
    korvane::PrintTo(e.vue, sortie);
}

} // namespace test
} // namespace korvane
