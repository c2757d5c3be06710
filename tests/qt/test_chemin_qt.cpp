// The path of resolution's dialog offscreen: its rows, the board and sentence of the step chosen
// with the arrows, Escape, and the dialog opened by the window's menu item.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/chemin_qt.h"
#include "app/commandes.h"
#include "app/fenetre_qt.h"
#include "app/plateau.h"
#include "model/grille.h"
#include "solver/chemin.h"

namespace korvane {
namespace {

const std::string facile = "950072814000549702000000690738400000209036080"
                           "100008400000000100004067020006180940";

Partie partie_facile() {
    Partie p;
    p.grille_presente = true;
    for (const char c : facile) p.grille.ajoute(c == '0' ? "0" : std::string("1") + c);
    return p;
}

// A pixel well inside cell `indice` of the dialog's board, away from its text.
QRgb fond_case(const QImage& image, int indice) {
    const plateau::Rectangle r = plateau::rectangle_case(indice);
    return image.pixel(r.gauche - (plateau::gauche - 1) + 2, r.bas - (plateau::haut - 1) - 3);
}

TEST(DialogueChemin, LesFlechesParcourentLesEtapes) {
    const Chemin chemin = chemin_de(partie_facile());
    ASSERT_GT(chemin.etapes.size(), 2u);
    DialogueChemin dialogue(chemin, StyleDessin{}, Qt::lightGray);
    dialogue.show();
    QListWidget* liste = dialogue.liste();
    ASSERT_EQ(liste->count(), static_cast<int>(chemin.etapes.size()));
    EXPECT_EQ(liste->item(0)->text().toStdString(), "1. Singleton caché (1,2)");
    EXPECT_EQ(liste->item(1)->text().toStdString(), "2. " + intitule(chemin.etapes[1]));
    EXPECT_EQ(liste->currentRow(), 0);
    EXPECT_EQ(dialogue.focusWidget(), liste) << "the arrows go to the list";

    for (int etape : {0, 1}) {
        SCOPED_TRACE(etape);
        if (etape == 1) QTest::keyClick(liste, Qt::Key_Down);
        EXPECT_EQ(liste->currentRow(), etape);
        const EtapeChemin& e = chemin.etapes[static_cast<size_t>(etape)];
        EXPECT_EQ(dialogue.explication()->toPlainText().toStdString(), e.texte);
        const QImage image = dialogue.image_etape(etape);
        EXPECT_EQ(dialogue.plateau()->pixmap().toImage().convertToFormat(image.format()), image);
        // The cell it places in is marked; an open cell it does not touch is not.
        const int placee = e.etape.case_placee;
        ASSERT_GE(placee, 0);
        int libre = 0;
        while (e.marques[static_cast<size_t>(libre)] != Marque::aucune ||
               !est_ouverte(e.grille.lit(libre)))
            ++libre;
        EXPECT_NE(fond_case(image, placee), fond_case(image, libre));
    }
    EXPECT_NE(dialogue.image_etape(0), dialogue.image_etape(1));

    QTest::keyClick(liste, Qt::Key_Escape);
    EXPECT_FALSE(dialogue.isVisible());
    EXPECT_EQ(dialogue.result(), QDialog::Rejected);
}

// The menu item opens the dialog over the window, modal, on the game's path; the clock stops
// while it is open.
TEST(DialogueChemin, OuvertParLeMenu) {
    FenetreQt fenetre(false);
    fenetre.show();
    fenetre.forme().partie = partie_facile();
    std::optional<int> lignes;
    // The path is found first, in a wait of its own: the dialog comes after.
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
        auto* dialogue = dynamic_cast<DialogueChemin*>(QApplication::activeModalWidget());
        if (!dialogue) return;
        guet.stop();
        lignes = dialogue->liste()->count();
        dialogue->reject();
    });
    guet.start(10);
    fenetre.forme().traite([&] { commande("Cheminresolution1").gestionnaire(fenetre.forme()); });
    ASSERT_TRUE(lignes.has_value()) << "no path dialog opened";
    EXPECT_EQ(*lignes, static_cast<int>(chemin_de(partie_facile()).etapes.size()));
}

} // namespace
} // namespace korvane
