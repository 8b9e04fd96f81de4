#pragma once
// An emulated instrument with a log of every frame, its stored-files folder and an open port on
// it; reply waits scaled to 30 % so that time-outs end sooner and a busy machine still answers in time.

#include "helpers/vantrixemulator.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LinkFixture : public ::testing::Test {
public:
    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

protected:
    void SetUp() override
    {
        CInstrumentPort::SetTimeScalePercent(30);
        ASSERT_TRUE(m_Dir.isValid());
        QDir(m_Dir.path()).mkpath(QStringLiteral("instrument"));
        QDir(m_Dir.path()).mkpath(QStringLiteral("pc"));
        // Through a link that follows the emulator's line: after an unplug and plug the line may
        // get another number, taken by a test running beside this one.
        ASSERT_TRUE(m_Emulator.Start(Instrument(QString()),
            {QStringLiteral("--link"), m_Dir.filePath(QStringLiteral("line")), QStringLiteral("--log"), LogPath()}));
        ASSERT_TRUE(m_Port.Open(m_Emulator.Path()));
        SetInstrumentError(0);
    }
    void TearDown() override
    {
        m_Port.Close();
        m_Emulator.Stop();
        CInstrumentPort::SetTimeScalePercent(100);
    }
    QString Instrument(const QString& name) const { return m_Dir.filePath(QStringLiteral("instrument/") + name); }
    QString Pc(const QString& name) const { return m_Dir.filePath(QStringLiteral("pc/") + name); }
    QString LogPath() const { return m_Dir.filePath(QStringLiteral("frames.log")); }
    // Empties the log in place (the emulator appends to the file it opened).
    void ClearLog() const { QFile::resize(LogPath(), 0); }
    // The frames the PC sent, as the emulator logged them.
    QList<QByteArray> SentFrames() const
    {
        QList<QByteArray> frames;
        for (const QByteArray& line : ReadFile(LogPath()).split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() > 2 && parts.at(1) == ">")
                frames << QByteArray::fromHex(line.mid(line.indexOf(" > ") + 3));
        }
        return frames;
    }
    // The commands of the frames the PC sent, in order.
    QList<int> SentCodes() const
    {
        QList<int> codes;
        for (const QByteArray& f : SentFrames())
            codes << quint8(f.at(0));
        return codes;
    }

    QTemporaryDir m_Dir;
    CVantrixEmulator m_Emulator;
    CInstrumentPort m_Port;
};
