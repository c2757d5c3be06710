// New grids dealt from a seed: a random full solution, then givens removed while the grid keeps
// exactly one solution, until no given can go or the grid reaches its level's rating. Every
// step draws from the program's own generator (Aleas), never from the standard library's
// distributions, whose results differ between library versions: the same seed gives the same
// grid on every machine, so that a player can deal a grid again and tell a friend its name.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/symetrie.h"

namespace korvane {

// xoshiro256** seeded by splitmix64: small, fast, and the same numbers everywhere.
class Aleas {
public:
    explicit Aleas(std::uint64_t graine);
    std::uint64_t suivant();
    // A number from 0 to n - 1, every one equally likely (n >= 1).
    std::uint32_t sous(std::uint32_t n);

private:
    std::uint64_t s_[4];
};

// A grid as the generator sees it: cell index = column + 9 x row, digit 1 to 9, 0 for an empty
// cell.
using Chiffres = std::array<std::uint8_t, 81>;

// A full solution grid drawn from `aleas`.
Chiffres grille_pleine(Aleas& aleas);

// How the givens are removed (model/symetrie.h): demi_tour, cell i and cell 80 - i together,
// the grid looking the same turned by a half-turn; aucune, one cell at a time. The deal knows
// these two; any other symmetry removes one cell at a time.

// Removes givens from `solution` (a full grid) in an order drawn from `aleas`, each cell or
// symmetric pair once, keeping it only when the grid still has exactly one solution; the
// result is minimal: no given (no symmetric pair of givens) can go without a second solution.
// `ordre` receives the cells or pairs removed, in order, as their first cell (the lower
// index); the return value is their number. The grid after the first k removals has exactly
// one solution for every k. Allocates nothing.
int creuse(const Chiffres& solution, Aleas& aleas, Symetrie symetrie, Chiffres& grille,
           std::array<std::uint8_t, 81>& ordre);

// The levels, on the rating scale that players know (a rating is the value of the hardest
// technique the grid needs, 1.0 to about 12; here in tenths).
enum class Niveau { facile, moyen, difficile, expert, diabolique };
constexpr int nombre_niveaux = 5;

// The ratings of a level, in tenths, both ends included.
struct Bande {
    int min, max;
};
constexpr Bande bande(Niveau niveau) {
    constexpr Bande bandes[nombre_niveaux] = {{10, 15}, {16, 25}, {26, 45}, {46, 65}, {66, 1000}};
    return bandes[static_cast<int>(niveau)];
}

// "Facile", "Moyen", "Difficile", "Expert", "Diabolique".
std::string_view nom_niveau(Niveau niveau);
// The level of a name, in any case ("diabolique", "Diabolique"); nothing for another word.
std::optional<Niveau> niveau_de_nom(std::string_view nom);
// The name a dealt grid goes by: "Diabolique n° 483120".
std::string nom_tirage(Niveau niveau, std::uint64_t graine);

// Rates a grid with exactly one solution: its rating in tenths (42 for 4.2), or 0 or less when
// it cannot be rated (the grid is then not dealt). The rater may stop as soon as it knows the
// rating is above `plafond` (the top of the level's band) and return any value above it: a
// grid too hard for the level costs no more than that. Called from the dealing threads; a
// function shared by several threads must allow it. An error it throws stops the deal and
// reaches the caller of tire.
using Cotation = std::function<int(const Chiffres& grille, int plafond)>;

// A bound on a grid's rating that costs no rater: 15 when hidden singles alone solve it (the
// scale gives them 1.2 and 1.5), 23 when hidden and naked singles do (a naked single is 2.3),
// else 0 (no bound). The deal throws away unrated the grids bound below their level.
int cotation_au_plus(const Chiffres& grille);

// Progress and stop of a deal, shared between the dealing thread and the window.
struct ControleTirage {
    std::atomic<bool> annule{false};      // set to stop the deal soon
    std::atomic<std::uint64_t> essais{0}; // grids made so far, dealt or not
};

struct OptionsTirage {
    Symetrie symetrie = Symetrie::demi_tour;
    // Without a rating the grid dealt is the first one made, minimal, and its level is not
    // checked.
    Cotation cotation;
    // Minimal grids only: a grid rated above the level is not brought back to it with givens.
    bool minimale = false;
    // Give up after this many grids (0: never).
    std::uint64_t essais_max = 0;
    // Threads making grids side by side when a rating is given (0: every core). The grid dealt
    // is the same whatever their number.
    int fils = 1;
    ControleTirage* controle = nullptr;
};

struct Tirage {
    Chiffres grille{};        // the givens
    Chiffres solution{};      // its only solution
    int cotation = 0;         // in tenths; 0 when no rating was given
    int donnees = 0;          // givens
    std::uint64_t essais = 0; // its rank among the grids of its seed: 1 for the first
};

// The seed of the k-th grid (k = 0, 1, ...) a deal from `graine` makes: splitmix64 started at
// graine + k x 0xD1B54A32D192ED03 fills the generator's state. The large odd step keeps the
// grids of nearby seeds apart (with a step of 1, the second grid of seed S would be the first
// of seed S + 1). Exposed for the benchmarks and the tests.
std::uint64_t graine_essai(std::uint64_t graine, std::uint64_t k);

// Deals the grid of `niveau` named by `graine`: grids are made from graine_essai(graine, 0),
// graine_essai(graine, 1), ... and the first one whose rating falls in the level's band is
// dealt. Each is dug to a minimal grid; when rated above the band and `minimale` is not set,
// givens removed last are put back (one pair, two, four..., then by halves: the rating falls as
// givens come back) to the most removed whose rating is still in the band. Nothing when cancelled
// or out of tries. With several threads, grid k is dealt only once every grid before it is known to
// fail, so the result is that of one thread.
std::optional<Tirage> tire(Niveau niveau, std::uint64_t graine, const OptionsTirage& options);

// A seed for a new deal, from the system's entropy: 1 to 999999, short enough to say aloud.
std::uint64_t graine_nouvelle();

} // namespace korvane
