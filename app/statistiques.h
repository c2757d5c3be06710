// "Statistiques": the player's record per level, kept in the data folder (the file's format is
// io/fichier_statistiques.h). Only grids dealt by level count: an imported, pasted or designed
// grid has no level. The session counts a grid dealt, a hint asked and a grid finished (once,
// with its time when the clock ran on it all along); the dialog shows the record and may erase
// it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/partie.h"
#include "model/statistiques.h"
#include "solver/generation.h"

namespace korvane {

static_assert(nombre_niveaux == niveaux_statistiques);

// The game is a grid finished as the praise has it: play mode, every cell decided, no digit
// repeated.
bool grille_finie(const Partie& partie);

// The level of a grid dealt by level, from its name ("Diabolique n° 483120"); nothing for any
// other name.
std::optional<Niveau> niveau_de_partie(const Partie& partie);

// What the statistics dialog shows: a table, one row a level (its name first), and a remark
// below it.
struct TableauStatistiques {
    std::vector<std::string> colonnes;
    std::vector<std::vector<std::string>> rangees;
    std::string remarque;

    bool operator==(const TableauStatistiques&) const = default;
};
TableauStatistiques tableau_statistiques(const Statistiques& statistiques);

// The record as the session keeps it. Each change reads the file again and writes it back
// atomically, so that several windows add up rather than overwrite each other. A file that is
// refused is moved aside (io: met_de_cote) and a new record starts; a file that cannot be read
// or written at all leaves the record in memory for the run. Either is told once, through
// `prend_avertissement`, and play goes on.
class CarnetStatistiques {
public:
    // The file to keep the record in; none (the default) keeps it in memory only.
    void active(std::string chemin);
    const std::string& chemin() const { return chemin_; }

    // A grid of `niveau` was dealt: `partie` is it.
    void commence(Niveau niveau, const Partie& partie);
    // A hint was asked on `partie`.
    void indice(const Partie& partie);
    // The clock is off while `partie` is played: its time will not be a record.
    void sans_chronometre(const Partie& partie);
    // `partie` has just been finished, with the clock on or not: counted once per grid (an
    // undone and replayed last value counts no more), with its time when the clock ran on it
    // all along in this window.
    void finit(const Partie& partie, bool chronometre);

    // The record as it stands.
    Statistiques lit();
    // Erases the record: the file is removed.
    void efface();

    // Why the record is not kept as it should be, once.
    std::optional<std::string> prend_avertissement();

private:
    // The record from the file, or from memory when there is none or it cannot be used.
    Statistiques charge();
    void enregistre(const Statistiques& statistiques);
    void avertit(std::string texte);

    std::string chemin_;
    bool en_memoire_ = false; // the file cannot be used this run
    Statistiques memoire_;
    std::optional<std::string> avertissement_;
    // The grids (name and givens) whose finish was counted, and whose clock was off a while.
    std::string finie_;
    std::string sans_chronometre_;
};

} // namespace korvane
