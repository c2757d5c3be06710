#include "app/tform1.h"

namespace korvane {

void TForm1::FormMouseMove(int x, int y) {
    etat.souris_x = x;
    etat.souris_y = y;
}
void TForm1::FormClick() {}
void TForm1::deplace_case_courante(int) {}
TForm1::Coup TForm1::lit_coup(int) const { return {}; }

} // namespace korvane
