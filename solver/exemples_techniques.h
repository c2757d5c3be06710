// A worked example of each technique the reasoning engine uses, for the help: a position met
// while the engine solved a puzzle of the rated test set (tests/solver/notees) or of the bench's
// hard puzzles, from which its next step is that technique. bench/exemples_techniques.cpp finds
// them again.
#pragma once

#include <span>

#include "solver/chemin.h"
#include "solver/raisonnement.h"

namespace korvane {

struct ExempleTechnique {
    Technique technique;
    // The position as the board's cell codes, separated by single spaces: givens, the values
    // earlier steps placed, and every open cell's candidates as its note.
    const char* position;
};

// The examples, in the order of the techniques; a technique met in no puzzle has none.
std::span<const ExempleTechnique> exemples_techniques();

// The example's step as the path of resolution shows one: the position, the step's marks, its
// rating and its sentence. Throws std::invalid_argument when the position is not 81 codes or its
// next step is not of the example's technique.
EtapeChemin etape_exemple(const ExempleTechnique& exemple);

} // namespace korvane
