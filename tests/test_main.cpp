#include <gtest/gtest.h>

#if defined(TARVELLO_TEST_WIDGETS) || defined(TARVELLO_TEST_GUI)
#include <QPointingDevice>
#endif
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

namespace {

// Tests share their process (a few shards per program): each starts on a profile of its own, as
// it would in a process of its own, so that nothing one test writes there reaches another.
class FreshProfilePerTest : public ::testing::EmptyTestEventListener {
public:
    explicit FreshProfilePerTest(const QString& folder) : m_Folder(folder) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        settings::UnbindProfile();
        settings::SetFilePath(QDir(m_Folder).filePath(QStringLiteral("%1/Tarvello.ini").arg(++m_Count)));
    }

private:
    QString m_Folder;
    int m_Count = 0;
};

} // namespace

int main(int argc, char** argv)
{
#if defined(TARVELLO_TEST_WIDGETS) || defined(TARVELLO_TEST_GUI)
    // Test discovery runs the program without the tests' environment: never ask for a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
#if defined(TARVELLO_TEST_WIDGETS) || defined(TARVELLO_TEST_GUI)
    // The mouse the offscreen platform lacks is made on the first mouse event; made here, on this
    // thread, the application owns it, also when a test's first click is posted from a thread
    // of its own (made there, it would have no parent and leak).
    QPointingDevice::primaryPointingDevice();
#endif
    // Tests never touch the user's own profile.
    QTemporaryDir profile;
    settings::SetFilePath(QDir(profile.path()).filePath(QStringLiteral("Tarvello.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProfilePerTest(profile.path()));
    return RUN_ALL_TESTS();
}
