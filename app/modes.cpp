#include "app/tform1.h"

namespace korvane {

void TForm1::Rinitialiser1Click() {}
void TForm1::Nouvellegrille1Click() {}
void TForm1::Modifiergrille1Click() {}
void TForm1::Jouer1Click() {}
void TForm1::ecrit_panneaux_conception() {}

} // namespace korvane
