#include "instruments/vantrix/link/instrumentport.h"

#include "platform/messagepump.h"

#include <QDeadlineTimer>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <poll.h>
#include <unistd.h>

namespace {
std::atomic<int> g_iTimeScalePercent {100};
}

void CInstrumentPort::SetTimeScalePercent(int percent)
{
    g_iTimeScalePercent = qMax(1, percent);
}

int CInstrumentPort::ScaledMs(int ms)
{
    return int(qint64(ms) * g_iTimeScalePercent / 100);
}

CInstrumentPort::~CInstrumentPort()
{
    Close();
}

bool CInstrumentPort::Open(const QString& path, const platform::SSerialLine& line)
{
    if (IsOpen())
        return false;
    if (!m_Device.Open(path, line))
        return false;
    if (::pipe2(m_StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_Device.Close();
        return false;
    }
    m_iDataEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_iDataEvent < 0) {
        StopReader();
        m_Device.Close();
        return false;
    }
    m_iReplyTimeoutMs = kDefaultReplyTimeoutMs;
    m_iWriteTotalMs = kWriteTotalConstantMs;
    {
        std::lock_guard lock(m_Lock);
        m_iWrite = m_iRead = m_iCount = 0;
        m_bLost = false;
    }
    try {
        m_Reader = std::thread(&CInstrumentPort::ReaderLoop, this);
    } catch (...) {
        StopReader();
        m_Device.Close();
        return false;
    }
    return true;
}

void CInstrumentPort::StopReader()
{
    if (m_StopPipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t w = ::write(m_StopPipe[1], &b, 1);
    }
    if (m_Reader.joinable())
        m_Reader.join();
    for (int& fd : m_StopPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (m_iDataEvent >= 0)
        ::close(m_iDataEvent);
    m_iDataEvent = -1;
}

void CInstrumentPort::SignalData()
{
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t w = ::write(m_iDataEvent, &one, sizeof one);
}

void CInstrumentPort::WaitForData(int ms)
{
    pollfd p {m_iDataEvent, POLLIN, 0};
    if (::poll(&p, 1, ms) > 0) {
        quint64 count;
        [[maybe_unused]] const ssize_t r = ::read(m_iDataEvent, &count, sizeof count);
    }
}

bool CInstrumentPort::Close()
{
    if (!IsOpen())
        return false;
    StopReader();
    return m_Device.Close();
}

bool CInstrumentPort::IsLost() const
{
    std::lock_guard lock(m_Lock);
    return m_bLost;
}

void CInstrumentPort::GiveUp()
{
    {
        std::lock_guard lock(m_Lock);
        m_bLost = true;
    }
    SignalData();
}

void CInstrumentPort::ReaderLoop()
{
    char buf[512];
    for (;;) {
        const qsizetype n = m_Device.ReadSome(buf, sizeof buf, -1, m_StopPipe[0]);
        if (n > 0) {
            OnBytesReceived(buf, n);
            continue;
        }
        if (n == 0) // the stop descriptor
            return;
        break;
    }
    // The line hung up: retrying would spin; say so and wait for the stop alone.
    {
        std::lock_guard lock(m_Lock);
        m_bLost = true;
    }
    SignalData();
    pollfd p {m_StopPipe[0], POLLIN, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

void CInstrumentPort::OnBytesReceived(const char* p, qsizetype n)
{
    if (n <= 0)
        return;
    {
        std::lock_guard lock(m_Lock);
        for (qsizetype i = 0; i < n; ++i) {
            if (m_iCount == kRingSize) {
                // Nobody reads: the unread bytes are stale; the frame layer resynchronises.
                m_iWrite = m_iRead = m_iCount = 0;
                continue;
            }
            m_Ring[m_iWrite] = p[i];
            m_iWrite = (m_iWrite + 1) % kRingSize;
            ++m_iCount;
        }
    }
    SignalData();
}

bool CInstrumentPort::Write(const char* p, qsizetype n)
{
    return IsOpen() && m_Device.Write(p, n, m_iWriteTotalMs);
}

bool CInstrumentPort::Read(char* p, qsizetype n)
{
    // The reply time-out bounds the silence before a byte.
    return ReadBefore(p, n, ReplyDeadline());
}

QDeadlineTimer CInstrumentPort::ReplyDeadline() const
{
    return QDeadlineTimer(ScaledMs(m_iReplyTimeoutMs), Qt::PreciseTimer);
}

void CInstrumentPort::KeepWindowsAlive()
{
    if (m_PumpClock.isValid() && !m_PumpClock.hasExpired(kPumpEveryMs))
        return;
    platform::PumpMessages();
    m_PumpClock.start();
}

bool CInstrumentPort::ReadBefore(char* p, qsizetype n, const QDeadlineTimer& deadline)
{
    if (!IsOpen())
        return false;
    // A stream of bytes never lets the wait below run: the windows get their turn here too.
    KeepWindowsAlive();
    std::unique_lock lock(m_Lock);
    while (m_iCount == 0) {
        if (m_bLost || deadline.hasExpired())
            return false;
        lock.unlock();
        WaitForData(int(qBound(qint64(1), deadline.remainingTime(), qint64(kPumpEveryMs))));
        KeepWindowsAlive();
        if (!IsOpen())
            return false;
        lock.lock();
    }
    qsizetype taken = 0;
    while (taken < n && m_iCount > 0) {
        p[taken++] = m_Ring[m_iRead];
        m_iRead = (m_iRead + 1) % kRingSize;
        --m_iCount;
    }
    return taken == n;
}

qsizetype CInstrumentPort::Pending() const
{
    std::lock_guard lock(m_Lock);
    return m_iCount;
}

bool CInstrumentPort::SetTimeouts(int replyTimeoutMs, int writeTotalConstantMs)
{
    if (!IsOpen() || replyTimeoutMs < 0 || writeTotalConstantMs < 0)
        return false;
    m_iReplyTimeoutMs = replyTimeoutMs;
    m_iWriteTotalMs = writeTotalConstantMs;
    return true;
}

bool CInstrumentPort::GetTimeouts(int& replyTimeoutMs, int& writeTotalConstantMs) const
{
    if (!IsOpen())
        return false;
    replyTimeoutMs = m_iReplyTimeoutMs;
    writeTotalConstantMs = m_iWriteTotalMs;
    return true;
}
