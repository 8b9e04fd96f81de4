#include "updater/download.h"
#include "updater_support.h"

#include "helpers/testwait.h"

#include <QTcpServer>

#include <cstdlib>

namespace {
// The certificates of the whole suite: one for 127.0.0.1, one only for another name.
QTemporaryDir* g_pCertificates = nullptr;

QString Certificate(const char* name) { return g_pCertificates->filePath(QString::fromLatin1(name)); }

QByteArray Pattern(int size)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class HttpTest : public UpdaterTest {
protected:
    static void SetUpTestSuite()
    {
        g_pCertificates = new QTemporaryDir;
        ASSERT_TRUE(MakeCertificate(g_pCertificates->path(), QStringLiteral("server"), QStringLiteral("IP:127.0.0.1")));
        ASSERT_TRUE(MakeCertificate(g_pCertificates->path(), QStringLiteral("other"), QStringLiteral("DNS:other.example")));
    }
    static void TearDownTestSuite()
    {
        delete g_pCertificates;
        g_pCertificates = nullptr;
    }

    void SetUp() override
    {
        UpdaterTest::SetUp();
        // Only what a test sets may lead through a proxy.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(name);
        m_strRoot = MakeFolder(QStringLiteral("www"));
        Write(QStringLiteral("www/Tarvello/XX/File.bin"), Pattern(5000));
        Write(QStringLiteral("www/big.bin"), Pattern(204800));
        Write(QStringLiteral("www/sub dir/a+b.txt"), "encoded");
        m_Worker.m_pProgress = &m_Progress;
        m_Worker.m_strTrustedCertificates = Certificate("server.pem");
    }
    void TearDown() override
    {
        m_Worker.HttpClose();
        m_Server.Stop();
        UpdaterTest::TearDown();
    }

    void StartServer(CTestUpdateServer::SOptions options = {}, const char* certificate = "server")
    {
        if (options.strCertificate.isEmpty())
            options.strCertificate = Certificate(certificate);
        ASSERT_TRUE(m_Server.Start(m_strRoot, Path(QStringLiteral("requests.log")), options));
    }
    // The worker aimed at the test server, HTTPS unless told.
    void AimAt(bool https = true)
    {
        m_Worker.m_strHttpServer = https ? QStringLiteral("127.0.0.1") : QStringLiteral("http://127.0.0.1");
        m_Worker.m_nHttpPort = https ? m_Server.HttpsPort() : m_Server.HttpPort();
    }
    bool Download(const QString& object, const QString& target)
    {
        return m_Worker.HttpDownloadFile(object, target, 0, nullptr, QString(), nullptr);
    }

    QString m_strRoot;
    CTestUpdateServer m_Server;
    CRecordingProgress m_Progress;
    int m_nResult = 0;
    CDownload m_Worker{&m_nResult};
};
} // namespace

TEST(HttpObjectNameTest, SeparatorsEncodingAndRefusedParts)
{
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"tarvello\\xx\\sft-qor.txt", "tarvello/xx/sft-qor.txt"},
        {"Data\\Sub Dir\\a+b%.txt", "Data/Sub%20Dir/a%2Bb%25.txt"},
        {"/lead//twice/", "lead/twice"},
        {"a\\..\\b", ""},
        {"./b", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpObjectName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
    EXPECT_EQ(HttpObjectName(QStringLiteral("caf\u00e9")), QStringLiteral("caf%C3%A9"));
}

TEST_F(HttpTest, DownloadKeepsOnlyAWholeAnswer200)
{
    StartServer();
    AimAt();
    ASSERT_TRUE(m_Worker.HttpConnect());
    struct Case {
        const char* object;
        bool ok;
    } cases[] = {
        {"Tarvello\\XX\\File.bin", true},
        {"sub dir/a+b.txt", true},      // parts percent-encoded
        {"tarvello/xx/file.bin", false}, // the name as written: a 404
        {"_status/500", false},
        {"_short/Tarvello/XX/File.bin", false}, // fewer bytes than announced
        {"_cut/Tarvello/XX/File.bin", false},   // the server stops mid-file
        {"_garbage", false},
        {"..\\www\\big.bin", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString target = Path(QStringLiteral("_download/%1").arg(++n));
        QDir().mkpath(Path(QStringLiteral("_download")));
        EXPECT_EQ(Download(QString::fromLatin1(c.object), target), c.ok) << c.object;
        EXPECT_EQ(QFileInfo::exists(target), c.ok) << c.object;
    }
    EXPECT_EQ(ReadFile(Path(QStringLiteral("_download/1"))), Pattern(5000));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("_download/2"))), QByteArray("encoded"));
    EXPECT_EQ(QDir(Path(QStringLiteral("_download"))).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers

    // A failed download keeps what was there before.
    const QString old = Write(QStringLiteral("_download/old"), "previous");
    EXPECT_FALSE(Download(QStringLiteral("_short/big.bin"), old));
    EXPECT_EQ(ReadFile(old), QByteArray("previous"));
}

TEST_F(HttpTest, ExistenceIsAHeadOfTheNameAsWritten)
{
    StartServer();
    AimAt();
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpObjectExists(QStringLiteral("Tarvello\\XX\\File.bin")));
    EXPECT_FALSE(m_Worker.HttpObjectExists(QStringLiteral("tarvello\\xx\\file.bin")));
    EXPECT_FALSE(m_Worker.HttpObjectExists(QStringLiteral("_status/500")));
    const QStringList requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].startsWith(QLatin1String("HEAD /Tarvello/XX/File.bin scheme=https agent=Morvady cache=no-cache")))
        << qPrintable(requests[0]);
    // Each call is bracketed by the network busy flag.
    EXPECT_EQ(m_Progress.busyCalls, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(HttpTest, ConnectFailsWithoutAVerifiedServer)
{
    // Nothing listening.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    m_Worker.m_strHttpServer = QStringLiteral("127.0.0.1");
    m_Worker.m_nHttpPort = freePort;
    EXPECT_FALSE(m_Worker.HttpConnect());

    StartServer();
    AimAt();
    m_Worker.m_strTrustedCertificates.clear(); // the system's store does not know the test's certificate
    EXPECT_FALSE(m_Worker.HttpConnect());
    m_Worker.m_strTrustedCertificates = Certificate("other.pem"); // another server's
    EXPECT_FALSE(m_Worker.HttpConnect());
    m_Worker.m_strTrustedCertificates = Certificate("server.pem");
    EXPECT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpConnect()); // again for the next table, on the same handle

    // A trusted certificate made out to another name.
    CTestUpdateServer misnamed;
    CTestUpdateServer::SOptions options;
    options.strCertificate = Certificate("other");
    ASSERT_TRUE(misnamed.Start(m_strRoot, Path(QStringLiteral("misnamed.log")), options));
    m_Worker.m_nHttpPort = misnamed.HttpsPort();
    m_Worker.m_strTrustedCertificates = Certificate("other.pem");
    m_Worker.HttpClose(); // the settings are taken when the run's handle is made
    EXPECT_FALSE(m_Worker.HttpConnect());
    AimAt();

    // Unusable server settings.
    for (const char* server : {"", "ftp://127.0.0.1", "user:secret@127.0.0.1", "127.0.0.1/?x"}) {
        m_Worker.m_strHttpServer = QString::fromLatin1(server);
        EXPECT_FALSE(m_Worker.HttpConnect()) << server;
    }
    EXPECT_TRUE(m_Server.Requests().isEmpty());
}

TEST_F(HttpTest, HttpPortSettingReachesAnotherPort)
{
    StartServer();
    // The port of the setting wins over one written in the server text.
    m_Worker.m_strHttpServer = QStringLiteral("https://127.0.0.1:1");
    m_Worker.m_nHttpPort = m_Server.HttpsPort();
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpObjectExists(QStringLiteral("big.bin")));
    // Without the setting the text's port is used.
    m_Worker.m_strHttpServer = QStringLiteral("http://127.0.0.1:%1").arg(m_Server.HttpPort());
    m_Worker.m_nHttpPort = 0;
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpObjectExists(QStringLiteral("big.bin")));
}

TEST_F(HttpTest, LoginOnlyOverHttps)
{
    StartServer({QString(), QStringLiteral("kel"), QStringLiteral("p\u00e4ss:word"), QString()});
    AimAt();
    m_Worker.m_strHttpUser = QStringLiteral("kel");
    m_Worker.m_strHttpPassword = QStringLiteral("p\u00e4ss:word");
    ASSERT_TRUE(m_Worker.HttpConnect());
    const QString target = Path(QStringLiteral("file.bin"));
    EXPECT_TRUE(Download(QStringLiteral("Tarvello/XX/File.bin"), target));
    EXPECT_EQ(ReadFile(target), Pattern(5000));

    m_Worker.m_strHttpPassword = QStringLiteral("wrong");
    m_Worker.HttpClose();
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_FALSE(m_Worker.HttpObjectExists(QStringLiteral("Tarvello/XX/File.bin")));

    // A plain-HTTP server with a login: no connection at all, so nothing is sent.
    const qsizetype before = m_Server.Requests().size();
    AimAt(false);
    m_Worker.HttpClose();
    EXPECT_FALSE(m_Worker.HttpConnect());
    EXPECT_FALSE(m_Worker.HttpObjectExists(QStringLiteral("Tarvello/XX/File.bin")));
    EXPECT_EQ(m_Server.Requests().size(), before);
}

TEST_F(HttpTest, RedirectsNeverLeaveHttps)
{
    StartServer();
    AimAt(false);
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpObjectExists(QStringLiteral("_redirect/https/big.bin")));
    AimAt(true);
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_FALSE(m_Worker.HttpObjectExists(QStringLiteral("_redirect/http/big.bin")));
    EXPECT_FALSE(Download(QStringLiteral("_redirect/http/big.bin"), Path(QStringLiteral("r.bin"))));
    EXPECT_TRUE(Download(QStringLiteral("_redirect/https/big.bin"), Path(QStringLiteral("r.bin"))));
}

TEST_F(HttpTest, ProgressRisesToTheWholeAndTheRowEndsAtZero)
{
    StartServer();
    AimAt();
    ASSERT_TRUE(m_Worker.HttpConnect());
    qint64 runBytes = 0;
    double remainingKb = 204800 / 1024.0;
    m_Progress.AppendStep(QStringLiteral("Database files"), QStringLiteral("200.0 KB"), kStepWaiting);
    ASSERT_TRUE(m_Worker.HttpDownloadFile(QStringLiteral("big.bin"), Path(QStringLiteral("1")), 100.0 / 204800,
                                          &runBytes, QStringLiteral("Database"), &remainingKb));
    EXPECT_EQ(runBytes, 204800);
    EXPECT_EQ(remainingKb, 0.0);
    ASSERT_FALSE(m_Progress.progress.empty());
    EXPECT_EQ(m_Progress.progress.back(), 100);
    for (size_t i = 1; i < m_Progress.progress.size(); ++i)
        EXPECT_GT(m_Progress.progress[i], m_Progress.progress[i - 1]);
    ASSERT_EQ(m_Progress.steps.size(), 1u);
    EXPECT_EQ(m_Progress.steps[0].action, QStringLiteral("Database files"));
    EXPECT_EQ(m_Progress.steps[0].status, QStringLiteral("0.0 KB"));
    EXPECT_EQ(m_Progress.steps[0].picture, kStepWorking);

    // Without a factor (a table) nothing moves, and the byte count is not written back.
    m_Progress.progress.clear();
    runBytes = 7;
    ASSERT_TRUE(m_Worker.HttpDownloadFile(QStringLiteral("big.bin"), Path(QStringLiteral("2")), 0, &runBytes,
                                          QStringLiteral("Database"), &remainingKb));
    EXPECT_TRUE(m_Progress.progress.empty());
    EXPECT_EQ(runBytes, 7);
}

TEST_F(HttpTest, StopRequestMidFileAborts)
{
    StartServer();
    AimAt();
    ASSERT_TRUE(m_Worker.HttpConnect());
    m_Progress.onProgress = [this](int) { m_Worker.m_bStopRequested = true; };
    qint64 runBytes = 0;
    const QString target = Path(QStringLiteral("slow.bin"));
    EXPECT_FALSE(m_Worker.HttpDownloadFile(QStringLiteral("_slow/big.bin"), target, 100.0 / 204800, &runBytes,
                                           QString(), nullptr));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_GT(runBytes, 0);
    EXPECT_LT(runBytes, 204800);
}

TEST_F(HttpTest, ProxyFromTheSettingOrTheEnvironment)
{
    // The test server answers requests in proxy form itself; the named server does not exist.
    StartServer({QString(), QString(), QString(), QStringLiteral("gate")});
    m_Worker.m_strHttpServer = QStringLiteral("http://updates.invalid");
    m_Worker.m_nHttpPort = 0;
    m_Worker.m_strProxy = QStringLiteral("127.0.0.1:%1").arg(m_Server.HttpPort());
    m_Worker.m_strProxyPassword = QStringLiteral("gate");
    ASSERT_TRUE(m_Worker.HttpConnect());
    const QString target = Path(QStringLiteral("via.bin"));
    EXPECT_TRUE(Download(QStringLiteral("Tarvello/XX/File.bin"), target));
    EXPECT_EQ(ReadFile(target), Pattern(5000));
    const QStringList requests = m_Server.Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.back().startsWith(QLatin1String("GET http://updates.invalid/Tarvello/XX/File.bin ")))
        << qPrintable(requests.back());

    m_Worker.m_strProxyPassword = QStringLiteral("wrong");
    m_Worker.HttpClose();
    ASSERT_TRUE(m_Worker.HttpConnect());
    EXPECT_FALSE(Download(QStringLiteral("Tarvello/XX/File.bin"), target));

    // An empty proxy text takes the environment's.
    m_Worker.m_strProxy.clear();
    m_Worker.m_strProxyPassword.clear();
    m_Worker.HttpClose();
    EXPECT_FALSE(m_Worker.HttpConnect()); // no such server, no proxy
    setenv("http_proxy", qPrintable(QStringLiteral("http://:gate@127.0.0.1:%1").arg(m_Server.HttpPort())), 1);
    m_Worker.HttpClose();
    EXPECT_TRUE(m_Worker.HttpConnect());
    EXPECT_TRUE(m_Worker.HttpObjectExists(QStringLiteral("big.bin")));
    unsetenv("http_proxy");
}

// A server that sends more than the record holds is cut off at the record's size: nothing past
// it is written, nothing of it is kept, and the rest of the answer is never read.
TEST_F(HttpTest, AnAnswerIsCutOffAtTheRecordsSize)
{
    Write(QStringLiteral("www/twelve.bin"), "twelve bytes");
    StartServer();
    AimAt();
    ASSERT_TRUE(m_Worker.HttpConnect());
    QDir().mkpath(Path(QStringLiteral("_download")));
    const QString target = Path(QStringLiteral("_download/1"));
    for (const char* object : {"_huge/twelve.bin", "_long/twelve.bin"}) {
        SCOPED_TRACE(object);
        qint64 written = 0;
        EXPECT_FALSE(m_Worker.HttpDownloadFile(QString::fromLatin1(object), target, 1e-9, &written, QString(), nullptr,
                                               12, true));
        EXPECT_LE(written, 12);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // The server gave up long before its 256 MiB.
    QStringList sent;
    ASSERT_TRUE(WaitUntil(
        [&] {
            sent = m_Server.Requests().filter(QStringLiteral("SENT "));
            return sent.size() == 2;
        },
        30000));
    for (const QString& line : sent)
        EXPECT_LT(line.section(u' ', 1).toLongLong(), qint64(64) << 20) << qPrintable(line);

    // The exact size passes; a shorter body than the record's is refused too.
    struct Case {
        qint64 limit;
        bool exact, ok;
    } cases[] = {{12, true, true}, {12, false, true}, {13, true, false}, {13, false, true}, {11, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_Worker.HttpDownloadFile(QStringLiteral("twelve.bin"), target, 0, nullptr, QString(), nullptr,
                                            c.limit, c.exact),
                  c.ok)
            << c.limit << c.exact;
        EXPECT_EQ(QFileInfo::exists(target), c.ok);
        QFile::remove(target);
    }
}
