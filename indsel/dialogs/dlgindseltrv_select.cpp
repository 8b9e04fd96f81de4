// The radiator-set dialog's Suggest (the Dp shared between supply and return valve, the widened
// run and the no-device choice), its inputs for the view, Select and the edit of a stored set.
#include "indsel/dialogs/dlgindseltrv.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevtrvfound.h"
#include "dialogs/tools/dlgsizerad.h"
#include "indsel/views/rviewsseltrv.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/sselradset.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selecttrvlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <optional>

namespace {
constexpr int kIdsTrvZeroFlow = 21589;
constexpr int kIdsTrvNoValve = 22030;
constexpr int kTrvSelectContext = 1;
// The Dp handed to the return-valve selection when it is to take its own.
constexpr double kTrvNoDp = -1.0;
// The selection list's selectable mode of the ordinary products (1 would take the special ones).
constexpr int kTrvOrdinaryProducts = 0;
} // namespace

// ---- The Dp shared between the valves -------------------------------------------------------

TrvDpShare ShareDpPresettable(bool dpChecked, double dp, bool returnWanted, const std::vector<double>& rvDps)
{
    // The maximum starts at the lowest double and keeps that value when no return valve is wanted
    // or none was retained, which is the mark for "none" in the result. With dp 10000 and return
    // Dps 2000 and 3000, the second differs from the first, the maximum becomes 3000, the valve
    // gets 7000 and the flag is set.
    TrvDpShare share;
    share.dRVDpMax = -DBL_MAX;
    if (returnWanted)
        for (size_t i = 0; i < rvDps.size(); ++i) {
            if (i == 0) {
                share.dRVDpMax = rvDps[i];
            } else if (rvDps[i] != share.dRVDpMax) {
                // Comparing with the running maximum is enough to catch a difference: as long as
                // the values agree, the maximum is their common value, so the first one that
                // departs from it, higher or lower, sets this.
                share.bRVDpDiffer = true;
                share.dRVDpMax = std::max(share.dRVDpMax, rvDps[i]);
            }
        }
    if (dpChecked)
        share.dValveDp = returnWanted && !rvDps.empty() ? dp - share.dRVDpMax : dp;
    // Return valves of differing Dps leave no single Dp to preset the valve for.
    share.bFlag = share.bRVDpDiffer || !dpChecked;
    return share;
}

std::pair<double, bool> ShareDpStandard(bool dpChecked, double dp, bool valveDpsDiffer, double valveDpMax)
{
    // An equal Dp counts as nothing left for the return valve. A dp of 10000 with a largest valve
    // Dp of 4000 returns 6000 with flag false; 4000 against 4000 returns -1 with flag true.
    if (valveDpsDiffer || !dpChecked || dp <= valveDpMax)
        return {kTrvNoDp, true};
    return {dp - valveDpMax, false};
}

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgIndSelTrv::CheckInputs()
{
    if (!CheckDesignRanges())
        return false;
    double q = 0;
    if (!ReadFlow(q)) {
        AppServices().MessageBoxById(kIdsTrvZeroFlow, MB_OK);
        if (CExtEdit* flow = GetpEditFlow())
            flow->setFocus();
        return false;
    }
    // The box is read after CheckDpInput, so m_bDpChecked holds the state that call leaves behind,
    // and it is updated even when the check fails.
    const bool ok = CheckDpInput();
    CXGroupBox* box = GetpDpCheck();
    m_bDpChecked = box && box->GetCheck() == CXGroupBox::BST_CHECKED;
    return ok;
}

void CDlgIndSelTrv::OnBnClickedSuggest()
{
    // A Suggest can also arrive as a posted command, so it is dropped unless this dialog's kind is
    // the one the tab currently shows.
    const ISelectionTab* tab = GetSelectionTab();
    if (!tab || tab->GetCurrentDialogKey() != m_eSelectionKind)
        return;
    ClearResults();
    // Held in an optional so that the wait cursor can be ended by hand before the message box or
    // the no-device dialog opens; on the earlier returns its destructor ends it.
    std::optional<CWaitCursor> wait(std::in_place);
    EnableSelectButton(false);
    // Has to come before the runs: MakeRunCriteria and RunSelection work from the members, not
    // from the controls.
    ReadCriteria();
    if (!CheckInputs())
        return;
    // RunSelection sets the return valve Dp in its presettable branch only, and the valve Dp in
    // the others only. Without this reset, a value of the previous Suggest could reach the result
    // view through GetInputs.
    m_dValveDp = 0;
    m_dRVDp = -DBL_MAX;
    m_bValveDpDiffer = m_bRVDpDiffer = false;
    RenewSelectList(m_pSelectTrvList, GetProjectWC(), 1);
    m_pSelectTrvList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                                  dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    int valves = 0, returnValves = 0;
    RunSelection(0, valves, returnValves);
    // With another maker's insert no supply valve is selected and the valve count stays 0, so
    // there the return valves alone decide whether there is something to show.
    if (valves > 0 || (m_bInsertInKv && returnValves > 0)) {
        m_bRViewEmpty = false;
        UpdateEditModeButtons();
        // The presettable branch of RunSelection leaves this flag alone, so it is fetched from the
        // list here; for another maker's insert there are no valve Dps to compare and it stays
        // false.
        if (!m_bInsertInKv)
            m_bValveDpDiffer = m_pSelectTrvList->IsDpDiffers();
        if (auto* view = qobject_cast<CRViewSSelTrv*>(GetLinkedRView()))
            view->Suggest(m_pSelectTrvList.get(), dynamic_cast<CDS_SSel*>(FindEditedRecord()), m_bEditMode,
                          IsSelectAsPackageChecked());
        return;
    }
    // Radiator inserts have no wider search: the view stays empty.
    if (m_iRadiatorValveType == kTypeInsert)
        return;
    // This run works on the same list as the first, and its finds are not sent to the result view:
    // they feed the no-device dialog, where the user picks another family, connection or version.
    RunSelection(1, valves, returnValves);
    wait.reset();
    if (valves == 0) {
        AppServices().MessageBoxById(kIdsTrvNoValve, MB_OK);
        return;
    }
    QString familyID, connectID, versionID;
    CDlgNoDevTrvFound dlg(this);
    dlg.Init(m_pSelectTrvList.get(), &familyID, &connectID, &versionID);
    if (dlg.DoModal() != IDOK)
        return;
    // The combos must hold the choice before the new Suggest reads them. That Suggest is posted
    // rather than called, so this handler and its modal dialog are finished before it starts, and
    // it begins again with a normal run.
    ApplyNoDeviceChoice(familyID, connectID, versionID);
    ClearResults();
    PostCommand(GetpButtonSuggest());
}

void CDlgIndSelTrv::FillCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                                   const QString& versionID)
{
    // Emptied before the database test, so that without a product database the selection gets no
    // candidates instead of those of the previous run.
    m_Candidates.PurgeAll();
    if (!m_pProductDB)
        return;
    if (m_iRadiatorValveType == kTypeFlowLimited)
        m_pProductDB->GetFLCvList(&m_Candidates, typeID, familyID, connectID, versionID, QString(), kTrvSelectContext, 0,
                                  INT_MAX, 0);
    // Inserts live in their own table, whatever type (or none) is asked for.
    else if (m_iRadiatorValveType == kTypeInsert)
        m_pProductDB->GetTrvInsertList(&m_Candidates, typeID, familyID, connectID, versionID, QString(),
                                       kTrvSelectContext, 0, INT_MAX, 0);
    else
        m_pProductDB->GetTrvList(&m_Candidates, typeID, familyID, connectID, versionID, QString(), kTrvSelectContext, 0,
                                 INT_MAX, 0);
}

CDlgIndSelTrv::RunCriteria CDlgIndSelTrv::MakeRunCriteria(int mode) const
{
    // The insert and the valve choices go into the same fields, so RunSelection need not tell them
    // apart when it passes them on. The return valve type is set before the widened run returns,
    // because it is what separates return inserts from return valves.
    const bool insert = m_iRadiatorValveType == kTypeInsert;
    RunCriteria c;
    c.family = insert ? m_strInsertFamilyID : m_strFamilyID;
    c.rvFamily = insert ? m_strRVInsertFamilyID : m_strRVFamilyID;
    c.rvType = insert ? QStringLiteral("RVTYPE_RV_INSERT") : QStringLiteral("RVTYPE_RV");
    // The widened run keeps the two families alone.
    if (mode == 1)
        return c;
    c.type = insert ? m_strInsertTypeID : m_strTypeID;
    // Inserts have no connection or version: the fields stay empty here, just as WriteRecord
    // stores null references for them.
    if (!insert) {
        c.connect = m_strConnectID;
        c.version = m_strVersionID;
        c.rvConnect = m_strRVConnectID;
        c.rvVersion = m_strRVVersionID;
    }
    return c;
}

int CDlgIndSelTrv::SelectReturnValves(const RunCriteria& c, double dp, bool fullOpening)
{
    // Needs an existing m_pSelectTrvList; RunSelection returns before any call to this when there
    // is none.
    return m_pSelectTrvList->SelectReturnValve(c.rvFamily, c.rvType, c.rvConnect, c.rvVersion, m_dFlow, dp, fullOpening);
}

void CDlgIndSelTrv::RunSelection(int mode, int& valves, int& returnValves)
{
    // Both counts start from zero in each run, so the widened run does not add to the counts of
    // the normal one.
    valves = returnValves = 0;
    CSelectTrvList* list = m_pSelectTrvList.get();
    if (!list)
        return;
    const bool insert = m_iRadiatorValveType == kTypeInsert;
    const RunCriteria c = MakeRunCriteria(mode);
    // Inserts want a return insert whatever the mode says. WriteRecord stores mode 0 for them and
    // editing loads that 0 back, so a test of the mode alone would skip the return side.
    const bool returnWanted = insert || m_iRVMode == 2;
    bool clean = false;
    if (m_bPresettable) {
        // The return valves first: the valve is preset for the Dp they leave.
        std::vector<double> rvDps;
        if (returnWanted) {
            // With no Dp given and full opening asked for, each return valve comes back with its
            // own Dp; these are collected below for the share. If none is retained the vector
            // stays empty and the supply valve gets the whole Dp.
            returnValves = SelectReturnValves(c, kTrvNoDp, true);
            if (const CSelectList* rv = list->GetRvList())
                for (const auto& [key, selected] : rv->GetSelected())
                    if (selected)
                        rvDps.push_back(selected->GetDp());
        }
        const TrvDpShare share = ShareDpPresettable(m_bDpChecked, m_dDp, returnWanted, rvDps);
        if (returnWanted) {
            m_dRVDp = share.dRVDpMax;
            m_bRVDpDiffer = share.bRVDpDiffer;
        }
        FillCandidates(c.type, c.family, c.connect, c.version);
        // A flow-limited valve is chosen by the flow alone: the shared Dp is not passed on, though
        // the return valves have been selected all the same.
        if (m_iRadiatorValveType == kTypeFlowLimited)
            valves = list->SelectFLCv(&m_Candidates, clean, m_dFlow, QString(), false, kTrvOrdinaryProducts);
        else
            valves = list->SelectTrv(&m_Candidates, insert, clean, m_bDpChecked, m_dFlow, share.dValveDp, m_dDp,
                                     QString(), share.bFlag, m_iActuatorType, kTrvOrdinaryProducts);
        return;
    }
    if (!m_bInsertInKv) {
        // The valve first, fully open: the return valve takes what the valve leaves.
        FillCandidates(c.type, c.family, c.connect, c.version);
        const double valveDp = m_bDpChecked ? m_dDp : 0.0;
        valves = list->SelectTrv(&m_Candidates, insert, clean, m_bDpChecked, m_dFlow, valveDp, m_dDp, QString(), true,
                                 m_iActuatorType, kTrvOrdinaryProducts);
        // The largest Dp and the differing flag must be read after SelectTrv and before the return
        // valve is selected, because ShareDpStandard works from both.
        m_dValveDp = list->GetDpMaxTrv();
        m_bValveDpDiffer = list->IsDpDiffers();
        // Without a retained supply valve there is no Dp to subtract, so the return valves are not
        // searched and their count stays 0.
        if (valves >= 1 && returnWanted) {
            const auto [dp, fullOpening] = ShareDpStandard(m_bDpChecked, m_dDp, m_bValveDpDiffer, m_dValveDp);
            returnValves = SelectReturnValves(c, dp, fullOpening);
        }
        return;
    }
    // Another maker's insert: its Dp follows from its Kv; only the return valve is selected.
    m_bValveDpDiffer = false;
    // The flow is in m3/s and the Kv in m3/h at 1 bar. For 1 m3/h (about 0.000278 m3/s) through a
    // Kv of 2, with water of 1000 kg/m3, the Dp is (1/2) squared = 0.25 bar, or 25000 Pa. The
    // return valve then takes its own Dp, even when a Dp is checked. Without water characteristics
    // nothing is selected and both counts stay 0.
    if (const CWaterChar* wc = GetProjectWC()) {
        m_dValveDp = CalcDpFromQKv(m_dFlow, m_dInsertKv, wc->GetDens());
        returnValves = SelectReturnValves(c, kTrvNoDp, true);
    }
}

void CDlgIndSelTrv::ApplyNoDeviceChoice(const QString& familyID, const QString& connectID, const QString& versionID)
{
    // Selects the item of the ID, or the first one when the ID is not found, and tells whether the
    // selection moved, so that callers cascade only after a real change. The count test covers an
    // empty combo, where even index 0 does not exist.
    auto take = [](CExtComboBox* combo, const QString& ID) {
        const int found = combo->FindItemByID(ID);
        const int at = found >= 1 ? found : 0;
        if (at == combo->currentIndex() || at >= combo->count())
            return false;
        combo->setCurrentIndex(at);
        return true;
    };
    // The order is family, connection, version, since each step refills the combos below it: a
    // version set first would be lost. A new family first brings in its own connections, and only
    // then is the chosen connection looked up among them.
    if (take(GetpCombo(IDC_COMBOFAMILY), familyID)) {
        UpdateLayout();
        FillConnectCombo(QString());
        OnCbnSelChangeConnect();
    }
    if (take(GetpCombo(IDC_COMBOCONNECT), connectID))
        OnCbnSelChangeConnect();
    if (take(GetpCombo(IDC_COMBOVERSION), versionID))
        OnCbnSelChangeVersion();
}

void CDlgIndSelTrv::GetInputs(SSelectionInputs* inputs)
{
    // The cast yields null for a null pointer or for the inputs of another dialog, and then
    // nothing is written.
    auto* trv = dynamic_cast<TrvInputs*>(inputs);
    if (!trv || !m_bInputsReady)
        return;
    trv->bInsertMode = m_iRadiatorValveType == kTypeInsert;
    trv->bInsertInKv = m_bInsertInKv;
    trv->bDpChecked = m_bDpChecked;
    trv->bPresettable = m_bPresettable;
    trv->bValveDpDiffer = m_bValveDpDiffer;
    trv->bRVDpDiffer = m_bRVDpDiffer;
    // The combo positions and IDs, the flow and the Dp are read from the controls at the time of
    // the call, while the return valve Dp and the two differing flags are those the last Suggest
    // left.
    trv->iConnectIndex = GetpCombo(IDC_COMBOCONNECT)->currentIndex();
    trv->iVersionIndex = GetpCombo(IDC_COMBOVERSION)->currentIndex();
    trv->iRVConnectIndex = GetpCombo(IDC_COMBORVCONNECT)->currentIndex();
    trv->iRVVersionIndex = GetpCombo(IDC_COMBORVVERSION)->currentIndex();
    trv->iActuatorType = m_iActuatorType;
    trv->iRVMode = m_iRVMode;
    trv->iRadiatorValveType = m_iRadiatorValveType;
    trv->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
    trv->strActrTypeID = CurrentID(IDC_COMBOACTRTYPE);
    trv->strActrFamilyID = CurrentID(IDC_COMBOACTRFAMILY);
    trv->strActrVersionID = CurrentID(IDC_COMBOACTRVERSION);
    double dp = 0, q = 0;
    trv->dDp = ReadDp(dp) ? dp : 0.0;
    trv->dFlow = ReadFlow(q) ? q : 0.0;
    trv->dRVDp = m_dRVDp;
    trv->dInsertKv = m_dInsertKv;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelTrv::WriteRecord(CDS_SSelRadSet* record)
{
    // Read again at this point, so that the record gets what the controls show now, even if they
    // changed since the last Suggest.
    ReadCriteria();
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    record->SetQ(m_dFlow);
    double dp = 0;
    // A missing or unreadable Dp is stored as 0; OnEditSelection relies on this and checks the Dp
    // box only for a stored value above 0.
    record->SetDp(ReadDp(dp) ? dp : 0.0);
    auto ref = [this](int comboId) { return GetpCombo(comboId)->GetCBCurSelIDPtr(); };
    if (m_iRadiatorValveType == kTypeInsert) {
        record->SetFamilyIDPtr(ref(IDC_COMBOINSERTFAMILY));
        record->SetTypeIDPtr(ref(IDC_COMBOINSERTTYPE));
        record->SetConnectIDPtr(_NULL_IDPTR);
        record->SetVersionIDPtr(_NULL_IDPTR);
        record->SetRVFamilyIDPtr(ref(IDC_COMBORVINSERTFAMILY));
        record->SetRVConnectIDPtr(_NULL_IDPTR);
        record->SetRVVersionIDPtr(_NULL_IDPTR);
        // Mode 0 does not mean "no return insert" here: its family has just been stored, and
        // RunSelection ignores the mode for inserts.
        record->SetRVMode(0);
        record->SetInsertName(m_strInsertName);
        record->SetInsertInKv(m_bInsertInKv);
        record->SetInsertKv(m_bInsertInKv ? m_dInsertKv : 0.0);
    } else {
        record->SetFamilyIDPtr(ref(IDC_COMBOFAMILY));
        record->SetTypeIDPtr(_NULL_IDPTR);
        record->SetConnectIDPtr(ref(IDC_COMBOCONNECT));
        record->SetVersionIDPtr(ref(IDC_COMBOVERSION));
        record->SetRVFamilyIDPtr(ref(IDC_COMBORVFAMILY));
        // With "Nothing" chosen, the connection and version combos may still hold items of an
        // earlier family, so null references are stored in their place.
        record->SetRVConnectIDPtr(m_iRVMode == 2 ? ref(IDC_COMBORVCONNECT) : _NULL_IDPTR);
        record->SetRVVersionIDPtr(m_iRVMode == 2 ? ref(IDC_COMBORVVERSION) : _NULL_IDPTR);
        record->SetRVMode(m_iRVMode);
        record->SetInsertName(QString());
        record->SetInsertInKv(false);
    }
    record->SetRadValveType(m_iRadiatorValveType);
    record->SetRadInfos(&m_RadInfos);
    record->SetActuatorType(m_iActuatorType);
    record->SetActrTypeIDPtr(ref(IDC_COMBOACTRTYPE));
    record->SetActrFamilyIDPtr(ref(IDC_COMBOACTRFAMILY));
    record->SetActrVersionIDPtr(ref(IDC_COMBOACTRVERSION));
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    // The selection keeps its own copy of the water characteristics. It is renewed only when it
    // differs from the project's, so an unchanged water does not mark the project as modified
    // here.
    if (const CWaterChar* wc = GetProjectWC(); wc && record->GetpSelInfos()
                                               && !record->GetpSelInfos()->GetWC().IsEqual(*wc)) {
        record->GetpSelInfos()->GetWC().Copy(*wc);
        m_pProjectDB->Modified();
    }
}

void CDlgIndSelTrv::OnBnClickedSelect()
{
    // Before the first Suggest there is no list and nothing is stored.
    if (!m_pSelectTrvList)
        return;
    SelectRecord<CDS_SSelRadSet>(
        QStringLiteral("CDS_SSelRadSet"), QStringLiteral("RADSET_TAB"), [this](CDS_SSelRadSet* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelRadSet* r) { dlg.SetSSelRadSet(r); });
}

// ---- Messages and the edit of a stored set --------------------------------------------------

bool CDlgIndSelTrv::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e)) {
        switch (m->Message()) {
        case WM_USER_EDITSSELTRV: {
            // The message counts as handled even when it yields no radiator set: the dialog then
            // stays as it is and the result is 0.
            auto* record = dynamic_cast<CDS_SSelRadSet*>(ResolveEditedRecord(*m));
            m->Result = 0;
            if (record)
                OnEditSelection(record);
            return true;
        }
        case WM_USER_RADSIZECLOSE:
            m->Result = OnRadSizingClosed(m->WParam(), m->LParam());
            return true;
        case WM_USER_RADSIZERESULT:
            m->Result = OnRadSizingApply(m->WParam(), m->LParam());
            return true;
        default:
            break;
        }
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelTrv::RestoreRecordCombos(CDS_SSelRadSet* record)
{
    // Expects m_iRadiatorValveType, m_iRVMode and the actuator radio to be set already, since the
    // branches here and the fills depend on them. In each branch the combos are filled from the
    // top down, because the lower ones are narrowed by those above.
    if (m_iRadiatorValveType == kTypeInsert) {
        FillValveTypeCombo(kTypeInsert);
        // The valve and return valve combos are not part of a stored insert; the empty ID puts
        // each on its first item, so they are filled if the user changes the valve type.
        for (auto fill : {&CDlgIndSelTrv::FillFamilyCombo, &CDlgIndSelTrv::FillConnectCombo,
                          &CDlgIndSelTrv::FillVersionCombo, &CDlgIndSelTrv::FillRVFamilyCombo,
                          &CDlgIndSelTrv::FillRVConnectCombo, &CDlgIndSelTrv::FillRVVersionCombo})
            (this->*fill)(QString());
        FillInsertCombo(record->GetInsertName());
        FillInsertFamilyCombo(record->GetFamilyIDPtr().ID);
        FillInsertTypeCombo(record->GetTypeIDPtr().ID);
        FillRVInsertFamilyCombo(record->GetRVFamilyIDPtr().ID);
        // Set after the insert combos are filled and before UpdateLayout, which shows and hides
        // controls by the insert choice.
        m_bInsertInKv = record->IsInsertInKv();
        m_dInsertKv = record->GetInsertKv();
        UpdateLayout();
        // For another maker's insert only the Kv is written back; the actuator combos are restored
        // for the maker's own insert alone.
        if (m_bInsertInKv) {
            WriteKvEdit();
        } else {
            FillActrTypeCombo(record->GetActrTypeIDPtr().ID);
            FillActrFamilyCombo(record->GetActrFamilyIDPtr().ID);
            FillActrVersionCombo(record->GetActrVersionIDPtr().ID);
        }
        return;
    }
    UpdateLayout();
    FillValveTypeCombo(m_iRadiatorValveType);
    FillFamilyCombo(record->GetFamilyIDPtr().ID);
    FillConnectCombo(record->GetConnectIDPtr().ID);
    FillVersionCombo(record->GetVersionIDPtr().ID);
    FillRVFamilyCombo(record->GetRVFamilyIDPtr().ID);
    // The cascade of the return valve family runs before the stored connection and version are
    // looked up, so that they have the last word over the cascade's own picks. With "Nothing"
    // there is neither to restore.
    OnCbnSelChangeRVFamily();
    if (m_iRVMode == 2) {
        FillRVConnectCombo(record->GetRVConnectIDPtr().ID);
        FillRVVersionCombo(record->GetRVVersionIDPtr().ID);
    }
    // The actuators come from the actuator groups of the candidate valves, so they can be restored
    // only once the valve combos stand.
    FillActrTypeCombo(record->GetActrTypeIDPtr().ID);
    FillActrFamilyCombo(record->GetActrFamilyIDPtr().ID);
    FillActrVersionCombo(record->GetActrVersionIDPtr().ID);
    FillInsertCombo(QString());
    FillInsertFamilyCombo(QString());
    FillInsertTypeCombo(QString());
    FillRVInsertFamilyCombo(QString());
    UpdateLayout();
}

void CDlgIndSelTrv::OnEditSelection(CDS_SSelRadSet* record)
{
    BeginEditOfRecord(record, kKind);
    // Raised around SetFlow, and again around SetDp, to mark these writes as the program's own and
    // not as typing by the user, which would discard the radiator block.
    m_bRefreshing = true;
    SetFlow(record->GetQ());
    m_bRefreshing = false;
    CXGroupBox* box = GetpDpCheck();
    const int known = record->GetDp() > 0.0 ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED;
    if (box)
        box->SetCheck(known);
    // The box and the state of the Dp edit are settled first, and the value is written afterwards,
    // only if one is known.
    OnDpCheckChanged(known);
    m_bDpChecked = known == CXGroupBox::BST_CHECKED;
    m_bRefreshing = true;
    if (m_bDpChecked)
        SetDp(record->GetDp());
    m_bRefreshing = false;
    // These members and the radio must be in place before RestoreRecordCombos. The stored numbers
    // are forced into range: a valve type of 7 becomes 3 (inserts), -1 becomes 0 (standard), and
    // any actuator type other than 1 becomes the thermostatic head.
    m_iRVMode = record->GetRVMode();
    m_iRadiatorValveType = std::clamp(record->GetRadValveType(), 0, 3);
    m_iActuatorType = record->GetActuatorType() == 1 ? 1 : 0;
    (m_iActuatorType == 1 ? m_pRadioElectro : m_pRadioHead)->setChecked(true);
    RestoreRecordCombos(record);
    UpdateKvsLabel();
    // The radiator block comes last, after the flow, the Dp and the combos have been written, so
    // that nothing those steps set off can discard it before the posted Suggest and a later
    // Select.
    RadInfos stored;
    record->GetRadInfos(&stored);
    m_RadInfos = stored;
    FinishEditOfRecord();
}
