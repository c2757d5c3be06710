// Measures the hint's explanations: for every grid of the files (81 digits first on a line),
// the French sentences of the steps from the givens up to the first placement, as the hint
// shows them. Prints the median, 90th percentile and maximum of their sentences and words per
// grid, for each file; `--texte` prints each grid's explanation too. With `--apres-singletons`,
// the hint is taken where singles first run out instead (the grid's first harder step), where
// the longer sentences are; grids solved by singles alone are left out.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "solver/raisonnement.h"

namespace {

int rang(std::vector<int> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// A sentence ends with a period followed by a space, a line end or the end of the text: a
// decimal point or comma inside a rating does not end one.
int phrases(const std::string& t) {
    int n = 0;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == '.' && (i + 1 == t.size() || t[i + 1] == ' ' || t[i + 1] == '\n')) ++n;
    return n;
}

// Words: runs of non-blank characters holding a letter or a digit (a lone colon is none).
int mots(const std::string& t) {
    int n = 0;
    bool dans = false, compte = false;
    for (const char c : t + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (dans && compte) ++n;
            dans = compte = false;
            continue;
        }
        dans = true;
        compte = compte || std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80);
    }
    return n;
}

bool seul_singleton(const korvane::Etape& e) {
    using korvane::Technique;
    return e.technique == Technique::derniere_case ||
           e.technique == Technique::singleton_cache_carre ||
           e.technique == Technique::singleton_cache_ligne ||
           e.technique == Technique::singleton_nu;
}

} // namespace

int main(int argc, char** argv) {
    bool texte = false, apres_singletons = false;
    std::cout << "fichier grilles phrases(med p90 max) mots(med p90 max)\n";
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--texte") {
            texte = true;
            continue;
        }
        if (arg == "--apres-singletons") {
            apres_singletons = true;
            continue;
        }
        std::ifstream f(arg);
        if (!f) {
            std::cerr << "impossible de lire " << arg << '\n';
            return 1;
        }
        std::vector<int> nb_phrases, nb_mots;
        std::string ligne;
        while (std::getline(f, ligne)) {
            if (ligne.size() < 81) continue;
            std::array<std::uint8_t, 81> v{};
            bool ok = true;
            for (int i = 0; i < 81; ++i) {
                const char c = ligne[static_cast<std::size_t>(i)];
                if (c >= '1' && c <= '9')
                    v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c - '0');
                else if (c != '0' && c != '.')
                    ok = false;
            }
            if (!ok) continue;
            korvane::EtatRaisonnement etat = korvane::etat_de(v);
            std::vector<korvane::Etape> suite = korvane::etapes_jusqu_au_placement(etat);
            while (apres_singletons && suite.size() == 1 && seul_singleton(suite[0])) {
                korvane::applique(etat, suite[0]);
                suite = korvane::etapes_jusqu_au_placement(etat);
            }
            if (apres_singletons && suite.empty()) continue;
            std::string explication;
            korvane::EtatRaisonnement avant = etat;
            for (const korvane::Etape& e : suite) {
                explication += korvane::explique(e, avant) + "\n";
                korvane::applique(avant, e);
            }
            if (texte) std::cout << ligne.substr(0, 81) << '\n' << explication;
            nb_phrases.push_back(phrases(explication));
            nb_mots.push_back(mots(explication));
        }
        std::cout << arg << ' ' << nb_phrases.size() << ' ' << rang(nb_phrases, 0.5) << ' '
                  << rang(nb_phrases, 0.9) << ' ' << rang(nb_phrases, 1.0) << ' '
                  << rang(nb_mots, 0.5) << ' ' << rang(nb_mots, 0.9) << ' ' << rang(nb_mots, 1.0)
                  << '\n';
    }
    return 0;
}
