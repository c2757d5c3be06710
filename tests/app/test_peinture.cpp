// Board painting and the status texts of a full paint, through the fake toolkit.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/dessin_plateau.h"
#include "app/plateau.h"
#include "app/tform1.h"
#include "support/banc.h"
#include "support/fausse_boite.h"

namespace korvane::test {
namespace {

// Fixture that drives a bare TForm1 through direct calls to its event methods. `form` is built
// from `boite`, so `boite` has to be declared first: members are constructed in declaration order.
struct Peinture : ::testing::Test {
    FausseBoite boite;
    TForm1 form{boite};

    // A present grid: givens on the diagonal, the rest empty, cell 10 current.
    void SetUp() override {
        std::vector<std::string> codes(81, "0");
        // A cell's index is 9 * row + column, so 10 * i is row i, column i. A code is a kind digit
        // followed by the contents: i = 1 gives cell 10 the code "12", a given showing 2.
        for (int i = 0; i < 9; ++i)
            codes[static_cast<size_t>(10 * i)] = {'1', static_cast<char>('1' + i)};
        form.partie.grille = ListeTextes(codes);
        form.partie.grille_presente = true;
        form.partie.case_courante = 10;
    }

    std::string dessin() const {
        std::string texte;
        for (const std::string& operation : boite.dessin) texte += operation + "\n";
        return texte;
    }
};

TEST_F(Peinture, RienSansGrille) {
    form.partie.grille_presente = false;
    form.FormPaint();
    EXPECT_TRUE(boite.dessin.empty()) << dessin();
    EXPECT_TRUE(boite.ecritures.empty());
}

TEST_F(Peinture, PeintureCompleteFondLignesPuisCases) {
    form.FormPaint();
    const std::vector<std::string>& d = boite.dessin;
    // 2 operations for the background and 3 for each of the 20 lines make 62. The assertion stops
    // the test here because `d.begin() + 62` below would otherwise run past the end.
    ASSERT_GE(d.size(), 62u);
    EXPECT_EQ(d[0], "pinceau fond");
    EXPECT_EQ(d[1], "rectangle 0 0 559 595");
    std::vector<std::string> lignes;
    for (int i = 0; i <= 9; ++i) {
        lignes.push_back(i % 3 == 0 ? "stylo 3" : "stylo 1");
        lignes.push_back("deplace 10 " + std::to_string(60 * i + 30));
        lignes.push_back("trace 550 " + std::to_string(60 * i + 30));
    }
    for (int i = 0; i <= 9; ++i) {
        lignes.push_back(i % 3 == 0 ? "stylo 3" : "stylo 1");
        lignes.push_back("deplace " + std::to_string(60 * i + 10) + " 30");
        lignes.push_back("trace " + std::to_string(60 * i + 10) + " 570");
    }
    EXPECT_EQ(std::vector<std::string>(d.begin() + 2, d.begin() + 62), lignes);

    // The fills, in row order; cells next to thick lines lose the pixel the line covers.
    std::vector<std::string> remplissages;
    // Starting at 62 leaves out the background, which is a rectangle too and would make 82.
    for (size_t i = 62; i < d.size(); ++i)
        if (d[i].rfind("rectangle ", 0) == 0) remplissages.push_back(d[i]);
    ASSERT_EQ(remplissages.size(), 81u);
    // The thick line centred on x 10 covers 9 to 11, so cell 0 starts at 12; cell 1 starts at 71,
    // just past the thin line at 70. Cell 2 ends at 189 instead of 190 because the thick line
    // there also takes a pixel on its near side.
    EXPECT_EQ(remplissages[0], "rectangle 12 32 70 90");
    EXPECT_EQ(remplissages[1], "rectangle 71 32 130 90");
    EXPECT_EQ(remplissages[2], "rectangle 131 32 189 90");
    EXPECT_EQ(remplissages[40], "rectangle 251 271 310 330");
    EXPECT_EQ(remplissages[80], "rectangle 491 511 549 569");

    // Each cell: brush, fill, face, then its colour, size and text when it shows one.
    const std::string case0(
        "pinceau blanc\nrectangle 12 32 70 90\npolice Arial Bold\ncouleur_police noir\n"
        "taille 32\ntexte 30 32 1\npinceau blanc\nrectangle 71 32 130 90\npolice Arial Bold\n");
    EXPECT_NE(dessin().find(case0), std::string::npos) << dessin();
    EXPECT_NE(dessin().find("pinceau argent\nrectangle 71 91 130 150\n"), std::string::npos);
}

TEST_F(Peinture, TextesDEtatDUnePeintureComplete) {
    const std::string nom60(60, 'n');
    struct Cas {
        const char* quoi;
        bool conception;
        std::string nom;
        int coups;
        std::vector<std::string> ecritures;
    };
    // An expected entry is the panel number, a colon and the text, in writing order: 0, 2, 1, then
    // 3 in design mode. The name is padded or cut to 60 characters, so the 13 of "/g/facile.sdk"
    // are followed by 47 spaces; the move count is padded to 10.
    const std::vector<Cas> cas{
        {"jeu",
         false,
         "/g/facile.sdk",
         0,
         {"0:/g/facile.sdk" + std::string(47, ' '), "2:0         ", "1:   Jeu     "}},
        {"conception",
         true,
         "",
         12,
         {"0:" + std::string(60, ' '), "2:12        ", "1: Conception ",
          "3:" + std::string(21, ' ')}},
        {"nom long", false, nom60 + "coupé", 0, {"0:" + nom60, "2:0         ", "1:   Jeu     "}},
        // Widths count characters: 58 accented letters and two spaces.
        {"nom UTF-8",
         false,
         std::string(58, 'x').replace(0, 1, "é"),
         0,
         {"0:é" + std::string(57, 'x') + "  ", "2:0         ", "1:   Jeu     "}},
    };
    for (const Cas& c : cas) {
        boite.oublie_dessin();
        form.partie.mode_conception = c.conception;
        form.partie.nom_grille = c.nom;
        form.partie.coups =
            ListeTextes(std::vector<std::string>(static_cast<size_t>(c.coups), "0/0"));
        form.FormPaint();
        EXPECT_EQ(boite.ecritures, c.ecritures) << c.quoi;
    }
}

TEST_F(Peinture, EnJeuLePanneauTroisResteTelQuel) {
    boite.texte_panneau(3, "");
    form.FormPaint();
    EXPECT_EQ(boite.panneaux[3], "");
}

TEST_F(Peinture, SolutionMontreeGardeLaCaseCouranteArgent) {
    form.vue.grille_travail = form.partie.grille;
    // The play grid keeps the given "12" in cell 10, which would be painted as a black 2. The blue
    // 7 expected below can therefore only come from `grille_travail`, while the silver brush still
    // follows `case_courante`.
    form.vue.grille_travail.remplace(10, "27");
    form.vue.montre_solution = true;
    form.FormPaint();
    EXPECT_NE(dessin().find("pinceau argent\nrectangle 71 91 130 150\npolice Arial Bold\n"
                            "couleur_police bleu\ntaille 32\ntexte 90 92 7\n"),
              std::string::npos)
        << dessin();
}

TEST_F(Peinture, TexteMontreDeChaqueGenre) {
    struct Cas {
        int genre;
        std::string contenu;
        std::string attendu; // the operations after the face, "" for a plain cell
    };
    // Kinds 1 and 2 are drawn large, kind 3 small. A note loses its surrounding white space, then
    // stays whole up to five characters and is cut to five plus ".." beyond that: "1,2,3" stays,
    // "1,2,3,4" becomes "1,2,3..". The accented row shows that characters are counted, not bytes.
    // Kind 0 and the unknown kind 4 draw no text.
    const std::vector<Cas> cas{
        {0, "", ""},
        {1, "7", "couleur_police noir\ntaille 32\ntexte 270 272 7\n"},
        {2, "5", "couleur_police bleu\ntaille 32\ntexte 270 272 5\n"},
        {3, "1,2,3", "couleur_police vert\ntaille 8\ntexte 270 272 1,2,3\n"},
        {3, "1,2,3,4", "couleur_police vert\ntaille 8\ntexte 270 272 1,2,3..\n"},
        {3, " \t1,5\r\n", "couleur_police vert\ntaille 8\ntexte 270 272 1,5\n"},
        {3, "éèêëàâ", "couleur_police vert\ntaille 8\ntexte 270 272 éèêëà..\n"},
        {4, "9", ""},
    };
    for (const Cas& c : cas) {
        boite.oublie_dessin();
        dessine_case(boite, 40, c.genre, c.contenu, false);
        EXPECT_EQ(dessin(),
                  "pinceau blanc\nrectangle 251 271 310 330\npolice Arial Bold\n" + c.attendu)
            << c.genre << " « " << c.contenu << " »";
    }
}

// ---- The window drawn from the state at the end of each event ----

std::string rectangle(int indice) {
    const plateau::Rectangle r = Geometrie{}.rectangle_case(indice);
    return "rectangle " + std::to_string(r.gauche) + " " + std::to_string(r.haut) + " " +
           std::to_string(r.droite) + " " + std::to_string(r.bas);
}

// The cells whose fill the drawing operations from `debut` on hold, in order (a mark's frame is
// no fill).
std::vector<std::string> cases_remplies(const std::vector<std::string>& dessin, size_t debut = 0) {
    std::set<std::string> fonds;
    // Whatever is not exactly one of the 81 cell rectangles, the background included, is skipped
    // below; a cell filled twice is listed twice.
    for (int i = 0; i < nombre_cases; ++i) fonds.insert(rectangle(i));
    std::vector<std::string> remplies;
    for (size_t i = debut; i < dessin.size(); ++i)
        if (fonds.count(dessin[i])) remplies.push_back(dessin[i]);
    return remplies;
}

TEST(EtatDessine, SeulCeQuiAChangeEstRedessine) {
    struct Cas {
        const char* quoi;
        std::function<void(Banc&)> prepare, evenement;
        std::vector<int> cases; // the cells drawn again, in index order
        std::vector<std::string> ecritures;
    };
    // The rows start with cell 12 current. A typed value redraws its cell at once, but the move is
    // counted only when the cell is left, hence the panel 2 text in the last row and none in the
    // key row.
    const std::vector<Cas> cas{
        {"a click: the cell left and the cell taken",
         {},
         [](Banc& b) { b.clique(40); },
         {12, 40},
         {}},
        {"a key: the current cell", {}, [](Banc& b) { b.tape("5"); }, {12}, {}},
        {"a pointer move: nothing",
         {},
         [](Banc& b) { b.form.traite([&] { b.form.FormMouseMove(1, 1); }); },
         {},
         {}},
        {"a menu command that changes nothing: nothing",
         {},
         [](Banc& b) { b.form.traite([&] { b.form.Jouer1Click(); }); },
         {},
         {}},
        {"a value left: the cell, and the move count",
         [](Banc& b) { b.tape("5"); },
         [](Banc& b) { b.clique(13); },
         {12, 13},
         {"2:1         "}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc banc;
        banc.importe("12" + std::string(79, '0'));
        banc.clique(12);
        if (c.prepare) c.prepare(banc);
        // Taken after the import and `prepare`, so that only what the event itself draws is
        // compared.
        const size_t debut = banc.boite.dessin.size();
        banc.boite.ecritures.clear();
        c.evenement(banc);
        std::vector<std::string> attendues;
        for (int i : c.cases) attendues.push_back(rectangle(i));
        EXPECT_EQ(cases_remplies(banc.boite.dessin, debut), attendues);
        EXPECT_EQ(banc.boite.ecritures, c.ecritures);
        banc.verifie_plateau_a_jour();
    }
}

// A dialog opens over the board as the state stands: the marks of a check show while its verdict
// is read, the praise of a finished grid comes over its last value.
TEST(EtatDessine, LeDialogueSOuvreSurLEtatDessine) {
    Banc banc;
    banc.importe(donnees_en_conflit);
    std::vector<std::string> pendant;
    // Copies the drawing while the dialog is open; reading it after `traite` returns could not
    // tell a mark drawn in time from one drawn later.
    banc.boite.pendant_dialogue = [&] { pendant = banc.boite.dessin; };
    size_t debut = banc.boite.dessin.size();
    banc.boite.script = {
        message("La grille contient des données en conflit", TypeMessage::Avertissement)};
    banc.form.traite([&] { banc.form.Verifiergrille1Click(); });
    const std::set<int> marquees = banc.marquees(Surlignage::conflit);
    // With no marked cell the lists compared below could all be empty, and the test would pass
    // without showing anything.
    ASSERT_FALSE(marquees.empty());
    std::vector<std::string> attendues;
    for (int i : marquees) attendues.push_back(rectangle(i));
    EXPECT_EQ(cases_remplies(pendant, debut), attendues);

    // The next event takes the marks off, drawing those cells alone.
    debut = banc.boite.dessin.size();
    // Jouer1Click changes nothing by itself in play mode, as the table above shows, so these fills
    // come from the marks being removed.
    banc.form.traite([&] { banc.form.Jouer1Click(); });
    EXPECT_TRUE(banc.marquees(Surlignage::conflit).empty());
    EXPECT_EQ(cases_remplies(banc.boite.dessin, debut), attendues);
    banc.verifie_plateau_a_jour();
}

} // namespace
} // namespace korvane::test
