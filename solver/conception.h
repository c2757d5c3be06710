// The designer's tools on the givens of a grid: add the givens that make it unique, remove those
// it does not need, keeping a symmetry when asked, and the transformations that give an
// equivalent grid, with the canonical form that finds duplicates in a collection. The
// Conception commands and korvane-solve use them; each returns data and shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/symetrie.h"
#include "solver/verification.h"

namespace korvane {

// The givens of a grid: cell index = column + 9 x row, digit 1 to 9, 0 for an empty cell.
using Chiffres = std::array<std::uint8_t, 81>;

// A given added: cell `indice` takes digit `chiffre` (1 to 9).
struct Ajout {
    std::uint8_t indice = 0;
    std::uint8_t chiffre = 0;
};

// What Rendre unique did. `verdict` is the grid's as it was given: conflit (givens repeat a
// digit in a unit) and aucune (no solution) leave `grille` as it was and add nothing; unique
// adds nothing; plusieurs adds the givens of `ajouts`, in the order chosen, and `grille` (the
// givens with them) then has exactly one solution.
struct Unicite {
    Verdict verdict = Verdict::aucune;
    Chiffres grille{};
    std::vector<Ajout> ajouts;
};

// Adds givens to `donnees` until one solution is left, each a cell and digit of one of its
// remaining solutions, the one that leaves the fewest of them; with a symmetry, each addition
// fills every empty cell of its orbit, so that a symmetric grid stays so. Then fewer givens for
// the same result where the solutions can all be seen (up to several thousand): the fewest for
// the whole grid, else for any two or three additions at a time. None of `ajouts` (none of their
// orbits) can go without a second solution; every given of `donnees` is kept.
Unicite rend_unique(const Chiffres& donnees, Symetrie symetrie = Symetrie::aucune);

// What Minimiser did. `verdict` is the grid's as it was given; only unique removes anything:
// `grille` then holds the givens kept (a subset of `donnees`, the same solution) and
// `retirees` the cells emptied, in the order tried; with any other verdict `grille` is
// `donnees`.
struct Minimum {
    Verdict verdict = Verdict::aucune;
    Chiffres grille{};
    std::vector<std::uint8_t> retirees;
};

// Removes every given that uniqueness does not need, trying the cells in index order (the givens
// of an orbit of the symmetry together, once). The result is minimal: emptying any given it
// keeps (the givens of any orbit) gives several solutions.
Minimum minimise(const Chiffres& donnees, Symetrie symetrie = Symetrie::aucune);

// A transformation that gives an equivalent grid: the grid is first transposed when
// `transpose` is set, then row r of the result is row lignes[r] of it and column c is column
// colonnes[c] (the rows of a band stay together, as do the columns of a stack), and digit d
// becomes chiffres[d] (chiffres[0] is 0: an empty cell stays empty).
struct Transformation {
    bool transpose = false;
    std::array<std::uint8_t, 9> lignes{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint8_t, 9> colonnes{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint8_t, 10> chiffres{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    bool operator==(const Transformation&) const = default;
};

// The named transformations of the Transformer menu.
Transformation quart_de_tour();                          // a quarter turn clockwise
Transformation miroir_gauche_droite();                   // columns in reverse order
Transformation miroir_haut_bas();                        // rows in reverse order
Transformation transposition();                          // about the main diagonal
Transformation echange_bandes(int a, int b);             // bands 0 to 2
Transformation echange_piles(int a, int b);              // stacks 0 to 2
Transformation echange_lignes(int bande, int a, int b);  // rows 0 to 2 of a band
Transformation echange_colonnes(int pile, int a, int b); // columns 0 to 2 of a stack
// Digit d becomes image[d - 1]; `image` must hold 1 to 9 each once.
Transformation renumerotation(const std::array<std::uint8_t, 9>& image);

// `premiere` then `seconde`: transforme(g, compose(a, b)) == transforme(transforme(g, a), b).
Transformation compose(const Transformation& premiere, const Transformation& seconde);
// Undoes `t`: compose(t, inverse(t)) leaves every grid as it was.
Transformation inverse(const Transformation& t);

// The grid `grille` (givens, or any 81 digits 0 to 9) under `t`.
Chiffres transforme(const Chiffres& grille, const Transformation& t);

// The least, in reading order with 0 (empty) below every digit, of the grids that the
// transformations above make of `grille`: two grids have the same canonical form exactly when
// one is a transformed copy of the other.
Chiffres forme_canonique(const Chiffres& grille);

} // namespace korvane
