// The designer's live analysis and the cells a symmetry leaves waiting, without the window.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
#include <string>

#include "model/grille.h"
#include "solver/analyse_conception.h"
#include "support/grilles.h"

namespace korvane {
namespace {

// A grid of 81 digits, 0 for an empty cell.
ListeTextes grille_codes(std::string chiffres) {
    for (char& c : chiffres)
        if (c == '0') c = '.';
    return test::grille_codes(chiffres);
}

// A public rated puzzle whose hardest step is a hidden pair (3.4).
const std::string paire_cachee = "080200400570000100002300000820090005000715000"
                                 "700020041000006700003000018007009050";
// A full grid less cells 3, 4, 30 and 31, whose 6 and 7 may swap: two solutions.
const std::string rectangle = "534..8912672195348198342567859..1423426853791"
                              "713924856961537284287419635345286179";

std::set<int> marquees(const Marques& m, Marque sorte) {
    std::set<int> cases;
    for (int i = 0; i < nombre_cases; ++i)
        if (m[static_cast<size_t>(i)] == sorte) cases.insert(i);
    return cases;
}

TEST(AnalyseConception, DitCeQueLesDonneesPermettent) {
    struct Cas {
        std::string grille;
        IssueAnalyse issue;
        std::string texte;
    };
    const Cas cas[] = {
        {test::donnees_en_conflit, IssueAnalyse::conflit, "données en conflit"},
        {test::sans_solution, IssueAnalyse::aucune, "aucune solution"},
        {paire_cachee, IssueAnalyse::unique, "1 solution, difficulté 3,4 (paire cachée)"},
        {rectangle, IssueAnalyse::plusieurs, "2 solutions"},
        {std::string(81, '.'), IssueAnalyse::plusieurs, "au moins 1000 solutions"},
    };
    for (const Cas& c : cas) {
        const AnalyseConception a = analyse_conception(grille_codes(c.grille));
        EXPECT_EQ(a.issue, c.issue) << c.grille;
        EXPECT_EQ(a.texte, c.texte) << c.grille;
    }
}

TEST(AnalyseConception, MarqueCommeLaVerificationDeLaGrille) {
    const ListeTextes grille = grille_codes(rectangle);
    const AnalyseConception a = analyse_conception(grille);
    EXPECT_EQ(marquees(a.marques, Marque::ambigue), (std::set<int>{3, 4, 30, 31}));
    EXPECT_EQ(a.marques, verifie_grille(grille).marques);

    const ListeTextes conflit = grille_codes(test::donnees_en_conflit);
    EXPECT_EQ(marquees(analyse_conception(conflit).marques, Marque::conflit),
              (std::set<int>{0, 2, 38}));
}

TEST(AnalyseConception, CompteJusquALaBorneEtLeDit) {
    const ListeTextes vide = grille_codes(std::string(81, '.'));
    const AnalyseConception a = analyse_conception(vide, 37);
    EXPECT_EQ(a.solutions, 37u);
    EXPECT_TRUE(a.bornee);
    EXPECT_EQ(a.texte, "au moins 37 solutions");
    // The cells of the first two solutions that differ are marked, whatever the bound.
    EXPECT_FALSE(marquees(a.marques, Marque::ambigue).empty());
}

TEST(AnalyseConception, SArreteQuandOnLAnnule) {
    ControleRecherche controle;
    controle.annulee = true;
    const AnalyseConception a =
        analyse_conception(grille_codes(std::string(81, '.')), 1000, &controle);
    EXPECT_EQ(a.issue, IssueAnalyse::interrompue);
    EXPECT_EQ(a.texte, "");
}

// The first of the forum's hardest puzzles: its rating takes the reasoning engine many steps.
const std::string difficile = "........8..3...4...9..2..6.....79.......612...6.5.2.7...8...5..."
                              "1.....2.4.5.....3";

TEST(AnalyseConception, LeCompteDAbordPuisLaNote) {
    for (const std::string& chiffres :
         {test::donnees_en_conflit, test::sans_solution, paire_cachee, rectangle, difficile}) {
        const ListeTextes grille = grille_codes(chiffres);
        const AnalyseConception entiere = analyse_conception(grille);
        AnalyseConception a = compte_conception(grille);
        EXPECT_EQ(a.issue, entiere.issue) << chiffres;
        EXPECT_EQ(a.marques, entiere.marques) << chiffres;
        if (entiere.issue == IssueAnalyse::unique) {
            EXPECT_TRUE(a.note_en_cours);
            EXPECT_EQ(a.texte, "1 solution, difficulté en cours de calcul…");
        } else {
            EXPECT_FALSE(a.note_en_cours);
            EXPECT_EQ(a.texte, entiere.texte);
        }
        note_conception(a, grille);
        EXPECT_FALSE(a.note_en_cours);
        EXPECT_EQ(a.texte, entiere.texte) << chiffres;
        EXPECT_EQ(a.difficulte, entiere.difficulte);
        EXPECT_EQ(a.technique, entiere.technique);
    }
}

TEST(AnalyseConception, UneNoteAnnuleeSArreteEntreDeuxEtapes) {
    const ListeTextes grille = grille_codes(difficile);
    ControleRecherche controle;
    AnalyseConception a = compte_conception(grille, borne_analyse, &controle);
    ASSERT_TRUE(a.note_en_cours);
    controle.annulee = true; // a newer grid came
    note_conception(a, grille, &controle);
    EXPECT_EQ(a.issue, IssueAnalyse::interrompue);
    EXPECT_EQ(a.texte, "");

    // The engine gives up after its first step, and says so.
    std::array<std::uint8_t, 81> chiffres{};
    for (size_t i = 0; i < chiffres.size(); ++i)
        if (difficile[i] != '.') chiffres[i] = static_cast<std::uint8_t>(difficile[i] - '0');
    const std::atomic<bool> annulee{true};
    const Note arretee = note_grille(chiffres, 0, &annulee);
    EXPECT_TRUE(arretee.interrompue);
    EXPECT_FALSE(arretee.resolue);
    const std::atomic<bool> libre{false};
    const Note entiere = note_grille(chiffres, 0, &libre);
    EXPECT_FALSE(entiere.interrompue);
    EXPECT_TRUE(entiere.resolue);
    EXPECT_EQ(entiere.difficulte, note_grille(chiffres).difficulte);
}

TEST(AnalyseConception, LesNotesEtLesValeursSontDesCasesOuvertes) {
    ListeTextes grille = grille_codes(rectangle);
    grille.remplace(3, "26");
    grille.remplace(4, "31,7");
    EXPECT_EQ(analyse_conception(grille).texte, "2 solutions");
}

TEST(CasesEnAttente, LesCasesVidesDeLOrbiteDUneDonnee) {
    ListeTextes grille = grille_codes(std::string(81, '.'));
    grille.remplace(0, "15");  // L1C1
    grille.remplace(80, "17"); // its half-turn image is already a given
    grille.remplace(10, "23"); // a placed value asks for nothing, and is not empty
    grille.remplace(70, "0");
    const auto cases = [&](Symetrie s) {
        std::set<int> c;
        const std::array<bool, 81> a = cases_en_attente(grille, s);
        for (int i = 0; i < nombre_cases; ++i)
            if (a[static_cast<size_t>(i)]) c.insert(i);
        return c;
    };
    EXPECT_EQ(cases(Symetrie::aucune), (std::set<int>{}));
    EXPECT_EQ(cases(Symetrie::demi_tour), (std::set<int>{}));
    EXPECT_EQ(cases(Symetrie::miroir), (std::set<int>{8, 72}));
    EXPECT_EQ(cases(Symetrie::diagonale), (std::set<int>{}));
    EXPECT_EQ(cases(Symetrie::quart_de_tour), (std::set<int>{8, 72}));
    grille.remplace(80, "0");
    grille.remplace(40, "19"); // the centre is its own orbit
    EXPECT_EQ(cases(Symetrie::demi_tour), (std::set<int>{80}));
}

} // namespace
} // namespace korvane
