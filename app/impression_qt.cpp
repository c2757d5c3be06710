#include "app/impression_qt.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <stdexcept>

#include "app/dessin_plateau.h"
#include "app/peintre_qt.h"
#include "app/plateau.h"

namespace korvane {

namespace {

// Paper is white whatever the window's colours.
const QColor papier = Qt::white;

// The board's own pixels, lines included: what a grid's square holds.
constexpr int bord_gauche = plateau::gauche - 1;
constexpr int bord_haut = plateau::haut - 1;

QFont police_titre(double par_mm, double points, bool gras) {
    QFont police;
    police.setFamilies({"Arial", "Liberation Sans"});
    police.setBold(gras);
    // Sized in the page's own units, whatever the device's resolution.
    police.setPixelSize(std::max(1, qRound(points * 25.4 / 72.0 * par_mm)));
    return police;
}

// One line of text in `zone`, aligned as told.
void ecrit(QPainter& peintre, const QRectF& zone, const QString& texte, const QFont& police,
           Qt::Alignment alignement) {
    peintre.save();
    peintre.setFont(police);
    peintre.setPen(Qt::black);
    peintre.drawText(zone, static_cast<int>(alignement | Qt::AlignVCenter), texte);
    peintre.restore();
}

QString qt(const std::string& texte) {
    return QString::fromUtf8(texte);
}

void ouvre(QPainter& peintre, QPaintDevice& appareil, const char* quoi) {
    if (!peintre.begin(&appareil))
        throw std::runtime_error(std::string("Impossible de dessiner ") + quoi + ".");
    peintre.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

// An A4 PDF written in memory, without margins: the painter's units are the page's.
struct Pdf {
    QBuffer tampon;
    QPdfWriter ecrivain{&tampon};

    explicit Pdf(const std::string& titre) {
        tampon.open(QIODevice::WriteOnly);
        ecrivain.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        ecrivain.setTitle(qt(titre));
        ecrivain.setCreator("Korvane");
    }
    double par_mm() const { return ecrivain.resolution() / 25.4; }
    QRectF page() const { return QRectF(0, 0, ecrivain.width(), ecrivain.height()); }
    std::string octets() const { return tampon.data().toStdString(); }
};

// On paper a note is a pencil mark: every digit 1 to 9 its text holds, at its place of the
// 3 × 3 layout, whatever the screen shows of it.
ListeTextes notes_au_crayon(const ListeTextes& grille) {
    ListeTextes crayon = grille;
    for (int i = 0; i < grille.nombre(); ++i) {
        const CaseDecodee c = decode_case(grille, i);
        if (c.genre != genre_notes) continue;
        unsigned chiffres = 0;
        for (const char ch : c.contenu)
            if (ch >= '1' && ch <= '9') chiffres |= 1u << (ch - '0');
        std::string liste = "3";
        for (int d = 1; d <= 9; ++d)
            if (chiffres & (1u << d)) {
                if (liste.size() > 1) liste += ',';
                liste += static_cast<char>('0' + d);
            }
        crayon.remplace(i, liste);
    }
    return crayon;
}

// The thinnest line paper keeps, in points: printers and PDF viewers at any zoom, pdftoppm at
// 45 dots an inch included, draw it.
constexpr double trait_min_points = 0.25;

// The grid's lines once more over the cells, as strokes at least trait_min_points wide: a fill
// narrower than a device pixel may vanish in a viewer, or be paled by the cells filled beside
// it, where a stroke keeps its pixel. `par_point`: the painter's units in a point.
void traits_imprimables(QPainter& peintre, double par_point) {
    using namespace plateau;
    peintre.save();
    for (int i = 0; i <= 9; ++i) {
        const double largeur = std::max<double>(epaisseur_ligne(i), trait_min_points * par_point);
        peintre.setPen(QPen(Qt::black, largeur, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A line of width w covers the pixels from its position - (w - 1) / 2 on: its middle is
        // half a pixel after its position.
        const double p = cote * i + 0.5;
        peintre.drawLine(QPointF(gauche + 0.5, haut + p), QPointF(droite + 0.5, haut + p));
        peintre.drawLine(QPointF(gauche + p, haut + 0.5), QPointF(gauche + p, bas + 0.5));
    }
    peintre.restore();
}

} // namespace

void dessine_grille(QPainter& peintre, const QRectF& cible, const ListeTextes& grille) {
    constexpr double cote = cote_png_defaut;
    // The device's pixels in a point: a PDF's, a printer's, an image's.
    const double par_point = peintre.device()->logicalDpiX() / 72.0;
    const double echelle = cible.width() / cote;
    peintre.save();
    peintre.translate(cible.topLeft());
    peintre.scale(echelle, cible.height() / cote);
    peintre.translate(-bord_gauche, -bord_haut);
    // The board's drawing fills its whole surface first: kept to the grid's square.
    peintre.setClipRect(QRect(bord_gauche, bord_haut, cote_png_defaut, cote_png_defaut),
                        Qt::IntersectClip);
    PeintreQt surface(peintre, papier);
    StyleDessin style;
    style.petits_chiffres = true;
    dessine_plateau(surface, notes_au_crayon(grille), -1, {}, style);
    traits_imprimables(peintre, par_point / peintre.deviceTransform().m11());
    peintre.restore();
}

void dessine_feuille(QPainter& peintre, const QRectF& page, double par_mm, const Feuille& feuille,
                     bool valeurs) {
    const double cote = std::min(largeur_grille_mm * par_mm, page.width() * 0.8);
    const double ligne_titre = 10 * par_mm, ligne_niveau = 7 * par_mm, marge = 4 * par_mm;
    const double entete = ligne_titre + (feuille.niveau.empty() ? 0 : ligne_niveau) + marge;
    const double gauche = page.left() + (page.width() - cote) / 2;
    double haut = page.top() + std::max(0.0, (page.height() - cote - entete) / 2);
    peintre.fillRect(page, papier);
    ecrit(peintre, QRectF(gauche, haut, cote, ligne_titre), qt(feuille.titre),
          police_titre(par_mm, 16, true), Qt::AlignHCenter);
    haut += ligne_titre;
    if (!feuille.niveau.empty()) {
        ecrit(peintre, QRectF(gauche, haut, cote, ligne_niveau), qt(feuille.niveau),
              police_titre(par_mm, 11, false), Qt::AlignHCenter);
        haut += ligne_niveau;
    }
    dessine_grille(peintre, QRectF(gauche, haut + marge, cote, cote),
                   valeurs ? feuille.complete : feuille.donnees);
}

void imprime_feuille(QPrinter& imprimante, const Feuille& feuille, bool valeurs) {
    imprimante.setFullPage(true);
    QPainter peintre;
    if (!peintre.begin(&imprimante)) {
        const QString nom = imprimante.outputFileName().isEmpty() ? imprimante.printerName()
                                                                  : imprimante.outputFileName();
        throw std::runtime_error("Impossible d'imprimer sur « " + nom.toStdString() +
                                 " » : l'imprimante refuse le travail.");
    }
    peintre.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF page(0, 0, imprimante.width(), imprimante.height());
    dessine_feuille(peintre, page, imprimante.resolution() / 25.4, feuille, valeurs);
    if (!peintre.end())
        throw std::runtime_error("Impossible de terminer l'impression de « " + feuille.titre +
                                 " ».");
}

std::string feuille_pdf(const Feuille& feuille, bool valeurs) {
    Pdf pdf(feuille.titre);
    QPainter peintre;
    ouvre(peintre, pdf.ecrivain, "la page PDF");
    dessine_feuille(peintre, pdf.page(), pdf.par_mm(), feuille, valeurs);
    peintre.end();
    return pdf.octets();
}

std::string feuille_svg(const Feuille& feuille, bool valeurs) {
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QSvgGenerator generateur;
    generateur.setOutputDevice(&tampon);
    generateur.setSize(QSize(cote_png_defaut, cote_png_defaut));
    generateur.setViewBox(QRect(0, 0, cote_png_defaut, cote_png_defaut));
    // Placed in a document, it comes at the printed grid's width.
    generateur.setResolution(qRound(cote_png_defaut / (largeur_grille_mm / 25.4)));
    generateur.setTitle(qt(feuille.titre));
    generateur.setDescription(qt(feuille.niveau));
    QPainter peintre;
    ouvre(peintre, generateur, "l'image SVG");
    dessine_grille(peintre, QRectF(0, 0, cote_png_defaut, cote_png_defaut),
                   valeurs ? feuille.complete : feuille.donnees);
    peintre.end();
    return tampon.data().toStdString();
}

std::string feuille_png(const Feuille& feuille, bool valeurs, int cote) {
    QImage image(cote, cote, QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("Mémoire insuffisante pour une image de " + std::to_string(cote) +
                                 " pixels de côté.");
    image.fill(papier);
    {
        QPainter peintre;
        ouvre(peintre, image, "l'image PNG");
        dessine_grille(peintre, QRectF(0, 0, cote, cote),
                       valeurs ? feuille.complete : feuille.donnees);
    }
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    if (!image.save(&tampon, "PNG")) throw std::runtime_error("Impossible de coder l'image PNG.");
    return tampon.data().toStdString();
}

namespace {

// The booklet's page, in millimetres.
constexpr double largeur_a4 = 210, hauteur_a4 = 297;

void entete_et_pied(QPainter& peintre, double mm, const std::string& titre, int page) {
    ecrit(peintre, QRectF(15 * mm, 8 * mm, (largeur_a4 - 30) * mm, 10 * mm), qt(titre),
          police_titre(mm, 14, true), Qt::AlignHCenter);
    ecrit(peintre, QRectF(15 * mm, (hauteur_a4 - 14) * mm, (largeur_a4 - 30) * mm, 6 * mm),
          QString::number(page), police_titre(mm, 9, false), Qt::AlignHCenter);
}

} // namespace

// The booklet's drawing: the PDF writer on the output, its painter, and where the grids are.
struct Cahier::Dessin {
    QPdfWriter ecrivain;
    QPainter peintre;
    const std::string titre;
    double mm = 0;
    int page = 0, grilles = 0, solutions = 0;

    Dessin(const std::string& titre_, QIODevice& sortie) : ecrivain(&sortie), titre(titre_) {
        ecrivain.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        ecrivain.setTitle(qt(titre));
        ecrivain.setCreator("Korvane");
        mm = ecrivain.resolution() / 25.4;
        ouvre(peintre, ecrivain, "le cahier PDF");
    }

    void nouvelle_page() {
        if (page > 0 && !ecrivain.newPage())
            throw std::runtime_error("Impossible d'ajouter une page au cahier PDF.");
        ++page;
        peintre.fillRect(QRectF(0, 0, ecrivain.width(), ecrivain.height()), papier);
        entete_et_pied(peintre, mm, titre, page);
    }
};

Cahier::Cahier(const std::string& titre, QIODevice& sortie)
    : dessin_(std::make_unique<Dessin>(titre, sortie)) {}

Cahier::~Cahier() = default;

void Cahier::ajoute_grille(const GrilleCahier& g) {
    // Four grids a page, two by two, each with its number, name and rating above it.
    constexpr double cote = 85, ecart_x = 10, etiquette = 8, ecart_y = 30;
    constexpr double gauche = (largeur_a4 - 2 * cote - ecart_x) / 2;
    constexpr double haut = (hauteur_a4 - 2 * (etiquette + cote) - ecart_y) / 2;
    Dessin& d = *dessin_;
    const double mm = d.mm;
    const int i = d.grilles++;
    if (i % 4 == 0) d.nouvelle_page();
    const double x = gauche + (i % 2) * (cote + ecart_x);
    const double y = haut + (i % 4 / 2) * (etiquette + cote + ecart_y);
    const QRectF ligne(x * mm, y * mm, cote * mm, (etiquette - 2) * mm);
    ecrit(d.peintre, ligne, QString::number(i + 1) + ".  " + qt(g.nom), police_titre(mm, 11, true),
          Qt::AlignLeft);
    ecrit(d.peintre, ligne, qt(g.cotation), police_titre(mm, 9, false), Qt::AlignRight);
    dessine_grille(d.peintre, QRectF(x * mm, (y + etiquette) * mm, cote * mm, cote * mm), g.grille);
}

void Cahier::ajoute_solution(const GrilleCahier& g) {
    // The solutions, small: twelve a page, three by four.
    constexpr double petit = 50, ecart_px = 10, petite_etiquette = 5, ecart_py = 8;
    constexpr double gauche_s = (largeur_a4 - 3 * petit - 2 * ecart_px) / 2;
    constexpr double haut_s = 32;
    Dessin& d = *dessin_;
    const double mm = d.mm;
    const int i = d.solutions++;
    if (i % 12 == 0) {
        d.nouvelle_page();
        ecrit(d.peintre, QRectF(15 * mm, 18 * mm, (largeur_a4 - 30) * mm, 8 * mm), "Solutions",
              police_titre(mm, 11, false), Qt::AlignHCenter);
    }
    const double x = gauche_s + (i % 3) * (petit + ecart_px);
    const double y = haut_s + (i % 12 / 3) * (petite_etiquette + petit + ecart_py);
    ecrit(d.peintre, QRectF(x * mm, y * mm, petit * mm, (petite_etiquette - 1) * mm),
          QString::number(i + 1) + ".  " + qt(g.nom), police_titre(mm, 7, false), Qt::AlignLeft);
    dessine_grille(d.peintre, QRectF(x * mm, (y + petite_etiquette) * mm, petit * mm, petit * mm),
                   g.solution);
}

void Cahier::termine() {
    if (!dessin_->peintre.end()) throw std::runtime_error("Impossible de terminer le cahier PDF.");
}

} // namespace korvane
