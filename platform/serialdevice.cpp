/*
 * Drives a serial line through a non-blocking descriptor: termios sets speed and framing, ioctl
 * the modem lines, and poll does the waiting for Write and ReadSome. Open has to succeed first,
 * since the other calls on the device return their failure value while m_iFd is negative. Fail
 * turns errno into the text kept in m_strLastError.
 */
#include "platform/serialdevice.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// B0 stands for an unsupported speed here. As a real setting it would hang up the line, so
// IsSupportedLine turns it away before Apply can use it.
speed_t SpeedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

tcflag_t SizeOf(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
    }
}

bool IsSupportedLine(const SSerialLine& line)
{
    return SpeedOf(line.iBaud) != B0 && SizeOf(line.iDataBits) != 0
        && (line.cParity == 'N' || line.cParity == 'E' || line.cParity == 'O')
        && (line.iStopBits == 1 || line.iStopBits == 2);
}

// Modem-line calls on a device without modem lines (a pseudo-terminal) are no failure.
bool ModemCall(int fd, unsigned long request, int bits)
{
    if (::ioctl(fd, request, &bits) == 0)
        return true;
    return errno == ENOTTY || errno == EINVAL;
}

} // namespace

bool IsSupportedBaud(int baud)
{
    return SpeedOf(baud) != B0;
}

CSerialDevice::~CSerialDevice()
{
    Close();
}

// Reads the current errno, so it has to run before another call can change it; the constant false
// lets callers return its result directly.
bool CSerialDevice::Fail(const char* what)
{
    m_strLastError = QStringLiteral("%1: %2").arg(QLatin1StringView(what), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool CSerialDevice::Open(const QString& path, const SSerialLine& line)
{
    if (IsOpen())
        return false;
    if (!IsSupportedLine(line)) {
        m_strLastError = QStringLiteral("unsupported line settings");
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and makes read and write report EAGAIN,
    // which the poll loops below depend on.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail("open");
    // Set before the setup is done because Apply and SetModemLines work on the member; the failure
    // paths below reset it.
    m_iFd = fd;
    m_strPath = path;
    if (!::isatty(fd)) {
        errno = ENOTTY;
        Fail("open");
        ::close(fd);
        m_iFd = -1;
        return false;
    }
    if (::ioctl(fd, TIOCEXCL) != 0 || !Apply(line) || !SetModemLines(true, true) || ::tcflush(fd, TCIOFLUSH) != 0) {
        if (m_strLastError.isEmpty())
            Fail("configure");
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        m_iFd = -1;
        return false;
    }
    m_strLastError.clear();
    return true;
}

bool CSerialDevice::Apply(const SSerialLine& line)
{
    termios t {};
    if (::tcgetattr(m_iFd, &t) != 0)
        return Fail("tcgetattr");
    ::cfmakeraw(&t);
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    // Old framing bits go first because the new ones are or-ed in: 7E2 ends as CS7, PARENB and
    // CSTOPB, with PARODD clear.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= SizeOf(line.iDataBits) | CLOCAL | CREAD;
    if (line.cParity != 'N') {
        t.c_cflag |= PARENB;
        t.c_iflag |= INPCK;
    }
    if (line.cParity == 'O')
        t.c_cflag |= PARODD;
    if (line.iStopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1; // with 0 an empty read would return 0 instead of EAGAIN, like an end of file
    t.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(line.iBaud);
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
        return Fail("cfsetspeed");
    if (::tcsetattr(m_iFd, TCSANOW, &t) != 0)
        return Fail("tcsetattr");
    return true;
}

bool CSerialDevice::SetLine(const SSerialLine& line)
{
    if (!IsOpen() || !IsSupportedLine(line))
        return false;
    return Apply(line);
}

bool CSerialDevice::Close()
{
    if (!IsOpen())
        return false;
    SetModemLines(false, false);
    ::ioctl(m_iFd, TIOCNXCL);
    const int rc = ::close(m_iFd);
    m_iFd = -1;
    return rc == 0 || Fail("close");
}

bool CSerialDevice::Write(const char* p, qsizetype n, int timeoutMs)
{
    if (!IsOpen())
        return false;
    // One deadline covers the whole buffer: with 1000 ms and 400 spent, the next poll waits at
    // most 600. On a failure part of the data may already have been sent.
    QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    while (n > 0) {
        const ssize_t w = ::write(m_iFd, p, size_t(n));
        if (w > 0) {
            p += w;
            n -= w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN)
            return Fail("write");
        // The line takes no more for now: wait until it does, within what is left of the time.
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            errno = ETIMEDOUT;
            return Fail("write");
        }
        pollfd pfd {m_iFd, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, int(left));
        if (r < 0 && errno != EINTR)
            return Fail("poll");
        if (r > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(pfd.revents & POLLOUT)) {
            errno = EIO;
            return Fail("write");
        }
    }
    return true;
}

// Returns the byte count, 0 when the time ran out or wakeFd fired, and -1 when the line is closed,
// gone or failing. The read comes before the wait, so bytes already there are returned even with a
// timeout of 0. n must be above 0, because an empty read looks like an end of file.
qsizetype CSerialDevice::ReadSome(char* p, qsizetype n, int timeoutMs, int wakeFd)
{
    if (!IsOpen())
        return -1;
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer));
    for (;;) {
        const ssize_t r = ::read(m_iFd, p, size_t(n));
        if (r > 0)
            return r;
        if (r == 0) // end of file: the other side of the line is gone
            return -1;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return -1;
        pollfd pfd[2] = {{m_iFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return 0;
        const int rc = ::poll(pfd, wakeFd >= 0 ? 2 : 1, left < 0 ? -1 : int(qMin<qint64>(left, 1 << 30)));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return -1;
        // wakeFd is not read here, so emptying it is left to the caller.
        if (wakeFd >= 0 && pfd[1].revents)
            return 0;
        // Tested before the hang-up flags, so that bytes still waiting are delivered before the
        // loss is reported.
        if (pfd[0].revents & POLLIN)
            continue;
        if (pfd[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return -1;
    }
}

bool CSerialDevice::Flush()
{
    // Discards both unread input and unsent output instead of waiting for the output to go.
    return IsOpen() && (::tcflush(m_iFd, TCIOFLUSH) == 0 || Fail("tcflush"));
}

bool CSerialDevice::SetModemLines(bool bDtr, bool bRts)
{
    if (!IsOpen())
        return false;
    // DTR on with RTS off gives up = TIOCM_DTR and down = TIOCM_RTS; an empty mask needs no call.
    const int up = (bDtr ? TIOCM_DTR : 0) | (bRts ? TIOCM_RTS : 0);
    const int down = (bDtr ? 0 : TIOCM_DTR) | (bRts ? 0 : TIOCM_RTS);
    if ((up && !ModemCall(m_iFd, TIOCMBIS, up)) || (down && !ModemCall(m_iFd, TIOCMBIC, down)))
        return Fail("modem lines");
    return true;
}

} // namespace platform
