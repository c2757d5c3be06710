// Candidates of a cell and the grid scan, on the string grids.
//
// A cell's peers are the other cells of its row, column and 3 x 3 box. Only decided peers
// (codes "1x" or "2x") count; the cell's own code plays no part. Candidate lists are digits in
// ascending order joined by ",": "1,5,9"; a single candidate is the digit alone; no candidate
// is the empty text. Digit d is bit d - 1 of a candidate mask.
#pragma once

#include <string>

#include "model/liste_textes.h"

namespace korvane {

// The candidate list of cell `indice` (0 to 80) against the decided cells of `grille`. The
// value of a decided peer is its text after the kind digit up to the first "/", read as an
// integer (ErreurConversion when it is not one); values outside 1 to 9 are ignored.
std::string candidats(const ListeTextes& grille, int indice);

// The candidate list of a mask: "1,5,9" for digits 1, 5 and 9.
std::string liste_candidats(unsigned masque);

struct ResultatAnalyse {
    int morte = -1;  // first open cell without any candidate
    int unique = -1; // first open cell with exactly one candidate, before `morte`
    int moins = -1;  // open cell with the fewest candidates (2 to 8), the first on equal
                     // counts, before `morte`
};

// Scans the open cells ("0" or a note) of the game grid in index order, up to the first dead
// cell.
ResultatAnalyse analyse_grille(const ListeTextes& grille);

} // namespace korvane
