#include "solver/recherche_libre.h"

namespace korvane {

using namespace plan;

namespace {

// Below this many open cells the hidden singles cost more than the subtrees they cut
// (measured on the count benchmarks).
constexpr int seuil_caches = 36;

// Below this many open cells the band propagation costs more than the subtrees it cuts, and
// the naked singles alone finish the subtree (measured on the count benchmarks: the 17-clue
// and hardest puzzles, and grids of tens of thousands of solutions).
constexpr int seuil_bandes = 32;

// The triads (bandes::triades) are read at the upper levels of the tree, down to this depth: at
// the root they settle most of the puzzles whose tree was far larger than the strongest solvers'
// (on the odd half of the 17-clue collection, trees past ten times tdoku's fell from 133 to 46,
// and the whole set's tree by a tenth), and below it they cost more than the subtrees they cut.
constexpr int niveaux_triades = 3;

// Once a count has visited this many nodes, its tree is large and its upper nodes branch by
// choix_libre<true>: the large trees shrink, the small ones, the most common, stay as they are
// (measured on the hardest puzzles; 200 nodes makes some small trees larger, 400 saves less).
constexpr std::uint64_t noeuds_arbre_large = 300;

// Out of line: the other nodes' code stays as compact as before.
[[gnu::noinline]] int choix_arbre_large(const Noeud& e, Plan deux, Plan trois) {
    return choix_libre<true>(e, deux, trois);
}

// The root's failed literals (sonde_racine). On the 17-clue puzzles whose trees grew tens of times
// larger than the strongest solvers', one or two literals of the root (a digit of a cell with two
// candidates, or one of the two places of a digit in a unit) leave no completion once narrowed
// band by band, and removing them settles the root: the tree was the price of a wrong first
// choice, which no cheap score at the root was found to avoid. Probing costs about a node a
// literal, so only trees that grow are probed: at 8 nodes, then 16, 32 and so on, once the tree
// explored so far (its share of the leaves visited, visite_) says that at least 24 more nodes are
// left, and at most 16 literals are tried. Measured on the odd half of the 17-clue collection
// (see bench/README.md): probing at a fixed count of 12 or 16 nodes, or trying up to 64
// literals, made the mid-sized trees slower than they were; the hardest puzzles mostly have no
// such literal, and pay the literals tried (24 cost them 3.6 % more instructions, 16 3.2 %).
constexpr std::uint64_t noeuds_sonde_racine = 8;
constexpr double noeuds_restants_sonde = 24;
constexpr int sondes_max = 16;

// Exactly two bits set. Written so that the compiler does not turn it into a call to count the
// bits (the baseline instruction set has no such instruction).
inline bool deux_bits(std::uint32_t x) {
    const std::uint32_t y = x & (x - 1);
    return y != 0 && (y ^ (y & (0u - y))) == 0;
}

// The triads and the band propagation in turn to a fixed point, on a node whose bands are
// narrowed.
bool triades_au_point(Noeud& e, Plan& deux, Plan& trois) {
    bool sain = true;
    for (;;) {
        bandes::AFaire changees = 0;
        sain = bandes::triades(e, changees);
        if (!sain || !changees) break;
        sain = bandes::resserre(e, changees, deux, trois, true);
        if (!sain || vide(e.ouvertes)) break;
    }
    return sain;
}

// Solutions are added to the shared progress in batches of this many, so that threads do not
// fight over one counter.
constexpr std::uint64_t lot_progres = 1024;

} // namespace

std::uint64_t RechercheLibre::compte(const Noeud& racine, const Options& options) {
    options_ = options;
    n_ = noeuds_ = publie_ = 0;
    arret_ = epuisee_ = false;
    pile_[0] = racine;
    part_[0] = 1;
    visite_ = 0;
    // The triads change the branches taken, so the order in which solutions are found: a caller
    // that keeps the first ones found in their digits (the completions of a check) gets the same
    // ones as before them.
    triades_ = options_.triades && !options_.tampon;
    // Starting again throws away the solutions found: not where they are kept.
    noeuds_sonde_ =
        options_.sonde && triades_ && par_bandes_ && !options_.places ? noeuds_sonde_racine : 0;
    redemarre_ = racine_morte_ = cede_ = false;
    if (par_bandes_)
        explore_bandes(0, bandes::toutes_les_bandes);
    else
        explore(0);
    if (redemarre_) {
        redemarre_ = arret_ = epuisee_ = false;
        n_ = 0;
        visite_ = 0;
        if (!racine_morte_) explore_bandes(0, 0);
    }
    if (options_.progres) options_.progres->fetch_add(n_ - publie_, std::memory_order_relaxed);
    return n_;
}

void RechercheLibre::solution(int niveau) {
    const Noeud& e = pile_[niveau];
    if (n_ < options_.capacite) {
        if (options_.places)
            for (int d = 0; d < 9; ++d) options_.places[n_][d] = e.place[d];
        else
            lit_valeurs(e, ouvertes_, options_.tampon[n_]);
    }
    if (++n_ == options_.limite) arret_ = true;
    visite_ += part_[niveau];
    if (options_.estimation_max && n_ >= options_.estimation_des &&
        static_cast<double>(n_) > static_cast<double>(options_.estimation_max) * visite_)
        arret_ = epuisee_ = true;
    if (options_.progres && n_ - publie_ == lot_progres) {
        options_.progres->fetch_add(lot_progres, std::memory_order_relaxed);
        publie_ = n_;
    }
}

bool RechercheLibre::arrete_ici() {
    if ((options_.annulee && options_.annulee->load(std::memory_order_relaxed)) ||
        (options_.fin && options_.fin->load(std::memory_order_relaxed))) {
        arret_ = true;
        return true;
    }
    if (noeuds_ == options_.noeuds_max) {
        arret_ = epuisee_ = true;
        return true;
    }
    return false;
}

void RechercheLibre::explore(int niveau) {
    Noeud& e = pile_[niveau];
    if (++noeuds_ == noeuds_sonde_ && sonde_racine()) {
        redemarre_ = arret_ = true;
        return;
    }
    Plan deux, trois;
    const bool loin = e.nombre_ouvertes >= seuil_caches;
    const bool sain =
        loin ? resserre(e, regles_, deux, trois) : propage(e, deux, trois, [](int, int) {});
    if (!sain) {
        visite_ += part_[niveau];
        return;
    }
    if (vide(e.ouvertes)) {
        solution(niveau);
        return;
    }
    if (arrete_ici()) return;
    const int c = loin ? choix_libre(e, deux, trois) : choix(e, deux, trois);
    case_[niveau] = c;
    restant_[niveau] = candidats_case(e, c);
    int branches = 0;
    for (unsigned r = restant_[niveau]; r; r = sans_plus_bas(r)) ++branches;
    part_[niveau + 1] = part_[niveau] / branches;
    Noeud& suite = pile_[niveau + 1];
    while (restant_[niveau]) {
        const int d = std::countr_zero(restant_[niveau]);
        restant_[niveau] = sans_plus_bas(restant_[niveau]);
        if (options_.distributeur &&
            options_.distributeur->demandes.load(std::memory_order_relaxed) > 0)
            cede(niveau);
        suite = e;
        pose(suite, c, d);
        explore(niveau + 1);
        if (arret_) return;
    }
}

void RechercheLibre::explore_bandes(int niveau, bandes::AFaire a_faire) {
    Noeud& e = pile_[niveau];
    if (++noeuds_ == noeuds_sonde_ && sonde_racine()) {
        redemarre_ = arret_ = true;
        return;
    }
    Plan deux, trois;
    // Below the root few rows settle at once: the bands are narrowed in batches (bandes.h).
    bool sain = bandes::resserre(e, a_faire, deux, trois, niveau > 0);
    // The triads only where the singles and the bands leave a choice to make.
    if (sain && triades_ && niveau < niveaux_triades && !vide(e.ouvertes))
        sain = triades_au_point(e, deux, trois);
    if (!sain) {
        visite_ += part_[niveau];
        return;
    }
    if (vide(e.ouvertes)) {
        solution(niveau);
        return;
    }
    if (arrete_ici()) return;
    const int c = noeuds_ < noeuds_arbre_large ? choix_libre(e, deux, trois)
                                               : choix_arbre_large(e, deux, trois);
    case_[niveau] = c;
    restant_[niveau] = candidats_case(e, c);
    // The digits that leave cell c, in its band.
    bandes::AFaire quittent = 0;
    int branches = 0;
    for (unsigned r = restant_[niveau]; r; r = sans_plus_bas(r), ++branches)
        quittent |= bandes::AFaire{1} << (4 * std::countr_zero(r) + c / 27);
    part_[niveau + 1] = part_[niveau] / branches;
    Noeud& suite = pile_[niveau + 1];
    while (restant_[niveau]) {
        const int d = std::countr_zero(restant_[niveau]);
        restant_[niveau] = sans_plus_bas(restant_[niveau]);
        if (options_.distributeur &&
            options_.distributeur->demandes.load(std::memory_order_relaxed) > 0)
            cede(niveau);
        suite = e;
        pose(suite, c, d);
        if (suite.nombre_ouvertes >= seuil_bandes)
            explore_bandes(niveau + 1, quittent | bandes::bandes_du_chiffre(d));
        else
            explore(niveau + 1);
        if (arret_) return;
    }
}

// Hands the untried branches of the highest level that has any to the distributor.
void RechercheLibre::cede(int niveau) {
    cede_ = true;
    for (int l = 0; l <= niveau; ++l) {
        if (!restant_[l]) continue;
        for (unsigned r = restant_[l]; r; r = sans_plus_bas(r)) {
            Noeud enfant = pile_[l];
            pose(enfant, case_[l], std::countr_zero(r));
            options_.distributeur->recoit(enfant);
        }
        restant_[l] = 0;
        options_.distributeur->servi();
        return;
    }
}

bool RechercheLibre::sonde_racine() {
    // Nodes left by the estimate of the tree explored so far: too few to pay for the probe.
    if (static_cast<double>(noeuds_) * (1 - visite_) < noeuds_restants_sonde * visite_) {
        noeuds_sonde_ *= 2;
        return false;
    }
    noeuds_sonde_ = 0;
    // Solutions already published, subtrees given away, or the node bound reached here: the
    // count cannot start again.
    if (cede_ || publie_ || (options_.noeuds_max && noeuds_ >= options_.noeuds_max)) return false;
    Noeud e = pile_[0];
    Plan deux, trois;
    bool retire = false, sain = true;
    int sondes = 0;
    // The literals of a pass: cell and digit.
    std::uint8_t cases[81 * 2 + 27 * 9 * 2], chiffres[81 * 2 + 27 * 9 * 2];
    // Passes until one removes nothing: a removal may make literals already tried fail.
    for (bool encore = true; encore && sain && sondes < sondes_max && !vide(e.ouvertes);) {
        encore = false;
        int n = 0;
        const auto ajoute = [&](int c, int d) {
            cases[n] = static_cast<std::uint8_t>(c);
            chiffres[n++] = static_cast<std::uint8_t>(d);
        };
        compte_candidats(e, deux, trois);
        chaque_case(deux & ~trois, [&](int c, int, int) {
            const unsigned r = candidats_case(e, c);
            ajoute(c, std::countr_zero(r));
            ajoute(c, std::countr_zero(sans_plus_bas(r)));
            return true;
        });
        for (int d = 0; d < 9; ++d) {
            const Plan x = e.place[d] & e.ouvertes;
            // At most two bits: unrolled, so that the compiler counts no bits to size a loop.
            const auto ajoute_bits = [&](int b, std::uint32_t f) {
                if (!f) return;
                ajoute(27 * b + std::countr_zero(f), d);
                f &= f - 1;
                if (f) ajoute(27 * b + std::countr_zero(f), d);
            };
            for (int b = 0; b < 3; ++b)
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t ligne = x[b] & champ_ligne << (9 * k);
                    if (deux_bits(ligne)) ajoute_bits(b, ligne);
                    const std::uint32_t boite = x[b] & boite0 << (3 * k);
                    if (deux_bits(boite)) ajoute_bits(b, boite);
                }
            for (int j = 0; j < 9; ++j) {
                const std::uint32_t colonne = bandes::colonnes(1u << j);
                const std::uint32_t c0 = x[0] & colonne, c1 = x[1] & colonne, c2 = x[2] & colonne;
                if (!deux_bits(c0 | c1 << 1 | c2 << 2)) continue;
                ajoute_bits(0, c0);
                ajoute_bits(1, c1);
                ajoute_bits(2, c2);
            }
        }
        Plan essayes[9] = {}; // tried in this pass, and kept
        for (int i = 0; i < n && sondes < sondes_max; ++i) {
            const int c = cases[i], d = chiffres[i];
            const Plan b = tables.cellule[c];
            if (vide(e.place[d] & e.ouvertes & b & ~essayes[d])) continue;
            ++sondes;
            Noeud essai = e;
            bandes::AFaire quittent = bandes::bandes_du_chiffre(d);
            for (unsigned r = candidats_case(e, c); r; r = sans_plus_bas(r))
                quittent |= bandes::AFaire{1} << (4 * std::countr_zero(r) + c / 27);
            pose(essai, c, d);
            Plan d2, t2;
            if (bandes::resserre(essai, quittent, d2, t2, true)) {
                essayes[d] |= b;
                // The literals come in pairs, one of which holds. One kept that does not settle
                // the grid is most often the one that holds, its partner failing only where
                // this one is the solution's: the partner is left.
                if (i % 2 == 0 && !vide(essai.ouvertes)) ++i;
                continue;
            }
            // No completion puts d in c.
            e.place[d] &= ~b;
            retire = encore = true;
            sain = bandes::resserre(e, bandes::AFaire{1} << (4 * d + c / 27), deux, trois, true);
            if (sain && !vide(e.ouvertes)) sain = triades_au_point(e, deux, trois);
            if (!sain || vide(e.ouvertes)) break;
        }
    }
    if (!retire) return false;
    pile_[0] = e;
    racine_morte_ = !sain;
    return true;
}

} // namespace korvane
