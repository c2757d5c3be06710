// The board for screen readers (AT-SPI on Linux): the window's canvas is a table of 81 cells, each
// named by its short name, its content and its state as app/lecture.h reads them from the cells'
// look, and what an event changed on the board is told to the screen reader.
#pragma once

class QAccessibleEvent;

namespace korvane {

class FenetreQt;

// Once, before the canvas is made: the canvas named `nom_plateau` is read through the board's
// accessibility interface.
void installe_accessibilite();
inline constexpr const char* nom_plateau = "Plateau";

// After an event: the cells whose announcement changed, the new
// current cell given the focus, and the hint told as the board's description.
void annonce_plateau(FenetreQt& fenetre);

// The board has taken the focus: the screen reader is led on to its current cell.
void annonce_focus(FenetreQt& fenetre);

// For the tests, where no screen reader can be active (offscreen): what annonce_plateau tells is
// also handed to `ecouteur`, and told even while no screen reader is active. None: not.
using EcouteurAnnonces = void (*)(QAccessibleEvent* evenement);
void ecoute_annonces(EcouteurAnnonces ecouteur);

} // namespace korvane
