// GoogleTest's entry point with the QApplication that the window needs, offscreen by default.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The remembered choices of each test stay its own, never the player's.
    const QTemporaryDir reglages;
    if (!reglages.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", reglages.path().toLocal8Bit());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
