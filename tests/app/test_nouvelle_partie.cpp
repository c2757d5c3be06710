// New games: a grid dealt by level (Ctrl+N and the submenu of levels), a grid pasted from the
// clipboard, and the folder "Importer" opens first.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/commandes.h"
#include "io/fichier_partie.h"
#include "support/banc.h"
#include "support/dossier_temporaire.h"

namespace korvane::test {
namespace {

// Read row by row, with 0 for an empty cell; the first empty one is cell 2, which the paste test
// expects to become current.
const std::string facile =
    "950072814000549702000000690738400000209036080100008400000000100004067020006180940";

// The grid is made of givens and empty cells only, the first empty cell current.
void verifie_grille_donnee(const Partie& p) {
    // premiere stays at -1 when no cell is empty, and the current cell must then be -1 too. A
    // failed ASSERT leaves only this helper, so the calling test goes on.
    int premiere = -1, donnees = 0;
    for (int i = 0; i < 81; ++i) {
        const std::string& code = p.grille.lit(i);
        if (code == "0") {
            if (premiere < 0) premiere = i;
        } else {
            ASSERT_TRUE(std::regex_match(code, std::regex("1[1-9]"))) << i << ": " << code;
            ++donnees;
        }
    }
    // No Sudoku grid with fewer than 17 givens has a single solution.
    EXPECT_GE(donnees, 17);
    EXPECT_EQ(p.case_courante, premiere);
}

TEST(NouvellePartie, CtrlNDonneUneGrilleMoyenneAuDebut) {
    Banc banc;
    banc.importe(facile);
    banc.clique(3);
    banc.tape("4");
    banc.clique(4);
    banc.form.partie.mode_conception = true;
    banc.form.traite([&] { commande("Nouvellepartie1").gestionnaire(banc.form); });

    const Partie& p = banc.form.partie;
    // No level was chosen beforehand, so this name and the setting checked below both come from
    // the default, Moyen.
    EXPECT_TRUE(std::regex_match(p.nom_grille, std::regex("Moyen n° [0-9]{1,6}"))) << p.nom_grille;
    EXPECT_FALSE(p.mode_conception) << "dealt in play mode";
    EXPECT_TRUE(p.coups.entrees().empty());
    EXPECT_FALSE(banc.form.vue.montre_solution);
    verifie_grille_donnee(p);
    EXPECT_EQ(banc.boite.panneaux[0], texte_fixe(p.nom_grille, 60));
    EXPECT_EQ(banc.boite.tirages, 1);
    EXPECT_EQ(banc.boite.reglages["nouvelle_partie/niveau"], "Moyen");

    // A game file keeps the name, so that the grid can be dealt again and told to a friend.
    const std::string chemin = (banc.dossier.chemin() / "partie.korvane").string();
    banc.boite.script = {
        enregistrement("Parties Korvane|*.korvane|Tous fichiers|*.*", "*", chemin)};
    banc.form.traite([&] { banc.form.Enregistrerpartie1Click(); });
    EXPECT_EQ(lit_partie(chemin).nom_grille, p.nom_grille);

    // One step of undo brings back the game before the deal.
    const std::string donnee = banc.codes();
    // The earlier game is named by the path of its imported file. Redo must then give back the
    // very grid kept in donnee, where dealing again could give another.
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.nom_grille, (banc.dossier.chemin() / "grille.sdk").string());
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.codes(), donnee);
}

TEST(NouvellePartie, LeNiveauChoisiEstRetenu) {
    Banc banc;
    // The second pass replaces the level stored by the first and leaves Difficile for the new
    // window below. "Facile" gives the command "Facile1" and a name such as "Facile n° 12".
    for (const char* niveau : {"Facile", "Difficile"}) {
        banc.form.traite([&] { commande(std::string(niveau) + "1").gestionnaire(banc.form); });
        EXPECT_TRUE(banc.form.partie.nom_grille.starts_with(std::string(niveau) + " n° "))
            << banc.form.partie.nom_grille;
        EXPECT_EQ(banc.boite.reglages["nouvelle_partie/niveau"], niveau);
        // The submenu's mark shows the level Ctrl+N deals.
        for (const char* autre : {"Facile1", "Moyen1", "Difficile1", "Expert1", "Diabolique1"})
            EXPECT_EQ(commande(autre).coche(banc.form), std::string(niveau) + "1" == autre)
                << autre;
    }
    // Remembered from one run to the next: a new window with the same settings.
    Banc suivant;
    suivant.boite.reglages = banc.boite.reglages;
    // This handler is given no level: Difficile can come only from the copied settings, as a bench
    // without them deals Moyen.
    suivant.form.traite([&] { suivant.form.Nouvellepartie1Click(); });
    EXPECT_TRUE(suivant.form.partie.nom_grille.starts_with("Difficile n° "));
    verifie_grille_donnee(suivant.form.partie);
}

TEST(NouvellePartie, ReglageInconnuDonneMoyen) {
    Banc banc;
    banc.boite.reglages["nouvelle_partie/niveau"] = "Impossible";
    EXPECT_EQ(banc.form.niveau_choisi(), Niveau::moyen);
    // A small first letter is accepted here, though the levels are stored with a capital.
    banc.boite.reglages["nouvelle_partie/niveau"] = "expert";
    EXPECT_EQ(banc.form.niveau_choisi(), Niveau::expert);
}

TEST(NouvellePartie, TirageAnnuleLaissePartieIntacte) {
    Banc banc;
    banc.importe(facile);
    banc.clique(3);
    banc.tape("4");
    const Etat avant = etat_de(banc.form);
    banc.boite.annule_tirage = true;
    banc.form.traite([&] { commande("Diabolique1").gestionnaire(banc.form); });
    // The deal was asked for, hence the count of 1, then cancelled. The whole state is compared,
    // so the 4 being typed in cell 3 must survive too.
    EXPECT_EQ(banc.boite.tirages, 1);
    EXPECT_EQ(etat_de(banc.form), avant);
    EXPECT_EQ(banc.boite.reglages["nouvelle_partie/niveau"], "Diabolique") << "the choice stays";
}

struct CasCollage {
    std::string texte;
    std::string codes; // the 81 digits expected, "" when refused
};

TEST(CollerGrille, TexteDuPressePapiers) {
    std::string points = facile;
    for (char& c : points)
        if (c == '0') c = '.';
    std::string neuf_lignes;
    // Row l starts at character 9 * l, so row 1 takes characters 9 to 17. The line breaks bring
    // the text to 99 characters, which must still be read as 81 cells.
    for (int l = 0; l < 9; ++l) neuf_lignes += facile.substr(9 * l, 9) + "\r\n";
    // Blanks before the grid and line breaks inside it are skipped, and text after the 81st cell
    // is ignored when a space sets it apart. Joined to the grid, a further 9 makes 82 cells and is
    // refused. Dropping the first character leaves 80, while 80 dots and an x have the right
    // length but a bad character.
    const CasCollage cas[] = {
        {points, facile},      {"  " + points + "\n", facile},
        {neuf_lignes, facile}, {points + " 2.3 483120", facile},
        {"bonjour", ""},       {points.substr(1), ""},
        {points + "9", ""},    {std::string(80, '.') + "x", ""},
    };
    for (const CasCollage& c : cas) {
        Banc banc;
        banc.importe(facile);
        banc.clique(3);
        banc.tape("4");
        banc.clique(4);
        const Etat avant = etat_de(banc.form);
        banc.boite.presse_papiers = c.texte;
        if (c.codes.empty())
            banc.boite.script = {
                message("Le texte collé n'est pas une grille : *", TypeMessage::Erreur)};
        banc.form.traite([&] { commande("Collergrille1").gestionnaire(banc.form); });
        if (c.codes.empty()) {
            EXPECT_EQ(etat_de(banc.form), avant) << c.texte;
            continue;
        }
        std::string codes;
        for (int i = 0; i < 81; ++i) {
            const std::string& code = banc.form.partie.grille.lit(i);
            // A given such as "19" yields its second character, 9.
            codes += code == "0" ? '0' : code[1];
        }
        EXPECT_EQ(codes, c.codes) << c.texte;
        EXPECT_EQ(banc.form.partie.nom_grille, "Grille collée");
        EXPECT_TRUE(banc.form.partie.coups.entrees().empty());
        EXPECT_EQ(banc.form.partie.case_courante, 2);
        EXPECT_EQ(banc.boite.panneaux[0], texte_fixe("Grille collée", 60));
        // As an import, one step of undo.
        banc.form.traite([&] { banc.form.Annuler1Click(); });
        // The grid before the paste includes the 4 typed in cell 3, so the undo must return the
        // player's entry and not just the givens.
        EXPECT_EQ(etat_de(banc.form).partie.grille, avant.partie.grille);
    }
}

TEST(CollerGrille, PressePapiersVide) {
    // Text made only of blanks counts as an empty clipboard: it gets a warning, not the error
    // shown for text that is no grid.
    for (const std::string texte : {"", " \n\t"}) {
        Banc banc;
        banc.importe(facile);
        const Etat avant = etat_de(banc.form);
        banc.boite.presse_papiers = texte;
        banc.boite.script = {
            message("Le presse-papiers ne contient aucun texte*", TypeMessage::Avertissement)};
        banc.form.traite([&] { banc.form.Collergrille1Click(); });
        EXPECT_EQ(etat_de(banc.form), avant);
    }
}

TEST(Importer, OuvreLesExemplesQuandLeDossierNaPasDeGrille) {
    DossierTemporaire exemples_dossier; // made current, then left for the bench's own
    const std::string exemples = exemples_dossier.chemin().string();
    Banc banc;
    banc.form.dossier_exemples = exemples;
    // Opens the dialog and cancels it, so nothing is imported between calls. The list is cleared
    // first to make at(0) the folder of this call.
    const auto ouvre = [&] {
        banc.boite.dossiers_ouverture.clear();
        banc.boite.script = {fichier(std::nullopt)};
        banc.form.traite([&] { banc.form.Importer1Click(); });
        return banc.boite.dossiers_ouverture.at(0);
    };
    EXPECT_EQ(ouvre(), exemples) << "empty working folder";
    ecrit_fichier_test(banc.dossier.chemin() / "Solution000001.txt", "x");
    ecrit_fichier_test(banc.dossier.chemin() / "notes.korvane", "x");
    EXPECT_EQ(ouvre(), exemples) << "solution files are no grids to import";
    ecrit_fichier_test(banc.dossier.chemin() / "ma grille.txt", "x");
    EXPECT_EQ(ouvre(), "") << "the working folder, which holds a grid";
    // The grid must go first: while it is there the working folder is chosen anyway, and the
    // absent samples folder would not be put to the test.
    std::filesystem::remove(banc.dossier.chemin() / "ma grille.txt");
    banc.form.dossier_exemples = exemples + "/absent";
    EXPECT_EQ(ouvre(), "") << "no samples installed";
}

} // namespace
} // namespace korvane::test
