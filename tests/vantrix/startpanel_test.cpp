// The start panel as a user meets it: the wizard open on the screen, the emulated instrument
// plugged in and out, the offline box ticked with a click.
#include "vantrixwizard_support.h"

#include "instruments/vantrix/link/instrumentframe.h"

#include "helpers/talkingline.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <thread>

using Ops = std::array<bool, 3>;

TEST_F(VantrixWizardTest, ADataVersionDecidesTheOperations)
{
    const struct {
        const char* version;
        Ops ops;
        int downloadText;
        int uploadText;
    } cases[] = {
        {"4029", {true, false, true}, 0, 23237},
        {"4030", {true, false, true}, 0, 0}, // no network in the project: nothing to upload
        {"4031", {false, false, false}, 23238, 0},
    };
    for (const auto& c : cases) {
        StartEmulator({QStringLiteral("--data-version"), QString::fromLatin1(c.version)});
        ShowWizard();
        ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4"))) << c.version << " shows " << Version().toStdString();
        EXPECT_EQ(Operations(), c.ops) << c.version;
        EXPECT_EQ(ShownText(CDlgPanelVantrixStart::IDC_DOWNLOADSTATUS), c.downloadText ? m_Texts.Text(c.downloadText) : QString()) << c.version;
        EXPECT_EQ(ShownText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS), c.uploadText ? m_Texts.Text(c.uploadText) : QString()) << c.version;
        EXPECT_EQ(m_pWizard->m_uDataVersion, QString::fromLatin1(c.version).toUInt());
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}

TEST_F(VantrixWizardTest, UnplugAndPlugAgainGreetTheHandheldAnew)
{
    StartEmulator();
    ShowWizard();
    EXPECT_EQ(Version(), m_Texts.Text(23170));
    EXPECT_EQ(Operations(), (Ops {false, false, false}));
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    EXPECT_EQ(SentCodes().count(0x22), 1);
    EXPECT_EQ(SentCodes().count(0x9A), 1);
    EXPECT_EQ(Operations(), (Ops {true, false, true}));

    ASSERT_EQ(m_Emulator.Control(QStringLiteral("unplug")), "ok");
    ASSERT_TRUE(WaitForVersion(m_Texts.Text(23170)));
    EXPECT_EQ(Operations(), (Ops {false, false, false}));
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("plug")), "ok");
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    EXPECT_EQ(SentCodes().count(0x22), 2);
    EXPECT_EQ(SentCodes().count(0x9A), 2);
    // The poll of a known handheld does not greet it again.
    ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return SentCodes().count(0x98) >= 2; }, 8000));
    EXPECT_EQ(SentCodes().count(0x22), 0);
}

TEST_F(VantrixWizardTest, BootModeCountsAsConnectedWithEveryOperationOff)
{
    StartEmulator();
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault boot 23")), "ok");
    ShowWizard();
    ASSERT_TRUE(WaitForVersion(m_Texts.Text(23239)));
    EXPECT_TRUE(m_pWizard->m_bBootMode);
    EXPECT_GT(m_pWizard->m_iPortNumber, 0);
    EXPECT_EQ(Operations(), (Ops {false, false, false}));
}

TEST_F(VantrixWizardTest, OfflineTickedWithoutAnInstrumentEnablesAllThree)
{
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    ShowWizard();
    auto* offline = qobject_cast<QCheckBox*>(Panel()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->text(), m_Texts.Text(26500));
    EXPECT_EQ(Operations(), (Ops {false, false, false}));
    QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
    EXPECT_TRUE(m_pWizard->m_bOffline);
    EXPECT_EQ(Operations(), (Ops {true, true, true}));
    // And the Download button leads to its panel.
    QTest::mouseClick(Button(CDlgPanelVantrixStart::IDC_DOWNLOAD), Qt::LeftButton);
    EXPECT_EQ(m_pWizard->GetCurrentIndex(), 1);
}

TEST_F(VantrixWizardTest, AMissingPanelKeepsItsButtonOff)
{
    UnregisterVantrixPanels();
    RegisterVantrixPanel(CDlgWizVantrix::kDownloadPanel, [](CDlgWizVantrix*) { return new CStandInPanel; });
    qputenv("TARVELLO_VANTRIX_PORTS", "");
    ShowWizard();
    auto* offline = qobject_cast<QCheckBox*>(Panel()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
    EXPECT_EQ(Operations(), (Ops {true, false, false}));
}

TEST_F(VantrixWizardTest, TheScanProbesASilentPortBeforeFindingTheInstrument)
{
    CPseudoTerminal silent;
    StartEmulator();
    qputenv("TARVELLO_VANTRIX_PORTS", (silent.SlavePath() + QLatin1Char(':') + LinkPath()).toLocal8Bit());
    ShowWizard();
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    EXPECT_EQ(m_pWizard->m_iPortNumber, 2);
    // The silent line was asked for the clock once, and closed again: it opens anew.
    EXPECT_EQ(silent.Receive(6, 100).toHex(' '), "71 00 00 00 00 71");
    CInstrumentPort again;
    EXPECT_TRUE(again.Open(silent.SlavePath()));
}

TEST_F(VantrixWizardTest, TheScanGivesUpAPortThatTalksUnaskedAndTheWindowAnswersClicksMeanwhile)
{
    // A GPS receiver talking longer than three reply time-outs (1500 ms at this scale).
    CTalkingLine talker(6000);
    ASSERT_TRUE(talker.IsValid());
    StartEmulator();
    qputenv("TARVELLO_VANTRIX_PORTS", (talker.Path() + QLatin1Char(':') + LinkPath()).toLocal8Bit());
    QElapsedTimer t;
    t.start();
    ShowWizard();
    // A click on the offline box while the scan is busy with the talker is answered: the box
    // is given back unticked, as for any click during an instrument operation.
    auto* offline = qobject_cast<QCheckBox*>(Panel()->GetDlgItem(CDlgPanelVantrixStart::IDC_OFFLINE));
    ASSERT_NE(offline, nullptr);
    bool duringScan = false, givenBack = false;
    qint64 clickedAt = -1;
    QTimer::singleShot(600, offline, [&] {
        clickedAt = t.elapsed();
        duringScan = Version() == m_Texts.Text(23170) && !talker.TalkedOut();
        QTest::mouseClick(offline, Qt::LeftButton, {}, QPoint(4, offline->height() / 2));
        givenBack = !offline->isChecked() && !m_pWizard->m_bOffline;
    });
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4"), 4500)) << "after " << t.elapsed() << " ms: " << Version().toStdString();
    EXPECT_FALSE(talker.TalkedOut());
    EXPECT_EQ(m_pWizard->m_iPortNumber, 2);
    EXPECT_GE(clickedAt, 0) << "the click waited for the scan's end";
    EXPECT_TRUE(duringScan) << "clicked after " << clickedAt << " ms";
    EXPECT_TRUE(givenBack);
}

TEST_F(VantrixWizardTest, AnUnknownSystemCommandSendsOnlyTheProbes)
{
    StartEmulator();
    ShowWizard();
    ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
    m_pWizard->m_bAutoCheck = false; // the poll keeps off the line
    ClearLog();
    EXPECT_FALSE(m_pWizard->SendSystemCommand(1));
    EXPECT_EQ(SentCodes(), (QList<int> {0x9B, 0x71}));
    ClearLog();
    EXPECT_TRUE(m_pWizard->SendSystemCommand(3));
    EXPECT_EQ(SentCodes(), (QList<int> {0x9B, 0x71, 0x8B}));
    ClearLog();
    EXPECT_TRUE(m_pWizard->ClearMeasurements());
    EXPECT_EQ(SentCodes(), (QList<int> {0x9B, 0x71, 0x9D}));
}

namespace {
// A click posted from another thread: the GUI thread takes it when it next handles events.
void PostClick(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {}));
}
} // namespace

// Close while the wizard is busy: the click is answered at once (Close disabled, a wait cursor)
// and the wizard ends as soon as the running work allows: after the first contact's
// acknowledgement, but in the middle of a scan's probe, without probing the next port.
TEST_F(VantrixWizardTest, CloseDuringTheFirstContactEndsAfterItsAcknowledgement)
{
    StartEmulator({QStringLiteral("--first-contact-delay"), QStringLiteral("1000")});
    ShowWizard();
    QPushButton* close = m_pWizard->GetFinishButton();
    ASSERT_EQ(close->text().remove(u'&'), m_Texts.Text(23174));
    QElapsedTimer sincePosted;
    std::atomic<bool> posted {false};
    std::thread clicker([&] {
        QDeadlineTimer deadline(8000);
        while (!SentCodes().contains(0x22) && !deadline.hasExpired())
            QThread::msleep(5);
        sincePosted.start();
        posted = true;
        PostClick(close);
    });
    // What the user sees while the wizard still waits for the acknowledgement.
    qint64 heardAfter = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (posted && heardAfter < 0 && m_pWizard->isVisible() && !close->isEnabled() && m_pWizard->cursor().shape() == Qt::WaitCursor)
            heardAfter = sincePosted.elapsed();
    });
    look.start(10);
    const bool closed = WaitUntil([&] { return !m_pWizard->isVisible(); }, 10000);
    clicker.join();
    EXPECT_TRUE(closed);
    EXPECT_GE(heardAfter, 0) << "Close showed nothing before the wizard ended";
    EXPECT_LT(heardAfter, 300);
    EXPECT_EQ(SentCodes().count(0x9A), 1);
    EXPECT_FALSE(m_pWizard->m_bPortOpen);
}

TEST_F(VantrixWizardTest, CloseDuringTheScanEndsItsProbeAndProbesNoFurtherPort)
{
    CPseudoTerminal first;
    CPseudoTerminal second;
    qputenv("TARVELLO_VANTRIX_PORTS", (first.SlavePath() + QLatin1Char(':') + second.SlavePath()).toLocal8Bit());
    ShowWizard();
    QElapsedTimer sincePosted;
    std::thread clicker([&] {
        first.Receive(6, 8000); // the first probe, waiting for its reply (1500 ms at this scale)
        sincePosted.start();
        PostClick(m_pWizard->GetFinishButton());
    });
    const bool closed = WaitUntil([&] { return !m_pWizard->isVisible(); }, 10000);
    const qint64 after = sincePosted.elapsed();
    clicker.join();
    EXPECT_TRUE(closed);
    EXPECT_LT(after, 1000) << "the wizard waited for the probe's time-out";
    EXPECT_EQ(second.Receive(6, 100).toHex(' ').toStdString(), "") << "the scan went on to the second port";
    EXPECT_FALSE(m_pWizard->m_bPortOpen);
}
