#include "dialogs_support.h"
#include "core/versionstamp.h"
#include "updater/dialogs/dlgftpprogress.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <atomic>

namespace {

class ProgressTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        m_Dlg.Create();
    }
    QString Text(int id) const { return Control<QLabel>(&m_Dlg, id)->text(); }
    QPushButton* Button(int id) const { return Control<QPushButton>(&m_Dlg, id); }
    int Bar() const { return Control<QProgressBar>(&m_Dlg, 1337)->value(); }

    CDlgFtpProgress m_Dlg;
};

TEST_F(ProgressTest, CreateSetsCaptionAndTexts)
{
    EXPECT_EQ(m_Dlg.windowTitle(), QStringLiteral("Tarvello update by Morvady  v") + ProgramVersionText());
    EXPECT_EQ(Text(1345), QStringLiteral("Progress"));
    EXPECT_EQ(Text(1007), QStringLiteral("Tarvello Update Progress:"));
    EXPECT_EQ(Control<QGroupBox>(&m_Dlg, 1005)->title(), QStringLiteral("Details"));
    const QTreeWidgetItem* header = Control<QTreeWidget>(&m_Dlg, 1009)->headerItem();
    EXPECT_EQ(header->text(0), QStringLiteral("Action"));
    EXPECT_EQ(header->text(1), QStringLiteral("Status"));
    EXPECT_FALSE(m_Dlg.isVisible()); // the flow shows it, or not in a silent run
}

TEST_F(ProgressTest, StatesSwitchButtonsAndTexts)
{
    const struct {
        int state;
        bool fromFolder;
        bool ok;
        const char* cancel;
        bool cancelEnabled;
        const char* action;
        const char* received;
    } cases[] = {
        {0, false, false, "Cancel", true, "Connected to Morvady server", ""},
        {1, true, false, "Cancel", true, "Connected to the Morvady folder", ""},
        {2, false, false, "Cancel", true, "Downloading from Morvady server", ""},
        {2, true, false, "Cancel", true, "Downloading from the Morvady folder", ""},
        {3, false, false, "Finish", false, "Installing downloaded files...", ""},
        {4, false, true, "Cancel", true, "Waiting...", "Ready to download from Morvady server"},
    };
    for (const auto& c : cases) {
        m_Dlg.m_bFromFolder = c.fromFolder;
        m_Dlg.SetProgress(40);
        m_Dlg.SetState(c.state);
        EXPECT_EQ(Button(1)->isVisibleTo(&m_Dlg), c.ok) << c.state;
        EXPECT_EQ(Button(2)->text(), QLatin1String(c.cancel)) << c.state;
        EXPECT_EQ(Button(2)->isEnabled(), c.cancelEnabled) << c.state;
        EXPECT_EQ(Text(1335), QLatin1String(c.action)) << c.state;
        EXPECT_EQ(Text(1336), QLatin1String(c.received)) << c.state;
        EXPECT_EQ(m_Dlg.IsWaitingForUser(), c.state == 4) << c.state;
        EXPECT_EQ(Bar(), 0) << c.state;
    }
    EXPECT_EQ(Button(1)->text(), QStringLiteral("Update now"));
    EXPECT_EQ(Text(1345), QStringLiteral("Warning"));
    EXPECT_EQ(Text(1346), QStringLiteral("Morvady has detected new update components for Tarvello."));
}

TEST_F(ProgressTest, UpdateNowOnlyInStateFour)
{
    m_Dlg.SetState(2);
    m_Dlg.SetState(4);
    // 1.3 times the normal width, however often the state comes (the Part's geometry would
    // widen it again).
    const int wide = int(1.3 * Button(1)->sizeHint().width());
    EXPECT_EQ(Button(1)->width(), wide);
    m_Dlg.SetState(4);
    EXPECT_EQ(Button(1)->width(), wide);

    Button(1)->click();
    EXPECT_FALSE(m_Dlg.IsWaitingForUser());
    EXPECT_FALSE(Button(1)->isVisibleTo(&m_Dlg));
    EXPECT_EQ(Text(1345), QStringLiteral("Progress"));
    EXPECT_EQ(Text(1346), QStringLiteral("Please wait while Morvady completes the following actions."));
    EXPECT_EQ(Text(1335), QStringLiteral("Downloading from Morvady server"));

    // Outside state 4 OK does nothing.
    m_Dlg.SetState(3);
    Button(1)->click();
    EXPECT_EQ(Text(1335), QStringLiteral("Installing downloaded files..."));
    EXPECT_EQ(Button(2)->text(), QStringLiteral("Finish"));
}

TEST_F(ProgressTest, CancelOnlyRaisesTheFlag)
{
    m_Dlg.show();
    m_Dlg.SetState(2);
    Button(2)->click();
    EXPECT_TRUE(m_Dlg.m_bCancelRequested);
    EXPECT_FALSE(Button(2)->isEnabled());
    Button(2)->click(); // disabled: nothing
    PressKey(&m_Dlg, Qt::Key_Escape);
    m_Dlg.close();
    EXPECT_TRUE(m_Dlg.m_bCancelRequested);
    EXPECT_TRUE(m_Dlg.isVisible());
}

TEST_F(ProgressTest, ProgressShowsKilobytesAboveOneKilobyte)
{
    const struct {
        double total;
        int percent;
        const char* line; // null: unchanged
    } cases[] = {
        {102400, 50, " 50.0 KB of 100.0 KB received"},
        {1000, 50, nullptr},
        {1024, 70, nullptr},
        {1025, 100, "  1.0 KB of   1.0 KB received"},
        {20971520, 37, "7577.6 KB of 20480.0 KB received"},
    };
    for (const auto& c : cases) {
        m_Dlg.SetState(2);
        Control<QLabel>(&m_Dlg, 1336)->setText(QStringLiteral("before"));
        m_Dlg.SetTotalSize(c.total);
        m_Dlg.SetProgress(c.percent);
        EXPECT_EQ(Bar(), c.percent);
        EXPECT_EQ(Text(1336), c.line ? QString::fromLatin1(c.line) : QStringLiteral("before")) << c.total;
    }
}

TEST_F(ProgressTest, MinimisedCaptionShowsThePercentage)
{
    m_Dlg.show();
    m_Dlg.SetProgress(20);
    const QString caption = m_Dlg.windowTitle();
    EXPECT_EQ(caption, QStringLiteral("Tarvello update by Morvady  v") + ProgramVersionText());
    m_Dlg.showMinimized();
    m_Dlg.SetProgress(37);
    EXPECT_EQ(m_Dlg.windowTitle(), QStringLiteral("Morvady 37 %"));
    m_Dlg.showNormal();
    EXPECT_EQ(m_Dlg.windowTitle(), QStringLiteral("Action required"));
}

TEST_F(ProgressTest, StepRowsFoundByActionPrefix)
{
    auto* list = Control<QTreeWidget>(&m_Dlg, 1009);
    m_Dlg.AppendStep(QStringLiteral("Verify updating components"), QStringLiteral("Connecting"), kStepWorking);
    m_Dlg.AppendStep(QStringLiteral("Database files"), QStringLiteral("12.0 KB"), kStepWaiting);
    m_Dlg.UpdateStep(QStringLiteral("Verify"), QString(), QStringLiteral("Error l-299"), kStepError);
    m_Dlg.UpdateStep(QStringLiteral("Database"), QStringLiteral("Database files"), QStringLiteral("Downloaded"),
                     kStepDone);
    m_Dlg.UpdateStep(QStringLiteral("Install components"), QString(), QStringLiteral("Waiting"), kStepWaiting);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const QStringList expected[] = {{"Verify updating components", "Error l-299"},
                                    {"Database files", "Downloaded"},
                                    {"Install components", "Waiting"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(0), expected[i][0]);
        EXPECT_EQ(list->topLevelItem(i)->text(1), expected[i][1]);
        EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull());
    }
    m_Dlg.SetNetworkBusy(true);
    EXPECT_EQ(m_Dlg.cursor().shape(), Qt::WaitCursor);
    m_Dlg.SetNetworkBusy(false);
    EXPECT_NE(m_Dlg.cursor().shape(), Qt::WaitCursor);
}

// The worker's side: a thread drives the window through the interface while the GUI thread
// keeps serving a timer, then waits for the user's answers.
TEST_F(ProgressTest, WorkerThreadDrivesTheWindowAndGetsAnswers)
{
    IUpdateProgress* progress = &m_Dlg;
    std::atomic<int> fileInUse{0}, closeApp{0}, folder{0};
    std::atomic<bool> shownFromHidden{false}, waitingAfterShow{false}, polling{false};
    QThread* worker = QThread::create([&] {
        progress->SetState(1);
        progress->AppendStep(QStringLiteral("Verify updating components"), QStringLiteral("Connecting"), kStepWorking);
        progress->SetTotalSize(102400);
        for (int i = 0; i <= 300; ++i) {
            progress->SetProgress(i / 3);
            progress->UpdateStep(QStringLiteral("Database files"), QString(),
                                 QString::asprintf("%.1f KB", double(300 - i)), kStepWorking);
        }
        shownFromHidden = progress->ShowForUser();
        waitingAfterShow = progress->IsWaitingForUser();
        polling = true;
        while (progress->IsWaitingForUser())
            QThread::msleep(1);
        fileInUse = progress->AskFileInUse(QStringLiteral("/opt/tarvello/Tarvello"));
        folder = progress->ReportFolderNotCreated(QStringLiteral("/opt/tarvello/doc"));
        closeApp = progress->AskCloseApplication();
        progress->SetProgress(100);
    });
    int ticks = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start(1);
    // The user: presses "Update now", then Retry, OK and the close dialog's button.
    QStringList asked;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (polling && m_Dlg.IsWaitingForUser() && m_Dlg.isVisible() && Button(1)->isVisible()) {
            Button(1)->click();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            asked << box->text().section(u'\n', 0, 0);
            box->button(box->buttons().contains(box->button(QMessageBox::Retry)) ? QMessageBox::Retry
                                                                                  : QMessageBox::Ok)
                ->click();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            asked << modal->windowTitle();
            Control<QPushButton>(modal, 2)->click();
        }
    });
    user.start(5);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    ASSERT_TRUE(worker->isFinished());
    delete worker;
    QCoreApplication::processEvents(); // the last queued updates

    EXPECT_TRUE(shownFromHidden);
    EXPECT_TRUE(waitingAfterShow);
    EXPECT_EQ(fileInUse, IDRETRY);
    EXPECT_EQ(folder, IDOK);
    EXPECT_EQ(closeApp, IDCANCEL);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("The file /opt/tarvello/Tarvello is used by another application."),
                                  QStringLiteral("The folder /opt/tarvello/doc cannot be created."),
                                  QStringLiteral("Tarvello update by Morvady  v") + ProgramVersionText()}));
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Bar(), 100);
    auto* list = Control<QTreeWidget>(&m_Dlg, 1009);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("0.0 KB"));
    EXPECT_EQ(Text(1335), QStringLiteral("Downloading from Morvady server")); // "Update now" gave state 2
}

} // namespace
