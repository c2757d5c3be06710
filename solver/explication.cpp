// The French names of the techniques and the sentence that explains a step.
#include <bit>

#include "model/voisinage.h"
#include "solver/raisonnement.h"

namespace korvane {

const char* nom_technique(Technique t) {
    switch (t) {
    case Technique::derniere_case:
        return "dernière case libre";
    case Technique::singleton_cache_carre:
        return "singleton caché";
    case Technique::singleton_cache_ligne:
        return "singleton caché";
    case Technique::pointage_direct:
        return "pointage direct";
    case Technique::ligne_carre_direct:
        return "interaction ligne-carré directe";
    case Technique::paire_cachee_directe:
        return "paire cachée directe";
    case Technique::singleton_nu:
        return "singleton nu";
    case Technique::triplet_cache_direct:
        return "triplet caché direct";
    case Technique::pointage:
        return "pointage";
    case Technique::ligne_carre:
        return "interaction ligne-carré";
    case Technique::paire_nue:
        return "paire nue";
    case Technique::x_wing:
        return "X-wing";
    case Technique::paire_cachee:
        return "paire cachée";
    case Technique::triplet_nu:
        return "triplet nu";
    case Technique::swordfish:
        return "Swordfish";
    case Technique::triplet_cache:
        return "triplet caché";
    case Technique::deux_liens_forts:
        return "X-chaîne à deux liens forts";
    case Technique::xy_wing:
        return "XY-wing";
    case Technique::xyz_wing:
        return "XYZ-wing";
    case Technique::rectangle_unicite:
        return "rectangle d'unicité";
    case Technique::quadruplet_nu:
        return "quadruplet nu";
    case Technique::jellyfish:
        return "Jellyfish";
    case Technique::trois_liens_forts:
        return "X-chaîne à trois liens forts";
    case Technique::quadruplet_cache:
        return "quadruplet caché";
    case Technique::aile_4:
        return "WXYZ-wing";
    case Technique::bug:
        return "BUG+1";
    case Technique::aile_5:
        return "VWXYZ-wing";
    case Technique::aile_6:
        return "UVWXYZ-wing";
    case Technique::cycle_y:
        return "XY-chaîne en boucle";
    case Technique::cycle:
        return "chaîne alternée en boucle";
    case Technique::x_chaine:
        return "X-chaîne";
    case Technique::xy_chaine:
        return "XY-chaîne";
    case Technique::chaine_forcee:
        return "chaîne alternée";
    case Technique::nishio:
        return "Nishio";
    case Technique::chaines_case:
        return "chaînes forcées d'une case";
    case Technique::chaines_unite:
        return "chaînes forcées d'une unité";
    case Technique::chaine_dynamique:
        return "chaînes forcées dynamiques";
    case Technique::chaines_imbriquees:
        return "chaînes forcées imbriquées";
    }
    return "";
}

namespace {

std::string case_texte(int c) {
    return "ligne " + std::to_string(ligne_de(c) + 1) + ", colonne " +
           std::to_string(colonne_de(c) + 1);
}

std::string unite_texte(int u) {
    if (u < 9) return "la ligne " + std::to_string(u + 1);
    if (u < 18) return "la colonne " + std::to_string(u - 8);
    return "le carré " + std::to_string(u - 17);
}

std::string chiffres_texte(unsigned m, const char* et = " et ") {
    std::string s;
    const int n = std::popcount(m);
    int i = 0;
    for (unsigned x = m; x; x &= x - 1, ++i) {
        if (i) s += i == n - 1 ? et : ", ";
        s += std::to_string(std::countr_zero(x) + 1);
    }
    return s;
}

std::string cases_texte(const std::array<std::uint16_t, 81>& masques) {
    std::string s;
    for (int c = 0; c < 81; ++c) {
        if (!masques[c]) continue;
        if (!s.empty()) s += " ; ";
        s += case_texte(c);
    }
    return s;
}

// "le 5 de ligne 2, colonne 7 et le 3 de ligne 4, colonne 1"
std::string retraits_texte(const Etape& e) {
    std::string s;
    int n = 0;
    for (int c = 0; c < 81; ++c)
        if (e.retraits[c]) ++n;
    int i = 0;
    for (int c = 0; c < 81; ++c) {
        if (!e.retraits[c]) continue;
        if (i) s += i == n - 1 ? " et " : ", ";
        ++i;
        const unsigned m = e.retraits[c];
        s += std::popcount(m) > 1 ? "les " : "le ";
        s += chiffres_texte(m) + " de " + case_texte(c);
    }
    return s;
}

std::string conclusion(const Etape& e) {
    if (e.case_placee >= 0)
        return "la case " + case_texte(e.case_placee) + " reçoit le " + std::to_string(e.chiffre);
    return "on retire " + retraits_texte(e);
}

std::string noeud_texte(int n) {
    const int k = n / 2, c = k / 9, d = k % 9 + 1;
    return "le " + std::to_string(d) + (n & 1 ? " est en " : " n'est pas en ") + case_texte(c);
}

} // namespace

std::string explique(const Etape& e) {
    const std::string nom = nom_technique(e.technique);
    const std::string d = e.chiffres ? chiffres_texte(e.chiffres) : std::to_string(e.chiffre);
    switch (e.technique) {
    case Technique::derniere_case:
        return "Dans " + unite_texte(e.unite) + ", seule la case " + case_texte(e.case_placee) +
               " est libre et reçoit le " + std::to_string(e.chiffre) + " : " + nom + ".";
    case Technique::singleton_cache_carre:
    case Technique::singleton_cache_ligne:
        return "Dans " + unite_texte(e.unite) + ", le " + std::to_string(e.chiffre) +
               " ne peut aller qu'en " + case_texte(e.case_placee) + " : " + nom + ".";
    case Technique::singleton_nu:
        return "En " + case_texte(e.case_placee) + ", seul le " + std::to_string(e.chiffre) +
               " reste possible : " + nom + ".";
    case Technique::pointage:
    case Technique::ligne_carre:
        return "Dans " + unite_texte(e.unite) + ", le " + d + " ne peut aller que dans " +
               unite_texte(e.unite2) + " : " + conclusion(e) + " : " + nom + ".";
    case Technique::pointage_direct:
    case Technique::ligne_carre_direct:
        return "Dans " + unite_texte(e.unite) + ", le " + d + " ne peut aller que sur les cases " +
               cases_texte(e.appuis) + " ; il ne reste alors dans " + unite_texte(e.unite2) +
               " qu'une place pour le " + std::to_string(e.chiffre) + " : " + conclusion(e) +
               " : " + nom + ".";
    case Technique::paire_cachee_directe:
    case Technique::triplet_cache_direct:
        return "Dans " + unite_texte(e.unite) + ", les " + d +
               " ne peuvent aller que sur les cases " + cases_texte(e.appuis) +
               " ; il ne reste alors dans " + unite_texte(e.unite2) + " qu'une place pour le " +
               std::to_string(e.chiffre) + " : " + conclusion(e) + " : " + nom + ".";
    case Technique::paire_nue:
    case Technique::triplet_nu:
    case Technique::quadruplet_nu:
        return "Dans " + unite_texte(e.unite) + ", les cases " + cases_texte(e.appuis) +
               " ne contiennent que les " + d + " : " + conclusion(e) + " : " + nom + ".";
    case Technique::paire_cachee:
    case Technique::triplet_cache:
    case Technique::quadruplet_cache:
        return "Dans " + unite_texte(e.unite) + ", les " + d +
               " ne peuvent aller que sur les cases " + cases_texte(e.appuis) + " : " +
               conclusion(e) + " : " + nom + ".";
    case Technique::x_wing:
    case Technique::swordfish:
    case Technique::jellyfish:
        return "Le " + d + " ne peut aller que sur les cases " + cases_texte(e.appuis) +
               ", sur autant de lignes que de colonnes : " + conclusion(e) + " : " + nom + ".";
    case Technique::bug:
        if (e.case_placee < 0)
            return "Sans le " + d +
                   " dans l'une des cases à trois candidats, toutes les cases libres n'en "
                   "auraient que deux et la grille aurait deux solutions : " +
                   conclusion(e) + " : " + nom + ".";
        return "Toutes les cases libres sauf une n'ont que deux candidats : sans le " +
               std::to_string(e.chiffre) + " en " + case_texte(e.case_placee) +
               ", la grille aurait deux solutions : " + conclusion(e) + " : " + nom + ".";
    case Technique::rectangle_unicite:
        return "Les cases " + cases_texte(e.appuis) + " formeraient un rectangle de " + d +
               " interchangeables, et la grille deux solutions : " + conclusion(e) + " : " + nom +
               ".";
    case Technique::deux_liens_forts:
    case Technique::trois_liens_forts:
        return "Le " + d +
               " est lié par des liens forts (seules places d'une unité) sur les cases " +
               cases_texte(e.appuis) +
               " : l'une des deux extrémités de la chaîne le porte : " + conclusion(e) + " : " +
               nom + ".";
    case Technique::xy_wing:
    case Technique::xyz_wing:
    case Technique::aile_4:
    case Technique::aile_5:
    case Technique::aile_6:
        return "Les cases " + cases_texte(e.appuis) +
               " ont entre elles autant de candidats que de cases, et " +
               (std::popcount(static_cast<unsigned>(e.chiffres)) > 1 ? "les " : "le ") + d +
               " y est forcément placé : " + conclusion(e) + " : " + nom + ".";
    case Technique::cycle_y:
    case Technique::cycle:
        return "Les candidats des cases " + cases_texte(e.appuis) +
               " forment une boucle où liens forts et faibles alternent : chaque lien faible "
               "devient fort : " +
               conclusion(e) + " : " + nom + ".";
    case Technique::x_chaine:
    case Technique::xy_chaine:
    case Technique::chaine_forcee:
    case Technique::nishio:
    case Technique::chaine_dynamique:
    case Technique::chaines_imbriquees: {
        if (e.longueur == 0)
            return "Chaque hypothèse sur les cases " + cases_texte(e.appuis) +
                   " mène au même point : " + conclusion(e) + " : " + nom + ".";
        std::string s = "Si l'on suppose que " + noeud_texte(e.chaine[0]) + ", alors ";
        const int fin1 = e.separation ? e.separation : e.longueur;
        for (int i = 1; i < fin1; ++i) s += (i > 1 ? ", donc " : "") + noeud_texte(e.chaine[i]);
        if (e.separation) {
            s += " ; mais aussi ";
            for (int i = e.separation + 1; i < e.longueur; ++i)
                s += (i > e.separation + 1 ? ", donc " : "") + noeud_texte(e.chaine[i]);
        }
        if (fin1 == 1 && !e.separation)
            s += "une case ou une unité se retrouve sans chiffre possible";
        return s + " : c'est une contradiction, " + conclusion(e) + " : " + nom + ".";
    }
    case Technique::chaines_case:
    case Technique::chaines_unite:
        if (e.unite >= 0)
            return "Où que soit le " + d + " dans " + unite_texte(e.unite) + " (" +
                   cases_texte(e.appuis) +
                   "), les chaînes qui en partent mènent au même point : " + conclusion(e) + " : " +
                   nom + ".";
        for (int c = 0; c < 81; ++c)
            if (e.appuis[c])
                return "Quel que soit le chiffre de la case " + case_texte(c) + " (" +
                       chiffres_texte(e.appuis[c], " ou ") +
                       "), les chaînes qui en partent mènent au même point : " + conclusion(e) +
                       " : " + nom + ".";
        return conclusion(e) + " : " + nom + ".";
    default:
        return "Les cases " + cases_texte(e.appuis) + " (" + d + ") : " + conclusion(e) + " : " +
               nom + ".";
    }
}

} // namespace korvane
