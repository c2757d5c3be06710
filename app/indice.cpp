// "Indice" and "Appliquer l'indice": the next step of reasoning from the player's position,
// explained in French and marked on the board, and its value placed on demand.
#include <string>

#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "solver/indice.h"

namespace korvane {

void TForm1::Indice1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information, OK);
        return;
    }
    if (indice_en_attente()) {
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
    if (!indice_en_attente() && !montre_indice()) return;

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

bool TForm1::indice_en_attente() const {
    return indice_.indice >= 0 && !partie.mode_conception && indice_.grille == partie.grille;
}

bool TForm1::montre_indice() {
    indice_ = {};
    // Away from the window's thread: a hard position may take a moment, and the window is not
    // to freeze. It cannot be stopped halfway; a progress dialog shows only after a while.
    Indice indice;
    boite().attend([&] { indice = indice_de(partie); }, {.titre = "Indice"});
    // Without one solution of consistent givens, the designer's verdict says why.
    if (indice.issue == IssueIndice::a_verifier) {
        Verifiergrille1Click();
        return false;
    }
    if (indice.case_a_poser >= 0) indice_ = {partie.grille, indice.case_a_poser, indice.chiffre};
    pose_surlignage(surlignages_de(indice.marques));
    boite().message_dlg(indice.texte, type_de(indice.genre), OK);
    return indice.case_a_poser >= 0;
}

} // namespace korvane
