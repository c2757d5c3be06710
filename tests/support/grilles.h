// Grids written as 81 characters, row after row, the way the tests spell them.
#pragma once

#include <string>

#include "model/liste_textes.h"

namespace korvane::test {

// Nine lines of nine characters, each ended by LF, as in a grid file.
std::string grille_texte(const std::string& caracteres81);

// A game grid of cell codes: "." is an empty cell, "x" a given whose value is no digit ("10"),
// any other character c the given "1" + c.
ListeTextes grille_codes(const std::string& caracteres81);

} // namespace korvane::test
