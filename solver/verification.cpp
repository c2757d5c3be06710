#include "solver/verification.h"

#include "model/voisinage.h"
#include "solver/compte.h"
#include "solver/recherche_libre.h"

namespace korvane {

std::array<bool, 81> cases_en_conflit(const GrilleDepart& grille) {
    std::array<bool, 81> conflit{};
    for (int i = 0; i < 81; ++i) {
        if (!grille.decidee[i] || !grille.chiffre[i]) continue;
        for (const int p : pairs[i])
            if (grille.decidee[p] && grille.chiffre[p] == grille.chiffre[i]) conflit[i] = true;
    }
    return conflit;
}

std::array<bool, 81> cases_en_conflit(const ListeTextes& grille, Decidees decidees) {
    return cases_en_conflit(depart_de(grille.entrees(), decidees));
}

Completions completions(const GrilleDepart& depart, ControleRecherche* controle) {
    plan::Noeud racine;
    plan::Regles regles;
    plan::charge(depart, racine, regles);
    std::uint8_t tampon[2][81] = {};
    RechercheLibre libre(regles, racine.ouvertes);
    RechercheLibre::Options options;
    options.limite = 2;
    options.tampon = tampon;
    options.capacite = 2;
    if (controle) options.annulee = &controle->annulee;
    Completions c;
    c.nombre = static_cast<int>(libre.compte(racine, options));
    c.interrompue = libre.interrompue() && c.nombre < 2;
    if (controle) controle->solutions.store(static_cast<std::uint64_t>(c.nombre));
    std::array<std::uint8_t, 81>* const sorties[2] = {&c.premiere, &c.seconde};
    for (int k = 0; k < c.nombre && !c.interrompue; ++k)
        for (int i = 0; i < 81; ++i)
            (*sorties[k])[i] = depart.decidee[i] ? depart.chiffre[i] : tampon[k][i];
    return c;
}

Completions completions_des_donnees(const ListeTextes& grille, ControleRecherche* controle) {
    return completions(depart_de(grille.entrees(), Decidees::donnees), controle);
}

void verifie_grilles(const std::vector<GrilleDepart>& grilles, int fils,
                     const std::function<void(std::size_t, Verdict)>& rend) {
    // Conflicts first, on this thread; the other grids are counted up to 2 on the threads.
    std::vector<bool> conflit(grilles.size());
    std::vector<GrilleDepart> a_compter;
    std::vector<std::size_t> numero;
    for (std::size_t i = 0; i < grilles.size(); ++i) {
        for (const bool c : cases_en_conflit(grilles[i])) conflit[i] = conflit[i] || c;
        if (conflit[i]) continue;
        a_compter.push_back(grilles[i]);
        numero.push_back(i);
    }
    std::size_t suivante = 0;
    const auto rend_conflits = [&](std::size_t jusqua) {
        for (; suivante < jusqua; ++suivante) rend(suivante, Verdict::conflit);
    };
    compte_grilles(a_compter, 2, fils, [&](std::size_t k, std::uint64_t n) {
        rend_conflits(numero[k]);
        rend(numero[k], n == 0 ? Verdict::aucune : n == 1 ? Verdict::unique : Verdict::plusieurs);
        suivante = numero[k] + 1;
    });
    rend_conflits(grilles.size());
}

} // namespace korvane
