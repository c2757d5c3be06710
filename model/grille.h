// Cells and their codes.
//
// A grid is a list of 81 cell codes in row-major order: cell index = column + 9 x row, rows and
// columns 0 to 8 from the top-left. A code is a short 8-bit text whose first character is the
// kind digit and whose rest is the content:
//   "0"          empty (no content)
//   "1" + digit  given, e.g. "17"
//   "2" + digit  placed value, e.g. "25"
//   "3" + note   candidate list, digits joined by ",", e.g. "31,5,9" (a player's note may repeat
//                or misorder values and hold empty parts: "3,", "31,,5")
// Codes are compared byte for byte; nothing trims or folds them.
#pragma once

#include <string>
#include <string_view>

#include "model/liste_textes.h"

namespace korvane {

constexpr int nombre_cases = 81;

enum Genre : int { genre_vide = 0, genre_donnee = 1, genre_valeur = 2, genre_notes = 3 };

constexpr int indice_case(int colonne, int ligne) {
    return colonne + 9 * ligne;
}

struct CaseDecodee {
    int genre;
    std::string contenu;
};

// Kind and content of entry `indice` of `liste`. Throws ErreurIndiceListe outside the list and
// ErreurConversion when the code is empty or does not start with a digit.
CaseDecodee decode_case(const ListeTextes& liste, int indice);

// Open cells are those the solver and the grid scan still have to fill: "0" or a note.
inline bool est_ouverte(const std::string& code) {
    return code == "0" || (!code.empty() && code[0] == '3');
}
// Givens are the grid's fixed cells, which play mode protects.
inline bool est_donnee(const std::string& code) {
    return !code.empty() && code[0] == '1';
}
// Decided cells hold a given or a placed value.
inline bool est_decidee(const std::string& code) {
    return !code.empty() && (code[0] == '1' || code[0] == '2');
}

// The digit of a decided code as the program writes it, a kind digit "1" or "2" and one digit
// 1 to 9 ("17", "25"); 0 for every other code.
inline int chiffre_decide(std::string_view code) {
    return code.size() == 2 && (code[0] == '1' || code[0] == '2') && code[1] >= '1' &&
                   code[1] <= '9'
               ? code[1] - '0'
               : 0;
}

// The value text of a decided code: what follows the kind digit, up to the first "/", as the
// solver and the candidate scan read it.
inline std::string_view texte_valeur(std::string_view code) {
    code.remove_prefix(code.empty() ? 0 : 1);
    return code.substr(0, code.find('/'));
}

// The first cell, in index order, that is not a given; -1 when every cell is one.
int premiere_non_donnee(const ListeTextes& grille);

// True for a code that the program's own operations can produce: "0"; "1" or "2" followed by
// one digit 1 to 9; "3" followed by a non-empty note of digits 1 to 9 and commas in which no
// two digits touch (each part between commas is empty or one digit).
bool code_valide(const std::string& code);

} // namespace korvane
