// The ZIP archive on disk: entries under their bare names, reopening to add more, names kept
// unique, a close that fails leaving the previous archive as it was, and a missing library.

#include "platform/ziparchive.h"

#include "platform/lazylib.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString MakeZipInput(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// name=bytes per entry as Python's zipfile reads the archive; "<unreadable>" when it cannot.
QStringList ZipContents(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                                 "print('\\n'.join(n + '=' + z.read(n).decode() for n in z.namelist()))"),
                  path});
    if (!python.waitForFinished() || python.exitCode() != 0)
        return {QStringLiteral("<unreadable>")};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(ZipArchive, AddsUnderBareNamesAndReopensToAddMore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString zipPath = dir.filePath(QStringLiteral("p.zip"));
    CZipArchive zip;
    ASSERT_TRUE(zip.Create(zipPath));
    EXPECT_TRUE(zip.AddFile(MakeZipInput(dir, QStringLiteral("sub/a.xml"), "one")));
    // A second entry of the same bare name is refused.
    EXPECT_FALSE(zip.AddFile(MakeZipInput(dir, QStringLiteral("a.xml"), "two")));
    EXPECT_FALSE(zip.AddFile(dir.filePath(QStringLiteral("missing.jpg"))));
    ASSERT_TRUE(zip.Close());
    EXPECT_FALSE(zip.IsOpen());

    ASSERT_TRUE(zip.Open(zipPath));
    EXPECT_TRUE(zip.AddFile(MakeZipInput(dir, QStringLiteral("b.jpg"), "three")));
    ASSERT_TRUE(zip.Close());
    EXPECT_EQ(ZipContents(zipPath), (QStringList{QStringLiteral("a.xml=one"), QStringLiteral("b.jpg=three")}));
    EXPECT_FALSE(zip.AddFile(dir.filePath(QStringLiteral("b.jpg"))));
}

TEST(ZipArchive, RefusesWhatIsNoArchiveAndKeepsTheOldOneWhenACloseFails)
{
    QTemporaryDir dir;
    CZipArchive zip;
    EXPECT_FALSE(zip.Open(MakeZipInput(dir, QStringLiteral("text.zip"), "no zip")));
    EXPECT_FALSE(zip.GetError().isEmpty());
    EXPECT_FALSE(zip.Open(dir.filePath(QStringLiteral("absent.zip"))));

    const QString zipPath = dir.filePath(QStringLiteral("p.zip"));
    ASSERT_TRUE(zip.Create(zipPath));
    ASSERT_TRUE(zip.AddFile(MakeZipInput(dir, QStringLiteral("a.xml"), "one")));
    ASSERT_TRUE(zip.Close());
    // The input vanishes before the close reads it: the archive on disk stays the previous one.
    ASSERT_TRUE(zip.Create(zipPath));
    const QString gone = MakeZipInput(dir, QStringLiteral("b.xml"), "two");
    ASSERT_TRUE(zip.AddFile(gone));
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_FALSE(zip.Close());
    EXPECT_FALSE(zip.GetError().isEmpty());
    EXPECT_EQ(ZipContents(zipPath), QStringList{QStringLiteral("a.xml=one")});
}

TEST(ZipArchive, WithoutTheLibraryNoArchiveIsMadeAndTheOldOneStays)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("a.xml"));
    const QString zipPath = dir.filePath(QStringLiteral("p.zip"));
    for (const QString& path : {input, zipPath}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        const platform::CLazyLibraryRedirect missing("zip", QStringLiteral("tarvello-no-such-library"));
        CZipArchive zip;
        EXPECT_FALSE(zip.Create(zipPath));
        EXPECT_FALSE(zip.GetError().isEmpty());
        EXPECT_FALSE(zip.IsOpen());
        EXPECT_FALSE(zip.AddFile(input));
        EXPECT_FALSE(zip.Close());
        EXPECT_FALSE(zip.Open(zipPath));
    }
    QFile old(zipPath);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();
    // With the library back, the same archive is made.
    CZipArchive zip;
    ASSERT_TRUE(zip.Create(zipPath));
    EXPECT_TRUE(zip.AddFile(input));
    EXPECT_TRUE(zip.Close());
}

} // namespace
