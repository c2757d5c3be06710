// "Indice" and "Appliquer l'indice": the next step of reasoning from the player's position,
// explained in French and marked on the board, and its value placed on demand.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "model/grille.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

namespace {

using Marques = std::array<Surlignage, nombre_cases>;

// "ligne 5, colonne 2", as the engine's sentences name cells.
std::string nom_case(int indice) {
    return "ligne " + std::to_string(indice / 9 + 1) + ", colonne " +
           std::to_string(indice % 9 + 1);
}

// The note's digits as a candidate mask; 0 for a cell without a note.
std::uint16_t masque_note(const std::string& code) {
    if (code.empty() || code[0] != '0' + genre_notes) return 0;
    std::uint16_t masque = 0;
    for (size_t i = 1; i < code.size(); ++i)
        if (code[i] >= '1' && code[i] <= '9')
            masque = static_cast<std::uint16_t>(masque | 1u << (code[i] - '1'));
    return masque;
}

bool dans_unite(int indice, int unite) {
    if (unite < 9) return indice / 9 == unite;
    if (unite < 18) return indice % 9 == unite - 9;
    return indice / 27 * 3 + indice % 9 / 3 == unite - 18;
}

bool voisines(int a, int b) {
    return a != b &&
           (a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3));
}

// The decided cells a single rests on, which the engine does not list: the rest of the unit for
// the last free cell, the cells holding the digit that shut it out of the unit's other open cells
// for a hidden single, the decided neighbours for a naked single.
std::vector<int> appuis_du_singleton(const Etape& etape,
                                     const std::array<std::uint8_t, nombre_cases>& valeurs) {
    std::vector<int> cases;
    const int cible = etape.case_placee;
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
            if (valeur != etape.chiffre || etape.unite < 0) break;
            for (int j = 0; j < nombre_cases && !appui; ++j)
                appui = j != cible && dans_unite(j, etape.unite) &&
                        valeurs[static_cast<size_t>(j)] == 0 && voisines(i, j);
            break;
        case Technique::singleton_nu:
            appui = voisines(i, cible);
            break;
        default:
            break;
        }
        if (appui) cases.push_back(i);
    }
    return cases;
}

} // namespace

void TForm1::Indice1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information, OK);
        return;
    }
    if (indice_.indice >= 0 && !partie.mode_conception && indice_.grille == partie.grille) {
        Appliquerindice1Click();
        return;
    }
    montre_indice();
}

void TForm1::Appliquerindice1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information, OK);
        return;
    }
    const bool en_attente =
        indice_.indice >= 0 && !partie.mode_conception && indice_.grille == partie.grille;
    if (!en_attente && !montre_indice()) return;

    const int indice = indice_.indice;
    const std::string texte(1, static_cast<char>('0' + indice_.chiffre));
    indice_ = {};
    // As if the player had selected the cell and committed the value there: the cell left is
    // logged, and this one when it is left in turn.
    deplace_case_courante(indice);
    partie.valide(indice, texte);
    vue.texte_case = texte;
    conclut_valeur(indice);
}

bool TForm1::montre_indice() {
    indice_ = {};
    // A hint needs the one solution of the givens; otherwise the designer's verdict says why.
    // Conflicting givens first: the search of completions is only sound on givens that agree.
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(partie.grille, Decidees::donnees);
    if (std::find(conflits.begin(), conflits.end(), true) != conflits.end()) {
        Verifiergrille1Click();
        return false;
    }
    const Completions trouvees = completions_des_donnees(partie.grille);
    if (trouvees.nombre != 1) {
        Verifiergrille1Click();
        return false;
    }

    // Wrong values first: no reasoning goes on from them.
    Marques marques{};
    std::vector<int> fausses;
    std::array<std::uint8_t, nombre_cases> valeurs{};
    std::array<std::uint16_t, nombre_cases> masques{};
    bool notes_justes = true;
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = partie.grille.lit(i);
        const auto u = static_cast<size_t>(i);
        const int solution = trouvees.premiere[u];
        if (est_decidee(code)) {
            const int valeur = chiffre_decide(code);
            valeurs[u] = static_cast<std::uint8_t>(valeur);
            if (valeur != solution) {
                marques[u] = Surlignage::fausse;
                fausses.push_back(i);
            }
        } else {
            masques[u] = masque_note(code);
            if (masques[u] != 0 && !(masques[u] & 1u << (solution - 1))) notes_justes = false;
        }
    }
    if (!fausses.empty()) {
        pose_surlignage(marques);
        std::string texte =
            fausses.size() == 1 ? "Cette valeur est fausse : " : "Ces valeurs sont fausses : ";
        for (size_t k = 0; k < fausses.size(); ++k)
            texte += (k == 0 ? "" : " ; ") + std::string("le ") +
                     std::to_string(valeurs[static_cast<size_t>(fausses[k])]) + " en " +
                     nom_case(fausses[k]);
        texte += fausses.size() == 1
                     ? ".\nCorrigez-la d'abord : l'indice part des valeurs justes."
                     : ".\nCorrigez-les d'abord : l'indice part des valeurs justes.";
        boite().message_dlg(texte, TypeMessage::Avertissement, OK);
        return false;
    }

    // Notes count as candidates only when none of them leaves out the solution's digit.
    const EtatRaisonnement etat = etat_de(valeurs, notes_justes ? &masques : nullptr);
    const std::vector<Etape> suite = etapes_jusqu_au_placement(etat);
    if (suite.empty()) {
        pose_surlignage(marques);
        const bool pleine =
            std::none_of(valeurs.begin(), valeurs.end(), [](std::uint8_t v) { return v == 0; });
        boite().message_dlg(pleine ? "La grille est terminée : il n'y a plus d'indice."
                                   : "Aucune étape de raisonnement ne se présente.",
                            TypeMessage::Information, OK);
        return false;
    }

    std::string techniques;
    std::string phrases;
    for (const Etape& etape : suite) {
        const std::string nom = nom_technique(etape.technique);
        if (techniques.find(nom) == std::string::npos)
            techniques += (techniques.empty() ? "" : ", puis ") + nom;
        phrases += "\n" + explique(etape);
        for (int i = 0; i < nombre_cases; ++i) {
            const auto u = static_cast<size_t>(i);
            if (etape.retraits[u] != 0 || etape.case_placee == i)
                marques[u] = Surlignage::conclusion;
            else if (etape.appuis[u] != 0 && marques[u] == Surlignage::aucun)
                marques[u] = Surlignage::appui;
        }
        for (int i : appuis_du_singleton(etape, valeurs))
            if (marques[static_cast<size_t>(i)] == Surlignage::aucun)
                marques[static_cast<size_t>(i)] = Surlignage::appui;
    }
    const Etape& derniere = suite.back();
    std::string texte = "Indice : " + techniques + phrases;
    const bool place = derniere.case_placee >= 0;
    if (place && !partie.mode_conception) {
        indice_ = {partie.grille, derniere.case_placee, derniere.chiffre};
        texte += "\n\nCtrl+I une seconde fois ou « Appliquer l'indice » pose le " +
                 std::to_string(derniere.chiffre) + " en " + nom_case(derniere.case_placee) + ".";
    }
    pose_surlignage(marques);
    boite().message_dlg(texte, TypeMessage::Information, OK);
    return place && !partie.mode_conception;
}

} // namespace korvane
