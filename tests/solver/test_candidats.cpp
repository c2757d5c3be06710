#include <gtest/gtest.h>

#include "model/erreurs.h"
#include "solver/candidats.h"

namespace korvane {
namespace {

// A grid of 81 empty cells with some codes set.
ListeTextes grille_avec(std::initializer_list<std::pair<int, const char*>> codes) {
    ListeTextes g;
    for (int i = 0; i < 81; ++i) g.ajoute("0");
    for (auto [i, code] : codes) g.remplace(i, code);
    return g;
}

TEST(Candidats, Table) {
    const struct {
        const char* nom;
        ListeTextes grille;
        int indice;
        const char* liste;
    } cas[] = {
        {"grille vide", grille_avec({}), 40, "1,2,3,4,5,6,7,8,9"},
        // Row 0 holds 1 to 4, column 0 holds 5 to 8 (rows 3 to 6), box 0 holds 9.
        {"aucun candidat",
         grille_avec({{1, "11"},
                      {2, "22"},
                      {5, "13"},
                      {8, "24"},
                      {27, "15"},
                      {36, "16"},
                      {45, "17"},
                      {54, "18"},
                      {10, "19"}}),
         0, ""},
        {"un seul, sans virgule",
         grille_avec({{1, "11"},
                      {2, "22"},
                      {5, "13"},
                      {8, "24"},
                      {27, "15"},
                      {36, "16"},
                      {45, "17"},
                      {54, "18"}}),
         0, "9"},
        // 7 in the same row and box counts once; notes never count.
        {"pair de ligne et de boite, notes", grille_avec({{1, "17"}, {9, "31,2"}, {18, "35"}}), 0,
         "1,2,3,4,5,6,8,9"},
        {"la case elle-meme ne compte pas", grille_avec({{40, "15"}}), 40, "1,2,3,4,5,6,7,8,9"},
        {"valeur hors de 1 a 9 ignoree, texte apres /",
         grille_avec({{78, "10"}, {79, "2$A"}, {62, "14/7"}, {8, "2 3"}}), 80, "1,2,5,6,7,8,9"},
        {"boite du centre", grille_avec({{30, "11"}, {50, "12"}, {31, "31"}}), 40, "3,4,5,6,7,8,9"},
        {"conflit de donnees", grille_avec({{1, "15"}, {2, "15"}}), 0, "1,2,3,4,6,7,8,9"},
    };
    for (const auto& c : cas) EXPECT_EQ(candidats(c.grille, c.indice), c.liste) << c.nom;
}

TEST(Candidats, ValeurQuiNestPasUnNombre) {
    try {
        candidats(grille_avec({{3, "2x/1"}}), 0);
        FAIL();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'x' n'est pas une valeur entière correcte");
    }
    // A cell that is no peer is never read.
    EXPECT_EQ(candidats(grille_avec({{80, "1"}}), 0), "1,2,3,4,5,6,7,8,9");
    // A grid too short fails on the first peer beyond its end.
    EXPECT_THROW(candidats(ListeTextes({"0", "0"}), 0), ErreurIndiceListe);
}

TEST(AnalyseGrille, Table) {
    // Row 0 holds 1 to 8 except at cell 8: cell 8 has the single candidate 9.
    const auto ligne_presque_pleine = [] {
        ListeTextes g = grille_avec({});
        for (int i = 0; i < 8; ++i) g.remplace(i, ("1" + std::to_string(i + 1)).c_str());
        return g;
    };
    ListeTextes unique = ligne_presque_pleine();
    ListeTextes moins = grille_avec({{0, "11"},
                                     {1, "12"},
                                     {2, "13"},
                                     {3, "14"},
                                     {4, "15"},
                                     {5, "16"},
                                     {6, "17"}}); // cells 7, 8: two candidates
    ListeTextes morte_apres_moins = moins;
    morte_apres_moins.remplace(35, "18"); // column 8 takes 8 and 9 from cell 8, not from 7
    morte_apres_moins.remplace(44, "19");
    // Cells 0 to 2 open with nine candidates (nothing decided in row 0, box 0 or columns 0 to
    // 2), cell 3 dead through its column (1 to 8) and its box (9).
    ListeTextes neuf_puis_morte = grille_avec({{13, "19"}});
    for (int i = 1; i <= 8; ++i)
        neuf_puis_morte.remplace(3 + 9 * i, ("1" + std::to_string(i)).c_str());
    ListeTextes finie = grille_avec({});
    for (int i = 0; i < 81; ++i) finie.remplace(i, "15");

    const struct {
        const char* nom;
        ListeTextes grille;
        int morte, unique, moins;
    } cas[] = {
        {"grille vide: neuf candidats partout", grille_avec({}), -1, -1, -1},
        {"finie", finie, -1, -1, -1},
        {"premier singleton", unique, -1, 8, 9},
        {"deux candidats, egalite: le plus bas", moins, -1, -1, 7},
        {"morte apres un moins", morte_apres_moins, 8, -1, 7},
        {"neuf candidats puis morte", neuf_puis_morte, 3, -1, -1},
    };
    for (const auto& c : cas) {
        const ResultatAnalyse r = analyse_grille(c.grille);
        EXPECT_EQ(r.morte, c.morte) << c.nom;
        EXPECT_EQ(r.unique, c.unique) << c.nom;
        EXPECT_EQ(r.moins, c.moins) << c.nom;
    }
}

} // namespace
} // namespace korvane
