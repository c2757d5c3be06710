#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

#include "model/conversion.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "model/historique.h"
#include "model/symetrie.h"
#include "model/texte.h"
#include "model/voisinage.h"
#include "support/impression.h"

namespace korvane {
namespace {

TEST(Liste, LitEtRemplaceHorsLimitesEchouentSansChanger) {
    ListeTextes liste({"0", "17"});
    for (int indice : {-1, 2, 81}) {
        try {
            liste.lit(indice);
            FAIL() << indice;
        } catch (const ErreurIndiceListe& e) {
            EXPECT_EQ(e.what(), "Indice de liste hors limites (" + std::to_string(indice) + ")");
        }
        EXPECT_THROW(liste.remplace(indice, "25"), ErreurIndiceListe);
    }
    EXPECT_EQ(liste, ListeTextes({"0", "17"}));
}

TEST(Grille, IndiceCase) {
    EXPECT_EQ(indice_case(0, 0), 0);
    EXPECT_EQ(indice_case(8, 0), 8);
    EXPECT_EQ(indice_case(0, 8), 72);
    EXPECT_EQ(indice_case(8, 8), 80);
    EXPECT_EQ(indice_case(3, 1), 12);
}

// Every reader of the grid's geometry goes through these tables: each must agree with the
// cell's row and column, and with the others.
TEST(Voisinage, TablesConcordantes) {
    for (int ligne = 0; ligne < 9; ++ligne)
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int i = indice_case(colonne, ligne);
            const int boite = ligne / 3 * 3 + colonne / 3;
            SCOPED_TRACE(i);
            EXPECT_EQ(ligne_de(i), ligne);
            EXPECT_EQ(colonne_de(i), colonne);
            EXPECT_EQ(boite_de(i), boite);
            const std::array<std::uint8_t, 3> attendues = {static_cast<std::uint8_t>(ligne),
                                                           static_cast<std::uint8_t>(9 + colonne),
                                                           static_cast<std::uint8_t>(18 + boite)};
            EXPECT_EQ(unites_de_case[i], attendues);
            for (int u = 0; u < nombre_unites; ++u) {
                const bool listee =
                    std::find(unites[u].begin(), unites[u].end(), i) != unites[u].end();
                EXPECT_EQ(listee, u == ligne || u == 9 + colonne || u == 18 + boite) << u;
                EXPECT_EQ(dans_unite(i, u), listee) << u;
            }
            for (int j = 0; j < 81; ++j) {
                const bool partage =
                    ligne_de(j) == ligne || colonne_de(j) == colonne ||
                    (ligne_de(j) / 3 == ligne / 3 && colonne_de(j) / 3 == colonne / 3);
                const bool dans_pairs =
                    std::find(pairs[i].begin(), pairs[i].end(), j) != pairs[i].end();
                EXPECT_EQ(dans_pairs, j != i && partage) << j;
                EXPECT_EQ(sont_pairs(i, j), dans_pairs) << j;
            }
        }
    // Each unit lists its cells in index order, which the places of a digit in a unit follow.
    for (const auto& unite : unites)
        EXPECT_EQ(std::adjacent_find(unite.begin(), unite.end(), std::greater_equal<>()),
                  unite.end());
}

TEST(Symetrie, OrbitesFermeesEtSurLAxe) {
    // Each orbit is closed under the symmetry and holds its cell once; cells on an axis or the
    // centre stand alone.
    for (Symetrie s : toutes_symetries)
        for (int i = 0; i < 81; ++i) {
            const Orbite o = orbite(s, i);
            ASSERT_GE(o.nombre, 1);
            EXPECT_EQ(o.cases[0], i);
            for (int k = 0; k < o.nombre; ++k) {
                const int image = image_symetrique(s, o.cases[k]);
                EXPECT_TRUE(std::find(o.cases.begin(), o.cases.begin() + o.nombre, image) !=
                            o.cases.begin() + o.nombre);
            }
        }
    EXPECT_EQ(orbite(Symetrie::aucune, 10).nombre, 1);
    EXPECT_EQ(orbite(Symetrie::demi_tour, 40).nombre, 1);
    EXPECT_EQ(orbite(Symetrie::demi_tour, 0).cases[1], 80);
    EXPECT_EQ(orbite(Symetrie::quart_de_tour, 0).nombre, 4);
    EXPECT_EQ(orbite(Symetrie::quart_de_tour, 0).cases[1], 8); // clockwise: top left to top right
    EXPECT_EQ(orbite(Symetrie::diagonale, 10).nombre, 1);      // L2C2 lies on the diagonal
    EXPECT_EQ(orbite(Symetrie::diagonale, 1).cases[1], 9);
    EXPECT_EQ(orbite(Symetrie::miroir, 4).nombre, 1); // the middle column
    EXPECT_EQ(orbite(Symetrie::miroir, 9).cases[1], 17);
}

TEST(Grille, DecodeCase) {
    const struct {
        const char* code;
        int genre;
        const char* contenu;
    } cas[] = {{"0", 0, ""},           {"17", 1, "7"}, {"25", 2, "5"},
               {"31,5,9", 3, "1,5,9"}, {"3,", 3, ","}, {"3", 3, ""}};
    for (const auto& c : cas) {
        const CaseDecodee d = decode_case(ListeTextes({c.code}), 0);
        EXPECT_EQ(d.genre, c.genre) << c.code;
        EXPECT_EQ(d.contenu, c.contenu) << c.code;
    }
}

TEST(Grille, DecodeCaseEchoue) {
    const ListeTextes liste({"", "x5", "0"});
    try {
        decode_case(liste, 0);
        FAIL();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'' n'est pas une valeur entière correcte");
    }
    try {
        decode_case(liste, 1);
        FAIL();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'x' n'est pas une valeur entière correcte");
    }
    try {
        decode_case(liste, 3);
        FAIL();
    } catch (const ErreurIndiceListe& e) {
        EXPECT_STREQ(e.what(), "Indice de liste hors limites (3)");
    }
    EXPECT_THROW(decode_case(liste, -1), ErreurIndiceListe);
}

TEST(Grille, CodeValide) {
    for (const char* code : {"0", "11", "19", "25", "31", "31,5,9", "3,", "3,,", "31,1", "3,5"})
        EXPECT_TRUE(code_valide(code)) << code;
    for (const char* code :
         {"", "00", "1", "10", "2a", "123", "3", "315", "30", "3a", "4", " 15", "15 ", "31, 5"})
        EXPECT_FALSE(code_valide(code)) << code;
}

TEST(Conversion, EntierDepuisTexte) {
    const struct {
        const char* texte;
        std::optional<std::int32_t> valeur;
    } cas[] = {
        {"7", 7},
        {"007", 7},
        {"  5", 5},
        {"+3", 3},
        {"-3", -3},
        {"$A", 10},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"$80000000", {}},
        {"", {}},
        {" ", {}},
        {"-", {}},
        {"$", {}},
        {"0x", {}},
        {"5 ", {}},
        {"5a", {}},
        {"a", {}},
        {"1.5", {}},
        {"\t5", {}},
        {"+-5", {}},
        {"99999999999", {}},
    };
    for (const auto& c : cas) EXPECT_EQ(entier_depuis_texte(c.texte), c.valeur) << c.texte;
    EXPECT_EQ(convertit_entier(" 12"), 12);
    try {
        convertit_entier("douze");
        FAIL();
    } catch (const ErreurConversion& e) {
        EXPECT_STREQ(e.what(), "'douze' n'est pas une valeur entière correcte");
    }
}

// The player reads the system's reasons in French: the errors a file, a pipe or a closed
// standard output commonly give each have their words, never a bare number.
TEST(Erreurs, RaisonsSystemeEnFrancais) {
    const struct {
        int code;
        const char* raison;
    } cas[] = {
        {ENOENT, "fichier ou dossier introuvable"},
        {EBADF, "mauvais descripteur de fichier"},
        {EPIPE, "tube rompu (plus personne ne lit)"},
        {EINVAL, "argument invalide"},
        {EAGAIN, "ressource momentanément indisponible"},
        {EINTR, "appel interrompu"},
        {ENXIO, "périphérique ou adresse introuvable"},
        {ENODEV, "périphérique introuvable"},
        {ESPIPE, "déplacement impossible dans un tube"},
        {EXDEV, "les deux noms sont sur des systèmes de fichiers différents"},
        {ENOTEMPTY, "le dossier n'est pas vide"},
        {EMLINK, "trop de liens"},
        {EOPNOTSUPP, "opération non prise en charge"},
        {ESTALE, "fichier réseau périmé"},
        {ENOLCK, "plus de verrou disponible"},
        {ETIMEDOUT, "délai dépassé"},
        {ENOTCONN, "non connecté"},
        {ECONNRESET, "connexion réinitialisée"},
    };
    for (const auto& c : cas) EXPECT_EQ(raison_systeme(c.code), c.raison) << c.code;
    // An errno beyond the table still says what it is.
    EXPECT_EQ(raison_systeme(EDOM), "erreur système " + std::to_string(EDOM));
}

// UTF-8 read strictly: only the shortest form of a code point up to U+10FFFF that is not a
// surrogate is a character; anything else is a byte of its own, not valid, quoted by its value.
TEST(Texte, Utf8Strict) {
    const struct {
        std::string octets;
        char32_t code;      // of the first character, when valid
        std::size_t taille; // of the first character, or 1
        bool valide;        // the first character
        const char* cite;   // the whole text as a message quotes it
    } cas[] = {
        {"A", U'A', 1, true, "A"},
        {"\xC2\x80", 0x80, 2, true, "\xC2\x80"},
        {"é", U'é', 2, true, "é"},
        {"\xDF\xBF", 0x7FF, 2, true, "\xDF\xBF"},
        {"\xE0\xA0\x80", 0x800, 3, true, "\xE0\xA0\x80"},
        {"€", U'€', 3, true, "€"},
        {"\xED\x9F\xBF", 0xD7FF, 3, true, "\xED\x9F\xBF"},
        {"\xEE\x80\x80", 0xE000, 3, true, "\xEE\x80\x80"},
        {"\xEF\xBF\xBD", 0xFFFD, 3, true, "\xEF\xBF\xBD"},
        {"\xF0\x90\x80\x80", 0x10000, 4, true, "\xF0\x90\x80\x80"},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true, "\xF4\x8F\xBF\xBF"},
        // Overlong forms.
        {"\xC0\x80", 0, 1, false, "\\xC0\\x80"},
        {"\xC1\xBF", 0, 1, false, "\\xC1\\xBF"},
        {"\xE0\x80\xB1", 0, 1, false, "\\xE0\\x80\\xB1"},
        {"\xE0\x9F\xBF", 0, 1, false, "\\xE0\\x9F\\xBF"},
        {"\xF0\x8F\xBF\xBF", 0, 1, false, "\\xF0\\x8F\\xBF\\xBF"},
        // Surrogates.
        {"\xED\xA0\x80", 0, 1, false, "\\xED\\xA0\\x80"},
        {"\xED\xBF\xBF", 0, 1, false, "\\xED\\xBF\\xBF"},
        // Beyond U+10FFFF.
        {"\xF4\x90\x80\x80", 0, 1, false, "\\xF4\\x90\\x80\\x80"},
        {"\xF5\x80\x80\x80", 0, 1, false, "\\xF5\\x80\\x80\\x80"},
        {"\xFF", 0, 1, false, "\\xFF"},
        // A continuation byte alone; sequences cut short by the end or by another character.
        {"\x80z", 0, 1, false, "\\x80z"},
        {"\xE2\x82", 0, 1, false, "\\xE2\\x82"},
        {"\xE2\x82z", 0, 1, false, "\\xE2\\x82z"},
        {"\xF0\x9D\x84", 0, 1, false, "\\xF0\\x9D\\x84"},
        {"\xC3é", 0, 1, false, "\\xC3é"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cite);
        const CaractereUtf8 lu = caractere_utf8(c.octets, 0);
        EXPECT_EQ(lu.valide, c.valide);
        EXPECT_EQ(lu.taille, c.taille);
        if (c.valide) {
            EXPECT_EQ(static_cast<std::uint32_t>(lu.code), static_cast<std::uint32_t>(c.code));
        }
        const bool tout_valide = c.valide && c.taille == c.octets.size();
        EXPECT_EQ(est_utf8(c.octets), tout_valide);
        EXPECT_EQ(citation(c.octets), c.cite);
        EXPECT_TRUE(est_utf8(citation(c.octets)));
    }
    EXPECT_EQ(octet_hexa(0xED), "0xED");
    EXPECT_EQ(octet_hexa(0x07), "0x07");
}

TEST(Texte, LargeurFixeEnCaracteres) {
    EXPECT_EQ(texte_fixe("", 3), "   ");
    EXPECT_EQ(texte_fixe("ab", 4), "ab  ");
    EXPECT_EQ(texte_fixe("abcdef", 4), "abcd");
    EXPECT_EQ(texte_fixe("éàü", 2), "éà");
    EXPECT_EQ(texte_fixe("é", 3), "é  ");
    EXPECT_EQ(texte_nombre_coups(0), "0         ");
    EXPECT_EQ(texte_nombre_coups(2147483647), "2147483647");
}

// The games after 0, 1, 2, ... steps, each writing a given in one more cell and logging a move.
std::vector<Partie> parties_successives(int pas) {
    Partie partie;
    partie.grille_presente = true;
    partie.grille = ListeTextes(std::vector<std::string>(nombre_cases, "0"));
    std::vector<Partie> parties{partie};
    for (int k = 1; k <= pas; ++k) {
        partie.grille.remplace(k, "1" + std::to_string(k % 9 + 1));
        partie.coups.ajoute(std::to_string(k) + "/0");
        parties.push_back(partie);
    }
    return parties;
}

// The undo history's bounds, made small: past the number of steps, or past the size, the oldest
// steps go first; the newest one stays, however big; the present is never lost.
TEST(Historique, BornesDuNombreEtDeLaTaille) {
    const std::vector<Partie> parties = parties_successives(5);
    const struct {
        const char* quoi;
        std::size_t pas_max, octets_max;
        std::size_t gardes; // the steps kept after five
    } cas[] = {
        {"sans borne atteinte", 10, 1u << 20, 5},
        {"trois pas", 3, 1u << 20, 3},
        {"un pas", 1, 1u << 20, 1},
        {"taille d'aucun pas", 10, 1, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Historique historique(c.pas_max, c.octets_max);
        Partie partie = parties[0];
        historique.reinitialise(partie);
        for (std::size_t k = 1; k < parties.size(); ++k) {
            partie = parties[k];
            EXPECT_TRUE(historique.note(partie));
        }
        // Exactly the steps kept can be undone, then redone.
        for (std::size_t k = 1; k <= c.gardes; ++k) {
            ASSERT_TRUE(historique.annule(partie));
            EXPECT_EQ(partie, parties[5 - k]);
        }
        EXPECT_FALSE(historique.annule(partie)) << "the oldest steps are gone";
        EXPECT_EQ(partie, parties[5 - c.gardes]);
        for (std::size_t k = c.gardes; k >= 1; --k) {
            ASSERT_TRUE(historique.retablit(partie));
            EXPECT_EQ(partie, parties[6 - k]);
        }
        EXPECT_FALSE(historique.retablit(partie));
        EXPECT_EQ(partie, parties[5]);
    }

    // A new step forgets what could be redone, and the bound counts what is left.
    Historique historique(2, 1u << 20);
    Partie partie = parties[0];
    historique.reinitialise(partie);
    for (int k = 1; k <= 3; ++k) historique.note(partie = parties[static_cast<std::size_t>(k)]);
    historique.annule(partie);
    historique.annule(partie);
    EXPECT_EQ(partie, parties[1]);
    partie.nom_grille = "autre";
    EXPECT_TRUE(historique.note(partie));
    const Partie autre = partie;
    EXPECT_FALSE(historique.retablit(partie));
    EXPECT_EQ(partie, autre);
    // The current cell alone moving is no step.
    partie.case_courante = 40;
    EXPECT_FALSE(historique.note(partie));
    // One step left to undo, the new one: the step into parties[1] went past the bound.
    EXPECT_TRUE(historique.annule(partie));
    EXPECT_EQ(partie, parties[1]);
    EXPECT_FALSE(historique.annule(partie));
    EXPECT_EQ(partie, parties[1]);
}

} // namespace
} // namespace korvane
