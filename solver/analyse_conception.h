// What a designer sees of the grid while typing its givens: whether they conflict, have no
// solution, one (with its rating and hardest technique) or several (counted up to a bound, with
// the cells where two of them differ, as "Vérifier la grille" marks them); and which empty cells
// the chosen symmetry asks a given for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/liste_textes.h"
#include "model/symetrie.h"
#include "solver/contrat_recherche.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

enum class IssueAnalyse : std::uint8_t { conflit, aucune, unique, plusieurs, interrompue };

struct AnalyseConception {
    IssueAnalyse issue = IssueAnalyse::interrompue;
    // plusieurs: the solutions counted, `borne` when the count stopped there (`bornee`).
    std::uint64_t solutions = 0;
    bool bornee = false;
    // unique: the rating in tenths and the hardest technique; `resolue` false when reasoning
    // stops short of a full grid (the rating is then a lower bound).
    int difficulte = 0;
    Technique technique{};
    bool resolue = false;
    // unique: counted, not rated yet (compte_conception's, until note_conception completes it).
    bool note_en_cours = false;
    // conflit: the givens that repeat a digit; plusieurs: the cells where the first two
    // solutions found differ.
    Marques marques{};
    // "aucune solution", "1 solution, difficulté 4,2 (XY-wing)", "au moins 1000 solutions";
    // "1 solution, difficulté en cours de calcul…" while the rating is not known.
    std::string texte;
};

// Where a count of many solutions stops: enough to tell a designer how open the grid is, and
// cheap enough that typing never waits on it.
inline constexpr std::uint64_t borne_analyse = 1000;

// The analysis of the givens of `grille` (81 codes; placed values and notes are open cells),
// counting at most `borne` solutions. The cancel flag of `controle` stops it soon (issue
// `interrompue`); its limit is set to `borne` for the count. Throws ErreurTailleGrille.
AnalyseConception analyse_conception(const ListeTextes& grille, std::uint64_t borne = borne_analyse,
                                     ControleRecherche* controle = nullptr);

// The same in two parts, so that the count (well under a millisecond) is shown before the
// rating (up to a second or more on the hardest grids): everything but the rating, a unique grid
// left `note_en_cours`; then the rating of such an analysis of the same `grille`, which the
// cancel flag of `controle` stops between two steps of the reasoning (issue `interrompue`).
// Any other analysis is left as it is.
AnalyseConception compte_conception(const ListeTextes& grille, std::uint64_t borne = borne_analyse,
                                    ControleRecherche* controle = nullptr);
void note_conception(AnalyseConception& analyse, const ListeTextes& grille,
                     ControleRecherche* controle = nullptr);

// The empty cells (no given, no value) that share an orbit of `symetrie` with a given: where a
// symmetric grid still needs a given. None for `aucune`. Throws ErreurTailleGrille.
std::array<bool, 81> cases_en_attente(const ListeTextes& grille, Symetrie symetrie);

} // namespace korvane
