// A plain, slow transcription of the solver's step-by-step search on cell codes, with its
// four text stacks, against which the bit-mask search is checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/liste_textes.h"

namespace korvane::test {

struct ResultatOracle {
    std::uint64_t solutions = 0;
    std::vector<std::string> fichiers; // the bytes of solution file 1, 2, ...
    ListeTextes grille_travail;        // the work grid at the end
    bool branche = false;              // a branch cell was ever pushed
};

// Throws what the search throws (ErreurConversion); `grille_travail` then holds the work grid
// at that point.
ResultatOracle resout_oracle(const ListeTextes& grille, ListeTextes& grille_travail);

} // namespace korvane::test
