/*
 * Tests that a folder has at most one running instance per user, and that a later start can signal
 * the one that runs. Create claims the folder, Close or the end of the process gives it up, and
 * IsInstanceRunning and WaitUntilNoInstance ask without claiming. Set sends a signal, which a
 * CActivationWatcher on the claiming object turns into a Qt signal. The first tests use several
 * objects in one process, the later ones real helper processes that print "ready" once they hold
 * the folder.
 */
#include "core/singleinstance.h"

#include "helpers/helpercopy.h"
#include "helpers/testwait.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

TEST(SingleInstance, OneInstancePerInstallation)
{
    QTemporaryDir one;
    QTemporaryDir two;
    CSingleInstanceEvent first(one.path());
    CSingleInstanceEvent second(one.path());
    CSingleInstanceEvent elsewhere(two.path());
    EXPECT_NE(first.ChannelPath(), elsewhere.ChannelPath());

    ASSERT_TRUE(first.Create());
    // The claim excludes a second object even within the same process. The refused object stays
    // usable: it can ask, wait, and claim the folder itself after first.Close().
    EXPECT_FALSE(second.Create());
    EXPECT_TRUE(second.IsInstanceRunning());
    EXPECT_TRUE(elsewhere.Create());

    // The instance is still held, so the 100 ms run out and the answer is false.
    EXPECT_FALSE(second.WaitUntilNoInstance(100));
    first.Close();
    EXPECT_TRUE(second.WaitUntilNoInstance(2000));
    EXPECT_TRUE(second.Create());
}

TEST(SingleInstance, SignalReachesTheWatcherQueuedToThisThread)
{
    QTemporaryDir folder;
    CSingleInstanceEvent event(folder.path());
    ASSERT_TRUE(event.Create());
    CActivationWatcher watcher(event);
    int count = 0;
    bool onThisThread = true;
    QObject receiver;
    // With receiver as context object, Qt runs the lambda in the thread receiver lives in, so
    // count needs no lock. Without it the lambda would run in whichever thread emits the signal.
    QObject::connect(&watcher, &CActivationWatcher::activationRequested, &receiver, [&] {
        ++count;
        onThisThread = onThisThread && QThread::currentThread() == receiver.thread();
    });
    watcher.start();

    CSingleInstanceEvent second(folder.path());
    EXPECT_FALSE(second.Create());
    // Sent before the watcher may be listening: the sender keeps trying while it starts.
    EXPECT_TRUE(second.Set(5000));
    // The first signal must have arrived before the next is sent, so that two signals can't be
    // taken for one. Testing for the exact count also catches a signal delivered twice.
    ASSERT_TRUE(WaitUntil([&] { return count == 1; }, 5000));
    EXPECT_TRUE(second.Set(5000));
    ASSERT_TRUE(WaitUntil([&] { return count == 2; }, 5000));
    EXPECT_TRUE(onThisThread);

    watcher.Stop();
    // Checked without a wait: the thread has to be over when Stop returns.
    EXPECT_FALSE(watcher.isRunning());
}

TEST(SingleInstance, NoInstanceToSignal)
{
    QTemporaryDir folder;
    CSingleInstanceEvent event(folder.path());
    EXPECT_FALSE(event.IsInstanceRunning());
    // With nobody to receive it, the signal reports failure, and a wait of 0 ms still succeeds
    // because the folder is already free.
    EXPECT_FALSE(event.Set(2000));
    EXPECT_TRUE(event.WaitUntilNoInstance(0));
}

TEST(SingleInstance, SecondProcessSignalsTheFirstAndEnds)
{
    QTemporaryDir folder;
    QProcess first;
    first.start(kHelper, {QStringLiteral("instance"), folder.path()});
    ASSERT_TRUE(first.waitForReadyRead(30000));
    ASSERT_EQ(first.readLine().trimmed(), "ready");

    // The probe asks from a third process and does not claim the folder until both helpers have
    // ended.
    CSingleInstanceEvent probe(folder.path());
    EXPECT_TRUE(probe.IsInstanceRunning());

    QProcess second;
    second.start(kHelper, {QStringLiteral("instance"), folder.path()});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 3) << "the second start must signal and end";
    // No "ready" was printed, so the second process never became the instance.
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
    // The "ready" line was already read above, which leaves just the answer to the signal.
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), "activated");

    // The instance has ended: nothing runs, and the next start is the instance again.
    EXPECT_TRUE(probe.WaitUntilNoInstance(5000));
    EXPECT_TRUE(probe.Create());
}

// A start that is killed (or crashes) leaves its lock file behind; the next start is the
// instance all the same, and a second one is kept out of it again.
TEST(SingleInstance, AKilledInstanceLeavesTheNextStartFree)
{
    QTemporaryDir folder;
    QProcess first;
    // The last argument is the file whose appearance releases the helper. Nothing creates "never",
    // so the helper holds the folder until it is killed.
    first.start(kHelper, {QStringLiteral("hold"), folder.path(), folder.filePath(QStringLiteral("never"))});
    ASSERT_TRUE(first.waitForReadyRead(30000));
    ASSERT_EQ(first.readLine().trimmed(), "ready");
    CSingleInstanceEvent next(folder.path());
    EXPECT_FALSE(next.Create());
    EXPECT_TRUE(next.IsInstanceRunning());

    // On Unix this is SIGKILL, which the helper can't catch, so none of its own cleanup runs.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_FALSE(next.IsInstanceRunning());
    ASSERT_TRUE(next.Create());
    CSingleInstanceEvent third(folder.path());
    EXPECT_FALSE(third.Create());
    EXPECT_TRUE(third.IsInstanceRunning());
}

// An updater elevated for a user asks about that user's program, not about root's.
TEST(SingleInstance, TheInstanceOfAnotherUserIsSeenThroughTheirUid)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir folder;
    const QString helper = CopyHelperInto(folder.path());
    const QString release = folder.filePath(QStringLiteral("release"));
    QProcess nobody;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's folder is not nobody's
    nobody.setProcessEnvironment(env);
    nobody.start(helper, {QStringLiteral("hold"), folder.path(), release, QStringLiteral("--as-nobody")});
    ASSERT_TRUE(nobody.waitForReadyRead(30000));
    ASSERT_EQ(nobody.readLine().trimmed(), "ready");

    // Same folder, two answers: with uid 65534 the helper's instance is found, while without a uid
    // the question is about the current user, root, who has none.
    EXPECT_TRUE(CSingleInstanceEvent(folder.path(), 65534).IsInstanceRunning());
    EXPECT_FALSE(CSingleInstanceEvent(folder.path()).IsInstanceRunning());

    // Creating the file is the release. The QFile is a temporary, so it is closed again at the end
    // of the statement.
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(nobody.waitForFinished(30000));
    EXPECT_TRUE(CSingleInstanceEvent(folder.path(), 65534).WaitUntilNoInstance(5000));
}

} // namespace
