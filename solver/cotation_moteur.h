// The reasoning engine's rating as the generator's rating: what makes a deal of a level give
// only grids rated inside the level's band.
#pragma once

#include "solver/generation.h"

namespace korvane {

// The engine's rating of `grille` in tenths (42 for 4.2), or 0 when the engine cannot rate it
// (not exactly one solution, or not solved by reasoning). Safe to call from several threads at
// once: the engine's buffers belong to each thread. The rating stops at the first step rated
// above `plafond` (when positive) and gives that step's value: a grid too hard for the level
// costs no more than reaching it.
int cote_par_raisonnement(const Chiffres& grille, int plafond);

// The rating to put in OptionsTirage::cotation: cote_par_raisonnement for the grids a deal
// rates, which have exactly one solution, without counting their completions again.
Cotation cotation_par_raisonnement();

} // namespace korvane
