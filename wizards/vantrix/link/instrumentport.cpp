/*
 * A serial port whose incoming bytes are collected by a thread of its own. ReaderLoop blocks on
 * the device and a stop pipe and puts what arrives into a ring guarded by m_Lock; Read empties the
 * ring and waits on m_DataEvent when it finds nothing. Write goes to the device on the caller's
 * thread. Open starts the thread last, and Close joins it before the device is closed.
 */
#include "wizards/vantrix/link/instrumentport.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// Shared by all ports and atomic, since it may be changed while another thread reads it.
std::atomic<int> g_iTimeScalePercent {100};
}

void CInstrumentPort::SetTimeScalePercent(int percent)
{
    g_iTimeScalePercent = qMax(1, percent);
}

int CInstrumentPort::ScaledMs(int ms)
{
    // The product is formed in 64 bits so that it cannot overflow. 500 ms at 20 percent give 100;
    // fractions are cut, so 50 ms at 1 percent give 0.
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
    // Non-blocking, so the stop byte can never hold up the closing thread; close-on-exec keeps the
    // pipe out of programs started meanwhile.
    if (::pipe2(m_StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_Device.Close();
        return false;
    }
    // Each opening restores the defaults, so SetTimeouts has to follow Open; it refuses a closed
    // port anyway.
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
        // Starting a thread can throw. There is nothing to join then, but StopReader still closes
        // both ends of the pipe.
        StopReader();
        m_Device.Close();
        return false;
    }
    return true;
}

void CInstrumentPort::StopReader()
{
    // The byte wakes the reader, which waits without a time limit. The descriptors are closed only
    // after the join, so the thread never polls a closed or reused one, and setting them to -1
    // makes a second call harmless.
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
    // Lets a waiting Read return at once instead of sitting out its timeout.
    m_DataEvent.notify_all();
    pollfd p {m_StopPipe[0], POLLIN, 0};
    // A signal can interrupt the wait; only that case repeats it.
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
    // Notified after the lock is released, so the woken reader does not run straight into it.
    m_DataEvent.notify_all();
}

bool CInstrumentPort::Write(const char* p, qsizetype n)
{
    return IsOpen() && m_Device.Write(p, n, m_iWriteTotalMs);
}

bool CInstrumentPort::Read(char* p, qsizetype n)
{
    if (!IsOpen())
        return false;
    std::unique_lock lock(m_Lock);
    // Bytes that arrived before the line was lost can still be read; only an empty ring fails at
    // once.
    if (m_iCount == 0) {
        if (m_bLost)
            return false;
        // The timeout covers the arrival of the first bytes only. The condition guards against
        // spurious wake-ups.
        m_DataEvent.wait_for(lock, std::chrono::milliseconds(ScaledMs(m_iReplyTimeoutMs)),
            [this] { return m_iCount > 0 || m_bLost; });
        if (m_iCount == 0)
            return false;
    }
    qsizetype taken = 0;
    // There is no wait for the rest: asking for 10 with 4 in the ring takes those 4 out, stores
    // them in p and returns false.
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
