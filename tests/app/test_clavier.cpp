// "Jouer au clavier": moves of the current cell, digits, notes and clearing from the keyboard,
// through the same game operations, move log and undo as the mouse.
#include <algorithm>
#include <gtest/gtest.h>

#include "support/banc.h"

namespace korvane::test {
namespace {

using S = ToucheJeu::Sorte;
const std::string zeros(81, '0');
const std::string facile =
    "950072814000549702000000690738400000209036080100008400000000100004067020006180940";
const std::string solution_facile =
    "953672814681549732472813695738451269249736581165298473897324156514967328326185947";

void presse(Banc& banc, ToucheJeu touche) {
    banc.form.traite([&] { banc.form.FormKeyDown(touche); });
}

TEST(Clavier, CaseSuivante) {
    const struct {
        int depuis;
        S sorte;
        int arrivee;
    } cas[] = {
        {40, S::Droite, 41},  {40, S::Gauche, 39},   {40, S::Haut, 31},
        {40, S::Bas, 49},     {40, S::Suivante, 41}, {40, S::Precedente, 39},
        {8, S::Droite, 0},    {0, S::Gauche, 8},     {0, S::Haut, 72},
        {76, S::Bas, 4},      {80, S::Suivante, 0},  {0, S::Precedente, 80},
        {17, S::Droite, 9},   {17, S::Suivante, 18}, {9, S::Precedente, 8},
        {40, S::Chiffre, 40}, {40, S::Efface, 40},
    };
    for (const auto& c : cas)
        EXPECT_EQ(case_suivante(c.depuis, c.sorte), c.arrivee)
            << c.depuis << " " << static_cast<int>(c.sorte);
}

// One key after another from cell 0: in play mode the givens (cells 1, 2, 9, 72 and 80) are
// passed over, since a given is never current there; in design mode nothing is skipped.
TEST(Clavier, Deplacements) {
    std::string grille = zeros;
    for (const int donnee : {1, 2, 9, 72, 80}) grille[static_cast<size_t>(donnee)] = '5';
    const struct {
        S sorte;
        int arrivee;
    } jeu[] =
        {
            {S::Droite, 3},      {S::Gauche, 0},   {S::Gauche, 8},   {S::Droite, 0},
            {S::Bas, 18},        {S::Haut, 0},     {S::Haut, 63},    {S::Bas, 0},
            {S::Precedente, 79}, {S::Suivante, 0}, {S::Suivante, 3},
        },
      conception[] = {
          {S::Gauche, 2}, {S::Gauche, 1},    {S::Bas, 10},        {S::Gauche, 9},      {S::Haut, 0},
          {S::Haut, 72},  {S::Suivante, 73}, {S::Precedente, 72}, {S::Precedente, 71},
      };
    Banc banc;
    banc.form.affichage.clavier = true;
    banc.importe(grille);
    const ListeTextes importee = banc.form.partie.grille;
    ASSERT_EQ(banc.form.partie.case_courante, 0);
    for (const auto& c : jeu) {
        presse(banc, {c.sorte});
        EXPECT_EQ(banc.form.partie.case_courante, c.arrivee) << static_cast<int>(c.sorte);
    }
    banc.form.traite([&] { banc.form.Modifiergrille1Click(); });
    banc.form.partie.deplace_case_courante(3);
    for (const auto& c : conception) {
        presse(banc, {c.sorte});
        EXPECT_EQ(banc.form.partie.case_courante, c.arrivee) << static_cast<int>(c.sorte);
    }
    // Moving writes nothing.
    EXPECT_EQ(banc.form.partie.grille, importee);
    EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
}

TEST(Clavier, LigneDeDonneesEtAucuneCaseCourante) {
    Banc banc;
    banc.form.affichage.clavier = true;
    banc.importe(std::string(81, '0').replace(36, 9, "123405678"));
    banc.form.partie.deplace_case_courante(40);
    // Every other cell of its row is a given: left and right stay; up and down go on.
    presse(banc, {S::Droite});
    EXPECT_EQ(banc.form.partie.case_courante, 40);
    presse(banc, {S::Gauche});
    EXPECT_EQ(banc.form.partie.case_courante, 40);
    presse(banc, {S::Bas});
    EXPECT_EQ(banc.form.partie.case_courante, 49);
    // No current cell: any move key makes the first cell that may be current the current one.
    banc.form.partie.case_courante = -1;
    presse(banc, {S::Haut});
    EXPECT_EQ(banc.form.partie.case_courante, 0);
}

// Without the option the keys do nothing at all, as before it existed.
TEST(Clavier, SansLOptionRien) {
    Banc banc;
    banc.importe(facile);
    const Etat avant = etat_de(banc.form);
    for (const ToucheJeu touche :
         {ToucheJeu{S::Droite}, ToucheJeu{S::Suivante}, ToucheJeu{S::Chiffre, 3},
          ToucheJeu{S::Note, 3}, ToucheJeu{S::Efface}})
        presse(banc, touche);
    EXPECT_EQ(etat_de(banc.form), avant);
    // And with no grid, nothing with it either.
    Banc vide;
    vide.form.affichage.clavier = true;
    presse(vide, {S::Chiffre, 3});
    presse(vide, {S::Droite});
    EXPECT_FALSE(vide.form.partie.grille_presente);
}

TEST(Clavier, EcritureDansLaCase) {
    const struct {
        bool conception;
        const char* depart;
        ToucheJeu touche;
        const char* code;
    } cas[] = {
        {false, "0", {S::Chiffre, 5}, "25"},
        {false, "31,2", {S::Chiffre, 5}, "25"},
        {false, "23", {S::Chiffre, 5}, "25"},
        {false, "25", {S::Chiffre, 5}, "25"},
        {true, "0", {S::Chiffre, 7}, "17"},
        {true, "13", {S::Chiffre, 7}, "17"},
        {false, "0", {S::Note, 1}, "31"},
        {false, "31", {S::Note, 5}, "31,5"},
        {false, "31,5", {S::Note, 3}, "31,3,5"},
        {false, "31,3,5", {S::Note, 3}, "31,5"},
        {false, "31", {S::Note, 1}, "0"},
        {false, "31,1,,", {S::Note, 2}, "31,2"},
        {false, "3,", {S::Note, 9}, "39"},
        // A placed value becomes a note of its digit, as at any key typed on it.
        {false, "25", {S::Note, 3}, "33,5"},
        {false, "25", {S::Note, 5}, "0"},
        {true, "17", {S::Note, 3}, "17"},
        {false, "25", {S::Efface}, "0"},
        {false, "31,5", {S::Efface}, "0"},
        {false, "0", {S::Efface}, "0"},
        {true, "17", {S::Efface}, "0"},
    };
    for (const auto& c : cas) {
        Banc banc;
        banc.form.affichage.clavier = true;
        banc.importe(zeros);
        banc.form.partie.mode_conception = c.conception;
        banc.form.partie.grille.remplace(0, c.depart);
        banc.form.partie.prend_case_courante(0);
        banc.form.vue.texte_case = decode_case(banc.form.partie.grille, 0).contenu;
        presse(banc, c.touche);
        EXPECT_EQ(banc.form.partie.grille.lit(0), c.code)
            << c.depart << " + " << static_cast<int>(c.touche.sorte) << c.touche.chiffre;
        EXPECT_EQ(banc.form.partie.case_courante, 0);
        // What the window shows as the edit text is the cell's.
        EXPECT_EQ(banc.form.vue.texte_case, decode_case(banc.form.partie.grille, 0).contenu);
    }
}

// The move log and undo see keyboard play as they see the mouse: a value placed is one step, a
// note is one once its cell is left, and leaving a changed cell logs it.
TEST(Clavier, JournalEtAnnulation) {
    Banc banc;
    banc.form.affichage.clavier = true;
    banc.importe(zeros);
    presse(banc, {S::Chiffre, 4});
    EXPECT_EQ(banc.form.partie.grille.lit(0), "24");
    presse(banc, {S::Droite});
    presse(banc, {S::Note, 1});
    presse(banc, {S::Note, 2});
    presse(banc, {S::Bas});
    EXPECT_EQ(banc.form.partie.coups.entrees(), (std::vector<std::string>{"0/0", "1/0"}));
    EXPECT_EQ(banc.form.partie.grille.lit(1), "31,2");
    EXPECT_EQ(banc.boite.panneaux[2], texte_nombre_coups(2));

    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(1), "0");
    EXPECT_EQ(banc.form.partie.grille.lit(0), "24");
    EXPECT_EQ(banc.form.partie.coups.entrees(), std::vector<std::string>{"0/0"});
    // Leaving the cell of the value logged it: a step of its own, as with the mouse.
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(0), "24");
    EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
    banc.form.traite([&] { banc.form.Annuler1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(0), "0");
    banc.form.traite([&] { banc.form.Retablir1Click(); });
    EXPECT_EQ(banc.form.partie.grille.lit(0), "24");
}

// The whole of grids/facile.txt from the keyboard alone: Tab to each open cell, its digit, and
// the praise at the last; then undo, one step a value, back to the start.
TEST(Clavier, PartieEntiereAuClavierPuisAnnulee) {
    Banc banc;
    banc.form.affichage.clavier = true;
    banc.importe(facile, "facile.txt");
    const Partie depart = banc.form.partie;
    int ouvertes = 0;
    for (char c : facile) ouvertes += c == '0';
    for (int i = 0; i < nombre_cases; ++i) {
        if (facile[static_cast<size_t>(i)] != '0') continue;
        while (banc.form.partie.case_courante != i) presse(banc, {S::Suivante});
        if (--ouvertes == 0)
            banc.boite.script = {
                message("Solution trouvée, Bravo !!!!!", TypeMessage::Information)};
        presse(banc, {S::Chiffre, solution_facile[static_cast<size_t>(i)] - '0'});
    }
    banc.boite.verifie_script_fini();
    for (int i = 0; i < nombre_cases; ++i)
        EXPECT_EQ(banc.form.partie.grille.lit(i).substr(1), solution_facile.substr(i, 1));
    // A value placed is a step, and so is the cell left with it (its move-log entry).
    const int places = static_cast<int>(std::count(facile.begin(), facile.end(), '0'));
    int annulations = 0;
    while (banc.form.partie.grille != depart.grille && annulations <= 2 * places) {
        banc.form.traite([&] { banc.form.Annuler1Click(); });
        ++annulations;
    }
    EXPECT_LE(annulations, 2 * places);
    EXPECT_EQ(banc.form.partie.grille, depart.grille);
    EXPECT_EQ(banc.form.partie.coups.nombre(), 0);
}

} // namespace
} // namespace korvane::test
