#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "io/fichiers_solution.h"
#include "io/json.h"
#include "solver/conception.h"
#include "solver/cotation_moteur.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"
#include "support/comme_utilisateur.h"
#include "support/dossier_temporaire.h"
#include "version.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::comme_utilisateur;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Runs korvane-solve (or `programme`) in the working directory; its outputs go to files
// outside it.
Sortie lance(const std::string& arguments, const fs::path& autre,
             const std::string& programme = KORVANE_BINARY_DIR "/tools/korvane-solve") {
    const std::string commande = programme + " " + arguments + " >" + (autre / "out").string() +
                                 " 2>" + (autre / "err").string();
    const int brut = std::system(commande.c_str());
    return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, contenu_fichier(autre / "out"),
            contenu_fichier(autre / "err")};
}

const char* const deux_solutions = // cells 32, 35, 41, 44 can swap 1 and 3
    "534678912\n672195348\n198342567\n85976.42.\n42685.79.\n713924856\n961537284\n"
    "287419635\n345286179\n";

// The grid file of `deux_solutions`, "0" for an empty cell.
std::string fichier_deux_solutions() {
    std::string grille = deux_solutions;
    std::replace(grille.begin(), grille.end(), '.', '0');
    return grille;
}

// `deux_solutions` as one puzzle line, "." for an empty cell.
std::string ligne_deux_solutions() {
    std::string ligne = deux_solutions;
    std::erase(ligne, '\n');
    return ligne;
}

TEST(KorvaneSolve, ResoutUnFichierDeGrille) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string grille = fichier_deux_solutions();
    ecrit_fichier_test("grille.txt", grille);
    ecrit_fichier_test("Solution000005.txt", "ancien");
    const Sortie s = lance("grille.txt", autre);
    EXPECT_EQ(s.statut, 0);
    EXPECT_EQ(s.sortie, "2\n");
    EXPECT_EQ(s.erreurs.rfind("Durée : ", 0), 0u) << s.erreurs;
    EXPECT_TRUE(fs::exists("Solution000002.txt"));
    EXPECT_FALSE(fs::exists("Solution000005.txt"));

    const Sortie limite = lance("--limit 1 grille.txt", autre);
    EXPECT_EQ(limite.statut, 0);
    EXPECT_EQ(limite.sortie, "1\n");
    EXPECT_FALSE(fs::exists("Solution000002.txt"));
}

// The first grid of a file of puzzle lines is solved as a grid file is, its solutions written
// in the same files: the line may end with any text that does not begin with a cell.
TEST(KorvaneSolve, ResoutUneGrilleEnLigne) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string ligne = ligne_deux_solutions();
    ecrit_fichier_test("grille.txt", fichier_deux_solutions());
    ASSERT_EQ(lance("grille.txt", autre).statut, 0);
    const std::string premiere = contenu_fichier("Solution000001.txt");
    const std::string seconde = contenu_fichier("Solution000002.txt");
    for (const std::string& texte :
         {ligne + "\n", ligne + ";11.9;11.9;11.3\r\n" + std::string(81, '.') + "\n",
          ligne + " 2.3 7"}) {
        fs::remove("Solution000001.txt");
        fs::remove("Solution000002.txt");
        ecrit_fichier_test("ligne.txt", texte);
        const Sortie s = lance("ligne.txt", autre);
        EXPECT_EQ(s.statut, 0) << texte << s.erreurs;
        EXPECT_EQ(s.sortie, "2\n") << texte;
        EXPECT_EQ(contenu_fichier("Solution000001.txt"), premiere) << texte;
        EXPECT_EQ(contenu_fichier("Solution000002.txt"), seconde) << texte;
    }
    // A line that is no grid is refused as --count refuses it, and nothing is written.
    fs::remove("Solution000001.txt");
    ecrit_fichier_test("longue.txt", ligne + "5;1.2\n");
    const Sortie longue = lance("longue.txt", autre);
    EXPECT_EQ(longue.statut, 2);
    EXPECT_EQ(longue.erreurs,
              "korvane-solve : Fichier longue.txt, ligne 1 : ligne trop longue : 82 "
              "cases (0 à 9 ou .) à la suite, là où une grille en a 81\n");
    EXPECT_FALSE(fs::exists("Solution000001.txt"));
    EXPECT_EQ(lance("--count longue.txt", autre).erreurs, longue.erreurs);
}

// --print: each solution a line of 81 digits on standard output, in the order of the files, and
// no file; the count and the time on standard error.
TEST(KorvaneSolve, AfficheLesSolutions) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    ecrit_fichier_test("grille.txt", fichier_deux_solutions());
    ASSERT_EQ(lance("grille.txt", autre).statut, 0);
    // The digits of a solution file's nine rows, after its two first lines (fields of nine
    // characters, "1d" or "2d").
    const auto chiffres = [](const std::string& fichier) {
        std::string texte;
        std::istringstream lignes(contenu_fichier(fichier));
        std::string ligne;
        for (int i = 0; i < 2; ++i) std::getline(lignes, ligne);
        for (int rang = 0; rang < 9 && std::getline(lignes, ligne); ++rang)
            for (int c = 0; c < 9; ++c) {
                const std::string champ = ligne.substr(static_cast<size_t>(c) * 9, 9);
                texte += champ[champ.find_first_not_of(' ') + 1];
            }
        return texte;
    };
    const std::string attendu =
        chiffres("Solution000001.txt") + "\n" + chiffres("Solution000002.txt") + "\n";
    ASSERT_EQ(attendu.size(), 164u) << attendu;
    fs::remove("Solution000001.txt");
    fs::remove("Solution000002.txt");
    const std::string ligne = ligne_deux_solutions();
    ecrit_fichier_test("ligne.txt", ligne + ";plusieurs\n");
    for (const char* arguments :
         {"--print grille.txt", "--print ligne.txt", "ligne.txt --print", "--print - <ligne.txt"}) {
        const Sortie s = lance(arguments, autre);
        EXPECT_EQ(s.statut, 0) << arguments << s.erreurs;
        EXPECT_EQ(s.sortie, attendu) << arguments;
        EXPECT_TRUE(s.erreurs.starts_with("Durée : ")) << s.erreurs;
        EXPECT_TRUE(s.erreurs.ends_with(" s, 2 solutions\n")) << s.erreurs;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
    const Sortie une = lance("--limit 1 --print grille.txt", autre);
    EXPECT_EQ(une.sortie, attendu.substr(0, 82));
    EXPECT_TRUE(une.erreurs.ends_with(" s, 1 solutions (arrêt à la limite)\n")) << une.erreurs;
    // The lines read back: each is a grid of one solution, and 711 distinct ones for centaines.
    const Sortie centaines =
        lance("--print " + std::string(KORVANE_SOURCE_DIR) + "/grids/centaines.txt", autre);
    ASSERT_EQ(centaines.statut, 0) << centaines.erreurs;
    ecrit_fichier_test("solutions.txt", centaines.sortie);
    const Sortie verdicts = lance("--check solutions.txt", autre);
    std::string uniques;
    for (int i = 0; i < 711; ++i) uniques += "unique\n";
    EXPECT_EQ(verdicts.sortie, uniques);
    std::istringstream lues(centaines.sortie);
    std::set<std::string> distinctes;
    for (std::string l; std::getline(lues, l);) distinctes.insert(l);
    EXPECT_EQ(distinctes.size(), 711u);
}

// The counts, checks and ratings read the lists of ratings that collections keep after each
// grid; a cell where such a text would begin is a line too long, told with what it holds.
TEST(KorvaneSolve, TexteApresLesCases) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string facile =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    ecrit_fichier_test("liste.txt",
                       facile + ";11.9;11.9;11.3\n" + facile + "|1.2\n" + facile + "\n");
    EXPECT_EQ(lance("--count liste.txt", autre).sortie, "1\n1\n1\n");
    EXPECT_EQ(lance("--check liste.txt", autre).sortie, "unique\nunique\nunique\n");
    EXPECT_EQ(lance("--rate liste.txt", autre).sortie,
              "1.2 singleton caché\n1.2 singleton caché\n1.2 singleton caché\n");
    ecrit_fichier_test("longue.txt", facile + "\n" + facile + facile.substr(0, 9) + ";1.2\n");
    for (const char* mode : {"--count ", "--check ", "--rate "}) {
        const Sortie s = lance(mode + std::string("longue.txt"), autre);
        EXPECT_EQ(s.statut, 2) << mode;
        EXPECT_EQ(s.erreurs, "korvane-solve : Fichier longue.txt, ligne 2 : ligne trop longue : "
                             "90 cases (0 à 9 ou .) à la suite, là où une grille en a 81\n")
            << mode;
    }
}

// One seed, two levels: two solution grids, each the same every time.
TEST(KorvaneSolve, UneGraineDeuxNiveauxDeuxGrilles) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    std::set<std::string> solutions;
    for (const char* niveau : {"facile", "moyen"}) {
        const Sortie tirage = lance(std::string("--generate ") + niveau + " --seed 9", autre);
        ASSERT_EQ(tirage.statut, 0) << tirage.erreurs;
        EXPECT_EQ(lance(std::string("--generate ") + niveau + " --seed 9", autre).sortie,
                  tirage.sortie);
        ecrit_fichier_test("tirage.txt", tirage.sortie);
        const Sortie solution = lance("--print tirage.txt", autre);
        ASSERT_EQ(solution.statut, 0) << solution.erreurs;
        ASSERT_EQ(solution.sortie.size(), 82u) << solution.sortie;
        solutions.insert(solution.sortie);
    }
    EXPECT_EQ(solutions.size(), 2u);
}

TEST(KorvaneSolve, FichierRefuseNeToucheRien) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    ecrit_fichier_test("huit.txt", "000000000\n000000000\n000000000\n000000000\n000000000\n"
                                   "000000000\n000000000\n000000000\n");
    ecrit_fichier_test("Solution000001.txt", "ancien");
    const struct {
        const char* arguments;
        const char* erreur;
    } cas[] = {
        // The file and the reason, in the same words as in every mode.
        {"huit.txt", "korvane-solve : Fichier huit.txt : Erreur de format (pas 9 lignes de 9 "
                     "caractères numériques)\n"},
        {"absent.txt", "korvane-solve : Impossible d'ouvrir le fichier absent.txt : fichier ou "
                       "dossier introuvable\n"},
        {".", "korvane-solve : Impossible d'ouvrir le fichier . : c'est un dossier\n"},
        // Only the modes that read lists of grids take "-" for the standard input; after "--"
        // what looks like an option is a file name.
        {"-",
         "korvane-solve : Impossible d'ouvrir le fichier - : fichier ou dossier introuvable\n"},
        {"-- --count", "korvane-solve : Impossible d'ouvrir le fichier --count : fichier ou "
                       "dossier introuvable\n"},
    };
    for (const auto& c : cas) {
        const Sortie s = lance(c.arguments, autre);
        EXPECT_EQ(s.statut, 2) << c.arguments;
        EXPECT_EQ(s.sortie, "") << c.arguments;
        EXPECT_EQ(s.erreurs, c.erreur) << c.arguments;
        EXPECT_EQ(contenu_fichier("Solution000001.txt"), "ancien");
    }
}

TEST(KorvaneSolve, CompteSansEcrire) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string une_ligne = ligne_deux_solutions();
    // Cell 0: its row holds 1 to 8, its column 9.
    const std::string sans_solution = ".123456789" + std::string(71, '.');
    ecrit_fichier_test("grilles.txt", une_ligne + "\n" + sans_solution + "\r\n");
    const Sortie s = lance("--count grilles.txt", autre);
    EXPECT_EQ(s.statut, 0) << s.erreurs;
    EXPECT_EQ(s.sortie, "2\n0\n");
    EXPECT_EQ(lance("--limit 1 --count grilles.txt", autre).sortie, "1\n0\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

    // Read as a stream: the lines before a faulty one are answered, then the fault stops it.
    ecrit_fichier_test("mauvaises.txt", une_ligne + "\n12345\n" + une_ligne + "\n");
    const Sortie mauvaise = lance("--count mauvaises.txt", autre);
    EXPECT_EQ(mauvaise.statut, 2);
    EXPECT_EQ(mauvaise.sortie, "2\n");
    EXPECT_EQ(mauvaise.erreurs,
              "korvane-solve : Fichier mauvaises.txt, ligne 2 : pas une grille de "
              "81 caractères (0 à 9 ou .)\n");
}

// A read that fails, or a file that holds no grid, is never reported as a success: the file,
// the line where there is one, the reason, and a status that is not 0, in every mode.
TEST(KorvaneSolve, LecturesEnEchecSignalees) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    fs::create_directory("sous");
    ecrit_fichier_test("vide.txt", "");
    const std::string trop_longue =
        "Fichier /dev/zero, ligne 1 : pas une grille de 81 caractères (0 à 9 ou .)";
    const struct {
        const char* fichier;
        std::string erreur;
    } cas[] = {
        {"sous", "Impossible d'ouvrir le fichier sous : c'est un dossier"},
        {"vide.txt", "Fichier vide.txt : aucune grille (le fichier est vide)"},
        {"/nope.txt", "Impossible d'ouvrir le fichier /nope.txt : fichier ou dossier introuvable"},
        // Endless input: refused on its first line, in bounded memory.
        {"/dev/zero", trop_longue},
    };
    for (const auto& c : cas)
        for (const char* mode :
             {"--count ", "--check ", "--rate ", "--explain ", "--explain --json "}) {
            const Sortie s = lance(mode + std::string(c.fichier), autre);
            EXPECT_EQ(s.statut, 2) << mode << c.fichier;
            EXPECT_EQ(s.sortie, "") << mode << c.fichier;
            EXPECT_EQ(s.erreurs, "korvane-solve : " + c.erreur + "\n") << mode << c.fichier;
        }
}

// Standard output closed (">&-"): every mode says in French why it cannot write its answer.
TEST(KorvaneSolve, SortieStandardFermee) {
    DossierTemporaire sorties;
    DossierTemporaire dossier;
    const std::string grille = fichier_deux_solutions();
    ecrit_fichier_test("g.txt", grille);
    const fs::path erreurs = sorties.chemin() / "err";
    for (const char* arguments :
         {"g.txt", "--count g.txt", "--check g.txt", "--rate g.txt", "--explain g.txt",
          "--explain --json g.txt", "--generate facile --seed 1"}) {
        const std::string commande = std::string(KORVANE_BINARY_DIR) + "/tools/korvane-solve " +
                                     arguments + " 2>" + erreurs.string() + " >&-";
        const int brut = std::system(commande.c_str());
        EXPECT_TRUE(WIFEXITED(brut) && WEXITSTATUS(brut) == 1) << arguments;
        EXPECT_EQ(contenu_fichier(erreurs), "korvane-solve : Impossible d'écrire sur la sortie "
                                            "standard : mauvais descripteur de fichier\n")
            << arguments;
    }
}

// The window's own grid files, nine lines of nine digits, are counted and checked too.
TEST(KorvaneSolve, FichiersDeGrilleDeNeufLignes) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    const std::string grilles = std::string(KORVANE_SOURCE_DIR) + "/grids/";
    const struct {
        const char* fichier;
        const char* compte;
        const char* verdict;
        const char* cotation;
    } cas[] = {
        {"facile.txt", "1\n", "unique\n", "1.2 singleton caché\n"},
        {"deux_solutions.txt", "2\n", "plusieurs\n", "plusieurs\n"},
        {"centaines.txt", "711\n", "plusieurs\n", "plusieurs\n"},
        {"sans_solution.txt", "0\n", "aucune\n", "aucune\n"},
    };
    for (const auto& c : cas) {
        const Sortie compte = lance("--count " + grilles + c.fichier, autre);
        EXPECT_EQ(compte.statut, 0) << c.fichier << compte.erreurs;
        EXPECT_EQ(compte.sortie, c.compte) << c.fichier;
        const Sortie verdict = lance("--check " + grilles + c.fichier, autre);
        EXPECT_EQ(verdict.statut, 0) << c.fichier << verdict.erreurs;
        EXPECT_EQ(verdict.sortie, c.verdict) << c.fichier;
        const Sortie cotation = lance("--rate " + grilles + c.fichier, autre);
        EXPECT_EQ(cotation.statut, 0) << c.fichier << cotation.erreurs;
        EXPECT_EQ(cotation.sortie, c.cotation) << c.fichier;
    }
}

// One verdict a puzzle, in the file's order, on one thread or all; nothing else printed.
TEST(KorvaneSolve, Verifie) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string deux = ligne_deux_solutions();
    const std::string unique =
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    const std::string aucune = ".123456789" + std::string(71, '.');
    const std::string conflit = "1" + std::string(8, '.') + "1" + std::string(71, '.');
    std::string lignes, attendu;
    for (int k = 0; k < 30; ++k) {
        lignes += deux + "\n" + unique + "\r\n" + aucune + "\n" + conflit + "\n" +
                  std::string(81, '0') + "\n";
        attendu += "plusieurs\nunique\naucune\nconflit\nplusieurs\n";
    }
    ecrit_fichier_test("grilles.txt", lignes);
    for (const char* arguments : {"--check grilles.txt", "--threads 1 --check grilles.txt",
                                  "--check --threads 3 grilles.txt"}) {
        const Sortie s = lance(arguments, autre);
        EXPECT_EQ(s.statut, 0) << arguments;
        EXPECT_EQ(s.sortie, attendu) << arguments;
        EXPECT_EQ(s.erreurs, "") << arguments;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    ecrit_fichier_test("mauvaises.txt", unique + "\n1234\n");
    const Sortie mauvaise = lance("--check mauvaises.txt", autre);
    EXPECT_EQ(mauvaise.statut, 2);
    EXPECT_EQ(mauvaise.sortie, "unique\n");
}

// The counts of a file are the same on one thread and on several, in the file's order, and
// standard error, not a terminal here, gets the summary line alone: no progress.
TEST(KorvaneSolve, CompteSurPlusieursFils) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string multi = std::string(KORVANE_SOURCE_DIR) + "/tests/solver/multi-extrait.txt";
    const std::string attendu =
        contenu_fichier(std::string(KORVANE_SOURCE_DIR) + "/tests/solver/multi-extrait.counts");
    for (const char* fils : {"1", "2", "5"}) {
        const Sortie s = lance(std::string("--threads ") + fils + " --count " + multi, autre);
        EXPECT_EQ(s.statut, 0) << fils;
        EXPECT_EQ(s.sortie, attendu) << fils;
        EXPECT_EQ(s.erreurs.rfind("Durée : ", 0), 0u) << s.erreurs;
        EXPECT_EQ(s.erreurs.find('\r'), std::string::npos) << s.erreurs;
        EXPECT_EQ(std::count(s.erreurs.begin(), s.erreurs.end(), '\n'), 1) << s.erreurs;
    }
}

TEST(KorvaneSolve, Arguments) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    for (const char* option : {"-h", "--help"}) {
        const Sortie aide = lance(option, autre);
        EXPECT_EQ(aide.statut, 0);
        EXPECT_EQ(aide.sortie.rfind("Usage : korvane-solve", 0), 0u);
        for (const char* mot :
             {"--count", "--check", "--rate", "--explain", "--json", "--generate", "--seed",
              "--nombre", "--threads", "--limit", "--version", "--print"})
            EXPECT_NE(aide.sortie.find(mot), std::string::npos) << mot;
    }
    const Sortie version = lance("--version", autre);
    EXPECT_EQ(version.statut, 0);
    EXPECT_EQ(version.sortie, "korvane-solve " KORVANE_VERSION "\n");
    // A usage error: one line saying what is wrong, then where to look; nothing else.
    for (const char* arguments : {"",
                                  "--limit",
                                  "--limit 0 g.txt",
                                  "--bizarre g.txt",
                                  "a b",
                                  "--threads",
                                  "--threads 0 g.txt",
                                  "--threads deux g.txt",
                                  "--check --limit 2 g.txt",
                                  "--limit 0x10 g.txt",
                                  "--limit -1 g.txt",
                                  "--limit +5 g.txt",
                                  "--limit ' 5' g.txt",
                                  "--limit 18446744073709551616 g.txt",
                                  "--threads 0x2 g.txt",
                                  "--rate --limit 2 g.txt",
                                  "--explain --limit 1 g.txt",
                                  "--generate",
                                  "--generate dificile",
                                  "--generate ''",
                                  "--generate facile g.txt",
                                  "--generate facile --seed",
                                  "--generate facile --seed -1",
                                  "--generate facile --seed 1x",
                                  "--generate facile --nombre 0",
                                  "--generate facile --nombre",
                                  "--generate facile --limit 1",
                                  "--generate facile --seed 18446744073709551615 --nombre 2",
                                  "--generate facile --seed 18446744073709551614 --nombre 3",
                                  "--seed 3 --check g.txt",
                                  "--nombre 2 --rate g.txt"}) {
        const Sortie s = lance(arguments, autre);
        EXPECT_EQ(s.statut, 2) << arguments;
        EXPECT_EQ(s.sortie, "") << arguments;
        EXPECT_EQ(std::count(s.erreurs.begin(), s.erreurs.end(), '\n'), 2) << s.erreurs;
        EXPECT_TRUE(s.erreurs.starts_with("korvane-solve : ")) << s.erreurs;
        EXPECT_TRUE(s.erreurs.ends_with("\nEssayez « korvane-solve --help ».\n")) << s.erreurs;
    }
    // An argument that is not UTF-8 is quoted with its bad bytes' values: the message stays UTF-8.
    const Sortie octets = lance("--generate \"$(printf '\\355\\240\\200x')\"", autre);
    EXPECT_EQ(octets.statut, 2);
    EXPECT_EQ(octets.erreurs,
              "korvane-solve : niveau inconnu : \\xED\\xA0\\x80x (facile, moyen, "
              "difficile, expert ou diabolique)\nEssayez « korvane-solve --help ».\n");
    EXPECT_EQ(
        lance("--seed 1 --bizarre\"$(printf '\\377')\" g.txt", autre).erreurs,
        "korvane-solve : option inconnue : --bizarre\\xFF\nEssayez « korvane-solve --help ».\n");
    // Seeds never wrap: the range that would is refused, the one that ends on the last seed is
    // dealt.
    EXPECT_EQ(lance("--generate facile --seed 18446744073709551615 --nombre 3", autre).erreurs,
              "korvane-solve : 3 grilles à partir de la graine 18446744073709551615 dépasseraient "
              "la plus grande graine, 18446744073709551615\nEssayez « korvane-solve --help ».\n");
    const Sortie derniere =
        lance("--generate facile --seed 18446744073709551614 --nombre 2", autre);
    EXPECT_EQ(derniere.statut, 0) << derniere.erreurs;
    std::istringstream lignes(derniere.sortie);
    std::vector<std::string> graines;
    for (std::string grille, cotation, graine; lignes >> grille >> cotation >> graine;)
        graines.push_back(graine);
    EXPECT_EQ(graines, (std::vector<std::string>{"18446744073709551614", "18446744073709551615"}));
    // --limit takes any 64-bit decimal value.
    const std::string grille = fichier_deux_solutions();
    ecrit_fichier_test("g.txt", grille);
    for (const char* limite : {"1", "2147483648", "18446744073709551615"}) {
        const Sortie s = lance(std::string("--limit ") + limite + " --count g.txt", autre);
        EXPECT_EQ(s.statut, 0) << limite << s.erreurs;
        EXPECT_EQ(s.sortie, std::string(limite) == "1" ? "1\n" : "2\n") << limite;
    }
}

// Each usage error in its own words, byte for byte: a missing value, a value that is no number
// or out of its range, options that do not go together; the first fault met wins.
TEST(KorvaneSolve, MessagesDUsage) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string graine = " (un entier décimal de 0 à 18446744073709551615)";
    const std::string nombre = " (un entier décimal de 1 à 1000000)";
    const std::string limite = " (un entier décimal de 1 à 18446744073709551615)";
    const std::string fils = " (un entier décimal de 1 à 1024)";
    const std::string niveaux = " (facile, moyen, difficile, expert ou diabolique)";
    const std::string seuls = "--seed et --nombre ne s'emploient qu'avec --generate";
    const struct {
        const char* arguments;
        std::string message;
    } cas[] = {
        {"", "fichier manquant"},
        {"--count", "fichier manquant"},
        {"--nombre 1", "fichier manquant"},
        {"a b", "un seul fichier attendu"},
        {"-x g.txt", "option inconnue : -x"},
        {"--bizarre --limit 0 g.txt", "option inconnue : --bizarre"},
        {"--limit 0 --bizarre g.txt", "limite invalide : 0" + limite},
        {"--generate", "--generate attend un niveau"},
        {"--generate dificile", "niveau inconnu : dificile" + niveaux},
        {"--generate ''", "niveau inconnu : " + niveaux},
        {"--generate facile --seed", "--seed attend un nombre"},
        {"--generate facile --seed x", "graine invalide : x" + graine},
        {"--generate facile --seed ''", "graine invalide : " + graine},
        {"--generate facile --seed -1", "graine invalide : -1" + graine},
        {"--generate facile --seed 18446744073709551616",
         "graine invalide : 18446744073709551616" + graine},
        {"--generate facile --nombre", "--nombre attend un nombre"},
        {"--generate facile --nombre 0", "nombre de grilles invalide : 0" + nombre},
        {"--generate facile --nombre 1000001", "nombre de grilles invalide : 1000001" + nombre},
        {"--generate facile --nombre dix", "nombre de grilles invalide : dix" + nombre},
        {"--generate facile --pdf", "--pdf attend un fichier"},
        {"--generate facile --pdf ''", "--pdf attend un fichier"},
        {"--limit", "--limit attend un nombre"},
        {"--limit 0 g.txt", "limite invalide : 0" + limite},
        {"--limit 1.5 g.txt", "limite invalide : 1.5" + limite},
        {"--limit 18446744073709551616 g.txt", "limite invalide : 18446744073709551616" + limite},
        {"--threads", "--threads attend un nombre"},
        {"--threads 0 g.txt", "nombre de fils invalide : 0" + fils},
        {"--threads 1025 g.txt", "nombre de fils invalide : 1025" + fils},
        {"--threads deux g.txt", "nombre de fils invalide : deux" + fils},
        {"--pdf c.pdf --count g.txt", "--pdf ne s'emploie qu'avec --generate"},
        {"--pdf c.pdf --generate facile g.txt", "--generate ne lit pas de fichier"},
        {"--generate facile g.txt --limit 1", "--generate ne lit pas de fichier"},
        {"--generate facile --limit 1", "--limit ne s'emploie pas avec --generate"},
        // The last mode named is the one run.
        {"--limit 1 --count --generate facile", "--limit ne s'emploie pas avec --generate"},
        {"--seed 3 --check g.txt", seuls},
        {"--nombre 2 --rate g.txt", seuls},
        {"--seed 3", seuls},
        {"--check --limit 2", "fichier manquant"},
        {"--check --limit 2 g.txt", "--limit ne s'emploie pas avec --check"},
        {"--rate --limit 2 g.txt", "--limit ne s'emploie pas avec --rate ni --explain"},
        {"--explain --limit 1 g.txt", "--limit ne s'emploie pas avec --rate ni --explain"},
        // --json only changes how --explain writes its steps.
        {"--json g.txt", "--json ne s'emploie qu'avec --explain"},
        {"--json --rate g.txt", "--json ne s'emploie qu'avec --explain"},
        {"--explain --json --count g.txt", "--json ne s'emploie qu'avec --explain"},
        {"--json --generate facile", "--json ne s'emploie qu'avec --explain"},
        {"--explain --json", "fichier manquant"},
        // --print only changes where the solve writes its solutions.
        {"--print --count g.txt", "--print ne s'emploie qu'avec la résolution d'une grille (sans "
                                  "--count, --check, --rate, --explain ni --generate)"},
        {"--rate --print g.txt", "--print ne s'emploie qu'avec la résolution d'une grille (sans "
                                 "--count, --check, --rate, --explain ni --generate)"},
        {"--print --generate facile", "--print ne s'emploie qu'avec la résolution d'une grille "
                                      "(sans --count, --check, --rate, --explain ni --generate)"},
        {"--print", "fichier manquant"},
    };
    for (const auto& c : cas) {
        const Sortie s = lance(c.arguments, autre);
        EXPECT_EQ(s.statut, 2) << c.arguments;
        EXPECT_EQ(s.sortie, "") << c.arguments;
        EXPECT_EQ(s.erreurs,
                  "korvane-solve : " + c.message + "\nEssayez « korvane-solve --help ».\n")
            << c.arguments;
    }
}

// Values at the edges of their ranges and options in any order are taken: the last value or
// mode named wins, and a seed may be written with leading zeros.
TEST(KorvaneSolve, ArgumentsAcceptes) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string grille = fichier_deux_solutions();
    ecrit_fichier_test("g.txt", grille);
    ecrit_fichier_test("-g.txt", grille);
    const std::string graine_7 = lance("--generate facile --seed 7", autre).sortie;
    ASSERT_TRUE(graine_7.ends_with(" 7\n")) << graine_7;
    const struct {
        const char* arguments;
        std::string sortie;
    } cas[] = {
        {"--threads 1024 --rate g.txt", "plusieurs\n"},
        {"--nombre 1 --count g.txt", "2\n"},
        {"--limit 2 --limit 1 --count g.txt", "1\n"},
        {"--check --count g.txt", "2\n"},
        {"--count --check g.txt", "plusieurs\n"},
        {"--generate facile --check g.txt", "plusieurs\n"},
        {"--check -- -g.txt", "plusieurs\n"},
        {"--check - <g.txt", "plusieurs\n"},
        {"--seed 0000000000000000000000007 --generate facile", graine_7},
        {"--generate diabolique --seed 7 --generate facile", graine_7},
    };
    for (const auto& c : cas) {
        const Sortie s = lance(c.arguments, autre);
        EXPECT_EQ(s.statut, 0) << c.arguments << s.erreurs;
        EXPECT_EQ(s.sortie, c.sortie) << c.arguments;
    }
    // The help and the version that cannot be written are a failure too.
    for (const char* option : {"--help", "--version"}) {
        const std::string commande =
            std::string(KORVANE_BINARY_DIR) + "/tools/korvane-solve " + option + " >&-";
        const int brut = std::system(commande.c_str());
        EXPECT_TRUE(WIFEXITED(brut) && WEXITSTATUS(brut) == 1) << option;
    }
}

// Names planted where the solve writes: nothing outside the folder is written or created,
// nothing waits on a pipe, and the solve fails naming the file and the reason.
TEST(KorvaneSolve, LiensEtTubePlantes) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    const fs::path precieux = autre / "precieux.txt";
    ecrit_fichier_test(precieux, std::string(3500, 'p'));
    DossierTemporaire dossier;
    const std::string grille = fichier_deux_solutions();
    ecrit_fichier_test("grille.txt", grille);
    const std::string non_ordinaire =
        "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
    const struct {
        std::function<void()> plante;
        std::string raison;
    } cas[] = {
        {[&] { fs::create_symlink(precieux, "Solution000002.txt"); }, "c'est un lien symbolique"},
        {[&] { fs::create_symlink(autre / "cree.txt", "Solution000002.txt"); },
         "c'est un lien symbolique"},
        {[] { ASSERT_EQ(::mkfifo("Solution000002.txt", 0600), 0); }, non_ordinaire},
    };
    for (const auto& c : cas) {
        fs::remove("Solution000002.txt");
        c.plante();
        const Sortie s = lance("grille.txt", autre);
        EXPECT_EQ(s.statut, 1) << c.raison;
        EXPECT_EQ(s.sortie, "");
        EXPECT_EQ(s.erreurs,
                  "korvane-solve : Impossible de créer le fichier Solution000002.txt : " +
                      c.raison + "\n");
        EXPECT_EQ(contenu_fichier(precieux), std::string(3500, 'p'));
        EXPECT_FALSE(fs::exists(autre / "cree.txt"));
        EXPECT_EQ(contenu_fichier("Solution000001.txt").size(), 772u);
    }
}

// A program started with its standard input and output on pipes of the test.
struct Processus {
    pid_t pid = -1;
    int entree = -1, sortie = -1, erreurs = -1;

    // With `groupe`, the program leads a process group of its own, as a shell's job: a signal
    // to the group reaches it and the programs it starts.
    explicit Processus(const std::vector<std::string>& arguments, bool groupe = false) {
        int e[2], s[2], r[2];
        if (::pipe(e) != 0 || ::pipe(s) != 0 || ::pipe(r) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            if (groupe) ::setpgid(0, 0);
            std::signal(SIGINT, SIG_DFL); // as from a terminal, whatever started the tests
            ::dup2(e[0], 0);
            ::dup2(s[1], 1);
            ::dup2(r[1], 2);
            for (int fd : {e[0], e[1], s[0], s[1], r[0], r[1]}) ::close(fd);
            std::vector<char*> argv;
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(e[0]);
        ::close(s[1]);
        ::close(r[1]);
        entree = e[1];
        sortie = s[0];
        erreurs = r[0];
    }
    // Reads from `fd` up to and including the next LF.
    static std::string ligne(int fd) {
        std::string texte;
        char c;
        while (::read(fd, &c, 1) == 1) {
            texte += c;
            if (c == '\n') break;
        }
        return texte;
    }
    static std::string tout(int fd) {
        std::string texte;
        char tampon[4096];
        for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;) texte.append(tampon, n);
        return texte;
    }
    int attend() {
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        pid = -1;
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }
    ~Processus() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            attend();
        }
        for (int fd : {entree, sortie, erreurs})
            if (fd >= 0) ::close(fd);
    }
};

const std::string korvane_solve = std::string(KORVANE_BINARY_DIR) + "/tools/korvane-solve";

// --pdf to a name that cannot take the booklet: refused at once, naming the file, before even
// korvane-cahier is started (a copy of korvane-solve without it says so, not that it cannot
// start it), so before any grid is dealt; nothing is written, created or waited on.
TEST(KorvaneSolve, CahierVersUnNomRefuse) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    const fs::path seul = autre / "seul" / "korvane-solve";
    fs::create_directory(seul.parent_path());
    fs::copy_file(korvane_solve, seul);
    DossierTemporaire dossier;
    for (const fs::path& d : {autre, dossier.chemin()}) ::chmod(d.c_str(), 0777);
    fs::create_directory("dossier.pdf");
    fs::create_directory("lecture");
    ::chmod("lecture", 0555);
    fs::create_symlink("absent.pdf", "casse.pdf");
    fs::create_symlink("boucle.pdf", "boucle.pdf");
    fs::create_symlink("/dev/null", "vers_null.pdf");
    ASSERT_EQ(::mkfifo("tube.pdf", 0666), 0);
    const bool peripherique = ::mknod("nul.pdf", S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string pas_ordinaire =
        "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
    const struct {
        std::string nom, message;
    } cas[] = {
        {"dossier.pdf", "Impossible d'enregistrer le fichier dossier.pdf : c'est un dossier"},
        {"tube.pdf", "Impossible d'enregistrer le fichier tube.pdf : " + pas_ordinaire},
        {"vers_null.pdf", "Impossible d'enregistrer le fichier vers_null.pdf : " + pas_ordinaire},
        {"nul.pdf", "Impossible d'enregistrer le fichier nul.pdf : " + pas_ordinaire},
        {"casse.pdf", "Impossible d'enregistrer le fichier casse.pdf : c'est un lien symbolique "
                      "vers un fichier introuvable"},
        {"boucle.pdf",
         "Impossible d'enregistrer le fichier boucle.pdf : trop de liens symboliques"},
        {"absent/c.pdf",
         "Impossible de créer le fichier absent/c.pdf : fichier ou dossier introuvable"},
    };
    const std::string avant = test::releve(".");
    const auto refuse = [&](const std::string& nom, const std::string& message) {
        for (const auto& [programme, nombre] :
             {std::pair{korvane_solve, "2"}, std::pair{seul.string(), "1000000"}}) {
            const Sortie s =
                lance("--generate facile --nombre " + std::string(nombre) + " --pdf " + nom, autre,
                      programme);
            EXPECT_EQ(s.statut, 1) << nom;
            EXPECT_EQ(s.sortie, "");
            EXPECT_EQ(s.erreurs, "korvane-solve : " + message + "\n");
        }
    };
    for (const auto& c : cas)
        if (c.nom != "nul.pdf" || peripherique) refuse(c.nom, c.message);
    // A folder the user may not write in. The outputs are the user's own files.
    for (const char* sortie : {"out", "err"}) fs::remove(autre / sortie);
    comme_utilisateur([&] {
        refuse("lecture/c.pdf",
               "Impossible de créer le fichier lecture/c.pdf : permission refusée");
    });
    EXPECT_EQ(test::releve("."), avant);
}

// Ctrl+C during a booklet reaches korvane-solve and korvane-cahier alike, as a terminal sends it
// to the whole job: korvane-cahier says how many grids came, and nothing is left beside the
// booklet's name, not even the temporary file it was drawing into.
TEST(KorvaneSolve, InterruptionDuCahierNeLaisseRien) {
    if (!fs::exists(KORVANE_BINARY_DIR "/tools/korvane-cahier")) GTEST_SKIP() << "no Qt";
    DossierTemporaire dossier;
    Processus p({korvane_solve, "--generate", "diabolique", "--seed", "1", "--nombre", "100000",
                 "--pdf", "c.pdf"},
                true);
    ASSERT_GT(p.pid, 0);
    // The booklet's temporary file shows once korvane-cahier is drawing.
    const auto commence = [] {
        for (const auto& entree : fs::directory_iterator("."))
            if (entree.path().filename().string().starts_with(".c.pdf.")) return true;
        return false;
    };
    for (int i = 0; i < 6000 && !commence(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(commence());
    ::kill(-p.pid, SIGINT);
    // The end of standard error: both programs have ended.
    const std::string erreurs = Processus::tout(p.erreurs);
    EXPECT_EQ(p.attend(), -1) << "ended by the signal";
    EXPECT_NE(erreurs.find(" grille(s) reçue(s) sur 100000 : c.pdf n'est pas écrit\n"),
              std::string::npos)
        << erreurs;
    EXPECT_TRUE(fs::is_empty(".")) << test::releve(".");
}

// Each answer comes as soon as its line is read: the next line is written only once the
// answer to the one before has been read back.
TEST(KorvaneSolve, ReponsesAuFurEtAMesure) {
    for (const char* mode : {"--count", "--check"}) {
        Processus p({korvane_solve, mode, "/dev/stdin"});
        ASSERT_GT(p.pid, 0);
        const std::string unique =
            "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79\n";
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(::write(p.entree, unique.data(), unique.size()),
                      static_cast<ssize_t>(unique.size()));
            EXPECT_EQ(Processus::ligne(p.sortie),
                      std::string(mode) == "--count" ? "1\n" : "unique\n");
        }
        ::close(p.entree);
        p.entree = -1;
        EXPECT_EQ(Processus::tout(p.sortie), "");
        EXPECT_EQ(p.attend(), 0);
    }
}

// Ctrl+C stops a solve: it says how many solution files were written, and those stay, whole.
TEST(KorvaneSolve, InterruptionDitCombienDeFichiers) {
    DossierTemporaire dossier;
    ecrit_fichier_test("vide.txt", std::string(9, '0') + "\n" + std::string(9, '0') + "\n" +
                                       std::string(9, '0') + "\n" + std::string(9, '0') + "\n" +
                                       std::string(9, '0') + "\n" + std::string(9, '0') + "\n" +
                                       std::string(9, '0') + "\n" + std::string(9, '0') + "\n" +
                                       std::string(9, '0') + "\n");
    Processus p({korvane_solve, "vide.txt"});
    ASSERT_GT(p.pid, 0);
    // An empty grid has more solutions than any run could write: wait for a few files.
    for (int i = 0; i < 6000 && !fs::exists("Solution000050.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists("Solution000050.txt"));
    ::kill(p.pid, SIGINT);
    const std::string erreurs = Processus::tout(p.erreurs);
    EXPECT_EQ(p.attend(), 130);
    EXPECT_EQ(Processus::tout(p.sortie), "");
    std::uint64_t ecrits = 0;
    while (fs::exists(nom_solution(ecrits + 1))) ++ecrits;
    EXPECT_GE(ecrits, 50u);
    EXPECT_EQ(erreurs, "korvane-solve : Interrompu : " + std::to_string(ecrits) +
                           " fichiers de solution écrits (Solution000001.txt à " +
                           nom_solution(ecrits) + ").\n");
    EXPECT_EQ(contenu_fichier(nom_solution(ecrits)).size(), 772u);
    std::uint64_t fichiers = 0;
    pour_chaque_solution([&](const std::string&) { return ++fichiers, true; });
    EXPECT_EQ(fichiers, ecrits);
}

// --print stopped by Ctrl+C: whole lines only, as many as it says it printed, and no file.
TEST(KorvaneSolve, InterruptionDeLAffichage) {
    DossierTemporaire dossier;
    ecrit_fichier_test("vide.txt", std::string(81, '.') + "\n");
    Processus p({korvane_solve, "--print", "vide.txt"});
    ASSERT_GT(p.pid, 0);
    // The first line out: the search, and the handler of Ctrl+C before it, have started.
    std::string sortie = Processus::ligne(p.sortie);
    ASSERT_EQ(sortie.size(), 82u) << sortie;
    ::kill(p.pid, SIGINT);
    sortie += Processus::tout(p.sortie);
    const std::string erreurs = Processus::tout(p.erreurs);
    EXPECT_EQ(p.attend(), 130);
    const auto lignes = static_cast<std::size_t>(std::count(sortie.begin(), sortie.end(), '\n'));
    EXPECT_EQ(sortie.size(), lignes * 82);
    EXPECT_EQ(erreurs, "korvane-solve : Interrompu : " + std::to_string(lignes) +
                           (lignes > 1 ? " solutions affichées.\n" : " solution affichée.\n"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// On a terminal the progress says which grid of how many is being counted.
TEST(KorvaneSolve, ProgressionSurUnTerminal) {
    if (::access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1)";
    DossierTemporaire dossier;
    const std::string unique =
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79\n";
    ecrit_fichier_test("grilles.txt", unique + unique + std::string(81, '.') + "\n" + unique);
    // The third grid, empty, never ends: the run is stopped once the progress has shown (a
    // minute at most, for a machine under load).
    Processus p(
        {"/usr/bin/script", "-qfec", "'" + korvane_solve + "' --count grilles.txt", "/dev/null"});
    ASSERT_GT(p.pid, 0);
    const std::string attendu = "\rgrille 3 sur 4, ";
    std::string ecran;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ecran.find(attendu) == std::string::npos && std::chrono::steady_clock::now() < limite) {
        pollfd attente{p.sortie, POLLIN, 0};
        if (::poll(&attente, 1, 100) <= 0) continue;
        char tampon[512];
        const ssize_t lu = ::read(p.sortie, tampon, sizeof tampon);
        if (lu <= 0) break;
        ecran.append(tampon, static_cast<std::size_t>(lu));
    }
    ::kill(p.pid, SIGINT);
    p.attend();
    EXPECT_NE(ecran.find(attendu), std::string::npos) << ecran;
}

// A solve that fills a tiny file system: status 1, the French message naming the file that
// could not be written, and no solution file left cut short or empty. The file system is a
// tmpfs of 64 KiB mounted in a user namespace of the test's own; without one the test is
// skipped.
TEST(KorvaneSolve, PetitSystemeDeFichiersPlein) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no user namespace to mount a tmpfs in";
    DossierTemporaire sorties;
    const fs::path point = sorties.chemin() / "petit";
    fs::create_directory(point);
    // Inside the namespace: mount, solve there, then list what is left as "size name" lines.
    const fs::path script = sorties.chemin() / "script.sh";
    ecrit_fichier_test(script, "mount -t tmpfs -o size=64k tmpfs '" + point.string() +
                                   "' || exit 1\ncd '" + point.string() +
                                   "'\n'" KORVANE_BINARY_DIR
                                   "/tools/korvane-solve' '" KORVANE_SOURCE_DIR
                                   "/grids/centaines.txt' 2>'" +
                                   (sorties.chemin() / "err").string() +
                                   "'\necho \"statut $?\"\nwc -c Solution*.txt\n");
    const std::string commande = "unshare -rm sh '" + script.string() + "' >'" +
                                 (sorties.chemin() / "out").string() + "' 2>&1";
    ASSERT_EQ(std::system(commande.c_str()), 0) << contenu_fichier(sorties.chemin() / "out");
    std::istringstream sortie(contenu_fichier(sorties.chemin() / "out"));
    std::string ligne;
    std::getline(sortie, ligne); // the count korvane-solve prints on success: none here
    if (ligne.rfind("statut", 0) != 0) std::getline(sortie, ligne);
    EXPECT_EQ(ligne, "statut 1");
    const std::string erreurs = contenu_fichier(sorties.chemin() / "err");
    EXPECT_NE(erreurs.find(" : plus de place sur le périphérique"), std::string::npos) << erreurs;
    int fichiers = 0;
    for (std::string taille, nom; sortie >> taille >> nom;) {
        if (nom == "total") continue;
        EXPECT_EQ(taille, "772") << nom;
        EXPECT_EQ(nom, nom_solution(static_cast<std::uint64_t>(fichiers) + 1));
        ++fichiers;
    }
    EXPECT_GT(fichiers, 0);
    EXPECT_LT(fichiers, 711);
    EXPECT_NE(erreurs.find(nom_solution(static_cast<std::uint64_t>(fichiers) + 1)),
              std::string::npos)
        << erreurs;
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// Puzzles whose rating the reference rater gives, with the hardest technique.
const struct {
    const char* grille;
    const char* ligne;
} cotees[] = {
    {"080200400570000100002300000820090005000715000700020041000006700003000018007009050",
     "3.4 paire cachée"},
    {"600050007030000000080409200015300000008000300000007590009501030000000080200070004",
     "2.6 pointage"},
    {"210950004090060037000700000000000308920000015805000000000002000680010040100047096",
     "4.3 X-chaîne à deux liens forts"},
    {"000050000000206000064000390045000810000020000000107000053000980090804060100030004",
     "3.0 paire nue"},
    {"53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79",
     "1.2 singleton caché"},
    // Not exactly one solution: the word of --check.
    {".123456789.......................................................................", "aucune"},
    {"1........1.......................................................................",
     "conflit"},
    {"000000000000000000000000000000000000000000000000000000000000000000000000000000000",
     "plusieurs"},
};

// One line a puzzle, in the file's order, on one thread or several; nothing else printed.
TEST(KorvaneSolve, Cote) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    std::string lignes, attendu;
    for (int k = 0; k < 4; ++k)
        for (const auto& c : cotees) {
            lignes += std::string(c.grille) + (k % 2 ? "\r\n" : "\n");
            attendu += std::string(c.ligne) + "\n";
        }
    ecrit_fichier_test("grilles.txt", lignes);
    for (const char* arguments : {"--rate grilles.txt", "--threads 1 --rate grilles.txt",
                                  "--rate --threads 5 grilles.txt"}) {
        const Sortie s = lance(arguments, autre);
        EXPECT_EQ(s.statut, 0) << arguments;
        EXPECT_EQ(s.sortie, attendu) << arguments;
        EXPECT_EQ(s.erreurs, "") << arguments;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

    // A faulty line: the lines before it are answered, then the same message as --check.
    ecrit_fichier_test("mauvaises.txt",
                       std::string(cotees[0].grille) + "\n" + cotees[1].grille + "\n1234\n");
    const Sortie mauvaise = lance("--rate mauvaises.txt", autre);
    EXPECT_EQ(mauvaise.statut, 2);
    EXPECT_EQ(mauvaise.sortie, std::string(cotees[0].ligne) + "\n" + cotees[1].ligne + "\n");
    EXPECT_EQ(mauvaise.erreurs, lance("--check mauvaises.txt", autre).erreurs);
    EXPECT_NE(mauvaise.erreurs.find("ligne 3"), std::string::npos) << mauvaise.erreurs;
}

// The steps of the first grid, one sentence a line, then the solution; a grid without exactly
// one solution gets its verdict instead.
TEST(KorvaneSolve, Explique) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string solution =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    ecrit_fichier_test("grilles.txt",
                       std::string(cotees[4].grille) + "\n" + cotees[0].grille + "\n");
    const Sortie s = lance("--explain grilles.txt", autre);
    EXPECT_EQ(s.statut, 0) << s.erreurs;
    EXPECT_EQ(s.erreurs, "");
    std::istringstream flux(s.sortie);
    std::vector<std::string> lignes;
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    ASSERT_GE(lignes.size(), 2u);
    EXPECT_EQ(lignes.back(), solution);
    // Each open cell is placed by one step at least.
    EXPECT_GE(lignes.size() - 1, 51u);
    for (std::size_t i = 0; i + 1 < lignes.size(); ++i) {
        EXPECT_TRUE(lignes[i].starts_with("Singleton ") ||
                    lignes[i].starts_with("Dernière case libre : "))
            << lignes[i];
        EXPECT_TRUE(lignes[i].ends_with(".")) << lignes[i];
    }
    EXPECT_EQ(lignes[0], "Singleton caché : dans le carré 2, le 8 ne peut aller qu'en L1C6.");

    // A hard grid is explained to its end too.
    ecrit_fichier_test("dure.txt", std::string(cotees[2].grille) + "\n");
    const Sortie dure = lance("--explain dure.txt", autre);
    EXPECT_EQ(dure.statut, 0) << dure.erreurs;
    EXPECT_NE(dure.sortie.find("X-chaîne"), std::string::npos);
    const std::string derniere = dure.sortie.substr(dure.sortie.size() - 82);
    EXPECT_EQ(derniere.find('0'), std::string::npos) << derniere;
    EXPECT_EQ(lance("--check dure.txt", autre).sortie, "unique\n");

    for (int k = 5; k < 8; ++k) {
        ecrit_fichier_test("sans.txt", std::string(cotees[k].grille) + "\n");
        const Sortie sans = lance("--explain sans.txt", autre);
        EXPECT_EQ(sans.statut, 0);
        EXPECT_EQ(sans.sortie, std::string(cotees[k].ligne) + "\n");
    }
}

// A JSON value as the tests read --explain --json back: a strict reader of its own, so that a
// line it accepts is JSON for any reader.
struct Json {
    enum Genre { nul, booleen, nombre, chaine, tableau, objet } genre = nul;
    bool vrai = false;
    double valeur = 0;
    std::string texte; // a string's value, or a number as written
    std::vector<Json> elements;
    std::vector<std::pair<std::string, Json>> membres;

    const Json* membre(std::string_view nom) const {
        for (const auto& [cle, v] : membres)
            if (cle == nom) return &v;
        return nullptr;
    }
};

class LecteurJson {
public:
    explicit LecteurJson(std::string_view t) : t_(t) {}

    // The whole text as one value, or nothing when it is not JSON.
    std::optional<Json> lit() {
        Json v;
        if (!valeur(v)) return std::nullopt;
        blancs();
        if (i_ != t_.size()) return std::nullopt;
        return v;
    }

private:
    void blancs() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }
    bool mot(std::string_view m) {
        if (t_.substr(i_, m.size()) != m) return false;
        i_ += m.size();
        return true;
    }
    bool chiffres() {
        const std::size_t debut = i_;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        return i_ > debut;
    }
    bool valeur(Json& v) {
        blancs();
        if (i_ == t_.size()) return false;
        const char c = t_[i_];
        if (c == '{') return objet(v);
        if (c == '[') return tableau(v);
        if (c == '"') {
            v.genre = Json::chaine;
            return chaine(v.texte);
        }
        if (mot("true") || mot("false")) {
            v.genre = Json::booleen;
            v.vrai = t_[i_ - 1] == 'e' && t_[i_ - 2] == 'u';
            return true;
        }
        if (mot("null")) return true;
        const std::size_t debut = i_;
        if (t_[i_] == '-') ++i_;
        if (i_ < t_.size() && t_[i_] == '0')
            ++i_;
        else if (!chiffres())
            return false;
        if (i_ < t_.size() && t_[i_] == '.' && (++i_, !chiffres())) return false;
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            ++i_;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            if (!chiffres()) return false;
        }
        v.genre = Json::nombre;
        v.texte = t_.substr(debut, i_ - debut);
        v.valeur = std::stod(v.texte);
        return true;
    }
    bool chaine(std::string& s) {
        ++i_;
        while (i_ < t_.size() && t_[i_] != '"') {
            const auto c = static_cast<unsigned char>(t_[i_++]);
            if (c < 0x20) return false;
            if (c != '\\') {
                s += static_cast<char>(c);
                continue;
            }
            if (i_ == t_.size()) return false;
            const char e = t_[i_++];
            const std::string_view simples = "\"\\/bfnrt", valeurs = "\"\\/\b\f\n\r\t";
            if (const auto k = simples.find(e); k != std::string_view::npos) {
                s += valeurs[k];
            } else if (e == 'u' && i_ + 4 <= t_.size()) {
                // Only what a writer escapes here: control characters.
                const int code = std::stoi(std::string(t_.substr(i_, 4)), nullptr, 16);
                if (code >= 0x80) return false;
                s += static_cast<char>(code);
                i_ += 4;
            } else {
                return false;
            }
        }
        if (i_ == t_.size()) return false;
        ++i_;
        return true;
    }
    bool tableau(Json& v) {
        v.genre = Json::tableau;
        ++i_;
        blancs();
        if (mot("]")) return true;
        for (;;) {
            v.elements.emplace_back();
            if (!valeur(v.elements.back())) return false;
            blancs();
            if (mot("]")) return true;
            if (!mot(",")) return false;
        }
    }
    bool objet(Json& v) {
        v.genre = Json::objet;
        ++i_;
        blancs();
        if (mot("}")) return true;
        for (;;) {
            blancs();
            std::string cle;
            if (i_ == t_.size() || t_[i_] != '"' || !chaine(cle)) return false;
            blancs();
            if (!mot(":")) return false;
            v.membres.emplace_back(cle, Json{});
            if (!valeur(v.membres.back().second)) return false;
            blancs();
            if (mot("}")) return true;
            if (!mot(",")) return false;
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

// Strings escaped so that any reader gets them back byte for byte, commas where they belong.
TEST(KorvaneSolve, EcrivainJson) {
    const struct {
        std::string valeur, ecrit;
    } chaines[] = {
        {"", R"("")"},
        {"ligne 5, colonne 2 : « singleton caché »",
         R"("ligne 5, colonne 2 : « singleton caché »")"},
        {"l'un \"et\" l'autre", R"("l'un \"et\" l'autre")"},
        {"a\\b", R"("a\\b")"},
        {"1\n2\t3\r", R"("1\n2\t3\r")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("\0z", 2), R"("\u0000z")"},
    };
    for (const auto& c : chaines) {
        const std::string ecrit = EcrivainJson().chaine(c.valeur).texte();
        EXPECT_EQ(ecrit, c.ecrit);
        const auto relu = LecteurJson(ecrit).lit();
        ASSERT_TRUE(relu) << ecrit;
        EXPECT_EQ(relu->texte, c.valeur);
    }
    EcrivainJson json;
    json.ouvre('{').cle("a").ouvre('[').ferme(']').cle("b").ouvre('[').ouvre('[').nombre(1);
    json.nombre(-2).ferme(']').ouvre('[').booleen(true).booleen(false).ferme(']').ferme(']');
    json.cle("c").brut("4.2").cle("d").ouvre('{').ferme('}').ferme('}');
    EXPECT_EQ(json.texte(), R"({"a":[],"b":[[1,-2],[true,false]],"c":4.2,"d":{}})");
    EXPECT_TRUE(LecteurJson(json.texte()).lit());
    // The reader refuses what is not JSON: the checks below would otherwise prove nothing.
    for (const char* faux : {"{", "{\"a\":1,}", "[1 2]", "\"a\nb\"", "01", "1.", "{a:1}", "[] []"})
        EXPECT_FALSE(LecteurJson(faux).lit()) << faux;
}

// The lines of a text, without their LF.
std::string texte_chiffres(const Chiffres& g) {
    std::string s;
    for (const auto c : g) s += static_cast<char>('0' + c);
    return s;
}

std::vector<std::string> lignes_de(const std::string& texte) {
    std::istringstream flux(texte);
    std::vector<std::string> lignes;
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

// A candidate as the JSON gives it: [ligne, colonne, chiffre] (and its truth for a link).
struct Candidat {
    int c = -1, d = 0;
    bool vrai = false;
};

std::optional<Candidat> candidat_de(const Json& v, bool avec_verite) {
    if (v.genre != Json::tableau || v.elements.size() != (avec_verite ? 4u : 3u))
        return std::nullopt;
    int n[3];
    for (int k = 0; k < 3; ++k) {
        const Json& x = v.elements[k];
        if (x.genre != Json::nombre ||
            x.texte.find_first_not_of("0123456789") != std::string::npos || x.valeur < 1 ||
            x.valeur > 9)
            return std::nullopt;
        n[k] = static_cast<int>(x.valeur);
    }
    if (avec_verite && v.elements[3].genre != Json::booleen) return std::nullopt;
    return Candidat{(n[0] - 1) * 9 + n[1] - 1, n[2], avec_verite && v.elements[3].vrai};
}

// A chain link as read back; a nested link's rule is a sub-chain, in `sous`.
struct Lien;
struct SuiteJson {
    std::vector<Lien> liens;
    std::vector<int> contradiction;
    bool a_contradiction = false;
};
struct Lien {
    int id = 0;
    Candidat fait;
    std::string regle; // "" for a sub-chain
    std::vector<int> appuis;
    std::vector<SuiteJson> sous; // one, for a nested link
};

// One step of --explain --json read back; `raison` says what is wrong when it is not as
// documented.
struct EtapeJson {
    std::string technique, texte, raison;
    double cotation = 0;
    std::vector<Candidat> places, retraits;
    SuiteJson chaine_json;           // a loop's or a contradiction's links
    std::vector<SuiteJson> branches; // forcing chains of a cell or a unit
    bool chaine = false;
};

std::vector<int> ids_de(const Json& tableau) {
    std::vector<int> ids;
    for (const Json& a : tableau.elements) ids.push_back(static_cast<int>(a.valeur));
    return ids;
}

// The members of a chain ("liens", and "contradiction" when it ends on one) into `suite`; an
// error message, or "" when they are as documented.
std::string lit_suite(const Json& objet, SuiteJson& suite) {
    const Json *liens = objet.membre("liens"), *contradiction = objet.membre("contradiction");
    if (!liens || liens->genre != Json::tableau || liens->elements.empty()) return "liens";
    if (objet.membres.size() != (contradiction ? 2u : 1u)) return "champs de chaîne en trop";
    if (contradiction) {
        if (contradiction->genre != Json::tableau || contradiction->elements.empty())
            return "contradiction";
        suite.contradiction = ids_de(*contradiction);
        suite.a_contradiction = true;
    }
    for (std::size_t i = 0; i < liens->elements.size(); ++i) {
        const Json& l = liens->elements[i];
        const Json *id = l.membre("id"), *fait = l.membre("fait"), *regle = l.membre("regle"),
                   *appuis = l.membre("appuis");
        const std::string nom = "lien " + std::to_string(i);
        if (l.genre != Json::objet || l.membres.size() != 4 || !id || id->genre != Json::nombre ||
            !fait || !regle || (regle->genre != Json::chaine && regle->genre != Json::objet) ||
            !appuis || appuis->genre != Json::tableau)
            return nom;
        Lien lien;
        lien.id = static_cast<int>(id->valeur);
        if (!suite.liens.empty() && lien.id <= suite.liens.back().id) return nom + " : id";
        const auto c = candidat_de(*fait, true);
        if (!c) return "fait du " + nom;
        lien.fait = *c;
        if (regle->genre == Json::chaine) {
            lien.regle = regle->texte;
        } else {
            lien.sous.emplace_back();
            if (std::string r = lit_suite(*regle, lien.sous[0]); !r.empty()) return r;
            if (!lien.sous[0].a_contradiction) return "sous-chaîne sans contradiction";
        }
        for (const Json& a : appuis->elements) {
            if (a.genre != Json::nombre || a.valeur < 0 || a.valeur >= lien.id)
                return "appui du " + nom;
            lien.appuis.push_back(static_cast<int>(a.valeur));
        }
        suite.liens.push_back(std::move(lien));
    }
    return "";
}

EtapeJson etape_json(const std::string& ligne) {
    EtapeJson e;
    const auto objet = LecteurJson(ligne).lit();
    if (!objet || objet->genre != Json::objet) return e.raison = "pas un objet JSON", e;
    std::vector<std::string> noms;
    for (const auto& m : objet->membres) noms.push_back(m.first);
    const Json *technique = objet->membre("technique"), *cotation = objet->membre("cotation"),
               *places = objet->membre("places"), *retraits = objet->membre("retraits"),
               *texte = objet->membre("texte"), *liens = objet->membre("liens"),
               *contradiction = objet->membre("contradiction"),
               *branches = objet->membre("branches");
    if (!technique || technique->genre != Json::chaine) return e.raison = "technique", e;
    if (!cotation || cotation->genre != Json::nombre ||
        cotation->texte.find('.') != cotation->texte.size() - 2)
        return e.raison = "cotation", e;
    if (!texte || texte->genre != Json::chaine) return e.raison = "texte", e;
    if (liens && branches) return e.raison = "liens et branches", e;
    if (noms.size() != 5u + (liens || branches) + (contradiction != nullptr))
        return e.raison = "champs en trop", e;
    e.technique = technique->texte;
    e.cotation = cotation->valeur;
    e.texte = texte->texte;
    for (const auto& [liste, champ] : {std::pair{places, &e.places}, {retraits, &e.retraits}}) {
        if (!liste || liste->genre != Json::tableau) return e.raison = "places ou retraits", e;
        for (const Json& x : liste->elements) {
            const auto c = candidat_de(x, false);
            if (!c) return e.raison = "candidat", e;
            champ->push_back(*c);
        }
    }
    if (e.places.size() > 1) return e.raison = "plus d'une place", e;
    for (std::size_t i = 1; i < e.retraits.size(); ++i)
        if (std::pair(e.retraits[i - 1].c, e.retraits[i - 1].d) >=
            std::pair(e.retraits[i].c, e.retraits[i].d))
            return e.raison = "retraits hors d'ordre", e;
    e.chaine = liens || branches;
    if (liens) {
        Json chaine;
        chaine.membres.emplace_back("liens", *liens);
        if (contradiction) chaine.membres.emplace_back("contradiction", *contradiction);
        e.raison = lit_suite(chaine, e.chaine_json);
    } else if (branches) {
        if (branches->genre != Json::tableau || branches->elements.size() < 2)
            return e.raison = "branches", e;
        for (const Json& b : branches->elements) {
            e.branches.emplace_back();
            if (b.genre != Json::objet) return e.raison = "branche", e;
            e.raison = lit_suite(b, e.branches.back());
            if (e.raison.empty() && e.branches.back().a_contradiction)
                e.raison = "branche contradictoire";
            if (!e.raison.empty()) return e;
        }
    }
    return e;
}

// Grids with steps of every kind: the sample grids' fixtures and, from each file of rated
// puzzles, a few spread through it.
std::vector<std::string> grilles_a_expliquer(int par_fichier) {
    std::vector<std::string> grilles;
    for (const int k : {0, 1, 2, 3, 4}) grilles.push_back(cotees[k].grille);
    for (const char* nom : {"easy.txt", "medium.txt", "hard.txt", "diabolical.txt"}) {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/solver/notees/" + nom);
        std::vector<std::string> toutes;
        for (std::string ligne; std::getline(in, ligne);) toutes.push_back(ligne.substr(0, 81));
        EXPECT_FALSE(toutes.empty()) << nom;
        const std::size_t pas = std::max<std::size_t>(1, toutes.size() / par_fichier);
        for (std::size_t i = 0; i < toutes.size(); i += pas) grilles.push_back(toutes[i]);
    }
    return grilles;
}

bool voisines(int a, int b) {
    return a != b &&
           (a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3));
}

// The state of the grid as the lines' placements and removals leave it.
struct EtatJson {
    std::array<std::uint8_t, 81> valeur{};
    std::array<std::uint16_t, 81> candidats{};
    bool a(const Candidat& x) const { return !valeur[x.c] && (candidats[x.c] >> (x.d - 1) & 1); }
    void retire(const Candidat& x) {
        candidats[x.c] &= static_cast<std::uint16_t>(~(1u << (x.d - 1)));
    }
    // A step's removals, then its placement, which its peers' candidates make way for.
    void applique(const EtapeJson& e) {
        for (const Candidat& r : e.retraits) retire(r);
        for (const Candidat& p : e.places) {
            valeur[p.c] = static_cast<std::uint8_t>(p.d);
            candidats[p.c] = 0;
            for (int q = 0; q < 81; ++q)
                if (voisines(p.c, q)) retire({q, p.d, false});
        }
    }
};

// Each step of --explain --json is the matching --explain line as an object: its sentence, and
// placements and removals that, applied in order, keep every digit of the solution and reach
// the grid the text reaches. A grid that cannot be explained gets its verdict as an object.
TEST(KorvaneSolve, ExpliqueEnJson) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    std::set<std::string> noms;
    for (int t = 0; t <= static_cast<int>(Technique::chaines_imbriquees); ++t)
        noms.insert(nom_technique(static_cast<Technique>(t)));
    for (const std::string& grille : grilles_a_expliquer(3)) {
        SCOPED_TRACE(grille);
        ecrit_fichier_test("g.txt", grille + "\n");
        const Sortie texte = lance("--explain g.txt", autre);
        const Sortie json = lance("--explain --json g.txt", autre);
        ASSERT_EQ(json.statut, 0) << json.erreurs;
        EXPECT_EQ(json.erreurs, "");
        const auto phrases = lignes_de(texte.sortie);
        const auto lignes = lignes_de(json.sortie);
        ASSERT_EQ(lignes.size() + 1, phrases.size());
        ASSERT_TRUE(json.sortie.ends_with("\n"));
        std::array<std::uint8_t, 81> chiffres{};
        for (int c = 0; c < 81; ++c) chiffres[c] = static_cast<std::uint8_t>(grille[c] - '0');
        const Note note = note_grille(chiffres);
        ASSERT_EQ(note.solutions, 1);
        const EtatRaisonnement depart = etat_de(chiffres);
        EtatJson etat{depart.valeur, depart.candidats};
        for (std::size_t i = 0; i < lignes.size(); ++i) {
            const EtapeJson e = etape_json(lignes[i]);
            ASSERT_EQ(e.raison, "") << lignes[i];
            EXPECT_EQ(e.texte, phrases[i]);
            EXPECT_TRUE(noms.count(e.technique)) << e.technique;
            // The sentence opens on its technique's name.
            std::string nom = e.technique;
            nom[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
            EXPECT_EQ(e.texte.rfind(nom + " : ", 0), 0u) << lignes[i];
            EXPECT_TRUE(e.cotation >= 1.0 && e.cotation < 20) << lignes[i];
            EXPECT_FALSE(e.places.empty() && e.retraits.empty()) << lignes[i];
            for (const Candidat& r : e.retraits) {
                EXPECT_TRUE(etat.a(r)) << lignes[i];
                EXPECT_NE(r.d, note.solution[r.c]) << lignes[i];
            }
            for (const Candidat& p : e.places) {
                EXPECT_TRUE(etat.a(p)) << lignes[i];
                EXPECT_EQ(p.d, note.solution[p.c]) << lignes[i];
            }
            etat.applique(e);
        }
        std::string finale;
        for (const auto v : etat.valeur) finale += static_cast<char>('0' + v);
        EXPECT_EQ(finale, phrases.back());
    }
    for (int k = 5; k < 8; ++k) {
        ecrit_fichier_test("sans.txt", std::string(cotees[k].grille) + "\n");
        const Sortie sans = lance("--explain --json sans.txt", autre);
        EXPECT_EQ(sans.statut, 0);
        EXPECT_EQ(sans.sortie, "{\"verdict\":\"" + std::string(cotees[k].ligne) + "\"}\n");
    }
}

// What the links of the chain steps are checked for, over the rated puzzles.
enum Controle {
    present,   // the link's candidate is in the grid before the step
    appuis_ok, // it rests only on earlier links of its chain or of the chains around it
    hypothese, // each chain starts from its assumption: the opposite of what it proves
    regle_ok,  // its stated supports give it by its rule: a true peer, a true candidate of the
               // cell, every other candidate of the cell false, every other place false
    contradiction_ok,  // a chain's end: a candidate true and false, a cell or a unit emptied
    branches_ok,       // the branches are every candidate of a cell or place of a digit in a
                       // unit, and each ends on the step's conclusion
    retrait_de_boucle, // a loop's removal: a weak link of the loop rules it out at both ends
    nombre_controles
};
const char* const noms_controles[] = {"présent",       "appuis",   "hypothèse",        "règle",
                                      "contradiction", "branches", "retrait de boucle"};

// The units (rows, columns, boxes) of cell c.
std::array<int, 3> unites_de(int c) {
    return {c / 9, 9 + c % 9, 18 + c / 27 * 3 + c % 9 / 3};
}
bool dans(int q, int u) {
    const auto us = unites_de(q);
    return std::find(us.begin(), us.end(), u) != us.end();
}

// Checks the links of step `e`, read in the grid `etat` before it, counting each check that
// passes and each that fails (told in `echecs`).
class ControleLiens {
public:
    ControleLiens(const EtapeJson& e, const EtatJson& etat,
                  std::array<std::array<int, 2>, nombre_controles>& comptes,
                  std::vector<std::string>& echecs)
        : e_(e), etat_(etat), comptes_(comptes), echecs_(echecs) {}

    void controle() {
        if (e_.technique.find("en boucle") != std::string::npos) return boucle();
        if (!e_.branches.empty()) return branches();
        const SuiteJson& s = e_.chaine_json;
        // A contradiction's assumption: the candidate it removes is assumed true, the one it
        // places assumed false.
        const Candidat& h = s.liens[0].fait;
        bool ok = s.liens[0].regle == "hypothese";
        if (!e_.places.empty())
            ok = ok && h.c == e_.places[0].c && h.d == e_.places[0].d && !h.vrai;
        else
            ok = ok && e_.retraits.size() == 1 && h.c == e_.retraits[0].c &&
                 h.d == e_.retraits[0].d && h.vrai;
        compte(hypothese, ok, s.liens[0]);
        compte(contradiction_ok, s.a_contradiction, s.liens[0]);
        suite(s, {});
    }

private:
    void compte(Controle c, bool ok, const Lien& l) {
        ++comptes_[c][ok];
        if (ok) return;
        const Candidat& x = l.fait;
        echecs_.push_back(std::string(noms_controles[c]) + ", lien " + std::to_string(l.id) + " " +
                          (l.regle.empty() ? "sous-chaîne" : l.regle) + " [" +
                          std::to_string(x.c / 9 + 1) + "," + std::to_string(x.c % 9 + 1) + "," +
                          std::to_string(x.d) + (x.vrai ? ",true" : ",false") + "] de " +
                          e_.technique + " : " + e_.texte.substr(0, 120));
    }

    // The links of a chain, each resting on earlier links of it or on `visibles` (the links a
    // nested chain may use of the chains around it).
    void suite(const SuiteJson& s, std::set<int> visibles) {
        for (std::size_t i = 0; i < s.liens.size(); ++i) {
            const Lien& l = s.liens[i];
            const Candidat& x = l.fait;
            faits_[l.id] = x;
            compte(present, etat_.a(x), l);
            bool ok = std::all_of(l.appuis.begin(), l.appuis.end(),
                                  [&](int a) { return visibles.count(a) && faits_.count(a); });
            compte(appuis_ok, ok, l);
            compte(regle_ok, regle(l, i == 0), l);
            if (!l.sous.empty()) {
                const SuiteJson& sous = l.sous[0];
                const Candidat& h = sous.liens[0].fait;
                compte(hypothese,
                       sous.liens[0].regle == "hypothese" && h.c == x.c && h.d == x.d &&
                           h.vrai != x.vrai,
                       sous.liens[0]);
                suite(sous, std::set<int>(l.appuis.begin(), l.appuis.end()));
            }
            visibles.insert(l.id);
        }
        if (s.a_contradiction) {
            bool ok = std::all_of(s.contradiction.begin(), s.contradiction.end(),
                                  [&](int a) { return visibles.count(a) > 0; });
            compte(contradiction_ok, ok && contradictoires(s.contradiction), s.liens.back());
        }
    }

    // Whether every candidate (q, y) of `cases` (all digits, or `d`) but `sauf` is false among
    // the facts `ids`.
    bool faux_parmi(const std::vector<int>& ids, int q, int y) const {
        for (const int a : ids) {
            const auto it = faits_.find(a);
            if (it != faits_.end() && it->second.c == q && it->second.d == y && !it->second.vrai)
                return true;
        }
        return false;
    }
    bool case_videe(const std::vector<int>& ids, int c, int sauf) const {
        for (int y = 1; y <= 9; ++y)
            if (y != sauf && etat_.a({c, y, false}) && !faux_parmi(ids, c, y)) return false;
        return true;
    }
    bool unite_videe(const std::vector<int>& ids, int u, int d, int sauf) const {
        bool place = false;
        for (int q = 0; q < 81; ++q) {
            if (!dans(q, u) || q == sauf || !etat_.a({q, d, false})) continue;
            place = true;
            if (!faux_parmi(ids, q, d)) return false;
        }
        return place || sauf >= 0;
    }

    bool regle(const Lien& l, bool premier) const {
        const Candidat& x = l.fait;
        if (l.regle == "hypothese") return premier && l.appuis.empty();
        // Its sub-chain, checked on its own, starts from the opposite: true or false.
        if (!l.sous.empty()) return true;
        auto un_appui = [&](auto&& f) {
            return std::any_of(l.appuis.begin(), l.appuis.end(),
                               [&](int a) { return faits_.count(a) && f(faits_.at(a)); });
        };
        if (l.regle == "voisin")
            return !x.vrai && un_appui([&](const Candidat& s) {
                return s.vrai && s.d == x.d && voisines(s.c, x.c);
            });
        if (l.regle == "exclusion")
            return !x.vrai &&
                   un_appui([&](const Candidat& s) { return s.vrai && s.c == x.c && s.d != x.d; });
        if (l.regle == "case") return x.vrai && case_videe(l.appuis, x.c, x.d);
        if (l.regle == "unite") {
            bool ok = false;
            for (const int u : unites_de(x.c)) ok = ok || unite_videe(l.appuis, u, x.d, x.c);
            return x.vrai && ok;
        }
        if (l.regle == "intersection") return !x.vrai && intersection(l.appuis, x);
        if (l.regle == "paire")
            return !x.vrai && (paire_nue(l.appuis, x) || paire_cachee(l.appuis, x));
        return false;
    }

    // The candidates of cell q still open among the facts `ids`.
    unsigned restants(const std::vector<int>& ids, int q) const {
        unsigned m = 0;
        for (int y = 1; y <= 9; ++y)
            if (etat_.a({q, y, false}) && !faux_parmi(ids, q, y)) m |= 1u << y;
        return m;
    }
    // Whether, in a unit u that meets a unit of x's cell without holding it, every place of x's
    // digit outside that meeting is false: the digit is confined to the meeting.
    bool intersection(const std::vector<int>& ids, const Candidat& x) const {
        for (int u = 0; u < 27; ++u) {
            if (dans(x.c, u)) continue;
            for (const int v : unites_de(x.c)) {
                bool rencontre = false, confine = true;
                for (int q = 0; q < 81; ++q) {
                    if (!dans(q, u)) continue;
                    if (dans(q, v))
                        rencontre = true;
                    else if (etat_.a({q, x.d, false}) && !faux_parmi(ids, q, x.d))
                        confine = false;
                }
                if (rencontre && confine) return true;
            }
        }
        return false;
    }
    // Two other cells of a unit of x with the same two candidates left, x's digit among them.
    bool paire_nue(const std::vector<int>& ids, const Candidat& x) const {
        for (const int u : unites_de(x.c))
            for (int a = 0; a < 81; ++a) {
                if (a == x.c || !dans(a, u)) continue;
                const unsigned m = restants(ids, a);
                if (std::popcount(m) != 2 || !(m >> x.d & 1)) continue;
                for (int b = a + 1; b < 81; ++b)
                    if (b != x.c && dans(b, u) && restants(ids, b) == m) return true;
            }
        return false;
    }
    // Two digits other than x's with their places left in a unit of x's cell only there and in
    // one other cell.
    bool paire_cachee(const std::vector<int>& ids, const Candidat& x) const {
        for (const int u : unites_de(x.c)) {
            std::map<std::vector<int>, int> par_places;
            for (int y = 1; y <= 9; ++y) {
                if (y == x.d) continue;
                std::vector<int> places;
                for (int q = 0; q < 81; ++q)
                    if (dans(q, u) && etat_.a({q, y, false}) && !faux_parmi(ids, q, y))
                        places.push_back(q);
                if (places.size() == 2 && (places[0] == x.c || places[1] == x.c) &&
                    ++par_places[places] == 2)
                    return true;
            }
        }
        return false;
    }

    // The same candidate true and false, or a cell or a unit left with nothing.
    bool contradictoires(const std::vector<int>& ids) const {
        if (ids.size() == 2 && faits_.count(ids[0]) && faits_.count(ids[1])) {
            const Candidat &a = faits_.at(ids[0]), &b = faits_.at(ids[1]);
            if (a.c == b.c && a.d == b.d && a.vrai != b.vrai) return true;
        }
        for (int c = 0; c < 81; ++c)
            if (etat_.candidats[c] && !etat_.valeur[c] && case_videe(ids, c, 0)) return true;
        for (int u = 0; u < 27; ++u)
            for (int d = 1; d <= 9; ++d)
                if (unite_videe(ids, u, d, -1)) return true;
        return false;
    }

    // Every branch starts from one candidate of a cell, or one place of a digit in a unit, all
    // of them, and ends on the step's conclusion.
    void branches() {
        std::vector<Candidat> departs;
        for (const SuiteJson& b : e_.branches) {
            departs.push_back(b.liens[0].fait);
            compte(hypothese, b.liens[0].regle == "hypothese" && b.liens[0].fait.vrai, b.liens[0]);
            suite(b, {});
            const Candidat& fin = b.liens.back().fait;
            const bool ok = !e_.places.empty()
                                ? fin.c == e_.places[0].c && fin.d == e_.places[0].d && fin.vrai
                                : e_.retraits.size() == 1 && fin.c == e_.retraits[0].c &&
                                      fin.d == e_.retraits[0].d && !fin.vrai;
            compte(branches_ok, ok, b.liens.back());
            faits_.clear();
        }
        std::set<std::pair<int, int>> vus;
        for (const Candidat& d : departs) vus.insert({d.c, d.d});
        bool toutes = false;
        const Candidat& p = departs[0];
        std::set<std::pair<int, int>> cellule, unite;
        for (int y = 1; y <= 9; ++y)
            if (etat_.a({p.c, y, false})) cellule.insert({p.c, y});
        toutes = vus == cellule;
        for (const int u : unites_de(p.c)) {
            unite.clear();
            for (int q = 0; q < 81; ++q)
                if (dans(q, u) && etat_.a({q, p.d, false})) unite.insert({q, p.d});
            toutes = toutes || vus == unite;
        }
        compte(branches_ok, toutes, e_.branches[0].liens[0]);
    }

    // A loop's links each rest on the one before; every weak link of it (a true link, then a
    // false one) becomes strong: the digit goes from the cells that see both its ends, another
    // digit from a cell holding both.
    void boucle() {
        const std::vector<Lien>& liens = e_.chaine_json.liens;
        for (const Candidat& r : e_.retraits) {
            bool vu = false;
            for (std::size_t i = 0; i + 1 < liens.size(); ++i) {
                const Candidat &a = liens[i].fait, &b = liens[i + 1].fait;
                if (!a.vrai || b.vrai) continue;
                vu = vu || (a.c != b.c && a.d == r.d && voisines(r.c, a.c) && voisines(r.c, b.c)) ||
                     (a.c == b.c && a.c == r.c && r.d != a.d && r.d != b.d);
            }
            compte(retrait_de_boucle, vu, liens[0]);
        }
        for (std::size_t i = 0; i < liens.size(); ++i) {
            const Lien& l = liens[i];
            const Candidat& x = l.fait;
            compte(present, etat_.a(x), l);
            if (i == 0) {
                compte(hypothese, l.regle == "hypothese" && l.appuis.empty(), l);
                continue;
            }
            compte(appuis_ok, l.appuis == std::vector<int>{liens[i - 1].id}, l);
            const Candidat& s = liens[i - 1].fait;
            const bool meme_case = s.c == x.c && s.d != x.d;
            const bool meme_chiffre = s.d == x.d && voisines(s.c, x.c);
            bool ok = false;
            if (l.regle == "voisin") ok = s.vrai && !x.vrai && meme_chiffre;
            if (l.regle == "exclusion") ok = s.vrai && !x.vrai && meme_case;
            if (l.regle == "case") ok = !s.vrai && x.vrai && meme_case;
            if (l.regle == "unite") ok = !s.vrai && x.vrai && meme_chiffre;
            compte(regle_ok, ok, l);
        }
    }

    const EtapeJson& e_;
    const EtatJson& etat_;
    std::array<std::array<int, 2>, nombre_controles>& comptes_;
    std::vector<std::string>& echecs_;
    std::map<int, Candidat> faits_; // every link seen so far, by id
};

// Counts the links of a chain, its sub-chains' included.
int nombre_liens(const SuiteJson& s) {
    int n = 0;
    for (const Lien& l : s.liens) n += 1 + (l.sous.empty() ? 0 : nombre_liens(l.sous[0]));
    return n;
}

// The chains of the steps of every rated puzzle, and of one of the hardest known grids (its
// chains nest), link by link against the grid before the step: every link by its rule from the
// links it names, every chain to its contradiction or conclusion.
TEST(KorvaneSolve, LiensDesChainesEnJson) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    std::array<std::array<int, 2>, nombre_controles> comptes{};
    std::map<std::string, int> etapes_par_technique;
    int etapes_chaines = 0, liens = 0;
    std::vector<std::string> echecs;
    std::vector<std::string> grilles = grilles_a_expliquer(150);
    grilles.push_back(
        "........8..3...4...9..2..6.....79.......612...6.5.2.7...8...5...1.....2.4.5.....3");
    // Its hardest steps are nested chains of the second level, the cheapest of many found.
    grilles.push_back(
        "9....4....3..6..7...5...8...2.1.6.......7...3...2...1...8...9...7..1..6.4.......5");
    for (std::string grille : grilles) {
        std::replace(grille.begin(), grille.end(), '.', '0');
        ecrit_fichier_test("g.txt", grille + "\n");
        const Sortie json = lance("--explain --json g.txt", autre);
        ASSERT_EQ(json.statut, 0) << grille << json.erreurs;
        std::array<std::uint8_t, 81> chiffres{};
        for (int c = 0; c < 81; ++c) chiffres[c] = static_cast<std::uint8_t>(grille[c] - '0');
        const EtatRaisonnement depart = etat_de(chiffres);
        EtatJson etat{depart.valeur, depart.candidats};
        for (const std::string& ligne : lignes_de(json.sortie)) {
            const EtapeJson e = etape_json(ligne);
            ASSERT_EQ(e.raison, "") << ligne;
            if (e.chaine) {
                ++etapes_chaines;
                ++etapes_par_technique[e.technique];
                liens += nombre_liens(e.chaine_json);
                for (const SuiteJson& b : e.branches) liens += nombre_liens(b);
                ControleLiens(e, etat, comptes, echecs).controle();
            }
            etat.applique(e);
        }
    }
    std::printf("%d liens dans %d étapes de chaîne :", liens, etapes_chaines);
    for (const auto& [technique, n] : etapes_par_technique)
        std::printf(" %s %d,", technique.c_str(), n);
    std::printf("\n");
    for (int c = 0; c < nombre_controles; ++c)
        std::printf("  %s : %d passent, %d échouent\n", noms_controles[c], comptes[c][1],
                    comptes[c][0]);
    for (const std::string& echec : echecs) ADD_FAILURE() << echec;
    for (const char* t : {"chaînes forcées imbriquées", "chaînes forcées dynamiques", "Nishio",
                          "chaînes forcées d'une case", "chaînes forcées d'une unité"})
        EXPECT_GT(etapes_par_technique[t], 0) << t;
}

// Dealt grids: the same seed gives the same lines whatever the threads, one line a grid with
// its rating inside the level's band and its seed; each has one solution.
TEST(KorvaneSolve, Genere) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const struct {
        const char* niveau;
        double min, max;
    } niveaux[] = {
        {"facile", 1.0, 1.5}, {"Moyen", 1.6, 2.5},       {"DIFFICILE", 2.6, 4.5},
        {"expert", 4.6, 6.5}, {"diabolique", 6.6, 20.0},
    };
    for (const auto& n : niveaux) {
        const std::string arguments =
            std::string("--generate ") + n.niveau + " --seed 7 --nombre 3";
        const Sortie s = lance(arguments, autre);
        EXPECT_EQ(s.statut, 0) << arguments << s.erreurs;
        EXPECT_EQ(s.erreurs, "") << arguments;
        EXPECT_EQ(lance(arguments, autre).sortie, s.sortie) << arguments;
        EXPECT_EQ(lance(arguments + " --threads 1", autre).sortie, s.sortie) << arguments;
        std::istringstream flux(s.sortie);
        std::string grilles, cotations;
        int k = 0;
        for (std::string ligne; std::getline(flux, ligne); ++k) {
            std::istringstream mots(ligne);
            std::string grille, cotation, graine, reste;
            mots >> grille >> cotation >> graine;
            EXPECT_FALSE(mots >> reste) << ligne;
            EXPECT_EQ(grille.size(), 81u) << ligne;
            EXPECT_EQ(grille.find_first_not_of("0123456789"), std::string::npos) << ligne;
            ASSERT_EQ(cotation.size(), 3u) << ligne;
            EXPECT_EQ(cotation[1], '.') << ligne;
            const double valeur = std::stod(cotation);
            EXPECT_GE(valeur, n.min) << ligne;
            EXPECT_LE(valeur, n.max) << ligne;
            EXPECT_EQ(graine, std::to_string(7 + k)) << ligne;
            grilles += grille + "\n";
            cotations += cotation + "\n";
        }
        EXPECT_EQ(k, 3) << s.sortie;
        ecrit_fichier_test("dealt.txt", grilles);
        EXPECT_EQ(lance("--check dealt.txt", autre).sortie, "unique\nunique\nunique\n") << n.niveau;
        // The lines as printed read back, from a file or from the standard input.
        ecrit_fichier_test("lignes.txt", s.sortie);
        EXPECT_EQ(lance("--check lignes.txt", autre).sortie, "unique\nunique\nunique\n");
        const Sortie cotes = lance("--rate - <lignes.txt", autre);
        EXPECT_EQ(cotes.statut, 0) << cotes.erreurs;
        std::istringstream lues(cotes.sortie);
        std::string relues;
        for (std::string ligne; std::getline(lues, ligne);) relues += ligne.substr(0, 3) + "\n";
        EXPECT_EQ(relues, cotations) << n.niveau;
    }
    // Without a seed, one grid from a seed drawn at random.
    const Sortie hasard = lance("--generate facile", autre);
    EXPECT_EQ(hasard.statut, 0) << hasard.erreurs;
    EXPECT_EQ(std::count(hasard.sortie.begin(), hasard.sortie.end(), '\n'), 1) << hasard.sortie;
}

// The engine's rating plugged into the deal: every grid dealt is rated inside its level's band,
// by the engine itself, and has one solution; the grid is the same on one thread or several.
TEST(CotationParRaisonnement, TirageDansLaBande) {
    for (int n = 0; n < nombre_niveaux; ++n) {
        const Niveau niveau = static_cast<Niveau>(n);
        for (std::uint64_t graine : {1u, 2u, 3u}) {
            OptionsTirage options;
            options.cotation = cotation_par_raisonnement();
            const auto tirage = tire(niveau, graine, options);
            ASSERT_TRUE(tirage) << n << " " << graine;
            const Note note = note_grille(tirage->grille);
            EXPECT_EQ(note.solutions, 1);
            EXPECT_TRUE(note.resolue);
            EXPECT_EQ(note.solution, tirage->solution);
            EXPECT_EQ(tirage->cotation, note.difficulte);
            EXPECT_GE(tirage->cotation, bande(niveau).min) << n << " " << graine;
            EXPECT_LE(tirage->cotation, bande(niveau).max) << n << " " << graine;
            options.fils = 3;
            const auto parallele = tire(niveau, graine, options);
            ASSERT_TRUE(parallele);
            EXPECT_EQ(parallele->grille, tirage->grille);
        }
    }
}

TEST(CotationParRaisonnement, GrillesSansNote) {
    Chiffres vide{};
    EXPECT_EQ(cote_par_raisonnement(vide, 1000), 0);
    Chiffres sans{};
    for (int i = 1; i < 10; ++i) sans[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(cote_par_raisonnement(sans, 1000), 0);
    // Givens that repeat a digit: refused at once, not after a search of every completion.
    Chiffres conflit{};
    conflit[0] = conflit[9] = 1;
    EXPECT_EQ(cote_par_raisonnement(conflit, 1000), 0);
    EXPECT_EQ(note_grille(conflit).solutions, 0);
    Chiffres difficile{};
    for (int i = 0; i < 81; ++i)
        difficile[i] = static_cast<std::uint8_t>(cotees[2].grille[i] - '0');
    EXPECT_EQ(cote_par_raisonnement(difficile, 1000), 43);
    // The whole grid is rated whatever the ceiling: above it, a value above it.
    EXPECT_GT(cote_par_raisonnement(difficile, 30), 30);
    const Note arretee = note_grille(difficile, 30);
    EXPECT_GT(arretee.difficulte, 30);
    EXPECT_FALSE(arretee.resolue);
    EXPECT_TRUE(note_grille(difficile, 43).resolue);
}

// The deal's rater skips the count of completions: on grids with one solution it must give
// cote_par_raisonnement's value at every ceiling, stopped or not.
TEST(CotationParRaisonnement, LeTirageDonneLaMemeNote) {
    const Cotation cotation = cotation_par_raisonnement();
    for (const auto& cotee : cotees) {
        Chiffres g{};
        for (int i = 0; i < 81; ++i)
            g[i] = cotee.grille[i] >= '1' && cotee.grille[i] <= '9'
                       ? static_cast<std::uint8_t>(cotee.grille[i] - '0')
                       : 0;
        if (note_grille(g).solutions != 1) continue; // never given to a deal's rater
        for (const int plafond : {0, 15, 30, 45, 65, 1000})
            EXPECT_EQ(cotation(g, plafond), cote_par_raisonnement(g, plafond))
                << cotee.grille << " " << plafond;
    }
}

// --- The designer's modes ---

Chiffres chiffres_de(const std::string& ligne) {
    Chiffres g{};
    for (int i = 0; i < 81; ++i)
        g[i] = ligne[i] >= '1' && ligne[i] <= '9' ? static_cast<std::uint8_t>(ligne[i] - '0') : 0;
    return g;
}

int solutions_de(const Chiffres& g) {
    return completions(depart_de(g.data())).nombre;
}

TEST(KorvaneSolve, RendUniqueEtMinimise) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string deux = ligne_deux_solutions();
    const std::string unique =
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    // A diabolical puzzle without five of its givens: 968,478 solutions.
    const std::string ambigue =
        "090000000005301000000050000400905003070008000000000000702000605900000008000010090";
    const std::string aucune = ".123456789" + std::string(71, '.');
    const std::string conflit = "1" + std::string(8, '.') + "1" + std::string(71, '.');
    ecrit_fichier_test("grilles.txt", deux + "\n" + unique + "\n" + ambigue + "\n" + aucune + "\n" +
                                          conflit + "\n");

    const Sortie u = lance("--rendre-unique grilles.txt", autre);
    EXPECT_EQ(u.statut, 0) << u.erreurs;
    const auto l = lignes_de(u.sortie);
    ASSERT_EQ(l.size(), 5u) << u.sortie;
    EXPECT_EQ(l[1], texte_chiffres(chiffres_de(unique)));
    EXPECT_EQ(l[3], "aucune");
    EXPECT_EQ(l[4], "conflit");
    // Each completed grid: one solution, every given kept, the cells named as added.
    const struct {
        const std::string& grille;
        std::size_t ajouts_max;
    } rendues[] = {{deux, 1}, {ambigue, 5}};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string& ligne = l[k == 0 ? 0 : 2];
        std::istringstream mots(ligne);
        std::string grille, mot;
        mots >> grille;
        ASSERT_EQ(grille.size(), 81u) << ligne;
        Chiffres attendue = chiffres_de(rendues[k].grille);
        std::size_t ajouts = 0;
        while (mots >> mot) {
            int ligne_case = 0, colonne = 0, chiffre = 0;
            ASSERT_EQ(std::sscanf(mot.c_str(), "L%dC%d=%d", &ligne_case, &colonne, &chiffre), 3)
                << mot;
            const int i = 9 * (ligne_case - 1) + colonne - 1;
            EXPECT_EQ(attendue[i], 0) << mot;
            attendue[i] = static_cast<std::uint8_t>(chiffre);
            ++ajouts;
        }
        EXPECT_GE(ajouts, 1u);
        EXPECT_LE(ajouts, rendues[k].ajouts_max) << ligne;
        EXPECT_EQ(grille, texte_chiffres(attendue));
        EXPECT_EQ(solutions_de(chiffres_de(grille)), 1) << ligne;
    }

    const Sortie m = lance("--threads 1 --minimiser grilles.txt", autre);
    EXPECT_EQ(m.statut, 0) << m.erreurs;
    const auto lm = lignes_de(m.sortie);
    ASSERT_EQ(lm.size(), 5u) << m.sortie;
    EXPECT_EQ(lm[0], "plusieurs");
    EXPECT_EQ(lm[2], "plusieurs");
    EXPECT_EQ(lm[3], "aucune");
    EXPECT_EQ(lm[4], "conflit");
    const Chiffres minimale = chiffres_de(lm[1]), donnee = chiffres_de(unique);
    EXPECT_EQ(solutions_de(minimale), 1);
    for (int i = 0; i < 81; ++i) {
        EXPECT_TRUE(minimale[i] == 0 || minimale[i] == donnee[i]) << i;
        if (!minimale[i]) continue;
        Chiffres moins = minimale;
        moins[i] = 0;
        EXPECT_EQ(solutions_de(moins), 2) << "L" << i / 9 + 1 << "C" << i % 9 + 1;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// --symetrie, in the command line's spelling: the givens kept or added stay symmetric.
TEST(KorvaneSolve, MinimiseAvecSymetrie) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const std::string unique =
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    const Chiffres solution = completions(depart_de(chiffres_de(unique).data())).premiere;
    ecrit_fichier_test("pleine.txt", texte_chiffres(solution) + "\n");
    const struct {
        const char* nom;
        Symetrie symetrie;
    } cas[] = {{"demi-tour", Symetrie::demi_tour},
               {"quart-de-tour", Symetrie::quart_de_tour},
               {"'quart de tour'", Symetrie::quart_de_tour},
               {"diagonale", Symetrie::diagonale},
               {"miroir", Symetrie::miroir},
               {"aucune", Symetrie::aucune}};
    for (const auto& c : cas) {
        const Sortie s =
            lance(std::string("--minimiser --symetrie ") + c.nom + " pleine.txt", autre);
        EXPECT_EQ(s.statut, 0) << c.nom << s.erreurs;
        const Chiffres g = chiffres_de(s.sortie);
        EXPECT_EQ(solutions_de(g), 1) << c.nom;
        for (int i = 0; i < 81; ++i)
            EXPECT_EQ(g[i] != 0, g[image_symetrique(c.symetrie, i)] != 0) << c.nom << " " << i;
    }
    // A symmetric grid made ambiguous by removing a symmetric pair: made unique, still symmetric.
    Chiffres ambigue = minimise(solution, Symetrie::demi_tour).grille;
    for (int i = 0; i < 81 && solutions_de(ambigue) == 1; ++i)
        if (ambigue[i] && i != 40) ambigue[i] = ambigue[80 - i] = 0;
    ecrit_fichier_test("ambigue.txt", texte_chiffres(ambigue) + "\n");
    const Sortie s = lance("--rendre-unique --symetrie demi-tour ambigue.txt", autre);
    EXPECT_EQ(s.statut, 0) << s.erreurs;
    const Chiffres g = chiffres_de(s.sortie);
    EXPECT_EQ(solutions_de(g), 1);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(g[i] != 0, g[80 - i] != 0) << i;
}

TEST(KorvaneSolve, Canonique) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    const Chiffres g = chiffres_de(
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");
    const Chiffres autre_grille = chiffres_de(
        "090000000005301000000050000400905003070008000000000000702000605900000008000010090");
    std::string lignes;
    for (const Transformation& t :
         {Transformation{}, quart_de_tour(), compose(miroir_haut_bas(), echange_piles(0, 2)),
          compose(echange_lignes(1, 0, 2), renumerotation({3, 1, 2, 9, 8, 7, 4, 5, 6}))})
        lignes += texte_chiffres(transforme(g, t)) + "\n";
    lignes += texte_chiffres(autre_grille) + "\n";
    ecrit_fichier_test("grilles.txt", lignes);
    const Sortie s = lance("--canonique grilles.txt", autre);
    EXPECT_EQ(s.statut, 0) << s.erreurs;
    const auto l = lignes_de(s.sortie);
    ASSERT_EQ(l.size(), 5u);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(l[k], l[0]);
    EXPECT_NE(l[4], l[0]);
    EXPECT_EQ(l[0], texte_chiffres(forme_canonique(g)));
}

TEST(KorvaneSolve, OptionsDeConceptionRefusees) {
    DossierTemporaire sorties;
    const fs::path autre = sorties.chemin();
    DossierTemporaire dossier;
    ecrit_fichier_test("g.txt", fichier_deux_solutions());
    const struct {
        const char* arguments;
        const char* erreur;
    } cas[] = {
        {"--minimiser --symetrie spirale g.txt",
         "symétrie inconnue : spirale (aucune, demi-tour, quart-de-tour, diagonale ou miroir)"},
        {"--minimiser g.txt --symetrie", "--symetrie attend une symétrie"},
        {"--canonique --symetrie miroir g.txt",
         "--symetrie ne s'emploie qu'avec --rendre-unique ou --minimiser"},
        {"--symetrie miroir --count g.txt",
         "--symetrie ne s'emploie qu'avec --rendre-unique ou --minimiser"},
        {"--limit 3 --rendre-unique g.txt",
         "--limit ne s'emploie pas avec --rendre-unique, --minimiser ni --canonique"},
        {"--minimiser", "fichier manquant"},
    };
    for (const auto& c : cas) {
        const Sortie s = lance(c.arguments, autre);
        EXPECT_EQ(s.statut, 2) << c.arguments;
        EXPECT_EQ(s.sortie, "") << c.arguments;
        EXPECT_EQ(s.erreurs, std::string("korvane-solve : ") + c.erreur +
                                 "\nEssayez « korvane-solve --help ».\n")
            << c.arguments;
    }
}

} // namespace
} // namespace korvane
