// What the readers of Korvane's own text formats (game files, the statistics) share: the lines
// of a text read one at a time and refused with their number, quotations that keep a message
// short and UTF-8, numbers as these formats write them, and a file read whole within a bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::lignes {

// A text quoted in a message, cut so that a hostile file cannot make the message huge (and
// never in the middle of a character); a byte that is no UTF-8 is quoted by its value, so that
// the message stays UTF-8.
std::string cite(std::string_view texte);

// A whole number as these formats write it: "0", or digits without a leading zero, perhaps after
// a "-". Nothing for anything else or beyond `maximum`.
std::optional<long long> nombre(std::string_view texte, long long maximum);

// The lines of a text, one at a time, with the number of the current one. Every fault raises
// ErreurContenu "Fichier NOM, ligne L : ...".
class Lecteur {
public:
    // `format` names what the file should have been, for a control byte: "fichier de partie".
    Lecteur(std::string_view texte, const std::string& nom,
            const char* format = "fichier de partie")
        : texte_(texte), nom_(nom), format_(format) {}

    [[noreturn]] void faute(const std::string& quoi) const { faute_ligne(ligne_, quoi); }
    [[noreturn]] void faute_ligne(long long ligne, const std::string& quoi) const;

    // The next line, without its line end (LF, or CR LF); the file must not end before it, and
    // no line may hold a control byte.
    std::string_view suivante(const char* attendu);

    // The value of the line "cle VALUE", or of "cle" alone when `vide_permis` (then "").
    std::string_view valeur(std::string_view cle, bool vide_permis);

    long long ligne() const { return ligne_; }
    bool fini() const { return position_ >= texte_.size(); }

private:
    std::string_view texte_;
    const std::string& nom_;
    const char* format_;
    std::size_t position_ = 0;
    long long ligne_ = 0;
};

// The whole of the file `chemin`, or its first `limite` + 1 bytes when it is bigger, so that the
// reader can refuse it without reading it all. ErreurES for a file that cannot be opened or read,
// or is no regular file.
std::string lit_borne(const std::string& chemin, std::size_t limite);

} // namespace korvane::lignes
