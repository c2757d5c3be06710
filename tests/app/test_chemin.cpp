// "Chemin de résolution": its place in the "Jeu" menu, the path handed to the window from the
// player's position, and what stops it as the hint is stopped.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/commandes.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

struct CheminResolution : ::testing::Test {
    Banc banc;

    void chemin() {
        banc.form.traite([&] { commande("Cheminresolution1").gestionnaire(banc.form); });
    }
};

// After the hint's items of "Jeu", without a shortcut.
TEST_F(CheminResolution, DansLeMenuJeu) {
    const std::vector<Commande>& table = commandes();
    std::vector<std::string> jeu;
    for (const Commande& c : table)
        if (c.menu == "Jeu1") jeu.push_back(c.nom);
    const auto position = [&](const std::string& nom) {
        return std::find(jeu.begin(), jeu.end(), nom) - jeu.begin();
    };
    EXPECT_EQ(position("Cheminresolution1"), position("Appliquerindice1") + 1);
    const Commande& c = commande("Cheminresolution1");
    EXPECT_EQ(c.texte, "Chemin de résolution");
    EXPECT_TRUE(c.raccourcis.empty());
}

// The path from the player's values, found away from the window's thread and shown whole; the
// game is left as it was.
TEST_F(CheminResolution, MontreLeCheminSansToucherLaPartie) {
    banc.importe(facile);
    banc.pose({{3, "26"}});
    const Etat avant = etat_de(banc.form);
    chemin();
    EXPECT_EQ(etat_de(banc.form), avant);
    EXPECT_EQ(banc.boite.attentes, 1);
    ASSERT_EQ(banc.boite.chemins.size(), 1u);
    const Chemin& montre = banc.boite.chemins[0];
    EXPECT_TRUE(montre.complet);
    ASSERT_FALSE(montre.etapes.empty());
    EXPECT_EQ(montre.etapes[0].grille.lit(3), "26") << "from the player's position";
    EXPECT_EQ(banc.boite.dialogues.back(), "chemin: " + montre.texte);
}

// No grid, no single solution, a wrong value: the same dialogs and marks as the hint's; no path
// is shown.
TEST_F(CheminResolution, ArretsCommeLIndice) {
    banc.boite.script.push_back(
        message("Il n'y a pas de grille à vérifier.", TypeMessage::Information));
    chemin();

    banc.importe(deux_solutions);
    banc.boite.script.push_back(
        message("La grille a plusieurs solutions : *", TypeMessage::Avertissement));
    chemin();
    EXPECT_FALSE(banc.marquees(Surlignage::ambigu).empty());

    banc.importe(facile);
    banc.pose({{3, "23"}});
    banc.boite.script.push_back(
        message("Cette valeur est fausse : le 3 en L1C4.\n*", TypeMessage::Avertissement));
    chemin();
    EXPECT_EQ(banc.marquees(Surlignage::fausse), std::set<int>{3});

    banc.importe(solution_facile);
    banc.boite.script.push_back(
        message("La grille est terminée : il ne reste aucune étape.", TypeMessage::Information));
    chemin();
    EXPECT_TRUE(banc.boite.chemins.empty());
}

} // namespace
} // namespace korvane::test
