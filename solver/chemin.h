// The path of resolution: every step of reasoning from the player's position to the end of the
// grid (or as far as reasoning goes), each with its name, rating and sentence, the position it
// starts from and its marks. From a grid of givens alone, its steps are korvane-solve --explain's.
#pragma once

#include <string>
#include <vector>

#include "model/liste_textes.h"
#include "model/partie.h"
#include "solver/indice.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

struct EtapeChemin {
    Etape etape;
    std::string technique; // its name, as the sentence begins: "singleton caché"
    std::string cotation;  // its rating in a French text: "1,5"
    std::string texte;     // its sentence, as --explain prints it
    // The position it starts from, as the board draws it: the game's decided cells, the values
    // earlier steps placed, and every open cell's candidates as its note.
    ListeTextes grille;
    // The cells it rests on and concludes on, marked as the hint marks them.
    Marques marques{};
};

struct Chemin {
    // As the hint's: trouve when there are steps; sans_grille, a_verifier (the grid's check says
    // why), valeurs_fausses, notes_fausses and aucune_etape leave `etapes` empty.
    IssueIndice issue = IssueIndice::sans_grille;
    Verdict verdict = Verdict::unique; // a_verifier: conflit, aucune or plusieurs
    std::vector<EtapeChemin> etapes;
    bool complet = false; // the steps reach a full grid
    // Without steps, the marks and message (the wrong values or notes, as the hint has them);
    // with steps, how many and where they end.
    Marques marques{};
    std::string texte;
    GenreMessage genre = GenreMessage::information;
};

// How a list names the step: "Singleton caché (1,5)".
std::string intitule(const EtapeChemin& etape);

// The path from the game's grid, its values and notes. A grid that is present but not 81 codes
// long throws ErreurTailleGrille.
Chemin chemin_de(const Partie& partie);

} // namespace korvane
