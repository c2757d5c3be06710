#include "model/partie.h"

#include <string_view>

#include "model/conversion.h"
#include "model/grille.h"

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
