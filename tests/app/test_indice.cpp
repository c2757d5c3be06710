// "Indice" and "Appliquer l'indice": the verdicts that come first, the explanation and its marks,
// the value placed by a second Ctrl+I as one step of undo.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/banc.h"

namespace korvane::test {
namespace {

// The hint of `facile` from its givens alone.
const char* const indice_facile =
    "Indice : singleton caché\nSingleton caché : dans le carré 2, le 6 ne peut aller qu'en "
    "L1C4.\n\nCtrl+I une seconde fois ou « Appliquer l'indice » pose le 6 en L1C4.";

using Cases = std::set<int>;

struct Indice : ::testing::Test {
    Banc banc;

    void indice() {
        banc.form.traite([&] { banc.form.Indice1Click(); });
    }
    void applique() {
        banc.form.traite([&] { banc.form.Appliquerindice1Click(); });
    }
    std::string dernier_dialogue() const {
        return banc.boite.dialogues.empty() ? "" : banc.boite.dialogues.back();
    }
};

TEST_F(Indice, SansGrille) {
    for (auto commande : {&TForm1::Indice1Click, &TForm1::Appliquerindice1Click}) {
        banc.boite.script.push_back(
            message("Il n'y a pas de grille à vérifier.", TypeMessage::Information));
        banc.form.traite([&] { (banc.form.*commande)(); });
        EXPECT_EQ(etat_de(banc.form), Etat{});
    }
}

// Without one solution of consistent givens, the hint is the designer's verdict and its marks;
// nothing is placed, by either command.
TEST_F(Indice, VerdictDuConcepteur) {
    struct Cas {
        std::string grille;
        std::string texte;
        Surlignage sorte;
    };
    const std::vector<Cas> cas{
        {donnees_en_conflit, "La grille contient des données en conflit", Surlignage::conflit},
        // Two 1s alone: no search of completions may start on them (it would not end).
        {"11" + std::string(79, '0'), "La grille contient des données en conflit",
         Surlignage::conflit},
        {sans_solution, "La grille n'a aucune solution", Surlignage::aucun},
        {deux_solutions,
         "La grille a plusieurs solutions : 13 cases diffèrent entre deux d'entre "
         "elles",
         Surlignage::ambigu},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        banc.importe(c.grille);
        for (auto commande : {&TForm1::Indice1Click, &TForm1::Appliquerindice1Click}) {
            const Etat avant = etat_de(banc.form);
            banc.boite.script.push_back(message(c.texte, TypeMessage::Avertissement));
            banc.form.traite([&] { (banc.form.*commande)(); });
            EXPECT_EQ(etat_de(banc.form), avant);
            if (c.sorte != Surlignage::aucun) {
                EXPECT_FALSE(banc.marquees(c.sorte).empty());
            }
        }
    }
}

// A wrong value is named first and marked as "Vérifier mes valeurs" marks it; no hint is kept
// for a second Ctrl+I. Wrong notes come next, the same way.
TEST_F(Indice, ValeurFausseDAbord) {
    struct Cas {
        std::vector<std::pair<int, std::string>> codes;
        std::string texte;
        Cases fausses;
    };
    const std::vector<Cas> cas{
        {{{3, "23"}, {2, "23"}},
         "Cette valeur est fausse : le 3 en L1C4.\nCorrigez-la d'abord : l'indice "
         "part des valeurs justes.",
         {3}},
        {{{3, "23"}, {9, "28"}, {10, "34,8"}},
         "Ces valeurs sont fausses : le 3 en L1C4 et le 8 en L2C1.\n"
         "Corrigez-les d'abord : l'indice part des valeurs justes.",
         {3, 9}},
        // No wrong value: the wrong notes are named by their cells, without their digit.
        {{{10, "34,8"}, {11, "32"}}, "La note de la case L2C3 écarte le bon chiffre.", {11}},
        {{{11, "32"}, {20, "345"}},
         "Les notes des cases L2C3 et L3C3 écartent le bon chiffre.",
         {11, 20}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        banc.importe(facile);
        banc.pose(c.codes);
        const Etat avant = etat_de(banc.form);
        for (int fois = 0; fois < 2; ++fois) {
            banc.boite.script.push_back(message(c.texte, TypeMessage::Avertissement));
            indice();
            EXPECT_EQ(etat_de(banc.form), avant);
            EXPECT_EQ(banc.marquees(Surlignage::fausse), c.fausses);
        }
        banc.boite.script.push_back(message(c.texte, TypeMessage::Avertissement));
        applique();
        EXPECT_EQ(etat_de(banc.form), avant);
    }
}

// The first Ctrl+I explains and marks; the second places the value, one step of undo.
TEST_F(Indice, ExpliqueMarquepuisPose) {
    banc.importe(facile);
    const Partie avant = banc.form.partie;
    banc.boite.script.push_back(message(indice_facile, TypeMessage::Information));
    indice();
    EXPECT_EQ(banc.form.partie, avant) << "the hint alone changes nothing";
    EXPECT_EQ(banc.boite.attentes, 1) << "found away from the window's thread";
    const std::string dialogue = dernier_dialogue();
    EXPECT_NE(dialogue.find("Indice : "), std::string::npos) << dialogue;
    EXPECT_NE(dialogue.find("Appliquer l'indice"), std::string::npos) << dialogue;
    EXPECT_EQ(banc.marquees(Surlignage::conclusion), Cases{3});
    // The 6s of row 3 (cell 24), column 6 (cell 41) and column 5 (cell 67) shut it out of box 2's
    // other open cells, 21 to 23.
    EXPECT_EQ(banc.marquees(Surlignage::appui), (Cases{24, 41, 67}));
    const int cible = 3;
    const std::string attendu = "2" + solution_facile.substr(static_cast<size_t>(cible), 1);

    indice();
    EXPECT_EQ(banc.form.partie.grille.lit(cible), attendu);
    EXPECT_EQ(banc.form.partie.case_courante, cible);
    for (int i = 0; i < nombre_cases; ++i)
        if (i != cible) {
            EXPECT_EQ(banc.form.partie.grille.lit(i), avant.grille.lit(i)) << i;
        }
    EXPECT_EQ(banc.boite.texte_dessine(cible), attendu.substr(1));
    EXPECT_TRUE(banc.marquees(Surlignage::conclusion).empty())
        << "the marks go with the next event";

    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie, avant);
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(cible), attendu);
}

// A change of the grid after the hint makes the next Ctrl+I a new hint (moving the current cell
// is no change); "Appliquer l'indice" with no hint pending shows one and places its value at
// once.
TEST_F(Indice, UnChangementDemandeUnNouvelIndice) {
    banc.importe(facile);
    banc.boite.script.push_back(message(indice_facile, TypeMessage::Information));
    indice();
    banc.clique(9);
    banc.tape("6");
    const Partie avant = banc.form.partie;
    banc.boite.script.push_back(message("Indice : *", TypeMessage::Information));
    indice();
    EXPECT_EQ(banc.form.partie.grille, avant.grille);

    // A right note (cell 10's solution is 8): a wrong one would be named instead of a step.
    banc.clique(10);
    banc.tape("8");
    banc.clique(11);
    const Partie avant_application = banc.form.partie;
    banc.boite.script.push_back(message("Indice : *", TypeMessage::Information));
    applique();
    int changees = 0;
    for (int i = 0; i < nombre_cases; ++i)
        if (banc.form.partie.grille.lit(i) != avant_application.grille.lit(i)) {
            ++changees;
            EXPECT_EQ(banc.form.partie.grille.lit(i),
                      "2" + solution_facile.substr(static_cast<size_t>(i), 1));
        }
    EXPECT_EQ(changees, 1);
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille, avant_application.grille);
}

// Right notes are candidates; a note that leaves out the solution's digit is named before any
// step, until it is put right.
TEST_F(Indice, NotesDuJoueur) {
    banc.importe(facile);
    // Cell 9 (solution 6) noted "6": the hint may rest on it; cell 10 noted "2" is wrong, and
    // the hint names it instead of a step, at each Ctrl+I.
    banc.pose({{9, "36"}});
    banc.boite.script.push_back(message("Indice : *", TypeMessage::Information));
    indice();
    banc.pose({{10, "32"}});
    for (int fois = 0; fois < 2; ++fois) {
        banc.boite.script.push_back(
            message("La note de la case L2C2 écarte le bon chiffre.", TypeMessage::Avertissement));
        indice();
        EXPECT_EQ(banc.marquees(Surlignage::fausse), Cases{10});
    }
    banc.pose({{10, "38"}});
    banc.boite.script.push_back(message("Indice : *", TypeMessage::Information));
    indice();
    indice();
    int posees = 0;
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = banc.form.partie.grille.lit(i);
        if (code[0] != '2') continue;
        ++posees;
        EXPECT_EQ(code.substr(1), solution_facile.substr(static_cast<size_t>(i), 1)) << i;
    }
    EXPECT_EQ(posees, 1);
}

// When the simplest step only removes candidates, the hint goes on to the first placement and
// explains each step in order; the removed candidates' cells and the placed cell are its
// conclusions.
TEST_F(Indice, LesRetraitsJusquAuPlacement) {
    banc.importe(
        "380251407570900100002307580821090075000715800705020041208006700003072018007009250");
    banc.boite.script.push_back(message(
        "Indice : interaction ligne-carré, puis singleton caché\n"
        "Interaction ligne-carré : dans la colonne 7, le 3 ne peut aller que dans le carré 6. On "
        "retire donc le 3 de L5C8 et L5C9.\n"
        "Singleton caché : dans la ligne 5, le 3 ne peut aller qu'en L5C2.\n\n"
        "Ctrl+I une seconde fois ou « Appliquer l'indice » pose le 3 en L5C2.",
        TypeMessage::Information));
    indice();
    EXPECT_EQ(banc.marquees(Surlignage::conclusion), (Cases{37, 43, 44}));
    EXPECT_FALSE(banc.marquees(Surlignage::appui).empty());
    applique();
    EXPECT_EQ(banc.form.partie.grille.lit(37), "23");
}

// The last open cell: its hint finishes the grid, which is praised as a committed value is.
TEST_F(Indice, LaDerniereCaseFinitLaGrille) {
    banc.importe(solution_facile.substr(0, 80) + "0");
    banc.boite.script.push_back(
        message("Indice : dernière case libre\n*\n\nCtrl+I une seconde fois ou « Appliquer "
                "l'indice » pose le 7 en L9C9.",
                TypeMessage::Information));
    indice();
    EXPECT_EQ(banc.marquees(Surlignage::conclusion), Cases{80});
    banc.boite.script.push_back(message("Solution trouvée, Bravo !!!!!", TypeMessage::Information));
    indice();
    EXPECT_EQ(banc.form.partie.grille.lit(80), "27");
    banc.boite.script.push_back(
        message("La grille est terminée : il n'y a plus d'indice.", TypeMessage::Information));
    indice();
}

// In design mode the hint explains the givens' next step but places nothing.
TEST_F(Indice, EnConceptionRienNestPose) {
    banc.importe(facile);
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    const Etat avant = etat_de(banc.form);
    for (int fois = 0; fois < 2; ++fois) {
        banc.boite.script.push_back(message("Indice : *", TypeMessage::Information));
        indice();
        EXPECT_EQ(dernier_dialogue().find("Appliquer"), std::string::npos);
        EXPECT_EQ(etat_de(banc.form), avant);
    }
}

} // namespace
} // namespace korvane::test
