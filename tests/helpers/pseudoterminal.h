#pragma once
// A pseudo-terminal pair for tests of serial code: the slave's device path is what the code under
// test opens; the test talks through the master. The slave is set raw and kept open by the pair
// itself, so that the code's opens and closes never hang the line up.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class CPseudoTerminal {
public:
    CPseudoTerminal()
    {
        m_iMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_iMaster < 0 || ::grantpt(m_iMaster) != 0 || ::unlockpt(m_iMaster) != 0)
            return;
        m_strSlave = QString::fromLocal8Bit(::ptsname(m_iMaster));
        m_iSlave = ::open(m_strSlave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t {};
        if (m_iSlave >= 0 && ::tcgetattr(m_iSlave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_iSlave, TCSANOW, &t);
        }
        ::fcntl(m_iMaster, F_SETFL, ::fcntl(m_iMaster, F_GETFL) | O_NONBLOCK);
    }
    ~CPseudoTerminal()
    {
        HangUp();
        if (m_iSlave >= 0)
            ::close(m_iSlave);
    }
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    bool IsValid() const { return m_iMaster >= 0 && m_iSlave >= 0; }
    const QString& SlavePath() const { return m_strSlave; }
    int Master() const { return m_iMaster; }

    // Sends bytes as the far end of the line.
    bool Send(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(m_iMaster, bytes.constData() + done, size_t(bytes.size() - done));
            if (w > 0) {
                done += w;
            } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
                return false;
            } else {
                pollfd p {m_iMaster, POLLOUT, 0};
                ::poll(&p, 1, 50);
            }
        }
        return true;
    }
    // What the far end received: waits until n bytes came or timeoutMs passed.
    QByteArray Receive(qsizetype n, int timeoutMs = 2000) const
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < n && !deadline.hasExpired()) {
            pollfd p {m_iMaster, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
                continue;
            char buf[4096];
            const ssize_t r = ::read(m_iMaster, buf, size_t(qMin<qsizetype>(sizeof buf, n - got.size())));
            if (r > 0)
                got.append(buf, r);
        }
        return got;
    }
    // Closes the master: the slave's readers see a hang-up, as when an instrument is unplugged.
    void HangUp()
    {
        if (m_iMaster >= 0)
            ::close(m_iMaster);
        m_iMaster = -1;
    }

private:
    int m_iMaster = -1;
    int m_iSlave = -1;
    QString m_strSlave;
};
