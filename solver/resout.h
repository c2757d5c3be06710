// The exhaustive solver.
#pragma once

#include <string>

#include "model/erreurs.h"
#include "model/liste_textes.h"
#include "solver/contrat_recherche.h"

namespace korvane {

// The value at 1-based rank `rang` of a candidate-list code ("31,5,9": 1, 5, 9 at ranks 1 to
// 3): 0 for a rank of 0 or less, -1 past the last value.
int valeur_rang(const std::string& code, int rang);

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

// Counts the solutions without writing anything, in the fastest order, on up to `fils` threads
// (0: every core); the count, the limit and the stop are those of parcourt_solutions.
ResultatRecherche compte_solutions(const ListeTextes& grille, ControleRecherche* controle = nullptr,
                                   int fils = 0);

} // namespace korvane
