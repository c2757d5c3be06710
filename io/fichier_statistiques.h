// The statistics file: the player's record per level (model/statistiques.h) in a small text
// format of Korvane's own, versioned, read back as strictly as a game file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/erreurs.h"
#include "model/statistiques.h"

namespace korvane {

// The first line of the file, before its version number.
inline constexpr std::string_view entete_statistiques = "Korvane statistiques ";

// The largest statistics file read; five levels of temps_gardes_max times stay well below.
inline constexpr std::size_t taille_max_statistiques = 1024 * 1024;

// The levels' names in the file, in their order.
inline constexpr std::array<std::string_view, niveaux_statistiques> noms_niveaux_fichier{
    "facile", "moyen", "difficile", "expert", "diabolique"};

// The file's text. Refuses, with ErreurES, a record that the reader would refuse (a count or a
// time out of bounds, a best time above a time kept, more times than grids finished).
std::string texte_statistiques(const Statistiques& statistiques);

// Reads the file's text strictly: anything malformed, truncated, binary, oversized or of an
// unknown version raises ErreurContenu "Fichier NOM, ligne L : ..." naming the line.
Statistiques lit_texte_statistiques(std::string_view texte, const std::string& nom);

// Reads and checks the file `chemin`: ErreurES for a file that cannot be opened or read (or is
// no regular file), ErreurContenu for one whose content is refused.
Statistiques lit_statistiques(const std::string& chemin);

// Writes the file atomically (ecrit_atomiquement).
void enregistre_statistiques(const std::string& chemin, const Statistiques& statistiques);

// Moves the refused file `chemin` aside, to the first free name of "CHEMIN.mis-de-cote",
// "CHEMIN.mis-de-cote-2", ... "CHEMIN.mis-de-cote-99", and returns that name: nothing the player
// had is lost, and a new file may start. ErreurES when it cannot be moved.
std::string met_de_cote(const std::string& chemin);

} // namespace korvane
