// The hint panel in the real window, offscreen: beside the board and never over it, the board's
// pixels left alone but in the cells the step is drawn on, and the window as it was once the
// panel is closed.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fenetre_qt.h"
#include "app/plateau.h"
#include "solver/analyse_conception.h"
#include "tests/qt/ecran.h"

namespace korvane {
namespace {

const std::string facile = "950072814000549702000000690738400000209036080"
                           "100008400000000100004067020006180940";

// The area from cell `premiere`'s fill to cell `derniere`'s, the lines between them included.
QRect zone(int premiere, int derniere) {
    const plateau::Rectangle a = plateau::rectangle_case(premiere);
    const plateau::Rectangle b = plateau::rectangle_case(derniere);
    return QRect(QPoint(a.gauche, a.haut), QPoint(b.droite - 1, b.bas - 1));
}

// Pixels that differ between two images of the same size, outside the given areas.
int differences_hors(const QImage& a, const QImage& b, const std::vector<QRect>& zones) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            bool dedans = false;
            for (const QRect& z : zones) dedans = dedans || z.contains(x, y);
            n += !dedans;
        }
    return n;
}

TEST(PanneauIndice, ACoteDuPlateauPuisLaFenetreCommeAvant) {
    FenetreQt fenetre(false);
    ASSERT_TRUE(ecran::montre(fenetre));
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    ecran::pose_grille(fenetre, facile);
    const QImage avant = ecran::rendu(fenetre);
    const QSize taille = fenetre.size(), toile = fenetre.toile()->size();
    EXPECT_FALSE(fenetre.volet_indice()->isVisible());

    const auto ctrl_i = [&] {
        QTest::keyClick(fenetre.windowHandle(), Qt::Key_I, Qt::ControlModifier);
        QApplication::processEvents();
    };
    // Where to look: the panel opens beside the board, which is not touched.
    ctrl_i();
    ASSERT_TRUE(fenetre.volet_indice()->isVisible());
    EXPECT_GE(fenetre.width(), taille.width() + FenetreQt::largeur_panneau_indice);
    EXPECT_EQ(fenetre.toile()->size(), toile);
    EXPECT_EQ(ecran::rendu(fenetre), avant);
    const auto* texte = fenetre.volet_indice()->findChild<QTextBrowser*>();
    ASSERT_NE(texte, nullptr);
    EXPECT_TRUE(texte->toPlainText().startsWith(QString::fromUtf8("Un singleton caché")));

    // The marks: in the box read (cells 3 to 5, 12 to 14, 21 to 23) and on the 6s it rests on
    // (cells 24, 41, 67); nowhere else.
    ctrl_i();
    const QImage marque = ecran::rendu(fenetre);
    ASSERT_EQ(marque.size(), avant.size());
    EXPECT_NE(marque, avant);
    EXPECT_EQ(
        differences_hors(avant, marque, {zone(24, 24), zone(41, 41), zone(67, 67), zone(3, 23)}),
        0);

    // Closed: the window and its board as they were.
    QPushButton* fermer = nullptr;
    for (QPushButton* b : fenetre.volet_indice()->findChildren<QPushButton*>())
        if (b->text() == "Fermer") fermer = b;
    ASSERT_NE(fermer, nullptr);
    QTest::mouseClick(fermer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(fenetre.volet_indice()->isVisible());
    EXPECT_EQ(fenetre.size(), taille);
    EXPECT_EQ(ecran::rendu(fenetre), avant);
}

// "Analyse en direct" in the real window: its analysis ends on a thread of its own and reaches
// the panel through the window's event loop, a typed given never waiting for it.
TEST(PanneauIndice, AnalyseEnDirectVenueDuFilDAnalyse) {
    FenetreQt fenetre(false);
    ASSERT_TRUE(ecran::montre(fenetre));
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    for (const char* nom : {"Analysedirect1", "Nouvellegrille1"}) {
        QAction* action = fenetre.findChild<QAction*>(nom);
        ASSERT_NE(action, nullptr) << nom;
        action->trigger();
    }
    const auto* texte = fenetre.volet_indice()->findChild<QTextBrowser*>();
    ASSERT_NE(texte, nullptr);
    const auto montre = [&](const char* attendu) {
        return QTest::qWaitFor([&] { return texte->toPlainText() == QString::fromUtf8(attendu); },
                               10000);
    };
    EXPECT_TRUE(montre("au moins 1000 solutions"));
    EXPECT_TRUE(fenetre.volet_indice()->isVisible());
    // A given typed: the panel waits for its analysis, then shows it.
    QTest::keyClick(fenetre.toile(), Qt::Key_5);
    EXPECT_EQ(fenetre.forme().partie.grille.lit(0), "15");
    EXPECT_TRUE(montre("au moins 1000 solutions"));
    ecran::pose_grille(fenetre, facile);
    fenetre.findChild<QAction*>("Modifiergrille1")->trigger();
    const std::string unique = analyse_conception(fenetre.forme().partie.grille).texte;
    EXPECT_EQ(unique.rfind("1 solution, difficulté ", 0), 0u) << unique;
    EXPECT_TRUE(montre(unique.c_str()));
}

} // namespace
} // namespace korvane
