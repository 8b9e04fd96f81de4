#include <gtest/gtest.h>

#ifdef TARVELLO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#elif defined(TARVELLO_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "platform/settings.h"

#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
#if defined(TARVELLO_TEST_WIDGETS) || defined(TARVELLO_TEST_GUI)
    // Test discovery runs the program without the tests' environment: never ask for a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    // Tests never touch the user's own profile.
    QTemporaryDir profile;
    settings::SetFilePath(QDir(profile.path()).filePath(QStringLiteral("Tarvello.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
