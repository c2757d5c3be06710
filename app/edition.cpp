#include "app/tform1.h"

namespace korvane {

void TForm1::FormKeyPress(char) {}
void TForm1::FormDblClick() {}

} // namespace korvane
