// "Vérifier la grille" and "Vérifier mes valeurs": checks that write no file, mark the cells they
// point at until the next event that is not a pointer move or a paint, and say what they found.
#include <array>

#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "solver/verification.h"

namespace korvane {

namespace {

const char* const sans_grille = "Il n'y a pas de grille à vérifier.";

} // namespace

void TForm1::pose_surlignage(const std::array<Surlignage, 81>& marques) {
    surlignage_pose_ = true;
    surlignage_ = marques;
}

void TForm1::efface_surlignage_perime() {
    if (evenement_passif_ || surlignage_pose_) return;
    surlignage_.fill(Surlignage::aucun);
}

void TForm1::Verifiergrille1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    const Constat constat = verifie_grille(partie.grille);
    pose_surlignage(surlignages_de(constat.marques));
    boite().message_dlg(constat.texte, type_de(constat.genre), OK);
}

void TForm1::Verifiervaleurs1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    const Constat constat = verifie_valeurs(partie.grille);
    pose_surlignage(surlignages_de(constat.marques));
    boite().message_dlg(constat.texte, type_de(constat.genre), OK);
}

} // namespace korvane
