/*
 * Checks how a grid text becomes 81 cell codes, where a given digit d is "1" followed by d and an
 * empty cell is "0". One sample grid, `lignes`, is joined with various line ends or spoiled in one
 * place, then passed to the parser directly or through a file. Files add two kinds of failure, one
 * for opening and one for format. The last tests cover the name shown for a path and the one-line
 * form of a grid, which returns an empty result instead of throwing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io/lecture_grille.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

const std::string lignes[9] = {"950072814", "000549702", "000000690", "738400000", "209036080",
                               "100008400", "000000100", "004067020", "006180940"};

// The ninth line has its own ending because a text may stop right after its last digit.
std::string joint(const std::string& fin, const std::string& derniere_fin) {
    std::string texte;
    for (int i = 0; i < 9; ++i) texte += lignes[i] + (i < 8 ? fin : derniere_fin);
    return texte;
}

TEST(LectureGrille, FormesAcceptees) {
    std::string melange = joint("\n", "");
    // Position 9 is the LF of the first line, so that line alone ends in CR LF.
    melange.replace(9, 1, "\r\n");
    std::string cr_isole = joint("\r\n", "\r\n");
    cr_isole.insert(3, "\r"); // three digits, a CR, six digits
    for (const std::string& texte :
         {joint("\n", "\n"), joint("\n", ""), joint("\r\n", "\r\n"), joint("\r\n", ""), melange,
          cr_isole, joint("\n", "\n") + "\x1a" + "suite ignorée\n\n", joint("\n", "") + "\x1a"}) {
        const CodesGrille codes = analyse_grille_texte(texte);
        EXPECT_EQ(codes[0], "19") << texte;
        EXPECT_EQ(codes[2], "0");
        EXPECT_EQ(codes[80], "0");
        EXPECT_EQ(codes[79], "14");
    }
    // Repeated digits are not a format matter.
    EXPECT_EQ(analyse_grille_texte("555555555\n" + joint("\n", "\n").substr(10))[8], "15");
}

TEST(LectureGrille, FormesRefusees) {
    // A space goes after the ninth digit, a tab or a point replaces the fifth, and an empty line
    // follows the first. Cutting at 80 keeps eight full lines of ten characters and loses the
    // ninth. An empty line at the end is refused too, although it is accepted after a character
    // 26, which ends the text; placed first, that character leaves no grid at all.
    std::string espace = joint("\n", "\n");
    espace.insert(9, " ");
    std::string tab = joint("\n", "\n");
    tab.replace(4, 1, "\t");
    std::string point = joint("\n", "\n");
    point.replace(4, 1, ".");
    std::string vide_milieu = joint("\n", "\n");
    vide_milieu.insert(10, "\n");
    for (const std::string& texte :
         {std::string(), std::string("\n"), joint("\n", "\n") + "\n",
          joint("\r\n", "\r\n") + "\r\n", joint("\n", "\n") + lignes[0] + "\n",
          joint("\n", "\n").substr(0, 80), espace, tab, point, vide_milieu,
          std::string("\x1a") + joint("\n", "\n"), joint("\n", "\n").replace(20, 1, "a")}) {
        EXPECT_THROW(analyse_grille_texte(texte), ErreurFormat) << texte;
    }
}

TEST(LectureGrille, Fichiers) {
    test::DossierTemporaire dossier;
    test::ecrit_fichier_test("g.txt", joint("\r\n", "\r\n"));
    EXPECT_EQ(lit_grille("g.txt")[0], "19");
    try {
        lit_grille("absent.txt");
        FAIL();
    } catch (const ErreurOuverture& e) {
        EXPECT_STREQ(e.what(),
                     "Impossible d'ouvrir le fichier absent.txt : fichier ou dossier introuvable");
    }
    // A pipe or a device is refused before it is read, without waiting for a writer; where
    // they are allowed, endless or binary input is rejected at its first wrong character.
    ASSERT_EQ(::mkfifo("tube", 0600), 0);
    for (const char* nom : {"tube", "/dev/zero"}) {
        try {
            lit_grille(nom);
            ADD_FAILURE() << nom;
        } catch (const ErreurOuverture& e) {
            EXPECT_EQ(e.what(), "Impossible d'ouvrir le fichier " + std::string(nom) +
                                    " : ce n'est pas un fichier ordinaire (tube, périphérique ou "
                                    "socket)");
        }
    }
    // `true` lets files that are not ordinary through. This input has no end, so the call returns
    // only because reading stops at a wrong character instead of collecting the whole file first.
    EXPECT_THROW(lit_grille("/dev/zero", true), ErreurFormat);
    EXPECT_THROW(lit_grille("/dev/urandom", true), ErreurFormat);
    test::ecrit_fichier_test("bad.txt", "12");
    try {
        lit_grille("bad.txt");
        FAIL();
    } catch (const ErreurFormat& e) {
        EXPECT_STREQ(e.what(), "Erreur de format (pas 9 lignes de 9 caractères numériques)");
    }
}

TEST(LectureGrille, NomAffiche) {
    // The path is cut at its first dot, even one in a folder name, and ".sdk" is added. If that
    // gives back the same path, "2" goes before the extension: `facile.sdk` becomes `facile2.sdk`,
    // while `facile.SDK` differs by case and needs no "2". A path without a dot gives just
    // "2.sdk".
    const struct {
        const char* chemin;
        const char* nom;
    } cas[] = {
        {"C:\\grilles\\facile.txt", "C:\\grilles\\facile.sdk"},
        {"C:\\grilles\\facile.sdk", "C:\\grilles\\facile2.sdk"},
        {"C:\\grilles\\facile.SDK", "C:\\grilles\\facile.sdk"},
        {"C:\\grilles\\a.b.txt", "C:\\grilles\\a.sdk"},
        {"C:\\mes.grilles\\facile.txt", "C:\\mes.sdk"},
        {"/home/joueur/grilles/facile", "2.sdk"},
        {"/home/joueur/.grilles/facile.txt", "/home/joueur/.sdk"},
        {"facile.", "facile.sdk"},
    };
    for (const auto& c : cas) EXPECT_EQ(nom_affiche(c.chemin), c.nom) << c.chemin;
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST(LectureGrille, GrilleEnLigne) {
    const std::string ligne =
        "95..72814...549702......69.7384.....2.9.36.8.1....84.........1....4.67.2...618.94.";
    // The literal has 82 characters, one more than a grid, so it is cut here and serves whole as a
    // refused line below.
    const auto codes = grille_en_ligne(ligne.substr(0, 81));
    // An assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(codes);
    EXPECT_EQ((*codes)[0], "19");
    EXPECT_EQ((*codes)[2], "0");
    EXPECT_EQ(grille_en_ligne(ligne.substr(0, 81) + "\r"), codes);
    // Too short, too long, a wrong last character, and a CR in place of cell 40: a CR is accepted
    // only after the 81 cells.
    for (const std::string& refusee : {ligne.substr(0, 80), ligne, ligne.substr(0, 80) + "x",
                                       ligne.substr(0, 40) + "\r" + ligne.substr(41, 40)})
        EXPECT_EQ(grille_en_ligne(refusee), std::nullopt) << refusee;
}

} // namespace
} // namespace korvane
