#include "solver/figure.h"

#include <bit>

#include "model/voisinage.h"

namespace korvane {

int pivot_de_l_aile(const Etape& e) {
    for (int p = 0; p < 81; ++p) {
        if (!e.appuis[static_cast<size_t>(p)]) continue;
        bool voit_tout = true;
        for (int c = 0; c < 81; ++c)
            voit_tout =
                voit_tout && (c == p || !e.appuis[static_cast<size_t>(c)] || sont_pairs(p, c));
        if (voit_tout) return p;
    }
    return -1;
}

namespace {

bool est_aile(Technique t) {
    return t == Technique::xy_wing || t == Technique::xyz_wing || t == Technique::aile_4 ||
           t == Technique::aile_5 || t == Technique::aile_6;
}

bool est_poisson(Technique t) {
    return t == Technique::x_wing || t == Technique::swordfish || t == Technique::jellyfish;
}

bool est_chaine(Technique t) {
    switch (t) {
    case Technique::cycle:
    case Technique::x_chaine:
    case Technique::xy_chaine:
    case Technique::chaine_forcee:
    case Technique::nishio:
    case Technique::chaine_dynamique:
    case Technique::chaines_imbriquees:
        return true;
    default:
        return false;
    }
}

// A chain's nodes are candidates × 2, + 1 when found true: a link into a true candidate is
// strong, into a false one weak.
void liens_de_chaine(const Etape& e, Figure& f) {
    const auto lien = [&](int a, int b) { f.liens.push_back({a / 2, b / 2, (b & 1) != 0}); };
    const int fin1 = e.separation ? e.separation : e.longueur;
    for (int i = 1; i < fin1; ++i) lien(e.chaine[i - 1], e.chaine[i]);
    // The second chain starts again from the first node, which it repeats.
    if (e.separation)
        for (int i = e.separation + 1; i < e.longueur; ++i) lien(e.chaine[i - 1], e.chaine[i]);
    // A loop closes on its start.
    if (e.technique == Technique::cycle && e.longueur > 2)
        lien(e.chaine[e.longueur - 1], e.chaine[0]);
}

// Two or three strong links: the ends in order, one candidate per cell and the first cell of
// each end marked; the links between consecutive ends alternate, strong first.
void liens_forts(const Etape& e, Figure& f) {
    std::vector<int> bouts;
    for (int i = 0; i < e.longueur; ++i)
        if (e.chaine[i] & 1 || bouts.empty()) bouts.push_back(e.chaine[i] / 2);
    for (size_t k = 1; k < bouts.size(); ++k)
        f.liens.push_back({bouts[k - 1], bouts[k], k % 2 == 1});
}

// A loop of bivalue cells records its cells alone: the links go from cell to cell, through the
// digit the two cells share.
void liens_de_cellules(const Etape& e, Figure& f) {
    for (int i = 0; i < e.longueur; ++i) {
        const int a = e.chaine[i] / 18, b = e.chaine[(i + 1) % e.longueur] / 18;
        const unsigned communs =
            e.appuis[static_cast<size_t>(a)] & e.appuis[static_cast<size_t>(b)];
        if (!communs) continue;
        const int d = std::countr_zero(communs);
        f.liens.push_back({a * 9 + d, b * 9 + d, false});
    }
}

} // namespace

Figure figure_de(const Etape& e) {
    Figure f;
    f.retraits = e.retraits;
    f.case_placee = e.case_placee;
    f.chiffre = e.chiffre;
    if (e.unite >= 0 && !est_poisson(e.technique)) f.unites.push_back(e.unite);
    if (e.unite2 >= 0 && e.unite2 != e.unite && !est_poisson(e.technique))
        f.unites.push_back(e.unite2);
    const int pivot = est_aile(e.technique) ? pivot_de_l_aile(e) : -1;
    for (int c = 0; c < 81; ++c) {
        const auto u = static_cast<size_t>(c);
        if (!e.appuis[u]) continue;
        if (pivot < 0)
            f.appuis[u] = e.appuis[u];
        else if (c == pivot)
            f.pivot[u] = e.appuis[u];
        else
            f.pinces[u] = e.appuis[u];
    }
    if (est_poisson(e.technique)) {
        // Base lines hold the pattern; cover lines are the crossing ones its cells lie on.
        const bool en_lignes = e.unite < 9;
        unsigned bases = 0, couvertures = 0;
        for (int c = 0; c < 81; ++c) {
            if (!e.appuis[static_cast<size_t>(c)]) continue;
            bases |= 1u << (en_lignes ? ligne_de(c) : colonne_de(c));
            couvertures |= 1u << (en_lignes ? colonne_de(c) : ligne_de(c));
        }
        for (int i = 0; i < 9; ++i) {
            if (bases & 1u << i) f.bases.push_back(en_lignes ? i : 9 + i);
            if (couvertures & 1u << i) f.couvertures.push_back(en_lignes ? 9 + i : i);
        }
    }
    // Every candidate a link touches is shown, whether or not the engine lists it among the
    // step's supports.
    const auto montre = [&](int candidat) {
        const auto c = static_cast<size_t>(candidat / 9);
        const auto bit = static_cast<std::uint16_t>(1u << (candidat % 9));
        if (!((f.pivot[c] | f.pinces[c] | f.retraits[c]) & bit)) f.appuis[c] |= bit;
    };
    if (e.technique == Technique::deux_liens_forts || e.technique == Technique::trois_liens_forts)
        liens_forts(e, f);
    else if (e.technique == Technique::cycle_y)
        liens_de_cellules(e, f);
    else if (est_chaine(e.technique))
        liens_de_chaine(e, f);
    for (const LienFigure& lien : f.liens) {
        montre(lien.de);
        montre(lien.vers);
    }
    return f;
}

} // namespace korvane
