// The board's surface on Qt, over any paint device: the window's backing image, an image, a
// picture, a PDF page or a printer. Sizes are the board's pixels; text sizes are points at 96
// pixels per inch, whatever the device's resolution.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

#include "app/surface.h"

class QPaintDevice;
class QPainter;

namespace korvane {

class PeintreQt : public Surface {
public:
    // Draws on `appareil`, a painter opened for each operation; `fond` is the window colour;
    // `touche` hears of every rectangle drawn, so that a widget showing the device repaints it.
    PeintreQt(QPaintDevice& appareil, QColor fond,
              std::function<void(const QRect&)> touche = nullptr);
    // Draws with `peintre`, already open on its device (one painter for a whole page, as a
    // printer or a PDF needs).
    PeintreQt(QPainter& peintre, QColor fond);

    // The Qt colour of a board colour.
    QColor couleur(const Couleur& couleur) const;
    // The face that text is drawn in, from the last face name and size set.
    QFont police() const;

    int largeur() const override;
    int hauteur() const override;
    void couleur_pinceau(const Couleur& couleur) override;
    void remplit_rectangle(int gauche, int haut, int droite, int bas) override;
    void epaisseur_stylo(int pixels) override;
    void deplace_vers(int x, int y) override;
    void trace_vers(int x, int y) override;
    void nom_police(const std::string& nom) override;
    void couleur_police(const Couleur& couleur) override;
    void taille_police(int points) override;
    void ecrit_texte(int x, int y, const std::string& texte) override;

private:
    // Runs `dessin` with a painter on the device, then tells of `zone`.
    void peint(const std::function<QRect(QPainter&)>& dessin);

    QPaintDevice* appareil_ = nullptr;
    QPainter* peintre_ = nullptr;
    QColor fond_;
    std::function<void(const QRect&)> touche_;

    // Settings kept between calls, as a canvas keeps them.
    QColor pinceau_;
    int epaisseur_ = 1;
    int stylo_x_ = 0, stylo_y_ = 0;
    QString famille_ = "Arial";
    bool gras_ = false;
    int points_ = 8;
    QColor couleur_police_ = Qt::black;
};

} // namespace korvane
