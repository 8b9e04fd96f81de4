// The balancing-and-control valve dialog's Suggest with the search of alternatives, Select and
// the edit of a stored valve.
#include "indsel/dialogs/dlgindselbcv.h"

#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selection/selectbcvlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kBcvSelIdsNoValve = 22030;
constexpr int kBcvSelIdsSizeMismatch = 23034;
// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kBcvSelTechParamSizePage = 10;
// The steps of the search of alternatives, in order.
constexpr int kBcvSelStepCount = 5;

} // namespace

// ---- Suggest --------------------------------------------------------------------------------

int CDlgIndSelBCV::RunSelection(CSortedList& candidates, double Dp, bool acceptCompatible, bool& sizeMismatch)
{
    sizeMismatch = false;
    // Without candidates there is nothing whose size could miss the pipe: no mismatch.
    if (!m_pSelectList || candidates.GetCount() == 0)
        return 0;
    return m_pSelectList->SelectBCv(&candidates, sizeMismatch, GetSelCtrlType(), acceptCompatible,
                                    Dp > 0.0 ? Dp : -1.0);
}

void CDlgIndSelBCV::OnBnClickedSuggest()
{
    if (!SuggestionInputsRead())
        return;
    if (!CheckDpInput())
        return;
    CWaitCursor wait;
    if (!ClearForSuggestion())
        return;
    CSortedList candidates;
    QueryValves(candidates, m_bAcceptCompatibleCtrlTypes, IsSelectAsPackageChecked());
    RenewSelectList(m_pSelectList, GetProjectWC(), 1);
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    double dp = 0;
    const double Dp = ReadDp(dp) ? dp : -1.0;
    bool sizeMismatch = false;
    const int found = RunSelection(candidates, Dp, m_bAcceptCompatibleCtrlTypes, sizeMismatch);
    ShowSuggestionsOrAlternatives(found, sizeMismatch, m_pSelectList.get(), kBcvSelTechParamSizePage,
                                  [&] { return SearchAlternatives(sizeMismatch); });
}

// ---- The search of alternatives -------------------------------------------------------------

bool CDlgIndSelBCV::SearchAlternatives(bool sizeMismatch)
{
    // The user's choices, whole: the combos find them again by their full texts.
    const QString texts[7] = {m_pComboType->currentText(),    m_pComboCtrlType->currentText(),
                              m_pComboFamily->currentText(),  m_pComboMaterial->currentText(),
                              m_pComboConnect->currentText(), m_pComboVersion->currentText(),
                              m_pComboPN->currentText()};
    double dp = 0;
    const double Dp = ReadDp(dp) ? dp : -1.0;
    const bool setOption = IsSelectAsPackageChecked();
    const bool onOff = GetSelCtrlType() == eCvOnOff;
    const bool flag = m_bAcceptCompatibleCtrlTypes;
    const int ctrlType = GetSelCtrlType();
    // Each step relaxes more: the set option inverted, then any function and product criteria,
    // then (on-off only) valves whose control properties allow modulating control.
    const SLadderStep steps[kBcvSelStepCount] = {{flag, false, true, ctrlType, !setOption},
                                                 {flag, true, false, ctrlType, setOption},
                                                 {flag, true, false, ctrlType, !setOption},
                                                 {true, true, false, eCvOnOff, setOption},
                                                 {true, true, false, eCvOnOff, !setOption}};
    // The selection admits what the step's query admits: at steps 3 and 4 the modulating valves
    // taken as on-off ones. The type is not a criterion of this dialog: the combos start at the
    // control type.
    return SearchAlternativeSteps(
        kProductKind, onOff ? kBcvSelStepCount : 3, {kBcvSelIdsSizeMismatch, kIdsInvertedSetQuestion, kBcvSelIdsNoValve},
        sizeMismatch, texts, setOption,
        [&](int step, CSortedList& valves, bool& mismatch) {
            QueryStep(valves, steps[step]);
            return RunSelection(valves, Dp, steps[step].acceptCompatible, mismatch);
        },
        [this](const QString (&t)[7], bool set) { ApplyAlternative(t[1], t[2], t[3], t[4], t[5], t[6], set); });
}

void CDlgIndSelBCV::ApplyAlternative(const QString& ctrlType, const QString& family, const QString& material,
                                     const QString& connect, const QString& version, const QString& PN,
                                     bool setOption)
{
    m_pComboCtrlType->setCurrentIndex(FindComboText(m_pComboCtrlType, ctrlType));
    UpdateTip(m_pComboCtrlType);
    using Fill = void (CDlgIndSelBCV::*)(const QString&);
    const struct {
        CExtComboBox* combo;
        Fill fill;
        const QString& text;
    } levels[] = {{m_pComboFamily, &CDlgIndSelBCV::FillFamilyCombo, family},
                  {m_pComboMaterial, &CDlgIndSelBCV::FillBodyMaterialCombo, material},
                  {m_pComboConnect, &CDlgIndSelBCV::FillConnectCombo, connect},
                  {m_pComboVersion, &CDlgIndSelBCV::FillVersionCombo, version},
                  {m_pComboPN, &CDlgIndSelBCV::FillPNCombo, PN}};
    for (const auto& level : levels) {
        // Each fill reads the items chosen above it.
        (this->*level.fill)(QString());
        // Version and PN come back empty for their all-values item: the first item.
        const int at = level.text.isEmpty() ? 0 : FindComboText(level.combo, level.text);
        level.combo->setCurrentIndex(level.combo->count() > 0 ? at : -1);
    }
    m_pCheckSet->setChecked(setOption);
    m_iPackageCheck = setOption ? 1 : 0;
    RefillActuatorChain();
    PostCommand(GetpButtonSuggest());
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelBCV::WriteRecord(CDS_SSelBCv* record)
{
    WriteDesignFlow(record);
    double dp = 0;
    record->SetDp(ReadDp(dp) ? dp : 0.0);
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    record->SetCtrlSetSelectable(m_pCheckSet->isEnabled() ? 1 : 0);
    WriteRecordCriteria(record);
    record->SetFailSafe(GetSelFailSafe());
    WriteRecordPipes(record);
    WriteRecordFluid(record);
}

void CDlgIndSelBCV::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelBCv>(
        QStringLiteral("CDS_SSelBCv"), QStringLiteral("CTRLVALVE_TAB"), [this](CDS_SSelBCv* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelBCv* r) { dlg.SetSSelBCv(r); });
}

// ---- Edit of a stored valve -----------------------------------------------------------------

bool CDlgIndSelBCV::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_EDITSSELBCV) {
            auto* record = dynamic_cast<CDS_SSelBCv*>(ResolveEditedRecord(*m));
            m->Result = 0;
            if (record)
                EditSSelBCv(record);
            return true;
        }
        if (m->Message() == WM_USER_BCVRESUGGEST) {
            m->Result = 0;
            ClearResultView();
            PostCommand(GetpButtonSuggest());
            return true;
        }
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelBCV::EditSSelBCv(CDS_SSelBCv* record)
{
    // The tab, the category, batch mode off, the record's fluid and its pipes.
    BeginEditOfRecord(record, kCategory);
    const bool dpKnown = record->GetDp() > 0.0;
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(dpKnown ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpCheckChanged(dpKnown ? 1 : 0);
    if (dpKnown)
        SetDp(record->GetDp());
    m_iFlowOrPower = record->GetFlowDef() == 1 ? 1 : 0;
    ShowRecordFlow(record);
    m_pCheckSet->setChecked(record->IsSelectedAsAPackage(false));
    m_pCheckSet->setEnabled(record->GetCtrlSetSelectable() != 0);
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    RestoreRecordCriteria(*record);
    // The valve-and-actuator set is looked up again from the stored products.
    record->ClearActrSetIDPtr();
    FinishEditOfRecord();
}
