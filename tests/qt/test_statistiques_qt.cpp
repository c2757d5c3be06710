// The statistics dialog offscreen: the table as handed over, and its two buttons.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/statistiques.h"
#include "app/statistiques_qt.h"

namespace korvane {
namespace {

// Runs the dialog, lets `regarde` look at it once it shows, then presses the button `bouton`.
bool presse(const TableauStatistiques& tableau, const QString& bouton,
            const std::function<void(QWidget&)>& regarde = {}) {
    bool vu = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialogue = QApplication::activeModalWidget();
        ASSERT_NE(dialogue, nullptr);
        vu = true;
        if (regarde) regarde(*dialogue);
        for (QPushButton* b : dialogue->findChildren<QPushButton*>())
            if (b->text() == bouton) b->click();
    });
    const bool efface = dialogue_statistiques(nullptr, tableau);
    EXPECT_TRUE(vu);
    return efface;
}

TEST(DialogueStatistiques, TableauEtBoutons) {
    Statistiques s;
    s.niveaux[1].commencees = 3;
    s.niveaux[1].finies = 2;
    ajoute_temps(s.niveaux[1], 125);
    ajoute_temps(s.niveaux[1], 65);
    const TableauStatistiques tableau = tableau_statistiques(s);
    EXPECT_TRUE(presse(tableau, "Effacer les statistiques…", [&](QWidget& dialogue) {
        EXPECT_EQ(dialogue.windowTitle(), "Statistiques");
        auto* table = dialogue.findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 5);
        ASSERT_EQ(table->columnCount(), 6);
        EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Meilleur temps");
        const QStringList moyen{"Moyen", "3", "2", "1:05", "1:35", "0"};
        for (int c = 0; c < 6; ++c) EXPECT_EQ(table->item(1, c)->text(), moyen[c]) << c;
        EXPECT_EQ(table->item(4, 0)->text(), "Diabolique");
        bool remarque = false;
        for (QLabel* l : dialogue.findChildren<QLabel*>())
            remarque |= l->text().startsWith("Seules les grilles tirées par niveau");
        EXPECT_TRUE(remarque);
    }));
    EXPECT_FALSE(presse(tableau, "Fermer"));
}

} // namespace
} // namespace korvane
