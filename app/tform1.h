// The game session behind the main window, free of any toolkit: the game, the window's own state,
// the marks, the pending hint, undo and the save. Handlers change that state and open dialogs
// through a BoiteOutils; none of them draws. At the end of every event, and before any dialog
// or wait, the board and the status panels are brought up to the state (app/peinture.cpp).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/affichage.h"
#include "app/boite_outils.h"
#include "app/chronometre.h"
#include "app/clavier.h"
#include "app/conception.h"
#include "app/couleurs.h"
#include "app/dessin_plateau.h"
#include "app/feuille.h"
#include "app/statistiques.h"
#include "io/fichiers_solution.h"
#include "io/parties_recentes.h"
#include "io/sauvegarde_auto.h"
#include "model/grille.h"
#include "model/historique.h"
#include "model/partie.h"
#include "solver/generation.h"
#include "solver/indice.h"

namespace korvane {

// Seconds of a duration in their shortest decimal form ("0", "1,5", "0,015", "2").
std::string texte_secondes(long long millisecondes, char separateur);

// How a saved game is named in the list of games to resume: its grid's name (the file name
// alone), its mode and when it was last changed, local time.
std::string libelle_partie(const PartieRecente& partie);

// What belongs to the open window rather than to the game.
struct Vue {
    ListeTextes grille_travail;   // the solver's work grid, then the solution being shown
    bool montre_solution = false; // the board shows grille_travail instead of the game grid
    std::string texte_case;       // content of the current cell as being edited
    int souris_x = 0;             // last pointer position over the client area
    int souris_y = 0;

    bool operator==(const Vue&) const = default;
};

class TForm1 {
public:
    explicit TForm1(BoiteOutils& boite) : conception(boite), boite_(boite) {}

    Partie partie; // the game: what undo, the automatic save and game files keep
    Vue vue;
    OptionsAffichage affichage; // the "Affichage" menu's options, remembered by the window
    // The design tools (app/conception.h): the live analysis of the givens, away from the
    // window's thread. `analyse_recue` is run on the window's thread when one has ended: it
    // takes it and shows it, as no event (the marks and the typing pending stay). `note_pas`
    // records the typing pending in the current cell as its own step of undo, before a command
    // changes the grid as one step.
    Conception conception;
    void analyse_recue();
    void note_pas();

    // Reads the remembered options (FormCreate does, at start).
    void charge_affichage();
    // Turns an option on or off, remembers it at once and redraws the window.
    void bascule_affichage(bool OptionsAffichage::*option);
    // How the board is drawn on the window's surface, as the options say.
    StyleDessin style_dessin() const;

    // Window events. FormCreate deletes the solution files left in the working directory on a
    // thread of its own, so that the window shows at once whatever the folder holds.
    void FormCreate();
    // The window's paint request: the whole board and status bar drawn from the state, over the
    // window colour the window has laid.
    void FormPaint();
    void FormMouseMove(int x, int y);
    void FormClick();
    void FormDblClick();
    void FormKeyPress(char caractere);
    // A key of "Jouer au clavier" (the window sends them only while the option is on): moves
    // the current cell, places a value or a given, adds or removes a note's digit, empties the
    // cell.
    void FormKeyDown(const ToucheJeu& touche);

    // Menu commands.
    void Importer1Click();
    void Quitter1Click();
    void Affichesolution1Click();
    void Rinitialiser1Click();
    void Nouvellegrille1Click();
    void Modifiergrille1Click();
    void Jouer1Click();
    void Verifiergrille1Click();
    void Verifiervaleurs1Click();
    // Writes in every open cell, as its note, the candidates of its row, column and box.
    void Remplirnotes1Click();
    // The hint, in the panel beside the board, one step at a time: the first Ctrl+I names the
    // technique and where to look, the next marks its candidates on the board, the next
    // explains it, the next applies it (its value, or its removals as notes), as "Appliquer
    // l'indice" does at any time; one step of undo each. A hint is the shortest run of steps
    // up to a placement. "Étape suivante" shows the next step without applying this one;
    // "Fermer" closes the panel, and the window is as it was.
    void Indice1Click();
    void Appliquerindice1Click();
    void Etapesuivante1Click();
    void Fermerindice1Click();
    // What the panel shows now, and the marks of the cells its step is drawn on: they last
    // while the step is shown on the grid it is about.
    PanneauIndice panneau_indice() const;
    std::array<Surlignage, 81> marques_de_l_indice() const;

    // How every cell of the board looks now, as it is drawn and as a screen reader reads it;
    // each at its default when no grid is shown. Throws as decode_case for a code that is none.
    std::array<AspectCase, nombre_cases> aspects() const;

    // New games: Ctrl+N deals a grid of the level last chosen (Moyen at first); each level of
    // the submenu deals one of its own (`nouvelle_partie`, away from the window's thread) and
    // becomes the level remembered. A grid pasted from the clipboard is taken as an imported one.
    void Nouvellepartie1Click();
    void nouvelle_partie(Niveau niveau);
    void Collergrille1Click();
    Niveau niveau_choisi() const;
    // The installed sample grids, which "Importer" opens first when the working folder holds
    // no grid; empty for none.
    std::string dossier_exemples;

    // Keeping the player's work: game files, the grid file of the givens, the game saved
    // automatically, undo and redo.
    void Ouvrirpartie1Click();
    void Reprendrepartie1Click();
    void Enregistrerpartie1Click();
    void Enregistrergrille1Click();
    void Annuler1Click();
    void Retablir1Click();

    // On paper and in image files: the print dialog, then the grid printed; an export to PDF,
    // SVG or PNG by the file's extension, written atomically.
    void Imprimer1Click();
    void Exporter1Click();
    // What those put on the sheet: the grid's name, its level when the givens have one
    // solution, the givens alone and the grid as played.
    Feuille feuille() const;

    // Opens a file given from outside (the command line, a file dropped on the window): a game
    // file as "Ouvrir une partie" would, anything else as "Importer" would.
    void ouvre(const std::string& chemin);

    // Saves the game after every change, away from the window's thread, in a file of this
    // window's own in `dossier` (the user's data folder), which no other window writes or
    // removes while this one runs. The saves of the other windows, stopped or running, are
    // the games "Reprendre la dernière partie" offers.
    void active_sauvegardes(const std::string& dossier);
    // This window's automatic save; empty when there is none.
    std::string chemin_sauvegarde() const { return sauvegardes_ ? sauvegardes_->chemin() : ""; }
    // The games to resume, newest first: every automatic save of the folder but this window's.
    std::vector<PartieRecente> parties_a_reprendre() const;
    // Resumes the saved game as it was when listed, checked whole before anything changes:
    // what its window wrote since does not change the game the player chose.
    void reprend_partie(const PartieRecente& sauvee);
    // At start-up with "Reprendre la partie au démarrage" on: the newest game of a window that
    // has stopped, when there is one.
    void reprend_au_demarrage();

    // The "Chronomètre" option: the time spent on the grid is counted into partie.temps while
    // the option is on, a grid is present, the window is not minimised and no dialog is open.
    // `compte_temps` brings it up to now (each event does; the window also does it to show the
    // time). The window tells when it is minimised and when a dialog opens and closes.
    void compte_temps();
    void fenetre_reduite(bool reduite);
    void dialogue_ouvert(bool ouvert);
    // The window title: "Korvane", and with the clock on the time, "Korvane — 12:07".
    std::string titre() const;
    // The window's clock tick, several times a second: brings the clock up to now and, while it
    // runs, hands the game to the automatic save each time it has counted
    // `secondes_entre_sauvegardes` more than the save holds, so that a kill loses no more.
    // A stopped or paused clock, or an unchanged game, never wakes the disk.
    void battement();
    static constexpr long long secondes_entre_sauvegardes = 5;
    // Before the program ends on a signal (the session closing, kill, Ctrl+C): the clock up to
    // now, the game handed to the automatic save if it changed, and that save waited for. No
    // dialog: nobody may be there to answer.
    void sauvegarde_finale();
    // The clock's time source, replaced by tests.
    void change_horloge(Chronometre::Horloge horloge) { chronometre_.change_horloge(horloge); }

    // The record per level of grids dealt, finished and hinted ("Statistiques"), kept beside
    // the automatic saves once they are active. A grid finished stops its clock: its time stays.
    CarnetStatistiques statistiques;

    // Closing the window: true in `peut_fermer` unless the player, told that the game could
    // not be saved automatically, chooses to stay (or to save it elsewhere and that fails).
    void FormCloseQuery(bool& peut_fermer);
    // Waits until the automatic save has written everything handed to it.
    void attend_sauvegarde() {
        if (sauvegarde_) sauvegarde_->attend();
    }

    // The marks on the cells: those a check or a hint sets stay until the next event that is
    // not a pointer move, unless that event sets its own.
    // A check's marks, while they last, else those of the hint the panel shows.
    Surlignage surlignage(int indice) const;
    void pose_surlignage(const std::array<Surlignage, 81>& marques);

    // What commands share. The toolkit, for a dialog, a wait or a remembered choice: the window
    // is first brought up to the state, since the player sees it while the dialog is open.
    BoiteOutils& boite();
    // Selection under the move-log rule, with the edit text following.
    void deplace_case_courante(int nouvel_indice);
    // The window follows a game changed as a whole: no solution shown, the edit text that of
    // the current cell.
    void suit_partie();
    // The edit text follows the current cell, when a grid holds it.
    void suit_case_courante();
    // The window follows a grid put in place: no solution shown, the edit text that of the
    // current cell when it may be edited.
    void suit_grille();
    // A value was just placed in `indice`: the praise of a finished grid, or the news of an
    // error.
    void conclut_valeur(int indice);

    // Solution browser: true when `texte` is a whole number within [min, max] (into `nombre`).
    bool verifie_nombre(const std::string& texte, int min, int max, int& nombre);

    // Runs one event handler. An error that escapes it ends it where it stands and is shown
    // in an error box; the program goes on with the state the handler left.
    template <class Gestionnaire> void traite(Gestionnaire&& gestionnaire) {
        debut_evenement();
        try {
            gestionnaire();
        } catch (const std::exception& erreur) {
            boite().message_dlg(erreur.what(), TypeMessage::Erreur, OK);
        }
        fin_evenement();
    }

    // Waits until the start-up deletion of old solution files has ended.
    void attend_nettoyage() { nettoyage_.attend(); }

private:
    // Around every event that traite runs (paint requests are not run through it).
    void debut_evenement();
    void fin_evenement();

    // Imports the grid file `chemin` (after the open dialog of "Importer").
    void importe(const std::string& chemin);
    void ouvre_partie(const std::string& chemin);
    // Puts a game read from a file in place of the game and shows it.
    void prend_partie(Partie lue);
    // Brings the board and the status panels up to the state: only what changed since they
    // were last drawn, or all of it after a change of style, of grid presence or of what the
    // board shows. `montre_etat_si_possible` leaves a grid that cannot be drawn to the next
    // paint request, which reports it.
    void montre_etat();
    void montre_etat_si_possible();
    // The hint panel as the state has it, shown when it changed.
    void montre_indice();
    // The status panels as the state has them.
    std::array<std::string, 4> panneaux() const;
    // Hands the game to the automatic save when it changed since the last one, and tells a
    // failure.
    void sauvegarde_automatique();
    // Hands the game over when it changed since the last time; true when it could not be
    // written as a game file, a failed save that sauvegarde_automatique tells.
    bool confie_partie();
    // "Enregistrer la partie…": true once the game is written to the file the player chose.
    bool enregistre_partie_sous();

    // Keyboard play: a move of the current cell, a digit placed, a note's digit switched, and the
    // current cell given the text `texte` as typing would.
    void deplace_au_clavier(ToucheJeu::Sorte sorte);
    void place_chiffre(int chiffre);
    void bascule_note(int chiffre);
    void saisit(const std::string& texte);

    // A new hint from the player's position, in the panel; false when it has no step to show
    // (the panel, or the grid check, says why).
    bool nouvel_indice();
    // The hint's current step is about the grid as it is: the panel may go on with it.
    bool indice_en_cours() const;
    // The current step applied, and the hint on to its next step.
    void applique_etape();
    // What the board shows of the hint: the candidates of the cells its step draws on, and
    // what goes over them.
    CandidatsCase candidats_de_l_indice(int indice) const;
    Surimpression surimpression() const;

    // Clears the marks after an event that did not set them.
    void efface_surlignage_perime();

    BoiteOutils& boite_;
    NettoyageSolutions nettoyage_;
    int evenements_ = 0;            // events running: more than one inside a dialog's loop
    bool evenement_passif_ = false; // the event only moved the pointer
    bool evenement_saisie_ = false; // a key press: its change is a step once the cell is left

    Historique historique_;
    std::unique_ptr<DossierSauvegardes> sauvegardes_; // before sauvegarde_: its lock outlives
    std::unique_ptr<SauvegardeAuto> sauvegarde_;      // the last write
    Partie derniere_sauvegarde_;                      // the game last handed to the automatic save
    std::string chemin_grille_; // the grid file last imported or saved, proposed again
    std::string chemin_partie_; // the game file last opened or saved, proposed again
    // Display state of the session, not of the game.
    std::array<Surlignage, 81> surlignage_{};
    bool surlignage_pose_ = false; // the running event set the marks
    // What the window shows, as last drawn: compared with the state at the end of each event,
    // so that only the cells and panels that changed are drawn again.
    struct Montre {
        bool valide = true; // false: what the window shows is not known, all is drawn again
        bool grille = false;
        bool solution = false;
        StyleDessin style;
        std::array<AspectCase, 81> cases;
        std::array<std::string, 4> panneaux;
        Surimpression surimpression;
        PanneauIndice indice;
    };
    Montre montre_;
    // How a cell of `grille` is to look, its marks and accent given; and a cell drawn so.
    AspectCase aspect(int indice, const ListeTextes& grille,
                      const std::array<Surlignage, nombre_cases>& marques,
                      const AccentCase& accent) const;
    void dessine(int indice, const AspectCase& aspect, const StyleDessin& style);
    // Every cell's mark, as `surlignage` gives it.
    std::array<Surlignage, nombre_cases> marques() const;
    // The hint in the panel: its steps, the grid they are about (the grid as each applied step
    // left it), the step shown and how much of it: 1 where to look, 2 its marks, 3 its
    // explanation. Past the last step, what was done.
    struct IndiceOuvert {
        bool ouvert = false;
        ListeTextes grille;
        Indice indice;
        size_t etape = 0;
        int niveau = 1;
        std::string fait;
    };
    IndiceOuvert indice_;
    // The clock of the time spent on the grid, and what pauses it.
    Chronometre chronometre_;
    bool reduite_ = false;
    int dialogues_ = 0;
};

} // namespace korvane
