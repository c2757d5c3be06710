// The clock of the "Chronomètre" option: it counts the time spent on the grid into the game's
// `temps`, in whole seconds, while it runs. Its time source can be replaced, so that tests move
// time by hand rather than wait.
#pragma once

#include <functional>
#include <string>

namespace korvane {

class Chronometre {
public:
    // Milliseconds from any fixed start, never going back.
    using Horloge = std::function<long long()>;
    static long long horloge_monotone();

    explicit Chronometre(Horloge horloge = horloge_monotone) : horloge_(std::move(horloge)) {}

    // Adds to `secondes` the time run since the last call when the clock was running then
    // (whole seconds; the rest is kept for the next call, and the sum stops at `maximum`), and
    // then runs or stops as `marche` says.
    void compte(long long& secondes, bool marche, long long maximum);

    // Another time source, from now on; the clock stops.
    void change_horloge(Horloge horloge);

    bool en_marche() const { return en_marche_; }

private:
    Horloge horloge_;
    bool en_marche_ = false;
    long long depuis_ = 0; // the time source's reading at the last call
    long long reste_ = 0;  // milliseconds run but not yet a whole second
};

// A time in seconds as the window title shows it: "0:05", "12:07", "1:02:07".
std::string texte_duree(long long secondes);

} // namespace korvane
