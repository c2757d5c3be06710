#include "solver/generation.h"

#include <bit>
#include <exception>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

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
            for (int k = 0; k < 9; ++k)
                pose(b / 3 * 27 + b % 3 * 3 + k / 3 * 9 + k % 3, chiffres[k]);
        }
    }

    bool remplit(int restantes) {
        if (restantes == 0) return true;
        int meilleure = -1, nombre_min = 10;
        unsigned permis_min = 0;
        for (int i = 0; i < 81; ++i) {
            if (grille[i]) continue;
            const unsigned permis = ~(ligne_[i / 9] | colonne_[i % 9] | boite_[boite(i)]) & 0x3FE;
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
    static int boite(int i) { return i / 27 * 3 + i % 9 / 3; }
    void pose(int i, int d) {
        grille[i] = static_cast<std::uint8_t>(d);
        ligne_[i / 9] |= 1u << d;
        colonne_[i % 9] |= 1u << d;
        boite_[boite(i)] |= 1u << d;
    }
    void enleve(int i, int d) {
        grille[i] = 0;
        ligne_[i / 9] &= ~(1u << d);
        colonne_[i % 9] &= ~(1u << d);
        boite_[boite(i)] &= ~(1u << d);
    }

    Aleas& aleas_;
    unsigned ligne_[9] = {}, colonne_[9] = {}, boite_[9] = {};
};

// The decided cells of `g`, taken from a full grid, have exactly one completion: the free
// search stops at the second one.
bool unique(const GrilleDepart& g) {
    plan::Noeud racine;
    plan::Regles regles;
    plan::charge(g, racine, regles);
    RechercheLibre libre(regles, racine.ouvertes);
    RechercheLibre::Options options;
    options.limite = 2;
    return libre.compte(racine, options) == 1;
}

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

int cotation_au_plus(const Chiffres& grille) {
    GrilleDepart g;
    for (int i = 0; i < 81; ++i) {
        g.decidee[i] = grille[i] != 0;
        g.chiffre[i] = grille[i];
    }
    plan::Noeud e;
    plan::Regles regles;
    plan::charge(g, e, regles);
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

namespace {

// The cells of the 27 units (rows, columns, boxes) and the three units of each cell.
struct Unites {
    std::uint8_t cases[27][9];
    std::uint8_t de[81][3];
    constexpr Unites() : cases(), de() {
        for (int u = 0; u < 9; ++u)
            for (int i = 0; i < 9; ++i) {
                cases[u][i] = static_cast<std::uint8_t>(9 * u + i);
                cases[9 + u][i] = static_cast<std::uint8_t>(9 * i + u);
                cases[18 + u][i] =
                    static_cast<std::uint8_t>((u / 3 * 3 + i / 3) * 9 + u % 3 * 3 + i % 3);
            }
        for (int c = 0; c < 81; ++c) {
            de[c][0] = static_cast<std::uint8_t>(c / 9);
            de[c][1] = static_cast<std::uint8_t>(9 + c % 9);
            de[c][2] = static_cast<std::uint8_t>(18 + c / 27 * 3 + c % 9 / 3);
        }
    }
};
constexpr Unites unites;

// Candidates of each cell (bit d for digit d) as a person would keep them with the techniques
// rated up to 4.4 (the XYZ-wing): a grid they solve is rated at most that.
class Basique {
public:
    explicit Basique(const Chiffres& grille) {
        for (auto& c : cand_) c = 0x3FE;
        for (int c = 0; c < 81; ++c)
            if (grille[c] && !pose(c, grille[c])) contradiction_ = true;
    }

    bool resout() {
        while (!contradiction_ && poses_ < 81) {
            if (singles()) continue;
            if (contradiction_) return false;
            if (intersections() || sous_ensembles() || poissons() || x_chaines() || ailes())
                continue;
            return false;
        }
        return !contradiction_;
    }

private:
    bool pose(int c, int d) {
        if (!(cand_[c] & (1u << d)) || valeur_[c]) return false;
        valeur_[c] = static_cast<std::uint8_t>(d);
        cand_[c] = static_cast<std::uint16_t>(1u << d);
        ++poses_;
        for (int k = 0; k < 3; ++k)
            for (int p : unites.cases[unites.de[c][k]])
                if (p != c) retire(p, 1u << d);
        return true;
    }

    // True when something changed.
    bool retire(int c, unsigned masque) {
        if (valeur_[c] || !(cand_[c] & masque)) return false;
        cand_[c] = static_cast<std::uint16_t>(cand_[c] & ~masque);
        if (!cand_[c]) contradiction_ = true;
        return true;
    }

    bool singles() {
        bool avance = false;
        for (int c = 0; c < 81; ++c)
            if (!valeur_[c] && std::popcount(cand_[c]) == 1) {
                if (!pose(c, std::countr_zero(cand_[c]))) contradiction_ = true;
                avance = true;
            }
        for (int u = 0; u < 27 && !contradiction_; ++u)
            for (int d = 1; d <= 9; ++d) {
                int n = 0, ou = -1;
                bool place = false;
                for (int c : unites.cases[u]) {
                    if (valeur_[c] == d) place = true;
                    if (!valeur_[c] && (cand_[c] & (1u << d))) ++n, ou = c;
                }
                if (place) continue;
                if (n == 0) {
                    contradiction_ = true;
                    return true;
                }
                if (n == 1) avance = pose(ou, d) || avance;
            }
        return avance;
    }

    // Pointing and claiming: a digit of a box confined to one line, or of a line to one box.
    bool intersections() {
        bool avance = false;
        for (int b = 18; b < 27; ++b)
            for (int l = 0; l < 18; ++l) {
                unsigned dans = 0, hors_boite = 0, hors_ligne = 0;
                for (int c : unites.cases[b]) {
                    if (valeur_[c]) continue;
                    if (unites.de[c][0] == l || unites.de[c][1] == l)
                        dans |= cand_[c];
                    else
                        hors_ligne |= cand_[c];
                }
                if (!dans) continue;
                for (int c : unites.cases[l])
                    if (!valeur_[c] && unites.de[c][2] != b) hors_boite |= cand_[c];
                // In the box only on this line: off the rest of the line; and the reverse.
                const unsigned pointe = dans & ~hors_ligne & hors_boite;
                const unsigned reclame = dans & ~hors_boite & hors_ligne;
                if (pointe)
                    for (int c : unites.cases[l])
                        if (unites.de[c][2] != b) avance = retire(c, pointe) || avance;
                if (reclame)
                    for (int c : unites.cases[b])
                        if (unites.de[c][0] != l && unites.de[c][1] != l)
                            avance = retire(c, reclame) || avance;
            }
        return avance;
    }

    // Naked and hidden pairs and triples.
    bool sous_ensembles() {
        bool avance = false;
        for (int u = 0; u < 27; ++u) {
            int ouvertes[9], n = 0;
            for (int c : unites.cases[u])
                if (!valeur_[c]) ouvertes[n++] = c;
            if (n < 3) continue;
            // Where each digit can go, as positions among the open cells.
            unsigned places[10] = {};
            for (int i = 0; i < n; ++i)
                for (int d = 1; d <= 9; ++d)
                    if (cand_[ouvertes[i]] & (1u << d)) places[d] |= 1u << i;
            for (unsigned choix = 1; choix < (1u << n); ++choix) {
                const int k = std::popcount(choix);
                if (k < 2 || k > 3 || k >= n) continue;
                // Naked: k cells holding k digits between them.
                unsigned chiffres = 0;
                for (int i = 0; i < n; ++i)
                    if (choix & (1u << i)) chiffres |= cand_[ouvertes[i]];
                if (std::popcount(chiffres) == k)
                    for (int i = 0; i < n; ++i)
                        if (!(choix & (1u << i))) avance = retire(ouvertes[i], chiffres) || avance;
            }
            unsigned libres = 0;
            for (int d = 1; d <= 9; ++d)
                if (places[d]) libres |= 1u << d;
            for (unsigned choix = libres; choix; choix = (choix - 1) & libres) {
                const int k = std::popcount(choix);
                if (k < 2 || k > 3) continue;
                // Hidden: k digits confined to k cells, which keep only them.
                unsigned cases = 0;
                for (int d = 1; d <= 9; ++d)
                    if (choix & (1u << d)) cases |= places[d];
                if (std::popcount(cases) == k)
                    for (int i = 0; i < n; ++i)
                        if (cases & (1u << i))
                            avance = retire(ouvertes[i], 0x3FEu & ~choix) || avance;
            }
            if (avance) return true;
        }
        return avance;
    }

    // X-wing and swordfish, on rows and on columns.
    bool poissons() {
        bool avance = false;
        for (int d = 1; d <= 9; ++d)
            for (int sens = 0; sens < 2; ++sens) {
                // Positions of d in each base line (rows when sens is 0), 0 when placed.
                unsigned pos[9];
                unsigned bases = 0;
                for (int l = 0; l < 9; ++l) {
                    pos[l] = 0;
                    bool place = false;
                    for (int i = 0; i < 9; ++i) {
                        const int c = sens == 0 ? 9 * l + i : 9 * i + l;
                        if (valeur_[c] == d) place = true;
                        if (!valeur_[c] && (cand_[c] & (1u << d))) pos[l] |= 1u << i;
                    }
                    if (!place && pos[l]) bases |= 1u << l;
                }
                for (unsigned choix = bases; choix; choix = (choix - 1) & bases) {
                    const int k = std::popcount(choix);
                    if (k < 2 || k > 3) continue;
                    unsigned couvre = 0;
                    for (int l = 0; l < 9; ++l)
                        if (choix & (1u << l)) couvre |= pos[l];
                    if (std::popcount(couvre) != k) continue;
                    for (int l = 0; l < 9; ++l) {
                        if (choix & (1u << l)) continue;
                        for (int i = 0; i < 9; ++i)
                            if (couvre & (1u << i))
                                avance =
                                    retire(sens == 0 ? 9 * l + i : 9 * i + l, 1u << d) || avance;
                    }
                }
            }
        return avance;
    }

    static bool voit(int a, int b) {
        return a != b &&
               (a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3));
    }

    // Two strong links of a digit joined by a weak one (skyscraper, kite, turbot fish): one
    // of the two outer ends holds the digit, so no cell seeing both does.
    bool x_chaines() {
        bool avance = false;
        for (int d = 1; d <= 9; ++d) {
            std::uint8_t liens[27][2];
            int n = 0;
            for (int u = 0; u < 27; ++u) {
                int ou[2], k = 0;
                for (int c : unites.cases[u])
                    if (!valeur_[c] && (cand_[c] & (1u << d)) && k++ < 2) ou[k - 1] = c;
                if (k == 2)
                    liens[n][0] = static_cast<std::uint8_t>(ou[0]),
                    liens[n++][1] = static_cast<std::uint8_t>(ou[1]);
            }
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (i == j) continue;
                    for (int oi = 0; oi < 2; ++oi)
                        for (int oj = 0; oj < 2; ++oj) {
                            const int a1 = liens[i][oi], a2 = liens[i][1 - oi];
                            const int b1 = liens[j][oj], b2 = liens[j][1 - oj];
                            if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2 || !voit(a2, b1))
                                continue;
                            for (int c = 0; c < 81; ++c)
                                if (c != a1 && c != b2 && voit(c, a1) && voit(c, b2))
                                    avance = retire(c, 1u << d) || avance;
                        }
                }
            if (avance) return true;
        }
        return avance;
    }

    // XY-wing and XYZ-wing: the pivot's digits force one pincer to hold z, so no cell seeing
    // every cell that may hold it does.
    bool ailes() {
        bool avance = false;
        for (int p = 0; p < 81; ++p) {
            const int np = std::popcount(cand_[p]);
            if (valeur_[p] || np < 2 || np > 3) continue;
            for (int q = 0; q < 81; ++q) {
                if (valeur_[q] || std::popcount(cand_[q]) != 2 || !voit(p, q)) continue;
                for (int r = q + 1; r < 81; ++r) {
                    if (valeur_[r] || std::popcount(cand_[r]) != 2 || !voit(p, r)) continue;
                    const unsigned cq = cand_[q], cr = cand_[r], cp = cand_[p];
                    const unsigned z = cq & cr;
                    if (std::popcount(z) != 1) continue;
                    if (np == 2) {
                        // XY-wing: {x,y}, {x,z}, {y,z}.
                        if ((cp & z) || ((cq | cr) & ~z) != cp) continue;
                        for (int c = 0; c < 81; ++c)
                            if (c != q && c != r && voit(c, q) && voit(c, r))
                                avance = retire(c, z) || avance;
                    } else {
                        // XYZ-wing: {x,y,z}, {x,z}, {y,z}.
                        if ((cq | cr) != cp) continue;
                        for (int c = 0; c < 81; ++c)
                            if (c != p && voit(c, p) && voit(c, q) && voit(c, r))
                                avance = retire(c, z) || avance;
                    }
                    if (avance) return true;
                }
            }
        }
        return avance;
    }

    std::uint16_t cand_[81];
    std::uint8_t valeur_[81] = {};
    int poses_ = 0;
    bool contradiction_ = false;
};

} // namespace

int cotation_basique_au_plus(const Chiffres& grille) {
    Basique b(grille);
    return b.resout() ? 44 : 0;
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
    GrilleDepart g;
    for (int i = 0; i < 81; ++i) {
        g.decidee[i] = true;
        g.chiffre[i] = solution[i];
    }
    // The digits given in each row, column and box (bit d for digit d).
    unsigned ligne[9], colonne[9], boite[9];
    for (int u = 0; u < 9; ++u) ligne[u] = colonne[u] = boite[u] = 0x3FE;
    const auto bascule = [&](int c) {
        const unsigned b = 1u << solution[c];
        ligne[c / 9] ^= b;
        colonne[c % 9] ^= b;
        boite[c / 27 * 3 + c % 9 / 3] ^= b;
    };
    // The givens of its peers leave cell c one digit, its own.
    const auto forcee = [&](int c) {
        return (ligne[c / 9] | colonne[c % 9] | boite[c / 27 * 3 + c % 9 / 3]) ==
               (0x3FEu & ~(1u << solution[c]));
    };
    // One pass is enough for a minimal grid: a pair that cannot go now cannot go later either,
    // since removing more givens only adds solutions.
    int retires = 0;
    for (int k = 0; k < n; ++k) {
        const int c = essais[k], p = partenaire(c, symetrie);
        g.decidee[c] = g.decidee[p] = false;
        bascule(c);
        if (p != c) bascule(p);
        // Cells that the givens of their peers force make no second solution: no search.
        if ((forcee(c) && forcee(p)) || unique(g)) {
            ordre[retires++] = static_cast<std::uint8_t>(c);
        } else {
            g.decidee[c] = g.decidee[p] = true;
            bascule(c);
            if (p != c) bascule(p);
        }
    }
    for (int i = 0; i < 81; ++i) grille[i] = g.decidee[i] ? solution[i] : 0;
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

std::uint64_t graine_essai(std::uint64_t graine, std::uint64_t k) {
    return graine + k * 0xD1B54A32D192ED03;
}

namespace {

// Grid k of a deal: made, rated and brought back to the band. True when it is dealt.
bool essai(Niveau niveau, std::uint64_t graine, std::uint64_t k, const OptionsTirage& options,
           Tirage& t) {
    const Bande b = bande(niveau);
    const auto dans_bande = [&](int c) { return c >= b.min && c <= b.max; };
    std::array<std::uint8_t, 81> ordre;
    Aleas aleas(graine_essai(graine, k));
    t.solution = grille_pleine(aleas);
    const int retires = creuse(t.solution, aleas, options.symetrie, t.grille, ordre);
    t.essais = k + 1;
    if (options.controle) options.controle->essais.fetch_add(1, std::memory_order_relaxed);
    if (options.cotation) {
        int au_plus = cotation_au_plus(t.grille);
        // Expert and up: most grids that singles do not solve yield to the basic techniques,
        // which cost far less to spot here than a rating.
        if (!au_plus && b.min > 44) au_plus = cotation_basique_au_plus(t.grille);
        if (au_plus && au_plus < b.min) return false;
    }
    t.cotation = options.cotation ? options.cotation(t.grille, b.max) : 0;
    if (!options.cotation || dans_bande(t.cotation)) {
        t.donnees = compte_donnees(t.grille);
        return true;
    }
    if (options.minimale || t.cotation < b.min) return false;
    // Too hard: the most removals whose grid is rated at most the band's top, by halves. The
    // grid with no removal is taken as rated below it, and is never dealt.
    int bas = 0, haut = retires, cotation_bas = 0;
    while (haut - bas > 1) {
        const int milieu = (bas + haut) / 2;
        sans_retraits(t.solution, ordre, milieu, options.symetrie, t.grille);
        const int c = options.cotation(t.grille, b.max);
        if (c > 0 && c <= b.max)
            bas = milieu, cotation_bas = c;
        else
            haut = milieu;
    }
    if (bas == 0 || !dans_bande(cotation_bas)) return false;
    sans_retraits(t.solution, ordre, bas, options.symetrie, t.grille);
    t.cotation = cotation_bas;
    t.donnees = compte_donnees(t.grille);
    return true;
}

bool annule(const OptionsTirage& options) {
    return options.controle && options.controle->annule.load(std::memory_order_relaxed);
}

} // namespace

std::optional<Tirage> tire(Niveau niveau, std::uint64_t graine, const OptionsTirage& options) {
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
