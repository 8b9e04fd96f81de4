/*
 * Drives a serial device over a pseudo terminal, whose other end the test holds, so no hardware is
 * needed. The device tests cover line settings, byte transfer, time limits and the state after
 * failures. The port tests then list ttys from a folder tree built to look like sysfs, with an
 * environment variable that can take the place of the search.
 */
#include "platform/serialdevice.h"
#include "platform/serialports.h"

#include "helpers/pseudoterminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

using platform::CSerialDevice;
using platform::SSerialLine;

TEST(SerialDevice, OpensRawExclusiveAndClosesCleanly)
{
    CPseudoTerminal pty;
    ASSERT_TRUE(pty.IsValid());
    CSerialDevice dev;
    ASSERT_TRUE(dev.Open(pty.SlavePath(), SSerialLine {19200, 8, 'N', 2}));
    termios t {};
    ASSERT_EQ(::tcgetattr(dev.Fd(), &t), 0);
    // With ICANON set, input would wait for a line end; with ISIG set, the byte 0x03 would raise a
    // signal instead of arriving as data.
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IXON | IXOFF), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS), 0u);
    EXPECT_NE(t.c_cflag & (CLOCAL | CREAD), 0u);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));

    // A second Open of an open device changes nothing.
    const int fd = dev.Fd();
    EXPECT_FALSE(dev.Open(pty.SlavePath()));
    EXPECT_EQ(dev.Fd(), fd);

    // Bytes pass untranslated both ways (CR, LF, the interrupt and XOFF characters among them).
    const QByteArray bytes("\r\n\x03\x13\x11\x00\xff", 7);
    // The array was given its length of 7 because it contains a zero byte, which would otherwise
    // end the literal early.
    ASSERT_TRUE(dev.Write(bytes.constData(), bytes.size(), 1000));
    EXPECT_EQ(pty.Receive(bytes.size()), bytes);
    ASSERT_TRUE(pty.Send(bytes));
    char got[16] = {};
    qsizetype n = 0;
    // A read may return fewer bytes than asked for, so the pieces are collected until all 7 are
    // there. A time-out (0) or a lost line (-1) ends the test instead of looping on.
    while (n < bytes.size()) {
        const qsizetype r = dev.ReadSome(got + n, sizeof got - n, 1000);
        ASSERT_GT(r, 0);
        n += r;
    }
    EXPECT_EQ(QByteArray(got, n), bytes);

    EXPECT_TRUE(dev.Close());
    EXPECT_FALSE(dev.IsOpen());
    // Close reports success only for a device that was open.
    EXPECT_FALSE(dev.Close());
    // The exclusive flag went with the close, so the line opens again while its peer stays.
    EXPECT_TRUE(dev.Open(pty.SlavePath()));
}

TEST(SerialDevice, FailedOpensLeaveTheDeviceClosed)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    CPseudoTerminal pty;
    struct Case {
        const char* what;
        QString path;
        SSerialLine line;
    } cases[] = {
        {"missing path", dir.filePath(QStringLiteral("ttyNone")), {}},
        {"not a terminal", plain.fileName(), {}},
        {"unsupported baud", pty.SlavePath(), {12345, 8, 'N', 1}},
        {"unsupported parity", pty.SlavePath(), {9600, 8, 'M', 1}},
        {"unsupported stop bits", pty.SlavePath(), {9600, 8, 'N', 3}},
    };
    // Each case gets a device of its own, so a failure cannot hide behind the state left by
    // another.
    for (const Case& c : cases) {
        CSerialDevice dev;
        EXPECT_FALSE(dev.Open(c.path, c.line)) << c.what;
        EXPECT_FALSE(dev.IsOpen()) << c.what;
        EXPECT_EQ(dev.Fd(), -1) << c.what;
        EXPECT_FALSE(dev.Write("x", 1, 10)) << c.what;
        char b;
        // A closed device gives -1, unlike the 0 of a read that merely ran out of time.
        EXPECT_EQ(dev.ReadSome(&b, 1, 0), -1) << c.what;
    }
    // None of them left the line exclusive or open.
    CSerialDevice dev;
    EXPECT_TRUE(dev.Open(pty.SlavePath()));
}

// ReadSome returns 0 when it ends without data, by time-out or by wake, and -1 when the line is
// gone. Only the elapsed time tells the first two apart.
TEST(SerialDevice, ReadSomeEndsOnTimeOutWakeAndHangUp)
{
    CPseudoTerminal pty;
    CSerialDevice dev;
    ASSERT_TRUE(dev.Open(pty.SlavePath()));
    char b;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(dev.ReadSome(&b, 1, 100), 0);
    // The bound lies a little below the 100 ms asked for, to allow for timer rounding.
    EXPECT_GE(t.elapsed(), 90);

    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    ASSERT_EQ(::write(wake[1], "x", 1), 1);
    t.restart();
    // The pipe already holds a byte, so its read end is ready before the call and the 5000 ms are
    // not waited out.
    EXPECT_EQ(dev.ReadSome(&b, 1, 5000, wake[0]), 0);
    EXPECT_LT(t.elapsed(), 1000);
    ::close(wake[0]);
    ::close(wake[1]);

    // A hung-up line is lost at once, not after the time-out.
    pty.HangUp();
    t.restart();
    EXPECT_EQ(dev.ReadSome(&b, 1, 5000), -1);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(dev.Close());
}

TEST(SerialDevice, WriteFailsWhenTheLineTakesNothingInTime)
{
    CPseudoTerminal pty;
    CSerialDevice dev;
    ASSERT_TRUE(dev.Open(pty.SlavePath()));
    // Nobody reads the master: the line fills and the rest cannot go out within the time.
    const QByteArray big(1 << 20, 'x');
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(dev.Write(big.constData(), big.size(), 200));
    // The lower bound shows that the write kept trying for its 200 ms, the upper one that the
    // limit holds for the whole megabyte and does not start anew with each piece.
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(dev.LastError().isEmpty());
}

TEST(SerialDevice, ModemLinesAndFlushWorkOnAPseudoTerminal)
{
    CPseudoTerminal pty;
    CSerialDevice dev;
    EXPECT_FALSE(dev.SetModemLines(true, true));
    EXPECT_FALSE(dev.Flush());
    ASSERT_TRUE(dev.Open(pty.SlavePath()));
    // A pseudo terminal has no real modem lines, yet the call must count as a success.
    EXPECT_TRUE(dev.SetModemLines(false, true));
    ASSERT_TRUE(pty.Send("abc"));
    pty.Receive(0, 50);
    EXPECT_TRUE(dev.Flush());
    char b[4];
    // The bytes sent before the flush are gone, so the read runs into its time-out.
    EXPECT_EQ(dev.ReadSome(b, 4, 50), 0);
}

namespace {

// A fake tty class folder: each tty a folder with an optional device/driver link.
void AddTty(const QDir& root, const QString& name, const QString& driver)
{
    // ASSERT leaves only this helper, not the calling test, and needs a function that returns
    // void.
    ASSERT_TRUE(root.mkpath(name + QStringLiteral("/device")));
    if (!driver.isEmpty()) {
        // The link's target is never created, so the driver can be told only from the last part of
        // the link's path.
        ASSERT_TRUE(QFile::link(QStringLiteral("../../../bus/drivers/") + driver, root.filePath(name + QStringLiteral("/device/driver"))));
    }
}

// Puts an environment variable back at the end of the scope. Whether it was set is kept apart from
// its value, because qgetenv gives an empty array both for an unset and for an empty variable. The
// name is held as a pointer and must outlive the guard.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : m_Name(name), m_bWasSet(qEnvironmentVariableIsSet(name)), m_Old(qgetenv(name)) {}
    ~EnvironmentGuard() { m_bWasSet ? qputenv(m_Name, m_Old) : qunsetenv(m_Name); }

private:
    const char* m_Name;
    bool m_bWasSet;
    QByteArray m_Old;
};

} // namespace

TEST(SerialPorts, DiscoveryKeepsCdcAcmTtysInNameOrderAndTheVariableReplacesIt)
{
    EnvironmentGuard guard("TARVELLO_VANTRIX_PORTS");
    // A value from the caller's environment would replace the search; the guard above has saved it
    // already.
    qunsetenv("TARVELLO_VANTRIX_PORTS");
    QTemporaryDir dir;
    const QDir root(dir.filePath(QStringLiteral("class/tty")));
    ASSERT_TRUE(root.mkpath(QStringLiteral(".")));
    // Created out of order: sorting by plain text would put ttyACM10 before ttyACM2, while the
    // expected list goes by number.
    AddTty(root, QStringLiteral("ttyACM10"), QStringLiteral("cdc_acm"));
    AddTty(root, QStringLiteral("ttyACM0"), QStringLiteral("cdc_acm"));
    AddTty(root, QStringLiteral("ttyACM2"), QStringLiteral("cdc_acm"));
    AddTty(root, QStringLiteral("ttyACM3"), QStringLiteral("other_acm"));
    AddTty(root, QStringLiteral("ttyACM4"), QString());
    AddTty(root, QStringLiteral("ttyUSB0"), QStringLiteral("cdc_acm"));
    AddTty(root, QStringLiteral("ttyS0"), QStringLiteral("serial8250"));

    QStringList ports {QStringLiteral("stale")};
    // ttyACM3 has another driver, ttyACM4 none, and ttyUSB0 the right driver but the wrong name,
    // so all three are left out. The stale entry must go as well.
    ASSERT_TRUE(platform::ListInstrumentPorts(ports, root.path()));
    EXPECT_EQ(ports, (QStringList {"/dev/ttyACM0", "/dev/ttyACM2", "/dev/ttyACM10"}));

    // An unreadable class folder is a failure, not an empty list.
    ports = {QStringLiteral("stale")};
    EXPECT_FALSE(platform::ListInstrumentPorts(ports, dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(ports.isEmpty());

    qputenv("TARVELLO_VANTRIX_PORTS", "/tmp/b::/tmp/a");
    // The colon separates the entries; the empty one between the two colons is dropped, and the
    // given order stays, unsorted.
    ASSERT_TRUE(platform::ListInstrumentPorts(ports, root.path()));
    EXPECT_EQ(ports, (QStringList {"/tmp/b", "/tmp/a"}));
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    // Set but empty means no ports, and succeeds even with a missing folder, which shows that the
    // folder is not read.
    ASSERT_TRUE(platform::ListInstrumentPorts(ports, dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(ports.isEmpty());

    // A general query: another prefix, any driver.
    platform::SSerialPortQuery query;
    query.strNamePrefix = QStringLiteral("ttyS");
    query.strSysfsRoot = root.path();
    // The variable is still set to empty here, so it does not affect the general query.
    ASSERT_TRUE(platform::ListSerialPorts(query, ports));
    EXPECT_EQ(ports, QStringList {"/dev/ttyS0"});
}
