// korvane-solve: the window's solve without the window.
//
//   korvane-solve [--limit N] GRID_FILE       solves a grid file in the working directory,
//                                             writing the solution files as the window does
//   korvane-solve [--limit N] --count FILE    counts the solutions of one puzzle a line
//   korvane-solve --check FILE                one verdict a puzzle: conflit, aucune, unique,
//                                             plusieurs
//   --threads N                               threads of the counts (default: every core)
//
// Exit status: 0 done; 2 bad arguments or a rejected input file (nothing touched); 1 the solve
// failed (a solution file could not be written).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include "io/lecture_grille.h"
#include "model/conversion.h"
#include "solver/compte.h"
#include "solver/resout.h"
#include "solver/verification.h"
#include "version.h"

namespace {

using namespace korvane;

constexpr const char* usage =
    "Usage : korvane-solve [--limit N] FICHIER_GRILLE\n"
    "        korvane-solve [--limit N] [--threads N] --count FICHIER_GRILLES\n"
    "        korvane-solve [--threads N] --check FICHIER_GRILLES\n"
    "        korvane-solve --help | --version\n"
    "\n"
    "Sans --count ni --check : résout la grille (neuf lignes de neuf chiffres, 0 pour une case\n"
    "vide), écrit chaque solution dans SolutionNNNNNN.txt du dossier courant comme la fenêtre,\n"
    "affiche le nombre de solutions sur la sortie standard et la durée sur la sortie d'erreur.\n"
    "Avec --count : une grille de 81 caractères par ligne (0 ou . pour une case vide) ;\n"
    "affiche le nombre de solutions de chacune, une par ligne et dans l'ordre du fichier,\n"
    "sans écrire de fichier.\n"
    "Avec --check : lit les grilles comme --count et donne pour chacune, une par ligne :\n"
    "conflit (des données répètent un chiffre dans une ligne, une colonne ou un carré),\n"
    "aucune (pas de solution), unique, ou plusieurs (deux solutions ou plus).\n"
    "--limit N : arrête chaque recherche après N solutions.\n"
    "--threads N : nombre de fils de calcul pour --count et --check (par défaut : tous les\n"
    "cœurs).\n"
    "Sur un terminal, la progression s'affiche sur la sortie d'erreur après une seconde.\n";

int erreur_usage(const std::string& message) {
    std::cerr << "korvane-solve : " << message << "\n" << usage;
    return 2;
}

double secondes_depuis(std::chrono::steady_clock::time_point debut) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// The progress of a solve or a count on standard error, only when it is a terminal and the
// work has run for more than a second: solutions so far, rate, elapsed time, on one line
// rewritten in place and erased at the end.
class Progression {
public:
    explicit Progression(const std::atomic<std::uint64_t>& solutions)
        : solutions_(solutions), debut_(std::chrono::steady_clock::now()) {
        if (::isatty(STDERR_FILENO)) fil_ = std::thread([this] { suit(); });
    }
    ~Progression() { arrete(); }

    void arrete() {
        {
            std::lock_guard verrou(mutex_);
            fini_ = true;
        }
        reveil_.notify_all();
        if (fil_.joinable()) fil_.join();
    }

private:
    void suit() {
        std::unique_lock verrou(mutex_);
        bool affichee = false;
        while (
            !reveil_.wait_for(verrou, std::chrono::milliseconds(250), [this] { return fini_; })) {
            const double t = secondes_depuis(debut_);
            if (t < 1) continue;
            const std::uint64_t n = solutions_.load(std::memory_order_relaxed);
            std::fprintf(stderr, "\r%llu solutions, %.0f solutions/s, %.1f s\33[K",
                         static_cast<unsigned long long>(n), n / t, t);
            std::fflush(stderr);
            affichee = true;
        }
        if (affichee) {
            std::fputs("\r\33[K", stderr);
            std::fflush(stderr);
        }
    }

    const std::atomic<std::uint64_t>& solutions_;
    const std::chrono::steady_clock::time_point debut_;
    std::mutex mutex_;
    std::condition_variable reveil_;
    bool fini_ = false;
    std::thread fil_;
};

// The puzzles of a file of one 81-character puzzle a line; false (reported) when one line is
// not a puzzle or the file cannot be read.
bool lit_grilles(const std::string& chemin, std::vector<GrilleDepart>& grilles) {
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) {
        std::cerr << "Impossible d'ouvrir le fichier " << chemin << "\n";
        return false;
    }
    std::string ligne;
    for (int numero = 1; std::getline(fichier, ligne); ++numero) {
        const auto codes = grille_en_ligne(ligne);
        if (!codes) {
            std::cerr << "Fichier " << chemin << ", ligne " << numero
                      << " : pas une grille de 81 caractères (0 à 9 ou .)\n";
            return false;
        }
        grilles.push_back(depart_de(*codes, Decidees::donnees));
    }
    return true;
}

int compte(const std::string& chemin, std::uint64_t limite, int fils) {
    std::vector<GrilleDepart> grilles;
    if (!lit_grilles(chemin, grilles)) return 2;
    const auto debut = std::chrono::steady_clock::now();
    ControleRecherche controle;
    std::uint64_t total = 0;
    {
        Progression progression(controle.solutions);
        std::string sortie;
        compte_grilles(
            grilles, limite, fils,
            [&](std::size_t, std::uint64_t n) {
                total += n;
                sortie += std::to_string(n);
                sortie += '\n';
                if (sortie.size() > 4096) {
                    std::cout << sortie << std::flush;
                    sortie.clear();
                }
            },
            &controle);
        progression.arrete();
        std::cout << sortie << std::flush;
    }
    const double duree = secondes_depuis(debut);
    std::cerr << "Durée : " << duree << " s, " << total << " solutions, "
              << static_cast<std::uint64_t>(duree > 0 ? total / duree : 0) << " solutions/s\n";
    return 0;
}

int verifie(const std::string& chemin, int fils) {
    std::vector<GrilleDepart> grilles;
    if (!lit_grilles(chemin, grilles)) return 2;
    static const char* const mots[] = {"conflit", "aucune", "unique", "plusieurs"};
    std::string sortie;
    verifie_grilles(grilles, fils, [&](std::size_t, Verdict v) {
        sortie += mots[static_cast<int>(v)];
        sortie += '\n';
    });
    std::cout << sortie << std::flush;
    return 0;
}

int resout_fichier(const std::string& chemin, std::uint64_t limite) {
    ListeTextes grille;
    try {
        grille = liste_grille(lit_grille(chemin));
    } catch (const Erreur& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    ListeTextes grille_travail;
    ControleRecherche controle;
    controle.limite = limite;
    const auto debut = std::chrono::steady_clock::now();
    try {
        ResultatRecherche r;
        {
            Progression progression(controle.solutions);
            r = resout(grille, grille_travail, &controle);
        }
        std::cout << r.solutions << '\n';
        std::cerr << "Durée : " << secondes_depuis(debut) << " s"
                  << (r.interrompue ? " (arrêt à la limite)" : "") << "\n";
    } catch (const Erreur& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

// A whole number of at least 1, or nothing.
std::optional<std::uint64_t> nombre_positif(const char* texte) {
    const auto n = entier_depuis_texte(texte);
    if (!n || *n < 1) return std::nullopt;
    return static_cast<std::uint64_t>(*n);
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t limite = 0;
    int fils = 0;
    enum { resolution, comptage, verification } mode = resolution;
    std::string chemin;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "korvane-solve " KORVANE_VERSION "\n";
            return 0;
        }
        if (argument == "--count") {
            mode = comptage;
        } else if (argument == "--check") {
            mode = verification;
        } else if (argument == "--limit") {
            if (++i == argc) return erreur_usage("--limit attend un nombre");
            const auto n = nombre_positif(argv[i]);
            if (!n) return erreur_usage(std::string("limite invalide : ") + argv[i]);
            limite = *n;
        } else if (argument == "--threads") {
            if (++i == argc) return erreur_usage("--threads attend un nombre");
            const auto n = nombre_positif(argv[i]);
            if (!n || *n > 1024)
                return erreur_usage(std::string("nombre de fils invalide : ") + argv[i]);
            fils = static_cast<int>(*n);
        } else if (argument.starts_with("-") && argument.size() > 1) {
            return erreur_usage("option inconnue : " + std::string(argument));
        } else if (chemin.empty()) {
            chemin = argument;
        } else {
            return erreur_usage("un seul fichier attendu");
        }
    }
    if (chemin.empty()) return erreur_usage("fichier manquant");
    if (mode == verification && limite)
        return erreur_usage("--limit ne s'emploie pas avec --check");
    switch (mode) {
    case comptage:
        return compte(chemin, limite, fils);
    case verification:
        return verifie(chemin, fils);
    default:
        return resout_fichier(chemin, limite);
    }
}
