// Entry point: the command line, the working folder, the application object, the main window,
// the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/dossier_travail.h"
#include "app/fenetre_qt.h"
#include "app/fin_sur_signal.h"
#include "app/reglages_qt.h"
#include "io/fichiers.h"
#include "model/erreurs.h"
#include "version.h"

namespace {

constexpr const char* aide =
    "Usage : korvane [FICHIER]\n"
    "        korvane --reinitialiser-options\n"
    "Joue au sudoku : importe, joue et conçoit des grilles 9 × 9, et trouve toutes leurs "
    "solutions.\n"
    "\n"
    "FICHIER : une grille (neuf lignes de neuf chiffres, 0 pour une case vide) ou une partie\n"
    "enregistrée (.korvane), ouverte au démarrage.\n"
    "\n"
    "Options :\n"
    "  -h, --help                 affiche cette aide et quitte\n"
    "      --version              affiche la version et quitte\n"
    "      --reinitialiser-options\n"
    "                             oublie les options du menu Affichage et les autres choix\n"
    "                             mémorisés, le dit et quitte (les parties ne sont pas touchées)\n"
    "\n"
    "Les solutions sont écrites dans le dossier courant (SolutionNNNNNN.txt). Lancé depuis la\n"
    "racine, depuis le dossier personnel lui-même (comme par le menu du bureau) ou depuis un\n"
    "dossier où il ne peut pas écrire, Korvane travaille dans ~/Korvane, créé au besoin.\n";

int erreur_usage(const std::string& message) {
    std::fprintf(stderr, "korvane : %s\nPour en savoir plus : korvane --help\n", message.c_str());
    return 2;
}

// Forgets every remembered choice, the "Affichage" options among them, without a display: a
// player whose window has become unusable can get it back from a terminal. The file is emptied
// without being read, whatever its size; what is not a file Korvane wrote is refused, never
// waited on.
int reinitialise_options() {
    const std::string fichier = korvane::chemin_reglages();
    try {
        if (korvane::examine_fichier(fichier, UINTMAX_MAX) != korvane::EtatFichier::absent)
            korvane::ecrit_atomiquement(fichier, "");
    } catch (const korvane::Erreur& erreur) {
        std::fprintf(stderr, "korvane : impossible d'effacer les choix mémorisés : %s\n",
                     erreur.what());
        return 1;
    }
    std::printf("Options et choix mémorisés remis à zéro (%s).\n", fichier.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before the toolkit starts, so that --help, --version and a wrong
    // option need no display; the toolkit's own options are not taken (its environment
    // variables are).
    const char* argument_fichier = nullptr;
    bool options_finies = false;
    bool reinitialise = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_finies && argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--") == 0) {
                options_finies = true;
            } else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
                std::fputs(aide, stdout);
                return 0;
            } else if (std::strcmp(argument, "--version") == 0) {
                std::printf("korvane %s\n", KORVANE_VERSION);
                return 0;
            } else if (std::strcmp(argument, "--reinitialiser-options") == 0) {
                reinitialise = true;
            } else {
                return erreur_usage(std::string("option inconnue : ") + argument);
            }
        } else if (argument_fichier) {
            return erreur_usage("un seul fichier attendu");
        } else {
            argument_fichier = argument;
        }
    }
    if (reinitialise) {
        if (argument_fichier)
            return erreur_usage("--reinitialiser-options ne prend pas de fichier");
        return reinitialise_options();
    }
    // Made absolute here, before the working folder may change; opened once the window exists.
    // The name stays the system's bytes: one that is not UTF-8 still names its file.
    std::string fichier;
    if (argument_fichier) {
        std::error_code ignore;
        const std::filesystem::path chemin(argument_fichier);
        fichier = (chemin.is_absolute() ? chemin : std::filesystem::current_path(ignore) / chemin)
                      .lexically_normal()
                      .string();
    }

    int argc_boite = 1;
    QApplication application(argc_boite, argv);
    QApplication::setApplicationName("korvane");
    QApplication::setApplicationVersion(KORVANE_VERSION);
    QGuiApplication::setDesktopFileName(KORVANE_ID);
    QApplication::setWindowIcon(korvane::icone_korvane());
    // The toolkit's own texts (the file dialog's) in French, like the rest of the program.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);

    // Before the window: its creation deletes the solution files of the working folder.
    try {
        std::error_code ignore;
        korvane::etablit_dossier_travail(std::filesystem::current_path(ignore),
                                         korvane::dossier_maison());
    } catch (const korvane::Erreur& erreur) {
        std::fprintf(stderr, "korvane : %s\n", erreur.what());
        QMessageBox::critical(nullptr, "Erreur", QString::fromUtf8(erreur.what()));
        return 1;
    }

    korvane::FenetreQt fenetre;
    // Ended by a signal, the program still saves the game, the time of its clock included.
    const korvane::FinSurSignal signaux([&fenetre](int) { fenetre.fin_demandee(); });
    fenetre.show();
    // Once the loop runs, so that its dialogs (an error box) have a window under them.
    // A file given wins over "Reprendre la partie au démarrage".
    if (!fichier.empty())
        QTimer::singleShot(0, &fenetre, [&] { fenetre.ouvre_fichier(fichier); });
    else
        QTimer::singleShot(0, &fenetre, [&] { fenetre.reprend_au_demarrage(); });
    return application.exec();
}
