// The board's drawing on any surface: the window, and any image or page a later export or a
// printer gives. Geometry from app/plateau.h, colours from app/couleurs.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/couleurs.h"
#include "app/plateau.h"
#include "app/surface.h"
#include "model/grille.h"
#include "solver/figure.h"

namespace korvane {

// Where the board lies on its surface. Fixed, it is the board of app/plateau.h, pixel for pixel;
// fitted, the same board scaled to fill a surface, square and centred between the toolbar strip
// and the status bar, its lines, digits and notes scaled alike.
class Geometrie {
public:
    constexpr Geometrie() = default;
    // The board as large as a surface of `largeur` × `hauteur` allows, in whole cells of at least
    // `cote_minimal` pixels so that pencil marks stay readable (a smaller surface shows part).
    static Geometrie ajustee(int largeur, int hauteur);
    static constexpr int cote_minimal = 30;

    bool fixe() const { return fixe_; }
    // The side of a cell, and the scale from the fixed board.
    int cote() const { return cote_; }
    double echelle() const { return cote_ / static_cast<double>(plateau::cote); }
    // Grid line i (0 to 9) at x = ligne_x(i), y = ligne_y(i), of this width in pixels.
    int ligne_x(int i) const { return gauche_ + cote_ * i; }
    int ligne_y(int i) const { return haut_ + cote_ * i; }
    int epaisseur_ligne(int i) const;
    // A cell's fill, up to the lines around it.
    plateau::Rectangle rectangle_case(int indice) const;
    // The top-left corner of a cell's text, and a size in points scaled from the fixed board's.
    int texte_x(int indice) const;
    int texte_y(int indice) const;
    int points(int points_fixes) const;
    // The cell that a click at (x, y) selects, or -1: fixed, as plateau::case_cliquee; fitted,
    // the cell whose lines enclose the point (a line's pixels go to the cell after it).
    int case_cliquee(int x, int y) const;
    // A point well inside a cell.
    int centre_x(int indice) const { return ligne_x(indice % 9) + cote_ / 2; }
    int centre_y(int indice) const { return ligne_y(indice / 9) + cote_ / 2; }

    bool operator==(const Geometrie&) const = default;

private:
    bool fixe_ = true;
    int gauche_ = plateau::gauche, haut_ = plateau::haut, cote_ = plateau::cote;
};

// How the board is drawn. The default is the board as it has always been, which paper always
// uses; the window's options change the rest.
struct StyleDessin {
    const Palette* palette = &Palette::claire;
    Geometrie geometrie{};
    bool petits_chiffres = false;   // notes of digits as pencil marks
    bool surligne_courante = false; // the current cell's row, column, box and digit shaded
    bool conflits = false;          // digits that repeat one of their row, column or box in red

    bool operator==(const StyleDessin&) const = default;
};

// What the options add to one cell: its shade, and its digit in the conflict colour.
struct AccentCase {
    const Couleur* ombre = nullptr;
    bool conflit = false;
    bool attente = false; // design: an empty cell the symmetry asks a given for, framed lightly

    bool operator==(const AccentCase&) const = default;
};

// The window colour over the whole surface, then the ten horizontal and ten vertical lines.
void dessine_fond_et_lignes(Surface& surface, const StyleDessin& style = {});

// One cell (0 to 80) with the kind and content given: its fill (the mark's, else the current
// cell's, else the accent's shade, else the cell colour), the shown text in the kind's colour and
// size, then the mark's frame. The shown text is the content trimmed of blanks and control
// characters, cut to five characters followed by ".." when longer; with `petits_chiffres`, a note
// that is a list of digits 1 to 9 shows each digit at its own place of a 3 × 3 layout instead.
void dessine_case(Surface& surface, int indice, int genre, const std::string& contenu,
                  bool courante, const Surlignage& marque = Surlignage::aucun,
                  const StyleDessin& style = {}, const AccentCase& accent = {});

// The fill of a cell: the mark's, else the current cell's, else the accent's shade, else the cell
// colour.
const Couleur& fond_de_case(bool courante, const Surlignage& marque, const StyleDessin& style,
                            const AccentCase& accent);

// The candidates of an open cell as a hint shows them, digit d being bit d − 1: each at its place
// of the 3 × 3 layout, on a small square of its part's colour, with its shape too (a frame for a
// pivot, a pincer and the digit placed, a stroke across a candidate removed).
struct CandidatsCase {
    std::uint16_t tous = 0;
    std::uint16_t appuis = 0, pivot = 0, pinces = 0, retraits = 0;
    int place = 0; // the digit the step places here, or 0

    bool operator==(const CandidatsCase&) const = default;
};

// How one cell of the window's board looks: its kind and content, whether it is current, its
// mark, its accent, and a hint's candidates shown in place of the content.
struct AspectCase {
    int genre = -1;
    std::string contenu;
    bool courante = false;
    Surlignage marque = Surlignage::aucun;
    AccentCase accent;
    CandidatsCase candidats;
    bool operator==(const AspectCase&) const = default;
};

// Over a cell drawn with an empty content in its fill `fond`.
void dessine_candidats(Surface& surface, int indice, const CandidatsCase& candidats,
                       const Couleur& fond, const StyleDessin& style = {});

// What a hint draws over the cells: units outlined (a fish's cover lines dashed) and the links
// of a chain from candidate to candidate (cell × 9 + digit − 1): strong ones solid, weak ones
// dashed, each with its arrow.
struct Surimpression {
    std::vector<int> unites;
    std::vector<int> couvertures;
    std::vector<LienFigure> liens;

    bool vide() const { return unites.empty() && couvertures.empty() && liens.empty(); }
    bool operator==(const Surimpression&) const = default;
};

void dessine_surimpression(Surface& surface, const Surimpression& surimpression,
                           const StyleDessin& style = {});

// The accents of every cell of `grille` with `courante` current, as `style` asks for them.
std::array<AccentCase, nombre_cases> accents(const ListeTextes& grille, int courante,
                                             const StyleDessin& style);

// Every cell of `grille` (81 codes), row by row, over what is drawn already.
void dessine_cases(Surface& surface, const ListeTextes& grille, int courante,
                   const std::array<Surlignage, nombre_cases>& marques,
                   const StyleDessin& style = {});

// The whole board of `grille` (81 codes): background and lines, then the cells row by row.
// Throws as decode_case for a code that is not one.
void dessine_plateau(Surface& surface, const ListeTextes& grille, int courante,
                     const std::array<Surlignage, nombre_cases>& marques = {},
                     const StyleDessin& style = {});

// The digits 1 to 9 of a note written as a list of them ("1,4,9", "7", "2,5," as it is typed),
// as a mask of bits 1 << digit; 0 for any other text.
unsigned chiffres_de_note(const std::string& contenu);

} // namespace korvane
