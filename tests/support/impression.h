// Readable failure messages for the grid lists and the game.
#pragma once

#include <ostream>

#include "model/partie.h"

namespace korvane {

void PrintTo(const ListeTextes& liste, std::ostream* sortie);
void PrintTo(const Partie& partie, std::ostream* sortie);

} // namespace korvane
