#pragma once
// Helpers shared by the core tests: UTF-16 text images and the capture of reported problems.

#include "core/binstream.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The bytes of a UTF-16LE text file: byte-order mark (when asked), LF written as CR LF.
inline QByteArray Utf16File(const QString& text, bool bom = true, bool crlf = true)
{
    QString t = text;
    if (crlf)
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream out;
    if (bom)
        out.WriteU16(0xFEFF);
    out.WriteUtf16(t);
    return out.TakeData();
}

inline CBinIStream Utf16Stream(const QString& text, bool bom = true) { return CBinIStream(Utf16File(text, bom)); }

// Copies the shipped catalogue sources (the build's DATA text and XML files) into folder/DATA,
// where the catalogue compiler finds them; false when a file could not be copied.
inline bool CopyShippedSources(const QString& folder)
{
    const QString source = QStringLiteral(TARVELLO_DATA_DIR "/DATA");
    const QString target = folder + QStringLiteral("/DATA");
    if (!QDir().mkpath(target))
        return false;
    for (const QString& n : QDir(source).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files))
        if (!QFile::copy(source + u'/' + n, target + u'/' + n))
            return false;
    return true;
}

// The build names the fixtures folder of the source tree.
inline QString FixturesDir() { return QStringLiteral(TARVELLO_FIXTURES_DIR); }

// Collects the warnings reported while it lives.
class WarningCapture {
public:
    WarningCapture()
    {
        Messages().clear();
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~WarningCapture() { qInstallMessageHandler(m_Previous); }
    const QStringList& Get() const { return Messages(); }
    bool Contains(const QString& part) const
    {
        for (const QString& m : Messages())
            if (m.contains(part))
                return true;
        return false;
    }

private:
    static QStringList& Messages()
    {
        static QStringList s;
        return s;
    }
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& msg) { Messages().append(msg); }
    QtMessageHandler m_Previous;
};

// Writes a whole file (its folder created); false when it cannot be written.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
