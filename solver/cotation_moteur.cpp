#include "solver/cotation_moteur.h"

#include "solver/raisonnement.h"

namespace korvane {

int cote_par_raisonnement(const Chiffres& grille, int plafond) {
    const Note note = note_grille(grille, plafond);
    if (note.solutions != 1) return 0;
    if (plafond > 0 && note.difficulte > plafond) return note.difficulte;
    // A grid the reasoning leaves unsolved has no rating on the scale: never dealt.
    return note.resolue ? note.difficulte : 0;
}

Cotation cotation_par_raisonnement() {
    return
        [](const Chiffres& grille, int plafond) { return cote_par_raisonnement(grille, plafond); };
}

} // namespace korvane
