// Undo and redo of the game. A step is what the player would name one: a cell edited then
// left, a value committed, a command that replaces, clears or converts the grid. Each keeps
// only what changed (the cells, the end of the move log, the rest of the game whole), so that
// many thousands fit in little memory; the oldest go first past the bounds.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/partie.h"

namespace korvane {

class Historique {
public:
    // Bounds: at most this many steps are kept, and fewer when their size would pass the
    // second; the newest step is always kept.
    static constexpr std::size_t pas_max_defaut = 100000;
    static constexpr std::size_t octets_max_defaut = 64u << 20;

    explicit Historique(std::size_t pas_max = pas_max_defaut,
                        std::size_t octets_max = octets_max_defaut)
        : pas_max_(pas_max), octets_max_(octets_max) {}

    // Forgets every step and takes `partie` as the present.
    void reinitialise(const Partie& partie);

    // Records the change from the present to `partie` as one step when the game changed (its
    // grid, move log, mode, name, or whether a grid is present: a move of the current cell
    // alone is no step), and takes it as the present. What could be redone is forgotten. True
    // when a step was recorded.
    bool note(const Partie& partie);

    // `partie` taken back one step, or forward one step, in place; false, and `partie`
    // unchanged, when there is none. The present follows.
    bool annule(Partie& partie);
    bool retablit(Partie& partie);

private:
    struct Pas {
        std::vector<std::pair<int, std::string>> cases_avant, cases_apres;
        int longueur_avant = 0, longueur_apres = 0; // the grid's
        std::size_t coups_communs = 0;              // the move log's common start
        std::vector<std::string> coups_avant, coups_apres;
        EntetePartie avant, apres;
        std::size_t octets = 0;
    };

    // Puts one side of `pas` into `partie`: the caller's game or the present kept here.
    static void pose(const Pas& pas, bool vers_apres, Partie& partie);
    void borne();

    std::size_t pas_max_, octets_max_;
    std::deque<Pas> pas_;
    std::size_t curseur_ = 0; // steps before it can be undone, from it on redone
    std::size_t octets_ = 0;
    Partie present_; // as last noted, to find what the next step changes
};

} // namespace korvane
