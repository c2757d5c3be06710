/*
 * Turns the tests' 81-character strings into grid-file text or game cell codes.
 */
#include "support/grilles.h"

namespace korvane::test {

std::string grille_texte(const std::string& caracteres) {
    std::string texte;
    // Row 2 starts at character 18; substr throws if the string ends before that.
    for (int ligne = 0; ligne < 9; ++ligne) texte += caracteres.substr(9 * ligne, 9) + "\n";
    return texte;
}

ListeTextes grille_codes(const std::string& caracteres) {
    ListeTextes grille;
    for (const char c : caracteres)
        grille.ajoute(c == '.' ? "0" : c == 'x' ? "10" : std::string("1") + c);
    return grille;
}

} // namespace korvane::test
