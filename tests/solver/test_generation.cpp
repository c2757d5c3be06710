#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "model/erreurs.h"
#include "solver/generation.h"
#include "solver/verification.h"

namespace korvane {

namespace {

std::string texte(const Chiffres& g) {
    std::string s;
    for (const auto c : g) s += static_cast<char>('0' + c);
    return s;
}

GrilleDepart depart(const Chiffres& g) {
    GrilleDepart d;
    for (int i = 0; i < 81; ++i) {
        d.decidee[i] = g[i] != 0;
        d.chiffre[i] = g[i];
    }
    return d;
}

// Every row, column and box of a full grid holds each digit once.
bool grille_valide(const Chiffres& g) {
    for (int u = 0; u < 9; ++u) {
        unsigned ligne = 0, colonne = 0, boite = 0;
        for (int k = 0; k < 9; ++k) {
            ligne |= 1u << g[9 * u + k];
            colonne |= 1u << g[u + 9 * k];
            boite |= 1u << g[27 * (u / 3) + 3 * (u % 3) + 9 * (k / 3) + k % 3];
        }
        if (ligne != 0x3FE || colonne != 0x3FE || boite != 0x3FE) return false;
    }
    return true;
}

// The grid has exactly one solution, `solution`, and its givens are taken from it.
void verifie_unique(const Chiffres& grille, const Chiffres& solution) {
    const Completions c = completions(depart(grille));
    ASSERT_EQ(c.nombre, 1);
    EXPECT_EQ(texte(c.premiere), texte(solution));
    for (int i = 0; i < 81; ++i)
        EXPECT_TRUE(grille[i] == 0 || grille[i] == solution[i]) << "case " << i;
}

// No given (no pair of givens under the symmetry) can go without a second solution.
void verifie_minimale(const Chiffres& grille, Symetrie symetrie) {
    for (int i = 0; i < 81; ++i) {
        if (!grille[i]) continue;
        Chiffres moins = grille;
        moins[i] = 0;
        if (symetrie == Symetrie::demi_tour) moins[80 - i] = 0;
        EXPECT_EQ(completions(depart(moins)).nombre, 2) << "la case " << i << " peut partir";
    }
}

bool symetrique(const Chiffres& g) {
    for (int i = 0; i < 81; ++i)
        if ((g[i] != 0) != (g[80 - i] != 0)) return false;
    return true;
}

// A rating that only counts the givens: more givens, lower rating (1.0 from 45 givens up), and
// each pair removed moves it by at most 4 tenths.
int cotation_par_donnees(const Chiffres& g, int) {
    int donnees = 0;
    for (const auto c : g) donnees += c != 0;
    return std::max(10, 100 - 2 * donnees);
}

} // namespace

TEST(Generation, AleasDonneLaMemeSuitePourLaMemeGraine) {
    Aleas a(42), b(42), c(43);
    bool differe = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.suivant();
        EXPECT_EQ(x, b.suivant());
        differe = differe || x != c.suivant();
    }
    EXPECT_TRUE(differe);
}

TEST(Generation, AleasSousRestentDansLIntervalleEtLeCouvrent) {
    Aleas a(7);
    for (const std::uint32_t n : {1u, 2u, 9u, 41u, 81u}) {
        std::set<std::uint32_t> vus;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t x = a.sous(n);
            ASSERT_LT(x, n);
            vus.insert(x);
        }
        EXPECT_EQ(vus.size(), n);
    }
}

// The promise of a seed: the same grid on every machine, with every compiler and library. If
// this changes, every grid name players have kept now names another grid. (Pinned again when
// the level came into the seed: "Moyen n° 1" has named this grid since.)
TEST(Generation, LaGraineUnDonneToujoursLaMemeGrille) {
    Tirage t = tire(Niveau::moyen, 1, {}).value();
    EXPECT_EQ(texte(t.solution),
              "126948357379256814548713962215834679784695231963172485432561798891327546657489123");
    EXPECT_EQ(texte(t.grille),
              "026008000009056004500013960005000000780000031000000400032560008800320500000400120");
}

// A seed names one grid a level: the levels never start from the same solution grid, and the
// level is mixed into the seed before the making of grids, which stays that of a plain seed.
TEST(Generation, ChaqueNiveauSaGrillePourUneGraine) {
    for (std::uint64_t graine : {0ull, 1ull, 9ull, 483120ull, 18446744073709551615ull}) {
        std::set<std::string> solutions;
        for (int n = 0; n < nombre_niveaux; ++n) {
            const Niveau niveau = static_cast<Niveau>(n);
            const Tirage t = tire(niveau, graine, {}).value();
            solutions.insert(texte(t.solution));
            Aleas aleas(graine_essai(graine_du_niveau(niveau, graine), 0));
            EXPECT_EQ(texte(grille_pleine(aleas)), texte(t.solution)) << n << " " << graine;
        }
        EXPECT_EQ(solutions.size(), static_cast<std::size_t>(nombre_niveaux)) << graine;
    }
    // Over many seeds too: no two (seed, level) pairs begin from one seed of the generator.
    std::set<std::uint64_t> vues;
    for (std::uint64_t graine = 0; graine < 2000; ++graine)
        for (int n = 0; n < nombre_niveaux; ++n)
            vues.insert(graine_du_niveau(static_cast<Niveau>(n), graine));
    EXPECT_EQ(vues.size(), 2000u * nombre_niveaux);
}

TEST(Generation, GrillePleineValide) {
    std::set<std::string> vues;
    for (std::uint64_t graine = 1; graine <= 50; ++graine) {
        Aleas aleas(graine);
        const Chiffres g = grille_pleine(aleas);
        EXPECT_TRUE(grille_valide(g)) << texte(g);
        vues.insert(texte(g));
    }
    EXPECT_EQ(vues.size(), 50u);
}

class Creusage : public ::testing::TestWithParam<Symetrie> {};

// The digging answers most removals without a search (forced cells, sets a second solution
// could refill, singles): enough grids that each shortcut decides many removals, each checked
// against a plain count.
TEST_P(Creusage, UneSeuleSolutionMinimaleEtChaqueEtapeUnique) {
    const Symetrie symetrie = GetParam();
    for (std::uint64_t graine = 1; graine <= 40; ++graine) {
        Aleas aleas(graine);
        const Chiffres solution = grille_pleine(aleas);
        Chiffres grille;
        std::array<std::uint8_t, 81> ordre;
        const int retires = creuse(solution, aleas, symetrie, grille, ordre);
        verifie_unique(grille, solution);
        verifie_minimale(grille, symetrie);
        if (symetrie == Symetrie::demi_tour) {
            EXPECT_TRUE(symetrique(grille));
        }
        // Each removal in order keeps one solution, and together they make the grid.
        Chiffres etape = solution;
        for (int k = 0; k < retires; ++k) {
            etape[ordre[k]] = 0;
            if (symetrie == Symetrie::demi_tour) etape[80 - ordre[k]] = 0;
            EXPECT_EQ(completions(depart(etape)).nombre, 1) << "retrait " << k;
        }
        EXPECT_EQ(texte(etape), texte(grille));
    }
}

INSTANTIATE_TEST_SUITE_P(Symetries, Creusage,
                         ::testing::Values(Symetrie::demi_tour, Symetrie::aucune));

TEST(Generation, MemeGraineMemeGrilleAutreGraineAutreGrille) {
    std::set<std::string> vues;
    for (std::uint64_t graine = 100; graine < 110; ++graine) {
        const Tirage a = tire(Niveau::difficile, graine, {}).value();
        const Tirage b = tire(Niveau::difficile, graine, {}).value();
        EXPECT_EQ(texte(a.grille), texte(b.grille));
        EXPECT_EQ(texte(a.solution), texte(b.solution));
        EXPECT_EQ(a.essais, 1u); // without a rating the first grid is dealt
        EXPECT_EQ(a.cotation, 0);
        EXPECT_EQ(a.donnees,
                  81 - static_cast<int>(std::count(a.grille.begin(), a.grille.end(), 0)));
        verifie_unique(a.grille, a.solution);
        EXPECT_TRUE(symetrique(a.grille));
        vues.insert(texte(a.grille));
    }
    EXPECT_EQ(vues.size(), 10u);
}

TEST(Generation, SansSymetrieLaGrilleResteMinimale) {
    OptionsTirage options;
    options.symetrie = Symetrie::aucune;
    const Tirage t = tire(Niveau::expert, 5, options).value();
    verifie_unique(t.grille, t.solution);
    verifie_minimale(t.grille, Symetrie::aucune);
}

// A grid rated above the level gets givens back until its rating falls in the band.
TEST(Generation, TropDureRameneeDansLaBande) {
    OptionsTirage options;
    options.cotation = cotation_par_donnees;
    for (std::uint64_t graine = 1; graine <= 5; ++graine) {
        const Tirage t = tire(Niveau::facile, graine, options).value();
        EXPECT_GE(t.cotation, bande(Niveau::facile).min);
        EXPECT_LE(t.cotation, bande(Niveau::facile).max);
        EXPECT_EQ(t.cotation, cotation_par_donnees(t.grille, 15));
        EXPECT_TRUE(t.donnees >= 43 && t.donnees <= 45) << t.donnees;
        EXPECT_TRUE(symetrique(t.grille));
        verifie_unique(t.grille, t.solution);
    }
}

// Grids rated outside the level are not dealt; the seed of the one dealt and the count of
// grids made say which one it was.
TEST(Generation, HorsBandeNonDistribuee) {
    int appels = 0;
    OptionsTirage options;
    options.minimale = true;
    options.cotation = [&](const Chiffres&, int plafond) {
        EXPECT_EQ(plafond, 15);
        ++appels;
        return appels == 1 ? 30 : appels == 2 ? 0 : 12;
    };
    ControleTirage controle;
    options.controle = &controle;
    const Tirage t = tire(Niveau::facile, 9, options).value();
    EXPECT_EQ(t.essais, 3u);
    EXPECT_EQ(controle.essais.load(), 3u);
    EXPECT_EQ(t.cotation, 12);
    verifie_minimale(t.grille, Symetrie::demi_tour);
    // The third grid of seed 9 at its level, made on its own, is the one dealt.
    Aleas aleas(graine_essai(graine_du_niveau(Niveau::facile, 9), 2));
    EXPECT_EQ(texte(grille_pleine(aleas)), texte(t.solution));
}

// Threads side by side deal the grid that one thread deals.
TEST(Generation, PlusieursFilsMemeGrille) {
    OptionsTirage options;
    options.minimale = true;
    // A rating that depends on the grid alone, and rarely falls in the band: several grids
    // are made before one is dealt.
    options.cotation = [](const Chiffres& g, int) {
        unsigned h = 0;
        for (int i = 0; i < 81; ++i) h = h * 31 + g[i];
        return static_cast<int>(h % 100);
    };
    for (std::uint64_t graine = 1; graine <= 4; ++graine) {
        options.fils = 1;
        const Tirage seul = tire(Niveau::diabolique, graine, options).value();
        for (const int fils : {2, 4}) {
            options.fils = fils;
            const Tirage t = tire(Niveau::diabolique, graine, options).value();
            EXPECT_EQ(texte(t.grille), texte(seul.grille));
            EXPECT_EQ(t.essais, seul.essais);
            EXPECT_EQ(t.cotation, seul.cotation);
        }
    }
}

// The bound checked against the reference rater's ratings (in the comments).
TEST(Generation, CotationAuPlus) {
    const struct {
        const char* grille;
        int au_plus;
    } cas[] = {
        // grids/facile.txt, 1.2; grids/difficile.txt, 1.5: hidden singles
        {"950072814000549702000000690738400000209036080100008400000000100004067020006180940", 15},
        {"000042005250010607000000040601700002028000004000800071000000030040090000080500000", 15},
        // 2.0 and 2.3: naked singles too
        {"100800570000009210090040000300900050007000300020006008000020040071400000064007003", 23},
        {"002000800005020100460000029130060052009080400000302000006070200700000008020519070", 23},
        // 2.3 (data/grilles/moyen.txt), 3.2 and 7.2 (data/grilles/difficile.txt,
        // diabolique.txt): singles are not enough, no bound
        {"020900000048000031000063020009407003003080200400105600030570000250000180000006050", 0},
        {"970306042805000109000050000207000304010020080400738001000905000000000000100847003", 0},
        {"083020090000800100029300008000098700070000060006740000300006980002005000010030540", 0},
    };
    for (const auto& c : cas) {
        Chiffres g;
        for (int i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(c.grille[i] - '0');
        EXPECT_EQ(cotation_au_plus(g), c.au_plus) << c.grille;
    }
}

// A grid bound below the level is not worth rating: the rater never sees one.
TEST(Generation, BorneesSousLeNiveauNonCotees) {
    const struct {
        Niveau niveau;
        int plafond;
    } cas[] = {{Niveau::moyen, 25}, {Niveau::difficile, 45}};
    for (const auto& c : cas) {
        int appels = 0;
        OptionsTirage options;
        options.cotation = [&](const Chiffres& g, int plafond) {
            ++appels;
            EXPECT_EQ(plafond, c.plafond);
            const int au_plus = cotation_au_plus(g);
            EXPECT_TRUE(au_plus == 0 || au_plus >= bande(c.niveau).min) << au_plus;
            return bande(c.niveau).max;
        };
        for (std::uint64_t graine = 1; graine <= 10; ++graine)
            EXPECT_EQ(tire(c.niveau, graine, options).value().cotation, c.plafond);
        EXPECT_GT(appels, 0);
    }
}

// An error of the rater reaches the caller, from any thread.
TEST(Generation, ErreurDeLaCotationTransmise) {
    OptionsTirage options;
    options.cotation = [](const Chiffres&, int) -> int { throw Erreur("cotation impossible"); };
    for (const int fils : {1, 3}) {
        options.fils = fils;
        EXPECT_THROW(tire(Niveau::diabolique, 2, options), Erreur);
    }
}

TEST(Generation, AnnuleeOuAuBoutDesEssais) {
    OptionsTirage options;
    options.cotation = [](const Chiffres&, int) { return 0; };
    options.essais_max = 4;
    ControleTirage controle;
    options.controle = &controle;
    EXPECT_FALSE(tire(Niveau::moyen, 3, options).has_value());
    EXPECT_EQ(controle.essais.load(), 4u);

    controle.annule = true;
    options.essais_max = 0;
    for (const int fils : {1, 3}) {
        options.fils = fils;
        EXPECT_FALSE(tire(Niveau::moyen, 3, options).has_value());
        EXPECT_EQ(controle.essais.load(), 4u);
    }
    // Cancelled while dealing, from the rating: it stops.
    controle.annule = false;
    options.cotation = [&](const Chiffres&, int) {
        controle.annule = true;
        return 0;
    };
    for (const int fils : {1, 3}) {
        controle.annule = false;
        options.fils = fils;
        EXPECT_FALSE(tire(Niveau::moyen, 3, options).has_value());
    }
}

TEST(Generation, NiveauxNomsEtBandes) {
    struct Cas {
        Niveau niveau;
        const char* nom;
        int min, max;
    };
    const Cas cas[] = {
        {Niveau::facile, "Facile", 10, 15},           {Niveau::moyen, "Moyen", 16, 25},
        {Niveau::difficile, "Difficile", 26, 45},     {Niveau::expert, "Expert", 46, 65},
        {Niveau::diabolique, "Diabolique", 66, 1000},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(nom_niveau(c.niveau), c.nom);
        EXPECT_EQ(bande(c.niveau).min, c.min);
        EXPECT_EQ(bande(c.niveau).max, c.max);
        EXPECT_EQ(niveau_de_nom(c.nom), c.niveau);
    }
    EXPECT_EQ(niveau_de_nom("diabolique"), Niveau::diabolique);
    EXPECT_EQ(niveau_de_nom("MOYEN"), Niveau::moyen);
    for (const char* autre : {"", "moyenne", "facil", "très facile", "Diabolique "})
        EXPECT_FALSE(niveau_de_nom(autre).has_value()) << autre;
    EXPECT_EQ(nom_tirage(Niveau::diabolique, 483120), "Diabolique n° 483120");
}

TEST(Generation, GraineNouvelleCourte) {
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t g = graine_nouvelle();
        EXPECT_GE(g, 1u);
        EXPECT_LE(g, 999999u);
    }
}

TEST(Generation, GrainesDesEssaisDistinctes) {
    std::set<std::uint64_t> vues;
    for (std::uint64_t graine = 0; graine < 100; ++graine)
        for (std::uint64_t k = 0; k < 100; ++k) vues.insert(graine_essai(graine, k));
    EXPECT_EQ(vues.size(), 10000u);
    EXPECT_EQ(graine_essai(5, 0), 5u);
}

} // namespace korvane
