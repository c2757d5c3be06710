// Cell selection by mouse; the move log is the game's (Partie::deplace_case_courante).
#include "app/plateau.h"
#include "app/tform1.h"
#include "model/texte.h"

namespace korvane {

void TForm1::FormMouseMove(int x, int y) {
    vue.souris_x = x;
    vue.souris_y = y;
    evenement_passif_ = true;
}

void TForm1::FormClick() {
    const int indice = style_dessin().geometrie.case_cliquee(vue.souris_x, vue.souris_y);
    if (indice < 0 || !partie.grille_presente) return;
    if (indice == partie.case_courante) return;
    if (!partie.mode_conception && est_donnee(partie.grille.lit(indice))) return;
    deplace_case_courante(indice);
}

void TForm1::deplace_case_courante(int nouvel_indice) {
    const Partie::Deplacement d = partie.deplace_case_courante(nouvel_indice);
    if (d.fait) vue.texte_case = decode_case(partie.grille, nouvel_indice).contenu;
}

} // namespace korvane
