// The marks and message kinds that the solver's findings carry, as the window shows them.
#pragma once

#include <array>

#include "app/boite_outils.h"
#include "app/couleurs.h"
#include "solver/verification.h"

namespace korvane {

constexpr Surlignage surlignage_de(Marque marque) {
    switch (marque) {
    case Marque::aucune:
        return Surlignage::aucun;
    case Marque::conflit:
        return Surlignage::conflit;
    case Marque::fausse:
        return Surlignage::fausse;
    case Marque::ambigue:
        return Surlignage::ambigu;
    case Marque::appui:
        return Surlignage::appui;
    case Marque::conclusion:
        return Surlignage::conclusion;
    }
    return Surlignage::aucun;
}

inline std::array<Surlignage, 81> surlignages_de(const Marques& marques) {
    std::array<Surlignage, 81> surlignages{};
    for (size_t i = 0; i < marques.size(); ++i) surlignages[i] = surlignage_de(marques[i]);
    return surlignages;
}

constexpr TypeMessage type_de(GenreMessage genre) {
    switch (genre) {
    case GenreMessage::information:
        return TypeMessage::Information;
    case GenreMessage::avertissement:
        return TypeMessage::Avertissement;
    }
    return TypeMessage::Information;
}

} // namespace korvane
