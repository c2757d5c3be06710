#include "model/texte.h"

namespace korvane {

std::string texte_fixe(const std::string& texte, int largeur) {
    std::string resultat;
    int caracteres = 0;
    for (size_t i = 0; i < texte.size() && caracteres < largeur; ++caracteres) {
        // A character is a lead byte and its continuation bytes (10xxxxxx).
        size_t fin = i + 1;
        while (fin < texte.size() && (static_cast<unsigned char>(texte[fin]) & 0xC0) == 0x80) ++fin;
        resultat.append(texte, i, fin - i);
        i = fin;
    }
    resultat.append(static_cast<size_t>(largeur - caracteres), ' ');
    return resultat;
}

std::string_view sans_blancs(std::string_view texte) {
    const auto blanc = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!texte.empty() && blanc(texte.front())) texte.remove_prefix(1);
    while (!texte.empty() && blanc(texte.back())) texte.remove_suffix(1);
    return texte;
}

} // namespace korvane
