// Game files: a text format of Korvane's own that keeps every cell's code exactly, the move
// log, the current cell with its entry code, the mode and the grid's name. The first line names
// the format and its version, so that a later Korvane reads older files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/erreurs.h"
#include "model/partie.h"

namespace korvane {

// The first line of every game file, before its version number.
inline constexpr std::string_view entete_partie = "Korvane partie ";

// The largest game file read: a bigger one is refused before it is read whole.
inline constexpr std::size_t taille_max_partie = 16 * 1024 * 1024;

// The most seconds a game file keeps as the time spent on its grid (about 31 years).
inline constexpr long long temps_max_partie = 999'999'999;

// The game as the text of a game file: version 2 when it has time to keep, else version 1. Refuses,
// with ErreurES, a game that the reader would refuse: invalid codes or moves, or a text beyond
// taille_max_partie.
std::string texte_partie(const Partie& partie);

// Reads a game file's text, strictly: anything malformed, truncated, binary, oversized or of an
// unknown version raises ErreurES "Fichier NOM, ligne L : ..." naming the line. `nom` is the
// file's name as the player knows it.
Partie lit_texte_partie(std::string_view texte, const std::string& nom);

// What names a saved game in a list, its grid's name and its mode, from the first lines of a
// game file, `debut` (the rest of the file is not needed), the rest of the heading left as at
// start; nothing when they are not those of a game file this program reads.
std::optional<EntetePartie> lit_entete_partie(std::string_view debut);

// True when `debut` (the first bytes of a file) is a game file's first line, so that a file
// given to the program is opened as a game rather than imported as a grid.
bool est_texte_partie(std::string_view debut);

// Reads and checks the game file `chemin`: ErreurES for a file that cannot be opened or read
// ("Impossible d'ouvrir le fichier ... : ..."), or whose content is refused.
Partie lit_partie(const std::string& chemin);

// Writes the game to `chemin` atomically (ecrit_atomiquement).
void enregistre_partie(const std::string& chemin, const Partie& partie);

} // namespace korvane
