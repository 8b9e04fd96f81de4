// The older instrument's port on a pseudo-terminal, and the port list from a fake sysfs.

#include "helpers/pseudoterminal.h"
#include "instruments/kordel/link/ccom.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>


#include <gtest/gtest.h>

namespace {

bool Open(CCom& com, const QString& path)
{
    return com.Open(path, 3, 19200, CCom::NoParity, 8, CCom::TwoStopBits);
}

TEST(CCom, OpenAndCloseStates)
{
    CPseudoTerminal line;
    CCom com;
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(com.Close()); // closed after construction
    EXPECT_FALSE(com.Open(QStringLiteral("/dev/pts/no-such-line"), 1, 19200, CCom::NoParity, 8, CCom::TwoStopBits));
    EXPECT_FALSE(com.IsOpen());
    ASSERT_TRUE(Open(com, line.SlavePath()));
    EXPECT_EQ(com.PortNumber(), 3);
    EXPECT_EQ(com.m_dwStopBits, quint32(CCom::TwoStopBits));
    // A second open leaves the first as it was.
    CPseudoTerminal other;
    EXPECT_FALSE(Open(com, other.SlavePath()));
    EXPECT_EQ(com.PortPath(), line.SlavePath());
    EXPECT_TRUE(com.Close());
    EXPECT_EQ(com.PortNumber(), -1);
    EXPECT_FALSE(com.Close());
    // A closed port refuses quietly.
    char byte = 0;
    EXPECT_FALSE(com.WriteByte('x'));
    EXPECT_EQ(com.Read(&byte, 1), -1);
    EXPECT_TRUE(com.IsInputEmpty());
}

TEST(CCom, ReadAndWrite)
{
    CPseudoTerminal line;
    CCom com;
    ASSERT_TRUE(Open(com, line.SlavePath()));
    char buf[8] = {};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(com.Read(buf, 1), -1); // nothing queued: at once, not after the read time-out
    EXPECT_LT(clock.elapsed(), 900); // the read time-out is 1000 ms
    EXPECT_TRUE(com.IsInputEmpty());

    // Up to the first zero byte: the next write's bytes follow "AB" directly.
    EXPECT_TRUE(com.Write("AB\0C", 0));
    EXPECT_EQ(line.Receive(2), QByteArray("AB"));
    EXPECT_TRUE(com.Write("AB\0C", 4));
    EXPECT_EQ(line.Receive(4), QByteArray("AB\0C", 4));

    ASSERT_TRUE(line.Send("xyz"));
    ASSERT_TRUE(com.WaitInput(1000));
    EXPECT_EQ(com.GetInQueueCount(), 3);
    EXPECT_EQ(com.Read(buf, 2), 1);
    EXPECT_EQ(com.m_dwTransferred, 2u);
    EXPECT_EQ(QByteArray(buf, 2), QByteArray("xy"));
    ASSERT_TRUE(com.PurgeInput());
    EXPECT_TRUE(com.IsInputEmpty());
}

void MakeTty(const QDir& root, const QString& name, bool device, const char* type = nullptr)
{
    ASSERT_TRUE(root.mkpath(name));
    if (device) {
        ASSERT_TRUE(QFile::link(root.filePath(name), root.filePath(name + QStringLiteral("/device"))));
    }
    if (type) {
        QFile f(root.filePath(name + QStringLiteral("/type")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(type);
    }
}

TEST(EnumerateSerialPorts, RealUartsAndAdaptersInNameOrder)
{
    qunsetenv("TARVELLO_KORDEL_PORTS");
    QTemporaryDir dir;
    const QDir root(dir.path());
    MakeTty(root, QStringLiteral("ttyS0"), true, "0\n"); // no UART behind it
    MakeTty(root, QStringLiteral("ttyS1"), true, "4\n");
    MakeTty(root, QStringLiteral("ttyS2"), false, "4\n"); // no device
    MakeTty(root, QStringLiteral("ttyUSB0"), true);
    MakeTty(root, QStringLiteral("ttyACM0"), true);
    MakeTty(root, QStringLiteral("rfcomm0"), true, "4\n");
    MakeTty(root, QStringLiteral("tty1"), true, "4\n");
    QStringList ports{QStringLiteral("stale")};
    ASSERT_TRUE(EnumerateSerialPorts(ports, dir.path()));
    EXPECT_EQ(ports, (QStringList{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0"}));

    qputenv("TARVELLO_KORDEL_PORTS", "/tmp/b:/tmp/a");
    ASSERT_TRUE(EnumerateSerialPorts(ports, dir.path()));
    EXPECT_EQ(ports, (QStringList{"/tmp/b", "/tmp/a"}));
    qunsetenv("TARVELLO_KORDEL_PORTS");
    EXPECT_FALSE(EnumerateSerialPorts(ports, dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(ports.isEmpty());
}

} // namespace
