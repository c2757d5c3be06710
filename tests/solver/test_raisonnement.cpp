#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "solver/figure.h"
#include "solver/raisonnement.h"
#include "solver/verification.h"

namespace korvane {

namespace {

std::array<std::uint8_t, 81> grille(const std::string& texte) {
    std::array<std::uint8_t, 81> g{};
    for (int c = 0; c < 81; ++c)
        g[c] = texte[c] >= '1' && texte[c] <= '9' ? static_cast<std::uint8_t>(texte[c] - '0') : 0;
    return g;
}

std::string chiffres(const std::array<std::uint8_t, 81>& a) {
    std::string s;
    for (auto c : a) s += static_cast<char>('0' + c);
    return s;
}

// A position (givens and placed values) where the technique is the simplest step.
struct CasTechnique {
    Technique technique;
    int difficulte;
    const char* grille;
};

const CasTechnique cas_techniques[] = {
    {Technique::derniere_case, 10,
     "158703060367054800000816300000030000005000130730040086976000204840572093523409000"},
    {Technique::singleton_cache_carre, 12,
     "050703060007000800000816000000030000005000100730040086906000204840572093000409000"},
    {Technique::singleton_cache_ligne, 15,
     "320900000048000031000063020009427003003689200402135600030570000250300180000006350"},
    {Technique::pointage_direct, 17,
     "320941000648752931000863024069427013003689240402135600030578402250394180004216350"},
    {Technique::paire_cachee_directe, 20,
     "320941000648752931000863020069427003003689200402135600030578002250394180000216350"},
    {Technique::singleton_nu, 23,
     "320941000648752931000863020069427013003689200402135600030578002250394180000216350"},
    {Technique::triplet_cache_direct, 25,
     "060050030040306080307000456030000060614020790700060041470080010980147025251639874"},
    {Technique::pointage, 26,
     "600053007030700000080409203015300000008005300300007590809501030000030080203070004"},
    {Technique::ligne_carre, 28,
     "380251407570900100002307580821090075000715800705020041208006700003072018007009250"},
    {Technique::paire_nue, 30,
     "380251407570900100002307580821090075030715800705020041208006700003072018007009250"},
    {Technique::x_wing, 32,
     "687040001031008700049701008123596800956874123874123500005082410012400080408010002"},
    {Technique::paire_cachee, 34,
     "346020790501600240800004600659132487483000162000468359908740506005006904064090800"},
    {Technique::triplet_nu, 36,
     "013092460800360025000040000235984671978216543060735090089403710000109000000678000"},
    {Technique::swordfish, 38,
     "600000040875264319403580672706805431350040006140306000961008250034600187087000960"},
    {Technique::deux_liens_forts, 40,
     "639000275821975643547362981052000096018690532960520810170856029285039160096200058"},
    {Technique::xy_wing, 42,
     "596002341420600785780405269964001508300948126218560904802300617109006053630100092"},
    {Technique::xyz_wing, 44,
     "964821735005697000871000269493286157587000326010375090040000570708060900109700603"},
    {Technique::rectangle_unicite, 45,
     "000861020681523794523749618000135270010687040050492180174956832935278461060314957"},
    {Technique::aile_4, 55,
     "000861325681523794523749618000135270010687540050492180174956832935278461060314957"},
    {Technique::bug, 56,
     "697485312800029005200016809173248596982657431546193287400861003700534008368972154"},
    {Technique::aile_5, 64,
     "301004768709386021068701093090160850100800900580249100835402600900638205600000380"},
    {Technique::cycle_y, 67,
     "593826147040910083008034902001402009469050821000109304004670298986241735700098416"},
    {Technique::chaine_forcee, 71,
     "574192368986007010312006709090001030831254976020009001163978524749625183258413697"},
};

class Technique_ : public testing::TestWithParam<CasTechnique> {};

TEST_P(Technique_, EstLaPremiereEtape) {
    const CasTechnique& cas = GetParam();
    const EtatRaisonnement etat = etat_de(grille(cas.grille));
    Etape e;
    ASSERT_TRUE(prochaine_etape(etat, e));
    EXPECT_EQ(e.technique, cas.technique) << nom_technique(e.technique);
    EXPECT_EQ(e.difficulte, cas.difficulte);
    // What it concludes agrees with the solution.
    const Completions sol = completions(depart_de(grille(cas.grille).data()));
    ASSERT_EQ(sol.nombre, 1);
    if (e.case_placee >= 0) {
        EXPECT_EQ(e.chiffre, sol.premiere[e.case_placee]);
    }
    bool conclut = e.case_placee >= 0;
    for (int c = 0; c < 81; ++c) {
        if (sol.premiere[c]) {
            EXPECT_FALSE(e.retraits[c] >> (sol.premiere[c] - 1) & 1) << "case " << c;
        }
        conclut = conclut || e.retraits[c];
    }
    EXPECT_TRUE(conclut);
    EXPECT_FALSE(explique(e).empty());
}

INSTANTIATE_TEST_SUITE_P(Raisonnement, Technique_, testing::ValuesIn(cas_techniques),
                         [](const auto& info) {
                             return "cas" + std::to_string(info.index) + "_" +
                                    std::to_string(info.param.difficulte) + "_" +
                                    std::to_string(static_cast<int>(info.param.technique));
                         });

struct CasNote {
    const char* grille;
    int difficulte;
    Technique technique;
};

// Puzzles of the rated set whose rating the engine gives exactly, one per kind of hardest step.
const CasNote cas_notes[] = {
    {"040601050000050000006802100100493005360208074400000001200000003007000600010000080", 89,
     Technique::chaine_dynamique},
    {"030000080000791000005000700004080500001204300200305008002508600000000000503010809", 46,
     Technique::rectangle_unicite}, // a loop of six cells
    {"006315200900070004000090000290080015008109600000000000040000060000204000150000027", 46,
     Technique::rectangle_unicite}, // a rectangle whose extra digits make a naked pair
    {"103070002000000040090005001020100503007000200405002060200800030050000000800020709", 54,
     Technique::trois_liens_forts},
    {"697000312800009005200010009070248000002607400000193080400060003700500008368000154", 56,
     Technique::bug},
    {"031006009000040060008007300184070020000000000090020148005800400040060000300500780", 63,
     Technique::aile_5},
    {"000400000450007002000056090370800900000203000001004063040670000200300071000002000", 66,
     Technique::aile_6},
    {"004070900700020008000000000003902500450000029090107080040000030006304200900080001", 70,
     Technique::cycle},
    {"000000000560000032230040079000060000070501090000708000053000920009806500700000004", 66,
     Technique::cycle_y},
    {"083020090000800100029300008000098700070000060006740000300006980002005000010030540", 72,
     Technique::chaine_forcee},
    {"502070430000400050000020700400502073000010000970603001008050000010004000059030807", 78,
     Technique::nishio},
    {"040280030010006007609070008000092000900000004000740000500020803400800010070035090", 84,
     Technique::chaines_unite},
    {"300090002020104000000300700603500080870000014010007605002001000000905020900030006", 85,
     Technique::chaines_case},
};

class Note_ : public testing::TestWithParam<CasNote> {};

TEST_P(Note_, DonneLaDifficulteDeReference) {
    const CasNote& cas = GetParam();
    const Note note = note_grille(grille(cas.grille));
    EXPECT_TRUE(note.resolue);
    EXPECT_EQ(note.difficulte, cas.difficulte);
    EXPECT_EQ(note.technique, cas.technique) << nom_technique(note.technique);
}

INSTANTIATE_TEST_SUITE_P(Raisonnement, Note_, testing::ValuesIn(cas_notes), [](const auto& info) {
    return "cas" + std::to_string(info.index) + "_" + std::to_string(info.param.difficulte) + "_" +
           std::to_string(static_cast<int>(info.param.technique));
});

// A loop of bivalue cells is found whatever the shortest path back to its first cell: on this
// grid the second loop (six cells, 6.8) was missed for a nine-cell one (6.9) while the shortest
// way back from its first cell went through a cell twice.
TEST(Raisonnement, TrouveLaBoucleDeCasesBivaluesLaPlusCourte) {
    EtatRaisonnement etat = etat_de(grille(
        "208060000000205080000004093006000809700000005904000600430100000010602000000040701"));
    std::vector<int> boucles;
    Etape e;
    while (prochaine_etape(etat, e)) {
        if (e.technique == Technique::cycle_y) {
            boucles.push_back(e.difficulte);
            EXPECT_EQ(e.longueur, e.difficulte == 68 ? 6 : 9);
        }
        applique(etat, e);
    }
    EXPECT_EQ(boucles, (std::vector<int>{69, 68}));
}

// The hardest known puzzles (bench/difficiles-375.txt, AI Escargot, Easter Monster) and the
// reference rater's ratings: nested chains, within 0.3 of the reference scale.
TEST(Raisonnement, LesGrillesLesPlusDuresSontNoteesPresDeLaReference) {
    const struct {
        const char* grille;
        int reference;
    } cas[] = {
        {"000000008003000400090020060000079000000061200060502070008000500010000020405000003", 103},
        {"000000007002009600800060003000092000004600500010054000005040900030000070100000008", 112},
        {"100007090030020008009600500005300900010080002600004000300000010040000007007000300", 105},
        {"100000002090400050006000700050903000000070000000850040700000600030009080002000001", 116},
        // Rated 11.7 and 11.8 when the first nested chain found at each level was the step.
        {"300000002080070010006900000050704000000000008000510070009000300010040080200000006", 113},
        {"900004000030060070005000800020106000000070003000200010008000900070010060400000005", 112},
        // Line 247 of difficiles-375.txt, not tuned on: 11.8 the same way.
        {"020400000006080100700002000000040096000801400004000000530000000008010900000500073", 110},
    };
    for (const auto& c : cas) {
        const Note note = note_grille(grille(c.grille));
        EXPECT_TRUE(note.resolue) << c.grille;
        EXPECT_EQ(note.technique, Technique::chaines_imbriquees) << c.grille;
        EXPECT_LE(std::abs(note.difficulte - c.reference), 3)
            << c.grille << " : " << note.difficulte;
    }
}

TEST(Raisonnement, ExpliqueUnSingletonCacheEnFrancais) {
    Etape e;
    e.technique = Technique::singleton_cache_carre;
    e.difficulte = 12;
    e.case_placee = 4 * 9 + 1;
    e.chiffre = 7;
    e.unite = 18 + 3;
    EXPECT_EQ(explique(e), "Singleton caché : dans le carré 4, le 7 ne peut aller qu'en L5C2.");
    EXPECT_EQ(texte_difficulte(e.difficulte), "1.2");
    EXPECT_EQ(texte_difficulte_fr(e.difficulte), "1,2");
}

TEST(Raisonnement, ExpliqueLePremierPasDUneGrille) {
    // The fixture of the box's hidden single: the sentence names the unit, digit and cell found.
    Etape e;
    ASSERT_TRUE(prochaine_etape(
        etat_de(grille(
            "050703060007000800000816000000030000005000100730040086906000204840572093000409000")),
        e));
    ASSERT_EQ(e.technique, Technique::singleton_cache_carre);
    const std::string attendu = "Singleton caché : dans le carré " + std::to_string(e.unite - 17) +
                                ", le " + std::to_string(e.chiffre) + " ne peut aller qu'en L" +
                                std::to_string(e.case_placee / 9 + 1) + "C" +
                                std::to_string(e.case_placee % 9 + 1) + ".";
    EXPECT_EQ(explique(e), attendu);
}

// The sentence of each family of techniques, whole, on its fixture: cells named "L5C2", lists
// joined by commas and "et", a digit removed from several cells named once, the fish's base and
// cover lines, the wing's pivot and pincers, the chain's ends, the rectangle's reason.
TEST(Raisonnement, ExpliqueChaqueFamilleEnPhrasesCourtes) {
    struct Cas {
        Technique technique;
        const char* phrase;
    };
    const Cas cas[] = {
        {Technique::derniere_case,
         "Dernière case libre : la case L8C3 est la seule libre du carré 7. Elle reçoit le 1."},
        {Technique::singleton_cache_carre,
         "Singleton caché : dans le carré 1, le 8 ne peut aller qu'en L1C3."},
        {Technique::pointage_direct, "Pointage direct : dans le carré 9, les seules places du 7 "
                                     "sont L8C9 et L9C9, dans la colonne 9. Dans le carré 6, le 7 "
                                     "n'a alors plus qu'une place. La case L6C8 reçoit donc le 7."},
        {Technique::paire_cachee_directe,
         "Paire cachée directe : dans la ligne 4, les seules places des 5 et 8 sont L4C1 et L4C7. "
         "Ces cases ne peuvent garder que ces chiffres. Le 1 n'y a alors plus qu'une place. La "
         "case L4C8 reçoit donc le 1."},
        {Technique::singleton_nu, "Singleton nu : en L7C7, seul le 4 reste possible."},
        {Technique::pointage, "Pointage : dans le carré 1, le 5 ne peut aller que dans la colonne "
                              "1. On retire donc le 5 de L8C1."},
        {Technique::ligne_carre, "Interaction ligne-carré : dans la colonne 7, le 3 ne peut aller "
                                 "que dans le carré 6. On retire donc le 3 de L5C8 et L5C9."},
        {Technique::paire_nue,
         "Paire nue : dans le carré 3, les cases L1C8 et L3C9 n'ont à elles deux que les 6 et 9. "
         "Ces chiffres leur reviennent. On retire donc le 6 de L2C8 et L2C9."},
        {Technique::x_wing, "X-wing : le 5 n'a, dans les lignes 1 et 9 (base), de place que dans "
                            "les colonnes 6 et 8 (couverture). Chacune de ces colonnes a son 5 "
                            "dans ces lignes. On retire donc le 5 de L2C8, L3C8 et L8C6."},
        {Technique::paire_cachee,
         "Paire cachée : dans la colonne 6, les seules places des 7 et 9 sont L2C6 et L5C6. Ces "
         "cases ne peuvent garder que ces chiffres. On retire donc le 3 de L2C6, et le 5 de L5C6."},
        {Technique::triplet_nu,
         "Triplet nu : dans la colonne 1, les cases L1C1, L3C1 et L7C1 n'ont à elles trois que les "
         "5, 6 et 7. Ces chiffres leur reviennent. On retire donc les 5, 6 et 7 de L8C1, et le 5 "
         "de L9C1."},
        {Technique::swordfish,
         "Swordfish : le 9 n'a, dans les lignes 3, 4 et 8 (base), de place que dans les colonnes "
         "2, 5 et 6 (couverture). Chacune de ces colonnes a son 9 dans ces lignes. On retire donc "
         "le 9 de L1C2, L1C5, L1C6, L5C6 et L6C5."},
        {Technique::deux_liens_forts,
         "X-chaîne à deux liens forts : sur le 4, une chaîne va de L7C3 à L8C9 par L6C3 puis L6C9. "
         "Liens forts et faibles y alternent. L'une de ses extrémités porte donc le 4. On retire "
         "le 4 des cases qui voient les deux : L7C7."},
        {Technique::xy_wing, "XY-wing : le pivot L9C3 (5 ou 7) voit les pinces L7C2 (4 ou 5) et "
                             "L9C6 (4 ou 7). Ces 3 cases n'ont à elles toutes que 3 chiffres. Le 4 "
                             "est donc forcément dans l'une d'elles. On retire le 4 de L7C6."},
        {Technique::xyz_wing,
         "XYZ-wing : le pivot L8C4 (1, 4 ou 5) voit les pinces L8C8 (1 ou 4) et L9C5 (4 ou 5). Ces "
         "3 cases n'ont à elles toutes que 3 chiffres. Le 4 est donc forcément dans l'une d'elles. "
         "On retire le 4 de L8C6."},
        {Technique::rectangle_unicite,
         "Rectangle d'unicité : les cases L1C7, L1C9, L5C7 et L5C9 forment un rectangle. Les 3 et "
         "5 ne peuvent y être seuls : ils s'y échangeraient, et la grille aurait deux solutions. "
         "Seule la case L5C9 a d'autres candidats. On lui retire donc les 3 et 5."},
        {Technique::aile_4,
         "WXYZ-wing : le pivot L4C1 (4 ou 8) voit les pinces L4C2 (4 ou 9), L5C3 (2 ou 9) et "
         "L9C1 (2 ou 8). Ces 4 cases n'ont à elles toutes que 4 chiffres. Le 2 est donc forcément "
         "dans l'une d'elles. On retire le 2 de L5C1 et L9C3."},
        {Technique::bug,
         "BUG+1 : toutes les cases libres sauf L2C8 n'ont que deux candidats. Sans le 7 dans cette "
         "case, la grille aurait deux solutions. La case L2C8 reçoit donc le 7."},
        {Technique::cycle_y, "XY-chaîne en boucle : une boucle passe par L2C3, L2C6, L7C6, L9C4 "
                             "puis L9C3. Liens forts et faibles y alternent. Chaque lien faible y "
                             "devient fort. On retire donc le 2 de L6C3, et le 5 de L9C2."},
        {Technique::chaine_forcee,
         "Chaîne alternée : supposons le 8 en L6C5. D'une part, L6C5 perd le 3, L2C5 prend le 3, "
         "L2C5 perd le 4 puis L2C7 prend le 4. D'autre part, L6C7 perd le 8, L6C7 prend le 4 puis "
         "L2C7 perd le 4. Les deux suites se contredisent en L2C7. On retire donc le 8 de L6C5."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(nom_technique(c.technique));
        const CasTechnique* fixture = nullptr;
        for (const CasTechnique& t : cas_techniques)
            if (t.technique == c.technique) fixture = &t;
        ASSERT_NE(fixture, nullptr);
        Etape e;
        ASSERT_TRUE(prochaine_etape(etat_de(grille(fixture->grille)), e));
        ASSERT_EQ(e.technique, c.technique);
        EXPECT_EQ(explique(e), c.phrase);
    }
}

// How a step is drawn for the hint: a fish by its base and cover lines, a wing by its pivot and
// pincers, a chain by its links in order (strong into a candidate found true, weak into one found
// false), every candidate a link touches shown; and where to look, in a few words.
TEST(Raisonnement, FigureEtResume) {
    const auto etape_de = [](Technique t) {
        for (const CasTechnique& c : cas_techniques)
            if (c.technique == t) {
                Etape e;
                EXPECT_TRUE(prochaine_etape(etat_de(grille(c.grille)), e));
                EXPECT_EQ(e.technique, t);
                return e;
            }
        ADD_FAILURE() << "no fixture";
        return Etape{};
    };
    const auto candidat = [](int ligne, int colonne, int chiffre) {
        return ((ligne - 1) * 9 + colonne - 1) * 9 + chiffre - 1;
    };

    const Etape poisson = etape_de(Technique::x_wing);
    const Figure f_poisson = figure_de(poisson);
    EXPECT_EQ(f_poisson.bases, (std::vector<int>{0, 8}));         // rows 1 and 9
    EXPECT_EQ(f_poisson.couvertures, (std::vector<int>{14, 16})); // columns 6 and 8
    EXPECT_EQ(f_poisson.retraits, poisson.retraits);
    EXPECT_EQ(resume_etape(poisson), "Un X-wing sur le 5.");

    const Etape aile = etape_de(Technique::xy_wing);
    const Figure f_aile = figure_de(aile);
    std::vector<int> pivots, pinces;
    for (int c = 0; c < 81; ++c) {
        if (f_aile.pivot[static_cast<size_t>(c)]) pivots.push_back(c);
        if (f_aile.pinces[static_cast<size_t>(c)]) pinces.push_back(c);
        EXPECT_EQ(f_aile.appuis[static_cast<size_t>(c)], 0) << c;
    }
    EXPECT_EQ(pivots, std::vector<int>{74});       // L9C3
    EXPECT_EQ(pinces, (std::vector<int>{55, 77})); // L7C2 and L9C6
    EXPECT_EQ(f_aile.pivot[74], 0b1010000);        // 5 or 7
    EXPECT_EQ(resume_etape(aile), "Un XY-wing autour de L9C3.");

    // L7C3 = L6C3 - L6C9 = L8C9 on the 4.
    const Figure f_liens = figure_de(etape_de(Technique::deux_liens_forts));
    EXPECT_EQ(f_liens.liens,
              (std::vector<LienFigure>{{candidat(7, 3, 4), candidat(6, 3, 4), true},
                                       {candidat(6, 3, 4), candidat(6, 9, 4), false},
                                       {candidat(6, 9, 4), candidat(8, 9, 4), true}}));

    // The 8 of L6C5 assumed: two chains of four and three links to a contradiction.
    const Etape chaine = etape_de(Technique::chaine_forcee);
    const Figure f_chaine = figure_de(chaine);
    ASSERT_EQ(f_chaine.liens.size(), 7u);
    EXPECT_EQ(f_chaine.liens[0], (LienFigure{candidat(6, 5, 8), candidat(6, 5, 3), false}));
    EXPECT_EQ(f_chaine.liens[1], (LienFigure{candidat(6, 5, 3), candidat(2, 5, 3), true}));
    EXPECT_EQ(f_chaine.liens[4].de, candidat(6, 5, 8)) << "the second chain starts again";
    for (const LienFigure& lien : f_chaine.liens)
        for (int k : {lien.de, lien.vers}) {
            const auto c = static_cast<size_t>(k / 9);
            EXPECT_TRUE((f_chaine.appuis[c] | f_chaine.retraits[c]) & 1u << (k % 9)) << k;
        }
    EXPECT_EQ(resume_etape(chaine), "Une chaîne alternée.");

    // A loop of five bivalue cells: five links from cell to cell.
    const Figure f_boucle = figure_de(etape_de(Technique::cycle_y));
    EXPECT_EQ(f_boucle.liens.size(), 5u);

    EXPECT_EQ(resume_etape(etape_de(Technique::singleton_nu)), "Un singleton nu dans le carré 9.");
    EXPECT_EQ(resume_etape(etape_de(Technique::paire_nue)).rfind("Une paire nue dans ", 0), 0u);
}

// Steps written by hand, for the forms no fixture reaches first: a fish on columns, a wing
// without a pivot read from its set's unit, the rectangle's other reasons, removals of several
// digits from several cells.
TEST(Raisonnement, ExpliqueLesFormesSansFixture) {
    Etape poisson;
    poisson.technique = Technique::x_wing;
    poisson.chiffres = 1u << 1;
    poisson.unite = 9 + 5; // base: columns
    for (int c : {1 * 9 + 5, 3 * 9 + 5, 1 * 9 + 7, 3 * 9 + 7}) poisson.appuis[c] = 1u << 1;
    poisson.retraits[3 * 9 + 4] = poisson.retraits[3 * 9 + 8] = 1u << 1;
    EXPECT_EQ(explique(poisson),
              "X-wing : le 2 n'a, dans les colonnes 6 et 8 (base), de place que dans les lignes "
              "2 et 4 (couverture). Chacune de ces lignes a son 2 dans ces colonnes. On retire "
              "donc le 2 de L4C5 et L4C9.");

    // Three cells of row 1 and one of row 5 that sees only one of them: no cell sees all.
    Etape aile;
    aile.technique = Technique::aile_4;
    aile.unite = 0;
    aile.chiffres = 1u << 8;
    aile.appuis[0] = 0b110000000;         // 8 or 9
    aile.appuis[1] = 0b000000011;         // 1 or 2
    aile.appuis[2] = 0b100000010;         // 2 or 9
    aile.appuis[4 * 9 + 8] = 0b100000001; // 1 or 9
    aile.retraits[8] = 1u << 8;
    EXPECT_EQ(explique(aile),
              "WXYZ-wing : les cases L1C1 (8 ou 9), L1C2 (1 ou 2) et L1C3 (2 ou 9) de la ligne 1 "
              "et la case L5C9 (1 ou 9) n'ont à elles toutes que 4 chiffres. Le 9 est donc "
              "forcément dans l'une d'elles. On retire le 9 de L1C9.");

    // The rectangle L1C1, L1C4, L2C1, L2C4 of 3 and 5, its roof in row 2: type 4 (the 3 only on
    // the roof in row 2) and type 2 (the roof's one extra digit, 7).
    Etape rectangle;
    rectangle.technique = Technique::rectangle_unicite;
    rectangle.chiffres = 0b10100; // 3 and 5
    for (int c : {0, 3, 9, 12}) rectangle.appuis[c] = 0b10100;
    const std::string coins = "Rectangle d'unicité : les cases L1C1, L1C4, L2C1 et L2C4 forment "
                              "un rectangle. Les 3 et 5 ne peuvent y être seuls : ils s'y "
                              "échangeraient, et la grille aurait deux solutions. ";
    Etape type4 = rectangle;
    type4.unite = 1;
    type4.retraits[9] = type4.retraits[12] = 1u << 4;
    EXPECT_EQ(explique(type4), coins + "Dans la ligne 2, le 3 n'a de place qu'en L2C1 et L2C4. "
                                       "L'une d'elles porte donc le 3, et aucune ne peut garder "
                                       "le 5. On retire donc le 5 de L2C1 et L2C4.");
    Etape type2 = rectangle;
    type2.retraits[10] = type2.retraits[17] = 1u << 6;
    EXPECT_EQ(explique(type2), coins + "L'une des cases L2C1 et L2C4 porte donc le 7, leur seul "
                                       "autre candidat. On retire donc le 7 de L2C2 et L2C9.");

    Etape retraits;
    retraits.technique = Technique::paire_nue;
    retraits.unite = 18;
    retraits.chiffres = 0b10100000; // 6 and 8
    retraits.appuis[0] = retraits.appuis[10] = 0b10100000;
    retraits.retraits[1] = retraits.retraits[2] = 1u << 5;
    retraits.retraits[9] = 0b10100000;
    EXPECT_EQ(explique(retraits),
              "Paire nue : dans le carré 1, les cases L1C1 et L2C2 n'ont à elles deux que les 6 "
              "et 8. Ces chiffres leur reviennent. On retire donc le 6 de L1C2 et L1C3, et les 6 "
              "et 8 de L2C1.");
}

// The forcing chains' sentences, on the first step of their kind in the rated puzzles: each
// branch of a cell's or a unit's forcing chains told from its assumption to the common
// conclusion, a nested chain's refutations told as chains of their own, no link stated twice in
// a sentence, and a few links to a sentence.
TEST(Raisonnement, ExpliqueLesChainesForceesLienParLien) {
    for (const CasNote& cas : cas_notes) {
        const Technique t = cas.technique;
        if (t != Technique::nishio && t != Technique::chaines_case &&
            t != Technique::chaines_unite && t != Technique::chaine_dynamique &&
            t != Technique::chaines_imbriquees)
            continue;
        SCOPED_TRACE(nom_technique(t));
        EtatRaisonnement etat = etat_de(grille(cas.grille));
        Etape e;
        while (prochaine_etape(etat, e) && e.technique != t) applique(etat, e);
        ASSERT_EQ(e.technique, t);
        const std::string texte = explique(e, etat);
        const Raisonnement r = raisonnement_de(etat, e);
        ASSERT_FALSE(r.branches.empty());
        if (t == Technique::chaines_unite) {
            EXPECT_EQ(texte,
                      "Chaînes forcées d'une unité : le 3 a 3 places dans la ligne 4. Si le 3 de "
                      "la ligne 4 est en L4C1 : L5C2 perd le 3. Si le 3 de la ligne 4 est en L4C2 "
                      ": L5C2 perd le 3. Si le 3 de la ligne 4 est en L4C7 : L4C7 perd le 7 ; "
                      "L8C7 prend le 7 ; L8C6 perd le 7 ; L8C6 prend le 9 ; L8C2 perd le 9 ; "
                      "L8C2 prend le 3. Puis L5C2 perd le 3. Quelle que soit sa place, L5C2 perd "
                      "le 3. On retire donc le 3 de L5C2.");
        }
        if (t == Technique::chaines_case || t == Technique::chaines_unite) {
            // One sentence opens each branch, on its own assumption.
            std::size_t si = 0;
            for (std::size_t i = texte.find(". Si "); i != std::string::npos;
                 i = texte.find(". Si ", i + 1))
                ++si;
            EXPECT_EQ(si, r.branches.size()) << texte;
            EXPECT_GE(r.branches.size(), 2u);
        } else {
            EXPECT_EQ(r.branches.size(), 1u);
            EXPECT_NE(texte.find("c'est impossible."), std::string::npos) << texte;
        }
        if (t == Technique::chaines_imbriquees) {
            EXPECT_FALSE(r.sous_chaines.empty());
            EXPECT_NE(texte.find(" avait le "), std::string::npos) << texte;
            EXPECT_NE(texte.find(". Donc L"), std::string::npos) << texte;
        }
        const std::string fin = e.case_placee >= 0 ? " reçoit donc le " : "On retire donc ";
        EXPECT_NE(texte.find(fin), std::string::npos) << texte;
        // Sentence by sentence: no link twice, at most six clauses.
        std::size_t debut = 0;
        while (debut < texte.size()) {
            std::size_t fin_phrase = texte.find(". ", debut);
            if (fin_phrase == std::string::npos) fin_phrase = texte.size();
            const std::string phrase = texte.substr(debut, fin_phrase - debut);
            debut = fin_phrase + 2;
            std::set<std::string> liens;
            const std::regex lien(R"(L\dC\d (prend|perd) le \d)");
            for (auto it = std::sregex_iterator(phrase.begin(), phrase.end(), lien);
                 it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(liens.insert(it->str()).second) << phrase;
            EXPECT_LE(std::count(phrase.begin(), phrase.end(), ';'), 5) << phrase;
        }
    }
}

TEST(Raisonnement, RienAFaireSurUneGrillePleineOuFausse) {
    const auto pleine =
        grille("534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    Etape e;
    EXPECT_FALSE(prochaine_etape(etat_de(pleine), e));
    // Two 5s in the first row: the cells between them keep no candidate for a 5 in that row,
    // and the engine stops rather than reasoning on a broken grid.
    auto fausse = pleine;
    for (int c = 0; c < 9; ++c) fausse[c] = 0;
    fausse[0] = 5;
    fausse[1] = 5;
    EXPECT_FALSE(prochaine_etape(etat_de(fausse), e));
}

TEST(Raisonnement, LesNotesDuJoueurLimitentLesCandidats) {
    // Row 1 open, the rest solved: with the player's notes, cell 0 keeps only its digit.
    auto g =
        grille("000000000672195348198342567859761423426853791713924856961537284287419635345286179");
    std::array<std::uint16_t, 81> notes{};
    notes[0] = 1u << 4; // 5
    const EtatRaisonnement etat = etat_de(g, &notes);
    EXPECT_EQ(etat.candidats[0], 1u << 4);
    EXPECT_EQ(etat_de(g).candidats[0], 1u << 4); // the column alone already says so
    EtatRaisonnement e = etat;
    const auto liste = etapes(e);
    EXPECT_EQ(liste.size(), 9u);
    EXPECT_EQ(chiffres(e.valeur),
              "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
}

TEST(Raisonnement, NeNotePasUneGrilleSansSolutionUnique) {
    const std::array<std::uint8_t, 81> vide{};
    const Note plusieurs = note_grille(vide);
    EXPECT_EQ(plusieurs.solutions, 2);
    EXPECT_FALSE(plusieurs.resolue);
    EXPECT_EQ(plusieurs.difficulte, 0);
    Etape e;
    EXPECT_FALSE(prochaine_etape(etat_de(vide), e));
    // A 5 added where the solution has a 4: no completion.
    auto g =
        grille("083020090000800100029300008000098700070000060006740000300006980002005000010030540");
    g[0] = 5;
    EXPECT_EQ(note_grille(g).solutions, 0);
    EXPECT_EQ(note_grille(grille("08302009000080010002930000800009870007000006000674000030000698000"
                                 "2005000010030540"))
                  .solutions,
              1);
}

TEST(Raisonnement, UneNoteQuiEcarteLaSolutionArreteLeRaisonnement) {
    const auto g =
        grille("083020090000800100029300008000098700070000060006740000300006980002005000010030540");
    const Completions sol = completions(depart_de(g.data()));
    ASSERT_EQ(sol.nombre, 1);
    // The player's note on the first cell keeps every candidate but the right one.
    std::array<std::uint16_t, 81> notes{};
    notes[0] = static_cast<std::uint16_t>(etat_de(g).candidats[0] & ~(1u << (sol.premiere[0] - 1)));
    ASSERT_NE(notes[0], 0);
    Etape e;
    EtatRaisonnement etat = etat_de(g, &notes);
    EXPECT_FALSE(prochaine_etape(etat, e));
    EXPECT_TRUE(etapes(etat).empty());
    EXPECT_TRUE(prochaine_etape(etat_de(g), e));
    EXPECT_FALSE(etapes_jusqu_au_placement(etat_de(g)).empty());
    EXPECT_GE(etapes_jusqu_au_placement(etat_de(g)).back().case_placee, 0);
}

std::string fichier_notees(const std::string& nom) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/solver/notees/" + nom;
}

// Every rated puzzle is solved by reasoning alone, to the solution the search finds.
class Resolution_ : public testing::TestWithParam<const char*> {};

TEST_P(Resolution_, ChaqueGrilleEstResolueParRaisonnement) {
    std::ifstream in(fichier_notees(GetParam()));
    ASSERT_TRUE(in) << fichier_notees(GetParam());
    std::string ligne;
    int n = 0;
    while (std::getline(in, ligne)) {
        if (ligne.size() < 81) continue;
        ++n;
        const auto g = grille(ligne);
        const Note note = note_grille(g);
        const Completions sol = completions(depart_de(g.data()));
        ASSERT_EQ(sol.nombre, 1) << ligne;
        EXPECT_TRUE(note.resolue) << ligne;
        EXPECT_EQ(chiffres(note.solution), chiffres(sol.premiere)) << ligne;
        EXPECT_GT(note.difficulte, 0) << ligne;
        // Under a ceiling, the same rating up to it, and some value above it past it (the
        // chains are then bounded by the ceiling, not searched whole).
        for (const int plafond : {45, 65, 66, 75, 90}) {
            const Note bornee = note_grille(g, plafond);
            if (note.difficulte <= plafond)
                EXPECT_EQ(bornee.difficulte, note.difficulte) << ligne << " sous " << plafond;
            else
                EXPECT_GT(bornee.difficulte, plafond) << ligne << " sous " << plafond;
        }
    }
    EXPECT_GE(n, 100);
}

// From a player's position (some right values placed, notes that keep the right digit), no
// step concludes against the solution and the steps reach it.
TEST(Raisonnement, DepuisLaPositionDuJoueurChaqueConclusionEstJuste) {
    std::ifstream in(fichier_notees("hard.txt"));
    ASSERT_TRUE(in);
    std::mt19937 hasard(19);
    std::string ligne;
    int etats = 0;
    while (std::getline(in, ligne) && etats < 150) {
        const auto g = grille(ligne);
        const Completions sol = completions(depart_de(g.data()));
        ASSERT_EQ(sol.nombre, 1);
        auto valeurs = g;
        std::array<std::uint16_t, 81> notes{};
        for (int c = 0; c < 81; ++c) {
            if (valeurs[c]) continue;
            if (hasard() % 6 == 0)
                valeurs[c] = sol.premiere[c];
            else if (hasard() % 3 == 0)
                notes[c] =
                    static_cast<std::uint16_t>((hasard() & 0x1ff) | (1u << (sol.premiere[c] - 1)));
        }
        EtatRaisonnement etat = etat_de(valeurs, &notes);
        ++etats;
        for (const Etape& e : etapes(etat)) {
            if (e.case_placee >= 0) {
                EXPECT_EQ(e.chiffre, sol.premiere[e.case_placee]) << ligne;
            }
            for (int c = 0; c < 81; ++c)
                if (!valeurs[c]) {
                    EXPECT_FALSE(e.retraits[c] >> (sol.premiere[c] - 1) & 1)
                        << ligne << " " << nom_technique(e.technique);
                }
        }
        EXPECT_EQ(chiffres(etat.valeur), chiffres(sol.premiere)) << ligne;
    }
    EXPECT_EQ(etats, 150);
}

// The engine keeps its tables up to date cell by cell as it applies its steps: from every
// state a run reaches, an engine started afresh on that state finds the same next step.
TEST(Raisonnement, ChaqueEtapeEstCelleDUnMoteurNeuf) {
    int pas = 0;
    for (const char* nom : {"hard.txt", "diabolical.txt"}) {
        std::ifstream in(fichier_notees(nom));
        ASSERT_TRUE(in) << fichier_notees(nom);
        std::string ligne;
        for (int n = 0; n < 15 && std::getline(in, ligne);) {
            if (ligne.size() < 81) continue;
            ++n;
            EtatRaisonnement etat = etat_de(grille(ligne));
            EtatRaisonnement fin = etat;
            for (const Etape& e : etapes(fin)) {
                Etape neuve;
                ASSERT_TRUE(prochaine_etape(etat, neuve)) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.technique, e.technique) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.difficulte, e.difficulte) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.case_placee, e.case_placee) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.chiffre, e.chiffre) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.retraits, e.retraits) << ligne << ", pas " << pas;
                EXPECT_EQ(neuve.appuis, e.appuis) << ligne << ", pas " << pas;
                applique(etat, e);
                ++pas;
            }
            EXPECT_EQ(chiffres(etat.valeur), chiffres(fin.valeur)) << ligne;
        }
    }
    EXPECT_GT(pas, 1000);
}

// A rating remembers, from one step to the next, the parts of the grid where a technique found
// nothing, and skips them while their candidates stay; the steps of a hint remember nothing.
// Both must go the same way: the rating is the hardest of the hint's steps, reached by the
// same technique, to the same end; under a ceiling it stops at the first step above it.
TEST(Raisonnement, LaNoteSuitLesEtapesSansMemoire) {
    int grilles = 0;
    for (const char* nom : {"medium.txt", "hard.txt", "diabolical.txt"}) {
        std::ifstream in(fichier_notees(nom));
        ASSERT_TRUE(in) << fichier_notees(nom);
        std::string ligne;
        // The diabolical ones past the first forty cost the most and add no new technique.
        for (int n = 0; n < (nom[0] == 'd' ? 40 : 150) && std::getline(in, ligne);) {
            if (ligne.size() < 81) continue;
            ++n, ++grilles;
            const auto g = grille(ligne);
            EtatRaisonnement fin = etat_de(g);
            const std::vector<Etape> pas = etapes(fin);
            int plus_dur = 0;
            Technique technique{};
            for (const Etape& e : pas)
                if (e.difficulte > plus_dur) plus_dur = e.difficulte, technique = e.technique;
            const Note note = note_grille(g);
            EXPECT_EQ(note.difficulte, plus_dur) << ligne;
            EXPECT_EQ(note.technique, technique) << ligne;
            EXPECT_EQ(chiffres(note.solution), chiffres(fin.valeur)) << ligne;
            for (const int plafond : {30, 45, 65}) {
                const auto au_dela = std::find_if(
                    pas.begin(), pas.end(), [&](const Etape& e) { return e.difficulte > plafond; });
                const Note bornee = note_grille(g, plafond);
                if (au_dela == pas.end()) {
                    EXPECT_EQ(bornee.difficulte, plus_dur) << ligne << " sous " << plafond;
                } else if (au_dela->technique <= Technique::aile_6) {
                    // Not a chain: searched whole under any ceiling.
                    EXPECT_EQ(bornee.difficulte, au_dela->difficulte)
                        << ligne << " sous " << plafond;
                } else {
                    EXPECT_GT(bornee.difficulte, plafond) << ligne << " sous " << plafond;
                }
            }
        }
    }
    EXPECT_EQ(grilles, 340);
}

INSTANTIATE_TEST_SUITE_P(Raisonnement, Resolution_,
                         testing::Values("easy.txt", "medium.txt", "hard.txt", "diabolical.txt"),
                         [](const auto& info) {
                             const std::string nom = info.param;
                             return nom.substr(0, nom.find('.'));
                         });

} // namespace

} // namespace korvane
