// Measures the hint's explanations: for every grid of the files (81 digits first on a line),
// the French sentences of the steps from the givens up to the first placement, as the hint
// shows them. Prints the median, 90th percentile and maximum of their sentences and words per
// grid, for each file; `--texte` prints each grid's explanation too. With `--apres-singletons`,
// the hint is taken where singles first run out instead (the grid's first harder step), where
// the longer sentences are; grids solved by singles alone are left out. With `--par-etape`, each
// step counts on its own, as the hint panel shows one step at a time: its full explanation, and
// the few words of its first level (where to look). With `--temps`, the time the whole hint takes
// there (`indice_de`: the check of the givens, the wrong values and notes, every step up to the
// placement with its figure and texts), median and worst in milliseconds.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "model/partie.h"
#include "solver/indice.h"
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
    bool texte = false, apres_singletons = false, par_etape = false, temps = false;
    std::cout << "fichier grilles phrases(med p90 max) mots(med p90 max)\n";
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--texte") {
            texte = true;
            continue;
        }
        if (arg == "--temps") {
            temps = true;
            std::cout << "(temps : fichier grilles millisecondes(med max))\n";
            continue;
        }
        if (arg == "--par-etape") {
            par_etape = true;
            std::cout << "(par étape : fichier étapes phrases(med p90 max) mots(med p90 max) "
                         "mots du premier niveau(med p90 max))\n";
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
        std::vector<int> nb_phrases, nb_mots, nb_mots_resume;
        std::vector<double> durees;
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
            if (temps) {
                // The position as the window would hold it: givens and placed values.
                korvane::Partie partie;
                partie.grille_presente = true;
                for (int i = 0; i < 81; ++i) {
                    const int d = etat.valeur[static_cast<std::size_t>(i)];
                    partie.grille.ajoute(d ? std::string(1, '1') + static_cast<char>('0' + d)
                                           : std::string("0"));
                }
                const auto debut = std::chrono::steady_clock::now();
                const korvane::Indice indice = korvane::indice_de(partie);
                durees.push_back(std::chrono::duration<double, std::milli>(
                                     std::chrono::steady_clock::now() - debut)
                                     .count());
                if (indice.etapes.empty()) std::cerr << "aucune étape : " << ligne << '\n';
                continue;
            }
            std::string explication;
            for (const korvane::Etape& e : suite) {
                const std::string phrase = korvane::explique(e);
                explication += phrase + "\n";
                if (!par_etape) continue;
                nb_phrases.push_back(phrases(phrase));
                nb_mots.push_back(mots(phrase));
                nb_mots_resume.push_back(mots(korvane::resume_etape(e)));
            }
            if (texte) std::cout << ligne.substr(0, 81) << '\n' << explication;
            if (par_etape) continue;
            nb_phrases.push_back(phrases(explication));
            nb_mots.push_back(mots(explication));
        }
        if (temps) {
            std::sort(durees.begin(), durees.end());
            std::cout << arg << ' ' << durees.size() << ' '
                      << (durees.empty() ? 0.0 : durees[durees.size() / 2]) << ' '
                      << (durees.empty() ? 0.0 : durees.back()) << '\n';
            continue;
        }
        std::cout << arg << ' ' << nb_phrases.size() << ' ' << rang(nb_phrases, 0.5) << ' '
                  << rang(nb_phrases, 0.9) << ' ' << rang(nb_phrases, 1.0) << ' '
                  << rang(nb_mots, 0.5) << ' ' << rang(nb_mots, 0.9) << ' ' << rang(nb_mots, 1.0);
        if (par_etape)
            std::cout << ' ' << rang(nb_mots_resume, 0.5) << ' ' << rang(nb_mots_resume, 0.9) << ' '
                      << rang(nb_mots_resume, 1.0);
        std::cout << '\n';
    }
    return 0;
}
