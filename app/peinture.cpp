#include "app/tform1.h"

namespace korvane {

void TForm1::FormPaint() {}
void TForm1::dessine_grille() {}
void TForm1::affiche_case(int, int, const std::string&) {}

} // namespace korvane
