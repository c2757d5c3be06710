// The design tools of the "Conception" menu through the fake toolkit: Symétrie and the cells it
// frames, Analyse en direct and what its thread brings back, Rendre unique, Minimiser and
// Transformer, each one step of undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/commandes.h"
#include "app/conception.h"
#include "app/gestes.h"
#include "app/plateau.h"
#include "solver/analyse_conception.h"
#include "solver/conception.h"
#include "solver/verification.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

// A public rated puzzle whose hardest step is a hidden pair (3.4).
const std::string paire_cachee = "080200400570000100002300000820090005000715000"
                                 "700020041000006700003000018007009050";
// A full grid less cells 3, 4, 30 and 31, whose 6 and 7 may swap: two solutions.
const std::string rectangle = "534008912672195348198342567859001423426853791"
                              "713924856961537284287419635345286179";

using Cases = std::set<int>;

// A grid of 81 digits as cell codes, 0 for an empty cell.
ListeTextes codes(std::string chiffres) {
    for (char& c : chiffres)
        if (c == '0') c = '.';
    return grille_codes(chiffres);
}

struct Conception : ::testing::Test {
    Banc banc;

    void lance(const std::string& nom) {
        banc.form.traite([&] { commande(nom).gestionnaire(banc.form); });
    }
    void annule() {
        banc.form.traite([&] { banc.form.Annuler1Click(); });
    }
    // A grid imported, then its givens in design mode.
    void concoit(const std::string& chiffres) {
        banc.importe(chiffres);
        lance("Modifiergrille1");
    }
    // Types the given `chiffre` in cell `indice`, as a designer would.
    void donne(int indice, char chiffre) {
        banc.clique(indice);
        banc.tape(std::string(1, chiffre));
    }
    // The givens as 81 digits, 0 for any other cell.
    std::string donnees() const {
        std::string texte;
        for (const std::string& code : banc.form.partie.grille.entrees())
            texte += code.size() == 2 && code[0] == '1' ? code[1] : '0';
        return texte;
    }
    // The cells drawn with the waiting frame by a full paint.
    Cases encadrees() {
        banc.boite.oublie_dessin();
        banc.form.FormPaint();
        Cases cases;
        int courante = -1;
        for (const std::string& op : banc.boite.dessin) {
            int g = 0, h = 0, d = 0, b = 0;
            if (std::sscanf(op.c_str(), "rectangle %d %d %d %d", &g, &h, &d, &b) == 4)
                for (int i = 0; i < nombre_cases; ++i) {
                    const plateau::Rectangle r = plateau::rectangle_case(i);
                    if (r.gauche == g && r.haut == h && r.droite == d && r.bas == b) courante = i;
                }
            if (op == "pinceau cadre_attente" && courante >= 0) cases.insert(courante);
        }
        return cases;
    }
    // Runs what the analysis's thread posted until the panel shows a finished analysis.
    std::string analyse_finie() {
        for (int essai = 0; essai < 20 && (banc.boite.indice.texte == "Analyse en cours…" ||
                                           banc.boite.indice.texte == note_en_cours);
             ++essai)
            banc.boite.execute_plus_tard();
        return banc.boite.indice.texte;
    }
    static constexpr const char* note_en_cours = "1 solution, difficulté en cours de calcul…";
};

TEST_F(Conception, MenuApresVerifierLaGrille) {
    std::vector<std::string> articles;
    for (const Commande& c : commandes())
        if (c.menu == "Coception1") articles.push_back(c.nom);
    const std::vector<std::string> attendus{"Nouvellegrille1", "Modifiergrille1", "Jouer2",
                                            "Jouer3",          "Verifiergrille2", "Verifiergrille1",
                                            "Rendreunique1",   "Minimiser1",      "Transformer1",
                                            "Symetrie2",       "Symetrie1",       "Analysedirect1"};
    EXPECT_EQ(articles, attendus);
    std::vector<std::string> symetries;
    for (const Commande& c : commandes())
        if (c.menu == "Symetrie1") {
            symetries.push_back(c.texte);
            EXPECT_EQ(c.sorte, Commande::Sorte::option);
        }
    EXPECT_EQ(symetries, (std::vector<std::string>{"aucune", "demi-tour", "quart de tour",
                                                   "diagonale", "miroir"}));
    for (const Commande& c : commandes()) {
        if (c.menu == "Coception1" || c.menu == "Symetrie1" || c.menu == "Transformer1") {
            EXPECT_TRUE(c.raccourcis.empty()) << c.nom;
        }
    }
}

TEST_F(Conception, SymetrieRetenueEtCasesEnAttenteEncadrees) {
    EXPECT_TRUE(commande("Symetrieaucune1").coche(banc.form));
    lance("Symetriedemitour1");
    EXPECT_EQ(banc.boite.reglages["conception/symetrie"], "demi-tour");
    EXPECT_TRUE(commande("Symetriedemitour1").coche(banc.form));
    EXPECT_FALSE(commande("Symetrieaucune1").coche(banc.form));

    lance("Nouvellegrille1");
    donne(0, '5');
    donne(12, '3');
    EXPECT_EQ(encadrees(), (Cases{80, 68}));
    // The cell drawn at once, not only by a full paint.
    banc.verifie_plateau_a_jour();
    donne(80, '7');
    EXPECT_EQ(encadrees(), (Cases{68}));
    lance("Symetriemiroir1");
    EXPECT_EQ(encadrees(), (Cases{8, 14, 72}));
    // Play mode frames nothing.
    lance("Jouer3");
    EXPECT_EQ(encadrees(), Cases{});
}

// With "aucune", a designer's board is drawn exactly as before the option existed.
TEST_F(Conception, SansSymetrieLeDessinDeToujours) {
    Banc temoin;
    for (Banc* b : {&banc, &temoin}) {
        if (b == &banc) b->boite.reglages["conception/symetrie"] = "aucune";
        b->form.traite([&] { b->form.Nouvellegrille1Click(); });
        b->boite.oublie_dessin();
        b->clique(10);
        b->tape("4");
        b->clique(40);
        b->tape("9");
        b->form.FormPaint();
    }
    EXPECT_EQ(banc.boite.dessin, temoin.boite.dessin);
}

TEST_F(Conception, AnalyseEnDirectEteinteAuDepart) {
    EXPECT_FALSE(commande("Analysedirect1").coche(banc.form));
    lance("Nouvellegrille1");
    donne(0, '5');
    EXPECT_FALSE(banc.boite.indice.ouvert);
    EXPECT_EQ(banc.boite.execute_plus_tard(0), 0);
}

TEST_F(Conception, AnalyseEnDirectApresChaqueDonnee) {
    lance("Analysedirect1");
    EXPECT_EQ(banc.boite.reglages["conception/analyse_en_direct"], "1");
    EXPECT_TRUE(commande("Analysedirect1").coche(banc.form));
    lance("Nouvellegrille1");
    EXPECT_TRUE(banc.boite.indice.ouvert);
    EXPECT_EQ(banc.boite.indice.titre, "Analyse en direct");
    EXPECT_EQ(analyse_finie(), "au moins 1000 solutions");
    donne(0, '5');
    EXPECT_EQ(banc.boite.indice.texte, "Analyse en cours…"); // typing does not wait
    EXPECT_EQ(analyse_finie(), "au moins 1000 solutions");
    // The cells where two solutions differ, marked as "Vérifier la grille" marks them.
    EXPECT_FALSE(banc.marquees(Surlignage::ambigu).empty());
    EXPECT_EQ(banc.marquees(Surlignage::ambigu).count(0), 0u);
    // A digit that repeats the given of its row.
    donne(1, '5');
    EXPECT_EQ(analyse_finie(), "données en conflit");
    EXPECT_EQ(banc.marquees(Surlignage::conflit), (Cases{0, 1}));
}

TEST_F(Conception, AnalyseDUneGrilleUniqueEtDeLaDerniereDonnee) {
    lance("Analysedirect1");
    concoit(paire_cachee);
    EXPECT_EQ(analyse_finie(), "1 solution, difficulté 3,4 (paire cachée)");
    EXPECT_EQ(banc.marquees(Surlignage::ambigu), Cases{});
    // The hint takes the panel while it is open; closed, the analysis is back.
    banc.form.traite([&] { banc.form.Indice1Click(); });
    EXPECT_EQ(banc.boite.indice.titre, "Indice");
    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    EXPECT_EQ(banc.boite.indice.texte, "1 solution, difficulté 3,4 (paire cachée)");
    // Several givens in a row: whatever older analyses post, the panel ends on the newest.
    for (int i : {1, 3, 4}) {
        banc.clique(i);
        banc.tape("\b");
    }
    const std::string attendu = analyse_conception(banc.form.partie.grille).texte;
    EXPECT_EQ(analyse_finie(), attendu);
    EXPECT_NE(attendu, "1 solution, difficulté 3,4 (paire cachée)");
    // Play mode shows no analysis.
    lance("Jouer3");
    EXPECT_FALSE(banc.boite.indice.ouvert);
    // Back in design mode, "Fermer" closes it as the option is turned off.
    lance("Modifiergrille1");
    EXPECT_TRUE(banc.boite.indice.ouvert);
    banc.form.traite([&] { banc.form.Fermerindice1Click(); });
    EXPECT_FALSE(banc.boite.indice.ouvert);
    EXPECT_FALSE(commande("Analysedirect1").coche(banc.form));
}

TEST_F(Conception, LeCompteSAfficheAvantLaNote) {
    // The first of the forum's hardest puzzles: counted in well under a millisecond, rated in
    // a large fraction of a second.
    const std::string difficile = "000000008003000400090020060000079000000061200060502070008000500"
                                  "010000020405000003";
    lance("Analysedirect1");
    concoit(difficile);
    EXPECT_EQ(banc.boite.indice.texte, "Analyse en cours…");
    // The count's post alone: on a slow machine the rating may have posted too by now.
    banc.boite.execute_plus_tard(10, 1);
    EXPECT_EQ(banc.boite.indice.texte, note_en_cours);
    EXPECT_EQ(banc.marquees(Surlignage::ambigu), Cases{});
    // A given taken away while the rating runs: the panel ends on the new grid's count, never
    // on the old grid's rating.
    banc.clique(8);
    banc.tape("\b");
    const std::string plusieurs = analyse_conception(banc.form.partie.grille).texte;
    EXPECT_NE(plusieurs.find("solutions"), std::string::npos) << plusieurs;
    EXPECT_EQ(analyse_finie(), plusieurs);
    EXPECT_FALSE(banc.marquees(Surlignage::ambigu).empty());
    // Given back: counted, then rated to the end.
    donne(8, '8');
    const std::string attendu = analyse_conception(banc.form.partie.grille).texte;
    EXPECT_EQ(attendu.rfind("1 solution, difficulté ", 0), 0u);
    EXPECT_NE(attendu, note_en_cours);
    EXPECT_EQ(analyse_finie(), attendu);
}

TEST_F(Conception, RendreUniqueAjouteDesDonneesMarqueesEnUnPas) {
    concoit(rectangle);
    banc.boite.script.push_back(
        message("1 donnée ajoutée : la grille a une solution unique.", TypeMessage::Information));
    banc.boite.oublie_dessin();
    lance("Rendreunique1");
    // Drawn with their own fill and frame, until the next event.
    const std::vector<std::string>& d = banc.boite.dessin;
    EXPECT_NE(std::find(d.begin(), d.end(), "pinceau surligne_ajout"), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "pinceau cadre_ajout"), d.end());
    const std::string apres = donnees();
    const Cases ajoutees = banc.marquees(Surlignage::ajout);
    ASSERT_EQ(ajoutees.size(), 1u);
    const int ajout = *ajoutees.begin();
    EXPECT_TRUE(ajout == 3 || ajout == 4 || ajout == 30 || ajout == 31);
    for (int i = 0; i < nombre_cases; ++i)
        if (rectangle[static_cast<size_t>(i)] != '0') {
            EXPECT_EQ(apres[static_cast<size_t>(i)], rectangle[static_cast<size_t>(i)]);
        }
    EXPECT_EQ(analyse_conception(banc.form.partie.grille).issue, IssueAnalyse::unique);
    banc.form.traite([&] { banc.form.FormKeyPress('x'); });
    EXPECT_EQ(banc.marquees(Surlignage::ajout), Cases{});
    annule();
    EXPECT_EQ(donnees(), rectangle);
}

TEST_F(Conception, RendreUniqueGardeLaSaisieEnCoursCommeUnPasASoi) {
    std::string sans_le_5 = rectangle;
    sans_le_5[0] = '0';
    concoit(sans_le_5);
    banc.clique(0);
    banc.tape("5"); // the cell not left yet
    banc.boite.script.push_back(
        message("1 donnée ajoutée : la grille a une solution unique.", TypeMessage::Information));
    lance("Rendreunique1");
    EXPECT_EQ(banc.marquees(Surlignage::ajout).size(), 1u);
    annule();
    EXPECT_EQ(donnees(), rectangle); // the given typed stays
    annule();
    EXPECT_EQ(donnees(), sans_le_5);
}

TEST_F(Conception, RendreUniqueAvecLaSymetrie) {
    // The full grid less four cells and their half-turn images: symmetric, several solutions.
    const std::string plein = "534678912672195348198342567859761423426853791"
                              "713924856961537284287419635345286179";
    std::string grille = plein;
    for (int i : {3, 4, 30, 31}) {
        grille[static_cast<size_t>(i)] = '0';
        grille[static_cast<size_t>(80 - i)] = '0';
    }
    lance("Symetriedemitour1");
    concoit(grille);
    EXPECT_EQ(encadrees(), Cases{});
    banc.boite.script.push_back(message("*", TypeMessage::Information));
    lance("Rendreunique1");
    const std::string g = donnees();
    for (int i = 0; i < nombre_cases; ++i)
        EXPECT_EQ(g[static_cast<size_t>(i)] != '0', g[static_cast<size_t>(80 - i)] != '0') << i;
    EXPECT_EQ(analyse_conception(banc.form.partie.grille).issue, IssueAnalyse::unique);
    EXPECT_EQ(encadrees(), Cases{});
}

// Without several solutions, the verdict of "Vérifier la grille", and nothing added.
TEST_F(Conception, RendreUniqueSansPlusieursSolutions) {
    const struct {
        std::string grille, texte;
        TypeMessage type;
    } cas[] = {
        {donnees_en_conflit, "La grille contient des données en conflit",
         TypeMessage::Avertissement},
        {sans_solution, "La grille n'a aucune solution", TypeMessage::Avertissement},
        {paire_cachee, "La grille a une solution unique\nDifficulté : 3,4 (paire cachée)",
         TypeMessage::Information},
    };
    for (const auto& c : cas) {
        Banc b;
        b.importe(c.grille);
        b.form.traite([&] { b.form.Modifiergrille1Click(); });
        const std::string avant = b.codes();
        b.boite.script.push_back(message(c.texte, c.type));
        b.form.traite([&] { rendre_unique(b.form); });
        EXPECT_EQ(b.codes(), avant);
    }
}

TEST_F(Conception, HorsConceptionRienNeChange) {
    banc.boite.script.push_back(
        message("Il n'y a pas de grille à vérifier.", TypeMessage::Information));
    lance("Rendreunique1");
    banc.importe(rectangle);
    const std::string avant = banc.codes();
    for (const char* nom : {"Rendreunique1", "Minimiser1", "Quartdetour1"}) {
        banc.boite.script.push_back(message("Les outils de conception travaillent sur les "
                                            "données : choisissez d'abord Conception › "
                                            "Modifier grille.",
                                            TypeMessage::Information));
        lance(nom);
    }
    EXPECT_EQ(banc.codes(), avant);
}

TEST_F(Conception, MinimiserRetireLesDonneesSuperfluesEnUnPas) {
    // The rated puzzle with the solution's digits of two more cells: both are superfluous.
    std::string plus = paire_cachee;
    const Completions solution = completions_des_donnees(codes(paire_cachee));
    ASSERT_EQ(solution.nombre, 1);
    plus[0] = static_cast<char>('0' + solution.premiere[0]);
    plus[2] = static_cast<char>('0' + solution.premiere[2]);
    concoit(plus);
    banc.boite.script.push_back(message("* données retirées : la grille garde une solution unique.",
                                        TypeMessage::Information));
    lance("Minimiser1");
    const std::string apres = donnees();
    int retirees = 0;
    for (int i = 0; i < nombre_cases; ++i) {
        const auto u = static_cast<size_t>(i);
        if (apres[u] != '0') {
            EXPECT_EQ(apres[u], plus[u]);
        }
        retirees += apres[u] == '0' && plus[u] != '0';
    }
    EXPECT_GE(retirees, 2);
    EXPECT_EQ(analyse_conception(banc.form.partie.grille).issue, IssueAnalyse::unique);
    annule();
    EXPECT_EQ(donnees(), plus);

    // Minimal already: said so, and nothing changes.
    banc.boite.script.push_back(message("*", TypeMessage::Information));
    lance("Minimiser1");
    const std::string minimale = donnees();
    banc.boite.script.push_back(message("Aucune donnée n'est superflue : la grille est minimale.",
                                        TypeMessage::Information));
    lance("Minimiser1");
    EXPECT_EQ(donnees(), minimale);
}

TEST_F(Conception, TransformerChaqueTransformationEnUnPas) {
    const std::array<std::uint8_t, 9> image{9, 1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* nom;
        const char* titre;  // of the dialog asked, "" for none
        const char* valeur; // its field as shown
        const char* saisie;
        Transformation t;
    } cas[] = {
        {"Quartdetour1", "", "", "", quart_de_tour()},
        {"Miroirgauchedroite1", "", "", "", miroir_gauche_droite()},
        {"Miroirhautbas1", "", "", "", miroir_haut_bas()},
        {"Diagonale1", "", "", "", transposition()},
        {"Bandes1", "Échanger deux bandes", "1 2", "1 3", echange_bandes(0, 2)},
        {"Piles1", "Échanger deux piles", "1 2", "2,3", echange_piles(1, 2)},
        {"Lignes1", "Échanger deux lignes", "1 2", "4 6", echange_lignes(1, 0, 2)},
        {"Colonnes1", "Échanger deux colonnes", "1 2", "9 7", echange_colonnes(2, 2, 0)},
        {"Chiffres1", "Renuméroter les chiffres", "123456789", "912345678", renumerotation(image)},
    };
    concoit(paire_cachee);
    Chiffres depart{};
    for (int i = 0; i < nombre_cases; ++i)
        depart[static_cast<size_t>(i)] = static_cast<std::uint8_t>(paire_cachee[i] - '0');
    for (const auto& c : cas) {
        if (*c.titre) banc.boite.script.push_back(question(c.titre, c.valeur, c.saisie));
        lance(c.nom);
        const Chiffres attendu = transforme(depart, c.t);
        std::string texte;
        for (std::uint8_t d : attendu) texte += static_cast<char>('0' + d);
        EXPECT_EQ(donnees(), texte) << c.nom;
        EXPECT_NE(donnees(), paire_cachee) << c.nom;
        // The same grid in another dress: one solution, the same rating.
        EXPECT_EQ(analyse_conception(banc.form.partie.grille).texte,
                  "1 solution, difficulté 3,4 (paire cachée)")
            << c.nom;
        annule();
        EXPECT_EQ(donnees(), paire_cachee) << c.nom;
    }
}

TEST_F(Conception, TransformerRefuseUneSaisieFausse) {
    concoit(paire_cachee);
    const struct {
        const char *nom, *titre, *valeur, *saisie, *erreur;
    } cas[] = {
        {"Bandes1", "Échanger deux bandes", "1 2", "1 4",
         "Il faut deux bandes différentes de 1 à 3, « 1 3 »."},
        {"Piles1", "Échanger deux piles", "1 2", "2 2",
         "Il faut deux piles différentes de 1 à 3, « 1 3 »."},
        {"Lignes1", "Échanger deux lignes", "1 2", "3 4",
         "Il faut deux lignes différentes d'une même bande, « 4 6 »."},
        {"Colonnes1", "Échanger deux colonnes", "1 2", "1 2 3",
         "Il faut deux colonnes différentes d'une même pile, « 4 6 »."},
        {"Chiffres1", "Renuméroter les chiffres", "123456789", "123456788",
         "Il faut les neuf chiffres de 1 à 9, chacun une fois, « 912345678 »."},
        {"Chiffres1", "Renuméroter les chiffres", "123456789", "12345678a",
         "Il faut les neuf chiffres de 1 à 9, chacun une fois, « 912345678 »."},
    };
    for (const auto& c : cas) {
        banc.boite.script.push_back(question(c.titre, c.valeur, c.saisie));
        banc.boite.script.push_back(message(c.erreur, TypeMessage::Avertissement));
        lance(c.nom);
        EXPECT_EQ(donnees(), paire_cachee) << c.nom;
    }
    // Cancelled: nothing either.
    banc.boite.script.push_back(question("Échanger deux bandes", "1 2", std::nullopt));
    lance("Bandes1");
    EXPECT_EQ(donnees(), paire_cachee);
}

TEST_F(Conception, MinimiserGardeLaSymetrie) {
    // The full grid is symmetric under every symmetry; minimised by half turns, it stays so.
    const std::string plein = "534678912672195348198342567859761423426853791"
                              "713924856961537284287419635345286179";
    lance("Symetriedemitour1");
    concoit(plein);
    banc.boite.script.push_back(message("*", TypeMessage::Information));
    lance("Minimiser1");
    const std::string g = donnees();
    EXPECT_NE(g, plein);
    for (int i = 0; i < nombre_cases; ++i)
        EXPECT_EQ(g[static_cast<size_t>(i)] != '0', g[static_cast<size_t>(80 - i)] != '0') << i;
    EXPECT_EQ(analyse_conception(banc.form.partie.grille).issue, IssueAnalyse::unique);
    EXPECT_EQ(encadrees(), Cases{});
}

double luminance(const Couleur& c) {
    const auto lineaire = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(c.rouge) + 0.7152 * lineaire(c.vert) + 0.0722 * lineaire(c.bleu);
}

double contraste(const Couleur& a, const Couleur& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A given added reads on its fill in both looks, the conflict colour too; its frame stands out
// from the fill, and the waiting frame from an empty cell.
TEST(CouleursConception, LisiblesDansLesDeuxThemes) {
    for (const Palette* p : {&Palette::claire, &Palette::sombre}) {
        const Surlignage ajout = p->marque(Surlignage::ajout);
        EXPECT_GE(contraste(*p->donnee, *ajout.fond), 4.5);
        EXPECT_GE(contraste(*p->conflit, *ajout.fond), 4.5);
        EXPECT_GE(contraste(*ajout.cadre, *ajout.fond), 3.0);
        const Couleur& attente =
            p->est_sombre ? Couleur::CadreAttenteSombre : Couleur::CadreAttente;
        EXPECT_GE(contraste(attente, *p->case_), 2.0);
        EXPECT_FALSE(attente == *p->lignes);
    }
}

} // namespace
} // namespace korvane::test
