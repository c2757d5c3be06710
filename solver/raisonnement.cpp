// The reasoning engine's simple techniques, from the last free cell to the bivalue grave, and
// the loop that always applies the simplest step found. The chains live in chaines.cpp.
#include "solver/raisonnement.h"

#include <algorithm>

#include "solver/raisonnement_interne.h"
#include "solver/verification.h"

namespace korvane {

namespace raisonnement {

int supplement_longueur(int longueur) {
    int ajout = 0, plafond = 4;
    bool impair = false;
    while (longueur > plafond) {
        ++ajout;
        plafond = impair ? plafond * 4 / 3 : plafond * 3 / 2;
        impair = !impair;
    }
    return ajout;
}

void Moteur::charge(const EtatRaisonnement& e) {
    for (int c = 0; c < 81; ++c) {
        valeur[c] = e.valeur[c];
        cand[c] = e.valeur[c] ? 0 : e.candidats[c];
    }
    prepare();
}

void Moteur::prepare() {
    ouvertes = {};
    for (auto& o : ou) o = {};
    for (int c = 0; c < 81; ++c) {
        if (valeur[c]) continue;
        ouvertes.ajoute(c);
        for (unsigned m = cand[c]; m; m &= m - 1) ou[std::countr_zero(m)].ajoute(c);
    }
    // By each cell's candidates rather than by digit. Run once per grid: the steps then keep
    // the tables up to date through `enleve` and `place`.
    for (auto& p : pos)
        for (std::uint16_t& x : p) x = 0;
    for (int u = 0; u < 27; ++u) {
        places[u] = 0;
        for (int i = 0; i < 9; ++i) {
            const int c = unites[u][i];
            if (valeur[c]) places[u] |= static_cast<std::uint16_t>(1u << (valeur[c] - 1));
            for (unsigned m = cand[c]; m; m &= m - 1)
                pos[u][std::countr_zero(m)] |= static_cast<std::uint16_t>(1u << i);
        }
    }
    contredit = false;
    pour_chaque(ouvertes, [&](int c) { contredit = contredit || cand[c] == 0; });
    for (int u = 0; u < 27; ++u)
        for (int d = 0; d < 9; ++d)
            if (!(places[u] >> d & 1) && !pos[u][d]) contredit = true;
}

void Moteur::enleve(int c, int d) {
    const Tables& t = tables();
    const unsigned bit = 1u << d;
    if (!(cand[c] & bit)) return;
    cand[c] &= static_cast<std::uint16_t>(~bit);
    if (souvenirs) souvenirs->touche(c, d);
    ou[d].enleve(c);
    for (int k = 0; k < 3; ++k) {
        const int u = unites_de_case[c][k];
        pos[u][d] &= static_cast<std::uint16_t>(~(1u << t.rang[c][k]));
        if (!pos[u][d] && !(places[u] & bit)) contredit = true;
    }
    if (!cand[c] && !valeur[c]) contredit = true;
}

void Moteur::place(int c, int d) {
    const Tables& t = tables();
    valeur[c] = static_cast<std::uint8_t>(d);
    ouvertes.enleve(c);
    for (const int u : unites_de_case[c]) places[u] |= static_cast<std::uint16_t>(1u << (d - 1));
    for (unsigned x = cand[c]; x; x &= x - 1) enleve(c, std::countr_zero(x));
    for (const int p : t.pairs[c]) enleve(p, d - 1);
}

namespace {

using T = Technique;

void commence(Etape& e, T t, int difficulte) {
    e = Etape{};
    e.technique = t;
    e.difficulte = difficulte;
}

void appuie(Etape& e, int c, unsigned masque) {
    e.appuis[c] |= static_cast<std::uint16_t>(masque);
}

// Cells of unit u given by a position mask.
Cases cases_de(int u, unsigned positions) {
    Cases s;
    for (unsigned m = positions; m; m &= m - 1) s.ajoute(unites[u][std::countr_zero(m)]);
    return s;
}

// The cells every cell of s sees.
Cases vues_communes(Cases s) {
    Cases v{~std::uint64_t{0}, (std::uint64_t{1} << 17) - 1};
    pour_chaque(s, [&](int c) { v = v & tables().vues[c]; });
    return v;
}

// Records the removal of digit d (1 to 9) from the cells of s that hold it; true when any.
bool retire_de(const Moteur& m, Etape& e, Cases s, int d) {
    bool vu = false;
    pour_chaque(s & m.ou[d - 1], [&](int c) {
        e.retraits[c] |= static_cast<std::uint16_t>(1u << (d - 1));
        vu = true;
    });
    return vu;
}

// ---- Singles ----

bool derniere_case(const Moteur& m, Etape& e) {
    const Tables& t = tables();
    for (int u : {18, 19, 20, 21, 22, 23, 24, 25, 26, 0,  1,  2,  3, 4,
                  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17}) {
        Cases libres = t.dans[u] & m.ouvertes;
        if (!libres.une_seule()) continue;
        const int c = libres.premiere();
        if (nb(m.cand[c]) != 1) continue;
        commence(e, T::derniere_case, 10);
        e.case_placee = c;
        e.chiffre = std::countr_zero(static_cast<unsigned>(m.cand[c])) + 1;
        e.unite = u;
        return true;
    }
    return false;
}

bool singleton_cache(const Moteur& m, Etape& e, int premiere, int derniere, T t, int difficulte) {
    for (int u = premiere; u <= derniere; ++u)
        for (int d = 0; d < 9; ++d) {
            if (nb(m.pos[u][d]) != 1) continue;
            commence(e, t, difficulte);
            e.case_placee = unites[u][std::countr_zero(static_cast<unsigned>(m.pos[u][d]))];
            e.chiffre = d + 1;
            e.unite = u;
            return true;
        }
    return false;
}

bool singleton_nu(const Moteur& m, Etape& e) {
    int trouvee = -1;
    pour_chaque(m.ouvertes, [&](int c) {
        if (trouvee < 0 && nb(m.cand[c]) == 1) trouvee = c;
    });
    if (trouvee < 0) return false;
    commence(e, T::singleton_nu, 23);
    e.case_placee = trouvee;
    e.chiffre = std::countr_zero(static_cast<unsigned>(m.cand[trouvee])) + 1;
    return true;
}

// After removing digit d from the cells of `retires`, a unit that loses one of them and keeps a
// single place for d gives that place: the "direct" techniques. Fills e's value.
// Only units of the same kind as `modele` (a row for a row) count.
bool singleton_apres(const Moteur& m, Etape& e, Cases retires, int d, int modele) {
    const Tables& t = tables();
    for (int u = modele / 9 * 9; u < modele / 9 * 9 + 9; ++u) {
        if ((retires & t.dans[u]).vide()) continue;
        const Cases reste = (m.ou[d - 1] & t.dans[u]).sauf(retires);
        if (!reste.une_seule()) continue;
        e.case_placee = reste.premiere();
        e.chiffre = d;
        e.unite2 = u;
        return true;
    }
    return false;
}

// ---- Intersections ----

// Which of a unit's crossings (Tables::lignes_de_boite for a box, boites_de_ligne for a line)
// holds all the places `p` of a digit, two or more, or -1: the same for every unit of a kind,
// the cells of each being in the same order. Two places fit in one crossing at most.
struct QuelCroisement {
    std::int8_t boite[512], ligne[512];
};
constexpr QuelCroisement fais_quel_croisement() {
    QuelCroisement q{};
    const Tables& t = tables_grille;
    for (unsigned p = 0; p < 512; ++p) {
        q.boite[p] = q.ligne[p] = -1;
        for (int i = 0; i < 6; ++i)
            if ((p & t.lignes_de_boite[0][i].ici) == p) q.boite[p] = static_cast<std::int8_t>(i);
        for (int i = 0; i < 3; ++i)
            if ((p & t.boites_de_ligne[0][i].ici) == p) q.ligne[p] = static_cast<std::int8_t>(i);
    }
    return q;
}
constexpr bool croisements_pareils() {
    const Tables& t = tables_grille;
    for (int u = 0; u < 18; ++u)
        for (int i = 0; i < 3; ++i)
            if (t.boites_de_ligne[u][i].ici != t.boites_de_ligne[0][i].ici) return false;
    for (int b = 0; b < 9; ++b)
        for (int i = 0; i < 6; ++i)
            if (t.lignes_de_boite[b][i].ici != t.lignes_de_boite[0][i].ici) return false;
    return true;
}
static_assert(croisements_pareils());
constexpr QuelCroisement quel_croisement = fais_quel_croisement();

// A digit of a box confined to one line (pointing), or of a line confined to one box
// (claiming). With `direct`, only one whose removals leave a digit a single place counts, and
// it places that digit.
bool intersection(const Moteur& m, Etape& e, bool pointe, bool direct) {
    const Tables& t = tables();
    // Without `direct`, what a digit's intersections remove depends on its candidates alone:
    // the digits that gave none and have not changed since are passed over.
    Souvenirs* const sv = direct ? nullptr : m.souvenirs;
    std::uint32_t* const echecs = sv ? sv->intersections[pointe ? 0 : 1] : nullptr;
    unsigned connus = 0;
    for (int d = 0; d < 9; ++d)
        if (echecs && sv->chiffre_inchange(d, echecs[d])) connus |= 1u << d;
    for (int u = pointe ? 18 : 0; u < (pointe ? 27 : 18); ++u)
        for (int d = 1; d <= 9; ++d) {
            if (connus >> (d - 1) & 1) continue;
            const unsigned p = m.pos[u][d - 1];
            if (nb(p) < 2) continue;
            // The other unit holding all the places, found by their positions, and where the
            // two units meet in its own positions: nothing to remove unless the digit has a
            // place there outside the meeting.
            const int i = pointe ? quel_croisement.boite[p] : quel_croisement.ligne[p];
            if (i < 0) continue;
            const Croisement& x = pointe ? t.lignes_de_boite[u - 18][i] : t.boites_de_ligne[u][i];
            const int autre = x.autre;
            if (!(m.pos[autre][d - 1] & ~x.la)) continue;
            const Cases ici = cases_de(u, p);
            const Cases retires = (t.dans[autre] & m.ou[d - 1]).sauf(t.dans[u]);
            if (direct) {
                // The step is begun only once found: most patterns place nothing.
                if (!singleton_apres(m, e, retires, d, u)) continue;
                const int c = e.case_placee, u2 = e.unite2;
                commence(e, pointe ? T::pointage_direct : T::ligne_carre_direct, pointe ? 17 : 19);
                e.case_placee = c, e.chiffre = d, e.unite2 = u2;
            } else {
                commence(e, pointe ? T::pointage : T::ligne_carre, pointe ? 26 : 28);
                retire_de(m, e, retires, d);
            }
            pour_chaque(ici, [&](int c) { appuie(e, c, 1u << (d - 1)); });
            e.unite = u;
            if (!direct) e.unite2 = autre;
            e.chiffres = static_cast<std::uint16_t>(1u << (d - 1));
            return true;
        }
    if (echecs)
        for (int d = 0; d < 9; ++d)
            if (!(connus >> d & 1)) echecs[d] = sv->tour;
    return false;
}

// ---- Subsets ----

// Walks, in order, the choices of k of the n items (k at most 9) whose masks' union, from
// `depart`, keeps at most `plafond` bits: the walk prunes as soon as the union grows past it.
// `trouve(idx, union)` sees each full choice by its items' indices and ends the walk with true.
template <class Masque, class Trouve>
bool choix_bornes(int n, int k, int plafond, unsigned depart, Masque masque, Trouve trouve) {
    int idx[9] = {};
    auto essaie = [&](auto&& soi, int prof, int depuis, unsigned uni) -> bool {
        if (prof == k) return trouve(static_cast<const int*>(idx), uni);
        // Past n - (k - prof), too few items are left to finish the choice.
        for (int j = depuis; j <= n - (k - prof); ++j) {
            const unsigned u2 = uni | masque(j);
            if (nb(u2) > plafond) continue;
            idx[prof] = j;
            if (soi(soi, prof + 1, j + 1, u2)) return true;
        }
        return false;
    };
    return essaie(essaie, 0, 0, depart);
}

// Naked subset of k cells in a unit: k cells holding k digits between them.
bool sous_ensemble_nu(const Moteur& m, Etape& e, int k, T t, int difficulte) {
    const Tables& tb = tables();
    std::uint32_t* const echecs =
        m.souvenirs ? m.souvenirs->sous_ensembles[static_cast<int>(t)] : nullptr;
    for (int u = 0; u < 27; ++u) {
        if (echecs && m.souvenirs->unite_inchangee(u, echecs[u])) continue;
        std::uint8_t cases[9];
        int n = 0;
        for (int i = 0; i < 9; ++i) {
            const int c = unites[u][i];
            if (!m.valeur[c] && nb(m.cand[c]) >= 2 && nb(m.cand[c]) <= k)
                cases[n++] = static_cast<std::uint8_t>(c);
        }
        if (n < k) continue;
        const auto trouve = [&](const int* idx, unsigned uni) -> bool {
            if (nb(uni) != k) return false;
            Cases dedans;
            for (int j = 0; j < k; ++j) dedans.ajoute(cases[idx[j]]);
            // The step is begun only once it removes something: most subsets remove nothing.
            const Cases autour = tb.dans[u].sauf(dedans);
            bool vu = false;
            for (unsigned x = uni; x && !vu; x &= x - 1)
                vu = !(autour & m.ou[std::countr_zero(x)]).vide();
            if (!vu) return false;
            commence(e, t, difficulte);
            for (int d = 1; d <= 9; ++d)
                if (uni >> (d - 1) & 1) retire_de(m, e, autour, d);
            pour_chaque(dedans, [&](int c) { appuie(e, c, m.cand[c]); });
            e.unite = u;
            e.chiffres = static_cast<std::uint16_t>(uni);
            return true;
        };
        const auto masque = [&](int j) { return m.cand[cases[j]]; };
        if (choix_bornes(n, k, k, 0, masque, trouve)) return true;
        if (echecs) echecs[u] = m.souvenirs->tour;
    }
    return false;
}

// Hidden subset of k digits in a unit: k digits with only k places between them. With
// `direct`, it counts only when a removed candidate leaves a digit a single place.
bool sous_ensemble_cache(const Moteur& m, Etape& e, int k, T t, int difficulte, bool direct) {
    std::uint32_t* const echecs =
        m.souvenirs ? m.souvenirs->sous_ensembles[static_cast<int>(t)] : nullptr;
    for (int u = 0; u < 27; ++u) {
        if (echecs && m.souvenirs->unite_inchangee(u, echecs[u])) continue;
        std::uint8_t chiffres[9];
        int n = 0;
        for (int d = 0; d < 9; ++d)
            if (nb(m.pos[u][d]) >= 2 && nb(m.pos[u][d]) <= k)
                chiffres[n++] = static_cast<std::uint8_t>(d);
        if (n < k) continue;
        const auto trouve = [&](const int* idx, unsigned uni) -> bool {
            if (nb(uni) != k) return false;
            unsigned garde = 0;
            for (int j = 0; j < k; ++j) garde |= 1u << chiffres[idx[j]];
            const Cases dedans = cases_de(u, uni);
            // The step is begun only once found: most subsets remove or place nothing.
            bool vu = false;
            for (int d = 1; d <= 9 && !vu; ++d) {
                if (garde >> (d - 1) & 1) continue;
                const Cases retires = dedans & m.ou[d - 1];
                vu = !retires.vide() && (!direct || singleton_apres(m, e, retires, d, u));
            }
            if (!vu) return false;
            const int placee = e.case_placee, chiffre = e.chiffre, unite2 = e.unite2;
            commence(e, t, difficulte);
            if (direct) {
                e.case_placee = placee, e.chiffre = chiffre, e.unite2 = unite2;
            } else {
                for (int d = 1; d <= 9; ++d)
                    if (!(garde >> (d - 1) & 1)) retire_de(m, e, dedans, d);
            }
            pour_chaque(dedans, [&](int c) { appuie(e, c, m.cand[c] & garde); });
            e.unite = u;
            e.chiffres = static_cast<std::uint16_t>(garde);
            return true;
        };
        const auto masque = [&](int j) { return m.pos[u][chiffres[j]]; };
        if (choix_bornes(n, k, k, 0, masque, trouve)) return true;
        if (echecs) echecs[u] = m.souvenirs->tour;
    }
    return false;
}

// ---- Fish ----

bool poisson(const Moteur& m, Etape& e, int k, T t, int difficulte) {
    const Tables& tb = tables();
    std::uint32_t* const echecs = m.souvenirs ? m.souvenirs->poissons[k - 2] : nullptr;
    for (int d = 0; d < 9; ++d) {
        if (echecs && m.souvenirs->chiffre_inchange(d, echecs[d])) continue;
        for (int sens = 0; sens < 2; ++sens) {
            const int base = sens ? 9 : 0, couvre = sens ? 0 : 9;
            std::uint8_t lignes[9];
            int n = 0;
            for (int l = 0; l < 9; ++l)
                if (nb(m.pos[base + l][d]) >= 2 && nb(m.pos[base + l][d]) <= k)
                    lignes[n++] = static_cast<std::uint8_t>(l);
            if (n < k) continue;
            const auto trouve = [&](const int* idx, unsigned uni) -> bool {
                if (nb(uni) != k) return false;
                Cases bases, couvertures;
                for (int j = 0; j < k; ++j) bases = bases | tb.dans[base + lignes[idx[j]]];
                for (unsigned x = uni; x; x &= x - 1)
                    couvertures = couvertures | tb.dans[couvre + std::countr_zero(x)];
                const Cases cibles = couvertures.sauf(bases);
                if ((cibles & m.ou[d]).vide()) return false;
                commence(e, t, difficulte);
                retire_de(m, e, cibles, d + 1);
                pour_chaque(bases & couvertures & m.ou[d], [&](int c) { appuie(e, c, 1u << d); });
                e.chiffres = static_cast<std::uint16_t>(1u << d);
                e.unite = base + lignes[idx[0]];
                return true;
            };
            const auto masque = [&](int j) { return m.pos[base + lignes[j]][d]; };
            if (choix_bornes(n, k, k, 0, masque, trouve)) return true;
        }
        if (echecs) echecs[d] = m.souvenirs->tour;
    }
    return false;
}

// ---- Strong links on one digit (skyscraper, kite, turbot fish, their grouped forms) ----

struct Lien {
    Cases a, b;   // the two ends: one of them holds the digit
    Cases va, vb; // the cells each end sees whole
    std::uint8_t unite;
    bool groupe;
};

// The strong links of digit d: units where its places split into two groups, each inside a
// box-line intersection (one cell at the simplest).
int liens_forts(const Moteur& m, int d, Lien* liens) {
    const Tables& t = tables();
    int n = 0;
    for (int u = 0; u < 27; ++u) {
        const unsigned p = m.pos[u][d];
        const int k = nb(p);
        if (k < 2 || k > 6) continue;
        auto dans_un = [](unsigned s, const auto& croisements) {
            for (const Croisement& x : croisements)
                if ((s & x.ici) == s) return true;
            return false;
        };
        auto segment = [&](unsigned s) {
            if (nb(s) == 1) return true;
            return u < 18 ? dans_un(s, t.boites_de_ligne[u])
                          : dans_un(s, t.lignes_de_boite[u - 18]);
        };
        // Every split of the places into two segments, each counted once.
        const unsigned bas = p & (~p + 1);
        for (unsigned s = p; s; s = (s - 1) & p) {
            if (!(s & bas) || s == p) continue;
            const unsigned r = p & ~s;
            if (!segment(s) || !segment(r) || n == 96) continue;
            Lien& l = liens[n++];
            l.a = cases_de(u, s);
            l.b = cases_de(u, r);
            l.va = vues_communes(l.a);
            l.vb = vues_communes(l.b);
            l.unite = static_cast<std::uint8_t>(u);
            l.groupe = nb(s) > 1 || nb(r) > 1;
        }
    }
    return n;
}

// 0 row, 1 column, 2 box.
int genre(int u) {
    return u / 9;
}

// The strong links of every digit on the step's grid, found when first asked: the chains of
// two links and those of three read the same ones. Link i read from a to b is 2 i, from b to
// a 2 i + 1: its ends are x then y. Kept per thread, out of the stack: the links' cells start
// cleared, and the engine would clear 60 kB at every step for nothing.
struct LiensForts {
    Lien liens[9][96];
    int n[9];
    // The links so read that may follow each one, as a set of 192 bits: on another unit, their
    // x seen whole by its y.
    std::uint64_t suivants[9][192][3];
    // For each cell of the digit, the links so read whose y it sees whole: the chain's targets
    // see its first x and its last y, so only those links can end a chain from a given x.
    std::uint64_t par_vue[9][81][3];

    void oublie() {
        for (int& k : n) k = -1;
    }
    int de(const Moteur& m, int d) {
        if (n[d] >= 0) return n[d];
        const int k = n[d] = liens_forts(m, d, liens[d]);
        // The links by the first cell of their x: a link can follow only from the cells its
        // predecessor's y sees, a few of the digit's cells. Only an x of several cells needs
        // checking whole; the links of the predecessor's own unit are set aside by unit.
        // par_case is only written and read at the digit's cells: only those are cleared.
        std::uint64_t par_case[81][3], par_unite[27][3] = {}, groupes[3] = {};
        pour_chaque(m.ou[d], [&](int c) { par_case[c][0] = par_case[c][1] = par_case[c][2] = 0; });
        for (int l = 0; l < 2 * k; ++l) {
            const Lien& x = liens[d][l / 2];
            const Cases bout = l & 1 ? x.b : x.a;
            const std::uint64_t bit = std::uint64_t{1} << (l & 63);
            par_case[bout.premiere()][l >> 6] |= bit;
            par_unite[x.unite][l >> 6] |= bit;
            if (!bout.une_seule()) groupes[l >> 6] |= bit;
        }
        std::uint64_t(*const vue)[3] = par_vue[d];
        pour_chaque(m.ou[d], [&](int c) { vue[c][0] = vue[c][1] = vue[c][2] = 0; });
        for (int l = 0; l < 2 * k; ++l) {
            const Lien& y = liens[d][l / 2];
            const Cases vy = l & 1 ? y.va : y.vb;
            std::uint64_t* s = suivants[d][l];
            s[0] = s[1] = s[2] = 0;
            const std::uint64_t bit = std::uint64_t{1} << (l & 63);
            pour_chaque(vy & m.ou[d], [&](int c) {
                for (int w = 0; w < 3; ++w) s[w] |= par_case[c][w];
                vue[c][l >> 6] |= bit;
            });
            for (int w = 0; w < 3; ++w) {
                s[w] &= ~par_unite[y.unite][w];
                for (std::uint64_t b = s[w] & groupes[w]; b; b &= b - 1) {
                    const int j = 64 * w + std::countr_zero(b);
                    const Lien& x = liens[d][j / 2];
                    if (!(j & 1 ? x.b : x.a).sauf(vy).vide())
                        s[w] &= ~(std::uint64_t{1} << (j & 63));
                }
            }
        }
        return k;
    }
};

LiensForts& liens_de_l_etape() {
    thread_local LiensForts l;
    return l;
}

// Calls f(i) for each bit i of a set of 192, in increasing order.
template <class F> void pour_chaque_lien(const std::uint64_t* s, F&& f) {
    for (int w = 0; w < 3; ++w)
        for (std::uint64_t b = s[w]; b; b &= b - 1) f(64 * w + std::countr_zero(b));
}

// Chains of two or three strong links on one digit, joined by weak links: the ends' common
// sight loses the digit. Two links rate 4.0 (both rows or both columns), 4.1 otherwise, 4.3
// grouped; three links 5.4, 5.5 and 5.7. The first chain of the lowest rating is the step.
bool liens_chaines(const Moteur& m, Etape& e, int combien, LiensForts& lf) {
    Etape meilleure;
    bool trouve = false;
    // Once a chain rates the lowest its length can, no later one replaces it.
    const int plancher = combien == 2 ? 40 : 54;
    const auto imbattable = [&] { return trouve && meilleure.difficulte == plancher; };
    // The rating of a chain of `combien` links, or given its first k links only, the least it
    // can still reach: a grouped link, a box's link, or rows mixed with columns only raise it.
    auto note = [&](const Lien* const* ls, int k) {
        bool groupe = false, memes = true;
        for (int i = 0; i < k; ++i) {
            groupe = groupe || ls[i]->groupe;
            memes = memes && genre(ls[i]->unite) < 2 && genre(ls[i]->unite) == genre(ls[0]->unite);
        }
        if (combien == 2) return groupe ? 43 : memes ? 40 : 41;
        return groupe ? 57 : memes ? 54 : 55;
    };
    // A chain that starts so cannot rate below the best found so far: not worth following.
    auto battu = [&](const Lien* const* ls, int k) {
        return trouve && note(ls, k) >= meilleure.difficulte;
    };
    Souvenirs* const sv = m.souvenirs;
    for (int d = 0; d < 9 && !imbattable(); ++d) {
        // A digit that gave no chain keeps giving none while its candidates stay. Only a digit
        // searched with no chain found before it is known to have none: a chain found earlier
        // prunes the search.
        std::uint32_t* const echec = sv ? &sv->liens[combien - 2][d] : nullptr;
        if (echec && sv->chiffre_inchange(d, *echec)) continue;
        const bool seul = !trouve;
        const int n = lf.de(m, d);
        const Lien* const liens = lf.liens[d];
        // Keeps the chain of links `ls` when it rates below the best found so far. `bouts` are
        // the links' ends in the chain's order (x1, y1, x2, ...): the explanation follows it, a
        // candidate per cell, the first cell of each end marked.
        auto retient = [&](const Lien* const* ls, int k, Cases motif, Cases cibles,
                           const Cases* bouts) {
            const int v = note(ls, k);
            if (trouve && v >= meilleure.difficulte) return;
            commence(meilleure, k == 2 ? T::deux_liens_forts : T::trois_liens_forts, v);
            retire_de(m, meilleure, cibles, d + 1);
            pour_chaque(motif, [&](int c) { appuie(meilleure, c, 1u << d); });
            meilleure.chiffres = static_cast<std::uint16_t>(1u << d);
            meilleure.unite = ls[0]->unite;
            meilleure.unite2 = ls[k - 1]->unite;
            for (int b = 0; b < 2 * k; ++b) {
                bool premiere = true;
                pour_chaque(bouts[b], [&](int c) {
                    meilleure.chaine[meilleure.longueur++] =
                        static_cast<std::uint16_t>((c * 9 + d) * 2 + (premiere ? 1 : 0));
                    premiere = false;
                });
            }
            trouve = true;
        };
        // Each link read in both directions: ends (x, y). The targets are among the digit's cells
        // that the first end sees, so a link whose end sees none starts no chain. A link's two
        // ends never share a cell, so the ends of a chain are apart when its links share none.
        for (int i = 0; i < n && !imbattable(); ++i)
            for (int si = 0; si < 2; ++si) {
                const Lien* ls[3] = {&liens[i], nullptr, nullptr};
                if (battu(ls, 1)) continue;
                const Cases x1 = si ? liens[i].b : liens[i].a, y1 = si ? liens[i].a : liens[i].b;
                const Cases vx1 = si ? liens[i].vb : liens[i].va;
                const Cases vues_x1 = (vx1 & m.ou[d]).sauf(x1 | y1);
                if (vues_x1.vide()) continue;
                const Cases deux = x1 | y1;
                // The links that may end the chain: their y sees one of these cells whole.
                std::uint64_t fins[3] = {0, 0, 0};
                pour_chaque(vues_x1, [&](int c) {
                    for (int w = 0; w < 3; ++w) fins[w] |= lf.par_vue[d][c][w];
                });
                const std::uint64_t* const s1 = lf.suivants[d][2 * i + si];
                const std::uint64_t deuxiemes[3] = {combien == 2 ? s1[0] & fins[0] : s1[0],
                                                    combien == 2 ? s1[1] & fins[1] : s1[1],
                                                    combien == 2 ? s1[2] & fins[2] : s1[2]};
                // The next link: y1 and x2 see each other whole, on another unit.
                pour_chaque_lien(deuxiemes, [&](int dj) {
                    const int j = dj / 2, sj = dj & 1;
                    ls[1] = &liens[j];
                    if (battu(ls, 2)) return;
                    const Cases x2 = sj ? liens[j].b : liens[j].a;
                    const Cases y2 = sj ? liens[j].a : liens[j].b;
                    const Cases vy2 = sj ? liens[j].va : liens[j].vb;
                    if (combien == 2 && (vues_x1 & vy2).vide()) return;
                    if (!(deux & (x2 | y2)).vide()) return;
                    const Cases quatre = deux | x2 | y2;
                    if (combien == 2) {
                        const Cases cibles = (vx1 & vy2 & m.ou[d]).sauf(quatre);
                        const Cases bouts[4] = {x1, y1, x2, y2};
                        if (!cibles.vide()) retient(ls, 2, quatre, cibles, bouts);
                        return;
                    }
                    const Cases vues_x12 = vues_x1.sauf(x2 | y2);
                    if (vues_x12.vide()) return;
                    const std::uint64_t* const s2 = lf.suivants[d][dj];
                    const std::uint64_t troisiemes[3] = {s2[0] & fins[0], s2[1] & fins[1],
                                                         s2[2] & fins[2]};
                    pour_chaque_lien(troisiemes, [&](int dk) {
                        const int k = dk / 2, sk = dk & 1;
                        if (liens[k].unite == liens[i].unite) return;
                        const Cases vy3 = sk ? liens[k].va : liens[k].vb;
                        if ((vues_x12 & vy3).vide()) return;
                        const Cases x3y3 = liens[k].a | liens[k].b;
                        if (!(quatre & x3y3).vide()) return;
                        const Cases six = quatre | x3y3;
                        const Cases cibles = (vx1 & vy3 & m.ou[d]).sauf(six);
                        if (cibles.vide()) return;
                        ls[2] = &liens[k];
                        const Cases bouts[6] = {x1,
                                                y1,
                                                x2,
                                                y2,
                                                sk ? liens[k].b : liens[k].a,
                                                sk ? liens[k].a : liens[k].b};
                        retient(ls, 3, six, cibles, bouts);
                    });
                });
            }
        if (echec && seul && !trouve) *echec = sv->tour;
    }
    if (trouve) e = meilleure;
    return trouve;
}

// ---- Wings: n cells holding n digits, all but one digit seeing each other ----

// Cells that share a unit pairwise for digit d.
bool restreint(Cases s) {
    bool ok = true;
    pour_chaque(s, [&](int c) { ok = ok && s.sauf(tables().vues[c]).une_seule(); });
    return ok;
}

// A unit holding all of s holds its first cell: only that cell's three units can.
bool dans_une_unite(Cases s) {
    const Tables& t = tables();
    for (const int u : unites_de_case[s.premiere()])
        if ((s & t.dans[u]) == s) return true;
    return false;
}

// n cells inside two crossing units holding n digits between them, not all in one unit. Every
// digit but one (z) has its cells seeing each other, so z is in the set: cells seeing all its
// z cells lose z. With every digit so, each digit is in the set. For n = 3 `bivalentes` asks
// for three cells of two candidates (the XY-wing) or else at least one of three (the XYZ-wing).
bool aile(const Moteur& m, Etape& e, int n, T t, int difficulte, bool bivalentes) {
    const Tables& tb = tables();
    // The cells that may take part, and those of three candidates that the XYZ-wing needs.
    Cases possibles, larges;
    pour_chaque(m.ouvertes, [&](int c) {
        const int k = nb(m.cand[c]);
        if (k <= n && (!bivalentes || k == 2)) possibles.ajoute(c);
        if (k > 2) larges.ajoute(c);
    });
    Souvenirs* const sv = m.souvenirs;
    std::uint32_t* const echecs = sv ? sv->ailes[bivalentes ? 0 : 1] : nullptr;
    for (int u1 = 0; u1 < 27; ++u1)
        for (int u2 = u1 + 1; u2 < 27; ++u2) {
            if ((tb.dans[u1] & tb.dans[u2]).vide()) continue;
            std::uint32_t* const echec = echecs ? &echecs[u1 * 27 + u2] : nullptr;
            if (echec && sv->unite_inchangee(u1, *echec) && sv->unite_inchangee(u2, *echec))
                continue;
            // A wing is in no single unit: it needs a cell in each unit outside the other.
            const Cases ici = (tb.dans[u1] | tb.dans[u2]) & possibles;
            if ((ici.sauf(tb.dans[u2])).vide() || (ici.sauf(tb.dans[u1])).vide()) continue;
            if (n == 3 && !bivalentes && (ici & larges).vide()) continue;
            std::uint8_t cases[17];
            int k = 0;
            pour_chaque(ici, [&](int c) { cases[k++] = static_cast<std::uint8_t>(c); });
            if (k < n) continue;
            const auto trouve = [&](const int* idx, unsigned uni) -> bool {
                if (nb(uni) != n) return false;
                Cases s;
                bool large = false;
                for (int j = 0; j < n; ++j) {
                    s.ajoute(cases[idx[j]]);
                    large = large || nb(m.cand[cases[idx[j]]]) > 2;
                }
                if (n == 3 && !bivalentes && !large) return false;
                if (dans_une_unite(s)) return false;
                int libre = -1, libres = 0;
                Cases par[9];
                for (unsigned x = uni; x; x &= x - 1) {
                    const int d = std::countr_zero(x);
                    par[d] = s & m.ou[d];
                    if (!restreint(par[d])) {
                        libre = d;
                        ++libres;
                    }
                }
                if (libres > 1) return false;
                // The step is begun only once it removes something.
                Cases cibles[9];
                bool vu = false;
                for (unsigned x = uni; x; x &= x - 1) {
                    const int d = std::countr_zero(x);
                    if (libres == 1 && d != libre) continue;
                    cibles[d] = vues_communes(par[d]).sauf(s);
                    vu = vu || !(cibles[d] & m.ou[d]).vide();
                }
                if (!vu) return false;
                commence(e, t, difficulte);
                for (unsigned x = uni; x; x &= x - 1) {
                    const int d = std::countr_zero(x);
                    if (libres != 1 || d == libre) retire_de(m, e, cibles[d], d + 1);
                }
                pour_chaque(s, [&](int c) { appuie(e, c, m.cand[c]); });
                e.chiffres = static_cast<std::uint16_t>(libres == 1 ? 1u << libre : uni);
                return true;
            };
            const auto masque = [&](int j) { return m.cand[cases[j]]; };
            if (choix_bornes(k, n, n, 0, masque, trouve)) return true;
            if (echec) *echec = sv->tour;
        }
    return false;
}

// n - 1 cells of one unit holding n digits (an almost locked set) and a bivalue cell outside
// it, xz, whose x the set's x cells all see: one of them holds x, or the cell does and then z
// would leave the set n - 1 digits for n - 1 cells. Either way z is in the pattern, and cells
// seeing all its z cells lose z. When the set's z cells also all see the cell, every digit is
// placed in the pattern. The rating grows with the pattern and with its largest cell.
bool aile_als(const Moteur& m, Etape& e, int n, T t) {
    const Tables& tb = tables();
    auto note = [&](int plus_grande) {
        if (n == 4) return plus_grande == 3 ? 56 : 55;
        if (n == 5) return plus_grande == 3 ? 64 : plus_grande == 5 ? 62 : 63;
        return 66;
    };
    // The easiest wing of the size is the step: a grid often holds several, rated apart by
    // their largest cell, and the first found is not always the easiest.
    const int plancher = n == 4 ? 55 : n == 5 ? 62 : 66;
    Etape essai;
    bool trouvee = false;
    // The cells of two candidates, and those of them that hold each digit: the cells whose two
    // digits are among the set's are those that hold none of the others.
    Cases bivalentes, bivalentes_de[9];
    pour_chaque(m.ouvertes, [&](int c) {
        if (nb(m.cand[c]) != 2) return;
        bivalentes.ajoute(c);
        for (unsigned x = m.cand[c]; x; x &= x - 1) bivalentes_de[std::countr_zero(x)].ajoute(c);
    });
    Souvenirs* const sv = m.souvenirs;
    for (int u = 0; u < 27; ++u) {
        // With the unit as it was when it last gave nothing, only a bivalue cell that changed
        // since can make a wing.
        std::uint32_t* const echec = sv ? &sv->ailes_als[n - 4][u] : nullptr;
        const bool connue = echec && sv->unite_inchangee(u, *echec);
        Cases hors = bivalentes.sauf(tb.dans[u]);
        if (connue) {
            Cases recentes;
            pour_chaque(hors, [&](int b) {
                if (sv->change_case[b] > *echec) recentes.ajoute(b);
            });
            hors = recentes;
        }
        if (hors.vide()) {
            if (echec) *echec = sv->tour;
            continue;
        }
        std::uint8_t cases[9];
        int k = 0;
        pour_chaque(tb.dans[u] & m.ouvertes, [&](int c) {
            if (nb(m.cand[c]) <= n) cases[k++] = static_cast<std::uint8_t>(c);
        });
        if (k < n - 1) continue;
        const auto trouve = [&](const int* idx, unsigned uni) -> bool {
            if (nb(uni) != n) return false;
            Cases als;
            int plus_grande = 2;
            for (int j = 0; j < n - 1; ++j) {
                als.ajoute(cases[idx[j]]);
                plus_grande = std::max(plus_grande, nb(m.cand[cases[idx[j]]]));
            }
            Cases dehors;
            for (unsigned x = 0x1ff & ~uni; x; x &= x - 1)
                dehors = dehors | bivalentes_de[std::countr_zero(x)];
            bool pose = false;
            pour_chaque(hors.sauf(dehors), [&](int b) {
                if (pose) return;
                const Cases vue_b = tb.vues[b];
                for (unsigned w = m.cand[b]; w && !pose; w &= w - 1) {
                    const int x = std::countr_zero(w);
                    const int z = std::countr_zero(static_cast<unsigned>(m.cand[b] & ~(1u << x)));
                    if (!((als & m.ou[x]).sauf(vue_b)).vide()) continue;
                    Cases s = als;
                    s.ajoute(b);
                    const bool double_lien = ((als & m.ou[z]).sauf(vue_b)).vide();
                    const int v = note(plus_grande);
                    if (trouvee && v >= e.difficulte) continue;
                    // What each digit removes, then the step, begun only once it removes
                    // something.
                    Cases cibles[9];
                    bool vu = false;
                    for (unsigned y = uni; y; y &= y - 1) {
                        const int d = std::countr_zero(y);
                        if (!double_lien && d != z) continue;
                        // With both links, the set alone keeps its other digits.
                        const Cases porteuses =
                            double_lien && !(m.cand[b] >> d & 1) ? als & m.ou[d] : s & m.ou[d];
                        cibles[d] = vues_communes(porteuses).sauf(s);
                        vu = vu || !(cibles[d] & m.ou[d]).vide();
                    }
                    if (!vu) continue;
                    commence(essai, t, v);
                    for (unsigned y = uni; y; y &= y - 1) {
                        const int d = std::countr_zero(y);
                        if (double_lien || d == z) retire_de(m, essai, cibles[d], d + 1);
                    }
                    pour_chaque(s, [&](int c) { appuie(essai, c, m.cand[c]); });
                    essai.unite = u;
                    essai.chiffres = static_cast<std::uint16_t>(double_lien ? m.cand[b] : 1u << z);
                    e = essai;
                    trouvee = true;
                    pose = v == plancher;
                }
            });
            return pose;
        };
        const auto masque = [&](int j) { return m.cand[cases[j]]; };
        if (choix_bornes(k, n - 1, n, 0, masque, trouve)) return true;
        if (echec && !trouvee) *echec = sv->tour;
    }
    return trouvee;
}

// ---- Uniqueness ----

// Four cells on two rows, two columns and two boxes that could swap two digits would give a
// second solution: a grid with one solution forbids the pattern.
bool rectangle(const Moteur& m, Etape& e) {
    const Tables& tb = tables();
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                    const int q[4] = {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c2, r2 * 9 + c1};
                    unsigned commun = 0x1ff;
                    for (int c : q) commun &= m.valeur[c] ? 0 : m.cand[c];
                    if (nb(commun) < 2) continue;
                    for (unsigned x = commun; x; x &= x - 1)
                        for (unsigned y = x & (x - 1); y; y &= y - 1) {
                            const unsigned ab = (x & (~x + 1)) | (y & (~y + 1));
                            int plus[4], np = 0;
                            for (int i = 0; i < 4; ++i)
                                if (m.cand[q[i]] != ab) plus[np++] = i;
                            Cases coins;
                            for (int c : q) coins.ajoute(c);
                            auto fin = [&](int difficulte) {
                                e.technique = T::rectangle_unicite;
                                e.difficulte = difficulte;
                                for (int c : q) appuie(e, c, ab);
                                e.chiffres = static_cast<std::uint16_t>(ab);
                                return true;
                            };
                            if (np == 1) { // type 1: the odd corner loses both digits
                                commence(e, T::rectangle_unicite, 45);
                                const int c = q[plus[0]];
                                e.retraits[c] = static_cast<std::uint16_t>(m.cand[c] & ab);
                                return fin(45);
                            }
                            if (np != 2) continue;
                            const int a = q[plus[0]], b = q[plus[1]];
                            const unsigned ea = m.cand[a] & ~ab, eb = m.cand[b] & ~ab;
                            Cases toit;
                            toit.ajoute(a);
                            toit.ajoute(b);
                            if (ea == eb && nb(ea) == 1) { // type 2: one extra digit
                                commence(e, T::rectangle_unicite, 45);
                                const int z = std::countr_zero(ea);
                                if (retire_de(m, e, vues_communes(toit).sauf(coins), z + 1))
                                    return fin(45);
                            }
                            for (int u = 0; u < 27; ++u) {
                                if ((tb.dans[u] & toit) != toit) continue;
                                // type 4: one of the digits only on the roof in a shared unit
                                for (unsigned w = ab; w; w &= w - 1) {
                                    const int d = std::countr_zero(w);
                                    if ((m.ou[d] & tb.dans[u]) != toit) continue;
                                    const int autre = std::countr_zero(ab & ~(1u << d));
                                    commence(e, T::rectangle_unicite, 45);
                                    e.unite = u; // where the digit has only the roof
                                    if (retire_de(m, e, toit, autre + 1)) return fin(45);
                                }
                                // type 3: the roof's extras with other cells make a naked set
                                const unsigned extra = ea | eb;
                                std::uint8_t autres[9];
                                int na = 0;
                                pour_chaque((tb.dans[u] & m.ouvertes).sauf(toit), [&](int c) {
                                    if (!(m.cand[c] & ab))
                                        autres[na++] = static_cast<std::uint8_t>(c);
                                });
                                for (int taille = 1; taille <= 3; ++taille) {
                                    const auto trouve = [&](const int* idx, unsigned uni) -> bool {
                                        if (nb(uni) != taille + 1) return false;
                                        Cases pris = toit;
                                        for (int j = 0; j < taille; ++j)
                                            pris.ajoute(autres[idx[j]]);
                                        commence(e, T::rectangle_unicite, 45 + taille);
                                        e.unite = u; // where the roof makes a naked set
                                        bool vu = false;
                                        for (unsigned v = uni; v; v &= v - 1)
                                            vu = retire_de(m, e, tb.dans[u].sauf(pris),
                                                           std::countr_zero(v) + 1) ||
                                                 vu;
                                        return vu;
                                    };
                                    const auto masque = [&](int j) { return m.cand[autres[j]]; };
                                    if (nb(extra) <= taille + 1 &&
                                        choix_bornes(na, taille, taille + 1, extra, masque, trouve))
                                        return fin(45 + taille);
                                }
                            }
                        }
                }
    return false;
}

// A loop of six or eight cells, every row, column and box holding two of them or none, each
// cell with two digits a and b but one: the digits could swap around the loop, so the odd
// cell keeps neither (a unique loop).
bool boucle_unicite(const Moteur& m, Etape& e) {
    const Tables& tb = tables();
    for (unsigned x = 0x1ff; x; x &= x - 1)
        for (unsigned y = x & (x - 1); y; y &= y - 1) {
            const unsigned ab = (x & (~x + 1)) | (y & (~y + 1));
            std::uint8_t paires[16];
            int k = 0;
            pour_chaque(m.ouvertes, [&](int c) {
                if (m.cand[c] == ab && k < 16) paires[k++] = static_cast<std::uint8_t>(c);
            });
            for (int taille : {6, 8}) {
                if (k < taille - 1) continue;
                const auto trouve = [&](const int* idx, unsigned) -> bool {
                    const int prof = taille - 1;
                    int compte[27] = {};
                    for (int j = 0; j < prof; ++j)
                        for (const int u : unites_de_case[paires[idx[j]]]) ++compte[u];
                    int ligne = -1, colonne = -1;
                    for (int u = 0; u < 18; ++u) {
                        if (compte[u] == 1)
                            (u < 9 ? ligne : colonne) = u;
                        else if (compte[u] != 0 && compte[u] != 2)
                            return false;
                    }
                    if (ligne < 0 || colonne < 0) return false;
                    const int impaire = ligne * 9 + (colonne - 9);
                    if (m.valeur[impaire] || (m.cand[impaire] & ab) != ab || m.cand[impaire] == ab)
                        return false;
                    for (const int u : unites_de_case[impaire]) ++compte[u];
                    for (int u = 0; u < 27; ++u)
                        if (compte[u] != 0 && compte[u] != 2) return false;
                    // One loop whose cells two-colour along its units.
                    int cellules[8];
                    for (int j = 0; j < prof; ++j) cellules[j] = paires[idx[j]];
                    cellules[prof] = impaire;
                    int couleur[8];
                    for (int& c : couleur) c = -1;
                    couleur[0] = 0;
                    int vues = 1;
                    for (int tour = 0; tour < taille; ++tour)
                        for (int i = 0; i < taille; ++i)
                            for (int j = 0; j < taille; ++j) {
                                if (i == j || couleur[i] < 0) continue;
                                if (!tb.vues[cellules[i]].contient(cellules[j])) continue;
                                if (couleur[j] < 0) {
                                    couleur[j] = 1 - couleur[i];
                                    ++vues;
                                } else if (couleur[j] == couleur[i]) {
                                    return false;
                                }
                            }
                    if (vues != taille) return false;
                    commence(e, T::rectangle_unicite, taille == 6 ? 46 : 47);
                    e.retraits[impaire] = static_cast<std::uint16_t>(ab);
                    for (int i = 0; i < taille; ++i) appuie(e, cellules[i], ab);
                    e.chiffres = static_cast<std::uint16_t>(ab);
                    return true;
                };
                // Any choice of cells: nothing to bound.
                const auto masque = [](int) { return 0u; };
                if (choix_bornes(k, taille - 1, 0, 0, masque, trouve)) return true;
            }
        }
    return false;
}

// Every open cell with two candidates but one with three, each digit twice in every unit:
// the grid would have two solutions unless the three-candidate cell takes the digit that
// appears three times in its row.
bool bug(const Moteur& m, Etape& e) {
    const Tables& tb = tables();
    // The cells with three candidates and the digit each has too many of: three times in its
    // row, column and box where every other digit is twice.
    int cellules[8], surplus[8], n = 0;
    bool ok = true;
    pour_chaque(m.ouvertes, [&](int c) {
        const int k = nb(m.cand[c]);
        if (k == 2 || !ok) return;
        if (k != 3 || n == 8) {
            ok = false;
            return;
        }
        int trouve = -1;
        for (unsigned x = m.cand[c]; x; x &= x - 1) {
            const int d = std::countr_zero(x);
            bool trois = true;
            for (const int u : unites_de_case[c]) trois = trois && nb(m.pos[u][d]) == 3;
            if (trois) trouve = trouve < 0 ? d : 9;
        }
        if (trouve < 0 || trouve == 9) ok = false;
        cellules[n] = c;
        surplus[n++] = trouve;
    });
    if (!ok || n == 0) return false;
    // Without the surplus digits, every digit is twice or not at all in every unit.
    for (int u = 0; u < 27; ++u)
        for (int d = 0; d < 9; ++d) {
            int compte = nb(m.pos[u][d]);
            for (int i = 0; i < n; ++i)
                if (surplus[i] == d && tb.dans[u].contient(cellules[i])) --compte;
            if (compte != 0 && compte != 2) return false;
        }
    if (n == 1) { // the cell must take its surplus digit
        commence(e, T::bug, 56);
        e.case_placee = cellules[0];
        e.chiffre = surplus[0] + 1;
        pour_chaque(m.ouvertes, [&](int c) { appuie(e, c, m.cand[c]); });
        return true;
    }
    // All with the same surplus digit: one of them holds it.
    for (int i = 1; i < n; ++i)
        if (surplus[i] != surplus[0]) return false;
    Cases porteuses;
    for (int i = 0; i < n; ++i) porteuses.ajoute(cellules[i]);
    commence(e, T::bug, 57);
    if (!retire_de(m, e, vues_communes(porteuses).sauf(porteuses), surplus[0] + 1)) return false;
    pour_chaque(m.ouvertes, [&](int c) { appuie(e, c, m.cand[c]); });
    e.chiffres = static_cast<std::uint16_t>(1u << surplus[0]);
    return true;
}

} // namespace

// The techniques in the order they are tried, the simplest first. With a `plafond` above 0,
// the chains are looked for only as far as a step rated at most `plafond`.
bool trouve_etape(const Moteur& m, Etape& e, int plafond = 0) {
    if (m.resolue() || m.contradiction()) return false;
    LiensForts& liens = liens_de_l_etape();
    liens.oublie();
    return derniere_case(m, e) || singleton_cache(m, e, 18, 26, T::singleton_cache_carre, 12) ||
           singleton_cache(m, e, 0, 17, T::singleton_cache_ligne, 15) ||
           intersection(m, e, true, true) || intersection(m, e, false, true) ||
           sous_ensemble_cache(m, e, 2, T::paire_cachee_directe, 20, true) || singleton_nu(m, e) ||
           sous_ensemble_cache(m, e, 3, T::triplet_cache_direct, 25, true) ||
           intersection(m, e, true, false) || intersection(m, e, false, false) ||
           sous_ensemble_nu(m, e, 2, T::paire_nue, 30) || poisson(m, e, 2, T::x_wing, 32) ||
           sous_ensemble_cache(m, e, 2, T::paire_cachee, 34, false) ||
           sous_ensemble_nu(m, e, 3, T::triplet_nu, 36) || poisson(m, e, 3, T::swordfish, 38) ||
           sous_ensemble_cache(m, e, 3, T::triplet_cache, 40, false) ||
           liens_chaines(m, e, 2, liens) || aile(m, e, 3, T::xy_wing, 42, true) ||
           aile(m, e, 3, T::xyz_wing, 44, false) || rectangle(m, e) || boucle_unicite(m, e) ||
           sous_ensemble_nu(m, e, 4, T::quadruplet_nu, 50) || poisson(m, e, 4, T::jellyfish, 52) ||
           liens_chaines(m, e, 3, liens) ||
           sous_ensemble_cache(m, e, 4, T::quadruplet_cache, 54, false) ||
           aile_als(m, e, 4, T::aile_4) || bug(m, e) || aile_als(m, e, 5, T::aile_5) ||
           aile_als(m, e, 6, T::aile_6) || cherche_chaines_forcees(m, e, plafond) ||
           cherche_nishio(m, e, plafond) || cherche_chaines_multiples(m, e, false, 0, plafond) ||
           cherche_chaines_multiples(m, e, true, 0, plafond) ||
           cherche_chaines_plus(m, e, plafond) ||
           cherche_chaines_multiples(m, e, true, 1, plafond) ||
           cherche_chaines_multiples(m, e, true, 2, plafond) ||
           cherche_chaines_multiples(m, e, true, 3, plafond);
}

// The step's changes cell by cell rather than the whole state again: a step touches a few
// candidates. The value goes in first, so that a removal is judged against it.
void applique(Moteur& m, const Etape& e) {
    if (m.souvenirs) ++m.souvenirs->tour;
    // Only open cells have candidates to lose: taken before the placed one leaves them.
    const Cases ouvertes = m.ouvertes;
    if (e.case_placee >= 0) {
        const int c = e.case_placee;
        m.valeur[c] = static_cast<std::uint8_t>(e.chiffre);
        for (const int u : unites_de_case[c])
            m.places[u] |= static_cast<std::uint16_t>(1u << (e.chiffre - 1));
    }
    pour_chaque(ouvertes, [&](int c) {
        for (unsigned x = m.cand[c] & e.retraits[c]; x; x &= x - 1)
            m.enleve(c, std::countr_zero(x));
    });
    if (e.case_placee >= 0) m.place(e.case_placee, e.chiffre);
}

} // namespace raisonnement

using namespace raisonnement;

EtatRaisonnement etat_de(const std::array<std::uint8_t, 81>& valeurs,
                         const std::array<std::uint16_t, 81>* masques) {
    EtatRaisonnement e;
    for (int c = 0; c < 81; ++c) {
        e.valeur[c] = valeurs[c] <= 9 ? valeurs[c] : 0;
        e.candidats[c] = 0x1ff;
    }
    for (int c = 0; c < 81; ++c) {
        if (!e.valeur[c]) continue;
        e.candidats[c] = 0;
        for (const int p : tables().pairs[c])
            e.candidats[p] &= static_cast<std::uint16_t>(~(1u << (e.valeur[c] - 1)));
    }
    for (int c = 0; c < 81; ++c)
        if (!e.valeur[c] && masques && (*masques)[c]) e.candidats[c] &= (*masques)[c];
    return e;
}

namespace {

// The number of completions of the state's decided cells (0, 1, or 2 for two or more), and
// with one, whether every open cell keeps its solution digit among its candidates: the
// uniqueness techniques and the chains only hold on such a state, and the nested chains would
// search a grid with many solutions for a very long time.
int completions_etat(const EtatRaisonnement& etat, std::array<std::uint8_t, 81>* solution) {
    GrilleDepart d;
    for (int c = 0; c < 81; ++c) {
        d.decidee[c] = etat.valeur[c] != 0;
        d.chiffre[c] = etat.valeur[c];
    }
    // Decided cells that repeat a digit have no completion; the search would take minutes to
    // prove it on a nearly empty grid.
    const auto conflits = cases_en_conflit(d);
    if (std::find(conflits.begin(), conflits.end(), true) != conflits.end()) {
        if (solution) solution->fill(0);
        return 0;
    }
    const Completions r = completions(d);
    if (solution) *solution = r.premiere;
    return r.nombre;
}

bool raisonnable(const EtatRaisonnement& etat) {
    std::array<std::uint8_t, 81> solution{};
    if (completions_etat(etat, &solution) != 1) return false;
    for (int c = 0; c < 81; ++c)
        if (!etat.valeur[c] && !(etat.candidats[c] >> (solution[c] - 1) & 1)) return false;
    return true;
}

} // namespace

bool prochaine_etape(const EtatRaisonnement& etat, Etape& etape) {
    if (!raisonnable(etat)) return false;
    Moteur m;
    m.charge(etat);
    return trouve_etape(m, etape);
}

void applique(EtatRaisonnement& etat, const Etape& etape) {
    for (int c = 0; c < 81; ++c)
        etat.candidats[c] &= static_cast<std::uint16_t>(~etape.retraits[c]);
    if (etape.case_placee >= 0) {
        const int c = etape.case_placee, d = etape.chiffre;
        etat.valeur[c] = static_cast<std::uint8_t>(d);
        etat.candidats[c] = 0;
        for (const int p : tables().pairs[c])
            etat.candidats[p] &= static_cast<std::uint16_t>(~(1u << (d - 1)));
    }
}

namespace {

// The steps from `etat`, each applied, up to the first that places a value when
// `jusqu_au_placement`, else to the end; `etat` becomes the state reached.
std::vector<Etape> deroule(EtatRaisonnement& etat, bool jusqu_au_placement) {
    std::vector<Etape> liste;
    if (!raisonnable(etat)) return liste;
    Moteur m;
    m.charge(etat);
    Etape e;
    while (trouve_etape(m, e)) {
        applique(m, e);
        liste.push_back(e);
        if (jusqu_au_placement && e.case_placee >= 0) break;
    }
    for (int c = 0; c < 81; ++c) {
        etat.valeur[c] = m.valeur[c];
        etat.candidats[c] = m.cand[c];
    }
    return liste;
}

} // namespace

std::vector<Etape> etapes(EtatRaisonnement& etat) {
    return deroule(etat, false);
}

std::vector<Etape> etapes_jusqu_au_placement(const EtatRaisonnement& etat) {
    EtatRaisonnement copie = etat;
    return deroule(copie, true);
}

Note note_grille(const std::array<std::uint8_t, 81>& valeurs) {
    return note_grille(valeurs, 0);
}

Note note_grille(const std::array<std::uint8_t, 81>& valeurs, int plafond) {
    return note_grille(valeurs, plafond, nullptr);
}

Note note_grille(const std::array<std::uint8_t, 81>& valeurs, int plafond,
                 const std::atomic<bool>* annulee) {
    const EtatRaisonnement depart = etat_de(valeurs);
    const int solutions = completions_etat(depart, nullptr);
    if (solutions != 1) {
        Note note;
        note.solutions = solutions;
        return note;
    }
    return note_grille_unique(valeurs, plafond, annulee);
}

Note note_grille_unique(const std::array<std::uint8_t, 81>& valeurs, int plafond,
                        const std::atomic<bool>* annulee) {
    Note note;
    note.solutions = 1;
    const EtatRaisonnement depart = etat_de(valeurs);
    Moteur m;
    m.charge(depart);
    Souvenirs souvenirs;
    m.souvenirs = &souvenirs;
    Etape e;
    while (trouve_etape(m, e, plafond)) {
        if (annulee && annulee->load(std::memory_order_relaxed)) {
            note.interrompue = true;
            note.resolue = false;
            return note;
        }
        if (e.difficulte > note.difficulte) {
            note.difficulte = e.difficulte;
            note.technique = e.technique;
            if (plafond > 0 && note.difficulte > plafond) break;
        }
        applique(m, e);
    }
    // No step rated at most the ceiling is left: the next one is rated above it.
    if (plafond > 0 && note.difficulte <= plafond && !m.resolue() && !m.contradiction())
        note.difficulte = plafond + 1;
    note.resolue = m.resolue() && !m.contradiction();
    for (int c = 0; c < 81; ++c) note.solution[c] = m.valeur[c];
    return note;
}

std::string texte_difficulte(int difficulte) {
    return std::to_string(difficulte / 10) + "." + std::to_string(difficulte % 10);
}

std::string texte_difficulte_fr(int difficulte) {
    return std::to_string(difficulte / 10) + "," + std::to_string(difficulte % 10);
}

} // namespace korvane
