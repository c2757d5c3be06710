// A solve in a working directory where solution files cannot be written: the player sees an
// error box naming the file and the reason, the game is unchanged, and the program goes on.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/banc.h"
#include "support/comme_utilisateur.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const std::string deux_solutions =
    "000042005250010607000000040601700002020000004000800071000000030040090000080500000";

// Imports the grid, solves it expecting `erreur`, then checks that nothing changed and that a
// further solve and edit still work.
void resolution_en_echec(FausseBoite& boite, TForm1& form, const std::string& erreur) {
    if (!fs::exists("grille.txt")) ecrit_fichier_test("grille.txt", grille_texte(deux_solutions));
    boite.script = {fichier("grille.txt"), message(erreur, TypeMessage::Erreur)};
    form.traite([&] { form.Importer1Click(); });
    const Etat avant = etat_de(form);
    form.traite([&] { form.Affichesolution1Click(); });
    Etat attendu = avant;
    attendu.vue.grille_travail = form.vue.grille_travail; // the solver's own work grid
    EXPECT_EQ(etat_de(form), attendu);
    boite.verifie_script_fini();
}

TEST(PannesFichiers, CreationRefusee) {
    DossierTemporaire dossier;
    ecrit_fichier_test("grille.txt", grille_texte(deux_solutions));
    ::chmod(dossier.chemin().c_str(), 0555);
    comme_utilisateur([] {
        FausseBoite boite;
        TForm1 form(boite);
        form.FormCreate();
        resolution_en_echec(boite, form,
                            "Impossible de créer le fichier Solution000001.txt : permission "
                            "refusée");
        form.FormMouseMove(100, 60);
        form.traite([&] { form.FormClick(); });
        EXPECT_EQ(form.partie.case_courante, 1) << "the program goes on";
    });
}

// A write that fails midway (here by the file-size limit of a child process, as a full disk
// would): the error box names the file and the reason, and the next solve works.
TEST(PannesFichiers, DisquePlein) {
    DossierTemporaire dossier;
    ecrit_fichier_test("grille.txt", grille_texte(deux_solutions));
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        FausseBoite boite;
        TForm1 form(boite);
        form.FormCreate();
        resolution_en_echec(
            boite, form, "Impossible d'écrire le fichier Solution000001.txt : fichier trop gros");
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "see the child's failures above";
    EXPECT_FALSE(fs::exists("Solution000001.txt")) << "no file left cut short";

    FausseBoite boite;
    TForm1 form(boite);
    form.FormCreate();
    boite.script = {fichier("grille.txt"), message("Durée:* secondes", TypeMessage::Information),
                    question("Il y a 2 solutions", "0", std::nullopt)};
    form.traite([&] { form.Importer1Click(); });
    form.traite([&] { form.Affichesolution1Click(); });
    EXPECT_TRUE(fs::is_regular_file("Solution000002.txt"));
}

// Names planted where the solve writes: a link to a file elsewhere, a dangling link, a pipe.
// Nothing outside the folder is written or created, nothing waits on the pipe (the search
// thread would block, and the window with it), and the player is told.
TEST(PannesFichiers, LiensEtTubePlantes) {
    DossierTemporaire ailleurs;
    const fs::path precieux = ailleurs.chemin() / "precieux.txt";
    ecrit_fichier_test(precieux, std::string(3500, 'p'));
    DossierTemporaire dossier;
    FausseBoite boite;
    TForm1 form(boite);
    form.FormCreate();
    form.attend_nettoyage();
    const std::string lien = "Impossible de créer le fichier Solution000001.txt : c'est un lien "
                             "symbolique";
    fs::create_symlink(precieux, "Solution000001.txt");
    resolution_en_echec(boite, form, lien);
    EXPECT_EQ(contenu_fichier(precieux), std::string(3500, 'p'));
    EXPECT_TRUE(fs::is_symlink("Solution000001.txt")) << "not a file the program wrote";

    fs::remove("Solution000001.txt");
    fs::create_symlink(ailleurs.chemin() / "cree.txt", "Solution000001.txt");
    resolution_en_echec(boite, form, lien);
    EXPECT_FALSE(fs::exists(ailleurs.chemin() / "cree.txt"));

    fs::remove("Solution000001.txt");
    ASSERT_EQ(::mkfifo("Solution000001.txt", 0600), 0);
    resolution_en_echec(boite, form,
                        "Impossible de créer le fichier Solution000001.txt : ce n'est pas un "
                        "fichier ordinaire (tube, périphérique ou socket)");
    EXPECT_TRUE(fs::is_fifo("Solution000001.txt"));
}

TEST(PannesFichiers, AncienneSolutionIndelebile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file owned by another user";
    DossierTemporaire dossier;
    // A sticky directory: others may add files but not remove this one.
    ::chmod(dossier.chemin().c_str(), 01777);
    ecrit_fichier_test("Solution000001.txt", "ancienne");
    ::chmod("Solution000001.txt", 0444);
    comme_utilisateur([] {
        FausseBoite boite;
        TForm1 form(boite);
        form.FormCreate(); // cannot delete it: no message
        EXPECT_TRUE(boite.dialogues.empty());
        EXPECT_TRUE(fs::exists("Solution000001.txt"));
        resolution_en_echec(boite, form,
                            "Impossible de créer le fichier Solution000001.txt : permission "
                            "refusée");
    });
    EXPECT_EQ(contenu_fichier("Solution000001.txt"), "ancienne");
}

} // namespace
} // namespace korvane::test
