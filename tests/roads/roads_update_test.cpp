// Road: the installation updated from an offline kit. Tarvello of this build starts its updater
// from Communication › Update Tarvello and is closed for the update; a newer build of the
// installation (Tarvello at the next revision, release notes of its own) is made into a kit with
// the kit tool; Morvady's windows, in this process, are driven through the offline update; the
// updater starts the new Tarvello from the installation as a process of its own, where the
// road's agent (a plugin Qt loads into it) reads what it shows: the kit's release notes at its
// start, then, on its About, the new version and the day of the update.
#include "roads/roadhelpers.h"
#include "updater_dialogs/update_road.h"

#include "app/quorraapp.h"
#include "platform/settings.h"
#include "updater/fileops.h"
#include "updater/updaterun.h"

#include <QDate>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

using namespace road;

namespace {

using RoadUpdate = RoadTest;

// The environment the road's processes inherit, put back as it was at the end.
class CEnvironment {
public:
    void Set(const char* name, const QString& value)
    {
        m_Saved.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    ~CEnvironment()
    {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_Saved;
};

// The windows the agent saw, each as its title followed by its lines.
struct SSeenWindow {
    QString title;
    QStringList lines;
};
QList<SSeenWindow> SeenWindows(const QString& record)
{
    QList<SSeenWindow> windows;
    for (const QString& line : update_road::ReadText(record).split(u'\n')) {
        if (line.startsWith(QLatin1String("window ")))
            windows.append({line.mid(7), {}});
        else if (line.startsWith(QLatin1String("text ")) && !windows.isEmpty())
            windows.back().lines << line.mid(5);
    }
    return windows;
}
const SSeenWindow* Seen(const QList<SSeenWindow>& windows, const QString& title)
{
    for (const SSeenWindow& w : windows)
        if (w.title == title)
            return &w;
    return nullptr;
}

// Runs the event loop until the process (not the road's child: the updater started it) has
// ended, bounded only against a hang; false when it did not.
bool WaitForProcessEnd(int pid)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH; // already gone
    QEventLoop loop;
    QSocketNotifier ended(fd, QSocketNotifier::Read);
    bool done = false;
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
    ::close(fd);
    return done;
}

TEST_F(RoadUpdate, AnOfflineKitUpdatesTheInstallationAndTheNewVersionShowsItsNotesAndTheDay)
{
    using namespace update_road;
    // The installation holds this build's Tarvello; no release notes showed at its first start,
    // and its user closes it for the update.
    ASSERT_TRUE(PlaceProgram(QStringLiteral(TARVELLO_PROGRAM), Installation() + QStringLiteral("/Tarvello")));
    ASSERT_EQ(GetProductVersion(Installation() + QStringLiteral("/Tarvello")), QStringLiteral("1.0.0.1"));
    EXPECT_FALSE(StartupWindows().contains(QStringLiteral("What's new"))) << qPrintable(StartupWindows().join(u'\n'));
    const QString updaterKey = App()->UpdaterSectionKey();
    // Communication › Update Tarvello starts the installation's Morvady for the program; here a
    // stand-in that notes how it was started, whose place the road then takes.
    const QString started = OutputPath(QStringLiteral("records/morvady.txt"));
    QDir().mkpath(QFileInfo(started).absolutePath());
    const QString morvady = Installation() + QStringLiteral("/morvady");
    {
        QFile script(morvady);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(started).toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(morvady, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Communication")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Update Tarvello")));
    EXPECT_EQ(WaitForStartRecord(started), QStringLiteral("Tarvello"));
    QFile::remove(morvady);
    // The user closes Tarvello for the update, as Morvady asks.
    QuitProgram();
    const QString kit = MakeNewerKit(OutputPath(QStringLiteral("update")), Installation(),
                                     ReadText(Installation() + QStringLiteral("/KELDB.key")).trimmed(),
                                     QStringLiteral(TARVELLO_PROGRAM_NEXT));
    ASSERT_FALSE(HasFailure());

    // The program the updater starts has the road's agent: it reads the windows and opens About.
    const QString record = OutputPath(QStringLiteral("records/agent.txt"));
    QDir().mkpath(QFileInfo(record).absolutePath());
    CEnvironment env;
    env.Set("QT_PLUGIN_PATH", QStringLiteral(TARVELLO_ROAD_AGENT_DIR));
    env.Set("QT_QPA_GENERIC_PLUGINS", QStringLiteral("roadagent"));
    env.Set("TARVELLO_ROAD_AGENT_PROGRAM", QStringLiteral("Tarvello"));
    env.Set("TARVELLO_ROAD_AGENT_RECORD", record);
    env.Set("TARVELLO_ROAD_AGENT_CLICKS", QStringLiteral("About Tarvello"));

    // Morvady's run as the started one runs it, in the installation folder; its windows.
    CWindowScript script;
    QString finishText;
    QueueOfflineUpdate(script, kit, &finishText);
    RunMorvady(Installation());
    EXPECT_TRUE(script.Pending().isEmpty()) << qPrintable(script.Pending().join(u','));
    EXPECT_TRUE(script.m_UnexpectedBoxes.isEmpty()) << qPrintable(script.m_UnexpectedBoxes.join(u'\n'));
    EXPECT_TRUE(finishText.startsWith(QStringLiteral("Restart of Tarvello|Downloaded files will be installed")))
        << qPrintable(finishText);
    EXPECT_EQ(GetProductVersion(Installation() + QStringLiteral("/Tarvello")), QStringLiteral("1.0.0.2"));

    // The new Tarvello runs from the installation until the agent has closed it.
    const QString seen = WaitForRecordLine(record, QStringLiteral("closed"));
    ASSERT_TRUE(seen.endsWith(QStringLiteral("\nclosed"))) << qPrintable(seen);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("program ") + Installation() + QStringLiteral("/Tarvello\n"))) << qPrintable(seen);
    EXPECT_FALSE(seen.contains(QLatin1String("\nmissing "))) << qPrintable(seen);
    // Its shutdown is through before the road's home goes.
    const QRegularExpressionMatch pid = QRegularExpression(QStringLiteral("\npid (\\d+)\n")).match(seen);
    ASSERT_TRUE(pid.hasMatch()) << qPrintable(seen);
    EXPECT_TRUE(WaitForProcessEnd(pid.captured(1).toInt()));
    const QList<SSeenWindow> windows = SeenWindows(record);

    // Its start showed the kit's release notes.
    const SSeenWindow* notes = Seen(windows, QStringLiteral("What's new"));
    ASSERT_TRUE(notes) << qPrintable(seen);
    EXPECT_TRUE(notes->lines.contains(QStringLiteral("New in Tarvello 1.0.0.2"))) << qPrintable(notes->lines.join(u'\n'));
    EXPECT_TRUE(notes->lines.contains(QStringLiteral("The road's notes."))) << qPrintable(notes->lines.join(u'\n'));
    EXPECT_EQ(ReadText(Documents() + QStringLiteral("/Tarvello/Help/NewIn.htm")), NewerNotes());
    EXPECT_EQ(settings::ReadKeyValue(updaterKey, QStringLiteral("Show NewIn")).value_or(QString()), QStringLiteral("0"));

    // Its About names the new version and the day of the update.
    const SSeenWindow* about = Seen(windows, QStringLiteral("About Tarvello"));
    ASSERT_TRUE(about) << qPrintable(seen);
    EXPECT_TRUE(about->lines.contains(QStringLiteral("v1.0.0.2"))) << qPrintable(about->lines.join(u'\n'));
    EXPECT_TRUE(about->lines.contains(QStringLiteral("Last update: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << qPrintable(about->lines.join(u'\n'));
}

} // namespace
