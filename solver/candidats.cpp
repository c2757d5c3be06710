#include "solver/candidats.h"

#include <string_view>

#include "model/conversion.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "model/voisinage.h"

namespace korvane {

namespace {

// Marks the value of a decided peer in `pris` (bit d - 1 for digit d). The value is the text
// after the kind digit up to the first "/"; one outside 1 to 9 marks nothing.
void note_pair(const ListeTextes& grille, int pair, unsigned& pris) {
    const std::string& code = grille.lit(pair);
    if (!est_decidee(code)) return;
    const int v = convertit_entier(texte_valeur(code));
    if (v >= 1 && v <= 9) pris |= 1u << (v - 1);
}

} // namespace

std::string candidats(const ListeTextes& grille, int indice) {
    if (indice < 0 || indice >= nombre_cases) throw ErreurIndiceListe(indice);
    unsigned pris = 0;
    for (const int pair : pairs[indice]) note_pair(grille, pair, pris);

    return liste_candidats(~pris & 0x1FFu);
}

std::string liste_candidats(unsigned masque) {
    std::string liste;
    for (int d = 1; d <= 9; ++d) {
        if (!(masque & (1u << (d - 1)))) continue;
        if (!liste.empty()) liste += ',';
        liste += static_cast<char>('0' + d);
    }
    return liste;
}

ResultatAnalyse analyse_grille(const ListeTextes& grille) {
    ResultatAnalyse r;
    int compte_moins = 0; // 0: no fewest count held yet
    for (int i = 0; i < grille.nombre() && r.morte == -1; ++i) {
        if (!est_ouverte(grille.lit(i))) continue;
        const std::string liste = candidats(grille, i);
        if (liste.empty()) {
            r.morte = i;
        } else if (liste.find(',') == std::string::npos) {
            if (r.unique == -1) r.unique = i;
        } else {
            // Nine open values never make the fewest cell.
            const int k = static_cast<int>(liste.size() + 1) / 2;
            if (k <= 8 && (compte_moins == 0 || k < compte_moins)) {
                r.moins = i;
                compte_moins = k;
            }
        }
    }
    return r;
}

} // namespace korvane
