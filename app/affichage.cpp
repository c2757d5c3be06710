// The "Affichage" options: read at start, remembered at each change.
#include "app/affichage.h"

#include "app/tform1.h"

namespace korvane {

void TForm1::charge_affichage() {
    for (const DescriptionOption& o : options_affichage)
        affichage.*o.membre = lit_option(boite_.reglage(o.cle));
}

void TForm1::bascule_affichage(bool OptionsAffichage::*option) {
    affichage.*option = !(affichage.*option);
    for (const DescriptionOption& o : options_affichage)
        if (o.membre == option) boite_.ecrit_reglage(o.cle, texte_option(affichage.*option));
}

} // namespace korvane
