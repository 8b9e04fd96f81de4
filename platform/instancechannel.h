#pragma once
// The channel over which a second start of the program asks the running instance to come
// forward, or to open a file: a local socket of the user. Only the two known requests from a
// process of the same user are acted on ("activate", and "open" with an absolute path of at
// most kMaxOpenPath bytes of UTF-8 without control characters) and acknowledged with "ok";
// anything else is dropped without an answer.
//
// The socket is a plain AF_UNIX stream socket served from the thread that owns the server,
// without Qt's network module: the program loads none of it at start.

#include <QObject>
#include <QString>

#include <vector>

class QSocketNotifier;

namespace platform {

// The longest path an open request carries, in bytes of UTF-8.
constexpr int kMaxOpenPath = 4096;

// Listens at the path and emits activationRequested for every valid request. Lives in the
// thread that runs it; the signal reaches other threads queued.
class CInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit CInstanceServer(const QString& socketPath, QObject* parent = nullptr);
    ~CInstanceServer() override;

    // Starts listening, readable and writable by this user only from its first moment. A file
    // left at the path (the socket of an instance that died) is replaced, so call this only
    // while holding the installation's instance lock (nobody else can be listening there then).
    bool Listen();
    // Stops listening, hangs up on open connections and removes the socket file.
    void Close();
    bool IsListening() const;
    QString Path() const { return m_Path; }

signals:
    void activationRequested();
    // The path of a valid open request; whether it names a file is the receiver's check.
    void openRequested(const QString& path);

private:
    class CPeer;

    void OnNewConnection();
    void OnReadyRead(CPeer* peer);
    void Finish(CPeer* peer);

    QString m_Path;
    int m_Fd = -1;
    // The socket file's identity, so that Close removes only its own.
    quint64 m_Device = 0, m_Inode = 0;
    QSocketNotifier* m_pNotifier = nullptr;
    // The connections being served; children of the server.
    std::vector<CPeer*> m_Peers;
};

// Sends the activation request to the server at the path (a socket of this user only) and returns as soon as the server has
// acknowledged it; false when nothing listens there, the server refused it, or no answer came
// within the time (-1: none; it bounds a hung server only). reached, when given, tells whether
// a listening server was reached: a request that reached one is not to be sent again.
bool SendActivation(const QString& socketPath, int timeoutMs, bool* reached = nullptr);
// Whether a path can travel in an open request.
bool IsValidOpenPath(const QString& path);
// Sends the request to open the file, returning once it was acknowledged, as SendActivation;
// false also when the path is no valid request (not absolute, too long, a control character).
bool SendOpenRequest(const QString& socketPath, const QString& path, int timeoutMs, bool* reached = nullptr);

} // namespace platform
