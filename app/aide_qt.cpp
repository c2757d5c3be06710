/*
 * Builds a help dialog around one page. The constructor settles the drawing style, has image()
 * render each board, registers the results in the text's document and then sets the HTML, which
 * can refer to them by address. The page is held by reference, so it must outlive the dialog; the
 * style is a copy, adjusted here without touching the caller's. The page's anchor is applied
 * later, when the dialog is shown.
 */
#include "app/aide_qt.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/feuille.h"
#include "app/marques.h"
#include "app/peintre_qt.h"
#include "app/plateau.h"

namespace korvane {

namespace {

// A small board: the candidates stay readable, the page keeps room for its text.
constexpr int cote_image = 300;

} // namespace

DialogueAide::DialogueAide(const PageAide& page, const StyleDessin& style, QColor fond,
                           QWidget* parent)
    : QDialog(parent), page_(page), style_(style), fond_(fond) {
    setWindowTitle(QString::fromUtf8(page.titre));
    // image() places the board with the fixed constants of `plateau` on a canvas of fixed size, so
    // the window's own geometry must not carry over.
    style_.geometrie = Geometrie{};
    style_.petits_chiffres = true;
    style_.surligne_courante = false;
    style_.conflits = false;

    texte_ = new QTextBrowser;
    texte_->setObjectName("Page1");
    texte_->setOpenExternalLinks(false);
    // Board i gets the address "plateau:i", so the first is "plateau:0". Registering comes before
    // setHtml so that the text finds its images when it is laid out.
    for (size_t i = 0; i < page_.images.size(); ++i)
        texte_->document()->addResource(QTextDocument::ImageResource,
                                        QUrl("plateau:" + QString::number(i)),
                                        image(static_cast<int>(i)));
    texte_->setHtml(QString::fromUtf8(page_.html));

    auto* boutons = new QDialogButtonBox;
    QPushButton* fermer =
        boutons->addButton(QString::fromUtf8("Fermer"), QDialogButtonBox::RejectRole);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the text
    // would then close the page.
    fermer->setAutoDefault(false);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(texte_, 1);
    tout->addWidget(boutons);
    resize(640, 620);
    texte_->setFocus();
}

// Draws at full size and reduces the finished picture, so lines and digits shrink together. An
// index outside the page's images, negative ones included, makes at() throw std::out_of_range.
QImage DialogueAide::image(int indice) const {
    const ImageAide& i = page_.images.at(static_cast<size_t>(indice));
    QImage plein(cote_png_defaut, cote_png_defaut, QImage::Format_RGB32);
    plein.fill(fond_);
    {
        // The inner block ends the painter before the image is read for scaling.
        QPainter peintre(&plein);
        peintre.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The board's own pixels, lines included, at the image's corner.
        peintre.translate(-(plateau::gauche - 1), -(plateau::haut - 1));
        PeintreQt surface(peintre, fond_);
        dessine_plateau(surface, i.grille, -1, surlignages_de(i.marques), style_);
    }
    return plein.scaled(cote_image, cote_image, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// In the constructor the browser does not have its shown size yet, so a scroll position set there
// could be lost. An empty anchor leaves the page at its top.
void DialogueAide::showEvent(QShowEvent* evenement) {
    QDialog::showEvent(evenement);
    if (!page_.ancre.empty()) texte_->scrollToAnchor(QString::fromUtf8(page_.ancre));
}

} // namespace korvane
