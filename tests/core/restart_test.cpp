/*
 * Checks a program restart from outside: helper processes play the old copy and the restarted one,
 * and both append lines to a log file in a temporary folder. The tests wait for the processes,
 * then judge the restart by which lines the log holds and by their order. The command line check
 * needs no helper and calls its function directly.
 */
#include "core/restart.h"

#include "helpers/helpercopy.h"
#include "helpers/testwait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A log that can't be opened yet reads as empty, so a caller may poll before the helper has
// written anything. The final newline leaves no empty entry behind.
QStringList ReadLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits for the restarted copy to write its last line.
QStringList WaitForChild(const QString& log)
{
    // Three lines are child-started, child-waited and child-instance. The result of the wait is
    // dropped on purpose of the callers: after a timeout they get the partial log, and their
    // assertions print it.
    WaitUntil([&] { return ReadLog(log).filter(QStringLiteral("child-")).size() >= 3; }, 30000);
    return ReadLog(log);
}

TEST(Restart, MarkerAnywhereOnTheCommandLine)
{
    // The marker counts as a substring of an argument, so "x--Restartx" matches too, but case
    // matters: "--restart" does not.
    EXPECT_TRUE(IsRestartLaunch({QStringLiteral("/opt/t/tarvello"), QStringLiteral("--Restart")}));
    EXPECT_TRUE(IsRestartLaunch({QStringLiteral("tarvello"), QStringLiteral("x--Restartx")}));
    EXPECT_FALSE(IsRestartLaunch({QStringLiteral("tarvello"), QStringLiteral("--restart")}));
    EXPECT_FALSE(IsRestartLaunch({QStringLiteral("tarvello")}));
}

TEST(Restart, NewCopyWaitsUntilTheOldOneHasEnded)
{
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("log"));
    QProcess parent;
    parent.start(kHelper, {QStringLiteral("restart"), dir.path(), log});
    ASSERT_TRUE(parent.waitForFinished(30000));
    ASSERT_EQ(parent.exitCode(), 0);

    const QStringList lines = WaitForChild(log);
    ASSERT_TRUE(lines.contains(QStringLiteral("parent-restart=1 second=0"))) << lines.join(' ').toStdString();
    const qsizetype exited = lines.indexOf(QStringLiteral("parent-exit"));
    const qsizetype waited = lines.indexOf(QStringLiteral("child-waited"));
    // indexOf gives -1 for a missing line, and -1 would pass as "before" any position. The
    // comparison below means something only once both lines are known to exist.
    ASSERT_GE(exited, 0);
    ASSERT_GE(waited, 0) << lines.join(' ').toStdString();
    EXPECT_LT(exited, waited);
    EXPECT_TRUE(lines.contains(QStringLiteral("child-instance"))) << lines.join(QLatin1Char(' ')).toStdString();
}

TEST(Restart, WithoutAnOldCopyTheRestartedOneStartsAtOnce)
{
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("log"));
    QProcess child;
    // The command line carries just the marker here, so folder and log reach the helper through
    // its environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVELLO_HELPER_FOLDER"), dir.path());
    env.insert(QStringLiteral("TARVELLO_HELPER_LOG"), log);
    child.setProcessEnvironment(env);
    child.start(kHelper, {QStringLiteral("--Restart")});
    ASSERT_TRUE(child.waitForFinished(30000));
    // Comparing the whole list also fixes the order and rules out extra lines.
    EXPECT_EQ(ReadLog(log), (QStringList{QStringLiteral("child-started"), QStringLiteral("child-waited"),
                                         QStringLiteral("child-instance")}));
}

TEST(Restart, FailedStartDoesNotBlockTheNextAndTheEndOfTheProcessFreesTheMutex)
{
    QTemporaryDir dir;
    // The parent runs from its own copy, not from kHelper, which other tests start as well.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("tarvello_restart_copy"));
    ASSERT_TRUE(QFile::copy(kHelper, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(kHelper)));
    const QString log = QDir(dir.path()).filePath(QStringLiteral("log"));

    QProcess parent;
    parent.start(copy, {QStringLiteral("restart-retry"), dir.path(), log});
    ASSERT_TRUE(parent.waitForFinished(30000));

    const QStringList lines = WaitForChild(log);
    // The reverse of the plain restart, which logs 1 and then 0: here the first attempt fails and
    // the second succeeds.
    ASSERT_TRUE(lines.contains(QStringLiteral("parent-restart=0 second=1"))) << lines.join(' ').toStdString();
    const qsizetype exited = lines.indexOf(QStringLiteral("parent-exit"));
    const qsizetype waited = lines.indexOf(QStringLiteral("child-waited"));
    ASSERT_GE(waited, 0) << lines.join(' ').toStdString();
    EXPECT_LT(exited, waited);
}

} // namespace
