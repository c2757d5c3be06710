#include "model/grille.h"

#include "model/erreurs.h"

namespace korvane {

CaseDecodee decode_case(const ListeTextes& liste, int indice) {
    const std::string& code = liste.lit(indice);
    if (code.empty() || code[0] < '0' || code[0] > '9') throw ErreurConversion(code.substr(0, 1));
    return {code[0] - '0', code.substr(1)};
}

int premiere_non_donnee(const ListeTextes& grille) {
    for (int i = 0; i < grille.nombre(); ++i)
        if (!est_donnee(grille.lit(i))) return i;
    return -1;
}

bool code_valide(const std::string& code) {
    if (code == "0") return true;
    if (code.size() < 2) return false;
    auto chiffre = [](char c) { return c >= '1' && c <= '9'; };
    switch (code[0]) {
    case '1':
    case '2':
        return code.size() == 2 && chiffre(code[1]);
    case '3':
        for (size_t i = 1; i < code.size(); ++i) {
            if (code[i] == ',') continue;
            if (!chiffre(code[i]) || (i > 1 && chiffre(code[i - 1]))) return false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace korvane
