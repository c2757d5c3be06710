// The "Aide" menu.
#include <string>

#include "app/gestes.h"
#include "version.h"

namespace korvane {

void a_propos(TForm1& session) {
    session.boite().message_dlg(std::string("Korvane ") + KORVANE_VERSION +
                                    "\n\nSudoku : jouer, concevoir des grilles, trouver toutes "
                                    "les solutions et des indices expliqués.",
                                TypeMessage::Information, OK);
}

} // namespace korvane
