// Typing into the current cell, and committing a one-value note by double click.
#include <algorithm>
#include <array>

#include "app/tform1.h"
#include "model/conversion.h"
#include "model/texte.h"
#include "solver/candidats.h"
#include "solver/verification.h"

namespace korvane {

bool TForm1::case_courante_editable() const {
    return etat.grille_presente && etat.case_courante >= 0 &&
           etat.case_courante < etat.grille.nombre();
}

void TForm1::FormKeyPress(char caractere) {
    evenement_saisie_ = true;
    if (!case_courante_editable()) return;
    const int courante = etat.case_courante;
    etat.texte_case = decode_case(etat.grille, courante).contenu;
    const std::string precedent = etat.texte_case;

    if ((caractere >= '0' && caractere <= '9') || (caractere == ',' && !etat.mode_conception))
        etat.texte_case += caractere;
    if (caractere == '\b' && !etat.texte_case.empty()) etat.texte_case.pop_back();

    // The part after the last comma is empty or a single value 1 to 9.
    const size_t virgule = etat.texte_case.rfind(',');
    const std::string dernier =
        virgule == std::string::npos ? etat.texte_case : etat.texte_case.substr(virgule + 1);
    if (!dernier.empty()) {
        const auto valeur = entier_depuis_texte(dernier);
        if (!valeur || *valeur < 1 || *valeur > 9) etat.texte_case = precedent;
    }

    const int genre = etat.texte_case.empty() ? genre_vide
                      : etat.mode_conception  ? genre_donnee
                                              : genre_notes;
    etat.grille.remplace(courante, std::to_string(genre) + etat.texte_case);
    affiche_case(courante, genre, etat.texte_case);
}

void TForm1::FormDblClick() {
    if (!case_courante_editable() || etat.mode_conception) return;
    const int courante = etat.case_courante;
    if (decode_case(etat.grille, courante).genre != genre_notes) return;
    if (etat.texte_case.empty() || etat.texte_case.find(',') != std::string::npos) return;

    etat.grille.remplace(courante, "2" + etat.texte_case);
    affiche_case(courante, genre_valeur, etat.texte_case);

    const ResultatAnalyse analyse = analyse_grille(etat.grille);
    if (analyse.unique != -1 || analyse.moins != -1) {
        boite_.texte_panneau(2, texte_nombre_coups(etat.coups.nombre()));
        return;
    }
    // No open cell is left before the first dead one: the grid is finished, or wrong. A
    // finished grid is only praised when no row, column or box repeats a digit.
    const std::array<bool, nombre_cases> conflits =
        cases_en_conflit(etat.grille, Decidees::donnees_et_valeurs);
    const bool sans_repetition =
        std::find(conflits.begin(), conflits.end(), true) == conflits.end();
    if (analyse.morte == -1 && sans_repetition) {
        deplace_case_courante(courante);
        boite_.message_dlg("Solution trouvée, Bravo !!!!!", TypeMessage::Information, OK);
    } else {
        boite_.message_dlg("Il y a au moins une erreur", TypeMessage::Erreur, OK);
    }
}

} // namespace korvane
