// Finds a worked example of each technique in files of puzzles: the position (as the board's
// cell codes: givens, values the earlier steps placed, candidates as notes) from which the
// reasoning engine's next step is the first of that technique met. Prints each row of
// solver/exemples_techniques.inc as it is found (so that a long run can be stopped), the
// technique by its number; at the end, the techniques met nowhere on standard error.
//
//   korvane-exemples tests/solver/notees/*.txt bench/difficiles-375.txt
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "solver/candidats.h"
#include "solver/raisonnement.h"

namespace {

using namespace korvane;

constexpr int nombre_techniques = static_cast<int>(Technique::chaines_imbriquees) + 1;

std::string position(const std::array<std::uint8_t, 81>& donnees, const EtatRaisonnement& etat) {
    std::string codes;
    for (int i = 0; i < 81; ++i) {
        if (i) codes += ' ';
        if (donnees[i])
            codes += "1" + std::to_string(donnees[i]);
        else if (etat.valeur[i])
            codes += "2" + std::to_string(etat.valeur[i]);
        else
            codes += "3" + liste_candidats(etat.candidats[i]);
    }
    return codes;
}

} // namespace

int main(int argc, char** argv) {
    std::array<std::string, nombre_techniques> trouves;
    for (int a = 1; a < argc; ++a) {
        std::ifstream fichier(argv[a]);
        std::string ligne;
        while (std::getline(fichier, ligne)) {
            if (ligne.size() < 81) continue;
            std::array<std::uint8_t, 81> donnees{};
            bool grille = true;
            for (int i = 0; i < 81; ++i) {
                const char c = ligne[i];
                if (c == '.' || c == '0') continue;
                if (c < '1' || c > '9')
                    grille = false;
                else
                    donnees[i] = static_cast<std::uint8_t>(c - '0');
            }
            if (!grille) continue;
            EtatRaisonnement etat = etat_de(donnees);
            Etape etape;
            while (prochaine_etape(etat, etape)) {
                const int t = static_cast<int>(etape.technique);
                if (trouves[t].empty()) {
                    trouves[t] = position(donnees, etat);
                    std::cout << "    {Technique::" << t << ", \"" << trouves[t] << "\"},"
                              << std::endl;
                }
                applique(etat, etape);
            }
        }
    }
    for (int t = 0; t < nombre_techniques; ++t)
        if (trouves[t].empty())
            std::cerr << "aucun exemple : " << nom_technique(static_cast<Technique>(t)) << '\n';
}
