#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "solver/resout.h"
#include "solver/verification.h"
#include "support/grilles.h"
#include "support/marques.h"

namespace korvane {

namespace {

using test::grille_codes;
using test::marquees;

const std::string sudoku_unique =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const std::string sudoku_solution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

std::string chiffres(const std::array<std::uint8_t, 81>& a) {
    std::string s;
    for (auto c : a) s += static_cast<char>('0' + c);
    return s;
}

std::vector<int> cellules(const std::array<bool, 81>& a) {
    std::vector<int> v;
    for (int i = 0; i < 81; ++i)
        if (a[i]) v.push_back(i);
    return v;
}

// `texte` (81 characters, as grille_codes reads them) with some cells given other codes.
ListeTextes avec_codes(const std::string& texte,
                       const std::vector<std::pair<int, std::string>>& codes) {
    ListeTextes g = grille_codes(texte);
    for (const auto& [i, code] : codes) g.remplace(i, code);
    return g;
}

// What a check's table expects: the cells of each mark, the message and its kind.
struct ConstatAttendu {
    std::vector<int> conflits, fausses, ambigues;
    std::string texte;
    GenreMessage genre;
};

void compare(const Constat& vu, const ConstatAttendu& attendu) {
    EXPECT_EQ(marquees(vu.marques, Marque::conflit), attendu.conflits);
    EXPECT_EQ(marquees(vu.marques, Marque::fausse), attendu.fausses);
    EXPECT_EQ(marquees(vu.marques, Marque::ambigue), attendu.ambigues);
    EXPECT_EQ(marquees(vu.marques, Marque::aucune).size(),
              81 - attendu.conflits.size() - attendu.fausses.size() - attendu.ambigues.size())
        << "a check marks nothing else";
    EXPECT_EQ(vu.texte, attendu.texte);
    EXPECT_EQ(vu.genre, attendu.genre);
}

// Cells 32, 35, 41, 44 of the solution can swap 1 and 3.
std::string deux_completions() {
    std::string deux = sudoku_solution;
    for (int i : {32, 35, 41, 44}) deux[i] = '.';
    return deux;
}

const std::string sans_completion = ".12345678" + std::string(63, '.') + "9" + std::string(8, '.');

const char* const pas_unique =
    "La grille n'a pas de solution unique : les valeurs ne sont pas comparées à une solution.";

TEST(Verification, CasesEnConflit) {
    ListeTextes g = grille_codes(std::string(81, '.'));
    g.remplace(0, "15");
    g.remplace(8, "15");  // row 0 with cell 0
    g.remplace(72, "25"); // column 0 with cell 0: a placed value
    g.remplace(40, "17");
    g.remplace(30, "17"); // box 4 with cell 40
    g.remplace(80, "16");
    g.remplace(79, "26/"); // not a digit code: repeats nothing
    g.remplace(60, "10");  // value 0: repeats nothing
    g.remplace(61, "10");
    g.remplace(1, "34"); // a note
    g.remplace(2, "34");
    const struct {
        Decidees decidees;
        std::vector<int> attendues;
    } cas[] = {
        {Decidees::donnees, {0, 8, 30, 40}},
        {Decidees::donnees_et_valeurs, {0, 8, 30, 40, 72}},
    };
    for (const auto& c : cas) EXPECT_EQ(cellules(cases_en_conflit(g, c.decidees)), c.attendues);
    EXPECT_TRUE(
        cellules(cases_en_conflit(grille_codes(sudoku_solution), Decidees::donnees)).empty());
    EXPECT_THROW(cases_en_conflit(ListeTextes({"0"}), Decidees::donnees), ErreurTailleGrille);
}

TEST(Verification, CompletionsDesDonnees) {
    const std::string deux = deux_completions();
    // Cell 0: its row holds 1 to 8, its column 9.
    const std::string aucune = sans_completion;
    ListeTextes avec_valeur = grille_codes(sudoku_unique);
    avec_valeur.remplace(2, "21"); // a wrong placed value: the givens alone still have one
    avec_valeur.remplace(3, "31,2");
    // Cell 0 open, its row holds 3 to 9, every other cell a given 5: candidates 1 and 2.
    ListeTextes conflit;
    for (int i = 0; i < 81; ++i) conflit.ajoute("15");
    conflit.remplace(0, "0");
    for (int i = 1; i <= 7; ++i) conflit.remplace(i, "1" + std::to_string(i + 2));
    // Two 5s in row 8: rows 0 to 7 need a 5 in columns 0 to 6, one too few.
    ListeTextes sans_completion = grille_codes(std::string(79, '.') + "55");
    const struct {
        const char* nom;
        ListeTextes grille;
        int nombre;
        std::string premiere, seconde;
    } cas[] = {
        {"unique", grille_codes(sudoku_unique), 1, sudoku_solution, std::string(81, '0')},
        {"valeurs et notes ignorees", avec_valeur, 1, sudoku_solution, std::string(81, '0')},
        {"aucune", grille_codes(aucune), 0, std::string(81, '0'), std::string(81, '0')},
        {"deux", grille_codes(deux), 2, "", ""},
        {"vide", grille_codes(std::string(81, '.')), 2, "", ""},
        {"donnees en conflit", conflit, 2, "", ""},
        {"conflit sans completion", sans_completion, 0, std::string(81, '0'), std::string(81, '0')},
    };
    for (const auto& c : cas) {
        const Completions r = completions_des_donnees(c.grille);
        EXPECT_EQ(r.nombre, c.nombre) << c.nom;
        EXPECT_FALSE(r.interrompue);
        if (!c.premiere.empty()) {
            EXPECT_EQ(chiffres(r.premiere), c.premiere) << c.nom;
            EXPECT_EQ(chiffres(r.seconde), c.seconde) << c.nom;
        }
        if (c.nombre < 2) continue;
        // Two different completions, each keeping the givens and repeating no digit where the
        // givens do not.
        EXPECT_NE(r.premiere, r.seconde) << c.nom;
        for (const auto* s : {&r.premiere, &r.seconde})
            for (int i = 0; i < 81; ++i) {
                const std::string& code = c.grille.lit(i);
                if (code[0] == '1') {
                    EXPECT_EQ((*s)[i], code[1] - '0') << c.nom << " " << i;
                }
                EXPECT_GE((*s)[i], 1) << c.nom;
            }
    }
    // The two completions of `deux` differ in the four cells of the rectangle only.
    const Completions r = completions_des_donnees(grille_codes(deux));
    std::vector<int> differentes;
    for (int i = 0; i < 81; ++i)
        if (r.premiere[i] != r.seconde[i]) differentes.push_back(i);
    EXPECT_EQ(differentes, (std::vector<int>{32, 35, 41, 44}));
}

TEST(Verification, Annulee) {
    ControleRecherche controle;
    controle.annulee = true;
    const Completions r = completions_des_donnees(grille_codes(std::string(81, '.')), &controle);
    EXPECT_TRUE(r.interrompue);
}

// Grids shared among threads, each verdict in the file's order.
TEST(Verification, VerdictsDansLOrdre) {
    const auto depart = [](const std::string& texte) {
        GrilleDepart d;
        for (int i = 0; i < 81; ++i)
            if (texte[i] != '.') d.decidee[i] = true, d.chiffre[i] = texte[i] - '0';
        return d;
    };
    const std::string aucune = ".12345678" + std::string(63, '.') + "9" + std::string(8, '.');
    const std::vector<std::pair<std::string, Verdict>> cas = {
        {"11" + std::string(79, '.'), Verdict::conflit},
        {sudoku_unique, Verdict::unique},
        {std::string(81, '.'), Verdict::plusieurs},
        {aucune, Verdict::aucune},
        {sudoku_solution, Verdict::unique},
        {std::string(80, '.') + "1", Verdict::plusieurs},
        {"1" + std::string(8, '.') + "1" + std::string(71, '.'), Verdict::conflit},
    };
    std::vector<GrilleDepart> grilles;
    std::vector<Verdict> attendus;
    for (int k = 0; k < 20; ++k)
        for (const auto& [texte, verdict] : cas) {
            grilles.push_back(depart(texte));
            attendus.push_back(verdict);
        }
    for (const int fils : {1, 2}) {
        std::vector<Verdict> vus;
        verifie_grilles(grilles, fils, [&](std::size_t i, Verdict v) {
            EXPECT_EQ(i, vus.size());
            vus.push_back(v);
        });
        EXPECT_EQ(vus, attendus) << fils;
    }
}

// "Vérifier la grille" reads the givens alone: placed values and notes neither conflict nor
// settle anything.
TEST(Verification, VerifieGrille) {
    const struct {
        const char* quoi;
        ListeTextes grille;
        ConstatAttendu attendu;
    } cas[] = {
        {"données en conflit, une valeur aussi",
         avec_codes("11" + std::string(79, '.'), {{9, "21"}}),
         {{0, 1},
          {},
          {},
          "La grille contient des données en conflit",
          GenreMessage::avertissement}},
        {"aucune complétion",
         grille_codes(sans_completion),
         {{}, {}, {}, "La grille n'a aucune solution", GenreMessage::avertissement}},
        {"une solution, des valeurs fausses et en conflit",
         avec_codes(sudoku_unique, {{2, "25"}, {3, "22"}, {5, "38"}}),
         {{},
          {},
          {},
          "La grille a une solution unique\nDifficulté : 1,2 (singleton caché)",
          GenreMessage::information}},
        {"un rectangle à échanger",
         grille_codes(deux_completions()),
         {{},
          {},
          {32, 35, 41, 44},
          "La grille a plusieurs solutions : 4 cases diffèrent entre deux d'entre elles",
          GenreMessage::avertissement}},
        {"des valeurs ne lèvent pas l'ambiguïté",
         avec_codes(deux_completions(), {{32, "21"}, {35, "23"}}),
         {{},
          {},
          {32, 35, 41, 44},
          "La grille a plusieurs solutions : 4 cases diffèrent entre deux d'entre elles",
          GenreMessage::avertissement}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        compare(verifie_grille(c.grille), c.attendu);
    }
    EXPECT_THROW(verifie_grille(ListeTextes({"0"})), ErreurTailleGrille);
}

// "Vérifier mes valeurs": a value that repeats a decided digit is a conflict and nothing more; the
// others are compared with the solution only when the givens have one.
TEST(Verification, VerifieValeurs) {
    const struct {
        const char* quoi;
        ListeTextes grille;
        ConstatAttendu attendu;
    } cas[] = {
        {"une valeur juste, une note fausse",
         avec_codes(sudoku_unique, {{2, "24"}, {3, "31,2"}}),
         {{}, {}, {}, "Aucune erreur pour l'instant", GenreMessage::information}},
        // The 5 of cell 2 repeats the given of cell 0 and is wrong too: counted once, as a
        // conflict; the given is marked, not counted.
        {"en conflit avec une donnée, et une fausse",
         avec_codes(sudoku_unique, {{2, "25"}, {3, "22"}, {5, "38"}}),
         {{0, 2}, {3}, {}, "1 valeur en conflit, 1 valeur fausse", GenreMessage::avertissement}},
        // Cell 11's 2 is right, and repeated; a value that is no digit is not compared.
        {"trois valeurs répétées, une fausse, une illisible",
         avec_codes(sudoku_unique, {{2, "22"}, {11, "22"}, {3, "22"}, {72, "21"}, {78, "2x"}}),
         {{2, 3, 11},
          {72},
          {},
          "3 valeurs en conflit, 1 valeur fausse",
          GenreMessage::avertissement}},
        {"deux complétions",
         avec_codes(deux_completions(), {{32, "23"}}),
         {{},
          {},
          {},
          std::string("Aucune erreur pour l'instant\n") + pas_unique,
          GenreMessage::information}},
        {"aucune complétion, une valeur répétée",
         avec_codes(sans_completion, {{30, "25"}, {31, "25"}}),
         {{30, 31},
          {},
          {},
          std::string("2 valeurs en conflit\n") + pas_unique,
          GenreMessage::avertissement}},
        // Marked, though no value of the player is at fault.
        {"données en conflit",
         avec_codes("11" + std::string(79, '.'), {{40, "25"}}),
         {{0, 1},
          {},
          {},
          "Aucune erreur pour l'instant\nLa grille contient des données en conflit : les "
          "valeurs ne sont pas comparées à une solution.",
          GenreMessage::avertissement}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        compare(verifie_valeurs(c.grille), c.attendu);
    }
    EXPECT_THROW(verifie_valeurs(ListeTextes({"0"})), ErreurTailleGrille);
}

// A placed value's verdict: cells that may still take one, a finished grid, or an error (a repeat,
// or an open cell left without candidate).
TEST(Verification, Avancement) {
    // The solution, its first row as the player's values.
    std::string pleine = sudoku_solution;
    std::vector<std::pair<int, std::string>> valeurs;
    for (int i = 0; i < 9; ++i) valeurs.push_back({i, std::string("2") + pleine[i]});
    const struct {
        const char* quoi;
        ListeTextes grille;
        Avancement attendu;
    } cas[] = {
        {"open cells left", grille_codes(sudoku_unique), Avancement::en_cours},
        {"the last value placed", avec_codes(pleine, valeurs), Avancement::resolue},
        {"full with a repeat", avec_codes(pleine, {{0, "23"}}), Avancement::fausse},
        {"an open cell with no candidate left", avec_codes(pleine, {{0, "0"}, {1, "25"}}),
         Avancement::fausse},
        {"a note counts as open", avec_codes(pleine, {{0, "35"}}), Avancement::en_cours},
    };
    for (const auto& c : cas) EXPECT_EQ(avancement(c.grille), c.attendu) << c.quoi;
}

} // namespace
} // namespace korvane
