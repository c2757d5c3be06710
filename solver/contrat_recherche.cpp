#include "solver/contrat_recherche.h"

#include "model/grille.h"

namespace korvane {

ErreurTailleGrille::ErreurTailleGrille(int cases)
    : Erreur("La grille doit compter 81 cases (elle en compte " + std::to_string(cases) + ")") {}

GrilleDepart depart_de(std::span<const std::string> codes, Decidees decidees) {
    if (codes.size() != nombre_cases) throw ErreurTailleGrille(static_cast<int>(codes.size()));
    GrilleDepart d;
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = codes[static_cast<std::size_t>(i)];
        d.decidee[i] = decidees == Decidees::donnees ? est_donnee(code) : est_decidee(code);
        if (d.decidee[i]) d.chiffre[i] = static_cast<std::uint8_t>(chiffre_decide(code));
    }
    return d;
}

GrilleDepart depart_de(const std::uint8_t* chiffres) {
    GrilleDepart d;
    for (int i = 0; i < nombre_cases; ++i) {
        d.decidee[i] = chiffres[i] != 0;
        d.chiffre[i] = chiffres[i];
    }
    return d;
}

} // namespace korvane
