// Every colour the board is drawn in, each named here once with its red, green and blue, and the
// marks that a check puts on cells. The window's painter takes the values as they are (the
// window colour is the system's), the tests' fake records the names: a new colour or a new mark
// is one line here.
#pragma once

#include <cstdint>

namespace korvane {

struct Couleur {
    const char* nom;
    std::uint8_t rouge, vert, bleu;
    bool systeme = false; // the window colour: the toolkit's own, whatever the values

    bool operator==(const Couleur&) const = default;

    static const Couleur FondFenetre, Blanc, Argent, Noir, Bleu, Vert;
    // The marks of the checks: light warm fills, far from the silver current cell, under which
    // black, blue and green digits keep their contrast; a conflict's pink also gets a dark red
    // frame, for players who cannot tell its fill from a wrong value's.
    static const Couleur SurligneConflit, SurligneFausse, SurligneAmbigu, CadreConflit;
    // The hint's marks: a cool blue for the cells it rests on, a green with a dark green frame
    // for the cell or candidates it concludes on.
    static const Couleur SurligneAppui, SurligneConclusion, CadreConclusion;
};

inline constexpr Couleur Couleur::FondFenetre{"fond", 0, 0, 0, true};
inline constexpr Couleur Couleur::Blanc{"blanc", 255, 255, 255};
inline constexpr Couleur Couleur::Argent{"argent", 192, 192, 192};
inline constexpr Couleur Couleur::Noir{"noir", 0, 0, 0};
inline constexpr Couleur Couleur::Bleu{"bleu", 0, 0, 255};
inline constexpr Couleur Couleur::Vert{"vert", 0, 128, 0};
inline constexpr Couleur Couleur::SurligneConflit{"surligne_conflit", 255, 190, 190};
inline constexpr Couleur Couleur::SurligneFausse{"surligne_fausse", 255, 215, 120};
inline constexpr Couleur Couleur::SurligneAmbigu{"surligne_ambigu", 255, 245, 160};
inline constexpr Couleur Couleur::CadreConflit{"cadre_conflit", 170, 0, 0};
inline constexpr Couleur Couleur::SurligneAppui{"surligne_appui", 200, 225, 255};
inline constexpr Couleur Couleur::SurligneConclusion{"surligne_conclusion", 190, 240, 190};
inline constexpr Couleur Couleur::CadreConclusion{"cadre_conclusion", 0, 110, 0};

// How a check marks a cell until the next event that is not a pointer move or a paint: the fill
// of the cell, and a frame for a mark told by its shape too. No fill: no mark.
struct Surlignage {
    const Couleur* fond = nullptr;
    const Couleur* cadre = nullptr;

    bool operator==(const Surlignage&) const = default;

    static const Surlignage aucun, conflit, fausse, ambigu, appui, conclusion;
};

inline constexpr Surlignage Surlignage::aucun{};
inline constexpr Surlignage Surlignage::conflit{&Couleur::SurligneConflit, &Couleur::CadreConflit};
inline constexpr Surlignage Surlignage::fausse{&Couleur::SurligneFausse};
inline constexpr Surlignage Surlignage::ambigu{&Couleur::SurligneAmbigu};
inline constexpr Surlignage Surlignage::appui{&Couleur::SurligneAppui};
inline constexpr Surlignage Surlignage::conclusion{&Couleur::SurligneConclusion,
                                                   &Couleur::CadreConclusion};

} // namespace korvane
