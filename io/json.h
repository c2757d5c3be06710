// A JSON text written piece by piece, for the command-line tools' machine-readable output: the
// commas go where they belong, strings are escaped, UTF-8 passes through as it is.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

class EcrivainJson {
public:
    // '{' or '[', and the same closing character.
    EcrivainJson& ouvre(char c);
    EcrivainJson& ferme(char c);
    // A member's name, before its value.
    EcrivainJson& cle(std::string_view nom);
    EcrivainJson& chaine(std::string_view valeur);
    EcrivainJson& nombre(long long n);
    EcrivainJson& booleen(bool b);
    // A value already written as JSON: a number kept as its text ("4.2").
    EcrivainJson& brut(std::string_view valeur);
    const std::string& texte() const { return texte_; }

private:
    void separe();
    std::string texte_;
    bool virgule_ = false; // a value just ended: the next one needs a comma first
};

} // namespace korvane
