// Solution files: one text file per solution, in the working directory.
//
// File of solution N: name nom_solution(N); eleven lines, each ended by CR LF:
//   "Sudoku:"
//   "Solution" + the first six characters of (N + five spaces), or every digit of N from
//   1,000,000 on, so that no two solutions of one run share a file
//   nine grid lines of nine fields of 9 characters: each cell's code padded with spaces or cut.
// A solver-written file is 772 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/liste_textes.h"

namespace korvane {

// "Solution" + N on six digits (all the digits from 1,000,000 on) + ".txt".
std::string nom_solution(std::uint64_t n);

// True for the names the program writes: "Solution", six or more ASCII digits, ".txt".
bool est_nom_solution(std::string_view nom);

// The exact bytes of the file of solution N for a work grid of 81 codes.
std::string contenu_solution(std::uint64_t n, const ListeTextes& grille_travail);

// Writes all of `contenu` to the open file `fd`; ErreurES naming `nom` on failure.
void ecrit_tout(int fd, std::string_view contenu, const std::string& nom);

// Creates or truncates `nom`, writes `contenu` in one call and closes it; ErreurES on failure.
void ecrit_fichier(const std::string& nom, std::string_view contenu);

// Writes the work grid as solution N.
void ecrit_solution(std::uint64_t n, const ListeTextes& grille_travail);

// Reads solution N into the work grid (which holds 81 codes). The whole file is read and
// checked first: a missing file, or a field that is not a valid cell code, raises an error
// naming the file (and the line) and leaves the work grid unchanged.
void lit_solution(std::uint64_t n, ListeTextes& grille_travail);

// Calls `action` with the name of each regular file of the working directory that
// est_nom_solution accepts.
void pour_chaque_solution(const std::function<void(const std::string&)>& action);

// Deletes every solution file of the working directory; failures are passed over silently.
void efface_solutions();

} // namespace korvane
