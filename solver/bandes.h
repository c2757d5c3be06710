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

// Bit 4d + b of a work list: the places of digit d in band b changed. 4d + b is also the index
// of that band's lane among the 36 lanes of plan::Noeud::place, read as one array (Voie).
using AFaire = std::uint64_t;

constexpr AFaire bandes_du_chiffre(int d) {
    return AFaire{7} << (4 * d);
}

// Every digit in every band.
constexpr AFaire toutes_les_bandes = 0x777777777;

// Bit k of a 9-bit field moved to bit 4k: digits to work-list bits.
inline constexpr auto par_quatre = [] {
    std::array<AFaire, 512> t{};
    for (unsigned f = 0; f < 512; ++f)
        for (unsigned k = 0; k < 9; ++k)
            if (f >> k & 1) t[f] |= AFaire{1} << (4 * k);
    return t;
}();

// One lane of a vector, read and written through a pointer to the vector's elements.
typedef std::uint32_t __attribute__((may_alias)) Voie;

// Narrows the places of digit d in band b (work-list bit i = 4d + b), and gives the open cells
// left the only place of d in their row. False when the band has no room left for d.
inline bool pas_bande(Noeud& e, int i, std::uint32_t& poses) {
    Voie* const places = reinterpret_cast<Voie*>(e.place);
    std::uint32_t s = places[i];
    s &= segments_gardes[boites_de_ligne[s & 0x1FF] | boites_de_ligne[s >> 9 & 0x1FF] << 3 |
                         boites_de_ligne[s >> 18] << 6];
    places[i] = s;
    poses = (seule_de_ligne[s & 0x1FF] | seule_de_ligne[s >> 9 & 0x1FF] << 9 |
             seule_de_ligne[s >> 18] << 18) &
            reinterpret_cast<const Voie*>(&e.ouvertes)[i & 3];
    return s != 0;
}

// Settles the cells of `poses` (from pas_bande on digit-band i) that are still open and still
// places of d: they leave the other digits, and d leaves their columns in the other bands. A cell
// settled or taken away since pas_bande saw it is left alone: whatever did it put d's band back
// on the work list.
inline void pose_rangees(Noeud& e, int i, std::uint32_t poses, AFaire& a_faire) {
    const int d = i >> 2, b = i & 3;
    Voie* const places = reinterpret_cast<Voie*>(e.place);
    Voie* const bande = places + b;       // digit k's lane at 4k
    Voie* const chiffre = places + 4 * d; // band a's lane at a
    Voie& ouvertes = reinterpret_cast<Voie*>(&e.ouvertes)[b];
    const std::uint32_t s = places[i];
    poses &= s & ouvertes;
    if (!poses) return;
    ouvertes &= ~poses; // nombre_ouvertes is counted again when resserre is done
    // Every digit loses the cells, d then takes its places back: which digits had the cells is
    // anyone's guess. Bit k of `perdent`: digit k lost one (places below 2^27, so 0 - t has
    // bit 31 set when t is not 0); d's own band is left off the work list, being settled here.
    std::uint32_t perdent = 0;
    for (int k = 0; k < 9; ++k) {
        const std::uint32_t t = bande[4 * k] & poses;
        bande[4 * k] ^= t;
        perdent |= (0u - t) >> 31 << k;
    }
    places[i] = s;
    a_faire |= par_quatre[perdent & ~(1u << d)] << b;
    // The same for d's places in the cells' columns, in the other bands.
    const std::uint32_t col = colonnes(plie(poses));
    std::uint32_t bandes = 0;
    for (int a = 0; a < 3; ++a) {
        const std::uint32_t t = chiffre[a] & col;
        chiffre[a] ^= t;
        bandes |= (0u - t) >> 31 << a;
    }
    places[i] = s;
    a_faire |= AFaire{bandes & ~(1u << b)} << (4 * d);
}

// The columns of digit d across the three bands, the bands in the lanes of one vector: a column
// with a place in one band only keeps d in its box there (the box's other columns lose it); a
// box with d in one column only keeps the column's d (the other bands lose it). False when a
// column has no place for d.
inline bool pas_colonnes(Noeud& e, int d, AFaire& a_faire) {
    const Plan m9{0x1FF, 0x1FF, 0x1FF, 0};
    const Plan p = e.place[d];
    const Plan c = (p | p >> 9 | p >> 18) & m9;
    const Plan c1 = plan::rotation1(c), c2 = plan::rotation2(c); // the other two bands
    if ((c | c1 | c2)[0] != 0x1FF) return false;
    const Plan seules = c & ~(c1 | c2);
    Plan t = (seules | seules >> 1 | seules >> 2) & 0x49;
    Plan retire = (t | t << 1 | t << 2) & ~seules;
    const Plan autres = ((c & 0xDB) << 1 | (c & 0x124) >> 2) | // next in the triple
                        ((c & 0x49) << 2 | (c & 0x1B6) >> 1);  // the one after
    const Plan pointees = c & ~autres;
    retire |= plan::rotation1(pointees) | plan::rotation2(pointees);
    const Plan enleve = p & (retire | retire << 9 | retire << 18) & e.ouvertes;
    if (plan::vide(enleve)) return true;
    e.place[d] = p & ~enleve;
    a_faire |= (static_cast<AFaire>(enleve[0] != 0) | static_cast<AFaire>(enleve[1] != 0) << 1 |
                static_cast<AFaire>(enleve[2] != 0) << 2)
               << (4 * d);
    return true;
}

// The triads: the three cells where a row (or a column) crosses a box hold three distinct digits.
// A digit certainly stands in a triad when its row (column) or its box has no other triad left
// for it. Three digits certain in a triad leave no room there for the others; a triad with only
// three digits possible holds all three, which then leave the rest of its row (column) and box.
// Neither follows from the digits one at a time, as above: the triads read the nine at once.

// For a 3 x 3 matrix of triads with a place for a digit (bit 3r + k: row r, column k), the
// triads where it certainly stands: alone in their row or in their column of the matrix.
inline constexpr auto triades_certaines = [] {
    std::array<std::uint16_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m)
        for (unsigned r = 0; r < 3; ++r)
            for (unsigned k = 0; k < 3; ++k) {
                if (!(m >> (3 * r + k) & 1)) continue;
                const unsigned ligne = m >> (3 * r) & 7;
                const unsigned n_colonne = (m >> k & 1) + (m >> (k + 3) & 1) + (m >> (k + 6) & 1);
                if ((ligne & (ligne - 1)) == 0 || n_colonne == 1)
                    t[m] |= static_cast<std::uint16_t>(1u << (3 * r + k));
            }
    return t;
}();

// For the row triads of a band (bit 3r + k: row r, box k), the band's cells of those triads.
inline constexpr auto cases_des_triades = [] {
    std::array<std::uint32_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m)
        for (unsigned i = 0; i < 9; ++i)
            if (m >> i & 1) t[m] |= 7u << (9 * (i / 3) + 3 * (i % 3));
    return t;
}();

// For the row triads of a band (same bits), the cells of their rows and boxes outside them.
inline constexpr auto autour_des_triades = [] {
    std::array<std::uint32_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m) {
        for (unsigned i = 0; i < 9; ++i) {
            if (!(m >> i & 1)) continue;
            const unsigned r = i / 3, k = i % 3;
            t[m] |= 0x1FFu << (9 * r) | (7u | 7u << 9 | 7u << 18) << (3 * k);
        }
        t[m] &= ~cases_des_triades[m];
    }
    return t;
}();

// Bit-sliced counts of up to nine 27-bit sets: `un`, `deux`, `trois`, `quatre` hold the
// positions counted at least once... four times.
struct Comptes27 {
    std::uint32_t un = 0, deux = 0, trois = 0, quatre = 0;
    void ajoute(std::uint32_t x) {
        quatre |= trois & x;
        trois |= deux & x;
        deux |= un & x;
        un |= x;
    }
    std::uint32_t exactement_trois() const { return trois & ~quatre; }
};

// The triads on the rows and on the columns of `e`. Removes what they rule out and adds the
// digit-bands it changed to `a_faire`. False when a triad cannot be filled.
inline bool triades(Noeud& e, AFaire& a_faire) {
    Voie* const places = reinterpret_cast<Voie*>(e.place);
    const Voie* const ouvertes = reinterpret_cast<const Voie*>(&e.ouvertes);
    // Per digit, its possible and certain triads: rows (band b at bits 9b to 9b + 8, bit
    // 3r + k there for row r and box k) and columns (band b at bits 9b + j for column j).
    std::uint32_t lp[9], lc[9], cp[9], cc[9];
    Comptes27 lpos, lcer, cpos, ccer;
    for (int d = 0; d < 9; ++d) {
        std::uint32_t l = 0, c = 0, lcert = 0;
        for (int b = 0; b < 3; ++b) {
            const std::uint32_t s = places[4 * d + b];
            const std::uint32_t m = boites_de_ligne[s & 0x1FF] |
                                    boites_de_ligne[s >> 9 & 0x1FF] << 3 |
                                    boites_de_ligne[s >> 18] << 6;
            l |= m << (9 * b);
            lcert |= static_cast<std::uint32_t>(triades_certaines[m]) << (9 * b);
            c |= plie(s) << (9 * b);
        }
        // Columns: the matrix of stack k has the bands as rows, the stack's columns as columns.
        std::uint32_t ccert = 0;
        for (int k = 0; k < 3; ++k) {
            const unsigned m =
                (c >> (3 * k) & 7) | (c >> (9 + 3 * k) & 7) << 3 | (c >> (18 + 3 * k) & 7) << 6;
            const unsigned t = triades_certaines[m];
            ccert |= ((t & 7) | (t >> 3 & 7) << 9 | (t >> 6 & 7) << 18) << (3 * k);
        }
        lp[d] = l, lc[d] = lcert, cp[d] = c, cc[d] = ccert;
        lpos.ajoute(l), lcer.ajoute(lcert), cpos.ajoute(c), ccer.ajoute(ccert);
    }
    constexpr std::uint32_t tout = (1u << 27) - 1;
    if ((lpos.trois & cpos.trois) != tout || (lcer.quatre | ccer.quatre)) return false;
    // Triads full of certain digits, and triads with three digits possible: all certain.
    const std::uint32_t lpleines = lcer.exactement_trois(), cpleines = ccer.exactement_trois();
    const std::uint32_t ltrois = lpos.exactement_trois() & ~lpleines,
                        ctrois = cpos.exactement_trois() & ~cpleines;
    if (!(lpleines | cpleines | ltrois | ctrois)) return true;
    for (int d = 0; d < 9; ++d) {
        // Row triads: d leaves full triads where it is not certain; d certain in a triad of
        // three leaves the rest of the triad's row and box.
        const std::uint32_t lhors = lp[d] & lpleines & ~lc[d];
        const std::uint32_t lnouv = lp[d] & ltrois & ~lc[d];
        const std::uint32_t chors = cp[d] & cpleines & ~cc[d];
        const std::uint32_t cnouv = cp[d] & ctrois & ~cc[d];
        if (!(lhors | lnouv | chors | cnouv)) continue;
        std::uint32_t enleve[3] = {};
        for (int b = 0; b < 3; ++b) {
            enleve[b] = cases_des_triades[lhors >> (9 * b) & 0x1FF] |
                        autour_des_triades[lnouv >> (9 * b) & 0x1FF] |
                        colonnes(chors >> (9 * b) & 0x1FF);
            // A column triad certain: the column in the other bands, the box's other columns.
            const std::uint32_t n = cnouv >> (9 * b) & 0x1FF;
            const std::uint32_t autres =
                ((n & 0xDB) << 1 | (n & 0x124) >> 2) | ((n & 0x49) << 2 | (n & 0x1B6) >> 1);
            enleve[b] |= colonnes(autres & ~n);
            for (int a = 0; a < 3; ++a)
                if (a != b) enleve[a] |= colonnes(n);
        }
        for (int b = 0; b < 3; ++b) {
            const std::uint32_t t = places[4 * d + b] & enleve[b] & ouvertes[b];
            if (!t) continue;
            places[4 * d + b] ^= t;
            a_faire |= AFaire{1} << (4 * d + b);
        }
    }
    return true;
}

// Everything above, then the naked singles, to a fixed point on `e`, starting with the
// digit-bands of `a_faire`. False when no completion is left; no open cell left in `e` when
// exactly one is. Leaves in `deux` and `trois` the open cells with at least two and three
// candidates.
//
// With `par_lots`, the digit-bands on the list are all narrowed before any row is settled: whether
// a narrowed band has a row to settle goes either way (40 % of the time on the hardest puzzles),
// and a branch on it at each band is mispredicted half the time, while the loop over the bands
// found to have one is not. Bands disturbed by a settling are narrowed again, which costs more
// than it saves where many rows settle at once: at the root of a count (measured on the 17-clue
// and hardest puzzles), where each band is settled as soon as it is narrowed.
inline bool resserre(Noeud& e, AFaire a_faire, Plan& deux, Plan& trois, bool par_lots) {
    for (;;) {
        unsigned chiffres = 0;
        while (a_faire) {
            if (!par_lots) {
                const int i = std::countr_zero(a_faire);
                a_faire &= a_faire - 1;
                std::uint32_t p;
                if (!pas_bande(e, i, p)) return false;
                chiffres |= 1u << (i >> 2);
                if (p) pose_rangees(e, i, p, a_faire);
                continue;
            }
            std::uint32_t poses[36];
            AFaire avec = 0;
            for (AFaire lot = a_faire; lot; lot &= lot - 1) {
                const int i = std::countr_zero(lot);
                if (!pas_bande(e, i, poses[i])) return false;
                avec |= AFaire{poses[i] != 0} << i;
                chiffres |= 1u << (i >> 2);
            }
            a_faire = 0;
            for (; avec; avec &= avec - 1) {
                const int i = std::countr_zero(avec);
                pose_rangees(e, i, poses[i], a_faire);
            }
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
