// Fixed-width texts of the status bar. Texts are UTF-8; widths count characters, not bytes.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// `texte` followed by spaces and cut to exactly `largeur` characters.
std::string texte_fixe(const std::string& texte, int largeur);

// `texte` without its leading and trailing blanks and control characters (codes 0 to 32).
std::string_view sans_blancs(std::string_view texte);

// The move count as the status bar shows it: decimal, padded or cut to ten characters.
inline std::string texte_nombre_coups(int nombre) {
    return texte_fixe(std::to_string(nombre), 10);
}

} // namespace korvane
