// Counts that write no file, in whatever order is fastest and on every core: the count of a
// grid and the counts of a list of grids (korvane-solve --count and --check). The counts equal
// those of the ordered search (parcourt).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "solver/contrat_recherche.h"

namespace korvane {

// The threads a count may use: `fils` when it is 1 or more, else every core.
int fils_de_calcul(int fils);

// Counts the completions of `depart` on up to `fils` threads (0: every core). The limit, the
// cancel flag and the progress of `controle` behave as in parcourt: a limit of N stops after N
// solutions and reports the count as interrupted.
ResultatRecherche compte_depart(const GrilleDepart& depart, ControleRecherche* controle = nullptr,
                                int fils = 0);

// Counts each grid of `grilles`, stopping each count at `limite` solutions (0: none), the grids
// and the subtrees of the big ones shared among `fils` threads (0: every core). termine(i, n)
// is called for grid 0, 1, 2, ... in order, as soon as the counts up to it are known, from the
// calling thread. `controle` (optional) gives the cancel flag and receives the solutions found
// in all grids so far.
void compte_grilles(const std::vector<GrilleDepart>& grilles, std::uint64_t limite, int fils,
                    const std::function<void(std::size_t, std::uint64_t)>& termine,
                    ControleRecherche* controle = nullptr);

} // namespace korvane
