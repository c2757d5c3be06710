// The commands written as functions of the session: a new command is one of these, defined with
// its group's handlers, and one row of the command table (app/commandes.cpp). The session's own
// header does not change for it.
#pragma once

#include <cstdint>

#include "app/tform1.h"

namespace korvane {

// "À propos de Korvane": the program, its version and what it is for.
void a_propos(TForm1& session);

// The "Aide" menu's pages, each in a dialog of its own: how to play here, the keys (from the
// command table), and each technique of the hints with a worked example on a small board;
// "Voir la technique" of the hint panel opens that page at the hint's technique.
void premiers_pas(TForm1& session);
void raccourcis_clavier(TForm1& session);
void techniques(TForm1& session);
void technique_de_l_indice(TForm1& session);

// "Tout le confort de jeu": turns on at once the options a player expects (Jouer au clavier,
// Notes en petits chiffres, Signaler les conflits, Surligner la case courante, Chronomètre);
// each stays its own item.
void tout_le_confort(TForm1& session);
// "Statistiques": the record per level in a dialog, which may erase it once the player confirms.
void statistiques(TForm1& session);

// "Chemin de résolution": every step from the player's position, each shown on the board as it
// stands then, with its marks and its sentence; the wrong values or notes first, as the hint
// names them.
void chemin_de_resolution(TForm1& session);

// The design tools of the "Conception" menu (app/conception.cpp). "Symétrie": the symmetry the
// givens keep, remembered; in design mode the empty cells it asks a given for are framed.
// "Analyse en direct": an option, remembered, that analyses the givens after each change away
// from the window's thread and shows what it found in the hint panel's place.
void choisit_symetrie(TForm1& session, Symetrie symetrie);
void bascule_analyse_en_direct(TForm1& session);
// "Rendre unique": in design mode, adds the fewest givens that leave one solution (keeping the
// symmetry chosen), marked until the next event; one step of undo. A grid without several
// solutions gets the verdict of "Vérifier la grille".
void rendre_unique(TForm1& session);
// "Minimiser": in design mode, removes every given that uniqueness does not need (whole orbits
// of the symmetry chosen); one step of undo.
void minimiser(TForm1& session);
// "Transformer": in design mode, the givens turned, mirrored, their bands, stacks, rows or
// columns swapped, or their digits renamed (the last four ask which); one step of undo.
enum class SorteTransformation : std::uint8_t {
    quart_de_tour,
    miroir_gauche_droite,
    miroir_haut_bas,
    diagonale,
    bandes,
    piles,
    lignes,
    colonnes,
    chiffres,
};
void transformer(TForm1& session, SorteTransformation sorte);

} // namespace korvane
