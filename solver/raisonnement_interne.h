// What the reasoning engine's files share: the grid's tables, sets of cells on two words, and
// the engine's working state.
#pragma once

#include <bit>
#include <cstdint>

#include "model/voisinage.h"
#include "solver/raisonnement.h"

namespace korvane::raisonnement {

// A set of cells: bit c of `bas` for c < 64, bit c - 64 of `haut` otherwise.
struct Cases {
    std::uint64_t bas = 0, haut = 0;
    constexpr void ajoute(int c) { (c < 64 ? bas : haut) |= std::uint64_t{1} << (c & 63); }
    constexpr void enleve(int c) { (c < 64 ? bas : haut) &= ~(std::uint64_t{1} << (c & 63)); }
    constexpr bool contient(int c) const { return ((c < 64 ? bas : haut) >> (c & 63)) & 1; }
    constexpr bool vide() const { return !(bas | haut); }
    // Exactly one cell, without counting them.
    constexpr bool une_seule() const {
        return bas ? !(bas & (bas - 1)) && !haut : haut && !(haut & (haut - 1));
    }
    constexpr int nombre() const {
        int n = 0;
        for (std::uint64_t x = bas; x; x &= x - 1) ++n;
        for (std::uint64_t x = haut; x; x &= x - 1) ++n;
        return n;
    }
    constexpr int premiere() const {
        return bas ? std::countr_zero(bas) : 64 + std::countr_zero(haut);
    }
    constexpr Cases operator&(const Cases& o) const { return {bas & o.bas, haut & o.haut}; }
    constexpr Cases operator|(const Cases& o) const { return {bas | o.bas, haut | o.haut}; }
    constexpr Cases sauf(const Cases& o) const { return {bas & ~o.bas, haut & ~o.haut}; }
    constexpr bool operator==(const Cases& o) const = default;
};

// Calls f(c) for every cell of s in increasing order.
template <class F> constexpr void pour_chaque(Cases s, F&& f) {
    while (s.bas) {
        f(std::countr_zero(s.bas));
        s.bas &= s.bas - 1;
    }
    while (s.haut) {
        f(64 + std::countr_zero(s.haut));
        s.haut &= s.haut - 1;
    }
}

// A box-line intersection seen from one of its two units: the other unit, and the places of
// the three cells in each (bit i = i-th cell of the unit).
struct Croisement {
    std::uint8_t autre;
    std::uint16_t ici, la;
};

// The grid's units as the engine reads them, built from the model's tables: each cell's place
// in its units (in the order of unites_de_case), its peers in increasing order, the cells seen
// and held as sets, and the box-line intersections of each unit.
struct Tables {
    std::uint8_t rang[81][3];          // its place in each of its units
    std::uint8_t pairs[81][20];        // the other cells of its row, column and box
    Cases vues[81];                    // the same as a set
    Cases dans[27];                    // the cells of each unit
    Croisement boites_de_ligne[18][3]; // the line's three boxes, left to right or top down
    Croisement lignes_de_boite[9][6];  // the box's three rows, then its three columns
};

// Built at compile time: the engine reads them at every turn, and a table built on first use
// would be checked for it at every read.
constexpr Tables fais_tables() {
    Tables t{};
    for (int u = 0; u < nombre_unites; ++u)
        for (const int c : unites[u]) t.dans[u].ajoute(c);
    for (int c = 0; c < 81; ++c) {
        for (int k = 0; k < 3; ++k) {
            const auto& unite = unites[unites_de_case[c][k]];
            for (int i = 0; i < 9; ++i)
                if (unite[i] == c) t.rang[c][k] = static_cast<std::uint8_t>(i);
        }
        for (const int p : korvane::pairs[c]) t.vues[c].ajoute(p);
        int n = 0;
        pour_chaque(t.vues[c], [&](int p) { t.pairs[c][n++] = static_cast<std::uint8_t>(p); });
    }
    // Two units meet in no cell, one (a row and a column) or three (a box and a line): a line
    // is only looked at against the boxes and a box against the lines, few enough steps for any
    // compiler's constant evaluation.
    for (int a = 0; a < nombre_unites; ++a) {
        int n = 0;
        const bool ligne = a < 18;
        for (int b = ligne ? 18 : 0; b < (ligne ? nombre_unites : 18); ++b) {
            unsigned ici = 0, la = 0;
            for (int j = 0; j < 9; ++j) {
                const int c = unites[b][j];
                for (int k = 0; k < 3; ++k)
                    if (unites_de_case[c][k] == a) ici |= 1u << t.rang[c][k], la |= 1u << j;
            }
            if (!(ici & (ici - 1))) continue;
            const Croisement x{static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(ici),
                               static_cast<std::uint16_t>(la)};
            (ligne ? t.boites_de_ligne[a][n] : t.lignes_de_boite[a - 18][n]) = x;
            ++n;
        }
    }
    return t;
}
inline constexpr Tables tables_grille = fais_tables();
inline const Tables& tables() {
    return tables_grille;
}

// The number of digits of a mask of up to 9 bits, by table: the baseline x86-64 instruction
// set has no popcount instruction, and the library call costs more.
struct TableCompte {
    std::uint8_t n[512];
    constexpr TableCompte() : n{} {
        for (int i = 1; i < 512; ++i) n[i] = static_cast<std::uint8_t>(n[i >> 1] + (i & 1));
    }
};
inline constexpr TableCompte table_compte{};
inline int nb(unsigned m) {
    return table_compte.n[m & 511];
}

// What a rating remembers from one step to the next: when each unit and each digit last lost a
// candidate, and when a technique last searched a part of the grid in vain. Candidates only go
// during a rating, so a part that gave nothing gives nothing again while its candidates stay
// the same: the patterns it holds are the same and what they would remove only shrinks. Times
// are step numbers; 0 is never.
struct Souvenirs {
    std::uint32_t tour = 1;                 // the step being looked for
    std::uint32_t change_unite[27] = {};    // the step after which a cell of the unit last changed
    std::uint32_t change_chiffre[9] = {};   // ... or the digit last lost a place
    std::uint32_t change_case[81] = {};     // ... or the cell last lost a candidate
    std::uint32_t liens[2][9] = {};         // two or three strong links of the digit: none
    std::uint32_t poissons[3][9] = {};      // X-wing, swordfish, jellyfish of the digit: none
    std::uint32_t intersections[2][9] = {}; // pointing, claiming of the digit: none
    // For the subsets, by technique: none in the unit.
    std::uint32_t sous_ensembles[static_cast<int>(Technique::quadruplet_cache) + 1][27] = {};
    std::uint32_t ailes[2][27 * 27] = {}; // XY- and XYZ-wings in the two units: none
    std::uint32_t ailes_als[3][27] = {};  // wings of 4 to 6 cells with their set in the unit
    // Records a removal of candidate d (0 to 8) from cell c.
    void touche(int c, int d) {
        for (const int u : unites_de_case[c]) change_unite[u] = tour;
        change_chiffre[d] = tour;
        change_case[c] = tour;
    }
    // The digit's candidates have not changed since step `echec`, when it gave nothing.
    bool chiffre_inchange(int d, std::uint32_t echec) const {
        return echec && change_chiffre[d] <= echec;
    }
    // The same for the unit's cells.
    bool unite_inchangee(int u, std::uint32_t echec) const {
        return echec && change_unite[u] <= echec;
    }
};

// The engine's state while it looks for a step. `pos[u][d]` is where digit d + 1 may go in
// unit u (bit i = i-th cell of the unit): `prepare` computes it with `ou` and `ouvertes` from
// the candidates, then each step keeps them in step cell by cell as it goes.
struct Moteur {
    std::uint8_t valeur[81];
    std::uint16_t cand[81];
    std::uint16_t pos[27][9];
    Cases ou[9];                    // the open cells where each digit is a candidate
    Cases ouvertes;                 // the open cells
    std::uint16_t places[27];       // the digits placed in each unit
    bool contredit;                 // an open cell without candidates or a digit without a place
    Souvenirs* souvenirs = nullptr; // a rating's memory, told of every removal

    void charge(const EtatRaisonnement& e);
    void prepare();
    bool contradiction() const { return contredit; }
    bool resolue() const { return ouvertes.vide(); }
    // Places d (1 to 9) in c, then takes d from the cells it sees.
    void place(int c, int d);
    // Takes candidate d (0 to 8) from c. The contradiction it may make is judged against the
    // digits placed by the end of the step, which the step marks first.
    void enleve(int c, int d);
};

// Candidate numbering used by the chains: cell x 9 + digit - 1.
inline int candidat(int c, int d) {
    return c * 9 + d - 1;
}

// The technique groups of chaines.cpp: each fills `e` with the simplest step it finds. With a
// `plafond` above 0, only steps rated at most `plafond` are looked for (the chains longer than
// that rating allows are never explored): a rating needs no more once it is past a ceiling.
bool cherche_cycles(const Moteur& m, Etape& e);
bool cherche_chaines_forcees(const Moteur& m, Etape& e, int plafond);
bool cherche_nishio(const Moteur& m, Etape& e, int plafond);
bool cherche_chaines_multiples(const Moteur& m, Etape& e, bool dynamique, int profondeur,
                               int plafond);
// Dynamic chains that also apply the intersections and pairs the assumptions make.
bool cherche_chaines_plus(const Moteur& m, Etape& e, int plafond);

// The rating of a chain's length: 0.1 more each time it passes 4, 6, 8, 12, 16, 24, ...
int supplement_longueur(int longueur);

} // namespace korvane::raisonnement
