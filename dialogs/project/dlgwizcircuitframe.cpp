#include "dialogs/project/dlgwizcircuitframe.h"

#include "core/appservices.h"
#include "core/table.h"
#include "platform/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QSpinBox>

namespace {
enum : int { kWizTitle = 22340, kWizPrint = 22450, kWizCount = 22451 };
const QString kWizSection = QStringLiteral("DlgWizCircuit");
constexpr int kWizMaxCircuits = 99;

QString WizText(int id) { return AppServices().LoadLocalizedString(id); }

CDlgWizCircuitFrame* g_pCurrentWizard = nullptr;
} // namespace

CDlgWizCircuitFrame* CDlgWizCircuitFrame::Current() { return g_pCurrentWizard; }

CDlgWizCircuitFrame::CDlgWizCircuitFrame(QWidget* parent)
    : CWizardManagerStandIn(WizText(kWizTitle), parent), m_pCountLabel(new QLabel(WizText(kWizCount), this)), m_pCount(new QSpinBox(this))
{
    setObjectName(QStringLiteral("CDlgWizCircuit"));
    GetPrintButton()->setText(WizText(kWizPrint));
    m_pCount->setRange(1, kWizMaxCircuits);
    m_pCount->setValue(1);
    auto* row = new QHBoxLayout(GetButtonRow());
    row->setContentsMargins(0, 0, 11, 0);
    row->addWidget(m_pCountLabel);
    row->addWidget(m_pCount);
    resize(800, 640);
    g_pCurrentWizard = this;
}

CDlgWizCircuitFrame::~CDlgWizCircuitFrame()
{
    if (g_pCurrentWizard == this)
        g_pCurrentWizard = nullptr;
}

void CDlgWizCircuitFrame::Setup(CTable* target, int insertMode, void* callerData)
{
    // Stand-ins until the wizard library brings the circuit panels.
    AddPanel(new CWizardPanelStandIn(QStringLiteral("Circuit type: balancing, terminal unit, control valve and return."), this));
    AddPanel(new CWizardPanelStandIn(QStringLiteral("Circuit: name, description, where it goes and its definition."), this));
    m_pCallerData = callerData;
    m_iMode = insertMode;
    if (insertMode == InsertEdit) {
        m_pModule = target;
        m_pTable = target ? target->GetOwnerTable() : nullptr;
    } else {
        m_pTable = target;
        m_pModule = nullptr;
    }
    OnPanelShown(GetActivePanel());
}

void CDlgWizCircuitFrame::Prepare()
{
    const QSize size(settings::GetProfileInt(kWizSection, QStringLiteral("DialogWidth"), width()),
                     settings::GetProfileInt(kWizSection, QStringLiteral("DialogHeight"), height()));
    resize(size);
    m_bInitialized = true;
}

int CDlgWizCircuitFrame::DoModal()
{
    Prepare();
    return exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
}

int CDlgWizCircuitFrame::GetCircuitCount() const { return m_pCount->value(); }

void CDlgWizCircuitFrame::OnPanelShown(int index)
{
    GetPrintButton()->hide();
    // The count is asked on panel 2 when creating.
    const bool count = index == 1 && m_iMode == InsertCreate;
    m_pCountLabel->setVisible(count);
    m_pCount->setVisible(count);
}

void CDlgWizCircuitFrame::RestorePanelFocus()
{
    if (CWizardPanelStandIn* panel = GetPanel(GetActivePanel()); panel && panel->GetLastFocus())
        panel->GetLastFocus()->setFocus();
}

void CDlgWizCircuitFrame::moveEvent(QMoveEvent* event)
{
    CWizardManagerStandIn::moveEvent(event);
    if (!m_bInitialized)
        return;
    settings::WriteProfileInt(kWizSection, QStringLiteral("ScreenXPos"), pos().x());
    settings::WriteProfileInt(kWizSection, QStringLiteral("ScreenYPos"), pos().y());
}

void CDlgWizCircuitFrame::resizeEvent(QResizeEvent* event)
{
    CWizardManagerStandIn::resizeEvent(event);
    if (!m_bInitialized)
        return;
    settings::WriteProfileInt(kWizSection, QStringLiteral("DialogWidth"), width());
    settings::WriteProfileInt(kWizSection, QStringLiteral("DialogHeight"), height());
}

void RegisterWizCircuitFrame()
{
    RegisterWizCircuitDialog([](QWidget* parent) -> std::unique_ptr<CDlgWizCircuit> { return std::make_unique<CDlgWizCircuitFrame>(parent); });
}
