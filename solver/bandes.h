// Propagation band by band for grids whose 27 units must all show every digit: the places of
// one digit in one band (27 bits of a lane of plan::Noeud::place) are narrowed with two table
// look-ups, and only the digit-bands whose places changed are looked at again. Internal to
// solver/.
//
// In a band, digit d stands once in each of the three rows and once in each of the three boxes:
// the rows and boxes where it may stand form a 3 x 3 matrix whose possible fillings are
// permutations. Keeping only the row-box segments that lie on some permutation gives, in one
// step, the hidden singles of the band's boxes, pointing and claiming along its rows, and the
// dead bands. The columns get the same across the bands of a stack (pas_colonnes).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "solver/plan.h"

namespace korvane::bandes {

using plan::Noeud;
using plan::Plan;

// Bit k (box k of the band) for a 9-bit row field with a place in the box's three columns.
inline constexpr auto boites_de_ligne = [] {
    std::array<std::uint8_t, 512> t{};
    for (unsigned f = 0; f < 512; ++f)
        for (unsigned k = 0; k < 3; ++k)
            if (f >> (3 * k) & 7) t[f] |= static_cast<std::uint8_t>(1u << k);
    return t;
}();

// A 9-bit row field with a single place, else 0.
inline constexpr auto seule_de_ligne = [] {
    std::array<std::uint32_t, 512> t{};
    for (unsigned f = 1; f < 512; f <<= 1) t[f] = f;
    return t;
}();

// For a matrix of row-box segments with a place (bit 3r + k: row r, box k), the cells of the
// segments that lie on a permutation inside it; 0 when none does.
inline constexpr auto segments_gardes = [] {
    std::array<std::uint32_t, 512> t{};
    constexpr int permutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                        {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (unsigned m = 0; m < 512; ++m)
        for (const auto& p : permutations) {
            bool dedans = true;
            for (int r = 0; r < 3; ++r) dedans = dedans && (m >> (3 * r + p[r]) & 1);
            if (!dedans) continue;
            for (int r = 0; r < 3; ++r) t[m] |= 7u << (9 * r + 3 * p[r]);
        }
    return t;
}();

// The whole column of a band for each column bit of `c` (9 bits).
constexpr std::uint32_t colonnes(std::uint32_t c) {
    return c | c << 9 | c << 18;
}

// Columns (9 bits) with a place among the band's cells `s`.
constexpr std::uint32_t plie(std::uint32_t s) {
    return (s | s >> 9 | s >> 18) & 0x1FF;
}

// Bit 3d + b of a work list: the places of digit d in band b changed.
using AFaire = std::uint32_t;

constexpr AFaire bandes_du_chiffre(int d) {
    return 7u << (3 * d);
}

// Narrows the places of digit d in band b; a row left with one place settles its cell, which
// leaves the other digits and leaves its column in the other bands. False when the band has no
// room left for d.
inline bool pas_bande(Noeud& e, int d, int b, AFaire& a_faire) {
    std::uint32_t s = e.place[d][b];
    s &= segments_gardes[boites_de_ligne[s & 0x1FF] | boites_de_ligne[s >> 9 & 0x1FF] << 3 |
                         boites_de_ligne[s >> 18] << 6];
    if (!s) return false;
    e.place[d][b] = s;
    const std::uint32_t poses = (seule_de_ligne[s & 0x1FF] | seule_de_ligne[s >> 9 & 0x1FF] << 9 |
                                 seule_de_ligne[s >> 18] << 18) &
                                e.ouvertes[b];
    if (!poses) return true;
    e.ouvertes[b] &= ~poses; // nombre_ouvertes is counted again when resserre is done
    // Without branches: which digits had the cells is anyone's guess.
    for (int k = 0; k < 9; ++k) {
        const std::uint32_t avant = e.place[k][b];
        const std::uint32_t apres = k == d ? avant : avant & ~poses;
        e.place[k][b] = apres;
        a_faire |= static_cast<AFaire>(avant != apres) << (3 * k + b);
    }
    const std::uint32_t col = colonnes(plie(poses));
    for (int a = 0; a < 3; ++a) {
        const std::uint32_t avant = e.place[d][a];
        const std::uint32_t apres = a == b ? avant : avant & ~col;
        e.place[d][a] = apres;
        a_faire |= static_cast<AFaire>(avant != apres) << (3 * d + a);
    }
    return true;
}

// The other columns of the boxes (triples of columns) that hold a bit of `c`, and the columns of
// `c` alone in their triple.
constexpr std::uint32_t triples(std::uint32_t c) {
    const std::uint32_t t = (c | c >> 1 | c >> 2) & 0x49;
    return t | t << 1 | t << 2;
}
constexpr std::uint32_t seules_du_triple(std::uint32_t c) {
    const std::uint32_t autres = ((c & 0xDB) << 1 | (c & 0x124) >> 2) | // next in the triple
                                 ((c & 0x49) << 2 | (c & 0x1B6) >> 1);  // the one after
    return c & ~autres;
}

// The columns of digit d across the three bands: a column with a place in one band only keeps
// d in its box there (the box's other columns lose it); a box with d in one column only keeps
// the column's d (the other bands lose it). False when a column has no place for d.
inline bool pas_colonnes(Noeud& e, int d, AFaire& a_faire) {
    const std::uint32_t c[3] = {plie(e.place[d][0]), plie(e.place[d][1]), plie(e.place[d][2])};
    if ((c[0] | c[1] | c[2]) != 0x1FF) return false;
    std::uint32_t retire[3] = {0, 0, 0};
    for (int b = 0; b < 3; ++b) {
        const std::uint32_t a1 = c[b == 2 ? 0 : b + 1], a2 = c[b == 0 ? 2 : b - 1];
        const std::uint32_t seules = c[b] & ~(a1 | a2);
        retire[b] |= triples(seules) & ~seules;
        const std::uint32_t pointees = seules_du_triple(c[b]);
        retire[b == 2 ? 0 : b + 1] |= pointees;
        retire[b == 0 ? 2 : b - 1] |= pointees;
    }
    for (int b = 0; b < 3; ++b) {
        const std::uint32_t m = colonnes(retire[b]) & e.ouvertes[b];
        if (!(e.place[d][b] & m)) continue;
        e.place[d][b] &= ~m;
        a_faire |= 1u << (3 * d + b);
    }
    return true;
}

// Everything above, then the naked singles, to a fixed point on `e`, starting with the
// digit-bands of `a_faire`. False when no completion is left; no open cell left in `e` when
// exactly one is. Leaves in `deux` and `trois` the open cells with at least two and three
// candidates.
inline bool resserre(Noeud& e, AFaire a_faire, Plan& deux, Plan& trois) {
    for (;;) {
        unsigned chiffres = 0;
        while (a_faire) {
            const int i = std::countr_zero(a_faire);
            a_faire &= a_faire - 1;
            const int d = i / 3;
            if (!pas_bande(e, d, i - 3 * d, a_faire)) return false;
            chiffres |= 1u << d;
        }
        for (; chiffres; chiffres &= chiffres - 1)
            if (!pas_colonnes(e, std::countr_zero(chiffres), a_faire)) return false;
        if (a_faire) continue;
        const Plan un = plan::compte_candidats(e, deux, trois);
        if (!plan::vide(e.ouvertes & ~un)) return false;
        const Plan seuls = un & ~deux;
        if (plan::vide(seuls)) {
            e.nombre_ouvertes = plan::somme_octets(plan::octets(e.ouvertes));
            return true;
        }
        if (!plan::place_seuls(e, seuls, [&](int, int d) { a_faire |= bandes_du_chiffre(d); }))
            return false;
    }
}

} // namespace korvane::bandes
