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
    CodesGrille codes = lit_grille(chemin);

    etat.grille.vide();
    for (std::string& code : codes) etat.grille.ajoute(std::move(code));
    etat.coups.vide();
    etat.montre_solution = false;
    etat.grille_presente = true;
    prend_case_courante(premiere_non_donnee(etat.grille));
    etat.nom_grille = nom_affiche(chemin);
    chemin_grille_ = chemin;
    FormPaint();
}

} // namespace korvane
