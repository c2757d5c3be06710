#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "io/sauvegarde_auto.h"
#include "model/erreurs.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

TEST(SauvegardeAuto, CreeLesDossiersEtEcrit) {
    DossierTemporaire dossier;
    SauvegardeAuto sauvegarde("a/b/c/partie.korvane");
    EXPECT_EQ(sauvegarde.chemin(), "a/b/c/partie.korvane");
    sauvegarde.demande("premier");
    sauvegarde.attend();
    EXPECT_EQ(contenu_fichier("a/b/c/partie.korvane"), "premier");
    EXPECT_EQ(sauvegarde.prend_erreur(), std::nullopt);
    // A folder removed meanwhile is made again.
    fs::remove_all("a");
    sauvegarde.demande("second");
    sauvegarde.attend();
    EXPECT_EQ(contenu_fichier("a/b/c/partie.korvane"), "second");
}

TEST(SauvegardeAuto, LePlusRecentGagne) {
    DossierTemporaire dossier;
    {
        SauvegardeAuto sauvegarde("p.korvane");
        for (int i = 0; i <= 200; ++i) sauvegarde.demande("texte " + std::to_string(i));
        sauvegarde.attend();
        EXPECT_EQ(contenu_fichier("p.korvane"), "texte 200");
        // What is still waiting when the save ends is written before it ends.
        sauvegarde.demande("avant la fin 1");
        sauvegarde.demande("avant la fin 2");
    }
    EXPECT_EQ(contenu_fichier("p.korvane"), "avant la fin 2");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(SauvegardeAuto, EchecSignaleUneFoisJusquAUneReussite) {
    DossierTemporaire dossier;
    const std::string message =
        "Impossible d'enregistrer le fichier d/p.korvane : c'est un dossier";
    fs::create_directories("d/p.korvane/occupe");
    SauvegardeAuto sauvegarde("d/p.korvane");
    auto sauve = [&](const std::string& texte) {
        sauvegarde.demande(texte);
        sauvegarde.attend();
        return sauvegarde.prend_erreur();
    };
    EXPECT_EQ(sauve("1"), message);
    EXPECT_EQ(sauvegarde.prend_erreur(), std::nullopt);
    EXPECT_EQ(sauve("2"), std::nullopt); // still failing, already told
    fs::remove_all("d/p.korvane");
    EXPECT_EQ(sauve("3"), std::nullopt);
    EXPECT_EQ(contenu_fichier("d/p.korvane"), "3");
    fs::remove("d/p.korvane");
    fs::create_directories("d/p.korvane/occupe");
    EXPECT_EQ(sauve("4"), message); // failing again after a success: told again
    // A failure not yet taken is forgotten once a later save succeeds.
    sauvegarde.demande("5");
    sauvegarde.attend();
    fs::remove_all("d/p.korvane");
    EXPECT_EQ(sauve("6"), std::nullopt);
    EXPECT_EQ(contenu_fichier("d/p.korvane"), "6");
}

TEST(SauvegardeAuto, DossierImpossibleACreer) {
    DossierTemporaire dossier;
    ecrit_fichier_test("fichier", "");
    SauvegardeAuto sauvegarde("fichier/sous/p.korvane");
    sauvegarde.demande("x");
    sauvegarde.attend();
    const auto erreur = sauvegarde.prend_erreur();
    ASSERT_TRUE(erreur.has_value());
    EXPECT_TRUE(erreur->starts_with("Impossible de créer le dossier fichier/sous : ")) << *erreur;
}

// A text the check refuses is a failed save: the file keeps the last good one, the failure is
// told once and stays the reason why the newest game is not on disk until a save succeeds.
TEST(SauvegardeAuto, TexteRefuseNeRemplaceJamaisLeBon) {
    DossierTemporaire dossier;
    SauvegardeAuto sauvegarde("p.korvane", [](const std::string& texte) {
        if (texte.starts_with("mauvais")) throw ErreurES("illisible : " + texte);
    });
    auto sauve = [&](const std::string& texte) {
        sauvegarde.demande(texte);
        sauvegarde.attend();
    };
    sauve("bon 1");
    EXPECT_EQ(sauvegarde.echec_en_cours(), std::nullopt);
    sauve("mauvais 2");
    EXPECT_EQ(contenu_fichier("p.korvane"), "bon 1");
    EXPECT_EQ(sauvegarde.echec_en_cours(), "illisible : mauvais 2");
    EXPECT_EQ(sauvegarde.prend_erreur(), "illisible : mauvais 2");
    sauve("mauvais 3");
    EXPECT_EQ(sauvegarde.prend_erreur(), std::nullopt); // already told
    EXPECT_EQ(sauvegarde.echec_en_cours(), "illisible : mauvais 3");
    sauve("bon 4");
    EXPECT_EQ(contenu_fichier("p.korvane"), "bon 4");
    EXPECT_EQ(sauvegarde.echec_en_cours(), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A game that could not even be made a text is a failure of the newest game: an older text
// still waiting is written, yet its success does not hide that the newest is not on disk.
TEST(SauvegardeAuto, EchecSignaleAvantLEcriture) {
    DossierTemporaire dossier;
    SauvegardeAuto sauvegarde("p.korvane");
    sauvegarde.demande("ancien");
    sauvegarde.signale_echec("trop gros");
    sauvegarde.attend();
    EXPECT_EQ(contenu_fichier("p.korvane"), "ancien");
    EXPECT_EQ(sauvegarde.echec_en_cours(), "trop gros");
    EXPECT_EQ(sauvegarde.prend_erreur(), "trop gros");
    sauvegarde.demande("nouveau");
    sauvegarde.attend();
    EXPECT_EQ(sauvegarde.echec_en_cours(), std::nullopt);
}

// The save's file replaced by a link keeps the link, and its target takes the game; replaced by
// a pipe, the save fails and says so, without waiting on the pipe or replacing it.
TEST(SauvegardeAuto, LienSuiviTubeRefuse) {
    DossierTemporaire dossier;
    ecrit_fichier_test("ailleurs.korvane", "ancien");
    fs::create_symlink("ailleurs.korvane", "p.korvane");
    SauvegardeAuto sauvegarde("p.korvane");
    sauvegarde.demande("partie");
    sauvegarde.attend();
    EXPECT_EQ(sauvegarde.prend_erreur(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink("p.korvane"));
    EXPECT_EQ(contenu_fichier("ailleurs.korvane"), "partie");

    fs::remove("p.korvane");
    ASSERT_EQ(::mkfifo("p.korvane", 0600), 0);
    sauvegarde.demande("suite");
    sauvegarde.attend();
    EXPECT_EQ(sauvegarde.prend_erreur(),
              "Impossible d'enregistrer le fichier p.korvane : ce n'est pas un fichier ordinaire "
              "(tube, périphérique ou socket)");
    EXPECT_TRUE(fs::is_fifo("p.korvane"));
    EXPECT_EQ(contenu_fichier("ailleurs.korvane"), "partie");
}

} // namespace
} // namespace korvane
