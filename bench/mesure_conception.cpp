// korvane-conception: times Rendre unique, Minimiser and the canonical form on the puzzles of a
// file, one after the other on this thread, against the plain approach (one full count per
// trial given), and prints the median, the 90th percentile and the worst time per grid, with
// the givens added or kept. Times are the thread's processor time.
//
//   korvane-conception [--retraits K] [--graine S] [--max N] [--plain] FILE...
//
//   --retraits K  givens removed from each puzzle for Rendre unique (default 4; a draw that
//                 leaves the puzzle unique is drawn again, up to 20 times)
//   --graine S    the draws' seed (default 1)
//   --max N       at most N puzzles of each file (default: all)
//   --plain       also the plain approach: for Rendre unique, every empty cell with the digit
//                 of a solution, each trial counted whole, the one leaving the fewest solutions
//                 added; for Minimiser, each given removed in turn and the grid counted whole
//
// Each puzzle must have one solution: Minimiser runs on it as it is, Rendre unique on it without
// K of its givens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "solver/compte.h"
#include "solver/conception.h"

namespace {

using namespace korvane;

double maintenant() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Serie {
    std::vector<double> temps;
    long long donnees = 0; // givens added or kept, in all
};

void affiche(const char* nom, const Serie& s, const char* donnees) {
    if (s.temps.empty()) return;
    std::vector<double> v = s.temps;
    std::sort(v.begin(), v.end());
    std::printf("%-28s %6zu grilles  médiane %9.0f µs  p90 %9.0f µs  pire %9.0f µs  %s %.2f\n", nom,
                v.size(), v[v.size() / 2], v[v.size() * 9 / 10], v.back(), donnees,
                static_cast<double>(s.donnees) / static_cast<double>(v.size()));
}

std::uint64_t compte_entier(const Chiffres& g) {
    return compte_depart(depart_de(g.data()), nullptr, 1).solutions;
}

// One full count per trial given.
int rend_unique_simple(Chiffres g) {
    int ajouts = 0;
    for (;;) {
        const Completions c = completions(depart_de(g.data()));
        if (c.nombre < 2) return ajouts;
        int meilleure = -1, chiffre = 0;
        std::uint64_t moins = 0;
        for (int i = 0; i < 81; ++i) {
            if (g[i]) continue;
            for (const std::uint8_t d : {c.premiere[i], c.seconde[i]}) {
                Chiffres essai = g;
                essai[i] = d;
                const std::uint64_t n = compte_entier(essai);
                if (meilleure < 0 || n < moins) meilleure = i, chiffre = d, moins = n;
                if (c.premiere[i] == c.seconde[i]) break;
            }
        }
        g[meilleure] = static_cast<std::uint8_t>(chiffre);
        ++ajouts;
    }
}

int minimise_simple(Chiffres g) {
    for (int i = 0; i < 81; ++i) {
        if (!g[i]) continue;
        const std::uint8_t d = g[i];
        g[i] = 0;
        if (compte_entier(g) != 1) g[i] = d;
    }
    return static_cast<int>(std::count_if(g.begin(), g.end(), [](auto c) { return c != 0; }));
}

} // namespace

int main(int argc, char** argv) {
    int retraits = 4;
    std::uint64_t graine = 1;
    std::size_t max = 0;
    bool simple = false;
    std::vector<std::string> fichiers;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--retraits" && i + 1 < argc)
            retraits = std::atoi(argv[++i]);
        else if (a == "--graine" && i + 1 < argc)
            graine = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--max" && i + 1 < argc)
            max = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--plain")
            simple = true;
        else if (!a.starts_with("--"))
            fichiers.push_back(a);
        else {
            std::fprintf(stderr, "usage : korvane-conception [--retraits K] [--graine S] "
                                 "[--max N] [--plain] FICHIER...\n");
            return 2;
        }
    }
    std::mt19937_64 hasard(graine);
    Serie unique, unique_simple, minimum, minimum_simple, canonique;
    for (const std::string& fichier : fichiers) {
        std::ifstream in(fichier);
        if (!in) {
            std::fprintf(stderr, "korvane-conception : impossible de lire %s\n", fichier.c_str());
            return 2;
        }
        std::string ligne;
        std::size_t lues = 0;
        while (std::getline(in, ligne) && (!max || lues < max)) {
            if (ligne.size() < 81) continue;
            ++lues;
            Chiffres g{};
            for (int i = 0; i < 81; ++i)
                g[i] = ligne[i] >= '1' && ligne[i] <= '9'
                           ? static_cast<std::uint8_t>(ligne[i] - '0')
                           : 0;
            std::vector<int> donnees;
            for (int i = 0; i < 81; ++i)
                if (g[i]) donnees.push_back(i);
            Chiffres ambigue = g;
            for (int essai = 0; essai < 20; ++essai) {
                std::shuffle(donnees.begin(), donnees.end(), hasard);
                ambigue = g;
                for (int k = 0; k < retraits; ++k) ambigue[donnees[k]] = 0;
                if (completions(depart_de(ambigue.data())).nombre == 2) break;
            }

            double t = maintenant();
            const Unicite u = rend_unique(ambigue);
            unique.temps.push_back(maintenant() - t);
            unique.donnees += static_cast<long long>(u.ajouts.size());
            t = maintenant();
            const Minimum m = minimise(g);
            minimum.temps.push_back(maintenant() - t);
            minimum.donnees +=
                std::count_if(m.grille.begin(), m.grille.end(), [](auto c) { return c != 0; });
            t = maintenant();
            forme_canonique(g);
            canonique.temps.push_back(maintenant() - t);
            if (simple) {
                t = maintenant();
                unique_simple.donnees += rend_unique_simple(ambigue);
                unique_simple.temps.push_back(maintenant() - t);
                t = maintenant();
                minimum_simple.donnees += minimise_simple(g);
                minimum_simple.temps.push_back(maintenant() - t);
            }
        }
    }
    affiche("Rendre unique", unique, "ajouts");
    affiche("Rendre unique (simple)", unique_simple, "ajouts");
    affiche("Minimiser", minimum, "données");
    affiche("Minimiser (simple)", minimum_simple, "données");
    affiche("Forme canonique", canonique, "");
    return 0;
}
