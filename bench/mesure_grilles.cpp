// korvane-mesure: times the count of every puzzle of a file (one 81-character puzzle a line),
// one after the other, and prints the total, the median, the 99th percentile and the worst
// time per puzzle, and the solutions a second.
//
//   korvane-mesure [--etalon | --ordonne] [--fils N] [--limite N] [--comptes F --max N --min N]
//                  FICHIER
//
//   --etalon     the yardstick: the count of commit d707bfd (bench/etalon), one thread
//   --ordonne    the ordered search that the solve uses (parcourt), one thread
//   --verification  the window's check (solver/verification.h): completions of the givens up
//                to two, with their digits, one thread
//   --fils N     threads of the count (default 1; 0: every core)
//   --tours N    the whole set N times over (default 1)
//   --limite N   stop each count after N solutions (2 proves uniqueness)
//   --comptes F  the expected counts, one a line: checked, and with --max N (--min N) only the
//                puzzles with at most (at least) N solutions are timed
//   --fichier    the whole file in one count on the threads (as korvane-solve --count)
//   --detail     one line a puzzle on stdout, "count nanoseconds nodes" (nodes of the free
//                search, from a second, untimed count on one thread; 0 with --etalon,
//                --ordonne or --verification), the summary on stderr
//
//   korvane-mesure --moins-un N GRAINE FICHIER SORTIE
//
// makes N grids from the puzzles of FICHIER by removing one given each, picked with the
// random generator seeded with GRAINE, keeping those with 2 to a million solutions, once each:
// SORTIE.txt (one a line) and SORTIE.counts (their counts).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "etalon/etalon.h"
#include "io/lecture_grille.h"
#include "solver/compte.h"
#include "solver/recherche_libre.h"
#include "solver/resout.h"
#include "solver/verification.h"

namespace {

using namespace korvane;

// The start grid of a puzzle read by grille_en_ligne: every decided code is a kind digit then a
// digit.
GrilleDepart depart_de(const ListeTextes& grille) {
    GrilleDepart d;
    for (int k = 0; k < 81; ++k) {
        const std::string& code = grille.lit(k);
        d.decidee[k] = code != "0";
        d.chiffre[k] = d.decidee[k] ? static_cast<std::uint8_t>(code[1] - '0') : 0;
    }
    return d;
}

// The nodes the free search visits counting every solution of `grille` on one thread.
std::uint64_t noeuds_de(const ListeTextes& grille, std::uint64_t limite) {
    plan::Noeud racine;
    plan::Regles regles;
    plan::charge(depart_de(grille), racine, regles);
    RechercheLibre libre(regles, racine.ouvertes);
    RechercheLibre::Options options;
    options.limite = limite;
    libre.compte(racine, options);
    return libre.noeuds();
}

class Compteur : public PuitsSolutions {
public:
    void solution(std::uint64_t, const std::uint8_t*) override {}
};

// The grids of --moins-un: the same for a seed on every machine (the raw output of the
// standard Mersenne twister, no distribution).
int moins_un(std::size_t nombre, unsigned graine, const std::string& chemin,
             const std::string& sortie) {
    std::vector<std::string> puzzles;
    std::ifstream f(chemin);
    for (std::string ligne; std::getline(f, ligne);)
        if (grille_en_ligne(ligne)) puzzles.push_back(ligne.substr(0, 81));
    if (puzzles.empty()) return 2;
    std::mt19937 aleas(graine);
    std::vector<std::string> gardees;
    std::vector<std::uint64_t> comptes;
    while (gardees.size() < nombre) {
        std::string p = puzzles[aleas() % puzzles.size()];
        std::vector<int> donnees;
        for (int i = 0; i < 81; ++i)
            if (p[i] != '.' && p[i] != '0') donnees.push_back(i);
        p[donnees[aleas() % donnees.size()]] = '.';
        if (std::find(gardees.begin(), gardees.end(), p) != gardees.end()) continue;
        ControleRecherche controle;
        controle.limite = 1000001;
        const std::uint64_t n =
            compte_solutions(liste_grille(*grille_en_ligne(p)), &controle).solutions;
        if (n < 2 || n > 1000000) continue;
        gardees.push_back(p);
        comptes.push_back(n);
    }
    std::ofstream txt(sortie + ".txt"), counts(sortie + ".counts");
    for (std::size_t i = 0; i < gardees.size(); ++i) {
        txt << gardees[i] << '\n';
        counts << comptes[i] << '\n';
    }
    return txt && counts ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--moins-un")
        return moins_un(std::strtoull(argv[2], nullptr, 10),
                        static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), argv[4],
                        argv[5]);
    bool etalon = false, ordonne = false, fichier_entier = false, verification = false,
         detail = false;
    int fils = 1, tours = 1;
    std::uint64_t limite = 0, maximum = 0, minimum = 0;
    std::string chemin, comptes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--etalon")
            etalon = true;
        else if (a == "--ordonne")
            ordonne = true;
        else if (a == "--fichier")
            fichier_entier = true;
        else if (a == "--verification")
            verification = true;
        else if (a == "--detail")
            detail = true;
        else if (a == "--tours" && i + 1 < argc)
            tours = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fils" && i + 1 < argc)
            fils = std::atoi(argv[++i]);
        else if (a == "--limite" && i + 1 < argc)
            limite = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--max" && i + 1 < argc)
            maximum = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--min" && i + 1 < argc)
            minimum = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--comptes" && i + 1 < argc)
            comptes = argv[++i];
        else
            chemin = a;
    }
    std::vector<ListeTextes> grilles;
    std::ifstream f(chemin);
    for (std::string ligne; std::getline(f, ligne);)
        if (const auto codes = grille_en_ligne(ligne)) grilles.push_back(liste_grille(*codes));
    std::vector<std::uint64_t> attendus;
    if (!comptes.empty()) {
        std::ifstream c(comptes);
        for (std::uint64_t n; c >> n;) attendus.push_back(n);
        if (attendus.size() != grilles.size()) {
            std::fprintf(stderr, "%s : %zu comptes pour %zu grilles\n", comptes.c_str(),
                         attendus.size(), grilles.size());
            return 2;
        }
    }
    if (grilles.empty()) {
        std::fprintf(stderr, "aucune grille dans %s\n", chemin.c_str());
        return 2;
    }
    std::vector<std::size_t> choisies;
    for (int t = 0; t < tours; ++t)
        for (std::size_t i = 0; i < grilles.size(); ++i)
            if ((!maximum && !minimum) ||
                (!attendus.empty() && (!maximum || attendus[i] <= maximum) &&
                 attendus[i] >= minimum))
                choisies.push_back(i);

    using horloge = std::chrono::steady_clock;
    std::vector<double> durees;
    std::uint64_t total = 0;
    bool faux = false;
    const auto debut = horloge::now();
    if (fichier_entier) {
        std::vector<GrilleDepart> departs;
        for (std::size_t i : choisies) departs.push_back(depart_de(grilles[i]));
        compte_grilles(departs, limite, fils, [&](std::size_t k, std::uint64_t n) {
            total += n;
            if (!attendus.empty() && !limite && n != attendus[choisies[k]]) faux = true;
        });
    } else {
        for (std::size_t i : choisies) {
            ControleRecherche controle;
            controle.limite = limite;
            const auto t0 = horloge::now();
            std::uint64_t n;
            if (etalon) {
                n = etalon::compte_solutions(grilles[i], &controle).solutions;
            } else if (verification) {
                const Completions c = completions_des_donnees(grilles[i], &controle);
                n = static_cast<std::uint64_t>(c.nombre);
            } else if (ordonne) {
                Compteur compteur;
                n = parcourt_solutions(grilles[i], compteur, &controle).solutions;
            } else {
                n = compte_solutions(grilles[i], &controle, fils).solutions;
            }
            durees.push_back(std::chrono::duration<double>(horloge::now() - t0).count());
            if (detail)
                std::printf(
                    "%llu %.0f %llu\n", static_cast<unsigned long long>(n), 1e9 * durees.back(),
                    static_cast<unsigned long long>(
                        etalon || verification || ordonne ? 0 : noeuds_de(grilles[i], limite)));
            total += n;
            if (!attendus.empty() && !limite && n != attendus[i]) faux = true;
        }
    }
    double secondes = std::chrono::duration<double>(horloge::now() - debut).count();
    if (detail) { // without the untimed counts of the nodes
        secondes = 0;
        for (const double d : durees) secondes += d;
    }
    if (faux) {
        std::fprintf(stderr, "compte faux\n");
        return 1;
    }
    FILE* const resume = detail ? stderr : stdout;
    std::fprintf(resume, "%zu grilles, %llu solutions, %.4f s, %.3f M solutions/s", choisies.size(),
                 static_cast<unsigned long long>(total), secondes, total / secondes / 1e6);
    if (!durees.empty()) {
        std::sort(durees.begin(), durees.end());
        const auto rang = [&](double q) {
            return durees[std::min(durees.size() - 1, static_cast<std::size_t>(q * durees.size()))];
        };
        std::fprintf(
            resume, ", par grille : moyenne %.1f us, mediane %.1f us, p99 %.1f us, pire %.1f us",
            1e6 * secondes / durees.size(), 1e6 * rang(0.5), 1e6 * rang(0.99), 1e6 * durees.back());
    }
    std::fprintf(resume, "\n");
    return 0;
}
