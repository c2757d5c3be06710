// Statistics files, version 1. Lines end with LF (a CR before the LF is allowed on reading);
// every line is one of these, in this order:
//
//   Korvane statistiques 1    the format and its version
//   then for each level, facile, moyen, difficile, expert, diabolique in that order:
//   niveau NAME               the level
//   commencees N              grids dealt
//   finies N                  grids finished
//   indices N                 hints asked
//   meilleur N                the best time in seconds; "meilleur" alone when none was kept
//   temps N                   then N lines of one time each, in seconds, oldest first
//   fin                       the end: a file without it was cut short
//
// Numbers are decimal without leading zeros or sign. Counts go up to compte_max_statistiques,
// times up to temps_max_statistiques; at most temps_gardes_max times a level, no more than its
// grids finished, none below the best, and a best exactly when there are times. Nothing else is
// allowed: no blank line, no spaces around fields, no control byte, no text after "fin".
#include "io/fichier_statistiques.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

#include "io/fichiers.h"
#include "io/lignes.h"

namespace korvane {

namespace {

using lignes::cite;
using lignes::Lecteur;
using lignes::nombre;

constexpr int version_statistiques = 1;
constexpr const char* format = "fichier de statistiques";

// What is wrong with one level's record, if anything.
std::optional<std::string> faute_niveau(const StatistiquesNiveau& n) {
    for (const long long c : {n.commencees, n.finies, n.indices})
        if (c < 0 || c > compte_max_statistiques)
            return "le nombre " + std::to_string(c) + " n'est pas entre 0 et " +
                   std::to_string(compte_max_statistiques);
    if (n.temps.size() > temps_gardes_max)
        return std::to_string(n.temps.size()) + " temps gardés, au plus " +
               std::to_string(temps_gardes_max) + " permis";
    if (static_cast<long long>(n.temps.size()) > n.finies)
        return std::to_string(n.temps.size()) + " temps pour " + std::to_string(n.finies) +
               " grilles finies";
    if (n.meilleur.has_value() != !n.temps.empty())
        return n.meilleur ? "un meilleur temps sans aucun temps gardé"
                          : "des temps gardés sans meilleur temps";
    for (const long long t : n.temps) {
        if (t < 0 || t > temps_max_statistiques)
            return "le temps de " + std::to_string(t) + " s n'est pas entre 0 et " +
                   std::to_string(temps_max_statistiques) + " s";
        if (t < *n.meilleur)
            return "le temps de " + std::to_string(t) + " s est plus court que le meilleur (" +
                   std::to_string(*n.meilleur) + " s)";
    }
    return std::nullopt;
}

void lit_entete(Lecteur& lecteur) {
    const std::string_view ligne = lecteur.suivante("l'en-tête");
    if (!ligne.starts_with(entete_statistiques))
        lecteur.faute(
            "ce n'est pas un fichier de statistiques Korvane (" +
            cite(std::string(entete_statistiques) + std::to_string(version_statistiques)) +
            " attendu)");
    const std::string_view version = ligne.substr(entete_statistiques.size());
    const bool chiffres =
        !version.empty() &&
        std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!chiffres) lecteur.faute("numéro de version illisible " + cite(version));
    if (version == std::to_string(version_statistiques)) return;
    // Korvane writes its versions without a leading zero, from 1: anything else was never
    // written by it, and is no sign of a newer program.
    if (version[0] == '0')
        lecteur.faute("numéro de version " + cite(version) +
                      " mal formé : Korvane n'a jamais écrit cette version");
    lecteur.faute("version " + cite(version) +
                  " du format de statistiques inconnue : cette version de Korvane lit la version " +
                  std::to_string(version_statistiques) +
                  " ; le fichier vient sans doute d'une version plus récente");
}

long long compte(Lecteur& lecteur, std::string_view cle, long long maximum) {
    const std::string_view texte = lecteur.valeur(cle, false);
    const auto n = nombre(texte, maximum);
    if (!n || *n < 0)
        lecteur.faute(std::string(cle) + " " + cite(texte) + " : un nombre de 0 à " +
                      std::to_string(maximum) + " attendu");
    return *n;
}

} // namespace

std::string texte_statistiques(const Statistiques& statistiques) {
    std::string texte;
    texte += entete_statistiques;
    texte += std::to_string(version_statistiques) + "\n";
    for (int i = 0; i < niveaux_statistiques; ++i) {
        const StatistiquesNiveau& n = statistiques.niveaux[static_cast<std::size_t>(i)];
        const std::string_view nom = noms_niveaux_fichier[static_cast<std::size_t>(i)];
        // The writer refuses what the reader would: a file that cannot be read back is no save.
        if (const auto faute = faute_niveau(n))
            throw ErreurES("Impossible d'enregistrer les statistiques (niveau " + std::string(nom) +
                           ") : " + *faute);
        texte += "niveau " + std::string(nom) + "\n";
        texte += "commencees " + std::to_string(n.commencees) + "\n";
        texte += "finies " + std::to_string(n.finies) + "\n";
        texte += "indices " + std::to_string(n.indices) + "\n";
        texte += n.meilleur ? "meilleur " + std::to_string(*n.meilleur) + "\n" : "meilleur\n";
        texte += "temps " + std::to_string(n.temps.size()) + "\n";
        for (const long long t : n.temps) texte += std::to_string(t) + "\n";
    }
    texte += "fin\n";
    return texte;
}

Statistiques lit_texte_statistiques(std::string_view texte, const std::string& nom) {
    Lecteur lecteur(texte, nom, format);
    if (texte.size() > taille_max_statistiques) {
        const auto ligne = std::count(texte.begin(), texte.begin() + taille_max_statistiques, '\n');
        lecteur.faute_ligne(ligne + 1, "le fichier dépasse la taille maximale des statistiques (" +
                                           std::to_string(taille_max_statistiques / 1024) +
                                           " Kio)");
    }
    lit_entete(lecteur);
    Statistiques statistiques;
    for (int i = 0; i < niveaux_statistiques; ++i) {
        StatistiquesNiveau& n = statistiques.niveaux[static_cast<std::size_t>(i)];
        const std::string_view attendu = noms_niveaux_fichier[static_cast<std::size_t>(i)];
        if (const std::string_view niveau = lecteur.valeur("niveau", false); niveau != attendu)
            lecteur.faute("niveau " + cite(niveau) + " trouvé, « " + std::string(attendu) +
                          " » attendu (les cinq niveaux, dans l'ordre)");
        n.commencees = compte(lecteur, "commencees", compte_max_statistiques);
        n.finies = compte(lecteur, "finies", compte_max_statistiques);
        n.indices = compte(lecteur, "indices", compte_max_statistiques);
        const std::string_view meilleur = lecteur.valeur("meilleur", true);
        const long long ligne_meilleur = lecteur.ligne();
        if (!meilleur.empty()) {
            const auto t = nombre(meilleur, temps_max_statistiques);
            if (!t || *t < 0)
                lecteur.faute("meilleur temps " + cite(meilleur) +
                              " : un nombre de secondes de 0 à " +
                              std::to_string(temps_max_statistiques) + " attendu");
            n.meilleur = *t;
        }
        const long long nombre_temps =
            compte(lecteur, "temps", static_cast<long long>(temps_gardes_max));
        if (nombre_temps > n.finies)
            lecteur.faute(std::to_string(nombre_temps) + " temps pour " + std::to_string(n.finies) +
                          " grilles finies");
        if (n.meilleur.has_value() != (nombre_temps > 0))
            lecteur.faute_ligne(ligne_meilleur, n.meilleur
                                                    ? "un meilleur temps sans aucun temps gardé"
                                                    : "des temps gardés sans meilleur temps");
        n.temps.reserve(static_cast<std::size_t>(nombre_temps));
        for (long long k = 0; k < nombre_temps; ++k) {
            const std::string_view ligne = lecteur.suivante("un temps");
            const auto t = nombre(ligne, temps_max_statistiques);
            if (!t || *t < 0)
                lecteur.faute("temps " + cite(ligne) + " : un nombre de secondes de 0 à " +
                              std::to_string(temps_max_statistiques) + " attendu");
            if (*t < *n.meilleur)
                lecteur.faute("le temps de " + std::to_string(*t) +
                              " s est plus court que le meilleur (" + std::to_string(*n.meilleur) +
                              " s)");
            n.temps.push_back(*t);
        }
    }
    if (const std::string_view ligne = lecteur.suivante("« fin »"); ligne != "fin")
        lecteur.faute("« fin » attendu, " + cite(ligne) + " trouvé");
    if (!lecteur.fini()) {
        lecteur.suivante("rien");
        lecteur.faute("texte après « fin »");
    }
    return statistiques;
}

Statistiques lit_statistiques(const std::string& chemin) {
    return lit_texte_statistiques(lignes::lit_borne(chemin, taille_max_statistiques), chemin);
}

void enregistre_statistiques(const std::string& chemin, const Statistiques& statistiques) {
    ecrit_atomiquement(chemin, texte_statistiques(statistiques));
}

std::string met_de_cote(const std::string& chemin) {
    for (int rang = 1; rang <= 99; ++rang) {
        const std::string cible =
            chemin + ".mis-de-cote" + (rang > 1 ? "-" + std::to_string(rang) : "");
        struct stat infos;
        if (::lstat(cible.c_str(), &infos) == 0) continue;
        if (errno != ENOENT) throw ErreurES("de mettre de côté", chemin, errno);
        if (std::rename(chemin.c_str(), cible.c_str()) != 0)
            throw ErreurES("de mettre de côté", chemin, errno);
        return cible;
    }
    throw ErreurES("de mettre de côté", chemin,
                   "les noms « .mis-de-cote » à « .mis-de-cote-99 » sont tous pris");
}

} // namespace korvane
