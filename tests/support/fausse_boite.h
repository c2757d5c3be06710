// A fake toolkit for the handlers: it records what is drawn (each colour by its name) and
// written to the status bar, and answers the modal dialogs from a script, failing the test on
// any dialog the script did not expect.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/boite_outils.h"
#include "app/page_aide.h"
#include "app/plateau.h"
#include "app/statistiques.h"
#include "solver/chemin.h"

namespace korvane::test {

// One expected dialog and the player's answer.
struct Etape {
    enum class Sorte { Message, Simple, Question, Fichier, Enregistrement, Impression } sorte;
    std::string texte; // message text or query caption; one "*" matches any run of characters
    TypeMessage type = TypeMessage::Information;
    Boutons boutons = OK;
    Bouton reponse = OK;
    std::string valeur;                // Question: the value the edit field must show;
                                       // Enregistrement: the file proposed ("*" as in texte)
    std::optional<std::string> saisie; // Question: text entered then OK, nothing for Cancel;
                                       // Fichier, Enregistrement: the chosen path, nothing for
                                       // Cancel; Impression: "valeurs" or "donnees",
                                       // nothing for Cancel
};

// Script rows, one per dialog.
Etape message(std::string texte, TypeMessage type, Boutons boutons = OK, Bouton reponse = OK);
Etape simple(std::string texte);
Etape question(std::string titre, std::string valeur, std::optional<std::string> saisie);
// An open dialog, by default the grid import's.
Etape fichier(std::optional<std::string> chemin,
              std::string filtre = "Grilles Sudoku|*.txt|Tous fichiers|*.*");
// A save dialog with its filter and proposed file.
Etape enregistrement(std::string filtre, std::string proposition,
                     std::optional<std::string> chemin);

// The print dialog, for the sheet titled `titre`: printed with the player's values and notes
// or the givens alone, or cancelled (nothing).
Etape impression(std::string titre, std::optional<bool> valeurs);

class FausseBoite : public BoiteOutils, public Surface {
public:
    ~FausseBoite() override;

    // Dialogs still to come, in order.
    std::deque<Etape> script;
    // Called each time a dialog opens, as a paint request would run then.
    std::function<void()> pendant_dialogue;
    // When set, the next search stops as if cancelled after this many solutions (0: before
    // any).
    std::optional<std::uint64_t> annule_apres;
    // The folder each open dialog was asked to start in, in order ("" for the working folder).
    std::vector<std::string> dossiers_ouverture;
    // Deals run; when set, the next deal is cancelled as the player's "Annuler" would.
    int tirages = 0;
    bool annule_tirage = false;
    // The clipboard's text.
    std::string presse_papiers;

    std::vector<std::string> dessin;             // drawing operations, in order
    std::array<std::string, 4> panneaux;         // texts now shown
    std::vector<std::string> ecritures;          // "panel:text" in the order written
    std::vector<std::string> dialogues;          // every dialog shown, as "kind: text"
    int recherches = 0;                          // searches run
    int attentes = 0;                            // other long tasks waited for
    std::map<std::string, std::string> reglages; // remembered choices, by key
    bool fermee = false;
    std::vector<Feuille> imprimees;  // sheets printed, as handed to the print dialog
    std::vector<std::string> rendus; // files drawn: "format valeurs cote titre"
    PanneauIndice indice;            // the hint panel as last shown
    int panneaux_indice = 0;         // times it was shown or closed

    void oublie_dessin() {
        dessin.clear();
        ecritures.clear();
    }
    // The texts drawn by the last `ecrit_texte` at each cell's text point, "" when the cell's
    // last fill came after its last text.
    std::string texte_dessine(int indice) const;
    // Every script row was used.
    void verifie_script_fini() const;

    void texte_panneau(int panneau, const std::string& texte) override;
    void panneau_indice(const PanneauIndice& panneau) override {
        indice = panneau;
        ++panneaux_indice;
    }
    Surface& surface() override { return *this; }
    int largeur() const override { return plateau::largeur_client; }
    int hauteur() const override { return plateau::hauteur_client; }
    void couleur_pinceau(const Couleur& couleur) override;
    void remplit_rectangle(int gauche, int haut, int droite, int bas) override;
    void epaisseur_stylo(int pixels) override;
    void deplace_vers(int x, int y) override;
    void trace_vers(int x, int y) override;
    void nom_police(const std::string& nom) override;
    void couleur_police(const Couleur& couleur) override;
    void taille_police(int points) override;
    void ecrit_texte(int x, int y, const std::string& texte) override;
    Bouton message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) override;
    void show_message(const std::string& texte) override;
    bool input_query(const std::string& titre, const std::string& invite,
                     std::string& valeur) override;
    std::optional<std::string> dialogue_ouverture(const std::string& filtre,
                                                  const std::string& dossier = "") override;
    std::optional<std::string> dialogue_enregistrement(const std::string& filtre,
                                                       const std::string& proposition) override;
    // Counts a solve in `recherches`, a deal in `tirages` and any other wait in `attentes`, by
    // the wait's title.
    void attend(const std::function<void()>& travail, const Progression& progression) override;
    std::string texte_presse_papiers() override { return presse_papiers; }
    void ferme() override { fermee = true; }
    bool imprime(const Feuille& feuille) override;
    // The bytes "FORMAT\n" then the 81 codes drawn, one a line.
    std::string rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                             int cote) override;
    std::string reglage(const std::string& cle) const override {
        const auto trouve = reglages.find(cle);
        return trouve == reglages.end() ? std::string() : trouve->second;
    }
    void ecrit_reglage(const std::string& cle, const std::string& valeur) override {
        reglages[cle] = valeur;
    }
    // Paths of resolution shown, as handed over; each is a dialog "chemin: " + its text, which
    // no script row answers (it has nothing to answer).
    std::vector<Chemin> chemins;
    void montre_chemin(const Chemin& chemin) override;
    // Pages of help shown, as handed over; each is a dialog "page: " + its title, which no
    // script row answers.
    std::vector<PageAide> pages;
    void montre_page(const PageAide& page) override;
    // Statistics dialogs shown, as handed over; each is a dialog "statistiques", answered by
    // the front of `effacer_statistiques` (true: "Effacer les statistiques…"), or closed when
    // it is empty.
    std::vector<TableauStatistiques> tableaux_statistiques;
    std::deque<bool> effacer_statistiques;
    bool montre_statistiques(const TableauStatistiques& tableau) override;
    // Actions posted from other threads are kept until `execute_plus_tard`, which waits up to
    // `secondes` for at least one, then runs those posted so far (the first `au_plus` of them),
    // in order, and returns how many ran.
    void plus_tard(std::function<void()> action) override;
    int execute_plus_tard(int secondes = 10, std::size_t au_plus = SIZE_MAX);

private:
    std::mutex mutex_plus_tard_;
    std::condition_variable poste_;
    std::vector<std::function<void()>> plus_tard_;

    std::optional<Etape> prochaine(Etape::Sorte sorte, const std::string& texte);
};

} // namespace korvane::test
