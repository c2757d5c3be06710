/*
 * Turns a player's position into a hint: marked cells, a French message and, when the reasoning
 * reaches one, a value to place. verdicts_de runs first and settles everything that rules out
 * reasoning; only when its issue is `trouve` does it fill the reasoning state. indice_de then
 * takes the steps up to a placement from that state and replays them one by one on a copy, so that
 * each is explained from the candidates it really starts from. etape_indice sorts the cells of one
 * step into supports and conclusions, and the marks of the whole grid are merged from those lists
 * at the end.
 */
#include "solver/indice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/grille.h"
#include "model/voisinage.h"

namespace korvane {

// Row and column count from 0 in the model and from 1 in the name: row 4, column 1 gives "L5C2".
std::string nom_case(int indice) {
    return {'L', static_cast<char>('1' + ligne_de(indice)), 'C',
            static_cast<char>('1' + colonne_de(indice))};
}

namespace {

// The note's digits as a candidate mask; 0 for a cell without a note.
std::uint16_t masque_note(const std::string& code) {
    // The first character of a code is its kind; only what follows it is read as digits.
    if (code.empty() || code[0] != '0' + genre_notes) return 0;
    std::uint16_t masque = 0;
    // Digit d sets bit d - 1, so a note of 1 and 3 gives binary 101, that is 5. A repeated digit
    // changes nothing and other characters are skipped.
    for (size_t i = 1; i < code.size(); ++i)
        if (code[i] >= '1' && code[i] <= '9')
            masque = static_cast<std::uint16_t>(masque | 1u << (code[i] - '1'));
    return masque;
}

// The decided cells a single rests on, which the engine does not list: the rest of the unit for
// the last free cell, the cells holding the digit that shut it out of the unit's other open cells
// for a hidden single, the decided neighbours for a naked single.
std::vector<int> appuis_du_singleton(const Etape& etape,
                                     const std::array<std::uint8_t, nombre_cases>& valeurs) {
    std::vector<int> cases;
    const int cible = etape.case_placee;
    // Going through the cells by rising index leaves the list sorted, which the binary search in
    // etape_indice depends on.
    for (int i = 0; i < nombre_cases; ++i) {
        const int valeur = valeurs[static_cast<size_t>(i)];
        if (valeur == 0 || i == cible) continue;
        bool appui = false;
        switch (etape.technique) {
        case Technique::derniere_case:
            appui = etape.unite >= 0 && dans_unite(i, etape.unite);
            break;
        case Technique::singleton_cache_carre:
        case Technique::singleton_cache_ligne:
            // This leaves the switch with `appui` still false: a cell holding another digit
            // explains nothing about a hidden single.
            if (valeur != etape.chiffre || etape.unite < 0) break;
            // One open cell of the unit, other than the target, seen by cell i is enough. A cell
            // holding the digit but seeing none of them shuts it out of nowhere useful and is left
            // out.
            for (const int j : unites[static_cast<size_t>(etape.unite)])
                appui = appui ||
                        (j != cible && valeurs[static_cast<size_t>(j)] == 0 && sont_pairs(i, j));
            break;
        case Technique::singleton_nu:
            appui = sont_pairs(i, cible);
            break;
        default:
            break;
        }
        if (appui) cases.push_back(i);
    }
    return cases;
}

} // namespace

// Fills only the step and its two cell lists; candidates, figure and sentences are left to the
// caller. A cell can land in both lists, and indice_de decides which mark wins.
EtapeIndice etape_indice(const Etape& etape,
                         const std::array<std::uint8_t, nombre_cases>& valeurs) {
    EtapeIndice e;
    e.etape = etape;
    const std::vector<int> singleton = appuis_du_singleton(etape, valeurs);
    for (int i = 0; i < nombre_cases; ++i) {
        const auto u = static_cast<size_t>(i);
        if (etape.retraits[u] != 0 || etape.case_placee == i) e.conclusions.push_back(i);
        if (etape.appuis[u] != 0 || std::binary_search(singleton.begin(), singleton.end(), i))
            e.appuis.push_back(i);
    }
    return e;
}

// The checks run from the most basic to the finest and the first that fails returns, so a result
// carries one kind of trouble. `etat` is written on the last path only: read it when the issue is
// `trouve`.
Indice verdicts_de(const Partie& partie, EtatRaisonnement& etat) {
    Indice indice;
    if (!partie.grille_presente) {
        indice.texte = "Il n'y a pas de grille à vérifier.";
        return indice;
    }
    // A hint needs the one solution of the givens; otherwise the designer's verdict says why.
    // Conflicting givens first: the search of completions is only sound on givens that agree.
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(partie.grille, Decidees::donnees);
    if (std::find(conflits.begin(), conflits.end(), true) != conflits.end()) {
        indice.issue = IssueIndice::a_verifier;
        indice.verdict = Verdict::conflit;
        return indice;
    }
    const Completions trouvees = completions_des_donnees(partie.grille);
    // Past this test `premiere` is the only solution, and the comparisons below can treat it as
    // the truth.
    if (trouvees.nombre != 1) {
        indice.issue = IssueIndice::a_verifier;
        indice.verdict = trouvees.nombre == 0 ? Verdict::aucune : Verdict::plusieurs;
        return indice;
    }

    // Wrong values first: no reasoning goes on from them.
    std::array<std::uint8_t, nombre_cases> valeurs{};
    std::array<std::uint16_t, nombre_cases> masques{};
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = partie.grille.lit(i);
        const auto u = static_cast<size_t>(i);
        const int solution = trouvees.premiere[u];
        if (est_decidee(code)) {
            const int valeur = chiffre_decide(code);
            valeurs[u] = static_cast<std::uint8_t>(valeur);
            if (valeur != solution) indice.fausses.push_back(i);
        } else {
            masques[u] = masque_note(code);
            // A mask of 0 means no note, which is not an error. With a solution of 6 the bit
            // tested is 32: a note of 2 and 6 (34) passes, a note of 2 and 4 (10) is wrong.
            if (masques[u] != 0 && !(masques[u] & 1u << (solution - 1)))
                indice.notes_fausses.push_back(i);
        }
    }
    if (!indice.fausses.empty()) {
        const std::vector<int>& fausses = indice.fausses;
        indice.issue = IssueIndice::valeurs_fausses;
        for (int i : fausses) indice.marques[static_cast<size_t>(i)] = Marque::fausse;
        std::string& texte = indice.texte;
        texte = fausses.size() == 1 ? "Cette valeur est fausse : " : "Ces valeurs sont fausses : ";
        // Commas separate the items and " et " comes before the last: "le 3 en L1C1, le 5 en L2C4
        // et le 7 en L9C9". The explicit std::string is needed because two C strings cannot be
        // added.
        for (size_t k = 0; k < fausses.size(); ++k)
            texte += (k == 0                    ? ""
                      : k + 1 == fausses.size() ? " et "
                                                : ", ") +
                     std::string("le ") + std::to_string(valeurs[static_cast<size_t>(fausses[k])]) +
                     " en " + nom_case(fausses[k]);
        texte += fausses.size() == 1
                     ? ".\nCorrigez-la d'abord : l'indice part des valeurs justes."
                     : ".\nCorrigez-les d'abord : l'indice part des valeurs justes.";
        indice.genre = GenreMessage::avertissement;
        return indice;
    }

    // Wrong notes next, named by their cells only: the hint does not give the digit away.
    if (!indice.notes_fausses.empty()) {
        const std::vector<int>& fausses = indice.notes_fausses;
        indice.issue = IssueIndice::notes_fausses;
        std::vector<std::string> noms;
        for (int i : fausses) {
            indice.marques[static_cast<size_t>(i)] = Marque::fausse;
            noms.push_back(nom_case(i));
        }
        std::string cases;
        for (size_t k = 0; k < noms.size(); ++k)
            cases += (k == 0 ? "" : k + 1 == noms.size() ? " et " : ", ") + noms[k];
        indice.texte = fausses.size() == 1
                           ? "La note de la case " + cases + " écarte le bon chiffre."
                           : "Les notes des cases " + cases + " écartent le bon chiffre.";
        indice.genre = GenreMessage::avertissement;
        return indice;
    }

    // Reached only when every placed value agrees with the solution and every note keeps its
    // digit, so the state handed to the reasoning still admits the solution.
    etat = etat_de(valeurs, &masques);
    indice.issue = IssueIndice::trouve;
    return indice;
}

Indice indice_de(const Partie& partie) {
    EtatRaisonnement etat;
    Indice indice = verdicts_de(partie, etat);
    if (indice.issue != IssueIndice::trouve) return indice;
    const std::array<std::uint8_t, nombre_cases>& valeurs = etat.valeur;
    const std::vector<Etape> suite = etapes_jusqu_au_placement(etat);
    if (suite.empty()) {
        // An empty list covers two cases, told apart by whether an open cell remains.
        indice.issue = IssueIndice::aucune_etape;
        const bool pleine =
            std::none_of(valeurs.begin(), valeurs.end(), [](std::uint8_t v) { return v == 0; });
        indice.texte = pleine ? "La grille est terminée : il n'y a plus d'indice."
                              : "Aucune étape de raisonnement ne se présente.";
        return indice;
    }

    indice.issue = IssueIndice::trouve;
    std::string techniques;
    std::string phrases;
    // Each step is read in the state it starts from: its chains then state every link.
    EtatRaisonnement pas = etat;
    for (const Etape& etape : suite) {
        const std::string nom = nom_technique(etape.technique);
        if (techniques.find(nom) == std::string::npos)
            techniques += (techniques.empty() ? "" : ", puis ") + nom;
        // The starting `valeurs` serve for every step, since the list ends at the first placement
        // and no cell is decided before it.
        EtapeIndice e = etape_indice(etape, valeurs);
        e.candidats = pas.candidats;
        e.figure = figure_de(etape);
        e.resume = resume_etape(etape);
        e.texte = explique(etape, pas);
        phrases += "\n" + e.texte;
        indice.etapes.push_back(std::move(e));
        // Must stay last in the loop: the candidates and the explanation above describe the
        // position before the step.
        applique(pas, etape);
    }
    // A cell any step concludes on is a conclusion, whatever another step rests on there.
    for (const EtapeIndice& etape : indice.etapes) {
        for (int i : etape.appuis) indice.marques[static_cast<size_t>(i)] = Marque::appui;
    }
    // This second pass has to follow the first, because it overwrites the support marks on shared
    // cells.
    for (const EtapeIndice& etape : indice.etapes) {
        for (int i : etape.conclusions) indice.marques[static_cast<size_t>(i)] = Marque::conclusion;
    }

    const Etape& derniere = suite.back();
    indice.texte = "Indice : " + techniques + phrases;
    // The last step may only remove candidates when reasoning stops short of a placement;
    // `case_a_poser` then stays -1. In design mode the steps and text are still given, but no
    // value is offered for placing.
    if (derniere.case_placee >= 0 && !partie.mode_conception) {
        indice.case_a_poser = derniere.case_placee;
        indice.chiffre = derniere.chiffre;
    }
    return indice;
}

} // namespace korvane
