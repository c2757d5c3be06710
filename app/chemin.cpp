// "Chemin de résolution": every step of reasoning from the player's position, listed in a dialog
// that shows the board at the chosen step with its marks.
#include "solver/chemin.h"
#include "app/gestes.h"
#include "app/marques.h"

namespace korvane {

void chemin_de_resolution(TForm1& session) {
    if (!session.partie.grille_presente) {
        session.boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information,
                                    OK);
        return;
    }
    // Away from the window's thread, as the hint is: a hard grid's chains take a moment.
    Chemin chemin;
    session.boite().attend([&] { chemin = chemin_de(session.partie); },
                           {.titre = "Chemin de résolution"});
    // Without one solution of consistent givens, the designer's verdict says why.
    if (chemin.issue == IssueIndice::a_verifier) {
        session.Verifiergrille1Click();
        return;
    }
    if (chemin.issue != IssueIndice::trouve) {
        session.pose_surlignage(surlignages_de(chemin.marques));
        session.boite().message_dlg(chemin.texte, type_de(chemin.genre), OK);
        return;
    }
    session.boite().montre_chemin(chemin);
}

} // namespace korvane
