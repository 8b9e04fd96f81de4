#pragma once
// Runs the emulated older instrument (kordel-emulator of the build) as a child process for a
// test: reads the device path it prints, points TARVELLO_KORDEL_PORTS at it (unless the test
// lists the ports itself), sends control lines and waits for their "ok", and stops it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CKordelEmulator {
public:
    // Extra arguments go to the emulator (--firmware, --imperial, --baud ...); it runs unpaced
    // unless they give a --baud, and logs into Folder()/log.
    explicit CKordelEmulator(QStringList arguments = {}, bool setPorts = true)
    {
        if (!arguments.contains(QStringLiteral("--baud")))
            arguments << QStringLiteral("--baud") << QStringLiteral("0");
        if (!arguments.contains(QStringLiteral("--log")))
            arguments << QStringLiteral("--log") << LogPath();
        m_process.setProgram(QStringLiteral(TARVELLO_DATA_DIR "/kordel-emulator"));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000) && m_process.canReadLine())
            m_strPath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (setPorts && !m_strPath.isEmpty())
            qputenv("TARVELLO_KORDEL_PORTS", m_strPath.toLocal8Bit());
    }
    ~CKordelEmulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }
    CKordelEmulator(const CKordelEmulator&) = delete;
    CKordelEmulator& operator=(const CKordelEmulator&) = delete;

    bool IsRunning() const { return !m_strPath.isEmpty() && m_process.state() == QProcess::Running; }
    const QString& Path() const { return m_strPath; }
    QString Folder() const { return m_dir.path(); }
    QString LogPath() const { return m_dir.filePath(QStringLiteral("log")); }
    // The emulator's log of received records so far.
    QByteArray Log() const
    {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Sends one control line; its answer ("ok ..." or "error ..."), empty when none came.
    QString Control(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(3000);
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return {};
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_strPath;
};
