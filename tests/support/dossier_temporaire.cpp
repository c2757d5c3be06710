#include "support/dossier_temporaire.h"

#include <fstream>
#include <sstream>

namespace korvane::test {

std::string contenu_fichier(const std::filesystem::path& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    std::ostringstream texte;
    texte << fichier.rdbuf();
    return texte.str();
}

void ecrit_fichier_test(const std::filesystem::path& chemin, const std::string& contenu) {
    std::ofstream(chemin, std::ios::binary) << contenu;
}

} // namespace korvane::test
