// "Imprimer…" and "Exporter…" through the handlers: what goes on the sheet (name, level, givens
// alone or the grid as played), the dialogs in their order, and the file written whole.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "app/commandes.h"
#include "support/banc.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const auto info = TypeMessage::Information;
const auto erreur = TypeMessage::Erreur;
const std::string filtre_export = "PDF|*.pdf|SVG|*.svg|PNG|*.png";
const std::string question_valeurs = "Exporter aussi vos valeurs et vos notes ?";

// grids/facile.txt: one solution, rated 1.2 (hidden singles).
const std::string facile =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
// grids/deux_solutions.txt: two solutions, so no level.
const std::string deux_solutions =
    "000042005250010607000000040601700002020000004000800071000000030040090000080500000";

// facile in play: a placed value in cell 2 and a note in cell 3.
void joue(Banc& banc) {
    banc.importe(facile, "facile.txt");
    banc.tape("4");
    banc.form.traite([&] { banc.form.FormDblClick(); });
    banc.clique(3);
    banc.tape("2,6");
    banc.clique(5);
}

std::string octets(const std::string& format, const ListeTextes& grille) {
    std::string texte = format + "\n";
    for (const std::string& code : grille.entrees()) texte += code + "\n";
    return texte;
}

TEST(Impression, LesArticlesSuiventEnregistrerLaGrille) {
    std::vector<std::string> noms;
    for (const Commande& c : commandes())
        if (c.menu == "Fichier1") noms.push_back(c.nom);
    const auto grille = std::find(noms.begin(), noms.end(), "Enregistrergrille1");
    ASSERT_NE(grille, noms.end());
    ASSERT_GE(noms.end() - grille, 5);
    EXPECT_EQ(std::vector<std::string>(grille + 1, grille + 5),
              (std::vector<std::string>{"Imprimer1", "Exporter1", "Quitter2", "Quitter1"}));
    EXPECT_EQ(commande("Imprimer1").texte, "Imprimer…");
    EXPECT_EQ(commande("Imprimer1").raccourcis, std::vector<std::string>{"Ctrl+P"});
    EXPECT_EQ(commande("Exporter1").texte, "Exporter…");
    EXPECT_TRUE(commande("Exporter1").raccourcis.empty());
}

TEST(Impression, LaFeuillePorteLeNomLeNiveauEtLesDeuxGrilles) {
    Banc banc;
    joue(banc);
    banc.boite.script = {impression("facile", false)};
    banc.form.traite([&] { banc.form.Imprimer1Click(); });
    ASSERT_EQ(banc.boite.imprimees.size(), 1u);
    const Feuille& feuille = banc.boite.imprimees[0];
    EXPECT_EQ(feuille.titre, "facile");
    EXPECT_EQ(feuille.niveau, "Niveau : Facile (1,2)");
    EXPECT_EQ(feuille.complete, banc.form.partie.grille);
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = banc.form.partie.grille.lit(i);
        EXPECT_EQ(feuille.donnees.lit(i), est_donnee(code) ? code : "0") << i;
    }
    // Printing changes nothing of the game; cancelling prints nothing.
    const std::string avant = banc.codes();
    banc.boite.script = {impression("facile", std::nullopt)};
    banc.form.traite([&] { banc.form.Imprimer1Click(); });
    EXPECT_EQ(banc.boite.imprimees.size(), 1u);
    EXPECT_EQ(banc.codes(), avant);
}

// The level line: by the rating's band when the givens have one solution, else none.
TEST(Impression, NiveauSelonLaGrille) {
    struct Cas {
        std::string grille, nom, titre, niveau;
    };
    const std::vector<Cas> cas{
        {facile, "facile.txt", "facile", "Niveau : Facile (1,2)"},
        {deux_solutions, "deux.txt", "deux", ""},
        // Givens that repeat a digit: no solution, no level.
        {"55" + facile.substr(2), "conflit.txt", "conflit", ""},
    };
    for (const Cas& c : cas) {
        Banc banc;
        banc.importe(c.grille, c.nom);
        banc.boite.script = {impression(c.titre, true)};
        banc.form.traite([&] { banc.form.Imprimer1Click(); });
        ASSERT_EQ(banc.boite.imprimees.size(), 1u) << c.nom;
        EXPECT_EQ(banc.boite.imprimees[0].niveau, c.niveau) << c.nom;
    }
}

TEST(Impression, SansGrilleNiImpressionNiExport) {
    Banc banc;
    banc.boite.script = {message("Il n'y a pas de grille à imprimer.", info),
                         message("Il n'y a pas de grille à exporter.", info)};
    banc.form.traite([&] { banc.form.Imprimer1Click(); });
    banc.form.traite([&] { banc.form.Exporter1Click(); });
    EXPECT_TRUE(banc.boite.imprimees.empty());
    // A new grid has no name yet.
    banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
    banc.boite.script = {impression("Grille sans nom", false)};
    banc.form.traite([&] { banc.form.Imprimer1Click(); });
    ASSERT_EQ(banc.boite.imprimees.size(), 1u);
    EXPECT_EQ(banc.boite.imprimees[0].niveau, "");
}

// Exporter: the format by the extension, the values only when the player asks, a PNG's side
// asked and remembered; the bytes drawn are the file's.
TEST(Impression, ExporterSelonLExtension) {
    struct Cas {
        std::string fichier;
        std::optional<Bouton> reponse_valeurs; // nothing: the question must not be asked
        std::optional<std::string> cote;       // the PNG side typed
        std::string rendu;                     // "" when nothing is drawn
        std::vector<Etape> suite;              // the dialogs after the save dialog's
    };
    const std::vector<Cas> cas{
        {"a.pdf", Non, {}, "pdf donnees 543 facile", {}},
        {"b.SVG", Oui, {}, "svg valeurs 543 facile", {}},
        {"c.png", Oui, "800", "png valeurs 800 facile", {}},
        {"d.png",
         Non,
         "99",
         "",
         {message("Côté invalide : « 99 » (un nombre entier de 100 à "
                  "10000 pixels).",
                  erreur)}},
        {"e.png",
         Non,
         "grand",
         "",
         {message("Côté invalide : « grand » (un nombre entier de 100 "
                  "à 10000 pixels).",
                  erreur)}},
        {"f.pdf", Annuler, {}, "", {}},
        {"g.txt",
         {},
         {},
         "",
         {message("Impossible d'exporter vers « */g.txt » : le nom doit "
                  "finir par .pdf, .svg ou .png.",
                  erreur)}},
        {"sans_extension",
         {},
         {},
         "",
         {message("Impossible d'exporter vers « * » : le nom doit "
                  "finir par .pdf, .svg ou .png.",
                  erreur)}},
    };
    for (const Cas& c : cas) {
        Banc banc;
        joue(banc);
        const fs::path chemin = banc.dossier.chemin() / c.fichier;
        banc.boite.script = {enregistrement(filtre_export, "*/facile.pdf", chemin.string())};
        if (c.reponse_valeurs)
            banc.boite.script.push_back(message(question_valeurs, TypeMessage::Question,
                                                Oui | Non | Annuler, *c.reponse_valeurs));
        if (c.cote) banc.boite.script.push_back(question("Exporter", "543", c.cote));
        for (const Etape& e : c.suite) banc.boite.script.push_back(e);
        banc.form.traite([&] { banc.form.Exporter1Click(); });
        banc.boite.verifie_script_fini();
        if (c.rendu.empty()) {
            EXPECT_TRUE(banc.boite.rendus.empty()) << c.fichier;
            EXPECT_FALSE(fs::exists(chemin)) << c.fichier;
            continue;
        }
        ASSERT_EQ(banc.boite.rendus, std::vector<std::string>{c.rendu}) << c.fichier;
        const bool valeurs = c.reponse_valeurs == Oui;
        EXPECT_EQ(contenu_fichier(chemin),
                  octets(c.rendu.substr(0, 3),
                         valeurs ? banc.form.partie.grille : banc.form.feuille().donnees))
            << c.fichier;
    }
}

// A grid of givens alone asks nothing about values; the PNG side chosen is proposed next time.
TEST(Impression, CoteRetenuEtGrilleSansJeu) {
    Banc banc;
    banc.importe(facile, "facile.txt");
    const fs::path png = banc.dossier.chemin() / "grille.png";
    banc.boite.script = {enregistrement(filtre_export, "*/facile.pdf", png.string()),
                         question("Exporter", "543", "1200")};
    banc.form.traite([&] { banc.form.Exporter1Click(); });
    banc.boite.script = {enregistrement(filtre_export, "*/facile.pdf", png.string()),
                         question("Exporter", "1200", std::nullopt)};
    banc.form.traite([&] { banc.form.Exporter1Click(); });
    EXPECT_EQ(banc.boite.rendus, std::vector<std::string>{"png donnees 1200 facile"});
    EXPECT_EQ(contenu_fichier(png), octets("png", banc.form.feuille().donnees));
}

// Exporter and the print dialog's PDF propose one file: the grid's name, in the folder of the
// grid's file or game file, else in the working folder.
TEST(Impression, ExporterEtImprimerProposentLeMemeFichier) {
    Banc banc;
    const std::string dossier = banc.dossier.chemin().string();
    struct Cas {
        std::function<void()> prepare;
        std::string fichier; // proposed, without ".pdf"
    };
    const std::vector<Cas> cas{
        {[&] { banc.importe(facile, "facile.txt"); }, dossier + "/facile"},
        // A grid dealt after it: its own name, in the same folder.
        {[&] { banc.form.traite([&] { commande("Facile1").gestionnaire(banc.form); }); },
         dossier + "/" + std::string("Facile n° ")},
        // A grid designed from nothing, then one pasted: the working folder.
        {[&] {
             banc.form.traite([&] { banc.form.Nouvellegrille1Click(); });
             banc.boite.presse_papiers = facile;
             banc.form.traite([&] { banc.form.Collergrille1Click(); });
         },
         "Grille collée"},
    };
    for (const Cas& c : cas) {
        c.prepare();
        const Feuille f = banc.form.feuille();
        EXPECT_TRUE(f.fichier.starts_with(c.fichier)) << f.fichier;
        EXPECT_EQ(f.fichier.substr(f.fichier.rfind('/') + 1), f.titre);
        banc.boite.script = {impression(f.titre, false),
                             enregistrement(filtre_export, f.fichier + ".pdf", std::nullopt)};
        banc.form.traite([&] { banc.form.Imprimer1Click(); });
        banc.form.traite([&] { banc.form.Exporter1Click(); });
        banc.boite.verifie_script_fini();
        ASSERT_FALSE(banc.boite.imprimees.empty());
        EXPECT_EQ(banc.boite.imprimees.back().fichier, f.fichier);
    }
}

// A file that cannot be written is named with the reason, and nothing is left behind.
TEST(Impression, EchecDEcritureNommeLeFichier) {
    Banc banc;
    banc.importe(facile, "facile.txt");
    const fs::path chemin = banc.dossier.chemin() / "absent" / "grille.pdf";
    banc.boite.script = {
        enregistrement(filtre_export, "*/facile.pdf", chemin.string()),
        message("Impossible de créer le fichier " + chemin.string() + " : *", erreur)};
    banc.form.traite([&] { banc.form.Exporter1Click(); });
    EXPECT_FALSE(fs::exists(chemin.parent_path()));
}

} // namespace
} // namespace korvane::test
