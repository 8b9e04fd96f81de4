#pragma once
// The emulated newer instrument as a child process of a test: started on a folder of its stored
// files, its device path read from its first line and put into TARVELLO_VANTRIX_PORTS (the old
// value comes back at Stop), control lines sent and their answers awaited.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>

class CVantrixEmulator {
public:
    // extra: further options (e.g. "--baud", "0", "--log", path).
    bool Start(const QString& folder, const QStringList& extra = {})
    {
        m_bHadPorts = qEnvironmentVariableIsSet("TARVELLO_VANTRIX_PORTS");
        m_OldPorts = qgetenv("TARVELLO_VANTRIX_PORTS");
        QStringList args {QStringLiteral("--folder"), folder};
        if (!extra.contains(QStringLiteral("--baud")))
            args << QStringLiteral("--baud") << QStringLiteral("0");
        m_Process.setProgram(QStringLiteral(TARVELLO_VANTRIX_EMULATOR));
        m_Process.setArguments(args + extra);
        m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test that dies takes its emulator with it.
        m_Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_Process.start();
        if (!m_Process.waitForStarted(5000))
            return false;
        m_strPath = ReadLine();
        if (m_strPath.isEmpty())
            return false;
        qputenv("TARVELLO_VANTRIX_PORTS", m_strPath.toLocal8Bit());
        return true;
    }
    ~CVantrixEmulator() { Stop(); }

    const QString& Path() const { return m_strPath; }
    // Sends one control line; its answer ("ok …"), empty when none came.
    QString Control(const QString& line)
    {
        m_Process.write((line + QLatin1Char('\n')).toLocal8Bit());
        m_Process.waitForBytesWritten(2000);
        return ReadLine();
    }
    void Stop()
    {
        if (m_Process.state() != QProcess::NotRunning) {
            m_Process.write("quit\n");
            m_Process.closeWriteChannel();
            if (!m_Process.waitForFinished(3000)) {
                m_Process.kill();
                m_Process.waitForFinished(3000);
            }
        }
        if (!m_strPath.isEmpty())
            m_bHadPorts ? qputenv("TARVELLO_VANTRIX_PORTS", m_OldPorts) : qunsetenv("TARVELLO_VANTRIX_PORTS");
        m_strPath.clear();
    }

private:
    QString ReadLine()
    {
        while (!m_Process.canReadLine()) {
            if (!m_Process.waitForReadyRead(5000))
                return {};
        }
        return QString::fromLocal8Bit(m_Process.readLine()).trimmed();
    }

    QProcess m_Process;
    QString m_strPath;
    bool m_bHadPorts = false;
    QByteArray m_OldPorts;
};
