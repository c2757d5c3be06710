/*
 * Builds a JSON text by appending to one string, with calls that chain. One flag links them: set
 * when a value ends, cleared after an opening bracket or a member's name. Nesting is not tracked,
 * so the caller pairs the brackets.
 */
#include "io/json.h"

#include <cstdio>

namespace korvane {

void EcrivainJson::separe() {
    if (virgule_) texte_ += ',';
}

EcrivainJson& EcrivainJson::ouvre(char c) {
    separe();
    texte_ += c;
    virgule_ = false;
    return *this;
}

EcrivainJson& EcrivainJson::ferme(char c) {
    texte_ += c;
    virgule_ = true;
    return *this;
}

// chaine writes the comma owed to the previous member and leaves the flag set; clearing it keeps a
// comma from following the colon.
EcrivainJson& EcrivainJson::cle(std::string_view nom) {
    chaine(nom);
    texte_ += ':';
    virgule_ = false;
    return *this;
}

EcrivainJson& EcrivainJson::brut(std::string_view valeur) {
    separe();
    texte_ += valeur;
    virgule_ = true;
    return *this;
}

EcrivainJson& EcrivainJson::nombre(long long n) {
    return brut(std::to_string(n));
}

EcrivainJson& EcrivainJson::booleen(bool b) {
    return brut(b ? "true" : "false");
}

EcrivainJson& EcrivainJson::chaine(std::string_view valeur) {
    separe();
    texte_ += '"';
    for (const char c : valeur) {
        // Unsigned, because where char is signed the bytes of UTF-8 characters are negative and
        // would pass for control characters.
        const auto octet = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            texte_ += '\\';
            texte_ += c;
        } else if (c == '\n') {
            texte_ += "\\n";
        } else if (c == '\t') {
            texte_ += "\\t";
        } else if (c == '\r') {
            texte_ += "\\r";
        } else if (octet < 0x20) {
            char echappe[8];
            std::snprintf(echappe, sizeof echappe, "\\u%04x", octet);
            texte_ += echappe;
        } else {
            texte_ += c;
        }
    }
    texte_ += '"';
    virgule_ = true;
    return *this;
}

} // namespace korvane
