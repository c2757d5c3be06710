// The working folder: the program stays in a meaningful folder and trades the root, the home
// folder itself or an unwritable folder for ~/Korvane, created on first use.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/dossier_travail.h"
#include "model/erreurs.h"
#include "support/comme_utilisateur.h"
#include "support/dossier_temporaire.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A temporary folder holding a home folder `maison/` and a folder of grids `grilles/`, open to
// the ordinary user of `comme_utilisateur`.
struct Maison {
    // Declared first because the three paths below are built from it, and members are initialised
    // in declaration order.
    DossierTemporaire racine;
    fs::path maison = racine.chemin() / "maison";
    fs::path grilles = racine.chemin() / "grilles";
    // Only a path: the constructor leaves this folder uncreated, so a test can tell whether the
    // program made it.
    fs::path propre = maison / nom_dossier_korvane;

    // The modes are set by chmod after creation because the umask would cut down a mode given at
    // creation. The enclosing folder is opened too, since another user must pass through it to
    // reach the other two.
    Maison() {
        fs::create_directory(maison);
        fs::create_directory(grilles);
        for (const fs::path& dossier : {racine.chemin(), maison, grilles}) {
            ::chmod(dossier.c_str(), 0777);
        }
    }
};

// Reste: the program ends up in the folder it started from. Propre: it ends up in `propre` under
// the home folder.
enum class Attendu { Reste, Propre };

struct Cas {
    const char* nom;
    // The folder the program starts in, from the test's folders.
    fs::path (*courant)(const Maison&);
    Attendu attendu;
};

// The home folder appears in three spellings, plain, with a trailing slash and through
// `grilles/..`, so comparing path texts alone would miss two of them. The empty path stands for a
// starting folder that no longer exists. A folder below the home, unlike the home itself, is kept.
const Cas cas[] = {
    {"racine", [](const Maison&) { return fs::path("/"); }, Attendu::Propre},
    {"maison", [](const Maison& m) { return m.maison; }, Attendu::Propre},
    {"maison, barre finale", [](const Maison& m) { return m.maison / ""; }, Attendu::Propre},
    {"maison, chemin détourné", [](const Maison& m) { return m.grilles / ".." / "maison"; },
     Attendu::Propre},
    {"dossier disparu", [](const Maison&) { return fs::path(); }, Attendu::Propre},
    {"dossier de grilles", [](const Maison& m) { return m.grilles; }, Attendu::Reste},
    {"sous-dossier de la maison",
     [](const Maison& m) {
         fs::create_directory(m.maison / "sudoku");
         return m.maison / "sudoku";
     },
     Attendu::Reste},
    {"dossier propre lui-même",
     [](const Maison& m) {
         fs::create_directory(m.propre);
         return m.propre;
     },
     Attendu::Reste},
};

TEST(DossierTravail, ResteDansUnDossierUtileEtChangeLesAutres) {
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new set of folders for each row, so that an own folder made by one row is not found by
        // the next.
        Maison m;
        // Must run before `propre_avant` is read: the last row's function creates the own folder
        // itself, and that must count as already there.
        const fs::path courant = c.courant(m);
        const bool propre_avant = fs::exists(m.propre);
        const fs::path choisi = etablit_dossier_travail(courant, m.maison);
        const fs::path attendu = c.attendu == Attendu::Propre ? m.propre : courant;
        EXPECT_EQ(choisi, attendu);
        // The test never enters `courant` itself, so a kept folder must be entered by the call as
        // well. `equivalent` compares the folders rather than their spelling, which can differ
        // through symbolic links.
        EXPECT_TRUE(fs::equivalent(fs::current_path(), attendu));
        // The own folder is made only when the program moves there.
        EXPECT_EQ(fs::is_directory(m.propre), propre_avant || c.attendu == Attendu::Propre);
    }
}

TEST(DossierTravail, DossierInterditEnEcritureRemplace) {
    Maison m;
    ::chmod(m.grilles.c_str(), 0555);
    // Permission bits do not stop root, so the checks run as the ordinary user; otherwise the 0555
    // folder would still be writable when the tests run as root.
    comme_utilisateur([&] {
        EXPECT_FALSE(dossier_inscriptible(m.grilles));
        EXPECT_EQ(etablit_dossier_travail(m.grilles, m.maison), m.propre);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), m.propre));
    });
    EXPECT_TRUE(fs::is_directory(m.propre));
}

TEST(DossierTravail, DossierPropreCreeUneFoisEtGardeSesFichiers) {
    Maison m;
    EXPECT_EQ(etablit_dossier_travail(m.maison, m.maison), m.propre);
    ecrit_fichier_test(m.propre / "Solution000001.txt", "solution");
    ecrit_fichier_test(m.propre / "grille.txt", "grille");
    // The second call starts from another rejected folder and finds the own folder already made:
    // it must accept it and leave both files as they were.
    EXPECT_EQ(etablit_dossier_travail("/", m.maison), m.propre);
    EXPECT_EQ(contenu_fichier(m.propre / "Solution000001.txt"), "solution");
    EXPECT_EQ(contenu_fichier(m.propre / "grille.txt"), "grille");
}

// The message of the error the program reports, or nothing when it succeeds; the current folder
// must be unchanged after an error.
std::optional<std::string> erreur_de(const fs::path& courant, const fs::path& maison) {
    const fs::path avant = fs::current_path();
    // Only `Erreur` is turned into a message; an exception of another type escapes and fails the
    // calling test.
    try {
        etablit_dossier_travail(courant, maison);
    } catch (const Erreur& e) {
        EXPECT_EQ(fs::current_path(), avant);
        return e.what();
    }
    return std::nullopt;
}

TEST(DossierTravail, DossierImpossibleSignaleEnFrancais) {
    {
        SCOPED_TRACE("a file has the folder's name");
        Maison m;
        // A plain file takes the name, so the folder can be neither created nor entered. Starting
        // from "/" forces the program to need it.
        ecrit_fichier_test(m.propre, "pas un dossier");
        EXPECT_EQ(erreur_de("/", m.maison), "Impossible de créer le dossier " + m.propre.string() +
                                                " : un fichier de ce nom existe déjà");
    }
    {
        SCOPED_TRACE("the home folder cannot be written");
        Maison m;
        ::chmod(m.maison.c_str(), 0555);
        comme_utilisateur([&] {
            EXPECT_EQ(erreur_de(m.maison, m.maison), "Impossible de créer le dossier " +
                                                         m.propre.string() +
                                                         " : permission refusée");
        });
        EXPECT_FALSE(fs::exists(m.propre));
    }
    {
        SCOPED_TRACE("the own folder cannot be entered");
        Maison m;
        // The folder already exists, so creation is not what fails: mode 0 refuses entry, which
        // has a message of its own.
        fs::create_directory(m.propre);
        ::chmod(m.propre.c_str(), 0);
        comme_utilisateur([&] {
            EXPECT_EQ(erreur_de("/", m.maison), "Impossible d'entrer dans le dossier " +
                                                    m.propre.string() + " : permission refusée");
        });
        ::chmod(m.propre.c_str(), 0755); // so that the temporary folder can be removed
    }
    {
        SCOPED_TRACE("no home folder known");
        EXPECT_EQ(erreur_de("/", ""), "Impossible de trouver le dossier personnel (HOME) pour y "
                                      "créer le dossier Korvane");
    }
    {
        SCOPED_TRACE("no home folder is needed in a meaningful folder");
        Maison m;
        // The same empty home that fails from "/" does no harm here, because the starting folder
        // is kept.
        EXPECT_EQ(erreur_de(m.grilles, ""), std::nullopt);
    }
}

TEST(DossierTravail, DossierPersonnelDeHomeSinonDeLaBaseDesComptes) {
    const char* ancien = std::getenv("HOME");
    // Copied into a string because the text behind getenv's pointer may change or vanish once
    // setenv runs. An empty optional means the variable was not set, which differs from set but
    // empty.
    const std::optional<std::string> sauve =
        ancien ? std::optional<std::string>(ancien) : std::nullopt;
    ::setenv("HOME", "/maison/joueur", 1);
    EXPECT_EQ(dossier_maison(), fs::path("/maison/joueur"));
    // Set but empty and not set at all must both fall back to the user database.
    for (const bool vide : {true, false}) {
        if (vide)
            ::setenv("HOME", "", 1);
        else
            ::unsetenv("HOME");
        const passwd* entree = ::getpwuid(::getuid());
        ASSERT_NE(entree, nullptr);
        EXPECT_EQ(dossier_maison(), fs::path(entree->pw_dir));
    }
    if (sauve)
        ::setenv("HOME", sauve->c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The games are saved under the same home as the working folder's: with HOME unset (root in a
// service, say), the user database's home, never the root of the file system.
TEST(DossierTravail, DossierDesDonneesSousLaMemeMaison) {
    const auto garde = [](const char* nom) {
        const char* valeur = std::getenv(nom);
        return valeur ? std::optional<std::string>(valeur) : std::nullopt;
    };
    const auto remet = [](const char* nom, const std::optional<std::string>& valeur) {
        if (valeur)
            ::setenv(nom, valeur->c_str(), 1);
        else
            ::unsetenv(nom);
    };
    // Both values are taken before the first change, so that the end of the test can put them
    // back.
    const auto home = garde("HOME"), donnees = garde("XDG_DATA_HOME");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    const passwd* entree = ::getpwuid(::getuid());
    ASSERT_NE(entree, nullptr);
    EXPECT_EQ(dossier_donnees(), fs::path(entree->pw_dir) / ".local/share/korvane");
    // Three steps up remove `korvane`, `share` and `.local`, which leaves the home folder.
    EXPECT_EQ(dossier_donnees().parent_path().parent_path().parent_path(), dossier_maison());
    ::setenv("HOME", "/maison/joueur", 1);
    EXPECT_EQ(dossier_donnees(), fs::path("/maison/joueur/.local/share/korvane"));
    ::setenv("XDG_DATA_HOME", "relatif", 1); // not absolute: ignored, as the standard says
    EXPECT_EQ(dossier_donnees(), fs::path("/maison/joueur/.local/share/korvane"));
    ::setenv("XDG_DATA_HOME", "/donnees", 1);
    // An absolute value wins over HOME, which is still /maison/joueur here, and `korvane` comes
    // directly below it, without `.local/share`.
    EXPECT_EQ(dossier_donnees(), fs::path("/donnees/korvane"));
    remet("HOME", home);
    remet("XDG_DATA_HOME", donnees);
}

} // namespace
} // namespace korvane::test
