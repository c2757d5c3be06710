#include "solver/generation.h"

#include <bit>
#include <exception>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "model/voisinage.h"
#include "solver/compte.h"
#include "solver/plan.h"
#include "solver/recherche.h"
#include "solver/recherche_libre.h"

namespace korvane {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

// The partner of cell c under the symmetry (c itself without one).
int partenaire(int c, Symetrie symetrie) {
    return symetrie == Symetrie::demi_tour ? 80 - c : c;
}

// Digits in a 9-bit mask (bits 1 to 9): a table, since the baseline instruction set has no
// popcount instruction.
struct Comptes {
    std::uint8_t n[1024];
    constexpr Comptes() : n() {
        for (int m = 1; m < 1024; ++m) n[m] = static_cast<std::uint8_t>(n[m >> 1] + (m & 1));
    }
};
constexpr Comptes comptes;

// The digits present in each unit (bit d for digit d; rows 0 to 8, columns 9 to 17, boxes 18 to
// 26), reached through a table of each cell's three units: the fill and the digging read them
// for every open cell, and the divisions that find a cell's units cost more than the reading.
class ChiffresDesUnites {
public:
    explicit ChiffresDesUnites(unsigned depart) {
        for (unsigned& u : unite_) u = depart;
    }
    // The digits of the units of cell c.
    unsigned vus(int c) const {
        const auto& u = unites_de_case[c];
        return unite_[u[0]] | unite_[u[1]] | unite_[u[2]];
    }
    // Digit bit b comes into, or leaves, the units of cell c.
    void bascule(int c, unsigned b) {
        for (const int u : unites_de_case[c]) unite_[u] ^= b;
    }

private:
    unsigned unite_[27];
};

// Random full grid: boxes 0, 4 and 8, which share no row or column, each a random order of
// the digits; then backtracking on the open cell with the fewest candidates, its digits tried
// in a random order. Any filling of those three boxes completes, and the rest has so many
// completions that the search almost never backs up.
class Remplissage {
public:
    explicit Remplissage(Aleas& aleas) : aleas_(aleas) {
        for (const int b : {0, 4, 8}) {
            std::uint8_t chiffres[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            for (int i = 8; i > 0; --i)
                std::swap(chiffres[i], chiffres[aleas_.sous(static_cast<std::uint32_t>(i + 1))]);
            for (int k = 0; k < 9; ++k) pose(unites[18 + b][k], chiffres[k]);
        }
    }

    bool remplit(int restantes) {
        if (restantes == 0) return true;
        int meilleure = -1, nombre_min = 10;
        unsigned permis_min = 0;
        // The open cells in increasing order: the first with the fewest digits wins.
        for (int moitie = 0; moitie < 2; ++moitie)
            for (std::uint64_t x = vides_[moitie]; x; x &= x - 1) {
                const int i = 64 * moitie + std::countr_zero(x);
                const unsigned permis = ~unites_.vus(i) & 0x3FE;
                const int n = comptes.n[permis];
                if (n == 0) return false;
                if (n < nombre_min) nombre_min = n, meilleure = i, permis_min = permis;
            }
        for (unsigned reste = permis_min; reste;) {
            // The k-th digit still to try, k drawn among them.
            unsigned k = aleas_.sous(comptes.n[reste]);
            unsigned r = reste;
            while (k--) r &= r - 1;
            const int d = std::countr_zero(r);
            reste &= ~(1u << d);
            pose(meilleure, d);
            if (remplit(restantes - 1)) return true;
            enleve(meilleure, d);
        }
        return false;
    }

    Chiffres grille{};

private:
    void pose(int i, int d) {
        grille[i] = static_cast<std::uint8_t>(d);
        vides_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
        unites_.bascule(i, 1u << d);
    }
    void enleve(int i, int d) {
        grille[i] = 0;
        vides_[i / 64] |= std::uint64_t{1} << (i % 64);
        unites_.bascule(i, 1u << d);
    }

    Aleas& aleas_;
    ChiffresDesUnites unites_{0};
    std::uint64_t vides_[2] = {~std::uint64_t{0}, (std::uint64_t{1} << 17) - 1}; // open cells
};

// The givens of a grid being dug out of its solution: the digits given in each row, column and
// box (bit d for digit d), and the given cells.
class Donnees {
public:
    explicit Donnees(const Chiffres& solution) : solution_(solution) {
        for (auto& u : unites_du_chiffre_) u = (1u << 27) - 1;
    }

    // Removes the given of cell c, or gives it back.
    void bascule(int c) {
        unites_.bascule(c, 1u << solution_[c]);
        unites_du_chiffre_[solution_[c]] ^= unites_de_la_case[c];
        (c < 64 ? bas : haut) ^= std::uint64_t{1} << (c & 63);
    }

    bool donnee(int c) const { return ((c < 64 ? bas : haut) >> (c & 63)) & 1; }

    // The givens of its peers leave open cell c one digit, its own.
    bool forcee(int c) const { return vus(c) == (0x3FEu & ~(1u << solution_[c])); }

    // Open cell c is the only place left for its digit in one of its units: every other open
    // cell there sees that digit among its own peers' givens.
    bool seule_place(int c) const {
        const std::uint32_t tenues = unites_du_chiffre_[solution_[c]];
        const auto seule = [&](int u) {
            for (const int q : unites[u])
                if (q != c && !donnee(q) && !(unites_de_la_case[q] & tenues)) return false;
            return true;
        };
        const auto& u = unites_de_case[c];
        return seule(u[0]) || seule(u[1]) || seule(u[2]);
    }

    // Open cells c and p (possibly the same) follow from the other givens by a naked or a
    // hidden single each, one after the other: the grid has no completion but the solution.
    bool deduites(int c, int p) {
        if (c == p) return forcee(c) || seule_place(c);
        for (int tour = 0; tour < 2; ++tour, std::swap(c, p)) {
            if (!forcee(c) && !seule_place(c)) continue;
            bascule(c); // c known: is p then?
            const bool suite = forcee(p) || seule_place(p);
            bascule(c);
            if (suite) return true;
        }
        return false;
    }

    // The givens, just without open cells c and p (possibly the same), have exactly one
    // completion. The givens with c and p had only the solution: another completion differs
    // from it at c, or agrees at c and differs at p. So the grid is unique when both of these
    // have no completion at all, which the free search mostly proves at its root, instead of
    // finding the solution again and proving it alone. The root comes from the given cells
    // alone: no unit of a grid taken from a full grid breaks the rules, so the rules are those
    // of the full grid and plan::charge's checks are spared. The singles of the givens come
    // first: a cell they settle holds the solution's digit in every completion, so needs no
    // search (they settle both cells in six proofs out of ten of an Expert deal's).
    bool unique(int c, int p, const plan::Regles& regles) const {
        plan::Racine depart;
        for (std::uint64_t x = bas; x; x &= x - 1) {
            const int q = std::countr_zero(x);
            depart.ajoute(q, solution_[q]);
        }
        for (std::uint64_t x = haut; x; x &= x - 1) {
            const int q = 64 + std::countr_zero(x);
            depart.ajoute(q, solution_[q]);
        }
        plan::Noeud g;
        depart.remplit(g);
        plan::Plan deux, trois;
        plan::resserre(g, regles, deux, trois, plan::tables.cellule[c] | plan::tables.cellule[p]);
        const bool c_ouverte = !plan::vide(g.ouvertes & plan::tables.cellule[c]);
        const bool p_ouverte = !plan::vide(g.ouvertes & plan::tables.cellule[p]);
        // Another digit at c.
        if (c_ouverte && autre_completion(g, c, regles)) return false;
        if (p == c || !p_ouverte) return true;
        // The solution's digit at c, another at p.
        if (c_ouverte) plan::pose(g, c, solution_[c] - 1);
        return !autre_completion(g, p, regles);
    }

    std::uint64_t bas = ~std::uint64_t{0}, haut = (std::uint64_t{1} << 17) - 1; // given cells

private:
    unsigned vus(int c) const { return unites_.vus(c); }

    // The grid of `depart`'s cells has a completion whose digit at open cell c is not the
    // solution's.
    bool autre_completion(const plan::Noeud& depart, int c, const plan::Regles& regles) const {
        plan::Noeud racine = depart;
        racine.place[solution_[c] - 1] &= ~plan::tables.cellule[c];
        RechercheLibre libre(regles, racine.ouvertes);
        RechercheLibre::Options options;
        options.limite = 1;
        options.triades = false;
        return libre.compte(racine, options) != 0;
    }

    // Each cell's three units, as bits of a set of units (rows 0 to 8, columns, boxes).
    static constexpr auto unites_de_la_case = [] {
        std::array<std::uint32_t, 81> t{};
        for (int c = 0; c < 81; ++c)
            for (const int u : unites_de_case[c]) t[c] |= 1u << u;
        return t;
    }();

    const Chiffres& solution_;
    ChiffresDesUnites unites_{0x3FE};
    std::uint32_t unites_du_chiffre_[10]; // the units where each digit is given
};

// Sets of cells of a full grid that a second solution can fill otherwise: a grid that leaves
// all of one set open has two solutions, with no search. For two digits a and b, swapping them
// in some rows keeps every row right, and every column and box too when the rows swapped are
// closed under two links: row r's a sits in a column, and in a box, whose b is in another row,
// which must swap too. Each closed group of rows gives a set (its a and b cells), four cells when
// two rows make a rectangle; these sets explain about half the removals that fail.
class Inevitables {
public:
    explicit Inevitables(const Chiffres& solution) {
        // The column of digit d in row r, its row in column j, its row in box k; its box in
        // row r, and its cell in row r as a bit of the given cells' two words.
        int col[10][9], lig[10][9], lig_boite[10][9], boite[10][9];
        std::uint64_t bas_de[10][9], haut_de[10][9];
        for (int c = 0; c < 81; ++c) {
            const int d = solution[c], r = ligne_de(c), j = colonne_de(c);
            col[d][r] = j;
            lig[d][j] = r;
            lig_boite[d][boite_de(c)] = r;
            boite[d][r] = boite_de(c);
            bas_de[d][r] = c < 64 ? std::uint64_t{1} << c : 0;
            haut_de[d][r] = c < 64 ? 0 : std::uint64_t{1} << (c - 64);
        }
        for (int a = 1; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) {
                // The rows linked to row r: both ways through the columns and the boxes.
                unsigned liees[9];
                for (int r = 0; r < 9; ++r)
                    liees[r] = 1u << lig[b][col[a][r]] | 1u << lig[a][col[b][r]] |
                               1u << lig_boite[b][boite[a][r]] | 1u << lig_boite[a][boite[b][r]];
                for (unsigned restent = 0x1FF; restent;) {
                    unsigned groupe = restent & (0 - restent), nouvelles = groupe;
                    while (nouvelles) {
                        const unsigned l = liees[std::countr_zero(nouvelles)];
                        nouvelles &= nouvelles - 1;
                        nouvelles |= l & ~groupe;
                        groupe |= l;
                    }
                    restent &= ~groupe;
                    std::uint64_t bas_ = 0, haut_ = 0;
                    for (unsigned g = groupe; g; g &= g - 1) {
                        const int r = std::countr_zero(g);
                        bas_ |= bas_de[a][r] | bas_de[b][r];
                        haut_ |= haut_de[a][r] | haut_de[b][r];
                    }
                    ajoute(bas_, haut_);
                }
            }
        // Two rows (or two columns) whose digits on some cells are the same, in another order:
        // the two lines can trade those digits, each cell taking the other line's digit of
        // its column. The cells go round a cycle (the digit of the first line's cell j is in
        // the second line's cell pi(j)); a cycle of two is a rectangle, found above. The boxes
        // keep their digits when both lines cross the same three boxes, or when the cycle stays
        // in one box of each line. No digit stands in one column of both lines, so a cycle in
        // one box is its three cells, whose digits are the same in both lines.
        for (int sens = 0; sens < 2; ++sens) {
            const auto cellule = [&](int l, int j) { return sens ? 9 * j + l : 9 * l + j; };
            // Each line's place of each digit, and the digits of its three thirds.
            int place[9][10];
            unsigned tiers[9][3];
            for (int l = 0; l < 9; ++l)
                for (int t = 0; t < 3; ++t) {
                    tiers[l][t] = 0;
                    for (int j = 3 * t; j < 3 * t + 3; ++j) {
                        place[l][solution[cellule(l, j)]] = j;
                        tiers[l][t] |= 1u << solution[cellule(l, j)];
                    }
                }
            for (int l1 = 0; l1 < 9; ++l1)
                for (int l2 = l1 + 1; l2 < 9; ++l2) {
                    const auto ajoute_cycle = [&](unsigned cycle) {
                        std::uint64_t bas_ = 0, haut_ = 0;
                        for (unsigned x = cycle; x; x &= x - 1)
                            for (const int c : {cellule(l1, std::countr_zero(x)),
                                                cellule(l2, std::countr_zero(x))})
                                (c < 64 ? bas_ : haut_) |= std::uint64_t{1} << (c & 63);
                        ajoute(bas_, haut_);
                    };
                    if (l1 / 3 != l2 / 3) {
                        for (int t = 0; t < 3; ++t)
                            if (tiers[l1][t] == tiers[l2][t]) ajoute_cycle(7u << (3 * t));
                        continue;
                    }
                    int pi[9];
                    for (int j = 0; j < 9; ++j) pi[j] = place[l2][solution[cellule(l1, j)]];
                    unsigned vues = 0;
                    for (int j = 0; j < 9; ++j) {
                        if (vues >> j & 1) continue;
                        unsigned cycle = 0;
                        for (int x = j; !(cycle >> x & 1); x = pi[x]) cycle |= 1u << x;
                        vues |= cycle;
                        const unsigned sans_un = cycle & (cycle - 1);
                        if ((sans_un & (sans_un - 1)) != 0) ajoute_cycle(cycle); // three or more
                    }
                }
        }
        // Each cell's sets, for touche_vide.
        for (auto& m : sets_de_) m[0] = m[1] = m[2] = m[3] = m[4] = m[5] = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << (i & 63);
            for (std::uint64_t x = bas[i]; x; x &= x - 1)
                sets_de_[std::countr_zero(x)][i >> 6] |= bit;
            for (std::uint64_t x = haut[i]; x; x &= x - 1)
                sets_de_[64 + std::countr_zero(x)][i >> 6] |= bit;
        }
    }

    // Some set has no given left, once the givens of cells c and p are gone. None had before:
    // the grid had one solution. So only the sets of c and p are read.
    bool touche_vide(const Donnees& d, int c, int p) const {
        for (int w = 0; w < 6; ++w)
            for (std::uint64_t x = sets_de_[c][w] | sets_de_[p][w]; x; x &= x - 1) {
                const int i = 64 * w + std::countr_zero(x);
                if (!(bas[i] & d.bas) && !(haut[i] & d.haut)) return true;
            }
        return false;
    }

private:
    void ajoute(std::uint64_t bas_, std::uint64_t haut_) {
        bas[n] = bas_;
        haut[n] = haut_;
        ++n;
    }

    // At most four groups of rows for each of the 36 pairs of digits (a group has two rows),
    // and three cycles for each of the 72 pairs of rows or columns (a cycle has three cells).
    std::uint64_t bas[36 * 4 + 72 * 3], haut[36 * 4 + 72 * 3];
    int n = 0;
    std::uint64_t sets_de_[81][6]; // bit i: the cell is in set i
};

// `solution` without the first `k` removals of `ordre`.
void sans_retraits(const Chiffres& solution, const std::array<std::uint8_t, 81>& ordre, int k,
                   Symetrie symetrie, Chiffres& grille) {
    grille = solution;
    for (int j = 0; j < k; ++j) grille[ordre[j]] = grille[partenaire(ordre[j], symetrie)] = 0;
}

int compte_donnees(const Chiffres& grille) {
    int n = 0;
    for (const std::uint8_t c : grille) n += c != 0;
    return n;
}

} // namespace

namespace {

// The grid's givens as the search's root.
void charge_donnees(const Chiffres& grille, plan::Noeud& e, plan::Regles& regles) {
    GrilleDepart g;
    for (int i = 0; i < 81; ++i) {
        g.decidee[i] = grille[i] != 0;
        g.chiffre[i] = grille[i];
    }
    plan::charge(g, e, regles);
}

// Hidden and naked singles solve the grid: cotation_au_plus is not 0.
bool resolue_par_singletons(const Chiffres& grille) {
    plan::Noeud e;
    plan::Regles regles;
    charge_donnees(grille, e, regles);
    plan::Plan deux, trois;
    return plan::resserre(e, regles, deux, trois) && plan::vide(e.ouvertes);
}

} // namespace

int cotation_au_plus(const Chiffres& grille) {
    plan::Noeud e;
    plan::Regles regles;
    charge_donnees(grille, e, regles);
    // Hidden singles alone, to a fixed point.
    plan::Noeud k = e;
    for (;;) {
        plan::Plan seul[9];
        if (!plan::caches(k, regles, seul)) return 0;
        bool avance = false;
        for (int d = 0; d < 9; ++d) {
            // A cell that another digit took in this round is no longer open.
            plan::chaque_case(seul[d] & k.ouvertes, [&](int c, int, int) {
                plan::pose(k, c, d);
                return true;
            });
            avance = avance || !plan::vide(seul[d]);
        }
        if (plan::vide(k.ouvertes)) return 15;
        if (!avance) break;
    }
    plan::Plan deux, trois;
    return plan::resserre(e, regles, deux, trois) && plan::vide(e.ouvertes) ? 23 : 0;
}

Aleas::Aleas(std::uint64_t graine) {
    for (auto& s : s_) s = splitmix64(graine);
}

std::uint64_t Aleas::suivant() {
    const std::uint64_t resultat = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return resultat;
}

std::uint32_t Aleas::sous(std::uint32_t n) {
    // Draws below 2^64 mod n are thrown away: the others fall evenly on 0 to n - 1.
    const std::uint64_t seuil = (0 - static_cast<std::uint64_t>(n)) % n;
    std::uint64_t x;
    do x = suivant();
    while (x < seuil);
    return static_cast<std::uint32_t>(x % n);
}

Chiffres grille_pleine(Aleas& aleas) {
    // Should three boxes ever fail to complete, others are drawn from the same generator.
    for (;;) {
        Remplissage r(aleas);
        if (r.remplit(54)) return r.grille;
    }
}

int creuse(const Chiffres& solution, Aleas& aleas, Symetrie symetrie, Chiffres& grille,
           std::array<std::uint8_t, 81>& ordre) {
    // The cells or pairs to try, as their lower cell, in a random order (Fisher-Yates).
    const int n = symetrie == Symetrie::demi_tour ? 41 : 81;
    std::uint8_t essais[81];
    for (int i = 0; i < n; ++i) essais[i] = static_cast<std::uint8_t>(i);
    for (int i = n - 1; i > 0; --i) {
        const int j = static_cast<int>(aleas.sous(static_cast<std::uint32_t>(i + 1)));
        std::swap(essais[i], essais[j]);
    }
    // The rules of the full grid, which every grid dug from it keeps.
    plan::Regles regles;
    {
        GrilleDepart pleine;
        for (int i = 0; i < 81; ++i) {
            pleine.decidee[i] = true;
            pleine.chiffre[i] = solution[i];
        }
        plan::Noeud racine;
        plan::charge(pleine, racine, regles);
    }
    Donnees donnees(solution);
    const Inevitables inevitables(solution);
    // One pass is enough for a minimal grid: a pair that cannot go now cannot go later either,
    // since removing more givens only adds solutions.
    int retires = 0;
    for (int k = 0; k < n; ++k) {
        const int c = essais[k], p = partenaire(c, symetrie);
        donnees.bascule(c);
        if (p != c) donnees.bascule(p);
        // The cheap answers first, the search last; each is exact.
        bool seule;
        if (donnees.forcee(c) && donnees.forcee(p))
            seule = true;
        else if (inevitables.touche_vide(donnees, c, p))
            seule = false;
        else
            seule = donnees.deduites(c, p) || donnees.unique(c, p, regles);
        if (seule) {
            ordre[retires++] = static_cast<std::uint8_t>(c);
        } else {
            donnees.bascule(c);
            if (p != c) donnees.bascule(p);
        }
    }
    for (int i = 0; i < 81; ++i) grille[i] = donnees.donnee(i) ? solution[i] : 0;
    return retires;
}

std::string_view nom_niveau(Niveau niveau) {
    constexpr std::string_view noms[nombre_niveaux] = {"Facile", "Moyen", "Difficile", "Expert",
                                                       "Diabolique"};
    return noms[static_cast<int>(niveau)];
}

std::optional<Niveau> niveau_de_nom(std::string_view nom) {
    for (int n = 0; n < nombre_niveaux; ++n) {
        const std::string_view connu = nom_niveau(static_cast<Niveau>(n));
        if (connu.size() != nom.size()) continue;
        bool egal = true;
        for (std::size_t i = 0; i < nom.size() && egal; ++i) {
            const char a = nom[i] >= 'A' && nom[i] <= 'Z' ? static_cast<char>(nom[i] + 32) : nom[i];
            const char b =
                connu[i] >= 'A' && connu[i] <= 'Z' ? static_cast<char>(connu[i] + 32) : connu[i];
            egal = a == b;
        }
        if (egal) return static_cast<Niveau>(n);
    }
    return std::nullopt;
}

std::string nom_tirage(Niveau niveau, std::uint64_t graine) {
    return std::string(nom_niveau(niveau)) + " n° " + std::to_string(graine);
}

std::uint64_t graine_du_niveau(Niveau niveau, std::uint64_t graine) {
    std::uint64_t z = graine + (static_cast<std::uint64_t>(niveau) + 1) * 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

std::uint64_t graine_essai(std::uint64_t graine, std::uint64_t k) {
    return graine + k * 0xD1B54A32D192ED03;
}

namespace {

// Grid k of a deal: made, rated and brought back to the band. True when it is dealt.
bool essai(Niveau niveau, std::uint64_t graine, std::uint64_t k, const OptionsTirage& options,
           Tirage& t) {
    const Bande b = bande(niveau);
    const auto dans_bande = [&](int c) { return c >= b.min && c <= b.max; };
    // Above a band that starts past 2.3 (the naked single), only whether singles solve a grid
    // counts, not whether hidden singles alone do: the bound is then below the band either way.
    const auto borne = [&](const Chiffres& g) {
        return b.min > 23 ? (resolue_par_singletons(g) ? 23 : 0) : cotation_au_plus(g);
    };
    std::array<std::uint8_t, 81> ordre;
    Aleas aleas(graine_essai(graine, k));
    t.solution = grille_pleine(aleas);
    const int retires = creuse(t.solution, aleas, options.symetrie, t.grille, ordre);
    t.essais = k + 1;
    if (options.controle) options.controle->essais.fetch_add(1, std::memory_order_relaxed);
    if (options.cotation) {
        const int au_plus = borne(t.grille);
        if (au_plus && au_plus < b.min) return false;
    }
    t.cotation = options.cotation ? options.cotation(t.grille, b.max) : 0;
    if (!options.cotation || dans_bande(t.cotation)) {
        t.donnees = compte_donnees(t.grille);
        return true;
    }
    if (options.minimale || t.cotation < b.min) return false;
    // Too hard: the most removals whose grid is rated at most the band's top. The givens
    // removed last come back first, one pair, then two, four...: a grid just above the band
    // mostly needs one or two back, and each rating of a grid still above it costs the most.
    // Then by halves between the last two tries. The grid with no removal is taken as rated
    // below the top, and is never dealt.
    // The search only asks whether a grid is rated at most the top: a grid that singles solve
    // is (they are the easiest steps), and its exact rating is only needed should it be the
    // one kept and its bound not fall below the band.
    int bas = 0, haut = retires, cotation_bas = 0;
    bool exacte = true; // cotation_bas is the rating, not a bound above it
    const auto sous_le_haut = [&](int k) {
        sans_retraits(t.solution, ordre, k, options.symetrie, t.grille);
        const int au_plus = borne(t.grille);
        const int c = au_plus && au_plus <= b.max ? au_plus : options.cotation(t.grille, b.max);
        if (c > 0 && c <= b.max) {
            bas = k, cotation_bas = c, exacte = c != au_plus;
            return true;
        }
        haut = k;
        return false;
    };
    for (int pas = 1; haut - pas > 0; pas *= 2)
        if (sous_le_haut(haut - pas)) break;
    while (haut - bas > 1) sous_le_haut((bas + haut) / 2);
    if (bas == 0 || (exacte && !dans_bande(cotation_bas)) || (!exacte && cotation_bas < b.min))
        return false;
    sans_retraits(t.solution, ordre, bas, options.symetrie, t.grille);
    if (!exacte) {
        cotation_bas = options.cotation(t.grille, b.max);
        if (!dans_bande(cotation_bas)) return false;
    }
    t.cotation = cotation_bas;
    t.donnees = compte_donnees(t.grille);
    return true;
}

bool annule(const OptionsTirage& options) {
    return options.controle && options.controle->annule.load(std::memory_order_relaxed);
}

} // namespace

std::optional<Tirage> tire(Niveau niveau, std::uint64_t graine_joueur,
                           const OptionsTirage& options) {
    // Mixed here, at the entry alone: the making of each grid stays that of a plain seed.
    const std::uint64_t graine = graine_du_niveau(niveau, graine_joueur);
    Tirage t;
    const int fils = options.cotation ? fils_de_calcul(options.fils) : 1;
    if (fils == 1) {
        for (std::uint64_t k = 0; !options.essais_max || k < options.essais_max; ++k) {
            if (annule(options)) return std::nullopt;
            if (essai(niveau, graine, k, options, t)) return t;
        }
        return std::nullopt;
    }
    // Each thread takes the next grid while none before it was dealt; every grid before the
    // lowest dealt one has been taken, and is finished before the threads are joined.
    constexpr std::uint64_t aucun = ~std::uint64_t{0};
    std::atomic<std::uint64_t> prochain{0}, premier{aucun};
    std::mutex verrou;
    std::exception_ptr erreur; // the first error of a rating, raised again here
    std::atomic<bool> arret{false};
    const auto travaille = [&] {
        Tirage essaye;
        for (;;) {
            const std::uint64_t k = prochain.fetch_add(1);
            if (k >= premier.load() || (options.essais_max && k >= options.essais_max) ||
                annule(options) || arret.load())
                return;
            try {
                if (!essai(niveau, graine, k, options, essaye)) continue;
            } catch (...) {
                const std::lock_guard<std::mutex> garde(verrou);
                if (!erreur) erreur = std::current_exception();
                arret = true;
                return;
            }
            const std::lock_guard<std::mutex> garde(verrou);
            if (k < premier.load()) {
                premier = k;
                t = essaye;
            }
        }
    };
    {
        std::vector<std::jthread> equipe;
        for (int i = 1; i < fils; ++i) equipe.emplace_back(travaille);
        travaille();
    }
    if (erreur) std::rethrow_exception(erreur);
    // A cancelled deal may have skipped a grid before the lowest found: nothing, as on one
    // thread.
    if (premier.load() == aucun || annule(options)) return std::nullopt;
    return t;
}

std::uint64_t graine_nouvelle() {
    std::random_device entropie;
    return 1 + (static_cast<std::uint64_t>(entropie()) << 32 | entropie()) % 999999;
}

} // namespace korvane
