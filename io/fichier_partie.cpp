// Game files, versions 1 and 2. Lines end with LF (a CR before the LF is allowed on reading);
// every line is one of these, in this order:
//
//   Korvane partie 1          the format and its version (1 or 2)
//   nom TEXT                  the grid's name, escaped (below); "nom" alone for no name
//   mode jeu                  or "mode conception"
//   case N                    the current cell, 0 to 80, or -1 for none
//   entree CODE               its code when it became current; "entree" alone for none
//   temps N                   version 2 only: the seconds spent on the grid
//   grille                    then nine lines of nine cell codes separated by one space
//   coups N                   then N lines "index/code", the move log, oldest first
//   fin                       the end: a file without it was cut short
//
// Codes are those of code_valide: "0", "1" or "2" and a digit, "3" and a note. The name escapes
// the backslash as "\\", LF as "\n", CR as "\r", tab as "\t" and every other byte below 32, and
// 127, as "\xHH" (two hex digits); bytes from 128 up (UTF-8) are written as they are. Numbers
// are decimal without leading zeros or sign (but "-1"). Nothing else is allowed: no blank line,
// no spaces around fields, no control byte, no text after "fin". In play mode the current cell
// is not a given. A reader refuses a version it does not know, naming line 1.
//
// Version 2 differs only by its "temps" line. A game whose time is 0 (the clock never ran on it)
// is written as version 1, so that a game played without the clock gives the same bytes as
// before the clock existed, and older readers still open it.
#include "io/fichier_partie.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "io/fichiers.h"
#include "io/lignes.h"
#include "model/grille.h"
#include "model/texte.h"

namespace korvane {

namespace {

// The versions read: from the first to the current one.
constexpr int version_premiere = 1;
constexpr int version_partie = 2;

// The shortest move entry, "0/0" and its LF: no file can hold more entries than its size
// allows.
constexpr std::size_t taille_min_coup = 4;

constexpr char chiffres_hexa[] = "0123456789ABCDEF";

using lignes::cite;
using lignes::Lecteur;
using lignes::nombre;

std::string echappe(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            sortie += "\\\\";
            break;
        case '\n':
            sortie += "\\n";
            break;
        case '\r':
            sortie += "\\r";
            break;
        case '\t':
            sortie += "\\t";
            break;
        default:
            if (octet < 32 || octet == 127) {
                sortie += "\\x";
                sortie += chiffres_hexa[octet >> 4];
                sortie += chiffres_hexa[octet & 15];
            } else {
                sortie += c;
            }
        }
    }
    return sortie;
}

int valeur_hexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// What is wrong with the game as a whole, if anything, beyond each code's own validity.
std::optional<std::string> faute_case_courante(const Partie& partie) {
    if (partie.case_courante < -1 || partie.case_courante >= nombre_cases)
        return "la case courante " + std::to_string(partie.case_courante) +
               " n'est ni -1 ni une case de 0 à 80";
    if (partie.case_courante >= 0 && !partie.mode_conception &&
        static_cast<int>(partie.grille.entrees().size()) == nombre_cases &&
        est_donnee(partie.grille.lit(partie.case_courante)))
        return "la case courante " + std::to_string(partie.case_courante) +
               " est une donnée, ce qui est impossible en mode jeu";
    return std::nullopt;
}

std::optional<std::string> faute_entree(const Partie& partie) {
    if (partie.code_entree.empty()) {
        if (partie.case_courante >= 0)
            return "le code d'entrée manque alors qu'une case est courante";
        return std::nullopt;
    }
    if (!code_valide(partie.code_entree))
        return cite(partie.code_entree) + " n'est pas un code de case valide";
    return std::nullopt;
}

// A move entry's fault: "index/code", index 0 to 80 and a valid code.
std::optional<std::string> faute_coup(std::string_view coup) {
    const std::size_t barre = coup.find('/');
    if (barre == std::string_view::npos)
        return cite(coup) + " n'est pas un coup (« indice/code » attendu)";
    if (const auto indice = nombre(coup.substr(0, barre), nombre_cases - 1); !indice || *indice < 0)
        return cite(coup) + " : l'indice de case doit aller de 0 à 80";
    if (!code_valide(std::string(coup.substr(barre + 1))))
        return cite(coup) + " : " + cite(coup.substr(barre + 1)) +
               " n'est pas un code de case valide";
    return std::nullopt;
}

std::string desechappe(std::string_view texte, const Lecteur& lecteur) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] != '\\') {
            sortie += texte[i];
            continue;
        }
        const char suite = i + 1 < texte.size() ? texte[i + 1] : '\0';
        ++i;
        switch (suite) {
        case '\\':
            sortie += '\\';
            break;
        case 'n':
            sortie += '\n';
            break;
        case 'r':
            sortie += '\r';
            break;
        case 't':
            sortie += '\t';
            break;
        case 'x': {
            const int haut = i + 1 < texte.size() ? valeur_hexa(texte[i + 1]) : -1;
            const int bas = i + 2 < texte.size() ? valeur_hexa(texte[i + 2]) : -1;
            if (haut < 0 || bas < 0)
                lecteur.faute("« \\x » doit être suivi de deux chiffres hexadécimaux");
            sortie += static_cast<char>(haut * 16 + bas);
            i += 2;
            break;
        }
        default:
            // The whole character after the backslash, quoted as a message may hold it.
            lecteur.faute("séquence d'échappement inconnue dans le nom (« \\" +
                          citation(i < texte.size()
                                       ? texte.substr(i, caractere_utf8(texte, i).taille)
                                       : std::string_view()) +
                          " »)");
        }
    }
    return sortie;
}

// Line 1: the format's name and a version that this program reads, returned.
int lit_entete(Lecteur& lecteur) {
    const std::string_view ligne = lecteur.suivante("l'en-tête");
    if (!ligne.starts_with(entete_partie))
        lecteur.faute("ce n'est pas un fichier de partie Korvane (" +
                      cite(std::string(entete_partie) + std::to_string(version_partie)) +
                      " attendu)");
    const std::string_view version = ligne.substr(entete_partie.size());
    const bool chiffres =
        !version.empty() &&
        std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!chiffres) lecteur.faute("numéro de version illisible " + cite(version));
    // Korvane writes its versions without a leading zero: such a number was never written by it,
    // whatever its value, and is no sign of a newer program.
    if (version.size() > 1 && version[0] == '0')
        lecteur.faute("numéro de version " + cite(version) +
                      " mal formé : une version s'écrit sans zéro en tête, et Korvane n'a jamais "
                      "écrit celle-ci");
    for (int connue = version_premiere; connue <= version_partie; ++connue)
        if (version == std::to_string(connue)) return connue;
    // Versions count from 1: a 0 is no newer format either.
    if (version == "0")
        lecteur.faute("version " + cite(version) +
                      " du format de partie inexistante : les versions vont de " +
                      std::to_string(version_premiere) + " à " + std::to_string(version_partie));
    lecteur.faute(
        "version " + cite(version) +
        " du format de partie inconnue : cette version de Korvane lit jusqu'à la version " +
        std::to_string(version_partie) +
        " ; le fichier vient sans doute d'une version plus récente");
}

} // namespace

std::string texte_partie(const Partie& partie) {
    // The writer refuses what the reader would: a file that cannot be read back is no save.
    auto refuse = [](const std::string& quoi) {
        throw ErreurES("Impossible d'enregistrer la partie : " + quoi);
    };
    if (!partie.grille_presente) refuse("il n'y a pas de grille");
    if (partie.grille.nombre() != nombre_cases)
        refuse("la grille a " + std::to_string(partie.grille.nombre()) + " cases au lieu de 81");
    for (const std::string& code : partie.grille.entrees())
        if (!code_valide(code)) refuse(cite(code) + " n'est pas un code de case valide");
    for (const std::string& coup : partie.coups.entrees())
        if (const auto faute = faute_coup(coup)) refuse(*faute);
    if (const auto faute = faute_case_courante(partie)) refuse(*faute);
    if (const auto faute = faute_entree(partie)) refuse(*faute);
    if (partie.temps < 0 || partie.temps > temps_max_partie)
        refuse("le temps de " + std::to_string(partie.temps) + " s n'est pas entre 0 et " +
               std::to_string(temps_max_partie) + " s");

    std::size_t taille = 128 + partie.nom_grille.size() * 2;
    for (const std::string& code : partie.grille.entrees()) taille += code.size() + 1;
    for (const std::string& coup : partie.coups.entrees()) taille += coup.size() + 1;
    std::string texte;
    texte.reserve(taille);
    // Without time to keep, the first version: the same bytes as before the clock existed.
    texte += entete_partie;
    texte += std::to_string(partie.temps > 0 ? version_partie : version_premiere);
    texte += partie.nom_grille.empty() ? "\nnom\n" : "\nnom " + echappe(partie.nom_grille) + "\n";
    texte += partie.mode_conception ? "mode conception\n" : "mode jeu\n";
    texte += "case " + std::to_string(partie.case_courante) + "\n";
    texte += partie.code_entree.empty() ? "entree\n" : "entree " + partie.code_entree + "\n";
    if (partie.temps > 0) texte += "temps " + std::to_string(partie.temps) + "\n";
    texte += "grille\n";
    for (int i = 0; i < nombre_cases; ++i) {
        texte += partie.grille.lit(i);
        texte += i % 9 == 8 ? '\n' : ' ';
    }
    texte += "coups " + std::to_string(partie.coups.nombre()) + "\n";
    for (const std::string& coup : partie.coups.entrees()) {
        texte += coup;
        texte += '\n';
    }
    texte += "fin\n";
    // The reader's limit is the writer's: a bigger file could never be opened again.
    if (texte.size() > taille_max_partie)
        refuse("elle dépasserait la taille maximale d'une partie (" +
               std::to_string(taille_max_partie / (1024 * 1024)) + " Mio)");
    return texte;
}

Partie lit_texte_partie(std::string_view texte, const std::string& nom) {
    Lecteur lecteur(texte, nom);
    if (texte.size() > taille_max_partie) {
        const auto ligne = std::count(texte.begin(), texte.begin() + taille_max_partie, '\n');
        lecteur.faute_ligne(ligne + 1, "le fichier dépasse la taille maximale d'une partie (" +
                                           std::to_string(taille_max_partie / (1024 * 1024)) +
                                           " Mio)");
    }
    const int version = lit_entete(lecteur);

    Partie partie;
    partie.grille_presente = true;
    partie.nom_grille = desechappe(lecteur.valeur("nom", true), lecteur);

    const std::string_view mode = lecteur.valeur("mode", false);
    if (mode != "jeu" && mode != "conception")
        lecteur.faute("mode " + cite(mode) + " inconnu (« jeu » ou « conception » attendu)");
    partie.mode_conception = mode == "conception";

    const std::string_view texte_case = lecteur.valeur("case", false);
    const long long ligne_case = lecteur.ligne();
    const auto indice = nombre(texte_case, nombre_cases - 1);
    if (!indice || *indice < -1)
        lecteur.faute("case courante " + cite(texte_case) + " : -1 ou un indice de 0 à 80 attendu");
    partie.case_courante = static_cast<int>(*indice);

    partie.code_entree = std::string(lecteur.valeur("entree", true));
    if (const auto faute = faute_entree(partie)) lecteur.faute(*faute);

    if (version >= 2) {
        const std::string_view texte_temps = lecteur.valeur("temps", false);
        const auto temps = nombre(texte_temps, temps_max_partie);
        if (!temps || *temps < 0)
            lecteur.faute("temps " + cite(texte_temps) + " : un nombre de secondes de 0 à " +
                          std::to_string(temps_max_partie) + " attendu");
        partie.temps = *temps;
    }

    if (const std::string_view ligne = lecteur.suivante("« grille »"); ligne != "grille")
        lecteur.faute("« grille » attendu, " + cite(ligne) + " trouvé");
    std::vector<std::string> codes;
    codes.reserve(nombre_cases);
    for (int rang = 0; rang < 9; ++rang) {
        std::string_view ligne = lecteur.suivante("une ligne de la grille");
        for (int colonne = 0; colonne < 9; ++colonne) {
            const std::size_t espace = ligne.find(' ');
            if ((espace == std::string_view::npos) != (colonne == 8))
                lecteur.faute("9 codes de case séparés par une espace attendus");
            std::string code(ligne.substr(0, espace));
            if (!code_valide(code)) lecteur.faute(cite(code) + " n'est pas un code de case valide");
            codes.push_back(std::move(code));
            ligne.remove_prefix(espace == std::string_view::npos ? ligne.size() : espace + 1);
        }
    }
    partie.grille = ListeTextes(std::move(codes));
    if (const auto faute = faute_case_courante(partie)) lecteur.faute_ligne(ligne_case, *faute);

    const std::string_view texte_nombre = lecteur.valeur("coups", false);
    const auto nombre_coups =
        nombre(texte_nombre, static_cast<long long>(taille_max_partie / taille_min_coup));
    if (!nombre_coups || *nombre_coups < 0)
        lecteur.faute("nombre de coups " + cite(texte_nombre) + " invalide ou trop grand");
    std::vector<std::string> coups;
    // Never more room than the rest of the text could fill, whatever the count claims.
    coups.reserve(std::min<std::size_t>(static_cast<std::size_t>(*nombre_coups),
                                        texte.size() / taille_min_coup));
    for (long long k = 0; k < *nombre_coups; ++k) {
        const std::string_view coup = lecteur.suivante("un coup");
        if (const auto faute = faute_coup(coup)) lecteur.faute(*faute);
        coups.emplace_back(coup);
    }
    partie.coups = ListeTextes(std::move(coups));

    if (const std::string_view ligne = lecteur.suivante("« fin »"); ligne != "fin")
        lecteur.faute("« fin » attendu, " + cite(ligne) + " trouvé");
    if (!lecteur.fini()) {
        lecteur.suivante("rien");
        lecteur.faute("texte après « fin »");
    }
    return partie;
}

std::optional<EntetePartie> lit_entete_partie(std::string_view debut) {
    try {
        const std::string sans_nom;
        Lecteur lecteur(debut, sans_nom);
        lit_entete(lecteur);
        EntetePartie entete;
        entete.nom_grille = desechappe(lecteur.valeur("nom", true), lecteur);
        const std::string_view mode = lecteur.valeur("mode", false);
        if (mode != "jeu" && mode != "conception") return std::nullopt;
        entete.mode_conception = mode == "conception";
        return entete;
    } catch (const ErreurES&) {
        return std::nullopt;
    }
}

bool est_texte_partie(std::string_view debut) {
    if (!debut.starts_with(entete_partie)) return false;
    const std::string_view reste = debut.substr(entete_partie.size());
    const std::size_t fin = std::min(reste.find_first_of("\r\n"), reste.size());
    return fin > 0 && std::all_of(reste.begin(), reste.begin() + static_cast<std::ptrdiff_t>(fin),
                                  [](char c) { return c >= '0' && c <= '9'; });
}

Partie lit_partie(const std::string& chemin) {
    return lit_texte_partie(lignes::lit_borne(chemin, taille_max_partie), chemin);
}

void enregistre_partie(const std::string& chemin, const Partie& partie) {
    ecrit_atomiquement(chemin, texte_partie(partie));
}

} // namespace korvane
