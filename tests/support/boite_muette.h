// A toolkit that draws nothing, writes nowhere and answers every dialog with its first
// answer: the base of any test that needs the handlers to run quietly.
#pragma once

#include "app/boite_outils.h"
#include "app/fil_recherche.h"
#include "app/plateau.h"
#include "app/statistiques.h"

namespace korvane::test {

class BoiteMuette : public BoiteOutils, public Surface {
public:
    void texte_panneau(int, const std::string&) override {}
    void panneau_indice(const PanneauIndice&) override {}
    Surface& surface() override { return *this; }
    int largeur() const override { return plateau::largeur_client; }
    int hauteur() const override { return plateau::hauteur_client; }
    void couleur_pinceau(const Couleur&) override {}
    void remplit_rectangle(int, int, int, int) override {}
    void epaisseur_stylo(int) override {}
    void deplace_vers(int, int) override {}
    void trace_vers(int, int) override {}
    void nom_police(const std::string&) override {}
    void couleur_police(const Couleur&) override {}
    void taille_police(int) override {}
    void ecrit_texte(int, int, const std::string&) override {}
    Bouton message_dlg(const std::string&, TypeMessage, Boutons boutons) override {
        return (boutons & OK) ? OK : Oui;
    }
    void show_message(const std::string&) override {}
    bool input_query(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    std::optional<std::string> dialogue_ouverture(const std::string&,
                                                  const std::string& = "") override {
        return std::nullopt;
    }
    std::optional<std::string> dialogue_enregistrement(const std::string&,
                                                       const std::string&) override {
        return std::nullopt;
    }
    void attend(const std::function<void()>& travail, const Progression&) override {
        // On a thread of its own, as the window runs it.
        FilRecherche fil(travail);
        if (const std::exception_ptr erreur = fil.termine()) std::rethrow_exception(erreur);
    }
    std::string texte_presse_papiers() override { return {}; }
    void ferme() override {}
    bool imprime(const Feuille&) override { return false; }
    std::string rend_feuille(const Feuille&, bool, FormatExport, int) override { return {}; }
    std::string reglage(const std::string&) const override { return {}; }
    void ecrit_reglage(const std::string&, const std::string&) override {}
    void montre_chemin(const Chemin&) override {}
    void montre_page(const PageAide&) override {}
    bool montre_statistiques(const TableauStatistiques&) override { return false; }
    void plus_tard(std::function<void()>) override {}
};

} // namespace korvane::test
