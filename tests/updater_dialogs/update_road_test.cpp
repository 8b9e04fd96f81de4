// The update's road as an administrator walks it, in this process: a copy of the build's program
// folder (with a stand-in "Tarvello" that carries the build's version stamp), a newer build of it
// made into a signed offline kit with the kit tool, then Morvady's own windows driven with
// clicks and keys: Offline ticked, Yes, the kit folder typed into the folder browser, Finish.
// The copy then holds the newer files, the program the updater starts from it is the newer one,
// and the day of the update and the release notes' request stand where Tarvello reads them.
#if defined(TARVELLO_KIT_MAKER) && defined(TARVELLO_TEST_HELPER_NEXT)
#include "dialogs_support.h"
#include "update_road.h"
#include "updater/fileops.h"
#include "updater/updaterun.h"

namespace {

using namespace update_road;

const QString kMarket = QStringLiteral("DEMO");
const QString kMorvadyKey = QStringLiteral("Software\\Norvellia\\DEMO\\Tarvello\\Morvady");

class UpdateRoad : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        m_Install = Path(QStringLiteral("install"));
        m_Record = Path(QStringLiteral("records/started.txt"));
        QDir().mkpath(QFileInfo(m_Record).absolutePath());
        qputenv("TARVELLO_TEST_START_RECORD", QFile::encodeName(m_Record));
    }
    void TearDown() override
    {
        qunsetenv("TARVELLO_TEST_START_RECORD");
        UpdaterTest::TearDown();
    }
    // The installation's settings as the installed Tarvello leaves them for its updater.
    void SetUpInstallation()
    {
        ASSERT_EQ(ReadText(m_Install + QStringLiteral("/KELDB.key")).trimmed(), kMarket);
        settings::BindProfileToFile(settings::ProgramProfilePath(QStringLiteral("Norvellia\\DEMO"), QStringLiteral("Tarvello")));
        EXPECT_TRUE(settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), m_Install + u'/'));
        settings::UnbindProfile();
        settings::CreateKey(kMorvadyKey);
        settings::WriteKeyValue(kMorvadyKey, QStringLiteral("Web Server Directory"), QStringLiteral("tarvello/"));
    }

    QString m_Install, m_Record;
};

TEST_F(UpdateRoad, AnOfflineKitOfANewerBuildUpdatesACopiedBuildFolderThroughTheWindow)
{
    CopyProgramFolder(QStringLiteral(TARVELLO_DATA_DIR), m_Install, QStringLiteral(TARVELLO_TEST_HELPER));
    ASSERT_EQ(GetProductVersion(m_Install + QStringLiteral("/Tarvello")), QStringLiteral("1.0.0.1"));
    SetUpInstallation();
    const QString kit = MakeNewerKit(m_Dir.path(), m_Install, kMarket);
    ASSERT_FALSE(HasFailure());

    CWindowScript script;
    QString finishText;
    QueueOfflineUpdate(script, kit, &finishText);
    RunMorvady(m_Install);
    EXPECT_TRUE(script.Pending().isEmpty()) << qPrintable(script.Pending().join(u','));
    EXPECT_TRUE(script.m_UnexpectedBoxes.isEmpty()) << qPrintable(script.m_UnexpectedBoxes.join(u'\n'));
    EXPECT_EQ(finishText, QStringLiteral("Restart of Tarvello|Downloaded files will be installed at the next start of "
                                         "Tarvello.\r\n \r\nThank you for helping us maintaining your Kel software!")
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // The copy holds the newer files.
    EXPECT_EQ(ReadFile(m_Install + QStringLiteral("/Tarvello")), ReadFile(QStringLiteral(TARVELLO_TEST_HELPER_NEXT)));
    EXPECT_TRUE(QFileInfo(m_Install + QStringLiteral("/Tarvello")).isExecutable());
    EXPECT_EQ(ReadText(m_Install + QStringLiteral("/Help/NewIn.htm")), NewerNotes());
    EXPECT_EQ(ReadText(m_Install + u'/' + AddedFile()), QStringLiteral("a file the older build lacks"));

    // The updater started the newer program from the copy; asked, that program says so too.
    EXPECT_EQ(WaitForStartRecord(m_Record), QStringLiteral("1.0.0.2 ") + m_Install);
    int code = 0;
    EXPECT_EQ(RunTool(m_Install + QStringLiteral("/Tarvello"), {QStringLiteral("version")}, &code).trimmed(),
              QStringLiteral("1.0.0.2"));

    // The day of the update, in the form the program reads in every locale, and the request to
    // show the release notes at the next start, where the program looks for both.
    EXPECT_EQ(settings::ReadKeyValue(kMorvadyKey, QStringLiteral("Last Update")).value_or(QString()),
              LastUpdateText(QDate::currentDate()));
    EXPECT_EQ(settings::ReadKeyValue(kMorvadyKey, QStringLiteral("Show NewIn")).value_or(QString()).toInt(), 1);
}

} // namespace
#endif
