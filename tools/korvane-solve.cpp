// korvane-solve: the window's solve without the window.
//
//   korvane-solve [--limit N] GRID_FILE       solves a grid file in the working directory,
//                                             writing the solution files as the window does
//   korvane-solve [--limit N] --count FILE    counts the solutions of one puzzle a line
//
// Exit status: 0 done; 2 bad arguments or a rejected input file (nothing touched); 1 the solve
// failed (a solution file could not be written).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/lecture_grille.h"
#include "model/conversion.h"
#include "solver/resout.h"

namespace {

using namespace korvane;

constexpr const char* usage =
    "Usage : korvane-solve [--limit N] FICHIER_GRILLE\n"
    "        korvane-solve [--limit N] --count FICHIER_GRILLES\n"
    "\n"
    "Sans --count : résout la grille (neuf lignes de neuf chiffres, 0 pour une case vide),\n"
    "écrit chaque solution dans SolutionNNNNNN.txt du dossier courant comme la fenêtre,\n"
    "affiche le nombre de solutions sur la sortie standard et la durée sur la sortie d'erreur.\n"
    "Avec --count : une grille de 81 caractères par ligne (0 ou . pour une case vide) ;\n"
    "affiche le nombre de solutions de chacune, une par ligne, sans écrire de fichier.\n"
    "--limit N : arrête chaque recherche après N solutions.\n";

int erreur_usage(const std::string& message) {
    std::cerr << "korvane-solve : " << message << "\n" << usage;
    return 2;
}

double secondes_depuis(std::chrono::steady_clock::time_point debut) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

int compte(const std::string& chemin, std::uint64_t limite) {
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) {
        std::cerr << "Impossible d'ouvrir le fichier " << chemin << "\n";
        return 2;
    }
    std::vector<ListeTextes> grilles;
    std::string ligne;
    for (int numero = 1; std::getline(fichier, ligne); ++numero) {
        const auto codes = grille_en_ligne(ligne);
        if (!codes) {
            std::cerr << "Fichier " << chemin << ", ligne " << numero
                      << " : pas une grille de 81 caractères (0 à 9 ou .)\n";
            return 2;
        }
        grilles.push_back(liste_grille(*codes));
    }
    const auto debut = std::chrono::steady_clock::now();
    std::uint64_t total = 0;
    for (const ListeTextes& grille : grilles) {
        ControleRecherche controle;
        controle.limite = limite;
        const std::uint64_t n = compte_solutions(grille, &controle).solutions;
        total += n;
        std::cout << n << '\n';
    }
    const double duree = secondes_depuis(debut);
    std::cerr << "Durée : " << duree << " s, " << total << " solutions, "
              << static_cast<std::uint64_t>(duree > 0 ? total / duree : 0) << " solutions/s\n";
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
        const ResultatRecherche r = resout(grille, grille_travail, &controle);
        std::cout << r.solutions << '\n';
        std::cerr << "Durée : " << secondes_depuis(debut) << " s"
                  << (r.interrompue ? " (arrêt à la limite)" : "") << "\n";
    } catch (const Erreur& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t limite = 0;
    bool compter = false;
    std::string chemin;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::cout << usage;
            return 0;
        }
        if (argument == "--count") {
            compter = true;
        } else if (argument == "--limit") {
            if (++i == argc) return erreur_usage("--limit attend un nombre");
            const auto n = entier_depuis_texte(argv[i]);
            if (!n || *n < 1) return erreur_usage(std::string("limite invalide : ") + argv[i]);
            limite = static_cast<std::uint64_t>(*n);
        } else if (argument.starts_with("-") && argument.size() > 1) {
            return erreur_usage("option inconnue : " + std::string(argument));
        } else if (chemin.empty()) {
            chemin = argument;
        } else {
            return erreur_usage("un seul fichier attendu");
        }
    }
    if (chemin.empty()) return erreur_usage("fichier manquant");
    return compter ? compte(chemin, limite) : resout_fichier(chemin, limite);
}
