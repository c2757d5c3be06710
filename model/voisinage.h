// Peers and units of the cells, written once for every reader of the grid.
//
// Cell index = column + 9 x row. A unit is a row, a column or a 3 x 3 box; the peers of a cell
// are the other cells of its three units, 20 in all.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

constexpr int nombre_pairs = 20;
constexpr int nombre_unites = 27;

using Pairs = std::array<std::uint8_t, nombre_pairs>;

constexpr int ligne_de(int indice) {
    return indice / 9;
}
constexpr int colonne_de(int indice) {
    return indice % 9;
}
// Boxes are numbered left to right, then top to bottom.
constexpr int boite_de(int indice) {
    return indice / 27 * 3 + indice % 9 / 3;
}

// The peers of cell `indice` in the order the candidate scan reads them: the row from left to
// right, the column from top to bottom, then the four cells of the box outside both, row by
// row. The order decides which faulty peer code a scan meets first.
constexpr Pairs pairs_de(int indice) {
    Pairs p{};
    int k = 0;
    const int ligne = ligne_de(indice), colonne = colonne_de(indice);
    for (int j = 0; j < 9; ++j)
        if (j != colonne) p[k++] = static_cast<std::uint8_t>(j + 9 * ligne);
    for (int i = 0; i < 9; ++i)
        if (i != ligne) p[k++] = static_cast<std::uint8_t>(colonne + 9 * i);
    const int haut = ligne - ligne % 3, gauche = colonne - colonne % 3;
    for (int i = haut; i < haut + 3; ++i)
        for (int j = gauche; j < gauche + 3; ++j)
            if (i != ligne && j != colonne) p[k++] = static_cast<std::uint8_t>(j + 9 * i);
    return p;
}

inline constexpr auto pairs = [] {
    std::array<Pairs, 81> table{};
    for (int i = 0; i < 81; ++i) table[i] = pairs_de(i);
    return table;
}();

// Units 0 to 8 are the rows, 9 to 17 the columns, 18 to 26 the boxes (left to right, then top
// to bottom); each lists its cells in index order.
inline constexpr auto unites = [] {
    std::array<std::array<std::uint8_t, 9>, nombre_unites> table{};
    for (int u = 0; u < 9; ++u)
        for (int k = 0; k < 9; ++k) {
            table[u][k] = static_cast<std::uint8_t>(k + 9 * u);
            table[9 + u][k] = static_cast<std::uint8_t>(u + 9 * k);
            table[18 + u][k] =
                static_cast<std::uint8_t>(u % 3 * 3 + k % 3 + 9 * (u / 3 * 3 + k / 3));
        }
    return table;
}();

// The three units of each cell, as numbered in `unites`: its row, its column, its box.
inline constexpr auto unites_de_case = [] {
    std::array<std::array<std::uint8_t, 3>, 81> table{};
    for (int i = 0; i < 81; ++i)
        table[i] = {static_cast<std::uint8_t>(ligne_de(i)),
                    static_cast<std::uint8_t>(9 + colonne_de(i)),
                    static_cast<std::uint8_t>(18 + boite_de(i))};
    return table;
}();

// Cell `indice` lies in unit `unite` (0 to 26).
constexpr bool dans_unite(int indice, int unite) {
    const auto& u = unites_de_case[indice];
    return u[0] == unite || u[1] == unite || u[2] == unite;
}

// Two cells are peers: different, and in a same row, column or box.
constexpr bool sont_pairs(int a, int b) {
    return a != b && (ligne_de(a) == ligne_de(b) || colonne_de(a) == colonne_de(b) ||
                      boite_de(a) == boite_de(b));
}

} // namespace korvane
