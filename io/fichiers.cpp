#include "io/fichiers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

#include "model/erreurs.h"

namespace korvane {

Descripteur ouvre_en_lecture(const std::string& chemin, bool tubes) {
    // Without O_NONBLOCK, opening a pipe that no program writes to would wait for ever.
    Descripteur fd(
        ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (tubes ? 0 : O_NONBLOCK)));
    if (fd.get() < 0) throw ErreurES("d'ouvrir", chemin, errno);
    struct stat infos;
    if (::fstat(fd.get(), &infos) != 0) throw ErreurES("d'ouvrir", chemin, errno);
    if (S_ISDIR(infos.st_mode)) throw ErreurES("d'ouvrir", chemin, EISDIR);
    if (!tubes) {
        if (!S_ISREG(infos.st_mode)) throw ErreurES("d'ouvrir", chemin, raison_pas_ordinaire);
        const int drapeaux = ::fcntl(fd.get(), F_GETFL);
        if (drapeaux >= 0) ::fcntl(fd.get(), F_SETFL, drapeaux & ~O_NONBLOCK);
    }
    return fd;
}

std::string debut_de_fichier(const std::string& chemin, std::size_t taille) {
    std::string debut;
    try {
        const Descripteur fd = ouvre_en_lecture(chemin);
        // Sized by the file rather than by the limit: a limit of megabytes read often (the list
        // of saved games) must not cost megabytes per small file.
        struct stat infos;
        const std::size_t attendu =
            ::fstat(fd.get(), &infos) == 0 ? static_cast<std::size_t>(infos.st_size) : 0;
        debut.resize(std::min(taille, attendu + 1));
        std::size_t lu_total = 0;
        while (lu_total < taille) {
            if (lu_total == debut.size()) debut.resize(std::min(taille, 2 * debut.size() + 4096));
            const std::size_t lu =
                lit_morceau(fd.get(), debut.data() + lu_total, debut.size() - lu_total, chemin);
            if (lu == 0) break;
            lu_total += lu;
        }
        debut.resize(lu_total);
    } catch (const ErreurES&) {
        debut.clear();
    }
    return debut;
}

EtatFichier examine_fichier(const std::string& chemin, std::uintmax_t taille_max) {
    struct stat infos;
    if (::lstat(chemin.c_str(), &infos) != 0) {
        if (errno == ENOENT) return EtatFichier::absent;
        throw ErreurES("d'ouvrir", chemin, errno);
    }
    // Opened as it would be read: a link is followed, and what cannot be read is known now.
    const Descripteur fd = ouvre_en_lecture(chemin);
    if (::fstat(fd.get(), &infos) != 0) throw ErreurES("d'ouvrir", chemin, errno);
    return static_cast<std::uintmax_t>(infos.st_size) > taille_max ? EtatFichier::trop_gros
                                                                   : EtatFichier::ordinaire;
}

std::uint64_t nombre_aleatoire() {
    static std::atomic<std::uint64_t> compteur{0};
    thread_local std::mt19937_64 generateur = [] {
        std::random_device source;
        std::seed_seq graine{
            source(), source(), static_cast<unsigned>(::getpid()),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(graine);
    }();
    return generateur() ^ compteur.fetch_add(1, std::memory_order_relaxed);
}

void ecrit_tout(int fd, std::string_view contenu, const std::string& nom) {
    while (!contenu.empty()) {
        const ssize_t ecrit = ::write(fd, contenu.data(), contenu.size());
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            throw ErreurES("d'écrire", nom, errno);
        }
        contenu.remove_prefix(static_cast<size_t>(ecrit));
    }
}

std::size_t lit_morceau(int fd, char* tampon, std::size_t taille, const std::string& nom) {
    for (;;) {
        const ssize_t lu = ::read(fd, tampon, taille);
        if (lu >= 0) return static_cast<std::size_t>(lu);
        if (errno != EINTR) throw ErreurES("de lire", nom, errno);
    }
}

namespace {

// The folder of `chemin` and its last component.
std::pair<std::string, std::string> dossier_et_nom(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    if (barre == std::string::npos) return {".", chemin};
    return {barre == 0 ? "/" : chemin.substr(0, barre), chemin.substr(barre + 1)};
}

// Twelve letters that differ from one call to the next, in any thread or process.
std::string suffixe_aleatoire() {
    std::uint64_t n = nombre_aleatoire();
    static constexpr char lettres[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffixe;
    for (int i = 0; i < 12; ++i, n /= 62) suffixe += lettres[n % 62];
    return suffixe;
}

// Where a save to `chemin` lands, and the earlier file there.
struct Cible {
    std::string chemin;
    bool existe = false;
    struct stat ancien {};
    int erreur = 0; // why the name could not be looked at
};

// The save's target by the rule of ecrit_atomiquement. A name the system cannot look at (a
// missing folder, a name too long) is left to the steps that create and rename, which say why.
Cible cible_de(const std::string& chemin) {
    Cible cible{chemin};
    if (::lstat(chemin.c_str(), &cible.ancien) != 0) {
        cible.erreur = errno;
        return cible;
    }
    if (S_ISLNK(cible.ancien.st_mode)) {
        // Followed to its end, relative links from their own folder: the player's link stays a
        // link, and the file it names takes the new content.
        char* vrai = ::realpath(chemin.c_str(), nullptr);
        if (!vrai) {
            if (errno == ENOENT) throw ErreurES("d'enregistrer", chemin, raison_lien_casse);
            throw ErreurES("d'enregistrer", chemin, errno);
        }
        cible.chemin = vrai;
        std::free(vrai);
        if (::stat(cible.chemin.c_str(), &cible.ancien) != 0)
            throw ErreurES("d'enregistrer", chemin, errno);
    }
    if (S_ISDIR(cible.ancien.st_mode)) throw ErreurES("d'enregistrer", chemin, EISDIR);
    // A pipe would be replaced by a plain file, or block its reader; a device, /dev/null among
    // them, would be replaced for every program.
    if (!S_ISREG(cible.ancien.st_mode))
        throw ErreurES("d'enregistrer", chemin, raison_pas_ordinaire);
    cible.existe = true;
    return cible;
}

// Creates a new hidden file beside `fichier` and returns its descriptor and path; errors name
// `chemin`, the player's name for it. The file is made by open() with `mode` rather than by
// mkstemp(), so that the umask (and a default ACL of the folder) apply as to any new file,
// without touching the process-wide umask.
std::pair<int, std::string> cree_temporaire(const std::string& fichier, const std::string& chemin,
                                            int acces = O_WRONLY, mode_t mode = 0666) {
    const auto [dossier, nom] = dossier_et_nom(fichier);
    // Cut long names so that the temporary one stays within the system's limit.
    std::string base = dossier;
    base.append("/.").append(nom, 0, 200).append(".");
    for (int essai = 0;; ++essai) {
        std::string temporaire = base;
        temporaire.append(suffixe_aleatoire());
        const int fd =
            ::open(temporaire.c_str(), acces | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return {fd, std::move(temporaire)};
        if (errno != EEXIST || essai == 100) throw ErreurES("de créer", chemin, errno);
    }
}

// Flushes the folder's entries, so that the rename survives a power cut. A folder that cannot
// be opened for reading, or a file system that cannot flush one, is left as it is: the new file
// is in place by now.
void synchronise_dossier(const std::string& dossier, const std::string& chemin) {
    Descripteur fd(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        throw ErreurES("d'enregistrer", chemin, errno);
}

} // namespace

void ecrit_atomiquement(const std::string& chemin, std::string_view contenu) {
    ecrit_atomiquement_par(chemin, [&](int fd) { ecrit_tout(fd, contenu, chemin); });
}

void ecrit_atomiquement_par(const std::string& chemin, const std::function<void(int fd)>& ecrit) {
    const Cible cible = cible_de(chemin);
    auto [fd_brut, temporaire] = cree_temporaire(cible.chemin, chemin);
    Descripteur fd(fd_brut);
    try {
        if (cible.existe) {
            // The replacement keeps the earlier file's permissions, and its owner where the
            // system lets us (root saving a player's file); a refused owner is no failure.
            // Owner first: changing it may clear the set-id bits that the mode then restores.
            if (::fchown(fd.get(), cible.ancien.st_uid, cible.ancien.st_gid) != 0) {
            }
            if (::fchmod(fd.get(), cible.ancien.st_mode & 07777) != 0)
                throw ErreurES("de créer", chemin, errno);
        }
        ecrit(fd.get());
        if (::fsync(fd.get()) != 0) throw ErreurES("d'écrire", chemin, errno);
        // Some file systems report a failed write only here.
        if (::close(fd.libere()) != 0) throw ErreurES("d'écrire", chemin, errno);
        if (::rename(temporaire.c_str(), cible.chemin.c_str()) != 0)
            throw ErreurES("d'enregistrer", chemin, errno);
    } catch (...) {
        ::unlink(temporaire.c_str());
        throw;
    }
    synchronise_dossier(dossier_et_nom(cible.chemin).first, chemin);
}

void verifie_destination(const std::string& chemin) {
    const Cible cible = cible_de(chemin);
    if (cible.erreur != 0 && cible.erreur != ENOENT)
        throw ErreurES(cible.erreur == ENAMETOOLONG ? "d'enregistrer" : "de créer", chemin,
                       cible.erreur);
    // The folder as the temporary file's creation will meet it.
    const std::string dossier = dossier_et_nom(cible.chemin).first;
    struct stat infos;
    if (::stat(dossier.c_str(), &infos) != 0) throw ErreurES("de créer", chemin, errno);
    if (!S_ISDIR(infos.st_mode)) throw ErreurES("de créer", chemin, ENOTDIR);
    if (::faccessat(AT_FDCWD, dossier.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw ErreurES("de créer", chemin, errno);
}

Descripteur fichier_sans_nom_pres_de(const std::string& chemin) {
    const Cible cible = cible_de(chemin);
    const std::string dossier = dossier_et_nom(cible.chemin).first;
    Descripteur fd(::open(dossier.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd.get() >= 0) return fd;
    // A file system without unnamed files: a hidden one, its name removed at once.
    if (errno != EOPNOTSUPP && errno != EISDIR) throw ErreurES("de créer", chemin, errno);
    auto [fd_brut, temporaire] = cree_temporaire(cible.chemin, chemin, O_RDWR, 0600);
    ::unlink(temporaire.c_str());
    return Descripteur(fd_brut);
}

void pour_chaque_fichier(const std::function<bool(std::string_view)>& filtre,
                         const std::function<bool(const std::string&)>& action) {
    DIR* dossier = ::opendir(".");
    if (!dossier) return;
    while (const dirent* entree = ::readdir(dossier)) {
        if (!filtre(entree->d_name)) continue;
        // The entry's own type spares a look-up per file, where the file system gives it.
        bool fichier = entree->d_type == DT_REG;
        if (entree->d_type == DT_UNKNOWN) {
            struct stat infos;
            fichier = ::lstat(entree->d_name, &infos) == 0 && S_ISREG(infos.st_mode);
        }
        if (fichier && !action(entree->d_name)) break;
    }
    ::closedir(dossier);
}

} // namespace korvane
