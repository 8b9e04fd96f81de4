// The update's road as an administrator walks it, in this process: a copy of the build's program
// folder (with a stand-in "Tarvello" that carries the build's version stamp), a newer build of it
// made into a signed offline kit with the kit tool, then Morvady's own windows driven with
// clicks and keys: Offline ticked, Yes, the kit folder typed into the folder browser, Finish.
// The copy then holds the newer files, the program the updater starts from it is the newer one,
// and the day of the update and the release notes' request stand where Tarvello reads them.
#if defined(TARVELLO_KIT_MAKER) && defined(TARVELLO_TEST_HELPER_NEXT)
#include "dialogs_support.h"
#include "updater/dialogs/morvadywindows.h"
#include "updater/fileops.h"
#include "updater/updaterun.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace {

const QString kMarket = QStringLiteral("DEMO");
const QString kMorvadyKey = QStringLiteral("Software\\Norvellia\\DEMO\\Tarvello\\Morvady");

// Answers the windows the run opens, in order: each step waits for the Show event of the window
// it is for and then acts on it from the window's own event loop. A message box that no step
// expects is noted and closed, so that a fault shows as a failure instead of a hang.
class CWindowScript : public QObject {
public:
    struct SStep {
        QString name;
        std::function<bool(QWidget*)> isIt;
        std::function<void(QWidget*)> act;
    };
    CWindowScript() { qApp->installEventFilter(this); }
    ~CWindowScript() override { qApp->removeEventFilter(this); }
    void Then(SStep step) { m_Steps.push_back(std::move(step)); }
    QStringList Pending() const
    {
        QStringList names;
        for (const SStep& s : m_Steps)
            names << s.name;
        return names;
    }
    QStringList m_UnexpectedBoxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        if (!m_Steps.empty() && m_Steps.front().isIt(window)) {
            auto act = m_Steps.front().act;
            m_Steps.pop_front();
            QPointer<QWidget> target(window);
            QMetaObject::invokeMethod(this, [act, target] { if (target) act(target); }, Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(window)) {
            m_UnexpectedBoxes << box->text();
            QPointer<QMessageBox> target(box);
            QMetaObject::invokeMethod(this, [target] { if (target) target->reject(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::deque<SStep> m_Steps;
};

bool IsBegEnd(QWidget* w) { return w->objectName() == QLatin1String("271"); }

QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class UpdateRoad : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        m_OldCurrent = QDir::currentPath();
        m_Install = Path(QStringLiteral("install"));
        m_Newer = Path(QStringLiteral("newer"));
        m_Record = Path(QStringLiteral("started.txt"));
        qputenv("TARVELLO_TEST_START_RECORD", QFile::encodeName(m_Record));
    }
    void TearDown() override
    {
        qunsetenv("TARVELLO_TEST_START_RECORD");
        QDir::setCurrent(m_OldCurrent);
        UpdaterTest::TearDown();
    }
    // The build's program folder without its programs, and the program as the stand-in.
    static void CopyProgramFolder(const QString& to, const QString& program)
    {
        const QString from = QStringLiteral(TARVELLO_DATA_DIR);
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (file.isExecutable())
                continue;
            const QString target = to + u'/' + QDir(from).relativeFilePath(file.filePath());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            ASSERT_TRUE(QFile::copy(file.filePath(), target)) << qPrintable(target);
        }
        ASSERT_TRUE(QFile::copy(program, to + QStringLiteral("/Tarvello")));
    }
    static QString RunTool(const QString& program, const QStringList& args, int* code)
    {
        QProcess p;
        p.start(program, args);
        *code = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    }
    // The installation's settings as the installed Tarvello leaves them for its updater.
    void SetUpInstallation()
    {
        ASSERT_EQ(Read(m_Install + QStringLiteral("/KELDB.key")).trimmed(), kMarket);
        settings::BindProfileToFile(settings::ProgramProfilePath(QStringLiteral("Norvellia\\DEMO"), QStringLiteral("Tarvello")));
        EXPECT_TRUE(settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), m_Install + u'/'));
        settings::UnbindProfile();
        settings::CreateKey(kMorvadyKey);
        settings::WriteKeyValue(kMorvadyKey, QStringLiteral("Web Server Directory"), QStringLiteral("tarvello/"));
    }
    // The updater's run as its main runs it, from the installation folder.
    void RunUpdater()
    {
        QDir::setCurrent(m_Install);
        CKelUpdateApp app;
        {
            CMorvadyWindows windows;
            app.InitInstance({QStringLiteral("Tarvello")});
        }
        app.ExitInstance();
    }
    // Runs the event loop until the record file of a started program holds a line.
    QString WaitForStartRecord()
    {
        QFileSystemWatcher watcher({Path(QString())});
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
            if (!Read(m_Record).isEmpty())
                loop.quit();
        });
        QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, &QEventLoop::quit);
        if (Read(m_Record).isEmpty()) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit); // ends a hang only
            loop.exec();
        }
        return Read(m_Record).trimmed();
    }

    QString m_OldCurrent, m_Install, m_Newer, m_Record;
};

TEST_F(UpdateRoad, AnOfflineKitOfANewerBuildUpdatesACopiedBuildFolderThroughTheWindow)
{
    // The installation, a copy of the build folder, trusts the maker's key.
    int code = 0;
    const QString keys = MakeFolder(QStringLiteral("keys"));
    ASSERT_EQ((RunTool(QStringLiteral(TARVELLO_TABLE_SIGNER), {QStringLiteral("keygen"), keys}, &code), code), 0);
    CopyProgramFolder(m_Install, QStringLiteral(TARVELLO_TEST_HELPER));
    ASSERT_TRUE(QFile::copy(keys + QStringLiteral("/morvady.pub"), m_Install + QStringLiteral("/morvady.pub")));
    ASSERT_EQ(GetProductVersion(m_Install + QStringLiteral("/Tarvello")), QStringLiteral("1.0.0.1"));
    SetUpInstallation();

    // The newer build: the next revision of the program, release notes of its own, a new file.
    CopyProgramFolder(m_Newer, QStringLiteral(TARVELLO_TEST_HELPER_NEXT));
    const QString notes = QStringLiteral("<html><body><h1>New in Tarvello 1.0.0.2</h1><p>The road's notes.</p></body></html>");
    {
        QFile page(m_Newer + QStringLiteral("/Help/NewIn.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
        page.write(notes.toUtf8());
    }
    Write(QStringLiteral("newer/DATA/Added in 1.0.0.2.txt"), "a file the older build lacks");
    const QString kit = Path(QStringLiteral("media/kit"));
    const QString made = RunTool(QStringLiteral(TARVELLO_KIT_MAKER),
                                 {QStringLiteral("--market"), kMarket, QStringLiteral("--key"), keys + QStringLiteral("/morvady.key"),
                                  QStringLiteral("--version"), QStringLiteral("1.0.0.2"), QStringLiteral("--installed"), m_Install,
                                  m_Newer, kit},
                                 &code);
    ASSERT_EQ(code, 0) << qPrintable(made);

    // The administrator's hands on Morvady's windows.
    CWindowScript script;
    QString finishText;
    script.Then({QStringLiteral("welcome page"), IsBegEnd, [](QWidget* w) {
                     auto* offline = Control<QCheckBox>(w, 1001);
                     QTest::mouseClick(offline, Qt::LeftButton);
                     QTest::mouseClick(Control<QPushButton>(w, 1), Qt::LeftButton);
                 }});
    script.Then({QStringLiteral("folder browser"), [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                 [kit](QWidget* w) {
                     // The desktop makes the window active when it opens; the offscreen screen does not.
                     QApplication::setActiveWindow(w);
                     auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                     QTest::mouseClick(name, Qt::LeftButton);
                     name->selectAll();
                     QTest::keyClicks(name, kit);
                     QTest::keyClick(name, Qt::Key_Return);
                 }});
    script.Then({QStringLiteral("finish page"), IsBegEnd, [&finishText](QWidget* w) {
                     finishText = Control<QLabel>(w, 1342)->text() + u'|' + Control<QPlainTextEdit>(w, 1008)->toPlainText();
                     QTest::mouseClick(Control<QPushButton>(w, 2), Qt::LeftButton);
                 }});
    RunUpdater();
    EXPECT_TRUE(script.Pending().isEmpty()) << qPrintable(script.Pending().join(u','));
    EXPECT_TRUE(script.m_UnexpectedBoxes.isEmpty()) << qPrintable(script.m_UnexpectedBoxes.join(u'\n'));
    EXPECT_TRUE(finishText.startsWith(QStringLiteral("Restart of Tarvello|"))) << qPrintable(finishText);

    // The copy holds the newer files.
    EXPECT_EQ(ReadFile(m_Install + QStringLiteral("/Tarvello")), ReadFile(QStringLiteral(TARVELLO_TEST_HELPER_NEXT)));
    EXPECT_EQ(Read(m_Install + QStringLiteral("/Help/NewIn.htm")), notes);
    EXPECT_EQ(Read(m_Install + QStringLiteral("/DATA/Added in 1.0.0.2.txt")), QStringLiteral("a file the older build lacks"));
    EXPECT_TRUE(QFileInfo(m_Install + QStringLiteral("/Tarvello")).isExecutable());

    // The updater started the newer program from the copy, and asked it for its version too.
    EXPECT_EQ(WaitForStartRecord(), QStringLiteral("1.0.0.2 ") + m_Install);
    EXPECT_EQ((RunTool(m_Install + QStringLiteral("/Tarvello"), {QStringLiteral("version")}, &code)).trimmed(),
              QStringLiteral("1.0.0.2"));

    // The day of the update, in the form the program reads in every locale, and the request to
    // show the release notes at the next start, where the program looks for both.
    EXPECT_EQ(settings::ReadKeyValue(kMorvadyKey, QStringLiteral("Last Update")).value_or(QString()),
              LastUpdateText(QDate::currentDate()));
    EXPECT_EQ(settings::ReadKeyValue(kMorvadyKey, QStringLiteral("Show NewIn")).value_or(QString()).toInt(), 1);
}

} // namespace
#endif
