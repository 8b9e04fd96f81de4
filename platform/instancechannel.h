#pragma once
// The channel over which a second start of the program asks the running instance to come
// forward, or to open a file: a local socket of the user. Only the two known requests from a
// process of the same user are acted on ("activate", and "open" with an absolute path of at
// most kMaxOpenPath bytes of UTF-8 without control characters) and acknowledged with "ok";
// anything else is dropped without an answer.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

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

    // Starts listening, readable and writable by this user only. A socket file left at the
    // path is removed first, so call this only while holding the installation's instance
    // lock (nobody else can be listening there then).
    bool Listen();
    void Close();
    bool IsListening() const;
    QString Path() const { return m_Path; }

signals:
    void activationRequested();
    // The path of a valid open request; whether it names a file is the receiver's check.
    void openRequested(const QString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void Finish(QLocalSocket* socket);

    QString m_Path;
    QLocalServer* m_pServer = nullptr;
    int m_nOpen = 0;
};

// Sends the activation request to the server at the path and returns as soon as the server has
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
