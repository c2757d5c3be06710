// The game reader (versions 1 and 2) accepts a text only when every code it gives back is valid
// and writing the game gives a text that reads back to the same game; otherwise it raises ErreurES,
// whose message is UTF-8.
// Any other exception, or a crash, is a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/fichier_partie.h"
#include "model/grille.h"
#include "model/texte.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    Partie partie;
    try {
        partie = lit_texte_partie(texte, "essai");
    } catch (const ErreurES& e) {
        // The message quotes the file: it must stay UTF-8 whatever the file holds.
        if (!est_utf8(e.what())) std::abort();
        return 0;
    }
    if (partie.grille.nombre() != nombre_cases) std::abort();
    for (const std::string& code : partie.grille.entrees())
        if (!code_valide(code)) std::abort();
    for (const std::string& coup : partie.coups.entrees()) {
        const std::size_t barre = coup.find('/');
        if (barre == std::string::npos || !code_valide(coup.substr(barre + 1))) std::abort();
    }
    if (partie.case_courante < -1 || partie.case_courante >= nombre_cases) std::abort();
    if (!partie.code_entree.empty() && !code_valide(partie.code_entree)) std::abort();
    if (partie.temps < 0 || partie.temps > temps_max_partie) std::abort();
    if (!est_texte_partie(texte)) std::abort();
    // A game without time is written as version 1, byte for byte as before the clock; one with
    // time as version 2.
    const std::string ecrit = texte_partie(partie);
    if (ecrit.starts_with("Korvane partie 2\n") != (partie.temps > 0)) std::abort();
    // Any exception here escapes and is reported as a fault.
    if (lit_texte_partie(ecrit, "essai") != partie) std::abort();
    return 0;
}
