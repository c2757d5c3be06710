// The search in the order that suits it: hidden and naked singles to a fixed point at upper
// nodes (with pointing and claiming, band by band, when every unit must show every digit, and
// the triads at the three upper levels), then a branch on an open cell with the fewest
// candidates. A count whose tree grows has its root probed once for failed literals
// (sonde_racine), and starts again from the narrower root when one failed. It finds the same
// solutions as the ordered search (recherche.h), in another order, and proves most subtrees
// empty long before their leaves: the count, the checks and the ordered search's first look use
// it. Internal to solver/.
#pragma once

#include <atomic>
#include <cstdint>

#include "solver/bandes.h"
#include "solver/plan.h"

namespace korvane {

// Takes subtrees off a running search for other threads (see compte.cpp).
class Distributeur {
public:
    explicit Distributeur(const std::atomic<int>& demandes) : demandes(demandes) {}
    virtual ~Distributeur() = default;
    // Threads waiting for work: the search should give some away.
    const std::atomic<int>& demandes;
    // Receives the root of a subtree, its last choice placed and not yet propagated.
    virtual void recoit(const plan::Noeud& noeud) = 0;
    // Called once the subtrees of one gift are all received.
    virtual void servi() = 0;
};

class RechercheLibre {
public:
    // `ouvertes`: the cells open in the game grid, whose digits a solution copied out holds.
    RechercheLibre(const plan::Regles& regles, plan::Plan ouvertes)
        : regles_(regles), ouvertes_(ouvertes), par_bandes_(unites_pleines(regles)) {}

    // Where the solutions go and when the search stops.
    struct Options {
        std::uint64_t limite = 0;             // stop after this many solutions; 0: no limit
        std::uint8_t (*tampon)[81] = nullptr; // the first `capacite` solutions, 81 digits each
        // Or, when set instead, the places of their digits (plan::lit_valeurs reads them): a
        // copy costs far less than reading the digits out, for a search that may give up.
        plan::Plan (*places)[9] = nullptr;
        std::uint64_t capacite = 0;
        const std::atomic<bool>* annulee = nullptr; // checked at every node
        const std::atomic<bool>* fin = nullptr;     // another thread reached the limit
        Distributeur* distributeur = nullptr;
        std::atomic<std::uint64_t>* progres = nullptr; // receives the solutions found, in batches
        std::uint64_t noeuds_max = 0;                  // stop after this many nodes (0: no bound)
        // Stop, as at the node bound, once `estimation_des` solutions are found and the tree
        // explored so far says the whole holds more than `estimation_max` (0: never).
        std::uint64_t estimation_max = 0, estimation_des = 0;
        // The triads at the upper levels (bandes::triades); never where `tampon` keeps the first
        // solutions found.
        bool triades = true;
        // The root probed for failed literals once the tree grows (sonde_racine); only with the
        // triads, and never where the solutions found are kept (`tampon`, `places`).
        bool sonde = true;
    };

    // Counts the solutions under `racine` (its last choice placed, not propagated).
    std::uint64_t compte(const plan::Noeud& racine, const Options& options);

    // The last count stopped early: at the limit, on a cancel or end flag, or at the node bound.
    bool interrompue() const { return arret_; }
    // The last count stopped at the node bound.
    bool epuisee() const { return epuisee_; }

    // Nodes visited by the last count (for the benchmarks).
    std::uint64_t noeuds() const { return noeuds_; }

private:
    void explore(int niveau);
    // The same on a grid whose units must all show every digit: the propagation of bandes.h
    // at upper nodes, starting with the digit-bands of `a_faire`.
    void explore_bandes(int niveau, bandes::AFaire a_faire);
    // Counts the solution in the node at `niveau`, keeping its digits while the buffer has
    // room.
    void solution(int niveau);
    // The search must stop before exploring a node (cancel, end, node bound).
    bool arrete_ici();
    void cede(int niveau);
    // The root's failed literals: each digit of a cell with two candidates, and each of the two
    // places of a digit with two left in a row, column or box, is placed in a copy of the root
    // and narrowed band by band; one that leaves no completion is removed from the root, which
    // is narrowed again. True when something was removed: pile_[0] then holds the narrower root
    // (racine_morte_ when it has no completion), and the search must start again from it.
    bool sonde_racine();

    const plan::Regles regles_;
    const plan::Plan ouvertes_;
    const bool par_bandes_; // every unit must show every digit: bandes.h applies
    bool triades_ = false;  // bandes::triades at the upper levels
    // The node count at which the root is probed (sonde_racine); 0 once done or when the search
    // may not start again.
    std::uint64_t noeuds_sonde_ = 0;
    bool redemarre_ = false;    // the root was narrowed: unwind and start again
    bool racine_morte_ = false; // the narrowed root has no completion
    bool cede_ = false;         // subtrees were given away: the count may not start again
    Options options_;
    std::uint64_t n_ = 0, noeuds_ = 0;
    bool arret_ = false, epuisee_ = false;
    std::uint64_t publie_ = 0; // solutions already added to options_.progres
    plan::Noeud pile_[82];
    int case_[82];
    unsigned restant_[82];
    // The share of the whole tree under each node of the path, every branch of a node taking
    // an equal share, and the share of the leaves visited: the solutions found divided by it
    // estimate the count.
    double part_[82];
    double visite_ = 0;
};

} // namespace korvane
