// The player's remembered choices (~/.config/korvane/korvane.conf, under XDG_CONFIG_HOME when
// set), kept in memory: read once, and written back by a thread of their own, so that the window
// never waits on the file. Whatever stands at that name that Korvane cannot read at once (a
// folder, a pipe, a device, a file that cannot be opened) is left alone: the program runs with
// the defaults, keeps its changes in memory only, and says why. A file too large to be one of
// Korvane's is set aside under another name and a new one is started.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvane {

// The largest settings file read: Korvane's own hold a few hundred bytes.
inline constexpr std::uintmax_t taille_max_reglages = 64 * 1024;

// The settings file's name, where the toolkit keeps an application's settings.
std::string chemin_reglages();

class Reglages {
public:
    // Reads `chemin` now, without ever waiting on it.
    explicit Reglages(std::string chemin);
    // Ends the writer; changes not yet written are lost (call attend() first).
    ~Reglages();
    Reglages(const Reglages&) = delete;
    Reglages& operator=(const Reglages&) = delete;

    // The process's choices, those of chemin_reglages(), read at the first call.
    static Reglages& du_programme();

    const std::string& chemin() const { return chemin_; }
    // The value of `cle`; empty when it has none.
    std::string lit(const std::string& cle) const;
    // Remembers `valeur` at once, and on disk soon after; returns at once.
    void ecrit(const std::string& cle, const std::string& valeur);
    // Waits until every change is on disk, or given up.
    void attend();
    // Why the file was not read, in French, once: the window tells it as it opens.
    std::optional<std::string> prend_avertissement();

private:
    void travaille();

    std::string chemin_;
    bool en_memoire_ = false; // the file is not Korvane's to write
    mutable std::mutex verrou_;
    std::map<std::string, std::string> valeurs_;
    std::optional<std::string> avertissement_;
    std::vector<std::pair<std::string, std::string>> a_ecrire_;
    bool en_cours_ = false; // the writer holds changes not yet on disk
    bool arret_ = false;
    std::condition_variable reveil_, fait_;
    std::thread fil_; // started at the first change
};

} // namespace korvane
