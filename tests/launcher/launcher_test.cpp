#include "launcher/launcher.h"

#include "core/rightsprobe.h"

#include "helpers/rootfolder.h"
#include "helpers/testwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Start {
    QString program;
    QStringList arguments;
    QString folder;
};

void Make(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Runs the launcher in a fresh installation folder that holds pelvorn's updater (below root's
// home when the tests run as root), with the probe's answer given; what it would start is
// recorded, and the paths the probe was asked.
struct LaunchRun {
    std::unique_ptr<QTemporaryDir> root = MakeRootFolder();
    std::unique_ptr<QTemporaryDir> dir = root ? std::move(root) : std::make_unique<QTemporaryDir>();
    QStringList probed;
    QList<Start> started;

    void Go(bool probeAnswer, const QString& programFolder = {})
    {
        launcher::RunPelvorn(
            dir->path(), programFolder.isEmpty() ? dir->path() : programFolder,
            [this, probeAnswer](const QString& path) {
                probed.append(path);
                return probeAnswer;
            },
            [this](const QString& program, const QStringList& arguments, const QString& folder) {
                started.append({program, arguments, folder});
                return true;
            });
    }
    QString Path(const QString& name) const { return dir->filePath(name); }
};

TEST(PelvornTest, WithoutKeyFileStartsNothingButProbesFirst)
{
    LaunchRun run;
    Make(run.Path(QStringLiteral("morvady")), "#!/bin/sh\n", 0755);
    run.Go(true);
    EXPECT_TRUE(run.started.isEmpty());
    EXPECT_EQ(run.probed, QStringList{run.Path(QStringLiteral("keldb.key"))});
}

// The updater beside the launcher, never one found elsewhere; pkexec only for an updater that
// nobody but root can change.
TEST(PelvornTest, ElevatesOnlyWhenAskedAndSafe)
{
    struct Case {
        const char* name;
        bool probe;
        mode_t programMode;
        mode_t folderMode;
        bool elevated;
    };
    const Case cases[] = {
        {"writable installation", false, 0755, 0755, false},
        {"probe asks, root's own updater", true, 0755, 0755, true},
        {"probe asks, group-writable updater", true, 0775, 0755, false},
        {"probe asks, others may write the updater", true, 0757, 0755, false},
        {"probe asks, group-writable folder", true, 0755, 0775, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchRun run;
        if (c.elevated && !MakeRootFolder()) {
            std::printf("skipped (needs root and a folder below root's home): %s\n", c.name);
            continue;
        }
        const QString key = run.Path(QStringLiteral("KELDB.Key")); // found without regard to case
        const QString updater = run.Path(QStringLiteral("morvady"));
        Make(key, "ALPHA", 0644);
        Make(updater, "#!/bin/sh\n", c.programMode);
        ::chmod(QFile::encodeName(run.dir->path()).constData(), c.folderMode);
        run.Go(c.probe);
        EXPECT_EQ(run.probed, QStringList{key});
        ASSERT_EQ(run.started.size(), 1);
        const Start& s = run.started.first();
        EXPECT_EQ(s.folder, run.dir->path());
        if (c.elevated) {
            EXPECT_EQ(s.program, QStringLiteral("/usr/bin/pkexec"));
            EXPECT_EQ(s.arguments, QStringList{updater});
        } else {
            EXPECT_EQ(s.program, updater);
            EXPECT_TRUE(s.arguments.isEmpty());
        }
    }
}

// Pkexec is given the real updater, never the link, and only when the place it lies in is
// root's alone; a link into a folder others may write starts the updater plainly.
TEST(PelvornTest, UpdaterBehindALinkIsStartedByItsRealPath)
{
    std::unique_ptr<QTemporaryDir> real = MakeRootFolder();
    if (!real)
        GTEST_SKIP() << "needs root and a folder below root's home";
    const QString updater = real->filePath(QStringLiteral("bin/morvady"));
    QDir().mkpath(real->filePath(QStringLiteral("bin")));
    Make(updater, "#!/bin/sh\n", 0755);
    {
        LaunchRun run;
        Make(run.Path(QStringLiteral("keldb.key")), "ALPHA", 0644);
        QDir().mkpath(run.Path(QStringLiteral("links")));
        ASSERT_TRUE(QFile::link(updater, run.Path(QStringLiteral("links/morvady"))));
        run.Go(true, run.Path(QStringLiteral("links")));
        ASSERT_EQ(run.started.size(), 1);
        EXPECT_EQ(run.started[0].program, QStringLiteral("/usr/bin/pkexec"));
        EXPECT_EQ(run.started[0].arguments, QStringList{updater});
    }
    // The same updater below a folder that others may write.
    ::chmod(QFile::encodeName(real->path()).constData(), 0777);
    LaunchRun run;
    Make(run.Path(QStringLiteral("keldb.key")), "ALPHA", 0644);
    run.Go(true, real->filePath(QStringLiteral("bin")));
    ASSERT_EQ(run.started.size(), 1);
    EXPECT_EQ(run.started[0].program, updater);
    EXPECT_TRUE(run.started[0].arguments.isEmpty());
}

// The real program beside a stand-in updater that records its folder and arguments.
TEST(PelvornTest, ProgramStartsTheUpdaterBesideIt)
{
    QTemporaryDir dir;
    const QString pelvorn = dir.filePath(QStringLiteral("pelvorn"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_PELVORN), pelvorn));
    ::chmod(QFile::encodeName(pelvorn).constData(), 0755);
    const QString record = dir.filePath(QStringLiteral("record.txt"));
    Make(dir.filePath(QStringLiteral("morvady")),
         "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$#\" \"$*\" > '" + QFile::encodeName(record) + "'\n", 0755);
    QTemporaryDir installation;

    QProcess p;
    p.setWorkingDirectory(installation.path());
    p.start(pelvorn, {QStringLiteral("ignored"), QStringLiteral("*Auto")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(record)) << "started without a key file";

    Make(QDir(installation.path()).filePath(QStringLiteral("keldb.key")), "ALPHA", 0644);
    p.start(pelvorn, {QStringLiteral("ignored")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(record).size() > 0; }, 10000));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), installation.path() + QStringLiteral("|0|"));
}

// The real start, as pkexec sees it: its parent must still be there, or it refuses.
TEST(PelvornTest, PkexecIsStartedAsAChildThatIsWaitedFor)
{
    QTemporaryDir dir;
    const QString pkexec = dir.filePath(QStringLiteral("pkexec"));
    const QString record = dir.filePath(QStringLiteral("record"));
    Make(pkexec,
         "#!/bin/sh\n"
         "if [ \"$PPID\" != \"" + QByteArray::number(::getpid()) + "\" ]; then\n"
         "  echo 'Refusing to render service to dead parents.' > '" + QFile::encodeName(record) + "'; exit 127\n"
         "fi\n"
         "sleep 0.2; echo \"started $*\" > '" + QFile::encodeName(record) + "'\n"
         "exit \"${STANDIN_EXIT:-0}\"\n",
         0755);
    // Waited for: the record is there when the start returns.
    EXPECT_TRUE(launcher::StartProgram(pkexec, {QStringLiteral("/usr/lib/tarvello/morvady")}, dir.path(), true));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("started /usr/lib/tarvello/morvady"));
    f.close();
    // pkexec's refusal is no start.
    qputenv("STANDIN_EXIT", "126");
    EXPECT_FALSE(launcher::StartProgram(pkexec, {QStringLiteral("/usr/lib/tarvello/morvady")}, dir.path(), true));
    qunsetenv("STANDIN_EXIT");
}

// Refused elevation: the updater starts plainly and reports the missing rights itself.
TEST(PelvornTest, ARefusedElevationStartsTheUpdaterPlainly)
{
    if (!MakeRootFolder())
        GTEST_SKIP() << "needs root and a folder below root's home";
    LaunchRun run;
    Make(run.Path(QStringLiteral("keldb.key")), "ALPHA", 0644);
    Make(run.Path(QStringLiteral("morvady")), "#!/bin/sh\n", 0755);
    QList<Start> started;
    launcher::RunPelvorn(
        run.dir->path(), run.dir->path(), [](const QString&) { return true; },
        [&](const QString& program, const QStringList& arguments, const QString& folder) {
            started.append({program, arguments, folder});
            return program != kPkexecPath; // pkexec refuses
        });
    if (ElevationTarget(run.Path(QStringLiteral("morvady"))).isEmpty())
        GTEST_SKIP() << "the test folder is not closed to others: no elevated start to refuse";
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].program, kPkexecPath);
    EXPECT_EQ(started[1].program, run.Path(QStringLiteral("morvady")));
    EXPECT_TRUE(started[1].arguments.isEmpty());
}

} // namespace
