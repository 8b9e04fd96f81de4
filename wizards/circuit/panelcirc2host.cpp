/*
 * Shows the component sheet of the circuit being edited as a wizard panel, with OnInitDialog
 * creating the grid, OnActivate filling and locking it, and Resize keeping it as large as the
 * panel.
 */
#include "wizards/circuit/panelcirc2host.h"

#include "dialogs/project/dlgwizcircuitframe.h"
#include "network/module/hydromod.h"
#include "platform/ui/ssgrid.h"
#include "wizards/circuit/sheetpanelcirc2.h"

namespace {
// Grid option that makes locked cells refuse editing.
constexpr int kHostOptionLock = 0;
} // namespace

CPanelCirc2Host::CPanelCirc2Host(QWidget* parent) : CDlgWizard(IDD, parent) {}

bool CPanelCirc2Host::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    m_pSheet = new CSSheetPanelCirc2(this);
    return m_pSheet->Create(SS_WS_VISIBLE, rect(), this, IDC_SHEET) != 0;
}

bool CPanelCirc2Host::OnActivate()
{
    auto* frame = dynamic_cast<CDlgWizCircuitFrame*>(GetWizardManager());
    // Outside edit mode, or when the frame's module is no CDS_HydroMod, this is null and the sheet
    // keeps its content.
    auto* module = frame && frame->IsEditMode() ? dynamic_cast<CDS_HydroMod*>(frame->GetModule()) : nullptr;
    if (m_pSheet && module) {
        m_pSheet->Init(module, -1, -1, false);
        // The locks refuse editing only together with the option set next.
        SSSetLockRange(m_pSheet, -1, -1, -1, -1, true);
        SSSetBool(m_pSheet, kHostOptionLock, true);
    }
    return true;
}

void CPanelCirc2Host::Resize(const QRect& client)
{
    if (!m_pSheet)
        return;
    m_pSheet->setGeometry(client);
    m_pSheet->SetColumnWidths();
}

void CPanelCirc2Host::GetMinMaxInfo(QSize& minimum, QSize&) { minimum = QSize(600, 400); }
