// The chains: loops of bivalue cells, forcing chains on the links of the grid, Nishio, forcing
// chains from every candidate of a cell or every place of a digit in a unit, and the dynamic
// forms where every single found along the way counts, nested as deep as the grid needs.
//
// A link is a candidate assumed true (on) or false (off): node = candidate x 2 + on. Each
// propagation keeps, for every node it reaches, the nodes it follows from, so that the length
// of the reasoning behind a conclusion (its ancestors) rates the step.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "solver/raisonnement_interne.h"

namespace korvane::raisonnement {

namespace {

constexpr int noeuds = 81 * 9 * 2;

inline int noeud(int c, int d, bool vrai) {
    return (c * 9 + d) * 2 + (vrai ? 1 : 0);
}
inline int case_de(int n) {
    return n / 18;
}
inline int chiffre_de(int n) {
    return (n / 2) % 9;
}
inline bool vrai(int n) {
    return n & 1;
}

// A chain as the explanation reads it, in nodes: its links in order, each with its rule and
// supports, those of this chain (`ici`) and those of the chains around it (`haut`: candidates
// they ruled out before this one started).
struct ChaineBrute {
    struct Lien {
        int noeud = 0;
        Regle regle = Regle::hypothese;
        int unite = -1, unite2 = -1;
        std::vector<int> ici, haut;
        int sous = -1; // a nested link: its chain in `sous`
    };
    std::vector<Lien> liens;
    std::vector<ChaineBrute> sous;
    std::vector<int> contradiction_ici, contradiction_haut;
    int case_vide = -1, unite_vide = -1;
    std::vector<int> haut; // every node of the chains around that it rests on
};

enum class Mode : std::uint8_t {
    statique,  // only the grid's own links: bivalue cells and digits with two places
    nishio,    // one digit: its placements and the places they leave
    dynamique, // every single the assumptions make, on all digits
};

// The work of a search for nested chains, in sub-chains tried one level down or deeper: once a
// first chain is found, the search for a cheaper one stops at a ceiling (a start cut short is
// dropped whole, so that the chain kept is the one the explanation finds again).
// The ceiling is above a whole search's work at the level it first applies to on the hardest
// known grids (170,000 to 200,000 sub-chains per step, 0.4 to 0.5 s), where the cheapest chain
// turned up anywhere from the 3,000th to the 160,000th; it bounds the rare start that runs
// far longer.
struct Travail {
    long fait = 0;
    long plafond = -1; // none below 0
    bool abandon = false;
};
thread_local Travail travail;
constexpr long travail_apres_premiere = 300000;

struct Propagation {
    Mode mode = Mode::statique;
    // In static mode, the engine's state it starts from: the digits' places there give each
    // unit's strong link at once.
    const Moteur* grille = nullptr;
    int niveau = 0; // nested forcing chains tried when the singles stop
    // Dynamic chains "plus": when the singles stop, the intersections and the pairs that the
    // branch's removals make are applied too, each a link resting on those removals.
    bool plus = false;
    std::uint16_t base[81];
    std::uint16_t cand[81];
    std::uint32_t marque[noeuds];
    std::uint32_t generation = 0;
    std::uint16_t debut[noeuds];
    std::uint8_t nb_parents[noeuds];
    std::uint8_t lien_y[noeuds]; // reached through a cell's last candidate
    std::uint8_t prof[noeuds];   // links from the start
    // What a node weighs in the length of a chain: 1 for a link, the length of the sub-chain
    // behind a node a nested chain set.
    std::uint16_t poids[noeuds];
    // A node a "plus" rule set: the rule (0 for none, else 1 + the kind below), its unit, and
    // what the explanation needs to name its supports: the other unit of an intersection, the
    // two cells of a pair and its digits.
    enum : std::uint8_t { par_intersection = 1, par_paire_nue, par_paire_cachee };
    std::uint8_t genre[noeuds];
    std::uint8_t plus_u[noeuds], plus_a[noeuds], plus_b[noeuds];
    std::uint16_t plus_chiffres[noeuds];
    int limite = 1000; // nodes further than this are not set
    std::uint16_t reserve[noeuds * 10];
    int pris = 0;
    std::uint16_t file[noeuds];
    int tete = 0, fin = 0;
    // The contradiction: two nodes (a node and its opposite), or the off nodes of a cell or
    // unit left empty.
    bool contredit = false;
    std::uint16_t raison[9];
    int nb_raison = 0;
    std::uint32_t vu[noeuds];
    std::uint32_t tour = 0;
    std::unique_ptr<Propagation> dessous; // for nested chains
    // Only to explain a step: the candidates before it, and each nested refutation's chain.
    bool enregistre = false;
    const std::uint16_t* avant = nullptr;
    std::vector<std::pair<int, ChaineBrute>> refutations;
    std::vector<int> rang; // each node's place in the queue
    Moteur branche;        // the branch's candidates, for static sub-chains

    bool a(int n) const { return marque[n] == generation; }

    void part_de(const std::uint16_t* candidats) {
        ++generation;
        if (generation == 0) {
            for (auto& x : marque) x = 0;
            generation = 1;
        }
        for (int c = 0; c < 81; ++c) base[c] = cand[c] = candidats[c];
        pris = tete = fin = 0;
        contredit = false;
        nb_raison = 0;
        if (enregistre) refutations.clear();
    }

    void contradiction(const std::uint16_t* r, int n) {
        if (contredit) return;
        contredit = true;
        nb_raison = n;
        for (int i = 0; i < n; ++i) raison[i] = r[i];
    }

    // Sets node n with its parents; a node whose opposite is set is a contradiction.
    void pose(int n, const std::uint16_t* parents, int k, bool par_case, int w = 1) {
        if (a(n) || contredit) return;
        int p = 0;
        for (int i = 0; i < k; ++i) p = std::max(p, prof[parents[i]] + 1);
        if (p > limite) return; // too long to beat the step already found
        if (pris + k > static_cast<int>(std::size(reserve))) return;
        prof[n] = static_cast<std::uint8_t>(std::min(p, 255));
        marque[n] = generation;
        debut[n] = static_cast<std::uint16_t>(pris);
        nb_parents[n] = static_cast<std::uint8_t>(k);
        poids[n] = static_cast<std::uint16_t>(w);
        genre[n] = 0;
        lien_y[n] = par_case;
        for (int i = 0; i < k; ++i) reserve[pris++] = parents[i];
        file[fin++] = static_cast<std::uint16_t>(n);
        if (a(n ^ 1)) {
            const std::uint16_t r[2] = {static_cast<std::uint16_t>(n),
                                        static_cast<std::uint16_t>(n ^ 1)};
            contradiction(r, 2);
        }
    }

    void traite_vrai(int n) {
        const int c = case_de(n), d = chiffre_de(n);
        const std::uint16_t p = static_cast<std::uint16_t>(n);
        if (mode != Mode::nishio)
            for (unsigned x = cand[c] & ~(1u << d); x; x &= x - 1)
                pose(noeud(c, std::countr_zero(x), false), &p, 1, false);
        // A candidate already gone is a node already set: the static mode reads the cells
        // that held the digit at the start, in the same order.
        if (mode == Mode::statique) {
            pour_chaque(tables().vues[c] & grille->ou[d],
                        [&](int q) { pose(noeud(q, d, false), &p, 1, false); });
            return;
        }
        for (const int q : tables().pairs[c])
            if (cand[q] >> d & 1) pose(noeud(q, d, false), &p, 1, false);
    }

    void traite_faux(int n) {
        const Tables& t = tables();
        const int c = case_de(n), d = chiffre_de(n);
        cand[c] &= static_cast<std::uint16_t>(~(1u << d));
        std::uint16_t parents[9];
        if (mode == Mode::statique) {
            if (nb(base[c]) == 2) {
                const int x = std::countr_zero(static_cast<unsigned>(base[c] & ~(1u << d)));
                const std::uint16_t p = static_cast<std::uint16_t>(n);
                pose(noeud(c, x, true), &p, 1, true);
            }
        } else if (mode == Mode::dynamique) {
            if (nb(cand[c]) == 1) {
                const int x = std::countr_zero(static_cast<unsigned>(cand[c]));
                int k = 0;
                for (unsigned y = base[c] & ~(1u << x); y; y &= y - 1)
                    parents[k++] = static_cast<std::uint16_t>(noeud(c, std::countr_zero(y), false));
                pose(noeud(c, x, true), parents, k, true);
            } else if (cand[c] == 0) {
                int k = 0;
                for (unsigned y = base[c]; y; y &= y - 1)
                    parents[k++] = static_cast<std::uint16_t>(noeud(c, std::countr_zero(y), false));
                contradiction(parents, k);
            }
        }
        if (mode == Mode::statique) {
            const std::uint16_t p = static_cast<std::uint16_t>(n);
            for (int k = 0; k < 3; ++k) {
                const int u = unites_de_case[c][k];
                const unsigned places = grille->pos[u][d];
                if (nb(places) == 2)
                    pose(
                        noeud(unites[u][std::countr_zero(places & ~(1u << t.rang[c][k]))], d, true),
                        &p, 1, false);
            }
            return;
        }
        for (const int u : unites_de_case[c]) {
            int places = 0, seule = -1, k = 0, avant = 0;
            (void)seule;
            bool deja = false;
            for (int i = 0; i < 9; ++i) {
                const int q = unites[u][i];
                if (!(base[q] >> d & 1)) continue;
                ++avant;
                if (a(noeud(q, d, true))) deja = true;
                if (cand[q] >> d & 1) {
                    ++places;
                    seule = q;
                } else {
                    parents[k++] = static_cast<std::uint16_t>(noeud(q, d, false));
                }
            }
            if (avant == 0 || deja) continue;
            if (places == 1) {
                pose(noeud(seule, d, true), parents, k, false);
            } else if (places == 0) {
                contradiction(parents, k);
            }
        }
    }

    // Runs from the nodes set so far until nothing follows or a contradiction.
    bool avance() {
        while (!contredit) {
            while (tete < fin && !contredit) {
                const int n = file[tete++];
                if (vrai(n))
                    traite_vrai(n);
                else
                    traite_faux(n);
            }
            if (contredit) break;
            if (plus && regles_plus()) continue;
            if (niveau == 0 || !imbrique()) break;
        }
        return contredit;
    }

    // The removals of this branch among the cells of `s` for the digits of `chiffres`, as
    // parents: what a pattern found on the branch's candidates rests on.
    int retires(Cases s, unsigned chiffres, std::uint16_t* parents, int k) {
        pour_chaque(s, [&](int c) {
            for (unsigned x = base[c] & ~cand[c] & chiffres; x && k < 24; x &= x - 1)
                parents[k++] = static_cast<std::uint16_t>(noeud(c, std::countr_zero(x), false));
        });
        return k;
    }

    // Sets false digit d of the cells of `cibles` that still hold it, from `parents`, by the
    // rule `g` of unit u (with `a1`, `b1` and `chiffres` as `genre` describes them).
    bool retire(Cases cibles, int d, const std::uint16_t* parents, int k, std::uint8_t g, int u,
                int a1, int b1 = 0, unsigned chiffres = 0) {
        bool vu = false;
        pour_chaque(cibles, [&](int q) {
            const int n = noeud(q, d, false);
            if (!(cand[q] >> d & 1) || a(n)) return;
            pose(n, parents, k, false);
            if (!a(n)) return; // a node too deep is not set
            vu = true;
            genre[n] = g;
            plus_u[n] = static_cast<std::uint8_t>(u);
            plus_a[n] = static_cast<std::uint8_t>(a1);
            plus_b[n] = static_cast<std::uint8_t>(b1);
            plus_chiffres[n] = static_cast<std::uint16_t>(chiffres);
        });
        return vu;
    }

    // The intersections (pointing, claiming), naked and hidden pairs that the branch's
    // removals make, applied once the singles stop. True when any removes a candidate.
    bool regles_plus() {
        const Tables& t = tables();
        bool vu = false;
        std::uint16_t parents[24];
        for (int u = 0; u < 27 && !contredit; ++u) {
            unsigned ou_d[9] = {};
            for (int i = 0; i < 9; ++i)
                for (unsigned x = cand[unites[u][i]]; x; x &= x - 1)
                    ou_d[std::countr_zero(x)] |= 1u << i;
            for (int d = 0; d < 9 && !contredit; ++d) {
                const unsigned p = ou_d[d];
                if (nb(p) < 2) continue;
                // A digit of unit u confined to its meeting with another unit leaves the other.
                const Croisement* xs = u < 18 ? t.boites_de_ligne[u] : t.lignes_de_boite[u - 18];
                for (int i = 0; i < (u < 18 ? 3 : 6); ++i) {
                    const Croisement& x = xs[i];
                    if (p & ~x.ici) continue;
                    const int k = retires(t.dans[u].sauf(t.dans[x.autre]), 1u << d, parents, 0);
                    if (!k) continue;
                    vu = retire(t.dans[x.autre].sauf(t.dans[u]), d, parents, k, par_intersection, u,
                                x.autre) ||
                         vu;
                }
                // Hidden pair: two digits with the same two places.
                for (int e = d + 1; e < 9; ++e) {
                    if (ou_d[e] != p || nb(p) != 2) continue;
                    const Cases deux = cases_unite(u, p);
                    const int k = retires(t.dans[u].sauf(deux), (1u << d) | (1u << e), parents, 0);
                    if (!k) continue;
                    const int c1 = unites[u][std::countr_zero(p)];
                    const int c2 = unites[u][31 - std::countl_zero(p)];
                    for (int f = 0; f < 9; ++f)
                        if (f != d && f != e)
                            vu = retire(deux, f, parents, k, par_paire_cachee, u, c1, c2,
                                        (1u << d) | (1u << e)) ||
                                 vu;
                }
            }
            // Naked pair: two cells with the same two candidates.
            for (int i = 0; i < 9 && !contredit; ++i) {
                const int a1 = unites[u][i];
                if (nb(cand[a1]) != 2 || nb(base[a1]) < 2) continue;
                for (int j = i + 1; j < 9; ++j) {
                    const int b1 = unites[u][j];
                    if (cand[b1] != cand[a1]) continue;
                    Cases deux;
                    deux.ajoute(a1);
                    deux.ajoute(b1);
                    const int k = retires(deux, 0x1ff, parents, 0);
                    if (!k) continue;
                    for (unsigned x = cand[a1]; x; x &= x - 1)
                        vu = retire(t.dans[u].sauf(deux), std::countr_zero(x), parents, k,
                                    par_paire_nue, u, a1, b1, cand[a1]) ||
                             vu;
                }
            }
        }
        return vu;
    }

    static Cases cases_unite(int u, unsigned positions) {
        Cases s;
        for (unsigned x = positions; x; x &= x - 1) s.ajoute(unites[u][std::countr_zero(x)]);
        return s;
    }

    // Nested chains: a candidate whose assumption leads, one level down, to a contradiction is
    // set false here. True when one was found.
    bool imbrique() {
        if (!dessous) {
            dessous = std::make_unique<Propagation>();
        }
        Propagation& s = *dessous;
        // The sub-chains of each level: the grid's own links on the branch's candidates
        // (alternating chains), then dynamic chains, then nested ones.
        const bool statique = niveau == 1;
        s.mode = statique ? Mode::statique : Mode::dynamique;
        s.niveau = niveau <= 2 ? 0 : niveau - 1;
        s.plus = s.niveau > 0;
        s.enregistre = enregistre;
        s.avant = avant;
        // Past the first level, a sub-chain weighs its whole length: a chain whose sub-chain
        // alone reaches the depth allowed here cannot rate below the best one found.
        const bool entieres = niveau >= 2;
        if (entieres) s.limite = limite - 1;
        if (statique) {
            for (int c = 0; c < 81; ++c) {
                branche.valeur[c] = grille->valeur[c];
                branche.cand[c] = grille->valeur[c] ? 0 : cand[c];
            }
            branche.prepare();
            s.grille = &branche;
        }
        // Every candidate is tried on the same state, then all those refuted are set.
        std::uint16_t refutes[81 * 9 * 2], longueurs[81 * 9 * 2];
        int n = 0;
        for (int c = 0; c < 81; ++c) {
            if (nb(cand[c]) < 2) continue;
            for (unsigned x = cand[c]; x; x &= x - 1) {
                const int d = std::countr_zero(x);
                if (a(noeud(c, d, true))) continue;
                for (const bool suppose : {true, false}) {
                    if (!suppose && !statique) continue;
                    if (++travail.fait > travail.plafond && travail.plafond >= 0) {
                        travail.abandon = true;
                        return false;
                    }
                    s.part_de(cand);
                    s.pose(noeud(c, d, suppose), nullptr, 0, false);
                    if (!s.avance()) continue;
                    // Alternating sub-chains weigh a quarter of their length (the first nested
                    // chain found is the step at this level); deeper ones their whole length
                    // (the cheapest chain found is).
                    const int l = std::min(s.ancetres_contradiction(), 60000);
                    if (entieres && l > limite) continue; // too long to beat the best chain
                    longueurs[n] = static_cast<std::uint16_t>(entieres ? l : 1 + (l - 1) / 4);
                    refutes[n++] = static_cast<std::uint16_t>(noeud(c, d, !suppose));
                    if (enregistre)
                        refutations.emplace_back(noeud(c, d, !suppose), s.extrait(nullptr));
                }
            }
        }
        // Each sub-chain is one link resting on this branch's start, weighing with its length.
        const std::uint16_t p = file[0];
        for (int i = 0; i < n; ++i) pose(refutes[i], &p, 1, false, longueurs[i]);
        return n > 0;
    }

    // The number of nodes behind the given ones, themselves included.
    int ancetres(const std::uint16_t* depart, int k, bool* x_seul = nullptr,
                 bool* y_seul = nullptr) {
        ++tour;
        if (tour == 0) {
            for (auto& v : vu) v = 0;
            tour = 1;
        }
        std::uint16_t pile[noeuds];
        int h = 0, total = 0;
        bool x = true, y = true;
        for (int i = 0; i < k; ++i)
            if (vu[depart[i]] != tour) {
                vu[depart[i]] = tour;
                pile[h++] = depart[i];
            }
        while (h) {
            const int n = pile[--h];
            total += poids[n];
            // X: one digit throughout; Y: every true node found as a cell's last candidate
            if (chiffre_de(n) != chiffre_de(depart[0])) x = false;
            if (vrai(n) && nb_parents[n] && !lien_y[n]) y = false;
            for (int i = 0; i < nb_parents[n]; ++i) {
                const int p = reserve[debut[n] + i];
                if (vu[p] != tour) {
                    vu[p] = tour;
                    pile[h++] = static_cast<std::uint16_t>(p);
                }
            }
        }
        if (x_seul) *x_seul = x;
        if (y_seul) *y_seul = y;
        return total;
    }

    int ancetres_contradiction(bool* x_seul = nullptr, bool* y_seul = nullptr) {
        return ancetres(raison, nb_raison, x_seul, y_seul);
    }

    // The node of candidate (q, y) false as a support: set here, or ruled out before this chain
    // started (by the chains around it).
    void appui_faux(int q, int y, std::vector<int>& ici, std::vector<int>& haut) const {
        const int f = noeud(q, y, false);
        (base[q] >> y & 1 ? ici : haut).push_back(f);
    }
    // Whether every candidate of cell c but those of `sauf`, or every place of digit d in unit u
    // but cell c, was ruled out before this chain started or here before the `avant_rang`-th
    // node of the queue (a link rests on what was known when it was set); then the nodes that
    // rule them out.
    bool fait_avant(int n, int avant_rang) const { return a(n) && rang[n] < avant_rang; }
    bool case_videe(int c, unsigned sauf, int avant_rang) const {
        for (unsigned y = avant[c] & ~sauf; y; y &= y - 1)
            if ((base[c] >> std::countr_zero(y) & 1) &&
                !fait_avant(noeud(c, std::countr_zero(y), false), avant_rang))
                return false;
        return true;
    }
    bool unite_videe(int u, int c, int d, int avant_rang) const {
        for (const int q : unites[u])
            if (q != c && (avant[q] >> d & 1) && (base[q] >> d & 1) &&
                !fait_avant(noeud(q, d, false), avant_rang))
                return false;
        return true;
    }
    void supports_case(int c, unsigned sauf, std::vector<int>& ici, std::vector<int>& haut) const {
        for (unsigned y = avant[c] & ~sauf; y; y &= y - 1)
            appui_faux(c, std::countr_zero(y), ici, haut);
    }
    void supports_unite(int u, int c, int d, std::vector<int>& ici, std::vector<int>& haut) const {
        for (const int q : unites[u])
            if (q != c && (avant[q] >> d & 1)) appui_faux(q, d, ici, haut);
    }

    // The link of node n set by a "plus" rule: every candidate the pattern needs gone.
    void lien_plus(int n, ChaineBrute::Lien& l) const {
        const Tables& t = tables();
        const int d = chiffre_de(n), u = plus_u[n];
        l.unite = u;
        if (genre[n] == par_intersection) {
            l.regle = Regle::intersection;
            l.unite2 = plus_a[n];
            pour_chaque(t.dans[u].sauf(t.dans[plus_a[n]]), [&](int q) {
                if (avant[q] >> d & 1) appui_faux(q, d, l.ici, l.haut);
            });
            return;
        }
        l.regle = Regle::paire;
        const unsigned chiffres = plus_chiffres[n];
        if (genre[n] == par_paire_nue) {
            for (const int q : {static_cast<int>(plus_a[n]), static_cast<int>(plus_b[n])})
                for (unsigned y = avant[q] & ~chiffres; y; y &= y - 1)
                    appui_faux(q, std::countr_zero(y), l.ici, l.haut);
            return;
        }
        for (const int q : unites[u])
            if (q != plus_a[n] && q != plus_b[n])
                for (unsigned y = avant[q] & chiffres; y; y &= y - 1)
                    appui_faux(q, std::countr_zero(y), l.ici, l.haut);
    }

    // The link of node n with its rule and every support.
    ChaineBrute::Lien lien_de(int n) const {
        ChaineBrute::Lien l;
        l.noeud = n;
        const int c = case_de(n), d = chiffre_de(n);
        if (n == file[0]) return l;
        for (const auto& [refute, chaine] : refutations)
            if (refute == n) {
                l.regle = Regle::sous_chaine;
                for (const int h : chaine.haut) (a(h) ? l.ici : l.haut).push_back(h);
                return l;
            }
        if (genre[n]) {
            lien_plus(n, l);
            return l;
        }
        if (!vrai(n)) {
            const int p = reserve[debut[n]];
            l.regle = case_de(p) == c ? Regle::exclusion : Regle::voisin;
            l.ici.push_back(p);
            return l;
        }
        if (lien_y[n]) {
            l.regle = Regle::case_seule;
            supports_case(c, 1u << d, l.ici, l.haut);
            return l;
        }
        l.regle = Regle::unite_seule;
        for (const int u : unites_de_case[c])
            if (unite_videe(u, c, d, rang[n])) {
                l.unite = u;
                supports_unite(u, c, d, l.ici, l.haut);
                break;
            }
        return l;
    }

    // The chain behind the contradiction (`cible` null) or behind node *cible: every node it
    // rests on, in the order they were set, each with its supports.
    ChaineBrute extrait(const int* cible) {
        rang.assign(noeuds, noeuds);
        for (int j = 0; j < fin; ++j) rang[file[j]] = j;
        ChaineBrute b;
        std::vector<int> depart;
        if (cible) {
            depart.push_back(*cible);
        } else if (nb_raison == 2 && raison[0] == (raison[1] ^ 1)) {
            b.contradiction_ici = {raison[0], raison[1]};
        } else if (nb_raison > 0) {
            const int c = case_de(raison[0]), d = chiffre_de(raison[0]);
            if (case_videe(c, 0, fin)) {
                b.case_vide = c;
                supports_case(c, 0, b.contradiction_ici, b.contradiction_haut);
            } else {
                for (const int u : unites_de_case[c])
                    if (unite_videe(u, -1, d, fin)) {
                        b.unite_vide = u;
                        supports_unite(u, -1, d, b.contradiction_ici, b.contradiction_haut);
                        break;
                    }
            }
        }
        for (const int n : b.contradiction_ici) depart.push_back(n);
        std::map<int, ChaineBrute::Lien> liens;
        while (!depart.empty()) {
            const int n = depart.back();
            depart.pop_back();
            if (liens.count(n)) continue;
            ChaineBrute::Lien l = lien_de(n);
            for (const int p : l.ici) depart.push_back(p);
            liens.emplace(n, std::move(l));
        }
        std::vector<int> haut = b.contradiction_haut;
        for (int j = 0; j < fin; ++j) {
            const auto it = liens.find(file[j]);
            if (it == liens.end()) continue;
            ChaineBrute::Lien& l = it->second;
            haut.insert(haut.end(), l.haut.begin(), l.haut.end());
            if (l.regle == Regle::sous_chaine)
                for (auto& [refute, chaine] : refutations)
                    if (refute == l.noeud) {
                        l.sous = static_cast<int>(b.sous.size());
                        b.sous.push_back(std::move(chaine));
                        break;
                    }
            b.liens.push_back(std::move(l));
        }
        std::sort(haut.begin(), haut.end());
        haut.erase(std::unique(haut.begin(), haut.end()), haut.end());
        b.haut = std::move(haut);
        return b;
    }

    // The chains behind the contradiction, each from the start, into the step.
    void ecrit_chaine(Etape& e) {
        e.longueur = 0;
        e.separation = 0;
        for (int b = 0; b < std::min(nb_raison, 2); ++b) {
            std::uint16_t inverse[24];
            int k = 0;
            for (int x = raison[b]; k < 24;) {
                inverse[k++] = static_cast<std::uint16_t>(x);
                if (!nb_parents[x]) break;
                x = reserve[debut[x]];
            }
            if (b == 1) e.separation = e.longueur;
            for (int i = 0; i < k; ++i) e.chaine[e.longueur++] = inverse[k - 1 - i];
        }
    }
};

Propagation& propagation(int i) {
    thread_local std::unique_ptr<Propagation> p[10];
    if (!p[i]) p[i] = std::make_unique<Propagation>();
    return *p[i];
}

// The furthest depth a chain may reach and still rate below `meilleure` (when found), given
// that its length is at least depth + `ecart` and rates base + supplement(length).
int limite_pour(int base, int ecart, const Etape& meilleure, bool trouve) {
    if (!trouve) return 1000;
    // Asked again at every start until a better step is found, and up to 250 lengths to rate:
    // the last answer is kept.
    thread_local int cle_base = -1, cle_ecart = 0, cle_note = 0, derniere = 0;
    if (base == cle_base && ecart == cle_ecart && meilleure.difficulte == cle_note) return derniere;
    int d = 0;
    while (d < 250 && base + supplement_longueur(d + 1 + ecart) < meilleure.difficulte) ++d;
    cle_base = base;
    cle_ecart = ecart;
    cle_note = meilleure.difficulte;
    derniere = d;
    return d;
}

void commence(Etape& e, Technique t, int difficulte) {
    e = Etape{};
    e.technique = t;
    e.difficulte = difficulte;
}

// Loops of bivalue cells, each seeing the next and sharing a digit with it: on every link,
// the digit cannot be elsewhere in cells seeing both ends. Every simple loop is tried, from its
// least cell, as deep as one could still rate below the best: the shortest loop from a cell
// may remove nothing or pass a cell twice where a longer one removes candidates.
bool cycle_y(const Moteur& m, Etape& meilleure, bool& trouve) {
    const Tables& t = tables();
    Cases bivalues;
    pour_chaque(m.ouvertes, [&](int c) {
        if (nb(m.cand[c]) == 2) bivalues.ajoute(c);
    });
    bool vu_ici = false;
    // A loop of k cells closes from depth k - 1 and rates 6.5 + supplement(2 k - 2); of two
    // loops rated alike, the shorter is the easier to follow.
    const auto meilleure_que = [&](int v, int k) {
        return !trouve || v < meilleure.difficulte ||
               (vu_ici && v == meilleure.difficulte && k < meilleure.longueur);
    };
    const auto plus_profond = [&] {
        int p = 12;
        while (p > 0 && !meilleure_que(65 + supplement_longueur(2 * p), p + 1)) --p;
        return p;
    };
    int cellules[13], entree[13]; // the loop so far, and the digit each cell was entered by
    Cases dans_boucle;
    int profondeur_max = 0;
    // The loop of k cells closed back on its first: its removals, and the step if it is better.
    const auto ferme = [&](int k) {
        const int v = 65 + supplement_longueur(2 * k - 2);
        if (!meilleure_que(v, k)) return;
        Etape e;
        commence(e, Technique::cycle_y, v);
        bool retire = false;
        for (int i = 0; i < k; ++i) {
            const int a = cellules[i], b = cellules[(i + 1) % k];
            const int d = entree[(i + 1) % k];
            pour_chaque((t.vues[a] & t.vues[b] & m.ou[d]).sauf(dans_boucle), [&](int c) {
                e.retraits[c] |= static_cast<std::uint16_t>(1u << d);
                retire = true;
            });
        }
        if (!retire) return;
        pour_chaque(dans_boucle, [&](int c) { e.appuis[c] = m.cand[c]; });
        e.longueur = k;
        for (int i = 0; i < k; ++i) e.chaine[i] = static_cast<std::uint16_t>(cellules[i] * 18);
        meilleure = e;
        trouve = vu_ici = true;
        profondeur_max = plus_profond();
    };
    const auto suit = [&](auto&& self, int profondeur) -> void {
        const int c = cellules[profondeur];
        const int y =
            std::countr_zero(static_cast<unsigned>(m.cand[c] & ~(1u << entree[profondeur])));
        pour_chaque(t.vues[c] & bivalues & m.ou[y], [&](int q) {
            if (q == cellules[0]) {
                if (y == entree[0] && profondeur >= 3) ferme(profondeur + 1);
                return;
            }
            if (q < cellules[0] || dans_boucle.contient(q) || profondeur >= profondeur_max) return;
            cellules[profondeur + 1] = q;
            entree[profondeur + 1] = y;
            dans_boucle.ajoute(q);
            self(self, profondeur + 1);
            dans_boucle.enleve(q);
        });
    };
    pour_chaque(bivalues, [&](int c1) {
        for (unsigned x0m = m.cand[c1]; x0m; x0m &= x0m - 1) {
            profondeur_max = plus_profond();
            if (profondeur_max < 3) return;
            cellules[0] = c1;
            entree[0] = std::countr_zero(x0m);
            dans_boucle = {};
            dans_boucle.ajoute(c1);
            suit(suit, 0);
        }
    });
    return vu_ici;
}

// Loops of alternating links, strong (the only other candidate of a cell, the only other place
// of a digit in a unit) and weak: every weak link of the loop becomes strong, so a digit seen
// by both ends of a weak link between cells, or another candidate of a cell holding a weak
// link, goes. A loop of one digit rates like an X-cycle, one of bivalue cells like a Y-cycle.
void cycles(const Moteur& m, Etape& meilleure, bool& trouve) {
    const Tables& t = tables();
    Propagation& p = propagation(0);
    p.mode = Mode::statique;
    p.grille = &m;
    p.niveau = 0;
    pour_chaque(m.ouvertes, [&](int c) {
        for (unsigned x = m.cand[c]; x; x &= x - 1) {
            const int d = std::countr_zero(x);
            // The start's strong partners: the cell's other candidate, the digit's other place.
            // Without one no loop closes, and the propagation is not worth running.
            int partenaires[4], np = 0;
            if (nb(m.cand[c]) == 2)
                partenaires[np++] = noeud(
                    c, std::countr_zero(static_cast<unsigned>(m.cand[c] & ~(1u << d))), false);
            for (const int u : unites_de_case[c])
                if (nb(m.pos[u][d]) == 2)
                    for (int i = 0; i < 9; ++i) {
                        const int q = unites[u][i];
                        if (q != c && (m.cand[q] >> d & 1)) partenaires[np++] = noeud(q, d, false);
                    }
            if (!np) continue;
            p.part_de(m.cand);
            // A loop closing on a true node of depth p has p + 2 links and rates 6.5 +
            // supplement(p): no deeper node can close one that beats the best.
            p.limite = limite_pour(65, 0, meilleure, trouve);
            const int depart = noeud(c, d, true);
            p.pose(depart, nullptr, 0, false);
            p.avance();
            // The first true node, in order of depth, weakly linked to a partner closes the loop:
            // start ... y, y - partner weak, partner = start strong.
            std::uint16_t boucle[64];
            int k = 0;
            for (int j = 1; j < p.fin && !k; ++j) {
                const int y = p.file[j];
                if (!vrai(y) || p.prof[y] < 2 || p.prof[y] > 60) continue;
                for (int i = 0; i < np && !k; ++i) {
                    const int q = partenaires[i];
                    const int cy = case_de(y), cq = case_de(q);
                    const bool faible =
                        cy == cq ? chiffre_de(y) != chiffre_de(q)
                                 : chiffre_de(y) == chiffre_de(q) && t.vues[cy].contient(cq);
                    if (!faible) continue;
                    int n = 0;
                    std::uint16_t chemin[64];
                    chemin[n++] = static_cast<std::uint16_t>(q);
                    for (int x = y; n < 64;) {
                        chemin[n++] = static_cast<std::uint16_t>(x);
                        if (!p.nb_parents[x]) break;
                        x = p.reserve[p.debut[x]];
                    }
                    if (n >= 64 || chemin[n - 1] != depart) continue;
                    // chemin runs backwards from the partner to the start; keep that order
                    for (int z = 0; z < n; ++z) boucle[z] = chemin[z];
                    bool simple = true;
                    for (int z = 0; z < n && simple; ++z)
                        for (int w = z + 1; w < n; ++w)
                            if (boucle[z] / 2 == boucle[w] / 2) simple = false;
                    if (simple) k = n;
                }
            }
            if (k < 4) continue;
            bool x_seul = true, y_seul = true;
            for (int i = 0; i < k; ++i) {
                if (chiffre_de(boucle[i]) != d) x_seul = false;
                if (vrai(boucle[i]) && case_de(boucle[i]) != case_de(boucle[(i + 1) % k]) &&
                    case_de(boucle[i]) != case_de(boucle[(i + k - 1) % k]))
                    y_seul = false;
            }
            const int v = ((x_seul || y_seul) ? 65 : 70) + supplement_longueur(k - 2);
            if (trouve && v >= meilleure.difficulte) continue;
            Etape e;
            commence(e, Technique::cycle, v);
            Cases dans_boucle;
            for (int i = 0; i < k; ++i) dans_boucle.ajoute(case_de(boucle[i]));
            bool retire = false;
            // boucle runs backwards: boucle[i] follows from boucle[i + 1]
            for (int i = 0; i < k; ++i) {
                const int a = boucle[(i + 1) % k], b = boucle[i];
                if (!vrai(a) || vrai(b)) continue; // a weak link: a true, b false
                const int ca = case_de(a), cb = case_de(b);
                if (ca == cb) {
                    const unsigned autres =
                        m.cand[ca] & ~(1u << chiffre_de(a)) & ~(1u << chiffre_de(b));
                    if (autres) {
                        e.retraits[ca] |= static_cast<std::uint16_t>(autres);
                        retire = true;
                    }
                } else {
                    const int dd = chiffre_de(a);
                    const Cases cibles = t.vues[ca] & t.vues[cb] & m.ou[dd];
                    pour_chaque(cibles, [&](int q) {
                        for (int j = 0; j < k; ++j)
                            if (boucle[j] / 2 == candidat(q, dd + 1)) return;
                        e.retraits[q] |= static_cast<std::uint16_t>(1u << dd);
                        retire = true;
                    });
                }
            }
            if (!retire) continue;
            for (int i = 0; i < k; ++i)
                e.appuis[case_de(boucle[i])] |=
                    static_cast<std::uint16_t>(1u << chiffre_de(boucle[i]));
            e.longueur = std::min(k, 48);
            for (int i = 0; i < e.longueur; ++i) e.chaine[i] = boucle[k - 1 - i];
            if (x_seul)
                e.technique = Technique::cycle;
            else if (y_seul)
                e.technique = Technique::cycle_y;
            meilleure = e;
            trouve = true;
        }
    });
}

// The rating of dynamic chains before their length: 8.5, 9.0 with the intersections and pairs
// along the way ("plus"), then each level of nesting above.
int base_dynamique(int niveau, bool plus) {
    if (niveau == 0) return plus ? 90 : 85;
    return niveau == 1 ? 95 : 95 + 5 * niveau;
}

// From every candidate assumed true, then false, through the given mode: a contradiction
// proves the opposite. Keeps the cheapest in `meilleure`.
void contradictions(const Moteur& m, Mode mode, int niveau, Etape& meilleure, bool& trouve,
                    bool plus = false) {
    Propagation& p = propagation(0);
    p.mode = mode;
    p.grille = &m;
    p.niveau = niveau;
    p.plus = plus || niveau > 0;
    bool fini = false;
    // Nested chains of the first level: the first found is the step, which rates them near the
    // reference scale. Deeper: the cheapest found within a bounded work once the first is found;
    // the first found rated up to 0.6 above that scale.
    const bool cherche_mieux = niveau >= 2;
    bool premiere = true;
    travail = Travail{};
    pour_chaque(m.ouvertes, [&](int c) {
        for (unsigned x = m.cand[c]; x && !fini; x &= x - 1) {
            const int d = std::countr_zero(x);
            for (const bool suppose : {true, false}) {
                if (fini || (mode == Mode::nishio && !suppose)) continue;
                p.part_de(m.cand);
                p.limite = mode == Mode::statique ? limite_pour(66, -2, meilleure, trouve)
                           : mode == Mode::nishio
                               ? limite_pour(75, -1, meilleure, trouve)
                               : limite_pour(base_dynamique(niveau, plus), -1, meilleure, trouve);
                if (p.limite < 0) return;
                p.pose(noeud(c, d, suppose), nullptr, 0, false);
                const bool contredit = p.avance();
                if (travail.abandon) {
                    fini = true;
                    continue;
                }
                if (!contredit) continue;
                bool xs = false, ys = false;
                const int n = p.ancetres_contradiction(&xs, &ys);
                int v;
                Technique t;
                switch (mode) {
                case Mode::statique:
                    v = (xs ? 66 : 70) + supplement_longueur(n - 2);
                    t = xs   ? Technique::x_chaine
                        : ys ? Technique::xy_chaine
                             : Technique::chaine_forcee;
                    break;
                case Mode::nishio:
                    v = 75 + supplement_longueur(n - 1);
                    t = Technique::nishio;
                    break;
                default:
                    v = base_dynamique(niveau, plus) + supplement_longueur(n - 1);
                    t = niveau ? Technique::chaines_imbriquees : Technique::chaine_dynamique;
                }
                if (trouve && v >= meilleure.difficulte) continue;
                if (niveau > 0 && !cherche_mieux) fini = true;
                if (cherche_mieux && premiere) {
                    premiere = false;
                    travail.plafond = travail.fait + travail_apres_premiere;
                }
                commence(meilleure, t, v);
                meilleure.limite_chaines = p.limite;
                meilleure.imbrication = niveau;
                meilleure.plus = p.plus;
                if (suppose)
                    meilleure.retraits[c] = static_cast<std::uint16_t>(1u << d);
                else {
                    meilleure.case_placee = c;
                    meilleure.chiffre = d + 1;
                }
                meilleure.appuis[c] = static_cast<std::uint16_t>(1u << d);
                p.ecrit_chaine(meilleure);
                meilleure.chiffres = static_cast<std::uint16_t>(1u << d);
                trouve = true;
            }
        }
    });
    travail = Travail{};
}

// Every branch of a cell's candidates or of a digit's places in a unit leads to the same
// node: it holds. Keeps the cheapest in `meilleure`.
void multiples(const Moteur& m, Mode mode, int niveau, Etape& meilleure, bool& trouve,
               bool plus = false) {
    std::uint16_t departs[9];
    auto essaie = [&](int k, Technique tech, int unite, int chiffre) {
        int limite = 1000;
        for (int i = 0; i < k; ++i) {
            Propagation& p = propagation(i);
            p.mode = mode;
            p.grille = &m;
            p.niveau = niveau;
            p.plus = plus || niveau > 0;
            p.part_de(m.cand);
            p.limite = limite_pour(mode == Mode::statique ? 80 : base_dynamique(niveau, plus), -1,
                                   meilleure, trouve);
            if (p.limite < 0) return;
            limite = p.limite;
            p.pose(departs[i], nullptr, 0, false);
            if (p.avance()) return; // a branch that fails: found by the simpler chains
        }
        Propagation& p0 = propagation(0);
        for (int j = 0; j < p0.fin; ++j) {
            const int n = p0.file[j];
            const int c = case_de(n), d = chiffre_de(n);
            if (vrai(n) ? m.valeur[c] != 0 : !(m.cand[c] >> d & 1)) continue;
            bool partout = true;
            for (int i = 1; i < k && partout; ++i) partout = propagation(i).a(n);
            if (!partout) continue;
            bool est_depart = false;
            for (int i = 0; i < k; ++i) est_depart = est_depart || departs[i] == n;
            if (est_depart) continue;
            int total = 0;
            for (int i = 0; i < k; ++i) {
                const std::uint16_t x = static_cast<std::uint16_t>(n);
                total += propagation(i).ancetres(&x, 1) - 1;
            }
            const int v = (mode == Mode::statique ? 80 : base_dynamique(niveau, plus)) +
                          supplement_longueur(total);
            if (trouve && v >= meilleure.difficulte) continue;
            commence(meilleure,
                     mode == Mode::statique ? tech
                     : niveau               ? Technique::chaines_imbriquees
                                            : Technique::chaine_dynamique,
                     v);
            meilleure.limite_chaines = limite;
            meilleure.plus = p0.plus;
            if (vrai(n)) {
                meilleure.case_placee = c;
                meilleure.chiffre = d + 1;
            } else {
                meilleure.retraits[c] = static_cast<std::uint16_t>(1u << d);
            }
            for (int i = 0; i < k; ++i)
                meilleure.appuis[case_de(departs[i])] |=
                    static_cast<std::uint16_t>(1u << chiffre_de(departs[i]));
            meilleure.unite = unite;
            meilleure.chiffres = static_cast<std::uint16_t>(chiffre >= 0 ? 1u << chiffre : 0);
            trouve = true;
        }
    };
    pour_chaque(m.ouvertes, [&](int c) {
        int k = 0;
        for (unsigned x = m.cand[c]; x; x &= x - 1)
            departs[k++] = static_cast<std::uint16_t>(noeud(c, std::countr_zero(x), true));
        if (k >= 2) essaie(k, Technique::chaines_case, -1, -1);
    });
    for (int u = 0; u < 27; ++u)
        for (int d = 0; d < 9; ++d) {
            const unsigned p = m.pos[u][d];
            if (nb(p) < 2) continue;
            int k = 0;
            for (unsigned x = p; x; x &= x - 1)
                departs[k++] =
                    static_cast<std::uint16_t>(noeud(unites[u][std::countr_zero(x)], d, true));
            essaie(k, Technique::chaines_unite, u, d);
        }
}

} // namespace

namespace {

// A bounded search starts as if a step rated just above the ceiling were found already: the
// searches then explore only what could rate lower, as they do below any step they find.
bool borne(Etape& e, int plafond) {
    if (plafond <= 0) return false;
    e = Etape{};
    e.difficulte = plafond + 1;
    return true;
}

// A search whose least rating (`plancher`) is above the ceiling has nothing to find.
bool hors_plafond(int plancher, int plafond) {
    return plafond > 0 && plancher > plafond;
}

bool sous_plafond(const Etape& e, bool trouve, int plafond) {
    return trouve && (plafond <= 0 || e.difficulte <= plafond);
}

} // namespace

bool cherche_chaines_forcees(const Moteur& m, Etape& e, int plafond) {
    if (hors_plafond(65, plafond)) return false;
    bool trouve = borne(e, plafond);
    cycle_y(m, e, trouve);
    cycles(m, e, trouve);
    contradictions(m, Mode::statique, 0, e, trouve);
    return sous_plafond(e, trouve, plafond);
}

bool cherche_nishio(const Moteur& m, Etape& e, int plafond) {
    if (hors_plafond(75, plafond)) return false;
    bool trouve = borne(e, plafond);
    contradictions(m, Mode::nishio, 0, e, trouve);
    return sous_plafond(e, trouve, plafond);
}

bool cherche_chaines_plus(const Moteur& m, Etape& e, int plafond) {
    if (hors_plafond(90, plafond)) return false;
    bool trouve = borne(e, plafond);
    contradictions(m, Mode::dynamique, 0, e, trouve, true);
    multiples(m, Mode::dynamique, 0, e, trouve, true);
    return sous_plafond(e, trouve, plafond);
}

bool cherche_chaines_multiples(const Moteur& m, Etape& e, bool dynamique, int profondeur,
                               int plafond) {
    if (hors_plafond(!dynamique ? 80 : base_dynamique(profondeur, false), plafond)) return false;
    bool trouve = borne(e, plafond);
    if (dynamique) contradictions(m, Mode::dynamique, profondeur, e, trouve);
    // Nested chains are the last resort: only contradictions are looked for.
    if (profondeur == 0) multiples(m, dynamique ? Mode::dynamique : Mode::statique, 0, e, trouve);
    return sous_plafond(e, trouve, plafond);
}

bool cherche_cycles(const Moteur& m, Etape& e) {
    bool trouve = false;
    cycle_y(m, e, trouve);
    return trouve;
}

} // namespace korvane::raisonnement

namespace korvane {

namespace {

using raisonnement::ChaineBrute;

// Adds chain b's links to r, each nested chain's links before the link it sets, and returns the
// chain as indexes. `autour` maps the nodes of the chains around it to their links, nearest last.
Suite ajoute_chaine(Raisonnement& r, const ChaineBrute& b,
                    std::vector<const std::map<int, int>*>& autour) {
    std::map<int, int> ici;
    auto index_haut = [&](int n) {
        for (std::size_t k = autour.size(); k-- > 0;) {
            const auto it = autour[k]->find(n);
            if (it != autour[k]->end()) return it->second;
        }
        return -1;
    };
    auto index_de = [&](const std::vector<int>& ici_n, const std::vector<int>& haut_n) {
        std::vector<int> v;
        for (const int n : ici_n)
            if (const auto it = ici.find(n); it != ici.end()) v.push_back(it->second);
        for (const int n : haut_n)
            if (const int i = index_haut(n); i >= 0) v.push_back(i);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    Suite s;
    for (const ChaineBrute::Lien& l : b.liens) {
        Maillon m;
        m.noeud = l.noeud;
        m.regle = l.regle;
        m.unite = l.unite;
        m.unite2 = l.unite2;
        if (l.sous >= 0) {
            autour.push_back(&ici);
            const Suite sous = ajoute_chaine(r, b.sous[static_cast<std::size_t>(l.sous)], autour);
            autour.pop_back();
            m.sous_chaine = static_cast<int>(r.sous_chaines.size());
            r.sous_chaines.push_back(sous);
        }
        m.appuis = index_de(l.ici, l.haut);
        const int i = static_cast<int>(r.maillons.size());
        ici[l.noeud] = i;
        s.maillons.push_back(i);
        r.maillons.push_back(std::move(m));
    }
    s.contradiction = index_de(b.contradiction_ici, b.contradiction_haut);
    s.case_vide = b.case_vide;
    s.unite_vide = b.unite_vide;
    return s;
}

} // namespace

Raisonnement raisonnement_de(const EtatRaisonnement& avant, const Etape& e) {
    using namespace raisonnement;
    Raisonnement r;
    Mode mode;
    bool contradiction = true;
    switch (e.technique) {
    case Technique::x_chaine:
    case Technique::xy_chaine:
    case Technique::chaine_forcee:
        mode = Mode::statique;
        break;
    case Technique::nishio:
        mode = Mode::nishio;
        break;
    case Technique::chaines_case:
    case Technique::chaines_unite:
        mode = Mode::statique;
        contradiction = false;
        break;
    case Technique::chaine_dynamique:
    case Technique::chaines_imbriquees:
        mode = Mode::dynamique;
        contradiction = e.longueur > 0;
        break;
    default:
        return r;
    }
    Moteur m;
    m.charge(avant);
    // The search again, as the step was found, keeping what the explanation needs.
    auto p = std::make_unique<Propagation>();
    p->mode = mode;
    p->grille = &m;
    p->niveau = e.imbrication;
    p->plus = e.plus || e.imbrication > 0;
    p->enregistre = true;
    p->avant = m.cand;
    auto lance = [&](int depart) {
        p->part_de(m.cand);
        p->limite = e.limite_chaines;
        p->pose(depart, nullptr, 0, false);
        return p->avance();
    };
    std::vector<const std::map<int, int>*> autour;
    if (contradiction) {
        // The assumption is the opposite of the conclusion: the step's chain, cut at 24 links
        // from each end of the contradiction, may not reach back to it.
        int depart = e.case_placee >= 0 ? noeud(e.case_placee, e.chiffre - 1, false) : -1;
        for (int c = 0; c < 81 && depart < 0; ++c)
            if (e.retraits[c])
                depart = noeud(c, std::countr_zero(static_cast<unsigned>(e.retraits[c])), true);
        if (e.longueur == 0 || depart < 0 || !lance(depart)) return r;
        r.branches.push_back(ajoute_chaine(r, p->extrait(nullptr), autour));
        return r;
    }
    // The branches: every candidate of the cell, or every place of the digit in the unit.
    const int cible = e.case_placee >= 0 ? noeud(e.case_placee, e.chiffre - 1, true) : [&] {
        for (int c = 0; c < 81; ++c)
            if (e.retraits[c])
                return noeud(c, std::countr_zero(static_cast<unsigned>(e.retraits[c])), false);
        return -1;
    }();
    if (cible < 0) return r;
    for (int c = 0; c < 81; ++c)
        for (unsigned x = e.appuis[c]; x; x &= x - 1) {
            if (lance(noeud(c, std::countr_zero(x), true)) || !p->a(cible)) return {};
            r.branches.push_back(ajoute_chaine(r, p->extrait(&cible), autour));
        }
    return r;
}

} // namespace korvane
