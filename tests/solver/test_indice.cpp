// The hint as data: why there is none, the wrong values and notes it names, each step's supports
// and conclusions, the value it offers to place, and its marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "solver/indice.h"
#include "support/grilles.h"
#include "support/marques.h"

namespace korvane {

namespace {

using test::facile;
using test::grille_codes;
using test::marquees;
using test::solution_facile;
using Codes = std::vector<std::pair<int, std::string>>;

// A hidden single after a claiming: the 3 of column 7 is confined to box 6, which leaves row 5
// one place for its 3.
const std::string apres_retrait = "380251407570900100002307580821090075000715800705020041208006"
                                  "700003072018007009250";
// Cell 60 (row 7, column 7) has one candidate, 4, and no simpler step comes first.
const std::string singleton_nu = "320941000648752931000863020069427013003689200402135600030578"
                                 "002250394180000216350";
// Cells 6, 8, 42 and 44 would be a rectangle of 3s and 5s that swap, and the grid would have two
// solutions, if cell 44 held a 3 or a 5.
const std::string rectangle_unicite = "000861020681523794523749618000135270010687040"
                                      "050492180174956832935278461060314957";
// Every digit of cells 43 and 44 but the 3 the claiming removes: right notes.
const Codes sans_les_3 = {{43, "31,2,4,5,6,7,8,9"}, {44, "31,2,4,5,6,7,8,9"}};

// A game on `grille` (81 digits, 0 for an open cell) with some cells given other codes.
Partie partie(std::string grille, const Codes& codes = {}, bool conception = false) {
    std::replace(grille.begin(), grille.end(), '0', '.');
    Partie p;
    p.grille_presente = true;
    p.mode_conception = conception;
    p.grille = grille_codes(grille);
    for (const auto& [i, code] : codes) p.grille.remplace(i, code);
    return p;
}

// Positions where no step is shown: the message says why, or the grid's check will.
TEST(IndiceDe, PasDIndice) {
    const struct {
        const char* quoi;
        Partie partie;
        IssueIndice issue;
        Verdict verdict; // for a_verifier
        std::vector<int> fausses, notes_fausses;
        std::string texte;
        GenreMessage genre;
    } cas[] = {
        {"sans grille",
         Partie{},
         IssueIndice::sans_grille,
         Verdict::unique,
         {},
         {},
         "Il n'y a pas de grille à vérifier.",
         GenreMessage::information},
        // Values do not count here: only the givens decide whether there is one solution.
        {"données en conflit",
         partie(test::donnees_en_conflit, {{3, "26"}}),
         IssueIndice::a_verifier,
         Verdict::conflit,
         {},
         {},
         "",
         GenreMessage::information},
        {"aucune solution",
         partie(test::sans_solution),
         IssueIndice::a_verifier,
         Verdict::aucune,
         {},
         {},
         "",
         GenreMessage::information},
        {"plusieurs solutions",
         partie(test::deux_solutions, {{0, "21"}}),
         IssueIndice::a_verifier,
         Verdict::plusieurs,
         {},
         {},
         "",
         GenreMessage::information},
        // Cell 3 (solution 6) holds a 3, cell 9 (solution 6) an 8, cell 16 its right 3; cell 11
        // (solution 1) is noted 2 only, cell 10 (solution 8) rightly 4 or 8.
        {"valeurs fausses",
         partie(facile, {{3, "23"}, {9, "28"}, {10, "34,8"}, {11, "32"}, {16, "23"}}),
         IssueIndice::valeurs_fausses,
         Verdict::unique,
         {3, 9},
         {11},
         "Ces valeurs sont fausses : le 3 en L1C4 et le 8 en L2C1.\n"
         "Corrigez-les d'abord : l'indice part des valeurs justes.",
         GenreMessage::avertissement},
        {"une valeur fausse",
         partie(facile, {{80, "21"}}),
         IssueIndice::valeurs_fausses,
         Verdict::unique,
         {80},
         {},
         "Cette valeur est fausse : le 1 en L9C9.\n"
         "Corrigez-la d'abord : l'indice part des valeurs justes.",
         GenreMessage::avertissement},
        // Cell 11 (solution 1) noted 2 only; cell 20 (solution 2) noted 3, 4 or 5; cell 10
        // (solution 8) rightly 4 or 8.
        {"une note fausse",
         partie(facile, {{10, "34,8"}, {11, "32"}}),
         IssueIndice::notes_fausses,
         Verdict::unique,
         {},
         {11},
         "La note de la case L2C3 écarte le bon chiffre.",
         GenreMessage::avertissement},
        {"des notes fausses",
         partie(facile, {{10, "34,8"}, {11, "32"}, {20, "345"}}),
         IssueIndice::notes_fausses,
         Verdict::unique,
         {},
         {11, 20},
         "Les notes des cases L2C3 et L3C3 écartent le bon chiffre.",
         GenreMessage::avertissement},
        {"grille terminée",
         partie(solution_facile),
         IssueIndice::aucune_etape,
         Verdict::unique,
         {},
         {},
         "La grille est terminée : il n'y a plus d'indice.",
         GenreMessage::information},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Indice indice = indice_de(c.partie);
        EXPECT_EQ(indice.issue, c.issue);
        if (c.issue == IssueIndice::a_verifier) {
            EXPECT_EQ(indice.verdict, c.verdict);
        }
        EXPECT_EQ(indice.fausses, c.fausses);
        EXPECT_EQ(indice.notes_fausses, c.notes_fausses);
        EXPECT_EQ(indice.texte, c.texte);
        EXPECT_EQ(indice.genre, c.genre);
        EXPECT_TRUE(indice.etapes.empty());
        EXPECT_EQ(indice.case_a_poser, -1);
        // Only the wrong values are marked, or else the wrong notes.
        const std::vector<int>& marquees_fausses =
            c.issue == IssueIndice::notes_fausses ? c.notes_fausses : c.fausses;
        EXPECT_EQ(marquees(indice.marques, Marque::fausse), marquees_fausses);
        EXPECT_EQ(marquees(indice.marques, Marque::aucune).size(), 81 - marquees_fausses.size());
    }
}

// The steps found, the cells each rests on and concludes on, and the value offered.
TEST(IndiceDe, EtapesAppuisEtConclusions) {
    struct EtapeAttendue {
        Technique technique;
        std::vector<int> appuis, conclusions;
    };
    const struct {
        const char* quoi;
        Partie partie;
        std::vector<EtapeAttendue> etapes;
        int case_a_poser, chiffre;
        std::vector<int> notes_fausses;
        const char* texte; // nullptr: not checked here
    } cas[] = {
        // The 6s of row 3, column 6 and column 5 shut the 6 of box 2 out of cells 21 to 23.
        {"singleton caché du carré",
         partie(facile),
         {{Technique::singleton_cache_carre, {24, 41, 67}, {3}}},
         3,
         6,
         {},
         "Indice : singleton caché\nSingleton caché : dans le carré 2, le 6 ne peut aller qu'en "
         "L1C4."},
        {"en conception, rien à poser",
         partie(facile, {}, true),
         {{Technique::singleton_cache_carre, {24, 41, 67}, {3}}},
         -1,
         0,
         {},
         "Indice : singleton caché\nSingleton caché : dans le carré 2, le 6 ne peut aller qu'en "
         "L1C4."},
        // The claiming rests on the 3s it leaves in column 7 (cells 33 and 51); the hidden single
        // on the 3s of columns 1 and 3 (cells 0 and 65).
        {"un retrait puis un placement",
         partie(apres_retrait),
         {{Technique::ligne_carre, {33, 51}, {43, 44}},
          {Technique::singleton_cache_ligne, {0, 65}, {37}}},
         37,
         3,
         {},
         nullptr},
        // The player's notes already took the 3s out: the single comes at once.
        {"les notes justes comptent",
         partie(apres_retrait, sans_les_3),
         {{Technique::singleton_cache_ligne, {0, 65}, {37}}},
         37,
         3,
         {},
         "Indice : singleton caché\nSingleton caché : dans la ligne 5, le 3 ne peut aller qu'en "
         "L5C2."},
        // Cell 44 is a corner of the rectangle and where it removes candidates; cell 42, another
        // corner, is where the single then places the 5.
        {"un appui devenu conclusion",
         partie(rectangle_unicite),
         {{Technique::rectangle_unicite, {6, 8, 42, 44}, {44}},
          {Technique::singleton_cache_carre, {32, 46}, {42}}},
         42,
         5,
         {},
         nullptr},
        {"dernière case libre",
         partie(solution_facile.substr(0, 80) + "0"),
         {{Technique::derniere_case, {60, 61, 62, 69, 70, 71, 78, 79}, {80}}},
         80,
         7,
         {},
         nullptr},
        // Its decided peers: five in row 7, five in column 7, two more in box 9.
        {"singleton nu",
         partie(singleton_nu),
         {{Technique::singleton_nu, {15, 42, 51, 55, 57, 58, 59, 62, 69, 70, 78, 79}, {60}}},
         60,
         4,
         {},
         "Indice : singleton nu\nSingleton nu : en L7C7, seul le 4 reste possible."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Indice indice = indice_de(c.partie);
        ASSERT_EQ(indice.issue, IssueIndice::trouve);
        EXPECT_EQ(indice.genre, GenreMessage::information);
        EXPECT_TRUE(indice.fausses.empty());
        EXPECT_EQ(indice.notes_fausses, c.notes_fausses);
        ASSERT_EQ(indice.etapes.size(), c.etapes.size());
        std::set<int> appuis, conclusions;
        for (size_t k = 0; k < c.etapes.size(); ++k) {
            const EtapeIndice& vue = indice.etapes[k];
            EXPECT_EQ(vue.etape.technique, c.etapes[k].technique) << k;
            EXPECT_EQ(vue.appuis, c.etapes[k].appuis) << k;
            EXPECT_EQ(vue.conclusions, c.etapes[k].conclusions) << k;
            appuis.insert(vue.appuis.begin(), vue.appuis.end());
            conclusions.insert(vue.conclusions.begin(), vue.conclusions.end());
        }
        // The last step places the value, whether or not the hint offers it.
        EXPECT_EQ(indice.etapes.back().etape.case_placee, c.etapes.back().conclusions.back());
        EXPECT_EQ(indice.case_a_poser, c.case_a_poser);
        EXPECT_EQ(indice.chiffre, c.chiffre);
        if (c.texte) {
            EXPECT_EQ(indice.texte, c.texte);
        }
        // Each step is drawn on the candidates its predecessors left, and removes some of them.
        for (size_t k = 0; k < indice.etapes.size(); ++k) {
            const EtapeIndice& vue = indice.etapes[k];
            EXPECT_EQ(vue.texte, explique(vue.etape)) << k;
            EXPECT_EQ(vue.figure.retraits, vue.etape.retraits) << k;
            for (size_t i = 0; i < 81; ++i) {
                EXPECT_EQ(vue.candidats[i] & vue.etape.retraits[i], vue.etape.retraits[i]) << i;
                if (k + 1 < indice.etapes.size()) {
                    EXPECT_EQ(indice.etapes[k + 1].candidats[i],
                              vue.candidats[i] & ~vue.etape.retraits[i])
                        << i;
                }
            }
        }

        // A conclusion of any step is marked as one, over a support of another.
        for (int i : conclusions) appuis.erase(i);
        EXPECT_EQ(marquees(indice.marques, Marque::conclusion),
                  std::vector<int>(conclusions.begin(), conclusions.end()));
        EXPECT_EQ(marquees(indice.marques, Marque::appui),
                  std::vector<int>(appuis.begin(), appuis.end()));
        EXPECT_EQ(marquees(indice.marques, Marque::aucune).size(),
                  81 - conclusions.size() - appuis.size());
    }
}

} // namespace
} // namespace korvane
