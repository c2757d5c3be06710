#include "support/fausse_boite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>

#include "app/fil_recherche.h"

namespace korvane::test {

Etape message(std::string texte, TypeMessage type, Boutons boutons, Bouton reponse) {
    return {Etape::Sorte::Message, std::move(texte), type, boutons, reponse, {}, {}};
}
Etape simple(std::string texte) {
    return {Etape::Sorte::Simple, std::move(texte), TypeMessage::Information, OK, OK, {}, {}};
}
Etape question(std::string titre, std::string valeur, std::optional<std::string> saisie) {
    return {Etape::Sorte::Question, std::move(titre), TypeMessage::Information, OK | Annuler, OK,
            std::move(valeur),      std::move(saisie)};
}
Etape fichier(std::optional<std::string> chemin, std::string filtre) {
    return {Etape::Sorte::Fichier, std::move(filtre), TypeMessage::Information, OK, OK, {},
            std::move(chemin)};
}
Etape enregistrement(std::string filtre, std::string proposition,
                     std::optional<std::string> chemin) {
    return {Etape::Sorte::Enregistrement, std::move(filtre), TypeMessage::Information, OK, OK,
            std::move(proposition),       std::move(chemin)};
}

Etape impression(std::string titre, std::optional<bool> valeurs) {
    std::optional<std::string> choix;
    if (valeurs) choix = *valeurs ? "valeurs" : "donnees";
    return {Etape::Sorte::Impression, std::move(titre), TypeMessage::Information, OK, OK, {},
            std::move(choix)};
}

namespace {

const char* nom_type(TypeMessage type) {
    switch (type) {
    case TypeMessage::Avertissement:
        return "avertissement";
    case TypeMessage::Erreur:
        return "erreur";
    case TypeMessage::Information:
        return "information";
    case TypeMessage::Question:
        return "question";
    }
    return "?";
}

const char* nom_sorte(Etape::Sorte sorte) {
    switch (sorte) {
    case Etape::Sorte::Message:
        return "message";
    case Etape::Sorte::Simple:
        return "simple";
    case Etape::Sorte::Question:
        return "question";
    case Etape::Sorte::Fichier:
        return "fichier";
    case Etape::Sorte::Enregistrement:
        return "enregistrement";
    case Etape::Sorte::Impression:
        return "impression";
    }
    return "?";
}

bool correspond(const std::string& attendu, const std::string& vu) {
    const size_t etoile = attendu.find('*');
    if (etoile == std::string::npos) return attendu == vu;
    const std::string_view debut(attendu.data(), etoile), fin(attendu.data() + etoile + 1);
    return vu.size() >= debut.size() + fin.size() && vu.starts_with(debut) && vu.ends_with(fin);
}

} // namespace

FausseBoite::~FausseBoite() = default;

std::optional<Etape> FausseBoite::prochaine(Etape::Sorte sorte, const std::string& texte) {
    dialogues.push_back(std::string(nom_sorte(sorte)) + ": " + texte);
    if (pendant_dialogue) pendant_dialogue();
    if (script.empty()) {
        ADD_FAILURE() << "dialogue inattendu: " << nom_sorte(sorte) << " « " << texte << " »";
        return std::nullopt;
    }
    Etape etape = script.front();
    script.pop_front();
    EXPECT_EQ(nom_sorte(etape.sorte), std::string(nom_sorte(sorte))) << "« " << texte << " »";
    EXPECT_TRUE(correspond(etape.texte, texte))
        << "attendu « " << etape.texte << " », vu « " << texte << " »";
    return etape;
}

void FausseBoite::verifie_script_fini() const {
    for (const Etape& etape : script)
        ADD_FAILURE() << "dialogue attendu mais jamais ouvert: " << nom_sorte(etape.sorte) << " « "
                      << etape.texte << " »";
}

void FausseBoite::texte_panneau(int panneau, const std::string& texte) {
    panneaux.at(static_cast<size_t>(panneau)) = texte;
    ecritures.push_back(std::to_string(panneau) + ":" + texte);
}

void FausseBoite::couleur_pinceau(const Couleur& couleur) {
    dessin.push_back(std::string("pinceau ") + couleur.nom);
}
void FausseBoite::remplit_rectangle(int gauche, int haut, int droite, int bas) {
    dessin.push_back("rectangle " + std::to_string(gauche) + " " + std::to_string(haut) + " " +
                     std::to_string(droite) + " " + std::to_string(bas));
}
void FausseBoite::epaisseur_stylo(int pixels) {
    dessin.push_back("stylo " + std::to_string(pixels));
}
void FausseBoite::deplace_vers(int x, int y) {
    dessin.push_back("deplace " + std::to_string(x) + " " + std::to_string(y));
}
void FausseBoite::trace_vers(int x, int y) {
    dessin.push_back("trace " + std::to_string(x) + " " + std::to_string(y));
}
void FausseBoite::nom_police(const std::string& nom) {
    dessin.push_back("police " + nom);
}
void FausseBoite::couleur_police(const Couleur& couleur) {
    dessin.push_back(std::string("couleur_police ") + couleur.nom);
}
void FausseBoite::taille_police(int points) {
    dessin.push_back("taille " + std::to_string(points));
}
void FausseBoite::ecrit_texte(int x, int y, const std::string& texte) {
    dessin.push_back("texte " + std::to_string(x) + " " + std::to_string(y) + " " + texte);
}

std::string FausseBoite::texte_dessine(int indice) const {
    const int x = plateau::texte_x(indice), y = plateau::texte_y(indice);
    const std::string point = "texte " + std::to_string(x) + " " + std::to_string(y) + " ";
    for (auto it = dessin.rbegin(); it != dessin.rend(); ++it) {
        if (it->rfind(point, 0) == 0) return it->substr(point.size());
        if (it->rfind("rectangle ", 0) == 0) {
            int g, h, d, b;
            if (std::sscanf(it->c_str(), "rectangle %d %d %d %d", &g, &h, &d, &b) == 4 && g <= x &&
                x < d && h <= y && y < b && d - g < 100)
                return "";
        }
    }
    return "";
}

Bouton FausseBoite::message_dlg(const std::string& texte, TypeMessage type, Boutons boutons) {
    auto etape = prochaine(Etape::Sorte::Message, texte);
    if (!etape) return (boutons & OK) ? OK : Oui;
    EXPECT_STREQ(nom_type(etape->type), nom_type(type)) << "« " << texte << " »";
    EXPECT_EQ(etape->boutons, boutons) << "« " << texte << " »";
    return etape->reponse;
}

void FausseBoite::show_message(const std::string& texte) {
    prochaine(Etape::Sorte::Simple, texte);
}

bool FausseBoite::input_query(const std::string& titre, const std::string& invite,
                              std::string& valeur) {
    auto etape = prochaine(Etape::Sorte::Question, titre);
    static const std::set<std::string> invites{
        "Saisir le numéro de la solution à afficher",
        "Côté de l'image en pixels :",
        "Les deux bandes (1 à 3) :",
        "Les deux piles (1 à 3) :",
        "Les deux lignes (1 à 9) d'une même bande :",
        "Les deux colonnes (1 à 9) d'une même pile :",
        "Les chiffres qui prennent la place de 1, 2, … 9 :",
    };
    EXPECT_TRUE(invites.count(invite)) << invite;
    if (!etape) return false;
    EXPECT_EQ(etape->valeur, valeur) << "valeur montrée par « " << titre << " »";
    if (!etape->saisie) return false;
    valeur = *etape->saisie;
    return true;
}

std::optional<std::string> FausseBoite::dialogue_ouverture(const std::string& filtre,
                                                           const std::string& dossier) {
    dossiers_ouverture.push_back(dossier);
    auto etape = prochaine(Etape::Sorte::Fichier, filtre);
    if (!etape) return std::nullopt;
    return etape->saisie;
}

std::optional<std::string> FausseBoite::dialogue_enregistrement(const std::string& filtre,
                                                                const std::string& proposition) {
    auto etape = prochaine(Etape::Sorte::Enregistrement, filtre);
    if (!etape) return std::nullopt;
    EXPECT_TRUE(correspond(etape->valeur, proposition))
        << "attendu « " << etape->valeur << " », proposé « " << proposition << " »";
    return etape->saisie;
}

bool FausseBoite::imprime(const Feuille& feuille) {
    auto etape = prochaine(Etape::Sorte::Impression, feuille.titre);
    if (!etape || !etape->saisie) return false;
    imprimees.push_back(feuille);
    return true;
}

bool FausseBoite::montre_statistiques(const TableauStatistiques& tableau) {
    dialogues.push_back("statistiques");
    if (pendant_dialogue) pendant_dialogue();
    tableaux_statistiques.push_back(tableau);
    if (effacer_statistiques.empty()) return false;
    const bool effacer = effacer_statistiques.front();
    effacer_statistiques.pop_front();
    return effacer;
}

void FausseBoite::montre_chemin(const Chemin& chemin) {
    dialogues.push_back("chemin: " + chemin.texte);
    if (pendant_dialogue) pendant_dialogue();
    chemins.push_back(chemin);
}

void FausseBoite::montre_page(const PageAide& page) {
    dialogues.push_back("page: " + page.titre);
    if (pendant_dialogue) pendant_dialogue();
    pages.push_back(page);
}

void FausseBoite::plus_tard(std::function<void()> action) {
    {
        const std::lock_guard<std::mutex> verrou(mutex_plus_tard_);
        plus_tard_.push_back(std::move(action));
    }
    poste_.notify_all();
}

int FausseBoite::execute_plus_tard(int secondes, std::size_t au_plus) {
    std::vector<std::function<void()>> actions;
    {
        std::unique_lock<std::mutex> verrou(mutex_plus_tard_);
        poste_.wait_for(verrou, std::chrono::seconds(secondes),
                        [&] { return !plus_tard_.empty(); });
        const std::size_t n = std::min(au_plus, plus_tard_.size());
        actions.assign(std::make_move_iterator(plus_tard_.begin()),
                       std::make_move_iterator(plus_tard_.begin() + static_cast<long>(n)));
        plus_tard_.erase(plus_tard_.begin(), plus_tard_.begin() + static_cast<long>(n));
    }
    for (const std::function<void()>& action : actions) action();
    return static_cast<int>(actions.size());
}

std::string FausseBoite::rend_feuille(const Feuille& feuille, bool valeurs, FormatExport format,
                                      int cote) {
    const char* const noms[] = {"pdf", "svg", "png"};
    const std::string nom = noms[static_cast<int>(format)];
    rendus.push_back(nom + " " + (valeurs ? "valeurs" : "donnees") + " " + std::to_string(cote) +
                     " " + feuille.titre);
    std::string octets = nom + "\n";
    for (const std::string& code : (valeurs ? feuille.complete : feuille.donnees).entrees())
        octets += code + "\n";
    return octets;
}

void FausseBoite::attend(const std::function<void()>& travail, const Progression& progression) {
    const bool tirage = progression.titre == "Nouvelle partie";
    const bool recherche = progression.titre == "Recherche des solutions";
    ++(tirage ? tirages : recherche ? recherches : attentes);
    if (tirage && annule_tirage) {
        *progression.annule = true;
        annule_tirage = false;
    }
    if (recherche && annule_apres) {
        if (*annule_apres == 0)
            *progression.annule = true;
        else
            *progression.limite = *annule_apres;
        annule_apres.reset();
    }
    // On a thread of its own, as the window runs it.
    FilRecherche fil(travail);
    if (const std::exception_ptr erreur = fil.termine()) std::rethrow_exception(erreur);
}

} // namespace korvane::test
