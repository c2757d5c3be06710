// The solution reader either fills the work grid with 81 valid codes or raises the program's
// I/O error, whose message is UTF-8 whatever the file holds, and leaves the work grid as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "io/fichiers_solution.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "model/texte.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Solution files live in the working directory: work in a directory of our own.
    // Memory-backed when the system has it: one file is written per input.
    std::string modele = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    modele += "/korvane-fuzz-solution-XXXXXX";
    if (!::mkdtemp(modele.data()) || ::chdir(modele.c_str()) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    FILE* fichier = std::fopen(nom_solution(1).c_str(), "wb");
    if (!fichier || std::fwrite(donnees, 1, taille, fichier) != taille) std::abort();
    std::fclose(fichier);

    const ListeTextes avant(std::vector<std::string>(nombre_cases, "sentinelle"));
    ListeTextes grille = avant;
    try {
        lit_solution(1, grille);
        for (const std::string& code : grille.entrees())
            if (!code_valide(code)) std::abort();
    } catch (const ErreurES& e) {
        if (grille != avant || !est_utf8(e.what())) std::abort();
    }
    return 0;
}
