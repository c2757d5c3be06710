// The grids of a file of any size, one after the other, in bounded memory: what the command
// line's counts and checks read. The file's first line decides its shape:
//
// - nine characters: a grid file as the window imports it (nine lines of nine digits, the
//   rules of lecture_grille.h), one grid;
// - otherwise one puzzle a line, as puzzle collections hold them: 81 characters, a digit 1 to
//   9 for a given and "0" or "." for an empty cell, perhaps followed by any text that begins
//   with a character that is not a cell (a space and a rating, a seed: what `korvane-solve
//   --generate` prints; ";11.9;11.9;11.3"), perhaps by a CR; the last line may lack its LF. A
//   line whose 82nd character is a cell again is refused as too long, with the number of
//   cells found.
//
// The file is read in large blocks and each line is checked and turned into digits where it
// lies, so that reading costs little beside solving.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "io/fichiers.h"

namespace korvane {

class FluxGrilles {
public:
    enum class Forme { inconnue, lignes, grille };

    // Opens `chemin`; pipes and devices are read as files are. ErreurES when it cannot be
    // opened (a folder is refused here).
    explicit FluxGrilles(const std::string& chemin);

    // The next grid into `chiffres` (81 values, cell index = column + 9 x row: 0 for an empty
    // cell, else its digit); false once the file has ended. ErreurES naming the file, and the
    // line where there is one, for a file that cannot be read, that holds no grid, or a line
    // that is not a grid (an over-long one is refused as soon as it is too long, however long
    // it goes on).
    bool suivante(std::uint8_t* chiffres);

    // True when the next call of suivante answers without waiting for the file to give more
    // (a pipe fed slowly): the caller deals with the grids it holds first.
    bool prete() const;

    Forme forme() const { return forme_; }
    // The line of the last grid given (its first line for a grid file), from 1.
    std::int64_t ligne() const { return ligne_; }
    const std::string& chemin() const { return chemin_; }

private:
    // Reads more of the file after the bytes not yet taken; false at its end.
    bool remplit();
    [[noreturn]] void faute(std::int64_t ligne, const std::string& quoi) const;
    void decide_forme();
    void lit_grille_entiere(std::uint8_t* chiffres);

    static constexpr std::size_t taille_tampon = 1 << 20;

    std::string chemin_;
    Descripteur fd_;
    std::unique_ptr<char[]> tampon_;
    std::size_t debut_ = 0, fin_ = 0; // the bytes read and not yet taken
    bool fin_fichier_ = false;
    Forme forme_ = Forme::inconnue;
    std::int64_t ligne_ = 0;
    std::int64_t grilles_ = 0;
};

} // namespace korvane
