#include "io/parties_recentes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/fichier_partie.h"
#include "io/fichiers.h"

namespace korvane {

namespace {

constexpr std::string_view prefixe = "partie-", extension = ".korvane", fin_verrou = ".verrou";

// A temporary file that a writer left an hour ago is no longer being written.
constexpr auto age_temporaire_perime = std::chrono::hours(1);

std::string nom_verrou(std::string_view sauvegarde) {
    std::string nom(1, '.');
    nom.append(sauvegarde).append(fin_verrou);
    return nom;
}

// The save whose lock `nom` is (".SAVE.verrou"), or nothing.
std::string_view sauvegarde_du_verrou(std::string_view nom) {
    if (nom.size() <= 1 + fin_verrou.size() || nom[0] != '.' || !nom.ends_with(fin_verrou))
        return {};
    const std::string_view sauvegarde = nom.substr(1, nom.size() - 1 - fin_verrou.size());
    return est_nom_sauvegarde(sauvegarde) ? sauvegarde : std::string_view();
}

// The save whose temporary file `nom` is, as ecrit_atomiquement names them (".SAVE." and twelve
// letters or digits), or nothing.
std::string_view sauvegarde_du_temporaire(std::string_view nom) {
    constexpr std::size_t lettres = 12;
    if (nom.size() <= 2 + lettres || nom[0] != '.' || nom[nom.size() - lettres - 1] != '.')
        return {};
    for (std::size_t i = nom.size() - lettres; i < nom.size(); ++i) {
        const char c = nom[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    }
    const std::string_view sauvegarde = nom.substr(1, nom.size() - lettres - 2);
    return est_nom_sauvegarde(sauvegarde) ? sauvegarde : std::string_view();
}

// True when a running window holds the lock file `chemin`, or when that cannot be known (a
// file that cannot be opened, a file system without locks): such a save is never removed.
// A lock that no one holds is removed when `retire`.
bool verrou_tenu(const std::string& chemin, bool retire) {
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) return errno != ENOENT;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return true;
    // Held now by this process: its owner is gone (or had not locked it yet, and then sees it
    // removed and takes another name).
    if (retire) ::unlink(chemin.c_str());
    return false;
}

std::int64_t nanosecondes(const struct stat& infos) {
    return static_cast<std::int64_t>(infos.st_mtim.tv_sec) * 1000000000 + infos.st_mtim.tv_nsec;
}

// The names of the folder's entries.
std::vector<std::string> noms_du_dossier(const std::string& dossier) {
    std::vector<std::string> noms;
    DIR* flux = ::opendir(dossier.c_str());
    if (!flux) return noms;
    while (const dirent* entree = ::readdir(flux)) noms.emplace_back(entree->d_name);
    ::closedir(flux);
    return noms;
}

// A new name of this window's save: the moment, the process and eight random characters, so
// that two windows started in the same second, even by processes of the same number on two
// machines sharing the folder, differ.
std::string nouveau_nom() {
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::time_t maintenant = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&maintenant, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &utc);
    std::string nom(prefixe);
    nom.append(date).append("-").append(std::to_string(::getpid())).append("-");
    std::uint64_t n = nombre_aleatoire();
    for (int i = 0; i < 8; ++i, n /= 36) nom += lettres[n % 36];
    nom.append(extension);
    return nom;
}

} // namespace

bool est_nom_sauvegarde(std::string_view nom) {
    if (nom == nom_sauvegarde_ancienne) return true;
    return nom.size() > prefixe.size() + extension.size() && nom.size() < 128 &&
           nom.starts_with(prefixe) && nom.ends_with(extension) &&
           nom.find('/') == std::string_view::npos;
}

DossierSauvegardes::DossierSauvegardes(std::string dossier) : dossier_(std::move(dossier)) {
    std::error_code ignore;
    std::filesystem::create_directories(dossier_, ignore);
    for (int essai = 0; essai < 100; ++essai) {
        nom_ = nouveau_nom();
        chemin_ = dossier_ + "/" + nom_;
        const std::string verrou = dossier_ + "/" + nom_verrou(nom_);
        const int fd =
            ::open(verrou.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break; // no lock here: the save still has a name no other window takes
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // Another window tidying the folder holds it for a moment, and removes it.
            ::close(fd);
            continue;
        }
        struct stat ouvert, nomme;
        const bool meme = ::fstat(fd, &ouvert) == 0 && ::lstat(verrou.c_str(), &nomme) == 0 &&
                          ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
        if (!meme || ::lstat(chemin_.c_str(), &nomme) == 0) {
            // Removed by another window before it was locked, or a save of that name exists.
            if (meme) ::unlink(verrou.c_str());
            ::close(fd);
            continue;
        }
        verrou_ = fd;
        break;
    }
    range();
}

DossierSauvegardes::~DossierSauvegardes() {
    if (verrou_ < 0) return;
    ::unlink((dossier_ + "/" + nom_verrou(nom_)).c_str());
    ::close(verrou_);
}

void DossierSauvegardes::range() const {
    const auto chemin_de = [this](std::string_view nom) {
        return dossier_ + "/" + std::string(nom);
    };
    // Each owner is asked at the time of the decision, through its lock, never from the
    // listing: a window that starts meanwhile has its lock before it writes anything.
    const auto arretee = [&](std::string_view sauvegarde) {
        return sauvegarde != nom_ && sauvegarde != nom_sauvegarde_ancienne &&
               !verrou_tenu(chemin_de(nom_verrou(sauvegarde)), true);
    };
    struct Ancienne {
        std::string nom;
        std::int64_t modifiee;
    };
    std::vector<Ancienne> arretees;
    const auto maintenant = std::chrono::system_clock::now().time_since_epoch();
    for (const std::string& nom : noms_du_dossier(dossier_)) {
        struct stat infos;
        if (::lstat(chemin_de(nom).c_str(), &infos) != 0) continue;
        if (est_nom_sauvegarde(nom)) {
            if (!S_ISREG(infos.st_mode) || nom == nom_) continue;
            if (nom == nom_sauvegarde_ancienne || arretee(nom))
                arretees.push_back({nom, nanosecondes(infos)});
        } else if (const std::string_view sauvegarde = sauvegarde_du_verrou(nom);
                   !sauvegarde.empty()) {
            if (sauvegarde != nom_) verrou_tenu(chemin_de(nom), true);
        } else if (const std::string_view sauvegarde = sauvegarde_du_temporaire(nom);
                   !sauvegarde.empty() && S_ISREG(infos.st_mode)) {
            // The older single save has no lock: its temporaries go once plainly abandoned.
            const bool perime = sauvegarde == nom_sauvegarde_ancienne
                                    ? maintenant - std::chrono::nanoseconds(nanosecondes(infos)) >
                                          age_temporaire_perime
                                    : arretee(sauvegarde);
            if (perime) ::unlink(chemin_de(nom).c_str());
        }
    }
    std::sort(arretees.begin(), arretees.end(), [](const Ancienne& a, const Ancienne& b) {
        return a.modifiee != b.modifiee ? a.modifiee > b.modifiee : a.nom < b.nom;
    });
    for (std::size_t i = parties_gardees; i < arretees.size(); ++i)
        ::unlink(chemin_de(arretees[i].nom).c_str());
}

std::vector<PartieRecente> DossierSauvegardes::autres_parties() const {
    std::vector<PartieRecente> parties;
    for (const std::string& nom : noms_du_dossier(dossier_)) {
        if (!est_nom_sauvegarde(nom) || nom == nom_) continue;
        PartieRecente partie;
        partie.chemin = dossier_ + "/" + nom;
        struct stat infos;
        if (::lstat(partie.chemin.c_str(), &infos) != 0 || !S_ISREG(infos.st_mode)) continue;
        partie.modifiee = nanosecondes(infos);
        partie.ouverte =
            nom != nom_sauvegarde_ancienne && verrou_tenu(dossier_ + "/" + nom_verrou(nom), false);
        // One byte more than a game file may have, so that reading it back refuses it as too big.
        partie.contenu = debut_de_fichier(partie.chemin, taille_max_partie + 1);
        if (const auto entete = lit_entete_partie(partie.contenu)) {
            partie.lisible = true;
            partie.nom_grille = entete->nom_grille;
            partie.mode_conception = entete->mode_conception;
        }
        parties.push_back(std::move(partie));
    }
    std::sort(parties.begin(), parties.end(), [](const PartieRecente& a, const PartieRecente& b) {
        return a.modifiee != b.modifiee ? a.modifiee > b.modifiee : a.chemin < b.chemin;
    });
    return parties;
}

} // namespace korvane
