#pragma once
// The newer instrument's wizard on the screen (offscreen) against the emulated instrument: the
// program's English texts, stand-in panels for the operations so that their buttons can be
// enabled, reply waits scaled to 30 %, and the controls found as a user sees them.

#include "helpers/pseudoterminal.h"
#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"
#include "vantrix/startpoll_support.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/filetable.h"
#include "core/xmltab.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>
#include <memory>

// The program's texts from the build's English table.
class VantrixTextServices : public CAppServices {
public:
    VantrixTextServices()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
        SetAppServices(this);
    }
    ~VantrixTextServices() override { SetAppServices(nullptr); }
    QString Text(int id) const { return LoadLocalizedString(id); }
    // Message boxes: each asked one is recorded (text id, type) and answered by the answerer,
    // else by its first button, as without a screen.
    using Answerer = std::function<int(int id, int type)>;
    void SetMessageBoxAnswerer(Answerer answerer) { m_Answerer = std::move(answerer); }
    int MessageBoxById(int textId, int type = MB_OK, int helpId = 0) override
    {
        (void)helpId;
        m_Boxes.push_back({textId, type});
        return m_Answerer ? m_Answerer(textId, type) : DefaultMessageBoxAnswer(type);
    }
    QList<int> BoxIds() const
    {
        QList<int> ids;
        for (const auto& [id, type] : m_Boxes)
            ids << id;
        return ids;
    }
    std::vector<std::pair<int, int>> m_Boxes;

private:
    Answerer m_Answerer;
};

// An operation's panel that is only there.
class CStandInPanel : public CDlgWizard {
public:
    CStandInPanel() : CDlgWizard(900) {}
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override
    {
        minimum = QSize(0, 0);
        maximum = QSize();
    }
};

class VantrixWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CInstrumentPort::SetTimeScalePercent(30);
        m_OldPorts = qgetenv("TARVELLO_VANTRIX_PORTS");
        m_bHadPorts = qEnvironmentVariableIsSet("TARVELLO_VANTRIX_PORTS");
        for (int value : {CDlgWizVantrix::kDownloadPanel, CDlgWizVantrix::kUploadPanel, CDlgWizVantrix::kMaintenancePanel})
            RegisterVantrixPanel(value, [](CDlgWizVantrix*) { return new CStandInPanel; });
        SetProjectDatabase(nullptr);
        QDir(m_Dir.path()).mkpath(QStringLiteral("instrument"));
        // A documents folder of the test's own: the update check looks for the pack there.
        m_OldHome = qgetenv("HOME");
        qputenv("HOME", m_Home.path().toLocal8Bit());
        m_Texts.SetMarketKey(QStringLiteral("DEMO"));
    }
    void TearDown() override
    {
        m_pWizard.reset();
        m_Emulator.Stop();
        UnregisterVantrixPanels();
        m_bHadPorts ? qputenv("TARVELLO_VANTRIX_PORTS", m_OldPorts) : qunsetenv("TARVELLO_VANTRIX_PORTS");
        qputenv("HOME", m_OldHome);
        CInstrumentPort::SetTimeScalePercent(100);
    }
    // The emulator behind the link path, with its log and further options.
    void StartEmulator(const QStringList& options = {})
    {
        ASSERT_TRUE(m_Emulator.Start(m_Dir.filePath(QStringLiteral("instrument")),
            QStringList {QStringLiteral("--link"), LinkPath(), QStringLiteral("--log"), LogPath()} + options));
    }
    QString LinkPath() const { return m_Dir.filePath(QStringLiteral("vantrix")); }
    QString LogPath() const { return m_Dir.filePath(QStringLiteral("frames.log")); }
    void ClearLog() const { QFile::resize(LogPath(), 0); }
    // The commands the PC sent, in order, as the emulator logged them.
    QList<int> SentCodes() const
    {
        QList<int> codes;
        QFile f(LogPath());
        if (!f.open(QIODevice::ReadOnly))
            return codes;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const qsizetype at = line.indexOf(" > ");
            if (at > 0)
                codes << quint8(QByteArray::fromHex(line.mid(at + 3, 2)).at(0));
        }
        return codes;
    }
    void ShowWizard()
    {
        m_pWizard = std::make_unique<CDlgWizVantrix>();
        m_pWizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWizard.get()));
    }
    CDlgPanelVantrixStart* Panel() const { return m_pWizard->GetStartPanel(); }
    QLabel* Label(int id) const { return qobject_cast<QLabel*>(Panel()->GetDlgItem(id)); }
    QPushButton* Button(int id) const { return qobject_cast<QPushButton*>(Panel()->GetDlgItem(id)); }
    // The visible text of the version line; "" while it is hidden.
    QString Version() const { return Label(CDlgPanelVantrixStart::IDC_VERSION)->isVisible() ? Label(CDlgPanelVantrixStart::IDC_VERSION)->text() : QString(); }
    bool WaitForVersion(const QString& text, int ms = 8000) const
    {
        return WaitPolled(Panel(), [&] { return Version() == text; }, ms);
    }
    // Download, Upload, Maintenance as enabled now.
    std::array<bool, 3> Operations() const
    {
        return {Button(CDlgPanelVantrixStart::IDC_DOWNLOAD)->isEnabled(), Button(CDlgPanelVantrixStart::IDC_UPLOAD)->isEnabled(),
            Button(CDlgPanelVantrixStart::IDC_MAINTENANCE)->isEnabled()};
    }
    QString ShownText(int id) const { return Label(id)->isVisible() ? Label(id)->text() : QString(); }

    VantrixTextServices m_Texts;
    QTemporaryDir m_Dir;
    QTemporaryDir m_Home;
    QByteArray m_OldHome;
    CVantrixEmulator m_Emulator;
    std::unique_ptr<CDlgWizVantrix> m_pWizard;
    QByteArray m_OldPorts;
    bool m_bHadPorts = false;
};
