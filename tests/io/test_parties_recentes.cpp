// One automatic save per window: its own name, a lock that lives as long as its process (kill
// -9 included), the games of stopped windows kept ten deep, and the leftovers of dead windows
// tidied, never a running window's file.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "io/fichier_partie.h"
#include "io/fichiers.h"
#include "io/parties_recentes.h"
#include "model/grille.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

std::string texte_jeu(const std::string& nom, bool conception = false) {
    Partie p;
    p.grille_presente = true;
    for (int i = 0; i < nombre_cases; ++i) p.grille.ajoute(i == 0 ? "15" : "0");
    p.nom_grille = nom;
    p.mode_conception = conception;
    return texte_partie(p);
}

// Sets the file's last change `heures` hours back.
void vieillit(const fs::path& chemin, int heures) {
    fs::last_write_time(chemin, fs::file_time_type::clock::now() - std::chrono::hours(heures));
}

std::set<std::string> noms(const fs::path& dossier) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.insert(e.path().filename().string());
    return n;
}

// A window in another process, which saves a game and stays until it is killed.
struct FenetreAilleurs {
    pid_t pid = -1;
    std::string chemin;

    FenetreAilleurs(const std::string& dossier, const std::string& nom, int heures = 0) {
        int tube[2];
        if (::pipe(tube) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(tube[0]);
            DossierSauvegardes sauvegardes(dossier);
            ecrit_atomiquement(sauvegardes.chemin(), texte_jeu(nom));
            if (heures) vieillit(sauvegardes.chemin(), heures);
            const std::string message = sauvegardes.chemin() + "\n";
            if (::write(tube[1], message.data(), message.size()) < 0) std::_Exit(1);
            for (;;) ::pause();
        }
        ::close(tube[1]);
        char octet;
        while (::read(tube[0], &octet, 1) == 1 && octet != '\n') chemin += octet;
        ::close(tube[0]);
    }
    void tue() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~FenetreAilleurs() { tue(); }
};

TEST(PartiesRecentes, ChaqueFenetreSonFichier) {
    DossierTemporaire dossier;
    const std::string d = (dossier.chemin() / "korvane").string();
    // Many windows started in the same second: each its own name and lock.
    std::vector<std::unique_ptr<DossierSauvegardes>> fenetres;
    std::set<std::string> chemins;
    for (int i = 0; i < 20; ++i) {
        fenetres.push_back(std::make_unique<DossierSauvegardes>(d));
        EXPECT_TRUE(fenetres.back()->verrouille());
        chemins.insert(fenetres.back()->chemin());
    }
    EXPECT_EQ(chemins.size(), 20u);
    ecrit_atomiquement(fenetres[0]->chemin(), texte_jeu("a.sdk"));
    ecrit_atomiquement(fenetres[1]->chemin(), texte_jeu("b.sdk"));
    // Each sees the others' games, running, and never its own.
    const auto vues = fenetres[1]->autres_parties();
    ASSERT_EQ(vues.size(), 1u);
    EXPECT_EQ(vues[0].chemin, fenetres[0]->chemin());
    EXPECT_TRUE(vues[0].ouverte);
    EXPECT_EQ(vues[0].nom_grille, "a.sdk");
    // A window that closes leaves its game, no longer running, and nothing else.
    const std::set<std::string> sauvees{fs::path(fenetres[0]->chemin()).filename().string(),
                                        fs::path(fenetres[1]->chemin()).filename().string()};
    fenetres.clear();
    EXPECT_EQ(noms(d), sauvees);
    DossierSauvegardes apres(d);
    const auto parties = apres.autres_parties();
    ASSERT_EQ(parties.size(), 2u);
    for (const PartieRecente& p : parties) EXPECT_FALSE(p.ouverte) << p.chemin;
}

// kill -9: the lock dies with the process, so the game is offered as stopped, its lock file is
// tidied at the next start and the game itself is kept.
TEST(PartiesRecentes, FenetreTueeLaisseSaPartie) {
    DossierTemporaire dossier;
    const std::string d = (dossier.chemin() / "korvane").string();
    FenetreAilleurs autre(d, "tuee.sdk");
    ASSERT_FALSE(autre.chemin.empty());
    DossierSauvegardes ici(d);
    auto parties = ici.autres_parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_TRUE(parties[0].ouverte);
    ici.range();
    EXPECT_TRUE(fs::exists(autre.chemin));
    const fs::path verrou =
        fs::path(d) / ("." + fs::path(autre.chemin).filename().string() + ".verrou");
    EXPECT_TRUE(fs::exists(verrou));

    autre.tue();
    parties = ici.autres_parties();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_FALSE(parties[0].ouverte);
    EXPECT_EQ(parties[0].nom_grille, "tuee.sdk");
    ici.range();
    EXPECT_FALSE(fs::exists(verrou));
    EXPECT_TRUE(fs::exists(autre.chemin));
}

// The ten newest games of stopped windows are kept, the older removed; a running window's save
// is kept however old, and so is whatever is not a save.
TEST(PartiesRecentes, GardeLesDixPlusRecentes) {
    DossierTemporaire dossier;
    const fs::path d = dossier.chemin() / "korvane";
    fs::create_directories(d);
    FenetreAilleurs vivante(d.string(), "vivante.sdk", 100);
    ASSERT_FALSE(vivante.chemin.empty());
    std::vector<std::string> arretees;
    for (int i = 0; i < 14; ++i) {
        const std::string nom =
            "partie-2024010" + std::to_string(i % 10) + "-" + std::to_string(i) + ".korvane";
        ecrit_fichier_test(d / nom, texte_jeu(nom));
        vieillit(d / nom, i + 1); // the first is the newest
        arretees.push_back(nom);
    }
    ecrit_fichier_test(d / std::string(nom_sauvegarde_ancienne), texte_jeu("ancienne"));
    vieillit(d / std::string(nom_sauvegarde_ancienne), 50);
    ecrit_fichier_test(d / "notes.txt", "à moi");

    DossierSauvegardes ici(d.string());
    std::set<std::string> attendus(arretees.begin(), arretees.begin() + 10);
    attendus.insert(fs::path(vivante.chemin).filename().string());
    attendus.insert("." + fs::path(vivante.chemin).filename().string() + ".verrou");
    attendus.insert("." + fs::path(ici.chemin()).filename().string() + ".verrou");
    attendus.insert("notes.txt");
    EXPECT_EQ(noms(d), attendus);
    const auto parties = ici.autres_parties();
    ASSERT_EQ(parties.size(), 11u);
    EXPECT_EQ(parties.front().chemin, (d / arretees[0]).string()); // newest first
    EXPECT_EQ(parties.back().chemin, vivante.chemin);
}

// Hidden temporaries of an atomic write: a dead window's are removed, a running window's are
// not; those of the older single save only once plainly abandoned.
TEST(PartiesRecentes, TemporairesPerimesRetires) {
    DossierTemporaire dossier;
    const fs::path d = dossier.chemin() / "korvane";
    fs::create_directories(d);
    FenetreAilleurs vivante(d.string(), "vivante.sdk");
    ASSERT_FALSE(vivante.chemin.empty());
    const std::string nom_vivante = fs::path(vivante.chemin).filename().string();
    const std::vector<std::pair<std::string, int>> fichiers{
        {".partie-20240101-000000-1-abcdefgh.korvane.Ab3dEf6hIj9k", 0}, // its window is gone
        {"." + nom_vivante + ".Ab3dEf6hIj9k", 0},                       // being written
        {".derniere-partie.korvane.Zz0aBcDeFgHi", 2},                   // abandoned
        {".derniere-partie.korvane.Yy0aBcDeFgHi", 0},                   // perhaps being written
        {".autre.korvane.Ab3dEf6hIj9k", 5},                             // not a save's
        {".partie-x.korvane.trop-court", 5},
    };
    for (const auto& [nom, heures] : fichiers) {
        ecrit_fichier_test(d / nom, "");
        if (heures) vieillit(d / nom, heures);
    }
    DossierSauvegardes ici(d.string());
    const std::set<std::string> restes = noms(d);
    EXPECT_FALSE(restes.contains(fichiers[0].first));
    EXPECT_TRUE(restes.contains(fichiers[1].first));
    EXPECT_FALSE(restes.contains(fichiers[2].first));
    for (std::size_t i = 3; i < fichiers.size(); ++i)
        EXPECT_TRUE(restes.contains(fichiers[i].first)) << fichiers[i].first;
}

// The list names each game by its grid and mode; a file that is not a game is listed as
// unreadable, and a pipe named as a save is passed over without waiting on it.
TEST(PartiesRecentes, ListeDesParties) {
    DossierTemporaire dossier;
    const fs::path d = dossier.chemin() / "korvane";
    fs::create_directories(d);
    ecrit_fichier_test(d / "partie-1.korvane", texte_jeu("/grilles/facile.sdk", true));
    vieillit(d / "partie-1.korvane", 1);
    ecrit_fichier_test(d / "partie-2.korvane", "pas une partie");
    vieillit(d / "partie-2.korvane", 2);
    ecrit_fichier_test(d / std::string(nom_sauvegarde_ancienne), texte_jeu(""));
    vieillit(d / std::string(nom_sauvegarde_ancienne), 3);
    ASSERT_EQ(::mkfifo((d / "partie-3.korvane").c_str(), 0600), 0);
    DossierSauvegardes ici(d.string());
    const auto parties = ici.autres_parties();
    ASSERT_EQ(parties.size(), 3u);
    EXPECT_EQ(parties[0].chemin, (d / "partie-1.korvane").string());
    EXPECT_TRUE(parties[0].lisible);
    EXPECT_EQ(parties[0].nom_grille, "/grilles/facile.sdk");
    EXPECT_TRUE(parties[0].mode_conception);
    EXPECT_FALSE(parties[1].lisible);
    EXPECT_TRUE(parties[2].lisible);
    EXPECT_EQ(parties[2].nom_grille, "");
    EXPECT_FALSE(parties[2].mode_conception);
    EXPECT_GT(parties[0].modifiee, parties[1].modifiee);
}

// Saves written within one tick of the file system's clock have the same time: they are listed
// in the order of their names, whatever order the folder gives, every time the list is read.
TEST(PartiesRecentes, MemeInstantOrdreStable) {
    DossierTemporaire dossier;
    const fs::path d = dossier.chemin() / "korvane";
    fs::create_directories(d);
    const std::vector<std::string> noms_ecrits{"partie-c.korvane", "partie-a.korvane",
                                               "partie-b.korvane"};
    const timespec instant[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
    for (const std::string& nom : noms_ecrits) {
        ecrit_fichier_test(d / nom, texte_jeu(nom));
        ASSERT_EQ(::utimensat(AT_FDCWD, (d / nom).c_str(), instant, 0), 0);
    }
    const timespec avant[2] = {{1600000000, 0}, {1600000000, 0}};
    ecrit_fichier_test(d / "partie-z.korvane", texte_jeu("plus ancienne"));
    ASSERT_EQ(::utimensat(AT_FDCWD, (d / "partie-z.korvane").c_str(), avant, 0), 0);
    DossierSauvegardes ici(d.string());
    for (int lecture = 0; lecture < 3; ++lecture) {
        std::vector<std::string> lus;
        for (const PartieRecente& p : ici.autres_parties())
            lus.push_back(fs::path(p.chemin).filename().string());
        EXPECT_EQ(lus, (std::vector<std::string>{"partie-a.korvane", "partie-b.korvane",
                                                 "partie-c.korvane", "partie-z.korvane"}));
    }
}

} // namespace
} // namespace korvane
