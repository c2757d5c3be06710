#include "model/texte.h"

namespace korvane {

CaractereUtf8 caractere_utf8(std::string_view texte, std::size_t position) {
    const auto octet = [&](std::size_t k) {
        return static_cast<unsigned char>(texte[position + k]);
    };
    const unsigned char tete = octet(0);
    if (tete < 0x80) return {tete, 1, true};
    // The lead byte gives the length and the range allowed for the second byte, which is where
    // overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4) are refused.
    std::size_t taille = 0;
    unsigned char bas = 0x80, haut = 0xBF;
    char32_t code = 0;
    if (tete >= 0xC2 && tete <= 0xDF) {
        taille = 2, code = tete & 0x1F;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
        taille = 3, code = tete & 0x0F;
        if (tete == 0xE0) bas = 0xA0;
        if (tete == 0xED) haut = 0x9F;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
        taille = 4, code = tete & 0x07;
        if (tete == 0xF0) bas = 0x90;
        if (tete == 0xF4) haut = 0x8F;
    } else {
        return {}; // C0, C1, F5 to FF, or a continuation byte with no lead
    }
    if (texte.size() - position < taille) return {};
    for (std::size_t k = 1; k < taille; ++k) {
        const unsigned char suite = octet(k);
        if (suite < (k == 1 ? bas : 0x80) || suite > (k == 1 ? haut : 0xBF)) return {};
        code = code << 6 | (suite & 0x3F);
    }
    return {code, taille, true};
}

bool est_utf8(std::string_view texte) {
    for (std::size_t i = 0; i < texte.size();) {
        const CaractereUtf8 c = caractere_utf8(texte, i);
        if (!c.valide) return false;
        i += c.taille;
    }
    return true;
}

std::string octet_hexa(unsigned char octet) {
    static constexpr char chiffres[] = "0123456789ABCDEF";
    return {'0', 'x', chiffres[octet >> 4], chiffres[octet & 15]};
}

std::string citation(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        const CaractereUtf8 c = caractere_utf8(texte, i);
        if (c.valide)
            sortie += texte.substr(i, c.taille);
        else
            sortie += "\\x" + octet_hexa(static_cast<unsigned char>(texte[i])).substr(2);
        i += c.taille;
    }
    return sortie;
}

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
