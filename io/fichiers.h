// File helpers on POSIX descriptors: every failure becomes an ErreurES naming the file and the
// system's reason in French.
#pragma once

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
    int get() const { return fd_; }
    // Hands the descriptor over, for a close whose result is checked.
    int libere() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Writes all of `contenu` to the open file `fd`; ErreurES naming `nom` on failure.
void ecrit_tout(int fd, std::string_view contenu, const std::string& nom);

// Reads up to `taille` bytes of the open file `fd` into `tampon`, again when a signal cuts the
// read short; 0 at the end of the file. ErreurES naming `nom` on failure.
std::size_t lit_morceau(int fd, char* tampon, std::size_t taille, const std::string& nom);

// The first `taille` bytes of the file `chemin` (all of it when shorter); empty when it cannot
// be opened or read, which the reader that follows then reports.
std::string lit_debut(const std::string& chemin, std::size_t taille);

// Writes `contenu` as the whole file `chemin` so that a crash, a kill or a power cut leaves
// either the previous file or the new one, never a torn one: a temporary file in the same
// folder, written, flushed to disk, renamed over `chemin`, and the folder flushed. Every
// failure raises ErreurES naming `chemin` and the reason, and leaves any earlier file intact and
// no temporary file behind.
void ecrit_atomiquement(const std::string& chemin, std::string_view contenu);

// Calls `action` with the name of each regular file of the working directory (links and
// folders left out) that `filtre` accepts, while `action` returns true.
void pour_chaque_fichier(const std::function<bool(std::string_view)>& filtre,
                         const std::function<bool(const std::string&)>& action);

} // namespace korvane
