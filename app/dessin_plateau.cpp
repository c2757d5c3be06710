/*
 * Draws a sudoku board on a Surface, from the background and grid lines to the cells and the marks
 * a hint lays over them. A StyleDessin carries the palette, the options and a Geometrie, which
 * gives the pixel positions and either defers to the constants of the plateau namespace (fixed) or
 * computes from its own origin and cell side (fitted). dessine_plateau paints the background
 * first, then dessine_cases works out the accents of the whole grid and hands each decoded cell to
 * dessine_case. dessine_candidats and dessine_surimpression paint over cells already drawn, so
 * they come after. The Surface keeps its current brush, pen and font between calls, so each step
 * sets what it needs before drawing.
 */
#include "app/dessin_plateau.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "model/texte.h"
#include "model/voisinage.h"
#include "solver/verification.h"

namespace korvane {

namespace {

// The shown text of a cell: trimmed of blanks and control characters at both ends, and cut to
// five characters followed by ".." when longer. Characters are UTF-8 sequences.
std::string texte_montre(const std::string& contenu) {
    // The view points into `contenu`, which outlives it here; both returns copy the text out.
    const std::string_view texte = sans_blancs(contenu);
    int caracteres = 0;
    for (size_t i = 0; i < texte.size(); ++i) {
        // A byte of the form 10xxxxxx continues a character, so only first bytes are counted and
        // the cut never splits a sequence.
        if ((static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80) continue;
        // The cut falls at the first byte of the sixth character: "1,2,3,4" becomes "1,2,3..",
        // while a text of exactly five characters is returned whole.
        if (++caracteres == 6) return std::string(texte.substr(0, i)) + "..";
    }
    return std::string(texte);
}

int arrondi(double x) {
    return static_cast<int>(std::lround(x));
}

// A line of width w covers the pixels from its position - avant(w) to its position + apres(w),
// as the painters draw a pen of that width.
int avant(int w) {
    return (w - 1) / 2;
}
int apres(int w) {
    return w / 2;
}

// Marks a conflict by its shape too, for players who cannot tell its fill from a wrong value's.
constexpr int epaisseur_cadre = 3;

// The frame lies inside `r`, whose right and bottom edges are exclusive. The two vertical bars
// stop short of the horizontal ones, so no corner is painted twice. The brush is left in the
// frame's colour, which matters to a caller that draws afterwards.
void dessine_cadre(Surface& surface, const plateau::Rectangle& r, int e, const Couleur& couleur) {
    surface.couleur_pinceau(couleur);
    surface.remplit_rectangle(r.gauche, r.haut, r.droite, r.haut + e);
    surface.remplit_rectangle(r.gauche, r.bas - e, r.droite, r.bas);
    surface.remplit_rectangle(r.gauche, r.haut + e, r.gauche + e, r.bas - e);
    surface.remplit_rectangle(r.droite - e, r.haut + e, r.droite, r.bas - e);
}

// The pencil marks of a note: each digit centred in its ninth of the cell, 1 to 3 along the top
// row, 7 to 9 along the bottom one. The face's digits are all 0.556 em wide and its line
// 1.15 em high, which centres them without measuring.
void dessine_petits_chiffres(Surface& surface, const Geometrie& g, int indice, unsigned chiffres) {
    const int points = std::max(7, g.points(9));
    surface.taille_police(points);
    // Points to pixels at 96 per inch: 9 points give 12 pixels, hence a digit box 7 wide and 14
    // high.
    const int pixels = arrondi(points * 96.0 / 72.0);
    const int largeur = arrondi(0.556 * pixels), hauteur = arrondi(1.15 * pixels);
    const int x0 = g.ligne_x(indice % 9), y0 = g.ligne_y(indice / 9);
    for (int chiffre = 1; chiffre <= 9; ++chiffre) {
        if (!(chiffres & (1u << chiffre))) continue;
        const int colonne = (chiffre - 1) % 3, ligne = (chiffre - 1) / 3;
        // The centres of the thirds lie at 1/6, 3/6 and 5/6 of the side: 10, 30 and 50 in a cell
        // of 60. Multiplying before dividing keeps the rounding loss below one pixel.
        const int x = x0 + (g.cote() * (2 * colonne + 1)) / 6 - largeur / 2;
        const int y = y0 + (g.cote() * (2 * ligne + 1)) / 6 - hauteur / 2;
        surface.ecrit_texte(x, y, std::string(1, static_cast<char>('0' + chiffre)));
    }
}

// A candidate's centre (cell × 9 + digit − 1): the middle of its ninth of the cell.
int centre_candidat_x(const Geometrie& g, int candidat) {
    const int indice = candidat / 9, colonne = candidat % 9 % 3;
    return g.ligne_x(indice % 9) + (g.cote() * (2 * colonne + 1)) / 6;
}
int centre_candidat_y(const Geometrie& g, int candidat) {
    const int indice = candidat / 9, ligne = candidat % 9 / 3;
    return g.ligne_y(indice / 9) + (g.cote() * (2 * ligne + 1)) / 6;
}

// A line of squares `epaisseur` wide, in any colour and on any surface (a pen draws in black
// only); dashed: 4 pixels drawn, 4 left.
void trait(Surface& surface, int x0, int y0, int x1, int y1, int epaisseur, bool pointille,
           const Couleur& couleur) {
    surface.couleur_pinceau(couleur);
    // One step per pixel along the longer axis leaves no gap in a slanted line. When both ends
    // coincide this is 0, and the tests on `pas` below avoid a division by zero and leave a single
    // square.
    const int pas = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int avant_trait = avant(epaisseur), apres_trait = apres(epaisseur);
    for (int i = 0; i <= pas; ++i) {
        // Steps 0 to 3 are drawn and 4 to 7 skipped, counted along the longer axis from the
        // starting point.
        if (pointille && i / 4 % 2 == 1) continue;
        const int x = pas ? x0 + arrondi(static_cast<double>(x1 - x0) * i / pas) : x0;
        const int y = pas ? y0 + arrondi(static_cast<double>(y1 - y0) * i / pas) : y0;
        surface.remplit_rectangle(x - avant_trait, y - avant_trait, x + apres_trait + 1,
                                  y + apres_trait + 1);
    }
}

} // namespace

Geometrie Geometrie::ajustee(int largeur, int hauteur) {
    // A little room around the board for its outer lines.
    constexpr int marge = 4;
    const int haut_libre = plateau::hauteur_barre_outils;
    const int hauteur_libre = hauteur - plateau::hauteur_barre_outils - plateau::hauteur_barre_etat;
    Geometrie g;
    g.fixe_ = false;
    // Integer division rounds down so that nine cells fit. With 600 across and 500 free in height,
    // (500 - 8) / 9 gives cells of 54, a board of 486 and a left edge at 57.
    g.cote_ = std::max(cote_minimal, (std::min(largeur, hauteur_libre) - 2 * marge) / 9);
    // When the minimum cell side makes the board larger than the surface, the centring offset
    // turns negative; the margin then holds the top-left corner in view and the board overflows to
    // the right and below.
    g.gauche_ = std::max(marge, (largeur - 9 * g.cote_) / 2);
    g.haut_ = haut_libre + std::max(marge, (hauteur_libre - 9 * g.cote_) / 2);
    return g;
}

int Geometrie::epaisseur_ligne(int i) const {
    if (fixe_) return plateau::epaisseur_ligne(i);
    return i % 3 == 0 ? std::max(3, arrondi(3 * echelle())) : std::max(1, arrondi(echelle()));
}

// Starts one pixel after the line on the left and above, and ends, exclusive, on the first pixel
// of the next line. With a line of 3 then one of 1 and a side of 54, the fill runs from offset 2
// to 54, 52 pixels. Refilling a cell therefore leaves the grid intact.
plateau::Rectangle Geometrie::rectangle_case(int indice) const {
    if (fixe_) return plateau::rectangle_case(indice);
    const int colonne = indice % 9, ligne = indice / 9;
    return {ligne_x(colonne) + apres(epaisseur_ligne(colonne)) + 1,
            ligne_y(ligne) + apres(epaisseur_ligne(ligne)) + 1,
            ligne_x(colonne + 1) - avant(epaisseur_ligne(colonne + 1)),
            ligne_y(ligne + 1) - avant(epaisseur_ligne(ligne + 1))};
}

int Geometrie::texte_x(int indice) const {
    if (fixe_) return plateau::texte_x(indice);
    return ligne_x(indice % 9) + arrondi(20 * echelle());
}

int Geometrie::texte_y(int indice) const {
    if (fixe_) return plateau::texte_y(indice);
    return ligne_y(indice / 9) + arrondi(2 * echelle());
}

int Geometrie::points(int points_fixes) const {
    return fixe_ ? points_fixes : std::max(1, arrondi(points_fixes * echelle()));
}

int Geometrie::case_cliquee(int x, int y) const {
    if (fixe_) return plateau::case_cliquee(x, y);
    if (x < ligne_x(0) || x >= ligne_x(9) || y < ligne_y(0) || y >= ligne_y(9)) return -1;
    return (x - ligne_x(0)) / cote_ + 9 * ((y - ligne_y(0)) / cote_);
}

// Any malformed text gives 0, as does an empty one, and dessine_case then falls back to plain
// text. "1,4,9" gives 2 + 16 + 512 = 530; "12" gives 0 because a comma must follow the 1. A
// repeated digit sets the same bit again.
unsigned chiffres_de_note(const std::string& contenu) {
    // Digits alone, each followed by a comma but the last, which may be too while it is typed.
    unsigned chiffres = 0;
    size_t i = 0;
    while (i < contenu.size()) {
        const char c = contenu[i];
        if (c < '1' || c > '9') return 0;
        chiffres |= 1u << (c - '0');
        ++i;
        if (i == contenu.size()) break;
        if (contenu[i] != ',') return 0;
        ++i;
    }
    return chiffres;
}

void dessine_fond_et_lignes(Surface& surface, const StyleDessin& style) {
    // The palette is compared by address, so a copy equal to Palette::claire would take the
    // rectangle path below.
    if (style.palette == &Palette::claire && style.geometrie.fixe()) {
        surface.couleur_pinceau(Couleur::FondFenetre);
        surface.remplit_rectangle(0, 0, surface.largeur(), surface.hauteur());
        using namespace plateau;
        // Here epaisseur_ligne, gauche, haut and cote are those of the plateau namespace, not of
        // the Geometrie.
        for (int i = 0; i <= 9; ++i) {
            surface.epaisseur_stylo(epaisseur_ligne(i));
            surface.deplace_vers(gauche, haut + cote * i);
            surface.trace_vers(droite, haut + cote * i);
        }
        for (int i = 0; i <= 9; ++i) {
            surface.epaisseur_stylo(epaisseur_ligne(i));
            surface.deplace_vers(gauche + cote * i, haut);
            surface.trace_vers(gauche + cote * i, bas);
        }
        return;
    }
    // The lines in the palette's colour: as rectangles covering the pixels a pen would.
    const Geometrie& g = style.geometrie;
    surface.couleur_pinceau(*style.palette->fond);
    surface.remplit_rectangle(0, 0, surface.largeur(), surface.hauteur());
    surface.couleur_pinceau(*style.palette->lignes);
    // Every line is lengthened by the thickness of the outer lines it meets, otherwise the four
    // corners of the board would be notched.
    const int e0 = g.epaisseur_ligne(0), e9 = g.epaisseur_ligne(9);
    for (int i = 0; i <= 9; ++i) {
        const int e = g.epaisseur_ligne(i);
        surface.remplit_rectangle(g.ligne_x(0) - avant(e0), g.ligne_y(i) - avant(e),
                                  g.ligne_x(9) + apres(e9) + 1, g.ligne_y(i) + apres(e) + 1);
    }
    for (int i = 0; i <= 9; ++i) {
        const int e = g.epaisseur_ligne(i);
        surface.remplit_rectangle(g.ligne_x(i) - avant(e), g.ligne_y(0) - avant(e0),
                                  g.ligne_x(i) + apres(e) + 1, g.ligne_y(9) + apres(e9) + 1);
    }
}

void dessine_case(Surface& surface, int indice, int genre, const std::string& contenu,
                  bool courante, const Surlignage& marque_claire, const StyleDessin& style,
                  const AccentCase& accent) {
    const Palette& p = *style.palette;
    const Geometrie& g = style.geometrie;
    // The mark arrives untranslated and the palette turns it into its own. This translated copy
    // serves for the frame, which takes precedence over the frame of an awaited given.
    const Surlignage marque = p.marque(marque_claire);
    const plateau::Rectangle r = g.rectangle_case(indice);
    // fond_de_case translates the mark itself, so it is given `marque_claire` rather than
    // `marque`.
    surface.couleur_pinceau(fond_de_case(courante, marque_claire, style, accent));
    surface.remplit_rectangle(r.gauche, r.haut, r.droite, r.bas);
    surface.nom_police("Arial Bold");
    bool ecrit = true;
    switch (genre) {
    case genre_donnee:
        surface.couleur_police(accent.conflit ? *p.conflit : *p.donnee);
        surface.taille_police(g.points(32));
        break;
    case genre_valeur:
        surface.couleur_police(accent.conflit ? *p.conflit : *p.valeur);
        surface.taille_police(g.points(32));
        break;
    case genre_notes:
        surface.couleur_police(*p.notes);
        surface.taille_police(g.points(8));
        break;
    // Any other kind, such as the -1 an AspectCase starts with, gets its fill and possibly a
    // frame, but no text.
    default:
        ecrit = false;
        break;
    }
    if (ecrit) {
        // A mask of 0 covers a cell that is not a note, the option being off, and a note that is
        // not a list of digits; all of them are written as text.
        const unsigned chiffres =
            genre == genre_notes && style.petits_chiffres ? chiffres_de_note(contenu) : 0;
        if (chiffres)
            dessine_petits_chiffres(surface, g, indice, chiffres);
        else
            surface.ecrit_texte(g.texte_x(indice), g.texte_y(indice), texte_montre(contenu));
    }
    // The frame comes after the text, whose opaque background would cut its top edge; a
    // digit's ink stays clear of the frame's band.
    if (marque.cadre)
        dessine_cadre(surface, r, g.fixe() ? epaisseur_cadre : g.points(epaisseur_cadre),
                      *marque.cadre);
    else if (accent.attente)
        dessine_cadre(surface, r, g.fixe() ? 2 : g.points(2),
                      p.est_sombre ? Couleur::CadreAttenteSombre : Couleur::CadreAttente);
}

const Couleur& fond_de_case(bool courante, const Surlignage& marque_claire,
                            const StyleDessin& style, const AccentCase& accent) {
    const Palette& p = *style.palette;
    const Surlignage marque = p.marque(marque_claire);
    return marque.fond    ? *marque.fond
           : courante     ? *p.courante
           : accent.ombre ? *accent.ombre
                          : *p.case_;
}

void dessine_candidats(Surface& surface, int indice, const CandidatsCase& c, const Couleur& fond,
                       const StyleDessin& style) {
    const Geometrie& g = style.geometrie;
    const int points = std::max(7, g.points(9));
    const int pixels = arrondi(points * 96.0 / 72.0);
    const int largeur = arrondi(0.556 * pixels), hauteur = arrondi(1.15 * pixels);
    // Half the side of a candidate's square, a little less than its ninth so that neighbours stay
    // apart: a cell of 60 gives 8, so squares of 17 in ninths of 20.
    const int demi = std::max(4, g.cote() / 6 - 2);
    surface.nom_police("Arial Bold");
    surface.taille_police(points);
    for (int chiffre = 1; chiffre <= 9; ++chiffre) {
        const unsigned bit = 1u << (chiffre - 1);
        // `tous` decides what is shown: a digit missing from it is skipped even if another mask or
        // `place` names it.
        if (!(c.tous & bit)) continue;
        const int x = centre_candidat_x(g, indice * 9 + chiffre - 1);
        const int y = centre_candidat_y(g, indice * 9 + chiffre - 1);
        // A candidate may play several parts, and the first match gives the colour: placed, pivot,
        // pincer, removed, support.
        const Couleur* remplissage = c.place == chiffre ? &Couleur::SurligneConclusion
                                     : c.pivot & bit    ? &Couleur::CandidatPivot
                                     : c.pinces & bit   ? &Couleur::CandidatPince
                                     : c.retraits & bit ? &Couleur::CandidatRetrait
                                     : c.appuis & bit   ? &Couleur::CandidatAppui
                                                        : nullptr;
        const plateau::Rectangle carre{x - demi, y - demi, x + demi + 1, y + demi + 1};
        if (remplissage) {
            surface.couleur_pinceau(*remplissage);
            surface.remplit_rectangle(carre.gauche, carre.haut, carre.droite, carre.bas);
        }
        if (c.place == chiffre)
            dessine_cadre(surface, carre, 2, Couleur::CadreConclusion);
        else if ((c.pivot | c.pinces) & bit)
            dessine_cadre(surface, carre, 1, Couleur::CadreCandidat);
        // dessine_cadre leaves the brush in the frame's colour, so the fill is set again before
        // the digit, whose background is opaque.
        surface.couleur_pinceau(remplissage ? *remplissage : fond);
        surface.couleur_police(remplissage ? Couleur::Noir : *style.palette->notes);
        surface.ecrit_texte(x - largeur / 2, y - hauteur / 2,
                            std::string(1, static_cast<char>('0' + chiffre)));
        // Drawn after the digit so that the stroke crosses it. It depends on `retraits` alone, not
        // on the colour chosen, so a pivot that is also removed keeps its fill and is still
        // struck.
        if (c.retraits & bit && c.place != chiffre)
            trait(surface, x - demi, y + demi, x + demi, y - demi, 2, false, Couleur::CadreConflit);
    }
}

void dessine_surimpression(Surface& surface, const Surimpression& s, const StyleDessin& style) {
    const Geometrie& g = style.geometrie;
    const int retrait = 3, epaisseur = 2;
    // Outlines unit u: 0 to 8 are the rows, 9 to 17 the columns, 18 to 26 the boxes.
    const auto contour = [&](int u, bool pointille, const Couleur& couleur) {
        int gauche = g.ligne_x(0), haut = g.ligne_y(0), droite = g.ligne_x(9), bas = g.ligne_y(9);
        if (u < 9) {
            haut = g.ligne_y(u);
            bas = g.ligne_y(u + 1);
        } else if (u < 18) {
            gauche = g.ligne_x(u - 9);
            droite = g.ligne_x(u - 8);
        } else {
            // For u = 22, the box number is 4: 4 % 3 * 3 and 4 / 3 * 3 both give 3, the top-left
            // cell of the centre box.
            gauche = g.ligne_x((u - 18) % 3 * 3);
            droite = gauche + 3 * g.cote();
            haut = g.ligne_y((u - 18) / 3 * 3);
            bas = haut + 3 * g.cote();
        }
        // Drawn in from the grid lines, the outlines of two adjacent units do not merge on their
        // shared border.
        gauche += retrait;
        haut += retrait;
        droite -= retrait;
        bas -= retrait;
        trait(surface, gauche, haut, droite, haut, epaisseur, pointille, couleur);
        trait(surface, droite, haut, droite, bas, epaisseur, pointille, couleur);
        trait(surface, droite, bas, gauche, bas, epaisseur, pointille, couleur);
        trait(surface, gauche, bas, gauche, haut, epaisseur, pointille, couleur);
    };
    for (int u : s.unites) contour(u, false, Couleur::ContourUnite);
    for (int u : s.couvertures) contour(u, true, Couleur::ContourCouverture);
    // A link leaves its candidate's square and stops at the next one's, so that no digit is
    // covered.
    const double rayon = g.cote() / 6.0;
    for (const LienFigure& lien : s.liens) {
        const double x0 = centre_candidat_x(g, lien.de), y0 = centre_candidat_y(g, lien.de);
        const double x1 = centre_candidat_x(g, lien.vers), y1 = centre_candidat_y(g, lien.vers);
        const double longueur = std::hypot(x1 - x0, y1 - y0);
        // Candidates this close leave no room between their squares. The test also rejects a link
        // from a candidate to itself, whose zero length would be divided by next.
        if (longueur < 2 * rayon) continue;
        const double ux = (x1 - x0) / longueur, uy = (y1 - y0) / longueur;
        const int ax = arrondi(x0 + ux * rayon), ay = arrondi(y0 + uy * rayon);
        const int bx = arrondi(x1 - ux * rayon), by = arrondi(y1 - uy * rayon);
        const Couleur& couleur = lien.fort ? Couleur::LienFort : Couleur::LienFaible;
        trait(surface, ax, ay, bx, by, epaisseur, !lien.fort, couleur);
        // The arrow's head: two strokes back from the end, 30 degrees either side.
        const double pointe = std::max(5.0, g.cote() / 9.0);
        for (const double signe : {-1.0, 1.0}) {
            // The reversed direction turned by 30 degrees, 0.866 and 0.5 being its cosine and
            // sine. For a link going right (ux = 1, uy = 0) the strokes go to (-0.866, -0.5) and
            // (-0.866, 0.5).
            const double cx = -ux * 0.866 - signe * uy * 0.5, cy = -uy * 0.866 + signe * ux * 0.5;
            trait(surface, bx, by, arrondi(bx + cx * pointe), arrondi(by + cy * pointe), epaisseur,
                  false, couleur);
        }
    }
}

std::array<AccentCase, nombre_cases> accents(const ListeTextes& grille, int courante,
                                             const StyleDessin& style) {
    std::array<AccentCase, nombre_cases> resultat{};
    if (style.conflits) {
        const std::array<bool, 81> conflits =
            cases_en_conflit(grille, Decidees::donnees_et_valeurs);
        for (int i = 0; i < nombre_cases; ++i)
            resultat[static_cast<size_t>(i)].conflit = conflits[static_cast<size_t>(i)];
    }
    // An index outside the grid, such as -1, means no current cell and leaves every shade null.
    if (style.surligne_courante && courante >= 0 && courante < nombre_cases) {
        // The digit of a decided cell, 0 for any other.
        const auto chiffre = [&](int i) {
            const CaseDecodee c = decode_case(grille, i);
            if (c.genre != genre_donnee && c.genre != genre_valeur) return 0;
            return c.contenu.size() == 1 && c.contenu[0] >= '1' && c.contenu[0] <= '9'
                       ? c.contenu[0] - '0'
                       : 0;
        };
        // 0 when the current cell is undecided; the digit test below is then off and just the row,
        // column and box are shaded.
        const int le_chiffre = chiffre(courante);
        for (int i = 0; i < nombre_cases; ++i) {
            const bool zone = i == courante || sont_pairs(i, courante);
            AccentCase& a = resultat[static_cast<size_t>(i)];
            // The digit's shade wins over the zone's. The current cell gets a shade as well, but
            // fond_de_case prefers the current cell's own colour to it.
            if (le_chiffre && chiffre(i) == le_chiffre)
                a.ombre = style.palette->chiffre;
            else if (zone)
                a.ombre = style.palette->zone;
        }
    }
    return resultat;
}

void dessine_cases(Surface& surface, const ListeTextes& grille, int courante,
                   const std::array<Surlignage, nombre_cases>& marques, const StyleDessin& style) {
    // Computed once for the grid, since a cell's accent depends on the others.
    const std::array<AccentCase, nombre_cases> a = accents(grille, courante, style);
    for (int ligne = 0; ligne < 9; ++ligne)
        for (int colonne = 0; colonne < 9; ++colonne) {
            const int indice = indice_case(colonne, ligne);
            const CaseDecodee cellule = decode_case(grille, indice);
            dessine_case(surface, indice, cellule.genre, cellule.contenu, indice == courante,
                         marques[static_cast<std::size_t>(indice)], style,
                         a[static_cast<std::size_t>(indice)]);
        }
}

void dessine_plateau(Surface& surface, const ListeTextes& grille, int courante,
                     const std::array<Surlignage, nombre_cases>& marques,
                     const StyleDessin& style) {
    // This fills the whole surface, so it has to precede the cells. An invalid code is met only
    // afterwards, when the background is already painted.
    dessine_fond_et_lignes(surface, style);
    dessine_cases(surface, grille, courante, marques, style);
}

} // namespace korvane
