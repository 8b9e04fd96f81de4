#include <gtest/gtest.h>

#ifdef TARVELLO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "platform/settings.h"

#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
#ifdef TARVELLO_TEST_WIDGETS
    // Widget tests never need a display; the build lists them before any environment is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    // Tests never touch the user's own profile.
    QTemporaryDir profile;
    settings::SetFilePath(QDir(profile.path()).filePath(QStringLiteral("Tarvello.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
