// "Nouvelle partie": a grid of the chosen level dealt at once; "Coller une grille": a grid
// taken from the clipboard's text.
#include <optional>
#include <string>

#include "app/tform1.h"
#include "io/collage.h"
#include "solver/cotation_moteur.h"

namespace korvane {

namespace {

// The remembered choice of level, by the level's name ("Moyen").
constexpr const char* cle_niveau = "nouvelle_partie/niveau";

ListeTextes liste_tirage(const Chiffres& chiffres) {
    CodesGrille codes;
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = chiffres[i] == 0 ? std::string("0")
                                    : std::string{'1', static_cast<char>('0' + chiffres[i])};
    return liste_grille(codes);
}

} // namespace

Niveau TForm1::niveau_choisi() const {
    // A level never chosen, or a settings file edited by hand, gives Moyen.
    return niveau_de_nom(boite_.reglage(cle_niveau)).value_or(Niveau::moyen);
}

void TForm1::Nouvellepartie1Click() {
    // After a finished grid, the next one of its level, whichever level was chosen last (the
    // grid may have been resumed, or opened from a file).
    if (grille_finie(partie))
        if (const auto niveau = niveau_de_partie(partie)) {
            nouvelle_partie(*niveau);
            return;
        }
    nouvelle_partie(niveau_choisi());
}

void TForm1::nouvelle_partie(Niveau niveau) {
    boite().ecrit_reglage(cle_niveau, std::string(nom_niveau(niveau)));
    const std::uint64_t graine = graine_nouvelle();
    ControleTirage controle;
    OptionsTirage options;
    options.cotation = cotation_par_raisonnement();
    options.fils = 0;
    options.controle = &controle;
    std::optional<Tirage> tirage;
    // Away from the window's thread: a hard level may take a moment, and may be cancelled.
    boite().attend([&] { tirage = tire(niveau, graine, options); }, {.titre = "Nouvelle partie",
                                                                     .libelle = "Grilles essayées",
                                                                     .compte = &controle.essais,
                                                                     .annule = &controle.annule});
    if (!tirage) return; // cancelled: the game stays as it was
    partie.remplace_grille(liste_tirage(tirage->grille), nom_tirage(niveau, graine));
    partie.reinitialise(); // play mode, whatever the mode was
    suit_grille();
    statistiques.commence(niveau, partie);
}

void TForm1::Collergrille1Click() {
    const std::string texte = boite().texte_presse_papiers();
    if (texte.find_first_not_of(" \t\r\n") == std::string::npos) {
        boite().message_dlg("Le presse-papiers ne contient aucun texte : copiez d'abord une "
                            "grille de 81 cases.",
                            TypeMessage::Avertissement, OK);
        return;
    }
    // Read and checked whole first: a bad paste leaves the game as it was, and the error box
    // of traite says what was expected.
    ListeTextes grille = liste_grille(analyse_collage(texte));
    partie.remplace_grille(std::move(grille), "Grille collée");
    suit_grille();
}

} // namespace korvane
