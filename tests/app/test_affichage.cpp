// The "Affichage" menu: its options in order, off at first, each remembered when chosen and read
// back at the next start, and the board redrawn at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commandes.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

const std::string facile = "950072814000549702000000690738400000209036080"
                           "100008400000000100004067020006180940";

const std::vector<std::string> textes{
    "Notes en petits chiffres",
    "Plateau à la taille de la fenêtre",
    "Jouer au clavier",
    "Surligner la case courante",
    "Signaler les conflits",
    "Chronomètre",
    "Thème sombre",
    "Reprendre la partie au démarrage",
    "Mettre à jour les notes",
};

std::vector<const Commande*> articles_affichage() {
    std::vector<const Commande*> articles;
    for (const Commande& c : commandes())
        if (c.menu == "Affichage1" && c.sorte == Commande::Sorte::option) articles.push_back(&c);
    return articles;
}

TEST(MenuAffichage, ApresConceptionSesOptionsDansLOrdreSansRaccourci) {
    std::vector<std::string> barre;
    for (const Commande& c : commandes())
        if (c.sorte == Commande::Sorte::menu && c.menu.empty()) barre.push_back(c.nom);
    const auto conception = std::find(barre.begin(), barre.end(), "Coception1");
    ASSERT_NE(conception, barre.end());
    ASSERT_NE(conception + 1, barre.end());
    EXPECT_EQ(*(conception + 1), "Affichage1");
    EXPECT_EQ(commande("Affichage1").texte, "Affichage");

    const std::vector<const Commande*> articles = articles_affichage();
    ASSERT_EQ(articles.size(), textes.size());
    for (size_t i = 0; i < textes.size(); ++i) {
        SCOPED_TRACE(textes[i]);
        EXPECT_EQ(articles[i]->texte, textes[i]);
        EXPECT_EQ(articles[i]->sorte, Commande::Sorte::option);
        EXPECT_TRUE(articles[i]->raccourcis.empty());
        EXPECT_EQ(articles[i]->nom, options_affichage[i].nom);
    }
}

TEST(MenuAffichage, ToutesDecocheesAuPremierLancement) {
    Banc banc;
    EXPECT_EQ(banc.form.affichage, OptionsAffichage{});
    for (const Commande* c : articles_affichage()) EXPECT_FALSE(c->coche(banc.form)) << c->texte;
}

// Each option alone: chosen, it is checked, kept under its key and read back by the next start
// (a new window on the same remembered choices) while the others stay off; chosen again, off.
TEST(MenuAffichage, ChaqueOptionRetenueDUnLancementALAutre) {
    const std::vector<const Commande*> articles = articles_affichage();
    for (size_t i = 0; i < articles.size(); ++i) {
        SCOPED_TRACE(articles[i]->texte);
        Banc banc;
        banc.form.traite([&] { articles[i]->gestionnaire(banc.form); });
        EXPECT_TRUE(articles[i]->coche(banc.form));
        EXPECT_EQ(banc.boite.reglage(options_affichage[i].cle), "1");

        TForm1 relance{banc.boite};
        relance.FormCreate();
        for (size_t j = 0; j < articles.size(); ++j)
            EXPECT_EQ(articles[j]->coche(relance), i == j) << articles[j]->texte;

        relance.traite([&] { articles[i]->gestionnaire(relance); });
        EXPECT_FALSE(articles[i]->coche(relance));
        EXPECT_EQ(banc.boite.reglage(options_affichage[i].cle), "0");
        TForm1 troisieme{banc.boite};
        troisieme.FormCreate();
        EXPECT_EQ(troisieme.affichage, OptionsAffichage{});
    }
}

// A choice the program did not write (a hand-edited file) counts as off.
TEST(MenuAffichage, ValeurInconnueVautNon) {
    Banc banc;
    for (const char* texte : {"", "0", "oui", "true", "11", " 1"}) {
        banc.boite.reglages[options_affichage[0].cle] = texte;
        banc.form.charge_affichage();
        EXPECT_FALSE(banc.form.affichage.petits_chiffres) << '"' << texte << '"';
    }
    banc.boite.reglages[options_affichage[0].cle] = "1";
    banc.form.charge_affichage();
    EXPECT_TRUE(banc.form.affichage.petits_chiffres);
}

// Choosing an option redraws the whole board, and changes neither the game nor its log.
TEST(MenuAffichage, BasculerRedessineLePlateauSansToucherLaPartie) {
    Banc banc;
    banc.importe(facile);
    const Partie avant = banc.form.partie;
    banc.boite.oublie_dessin();
    banc.form.traite([&] { commande("Themesombre1").gestionnaire(banc.form); });
    ASSERT_FALSE(banc.boite.dessin.empty());
    EXPECT_EQ(banc.boite.dessin[1], "rectangle 0 0 559 595");
    EXPECT_EQ(banc.form.partie, avant);
}

} // namespace
} // namespace korvane::test
