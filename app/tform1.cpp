// Creation and closing of the main window.
#include "app/tform1.h"

#include "app/conception.h"
#include "io/fichiers_solution.h"

namespace korvane {

void TForm1::FormCreate() {
    partie = Partie{};
    vue = Vue{};
    charge_affichage();
    // The window shows nothing yet but its colour, in the style it starts with.
    montre_ = {};
    montre_.valide = true;
    montre_.style = style_dessin();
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
    if (auto avertissement = statistiques.prend_avertissement())
        boite().message_dlg(*avertissement, TypeMessage::Avertissement, OK);
    suit_conception(*this);
    // What the event changed, drawn; a grid that cannot be drawn is told as a handler's error.
    try {
        montre_etat();
    } catch (const std::exception& erreur) {
        boite_.message_dlg(erreur.what(), TypeMessage::Erreur, OK);
    }
}

void TForm1::Quitter1Click() {
    boite_.ferme();
}

} // namespace korvane
