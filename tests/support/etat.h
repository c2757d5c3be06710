// The whole state of the handlers, the game and the window's own, for tests that compare it
// at once.
#pragma once

#include <ostream>

#include "app/tform1.h"

namespace korvane {

void PrintTo(const Vue& vue, std::ostream* sortie);

namespace test {

struct Etat {
    Partie partie;
    Vue vue;

    bool operator==(const Etat&) const = default;
};

inline Etat etat_de(const TForm1& form) {
    return {form.partie, form.vue};
}

void PrintTo(const Etat& etat, std::ostream* sortie);

} // namespace test
} // namespace korvane
