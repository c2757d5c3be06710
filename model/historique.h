// Undo and redo of the game. A step is what the player would name one: a cell edited then
// left, a value committed, a command that replaces, clears or converts the grid. Each keeps
// only what changed (the cells, the end of the move log, the current cell, mode, name), so
// that many thousands fit in little memory; the oldest go first past the bounds.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/etat.h"

namespace korvane {

class Historique {
public:
    // Bounds: at most this many steps are kept, and fewer when their size would pass the
    // second; the newest step is always kept.
    static constexpr std::size_t pas_max = 100000;
    static constexpr std::size_t octets_max = 64u << 20;

    // Forgets every step and takes the game of `etat` as the present.
    void reinitialise(const Etat& etat);

    // Records the change from the present to the game of `etat` as one step when the game
    // changed (its grid, move log, mode, name, or whether a grid is present: a move of the
    // current cell alone is no step), and takes it as the present. What could be redone is
    // forgotten. True when a step was recorded.
    bool note(const Etat& etat);

    // The game of `etat` taken back one step, or forward one step; false, and `etat`
    // unchanged, when there is none. The present follows.
    bool annule(Etat& etat);
    bool retablit(Etat& etat);

    std::size_t annulables() const { return curseur_; }
    std::size_t retablissables() const { return pas_.size() - curseur_; }

private:
    // What a step changes besides the cells and the move log.
    struct Cote {
        int case_courante = -1;
        std::string code_entree;
        bool mode_conception = false;
        std::string nom_grille;
        bool grille_presente = false;
        int cases = 0; // the grid's length
    };
    struct Pas {
        std::vector<std::pair<int, std::string>> cases_avant, cases_apres;
        std::size_t coups_communs = 0; // the move log's common start
        std::vector<std::string> coups_avant, coups_apres;
        Cote avant, apres;
        std::size_t octets = 0;
    };

    static Cote cote_de(const Etat& etat);
    // Puts the side `vers` of `pas` into `etat`.
    static void pose(const Pas& pas, bool vers_apres, Etat& etat);
    void garde_present(const Etat& etat);
    // The same for the present kept here.
    void pose_present(const Pas& pas, bool vers_apres);
    void borne();

    std::deque<Pas> pas_;
    std::size_t curseur_ = 0; // steps before it can be undone, from it on redone
    std::size_t octets_ = 0;
    // The present as last noted, to find what the next step changes.
    std::vector<std::string> grille_;
    std::vector<std::string> coups_;
    Cote cote_;
};

} // namespace korvane
