// What a screen reader says of each cell: its short name, its content and its state, read from
// the same look of the cell the board is drawn from.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/lecture.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

// Digits as a hint's candidate mask (digit d is bit d − 1).
std::uint16_t bits(std::initializer_list<int> chiffres) {
    std::uint16_t m = 0;
    for (const int d : chiffres) m = static_cast<std::uint16_t>(m | 1u << (d - 1));
    return m;
}

// A cell's look with no accent and no candidates shown.
AspectCase vue(int genre, std::string contenu, bool courante,
               Surlignage marque = Surlignage::aucun) {
    AspectCase a;
    a.genre = genre;
    a.contenu = std::move(contenu);
    a.courante = courante;
    a.marque = marque;
    return a;
}

TEST(Lecture, ContenuEtEtat) {
    AspectCase conflit_option;
    conflit_option.genre = genre_valeur;
    conflit_option.contenu = "3";
    conflit_option.accent.conflit = true;
    AspectCase indice_place;
    indice_place.genre = genre_vide;
    indice_place.marque = Surlignage::conclusion;
    indice_place.candidats.tous = bits({2, 6, 8});
    indice_place.candidats.place = 6;
    AspectCase indice_retire;
    indice_retire.genre = genre_vide;
    indice_retire.candidats.tous = bits({4, 9});
    indice_retire.candidats.retraits = bits({9});
    const struct {
        int indice;
        AspectCase aspect;
        const char* annonce;
    } cas[] = {
        {0, vue(genre_vide, "", false), "L1C1, vide"},
        {40, vue(genre_donnee, "7", false), "L5C5, donnée 7"},
        {37, vue(genre_valeur, "3", true), "L5C2, valeur 3, case courante"},
        {80, vue(genre_notes, "5", false), "L9C9, note 5"},
        {8, vue(genre_notes, "1,4", false), "L1C9, notes 1 et 4"},
        {72, vue(genre_notes, "9,1,4,", true), "L9C1, notes 1, 4 et 9, case courante"},
        {9, vue(genre_notes, "", false), "L2C1, vide"},
        {10, vue(genre_notes, " peut-être ", false), "L2C2, note « peut-être »"},
        {11, vue(genre_valeur, "3", false, Surlignage::conflit), "L2C3, valeur 3, en conflit"},
        {12, conflit_option, "L2C4, valeur 3, en conflit"},
        {13, vue(genre_valeur, "5", false, Surlignage::fausse),
         "L2C5, valeur 5, marquée comme fausse"},
        {14, vue(genre_vide, "", false, Surlignage::ambigu),
         "L2C6, vide, diffère entre deux solutions"},
        {15, vue(genre_donnee, "6", false, Surlignage::appui),
         "L2C7, donnée 6, marquée par l'indice"},
        {16, indice_place, "L2C8, candidats 2, 6 et 8, marquée par l'indice, qui place le 6"},
        {17, indice_retire, "L2C9, candidats 4 et 9, marquée par l'indice, qui retire le 9"},
        {18, {}, "L3C1"}, // no grid
    };
    for (const auto& c : cas) EXPECT_EQ(annonce_case(c.indice, c.aspect), c.annonce) << c.indice;
    EXPECT_EQ(contenu_lu(indice_place), "candidats 2, 6 et 8");
    EXPECT_EQ(etat_lu(vue(genre_valeur, "3", true)), "case courante");
    EXPECT_EQ(etat_lu(vue(genre_valeur, "3", false)), "");
}

TEST(Lecture, PanneauIndice) {
    EXPECT_EQ(annonce_indice({}), "");
    PanneauIndice panneau;
    panneau.ouvert = true;
    panneau.titre = "Indice";
    panneau.texte = "Un singleton caché dans le carré 2.\n\nCtrl+I : les candidats à regarder.";
    EXPECT_EQ(annonce_indice(panneau),
              "Indice. Un singleton caché dans le carré 2. Ctrl+I : les candidats à regarder.");
}

// The cells as the session draws them: what is read is what the board shows.
TEST(Lecture, CommeLePlateau) {
    Banc banc;
    const auto lu = [&](int i) {
        return annonce_case(i, banc.form.aspects()[static_cast<size_t>(i)]);
    };
    EXPECT_EQ(lu(0), "L1C1") << "no grid yet";
    banc.importe(facile);
    EXPECT_EQ(lu(0), "L1C1, donnée 9");
    EXPECT_EQ(lu(2), "L1C3, vide, case courante");
    banc.pose({{3, "29"}, {2, "31,3,6"}});
    EXPECT_EQ(lu(2), "L1C3, notes 1, 3 et 6, case courante");
    // A repeated digit is in conflict when the board says so: with "Signaler les conflits".
    EXPECT_EQ(lu(3), "L1C4, valeur 9");
    banc.form.affichage.conflits = true;
    EXPECT_EQ(lu(3), "L1C4, valeur 9, en conflit");
    EXPECT_EQ(lu(0), "L1C1, donnée 9, en conflit");
}

TEST(Lecture, MarquesDeLIndice) {
    Banc banc;
    banc.importe(facile);
    const auto lu = [&](int i) {
        return annonce_case(i, banc.form.aspects()[static_cast<size_t>(i)]);
    };
    banc.form.traite([&] { banc.form.Indice1Click(); });
    EXPECT_EQ(lu(3), "L1C4, vide") << "where to look only: nothing on the board yet";
    banc.form.traite([&] { banc.form.Indice1Click(); });
    // The 6 of box 2 goes in L1C4, for the 6s of cells 24, 41 and 67.
    EXPECT_EQ(lu(3), "L1C4, candidats 3 et 6, marquée par l'indice, qui place le 6");
    EXPECT_EQ(lu(24), "L3C7, donnée 6, marquée par l'indice");
    EXPECT_EQ(lu(2), "L1C3, vide, case courante");
}

} // namespace
} // namespace korvane::test
