// Texts: UTF-8 read strictly, quoted safely in messages, and the fixed-width texts of the
// status bar (widths count characters, not bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// One character of a UTF-8 text, read strictly: the shortest form of a code point up to
// U+10FFFF that is not a surrogate. Anything else (an overlong form, a surrogate, a code point
// beyond, a sequence cut short, a stray continuation byte) is no character: its first byte
// stands alone, not valid, and reading goes on at the next byte.
struct CaractereUtf8 {
    char32_t code = 0;      // the code point, when valid
    std::size_t taille = 1; // its bytes; 1 for a byte that is no UTF-8
    bool valide = false;
};

// The character that starts at byte `position` (< texte.size()) of `texte`.
CaractereUtf8 caractere_utf8(std::string_view texte, std::size_t position);

// True when the whole of `texte` is UTF-8 by the rules of caractere_utf8.
bool est_utf8(std::string_view texte);

// A byte as a message names it: "0xED".
std::string octet_hexa(unsigned char octet);

// `texte` as a message may quote it: its characters as they are, and each byte that is no UTF-8
// as "\xHH", so that the message stays UTF-8 whatever was read.
std::string citation(std::string_view texte);

// `texte` followed by spaces and cut to exactly `largeur` characters.
std::string texte_fixe(const std::string& texte, int largeur);

// `texte` without its leading and trailing blanks and control characters (codes 0 to 32).
std::string_view sans_blancs(std::string_view texte);

// The move count as the status bar shows it: decimal, padded or cut to ten characters.
inline std::string texte_nombre_coups(int nombre) {
    return texte_fixe(std::to_string(nombre), 10);
}

} // namespace korvane
