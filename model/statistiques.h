// The player's record, level by level (Facile to Diabolique, in the levels' order): grids dealt
// and finished, hints asked, and the times of the grids finished with the clock running.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace korvane {

inline constexpr int niveaux_statistiques = 5;

// Counters stop here rather than wrap (a million grids a day would take millennia to reach it).
inline constexpr long long compte_max_statistiques = 999'999'999'999;
// The longest time kept, in seconds, as for a game file's time (about 31 years).
inline constexpr long long temps_max_statistiques = 999'999'999;
// The times kept for each level: the most recent ones, for the median. The best is kept apart,
// so that it outlives the times that made it.
inline constexpr std::size_t temps_gardes_max = 10'000;

struct StatistiquesNiveau {
    long long commencees = 0;          // grids dealt
    long long finies = 0;              // grids finished
    long long indices = 0;             // hints asked
    std::optional<long long> meilleur; // the shortest time ever kept, in seconds
    std::vector<long long> temps;      // the last times kept, oldest first

    bool operator==(const StatistiquesNiveau&) const = default;
};

struct Statistiques {
    std::array<StatistiquesNiveau, niveaux_statistiques> niveaux{};

    bool operator==(const Statistiques&) const = default;
};

// One more, up to compte_max_statistiques.
void compte_un(long long& compteur);

// A finished grid's time, in seconds (clamped to 0 .. temps_max_statistiques): the best follows,
// and past temps_gardes_max times the oldest goes.
void ajoute_temps(StatistiquesNiveau& niveau, long long secondes);

// The median of the times kept (of two middle times, their mean rounded down); nothing without
// any.
std::optional<long long> temps_median(const StatistiquesNiveau& niveau);

} // namespace korvane
