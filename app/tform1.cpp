// Creation and closing of the main window.
#include "app/tform1.h"

#include "io/fichiers_solution.h"

namespace korvane {

void TForm1::FormCreate() {
    partie = Partie{};
    vue = Vue{};
    charge_affichage();
    historique_.reinitialise(partie);
    nettoyage_.lance();
}

void TForm1::debut_evenement() {
    ++evenements_;
    compte_temps();
    evenement_passif_ = false;
    surlignage_pose_ = false;
}

void TForm1::fin_evenement() {
    --evenements_;
    efface_surlignage_perime();
    // Up to now, and running or stopped as the game and the options now say.
    compte_temps();
    if (evenement_passif_) return;
    // Typing changes the current cell only: the step is recorded when the cell is left, or by
    // the next command.
    if (!evenement_saisie_) historique_.note(partie);
    evenement_saisie_ = false;
    sauvegarde_automatique();
}

void TForm1::Quitter1Click() {
    boite_.ferme();
}

} // namespace korvane
