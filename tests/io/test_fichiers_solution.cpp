#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "io/fichiers.h"
#include "io/fichiers_solution.h"
#include "model/erreurs.h"
#include "model/texte.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

// Cell 0 a given 5, cell 1 a value 3, the rest "0".
ListeTextes grille_exemple() {
    ListeTextes g;
    for (int i = 0; i < 81; ++i) g.ajoute("0");
    g.remplace(0, "15");
    g.remplace(1, "23");
    return g;
}

// Writes solution `n` of a run on `codes` whose open cells all take the digit 7.
void ecrit_solution(std::uint64_t n, const std::array<std::string, nombre_cases>& codes) {
    std::uint8_t valeurs[nombre_cases];
    std::fill(std::begin(valeurs), std::end(valeurs), 7);
    char octets[ModeleSolution::taille_max];
    ecrit_fichier_solution(
        n, std::string_view(octets, ModeleSolution(codes).remplit(n, valeurs, octets)));
}

// A grid line of nine fields; `fin` ends it.
std::string ligne_grille(const std::string& debut, const char* fin = "\r\n") {
    std::string ligne = debut;
    while (ligne.size() < 81) ligne += ligne.size() % 9 ? ' ' : '0';
    return ligne + fin;
}

std::string lignes_vides(int n, const char* fin = "\r\n") {
    std::string s;
    for (int i = 0; i < n; ++i) s += ligne_grille("", fin);
    return s;
}

std::string sans_espaces_finaux(std::string texte) {
    for (size_t i; (i = texte.find(" \r")) != std::string::npos;) texte.erase(i, 1);
    return texte;
}

TEST(FichiersSolution, OctetsEcrits) {
    const struct {
        std::uint64_t n;
        const char *nom, *ligne2;
    } cas[] = {
        {1, "Solution000001.txt", "Solution1     "},
        {12, "Solution000012.txt", "Solution12    "},
        {999999, "Solution999999.txt", "Solution999999"},
        // From a million on every digit is kept, so no two solutions share a file.
        {1000000, "Solution1000000.txt", "Solution1000000"},
        {18446744073709551615u, "Solution18446744073709551615.txt", "Solution18446744073709551615"},
    };
    // Decided cells as they stand, open cells "2" and their digit.
    std::array<std::string, nombre_cases> codes;
    codes.fill("0");
    codes[0] = "15";
    codes[1] = "23";
    DossierTemporaire dossier;
    for (const auto& c : cas) {
        EXPECT_EQ(nom_solution(c.n), c.nom);
        ecrit_solution(c.n, codes);
        std::string lignes = "15       23       ";
        while (lignes.size() < 9 * 83) lignes += lignes.size() % 83 == 81 ? "\r\n" : "27       ";
        const std::string attendu = "Sudoku:\r\n" + std::string(c.ligne2) + "\r\n" + lignes;
        EXPECT_EQ(contenu_fichier(c.nom), attendu) << c.n;
    }
    EXPECT_EQ(contenu_fichier("Solution000001.txt").size(), 772u);

    codes[0] = "1234567890"; // cut to 9 characters
    ecrit_solution(2, codes);
    EXPECT_EQ(contenu_fichier("Solution000002.txt").substr(25, 18), "12345678923       ");
}

// A longer earlier file of the same name is cut to the new length; a write that fails leaves
// no file behind, and a link of that name is left alone.
TEST(FichiersSolution, RemplacementEtEchec) {
    DossierTemporaire dossier;
    std::array<std::string, nombre_cases> codes;
    codes.fill("0");
    ecrit_fichier_test("Solution000001.txt", std::string(2000, 'x'));
    ecrit_solution(1, codes);
    EXPECT_EQ(contenu_fichier("Solution000001.txt").size(), 772u);

    fs::create_symlink("/dev/full", "Solution000002.txt");
    try {
        ecrit_solution(2, codes);
        FAIL();
    } catch (const ErreurES& e) {
        EXPECT_STREQ(
            e.what(),
            "Impossible de créer le fichier Solution000002.txt : c'est un lien symbolique");
    }
    EXPECT_TRUE(fs::is_symlink("Solution000002.txt"));

    // Cut short while overwriting an earlier file in place (here by the file-size limit of a
    // child process): neither the old bytes nor a mix of old and new stay behind.
    ecrit_fichier_test("Solution000003.txt", std::string(772, 'x'));
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{700, 700};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        try {
            ecrit_solution(3, codes);
        } catch (const ErreurES& e) {
            std::_Exit(
                std::string(e.what()) ==
                        "Impossible d'écrire le fichier Solution000003.txt : fichier trop gros"
                    ? 0
                    : 2);
        }
        std::_Exit(1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    EXPECT_FALSE(fs::exists("Solution000003.txt"));
}

// Names planted where solution files go: nothing outside the working folder is written or
// created, nothing waits on a pipe, and each is reported in French; a hard link to a file
// elsewhere is replaced by a file of the folder's own. Reading a solution never follows a link
// nor waits on a pipe either.
TEST(FichiersSolution, LiensEtTubesPlantes) {
    DossierTemporaire ailleurs;
    const fs::path cible = ailleurs.chemin() / "precieux.txt";
    const std::string precieux(3500, 'p');
    ecrit_fichier_test(cible, precieux);
    DossierTemporaire dossier;
    std::array<std::string, nombre_cases> codes;
    codes.fill("0");
    const std::string lien = "c'est un lien symbolique";
    const std::string non_ordinaire =
        "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";

    fs::create_symlink(cible, "Solution000001.txt");
    fs::create_symlink(ailleurs.chemin() / "cree.txt", "Solution000002.txt"); // dangling
    ASSERT_EQ(::mkfifo("Solution000003.txt", 0600), 0);
    ASSERT_EQ(::mkfifo("Solution000004.txt", 0600), 0);
    fs::create_hard_link(cible, "Solution000005.txt");
    // A reader on the fourth pipe, open before the write is tried: opening it for writing
    // would succeed.
    const Descripteur lecteur(::open("Solution000004.txt", O_RDONLY | O_NONBLOCK));
    ASSERT_GE(lecteur.get(), 0);
    const struct {
        std::uint64_t n;
        std::string raison;
    } cas[] = {{1, lien}, {2, lien}, {3, non_ordinaire}, {4, non_ordinaire}};
    for (const auto& c : cas) {
        try {
            ecrit_solution(c.n, codes);
            ADD_FAILURE() << c.n;
        } catch (const ErreurES& e) {
            EXPECT_EQ(e.what(),
                      "Impossible de créer le fichier " + nom_solution(c.n) + " : " + c.raison);
        }
    }
    ecrit_solution(5, codes);
    EXPECT_EQ(contenu_fichier(cible), precieux);
    EXPECT_FALSE(fs::exists(ailleurs.chemin() / "cree.txt"));
    EXPECT_TRUE(fs::is_symlink("Solution000001.txt"));
    EXPECT_TRUE(fs::is_fifo("Solution000003.txt"));
    EXPECT_EQ(contenu_fichier("Solution000005.txt").size(), 772u);
    EXPECT_EQ(fs::hard_link_count("Solution000005.txt"), 1u);

    ListeTextes travail = grille_exemple();
    for (const auto& c : cas) {
        try {
            lit_solution(c.n, travail);
            ADD_FAILURE() << c.n;
        } catch (const ErreurES& e) {
            EXPECT_EQ(e.what(),
                      "Impossible d'ouvrir le fichier " + nom_solution(c.n) + " : " + c.raison);
        }
    }
    EXPECT_EQ(travail, grille_exemple());
}

TEST(FichiersSolution, RelectureTolerante) {
    DossierTemporaire dossier;
    const std::string entete = "Sudoku:\r\nSolution1     \r\n";
    const std::string lignes[] = {
        // As written; without trailing spaces; a tab and spaces around codes; LF only.
        entete + ligne_grille("15       23       ") + lignes_vides(8),
        sans_espaces_finaux(entete + ligne_grille("15       23       ") + lignes_vides(8)),
        entete + ligne_grille("\t15     \t23      ") + lignes_vides(8),
        "Sudoku:\nSolution1\n" + ligne_grille("15       23       ", "\n") + lignes_vides(8, "\n"),
    };
    for (const auto& contenu : lignes) {
        ecrit_fichier_test("Solution000001.txt", contenu);
        ListeTextes w = grille_exemple();
        lit_solution(1, w);
        EXPECT_EQ(w.lit(0), "15") << contenu;
        EXPECT_EQ(w.lit(1), "23") << contenu;
        EXPECT_EQ(w.lit(80), "0") << contenu;
    }
}

TEST(FichiersSolution, ErreursDeLectureSansChangement) {
    DossierTemporaire dossier;
    ecrit_fichier_test("Solution000001.txt", "Sudoku:\r\nSolution1     \r\n" +
                                                 ligne_grille("15       4x") + lignes_vides(8));
    const ListeTextes avant = grille_exemple();
    for (std::uint64_t n : {1u, 2u}) {
        ListeTextes w = avant;
        try {
            lit_solution(n, w);
            FAIL() << n;
        } catch (const ErreurES& e) {
            EXPECT_NE(std::string(e.what()).find(nom_solution(n)), std::string::npos) << e.what();
        }
        EXPECT_EQ(w, avant);
    }
}

// A field that is not UTF-8 (a character cut by the nine-byte fields, a stray byte) is quoted
// with each bad byte as its value: the message stays UTF-8.
TEST(FichiersSolution, CodeQuiNEstPasDeLUtf8) {
    DossierTemporaire dossier;
    const struct {
        std::string champs;
        std::string cite;
    } cas[] = {
        {"15       2\xFF", "« 2\\xFF »"},
        {"15       23456789\xC3\xA9", "« 23456789\\xC3 »"},
        {"15       \xED\xA0\x80", "« \\xED\\xA0\\x80 »"},
    };
    for (const auto& c : cas) {
        ecrit_fichier_test("Solution000001.txt",
                           "Sudoku:\r\nSolution1\r\n" + ligne_grille(c.champs) + lignes_vides(8));
        ListeTextes w = grille_exemple();
        try {
            lit_solution(1, w);
            ADD_FAILURE() << c.cite;
        } catch (const ErreurES& e) {
            EXPECT_EQ(e.what(), "Fichier Solution000001.txt, ligne 3 : " + c.cite +
                                    " n'est pas un code de case valide");
            EXPECT_TRUE(est_utf8(e.what())) << c.cite;
        }
    }
}

TEST(FichiersSolution, CeQueEffaceSolutionsRetire) {
    DossierTemporaire dossier;
    for (const char* nom : {"Solution000001.txt", "Solution1234567.txt", "Solution_old.txt",
                            "Solution12345.txt", "solution000001.txt"})
        ecrit_fichier_test(nom, "x");
    fs::create_directory("Solution000003.txt");
    fs::create_symlink("Solution_old.txt", "Solution000002.txt");
    efface_solutions();
    std::set<std::string> restes;
    for (const auto& e : fs::directory_iterator(".")) restes.insert(e.path().filename().string());
    EXPECT_EQ(restes,
              (std::set<std::string>{"Solution_old.txt", "Solution12345.txt", "solution000001.txt",
                                     "Solution000003.txt", "Solution000002.txt"}));
}

} // namespace
} // namespace korvane
