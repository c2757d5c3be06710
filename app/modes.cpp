// The commands that switch between design mode (givens) and play mode.
#include "app/tform1.h"
#include "model/texte.h"

namespace korvane {

// When the current cell is not editable, the edit text keeps what it held.
void TForm1::suit_case_courante() {
    if (partie.case_courante_editable())
        vue.texte_case = decode_case(partie.grille, partie.case_courante).contenu;
}

void TForm1::suit_grille() {
    vue.montre_solution = false;
    suit_case_courante();
}

void TForm1::Nouvellegrille1Click() {
    partie.nouvelle_grille();
    // Forgotten so that Enregistrergrille1Click does not propose the previous grid's file for this
    // one.
    chemin_grille_.clear();
    suit_grille();
}

void TForm1::Modifiergrille1Click() {
    partie.modifie();
    suit_case_courante();
}

void TForm1::Jouer1Click() {
    // On false, the edit text is left alone.
    if (!partie.joue()) return;
    suit_case_courante();
}

void TForm1::Rinitialiser1Click() {
    partie.reinitialise();
    suit_grille();
}

} // namespace korvane
