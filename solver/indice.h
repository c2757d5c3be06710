// The hint: the next step of reasoning from the player's position, what it rests on and what it
// concludes, and the French message that explains it. The window shows it and places its value on
// demand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/partie.h"
#include "solver/figure.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

// One step of a hint and the cells it is drawn on.
struct EtapeIndice {
    Etape etape; // its technique, the candidates it rests on and removes, the value it places
    // The cells it rests on, in index order: those holding candidates it rests on and, for a
    // single, the decided cells that make it one.
    std::vector<int> appuis;
    // The cells it concludes on, in index order: those it removes candidates from, the cell it
    // places a value in.
    std::vector<int> conclusions;
    // The candidates of every open cell just before the step, and the step drawn on them.
    std::array<std::uint16_t, 81> candidats{};
    Figure figure;
    // Where to look ("Un singleton caché dans le carré 3."), then the whole explanation.
    std::string resume;
    std::string texte;
};

enum class IssueIndice : std::uint8_t {
    sans_grille,     // no grid to reason on
    a_verifier,      // the givens do not settle one solution: the grid's check says why
    valeurs_fausses, // placed values differ from the solution: they come first
    notes_fausses,   // notes leave out the solution's digit: they come next
    aucune_etape,    // the grid is full, or reasoning finds no step
    trouve,          // steps up to a placement, or as far as reasoning goes
};

struct Indice {
    IssueIndice issue = IssueIndice::sans_grille;
    // a_verifier: conflit, aucune or plusieurs.
    Verdict verdict = Verdict::unique;
    // Once the solution is known: the decided cells whose digit is not the solution's, and the
    // noted cells whose note leaves the solution's digit out. One wrong note and no note counts
    // as candidates.
    std::vector<int> fausses;
    std::vector<int> notes_fausses;
    // trouve: the steps up to and including the first that places a value.
    std::vector<EtapeIndice> etapes;
    // The value the hint ends on: the last step's, in play mode only; -1 when there is none.
    int case_a_poser = -1;
    int chiffre = 0;
    // The wrong values or notes; or every step's conclusions, and its supports where no step
    // concludes.
    Marques marques{};
    // The message and its kind; empty for a_verifier, whose message is the grid check's.
    std::string texte;
    GenreMessage genre = GenreMessage::information;
};

// A cell's short name as the hint's sentences and players write it: "L5C2", row 5, column 2.
std::string nom_case(int indice);

// The hint on the game's grid, in its mode. A grid that is present but not 81 codes long throws
// ErreurTailleGrille.
Indice indice_de(const Partie& partie);

// What comes before any step: no grid, the givens' verdict, the wrong values, the wrong notes,
// each with its marks and text as `indice_de` gives them. Otherwise the issue is `trouve` and
// `etat` the player's position (values, and notes as candidates), which the hint and the path
// of resolution reason from.
Indice verdicts_de(const Partie& partie, EtatRaisonnement& etat);

// The cells `etape` rests on and concludes on, from the decided cells `valeurs` it starts from
// (the path of resolution marks its steps as the hint does).
EtapeIndice etape_indice(const Etape& etape, const std::array<std::uint8_t, 81>& valeurs);

} // namespace korvane
