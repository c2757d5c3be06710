// The narrow interface through which the handlers use the window's services: status panels,
// modal dialogs, the long-running search, closing, and the surface the board is drawn on. The Qt
// window implements it; the tests use a fake that records what was drawn and answers dialogs
// from a script.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/feuille.h"
#include "app/surface.h"

namespace korvane {

struct Chemin;
struct PageAide;
struct TableauStatistiques;

// Question: a choice put to the player (Oui, Non, Annuler), with the question icon and title.
enum class TypeMessage { Avertissement, Erreur, Information, Question };

// A long task as its wait shows it. The counters belong to the task, which reads the flags.
struct Progression {
    std::string titre{};                        // the progress dialog's title
    std::string libelle{};                      // what is counted: "Solutions trouvées"
    const std::atomic<std::uint64_t>* compte{}; // how many so far; none: the time alone
    // Set by "Annuler", Escape or the close box; none for a task that cannot be stopped, which
    // shows no "Annuler".
    std::atomic<bool>* annule{};
    // Set once only tidying up is left, which cannot be stopped: its line is shown then and
    // "Annuler" greys. None when the task has no such end.
    const std::atomic<bool>* fin{};
    std::string texte_fin{};
    // Where the task may be told to stop by itself once `compte` reaches a number (0: never);
    // none when it cannot.
    std::uint64_t* limite{};
};

// The hint panel beside the board: closed, or one step of a hint with what it offers. The board
// keeps its place and size; the window widens while the panel is open.
struct PanneauIndice {
    bool ouvert = false;
    std::string titre;
    std::string texte;
    bool suivante = false;  // "Étape suivante" may be pressed
    bool appliquer = false; // "Appliquer l'indice" may be pressed
    std::string technique;  // the step's technique, which "Voir la technique" opens; "" for none

    bool operator==(const PanneauIndice&) const = default;
};

// Buttons of a message box, combinable; a dialog answers with one of them.
enum Bouton : unsigned { OK = 1, Annuler = 2, Oui = 4, Non = 8 };
using Boutons = unsigned;

class BoiteOutils {
public:
    virtual ~BoiteOutils() = default;

    // Status bar: panels 0 to 3; the text shows at once.
    virtual void texte_panneau(int panneau, const std::string& texte) = 0;

    // Shows the hint panel as given, or closes it; not a dialog: the player plays on beside it.
    virtual void panneau_indice(const PanneauIndice& panneau) = 0;

    // The board's surface: the client area, in client pixels ((0, 0) is the top-left corner
    // below the menu bar), where every drawing shows at once.
    virtual Surface& surface() = 0;

    // Modal dialogs. The window takes no input while one is open but still repaints.
    virtual Bouton message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) = 0;
    virtual void show_message(const std::string& texte) = 0;
    // False when the player cancels; `valeur` holds the edited text after OK.
    virtual bool input_query(const std::string& titre, const std::string& invite,
                             std::string& valeur) = 0;
    // The chosen file's full path, or nothing when cancelled. `filtre` is in the form
    // "Label|pattern|Label|pattern"; the dialog opens in `dossier`, or in the working folder when
    // that is empty.
    virtual std::optional<std::string> dialogue_ouverture(const std::string& filtre,
                                                          const std::string& dossier = "") = 0;
    // The path to save to, or nothing when cancelled; `proposition` is the file proposed
    // (folder and name). Replacing an existing file is confirmed in the dialog itself.
    virtual std::optional<std::string> dialogue_enregistrement(const std::string& filtre,
                                                               const std::string& proposition) = 0;

    // Runs `travail` away from the window's thread and returns when it has ended: every long
    // task (a solve, a deal) waits here. Meanwhile a modal progress dialog (from about half a
    // second on) shows what `progression` counts and the time spent; its "Annuler" stops the
    // task.
    virtual void attend(const std::function<void()>& travail, const Progression& progression) = 0;

    // The print dialog for `feuille`, with the choice of printing the player's values and notes
    // with the givens (givens alone by default); then the sheet printed on the printer chosen.
    // False when the player cancels; an error names the printer and the reason.
    virtual bool imprime(const Feuille& feuille) = 0;
    // The bytes of a file holding `feuille` drawn as `format`: an A4 page (PDF), or the grid
    // alone `cote` pixels wide (PNG) or scalable (SVG); `valeurs`: the grid as played, else
    // the givens alone.
    virtual std::string rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                                     int cote) = 0;

    // The clipboard's text as its bytes, UTF-8 unless the copying program erred (nothing is
    // repaired: the paste's reader says which byte is wrong); "" when it holds none.
    virtual std::string texte_presse_papiers() = 0;

    // Closes the main window, which ends the program.
    virtual void ferme() = 0;

    // The player's remembered choices, one text per key ("" when never set); the Qt window
    // keeps them from one run to the next.
    virtual std::string reglage(const std::string& cle) const = 0;
    virtual void ecrit_reglage(const std::string& cle, const std::string& valeur) = 0;

    // Runs `action` on the window's thread soon, once the events already waiting have run;
    // callable from any thread. How work finished in the background (the live analysis of a
    // grid being designed) reaches the window: the action shows what it brings itself. An
    // action posted as the window closes may never run.
    virtual void plus_tard(std::function<void()> action) = 0;

    // The path of resolution, a modal dialog: its steps in a list; the one chosen shows the board
    // as it stands at that step, with the step's marks and its sentence.
    virtual void montre_chemin(const Chemin& chemin) = 0;

    // A page of help (app/page_aide.h), modal: its rich text and small boards, opened at its
    // anchor; Escape or "Fermer" closes it.
    virtual void montre_page(const PageAide& page) = 0;
    // The statistics, a modal dialog: their table, "Effacer les statistiques…" and "Fermer".
    // True when the player asks to erase them (the session confirms it with a question).
    virtual bool montre_statistiques(const TableauStatistiques& tableau) = 0;
};

} // namespace korvane
