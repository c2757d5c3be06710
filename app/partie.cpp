// Keeping the player's work: game files, the grid file of the givens, the game saved
// automatically after every change, undo and redo.
#include "app/tform1.h"
#include "io/fichier_partie.h"
#include "io/fichiers.h"
#include "io/lecture_grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

constexpr const char* filtre_parties = "Parties Korvane|*.korvane|Tous fichiers|*.*";
constexpr const char* filtre_grilles = "Grilles Sudoku|*.txt|Tous fichiers|*.*";

// `chemin` with its extension (after the last "." of its last component) replaced.
std::string autre_extension(const std::string& chemin, const std::string& extension) {
    const size_t barre = chemin.rfind('/');
    const size_t point = chemin.rfind('.');
    const bool a_extension =
        point != std::string::npos && (barre == std::string::npos || point > barre + 1);
    return (a_extension ? chemin.substr(0, point) : chemin) + extension;
}

} // namespace

void TForm1::active_sauvegardes(const std::string& dossier) {
    statistiques.active(dossier + "/statistiques.txt");
    sauvegarde_.reset();
    sauvegardes_ = std::make_unique<DossierSauvegardes>(dossier);
    // Checked as the reader will read it: a save that could not be opened again never replaces
    // a good one.
    sauvegarde_ = std::make_unique<SauvegardeAuto>(
        sauvegardes_->chemin(), [chemin = sauvegardes_->chemin()](const std::string& texte) {
            lit_texte_partie(texte, chemin);
        });
}

bool TForm1::confie_partie() {
    if (partie == derniere_sauvegarde_) return false;
    derniere_sauvegarde_ = partie;
    try {
        sauvegarde_->demande(texte_partie(partie));
    } catch (const Erreur& refus) {
        // A game that cannot be written as a file (beyond the size a game file may have): the
        // save keeps the last game that could be.
        sauvegarde_->signale_echec(refus.what());
        return true;
    }
    return false;
}

void TForm1::sauvegarde_automatique() {
    if (!sauvegarde_ || !partie.grille_presente) return;
    // A failure of an earlier save is told once, not at every keystroke; taken before this
    // event's game is handed over, so that what is told does not hang on the writer's pace.
    std::optional<std::string> erreur = sauvegarde_->prend_erreur();
    // A game refused as a file is told now.
    if (confie_partie() && !erreur) erreur = sauvegarde_->prend_erreur();
    if (erreur)
        boite().message_dlg("La sauvegarde automatique a échoué : " + *erreur,
                            TypeMessage::Avertissement, OK);
}

void TForm1::battement() {
    compte_temps();
    // Inside an event (a dialog's own loop) the game may be halfway through a change: the
    // event's end saves it. A failure is left for the next event to tell, rather than a box
    // opening while the player only thinks.
    if (evenements_ > 0 || !chronometre_.en_marche() || !sauvegarde_) return;
    if (partie.temps - derniere_sauvegarde_.temps < secondes_entre_sauvegardes &&
        partie.temps >= derniere_sauvegarde_.temps)
        return;
    confie_partie();
}

void TForm1::sauvegarde_finale() {
    compte_temps();
    if (!sauvegarde_ || !partie.grille_presente) return;
    confie_partie();
    sauvegarde_->attend();
}

void TForm1::suit_partie() {
    vue.montre_solution = false;
    vue.texte_case = partie.case_courante >= 0 && partie.case_courante < partie.grille.nombre()
                         ? decode_case(partie.grille, partie.case_courante).contenu
                         : std::string();
}

void TForm1::prend_partie(Partie lue) {
    partie = std::move(lue);
    suit_partie();
}

void TForm1::ouvre_partie(const std::string& chemin) {
    // Read and checked whole before anything changes: a refused file leaves the game as it was.
    Partie lue = lit_partie(chemin);
    chemin_partie_ = chemin;
    prend_partie(std::move(lue));
}

void TForm1::ouvre(const std::string& chemin) {
    // The first line tells a game file from a grid file; a file that cannot be read (or is no
    // regular file) is left to the import, which says why.
    if (est_texte_partie(debut_de_fichier(chemin, 64)))
        ouvre_partie(chemin);
    else
        importe(chemin);
}

void TForm1::Ouvrirpartie1Click() {
    if (const auto chemin = boite().dialogue_ouverture(filtre_parties)) ouvre_partie(*chemin);
}

void TForm1::Enregistrerpartie1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de partie à enregistrer.", TypeMessage::Information, OK);
        return;
    }
    enregistre_partie_sous();
}

bool TForm1::enregistre_partie_sous() {
    const std::string proposition = !chemin_partie_.empty() ? chemin_partie_
                                    : !chemin_grille_.empty()
                                        ? autre_extension(chemin_grille_, ".korvane")
                                        : "partie.korvane";
    const auto chemin = boite().dialogue_enregistrement(filtre_parties, proposition);
    if (!chemin) return false;
    enregistre_partie(*chemin, partie);
    chemin_partie_ = *chemin;
    return true;
}

void TForm1::Enregistrergrille1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à enregistrer.", TypeMessage::Information, OK);
        return;
    }
    const std::string proposition = !chemin_grille_.empty() ? chemin_grille_
                                    : !chemin_partie_.empty()
                                        ? autre_extension(chemin_partie_, ".txt")
                                        : "grille.txt";
    const auto chemin = boite().dialogue_enregistrement(filtre_grilles, proposition);
    if (!chemin) return;
    enregistre_grille(*chemin, partie.grille);
    chemin_grille_ = *chemin;
}

void TForm1::Annuler1Click() {
    // An edit of the current cell not yet recorded is the step undone first.
    historique_.note(partie);
    if (historique_.annule(partie)) suit_partie();
}

void TForm1::Retablir1Click() {
    historique_.note(partie);
    if (historique_.retablit(partie)) suit_partie();
}

} // namespace korvane
