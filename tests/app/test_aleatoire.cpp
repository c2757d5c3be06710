// Long random sequences of everything a player can do, checking after each action that the
// application state stays sound and that no error escapes except those shown to the player.
//
// KORVANE_GRAINE sets the first seed and KORVANE_ACTIONS the number of actions, for longer
// campaigns: KORVANE_ACTIONS=20000000 build/tests/app/test_aleatoire
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>

#include "app/commandes.h"
#include "app/tform1.h"
#include "support/boite_muette.h"
#include "support/dossier_temporaire.h"

namespace korvane::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long actions_par_defaut = 40000;
#else
constexpr long actions_par_defaut = 300000;
#endif
constexpr long actions_par_sequence = 5000;

long variable(const char* nom, long defaut) {
    const char* valeur = std::getenv(nom);
    return valeur ? std::strtol(valeur, nullptr, 10) : defaut;
}

// Answers every dialog at random and records what the player would see as an error.
class BoiteAleatoire : public BoiteMuette {
public:
    BoiteAleatoire(std::mt19937& hasard, std::vector<std::string> fichiers)
        : hasard_(hasard), fichiers_(std::move(fichiers)) {}

    std::vector<std::string> fautes; // what should never happen

    void texte_panneau(int panneau, const std::string&) override {
        if (panneau < 0 || panneau > 3) fautes.push_back("panneau " + std::to_string(panneau));
    }
    void ecrit_texte(int, int, const std::string& texte) override {
        if (texte.size() > 7) fautes.push_back("texte trop long: " + texte);
    }

    Bouton message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) override {
        if (type == TypeMessage::Erreur &&
            texte != "Erreur de format (pas 9 lignes de 9 caractères numériques)" &&
            texte != "Il y a au moins une erreur" && !texte.starts_with("Côté invalide : ") &&
            !(texte.starts_with("Impossible d'ouvrir le fichier ") &&
              texte.ends_with(" : fichier ou dossier introuvable")) &&
            !(texte.starts_with("Fichier ") && texte.find(", ligne ") != std::string::npos))
            fautes.push_back("erreur: " + texte);
        if (boutons == (Oui | Non)) return tirage(2) ? Oui : Non;
        return OK;
    }
    void show_message(const std::string& texte) override {
        if (!texte.ends_with(" est trop petit") && !texte.ends_with(" est trop grand"))
            fautes.push_back("message: " + texte);
    }
    bool input_query(const std::string&, const std::string&, std::string& valeur) override {
        static const char* const saisies[] = {"0",  "1",  "2",   "3", "7",  "20", "abc",
                                              " 2", "$1", "007", "",  "-1", "2 ", "99999999999"};
        if (tirage(4) == 0) return false;
        valeur = saisies[tirage(std::size(saisies))];
        return true;
    }
    std::optional<std::string> dialogue_ouverture(const std::string&, const std::string&) override {
        const size_t choix = tirage(fichiers_.size() + 1);
        if (choix == fichiers_.size()) return std::nullopt;
        return fichiers_[choix];
    }
    // Saves go to two names that the open dialog offers too.
    std::optional<std::string> dialogue_enregistrement(const std::string& filtre,
                                                       const std::string&) override {
        if (tirage(4) == 0) return std::nullopt;
        if (filtre.starts_with("PDF")) {
            static const char* const exports[] = {"sauvee.pdf", "sauvee.svg", "sauvee.png"};
            return exports[tirage(std::size(exports))];
        }
        return filtre.starts_with("Parties") ? "sauvee.korvane" : "sauvee.txt";
    }
    void attend(const std::function<void()>& travail, const Progression& progression) override {
        if (!progression.limite) {
            BoiteMuette::attend(travail, progression);
            return;
        }
        // Like a player who stops a long search: after a few solutions or a moment.
        const unsigned limite = tirage(25);
        if (limite == 0) *progression.annule = true;
        *progression.limite = limite;
        std::mutex verrou;
        std::condition_variable fini;
        bool termine = false;
        std::thread chrono([&] {
            std::unique_lock attente(verrou);
            if (!fini.wait_for(attente, std::chrono::milliseconds(50), [&] { return termine; }))
                *progression.annule = true;
        });
        travail();
        {
            std::lock_guard garde(verrou);
            termine = true;
        }
        fini.notify_one();
        chrono.join();
    }
    unsigned tirage(size_t n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(hasard_); }

private:
    std::mt19937& hasard_;
    std::vector<std::string> fichiers_;
};

// Grid files a player may pick, good and bad, and a path that does not exist.
std::vector<std::string> prepare_fichiers() {
    std::vector<std::string> fichiers;
    for (const char* nom : {"facile.txt", "difficile.txt", "deux_solutions.txt", "centaines.txt",
                            "sans_solution.txt"})
        fichiers.push_back(std::string(KORVANE_SOURCE_DIR) + "/grids/" + nom);
    const std::pair<const char*, std::string> crees[] = {
        {"pleine.txt", "534678912\n672195348\n198342567\n859761423\n426853791\n"
                       "713924856\n961537284\n287419635\n345286179\n"},
        {"conflits.txt", "550000000\n000000000\n000000000\n000000000\n000000000\n"
                         "000000000\n000000000\n000000000\n000000005\n"},
        {"vide.txt", ""},
        {"ligne_vide.txt", "000000000\n\n"},
        {"binaire.txt", std::string("\x00\xff\x1a\r\n", 5)},
        {"partie_tronquee.korvane", "Korvane partie 1\nnom x\n"},
    };
    for (const auto& [nom, contenu] : crees) {
        ecrit_fichier_test(nom, contenu);
        fichiers.push_back(nom);
    }
    fichiers.push_back("absent.txt");
    fichiers.push_back("sauvee.korvane");
    fichiers.push_back("sauvee.txt");
    return fichiers;
}

// The sound-state checks; empty when all hold.
std::string verifie(const Partie& e, const Vue& v, const ListeTextes& coups_avant,
                    bool journal_vide) {
    if (e.grille_presente) {
        if (e.grille.nombre() != nombre_cases)
            return "grille de " + std::to_string(e.grille.nombre());
        for (const std::string& code : e.grille.entrees())
            if (!code_valide(code)) return "code invalide « " + code + " »";
    } else if (e.grille.nombre() != 0) {
        return "des cases sans grille";
    }
    if (e.case_courante != -1 && (e.case_courante < 0 || e.case_courante >= e.grille.nombre()))
        return "case courante " + std::to_string(e.case_courante);
    if (!e.mode_conception && e.case_courante >= 0 && est_donnee(e.grille.lit(e.case_courante)))
        return "une donnée est courante en jeu";
    if (v.montre_solution) return "montre_solution hors de la commande";
    const auto& avant = coups_avant.entrees();
    const auto& apres = e.coups.entrees();
    if (!journal_vide &&
        (apres.size() < avant.size() || !std::equal(avant.begin(), avant.end(), apres.begin())))
        return "le journal a perdu des coups";
    for (const std::string& coup : apres) {
        const size_t barre = coup.find('/');
        if (barre == std::string::npos || !code_valide(coup.substr(barre + 1)))
            return "coup mal formé « " + coup + " »";
    }
    return "";
}

TEST(Aleatoire, SequencesDActions) {
    DossierTemporaire dossier;
    const std::vector<std::string> fichiers = prepare_fichiers();
    const unsigned graine0 = static_cast<unsigned>(variable("KORVANE_GRAINE", 20261217));
    const long total = variable("KORVANE_ACTIONS", actions_par_defaut);

    for (long fait = 0, sequence = 0; fait < total; ++sequence) {
        const unsigned graine = graine0 + static_cast<unsigned>(sequence);
        std::mt19937 hasard(graine);
        BoiteAleatoire boite(hasard, fichiers);
        TForm1 form(boite);
        form.FormCreate();
        for (long pas = 0; pas < actions_par_sequence && fait < total; ++pas, ++fait) {
            const ListeTextes coups_avant = form.partie.coups;
            const unsigned choix = boite.tirage(1000);
            std::string action;
            bool journal_vide = false;
            bool verification = false;
            bool evenement = true; // the action reached the handlers as an event
            if (choix < 300) {
                // Pointer moves, mostly over the board, sometimes around it.
                const int x = static_cast<int>(boite.tirage(600)) - 20;
                const int y = static_cast<int>(boite.tirage(640)) - 20;
                action = "souris " + std::to_string(x) + " " + std::to_string(y);
                form.FormMouseMove(x, y);
            } else if (choix < 500) {
                action = "clic";
                form.traite([&] { form.FormClick(); });
            } else if (choix < 560) {
                action = "double clic";
                form.traite([&] { form.FormClick(); });
                form.traite([&] { form.FormDblClick(); });
            } else if (choix < 900) {
                // Digits, commas and backspace most of the time, any 8-bit character else.
                static const char courantes[] = "0123456789,,,\b\b";
                const char c = boite.tirage(3) ? courantes[boite.tirage(sizeof courantes - 1)]
                                               : static_cast<char>(boite.tirage(256));
                action = "touche " + std::to_string(static_cast<unsigned char>(c));
                form.traite([&] { form.FormKeyPress(c); });
            } else if (choix < 915) {
                action = "peinture";
                form.traite([&] { form.FormPaint(); });
            } else if (choix < 935) {
                action = "Importer";
                const bool presente = form.partie.grille_presente;
                const ListeTextes grille = form.partie.grille;
                form.traite([&] { commande("Importer1").gestionnaire(form); });
                journal_vide = form.partie.grille != grille ||
                               presente != form.partie.grille_presente ||
                               form.partie.coups.nombre() == 0;
            } else if (choix < 937) {
                action = "Affiche solution";
                form.traite([&] { commande("Affichesolution1").gestionnaire(form); });
            } else if (choix < 990) {
                // Every other command of the menus, and an entry of their lists; those of
                // "Fichier" read or write files (with a flush): rarer.
                static const auto [fichier, autres] = [] {
                    std::vector<const Commande*> f, a;
                    for (const Commande& c : commandes())
                        if ((c.sorte == Commande::Sorte::commande ||
                             c.sorte == Commande::Sorte::liste) &&
                            c.nom != "Importer1" && c.nom != "Affichesolution1")
                            (c.menu == "Fichier1" ? f : a).push_back(&c);
                    return std::pair(f, a);
                }();
                const auto& parmi = boite.tirage(5) == 0 ? fichier : autres;
                const Commande& choisie = *parmi[boite.tirage(parmi.size())];
                action = choisie.texte;
                // Every command but these may replace or clear the move log.
                journal_vide = action != "Jouer" && action != "Quitter" &&
                               !action.starts_with("Enregistrer") &&
                               !action.starts_with("Vérifier");
                // The checks, the hint and the path of resolution (wrong values, wrong notes)
                // mark cells; so do the design tools (the givens added, or the check's verdict).
                verification = action.starts_with("Vérifier") || action.starts_with("Indice") ||
                               action == "Appliquer l'indice" || action == "Chemin de résolution" ||
                               action == "Rendre unique" || action == "Minimiser";
                if (choisie.sorte == Commande::Sorte::liste) {
                    // An empty list offers nothing to choose: no event reaches the handlers.
                    const std::vector<EntreeListe> entrees = choisie.entrees(form);
                    if (entrees.empty())
                        evenement = false;
                    else
                        form.traite([&] { entrees[boite.tirage(entrees.size())].action(form); });
                } else {
                    form.traite([&] { choisie.gestionnaire(form); });
                }
            } else {
                // Undone then redone, the game is what it was (the current cell may have moved
                // alone since the last step, and a step keeps where it was then).
                action = "Annuler puis Rétablir";
                const auto jeu = [&] {
                    const Partie& e = form.partie;
                    return std::tuple(e.grille, e.coups, e.mode_conception, e.nom_grille,
                                      e.grille_presente);
                };
                const auto avant = jeu();
                form.traite([&] { form.Annuler1Click(); });
                const bool annule = jeu() != avant;
                form.traite([&] { form.Retablir1Click(); });
                if (annule && jeu() != avant)
                    boite.fautes.push_back("rétablir ne rend pas la partie");
                journal_vide = true;
            }
            std::string faute = verifie(form.partie, form.vue, coups_avant, journal_vide);
            // Marks last until the next event that is more than a pointer move, but those of
            // the hint the panel shows.
            if (faute.empty() && !verification && evenement && choix >= 300)
                for (int i = 0; i < nombre_cases; ++i)
                    if (form.surlignage(i) != form.marques_de_l_indice()[static_cast<size_t>(i)])
                        faute = "case " + std::to_string(i) + " encore marquée";
            if (!faute.empty() || !boite.fautes.empty()) {
                FAIL() << "graine " << graine << ", action " << pas << " (" << action
                       << "): " << (faute.empty() ? boite.fautes.front() : faute);
            }
        }
    }
}

} // namespace
} // namespace korvane::test
