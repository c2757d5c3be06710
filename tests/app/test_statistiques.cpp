// Notes kept right ("Mettre à jour les notes"), the end of a game (the clock stops, Ctrl+N deals
// the finished grid's level) and the record per level ("Statistiques") with its file.
#include <filesystem>
#include <gtest/gtest.h>

#include "app/commandes.h"
#include "app/gestes.h"
#include "io/fichier_statistiques.h"
#include "model/voisinage.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// A window whose clock reads `maintenant` (milliseconds), moved by the test, and whose record is
// kept in its temporary folder.
struct BancJeu : Banc {
    long long maintenant = 1'000'000;
    std::string fichier = (dossier.chemin() / "donnees" / "statistiques.txt").string();
    explicit BancJeu(bool chronometre = false) {
        form.affichage.chronometre = chronometre;
        form.change_horloge([this] { return maintenant; });
        form.statistiques.active(fichier);
    }
    // Time passes, then an event that changes nothing.
    void attend(long long millisecondes) {
        maintenant += millisecondes;
        form.traite([] {});
    }
    // `solution_facile` but its first cell, given, under a dealt grid's name: the player has
    // one value left to place, a 9 in cell 0.
    void presque_finie(const std::string& nom = "Facile n° 12") {
        importe("0" + solution_facile.substr(1));
        form.partie.nom_grille = nom;
        form.traite([] {}); // the name is a step of its own
    }
    void finit() {
        tape("9");
        boite.script = {message("Solution trouvée, Bravo !!!!!", TypeMessage::Information)};
        form.traite([&] { form.FormDblClick(); });
    }
    void execute(const char* nom) {
        form.traite([&] { commande(nom).gestionnaire(form); });
    }
    Statistiques fichier_lu() const { return lit_statistiques(fichier); }
};

// ---- Mettre à jour les notes ----

TEST(NotesAJour, DansLeMenuAffichageEteintAuDebut) {
    const Commande& c = commande("Notesajour1");
    EXPECT_EQ(c.texte, "Mettre à jour les notes");
    EXPECT_EQ(c.menu, "Affichage1");
    EXPECT_EQ(c.sorte, Commande::Sorte::option);
    EXPECT_TRUE(c.raccourcis.empty());
    Banc banc;
    EXPECT_FALSE(banc.form.affichage.notes_a_jour);
}

// Placing the 3 of cell 2 in `facile` (row 0, column 2, box 0), by the double click or by the
// keyboard: the notes of its peers lose their 3, in one step of undo with the value.
TEST(NotesAJour, LeChiffrePoseQuitteLesNotesDeSesVoisinesEnUnPas) {
    // Cell 3 shares the row, 20 the column, 10 and 11 the box; 21 is no peer.
    const std::vector<std::pair<int, std::string>> notes{
        {3, "33,6"}, {11, "33"}, {20, "31,3,"}, {10, "31,6"}, {21, "33,6"}};
    const std::vector<std::pair<int, std::string>> apres{
        {3, "36"}, {11, "0"}, {20, "31"}, {10, "31,6"}, {21, "33,6"}};
    for (const bool clavier : {false, true})
        for (const bool option : {false, true}) {
            SCOPED_TRACE(std::string(clavier ? "clavier" : "double clic") +
                         (option ? ", option" : ", sans l'option"));
            Banc banc;
            banc.form.affichage.notes_a_jour = option;
            banc.form.affichage.clavier = clavier;
            banc.importe(facile);
            banc.pose(notes);
            banc.form.traite([] {});
            const std::string avant = banc.codes();
            banc.clique(2);
            if (clavier) {
                banc.form.traite([&] {
                    banc.form.FormKeyDown(ToucheJeu{ToucheJeu::Sorte::Chiffre, 3});
                });
            } else {
                banc.tape("3");
                banc.form.traite([&] { banc.form.FormDblClick(); });
            }
            EXPECT_EQ(banc.form.partie.grille.lit(2), "23");
            for (std::size_t k = 0; k < notes.size(); ++k)
                EXPECT_EQ(banc.form.partie.grille.lit(notes[k].first),
                          option ? apres[k].second : notes[k].second)
                    << notes[k].first;
            banc.verifie_plateau_a_jour();
            const std::string place = banc.codes();

            // One undo takes back the value and the notes together; redo brings both.
            banc.form.traite([&] { banc.form.Annuler1Click(); });
            EXPECT_EQ(banc.codes(), avant);
            banc.form.traite([&] { banc.form.Retablir1Click(); });
            EXPECT_EQ(banc.codes(), place);
            banc.verifie_plateau_a_jour();
        }
}

// A hint's value placed is a value placed too.
TEST(NotesAJour, AussiPourLaValeurDUnIndice) {
    Banc banc;
    banc.form.affichage.notes_a_jour = true;
    banc.importe(facile);
    // Every open cell's note holds its own digit and those of its peers in the solution: any
    // value placed is in the notes of all its open peers.
    std::vector<std::pair<int, std::string>> notes;
    for (int i = 0; i < nombre_cases; ++i) {
        if (facile[static_cast<std::size_t>(i)] != '0') continue;
        bool chiffres[10] = {};
        chiffres[solution_facile[static_cast<std::size_t>(i)] - '0'] = true;
        for (const int voisine : pairs[static_cast<std::size_t>(i)])
            chiffres[solution_facile[static_cast<std::size_t>(voisine)] - '0'] = true;
        std::string note;
        for (int d = 1; d <= 9; ++d)
            if (chiffres[d]) note += (note.empty() ? "" : ",") + std::to_string(d);
        notes.emplace_back(i, "3" + note);
    }
    banc.pose(notes);
    banc.form.traite([] {});
    // The hint's steps applied until one places a value.
    for (int essai = 0; essai < 20; ++essai) {
        const std::string avant = banc.codes();
        const ListeTextes grille = banc.form.partie.grille;
        banc.form.traite([&] { banc.form.Appliquerindice1Click(); });
        int placee = -1;
        for (int i = 0; i < nombre_cases; ++i)
            if (grille.lit(i)[0] == '3' && banc.form.partie.grille.lit(i)[0] == '2') placee = i;
        if (placee < 0) continue;
        const char chiffre = banc.form.partie.grille.lit(placee)[1];
        int retirees = 0;
        for (const int voisine : pairs[static_cast<std::size_t>(placee)]) {
            const std::string& code = banc.form.partie.grille.lit(voisine);
            if (code[0] == '3') {
                EXPECT_EQ(code.find(chiffre), std::string::npos) << voisine;
            }
            retirees += code != grille.lit(voisine);
        }
        EXPECT_GT(retirees, 0);
        banc.form.traite([&] { banc.form.Annuler1Click(); });
        EXPECT_EQ(banc.codes(), avant) << "one step of undo";
        return;
    }
    ADD_FAILURE() << "no value placed";
}

TEST(NotesAJour, CoupsEtSauvegardeCommeAvant) {
    // The move log sees the placed cell only, as without the option.
    Banc sans, avec;
    avec.form.affichage.notes_a_jour = true;
    for (Banc* banc : {&sans, &avec}) {
        banc->importe(facile);
        banc->pose({{3, "33,6"}});
        banc->clique(2);
        banc->tape("3");
        banc->form.traite([&] { banc->form.FormDblClick(); });
        banc->clique(9);
    }
    EXPECT_EQ(avec.form.partie.coups.entrees(), sans.form.partie.coups.entrees());
    EXPECT_EQ(avec.form.partie.grille.lit(3), "36");
    EXPECT_EQ(sans.form.partie.grille.lit(3), "33,6");
}

// ---- The end of a game ----

TEST(FinDePartie, LeChronometreSArreteEtLeTitreGardeLeTemps) {
    BancJeu banc(true);
    banc.presque_finie();
    banc.attend(65'000);
    EXPECT_EQ(banc.form.titre(), "Korvane — 1:05");
    banc.finit();
    EXPECT_EQ(banc.form.partie.temps, 65);
    banc.attend(100'000);
    banc.form.battement();
    EXPECT_EQ(banc.form.partie.temps, 65);
    EXPECT_EQ(banc.form.titre(), "Korvane — 1:05 (grille finie)");
    // Without the clock, the title is as always.
    banc.form.affichage.chronometre = false;
    EXPECT_EQ(banc.form.titre(), "Korvane");
    banc.form.affichage.chronometre = true;

    // The last value undone, the game goes on, and so does its clock.
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    banc.attend(10'000);
    EXPECT_EQ(banc.form.partie.temps, 75);
    EXPECT_EQ(banc.form.titre(), "Korvane — 1:15");
}

TEST(FinDePartie, CtrlNDonneLeNiveauDeLaGrilleFinie) {
    BancJeu banc;
    banc.boite.reglages["nouvelle_partie/niveau"] = "Moyen";
    // Unfinished, Ctrl+N deals the level last chosen, as always.
    banc.presque_finie("Facile n° 12");
    banc.execute("Nouvellepartie1");
    EXPECT_TRUE(banc.form.partie.nom_grille.starts_with("Moyen n° "))
        << banc.form.partie.nom_grille;

    // Finished, the next grid is of the finished grid's level, which becomes the level chosen.
    banc.presque_finie("Facile n° 12");
    banc.finit();
    banc.execute("Nouvellepartie1");
    EXPECT_TRUE(banc.form.partie.nom_grille.starts_with("Facile n° "))
        << banc.form.partie.nom_grille;
    EXPECT_NE(banc.form.partie.nom_grille, "Facile n° 12");
    EXPECT_EQ(banc.boite.reglages["nouvelle_partie/niveau"], "Facile");
    EXPECT_TRUE(commande("Facile1").coche(banc.form));

    // A finished grid of no level (imported) leaves Ctrl+N as it was.
    banc.boite.reglages["nouvelle_partie/niveau"] = "Moyen";
    banc.presque_finie("grille.txt");
    banc.finit();
    banc.execute("Nouvellepartie1");
    EXPECT_TRUE(banc.form.partie.nom_grille.starts_with("Moyen n° "))
        << banc.form.partie.nom_grille;
}

TEST(FinDePartie, NiveauDuNomDeLaGrille) {
    const struct {
        const char* nom;
        std::optional<Niveau> niveau;
    } cas[] = {
        {"Facile n° 12", Niveau::facile},
        {"Diabolique n° 18446744073709551615", Niveau::diabolique},
        {"Expert n° 0", Niveau::expert},
        {"Expert n° 012", std::nullopt},
        {"Expert n° ", std::nullopt},
        {"Expert n° 12 bis", std::nullopt},
        {"facile n° 12", std::nullopt},
        {"Grille collée", std::nullopt},
        {"/tmp/Moyen n° 3", std::nullopt},
    };
    for (const auto& c : cas) {
        Partie p;
        p.nom_grille = c.nom;
        EXPECT_EQ(niveau_de_partie(p), c.niveau) << c.nom;
    }
}

// ---- Statistiques ----

TEST(Statistiques, DansLeMenuJeu) {
    const Commande& c = commande("Statistiques1");
    EXPECT_EQ(c.texte, "Statistiques");
    EXPECT_EQ(c.menu, "Jeu1");
    EXPECT_TRUE(c.raccourcis.empty());
}

TEST(Statistiques, CommenceesIndicesFiniesEtTemps) {
    BancJeu banc(true);
    EXPECT_FALSE(fs::exists(banc.fichier)); // nothing written before there is something to keep
    banc.execute("Facile1");
    banc.execute("Facile1");
    EXPECT_EQ(banc.fichier_lu().niveaux[0].commencees, 2);
    // A hint counts once, however many times Ctrl+I shows more of it.
    banc.execute("Indice1");
    banc.execute("Indice1");
    EXPECT_EQ(banc.fichier_lu().niveaux[0].indices, 1);

    // Finished with the clock on all along: counted with its time, once.
    banc.presque_finie("Moyen n° 7");
    banc.attend(125'000);
    banc.finit();
    Statistiques s = banc.fichier_lu();
    EXPECT_EQ(s.niveaux[1].finies, 1);
    EXPECT_EQ(s.niveaux[1].temps, std::vector<long long>{125});
    EXPECT_EQ(s.niveaux[1].meilleur, 125);
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    banc.finit();
    EXPECT_EQ(banc.fichier_lu().niveaux[1].finies, 1) << "the same grid finished again";

    // Played a while without the clock: finished, but no time.
    banc.form.affichage.chronometre = false;
    banc.presque_finie("Moyen n° 8");
    banc.form.affichage.chronometre = true;
    banc.attend(5'000);
    banc.finit();
    s = banc.fichier_lu();
    EXPECT_EQ(s.niveaux[1].finies, 2);
    EXPECT_EQ(s.niveaux[1].temps.size(), 1u);

    // Grids of no level are not counted.
    banc.presque_finie("grille.txt");
    banc.finit();
    banc.boite.presse_papiers = facile;
    banc.execute("Collergrille1");
    banc.execute("Indice1");
    EXPECT_EQ(banc.fichier_lu(), s);

    // The dialog's table.
    banc.execute("Statistiques1");
    ASSERT_EQ(banc.boite.tableaux_statistiques.size(), 1u);
    const TableauStatistiques& t = banc.boite.tableaux_statistiques[0];
    EXPECT_EQ(t.colonnes, (std::vector<std::string>{"Niveau", "Commencées", "Finies",
                                                    "Meilleur temps", "Temps médian", "Indices"}));
    ASSERT_EQ(t.rangees.size(), 5u);
    EXPECT_EQ(t.rangees[0], (std::vector<std::string>{"Facile", "2", "0", "—", "—", "1"}));
    EXPECT_EQ(t.rangees[1], (std::vector<std::string>{"Moyen", "0", "2", "2:05", "2:05", "0"}));
    EXPECT_EQ(t.rangees[4][0], "Diabolique");
}

TEST(Statistiques, EffaceesApresConfirmation) {
    BancJeu banc;
    banc.execute("Facile1");
    ASSERT_TRUE(fs::exists(banc.fichier));
    // "Non" keeps them, and the dialog comes back; "Oui" erases them, and it shows them erased.
    banc.boite.effacer_statistiques = {true, true};
    banc.boite.script = {message("Effacer les statistiques de tous les niveaux ? *",
                                 TypeMessage::Avertissement, Oui | Non, Non),
                         message("Effacer les statistiques de tous les niveaux ? *",
                                 TypeMessage::Avertissement, Oui | Non, Oui)};
    banc.execute("Statistiques1");
    const auto& vus = banc.boite.tableaux_statistiques;
    ASSERT_EQ(vus.size(), 3u);
    EXPECT_EQ(vus[0].rangees[0][1], "1");
    EXPECT_EQ(vus[1].rangees[0][1], "1");
    EXPECT_EQ(vus[2].rangees[0][1], "0");
    EXPECT_FALSE(fs::exists(banc.fichier));
    // And counting starts again.
    banc.execute("Facile1");
    EXPECT_EQ(banc.fichier_lu().niveaux[0].commencees, 1);
}

TEST(Statistiques, UnFichierAbimeEstMisDeCoteEtDitUneFois) {
    BancJeu banc;
    fs::create_directories(fs::path(banc.fichier).parent_path());
    ecrit_fichier_test(banc.fichier, "Korvane statistiques 1\nniveau facile\ncommencees x\n");
    banc.boite.script = {
        message("Les statistiques n'ont pas pu être lues : Fichier " + banc.fichier +
                    ", ligne 3 : commencees « x » : *\n\nLe fichier est mis de "
                    "côté sous " +
                    banc.fichier + ".mis-de-cote et de nouvelles statistiques commencent.",
                TypeMessage::Avertissement)};
    banc.execute("Facile1");
    EXPECT_TRUE(banc.boite.script.empty());
    EXPECT_TRUE(banc.form.partie.nom_grille.starts_with("Facile n° ")) << "play goes on";
    EXPECT_EQ(contenu_fichier(banc.fichier + ".mis-de-cote"),
              "Korvane statistiques 1\nniveau facile\ncommencees x\n");
    EXPECT_EQ(banc.fichier_lu().niveaux[0].commencees, 1);
    banc.execute("Facile1"); // said once
    EXPECT_EQ(banc.fichier_lu().niveaux[0].commencees, 2);
}

TEST(Statistiques, SansFichierPossibleGardeesEnMemoire) {
    BancJeu banc;
    fs::create_directories(banc.fichier); // a folder where the file should be
    banc.boite.script = {message("Les statistiques n'ont pas pu être lues : Impossible d'ouvrir "
                                 "le fichier " +
                                     banc.fichier +
                                     " : *\n\nLes statistiques de cette session sont gardées en "
                                     "mémoire seulement.",
                                 TypeMessage::Avertissement)};
    banc.execute("Facile1");
    EXPECT_TRUE(banc.boite.script.empty());
    banc.execute("Facile1");
    banc.execute("Statistiques1");
    ASSERT_EQ(banc.boite.tableaux_statistiques.size(), 1u);
    EXPECT_EQ(banc.boite.tableaux_statistiques[0].rangees[0][1], "2");
    EXPECT_TRUE(fs::is_directory(banc.fichier)) << "left as it was";
}

} // namespace
} // namespace korvane::test
