/*
 * Builds a modal Qt dialog from an already formatted table of strings, runs it, and reports
 * whether the player pressed the erase button. The table widget is filled first, then measured,
 * and its width also limits the remark below it. Nothing is erased here and no record is read: the
 * caller acts on the returned flag.
 */
#include "app/statistiques_qt.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/statistiques.h"

namespace korvane {

bool dialogue_statistiques(QWidget* parent, const TableauStatistiques& tableau) {
    QDialog dialogue(parent);
    dialogue.setWindowTitle("Statistiques");
    // The dialog lives on the stack and owns the layout and widgets made with new, so they go when
    // it does.
    auto* disposition = new QVBoxLayout(&dialogue);

    auto* table = new QTableWidget(static_cast<int>(tableau.rangees.size()),
                                   static_cast<int>(tableau.colonnes.size()), &dialogue);
    QStringList entetes;
    for (const std::string& colonne : tableau.colonnes) entetes << QString::fromStdString(colonne);
    table->setHorizontalHeaderLabels(entetes);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto& rangee = tableau.rangees[static_cast<std::size_t>(r)];
        // Both bounds matter: a row shorter than the headings leaves blank cells, and a longer one
        // has its extra texts dropped.
        for (int c = 0; c < table->columnCount() && c < static_cast<int>(rangee.size()); ++c) {
            auto* cellule =
                new QTableWidgetItem(QString::fromStdString(rangee[static_cast<std::size_t>(c)]));
            // Numbers and times line up on the right, the level's name on the left.
            cellule->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                             : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, cellule);
        }
    }
    // Sizes follow the contents, so this must come after the cells are filled and before the sums
    // below.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // The whole table shows, without scroll bars.
    int largeur = table->frameWidth() * 2;
    for (int c = 0; c < table->columnCount(); ++c) largeur += table->columnWidth(c);
    int hauteur = table->frameWidth() * 2 + table->horizontalHeader()->height();
    for (int r = 0; r < table->rowCount(); ++r) hauteur += table->rowHeight(r);
    table->setFixedSize(largeur, hauteur);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    disposition->addWidget(table);

    auto* remarque = new QLabel(QString::fromStdString(tableau.remarque), &dialogue);
    remarque->setWordWrap(true);
    // Held to the table's width, a long remark wraps instead of widening the dialog.
    remarque->setMaximumWidth(largeur);
    disposition->addWidget(remarque);

    auto* boutons = new QHBoxLayout;
    auto* effacer = new QPushButton("Effacer les statistiques…", &dialogue);
    auto* fermer = new QPushButton("Fermer", &dialogue);
    fermer->setDefault(true);
    boutons->addWidget(effacer);
    boutons->addStretch();
    boutons->addWidget(fermer);
    disposition->addLayout(boutons);

    // Stays false however else the dialog is closed, Escape included. Capturing it by reference is
    // sound because exec returns before it goes out of scope.
    bool efface = false;
    QObject::connect(effacer, &QPushButton::clicked, &dialogue, [&] {
        efface = true;
        dialogue.accept();
    });
    QObject::connect(fermer, &QPushButton::clicked, &dialogue, &QDialog::reject);
    dialogue.exec();
    return efface;
}

} // namespace korvane
