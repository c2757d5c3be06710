#include <gtest/gtest.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string zeros(81, '0');
const std::string resolue =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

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
        if (std::string(touches) == "5x") banc.form.partie.grille.remplace(0, "25");
        const Etat avant = etat_de(banc.form);
        banc.form.traite([&] { banc.form.FormDblClick(); });
        EXPECT_EQ(etat_de(banc.form), avant) << touches;
    }
    Banc banc;
    banc.importe(zeros);
    banc.form.partie.mode_conception = true;
    banc.form.partie.grille.remplace(0, "35");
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
    banc.boite.ecritures.clear();
    banc.tape("4");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(banc.form.partie.grille.lit(6), "24");
    EXPECT_EQ(banc.boite.texte_dessine(6), "4");
    EXPECT_EQ(banc.boite.ecritures, std::vector<std::string>{"2:1         "});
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
        EXPECT_EQ(banc.form.partie.grille.lit(80), std::string("2") + c.touches);
        EXPECT_EQ(banc.form.partie.coups.nombre(), c.coups) << c.touches;
        if (c.coups) {
            EXPECT_EQ(banc.form.partie.coups.lit(0), "80/0");
            EXPECT_EQ(banc.boite.panneaux[2], "1         ");
        }
    }
}

TEST(Edition, ValidationQuiTueLaPremiereCaseOuverte) {
    Banc banc;
    banc.importe(resolue.substr(0, 79) + "00");
    EXPECT_EQ(banc.form.partie.case_courante, 79);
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
    EXPECT_EQ(banc.form.partie.case_courante, -1);
    const Etat avant = etat_de(banc.form);
    banc.tape("5\b,");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

} // namespace
} // namespace korvane::test
