#include "model/conversion.h"

#include <string>

#include "model/erreurs.h"

namespace korvane {

std::optional<std::int32_t> entier_depuis_texte(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negatif = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size()) return std::nullopt;
    const std::int64_t limite = negatif ? 2147483648LL : 2147483647LL;
    std::int64_t valeur = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int chiffre;
        if (c >= '0' && c <= '9')
            chiffre = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            chiffre = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            chiffre = c - 'A' + 10;
        else
            return std::nullopt;
        valeur = valeur * base + chiffre;
        if (valeur > limite) return std::nullopt;
    }
    return static_cast<std::int32_t>(negatif ? -valeur : valeur);
}

std::int32_t convertit_entier(std::string_view texte) {
    if (auto v = entier_depuis_texte(texte)) return *v;
    throw ErreurConversion(std::string(texte));
}

} // namespace korvane
