// What each drawing option of the "Affichage" menu draws, read on the fake's record: pencil marks,
// the fitted board and its clicks, the shades of the current cell, the conflicts in red, the dark
// colours and their contrast. Every option off, the board is the one test_peinture describes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commandes.h"
#include "app/dessin_plateau.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string facile = "950072814000549702000000690738400000209036080"
                           "100008400000000100004067020006180940";

// One cell as the record shows it: the brush of its fill, then its text colour and its texts
// (each "x y text"), from the last fill of its rectangle on.
struct CaseDessinee {
    std::string fond, encre;
    std::vector<std::string> textes;
    int points = 0;
};

CaseDessinee case_dessinee(const std::vector<std::string>& dessin, const Geometrie& g, int indice) {
    const plateau::Rectangle r = g.rectangle_case(indice);
    const std::string rectangle = "rectangle " + std::to_string(r.gauche) + " " +
                                  std::to_string(r.haut) + " " + std::to_string(r.droite) + " " +
                                  std::to_string(r.bas);
    size_t debut = dessin.size();
    for (size_t i = dessin.size(); i-- > 0;)
        if (dessin[i] == rectangle) {
            debut = i;
            break;
        }
    CaseDessinee c;
    if (debut == dessin.size() || debut == 0) return c;
    c.fond = dessin[debut - 1].substr(std::string("pinceau ").size());
    for (size_t i = debut + 1; i < dessin.size(); ++i) {
        const std::string& op = dessin[i];
        if (op.rfind("pinceau ", 0) == 0) break; // the next cell, or a frame
        if (op.rfind("couleur_police ", 0) == 0) c.encre = op.substr(15);
        if (op.rfind("taille ", 0) == 0) c.points = std::stoi(op.substr(7));
        if (op.rfind("texte ", 0) == 0) c.textes.push_back(op.substr(6));
    }
    return c;
}

// ---- Notes en petits chiffres ----

TEST(PetitsChiffres, NotesQuiSontDesListesDeChiffres) {
    const std::map<std::string, unsigned> cas{
        {"1,4,9", 0b1000010010},
        {"7", 1u << 7},
        {"2,5,", (1u << 2) | (1u << 5)}, // as it is typed
        {"9,1", (1u << 9) | (1u << 1)},
        {"", 0},
        {",", 0},
        {"1,,2", 0},
        {"12", 0},
        {"0", 0},
        {"1, 2", 0},
        {" 1", 0},
        {"a", 0},
        {"1;2", 0},
    };
    for (const auto& [note, chiffres] : cas) EXPECT_EQ(chiffres_de_note(note), chiffres) << note;
}

// Each digit of the note at its own ninth of the cell, the ninths in reading order, at every
// board size; any other note text as always.
TEST(PetitsChiffres, ChaqueChiffreASaPlaceATouteTaille) {
    for (const Geometrie g : {Geometrie{}, Geometrie::ajustee(559, 595),
                              Geometrie::ajustee(300, 200), Geometrie::ajustee(1920, 1080)}) {
        SCOPED_TRACE(g.cote());
        StyleDessin style;
        style.geometrie = g;
        style.petits_chiffres = true;
        FausseBoite boite;
        const int indice = 40;
        dessine_case(boite, indice, genre_notes, "1,2,3,4,5,6,7,8,9", false, Surlignage::aucun,
                     style);
        const CaseDessinee c = case_dessinee(boite.dessin, g, indice);
        EXPECT_EQ(c.encre, "vert");
        EXPECT_GE(c.points, 7); // readable: at least 9 pixels high
        ASSERT_EQ(c.textes.size(), 9u);
        const plateau::Rectangle r = g.rectangle_case(indice);
        const double pixels = c.points * 96.0 / 72.0;
        for (int chiffre = 1; chiffre <= 9; ++chiffre) {
            std::istringstream lu(c.textes[static_cast<size_t>(chiffre - 1)]);
            int x = 0, y = 0;
            std::string texte;
            lu >> x >> y >> texte;
            EXPECT_EQ(texte, std::to_string(chiffre));
            // The digit's box lies in its ninth of the cell.
            const double tiers = g.cote() / 3.0;
            const double gauche = g.ligne_x(4) + tiers * ((chiffre - 1) % 3);
            const double haut = g.ligne_y(4) + tiers * ((chiffre - 1) / 3);
            const double centre_x = x + 0.556 * pixels / 2, centre_y = y + 1.15 * pixels / 2;
            EXPECT_GE(centre_x, gauche) << chiffre;
            EXPECT_LE(centre_x, gauche + tiers) << chiffre;
            EXPECT_GE(centre_y, haut) << chiffre;
            EXPECT_LE(centre_y, haut + tiers) << chiffre;
            EXPECT_GE(x, r.gauche) << chiffre;
            EXPECT_LE(x + 0.556 * pixels, r.droite) << chiffre;
        }
    }

    // Only the digits of the note, each where its own goes.
    StyleDessin style;
    style.petits_chiffres = true;
    FausseBoite une, toutes;
    dessine_case(une, 0, genre_notes, "1,5,9", false, Surlignage::aucun, style);
    dessine_case(toutes, 0, genre_notes, "1,2,3,4,5,6,7,8,9", false, Surlignage::aucun, style);
    const std::vector<std::string> t = case_dessinee(toutes.dessin, Geometrie{}, 0).textes;
    EXPECT_EQ(case_dessinee(une.dessin, Geometrie{}, 0).textes,
              (std::vector<std::string>{t[0], t[4], t[8]}));

    // Any other note, and values, as always.
    for (const auto& [genre, contenu] : std::vector<std::pair<int, std::string>>{
             {genre_notes, "1,12"}, {genre_notes, "abc"}, {genre_valeur, "5"}}) {
        FausseBoite avec, sans;
        dessine_case(avec, 0, genre, contenu, false, Surlignage::aucun, style);
        dessine_case(sans, 0, genre, contenu, false);
        EXPECT_EQ(avec.dessin, sans.dessin) << contenu;
    }
}

// ---- Plateau à la taille de la fenêtre ----

TEST(PlateauAjuste, CarreCentreEtClicsSurChaqueCaseATouteTaille) {
    struct Cas {
        int largeur, hauteur;
    };
    for (const Cas c : {Cas{559, 595}, Cas{800, 600}, Cas{1920, 1080}, Cas{600, 1400},
                        Cas{1000, 1001}, Cas{200, 150}}) {
        SCOPED_TRACE(std::to_string(c.largeur) + "x" + std::to_string(c.hauteur));
        const Geometrie g = Geometrie::ajustee(c.largeur, c.hauteur);
        EXPECT_FALSE(g.fixe());
        EXPECT_GE(g.cote(), Geometrie::cote_minimal);
        const int cote = 9 * g.cote();
        const int libre = c.hauteur - plateau::hauteur_barre_outils - plateau::hauteur_barre_etat;
        if (g.cote() > Geometrie::cote_minimal) {
            // As large as the space allows, square and centred within a pixel.
            EXPECT_LE(cote, std::min(c.largeur, libre));
            EXPECT_GT(cote + 9 + 8, std::min(c.largeur, libre));
            EXPECT_LE(std::abs(g.ligne_x(0) - (c.largeur - g.ligne_x(9))), 1);
            EXPECT_LE(std::abs((g.ligne_y(0) - plateau::hauteur_barre_outils) -
                               (c.hauteur - plateau::hauteur_barre_etat - g.ligne_y(9))),
                      1);
        }
        EXPECT_EQ(g.ligne_x(9) - g.ligne_x(0), g.ligne_y(9) - g.ligne_y(0));
        // Every pixel of a cell's fill, corners and centre, selects it; just outside, nothing.
        for (int i = 0; i < nombre_cases; ++i) {
            const plateau::Rectangle r = g.rectangle_case(i);
            EXPECT_LT(r.gauche, r.droite);
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                     {r.gauche, r.haut}, {r.droite - 1, r.bas - 1}, {g.centre_x(i), g.centre_y(i)}})
                EXPECT_EQ(g.case_cliquee(x, y), i) << x << "," << y;
        }
        EXPECT_EQ(g.case_cliquee(g.ligne_x(0) - 1, g.centre_y(0)), -1);
        EXPECT_EQ(g.case_cliquee(g.ligne_x(9), g.centre_y(8)), -1);
        EXPECT_EQ(g.case_cliquee(g.centre_x(0), g.ligne_y(0) - 1), -1);
        EXPECT_EQ(g.case_cliquee(g.centre_x(72), g.ligne_y(9)), -1);
    }
}

// Fixed, the geometry is the board's of app/plateau.h; fitted to the designed client area, the
// board is near it.
TEST(PlateauAjuste, FixeCommeToujours) {
    const Geometrie g;
    for (int i = 0; i < nombre_cases; ++i) {
        const plateau::Rectangle a = g.rectangle_case(i), b = plateau::rectangle_case(i);
        EXPECT_EQ(std::vector<int>({a.gauche, a.haut, a.droite, a.bas}),
                  std::vector<int>({b.gauche, b.haut, b.droite, b.bas}));
        EXPECT_EQ(g.texte_x(i), plateau::texte_x(i));
        EXPECT_EQ(g.texte_y(i), plateau::texte_y(i));
    }
    for (int x = 0; x < plateau::largeur_client; x += 7)
        for (int y = 0; y < plateau::hauteur_client; y += 5)
            EXPECT_EQ(g.case_cliquee(x, y), plateau::case_cliquee(x, y));
}

// Lines, digits and notes scale with the board.
TEST(PlateauAjuste, LignesEtChiffresALEchelle) {
    const Geometrie g = Geometrie::ajustee(1920, 1080);
    EXPECT_EQ(g.cote(), 113);
    StyleDessin style;
    style.geometrie = g;
    FausseBoite boite;
    dessine_plateau(boite, grille_codes(std::string(80, '.') + "5"), 0, {}, style);
    // A thick line: a rectangle of six pixels across the board.
    const std::string ligne0 =
        "rectangle " + std::to_string(g.ligne_x(0) - 2) + " " + std::to_string(g.ligne_y(0) - 2) +
        " " + std::to_string(g.ligne_x(9) + 4) + " " + std::to_string(g.ligne_y(0) + 4);
    EXPECT_NE(std::find(boite.dessin.begin(), boite.dessin.end(), ligne0), boite.dessin.end());
    const CaseDessinee c = case_dessinee(boite.dessin, g, 80);
    EXPECT_EQ(c.points, 60);
    EXPECT_EQ(c.textes, std::vector<std::string>{std::to_string(g.ligne_x(8) + 38) + " " +
                                                 std::to_string(g.ligne_y(8) + 4) + " 5"});
}

// Through the handlers: with the option on, a click selects the cell under it on the fitted
// board (the fake's surface is the designed client area).
TEST(PlateauAjuste, LeClicSuitLePlateau) {
    Banc banc;
    banc.importe(facile);
    banc.form.traite([&] { commande("Taillefenetre1").gestionnaire(banc.form); });
    const Geometrie g = banc.form.style_dessin().geometrie;
    ASSERT_FALSE(g.fixe());
    for (int indice : {3, 9, 47, 80}) { // open cells
        banc.form.FormMouseMove(g.centre_x(indice), g.centre_y(indice));
        banc.form.traite([&] { banc.form.FormClick(); });
        EXPECT_EQ(banc.form.partie.case_courante, indice);
    }
}

// ---- Surligner la case courante ----

TEST(Surlignage, LigneColonneCarreEtMemeChiffre) {
    Banc banc;
    banc.importe(facile);
    banc.form.traite([&] { commande("Surlignecourante1").gestionnaire(banc.form); });
    // Design mode, so that a given can be current: cell 1 holds the given 5.
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    banc.clique(1);
    ASSERT_EQ(banc.form.partie.case_courante, 1);
    banc.boite.oublie_dessin();
    banc.form.FormPaint();
    const Geometrie g;
    for (int i = 0; i < nombre_cases; ++i) {
        const bool zone = i / 9 == 0 || i % 9 == 1 || (i / 27 == 0 && i % 9 / 3 == 0);
        const bool cinq = banc.form.partie.grille.lit(i) == "15";
        const std::string attendu = i == 1 ? "argent"
                                    : cinq ? "surligne_chiffre"
                                    : zone ? "surligne_zone"
                                           : "blanc";
        EXPECT_EQ(case_dessinee(banc.boite.dessin, g, i).fond, attendu) << i;
    }

    // Moving the current cell moves the shade at once, without a full paint: what each cell
    // last got drawn is what it shows.
    banc.clique(80);
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 0).fond, "blanc");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 8).fond, "surligne_zone");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 60).fond, "surligne_zone");
}

// ---- Signaler les conflits ----

// A placed value that repeats a digit turns red at once, with the given it repeats; undone, both
// are back to their colours.
TEST(Conflits, RougeDesLaPoseEtPlusApres) {
    Banc banc;
    banc.importe(facile);
    banc.form.traite([&] { commande("Conflits1").gestionnaire(banc.form); });
    const Geometrie g;
    banc.clique(2);
    banc.tape("9"); // 9 is the given of cell 0, in the same row
    banc.form.traite([&] { banc.form.FormDblClick(); });
    ASSERT_EQ(banc.form.partie.grille.lit(2), "29");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 2).encre, "conflit");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 0).encre, "conflit");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 1).encre, "noir");

    banc.form.traite([&] { banc.form.Annuler1Click(); });
    ASSERT_NE(banc.form.partie.grille.lit(2), "29");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 0).encre, "noir");

    // A value that repeats nothing keeps its blue.
    banc.clique(2);
    banc.tape("\b\b3");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    banc.boite.oublie_dessin();
    banc.form.FormPaint();
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 2).encre, "bleu");
    EXPECT_EQ(case_dessinee(banc.boite.dessin, g, 0).encre, "noir");
}

// ---- Thème sombre ----

TEST(ThemeSombre, ToutLePlateauEnCouleursSombres) {
    Banc banc;
    banc.importe(facile);
    banc.clique(2);
    banc.tape("3,4");
    banc.form.traite([&] { commande("Themesombre1").gestionnaire(banc.form); });
    banc.boite.oublie_dessin();
    banc.form.FormPaint();
    std::set<std::string> couleurs;
    for (const std::string& op : banc.boite.dessin)
        if (op.rfind("pinceau ", 0) == 0 || op.rfind("couleur_police ", 0) == 0)
            couleurs.insert(op.substr(op.find(' ') + 1));
    EXPECT_EQ(couleurs,
              (std::set<std::string>{"fond_sombre", "lignes_sombre", "case_sombre",
                                     "courante_sombre", "donnee_sombre", "notes_sombre"}));
    // No pen lines: the lines are rectangles in their colour, over the pixels of today's.
    for (const std::string& op : banc.boite.dessin) EXPECT_NE(op.rfind("trace", 0), 0u) << op;

    // A check's marks in their dark colours.
    StyleDessin style;
    style.palette = &Palette::sombre;
    FausseBoite boite;
    dessine_case(boite, 0, genre_valeur, "5", false, Surlignage::conflit, style);
    EXPECT_EQ(boite.dessin.front(), "pinceau surligne_conflit_sombre");
    EXPECT_NE(std::find(boite.dessin.begin(), boite.dessin.end(), "pinceau cadre_conflit_sombre"),
              boite.dessin.end());
}

double luminance(const Couleur& c) {
    const auto lineaire = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(c.rouge) + 0.7152 * lineaire(c.vert) + 0.0722 * lineaire(c.bleu);
}

double contraste(const Couleur& a, const Couleur& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text the dark board draws reads at 4.5:1 at least on every fill it can fall on; so do
// the options' new pairs on the light board (its own colours stay as they always were).
TEST(ThemeSombre, ContrasteAuMoinsQuatreEtDemi) {
    const Palette& s = Palette::sombre;
    const std::vector<const Couleur*> fonds_sombres{s.case_,
                                                    s.courante,
                                                    s.zone,
                                                    s.chiffre,
                                                    Surlignage::conflit_sombre.fond,
                                                    Surlignage::fausse_sombre.fond,
                                                    Surlignage::ambigu_sombre.fond,
                                                    Surlignage::appui_sombre.fond,
                                                    Surlignage::conclusion_sombre.fond};
    for (const Couleur* encre : {s.donnee, s.valeur, s.notes, s.conflit})
        for (const Couleur* fond : fonds_sombres)
            EXPECT_GE(contraste(*encre, *fond), 4.5) << encre->nom << " on " << fond->nom;
    // The lines and frames stand out from what they lie on.
    EXPECT_GE(contraste(*s.lignes, *s.case_), 4.5);
    EXPECT_GE(contraste(*s.lignes, *s.fond), 4.5);
    EXPECT_GE(contraste(*Surlignage::conflit_sombre.cadre, *Surlignage::conflit_sombre.fond), 4.5);
    EXPECT_GE(contraste(*Surlignage::conclusion_sombre.cadre, *Surlignage::conclusion_sombre.fond),
              4.5);
    // Every distinction is kept: no two fills, no two texts alike.
    for (size_t i = 0; i < fonds_sombres.size(); ++i)
        for (size_t j = i + 1; j < fonds_sombres.size(); ++j)
            EXPECT_FALSE(*fonds_sombres[i] == *fonds_sombres[j]);

    const Palette& c = Palette::claire;
    for (const Couleur* encre : {c.donnee, c.valeur, c.notes, c.conflit})
        EXPECT_GE(contraste(*encre, *c.zone), 4.5) << encre->nom;
    // The cells of the current digit hold values and givens, never notes.
    for (const Couleur* encre : {c.donnee, c.valeur, c.conflit})
        EXPECT_GE(contraste(*encre, *c.chiffre), 4.5) << encre->nom;
    for (const Couleur* fond :
         {c.case_, c.courante, c.zone, c.chiffre, Surlignage::conflit.fond, Surlignage::fausse.fond,
          Surlignage::ambigu.fond, Surlignage::appui.fond, Surlignage::conclusion.fond})
        EXPECT_GE(contraste(*c.conflit, *fond), 4.5) << fond->nom;
}

// ---- Every option off ----

TEST(OptionsDessin, ToutesEteintesLeDessinDeToujours) {
    Banc banc;
    banc.importe(facile);
    banc.clique(2);
    banc.tape("9"); // repeats the given 9 of its row
    banc.form.traite([&] { banc.form.FormDblClick(); });
    banc.clique(3);
    banc.tape("3,4");
    banc.boite.oublie_dessin();
    banc.form.FormPaint();
    const std::vector<std::string> avant = banc.boite.dessin;
    EXPECT_EQ(banc.form.style_dessin(), StyleDessin{}) << "the board as it always was";
    for (const char* nom :
         {"Petitschiffres1", "Taillefenetre1", "Surlignecourante1", "Conflits1", "Themesombre1"}) {
        banc.form.traite([&] { commande(nom).gestionnaire(banc.form); });
        banc.boite.oublie_dessin();
        banc.form.FormPaint();
        EXPECT_NE(banc.boite.dessin, avant) << nom;
    }
    for (const char* nom :
         {"Petitschiffres1", "Taillefenetre1", "Surlignecourante1", "Conflits1", "Themesombre1"})
        banc.form.traite([&] { commande(nom).gestionnaire(banc.form); });
    banc.boite.oublie_dessin();
    banc.form.FormPaint();
    EXPECT_EQ(banc.boite.dessin, avant);
}

} // namespace
} // namespace korvane::test
