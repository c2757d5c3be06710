// The French names of the techniques and the sentence that explains a step.
#include <algorithm>
#include <bit>
#include <cctype>
#include <vector>

#include "model/voisinage.h"
#include "solver/figure.h"
#include "solver/raisonnement.h"

namespace korvane {

// Names are lower case because some callers put them after an article; explique capitalizes the
// first byte itself, which works because each name starts with an ASCII letter. A name does not
// identify a technique: both hidden singles share one. The switch has no default, so a compiler
// can warn about an enumerator without a name, and the empty string is left for values outside the
// enumeration.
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

// "L5C2": row 5, column 2, as players write a cell.
std::string case_texte(int c) {
    // Both coordinates run from 0 to 8, so adding them to '1' gives one digit character each, and
    // the text has exactly four characters.
    return {'L', static_cast<char>('1' + ligne_de(c)), 'C', static_cast<char>('1' + colonne_de(c))};
}

// Units are numbered 0 to 8 for rows, 9 to 17 for columns and 18 to 26 for boxes. The offsets
// bring each kind back to 1 to 9: unit 9 is column 1, unit 18 is box 1, unit 26 is box 9.
std::string unite_texte(int u) {
    if (u < 9) return "la ligne " + std::to_string(u + 1);
    if (u < 18) return "la colonne " + std::to_string(u - 8);
    return "le carré " + std::to_string(u - 17);
}

// "de la ligne 3", "du carré 4".
std::string de_unite(int u) {
    // French contracts "de le" to "du", so a box can't reuse unite_texte as rows and columns do.
    return u < 18 ? "de " + unite_texte(u) : "du carré " + std::to_string(u - 17);
}

// "a, b et c": commas, and `et` before the last.
std::string liste(const std::vector<std::string>& mots, const char* et = " et ") {
    std::string s;
    for (size_t i = 0; i < mots.size(); ++i) {
        // The first word gets no separator, so a single word comes out bare and an empty list
        // gives an empty string. With two words only `et` is used. Callers pass " ou " or " puis "
        // to change that last joint alone.
        if (i) s += i + 1 == mots.size() ? et : ", ";
        s += mots[i];
    }
    return s;
}

// Bit 0 stands for digit 1. Each turn reads the lowest set bit and x &= x - 1 clears it, so digits
// come out in ascending order: mask 160 has bits 5 and 7 and gives "6 et 8". The mask need not
// hold digits: poisson passes sets of row or column indices through it.
std::string chiffres_texte(unsigned m, const char* et = " et ") {
    std::vector<std::string> mots;
    for (unsigned x = m; x; x &= x - 1) mots.push_back(std::to_string(std::countr_zero(x) + 1));
    return liste(mots, et);
}

// "le 5" or "les 6 et 8".
std::string les_chiffres(unsigned m) {
    // An empty mask would leave the article with nothing after it, so callers pass at least one
    // digit.
    return (std::popcount(m) > 1 ? "les " : "le ") + chiffres_texte(m);
}

// Serves the supports and the removals alike: a cell belongs to the list as soon as its mask is
// not zero. The cells come out in index order, not in the order the reasoning met them, which is
// why chains and loops build their lists from e.chaine instead.
std::vector<int> cases_de(const std::array<std::uint16_t, 81>& masques) {
    std::vector<int> cases;
    for (int c = 0; c < 81; ++c)
        if (masques[c]) cases.push_back(c);
    return cases;
}

std::string cases_texte(const std::vector<int>& cases, const char* et = " et ") {
    std::vector<std::string> mots;
    for (int c : cases) mots.push_back(case_texte(c));
    return liste(mots, et);
}

std::string cases_texte(const std::array<std::uint16_t, 81>& masques) {
    return cases_texte(cases_de(masques));
}

// The cells with their candidates: "L2C2 (4 ou 7)".
std::string cases_candidats(const std::vector<int>& cases, const Etape& e) {
    // The candidates shown are those the step recorded in its supports, so the cells passed here
    // must be support cells; another cell would get empty parentheses.
    std::vector<std::string> mots;
    for (int c : cases)
        mots.push_back(case_texte(c) + " (" + chiffres_texte(e.appuis[c], " ou ") + ")");
    return liste(mots);
}

// "le 5 de L1C4 et L2C5, et les 6 et 8 de L4C1": the cells grouped by the digits they lose, so
// that a digit removed from several cells is named once.
std::string retraits_texte(const Etape& e) {
    // Parallel vectors: masques[g] is the set of digits that all the cells of groupes[g] lose.
    // Groups appear in the order of their first cell.
    std::vector<std::uint16_t> masques;
    std::vector<std::vector<int>> groupes;
    for (int c = 0; c < 81; ++c) {
        const std::uint16_t m = e.retraits[c];
        if (!m) continue;
        // Groups match on the whole mask. A cell that loses the 5 and another that loses the 5 and
        // the 6 stay in two groups, and the 5 is then named in both.
        size_t g = 0;
        while (g < masques.size() && masques[g] != m) ++g;
        if (g == masques.size()) {
            masques.push_back(m);
            groupes.emplace_back();
        }
        groupes[g].push_back(c);
    }
    std::vector<std::string> parties;
    for (size_t g = 0; g < groupes.size(); ++g)
        parties.push_back(les_chiffres(masques[g]) + " de " + cases_texte(groupes[g]));
    // The parts may hold " et " themselves, so the last one is set off with a comma as well.
    return liste(parties, ", et ");
}

// A negative case_placee means the step places nothing, and the sentence then lists the removals.
// When a step places a digit, its removals are not mentioned.
std::string conclusion(const Etape& e) {
    if (e.case_placee >= 0)
        return "La case " + case_texte(e.case_placee) + " reçoit donc le " +
               std::to_string(e.chiffre) + ".";
    return "On retire donc " + retraits_texte(e) + ".";
}

// "Dans la ligne 5, le 3 n'a alors plus qu'une place. La case L5C2 reçoit donc le 3."
std::string singleton_final(const Etape& e) {
    // Used by the direct techniques, which end in a placement: unite2 is the unit where the digit
    // has one place left. When it is the unit the sentence already named, "y" refers back to it
    // instead of naming it again. The text starts with a space because it is appended to a
    // finished sentence.
    const std::string v = std::to_string(e.chiffre);
    if (e.unite2 == e.unite) return " Le " + v + " n'y a alors plus qu'une place. " + conclusion(e);
    return " Dans " + unite_texte(e.unite2) + ", le " + v + " n'a alors plus qu'une place. " +
           conclusion(e);
}

// "L6C1 prend le 6" or "L2C1 perd le 6".
std::string noeud_texte(int n) {
    // A node packs a candidate and its state: n = 2 * (9 * cell + digit - 1) + state, where an odd
    // n means the cell takes the digit. For n = 821, k is 410, the cell is 45 and the digit is 6,
    // hence "L6C1 prend le 6". It follows that n / 18 is the cell and n / 2 % 9 the digit less
    // one, the forms used throughout the functions below.
    const int k = n / 2, c = k / 9, d = k % 9 + 1;
    return case_texte(c) + (n & 1 ? " prend le " : " perd le ") + std::to_string(d);
}

// The consequences of a chain's nodes [debut, fin) in order: "A, B puis C", a long chain in
// several sentences of at most eight links ("A, ..., H. Puis I puis J").
std::string suite_texte(const Etape& e, int debut, int fin) {
    constexpr int par_phrase = 8;
    std::string s;
    // Each pass writes one sentence, and min cuts the last one short. For the range [1, 11), the
    // first sentence takes nodes 1 to 8 and the second nodes 9 and 10. The final full stop is left
    // to the caller, and an empty range gives an empty string.
    for (int d = debut; d < fin; d += par_phrase) {
        std::vector<std::string> mots;
        for (int i = d; i < std::min(fin, d + par_phrase); ++i)
            mots.push_back(noeud_texte(e.chaine[i]));
        s += (d == debut ? "" : ". Puis ") + liste(mots, " puis ");
    }
    return s;
}

// The ends of a chain of strong links in order, as the engine records them: one candidate per
// cell, the first cell of each end marked. A grouped end reads "L4C7/L4C8".
std::vector<std::string> bouts_de_liens(const Etape& e) {
    std::vector<std::string> bouts;
    for (int i = 0; i < e.longueur; ++i) {
        const std::string c = case_texte(e.chaine[i] / 18);
        // An odd node opens a new end; an even one is a further cell of the current end and is
        // joined with a slash. The test on bouts.empty() keeps back() from being called on an
        // empty vector if the first node is even.
        if (e.chaine[i] & 1 || bouts.empty())
            bouts.push_back(c);
        else
            bouts.back() += "/" + c;
    }
    return bouts;
}

// The cells of a loop in order, each once.
std::vector<int> cases_de_boucle(const Etape& e) {
    std::vector<int> cases;
    for (int i = 0; i < e.longueur; ++i) {
        const int c = e.chaine[i] / 18;
        // Nodes of one cell may occur more than once in the chain, so a cell is kept at its first
        // appearance. The search is linear, which costs little on chains of this size.
        if (std::find(cases.begin(), cases.end(), c) == cases.end()) cases.push_back(c);
    }
    return cases;
}

// French keeps the singular for 0 as well as for 1, hence n > 1 and not n != 1.
std::string nombre_texte(int n, const char* singulier, const char* pluriel) {
    return std::to_string(n) + " " + (n > 1 ? pluriel : singulier);
}

// Spelled out for the set sizes 2 to 4, with noms[0] standing for 2; other numbers fall back to
// figures, so the table is never read out of range.
std::string nombre_en_lettres(int n) {
    static const char* const noms[] = {"deux", "trois", "quatre"};
    return n >= 2 && n <= 4 ? noms[n - 2] : std::to_string(n);
}

// The other unit that holds all the cells a pointing or a claiming rests on: the line of a box's
// places, the box of a line's.
int unite_commune(const Etape& e) {
    // A row or column looks among the boxes, 18 to 26, and a box among the rows and then the
    // columns, 0 to 17. For box 3 with supports L1C7 and L1C8, unit 0 already holds both and row 1
    // is returned. If no unit holds all the cells, the step's own unit comes back, so the result
    // can always be printed.
    const std::vector<int> cases = cases_de(e.appuis);
    for (int u = e.unite < 18 ? 18 : 0; u < (e.unite < 18 ? 27 : 18); ++u) {
        bool toutes = true;
        for (int c : cases) toutes = toutes && dans_unite(c, u);
        if (toutes) return u;
    }
    return e.unite;
}

std::string poisson(const Etape& e) {
    // The kind of e.unite tells which way the fish lies: a row index makes the rows the base and
    // the columns the cover, a larger one swaps them. The lines themselves are collected from the
    // supports.
    const bool en_lignes = e.unite < 9;
    unsigned bases = 0, couvertures = 0;
    for (int c : cases_de(e.appuis)) {
        // Sets of line indices from 0, in the same form as digit masks, so chiffres_texte prints
        // them from 1. Supports L2C3, L2C7, L6C3 and L6C7 with rows as base set bits 1 and 5, then
        // 2 and 6: rows "2 et 6", columns "3 et 7".
        bases |= 1u << (en_lignes ? ligne_de(c) : colonne_de(c));
        couvertures |= 1u << (en_lignes ? colonne_de(c) : ligne_de(c));
    }
    const std::string d = chiffres_texte(e.chiffres);
    const char* base = en_lignes ? "lignes" : "colonnes";
    const char* couverture = en_lignes ? "colonnes" : "lignes";
    return "le " + d + " n'a, dans les " + base + " " + chiffres_texte(bases) +
           " (base), de place que dans les " + couverture + " " + chiffres_texte(couvertures) +
           " (couverture). Chacune de ces " + couverture + " a son " + d + " dans ces " + base +
           ". " + conclusion(e);
}

std::string aile(const Etape& e) {
    // The count announced is that of the union of the support candidates, not their sum: a pivot
    // with 1 and 2 and pincers with 1 and 3, and 2 and 3, have three digits between them.
    const std::vector<int> cases = cases_de(e.appuis);
    unsigned tous = 0;
    for (int c : cases) tous |= e.appuis[c];
    const std::string compte = " n'ont à elles toutes que " +
                               nombre_texte(std::popcount(tous), "chiffre", "chiffres") + ".";
    // Three wordings follow: a pivot with its pincers, cells split between a unit and the outside,
    // or a plain list. resume_etape asks the same function, so the sentence and the summary name
    // the same pivot.
    const int pivot = pivot_de_l_aile(e);
    std::string s;
    if (pivot >= 0) {
        std::vector<int> pinces;
        for (int c : cases)
            if (c != pivot) pinces.push_back(c);
        s = "le pivot " + cases_candidats({pivot}, e) + " voit les pinces " +
            cases_candidats(pinces, e) + ". Ces " + std::to_string(cases.size()) + " cases" +
            compte;
    } else if (e.unite >= 0) {
        std::vector<int> dedans, dehors;
        // The conditional picks one of the two vectors by reference, and push_back then acts on
        // it. Each support cell therefore lands in exactly one of them.
        for (int c : cases) (dans_unite(c, e.unite) ? dedans : dehors).push_back(c);
        s = "les cases " + cases_candidats(dedans, e) + " " + de_unite(e.unite) +
            (dehors.size() > 1 ? " et les cases " : " et la case ") + cases_candidats(dehors, e) +
            compte;
    } else {
        s = "les cases " + cases_candidats(cases, e) + compte;
    }
    // e.chiffres holds the digits that one of the wing's cells must carry, and so those that can
    // be removed from outside it. More than one needs the plural wording.
    const unsigned z = e.chiffres;
    s += std::popcount(z) > 1
             ? " Chacun des " + chiffres_texte(z) + " est donc forcément dans l'une d'elles."
             : " Le " + chiffres_texte(z) + " est donc forcément dans l'une d'elles.";
    // Writes the removals directly instead of calling conclusion, because the sentence before
    // already has "donc". It expects a step that removes candidates, not one that places a digit.
    return s + " On retire " + retraits_texte(e) + ".";
}

// Picks one of several arguments by where the removals fall. A single target among the corners
// loses digits because it is the odd corner out; otherwise two roof cells are named and the unit,
// if there is one, decides between a strong link and a naked set. The cases are tested from the
// most specific to the most general, so their order matters.
std::string rectangle(const Etape& e) {
    const std::vector<int> coins = cases_de(e.appuis);
    const std::string ab = les_chiffres(e.chiffres);
    std::string s = "les cases " + cases_texte(coins) +
                    (coins.size() == 4 ? " forment un rectangle." : " forment une boucle.");
    s += " Les " + chiffres_texte(e.chiffres) +
         " ne peuvent y être seuls : ils s'y échangeraient, et la grille aurait deux solutions.";
    const std::vector<int> cibles = cases_de(e.retraits);
    // True when every cell that loses a candidate is itself a corner, that is, when its support
    // mask is not zero.
    bool dedans = true;
    for (int c : cibles) dedans = dedans && e.appuis[c];
    if (dedans && cibles.size() == 1)
        return s + " Seule la case " + case_texte(cibles[0]) +
               " a d'autres candidats. On lui retire donc " + les_chiffres(e.retraits[cibles[0]]) +
               ".";
    // The roof: the corners that have more than the two digits.
    std::vector<int> toit;
    // With a unit, the roof is the corners inside it. Without one, it is the corners that are
    // peers of every target, since a removal rests on both roof cells seeing the cell.
    if (e.unite >= 0) {
        for (int c : coins)
            if (dans_unite(c, e.unite)) toit.push_back(c);
    } else {
        for (int c : coins) {
            bool vue = true;
            for (int t : cibles) vue = vue && sont_pairs(c, t);
            if (vue) toit.push_back(c);
        }
    }
    // The cells are named only when exactly two were found; any other count falls back to a
    // wording that stays right without them.
    const std::string deux = toit.size() == 2 ? "des cases " + cases_texte(toit)
                                              : "des deux cases qui ont d'autres candidats";
    if (dedans && e.unite >= 0) {
        // The digit removed from the first target stands for all the targets, and d is the other
        // digit of the pair. With the pair 2 and 7 and the 7 removed, e.chiffres is 66, o is 64
        // and d is 2, which prints as "2": the unit ties the 2 to the roof, so neither roof cell
        // can keep the 7 without allowing the swap. At least one target is required here, since
        // cibles[0] is read.
        const unsigned o = e.retraits[cibles[0]];
        const unsigned d = e.chiffres & ~o;
        return s + " Dans " + unite_texte(e.unite) + ", le " + chiffres_texte(d) +
               " n'a de place qu'en " + cases_texte(toit) + ". L'une d'elles porte donc le " +
               chiffres_texte(d) + ", et aucune ne peut garder le " + chiffres_texte(o) + ". " +
               conclusion(e);
    }
    // The roof's extra candidates act together as one cell of a naked set in this unit, so the
    // removals fall on cells other than the corners.
    if (e.unite >= 0)
        return s + " L'une " + deux + " porte donc un autre chiffre. Avec d'autres cases " +
               de_unite(e.unite) + ", leurs autres candidats forment un ensemble nu. " +
               conclusion(e);
    // Without a unit, both roof cells share one extra candidate. Since one of them must carry it,
    // the targets that see both lose it, and the union of the removals is that digit.
    unsigned z = 0;
    for (int c : cibles) z |= e.retraits[c];
    return s + " L'une " + deux + " porte donc le " + chiffres_texte(z) +
           ", leur seul autre candidat. " + conclusion(e);
}

// Words a chain from the step alone, without the links' reasons: chaine_justifiee is the fuller
// form, used when the reasoning could be rebuilt. Node 0 is the assumption, and what follows leads
// to a contradiction that proves its opposite.
std::string chaine(const Etape& e) {
    // No nodes were recorded, so there is no first node to read; the sentence names just the cells
    // assumed upon.
    if (e.longueur == 0)
        return "chaque hypothèse sur les cases " + cases_texte(e.appuis) + " mène au même point. " +
               conclusion(e);
    const int depart = e.chaine[0];
    const std::string dd = std::to_string(depart / 2 % 9 + 1);
    const std::string c0 = case_texte(depart / 18);
    std::string s = depart & 1 ? "supposons le " + dd + " en " + c0 + "."
                               : "supposons que " + c0 + " n'ait pas le " + dd + ".";
    // separation is the index where a second chain starts in the same array, and 0 means there is
    // one chain. Each chain begins with its own copy of the assumption, so the consequences start
    // at index 1 of each.
    const int fin1 = e.separation ? e.separation : e.longueur;
    if (e.separation) {
        // The links both chains start with are stated once.
        int commun = 1;
        // Extends the shared start while the two chains agree, but leaves at least one node to
        // each so that neither half of the sentence is empty. With separation 5 and longueur 9,
        // and nodes 1 and 2 equal to nodes 6 and 7, commun stops at 3: nodes 1 and 2 are shared,
        // then 3 and 4 on one side and 8 on the other.
        while (commun + 1 < fin1 && e.separation + commun + 1 < e.longueur &&
               e.chaine[commun] == e.chaine[e.separation + commun])
            ++commun;
        if (commun > 1) s += " Alors " + suite_texte(e, 1, commun) + ".";
        s += " D'une part, " + suite_texte(e, commun, fin1) + ".";
        s += " D'autre part, " + suite_texte(e, e.separation + commun, e.longueur) + ".";
        // The contradiction lies between the last nodes of the two chains. The cell is named when
        // they share it; two ends in different cells, such as one digit twice in a unit, get the
        // shorter sentence.
        const int a = e.chaine[fin1 - 1] / 18, b = e.chaine[e.longueur - 1] / 18;
        s += a == b ? " Les deux suites se contredisent en " + case_texte(a) + "."
                    : " Les deux suites se contredisent.";
    } else if (fin1 == 1) {
        // The assumption is the only node, so there are no consequences to list.
        s += " Une case ou une unité se retrouve alors sans chiffre possible.";
    } else {
        s += " Alors " + suite_texte(e, 1, fin1) + ". C'est impossible.";
    }
    return s + " " + conclusion(e);
}

// A link as a sentence states it: "L6C1 prend le 6", with what leaves it when more than one
// earlier link does: "(seul candidat)", "(seule place de la ligne 3)".
std::string maillon_texte(const Maillon& m) {
    std::string s = noeud_texte(m.noeud);
    // With a single earlier link the reason is plain from the order of the clauses, so the rule is
    // added only when several links combine.
    if (m.appuis.size() > 1 && m.regle == Regle::case_seule) s += " (seul candidat)";
    if (m.appuis.size() > 1 && m.regle == Regle::unite_seule)
        s += " (seule place " + de_unite(m.unite) + ")";
    // "L4C5 perd le 3 (pointage dans le carré 5)", "(intersection de la ligne 6 et du carré
    // 5)", "(paire dans la ligne 2)".
    if (m.regle == Regle::intersection)
        s += m.unite >= 18
                 ? " (pointage dans " + unite_texte(m.unite) + ")"
                 : " (intersection " + de_unite(m.unite) + " et " + de_unite(m.unite2) + ")";
    if (m.regle == Regle::paire) s += " (paire dans " + unite_texte(m.unite) + ")";
    return s;
}

// Links are stated a few to a sentence, in order.
constexpr std::size_t maillons_par_phrase = 6;

// Declared ahead because the two functions call each other: a chain may hold a nested link, whose
// text is itself a chain. The recursion goes as deep as the nesting and ends at a chain that has
// no nested links.
std::string suite_de_maillons(const Raisonnement& r, const Suite& suite, std::size_t debut,
                              const std::string& ouverture);

// A link a nested chain sets, in its own sentences: the opposite assumed, the chain, its
// contradiction.
std::string sous_chaine_texte(const Raisonnement& r, const Maillon& m) {
    // sous_chaine is an index into r.sous_chaines and is read only for links whose rule is
    // Regle::sous_chaine; the caller checks that first.
    const Suite& sous = r.sous_chaines[static_cast<std::size_t>(m.sous_chaine)];
    const int k = m.noeud / 2, c = k / 9;
    const std::string d = std::to_string(k % 9 + 1);
    std::string s = "Si " + case_texte(c) + " avait le " + d + " :";
    // Link 0 of the nested chain is the assumption stated just above, so the text starts at link 1
    // and needs no opening word.
    s += suite_de_maillons(r, sous, 1, "");
    return s;
}

// Tests the most precise description first: an emptied cell, then a digit with no place left in a
// unit, then a general wording when no link is recorded, and last a candidate both set and
// removed. The result is a clause without capital or full stop, which suite_de_maillons adds.
std::string contradiction_texte(const Raisonnement& r, const Suite& suite) {
    if (suite.case_vide >= 0)
        return "la case " + case_texte(suite.case_vide) + " n'a plus aucun candidat";
    if (suite.unite_vide >= 0 && !suite.contradiction.empty()) {
        // The Suite gives the unit but not the digit, so the digit is read from the first link of
        // the contradiction.
        const int d = r.maillons[static_cast<std::size_t>(suite.contradiction[0])].noeud / 2 % 9;
        return "le " + std::to_string(d + 1) + " n'a plus de place dans " +
               unite_texte(suite.unite_vide);
    }
    if (suite.contradiction.empty()) return "une case ou une unité n'a plus de chiffre possible";
    const int k = r.maillons[static_cast<std::size_t>(suite.contradiction[0])].noeud / 2;
    return case_texte(k / 9) + " devrait à la fois prendre et perdre le " +
           std::to_string(k % 9 + 1);
}

// The links of a chain from `debut` in sentences: "Alors A ; B ; C. Puis D." (`ouverture`
// before the first when not empty), a nested link in sentences of its own; then the chain's
// contradiction, when it has one.
std::string suite_de_maillons(const Raisonnement& r, const Suite& suite, std::size_t debut,
                              const std::string& ouverture) {
    // Clauses gather in mots and phrase() turns them into a sentence, either when the limit is
    // reached, before a nested chain, or at the end. premiere records whether anything has been
    // written yet, which decides between the opening word and "Puis".
    std::string s;
    std::vector<std::string> mots;
    bool premiere = true;
    auto phrase = [&] {
        // Makes the call harmless when nothing is waiting, as after a nested link or when the last
        // sentence was just full; otherwise a lone full stop would appear.
        if (mots.empty()) return;
        s += premiere && !ouverture.empty() ? " " + ouverture + " "
             : premiere                     ? std::string(" ")
                                            : std::string(" Puis ");
        // Clauses apart by semicolons: a clause may hold a list of its own.
        for (std::size_t i = 0; i < mots.size(); ++i) s += (i ? " ; " : "") + mots[i];
        s += ".";
        mots.clear();
        premiere = false;
    };
    auto maillon = [&](std::size_t i) -> const Maillon& {
        return r.maillons[static_cast<std::size_t>(suite.maillons[i])];
    };
    for (std::size_t i = debut; i < suite.maillons.size();) {
        const Maillon& m = maillon(i);
        if (m.regle == Regle::sous_chaine) {
            // The clauses waiting must be written before the nested chain, or the text would give
            // links in the wrong order. Clearing premiere afterwards makes the next sentence start
            // with "Puis".
            phrase();
            s += " " + sous_chaine_texte(r, m) + " Donc " + noeud_texte(m.noeud) + ".";
            premiere = false;
            ++i;
            continue;
        }
        // The candidates one true link rules out, said at once: "L1C1 perd les 2, 5 et 7",
        // "L1C5 et L3C1 perdent le 1".
        std::size_t j = i + 1;
        // Only neighbouring links with the same rule and the same supports are merged. For
        // exclusion they must share the cell and differ in digit; for voisin they must share the
        // digit and differ in cell. Stopping at the first mismatch keeps the order of the
        // reasoning.
        if (m.regle == Regle::exclusion || m.regle == Regle::voisin)
            while (j < suite.maillons.size() && maillon(j).regle == m.regle &&
                   maillon(j).appuis == m.appuis &&
                   (m.regle == Regle::exclusion ? maillon(j).noeud / 18 == m.noeud / 18
                                                : maillon(j).noeud / 2 % 9 == m.noeud / 2 % 9))
                ++j;
        if (j == i + 1) {
            mots.push_back(maillon_texte(m));
        } else if (m.regle == Regle::exclusion) {
            unsigned chiffres = 0;
            // The group shares one cell, so its digits fit in one mask: digits 2, 5 and 7 set bits
            // 1, 4 and 6, and les_chiffres gives "les 2, 5 et 7".
            for (std::size_t k = i; k < j; ++k) chiffres |= 1u << (maillon(k).noeud / 2 % 9);
            mots.push_back(case_texte(m.noeud / 18) + " perd " + les_chiffres(chiffres));
        } else {
            std::vector<int> cases;
            for (std::size_t k = i; k < j; ++k) cases.push_back(maillon(k).noeud / 18);
            mots.push_back(cases_texte(cases) + " perdent le " +
                           std::to_string(m.noeud / 2 % 9 + 1));
        }
        // Jumps past the whole group. A merged group counts as one clause toward the limit, and
        // mots grows by one at a time, so the equality test below can't miss it.
        i = j;
        if (mots.size() == maillons_par_phrase) phrase();
    }
    phrase();
    // A branch that merely reaches its conclusion has none of these set, and then no contradiction
    // is added.
    if (!suite.contradiction.empty() || suite.case_vide >= 0 || suite.unite_vide >= 0) {
        std::string c = contradiction_texte(r, suite);
        c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
        s += " " + c + " : c'est impossible.";
    }
    return s;
}

// "si L2C3 vaut 4" or "si le 5 de la ligne 3 est en L3C1": a branch's assumption.
std::string branche_texte(const Etape& e, int depart) {
    // The assumption of a branch is that its candidate is true, so the state bit is dropped. For
    // depart 333 with unit 2, k is 166, the cell 18 and the digit 5: "Si le 5 de la ligne 3 est en
    // L3C1".
    const int k = depart / 2, c = k / 9;
    const std::string d = std::to_string(k % 9 + 1);
    if (e.unite >= 0) return "Si le " + d + " " + de_unite(e.unite) + " est en " + case_texte(c);
    return "Si " + case_texte(c) + " vaut " + d;
}

// A forcing chain with every link it rests on: the contradiction's chain, or each branch.
std::string chaine_justifiee(const Etape& e, const Raisonnement& r) {
    // One branch means a proof by contradiction: the assumption, its consequences from link 1,
    // then the conclusion. Otherwise every branch is written out and all must end on the same
    // result.
    if (r.branches.size() == 1 && !r.branches[0].maillons.empty()) {
        const Suite& suite = r.branches[0];
        const int depart = r.maillons[static_cast<std::size_t>(suite.maillons[0])].noeud;
        const std::string dd = std::to_string(depart / 2 % 9 + 1);
        const std::string c0 = case_texte(depart / 18);
        std::string s = depart & 1 ? "supposons le " + dd + " en " + c0 + "."
                                   : "supposons que " + c0 + " n'ait pas le " + dd + ".";
        return s + suite_de_maillons(r, suite, 1, "Alors") + " " + conclusion(e);
    }
    std::string s;
    for (const Suite& b : r.branches) {
        // Each branch's first link is its assumption, so a branch must hold at least one link.
        const int depart = r.maillons[static_cast<std::size_t>(b.maillons[0])].noeud;
        if (!s.empty()) s += ' ';
        s += branche_texte(e, depart);
        s += " :";
        // The assumption is already the common result, so nothing has to be deduced in this
        // branch.
        if (b.maillons.size() == 1) {
            s += " c'est déjà le cas.";
            continue;
        }
        s += suite_de_maillons(r, b, 1, "");
    }
    // The last link of the first branch is quoted as the result of all of them, which holds
    // because the branches converge on one node.
    const int fin = r.maillons[static_cast<std::size_t>(r.branches[0].maillons.back())].noeud;
    const std::string cas = e.unite >= 0 ? "Quelle que soit sa place" : "Quel que soit son chiffre";
    return s + " " + cas + ", " + noeud_texte(fin) + ". " + conclusion(e);
}

} // namespace

// Prefers the justified text and falls back to explique(e) when there is nothing to add. avant
// must be the state before the step is applied, since the reasoning is rebuilt from the candidates
// that were still there.
std::string explique(const Etape& e, const EtatRaisonnement& avant) {
    // The chains of the grid's own links rest each link on the one before: their sentence says
    // it all already.
    if (e.technique == Technique::x_chaine || e.technique == Technique::xy_chaine ||
        e.technique == Technique::chaine_forcee)
        return explique(e);
    const Raisonnement r = raisonnement_de(avant, e);
    if (r.branches.empty()) return explique(e);
    std::string nom = nom_technique(e.technique);
    nom[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
    std::string s = nom + " : ";
    if (r.branches.size() > 1) {
        // countr_zero of 0 gives the width of the type and not a digit, hence the guard. The value
        // is used only when the branches share a unit.
        const std::string d = std::to_string(e.chiffres ? std::countr_zero(e.chiffres) + 1 : 0);
        // One branch stands for each place of the digit in the unit, or for each candidate of the
        // cell, so the number of branches is the count the sentence announces.
        if (e.unite >= 0)
            s += "le " + d + " a " + std::to_string(r.branches.size()) + " places dans " +
                 unite_texte(e.unite) + ". ";
        else
            for (int c = 0; c < 81; ++c)
                if (e.appuis[c])
                    s += "la case " + case_texte(c) + " a " + std::to_string(r.branches.size()) +
                         " candidats (" + chiffres_texte(e.appuis[c], ", ") + "). ";
    }
    return s + chaine_justifiee(e, r);
}

// Builds the text from the step alone, so it needs no grid. Each family of techniques reads its
// own fields of Etape: singles the placed cell, subsets the unit and supports, chains the node
// array. A step must have the fields of its technique filled in.
std::string explique(const Etape& e) {
    std::string nom = nom_technique(e.technique);
    nom[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
    const std::string titre = nom + " : ";
    const std::string v = std::to_string(e.chiffre);
    // Steps that record no digit mask still have the placed digit, which then stands in for it.
    const std::string d = e.chiffres ? chiffres_texte(e.chiffres) : v;
    switch (e.technique) {
    case Technique::derniere_case:
        return titre + "la case " + case_texte(e.case_placee) + " est la seule libre " +
               de_unite(e.unite) + ". Elle reçoit le " + v + ".";
    case Technique::singleton_cache_carre:
    case Technique::singleton_cache_ligne:
        return titre + "dans " + unite_texte(e.unite) + ", le " + v + " ne peut aller qu'en " +
               case_texte(e.case_placee) + ".";
    case Technique::singleton_nu:
        return titre + "en " + case_texte(e.case_placee) + ", seul le " + v + " reste possible.";
    case Technique::pointage:
    case Technique::ligne_carre:
        return titre + "dans " + unite_texte(e.unite) + ", le " + d + " ne peut aller que dans " +
               unite_texte(e.unite2) + ". " + conclusion(e);
    // The unit that holds the supports isn't stored in the step, because unite2 here is the unit
    // of the final single; unite_commune works it out from the cells.
    case Technique::pointage_direct:
    case Technique::ligne_carre_direct:
        return titre + "dans " + unite_texte(e.unite) + ", les seules places du " + d + " sont " +
               cases_texte(e.appuis) + ", dans " + unite_texte(unite_commune(e)) + "." +
               singleton_final(e);
    case Technique::paire_cachee_directe:
    case Technique::triplet_cache_direct:
        return titre + "dans " + unite_texte(e.unite) + ", les seules places des " + d + " sont " +
               cases_texte(e.appuis) + ". Ces cases ne peuvent garder que ces chiffres." +
               singleton_final(e);
    case Technique::paire_nue:
    case Technique::triplet_nu:
    case Technique::quadruplet_nu:
        // A naked set has as many cells as digits, so the number of digits also serves to count
        // the cells.
        return titre + "dans " + unite_texte(e.unite) + ", les cases " + cases_texte(e.appuis) +
               " n'ont à elles " + nombre_en_lettres(std::popcount(e.chiffres)) + " que les " + d +
               ". Ces chiffres leur reviennent. " + conclusion(e);
    case Technique::paire_cachee:
    case Technique::triplet_cache:
    case Technique::quadruplet_cache:
        return titre + "dans " + unite_texte(e.unite) + ", les seules places des " + d + " sont " +
               cases_texte(e.appuis) + ". Ces cases ne peuvent garder que ces chiffres. " +
               conclusion(e);
    case Technique::x_wing:
    case Technique::swordfish:
    case Technique::jellyfish:
        return titre + poisson(e);
    case Technique::bug: {
        std::vector<int> triples;
        // Only the supports with exactly three candidates are the exceptions to the two-candidate
        // pattern. They are listed when the step removes candidates; when it places a digit, the
        // placed cell is the one exception.
        for (int c : cases_de(e.appuis))
            if (std::popcount(static_cast<unsigned>(e.appuis[c])) == 3) triples.push_back(c);
        if (e.case_placee >= 0)
            return titre + "toutes les cases libres sauf " + case_texte(e.case_placee) +
                   " n'ont que deux candidats. Sans le " + v +
                   " dans cette case, la grille aurait deux solutions. " + conclusion(e);
        return titre + "toutes les cases libres n'ont que deux candidats, sauf " +
               cases_texte(triples) + " qui en ont trois. Sans le " + d +
               " dans l'une d'elles, la grille aurait deux solutions. " + conclusion(e);
    }
    case Technique::rectangle_unicite:
        return titre + rectangle(e);
    case Technique::deux_liens_forts:
    case Technique::trois_liens_forts: {
        const std::vector<std::string> bouts = bouts_de_liens(e);
        // The middle below is cut from begin() + 1 to end() - 1, which is a valid range only with
        // two ends or more. This branch also covers a step without recorded nodes.
        if (bouts.size() < 2)
            return titre + "le " + d + " est lié par des liens forts en " + cases_texte(e.appuis) +
                   ". " + conclusion(e);
        // Four ends A, B, C and D give the middle B and C, so the sentence reads "de A à D par B
        // puis C".
        const std::vector<std::string> milieu(bouts.begin() + 1, bouts.end() - 1);
        return titre + "sur le " + d + ", une chaîne va de " + bouts.front() + " à " +
               bouts.back() + " par " + liste(milieu, " puis ") +
               ". Liens forts et faibles y alternent. L'une de ses extrémités porte donc le " + d +
               ". On retire le " + d +
               " des cases qui voient les deux : " + cases_texte(e.retraits) + ".";
    }
    case Technique::xy_wing:
    case Technique::xyz_wing:
    case Technique::aile_4:
    case Technique::aile_5:
    case Technique::aile_6:
        return titre + aile(e);
    case Technique::cycle_y:
    case Technique::cycle: {
        // The chain gives the cells in the order the loop visits them, which "puis" promises.
        // Without recorded nodes the supports are listed in index order instead.
        const std::vector<int> cases = e.longueur ? cases_de_boucle(e) : cases_de(e.appuis);
        return titre + "une boucle passe par " + cases_texte(cases, " puis ") +
               ". Liens forts et faibles y alternent. Chaque lien faible y devient fort. " +
               conclusion(e);
    }
    case Technique::x_chaine:
    case Technique::xy_chaine:
    case Technique::chaine_forcee:
    case Technique::nishio:
    case Technique::chaine_dynamique:
    case Technique::chaines_imbriquees:
        return titre + chaine(e);
    case Technique::chaines_case:
    case Technique::chaines_unite:
        // The wording follows the unit and not the technique: a unit means the branches are the
        // places of one digit, no unit means they are the candidates of one cell.
        if (e.unite >= 0)
            return titre + "où que soit le " + d + " dans " + unite_texte(e.unite) + " (" +
                   cases_texte(cases_de(e.appuis), " ou ") +
                   "), les chaînes qui en partent mènent au même point. " + conclusion(e);
        // The first support cell is the one the branches start from, and the return ends the loop
        // there. The line after the loop is reached only when the step has no supports.
        for (int c = 0; c < 81; ++c)
            if (e.appuis[c])
                return titre + "quel que soit le chiffre de la case " + case_texte(c) + " (" +
                       chiffres_texte(e.appuis[c], " ou ") +
                       "), les chaînes qui en partent mènent au même point. " + conclusion(e);
        return titre + conclusion(e);
    default:
        return titre + "les cases " + cases_texte(e.appuis) + " (" + d + "). " + conclusion(e);
    }
}

namespace {

// The technique with its article, to start a sentence: "Un singleton caché", "Une paire nue".
std::string technique_avec_article(Technique t) {
    // The article must agree with the name from nom_technique: the first group is feminine, the
    // second plural, and the default masculine, which also takes the English names. A new feminine
    // or plural technique has to be listed here, or it would get "Un".
    switch (t) {
    case Technique::derniere_case:
    case Technique::ligne_carre_direct:
    case Technique::paire_cachee_directe:
    case Technique::ligne_carre:
    case Technique::paire_nue:
    case Technique::paire_cachee:
    case Technique::deux_liens_forts:
    case Technique::trois_liens_forts:
    case Technique::cycle_y:
    case Technique::cycle:
    case Technique::x_chaine:
    case Technique::xy_chaine:
    case Technique::chaine_forcee:
        return std::string("Une ") + nom_technique(t);
    case Technique::chaines_case:
    case Technique::chaines_unite:
    case Technique::chaine_dynamique:
    case Technique::chaines_imbriquees:
        return std::string("Des ") + nom_technique(t);
    default:
        return std::string("Un ") + nom_technique(t);
    }
}

} // namespace

// Gives the technique and a rough place, without the conclusion. Which hint is given depends on
// the technique: the box of a naked single, the digit of a fish or a simple chain, the pivot of a
// wing, and otherwise the unit. When none applies, ou stays empty and the technique stands alone.
std::string resume_etape(const Etape& e) {
    const std::string technique = technique_avec_article(e.technique);
    const bool poisson = e.technique == Technique::x_wing || e.technique == Technique::swordfish ||
                         e.technique == Technique::jellyfish;
    // Falls back from the mask to the placed digit, then to an empty set. A chiffre of 5 gives 16;
    // the test for zero avoids a shift by -1.
    const unsigned chiffres = e.chiffres ? e.chiffres : e.chiffre ? 1u << (e.chiffre - 1) : 0;
    std::string ou;
    if (e.technique == Technique::singleton_nu)
        ou = " dans le carré " + std::to_string(boite_de(e.case_placee) + 1);
    else if (poisson || e.technique == Technique::deux_liens_forts ||
             e.technique == Technique::trois_liens_forts || e.technique == Technique::x_chaine)
        ou = std::popcount(chiffres) == 1 ? " sur le " + chiffres_texte(chiffres) : "";
    else if (e.technique == Technique::xy_wing || e.technique == Technique::xyz_wing ||
             e.technique == Technique::aile_4 || e.technique == Technique::aile_5 ||
             e.technique == Technique::aile_6) {
        const int pivot = pivot_de_l_aile(e);
        // A wing without a pivot gets no hint at all, even if it has a unit, because the branch
        // for units comes later in the same chain of tests.
        if (pivot >= 0) ou = " autour de " + case_texte(pivot);
    } else if (e.unite >= 0)
        ou = " dans " + unite_texte(e.unite);
    return technique + ou + ".";
}

} // namespace korvane
