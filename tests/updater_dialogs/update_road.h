#pragma once
// The update's road, shared by the updater's own road and the road suite's: the windows Morvady
// opens answered in order by steps that wait for their Show events, the kit of a newer build made
// with the kit tool and a key of the road's own, and Morvady's run with its own windows in this
// process. Needs TARVELLO_DATA_DIR, TARVELLO_TEST_HELPER_NEXT (the newer program unless one is
// given), TARVELLO_KIT_MAKER and TARVELLO_TABLE_SIGNER.

#include "updater/dialogs/morvadywindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <unistd.h>

namespace update_road {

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

inline QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program at the target: a second name of the same file where the folders allow it (a
// sanitizer build's program is large; the updater replaces a file by renaming over it, never
// writing into it), else a copy.
inline bool PlaceProgram(const QString& program, const QString& target)
{
    return ::link(QFile::encodeName(program).constData(), QFile::encodeName(target).constData()) == 0
           || QFile::copy(program, target);
}

// A program folder without its programs, and the program as "Tarvello".
inline void CopyProgramFolder(const QString& from, const QString& to, const QString& program)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.isExecutable())
            continue;
        const QString target = to + u'/' + QDir(from).relativeFilePath(file.filePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(file.filePath(), target)) << qPrintable(target);
    }
    QFile::remove(to + QStringLiteral("/Tarvello"));
    ASSERT_TRUE(PlaceProgram(program, to + QStringLiteral("/Tarvello")));
}

// Runs a tool; its exit code in *code (-1 when it did not end normally), its output returned.
inline QString RunTool(const QString& program, const QStringList& args, int* code)
{
    QProcess p;
    p.start(program, args);
    *code = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

// The release notes of the newer build, and a file only it has.
inline QString NewerNotes()
{
    return QStringLiteral("<html><body><h1>New in Tarvello 1.0.0.2</h1><p>The road's notes.</p></body></html>");
}
inline QString AddedFile() { return QStringLiteral("DATA/Added in 1.0.0.2.txt"); }

// In work: a key pair, which the installation (a copy of the build folder with its program at
// this build's version) is made to trust, and the newer build (a copy of the installation's
// files with the next revision's program as "Tarvello", its own release notes and a file more)
// made into the kit "media/kit" of the market. The kit's folder.
inline QString MakeNewerKit(const QString& work, const QString& install, const QString& market,
                            const QString& newerProgram = QStringLiteral(TARVELLO_TEST_HELPER_NEXT))
{
    int code = 0;
    const QString keys = work + QStringLiteral("/keys");
    QDir().mkpath(keys);
    EXPECT_EQ((RunTool(QStringLiteral(TARVELLO_TABLE_SIGNER), {QStringLiteral("keygen"), keys}, &code), code), 0);
    // A build configured with a key of its own already ships one: the test's key replaces it.
    QFile::remove(install + QStringLiteral("/morvady.pub"));
    EXPECT_TRUE(QFile::copy(keys + QStringLiteral("/morvady.pub"), install + QStringLiteral("/morvady.pub")));
    const QString newer = work + QStringLiteral("/newer");
    CopyProgramFolder(install, newer, newerProgram);
    for (const auto& [name, text] : {std::pair{QStringLiteral("Help/NewIn.htm"), NewerNotes()},
                                     std::pair{AddedFile(), QStringLiteral("a file the older build lacks")}}) {
        QDir().mkpath(QFileInfo(newer + u'/' + name).absolutePath());
        QFile file(newer + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    const QString kit = work + QStringLiteral("/media/kit");
    const QString made = RunTool(QStringLiteral(TARVELLO_KIT_MAKER),
                                 {QStringLiteral("--market"), market, QStringLiteral("--key"), keys + QStringLiteral("/morvady.key"),
                                  QStringLiteral("--version"), QStringLiteral("1.0.0.2"), QStringLiteral("--installed"), install,
                                  newer, kit},
                                 &code);
    EXPECT_EQ(code, 0) << qPrintable(made);
    return kit;
}

inline bool IsBegEnd(QWidget* w) { return w->objectName() == QLatin1String("271"); }

// The administrator's hands on Morvady's windows: Offline ticked and Yes on the welcome page,
// the kit's folder typed into the folder browser, Finish on the last page (whose title and
// message go to *finishText).
inline void QueueOfflineUpdate(CWindowScript& script, const QString& kit, QString* finishText)
{
    script.Then({QStringLiteral("welcome page"), IsBegEnd, [](QWidget* w) {
                     QTest::mouseClick(w->findChild<QCheckBox*>(QStringLiteral("1001")), Qt::LeftButton);
                     QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
                 }});
    script.Then({QStringLiteral("folder browser"), [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                 [kit](QWidget* w) {
                     // The desktop makes the window active when it opens; the offscreen screen does not.
                     QApplication::setActiveWindow(w);
                     auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                     QTest::mouseClick(name, Qt::LeftButton);
                     name->selectAll();
                     QTest::keyClicks(name, kit);
                     // Another folder would send the kit search through folders not the road's.
                     if (name->text() != kit) {
                         ADD_FAILURE() << "the folder browser holds " << qPrintable(name->text());
                         qobject_cast<QDialog*>(w)->reject();
                         return;
                     }
                     QTest::keyClick(name, Qt::Key_Return);
                 }});
    script.Then({QStringLiteral("finish page"), IsBegEnd, [finishText](QWidget* w) {
                     *finishText = w->findChild<QLabel*>(QStringLiteral("1342"))->text() + u'|'
                                   + w->findChild<QPlainTextEdit*>(QStringLiteral("1008"))->toPlainText();
                     QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
                 }});
}

// Morvady's run as its main runs it, from the installation folder, for the program "Tarvello".
inline void RunMorvady(const QString& install)
{
    const QString old = QDir::currentPath();
    QDir::setCurrent(install);
    CKelUpdateApp app;
    {
        CMorvadyWindows windows;
        app.InitInstance({QStringLiteral("Tarvello")});
    }
    app.ExitInstance();
    QDir::setCurrent(old);
}

// Runs the event loop until the record file a started program writes is done (bounded only
// against a hang); what it holds, trimmed.
inline QString WaitForRecord(const QString& record, const std::function<bool(const QString&)>& done)
{
    QFileSystemWatcher watcher({QFileInfo(record).absolutePath()});
    QEventLoop loop;
    // The file is made, then written: once it is there, its changes are watched too.
    const auto check = [&] {
        if (done(ReadText(record).trimmed()))
            loop.quit();
        else if (QFileInfo::exists(record) && !watcher.files().contains(record))
            watcher.addPath(record);
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
    if (!done(ReadText(record).trimmed())) {
        check();
        QTimer::singleShot(180000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ReadText(record).trimmed();
}

// The line the started stand-in writes.
inline QString WaitForStartRecord(const QString& record)
{
    return WaitForRecord(record, [](const QString& text) { return !text.isEmpty(); });
}

// The record once its last line is the one given.
inline QString WaitForRecordLine(const QString& record, const QString& last)
{
    return WaitForRecord(record, [last](const QString& text) { return text == last || text.endsWith(u'\n' + last); });
}

} // namespace update_road
