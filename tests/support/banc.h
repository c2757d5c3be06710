// A main window's handlers driven through the fake toolkit, in a temporary working directory.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tform1.h"
#include "model/texte.h"
#include "support/dossier_temporaire.h"
#include "support/etat.h"
#include "support/fausse_boite.h"
#include "support/grilles.h"
#include "support/impression.h"

namespace korvane::test {

struct Banc {
    DossierTemporaire dossier;
    FausseBoite boite;
    TForm1 form{boite};

    Banc() { form.FormCreate(); }
    ~Banc() { boite.verifie_script_fini(); }

    // Imports the grid of 81 digits ("0" empty) through "Importer", as `nom` in the working
    // directory.
    void importe(const std::string& chiffres81, const std::string& nom = "grille.txt");
    // Clicks the centre of cell `indice`.
    void clique(int indice);
    void tape(const std::string& touches);
    // The 81 codes of the game grid, joined by spaces.
    std::string codes() const;
    // Writes codes into the game grid as the player's edits would have left them.
    void pose(const std::vector<std::pair<int, std::string>>& codes);
    // Every cell shows, as drawn so far, the text a full paint of the game would draw there.
    void verifie_plateau_a_jour() const;
    // The cells that carry the mark `sorte`.
    std::set<int> marquees(Surlignage sorte) const;
};

} // namespace korvane::test
