// A solve in a working directory where solution files cannot be written, and the player's saves
// to names that are not plain files: the player sees an error box naming the file and the
// reason, the game is unchanged, and the program goes on.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The player's saves (a game, a grid, an export) to a name chosen in the save dialog. A link is
// followed: the file it names takes what the same save writes to a plain file, and the link
// stays. A dangling link, a loop, a pipe and a device (/dev/null) are refused in an error box
// naming the file; nothing waits on the pipe, and nothing else changes.
TEST(PannesFichiers, EnregistrementsSurLiensTubesEtPeripheriques) {
    const std::string facile =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    const std::string pas_ordinaire =
        "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
    const struct {
        std::string filtre;
        void (TForm1::*commande)();
    } ecritures[] = {
        {"Parties Korvane|*.korvane|Tous fichiers|*.*", &TForm1::Enregistrerpartie1Click},
        {"Grilles Sudoku|*.txt|Tous fichiers|*.*", &TForm1::Enregistrergrille1Click},
        {"PDF|*.pdf|SVG|*.svg|PNG|*.png", &TForm1::Exporter1Click},
    };
    const struct {
        const char* nom;
        const char* lien; // the link's target, or nothing
        char special;     // 't' a pipe, 'n' a device made as /dev/null is
        std::string raison;
    } noms[] = {
        {"lien.pdf", "cible.pdf", 0, ""},
        {"casse.pdf", "absente.pdf", 0, "c'est un lien symbolique vers un fichier introuvable"},
        {"boucle.pdf", "boucle.pdf", 0, "trop de liens symboliques"},
        {"tube.pdf", nullptr, 't', pas_ordinaire},
        {"vers_null.pdf", "/dev/null", 0, pas_ordinaire},
        {"nul.pdf", nullptr, 'n', pas_ordinaire},
    };
    for (const auto& e : ecritures) {
        for (const auto& n : noms) {
            Banc banc;
            banc.importe(facile, "facile.txt");
            // Saves to `chemin`, told `raison` in an error box when there is one.
            const auto enregistre = [&](const fs::path& chemin, const std::string& raison) {
                banc.boite.script = {enregistrement(e.filtre, "*", chemin.string())};
                if (!raison.empty())
                    banc.boite.script.push_back(message("Impossible d'enregistrer le fichier " +
                                                            chemin.string() + " : " + raison,
                                                        TypeMessage::Erreur));
                banc.form.traite([&] { (banc.form.*e.commande)(); });
                banc.boite.verifie_script_fini();
            };
            const fs::path reference = banc.dossier.chemin() / "reference.pdf";
            enregistre(reference, "");
            const fs::path ici = banc.dossier.chemin() / "noms";
            fs::create_directory(ici);
            ecrit_fichier_test(ici / "cible.pdf", "ancien");
            const fs::path chemin = ici / n.nom;
            if (n.lien) fs::create_symlink(n.lien, chemin);
            if ((n.special == 't' && ::mkfifo(chemin.c_str(), 0600) != 0) ||
                (n.special == 'n' && ::mknod(chemin.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0))
                continue; // a device needs root
            std::string attendu = releve(ici);
            enregistre(chemin, n.raison);
            if (n.raison.empty()) {
                ASSERT_FALSE(contenu_fichier(reference).empty());
                attendu.replace(attendu.find("ancien"), 6, contenu_fichier(reference));
            }
            EXPECT_EQ(releve(ici), attendu) << n.nom;
        }
    }
}

} // namespace
} // namespace korvane::test
