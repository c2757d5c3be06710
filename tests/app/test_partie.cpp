// Keeping the player's work through the handlers: the grid file of the givens, game files,
// the automatic save and "Reprendre la dernière partie", undo and redo.
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "io/fichier_partie.h"
#include "io/lecture_grille.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const auto info = TypeMessage::Information;
const std::string filtre_parties = "Parties Korvane|*.korvane|Tous fichiers|*.*";
const std::string filtre_grilles = "Grilles Sudoku|*.txt|Tous fichiers|*.*";

// grids/facile.txt: one solution, cell 2 first empty; cells 2, 3 and 5 are empty.
const std::string facile =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

// Play mode on facile: a note of twelve characters in cell 2, a placed value in cell 3, and
// cell 5 current with a note being typed.
void joue(Banc& banc) {
    banc.importe(facile, "facile.txt");
    banc.tape("1,2,4,6,7,8,9");
    banc.clique(3);
    banc.tape("6");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    banc.clique(5);
    banc.tape("2");
}

TEST(Partie, EnregistrerLaGrilleSeRelitEnMemesDonnees) {
    Banc banc;
    joue(banc);
    // In design mode a given changes; placed values and notes are not givens.
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    banc.clique(80);
    banc.tape("\b4");
    const std::string chemin = (banc.dossier.chemin() / "conçue.txt").string();
    banc.boite.script = {
        enregistrement(filtre_grilles, (banc.dossier.chemin() / "facile.txt").string(), chemin)};
    banc.form.traite([&] { banc.form.Enregistrergrille1Click(); });
    std::string attendu = facile;
    attendu[80] = '4';
    EXPECT_EQ(contenu_fichier(chemin), grille_texte(attendu));
    const ListeTextes relue = liste_grille(lit_grille(chemin));
    for (int i = 0; i < nombre_cases; ++i)
        EXPECT_EQ(relue.lit(i), est_donnee(banc.form.partie.grille.lit(i))
                                    ? banc.form.partie.grille.lit(i)
                                    : std::string("0"))
            << i;

    // The next save proposes the file just written; without a grid there is nothing to save.
    banc.boite.script = {enregistrement(filtre_grilles, chemin, std::nullopt)};
    banc.form.traite([&] { banc.form.Enregistrergrille1Click(); });
    Banc vide;
    vide.boite.script = {message("Il n'y a pas de grille à enregistrer.", info)};
    vide.form.traite([&] { vide.form.Enregistrergrille1Click(); });
}

TEST(Partie, EnregistrerPuisOuvrirRendLaMemePartie) {
    Banc banc;
    joue(banc);
    banc.clique(6); // the note of cell 5 is left: one more move
    const Partie avant = banc.form.partie;
    ASSERT_EQ(avant.grille.lit(2), "31,2,4,6,7,8,9");
    ASSERT_EQ(avant.coups.nombre(), 3);

    const std::string chemin = (banc.dossier.chemin() / "ma partie.korvane").string();
    banc.boite.script = {enregistrement(
        filtre_parties, (banc.dossier.chemin() / "facile.korvane").string(), chemin)};
    banc.form.traite([&] { banc.form.Enregistrerpartie1Click(); });
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });

    banc.boite.oublie_dessin();
    banc.boite.script = {fichier(chemin, filtre_parties)};
    banc.form.traite([&] { banc.form.Ouvrirpartie1Click(); });
    EXPECT_EQ(banc.form.partie, avant);
    EXPECT_EQ(banc.boite.texte_dessine(2), "1,2,4..");
    EXPECT_EQ(banc.boite.panneaux[2], texte_nombre_coups(3));
    EXPECT_EQ(banc.boite.panneaux[1], "   Jeu     ");
    // The game goes on where it stood: a note typed in the current cell commits.
    banc.tape("9");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    EXPECT_EQ(banc.form.partie.grille.lit(6), "29");
}

TEST(Partie, FichierRefuseLaissePartieIntacte) {
    Banc banc;
    joue(banc);
    const Etat avant = etat_de(banc.form);
    const fs::path corrompue = banc.dossier.chemin() / "corrompue.korvane";
    ecrit_fichier_test(corrompue, "Korvane partie 1\nnom x\nmode jeu\ncase 2\nbazar\n");
    const std::string absente = (banc.dossier.chemin() / "absente.korvane").string();
    banc.boite.script = {
        fichier(corrompue.string(), filtre_parties),
        message("Fichier " + corrompue.string() + ", ligne *", TypeMessage::Erreur),
        fichier(absente, filtre_parties),
        message("Impossible d'ouvrir le fichier " + absente + " : fichier ou dossier introuvable",
                TypeMessage::Erreur),
        fichier(std::nullopt, filtre_parties)};
    for (int i = 0; i < 3; ++i) banc.form.traite([&] { banc.form.Ouvrirpartie1Click(); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

// A file given from outside opens as a game file or imports as a grid, by its content.
TEST(Partie, OuvrirDeLExterieur) {
    Banc banc;
    joue(banc);
    const std::string partie = (banc.dossier.chemin() / "p.txt").string();
    enregistre_partie(partie, banc.form.partie);
    const Partie attendue = banc.form.partie;
    ecrit_fichier_test(banc.dossier.chemin() / "g.korvane", grille_texte(facile));

    Banc autre;
    autre.form.traite([&] { autre.form.ouvre(partie); });
    EXPECT_EQ(autre.form.partie, attendue);
    autre.form.traite([&] { autre.form.ouvre((banc.dossier.chemin() / "g.korvane").string()); });
    EXPECT_EQ(autre.form.partie.grille, liste_grille(analyse_grille_texte(grille_texte(facile))));
    EXPECT_EQ(autre.form.partie.coups.nombre(), 0);
}

TEST(Partie, SauvegardeAutomatiqueEtReprise) {
    DossierTemporaire donnees;
    const std::string dossier = (donnees.chemin() / "korvane").string();
    Partie jouee;
    std::string sauvegarde;
    {
        Banc banc;
        banc.form.active_sauvegardes(dossier);
        banc.boite.script = {message("Aucune partie à reprendre.", info)};
        banc.form.traite([&] { banc.form.Reprendrepartie1Click(); });
        joue(banc);
        banc.form.attend_sauvegarde();
        // Saved after every change, the note being typed in cell 5 included.
        jouee = banc.form.partie;
        sauvegarde = banc.form.chemin_sauvegarde();
        EXPECT_EQ(lit_partie(sauvegarde), jouee);
    }
    // A new session saves in a file of its own, finds the last one's game, and keeps offering
    // it after starting something else.
    Banc banc;
    banc.form.active_sauvegardes(dossier);
    EXPECT_NE(banc.form.chemin_sauvegarde(), sauvegarde);
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
    banc.form.attend_sauvegarde();
    EXPECT_EQ(lit_partie(sauvegarde), jouee);
    const auto parties = banc.form.parties_a_reprendre();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].chemin, sauvegarde);
    EXPECT_FALSE(parties[0].ouverte);
    EXPECT_EQ(parties[0].nom_grille, jouee.nom_grille);
    banc.form.traite([&] { banc.form.Reprendrepartie1Click(); });
    EXPECT_EQ(banc.form.partie, jouee);
    // Resuming is a step like any other.
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille, ListeTextes(std::vector<std::string>(81, "0")));
}

// Two windows of one player at once: each saves its own game, neither writes over the other's,
// and each can resume the other's exactly. An entry brings back the game it named when the list
// was read, even once that game's window has saved another since.
TEST(Partie, DeuxFenetresDeuxSauvegardes) {
    DossierTemporaire donnees;
    const std::string dossier = (donnees.chemin() / "korvane").string();
    Banc une, autre;
    une.form.active_sauvegardes(dossier);
    autre.form.active_sauvegardes(dossier);
    joue(une);
    autre.importe(std::string(81, '0').replace(0, 9, "123456789"), "autre.txt");
    autre.tape("4");
    une.form.attend_sauvegarde();
    autre.form.attend_sauvegarde();
    ASSERT_NE(une.form.chemin_sauvegarde(), autre.form.chemin_sauvegarde());
    const Partie de_une = une.form.partie, de_autre = autre.form.partie;
    ASSERT_NE(de_une, de_autre);
    EXPECT_EQ(lit_partie(une.form.chemin_sauvegarde()), de_une);
    EXPECT_EQ(lit_partie(autre.form.chemin_sauvegarde()), de_autre);

    const auto vues_par_autre = autre.form.parties_a_reprendre();
    const auto vues = une.form.parties_a_reprendre();
    ASSERT_EQ(vues.size(), 1u);
    ASSERT_EQ(vues_par_autre.size(), 1u);
    EXPECT_EQ(vues[0].chemin, autre.form.chemin_sauvegarde());
    EXPECT_TRUE(vues[0].ouverte);
    une.form.traite([&] { une.form.reprend_partie(vues[0]); });
    EXPECT_EQ(une.form.partie, de_autre);
    // Now une's save holds autre's game; the list autre read before still brings back une's.
    une.form.attend_sauvegarde();
    ASSERT_EQ(lit_partie(une.form.chemin_sauvegarde()), de_autre);
    autre.form.traite([&] { autre.form.reprend_partie(vues_par_autre[0]); });
    EXPECT_EQ(autre.form.partie, de_une);
    // Read again, the list offers what une's window holds now.
    autre.form.traite([&] { autre.form.reprend_partie(autre.form.parties_a_reprendre()[0]); });
    EXPECT_EQ(autre.form.partie, de_autre);
}

// A game grown past the size a game file may have: the automatic save keeps the last game that
// can be read back (up to the limit itself), the player is told once, and quitting says so
// once more and offers to save the game elsewhere.
TEST(Partie, PartieTropGrossePourLaSauvegarde) {
    DossierTemporaire donnees;
    Banc banc;
    banc.form.active_sauvegardes((donnees.chemin() / "korvane").string());
    // A game one byte under the limit, its current cell a note of "1" and commas.
    banc.importe(facile, "facile.txt");
    Partie p = banc.form.partie;
    ASSERT_EQ(p.case_courante, 2);
    const std::size_t base = texte_partie(p).size() - 1;
    p.grille.remplace(2, "31" + std::string(taille_max_partie - 1 - base - 2, ','));
    ASSERT_EQ(texte_partie(p).size(), taille_max_partie - 1);
    const std::string fichier = (banc.dossier.chemin() / "grosse.korvane").string();
    enregistre_partie(fichier, p);
    banc.form.traite([&] { banc.form.ouvre(fichier); });
    banc.tape(","); // exactly at the limit: still saved
    banc.form.attend_sauvegarde();
    const Partie bonne = banc.form.partie;
    EXPECT_EQ(lit_partie(banc.form.chemin_sauvegarde()), bonne);

    const std::string trop_gros = "La sauvegarde automatique a échoué : Impossible d'enregistrer "
                                  "la partie : elle dépasserait la taille maximale d'une partie "
                                  "(16 Mio)";
    banc.boite.script = {message(trop_gros, TypeMessage::Avertissement)};
    banc.tape(",,");
    banc.form.attend_sauvegarde();
    banc.boite.verifie_script_fini();
    EXPECT_EQ(lit_partie(banc.form.chemin_sauvegarde()), bonne);

    // Quitting: stay; save elsewhere, but cancel; quit without saving.
    const std::string question = trop_gros +
                                 "\nLa partie en cours n'est enregistrée nulle part. "
                                 "L'enregistrer dans un autre fichier avant de quitter ?";
    const auto type_question = TypeMessage::Question; // a choice of three is a question
    const Boutons trois = Oui | Non | Annuler;
    bool peut_fermer = true;
    banc.boite.script = {message(question, type_question, trois, Annuler)};
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_FALSE(peut_fermer);
    banc.boite.script = {message(question, type_question, trois, Oui),
                         enregistrement(filtre_parties, "*", std::nullopt)};
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_FALSE(peut_fermer);
    banc.boite.script = {message(question, type_question, trois, Non)};
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_TRUE(peut_fermer);
    banc.boite.verifie_script_fini();

    // Back under the limit: saved again, and quitting asks nothing.
    banc.tape("\b\b");
    banc.form.attend_sauvegarde();
    EXPECT_EQ(lit_partie(banc.form.chemin_sauvegarde()), banc.form.partie);
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_TRUE(peut_fermer);
}

// Quitting while the automatic save cannot write: the game is saved elsewhere on request, and
// then the window closes.
TEST(Partie, QuitterApresEchecsDeLaSauvegardeProposeDEnregistrerAilleurs) {
    DossierTemporaire donnees;
    // The data folder is a file: no save can be written there.
    ecrit_fichier_test(donnees.chemin() / "korvane", "");
    Banc banc;
    bool peut_fermer = false;
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_TRUE(peut_fermer) << "no game: nothing to lose";
    joue(banc);
    // Saving from here on: the game is handed over at the next event, the failure told at the
    // one after.
    banc.form.active_sauvegardes((donnees.chemin() / "korvane").string());
    banc.clique(6);
    banc.form.attend_sauvegarde();
    banc.boite.script = {
        message("La sauvegarde automatique a échoué : *", TypeMessage::Avertissement)};
    banc.clique(7);
    banc.boite.verifie_script_fini();
    const std::string ailleurs = (banc.dossier.chemin() / "ailleurs.korvane").string();
    banc.boite.script = {message("La sauvegarde automatique a échoué : *\nLa partie en cours n'est "
                                 "enregistrée nulle part. L'enregistrer dans un autre fichier "
                                 "avant de quitter ?",
                                 TypeMessage::Question, Oui | Non | Annuler, Oui),
                         enregistrement(filtre_parties, "*", ailleurs)};
    banc.form.traite([&] { banc.form.FormCloseQuery(peut_fermer); });
    EXPECT_TRUE(peut_fermer);
    EXPECT_EQ(lit_partie(ailleurs), banc.form.partie);
}

// How a game is named in the list: its grid file's name, its mode, when it last changed.
TEST(Partie, LibelleDesPartiesAReprendre) {
    PartieRecente p;
    p.lisible = true;
    p.nom_grille = "/home/joueur/grilles/facile.sdk";
    std::tm moment{};
    moment.tm_year = 2025 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 14;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 7;
    moment.tm_isdst = -1;
    p.modifiee = static_cast<std::int64_t>(std::mktime(&moment)) * 1000000000 + 999;
    EXPECT_EQ(libelle_partie(p), "facile.sdk — Jeu — 14/03/2025 09:05:07");
    p.mode_conception = true;
    p.ouverte = true;
    EXPECT_EQ(libelle_partie(p),
              "facile.sdk — Conception — 14/03/2025 09:05:07 (ouverte dans une autre fenêtre)");
    p.ouverte = false;
    p.nom_grille = "";
    EXPECT_EQ(libelle_partie(p), "Sans nom — Conception — 14/03/2025 09:05:07");
    p.nom_grille = "a\nb" + std::string(100, 'x');
    EXPECT_EQ(libelle_partie(p),
              "a b" + std::string(57, 'x') + "… — Conception — 14/03/2025 09:05:07");
    p.lisible = false;
    EXPECT_EQ(libelle_partie(p), "Partie illisible — 14/03/2025 09:05:07");
}

// Each change, as the player would name it, is one step: undone it gives back the whole game
// before it, redone the whole game after it.
TEST(Partie, AnnulerEtRetablirChaqueSorteDePas) {
    const auto commande = [](void (TForm1::*gestionnaire)()) {
        return [gestionnaire](Banc& b) { b.form.traite([&] { (b.form.*gestionnaire)(); }); };
    };
    const std::function<void(Banc&)> rien = [](Banc&) {};
    const struct {
        const char* nom;
        std::function<void(Banc&)> prepare, change;
    } cas[] = {
        {"une case changée puis quittée", rien, [](Banc& b) { b.tape("7"), b.clique(7); }},
        {"une valeur validée", rien,
         [](Banc& b) {
             b.tape("9");
             b.form.traite([&] { b.form.FormDblClick(); });
         }},
        {"Nouvelle grille", rien, commande(&TForm1::Nouvellegrille1Click)},
        {"Réinitialiser", rien, commande(&TForm1::Rinitialiser1Click)},
        {"Modifier grille", rien, commande(&TForm1::Modifiergrille1Click)},
        {"Jouer", commande(&TForm1::Modifiergrille1Click), commande(&TForm1::Jouer1Click)},
        {"Importer", rien, [](Banc& b) { b.importe(std::string(80, '0') + "9", "autre.txt"); }},
        {"une solution adoptée", rien,
         [](Banc& b) {
             b.boite.script = {message("Durée:* secondes", info),
                               message("Il y a 1 solution", info),
                               message("Retour au jeu", info, Oui | Non, Non)};
             b.form.traite([&] { b.form.Affichesolution1Click(); });
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc banc;
        joue(banc);
        banc.clique(6); // the last note left: the game before the change is settled
        c.prepare(banc);
        const Etat avant = etat_de(banc.form);
        c.change(banc);
        const Partie apres = banc.form.partie;
        ASSERT_NE(apres, avant.partie);

        banc.form.traite([&] { banc.form.Annuler1Click(); });
        EXPECT_EQ(banc.form.partie, avant.partie);
        EXPECT_EQ(banc.form.vue.texte_case, avant.vue.texte_case);
        banc.verifie_plateau_a_jour();
        EXPECT_EQ(banc.boite.panneaux[2], texte_nombre_coups(avant.partie.coups.nombre()));
        banc.form.traite([&] { banc.form.Retablir1Click(); });
        EXPECT_EQ(banc.form.partie, apres);
    }
}

TEST(Partie, AnnulerUneSaisieEnCoursPuisRienDePlus) {
    Banc banc;
    banc.form.traite([&] { banc.form.Annuler1Click(); }); // nothing to undo: nothing happens
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(etat_de(banc.form), Etat{});
    EXPECT_TRUE(banc.boite.dessin.empty());

    banc.importe(facile);
    banc.tape("4,5");
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(2), "0") << "the note being typed is undone first";
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(2), "34,5");
    // Undo down to the start: no grid, a blank board and empty panels.
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_FALSE(banc.form.partie.grille_presente);
    EXPECT_EQ(banc.boite.panneaux[0], "");
    banc.boite.oublie_dessin();
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_TRUE(banc.boite.dessin.empty());
}

TEST(Partie, DixMillePasSontGardes) {
    Banc banc;
    banc.importe(facile);
    // Cells 2 and 3 in turn, each written or erased: every click leaves a changed cell.
    for (int i = 0; i < 10050; ++i) {
        const Partie& e = banc.form.partie;
        banc.tape(e.grille.lit(e.case_courante) == "0" ? "1" : "\b");
        banc.clique(i % 2 ? 2 : 3);
    }
    const Etat fin = etat_de(banc.form);
    int annules = 0;
    while (annules < 10000) {
        const Partie avant = banc.form.partie;
        banc.form.traite([&] { banc.form.Annuler1Click(); });
        if (banc.form.partie == avant) break;
        ++annules;
    }
    EXPECT_EQ(annules, 10000);
    for (int i = 0; i < 10000; ++i) banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie, fin.partie);
}

} // namespace
} // namespace korvane::test
