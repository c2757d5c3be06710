/*
 * Solves sample grids through the fake toolkit and checks the dialogs shown, the numbered solution
 * files written and the game left behind. A solving case first puts the expected dialogs and their
 * answers in `boite.script`, then raises Affichesolution1Click inside `traite`. The search writes
 * solutions to files, and the one chosen is read back into `grille_travail` and shown in place of
 * the play grid. At the closing "Retour au jeu", Oui keeps the game and Non makes the shown
 * solution the play grid. Two smaller cases cover the search thread and the duration text on their
 * own.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>

#include "app/fil_recherche.h"
#include "io/fichiers_solution.h"
#include "model/erreurs.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

// The 81 digits of a sample grid of grids/.
std::string echantillon(const std::string& nom) {
    std::ifstream fichier(std::string(KORVANE_SOURCE_DIR) + "/grids/" + nom);
    // Only the first nine characters of a line are kept, so anything after the digits of a row is
    // dropped. A file that cannot be opened gives an empty string.
    std::string ligne, chiffres;
    while (std::getline(fichier, ligne)) chiffres += ligne.substr(0, 9);
    return chiffres;
}

const auto info = TypeMessage::Information;
const auto avert = TypeMessage::Avertissement;

// Codes of solution `n` as written by the last solve.
ListeTextes solution(std::uint64_t n) {
    ListeTextes grille(std::vector<std::string>(81, "0"));
    lit_solution(n, grille);
    return grille;
}

// The watched search's work runs on a thread of its own, which then wakes the waiting thread;
// an error of the work reaches the waiting thread, which throws it there.
TEST(FilRecherche, TravailAilleursPuisReveilEtErreurRendue) {
    const std::thread::id ici = std::this_thread::get_id();
    std::thread::id travail_sur, fini_sur;
    std::vector<std::string> ordre;
    {
        FilRecherche fil(
            [&] { travail_sur = std::this_thread::get_id(), ordre.push_back("travail"); },
            [&] { fini_sur = std::this_thread::get_id(), ordre.push_back("fini"); });
        EXPECT_EQ(fil.termine(), nullptr);
    }
    EXPECT_NE(travail_sur, ici);
    EXPECT_EQ(fini_sur, travail_sur);
    EXPECT_EQ(ordre, (std::vector<std::string>{"travail", "fini"}));

    bool reveille = false;
    // The wake-up has to come after a failure too, or a waiting thread would not learn that the
    // work is over. `termine` returns the error as a pointer, null when there was none.
    FilRecherche echec([] { throw Erreur("en panne"); }, [&] { reveille = true; });
    const std::exception_ptr erreur = echec.termine();
    EXPECT_TRUE(reveille);
    ASSERT_NE(erreur, nullptr);
    EXPECT_THROW(std::rethrow_exception(erreur), Erreur);
}

TEST(Solution, TexteSecondes) {
    // Whole seconds are written without a separator; otherwise the milliseconds are padded to
    // three digits and lose their trailing zeros: 15 gives "0,015" and 1010 gives "1.01".
    const struct {
        long long ms;
        char sep;
        const char* texte;
    } cas[] = {{0, ',', "0"},      {1500, ',', "1,5"},  {1500, '.', "1.5"},      {2000, ',', "2"},
               {15, ',', "0,015"}, {1010, '.', "1.01"}, {123456, ',', "123,456"}};
    for (const auto& c : cas) EXPECT_EQ(texte_secondes(c.ms, c.sep), c.texte) << c.ms;
}

TEST(Solution, SansGrilleNeLancePasLaRecherche) {
    Banc banc;
    banc.boite.script = {message("Il n'y a pas de grille à résoudre.", info)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    EXPECT_EQ(banc.boite.recherches, 0);
}

TEST(Solution, AucuneSolution) {
    Banc banc;
    banc.importe(echantillon("sans_solution.txt"));
    const Etat avant = etat_de(banc.form);
    banc.boite.oublie_dessin();
    // The duration is announced even when nothing was found. It varies from run to run, so `*`
    // stands for it in the expected text.
    banc.boite.script = {message("Durée:* secondes", info),
                         message("Il n'y a pas de solution", avert)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    EXPECT_EQ(banc.form.partie.grille, avant.partie.grille);
    EXPECT_FALSE(banc.form.vue.montre_solution);
    EXPECT_TRUE(banc.boite.dessin.empty()) << "no repaint";
}

// A solve started while the start-up deletion of many old files still runs neither loses its
// own files nor keeps old ones; a file of another name stays.
TEST(Solution, ResolutionPendantLeNettoyageDuDemarrage) {
    DossierTemporaire dossier;
    // So many old files keep the deletion begun at start-up busy while the solve writes
    // Solution000001.txt and Solution000002.txt, names that are also among the old ones.
    for (int n = 1; n <= 20000; ++n) ecrit_fichier_test(nom_solution(n), "ancienne");
    ecrit_fichier_test("Solution_old.txt", "garde");
    FausseBoite boite;
    TForm1 form(boite);
    form.FormCreate();
    ecrit_fichier_test("grille.txt", grille_texte(echantillon("deux_solutions.txt")));
    boite.script = {fichier("grille.txt"), message("Durée:* secondes", info),
                    question("Il y a 2 solutions", "0", std::nullopt)};
    form.traite([&] { form.Importer1Click(); });
    form.traite([&] { form.Affichesolution1Click(); });
    std::set<std::string> restes;
    for (const auto& e : std::filesystem::directory_iterator("."))
        restes.insert(e.path().filename().string());
    EXPECT_EQ(restes, (std::set<std::string>{"Solution000001.txt", "Solution000002.txt",
                                             "Solution_old.txt", "grille.txt"}));
    // The names alone would not tell a new file from an old one, so the size rules out the short
    // "ancienne".
    for (std::uint64_t n : {1u, 2u}) EXPECT_EQ(contenu_fichier(nom_solution(n)).size(), 772u);
    boite.verifie_script_fini();
}

TEST(Solution, UneSolutionAdoptee) {
    Banc banc;
    banc.importe(echantillon("facile.txt"));
    banc.clique(2);
    const ListeTextes coups = banc.form.partie.coups;
    std::vector<bool> montre;
    banc.boite.pendant_dialogue = [&] { montre.push_back(banc.form.vue.montre_solution); };
    // With a single solution there is no number to choose: the count comes as a plain message and
    // the solution is shown at once.
    banc.boite.script = {message("Durée:* secondes", info), message("Il y a 1 solution", info),
                         message("Retour au jeu", info, Oui | Non, Non)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    // The solution stays on the board while "Retour au jeu" asks about it.
    EXPECT_EQ(montre, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(banc.form.partie.grille, solution(1));
    EXPECT_EQ(banc.form.partie.grille.lit(0), "19") << "givens stay givens";
    // A cell that was not a given receives its digit as kind 2, a player's value, whereas cell 0
    // keeps kind 1.
    EXPECT_EQ(banc.form.partie.grille.lit(2), "23");
    EXPECT_EQ(banc.form.partie.coups, coups);
    EXPECT_FALSE(banc.form.vue.montre_solution);
}

TEST(Solution, NavigateurAccepteEtRefuse) {
    Banc banc;
    banc.importe(echantillon("centaines.txt"));
    const std::string titre = "Il y a 711 solutions";
    std::vector<std::optional<ListeTextes>> vues; // the grid shown while each dialog is open
    banc.boite.pendant_dialogue = [&] {
        vues.push_back(banc.form.vue.montre_solution ? std::optional(banc.form.vue.grille_travail)
                                                     : std::nullopt);
    };
    // The second argument of `question` is the text the entry field opens with, the third the
    // answer, null for a cancel. The field offers the last accepted text as typed: still "0" after
    // 712 is refused, "007" once that is taken as 7. Numbers outside 1 to 711 get a message; text
    // that is no number just brings the question back.
    banc.boite.script = {
        message("Durée:* secondes", info),
        question(titre, "0", "0"),
        simple("0 est trop petit"),
        question(titre, "0", "712"),
        simple("712 est trop grand"),
        question(titre, "0", "abc"),  // not a number: no message
        question(titre, "0", "007"),  // accepted as 7
        question(titre, "007", " 5"), // leading spaces are fine
        question(titre, " 5", "$A"),  // hexadecimal: 10
        question(titre, "$A", "5 "),  // trailing space: not a number
        question(titre, "$A", "-1"),
        simple("-1 est trop petit"),
        question(titre, "$A", std::nullopt),
        message("Retour au jeu", info, Oui | Non, Non),
    };
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    EXPECT_EQ(banc.form.partie.grille, solution(10));
    EXPECT_FALSE(banc.form.vue.montre_solution);
    ASSERT_EQ(vues.size(), 14u);
    EXPECT_EQ(vues[0], std::nullopt) << "the duration comes before any solution is shown";
    // Dialog 7 is open before its answer " 5" is given, so the board still shows solution 7,
    // accepted in dialog 6.
    EXPECT_EQ(vues[7], solution(7));
    EXPECT_EQ(vues[11], solution(10)) << "a rejected entry keeps the accepted solution shown";
    EXPECT_EQ(vues[13], solution(10)) << "the question is asked over the solution it is about";
}

TEST(Solution, NavigateurAnnuleOuGardeLeJeu) {
    Banc banc;
    banc.importe(echantillon("deux_solutions.txt"));
    const ListeTextes jeu = banc.form.partie.grille;
    const std::string titre = "Il y a 2 solutions";
    // Cancelling before a solution was looked at ends the command without the closing question. In
    // the second solve below, solution 2 has been shown, so the question comes.
    banc.boite.script = {message("Durée:* secondes", info), question(titre, "0", std::nullopt)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); }); // no "Retour au jeu"
    banc.boite.script = {message("Durée:* secondes", info), question(titre, "0", "2"),
                         question(titre, "2", std::nullopt),
                         message("Retour au jeu", info, Oui | Non, Oui)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    EXPECT_EQ(banc.form.partie.grille, jeu);
    EXPECT_FALSE(banc.form.vue.montre_solution);
    EXPECT_EQ(banc.boite.panneaux[1], "   Jeu     ") << "repainted from the game grid";
}

TEST(Solution, RechercheInterrompue) {
    Banc banc;
    banc.importe(echantillon("centaines.txt"));
    const ListeTextes jeu = banc.form.partie.grille;

    // Stopped with nothing found: neither the browser nor the closing question follows.
    banc.boite.annule_apres = 0;
    banc.boite.script = {message("Durée:* secondes", info),
                         message("Recherche interrompue après 0 solutions", avert)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });

    // One solution found skips the number question, as a complete search with one solution does.
    banc.boite.annule_apres = 1;
    banc.boite.script = {message("Durée:* secondes", info),
                         message("Recherche interrompue après 1 solutions", avert),
                         message("Retour au jeu", info, Oui | Non, Oui)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });

    // With several solutions the browser opens. Its title says "Au moins" because an interrupted
    // search gives only a lower bound, and 5 is the highest number accepted.
    banc.boite.annule_apres = 5;
    banc.boite.script = {message("Durée:* secondes", info),
                         message("Recherche interrompue après 5 solutions", avert),
                         question("Au moins 5 solutions", "0", "6"),
                         simple("6 est trop grand"),
                         question("Au moins 5 solutions", "0", "5"),
                         question("Au moins 5 solutions", "5", std::nullopt),
                         message("Retour au jeu", info, Oui | Non, Oui)};
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    EXPECT_EQ(banc.form.partie.grille, jeu);
    EXPECT_TRUE(std::filesystem::exists("Solution000005.txt"));
    EXPECT_FALSE(std::filesystem::exists("Solution000006.txt"));
}

TEST(Solution, FichierDisparuPendantLaNavigation) {
    Banc banc;
    banc.importe(echantillon("deux_solutions.txt"));
    const ListeTextes jeu = banc.form.partie.grille;
    const std::string titre = "Il y a 2 solutions";
    banc.boite.script = {message("Durée:* secondes", info), question(titre, "0", "1"),
                         message("Impossible d'ouvrir le fichier Solution000001.txt : "
                                 "fichier ou dossier introuvable",
                                 TypeMessage::Erreur)};
    // Runs at each dialog. The first, the duration, comes once the search is over, so the file is
    // gone by the time 1 is answered; unlinking it again later merely fails.
    banc.boite.pendant_dialogue = [] { ::unlink("Solution000001.txt"); };
    banc.form.traite([&] { banc.form.Affichesolution1Click(); });
    // The read error ends the browsing: no further number is asked, the closing question does not
    // appear and the play grid is untouched.
    EXPECT_EQ(banc.form.partie.grille, jeu);
    EXPECT_FALSE(banc.form.vue.montre_solution);
}

} // namespace
} // namespace korvane::test
