#include "solver/chemin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/grille.h"
#include "solver/candidats.h"

namespace korvane {

namespace {

// The position `etat` as the board draws it: the game's own code for the cells it decides, a
// placed value for those the steps decided, the candidates as a note elsewhere.
ListeTextes grille_de(const ListeTextes& jeu, const EtatRaisonnement& etat) {
    ListeTextes grille;
    for (int i = 0; i < nombre_cases; ++i) {
        const auto u = static_cast<size_t>(i);
        const std::string& code = jeu.lit(i);
        if (est_decidee(code)) {
            grille.ajoute(code);
        } else if (etat.valeur[u] != 0) {
            grille.ajoute(std::string(1, '0' + genre_valeur) +
                          static_cast<char>('0' + etat.valeur[u]));
        } else {
            const std::string liste = liste_candidats(etat.candidats[u]);
            grille.ajoute(std::string(1, static_cast<char>(
                                             '0' + (liste.empty() ? genre_vide : genre_notes))) +
                          liste);
        }
    }
    return grille;
}

} // namespace

std::string intitule(const EtapeChemin& etape) {
    // The name opens the row: it takes a capital.
    std::string nom = etape.technique;
    if (nom.starts_with("é"))
        nom.replace(0, std::string("é").size(), "É");
    else if (!nom.empty() && nom[0] >= 'a' && nom[0] <= 'z')
        nom[0] = static_cast<char>(nom[0] - 'a' + 'A');
    return nom + " (" + etape.cotation + ")";
}

Chemin chemin_de(const Partie& partie) {
    Chemin chemin;
    // What stops a hint stops the path, with the same verdict, marks and message.
    EtatRaisonnement etat;
    const Indice verdicts = verdicts_de(partie, etat);
    if (verdicts.issue != IssueIndice::trouve) {
        chemin.issue = verdicts.issue;
        chemin.verdict = verdicts.verdict;
        chemin.marques = verdicts.marques;
        chemin.texte = verdicts.texte;
        chemin.genre = verdicts.genre;
        return chemin;
    }
    // Each step is read in the state it starts from, as --explain reads it.
    EtatRaisonnement avant = etat;
    for (const Etape& etape : etapes(etat)) {
        EtapeChemin e;
        e.etape = etape;
        e.technique = nom_technique(etape.technique);
        e.cotation = texte_difficulte_fr(etape.difficulte);
        e.texte = explique(etape, avant);
        e.grille = grille_de(partie.grille, avant);
        const EtapeIndice cases = etape_indice(etape, avant.valeur);
        for (int i : cases.appuis) e.marques[static_cast<size_t>(i)] = Marque::appui;
        for (int i : cases.conclusions) e.marques[static_cast<size_t>(i)] = Marque::conclusion;
        chemin.etapes.push_back(std::move(e));
        applique(avant, etape);
    }

    const bool pleine = [&] {
        for (const std::uint8_t v : etat.valeur)
            if (v == 0) return false;
        return true;
    }();
    const size_t n = chemin.etapes.size();
    if (n == 0) {
        chemin.issue = IssueIndice::aucune_etape;
        chemin.texte = pleine ? "La grille est terminée : il ne reste aucune étape."
                              : "Aucune étape de raisonnement ne se présente.";
        return chemin;
    }
    chemin.issue = IssueIndice::trouve;
    chemin.complet = pleine;
    const std::string etapes_texte = n == 1 ? "1 étape" : std::to_string(n) + " étapes";
    chemin.texte = pleine ? etapes_texte + " jusqu'à la grille résolue."
                          : etapes_texte + ", puis le raisonnement s'arrête avant la fin de la "
                                           "grille.";
    return chemin;
}

} // namespace korvane
