/*
 * Runs start-up and the commands that switch between design mode and play mode or empty cells, and
 * checks the grid, current cell, move log and status bar they leave. After start-up, the tests
 * work on fresh Banc objects: they import a grid when they need one, play with clique and tape,
 * then call a handler through form.traite. The game is read from form.partie, the panels and
 * drawing from boite. Where the set-up may draw, oublie_dessin must come before the command if the
 * drawing is to be checked.
 */
#include <gtest/gtest.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string zeros(81, '0');
// Givens at 0 and 1, then empty cells.
const std::string deux_donnees = "12" + std::string(79, '0');

// The status bar of design mode before any grid exists.
std::array<std::string, 4> panneaux_conception(const std::string& nom) {
    // Unlike the panels NouvelleGrille expects once a grid exists, the mode has no leading space
    // and the last panel is empty instead of 21 spaces.
    return {texte_fixe(nom, 30), "Conception ", "0         ", ""};
}

TEST(Demarrage, EtatInitialEtFichiersEffaces) {
    DossierTemporaire dossier;
    // Deletion goes by the shape of the name: six or seven digits after "Solution" match, "_old"
    // does not.
    for (const char* nom : {"Solution000001.txt", "Solution1000000.txt", "Solution_old.txt"})
        ecrit_fichier_test(nom, "x");
    FausseBoite boite;
    TForm1 form(boite);
    form.partie.case_courante = 5;
    form.FormCreate();
    EXPECT_EQ(etat_de(form), Etat{});
    EXPECT_EQ(form.partie.case_courante, -1);
    // Wait for the deletion before looking at the files, or the checks below could run ahead of
    // it.
    form.attend_nettoyage();
    EXPECT_FALSE(std::filesystem::exists("Solution000001.txt"));
    EXPECT_FALSE(std::filesystem::exists("Solution1000000.txt"));
    EXPECT_TRUE(std::filesystem::exists("Solution_old.txt")) << "not a name the program writes";
    EXPECT_TRUE(boite.dessin.empty());
    EXPECT_TRUE(boite.ecritures.empty());
}

TEST(Modes, NouvelleGrille) {
    Banc banc;
    banc.importe(deux_donnees);
    banc.clique(5);
    banc.tape("3");
    banc.clique(6);
    banc.boite.oublie_dessin();
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
    const Partie& e = banc.form.partie;
    EXPECT_EQ(e.grille, ListeTextes(std::vector<std::string>(81, "0")));
    EXPECT_TRUE(e.mode_conception);
    EXPECT_TRUE(e.grille_presente);
    EXPECT_EQ(e.case_courante, 0);
    EXPECT_EQ(e.code_entree, "0");
    EXPECT_EQ(banc.form.vue.texte_case, "");
    EXPECT_EQ(e.coups.nombre(), 0);
    EXPECT_EQ(e.nom_grille, "");
    EXPECT_EQ(banc.boite.panneaux,
              (std::array<std::string, 4>{std::string(60, ' '), " Conception ", "0         ",
                                          std::string(21, ' ')}));
}

// Cells 5, 6 and 7 hold three stages of an entry: a note left by clicking elsewhere, a value
// validated by a double click, and a note still being typed. The command empties all three and
// keeps the givens.
TEST(Modes, ModifierGrille) {
    Banc banc;
    banc.importe(deux_donnees, "g.txt");
    banc.clique(5);
    banc.tape("3");
    banc.clique(6);
    banc.tape("4");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    banc.clique(7);
    banc.tape("5,6");
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    const Partie& e = banc.form.partie;
    // A given is coded as 1 followed by its digit: the imported 1 and 2 become "11" and "12".
    EXPECT_EQ(e.grille, ListeTextes([] {
                  std::vector<std::string> codes(81, "0");
                  codes[0] = "11";
                  codes[1] = "12";
                  return codes;
              }()));
    EXPECT_TRUE(e.mode_conception);
    EXPECT_EQ(e.case_courante, 7);
    EXPECT_EQ(e.code_entree, "0") << "the edit state follows the emptied cell";
    EXPECT_EQ(e.coups.nombre(), 0);
    EXPECT_EQ(banc.boite.panneaux[1], " Conception ");
    EXPECT_EQ(banc.boite.panneaux[3], std::string(21, ' '));
}

TEST(Modes, ModifierGrilleAuDemarrage) {
    Banc banc;
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    EXPECT_EQ(banc.boite.panneaux, panneaux_conception(""));
    EXPECT_TRUE(banc.form.partie.mode_conception);
    EXPECT_TRUE(banc.boite.dessin.empty());
}

TEST(Modes, Jouer) {
    const struct {
        int courante; // before "Jouer", in design mode
        std::string grille;
        int apres; // -1: stays in design mode
    } cas[] = {
        {0, deux_donnees, 2},          // a given current: the first other cell
        {5, deux_donnees, 5},          // an empty cell stays current
        {-1, deux_donnees, 2},         // no current cell: the first other cell
        {3, std::string(81, '5'), -1}, // every cell a given
    };
    for (const auto& c : cas) {
        Banc banc;
        banc.importe(c.grille);
        // Set directly rather than by clicks, so that a row can start without a current cell;
        // "vieux" is a stale entry that must give way to "0".
        banc.form.partie.mode_conception = true;
        banc.form.partie.case_courante = c.courante;
        banc.form.partie.code_entree = "vieux";
        banc.boite.oublie_dessin();
        banc.form.traite([&] { banc.form.Jouer1Click(); });
        // With every cell a given there is nowhere to play: design mode stays, yet the current
        // cell goes from 3 to -1.
        EXPECT_EQ(banc.form.partie.case_courante, c.apres) << c.courante;
        EXPECT_EQ(banc.form.partie.mode_conception, c.apres == -1);
        if (c.apres >= 0) {
            EXPECT_EQ(banc.form.partie.code_entree, "0");
            EXPECT_EQ(banc.boite.panneaux[1], "   Jeu     ");
        } else {
            EXPECT_TRUE(banc.boite.dessin.empty());
        }
    }
    Banc banc;
    banc.importe(deux_donnees);
    const Etat avant = etat_de(banc.form);
    banc.boite.oublie_dessin();
    banc.form.traite([&] { banc.form.Jouer1Click(); }); // in play mode: nothing
    EXPECT_EQ(etat_de(banc.form), avant);
    EXPECT_TRUE(banc.boite.dessin.empty());
}

TEST(Modes, Reinitialiser) {
    Banc banc;
    banc.importe(deux_donnees);
    banc.clique(5);
    banc.tape("3");
    banc.clique(6);
    banc.form.partie.mode_conception = true;
    banc.form.traite([&] { banc.form.Rinitialiser1Click(); });
    const Partie& e = banc.form.partie;
    // Leaving cell 5 for cell 6 had recorded a move; the note and the move both go, and the
    // current cell becomes 2, the first that is not a given.
    EXPECT_EQ(e.grille.lit(5), "0");
    EXPECT_EQ(e.grille.lit(0), "11");
    EXPECT_EQ(e.case_courante, 2);
    EXPECT_EQ(e.code_entree, "0");
    EXPECT_FALSE(e.mode_conception);
    EXPECT_EQ(e.coups.nombre(), 0);
    EXPECT_EQ(banc.boite.panneaux[2], "0         ");

    Banc depart; // at start-up it only empties the log and sets play mode
    depart.form.partie.mode_conception = true;
    depart.form.traite([&] { depart.form.Rinitialiser1Click(); });
    EXPECT_EQ(etat_de(depart.form), Etat{});
}

} // namespace
} // namespace korvane::test
