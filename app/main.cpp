// Entry point: the application object, the main window, the event loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow fenetre;
    fenetre.setWindowTitle("Korvane");
    fenetre.show();
    return application.exec();
}
