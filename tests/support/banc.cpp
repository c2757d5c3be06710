#include "support/banc.h"

#include <gtest/gtest.h>

#include "app/dessin_plateau.h"
#include "app/plateau.h"

namespace korvane::test {

void Banc::importe(const std::string& chiffres81, const std::string& nom) {
    ecrit_fichier_test(dossier.chemin() / nom, grille_texte(chiffres81));
    boite.script.push_back(fichier((dossier.chemin() / nom).string()));
    form.traite([&] { form.Importer1Click(); });
    ASSERT_TRUE(form.partie.grille_presente);
}

void Banc::clique(int indice) {
    form.FormMouseMove(plateau::centre_x(indice), plateau::centre_y(indice));
    form.traite([&] { form.FormClick(); });
}

void Banc::tape(const std::string& touches) {
    for (char c : touches) form.traite([&] { form.FormKeyPress(c); });
}

std::string Banc::codes() const {
    std::string texte;
    for (const std::string& code : form.partie.grille.entrees())
        texte += (texte.empty() ? "" : " ") + code;
    return texte;
}

void Banc::pose(const std::vector<std::pair<int, std::string>>& codes) {
    for (const auto& [indice, code] : codes) form.partie.grille.remplace(indice, code);
}

void Banc::verifie_plateau_a_jour() const {
    FausseBoite plein;
    dessine_plateau(plein, form.partie.grille, form.partie.case_courante);
    for (int i = 0; i < nombre_cases; ++i)
        EXPECT_EQ(boite.texte_dessine(i), plein.texte_dessine(i)) << "cell " << i;
}

std::set<int> Banc::marquees(Surlignage sorte) const {
    std::set<int> cases;
    for (int i = 0; i < nombre_cases; ++i)
        if (form.surlignage(i) == sorte) cases.insert(i);
    return cases;
}

} // namespace korvane::test
