// The automatic save of the game in progress: the window's thread hands over the text of the
// game file, and a thread of its own writes it atomically, so that typing or clicking never
// waits for the disk. Only the newest text is written: a text handed over while an earlier one
// is still waiting replaces it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace korvane {

class SauvegardeAuto {
public:
    // Saves to `chemin`; its folder is created when missing. `verifie`, when given, is run on
    // each text before it is written, away from the window's thread: a text it refuses (by
    // throwing) is a failed save and never replaces the file.
    explicit SauvegardeAuto(std::string chemin,
                            std::function<void(const std::string&)> verifie = {});
    // Writes what is still waiting, then ends the thread.
    ~SauvegardeAuto();
    SauvegardeAuto(const SauvegardeAuto&) = delete;
    SauvegardeAuto& operator=(const SauvegardeAuto&) = delete;

    const std::string& chemin() const { return chemin_; }

    // Hands over the text to save; returns at once.
    void demande(std::string texte);
    // Waits until every text handed over is written (or has failed).
    void attend();
    // A save that failed before a text could be handed over (the game could not be written as
    // a text): reported as a failed write would be.
    void signale_echec(std::string message);
    // The reason why the newest game is not on disk: the last save failed and none succeeded
    // since. Nothing when the last save succeeded (or none was asked). Call after attend().
    std::optional<std::string> echec_en_cours();
    // The French message of the last failure, once: after it is taken, the next failure is
    // reported again only when a save has succeeded in between.
    std::optional<std::string> prend_erreur();

private:
    void travaille();

    // The result of the save of demand `numero`, under the lock.
    void note_resultat(std::uint64_t numero, std::optional<std::string> echec);

    std::string chemin_;
    std::function<void(const std::string&)> verifie_;
    std::mutex verrou_;
    std::condition_variable reveil_; // a text is waiting, or the end is asked
    std::condition_variable fait_;   // a write has ended
    std::optional<std::string> en_attente_;
    std::uint64_t demandes_ = 0;        // texts handed over and failures signalled so far
    std::uint64_t numero_attente_ = 0;  // the number of the text waiting
    bool en_cours_ = false;             // the thread is writing a text
    bool arret_ = false;                // the destructor has run
    std::optional<std::string> erreur_; // a failure not yet taken
    bool erreur_prise_ = false;         // a failure was taken and no save has succeeded since
    std::optional<std::string> dernier_echec_; // the last save's failure, until one succeeds
    std::thread fil_;                          // last: it starts once the rest is ready
};

} // namespace korvane
