#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <thread>

#include "generateur.h"
#include "io/fichiers_solution.h"
#include "model/conversion.h"
#include "model/erreurs.h"
#include "oracle.h"
#include "solver/resout.h"
#include "support/dossier_temporaire.h"
#include "support/grilles.h"
#include "support/impression.h"

namespace korvane {

namespace {

using test::grille_codes;

namespace fs = std::filesystem;
using test::contenu_fichier;
using test::DossierTemporaire;

// Names of the entries of the working directory.
std::set<std::string> entrees() {
    std::set<std::string> noms;
    for (const auto& e : fs::directory_iterator(".")) noms.insert(e.path().filename().string());
    return noms;
}

std::set<std::string> noms_solutions(std::uint64_t n) {
    std::set<std::string> noms;
    for (std::uint64_t k = 1; k <= n; ++k) noms.insert(nom_solution(k));
    return noms;
}

// The work grid a run rebuilds from the game grid.
ListeTextes reconstruite(const ListeTextes& grille) {
    ListeTextes w;
    for (const auto& code : grille.entrees())
        w.ajoute(!code.empty() && (code[0] == '1' || code[0] == '2') ? code : "0");
    return w;
}

const std::string sudoku_unique =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const std::string sudoku_solution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// Every generated grid, run by resout in one directory after the other, gives the count,
// the files and the work grid of the step-by-step search; each run leaves only its own
// files, replacing those of the run before.
TEST(Resout, CommeLaRechercheEcrite) {
    DossierTemporaire dossier;
    std::mt19937 aleas(20240611);
    const auto grilles = test::grilles_variees(aleas, 300, 40);
    int branchees = 0, sans_solution = 0, plusieurs = 0;
    for (size_t g = 0; g < grilles.size(); ++g) {
        const ListeTextes& grille = grilles[g];
        ListeTextes w_oracle, w;
        const test::ResultatOracle attendu = test::resout_oracle(grille, w_oracle);
        const ResultatRecherche r = resout(grille, w);
        ASSERT_EQ(r.solutions, attendu.solutions) << "grille " << g;
        EXPECT_FALSE(r.interrompue);
        ASSERT_EQ(entrees(), noms_solutions(r.solutions)) << "grille " << g;
        for (std::uint64_t k = 1; k <= r.solutions; ++k)
            ASSERT_EQ(contenu_fichier(nom_solution(k)), attendu.fichiers[k - 1])
                << "grille " << g << ", solution " << k;
        EXPECT_EQ(w, attendu.branche ? reconstruite(grille) : attendu.grille_travail)
            << "grille " << g;
        branchees += attendu.branche;
        sans_solution += attendu.solutions == 0;
        plusieurs += attendu.solutions > 1;
    }
    // The mix reaches every road of the search.
    EXPECT_GT(branchees, 50);
    EXPECT_GT(sans_solution, 20);
    EXPECT_GT(plusieurs, 50);
}

// Sparser grids with a few hundred solutions, where the search looks ahead for hidden singles at
// its upper branches, cuts branches and counts a one-solution subtree at once: still the
// solutions of the step-by-step search, in its order.
TEST(Resout, CommeLaRechercheEcriteGrillesCreuses) {
    DossierTemporaire dossier;
    std::mt19937 aleas(20261217);
    for (const ListeTextes& grille : test::grilles_variees(aleas, 200, 400)) {
        ListeTextes w_oracle, w;
        const test::ResultatOracle attendu = test::resout_oracle(grille, w_oracle);
        const ResultatRecherche r = resout(grille, w);
        ASSERT_EQ(r.solutions, attendu.solutions) << ::testing::PrintToString(grille);
        for (std::uint64_t k = 1; k <= r.solutions; ++k)
            ASSERT_EQ(contenu_fichier(nom_solution(k)), attendu.fichiers[k - 1])
                << ::testing::PrintToString(grille) << " solution " << k;
    }
}

// A decided cell whose value is no whole number fails the first pass where it is first read
// as a peer, as the written search does; a dead cell met before it wins.
TEST(Resout, ValeurIllisible) {
    DossierTemporaire dossier;
    test::ecrit_fichier_test("Solution000003.txt", "vieux");
    const auto avec = [](std::initializer_list<std::pair<int, const char*>> cases) {
        ListeTextes g = grille_codes(sudoku_unique);
        for (auto [i, code] : cases) g.remplace(i, code);
        return g;
    };
    // Cell 0 is "1" alone, peers of open cell 2 read it.
    const ListeTextes fautive = avec({{0, "1"}});
    ListeTextes w, w_oracle;
    try {
        resout(fautive, w);
        FAIL();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'' n'est pas une valeur entière correcte");
    }
    EXPECT_THROW(test::resout_oracle(fautive, w_oracle), ErreurConversion);
    EXPECT_EQ(w, w_oracle);
    EXPECT_TRUE(entrees().empty());

    // Cell 2 dead (its peers hold every digit) before any cell reads cell 80.
    const ListeTextes morte = avec({{80, "2x"}, {11, "11"}, {29, "12"}, {38, "14"}});
    ListeTextes w2, w2_oracle;
    const auto attendu = test::resout_oracle(morte, w2_oracle);
    EXPECT_EQ(resout(morte, w2).solutions, attendu.solutions);
    EXPECT_EQ(attendu.solutions, 0u);
    EXPECT_EQ(w2, w2_oracle);
}

// Opens cells of the full grid.
ListeTextes sans(std::initializer_list<int> ouvertes) {
    ListeTextes g = grille_codes(sudoku_solution);
    for (int i : ouvertes) g.remplace(i, "0");
    return g;
}

TEST(Resout, CasLimites) {
    ListeTextes pleine = grille_codes(sudoku_solution);
    pleine.remplace(0, "23"); // every cell decided, 3 twice in row 0
    // Cell 0 open, its row holds 3 to 9, every other cell a given 5: candidates 1 and 2.
    ListeTextes deux_candidats;
    for (int i = 0; i < 81; ++i) deux_candidats.ajoute("15");
    deux_candidats.remplace(0, "0");
    for (int i = 1; i <= 7; ++i) deux_candidats.remplace(i, "1" + std::to_string(i + 2));
    ListeTextes notes = grille_codes(sudoku_unique);
    notes.remplace(2, "31,2");
    notes.remplace(3, "3,");
    notes.remplace(5, "28"); // the player's right value
    ListeTextes faux = grille_codes(sudoku_unique);
    faux.remplace(2, "21"); // the solution has 4 there

    // Cells 32, 35, 41, 44 (digits 1 and 3) and 57, 62, 66, 71 (4 and 5) form two rectangles
    // that can swap their digits.
    const struct {
        const char* nom;
        ListeTextes grille;
        std::uint64_t solutions;
        std::uint64_t numero; // the solution checked
        std::vector<std::pair<int, std::string>> cases;
    } cas[] = {
        {"unique par singletons", grille_codes(sudoku_unique), 1, 1, {{2, "24"}, {80, "19"}}},
        {"deux solutions, la plus petite d'abord",
         sans({32, 35, 41, 44}),
         2,
         1,
         {{32, "21"}, {35, "23"}, {41, "23"}, {44, "21"}}},
        {"deux solutions, la seconde", sans({32, 35, 41, 44}), 2, 2, {{32, "23"}, {35, "21"}}},
        {"toute decidee avec conflit", pleine, 1, 1, {{0, "23"}, {1, "13"}}},
        {"une case, deux candidats", deux_candidats, 2, 2, {{0, "22"}, {1, "13"}, {10, "15"}}},
        {"notes ignorees", notes, 1, 1, {{2, "24"}, {3, "26"}, {5, "28"}}},
        {"valeur posee fausse", faux, 0, 0, {}},
        // Both rectangles have two candidates a cell: cell 32 is branched first, so solution
        // 2 changes the second rectangle.
        {"branche sur la case d'indice le plus bas",
         sans({32, 35, 41, 44, 57, 62, 66, 71}),
         4,
         2,
         {{32, "21"}, {57, "25"}}},
    };
    for (const auto& c : cas) {
        DossierTemporaire dossier;
        test::ecrit_fichier_test("Solution000009.txt", "vieux"); // gone after any run
        ListeTextes w, w_oracle;
        const ResultatRecherche r = resout(c.grille, w);
        EXPECT_EQ(r.solutions, c.solutions) << c.nom;
        EXPECT_EQ(test::resout_oracle(c.grille, w_oracle).solutions, c.solutions) << c.nom;
        EXPECT_EQ(entrees(), noms_solutions(c.solutions)) << c.nom;
        if (c.numero == 0) continue;
        ListeTextes lue = w;
        lit_solution(c.numero, lue);
        for (const auto& [i, code] : c.cases) EXPECT_EQ(lue.lit(i), code) << c.nom << " " << i;
        // Without any branch the work grid holds the solution found.
        if (c.solutions == 1) {
            EXPECT_EQ(w, lue) << c.nom;
        }
    }
}

// A run replaces the files of a larger earlier run and removes the rest, other names left
// alone.
TEST(Resout, RemplaceUneRechercheAnterieurePlusGrande) {
    DossierTemporaire dossier;
    for (int k = 1; k <= 10; ++k) test::ecrit_fichier_test(nom_solution(k), "ancien");
    for (const char* nom : {"Solution0000001.txt", "Solution1000001.txt", "Solution_old.txt"})
        test::ecrit_fichier_test(nom, "ancien");
    ListeTextes w;
    const ResultatRecherche r = resout(sans({32, 35, 41, 44, 57, 62, 66, 71}), w);
    ASSERT_EQ(r.solutions, 4u);
    std::set<std::string> attendu = noms_solutions(4);
    attendu.insert("Solution_old.txt");
    EXPECT_EQ(entrees(), attendu);
    EXPECT_EQ(contenu_fichier("Solution000004.txt").size(), 772u);
}

// Stopped by the limit, by the cancel flag set beforehand or while it runs: the solutions
// reported are exactly the files left.
TEST(Resout, Interrompue) {
    ListeTextes vide;
    for (int i = 0; i < 81; ++i) vide.ajoute("0");
    {
        DossierTemporaire dossier;
        test::ecrit_fichier_test("Solution000099.txt", "ancien");
        ControleRecherche controle;
        controle.limite = 7;
        ListeTextes w;
        const ResultatRecherche r = resout(vide, w, &controle);
        EXPECT_EQ(r.solutions, 7u);
        EXPECT_TRUE(r.interrompue);
        EXPECT_EQ(entrees(), noms_solutions(7));
        EXPECT_EQ(w, vide);
    }
    {
        DossierTemporaire dossier;
        ControleRecherche controle;
        controle.annulee = true;
        ListeTextes w;
        const ResultatRecherche r = resout(vide, w, &controle);
        EXPECT_EQ(r.solutions, 0u);
        EXPECT_TRUE(r.interrompue);
        EXPECT_TRUE(entrees().empty());
    }
    {
        DossierTemporaire dossier;
        ControleRecherche controle;
        ResultatRecherche r;
        std::thread recherche([&] {
            ListeTextes w;
            r = resout(vide, w, &controle);
        });
        while (controle.solutions.load() < 100) std::this_thread::yield();
        controle.annulee = true;
        recherche.join();
        EXPECT_TRUE(r.interrompue);
        EXPECT_GE(r.solutions, 100u);
        EXPECT_EQ(entrees(), noms_solutions(r.solutions));
    }
}

// Solution 3 cannot be written (a folder holds its name): the error names the file, the
// files before it remain, the earlier run's other files are gone.
TEST(Resout, EcritureImpossible) {
    DossierTemporaire dossier;
    fs::create_directory("Solution000003.txt");
    test::ecrit_fichier_test("Solution000004.txt", "ancien");
    ListeTextes w;
    try {
        resout(sans({32, 35, 41, 44, 57, 62, 66, 71}), w);
        FAIL();
    } catch (const ErreurES& e) {
        EXPECT_STREQ(e.what(),
                     "Impossible de créer le fichier Solution000003.txt : c'est un dossier");
    }
    std::set<std::string> attendu = noms_solutions(2);
    attendu.insert("Solution000003.txt");
    EXPECT_EQ(entrees(), attendu);
}

TEST(Resout, GrilleQuiNaPas81Cases) {
    DossierTemporaire dossier;
    test::ecrit_fichier_test("Solution000001.txt", "ancien");
    ListeTextes w;
    try {
        resout(ListeTextes({"0", "15"}), w);
        FAIL();
    } catch (const ErreurTailleGrille& e) {
        EXPECT_STREQ(e.what(), "La grille doit compter 81 cases (elle en compte 2)");
    }
    EXPECT_EQ(entrees(), noms_solutions(1));
    EXPECT_EQ(contenu_fichier("Solution000001.txt"), "ancien");
}

TEST(Resout, ValeurRang) {
    const struct {
        int rang, valeur;
    } cas[] = {{0, 0}, {-2, 0}, {1, 1}, {2, 5}, {3, 9}, {4, -1}, {7, -1}};
    for (const auto& c : cas) EXPECT_EQ(valeur_rang("31,5,9", c.rang), c.valeur) << c.rang;
}

} // namespace
} // namespace korvane
