// The grids of a file read as a stream: both shapes, every refusal with its file and line, a
// pipe answered as it is fed, and input without end refused in bounded memory.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io/flux_grilles.h"
#include "model/erreurs.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

const std::string facile =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

// The same grid with "." for its empty cells.
std::string avec_points(std::string grille) {
    for (char& c : grille)
        if (c == '0') c = '.';
    return grille;
}

// Nine lines of nine digits.
std::string neuf_lignes(const std::string& grille, const std::string& fin = "\n") {
    std::string texte;
    for (int ligne = 0; ligne < 9; ++ligne) texte += grille.substr(ligne * 9, 9) + fin;
    return texte;
}

struct Lu {
    std::vector<std::string> grilles; // the digits read, "0" for an empty cell
    std::string erreur;               // the message that ended the reading, if any
    FluxGrilles::Forme forme = FluxGrilles::Forme::inconnue;
};

Lu lit_tout(const std::string& chemin) {
    Lu lu;
    try {
        FluxGrilles flux(chemin);
        std::uint8_t chiffres[81];
        while (flux.suivante(chiffres)) {
            std::string grille;
            for (const std::uint8_t c : chiffres) grille += static_cast<char>('0' + c);
            lu.grilles.push_back(grille);
            lu.forme = flux.forme();
        }
    } catch (const ErreurES& e) {
        lu.erreur = e.what();
    }
    return lu;
}

TEST(FluxGrilles, FormesAcceptees) {
    DossierTemporaire dossier;
    using F = FluxGrilles::Forme;
    const struct {
        std::string texte;
        std::vector<std::string> grilles;
        F forme;
    } cas[] = {
        {facile + "\n" + avec_points(facile) + "\r\n" + facile,
         {facile, facile, facile},
         F::lignes},
        {facile + "\r\n", {facile}, F::lignes},
        {neuf_lignes(facile), {facile}, F::grille},
        {neuf_lignes(facile, "\r\n"), {facile}, F::grille},
        // The grid file's own rules: the last line without its end, a character 26 ending the
        // text whatever follows it.
        {neuf_lignes(facile).substr(0, 89), {facile}, F::grille},
        {neuf_lignes(facile) + "\x1a" + "n'importe quoi", {facile}, F::grille},
        // After a space or a tab, any text: a rating and a seed, a name, however long.
        {facile + " 2.3 483120\n" + avec_points(facile) + "\tDiabolique n° 7\r\n" + facile + " ",
         {facile, facile, facile},
         F::lignes},
        // After any character that is not a cell, too: the lists of ratings collections keep.
        {facile + ";11.9;11.9;11.3\n" + avec_points(facile) + "x\r\n" + facile + "#" +
             std::string(300, '9') + "\n" + facile + ",\n",
         {facile, facile, facile, facile},
         F::lignes},
        {facile + " " + std::string(3 << 20, 'x') + "\n" + facile + " " + std::string(200, 'y'),
         {facile, facile},
         F::lignes},
    };
    for (const auto& c : cas) {
        ecrit_fichier_test("g.txt", c.texte);
        const Lu lu = lit_tout("g.txt");
        EXPECT_EQ(lu.erreur, "") << c.texte;
        EXPECT_EQ(lu.grilles, c.grilles) << c.texte;
        EXPECT_EQ(lu.forme, c.forme) << c.texte;
    }
}

// Each refusal names the file and, for a puzzle line, its line; the grids before it are given.
TEST(FluxGrilles, Refus) {
    DossierTemporaire dossier;
    fs::create_directory("dossier");
    const std::string pas_une = "pas une grille de 81 caractères (0 à 9 ou .)";
    const struct {
        std::string texte;
        std::size_t avant; // grids given before the refusal
        std::string erreur;
    } cas[] = {
        {"", 0, "Fichier g.txt : aucune grille (le fichier est vide)"},
        {facile + "\n12345\n", 1, "Fichier g.txt, ligne 2 : " + pas_une},
        {facile + "\n\n" + facile + "\n", 1, "Fichier g.txt, ligne 2 : " + pas_une},
        {facile + "\n" + facile.substr(0, 80) + "x\n", 1, "Fichier g.txt, ligne 2 : " + pas_une},
        {facile.substr(0, 80) + "x\n", 0,
         "Fichier g.txt, ligne 1 : ni une grille de 81 caractères (0 à 9 ou .) ni la première "
         "ligne d'une grille de 9 lignes de 9 chiffres"},
        {facile + "\n" + facile.substr(0, 80) + "x " + std::string(100, 'z') + "\n", 1,
         "Fichier g.txt, ligne 2 : " + pas_une},
        // A cell where the text would begin: the line is too long, and says what it holds.
        {facile + "\n" + facile + "\n" + facile + facile + "\n", 2,
         "Fichier g.txt, ligne 3 : ligne trop longue : 162 cases (0 à 9 ou .) à la suite, là où "
         "une grille en a 81"},
        {facile + "5;1.2\r\n", 0,
         "Fichier g.txt, ligne 1 : ligne trop longue : 82 cases (0 à 9 ou .) à la suite, là où "
         "une grille en a 81"},
        {facile + "\n" + facile + ".\r\n", 1,
         "Fichier g.txt, ligne 2 : ligne trop longue : 82 cases (0 à 9 ou .) à la suite, là où "
         "une grille en a 81"},
        {neuf_lignes(facile).substr(0, 80), 0,
         "Fichier g.txt : Erreur de format (pas 9 lignes de 9 caractères numériques)"},
        {neuf_lignes(facile) + "\n", 0,
         "Fichier g.txt : Erreur de format (pas 9 lignes de 9 caractères numériques)"},
    };
    for (const auto& c : cas) {
        ecrit_fichier_test("g.txt", c.texte);
        const Lu lu = lit_tout("g.txt");
        EXPECT_EQ(lu.grilles.size(), c.avant) << c.texte;
        EXPECT_EQ(lu.erreur, c.erreur) << c.texte;
    }
    EXPECT_EQ(lit_tout("dossier").erreur,
              "Impossible d'ouvrir le fichier dossier : c'est un dossier");
    EXPECT_EQ(lit_tout("absent").erreur,
              "Impossible d'ouvrir le fichier absent : fichier ou dossier introuvable");
    // Input without end: refused on its first line, after reading no more than a line's worth.
    EXPECT_EQ(lit_tout("/dev/zero").erreur, "Fichier /dev/zero, ligne 1 : " + pas_une);
    // Cells without end: refused with as many as were read.
    ecrit_fichier_test("g.txt", std::string(3 << 20, '1'));
    const std::string sans_fin = lit_tout("g.txt").erreur;
    EXPECT_TRUE(sans_fin.starts_with("Fichier g.txt, ligne 1 : ligne trop longue : au moins "))
        << sans_fin;
    EXPECT_TRUE(sans_fin.ends_with(" cases (0 à 9 ou .) à la suite, là où une grille en a 81"))
        << sans_fin;
}

// Many more lines than one read takes: every grid, in order, across the reads' boundaries.
TEST(FluxGrilles, GrandFichier) {
    DossierTemporaire dossier;
    std::string texte;
    const int lignes = 30000;
    for (int i = 0; i < lignes; ++i) {
        std::string grille = facile;
        grille[80] = static_cast<char>('1' + i % 9);
        texte += (i % 2 ? avec_points(grille) + "\r\n" : grille + "\n");
    }
    ecrit_fichier_test("g.txt", texte);
    const Lu lu = lit_tout("g.txt");
    ASSERT_EQ(lu.erreur, "");
    ASSERT_EQ(lu.grilles.size(), static_cast<std::size_t>(lignes));
    for (int i = 0; i < lignes; i += 997)
        EXPECT_EQ(lu.grilles[static_cast<std::size_t>(i)][80], '1' + i % 9) << i;
}

// A pipe fed a piece at a time: each grid is given as soon as its line has come, and `prete`
// says when the next one would have to wait for more.
TEST(FluxGrilles, TubeLuAuFurEtAMesure) {
    int bouts[2];
    ASSERT_EQ(::pipe(bouts), 0);
    const auto ecrit = [&](const std::string& texte) {
        ASSERT_EQ(::write(bouts[1], texte.data(), texte.size()),
                  static_cast<ssize_t>(texte.size()));
    };
    ecrit(facile + "\n" + facile.substr(0, 40));
    FluxGrilles flux("/dev/fd/" + std::to_string(bouts[0]));
    std::uint8_t chiffres[81];
    ASSERT_TRUE(flux.suivante(chiffres));
    EXPECT_EQ(chiffres[0], 5);
    EXPECT_FALSE(flux.prete());
    ecrit(facile.substr(40) + "\n" + facile + "\n");
    ASSERT_TRUE(flux.suivante(chiffres));
    EXPECT_EQ(flux.ligne(), 2);
    EXPECT_TRUE(flux.prete());
    ASSERT_TRUE(flux.suivante(chiffres));
    EXPECT_FALSE(flux.prete());
    ::close(bouts[1]);
    EXPECT_FALSE(flux.suivante(chiffres));
    ::close(bouts[0]);
}

} // namespace
} // namespace korvane
