// "Importer": reads a grid file into the game grid.
#include "app/tform1.h"
#include "io/lecture_grille.h"

namespace korvane {

void TForm1::Importer1Click() {
    if (const auto chemin = boite_.dialogue_ouverture("Grilles Sudoku|*.txt|Tous fichiers|*.*"))
        importe(*chemin);
}

void TForm1::importe(const std::string& chemin) {
    // The whole file is read and checked before anything changes, so a rejected file leaves
    // the game in progress as it was; the error box of traite names the file and the reason.
    ListeTextes grille = liste_grille(lit_grille(chemin));
    partie.remplace_grille(std::move(grille), nom_affiche(chemin));
    vue.montre_solution = false;
    suit_case_courante();
    chemin_grille_ = chemin;
    FormPaint();
}

} // namespace korvane
