#pragma once
// HTTP(S) transfers for the updater, over libcurl: one handle per run, reused for every
// request of that run. HTTPS verifies the peer's certificate and host name (against the
// system's trusted certificates, or those of a file given in the options); redirects are
// followed, but never from HTTPS to plain HTTP, and the login is sent only over HTTPS and only
// to the host that was asked. No secret is put into a URL, a stored text or a log line.
//
// All calls block the calling thread (normally the update worker) until they are done or
// one of the caller's callbacks aborts them.

#include <QString>

#include <functional>
#include <memory>

namespace platform {

class CHttpTransport {
public:
    struct SOptions {
        QString strUserAgent;
        QString strUser;     // with strPassword the login of the server; over HTTPS only
        QString strPassword;
        QString strProxy;    // "host:port" of an HTTP proxy; empty: the environment's proxy
        QString strProxyPassword;
        // A PEM file of the certificates to trust in place of the system's; empty: the system's.
        QString strTrustedCertificates;
    };

    // What a GET tells its caller while it runs; each answers false to abort the transfer.
    struct SGetCallbacks {
        std::function<bool()> onAnswerOk;                          // the 200 answer's headers are in
        std::function<bool(const char* data, qsizetype size)> onData; // the next block of the body
        std::function<bool()> shouldStop;                          // asked while waiting for data
    };
    struct SGetResult {
        int nStatus = 0;        // the final answer's status; 0 when none came
        bool bComplete = false; // status 200 and the whole body received, as announced
    };

    CHttpTransport();
    ~CHttpTransport();
    CHttpTransport(const CHttpTransport&) = delete;
    CHttpTransport& operator=(const CHttpTransport&) = delete;

    // Makes the handle with the options (replacing an earlier one). False when libcurl cannot
    // make one.
    bool Open(const SOptions& options);
    bool IsOpen() const;
    // Really connects to the server of baseUrl ("https://host:port"): TCP, the proxy's tunnel and
    // the TLS handshake with its checks; nothing is requested. False when any of them fails or
    // the handle is not open.
    bool Connect(const QString& baseUrl);
    // A HEAD request; the final status after redirects, 0 when no answer came.
    int Head(const QString& url);
    // A GET request. The body is handed on only for a final answer 200 (onAnswerOk first, then
    // the blocks); any other answer is not read. With maxBytes at 0 or above, an answer that
    // announces a longer body is refused before it is read (the caller still counts the blocks
    // of one that announces nothing).
    SGetResult Get(const QString& url, const SGetCallbacks& callbacks, qint64 maxBytes = -1);
    // Drops the handle and its connections.
    void Close();

private:
    struct SState;
    std::unique_ptr<SState> m_pState;
};

} // namespace platform
