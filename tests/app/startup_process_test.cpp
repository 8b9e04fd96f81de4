// Tarvello started as a process, as a new user would: a temporary HOME and XDG folders, an
// installation copy of its own (the program linked beside a copy of the shipped data/), and
// message boxes answered through TARVELLO_MESSAGE_ANSWERS, their texts read from the log.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QCryptographicHash>
#include <QDate>
#include <QTemporaryDir>
#include <QMap>
#include <QThread>

#include <sodium.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

#include "catalogue/registercatalogue.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/installjournal.h"
#include "core/table.h"
#include "core/tablesignature.h"
#include "helpers/testwait.h"
#include "project/registerproject.h"

namespace {

const QString kProgram = QStringLiteral(TARVELLO_PROGRAM);

bool CopyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& e : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + e.fileName();
        if (e.isDir() ? !CopyTree(e.filePath(), target) : !QFile::copy(e.filePath(), target))
            return false;
    }
    return true;
}

class StartupProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_Install = m_Dir.path() + QStringLiteral("/opt/tarvello");
        const QString shipped = QStringLiteral(TARVELLO_DATA_DIR);
        for (const char* name : {"DATA", "IMVORA", "OSTRELL", "PICTURES"})
            ASSERT_TRUE(CopyTree(shipped + u'/' + QLatin1String(name), m_Install + u'/' + QLatin1String(name)));
        // Outputs of a build-tree run are no sources.
        QFile::remove(m_Install + QStringLiteral("/DATA/KELDB.DB"));
        QFile::remove(m_Install + QStringLiteral("/DATA/KELDB.xdb"));
        WriteKey("DEMO");
        ASSERT_TRUE(QFile::link(kProgram, m_Install + QStringLiteral("/Tarvello")));
        for (const char* sub : {"home", "config", "data", "runtime", "home/Documents"})
            ASSERT_TRUE(QDir().mkpath(m_Dir.path() + u'/' + QLatin1String(sub)));
        QFile::setPermissions(m_Dir.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void WriteKey(const QByteArray& key)
    {
        QFile f(m_Install + QStringLiteral("/KELDB.key"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(key);
    }
    QProcessEnvironment Environment(const QString& answers, bool exitWhenShown) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_Dir.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_Dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_Dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Dir.path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), m_Dir.path() + QStringLiteral("/home/Documents"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("TARVELLO_MESSAGE_ANSWERS"), answers);
        if (exitWhenShown)
            env.insert(QStringLiteral("TARVELLO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
        return env;
    }
    // Runs the program to its end; its log in m_Log. False when it did not end in time (a
    // window stayed open).
    bool Run(const QStringList& arguments, const QString& answers = QString(), bool exitWhenShown = true)
    {
        QProcess p;
        p.setProcessEnvironment(Environment(answers, exitWhenShown));
        p.setWorkingDirectory(m_Dir.path());
        p.start(m_Install + QStringLiteral("/Tarvello"), arguments);
        if (!p.waitForStarted(10000))
            return false;
        const bool ended = p.waitForFinished(180000); // bounds a hang only: a loaded machine starts slowly
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        m_Log = QString::fromLocal8Bit(p.readAllStandardError());
        m_ExitCode = p.exitCode();
        return ended && p.exitStatus() == QProcess::NormalExit;
    }
    QString UserData(const QString& key = QStringLiteral("DEMO")) const
    {
        return m_Dir.path() + QStringLiteral("/home/Documents/Tarvello/") + key + QStringLiteral("/DATA/");
    }
    // A second start with file while the first is stopped: still waiting after waitingMs, it
    // ends normally once the first runs again.
    void HandOverWhileStopped(QProcess& first, QProcess& second, const QString& file, int waitingMs) const
    {
        second.setProcessEnvironment(Environment(QString(), false));
        second.start(m_Install + QStringLiteral("/Tarvello"), {file});
        ASSERT_TRUE(second.waitForStarted(10000));
        EXPECT_FALSE(second.waitForFinished(waitingMs)) << "ended before the first instance answered";
        ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
        EXPECT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir m_Dir;
    QString m_Install;
    QString m_Log;
    int m_ExitCode = -1;
};

TEST_F(StartupProcess, FirstStartShowsTheWindowAndWritesTheUserFilesAtExit)
{
    ASSERT_TRUE(Run({})) << m_Log.toStdString();
    EXPECT_EQ(m_ExitCode, 0) << m_Log.toStdString();
    const QByteArray user = Read(UserData() + QStringLiteral("user.db"));
    ASSERT_GE(user.size(), 2) << m_Log.toStdString();
    EXPECT_EQ(quint8(user[0]) | (quint8(user[1]) << 8), 4610); // the catalogue's 4.6.1.0
    EXPECT_TRUE(QFileInfo::exists(UserData() + QStringLiteral("pipes.db")));
    const QByteArray profile = Read(m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini"));
    EXPECT_TRUE(profile.contains("[Default Units]")) << profile.toStdString();
    EXPECT_TRUE(profile.contains("Installation Directory=")) << profile.toStdString();
    EXPECT_TRUE(profile.contains("Placement=")) << profile.toStdString();
    // The updater's section, where Morvady reads it; no password anywhere.
    const QByteArray registry = Read(m_Dir.path() + QStringLiteral("/config/Tarvello/Tarvello.ini"));
    EXPECT_TRUE(registry.contains("[Software/Norvellia/DEMO/Tarvello/Morvady]")) << registry.toStdString();
    EXPECT_TRUE(registry.contains("HTTP Server=updates.tarvello.example")) << registry.toStdString();
    EXPECT_TRUE(registry.contains("Auto Update=1")) << registry.toStdString();
    EXPECT_TRUE(registry.contains("HTTP Server Password=\n")) << registry.toStdString();
    // A second run loads what the first wrote (same version) without a question.
    ASSERT_TRUE(Run({}));
    EXPECT_FALSE(m_Log.contains(QLatin1String("message 23843"))) << m_Log.toStdString();

    // user.db holds its default tables; pipes.db the user's series only (none yet).
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    CDataBase userDb;
    ASSERT_TRUE(userDb.LoadFile(UserData() + QStringLiteral("user.db")));
    auto children = [](CDataBase& db, const char* table) {
        auto* t = dynamic_cast<CTable*>(db.Get(QLatin1String(table)).MP);
        return t ? t->GetChildren().GetCount() : -1;
    };
    EXPECT_EQ(children(userDb, "PAGE_FIELD_TAB"), 4); // the shipped catalogue has prices
    EXPECT_EQ(children(userDb, "VARIOUS_TAB"), 2);
    EXPECT_GT(children(userDb, "RADNOMCOND_TAB"), 0);
    EXPECT_EQ(children(userDb, "PAGE_SETUP_TAB"), 0);
    CDataBase pipesDb;
    ASSERT_TRUE(pipesDb.LoadFile(UserData() + QStringLiteral("pipes.db")));
    EXPECT_EQ(children(pipesDb, "PIPE_TAB"), 0);
}

// The libraries that only later commands need (transfers, table signatures, archives, the
// password store) are not loaded by a start: the dynamic loader's own account names none of them.
TEST_F(StartupProcess, AStartLoadsNoLibraryOnlyALaterCommandNeeds)
{
    qputenv("LD_DEBUG", "libs");
    const bool ended = Run({});
    qunsetenv("LD_DEBUG");
    ASSERT_TRUE(ended) << m_Log.right(4000).toStdString();
    EXPECT_EQ(m_ExitCode, 0);
    ASSERT_TRUE(m_Log.contains(QLatin1String("calling init:"))) << "no account of the loader";
    for (const char* lib : {"/libcurl.so", "/libsodium.so", "/libzip.so", "/libsecret-1.so", "/libgio-2.0.so"}) {
        const qsizetype at = m_Log.indexOf(QLatin1String(lib));
        EXPECT_EQ(at, -1) << lib << ": " << m_Log.mid(std::max<qsizetype>(0, at - 200), 300).toStdString();
    }
}

TEST_F(StartupProcess, OnlyTheProgramsOwnQuickAccessToolbarSurvivesAStart)
{
    const QString profile = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    const struct {
        const char* commands; // count, then 32-bit commands, little-endian hexadecimal
        bool kept;
    } cases[] = {{"04008C2300008D2300008E23000091230000", true}, {"02008D2300008C230000", false}};
    for (const auto& c : cases) {
        WriteFile(profile, QByteArray("[Workspace/MFCRibbonBar-59398]\nQuickAccessToolbarCommands=") + c.commands + "\n");
        ASSERT_TRUE(Run({})) << m_Log.toStdString();
        EXPECT_EQ(Read(profile).contains(QByteArray("QuickAccessToolbarCommands=") + c.commands), c.kept) << c.commands;
    }
}

TEST_F(StartupProcess, HubsWithoutTheirPicturesEndTheStart)
{
    ASSERT_TRUE(QDir(m_Install + QStringLiteral("/OSTRELL")).removeRecursively());
    ASSERT_TRUE(Run({}, QString(), false)) << m_Log.toStdString(); // no window keeps it running
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 22279"))) << m_Log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(UserData() + QStringLiteral("user.db")));
}

// An update killed while it swapped files is undone at the next start, and the user is told.
TEST_F(StartupProcess, AnInterruptedUpdateIsUndoneAndTheUserTold)
{
    const QString target = m_Install + QStringLiteral("/DATA/notes.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The journal of a run that died mid-swap: written by a process that is gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CInstallJournal journal(m_Install);
        const bool ok = journal.Begin({{target, true}}, {}) && journal.SetState(CInstallJournal::EState::Swapping)
                        && ::link(QFile::encodeName(target).constData(), QFile::encodeName(InstallBackupPath(target)).constData()) == 0;
        QFile f(InstallTempPath(target));
        const bool written = f.open(QIODevice::WriteOnly) && f.write("new") == 3;
        f.close();
        ::_exit(ok && written && ::rename(QFile::encodeName(InstallTempPath(target)).constData(), QFile::encodeName(target).constData()) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(Run({})) << m_Log.toStdString();
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 31781: An update of Tarvello was interrupted and has been undone")))
        << m_Log.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Told once: the next start finds nothing to undo.
    ASSERT_TRUE(Run({}));
    EXPECT_FALSE(m_Log.contains(QLatin1String("message 31781"))) << m_Log.toStdString();
}

TEST_F(StartupProcess, MarketKeyIsTenTrimmedBytesWithoutPathCharacters)
{
    const struct {
        QByteArray key;
        QString folder; // empty: refused with 22292
    } cases[] = {{"ABCDEFGHIJK", QStringLiteral("ABCDEFGHIJ")}, {"  GB \n", QStringLiteral("GB")},
                 {"    ", QString()}, {"", QString()}, {"../x", QString()}, {"a/b", QString()}, {"A\x01" "B", QString()}};
    for (const auto& c : cases) {
        WriteKey(c.key);
        ASSERT_TRUE(Run({})) << c.key.toStdString() << m_Log.toStdString();
        EXPECT_EQ(m_Log.contains(QLatin1String("message 22292")), c.folder.isEmpty()) << c.key.toStdString() << m_Log.toStdString();
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(UserData(c.folder) + QStringLiteral("user.db"))) << c.key.toStdString();
        }
    }
    EXPECT_EQ(QDir(m_Dir.path() + QStringLiteral("/home/Documents/Tarvello")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("ABCDEFGHIJ"), QStringLiteral("GB")}));
}

TEST_F(StartupProcess, RegisterAndASecondStartEndWithoutWindowHandingOverItsFile)
{
    // Without the exit switch a shown window keeps the process running: ending is windowless.
    ASSERT_TRUE(Run({QStringLiteral("Register")}, QString(), false)) << m_Log.toStdString();
    EXPECT_TRUE(Read(m_Dir.path() + QStringLiteral("/data/applications/tarvello.desktop")).contains("MimeType=application/x-wbl;"));
    EXPECT_TRUE(Read(m_Dir.path() + QStringLiteral("/data/mime/packages/tarvello-wbl.xml")).contains("*.wbl"));

    // The registering run wrote the profile already; only the first's own write may tell that
    // it holds the instance (taken before the profile is written).
    const QString profile = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    ASSERT_TRUE(!QFileInfo::exists(profile) || QFile::remove(profile));
    QProcess first;
    first.setProcessEnvironment(Environment(QString(), false));
    first.start(m_Install + QStringLiteral("/Tarvello"), QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    // Running once it has written its profile at start (the window is then shortly shown).
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(profile); }, 120000));
    QThread::msleep(500);
    EXPECT_TRUE(Run({}, QString(), false)) << m_Log.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // A second start with a file hands it over: the running one opens it (and refuses it, as
    // it is no project); a name of no file is not handed over.
    const QString notes = m_Dir.path() + QStringLiteral("/Notes.wbl");
    WriteFile(notes, "only some text, no project");
    EXPECT_TRUE(Run({QStringLiteral("Gone.wbl")}, QString(), false)) << m_Log.toStdString();
    EXPECT_TRUE(Run({notes}, QString(), false)) << m_Log.toStdString();
    QByteArray firstLog;
    EXPECT_TRUE(WaitUntil([&] {
        firstLog += first.readAllStandardError();
        return firstLog.contains("message 21686: The file 'Notes.wbl' is not a valid Tarvello file.");
    }, 60000)) << firstLog.toStdString();
    EXPECT_FALSE(firstLog.contains("Gone.wbl")) << firstLog.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

// The second start ends on the first one's acknowledgement, not on a clock: while the first
// cannot answer (stopped) the second waits; once it runs again the second ends at once, and
// the file is opened exactly once.
TEST_F(StartupProcess, ASecondStartEndsWhenTheFirstHasAcknowledgedItsFile)
{
    const QString profile = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    QProcess first;
    first.setProcessEnvironment(Environment(QString(), false));
    first.start(m_Install + QStringLiteral("/Tarvello"), QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(profile); }, 120000));
    QThread::msleep(500);
    const QString notes = m_Dir.path() + QStringLiteral("/Notes.wbl");
    WriteFile(notes, "only some text, no project");

    // A plain hand-over, as a user makes it: its wall time is the figure to watch.
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(Run({notes}, QString(), false)) << m_Log.toStdString();
    std::printf("[ answer ] a second start handed its file over and ended after %lld ms\n",
                static_cast<long long>(wall.elapsed()));

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    QProcess second;
    ASSERT_NO_FATAL_FAILURE(HandOverWhileStopped(first, second, notes, 1500));

    // The first opened (and refused) the file once per start that handed it over.
    QByteArray firstLog;
    const QByteArray refused = "message 21686: The file 'Notes.wbl' is not a valid Tarvello file.";
    EXPECT_TRUE(WaitUntil([&] {
        firstLog += first.readAllStandardError();
        return firstLog.count(refused) >= 2;
    }, 60000)) << firstLog.toStdString();
    QThread::msleep(300);
    firstLog += first.readAllStandardError();
    EXPECT_EQ(firstLog.count(refused), 2) << firstLog.toStdString();
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
}

TEST_F(StartupProcess, NewerUserFileIsRefusedWithTheChoiceToStartAfresh)
{
    const QString path = UserData() + QStringLiteral("user.db");
    const QByteArray newer = QByteArray("\x03\x12", 2) + QByteArray(64, '\0'); // 4611
    // Cancel: the program ends, the file is untouched.
    WriteFile(path, newer);
    ASSERT_TRUE(Run({}, QStringLiteral("23843=2"), false)) << m_Log.toStdString();
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 23843"))) << m_Log.toStdString();
    EXPECT_EQ(Read(path), newer);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
    // An unreadable one of under two bytes: the same question.
    WriteFile(path, QByteArray("\x01", 1));
    ASSERT_TRUE(Run({}, QStringLiteral("23843=2"), false));
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 23843"))) << m_Log.toStdString();
    // OK: the file goes to ".bad", a restarted copy starts with a new user.db.
    WriteFile(path, newer);
    ASSERT_TRUE(Run({}, QStringLiteral("23843=1"), true)) << m_Log.toStdString();
    EXPECT_EQ(Read(path + QStringLiteral(".bad")), newer);
    ASSERT_TRUE(WaitUntil([&] { return Read(path).size() >= 2 && Read(path) != newer; }, 60000)) << "no restart wrote user.db";
    const QByteArray fresh = Read(path);
    EXPECT_EQ(quint8(fresh[0]) | (quint8(fresh[1]) << 8), 4610);
}


TEST_F(StartupProcess, MaintainersReportsEndTheProgramWithoutWindow)
{
    // Without the exit switch a shown window would keep the process running.
    ASSERT_TRUE(Run({QStringLiteral("FilterView")}, QString(), false)) << m_Log.toStdString();
    EXPECT_EQ(m_ExitCode, 0);
    const QByteArray view = Read(m_Install + QStringLiteral("/FilterView.txt"));
    // UTF-16LE without byte-order mark, one line per group after the header.
    EXPECT_TRUE(view.startsWith(QByteArray("T\0a\0b\0l\0e\0;\0", 12))) << view.left(16).toHex().toStdString();
    EXPECT_GT(view.count(QByteArray("\r\0\n\0", 4)), 10);
    // The catalogue built at start is not written again at exit when nothing changed it.
    EXPECT_FALSE(m_Log.contains(QLatin1String("written again"))) << m_Log.toStdString();

    const QString root = m_Dir.path() + QStringLiteral("/doc/");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("de/cat")));
    WriteFile(root + QStringLiteral("de/cat/nobody_de.pdf"), "%PDF");
    ASSERT_TRUE(Run({QStringLiteral("CrossVerifyDocDB"), QStringLiteral("de"), root}, QString(), false)) << m_Log.toStdString();
    EXPECT_TRUE(Read(root + QStringLiteral("DocDBMissingFiles.txt")).startsWith(QByteArray("L\0a\0n\0g\0", 8)));
    EXPECT_TRUE(Read(root + QStringLiteral("DocDBMissingDBEntry.txt")).endsWith(QByteArray("n\0o\0b\0o\0d\0y\0\r\0\n\0", 16)));
    // A language code that leaves its folder is refused, and nothing is written.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("DocDBMissingFiles.txt")));
    ASSERT_TRUE(Run({QStringLiteral("CrossVerifyDocDB"), QStringLiteral("../de"), root}, QString(), false)) << m_Log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("DocDBMissingFiles.txt")));
    EXPECT_TRUE(m_Log.contains(QLatin1String("\"../de\" is no language code"))) << m_Log.toStdString();
}

TEST_F(StartupProcess, CompiledCatalogueIsWrittenAgainAtExitOnlyWhenChanged)
{
    // A currency of the user's other than the catalogue's changes the built catalogue.
    WriteFile(m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini"), "[Currency]\nID=CUR_TEST\n");
    ASSERT_TRUE(Run({QStringLiteral("FilterView")}, QString(), false)) << m_Log.toStdString();
    EXPECT_TRUE(m_Log.contains(QLatin1String("written again"))) << m_Log.toStdString();
    EXPECT_TRUE(Read(m_Install + QStringLiteral("/DATA/KELDB.DB")).contains(QByteArray("C\0U\0R\0_\0T\0E\0S\0T\0", 16)));
}
} // namespace

TEST_F(StartupProcess, AProjectFileOnTheCommandLineIsCheckedBeforeTheWindowComesUp)
{
    const QString notes = m_Dir.path() + QStringLiteral("/Notes.wbl");
    WriteFile(notes, "only some text, no project");
    ASSERT_TRUE(Run({notes})) << m_Log.toStdString();
    EXPECT_EQ(m_ExitCode, 0);
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 21686: The file 'Notes.wbl' is not a valid Tarvello file.")))
        << m_Log.toStdString();
    // A file that is not there: its bare name.
    ASSERT_TRUE(Run({m_Dir.path() + QStringLiteral("/Gone.wbl")})) << m_Log.toStdString();
    EXPECT_TRUE(m_Log.contains(QLatin1String("message 23660: The file Gone.wbl doesn't exist"))) << m_Log.toStdString();
}

namespace {
QByteArray Utf16Le(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}
} // namespace

// A "morvady.new" waiting in the installation goes in through Strennix (here a stand-in that
// records its arguments and moves the file) only when the installed, verified table lists its
// SHA-256; any other is deleted and the log says why.
TEST_F(StartupProcess, AWaitingUpdaterGoesInOnlyWithTheListedSha256)
{
    ASSERT_GE(sodium_init(), 0);
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0'), secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    WriteFile(m_Install + QStringLiteral("/morvady.pub"), publicKey);
    const QByteArray listed = "#!/bin/sh\n# the new updater\n";
    const QString record = m_Dir.path() + QStringLiteral("/strennix.txt");
    WriteFile(m_Install + QStringLiteral("/strennix"),
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + "'\nmv \"$1\" \"$2\"\n");
    QFile::setPermissions(m_Install + QStringLiteral("/strennix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString crc = QStringLiteral("%1").arg(CalcCrc32(listed), 8, 16, QChar(u'0')).toUpper();
    const QByteArray table =
        TableHeaderLine({QStringLiteral("sft-qor.txt"), QStringLiteral("DEMO"), 3, QDate(2026, 1, 2)})
        + Utf16Le(QStringLiteral("morvady.new;morvady.new;1.0.0;%1;1.0.0;01/01/2020-00:00:00;99.99.99;%2;%3\r\n")
                      .arg(listed.size())
                      .arg(crc, QString::fromLatin1(QCryptographicHash::hash(listed, QCryptographicHash::Sha256).toHex())));
    QByteArray sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(table.constData()), table.size(),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    WriteFile(m_Install + QStringLiteral("/hft-qor.txt"), table);
    WriteFile(m_Install + QStringLiteral("/hft-qor.txt.sig"), sig);
    const QString updater = m_Install + QStringLiteral("/morvady");
    const QString waiting = m_Install + QStringLiteral("/morvady.new");

    // Another content: deleted, the old updater stays, Strennix is not started.
    WriteFile(updater, "#!/bin/sh\n# the old updater\n");
    WriteFile(waiting, "#!/bin/sh\n# someone else's program\n");
    ASSERT_TRUE(Run({})) << m_Log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(waiting));
    EXPECT_EQ(Read(updater), QByteArray("#!/bin/sh\n# the old updater\n"));
    EXPECT_TRUE(m_Log.contains(QLatin1String("its SHA-256 is not the one the installed file table lists")))
        << m_Log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(record));

    // The listed content: moved in place of the updater beside it.
    WriteFile(waiting, listed);
    ASSERT_TRUE(Run({})) << m_Log.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Read(updater) == listed; }, 30000)) << m_Log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(waiting));
    EXPECT_EQ(Read(record), (waiting + u'\n' + updater + QStringLiteral("\ntrue\n")).toLocal8Bit());
}

namespace {

// Counts the saves of the files named name in the watched folders: each save links or renames
// a new file to the name.
class CSaveCounter {
public:
    CSaveCounter() : m_Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~CSaveCounter()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    bool Watch(const QString& folder)
    {
        const int wd = ::inotify_add_watch(m_Fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
        if (wd < 0)
            return false;
        m_Folders[wd] = folder;
        return true;
    }
    // The saves seen since the last call, by folder.
    QMap<QString, int> Saves(const QByteArray& name)
    {
        QMap<QString, int> saves;
        for (const QString& folder : m_Folders)
            saves[folder] = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(m_Fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && name == e->name)
                    ++saves[m_Folders.value(e->wd)];
                p += sizeof(inotify_event) + e->len;
            }
        }
        return saves;
    }

private:
    int m_Fd;
    QMap<int, QString> m_Folders;
};
} // namespace

// A second start made while the first is still starting (it holds the instance but has not
// painted its window, nor saved its profile) waits for it and hands its file over once.
TEST_F(StartupProcess, ASecondStartDuringTheFirstsStartHandsItsFileOver)
{
    const QString profile = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    const QString notes = m_Dir.path() + QStringLiteral("/Notes.wbl");
    WriteFile(notes, "only some text, no project");
    const QDir runtime(m_Dir.path() + QStringLiteral("/runtime"));
    QProcess first;
    first.setProcessEnvironment(Environment(QString(), false));
    first.start(m_Install + QStringLiteral("/Tarvello"), QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    // Held as soon as the first has taken the instance, long before its window is painted: the
    // lock file names its holder only once the lock is taken (a file merely made may still go to
    // whichever start locks it first).
    const QByteArray holder = QByteArray::number(first.processId()) + '\n';
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString& lock : runtime.entryList({QStringLiteral("QuorraSynchObj-*.lock")}, QDir::Files))
            if (Read(runtime.filePath(lock)).startsWith(holder))
                return true;
        return false;
    }, 120000));
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    EXPECT_FALSE(QFileInfo::exists(profile)) << "the first start was already through";

    QProcess second;
    ASSERT_NO_FATAL_FAILURE(HandOverWhileStopped(first, second, notes, 1000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    QByteArray firstLog;
    const QByteArray refused = "message 21686: The file 'Notes.wbl' is not a valid Tarvello file.";
    EXPECT_TRUE(WaitUntil([&] {
        firstLog += first.readAllStandardError();
        return firstLog.contains(refused);
    }, 60000)) << firstLog.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished();
    }
    firstLog += first.readAllStandardError();
    EXPECT_EQ(firstLog.count(refused), 1) << firstLog.toStdString();
}

// A start saves each of the two profile files once, when its window has been painted, and its
// shutdown the own profile once more: the values of every step of the start are saved together
// (each step once cost a save, each value before that).
// A first start with the release notes shipped shows them over the window and waits for the
// user; what the start wrote is on disk meanwhile, and the instance takes a second start's file.
TEST_F(StartupProcess, TheReleaseNotesOfAFirstStartDoNotHoldItsProfileBack)
{
    ASSERT_TRUE(CopyTree(QStringLiteral(TARVELLO_DATA_DIR) + QStringLiteral("/Help"), m_Install + QStringLiteral("/Help")));
    const QString profile = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    QProcess first;
    first.setProcessEnvironment(Environment(QString(), false));
    first.start(m_Install + QStringLiteral("/Tarvello"), QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray firstLog;
    const bool written = WaitUntil([&] {
        firstLog += first.readAllStandardError();
        return Read(profile).contains("Project Directory=");
    }, 120000);
    EXPECT_TRUE(written) << firstLog.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // The notes were shown: the page is in the help folder, not yet marked as read.
    EXPECT_TRUE(QFileInfo::exists(m_Dir.path() + QStringLiteral("/home/Documents/Tarvello/Help/NewIn.htm")));
    if (written) {
        const QString notes = m_Dir.path() + QStringLiteral("/Notes.wbl");
        WriteFile(notes, "only some text, no project");
        EXPECT_TRUE(Run({notes}, QString(), false)) << m_Log.toStdString();
        EXPECT_TRUE(WaitUntil([&] {
            firstLog += first.readAllStandardError();
            return firstLog.contains("Notes.wbl is not opened while a dialog is open.");
        }, 60000)) << firstLog.toStdString();
    }
    first.kill();
    first.waitForFinished();
}

TEST_F(StartupProcess, AStartSavesEachProfileFileOnce)
{
    const QString own = m_Dir.path() + QStringLiteral("/config/Norvellia/DEMO");
    const QString registry = m_Dir.path() + QStringLiteral("/config/Tarvello");
    CSaveCounter counter;
    for (const QString& folder : {own, registry})
        ASSERT_TRUE(QDir().mkpath(folder) && counter.Watch(folder)) << qPrintable(folder);
    // The first start writes both; a second one may find nothing new to save in one of them.
    for (const int start : {1, 2}) {
        ASSERT_TRUE(Run({})) << m_Log.toStdString();
        const QMap<QString, int> saves = counter.Saves("Tarvello.ini");
        EXPECT_LE(saves[own], 2) << "start " << start;
        EXPECT_LE(saves[registry], 1) << "start " << start;
        if (start == 1) {
            EXPECT_GE(saves[own], 1);
            EXPECT_GE(saves[registry], 1);
        }
    }
    // What the start wrote is all there.
    const QByteArray profile = Read(own + QStringLiteral("/Tarvello.ini"));
    for (const char* value : {"Project Directory=", "Maintain files=1", "Language=", "PHYS_WATERHARDNESS=", "Placement="})
        EXPECT_TRUE(profile.contains(value)) << value << "\n" << profile.toStdString();
    EXPECT_TRUE(Read(registry + QStringLiteral("/Tarvello.ini")).contains("Auto Update=1"));
}
