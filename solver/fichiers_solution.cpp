/*
 * Turns a work grid of 81 cell codes into a numbered text file and back, and finds or deletes such
 * files in the current directory. Writing builds the whole text in memory, then creates the file
 * and loops until every byte is out. Reading goes the other way in stages: bounded lines, then
 * checked codes held aside, and the caller's grid is changed only once nothing can be refused any
 * more. Listing and deleting share one directory walk, which filters by name and then by file
 * type.
 */
#include "solver/fichiers_solution.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/descripteur.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

constexpr int largeur_champ = 9;
// Two heading lines, then the nine grid lines.
constexpr int lignes_fichier = 11;

} // namespace

std::string nom_solution(std::uint64_t n) {
    std::string chiffres = std::to_string(n);
    // 42 gives "000042"; 1234567 already has more than six digits and stays whole.
    if (chiffres.size() < 6) chiffres.insert(0, 6 - chiffres.size(), '0');
    return "Solution" + chiffres + ".txt";
}

bool est_nom_solution(std::string_view nom) {
    constexpr std::string_view debut = "Solution", fin = ".txt";
    // Checked first so that prefix and suffix cannot overlap and the subtraction in the loop bound
    // cannot wrap.
    if (nom.size() < debut.size() + 6 + fin.size()) return false;
    if (!nom.starts_with(debut) || !nom.ends_with(fin)) return false;
    for (size_t i = debut.size(); i < nom.size() - fin.size(); ++i)
        if (nom[i] < '0' || nom[i] > '9') return false;
    return true;
}

std::string contenu_solution(std::uint64_t n, const ListeTextes& grille_travail) {
    std::string texte;
    // 9 bytes of title, 16 of number line and 9 × 83 of grid make 772; a number of seven digits or
    // more only makes the string grow.
    texte.reserve(772);
    texte += "Sudoku:\r\n";
    std::string numero = std::to_string(n);
    // Five spaces suffice because a number has at least one digit: 42 becomes "42" and four
    // spaces.
    if (n < 1000000) numero = (numero + "     ").substr(0, 6);
    texte += "Solution" + numero + "\r\n";
    for (int ligne = 0; ligne < 9; ++ligne) {
        for (int colonne = 0; colonne < 9; ++colonne) {
            const std::string& code = grille_travail.lit(indice_case(colonne, ligne));
            // The cap also keeps the padding count below from wrapping when a code is longer than
            // the field.
            const size_t garde = std::min<size_t>(code.size(), largeur_champ);
            texte.append(code, 0, garde);
            texte.append(largeur_champ - garde, ' ');
        }
        texte += "\r\n";
    }
    return texte;
}

void ecrit_tout(int fd, std::string_view contenu, const std::string& nom) {
    while (!contenu.empty()) {
        const ssize_t ecrit = ::write(fd, contenu.data(), contenu.size());
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            throw ErreurES("d'écrire", nom, errno);
        }
        // A write may take only part of the bytes, so the next turn starts at the first one not
        // yet written.
        contenu.remove_prefix(static_cast<size_t>(ecrit));
    }
}

void ecrit_fichier(const std::string& nom, std::string_view contenu) {
    Descripteur fd(::open(nom.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw ErreurES("de créer", nom, errno);
    ecrit_tout(fd.get(), contenu, nom);
    // Closed by hand because a delayed write error may show only here.
    if (::close(fd.libere()) != 0) throw ErreurES("de fermer", nom, errno);
}

void ecrit_solution(std::uint64_t n, const ListeTextes& grille_travail) {
    ecrit_fichier(nom_solution(n), contenu_solution(n, grille_travail));
}

void lit_solution(std::uint64_t n, ListeTextes& grille_travail) {
    const std::string nom = nom_solution(n);
    if (grille_travail.nombre() < nombre_cases) throw ErreurIndiceListe(grille_travail.nombre());

    Descripteur fd(::open(nom.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw ErreurES("d'ouvrir", nom, errno);

    // Only the first eleven lines count, and of each only its first 81 characters: keep one
    // more to see a CR that ends the line, and never hold the rest of a large file.
    constexpr size_t garde = 9 * largeur_champ + 1;
    std::string lignes[lignes_fichier];
    size_t longueur = 0; // of the line being read, in full
    int ligne = 0;
    char tampon[4096];
    while (ligne < lignes_fichier) {
        const ssize_t lu = ::read(fd.get(), tampon, sizeof tampon);
        if (lu < 0) {
            if (errno == EINTR) continue;
            throw ErreurES("de lire", nom, errno);
        }
        if (lu == 0) break;
        for (ssize_t i = 0; i < lu && ligne < lignes_fichier; ++i) {
            std::string& courante = lignes[ligne];
            if (tampon[i] == '\n') {
                // The lengths agree only if no character was dropped, so the last one kept really
                // ends the line. With 81 characters and a CR, 82 are kept and the CR goes; with 82
                // and a CR, the length is 83 and nothing is popped.
                if (longueur == courante.size() && !courante.empty() && courante.back() == '\r')
                    courante.pop_back();
                ++ligne;
                longueur = 0;
                continue;
            }
            if (courante.size() < garde) courante.push_back(tampon[i]);
            ++longueur;
        }
    }
    // The last line may end at the end of the file; a lone CR there is not a line end.

    std::string codes[nombre_cases];
    for (int rang = 0; rang < 9; ++rang) {
        const std::string_view texte =
            std::string_view(lignes[rang + 2])
                .substr(0, std::min<size_t>(lignes[rang + 2].size(), 9 * largeur_champ));
        for (int colonne = 0; colonne < 9; ++colonne) {
            // A start beyond the end would make substr throw; clamped, the missing fields of a
            // short line come out empty and are judged by code_valide like the others.
            const size_t debut = std::min<size_t>(texte.size(), colonne * largeur_champ);
            std::string code(sans_blancs(texte.substr(debut, largeur_champ)));
            if (!code_valide(code))
                throw ErreurES("Fichier " + nom + ", ligne " + std::to_string(rang + 3) + " : « " +
                               code + " » n'est pas un code de case valide");
            codes[indice_case(colonne, rang)] = std::move(code);
        }
    }
    // Closed before the grid is touched, so that a failure here leaves it as it was too.
    if (::close(fd.libere()) != 0) throw ErreurES("de fermer", nom, errno);
    for (int i = 0; i < nombre_cases; ++i) grille_travail.remplace(i, std::move(codes[i]));
}

void pour_chaque_solution(const std::function<void(const std::string&)>& action) {
    DIR* dossier = ::opendir(".");
    if (!dossier) return;
    while (const dirent* entree = ::readdir(dossier)) {
        if (!est_nom_solution(entree->d_name)) continue;
        // Links and anything else that is not a plain file were not written by the program.
        // The entry's own type spares a look-up per file, where the file system gives it.
        bool fichier = entree->d_type == DT_REG;
        // lstat does not follow links, so a link is turned down here just as it is by its entry
        // type.
        if (entree->d_type == DT_UNKNOWN) {
            struct stat infos;
            fichier = ::lstat(entree->d_name, &infos) == 0 && S_ISREG(infos.st_mode);
        }
        if (fichier) action(entree->d_name);
    }
    ::closedir(dossier);
}

void efface_solutions() {
    pour_chaque_solution([](const std::string& nom) { ::unlink(nom.c_str()); });
}

} // namespace korvane
