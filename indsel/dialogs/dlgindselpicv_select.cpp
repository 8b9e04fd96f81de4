// The pressure-independent control valve dialog's Suggest, Select and the edit of a stored valve.
#include "indsel/dialogs/dlgindselpicv.h"

#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selection/selectpicvlist.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kPicvSelTechParamSizePage = 10;

} // namespace

// ---- Suggest --------------------------------------------------------------------------------

int CDlgIndSelPICv::RunSelection(CSortedList& candidates, bool& sizeMismatch)
{
    sizeMismatch = false;
    // Without candidates there is nothing whose size could miss the pipe: no mismatch.
    if (!m_pSelectList || candidates.GetCount() == 0)
        return 0;
    return m_pSelectList->SelectPICv(&candidates, sizeMismatch);
}

CSelectedProductList& CDlgIndSelPICv::RenewKindList() { return RenewSelectList(m_pSelectList, GetProjectWC(), 1); }

void CDlgIndSelPICv::OnBnClickedSuggest() { SuggestValves(kPicvSelTechParamSizePage); }

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelPICv::WriteRecord(CDS_SSelPICv* record)
{
    WriteDesignFlow(record);
    record->SetDpMax(m_dDpMax);
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    record->SetCtrlSetSelectable(m_pCheckSet->isEnabled() ? 1 : 0);
    m_Cascade.WriteTo(*record);
    WriteActuatorChoice(record);
    record->SetFailSafe(GetSelFailSafe());
    WriteRecordPipes(record);
    WriteRecordFluid(record);
}

void CDlgIndSelPICv::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelPICv>(
        QStringLiteral("CDS_SSelPICv"), QStringLiteral("CTRLVALVE_TAB"), [this](CDS_SSelPICv* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelPICv* r) { dlg.SetSSelPICv(r); });
}

// ---- Edit of a stored valve -----------------------------------------------------------------

bool CDlgIndSelPICv::event(QEvent* e)
{
    // Enter in the Dp max edit suggests, as in the base's edits.
    if (const NMHDR* header = NotifyHeaderOf(e);
        header && header->code == NM_ENTERKEY && int(header->idFrom) == IDC_EDITDPMAX) {
        OnEditEnter(m_pEditDpMax);
        return true;
    }
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELPICV) {
        auto* record = dynamic_cast<CDS_SSelPICv*>(ResolveEditedRecord(*m));
        m->Result = 0;
        if (record)
            EditSSelPICv(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelPICv::EditSSelPICv(CDS_SSelPICv* record)
{
    // The tab, the category, batch mode off, the record's fluid and its pipes.
    BeginEditOfRecord(record, kCategory);
    m_pCheckSet->setChecked(record->IsSelectedAsAPackage(false));
    m_pCheckSet->setEnabled(record->GetCtrlSetSelectable() != 0);
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    m_Cascade.RestoreFrom(*record, 0);
    FillPowerSupplyCombo(record->GetActrPowerSupplyIDPtr().ID);
    FillInputSignalCombo(record->GetActrInputSignalIDPtr().ID);
    FillFailSafeCombo(record->GetFailSafe());
    const bool dpMax = record->GetDpMax() > 0.0;
    m_pGroupDpMax->SetCheck(dpMax ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnBnClickedDpMaxCheck();
    // Without a Dp max the edit is emptied; the Suggest that follows shows "Unknown" again.
    m_dDpMax = dpMax ? record->GetDpMax() : 0.0;
    ShowDpMax();
    m_iFlowOrPower = record->GetFlowDef() == 1 ? 1 : 0;
    ShowRecordFlow(record);
    // The valve-and-actuator set is looked up again from the stored products.
    record->ClearActrSetIDPtr();
    FinishEditOfRecord();
}
