#include "solver/cotation_moteur.h"

#include "solver/raisonnement.h"

namespace korvane {

int cote_par_raisonnement(const Chiffres& grille, int /*plafond*/) {
    const Note note = note_grille(grille);
    // A grid the reasoning leaves unsolved has no rating on the scale: never dealt.
    if (note.solutions != 1 || !note.resolue) return 0;
    return note.difficulte;
}

Cotation cotation_par_raisonnement() {
    return
        [](const Chiffres& grille, int plafond) { return cote_par_raisonnement(grille, plafond); };
}

} // namespace korvane
