// The "Aide" menu, through its rows of the command table: its pages, the keys that open the
// menus, and "Tout le confort de jeu".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/clavier.h"
#include "app/commandes.h"
#include "app/gestes.h"
#include "app/page_aide.h"
#include "support/banc.h"
#include "version.h"

namespace korvane::test {
namespace {

TEST(Aide, AProposDonneLaVersionSansToucherLaPartie) {
    Banc banc;
    banc.importe(std::string(81, '0'));
    const Etat avant = etat_de(banc.form);
    banc.boite.script = {message(std::string("Korvane ") + KORVANE_VERSION + "\n\nSudoku : *",
                                 TypeMessage::Information)};
    banc.form.traite([&] { commande("Apropos1").gestionnaire(banc.form); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

TEST(Aide, MenuApresAffichageSansRaccourci) {
    std::vector<std::string> barre, aide;
    for (const Commande& c : commandes()) {
        if (c.sorte == Commande::Sorte::menu && c.menu.empty()) barre.push_back(c.nom);
        if (c.menu == "Aide1") aide.push_back(c.texte);
        if (c.menu == "Aide1" || c.nom == "Toutconfort1") {
            EXPECT_TRUE(c.raccourcis.empty());
        }
    }
    ASSERT_GE(barre.size(), 2u);
    EXPECT_EQ(barre.back(), "Aide1");
    EXPECT_EQ(barre[barre.size() - 2], "Affichage1");
    EXPECT_EQ(aide, (std::vector<std::string>{"Premiers pas", "Raccourcis clavier", "Techniques",
                                              "-", "À propos de Korvane"}));
}

// Each page opens in a dialog of its own, and the game stays as it was.
TEST(Aide, ChaquePageSOuvreSansToucherLaPartie) {
    const std::vector<std::pair<const char*, const char*>> cas{
        {"Premierspas1", "Premiers pas"},
        {"Raccourcis1", "Raccourcis clavier"},
        {"Techniques1", "Techniques"},
    };
    for (const auto& [nom, titre] : cas) {
        SCOPED_TRACE(nom);
        Banc banc;
        banc.importe(facile);
        const Etat avant = etat_de(banc.form);
        banc.boite.dialogues.clear();
        banc.form.traite([&] { commande(nom).gestionnaire(banc.form); });
        ASSERT_EQ(banc.boite.pages.size(), 1u);
        EXPECT_EQ(banc.boite.pages[0].titre, titre);
        EXPECT_NE(banc.boite.pages[0].html.find(std::string("<h2>") + titre), std::string::npos);
        EXPECT_EQ(banc.boite.dialogues, std::vector<std::string>{std::string("page: ") + titre});
        EXPECT_EQ(etat_de(banc.form), avant);
    }
}

// The page of keys is the command table's: every shortcut of it, the menus' letters and F10,
// and the keys of keyboard play.
TEST(Aide, RaccourcisTiresDeLaTable) {
    const PageAide page = page_raccourcis(commandes());
    int raccourcis = 0;
    for (const Commande& c : commandes())
        for (const std::string& r : c.raccourcis) {
            ++raccourcis;
            EXPECT_NE(page.html.find(touches_lisibles(r)), std::string::npos) << r;
        }
    EXPECT_GE(raccourcis, 9);
    EXPECT_NE(page.html.find("Jeu › Indice"), std::string::npos);
    EXPECT_NE(page.html.find("Fichier › Nouvelle partie"), std::string::npos);
    EXPECT_NE(page.html.find("<b>Ctrl+Maj+Z ou Ctrl+Y</b>"), std::string::npos);
    EXPECT_EQ(page.html.find("Shift"), std::string::npos);
    for (const char* menu : {"<b>F10</b>", "<b>Alt+F</b>", "<b>Alt+J</b>", "<b>Alt+C</b>",
                             "<b>Alt+A</b>", "<b>Alt+I</b>"})
        EXPECT_NE(page.html.find(menu), std::string::npos) << menu;
    for (const DescriptionTouche& t : touches_jeu)
        EXPECT_NE(page.html.find(t.touches), std::string::npos) << t.touches;

    // A command added to the table is on the page with its keys.
    std::vector<Commande> table = commandes();
    table.push_back(article("Essai1", "Jeu1", "Essai", "essai", [](TForm1&) {}, {"Ctrl+Shift+E"}));
    EXPECT_NE(page_raccourcis(table).html.find("<b>Ctrl+Maj+E</b></td><td>Jeu › Essai"),
              std::string::npos);
}

// Alt and a letter of the caption, the first that no menu before took; the captions keep no
// mark of it.
TEST(Aide, LettresDesMenus) {
    std::string lettres;
    for (const LettreMenu& l : lettres_menus(commandes())) {
        lettres += l.lettre;
        EXPECT_EQ(l.texte.find('&'), std::string::npos);
    }
    EXPECT_EQ(lettres, "FJCAI");
    for (const Commande& c : commandes()) EXPECT_EQ(c.texte.find('&'), std::string::npos) << c.nom;

    const std::vector<Commande> table{menu("A1", "Aa"), menu("B1", "ab"), menu("C1", "Éa"),
                                      menu("D1", "Ab"), menu("E1", "x", "A1")};
    std::string prises;
    for (const LettreMenu& l : lettres_menus(table)) prises += l.lettre ? l.lettre : '-';
    EXPECT_EQ(prises, "AB--"); // a submenu has none; "Éa" and "Ab" find no free letter
}

// Each technique's example is the engine's step from its position, drawn on the page.
TEST(Aide, TechniquesAvecLeursExemples) {
    const PageAide page = page_techniques();
    EXPECT_TRUE(page.ancre.empty());
    EXPECT_GE(page.images.size(), 20u);
    for (size_t i = 0; i < page.images.size(); ++i) {
        EXPECT_NE(page.html.find("<img src=\"plateau:" + std::to_string(i) + "\">"),
                  std::string::npos);
        EXPECT_EQ(page.images[i].grille.nombre(), 81);
    }
    for (const char* texte : {"Singleton nu : ", "X-wing : ", "XY-wing : "})
        EXPECT_NE(page.html.find(texte), std::string::npos) << texte;
    // Every anchor the page opens at is on it.
    for (const char* nom : {"singleton caché", "X-wing", "chaînes forcées imbriquées"}) {
        const PageAide ouverte = page_techniques(nom);
        ASSERT_FALSE(ouverte.ancre.empty()) << nom;
        EXPECT_NE(ouverte.html.find("<a name=\"" + ouverte.ancre + "\">"), std::string::npos);
    }
    EXPECT_TRUE(ancre_technique("inconnue").empty());
}

// "Voir la technique" of the hint panel opens the page at the step's technique.
TEST(Aide, LIndiceOuvreSaTechnique) {
    Banc banc;
    banc.importe(facile);
    banc.form.traite([&] { banc.form.Indice1Click(); });
    const std::string technique = banc.boite.indice.technique;
    ASSERT_FALSE(technique.empty());
    banc.form.traite([&] { technique_de_l_indice(banc.form); });
    ASSERT_EQ(banc.boite.pages.size(), 1u);
    EXPECT_EQ(banc.boite.pages[0].titre, "Techniques");
    EXPECT_EQ(banc.boite.pages[0].ancre, ancre_technique(technique));
    EXPECT_FALSE(banc.boite.pages[0].ancre.empty());

    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    EXPECT_TRUE(banc.boite.indice.technique.empty());
}

// "Tout le confort de jeu" turns on five options and leaves the others; each stays its own.
TEST(Aide, ToutLeConfortDeJeu) {
    Banc banc;
    banc.form.bascule_affichage(&OptionsAffichage::conflits); // one already on stays on
    banc.form.traite([&] { commande("Toutconfort1").gestionnaire(banc.form); });
    OptionsAffichage attendu;
    attendu.clavier = attendu.petits_chiffres = attendu.conflits = attendu.surligne_courante =
        attendu.chronometre = true;
    EXPECT_EQ(banc.form.affichage, attendu);
    for (const char* cle : {"affichage/clavier", "affichage/petits_chiffres", "affichage/conflits",
                            "affichage/surligne_courante", "affichage/chronometre"})
        EXPECT_EQ(banc.boite.reglages[cle], "1") << cle;
    EXPECT_EQ(banc.boite.reglages.count("affichage/theme_sombre"), 0u);

    banc.form.traite([&] { commande("Toutconfort1").gestionnaire(banc.form); });
    EXPECT_EQ(banc.form.affichage, attendu);
    banc.form.traite([&] { commande("Chronometre1").gestionnaire(banc.form); });
    attendu.chronometre = false;
    EXPECT_EQ(banc.form.affichage, attendu);
}

} // namespace
} // namespace korvane::test
