// "Vérifier la grille" and "Vérifier mes valeurs": their messages, the cells they mark and how
// the marks are drawn, and the marks vanishing at the next event.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/dessin_plateau.h"
#include "app/plateau.h"
#include "solver/verification.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

// A public rated puzzle whose hardest step is a hidden pair (3.4).
const std::string paire_cachee = "080200400570000100002300000820090005000715000"
                                 "700020041000006700003000018007009050";
// A full grid less cells 3, 4, 30 and 31, whose 6 and 7 may swap.
const std::string rectangle = "534008912672195348198342567859001423426853791"
                              "713924856961537284287419635345286179";

using Cases = std::set<int>;

// Second line of the expected report when the grid has several solutions or none. The tests join
// it to the count line with "\n", so the whole message is compared, not just its start.
const char* const pas_unique =
    "La grille n'a pas de solution unique : les valeurs ne sont pas comparées à une solution.";

// The fixture gives each test a new bench, but the table tests below run all their cases on that
// one bench. Each case must therefore empty the recorded drawing, and leave no mark or unread
// message behind for the next one.
struct Verification : ::testing::Test {
    Banc banc;

    // The handler runs inside `traite`, as a real event would, so the end-of-event work that
    // clears old marks runs too. The marks read afterwards are those that outlasted it.
    void verifie_grille() {
        banc.form.traite([&] { banc.form.Verifiergrille1Click(); });
    }
    void verifie_valeurs() {
        banc.form.traite([&] { banc.form.Verifiervaleurs1Click(); });
    }

    // Counts a cell marked in any way, where `banc.marquees` looks for one kind. Comparing both
    // with the same set shows that no cell carries a mark of another kind.
    Cases toutes_marquees() const {
        Cases cases;
        for (int i = 0; i < nombre_cases; ++i)
            if (banc.form.surlignage(i) != Surlignage::aucun) cases.insert(i);
        return cases;
    }

    // The drawing of the cell's last repaint, from the brush of its fill to the next cell's.
    std::string dernier_dessin(int indice) const {
        const std::vector<std::string>& d = banc.boite.dessin;
        // Searches from the end, so a cell painted several times yields its latest drawing. The
        // test comes before the decrement, so `i` stops at 1 and `d[i - 1]`, the brush line,
        // exists: with 3 operations `i` takes 2, then 1. An empty log skips the loop.
        for (size_t i = d.size(); i-- > 1;) {
            if (d[i] != remplissage(indice)) continue;
            std::string texte = d[i - 1] + "\n";
            for (size_t j = i; j < d.size(); ++j) {
                // When the next operation is another cell's fill, `d[j]` is already that cell's
                // brush line, so it is left out and the text ends just before it.
                if (j + 1 < d.size() && est_remplissage(d[j + 1])) break;
                texte += d[j] + "\n";
            }
            return texte;
        }
        // A cell that was not repainted gives an empty text, which can't equal a `dessin_case`
        // result, since that one holds at least the brush, the fill and the font.
        return "";
    }

    // Compares with the full rectangle of each cell. The strips of a conflict frame are only 3
    // pixels thick, so they don't match and the frame stays in the drawing of its own cell.
    static bool est_remplissage(const std::string& operation) {
        for (int i = 0; i < nombre_cases; ++i)
            if (operation == remplissage(i)) return true;
        return false;
    }

    static std::string remplissage(int indice) {
        const plateau::Rectangle r = plateau::rectangle_case(indice);
        return rectangle_texte(r.gauche, r.haut, r.droite, r.bas);
    }

    // Must spell the operation exactly as the bench records it, with left, top, right, bottom in
    // that order, because drawings are compared as text.
    static std::string rectangle_texte(int g, int h, int d, int b) {
        return "rectangle " + std::to_string(g) + " " + std::to_string(h) + " " +
               std::to_string(d) + " " + std::to_string(b);
    }
};

// The drawing of a cell in full, from its fill: `fond` the brush, then the text when there is
// one, then the frame of a conflict.
std::string dessin_case(int indice, const std::string& fond, const std::string& police,
                        const std::string& texte, bool cadre) {
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    auto rectangle = [](int g, int h, int d, int b) {
        return "rectangle " + std::to_string(g) + " " + std::to_string(h) + " " +
               std::to_string(d) + " " + std::to_string(b) + "\n";
    };
    std::string dessin = "pinceau " + fond + "\n" + rectangle(r.gauche, r.haut, r.droite, r.bas) +
                         "police Arial Bold\n";
    // An empty `texte` leaves out the colour, the size and the text together, so `police` has no
    // effect for an empty cell and callers may pass anything for it.
    if (!texte.empty())
        dessin += "couleur_police " + police + "\ntaille 32\ntexte " +
                  std::to_string(plateau::texte_x(indice)) + " " +
                  std::to_string(plateau::texte_y(indice)) + " " + texte + "\n";
    // The frame is four filled strips 3 pixels thick. Top and bottom take the full width, and the
    // sides start 3 pixels lower and end 3 pixels higher, so no corner is painted twice. The order
    // counts, since the result is compared as one string.
    if (cadre)
        dessin += "pinceau cadre_conflit\n" + rectangle(r.gauche, r.haut, r.droite, r.haut + 3) +
                  rectangle(r.gauche, r.bas - 3, r.droite, r.bas) +
                  rectangle(r.gauche, r.haut + 3, r.gauche + 3, r.bas - 3) +
                  rectangle(r.droite - 3, r.haut + 3, r.droite, r.bas - 3);
    return dessin;
}

// With no grid loaded, both checks must give the same message, draw nothing, mark nothing and
// leave the state equal to a default `Etat`.
TEST_F(Verification, SansGrilleRienAVerifier) {
    for (auto commande : {&TForm1::Verifiergrille1Click, &TForm1::Verifiervaleurs1Click}) {
        // The expected message is queued before the handler runs, because the check shows it
        // during the event.
        banc.boite.script.push_back(
            message("Il n'y a pas de grille à vérifier.", TypeMessage::Information));
        banc.form.traite([&] { (banc.form.*commande)(); });
        EXPECT_TRUE(banc.boite.dessin.empty());
        EXPECT_EQ(etat_de(banc.form), Etat{});
        EXPECT_EQ(toutes_marquees(), Cases{});
    }
}

// Runs each grid through the check, in design mode or in play as `conception` says. Conflicting
// givens and the unique solution appear in both modes with identical expectations: the mode must
// not change the answer.
TEST_F(Verification, GrilleDuConcepteur) {
    struct Cas {
        const char* quoi;
        std::string grille;
        bool conception;
        std::string texte;
        TypeMessage type;
        // `aucun` goes with an empty `cases`: the message is then the whole result and nothing is
        // repainted.
        Surlignage sorte;
        Cases cases;
    };
    const std::vector<Cas> cas{
        {"données en conflit",
         donnees_en_conflit,
         true,
         "La grille contient des données en conflit",
         TypeMessage::Avertissement,
         Surlignage::conflit,
         {0, 2, 38}},
        {"données en conflit, en jeu",
         donnees_en_conflit,
         false,
         "La grille contient des données en conflit",
         TypeMessage::Avertissement,
         Surlignage::conflit,
         {0, 2, 38}},
        {"aucune solution",
         sans_solution,
         true,
         "La grille n'a aucune solution",
         TypeMessage::Avertissement,
         Surlignage::aucun,
         {}},
        {"solution unique",
         facile,
         true,
         "La grille a une solution unique\nDifficulté : 1,2 (singleton caché)",
         TypeMessage::Information,
         Surlignage::aucun,
         {}},
        {"solution unique, en jeu",
         facile,
         false,
         "La grille a une solution unique\nDifficulté : 1,2 (singleton caché)",
         TypeMessage::Information,
         Surlignage::aucun,
         {}},
        {"solution unique, plus difficile",
         paire_cachee,
         true,
         "La grille a une solution unique\nDifficulté : 3,4 (paire cachée)",
         TypeMessage::Information,
         Surlignage::aucun,
         {}},
        {"deux solutions",
         deux_solutions,
         true,
         "La grille a plusieurs solutions : 13 cases diffèrent entre deux d'entre elles",
         TypeMessage::Avertissement,
         Surlignage::ambigu,
         {1, 2, 3, 18, 19, 20, 21, 36, 38, 55, 59, 72, 77}},
        {"un rectangle à échanger",
         rectangle,
         false,
         "La grille a plusieurs solutions : 4 cases diffèrent entre deux d'entre elles",
         TypeMessage::Avertissement,
         Surlignage::ambigu,
         {3, 4, 30, 31}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        banc.importe(c.grille);
        // Switching to design mode is an event of its own and may change the state, so it comes
        // before `avant` is taken.
        if (c.conception) banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
        const Etat avant = etat_de(banc.form);
        // Forgets what the import and the change of mode drew, so that the count of brushes below
        // sees the check's repaints alone.
        banc.boite.oublie_dessin();
        banc.boite.script.push_back(message(c.texte, c.type));
        verifie_grille();
        EXPECT_EQ(etat_de(banc.form), avant) << "a check changes nothing of the game";
        EXPECT_EQ(toutes_marquees(), c.cases);
        // Skipped for `aucun`, where the line above has already shown that no cell is marked.
        if (c.sorte != Surlignage::aucun) {
            EXPECT_EQ(banc.marquees(c.sorte), c.cases);
        }
        // Only the marked cells are repainted, each once, before the message.
        size_t remplissages = 0;
        // `rfind(..., 0) == 0` means "starts with", and each match adds 1. The frame's brush is
        // `cadre_conflit`, which doesn't match, so a conflict cell counts once: the grid with two
        // solutions must give exactly 13.
        for (const std::string& operation : banc.boite.dessin)
            remplissages += operation.rfind("pinceau surligne_", 0) == 0;
        EXPECT_EQ(remplissages, c.cases.size());
        for (int i : c.cases) {
            // The first character of a code is its kind and the rest is what the cell shows. A
            // given "15" is drawn as "5", while an empty "0" leaves no text, as in the ambiguous
            // cells.
            const std::string& code = banc.form.partie.grille.lit(i);
            const std::string fond =
                c.sorte == Surlignage::conflit ? "surligne_conflit" : "surligne_ambigu";
            EXPECT_EQ(dernier_dessin(i),
                      dessin_case(i, fond, "noir", code.substr(1), c.sorte == Surlignage::conflit))
                << i;
        }
        // Any event but a check clears them.
        banc.clique(80);
        EXPECT_EQ(toutes_marquees(), Cases{});
    }
}

// Which cells differ depends on the two solutions the solver finds first, so the expected set is
// computed from the same search instead of being written out. The search stops at two, hence the
// exact 2 for a grid that has far more.
TEST_F(Verification, LaGrilleVideAPlusieursSolutions) {
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
    const Completions deux = completions_des_donnees(banc.form.partie.grille);
    ASSERT_EQ(deux.nombre, 2);
    Cases differentes;
    for (int i = 0; i < nombre_cases; ++i)
        if (deux.premiere[static_cast<size_t>(i)] != deux.seconde[static_cast<size_t>(i)])
            differentes.insert(i);
    banc.boite.script.push_back(
        message("La grille a plusieurs solutions : " + std::to_string(differentes.size()) +
                    " cases diffèrent entre deux d'entre elles",
                TypeMessage::Avertissement));
    verifie_grille();
    EXPECT_EQ(banc.marquees(Surlignage::ambigu), differentes);
    // The current cell shows its mark rather than its silver.
    if (differentes.count(0)) {
        // Cell 0 is checked only if the two solutions differ there. It is empty, so the expected
        // drawing has no text and no frame.
        EXPECT_EQ(dernier_dessin(0), dessin_case(0, "surligne_ambigu", "", "", false));
    }
}

// The message counts the player's values, but the marks also cover the givens they clash with: a 9
// in cell 3 is "1 valeur en conflit", yet cells 0, 3 and 14 are marked.
TEST_F(Verification, ValeursDuJoueur) {
    struct Cas {
        const char* quoi;
        std::string grille;
        // Codes put in by cell: "23" is a 3 placed by the player, "33,9" is a note holding 3 and
        // 9.
        std::vector<std::pair<int, std::string>> codes;
        std::string texte;
        TypeMessage type;
        // The two sets don't overlap, as conflict wins over wrong. A 3 alone in cell 3 is wrong,
        // but with another 3 in cell 2 both are in conflict and `fausses` is empty.
        Cases conflits = {}, fausses = {};
    };
    const std::vector<Cas> cas{
        {"rien de posé", facile, {}, "Aucune erreur pour l'instant", TypeMessage::Information},
        {"une valeur juste",
         facile,
         {{2, "23"}},
         "Aucune erreur pour l'instant",
         TypeMessage::Information},
        {"deux valeurs répétées",
         facile,
         {{2, "23"}, {3, "23"}},
         "2 valeurs en conflit",
         TypeMessage::Avertissement,
         {2, 3}},
        {"fausse sans conflit",
         facile,
         {{3, "23"}},
         "1 valeur fausse",
         TypeMessage::Avertissement,
         {},
         {3}},
        {"deux fausses",
         facile,
         {{3, "23"}, {9, "28"}},
         "2 valeurs fausses",
         TypeMessage::Avertissement,
         {},
         {3, 9}},
        {"répétée avec des données",
         facile,
         {{3, "29"}},
         "1 valeur en conflit",
         TypeMessage::Avertissement,
         {0, 3, 14}},
        {"conflit et fausse",
         facile,
         {{3, "23"}, {9, "29"}},
         "1 valeur en conflit, 1 valeur fausse",
         TypeMessage::Avertissement,
         {0, 9, 14},
         {3}},
        {"les notes ne comptent pas",
         facile,
         {{3, "33,9"}, {9, "39"}},
         "Aucune erreur pour l'instant",
         TypeMessage::Information},
        {"deux solutions, rien de faux",
         deux_solutions,
         {{0, "21"}},
         std::string("Aucune erreur pour l'instant\n") + pas_unique,
         TypeMessage::Information},
        {"deux solutions, un conflit",
         deux_solutions,
         {{0, "24"}},
         std::string("1 valeur en conflit\n") + pas_unique,
         TypeMessage::Avertissement,
         {0, 4}},
        {"aucune solution",
         sans_solution,
         {{3, "26"}},
         std::string("Aucune erreur pour l'instant\n") + pas_unique,
         TypeMessage::Information},
        {"données en conflit",
         donnees_en_conflit,
         {{3, "23"}},
         "Aucune erreur pour l'instant\nLa grille contient des données en conflit : les valeurs "
         "ne sont pas comparées à une solution.",
         TypeMessage::Avertissement,
         {0, 2, 38}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        banc.importe(c.grille);
        banc.pose(c.codes);
        // Paints the values just put in, then the log is emptied below, so the drawings read later
        // come from the check.
        banc.form.FormPaint();
        const Etat avant = etat_de(banc.form);
        banc.boite.oublie_dessin();
        banc.boite.script.push_back(message(c.texte, c.type));
        verifie_valeurs();
        EXPECT_EQ(etat_de(banc.form), avant);
        EXPECT_EQ(banc.marquees(Surlignage::conflit), c.conflits);
        EXPECT_EQ(banc.marquees(Surlignage::fausse), c.fausses);
        EXPECT_EQ(banc.marquees(Surlignage::ambigu), Cases{});
        for (int i : c.conflits) {
            const std::string& code = banc.form.partie.grille.lit(i);
            // Givens keep their black text and player's values their blue one under the mark. Both
            // get the frame, which wrong values don't.
            EXPECT_EQ(dernier_dessin(i),
                      dessin_case(i, "surligne_conflit", code[0] == '1' ? "noir" : "bleu",
                                  code.substr(1), true))
                << i;
        }
        for (int i : c.fausses)
            EXPECT_EQ(dernier_dessin(i),
                      dessin_case(i, "surligne_fausse", "bleu",
                                  banc.form.partie.grille.lit(i).substr(1), false))
                << i;
        banc.tape("\b");
        EXPECT_EQ(toutes_marquees(), Cases{});
    }
}

// Each event that clears the marks repaints the marked cells as a full paint would, and only
// them when it draws nothing itself.
TEST_F(Verification, LesMarquesDisparaissentAuProchainEvenement) {
    struct Cas {
        const char* quoi;
        // Takes the bench as a parameter, so one table can hold clicks, keys and commands alike.
        std::function<void(Banc&)> evenement;
        bool ne_dessine_rien; // the event itself draws nothing
    };
    const std::vector<Cas> cas{
        {"clic hors du plateau",
         [](Banc& b) {
             // The move sets the position that the click then uses. It is made outside `traite`,
             // so the click is the only event.
             b.form.FormMouseMove(5, 300);
             b.form.traite([&] { b.form.FormClick(); });
         },
         true},
        {"clic sur une donnée", [](Banc& b) { b.clique(0); }, true},
        {"clic sur une case", [](Banc& b) { b.clique(11); }, false},
        {"touche", [](Banc& b) { b.tape("x"); }, false},
        {"double clic", [](Banc& b) { b.form.traite([&] { b.form.FormDblClick(); }); }, true},
        {"commande sans effet", [](Banc& b) { b.form.traite([&] { b.form.Jouer1Click(); }); },
         true},
        {"Réinitialiser", [](Banc& b) { b.form.traite([&] { b.form.Rinitialiser1Click(); }); },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        banc.importe(facile);
        // The 3 in cell 3 is wrong, the 9 in cell 9 clashes with the givens of cells 0 and 14, and
        // the note in cell 2 must stay unmarked: four marks in all.
        banc.pose({{3, "23"}, {9, "29"}, {2, "32"}});
        banc.boite.script.push_back(
            message("1 valeur en conflit, 1 valeur fausse", TypeMessage::Avertissement));
        verifie_valeurs();
        const Cases marquees_avant = toutes_marquees();
        ASSERT_EQ(marquees_avant, (Cases{0, 3, 9, 14}));

        banc.boite.oublie_dessin();
        c.evenement(banc);
        EXPECT_EQ(toutes_marquees(), Cases{});
        // A copy, not a reference: the bench's log is emptied and reused below to record the
        // expected drawings.
        const std::vector<std::string> dessin = banc.boite.dessin;
        // What a full paint now draws for each of them.
        for (int i : marquees_avant) {
            banc.boite.oublie_dessin();
            // Decoded after the event, so the expected drawing follows what the event changed,
            // such as values removed or another current cell.
            const CaseDecodee cellule = decode_case(banc.form.partie.grille, i);
            dessine_case(banc.boite, i, cellule.genre, cellule.contenu,
                         i == banc.form.partie.case_courante);
            std::string attendu;
            for (const std::string& operation : banc.boite.dessin) attendu += operation + "\n";
            std::string vu;
            for (const std::string& operation : dessin) vu += operation + "\n";
            // The cell's operations must appear in one unbroken run, whatever the event drew
            // before or after them.
            EXPECT_NE(vu.find(attendu), std::string::npos) << i << "\n" << vu;
            // Checks the reference itself: if a direct paint still showed a mark, the comparison
            // above would accept a marked cell.
            EXPECT_EQ(attendu.find("surligne"), std::string::npos);
        }
        if (c.ne_dessine_rien) {
            // Joined in increasing order of cell, as the set is walked, then compared for
            // equality. An extra repaint, a missing one or another order makes it fail.
            std::string tout;
            for (int i : marquees_avant) {
                banc.boite.oublie_dessin();
                const CaseDecodee cellule = decode_case(banc.form.partie.grille, i);
                dessine_case(banc.boite, i, cellule.genre, cellule.contenu,
                             i == banc.form.partie.case_courante);
                for (const std::string& operation : banc.boite.dessin) tout += operation + "\n";
            }
            std::string vu;
            for (const std::string& operation : dessin) vu += operation + "\n";
            EXPECT_EQ(vu, tout) << "only the marked cells are repainted";
        }
    }
}

TEST_F(Verification, UnDeplacementDeSourisOuUnePeintureLesGardent) {
    banc.importe(deux_solutions);
    banc.boite.script.push_back(
        message("La grille a plusieurs solutions : *", TypeMessage::Avertissement));
    verifie_grille();
    const Cases marquees_avant = banc.marquees(Surlignage::ambigu);
    // Ends the test here if the marks are not the 13 expected, since the loops below would prove
    // nothing on an empty set.
    ASSERT_EQ(marquees_avant.size(), 13u);

    banc.boite.oublie_dessin();
    banc.form.traite([&] { banc.form.FormMouseMove(100, 100); });
    EXPECT_EQ(banc.marquees(Surlignage::ambigu), marquees_avant);
    EXPECT_TRUE(banc.boite.dessin.empty());

    // A paint request, as when a window uncovers the board, draws them again.
    banc.form.FormPaint();
    EXPECT_EQ(banc.marquees(Surlignage::ambigu), marquees_avant);
    for (int i : marquees_avant)
        EXPECT_EQ(dernier_dessin(i).rfind("pinceau surligne_ambigu\n", 0), 0u) << i;

    // A solution shown on the board is not what they are about.
    banc.form.vue.grille_travail = banc.form.partie.grille;
    // The work grid is a copy of the game's own, so only the `montre_solution` flag can explain
    // the change from the ambiguous brush to the white one.
    banc.form.vue.montre_solution = true;
    banc.form.FormPaint();
    for (int i : marquees_avant) EXPECT_EQ(dernier_dessin(i).rfind("pinceau blanc\n", 0), 0u) << i;
    banc.form.vue.montre_solution = false;
}

TEST_F(Verification, UneVerificationRemplaceLesMarquesDeLaPrecedente) {
    banc.importe(deux_solutions);
    banc.boite.script.push_back(
        message("La grille a plusieurs solutions : *", TypeMessage::Avertissement));
    verifie_grille();
    const Cases ambigues = banc.marquees(Surlignage::ambigu);
    ASSERT_FALSE(ambigues.empty());
    // This 4 repeats the value of cell 4, so the second check finds a conflict where the first
    // found ambiguous cells.
    banc.pose({{0, "24"}});

    banc.boite.oublie_dessin();
    banc.boite.script.push_back(
        message(std::string("1 valeur en conflit\n") + pas_unique, TypeMessage::Avertissement));
    verifie_valeurs();
    EXPECT_EQ(toutes_marquees(), (Cases{0, 4}));
    for (int i : ambigues) {
        // These two are marked by the second check itself. The other cells of the first check must
        // have been repainted without a mark.
        if (i == 0 || i == 4) continue;
        EXPECT_EQ(dernier_dessin(i).find("surligne"), std::string::npos) << i;
    }
    // The marks a check sets outlast the end of its own event.
    banc.form.traite([&] { banc.form.FormMouseMove(1, 1); });
    EXPECT_EQ(toutes_marquees(), (Cases{0, 4}));
}

} // namespace
} // namespace korvane::test
