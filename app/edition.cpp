// Typing into the current cell, committing a one-value note by double click, and filling every
// open cell's note with its candidates.
#include <algorithm>
#include <array>

#include "app/tform1.h"
#include "model/conversion.h"
#include "model/texte.h"
#include "solver/candidats.h"
#include "solver/verification.h"

namespace korvane {

void TForm1::FormKeyPress(char caractere) {
    evenement_saisie_ = true;
    if (!partie.case_courante_editable()) return;
    const int courante = partie.case_courante;
    std::string& texte = vue.texte_case;
    texte = decode_case(partie.grille, courante).contenu;
    const std::string precedent = texte;

    if ((caractere >= '0' && caractere <= '9') || (caractere == ',' && !partie.mode_conception))
        texte += caractere;
    if (caractere == '\b' && !texte.empty()) texte.pop_back();

    // The part after the last comma is empty or a single value 1 to 9.
    const size_t virgule = texte.rfind(',');
    const std::string dernier = virgule == std::string::npos ? texte : texte.substr(virgule + 1);
    if (!dernier.empty()) {
        const auto valeur = entier_depuis_texte(dernier);
        if (!valeur || *valeur < 1 || *valeur > 9) texte = precedent;
    }

    partie.ecrit(courante, texte);
}

void TForm1::FormDblClick() {
    if (!partie.case_courante_editable() || partie.mode_conception) return;
    const int courante = partie.case_courante;
    const std::string& texte = vue.texte_case;
    if (decode_case(partie.grille, courante).genre != genre_notes) return;
    if (texte.empty() || texte.find(',') != std::string::npos) return;

    partie.valide(courante, texte);
    // "Mettre à jour les notes": the digit leaves the notes around it, in the same step of
    // undo as the value, since the event records the whole change as one.
    if (affichage.notes_a_jour && texte.size() == 1)
        partie.retire_des_notes_voisines(courante, texte[0] - '0');
    conclut_valeur(courante);
}

void TForm1::conclut_valeur(int courante) {
    switch (avancement(partie.grille)) {
    case Avancement::en_cours:
        return;
    case Avancement::resolue:
        deplace_case_courante(courante);
        statistiques.finit(partie, affichage.chronometre);
        boite().message_dlg("Solution trouvée, Bravo !!!!!", TypeMessage::Information, OK);
        return;
    case Avancement::fausse:
        boite().message_dlg("Il y a au moins une erreur", TypeMessage::Erreur, OK);
        return;
    }
}

void TForm1::Remplirnotes1Click() {
    // Notes are the player's, in play mode.
    if (!partie.grille_presente || partie.mode_conception) return;
    // What the player typed in the current cell is a move of its own, logged as leaving the
    // cell would log it; the notes written after it are not.
    partie.deplace_case_courante(partie.case_courante);
    for (int i = 0; i < nombre_cases; ++i)
        if (est_ouverte(partie.grille.lit(i))) partie.ecrit(i, candidats(partie.grille, i));
    partie.prend_case_courante(partie.case_courante);
    suit_case_courante();
}

} // namespace korvane
