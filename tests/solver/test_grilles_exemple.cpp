#include <gtest/gtest.h>
#include <string>

#include "io/lecture_grille.h"
#include "solver/verification.h"

namespace korvane {
namespace {

// The sample grids the package installs, one per level: each reads as a grid file and has
// exactly one solution.
TEST(GrillesExemple, UneSolutionChacune) {
    for (const char* nom : {"facile", "moyen", "difficile", "expert", "diabolique"}) {
        SCOPED_TRACE(nom);
        const CodesGrille codes =
            lit_grille(std::string(KORVANE_SOURCE_DIR) + "/data/grilles/" + nom + ".txt");
        const Completions c = completions_des_donnees(liste_grille(codes));
        EXPECT_EQ(c.nombre, 1);
        EXPECT_FALSE(c.interrompue);
    }
}

} // namespace
} // namespace korvane
