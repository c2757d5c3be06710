// The grid on paper and in image files, drawn by the board's own painting code
// (app/dessin_plateau.h through PeintreQt), always in the light colours of paper: a sheet of one
// grid (print, PDF, SVG, PNG) and a booklet of many.
#pragma once

#include <QRectF>

#include <memory>
#include <string>

#include "app/feuille.h"
#include "model/liste_textes.h"

class QIODevice;
class QPainter;
class QPrinter;

namespace korvane {

// The width of a printed grid: one a pencil can use.
constexpr double largeur_grille_mm = 120.0;

// Draws the board of `grille` (81 codes) scaled into the square `cible` (painter units), lines
// included, with no current cell and no mark.
void dessine_grille(QPainter& peintre, const QRectF& cible, const ListeTextes& grille);

// One sheet on `page` (painter units, `par_mm` of them a millimetre): the title and level
// centred above the grid, the grid largeur_grille_mm wide (narrower on a small page) and
// centred, with the player's values and notes when `valeurs`.
void dessine_feuille(QPainter& peintre, const QRectF& page, double par_mm, const Feuille& feuille,
                     bool valeurs);

// The sheet on the printer, on a page of its own. Throws std::runtime_error, in French, when
// the printer refuses it.
void imprime_feuille(QPrinter& imprimante, const Feuille& feuille, bool valeurs);

// The bytes of the files: an A4 page in PDF (vector), the grid alone in SVG, or in PNG `cote`
// pixels wide and high. Drawn in memory; std::runtime_error in French on failure.
std::string feuille_pdf(const Feuille& feuille, bool valeurs);
std::string feuille_svg(const Feuille& feuille, bool valeurs);
std::string feuille_png(const Feuille& feuille, bool valeurs, int cote);

// A grid of a booklet: its name ("Facile n° 42"), its rating ("1,2"), the givens and the
// solution as cell codes (givens "1d", the rest "2d").
struct GrilleCahier {
    std::string nom;
    std::string cotation;
    ListeTextes grille;
    ListeTextes solution;
};

// A booklet in PDF, A4, drawn page by page onto `sortie` (open for writing) as its grids come,
// so that a booklet of any length takes little memory: `titre` atop every page, the grids four
// to a page, numbered from 1 with their names and ratings, then their solutions in small print,
// twelve to a page. The same grids give the same pages.
class Cahier {
public:
    Cahier(const std::string& titre, QIODevice& sortie);
    ~Cahier();
    Cahier(const Cahier&) = delete;
    Cahier& operator=(const Cahier&) = delete;

    // The next grid: its name, rating and givens.
    void ajoute_grille(const GrilleCahier& grille);
    // Once every grid has come, the solution of each, in the same order: its name and
    // solution.
    void ajoute_solution(const GrilleCahier& grille);
    // Ends the document. These three throw std::runtime_error, in French, on failure.
    void termine();

private:
    struct Dessin;
    std::unique_ptr<Dessin> dessin_;
};

// Pages of a booklet of `n` grids.
constexpr int pages_cahier(int n) {
    return (n + 3) / 4 + (n + 11) / 12;
}

} // namespace korvane
