// Rates every puzzle of a file with the reasoning engine and compares with the rating written
// after it ("<81 digits> <rating>"): per bucket (below 1.5, 2.5, 5.0, and 5.0 up) the count,
// the share in the same bucket, with the same rating and within 0.5, and the median, 99th
// percentile and worst time of a rating, on this thread.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "solver/raisonnement.h"

namespace {

// Difficulties are whole tenths, so 15 stands for 1.5. A limit belongs to the bucket above it: 24
// gives 1, 25 gives 2. The result indexes both `seaux` and `noms` in main.
int seau(int difficulte) {
    return difficulte < 15 ? 0 : difficulte < 25 ? 1 : difficulte < 50 ? 2 : 3;
}

// Nearest rank in a sorted copy, for q from 0 to 1; the caller's vector keeps its order. With ten
// values, q = 0.5 gives index 5 (4.5 + 0.5), q = 0.99 gives 9 (8.91 + 0.5, cut), and q = 1 the
// largest.
double rang(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// This thread's processor time: the figure that holds on a machine shared with other work.
double temps_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    bool detail = false, explique = false;
    std::vector<std::string> fichiers;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--detail")
            detail = true;
        else if (a == "--etapes")
            explique = true;
        else
            fichiers.push_back(a);
    }
    if (fichiers.empty()) {
        std::cerr << "usage : korvane-note [--detail] FICHIER...\n";
        return 2;
    }
    // Counts only lines that carry a reference rating; `ms` gets one time for each, so its size
    // equals `n`.
    struct Seau {
        int n = 0, meme_seau = 0, exacte = 0, proche = 0, non_resolues = 0;
        std::vector<double> ms;
    };
    std::array<Seau, 4> seaux;
    for (const auto& f : fichiers) {
        std::ifstream in(f);
        // An unreadable file ends the run before the table, even when earlier files were read.
        if (!in) {
            std::cerr << "impossible de lire " << f << "\n";
            return 1;
        }
        std::string ligne;
        while (std::getline(in, ligne)) {
            if (ligne.size() < 81) continue;
            std::array<std::uint8_t, 81> g{};
            // Any character but 1 to 9 becomes 0, so "." and "0" both give an empty cell.
            for (int c = 0; c < 81; ++c)
                g[c] = ligne[c] >= '1' && ligne[c] <= '9'
                           ? static_cast<std::uint8_t>(ligne[c] - '0')
                           : 0;
            // -1 marks a line without a reference. Column 81 is the separator, so the rating is
            // read from column 82; adding 0.5 keeps a product just under 23 from being cut to 22.
            int reference = -1;
            if (ligne.size() > 82)
                reference = static_cast<int>(std::atof(ligne.c_str() + 82) * 10 + 0.5);
            if (explique) {
                korvane::EtatRaisonnement etat = korvane::etat_de(g);
                // `avant` trails the steps: each is explained on the state before it, then
                // applied, so `applique` must stay last in the loop.
                korvane::EtatRaisonnement avant = etat;
                for (const auto& e : korvane::etapes(etat)) {
                    std::cout << korvane::texte_difficulte(e.difficulte) << ' '
                              << korvane::explique(e, avant) << '\n';
                    korvane::applique(avant, e);
                }
            }
            // Only the rating lies between the two clock readings, not the explanation or the
            // printing.
            const double t0 = temps_ms();
            const korvane::Note note = korvane::note_grille(g);
            const double ms = temps_ms() - t0;
            if (detail)
                std::cout << ligne.substr(0, 81) << ' '
                          << (reference >= 0 ? korvane::texte_difficulte(reference) : "?") << ' '
                          << korvane::texte_difficulte(note.difficulte) << ' '
                          << korvane::nom_technique(note.technique)
                          << (note.resolue ? "" : " NON RESOLUE") << ' ' << ms << " ms\n";
            if (reference < 0) continue;
            // The reference picks the bucket, not the computed rating: 24 rated 26 counts in
            // bucket 1, as close but not as same bucket.
            Seau& s = seaux[seau(reference)];
            ++s.n;
            s.meme_seau += seau(note.difficulte) == seau(reference);
            s.exacte += note.difficulte == reference;
            s.proche += std::abs(note.difficulte - reference) <= 5;
            s.non_resolues += !note.resolue;
            s.ms.push_back(ms);
        }
    }
    const char* noms[4] = {"< 1.5", "< 2.5", "< 5.0", ">= 5.0"};
    std::printf("%-7s %5s %11s %8s %12s %10s %10s %10s %s\n", "seau", "n", "même seau", "exacte",
                "à 0.5 près", "médiane", "p99", "pire", "non résolues");
    for (int i = 0; i < 4; ++i) {
        const Seau& s = seaux[i];
        // An empty bucket gets no row, which also avoids dividing by zero below.
        if (!s.n) continue;
        const double n = s.n;
        std::printf("%-7s %5d %10.1f%% %7.1f%% %11.1f%% %8.3f ms %7.3f ms %7.3f ms %d\n", noms[i],
                    s.n, 100 * s.meme_seau / n, 100 * s.exacte / n, 100 * s.proche / n,
                    rang(s.ms, 0.5), rang(s.ms, 0.99), rang(s.ms, 1.0), s.non_resolues);
    }
    return 0;
}
