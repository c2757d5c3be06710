// The "Aide" menu, through its rows of the command table.
#include <gtest/gtest.h>

#include "app/commandes.h"
#include "support/banc.h"
#include "version.h"

namespace korvane::test {
namespace {

TEST(Aide, AProposDonneLaVersionSansToucherLaPartie) {
    Banc banc;
    banc.importe(std::string(81, '0'));
    const Etat avant = etat_de(banc.form);
    banc.boite.script = {message(std::string("Korvane ") + KORVANE_VERSION + "\n\nSudoku : *",
                                 TypeMessage::Information)};
    banc.form.traite([&] { commande("Apropos1").gestionnaire(banc.form); });
    EXPECT_EQ(etat_de(banc.form), avant);
}

} // namespace
} // namespace korvane::test
