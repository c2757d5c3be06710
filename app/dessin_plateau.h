// The board's drawing on any surface: the window, and any image or page a later export or a
// printer gives. Geometry from app/plateau.h, colours from app/couleurs.h.
#pragma once

#include <array>
#include <string>

#include "app/couleurs.h"
#include "app/surface.h"
#include "model/grille.h"

namespace korvane {

// The window colour over the whole surface, then the ten horizontal and ten vertical lines.
void dessine_fond_et_lignes(Surface& surface);

// One cell (0 to 80) with the kind and content given: its fill (the mark's, else silver for the
// current cell, else white), the shown text in the kind's colour and size, then the mark's
// frame. The shown text is the content trimmed of blanks and control characters, cut to five
// characters followed by ".." when longer.
void dessine_case(Surface& surface, int indice, int genre, const std::string& contenu,
                  bool courante, const Surlignage& marque = Surlignage::aucun);

// The whole board of `grille` (81 codes): background and lines, then the cells row by row.
// Throws as decode_case for a code that is not one.
void dessine_plateau(Surface& surface, const ListeTextes& grille, int courante,
                     const std::array<Surlignage, nombre_cases>& marques = {});

} // namespace korvane
