// The path of resolution's dialog: the steps in a list, and beside it the board as it stands at
// the chosen step, drawn by the program's own painter with the step's marks, its sentence under
// it. The arrows move through the list; Escape and "Fermer" close it.
#pragma once

#include <QColor>
#include <QDialog>

#include "app/dessin_plateau.h"
#include "solver/chemin.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace korvane {

class DialogueChemin : public QDialog {
public:
    // `chemin` outlives the dialog; `style` is how the board is drawn (the window's colours),
    // `fond` the colour around it.
    DialogueChemin(const Chemin& chemin, const StyleDessin& style, QColor fond,
                   QWidget* parent = nullptr);

    QListWidget* liste() const { return liste_; }
    QLabel* plateau() const { return plateau_; }
    QPlainTextEdit* explication() const { return explication_; }

    // The board of step `etape` (0 for the first) as the dialog draws it.
    QImage image_etape(int etape) const;

private:
    void montre_etape(int etape);

    const Chemin& chemin_;
    StyleDessin style_;
    QColor fond_;
    QListWidget* liste_ = nullptr;
    QLabel* plateau_ = nullptr;
    QPlainTextEdit* explication_ = nullptr;
};

} // namespace korvane
