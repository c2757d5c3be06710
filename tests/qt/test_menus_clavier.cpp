// The menus from the keyboard in the real window: F10 and the arrows through every menu, Alt and
// a menu's letter, Return choosing an item, and the menu bar drawn as it always was, Alt held or
// not. The pages of help in their dialog.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/aide_qt.h"
#include "app/commandes.h"
#include "app/fenetre_qt.h"
#include "app/page_aide.h"
#include "qt/ecran.h"

namespace korvane {
namespace {

struct MenusClavier : ::testing::Test {
    FenetreQt fenetre{false};

    void SetUp() override {
        ASSERT_TRUE(ecran::montre(fenetre));
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    // The menu open now, by its row's name; "" when none is.
    static std::string ouvert() {
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->menuAction()->objectName().toStdString() : "";
    }
    static void touche(int cle, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
        QWidget* cible = QApplication::activePopupWidget();
        if (!cible) cible = QApplication::focusWidget();
        ASSERT_NE(cible, nullptr);
        QTest::keyClick(cible, static_cast<Qt::Key>(cle), modificateurs);
    }
    std::vector<std::string> barre() const {
        std::vector<std::string> noms;
        for (const LettreMenu& l : lettres_menus(commandes())) noms.push_back(l.nom);
        return noms;
    }
};

TEST_F(MenusClavier, F10PuisLesFlechesParcourentTousLesMenus) {
    const std::vector<std::string> menus = barre();
    ASSERT_EQ(menus.front(), "Fichier1");
    ASSERT_EQ(ouvert(), "");
    touche(Qt::Key_F10);
    EXPECT_EQ(ouvert(), "Fichier1");
    for (size_t i = 1; i <= menus.size(); ++i) {
        touche(Qt::Key_Right);
        EXPECT_EQ(ouvert(), menus[i % menus.size()]) << i;
    }
    touche(Qt::Key_Left);
    EXPECT_EQ(ouvert(), menus.back());
    touche(Qt::Key_Escape);
    touche(Qt::Key_Escape);
    EXPECT_EQ(ouvert(), "");
}

TEST_F(MenusClavier, AltEtLaLettreDUnMenu) {
    const std::vector<std::pair<Qt::Key, const char*>> cas{
        {Qt::Key_F, "Fichier1"},   {Qt::Key_J, "Jeu1"},  {Qt::Key_C, "Coception1"},
        {Qt::Key_A, "Affichage1"}, {Qt::Key_I, "Aide1"},
    };
    for (const auto& [cle, nom] : cas) {
        touche(cle, Qt::AltModifier);
        EXPECT_EQ(ouvert(), nom);
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QApplication::processEvents();
    }
}

// F10, the arrows and Return choose an item as the mouse does.
TEST_F(MenusClavier, EntreeChoisitLArticle) {
    ASSERT_FALSE(fenetre.forme().affichage.petits_chiffres);
    touche(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(ouvert(), "Affichage1");
    touche(Qt::Key_Down); // Notes en petits chiffres
    touche(Qt::Key_Return);
    EXPECT_EQ(ouvert(), "");
    EXPECT_TRUE(fenetre.forme().affichage.petits_chiffres);
    touche(Qt::Key_A, Qt::AltModifier);
    touche(Qt::Key_Down);
    touche(Qt::Key_Return);
    EXPECT_FALSE(fenetre.forme().affichage.petits_chiffres);
}

// The captions look as they are written, Alt held or not: no letter is ever underlined.
TEST_F(MenusClavier, LaBarreNeChangePasQuandAltEstTenu) {
    for (QAction* action : fenetre.menuBar()->actions())
        EXPECT_FALSE(action->text().contains('&')) << action->text().toStdString();
    const QImage sans = fenetre.menuBar()->grab().toImage();
    QTest::keyPress(fenetre.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QApplication::processEvents();
    const QImage avec = fenetre.menuBar()->grab().toImage();
    QTest::keyRelease(fenetre.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(sans, avec);
    EXPECT_EQ(ouvert(), "");
    EXPECT_EQ(fenetre.menuBar()->grab().toImage(), sans);
}

// A page of help: its boards drawn by the program's painter, in the browser's document.
TEST(PageAideQt, TechniquesDessineSesPlateaux) {
    const PageAide page = page_techniques("X-wing");
    DialogueAide dialogue(page, StyleDessin{}, QColor(240, 240, 240));
    ASSERT_FALSE(page.images.empty());
    const QImage image = dialogue.image(0);
    EXPECT_EQ(image.width(), 300);
    // Lines in black and the cells' white: a board, not an empty square.
    int noirs = 0, blancs = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            noirs += c.lightness() < 60;
            blancs += c.lightness() > 245;
        }
    EXPECT_GT(noirs, 100);
    EXPECT_GT(blancs, 1000);
    const QVariant ressource =
        dialogue.texte()->document()->resource(QTextDocument::ImageResource, QUrl("plateau:0"));
    EXPECT_TRUE(ressource.canConvert<QImage>());
    EXPECT_TRUE(dialogue.texte()->toPlainText().contains("X-wing : "));
}

} // namespace
} // namespace korvane
