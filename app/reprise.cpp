// Resuming a game saved automatically, by this window's earlier runs or by other windows, and
// closing the window when the automatic save has failed.
#include <ctime>

#include "app/tform1.h"
#include "io/fichier_partie.h"

namespace korvane {

namespace {

// A name as a menu can show it: on one line, and not so long that the menu fills the screen.
std::string nom_court(const std::string& nom) {
    constexpr std::size_t garde = 60;
    std::string court;
    for (const char c : nom.substr(nom.rfind('/') == std::string::npos ? 0 : nom.rfind('/') + 1))
        court += static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c;
    if (court.size() <= garde) return court;
    std::size_t fin = garde;
    // Never in the middle of a UTF-8 character.
    while (fin > 0 && (static_cast<unsigned char>(court[fin]) & 0xC0) == 0x80) --fin;
    return court.substr(0, fin) + "…";
}

} // namespace

std::string libelle_partie(const PartieRecente& partie) {
    const std::time_t secondes = static_cast<std::time_t>(partie.modifiee / 1000000000);
    std::tm local{};
    ::localtime_r(&secondes, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d/%m/%Y %H:%M:%S", &local);
    std::string libelle;
    if (!partie.lisible)
        libelle = "Partie illisible";
    else
        libelle =
            (partie.nom_grille.empty() ? std::string("Sans nom") : nom_court(partie.nom_grille)) +
            " — " + (partie.mode_conception ? "Conception" : "Jeu");
    libelle += " — ";
    libelle += date;
    if (partie.ouverte) libelle += " (ouverte dans une autre fenêtre)";
    return libelle;
}

std::vector<PartieRecente> TForm1::parties_a_reprendre() const {
    if (!sauvegardes_) return {};
    return sauvegardes_->autres_parties();
}

void TForm1::reprend_partie(const PartieRecente& sauvee) {
    // Nothing was read when listed (the file vanished or could not be opened): reading it now
    // names what is wrong.
    prend_partie(sauvee.contenu.empty() ? lit_partie(sauvee.chemin)
                                        : lit_texte_partie(sauvee.contenu, sauvee.chemin));
}

void TForm1::reprend_au_demarrage() {
    if (!affichage.reprise_demarrage) return;
    // Only a stopped window's game: one still open elsewhere is being played there.
    for (const PartieRecente& partie : parties_a_reprendre())
        if (!partie.ouverte && partie.lisible) {
            reprend_partie(partie);
            return;
        }
}

void TForm1::Reprendrepartie1Click() {
    // The newest game of a window that has stopped, else the newest of a running one.
    const std::vector<PartieRecente> parties = parties_a_reprendre();
    if (parties.empty()) {
        boite().message_dlg("Aucune partie à reprendre.", TypeMessage::Information, OK);
        return;
    }
    const PartieRecente* choisie = &parties.front();
    for (const PartieRecente& partie : parties)
        if (!partie.ouverte) {
            choisie = &partie;
            break;
        }
    reprend_partie(*choisie);
}

void TForm1::FormCloseQuery(bool& peut_fermer) {
    peut_fermer = true;
    if (!sauvegarde_ || !partie.grille_presente) return;
    // Whatever is still being written is waited for: only a game that is truly not on disk is
    // asked about.
    sauvegarde_->attend();
    const auto echec = sauvegarde_->echec_en_cours();
    if (!echec) return;
    sauvegarde_->prend_erreur(); // told here, not once more after the question
    // A choice of three, put as every such choice is: a question.
    const Bouton reponse =
        boite().message_dlg("La sauvegarde automatique a échoué : " + *echec +
                                "\nLa partie en cours n'est enregistrée nulle part. "
                                "L'enregistrer dans un autre fichier avant de quitter ?",
                            TypeMessage::Question, Oui | Non | Annuler);
    if (reponse == Non) return;
    peut_fermer = false;
    if (reponse == Oui && enregistre_partie_sous()) peut_fermer = true;
}

} // namespace korvane
