// The wizard reached as a user reaches it: Communication > "Vantrix communication" on the main
// window's ribbon, with the emulated instrument plugged in.
#include "app/app_support.h"

#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"
#include "ui/ribbonex.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentport.h"
#include "instruments/vantrix/registervantrix.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

class VantrixMenuTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        CInstrumentPort::SetTimeScalePercent(30);
        RegisterVantrixWizard();
    }
    void TearDown() override
    {
        CInstrumentPort::SetTimeScalePercent(100);
        FrameTest::TearDown();
    }
    QAbstractButton* RibbonButton(const QString& text) const
    {
        for (QAbstractButton* b : m_Frame->GetRibbonBar()->findChildren<QAbstractButton*>()) {
            auto* rb = dynamic_cast<CRibbonButton*>(b);
            if (b->isVisible() && rb && rb->GetText().remove(u'&').replace(u'\n', u' ').trimmed() == text)
                return b;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(VantrixMenuTest, CommunicationOpensTheWizardOnThePluggedInstrument)
{
    QTemporaryDir dir;
    CVantrixEmulator emulator;
    ASSERT_TRUE(emulator.Start(dir.path()));
    CRibbonCategory* communication = m_Frame->GetRibbonCategory(CMainFrame::CategoryCommunication);
    ASSERT_TRUE(communication);
    CRibbonBar* bar = m_Frame->GetRibbonBar();
    m_Frame->resize(1200, 900);
    m_Frame->show();
    QWidget* row = bar->GetTabRow();
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->mapFrom(bar, bar->GetTabRect(communication).center()));
    QCoreApplication::processEvents();
    m_Frame->UpdateCommandStates();
    QAbstractButton* open = RibbonButton(QStringLiteral("Vantrix communication"));
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->isEnabled());

    // While the modal wizard runs: wait for the instrument's version, then press Close.
    QString firstShown, shown;
    QSize panelShown, panelNeeds;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* wizard = qobject_cast<CDlgWizVantrix*>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible())
            return;
        auto* version = qobject_cast<QLabel*>(wizard->GetStartPanel()->GetDlgItem(CDlgPanelVantrixStart::IDC_VERSION));
        if (firstShown.isEmpty()) {
            firstShown = version->text();
            panelShown = wizard->GetStartPanel()->size();
            panelNeeds = wizard->GetStartPanel()->minimumSizeHint();
        }
        shown = version->text();
        if (shown == QLatin1String("1.2.3.4") && !wizard->m_bPortOpen)
            QTest::mouseClick(wizard->GetFinishButton(), Qt::LeftButton);
    });
    watcher.start();
    QTimer guard; // a wizard that never finds the instrument must not hang the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(20000);
    QTest::mouseClick(open, Qt::LeftButton);
    watcher.stop();
    EXPECT_EQ(firstShown, QStringLiteral("Not connected"));
    EXPECT_EQ(shown, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The wizard opens wide and high enough for every control of its start panel.
    EXPECT_GE(panelShown.width(), panelNeeds.width());
    EXPECT_GE(panelShown.height(), panelNeeds.height());
}
