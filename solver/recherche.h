// The search on bit masks behind resout: naked singles to a fixed point, then a branch on the
// open cell with the fewest candidates (the lower index on equal counts), its candidates in
// ascending order. Only subtrees that hold no solution are cut, and a subtree with a single
// solution may be reported at once, so solutions come in the same order as in the step-by-step
// search on cell codes.
#pragma once

#include <cstdint>

#include "solver/contrat_recherche.h"

namespace korvane {

// A grid with at most this many solutions has them found by the free search first
// (recherche_libre.h) and then put in the order below: far fewer nodes where most subtrees are
// empty. Beyond it the ordered search runs alone.
constexpr std::uint64_t capacite_libre_defaut = 4096;

// Runs the search from `depart`, reporting solution 1, 2, ... to `puits`. Stops when
// controle->annulee is set (checked at every node) or after controle->limite solutions.
// Keeps controle->solutions up to date. The count and the stop are in the result.
// `capacite_libre` (0: never) bounds the solutions found by the free search first.
ResultatRecherche parcourt(const GrilleDepart& depart, PuitsSolutions& puits,
                           ControleRecherche* controle,
                           std::uint64_t capacite_libre = capacite_libre_defaut);

} // namespace korvane
