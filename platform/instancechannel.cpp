#include "platform/instancechannel.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kActivateMessage = QByteArrayLiteral("activate\n");
const QByteArray kOpenPrefix = QByteArrayLiteral("open ");
// The server's answer to a request it takes: the sender may end once it has read it.
const QByteArray kAcknowledge = QByteArrayLiteral("ok\n");
// A request is one line; anything longer is not ours.
constexpr qsizetype kMaxRequest = 5 + kMaxOpenPath + 1;
// A peer that connects and says nothing is dropped after this.
constexpr int kIdleMs = 2000;
// Connections handled at once; more are refused until some are done.
constexpr int kMaxOpen = 8;

using Clock = std::chrono::steady_clock;

// The socket address of a path; false when the path does not fit one.
bool AddressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool IsPeerSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::geteuid();
}

// The path of an open request's line (without its prefix and line end); null when it is not a
// valid one: invalid UTF-8, a control character, not absolute, too long.
QString OpenRequestPath(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxOpenPath || bytes.front() != '/')
        return QString();
    const QString path = QString::fromUtf8(bytes);
    if (path.toUtf8() != bytes)
        return QString();
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    return path;
}

// Milliseconds left until the deadline for poll: -1 without one, 0 once it has passed.
int MsLeft(const Clock::time_point* deadline)
{
    if (!deadline)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits until the socket is ready for the events; false on the deadline or an error.
bool WaitFor(int fd, short events, const Clock::time_point* deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MsLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Connects to the listening socket at the path, which must be a socket of this user: a file
// that someone else put there is not handed a request. -1 when nothing listens there.
int ConnectTo(const QString& socketPath, const Clock::time_point* deadline)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address;
    struct stat st{};
    if (!AddressOf(path, address) || ::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != ::geteuid())
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return fd;
        if (errno == EINTR)
            continue;
        // A full backlog: the server is busy, try again while the time allows.
        if (errno == EAGAIN && MsLeft(deadline) != 0) {
            ::poll(nullptr, 0, std::min(MsLeft(deadline) < 0 ? 10 : MsLeft(deadline), 10));
            continue;
        }
        CloseFd(fd);
        return -1;
    }
}

bool SendLine(const QString& socketPath, const QByteArray& line, int timeoutMs, bool* reached)
{
    if (reached)
        *reached = false;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const Clock::time_point* deadline = timeoutMs < 0 ? nullptr : &end;
    int fd = ConnectTo(socketPath, deadline);
    if (fd < 0)
        return false;
    if (reached)
        *reached = true;
    for (qsizetype sent = 0; sent < line.size();) {
        const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))
            continue;
        else {
            CloseFd(fd);
            return false;
        }
    }
    // Delivered once the server says it took the request; a refused one is hung up on, which
    // ends the wait at once.
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kAcknowledge.size()) {
        char buffer[16];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0)
            answer.append(buffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLIN, deadline))
            continue;
        else
            break;
    }
    CloseFd(fd);
    return answer == kAcknowledge;
}

} // namespace

// One accepted connection: its socket, what it sent so far and the bound on its silence.
class CInstanceServer::CPeer : public QObject {
public:
    CPeer(int fd, QObject* parent)
        : QObject(parent)
        , m_Fd(fd)
        , m_Notifier(fd, QSocketNotifier::Read, this)
        , m_Idle(this)
    {
        m_Idle.setSingleShot(true);
    }
    ~CPeer() override { Hangup(); }

    void Hangup()
    {
        m_Notifier.setEnabled(false);
        m_Idle.stop();
        CloseFd(m_Fd);
    }
    // Reads what is there; false once the peer has hung up or failed.
    bool Read()
    {
        for (;;) {
            char buffer[4096];
            const ssize_t n = ::recv(m_Fd, buffer, sizeof(buffer), 0);
            if (n > 0) {
                m_Data.append(buffer, n);
                if (m_Data.size() > kMaxRequest)
                    return true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 && errno == EAGAIN;
        }
    }
    void Answer(const QByteArray& bytes) const
    {
        // Three bytes always fit the socket's buffer: they are on their way before the close.
        if (m_Fd >= 0)
            (void)::send(m_Fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    int m_Fd;
    QSocketNotifier m_Notifier;
    QTimer m_Idle;
    QByteArray m_Data;
};

CInstanceServer::CInstanceServer(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_Path(socketPath)
{
}

CInstanceServer::~CInstanceServer()
{
    Close();
}

bool CInstanceServer::Listen()
{
    if (IsListening())
        return true;
    const QByteArray path = QFile::encodeName(m_Path);
    // Bound under a name of its own, closed to others, then moved onto the path in one step:
    // the socket is never reachable with wider rights, and a dead instance's socket there is
    // replaced.
    const QByteArray staging = path + ".new-" + QByteArray::number(::getpid());
    sockaddr_un target;
    sockaddr_un address;
    if (!AddressOf(path, target) || !AddressOf(staging, address))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    ::unlink(staging.constData());
    struct stat st{};
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    const bool made = bound && ::chmod(staging.constData(), S_IRUSR | S_IWUSR) == 0 &&
                      ::listen(fd, SOMAXCONN) == 0 && ::lstat(staging.constData(), &st) == 0 &&
                      ::rename(staging.constData(), path.constData()) == 0;
    if (!made) {
        if (bound)
            ::unlink(staging.constData());
        CloseFd(fd);
        return false;
    }
    m_Fd = fd;
    m_Device = st.st_dev;
    m_Inode = st.st_ino;
    m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CInstanceServer::OnNewConnection);
    return true;
}

void CInstanceServer::Close()
{
    for (CPeer* peer : std::exchange(m_Peers, {}))
        delete peer;
    if (m_Fd < 0)
        return;
    delete m_pNotifier;
    m_pNotifier = nullptr;
    CloseFd(m_Fd);
    // Removed only while it is still the file this server made.
    const QByteArray path = QFile::encodeName(m_Path);
    struct stat st{};
    if (::lstat(path.constData(), &st) == 0 && quint64(st.st_dev) == m_Device && quint64(st.st_ino) == m_Inode)
        ::unlink(path.constData());
}

bool CInstanceServer::IsListening() const
{
    return m_Fd >= 0;
}

void CInstanceServer::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_Fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: none left; anything else: tried again at the next readiness
        }
        if (int(m_Peers.size()) >= kMaxOpen || !IsPeerSameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* peer = new CPeer(fd, this);
        m_Peers.push_back(peer);
        connect(&peer->m_Idle, &QTimer::timeout, this, [this, peer] { Finish(peer); });
        connect(&peer->m_Notifier, &QSocketNotifier::activated, this, [this, peer] { OnReadyRead(peer); });
        peer->m_Idle.start(kIdleMs);
        // A peer may write and hang up before it was accepted: read what it left.
        OnReadyRead(peer);
    }
}

void CInstanceServer::OnReadyRead(CPeer* peer)
{
    const bool open = peer->Read();
    // The request is one short line; a partial one waits for the rest while the peer is there.
    const qsizetype eol = peer->m_Data.indexOf('\n');
    if (eol < 0 || eol >= kMaxRequest) {
        if (!open || peer->m_Data.size() > kMaxRequest)
            Finish(peer);
        return;
    }
    const QByteArray line = peer->m_Data.left(eol + 1);
    const bool activate = line == kActivateMessage;
    const QString path = line.startsWith(kOpenPrefix) ? OpenRequestPath(line.mid(kOpenPrefix.size()).chopped(1)) : QString();
    // Hung up on first: the connection is done with before the answer, which may fail.
    if (activate || !path.isNull())
        peer->Answer(kAcknowledge);
    Finish(peer);
    if (activate)
        emit activationRequested();
    else if (!path.isNull())
        emit openRequested(path);
}

void CInstanceServer::Finish(CPeer* peer)
{
    const auto it = std::find(m_Peers.begin(), m_Peers.end(), peer);
    if (it == m_Peers.end())
        return;
    m_Peers.erase(it);
    peer->Hangup();
    // Called from its own notifier's or timer's signal: deleted once that has returned.
    peer->deleteLater();
}

bool SendActivation(const QString& socketPath, int timeoutMs, bool* reached)
{
    return SendLine(socketPath, kActivateMessage, timeoutMs, reached);
}

bool IsValidOpenPath(const QString& path) { return !OpenRequestPath(path.toUtf8()).isNull(); }

bool SendOpenRequest(const QString& socketPath, const QString& path, int timeoutMs, bool* reached)
{
    if (reached)
        *reached = false;
    const QByteArray bytes = path.toUtf8();
    if (!IsValidOpenPath(path))
        return false;
    return SendLine(socketPath, kOpenPrefix + bytes + '\n', timeoutMs, reached);
}

} // namespace platform
