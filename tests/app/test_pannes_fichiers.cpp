// A solve in a working directory where solution files cannot be written: the player sees an
// error box naming the file and the reason, the game is unchanged, and the program goes on.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
    ecrit_fichier_test("grille.txt", grille_texte(deux_solutions));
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

TEST(PannesFichiers, DisquePlein) {
    DossierTemporaire dossier;
    fs::create_symlink("/dev/full", "Solution000001.txt");
    FausseBoite boite;
    TForm1 form(boite);
    form.FormCreate();
    EXPECT_TRUE(fs::is_symlink("Solution000001.txt")) << "not a file the program wrote";
    resolution_en_echec(boite, form,
                        "Impossible d'écrire le fichier Solution000001.txt : plus de place sur "
                        "le périphérique");

    fs::remove("Solution000001.txt");
    boite.script = {message("Durée:* secondes", TypeMessage::Information),
                    question("Il y a 2 solutions", "0", std::nullopt)};
    form.traite([&] { form.Affichesolution1Click(); });
    EXPECT_TRUE(fs::is_regular_file("Solution000002.txt"));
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
