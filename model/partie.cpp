#include "model/partie.h"

#include <cstdint>
#include <string_view>

#include "model/conversion.h"
#include "model/grille.h"
#include "model/voisinage.h"

namespace korvane {

void Partie::prend_case_courante(int indice) {
    case_courante = indice;
    if (case_courante_editable()) code_entree = grille.lit(indice);
}

Partie::Deplacement Partie::deplace_case_courante(int nouvelle) {
    Deplacement d;
    if (nouvelle < 0 || nouvelle >= grille.nombre()) return d;
    d.fait = true;
    const int ancienne = case_courante;
    if (ancienne >= 0 && ancienne < grille.nombre()) d.ancienne = ancienne;

    if (d.ancienne >= 0 && !mode_conception) {
        const std::string& maintenant = grille.lit(ancienne);
        if (maintenant != code_entree) {
            const auto contenu = [](const std::string& code) {
                return code.size() > 1 ? code.substr(1) : std::string();
            };
            const bool meme_contenu = contenu(maintenant) == contenu(code_entree);
            if (!meme_contenu || lit_coup(coups.nombre() - 1).indice != ancienne)
                coups.ajoute(std::to_string(ancienne) + "/" + code_entree);
            d.regle = true;
        }
    }
    case_courante = nouvelle;
    code_entree = grille.lit(nouvelle);
    return d;
}

Partie::Coup Partie::lit_coup(int numero) const {
    Coup coup;
    if (numero < 0 || numero >= coups.nombre()) return coup;
    const std::string& entree = coups.lit(numero);
    const size_t barre = entree.find('/');
    if (barre == std::string::npos) return coup;
    const auto indice = entier_depuis_texte(std::string_view(entree).substr(0, barre));
    if (!indice) return coup;
    coup.indice = *indice;
    coup.code = entree.substr(barre + 1);
    return coup;
}

int Partie::ecrit(int indice, const std::string& contenu) {
    const int genre = contenu.empty() ? genre_vide : mode_conception ? genre_donnee : genre_notes;
    grille.remplace(indice, std::to_string(genre) + contenu);
    return genre;
}

void Partie::valide(int indice, const std::string& valeur) {
    grille.remplace(indice, "2" + valeur);
}

int Partie::retire_des_notes_voisines(int indice, int chiffre) {
    if (indice < 0 || indice >= nombre_cases || grille.nombre() != nombre_cases || chiffre < 1 ||
        chiffre > 9)
        return 0;
    const char retire = static_cast<char>('0' + chiffre);
    int changees = 0;
    for (const std::uint8_t voisine : pairs[static_cast<std::size_t>(indice)]) {
        const std::string& code = grille.lit(voisine);
        if (code.empty() || code[0] != '3') continue;
        // A note's parts are separated by commas, each empty or one digit; the parts kept are
        // the non-empty ones that are not the digit placed.
        std::string reste;
        bool trouve = false;
        std::string_view contenu = std::string_view(code).substr(1);
        while (true) {
            const std::size_t virgule = contenu.find(',');
            const std::string_view morceau = contenu.substr(0, virgule);
            if (morceau.size() == 1 && morceau[0] == retire)
                trouve = true;
            else if (!morceau.empty())
                reste += (reste.empty() ? "" : ",") + std::string(morceau);
            if (virgule == std::string_view::npos) break;
            contenu.remove_prefix(virgule + 1);
        }
        if (!trouve) continue;
        grille.remplace(voisine, reste.empty() ? "0" : "3" + reste);
        ++changees;
    }
    return changees;
}

void Partie::vide_sauf_donnees() {
    for (int i = 0; i < grille.nombre(); ++i)
        if (!est_donnee(grille.lit(i))) grille.remplace(i, "0");
}

void Partie::remplace_grille(ListeTextes nouvelle, std::string nom) {
    grille = std::move(nouvelle);
    coups.vide();
    grille_presente = true;
    prend_case_courante(premiere_non_donnee(grille));
    nom_grille = std::move(nom);
    temps = 0;
}

void Partie::nouvelle_grille() {
    nom_grille.clear();
    grille = ListeTextes(std::vector<std::string>(nombre_cases, "0"));
    mode_conception = true;
    grille_presente = true;
    prend_case_courante(0);
    coups.vide();
    temps = 0;
}

void Partie::modifie() {
    vide_sauf_donnees();
    mode_conception = true;
    coups.vide();
    prend_case_courante(case_courante);
}

bool Partie::joue() {
    if (!mode_conception) return false;
    if (case_courante < 0 || case_courante >= grille.nombre() ||
        est_donnee(grille.lit(case_courante)))
        case_courante = premiere_non_donnee(grille);
    if (case_courante < 0) return false;
    mode_conception = false;
    prend_case_courante(case_courante);
    return true;
}

void Partie::reinitialise() {
    vide_sauf_donnees();
    coups.vide();
    mode_conception = false;
    prend_case_courante(premiere_non_donnee(grille));
}

void Partie::adopte(const ListeTextes& solution) {
    for (int i = 0; i < solution.nombre(); ++i) grille.remplace(i, solution.lit(i));
}

} // namespace korvane
