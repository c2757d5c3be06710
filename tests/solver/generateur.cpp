#include "generateur.h"

#include <algorithm>
#include <numeric>

#include "solver/resout.h"

namespace korvane::test {

namespace {

// The solution count when it is at most `maximum`, else -1.
long long compte_borne(const ListeTextes& grille, int maximum) {
    ControleRecherche controle;
    controle.limite = static_cast<std::uint64_t>(maximum) + 1;
    const ResultatRecherche r = compte_solutions(grille, &controle);
    return r.interrompue ? -1 : static_cast<long long>(r.solutions);
}

std::string chiffre(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

} // namespace

std::vector<int> solution_aleatoire(std::mt19937& aleas) {
    std::vector<int> chiffres(9), lignes, colonnes;
    std::iota(chiffres.begin(), chiffres.end(), 1);
    std::shuffle(chiffres.begin(), chiffres.end(), aleas);
    // Rows permuted within bands and bands among themselves; the same for columns.
    auto ordre = [&] {
        std::vector<int> bandes{0, 1, 2}, resultat;
        std::shuffle(bandes.begin(), bandes.end(), aleas);
        for (int b : bandes) {
            std::vector<int> dans{0, 1, 2};
            std::shuffle(dans.begin(), dans.end(), aleas);
            for (int i : dans) resultat.push_back(3 * b + i);
        }
        return resultat;
    };
    lignes = ordre();
    colonnes = ordre();
    std::vector<int> grille(81);
    for (int l = 0; l < 9; ++l)
        for (int c = 0; c < 9; ++c) {
            const int r = lignes[l], k = colonnes[c];
            grille[c + 9 * l] = chiffres[(r * 3 + r / 3 + k) % 9];
        }
    return grille;
}

ListeTextes grille_de(const std::vector<int>& solution, const std::vector<bool>& donnee) {
    ListeTextes grille;
    for (int i = 0; i < 81; ++i) grille.ajoute(donnee[i] ? "1" + chiffre(solution[i]) : "0");
    return grille;
}

std::vector<ListeTextes> grilles_variees(std::mt19937& aleas, int nombre, int maximum) {
    std::vector<ListeTextes> grilles;
    std::uniform_int_distribution<int> cellule(0, 80), valeur(1, 9), cent(0, 99);
    while (static_cast<int>(grilles.size()) < nombre) {
        const std::vector<int> solution = solution_aleatoire(aleas);
        std::vector<bool> donnee(81, true);
        std::vector<int> ordre(81);
        std::iota(ordre.begin(), ordre.end(), 0);
        std::shuffle(ordre.begin(), ordre.end(), aleas);
        const int retraits = std::uniform_int_distribution<int>(0, 64)(aleas);
        for (int k = 0; k < retraits; ++k) {
            donnee[ordre[k]] = false;
            if (compte_borne(grille_de(solution, donnee), maximum) < 0) donnee[ordre[k]] = true;
        }
        ListeTextes grille = grille_de(solution, donnee);

        const int sorte = cent(aleas);
        if (sorte < 30) {
            // Givens that break the rules, anywhere.
            const int n = 1 + cent(aleas) % 3;
            for (int k = 0; k < n; ++k)
                grille.remplace(cellule(aleas), "1" + chiffre(valeur(aleas)));
        } else if (sorte < 55) {
            // The player's notes, right or wrong, and placed values, mostly right.
            static const char* const notes[] = {"31,5", "3,", "39", "31,2,3,4,5,6,7,8,9", "3"};
            for (int k = 0; k < 6; ++k) {
                const int i = cellule(aleas);
                if (grille.lit(i) != "0") continue;
                if (k % 2)
                    grille.remplace(i, notes[cent(aleas) % 5]);
                else
                    grille.remplace(i,
                                    "2" + chiffre(cent(aleas) < 70 ? solution[i] : valeur(aleas)));
            }
        } else if (sorte < 60) {
            // Decided cells whose value lies outside 1 to 9 hide nothing from their peers.
            static const char* const codes[] = {"10", "2$A", "1-3", "25/7", "112"};
            grille.remplace(cellule(aleas), codes[cent(aleas) % 5]);
        } else if (sorte < 63) {
            // Every cell decided, with or without a clash.
            for (int i = 0; i < 81; ++i) grille.remplace(i, "1" + chiffre(solution[i]));
            if (cent(aleas) < 50) grille.remplace(cellule(aleas), "2" + chiffre(valeur(aleas)));
        }
        if (compte_borne(grille, maximum) >= 0) grilles.push_back(std::move(grille));
    }
    return grilles;
}

} // namespace korvane::test
