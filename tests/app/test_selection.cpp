#include <gtest/gtest.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string zeros(81, '0');

TEST(Selection, GrilleDeClic) {
    const struct {
        int x, y, case_attendue; // 40: nothing selected, the current cell stays
    } cas[] = {{13, 100, 9},   {71, 100, 9},   {72, 100, 10}, {551, 100, 17}, {550, 100, 17},
               {12, 100, 40},  {552, 100, 40}, {100, 33, 1},  {100, 91, 1},   {100, 92, 10},
               {100, 571, 73}, {100, 570, 73}, {100, 32, 40}, {100, 572, 40}, {0, 0, 40}};
    for (const auto& c : cas) {
        Banc banc;
        banc.importe(zeros);
        banc.clique(40);
        banc.form.FormMouseMove(c.x, c.y);
        banc.form.traite([&] { banc.form.FormClick(); });
        EXPECT_EQ(banc.form.partie.case_courante, c.case_attendue) << c.x << ", " << c.y;
    }
}

TEST(Selection, DonneesProtegeesEnJeuSeulement) {
    Banc banc;
    banc.importe("5" + zeros.substr(1));
    EXPECT_EQ(banc.form.partie.case_courante, 1);
    banc.clique(0);
    EXPECT_EQ(banc.form.partie.case_courante, 1);
    banc.form.partie.mode_conception = true;
    banc.clique(0);
    EXPECT_EQ(banc.form.partie.case_courante, 0);
    EXPECT_EQ(banc.form.partie.code_entree, "15");
    EXPECT_EQ(banc.form.vue.texte_case, "5");
}

TEST(Selection, GrilleDeDonneesSansCaseCourante) {
    // Every cell a given: no cell is current. In play mode a click selects nothing; in design
    // mode it makes the clicked given current, so that a full grid can still be edited.
    const std::string pleine =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    Banc banc;
    banc.importe(pleine);
    banc.clique(40);
    EXPECT_EQ(banc.form.partie.case_courante, -1);
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    banc.clique(40);
    EXPECT_EQ(banc.form.partie.case_courante, 40);
    EXPECT_EQ(banc.form.partie.code_entree, "15");
    banc.tape("\b9");
    EXPECT_EQ(banc.form.partie.grille.lit(40), "19");
}

TEST(Selection, ClicSansGrilleNeFaitRien) {
    Banc banc;
    banc.clique(10);
    Etat attendu;
    attendu.vue.souris_x = 100;
    attendu.vue.souris_y = 120;
    EXPECT_EQ(etat_de(banc.form), attendu);
}

TEST(Selection, JournalDesCoups) {
    Banc banc;
    banc.importe(zeros);
    auto& e = banc.form.partie;

    banc.clique(12);
    banc.tape("4");
    banc.clique(13);
    EXPECT_EQ(e.coups.entrees(), std::vector<std::string>{"12/0"});
    EXPECT_EQ(banc.boite.panneaux[2], "1         ");

    // A note committed as a value, right after its own entry: the same move.
    banc.clique(12);
    EXPECT_EQ(e.code_entree, "34");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(e.grille.lit(12), "24");
    banc.clique(13);
    EXPECT_EQ(e.coups.entrees(), std::vector<std::string>{"12/0"});
    EXPECT_EQ(banc.boite.panneaux[2], "1         ") << "rewritten";

    // Changed and changed back before leaving: nothing.
    banc.tape("5\b");
    banc.clique(14);
    EXPECT_EQ(e.coups.nombre(), 1);

    // Two visits with different contents: two entries.
    banc.tape("1");
    banc.clique(15);
    banc.clique(14);
    banc.tape(",5");
    banc.clique(15);
    EXPECT_EQ(e.coups.entrees(), (std::vector<std::string>{"12/0", "14/0", "14/31"}));

    // A kind-only change after another cell's entry is logged.
    banc.clique(12);
    banc.tape("x"); // any other character turns the value 24 into the note 34
    EXPECT_EQ(e.grille.lit(12), "34");
    banc.clique(13);
    EXPECT_EQ(e.coups.lit(3), "12/24");
    EXPECT_EQ(banc.form.partie.lit_coup(3).indice, 12);
    EXPECT_EQ(banc.form.partie.lit_coup(3).code, "24");
    EXPECT_EQ(banc.form.partie.lit_coup(4).indice, -1);
    EXPECT_EQ(banc.form.partie.lit_coup(-1).indice, -1);
}

TEST(Selection, RienNEstJournaliseEnConception) {
    Banc banc;
    banc.importe(zeros);
    banc.form.partie.mode_conception = true;
    banc.tape("7");
    banc.boite.ecritures.clear();
    banc.clique(1);
    EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
    EXPECT_TRUE(banc.boite.ecritures.empty());
    EXPECT_EQ(banc.form.partie.grille.lit(0), "17");
}

} // namespace
} // namespace korvane::test
