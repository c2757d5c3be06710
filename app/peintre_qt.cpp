#include "app/peintre_qt.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace korvane {

PeintreQt::PeintreQt(QPaintDevice& appareil, QColor fond, std::function<void(const QRect&)> touche)
    : appareil_(&appareil), fond_(fond), touche_(std::move(touche)), pinceau_(fond) {}

PeintreQt::PeintreQt(QPainter& peintre, QColor fond)
    : appareil_(peintre.device()), peintre_(&peintre), fond_(fond), pinceau_(fond) {}

void PeintreQt::peint(const std::function<QRect(QPainter&)>& dessin) {
    QRect zone;
    if (peintre_) {
        peintre_->save();
        zone = dessin(*peintre_);
        peintre_->restore();
    } else {
        QPainter peintre(appareil_);
        zone = dessin(peintre);
    }
    if (touche_) touche_(zone);
}

QColor PeintreQt::couleur(const Couleur& c) const {
    return c.systeme ? fond_ : QColor(c.rouge, c.vert, c.bleu);
}

// In the board's pixels: a device drawn at a screen's resolution counts its own in each.
int PeintreQt::largeur() const {
    return qRound(appareil_->width() / appareil_->devicePixelRatio());
}
int PeintreQt::hauteur() const {
    return qRound(appareil_->height() / appareil_->devicePixelRatio());
}

void PeintreQt::couleur_pinceau(const Couleur& c) {
    pinceau_ = couleur(c);
}

void PeintreQt::remplit_rectangle(int gauche, int haut, int droite, int bas) {
    const QRect rectangle(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
    peint([&](QPainter& peintre) {
        peintre.fillRect(rectangle, pinceau_);
        return rectangle;
    });
}

void PeintreQt::epaisseur_stylo(int pixels) {
    epaisseur_ = std::max(1, pixels);
}

void PeintreQt::deplace_vers(int x, int y) {
    stylo_x_ = x;
    stylo_y_ = y;
}

void PeintreQt::trace_vers(int x, int y) {
    // Board lines are straight: drawn as rectangles so that a pen of width w covers exactly
    // w pixels centred on the line, ends included (thick lines then meet in square corners).
    const int avant = (epaisseur_ - 1) / 2, apres = epaisseur_ / 2;
    peint([&](QPainter& peintre) {
        if (y == stylo_y_ || x == stylo_x_) {
            const QRect trait(QPoint(std::min(x, stylo_x_) - avant, std::min(y, stylo_y_) - avant),
                              QPoint(std::max(x, stylo_x_) + apres, std::max(y, stylo_y_) + apres));
            peintre.fillRect(trait, Qt::black);
            return trait;
        }
        peintre.setPen(QPen(Qt::black, epaisseur_, Qt::SolidLine, Qt::SquareCap));
        peintre.drawLine(stylo_x_, stylo_y_, x, y);
        return QRect(QPoint(stylo_x_, stylo_y_), QPoint(x, y))
            .normalized()
            .adjusted(-epaisseur_, -epaisseur_, epaisseur_, epaisseur_);
    });
    stylo_x_ = x;
    stylo_y_ = y;
}

void PeintreQt::nom_police(const std::string& nom) {
    // A face name may carry its weight, as in "Arial Bold".
    famille_ = QString::fromUtf8(nom);
    gras_ = famille_.endsWith(" Bold");
    if (gras_) famille_.chop(5);
}

void PeintreQt::couleur_police(const Couleur& c) {
    couleur_police_ = couleur(c);
}
void PeintreQt::taille_police(int points) {
    points_ = points;
}

QFont PeintreQt::police() const {
    QFont police;
    // Arial where present, else its metric twin.
    police.setFamilies({famille_, famille_ == "Arial" ? "Liberation Sans" : famille_});
    police.setBold(gras_);
    // Points at 96 pixels per inch, whatever the device's resolution.
    police.setPixelSize(qRound(points_ * 96.0 / 72.0));
    return police;
}

void PeintreQt::ecrit_texte(int x, int y, const std::string& texte) {
    const QFont police = this->police();
    const QString chaine = QString::fromUtf8(texte);
    peint([&](QPainter& peintre) {
        peintre.setFont(police);
        const QFontMetrics mesures = peintre.fontMetrics();
        const QRect fond(x, y, mesures.horizontalAdvance(chaine), mesures.height());
        peintre.fillRect(fond, pinceau_);
        peintre.setPen(couleur_police_);
        peintre.drawText(x, y + mesures.ascent(), chaine);
        return fond.united(mesures.boundingRect(chaine).translated(x, y + mesures.ascent()));
    });
}

} // namespace korvane
