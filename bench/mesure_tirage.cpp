// korvane-tirage: times the dealing of unrated grids, one after the other on this thread, and
// prints the median, the 90th percentile and the worst time per grid, split into the full grid
// and the removal of givens, with the givens' mean. Times are the thread's processor time, so
// that other work on a shared core does not count.
//
//   korvane-tirage [--nombre N] [--graine S] [--symetrie aucune] [--grilles]
//   korvane-tirage --niveau NIVEAU [--nombre N] [--graine S] [--grilles]
//
//   --nombre N    grids to deal (default 1000), from seeds S, S + 1, ... (default S = 1)
//   --symetrie aucune   givens removed one at a time (default: in half-turn pairs)
//   --grilles     also print each grid, one line of 81 characters ("0" for an empty cell)
//   --niveau NIVEAU     real deals of that level, rated by the reasoning engine: the time per
//                 dealt grid (every grid made and rated for it included), the grids made per
//                 grid dealt; with --grilles each grid is followed by its rating
//
// Each grid is the one a deal without rating gives for its seed (tire), made step by step so
// that the two parts are timed apart.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>
#include <vector>

#include "solver/cotation_moteur.h"
#include "solver/generation.h"

namespace {

// The thread's processor time, in microseconds.
double maintenant() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Resume {
    double mediane, p90, pire, moyenne;
};

Resume resume(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double somme = 0;
    for (const double x : v) somme += x;
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back(), somme / static_cast<double>(v.size())};
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage : korvane-tirage [--nombre N] [--graine S] [--symetrie aucune] "
                         "[--grilles] [--niveau NIVEAU]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    using namespace korvane;
    std::uint64_t nombre = 1000, graine = 1;
    Symetrie symetrie = Symetrie::demi_tour;
    bool grilles = false;
    std::optional<Niveau> niveau;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--nombre" && i + 1 < argc)
            nombre = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--graine" && i + 1 < argc)
            graine = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--symetrie" && i + 1 < argc && std::string(argv[i + 1]) == "aucune")
            symetrie = Symetrie::aucune, ++i;
        else if (a == "--niveau" && i + 1 < argc && (niveau = niveau_de_nom(argv[++i])))
            ;
        else if (a == "--grilles")
            grilles = true;
        else
            usage();
    }
    if (nombre == 0) usage();
    if (niveau) {
        // Real deals, one thread each, as the window's deal on a one-core machine.
        OptionsTirage options;
        options.symetrie = symetrie;
        options.cotation = cotation_par_raisonnement();
        std::vector<double> temps;
        double essais = 0;
        for (std::uint64_t n = 0; n < nombre; ++n) {
            const double t0 = maintenant();
            const auto tirage = tire(*niveau, graine + n, options);
            temps.push_back(maintenant() - t0);
            if (!tirage) return 1;
            essais += static_cast<double>(tirage->essais);
            if (grilles) {
                for (const auto c : tirage->grille) std::putchar('0' + c);
                std::printf(" %d.%d\n", tirage->cotation / 10, tirage->cotation % 10);
            }
        }
        const Resume r = resume(temps);
        std::fprintf(stderr,
                     "%s, %llu grilles : médiane %.2f ms, 90e centile %.2f ms, pire %.2f ms, "
                     "moyenne %.2f ms par grille tirée ; %.1f grilles faites par grille tirée\n",
                     std::string(nom_niveau(*niveau)).c_str(),
                     static_cast<unsigned long long>(nombre), r.mediane / 1e3, r.p90 / 1e3,
                     r.pire / 1e3, r.moyenne / 1e3, essais / static_cast<double>(nombre));
        return 0;
    }
    std::vector<double> total, pleine, creusage;
    double donnees = 0;
    std::array<std::uint8_t, 81> ordre;
    Chiffres grille;
    for (std::uint64_t n = 0; n < nombre; ++n) {
        const double t0 = maintenant();
        Aleas aleas(graine_essai(graine + n, 0));
        const Chiffres solution = grille_pleine(aleas);
        const double t1 = maintenant();
        creuse(solution, aleas, symetrie, grille, ordre);
        const double t2 = maintenant();
        total.push_back(t2 - t0);
        pleine.push_back(t1 - t0);
        creusage.push_back(t2 - t1);
        for (const auto c : grille) donnees += c != 0;
        if (grilles) {
            for (const auto c : grille) std::putchar('0' + c);
            std::putchar('\n');
        }
    }
    const Resume r = resume(total), p = resume(pleine), c = resume(creusage);
    std::fprintf(stderr,
                 "%llu grilles %s : médiane %.0f µs, 90e centile %.0f µs, pire %.0f µs ; "
                 "grille pleine %.0f µs (pire %.0f), retraits %.0f µs (pire %.0f) ; %.1f données "
                 "en moyenne\n",
                 static_cast<unsigned long long>(nombre),
                 symetrie == Symetrie::demi_tour ? "symétriques" : "sans symétrie", r.mediane,
                 r.p90, r.pire, p.mediane, p.pire, c.mediane, c.pire,
                 donnees / static_cast<double>(nombre));
    return 0;
}
