// The "Affichage" options: read at start, remembered at each change.
#include "app/affichage.h"

#include "app/gestes.h"
#include "app/tform1.h"

namespace korvane {

// Member and key both come from the options' table, so an option added there is loaded here
// without further code.
void TForm1::charge_affichage() {
    for (const DescriptionOption& o : options_affichage)
        affichage.*o.membre = lit_option(boite_.reglage(o.cle));
}

void TForm1::bascule_affichage(bool OptionsAffichage::*option) {
    affichage.*option = !(affichage.*option);
    // The key is found by comparing member pointers, and the new value is written straight away.
    for (const DescriptionOption& o : options_affichage)
        if (o.membre == option) boite_.ecrit_reglage(o.cle, texte_option(affichage.*option));
}

void tout_le_confort(TForm1& session) {
    // Only options still off are toggled; toggling them all would switch off those already on.
    for (bool OptionsAffichage::*option :
         {&OptionsAffichage::clavier, &OptionsAffichage::petits_chiffres,
          &OptionsAffichage::conflits, &OptionsAffichage::surligne_courante,
          &OptionsAffichage::chronometre})
        if (!(session.affichage.*option)) session.bascule_affichage(option);
}

} // namespace korvane
