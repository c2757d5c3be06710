// The working folder. Solution files are written to, and deleted from, the folder the program
// works in. A folder that means nothing to the player (the root, the home folder itself, one
// that cannot be written: where desktop launchers start programs) is traded for the program's
// own folder in the home folder, created on first use.
#pragma once

#include <filesystem>

namespace korvane {

// The program's own folder, in the home folder.
inline constexpr const char* nom_dossier_korvane = "Korvane";

// True when the program may create and delete files in `dossier`.
bool dossier_inscriptible(const std::filesystem::path& dossier);

// The home folder: $HOME, else the user database's entry; empty when neither is known.
std::filesystem::path dossier_maison();

// The program's data folder, where the games are saved automatically: $XDG_DATA_HOME/korvane
// when that is an absolute path, else .local/share/korvane in the home folder above (the same
// home as the working folder's, also when HOME is unset). Empty when no home is known.
std::filesystem::path dossier_donnees();

// Makes the working folder current and returns it: `courant` (the folder the program was started
// in; empty if it no longer exists) when it is a meaningful place for the player's files, else
// `maison`/Korvane, created if missing. Throws Erreur, with a French message naming the folder and
// the reason, when that folder can be neither created nor entered; the current folder is then
// unchanged.
std::filesystem::path etablit_dossier_travail(const std::filesystem::path& courant,
                                              const std::filesystem::path& maison);

} // namespace korvane
