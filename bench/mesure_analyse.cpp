// korvane-analyse: times the live analysis of a designer's grid (Analyse en direct) on the
// puzzles of a file, on this thread: each puzzle as it is (one solution: counted, which the
// panel shows at once, then rated), and without K of its givens (several solutions: counted up
// to the bound, the cells where two differ found). Prints the median, the 90th percentile and
// the worst time per grid. Times are the thread's processor time. With --annulation, also the
// wall time a rating takes to stop once cancelled 20 ms after its start (what a newer grid
// waits for before its own analysis begins).
//
//   korvane-analyse [--retraits K] [--max N] [--annulation] FILE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "model/grille.h"
#include "solver/analyse_conception.h"

namespace {

using namespace korvane;

double maintenant() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void affiche(const char* nom, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("%-34s %6zu grilles  médiane %8.0f µs  p90 %8.0f µs  pire %8.0f µs\n", nom,
                v.size(), v[v.size() / 2], v[v.size() * 9 / 10], v.back());
}

ListeTextes grille_de(const std::string& ligne) {
    ListeTextes g;
    for (size_t i = 0; i < 81; ++i) {
        const char c = ligne[i];
        g.ajoute(c >= '1' && c <= '9' ? std::string("1") + c : "0");
    }
    return g;
}

} // namespace

int main(int argc, char** argv) {
    int retraits = 4;
    size_t max = 0;
    bool annulation = false;
    std::vector<std::string> fichiers;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--retraits" && i + 1 < argc)
            retraits = std::atoi(argv[++i]);
        else if (a == "--annulation")
            annulation = true;
        else if (a == "--max" && i + 1 < argc)
            max = static_cast<size_t>(std::atoll(argv[++i]));
        else
            fichiers.push_back(a);
    }
    if (fichiers.empty()) {
        std::fprintf(
            stderr, "usage : korvane-analyse [--retraits K] [--max N] [--annulation] FICHIER...\n");
        return 2;
    }
    for (const std::string& nom : fichiers) {
        std::ifstream f(nom);
        std::string ligne;
        std::vector<double> uniques, comptes, notes, arrets, plusieurs;
        double pire_note = -1;
        size_t numero = 0, ligne_pire = 0;
        size_t n = 0;
        while (std::getline(f, ligne) && (max == 0 || n < max)) {
            ++numero;
            if (ligne.size() < 81) continue;
            ++n;
            ListeTextes g = grille_de(ligne);
            double t = maintenant();
            AnalyseConception a = compte_conception(g);
            const double compte = maintenant() - t;
            note_conception(a, g);
            uniques.push_back(maintenant() - t);
            if (a.issue != IssueAnalyse::unique) continue;
            comptes.push_back(compte);
            notes.push_back(uniques.back() - compte);
            if (notes.back() > pire_note) {
                pire_note = notes.back();
                ligne_pire = numero;
            }
            if (annulation) {
                ControleRecherche controle;
                AnalyseConception b = compte_conception(g, borne_analyse, &controle);
                std::thread fil([&] { note_conception(b, g, &controle); });
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                const auto debut = std::chrono::steady_clock::now();
                controle.annulee = true;
                fil.join();
                arrets.push_back(std::chrono::duration<double, std::micro>(
                                     std::chrono::steady_clock::now() - debut)
                                     .count());
            }
            // The first K givens taken away, as a designer erasing some would.
            int enleves = 0;
            for (int i = 0; i < nombre_cases && enleves < retraits; ++i)
                if (est_donnee(g.lit(i))) {
                    g.remplace(i, "0");
                    ++enleves;
                }
            t = maintenant();
            analyse_conception(g);
            plusieurs.push_back(maintenant() - t);
        }
        std::printf("%s\n", nom.c_str());
        affiche("  telle quelle (une solution)", uniques);
        affiche("    dont le compte (1er affichage)", comptes);
        affiche("    dont la note", notes);
        if (ligne_pire) std::printf("    la note la plus longue : ligne %zu\n", ligne_pire);
        affiche("    arrêt d'une note annulée ", arrets);
        affiche(("  moins " + std::to_string(retraits) + " données").c_str(), plusieurs);
    }
    return 0;
}
