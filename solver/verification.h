// The checks of a grid that write no file: the decided cells that repeat a digit in a unit, and
// how many completions the givens alone have, with the first two found. The window's check
// commands and korvane-solve --check use them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/liste_textes.h"
#include "solver/contrat_recherche.h"

namespace korvane {

// Cell i is true when its decided digit (1 to 9) is also the digit of another decided cell of
// its row, column or box. Decided cells whose value is not a digit 1 to 9 repeat nothing.
// A grid that is not 81 cells long throws ErreurTailleGrille.
std::array<bool, 81> cases_en_conflit(const ListeTextes& grille, Decidees decidees);
std::array<bool, 81> cases_en_conflit(const GrilleDepart& grille);

struct Completions {
    // 0, 1, or 2 for two or more: the count stops at the second completion.
    int nombre = 0;
    // The digits (1 to 9) of every cell in the first and second completion found, givens
    // included; all 0 when there is no such completion. With exactly one completion, `premiere`
    // is the solution.
    std::array<std::uint8_t, 81> premiere{}, seconde{};
    bool interrompue = false; // cancelled through the control: `nombre` is not known
};

// The completions of the givens alone: placed values and notes are open cells. Counted as the
// solver counts (a grid whose givens repeat a digit may still have completions), in the fastest
// order, on this thread: the hardest known puzzles take well under a millisecond. Throws
// ErreurTailleGrille.
Completions completions_des_donnees(const ListeTextes& grille,
                                    ControleRecherche* controle = nullptr);
Completions completions(const GrilleDepart& depart, ControleRecherche* controle = nullptr);

enum class Verdict { conflit, aucune, unique, plusieurs };

// The verdict of each grid: conflit when its decided cells repeat a digit in a unit, else by
// its number of completions. The grids are shared among `fils` threads (0: every core);
// rend(i, verdict) is called for grid 0, 1, 2, ... in order, from the calling thread.
void verifie_grilles(const std::vector<GrilleDepart>& grilles, int fils,
                     const std::function<void(std::size_t, Verdict)>& rend);

} // namespace korvane
