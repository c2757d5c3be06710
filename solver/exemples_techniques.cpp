/*
 * Turns a stored position into the step the reasoning engine takes from it, ready for display. The
 * table is built at compile time; etape_exemple parses one entry, rebuilds the engine's state,
 * asks for one step and checks its technique. Rating, sentence and marks are then computed from
 * that step, so an entry holds nothing but the position and its expected technique.
 */
#include "solver/exemples_techniques.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/grille.h"
#include "solver/indice.h"

namespace korvane {

namespace {

// Found by bench/exemples_techniques.cpp from the first puzzle, in file order, whose solution
// uses the technique.
constexpr ExempleTechnique exemples[] = {
#include "solver/exemples_techniques.inc"
};

} // namespace

std::span<const ExempleTechnique> exemples_techniques() {
    return exemples;
}

EtapeChemin etape_exemple(const ExempleTechnique& exemple) {
    std::istringstream flux(exemple.position);
    std::vector<std::string> codes;
    for (std::string code; flux >> code;) codes.push_back(code);
    if (codes.size() != nombre_cases) throw std::invalid_argument("exemple : 81 cases attendues");
    std::array<std::uint8_t, 81> valeurs{};
    std::array<std::uint16_t, 81> masques{};
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        // A two-character code starting with 1 or 2 is a filled cell: "17" gives the value 7.
        // Otherwise the digits after the first character are candidates: a tail of "47" sets bits
        // 3 and 6.
        if ((code[0] == '1' || code[0] == '2') && code.size() == 2)
            valeurs[i] = static_cast<std::uint8_t>(code[1] - '0');
        else
            for (const char c : code.substr(1))
                if (c >= '1' && c <= '9') masques[i] |= static_cast<std::uint16_t>(1u << (c - '1'));
    }
    const EtatRaisonnement avant = etat_de(valeurs, &masques);
    Etape etape;
    if (!prochaine_etape(avant, etape) || etape.technique != exemple.technique)
        throw std::invalid_argument("exemple : l'étape n'est pas de sa technique");
    EtapeChemin e;
    e.etape = etape;
    e.technique = nom_technique(etape.technique);
    e.cotation = texte_difficulte_fr(etape.difficulte);
    e.texte = explique(etape, avant);
    e.grille = ListeTextes(codes);
    const EtapeIndice cases = etape_indice(etape, avant.valeur);
    for (int i : cases.appuis) e.marques[static_cast<size_t>(i)] = Marque::appui;
    // Written after the supports, so a cell in both lists ends up marked as a conclusion.
    for (int i : cases.conclusions) e.marques[static_cast<size_t>(i)] = Marque::conclusion;
    return e;
}

} // namespace korvane
