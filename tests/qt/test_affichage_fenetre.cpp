// The "Affichage" menu in the real window, and forgetting its options from the command line.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "app/affichage.h"
#include "app/dessin_plateau.h"
#include "app/fenetre_qt.h"
#include "app/reglages_qt.h"
#include "model/erreurs.h"
#include "model/grille.h"
#include "qt/ecran.h"

namespace korvane {
namespace {

QMenu* menu_affichage(FenetreQt& fenetre) {
    for (QAction* action : fenetre.menuBar()->actions())
        if (action->objectName() == "Affichage1") return action->menu();
    return nullptr;
}

TEST(AffichageFenetre, MenuApresConceptionCochableEtRetenu) {
    QStringList barre;
    {
        FenetreQt fenetre(false);
        for (QAction* action : fenetre.menuBar()->actions()) barre << action->text();
        ASSERT_GE(barre.indexOf("Conception"), 0);
        EXPECT_EQ(barre.indexOf("Affichage"), barre.indexOf("Conception") + 1)
            << barre.join(' ').toStdString();
        QMenu* menu = menu_affichage(fenetre);
        ASSERT_NE(menu, nullptr);
        // The options, before the commands that follow them.
        QList<QAction*> actions;
        for (QAction* action : menu->actions())
            if (action->isCheckable()) actions << action;
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(options_affichage.size()));
        EXPECT_EQ(menu->actions().mid(0, actions.size()), actions);
        for (size_t i = 0; i < options_affichage.size(); ++i) {
            QAction* action = actions[static_cast<qsizetype>(i)];
            EXPECT_EQ(action->text(), QString::fromUtf8(options_affichage[i].texte));
            EXPECT_TRUE(action->isCheckable());
            EXPECT_FALSE(action->isChecked());
            EXPECT_TRUE(action->shortcuts().isEmpty());
        }
        actions[6]->trigger(); // Thème sombre
        EXPECT_TRUE(actions[6]->isChecked());
        EXPECT_TRUE(fenetre.forme().affichage.theme_sombre);
    }
    EXPECT_EQ(QSettings("korvane", "korvane").value("affichage/theme_sombre").toString(), "1");

    // The next window reads it back at its creation.
    FenetreQt suivante(false);
    suivante.forme().charge_affichage();
    QMenu* menu = menu_affichage(suivante);
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    for (qsizetype i = 0; i < menu->actions().size(); ++i)
        EXPECT_EQ(menu->actions()[i]->isChecked(), i == 6) << i;
}

QAction* option(FenetreQt& fenetre, const char* nom) {
    QMenu* menu = menu_affichage(fenetre);
    if (!menu) return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == nom) return action;
    return nullptr;
}

QColor qt(const Couleur& c) {
    return QColor(c.rouge, c.vert, c.bleu);
}

struct AffichageEcran : ::testing::Test {
    FenetreQt fenetre{false};

    void SetUp() override { ASSERT_TRUE(ecran::montre(fenetre)); }

    // Play mode: givens 5 in (0, 0) and (2, 0), a placed 7 in (4, 4) that repeats the given 7 of
    // (4, 0), the note 1,5,9 in (8, 8), cell (1, 1) current.
    void pose_grille() {
        ecran::pose_grille(
            fenetre, {{0, "15"}, {2, "15"}, {4, "17"}, {40, "27"}, {44, "17"}, {80, "31,5,9"}});
    }

    // Painted again first: an option changes the drawing, not the game.
    QImage rendu() {
        QApplication::processEvents();
        fenetre.peint_maintenant();
        return ecran::rendu(fenetre);
    }

    void bascule(const char* nom) {
        QAction* action = option(fenetre, nom);
        ASSERT_NE(action, nullptr) << nom;
        action->trigger();
    }
};

// Each drawing option changes the board, and switched off again gives back every pixel.
TEST_F(AffichageEcran, ChaqueOptionEteinteRendLesPixelsDeToujours) {
    pose_grille();
    const QImage avant = rendu();
    for (const char* nom :
         {"Petitschiffres1", "Taillefenetre1", "Surlignecourante1", "Conflits1", "Themesombre1"}) {
        SCOPED_TRACE(nom);
        bascule(nom);
        EXPECT_NE(rendu(), avant);
        bascule(nom);
        EXPECT_EQ(rendu(), avant);
    }
    // All at once too.
    for (const char* nom :
         {"Petitschiffres1", "Taillefenetre1", "Surlignecourante1", "Conflits1", "Themesombre1"})
        bascule(nom);
    EXPECT_NE(rendu(), avant);
    for (const char* nom :
         {"Petitschiffres1", "Taillefenetre1", "Surlignecourante1", "Conflits1", "Themesombre1"})
        bascule(nom);
    EXPECT_EQ(rendu(), avant);
    EXPECT_EQ(fenetre.palette(), QApplication::palette());
}

// The fitted board follows the window: square, centred, and real clicks select the cell under
// them at every size.
TEST_F(AffichageEcran, PlateauAjusteEtVraisClicsATouteTaille) {
    pose_grille();
    bascule("Taillefenetre1");
    Partie& partie = fenetre.forme().partie;
    for (const QSize taille :
         {QSize(559, 595), QSize(900, 700), QSize(700, 1000), QSize(1400, 1000)}) {
        SCOPED_TRACE(taille.width());
        fenetre.resize(taille);
        QApplication::processEvents();
        const QImage image = rendu();
        const Geometrie g = Geometrie::ajustee(fenetre.toile()->width(), fenetre.toile()->height());
        EXPECT_EQ(fenetre.forme().style_dessin().geometrie, g);
        // The outer lines where the geometry puts them, black, the window colour outside.
        for (int i : {0, 9}) {
            EXPECT_EQ(image.pixelColor(g.ligne_x(i), g.centre_y(40)), QColor(0, 0, 0)) << i;
            EXPECT_EQ(image.pixelColor(g.centre_x(40), g.ligne_y(i)), QColor(0, 0, 0)) << i;
        }
        EXPECT_EQ(image.pixelColor(g.ligne_x(0) - 4, g.centre_y(40)), fenetre.couleur_fond());
        for (int indice : {12, 30, 79}) {
            QTest::mouseClick(
                fenetre.windowHandle(), Qt::LeftButton, {},
                fenetre.toile()->mapTo(&fenetre, QPoint(g.centre_x(indice), g.centre_y(indice))));
            EXPECT_EQ(partie.case_courante, indice);
            const plateau::Rectangle r = g.rectangle_case(indice);
            EXPECT_EQ(rendu().pixelColor(r.gauche + 1, r.haut + 1), QColor(192, 192, 192));
        }
    }
}

// At a screen scale factor of 2 the fitted board is drawn at the screen's own resolution: its
// backing image holds two pixels for each of the board's, the lines lie where the geometry puts
// them, and clicks still select their cell. The test runs itself again at that scale.
TEST_F(AffichageEcran, PlateauAjusteALaResolutionDeLEcran) {
    if (fenetre.devicePixelRatioF() == 1.0) {
        QProcess enfant;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("QT_SCALE_FACTOR", "2");
        enfant.setProcessEnvironment(environnement);
        enfant.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=AffichageEcran.PlateauAjusteALaResolutionDeLEcran"});
        ASSERT_TRUE(enfant.waitForFinished(60000));
        EXPECT_EQ(enfant.exitCode(), 0) << enfant.readAllStandardOutput().toStdString();
        return;
    }
    ASSERT_EQ(fenetre.devicePixelRatioF(), 2.0);
    pose_grille();
    EXPECT_EQ(fenetre.image().devicePixelRatio(), 1.0); // the fixed board as it always was
    bascule("Taillefenetre1");
    rendu();
    const QImage& image = fenetre.image();
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.size(), fenetre.toile()->size() * 2);
    const Geometrie g = Geometrie::ajustee(fenetre.toile()->width(), fenetre.toile()->height());
    EXPECT_EQ(fenetre.forme().style_dessin().geometrie, g);
    // A thin line two device pixels wide, white on both sides.
    const int y = 2 * g.centre_y(45);
    const int x = 2 * g.ligne_x(1);
    EXPECT_EQ(image.pixelColor(x, y), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(x + 1, y), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(x - 1, y), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(x + 2, y), QColor(255, 255, 255));
    QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {},
                      fenetre.toile()->mapTo(&fenetre, QPoint(g.centre_x(47), g.centre_y(47))));
    EXPECT_EQ(fenetre.forme().partie.case_courante, 47);
}

// Pencil marks in their ninths: green ink in those of 1, 5 and 9, none in the others.
TEST_F(AffichageEcran, PetitsChiffresDansLeursNeuviemes) {
    pose_grille();
    bascule("Petitschiffres1");
    const QImage image = rendu();
    const Geometrie g;
    const QColor vert(0, 128, 0);
    for (int chiffre = 1; chiffre <= 9; ++chiffre) {
        const int x = g.ligne_x(8) + 20 * ((chiffre - 1) % 3),
                  y = g.ligne_y(8) + 20 * ((chiffre - 1) / 3);
        int encre = 0;
        for (int j = y + 2; j < y + 19; ++j)
            for (int i = x + 2; i < x + 19; ++i) {
                const QColor c = image.pixelColor(i, j);
                encre += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
            }
        if (chiffre == 1 || chiffre == 5 || chiffre == 9)
            EXPECT_GT(encre, 8) << chiffre;
        else
            EXPECT_EQ(encre, 0) << chiffre;
    }
}

// The dark theme: the board's fills and digits, the window around and its status bar, dark.
TEST_F(AffichageEcran, ThemeSombreDuPlateauALaFenetre) {
    pose_grille();
    const QImage clair = rendu();
    bascule("Themesombre1");
    const QImage sombre = rendu();
    const Geometrie g;
    const auto dans = [&](int indice) {
        const plateau::Rectangle r = g.rectangle_case(indice);
        return QPoint(r.gauche + 2, r.haut + 2);
    };
    EXPECT_EQ(sombre.pixelColor(dans(1)), qt(Couleur::CaseSombre));
    EXPECT_EQ(sombre.pixelColor(dans(10)), qt(Couleur::CouranteSombre));
    EXPECT_EQ(sombre.pixelColor(5, 300), qt(Couleur::FondSombre));
    EXPECT_EQ(fenetre.couleur_fond(), qt(Couleur::FondSombre));
    EXPECT_EQ(fenetre.panneau(0)->palette().color(QPalette::Window), qt(Couleur::FondSombre));
    // The lines lie on the same pixels as in the light theme: every pixel of the board outside
    // the cells' fills.
    QImage cases(clair.size(), QImage::Format_Mono);
    cases.fill(0);
    for (int i = 0; i < nombre_cases; ++i) {
        const plateau::Rectangle r = g.rectangle_case(i);
        for (int y = r.haut; y < r.bas; ++y)
            for (int x = r.gauche; x < r.droite; ++x) cases.setPixel(x, y, 1);
    }
    int lignes = 0, ecarts = 0;
    for (int y = g.ligne_y(0) - 1; y <= g.ligne_y(9) + 1; ++y)
        for (int x = g.ligne_x(0) - 1; x <= g.ligne_x(9) + 1; ++x) {
            if (cases.pixelIndex(x, y)) continue;
            ++lignes;
            ecarts += clair.pixelColor(x, y) != QColor(0, 0, 0) ||
                      sombre.pixelColor(x, y) != qt(Couleur::LignesSombre);
        }
    EXPECT_EQ(ecarts, 0);
    EXPECT_GT(lignes, 0);
}

struct Execution {
    int statut = -1;
    QString sortie, erreurs;
};

// The program run without a display, its remembered choices in `configuration`.
Execution execute(const QStringList& arguments, const QString& configuration) {
    QProcess programme;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove("QT_QPA_PLATFORM");
    environnement.remove("DISPLAY");
    environnement.remove("WAYLAND_DISPLAY");
    environnement.insert("XDG_CONFIG_HOME", configuration);
    programme.setProcessEnvironment(environnement);
    programme.start(KORVANE_PROGRAMME, arguments);
    Execution e;
    if (!programme.waitForFinished(30000)) {
        programme.kill();
        programme.waitForFinished(5000);
        return e;
    }
    e.statut = programme.exitStatus() == QProcess::NormalExit ? programme.exitCode() : -1;
    e.sortie = QString::fromUtf8(programme.readAllStandardOutput());
    e.erreurs = QString::fromUtf8(programme.readAllStandardError());
    return e;
}

// "--reinitialiser-options" forgets every remembered choice, says so and where, and quits; the
// next start finds every option off. With a file as well it is a usage error, nothing forgotten.
TEST(AffichageFenetre, ReinitialiserOptionsOublieEtLeDit) {
    QTemporaryDir configuration;
    ASSERT_TRUE(configuration.isValid());
    const QString fichier = configuration.filePath("korvane/korvane.conf");
    ASSERT_TRUE(QDir().mkpath(configuration.filePath("korvane")));
    const auto ecrit = [&] {
        QFile conf(fichier);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[affichage]\ntheme_sombre=1\ntaille_fenetre=1\n[autre]\nchoix=x\n");
    };
    ecrit();

    const Execution avec_fichier =
        execute({"--reinitialiser-options", "grille.txt"}, configuration.path());
    EXPECT_EQ(avec_fichier.statut, 2);
    EXPECT_EQ(avec_fichier.erreurs.section('\n', 0, 0),
              "korvane : --reinitialiser-options ne prend pas de fichier");
    EXPECT_TRUE(QSettings(fichier, QSettings::IniFormat).contains("affichage/theme_sombre"));

    const Execution e = execute({"--reinitialiser-options"}, configuration.path());
    EXPECT_EQ(e.statut, 0) << e.erreurs.toStdString();
    EXPECT_EQ(e.sortie, "Options et choix mémorisés remis à zéro (" + fichier + ").\n");
    EXPECT_EQ(e.erreurs, "");
    EXPECT_TRUE(QSettings(fichier, QSettings::IniFormat).allKeys().isEmpty());

    // Nothing remembered yet: still said, still fine.
    QFile::remove(fichier);
    EXPECT_EQ(execute({"--reinitialiser-options"}, configuration.path()).statut, 0);
}

// Whatever stands at the settings file's name that Korvane cannot read at once is never waited
// on and never replaced: the program runs with the defaults, keeps its changes in memory, and
// says why.
TEST(AffichageFenetre, ReglagesIllisiblesNiAttendusNiRemplaces) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string d = QFile::encodeName(dossier.path()).toStdString();
    ASSERT_EQ(::mkfifo((d + "/tube.conf").c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dossier.filePath("dossier.conf")));
    ASSERT_TRUE(QFile::link("/dev/null", dossier.filePath("peripherique.conf")));
    ASSERT_TRUE(QFile::link(dossier.filePath("absent"), dossier.filePath("pendant.conf")));
    const std::string special = "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)";
    const struct {
        std::string nom, raison;
        mode_t sorte; // as lstat sees it, before and after
    } cas[] = {{"tube.conf", special, S_IFIFO},
               {"peripherique.conf", special, S_IFLNK},
               {"dossier.conf", raison_systeme(EISDIR), S_IFDIR},
               {"pendant.conf", raison_systeme(ENOENT), S_IFLNK}};
    for (const auto& c : cas) {
        const std::string chemin = d + "/" + c.nom;
        Reglages reglages(chemin);
        EXPECT_EQ(reglages.prend_avertissement(),
                  "Les choix mémorisés ne peuvent pas être lus. Impossible d'ouvrir le fichier " +
                      chemin + " : " + c.raison +
                      ".\nKorvane démarre avec les réglages par défaut, qui ne seront pas "
                      "enregistrés.");
        EXPECT_EQ(reglages.prend_avertissement(), std::nullopt) << "told once";
        EXPECT_EQ(reglages.lit("affichage/theme_sombre"), "");
        reglages.ecrit("affichage/theme_sombre", "1");
        EXPECT_EQ(reglages.lit("affichage/theme_sombre"), "1") << c.nom;
        reglages.attend();
        struct stat infos;
        ASSERT_EQ(::lstat(chemin.c_str(), &infos), 0) << c.nom;
        EXPECT_EQ(infos.st_mode & S_IFMT, c.sorte) << c.nom;
    }
}

// A file far larger than any Korvane writes is set aside, not read: the defaults, a new file
// for the changes, which a later start reads back.
TEST(AffichageFenetre, ReglagesTropGrosMisDeCote) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string chemin = QFile::encodeName(dossier.filePath("korvane.conf")).toStdString();
    const std::string gros =
        "[affichage]\ntheme_sombre=1\n" + std::string(taille_max_reglages, '#') + "\n";
    {
        QFile f(QString::fromStdString(chemin));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gros.data(), static_cast<qint64>(gros.size()));
    }
    {
        Reglages reglages(chemin);
        EXPECT_EQ(
            reglages.prend_avertissement(),
            "Le fichier des choix mémorisés " + chemin +
                " est trop gros pour être celui de Korvane : il est mis de côté sous le nom " +
                chemin + ".mis-de-cote. Korvane démarre avec les réglages par défaut.");
        EXPECT_EQ(reglages.lit("affichage/theme_sombre"), "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(chemin)));
        EXPECT_EQ(QFileInfo(QString::fromStdString(chemin + ".mis-de-cote")).size(),
                  static_cast<qint64>(gros.size()));
        reglages.ecrit("affichage/taille_fenetre", "1");
        reglages.attend();
    }
    Reglages relus(chemin);
    EXPECT_EQ(relus.prend_avertissement(), std::nullopt);
    EXPECT_EQ(relus.lit("affichage/taille_fenetre"), "1");
    EXPECT_EQ(relus.lit("affichage/theme_sombre"), "");
}

// The program with a pipe as its settings file: the window opens and says why the choices were
// not read; resetting them from the command line refuses at once.
TEST(AffichageFenetre, ProgrammeAvecUnTubePourReglages) {
    QTemporaryDir configuration, travail;
    ASSERT_TRUE(configuration.isValid() && travail.isValid());
    ASSERT_TRUE(QDir().mkpath(configuration.filePath("korvane")));
    const std::string tube =
        QFile::encodeName(configuration.filePath("korvane/korvane.conf")).toStdString();
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);

    const Execution e = execute({"--reinitialiser-options"}, configuration.path());
    EXPECT_EQ(e.statut, 1);
    EXPECT_EQ(e.erreurs.toStdString(),
              "korvane : impossible d'effacer les choix mémorisés : Impossible d'ouvrir le "
              "fichier " +
                  tube + " : ce n'est pas un fichier ordinaire (tube, périphérique ou socket)\n");

    QProcess programme;
    programme.setWorkingDirectory(travail.path());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert("QT_QPA_PLATFORM", "offscreen");
    environnement.insert("XDG_CONFIG_HOME", configuration.path());
    environnement.insert("XDG_DATA_HOME", travail.path());
    environnement.insert("XDG_RUNTIME_DIR", travail.path());
    programme.setProcessEnvironment(environnement);
    programme.start(KORVANE_PROGRAMME, {});
    ASSERT_TRUE(programme.waitForStarted(30000));
    programme.setReadChannel(QProcess::StandardError);
    const std::string attendu =
        "korvane : Les choix mémorisés ne peuvent pas être lus. Impossible d'ouvrir le fichier " +
        tube +
        " : ce n'est pas un fichier ordinaire (tube, périphérique ou socket).\nKorvane démarre "
        "avec les réglages par défaut, qui ne seront pas enregistrés.\n";
    std::string erreurs; // the toolkit may add its own lines
    while (erreurs.find(attendu) == std::string::npos && programme.waitForReadyRead(30000))
        erreurs += programme.readAllStandardError().toStdString();
    EXPECT_NE(erreurs.find(attendu), std::string::npos) << erreurs;
    EXPECT_EQ(programme.state(), QProcess::Running);
    programme.kill();
    programme.waitForFinished(30000);
}

} // namespace
} // namespace korvane
