/*
 * Counts playing time into the game and formats it for the window title. The clock has no timer:
 * time is added only when compte() is called, for the stretch since the previous call and under
 * the state set by that call. TForm1 therefore calls compte_temps() around changes that start or
 * stop the clock, such as minimising the window or opening a dialog.
 */
#include "app/chronometre.h"

#include <algorithm>
#include <chrono>

#include "app/tform1.h"
#include "io/fichier_partie.h"

namespace korvane {

// steady_clock is unaffected by changes to the system's date or time, so only differences between
// readings mean anything.
long long Chronometre::horloge_monotone() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// For example, with 700 ms kept and 1600 ms elapsed, 2300 ms give 2 seconds to `secondes` and
// leave 300 in `reste_`. While stopped, `secondes` is left alone, even if out of range.
void Chronometre::compte(long long& secondes, bool marche, long long maximum) {
    const long long maintenant = horloge_();
    if (en_marche_) {
        // A source that went back counts nothing rather than taking time away.
        reste_ += std::max(0LL, maintenant - depuis_);
        const long long entieres = reste_ / 1000;
        reste_ %= 1000;
        secondes = std::clamp(secondes, 0LL, maximum);
        // Comparing with the room left, before adding, keeps the sum from overflowing or passing
        // `maximum`.
        secondes = entieres >= maximum - secondes ? maximum : secondes + entieres;
    }
    en_marche_ = marche;
    depuis_ = maintenant;
}

// Readings of two sources cannot be compared, so the clock stops; the next compte() takes a fresh
// starting point and adds nothing.
void Chronometre::change_horloge(Horloge horloge) {
    horloge_ = std::move(horloge);
    en_marche_ = false;
    reste_ = 0;
}

// 3727 gives "1:02:07" and 65 gives "1:05": minutes are padded only after hours. Negative times
// show as "0:00".
std::string texte_duree(long long secondes) {
    secondes = std::max(0LL, secondes);
    const long long heures = secondes / 3600, minutes = secondes / 60 % 60, s = secondes % 60;
    const auto deux = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (heures > 0) return std::to_string(heures) + ":" + deux(minutes) + ":" + deux(s);
    return std::to_string(minutes) + ":" + deux(s);
}

void TForm1::compte_temps() {
    // A finished grid keeps its time.
    const bool marche = affichage.chronometre && partie.grille_presente && !reduite_ &&
                        dialogues_ == 0 && !grille_finie(partie);
    // A grid played a while without the clock has no time to record.
    if (!affichage.chronometre && partie.grille_presente) statistiques.sans_chronometre(partie);
    chronometre_.compte(partie.temps, marche, temps_max_partie);
}

// The first call credits the time up to now under the old state; the second starts or stops the
// clock under the new one.
void TForm1::fenetre_reduite(bool reduite) {
    compte_temps();
    reduite_ = reduite;
    compte_temps();
}

// A count rather than a flag, because dialogs can nest: closing the inner one must not restart the
// clock. It does not go below zero on an unmatched close.
void TForm1::dialogue_ouvert(bool ouvert) {
    compte_temps();
    dialogues_ = std::max(0, dialogues_ + (ouvert ? 1 : -1));
    compte_temps();
}

std::string TForm1::titre() const {
    if (!affichage.chronometre || !partie.grille_presente) return "Korvane";
    if (grille_finie(partie)) return "Korvane — " + texte_duree(partie.temps) + " (grille finie)";
    return "Korvane — " + texte_duree(partie.temps);
}

} // namespace korvane
