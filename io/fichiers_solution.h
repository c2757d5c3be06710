// Solution files: one text file per solution, in the working directory.
//
// File of solution N: name nom_solution(N); eleven lines, each ended by CR LF:
//   "Sudoku:"
//   "Solution" + the first six characters of (N + five spaces), or every digit of N from
//   1,000,000 on, so that no two solutions of one run share a file
//   nine grid lines of nine fields of 9 characters: each cell's code padded with spaces or cut.
// A solver-written file is 772 bytes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "model/grille.h"
#include "model/liste_textes.h"

namespace korvane {

// "Solution" + N on six digits (all the digits from 1,000,000 on) + ".txt".
std::string nom_solution(std::uint64_t n);

// True for the names the program writes: "Solution", six or more ASCII digits, ".txt".
bool est_nom_solution(std::string_view nom);

// The bytes of the solution files of one run, made once from the run's work grid and filled
// in for each solution: the only writer of the format.
class ModeleSolution {
public:
    // The longest file: line 2 holds up to 20 digits.
    static constexpr size_t taille_max = 9 + 8 + 20 + 2 + 9 * 83;

    // `codes`: the work grid of the run, decided cells as they stand, "0" for every open cell,
    // which each solution fills with "2" and its digit.
    explicit ModeleSolution(const std::array<std::string, nombre_cases>& codes);

    // Writes the file of solution `n` into `octets` (taille_max bytes at least), open cell i
    // taking the digit valeurs[i]; returns its length.
    size_t remplit(std::uint64_t n, const std::uint8_t* valeurs, char* octets) const;

private:
    static constexpr size_t taille_grille = 2 + 9 * 83; // line 2's end and the grid lines
    struct Ouverte {
        std::uint16_t decalage; // of the digit, in the grid lines
        std::uint8_t cellule;
    };
    char grille_[taille_grille];
    Ouverte ouvertes_[nombre_cases];
    int nombre_ouvertes_ = 0;
};

// Creates the file of solution `n`, or overwrites an earlier one of that name in place, with
// `octets`. On failure raises ErreurES and removes the file it was writing, so that no solution
// file is ever left cut short. Only a regular file of the working folder is ever written: a
// link, a pipe or a device of that name is reported, never followed or waited on; an earlier
// regular file that has other names too (hard links) is replaced, not written through.
void ecrit_fichier_solution(std::uint64_t n, std::string_view octets);

// Reads solution N into the work grid (which holds 81 codes). The whole file is read and
// checked first: a missing file, a link, a pipe or a device, or a field that is not a valid cell
// code, raises an error naming the file (and the line) and leaves the work grid unchanged.
void lit_solution(std::uint64_t n, ListeTextes& grille_travail);

// Calls `action` with the name of each solution file of the working directory, while it
// returns true.
void pour_chaque_solution(const std::function<bool(const std::string&)>& action);

// Deletes every solution file of the working directory; failures are passed over silently.
void efface_solutions();

// The same, keeping the files of solutions 1 to `garde`.
void efface_solutions_sauf(std::uint64_t garde);

// Deletes the solution files of the working directory on a thread of its own, so that the
// window shows at once whatever the folder holds.
class NettoyageSolutions {
public:
    NettoyageSolutions() = default;
    NettoyageSolutions(const NettoyageSolutions&) = delete;
    NettoyageSolutions& operator=(const NettoyageSolutions&) = delete;
    ~NettoyageSolutions() { arrete(); }

    void lance();
    // Stops the deletion where it stands and waits for it: a solve takes it over, since it
    // replaces or removes every earlier solution file itself.
    void arrete();
    // Waits until every solution file is deleted.
    void attend();

private:
    std::atomic<bool> arret_{false};
    std::thread fil_;
};

} // namespace korvane
