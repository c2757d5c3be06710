#include "solver/conception.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "solver/plan.h"
#include "solver/recherche_libre.h"

namespace korvane {

namespace {

GrilleDepart depart_des(const Chiffres& grille) {
    GrilleDepart d;
    for (int i = 0; i < 81; ++i) {
        // Anything but a digit is an empty cell: the searches know digits 1 to 9 only.
        const std::uint8_t v = grille[i] <= 9 ? grille[i] : 0;
        d.decidee[i] = v != 0;
        d.chiffre[i] = v;
    }
    return d;
}

Chiffres propres(const Chiffres& grille) {
    Chiffres g = grille;
    for (auto& v : g)
        if (v > 9) v = 0;
    return g;
}

// The grid's verdict as Vérifier la grille gives it, with its solution when it is unique.
Verdict verdict_de(const Chiffres& grille, Chiffres* solution) {
    const GrilleDepart depart = depart_des(grille);
    const std::array<bool, 81> conflit = cases_en_conflit(depart);
    if (std::find(conflit.begin(), conflit.end(), true) != conflit.end()) return Verdict::conflit;
    const Completions c = completions(depart);
    if (c.nombre == 0) return Verdict::aucune;
    if (c.nombre == 1) {
        if (solution) *solution = c.premiere;
        return Verdict::unique;
    }
    return Verdict::plusieurs;
}

// Whether the search from `racine` finds a solution.
bool une_solution(const plan::Noeud& racine, const plan::Regles& regles) {
    RechercheLibre libre(regles, racine.ouvertes);
    RechercheLibre::Options options;
    options.limite = 1;
    return libre.compte(racine, options) != 0;
}

// `grille`, whose one solution is `solution`, keeps it as its only one with the givens of
// `cases` emptied. Rather than count the emptied grid to two (finding `solution` again every
// time), looks for a solution that differs from it, split by the first emptied cell that
// differs: cell j takes another digit than the solution's, the cells before it keep theirs.
bool reste_unique(const Chiffres& grille, const Chiffres& solution, const std::uint8_t* cases,
                  int nombre) {
    for (int j = 0; j < nombre; ++j) {
        Chiffres g = grille;
        for (int k = j; k < nombre; ++k) g[cases[k]] = 0;
        plan::Noeud racine;
        plan::Regles regles;
        plan::charge(depart_des(g), racine, regles);
        racine.place[solution[cases[j]] - 1] &= ~plan::tables.cellule[cases[j]];
        if (une_solution(racine, regles)) return false;
    }
    return true;
}

// The cells of the orbit of `c` that satisfy `garde`.
template <class Garde> int cases_orbite(Symetrie s, int c, std::uint8_t* sortie, Garde garde) {
    const Orbite o = orbite(s, c);
    int n = 0;
    for (int k = 0; k < o.nombre; ++k)
        if (garde(o.cases[k])) sortie[n++] = o.cases[k];
    return n;
}

// Up to `borne` solutions of a grid, found in the search's own order.
class Echantillon {
public:
    explicit Echantillon(std::size_t borne)
        : borne_(borne), solutions_(std::make_unique<std::uint8_t[][81]>(borne)) {}

    // The solutions of `grille`, up to `borne` (at most the sample's own); false when it holds
    // more.
    bool remplit(const Chiffres& grille, std::size_t borne) {
        borne = std::min(borne, borne_);
        plan::Noeud racine;
        plan::Regles regles;
        plan::charge(depart_des(grille), racine, regles);
        RechercheLibre libre(regles, racine.ouvertes);
        RechercheLibre::Options options;
        options.limite = borne + 1;
        options.tampon = solutions_.get();
        options.capacite = borne;
        const std::uint64_t n = libre.compte(racine, options);
        nombre_ = static_cast<std::size_t>(std::min<std::uint64_t>(n, borne));
        for (std::size_t s = 0; s < nombre_; ++s)
            for (int i = 0; i < 81; ++i)
                if (grille[i]) solutions_[s][i] = grille[i];
        return n <= borne;
    }

    std::size_t nombre() const { return nombre_; }
    const std::uint8_t* solution(std::size_t s) const { return solutions_[s]; }

private:
    std::size_t borne_, nombre_ = 0;
    std::unique_ptr<std::uint8_t[][81]> solutions_;
};

// Solutions enumerated per round of Rendre unique: few enough that a nearly empty grid costs
// little per round. The first round sees more, so that a grid made ambiguous by a few missing
// givens is most often seen whole, and its fewest givens can be searched for.
constexpr std::size_t borne_echantillon = 512, borne_complete = 16384;
// The grids with some additions taken back most often have a few solutions; past this many,
// looking for fewer givens among them costs more than it is likely to save.
constexpr std::size_t borne_voisinage = 4096;

// One addition chosen among the solutions of `vivantes` (indices into the sample, at least
// two): the cells of an orbit and their digits, the ones that leave the fewest of them.
struct Choix {
    std::uint8_t cases[4] = {};
    std::uint8_t chiffres[4] = {};
    int nombre = 0;
    std::size_t restantes = 0;
};

// The solutions of `vivantes` whose cell c holds d.
std::size_t filtre(const Echantillon& e, std::vector<std::uint32_t>& vivantes, int c, int d) {
    std::size_t n = 0;
    for (const std::uint32_t s : vivantes)
        if (e.solution(s)[c] == d) vivantes[n++] = s;
    vivantes.resize(n);
    return n;
}

// Digit of cell c that the fewest of `vivantes` hold (at least one of them).
int chiffre_le_plus_rare(const Echantillon& e, const std::vector<std::uint32_t>& vivantes, int c,
                         std::size_t& combien) {
    std::size_t compte[10] = {};
    for (const std::uint32_t s : vivantes) ++compte[e.solution(s)[c]];
    int meilleur = 0;
    for (int d = 1; d <= 9; ++d)
        if (compte[d] && (!meilleur || compte[d] < compte[meilleur])) meilleur = d;
    combien = compte[meilleur];
    return meilleur;
}

Choix choisit(const Echantillon& e, const std::vector<std::uint32_t>& vivantes,
              const Chiffres& grille, Symetrie symetrie, std::vector<std::uint32_t>& travail) {
    // How often each digit stands in each empty cell among the solutions left.
    std::array<std::array<std::uint32_t, 10>, 81> compte{};
    for (const std::uint32_t s : vivantes) {
        const std::uint8_t* sol = e.solution(s);
        for (int i = 0; i < 81; ++i)
            if (!grille[i]) ++compte[i][sol[i]];
    }
    Choix meilleur;
    meilleur.restantes = vivantes.size() + 1;
    for (int c = 0; c < 81; ++c) {
        if (grille[c]) continue;
        for (int d = 1; d <= 9; ++d) {
            if (!compte[c][d]) continue;
            Choix essai;
            essai.cases[0] = static_cast<std::uint8_t>(c);
            essai.chiffres[0] = static_cast<std::uint8_t>(d);
            essai.nombre = 1;
            essai.restantes = compte[c][d];
            if (symetrie != Symetrie::aucune) {
                // The rest of the orbit, each cell taking its rarest digit among the solutions
                // the cells before it leave.
                std::uint8_t autres[4];
                const int n =
                    cases_orbite(symetrie, c, autres, [&](int k) { return k != c && !grille[k]; });
                if (n) {
                    travail = vivantes;
                    filtre(e, travail, c, d);
                    for (int k = 0; k < n; ++k) {
                        std::size_t combien = 0;
                        const int dk = chiffre_le_plus_rare(e, travail, autres[k], combien);
                        essai.cases[essai.nombre] = autres[k];
                        essai.chiffres[essai.nombre++] = static_cast<std::uint8_t>(dk);
                        filtre(e, travail, autres[k], dk);
                    }
                    essai.restantes = travail.size();
                }
            }
            // Fewest solutions left, then fewest givens added, then the first cell.
            if (essai.restantes < meilleur.restantes ||
                (essai.restantes == meilleur.restantes && essai.nombre < meilleur.nombre))
                meilleur = essai;
        }
    }
    return meilleur;
}

// The additions of Rendre unique, each an orbit's cells given together.
using Groupes = std::vector<std::vector<Ajout>>;

// Takes back the additions that the later ones made useless, first ones first.
void reprend_inutiles(Chiffres& g, Groupes& groupes) {
    Chiffres solution{};
    verdict_de(g, &solution);
    Groupes gardes;
    for (auto& groupe : groupes) {
        std::uint8_t cases[4] = {};
        int n = 0;
        for (const Ajout& a : groupe) cases[n++] = a.indice;
        if (reste_unique(g, solution, cases, n)) {
            for (int k = 0; k < n; ++k) g[cases[k]] = 0;
            continue;
        }
        gardes.push_back(std::move(groupe));
    }
    groupes = std::move(gardes);
}

// The fewest givens, taken from one solution of a complete sample, that tell it from all the
// others: sets of orbits of empty cells tried by increasing number of givens (at each size,
// each set once, its orbits in index order), each orbit with every digits the solutions still
// left give it, and the last orbit of a set where those digits belong to one solution alone.
// Gives up past a bound of work.
class PlusPetitEnsemble {
public:
    PlusPetitEnsemble(const Echantillon& e, const Chiffres& grille, Symetrie symetrie,
                      std::uint64_t travail_max)
        : e_(e), travail_max_(travail_max) {
        for (int c = 0; c < 81; ++c) {
            if (grille[c]) continue;
            std::uint8_t cases[4] = {};
            const int n = cases_orbite(symetrie, c, cases, [&](int k) { return grille[k] == 0; });
            if (*std::min_element(cases, cases + n) != c) continue;
            orbites_.emplace_back(cases, cases + n);
        }
    }

    // A set of fewer than `cout` givens into `sortie`; false when there is none or the work
    // bound was reached first.
    bool cherche(int cout, Groupes& sortie) {
        std::vector<std::uint32_t> toutes(e_.nombre());
        for (std::size_t t = 0; t < toutes.size(); ++t) toutes[t] = static_cast<std::uint32_t>(t);
        for (int budget = 1; budget < cout && travail_ < travail_max_; ++budget) {
            pile_.clear();
            if (!explore(toutes, 0, budget)) continue;
            sortie.clear();
            for (const auto& [o, s] : pile_) {
                sortie.emplace_back();
                for (const std::uint8_t c : orbites_[o])
                    sortie.back().push_back({c, e_.solution(s)[c]});
            }
            return true;
        }
        return false;
    }

private:
    // The digits of orbit o in solution t, as one number.
    std::uint32_t code(std::uint32_t t, std::size_t o) const {
        std::uint32_t x = 0;
        for (const std::uint8_t c : orbites_[o]) x = 10 * x + e_.solution(t)[c];
        return x;
    }

    // Orbits from `premiere` on, at most `budget` givens, that leave one of `vivantes` alone.
    bool explore(const std::vector<std::uint32_t>& vivantes, std::size_t premiere, int budget) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> codes; // (code, solution)
        std::vector<std::uint32_t> suite;
        for (std::size_t o = premiere; o < orbites_.size(); ++o) {
            const int prix = static_cast<int>(orbites_[o].size());
            if (prix > budget || travail_ >= travail_max_) continue;
            travail_ += vivantes.size();
            codes.clear();
            for (const std::uint32_t t : vivantes) codes.push_back({code(t, o), t});
            std::sort(codes.begin(), codes.end());
            for (std::size_t i = 0; i < codes.size();) {
                std::size_t j = i;
                while (j < codes.size() && codes[j].first == codes[i].first) ++j;
                if (j - i == 1) {
                    pile_.push_back({o, codes[i].second});
                    return true;
                }
                if (j - i < vivantes.size() && budget - prix > 0) {
                    suite.clear();
                    for (std::size_t k = i; k < j; ++k) suite.push_back(codes[k].second);
                    pile_.push_back({o, codes[i].second});
                    if (explore(suite, o + 1, budget - prix)) return true;
                    pile_.pop_back();
                }
                i = j;
            }
        }
        return false;
    }

public:
    std::uint64_t travail() const { return travail_; }

private:
    const Echantillon& e_;
    std::vector<std::vector<std::uint8_t>> orbites_;
    std::vector<std::pair<std::size_t, std::uint32_t>> pile_; // orbit, a solution giving its digits
    const std::uint64_t travail_max_;
    std::uint64_t travail_ = 0;
};

// The work Rendre unique may still spend looking for fewer givens, in solutions sorted by the
// search for them (an enumerated solution counts as many).
struct Effort {
    std::uint64_t reste = 6'000'000;
    static constexpr std::uint64_t par_solution = 100;
};

bool plus_petit_ensemble(const Echantillon& e, const Chiffres& grille, Symetrie symetrie, int cout,
                         Groupes& sortie, Effort& effort) {
    PlusPetitEnsemble p(e, grille, symetrie, effort.reste);
    const bool trouve = p.cherche(cout, sortie);
    effort.reste -= std::min(effort.reste, p.travail());
    return trouve;
}

// Does with fewer givens what the additions of `indices` do, when the solutions of the grid
// without them number at most `borne`: the fewest givens that leave one of them alone.
bool ameliore(Echantillon& e, Chiffres& g, Groupes& groupes, Symetrie symetrie,
              const std::vector<std::size_t>& indices, std::size_t borne, Effort& effort) {
    if (effort.reste == 0) return false;
    Chiffres sans = g;
    int cout = 0;
    for (const std::size_t k : indices)
        for (const Ajout& a : groupes[k]) sans[a.indice] = 0, ++cout;
    const bool entier = e.remplit(sans, borne);
    effort.reste -= std::min(effort.reste, e.nombre() * Effort::par_solution);
    if (!entier) return false;
    Groupes meilleurs;
    if (!plus_petit_ensemble(e, sans, symetrie, cout, meilleurs, effort)) return false;
    Groupes restent;
    for (std::size_t k = 0; k < groupes.size(); ++k)
        if (std::find(indices.begin(), indices.end(), k) == indices.end())
            restent.push_back(std::move(groupes[k]));
    for (auto& groupe : meilleurs) {
        for (const Ajout& a : groupe) sans[a.indice] = a.chiffre;
        restent.push_back(std::move(groupe));
    }
    g = sans;
    groupes = std::move(restent);
    return true;
}

} // namespace

Unicite rend_unique(const Chiffres& donnees, Symetrie symetrie) {
    Unicite u;
    u.grille = propres(donnees);
    u.verdict = verdict_de(u.grille, nullptr);
    if (u.verdict != Verdict::plusieurs) return u;
    Chiffres& g = u.grille;
    Echantillon e(borne_complete);
    std::vector<std::uint32_t> vivantes, travail;
    Groupes groupes;
    bool unique = false, premier = true, entier_au_debut = false;
    while (!unique) {
        const bool entier = e.remplit(g, premier ? borne_complete : borne_echantillon);
        if (premier) entier_au_debut = entier, premier = false;
        if (entier && e.nombre() <= 1) break; // unique (never none: solutions are kept)
        vivantes.resize(e.nombre());
        for (std::size_t s = 0; s < e.nombre(); ++s) vivantes[s] = static_cast<std::uint32_t>(s);
        // Choose within the sample while it tells solutions apart; a sample that was not the
        // whole is drawn again once a single one of it is left.
        while (vivantes.size() > 1) {
            const Choix choix = choisit(e, vivantes, g, symetrie, travail);
            groupes.emplace_back();
            for (int k = 0; k < choix.nombre; ++k) {
                g[choix.cases[k]] = choix.chiffres[k];
                groupes.back().push_back({choix.cases[k], choix.chiffres[k]});
                filtre(e, vivantes, choix.cases[k], choix.chiffres[k]);
            }
        }
        unique = entier;
    }
    reprend_inutiles(g, groupes);
    // Then fewer givens for the same work, where the solutions left without some additions can
    // all be seen: without all of them (when every solution was seen at the start), then
    // without any three, any two.
    Effort effort;
    if (entier_au_debut && groupes.size() >= 2) {
        std::vector<std::size_t> toutes(groupes.size());
        for (std::size_t k = 0; k < toutes.size(); ++k) toutes[k] = k;
        ameliore(e, g, groupes, symetrie, toutes, borne_complete, effort);
    }
    for (bool mieux = true; mieux;) {
        mieux = false;
        const std::size_t n = groupes.size();
        for (std::size_t a = 0; a < n && !mieux; ++a)
            for (std::size_t b = a + 1; b < n && !mieux; ++b) {
                for (std::size_t c = b + 1; c < n && !mieux && n >= 4; ++c)
                    mieux = ameliore(e, g, groupes, symetrie, {a, b, c}, borne_voisinage, effort);
                if (!mieux && n >= 3)
                    mieux = ameliore(e, g, groupes, symetrie, {a, b}, borne_voisinage, effort);
            }
    }
    for (const auto& groupe : groupes)
        u.ajouts.insert(u.ajouts.end(), groupe.begin(), groupe.end());
    return u;
}

Minimum minimise(const Chiffres& donnees, Symetrie symetrie) {
    Minimum m;
    m.grille = propres(donnees);
    Chiffres solution{};
    m.verdict = verdict_de(m.grille, &solution);
    if (m.verdict != Verdict::unique) return m;
    // One pass is enough: a given that cannot go now cannot go later either, since emptying
    // more cells only adds solutions.
    for (int c = 0; c < 81; ++c) {
        if (!m.grille[c]) continue;
        // The orbit's givens go together, tried once, at the first of them.
        std::uint8_t cases[4] = {};
        const int n = cases_orbite(symetrie, c, cases, [&](int k) { return m.grille[k] != 0; });
        if (*std::min_element(cases, cases + n) != c) continue;
        if (!reste_unique(m.grille, solution, cases, n)) continue;
        for (int k = 0; k < n; ++k) {
            m.grille[cases[k]] = 0;
            m.retirees.push_back(cases[k]);
        }
    }
    return m;
}

// --- Transformations ---

namespace {

Transformation identite() {
    return {};
}

void echange_blocs(std::array<std::uint8_t, 9>& ordre, int a, int b) {
    for (int k = 0; k < 3; ++k) std::swap(ordre[3 * a + k], ordre[3 * b + k]);
}

void inverse_ordre(std::array<std::uint8_t, 9>& ordre) {
    std::reverse(ordre.begin(), ordre.end());
}

std::array<std::uint8_t, 9> reciproque(const std::array<std::uint8_t, 9>& ordre) {
    std::array<std::uint8_t, 9> r{};
    for (int k = 0; k < 9; ++k) r[ordre[k]] = static_cast<std::uint8_t>(k);
    return r;
}

bool dans(int a) {
    return a >= 0 && a < 3;
}

} // namespace

Transformation quart_de_tour() {
    // Row r of the result is column r of the grid read from the bottom up.
    Transformation t;
    t.transpose = true;
    inverse_ordre(t.colonnes);
    return t;
}

Transformation miroir_gauche_droite() {
    Transformation t;
    inverse_ordre(t.colonnes);
    return t;
}

Transformation miroir_haut_bas() {
    Transformation t;
    inverse_ordre(t.lignes);
    return t;
}

Transformation transposition() {
    Transformation t;
    t.transpose = true;
    return t;
}

Transformation echange_bandes(int a, int b) {
    Transformation t;
    if (dans(a) && dans(b)) echange_blocs(t.lignes, a, b);
    return t;
}

Transformation echange_piles(int a, int b) {
    Transformation t;
    if (dans(a) && dans(b)) echange_blocs(t.colonnes, a, b);
    return t;
}

Transformation echange_lignes(int bande, int a, int b) {
    Transformation t;
    if (dans(bande) && dans(a) && dans(b))
        std::swap(t.lignes[3 * bande + a], t.lignes[3 * bande + b]);
    return t;
}

Transformation echange_colonnes(int pile, int a, int b) {
    Transformation t;
    if (dans(pile) && dans(a) && dans(b))
        std::swap(t.colonnes[3 * pile + a], t.colonnes[3 * pile + b]);
    return t;
}

Transformation renumerotation(const std::array<std::uint8_t, 9>& image) {
    Transformation t;
    bool vu[10] = {};
    for (const std::uint8_t d : image) {
        if (d < 1 || d > 9 || vu[d]) return identite(); // not a relabelling of 1 to 9
        vu[d] = true;
    }
    for (int d = 1; d <= 9; ++d) t.chiffres[d] = image[d - 1];
    return t;
}

Transformation compose(const Transformation& a, const Transformation& b) {
    Transformation t;
    t.transpose = a.transpose != b.transpose;
    for (int k = 0; k < 9; ++k) {
        if (b.transpose) {
            // The second transposes: its rows are read among the first's columns.
            t.lignes[k] = a.colonnes[b.lignes[k]];
            t.colonnes[k] = a.lignes[b.colonnes[k]];
        } else {
            t.lignes[k] = a.lignes[b.lignes[k]];
            t.colonnes[k] = a.colonnes[b.colonnes[k]];
        }
    }
    for (int d = 0; d <= 9; ++d) t.chiffres[d] = b.chiffres[a.chiffres[d]];
    return t;
}

Transformation inverse(const Transformation& t) {
    Transformation r;
    r.transpose = t.transpose;
    if (t.transpose) {
        r.lignes = reciproque(t.colonnes);
        r.colonnes = reciproque(t.lignes);
    } else {
        r.lignes = reciproque(t.lignes);
        r.colonnes = reciproque(t.colonnes);
    }
    for (int d = 0; d <= 9; ++d) r.chiffres[t.chiffres[d]] = static_cast<std::uint8_t>(d);
    return r;
}

Chiffres transforme(const Chiffres& grille, const Transformation& t) {
    Chiffres out{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int l = t.lignes[r], k = t.colonnes[c];
            const std::uint8_t v = t.transpose ? grille[l + 9 * k] : grille[k + 9 * l];
            out[c + 9 * r] = v <= 9 ? t.chiffres[v] : v;
        }
    return out;
}

// --- Canonical form ---
//
// The least grid is read row by row; for a given order of rows and columns the least
// relabelling numbers the digits in the order they first appear. The first row of the least
// grid is the least that any row (of the grid or of its transpose) gives under any column
// order, so only the rows that give it can come first, and only the column orders that give it
// to them. The other rows are then tried in every order that keeps bands together (144 for a
// chosen first row), each with every such column order, and a grid is dropped at its first cell
// above the least found so far.

namespace {

using Ordre = std::array<std::uint8_t, 9>;

// The 1296 orders of the nine columns (or rows) that keep stacks together.
const std::vector<Ordre>& ordres_par_blocs() {
    static const std::vector<Ordre> ordres = [] {
        std::vector<Ordre> v;
        constexpr int p3[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (const auto& blocs : p3)
            for (const auto& a : p3)
                for (const auto& b : p3)
                    for (const auto& c : p3) {
                        const int* dedans[3] = {a, b, c};
                        Ordre o{};
                        for (int k = 0; k < 3; ++k)
                            for (int j = 0; j < 3; ++j)
                                o[3 * k + j] =
                                    static_cast<std::uint8_t>(3 * blocs[k] + dedans[k][j]);
                        v.push_back(o);
                    }
        return v;
    }();
    return ordres;
}

} // namespace

Chiffres forme_canonique(const Chiffres& entree) {
    const Chiffres grille = propres(entree);
    const std::vector<Ordre>& ordres = ordres_par_blocs();
    Chiffres vues[2];
    vues[0] = grille;
    vues[1] = transforme(grille, transposition());

    // The least first row of each row of each view, and the least of them.
    std::array<std::uint8_t, 9> plus_petite;
    plus_petite.fill(10);
    std::array<std::uint8_t, 9> ligne_min[2][9];
    for (int v = 0; v < 2; ++v)
        for (int r = 0; r < 9; ++r) {
            ligne_min[v][r].fill(10);
            for (const Ordre& q : ordres) {
                std::uint8_t nom[10] = {};
                std::uint8_t suivant = 1;
                std::array<std::uint8_t, 9> l{};
                for (int c = 0; c < 9; ++c) {
                    std::uint8_t d = vues[v][q[c] + 9 * r];
                    if (d) {
                        if (!nom[d]) nom[d] = suivant++;
                        d = nom[d];
                    }
                    l[c] = d;
                }
                ligne_min[v][r] = std::min(ligne_min[v][r], l);
            }
            plus_petite = std::min(plus_petite, ligne_min[v][r]);
        }

    Chiffres meilleure;
    meilleure.fill(10);
    std::vector<const Ordre*> colonnes_premieres;
    for (int v = 0; v < 2; ++v)
        for (int r0 = 0; r0 < 9; ++r0) {
            if (ligne_min[v][r0] != plus_petite) continue;
            const Chiffres& g = vues[v];
            // The column orders that give row r0 the least first row.
            colonnes_premieres.clear();
            for (const Ordre& q : ordres) {
                std::uint8_t nom[10] = {};
                std::uint8_t suivant = 1;
                bool egale = true;
                for (int c = 0; c < 9 && egale; ++c) {
                    std::uint8_t d = g[q[c] + 9 * r0];
                    if (d) {
                        if (!nom[d]) nom[d] = suivant++;
                        d = nom[d];
                    }
                    egale = d == plus_petite[c];
                }
                if (egale) colonnes_premieres.push_back(&q);
            }
            // Every row order that starts with r0.
            const int b0 = r0 / 3;
            int autres_de_bande[2], n = 0;
            for (int k = 0; k < 3; ++k)
                if (3 * b0 + k != r0) autres_de_bande[n++] = 3 * b0 + k;
            const int bandes_restantes[2] = {b0 == 0 ? 1 : 0, b0 == 2 ? 1 : 2};
            constexpr int p3[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                      {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
            for (int sens = 0; sens < 2; ++sens)
                for (int ob = 0; ob < 2; ++ob)
                    for (const auto& pa : p3)
                        for (const auto& pb : p3) {
                            Ordre p{};
                            p[0] = static_cast<std::uint8_t>(r0);
                            p[1] = static_cast<std::uint8_t>(autres_de_bande[sens]);
                            p[2] = static_cast<std::uint8_t>(autres_de_bande[1 - sens]);
                            const int ba = bandes_restantes[ob], bb = bandes_restantes[1 - ob];
                            for (int k = 0; k < 3; ++k) {
                                p[3 + k] = static_cast<std::uint8_t>(3 * ba + pa[k]);
                                p[6 + k] = static_cast<std::uint8_t>(3 * bb + pb[k]);
                            }
                            for (const Ordre* q : colonnes_premieres) {
                                std::uint8_t nom[10] = {};
                                std::uint8_t suivant = 1;
                                Chiffres essai;
                                bool plus_petit = false, plus_grand = false;
                                for (int k = 0; k < 81 && !plus_grand; ++k) {
                                    std::uint8_t d = g[(*q)[k % 9] + 9 * p[k / 9]];
                                    if (d) {
                                        if (!nom[d]) nom[d] = suivant++;
                                        d = nom[d];
                                    }
                                    essai[k] = d;
                                    if (!plus_petit) {
                                        if (d > meilleure[k])
                                            plus_grand = true;
                                        else if (d < meilleure[k])
                                            plus_petit = true;
                                    }
                                }
                                if (plus_petit && !plus_grand) meilleure = essai;
                            }
                        }
        }
    return meilleure;
}

} // namespace korvane
