/*
 * Exercises the saved-game text format in both directions: texte_partie and enregistre_partie
 * write a Partie, lit_texte_partie and lit_partie read it back, and faulty input on either side
 * must raise ErreurES with a precise message. Nearly every test starts from partie_exemple, turns
 * it into text, splits that text with lignes_de, changes one line or one field, and glues it
 * together with joint. Error tables pair such a text with the 1-based line blamed and a piece of
 * the message, so expectations depend on the exact line layout of the example. Tests that touch
 * the disk create a DossierTemporaire first and then use short relative names.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io/fichier_partie.h"
#include "io/lecture_grille.h"
#include "model/grille.h"
#include "model/texte.h"
#include "support/dossier_temporaire.h"
#include "support/impression.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::contenu_fichier;
using test::DossierTemporaire;
using test::ecrit_fichier_test;

// A game in progress: givens on the first row, a placed value, notes short and long.
Partie partie_exemple() {
    // The field temps is not set here and stays 0, which makes the writer produce version 1. Tests
    // that want version 2 set it themselves. Changing a value in this function also means changing
    // apres_le_nom and the line numbers in the error tables.
    Partie p;
    p.grille_presente = true;
    // The cells are appended first because remplace needs an existing index. A code is "0" for an
    // empty cell, otherwise a leading 1 for a given, 2 for a placed value or 3 for notes.
    for (int i = 0; i < nombre_cases; ++i) p.grille.ajoute("0");
    // Cells 0 to 8 become "11" to "19", so the whole first row is givens. Later cases rely on this
    // when they make cell 0 or cell 3 the current cell and expect a refusal in play mode.
    for (int i = 0; i < 9; ++i) p.grille.remplace(i, "1" + std::to_string(i + 1));
    p.grille.remplace(9, "25");
    p.grille.remplace(10, "31,5,9");
    // The shortest form of a note: a 3 and one comma. The bare code "3" is refused, as a case of
    // TextesRefuses shows.
    p.grille.remplace(11, "3,");
    // Repeated digits and empty places between commas are part of a valid note, and must come back
    // exactly as written rather than tidied up.
    p.grille.remplace(12, "31,2,3,4,5,6,7,8,9,1,,2");
    p.grille.remplace(80, "39");
    // A journal entry is a cell index, a slash and a cell code, so "10/31,5" pairs cell 10 with
    // the note code "31,5".
    p.coups.ajoute("9/0");
    p.coups.ajoute("10/31,5");
    // In play mode the current cell must not be a given. Cell 12 holds a note, so the example is
    // valid as it stands.
    p.case_courante = 12;
    p.code_entree = "31,2";
    p.nom_grille = "facile.sdk";
    return p;
}

// The text of partie_exemple() after its "nom" line, as version 1 writes it.
const std::string apres_le_nom = "mode jeu\n"
                                 "case 12\n"
                                 "entree 31,2\n"
                                 "grille\n"
                                 "11 12 13 14 15 16 17 18 19\n"
                                 "25 31,5,9 3, 31,2,3,4,5,6,7,8,9,1,,2 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 0\n"
                                 "0 0 0 0 0 0 0 0 39\n"
                                 "coups 2\n"
                                 "9/0\n"
                                 "10/31,5\n"
                                 "fin\n";

// Cuts a text into lines without their LF. The text must end with LF, as the writer's output does:
// the loop moves forward by finding the next LF and stepping past it.
std::vector<std::string> lignes_de(const std::string& texte) {
    std::vector<std::string> lignes;
    for (size_t debut = 0; debut < texte.size();) {
        const size_t fin = texte.find('\n', debut);
        // For "ab\ncd\n" the first pass has debut 0 and fin 2 and takes "ab"; the second starts at
        // 3, finds 5 and takes "cd"; debut is then 6, the size, and the loop ends with no empty
        // last line.
        lignes.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return lignes;
}

// The inverse of lignes_de: each line gets its LF back, including the last, so joint(lignes_de(t))
// equals t for a text that ends with LF.
std::string joint(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const std::string& ligne : lignes) texte += ligne + "\n";
    return texte;
}

// The message of the ErreurES that reading `texte` raises; "" when it reads.
std::string erreur_lecture(const std::string& texte) {
    try {
        // The second argument only names the source in messages, as in "Fichier p.partie, ligne 3
        // : ". The result is dropped because callers of this helper want the message alone.
        // Exceptions of another type are not caught and fail the test.
        lit_texte_partie(texte, "p.partie");
    } catch (const ErreurES& e) {
        return e.what();
    }
    return "";
}

TEST(FichierPartie, TexteExact) {
    Partie p = partie_exemple();
    // One name covers each kind of escaping: the backslash is doubled, LF, CR and tab get short
    // forms, other control bytes become \x with two uppercase digits, and é stays as UTF-8. The
    // space after \x7f also ends the hexadecimal escape in the C++ literal.
    p.nom_grille = "a\\b\nc\r\td\x01\x7f é";
    EXPECT_EQ(texte_partie(p), "Korvane partie 1\n"
                               "nom a\\\\b\\nc\\r\\td\\x01\\x7F é\n" +
                                   apres_le_nom);
}

// The time spent on the grid makes a version 2 file, its "temps" line after "entree"; the rest
// is the version 1 text, line for line.
TEST(FichierPartie, TexteExactVersion2) {
    Partie p = partie_exemple();
    const std::string sans_temps = texte_partie(p);
    // The expected text is built from the version 1 text by index, so that text has to be version
    // 1 for the edits below to make sense.
    ASSERT_TRUE(sans_temps.starts_with("Korvane partie 1\n"));
    p.temps = 727;
    std::vector<std::string> attendu = lignes_de(sans_temps);
    attendu[0] = "Korvane partie 2";
    attendu.insert(attendu.begin() + 5, "temps 727");
    EXPECT_EQ(texte_partie(p), joint(attendu));
    EXPECT_EQ(lit_texte_partie(joint(attendu), "p.partie"), p);
}

// A version 1 file as Korvane wrote it before the clock existed still opens, its time at zero,
// and a game read from it that the clock never touched is written back byte for byte.
TEST(FichierPartie, Version1Inchangee) {
    const std::string version_1 = "Korvane partie 1\n"
                                  "nom facile.sdk\n" +
                                  apres_le_nom;
    const Partie lue = lit_texte_partie(version_1, "p.partie");
    EXPECT_EQ(lue, partie_exemple());
    EXPECT_EQ(lue.temps, 0);
    // Comparing text as well as the Partie catches a writer that would move an untouched old game
    // to version 2.
    EXPECT_EQ(texte_partie(lue), version_1);
    // A version 2 file whose time is 0 reads as the same game, written back as version 1.
    std::vector<std::string> lignes = lignes_de(version_1);
    lignes[0] = "Korvane partie 2";
    lignes.insert(lignes.begin() + 5, "temps 0");
    EXPECT_EQ(lit_texte_partie(joint(lignes), "p.partie"), lue);
}

TEST(FichierPartie, TempsRefuses) {
    Partie p = partie_exemple();
    p.temps = 60;
    const std::vector<std::string> bonnes = lignes_de(texte_partie(p));
    // The cases below replace or erase index 5, so this stops the test if the time line has moved.
    ASSERT_EQ(bonnes[5], "temps 60");
    // Takes the line number from 1, like the error messages, hence the subtraction before
    // indexing.
    auto avec = [&](size_t ligne, const std::string& par) {
        std::vector<std::string> lignes = bonnes;
        lignes[ligne - 1] = par;
        return joint(lignes);
    };
    auto sans_temps = [&](const std::string& entete) {
        std::vector<std::string> lignes = bonnes;
        lignes[0] = entete;
        lignes.erase(lignes.begin() + 5);
        return joint(lignes);
    };
    const struct {
        std::string texte;
        int ligne;
        std::string motif;
    } cas[] = {
        {sans_temps("Korvane partie 2"), 6, "« temps » attendu, « grille » trouvé"},
        {avec(1, "Korvane partie 1"), 6, "« grille » attendu, « temps 60 » trouvé"},
        {avec(6, "temps"), 6, "« temps » attendu"},
        {avec(6, "temps "), 6, "« temps » attendu"},
        {avec(6, "temps -1"), 6, "temps « -1 » : un nombre de secondes de 0 à 999999999 attendu"},
        {avec(6, "temps 060"), 6, "temps « 060 »"},
        {avec(6, "temps +60"), 6, "temps « +60 »"},
        {avec(6, "temps 60 "), 6, "temps « 60  »"},
        {avec(6, "temps 1,5"), 6, "temps « 1,5 »"},
        {avec(6, "temps 1000000000"), 6, "temps « 1000000000 »"},
        {avec(6, "temps 99999999999999999999"), 6, "temps « 99999999999999999999 »"},
        {avec(6, "durée 60"), 6, "« temps » attendu, « durée 60 » trouvé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.substr(0, 120));
        // A text that is wrongly accepted gives an empty message here, so the prefix check below
        // fails and the case is reported.
        const std::string message = erreur_lecture(c.texte);
        const std::string debut = "Fichier p.partie, ligne " + std::to_string(c.ligne) + " : ";
        EXPECT_TRUE(message.starts_with(debut)) << message;
        EXPECT_NE(message.find(c.motif), std::string::npos) << message;
    }
}

TEST(FichierPartie, AllerRetour) {
    struct Cas {
        const char* quoi;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no std::function.
        void (*change)(Partie&);
    };
    const Cas cas[] = {
        {"partie en cours", [](Partie&) {}},
        {"nom de tous les octets",
         [](Partie& p) {
             p.nom_grille.clear();
             // The counter is an int because a char could not reach 256 and end the loop. The name
             // therefore holds a NUL, line ends, control bytes and bytes that are not valid UTF-8,
             // and each must survive the round trip.
             for (int c = 0; c < 256; ++c) p.nom_grille += static_cast<char>(c);
             // These are literal backslashes that look like escapes. If the writer did not double
             // them, the reader would give back an LF and an "A". The final space checks that the
             // end of the name is not trimmed.
             p.nom_grille += "\\n\\x41 fin ";
         }},
        {"nom UTF-8 sur deux lignes", [](Partie& p) { p.nom_grille = "Grille n°1\nété\r\n"; }},
        {"conception, case courante sur une donnée",
         [](Partie& p) {
             // Design mode lifts the rule against a given as current cell: cell 0 holds "11", and
             // the same index is refused in play mode.
             p.mode_conception = true;
             p.case_courante = 0;
             p.code_entree = "11";
         }},
        {"sans case courante ni nom",
         [](Partie& p) {
             // -1 means no current cell. The entry code may be empty only in that state; with a
             // current cell both the reader and the writer refuse an empty one.
             p.case_courante = -1;
             p.code_entree.clear();
             p.nom_grille.clear();
             p.coups.vide();
         }},
        {"sans case courante, code d'entrée resté", [](Partie& p) { p.case_courante = -1; }},
        {"journal de 5000 coups",
         [](Partie& p) {
             // Indices cycle through 0 to 80, and every third entry is a note. k = 0 gives
             // "0/31,,", k = 1 gives "1/0" and k = 3 gives "3/34,,".
             for (int k = 0; k < 5000; ++k)
                 p.coups.ajoute(std::to_string(k % 81) + "/" +
                                (k % 3 ? "0" : "3" + std::to_string(k % 9 + 1) + ",,"));
         }},
        {"toutes les valeurs",
         [](Partie& p) {
             // Fills the 72 cells below the givens with placed values, from "21" at index 9 to
             // "29" at index 80, replacing the example's notes.
             for (int i = 9; i < nombre_cases; ++i)
                 p.grille.remplace(i, "2" + std::to_string(i % 9 + 1));
             p.case_courante = 80;
             p.code_entree = "0";
         }},
        {"une seconde de jeu", [](Partie& p) { p.temps = 1; }},
        {"temps maximal, en conception sans case courante",
         [](Partie& p) {
             p.temps = temps_max_partie;
             p.mode_conception = true;
             p.case_courante = -1;
         }},
    };
    DossierTemporaire dossier;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Partie p = partie_exemple();
        c.change(p);
        const std::string texte = texte_partie(p);
        EXPECT_EQ(lit_texte_partie(texte, "p.partie"), p);
        // Each case saves over the file of the one before. The shorter games after the 5000-move
        // journal would show leftover bytes if a save did not replace the whole content.
        enregistre_partie("p.partie", p);
        EXPECT_EQ(contenu_fichier("p.partie"), texte);
        EXPECT_EQ(lit_partie("p.partie"), p);
        // Lines ended by CR LF read the same.
        std::string crlf;
        // Adding CR LF to every line also covers the multi-line name: its own line ends are
        // escaped inside the "nom" line, so they are not confused with the file's.
        for (const std::string& ligne : lignes_de(texte)) crlf += ligne + "\r\n";
        EXPECT_EQ(lit_texte_partie(crlf, "p.partie"), p);
    }
}

TEST(FichierPartie, DerniereLigneSansFinDeLigne) {
    const Partie p = partie_exemple();
    std::string texte = texte_partie(p);
    // Removes only the LF after "fin". The closing word is what proves the file complete, not the
    // line end after it.
    texte.pop_back();
    EXPECT_EQ(lit_texte_partie(texte, "p.partie"), p);
}

TEST(FichierPartie, TextesRefuses) {
    const std::vector<std::string> bonnes = lignes_de(texte_partie(partie_exemple()));
    // The line numbers below rest on this layout: header, nom, mode, case, entree and grille on 1
    // to 6, the nine rows on 7 to 15, the move count on 16, two moves on 17 and 18, and "fin" on
    // 19.
    ASSERT_EQ(bonnes.size(), 19u);
    // The valid file with line `ligne` (from 1) replaced by `par`.
    auto avec = [&](size_t ligne, const std::string& par) {
        std::vector<std::string> lignes = bonnes;
        lignes[ligne - 1] = par;
        return joint(lignes);
    };
    // Keeps the first `garde` lines, each with its LF. The reader then misses line garde + 1,
    // which is the line the error must name.
    auto sans_fin = [&](size_t garde) {
        return joint(std::vector<std::string>(bonnes.begin(), bonnes.begin() + garde));
    };
    const std::string grille_ligne = "0 0 0 0 0 0 0 0 0";
    const struct {
        // A std::string, not a char pointer, because some cases contain a NUL. Those are built
        // with an explicit length, since a literal alone would be cut at the NUL.
        std::string texte;
        int ligne;
        std::string motif; // part of the message after "Fichier p.partie, ligne L : "
    } cas[] = {
        {"", 1, "fin du fichier inattendue"},
        {"Sudoku\n", 1, "ce n'est pas un fichier de partie Korvane"},
        {avec(1, "Korvane partie 3"), 1, "version « 3 » du format de partie inconnue"},
        {avec(1, "Korvane partie 10"), 1, "version « 10 »"},
        // A number Korvane never wrote is not taken for a newer version.
        {avec(1, "Korvane partie 01"), 1,
         "numéro de version « 01 » mal formé : une version s'écrit sans zéro en tête"},
        {avec(1, "Korvane partie 02"), 1, "numéro de version « 02 » mal formé"},
        {avec(1, "Korvane partie 003"), 1, "numéro de version « 003 » mal formé"},
        {avec(1, "Korvane partie 00"), 1, "numéro de version « 00 » mal formé"},
        {avec(1, "Korvane partie 0"), 1,
         "version « 0 » du format de partie inexistante : les versions vont de 1 à 2"},
        {avec(1, "Korvane partie"), 1, "n'est pas un fichier de partie"},
        {avec(1, "Korvane partie 1 "), 1, "numéro de version illisible"},
        {avec(1, "korvane partie 1"), 1, "n'est pas un fichier de partie"},
        {avec(2, "nom a\\qb"), 2, "séquence d'échappement inconnue"},
        {avec(2, "nom a\\"), 2, "séquence d'échappement inconnue"},
        {avec(2, "nom a\\x4"), 2, "deux chiffres hexadécimaux"},
        {avec(2, "nom "), 2, "« nom » attendu"},
        {avec(2, "nom\tx"), 2, "caractère de contrôle 0x09"},
        {avec(2, std::string("nom a\0b", 7)), 2, "octet nul"},
        {avec(2, "nom a\rb"), 2, "caractère de contrôle 0x0D"},
        {avec(2, "mode jeu"), 2, "« nom » attendu, « mode jeu » trouvé"},
        {avec(3, "mode jouer"), 3, "mode « jouer » inconnu"},
        {avec(3, "mode"), 3, "« mode » attendu"},
        {avec(4, "case 81"), 4, "case courante « 81 »"},
        {avec(4, "case -2"), 4, "case courante « -2 »"},
        {avec(4, "case 07"), 4, "case courante « 07 »"},
        {avec(4, "case -0"), 4, "case courante « -0 »"},
        {avec(4, "case +7"), 4, "case courante « +7 »"},
        {avec(4, "case 99999999999999999999999"), 4, "case courante"},
        // A given cannot be current in play mode; the fault is the current cell's line.
        {avec(4, "case 3"), 4, "la case courante 3 est une donnée"},
        {avec(5, "entree"), 5, "le code d'entrée manque"},
        {avec(5, "entree 2"), 5, "« 2 » n'est pas un code de case valide"},
        {avec(5, "entree 31,2 "), 5, "« 31,2  » n'est pas un code"},
        {avec(6, "grille "), 6, "« grille » attendu"},
        {avec(7, "11 12 13 14 15 16 17 18"), 7, "9 codes de case"},
        {avec(7, "11 12 13 14 15 16 17 18 19 0"), 7, "9 codes de case"},
        {avec(8, grille_ligne + " "), 8, "9 codes de case"},
        {avec(9, "0  0 0 0 0 0 0 0 0"), 9, "«  » n'est pas un code de case valide"},
        {avec(10, "0 0 0 0 10 0 0 0 0"), 10, "« 10 » n'est pas un code"},
        {avec(11, "0 0 0 0 0 0 0 0 3"), 11, "« 3 » n'est pas un code"},
        {avec(12, "0 0 0 0 0 0 0 0 312"), 12, "« 312 » n'est pas un code"},
        {avec(13, "0 0 0 0 0 0 0 0 30"), 13, "« 30 » n'est pas un code"},
        {avec(14, "0 0 0 0 0 0 0 0 4"), 14, "« 4 » n'est pas un code"},
        // A long faulty code is quoted cut short.
        {avec(15, "0 0 0 0 0 0 0 0 3" + std::string(100, ',') + "12"), 15,
         "« 3" + std::string(39, ',') + "… » n'est pas un code"},
        {avec(16, "coups 3"), 19, "« fin » n'est pas un coup"},
        {avec(16, "coups 1"), 18, "« fin » attendu, « 10/31,5 » trouvé"},
        {avec(16, "coups -1"), 16, "nombre de coups « -1 »"},
        {avec(16, "coups deux"), 16, "nombre de coups « deux »"},
        // More entries than any file within the size limit could hold.
        {avec(16, "coups 4194305"), 16, "nombre de coups « 4194305 » invalide ou trop grand"},
        {avec(16, "coups 4194304"), 19, "« fin » n'est pas un coup"},
        {avec(17, "81/0"), 17, "l'indice de case doit aller de 0 à 80"},
        {avec(17, "-1/0"), 17, "l'indice de case doit aller de 0 à 80"},
        {avec(17, "09/0"), 17, "l'indice de case doit aller de 0 à 80"},
        {avec(17, "/0"), 17, "l'indice de case doit aller de 0 à 80"},
        {avec(17, "9/"), 17, "«  » n'est pas un code"},
        {avec(17, "9/0/0"), 17, "« 0/0 » n'est pas un code"},
        {avec(17, "9 0"), 17, "n'est pas un coup"},
        {avec(19, "fin "), 19, "« fin » attendu"},
        // Cut short: every prefix that stops at a line end lacks what follows.
        {sans_fin(18), 19, "fin du fichier inattendue, « fin » attendu (fichier tronqué ?)"},
        {sans_fin(17), 18, "fin du fichier inattendue, un coup attendu"},
        {sans_fin(10), 11, "une ligne de la grille attendu"},
        {sans_fin(1), 2, "« nom » attendu"},
        {joint(bonnes) + "\n", 20, "texte après « fin »"},
        {joint(bonnes) + "fin\n", 20, "texte après « fin »"},
        {joint(bonnes) + std::string(1, '\0'), 20, "octet nul"},
        // A CR is allowed only before an LF.
        {sans_fin(18) + "fin\r", 19, "caractère de contrôle 0x0D"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.substr(0, 200));
        const std::string message = erreur_lecture(c.texte);
        const std::string debut = "Fichier p.partie, ligne " + std::to_string(c.ligne) + " : ";
        // Checks the line number apart from the reason, so a fault found for the right cause but
        // blamed on another line still fails.
        EXPECT_TRUE(message.starts_with(debut)) << message;
        EXPECT_NE(message.find(c.motif), std::string::npos) << message;
    }
}

// A field that is not UTF-8 is quoted with each bad byte as its value: the message the player
// reads is UTF-8 whatever the file holds, and a quote cut short never splits a character.
TEST(FichierPartie, MessagesRestentUtf8) {
    const std::vector<std::string> bonnes = lignes_de(texte_partie(partie_exemple()));
    auto avec = [&](size_t ligne, const std::string& par) {
        std::vector<std::string> lignes = bonnes;
        lignes[ligne - 1] = par;
        return joint(lignes);
    };
    // The bad sequences differ in kind: ED A0 80 encodes a surrogate, E0 80 B1 is an overlong form
    // of "1", F4 90 80 80 lies past U+10FFFF, and C3 is a lead byte with nothing after it. The
    // 40-byte cut counts bytes of the input, not of the quote: 38 letters and two FF bytes fit
    // whole, although each FF is shown as four characters.
    const struct {
        std::string texte;
        std::string motif;
    } cas[] = {
        {avec(1, "Korvane partie \xED\xA0\x80"), "numéro de version illisible « \\xED\\xA0\\x80 »"},
        {avec(2, "nom a\\\xE9z"), "séquence d'échappement inconnue dans le nom (« \\\\xE9 »)"},
        {avec(2, "nom a\\éb"), "séquence d'échappement inconnue dans le nom (« \\é »)"},
        {avec(3, "mode j\xE0\x80\xB1u"), "mode « j\\xE0\\x80\\xB1u » inconnu"},
        {avec(5, "entree 3\xFF"), "« 3\\xFF » n'est pas un code de case valide"},
        {avec(7, "11 12 13 14 15 16 17 18 1\xC3"), "« 1\\xC3 » n'est pas un code"},
        {avec(17, "9/\xF4\x90\x80\x80"), "« 9/\\xF4\\x90\\x80\\x80 » : « \\xF4"},
        // Cut at 40 bytes: the bytes' values are quoted whole, and a character is never split.
        {avec(3, "mode " + std::string(38, 'j') + "\xFF\xFF"),
         "mode « " + std::string(38, 'j') + "\\xFF\\xFF »"},
        {avec(3, "mode " + std::string(39, 'j') + "é"), "mode « " + std::string(39, 'j') + "… »"},
        {avec(3, "mode " + std::string(39, 'j') + "\xFF\xFF"),
         "mode « " + std::string(39, 'j') + "\\xFF… »"},
    };
    for (const auto& c : cas) {
        const std::string message = erreur_lecture(c.texte);
        // The message goes through citation because, in a failing case, it could itself hold bytes
        // that are not UTF-8.
        SCOPED_TRACE(citation(message));
        EXPECT_TRUE(est_utf8(message));
        EXPECT_NE(message.find(c.motif), std::string::npos) << citation(c.motif);
    }
}

TEST(FichierPartie, TropGros) {
    // Valid up to its end, but past the limit: refused on the line where the limit falls.
    std::string texte = texte_partie(partie_exemple());
    texte.pop_back(); // "fin" without its LF: the next line starts at once
    texte += "\n" + std::string(taille_max_partie, 'x');
    EXPECT_EQ(erreur_lecture(texte),
              "Fichier p.partie, ligne 20 : le fichier dépasse la taille maximale d'une partie "
              "(16 Mio)");
}

// What the writer writes the reader reads, up to the byte: a game whose file would be just
// past the limit is refused by both, so the automatic save never writes a file that could not
// be opened again.
TEST(FichierPartie, LimiteDeTailleCommuneAuLecteurEtALEcrivain) {
    DossierTemporaire dossier;
    Partie p = partie_exemple();
    // The size of everything except the six bytes of the note in cell 10, so the note can be
    // resized to reach an exact total.
    const std::size_t sans_note = texte_partie(p).size() - std::string("31,5,9").size();
    // A note of "3" and commas only is valid at any length: one byte a comma.
    p.grille.remplace(10, "3" + std::string(taille_max_partie - sans_note - 1, ','));
    const std::string texte = texte_partie(p);
    ASSERT_EQ(texte.size(), taille_max_partie);
    enregistre_partie("limite.korvane", p);
    EXPECT_EQ(lit_partie("limite.korvane"), p);

    p.grille.remplace(10, p.grille.lit(10) + ",");
    std::string trop = texte;
    trop.insert(trop.find(",,,,"), ",");
    EXPECT_EQ(erreur_lecture(trop), "Fichier p.partie, ligne 19 : le fichier dépasse la taille "
                                    "maximale d'une partie (16 Mio)");
    try {
        texte_partie(p);
        FAIL();
    } catch (const ErreurES& e) {
        EXPECT_STREQ(e.what(), "Impossible d'enregistrer la partie : elle dépasserait la taille "
                               "maximale d'une partie (16 Mio)");
    }
    EXPECT_THROW(enregistre_partie("limite.korvane", p), ErreurES);
    // The refused save must leave the earlier file as it was: the note read back has its old
    // length, without the added comma.
    EXPECT_EQ(lit_partie("limite.korvane").grille.lit(10).size(), taille_max_partie - sans_note);
}

TEST(FichierPartie, EcrivainRefuseUnePartieIllisible) {
    // Each change breaks one rule the reader enforces too, so a game that could not be reopened is
    // refused when saved. Cell 0 is a given and cannot be current in play mode, and "27," is a
    // placed value followed by a stray comma.
    const struct {
        const char* quoi;
        void (*change)(Partie&);
    } cas[] = {
        {"pas de grille", [](Partie& p) { p.grille_presente = false; }},
        {"80 cases", [](Partie& p) { p.grille = ListeTextes(std::vector<std::string>(80, "0")); }},
        {"code invalide", [](Partie& p) { p.grille.remplace(40, "3\n"); }},
        {"coup invalide", [](Partie& p) { p.coups.ajoute("81/0"); }},
        {"donnée courante en jeu", [](Partie& p) { p.case_courante = 0; }},
        {"case hors grille", [](Partie& p) { p.case_courante = 81; }},
        {"code d'entrée vide", [](Partie& p) { p.code_entree.clear(); }},
        {"code d'entrée invalide", [](Partie& p) { p.code_entree = "27,"; }},
        {"temps négatif", [](Partie& p) { p.temps = -1; }},
        {"temps trop grand", [](Partie& p) { p.temps = temps_max_partie + 1; }},
    };
    for (const auto& c : cas) {
        // A fresh example for each case keeps the faults apart: one change alone must cause the
        // refusal.
        Partie p = partie_exemple();
        c.change(p);
        try {
            texte_partie(p);
            // Reached only if no exception was thrown. ADD_FAILURE records it and lets the
            // remaining cases run.
            ADD_FAILURE() << c.quoi;
        } catch (const ErreurES& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Impossible d'enregistrer la partie : "))
                << e.what();
        }
    }
}

TEST(FichierPartie, EstTextePartie) {
    // Only the first line counts, with LF, CR LF or nothing at its end. It needs the exact prefix,
    // capital included, and then digits alone: "1x" and an empty number are refused. A plain grid
    // of digits is not taken for a game.
    const struct {
        std::string debut;
        bool partie;
    } cas[] = {
        {"Korvane partie 1\nnom x\n", true},
        {"Korvane partie 1\r\n", true},
        {"Korvane partie 1", true},
        // A newer version is still a game file, refused later with its own message.
        {"Korvane partie 27\n", true},
        {"Korvane partie \n", false},
        {"Korvane partie", false},
        {"Korvane partie x\n", false},
        {"Korvane partie 1x\n", false},
        {"korvane partie 1\n", false},
        {"950072814\n000549702\n", false},
        {"", false},
    };
    for (const auto& c : cas) EXPECT_EQ(est_texte_partie(c.debut), c.partie) << c.debut;
}

TEST(FichierPartie, LitPartieFichiers) {
    DossierTemporaire dossier;
    fs::create_directory("d");
    // Opening a pipe for reading normally blocks until a writer appears. The assertion matters
    // because, without the pipe, the case would get the message for an absent file.
    ASSERT_EQ(::mkfifo("tube", 0600), 0);
    const struct {
        std::string chemin, message;
    } cas[] = {
        {"absent.partie", "Impossible d'ouvrir le fichier absent.partie : fichier ou dossier "
                          "introuvable"},
        {"d", "Impossible d'ouvrir le fichier d : c'est un dossier"},
        // Refused at once, never waited on: no program writes to this pipe.
        {"tube", "Impossible d'ouvrir le fichier tube : ce n'est pas un fichier ordinaire (tube, "
                 "périphérique ou socket)"},
        {"/dev/zero", "Impossible d'ouvrir le fichier /dev/zero : ce n'est pas un fichier "
                      "ordinaire (tube, périphérique ou socket)"},
        {"d/absent/x", "Impossible d'ouvrir le fichier d/absent/x : fichier ou dossier "
                       "introuvable"},
    };
    for (const auto& c : cas) {
        try {
            lit_partie(c.chemin);
            ADD_FAILURE() << c.chemin;
        } catch (const ErreurES& e) {
            // The right side is a std::string, so this compares the characters and not two
            // pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(FichierPartie, FichierEnormeRefuseSansEtreLuEntier) {
    DossierTemporaire dossier;
    // A sparse file of 64 GiB of NULs: reading it whole would take the memory it claims.
    ecrit_fichier_test("enorme.partie", "");
    // Growing an empty file with truncate gives it a length without storing data. The 64 is an
    // off_t before the shift, as 64 << 30 would overflow a 32-bit int.
    ASSERT_EQ(::truncate("enorme.partie", off_t{64} << 30), 0);
    try {
        lit_partie("enorme.partie");
        FAIL();
    } catch (const ErreurES& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Fichier enorme.partie, ligne 1 : le fichier dépasse la taille maximale d'une "
                  "partie (16 Mio)");
    }
}

TEST(FichierPartie, GrilleEnregistreeRelueParLImport) {
    DossierTemporaire dossier;
    Partie p = partie_exemple();
    // Index 40 is row 4, column 4, counting from 0, which gives "000070000" below. Index 79 gets a
    // placed value, not a given, so its row must stay all zeros.
    p.grille.remplace(40, "17");
    p.grille.remplace(79, "23");
    enregistre_grille("g.txt", p.grille);
    std::string attendu = "123456789\n";
    for (int ligne = 1; ligne < 9; ++ligne) attendu += ligne == 4 ? "000070000\n" : "000000000\n";
    EXPECT_EQ(contenu_fichier("g.txt"), attendu);
    // The import finds the givens and nothing else.
    const CodesGrille relue = lit_grille("g.txt");
    for (int i = 0; i < nombre_cases; ++i) {
        const std::string& code = p.grille.lit(i);
        // Placed values and notes are expected back as "0", because the grid file keeps only the
        // givens. This format is therefore no substitute for a saved game.
        EXPECT_EQ(relue[static_cast<size_t>(i)], est_donnee(code) ? code : "0") << i;
    }
}

} // namespace
} // namespace korvane
