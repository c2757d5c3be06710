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
#include <bit>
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

// --liens: the links of the forcing chains of every step of a grid, each checked by its rule
// against the candidates before the step and the links it names, and the longest sentence.
struct BilanLiens {
    long liens = 0, echecs = 0;
    std::string plus_longue;
};

bool voisines(int a, int b) {
    return a != b &&
           (a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3));
}

bool dans_unite(int q, int u) {
    return u < 9 ? q / 9 == u : u < 18 ? q % 9 == u - 9 : q / 27 * 3 + q % 9 / 3 == u - 18;
}

// Candidate (c, d) (d from 0) is a false link among `ids`.
bool faux_parmi(const korvane::Raisonnement& r, const std::vector<int>& ids, int c, int d) {
    for (const int i : ids)
        if (r.maillons[static_cast<std::size_t>(i)].noeud == (c * 9 + d) * 2) return true;
    return false;
}

bool case_videe(const korvane::Raisonnement& r, const std::vector<int>& ids,
                const korvane::EtatRaisonnement& avant, int c, int sauf) {
    for (int y = 0; y < 9; ++y)
        if (y != sauf && (avant.candidats[c] >> y & 1) && !faux_parmi(r, ids, c, y)) return false;
    return avant.candidats[c] != 0;
}

bool unite_videe(const korvane::Raisonnement& r, const std::vector<int>& ids,
                 const korvane::EtatRaisonnement& avant, int u, int d, int sauf) {
    for (int q = 0; q < 81; ++q)
        if (q != sauf && dans_unite(q, u) && (avant.candidats[q] >> d & 1) &&
            !faux_parmi(r, ids, q, d))
            return false;
    return true;
}

// The candidates of cell q (bit d from 0) not false among `ids`.
unsigned restants(const korvane::Raisonnement& r, const std::vector<int>& ids,
                  const korvane::EtatRaisonnement& avant, int q) {
    unsigned m = 0;
    for (int y = 0; y < 9; ++y)
        if ((avant.candidats[q] >> y & 1) && !faux_parmi(r, ids, q, y)) m |= 1u << y;
    return m;
}

// Digit d of unit u confined to its meeting with unit v, which holds c and u does not.
bool intersection_juste(const korvane::Raisonnement& r, const std::vector<int>& ids,
                        const korvane::EtatRaisonnement& avant, int u, int v, int c, int d) {
    if (u < 0 || v < 0 || dans_unite(c, u) || !dans_unite(c, v)) return false;
    bool rencontre = false;
    for (int q = 0; q < 81; ++q) {
        if (!dans_unite(q, u)) continue;
        if (dans_unite(q, v))
            rencontre = true;
        else if ((avant.candidats[q] >> d & 1) && !faux_parmi(r, ids, q, d))
            return false;
    }
    return rencontre;
}

// A naked pair of unit u (two other cells left with the same two digits, d among them) or a
// hidden one (two digits other than d left in c and one other cell only).
bool paire_juste(const korvane::Raisonnement& r, const std::vector<int>& ids,
                 const korvane::EtatRaisonnement& avant, int u, int c, int d) {
    if (u < 0 || !dans_unite(c, u)) return false;
    for (int a = 0; a < 81; ++a) {
        if (a == c || !dans_unite(a, u)) continue;
        const unsigned m = restants(r, ids, avant, a);
        if (std::popcount(m) != 2 || !(m >> d & 1)) continue;
        for (int b = a + 1; b < 81; ++b)
            if (b != c && dans_unite(b, u) && restants(r, ids, avant, b) == m) return true;
    }
    unsigned places[9] = {}, ici = 0;
    int i = 0;
    for (int q = 0; q < 81; ++q) {
        if (!dans_unite(q, u)) continue;
        if (q == c) ici = 1u << i;
        for (unsigned y = restants(r, ids, avant, q); y; y &= y - 1)
            places[std::countr_zero(y)] |= 1u << i;
        ++i;
    }
    for (int y = 0; y < 9; ++y)
        for (int z = y + 1; z < 9; ++z)
            if (y != d && z != d && places[y] == places[z] && std::popcount(places[y]) == 2 &&
                (places[y] & ici))
                return true;
    return false;
}

bool lien_juste(const korvane::Raisonnement& r, const korvane::Maillon& m,
                const korvane::EtatRaisonnement& avant) {
    using korvane::Regle;
    const int c = m.noeud / 18, d = m.noeud / 2 % 9;
    const bool vrai = m.noeud & 1;
    if (!(avant.candidats[c] >> d & 1)) return false;
    auto un_vrai = [&](auto&& f) {
        for (const int i : m.appuis) {
            const int n = r.maillons[static_cast<std::size_t>(i)].noeud;
            if ((n & 1) && f(n / 18, n / 2 % 9)) return true;
        }
        return false;
    };
    switch (m.regle) {
    case Regle::hypothese:
        return m.appuis.empty();
    case Regle::voisin:
        return !vrai && un_vrai([&](int q, int y) { return y == d && voisines(q, c); });
    case Regle::exclusion:
        return !vrai && un_vrai([&](int q, int y) { return q == c && y != d; });
    case Regle::case_seule:
        return vrai && case_videe(r, m.appuis, avant, c, d);
    case Regle::unite_seule:
        for (const int u : {c / 9, 9 + c % 9, 18 + c / 27 * 3 + c % 9 / 3})
            if (vrai && unite_videe(r, m.appuis, avant, u, d, c)) return true;
        return false;
    case Regle::intersection:
        return !vrai && intersection_juste(r, m.appuis, avant, m.unite, m.unite2, c, d);
    case Regle::paire:
        return !vrai && paire_juste(r, m.appuis, avant, m.unite, c, d);
    case Regle::sous_chaine:
        // its sub-chain, checked on its own, starts from the opposite, true or false
        return m.sous_chaine >= 0;
    }
    return false;
}

// The chain's contradiction: a candidate true and false, or a cell or a unit emptied.
bool contradiction_juste(const korvane::Raisonnement& r, const korvane::Suite& s,
                         const korvane::EtatRaisonnement& avant) {
    const std::vector<int>& ids = s.contradiction;
    if (ids.size() == 2 && (r.maillons[static_cast<std::size_t>(ids[0])].noeud ^ 1) ==
                               r.maillons[static_cast<std::size_t>(ids[1])].noeud)
        return true;
    if (s.case_vide >= 0) return case_videe(r, ids, avant, s.case_vide, -1);
    if (s.unite_vide >= 0 && !ids.empty()) {
        const int d = r.maillons[static_cast<std::size_t>(ids[0])].noeud / 2 % 9;
        return unite_videe(r, ids, avant, s.unite_vide, d, -1);
    }
    return false;
}

void controle_suite(const korvane::Raisonnement& r, const korvane::Suite& s,
                    const korvane::EtatRaisonnement& avant, bool contradiction, int conclusion,
                    BilanLiens& bilan) {
    for (const int i : s.maillons) {
        const korvane::Maillon& m = r.maillons[static_cast<std::size_t>(i)];
        ++bilan.liens;
        bilan.echecs += !lien_juste(r, m, avant);
        if (m.sous_chaine >= 0)
            controle_suite(r, r.sous_chaines[static_cast<std::size_t>(m.sous_chaine)], avant, true,
                           -1, bilan);
    }
    if (contradiction)
        bilan.echecs += !contradiction_juste(r, s, avant);
    else
        bilan.echecs += r.maillons[static_cast<std::size_t>(s.maillons.back())].noeud != conclusion;
}

void mesure_liens(const korvane::EtatRaisonnement& depart, BilanLiens& bilan) {
    korvane::EtatRaisonnement etat = depart, avant = depart;
    for (const korvane::Etape& e : korvane::etapes(etat)) {
        const korvane::Raisonnement r = korvane::raisonnement_de(avant, e);
        int conclusion = -1;
        for (int c = 0; c < 81; ++c)
            if (e.retraits[c]) conclusion = (c * 9 + std::countr_zero(e.retraits[c])) * 2;
        if (e.case_placee >= 0) conclusion = (e.case_placee * 9 + e.chiffre - 1) * 2 + 1;
        // A chain step whose search, replayed, does not find its chain again counts as failed.
        if (e.technique >= korvane::Technique::x_chaine && r.branches.empty()) ++bilan.echecs;
        for (const korvane::Suite& s : r.branches)
            controle_suite(r, s, avant, r.branches.size() == 1, conclusion, bilan);
        // Sentences end with a period and a space before a capital.
        const std::string t = korvane::explique(e, avant);
        for (std::size_t debut = 0; debut < t.size();) {
            std::size_t fin = t.find(". ", debut);
            while (fin != std::string::npos && fin + 2 < t.size() &&
                   !std::isupper(static_cast<unsigned char>(t[fin + 2])))
                fin = t.find(". ", fin + 1);
            fin = fin == std::string::npos ? t.size() : fin + 1;
            if (fin - debut > bilan.plus_longue.size())
                bilan.plus_longue = t.substr(debut, fin - debut);
            debut = fin + 1;
        }
        korvane::applique(avant, e);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool texte = false, apres_singletons = false, liens = false, par_etape = false, temps = false;
    if (argc > 1 && std::string(argv[1]) == "--liens") liens = true;
    std::cout << (liens ? "fichier grilles liens échecs phrase-max(caractères)\n"
                        : "fichier grilles phrases(med p90 max) mots(med p90 max)\n");
    BilanLiens bilan;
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
        if (arg == "--liens") continue;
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
            if (liens) {
                mesure_liens(etat, bilan);
                nb_phrases.push_back(0);
                continue;
            }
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
            korvane::EtatRaisonnement avant = etat;
            for (const korvane::Etape& e : suite) {
                const std::string phrase = korvane::explique(e, avant);
                explication += phrase + "\n";
                korvane::applique(avant, e);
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
        if (liens) {
            std::cout << arg << ' ' << nb_phrases.size() << ' ' << bilan.liens << ' '
                      << bilan.echecs << ' ' << bilan.plus_longue.size() << '\n';
            if (texte) std::cout << bilan.plus_longue << '\n';
            bilan = {};
            continue;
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
