// The grid on paper and in image files, read back as a player would see them: the PDF rendered
// by poppler (pdftoppm, pdftotext), the SVG parsed and rendered, the PNG loaded; in each the
// ink found in the cells is where the grid says. Then the booklet of korvane-solve --pdf: its
// pages, its grids, and the same booklet for the same seed.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtMath>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/impression_qt.h"
#include "io/fichiers.h"
#include "support/dossier_temporaire.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// grids/facile.txt, and the same in play: a value (blue) in cell 2, a note in cell 3.
const std::string facile =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

Feuille feuille_facile() {
    Feuille f;
    f.titre = "facile";
    f.niveau = "Niveau : Facile (1,2)";
    for (int i = 0; i < 81; ++i)
        f.donnees.ajoute(facile[i] == '0' ? "0" : std::string("1") + facile[i]);
    f.complete = f.donnees;
    f.complete.remplace(2, "24");
    f.complete.remplace(3, "32,6");
    return f;
}

struct Sortie {
    int statut;
    std::string sortie, erreur;
};

Sortie lance(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.start(programme, arguments);
    EXPECT_TRUE(p.waitForFinished(120000)) << programme.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Page `page` of a PDF as an image at `ppp` pixels per inch.
QImage page_pdf(const fs::path& pdf, int page, int ppp = 72) {
    const fs::path image = pdf.parent_path() / ("page" + std::to_string(page));
    const Sortie s = lance("pdftoppm", {"-r", QString::number(ppp), "-f", QString::number(page),
                                        "-l", QString::number(page), "-png", "-singlefile",
                                        QString::fromStdString(pdf.string()),
                                        QString::fromStdString(image.string())});
    EXPECT_EQ(s.statut, 0) << s.erreur;
    return QImage(QString::fromStdString(image.string() + ".png"));
}

int pages_pdf(const fs::path& pdf) {
    const Sortie s = lance("pdfinfo", {QString::fromStdString(pdf.string())});
    const size_t debut = s.sortie.find("Pages:");
    if (s.statut != 0 || debut == std::string::npos) return -1;
    return std::stoi(s.sortie.substr(debut + 6));
}

bool encre(QRgb p) {
    return qGray(p) < 160;
}
bool bleue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

// What the cells of the grid drawn in `image` hold: '.' blank, 'n' black ink, 'b' blue ink,
// 'v' other ink (a note's green), found from the grid's frame (the rows and columns that are
// dark over much of their length), looked at inside each cell away from its lines.
struct Lecture {
    QRect cadre;
    std::string cases;
};

Lecture lit_grille(const QImage& image) {
    Lecture l;
    int haut = -1, bas = -1, gauche = -1, droite = -1;
    for (int y = 0; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += encre(image.pixel(x, y));
        if (n > image.width() * 4 / 10) (haut < 0 ? haut : bas) = y;
    }
    for (int x = 0; x < image.width(); ++x) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) n += encre(image.pixel(x, y));
        if (n > image.height() * 3 / 10) (gauche < 0 ? gauche : droite) = x;
    }
    if (haut < 0 || bas < 0 || gauche < 0 || droite < 0) return l;
    l.cadre = QRect(QPoint(gauche, haut), QPoint(droite, bas));
    const double cx = (droite - gauche) / 9.0, cy = (bas - haut) / 9.0;
    for (int i = 0; i < 81; ++i) {
        int noir = 0, bleu = 0, autre = 0;
        const int x0 = gauche + static_cast<int>(cx * (i % 9 + 0.2));
        const int x1 = gauche + static_cast<int>(cx * (i % 9 + 0.8));
        const int y0 = haut + static_cast<int>(cy * (i / 9 + 0.12));
        const int y1 = haut + static_cast<int>(cy * (i / 9 + 0.88));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QRgb p = image.pixel(x, y);
                if (bleue(p))
                    ++bleu;
                else if (qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++noir;
                else if (encre(p))
                    ++autre;
            }
        l.cases += bleu > 3 ? 'b' : noir > 3 ? 'n' : autre > 3 ? 'v' : '.';
    }
    return l;
}

// The cells expected of facile: its givens, and with the values the blue value and green note.
std::string attendu(bool valeurs) {
    std::string cases;
    for (char c : facile) cases += c == '0' ? '.' : 'n';
    if (valeurs) {
        cases[2] = 'b';
        cases[3] = 'v';
    }
    return cases;
}

TEST(Papier, PdfA4GrilleCentreeDouzeCentimetres) {
    DossierTemporaire dossier;
    for (const bool valeurs : {false, true}) {
        const fs::path pdf = dossier.chemin() / "grille.pdf";
        ecrit_atomiquement(pdf.string(), feuille_pdf(feuille_facile(), valeurs));
        EXPECT_EQ(pages_pdf(pdf), 1);
        const QImage page = page_pdf(pdf, 1);
        ASSERT_FALSE(page.isNull());
        // A4 at 72 pixels an inch: 595 x 842.
        EXPECT_NEAR(page.width(), 595, 1);
        EXPECT_NEAR(page.height(), 842, 1);
        const Lecture l = lit_grille(page);
        EXPECT_EQ(l.cases, attendu(valeurs)) << valeurs;
        // 12 cm wide (340 points), centred across the page.
        EXPECT_NEAR(l.cadre.width(), 120 / 25.4 * 72, 3);
        EXPECT_NEAR(l.cadre.height(), l.cadre.width(), 2);
        EXPECT_NEAR(l.cadre.center().x(), page.width() / 2.0, 2);
        // The name and level are text above the grid.
        const Sortie texte = lance("pdftotext", {QString::fromStdString(pdf.string()), "-"});
        EXPECT_NE(texte.sortie.find("facile"), std::string::npos) << texte.sortie;
        EXPECT_NE(texte.sortie.find("Niveau : Facile (1,2)"), std::string::npos) << texte.sortie;
    }
}

// A note's digits on paper: a pencil mark's green, not the black of lines and givens.
bool verte(QRgb p) {
    return qGreen(p) - qRed(p) > 20 && qGreen(p) - qBlue(p) > 20;
}

// Notes go on paper as pencil marks, and every line of the grid survives a coarse rendering: a
// PDF at 45 dots an inch (as a viewer's thumbnail, or pdftoppm -r 45) shows the ten lines each
// way along their whole length, and each note's digits in their ninths of the cell.
TEST(Papier, PdfA45PppToutesLesLignesEtLesNotesAuCrayon) {
    DossierTemporaire dossier;
    Feuille f = feuille_facile();
    struct Note {
        int indice;
        std::string code;
        unsigned chiffres; // bit d: digit d shown
    };
    const std::vector<Note> notes{
        {2, "31,5,9", 1u << 1 | 1u << 5 | 1u << 9},
        {40, "32468", 1u << 2 | 1u << 4 | 1u << 6 | 1u << 8}, // typed without commas
        {79, "3123456789", 0x3FEu},                           // the screen shows "12345.."
        {11, "3", 0},
    };
    for (const Note& n : notes) f.complete.remplace(n.indice, n.code);
    const fs::path pdf = dossier.chemin() / "notes.pdf";
    ecrit_atomiquement(pdf.string(), feuille_pdf(f, true));
    const QImage page = page_pdf(pdf, 1, 45).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const Lecture l = lit_grille(page);
    ASSERT_TRUE(l.cadre.isValid());
    EXPECT_NEAR(l.cadre.width(), 120 / 25.4 * 45, 3);
    const double cote = l.cadre.width() / 9.0;
    // Line i, at each cell it runs along (sampled at the cell's middle): a dark pixel within a
    // pixel or two of where it should be.
    const auto sombre_pres = [&](double x, double y, bool verticale) {
        int plus_sombre = 255;
        for (int d = -2; d <= 2; ++d) {
            const int px = qRound(verticale ? x + d : x), py = qRound(verticale ? y : y + d);
            if (page.valid(px, py)) plus_sombre = std::min(plus_sombre, qGray(page.pixel(px, py)));
        }
        return plus_sombre;
    };
    for (int i = 0; i <= 9; ++i)
        for (int k = 0; k < 9; ++k) {
            const double le_long = (k + 0.5) * cote;
            const double x = l.cadre.left() + i * cote, y = l.cadre.top() + i * cote;
            EXPECT_LT(sombre_pres(x, l.cadre.top() + le_long, true), 128)
                << "ligne verticale " << i << ", case " << k;
            EXPECT_LT(sombre_pres(l.cadre.left() + le_long, y, false), 128)
                << "ligne horizontale " << i << ", case " << k;
        }
    // Each digit of a note green in its own ninth of the cell (1 top left, 9 bottom right), and
    // nothing green elsewhere in the cell.
    for (const Note& n : notes)
        for (int chiffre = 1; chiffre <= 9; ++chiffre) {
            const double x0 = l.cadre.left() + (n.indice % 9) * cote + (chiffre - 1) % 3 * cote / 3;
            const double y0 = l.cadre.top() + (n.indice / 9) * cote + (chiffre - 1) / 3 * cote / 3;
            int vertes = 0;
            for (int y = qCeil(y0 + 1); y < y0 + cote / 3 - 1; ++y)
                for (int x = qCeil(x0 + 1); x < x0 + cote / 3 - 1; ++x)
                    vertes += verte(page.pixel(x, y));
            EXPECT_EQ(vertes > 0, (n.chiffres >> chiffre & 1) != 0)
                << "case " << n.indice << ", chiffre " << chiffre << ": " << vertes;
        }
}

TEST(Papier, ImpressionSurUneImprimantePdf) {
    DossierTemporaire dossier;
    const fs::path pdf = dossier.chemin() / "imprime.pdf";
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(pdf.string()));
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprime_feuille(imprimante, feuille_facile(), false);
    const QImage page = page_pdf(pdf, 1);
    const Lecture l = lit_grille(page);
    EXPECT_EQ(l.cases, attendu(false));
    EXPECT_NEAR(l.cadre.width(), 120 / 25.4 * 72, 3);
    EXPECT_NEAR(l.cadre.center().x(), page.width() / 2.0, 2);

    // A printer that cannot write its file says so, naming it.
    imprimante.setOutputFileName(
        QString::fromStdString((dossier.chemin() / "absent" / "x.pdf").string()));
    try {
        imprime_feuille(imprimante, feuille_facile(), false);
        ADD_FAILURE() << "pas d'erreur";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("absent/x.pdf"), std::string::npos) << e.what();
    }
}

TEST(Papier, PngALaTailleChoisie) {
    for (const int cote : {cote_png_defaut, 100, 1000}) {
        const std::string octets = feuille_png(feuille_facile(), true, cote);
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray::fromStdString(octets), "PNG")) << cote;
        EXPECT_EQ(image.size(), QSize(cote, cote));
        if (cote >= 300) {
            EXPECT_EQ(lit_grille(image).cases, attendu(true)) << cote;
        }
    }
}

TEST(Papier, SvgSeLitEtMontreLaGrille) {
    for (const bool valeurs : {false, true}) {
        const QByteArray octets = QByteArray::fromStdString(feuille_svg(feuille_facile(), valeurs));
        QXmlStreamReader xml(octets);
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        EXPECT_EQ(xml.attributes().value("viewBox"), QStringLiteral("0 0 543 543"));
        EXPECT_NEAR(xml.attributes().value("width").chopped(2).toDouble(), largeur_grille_mm, 1);
        while (!xml.atEnd()) xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

        QSvgRenderer rendu(octets);
        ASSERT_TRUE(rendu.isValid());
        QImage image(cote_png_defaut, cote_png_defaut, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        rendu.render(&peintre);
        peintre.end();
        EXPECT_EQ(lit_grille(image).cases, attendu(valeurs)) << valeurs;
    }
}

// korvane-solve --pdf: pages of grids four to a page, then the solutions twelve to a page.
TEST(Cahier, PagesGrillesEtSolutions) {
    DossierTemporaire dossier;
    struct Cas {
        int nombre, pages;
    };
    for (const Cas c : {Cas{8, 3}, Cas{1, 2}, Cas{13, 6}}) {
        const fs::path pdf = dossier.chemin() / ("cahier" + std::to_string(c.nombre) + ".pdf");
        const Sortie s = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "7", "--nombre",
                                               QString::number(c.nombre), "--pdf",
                                               QString::fromStdString(pdf.string())});
        ASSERT_EQ(s.statut, 0) << s.erreur;
        EXPECT_EQ(s.sortie, "");
        EXPECT_EQ(pages_pdf(pdf), c.pages) << c.nombre;
        EXPECT_EQ(pages_cahier(c.nombre), c.pages);
    }
}

// The booklet's first grid and its solution are the grid dealt for the seed; the same seed
// gives the same pages, another seed other grids.
TEST(Cahier, GrillesDuTirageEtMemeGraineMemeCahier) {
    DossierTemporaire dossier;
    const auto cahier = [&](const std::string& nom, const QString& graine) {
        const fs::path pdf = dossier.chemin() / nom;
        const Sortie s = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", graine, "--nombre",
                                               "8", "--pdf", QString::fromStdString(pdf.string())});
        EXPECT_EQ(s.statut, 0) << s.erreur;
        return pdf;
    };
    const fs::path a = cahier("a.pdf", "7"), b = cahier("b.pdf", "7"), c = cahier("c.pdf", "8");
    // The last seeds there are, up to the largest.
    cahier("fin.pdf", "18446744073709551608");
    for (int page = 1; page <= 3; ++page) {
        const QImage pa = page_pdf(a, page), pb = page_pdf(b, page), pc = page_pdf(c, page);
        ASSERT_FALSE(pa.isNull());
        EXPECT_EQ(pa, pb) << page;
        EXPECT_NE(pa, pc) << page;
    }

    const Sortie ligne = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "7"});
    ASSERT_EQ(ligne.statut, 0) << ligne.erreur;
    std::string cases;
    for (int i = 0; i < 81; ++i) cases += ligne.sortie[static_cast<size_t>(i)] == '0' ? '.' : 'n';
    // Grid 1 is the top-left quarter of page 1; its solution the top-left third of page 3.
    const QImage page1 = page_pdf(a, 1, 100);
    EXPECT_EQ(lit_grille(page1.copy(0, 0, page1.width() / 2, page1.height() / 2)).cases, cases);
    const QImage page3 = page_pdf(a, 3, 150);
    const Lecture solution =
        lit_grille(page3.copy(0, page3.height() / 12, page3.width() / 3, page3.height() / 4));
    std::string pleine;
    for (char c : cases) pleine += c == 'n' ? 'n' : 'b';
    EXPECT_EQ(solution.cases, pleine);
}

// A command-line tool says only its own words: none of Qt's warnings (here that of a session
// without XDG_RUNTIME_DIR) on its standard error.
TEST(Cahier, AucunAvertissementDeQt) {
    DossierTemporaire dossier;
    const Sortie ligne = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "3"});
    ASSERT_EQ(ligne.statut, 0) << ligne.erreur;
    QProcess cahier;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove("XDG_RUNTIME_DIR");
    environnement.remove("QT_QPA_PLATFORM"); // the tool chooses its own
    cahier.setProcessEnvironment(environnement);
    const fs::path pdf = dossier.chemin() / "c.pdf";
    cahier.start(KORVANE_CAHIER,
                 {"--niveau", "facile", "--nombre", "1", QString::fromStdString(pdf.string())});
    ASSERT_TRUE(cahier.waitForStarted());
    cahier.write(QByteArray::fromStdString(ligne.sortie));
    cahier.closeWriteChannel();
    ASSERT_TRUE(cahier.waitForFinished(60000));
    EXPECT_EQ(cahier.exitCode(), 0);
    EXPECT_EQ(cahier.readAllStandardError().toStdString(), "");
    EXPECT_TRUE(fs::exists(pdf));
}

// Failures leave no booklet: a folder that does not exist, a run cut short, --pdf elsewhere.
TEST(Cahier, Echecs) {
    DossierTemporaire dossier;
    const fs::path absent = dossier.chemin() / "absent" / "c.pdf";
    Sortie s = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "1", "--pdf",
                                     QString::fromStdString(absent.string())});
    EXPECT_EQ(s.statut, 1);
    EXPECT_NE(s.erreur.find(absent.string()), std::string::npos) << s.erreur;

    // korvane-cahier is the one beside korvane-solve, never one found elsewhere: a copy of
    // korvane-solve alone says it cannot start it, and writes nothing.
    const fs::path seul = dossier.chemin() / "seul" / "korvane-solve";
    fs::create_directory(seul.parent_path());
    fs::copy_file(KORVANE_SOLVE, seul);
    s = lance(QString::fromStdString(seul.string()),
              {"--generate", "facile", "--seed", "1", "--pdf", "c.pdf"});
    EXPECT_EQ(s.statut, 1);
    EXPECT_NE(s.erreur.find("Impossible de lancer " +
                            (seul.parent_path() / "korvane-cahier").string() + " : "),
              std::string::npos)
        << s.erreur;
    EXPECT_FALSE(fs::exists(dossier.chemin() / "c.pdf"));

    s = lance(KORVANE_SOLVE, {"--count", "x.txt", "--pdf", "c.pdf"});
    EXPECT_EQ(s.statut, 2);
    EXPECT_NE(s.erreur.find("--pdf ne s'emploie qu'avec --generate"), std::string::npos);

    // Two grids where three were announced: nothing is written.
    const Sortie deux =
        lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "3", "--nombre", "2"});
    ASSERT_EQ(deux.statut, 0);
    QProcess cahier;
    cahier.start(KORVANE_CAHIER, {"--niveau", "facile", "--nombre", "3", "c.pdf"});
    ASSERT_TRUE(cahier.waitForStarted());
    cahier.write(QByteArray::fromStdString(deux.sortie));
    cahier.closeWriteChannel();
    ASSERT_TRUE(cahier.waitForFinished(60000));
    EXPECT_EQ(cahier.exitCode(), 1);
    EXPECT_NE(cahier.readAllStandardError().toStdString().find("2 grille(s) reçue(s) sur 3"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dossier.chemin() / "c.pdf"));
    // Nor the temporary file the pages were drawn into.
    for (const auto& entree : fs::directory_iterator(dossier.chemin()))
        EXPECT_EQ(entree.path().filename(), "seul");
}

// A booklet to a link: the file it names takes the booklet, in its own folder, and the link
// stays a link.
TEST(Cahier, LienSuiviVersSaCible) {
    DossierTemporaire dossier;
    fs::create_directory("sous");
    ecrit_fichier_test("sous/cible.pdf", "ancien");
    fs::create_symlink("sous/cible.pdf", "lien.pdf");
    const Sortie s = lance(KORVANE_SOLVE, {"--generate", "facile", "--seed", "7", "--nombre", "5",
                                           "--pdf", "lien.pdf"});
    ASSERT_EQ(s.statut, 0) << s.erreur;
    EXPECT_TRUE(fs::is_symlink("lien.pdf"));
    EXPECT_EQ(pages_pdf(dossier.chemin() / "sous" / "cible.pdf"), pages_cahier(5));
    EXPECT_EQ(std::distance(fs::directory_iterator("sous"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// korvane-cahier run by hand refuses a name that cannot take the booklet at once, before it
// reads its input (left open here), naming the file.
TEST(Cahier, NomRefuseAvantDeLireLesGrilles) {
    DossierTemporaire dossier;
    ASSERT_EQ(::mkfifo("tube.pdf", 0600), 0);
    QProcess cahier;
    cahier.start(KORVANE_CAHIER, {"--niveau", "facile", "--nombre", "3", "tube.pdf"});
    ASSERT_TRUE(cahier.waitForStarted());
    ASSERT_TRUE(cahier.waitForFinished(60000));
    EXPECT_EQ(cahier.exitCode(), 1);
    EXPECT_EQ(cahier.readAllStandardError().toStdString(),
              "korvane-cahier : Impossible d'enregistrer le fichier tube.pdf : ce n'est pas un "
              "fichier ordinaire (tube, périphérique ou socket)\n");
    EXPECT_TRUE(fs::is_fifo("tube.pdf"));
}

} // namespace
} // namespace korvane::test
