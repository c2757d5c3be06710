// A page of help in a dialog of its own: its rich text in a browser whose links move within the
// page, its small boards drawn by the program's own painter. Escape and "Fermer" close it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

#include "app/dessin_plateau.h"
#include "app/page_aide.h"

class QTextBrowser;

namespace korvane {

class DialogueAide : public QDialog {
public:
    // `style` is how the boards are drawn (the window's colours), `fond` the colour around them.
    DialogueAide(const PageAide& page, const StyleDessin& style, QColor fond,
                 QWidget* parent = nullptr);

    QTextBrowser* texte() const { return texte_; }
    // The page's board `indice` as the dialog shows it.
    QImage image(int indice) const;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    const PageAide& page_;
    StyleDessin style_;
    QColor fond_;
    QTextBrowser* texte_ = nullptr;
};

} // namespace korvane
