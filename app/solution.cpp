#include "app/tform1.h"

namespace korvane {

void TForm1::Affichesolution1Click() {}
bool TForm1::verifie_nombre(const std::string&, int, int, int&) { return false; }

} // namespace korvane
