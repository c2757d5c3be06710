// The exhaustive solver.
#pragma once

#include <atomic>
#include <cstdint>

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
ResultatRecherche resout(const ListeTextes& grille, ListeTextes& grille_travail,
                         ControleRecherche* controle = nullptr);

} // namespace korvane
