// korvane-cahier: lays out dealt grids as a PDF booklet, four to a page, numbered, with their
// solutions in small print at the end. It reads the lines of `korvane-solve --generate` (grid,
// rating, seed) on its standard input; `korvane-solve --generate ... --pdf FILE` runs it.
//
//   korvane-solve --generate NIVEAU --nombre N | korvane-cahier --niveau NIVEAU --nombre N F.pdf
//
// The booklet is drawn in memory and written atomically, only once all N grids have come: a
// deal that failed midway leaves no half booklet. The same grids give the same pages.
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/impression_qt.h"
#include "io/fichiers.h"
#include "model/conversion.h"
#include "solver/generation.h"
#include "solver/verification.h"
#include "version.h"

namespace {

using namespace korvane;

constexpr const char* usage =
    "Usage : korvane-cahier --niveau NIVEAU --nombre N [--] CAHIER.pdf\n"
    "Lit sur l'entrée standard N lignes de « korvane-solve --generate » (grille de 81\n"
    "chiffres, cotation, graine) et écrit le cahier : quatre grilles par page, numérotées,\n"
    "puis leurs solutions en petit. Rien n'est écrit s'il manque des grilles.\n";

int erreur(const std::string& message, int statut = 1) {
    std::fprintf(stderr, "korvane-cahier : %s\n", message.c_str());
    return statut;
}

std::optional<std::uint64_t> entier(const std::string& texte) {
    if (texte.empty() || texte.size() > 19) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : texte) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// One line "GRILLE COTATION GRAINE": the booklet's grid, or nothing when the line is not one.
std::optional<GrilleCahier> grille_de_ligne(const std::string& ligne, Niveau niveau) {
    const size_t a = ligne.find(' ');
    const size_t b = a == std::string::npos ? a : ligne.find(' ', a + 1);
    if (a != 81 || b == std::string::npos || ligne.find(' ', b + 1) != std::string::npos)
        return std::nullopt;
    const auto graine = entier(ligne.substr(b + 1));
    if (!graine) return std::nullopt;
    std::uint8_t chiffres[81];
    for (int i = 0; i < 81; ++i) {
        if (ligne[i] < '0' || ligne[i] > '9') return std::nullopt;
        chiffres[i] = static_cast<std::uint8_t>(ligne[i] - '0');
    }
    const Completions fin = completions(depart_de(chiffres));
    if (fin.nombre != 1) return std::nullopt;
    GrilleCahier g;
    g.nom = nom_tirage(niveau, *graine);
    g.cotation = ligne.substr(a + 1, b - a - 1);
    for (int i = 0; i < 81; ++i) {
        g.grille.ajoute(chiffres[i] ? "1" + std::to_string(chiffres[i]) : "0");
        g.solution.ajoute((chiffres[i] ? "1" : "2") + std::to_string(fin.premiere[i]));
    }
    return g;
}

} // namespace

namespace {

// A command-line tool says only its own words: Qt's warnings (XDG_RUNTIME_DIR not set, and the
// like) are dropped; a fatal one, the only reason left for the end, is told.
void tait_qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "korvane-cahier : %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(tait_qt);
    std::optional<Niveau> niveau;
    std::optional<std::uint64_t> nombre;
    std::string pdf;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::puts("korvane-cahier " KORVANE_VERSION);
            return 0;
        }
        if (argument == "--niveau" && i + 1 < argc) {
            niveau = niveau_de_nom(argv[++i]);
            if (!niveau) return erreur(std::string("niveau inconnu : ") + argv[i], 2);
        } else if (argument == "--nombre" && i + 1 < argc) {
            nombre = entier(argv[++i]);
            if (!nombre || *nombre < 1 || *nombre > 1000000)
                return erreur(std::string("nombre de grilles invalide : ") + argv[i], 2);
        } else if (argument == "--" && i + 2 == argc) {
            pdf = argv[++i];
        } else if (!argument.starts_with("-") && i + 1 == argc) {
            pdf = argument;
        } else {
            return erreur("argument inattendu : " + argument + "\n" + usage, 2);
        }
    }
    if (!niveau || !nombre || pdf.empty())
        return erreur(std::string("arguments manquants\n") + usage, 2);

    std::vector<GrilleCahier> grilles;
    std::string ligne;
    for (std::uint64_t numero = 1; std::getline(std::cin, ligne); ++numero) {
        if (grilles.size() == *nombre)
            return erreur("plus de " + std::to_string(*nombre) + " grilles reçues : " + pdf +
                          " n'est pas écrit");
        auto g = grille_de_ligne(ligne, *niveau);
        if (!g)
            return erreur("ligne " + std::to_string(numero) +
                          " : une grille de 81 chiffres à solution unique, sa cotation et sa "
                          "graine attendues ; " +
                          pdf + " n'est pas écrit");
        grilles.push_back(std::move(*g));
    }
    if (grilles.size() != *nombre)
        return erreur(std::to_string(grilles.size()) + " grille(s) reçue(s) sur " +
                      std::to_string(*nombre) + " : " + pdf + " n'est pas écrit");

    // Fonts and the PDF writer need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        const std::string titre = "Korvane — cahier de grilles " + std::string(nom_niveau(*niveau));
        ecrit_atomiquement(pdf, cahier_pdf(titre, grilles));
    } catch (const std::exception& e) {
        return erreur(e.what());
    }
    return 0;
}
