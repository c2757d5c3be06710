// The narrow interface through which the handlers use the window's services: status panels,
// modal dialogs, the long-running search, closing, and the surface the board is drawn on. The Qt
// window implements it; the tests use a fake that records what was drawn and answers dialogs
// from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/feuille.h"
#include "app/surface.h"
#include "solver/contrat_recherche.h"
#include "solver/generation.h"

namespace korvane {

enum class TypeMessage { Avertissement, Erreur, Information };

// Buttons of a message box, combinable; a dialog answers with one of them.
enum Bouton : unsigned { OK = 1, Annuler = 2, Oui = 4, Non = 8 };
using Boutons = unsigned;

class BoiteOutils {
public:
    virtual ~BoiteOutils() = default;

    // Status bar: panels 0 to 3; the text shows at once.
    virtual void texte_panneau(int panneau, const std::string& texte) = 0;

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

    // Runs `travail` away from the window's thread and returns when it has ended. Meanwhile a
    // modal progress dialog (from about half a second on) shows controle.solutions and the
    // time spent, and its "Annuler" sets controle.annulee.
    virtual void attend_recherche(ControleRecherche& controle,
                                  const std::function<void()>& travail) = 0;

    // The print dialog for `feuille`, with the choice of printing the player's values and notes
    // with the givens (givens alone by default); then the sheet printed on the printer chosen.
    // False when the player cancels; an error names the printer and the reason.
    virtual bool imprime(const Feuille& feuille) = 0;
    // The bytes of a file holding `feuille` drawn as `format`: an A4 page (PDF), or the grid
    // alone `cote` pixels wide (PNG) or scalable (SVG); `valeurs`: the grid as played, else
    // the givens alone.
    virtual std::string rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                                     int cote) = 0;

    // The same wait for a deal of a new grid: the progress shows controle.essais (grids made so
    // far) and its "Annuler" sets controle.annule.
    virtual void attend_tirage(ControleTirage& controle, const std::function<void()>& travail) = 0;

    // The clipboard's text as its bytes, UTF-8 unless the copying program erred (nothing is
    // repaired: the paste's reader says which byte is wrong); "" when it holds none.
    virtual std::string texte_presse_papiers() = 0;

    // Closes the main window, which ends the program.
    virtual void ferme() = 0;

    // The player's remembered choices, one text per key ("" when never set); the Qt window
    // keeps them from one run to the next.
    virtual std::string reglage(const std::string& cle) const = 0;
    virtual void ecrit_reglage(const std::string& cle, const std::string& valeur) = 0;
};

} // namespace korvane
