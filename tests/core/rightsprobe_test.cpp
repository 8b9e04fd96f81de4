#include "core/rightsprobe.h"

#include "platform/fileaccess.h"

#include "helpers/helpercopy.h"
#include "helpers/rootfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the probe must leave untouched: the folder's entries and the modes of folder and file.
struct Snapshot {
    QStringList entries;
    mode_t folderMode = 0;
    mode_t fileMode = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const QString& folder, const QString& file)
{
    Snapshot s;
    s.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    struct stat st{};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        s.folderMode = st.st_mode;
    if (::stat(QFile::encodeName(file).constData(), &st) == 0)
        s.fileMode = st.st_mode;
    return s;
}

class RightsProbeTest : public ::testing::Test {
protected:
    // A folder with a key file, with the given mode; reachable by every user.
    QString MakeInstallation(const QString& name, mode_t mode)
    {
        ::chmod(QFile::encodeName(root.path()).constData(), 0755);
        const QString folder = QDir(root.path()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString key = QDir(folder).filePath(QStringLiteral("KELDB.key"));
        QFile file(key);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
        file.close();
        ::chmod(QFile::encodeName(key).constData(), 0444);
        ::chmod(QFile::encodeName(folder).constData(), mode);
        return key;
    }
    void TearDown() override
    {
        // Let the temporary folder go, whatever modes the test left.
        for (const QString& e : QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::chmod(QFile::encodeName(QDir(root.path()).filePath(e)).constData(), 0755);
    }

    QTemporaryDir root;
};

// The probe run in a separate process, as the unprivileged user when the tests run as root.
QString ProbeAsNobody(const QString& helperFolder, const QString& path)
{
    QProcess helper;
    helper.start(CopyHelperInto(helperFolder), {QStringLiteral("probe"), path, QStringLiteral("--as-nobody")});
    if (!helper.waitForFinished(30000) || helper.exitCode() != 0)
        return QStringLiteral("failed");
    return QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
}

TEST_F(RightsProbeTest, WritableFolderNeedsNoElevationAndIsLeftAsItWas)
{
    const QString key = MakeInstallation(QStringLiteral("rw"), 0755);
    const QString folder = QFileInfo(key).absolutePath();
    const Snapshot before = Take(folder, key);
    EXPECT_FALSE(NeedsElevation(key));
    EXPECT_EQ(Take(folder, key), before);
}

TEST_F(RightsProbeTest, MissingFileOrFolderNeedsElevation)
{
    EXPECT_TRUE(NeedsElevation(QDir(root.path()).filePath(QStringLiteral("KELDB.key"))));
    EXPECT_TRUE(NeedsElevation(QDir(root.path()).filePath(QStringLiteral("none/KELDB.key"))));
    EXPECT_TRUE(NeedsElevation(QString()));
}

TEST_F(RightsProbeTest, ReadOnlyFolderNeedsElevationAndIsLeftAsItWas)
{
    const QString key = MakeInstallation(QStringLiteral("ro"), 0555);
    const QString folder = QFileInfo(key).absolutePath();
    const Snapshot before = Take(folder, key);
    if (::geteuid() != 0) {
        EXPECT_TRUE(NeedsElevation(key));
    } else {
        // Root may write anywhere the mode forbids, so the folder is read-only only for an
        // ordinary user: ask as one. The same user is told a writable folder needs nothing,
        // so the answer is the folder's, not the user's.
        const QString writable = MakeInstallation(QStringLiteral("open"), 0777);
        EXPECT_EQ(ProbeAsNobody(root.path(), key), QStringLiteral("1"));
        EXPECT_EQ(ProbeAsNobody(root.path(), writable), QStringLiteral("0"));
    }
    EXPECT_EQ(Take(folder, key), before);
}

TEST(RightsProbe, FolderNobodyCanCreateInNeedsElevationEvenForRoot)
{
    // Root passes the permission check on /proc, yet no process creates files there: the
    // answer then rests on the creation check alone.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/proc/version")));
    EXPECT_FALSE(platform::CanCreateFileIn(QStringLiteral("/proc")));
    EXPECT_TRUE(NeedsElevation(QStringLiteral("/proc/version")));
    EXPECT_TRUE(NeedsElevation(QStringLiteral("/proc/self/status")));
}

// The program, each folder above it up to "/", and links: only root's own, closed place passes,
// and the answer is the real path.
TEST(ElevationTarget, OnlyAProgramInRootsClosedPlacePassesByItsRealPath)
{
    std::unique_ptr<QTemporaryDir> dir = MakeRootFolder();
    if (!dir)
        GTEST_SKIP() << "needs root and a folder below root's home";
    const QString base = dir->path();
    const auto make = [&](const QString& relative, mode_t fileMode, mode_t folderMode, mode_t upperMode) {
        const QString upper = QDir(base).filePath(relative + QStringLiteral("/up"));
        const QString folder = upper + QStringLiteral("/bin");
        QDir().mkpath(folder);
        const QString program = folder + QStringLiteral("/prog");
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        ::chmod(QFile::encodeName(program).constData(), fileMode);
        ::chmod(QFile::encodeName(folder).constData(), folderMode);
        ::chmod(QFile::encodeName(upper).constData(), upperMode);
        return program;
    };
    struct Case {
        const char* name;
        mode_t file, folder, upper;
        bool passes;
    };
    const Case cases[] = {
        {"closed", 0755, 0755, 0755, true},
        {"program writable by the group", 0775, 0755, 0755, false},
        {"program writable by others", 0757, 0755, 0755, false},
        {"folder writable by the group", 0755, 0775, 0755, false},
        {"upper folder writable by others", 0755, 0755, 0777, false},
        // Others may put new entries there (a folder the installation misses, a link of a name
        // it looks for): no place for what runs as root.
        {"upper folder writable by others, sticky", 0755, 0755, 01777, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = make(QString::number(n++), c.file, c.folder, c.upper);
        EXPECT_EQ(ElevationTarget(program), c.passes ? program : QString());
    }

    const QString good = make(QStringLiteral("good"), 0755, 0755, 0755);
    const QString link = QDir(base).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(good, link));
    EXPECT_EQ(ElevationTarget(link), good);
    EXPECT_EQ(ElevationTarget(QDir(base).filePath(QStringLiteral("missing"))), QString());
    // Someone else's program, however closed its place.
    const QString foreign = make(QStringLiteral("foreign"), 0755, 0755, 0755);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_EQ(ElevationTarget(foreign), QString());
}

// The start that Pelvorn and Tarvello share: pkexec only on the real path of a closed program.
TEST(ElevationTarget, ProgramStartHandsPkexecOnlyTheRealPathOfAClosedProgram)
{
    std::unique_ptr<QTemporaryDir> dir = MakeRootFolder();
    if (!dir)
        GTEST_SKIP() << "needs root and a folder below root's home";
    const QString base = dir->path();
    const QString closed = QDir(base).filePath(QStringLiteral("prog"));
    QFile f(closed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    const QString open = QDir(base).filePath(QStringLiteral("open"));
    ASSERT_TRUE(QFile::copy(closed, open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    const QString link = QDir(base).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(closed, link));
    const QStringList args{QStringLiteral("Register")};
    struct Case {
        QString program;
        bool elevate;
        QString expectedProgram;
        QStringList expectedArguments;
    };
    const Case cases[] = {
        {closed, true, kPkexecPath, QStringList{closed} + args},
        {link, true, kPkexecPath, QStringList{closed} + args},
        {open, true, open, args},
        {closed, false, closed, args},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.program));
        const SProgramStart how = ProgramStart(c.program, args, c.elevate);
        EXPECT_EQ(how.program, c.expectedProgram);
        EXPECT_EQ(how.arguments, c.expectedArguments);
        EXPECT_EQ(how.elevated, c.expectedProgram == kPkexecPath);
    }
}

} // namespace

namespace {
// Root's alone on the real file system: root's folders from "/" down, closed to others; a link,
// a missing path, another owner or a write bit for group or others anywhere is not.
TEST(OnlyRootCanChange, JudgesTheRealFilesAndEveryFolderAbove)
{
    EXPECT_TRUE(OnlyRootCanChange(QStringLiteral("/")));
    EXPECT_FALSE(OnlyRootCanChange(QStringLiteral("relative/path")));
    QTemporaryDir mine;
    const QString own = QDir(mine.path()).filePath(QStringLiteral("file"));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    if (::geteuid() != 0) {
        // Whatever else holds, a file of this user is not root's.
        EXPECT_FALSE(OnlyRootCanChange(own));
        EXPECT_FALSE(OnlyRootCanChange(mine.path()));
    }
    std::unique_ptr<QTemporaryDir> dir = MakeRootFolder();
    if (!dir)
        GTEST_SKIP() << "needs root and a folder below root's home";
    const QString base = dir->path();
    const auto make = [&](const QString& name, mode_t folderMode, mode_t fileMode, uid_t owner) {
        const QString folder = QDir(base).filePath(name);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/file");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.close();
        ::chmod(QFile::encodeName(file).constData(), fileMode);
        ::chmod(QFile::encodeName(folder).constData(), folderMode);
        EXPECT_EQ(::chown(QFile::encodeName(file).constData(), owner, owner), 0);
        return file;
    };
    const struct {
        const char* name;
        mode_t folder, file;
        uid_t owner;
        bool fileTrusted, folderTrusted;
    } cases[] = {
        {"closed", 0755, 0644, 0, true, true},
        {"file its group may write", 0755, 0664, 0, false, true},
        {"file of a user", 0755, 0644, 65534, false, true},
        {"folder others may write", 0757, 0644, 0, false, false},
        {"sticky folder others may write", 01777, 0644, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = make(QString::fromLatin1(c.name).replace(u' ', u'_'), c.folder, c.file, c.owner);
        EXPECT_EQ(OnlyRootCanChange(file), c.fileTrusted);
        EXPECT_EQ(OnlyRootCanChange(QFileInfo(file).absolutePath()), c.folderTrusted);
    }
    const QString closed = QDir(base).filePath(QStringLiteral("closed/file"));
    const QString link = QDir(base).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(QDir(base).filePath(QStringLiteral("closed")), link));
    EXPECT_FALSE(OnlyRootCanChange(link));
    EXPECT_FALSE(OnlyRootCanChange(link + QStringLiteral("/file")));
    EXPECT_FALSE(OnlyRootCanChange(QDir(base).filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(OnlyRootCanChange(closed));
}
} // namespace
