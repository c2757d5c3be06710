// The bit-mask layout shared by the searches (recherche.cpp, recherche_libre.cpp), with the
// node state and the propagation steps both use. Internal to solver/.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/voisinage.h"
#include "solver/contrat_recherche.h"

namespace korvane::plan {

// A set of cells, 81 bits in a 128-bit vector of four 32-bit lanes. Lane b holds the band of
// rows 3b to 3b + 2, cell i at bit i - 27b; lane 3 stays empty:
//
//   lane 0  bits  0-8 row 0 | 9-17 row 1 | 18-26 row 2 | 27-31 unused   cells  0 to 26
//   lane 1  bits  0-8 row 3 | 9-17 row 4 | 18-26 row 5 | 27-31 unused   cells 27 to 53
//   lane 2  bits  0-8 row 6 | 9-17 row 7 | 18-26 row 8 | 27-31 unused   cells 54 to 80
//   lane 3  always 0
//
// Within a row the bits run from column 0 to column 8, so lanes 0 to 2 in order, each from its
// lowest bit, visit the cells in index order. A row is a 9-bit field of a lane; a box is three
// 3-bit fields of one lane, 9 bits apart; a column is one bit in each row field of each lane.
typedef std::uint32_t Plan __attribute__((vector_size(16)));

constexpr std::uint32_t bande_pleine = (1u << 27) - 1;

// The same 128 bits seen as two 64-bit halves (Moities), for walking cells and testing:
//
//   half 0  bits  0-31 lane 0 (cells 0 to 26 at bits 0-26) | bits 32-63 lane 1 (cells 27 to 53
//           at bits 32-58)
//   half 1  bits  0-31 lane 2 (cells 54 to 80 at bits 0-26) | bits 32-63 lane 3 (empty)
typedef std::uint64_t Moities __attribute__((vector_size(16)));

// The lowest set bit cleared: of a word, or of each lane of a vector.
template <class T> inline T sans_plus_bas(T x) {
    return x & (x - 1);
}

// Lane 3 of a set of cells is always empty, so testing both halves is enough.
inline bool vide(Plan p) {
    const Moities m = reinterpret_cast<Moities>(p);
    return (m[0] | m[1]) == 0;
}

// Calls f(i, h, j) for every cell i of `p` in index order while f returns true, where the cell
// is bit j of half h of `p` seen as two 64-bit words (Moities): bit j of the first half is cell
// j below 32 (lane 0) and cell j - 5 above (lane 1); bit j of the second half is cell 54 + j.
// False when f returned false.
template <class F> inline bool chaque_case(Plan p, F f) {
    const Moities m = reinterpret_cast<Moities>(p);
    for (std::uint64_t w = m[0]; w; w = sans_plus_bas(w)) {
        const int j = std::countr_zero(w);
        if (!f(j - 5 * (j >> 5), 0, j)) return false;
    }
    for (std::uint64_t w = m[1]; w; w = sans_plus_bas(w)) {
        const int j = std::countr_zero(w);
        if (!f(54 + j, 1, j)) return false;
    }
    return true;
}

// Bit j of half h of `p`, as chaque_case names cells.
inline unsigned bit(Plan p, int h, int j) {
    return reinterpret_cast<Moities>(p)[h] >> j & 1;
}

// Bits counted in the vector's own registers: the baseline x86-64 instruction set has no
// popcount instruction, and the library call std::popcount falls back on costs more. octets
// counts the bits of each byte; somme_octets adds such counts up, once for several vectors
// (255 at most in all: the peers of a cell, 20, times its candidates, 9, are 180).
inline Moities octets(Plan p) {
    constexpr std::uint64_t u1 = 0x5555555555555555, u2 = 0x3333333333333333,
                            u4 = 0x0F0F0F0F0F0F0F0F;
    Moities m = reinterpret_cast<Moities>(p);
    m -= (m >> 1) & u1;
    m = (m & u2) + ((m >> 2) & u2);
    return (m + (m >> 4)) & u4;
}
inline int somme_octets(Moities m) {
    m += m >> 8;
    m += m >> 16;
    m += m >> 32;
    return static_cast<int>((m[0] + m[1]) & 0xFF);
}
// The same sum by the baseline's byte-difference instruction, for the hot loop of choix_libre.
inline int somme_octets_sad(Moities m) {
#if defined(__SSE2__)
    typedef char Octets __attribute__((vector_size(16)));
    const Moities s =
        reinterpret_cast<Moities>(__builtin_ia32_psadbw128(reinterpret_cast<Octets>(m), Octets{}));
    return static_cast<int>(s[0] + s[1]);
#else
    return somme_octets(m);
#endif
}

// All ones in each lane of `p` that holds at most one bit, zero in the others.
inline Plan au_plus_un_bit(Plan p) {
    return Plan(sans_plus_bas(p) == Plan{0, 0, 0, 0});
}

inline Plan plan_case(int i) {
    Plan p{0, 0, 0, 0};
    p[i / 27] = 1u << (i % 27);
    return p;
}

// The lanes of `p` in the order A, B, C (lane 3 stays in place).
template <unsigned A, unsigned B, unsigned C> inline Plan permute(Plan p) {
#if defined(__clang__)
    return __builtin_shufflevector(p, p, A, B, C, 3);
#else
    return __builtin_shuffle(p, Plan{A, B, C, 3});
#endif
}
// Rotated by one and by two places.
inline Plan rotation1(Plan p) {
    return permute<1, 2, 0>(p);
}
inline Plan rotation2(Plan p) {
    return permute<2, 0, 1>(p);
}

inline int premiere_case(Plan p) {
    if (p[0]) return std::countr_zero(p[0]);
    if (p[1]) return 27 + std::countr_zero(p[1]);
    return 54 + std::countr_zero(p[2]);
}

struct Tables {
    Plan cellule[81];
    Plan pairs[81]; // the 20 peers, without the cell itself
    Tables() {
        for (int i = 0; i < 81; ++i) {
            cellule[i] = plan_case(i);
            pairs[i] = Plan{0, 0, 0, 0};
            for (const int pair : korvane::pairs[i]) pairs[i] |= plan_case(pair);
        }
    }
};

inline const Tables tables;

// Search state of one node: where each digit may still stand (open cells where it is a
// candidate, plus the decided cells that hold it), and the open cells. Digit d is at index
// d - 1.
struct Noeud {
    Plan place[9];
    Plan ouvertes;
    int nombre_ouvertes; // cells in `ouvertes`
};

// Row fields of a lane: rows of 9 bits; box fields: 3 columns of each of its 3 rows.
constexpr std::uint32_t champ_ligne = 0x1FF;
constexpr std::uint32_t boite0 = 0x7 | 0x7 << 9 | 0x7 << 18;

// Which units must show every digit. A unit whose decided cells hold nine distinct digits once
// filled must; one with a repeated digit or a value outside 1 to 9 cannot, and is never checked
// for a digit without a place. Forcing a bit into such a unit's field makes the checks pass for
// it.
struct Regles {
    Plan force_ligne, force_colonne, force_boite;
};

// The root node of decided cells, added one at a time.
class Racine {
public:
    // Cell c is decided, with digit `chiffre` (1 to 9), or 0 for a value outside 1 to 9.
    void ajoute(int c, unsigned chiffre) {
        ++nombre_;
        decidees_ |= tables.cellule[c];
        if (!chiffre) return;
        sans_[chiffre - 1] |= tables.pairs[c];
        tenues_[chiffre - 1] |= tables.cellule[c];
    }

    void remplit(Noeud& e) const {
        e.ouvertes = Plan{bande_pleine, bande_pleine, bande_pleine, 0} & ~decidees_;
        e.nombre_ouvertes = 81 - nombre_;
        // A decided digit leaves the open peers of its cell; the cell keeps it.
        for (int d = 0; d < 9; ++d) e.place[d] = (e.ouvertes & ~sans_[d]) | tenues_[d];
    }

private:
    Plan decidees_{0, 0, 0, 0};
    Plan sans_[9] = {};   // the peers of each digit's decided cells
    Plan tenues_[9] = {}; // each digit's decided cells
    int nombre_ = 0;
};

// The root node and the unit rules of a start grid.
inline void charge(const GrilleDepart& g, Noeud& e, Regles& r) {
    const Plan zero{0, 0, 0, 0};
    Racine racine;
    // A unit breaks the rules when two decided cells repeat a digit or one holds no digit:
    // bit u of `fautives` (rows 0-8, columns 9-17, boxes 18-26).
    unsigned vus[27] = {};
    std::uint32_t fautives = 0;
    for (int i = 0; i < 81; ++i) {
        if (!g.decidee[i]) continue;
        const unsigned chiffre = g.chiffre[i];
        const unsigned b = chiffre ? 1u << chiffre : 1u;
        for (const int u : unites_de_case[i]) {
            if (!chiffre || (vus[u] & b)) fautives |= 1u << u;
            vus[u] |= b;
        }
        racine.ajoute(i, chiffre);
    }
    racine.remplit(e);

    r.force_ligne = r.force_boite = Plan{0, 0, 0, bande_pleine};
    r.force_colonne = zero;
    for (; fautives; fautives &= fautives - 1) {
        const int u = std::countr_zero(fautives);
        if (u < 9)
            r.force_ligne[u / 3] |= champ_ligne << (9 * (u % 3));
        else if (u < 18)
            r.force_colonne |= Plan{1u << (u - 9), 1u << (u - 9), 1u << (u - 9), 0};
        else
            r.force_boite[(u - 18) / 3] |= boite0 << (3 * ((u - 18) % 3));
    }
}

// Every row, column and box must show every digit: no decided cell breaks the rules.
inline bool unites_pleines(const Regles& r) {
    const Plan grille{bande_pleine, bande_pleine, bande_pleine, 0};
    return vide((r.force_ligne | r.force_boite | r.force_colonne) & grille);
}

// Cell c takes digit d.
inline void pose(Noeud& e, int c, int d) {
    const Plan b = tables.cellule[c];
    const Plan garde = e.place[d] & ~tables.pairs[c];
    for (auto& p : e.place) p &= ~b;
    e.place[d] = garde;
    e.ouvertes &= ~b;
    --e.nombre_ouvertes;
}

// The open cells of `e` with at least one candidate (returned), two and three, counted by bit
// slices over the digits' places.
inline Plan compte_candidats(const Noeud& e, Plan& deux, Plan& trois) {
    Plan un{0, 0, 0, 0};
    deux = trois = un;
    for (const Plan& p : e.place) {
        const Plan c = p & e.ouvertes;
        trois |= deux & c;
        deux |= un & c;
        un |= c;
    }
    return un;
}

// Places the naked singles `seuls` (open cells with one candidate) in one sweep, calling
// pose(c, d) for each. False when two of them in one unit take the same digit.
template <class Pose> inline bool place_seuls(Noeud& e, Plan seuls, Pose&& pose) {
    // Each single lies in the place set of exactly one digit, whose index is read from these
    // bit slices without a search.
    const Plan indice[4] = {
        (e.place[1] | e.place[3] | e.place[5] | e.place[7]) & seuls,
        (e.place[2] | e.place[3] | e.place[6] | e.place[7]) & seuls,
        (e.place[4] | e.place[5] | e.place[6] | e.place[7]) & seuls,
        e.place[8] & seuls,
    };
    e.ouvertes &= ~seuls;
    return chaque_case(seuls, [&](int c, int h, int j) {
        const unsigned d = bit(indice[0], h, j) | bit(indice[1], h, j) << 1 |
                           bit(indice[2], h, j) << 2 | bit(indice[3], h, j) << 3;
        // A single of the same digit placed earlier in this sweep took it.
        if (!bit(e.place[d], h, j)) return false;
        e.place[d] &= ~tables.pairs[c];
        --e.nombre_ouvertes;
        pose(c, static_cast<int>(d));
        return true;
    });
}

// Places naked singles until none is left, calling note(c, d) for each. False when an open cell
// has no candidate. Leaves in `deux` and `trois` the open cells with at least two and three
// candidates.
template <class Note> inline bool propage(Noeud& e, Plan& deux, Plan& trois, Note&& note) {
    for (;;) {
        const Plan un = compte_candidats(e, deux, trois);
        if (!vide(e.ouvertes & ~un)) return false;
        const Plan seuls = un & ~deux;
        if (vide(seuls)) return true;
        if (!place_seuls(e, seuls, note)) return false;
    }
}

// True when a unit that must show every digit has a digit with no place left.
inline bool sans_place(const Noeud& e, const Regles& r) {
    const Plan m9{champ_ligne, champ_ligne, champ_ligne, champ_ligne};
    const Plan zero{0, 0, 0, 0};
    Plan lignes = Plan{~0u, ~0u, ~0u, ~0u};
    Plan boites = zero;
    Plan colonnes = m9;
    for (const Plan& p : e.place) {
        const Plan l = p | r.force_ligne;
        lignes &= ((l & m9) + m9) & (((l >> 9) & m9) + m9) & (((l >> 18) & m9) + m9);
        const Plan b = p | r.force_boite;
        boites |=
            ((b & boite0) == zero) | ((b & (boite0 << 3)) == zero) | ((b & (boite0 << 6)) == zero);
        Plan f = (p | p >> 9 | p >> 18) & m9;
        f |= rotation1(f) | rotation2(f);
        colonnes &= f | r.force_colonne;
    }
    const Plan bit9{0x200, 0x200, 0x200, 0x200};
    return ((lignes & bit9)[0] & (lignes & bit9)[1] & (lignes & bit9)[2]) == 0 ||
           (boites[0] | boites[1] | boites[2]) != 0 || colonnes[0] != champ_ligne;
}

// The cells that are the last place of a digit in a row, column or box that must show every
// digit, given where the digit may stand (`p`). False when such a unit has no place left for
// it.
inline bool caches_chiffre(Plan p, const Regles& r, Plan& seul) {
    const Plan m9{champ_ligne, champ_ligne, champ_ligne, champ_ligne};
    const Plan coins{0x49, 0x49, 0x49, 0x49}; // the first column of each box of a row
    const Plan zero{0, 0, 0, 0};
    const Plan coins_forces = r.force_boite & coins;
    // Rows: a field of 9 bits with one bit set.
    const Plan l = p | r.force_ligne;
    const Plan f0 = l & m9, f1 = l >> 9 & m9, f2 = l >> 18 & m9;
    Plan manque = Plan(f0 == zero) | Plan(f1 == zero) | Plan(f2 == zero);
    const Plan h0 = f0 & au_plus_un_bit(f0);
    const Plan h1 = f1 & au_plus_un_bit(f1);
    const Plan h2 = f2 & au_plus_un_bit(f2);
    Plan h = h0 | h1 << 9 | h2 << 18;
    // The three rows of a lane folded: columns with a place, and with two or more.
    const Plan r0 = p & m9, r1 = p >> 9 & m9, r2 = p >> 18 & m9;
    const Plan un = r0 | r1 | r2, deux = (r0 & r1) | (r2 & (r0 | r1));
    // Boxes: the three columns of each box folded onto its first one.
    const Plan bu = (un | un >> 1 | un >> 2) & coins;
    const Plan bd =
        (deux | deux >> 1 | deux >> 2 | (un & (un >> 1 | un >> 2)) | (un >> 1 & un >> 2)) & coins;
    manque |= coins & ~(bu | coins_forces);
    Plan sb = bu & ~bd & ~coins_forces;
    sb |= sb << 1 | sb << 2;
    h |= p & (sb | sb << 9 | sb << 18);
    // Columns: the three lanes folded, each lane ends with the whole count.
    const Plan u1 = rotation1(un), u2 = rotation2(un);
    const Plan cu = un | u1 | u2;
    const Plan cd = deux | rotation1(deux) | rotation2(deux) | (un & (u1 | u2)) | (u1 & u2);
    manque |= m9 & ~(cu | r.force_colonne);
    const Plan sc = cu & ~cd & ~r.force_colonne;
    h |= p & (sc | sc << 9 | sc << 18);
    seul = h;
    // Lane 3 is no part of the grid.
    return (manque[0] | manque[1] | manque[2]) == 0;
}

// Into seul[d], the open cells that are the last place of digit d in a row, column or box
// that must show every digit. False when such a unit has no place left for a digit.
inline bool caches(const Noeud& e, const Regles& r, Plan seul[9]) {
    bool sain = true;
    for (int d = 0; d < 9; ++d) {
        sain &= caches_chiffre(e.place[d], r, seul[d]);
        seul[d] &= e.ouvertes;
    }
    return sain;
}

// Hidden and naked singles to a fixed point on `k`. False when no completion is left; no open
// cell left in `k` when exactly one is. Leaves in `deux` and `trois` the open cells with at
// least two and three candidates. With `cibles`, stops as soon as none of them is open (one
// left open has met the fixed point).
inline bool resserre(Noeud& k, const Regles& r, Plan& deux, Plan& trois,
                     const Plan& cibles = Plan{~0u, ~0u, ~0u, ~0u}) {
    // The last places of a digit depend on its places alone: only the digits whose places
    // changed since the last round are looked at again.
    Plan seul[9], vu[9];
    for (auto& p : vu) p = Plan{~0u, ~0u, ~0u, ~0u};
    for (;;) {
        if (!propage(k, deux, trois, [](int, int) {})) return false;
        if (vide(k.ouvertes & cibles)) return true;
        Plan tous{0, 0, 0, 0}, deux_fois = tous;
        for (int d = 0; d < 9; ++d) {
            const Plan p = k.place[d];
            if (!vide(p ^ vu[d])) {
                if (!caches_chiffre(p, r, seul[d])) return false;
                vu[d] = p;
            }
            const Plan s = seul[d] & k.ouvertes;
            deux_fois |= tous & s;
            tous |= s;
        }
        if (!vide(deux_fois)) return false; // one cell forced to two digits
        if (vide(tous)) return true;
        // A forced cell keeps only its digit; the naked singles then place it, and see
        // two cells of one unit forced to the same digit.
        for (int d = 0; d < 9; ++d) k.place[d] &= ~(tous & ~seul[d]);
    }
}

// The open cells of `e` with the fewest candidates, when none has two.
inline Plan moins_de_candidats(const Noeud& e) {
    // Bit-sliced candidate count of every open cell.
    Plan b0{0, 0, 0, 0}, b1 = b0, b2 = b0, b3 = b0;
    for (const Plan& p : e.place) {
        const Plan c = p & e.ouvertes;
        const Plan r0 = b0 & c;
        b0 ^= c;
        const Plan r1 = b1 & r0;
        b1 ^= r0;
        const Plan r2 = b2 & r1;
        b2 ^= r1;
        b3 |= r2;
    }
    for (unsigned k = 3; k <= 9; ++k) {
        const Plan m = (k & 1 ? b0 : ~b0) & (k & 2 ? b1 : ~b1) & (k & 4 ? b2 : ~b2) &
                       (k & 8 ? b3 : ~b3) & e.ouvertes;
        if (!vide(m)) return m;
    }
    return e.ouvertes;
}

// The open cell with the fewest candidates, the lower index on equal counts.
inline int choix(const Noeud& e, Plan deux, Plan trois) {
    const Plan paires = deux & ~trois;
    if (!vide(paires)) return premiere_case(paires);
    return premiere_case(moins_de_candidats(e));
}

// The cells of the boxes where a digit with places `p` has exactly two open places in `e`,
// found for the three bands at once: the box's nine cells are counted by column (bits a and b of
// a count up to 3), then its three columns added.
inline Plan deux_places_en_boite(const Noeud& e, Plan p) {
    const Plan m9{champ_ligne, champ_ligne, champ_ligne, 0};
    const Plan x = p & e.ouvertes;
    const Plan r0 = x & m9, r1 = x >> 9 & m9, r2 = x >> 18 & m9;
    const Plan a = r0 ^ r1 ^ r2, b = (r0 & r1) | (r2 & (r0 | r1));
    const Plan a1 = a >> 1, a2 = a >> 2, b1 = b >> 1, b2 = b >> 2;
    // Two single places and no column with two, or one column with two and no single one.
    const Plan deux_a = ((a & a1) ^ (a & a2) ^ (a1 & a2)) & ~(a & a1 & a2);
    const Plan un_b = (b ^ b1 ^ b2) & ~(b & b1 & b2);
    Plan t = ((deux_a & ~(b | b1 | b2)) | (un_b & ~(a | a1 | a2))) & Plan{0x49, 0x49, 0x49, 0};
    t |= t << 1 | t << 2;
    return t | t << 9 | t << 18;
}

// A cell to branch on when the order is free: of the cells with two candidates, the one with the
// most open peers, a peer with two candidates counting an eighth more; with none, of the cells
// with the fewest candidates, the one whose digits stand in the most open peers. Either settles
// the most cells in its branches (measured on the benchmark sets, the hardest puzzles' trees:
// open peers weighted eight times against once, 5 % smaller; the second choice against the first
// of these cells, a seventh smaller).
//
// `ArbreLarge`: the tree has grown large (see recherche_libre.cpp). A cell with two candidates then
// loses four open peers' worth for each of its digits that has exactly two open places in the
// cell's box. On the hardest puzzles the trees past 300 nodes end a tenth smaller (geometric
// mean), the largest up to a half; used from the root, it makes as many small trees larger.
template <bool ArbreLarge = false> inline int choix_libre(const Noeud& e, Plan deux, Plan trois) {
    const Plan paires = deux & ~trois;
    int meilleure = -1, score_max = -1;
    if (!vide(paires)) {
        // Bit slices of the penalty: one digit of the cell, and both, with two places in its box.
        Plan un{0, 0, 0, 0}, les_deux = un;
        if constexpr (ArbreLarge) {
            for (const Plan& p : e.place) {
                const Plan x = p & paires & deux_places_en_boite(e, p);
                les_deux |= un & x;
                un |= x;
            }
        }
        // The score above the cell's index counted down, so that the greatest key is the first
        // cell of the best score, found without a branch on each cell.
        int cle_max = 0;
        chaque_case(paires, [&](int c, int h, int j) {
            int score = somme_octets_sad(octets(tables.pairs[c] & e.ouvertes) * 8 +
                                         octets(tables.pairs[c] & paires));
            if constexpr (ArbreLarge)
                score += 32 * (2 - static_cast<int>(bit(un, h, j) + bit(les_deux, h, j)));
            cle_max = std::max(cle_max, score << 7 | (127 - c));
            return true;
        });
        return 127 - (cle_max & 127);
    }
    chaque_case(moins_de_candidats(e), [&](int c, int h, int j) {
        const Plan voisines = tables.pairs[c] & e.ouvertes;
        Moities s{0, 0};
        for (const Plan& p : e.place)
            if (bit(p, h, j)) s += octets(voisines & p);
        const int score = somme_octets(s);
        if (score > score_max) score_max = score, meilleure = c;
        return true;
    });
    return meilleure;
}

// The candidates of cell c in `e`, digit d at bit d.
inline unsigned candidats_case(const Noeud& e, int c) {
    const int b = c / 27, k = c % 27;
    unsigned permis = 0;
    for (int d = 0; d < 9; ++d) permis |= (e.place[d][b] >> k & 1) << d;
    return permis;
}

// The digits (1 to 9) of the cells of `masque` in a node where they are all decided, from the
// places of its digits.
inline void lit_valeurs(const Plan place[9], Plan masque, std::uint8_t valeurs[81]) {
    for (int d = 0; d < 9; ++d)
        chaque_case(place[d] & masque, [&](int c, int, int) {
            valeurs[c] = static_cast<std::uint8_t>(d + 1);
            return true;
        });
}
inline void lit_valeurs(const Noeud& e, Plan masque, std::uint8_t valeurs[81]) {
    lit_valeurs(e.place, masque, valeurs);
}

} // namespace korvane::plan
