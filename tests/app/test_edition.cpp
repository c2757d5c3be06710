/*
 * Drives a game form with scripted keys, clicks and double clicks, then checks the current cell's
 * code, the undo log and the drawn board. Importing an 81-digit grid makes its first open cell
 * current; keys edit that cell as a note, and a double click turns a note of one digit into a
 * placed value. A code starts with its kind, 0 for empty, 1 for a given, 2 for a placed value, 3
 * for a note, and the digits follow. A changed cell is logged when it is left, when the grid is
 * solved or when notes are filled in.
 */
#include <gtest/gtest.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string zeros(81, '0');
const std::string resolue =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// A note alternates digits and commas, so a digit right after a digit is dropped: "1,55" gives
// "31,5", and one backspace then leaves "31,". A digit repeated after a comma is kept, as in
// "31,1". Erasing the last character brings the code back to "0". In design mode the digit becomes
// a given, and 78 keeps only the 7, as "17".
TEST(Edition, Touches) {
    const struct {
        bool conception;
        const char* depart;
        const char* touches;
        const char* code;
    } cas[] = {
        {false, "0", "1", "31"},         {false, "0", "1,", "31,"},
        {false, "0", "1,5", "31,5"},     {false, "0", "1,55", "31,5"},
        {false, "0", "1,55\b", "31,"},   {false, "0", "1,55\b\b", "31"},
        {false, "0", "1,55\b\b\b", "0"}, {false, "0", "0", "0"},
        {false, "0", ",", "3,"},         {false, "0", "1,1", "31,1"},
        {false, "0", "12", "31"},        {false, "0", "10", "31"},
        {false, "0", "\b", "0"},         {false, "0", "\x01", "0"},
        {false, "25", "a", "35"},        {false, "31,5", "\xe9", "31,5"},
        {true, "0", "7", "17"},          {true, "0", "78", "17"},
        {true, "0", "78,", "17"},        {true, "0", "78,\b", "0"},
        {true, "17", "x", "17"},         {true, "0", "0", "0"},
    };
    for (const auto& c : cas) {
        Banc banc;
        banc.importe(zeros);
        banc.form.partie.mode_conception = c.conception;
        // Written straight into the list, bypassing the keys, so that a case can start from a
        // placed value: "25" and the key a give "35", a note again, though the letter itself is
        // refused.
        banc.form.partie.grille.remplace(0, c.depart);
        banc.tape(c.touches);
        EXPECT_EQ(banc.form.partie.grille.lit(0), c.code) << c.depart << " + " << c.touches;
        EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
    }
}

TEST(Edition, ValidationSansEffet) {
    // Double clicks that commit nothing: a note of two values, a note ending with a comma,
    // an empty cell, a placed value, design mode.
    for (const char* touches : {"1,5", "1,", "", "5x"}) {
        Banc banc;
        banc.importe(zeros);
        banc.tape(touches);
        // The x is refused, so the keys leave the note "35"; only the grid's code is then
        // overwritten with the placed "25".
        if (std::string(touches) == "5x") banc.form.partie.grille.remplace(0, "25");
        const Etat avant = etat_de(banc.form);
        banc.form.traite([&] { banc.form.FormDblClick(); });
        EXPECT_EQ(etat_de(banc.form), avant) << touches;
    }
    Banc banc;
    banc.importe(zeros);
    banc.form.partie.mode_conception = true;
    banc.form.partie.grille.remplace(0, "35");
    // The code and the displayed text both hold a lone 5, which would be committed in play, so
    // design mode alone has to stop it.
    banc.form.vue.texte_case = "5";
    const Etat avant = etat_de(banc.form);
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

TEST(Edition, ValidationGrilleInachevee) {
    Banc banc;
    banc.importe(zeros);
    banc.clique(5);
    banc.tape("3");
    banc.clique(6); // one entry logged
    banc.tape("4");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(banc.form.partie.grille.lit(6), "24");
    EXPECT_EQ(banc.boite.texte_dessine(6), "4");
    // The panel shows the number of logged entries, padded with blanks; this one is cell 5's.
    EXPECT_EQ(banc.boite.panneaux[2], "1         ");
    EXPECT_EQ(banc.form.partie.coups.nombre(), 1) << "logged when the cell is left";
}

TEST(Edition, ValidationDeLaDerniereCase) {
    const struct {
        const char* touches;
        const char* message;
        TypeMessage type;
        int coups;
    } cas[] = {
        {"9", "Solution trouvée, Bravo !!!!!", TypeMessage::Information, 1},
        // An 8 repeats the row's 8: no praise for a wrong grid.
        {"8", "Il y a au moins une erreur", TypeMessage::Erreur, 0},
    };
    for (const auto& c : cas) {
        Banc banc;
        banc.importe(resolue.substr(0, 80) + "0");
        EXPECT_EQ(banc.form.partie.case_courante, 80);
        banc.tape(c.touches);
        banc.boite.script = {message(c.message, c.type)};
        banc.form.traite([&] { banc.form.FormDblClick(); });
        // The value goes in even when it is wrong: 8 leaves "28" in the grid.
        EXPECT_EQ(banc.form.partie.grille.lit(80), std::string("2") + c.touches);
        EXPECT_EQ(banc.form.partie.coups.nombre(), c.coups) << c.touches;
        // Solving the grid logs the last cell at once, without a click elsewhere; a wrong last
        // value stays unlogged while its cell is current.
        if (c.coups) {
            // An entry is the cell's index, a slash and the code it had before, here an empty cell
            // 80.
            EXPECT_EQ(banc.form.partie.coups.lit(0), "80/0");
            EXPECT_EQ(banc.boite.panneaux[2], "1         ");
        }
    }
}

TEST(Edition, ValidationQuiTueLaPremiereCaseOuverte) {
    Banc banc;
    banc.importe(resolue.substr(0, 79) + "00");
    EXPECT_EQ(banc.form.partie.case_courante, 79);
    // Row 8 then lacks only a 7, which column 8 already holds in row 2, so the error comes
    // although a cell is still open.
    banc.tape("9"); // leaves cell 80 without any candidate
    banc.boite.script = {message("Il y a au moins une erreur", TypeMessage::Erreur)};
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(banc.form.partie.grille.lit(79), "29");
    EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
}

TEST(Edition, SansGrilleNiCaseCouranteRienNeSePasse) {
    Banc banc;
    banc.tape("5\b,");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(etat_de(banc.form), Etat{});
    banc.importe(resolue);
    // A full grid of givens has no open cell, and -1 stands for no current cell.
    EXPECT_EQ(banc.form.partie.case_courante, -1);
    const Etat avant = etat_de(banc.form);
    banc.tape("5\b,");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

// "Remplir les notes": every open cell takes the candidates of its row, column and box as its
// note, in increasing order (the player's own notes too); decided cells stay; one step of undo.
TEST(Edition, RemplirLesNotes) {
    const std::string facile =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    Banc banc;
    banc.importe(facile);
    banc.clique(3);
    banc.tape("6");
    banc.form.traite([&] { banc.form.FormDblClick(); }); // a placed 6 in row 0
    banc.clique(10);
    banc.tape("9"); // a note of the player's
    banc.clique(40);
    // Copied after the click on cell 40, so the entry logged on leaving cell 10 is already in it
    // and later differences come from the command alone.
    const Partie avant = banc.form.partie;
    banc.boite.oublie_dessin();

    banc.form.traite([&] { banc.form.Remplirnotes1Click(); });
    const ListeTextes& grille = banc.form.partie.grille;
    EXPECT_EQ(grille.lit(0), "15");
    EXPECT_EQ(grille.lit(3), "26");
    EXPECT_EQ(grille.lit(2), "31,2,4");
    // Without the placed 6, this note would be "32,4,6,8".
    EXPECT_EQ(grille.lit(5), "32,4,8") << "the placed 6 counts";
    EXPECT_EQ(grille.lit(10), "32,4,7");
    EXPECT_EQ(grille.lit(40), "35") << "a single candidate stays a note";
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = grille.lit(i);
        if (est_decidee(avant.grille.lit(i))) {
            EXPECT_EQ(code, avant.grille.lit(i)) << i;
            continue;
        }
        // Each digit 1 to 9 once, in order, unless a decided peer holds it.
        std::string attendue = "3";
        for (char chiffre = '1'; chiffre <= '9'; ++chiffre) {
            bool pris = false;
            // A peer shares the row (j / 9), the column (j % 9) or the box (same j / 27 and same j
            // % 9 / 3). est_decidee comes before the read of index 1 because an empty cell's code
            // is just "0".
            for (int j = 0; j < nombre_cases; ++j)
                pris = pris || (j != i &&
                                (j / 9 == i / 9 || j % 9 == i % 9 ||
                                 (j / 27 == i / 27 && j % 9 / 3 == i % 9 / 3)) &&
                                est_decidee(grille.lit(j)) && grille.lit(j)[1] == chiffre);
            // The comma precedes each digit but the first: cell 2 grows from "3" to "31", "31,2"
            // and "31,2,4". Every open cell of this grid keeps a candidate, so a bare "3" is never
            // compared.
            if (!pris) attendue += (attendue.size() > 1 ? "," : "") + std::string(1, chiffre);
        }
        EXPECT_EQ(code, attendue) << i;
    }
    EXPECT_EQ(banc.form.partie.coups, avant.coups);
    // The entry code has to follow the new note, or leaving cell 40 would look like a change.
    EXPECT_EQ(banc.form.partie.code_entree, "35") << "leaving the cell logs nothing";
    EXPECT_EQ(banc.form.vue.texte_case, "5");
    EXPECT_EQ(banc.boite.texte_dessine(2), "1,2,4");

    banc.form.traite([&] { banc.form.Annuler1Click(); });
    // The player's 9 in cell 10 comes back too.
    EXPECT_EQ(banc.form.partie, avant);
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(2), "31,2,4");
}

// A cell without any candidate is emptied; what was typed in the current cell is logged first.
// In design mode, or without a grid, nothing happens.
TEST(Edition, RemplirLesNotesSansCandidatEnCoursOuSansEffet) {
    // Cell 0: its row holds 1 to 8, its column 9.
    const std::string sans_candidat =
        "012345678" + std::string(63, '0') + "9" + std::string(8, '0');
    Banc banc;
    // The 9 lands at index 72 (9 + 63), the first cell of row 8, and so in column 0.
    banc.importe(sans_candidat);
    ASSERT_EQ(banc.form.partie.case_courante, 0);
    banc.tape("5");
    banc.form.traite([&] { banc.form.Remplirnotes1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(0), "0");
    // The typed 5 is logged with the "0" it replaced, even though the cell ends up empty again.
    EXPECT_EQ(banc.form.partie.coups.entrees(), std::vector<std::string>{"0/0"});
    EXPECT_EQ(banc.form.partie.code_entree, "0");
    // The box shuts out 1 and 2, and the column shuts out 9.
    EXPECT_EQ(banc.form.partie.grille.lit(9), "33,4,5,6,7,8");

    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    // Taken after the switch to design mode, so that the switch itself is not counted as an
    // effect.
    const Etat conception = etat_de(banc.form);
    banc.form.traite([&] { banc.form.Remplirnotes1Click(); });
    EXPECT_EQ(etat_de(banc.form), conception);

    Banc vide;
    vide.form.traite([&] { vide.form.Remplirnotes1Click(); });
    EXPECT_EQ(etat_de(vide.form), Etat{});
    EXPECT_TRUE(vide.boite.dessin.empty());
}

} // namespace
} // namespace korvane::test
