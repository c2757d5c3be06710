#include "app/tform1.h"

namespace korvane {

void TForm1::Importer1Click() {}

} // namespace korvane
