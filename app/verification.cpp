// "Vérifier la grille" and "Vérifier mes valeurs": checks that write no file, mark the cells they
// point at until the next event that is not a pointer move or a paint, and say what they found.
#include <array>
#include <exception>

#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "solver/verification.h"

namespace korvane {

namespace {

const char* const sans_grille = "Il n'y a pas de grille à vérifier.";

} // namespace

void TForm1::repeint_case(int indice) {
    const ListeTextes& montree = vue.montre_solution ? vue.grille_travail : partie.grille;
    if (!partie.grille_presente || indice >= montree.nombre()) return;
    const CaseDecodee cellule = decode_case(montree, indice);
    affiche_case(indice, cellule.genre, cellule.contenu);
}

void TForm1::pose_surlignage(const std::array<Surlignage, 81>& marques) {
    surlignage_pose_ = true;
    for (int i = 0; i < nombre_cases; ++i) {
        Surlignage& marque = surlignage_[static_cast<size_t>(i)];
        if (marque == marques[static_cast<size_t>(i)]) continue;
        marque = marques[static_cast<size_t>(i)];
        repeint_case(i);
    }
}

void TForm1::efface_surlignage_perime() {
    if (evenement_passif_ || surlignage_pose_) return;
    for (int i = 0; i < nombre_cases; ++i) {
        Surlignage& marque = surlignage_[static_cast<size_t>(i)];
        if (marque == Surlignage::aucun) continue;
        marque = Surlignage::aucun;
        // Only the marked cells are repainted, so that every other pixel stays as it was. This
        // runs after the event's own error handling: a grid that cannot be painted is left to
        // the next paint request, which reports it.
        try {
            repeint_case(i);
        } catch (const std::exception&) {
        }
    }
}

void TForm1::Verifiergrille1Click() {
    if (!partie.grille_presente) {
        boite_.message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    const Constat constat = verifie_grille(partie.grille);
    pose_surlignage(surlignages_de(constat.marques));
    boite_.message_dlg(constat.texte, type_de(constat.genre), OK);
}

void TForm1::Verifiervaleurs1Click() {
    if (!partie.grille_presente) {
        boite_.message_dlg(sans_grille, TypeMessage::Information, OK);
        return;
    }
    const Constat constat = verifie_valeurs(partie.grille);
    pose_surlignage(surlignages_de(constat.marques));
    boite_.message_dlg(constat.texte, type_de(constat.genre), OK);
}

} // namespace korvane
