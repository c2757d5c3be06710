// What the board is drawn on: the window's canvas, an image, a page. The operations of a canvas,
// in its own pixels ((0, 0) is its top-left corner, below the window's menu bar).
#pragma once

#include <string>

#include "app/couleurs.h"

namespace korvane {

class Surface {
public:
    virtual ~Surface() = default;

    virtual int largeur() const = 0;
    virtual int hauteur() const = 0;
    virtual void couleur_pinceau(const Couleur& couleur) = 0;
    // Fills x from gauche to droite - 1 and y from haut to bas - 1 with the brush.
    virtual void remplit_rectangle(int gauche, int haut, int droite, int bas) = 0;
    virtual void epaisseur_stylo(int pixels) = 0;
    virtual void deplace_vers(int x, int y) = 0;
    virtual void trace_vers(int x, int y) = 0; // a line from the pen position, which moves
    virtual void nom_police(const std::string& nom) = 0;
    virtual void couleur_police(const Couleur& couleur) = 0;
    virtual void taille_police(int points) = 0;
    // Text with its top-left corner at (x, y), on an opaque background of the brush colour.
    virtual void ecrit_texte(int x, int y, const std::string& texte) = 0;
};

} // namespace korvane
