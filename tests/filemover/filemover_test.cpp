/*
 * Calls filemover::RunStrennix on real files in temporary folders and checks its three kinds of
 * answer: 0 with nothing done, 1 after a move, or an errno value with a message. Each test lays an
 * Installation, makes its calls and reads the files back to see what changed on disk. The last
 * test starts the built program as a process of its own and checks its exit code and standard
 * error instead.
 */
#include "filemover/filemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Creates missing parent folders, so a path such as sub/morvady needs no preparation. The mode is
// set by chmod because the mode of a newly created file depends on the umask. A failed ASSERT_TRUE
// leaves only this function, not the calling test.
void Make(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// A file that cannot be opened reads as empty, so comparing with non-empty content fails for a
// missing file too.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t Mode(const QString& path)
{
    // Zeroed so that a failed stat does not leave the mode indeterminate.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Drops the file type bits: a regular file's 0100755 becomes 0755.
    return st.st_mode & 07777;
}

// The program's folder with a new updater waiting beside the installed one.
struct Installation {
    // Must stay the first member: the initialisers of source and target call dir.filePath, and
    // members are initialised in the order of declaration. Its destructor removes the folder with
    // all files laid in it.
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("morvady.new"));
    QString target = dir.filePath(QStringLiteral("morvady"));
    Installation()
    {
        // Content and mode both differ between the two files, so a test can see whether each came
        // along with the move.
        Make(source, "new updater", 0755);
        Make(target, "old updater", 0644);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST(StrennixTest, AnyOtherNumberOfArgumentsDoesNothing)
{
    Installation inst;
    // Two, zero and four arguments; the last list begins like a valid call, so testing for at
    // least three would not be enough.
    for (const QStringList& args : {QStringList{inst.source, inst.target}, QStringList{},
                                    QStringList{inst.source, inst.target, QStringLiteral("true"), QStringLiteral("x")}}) {
        QString message;
        EXPECT_EQ(filemover::RunStrennix(args, inst.dir.path(), &message), 0);
        EXPECT_TRUE(message.isEmpty());
    }
    EXPECT_EQ(Read(inst.target), QByteArray("old updater"));
    EXPECT_TRUE(QFileInfo::exists(inst.source));
}

TEST(StrennixTest, MovesTheNewUpdaterInPlace)
{
    Installation inst;
    QString message;
    EXPECT_EQ(filemover::RunStrennix({inst.source, inst.target, QStringLiteral("true")}, inst.dir.path(), &message), 1);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(Read(inst.target), QByteArray("new updater"));
    // The mode comes from the source; the target had 0644 before.
    EXPECT_EQ(Mode(inst.target), mode_t(0755));
    EXPECT_FALSE(QFileInfo::exists(inst.source));

    // The target's name as Tarvello writes it, whatever its case; a missing target is made.
    Installation other;
    // Where file names are case-sensitive, this is not the installed morvady and does not exist
    // yet. The first move used up its source, hence the second installation.
    const QString upper = other.Path(QStringLiteral("Morvady"));
    EXPECT_EQ(filemover::RunStrennix({other.source, upper, QStringLiteral("true")}, other.dir.path()), 1);
    EXPECT_EQ(Read(upper), QByteArray("new updater"));
}

TEST(StrennixTest, MissingSourceGivesTheSystemsError)
{
    Installation inst;
    QFile::remove(inst.source);
    QString message;
    EXPECT_EQ(filemover::RunStrennix({inst.source, inst.target, QStringLiteral("true")}, inst.dir.path(), &message),
              ENOENT);
    // The number in the text is the returned errno value, ENOENT being 2 on Linux.
    EXPECT_EQ(message, QStringLiteral("StrennixExW failed with error 2: No such file or directory"));
    EXPECT_EQ(Read(inst.target), QByteArray("old updater"));
}

// Run with root's rights it must not become a tool that moves anything onto anything.
TEST(StrennixTest, RefusesEveryOtherPair)
{
    Installation inst;
    QTemporaryDir elsewhere;
    // Each decoy has content of its own, so the checks at the end show which file was touched.
    Make(QDir(elsewhere.path()).filePath(QStringLiteral("morvady.new")), "foreign", 0755);
    Make(QDir(elsewhere.path()).filePath(QStringLiteral("passwd")), "keep", 0644);
    Make(QDir(elsewhere.path()).filePath(QStringLiteral("morvady")), "other updater", 0755);
    Make(inst.Path(QStringLiteral("sub/morvady")), "sub updater", 0755);
    Make(inst.Path(QStringLiteral("other.new")), "other", 0755);
    QDir().mkpath(inst.Path(QStringLiteral("link")));
    QFile::link(QDir(elsewhere.path()).filePath(QStringLiteral("passwd")), inst.Path(QStringLiteral("link/morvady")));
    QFile::link(elsewhere.path(), inst.Path(QStringLiteral("outside")));
    // This link has the expected name and lies directly in the folder its case passes as the
    // program's own, so neither sets the source apart.
    const QString linkedSource = inst.Path(QStringLiteral("linked/morvady.new"));
    QDir().mkpath(inst.Path(QStringLiteral("linked")));
    QFile::link(inst.source, linkedSource);

    struct Case {
        const char* name;
        QString source;
        QString target;
        // Differs from own only in the last two cases.
        QString ownFolder;
    };
    const QString own = inst.dir.path();
    // Two paths depend on how ".." is resolved. sub/../../morvady.new climbs out of the
    // installation into its parent. outside/.. looks like the installation when shortened as text,
    // but the file system follows the link first and arrives at the parent of elsewhere.
    const Case cases[] = {
        {"relative source", QStringLiteral("morvady.new"), inst.target, own},
        {"relative target", inst.source, QStringLiteral("morvady"), own},
        {"source of another name", inst.Path(QStringLiteral("other.new")), inst.target, own},
        {"source outside the program's folder", QDir(elsewhere.path()).filePath(QStringLiteral("morvady.new")),
         inst.target, own},
        {"source through \"..\"", inst.Path(QStringLiteral("sub/../../morvady.new")), inst.target, own},
        {"target of another name", inst.source, QDir(elsewhere.path()).filePath(QStringLiteral("passwd")), own},
        {"target is a link", inst.source, inst.Path(QStringLiteral("link/morvady")), own},
        {"target's folder is a link", inst.source, inst.Path(QStringLiteral("outside/morvady")), own},
        {"target in another folder", inst.source, QDir(elsewhere.path()).filePath(QStringLiteral("morvady")), own},
        {"target in a sub-folder", inst.source, inst.Path(QStringLiteral("sub/morvady")), own},
        {"target in the parent", inst.source, QFileInfo(own).absolutePath() + QStringLiteral("/morvady"), own},
        {"source is a link", linkedSource, inst.target, inst.Path(QStringLiteral("linked"))},
        {"own folder named through a link", inst.source, inst.target, inst.Path(QStringLiteral("outside/..")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        EXPECT_EQ(filemover::RunStrennix({c.source, c.target, QStringLiteral("true")}, c.ownFolder, &message), EINVAL);
        EXPECT_EQ(message, QStringLiteral("StrennixExW failed with error 22: Invalid argument"));
    }
    // The cases share one installation, so these checks after the loop cover all the refusals
    // together.
    EXPECT_EQ(Read(inst.source), QByteArray("new updater"));
    EXPECT_EQ(Read(inst.target), QByteArray("old updater"));
    EXPECT_EQ(Read(QDir(elsewhere.path()).filePath(QStringLiteral("passwd"))), QByteArray("keep"));
    EXPECT_EQ(Read(QDir(elsewhere.path()).filePath(QStringLiteral("morvady.new"))), QByteArray("foreign"));
    EXPECT_EQ(Read(QDir(elsewhere.path()).filePath(QStringLiteral("morvady"))), QByteArray("other updater"));
    EXPECT_EQ(Read(inst.Path(QStringLiteral("sub/morvady"))), QByteArray("sub updater"));
}

// The program itself: its own folder is where it lies; the error goes to standard error.
TEST(StrennixTest, ProgramReportsThroughExitCodeAndStandardError)
{
    Installation inst;
    const QString strennix = inst.Path(QStringLiteral("strennix"));
    // Copied beside the updaters because, started from the build folder, the program would find
    // them outside its own.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_STRENNIX), strennix));
    ::chmod(QFile::encodeName(strennix).constData(), 0755);
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(strennix, args);
        // EXPECT rather than ASSERT, whose bare return does not compile in a lambda that returns a
        // value.
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    };
    // The order matters: the first call leaves both files alone, the second uses up the source,
    // and the third therefore fails with ENOENT.
    EXPECT_EQ(run({inst.source, inst.target}), std::make_pair(0, QString()));
    EXPECT_EQ(run({inst.source, inst.target, QStringLiteral("true")}), std::make_pair(1, QString()));
    EXPECT_EQ(Read(inst.target), QByteArray("new updater"));
    EXPECT_EQ(run({inst.source, inst.target, QStringLiteral("true")}),
              std::make_pair(ENOENT, QStringLiteral("StrennixExW failed with error 2: No such file or directory")));
}

} // namespace
