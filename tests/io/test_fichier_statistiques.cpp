// The statistics file: what is written is read back, and anything else is refused with its line
// and the reason.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "io/fichier_statistiques.h"
#include "support/dossier_temporaire.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

// A record with something of each kind: counts, a best time outliving the times kept, a level
// without any time.
Statistiques exemple() {
    // The three kept times stay within the eight grids finished and none is below the best, 298,
    // so this record keeps the rules that the refusal tests below break one by one. Level 4 is
    // started and has hints but is never finished; the other levels stay untouched, to cover the
    // empty form.
    Statistiques s;
    s.niveaux[0].commencees = 12;
    s.niveaux[0].finies = 8;
    s.niveaux[0].indices = 5;
    s.niveaux[0].meilleur = 298;
    s.niveaux[0].temps = {312, 410, 298};
    s.niveaux[4].commencees = 1;
    s.niveaux[4].indices = 40;
    return s;
}

const std::string vide_depuis_moyen = "niveau moyen\ncommencees 0\nfinies 0\nindices 0\n"
                                      "meilleur\ntemps 0\n"
                                      "niveau difficile\ncommencees 0\nfinies 0\nindices 0\n"
                                      "meilleur\ntemps 0\n"
                                      "niveau expert\ncommencees 0\nfinies 0\nindices 0\n"
                                      "meilleur\ntemps 0\n";

// There are 35 lines: the header, five levels of six lines, three kept times and `fin`. The
// refusal cases pick their line by number, 33 being the `meilleur` of the last level, so adding or
// removing a line here shifts them. Times are listed in the order they were kept, not sorted.
const std::string texte_exemple = "Korvane statistiques 1\n"
                                  "niveau facile\n"
                                  "commencees 12\n"
                                  "finies 8\n"
                                  "indices 5\n"
                                  "meilleur 298\n"
                                  "temps 3\n"
                                  "312\n"
                                  "410\n"
                                  "298\n" +
                                  vide_depuis_moyen +
                                  "niveau diabolique\n"
                                  "commencees 1\n"
                                  "finies 0\n"
                                  "indices 40\n"
                                  "meilleur\n"
                                  "temps 0\n"
                                  "fin\n";

TEST(FichierStatistiques, EcritCeQuIlRelit) {
    EXPECT_EQ(texte_statistiques(exemple()), texte_exemple);
    // The second argument is only the name that errors quote, as in "Fichier s, ligne 1"; the text
    // itself is the first argument.
    EXPECT_EQ(lit_texte_statistiques(texte_exemple, "s"), exemple());
    EXPECT_EQ(lit_texte_statistiques(texte_statistiques(Statistiques{}), "s"), Statistiques{});

    // At the bounds: the most times, the largest counts and times.
    Statistiques plein;
    for (StatistiquesNiveau& n : plein.niveaux) {
        // `finies` has to be high as well, since a level may not keep more times than it has
        // finished grids.
        n.commencees = n.finies = n.indices = compte_max_statistiques;
        // The first time is 0, which makes the best 0: it must come back as a real time and not as
        // "no best". The others have as many digits as a time can have, to bring the text close to
        // its longest.
        for (std::size_t k = 0; k < temps_gardes_max; ++k)
            ajoute_temps(n, k == 0 ? 0 : temps_max_statistiques);
    }
    const std::string texte = texte_statistiques(plein);
    // The reader refuses a text above this size, so the fullest record has to fit; otherwise
    // statistics could be saved and then not be loaded again.
    EXPECT_LE(texte.size(), taille_max_statistiques);
    EXPECT_EQ(lit_texte_statistiques(texte, "s"), plein);

    // Through a file, written atomically; CR LF line ends are read too.
    DossierTemporaire dossier;
    const std::string chemin = (dossier.chemin() / "statistiques.txt").string();
    enregistre_statistiques(chemin, exemple());
    EXPECT_EQ(contenu_fichier(chemin), texte_exemple);
    EXPECT_EQ(lit_statistiques(chemin), exemple());
    std::string crlf;
    for (const char c : texte_exemple) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(lit_texte_statistiques(crlf, "s"), exemple());
}

// `texte_exemple` with its line `ligne` (from 1) replaced by `par` (lines joined by LF; empty
// `par` with `retire` removes it).
std::string avec_ligne(int ligne, const std::string& par, bool retire = false) {
    std::string sortie;
    int numero = 1;
    std::size_t debut = 0;
    while (debut < texte_exemple.size()) {
        // This relies on `texte_exemple` ending with LF. Without it, `find` would give `npos` on
        // the last line, `fin + 1` would wrap to 0 and the loop would start over without end.
        const std::size_t fin = texte_exemple.find('\n', debut);
        const std::string l = texte_exemple.substr(debut, fin - debut);
        if (numero != ligne)
            sortie += l + "\n";
        else if (!retire)
            sortie += par + "\n";
        debut = fin + 1;
        ++numero;
    }
    return sortie;
}

TEST(FichierStatistiques, RefuseAvecLaLigneEtLaRaison) {
    const std::string total =
        std::to_string(std::count(texte_exemple.begin(), texte_exemple.end(), '\n'));
    const struct {
        std::string texte;
        std::string message;
    } cas[] = {
        {"", "Fichier s, ligne 1 : fin du fichier inattendue, l'en-tête attendu"},
        {avec_ligne(1, "Korvane partie 1"), "ligne 1 : ce n'est pas un fichier de statistiques"},
        {avec_ligne(1, "Korvane statistiques 2"), "ligne 1 : version « 2 » du format de "
                                                  "statistiques inconnue"},
        {avec_ligne(1, "Korvane statistiques 01"), "ligne 1 : numéro de version « 01 » mal formé"},
        {avec_ligne(1, "Korvane statistiques 0"), "ligne 1 : numéro de version « 0 » mal formé"},
        {avec_ligne(1, "Korvane statistiques x"), "ligne 1 : numéro de version illisible"},
        {avec_ligne(2, "niveau moyen"), "ligne 2 : niveau « moyen » trouvé, « facile » attendu"},
        {avec_ligne(3, "commencees 012"), "ligne 3 : commencees « 012 » : un nombre de 0 à"},
        {avec_ligne(3, "commencees -1"), "ligne 3 : commencees « -1 »"},
        {avec_ligne(3, "commencees 1000000000000"), "ligne 3 : commencees « 1000000000000 »"},
        {avec_ligne(4, "finies  8"), "ligne 4 : finies «  8 »"},
        {avec_ligne(5, "indice 5"), "ligne 5 : « indices » attendu, « indice 5 » trouvé"},
        {avec_ligne(6, "meilleur 1000000000"), "ligne 6 : meilleur temps « 1000000000 »"},
        {avec_ligne(6, "meilleur"), "ligne 6 : des temps gardés sans meilleur temps"},
        {avec_ligne(7, "temps 9"), "ligne 7 : 9 temps pour 8 grilles finies"},
        {avec_ligne(7, "temps 10001"), "ligne 7 : temps « 10001 » : un nombre de 0 à 10000"},
        {avec_ligne(8, "297"),
         "ligne 8 : le temps de 297 s est plus court que le meilleur (298 s)"},
        {avec_ligne(9, "4 10"), "ligne 9 : temps « 4 10 »"},
        {avec_ligne(9, "41\t0"), "ligne 9 : caractère de contrôle 0x09 : ce n'est pas un "
                                 "fichier de statistiques"},
        {avec_ligne(9, std::string("41\0", 3)), "ligne 9 : octet nul"},
        {avec_ligne(10, "", true), "ligne 10 : temps « niveau moyen »"},
        {avec_ligne(10, "298\n"), "ligne 11 : « niveau » attendu, «  » trouvé"},
        {avec_ligne(33, "meilleur 5"), "ligne 33 : un meilleur temps sans aucun temps gardé"},
        {avec_ligne(35, "", true), "ligne " + total +
                                       " : fin du fichier inattendue, « fin » "
                                       "attendu (fichier tronqué ?)"},
        {texte_exemple + "\n",
         "ligne " + std::to_string(std::stoi(total) + 1) + " : texte après « fin »"},
        {texte_exemple.substr(0, texte_exemple.find("niveau moyen")),
         "ligne 11 : fin du fichier inattendue, « niveau » attendu (fichier tronqué ?)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.substr(0, 60));
        try {
            lit_texte_statistiques(c.texte, "s");
            // This does not leave the test, so the remaining cases still run after one text is
            // wrongly accepted.
            ADD_FAILURE() << "accepté";
        } catch (const ErreurContenu& e) {
            // `message` may be just a part of the error, so it is searched for; the next check
            // covers the beginning that all these errors share.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("Fichier s, ligne ")) << e.what();
        }
    }
}

TEST(FichierStatistiques, BorneEnTaille) {
    // Past the limit, refused before anything else, on the line where the limit falls.
    std::string trop(taille_max_statistiques + 1, '9');
    try {
        lit_texte_statistiques(trop, "s");
        ADD_FAILURE() << "accepté";
    } catch (const ErreurContenu& e) {
        EXPECT_EQ(std::string(e.what()), "Fichier s, ligne 1 : le fichier dépasse la taille "
                                         "maximale des statistiques (1024 Kio)");
    }
    // A file is read no further than the limit.
    DossierTemporaire dossier;
    // `2 << 20` is 2 MiB of line ends, twice the 1024 Kio allowed, after a text that is valid by
    // itself.
    ecrit_fichier_test(dossier.chemin() / "gros", texte_exemple + std::string(2 << 20, '\n'));
    EXPECT_THROW(lit_statistiques((dossier.chemin() / "gros").string()), ErreurContenu);
    // A folder is no file.
    EXPECT_THROW(lit_statistiques(dossier.chemin().string()), ErreurES);
}

TEST(FichierStatistiques, LEcrivainRefuseCeQueLeLecteurRefuserait) {
    Statistiques s = exemple();
    s.niveaux[1].temps = {5};
    // One finished grid makes the single time legitimate in number, which leaves the missing best
    // as the broken rule.
    s.niveaux[1].finies = 1; // a time without its best
    EXPECT_THROW(texte_statistiques(s), ErreurES);
    // Each case starts again from the valid record, so that the fault before it cannot be what
    // causes the refusal.
    s = exemple();
    s.niveaux[0].finies = 2; // more times than grids finished
    EXPECT_THROW(texte_statistiques(s), ErreurES);
    s = exemple();
    s.niveaux[2].indices = -1;
    EXPECT_THROW(texte_statistiques(s), ErreurES);
}

TEST(FichierStatistiques, MisDeCoteSousUnNomLibre) {
    DossierTemporaire dossier;
    const fs::path chemin = dossier.chemin() / "statistiques.txt";
    // The files set aside on earlier passes stay in the folder, so each pass finds one more name
    // taken: first the plain suffix, then `-2`, then `-3`.
    for (const char* attendu : {".mis-de-cote", ".mis-de-cote-2", ".mis-de-cote-3"}) {
        // The suffix is part of the content, which shows that the file found under the new name is
        // the one written on this pass and not an older one.
        ecrit_fichier_test(chemin, std::string("abîmé ") + attendu);
        EXPECT_EQ(met_de_cote(chemin.string()), chemin.string() + attendu);
        EXPECT_FALSE(fs::exists(chemin));
        EXPECT_EQ(contenu_fichier(chemin.string() + attendu), std::string("abîmé ") + attendu);
    }
}

TEST(Statistiques, TempsMedianEtMeilleur) {
    StatistiquesNiveau n;
    EXPECT_FALSE(temps_median(n));
    // Added out of order on purpose: the middle one by position is 100, while the median is 200.
    for (const long long t : {300, 100, 200}) ajoute_temps(n, t);
    EXPECT_EQ(temps_median(n), 200);
    EXPECT_EQ(n.meilleur, 100);
    ajoute_temps(n, 251);
    EXPECT_EQ(temps_median(n), 225); // (200 + 251) / 2, rounded down
    // Past the times kept, the oldest go; the best stays.
    for (std::size_t k = 0; k < temps_gardes_max; ++k) ajoute_temps(n, 500);
    EXPECT_EQ(n.temps.size(), temps_gardes_max);
    EXPECT_EQ(temps_median(n), 500);
    EXPECT_EQ(n.meilleur, 100);
    // Starting one below the maximum, the first call reaches it and the second has to leave it
    // there instead of going past.
    long long compte = compte_max_statistiques - 1;
    compte_un(compte);
    compte_un(compte);
    EXPECT_EQ(compte, compte_max_statistiques);
}

} // namespace
} // namespace korvane
