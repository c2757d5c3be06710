// Renders the main window offscreen with a grid in play and saves it as PNG: the screenshot of
// the README.
//   korvane-capture GRID_FILE OUTPUT.png
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <exception>
#include <vector>

#include "app/fenetre_qt.h"
#include "io/lecture_grille.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : korvane-capture GRILLE.txt SORTIE.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    korvane::CodesGrille codes;
    try {
        codes = korvane::lit_grille(argv[1]);
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "%s : %s\n", argv[1], erreur.what());
        return 1;
    }
    // No creation handler: it would delete the solution files of the working directory.
    korvane::FenetreQt fenetre(false);
    fenetre.show();
    QApplication::processEvents();

    // A game under way, played through the game's own operations: the grid imported, the
    // first empty cell holding its placed value, the next one a note, and the first empty cell
    // of the second row current (leaving the first logs one move).
    korvane::Partie& partie = fenetre.forme().partie;
    partie.remplace_grille(korvane::liste_grille(codes), korvane::nom_affiche(argv[1]));
    int premiere = -1, deuxieme = -1;
    for (int i = 0; i < 81 && deuxieme < 0; ++i)
        if (codes[static_cast<size_t>(i)] == "0") (premiere < 0 ? premiere : deuxieme) = i;
    if (premiere >= 0) partie.valide(premiere, "3");
    if (deuxieme >= 0) partie.ecrit(deuxieme, "3,6");
    for (int i = 9; i < 18; ++i)
        if (codes[static_cast<size_t>(i)] == "0") {
            partie.deplace_case_courante(i);
            break;
        }

    fenetre.peint_maintenant();
    QApplication::processEvents();
    if (!fenetre.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "impossible d'écrire %s\n", argv[2]);
        return 1;
    }
    return 0;
}
