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
    if (par_bandes_)
        explore_bandes(0, bandes::toutes_les_bandes);
    else
        explore(0);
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
    ++noeuds_;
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
    ++noeuds_;
    Plan deux, trois;
    // Below the root few rows settle at once: the bands are narrowed in batches (bandes.h).
    bool sain = bandes::resserre(e, a_faire, deux, trois, niveau > 0);
    // The triads only where the singles and the bands leave a choice to make.
    if (sain && triades_ && niveau < niveaux_triades && !vide(e.ouvertes)) {
        for (;;) {
            bandes::AFaire changees = 0;
            sain = bandes::triades(e, changees);
            if (!sain || !changees) break;
            sain = bandes::resserre(e, changees, deux, trois, true);
            if (!sain || vide(e.ouvertes)) break;
        }
    }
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

} // namespace korvane
