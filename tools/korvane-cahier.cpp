// korvane-cahier: lays out dealt grids as a PDF booklet, four to a page, numbered, with their
// solutions in small print at the end. It reads the lines of `korvane-solve --generate` (grid,
// rating, seed) on its standard input; `korvane-solve --generate ... --pdf FILE` runs it.
//
//   korvane-solve --generate NIVEAU --nombre N | korvane-cahier --niveau NIVEAU --nombre N F.pdf
//
// The grids' pages are drawn as the grids come, into a hidden temporary file beside the
// booklet, and their solutions kept in an unnamed file beside it until the solutions' pages:
// memory stays small whatever N. The booklet replaces its name atomically, by the rule of every
// file the program writes (io/fichiers.h), only once all N grids have come: a deal that failed
// midway leaves no half booklet. The same grids give the same pages.
#include <QGuiApplication>
#include <QIODevice>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/impression_qt.h"
#include "io/fichiers.h"
#include "model/conversion.h"
#include "model/erreurs.h"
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

// A whole number in decimal digits that fits in 64 bits: every seed a deal may have.
std::optional<std::uint64_t> entier(const std::string& texte) {
    if (texte.empty() || texte.size() > 20) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : texte) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto chiffre = static_cast<std::uint64_t>(c - '0');
        if (n > (UINT64_MAX - chiffre) / 10) return std::nullopt;
        n = n * 10 + chiffre;
    }
    return n;
}

// A grid as received: its givens, its solution and the rest of its line.
struct Ligne {
    std::string grille, solution; // 81 digits each, "0" for an open cell of the grid
    std::string cotation;
    std::uint64_t graine = 0;
};

// One line "GRILLE COTATION GRAINE", or nothing when the line is not one.
std::optional<Ligne> lit_ligne(const std::string& ligne) {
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
    Ligne l{ligne.substr(0, 81), std::string(81, '0'), ligne.substr(a + 1, b - a - 1), *graine};
    for (int i = 0; i < 81; ++i) l.solution[i] = static_cast<char>('0' + fin.premiere[i]);
    return l;
}

// The booklet's grid of a line: givens "1d", the solution's other digits "2d".
GrilleCahier grille_cahier(const Ligne& l, Niveau niveau) {
    GrilleCahier g;
    g.nom = nom_tirage(niveau, l.graine);
    // Printed in French: "7,3", where the line has "7.3".
    g.cotation = l.cotation;
    std::replace(g.cotation.begin(), g.cotation.end(), '.', ',');
    for (int i = 0; i < 81; ++i) {
        const bool donnee = l.grille[i] != '0';
        g.grille.ajoute(donnee ? std::string{'1', l.grille[i]} : std::string("0"));
        g.solution.ajoute(std::string{donnee ? '1' : '2', l.solution[i]});
    }
    return g;
}

// The grids kept for the solutions' pages, on disk: a line each (givens, solution, seed) in an
// unnamed file beside the booklet, gone with the process however it ends.
class Reserve {
public:
    explicit Reserve(const std::string& pdf) : nom_(pdf) {
        Descripteur fd = fichier_sans_nom_pres_de(pdf);
        fichier_.reset(::fdopen(fd.get(), "w+"));
        if (!fichier_) throw ErreurES("de créer", nom_, errno);
        fd.libere();
    }
    void ajoute(const Ligne& l) {
        const std::string texte = l.grille + l.solution + " " + std::to_string(l.graine) + "\n";
        if (std::fputs(texte.c_str(), fichier_.get()) < 0) throw ErreurES("d'écrire", nom_, errno);
    }
    // Calls `rend` with each line kept, in order.
    template <class Rend> void relit(Rend rend) {
        if (std::fflush(fichier_.get()) != 0 || std::fseek(fichier_.get(), 0, SEEK_SET) != 0)
            throw ErreurES("d'écrire", nom_, errno);
        char tampon[256];
        while (std::fgets(tampon, sizeof tampon, fichier_.get())) {
            const std::string texte(tampon);
            Ligne l;
            l.grille = texte.substr(0, 81);
            l.solution = texte.substr(81, 81);
            l.graine = entier(texte.substr(163, texte.size() - 164)).value_or(0);
            rend(l);
        }
        if (std::ferror(fichier_.get())) throw ErreurES("de lire", nom_, errno);
    }

private:
    struct Ferme {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string nom_;
    std::unique_ptr<std::FILE, Ferme> fichier_;
};

// The temporary file's descriptor as the PDF writer's output, in blocks of 64 KiB. Qt's writer
// cannot carry an exception: the first failed write is kept, and told once the page is done.
class SortieFichier : public QIODevice {
public:
    SortieFichier(int fd, std::string nom) : fd_(fd), nom_(std::move(nom)) {
        open(QIODevice::WriteOnly);
    }
    // Writes what waits; throws the first failure, naming the booklet.
    void vide() {
        if (erreur_.empty()) essaie();
        if (!erreur_.empty()) throw ErreurES(erreur_);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override {
        if (!erreur_.empty()) return -1;
        tampon_.append(donnees, static_cast<std::size_t>(taille));
        if (tampon_.size() >= 65536) essaie();
        return erreur_.empty() ? taille : -1;
    }

private:
    void essaie() {
        try {
            ecrit_tout(fd_, tampon_, nom_);
        } catch (const ErreurES& e) {
            erreur_ = e.what();
        }
        tampon_.clear();
    }
    int fd_;
    std::string nom_, tampon_, erreur_;
};

// The booklet into the open file `fd`: the grids' pages as the lines come on the standard
// input, then the solutions' pages. Throws, in French, when the lines are not N grids.
void dessine_cahier(int fd, const std::string& pdf, Niveau niveau, std::uint64_t nombre) {
    const auto pas_ecrit = " : " + pdf + " n'est pas écrit";
    Reserve reserve(pdf);
    SortieFichier sortie(fd, pdf);
    Cahier cahier("Korvane — cahier de grilles " + std::string(nom_niveau(niveau)), sortie);
    std::uint64_t recues = 0;
    std::string texte;
    while (std::getline(std::cin, texte)) {
        if (recues == nombre)
            throw Erreur("plus de " + std::to_string(nombre) + " grilles reçues" + pas_ecrit);
        const auto ligne = lit_ligne(texte);
        if (!ligne)
            throw Erreur("ligne " + std::to_string(recues + 1) +
                         " : une grille de 81 chiffres à solution unique, sa cotation et sa "
                         "graine attendues ; " +
                         pdf + " n'est pas écrit");
        ++recues;
        cahier.ajoute_grille(grille_cahier(*ligne, niveau));
        reserve.ajoute(*ligne);
        // A full disk stops the work at the page it fails on.
        if (recues % 4 == 0) sortie.vide();
    }
    if (recues != nombre)
        throw Erreur(std::to_string(recues) + " grille(s) reçue(s) sur " + std::to_string(nombre) +
                     pas_ecrit);
    std::uint64_t faites = 0;
    reserve.relit([&](const Ligne& l) {
        cahier.ajoute_solution(grille_cahier(l, niveau));
        if (++faites % 12 == 0) sortie.vide();
    });
    cahier.termine();
    sortie.vide();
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

    // At once, before any line is read: run by hand on a name it cannot write, the tool says
    // so without waiting for its input.
    try {
        verifie_destination(pdf);
    } catch (const Erreur& e) {
        return erreur(e.what());
    }
    // Ctrl+C reaches korvane-solve and this tool alike. Fed by a pipe, the tool waits for the
    // end of its input, which korvane-solve's end brings: it then says how many grids came and
    // removes its temporary file, rather than leave it beside the booklet.
    struct stat entree;
    if (::fstat(STDIN_FILENO, &entree) == 0 && S_ISFIFO(entree.st_mode)) {
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGHUP, SIG_IGN);
    }
    std::ios::sync_with_stdio(false);

    // Fonts and the PDF writer need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        ecrit_atomiquement_par(pdf, [&](int fd) { dessine_cahier(fd, pdf, *niveau, *nombre); });
    } catch (const std::exception& e) {
        return erreur(e.what());
    }
    return 0;
}
