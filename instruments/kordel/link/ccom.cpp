/*
 * Runs one serial device with blocking calls and lists the ports it could use. Open connects the
 * device and hands the line settings to SetState, which records them only when they were accepted;
 * Read and Write then work within the two time-outs and leave the byte count in m_dwTransferred.
 * Queue checks and transfers also call GatherErrors, which turns rising driver counters into flags
 * in m_dwCommErrors without failing the operation. EnumerateSerialPorts needs no open port and
 * filters the system's list by device name.
 */
#include "instruments/kordel/link/ccom.h"

#include "platform/serialports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {
// An unsupported parity code becomes '?', which SetState refuses before it touches the device.
char ParityLetter(quint8 parity)
{
    switch (parity) {
    case CCom::OddParity:
        return 'O';
    case CCom::EvenParity:
        return 'E';
    default:
        return parity == CCom::NoParity ? 'N' : '?';
    }
}
} // namespace

CCom::~CCom()
{
    Close();
}

bool CCom::Open(const QString& path, int portNumber, quint32 baud, quint8 parity, quint32 dataBits, quint32 stopBits)
{
    if (IsOpen())
        return false;
    platform::SSerialLine line;
    line.iBaud = int(baud);
    line.iDataBits = int(dataBits);
    line.cParity = ParityLetter(parity);
    // Lenient on purpose of order: a code other than TwoStopBits opens with 1 stop bit, and
    // SetState below refuses it if it is not OneStopBit.
    line.iStopBits = stopBits == TwoStopBits ? 2 : 1;
    if (!m_device.Open(path, line)) {
        m_strLastError = m_device.LastError();
        return false;
    }
    m_iPortNumber = portNumber;
    m_dwReadTimeout = m_dwWriteTimeout = 1000;
    m_counts = {};
    GatherErrors(); // the driver's counts so far are not this session's errors
    // Must follow GatherErrors: with the saved counts at zero, that call flags everything the
    // driver counted before this session, and only the counts it saved should remain.
    m_dwCommErrors = 0;
    if (!SetState(baud, parity, dataBits, stopBits)) {
        Close();
        return false;
    }
    return true;
}

bool CCom::SetState(quint32 baud, quint8 parity, quint32 dataBits, quint32 stopBits)
{
    if (!IsOpen())
        return false;
    platform::SSerialLine line;
    line.iBaud = int(baud);
    line.iDataBits = int(dataBits);
    line.cParity = ParityLetter(parity);
    // The codes are not the number of bits: 0 means one stop bit, 2 means two, and a 1 ends up as
    // 0 and is refused.
    line.iStopBits = stopBits == TwoStopBits ? 2 : (stopBits == OneStopBit ? 1 : 0);
    // Evaluated left to right, so a bad code never reaches the device and DTR and RTS are raised
    // only after the line took its settings. The recorded settings change only when all of it
    // succeeded.
    const bool applied = line.cParity != '?' && line.iStopBits != 0 && m_device.SetLine(line)
                         && m_device.SetModemLines(true, true);
    if (applied) {
        m_dwBaudRate = baud;
        m_byParity = parity;
        m_dwByteSize = dataBits;
        m_dwStopBits = stopBits;
    } else {
        m_strLastError = m_device.LastError();
    }
    Purge();
    return applied;
}

bool CCom::Close()
{
    if (!IsOpen())
        return false;
    const bool closed = m_device.Close(); // drops DTR and RTS first
    m_iPortNumber = -1;
    if (!closed)
        m_strLastError = m_device.LastError();
    return closed;
}

bool CCom::Write(const char* bytes, quint32 count)
{
    if (!IsOpen() || !bytes)
        return false;
    if (count == 0)
        count = quint32(qstrlen(bytes));
    GatherErrors();
    // The time allowed grows by 1 ms per byte: 200 bytes at the default 1000 ms get 1200 ms.
    const bool done = m_device.Write(bytes, count, int(m_dwWriteTimeout + count));
    m_dwTransferred = done ? count : 0;
    if (!done)
        RecordLastError();
    return done;
}

bool CCom::WriteByte(char byte)
{
    // The explicit count of 1 matters: with 0, Write would look for a terminating zero that a
    // single byte does not have.
    return IsOpen() && Write(&byte, 1);
}

int CCom::Read(char* buffer, quint32 count)
{
    m_dwTransferred = 0;
    if (!IsOpen() || !buffer || count == 0)
        return -1;
    GatherErrors();
    if (GetInQueueCount() <= 0)
        return -1;
    QElapsedTimer clock;
    clock.start();
    qsizetype got = 0;
    while (got < qsizetype(count)) {
        // The first pass asks for no wait, since bytes are already queued. Later passes share one
        // deadline counted from the start of the read: with a time-out of 1000 ms and 300 ms gone,
        // the next pass may wait 700 ms.
        const int left = got == 0 ? 0 : int(m_dwReadTimeout) - int(clock.elapsed());
        if (got > 0 && left <= 0)
            break;
        const qsizetype n = m_device.ReadSome(buffer + got, count - got, std::max(left, 0));
        if (n < 0) {
            RecordLastError();
            m_dwTransferred = quint32(got);
            // Bytes that came in before the failure still count as a read; the caller must compare
            // m_dwTransferred with the count it asked for.
            return got > 0 ? 1 : -1;
        }
        got += n;
    }
    m_dwTransferred = quint32(got);
    return 1;
}

bool CCom::ReadByte(char& byte)
{
    return Read(&byte, 1) == 1 && m_dwTransferred == 1;
}

bool CCom::WaitInput(int ms)
{
    if (!IsOpen())
        return false;
    if (GetInQueueCount() > 0)
        return true;
    pollfd p{m_device.Fd(), POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, std::max(ms, 0));
    } while (r < 0 && errno == EINTR);
    if (r > 0 && (p.revents & POLLIN) && GetInQueueCount() > 0)
        return true;
    if (r > 0 && (p.revents & (POLLHUP | POLLERR)))
        QThread::msleep(quint64(std::max(ms, 0))); // a hung-up line wakes poll at once: wait as asked
    return false;
}

bool CCom::IsInputEmpty()
{
    // A closed port reports EBADF through the virtual OnError and answers empty, so a loop waiting
    // for the queue to drain ends.
    if (!IsOpen()) {
        OnError(EBADF);
        return true;
    }
    return GetInQueueCount() <= 0;
}

bool CCom::IsOutputEmpty()
{
    if (!IsOpen()) {
        OnError(EBADF);
        return true;
    }
    return GetOutQueueCount() <= 0;
}

int CCom::GetInQueueCount()
{
    if (!IsOpen())
        return 0;
    GatherErrors();
    int n = 0;
    // A failed query counts as an empty queue, which makes Read return -1 and IsInputEmpty true.
    if (::ioctl(m_device.Fd(), FIONREAD, &n) != 0)
        return 0;
    return n;
}

int CCom::GetOutQueueCount()
{
    if (!IsOpen())
        return 0;
    GatherErrors();
    int n = 0;
    if (::ioctl(m_device.Fd(), TIOCOUTQ, &n) != 0)
        return 0;
    return n;
}

bool CCom::PurgeInput()
{
    return IsOpen() && ::tcflush(m_device.Fd(), TCIFLUSH) == 0;
}

bool CCom::PurgeOutput()
{
    return IsOpen() && ::tcflush(m_device.Fd(), TCOFLUSH) == 0;
}

bool CCom::Purge()
{
    return IsOpen() && m_device.Flush();
}

bool CCom::SetTimeouts(quint32 t, quint32 c)
{
    if (!IsOpen())
        return false;
    m_dwReadTimeout = t;
    m_dwWriteTimeout = c;
    return true;
}

void CCom::OnError(int code)
{
    m_strLastError = QString::fromLocal8Bit(std::strerror(code));
}

int CCom::RecordLastError()
{
    // Copied first, because the calls below may change errno.
    const int code = errno;
    m_strLastError = m_device.LastError().isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : m_device.LastError();
    return code;
}

void CCom::GatherErrors()
{
    serial_icounter_struct now{};
    if (!IsOpen() || ::ioctl(m_device.Fd(), TIOCGICOUNT, &now) != 0)
        return; // pseudo-terminals and some adapters keep no counts
    // The driver's counters only add up, so a rise since the last look means new errors: frame
    // going from 3 to 5 sets ErrFrame once. Flags are added here and never cleared.
    if (now.frame > m_counts.frame)
        m_dwCommErrors |= ErrFrame;
    if (now.parity > m_counts.parity)
        m_dwCommErrors |= ErrParity;
    if (now.overrun > m_counts.overrun)
        m_dwCommErrors |= ErrOverrun;
    if (now.brk > m_counts.brk)
        m_dwCommErrors |= ErrBreak;
    if (now.buf_overrun > m_counts.bufOverrun)
        m_dwCommErrors |= ErrRxOver;
    // The values must follow the field order of Counts, where overrun stands before parity.
    m_counts = {now.frame, now.overrun, now.parity, now.brk, now.buf_overrun};
}

namespace {
// A ttyS* is a real UART when the kernel gives it a device and a port type other than 0 (unknown).
bool IsRealUart(const QString& sysfsRoot, const QString& name)
{
    const QDir dir(sysfsRoot + QLatin1Char('/') + name);
    if (!QFileInfo(dir.filePath(QStringLiteral("device"))).exists())
        return false;
    QFile type(dir.filePath(QStringLiteral("type")));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int value = type.readAll().trimmed().toInt(&ok);
    // A type file without a readable number is treated like type 0.
    return ok && value != 0;
}
} // namespace

bool EnumerateSerialPorts(QStringList& ports, const QString& sysfsRoot)
{
    platform::SSerialPortQuery query;
    query.strNamePrefix = QStringLiteral("tty");
    query.strEnvironment = QStringLiteral("TARVELLO_KORDEL_PORTS");
    query.strSysfsRoot = sysfsRoot;
    QStringList found;
    const bool read = platform::ListSerialPorts(query, found);
    ports.clear();
    if (!read)
        return false;
    // A list from the environment is taken whole, without the name and UART filter below, so it
    // can name devices of other kinds.
    if (qEnvironmentVariableIsSet("TARVELLO_KORDEL_PORTS")) {
        ports = found;
        return true;
    }
    for (const QString& path : std::as_const(found)) {
        const QString name = QFileInfo(path).fileName();
        // USB and ACM names are accepted as they are; ttyS names need the sysfs check because the
        // kernel can create them for ports the machine does not have.
        if (name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"))
            || (name.startsWith(QLatin1String("ttyS")) && IsRealUart(sysfsRoot, name)))
            ports << path;
    }
    return true;
}
