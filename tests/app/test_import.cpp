/*
 * Feeds files to the import and open commands through scripted dialogs and checks what the game
 * keeps or replaces. An accepted grid replaces the cells, the log, the current cell and the name,
 * while a refused or cancelled one must leave an equal Etat. The script lists dialogs in the order
 * the handlers open them, a file choice and then its error box, so it must stay in step with the
 * calls. Earlier drawing is forgotten before an attempt, so that an empty drawing list proves
 * there was no repaint.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string facile =
    "950072814000549702000000690738400000209036080100008400000000100004067020006180940";

TEST(Import, GrilleAcceptee) {
    Banc banc;
    // Turned on beforehand so that a reset by the import would show.
    banc.form.partie.mode_conception = true;
    banc.importe(facile, "facile.txt");
    const Partie& e = banc.form.partie;
    const Vue& v = banc.form.vue;
    EXPECT_EQ(e.grille.lit(0), "19");
    EXPECT_EQ(e.grille.lit(2), "0");
    EXPECT_EQ(e.grille.lit(80), "0");
    // Cells 0 and 1 hold the givens 9 and 5, so cell 2 is the first open one, and its "0" becomes
    // the entry code.
    EXPECT_EQ(e.case_courante, 2);
    EXPECT_EQ(e.code_entree, "0");
    EXPECT_EQ(v.texte_case, "");
    EXPECT_TRUE(e.coups.entrees().empty());
    EXPECT_FALSE(v.montre_solution);
    EXPECT_TRUE(e.mode_conception) << "the mode is not touched";
    // The name keeps the file's folder and stem but takes the .sdk extension, although the grid
    // was read from a .txt.
    EXPECT_EQ(e.nom_grille, (banc.dossier.chemin() / "facile.sdk").string());
    EXPECT_EQ(banc.boite.panneaux[0], texte_fixe(e.nom_grille, 60)) << "repainted";
}

TEST(Import, GrilleDeDonneesSansCaseCourante) {
    Banc banc;
    const std::string pleine =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    // A marker that no cell could hold: with no current cell to enter, the import must leave it as
    // it is.
    banc.form.partie.code_entree = "avant";
    banc.importe(pleine);
    EXPECT_EQ(banc.form.partie.case_courante, -1);
    EXPECT_EQ(banc.form.partie.code_entree, "avant");
}

TEST(Import, FichierRefuseLaisseLaPartieIntacte) {
    // Refused in turn: an empty file, a short line, a valid grid with one more line break, one
    // with a tenth line of digits, and one with a letter among its digits.
    for (const std::string& contenu :
         {std::string(""), std::string("123\n"), grille_texte(facile) + "\n",
          grille_texte(facile) + "123456789\n", grille_texte(facile).replace(3, 1, "x")}) {
        Banc banc;
        banc.importe(facile);
        // Typing in cell 3 and then leaving it puts an entry in the log, so a partial reset would
        // show in the comparison.
        banc.clique(3);
        banc.tape("4");
        banc.clique(4);
        const Etat avant = etat_de(banc.form);
        banc.boite.oublie_dessin();

        ecrit_fichier_test(banc.dossier.chemin() / "mauvais.txt", contenu);
        banc.boite.script = {
            fichier((banc.dossier.chemin() / "mauvais.txt").string()),
            message("Erreur de format (pas 9 lignes de 9 caractères numériques)",
                    TypeMessage::Erreur),
        };
        banc.form.traite([&] { banc.form.Importer1Click(); });
        EXPECT_EQ(etat_de(banc.form), avant) << contenu;
        EXPECT_TRUE(banc.boite.dessin.empty()) << "the board is not touched";
    }
}

// A file that cannot be opened is named in an error box with the reason; the game, its name
// and the board stay as they were. Cancelling the dialog says nothing. A pipe or a device is
// refused at once: opening it would wait for a writer and freeze the window.
TEST(Import, FichierIntrouvableOuAnnuleNeChangeRien) {
    Banc banc;
    banc.importe(facile);
    const Etat avant = etat_de(banc.form);
    const std::string absent = (banc.dossier.chemin() / "absent.txt").string();
    const std::string dossier = banc.dossier.chemin().string();
    const std::string tube = (banc.dossier.chemin() / "tube.txt").string();
    // The script below counts on this pipe, so the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const std::string non_ordinaire =
        " : ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
    banc.boite.script = {
        fichier(absent),
        message("Impossible d'ouvrir le fichier " + absent + " : fichier ou dossier introuvable",
                TypeMessage::Erreur),
        fichier(dossier),
        message("Impossible d'ouvrir le fichier " + dossier + " : c'est un dossier",
                TypeMessage::Erreur),
        fichier(tube),
        message("Impossible d'ouvrir le fichier " + tube + non_ordinaire, TypeMessage::Erreur),
        fichier("/dev/zero"),
        message("Impossible d'ouvrir le fichier /dev/zero" + non_ordinaire, TypeMessage::Erreur),
        fichier(std::nullopt)};
    // One file choice per pass: four refusals, then the cancel, which has no error box.
    for (int i = 0; i < 5; ++i) {
        banc.boite.oublie_dessin();
        banc.form.traite([&] { banc.form.Importer1Click(); });
        EXPECT_TRUE(banc.boite.dessin.empty()) << "no repaint";
    }
    // Given from outside (the command line, a drop), as a game file or a grid.
    banc.boite.script = {
        message("Impossible d'ouvrir le fichier " + tube + non_ordinaire, TypeMessage::Erreur),
        fichier(tube, "Parties Korvane|*.korvane|Tous fichiers|*.*"),
        message("Impossible d'ouvrir le fichier " + tube + non_ordinaire, TypeMessage::Erreur)};
    // ouvre is handed the path, so only the error box is scripted for it; Ouvrirpartie1Click asks
    // for a file first, with the filter for games.
    banc.form.traite([&] { banc.form.ouvre(tube); });
    banc.form.traite([&] { banc.form.Ouvrirpartie1Click(); });
    // Compared with the state taken before the first attempt, so one check covers all the refusals
    // and the cancel.
    EXPECT_EQ(etat_de(banc.form), avant);
}

} // namespace
} // namespace korvane::test
