// What a screen reader says of the board: each cell by its short name, its content and its
// state, from the same look of the cell that the board is drawn from, so that what is heard is
// what is shown. Toolkit-free; the window hands these texts to the accessibility of its toolkit.
#pragma once

#include <string>

#include "app/boite_outils.h"
#include "app/dessin_plateau.h"

namespace korvane {

// The content: "vide", "donnée 7", "valeur 3", "note 5", "notes 1, 4 et 9", a note of other
// text between « », or the candidates a hint shows there ("candidats 2, 6 et 8"); "" for a
// cell of no grid.
std::string contenu_lu(const AspectCase& aspect);

// The state, its parts separated by commas: "case courante", "en conflit", "marquée comme
// fausse", "diffère entre deux solutions", "marquée par l'indice" with what the hint removes or
// places there; "" for none.
std::string etat_lu(const AspectCase& aspect);

// The whole of it, as the cell is announced: "L5C2, valeur 3, case courante, en conflit".
std::string annonce_case(int indice, const AspectCase& aspect);

// The hint panel as one text to be read: its title, then its text on one line; "" when closed.
std::string annonce_indice(const PanneauIndice& panneau);

} // namespace korvane
