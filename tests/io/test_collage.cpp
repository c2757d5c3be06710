/*
 * Checks analyse_collage, which turns pasted text into 81 codes or throws ErreurCollage. The cases
 * all derive from one 81-digit grid, facile: small helpers redraw its rows with points, spaces,
 * bars or a frame, and en_ligne folds the returned codes back into digits to compare with it.
 * Refused texts are judged by the message of the exception, both for its reason and for staying
 * valid UTF-8. The expected counts and line numbers depend on the exact digits of facile, so
 * changing that grid means recomputing them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "io/collage.h"
#include "model/texte.h"

namespace korvane {
namespace {

// grids/facile.txt in one line, "0" for an empty cell.
const std::string facile =
    "950072814000549702000000690738400000209036080100008400000000100004067020006180940";

// Folds codes back to one digit per cell: "0" stays '0' and "19" gives '9'. The first character of
// a two-character code is dropped, so this comparison alone cannot tell "19" from "29".
std::string en_ligne(const CodesGrille& codes) {
    std::string s;
    for (const std::string& c : codes) s += c == "0" ? '0' : c[1];
    return s;
}

// The rows of `facile`, each turned by `ligne` and followed by `fin`.
template <class F> std::string par_lignes(F ligne, const std::string& fin) {
    // Row r starts at offset 9 * r, so row 4 is digits 36 to 44. `fin` also follows the last row;
    // a case that wants no final line end has to cut it off.
    std::string s;
    for (int r = 0; r < 9; ++r) s += ligne(facile.substr(9 * r, 9)) + fin;
    return s;
}

std::string points(std::string s) {
    for (char& c : s)
        if (c == '0') c = '.';
    return s;
}

// Blanks become the only mark of an empty cell: "950072814" gives "95  72814". The reader must
// then count columns, since the digits alone no longer add up to 81.
std::string espaces(std::string s) {
    for (char& c : s)
        if (c == '0') c = ' ';
    return s;
}

// A row drawn as forums draw it: "| 9 5 . | . 7 2 | 8 1 4 |".
std::string dessinee(const std::string& rangee) {
    // The bar after k = 2, 5 and 8 closes each block of three, and the last one also closes the
    // row.
    std::string s = "|";
    for (int k = 0; k < 9; ++k) {
        s += ' ';
        s += rangee[k] == '0' ? '.' : rangee[k];
        if (k % 3 == 2) s += " |";
    }
    return s;
}

std::string cadre() {
    std::string s;
    const std::string trait = "+-------+-------+-------+\n";
    for (int r = 0; r < 9; ++r) {
        // A rule goes above rows 0, 3 and 6; the return adds the fourth one below row 8.
        if (r % 3 == 0) s += trait;
        s += dessinee(facile.substr(9 * r, 9)) + "\n";
    }
    return s + trait;
}

// "9 5 0 0 7 2 8 1 4 \t"
std::string espacee(const std::string& rangee) {
    std::string s;
    // The comma keeps both appends in the loop body, so a space follows the ninth digit too,
    // before the tab.
    for (const char c : rangee) s += c, s += ' ';
    return s + "\t";
}

// "|95 | 72|814|"
std::string entre_traits(const std::string& rangee) {
    const std::string e = espaces(rangee);
    return "|" + e.substr(0, 3) + "|" + e.substr(3, 3) + "|" + e.substr(6) + "|";
}

// Every form must read back as the same grid. "Sans fin" keeps 98 of the 99 bytes that nine rows
// of 9 + 2 make, so the text ends on a lone CR. The lines with a rating, seed or name show that
// what follows 81 cells and a blank is passed over, even when it holds digits.
TEST(Collage, FormesAcceptees) {
    const auto meme = [](const std::string& s) { return s; };
    const struct {
        const char* quoi;
        std::string texte;
    } cas[] = {
        {"81 chiffres", facile},
        {"81 avec des points", points(facile)},
        {"une ligne et son LF", points(facile) + "\n"},
        {"CR LF et lignes vides autour", "\r\n\r\n" + facile + "\r\n\r\n"},
        {"9 lignes de 9", par_lignes(meme, "\n")},
        {"9 lignes de 9, CR LF, sans fin", par_lignes(meme, "\r\n").substr(0, 98)},
        {"9 lignes de 9 avec des points", par_lignes(points, "\n")},
        {"chiffres séparés d'espaces et de tabulations", par_lignes(espacee, "\n")},
        {"cadre dessiné", cadre()},
        {"cadre en caractères de boîte", "┌───┬───┐\n│" + facile.substr(0, 40) + "│\n├───┼───┤\n│" +
                                             facile.substr(40) + "│\n└───┴───┘\n"},
        {"espaces insécables et marque d'ordre",
         "\uFEFF" + facile.substr(0, 9) + "\u00A0" + facile.substr(9)},
        {"9 lignes de 9, un espace par case vide", par_lignes(espaces, "\n")},
        {"9 lignes de 9 à espaces, CR seul", par_lignes(espaces, "\r")},
        {"9 lignes de 9 à espaces, cadre",
         "+---+---+---+\n" + par_lignes(entre_traits, "\r\n") + "+---+---+---+\n"},
        {"ligne d'un recueil, sa cote", facile + " 1.2"},
        {"ligne de korvane-solve, cote et graine", points(facile) + " 12 483120\n"},
        {"ligne d'un recueil, tabulation et nom", "  " + facile + "\tFacile n° 3\r\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        CodesGrille codes;
        // A throw here ends the whole test, since the codes checked below would not have been
        // filled; the trace names the case.
        ASSERT_NO_THROW(codes = analyse_collage(c.texte)) << c.texte;
        EXPECT_EQ(en_ligne(codes), facile);
        // Looks at raw codes because en_ligne hides the leading '1' of a given cell.
        EXPECT_EQ(codes[0], "19");
        EXPECT_EQ(codes[2], "0");
    }
}

TEST(Collage, FormesRefuseesAvecLaRaison) {
    const struct {
        const char* quoi;
        std::string texte, raison;
    } cas[] = {
        {"texte vide", "", "il ne contient aucune case"},
        {"seulement un cadre", "+---+\n|   |\n+---+\n", "il ne contient aucune case"},
        {"80 cases", facile.substr(1), "il contient 80 cases"},
        {"82 cases", facile + "1", "il contient 82 cases"},
        {"une case", "5", "il contient 1 case"},
        {"deux grilles", facile + "\n" + facile + "\n", "il contient 162 cases"},
        {"une lettre", facile.substr(0, 20) + "\n\nx" + facile.substr(21),
         "le caractère « x », ligne 3, n'est ni un chiffre ni un point"},
        {"une lettre, lignes en CR seul ou CR LF", "\r\r\n" + facile.substr(1) + "y",
         "le caractère « y », ligne 3,"},
        {"une lettre accentuée", "é" + facile, "le caractère « é », ligne 1,"},
        {"un octet hors UTF-8", facile + "\xE9", "l'octet 0xE9 (le texte n'est pas en UTF-8)"},
        {"un caractère de contrôle", facile.substr(0, 40) + "\x07" + facile.substr(40),
         "un caractère de contrôle (code 7), ligne 1"},
        {"80 cases et une cote", facile.substr(1) + " 1.2", "il contient 83 cases"},
        {"82 cases et une cote", facile + "5 1.2", "il contient 85 cases"},
        {"cote collée aux cases", facile + "x", "le caractère « x »"},
        {"9 lignes de 8", par_lignes([](const std::string& r) { return r.substr(1); }, "\n"),
         "il contient 72 cases"},
        {"une ligne de 10 parmi 9", "1" + par_lignes(espaces, "\n"), "il contient 37 cases"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        try {
            analyse_collage(c.texte);
            ADD_FAILURE() << "accepté : " << c.texte;
        } catch (const ErreurCollage& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at the beginning, so this tests the
            // prefix.
            EXPECT_EQ(message.rfind("Le texte collé n'est pas une grille : ", 0), 0u) << message;
            // The reason is searched for as a part of the message, which lets a case give only the
            // piece that matters.
            EXPECT_NE(message.find(c.raison), std::string::npos) << message;
            EXPECT_NE(message.find("Une grille se colle en 81 cases (un chiffre de 1 à 9 pour "
                                   "une case donnée, 0 ou . pour une case vide), sur une ligne "
                                   "ou en 9 lignes de 9."),
                      std::string::npos)
                << message;
        }
    }
}

// Text that is not UTF-8 is refused on its first bad byte, named by its value, wherever it
// stands (among the cells, in a drawn frame, in nine lines of nine); the message stays UTF-8.
// Overlong forms, surrogates and code points past U+10FFFF are no characters.
TEST(Collage, OctetsQuiNeSontPasDeLUtf8) {
    // The overlong forms all spell U+0031, the digit 1: a lax decoder would take them for a cell
    // instead of refusing them. F4 90 80 80 would be U+110000, one past the last code point.
    const struct {
        const char* quoi;
        std::string octets;
        const char* octet; // the byte named
    } sequences[] = {
        {"surrogate", "\xED\xA0\x80", "0xED"},
        {"surrogate bas", "\xED\xBF\xBF", "0xED"},
        {"forme trop longue sur 3 octets", "\xE0\x80\xB1", "0xE0"},
        {"forme trop longue sur 2 octets", "\xC0\xB1", "0xC0"},
        {"forme trop longue sur 4 octets", "\xF0\x80\x80\xB1", "0xF0"},
        {"au-delà de U+10FFFF", "\xF4\x90\x80\x80", "0xF4"},
        {"octet F5", "\xF5\x80\x80\x80", "0xF5"},
        {"suite seule", "\xBF", "0xBF"},
        {"séquence coupée par une case", "\xE2\x94", "0xE2"},
        {"octet FF", "\xFF", "0xFF"},
    };
    // Four places for the bad bytes: between cells 40 and 41 of a single line, at the end of a
    // frame's top rule, inside nine rows, and at the very start. Rows there take 10 bytes with
    // their LF, so offset 45 falls after the fifth digit of row 4. The cut sequence E2 94 is thus
    // followed by a digit or a line end, never by the byte that would complete it.
    const auto avec = [](const std::string& octets) {
        return std::vector<std::string>{
            facile.substr(0, 40) + octets + facile.substr(40),
            "+---+---+---+" + octets + "\n" +
                par_lignes([](auto r) { return "|" + r + "|"; }, "\n"),
            par_lignes([](auto r) { return r; }, "\n").insert(45, octets),
            octets + facile,
        };
    };
    for (const auto& s : sequences)
        for (const std::string& texte : avec(s.octets)) {
            SCOPED_TRACE(std::string(s.quoi) + " : " + citation(texte));
            try {
                analyse_collage(texte);
                ADD_FAILURE() << "accepté";
            } catch (const ErreurCollage& e) {
                const std::string message = e.what();
                // Only the lead byte is expected: ED A0 80 must be reported as 0xED, not by its
                // later bytes.
                EXPECT_NE(message.find(std::string("l'octet ") + s.octet +
                                       " (le texte n'est pas en UTF-8)"),
                          std::string::npos)
                    << citation(message);
                // Copying the refused byte into the message as it stands would fail here; it has
                // to be written out as hexadecimal text.
                EXPECT_TRUE(est_utf8(message)) << citation(message);
            }
        }
}

// A row with nothing but blanks between its bars still counts as nine empty cells when the other
// rows are there, whereas a frame holding no digit at all is refused as having no cell.
TEST(Collage, RangeeVideEntreTraits) {
    std::string texte = "+---+---+---+\n";
    for (int r = 0; r < 9; ++r)
        texte += r == 4 ? "|   |   |   |\n" : entre_traits(facile.substr(9 * r, 9)) + "\n";
    texte += "+---+---+---+\n";
    // Row 4 of facile does hold digits, so the expected text swaps them for zeros: 36 + 9 + 36 =
    // 81.
    EXPECT_EQ(en_ligne(analyse_collage(texte)),
              facile.substr(0, 36) + std::string(9, '0') + facile.substr(45));
}

TEST(Collage, GrilleVideEtCasesEnConflitAcceptees) {
    // What the grid holds is the game's to check, not the paste's.
    EXPECT_EQ(en_ligne(analyse_collage(std::string(81, '.'))), std::string(81, '0'));
    // Two 1s side by side in the first row break the rules of the game, yet the paste must return
    // them unchanged.
    EXPECT_EQ(en_ligne(analyse_collage("11" + std::string(79, '0'))), "11" + std::string(79, '0'));
}

} // namespace
} // namespace korvane
