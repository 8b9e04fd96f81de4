#include "platform/instancechannel.h"
#include "platform/namedlock.h"

#include "helpers/helpercopy.h"
#include "helpers/testwait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(dir.path()).filePath(QStringLiteral("channel"));
        server = std::make_unique<platform::CInstanceServer>(path);
        QObject::connect(server.get(), &platform::CInstanceServer::activationRequested, [this] { ++count; });
        QObject::connect(server.get(), &platform::CInstanceServer::openRequested, [this](const QString& p) { opened.append(p); });
        ASSERT_TRUE(server->Listen());
    }
    // Sends raw bytes without blocking this thread, where the server runs; true once the
    // server has hung up. What the server answered is in reply.
    bool SendRaw(const QByteArray& data)
    {
        QLocalSocket socket;
        reply.clear();
        socket.connectToServer(path);
        if (!WaitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000))
            return false;
        socket.write(data);
        const bool hungUp = WaitUntil([&] {
            reply += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState;
        }, 5000);
        reply += socket.readAll();
        return hungUp;
    }
    // Runs the send on a thread of its own while this thread serves; -1 when it did not end.
    static int SendFromThread(const std::function<bool()>& send)
    {
        std::atomic<int> result{-1};
        std::thread sender([&] { result = send() ? 1 : 0; });
        WaitUntil([&] { return result >= 0; }, 15000);
        sender.join();
        return result;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<platform::CInstanceServer> server;
    int count = 0;
    QStringList opened;
    QByteArray reply;
};

TEST_F(InstanceChannelTest, OnlyTheKnownRequestActivatesAndIsAcknowledged)
{
    for (const QByteArray& line : {QByteArray("hello\n"), QByteArray("activate now\n"), QByteArray("ACTIVATE\n"),
                                   QByteArray(5000, 'a') /* no line end: dropped when too long */}) {
        EXPECT_TRUE(SendRaw(line)) << line.left(20).toStdString();
        EXPECT_TRUE(reply.isEmpty()) << line.left(20).toStdString();
    }
    EXPECT_EQ(count, 0);

    EXPECT_TRUE(SendRaw("activate\n"));
    EXPECT_EQ(reply, "ok\n");
    ASSERT_TRUE(WaitUntil([&] { return count == 1; }, 3000));
}

TEST_F(InstanceChannelTest, OpenRequestsCarryOneAbsolutePath)
{
    const QString longest = u'/' + QString(platform::kMaxOpenPath - 1, u'p');
    const struct {
        QByteArray line;
        QString path; // null: dropped
    } cases[] = {
        {"open /home/u/Projekt \xC3\xBC 1.wbl\n", QStringLiteral("/home/u/Projekt \u00FC 1.wbl")},
        {"open " + longest.toUtf8() + "\n", longest},
        {"open " + longest.toUtf8() + "q\n", QString()},          // too long
        {"open relative/x.wbl\n", QString()},                       // not absolute
        {"open /a\tb.wbl\n", QString()},                            // a control character
        {"open /a\xC3.wbl\n", QString()},                           // no UTF-8
        {"open\n", QString()}, {"OPEN /x.wbl\n", QString()},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_TRUE(SendRaw(c.line));
        if (c.path.isNull()) {
            WaitUntil([] { return false; }, 100);
            EXPECT_TRUE(opened.isEmpty()) << c.line.left(40).toStdString();
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !opened.isEmpty(); }, 3000)) << c.line.left(40).toStdString();
            EXPECT_EQ(opened, QStringList({c.path}));
        }
    }
    EXPECT_EQ(count, 0);
    // The sender refuses what the server would drop.
    EXPECT_FALSE(platform::SendOpenRequest(path, QStringLiteral("relative.wbl"), 1000));
    EXPECT_FALSE(platform::IsValidOpenPath(longest + u'q'));
}

// The sender returns on the server's answer, and only then: a server that takes the request
// but never answers leaves it to its bound.
TEST_F(InstanceChannelTest, SenderEndsOnTheAcknowledgement)
{
    EXPECT_EQ(SendFromThread([&] { return platform::SendActivation(path, 10000); }), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(SendFromThread([&] { return platform::SendOpenRequest(path, QStringLiteral("/p/a.wbl"), 10000); }), 1);
    EXPECT_EQ(opened, QStringList({QStringLiteral("/p/a.wbl")}));

    QLocalServer mute;
    const QString mutePath = QDir(dir.path()).filePath(QStringLiteral("mute"));
    ASSERT_TRUE(mute.listen(mutePath));
    EXPECT_EQ(SendFromThread([&] { return platform::SendActivation(mutePath, 300); }), 0);
}

TEST_F(InstanceChannelTest, RequestOfASenderThatGaveUpWaitingIsStillServed)
{
    // The sender writes, waits in vain (this thread, the server's, is blocked) and leaves
    // before the server has looked at the connection.
    bool sent = true;
    bool reached = false;
    std::thread sender([&] { sent = platform::SendActivation(path, 200, &reached); });
    sender.join();
    EXPECT_FALSE(sent);
    EXPECT_TRUE(reached); // so it is not sent again
    ASSERT_TRUE(WaitUntil([&] { return count == 1; }, 3000));
}

TEST_F(InstanceChannelTest, SocketIsClosedToOtherUsers)
{
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(InstanceChannelTest, RequestOfAnotherUserIsIgnored)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Open the socket to everyone, as a careless setup might: the peer check must still hold.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0777);

    QProcess nobody;
    nobody.start(CopyHelperInto(dir.path()), {QStringLiteral("send"), path, QStringLiteral("--as-nobody")});
    ASSERT_TRUE(WaitUntil([&] { return nobody.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(nobody.exitCode(), 0);
    // It reached the socket, so only the peer check can have refused it.
    EXPECT_EQ(nobody.readAllStandardOutput().trimmed(), "connected");

    // A request of this user, queued behind it, is handled; the other user's was not.
    EXPECT_TRUE(SendRaw("activate\n"));
    ASSERT_TRUE(WaitUntil([&] { return count >= 1; }, 3000));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(count, 1);
}

// The socket an instance leaves behind when it dies: bound, listened on, its process gone.
void LeaveDeadSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

TEST_F(InstanceChannelTest, SocketOfADeadInstanceIsTakenOver)
{
    const QString stale = QDir(dir.path()).filePath(QStringLiteral("stale"));
    LeaveDeadSocket(stale);
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(stale).constData(), &st), 0);
    ASSERT_TRUE(S_ISSOCK(st.st_mode));
    // Nobody listens there: the sender says so at once and may try again.
    bool reached = true;
    EXPECT_FALSE(platform::SendActivation(stale, 5000, &reached));
    EXPECT_FALSE(reached);

    platform::CInstanceServer next(stale);
    int served = 0;
    QObject::connect(&next, &platform::CInstanceServer::activationRequested, [&] { ++served; });
    ASSERT_TRUE(next.Listen());
    EXPECT_EQ(SendFromThread([&] { return platform::SendActivation(stale, 10000); }), 1);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(count, 0);

    // A plain file left there is replaced as well.
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(platform::SendActivation(plain, 1000, &reached));
    EXPECT_FALSE(reached);
    platform::CInstanceServer other(plain);
    ASSERT_TRUE(other.Listen());
    EXPECT_EQ(SendFromThread([&] { return platform::SendActivation(plain, 10000); }), 1);
}

TEST_F(InstanceChannelTest, ClosedServerRemovesItsSocketOnly)
{
    server->Close();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(platform::SendActivation(path, 1000));

    ASSERT_TRUE(server->Listen());
    ASSERT_TRUE(QFileInfo::exists(path));
    // Another socket put in its place since is not the closing server's to remove.
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    LeaveDeadSocket(path);
    server->Close();
    EXPECT_TRUE(QFileInfo::exists(path));
    // Nothing of the way the socket was made is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({QStringLiteral("channel")}));
}

TEST_F(InstanceChannelTest, SocketIsClosedToOtherUsersWhateverTheUmask)
{
    const QString open = QDir(dir.path()).filePath(QStringLiteral("open"));
    const mode_t was = ::umask(0);
    platform::CInstanceServer careless(open);
    const bool listening = careless.Listen();
    ::umask(was);
    ASSERT_TRUE(listening);
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(open).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(InstanceChannelTest, SenderSpeaksOnlyToASocketOfItsUser)
{
    // Not a socket at all: nothing is written to it.
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool reached = true;
    EXPECT_FALSE(platform::SendOpenRequest(plain, QStringLiteral("/p/secret.wbl"), 1000, &reached));
    EXPECT_FALSE(reached);
    EXPECT_EQ(QFileInfo(plain).size(), 0);

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the socket to another user";
    // A listening socket of another user: its server never hears of the file.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    EXPECT_EQ(SendFromThread([&] { return platform::SendOpenRequest(path, QStringLiteral("/p/secret.wbl"), 2000, &reached); }), 0);
    EXPECT_FALSE(reached);
    WaitUntil([] { return false; }, 100);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(NamedObjectPath, DiffersByInstallationOnly)
{
    QTemporaryDir one;
    QTemporaryDir two;
    const QString a = platform::NamedObjectPath(QStringLiteral("QuorraSynchObj"), one.path());
    EXPECT_EQ(a, platform::NamedObjectPath(QStringLiteral("QuorraSynchObj"), one.path() + QStringLiteral("/")));
    EXPECT_NE(a, platform::NamedObjectPath(QStringLiteral("QuorraSynchObj"), two.path()));
    EXPECT_NE(a, platform::NamedObjectPath(QStringLiteral("Other"), one.path()));
    EXPECT_TRUE(QFileInfo(a).fileName().contains(QStringLiteral("-%1-").arg(::geteuid())));
}

TEST(NamedLock, HeldOnlyWhileALiveHolderHasIt)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.lock"));
    EXPECT_FALSE(platform::IsLockHeld(path));
    platform::CNamedLock holder(path);
    ASSERT_TRUE(holder.TryLock());
    EXPECT_TRUE(platform::IsLockHeld(path));
    platform::CNamedLock other(path);
    EXPECT_FALSE(other.TryLock());
    EXPECT_TRUE(other.WasHeldByOther());
    EXPECT_FALSE(other.Lock(100));
    holder.Unlock();
    EXPECT_FALSE(platform::IsLockHeld(path));
    EXPECT_TRUE(other.Lock(1000));

    // A live holder keeps an old lock: age alone makes no lock stale.
    ASSERT_TRUE(other.TryLock());
    const QString file = other.Path();
    const struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old, 0), 0);
    platform::CNamedLock late(path);
    EXPECT_FALSE(late.TryLock());
    EXPECT_TRUE(late.WasHeldByOther());
    other.Unlock();

    platform::CNamedLock nowhere(QDir(dir.path()).filePath(QStringLiteral("no/such/x.lock")));
    EXPECT_FALSE(nowhere.Lock(-1)); // gives up at once instead of waiting forever
    EXPECT_FALSE(nowhere.WasHeldByOther());
}

// Only a holder keeps others out: what a lock file says, left behind by a holder that ended
// without removing it, does not, even when its process id has since gone to a live process.
TEST(NamedLock, AFileLeftBehindIsTakenWhateverItSays)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.lock"));
    QProcess live;
    live.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(live.waitForStarted());
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray::number(live.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n"
               + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
    left.close();

    platform::CNamedLock next(path);
    EXPECT_TRUE(next.TryLock());
    // It says who holds it now, as the running program's own lock file did.
    EXPECT_TRUE(platform::IsLockHeld(path));
    qint64 pid = 0;
    QString host;
    QString program;
    QLockFile reader(path);
    ASSERT_TRUE(reader.getLockInfo(&pid, &host, &program));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    next.Unlock();
    EXPECT_FALSE(QFileInfo::exists(path));
    live.kill();
    live.waitForFinished();
}

} // namespace
