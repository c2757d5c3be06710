/*
 * Checks the solver's design tools: adding givens until a grid has one solution, cutting it down
 * to a minimal set of givens, moving and renumbering it, and reducing transformed copies to one
 * canonical form. Grids come from the rated puzzle files or from seeded draws. Helpers damage or
 * enrich them, the tool under test runs, and the result is judged by recounting solutions,
 * comparing 81-digit strings and testing the symmetry of the filled cells. Tests that skip
 * unsuitable draws count the trials they keep, so a run that checks almost nothing fails.
 */
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "solver/compte.h"
#include "solver/conception.h"
#include "solver/generation.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {
namespace {

// Tests compare these strings rather than the arrays, so that a failure prints both grids as 81
// digits, with 0 for an empty cell.
std::string texte(const Chiffres& g) {
    std::string s;
    for (const auto c : g) s += static_cast<char>('0' + c);
    return s;
}

// `ligne` must hold at least 81 characters; what follows them is ignored. Both '.' and '0' give an
// empty cell.
Chiffres grille(const std::string& ligne) {
    Chiffres g{};
    for (int i = 0; i < 81; ++i)
        g[i] = ligne[i] == '.' ? 0 : static_cast<std::uint8_t>(ligne[i] - '0');
    return g;
}

// A result of 2 means two solutions or more, so the tests read it as "not unique". A full count
// goes through `compte_depart` instead.
int nombre_solutions(const Chiffres& g) {
    return completions(depart_de(g.data())).nombre;
}

// The rated puzzles of one file of tests/solver/notees.
std::vector<Chiffres> notees(const std::string& nom) {
    // A file that cannot be opened gives an empty list here, not an error. Lines under 81
    // characters are skipped.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/solver/notees/" + nom);
    std::vector<Chiffres> grilles;
    std::string ligne;
    while (std::getline(in, ligne))
        if (ligne.size() >= 81) grilles.push_back(grille(ligne));
    return grilles;
}

// The files are joined in a fixed order, easy first, so an index names the same puzzle in each
// test that samples this list.
std::vector<Chiffres> toutes_notees() {
    std::vector<Chiffres> toutes;
    for (const char* nom : {"easy.txt", "medium.txt", "hard.txt", "diabolical.txt"}) {
        const auto g = notees(nom);
        toutes.insert(toutes.end(), g.begin(), g.end());
    }
    return toutes;
}

// A grid with several solutions: `unique` without `retraits` of its givens drawn by `hasard`
// (whole orbits of `symetrie`); nothing when those removals leave it unique.
std::optional<Chiffres> rendue_ambigue(const Chiffres& unique, int retraits, std::mt19937& hasard,
                                       Symetrie symetrie = Symetrie::aucune) {
    // Each orbit is listed once, by its lowest cell: under the half turn, cells 3 and 77 form one
    // orbit and only 3 is kept. Only that lowest cell is tested for a given, so `unique` must
    // already have the symmetry.
    std::vector<int> donnees;
    for (int i = 0; i < 81; ++i)
        if (const Orbite o = orbite(symetrie, i);
            unique[i] && *std::min_element(o.cases.begin(), o.cases.begin() + o.nombre) == i)
            donnees.push_back(i);
    std::shuffle(donnees.begin(), donnees.end(), hasard);
    Chiffres g = unique;
    // `retraits` counts orbits, not cells: two removals under the half turn can empty four cells.
    // The second bound stops the loop when the grid has fewer orbits than asked for.
    for (int k = 0; k < retraits && k < static_cast<int>(donnees.size()); ++k) {
        const Orbite o = orbite(symetrie, donnees[k]);
        for (int j = 0; j < o.nombre; ++j) g[o.cases[j]] = 0;
    }
    if (nombre_solutions(g) != 2) return std::nullopt;
    return g;
}

int nombre_donnees(const Chiffres& g) {
    return static_cast<int>(std::count_if(g.begin(), g.end(), [](auto c) { return c != 0; }));
}

// The givens form a pattern that the symmetry leaves as it is.
bool symetrique(const Chiffres& g, Symetrie s) {
    // Only filled against empty is compared, not the digits. One step of the symmetry per cell is
    // enough, since checking all 81 cells follows each orbit right round.
    for (int i = 0; i < 81; ++i)
        if ((g[i] != 0) != (g[image_symetrique(s, i)] != 0)) return false;
    return true;
}

// Emptying any given (any orbit of givens) gives several solutions.
void verifie_minimale(const Chiffres& g, Symetrie s) {
    // `g` must have one solution. That solution survives the removal, so the count cannot fall to
    // 0, and a 1 would mean that the orbit was not needed. The message counts rows and columns
    // from 1: cell 40 is L5C5.
    for (int i = 0; i < 81; ++i) {
        if (!g[i]) continue;
        Chiffres moins = g;
        const Orbite o = orbite(s, i);
        for (int j = 0; j < o.nombre; ++j) moins[o.cases[j]] = 0;
        EXPECT_EQ(nombre_solutions(moins), 2)
            << "L" << i / 9 + 1 << "C" << i % 9 + 1 << " peut partir de " << texte(g);
    }
}

// --- Rendre unique ---

TEST(RendUnique, GrillesAmbiguesRenduesUniquesSansPerdreDeDonnee) {
    std::mt19937 hasard(34);
    int essais = 0;
    for (const char* nom : {"easy.txt", "hard.txt", "diabolical.txt"}) {
        const auto grilles = notees(nom);
        for (std::size_t n = 0; n < grilles.size(); n += 5) {
            // Successive samples n = 0, 5, 10, 15 lose 2, 3, 4 and 5 givens, then the cycle starts
            // again.
            const int retraits = 2 + static_cast<int>(n / 5 % 4); // 2 to 5
            const auto ambigue = rendue_ambigue(grilles[n], retraits, hasard);
            if (!ambigue) continue;
            ++essais;
            const Unicite u = rend_unique(*ambigue);
            ASSERT_EQ(u.verdict, Verdict::plusieurs);
            EXPECT_EQ(nombre_solutions(u.grille), 1) << texte(*ambigue);
            // Putting the removed givens back would restore the single solution, so `retraits`
            // additions are known to be enough.
            EXPECT_LE(static_cast<int>(u.ajouts.size()), retraits) << texte(*ambigue);
            EXPECT_GE(u.ajouts.size(), 1u);
            // Every given kept; the added ones are exactly those of `ajouts`.
            Chiffres attendue = *ambigue;
            for (const Ajout& a : u.ajouts) {
                // `attendue` is filled in as the loop goes, so this also catches two additions on
                // the same cell.
                EXPECT_EQ(attendue[a.indice], 0) << "ajout sur une donnée";
                attendue[a.indice] = a.chiffre;
            }
            EXPECT_EQ(texte(u.grille), texte(attendue));
            // No addition is useless.
            for (const Ajout& a : u.ajouts) {
                Chiffres moins = u.grille;
                moins[a.indice] = 0;
                EXPECT_EQ(nombre_solutions(moins), 2) << texte(*ambigue);
            }
        }
    }
    // Draws that left the puzzle unique were skipped. The floor leaves room for them, and for
    // std::shuffle, whose order may differ between standard libraries even with the same seed.
    EXPECT_GE(essais, 40);
}

TEST(RendUnique, AvecDemiTourLaGrilleResteSymetrique) {
    std::mt19937 hasard(7);
    int essais = 0;
    for (std::uint64_t graine = 1; graine <= 12; ++graine) {
        OptionsTirage options; // no rating: the first grid made, symmetric and minimal
        const auto t = tire(Niveau::facile, graine, options);
        ASSERT_TRUE(t);
        // A precondition of the next step: `rendue_ambigue` looks at one cell per orbit and would
        // misjudge a lopsided grid.
        ASSERT_TRUE(symetrique(t->grille, Symetrie::demi_tour));
        // Removes 1 to 3 orbits: seed 1 removes 2, seed 2 removes 3, seed 3 removes 1.
        const auto ambigue = rendue_ambigue(t->grille, 1 + graine % 3, hasard, Symetrie::demi_tour);
        if (!ambigue) continue;
        ++essais;
        const Unicite u = rend_unique(*ambigue, Symetrie::demi_tour);
        ASSERT_EQ(u.verdict, Verdict::plusieurs);
        EXPECT_EQ(nombre_solutions(u.grille), 1);
        EXPECT_TRUE(symetrique(u.grille, Symetrie::demi_tour)) << texte(u.grille);
        for (int i = 0; i < 81; ++i)
            if ((*ambigue)[i]) {
                EXPECT_EQ(u.grille[i], (*ambigue)[i]);
            }
        // The same count is subtracted on both sides: the additions fill no more cells than the
        // removals emptied.
        EXPECT_LE(nombre_donnees(u.grille) - nombre_donnees(*ambigue),
                  nombre_donnees(t->grille) - nombre_donnees(*ambigue));
    }
    EXPECT_GE(essais, 8);
}

// Every symmetry from a nearly empty grid: many solutions, sampled round after round.
TEST(RendUnique, GrillePresqueVideChaqueSymetrie) {
    Chiffres g{};
    // Four different digits on the main diagonal, so the start has no conflict.
    g[0] = 1, g[10] = 2, g[20] = 3, g[40] = 5;
    for (const Symetrie s : toutes_symetries) {
        const Unicite u = rend_unique(g, s);
        ASSERT_EQ(u.verdict, Verdict::plusieurs) << nom_symetrie(s);
        EXPECT_EQ(nombre_solutions(u.grille), 1) << nom_symetrie(s);
        // Only the orbits of the additions are checked, not the whole grid, because the starting
        // givens need not be symmetric: under the half turn, cell 0 is filled and cell 80 is not.
        for (const Ajout& a : u.ajouts) {
            const Orbite o = orbite(s, a.indice);
            for (int j = 0; j < o.nombre; ++j)
                EXPECT_NE(u.grille[o.cases[j]], 0) << nom_symetrie(s) << " : orbite incomplète";
        }
        for (const int i : {0, 10, 20, 40}) EXPECT_EQ(u.grille[i], g[i]);
    }
}

TEST(RendUnique, VerdictsSansAjout) {
    const auto unique = notees("easy.txt")[0];
    Chiffres conflit = unique, sans = unique;
    // The first empty cell, which both broken grids below fill with a wrong digit.
    const int vide = static_cast<int>(std::find(unique.begin(), unique.end(), 0) - unique.begin());
    // A given of the cell's row, twice in that row.
    for (int c = 0; c < 9 && !conflit[vide]; ++c) conflit[vide] = unique[9 * (vide / 9) + c];
    ASSERT_NE(conflit[vide], 0);
    const Completions c = completions(depart_de(unique.data()));
    // Another digit than the solution's where no peer holds it: no conflict, no solution.
    for (int d = 1; d <= 9 && !sans[vide]; ++d) {
        if (d == c.premiere[vide]) continue;
        Chiffres essai = unique;
        essai[vide] = static_cast<std::uint8_t>(d);
        const auto conflits = cases_en_conflit(depart_de(essai.data()));
        if (std::find(conflits.begin(), conflits.end(), true) == conflits.end()) sans = essai;
    }
    // Fails if the solution's digit was the only one that fits the cell, as no such grid could
    // then be built from this puzzle.
    ASSERT_NE(sans[vide], 0);
    const struct {
        Chiffres g;
        Verdict v;
    } cas[] = {{unique, Verdict::unique}, {conflit, Verdict::conflit}, {sans, Verdict::aucune}};
    for (const auto& k : cas) {
        const Unicite u = rend_unique(k.g);
        EXPECT_EQ(u.verdict, k.v);
        EXPECT_TRUE(u.ajouts.empty());
        EXPECT_EQ(texte(u.grille), texte(k.g));
        const Minimum m = minimise(k.g);
        EXPECT_EQ(m.verdict, k.v);
        // A unique grid may lose givens to `minimise`, so only the other verdicts must return the
        // grid as it came.
        if (k.v != Verdict::unique) {
            EXPECT_EQ(texte(m.grille), texte(k.g));
        }
    }
}

// --- Minimiser ---

TEST(Minimise, SousEnsembleUniqueEtMinimal) {
    std::mt19937 hasard(5);
    int essais = 0;
    const auto grilles = toutes_notees();
    for (std::size_t n = 0; n < grilles.size(); n += 15) {
        // A grid with more givens than it needs: the rated one made unique again after losing
        // some, with its solution's digits added in a few more cells.
        const Completions sol = completions(depart_de(grilles[n].data()));
        Chiffres riche = grilles[n];
        // At most 8 givens are added, as a draw may hit a filled cell or the same cell twice. The
        // digits come from the only solution, so the grid stays unique.
        for (int k = 0; k < 8; ++k) {
            const int c = static_cast<int>(hasard() % 81);
            riche[c] = sol.premiere[c];
        }
        for (const Chiffres& g : {grilles[n], riche}) {
            ++essais;
            const Minimum m = minimise(g);
            ASSERT_EQ(m.verdict, Verdict::unique);
            EXPECT_EQ(nombre_solutions(m.grille), 1);
            // Each remaining given has its old digit: `minimise` may empty cells but not fill or
            // change them.
            for (int i = 0; i < 81; ++i) EXPECT_TRUE(m.grille[i] == 0 || m.grille[i] == g[i]);
            EXPECT_EQ(nombre_donnees(g) - nombre_donnees(m.grille),
                      static_cast<int>(m.retirees.size()));
            verifie_minimale(m.grille, Symetrie::aucune);
        }
    }
    // Each sampled puzzle counts twice, so 80 takes 40 samples 15 apart, that is at least 586
    // puzzles loaded.
    EXPECT_GE(essais, 80);
}

// From a full grid, each symmetry gives a symmetric minimal grid; a symmetric grid stays so.
TEST(Minimise, ChaqueSymetrieDepuisUneGrillePleine) {
    const Completions sol = completions(depart_de(notees("medium.txt")[3].data()));
    for (const Symetrie s : toutes_symetries) {
        // A full grid is its own only solution, and with all cells filled it fits each symmetry,
        // so one start serves them all.
        const Minimum m = minimise(sol.premiere, s);
        ASSERT_EQ(m.verdict, Verdict::unique);
        EXPECT_EQ(nombre_solutions(m.grille), 1) << nom_symetrie(s);
        EXPECT_TRUE(symetrique(m.grille, s)) << nom_symetrie(s) << " " << texte(m.grille);
        verifie_minimale(m.grille, s);
    }
}

TEST(Minimise, GrilleSymetriqueRendueUniquePuisMinimisee) {
    std::mt19937 hasard(11);
    for (std::uint64_t graine = 20; graine < 26; ++graine) {
        const auto t = tire(Niveau::facile, graine, OptionsTirage{});
        ASSERT_TRUE(t);
        // Symmetric and not minimal: a few symmetric pairs of the solution added.
        Chiffres g = t->grille;
        for (int k = 0; k < 4; ++k) {
            const int c = static_cast<int>(hasard() % 81);
            // Cells c and 80 - c are swapped by the half turn, so filling both keeps the pattern
            // symmetric; cell 40 is its own partner.
            g[c] = t->solution[c], g[80 - c] = t->solution[80 - c];
        }
        const Minimum m = minimise(g, Symetrie::demi_tour);
        ASSERT_EQ(m.verdict, Verdict::unique);
        EXPECT_EQ(nombre_solutions(m.grille), 1);
        EXPECT_TRUE(symetrique(m.grille, Symetrie::demi_tour));
        verifie_minimale(m.grille, Symetrie::demi_tour);
    }
}

// --- Transformations ---

std::vector<Transformation> nommees() {
    // `SolutionsEtCotationInchangees` picks from this list with n % 13, so that number must follow
    // the length. The last renumbering turns digits in cycles of three and so, unlike the swaps,
    // is not its own inverse.
    return {quart_de_tour(),
            miroir_gauche_droite(),
            miroir_haut_bas(),
            transposition(),
            echange_bandes(0, 2),
            echange_bandes(1, 2),
            echange_piles(0, 1),
            echange_lignes(1, 0, 2),
            echange_lignes(2, 1, 2),
            echange_colonnes(0, 0, 1),
            echange_colonnes(2, 0, 2),
            renumerotation({9, 8, 7, 6, 5, 4, 3, 2, 1}),
            renumerotation({2, 3, 1, 5, 6, 4, 8, 9, 7})};
}

// A transformation drawn at random, as a chain of the named ones.
Transformation au_hasard(std::mt19937& hasard) {
    const auto n = nommees();
    // The chain relies on a default Transformation changing nothing; the four quarter turns in the
    // next test start from one too.
    Transformation t;
    for (int k = 0; k < 25; ++k) t = compose(t, n[hasard() % n.size()]);
    std::array<std::uint8_t, 9> image{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(image.begin(), image.end(), hasard);
    return compose(t, renumerotation(image));
}

TEST(Transformation, QuartDeTourCommeLaSymetrie) {
    Chiffres g{};
    for (int i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(i % 9 + 1);
    // A single marked cell shows where each transformation sends it, which fixes the direction
    // too: a quarter turn the other way would land elsewhere.
    const auto marque = [](int i) {
        Chiffres m{};
        m[i] = 1;
        return m;
    };
    for (int i = 0; i < 81; ++i) {
        const Chiffres t = transforme(marque(i), quart_de_tour());
        EXPECT_EQ(t[image_symetrique(Symetrie::quart_de_tour, i)], 1) << i;
        EXPECT_EQ(
            transforme(marque(i), miroir_gauche_droite())[image_symetrique(Symetrie::miroir, i)],
            1);
        EXPECT_EQ(transforme(marque(i), transposition())[image_symetrique(Symetrie::diagonale, i)],
                  1);
    }
    Transformation quatre;
    for (int k = 0; k < 4; ++k) quatre = compose(quatre, quart_de_tour());
    EXPECT_EQ(transforme(g, quatre), g);
    // The first row of `g` is 123456789, so swapping 1 and 2 must give 213456789.
    EXPECT_EQ(texte(transforme(g, renumerotation({2, 1, 3, 4, 5, 6, 7, 8, 9}))).substr(0, 9),
              "213456789");
}

TEST(Transformation, CompositionEtInverse) {
    std::mt19937 hasard(3);
    const auto g = notees("hard.txt")[7];
    for (int k = 0; k < 200; ++k) {
        const Transformation a = au_hasard(hasard), b = au_hasard(hasard);
        // Fixes the order of `compose`: its first argument is applied first.
        EXPECT_EQ(texte(transforme(g, compose(a, b))), texte(transforme(transforme(g, a), b)));
        EXPECT_EQ(texte(transforme(transforme(g, a), inverse(a))), texte(g));
    }
}

// The number of solutions and the rating are those of the grid, whatever the transformation.
TEST(Transformation, SolutionsEtCotationInchangees) {
    std::mt19937 hasard(8);
    const auto grilles = toutes_notees();
    for (std::size_t n = 0; n < grilles.size(); n += 25) {
        const Note note = note_grille(grilles[n]);
        ASSERT_EQ(note.solutions, 1);
        // n grows by 25, and 25 % 13 is 12, so the named index runs 0, 12, 11, 10 and so on:
        // thirteen samples go through the whole list.
        for (const Transformation& t : {nommees()[n % 13], au_hasard(hasard)}) {
            const Note apres = note_grille(transforme(grilles[n], t));
            EXPECT_EQ(apres.solutions, 1);
            EXPECT_EQ(apres.difficulte, note.difficulte) << texte(grilles[n]);
            EXPECT_EQ(apres.technique, note.technique) << texte(grilles[n]);
            // The solution must move with the givens, not just keep its count.
            EXPECT_EQ(texte(apres.solution), texte(transforme(note.solution, t)));
        }
    }
    // A grid with many solutions: the full count.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/grids/centaines.txt");
    std::string ligne, tout;
    while (std::getline(in, ligne)) tout += ligne.substr(0, 9);
    // Nine characters are kept from each line, so a complete grid gives 9 x 9 = 81.
    ASSERT_EQ(tout.size(), 81u);
    const Chiffres centaines = grille(tout);
    for (int k = 0; k < 4; ++k) {
        const Chiffres t = transforme(centaines, au_hasard(hasard));
        // `completions` could not tell 711 solutions from 2, hence the full count here.
        EXPECT_EQ(compte_depart(depart_de(t.data()), nullptr, 1).solutions, 711u);
    }
}

// --- Canonical form ---

TEST(FormeCanonique, LaMemePourChaqueCopieTransformee) {
    std::mt19937 hasard(12);
    const auto grilles = toutes_notees();
    for (std::size_t n = 0; n < grilles.size(); n += 40) {
        const Chiffres canonique = forme_canonique(grilles[n]);
        EXPECT_EQ(nombre_donnees(canonique), nombre_donnees(grilles[n]));
        // The canonical form is its own canonical form, so applying it twice is harmless.
        EXPECT_EQ(texte(forme_canonique(canonique)), texte(canonique));
        for (const Transformation& t : nommees())
            EXPECT_EQ(texte(forme_canonique(transforme(grilles[n], t))), texte(canonique));
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(texte(forme_canonique(transforme(grilles[n], au_hasard(hasard)))),
                      texte(canonique));
    }
    // A full grid and the empty grid have theirs too.
    const Completions sol = completions(depart_de(grilles[0].data()));
    EXPECT_EQ(texte(forme_canonique(transforme(sol.premiere, au_hasard(hasard)))),
              texte(forme_canonique(sol.premiere)));
    // Moving or renumbering an empty grid changes nothing, so its form is empty too.
    EXPECT_EQ(texte(forme_canonique(Chiffres{})), std::string(81, '0'));
}

TEST(FormeCanonique, DifferentePourChaqueGrilleDUneCollection) {
    std::set<std::string> formes;
    const auto grilles = toutes_notees();
    for (const Chiffres& g : grilles) formes.insert(texte(forme_canonique(g)));
    // The set merges equal forms. The sizes differ if the form confuses two distinct puzzles, but
    // also if the rated files hold a puzzle twice or a transformed copy of one, so a puzzle added
    // there must be new in that sense.
    EXPECT_EQ(formes.size(), grilles.size());
}

} // namespace
} // namespace korvane
