// Road: the installation updated from an offline kit. Tarvello ran once and is closed for the
// update; a newer build of the installation (the next revision's stand-in program, release notes
// of its own) is made into a kit with the kit tool; Morvady's windows, in this process, are
// driven through the offline update; the updater starts the newer program from the installation;
// Tarvello started again shows the kit's release notes, and its About the day of the update.
#include "roads/roadhelpers.h"
#include "updater_dialogs/update_road.h"

#include "app/quorraapp.h"
#include "platform/settings.h"
#include "updater/fileops.h"
#include "updater/updaterun.h"

#include <QDate>
#include <QPlainTextEdit>

using namespace road;

namespace {

using RoadUpdate = RoadTest;

// The lines of the visible read-only text boxes of the window, in tree order.
QStringList InformationLines(QWidget* window)
{
    QStringList lines;
    for (QPlainTextEdit* box : Visible<QPlainTextEdit>(window))
        lines << box->toPlainText().split(u'\n');
    return lines;
}

TEST_F(RoadUpdate, AnOfflineKitUpdatesTheInstallationAndTheNewVersionShowsItsNotesAndTheDay)
{
    using namespace update_road;
    // The installation runs the stand-in at this build's version; no release notes showed at its
    // first start, and its user closes Tarvello for the update.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_TEST_HELPER), Installation() + QStringLiteral("/Tarvello")));
    EXPECT_FALSE(StartupWindows().contains(QStringLiteral("What's new"))) << qPrintable(StartupWindows().join(u'\n'));
    const QString updaterKey = App()->UpdaterSectionKey();
    QuitProgram();
    const QString record = OutputPath(QStringLiteral("records/started.txt"));
    QDir().mkpath(QFileInfo(record).absolutePath());
    qputenv("TARVELLO_TEST_START_RECORD", QFile::encodeName(record));
    const QString kit = MakeNewerKit(OutputPath(QStringLiteral("update")), Installation(),
                                     ReadText(Installation() + QStringLiteral("/KELDB.key")).trimmed());
    ASSERT_FALSE(HasFailure());

    // Communication › Update Tarvello starts Morvady in the installation folder; its windows.
    CWindowScript script;
    QString finishText;
    QueueOfflineUpdate(script, kit, &finishText);
    RunMorvady(Installation());
    EXPECT_TRUE(script.Pending().isEmpty()) << qPrintable(script.Pending().join(u','));
    EXPECT_TRUE(script.m_UnexpectedBoxes.isEmpty()) << qPrintable(script.m_UnexpectedBoxes.join(u'\n'));
    EXPECT_TRUE(finishText.startsWith(QStringLiteral("Restart of Tarvello|Downloaded files will be installed")))
        << qPrintable(finishText);

    // The new version runs: the updater started it from the installation, and it says so.
    EXPECT_EQ(WaitForStartRecord(record), QStringLiteral("1.0.0.2 ") + Installation());
    qunsetenv("TARVELLO_TEST_START_RECORD");
    int code = 0;
    EXPECT_EQ(RunTool(Installation() + QStringLiteral("/Tarvello"), {QStringLiteral("version")}, &code).trimmed(),
              QStringLiteral("1.0.0.2"));
    EXPECT_EQ(GetProductVersion(Installation() + QStringLiteral("/Tarvello")), QStringLiteral("1.0.0.2"));

    EXPECT_EQ(settings::ReadKeyValue(updaterKey, QStringLiteral("Show NewIn")).value_or(QString()), QStringLiteral("1"));

    // Tarvello from the updated installation: the kit's release notes at its start.
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(StartupWindows().contains(QStringLiteral("What's new"))) << qPrintable(StartupWindows().join(u'\n'));
    EXPECT_EQ(ReadText(Documents() + QStringLiteral("/Tarvello/Help/NewIn.htm")), NewerNotes());

    // Its About shows the day of the update.
    QStringList about;
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
    auto step = OnNextModal([&about](QWidget* w) {
        about = InformationLines(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("About Tarvello")));
    ASSERT_TRUE(step->Done());
    EXPECT_TRUE(about.contains(QStringLiteral("Last update: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << qPrintable(about.join(u'\n'));
}

} // namespace
