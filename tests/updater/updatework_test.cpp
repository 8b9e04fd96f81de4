// Whole runs of the update worker against an offline kit and the local update server.
#include "core/checksum.h"
#include "core/filetable.h"
#include "core/installjournal.h"
#include "core/tablesignature.h"
#include "core/singleinstance.h"
#include "platform/useraccess.h"
#include "updater/download.h"
#include "updater/fixedwait.h"
#include "updater_support.h"

#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>
#include <map>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <sodium.h>
#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits for a forked child; one that has not ended after a minute is killed. A child forked from
// this threaded test process can block for good on a lock another thread held at the fork: a
// kill at that moment is one more kill at some step, which the installation must survive too.
pid_t WaitForChildOrKill(pid_t child, int* status)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // WNOHANG makes waitpid return 0 at once while the child still runs, so the loop can watch
        // the clock between looks; a plain blocking wait could hold up the whole test program.
        const pid_t ended = ::waitpid(child, status, WNOHANG);
        // A non-zero result is either the child's id or -1 for a failed wait. Both end the loop,
        // so the caller has to compare the result with the id it got from fork.
        if (ended != 0)
            return ended;
        // The timer counts milliseconds, so 60000 is the minute after which the child is given up.
        if (waited.elapsed() > 60000) {
            ::kill(child, SIGKILL);
            // This wait may block, because SIGKILL cannot be caught or ignored. It also reaps the
            // child, and the status it fills in reads as "ended by SIGKILL", just as for a kill
            // the test planned.
            return ::waitpid(child, status, 0);
        }
        ::usleep(10000);
    }
}

// The recording progress with the hooks a run's script needs.
class CScriptedProgress : public CRecordingProgress {
public:
    void AppendStep(const QString& action, const QString& status, EStepPicture picture) override
    {
        // The base class is called before the hook, so whatever it records for this step is in
        // place when the script runs.
        CRecordingProgress::AppendStep(action, status, picture);
        if (onStep)
            onStep(action, status, picture);
    }
    void UpdateStep(const QString& prefix, const QString& action, const QString& status, EStepPicture picture) override
    {
        CRecordingProgress::UpdateStep(prefix, action, status, picture);
        // The hook gets the prefix that selects the row, not the new action text, so a script can
        // compare its first argument with a fixed row name such as "Database files".
        if (onStep)
            onStep(prefix, status, picture);
    }
    // The flag is raised by ShowForUser on the worker's side and cleared by the silent test from
    // another thread, which stands for the user's click.
    bool IsWaitingForUser() const override { return waiting; }
    bool ShowForUser() override
    {
        // Unless a test sets silent, the answer is false and the waiting flag stays down, so an
        // ordinary run is not held up here.
        if (!silent)
            return false;
        // The flag is raised before the method returns, so a question to IsWaitingForUser right
        // after it already gets the answer true.
        waiting = true;
        return true;
    }
    int AskCloseApplication() override
    {
        // Counted before the hook runs, so the hook sees the number of the present ask: during the
        // third ask it reads 3.
        ++asksToClose;
        if (onAskClose)
            onAskClose();
        // The answer is the same each time. WaitsUntilTarvelloHasEnded relies on the run asking
        // again after it and still ending with 0 once the other program is gone.
        return IDCANCEL;
    }
    int ReportFolderNotCreated(const QString&) override
    {
        // Folder failures and files in use have separate counters, so a test can tell which of the
        // two questions the worker put.
        ++folderReports;
        return IDOK;
    }
    int AskFileInUse(const QString& path) override
    {
        ++asksInUse;
        // Without a hook the answer is Cancel, so a test that forgets to set one ends in the undo
        // path and does not retry without end.
        return onFileInUse ? onFileInUse(path) : IDCANCEL;
    }
    // Final status of the row whose action begins with the text.
    const SStep* Row(const QString& prefix) const
    {
        // Rows are compared by the start of their action and the first match wins. The result
        // points into steps, so it must not be kept over a clear() or further rows.
        for (const SStep& s : steps)
            if (s.action.startsWith(prefix))
                return &s;
        // Null is a regular answer: tests use it to show that a category got no row at all.
        return nullptr;
    }

    // A hook stays set for later runs of the same test until it is replaced or set to nullptr.
    // Hooks capture locals of the test body by reference, so none may be called once those locals
    // are gone.
    std::function<void(const QString&, const QString&, EStepPicture)> onStep; // worker thread
    std::function<void()> onAskClose;
    std::function<int(const QString&)> onFileInUse;
    // A plain bool is enough here, because it is set before the run starts and not changed while
    // the worker is at work.
    bool silent = false;
    // This flag and the counters below are touched by the worker while the test's own threads read
    // or clear them, hence the atomics.
    std::atomic<bool> waiting{false};
    std::atomic<int> asksToClose{0};
    std::atomic<int> asksInUse{0};
    std::atomic<int> folderReports{0};
};

// Upper-case hex is the form used in the table lines. The SHA-256 failure case finds the hash in a
// finished line by building the same text again, so both must go through this helper.
QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

// Table names are relative to the source's root. The same text serves as a path below "src" when a
// table is published and as the name the worker is asked to fetch.
const QString kProgramTable = QStringLiteral("tarvello/xx/sft-qor.txt");
const QString kInstrumentTable = QStringLiteral("vantrix/xx/sft-vantrix.txt");

// An installation "inst", its update source "src" (an offline kit, and the server's root), and
// a key pair whose public half the installation trusts.
class UpdateWorkTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // sodium_init returns 1 when the library was set up before, which is normal for the second
        // and later tests of one process; only a negative result is a failure.
        ASSERT_GE(sodium_init(), 0);
        // With the scale at 0 the fixed waits cost the tests no time. The setting lives outside
        // the fixture, so TearDown has to put it back to 1 for whatever runs next in this process.
        SetFixedWaitScale(0);
        m_App.m_bPortable = true;
        m_App.m_strCurrentDir = m_Dir.path() + u'/';
        m_App.m_strAppName = QStringLiteral("Tarvello");
        // This is the market Publish writes into table headers by default. The failure table has a
        // case with "YY" to show that a validly signed table for another market is refused.
        m_App.m_strMarketKey = QStringLiteral("XX");
        // Both folder names end with a slash, so file names are simply appended to them. Where a
        // path without the slash is needed, the tests go through QDir::cleanPath.
        m_strInstall = MakeFolder(QStringLiteral("inst")) + u'/';
        m_strSource = MakeFolder(QStringLiteral("src")) + u'/';
        // libsodium writes the keys straight into these arrays, so they must have their full size
        // before the call.
        m_PublicKey.resize(crypto_sign_PUBLICKEYBYTES);
        m_SecretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_PublicKey.data()),
                            reinterpret_cast<unsigned char*>(m_SecretKey.data()));
        // The key is stored as raw bytes inside the installation. A test that wipes the folder has
        // to write it again, because the tables it publishes are signed with the matching secret
        // half.
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
    }
    void TearDown() override
    {
        // Restored before the base class tears down, so that nothing after this test runs with
        // waits cut to zero.
        SetFixedWaitScale(1);
        UpdaterTest::TearDown();
    }

    // A file of the source and its table line: name on the source, install path, content.
    QString Offer(const QString& name, const QString& installPath, const QByteArray& content,
                  const char* version = "2.0.0", const char* compat = "1.0.0")
    {
        // This puts the file on the source but not into any table; the source offers it only when
        // the returned line goes through Publish.
        Write(QStringLiteral("src/") + name, content);
        // An offered file has version 2.0.0 by default while Line and Installed write 1.0.0, so an
        // offer counts as newer than an installed file unless the test passes "1.0.0" itself.
        return Line(name, installPath, content, version, compat);
    }
    // Only builds the text and writes no file. A test can therefore list a file the source does
    // not hold, which makes any attempt to fetch it visible as a failure.
    static QString Line(const QString& name, const QString& installPath, const QByteArray& content,
                        const char* version = "1.0.0", const char* compat = "1.0.0")
    {
        // The number is padded with zeros to eight digits, so a CRC of 0x1a2b becomes "00001A2B".
        // The wrong-CRC case searches for exactly this form.
        const QString crc = QStringLiteral("%1").arg(CalcCrc32(content), 8, 16, QChar(u'0')).toUpper();
        // Nine fields, counted from 0: name, install path, version, size, compatibility version,
        // date, the fixed "99.99.99", CRC-32 at 7 and SHA-256 at 8. Empty content is listed with
        // size 1, because the size is never written below that. The line ends with CR LF, so lines
        // can be joined with a plus.
        return name + u';' + installPath + u';' + QLatin1String(version) + u';'
               + QString::number(std::max<qsizetype>(content.size(), 1)) + u';' + QLatin1String(compat)
               + QStringLiteral(";01/01/2020-00:00:00;99.99.99;") + crc + u';'
               + Hex(QCryptographicHash::hash(content, QCryptographicHash::Sha256)) + QStringLiteral("\r\n");
    }
    // A source table with its header and signature.
    void Publish(const QString& table, const QString& lines, qint64 serial = 1,
                 const QString& market = QStringLiteral("XX"))
    {
        // The kind in the header is derived from the table's name. Publishing the same name again
        // replaces both table and signature, which the tests use to offer a newer state of the
        // source.
        SignedTable(QStringLiteral("src/") + table, TableKindOf(table), lines, serial, market);
    }
    // A table file (a name below the test's folder) with its header and signature.
    void SignedTable(const QString& name, const QString& kind, const QString& lines, qint64 serial,
                     const QString& market = QStringLiteral("XX"))
    {
        // Header and lines form one run of bytes, and the signature is made over all of it. Kind,
        // market and serial are therefore covered too, and a test that wants a sound signature
        // must change the text before it gets here.
        const QByteArray bytes = TableHeaderLine({kind, market, serial, QDate(2026, 1, 2)}) + Utf16(lines);
        Write(name, bytes);
        // A detached signature is 64 bytes long, and the buffer must have that size before
        // libsodium fills it. Two failure cases append one byte to get a signature of 65.
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                             reinterpret_cast<const unsigned char*>(m_SecretKey.constData()));
        // The signature lies beside its table under the same name with ".sig" added, on the source
        // as well as in the installation after a successful run.
        Write(name + QStringLiteral(".sig"), sig);
    }
    // A file of the installation with its line in the installed program table.
    QString Installed(const QString& installPath, const QByteArray& content, const char* compat = "1.0.0")
    {
        // Table lines use backslashes while the disk uses slashes, so "data\keldb.db" is written
        // to inst/data/keldb.db. The replacement works on a copy, because QString::replace changes
        // its object and the line below needs the original spelling.
        Write(QStringLiteral("inst/") + QString(installPath).replace(u'\\', u'/'), content);
        return Line(QFileInfo(installPath).fileName(), installPath, content, "1.0.0", compat);
    }
    // The installed table is called hft-qor.txt while its source is sft-qor.txt; after a
    // successful run the two hold the same bytes.
    QString InstalledTable() const { return m_strInstall + QStringLiteral("hft-qor.txt"); }
    // The instrument table belongs to the documents side, in a folder named after the market, and
    // not to the installation folder.
    QString InstrumentTable() const { return m_App.GetInstrumentLocalFolder() + QStringLiteral("XX/hft-vantrix.txt"); }
    QByteArray Inst(const QString& name) const { return ReadFile(m_strInstall + name); }

    // One run to its end, over the program table (and the given others).
    int Run(bool offline, QStringList sourceTables = {kProgramTable}, QStringList installedTables = {})
    {
        // An empty list stands for the usual single table. A test with two source tables has to
        // name the installed ones itself; UnequalTableListsAreRefused passes two against one on
        // purpose.
        if (installedTables.isEmpty())
            installedTables = {InstalledTable()};
        // 1 is not a code any test expects, so a worker that never stores its result cannot pass
        // for a success or for a known failure.
        int result = 1;
        CDownload worker(&result);
        // With no server started the address points to port 1 of this machine, which is how the
        // "nothing listening" case gets its failed connection.
        const QString server = m_pServer ? QStringLiteral("http://127.0.0.1:%1").arg(m_pServer->HttpPort())
                                         : QStringLiteral("http://127.0.0.1:1");
        // An offline run gets the kit's folder and an online run an empty one, with the server's
        // address beside it. The last argument hands over m_bRepair, so a test chooses a repair by
        // setting that member before Run.
        EXPECT_TRUE(worker.Start(offline ? m_strSource : QString(), 21, {}, {}, m_strInstall, sourceTables,
                                 installedTables, &m_Progress, QStringLiteral("Tarvello"), offline, server, 0, {}, {},
                                 {}, 2, m_bRepair));
        m_pWorker = &worker;
        QElapsedTimer timer;
        timer.start();
        // The worker runs on its own thread, so the end is polled for, with a minute as the limit;
        // the expectation after the loop turns a worker that is still running into a failure.
        while (worker.m_bRunning && timer.elapsed() < 60000)
            QThread::msleep(2);
        EXPECT_FALSE(worker.m_bRunning);
        // The worker is a local of this method. Clearing the pointer before it is destroyed keeps
        // a later hook from reaching an object that no longer exists.
        m_pWorker = nullptr;
        return result;
    }
    bool StartServer()
    {
        // The source folder becomes the server's root, so a table or file published for the kit is
        // found under the same relative name over HTTP. Run reads the port from this object, and a
        // reset of the pointer takes the next run back to the dead address.
        m_pServer = std::make_unique<CTestUpdateServer>();
        return m_pServer->Start(m_strSource, Path(QStringLiteral("server.log")));
    }
    QStringList Gets() const
    {
        QStringList gets;
        // A request line such as "GET /files/keldb.db ..." is cut at the spaces and its second
        // part kept, giving "/files/keldb.db". A server must have been started, as the pointer is
        // used without a test.
        for (const QString& line : m_pServer->Requests())
            if (line.startsWith(QLatin1String("GET ")))
                gets.append(line.section(u' ', 1, 1));
        return gets;
    }
    QString Status() const
    {
        // The worker leaves a text for the last page under this settings key; reading it back
        // shows what the user would be told.
        return settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("QAWizardStatus"));
    }
    bool DownloadGone() const { return !QFileInfo::exists(m_strInstall + QStringLiteral("_download")); }
    static mode_t Mode(const QString& path)
    {
        // A file that cannot be examined gives mode 0, which matches none of the expected modes,
        // so a missing file shows up as a plain mismatch. The mask drops the file type and keeps
        // the permission bits.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    CKelUpdateApp m_App;
    QString m_strInstall, m_strSource;
    QByteArray m_PublicKey, m_SecretKey;
    CScriptedProgress m_Progress;
    std::unique_ptr<CTestUpdateServer> m_pServer;
    // Set only while Run is waiting for the worker. Hooks use it to ask for a stop and have to
    // test it for null first.
    CDownload* m_pWorker = nullptr;
    // Handed to the worker by each Run, so it can be changed between two runs of one test.
    bool m_bRepair = false;
};

} // namespace

TEST_F(UpdateWorkTest, InstallsWhatIsNewOrChangedFromKitAndServer)
{
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "kit" : "server");
        // Both passes start from the same installation. Deleting the folder also deletes the
        // public key, which is why it is written again here.
        QDir(m_strInstall).removeRecursively();
        MakeFolder(QStringLiteral("inst"));
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        // Three starting points: the database will be offered in a newer version, old.txt is
        // missing from the source, and same.txt has the same line on both sides.
        const QString installed = Installed(QStringLiteral("data\\keldb.db"), "old database")
                                  + Installed(QStringLiteral("old.txt"), "dropped by the source")
                                  + Installed(QStringLiteral("same.txt"), "unchanged");
        // This table is bare lines without header or signature, so the run also shows that an
        // installation with such a table can be updated to a signed one.
        Write(QStringLiteral("inst/hft-qor.txt"), Utf16(installed));
        ::chmod(QFile::encodeName(m_strInstall + QStringLiteral("old.txt")).constData(), 0444);
        ::chmod(QFile::encodeName(m_strInstall + QStringLiteral("data/keldb.db")).constData(), 0600);
        // The name has no extension, so the shebang line is what sets this file apart: mode 0755
        // is expected for it below, and 0644 for the plain text of the manual.
        const QByteArray tool = "#!/bin/sh\necho tool\n";
        // same.txt is listed with Line and not with Offer, so the source does not hold the file.
        // An attempt to fetch the unchanged file would therefore fail the run.
        Publish(kProgramTable, Offer(QStringLiteral("files/keldb.db"), QStringLiteral("data\\keldb.db"), "new database")
                                   + Offer(QStringLiteral("files/manual.pdf"), QStringLiteral("doc\\en\\manual.pdf"), "manual")
                                   + Offer(QStringLiteral("files/tool"), QStringLiteral("bin\\tool"), tool)
                                   + Offer(QStringLiteral("files/pipes.db"), QStringLiteral("data\\pipes.db"), "pipes")
                                   + Line(QStringLiteral("same.txt"), QStringLiteral("same.txt"), "unchanged"));
        if (!offline) {
            ASSERT_TRUE(StartServer());
        }
        // Row returns the first match, so rows left from the pass before would hide the ones of
        // this run.
        m_Progress.steps.clear();

        EXPECT_EQ(Run(offline), 0);
        EXPECT_EQ(Inst(QStringLiteral("data/keldb.db")), "new database");
        EXPECT_EQ(Inst(QStringLiteral("doc/en/manual.pdf")), "manual");
        EXPECT_EQ(Inst(QStringLiteral("bin/tool")), tool);
        EXPECT_EQ(Inst(QStringLiteral("data/pipes.db")), "pipes");
        EXPECT_EQ(Inst(QStringLiteral("same.txt")), "unchanged");
        // The file was made read-only above. Removing a file needs rights on its folder and not on
        // the file, so its mode must not keep it in place.
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("old.txt")));
        // The fetched table and its signature are the installed ones now.
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), ReadFile(m_strSource + kProgramTable));
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt.sig")), ReadFile(m_strSource + kProgramTable + QStringLiteral(".sig")));
        // A replaced file keeps its mode; new ones get theirs by content.
        EXPECT_EQ(Mode(m_strInstall + QStringLiteral("data/keldb.db")), 0600u);
        EXPECT_EQ(Mode(m_strInstall + QStringLiteral("bin/tool")), 0755u);
        EXPECT_EQ(Mode(m_strInstall + QStringLiteral("doc/en/manual.pdf")), 0644u);
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("ErrorList.txt")));
        EXPECT_TRUE(DownloadGone());
        EXPECT_EQ(Status(), QStringLiteral("Success"));
        // The listing includes hidden files, so a backup or a waiting file left in the folder
        // would show up as an extra name.
        EXPECT_EQ(QDir(m_strInstall + QStringLiteral("data")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("keldb.db"), QStringLiteral("pipes.db")}));
        // One row per category, each counted down to "Downloaded".
        for (const char* category : {"Database files", "Documentation files", "Executable and other data files"}) {
            const auto* row = m_Progress.Row(QLatin1String(category));
            ASSERT_TRUE(row) << category;
            EXPECT_EQ(row->status, QStringLiteral("Downloaded")) << category;
            EXPECT_EQ(row->picture, kStepDone) << category;
        }
        EXPECT_FALSE(m_Progress.Row(QStringLiteral("Addins files")));
        ASSERT_TRUE(m_Progress.Row(QStringLiteral("Install components")));
        EXPECT_EQ(m_Progress.Row(QStringLiteral("Install components"))->status, QStringLiteral("Done"));
        // The worker must report each state once and in this order. The list is emptied at the end
        // of the pass, or the second one would see eight entries.
        EXPECT_EQ(m_Progress.states, (std::vector<int>{0, 1, 2, 3}));
        m_pServer.reset();
        m_Progress.states.clear();
    }
}

// An installation the package manager made: its table (the generator's first line) lists what the
// package holds. The update takes only what the source has newer or different, and leaves the
// package's files the source does not list to the package manager; a source's table drops them.
TEST_F(UpdateWorkTest, APackagesFilesAreUpdatedButNeverRemoved)
{
    for (const bool package : {true, false}) {
        SCOPED_TRACE(package ? "the package's table" : "a source's table");
        QDir(m_strInstall).removeRecursively();
        MakeFolder(QStringLiteral("inst"));
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        // The spelling differs from the source's on purpose: "DATA\QorRc.xml" here and
        // "data\qorrc.xml" there, with the same content and version. The run must see one and the
        // same file, neither fetch it nor lay a second copy beside it.
        const QString lines = Installed(QStringLiteral("DATA\\KELDB.DB"), "packaged database")
                              + Installed(QStringLiteral("DATA\\QorRc.xml"), "packaged texts")
                              + Installed(QStringLiteral("pelvorn"), "packaged launcher");
        // The generator's first line is the one difference between the two passes. With it the
        // table counts as the package's, without it the same lines are read as a source's table.
        const QString first =
            package ? PackageTableFirstLine(QStringLiteral("tarvello"), QStringLiteral("1.0.0.1")) : QString();
        Write(QStringLiteral("inst/hft-qor.txt"), Utf16(first + lines));
        Publish(kProgramTable,
                Offer(QStringLiteral("files/keldb.db"), QStringLiteral("DATA\\KELDB.DB"), "newer database")
                    + Offer(QStringLiteral("files/qorrc.xml"), QStringLiteral("data\\qorrc.xml"), "packaged texts",
                            "1.0.0"));
        // The run goes through the server and not the kit, because the server's request list shows
        // which files were really fetched.
        ASSERT_TRUE(StartServer());

        EXPECT_EQ(Run(false), 0);
        EXPECT_EQ(Inst(QStringLiteral("DATA/KELDB.DB")), "newer database");
        EXPECT_EQ(Inst(QStringLiteral("DATA/QorRc.xml")), "packaged texts");
        EXPECT_TRUE(Gets().contains(QStringLiteral("/files/keldb.db")));
        EXPECT_FALSE(Gets().contains(QStringLiteral("/files/qorrc.xml"))) << "the package's file is the source's";
        // pelvorn is in the installed table but not on the source. It must stay when the table is
        // the package's (true) and go when it is a source's (false).
        EXPECT_EQ(QFileInfo::exists(m_strInstall + QStringLiteral("pelvorn")), package);
        m_pServer.reset();
    }
}

// Each failure ends with its code and leaves the installation as it was.
TEST_F(UpdateWorkTest, FailuresEndWithTheirCodeAndChangeNothing)
{
    struct SCase {
        const char* name;
        bool offline;
        int code;
        // Called after the basic installation has been laid out, so a case may alter the
        // installation as well as the source.
        std::function<void()> arrange;
        // Null means that the case makes no claim about this text, and the loop then skips the
        // check; the same holds for the status.
        const char* row = nullptr;    // the status of the first row
        const char* status = nullptr; // what the worker leaves for the last page
    };
    const QByteArray fresh = "fresh content";
    // Each offer made here aims at the installed data\keldb.db, so the loop can use one check for
    // all cases: that file must still read "old database".
    const auto offerOne = [&](const QString& name) {
        return Offer(name, QStringLiteral("data\\keldb.db"), fresh);
    };
    // A sound, signed table padded with comments to 10 MiB.
    const auto hugeTable = [&] {
        // The loop runs until the text has 5 << 20, that is 5,242,880 characters. In UTF-16 each
        // takes two bytes, so the table comes to a little over 10 MiB. One real record is in it
        // and the signature is right, which leaves the size as the only reason to refuse it.
        QString lines = offerOne(QStringLiteral("f/keldb.db"));
        const QString comment = QStringLiteral("//") + QString(1000, u'x') + QStringLiteral("\r\n");
        while (lines.size() < (5 << 20))
            lines += comment;
        return lines;
    };
    const SCase cases[] = {
        {"nothing newer", true, -2,
         [&] { Publish(kProgramTable, Line(QStringLiteral("keldb.db"), QStringLiteral("data\\keldb.db"), "old database")); },
         "Done"},
        {"an installed path of the older name, current under the new one", true, -2,
         [&] {
             // The semicolon in the search text limits the change to the install path field. The
             // file itself stays in the tarvello folder, while the table names it under "Quorra
             // 4"; the expected -2 means that both paths are taken for the same file.
             QFile::remove(m_strInstall + QStringLiteral("hft-qor.txt"));
             Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Installed(QStringLiteral("tarvello\\x.txt"), "x").replace(QStringLiteral(";tarvello"), QStringLiteral(";Quorra 4"))));
             Publish(kProgramTable, Line(QStringLiteral("x.txt"), QStringLiteral("tarvello\\x.txt"), "x"));
         },
         "Done"},
        {"a file named _download", true, -3,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             // A plain file takes the place where the download folder has to be made. The run
             // cannot go on and must end with -3.
             Write(QStringLiteral("inst/_download"), "a file");
         },
         "Error l-365"},
        {"a compatibility stop after a collected record", true, -4,
         [&] {
             // The first record could be installed, but the second asks for compatibility 2.0.0
             // while the installed file is 1.0.0. The whole run must stop with -4, and the loop
             // checks that new.txt was not installed on its own.
             Publish(kProgramTable, Offer(QStringLiteral("f/new.txt"), QStringLiteral("new.txt"), "new")
                                          + Offer(QStringLiteral("f/keldb.db"), QStringLiteral("data\\keldb.db"), fresh, "3.0.0", "2.0.0"));
         },
         "Done"},
        {"a file missing from the kit", true, -5,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             // The table still lists the file, so the gap is found only when the file is looked
             // for. From a kit that gives -5; the same gap on the server gives -10 in a later
             // case.
             QFile::remove(m_strSource + QStringLiteral("f/keldb.db"));
         }},
        // A kit file that is there but holds other bytes is refused as unverified, named as the
        // table names it.
        {"a damaged file in the kit", true, -11,
         [&] {
             Publish(kProgramTable, Offer(QStringLiteral("f/keldb.db"), QStringLiteral("DATA\\KELDB.DB"), fresh));
             // "other content" has 13 bytes, just like "fresh content", so the size does not give
             // it away and the checksums have to. The next case covers a file whose size differs
             // already.
             Write(QStringLiteral("src/f/keldb.db"), "other content");
         },
         "Error signature", " Failed to verify : DATA\\KELDB.DB"},
        {"a kit file of another size", true, -11,
         [&] {
             Publish(kProgramTable, Offer(QStringLiteral("f/keldb.db"), QStringLiteral("DATA\\KELDB.DB"), fresh));
             Write(QStringLiteral("src/f/keldb.db"), "other, longer content");
         },
         "Error signature", " Failed to verify : DATA\\KELDB.DB"},
        {"nothing listening", false, -9,
         [&] { Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db"))); },
         "Error l-299"},
        {"a wrong CRC", false, -9,
         [&] {
             // The CRC is changed before the table is signed, so the table itself is accepted, and
             // file and SHA-256 are still right. Only the comparison of the CRC after the download
             // can fail, which gives -9.
             QString line = offerOne(QStringLiteral("f/keldb.db"));
             line.replace(QStringLiteral("%1").arg(CalcCrc32(fresh), 8, 16, QChar(u'0')).toUpper(), QStringLiteral("0BADC0DE"));
             Publish(kProgramTable, line);
             ASSERT_TRUE(StartServer());
         }},
        {"a truncated download", false, -9,
         [&] {
             // Only the name to ask for gains the "_short/" prefix; the file stays under f/ on the
             // disk. The prefix makes the test server cut the answer short, and the cases with
             // "_cut/" and "_huge/" work the same way.
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")).replace(QStringLiteral("f/keldb.db;"), QStringLiteral("_short/f/keldb.db;")));
             ASSERT_TRUE(StartServer());
         }},
        {"a server stopping mid-file", false, -9,
         [&] {
             // The content is large enough for the connection to end in the middle of it. The
             // install path stays data\keldb.db, so the status check shared by the -9 cases fits
             // here too.
             Publish(kProgramTable, Offer(QStringLiteral("f/big.db"), QStringLiteral("data\\keldb.db"), QByteArray(300000, 'b'))
                                          .replace(QStringLiteral("f/big.db;"), QStringLiteral("_cut/f/big.db;")));
             ASSERT_TRUE(StartServer());
         }},
        {"a file answered with 256 MiB", false, -9,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")).replace(QStringLiteral("f/keldb.db;"), QStringLiteral("_huge/f/keldb.db;")));
             ASSERT_TRUE(StartServer());
         }},
        {"a table of 10 MiB from the kit", true, -11, [&] { Publish(kProgramTable, hugeTable()); }, "Error signature"},
        {"a table of 10 MiB from the server", false, -10,
         [&] {
             // The same oversized table ends with -11 from the kit but with -10 from the server,
             // where it already fails as a download.
             Publish(kProgramTable, hugeTable());
             ASSERT_TRUE(StartServer());
         },
         "Error l-557"},
        {"a signature of 65 bytes from the kit", true, -11,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             // One byte more than a signature has. The 64 bytes before it are still valid, so a
             // reader that looked only at the first 64 would accept the file.
             Write(QStringLiteral("src/") + kProgramTable + QStringLiteral(".sig"), ReadFile(m_strSource + kProgramTable + QStringLiteral(".sig")) + 'x');
         },
         "Error signature"},
        {"a signature of 65 bytes from the server", false, -10,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             Write(QStringLiteral("src/") + kProgramTable + QStringLiteral(".sig"), ReadFile(m_strSource + kProgramTable + QStringLiteral(".sig")) + 'x');
             ASSERT_TRUE(StartServer());
         },
         "Error l-557"},
        {"a table not offered", false, -10,
         [&] { ASSERT_TRUE(StartServer()); },
         "Error HTTP connection failed(l-452)"},
        {"a file not offered", false, -10,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             QFile::remove(m_strSource + QStringLiteral("f/keldb.db"));
             ASSERT_TRUE(StartServer());
         }},
        {"one changed table byte", true, -11,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             QByteArray bytes = ReadFile(m_strSource + kProgramTable);
             // The table ends with CR LF, which is four bytes in UTF-16, so the third byte from
             // the end lies in the line's end and not in a field's text. One flipped bit there
             // must be enough to break the signature.
             bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 1);
             Write(QStringLiteral("src/") + kProgramTable, bytes);
         },
         "Error signature"},
        {"a file matching its CRC-32 but not its SHA-256", false, -11,
         [&] {
             const QString line = offerOne(QStringLiteral("f/keldb.db"));
             const QString sha = Hex(QCryptographicHash::hash(fresh, QCryptographicHash::Sha256));
             // The hash is replaced by 64 letters A and the table signed afterwards, so signature
             // and CRC-32 both pass. The case ends with -11 and not with the -9 of a wrong CRC,
             // which keeps the two checks apart.
             Publish(kProgramTable, QString(line).replace(sha, QString(64, u'A')));
             ASSERT_TRUE(StartServer());
         },
         "Error signature"},
        {"a missing signature", false, -11,
         [&] {
             Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")));
             QFile::remove(m_strSource + kProgramTable + QStringLiteral(".sig"));
             ASSERT_TRUE(StartServer());
         },
         "Error signature"},
        {"a record without SHA-256", true, -11,
         [&] { Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")).section(u';', 0, 7) + QStringLiteral("\r\n")); },
         "Error signature"},
        {"a valid table of another market", true, -11,
         [&] { Publish(kProgramTable, offerOne(QStringLiteral("f/keldb.db")), 1, QStringLiteral("YY")); },
         "Error signature"},
        {"a path outside the installation", true, -11,
         [&] { Publish(kProgramTable, Offer(QStringLiteral("f/x"), QStringLiteral("..\\outside.txt"), "x")); },
         "Error signature"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is wiped as well, because "a table not offered" publishes nothing and must
        // not find the table of the case before it.
        QDir(m_strSource).removeRecursively();
        QDir(m_strInstall).removeRecursively();
        MakeFolder(QStringLiteral("src"));
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        const QByteArray table = Utf16(Installed(QStringLiteral("data\\keldb.db"), "old database"));
        Write(QStringLiteral("inst/hft-qor.txt"), table);
        m_Progress.steps.clear();
        c.arrange();
        // Read after arrange and not before, because one case writes another installed table.
        const QByteArray installedTable = Inst(QStringLiteral("hft-qor.txt"));

        EXPECT_EQ(Run(c.offline), c.code);
        EXPECT_EQ(Inst(QStringLiteral("data/keldb.db")), "old database");
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), installedTable);
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("new.txt")));
        // In the -3 case the file named _download was put there by the test and is still there
        // afterwards, so the check would fail without telling anything about the worker.
        if (c.code != -3) {
            EXPECT_TRUE(DownloadGone());
        }
        if (c.row) {
            ASSERT_TRUE(m_Progress.Row(QStringLiteral("Verify updating components")));
            EXPECT_EQ(m_Progress.Row(QStringLiteral("Verify updating components"))->status, QLatin1String(c.row));
        }
        if (c.status) {
            EXPECT_EQ(Status(), QLatin1String(c.status));
        }
        // With nothing listening the run already fails at the table, so no file can be named in
        // the status. The other -9 cases get past the table and must name the file as the table
        // spells it.
        if (c.code == -9 && QLatin1String(c.name) != QLatin1String("nothing listening")) {
            EXPECT_EQ(Status(), QStringLiteral(" Failed to download file : data\\keldb.db"));
        }
        // Without the reset an online case that starts no server of its own would still reach the
        // one of an earlier case.
        m_pServer.reset();
    }
    // Looks beside the installation folder, where "..\outside.txt" would have ended up if the path
    // had been followed.
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("../outside.txt")));
}

// The installed table's serial is the floor: an older table, however validly signed, changes
// nothing; the same serial (a repair) and a newer one are taken.
TEST_F(UpdateWorkTest, ATableOlderThanTheInstalledOneIsRefused)
{
    const struct {
        qint64 serial;
        int code;
    } cases[] = {{4, -11}, {5, 0}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        QDir(m_strInstall).removeRecursively();
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        // SignedTable is used directly because the installed file is called hft-qor.txt, while the
        // kind in its header has to be that of the source table, sft-qor.txt. The serial 5 is the
        // floor for the three cases.
        SignedTable(QStringLiteral("inst/hft-qor.txt"), QStringLiteral("sft-qor.txt"),
                    Installed(QStringLiteral("a.txt"), "old a"), 5);
        const QByteArray installed = Inst(QStringLiteral("hft-qor.txt"));
        // The file is newer than the installed one in all three cases, so there is something to
        // install even with the equal serial 5. Without that the run would end with -2 and say
        // nothing about the serial.
        Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a"), c.serial);
        EXPECT_EQ(Run(true), c.code);
        EXPECT_EQ(Inst(QStringLiteral("a.txt")), c.code == 0 ? "new a" : "old a");
        // The installed table must have changed exactly when the run succeeded: still the same for
        // serial 4, replaced for 5 and 6.
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")) == installed, c.code != 0);
    }
}

TEST_F(UpdateWorkTest, UnequalTableListsAreRefused)
{
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "a"));
    // The first table is sound and could be installed by itself, but the second has no installed
    // counterpart. The run must refuse the whole list with -11 before anything is put in place,
    // and name the table left over.
    EXPECT_EQ(Run(true, {kProgramTable, kInstrumentTable}, {InstalledTable()}), -11);
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("a.txt")));
    EXPECT_EQ(Status(), QStringLiteral(" Failed to verify : ") + kInstrumentTable);
}

// A pack that cannot run ends with -6; the files are in place all the same.
TEST_F(UpdateWorkTest, APackThatIsNotAProgramEndsWithMinusSix)
{
    // The pack's content is plain text, so starting it must fail. The second file shows that this
    // failure does not take back what was installed.
    Publish(kProgramTable, Offer(QStringLiteral("f/qor-sp1.exe"), QStringLiteral("addins\\qor-sp1.exe"), "not a program")
                               + Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "a"));
    EXPECT_EQ(Run(true), -6);
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "a");
    // The pack itself must not stay in the addins folder, even though it could not be run.
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("addins/qor-sp1.exe")));
    ASSERT_TRUE(m_Progress.Row(QStringLiteral("Addins files")));
    EXPECT_EQ(m_Progress.Row(QStringLiteral("Addins files"))->status, QStringLiteral("Downloaded"));
}

TEST_F(UpdateWorkTest, ACancelEndsWithMinusOneAndChangesNothing)
{
    struct SCase {
        const char* name;
        const char* when; // the row status at which the stop is asked
    };
    // One stop comes while the table is being fetched and the other after a category has been
    // downloaded, when there is already something in _download to clean up.
    for (const SCase& c : {SCase{"table pass", "Connecting"}, SCase{"download loop", "Downloaded"}}) {
        SCOPED_TRACE(c.name);
        QDir(m_strInstall).removeRecursively();
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        const QByteArray table = Utf16(Installed(QStringLiteral("data\\keldb.db"), "old database"));
        Write(QStringLiteral("inst/hft-qor.txt"), table);
        Publish(kProgramTable, Offer(QStringLiteral("f/keldb.db"), QStringLiteral("data\\keldb.db"), "new")
                                   + Offer(QStringLiteral("f/b"), QStringLiteral("b.txt"), "b"));
        // The hook runs on the worker's thread and only sets the flag; the worker ends by itself
        // when it looks at it. Run sets m_pWorker after the start, hence the test for null.
        m_Progress.onStep = [&](const QString&, const QString& status, EStepPicture) {
            if (status == QLatin1String(c.when) && m_pWorker)
                m_pWorker->m_bStopRequested = true;
        };
        EXPECT_EQ(Run(true), -1);
        EXPECT_EQ(Inst(QStringLiteral("data/keldb.db")), "old database");
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), table);
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("b.txt")));
        EXPECT_TRUE(DownloadGone());
    }
}

// A target that cannot be replaced: Cancel at the ask puts every old file back; Retry goes on.
TEST_F(UpdateWorkTest, AFileThatCannotBePutInPlaceLeavesTheOldInstallation)
{
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry" : "cancel");
        QDir(m_strInstall).removeRecursively();
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        const QByteArray table = Utf16(Installed(QStringLiteral("a.txt"), "old a"));
        Write(QStringLiteral("inst/hft-qor.txt"), table);
        // A file cannot be renamed over a folder, not even by root, so this blocks the target
        // whoever runs the tests. It is empty, which lets the hook remove it later with rmdir.
        MakeFolder(QStringLiteral("inst/b.txt")); // a folder where the second file goes
        Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a")
                                   + Offer(QStringLiteral("f/b"), QStringLiteral("b.txt"), "new b")
                                   + Offer(QStringLiteral("f/c"), QStringLiteral("sub\\c.txt"), "new c"));
        m_Progress.asksInUse = 0;
        m_Progress.onFileInUse = [&](const QString& path) {
            EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("b.txt"));
            if (!retry)
                return IDCANCEL;
            // Clears the way before Retry is answered, so the next attempt at b.txt succeeds.
            QDir().rmdir(path);
            return IDRETRY;
        };
        EXPECT_EQ(Run(true), retry ? 0 : -1);
        // Exactly one ask: the other two files can be put in place, and b.txt must not be asked
        // about again after either answer.
        EXPECT_EQ(m_Progress.asksInUse, 1);
        if (retry) {
            EXPECT_EQ(Inst(QStringLiteral("b.txt")), "new b");
            EXPECT_EQ(Inst(QStringLiteral("sub/c.txt")), "new c");
            // The checks below describe a run that was undone and do not fit a successful one.
            continue;
        }
        EXPECT_EQ(Inst(QStringLiteral("a.txt")), "old a");
        EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), table);
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("sub")));
        // The full listing, hidden names included, must be what the test laid out itself, with
        // b.txt still a folder. A waiting file, a backup or a journal left behind would add a
        // name.
        EXPECT_EQ(QDir(m_strInstall).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("hft-qor.txt"),
                               QStringLiteral("morvady.pub")}));
        EXPECT_EQ(Status(), QStringLiteral(" Failed to transfer file : b.txt"));
    }
}

// A target that turns unreplaceable while the files are swapped in: the ones already swapped
// go back, no new content or backup stays behind.
TEST_F(UpdateWorkTest, AFolderThatCannotBeMadeIsReported)
{
    const QByteArray table = Utf16(Installed(QStringLiteral("a.txt"), "old a"));
    Write(QStringLiteral("inst/hft-qor.txt"), table);
    // A plain file stands where the path needs a folder, so sub/deeper cannot be made by any user,
    // root included.
    Write(QStringLiteral("inst/sub"), "a file where a folder goes");
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a")
                               + Offer(QStringLiteral("f/c"), QStringLiteral("sub\\deeper\\c.txt"), "new c"));
    EXPECT_EQ(Run(true), -1);
    // The failure has to come through ReportFolderNotCreated and not through the question about a
    // file in use, which is why both counters are checked.
    EXPECT_EQ(m_Progress.folderReports, 1);
    EXPECT_EQ(m_Progress.asksInUse, 0);
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "old a");
    EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), table);
    // The status names the file that could not be installed, spelled as in the table, and not the
    // folder that stood in its way.
    EXPECT_EQ(Status(), QStringLiteral(" Failed to transfer file : sub\\deeper\\c.txt"));
}

// A run that finds an earlier installation cut off mid-swap undoes it and says so in its rows.
TEST_F(UpdateWorkTest, AnInterruptedInstallationIsUndoneAndShownInTheFirstRow)
{
    const QString target = m_strInstall + QStringLiteral("a.txt");
    Write(QStringLiteral("inst/a.txt"), "old a");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // the run that died: its journal names a process that is gone
        CInstallJournal journal(m_strInstall);
        // Each entry holds a path and whether a file was there before. The state goes to Swapping
        // before the rename, as in a real run, and the child stops after the old file has become
        // the backup: a.txt is missing and only the journal tells where its content is.
        const bool ok = journal.Begin({{QDir::cleanPath(target), true}}, {})
                        && journal.SetState(CInstallJournal::EState::Swapping)
                        && ::rename(QFile::encodeName(target).constData(),
                                    QFile::encodeName(InstallBackupPath(QDir::cleanPath(target))).constData()) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // The child must be reaped before the next run, because an ended child that nobody waited for
    // keeps its process id and would still look like a living writer.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The table is signed but lists nothing. The result of the run is left unchecked, as only the
    // undoing before the update proper matters here.
    Publish(kProgramTable, QString());
    Run(true);
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), QByteArray("old a"));
    ASSERT_FALSE(m_Progress.steps.empty());
    EXPECT_EQ(m_Progress.steps.front().action,
              QStringLiteral("An interrupted update was undone: the installation is as it was before it"));
    EXPECT_EQ(m_Progress.steps.front().picture, kStepDone);
}

TEST_F(UpdateWorkTest, AFailureWhileSwappingPutsTheReplacedFilesBack)
{
    const QByteArray table = Utf16(Installed(QStringLiteral("a.txt"), "old a"));
    Write(QStringLiteral("inst/hft-qor.txt"), table);
    MakeFolder(QStringLiteral("inst/sub/c.txt"));
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a")
                               + Offer(QStringLiteral("f/b"), QStringLiteral("b.txt"), "new b")
                               + Offer(QStringLiteral("f/c"), QStringLiteral("sub\\c.txt"), "new c"));
    QStringList asked;
    // The hook gives two different answers. At the first ask, about c.txt, it frees that place,
    // blocks b.txt with a new folder and answers Retry; at the second, about b.txt, it answers
    // Cancel. The second ask thus falls into the swapping, when a.txt may already be replaced.
    m_Progress.onFileInUse = [&](const QString& path) {
        asked.append(QFileInfo(path).fileName());
        if (asked.size() > 1)
            return IDCANCEL;
        // The third file may go in now, but the second one's place is taken meanwhile.
        QDir().rmdir(path);
        QDir().mkdir(m_strInstall + QStringLiteral("b.txt"));
        return IDRETRY;
    };
    EXPECT_EQ(Run(true), -1);
    // The order is the point here: c.txt is asked about before b.txt although it comes later in
    // the table. Its obstacle was there from the start, while the one at b.txt appeared only
    // during the run.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("c.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "old a");
    EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), table);
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("sub/c.txt")));
    QDirIterator it(m_strInstall, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList all;
    while (it.hasNext())
        all.append(QDir(m_strInstall).relativeFilePath(it.next()));
    // QDirIterator promises no order, so the names are sorted before they are compared.
    all.sort();
    // b.txt is the folder the hook made, and sub was there before the run, so both belong in the
    // list; hidden leftovers of the installation would show up in it.
    EXPECT_EQ(all, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("hft-qor.txt"),
                                QStringLiteral("morvady.pub"), QStringLiteral("sub")}));
}

TEST_F(UpdateWorkTest, ARepairRunFetchesForcedAndInstrumentFilesThoughCurrent)
{
    const QString current = Installed(QStringLiteral("readme.htm"), "readme") + Installed(QStringLiteral("data\\x.db"), "x");
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(current));
    // Version and content are those of the installed files, so an ordinary run finds nothing to
    // do. Only the repair flag can make readme.htm be fetched.
    Publish(kProgramTable, Offer(QStringLiteral("readme.htm"), QStringLiteral("readme.htm"), "readme", "1.0.0")
                               + Offer(QStringLiteral("x.db"), QStringLiteral("data\\x.db"), "x", "1.0.0"));
    const QString vantrix = QStringLiteral("$DOCUMENTS\\Tarvello\\vantrix\\XX\\fw.bin");
    // The installed firmware is written by hand, because Installed only writes below the
    // installation folder. The "$DOCUMENTS" path in the table and this one on the disk mean the
    // same file.
    const QString instrumentFile = m_App.GetInstrumentLocalFolder() + QStringLiteral("XX/fw.bin");
    QDir().mkpath(QFileInfo(instrumentFile).absolutePath());
    QFile f(instrumentFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("firmware");
    // Closed before the run, so that the buffered bytes are really in the file when the worker
    // reads it.
    f.close();
    Write(QStringLiteral("documents/Tarvello/vantrix/XX/hft-vantrix.txt"), Utf16(Line(QStringLiteral("fw.bin"), vantrix, "firmware")));
    Publish(kInstrumentTable, Offer(QStringLiteral("vantrix/fw.bin"), vantrix, "firmware", "1.0.0"));
    ASSERT_TRUE(StartServer());

    m_bRepair = false;
    // The first run gives -2 and proves that nothing is due. The second differs only in the repair
    // flag, so its fetches come from that alone.
    EXPECT_EQ(Run(false, {kProgramTable, kInstrumentTable}, {InstalledTable(), InstrumentTable()}), -2);
    m_bRepair = true;
    EXPECT_EQ(Run(false, {kProgramTable, kInstrumentTable}, {InstalledTable(), InstrumentTable()}), 0);
    // The server's list covers both runs, so x.db missing from it means that neither of them
    // fetched the file.
    const QStringList gets = Gets();
    EXPECT_TRUE(gets.contains(QStringLiteral("/readme.htm")));
    EXPECT_TRUE(gets.contains(QStringLiteral("/vantrix/fw.bin")));
    EXPECT_FALSE(gets.contains(QStringLiteral("/x.db")));
    EXPECT_EQ(ReadFile(InstrumentTable()), ReadFile(m_strSource + kInstrumentTable));
    ASSERT_TRUE(m_Progress.Row(QStringLiteral("Vantrix update package")));
}

// An elevated run works for the user whose home holds the documents: what it fetches there
// belongs to that user, the installation stays root's.
TEST_F(UpdateWorkTest, AnElevatedRunWritesTheDocumentsAsTheirUser)
{
    // Only root can give files to another user and then write as that user, so the test has no
    // meaning for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    // The id customarily used for the user nobody; any id other than root's would do for the
    // comparison below.
    constexpr uid_t kUser = 65534;
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Installed(QStringLiteral("readme.htm"), "old")));
    Publish(kProgramTable, Offer(QStringLiteral("readme.htm"), QStringLiteral("readme.htm"), "readme"));
    const QString vantrix = QStringLiteral("$DOCUMENTS\\Tarvello\\vantrix\\XX\\fw.bin");
    Write(QStringLiteral("documents/Tarvello/vantrix/XX/hft-vantrix.txt"), Utf16(QString()));
    Publish(kInstrumentTable, Offer(QStringLiteral("vantrix/fw.bin"), vantrix, "firmware"));
    const QString documents = Path(QStringLiteral("documents"));
    // The user must be able to pass through the test's folder to reach the documents in it.
    ASSERT_EQ(::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755), 0);
    // The whole documents tree is handed over and not just its top folder, or the run would meet
    // folders of root's in which the user may not write.
    QDirIterator it(documents, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    ASSERT_EQ(::chown(QFile::encodeName(documents).constData(), kUser, kUser), 0);
    while (it.hasNext())
        ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), kUser, kUser), 0);
    ::chmod(QFile::encodeName(InstrumentTable()).constData(), 0600);
    // The setting belongs to the process and not to the fixture, so it is cleared right after the
    // run, before any check can leave the test early.
    platform::SetInvokingUser(kUser, kUser, documents);

    EXPECT_EQ(Run(true, {kProgramTable, kInstrumentTable}, {InstalledTable(), InstrumentTable()}), 0);
    platform::ClearInvokingUser();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(m_App.GetInstrumentLocalFolder() + QStringLiteral("XX/fw.bin")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    // The installed instrument table is replaced during the run, and the new one must again belong
    // to the user and not to root.
    ASSERT_EQ(::stat(QFile::encodeName(InstrumentTable()).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kUser);
    ASSERT_EQ(::stat(QFile::encodeName(m_strInstall + QStringLiteral("readme.htm")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Inst(QStringLiteral("readme.htm")), "readme");
}

TEST_F(UpdateWorkTest, ASilentRunDownloadsNothingBeforeUpdateNow)
{
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Installed(QStringLiteral("a.txt"), "old")));
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new"));
    ASSERT_TRUE(StartServer());
    m_Progress.silent = true;
    std::atomic<bool> sawWaiting{false};
    // Run blocks the test's own thread, so the user's click has to come from a second one.
    std::thread press([&] {
        QElapsedTimer timer;
        timer.start();
        // The limit lets this thread end even if the run never starts to wait; sawWaiting then
        // stays false and fails the test.
        while (!m_Progress.waiting && timer.elapsed() < 30000)
            QThread::msleep(2);
        // Leaves time for a download that starts too early to show up in the server's list.
        QThread::msleep(300);
        // Three things must hold together: the run is still waiting, the file has not been asked
        // for, and the installed file is the old one.
        sawWaiting = m_Progress.waiting && !Gets().contains(QStringLiteral("/f/a"))
                     && ReadFile(m_strInstall + QStringLiteral("a.txt")) == "old";
        m_Progress.waiting = false; // "Update now"
    });
    EXPECT_EQ(Run(false), 0);
    // The thread uses locals of this test, so it has to end before they go away and before
    // sawWaiting is read.
    press.join();
    EXPECT_TRUE(sawWaiting);
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "new");
}

// While a stand-in holds Tarvello's instance the user is asked again and again; a running
// program that listens is brought forward.
TEST_F(UpdateWorkTest, WaitsUntilTarvelloHasEnded)
{
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Installed(QStringLiteral("a.txt"), "old")));
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new"));

    // The stand-in holds the instance without listening, until the release file appears.
    const QString release = Path(QStringLiteral("release"));
    QProcess holder;
    holder.start(QStringLiteral(TARVELLO_TEST_HELPER), {QStringLiteral("hold"), m_strInstall, release});
    // The helper reports "ready" once it holds the instance. Starting the run earlier could find
    // Tarvello not running and never ask.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(holder.readLine().trimmed(), "ready");
    m_Progress.onAskClose = [&] {
        EXPECT_EQ(ReadFile(m_strInstall + QStringLiteral("a.txt")), "old");
        // The counter already includes the present ask: at 1 and 2 nothing happens, at 3 the
        // release file is written, and the later asks only wait for the helper to end.
        if (m_Progress.asksToClose == 3)
            Write(QStringLiteral("release"), "x");
        // The fixed waits are scaled to zero, so without this pause the worker would ask in a
        // tight loop while the helper shuts down.
        if (m_Progress.asksToClose > 3)
            QThread::msleep(100);
    };
    EXPECT_EQ(Run(true), 0);
    EXPECT_GE(m_Progress.asksToClose, 3);
    EXPECT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "new");

    // The first run installed version 2.0.0, so the second one needs a higher version to have
    // anything to do.
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "newer", "3.0.0"));
    QProcess program;
    program.start(QStringLiteral(TARVELLO_TEST_HELPER), {QStringLiteral("instance"), m_strInstall});
    ASSERT_TRUE(program.waitForReadyRead(10000));
    EXPECT_EQ(program.readLine().trimmed(), "ready");
    m_Progress.asksToClose = 0;
    // The old hook expects the content "old", which the first run has replaced, so it must not be
    // called again.
    m_Progress.onAskClose = nullptr;
    EXPECT_EQ(Run(true), 0);
    EXPECT_GE(m_Progress.asksToClose, 1);
    EXPECT_TRUE(program.waitForFinished(10000));
    // The helper prints this word when it is brought forward, which shows that the updater reached
    // the running program and did not just wait for it to end.
    EXPECT_TRUE(program.readAll().contains("activated"));
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "newer");
}

namespace {
// This variable carries the test's folder to the copy of the program. The disabled test fails at
// once if it is not set.
const char kNoRightsFolder[] = "MORVADY_TEST_NO_RIGHTS_FOLDER";
constexpr uid_t kNobody = 65534;

// Hands the folder and everything in it to the user (errors ignored: what fails shows later).
void ChownTree(const QString& folder, uid_t uid, gid_t gid)
{
    ::lchown(QFile::encodeName(folder).constData(), uid, gid);
    // Links are not followed here, and lchown changes the link itself, so a link in the tree does
    // not hand over anything outside it.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}
} // namespace

// A second file whose folder the updater may not write: Cancel at the ask puts everything back.
// CI runs as root, whom no folder refuses: there the run is made by a copy of this program as
// nobody (the disabled test below).
TEST_F(UpdateWorkTest, AFolderWithoutWriteRightsLeavesTheOldInstallation)
{
    // The file in the locked folder stands between two others, so the undo has to deal with a.txt,
    // which can be replaced, and c.txt, which is new.
    const QByteArray table = Utf16(Installed(QStringLiteral("a.txt"), "old a") + Installed(QStringLiteral("locked\\b.txt"), "old b"));
    Write(QStringLiteral("inst/hft-qor.txt"), table);
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a")
                               + Offer(QStringLiteral("f/b"), QStringLiteral("locked\\b.txt"), "new b")
                               + Offer(QStringLiteral("f/c"), QStringLiteral("c.txt"), "new c"));
    const QByteArray locked = QFile::encodeName(m_strInstall + QStringLiteral("locked"));
    if (::geteuid() == 0) {
        ::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755);
        // The whole tree goes to nobody first, then the locked folder and its file go back to
        // root. With mode 0755 nobody may enter and read that folder but not change it, which is
        // the refusal the test needs.
        ChownTree(m_Dir.path(), kNobody, kNobody);
        ::lchown(locked.constData(), 0, 0);
        ::lchown((locked + "/b.txt").constData(), 0, 0);
        ::chmod(locked.constData(), 0755);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kNoRightsFolder), m_Dir.path());
        // A leak report would change the exit code of the child, and that code is checked below.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // This folder belongs to the user who started the process, and the child will no longer be
        // that user.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // The child runs the one test it is given, whatever shard this process is.
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        child.setProcessEnvironment(env);
        // The filter names the one disabled test, which would be skipped without the other option.
        // It is the same program, so the child has the same fixture and worker.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=UpdateWorkTest.DISABLED_RunAsNobodyInTheGivenFolder")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput();
        EXPECT_EQ(child.exitCode(), 0) << out.constData();
        // The line must appear whole, newlines included, so "-1" and the single ask cannot be
        // matched by part of a longer number or another line.
        EXPECT_TRUE(out.contains("\nresult -1 asks 1\n")) << out.constData();
        ChownTree(m_Dir.path(), 0, 0);
    } else {
        ::chmod(locked.constData(), 0555);
        // A process without root's rights is refused directly: mode 0555 lets it read and enter
        // the folder but not add or rename anything in it. The mode is set back afterwards so the
        // folder can be removed.
        m_Progress.asksInUse = 0;
        EXPECT_EQ(Run(true), -1);
        EXPECT_EQ(m_Progress.asksInUse, 1);
        ::chmod(locked.constData(), 0755);
    }
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "old a");
    EXPECT_EQ(Inst(QStringLiteral("locked/b.txt")), "old b");
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral("c.txt")));
    EXPECT_EQ(Inst(QStringLiteral("hft-qor.txt")), table);
    EXPECT_TRUE(DownloadGone());
}

// The run of the test above, in a process that becomes nobody first.
TEST_F(UpdateWorkTest, DISABLED_RunAsNobodyInTheGivenFolder)
{
    const QString folder = qEnvironmentVariable(kNoRightsFolder);
    ASSERT_FALSE(folder.isEmpty());
    // What this process leaves behind must be nobody's to remove.
    ChownTree(m_Dir.path(), kNobody, kNobody);
    ChownTree(QFileInfo(m_OldPath).absolutePath(), kNobody, kNobody);
    // The order counts: groups first, then the group id, then the user id. After setuid the
    // process is no longer root and could not give up its groups any more.
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setgid(kNobody), 0);
    ASSERT_EQ(::setuid(kNobody), 0);
    // From here the run works on the parent's folders. Key, tables and signatures there come from
    // the parent, so the key pair this fixture made for itself plays no part.
    m_strInstall = folder + QStringLiteral("/inst/");
    m_strSource = folder + QStringLiteral("/src/");
    m_App.m_strCurrentDir = folder + u'/';
    const int result = Run(true);
    // The leading newline puts the result on a line of its own amid the test framework's output,
    // as the parent searches for it. It is flushed at once because output to a pipe is buffered.
    std::printf("\nresult %d asks %d\n", result, m_Progress.asksInUse.load());
    std::fflush(stdout);
}

namespace {
// Every file below the folder with its content ("name/" for a folder), links not followed.
std::map<QString, QByteArray> Snapshot(const QString& folder, bool withDownload = true)
{
    // The map sorts by name, so two snapshots compare equal whatever order the folder is read in.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // A killed run may leave its downloads behind until the next run clears them. Leaving them
        // out lets the state after recovery be compared with the old and the new installation.
        if (!withDownload && name.startsWith(QLatin1String("_download")))
            continue;
        // The slash keeps a folder from passing for an empty file of the same name, so empty
        // folders left behind make a difference too.
        files[name + (it.fileInfo().isDir() ? QStringLiteral("/") : QString())] = ReadFile(path);
    }
    return files;
}

QString Names(const std::map<QString, QByteArray>& files)
{
    // Only the names go into the text; it is used for failure messages, where whole file contents
    // would be of no help.
    QStringList names;
    for (const auto& [name, bytes] : files)
        names.append(name);
    return names.join(u' ');
}
} // namespace

// Root's writes go through folders opened without following links: a folder of the installation
// swapped for a link while the files go in (after each step in turn) sends nothing outside, and
// the run reports success only with the file in place.
TEST_F(UpdateWorkTest, AFolderSwappedForALinkDuringTheInstallationTakesNothingOutside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links are followed as the user follows them except for root's writes";
    const QString outside = MakeFolder(QStringLiteral("outside")) + u'/';
    const QString sub = m_strInstall + QStringLiteral("data/sub");
    Publish(kProgramTable, Offer(QStringLiteral("f/x"), QStringLiteral("data\\sub\\x.db"), "new x"));
    // The file replaced, and the file new to the installation (whose undo deletes it).
    for (const bool replaced : {true, false}) {
        bool reached = true;
        // Each round swaps the folder one step later than the one before. The loop ends with the
        // first round whose step number was not reached, as the installation was over by then.
        for (int step = 1; step < 20 && reached; ++step) {
            SCOPED_TRACE(std::string(replaced ? "replaced" : "new") + ", step " + std::to_string(step));
            QDir(m_strInstall).removeRecursively();
            QDir(outside).removeRecursively();
            MakeFolder(QStringLiteral("outside"));
            Write(QStringLiteral("outside/x.db"), "root-only file elsewhere");
            Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
            Write(QStringLiteral("inst/data/sub/other.db"), "other");
            // In the "new" rounds the installed table lists other.db in place of x.db, so x.db has
            // no old version and undoing it means deleting it.
            Write(QStringLiteral("inst/hft-qor.txt"),
                  Utf16(Installed(replaced ? QStringLiteral("data\\sub\\x.db") : QStringLiteral("data\\sub\\other.db"),
                                  replaced ? "old x" : "other")));
            int done = 0;
            reached = false;
            // The hook is called after each step of the installation and acts once. With step 3
            // the first two calls return at once, and the third moves the real folder to
            // "sub.real" and puts a link to the outside folder in its place.
            SetInstallStepHook([&] {
                if (++done != step)
                    return;
                reached = true;
                QFile::rename(sub, sub + QStringLiteral(".real"));
                QFile::link(QDir::cleanPath(outside), sub);
            });
            const int result = Run(true);
            // The hook is kept outside the fixture and captures locals of this round, so it has to
            // be taken away before they end.
            SetInstallStepHook(nullptr);
            // Both sides are checked: the file outside still has its own content, and the listing
            // shows that nothing was added next to it.
            EXPECT_EQ(ReadFile(outside + QStringLiteral("x.db")), "root-only file elsewhere");
            EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("x.db")});
            // A success is one only with the new file in the folder that was swapped away.
            if (reached && result == 0) {
                EXPECT_EQ(ReadFile(sub + QStringLiteral(".real/x.db")), "new x") << "success reported without the file";
            }
        }
        // If the last round still reached its step, the loop stopped at its limit and later steps
        // went untried, so the limit has to grow with the installation.
        EXPECT_FALSE(reached) << "the installation has more steps than tried";
    }
}

// The kit's folder swapped for a link after the kit was checked and before its file is copied:
// the copy does not follow it, and the run fails with the installation as it was.
TEST_F(UpdateWorkTest, AKitFolderSwappedForALinkBeforeTheCopyIsNotFollowed)
{
    const QString outside = MakeFolder(QStringLiteral("outside")) + u'/';
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Installed(QStringLiteral("data\\keldb.db"), "old database")));
    Publish(kProgramTable, Offer(QStringLiteral("f/keldb.db"), QStringLiteral("data\\keldb.db"), "fresh content"));
    // The same bytes outside, so that only the link decides.
    Write(QStringLiteral("outside/keldb.db"), "fresh content");
    bool swapped = false;
    // The database row turns to working just before its file is copied.
    m_Progress.onStep = [&](const QString& row, const QString&, EStepPicture picture) {
        // Three conditions pick the moment: the row is the database one, it has just turned to
        // working, and the swap has not been made yet. Later updates of the same row must not swap
        // again.
        if (picture != kStepWorking || swapped || row != QLatin1String("Database files"))
            return;
        swapped = QFile::rename(m_strSource + QStringLiteral("f"), m_strSource + QStringLiteral("f.real"))
                  && QFile::link(QDir::cleanPath(outside), m_strSource + QStringLiteral("f"));
    };
    const int result = Run(true);
    m_Progress.onStep = nullptr;
    // True only if both the rename and the link worked. Without this check the test could pass
    // although no link was ever in the way.
    ASSERT_TRUE(swapped);
    // Any failure code is accepted; what counts is that the run does not report success and the
    // database stays the old one.
    EXPECT_NE(result, 0);
    EXPECT_EQ(Inst(QStringLiteral("data/keldb.db")), "old database");
}

// The updater killed (SIGKILL, in a forked child) after each step of both phases of the
// installation; the recovery that every start runs first leaves the files all old or all new,
// and the next run ends with all new and nothing left behind.
TEST_F(UpdateWorkTest, AKillAtAnyStepOfTheInstallationLeavesAllOldOrAllNew)
{
    // Builds the same old installation before each kill, so that a round does not depend on what
    // the one before left behind.
    const auto setUp = [&] {
        QDir(m_strInstall).removeRecursively();
        Write(QStringLiteral("inst/morvady.pub"), m_PublicKey);
        Write(QStringLiteral("inst/hft-qor.txt"),
              Utf16(Installed(QStringLiteral("a.txt"), "old a") + Installed(QStringLiteral("data\\b.db"), "old b")));
    };
    Publish(kProgramTable, Offer(QStringLiteral("f/a"), QStringLiteral("a.txt"), "new a")
                               + Offer(QStringLiteral("f/b"), QStringLiteral("data\\b.db"), "new b")
                               + Offer(QStringLiteral("f/c"), QStringLiteral("doc\\c.txt"), "new c"));
    setUp();
    // The two reference states come from the real thing: the laid-out installation and the result
    // of one undisturbed run, tables, signature and key included.
    const auto allOld = Snapshot(m_strInstall);
    ASSERT_EQ(Run(true), 0);
    const auto allNew = Snapshot(m_strInstall);
    ASSERT_EQ(allNew.at(QStringLiteral("doc/c.txt")), "new c");

    // The run installs five files: a.txt, data\b.db and the table replace old ones, while
    // doc\c.txt and the table's signature are new. The count at the end makes sure that the loop
    // did not stop after a few steps and pass without having tried much.
    int kills = 0;
    for (int step = 1; step < 100; ++step) {
        SCOPED_TRACE(step);
        setUp();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int done = 0;
            // Set in the child after the fork, so the parent's copy stays without a hook and its
            // own runs below are not killed.
            SetInstallStepHook([&] {
                if (++done == step)
                    ::raise(SIGKILL);
            });
            int result = 1;
            CDownload worker(&result);
            // Prepare and Work are called in place of Start, so the run takes place on the child's
            // own thread. A fork carries over only the calling thread, and the signal then hits at
            // exactly the counted step.
            worker.Prepare(m_strSource, 21, {}, {}, m_strInstall, {kProgramTable}, {InstalledTable()}, &m_Progress,
                           QStringLiteral("Tarvello"), true, {}, 0, {}, {}, {}, 2, false);
            worker.Work(0);
            ::_exit(result == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(WaitForChildOrKill(child, &status), child);
        // A child that ends by itself was not killed, so the step number lies past the last step.
        // Its run must have been a success.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break; // every step has been passed
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;

        const EInstallRecovery recovery = RecoverInstallation(m_strInstall);
        // Taken without the download folder, since recovery is only asked to settle the installed
        // files; the next run has to remove the rest.
        const auto after = Snapshot(m_strInstall, false);
        EXPECT_TRUE(after == allOld || after == allNew) << qPrintable(Names(after));
        EXPECT_NE(recovery, EInstallRecovery::Damaged);
        // A second recovery must find nothing to do, which shows that the first one finished its
        // work and left no journal.
        EXPECT_EQ(RecoverInstallation(m_strInstall), EInstallRecovery::Nothing);

        const int next = Run(true);
        // With all files new the next run has nothing to fetch and gives -2; with all files old it
        // installs them and gives 0.
        EXPECT_EQ(next, after == allNew ? -2 : 0);
        // This snapshot includes the download folder, so leftovers of the killed run count as a
        // difference here.
        EXPECT_EQ(Snapshot(m_strInstall), allNew) << qPrintable(Names(Snapshot(m_strInstall)));
    }
    // Begun, a folder, five waiting files, the swap of three old and two new ones, committed,
    // five removals and the journal's end: each of them was a place to die.
    EXPECT_GE(kills, 20);
}

// A journal that cannot be read: whatever the backups hold goes back, the backups stay and the
// journal is put aside.
TEST_F(UpdateWorkTest, ADamagedJournalRestoresFromTheBackupsAndKeepsThem)
{
    Write(QStringLiteral("inst/a.txt"), "new a");
    // A backup has the file's own name with ".morvady-old" added, so it can be matched to its file
    // even when the journal says nothing.
    Write(QStringLiteral("inst/a.txt.morvady-old"), "old a");
    Write(QStringLiteral("inst/b.txt"), "b");
    // The text breaks off in the middle of the state and has no closing "end" line, like a write
    // that was cut short.
    Write(QStringLiteral("inst/.morvady-journal"), "morvady-journal 1\npid 1\nstate swa");
    EXPECT_EQ(RecoverInstallation(m_strInstall), EInstallRecovery::Damaged);
    EXPECT_EQ(Inst(QStringLiteral("a.txt")), "old a");
    // The backup must still be there after it was copied back, because without a readable journal
    // nobody can say which of the two contents is the right one.
    EXPECT_EQ(Inst(QStringLiteral("a.txt.morvady-old")), "old a");
    EXPECT_EQ(Inst(QStringLiteral("b.txt")), "b");
    EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral(".morvady-journal")));
    EXPECT_TRUE(QFileInfo::exists(m_strInstall + QStringLiteral(".morvady-journal.damaged")));
    // With the journal renamed, the next start finds none and does not restore the backup a second
    // time.
    EXPECT_EQ(RecoverInstallation(m_strInstall), EInstallRecovery::Nothing);
}

namespace {
QByteArray Journal(const QByteArray& head, const QByteArray& state, const QStringList& lines)
{
    // The head holds the writer's lines, each with its own newline, and the boot line may be
    // missing. "end" closes a complete journal; the damaged one in the test above lacks it.
    QByteArray text = "morvady-journal 1\n" + head + "state " + state + '\n';
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    return text + "end\n";
}
} // namespace

// A journal naming paths outside the installation, or below a link inside it that leads out, is
// refused whole: nothing outside is replaced, deleted or removed, and the journal is kept aside.
TEST_F(UpdateWorkTest, AJournalOutsideTheInstallationOrThroughALinkIsRefusedAndTouchesNothingThere)
{
    const QString outside = MakeFolder(QStringLiteral("outside"));
    const QString link = m_strInstall + QStringLiteral("link");
    // Lays out one thing for each way a recovery changes files: a file with a planted backup that
    // could replace it, a file that undoing an addition would delete, a waiting file, and an empty
    // folder that could be removed.
    const auto layOutside = [&] {
        QDir(outside).removeRecursively();
        Write(QStringLiteral("outside/victim.txt"), "precious");
        Write(QStringLiteral("outside/victim.txt.morvady-old"), "planted");
        Write(QStringLiteral("outside/mine.txt"), "mine");
        Write(QStringLiteral("outside/.mine.txt.morvady-new"), "waiting");
        MakeFolder(QStringLiteral("outside/gone"));
    };
    ASSERT_TRUE(QFile::link(outside, link));
    const struct {
        const char* name;
        QString base;
        QByteArray state;
    } cases[] = {
        {"journal-outside-swapping", outside, "swapping"},
        {"journal-outside-committed", outside, "committed"},
        {"journal-through-link", link, "swapping"},
        {"journal-through-link-committed", link, "committed"},
    };
    // Each way out of the installation is tried in both states, because they do different work:
    // "swapping" asks for an undo, while "committed" asks for the backups to be cleared away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layOutside();
        const auto before = Snapshot(outside);
        // The boot id is not the present one, so process 1 does not count as a living writer, and
        // the paths alone decide what becomes of the journal.
        Write(QStringLiteral("inst/.morvady-journal"),
              Journal("pid 1\nboot 00000000-0000-0000-0000-000000000000\n", c.state,
                      {QStringLiteral("folder ") + c.base + QStringLiteral("/gone"),
                       QStringLiteral("replace ") + c.base + QStringLiteral("/victim.txt"),
                       QStringLiteral("add ") + c.base + QStringLiteral("/mine.txt")}));
        EXPECT_EQ(RecoverInstallation(m_strInstall), EInstallRecovery::Refused);
        // The comparison covers names and contents, so a file replaced, deleted or added outside
        // would be noticed.
        EXPECT_EQ(Snapshot(outside), before) << qPrintable(Names(Snapshot(outside)));
        EXPECT_FALSE(QFileInfo::exists(m_strInstall + QStringLiteral(".morvady-journal")));
        EXPECT_TRUE(QFileInfo::exists(m_strInstall + QStringLiteral(".morvady-journal.refused")));
        EXPECT_EQ(RecoverInstallation(m_strInstall), EInstallRecovery::Nothing);
    }

    // The writer holds to the same rule: such a journal is never begun.
    CInstallJournal journal(m_strInstall);
    // Clears the place, so that the check after the refused attempts can only find a journal that
    // Begin has written.
    QFile::remove(journal.Path());
    EXPECT_FALSE(journal.Begin({{outside + QStringLiteral("/victim.txt"), true}}, {}));
    EXPECT_FALSE(journal.Begin({{link + QStringLiteral("/victim.txt"), true}}, {}));
    // The file in this call is fine and only the folder to be made lies behind the link; one such
    // path must be enough to refuse the whole journal.
    EXPECT_FALSE(journal.Begin({{m_strInstall + QStringLiteral("a.txt"), false}}, {link + QStringLiteral("/new")}));
    EXPECT_FALSE(QFileInfo::exists(journal.Path()));
    // Below the installation, folders that do not exist yet included; a folder the caller names.
    EXPECT_TRUE(journal.AcceptsPath(m_strInstall + QStringLiteral("data/new/b.db")));
    // Only what lies below the installation is accepted, not the folder itself, since an undo must
    // not be able to replace or remove it.
    EXPECT_FALSE(journal.AcceptsPath(QDir::cleanPath(m_strInstall)));
    // The path starts inside the installation, but its ".." parts lead from data up past inst into
    // the neighbouring folder. Comparing the beginning of the text would not be enough.
    EXPECT_FALSE(journal.AcceptsPath(m_strInstall + QStringLiteral("data/../../outside/victim.txt")));
    // The second argument names further folders the caller allows; with it the same file is
    // accepted that was refused above.
    EXPECT_TRUE(CInstallJournal(m_strInstall, {outside}).AcceptsPath(outside + QStringLiteral("/victim.txt")));
}

// The journal records its boot: after a power loss its process id may belong to another program,
// and a journal of an earlier boot is recovered all the same. One without a boot (written before
// boots were recorded) waits for a live writer as it always did.
TEST_F(UpdateWorkTest, AJournalOfAnEarlierBootIsRecoveredWhateverItsProcessIdIsNow)
{
    const QByteArray boot = CurrentBootId();
    if (boot.isEmpty())
        GTEST_SKIP() << "no boot id here";
    // A child that ends at once yields the id of a process that is gone. It has to be reaped
    // first, or the id would still belong to a process waiting to be collected.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QByteArray gone = "pid " + QByteArray::number(child) + '\n';
    // Process 1 is running on any such system, so it stands for a live id. It blocks the recovery
    // only when the journal carries this boot or none; an earlier boot makes the id meaningless.
    const struct {
        const char* name;
        QByteArray head;
        EInstallRecovery expected;
    } cases[] = {
        {"earlier boot, live id", "pid 1\nboot 00000000-0000-0000-0000-000000000000\n", EInstallRecovery::RolledBack},
        {"this boot, live id", "pid 1\nboot " + boot + '\n', EInstallRecovery::Busy},
        {"no boot, live id", "pid 1\n", EInstallRecovery::Busy},
        {"no boot, ended writer", gone, EInstallRecovery::RolledBack},
        {"this boot, ended writer", gone + "boot " + boot + '\n', EInstallRecovery::RolledBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(QStringLiteral("inst/a.txt"), "new a");
        Write(QStringLiteral("inst/a.txt.morvady-old"), "old a");
        Write(QStringLiteral("inst/.morvady-journal"),
              Journal(c.head, "swapping", {QStringLiteral("replace ") + m_strInstall + QStringLiteral("a.txt")}));
        EXPECT_EQ(RecoverInstallation(m_strInstall), c.expected);
        // The new content with the old one as backup is the state after a swap. A rollback brings
        // "old a" back, while Busy must leave the file as it is.
        EXPECT_EQ(Inst(QStringLiteral("a.txt")), c.expected == EInstallRecovery::Busy ? "new a" : "old a");
        // After Busy the journal is still in place and would be found by the next case, so it is
        // removed by hand.
        QFile::remove(m_strInstall + QStringLiteral(".morvady-journal"));
    }

    CInstallJournal journal(m_strInstall);
    ASSERT_TRUE(journal.Begin({{m_strInstall + QStringLiteral("a.txt"), true}}, {}));
    // The newlines on both sides make sure that the boot id stands on a line of its own and is
    // complete.
    EXPECT_TRUE(ReadFile(journal.Path()).contains("\nboot " + boot + '\n'));
    ASSERT_TRUE(journal.Read());
    // The value comes back from the file through Read, so the writer and the reader are checked
    // against each other.
    EXPECT_EQ(journal.WriterBoot(), boot);
    journal.Remove();
}
