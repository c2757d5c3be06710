// The keys of the "Jouer au clavier" option, as the window recognises them, and where a move
// key leads. Without the option these keys do what they always did.
#pragma once

#include <array>

namespace korvane {

struct ToucheJeu {
    enum class Sorte {
        Gauche, // the arrows: one cell along the row or the column, wrapping at the edges
        Droite,
        Haut,
        Bas,
        Suivante,   // Tab: the next cell in reading order, the last leading to the first
        Precedente, // Maj+Tab: the one before
        Chiffre,    // 1 to 9: a placed value in play mode, a given in design mode
        Note,       // Ctrl+1 to Ctrl+9: that digit added to the cell's note, or removed
        Efface,     // Suppr, Retour arrière: the cell emptied
    };
    Sorte sorte;
    int chiffre = 0; // 1 to 9, for Chiffre and Note

    bool operator==(const ToucheJeu&) const = default;
};

// The keys above as the help lists them, in the player's words.
struct DescriptionTouche {
    const char* touches;
    const char* effet;
};
inline constexpr std::array<DescriptionTouche, 5> touches_jeu{{
    {"Flèches", "déplacent la case courante d'une case (d'un bord à l'autre)"},
    {"Tab, Maj+Tab", "case suivante, case précédente dans l'ordre de lecture"},
    {"1 à 9", "pose ce chiffre comme valeur (en conception : comme donnée)"},
    {"Ctrl+1 à Ctrl+9", "ajoute ce chiffre à la note de la case, ou l'en retire"},
    {"Suppr, Retour arrière", "vide la case"},
}};

// The cell one step from `depuis` (0 to 80) in the direction of a move key, wrapping at the
// edges; `depuis` itself for a key that does not move.
int case_suivante(int depuis, ToucheJeu::Sorte sorte);

} // namespace korvane
