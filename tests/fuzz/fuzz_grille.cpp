// The grid reader accepts a text with 81 valid codes or rejects it with the format error, whose
// message is UTF-8, and the file reader agrees with the text reader.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "io/lecture_grille.h"
#include "model/texte.h"

using namespace korvane;

namespace {

const std::string& chemin_essai() {
    static const std::string chemin = [] {
        // Memory-backed when the system has it: one file is written per input.
        std::string modele = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        modele += "/korvane-fuzz-grille-XXXXXX";
        const int fd = ::mkstemp(modele.data());
        if (fd < 0) std::abort();
        ::close(fd);
        return modele;
    }();
    return chemin;
}

bool accepte(const CodesGrille& codes) {
    for (const std::string& code : codes)
        if (code != "0" &&
            !(code.size() == 2 && code[0] == '1' && code[1] >= '1' && code[1] <= '9'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    bool texte_valide = false;
    CodesGrille codes_texte;
    try {
        codes_texte = analyse_grille_texte(texte);
        if (!accepte(codes_texte)) std::abort();
        texte_valide = true;
    } catch (const ErreurFormat& e) {
        if (!est_utf8(e.what())) std::abort();
    }

    FILE* fichier = std::fopen(chemin_essai().c_str(), "wb");
    if (!fichier || std::fwrite(texte.data(), 1, texte.size(), fichier) != texte.size())
        std::abort();
    std::fclose(fichier);
    try {
        const CodesGrille codes_fichier = lit_grille(chemin_essai());
        if (!texte_valide || codes_fichier != codes_texte) std::abort();
    } catch (const ErreurFormat& e) {
        if (texte_valide || !est_utf8(e.what())) std::abort();
    }
    return 0;
}
