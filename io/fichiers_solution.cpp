#include "io/fichiers_solution.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/fichiers.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

constexpr int largeur_champ = 9;
constexpr int lignes_fichier = 11;

} // namespace

std::string nom_solution(std::uint64_t n) {
    std::string chiffres = std::to_string(n);
    if (chiffres.size() < 6) chiffres.insert(0, 6 - chiffres.size(), '0');
    return "Solution" + chiffres + ".txt";
}

bool est_nom_solution(std::string_view nom) {
    constexpr std::string_view debut = "Solution", fin = ".txt";
    if (nom.size() < debut.size() + 6 + fin.size()) return false;
    if (!nom.starts_with(debut) || !nom.ends_with(fin)) return false;
    for (size_t i = debut.size(); i < nom.size() - fin.size(); ++i)
        if (nom[i] < '0' || nom[i] > '9') return false;
    return true;
}

ModeleSolution::ModeleSolution(const std::array<std::string, nombre_cases>& codes) {
    std::string lignes = "\r\n";
    for (int ligne = 0; ligne < 9; ++ligne) {
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int i = indice_case(colonne, ligne);
            const std::string& code = codes[static_cast<size_t>(i)];
            if (code == "0") {
                ouvertes_[nombre_ouvertes_++] = {static_cast<std::uint16_t>(lignes.size() + 1),
                                                 static_cast<std::uint8_t>(i)};
                lignes += "2?";
                lignes.append(largeur_champ - 2, ' ');
            } else {
                const size_t garde = std::min<size_t>(code.size(), largeur_champ);
                lignes.append(code, 0, garde);
                lignes.append(largeur_champ - garde, ' ');
            }
        }
        lignes += "\r\n";
    }
    std::memcpy(grille_, lignes.data(), taille_grille);
}

size_t ModeleSolution::remplit(std::uint64_t n, const std::uint8_t* valeurs, char* octets) const {
    static constexpr std::string_view debut = "Sudoku:\r\nSolution";
    std::memcpy(octets, debut.data(), debut.size());
    char* numero = octets + debut.size();
    char* fin = std::to_chars(numero, numero + 20, n).ptr;
    if (n < 1000000)
        while (fin < numero + 6) *fin++ = ' ';
    std::memcpy(fin, grille_, taille_grille);
    for (int k = 0; k < nombre_ouvertes_; ++k)
        fin[ouvertes_[k].decalage] = static_cast<char>('0' + valeurs[ouvertes_[k].cellule]);
    return static_cast<size_t>(fin + taille_grille - octets);
}

namespace {

// Opens the file of a solution for writing, never through a link and never waiting on a pipe:
// only a regular file of the working folder is written. A regular file that cannot be opened
// (read-only) or that has other names (hard links, perhaps outside the folder) is removed and
// made anew, as deleting all the old files before the run would have done; a link, a pipe or a
// device is not the program's and is reported.
int ouvre_solution(const std::string& nom, off_t& taille) {
    constexpr int drapeaux = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    taille = 0;
    int fd = ::open(nom.c_str(), drapeaux | O_CREAT, 0666);
    int code = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat infos;
        if (::fstat(fd, &infos) != 0) {
            code = errno;
            ::close(fd);
            throw ErreurES("de créer", nom, code);
        }
        if (S_ISREG(infos.st_mode) && infos.st_nlink <= 1) {
            taille = infos.st_size;
            return fd;
        }
        ::close(fd);
        // A pipe with a reader, or a device.
        if (!S_ISREG(infos.st_mode)) throw ErreurES("de créer", nom, raison_pas_ordinaire);
        fd = -1;
    }
    struct stat infos;
    if (::lstat(nom.c_str(), &infos) == 0) {
        if (S_ISLNK(infos.st_mode)) throw ErreurES("de créer", nom, raison_lien);
        if (!S_ISREG(infos.st_mode) && !S_ISDIR(infos.st_mode))
            throw ErreurES("de créer", nom, raison_pas_ordinaire);
        if (S_ISREG(infos.st_mode)) {
            if (::unlink(nom.c_str()) == 0) {
                fd = ::open(nom.c_str(), drapeaux | O_CREAT | O_EXCL, 0666);
                if (fd < 0) code = errno;
            } else if (code == 0) {
                code = errno; // a hard-linked file that cannot be removed
            }
        }
    } else if (code == 0) {
        code = errno; // a hard-linked file gone meanwhile
    }
    if (fd < 0) throw ErreurES("de créer", nom, code);
    return fd;
}

} // namespace

void ecrit_fichier_solution(std::uint64_t n, std::string_view octets) {
    const std::string nom = nom_solution(n);
    // An earlier file of that name is overwritten in place, and cut only when it was longer:
    // truncating first would free and allocate its blocks again.
    off_t taille = 0;
    const int fd = ouvre_solution(nom, taille);
    Descripteur fichier(fd);
    try {
        ecrit_tout(fd, octets, nom);
        if (taille > static_cast<off_t>(octets.size()) &&
            ::ftruncate(fd, static_cast<off_t>(octets.size())) != 0)
            throw ErreurES("d'écrire", nom, errno);
        if (::close(fichier.libere()) != 0) throw ErreurES("de fermer", nom, errno);
    } catch (const ErreurES&) {
        // A file cut short, or old bytes under new ones, would pass for a solution.
        ::unlink(nom.c_str());
        throw;
    }
}

void lit_solution(std::uint64_t n, ListeTextes& grille_travail) {
    const std::string nom = nom_solution(n);
    if (grille_travail.nombre() < nombre_cases) throw ErreurIndiceListe(grille_travail.nombre());

    // Never through a link, never waiting on a pipe: what a solve writes is a regular file.
    Descripteur fd(::open(nom.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        struct stat infos;
        if (errno == ELOOP && ::lstat(nom.c_str(), &infos) == 0 && S_ISLNK(infos.st_mode))
            throw ErreurES("d'ouvrir", nom, raison_lien);
        throw ErreurES("d'ouvrir", nom, errno);
    }
    if (struct stat infos; ::fstat(fd.get(), &infos) != 0 || !S_ISREG(infos.st_mode))
        throw ErreurES("d'ouvrir", nom,
                       S_ISDIR(infos.st_mode) ? "c'est un dossier" : raison_pas_ordinaire);

    // Only the first eleven lines count, and of each only its first 81 characters: keep one
    // more to see a CR that ends the line, and never hold the rest of a large file.
    constexpr size_t garde = 9 * largeur_champ + 1;
    std::string lignes[lignes_fichier];
    size_t longueur = 0; // of the line being read, in full
    int ligne = 0;
    char tampon[4096];
    while (ligne < lignes_fichier) {
        const std::size_t lu = lit_morceau(fd.get(), tampon, sizeof tampon, nom);
        if (lu == 0) break;
        for (std::size_t i = 0; i < lu && ligne < lignes_fichier; ++i) {
            std::string& courante = lignes[ligne];
            if (tampon[i] == '\n') {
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
            const size_t debut = std::min<size_t>(texte.size(), colonne * largeur_champ);
            std::string code(sans_blancs(texte.substr(debut, largeur_champ)));
            if (!code_valide(code))
                throw ErreurContenu(nom, rang + 3,
                                    "« " + citation(code) + " » n'est pas un code de case valide");
            codes[indice_case(colonne, rang)] = std::move(code);
        }
    }
    if (::close(fd.libere()) != 0) throw ErreurES("de fermer", nom, errno);
    for (int i = 0; i < nombre_cases; ++i) grille_travail.remplace(i, std::move(codes[i]));
}

void pour_chaque_solution(const std::function<bool(const std::string&)>& action) {
    pour_chaque_fichier(est_nom_solution, action);
}

namespace {

// Solution files of this run: numbers 1 to `garde` under their own names.
bool garde_le(const std::string& nom, std::uint64_t garde) {
    const std::string_view chiffres = std::string_view(nom).substr(8, nom.size() - 12);
    std::uint64_t n = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.begin(), chiffres.end(), n);
    return erreur == std::errc() && fin == chiffres.end() && n >= 1 && n <= garde &&
           nom_solution(n) == nom;
}

} // namespace

void efface_solutions_sauf(std::uint64_t garde) {
    pour_chaque_solution([garde](const std::string& nom) {
        if (!garde_le(nom, garde)) ::unlink(nom.c_str());
        return true;
    });
}

void efface_solutions() {
    efface_solutions_sauf(0);
}

void NettoyageSolutions::lance() {
    arrete();
    arret_ = false;
    fil_ = std::thread([this] {
        pour_chaque_solution([this](const std::string& nom) {
            ::unlink(nom.c_str());
            return !arret_.load(std::memory_order_relaxed);
        });
    });
}

void NettoyageSolutions::arrete() {
    arret_ = true;
    if (fil_.joinable()) fil_.join();
}

void NettoyageSolutions::attend() {
    if (fil_.joinable()) fil_.join();
}

} // namespace korvane
