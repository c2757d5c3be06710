// The path of resolution as data: the steps of korvane-solve --explain from the givens, the
// player's values and notes as the start, each step's position and marks, and what stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/grille.h"
#include "model/voisinage.h"
#include "solver/chemin.h"
#include "solver/exemples_techniques.h"
#include "support/dossier_temporaire.h"
#include "support/grilles.h"
#include "support/marques.h"

namespace korvane {

namespace {

using test::facile;
using test::grille_codes;
using test::marquees;
using Codes = std::vector<std::pair<int, std::string>>;

// Rated 8.2: forcing chains among the steps.
const std::string diabolique = "006000200900000004243000896000591000002080300400203001"
                               "300000007000907000010408020";

Partie partie(std::string grille, const Codes& codes = {}) {
    std::replace(grille.begin(), grille.end(), '0', '.');
    Partie p;
    p.grille_presente = true;
    p.grille = grille_codes(grille);
    for (const auto& [i, code] : codes) p.grille.remplace(i, code);
    return p;
}

// The lines korvane-solve prints for the grid `grille` with `options`.
std::vector<std::string> lignes_korvane_solve(const std::string& options,
                                              const std::string& grille) {
    test::DossierTemporaire dossier;
    test::ecrit_fichier_test("g.txt", grille + "\n");
    const std::string commande =
        std::string(KORVANE_BINARY_DIR) + "/tools/korvane-solve " + options + " g.txt";
    std::unique_ptr<FILE, int (*)(FILE*)> flux(popen(commande.c_str(), "r"), pclose);
    std::vector<std::string> lignes;
    std::string ligne;
    for (int c; (c = std::fgetc(flux.get())) != EOF;) {
        if (c != '\n') {
            ligne += static_cast<char>(c);
            continue;
        }
        lignes.push_back(ligne);
        ligne.clear();
    }
    return lignes;
}

// The text of "cle" in a line of --explain --json, up to the next comma (a number) or quote.
std::string champ(const std::string& ligne, const std::string& cle) {
    const std::string debut = "\"" + cle + "\":";
    size_t i = ligne.find(debut);
    if (i == std::string::npos) return "?";
    i += debut.size();
    if (ligne[i] == '"') return ligne.substr(i + 1, ligne.find('"', i + 1) - i - 1);
    return ligne.substr(i, ligne.find(',', i) - i);
}

// From the givens alone, the steps, their sentences, techniques and ratings are --explain's.
TEST(CheminDe, CommeExplain) {
    for (const std::string& grille : {facile, diabolique}) {
        SCOPED_TRACE(grille);
        const Chemin chemin = chemin_de(partie(grille));
        ASSERT_EQ(chemin.issue, IssueIndice::trouve);
        EXPECT_TRUE(chemin.complet);
        const std::vector<std::string> phrases = lignes_korvane_solve("--explain", grille);
        const std::vector<std::string> json = lignes_korvane_solve("--explain --json", grille);
        ASSERT_EQ(phrases.size(), chemin.etapes.size() + 1) << "the steps, then the solution";
        ASSERT_EQ(json.size(), chemin.etapes.size());
        for (size_t k = 0; k < chemin.etapes.size(); ++k) {
            const EtapeChemin& e = chemin.etapes[k];
            EXPECT_EQ(e.texte, phrases[k]) << k;
            std::string cotation = champ(json[k], "cotation");
            std::replace(cotation.begin(), cotation.end(), '.', ',');
            EXPECT_EQ(e.technique, champ(json[k], "technique")) << k;
            EXPECT_EQ(e.cotation, cotation) << k;
        }
        EXPECT_EQ(chemin.texte,
                  std::to_string(chemin.etapes.size()) + " étapes jusqu'à la grille résolue.");
    }
    const Chemin chemin = chemin_de(partie(diabolique));
    const bool chaine = std::any_of(chemin.etapes.begin(), chemin.etapes.end(), [](auto& e) {
        return e.technique.starts_with("chaînes forcées");
    });
    EXPECT_TRUE(chaine) << "the test grid is to show forcing chains";
}

// A list names a step by its technique, capitalised, and its rating.
TEST(CheminDe, Intitule) {
    EtapeChemin e;
    for (const auto& [technique, attendu] : {std::pair{"singleton caché", "Singleton caché (1,5)"},
                                             {"X-wing", "X-wing (1,5)"},
                                             {"étrange", "Étrange (1,5)"}}) {
        e.technique = technique;
        e.cotation = "1,5";
        EXPECT_EQ(intitule(e), attendu);
    }
}

// The digits of a code as the board reads them: a value's, or a note's candidates.
std::set<int> chiffres(const std::string& code) {
    std::set<int> c;
    if (code.empty() || code[0] == '0') return c;
    for (size_t i = 1; i < code.size(); ++i)
        if (code[i] >= '1' && code[i] <= '9') c.insert(code[i] - '0');
    return c;
}

// Each step is shown on the position it starts from: the one before it, with the value it placed
// and the candidates it removed; the cells it concludes on are marked as such.
TEST(CheminDe, ChaqueEtapeSurSaPosition) {
    const Partie depart = partie(diabolique);
    const Chemin chemin = chemin_de(depart);
    ASSERT_GT(chemin.etapes.size(), 1u);
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = chemin.etapes[0].grille.lit(i);
        if (est_decidee(depart.grille.lit(i))) {
            EXPECT_EQ(code, depart.grille.lit(i)) << i;
        } else {
            EXPECT_EQ(code[0], '3') << i << " every open cell shows its candidates";
        }
    }
    for (size_t k = 0; k + 1 < chemin.etapes.size(); ++k) {
        const EtapeChemin& e = chemin.etapes[k];
        const ListeTextes& suivante = chemin.etapes[k + 1].grille;
        for (int i = 0; i < nombre_cases; ++i) {
            const auto u = static_cast<size_t>(i);
            std::set<int> attendu = chiffres(e.grille.lit(i));
            if (i == e.etape.case_placee) {
                EXPECT_EQ(suivante.lit(i), "2" + std::to_string(e.etape.chiffre)) << k;
                EXPECT_EQ(e.marques[u], Marque::conclusion) << k;
                continue;
            }
            for (int d = 1; d <= 9; ++d)
                if (e.etape.retraits[u] & 1u << (d - 1)) attendu.erase(d);
            // A placement takes its digit from the notes of its peers.
            if (e.etape.case_placee >= 0 && sont_pairs(i, e.etape.case_placee))
                attendu.erase(e.etape.chiffre);
            EXPECT_EQ(chiffres(suivante.lit(i)), attendu) << k << " " << i;
            EXPECT_EQ(e.marques[u] == Marque::conclusion, e.etape.retraits[u] != 0)
                << k << " " << i;
        }
        EXPECT_FALSE(marquees(e.marques, Marque::conclusion).empty()) << k;
    }
}

// The player's values and notes are where the path starts; a note narrows a cell's candidates.
TEST(CheminDe, PartDeLaPositionDuJoueur) {
    // The first step of `facile` places the 6 of L1C4; placed by the player, the path goes on
    // from there.
    const Chemin sans = chemin_de(partie(facile));
    ASSERT_EQ(sans.etapes[0].etape.case_placee, 3);
    const Chemin avec = chemin_de(partie(facile, {{3, "26"}}));
    ASSERT_EQ(avec.etapes.size() + 1, sans.etapes.size());
    for (size_t k = 0; k < avec.etapes.size(); ++k)
        EXPECT_EQ(avec.etapes[k].texte, sans.etapes[k + 1].texte) << k;
    EXPECT_EQ(avec.etapes[0].grille.lit(3), "26");

    // Row 2 holds a 9: of the note "8,9" of L2C2, the 8 alone is left.
    const Chemin note = chemin_de(partie(facile, {{10, "38,9"}}));
    ASSERT_EQ(note.issue, IssueIndice::trouve);
    EXPECT_NE(sans.etapes[0].grille.lit(10), "38");
    EXPECT_EQ(note.etapes[0].grille.lit(10), "38");
}

// What stops a hint stops the path, with the hint's verdict and message; a full grid has none.
TEST(CheminDe, PasDeChemin) {
    const std::string solution = test::solution_facile;
    const struct {
        const char* quoi;
        Partie partie;
        IssueIndice issue;
        std::string texte;
        std::vector<int> fausses;
    } cas[] = {
        {"sans grille",
         Partie{},
         IssueIndice::sans_grille,
         "Il n'y a pas de grille à vérifier.",
         {}},
        {"deux solutions", partie(test::deux_solutions), IssueIndice::a_verifier, "", {}},
        {"valeur fausse",
         partie(facile, {{3, "23"}}),
         IssueIndice::valeurs_fausses,
         "Cette valeur est fausse : le 3 en L1C4.\nCorrigez-la d'abord : l'indice part des "
         "valeurs justes.",
         {3}},
        {"note fausse",
         partie(facile, {{11, "32"}}),
         IssueIndice::notes_fausses,
         "La note de la case L2C3 écarte le bon chiffre.",
         {11}},
        {"grille finie",
         partie(solution),
         IssueIndice::aucune_etape,
         "La grille est terminée : il ne reste aucune étape.",
         {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const Chemin chemin = chemin_de(c.partie);
        EXPECT_EQ(chemin.issue, c.issue);
        EXPECT_TRUE(chemin.etapes.empty());
        EXPECT_EQ(chemin.texte, c.texte);
        EXPECT_EQ(marquees(chemin.marques, Marque::fausse), c.fausses);
    }
    EXPECT_EQ(chemin_de(partie(test::deux_solutions)).verdict, Verdict::plusieurs);
}

// The help's worked examples: from each position the engine's next step is the example's
// technique, one example a technique, with the cells it rests on and concludes on.
TEST(Chemin, ExemplesDesTechniques) {
    std::set<Technique> vues;
    for (const ExempleTechnique& exemple : exemples_techniques()) {
        SCOPED_TRACE(nom_technique(exemple.technique));
        EXPECT_TRUE(vues.insert(exemple.technique).second);
        const EtapeChemin etape = etape_exemple(exemple);
        EXPECT_EQ(etape.etape.technique, exemple.technique);
        EXPECT_EQ(etape.grille.nombre(), 81);
        EXPECT_TRUE(std::count(etape.marques.begin(), etape.marques.end(), Marque::conclusion) > 0);
        EXPECT_FALSE(etape.texte.empty());
    }
    EXPECT_GE(vues.size(), 25u);
    const ExempleTechnique faux{Technique::x_wing, exemples_techniques()[0].position};
    EXPECT_THROW(etape_exemple(faux), std::invalid_argument);
}

} // namespace
} // namespace korvane
