#pragma once
// Helpers of the updater tests: a registry of its own for each test, files made on the spot,
// UTF-16 text files and the texts an application object sees; a recording stand-in for the
// progress window; the local update server (tests/updater/http_test_server.py) with its
// certificates made by openssl.

#include "platform/settings.h"
#include "updater/kelupdateapp.h"
#include "updater/texttable.h"
#include "updater/updateprogress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

// Every test gets an empty registry file and profile, and a user config folder (where
// Tarvello keeps its own profile file), in a folder of its own.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldPath = settings::FilePath();
        m_OldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
        settings::SetFilePath(Path(QStringLiteral("registry.ini")));
        settings::UnbindProfile();
        GetTextTable().Clear();
    }
    void TearDown() override
    {
        GetTextTable().Clear();
        settings::UnbindProfile();
        settings::SetFilePath(m_OldPath);
        if (m_OldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_OldConfig);
    }

    // Tarvello's own profile file of the market "ALPHA", as Tarvello binds it.
    static QString TarvelloProfile()
    {
        return settings::ProgramProfilePath(QStringLiteral("Norvellia\\ALPHA"), QStringLiteral("Tarvello"));
    }
    // A value of Tarvello's profile, written as Tarvello writes it.
    static void SetTarvelloProfileValue(const QString& section, const QString& name, const QString& value)
    {
        settings::BindProfileToFile(TarvelloProfile());
        EXPECT_TRUE(settings::WriteProfileString(section, name, value));
        settings::UnbindProfile();
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // Creates the file (and its folders) with the bytes.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
        f.write(bytes);
        return path;
    }

    QString MakeFolder(const QString& name) const
    {
        const QString path = Path(name);
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir m_Dir;
    QString m_OldPath;
    QByteArray m_OldConfig;
};

// The bytes of a UTF-16LE text file with a byte-order mark.
inline QByteArray Utf16(const QString& text)
{
    QByteArray out("\xff\xfe", 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records what the worker shows; the asks answer what the test set.
class CRecordingProgress : public IUpdateProgress {
public:
    struct SStep {
        QString action, status;
        EStepPicture picture;
    };
    void SetState(int state) override { Locked([&] { states.push_back(state); }); }
    void SetProgress(int percent) override
    {
        Locked([&] { progress.push_back(percent); });
        if (onProgress)
            onProgress(percent);
    }
    void SetTotalSize(double bytes) override { Locked([&] { totalSizes.push_back(bytes); }); }
    void SetNetworkBusy(bool busy) override { Locked([&] { busyCalls.push_back(busy); }); }
    bool IsWaitingForUser() const override { return waitingForUser; }
    void AppendStep(const QString& action, const QString& status, EStepPicture picture) override
    {
        Locked([&] { steps.push_back({action, status, picture}); });
    }
    void UpdateStep(const QString& prefix, const QString& action, const QString& status, EStepPicture picture) override
    {
        Locked([&] {
            for (SStep& s : steps) {
                if (s.action.startsWith(prefix)) {
                    if (!action.isNull())
                        s.action = action;
                    s.status = status;
                    s.picture = picture;
                    return;
                }
            }
            steps.push_back({action.isNull() ? prefix : action, status, picture});
        });
    }
    bool ShowForUser() override { return false; }
    void SetVisible(bool) override {}
    int AskCloseApplication() override { return IDCANCEL; }
    int AskFileInUse(const QString&) override { return fileInUseAnswer; }
    int ReportFolderNotCreated(const QString&) override { return IDOK; }

    std::vector<int> states, progress;
    std::vector<double> totalSizes;
    std::vector<bool> busyCalls;
    std::vector<SStep> steps;
    bool waitingForUser = false;
    int fileInUseAnswer = IDCANCEL;
    std::function<void(int)> onProgress; // called on the worker's thread after each SetProgress

private:
    template <class F>
    void Locked(F f)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        f();
    }
    std::mutex m_Mutex;
};

// Runs a program to its end; true when it ended with 0.
inline bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A self-signed certificate with its key, made by openssl, for the names given as
// subjectAltName ("IP:127.0.0.1"). False when openssl failed.
inline bool MakeCertificate(const QString& folder, const QString& name, const QString& altNames)
{
    const QString base = QDir(folder).filePath(name);
    return RunTool(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                     QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                     QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                     base + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                     QStringLiteral("/CN=Morvady test"), QStringLiteral("-addext"),
                     QStringLiteral("subjectAltName=") + altNames});
}

// The local update server over a folder of files, HTTP and HTTPS on free ports of 127.0.0.1.
class CTestUpdateServer {
public:
    struct SOptions {
        QString strCertificate; // base path of a MakeCertificate pair; empty: HTTP only
        QString strUser, strPassword;
        QString strProxyPassword; // required of proxied requests when not null
    };
    CTestUpdateServer() = default;
    CTestUpdateServer(const CTestUpdateServer&) = delete;
    CTestUpdateServer& operator=(const CTestUpdateServer&) = delete;
    ~CTestUpdateServer() { Stop(); }

    bool Start(const QString& root, const QString& logFile, const SOptions& options = {})
    {
        m_strLog = logFile;
        QStringList args{QStringLiteral(TARVELLO_SOURCE_DIR "/tests/updater/http_test_server.py"),
                         QStringLiteral("--root"), root, QStringLiteral("--log"), logFile};
        if (!options.strCertificate.isEmpty())
            args << QStringLiteral("--cert") << options.strCertificate + QStringLiteral(".pem") << QStringLiteral("--key")
                 << options.strCertificate + QStringLiteral(".key");
        if (!options.strUser.isEmpty())
            args << QStringLiteral("--user") << options.strUser << QStringLiteral("--password") << options.strPassword;
        if (!options.strProxyPassword.isNull())
            args << QStringLiteral("--proxy-password") << options.strProxyPassword;
        m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_Process.start(QStringLiteral("python3"), args);
        // A loaded machine can take long to start the interpreter; the deadline only bounds a hang.
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && m_Process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (!m_Process.canReadLine())
                continue;
            const QStringList words = QString::fromLatin1(m_Process.readLine()).trimmed().split(u' ');
            if (words.size() == 3 && words[0] == QLatin1String("PORTS")) {
                m_nHttpPort = words[1].toInt();
                m_nHttpsPort = words[2].toInt();
                return m_nHttpPort > 0;
            }
        }
        return false;
    }
    void Stop()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.closeWriteChannel();
        if (!m_Process.waitForFinished(5000)) {
            m_Process.kill();
            m_Process.waitForFinished(5000);
        }
    }
    int HttpPort() const { return m_nHttpPort; }
    int HttpsPort() const { return m_nHttpsPort; }
    // The requests so far, one line each: method, target, "scheme=", "agent=", "cache=",
    // "auth=", "proxyauth=".
    QStringList Requests() const
    {
        QFile f(m_strLog);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_Process;
    QString m_strLog;
    int m_nHttpPort = 0;
    int m_nHttpsPort = 0;
};
