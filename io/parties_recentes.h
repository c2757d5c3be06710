// The automatic saves of Korvane's windows, in one folder of the user's data. Each running
// window saves its game in a file of its own, named after the moment it started, its process
// and a random part, and holds a lock beside it for as long as it runs (a kill included: the
// system releases the lock of a process that ends). No window ever writes or removes a save
// whose lock is held. The saves of windows that have stopped are the recent games that
// "Reprendre la dernière partie" offers; the newest of them are kept, the older removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The saves of stopped windows kept at start-up, the newest; running windows' saves are kept
// too, whatever their number.
inline constexpr std::size_t parties_gardees = 10;

// The save that Korvane wrote before each window had its own; still offered, then aged out.
inline constexpr std::string_view nom_sauvegarde_ancienne = "derniere-partie.korvane";

struct PartieRecente {
    std::string chemin;
    bool lisible = false;         // the name and mode below could be read
    std::string nom_grille;       // as saved; empty for a grid without a name
    bool mode_conception = false; // design mode rather than play
    std::int64_t modifiee = 0;    // last change, nanoseconds since 1970 (UTC)
    bool ouverte = false;         // a running window is saving it
    // The whole file as it was when listed (up to one byte past the largest game file; empty
    // when it could not be read): the game the entry names, whatever its window writes later.
    std::string contenu;
};

// True for the names of automatic saves: this version's and the older single one.
bool est_nom_sauvegarde(std::string_view nom);

class DossierSauvegardes {
public:
    // Takes a save of this window's own in `dossier` (created when missing), with its lock,
    // then tidies the folder: locks and hidden temporary files left by windows that no longer
    // run are removed, and the saves of stopped windows beyond the `parties_gardees` newest.
    // Never throws: when the folder cannot be made or locked, the save's name is still this
    // window's own, and the automatic save reports the failure when it writes.
    explicit DossierSauvegardes(std::string dossier);
    // Releases the lock: the save becomes a game that other windows offer to resume.
    ~DossierSauvegardes();
    DossierSauvegardes(const DossierSauvegardes&) = delete;
    DossierSauvegardes& operator=(const DossierSauvegardes&) = delete;

    const std::string& dossier() const { return dossier_; }
    // This window's save.
    const std::string& chemin() const { return chemin_; }
    // True while this window holds its lock.
    bool verrouille() const { return verrou_ >= 0; }

    // Every save of the folder but this window's, newest first (saves of the same moment in
    // the order of their names), each read whole at the time of the call.
    std::vector<PartieRecente> autres_parties() const;

    // The tidying of the constructor, again (the tests call it).
    void range() const;

private:
    std::string dossier_;
    std::string nom_;    // of this window's save, in the folder
    std::string chemin_; // dossier_/nom_
    int verrou_ = -1;    // the open lock file, locked
};

} // namespace korvane
