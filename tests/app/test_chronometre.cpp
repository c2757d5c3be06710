// "Chronomètre": the time spent on the grid, counted while the option is on and nothing pauses
// it, shown in the title, kept by game files and the automatic save; and "Reprendre la partie au
// démarrage". Time is moved by hand: no test waits.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "io/fichier_partie.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const std::string facile =
    "950072814000549702000000690738400000209036080100008400000000100004067020006180940";

// A window whose clock reads `maintenant` (milliseconds), moved by the test.
struct BancChrono : Banc {
    long long maintenant = 1'000'000;
    explicit BancChrono(bool chronometre = true) {
        form.affichage.chronometre = chronometre;
        form.change_horloge([this] { return maintenant; });
    }
    // Time passes, then an event that changes nothing but the time (a command that does
    // nothing, as "Vérifier mes valeurs" may be).
    void attend(long long millisecondes) {
        maintenant += millisecondes;
        form.traite([] {});
    }
};

TEST(Chronometre, TexteDuree) {
    const struct {
        long long secondes;
        const char* texte;
    } cas[] = {
        {0, "0:00"},           {5, "0:05"},     {59, "0:59"},      {60, "1:00"},
        {727, "12:07"},        {3599, "59:59"}, {3600, "1:00:00"}, {3727, "1:02:07"},
        {360000, "100:00:00"}, {-3, "0:00"},
    };
    for (const auto& c : cas) EXPECT_EQ(texte_duree(c.secondes), c.texte) << c.secondes;
}

TEST(Chronometre, CompteLesSecondesEntieresEtGardeLeReste) {
    long long maintenant = 0;
    Chronometre chrono([&] { return maintenant; });
    long long secondes = 10;
    chrono.compte(secondes, true, 100);
    EXPECT_EQ(secondes, 10);
    maintenant = 1500;
    chrono.compte(secondes, true, 100);
    EXPECT_EQ(secondes, 11);
    maintenant = 2600; // 500 kept + 1100
    chrono.compte(secondes, false, 100);
    EXPECT_EQ(secondes, 12);
    maintenant = 60000; // stopped: nothing counts
    chrono.compte(secondes, true, 100);
    EXPECT_EQ(secondes, 12);
    maintenant = 50000; // a source that goes back takes nothing away
    chrono.compte(secondes, true, 100);
    EXPECT_EQ(secondes, 12);
    maintenant = 50000 + 400'000; // the sum stops at the maximum
    chrono.compte(secondes, true, 100);
    EXPECT_EQ(secondes, 100);
}

TEST(Chronometre, SansLOptionRienNeCompte) {
    BancChrono banc(false);
    banc.importe(facile);
    banc.attend(90'000);
    EXPECT_EQ(banc.form.partie.temps, 0);
    EXPECT_EQ(banc.form.titre(), "Korvane");
}

TEST(Chronometre, CompteEtSArreteQuandIlLeFaut) {
    BancChrono banc;
    EXPECT_EQ(banc.form.titre(), "Korvane"); // no grid, no time
    banc.attend(5'000);
    banc.importe(facile);
    EXPECT_EQ(banc.form.partie.temps, 0);
    banc.attend(65'400);
    EXPECT_EQ(banc.form.partie.temps, 65);
    EXPECT_EQ(banc.form.titre(), "Korvane — 1:05");

    // A dialog open, then the window minimised: neither counts.
    banc.form.dialogue_ouvert(true);
    banc.maintenant += 100'000;
    banc.form.dialogue_ouvert(false);
    banc.form.fenetre_reduite(true);
    banc.attend(50'000);
    banc.form.fenetre_reduite(false);
    EXPECT_EQ(banc.form.partie.temps, 65);
    // Dialogs within dialogs: the clock runs again when the last one closes.
    banc.form.dialogue_ouvert(true);
    banc.form.dialogue_ouvert(true);
    banc.maintenant += 10'000;
    banc.form.dialogue_ouvert(false);
    banc.maintenant += 10'000;
    banc.form.dialogue_ouvert(false);
    banc.attend(1'600); // with the 400 ms kept from before
    EXPECT_EQ(banc.form.partie.temps, 67);

    // Undo leaves the time of the grid as it is.
    banc.clique(2);
    banc.tape("3");
    banc.clique(3);
    banc.attend(3'000);
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(2), "0");
    EXPECT_EQ(banc.form.partie.temps, 70);

    // Switched off: what ran until then is kept, and no more counts.
    banc.maintenant += 2'000;
    banc.form.traite([&] { banc.form.affichage.chronometre = false; });
    banc.attend(30'000);
    EXPECT_EQ(banc.form.partie.temps, 72);
    EXPECT_EQ(banc.form.titre(), "Korvane");

    // On again; a new grid starts at zero.
    banc.form.traite([&] { banc.form.affichage.chronometre = true; });
    banc.attend(1'000);
    EXPECT_EQ(banc.form.partie.temps, 73);
    banc.importe(facile);
    EXPECT_EQ(banc.form.partie.temps, 0);
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
    EXPECT_EQ(banc.form.partie.temps, 0);
}

// The time is kept by game files (version 2) and the automatic save, and a game opened again
// goes on from it; without time, the file is the version 1 it always was.
TEST(Chronometre, GardeDansLesFichiers) {
    DossierTemporaire donnees;
    const std::string sauvegardes = (donnees.chemin() / "korvane").string();
    BancChrono banc;
    banc.form.active_sauvegardes(sauvegardes);
    banc.importe(facile, "facile.txt");
    banc.attend(727'000);
    const std::string chemin = (banc.dossier.chemin() / "p.korvane").string();
    banc.boite.script = {
        enregistrement("Parties Korvane|*.korvane|Tous fichiers|*.*", "*", chemin)};
    banc.form.traite([&] { banc.form.Enregistrerpartie1Click(); });
    const std::string texte = contenu_fichier(chemin);
    EXPECT_TRUE(texte.starts_with("Korvane partie 2\n")) << texte;
    EXPECT_NE(texte.find("\ntemps 727\n"), std::string::npos) << texte;
    banc.form.attend_sauvegarde();
    EXPECT_EQ(lit_partie(banc.form.chemin_sauvegarde()).temps, 727);

    BancChrono autre;
    autre.form.traite([&] { autre.form.ouvre(chemin); });
    EXPECT_EQ(autre.form.partie.temps, 727);
    autre.attend(2'000);
    EXPECT_EQ(autre.form.titre(), "Korvane — 12:09");

    // Without the option, the file of a game without time is version 1, byte for byte.
    BancChrono sans(false);
    sans.importe(facile, "facile.txt");
    sans.attend(60'000);
    const std::string chemin_sans = (sans.dossier.chemin() / "s.korvane").string();
    sans.boite.script = {
        enregistrement("Parties Korvane|*.korvane|Tous fichiers|*.*", "*", chemin_sans)};
    sans.form.traite([&] { sans.form.Enregistrerpartie1Click(); });
    EXPECT_EQ(contenu_fichier(chemin_sans), texte_partie(sans.form.partie));
    EXPECT_TRUE(contenu_fichier(chemin_sans).starts_with("Korvane partie 1\n"));
}

// Closing keeps the time counted since the last event in the automatic save (closing is an
// event: it saves what changed, the time included).
TEST(Chronometre, FermetureGardeLeTemps) {
    DossierTemporaire donnees;
    BancChrono banc;
    banc.form.active_sauvegardes((donnees.chemin() / "korvane").string());
    banc.importe(facile);
    banc.attend(10'000);
    banc.maintenant += 50'000; // no event since
    bool peut_fermer = false;
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_TRUE(peut_fermer);
    banc.form.attend_sauvegarde();
    EXPECT_EQ(lit_partie(banc.form.chemin_sauvegarde()).temps, 60);
}

// The window ticks the clock several times a second without any player action. While the clock
// runs, the automatic save keeps up with it, a few seconds behind at most, so that a kill -9
// loses no more; a clock stopped, paused or without anything to count never wakes the disk.
TEST(Chronometre, SauvegardeSuitLeTempsSansActionDuJoueur) {
    const struct {
        const char* quoi;
        bool chronometre;
        std::function<void(TForm1&)> avant; // after the grid is imported and saved
        long long millisecondes;            // then the clock moves, in ticks of 200 ms
        bool ecrit;
    } cas[] = {
        {"en marche", true, [](TForm1&) {}, 60'000, true},
        {"sans l'option", false, [](TForm1&) {}, 60'000, false},
        {"fenêtre réduite", true, [](TForm1& f) { f.fenetre_reduite(true); }, 60'000, false},
        {"dialogue ouvert", true, [](TForm1& f) { f.dialogue_ouvert(true); }, 60'000, false},
        {"option retirée", true,
         [](TForm1& f) { f.traite([&] { f.affichage.chronometre = false; }); }, 60'000, false},
        {"moins que l'intervalle", true, [](TForm1&) {}, 4'800, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        DossierTemporaire donnees;
        BancChrono banc(c.chronometre);
        banc.form.active_sauvegardes((donnees.chemin() / "korvane").string());
        banc.importe(facile);
        c.avant(banc.form);
        banc.form.attend_sauvegarde();
        const std::string chemin = banc.form.chemin_sauvegarde();
        ASSERT_TRUE(fs::remove(chemin));
        // Each write is seen, read and removed: the next one makes the file again.
        int ecritures = 0;
        long long sauve = 0;
        for (long long t = 0; t < c.millisecondes; t += 200) {
            banc.maintenant += 200;
            banc.form.battement();
            banc.form.attend_sauvegarde();
            if (fs::exists(chemin)) {
                ++ecritures;
                sauve = lit_partie(chemin).temps;
                fs::remove(chemin);
            }
            if (c.ecrit) {
                EXPECT_LT(banc.form.partie.temps - sauve, 5) << t;
            }
        }
        EXPECT_EQ(ecritures > 0, c.ecrit);
        // Not at every tick: once every five seconds of the clock at most.
        EXPECT_LE(ecritures, c.millisecondes / 5'000);
        if (c.ecrit) {
            EXPECT_GE(sauve, 55);
        }
    }
}

// Asked to end (a signal), the window saves the time counted since the last save, however short,
// and writes nothing when nothing changed.
TEST(Chronometre, SauvegardeFinaleGardeLeTemps) {
    DossierTemporaire donnees;
    BancChrono banc;
    banc.form.active_sauvegardes((donnees.chemin() / "korvane").string());
    banc.importe(facile);
    banc.form.attend_sauvegarde();
    const std::string chemin = banc.form.chemin_sauvegarde();
    for (int k = 0; k < 17; ++k) {
        banc.maintenant += 200;
        banc.form.battement();
    }
    banc.form.sauvegarde_finale();
    EXPECT_EQ(lit_partie(chemin).temps, 3);

    // Nothing since: no write.
    ASSERT_TRUE(fs::remove(chemin));
    banc.maintenant += 400;
    banc.form.sauvegarde_finale();
    EXPECT_FALSE(fs::exists(chemin));

    // The clock off: every change was saved by its event, and time adds nothing.
    BancChrono sans(false);
    sans.form.active_sauvegardes((donnees.chemin() / "korvane").string());
    sans.importe(facile);
    sans.tape("1");
    sans.form.attend_sauvegarde();
    EXPECT_EQ(lit_partie(sans.form.chemin_sauvegarde()), sans.form.partie);
    ASSERT_TRUE(fs::remove(sans.form.chemin_sauvegarde()));
    sans.maintenant += 60'000;
    sans.form.sauvegarde_finale();
    EXPECT_FALSE(fs::exists(sans.form.chemin_sauvegarde()));
}

TEST(RepriseAuDemarrage, PrendLaDernierePartieDUneFenetreFermee) {
    DossierTemporaire donnees;
    const std::string dossier = (donnees.chemin() / "korvane").string();
    Partie jouee;
    {
        BancChrono banc;
        banc.form.active_sauvegardes(dossier);
        banc.importe(facile, "facile.txt");
        banc.tape("1,3");
        banc.attend(42'000);
        banc.form.attend_sauvegarde();
        jouee = banc.form.partie;
    }
    // Off: the window starts empty.
    {
        Banc banc;
        banc.form.active_sauvegardes(dossier);
        banc.form.traite([&] { banc.form.reprend_au_demarrage(); });
        EXPECT_FALSE(banc.form.partie.grille_presente);
    }
    Banc banc;
    banc.form.affichage.reprise_demarrage = true;
    banc.form.active_sauvegardes(dossier);
    banc.form.traite([&] { banc.form.reprend_au_demarrage(); });
    EXPECT_EQ(banc.form.partie, jouee);
    EXPECT_EQ(banc.form.partie.temps, 42);
    EXPECT_EQ(banc.form.vue.texte_case, "1,3");

    // A game still being played in another window is not taken.
    banc.importe(facile, "autre.txt");
    banc.form.attend_sauvegarde();
    Banc troisieme;
    troisieme.form.affichage.reprise_demarrage = true;
    troisieme.form.active_sauvegardes(dossier);
    troisieme.form.traite([&] { troisieme.form.reprend_au_demarrage(); });
    EXPECT_EQ(troisieme.form.partie, jouee);
}

} // namespace
} // namespace korvane::test
