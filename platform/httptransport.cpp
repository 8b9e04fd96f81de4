#include "platform/httptransport.h"

#include "platform/curlapi.h"

#include <QByteArray>

namespace platform {

namespace {
// Seconds: how long a connection may take to be made, and how long a transfer may stall
// (below one byte a second) before it counts as lost.
constexpr long kConnectTimeout = 30;
constexpr long kStallTime = 60;
constexpr long kMaxRedirects = 10;

bool IsHttps(const QString& url) { return url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive); }
} // namespace

struct CHttpTransport::SState {
    explicit SState(const SCurlApi& curl) : api(curl) {}
    const SCurlApi& api;
    CURL* pCurl = nullptr;
    curl_slist* pHeaders = nullptr;
    SOptions options;
    // Strings handed to libcurl, which keeps pointers to some of them until the next set.
    QByteArray url, user, password;
    char szError[CURL_ERROR_SIZE] = {};

    // What the callbacks of one GET see.
    const SGetCallbacks* pGet = nullptr;
    bool bAnswerOk = false;

    ~SState()
    {
        if (pCurl)
            api.easy_cleanup(pCurl);
        api.slist_free_all(pHeaders);
    }

    // The options of one request, set afresh each time since the handle keeps them.
    void Prepare(const QString& target, bool connectOnly, bool head)
    {
        url = target.toUtf8();
        szError[0] = 0;
        api.easy_setopt(pCurl, CURLOPT_URL, url.constData());
        api.easy_setopt(pCurl, CURLOPT_CONNECT_ONLY, connectOnly ? 1L : 0L);
        api.easy_setopt(pCurl, CURLOPT_NOBODY, head ? 1L : 0L);
        if (!head && !connectOnly)
            api.easy_setopt(pCurl, CURLOPT_HTTPGET, 1L);
        // Once on HTTPS, every redirect stays on HTTPS.
        api.easy_setopt(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(target) ? "https" : "http,https");
        // The login only over HTTPS; libcurl keeps it to the host first asked.
        const bool login = IsHttps(target) && !(options.strUser.isEmpty() && options.strPassword.isEmpty());
        user = options.strUser.toUtf8();
        password = options.strPassword.toUtf8();
        api.easy_setopt(pCurl, CURLOPT_USERNAME, login ? user.constData() : nullptr);
        api.easy_setopt(pCurl, CURLOPT_PASSWORD, login ? password.constData() : nullptr);
        api.easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, &SState::OnHeader);
        api.easy_setopt(pCurl, CURLOPT_HEADERDATA, this);
        api.easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &SState::OnBody);
        api.easy_setopt(pCurl, CURLOPT_WRITEDATA, this);
        api.easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, &SState::OnProgress);
        api.easy_setopt(pCurl, CURLOPT_XFERINFODATA, this);
        api.easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
        api.easy_setopt(pCurl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(0));
        bAnswerOk = false;
    }

    int Status() const
    {
        long status = 0;
        api.easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &status);
        return int(status);
    }

    void Report(CURLcode rc, const char* what) const
    {
        // The URL holds no secret: the login and the proxy password travel apart from it.
        qWarning("%s %s: %s", what, url.constData(), szError[0] ? szError : api.easy_strerror(rc));
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<SState*>(self);
        const size_t n = size * count;
        const bool endOfHeaders = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
        if (!endOfHeaders || !s->pGet)
            return n;
        const int status = s->Status();
        if (status == 200) {
            s->bAnswerOk = true;
            if (s->pGet->onAnswerOk && !s->pGet->onAnswerOk())
                return 0;
            return n;
        }
        // Interim answers and redirects lead to another answer; any other one is not read.
        return (status >= 100 && status < 200) || (status >= 300 && status < 400) ? n : 0;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<SState*>(self);
        const size_t n = size * count;
        if (!s->pGet)
            return n; // a HEAD has no body
        if (!s->bAnswerOk)
            return n; // the body of an answer that leads on is dropped
        if (s->pGet->onData && !s->pGet->onData(data, qsizetype(n)))
            return 0;
        return n;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto* s = static_cast<SState*>(self);
        return s->pGet && s->pGet->shouldStop && s->pGet->shouldStop() ? 1 : 0;
    }
};

CHttpTransport::CHttpTransport() = default;
CHttpTransport::~CHttpTransport() = default;

bool CHttpTransport::Open(const SOptions& options)
{
    const SCurlApi* curl = CurlApi();
    if (!curl)
        return false;
    auto state = std::make_unique<SState>(*curl);
    state->pCurl = curl->easy_init();
    if (!state->pCurl)
        return false;
    state->options = options;
    CURL* c = state->pCurl;
    curl->easy_setopt(c, CURLOPT_ERRORBUFFER, state->szError);
    curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeout);
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallTime);
    curl->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Basic, sent with the first request: the login only ever goes over HTTPS.
    curl->easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl->easy_setopt(c, CURLOPT_USERAGENT, options.strUserAgent.toUtf8().constData());
    if (!options.strTrustedCertificates.isEmpty()) {
        curl->easy_setopt(c, CURLOPT_CAINFO, options.strTrustedCertificates.toUtf8().constData());
        curl->easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    if (!options.strProxy.isEmpty()) {
        QString proxy = options.strProxy;
        if (!proxy.contains(QLatin1String("://")))
            proxy.prepend(QLatin1String("http://"));
        curl->easy_setopt(c, CURLOPT_PROXY, proxy.toUtf8().constData());
        if (!options.strProxyPassword.isEmpty()) {
            curl->easy_setopt(c, CURLOPT_PROXYUSERNAME, "");
            curl->easy_setopt(c, CURLOPT_PROXYPASSWORD, options.strProxyPassword.toUtf8().constData());
            curl->easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        }
    }
    // Always the server's current copy, and none kept on the way.
    state->pHeaders = curl->slist_append(state->pHeaders, "Cache-Control: no-cache, no-store");
    state->pHeaders = curl->slist_append(state->pHeaders, "Pragma: no-cache");
    curl->easy_setopt(c, CURLOPT_HTTPHEADER, state->pHeaders);
    m_pState = std::move(state);
    return true;
}

bool CHttpTransport::IsOpen() const { return m_pState != nullptr; }

bool CHttpTransport::Connect(const QString& baseUrl)
{
    if (!m_pState)
        return false;
    m_pState->pGet = nullptr;
    m_pState->Prepare(baseUrl, true, false);
    const CURLcode rc = m_pState->api.easy_perform(m_pState->pCurl);
    if (rc != CURLE_OK)
        m_pState->Report(rc, "Cannot connect to");
    return rc == CURLE_OK;
}

int CHttpTransport::Head(const QString& url)
{
    if (!m_pState)
        return 0;
    m_pState->pGet = nullptr;
    m_pState->Prepare(url, false, true);
    const CURLcode rc = m_pState->api.easy_perform(m_pState->pCurl);
    if (rc != CURLE_OK) {
        m_pState->Report(rc, "No answer for");
        return 0;
    }
    return m_pState->Status();
}

CHttpTransport::SGetResult CHttpTransport::Get(const QString& url, const SGetCallbacks& callbacks, qint64 maxBytes)
{
    SGetResult result;
    if (!m_pState)
        return result;
    m_pState->Prepare(url, false, false);
    // 0 is libcurl's "no limit"; a limit of 0 bytes is left to the caller's count.
    m_pState->api.easy_setopt(m_pState->pCurl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes > 0 ? maxBytes : 0));
    m_pState->pGet = &callbacks;
    const CURLcode rc = m_pState->api.easy_perform(m_pState->pCurl);
    m_pState->pGet = nullptr;
    result.nStatus = m_pState->Status();
    result.bComplete = rc == CURLE_OK && result.nStatus == 200 && m_pState->bAnswerOk;
    if (rc != CURLE_OK && m_pState->bAnswerOk)
        m_pState->Report(rc, "Transfer broken off:");
    return result;
}

void CHttpTransport::Close() { m_pState.reset(); }

} // namespace platform
