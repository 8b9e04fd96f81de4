/*
 * Builds the wizard's five panels and holds what they share: the module tables, the serial link
 * and the port availability. Initialisation fills the tables first and then queues a port refresh,
 * which ends by queuing the first panel's own refresh. While an exchange runs, the refresh
 * postpones itself, and all three ways of closing turn into an abort request to the third panel.
 */
#include "instruments/kordel/wizardkordel.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "instruments/kordel/panelkordel1.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/panelkordel3.h"
#include "instruments/kordel/panelkordellog.h"
#include "instruments/kordel/panelkordelplant.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int kWTitle = 22073;
} // namespace

int KordelMessage(int textId, int type, const QString& arg1, const QString& arg2)
{
    if (QORApp)
        return QORApp->MessageBoxById(textId, arg1, arg2, QString(), type);
    return AppServices().MessageBoxById(textId, type);
}

QString KordelText(int textId)
{
    return AppServices().LoadLocalizedString(textId).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

CWizardKordel::CWizardKordel(CKelDatastruct* project, QWidget* parent)
    : CWizardManager(kWTitle, IDD, parent), m_pProject(project)
{
    // The panels receive a wizard whose table list is still empty; OnInitDialog fills it later.
    m_pPanel1 = new CPanelKordel1(this);
    m_pPanel2 = new CPanelKordel2(this);
    m_pPanel3 = new CPanelKordel3(this);
    m_pPlantPanel = new CPanelKordelPlant(this);
    m_pLogPanel = new CPanelKordelLog(this);
    AddPanel(m_pPanel1);
    AddPanel(m_pPanel2);
    AddPanel(m_pPanel3);
    AddPanel(m_pPlantPanel);
    AddPanel(m_pLogPanel);
}

CWizardKordel::~CWizardKordel() = default;

bool CWizardKordel::OnInitDialog()
{
    const bool done = CWizardManager::OnInitDialog();
    RebuildTables();
    PostRefreshPorts();
    return done;
}

void CWizardKordel::RebuildTables()
{
    m_arTables.clear();
    if (!m_pProject)
        return;
    // The order matters: GetTableForUid uses the position as the thousands of the uid, so
    // PIPING_TAB must stay at 0 and SELHUB_TAB at 1.
    m_arTables.push_back({m_pProject->GetTable(QStringLiteral("PIPING_TAB")), 1});
    m_arTables.push_back({m_pProject->GetTable(QStringLiteral("SELHUB_TAB")), 1000});
}

void CWizardKordel::PostRefreshPorts()
{
    QMetaObject::invokeMethod(this, &CWizardKordel::OnRefreshPorts, Qt::QueuedConnection);
}

void CWizardKordel::OnRefreshPorts()
{
    // The port belongs to a running exchange until it returns: the refresh waits for it.
    if (IsExchanging()) {
        QTimer::singleShot(50, this, &CWizardKordel::OnRefreshPorts);
        return;
    }
    m_link.m_com.Close();
    QStringList ports;
    EnumerateSerialPorts(ports);
    m_abPortAvailable.fill(false);
    // Availability follows the number of ports found, not their names: three ports make positions
    // 1 to 3 available, and ports past kMaxPorts are ignored.
    for (int n = 1; n <= ports.size() && n <= kMaxPorts; ++n)
        m_abPortAvailable[size_t(n - 1)] = true;
    QMetaObject::invokeMethod(m_pPanel1, &CPanelKordel1::OnRefreshPorts, Qt::QueuedConnection);
}

CTable* CWizardKordel::GetTableForUid(int uid) const
{
    // Uid 999 gives entry 0 and 1000 gives entry 1; 2500 gives 2, past the end, and falls back to
    // the first table. Negative uids count as 0. Without a project the result is null.
    const size_t index = size_t(std::max(uid, 0) / 1000);
    if (index < m_arTables.size())
        return m_arTables[index].table;
    return m_arTables.empty() ? nullptr : m_arTables.front().table;
}

void CWizardKordel::CloseWizard()
{
    if (IsExchanging()) {
        // Set before the abort request, so code reacting to the abort already sees that closing is
        // wanted.
        m_bCloseRequested = true;
        m_pPanel3->RequestAbort();
        return;
    }
    m_link.m_com.Close();
    EndWizard();
}

void CWizardKordel::closeEvent(QCloseEvent* e)
{
    if (IsExchanging()) {
        // Never close under a running exchange: ask it to stop; the wizard closes after it.
        m_bCloseRequested = true;
        m_pPanel3->RequestAbort();
        e->ignore();
        return;
    }
    m_link.m_com.Close();
    CWizardManager::closeEvent(e);
}

void CWizardKordel::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed during an exchange so that the base class cannot act on it; other keys,
    // and Escape when idle, pass through.
    if (e->key() == Qt::Key_Escape && IsExchanging()) {
        m_bCloseRequested = true;
        m_pPanel3->RequestAbort();
        e->accept();
        return;
    }
    CWizardManager::keyPressEvent(e);
}
