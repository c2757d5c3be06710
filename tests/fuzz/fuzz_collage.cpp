// The paste reader takes any text from the clipboard: it gives 81 valid codes or the paste
// error, whose message is valid UTF-8 (the window shows it as it is), and the codes it gives,
// pasted again as one line, read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/collage.h"

using namespace korvane;

namespace {

bool utf8_valide(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80                 ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    try {
        const CodesGrille codes = analyse_collage(texte);
        std::string ligne;
        for (const std::string& code : codes) {
            if (code == "0")
                ligne += '.';
            else if (code.size() == 2 && code[0] == '1' && code[1] >= '1' && code[1] <= '9')
                ligne += code[1];
            else
                std::abort();
        }
        if (analyse_collage(ligne) != codes) std::abort();
    } catch (const ErreurCollage& e) {
        if (!utf8_valide(e.what())) std::abort();
    }
    return 0;
}
