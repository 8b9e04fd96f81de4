// The pressure-independent control valve dialog's Suggest with the search of alternatives, Select
// and the edit of a stored valve.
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

constexpr int kPicvSelIdsNoValve = 22030;
constexpr int kPicvSelIdsSizeMismatch = 23034;
// Valves found with the set option switched the other way: select with it so?
constexpr int kPicvSelIdsInvertedSet = 24851;
// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kPicvSelTechParamSizePage = 10;
constexpr int kPicvSelStepCount = 7;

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

void CDlgIndSelPICv::OnBnClickedSuggest()
{
    if (!SuggestionInputsRead())
        return;
    if (!ReadDpMax()) {
        // A Dp max that is no Dp above 0 counts as none.
        m_pGroupDpMax->SetCheck(CXGroupBox::BST_UNCHECKED);
        OnBnClickedDpMaxCheck();
    }
    CWaitCursor wait;
    if (!ClearForSuggestion())
        return;
    CSortedList candidates;
    QueryValves(candidates, false, IsSelectAsPackageChecked());
    if (candidates.GetCount() == 0)
        QueryValves(candidates, true, IsSelectAsPackageChecked());
    RenewSelectList(m_pSelectList, GetProjectWC(), 1);
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    bool sizeMismatch = false;
    const int found = RunSelection(candidates, sizeMismatch);
    ShowSuggestionsOrAlternatives(found, sizeMismatch, m_pSelectList.get(), kPicvSelTechParamSizePage,
                                  [&] { return SearchAlternatives(sizeMismatch); });
}

// ---- The search of alternatives -------------------------------------------------------------

bool CDlgIndSelPICv::SearchAlternatives(bool sizeMismatch)
{
    // The user's choices, whole: the combos find them again by their full texts.
    QString texts[7];
    for (int level = 0; level < 7; ++level)
        texts[level] = m_pCombo[level]->currentText();
    const bool setOption = IsSelectAsPackageChecked();
    const bool onOff = GetSelCtrlType() == eCvOnOff;
    const bool flag = m_bAcceptCompatibleCtrlTypes;
    const int ctrlType = GetSelCtrlType();
    // Each step relaxes more: the set option inverted, then any product criteria, then (on-off
    // only) modulating valves taken as on-off ones, at last of any type.
    const SLadderStep steps[kPicvSelStepCount] = {{flag, false, true, ctrlType, !setOption},
                                                  {flag, false, false, ctrlType, setOption},
                                                  {flag, false, false, ctrlType, !setOption},
                                                  {true, false, false, eCvOnOff, setOption},
                                                  {true, false, false, eCvOnOff, !setOption},
                                                  {true, true, false, eCvOnOff, setOption},
                                                  {true, true, false, eCvOnOff, !setOption}};
    return SearchAlternativeSteps(
        kProductKind, onOff ? kPicvSelStepCount : 3, {kPicvSelIdsSizeMismatch, kPicvSelIdsInvertedSet, kPicvSelIdsNoValve},
        sizeMismatch, texts, setOption,
        [&](int step, CSortedList& valves, bool& mismatch) {
            QueryStep(valves, steps[step]);
            return RunSelection(valves, mismatch);
        },
        [this](const QString (&t)[7], bool set) { ApplyAlternative(t[0], t[1], t[2], t[3], t[4], t[5], t[6], set); });
}

void CDlgIndSelPICv::ApplyAlternative(const QString& type, const QString& ctrlType, const QString& family,
                                      const QString& material, const QString& connect, const QString& version,
                                      const QString& PN, bool setOption)
{
    const QString* texts[7] = {&type, &ctrlType, &family, &material, &connect, &version, &PN};
    CCriteriaComboBox* typeCombo = m_pCombo[0];
    typeCombo->setCurrentIndex(FindComboText(typeCombo, type));
    for (int level = 1; level < 7; ++level) {
        // The cascade lists the children of what it recorded last: each choice is recorded
        // before the level below is filled.
        m_pHelper->SaveSelection(m_pCombo[level - 1]);
        CCriteriaComboBox* combo = m_pCombo[level];
        switch (level) {
        case CDlgSelComboHelperBase::eCtrlType:
            m_pHelper->FillComboCtrlType(combo, 0, CDlgSelComboHelperBase::kNoCtrlType);
            break;
        case CDlgSelComboHelperBase::eFamily: m_pHelper->FillComboFamily(combo, 0, QString()); break;
        case CDlgSelComboHelperBase::eBodyMaterial: m_pHelper->FillComboBodyMaterial(combo, 0, QString()); break;
        case CDlgSelComboHelperBase::eConnect: m_pHelper->FillComboConnect(combo, 0, QString()); break;
        case CDlgSelComboHelperBase::eVersion: m_pHelper->FillComboVersion(combo, 0, QString()); break;
        default: m_pHelper->FillComboPN(combo, 0, QString()); break;
        }
        // Version and PN come back empty for their all-values item: the first item.
        const QString& text = *texts[level];
        const int at = text.isEmpty() && level >= CDlgSelComboHelperBase::eVersion ? 0 : FindComboText(combo, text);
        combo->setCurrentIndex(combo->count() > 0 ? at : -1);
    }
    m_pHelper->SaveSelection(m_pCombo[6]);
    m_pCheckSet->setChecked(setOption);
    m_iPackageCheck = setOption ? 1 : 0;
    RefillActuatorChain();
    PostCommand(GetpButtonSuggest());
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelPICv::WriteRecord(CDS_SSelPICv* record)
{
    WriteDesignFlow(record);
    record->SetDpMax(m_dDpMax);
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    record->SetCtrlSetSelectable(m_pCheckSet->isEnabled() ? 1 : 0);
    record->SetTypeIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[0]));
    record->SetCtrlType(GetSelCtrlType());
    record->SetFamilyIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[2]));
    record->SetMaterialIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[3]));
    record->SetConnectIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[4]));
    record->SetVersionIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[5]));
    record->SetPNIDPtr(m_pHelper->GetSelIDPtr(m_pCombo[6]));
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
    RestoreCriteria(record->GetTypeIDPtr().ID, record->GetCtrlType(), record->GetFamilyIDPtr().ID,
                    record->GetMaterialIDPtr().ID, record->GetConnectIDPtr().ID, record->GetVersionIDPtr().ID,
                    record->GetPNIDPtr().ID);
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
