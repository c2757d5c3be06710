// Grids pasted as players find them on the web and in forums: 81 cells, a digit 1 to 9 for a
// given and "0" or "." for an empty cell, in one line or nine, perhaps in a drawn frame whose
// "|", "-" and "+" (and spaces, tabs, line breaks) are passed over; or nine lines of nine
// characters where a space is an empty cell. A single line whose first word is the 81 cells
// may go on with anything (a rating, a seed, a name), as puzzle collections write them.
#pragma once

#include <string>
#include <string_view>

#include "io/lecture_grille.h"
#include "model/erreurs.h"

namespace korvane {

// The pasted text is not a grid: the message says why, and what was expected.
class ErreurCollage : public Erreur {
public:
    // `raison` ends "Le texte collé n'est pas une grille : ..." (e.g. "il contient 80 cases").
    explicit ErreurCollage(const std::string& raison);
};

// The codes of the pasted grid ("0", or "1" + digit for a given). Throws ErreurCollage.
CodesGrille analyse_collage(std::string_view texte);

} // namespace korvane
