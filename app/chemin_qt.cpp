/*
 * Lists the steps of a resolution path and shows the board and sentence of the selected one.
 * Selection drives everything: the list's row change calls montre_etape(), which has image_etape()
 * draw that step and puts the picture and the text in their widgets. Row numbers are step indices,
 * so the list must keep the order of `chemin_.etapes`. Pictures are drawn on demand and not kept.
 */
#include "app/chemin_qt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/feuille.h"
#include "app/marques.h"
#include "app/peintre_qt.h"
#include "app/plateau.h"

namespace korvane {

namespace {

// The program's strings hold UTF-8 bytes; this is where they become Qt's UTF-16.
QString qt(const std::string& texte) {
    return QString::fromUtf8(texte);
}

} // namespace

DialogueChemin::DialogueChemin(const Chemin& chemin, const StyleDessin& style, QColor fond,
                               QWidget* parent)
    : QDialog(parent), chemin_(chemin), style_(style), fond_(fond) {
    setWindowTitle(QString::fromUtf8("Chemin de résolution"));
    // The board at its own size, whatever the window's: every candidate stays readable.
    style_.geometrie = Geometrie{};
    // These changes apply to the dialog's copy of the style; settings not assigned here stay as
    // the caller gave them.
    style_.petits_chiffres = true;
    style_.surligne_courante = false;

    liste_ = new QListWidget;
    liste_->setObjectName("Etapes1");
    // Labels count from 1 while rows count from 0: row 0 reads "1. " followed by the step's title.
    for (size_t i = 0; i < chemin_.etapes.size(); ++i)
        liste_->addItem(QString::number(i + 1) + ". " + qt(intitule(chemin_.etapes[i])));
    // The width hint is measured from the items, so this has to follow the loop that adds them;
    // the 40 extra pixels leave room beside the longest title.
    liste_->setMinimumWidth(liste_->sizeHintForColumn(0) + 40);

    plateau_ = new QLabel;
    plateau_->setObjectName("Plateau1");
    // The same side as the image drawn by image_etape(), so the picture fits the label without
    // scaling or clipping.
    plateau_->setFixedSize(cote_png_defaut, cote_png_defaut);
    explication_ = new QPlainTextEdit;
    explication_->setObjectName("Explication1");
    explication_->setReadOnly(true);
    explication_->setFixedHeight(110);

    auto* resume = new QLabel(qt(chemin_.texte));
    resume->setObjectName("Resume1");
    auto* boutons = new QDialogButtonBox;
    QPushButton* fermer =
        boutons->addButton(QString::fromUtf8("Fermer"), QDialogButtonBox::RejectRole);
    // Keeps Enter, pressed while the list has the focus, from closing the dialog.
    fermer->setAutoDefault(false);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* droite = new QVBoxLayout;
    droite->addWidget(plateau_);
    droite->addWidget(explication_);
    auto* centre = new QHBoxLayout;
    centre->addWidget(liste_);
    centre->addLayout(droite);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(resume);
    tout->addLayout(centre, 1);
    tout->addWidget(boutons);

    // Connected before the first row is selected: that selection sends the signal which fills the
    // board and the explanation. Connected afterwards, both would stay blank until the player
    // moved.
    connect(liste_, &QListWidget::currentRowChanged, this,
            [this](int etape) { montre_etape(etape); });
    liste_->setCurrentRow(0);
    liste_->setFocus();
}

// Usable without selecting the step, since it changes nothing in the dialog. at() throws
// std::out_of_range for a step that does not exist.
QImage DialogueChemin::image_etape(int etape) const {
    const EtapeChemin& e = chemin_.etapes.at(static_cast<size_t>(etape));
    QImage image(cote_png_defaut, cote_png_defaut, QImage::Format_RGB32);
    image.fill(fond_);
    QPainter peintre(&image);
    peintre.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The board's own pixels, lines included, at the image's corner.
    peintre.translate(-(plateau::gauche - 1), -(plateau::haut - 1));
    PeintreQt surface(peintre, fond_);
    dessine_plateau(surface, e.grille, -1, surlignages_de(e.marques), style_);
    return image;
}

// Qt reports row -1 when no row is current; the widgets then keep what they last showed.
void DialogueChemin::montre_etape(int etape) {
    if (etape < 0 || etape >= static_cast<int>(chemin_.etapes.size())) return;
    plateau_->setPixmap(QPixmap::fromImage(image_etape(etape)));
    explication_->setPlainText(qt(chemin_.etapes[static_cast<size_t>(etape)].texte));
}

} // namespace korvane
