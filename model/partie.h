// The game: the one record that a game file, the automatic save and an undo step hold, with
// the operations that change it. What belongs to the open window (the work grid being viewed,
// the edit text of the current cell, the pointer) is the window's, in app/.
#pragma once

#include <string>

#include "model/liste_textes.h"

namespace korvane {

// Everything of a game but its two lists: what a game file writes before the grid, and what an
// undo step keeps whole.
struct EntetePartie {
    int case_courante = -1;       // -1 or 0 to 80; never a given in play mode
    std::string code_entree;      // the current cell's code when it became current
    bool mode_conception = false; // design mode (givens) rather than play mode
    std::string nom_grille;       // the name shown in status panel 0, any text
    bool grille_presente = false; // a grid is present: `grille` holds its 81 codes

    bool operator==(const EntetePartie&) const = default;
};

struct Partie : EntetePartie {
    ListeTextes grille; // the game grid: 81 codes whenever grille_presente, else none
    ListeTextes coups;  // the move log: "index/code it had when it became current", oldest
                        // first: "12/0", "40/31,5"
    // Seconds spent on this grid, as the window's clock counted them (0 when it never ran). It
    // follows the grid, not each step: undo leaves it as it is.
    long long temps = 0;

    bool operator==(const Partie&) const = default;

    // A grid is present and holds the current cell: the cell may be edited.
    bool case_courante_editable() const {
        return grille_presente && case_courante >= 0 && case_courante < grille.nombre();
    }

    // Makes `indice` current (-1: none). When a grid holds it, its code becomes the entry code,
    // so that leaving it later logs only what the player changed there.
    void prend_case_courante(int indice);

    // What deplace_case_courante did.
    struct Deplacement {
        bool fait = false;  // the new cell is a cell of the grid: it is current now
        int ancienne = -1;  // the cell left, when it was one of the grid
        bool regle = false; // the move-log rule ran for the cell left (play mode, cell changed),
                            // whether or not it added an entry
    };
    // Makes `nouvelle` current, logging the cell left when the player changed it in play mode:
    // "index/code it had when it became current". A change of kind alone (a note committed as a
    // value, or back) right after the entry for the same cell is the same move. Nothing happens
    // for an index outside the grid.
    Deplacement deplace_case_courante(int nouvelle);

    // Entry `numero` of the move log, read; indice -1 when there is no such well-formed entry.
    struct Coup {
        int indice = -1;
        std::string code;
    };
    Coup lit_coup(int numero) const;

    // Writes the text the player typed into cell `indice`: a given in design mode, a note in play
    // mode, an empty cell for no text. Returns the cell's kind.
    int ecrit(int indice, const std::string& contenu);
    // Commits `valeur` (one digit) in cell `indice` as a placed value.
    void valide(int indice, const std::string& valeur);
    // Takes `chiffre` (1 to 9) out of the notes of the cells that share a row, a column or a box
    // with `indice`: a note keeps its other digits, in their order, and a note left without any
    // empties its cell. Other cells, and notes without that digit, stay as they are. Returns how
    // many cells changed.
    int retire_des_notes_voisines(int indice, int chiffre);

    // A grid read from a file, in the current mode: an empty move log, the first cell that is not
    // a given current, the grid named `nom`, its time at zero.
    void remplace_grille(ListeTextes nouvelle, std::string nom);
    // An empty grid with no name, in design mode, cell 0 current, its time at zero.
    void nouvelle_grille();
    // Design mode on the givens: placed values and notes cleared, an empty move log.
    void modifie();
    // Play mode, the current cell moved off a given. Every cell a given: design mode goes on
    // (and no cell is current); false then, and when already in play mode.
    bool joue();
    // Back to the givens in play mode, the first cell that is not a given current.
    void reinitialise();
    // Takes the codes of a solution (81 codes) as the grid's.
    void adopte(const ListeTextes& solution);

private:
    void vide_sauf_donnees();
};

} // namespace korvane
