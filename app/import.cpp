// "Importer": reads a grid file into the game grid.
#include <filesystem>
#include <system_error>

#include "app/tform1.h"
#include "io/fichiers_solution.h"
#include "io/lecture_grille.h"

namespace korvane {

namespace {

namespace fs = std::filesystem;

// True when the working folder holds a file that may be a grid: a ".txt" file other than the
// solver's solution files. A folder that cannot be read counts as holding one, so that the
// dialog opens there as it always did.
bool dossier_a_grilles() {
    std::error_code erreur;
    for (fs::directory_iterator it(".", erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        const fs::path& chemin = it->path();
        if (chemin.extension() == ".txt" && !est_nom_solution(chemin.filename().string()) &&
            it->is_regular_file(erreur))
            return true;
    }
    return static_cast<bool>(erreur);
}

} // namespace

void TForm1::Importer1Click() {
    // A new player's working folder is empty: the installed samples are a better start.
    std::string dossier;
    std::error_code erreur;
    if (!dossier_exemples.empty() && fs::is_directory(dossier_exemples, erreur) &&
        !dossier_a_grilles())
        dossier = dossier_exemples;
    if (const auto chemin =
            boite().dialogue_ouverture("Grilles Sudoku|*.txt|Tous fichiers|*.*", dossier))
        importe(*chemin);
}

void TForm1::importe(const std::string& chemin) {
    // The whole file is read and checked before anything changes, so a rejected file leaves
    // the game in progress as it was; the error box of traite names the file and the reason.
    ListeTextes grille = liste_grille(lit_grille(chemin));
    partie.remplace_grille(std::move(grille), nom_affiche(chemin));
    suit_grille();
    chemin_grille_ = chemin;
}

} // namespace korvane
