#include "support/banc.h"

#include <gtest/gtest.h>

namespace korvane {

void PrintTo(const ListeTextes& liste, std::ostream* sortie) {
    *sortie << "[";
    for (const std::string& texte : liste.entrees()) *sortie << " " << texte;
    *sortie << " ]";
}

void PrintTo(const Etat& e, std::ostream* sortie) {
    *sortie << "\n  grille ";
    PrintTo(e.grille, sortie);
    *sortie << "\n  grille_travail ";
    PrintTo(e.grille_travail, sortie);
    *sortie << "\n  coups ";
    PrintTo(e.coups, sortie);
    *sortie << "\n  nom_grille « " << e.nom_grille << " », case_courante " << e.case_courante
            << ", souris " << e.souris_x << " " << e.souris_y << ", texte_case « " << e.texte_case
            << " », code_entree « " << e.code_entree << " », conception " << e.mode_conception
            << ", presente " << e.grille_presente << ", montre_solution " << e.montre_solution;
}

} // namespace korvane

namespace korvane::test {

std::string grille_texte(const std::string& chiffres) {
    std::string texte;
    for (int ligne = 0; ligne < 9; ++ligne) texte += chiffres.substr(9 * ligne, 9) + "\n";
    return texte;
}

void Banc::importe(const std::string& chiffres81, const std::string& nom) {
    ecrit_fichier_test(dossier.chemin() / nom, grille_texte(chiffres81));
    boite.script.push_back(fichier((dossier.chemin() / nom).string()));
    form.traite([&] { form.Importer1Click(); });
    ASSERT_TRUE(form.etat.grille_presente);
}

void Banc::clique(int indice) {
    form.FormMouseMove(60 * (indice % 9) + 40, 60 * (indice / 9) + 60);
    form.traite([&] { form.FormClick(); });
}

void Banc::tape(const std::string& touches) {
    for (char c : touches) form.traite([&] { form.FormKeyPress(c); });
}

std::string Banc::codes() const {
    std::string texte;
    for (const std::string& code : form.etat.grille.entrees())
        texte += (texte.empty() ? "" : " ") + code;
    return texte;
}

} // namespace korvane::test
