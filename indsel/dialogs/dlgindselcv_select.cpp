// The control-valve dialog's Suggest with its widened search, Select and the edit of a stored
// valve.
#include "indsel/dialogs/dlgindselcv.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/pipeuserdb.h"
#include "app/quorraapp.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevctrlfound.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selection/selectctrllist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QPushButton>

namespace {

constexpr int kCvSelIdsZeroFlow = 21589;
constexpr int kCvSelIdsNoKvsQuestion = 21679;
constexpr int kCvSelIdsCv = 21539;
constexpr int kCvSelIdsKvs = 21680;
constexpr int kCvSelIdsNoValve = 22030;
constexpr int kCvSelIdsSizeMismatch = 23034;
// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kCvSelTechParamSizePage = 10;
// Product categories of the gallery: control valves, and those of the "Brazil" family.
constexpr int kCvSelCategory = 4;
constexpr int kCvSelCategoryBrazil = 5;

} // namespace

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgIndSelCv::CheckSuggestInputs(double& Kvs)
{
    // Checks run from the design ranges to the flow and then to Dp or Kvs. The first one that
    // fails ends the suggestion.
    if (!CheckDesignRanges())
        return false;
    double q = 0;
    if (!ReadFlow(q)) {
        AppServices().MessageBoxById(kCvSelIdsZeroFlow, MB_OK);
        if (CExtEdit* flow = GetpEditFlow())
            flow->setFocus();
        return false;
    }
    // Kvs stays 0.0 unless the Kvs radio is on and a positive number is entered. RunSelection
    // reads 0.0 as "no Kvs given", so a true result with Kvs 0.0 is a normal outcome.
    Kvs = 0.0;
    if (m_pGroupKvsDp->GetCheck() != CXGroupBox::BST_CHECKED)
        return true;
    if (m_pRadioDp->isChecked()) {
        if (!CheckDpInput())
            return false;
        // Going on without a Dp unchecked the group: the radios follow.
        if (m_pGroupKvsDp->GetCheck() != CXGroupBox::BST_CHECKED)
            OnBnClickedKvsDpCheck();
        return true;
    }
    if (!m_pRadioKvs->isChecked())
        return true;
    Kvs = GetKvs();
    if (Kvs > 0.0)
        return true;
    const CUnitDatabase* units = GetUnitDB();
    // Unit index 0, or no unit database at all, asks with the Kvs word. Another index asks with
    // the Cv word.
    const bool cv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    const QString name = AppServices().LoadLocalizedString(cv ? kCvSelIdsCv : kCvSelIdsKvs);
    const int type = MB_YESNO | MB_ICONQUESTION;
    // Only the QORApp call puts the unit word into the question. Without an application object the
    // same question is asked without it.
    const int answer = QORApp ? QORApp->MessageBoxById(kCvSelIdsNoKvsQuestion, name, type)
                              : AppServices().MessageBoxById(kCvSelIdsNoKvsQuestion, type);
    if (answer != IDYES)
        return false;
    // Yes means going on without a Kvs. The group's handler is called by hand after SetCheck so
    // that the radios follow the unchecked group, as in the Dp branch above.
    m_pGroupKvsDp->SetCheck(CXGroupBox::BST_UNCHECKED);
    OnBnClickedKvsDpCheck();
    return true;
}

// Kvs goes before Dp, and Dp before a selection by flow and pipe alone. With Kvs 6.3 and Dp 20000
// the Dp is not looked at; with Kvs 0 and Dp 20000 it decides. The result is the number found, and
// 0 without a selection list.
int CDlgIndSelCv::RunSelection(CSortedList& candidates, double Kvs, double Dp, bool& sizeMismatch)
{
    sizeMismatch = false;
    if (!m_pSelectList)
        return 0;
    if (Kvs > 0.0)
        return m_pSelectList->SelectCvForKvs(&candidates, Kvs, sizeMismatch);
    if (Dp > 0.0)
        return m_pSelectList->SelectCvForDp(&candidates, Dp, sizeMismatch);
    return m_pSelectList->SelectCv(&candidates, sizeMismatch);
}

void CDlgIndSelCv::OnBnClickedSuggest()
{
    const ISelectionTab* tab = GetSelectionTab();
    if (!tab || tab->GetCurrentDialogKey() != m_eSelectionKind || !GetLinkedRView() || !m_bInputsReady)
        return;
    CWaitCursor wait;
    ClearResultView();
    if (!m_bEditMode)
        EnableSelectButton(false);
    CSortedList candidates;
    // The candidates are narrowed by the criteria combos. SearchAlternatives makes the same query
    // with the third argument false to leave those criteria out.
    QueryValves(candidates, true, true, m_bAcceptCompatibleCtrlTypes, GetSelCtrlType());
    double Kvs = 0;
    if (!CheckSuggestInputs(Kvs))
        return;
    // The list must be renewed and given the pipes before RunSelection, which works on
    // m_pSelectList. SearchAlternatives reuses this list with its pipes and exchanges only the
    // candidates.
    RenewSelectList(m_pSelectList, GetProjectWC(), 1);
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    bool sizeMismatch = false;
    const int found = RunSelection(candidates, Kvs, m_dDp, sizeMismatch);
    // The lambda holds references to locals, so it may run only before this method returns.
    // SearchAlternatives takes sizeMismatch by value, so what its own searches change there does
    // not come back here.
    ShowSuggestionsOrAlternatives(found, sizeMismatch, m_pSelectList.get(), kCvSelTechParamSizePage,
                                  [&] { return SearchAlternatives(sizeMismatch, m_dDp, Kvs); });
}

// ---- The widened search ---------------------------------------------------------------------

bool CDlgIndSelCv::OfferAlternative(CSortedList& valves, bool onOff)
{
    // What the user chose, for the no-device dialog to start from and to hand back.
    QString texts[7] = {m_pComboType->currentText(),    m_pComboCtrlType->currentText(),
                        m_pComboFamily->currentText(),  m_pComboMaterial->currentText(),
                        m_pComboConnect->currentText(), m_pComboVersion->currentText(),
                        m_pComboPN->currentText()};
    // The dialog gets pointers into texts and writes the choice back through them. That is why
    // ApplyAlternative can use the array after OK. texts[0], the type, is not applied, because the
    // alternatives are searched within the chosen type.
    CDlgNoDevCtrlFound dlg(this);
    dlg.SetParams(&valves, kProductKind, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5], &texts[6], onOff);
    if (dlg.DoModal() != IDOK)
        return false;
    m_bRViewEmpty = false;
    ApplyAlternative(texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]);
    return true;
}

// Widens the search in steps and stops at the first one that finds valves: the same type with free
// criteria, then modulating valves for on-off control, then the "no valve" message. True is
// returned only when the user answers Yes to the size question at the end; an accepted alternative
// returns false because it posts its own Suggest.
bool CDlgIndSelCv::SearchAlternatives(bool sizeMismatch, double Dp, double Kvs)
{
    if (!sizeMismatch) {
        // The type's valves under any family, body material, connection, version and PN.
        CSortedList valves;
        QueryValves(valves, true, false, m_bAcceptCompatibleCtrlTypes, GetSelCtrlType());
        // RunSelection overwrites sizeMismatch, so the tests below speak of this wider search and
        // not of the caller's.
        const int found = RunSelection(valves, Kvs, Dp, sizeMismatch);
        if (found > 0) {
            if (!sizeMismatch)
                OfferAlternative(valves, false);
            return false;
        }
        if (!sizeMismatch && GetSelCtrlType() == eCvOnOff) {
            // On-off control also works with valves made for modulating control.
            CSortedList compatible;
            QueryValves(compatible, true, false, true, eCvOnOff);
            if (RunSelection(compatible, Kvs, Dp, sizeMismatch) > 0) {
                // The flag is set only after the user accepts. The Suggest that ApplyAlternative
                // posts passes it to its query; without it the accepted modulating valves would be
                // missing from the candidates.
                if (!sizeMismatch && OfferAlternative(compatible, true))
                    m_bAcceptCompatibleCtrlTypes = true;
                return false;
            }
        }
        if (!sizeMismatch) {
            m_bRViewEmpty = true;
            AppServices().MessageBoxById(kCvSelIdsNoValve, MB_OK);
            return false;
        }
    }
    // Reached when the caller's search reported a size mismatch, or when a wider one reported it
    // without finding a valve.
    return AppServices().MessageBoxById(kCvSelIdsSizeMismatch, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDlgIndSelCv::ApplyAlternative(const QString& ctrlType, const QString& family, const QString& material,
                                    const QString& connect, const QString& version, const QString& PN)
{
    // Whole texts: the no-device dialog hands them back uncut.
    m_pComboCtrlType->setCurrentIndex(FindComboText(m_pComboCtrlType, ctrlType));
    // Works from the top of the cascade down. Each combo gets its item before the next one is
    // filled, as a list filled earlier would still belong to the old choice above it.
    FillFamilyCombo(QString());
    m_pComboFamily->setCurrentIndex(FindComboText(m_pComboFamily, family));
    FillBodyMaterialCombo(QString());
    m_pComboMaterial->setCurrentIndex(FindComboText(m_pComboMaterial, material));
    FillConnectCombo(QString());
    m_pComboConnect->setCurrentIndex(FindComboText(m_pComboConnect, connect));
    FillVersionCombo(QString());
    // Version and PN come back empty for their all-values item: the first item.
    const auto byTextOrFirst = [](QComboBox* combo, const QString& text) {
        // An empty text takes item 0, another text the item found for it. A combo without items
        // gets -1, whatever the text.
        const int at = text.isEmpty() ? 0 : FindComboText(combo, text);
        combo->setCurrentIndex(combo->count() > 0 ? at : -1);
    };
    byTextOrFirst(m_pComboVersion, version);
    FillPNCombo(QString());
    byTextOrFirst(m_pComboPN, PN);
    // The Kvs list is refilled around the value already entered, so that input survives the change
    // of criteria.
    FillKvsCombo(GetKvs());
    OnCbnSelChangeKvs();
    PostCommand(GetpButtonSuggest());
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelCv::WriteRecord(CDS_SSelCv* record)
{
    WriteDesignFlow(record);
    // The set flags and the fail-safe are the dialog's state, not the user's design: storing
    // them leaves the project's modification marks as they were.
    if (m_pProjectDB) {
        // Both marks are read before the three setters and cleared afterwards only if they were
        // clear before. A project that was already changed stays marked as changed.
        const bool changed = m_pProjectDB->IsChanged(), unsaved = m_pProjectDB->IsUnsaved();
        record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
        record->SetCtrlSetSelectable(m_pCheckSet->isEnabled() ? 1 : 0);
        record->SetFailSafe(GetSelFailSafe());
        if (!changed)
            m_pProjectDB->ResetChanged();
        if (!unsaved)
            m_pProjectDB->ClearUnsaved();
    }
    // From here on the setters are outside the block that restores the marks, so a mark they set
    // stays.
    record->SetKvsDpUsed(m_pGroupKvsDp->GetCheck() == CXGroupBox::BST_CHECKED);
    record->SetKvsChosen(m_pRadioKvs->isChecked());
    record->SetKvs(GetKvs());
    double dp = 0;
    // An unreadable Dp is stored as 0.0, which EditSSelCv takes as "no Dp".
    record->SetCvDp(ReadDp(dp) ? dp : 0.0);
    WriteRecordCriteria(record);
    WriteRecordPipes(record);
    WriteRecordFluid(record);
}

void CDlgIndSelCv::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelCv>(
        QStringLiteral("CDS_SSelCv"), QStringLiteral("CTRLVALVE_TAB"), [this](CDS_SSelCv* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelCv* r) { dlg.SetSSelCv(r); });
}

// ---- Edit of a stored valve -----------------------------------------------------------------

bool CDlgIndSelCv::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELCV) {
        auto* record = dynamic_cast<CDS_SSelCv*>(ResolveEditedRecord(*m));
        // The message counts as handled even when the resolved record is no control valve; then
        // nothing is edited.
        m->Result = 0;
        if (record)
            EditSSelCv(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelCv::EditSSelCv(CDS_SSelCv* record)
{
    m_EditedSSelIDPtr = _NULL_IDPTR;
    m_EditedSSelIDPtr.SetID(record->GetID());
    // Keeps OnBnClickedSuggest from running while the inputs are half restored, since it returns
    // at once when this flag is false.
    m_bInputsReady = false;
    if (CMainFrame* frame = GetMainFrame()) {
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
            tabs->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        const bool brazil = QORApp && QORApp->GetCvFamily().compare(QLatin1String("Brazil"), Qt::CaseInsensitive) == 0;
        frame->SelectProductCategory(brazil ? kCvSelCategoryBrazil : kCvSelCategory);
        if (frame->IsBatchMode())
            frame->SetBatchMode(false);
    }
    TakeRecordFluid(record);
    m_pCheckSet->setChecked(record->IsSelectedAsAPackage(false));
    m_pCheckSet->setEnabled(record->GetCtrlSetSelectable() != 0);
    m_pGroupKvsDp->SetCheck(record->IsKvsDpUsed() ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    m_pRadioKvs->setChecked(record->IsKvsChosen());
    // The two radios are set as opposites, and the group before them, so that the handler below
    // sees the final state of all three.
    m_pRadioDp->setChecked(!record->IsKvsChosen());
    OnBnClickedKvsDpCheck();
    RestoreRecordCriteria(*record);
    if (CDataBase* pipes = GetUserPipeDatabase())
        SelectPipeInRibbon(pipes->Get(record->GetPipeSeriesIDPtr().ID), pipes->Get(record->GetPipeSizeIDPtr().ID));
    // A stored Dp is used again; without one the Dp edit keeps its "Unknown".
    if (record->GetCvDp() > 0.0)
        SetDp(record->GetCvDp());
    FillKvsCombo(record->GetKvs());
    // A stored value other than 1 is taken as input by flow.
    m_iFlowOrPower = record->GetFlowDef() == 1 ? 1 : 0;
    ShowRecordFlow(record);
    // The valve-and-actuator set is looked up again from the stored products.
    record->ClearActrSetIDPtr();
    FinishEditOfRecord();
}
