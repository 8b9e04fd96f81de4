#include "platform/instancechannel.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/types.h>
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

bool IsPeerSameUser(const QLocalSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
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

bool SendLine(const QString& socketPath, const QByteArray& line, int timeoutMs, bool* reached)
{
    if (reached)
        *reached = false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (reached)
        *reached = true;
    if (socket.write(line) != line.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // Delivered once the server says it took the request; a refused one is hung up on, which
    // ends the wait at once.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    const bool taken = socket.readLine(kAcknowledge.size() + 1) == kAcknowledge;
    socket.abort();
    return taken;
}

} // namespace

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
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_Path);
    if (!server->listen(m_Path)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &CInstanceServer::OnNewConnection);
    m_pServer = server;
    return true;
}

void CInstanceServer::Close()
{
    if (!m_pServer)
        return;
    m_pServer->close();
    delete m_pServer; // its pending and open sockets are its children
    m_pServer = nullptr;
    m_nOpen = 0;
}

bool CInstanceServer::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CInstanceServer::OnNewConnection()
{
    while (m_pServer && m_pServer->hasPendingConnections()) {
        QLocalSocket* socket = m_pServer->nextPendingConnection();
        if (!socket)
            break;
        if (m_nOpen >= kMaxOpen || !IsPeerSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_nOpen;
        connect(socket, &QObject::destroyed, this, [this] {
            if (m_nOpen > 0)
                --m_nOpen;
        });
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { Finish(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // A peer may write and hang up before the data was looked at: read what it left.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            OnReadyRead(socket);
            Finish(socket);
        });
        idle->start(kIdleMs);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CInstanceServer::OnReadyRead(QLocalSocket* socket)
{
    // The request is one short line; peek so that a partial line waits for the rest.
    const QByteArray data = socket->peek(kMaxRequest + 1);
    const qsizetype eol = data.indexOf('\n');
    if (eol < 0) {
        if (data.size() > kMaxRequest)
            Finish(socket);
        return;
    }
    const QByteArray line = data.left(eol + 1);
    const bool activate = line == kActivateMessage;
    const QString path = line.startsWith(kOpenPrefix) ? OpenRequestPath(line.mid(kOpenPrefix.size()).chopped(1)) : QString();
    // Hung up on first: the socket is done with before the answer, which may fail.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    disconnect(socket, &QLocalSocket::disconnected, this, nullptr);
    if ((activate || !path.isNull()) && socket->state() == QLocalSocket::ConnectedState) {
        // Three bytes always fit the socket's buffer: they are on their way before the close.
        socket->write(kAcknowledge);
        socket->flush();
    }
    Finish(socket);
    if (activate)
        emit activationRequested();
    else if (!path.isNull())
        emit openRequested(path);
}

void CInstanceServer::Finish(QLocalSocket* socket)
{
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    disconnect(socket, &QLocalSocket::disconnected, this, nullptr);
    socket->abort();
    socket->deleteLater();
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
