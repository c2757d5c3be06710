#include <algorithm>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generateur.h"
#include "io/lecture_grille.h"
#include "model/conversion.h"
#include "model/grille.h"
#include "model/voisinage.h"
#include "solver/compte.h"
#include "solver/plan.h"
#include "solver/recherche.h"
#include "solver/recherche_libre.h"
#include "solver/resout.h"
#include "solver/verification.h"
#include "support/grilles.h"
#include "support/impression.h"

namespace korvane {

namespace {

using test::grille_codes;

// The start grid of a game grid, read as the solve reads it.
GrilleDepart depart_de(const ListeTextes& grille) {
    GrilleDepart d;
    for (int i = 0; i < 81; ++i) {
        const std::string& code = grille.lit(i);
        if (!est_decidee(code)) continue;
        d.decidee[i] = true;
        const auto v = entier_depuis_texte(texte_valeur(code));
        if (v && *v >= 1 && *v <= 9) d.chiffre[i] = static_cast<std::uint8_t>(*v);
    }
    return d;
}

// The digits of the open cells of every solution, in the order reported.
class Releve : public PuitsSolutions {
public:
    explicit Releve(const GrilleDepart& d) : depart_(d) {}
    void solution(std::uint64_t n, const std::uint8_t* valeurs) override {
        EXPECT_EQ(n, solutions.size() + 1);
        std::string s;
        for (int i = 0; i < 81; ++i)
            s += depart_.decidee[i] ? '.' : static_cast<char>('0' + valeurs[i]);
        solutions.push_back(s);
    }
    std::vector<std::string> solutions;

private:
    const GrilleDepart& depart_;
};

std::vector<std::string> solutions_de(const GrilleDepart& d, std::uint64_t capacite,
                                      std::uint64_t limite = 0, bool* interrompue = nullptr) {
    Releve releve(d);
    ControleRecherche controle;
    controle.limite = limite;
    const ResultatRecherche r = parcourt(d, releve, &controle, capacite);
    EXPECT_EQ(r.solutions, releve.solutions.size());
    if (interrompue) *interrompue = r.interrompue;
    return releve.solutions;
}

ListeTextes grille_fichier(const char* nom) {
    return liste_grille(lit_grille(std::string(KORVANE_SOURCE_DIR) + "/bench/" + nom));
}

// Generated grids of every sort, rule-breaking ones included, with up to a few thousand
// solutions: the free search's solutions put in order are those of the ordered search alone,
// in the same order, whether they all fit in its buffer, some, or none; a limit keeps the
// first ones.
TEST(Recherche, OrdreLibreCommeOrdonnee) {
    std::mt19937 aleas(20261218);
    for (const ListeTextes& grille : test::grilles_variees(aleas, 150, 3000)) {
        const GrilleDepart d = depart_de(grille);
        const auto seule = solutions_de(d, 0);
        ASSERT_EQ(solutions_de(d, capacite_libre_defaut), seule)
            << ::testing::PrintToString(grille);
        ASSERT_EQ(solutions_de(d, 5), seule) << ::testing::PrintToString(grille);
        if (seule.size() < 3) continue;
        bool interrompue = false;
        const auto trois = solutions_de(d, capacite_libre_defaut, 3, &interrompue);
        EXPECT_TRUE(interrompue);
        EXPECT_EQ(trois, std::vector<std::string>(seule.begin(), seule.begin() + 3));
    }
}

// Grids with more solutions than the free search's buffer, just above it or far above it (where
// the free search gives up early on its estimate): the first solutions are the ordered
// search's, in its order, whatever the buffer and the limit.
TEST(Recherche, AuDelaDuTampon) {
    const GrilleDepart grande = depart_de(grille_fichier("grille-91449.txt"));
    const auto premieres = solutions_de(grande, 0, 5000);
    ASSERT_EQ(premieres.size(), 5000u);
    EXPECT_EQ(solutions_de(grande, capacite_libre_defaut, 5000), premieres);
    EXPECT_EQ(solutions_de(grande, 64, 5000), premieres);
    // Grids of the generator with up to 3,000 solutions against a buffer of 300, where the
    // estimate may give up after 256 solutions or the buffer overflow.
    std::mt19937 aleas(20261221);
    for (const ListeTextes& grille : test::grilles_variees(aleas, 40, 3000)) {
        const GrilleDepart d = depart_de(grille);
        const auto seule = solutions_de(d, 0);
        ASSERT_EQ(solutions_de(d, 300), seule) << ::testing::PrintToString(grille);
    }
}

// The counts that the band propagation of the free search must not change: in a grid whose
// decided cells break the rules a unit may miss a digit, so that pointing, claiming or a
// hidden single there would cut real completions; in a grid that keeps them, the band and
// stack reasoning may settle or kill everything at the root.
TEST(Compte, RaisonnementParBandes) {
    const struct {
        const char* nom;
        std::string grille;
        std::uint64_t solutions;
    } cas[] = {
        // Row 0 holds 5 twice and so misses 2: its open cells take 3, 4, 6, 7, 8, 9, 1.
        {"ligne sans 2",
         "5.......5672195348198342567859761423426853791713924856961537284287419635345286179", 1},
        // The same with a value outside 1 to 9 in place of the first 5.
        {"valeur hors chiffres",
         "x.......5672195348198342567859761423426853791713924856961537284287419635345286179", 1},
        {"grille pleine",
         "534678912672195348198342567859761423426853791713924856961537284287419635345286179", 1},
        // Valid givens that leave box 0 no place for 1: dead at the root, in any order.
        {"boite sans place",
         "...1...........1....2......1...........................1.........................", 0},
        {"unique",
         "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79", 1},
        // Cells 32, 35, 41, 44 form a rectangle of 1s and 3s that can swap.
        {"rectangle",
         "53467891267219534819834256785976.42.42685.79.713924856961537284287419635345286179", 2},
    };
    for (const auto& c : cas) {
        ASSERT_EQ(c.grille.size(), 81u) << c.nom;
        const ListeTextes grille = grille_codes(c.grille);
        EXPECT_EQ(solutions_de(depart_de(grille), 0).size(), c.solutions) << c.nom;
        EXPECT_EQ(solutions_de(depart_de(grille), capacite_libre_defaut).size(), c.solutions)
            << c.nom;
        for (const int fils : {1, 2})
            EXPECT_EQ(compte_solutions(grille, nullptr, fils).solutions, c.solutions) << c.nom;
        EXPECT_EQ(completions_des_donnees(grille).nombre, static_cast<int>(c.solutions)) << c.nom;
    }
}

// The count in the free order, on one thread or two, equals the ordered search's; a limit of L
// gives min(count, L), interrupted from L on.
TEST(Compte, CommeLaRechercheOrdonnee) {
    std::mt19937 aleas(20261219);
    auto grilles = test::grilles_variees(aleas, 200, 2000);
    grilles.push_back(grille_fichier("grille-91449.txt"));
    for (const ListeTextes& grille : grilles) {
        const std::uint64_t n = solutions_de(depart_de(grille), 0).size();
        for (const int fils : {1, 2}) {
            ASSERT_EQ(compte_solutions(grille, nullptr, fils).solutions, n)
                << fils << " " << ::testing::PrintToString(grille);
            for (const std::uint64_t limite : {n, n + 1, std::uint64_t{1}, std::uint64_t{2}}) {
                if (limite == 0) continue;
                ControleRecherche controle;
                controle.limite = limite;
                const ResultatRecherche r = compte_solutions(grille, &controle, fils);
                EXPECT_EQ(r.solutions, std::min(n, limite)) << limite;
                EXPECT_EQ(r.interrompue, n >= limite) << limite;
                EXPECT_EQ(controle.solutions.load(), r.solutions) << limite;
            }
        }
    }
}

// A list of grids, big and small, shared among threads: each count given in the file's order.
TEST(Compte, GrillesDansLOrdre) {
    std::mt19937 aleas(20261220);
    std::vector<ListeTextes> listes = test::grilles_variees(aleas, 60, 500);
    listes.insert(listes.begin() + 7, grille_fichier("grille-91449.txt"));
    std::vector<GrilleDepart> grilles;
    std::vector<std::uint64_t> attendus;
    for (const auto& l : listes) {
        grilles.push_back(depart_de(l));
        attendus.push_back(solutions_de(grilles.back(), 0).size());
    }
    for (const int fils : {1, 2, 3}) {
        std::vector<std::uint64_t> vus;
        ControleRecherche controle;
        compte_grilles(
            grilles, 0, fils,
            [&](std::size_t i, std::uint64_t n) {
                EXPECT_EQ(i, vus.size());
                vus.push_back(n);
            },
            &controle);
        EXPECT_EQ(vus, attendus) << fils;
        std::uint64_t total = 0;
        for (const auto n : attendus) total += n;
        EXPECT_EQ(controle.solutions.load(), total) << fils;
    }
}

// The count of the empty grid never ends: a cancel stops it on every thread, before or while
// it runs.
TEST(Compte, Annulee) {
    GrilleDepart vide;
    for (const int fils : {1, 2}) {
        ControleRecherche avant;
        avant.annulee = true;
        const ResultatRecherche r0 = compte_depart(vide, &avant, fils);
        EXPECT_TRUE(r0.interrompue);
        EXPECT_EQ(r0.solutions, 0u);

        ControleRecherche controle;
        ResultatRecherche r;
        std::thread compte([&] { r = compte_depart(vide, &controle, fils); });
        while (controle.solutions.load() < 100000) std::this_thread::yield();
        controle.annulee = true;
        compte.join();
        EXPECT_TRUE(r.interrompue) << fils;
        EXPECT_GE(r.solutions, 100000u) << fils;
    }
}

// Three 17-clue puzzles whose trees took 43, 151 and 128 nodes without the triads: with them,
// settled at the root, no digit of the solution lost on the way, the same count either way.
TEST(Compte, TriadesALaRacine) {
    const char* puzzles[] = {
        "................12..3.45.........3.6.7.......81...2......1...8....7.......4.3.5..",
        "................12..3.45......1..4...2.6..3..5...........7.8....3.......495......",
        "........1.......23..4.56........3.....7.....2.4.58........7....1....2...3.....5..",
    };
    for (const char* p : puzzles) {
        const GrilleDepart d = depart_de(grille_codes(p));
        const Completions solution = completions(d);
        ASSERT_EQ(solution.nombre, 1) << p;
        plan::Noeud racine;
        plan::Regles regles;
        plan::charge(d, racine, regles);
        for (const bool triades : {false, true}) {
            RechercheLibre libre(regles, racine.ouvertes);
            RechercheLibre::Options options;
            options.triades = triades;
            EXPECT_EQ(libre.compte(racine, options), 1u) << p;
            if (triades)
                EXPECT_EQ(libre.noeuds(), 1u) << p;
            else
                EXPECT_GT(libre.noeuds(), 40u) << p;
        }
        // The triads to a fixed point by hand: every cell keeps its digit of the solution.
        plan::Noeud e = racine;
        plan::Plan deux, trois;
        bool sain = bandes::resserre(e, bandes::toutes_les_bandes, deux, trois, false);
        for (bandes::AFaire changees = 1; sain && changees && !plan::vide(e.ouvertes);) {
            changees = 0;
            sain = bandes::triades(e, changees) &&
                   (!changees || bandes::resserre(e, changees, deux, trois, true));
        }
        ASSERT_TRUE(sain) << p;
        EXPECT_TRUE(plan::vide(e.ouvertes)) << p;
        for (int c = 0; c < 81; ++c)
            EXPECT_EQ(e.place[solution.premiere[c] - 1][c / 27] >> (c % 27) & 1, 1u)
                << p << ", case " << c;
    }
}

// Puzzles whose trees grew from a wrong first choice at the root (478, 269 and 199 nodes without
// the probe): the root's failed literals, probed once the tree grows, settle them in a few nodes.
// A grid of 21 solutions, six of them found before the probe, counts the same from the narrowed
// root; so do counts stopped at a limit and a count on two threads.
TEST(Compte, LitterauxRatesDeLaRacine) {
    const struct {
        const char* grille;
        std::uint64_t solutions;
    } cas[] = {
        {"..............1..2..3....4.........1.....2..5.64.3.......7...6.2........51..68...", 1},
        {"........1.......23..4..5........6.7..8....9..32...........3......67..4..1...2....", 1},
        {"........1.......2...3.45......1.6..7..2...5...8.........5.2.....1.......7......86", 1},
        {"........1.......2...3..4........53...1.......67....4......7......8...65....12....", 21},
    };
    for (const auto& c : cas) {
        const GrilleDepart d = depart_de(grille_codes(c.grille));
        plan::Noeud racine;
        plan::Regles regles;
        plan::charge(d, racine, regles);
        std::uint64_t noeuds[2] = {};
        for (const bool sonde : {false, true}) {
            RechercheLibre libre(regles, racine.ouvertes);
            RechercheLibre::Options options;
            options.sonde = sonde;
            EXPECT_EQ(libre.compte(racine, options), c.solutions) << c.grille;
            noeuds[sonde] = libre.noeuds();
        }
        if (c.solutions == 1) {
            EXPECT_GT(noeuds[0], 150u) << c.grille;
            EXPECT_LE(noeuds[1], 40u) << c.grille;
        } else {
            EXPECT_NE(noeuds[1], noeuds[0]) << c.grille; // the count started again
        }
        for (const std::uint64_t limite : {1u, 2u, 7u}) {
            ControleRecherche controle;
            controle.limite = limite;
            const ResultatRecherche r = compte_depart(d, &controle, 1);
            EXPECT_EQ(r.solutions, std::min(limite, c.solutions)) << c.grille << ", " << limite;
            EXPECT_EQ(controle.solutions.load(), r.solutions) << c.grille << ", " << limite;
        }
        ControleRecherche controle;
        EXPECT_EQ(compte_depart(d, &controle, 2).solutions, c.solutions) << c.grille;
        EXPECT_EQ(controle.solutions.load(), c.solutions) << c.grille;
    }
}

// The boxes where a digit has exactly two open places, read from random places and open cells
// (some boxes emptied, some filled), are those of a plain count, box by box.
TEST(Compte, DeuxPlacesEnBoiteCommeUnDecompte) {
    std::mt19937 aleas(20261217);
    for (int essai = 0; essai < 2000; ++essai) {
        plan::Noeud e{};
        plan::Plan p{0, 0, 0, 0};
        const int densite = essai % 4; // one place in 2, 4, 8 or 16
        for (int c = 0; c < 81; ++c) {
            if (aleas() % 4) e.ouvertes[c / 27] |= 1u << (c % 27);
            if (aleas() % (2u << densite) == 0) p[c / 27] |= 1u << (c % 27);
        }
        const plan::Plan deux = plan::deux_places_en_boite(e, p);
        int places[9] = {};
        for (int c = 0; c < 81; ++c)
            places[boite_de(c)] += (p & e.ouvertes)[c / 27] >> (c % 27) & 1;
        for (int c = 0; c < 81; ++c)
            ASSERT_EQ(deux[c / 27] >> (c % 27) & 1, places[boite_de(c)] == 2 ? 1u : 0u)
                << "essai " << essai << ", case " << c;
        EXPECT_EQ(deux[3], 0u);
    }
}

} // namespace
} // namespace korvane
