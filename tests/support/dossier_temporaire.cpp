#include "support/dossier_temporaire.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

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

std::string releve(const std::filesystem::path& dossier) {
    namespace fs = std::filesystem;
    std::vector<std::string> lignes;
    for (const auto& entree : fs::recursive_directory_iterator(dossier)) {
        const fs::path& p = entree.path();
        std::string ligne = p.lexically_relative(dossier).string();
        struct stat infos {};
        ::lstat(p.c_str(), &infos);
        if (S_ISLNK(infos.st_mode)) {
            ligne += " -> " + fs::read_symlink(p).string();
        } else if (S_ISREG(infos.st_mode)) {
            char mode[32];
            std::snprintf(mode, sizeof mode, " %o %u = ", infos.st_mode & 07777, infos.st_uid);
            ligne += mode + contenu_fichier(p);
        } else {
            char genre[16];
            std::snprintf(genre, sizeof genre, " (%o)", infos.st_mode & S_IFMT);
            ligne += genre;
        }
        lignes.push_back(ligne);
    }
    std::sort(lignes.begin(), lignes.end());
    std::string texte;
    for (const std::string& l : lignes) texte += l + "\n";
    return texte;
}

} // namespace korvane::test
