#include "updater/updaterun.h"

#include "updater_support.h"

#include "helpers/testwait.h"
#include "platform/settings.h"
#include "platform/useraccess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <map>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The windows, answered by the test: every call is recorded.
struct ScriptedWindows : IUpdateWindows {
    QList<std::pair<QString, int>> boxes;
    // Mode, title and text of each page in call order. An interactive run puts the start page at
    // index 0 and the finish page at index 1; a silent run that ends visibly has its finish page
    // at index 0.
    QList<std::tuple<int, int, int>> begEnds;
    QStringList notes; // the note under each finish page's message
    QList<BegEndAnswer> begEndAnswers; // taken in order; then IDCANCEL
    // An empty optional means no folder was picked; an optional holding a null string means an
    // item without a path was picked. The updater treats the two differently.
    QList<std::optional<QString>> folders;
    QList<int> boxAnswers;
    bool chooseOk = false;
    bool progressCreated = false;
    bool progressShown = false;
    // Stands for a worker that brought up the progress window by itself during a silent run. The
    // fake workers never touch the windows, so a test sets this by hand.
    bool progressVisibleAtEnd = false;

    int MessageBox(const QString& text, int type) override
    {
        boxes.append({text, type});
        // With no answer queued the box is cancelled, so a question that would be asked again ends
        // the run instead of repeating.
        return boxAnswers.isEmpty() ? IDCANCEL : boxAnswers.takeFirst();
    }
    bool ChooseApplication(QString* key, QString* name) override
    {
        *key = QStringLiteral("ALPHA");
        *name = QStringLiteral("Tarvello");
        return chooseOk;
    }
    BegEndAnswer RunBegEnd(int mode, int title, int text, const QString& note) override
    {
        begEnds.append({mode, title, text});
        notes.append(note);
        // The finish page usually finds the queue empty and gets IDCANCEL, which is enough to
        // close it. Tests therefore queue only the start page's answer.
        return begEndAnswers.isEmpty() ? BegEndAnswer{IDCANCEL} : begEndAnswers.takeFirst();
    }
    std::optional<QString> BrowseForFolder(const QString&) override
    {
        return folders.isEmpty() ? std::nullopt : folders.takeFirst();
    }
    std::unique_ptr<IFolderSearchProgress> ShowSearchProgress() override { return nullptr; }
    void CreateProgress(bool, bool shown) override
    {
        progressCreated = true;
        // Keeps the value of the latest run only; a test that makes several runs must check it
        // before the next one.
        progressShown = shown;
    }
    // The last handler the run passed in. The cancel test calls it from a timer while Run is still
    // on the stack.
    std::function<void()> cancel;
    void SetProgressCancelHandler(std::function<void()> handler) override { cancel = std::move(handler); }
    // The return value tells the run whether the user could see the progress at the end. A silent
    // run decides by it whether to show a finish page and write its settings.
    bool DestroyProgress() override { return progressShown || progressVisibleAtEnd; }
    QStringList passwordsAsked;
    // Empty means the user declined to type a password.
    std::optional<QString> passwordAnswer;
    std::optional<QString> AskPassword(const QString& valueName) override
    {
        passwordsAsked.append(valueName);
        return passwordAnswer;
    }
};

// A worker that leaves a given result code, recording what it was given.
class FakeDownload : public CWorkerThread {
public:
    // The result belongs to whoever asked for the worker, so it has to outlive the thread, which
    // writes through the pointer at the end of Work.
    FakeDownload(int* result, int code) : CWorkerThread(false, 0), m_pResult(result), m_Code(code) {}
    void Work(quintptr) override
    {
        // The short sleep keeps the result from being there the moment the worker starts, so the
        // run really has to wait for it.
        QThread::msleep(20);
        *m_pResult = m_Code;
    }

private:
    int* m_pResult;
    int m_Code;
};

// A worker that runs until asked to stop, then reports the user's cancel.
class StoppableDownload : public CWorkerThread {
public:
    explicit StoppableDownload(int* result) : CWorkerThread(false, 0), m_pResult(result) {}
    void Work(quintptr) override
    {
        // The loop is bounded: 1000 rounds of 10 ms make about ten seconds. If the stop request
        // never arrives the worker still ends, with result 0 instead of -1, and the test fails
        // rather than hangs.
        for (int i = 0; i < 1000 && !m_bStopRequested; ++i)
            QThread::msleep(10);
        *m_pResult = m_bStopRequested ? -1 : 0;
    }

private:
    int* m_pResult;
};

class UpdateRunTest : public UpdaterTest {
protected:
    // The test folder is opened to 0755 because some tests restart the program as another user,
    // who must be able to pass through the folder to reach the script.
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // The current folder belongs to the whole process, so it is kept here and put back in
        // TearDown.
        m_OldCurrent = QDir::currentPath();
        ::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755);
        // The trailing slash is part of the value: tests append file names to it directly and
        // compare it with settings that also end in a slash.
        m_Install = MakeFolder(QStringLiteral("install")) + u'/';
        Write(QStringLiteral("install/KELDB.key"), "ALPHA");
        // The updater is run from its installation folder. The "Register" run records this folder,
        // and the lock against a second run is named after it.
        QDir::setCurrent(m_Install);
        SetKey(QStringLiteral("Files"), QStringLiteral("Installation Directory"), m_Install);
        // This becomes the front of the table paths in an online run, as in
        // "upd/tarvello/alpha/sft-qor.txt".
        SetKey(QStringLiteral("Morvady"), QStringLiteral("Web Server Directory"), QStringLiteral("upd/"));
        SetUpdateWindows(&m_Windows);
        // The factory reads m_Code when the run asks for its worker, so a test must set the code
        // before it calls Run.
        SetDownloadFactory([this](const CDownloadArgs& args, IUpdateWindows&, int* result) {
            m_Args = args;
            // Counts over the whole test. Tests with several runs compare with an earlier count or
            // set it back to 0 themselves.
            ++m_Started;
            return std::make_unique<FakeDownload>(result, m_Code);
        });
    }
    void TearDown() override
    {
        // Both hooks refer to members of this fixture and must be gone before it is destroyed, or
        // the next test's run would reach into a dead object.
        SetUpdateWindows(nullptr);
        SetDownloadFactory(nullptr);
        QDir::setCurrent(m_OldCurrent);
        UpdaterTest::TearDown();
    }
    // Has to agree with the "ALPHA" in the key file and the "Tarvello" on the command line, since
    // the run builds its own key from those two.
    static QString AppKey() { return QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello"); }
    // The updater's section lies in the registry; Tarvello's other sections in its profile file.
    static void SetKey(const QString& sub, const QString& name, const QString& value)
    {
        // For example, sub "Morvady" is written below AppKey() in the registry, while
        // "Documentation" or "Files" goes to the profile. A value written to the wrong one of the
        // two would not be seen by the run.
        if (!sub.isEmpty() && sub != QLatin1String("Morvady")) {
            SetTarvelloProfileValue(sub, name, value);
            return;
        }
        const QString key = sub.isEmpty() ? AppKey() : AppKey() + u'\\' + sub;
        settings::CreateKey(key);
        settings::WriteKeyValue(key, name, value);
    }
    static QString Setting(const QString& name)
    {
        return settings::ReadKeyValue(AppKey() + QStringLiteral("\\Morvady"), name).value_or(QStringLiteral("<none>"));
    }
    void Run(const QStringList& args)
    {
        CKelUpdateApp app;
        // InitInstance plays the whole run, worker included, and returns false because no main
        // event loop is to follow. By the time Run returns, the pages and worker arguments have
        // been recorded.
        EXPECT_FALSE(app.InitInstance(args));
        // Copied out because the application object ends with this function.
        m_MarketKey = app.m_strMarketKey;
        app.ExitInstance();
    }
    // A stand-in "Tarvello" (the name the build and the package give it) that appends its user id to a record anyone may write.
    QString StandInTarvello()
    {
        // The folder is open to all because the script may run as another user, who then has to
        // create the record in it.
        const QString records = MakeFolder(QStringLiteral("records"));
        ::chmod(QFile::encodeName(records).constData(), 0777);
        const QString record = records + QStringLiteral("/started.txt");
        // Each start appends one line, so the number of lines is the number of starts and the text
        // of a line is the user it ran as.
        const QString script = Write(QStringLiteral("install/Tarvello"),
                                     "#!/bin/sh\nid -u >> '" + QFile::encodeName(record) + "'\n");
        ::chmod(QFile::encodeName(script).constData(), 0755);
        return record;
    }

    ScriptedWindows m_Windows;
    // Arguments of the latest worker. They stay from an earlier run when a run starts none, so
    // check m_Started first.
    CDownloadArgs m_Args;
    int m_Started = 0;
    // The result code the next fake worker will leave; 0 unless a test changes it.
    int m_Code = 0;
    QString m_Install;
    QString m_OldCurrent;
    QString m_MarketKey;
};

// Each row is one complete run. Result 0 writes both settings, -2 writes only the date, and the
// other results write neither; -7 also ends without a finish page.
TEST_F(UpdateRunTest, EachResultGivesItsRowOfTheOutcomeTable)
{
    // Must be in place before the loop: after result 0 the run restarts the program, and without
    // one it would show a message box instead.
    const QString record = StandInTarvello();
    struct Case {
        int result;
        std::tuple<int, int, int> finish; // (0, 0, 0): no finish dialog
        bool lastUpdate;
        bool showNewIn;
    };
    // Row -2, for example: the second page must be (4, 21643, 21654), "Last Update" must hold
    // today's date and "Show NewIn" must stay unwritten.
    const Case cases[] = {
        {0, {2, 21643, 21641}, true, true},    {-1, {4, 21644, 21653}, false, false},
        {-2, {4, 21643, 21654}, true, false},  {-3, {4, 21644, 21683}, false, false},
        {-4, {4, 21655, 21656}, false, false}, {-5, {4, 21644, 21684}, false, false},
        {-6, {4, 21644, 21711}, false, false}, {-9, {4, 21644, 21702}, false, false},
        {-10, {4, 21655, 21704}, false, false}, {-11, {4, 21644, 21722}, false, false},
        {-7, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Both values outlive a run. Without removing them, what the row for result 0 wrote would
        // still be there when the row for -1 expects nothing.
        settings::RemoveKeyValue(AppKey() + QStringLiteral("\\Morvady"), QStringLiteral("Last Update"));
        settings::RemoveKeyValue(AppKey() + QStringLiteral("\\Morvady"), QStringLiteral("Show NewIn"));
        m_Windows.begEnds.clear();
        m_Windows.notes.clear();
        m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
        m_Code = c.result;
        Run({QStringLiteral("Tarvello")});
        // Stops the test here when no page was shown, because first() may not be called on an
        // empty list.
        ASSERT_GE(m_Windows.begEnds.size(), 1);
        EXPECT_EQ(m_Windows.begEnds.first(), std::make_tuple(1, 21642, 21648));
        if (std::get<0>(c.finish) == 0) {
            EXPECT_EQ(m_Windows.begEnds.size(), 1);
        } else {
            // value(1) yields (0, 0, 0) when there is no second page, so an absent finish page
            // fails the comparison instead of reading past the end.
            EXPECT_EQ(m_Windows.begEnds.value(1), c.finish);
            // A failure leaves Tarvello closed: its page says to start it again.
            const bool failed = c.result != 0 && c.result != -2;
            EXPECT_EQ(m_Windows.notes.value(1).contains(QStringLiteral("please start it again")), failed)
                << qPrintable(m_Windows.notes.value(1));
        }
        EXPECT_EQ(Setting(QStringLiteral("Last Update")),
                  c.lastUpdate ? LastUpdateText(QDate::currentDate()) : QStringLiteral("<none>"));
        EXPECT_EQ(Setting(QStringLiteral("Show NewIn")), c.showNewIn ? QStringLiteral("1") : QStringLiteral("<none>"));
    }
    // Only the run that installed files restarts Tarvello.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(record).size() > 0; }, 10000));
    // Leaves time for an unwanted second start to write its line before the lines are counted.
    QThread::msleep(200);
    // Eleven runs were made and only the one with result 0 may have added a line.
    EXPECT_EQ(ReadFile(record).count('\n'), 1);
    // The day comes before the month, each with two digits: 7 March 2015 gives 07/03/2015.
    EXPECT_EQ(LastUpdateText(QDate(2015, 3, 7)), QStringLiteral("07/03/2015"));
}

// The restart that cannot start Tarvello says so; a failed file is named on the last page.
TEST_F(UpdateRunTest, TheLastPageSaysWhatWentWrongAndWhatToDo)
{
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
    m_Code = 0;
    Run({QStringLiteral("Tarvello")});
    ASSERT_EQ(m_Windows.boxes.size(), 1);
    EXPECT_EQ(m_Windows.boxes[0].first,
              QStringLiteral("Tarvello could not be started again.\r\n \r\nPlease start Tarvello yourself."));

    // The file name is what follows " : " in the status, with backslashes turned into slashes and
    // a leading one dropped: "\data\keldb.db" becomes "data/keldb.db". Upper and lower case stay
    // as they are.
    const struct {
        int code;
        const char* status;
        const char* file;
    } cases[] = {{-5, " Failed to download file : DATA\\KELDB.DB", "DATA/KELDB.DB"},
                 {-11, " Failed to verify : \\data\\keldb.db", "data/keldb.db"},
                 {-11, " Failed to verify : upd/tarvello/alpha/sft-qor.txt", "upd/tarvello/alpha/sft-qor.txt"},
                 {-1, " Failed to transfer file : Tarvello", "Tarvello"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Replaces the fixture's factory, so m_Started and m_Args do not change here. The lambda
        // refers to the current row, which is sound because each round installs a new one and
        // teardown removes the last.
        SetDownloadFactory([&](const CDownloadArgs&, IUpdateWindows&, int* result) {
            // Written from inside the factory, while the run is under way, so the text is in place
            // when the run builds its finish page from it.
            settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("QAWizardStatus"), QLatin1String(c.status));
            return std::make_unique<FakeDownload>(result, c.code);
        });
        m_Windows.notes.clear();
        m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
        Run({QStringLiteral("Tarvello")});
        EXPECT_TRUE(m_Windows.notes.value(1).contains(QStringLiteral("File: ") + QLatin1String(c.file)))
            << qPrintable(m_Windows.notes.value(1));
    }
}

TEST_F(UpdateRunTest, FlagsAreCutInOrder)
{
    // " *Auto" cuts " *Silent" away before it is looked for.
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
    // Result -2 ends with a finish page but no restart, so this test needs no program in the
    // folder.
    m_Code = -2;
    // The arguments are joined with spaces to "Tarvello *Auto *Silent". Cutting at " *Auto" leaves
    // "Tarvello", so the run is automatic but not silent and its progress is shown.
    Run({QStringLiteral("Tarvello"), QStringLiteral("*Auto"), QStringLiteral("*Silent")});
    ASSERT_EQ(m_Started, 1);
    // An automatic run opens with mode 0 and text 21640, where a plain one opens with mode 1 and
    // text 21648.
    EXPECT_EQ(m_Windows.begEnds.first(), std::make_tuple(0, 21642, 21640));
    EXPECT_TRUE(m_Windows.progressShown);
    EXPECT_EQ(m_Args.appName, QStringLiteral("Tarvello"));

    // Silent, the progress never shown: no word, nothing written, whatever the result.
    m_Windows.begEnds.clear();
    // The run before ended with -2 and wrote the date, which would hide whether the silent run
    // writes one.
    settings::RemoveKeyValue(AppKey() + QStringLiteral("\\Morvady"), QStringLiteral("Last Update"));
    m_Code = 0;
    // One argument holding the flag must work like separate arguments.
    Run({QStringLiteral("Tarvello *Silent")});
    // Shows that the worker did run, so the absent pages and settings below come from silence and
    // not from a run that stopped early.
    EXPECT_EQ(m_Started, 2);
    EXPECT_FALSE(m_Windows.progressShown);
    EXPECT_TRUE(m_Windows.begEnds.isEmpty());
    EXPECT_EQ(Setting(QStringLiteral("Last Update")), QStringLiteral("<none>"));

    // Silent, but the worker showed the progress: ends like an interactive run.
    m_Windows.progressVisibleAtEnd = true;
    m_Code = -2;
    Run({QStringLiteral("Tarvello"), QStringLiteral("*Silent")});
    // The finish page is the only page: even a run that ends visibly must not have asked at the
    // start.
    EXPECT_EQ(m_Windows.begEnds, (QList<std::tuple<int, int, int>>{{4, 21643, 21654}}));
    EXPECT_EQ(Setting(QStringLiteral("Last Update")), LastUpdateText(QDate::currentDate()));
}

TEST_F(UpdateRunTest, RegisterWritesTheFolderAndNothingElse)
{
    Run({QStringLiteral("Register")});
    // This is the updater's own profile, a different key from AppKey(). It is bound after the run
    // so that the reading does not depend on what the run left bound.
    settings::BindProfileToKey(QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory")), m_Install);
    EXPECT_EQ(m_Started, 0);
    EXPECT_TRUE(m_Windows.begEnds.isEmpty());

    // The first run's value has to go, or the check below could not tell whether the second run
    // wrote anything.
    settings::RemoveProfileValue(QStringLiteral("Files"), QStringLiteral("Installation Directory"));
    QFile::remove(m_Install + QStringLiteral("KELDB.key"));
    Run({QStringLiteral("Register")});
    settings::BindProfileToKey(QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady"));
    EXPECT_FALSE(settings::HasProfileValue(QStringLiteral("Files"), QStringLiteral("Installation Directory")));
}

TEST_F(UpdateRunTest, KeyFileAndApplicationKey)
{
    StandInTarvello(); // the runs that start restart it
    struct Case {
        QByteArray key;
        QString commandLine;
        QString box; // empty: no box
        bool started;
    };
    // Only the first ten bytes of the key file count. In "  ALPHA     MORE" they are two spaces,
    // the five letters and three spaces, which trim to "ALPHA"; "MORE" starts at the thirteenth
    // byte. Ten spaces trim to nothing and bring up the box.
    const Case cases[] = {
        {"          ", QStringLiteral("Tarvello"), QStringLiteral("Verify the 'Keldb.key' file."), false},
        {"ALPHA\0zzz", QStringLiteral("Tarvello"), QString(), true},
        {"  ALPHA     MORE", QStringLiteral("Tarvello"), QString(), true}, // ten bytes, trimmed
        {"ALPHA", QStringLiteral("Nothing"), QStringLiteral("Nothing cannot be updated with Morvady."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString() + " " + c.key.toStdString());
        Write(QStringLiteral("install/KELDB.key"), c.key);
        m_Windows.boxes.clear();
        m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
        // m_Started keeps counting through the rows, so each row looks at the difference.
        const int before = m_Started;
        Run({c.commandLine});
        EXPECT_EQ(m_Started - before, c.started ? 1 : 0);
        EXPECT_EQ(m_Windows.boxes.isEmpty() ? QString() : m_Windows.boxes.first().first, c.box);
        // The key is compared only for runs that got as far as a worker; the row that fails on its
        // blank key has none to compare.
        if (c.started) {
            EXPECT_EQ(m_MarketKey, QStringLiteral("ALPHA"));
        }
    }
    // No key file at all: nothing, not even a box.
    QFile::remove(m_Install + QStringLiteral("KELDB.key"));
    m_Windows.boxes.clear();
    Run({QStringLiteral("Tarvello")});
    EXPECT_TRUE(m_Windows.boxes.isEmpty());
}

TEST_F(UpdateRunTest, OnlineTablesAndGateway)
{
    SetKey(QStringLiteral("Morvady"), QStringLiteral("Gateway used"), QStringLiteral("1"));
    SetKey(QStringLiteral("Morvady"), QStringLiteral("HTTP Gateway Name"), QStringLiteral("gw"));
    // Only languages set to "1" get a documentation table, so "de" with "0" must not appear in the
    // list below.
    SetKey(QStringLiteral("Documentation"), QStringLiteral("fr"), QStringLiteral("1"));
    SetKey(QStringLiteral("Documentation"), QStringLiteral("de"), QStringLiteral("0"));
    SetKey(QStringLiteral("Documentation"), QStringLiteral("en"), QStringLiteral("1"));
    // The second member of the answer chooses the offline kit and the third the repair; they come
    // back as offline and repair in the worker's arguments.
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES, false, true}};
    // Result -7 ends the run with no finish page, setting or restart, which suits tests that look
    // only at the worker's arguments.
    m_Code = -7;
    Run({QStringLiteral("Tarvello")});
    ASSERT_EQ(m_Started, 1);
    // No port has been set yet, so 80 is used.
    EXPECT_EQ(m_Args.proxy, QStringLiteral("gw:80"));
    EXPECT_TRUE(m_Args.proxyPassword.isEmpty());
    EXPECT_TRUE(m_Args.repair);
    EXPECT_FALSE(m_Args.offline);
    // The order matters: the program's table, then the Vantrix table, then one for each language.
    // The key "ALPHA" appears in lower case in the paths.
    EXPECT_EQ(m_Args.sourceTables,
              (QStringList{QStringLiteral("upd/tarvello/alpha/sft-qor.txt"), QStringLiteral("upd/vantrix/alpha/sft-vantrix.txt"),
                           QStringLiteral("upd/tarvdoc/_languagedependent/doc/fr/sft-doc.txt"),
                           QStringLiteral("upd/tarvdoc/_languagedependent/doc/en/sft-doc.txt")}));
    // Each source table has its installed counterpart, named "hft-" instead of "sft-" and lying in
    // the installation folder, so both lists have four entries.
    EXPECT_EQ(m_Args.installedTables.first(), m_Install + QStringLiteral("hft-qor.txt"));
    EXPECT_EQ(m_Args.installedTables.size(), 4);

    // The gateway's password goes apart, never into the proxy text.
    SetKey(QStringLiteral("Morvady"), QStringLiteral("HTTP Gateway Password"), QStringLiteral("pw"));
    SetKey(QStringLiteral("Morvady"), QStringLiteral("HTTP Port"), QStringLiteral("8080"));
    // Without this setting the Vantrix files are maintained, as the first run showed; "0" drops
    // their table and leaves three of the four.
    SetKey(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), QStringLiteral("0"));
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Args.proxy, QStringLiteral("gw:8080"));
    EXPECT_EQ(m_Args.proxyPassword, QStringLiteral("pw"));
    EXPECT_EQ(m_Args.sourceTables.size(), 3);
}

TEST_F(UpdateRunTest, OfflineKitSearchesSiblingsAndListsWhatItHolds)
{
    // The chosen "kit" is empty; its sibling "kit-2014" holds the kit folder "upd".
    MakeFolder(QStringLiteral("media/kit"));
    // The kit holds the program's table and the English texts but no Vantrix table and no French
    // texts. An offline run must list only what is there, although both languages are switched on.
    Write(QStringLiteral("media/kit-2014/upd/tarvello/alpha/sft-qor.txt"), "x");
    Write(QStringLiteral("media/kit-2014/upd/tarvdoc/_languagedependent/doc/en/sft-doc.txt"), "x");
    SetKey(QStringLiteral("Documentation"), QStringLiteral("en"), QStringLiteral("1"));
    SetKey(QStringLiteral("Documentation"), QStringLiteral("fr"), QStringLiteral("1"));
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES, true, false}};
    m_Windows.folders = {Path(QStringLiteral("media/kit"))};
    m_Code = -7;
    Run({QStringLiteral("Tarvello")});
    ASSERT_EQ(m_Started, 1);
    EXPECT_TRUE(m_Args.offline);
    // The source is the folder that contains "upd", with a trailing slash, and the table paths
    // stay relative to it.
    EXPECT_EQ(m_Args.source, Path(QStringLiteral("media/kit-2014/")));
    EXPECT_EQ(m_Args.sourceTables, (QStringList{QStringLiteral("upd/tarvello/alpha/sft-qor.txt"),
                                                 QStringLiteral("upd/tarvdoc/_languagedependent/doc/en/sft-doc.txt")}));

    // A folder without a kit: the text that describes a kit; Cancel ends with the user-cancel
    // finish. An item without a path is no folder at all.
    m_Windows.begEnds.clear();
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES, true, false}};
    // The installation folder exists but holds no "upd", so it is a real folder without a kit.
    m_Windows.folders = {Path(QStringLiteral("install"))};
    Run({QStringLiteral("Tarvello")});
    // Still the one worker from the first part: a refused folder must not start another.
    EXPECT_EQ(m_Started, 1);
    EXPECT_EQ(m_Windows.boxes.value(0).first,
              QStringLiteral("The selected folder does not contain a valid Offline Update Kit\r\nfor your installed version of Tarvello."));
    // The box found no queued answer and was cancelled. This leads to the same finish page as a
    // worker's result -1, though no worker ran.
    EXPECT_EQ(m_Windows.begEnds.value(1), std::make_tuple(4, 21644, 21653));
    m_Windows.boxes.clear();
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES, true, false}};
    // A folder was picked but its path is null, which brings up a different text from a real
    // folder without a kit.
    m_Windows.folders = {QString()};
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Windows.boxes.value(0).first, QStringLiteral("The selected folder is not a valid folder."));
}

TEST_F(UpdateRunTest, DocInstallAloneUpdatesTarvelloFromTheSourceFolder)
{
    // The source folder is read from the updater's own profile. It is unbound again afterwards so
    // that the run does its own binding.
    settings::BindProfileToKey(QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady"));
    settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Source Directory"), Path(QStringLiteral("dvd/doc/")));
    settings::UnbindProfile();
    // The setting names "dvd/doc/", which holds no kit. The kit lies in the neighbouring "dvd/v2",
    // so the search must look beside the given folder here too, whatever the neighbour is called.
    Write(QStringLiteral("dvd/v2/upd/tarvello/alpha/sft-qor.txt"), "x");
    m_Code = -7;
    Run({QStringLiteral("DocInstall")});
    ASSERT_EQ(m_Started, 1);
    // The kit was found through the setting, so the user is asked nothing.
    EXPECT_TRUE(m_Windows.begEnds.isEmpty());
    EXPECT_EQ(m_Args.appName, QStringLiteral("Tarvello"));
    EXPECT_TRUE(m_Args.offline);
    EXPECT_EQ(m_Args.source, Path(QStringLiteral("dvd/v2/")));
}

// While the worker runs, the GUI thread handles its events; Cancel asks the worker to stop.
TEST_F(UpdateRunTest, CancelStopsTheWorkerWhileEventsRun)
{
    SetDownloadFactory([](const CDownloadArgs&, IUpdateWindows&, int* result) {
        return std::make_unique<StoppableDownload>(result);
    });
    m_Windows.begEndAnswers = {BegEndAnswer{IDYES}};
    QObject context;
    // The timer can fire only if the run handles events while it waits. If it blocked the thread,
    // the cancel would come after Run had returned and the worker would use up its ten seconds.
    QTimer::singleShot(50, &context, [this] {
        // The assertion leaves only this lambda. The run then goes on and the checks after it fail
        // as well.
        ASSERT_TRUE(m_Windows.cancel);
        m_Windows.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    Run({QStringLiteral("Tarvello")});
    // Five seconds is well below the worker's own limit of about ten, so passing means that the
    // worker was stopped and did not simply run out.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(m_Windows.begEnds.value(1), std::make_tuple(4, 21644, 21653));
}

TEST_F(UpdateRunTest, SecondRunEndsAtOnce)
{
    // The name combines the program with the folder it runs in, as the run itself does. The lock
    // is held by this same process and must still turn the run away.
    platform::CNamedLock held(platform::NamedObjectPath(QStringLiteral("Morvady"), QDir::currentPath()));
    ASSERT_TRUE(held.TryLock());
    Run({QStringLiteral("Tarvello")});
    EXPECT_TRUE(m_Windows.begEnds.isEmpty());
    EXPECT_EQ(m_Started, 0);
}

// Elevated through pkexec, the restart runs Tarvello as the user who asked for it.
TEST_F(UpdateRunTest, ElevatedRestartRunsAsTheInvokingUser)
{
    // Only root can start a program as another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const QString record = StandInTarvello();
    qputenv("PKEXEC_UID", "65534");
    CKelUpdateApp app;
    // RunMainProgram is called without InitInstance, so the folder that the run would have worked
    // out is set by hand.
    app.m_strAppInstallDir = m_Install;
    const bool started = app.RunMainProgram();
    // Removed before the assertions, because a failed ASSERT leaves the function and would pass
    // the variable on to later tests.
    qunsetenv("PKEXEC_UID");
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(record).size() > 0; }, 10000));
    EXPECT_EQ(ReadFile(record).trimmed(), QByteArray("65534"));

    // A value that is no user id must stop the restart; falling back to the current user would
    // start the program as root.
    qputenv("PKEXEC_UID", "not a user");
    EXPECT_FALSE(app.RunMainProgram());
    qunsetenv("PKEXEC_UID");
}

// The restart starts the installation's own program only: a name that leads out of the folder
// starts nothing and says so. Elevated, the program gets the standard descriptors alone.
TEST_F(UpdateRunTest, TheRestartStartsOnlyTheInstallationsOwnProgramWithTheStandardDescriptors)
{
    const QString outside = MakeFolder(QStringLiteral("elsewhere")) + QStringLiteral("/Tarvello");
    const QString outsideRecord = m_Dir.filePath(QStringLiteral("outside.txt"));
    // The program outside exists and is made executable, so it can fail to start only because of
    // where it lies.
    Write(QStringLiteral("elsewhere/Tarvello"), "#!/bin/sh\necho started > '" + QFile::encodeName(outsideRecord) + "'\n");
    ::chmod(QFile::encodeName(outside).constData(), 0755);
    // The names cover a path that climbs out and down again, the bare parent folder, and the same
    // climb written with backslashes.
    for (const char* name : {"../elsewhere/Tarvello", "..", "..\\elsewhere\\Tarvello"}) {
        SCOPED_TRACE(name);
        m_Windows.boxes.clear();
        CKelUpdateApp app;
        app.m_strAppInstallDir = m_Install;
        app.m_strAppName = QLatin1String(name);
        EXPECT_FALSE(app.RunMainProgram());
        EXPECT_EQ(m_Windows.boxes.size(), 1);
    }
    // Gives a program started by mistake time to write its record before its absence is checked.
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(outsideRecord));

    // The cases above need no rights and have already run; only the part with the change of user
    // is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the start as another user needs root";
    // A descriptor of the run's own, open without close-on-exec, as a library may leave one.
    const int held = ::open(QFile::encodeName(m_Install + QStringLiteral("KELDB.key")).constData(), O_RDONLY);
    // Numbers 0 to 2 are the standard descriptors, which the program does receive, so a lower
    // number would prove nothing.
    ASSERT_GE(held, 3);
    const QString records = MakeFolder(QStringLiteral("fds"));
    ::chmod(QFile::encodeName(records).constData(), 0777);
    const QString record = records + QStringLiteral("/open.txt");
    // The shell looks in its own entry under /proc for the number of the held descriptor and
    // writes "open" or "closed".
    const QString script = Write(QStringLiteral("install/Tarvello"),
                                 "#!/bin/sh\nif [ -e /proc/$$/fd/" + QByteArray::number(held)
                                     + " ]; then echo open; else echo closed; fi > '" + QFile::encodeName(record) + "'\n");
    ::chmod(QFile::encodeName(script).constData(), 0755);
    qputenv("PKEXEC_UID", "65534");
    CKelUpdateApp app;
    app.m_strAppInstallDir = m_Install;
    const bool started = app.RunMainProgram();
    qunsetenv("PKEXEC_UID");
    ::close(held);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(record); }, 10000));
    // The redirection creates the record before the shell writes the word, so the file can exist
    // for a moment while still empty.
    QThread::msleep(200);
    EXPECT_EQ(ReadFile(record).trimmed(), QByteArray("closed")) << "the run's descriptor " << held << " reached the program";
}

// Elevated for a user, the run's settings, documents and data are that user's, and a password
// is asked for rather than taken from a file the user may have written.
TEST_F(UpdateRunTest, ElevatedRunTakesTheInvokingUsersFoldersAndAsksForPasswords)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const QByteArray names[] = {"HOME", "USER", "LOGNAME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    // An empty entry means the variable was not set at all. It is then removed at the end rather
    // than set to an empty text.
    std::vector<std::optional<QByteArray>> saved;
    for (const QByteArray& name : names)
        saved.push_back(qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt);

    // This stored value must never come back from ReadPassword. The empty gateway password next to
    // it stands for one that was not set up.
    SetKey(QStringLiteral("Morvady"), QStringLiteral("HTTP Server Password"), QStringLiteral("in the clear"));
    SetKey(QStringLiteral("Morvady"), QStringLiteral("HTTP Gateway Password"), QString());
    qputenv("PKEXEC_UID", "65534");
    CKelUpdateApp app;
    // The key and the application name locate the settings that ReadPassword looks in;
    // InitInstance, which normally finds them, is not called here.
    app.m_strMarketKey = QStringLiteral("ALPHA");
    app.m_strAppName = QStringLiteral("Tarvello");
    m_Windows.passwordAnswer = QStringLiteral("typed");
    EXPECT_EQ(app.ReadPassword(QStringLiteral("HTTP Server Password")), QStringLiteral("typed"));
    EXPECT_EQ(app.ReadPassword(QStringLiteral("HTTP Gateway Password")), QString()); // none set: not asked
    // Without an answer the result must be empty. The stored text may not be used as a fallback.
    m_Windows.passwordAnswer.reset();
    EXPECT_EQ(app.ReadPassword(QStringLiteral("HTTP Server Password")), QString()); // declined
    // Three reads but only two questions: the gateway password is not among them because its
    // setting is empty.
    EXPECT_EQ(m_Windows.passwordsAsked,
              (QStringList{QStringLiteral("HTTP Server Password"), QStringLiteral("HTTP Server Password")}));

    struct passwd* pw = ::getpwuid(65534);
    ASSERT_TRUE(pw);
    const QString home = QFile::decodeName(pw->pw_dir);
    ASSERT_TRUE(AdoptInvokingUser(65534));
    EXPECT_EQ(qgetenv("HOME"), QByteArray(pw->pw_dir));
    EXPECT_EQ(settings::FilePath(), home + QStringLiteral("/.config/Tarvello/Tarvello.ini"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), home + QStringLiteral("/.local/share"));
    // A negative id names no user and must be refused.
    EXPECT_FALSE(AdoptInvokingUser(-1));

    // The adopted user is kept for the whole process, so it is cleared here or later tests would
    // still act for user 65534.
    platform::ClearInvokingUser();
    qunsetenv("PKEXEC_UID");
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(names[i].constData(), *saved[i]);
        else
            qunsetenv(names[i].constData());
    }
    // Adopting the user moved the settings file to that user's home. Restoring the environment
    // does not undo that, so the path is set back into the test folder.
    settings::SetFilePath(Path(QStringLiteral("registry.ini")));
}

// The elevation, faked: the run believes pkexec started it for user 65534, takes that user's
// settings (the test's own, unchanged) and lies in the given folder.
struct FakeElevation : IElevation {
    QString folder;
    // Each adopted id is recorded, so a test can check that the run adopted the user exactly once.
    QList<long> adopted;
    long InvokingUid() const override { return 65534; }
    bool AdoptInvokingUser(long uid) override
    {
        adopted.append(uid);
        return true;
    }
    // Takes the place of the folder that the running program lies in, which in a test would be
    // that of the test program.
    QString ProgramFolder() const override { return folder; }
};

// Says root owns every path, closed to others, except the paths it is told otherwise; the type of
// a path (file, folder, link) is the real one.
struct RootOwners : IOwnerProbe {
    // Keys must be clean paths without a trailing slash, because Owner cleans the path before it
    // looks it up.
    std::map<QString, SPathOwner> exceptions;
    std::optional<SPathOwner> Owner(const QString& path) const override
    {
        // lstat does not follow links, so a link is reported as a link and not as what it points
        // to.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return std::nullopt;
        const auto it = exceptions.find(QDir::cleanPath(path));
        // Only the owner and the permission bits come from the exception. A folder with {1000,
        // 0755} is still reported as a folder, now belonging to user 1000.
        if (it != exceptions.end())
            return SPathOwner{it->second.uid, mode_t((st.st_mode & S_IFMT) | it->second.mode)};
        return SPathOwner{0, mode_t((st.st_mode & S_IFMT) | (S_ISDIR(st.st_mode) ? 0755 : 0644))};
    }
};

class ElevatedRunTest : public UpdateRunTest {
protected:
    void SetUp() override
    {
        UpdateRunTest::SetUp();
        // The elevation gives the folder without its trailing slash; the application is expected
        // to hand it out with one, equal to m_Install.
        m_Elevation.folder = QDir::cleanPath(m_Install);
        SetElevation(&m_Elevation);
        SetOwnerProbe(&m_Owners);
        // Another folder, as a user could lay it out, named by the profile and the updater's own
        // setting: a key, a table, a pack, texts and a program of its own.
        m_Elsewhere = MakeFolder(QStringLiteral("elsewhere")) + u'/';
        // This folder is made complete on purpose: a run that wrongly followed the profile would
        // find a usable installation here and give itself away by its paths.
        Write(QStringLiteral("elsewhere/KELDB.key"), "ALPHA");
        Write(QStringLiteral("elsewhere/morvady.pub"), QByteArray(32, 'k'));
        Write(QStringLiteral("elsewhere/hft-qor.txt"), "table");
        Write(QStringLiteral("elsewhere/addins/qor-sp1.exe"), "#!/bin/sh\n");
        Write(QStringLiteral("elsewhere/MorvadyRC.xml"), "texts");
        // Overwrites the value from the base fixture, so the profile no longer names the real
        // installation.
        SetKey(QStringLiteral("Files"), QStringLiteral("Installation Directory"), m_Elsewhere);
        settings::BindProfileToKey(QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady"));
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), m_Elsewhere);
        settings::UnbindProfile();
        Write(QStringLiteral("install/hft-qor.txt"), "table");
        Write(QStringLiteral("install/morvady.pub"), QByteArray(32, 'k'));
        Write(QStringLiteral("install/addins/qor-sp1.exe"), "#!/bin/sh\n");
    }
    void TearDown() override
    {
        SetElevation(nullptr);
        SetOwnerProbe(nullptr);
        UpdateRunTest::TearDown();
    }
    // A stand-in "tarvello" in folder that appends a line to its own record.
    QString StandIn(const QString& folder, const QString& name)
    {
        const QString record = MakeFolder(QStringLiteral("records")) + u'/' + name;
        // Write takes a path relative to the test folder, while folder is absolute and ends in a
        // slash.
        const QString script = Write(QDir(m_Dir.path()).relativeFilePath(folder + QStringLiteral("tarvello")),
                                     "#!/bin/sh\necho started >> '" + QFile::encodeName(record) + "'\n");
        ::chmod(QFile::encodeName(script).constData(), 0755);
        return record;
    }

    FakeElevation m_Elevation;
    RootOwners m_Owners;
    QString m_Elsewhere;
};

// Elevated, the installation is the updater's own folder: the folder the user's profile names is
// neither handed to the worker nor read for texts, and its program is not the one restarted.
TEST_F(ElevatedRunTest, TheUpdatersOwnFolderIsTheInstallationWhateverTheProfileNames)
{
    const QString ownRecord = StandIn(m_Install, QStringLiteral("own.txt"));
    const QString otherRecord = StandIn(m_Elsewhere, QStringLiteral("elsewhere.txt"));
    // IDOK on the start page lets the run go on, as IDYES does in the other tests.
    m_Windows.begEndAnswers = {BegEndAnswer{IDOK}};
    m_Code = 0;
    // Run is not used here because the application's two folders are to be read before it ends.
    CKelUpdateApp app;
    EXPECT_FALSE(app.InitInstance({QStringLiteral("Tarvello")}));
    EXPECT_EQ(m_Elevation.adopted, QList<long>{65534});
    EXPECT_EQ(app.GetAppInstallDir(), m_Install);
    EXPECT_EQ(app.GetInstallDir(), m_Install);
    app.ExitInstance();
    ASSERT_EQ(m_Started, 1);
    EXPECT_EQ(m_Args.installFolder, m_Install);
    ASSERT_FALSE(m_Args.installedTables.isEmpty());
    EXPECT_EQ(m_Args.installedTables.front(), m_Install + QStringLiteral("hft-qor.txt"));
    for (const QString& table : m_Args.installedTables)
        EXPECT_FALSE(table.startsWith(m_Elsewhere)) << qPrintable(table);
    EXPECT_TRUE(m_Windows.boxes.isEmpty());
    // The restart runs the updater's own neighbour; the other folder's program never ran.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(ownRecord).size() > 0; }, 10000));
    // Looked at only after the updater's own neighbour has written its record, when the restart
    // has certainly taken place.
    EXPECT_FALSE(QFileInfo::exists(otherRecord));
}

// Elevated, a folder, key, table, download or pack folder, or pack that anyone but root can
// change refuses the run with a message naming it; nothing is started.
TEST_F(ElevatedRunTest, AnInstallationOthersCanChangeIsRefusedWithAMessage)
{
    // The probe reports nothing for a path that does not exist, so the files and folders named in
    // the table below have to be real.
    Write(QStringLiteral("install/_download/part"), "x");
    Write(QStringLiteral("install/data/sub/keldb.db"), "db");
    const QString folder = QDir::cleanPath(m_Install);
    const QString parent = QFileInfo(folder).absolutePath();
    // Each row gives a single path an owner and mode. The modes differ in who may write: 0775 and
    // 0664 the group, 0646 and 0757 all others, 0777 both; the rows with user 1000 fail on the
    // owner alone.
    const struct {
        const char* name;
        QString path;
        SPathOwner owner;
    } cases[] = {
        {"folder of a user", folder, {1000, 0755}},
        {"folder its group may write", folder, {0, 0775}},
        {"a folder above anyone may write", parent, {0, 0777}},
        {"key file others may write", folder + QStringLiteral("/KELDB.key"), {0, 0646}},
        {"public key of a user", folder + QStringLiteral("/morvady.pub"), {1000, 0644}},
        {"installed table its group may write", folder + QStringLiteral("/hft-qor.txt"), {0, 0664}},
        {"download folder of a user", folder + QStringLiteral("/_download"), {1000, 0755}},
        {"pack folder of a user", folder + QStringLiteral("/addins"), {1000, 0755}},
        {"pack others may write", folder + QStringLiteral("/addins/qor-sp1.exe"), {0, 0757}},
        {"a folder deep inside of a user", folder + QStringLiteral("/data/sub"), {1000, 0755}},
        {"a folder deep inside anyone may write", folder + QStringLiteral("/data"), {0, 0777}},
        {"a database file of a user", folder + QStringLiteral("/data/sub/keldb.db"), {1000, 0644}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole map, so exactly one path is open to others and the message can only
        // be about that one.
        m_Owners.exceptions = {{c.path, c.owner}};
        m_Windows.boxes.clear();
        m_Windows.begEndAnswers = {BegEndAnswer{IDOK}};
        // The run must stop before it asks for a worker, so the count is set back for each row.
        m_Started = 0;
        Run({QStringLiteral("Tarvello")});
        EXPECT_EQ(m_Started, 0);
        ASSERT_EQ(m_Windows.boxes.size(), 1);
        // A folder above makes the installation folder itself one that others can change.
        EXPECT_EQ(m_Windows.boxes[0].first,
                  (c.path == parent ? folder : c.path) + QStringLiteral(" can be changed by users other than the administrator.\r\n\r\n"
                                          "Morvady does not update this installation with administration rights."));
        EXPECT_TRUE(m_Windows.begEnds.isEmpty());
        m_Windows.begEnds.clear();
    }

    // A link in place of the table leads wherever its maker wants.
    m_Owners.exceptions.clear();
    // The exceptions are gone and root owns both ends, so only the fact that it is a link can lead
    // to the refusal. The table is removed first because a link cannot be made over an existing
    // name.
    QFile::remove(m_Install + QStringLiteral("hft-qor.txt"));
    ASSERT_TRUE(QFile::link(m_Elsewhere + QStringLiteral("hft-qor.txt"), m_Install + QStringLiteral("hft-qor.txt")));
    m_Windows.boxes.clear();
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Started, 0);
    EXPECT_EQ(m_Windows.boxes.size(), 1);

    // A link anywhere below, even to a folder of root's, is refused too.
    QFile::remove(m_Install + QStringLiteral("hft-qor.txt"));
    // The link points back to a folder above itself. A check that followed it would go round in
    // circles, so it has to be refused as a link.
    ASSERT_TRUE(QFile::link(m_Install + QStringLiteral("data"), m_Install + QStringLiteral("data/sub/up")));
    m_Windows.boxes.clear();
    m_Started = 0;
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Started, 0);
    ASSERT_EQ(m_Windows.boxes.size(), 1);
    // The space after the path makes sure that the message names the whole path and not just a
    // longer one that begins the same way.
    EXPECT_TRUE(m_Windows.boxes[0].first.startsWith(folder + QStringLiteral("/data/sub/up ")))
        << qPrintable(m_Windows.boxes[0].first);

    // Root's alone, the run goes on.
    QFile::remove(m_Install + QStringLiteral("data/sub/up"));
    m_Windows.boxes.clear();
    m_Windows.begEndAnswers = {BegEndAnswer{IDOK}};
    // Result -2 lets the run finish without a restart, so an empty list of boxes is not disturbed
    // by a program that is not there.
    m_Code = -2;
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Started, 1);
    EXPECT_TRUE(m_Windows.boxes.isEmpty());
}

// The same judgement on the real files: as root the test's folder is root's alone until a table
// in it is opened to everyone; as anyone else it is never root's, and the run is refused.
TEST_F(ElevatedRunTest, TheRealOwnersOfTheFilesDecide)
{
    // Takes the fake owners away, so the run judges the files as they really are on disk. Only the
    // elevation stays faked.
    SetOwnerProbe(nullptr);
    const QString table = m_Install + QStringLiteral("hft-qor.txt");
    const bool root = ::geteuid() == 0;
    // Run in a folder of root's own only where the folders above are closed to others too.
    if (root && !OnlyRootCanChange(QDir::cleanPath(m_Install)))
        GTEST_SKIP() << "the test folder lies below a folder others can change";
    m_Windows.begEndAnswers = {BegEndAnswer{IDOK}};
    m_Code = -2;
    Run({QStringLiteral("Tarvello")});
    // As root the run goes through with no box. As another user the folder belongs to that user,
    // so the run is refused even before the table is opened up.
    EXPECT_EQ(m_Started, root ? 1 : 0);
    EXPECT_EQ(m_Windows.boxes.size(), root ? 0 : 1);

    ::chmod(QFile::encodeName(table).constData(), 0666);
    m_Windows.boxes.clear();
    m_Windows.begEndAnswers = {BegEndAnswer{IDOK}};
    m_Started = 0;
    Run({QStringLiteral("Tarvello")});
    EXPECT_EQ(m_Started, 0);
    ASSERT_EQ(m_Windows.boxes.size(), 1);
    // For root the table is the only path open to others. For another user the installation folder
    // already fails and is the one named.
    EXPECT_TRUE(m_Windows.boxes[0].first.startsWith(root ? table : QDir::cleanPath(m_Install)))
        << qPrintable(m_Windows.boxes[0].first);
}

// The program itself, without a window: "Register" writes the updater's folder into the
// user's settings; without a key file a run ends at once, showing nothing.
TEST(MorvadyProgramTest, RegistersAndEndsWithoutKeyFile)
{
    QTemporaryDir home;
    QTemporaryDir install;
    const auto run = [&](const QStringList& args) {
        QProcess p;
        // The child keeps the normal environment except for two values: its settings go to the
        // temporary folder instead of the real user's, and Qt needs no display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // The program takes its working folder as the installation, so this is the folder it must
        // register.
        p.setWorkingDirectory(install.path());
        p.start(QStringLiteral(TARVELLO_MORVADY), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    };
    const QString ini = home.filePath(QStringLiteral("Tarvello/Tarvello.ini"));
    // Without a key file the exit code is still 0; that nothing happened shows only in the
    // settings file not having been created.
    EXPECT_EQ(run({QStringLiteral("Register")}), 0);
    EXPECT_FALSE(QFileInfo::exists(ini));

    QFile key(QDir(install.path()).filePath(QStringLiteral("KELDB.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("ALPHA");
    key.close();
    EXPECT_EQ(run({QStringLiteral("Register")}), 0);
    // The settings path is shared by the whole process. It points at the child's file just for the
    // check and is then put back for later tests.
    const QString oldPath = settings::FilePath();
    settings::SetFilePath(ini);
    settings::BindProfileToKey(QStringLiteral("Software\\Norvellia\\ALPHA\\Morvady"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory")),
              install.path() + u'/');
    settings::UnbindProfile();
    settings::SetFilePath(oldPath);
}

} // namespace
