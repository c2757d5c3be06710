/*
 * Chooses the folder the program works in and finds where its data goes. The start folder is
 * tested first; if it is refused, a folder under the home is created or reused, then entered.
 * System failures on the way become an Erreur carrying the system's reason.
 */
#include "app/dossier_travail.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/erreurs.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

bool meme_dossier(const fs::path& a, const fs::path& b) {
    std::error_code ignore;
    // Compares the folders themselves, not their spelling, so a symbolic link to the home matches
    // it; a failed comparison counts as different.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ignore);
}

// The root and the home folder hold the player's other files; a folder that cannot be written
// would make every solve fail.
bool dossier_sans_objet(const fs::path& dossier, const fs::path& maison) {
    return dossier.empty() || meme_dossier(dossier, "/") || meme_dossier(dossier, maison) ||
           !dossier_inscriptible(dossier);
}

[[noreturn]] void echec(const std::string& action, const fs::path& dossier, int code) {
    throw Erreur("Impossible " + action + " le dossier " + dossier.string() + " : " +
                 raison_systeme(code));
}

} // namespace

bool dossier_inscriptible(const fs::path& dossier) {
    std::error_code erreur;
    // Adding or removing a directory entry takes search permission as well as write permission.
    return fs::is_directory(dossier, erreur) && ::access(dossier.c_str(), W_OK | X_OK) == 0;
}

fs::path dossier_maison() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entree = ::getpwuid(::getuid()); entree && entree->pw_dir)
        return entree->pw_dir;
    return {};
}

fs::path dossier_donnees() {
    // An empty or relative value, such as "data", falls through to the home folder.
    if (const char* donnees = std::getenv("XDG_DATA_HOME"); donnees && donnees[0] == '/')
        return fs::path(donnees) / "korvane";
    const fs::path maison = dossier_maison();
    if (maison.empty()) return {};
    return maison / ".local" / "share" / "korvane";
}

fs::path etablit_dossier_travail(const fs::path& courant, const fs::path& maison) {
    if (!dossier_sans_objet(courant, maison)) {
        std::error_code erreur;
        fs::current_path(courant, erreur);
        if (erreur) echec("d'entrer dans", courant, erreur.value());
        return courant;
    }
    if (maison.empty())
        throw Erreur(std::string("Impossible de trouver le dossier personnel (HOME) pour y créer "
                                 "le dossier ") +
                     nom_dossier_korvane);
    const fs::path propre = maison / nom_dossier_korvane;
    // Creating first and sorting out EEXIST afterwards leaves no gap between a check and the
    // creation.
    if (::mkdir(propre.c_str(), 0777) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int code = errno;
        std::error_code ignore;
        if (code != EEXIST) echec("de créer", propre, code);
        // An existing directory is reused; a plain file of that name is an error.
        if (!fs::is_directory(propre, ignore)) echec("de créer", propre, EEXIST);
    }
    if (::chdir(propre.c_str()) != 0) echec("d'entrer dans", propre, errno);
    return propre;
}

} // namespace korvane
