// Playing from the keyboard ("Jouer au clavier"): the keys move the current cell and write into
// it through the same operations as the mouse and typing, so that the move log, undo and the
// automatic save see the same game changes.
#include "app/clavier.h"

#include <algorithm>

#include "app/tform1.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

int case_suivante(int depuis, ToucheJeu::Sorte sorte) {
    const int rang = depuis / 9, colonne = depuis % 9;
    switch (sorte) {
    case ToucheJeu::Sorte::Gauche:
        return rang * 9 + (colonne + 8) % 9;
    case ToucheJeu::Sorte::Droite:
        return rang * 9 + (colonne + 1) % 9;
    case ToucheJeu::Sorte::Haut:
        return (rang + 8) % 9 * 9 + colonne;
    case ToucheJeu::Sorte::Bas:
        return (rang + 1) % 9 * 9 + colonne;
    case ToucheJeu::Sorte::Suivante:
        return (depuis + 1) % nombre_cases;
    case ToucheJeu::Sorte::Precedente:
        return (depuis + nombre_cases - 1) % nombre_cases;
    default:
        return depuis;
    }
}

void TForm1::FormKeyDown(const ToucheJeu& touche) {
    if (!affichage.clavier || !partie.grille_presente || partie.grille.nombre() != nombre_cases)
        return;
    switch (touche.sorte) {
    case ToucheJeu::Sorte::Chiffre:
        place_chiffre(touche.chiffre);
        return;
    case ToucheJeu::Sorte::Note:
        bascule_note(touche.chiffre);
        return;
    case ToucheJeu::Sorte::Efface:
        if (partie.case_courante_editable()) saisit("");
        return;
    default:
        deplace_au_clavier(touche.sorte);
    }
}

void TForm1::deplace_au_clavier(ToucheJeu::Sorte sorte) {
    // In play mode a given is never current (a click on one does nothing, and a game file
    // refuses it): the move goes on past givens in the same direction.
    const auto permise = [this](int indice) {
        return partie.mode_conception || !est_donnee(partie.grille.lit(indice));
    };
    const int depuis = partie.case_courante;
    if (depuis < 0 || depuis >= nombre_cases) {
        // No current cell yet: the first cell that may be current, in reading order.
        for (int i = 0; i < nombre_cases; ++i)
            if (permise(i)) {
                deplace_case_courante(i);
                return;
            }
        return;
    }
    int cible = depuis;
    for (int pas = 0; pas < nombre_cases; ++pas) {
        cible = case_suivante(cible, sorte);
        if (cible == depuis) return; // every other cell of the line is a given
        if (permise(cible)) break;
    }
    deplace_case_courante(cible);
}

void TForm1::saisit(const std::string& texte) {
    // What FormKeyPress does once it has the cell's new text: the change is logged when the
    // cell is left, and is one step of undo from then.
    evenement_saisie_ = true;
    const int courante = partie.case_courante;
    vue.texte_case = texte;
    partie.ecrit(courante, texte);
}

void TForm1::place_chiffre(int chiffre) {
    if (!partie.case_courante_editable() || chiffre < 1 || chiffre > 9) return;
    const std::string valeur(1, static_cast<char>('0' + chiffre));
    if (partie.mode_conception) {
        saisit(valeur);
        return;
    }
    // The value already placed there: nothing changes, and nothing is said again.
    if (partie.grille.lit(partie.case_courante) == "2" + valeur) return;
    // As a player would with the mouse: the digit as a one-value note, committed by the double
    // click's handler, which checks the grid and may praise it; the commit is a step of undo.
    saisit(valeur);
    FormDblClick();
    evenement_saisie_ = false;
}

void TForm1::bascule_note(int chiffre) {
    if (!partie.case_courante_editable() || partie.mode_conception || chiffre < 1 || chiffre > 9)
        return;
    // A placed value becomes a note of its digit, as at any key typed on it.
    const std::string contenu = decode_case(partie.grille, partie.case_courante).contenu;
    bool presents[10] = {};
    for (const char c : contenu)
        if (c >= '1' && c <= '9') presents[c - '0'] = true;
    presents[chiffre] = !presents[chiffre];
    std::string note;
    for (int d = 1; d <= 9; ++d)
        if (presents[d])
            note += (note.empty() ? "" : ",") + std::string(1, static_cast<char>('0' + d));
    saisit(note);
}

} // namespace korvane
