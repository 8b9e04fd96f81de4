#include "core/appservices.h"
#include "core/files.h"
#include "core/filetxt.h"
#include "core/paths.h"
#include "platform/settings.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ProgramFolderScope {
    explicit ProgramFolderScope(const QString& folder, bool portable = false)
    {
        AppServices().SetProgramFolder(folder);
        AppServices().SetPortable(portable);
    }
    ~ProgramFolderScope()
    {
        AppServices().SetProgramFolder(QString());
        AppServices().SetPortable(false);
    }
};
} // namespace

TEST(MatchWildcard, Cases)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Valve-12", "valve-??", true}, {"abc", "a*", true},        {"abc", "*d", false},
        {"a", "?*", true},              {"", "*", true},            {"", "?", false},
        {"abc", "abc", true},           {"abc", "ab", false},       {"ab", "abc", false},
        {"report.XLSX", "*.xlsx", true}, {"a.b.c", "*.c", true},     {"abcbd", "a*b?", true},
        {"abcbd", "a*c", false},        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " / " << c.pattern;
}

TEST(FilePath, SplitsLikeTheWindowsPathSplitter)
{
    const CFilePath p(QStringLiteral("D:\\Work\\Projects\\plant.v2.wbl"));
    EXPECT_EQ(p.GetParts(CFilePath::Drive), QStringLiteral("D:"));
    EXPECT_EQ(p.GetDriveAndDir(), QStringLiteral("D:\\Work\\Projects\\"));
    EXPECT_EQ(p.GetFileNameAndExt(), QStringLiteral("plant.v2.wbl"));
    EXPECT_EQ(p.GetParts(CFilePath::FileName), QStringLiteral("plant.v2"));
    EXPECT_EQ(p.GetParts(CFilePath::Ext), QStringLiteral(".wbl"));
    EXPECT_EQ(CFilePath(QStringLiteral("/home/u/a/b.txt")).GetDriveAndDir(), QStringLiteral("/home/u/a/"));
    EXPECT_EQ(CFilePath(QStringLiteral("name")).GetDriveAndDir(), QString());
    // A part over 255 characters cannot be split.
    EXPECT_EQ(CFilePath(QStringLiteral("/x/") + QString(256, u'n')).GetParts(15), QString());
    EXPECT_EQ(CFilePath(QStringLiteral("/x/") + QString(255, u'n')).GetParts(4).size(), 255);
}

// Relative folders lie in the user's data area of the market, never beside the program.
TEST(Folders, ProjectDirectory)
{
    QTemporaryDir tmp;
    ProgramFolderScope scope(tmp.path() + u'/', true);
    const QString oldKey = AppServices().GetMarketKey();
    AppServices().SetMarketKey(QStringLiteral("DEMO"));
    const QString area = tmp.path() + QStringLiteral("/documents/Tarvello/DEMO/");
    const struct {
        const char* stored;
        QString folder;
        bool made; // a folder there after the call
    } cases[] = {
        {"Projects\\", area + QStringLiteral("Projects/"), true},
        {"", area + QStringLiteral("Projects/"), true},
        {"Work\\Plans", area + QStringLiteral("Work/Plans/"), true},
        {"D:\\Work\\Projects", QStringLiteral("D:\\Work\\"), false},
        {"/srv/plans/", QStringLiteral("/srv/plans/"), false},
    };
    for (const auto& c : cases) {
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), QString::fromUtf8(c.stored));
        EXPECT_EQ(GetProjectDirectory(), c.folder) << c.stored;
        EXPECT_EQ(QFileInfo(c.folder).isDir(), c.made) << c.stored;
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/Projects")));
    settings::RemoveProfileValue(QStringLiteral("Files"), QStringLiteral("Project Directory"));
    AppServices().SetMarketKey(oldKey);
}

TEST(Folders, PortableDocumentsFolderIsCreatedBesideTheProgram)
{
    QTemporaryDir tmp;
    EXPECT_FALSE(HasPortableMarker(tmp.path()));
    WriteBytes(tmp.filePath(QStringLiteral("tarvello.INI")), "x");
    EXPECT_TRUE(HasPortableMarker(tmp.path()));
    ProgramFolderScope scope(tmp.path() + u'/', true);
    const QString docs = GetDocumentsFolder();
    EXPECT_EQ(docs, tmp.path() + QStringLiteral("/documents"));
    EXPECT_TRUE(QFileInfo(docs).isDir());
}

TEST(Paths, InstallPathFindsShippedFilesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    WriteBytes(tmp.filePath(QStringLiteral("DATA/KELdbST.xml")), "x");
    WriteBytes(tmp.filePath(QStringLiteral("DATA/Keldb.txt")), "y");
    ProgramFolderScope scope(tmp.path());
    EXPECT_EQ(GetInstallFolder(), tmp.path() + u'/');
    EXPECT_EQ(GetInstallPath(QStringLiteral("DATA\\KELDBST.XML")), tmp.filePath(QStringLiteral("DATA/KELdbST.xml")));
    EXPECT_EQ(GetInstallPath(QStringLiteral("data/keldb.TXT")), tmp.filePath(QStringLiteral("DATA/Keldb.txt")));
    // A file that is not there keeps its name, so it can be created.
    EXPECT_EQ(GetInstallPath(QStringLiteral("DATA\\KELDB.DB")), tmp.filePath(QStringLiteral("DATA/KELDB.DB")));
    EXPECT_EQ(GetInstallPath(QStringLiteral("/abs/x.txt")), QStringLiteral("/abs/x.txt"));
}

// One folder listed once for many names gives each name as FindPathNoCase finds it.
TEST(Paths, FolderListedOnceFindsEachNameAsThePathSearchDoes)
{
    QTemporaryDir tmp;
    WriteBytes(tmp.filePath(QStringLiteral("DATA/KELdbST.xml")), "x");
    WriteBytes(tmp.filePath(QStringLiteral("DATA/Keldb.txt")), "y");
    WriteBytes(tmp.filePath(QStringLiteral("DATA/sub/inner.txt")), "z");
    const QString names[] = {QStringLiteral("Keldb.txt"), QStringLiteral("KELDB.TXT"), QStringLiteral("keldbst.XML"),
                             QStringLiteral("KELDB.DB"),  QStringLiteral("SUB"),       QStringLiteral("."),
                             QStringLiteral(".."),        QStringLiteral("nothing.txt")};
    CNoCaseFolder data(FindPathNoCase(tmp.path(), QStringLiteral("data")));
    EXPECT_EQ(data.Path(), tmp.filePath(QStringLiteral("DATA")));
    for (const QString& name : names)
        EXPECT_EQ(data.Find(name), FindPathNoCase(tmp.path(), QStringLiteral("data/") + name)) << name.toStdString();
}

TEST(Files, ForceCopyAndDeleteIgnoreReadOnly)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("src.txt"));
    const QString dst = tmp.filePath(QStringLiteral("dst.txt"));
    WriteBytes(src, "new");
    WriteBytes(dst, "old");
    QFile::setPermissions(src, QFileDevice::ReadOwner);
    QFile::setPermissions(dst, QFileDevice::ReadOwner);

    ForceCopyFile(src, dst, false);
    EXPECT_EQ(ReadAll(dst), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(dst).isWritable());
    EXPECT_TRUE(QFile::exists(src));

    ForceCopyFile(dst, tmp.filePath(QStringLiteral("moved.txt")), true);
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_EQ(ReadAll(tmp.filePath(QStringLiteral("moved.txt"))), QByteArray("new"));

    ForceDeleteFile(src);
    EXPECT_FALSE(QFile::exists(src));
    ForceDeleteFile(src); // absent: nothing happens

    // A failed copy leaves the target absent.
    ForceCopyFile(tmp.filePath(QStringLiteral("none")), tmp.filePath(QStringLiteral("moved.txt")), false);
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("moved.txt"))));
}

TEST(Files, DeleteFolderContentsFollowsThePattern)
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("out"));
    WriteBytes(root + QStringLiteral("/a.xlsx"), "1");
    WriteBytes(root + QStringLiteral("/b.txt"), "2");
    WriteBytes(root + QStringLiteral("/sub.xlsx/c.xlsx"), "3");
    WriteBytes(root + QStringLiteral("/sub.xlsx/d.txt"), "4");
    WriteBytes(root + QStringLiteral("/other/e.xlsx"), "5");
    QFile::setPermissions(root + QStringLiteral("/a.xlsx"), QFileDevice::ReadOwner);
    // A link to a folder outside is removed as a link, never followed.
    WriteBytes(tmp.filePath(QStringLiteral("keep/f.xlsx")), "6");
    QFile::link(tmp.filePath(QStringLiteral("keep")), root + QStringLiteral("/link.xlsx"));

    EXPECT_EQ(DeleteFolderContents(root, QStringLiteral("*.xlsx")), 3);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/a.xlsx")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/b.txt")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/sub.xlsx/c.xlsx")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/sub.xlsx/d.txt"))); // so the folder stays
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/other/e.xlsx")));
    EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("keep/f.xlsx"))));

    EXPECT_EQ(DeleteFolderContents(root, QStringLiteral("*.*")), 3);
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(FormatDateTime, AllowedSpecifiersOnly)
{
    AppServices().SetLocalizedString(90001, QStringLiteral("%d.%m.%y %H:%M:%S"));
    AppServices().SetLocalizedString(90002, QStringLiteral("%d/%m/%Y"));
    AppServices().SetLocalizedString(90003, QStringLiteral("100%%"));
    AppServices().SetLocalizedString(90004, QStringLiteral("at %H%"));
    const std::time_t t = 1709302505; // 2024-03-01 14:15:05 UTC
    EXPECT_EQ(FormatDateTime(t, 90001, true), QStringLiteral("01.03.24 14:15:05"));
    EXPECT_EQ(FormatDateTime(t, 90002, true), QStringLiteral("?"));
    EXPECT_EQ(FormatDateTime(t, 90003, true), QStringLiteral("?"));
    EXPECT_EQ(FormatDateTime(t, 90004, true), QStringLiteral("?"));
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(FormatDateTime(t, 90001, false).left(2), QStringLiteral("%1").arg(local.tm_mday, 2, 10, QLatin1Char('0')));
}

TEST(FileTxt, WritesAndReadsBomAndCrLfByteExactly)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("t.txt"));
    {
        CFileTxt f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.WriteByteOrderMark());
        EXPECT_EQ(f.WriteText(QStringLiteral("a\nb")), 3);
        EXPECT_EQ(f.WriteText(QStringLiteral("\nSéance \u20AC // note\n\n//only\nlast")), 30);
    }
    const QByteArray expected = Utf16File(QStringLiteral("a\nb\nSéance \u20AC // note\n\n//only\nlast"));
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(ReadAll(path).left(8), QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8));

    CFileTxt f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString line;
    int counter = 0;
    EXPECT_EQ(f.ReadLine(&line, 1024, &counter), 1);
    EXPECT_EQ(line, QStringLiteral("a"));
    EXPECT_EQ(f.ReadLine(&line, 1024, &counter), 1);
    EXPECT_EQ(line, QStringLiteral("b"));
    EXPECT_EQ(f.ReadLine(&line, 1024, &counter), 9);
    EXPECT_EQ(line, QStringLiteral("Séance \u20AC "));
    // The empty line and the comment-only line are skipped; the last line has no line end.
    EXPECT_EQ(f.ReadLine(&line, 1024, &counter), 4);
    EXPECT_EQ(line, QStringLiteral("last"));
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(f.ReadLine(&line, 1024, &counter), 0);
    EXPECT_EQ(f.ReadLine(nullptr, 1024, &counter), -1);
}

TEST(FileTxt, RefusesFilesWithoutMarkAndCutsLongLines)
{
    QTemporaryDir tmp;
    const QString noMark = tmp.filePath(QStringLiteral("nomark.txt"));
    WriteBytes(noMark, Utf16File(QStringLiteral("abc\n"), false));
    CFileTxt a(noMark);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    QString line;
    EXPECT_EQ(a.ReadLine(&line, 1024), -1);

    const QString longLines = tmp.filePath(QStringLiteral("long.txt"));
    WriteBytes(longLines, Utf16File(QStringLiteral("abcdefg\nabc\nxy\n")));
    CFileTxt b(longLines);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    int counter = 0;
    EXPECT_EQ(b.ReadLine(&line, 4, &counter), 3);
    EXPECT_TRUE(b.WasLineCut());
    EXPECT_EQ(b.ReadLine(&line, 4, &counter), 3);
    EXPECT_EQ(line, QStringLiteral("def"));
    EXPECT_TRUE(b.IsContinuation());
    EXPECT_EQ(b.ReadLine(&line, 4, &counter), 1);
    EXPECT_EQ(line, QStringLiteral("g"));
    EXPECT_FALSE(b.WasLineCut());
    EXPECT_EQ(counter, 1);
    // A line that just fits is not cut.
    EXPECT_EQ(b.ReadLine(&line, 4, &counter), 3);
    EXPECT_FALSE(b.WasLineCut());
    EXPECT_FALSE(b.IsContinuation());
    EXPECT_EQ(b.ReadLine(&line, 4, &counter), 2);
    EXPECT_EQ(line, QStringLiteral("xy"));
    EXPECT_EQ(counter, 3);
}
