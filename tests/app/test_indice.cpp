// "Indice" and "Appliquer l'indice": the verdicts that come first, the panel that shows one step
// at a time and more of it at each Ctrl+I, the marks on the board, and each step applied as one
// step of undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/banc.h"

namespace korvane::test {
namespace {

using Cases = std::set<int>;

// Cells 43 and 44 lose their 3 by a claiming, then cell 37 gets the 3.
const char* const deux_etapes =
    "380251407570900100002307580821090075000715800705020041208006700003072018007009250";

struct Indice : ::testing::Test {
    Banc banc;

    void indice() {
        banc.form.traite([&] { banc.form.Indice1Click(); });
    }
    void applique() {
        banc.form.traite([&] { banc.form.Appliquerindice1Click(); });
    }
    const PanneauIndice& panneau() const { return banc.boite.indice; }
    // How many fills of `couleur` the last drawing made.
    int remplissages(const char* couleur) const {
        return static_cast<int>(std::count(banc.boite.dessin.begin(), banc.boite.dessin.end(),
                                           std::string("pinceau ") + couleur));
    }
};

TEST_F(Indice, SansGrille) {
    for (auto commande : {&TForm1::Indice1Click, &TForm1::Appliquerindice1Click}) {
        banc.boite.script.push_back(
            message("Il n'y a pas de grille à vérifier.", TypeMessage::Information));
        banc.form.traite([&] { (banc.form.*commande)(); });
        EXPECT_EQ(etat_de(banc.form), Etat{});
        EXPECT_FALSE(panneau().ouvert);
    }
}

// Without one solution of consistent givens, the hint is the designer's verdict and its marks;
// nothing is placed, by either command, and no panel opens.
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
            EXPECT_FALSE(panneau().ouvert);
            if (c.sorte != Surlignage::aucun) {
                EXPECT_FALSE(banc.marquees(c.sorte).empty());
            }
        }
    }
}

// Wrong values are named first in the panel and marked as "Vérifier mes valeurs" marks them;
// wrong notes next, by their cells only. Nothing is applied, and the marks stay while the panel
// shows them.
TEST_F(Indice, ValeursEtNotesFaussesDAbord) {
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
        banc.boite.dialogues.clear();
        for (auto commande :
             {&TForm1::Indice1Click, &TForm1::Indice1Click, &TForm1::Appliquerindice1Click}) {
            banc.form.traite([&] { (banc.form.*commande)(); });
            EXPECT_EQ(etat_de(banc.form), avant);
            EXPECT_TRUE(panneau().ouvert);
            EXPECT_EQ(panneau().texte, c.texte);
            EXPECT_EQ(banc.marquees(Surlignage::fausse), c.fausses);
        }
        EXPECT_TRUE(banc.boite.dialogues.empty()) << "the panel speaks, no box opens";
    }
}

// Each Ctrl+I shows more: where to look, the candidates marked, the explanation; the next one
// places the value, as one step of undo.
TEST_F(Indice, UnPeuPlusAChaqueFois) {
    banc.importe(facile);
    const Partie avant = banc.form.partie;
    banc.boite.oublie_dessin();
    indice();
    EXPECT_EQ(banc.boite.attentes, 1) << "found away from the window's thread";
    EXPECT_TRUE(panneau().ouvert);
    EXPECT_EQ(panneau().titre, "Indice");
    EXPECT_EQ(panneau().texte,
              "Un singleton caché dans le carré 2.\n\nCtrl+I : les candidats à regarder.");
    EXPECT_TRUE(panneau().appliquer);
    EXPECT_FALSE(panneau().suivante);
    EXPECT_TRUE(banc.marquees(Surlignage::conclusion).empty()) << "nothing shown yet";
    EXPECT_TRUE(banc.boite.dessin.empty()) << "the board is left as it was";

    indice();
    EXPECT_EQ(banc.marquees(Surlignage::conclusion), Cases{3});
    // The 6s of row 3 (cell 24), column 6 (cell 41) and column 5 (cell 67) shut it out of box 2's
    // other open cells, 21 to 23.
    EXPECT_EQ(banc.marquees(Surlignage::appui), (Cases{24, 41, 67}));
    EXPECT_EQ(remplissages("cadre_conclusion"), 2) << "the cell's frame, then its 6's";

    indice();
    EXPECT_EQ(panneau().texte, "Singleton caché : dans le carré 2, le 6 ne peut aller qu'en "
                               "L1C4.\n\nCtrl+I : appliquer cette étape.");
    EXPECT_EQ(banc.form.partie, avant) << "showing changes nothing";

    const int cible = 3;
    const std::string attendu = "2" + solution_facile.substr(static_cast<size_t>(cible), 1);
    indice();
    EXPECT_EQ(banc.form.partie.grille.lit(cible), attendu);
    EXPECT_EQ(banc.form.partie.case_courante, cible);
    for (int i = 0; i < nombre_cases; ++i)
        if (i != cible) {
            EXPECT_EQ(banc.form.partie.grille.lit(i), avant.grille.lit(i)) << i;
        }
    EXPECT_EQ(panneau().texte, "Le 6 est posé en L1C4.\n\nCtrl+I donne l'indice suivant.");
    EXPECT_TRUE(banc.marquees(Surlignage::conclusion).empty());
    banc.verifie_plateau_a_jour();

    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie, avant);
    EXPECT_EQ(panneau().texte,
              "La grille a changé depuis cet indice.\n\nCtrl+I en donne un nouveau.");
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(cible), attendu);

    // The next Ctrl+I is a new hint.
    indice();
    EXPECT_EQ(banc.boite.attentes, 2);
    EXPECT_NE(panneau().texte.find("Ctrl+I : les candidats"), std::string::npos);
}

// Closing the panel takes its marks away: the board is drawn as before it opened.
TEST_F(Indice, FermerRendLePlateau) {
    banc.importe(facile);
    banc.boite.oublie_dessin();
    indice();
    indice();
    EXPECT_FALSE(banc.marquees(Surlignage::appui).empty());
    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    EXPECT_FALSE(panneau().ouvert);
    EXPECT_TRUE(banc.marquees(Surlignage::appui).empty());
    banc.verifie_plateau_a_jour();
}

// A hint of several steps: a removal first, then the placement; each is applied on its own, the
// removals as notes, and "Étape suivante" looks ahead without applying.
TEST_F(Indice, EtapeParEtape) {
    banc.importe(deux_etapes);
    indice();
    EXPECT_EQ(panneau().titre, "Indice — étape 1 sur 2");
    EXPECT_EQ(panneau().texte, "Une interaction ligne-carré dans la colonne 7.\n\nCtrl+I : les "
                               "candidats à regarder.");
    EXPECT_TRUE(panneau().suivante);
    banc.form.traite([&] { banc.form.Etapesuivante1Click(); });
    EXPECT_EQ(panneau().titre, "Indice — étape 2 sur 2");
    EXPECT_EQ(panneau().texte,
              "Un singleton caché dans la ligne 5.\n\nCtrl+I : les candidats à regarder.");
    EXPECT_FALSE(panneau().suivante);

    // Back to the first step with a new hint; its removals applied: cells L5C8 and L5C9 keep
    // their candidates but the 3, the other cells are as they were.
    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    const Partie avant = banc.form.partie;
    indice();
    applique();
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = banc.form.partie.grille.lit(i);
        if (i == 43 || i == 44) {
            EXPECT_EQ(code[0], '3') << i;
            EXPECT_EQ(code.find('3', 1), std::string::npos) << code;
        } else {
            EXPECT_EQ(code, avant.grille.lit(i)) << i;
        }
    }
    EXPECT_EQ(panneau().titre, "Indice — étape 2 sur 2");
    applique();
    EXPECT_EQ(banc.form.partie.grille.lit(37), "23");
    EXPECT_EQ(panneau().texte, "Le 3 est posé en L5C2.\n\nCtrl+I donne l'indice suivant.");
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille, avant.grille) << "two steps of undo";
}

// A change of the grid leaves the hint behind: the panel says so, and the next Ctrl+I is a new
// hint (moving the current cell is no change). "Appliquer l'indice" with no hint pending applies
// a new hint's first step at once.
TEST_F(Indice, UnChangementDemandeUnNouvelIndice) {
    banc.importe(facile);
    indice();
    banc.clique(9);
    EXPECT_NE(panneau().texte.find("Ctrl+I : les candidats"), std::string::npos);
    banc.tape("6");
    banc.clique(10);
    EXPECT_EQ(panneau().texte,
              "La grille a changé depuis cet indice.\n\nCtrl+I en donne un nouveau.");
    EXPECT_FALSE(panneau().appliquer);
    indice();
    EXPECT_EQ(banc.boite.attentes, 2);

    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    const Partie avant = banc.form.partie;
    applique();
    int changees = 0;
    for (int i = 0; i < nombre_cases; ++i)
        if (banc.form.partie.grille.lit(i) != avant.grille.lit(i)) {
            ++changees;
            EXPECT_EQ(banc.form.partie.grille.lit(i),
                      "2" + solution_facile.substr(static_cast<size_t>(i), 1));
        }
    EXPECT_EQ(changees, 1);
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille, avant.grille);
}

// The last open cell: its hint finishes the grid, which is praised as a committed value is.
TEST_F(Indice, LaDerniereCaseFinitLaGrille) {
    banc.importe(solution_facile.substr(0, 80) + "0");
    indice();
    EXPECT_EQ(panneau().texte,
              "Une dernière case libre dans le carré 9.\n\nCtrl+I : les candidats à regarder.");
    banc.boite.script.push_back(message("Solution trouvée, Bravo !!!!!", TypeMessage::Information));
    applique();
    EXPECT_EQ(banc.form.partie.grille.lit(80), "27");
    indice();
    EXPECT_EQ(panneau().texte, "La grille est terminée : il n'y a plus d'indice.");
}

// In design mode the hint explains the givens' next steps but applies nothing.
TEST_F(Indice, EnConceptionRienNestApplique) {
    banc.importe(facile);
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    const Etat avant = etat_de(banc.form);
    for (int fois = 0; fois < 5; ++fois) {
        indice();
        EXPECT_FALSE(panneau().appliquer);
        EXPECT_EQ(panneau().texte.find("appliquer"), std::string::npos);
        EXPECT_EQ(etat_de(banc.form), avant);
    }
    applique();
    EXPECT_EQ(etat_de(banc.form), avant);
}

} // namespace
} // namespace korvane::test
