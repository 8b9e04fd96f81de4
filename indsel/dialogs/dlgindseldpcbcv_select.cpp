// The combined Dp controller and balancing-control valve dialog's Suggest, Select and the edit of
// a stored valve.
#include "indsel/dialogs/dlgindseldpcbcv.h"

#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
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
#include "selection/selectdpcbcvlist.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kDpcbcvSelTechParamSizePage = 10;
// The selection list's selectable mode of the ordinary products (1 would take the special ones).
constexpr int kDpcbcvSelSelectableMode = 0;

} // namespace

// ---- Suggest --------------------------------------------------------------------------------

int CDlgIndSelDpCBCV::RunSelection(CSortedList& candidates, bool& sizeMismatch)
{
    sizeMismatch = false;
    // Without candidates there is nothing whose size could miss the pipe: no mismatch.
    if (!m_pSelectList || candidates.GetCount() == 0)
        return 0;
    bool clean = false;
    // No extra Dp and no pressure class are asked of the valves here.
    return m_pSelectList->SelectDpCBCV(&candidates, &clean, &sizeMismatch, m_dFlow, m_dDpToStabilize, 0.0, QString(),
                                       kDpcbcvSelSelectableMode);
}

CSelectedProductList& CDlgIndSelDpCBCV::RenewKindList() { return RenewSelectList(m_pSelectList, GetProjectWC(), 1); }

void CDlgIndSelDpCBCV::OnBnClickedSuggest()
{
    if (SuggestValves(kDpcbcvSelTechParamSizePage))
        UpdateInfoWindow();
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelDpCBCV::WriteRecord(CDS_SSelDpCBCV* record)
{
    WriteDesignFlow(record);
    record->SetDpToStabilize(m_dDpToStabilize);
    record->SetWithSV(m_pCheckWithVRS->isChecked() ? 1 : 0);
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    record->SetCtrlSetSelectable(m_pCheckSet->isEnabled() ? 1 : 0);
    m_Cascade.WriteTo(*record);
    WriteActuatorChoice(record);
    record->SetFailSafe(GetSelFailSafe());
    WriteRecordPipes(record);
    WriteRecordFluid(record);
}

void CDlgIndSelDpCBCV::OnBnClickedSelect()
{
    if (!isVisible() || !m_pProjectDB)
        return;
    IDPTR ref;
    bool created = false;
    if (auto* edited = dynamic_cast<CDS_SSelDpCBCV*>(FindEditedRecord())) {
        ref = edited->GetIDPtr();
    } else {
        if (!m_pProjectDB->CreateObject(ref, QStringLiteral("CDS_SSelDpCBCV")))
            return;
        created = true;
        if (!dynamic_cast<CDS_SSelDpCBCV*>(ref.MP)) {
            m_pProjectDB->DeleteObject(ref, true);
            return;
        }
    }
    double q = 0;
    if (!ReadFlow(q)) {
        if (created)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    auto* record = static_cast<CDS_SSelDpCBCV*>(ref.MP);
    WriteRecord(record);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->FillInSelected(record);
    CDlgConfSel dlg;
    dlg.SetSSelDpCBCV(record);
    if (dlg.DoModal() != IDOK) {
        // An edited record keeps what was written.
        if (created)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    StoreConfirmedSelection(ref, created, QStringLiteral("DPCBCVALVE_TAB"), QStringLiteral("CDS_SSelDpCBCV"));
}

// ---- Messages and the edit of a stored valve ------------------------------------------------

bool CDlgIndSelDpCBCV::event(QEvent* e)
{
    // Enter in the Dp-to-stabilise edit suggests, as in the base's edits.
    if (const NMHDR* header = NotifyHeaderOf(e);
        header && header->code == NM_ENTERKEY && int(header->idFrom) == IDC_EDITDPSTAB) {
        OnEditEnter(m_pEditDpStab);
        return true;
    }
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_EDITSSELDPCBCV) {
            auto* record = dynamic_cast<CDS_SSelDpCBCV*>(ResolveEditedRecord(*m));
            m->Result = 0;
            if (record)
                EditSSelDpCBCV(record);
            return true;
        }
        if (m->Message() == WM_USER_INFOWNDCLOSED) {
            OnInfoWindowClosed();
            m->Result = 0;
            return true;
        }
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelDpCBCV::EditSSelDpCBCV(CDS_SSelDpCBCV* record)
{
    // The tab, the category, batch mode off, the record's fluid and its pipes.
    BeginEditOfRecord(record, kCategory);
    m_pCheckWithVRS->setChecked(record->GetWithSV() != 0);
    m_iWithVRS = record->GetWithSV() != 0 ? 1 : 0;
    m_pCheckSet->setChecked(record->IsSelectedAsAPackage(false));
    m_pCheckSet->setEnabled(record->GetCtrlSetSelectable() != 0);
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    m_Cascade.RestoreFrom(*record, kStoredIDLength);
    FillPowerSupplyCombo(record->GetActrPowerSupplyIDPtr().ID);
    FillInputSignalCombo(record->GetActrInputSignalIDPtr().ID);
    FillFailSafeCombo(record->GetFailSafe());
    const bool dpStab = record->GetDpToStabilize() > 0.0;
    m_pGroupDpStab->SetCheck(dpStab ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpToStabilizeCheck();
    // Without a Dp to stabilise the edit is emptied; the Suggest that follows shows "Unknown".
    SetDpToStabilize(record->GetDpToStabilize());
    m_iFlowOrPower = record->GetFlowDef() == 1 ? 1 : 0;
    ShowRecordFlow(record);
    // The valve-and-actuator set is looked up again from the stored products.
    record->ClearActrSetIDPtr();
    m_bInputsReady = true;
    UpdateInfoWindow();
    EnableSelectButton(true);
    SetEditMode(true);
    PostCommand(GetpButtonSuggest());
}
