// The cells a check or a hint marks, as the solver's findings carry them.
#pragma once

#include <vector>

#include "solver/verification.h"

namespace korvane::test {

// The cells that carry `marque`, in index order.
inline std::vector<int> marquees(const Marques& marques, Marque marque) {
    std::vector<int> cases;
    for (int i = 0; i < 81; ++i)
        if (marques[static_cast<std::size_t>(i)] == marque) cases.push_back(i);
    return cases;
}

} // namespace korvane::test
