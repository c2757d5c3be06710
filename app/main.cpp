// Entry point: the application object, the main window, the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/fenetre_qt.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The toolkit's own texts (the file dialog's) in French, like the rest of the program.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduction);
    korvane::FenetreQt fenetre;
    fenetre.show();
    return application.exec();
}
