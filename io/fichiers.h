// File helpers on POSIX descriptors: every failure becomes an ErreurES naming the file and the
// system's reason in French.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace korvane {

// A POSIX file descriptor, closed on every path out.
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    Descripteur(Descripteur&& autre) noexcept : fd_(autre.libere()) {}
    int get() const { return fd_; }
    // Hands the descriptor over, for a close whose result is checked.
    int libere() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reasons of the program's own, for names that the system would open but that are no place
// for the player's data.
inline constexpr const char* raison_pas_ordinaire =
    "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
inline constexpr const char* raison_lien = "c'est un lien symbolique";
inline constexpr const char* raison_lien_casse =
    "c'est un lien symbolique vers un fichier introuvable";

// Opens `chemin` for reading without ever waiting on a pipe: a folder, and unless `tubes` a
// pipe, a device or a socket, is refused with ErreurES "Impossible d'ouvrir le fichier ... :
// ...". With `tubes` (a pipe given to a command-line tool), opening a pipe waits for its writer
// as any reader does.
Descripteur ouvre_en_lecture(const std::string& chemin, bool tubes = false);

// The first `taille` bytes (or fewer) of the regular file `chemin`; empty when it cannot be
// opened or read, or is not a regular file.
std::string debut_de_fichier(const std::string& chemin, std::size_t taille);

// What stands at the name of a small file of the program's own (its remembered choices),
// looked at without reading it and without ever waiting on a pipe.
enum class EtatFichier {
    absent,    // nothing at that name
    ordinaire, // a regular file, readable, of at most the size given
    trop_gros, // a regular file beyond that size
};
// Raises ErreurES "Impossible d'ouvrir le fichier ... : ..." for anything else at that name: a
// folder, a pipe, a device, a socket, a dangling link, a file that cannot be opened.
EtatFichier examine_fichier(const std::string& chemin, std::uintmax_t taille_max);

// A random number that differs from one call to the next, in any thread or process: for the
// names of new files.
std::uint64_t nombre_aleatoire();

// Writes all of `contenu` to the open file `fd`; ErreurES naming `nom` on failure.
void ecrit_tout(int fd, std::string_view contenu, const std::string& nom);

// Reads up to `taille` bytes of the open file `fd` into `tampon`, again when a signal cuts the
// read short; 0 at the end of the file. ErreurES naming `nom` on failure.
std::size_t lit_morceau(int fd, char* tampon, std::size_t taille, const std::string& nom);

// Writes `contenu` as the whole file `chemin` so that a crash, a kill or a power cut leaves
// either the previous file or the new one, never a torn one: a temporary file in the same
// folder, written, flushed to disk, renamed over `chemin`, and the folder flushed. Every
// failure raises ErreurES naming `chemin` and the reason, and leaves any earlier file intact and
// no temporary file behind.
//
// One rule for every file the player names: a symbolic link is followed to the file it names,
// which is replaced in its own folder (with its mode, and its owner where the system lets us),
// the link left as it is; a dangling link, a loop of links, and a name that is not a regular
// file (folder, pipe, device, socket) are refused with "Impossible d'enregistrer le fichier
// CHEMIN : ..." before anything is written or opened.
void ecrit_atomiquement(const std::string& chemin, std::string_view contenu);

// The same, for content too big to hold in memory: `ecrit` writes it to the temporary file's
// descriptor. Whatever `ecrit` throws leaves the earlier file intact and no temporary file, and
// is thrown again.
void ecrit_atomiquement_par(const std::string& chemin, const std::function<void(int fd)>& ecrit);

// Checks, writing nothing, that ecrit_atomiquement may write `chemin`: the rule above, then a
// folder that exists and that this process may create files in. Raises the ErreurES that the
// write would raise: for a long task, before its work rather than after.
void verifie_destination(const std::string& chemin);

// A new file without a name, open for reading and writing, in the folder where a save to
// `chemin` lands (so on the disk that holds it, not in a memory-backed /tmp): room for a long
// task's own data, which vanishes with its descriptor whatever ends the process. ErreurES
// "Impossible de créer le fichier CHEMIN : ..." on failure.
Descripteur fichier_sans_nom_pres_de(const std::string& chemin);

// Calls `action` with the name of each regular file of the working directory (links and
// folders left out) that `filtre` accepts, while `action` returns true.
void pour_chaque_fichier(const std::function<bool(std::string_view)>& filtre,
                         const std::function<bool(const std::string&)>& action);

} // namespace korvane
