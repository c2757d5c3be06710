#include "model/statistiques.h"

#include <algorithm>

namespace korvane {

void compte_un(long long& compteur) {
    compteur = std::clamp(compteur, 0LL, compte_max_statistiques - 1) + 1;
}

void ajoute_temps(StatistiquesNiveau& niveau, long long secondes) {
    secondes = std::clamp(secondes, 0LL, temps_max_statistiques);
    niveau.meilleur = std::min(niveau.meilleur.value_or(secondes), secondes);
    niveau.temps.push_back(secondes);
    if (niveau.temps.size() > temps_gardes_max)
        niveau.temps.erase(niveau.temps.begin(),
                           niveau.temps.begin() +
                               static_cast<std::ptrdiff_t>(niveau.temps.size() - temps_gardes_max));
}

std::optional<long long> temps_median(const StatistiquesNiveau& niveau) {
    if (niveau.temps.empty()) return std::nullopt;
    std::vector<long long> tries = niveau.temps;
    std::sort(tries.begin(), tries.end());
    const std::size_t milieu = tries.size() / 2;
    if (tries.size() % 2 == 1) return tries[milieu];
    return (tries[milieu - 1] + tries[milieu]) / 2;
}

} // namespace korvane
