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
    // A deal rates only grids with exactly one solution: their completions need no count.
    return [](const Chiffres& grille, int plafond) {
        const Note note = note_grille_unique(grille, plafond);
        if (plafond > 0 && note.difficulte > plafond) return note.difficulte;
        return note.resolue ? note.difficulte : 0;
    };
}

} // namespace korvane
