#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "io/fichiers.h"
#include "model/erreurs.h"
#include "support/comme_utilisateur.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::comme_utilisateur;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;
using test::releve;

// The names in `dossier`, sorted: a temporary file left behind shows here.
std::vector<std::string> noms(const fs::path& dossier) {
    std::vector<std::string> liste;
    for (const auto& entree : fs::directory_iterator(dossier))
        liste.push_back(entree.path().filename().string());
    std::sort(liste.begin(), liste.end());
    return liste;
}

mode_t mode_de(const char* chemin) {
    struct stat infos {};
    EXPECT_EQ(::stat(chemin, &infos), 0) << chemin;
    return infos.st_mode & 07777;
}

// The message of the ErreurES that writing `contenu` to `chemin` raises; "" when it writes.
std::string erreur_ecriture(const std::string& chemin, const std::string& contenu) {
    try {
        ecrit_atomiquement(chemin, contenu);
    } catch (const ErreurES& e) {
        return e.what();
    }
    return "";
}

TEST(EcritureAtomique, NouveauFichierSelonLeMasque) {
    DossierTemporaire dossier;
    for (const mode_t masque : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const mode_t ancien = ::umask(masque);
        ecrit_atomiquement("nouveau.txt", "contenu\n");
        ::umask(ancien);
        EXPECT_EQ(contenu_fichier("nouveau.txt"), "contenu\n");
        EXPECT_EQ(mode_de("nouveau.txt"), 0666 & ~masque) << masque;
        fs::remove("nouveau.txt");
    }
}

TEST(EcritureAtomique, RemplaceEnGardantLeMode) {
    DossierTemporaire dossier;
    fs::create_directory("sous");
    for (const char* chemin : {"p.txt", "sous/p.txt", "./sous/../p.txt"}) {
        ecrit_fichier_test(chemin, "ancien contenu plus long que le nouveau");
        ::chmod(chemin, 0604);
        ecrit_atomiquement(chemin, "neuf");
        EXPECT_EQ(contenu_fichier(chemin), "neuf");
        EXPECT_EQ(mode_de(chemin), 0604u) << chemin;
    }
    EXPECT_EQ(noms("."), (std::vector<std::string>{"p.txt", "sous"}));
    EXPECT_EQ(noms("sous"), (std::vector<std::string>{"p.txt"}));
    // A path from the root, and an empty content.
    const std::string absolu = (dossier.chemin() / "absolu.txt").string();
    ecrit_atomiquement(absolu, "");
    EXPECT_TRUE(fs::is_regular_file(absolu));
    EXPECT_EQ(fs::file_size(absolu), 0u);
}

TEST(EcritureAtomique, EchecsLaissentLAncienFichierEtRienDAutre) {
    DossierTemporaire dossier;
    fs::create_directories("dossier/plein");
    ecrit_fichier_test("dossier/plein/x", "x");
    const struct {
        std::string chemin, message;
    } cas[] = {
        {"absent/p.txt", "Impossible de créer le fichier absent/p.txt : fichier ou dossier "
                         "introuvable"},
        {"dossier/plein", "Impossible d'enregistrer le fichier dossier/plein : c'est un dossier"},
        {"dossier/plein/x/p.txt", "Impossible de créer le fichier dossier/plein/x/p.txt : un "
                                  "élément du chemin n'est pas un dossier"},
        // The temporary file's name is cut to fit; only the rename meets the limit.
        {std::string(300, 'n'), "Impossible d'enregistrer le fichier " + std::string(300, 'n') +
                                    " : nom de fichier trop long"},
    };
    for (const auto& c : cas) EXPECT_EQ(erreur_ecriture(c.chemin, "neuf"), c.message);
    EXPECT_EQ(noms("."), (std::vector<std::string>{"dossier"}));
    EXPECT_EQ(noms("dossier"), (std::vector<std::string>{"plein"}));
    EXPECT_EQ(noms("dossier/plein"), (std::vector<std::string>{"x"}));
    EXPECT_EQ(contenu_fichier("dossier/plein/x"), "x");
}

TEST(EcritureAtomique, DossierEnLectureSeule) {
    DossierTemporaire dossier;
    ::chmod(dossier.chemin().c_str(), 0755);
    fs::create_directory("lecture");
    ecrit_fichier_test("lecture/p.txt", "ancien");
    ::chmod("lecture/p.txt", 0666);
    ::chmod("lecture", 0555);
    comme_utilisateur([] {
        EXPECT_EQ(erreur_ecriture("lecture/p.txt", "neuf"),
                  "Impossible de créer le fichier lecture/p.txt : permission refusée");
    });
    EXPECT_EQ(contenu_fichier("lecture/p.txt"), "ancien");
    EXPECT_EQ(noms("lecture"), (std::vector<std::string>{"p.txt"}));
}

TEST(EcritureAtomique, DisquePleinPendantLEcriture) {
    DossierTemporaire dossier;
    ecrit_fichier_test("p.txt", "ancien");
    // A child whose files may not grow past 1 KiB: the write fails as on a full disk.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const std::string message = erreur_ecriture("p.txt", std::string(4096, 'n'));
        std::_Exit(message == "Impossible d'écrire le fichier p.txt : fichier trop gros" ? 0 : 1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    EXPECT_EQ(contenu_fichier("p.txt"), "ancien");
    EXPECT_EQ(noms("."), (std::vector<std::string>{"p.txt"}));
}

TEST(EcritureAtomique, ArretBrutalAvantLeRenommage) {
    DossierTemporaire dossier;
    ecrit_fichier_test("p.txt", "ancien");
    // A child killed while the new content is on its way: its file may grow only to 1 KiB, and
    // the signal that says so is not ignored, so it dies in the middle of the write.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        const rlimit limite{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        ecrit_atomiquement("p.txt", std::string(4096, 'n'));
        std::_Exit(0);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGXFSZ) << statut;
    // The player's file is whole; only a hidden temporary file may remain beside it.
    EXPECT_EQ(contenu_fichier("p.txt"), "ancien");
    for (const std::string& nom : noms("."))
        EXPECT_TRUE(nom == "p.txt" || nom.starts_with(".p.txt.")) << nom;
}

// A socket bound at `nom`, as a running program leaves one.
bool cree_prise(const char* nom) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, nom, sizeof adresse.sun_path - 1);
    const bool faite = ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(fd);
    return faite;
}

const std::string pas_ordinaire =
    "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";

// The names a player may choose, or find, where a file is saved. A symbolic link is followed to
// the file it names, which takes the new content and keeps its mode, the link left as it is;
// any other name that is not a regular file is refused, naming it, before anything is written;
// and no temporary file is left anywhere.
TEST(EcritureAtomique, LiensSuivisEtNomsSpeciauxRefuses) {
    const std::string casse = "c'est un lien symbolique vers un fichier introuvable";
    const std::string boucle = "trop de liens symboliques";
    struct Cas {
        const char* nom;                                        // where the save is asked
        std::vector<std::pair<const char*, const char*>> liens; // made first: name, target
        char special;       // 't' a pipe "tube", 'p' a socket "prise", 'n' /dev/null as "nul"
        std::string raison; // "" when the save is done, into cible.txt
    };
    const std::vector<Cas> cas{
        {"lien", {{"lien", "cible.txt"}}, 0, ""},
        // A relative link counts from its own folder, a chain of links is followed to its end,
        // and the temporary file is made in the target's folder.
        {"chaine", {{"chaine", "sous/lien"}, {"sous/lien", "../cible.txt"}}, 0, ""},
        {"sous/dessus", {{"sous/dessus", "../cible.txt"}}, 0, ""},
        {"casse", {{"casse", "absent.txt"}}, 0, casse},
        {"casse", {{"casse", "absent/p.txt"}}, 0, casse},
        {"boucle", {{"boucle", "boucle"}}, 0, boucle},
        {"a", {{"a", "b"}, {"b", "a"}}, 0, boucle},
        {"sous", {}, 0, "c'est un dossier"},
        {"vers_sous", {{"vers_sous", "sous"}}, 0, "c'est un dossier"},
        {"tube", {}, 't', pas_ordinaire},
        {"vers_tube", {{"vers_tube", "tube"}}, 't', pas_ordinaire},
        {"prise", {}, 'p', pas_ordinaire},
        {"vers_null", {{"vers_null", "/dev/null"}}, 0, pas_ordinaire},
        // /dev/null itself, made here: only root may, elsewhere the case is passed over.
        {"nul", {}, 'n', pas_ordinaire},
    };
    for (const Cas& c : cas) {
        DossierTemporaire dossier;
        fs::create_directory("sous");
        ecrit_fichier_test("cible.txt", "ancien contenu");
        ::chmod("cible.txt", 0640);
        // Root's save keeps the file's owner too.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown("cible.txt", test::identite_ordinaire, 0), 0);
        }
        for (const auto& [nom, cible] : c.liens) fs::create_symlink(cible, nom);
        if ((c.special == 't' && ::mkfifo("tube", 0600) != 0) ||
            (c.special == 'p' && !cree_prise("prise")) ||
            (c.special == 'n' && ::mknod("nul", S_IFCHR | 0666, makedev(1, 3)) != 0)) {
            std::printf("%s : impossible à créer ici, passé\n", c.nom);
            continue;
        }
        const std::string avant = releve(".");
        const std::string message = erreur_ecriture(c.nom, "neuf");
        if (c.raison.empty()) {
            EXPECT_EQ(message, "") << c.nom;
            EXPECT_EQ(contenu_fichier("cible.txt"), "neuf") << c.nom;
            // Only the target's content differs; its mode and owner are kept.
            std::string attendu = avant;
            const size_t ancien = attendu.find("ancien contenu\n");
            ASSERT_NE(ancien, std::string::npos) << attendu;
            attendu.replace(ancien, 14, "neuf");
            EXPECT_EQ(releve("."), attendu) << c.nom;
        } else {
            EXPECT_EQ(message, "Impossible d'enregistrer le fichier " + std::string(c.nom) + " : " +
                                   c.raison);
            EXPECT_EQ(releve("."), avant) << c.nom;
        }
    }
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// The message of the ErreurES that checking `chemin` raises; "" when it passes.
std::string erreur_verification(const std::string& chemin) {
    try {
        verifie_destination(chemin);
    } catch (const ErreurES& e) {
        return e.what();
    }
    return "";
}

// The check before a long write says what the write itself would say, writes nothing, and also
// refuses a folder that is missing or that may not be written in.
TEST(EcritureAtomique, VerificationDeLaDestinationSansEcrire) {
    DossierTemporaire dossier;
    ::chmod(dossier.chemin().c_str(), 0755);
    fs::create_directories("sous");
    fs::create_directories("lecture");
    ecrit_fichier_test("cible.txt", "ancien");
    ecrit_fichier_test("lecture/p.txt", "ancien");
    ::chmod("lecture/p.txt", 0666);
    ::chmod("lecture", 0555);
    fs::create_symlink("cible.txt", "lien");
    fs::create_symlink("absent.txt", "casse");
    fs::create_symlink("boucle", "boucle");
    fs::create_symlink("lecture/p.txt", "vers_lecture");
    ASSERT_EQ(::mkfifo("tube", 0666), 0);
    const std::string long_nom(300, 'n');
    const struct {
        std::string chemin, message;
    } cas[] = {
        {"nouveau.pdf", ""},
        {"cible.txt", ""},
        {"lien", ""},
        {"sous/nouveau.pdf", ""},
        {"casse",
         "Impossible d'enregistrer le fichier casse : c'est un lien symbolique vers un fichier "
         "introuvable"},
        {"boucle", "Impossible d'enregistrer le fichier boucle : trop de liens symboliques"},
        {"sous", "Impossible d'enregistrer le fichier sous : c'est un dossier"},
        {"tube", "Impossible d'enregistrer le fichier tube : " + pas_ordinaire},
        {"absent/x.pdf",
         "Impossible de créer le fichier absent/x.pdf : fichier ou dossier introuvable"},
        {"cible.txt/x.pdf", "Impossible de créer le fichier cible.txt/x.pdf : un élément du "
                            "chemin n'est pas un dossier"},
        {long_nom,
         "Impossible d'enregistrer le fichier " + long_nom + " : nom de fichier trop long"},
    };
    const std::string avant = releve(".");
    for (const auto& c : cas) EXPECT_EQ(erreur_verification(c.chemin), c.message) << c.chemin;
    EXPECT_EQ(releve("."), avant);
    // Each refusal is the write's own.
    for (const auto& c : cas) {
        if (!c.message.empty()) {
            EXPECT_EQ(erreur_ecriture(c.chemin, "neuf"), c.message);
        }
    }
    EXPECT_EQ(releve("."), avant);

    // A folder closed to the user, the link's target's included: what the write would meet.
    comme_utilisateur([] {
        for (const char* chemin : {"lecture/p.txt", "lecture/nouveau.pdf", "vers_lecture"}) {
            const std::string message =
                "Impossible de créer le fichier " + std::string(chemin) + " : permission refusée";
            EXPECT_EQ(erreur_verification(chemin), message);
            EXPECT_EQ(erreur_ecriture(chemin, "neuf"), message);
        }
        EXPECT_EQ(erreur_verification("nouveau.pdf"), "Impossible de créer le fichier "
                                                      "nouveau.pdf : permission refusée");
    });
    EXPECT_EQ(releve("."), avant);
}

// Content written through the descriptor: the same rule and the same safety as a content in
// memory. What the writer throws is thrown again, with the earlier file intact and nothing left.
TEST(EcritureAtomique, EcriturePar) {
    DossierTemporaire dossier;
    fs::create_directory("sous");
    ecrit_fichier_test("sous/cible.txt", "ancien");
    fs::create_symlink("sous/cible.txt", "lien");
    ecrit_atomiquement_par("lien", [](int fd) {
        ecrit_tout(fd, "premier ", "lien");
        ecrit_tout(fd, "second", "lien");
    });
    EXPECT_EQ(contenu_fichier("sous/cible.txt"), "premier second");
    EXPECT_TRUE(fs::is_symlink("lien"));

    const std::string avant = releve(".");
    try {
        ecrit_atomiquement_par("lien", [](int fd) {
            ecrit_tout(fd, "à moitié", "lien");
            throw std::runtime_error("arrêt");
        });
        ADD_FAILURE() << "pas d'erreur";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "arrêt");
    }
    EXPECT_EQ(releve("."), avant);
}

// A file without a name beside the destination: read back as written, nothing seen in the
// folder, and the destination's rule and failures.
TEST(EcritureAtomique, FichierSansNom) {
    DossierTemporaire dossier;
    fs::create_directory("sous");
    fs::create_symlink("sous/cahier.pdf", "lien");
    ecrit_fichier_test("sous/cahier.pdf", "");
    const std::string avant = releve(".");
    for (const char* chemin : {"cahier.pdf", "lien", "sous/autre.pdf"}) {
        const Descripteur fd = fichier_sans_nom_pres_de(chemin);
        ASSERT_GE(fd.get(), 0);
        ecrit_tout(fd.get(), "réserve", chemin);
        ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
        char lu[32] = {};
        EXPECT_EQ(lit_morceau(fd.get(), lu, sizeof lu, chemin), std::string("réserve").size());
        EXPECT_STREQ(lu, "réserve");
        EXPECT_EQ(releve("."), avant) << chemin;
    }
    ASSERT_EQ(::mkfifo("tube", 0600), 0);
    for (const auto& [chemin, message] : {
             std::pair<std::string, std::string>{
                 "absent/x.pdf",
                 "Impossible de créer le fichier absent/x.pdf : fichier ou dossier introuvable"},
             {"tube", "Impossible d'enregistrer le fichier tube : " + pas_ordinaire},
         }) {
        try {
            fichier_sans_nom_pres_de(chemin);
            ADD_FAILURE() << chemin;
        } catch (const ErreurES& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

} // namespace
} // namespace korvane
