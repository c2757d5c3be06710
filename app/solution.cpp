// "Affiche solution": runs the solver away from the window's thread, reports the duration and
// the number of solutions, lets the player browse them and adopt the one shown.
#include <chrono>
#include <clocale>
#include <exception>

#include "app/tform1.h"
#include "io/fichiers_solution.h"
#include "model/conversion.h"
#include "solver/resout.h"

namespace korvane {

std::string texte_secondes(long long millisecondes, char separateur) {
    std::string texte = std::to_string(millisecondes / 1000);
    long long reste = millisecondes % 1000;
    if (reste == 0) return texte;
    std::string decimales = std::to_string(1000 + reste).substr(1);
    while (decimales.back() == '0') decimales.pop_back();
    return texte + separateur + decimales;
}

namespace {

char separateur_decimal() {
    const std::lconv* conventions = std::localeconv();
    const char* point = conventions ? conventions->decimal_point : nullptr;
    return point && point[0] && !point[1] ? point[0] : '.';
}

} // namespace

bool TForm1::verifie_nombre(const std::string& texte, int min, int max, int& nombre) {
    const auto valeur = entier_depuis_texte(texte);
    if (!valeur) return false;
    nombre = *valeur;
    bool valide = true;
    if (nombre < min) {
        boite().show_message(texte + " est trop petit");
        valide = false;
    }
    if (nombre > max) {
        boite().show_message(texte + " est trop grand");
        valide = false;
    }
    return valide;
}

void TForm1::Affichesolution1Click() {
    if (!partie.grille_presente) {
        boite().message_dlg("Il n'y a pas de grille à résoudre.", TypeMessage::Information, OK);
        return;
    }

    ControleRecherche controle;
    ResultatRecherche resultat;
    std::exception_ptr echec;
    const auto debut = std::chrono::steady_clock::now();
    // Once the search has ended the solve may still be deleting the earlier run's files,
    // perhaps many: the player is told what the wait is for.
    const Progression progression{.titre = "Recherche des solutions",
                                  .libelle = "Solutions trouvées",
                                  .compte = &controle.solutions,
                                  .annule = &controle.annulee,
                                  .fin = &controle.nettoyage,
                                  .texte_fin = "Suppression des anciennes solutions…",
                                  .limite = &controle.limite};
    boite().attend(
        [&] {
            try {
                // The solve takes the start-up deletion over: it replaces or removes every earlier
                // solution file itself, and none of its own may be deleted behind its back.
                nettoyage_.arrete();
                resultat = resout(partie.grille, vue.grille_travail, &controle);
            } catch (...) {
                echec = std::current_exception();
            }
        },
        progression);
    const auto duree =
        std::chrono::round<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
    if (echec) std::rethrow_exception(echec);

    boite().message_dlg("Durée:" + texte_secondes(duree.count(), separateur_decimal()) +
                            " secondes",
                        TypeMessage::Information, OK);
    const std::uint64_t n = resultat.solutions;
    if (resultat.interrompue)
        boite().message_dlg("Recherche interrompue après " + std::to_string(n) + " solutions",
                            TypeMessage::Avertissement, OK);
    if (n == 0) {
        if (!resultat.interrompue)
            boite().message_dlg("Il n'y a pas de solution", TypeMessage::Avertissement, OK);
        return;
    }

    vue.montre_solution = true;
    bool montree = false;
    try {
        if (n == 1) {
            if (!resultat.interrompue)
                boite().message_dlg("Il y a 1 solution", TypeMessage::Information, OK);
            lit_solution(1, vue.grille_travail);
            montree = true;
        } else {
            const std::string titre =
                (resultat.interrompue ? "Au moins " : "Il y a ") + std::to_string(n) + " solutions";
            const int maximum = n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
            std::string saisie = "0";
            for (;;) {
                const std::string precedente = saisie;
                std::string valeur = saisie;
                if (!boite().input_query(titre, "Saisir le numéro de la solution à afficher",
                                         valeur))
                    break;
                saisie = valeur;
                int numero = 0;
                if (!verifie_nombre(saisie, 1, maximum, numero)) {
                    saisie = precedente;
                    continue;
                }
                lit_solution(static_cast<std::uint64_t>(numero), vue.grille_travail);
            }
            montree = saisie != "0";
        }
    } catch (...) {
        // The game grid is untouched; the board goes back to it before the error is shown.
        vue.montre_solution = false;
        throw;
    }
    // The question is asked over the solution it is about: a repaint while it is open still
    // shows the work grid.
    const bool adoptee =
        montree && boite().message_dlg("Retour au jeu", TypeMessage::Information, Oui | Non) == Non;
    vue.montre_solution = false;
    if (adoptee) partie.adopte(vue.grille_travail);
}

} // namespace korvane
