// The exhaustive solver.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "model/erreurs.h"
#include "model/liste_textes.h"

namespace korvane {

// Progress and stop of a running search, shared between the search thread and the window.
struct ControleRecherche {
    std::atomic<std::uint64_t> solutions{0}; // found so far
    std::atomic<bool> annulee{false};        // set to stop the search soon
    std::uint64_t limite = 0;                // stop after this many solutions; 0: no limit
};

struct ResultatRecherche {
    std::uint64_t solutions = 0; // solution files 1 to this number exist
    bool interrompue = false;    // stopped by the cancel flag or the limit
};

// The value at 1-based rank `rang` of a candidate-list code ("31,5,9": 1, 5, 9 at ranks 1 to
// 3): 0 for a rank of 0 or less, -1 past the last value.
int valeur_rang(const std::string& code, int rang);

// Receives the solutions of a search, in order.
class PuitsSolutions {
public:
    virtual ~PuitsSolutions() = default;
    // Solution `n` (1, 2, ...): valeurs[i] is the digit (1 to 9) of every cell i that was open
    // in the game grid; the entries of decided cells mean nothing.
    virtual void solution(std::uint64_t n, const std::uint8_t* valeurs) = 0;
};

// A game grid that is not 81 cells long.
class ErreurTailleGrille : public Erreur {
public:
    explicit ErreurTailleGrille(int cases);
};

// Finds every completion of the game grid, in the order of the step-by-step search (fewest
// candidates first, smaller candidates first), writing solution N as file nom_solution(N) in
// the working directory; the previous run's solution files are gone afterwards. Rebuilds and
// changes the work grid. Throws ErreurTailleGrille before touching any file, and ErreurES when
// a solution file cannot be written (the files written before remain).
//
// The work grid afterwards: when the search never branched, the state the step-by-step search
// leaves (the solution, or the codes of the pass that met a dead cell); otherwise, and after a
// stop or a failure, the rebuilt grid: decided cells as in the game grid, every other cell "0".
ResultatRecherche resout(const ListeTextes& grille, ListeTextes& grille_travail,
                         ControleRecherche* controle = nullptr);

// The same search as resout, reporting each solution to `puits` instead of writing files; the
// working directory and the work grid are left alone. Throws ErreurTailleGrille, and
// ErreurConversion like resout for a decided cell whose value is not a whole number.
ResultatRecherche parcourt_solutions(const ListeTextes& grille, PuitsSolutions& puits,
                                     ControleRecherche* controle = nullptr);

// Counts the solutions without writing anything.
ResultatRecherche compte_solutions(const ListeTextes& grille,
                                   ControleRecherche* controle = nullptr);

} // namespace korvane
