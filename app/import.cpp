// "Importer": reads a grid file into the game grid.
#include "app/tform1.h"
#include "io/lecture_grille.h"

namespace korvane {

void TForm1::Importer1Click() {
    const auto chemin = boite_.dialogue_ouverture("Grilles Sudoku|*.txt|Tous fichiers|*.*");
    if (!chemin) return;

    // The whole file is read and checked before anything changes, so a rejected file leaves
    // the game in progress as it was.
    CodesGrille codes;
    try {
        codes = lit_grille(*chemin);
    } catch (const ErreurOuverture&) {
        return; // a file that cannot be opened ends the command without a word
    } catch (const ErreurFormat& erreur) {
        boite_.message_dlg(erreur.what(), TypeMessage::Erreur, OK);
        return;
    }

    etat.grille.vide();
    for (std::string& code : codes) etat.grille.ajoute(std::move(code));
    etat.coups.vide();
    etat.montre_solution = false;
    etat.grille_presente = true;
    etat.case_courante = -1;
    for (int i = 0; i < nombre_cases; ++i) {
        if (etat.grille.lit(i)[0] != '1') {
            etat.case_courante = i;
            etat.code_entree = etat.grille.lit(i);
            etat.texte_case = decode_case(etat.grille, i).contenu;
            break;
        }
    }
    etat.nom_grille = nom_affiche(*chemin);
    FormPaint();
}

} // namespace korvane
