// The symmetries a designer may keep among the givens of a grid.
//
// A symmetry maps each cell to others; the orbit of a cell is the set of cells that must hold a
// given together for the grid to stay symmetric (one cell alone when it lies on the axis or the
// centre).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/voisinage.h"

namespace korvane {

enum class Symetrie : std::uint8_t { aucune, demi_tour, quart_de_tour, diagonale, miroir };

inline constexpr std::array<Symetrie, 5> toutes_symetries = {Symetrie::aucune, Symetrie::demi_tour,
                                                             Symetrie::quart_de_tour,
                                                             Symetrie::diagonale, Symetrie::miroir};

// Names as the player reads them in the menu and types them on the command line.
constexpr std::string_view nom_symetrie(Symetrie s) {
    switch (s) {
    case Symetrie::aucune:
        return "aucune";
    case Symetrie::demi_tour:
        return "demi-tour";
    case Symetrie::quart_de_tour:
        return "quart de tour";
    case Symetrie::diagonale:
        return "diagonale";
    case Symetrie::miroir:
        return "miroir";
    }
    return "aucune";
}

// The cells of an orbit, `indice`'s own first, each once.
struct Orbite {
    std::array<std::uint8_t, 4> cases{};
    int nombre = 0;
};

// The image of a cell by one application of the symmetry: the half turn about the centre, the
// quarter turn clockwise, the reflection in the main diagonal (top left to bottom right), the
// left-right mirror.
constexpr int image_symetrique(Symetrie s, int indice) {
    const int l = ligne_de(indice), c = colonne_de(indice);
    switch (s) {
    case Symetrie::aucune:
        return indice;
    case Symetrie::demi_tour:
        return (8 - c) + 9 * (8 - l);
    case Symetrie::quart_de_tour:
        return (8 - l) + 9 * c;
    case Symetrie::diagonale:
        return l + 9 * c;
    case Symetrie::miroir:
        return (8 - c) + 9 * l;
    }
    return indice;
}

constexpr Orbite orbite(Symetrie s, int indice) {
    Orbite o;
    int k = indice;
    do {
        bool deja = false;
        for (int i = 0; i < o.nombre; ++i) deja = deja || o.cases[i] == k;
        if (!deja) o.cases[o.nombre++] = static_cast<std::uint8_t>(k);
        k = image_symetrique(s, k);
    } while (k != indice);
    return o;
}

} // namespace korvane
