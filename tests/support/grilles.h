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

// One easy public grid and its neighbours, for the tests that ask the solver about a game.
inline const std::string facile = "950072814000549702000000690738400000209036080"
                                  "100008400000000100004067020006180940";
inline const std::string solution_facile = "953672814681549732472813695738451269249736581"
                                           "165298473897324156514967328326185947";
// `facile` with a 9 in cell 2, which repeats the 9 of cell 0 (row and box) and of cell 38
// (column).
inline const std::string donnees_en_conflit = "959072814000549702000000690738400000209036080"
                                              "100008400000000100004067020006180940";
// `facile` with a 3 for the 9 of cell 0: nothing repeats, nothing completes it.
inline const std::string sans_solution = "350072814000549702000000690738400000209036080"
                                         "100008400000000100004067020006180940";
inline const std::string deux_solutions = "000042005250010607000000040601700002020000004"
                                          "000800071000000030040090000080500000";

} // namespace korvane::test
