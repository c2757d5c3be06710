// The "Affichage" menu in the real window, and forgetting its options from the command line.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/affichage.h"
#include "app/fenetre_qt.h"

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
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(options_affichage.size()));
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

} // namespace
} // namespace korvane
