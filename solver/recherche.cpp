#include "solver/recherche.h"

#include <bit>

namespace korvane {

namespace {

// A set of cells: lane b holds rows 3b to 3b + 2, cell i at bit i - 27b (so lanes 0 to 2 in
// order, each from its lowest bit, visit cells in index order); lane 3 stays empty.
typedef std::uint32_t Plan __attribute__((vector_size(16)));

constexpr std::uint32_t bande_pleine = (1u << 27) - 1;

// The same 128 bits as two halves: lanes 0 and 1 in the first, lanes 2 and 3 in the second.
typedef std::uint64_t Moities __attribute__((vector_size(16)));

// Lane 3 of a set of cells is always empty, so testing both halves is enough.
inline bool vide(Plan p) {
    const Moities m = reinterpret_cast<Moities>(p);
    return (m[0] | m[1]) == 0;
}

// Calls f(i, lane, bit) for every cell i of `p` in index order while f returns true, walking
// two 64-bit words instead of three lanes: bit j of the first half is bit j % 32 of lane j / 32
// (cell j - 5 x (j / 32)); bit j of the second half is bit j of lane 2 (cell 54 + j). False
// when f returned false.
template <class F> inline bool chaque_case(Plan p, F f) {
    const Moities m = reinterpret_cast<Moities>(p);
    for (std::uint64_t w = m[0]; w; w &= w - 1) {
        const int j = std::countr_zero(w);
        if (!f(j - 5 * (j >> 5), j >> 5, j & 31)) return false;
    }
    for (std::uint64_t w = m[1]; w; w &= w - 1) {
        const int j = std::countr_zero(w);
        if (!f(54 + j, 2, j)) return false;
    }
    return true;
}

inline Plan plan_case(int i) {
    Plan p{0, 0, 0, 0};
    p[i / 27] = 1u << (i % 27);
    return p;
}

// The lanes of `p` rotated by one and by two places (lane 3 stays in place).
inline Plan rotation1(Plan p) {
#if defined(__clang__)
    return __builtin_shufflevector(p, p, 1, 2, 0, 3);
#else
    return __builtin_shuffle(p, Plan{1, 2, 0, 3});
#endif
}
inline Plan rotation2(Plan p) {
#if defined(__clang__)
    return __builtin_shufflevector(p, p, 2, 0, 1, 3);
#else
    return __builtin_shuffle(p, Plan{2, 0, 1, 3});
#endif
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
            const int l = i / 9, c = i % 9;
            for (int j = 0; j < 81; ++j) {
                const int lj = j / 9, cj = j % 9;
                if (j != i && (lj == l || cj == c || (lj / 3 == l / 3 && cj / 3 == c / 3)))
                    pairs[i] |= plan_case(j);
            }
        }
    }
};

const Tables tables;

// Search state of one level: where each digit may still stand (open cells where it is a
// candidate, plus the decided cells that hold it), and the open cells. Digit d is at index
// d - 1.
struct Etat {
    Plan place[9];
    Plan ouvertes;
    int nombre_ouvertes; // cells in `ouvertes`
};

// Row fields of a lane: rows of 9 bits; box fields: 3 columns of each of its 3 rows.
constexpr std::uint32_t champ_ligne = 0x1FF;
constexpr std::uint32_t boite0 = 0x7 | 0x7 << 9 | 0x7 << 18;

class Moteur {
public:
    Moteur(const GrilleDepart& depart, PuitsSolutions& puits, ControleRecherche* controle)
        : puits_(puits), controle_(controle) {
        if (controle_) limite_ = controle_->limite;
        prepare(depart);
    }

    ResultatRecherche lance() {
        if (!mort_) explore(0);
        return {n_, arret_};
    }

private:
    void prepare(const GrilleDepart& g) {
        Etat& e = pile_[0];
        for (auto& p : e.place) p = Plan{0, 0, 0, 0};
        e.ouvertes = Plan{0, 0, 0, 0};
        e.nombre_ouvertes = 0;
        for (int i = 0; i < 81; ++i) {
            if (g.decidee[i]) {
                if (g.chiffre[i]) e.place[g.chiffre[i] - 1] |= tables.cellule[i];
                continue;
            }
            e.ouvertes |= tables.cellule[i];
            ++e.nombre_ouvertes;
            unsigned pris = 0;
            for (int j = 0; j < 81; ++j)
                if (g.decidee[j] && g.chiffre[j] && ((tables.pairs[i] & tables.cellule[j])[j / 27]))
                    pris |= 1u << (g.chiffre[j] - 1);
            for (int d = 0; d < 9; ++d)
                if (!(pris >> d & 1)) e.place[d] |= tables.cellule[i];
        }

        // A unit whose decided cells hold nine distinct digits once filled must show every
        // digit; one with a repeated digit or a value outside 1 to 9 cannot, and is never
        // checked for a digit without a place. Forcing a bit into such a unit's field makes
        // the check pass for it.
        force_ligne_ = force_boite_ = Plan{0, 0, 0, bande_pleine};
        force_colonne_ = Plan{0, 0, 0, 0};
        for (int u = 0; u < 27; ++u) {
            unsigned vus = 0;
            bool valide = true;
            for (int k = 0; k < 9; ++k) {
                const int i = u < 9    ? u * 9 + k
                              : u < 18 ? (u - 9) + 9 * k
                                       : ((u - 18) / 3 * 3 + k / 3) * 9 + (u - 18) % 3 * 3 + k % 3;
                if (!g.decidee[i]) continue;
                const unsigned b = g.chiffre[i] ? 1u << (g.chiffre[i] - 1) : 0;
                if (!b || (vus & b)) valide = false;
                vus |= b;
            }
            if (valide) continue;
            if (u < 9)
                force_ligne_[u / 3] |= champ_ligne << (9 * (u % 3));
            else if (u < 18)
                force_colonne_ |= Plan{1u << (u - 9), 1u << (u - 9), 1u << (u - 9), 0};
            else
                force_boite_[(u - 18) / 3] |= boite0 << (3 * ((u - 18) % 3));
        }
    }

    void pose(Etat& e, int c, int d) {
        const Plan b = tables.cellule[c];
        const Plan garde = e.place[d] & ~tables.pairs[c];
        for (auto& p : e.place) p &= ~b;
        e.place[d] = garde;
        e.ouvertes &= ~b;
        --e.nombre_ouvertes;
        valeurs_[c] = static_cast<std::uint8_t>(d + 1);
    }

    // Places naked singles until none is left. False when an open cell has no candidate.
    // Leaves in `deux` and `trois` the open cells with at least two and three candidates.
    bool propage(Etat& e, Plan& deux, Plan& trois) {
        for (;;) {
            Plan un{0, 0, 0, 0};
            deux = trois = un;
            for (const Plan& p : e.place) {
                const Plan c = p & e.ouvertes;
                trois |= deux & c;
                deux |= un & c;
                un |= c;
            }
            if (!vide(e.ouvertes & ~un)) return false;
            const Plan seuls = un & ~deux;
            if (vide(seuls)) return true;
            // Every single of a round is placed in one sweep. Each lies in the place set of
            // exactly one digit, whose index is read from these bit slices without a search.
            const Plan indice[4] = {
                (e.place[1] | e.place[3] | e.place[5] | e.place[7]) & seuls,
                (e.place[2] | e.place[3] | e.place[6] | e.place[7]) & seuls,
                (e.place[4] | e.place[5] | e.place[6] | e.place[7]) & seuls,
                e.place[8] & seuls,
            };
            e.ouvertes &= ~seuls;
            const bool sain = chaque_case(seuls, [&](int c, int b, int k) {
                const unsigned d = (indice[0][b] >> k & 1) | (indice[1][b] >> k & 1) << 1 |
                                   (indice[2][b] >> k & 1) << 2 | (indice[3][b] >> k & 1) << 3;
                // A single of the same digit placed earlier in this sweep took it.
                if (!(e.place[d][b] >> k & 1)) return false;
                e.place[d] &= ~tables.pairs[c];
                valeurs_[c] = static_cast<std::uint8_t>(d + 1);
                --e.nombre_ouvertes;
                return true;
            });
            if (!sain) return false;
        }
    }

    // True when a unit that must show every digit has a digit with no place left.
    bool sans_place(const Etat& e) const {
        const Plan m9{champ_ligne, champ_ligne, champ_ligne, champ_ligne};
        const Plan zero{0, 0, 0, 0};
        Plan lignes = Plan{~0u, ~0u, ~0u, ~0u};
        Plan boites = zero;
        Plan colonnes = m9;
        for (const Plan& p : e.place) {
            const Plan l = p | force_ligne_;
            lignes &= ((l & m9) + m9) & (((l >> 9) & m9) + m9) & (((l >> 18) & m9) + m9);
            const Plan b = p | force_boite_;
            boites |= ((b & boite0) == zero) | ((b & (boite0 << 3)) == zero) |
                      ((b & (boite0 << 6)) == zero);
            Plan f = (p | p >> 9 | p >> 18) & m9;
            f |= rotation1(f) | rotation2(f);
            colonnes &= f | force_colonne_;
        }
        const Plan bit9{0x200, 0x200, 0x200, 0x200};
        return ((lignes & bit9)[0] & (lignes & bit9)[1] & (lignes & bit9)[2]) == 0 ||
               (boites[0] | boites[1] | boites[2]) != 0 || colonnes[0] != champ_ligne;
    }

    // The open cell with the fewest candidates, the lower index on equal counts.
    int choix(const Etat& e, Plan deux, Plan trois) const {
        const Plan paires = deux & ~trois;
        if (!vide(paires)) return premiere_case(paires);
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
            if (!vide(m)) return premiere_case(m);
        }
        return premiere_case(e.ouvertes);
    }

    // Explores the node at `niveau`, whose last choice is placed but not propagated.
    void explore(int niveau) {
        Etat& e = pile_[niveau];
        Plan deux, trois;
        if (!propage(e, deux, trois)) return;
        if (vide(e.ouvertes)) {
            ++n_;
            puits_.solution(n_, valeurs_);
            if (controle_) {
                controle_->solutions.store(n_, std::memory_order_relaxed);
                if (n_ == limite_) arret_ = true;
            }
            return;
        }
        if (controle_ && controle_->annulee.load(std::memory_order_relaxed)) {
            arret_ = true;
            return;
        }
        // With fewer open cells the singles soon find the dead ends on their own, and the unit
        // check costs more than it saves (measured on the count benchmark).
        if (e.nombre_ouvertes >= 32 && sans_place(e)) return;
        const int c = choix(e, deux, trois);
        const int b = c / 27, k = c % 27;
        Etat& suite = pile_[niveau + 1];
        for (int d = 0; d < 9; ++d) {
            if (!(e.place[d][b] >> k & 1)) continue;
            suite = e;
            pose(suite, c, d);
            explore(niveau + 1);
            if (arret_) return;
        }
    }

    PuitsSolutions& puits_;
    ControleRecherche* controle_;
    std::uint64_t limite_ = 0;
    std::uint64_t n_ = 0;
    bool arret_ = false;
    bool mort_ = false;
    Plan force_ligne_, force_colonne_, force_boite_;
    std::uint8_t valeurs_[81] = {};
    Etat pile_[82];
};

} // namespace

ResultatRecherche parcourt(const GrilleDepart& depart, PuitsSolutions& puits,
                           ControleRecherche* controle) {
    Moteur moteur(depart, puits, controle);
    return moteur.lance();
}

} // namespace korvane
