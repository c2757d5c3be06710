// The commands written as functions of the session: a new command is one of these, defined with
// its group's handlers, and one row of the command table (app/commandes.cpp). The session's own
// header does not change for it.
#pragma once

#include "app/tform1.h"

namespace korvane {

// "À propos de Korvane": the program, its version and what it is for.
void a_propos(TForm1& session);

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

} // namespace korvane
