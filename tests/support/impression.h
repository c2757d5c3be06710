// Readable failure messages for the grid lists and the application state.
#pragma once

#include <ostream>

#include "model/etat.h"

namespace korvane {

void PrintTo(const ListeTextes& liste, std::ostream* sortie);
void PrintTo(const Etat& etat, std::ostream* sortie);

} // namespace korvane
