#include "platform/childprocess.h"

#include "helpers/testwait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stand-in for pkexec: refuses, as pkexec does, when the process that started it is not its
// parent any more; otherwise records its arguments and folder and ends with the code asked for.
QString StandInPkexec(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("pkexec"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "if [ \"$PPID\" != \"" + QByteArray::number(::getpid()) + "\" ]; then\n"
            "  echo 'Refusing to render service to dead parents.' >&2; exit 127\n"
            "fi\n"
            "echo \"$* in $(pwd)\" > '" + QFile::encodeName(dir.filePath(QStringLiteral("record"))) + "'\n"
            "echo \"${STANDIN_MESSAGE:-}\" >&2\n"
            "exit \"${STANDIN_EXIT:-0}\"\n");
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

QByteArray ReadRecord(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ChildProcess, TheStarterStaysTheParentAndHearsTheRefusal)
{
    QTemporaryDir dir;
    const QString pkexec = StandInPkexec(dir);
    const std::optional<platform::SChildEnd> end = platform::RunChild(pkexec, {QStringLiteral("/usr/lib/tarvello/morvady"), QStringLiteral("Tarvello")}, dir.path());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, 0) << qPrintable(end->errors);
    EXPECT_EQ(ReadRecord(dir.filePath(QStringLiteral("record"))).trimmed(),
              "/usr/lib/tarvello/morvady Tarvello in " + QFile::encodeName(dir.path()));

    // Watched from a thread of its own: the refusal comes back on the receiver's thread.
    qputenv("STANDIN_EXIT", "127");
    qputenv("STANDIN_MESSAGE", "Error executing command as another user: Not authorized");
    QObject receiver;
    std::optional<platform::SChildEnd> heard;
    ASSERT_TRUE(platform::StartWatchedChild(pkexec, {QStringLiteral("x")}, {}, &receiver,
                                            [&](const platform::SChildEnd& e) { heard = e; }));
    ASSERT_TRUE(WaitUntil([&] { return heard.has_value(); }, 10000));
    qunsetenv("STANDIN_EXIT");
    qunsetenv("STANDIN_MESSAGE");
    EXPECT_EQ(heard->exitCode, 127);
    EXPECT_TRUE(platform::IsElevationRefusal(heard->exitCode));
    EXPECT_EQ(heard->errors.trimmed(), QStringLiteral("Error executing command as another user: Not authorized"));

    // A receiver gone before the child ends hears nothing, and nothing breaks.
    bool called = false;
    {
        QObject gone;
        ASSERT_TRUE(platform::StartWatchedChild(pkexec, {}, {}, &gone, [&](const platform::SChildEnd&) { called = true; }));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::RunChild(dir.filePath(QStringLiteral("missing")), {}).has_value());
    EXPECT_FALSE(called);
}

} // namespace
