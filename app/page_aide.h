// The help's pages, as the window shows them in a dialog of their own: a title, rich text, and
// the small boards the text shows, drawn by the board's own painter.
#pragma once

#include <string>
#include <vector>

#include "model/liste_textes.h"
#include "solver/verification.h"

namespace korvane {

struct Commande;

// A board of the page: its 81 cell codes (notes drawn as pencil marks) and its cells' marks.
struct ImageAide {
    ListeTextes grille;
    Marques marques{};

    bool operator==(const ImageAide&) const = default;
};

struct PageAide {
    std::string titre; // the dialog's title
    // Simple rich text (HTML): headings, paragraphs, lists and tables; <img src="plateau:N">
    // shows images[N], and <a name="..."> marks where the page may open.
    std::string html;
    std::vector<ImageAide> images;
    std::string ancre; // the anchor the page opens at, "" for its top

    bool operator==(const PageAide&) const = default;
};

// "Premiers pas": how to play here.
PageAide page_premiers_pas();
// "Raccourcis clavier": the keys of the menus, the shortcuts of the commands of `table`, and the
// keys of "Jouer au clavier".
PageAide page_raccourcis(const std::vector<Commande>& table);
// "Techniques": each technique of the hints, what it says, and a worked example on a small
// board; opened at the technique named `nom` (as nom_technique gives it), or at the top.
PageAide page_techniques(const std::string& nom = "");

// The anchor of the technique named `nom` in page_techniques, "" for a name it does not know.
std::string ancre_technique(const std::string& nom);

// A key sequence of the command table as the player reads it: "Ctrl+Maj+Z".
std::string touches_lisibles(const std::string& raccourci);

} // namespace korvane
