// "Indice" and "Appliquer l'indice": the next steps of reasoning from the player's position, in a
// panel beside the board, one step at a time and more of it at each Ctrl+I, marked on the board
// candidate by candidate, and applied on demand.
#include <string>

#include "app/conception.h"
#include "app/gestes.h"
#include "app/marques.h"
#include "app/tform1.h"
#include "model/grille.h"
#include "model/voisinage.h"
#include "solver/candidats.h"
#include "solver/indice.h"

namespace korvane {

void TForm1::Indice1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information, OK);
        return;
    }
    if (!indice_en_cours()) {
        nouvel_indice();
        return;
    }
    if (indice_.niveau < 3)
        ++indice_.niveau;
    else if (!partie.mode_conception)
        applique_etape();
}

void TForm1::Appliquerindice1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à vérifier.", TypeMessage::Information, OK);
        return;
    }
    if (partie.mode_conception) return; // the givens' steps are shown, never played
    if (!indice_en_cours() && !nouvel_indice()) return;
    applique_etape();
}

void TForm1::Etapesuivante1Click() {
    if (indice_en_cours() && indice_.etape + 1 < indice_.indice.etapes.size()) ++indice_.etape;
}

void TForm1::Fermerindice1Click() {
    // The live analysis in the panel's place closes as its option is turned off.
    if (!indice_.ouvert && panneau_analyse(*this).ouvert) bascule_analyse_en_direct(*this);
    indice_ = {};
}

bool TForm1::indice_en_cours() const {
    return indice_.ouvert && indice_.indice.issue == IssueIndice::trouve &&
           indice_.etape < indice_.indice.etapes.size() && indice_.grille == partie.grille;
}

bool TForm1::nouvel_indice() {
    indice_ = {};
    // Away from the window's thread: a hard position may take a moment, and the window is not
    // to freeze. It cannot be stopped halfway; a progress dialog shows only after a while.
    Indice indice;
    boite().attend([&] { indice = indice_de(partie); }, {.titre = "Indice"});
    // Without one solution of consistent givens, the designer's verdict says why.
    if (indice.issue == IssueIndice::a_verifier) {
        Verifiergrille1Click();
        return false;
    }
    const bool trouve = indice.issue == IssueIndice::trouve;
    if (trouve) statistiques.indice(partie);
    indice_ = {true, partie.grille, std::move(indice), 0, 1, ""};
    return trouve;
}

void TForm1::applique_etape() {
    const EtapeIndice& etape = indice_.indice.etapes.at(indice_.etape);
    const Etape& e = etape.etape;
    const bool derniere = indice_.etape + 1 == indice_.indice.etapes.size();
    if (e.case_placee >= 0) {
        const std::string texte(1, static_cast<char>('0' + e.chiffre));
        indice_.fait = "Le " + texte + " est posé en " + nom_case(e.case_placee) + ".";
        indice_.etape = indice_.indice.etapes.size();
        // As if the player had selected the cell and committed the value there: the cell left
        // is logged, and this one when it is left in turn.
        deplace_case_courante(e.case_placee);
        partie.valide(e.case_placee, texte);
        if (affichage.notes_a_jour) partie.retire_des_notes_voisines(e.case_placee, e.chiffre);
        vue.texte_case = texte;
        indice_.grille = partie.grille;
        conclut_valeur(e.case_placee);
        return;
    }
    // Removals become notes: what the player typed in the current cell is a move of its own,
    // logged as leaving the cell would log it; the notes written are one step with the command.
    partie.deplace_case_courante(partie.case_courante);
    int cases = 0;
    for (int i = 0; i < nombre_cases; ++i) {
        const auto u = static_cast<size_t>(i);
        if (!e.retraits[u] || !est_ouverte(partie.grille.lit(i))) continue;
        partie.ecrit(i, liste_candidats(etape.candidats[u] & ~e.retraits[u]));
        ++cases;
    }
    partie.prend_case_courante(partie.case_courante);
    suit_case_courante();
    indice_.grille = partie.grille;
    indice_.niveau = 1;
    ++indice_.etape;
    if (derniere)
        indice_.fait = cases > 1 ? "Les notes de " + std::to_string(cases) + " cases sont à jour."
                                 : "La note de la case est à jour.";
}

PanneauIndice TForm1::panneau_indice() const {
    if (!indice_.ouvert) return panneau_analyse(*this);
    PanneauIndice panneau{true, "Indice", "", false, false, ""};
    const Indice& indice = indice_.indice;
    if (indice.issue != IssueIndice::trouve) {
        panneau.texte = indice.texte;
        return panneau;
    }
    if (indice_.grille != partie.grille) {
        panneau.texte = "La grille a changé depuis cet indice.\n\nCtrl+I en donne un nouveau.";
        return panneau;
    }
    if (indice_.etape >= indice.etapes.size()) {
        panneau.texte = indice_.fait + "\n\nCtrl+I donne l'indice suivant.";
        panneau.appliquer = !partie.mode_conception; // the next hint's first step
        return panneau;
    }
    const size_t nombre = indice.etapes.size();
    if (nombre > 1)
        panneau.titre +=
            " — étape " + std::to_string(indice_.etape + 1) + " sur " + std::to_string(nombre);
    const EtapeIndice& etape = indice.etapes[indice_.etape];
    const bool jeu = !partie.mode_conception;
    switch (indice_.niveau) {
    case 1:
        panneau.texte = etape.resume + "\n\nCtrl+I : les candidats à regarder.";
        break;
    case 2:
        panneau.texte = etape.resume +
                        "\n\nSur la grille : en bleu, les candidats sur lesquels l'étape "
                        "s'appuie ; barrés, en rouge, ceux qu'elle retire ; encadré de vert, le "
                        "chiffre qu'elle pose.\n\nCtrl+I : l'explication.";
        break;
    default:
        panneau.texte = etape.texte + (jeu ? "\n\nCtrl+I : appliquer cette étape." : "");
        break;
    }
    panneau.technique = nom_technique(etape.etape.technique);
    panneau.suivante = indice_.etape + 1 < nombre;
    panneau.appliquer = jeu;
    return panneau;
}

std::array<Surlignage, 81> TForm1::marques_de_l_indice() const {
    std::array<Surlignage, 81> marques{};
    if (!indice_.ouvert || indice_.grille != partie.grille) return marques;
    const Indice& indice = indice_.indice;
    if (indice.issue != IssueIndice::trouve) return surlignages_de(indice.marques);
    if (!indice_en_cours() || indice_.niveau < 2) return marques;
    const EtapeIndice& etape = indice.etapes[indice_.etape];
    // A cell the step concludes on is a conclusion, whatever else it rests on there.
    for (int i : etape.appuis) marques[static_cast<size_t>(i)] = Surlignage::appui;
    for (int i : etape.conclusions) marques[static_cast<size_t>(i)] = Surlignage::conclusion;
    return marques;
}

CandidatsCase TForm1::candidats_de_l_indice(int i) const {
    if (!indice_en_cours() || indice_.niveau < 2 || vue.montre_solution) return {};
    const EtapeIndice& etape = indice_.indice.etapes[indice_.etape];
    const Figure& f = etape.figure;
    const auto u = static_cast<size_t>(i);
    CandidatsCase c{etape.candidats[u], f.appuis[u],   f.pivot[u],
                    f.pinces[u],        f.retraits[u], f.case_placee == i ? f.chiffre : 0};
    // Only the cells the step draws on show their candidates: the others keep their look.
    if (!(c.appuis | c.pivot | c.pinces | c.retraits) && !c.place) return {};
    return c;
}

Surimpression TForm1::surimpression() const {
    if (!indice_en_cours() || indice_.niveau < 2 || vue.montre_solution) return {};
    const Figure& f = indice_.indice.etapes[indice_.etape].figure;
    Surimpression s{f.unites, f.couvertures, f.liens};
    s.unites.insert(s.unites.end(), f.bases.begin(), f.bases.end());
    return s;
}

} // namespace korvane
