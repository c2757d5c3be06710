// Random game grids for the solver tests: puzzles cut from a valid solution, grids whose
// decided cells break the rules, full grids, notes and placed values of a player.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "model/liste_textes.h"

namespace korvane::test {

// A valid solution grid: digits 1 to 9, cell index = column + 9 x row.
std::vector<int> solution_aleatoire(std::mt19937& aleas);

// Givens of `solution` as codes "1d", the other cells "0".
ListeTextes grille_de(const std::vector<int>& solution, const std::vector<bool>& donnee);

// A mix of game grids of every sort, each with at most `maximum` solutions.
std::vector<ListeTextes> grilles_variees(std::mt19937& aleas, int nombre, int maximum);

} // namespace korvane::test
