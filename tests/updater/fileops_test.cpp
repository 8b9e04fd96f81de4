#include "updater/fileops.h"
#include <sys/stat.h>
#include <QCryptographicHash>
#include "updater_support.h"

#include <QBuffer>

namespace {
class FileOpsTest : public UpdaterTest {
protected:
    bool IsWritable(const QString& path) const { return QFile(path).permissions() & QFileDevice::WriteOwner; }
    void MakeReadOnly(const QString& path) const
    {
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
};

// Counts the steps and asks for a cancel at the given one.
struct StepCounter : IFolderSearchProgress {
    int steps = 0;
    int cancelAt = -1;
    bool Step() override { return ++steps == cancelAt; }
};
} // namespace

TEST(PadVersionTest, AppendsMissingParts)
{
    struct Case {
        const char* version;
        int parts;
        const char* expected;
    } cases[] = {
        {"3.2", 3, "3.2.0.0"}, {"3.2", 2, "3.2.0"}, {"3.2", 1, "3.2"}, {"3", 3, "3.0.0.0"},
        {".5", 1, ".5.0"}, // the first character is never counted
        {"1.2.3.4", 3, "1.2.3.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadVersion(QString::fromLatin1(c.version), c.parts), QString::fromLatin1(c.expected)) << c.version << " " << c.parts;
}

TEST_F(FileOpsTest, ProductVersionAfterTheMarker)
{
    const QString withVersion = Write(QStringLiteral("tarvello.exe"), QByteArray("\x7f" "ELF junk\0\0", 11) + "\x7fTarvelloProductVersion\x7f" + QByteArray("3, 2, 0, 2\0more", 15));
    EXPECT_EQ(GetProductVersion(withVersion), QStringLiteral("3.2.0.2"));
    EXPECT_EQ(GetProductVersion(Write(QStringLiteral("plain.bin"), QByteArray(3 << 20, 'x'))), QString());
    EXPECT_EQ(GetProductVersion(Path(QStringLiteral("missing.exe"))), QString());
    // A marker across the pieces the file is read in.
    QByteArray big(1 << 20, 'y');
    big.chop(5);
    EXPECT_EQ(GetProductVersion(Write(QStringLiteral("big.exe"), big + "\x7fTarvelloProductVersion\x7f" "1, 4\0")), QStringLiteral("1.4"));
    // What the build embeds in a program of ours.
    EXPECT_EQ(GetProductVersion(QStringLiteral(TARVELLO_TEST_HELPER)), QStringLiteral("1.0.0.1"));
}

TEST_F(FileOpsTest, CopyReplacesReadOnlyTargetAndKeepsItOnFailure)
{
    const QString source = Write(QStringLiteral("new.txt"), "new");
    const QString target = Write(QStringLiteral("old.txt"), "old");
    MakeReadOnly(target);
    EXPECT_TRUE(CopyFileForced(source, target));
    EXPECT_EQ(ReadFile(target), QByteArray("new"));
    EXPECT_TRUE(IsWritable(target));
    EXPECT_EQ(ReadFile(source), QByteArray("new"));

    EXPECT_FALSE(CopyFileForced(Path(QStringLiteral("missing.txt")), target));
    EXPECT_EQ(ReadFile(target), QByteArray("new"));
    EXPECT_FALSE(CopyFileForced(source, Path(QStringLiteral("no/such/folder/t.txt"))));
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

// What root copies from a kit is what it checked: one open handle, no link followed, a regular
// file of the size asked for, its SHA-256 taken from the bytes copied.
TEST_F(FileOpsTest, TheCheckedCopyTakesOnlyTheRegularFileItOpenedAndItsSize)
{
    const QString source = Write(QStringLiteral("kit.bin"), "0123456789");
    const QString target = Path(QStringLiteral("copy.bin"));
    QByteArray sha;
    EXPECT_TRUE(CopyCheckedFile(source, target, 10, true, &sha));
    EXPECT_EQ(ReadFile(target), QByteArray("0123456789"));
    EXPECT_EQ(sha, QCryptographicHash::hash("0123456789", QCryptographicHash::Sha256));
    ASSERT_TRUE(QFile::remove(target));

    const QString zero = Path(QStringLiteral("zero.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString linked = Path(QStringLiteral("linked.bin"));
    ASSERT_TRUE(QFile::link(source, linked));
    const QString fifo = Path(QStringLiteral("fifo.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        qint64 size;
        bool exact;
    } refused[] = {{zero, 10, true},   {zero, -1, false}, {linked, 10, true}, {fifo, 10, false},
                   {source, 9, false}, {source, 11, true}, {Path(QStringLiteral("missing.bin")), 10, false}};
    for (const auto& r : refused) {
        SCOPED_TRACE(qPrintable(r.path + u' ' + QString::number(r.size)));
        sha = "unchanged";
        EXPECT_FALSE(CopyCheckedFile(r.path, target, r.size, r.exact, &sha));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(sha, QByteArray("unchanged"));
    }
    EXPECT_EQ(QDir(m_Dir.path()).entryList({QStringLiteral(".copy*")}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FileOpsTest, RenameAndDeleteForced)
{
    const QString source = Write(QStringLiteral("a.txt"), "a");
    const QString target = Write(QStringLiteral("b.txt"), "b");
    MakeReadOnly(source);
    RenameFileForced(source, target);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(ReadFile(target), QByteArray("a"));
    EXPECT_TRUE(IsWritable(target));

    MakeReadOnly(target);
    const QString link = Path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    DeleteFileForced(link); // the link goes, not what it names
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    DeleteFileForced(target);
    EXPECT_FALSE(QFileInfo::exists(target));
    DeleteFileForced(target); // nothing there: nothing happens
}

TEST_F(FileOpsTest, EmptyFolderDeletesFilesAndKeepsSubFolders)
{
    MakeReadOnly(Write(QStringLiteral("f/one.txt"), "1"));
    Write(QStringLiteral("f/.hidden"), "h");
    Write(QStringLiteral("f/sub/inner.txt"), "i");
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("f/sub")), Path(QStringLiteral("f/sublink"))));
    EmptyFolder(Path(QStringLiteral("f")));
    EXPECT_EQ(QDir(Path(QStringLiteral("f"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("sub")}));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("f/sub/inner.txt"))));
}

// (true, false) reaches two levels below the root, (true, true) every depth, (false, *) one.
TEST_F(FileOpsTest, FindFolderDepths)
{
    MakeFolder(QStringLiteral("root/a/b/kit2"));
    MakeFolder(QStringLiteral("root/c/kit1.v2"));
    CKelUpdateApp app;
    const QString root = Path(QStringLiteral("root/"));
    struct Case {
        const char* name;
        bool sub, deeper, found;
        const char* folder;
    } cases[] = {
        {"kit1", true, false, true, "root/c/kit1.v2"},
        {"v2", true, false, false, ""}, // the title leaves out the extension
        {"kit2", true, false, false, ""},
        {"kit2", true, true, true, "root/a/b/kit2"},
        {"kit1", false, false, false, ""},
        {"c", false, false, true, "root/c"},
    };
    for (const Case& c : cases) {
        app.m_strFoundFolder.clear();
        EXPECT_EQ(app.FindFolder(root, QString::fromLatin1(c.name), c.sub, c.deeper, nullptr), c.found) << c.name;
        EXPECT_EQ(app.m_strFoundFolder, c.found ? Path(QString::fromLatin1(c.folder)) : QString()) << c.name;
    }
}

// Without a trailing separator the root's siblings with its name as prefix are searched too.
TEST_F(FileOpsTest, FindFolderBesideRootAndCancel)
{
    MakeFolder(QStringLiteral("kits/offline2/tarvupdate"));
    MakeFolder(QStringLiteral("kits/other/tarvupdate"));
    CKelUpdateApp app;
    EXPECT_TRUE(app.FindFolder(Path(QStringLiteral("kits/offline")), QStringLiteral("tarvupdate"), true, true, nullptr));
    EXPECT_EQ(app.m_strFoundFolder, Path(QStringLiteral("kits/offline2/tarvupdate")));

    MakeFolder(QStringLiteral("many/a"));
    MakeFolder(QStringLiteral("many/b"));
    MakeFolder(QStringLiteral("many/c"));
    StepCounter progress;
    progress.cancelAt = 1;
    EXPECT_FALSE(app.FindFolder(Path(QStringLiteral("many/")), QStringLiteral("zzz"), true, true, &progress));
    EXPECT_EQ(progress.steps, 1);
}

TEST_F(FileOpsTest, FindFolderNeverEntersLinks)
{
    MakeFolder(QStringLiteral("loop/a"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("loop")), Path(QStringLiteral("loop/a/back"))));
    CKelUpdateApp app;
    StepCounter progress;
    EXPECT_FALSE(app.FindFolder(Path(QStringLiteral("loop/")), QStringLiteral("zzz"), true, true, &progress));
    EXPECT_EQ(progress.steps, 2);
}

TEST(FindWindowByTitleTest, SecondPartWithoutFirstMatches)
{
    struct Case {
        const char* title;
        const char* parameter;
        bool goOn;
    } cases[] = {
        {"Project - Main", "Update;- Main", false},
        {"Update - Main", "Update;- Main", true},
        {"Other", "Update;- Main", true},
        {"Project - Main", "- Main", true}, // without ';' nothing matches
    };
    for (int pass = 0; pass < 2; ++pass) { // the same text works again after a match
        for (const Case& c : cases)
            EXPECT_EQ(FindWindowByTitleProc(QString::fromLatin1(c.title), QString::fromLatin1(c.parameter)), c.goOn) << c.title;
    }
}

TEST(WriteTextCrLfTest, CrBeforeEveryLf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteTextCrLf(buffer, QStringLiteral("a\nb\n")), 4);
    EXPECT_EQ(buffer.data(), QByteArray("a\0\r\0\n\0b\0\r\0\n\0", 12));
    buffer.buffer().clear();
    buffer.seek(0);
    EXPECT_EQ(WriteTextCrLf(buffer, QString::fromUtf16(u"x\0y", 3)), 1);
    EXPECT_EQ(buffer.data(), QByteArray("x\0", 2));
}
