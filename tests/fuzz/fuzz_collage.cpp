// The paste reader takes any text from the clipboard: it gives 81 valid codes or the paste
// error, whose message is UTF-8 by the strict rules (the window shows it as it is, and no byte
// of the text may break it), and the codes it gives, pasted again as one line, read back the
// same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/collage.h"
#include "model/texte.h"

using namespace korvane;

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
        if (!est_utf8(e.what())) std::abort();
    }
    return 0;
}
