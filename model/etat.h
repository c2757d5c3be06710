// The state that every handler of the main window shares.
#pragma once

#include <string>

#include "model/liste_textes.h"

namespace korvane {

struct Etat {
    ListeTextes grille;         // the game grid: 81 codes whenever grille_presente
    ListeTextes grille_travail; // the solver's work grid, then the solution being shown
    ListeTextes coups;          // the move log: "index/previous code", oldest first
    std::string nom_grille;     // shown in status panel 0
    int case_courante = -1;     // index of the current cell, -1 for none
    int souris_x = 0;           // last pointer position over the client area
    int souris_y = 0;
    std::string texte_case;       // content of the current cell as being edited
    std::string code_entree;      // code of the current cell when it became current
    bool mode_conception = false; // design mode (givens) rather than play mode
    bool grille_presente = false; // a valid grid is present and painted
    bool montre_solution = false; // the board shows grille_travail instead of grille

    bool operator==(const Etat&) const = default;
};

} // namespace korvane
