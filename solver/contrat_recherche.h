// What a search promises its caller: the grid it starts from, its progress and stop, its
// result, and where its solutions go. The searches, the solve, the checks and the window's
// toolkit interface all speak it.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "model/erreurs.h"

namespace korvane {

// The game grid as the search sees it, cell index = column + 9 x row.
struct GrilleDepart {
    bool decidee[81] = {};         // a given or a placed value; every other cell is open
    std::uint8_t chiffre[81] = {}; // digit 1 to 9 of a decided cell; 0 for a value outside 1..9
};

// A game grid that is not 81 cells long.
class ErreurTailleGrille : public Erreur {
public:
    explicit ErreurTailleGrille(int cases);
};

// Which cells of a grid of codes count as decided.
enum class Decidees {
    donnees,            // the givens ("1" + digit)
    donnees_et_valeurs, // the givens and the placed values ("2" + digit)
};

// The start of a search from a grid of cell codes: the cells that `decidees` names are decided,
// each with chiffre_decide of its code (0 for a code that is not a kind digit and one digit).
// Throws ErreurTailleGrille when there are not 81 codes.
GrilleDepart depart_de(std::span<const std::string> codes, Decidees decidees);
// The same from 81 digits, 0 for an open cell, as a stream of puzzles gives them.
GrilleDepart depart_de(const std::uint8_t* chiffres);

// Progress and stop of a running search, shared between the search thread and the window.
struct ControleRecherche {
    std::atomic<std::uint64_t> solutions{0}; // found so far
    std::atomic<bool> annulee{false};        // set to stop the search soon
    std::atomic<bool> nettoyage{false};      // the solve is removing earlier solution files
    std::uint64_t limite = 0;                // stop after this many solutions; 0: no limit
};

struct ResultatRecherche {
    std::uint64_t solutions = 0; // solutions 1 to this number were reported
    bool interrompue = false;    // stopped by the cancel flag or the limit
};

// Receives the solutions of a search, in order.
class PuitsSolutions {
public:
    virtual ~PuitsSolutions() = default;
    // Solution `n` (1, 2, ...): valeurs[i] is the digit (1 to 9) of every cell i that was open
    // in the game grid; the entries of decided cells mean nothing.
    virtual void solution(std::uint64_t n, const std::uint8_t* valeurs) = 0;
};

} // namespace korvane
