// What a step looks like on the board, candidate by candidate: the candidates it rests on and
// those it removes, the digit it places, a wing's pivot and pincers, a fish's base and cover
// lines, a chain's links in order. The hint draws it; the sentences say the same in words.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/raisonnement.h"

namespace korvane {

// A link of a chain between two candidates (cell × 9 + digit − 1), read from `de` to `vers`.
// Strong: `de` false makes `vers` true; weak: `de` true makes `vers` false.
struct LienFigure {
    int de = 0, vers = 0;
    bool fort = false;

    bool operator==(const LienFigure&) const = default;
};

struct Figure {
    // By cell, the digits' bits (digit d is bit d − 1), as the engine's masks.
    std::array<std::uint16_t, 81> appuis{};   // rested on (pivot and pincers apart)
    std::array<std::uint16_t, 81> retraits{}; // removed
    std::array<std::uint16_t, 81> pivot{};    // a wing's pivot
    std::array<std::uint16_t, 81> pinces{};   // a wing's pincers
    int case_placee = -1;                     // the cell that gets a value, and that value
    int chiffre = 0;
    // Units (0 to 26) outlined: where the step is read, and a fish's two sets of lines.
    std::vector<int> unites;
    std::vector<int> bases;
    std::vector<int> couvertures;
    std::vector<LienFigure> liens;

    bool operator==(const Figure&) const = default;
};

Figure figure_de(const Etape& etape);

// The wing's pivot: its cell that sees every other cell of the pattern; -1 when none does.
int pivot_de_l_aile(const Etape& etape);

} // namespace korvane
