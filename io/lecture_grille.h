// Grid files: nine lines of nine digits "0" to "9", "0" for an empty cell.
//
// Lines end with LF or CR LF; a CR that no LF follows is not part of the line; a character 26
// ends the text; the ninth line may end with a line end or the end of the file. Nothing else is
// allowed: a blank line anywhere makes the file invalid.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/erreurs.h"
#include "model/grille.h"

namespace korvane {

using CodesGrille = std::array<std::string, nombre_cases>;

// The file is not in the grid format; the message is the same whatever is wrong.
class ErreurFormat : public ErreurContenu {
public:
    ErreurFormat() : ErreurContenu("Erreur de format (pas 9 lignes de 9 caractères numériques)") {}
};

// The file could not be opened (missing, refused, a bad name).
class ErreurOuverture : public ErreurES {
public:
    ErreurOuverture(const std::string& chemin, int code_systeme)
        : ErreurES("d'ouvrir", chemin, code_systeme) {}
    explicit ErreurOuverture(const ErreurES& erreur) : ErreurES(erreur.what()) {}
};

// Takes a grid text one character at a time and says as soon as it cannot be a grid, so that
// a reader stops there: the rules of analyse_grille_texte.
class AnalyseurGrille {
public:
    // False once the text is invalid or has ended (character 26): read no further.
    bool pousse(char c);
    // The codes; ErreurFormat unless the text was a whole grid.
    CodesGrille resultat();

private:
    bool invalide();
    CodesGrille codes_;
    int ligne_ = 0, colonne_ = 0;
    bool fini_ = false, invalide_ = false;
};

// Checks a grid text and turns its digits into codes ("0", or "1" + digit for a given).
// Throws ErreurFormat.
CodesGrille analyse_grille_texte(std::string_view texte);

// Reads and checks a grid file. Stops reading as soon as the file is plainly invalid, so a
// huge or binary file costs little. Throws ErreurOuverture (a folder, or a pipe, device or
// socket unless `tubes`, is refused without waiting on it), ErreurFormat, or ErreurES when
// reading fails after the file was opened.
CodesGrille lit_grille(const std::string& chemin, bool tubes = false);

// Writes the givens of `grille` (81 codes) as a grid file at `chemin`, atomically: nine lines of
// nine digits, "0" for every cell that is not a given, each line ended by LF; exactly what
// lit_grille reads back to the same givens.
void enregistre_grille(const std::string& chemin, const ListeTextes& grille);

// One puzzle on a line, as puzzle collections hold them: 81 characters, a digit 1 to 9 for a
// given, "0" or "." for an empty cell, and perhaps a final CR. Nothing when it is not one.
std::optional<CodesGrille> grille_en_ligne(std::string_view ligne);

// The codes as the game grid's list.
inline ListeTextes liste_grille(const CodesGrille& codes) {
    return ListeTextes(std::vector<std::string>(codes.begin(), codes.end()));
}

// The name shown for an imported file: the path up to its first "." followed by "sdk", or,
// when the text after that "." is exactly "sdk" or the path has no ".", the part before the
// "." followed by "2.sdk".
std::string nom_affiche(const std::string& chemin);

} // namespace korvane
