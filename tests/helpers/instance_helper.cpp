// A stand-in program for the tests of single instance, restart and the write-rights probe:
// they need real, separate processes.
//
//   instance FOLDER           become the instance (prints "ready", then "activated" when a
//                             second start signals it) or signal the running one (exit 3)
//   hold FOLDER FILE          become the instance without listening (prints "ready") and end
//                             once FILE exists
//   restart FOLDER LOG        become the instance, restart, log, then end
//   restart-retry FOLDER LOG  (run from a copy) a restart whose start fails, then one that
//                             works; ends without releasing the restart mutex
//   probe PATH [--as-nobody]  prints the write-rights probe's answer (1: elevation needed)
//   send SOCKET [--as-nobody] sends the activation request; prints whether it got in
//   version                   prints the product version its version stamp carries
// Started with no arguments (as the updater starts the program it updated), it appends its
// version and its current folder to the file TARVELLO_TEST_START_RECORD names, when set.
// Started with "--Restart" (and nothing else) it is the restarted copy: FOLDER and LOG come
// from the environment.

#include "core/appservices.h"
#include "core/restart.h"
#include "core/rightsprobe.h"
#include "core/singleinstance.h"
#include "core/versionstamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExitSignalled = 3;
constexpr int kExitFailed = 4;
constexpr uid_t kNobody = 65534;

void Print(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void Log(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

int RecordStart()
{
    const QString record = qEnvironmentVariable("TARVELLO_TEST_START_RECORD");
    if (record.isEmpty())
        return kExitFailed;
    Log(record, ProgramVersionText() + u' ' + QDir::currentPath());
    return 0;
}

bool DropToNobody()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

int RunInstance(QCoreApplication& app, const QString& folder)
{
    CSingleInstanceEvent event(folder);
    if (!event.Create())
        return event.Set() ? kExitSignalled : kExitFailed;
    CActivationWatcher watcher(event);
    QObject::connect(&watcher, &CActivationWatcher::activationRequested, &app, [&app] {
        Print("activated");
        app.quit();
    });
    watcher.start();
    Print("ready");
    QTimer::singleShot(20000, &app, [&app] { app.exit(kExitFailed); });
    const int rc = app.exec();
    watcher.Stop();
    return rc;
}

int RunHold(const QString& folder, const QString& release)
{
    CSingleInstanceEvent event(folder);
    if (!event.Create())
        return kExitFailed;
    Print("ready");
    for (int i = 0; i < 600 && !QFile::exists(release); ++i)
        ::usleep(50 * 1000);
    return 0;
}

int RunRestarted()
{
    const QString folder = qEnvironmentVariable("TARVELLO_HELPER_FOLDER");
    const QString log = qEnvironmentVariable("TARVELLO_HELPER_LOG");
    AppServices().SetProgramFolder(folder);
    Log(log, QStringLiteral("child-started"));
    WaitForPreviousInstance();
    Log(log, QStringLiteral("child-waited"));
    CSingleInstanceEvent event;
    Log(log, event.Create() ? QStringLiteral("child-instance") : QStringLiteral("child-no-instance"));
    return 0;
}

int RunRestart(const QString& folder, const QString& log)
{
    AppServices().SetProgramFolder(folder);
    qputenv("TARVELLO_HELPER_FOLDER", folder.toUtf8());
    qputenv("TARVELLO_HELPER_LOG", log.toUtf8());
    CSingleInstanceEvent event;
    if (!event.Create())
        return kExitFailed;
    const bool first = RestartApplication();
    // A second request while the first holds the mutex starts nothing.
    const bool second = RestartApplication();
    Log(log, QStringLiteral("parent-restart=%1 second=%2").arg(first).arg(second));
    // The child must stay blocked meanwhile.
    ::usleep(700 * 1000);
    Log(log, QStringLiteral("parent-exit"));
    event.Close();
    ReleaseRestartMutex();
    return 0;
}

int RunRestartRetry(const QString& folder, const QString& log)
{
    AppServices().SetProgramFolder(folder);
    qputenv("TARVELLO_HELPER_FOLDER", folder.toUtf8());
    qputenv("TARVELLO_HELPER_LOG", log.toUtf8());
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Not executable: starting the new copy fails, even for root.
    ::chmod(self.constData(), 0644);
    const bool first = RestartApplication();
    ::chmod(self.constData(), 0755);
    const bool second = RestartApplication();
    Log(log, QStringLiteral("parent-restart=%1 second=%2").arg(first).arg(second));
    ::usleep(500 * 1000);
    Log(log, QStringLiteral("parent-exit"));
    // Ends holding the mutex: the end of the process must free it.
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    bool asNobody = false;
    for (int i = 1; i < argc; ++i)
        asNobody = asNobody || std::strcmp(argv[i], "--as-nobody") == 0;
    if (asNobody && !DropToNobody())
        return kExitFailed;

    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (IsRestartLaunch(args))
        return RunRestarted();
    if (args.size() == 1)
        return RecordStart();
    if (args.size() == 2 && args.at(1) == QLatin1String("version")) {
        Print(qPrintable(ProgramVersionText()));
        return 0;
    }
    if (args.size() < 3)
        return kExitFailed;
    const QString mode = args.at(1);
    if (mode == QLatin1String("instance"))
        return RunInstance(app, args.at(2));
    if (mode == QLatin1String("hold") && args.size() >= 4)
        return RunHold(args.at(2), args.at(3));
    if (mode == QLatin1String("restart") && args.size() >= 4)
        return RunRestart(args.at(2), args.at(3));
    if (mode == QLatin1String("restart-retry") && args.size() >= 4)
        return RunRestartRetry(args.at(2), args.at(3));
    if (mode == QLatin1String("probe")) {
        Print(NeedsElevation(args.at(2)) ? "1" : "0");
        return 0;
    }
    if (mode == QLatin1String("send")) {
        // Says whether the socket let it in; the server may still refuse the request, and
        // may hang up before the request is written.
        QLocalSocket socket;
        socket.connectToServer(args.at(2));
        if (!socket.waitForConnected(3000)) {
            Print("refused");
            return 0;
        }
        Print("connected");
        socket.write("activate\n");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        return 0;
    }
    return kExitFailed;
}
