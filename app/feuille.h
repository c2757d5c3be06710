// A grid as it goes on paper or into an image: its name and level above it, and the grid with
// the givens alone or with the player's values and notes too. The handlers fill it; the toolkit
// draws it (app/impression_qt.h), always in the light colours of paper.
#pragma once

#include <optional>
#include <string>

#include "app/plateau.h"
#include "model/liste_textes.h"

namespace korvane {

struct Feuille {
    std::string titre;    // the grid's name, or "Grille sans nom"
    std::string niveau;   // "Niveau : Facile (1,2)"; empty when not known
    ListeTextes donnees;  // the 81 codes with the givens alone
    ListeTextes complete; // the 81 codes as played: values and notes too
    // The file that Exporter and the print dialog's PDF propose, without its extension: the
    // grid's name in the folder of its file, or in the working folder.
    std::string fichier;

    bool operator==(const Feuille&) const = default;
};

enum class FormatExport { pdf, svg, png };

// The format of an export by the file's extension, in any case (".pdf", ".SVG", ".png");
// nothing for another one.
std::optional<FormatExport> format_export(const std::string& chemin);

// The side of an exported PNG, in pixels: by default the board's own, lines included (543, as
// on screen).
constexpr int cote_png_defaut = plateau::droite - plateau::gauche + 3;
constexpr int cote_png_min = 100;
constexpr int cote_png_max = 10000;

} // namespace korvane
