// The marks and message kinds that the solver's findings carry, as the window shows them.
#pragma once

#include <array>

#include "app/boite_outils.h"
#include "app/couleurs.h"
#include "solver/verification.h"

namespace korvane {

inline std::array<Surlignage, 81> surlignages_de(const Marques& marques) {
    // In the order of Marque.
    static constexpr std::array<Surlignage, 6> surlignage{
        Surlignage::aucun,  Surlignage::conflit, Surlignage::fausse,
        Surlignage::ambigu, Surlignage::appui,   Surlignage::conclusion};
    std::array<Surlignage, 81> surlignages{};
    for (size_t i = 0; i < marques.size(); ++i)
        surlignages[i] = surlignage.at(static_cast<size_t>(marques[i]));
    return surlignages;
}

constexpr TypeMessage type_de(GenreMessage genre) {
    return genre == GenreMessage::avertissement ? TypeMessage::Avertissement
                                                : TypeMessage::Information;
}

} // namespace korvane
