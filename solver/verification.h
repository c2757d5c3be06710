// The checks of a grid that write no file: the decided cells that repeat a digit in a unit, and
// how many completions the givens alone have, with the first two found. The window's check
// commands and korvane-solve --check use them, and the two commands find here what they mark and
// say.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/liste_textes.h"
#include "solver/contrat_recherche.h"

namespace korvane {

// Cell i is true when its decided digit (1 to 9) is also the digit of another decided cell of
// its row, column or box. Decided cells whose value is not a digit 1 to 9 repeat nothing.
// A grid that is not 81 cells long throws ErreurTailleGrille.
std::array<bool, 81> cases_en_conflit(const ListeTextes& grille, Decidees decidees);
std::array<bool, 81> cases_en_conflit(const GrilleDepart& grille);

struct Completions {
    // 0, 1, or 2 for two or more: the count stops at the second completion.
    int nombre = 0;
    // The digits (1 to 9) of every cell in the first and second completion found, givens
    // included; all 0 when there is no such completion. With exactly one completion, `premiere`
    // is the solution.
    std::array<std::uint8_t, 81> premiere{}, seconde{};
    bool interrompue = false; // cancelled through the control: `nombre` is not known
};

// The completions of the givens alone: placed values and notes are open cells. Counted as the
// solver counts (a grid whose givens repeat a digit may still have completions), in the fastest
// order, on this thread: the hardest known puzzles take well under a millisecond. Throws
// ErreurTailleGrille.
Completions completions_des_donnees(const ListeTextes& grille,
                                    ControleRecherche* controle = nullptr);
Completions completions(const GrilleDepart& depart, ControleRecherche* controle = nullptr);

enum class Verdict { conflit, aucune, unique, plusieurs };

// The verdict of each grid: conflit when its decided cells repeat a digit in a unit, else by
// its number of completions. The grids are shared among `fils` threads (0: every core);
// rend(i, verdict) is called for grid 0, 1, 2, ... in order, from the calling thread.
void verifie_grilles(const std::vector<GrilleDepart>& grilles, int fils,
                     const std::function<void(std::size_t, Verdict)>& rend);

// How a check or the hint marks a cell; the window gives each mark its look.
enum class Marque : std::uint8_t { aucune, conflit, fausse, ambigue, appui, conclusion };
using Marques = std::array<Marque, 81>;

// How the window's message box shows a finding.
enum class GenreMessage : std::uint8_t { information, avertissement };

// What a check found: the cells it points at, and what it says of them.
struct Constat {
    Marques marques{};
    std::string texte;
    GenreMessage genre = GenreMessage::information;
};

// "Vérifier la grille" on a grid of 81 codes: the givens in conflict, or else the number of
// completions of the givens, with the cells where two of them differ, or the difficulty of the
// one solution. Throws ErreurTailleGrille.
Constat verifie_grille(const ListeTextes& grille);

// "Vérifier mes valeurs" on a grid of 81 codes: the decided cells in conflict, and the placed
// values that differ from the solution when the givens have exactly one. Throws
// ErreurTailleGrille.
Constat verifie_valeurs(const ListeTextes& grille);

// Where a grid stands once the player has placed a value: open cells are left that may still take
// one (`en_cours`); or none is left before a dead one and no row, column or box repeats a digit
// (`resolue`); or else it holds an error (`fausse`).
enum class Avancement : std::uint8_t { en_cours, resolue, fausse };
Avancement avancement(const ListeTextes& grille);

// "Difficulté : 4,2 (XY-wing)": the hardest step that reasoning from the givens needs, "au moins"
// before it when reasoning stops short of a full grid.
std::string texte_note(const ListeTextes& grille);

} // namespace korvane
