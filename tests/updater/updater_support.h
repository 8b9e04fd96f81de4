#pragma once
// Helpers of the updater tests: a registry of its own for each test, files made on the spot,
// UTF-16 text files and the texts an application object sees.

#include "platform/settings.h"
#include "updater/kelupdateapp.h"
#include "updater/texttable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test gets an empty registry file and profile in a folder of its own.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldPath = settings::FilePath();
        settings::SetFilePath(Path(QStringLiteral("registry.ini")));
        settings::UnbindProfile();
        GetTextTable().Clear();
    }
    void TearDown() override
    {
        GetTextTable().Clear();
        settings::UnbindProfile();
        settings::SetFilePath(m_OldPath);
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
