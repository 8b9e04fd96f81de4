// The frame's commands of the project calculation and the fluids (circuit-calculation mode,
// freeze, automatic check, network check, application types, fluid temperatures and their
// differences, instrument-compatible names), of the six technical-parameter edits and of the
// pressure-maintenance preferences. What they send and what they ask of other windows is in
// app/calccmds.h.

#include "app/calccmds.h"
#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "app/selectiontab.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/hydromodbase.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using TP = CDS_TechnicalParameter;

constexpr int kIdsPartiallyDefinedValve = 23066;
constexpr int kIdsConvertProject = 23065;
constexpr int kIdsDTBelowFreezing = 21478;
constexpr int kIdsKordelRenames = 23992;
constexpr int kApplicationCooling = 2;
constexpr int kPMKeyIndividual = 8;
// 2873's codes beside the preferences' own (preference n > 0 sends n + 1).
constexpr int kPMCodeRedundancy = 1;
constexpr int kPMCodeDialog = 12;
// The profile values of the pipe limits: the SI value with this many significant digits.
constexpr int kProfileDigits = 14;
const char* const kTechSection = "DialogTechParam";

CKelDatastruct* Project() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

CDS_TechnicalParameter* Tech() { return CKelDatastruct::GetpTechParams(GetProjectDatabase()); }

CDS_ProjectParams* Params()
{
    CKelDatastruct* project = Project();
    return project ? project->GetpPrjParams() : nullptr;
}

CDS_WaterCharacteristic* Fluid(bool selection)
{
    CDataBase* project = GetProjectDatabase();
    const QString ID = selection ? QStringLiteral("PARAM_WC") : QStringLiteral("PROJ_WC");
    return project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(ID).MP) : nullptr;
}

bool HasModules(CKelDatastruct* project)
{
    return project && !ModuleChildren(project->GetPipingTable()).empty();
}

QString ProfileKey(TP::Field field) { return QString::fromLatin1(TP::Describe(field).registryKey); }

// The fluid at the temperature: stored (marking the project when it changed), its properties
// recomputed there (a user-defined fluid keeps its own).
void SetFluidTemperature(CDS_WaterCharacteristic* wc, double t)
{
    wc->SetTemp(t);
    wc->UpdateFluidProps(t);
}

// Until the tools pane's calculation output is installed, the network check writes its lines to
// the program's log, so that a check is never silently lost.
class LogOutputSink : public CHMOutputSink {
public:
    LogOutputSink()
    {
        if (!HMOutputSink()) {
            SetHMOutputSink(this);
            m_bInstalled = true;
        }
    }
    ~LogOutputSink() override
    {
        if (m_bInstalled && HMOutputSink() == this)
            SetHMOutputSink(nullptr);
    }
    LogOutputSink(const LogOutputSink&) = delete;
    LogOutputSink& operator=(const LogOutputSink&) = delete;

    void ClearData() override {}
    void BlockOutput() override {}
    void ReleaseOutput() override {}
    bool AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts) override
    {
        QString line = AppServices().LoadLocalizedString(textId);
        for (int i = 0; i < texts.size() && i < 4; ++i)
            line.replace(QStringLiteral("%%1").arg(i + 1), texts[i]);
        qInfo().noquote() << "Calculation output" << kind << (pHM ? pHM->GetHMName() : QString()) << line;
        return true;
    }

private:
    bool m_bInstalled = false;
};

// The PMREDUNDANCY_TAB entry a combo item stands for; null when the item's entry is no longer
// in the table (the item data is only trusted once found there).
CDB_StringID* RedundancyEntry(const CRibbonComboBox* combo, int index)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* table = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("PMREDUNDANCY_TAB")).MP) : nullptr;
    if (!combo || !table || index < 0 || index >= combo->GetCount())
        return nullptr;
    const qintptr data = combo->GetItemData(index);
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
        if (reinterpret_cast<qintptr>(p->MP) == data)
            return dynamic_cast<CDB_StringID*>(p->MP);
    return nullptr;
}

void SelectComboItem(CRibbonComboBox* combo, int index)
{
    if (combo && index >= 0 && index < combo->GetCount())
        combo->SelectItem(index);
}

} // namespace

void CMainFrame::ConnectCalcCommands()
{
    const auto on = [this](int id, auto handler) { connect(GetCommand(id), &QAction::triggered, this, handler); };

    on(9064, [this] { OnToggleCircuitCalculationMode(); });
    on(9020, [this] { OnToggleFreezeCalculation(); });
    on(9071, [] {
        if (CDS_ProjectParams* params = Params())
            params->SetAutoCheckHM(!params->IsAutoCheckHM());
    });
    on(9072, [this] { OnCheckCircuits(); });
    on(9065, [this] { OnProjectType(); });
    on(9120, [this] {
        CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9120);
        if (combo && combo->GetCurSel() >= 0)
            SetApplicationType(int(combo->GetItemData(combo->GetCurSel())));
    });
    on(9018, [this] { OnFluidDialog(false); });
    on(9034, [this] { OnFluidDialog(true); });
    on(9019, [this] { OnFluidTemperature(false); });
    on(9035, [this] { OnFluidTemperature(true); });
    on(9069, [this] { OnDefaultDT(false); });
    on(9070, [this] { OnDefaultDT(true); });
    on(9059, [this] { OnToggleKordelCompatibility(); });

    // The Home edits (0) and the product context's (1).
    using Handler = void (CMainFrame::*)(int);
    const struct {
        int home, context;
        Handler handler;
    } edits[] = {
        {9005, 9919, &CMainFrame::OnSizeAboveChanged},          {9006, 9920, &CMainFrame::OnSizeBelowChanged},
        {9007, 9921, &CMainFrame::OnPipeTargetDpChanged},       {9008, 9922, &CMainFrame::OnPipeMaxDpChanged},
        {9009, 9923, &CMainFrame::OnPipeTargetVelocityChanged}, {9010, 9924, &CMainFrame::OnPipeMaxVelocityChanged},
    };
    for (const auto& e : edits) {
        const Handler handler = e.handler;
        on(e.home, [this, handler] { (this->*handler)(0); });
        on(e.context, [this, handler] { (this->*handler)(1); });
    }

    // The check box and the first gallery button are preference 0; 9080 to 9089 are 1 to 10.
    on(9073, [this] { OnPMPreference(0); });
    for (int id = 9079; id <= 9089; ++id)
        on(id, [this, id] { OnPMPreference(id - 9079); });
    on(9074, [this] { OnRedundancy(); });
    on(9075, [this] { OnPMPrefsDialog(); });
    on(9926, [this] { OnMaxInParallel(9926); });
    on(9927, [this] { OnMaxInParallel(9927); });
}

void CMainFrame::RefreshProjectTree() { SendMessageToDescendants(this, WM_USER_PROJTAB_REFRESH, 0, 0); }

void CMainFrame::UpdateDiversityFactorState()
{
    if (auto* window = dynamic_cast<CDiversityFactorState*>(m_pDiversityWindow.data()))
        window->UpdateState();
}

// ---- Circuit calculation -------------------------------------------------------------------

void CMainFrame::SetHMCalcModeFlag(bool mode)
{
    m_bHMCalcMode = mode;
    AppServices().SetCircuitCalcMode(mode);
}

void CMainFrame::OnToggleCircuitCalculationMode()
{
    CKelDatastruct* project = Project();
    if (m_bHMCalcMode) {
        // The project's stored mode stays: the next switch on needs no conversion.
        SetHMCalcModeFlag(false);
    } else {
        if (!project)
            return;
        if (project->HasPartiallyDefinedValve()) {
            AppServices().MessageBoxById(kIdsPartiallyDefinedValve, MB_OK | MB_ICONWARNING);
            return;
        }
        if (HasModules(project)) {
            // An older project whose modules carry no calculation flag, or a current one never
            // switched on, is converted with its valves locked to keep the user's selection.
            const bool convert = project->IsOldHMCalcProject() ? project->HasHydroModWithFlag(nullptr, true) == 0
                                                               : !project->IsHMCalcMode();
            if (convert && AppServices().MessageBoxById(kIdsConvertProject, MB_YESNO | MB_ICONWARNING) != IDYES)
                return;
            CWaitCursor wait;
            project->ConvertToHMCalcMode(nullptr, convert);
            project->ComputeAllInstallation();
        }
        SetHMCalcModeFlag(true);
        project->SetHMCalcMode(true);
    }
    RefreshProjectTree();
    UpdateDiversityFactorState();
}

void CMainFrame::OnToggleFreezeCalculation()
{
    CKelDatastruct* project = Project();
    CDS_ProjectParams* params = Params();
    if (!params)
        return;
    if (params->IsFreezeHMCalc()) {
        params->SetFreezeHMCalc(false);
        // Whether the user is looking at the selected products is decided before the tree's
        // rebuild, which may show the current item's own view.
        QWidget* view = FindMadeRightView(kViewSelectedProducts);
        auto* pages = view && view->isVisible() ? dynamic_cast<CSelProdPages*>(view) : nullptr;
        {
            CWaitCursor wait;
            if (m_bHMCalcMode)
                project->ComputeAllInstallation();
            RefreshProjectTree();
        }
        if (pages)
            pages->RefreshPages();
    } else {
        params->SetFreezeHMCalc(true);
        CWaitCursor wait;
        RefreshProjectTree();
    }
    UpdateDiversityFactorState();
}

void CMainFrame::OnCheckCircuits()
{
    CKelDatastruct* project = Project();
    if (!project)
        return;
    LogOutputSink log;
    project->CheckAllNetworks();
}

// ---- Application types and fluids ----------------------------------------------------------

void CMainFrame::OnProjectType()
{
    CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9065);
    CDS_TechnicalParameter* tech = Tech();
    if (!combo || combo->GetCurSel() < 0 || !tech)
        return;
    const int type = int(combo->GetItemData(combo->GetCurSel()));
    if (type == tech->GetInt(TP::eProjectType))
        return;
    tech->SetValue(TP::eProjectType, type);
    if (CDS_WaterCharacteristic* wc = Fluid(false))
        SetFluidTemperature(wc, tech->GetValue(type == kApplicationCooling ? TP::eDefaultPrjCoolingTps : TP::eDefaultPrjHeatingTps));
    OnFluidChange(1);
}

void CMainFrame::OnFluidDialog(bool selection)
{
    CDS_WaterCharacteristic* wc = Fluid(selection);
    CMFCRibbonEditEx* edit = GetRibbonValueEdit(selection ? 9035 : 9019);
    if (!wc || !edit)
        return;
    const double t = edit->GetValue();
    setFocus();
    if (!CheckFluidTemperature(wc, edit, t, true))
        return;
    SetFluidTemperature(wc, t);
    RunLauncher(selection ? 9034 : 9018);
}

void CMainFrame::OnFluidTemperature(bool selection)
{
    CDS_WaterCharacteristic* wc = Fluid(selection);
    CMFCRibbonEditEx* edit = GetRibbonValueEdit(selection ? 9035 : 9019);
    CDS_TechnicalParameter* tech = Tech();
    if (!wc || !edit || !tech)
        return;
    const double t = edit->GetValue();
    if (!CheckFluidTemperature(wc, edit, t, true))
        return;
    const bool cooling = tech->GetInt(selection ? TP::eApplicationType : TP::eProjectType) == kApplicationCooling;
    const TP::Field supply = selection ? (cooling ? TP::eDefaultISCoolingTps : TP::eDefaultISHeatingTps)
                                       : (cooling ? TP::eDefaultPrjCoolingTps : TP::eDefaultPrjHeatingTps);
    tech->SetValue(supply, t);
    SetFluidTemperature(wc, t);
    // Heating and solar return below the supply: the return must stay above the freezing point,
    // so the difference shrinks to what the fluid allows.
    if (!cooling) {
        const double freeze = wc->GetpWC()->GetTfreez();
        const double dt = selection ? tech->GetDefaultISDT() : tech->GetValue(TP::eDefaultPrjHeatingDT);
        if (freeze > t - dt) {
            if (selection)
                tech->SetDefaultISDT(t - freeze);
            else
                tech->SetValue(TP::eDefaultPrjHeatingDT, t - freeze);
            if (CMFCRibbonEditEx* dtEdit = GetRibbonValueEdit(selection ? 9070 : 9069))
                dtEdit->SetValue(t - freeze);
        }
    }
    SendMessageToDescendants(this, WM_USER_WATERCHANGE, selection ? 2 : 1, 0);
}

void CMainFrame::OnDefaultDT(bool selection)
{
    CDS_WaterCharacteristic* wc = Fluid(selection);
    CMFCRibbonEditEx* edit = GetRibbonValueEdit(selection ? 9070 : 9069);
    CDS_TechnicalParameter* tech = Tech();
    if (!wc || !edit || !tech)
        return;
    // The edit has read its text as a temperature difference in the user's unit.
    const double dt = edit->GetValue();
    const bool cooling = tech->GetInt(selection ? TP::eApplicationType : TP::eProjectType) == kApplicationCooling;
    const TP::Field stored = cooling ? TP::eDefaultPrjCoolingDT : TP::eDefaultPrjHeatingDT;
    if (!cooling && wc->GetpWC()->GetTfreez() > wc->GetpWC()->GetTemp() - dt) {
        AppServices().MessageBoxById(kIdsDTBelowFreezing, MB_OK);
        // The edit shows the difference still in force, ready to be typed again.
        edit->SetValue(selection ? tech->GetDefaultISDT() : tech->GetValue(stored));
        if (QLineEdit* control = edit->GetEditCtrl())
            control->setFocus();
        return;
    }
    if (selection)
        tech->SetDefaultISDT(dt);
    else
        tech->SetValue(stored, dt);
    // The frame is the first to hear it: its own fluid texts follow.
    SendMessageToDescendants(this, WM_USER_WATERCHANGE, selection ? 2 : 1, 0);
}

void CMainFrame::OnToggleKordelCompatibility()
{
    CKelDatastruct* project = Project();
    CDS_ProjectParams* params = Params();
    if (!params)
        return;
    const bool switchingOn = !params->IsKordelCompatible();
    if (switchingOn && HasModules(project) &&
        AppServices().MessageBoxById(kIdsKordelRenames, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    params->SetKordelCompatible(switchingOn);
    if (!switchingOn)
        return;
    if (CTable* piping = project->GetPipingTable())
        project->RefreshHMNames(piping);
    RefreshProjectTree();
}

// ---- Technical-parameter edits -------------------------------------------------------------

namespace {

// The two edits of a parameter, Home first.
struct SEditPair {
    CMFCRibbonEditEx* edits[2];
    void SetValue(double si) const
    {
        for (CMFCRibbonEditEx* edit : edits)
            if (edit)
                edit->SetValue(si);
    }
};

// The edit of the change (which) made when it waits; the other only when made, as one made
// later shows the stored value.
SEditPair Edits(const CMainFrame& frame, int which, int home, int context)
{
    return {{which == 1 ? frame.GetMadeRibbonValueEdit(home) : frame.GetRibbonValueEdit(home),
             which == 1 ? frame.GetRibbonValueEdit(context) : frame.GetMadeRibbonValueEdit(context)}};
}

// The value of the edit that changed; false without edit or technical parameters.
bool ChangedValue(const SEditPair& pair, int which, double& value)
{
    CMFCRibbonEditEx* edit = which == 1 ? pair.edits[1] : pair.edits[0];
    if (!edit || !Tech())
        return false;
    value = edit->GetValue();
    return true;
}

// A whole number of sizes: the edit's value cut towards zero, stored with its sign (the size
// below is kept negative), both edits showing the count without sign.
void ChangeSizeShift(CMainFrame& frame, int which, TP::Field field, int home, int context)
{
    const SEditPair pair = Edits(frame, which, home, context);
    double x = 0;
    if (!ChangedValue(pair, which, x))
        return;
    const int n = int(std::trunc(x));
    const int stored = field == TP::eSizeShift ? -n : n;
    Tech()->SetValue(field, stored);
    const QString text = QString::asprintf("%i", std::abs(stored));
    for (CMFCRibbonEditEx* edit : pair.edits)
        if (edit)
            edit->SetTextValue(text, true);
    settings::WriteProfileInt(QString::fromLatin1(kTechSection), ProfileKey(field), stored);
    SendMessageToDescendants(&frame, WM_USER_TECHPARCHANGE, 0, 0);
}

void StorePipeLimit(TP::Field field, double si)
{
    Tech()->SetValue(field, si);
    settings::WriteProfileString(QString::fromLatin1(kTechSection), ProfileKey(field),
                                 FormatDouble(si, kProfileDigits, 0, true));
}

// A target or maximum of the pipe limits; a target never stays above its maximum. The other
// limit is compared with its Home edit (compareWithEdit) or its stored value.
void ChangePipeLimit(CMainFrame& frame, int which, TP::Field field, const int (&ids)[2], TP::Field other,
                     const int (&otherIds)[2], bool isTarget, bool compareWithEdit)
{
    const SEditPair pair = Edits(frame, which, ids[0], ids[1]);
    const SEditPair otherPair = Edits(frame, which, otherIds[0], otherIds[1]);
    double x = 0;
    if (!ChangedValue(pair, which, x))
        return;
    pair.SetValue(x);
    StorePipeLimit(field, x);
    double otherValue = Tech()->GetValue(other);
    if (compareWithEdit)
        otherValue = otherPair.edits[0] ? otherPair.edits[0]->GetValue() : otherValue;
    if (isTarget ? x > otherValue : otherValue > x) {
        otherPair.SetValue(x);
        StorePipeLimit(other, x);
    }
    SendMessageToDescendants(&frame, WM_USER_TECHPARCHANGE, 0, 0);
}

} // namespace

void CMainFrame::OnSizeAboveChanged(int which) { ChangeSizeShift(*this, which, TP::eSizeShiftAbove, 9005, 9919); }

void CMainFrame::OnSizeBelowChanged(int which) { ChangeSizeShift(*this, which, TP::eSizeShift, 9006, 9920); }

void CMainFrame::OnPipeTargetDpChanged(int which)
{
    ChangePipeLimit(*this, which, TP::ePipeTargDp, {9007, 9921}, TP::ePipeMaxDp, {9008, 9922}, true, true);
}

void CMainFrame::OnPipeMaxDpChanged(int which)
{
    ChangePipeLimit(*this, which, TP::ePipeMaxDp, {9008, 9922}, TP::ePipeTargDp, {9007, 9921}, false, true);
}

void CMainFrame::OnPipeTargetVelocityChanged(int which)
{
    ChangePipeLimit(*this, which, TP::ePipeTargVel, {9009, 9923}, TP::ePipeMaxVel, {9010, 9924}, true, false);
}

void CMainFrame::OnPipeMaxVelocityChanged(int which)
{
    ChangePipeLimit(*this, which, TP::ePipeMaxVel, {9010, 9924}, TP::ePipeTargVel, {9009, 9923}, false, false);
}

void CMainFrame::OnMaxInParallel(int id)
{
    CMFCRibbonEditEx* edit = GetRibbonValueEdit(id);
    CDS_TechnicalParameter* tech = Tech();
    if (!edit || !tech)
        return;
    const TP::Field field = id == 9926 ? TP::eMaxNumberOfVesselsInParallel : TP::eMaxNumberOfSkeloInParallel;
    const int n = int(std::trunc(edit->GetValue()));
    tech->SetValue(field, n);
    settings::WriteProfileInt(QString::fromLatin1(kTechSection), ProfileKey(field), n);
    SendMessageToDescendants(this, WM_USER_TECHPARCHANGE, 0, 0);
}

// ---- Pressure-maintenance preferences ------------------------------------------------------

void CMainFrame::OnPMPreference(int pref)
{
    ISelectionTab* tab = GetSelectionTab();
    IPMWQPrefs* prefs = tab ? tab->GetPMPrefs() : nullptr;
    if (!prefs)
        return;
    const bool on = !prefs->GetPrefValue(pref);
    prefs->SetPrefValue(pref, on);
    // The two redundancies exclude each other; the combo names the one in force.
    if (pref == 1 || pref == 2) {
        prefs->SetPrefValue(3 - pref, false);
        SelectComboItem(GetRibbonRedundancyCombo(), on ? pref : 0);
    }
    SendMessageToDescendants(this, WM_USER_PMPREFCHANGE, quintptr(pref == 0 ? 0 : pref + 1), on ? 1 : 0);
}

void CMainFrame::OnRedundancy()
{
    ISelectionTab* tab = GetSelectionTab();
    IPMWQPrefs* prefs = tab ? tab->GetPMPrefs() : nullptr;
    if (!prefs)
        return;
    QString ID;
    CRibbonComboBox* redundancy = GetRibbonRedundancyCombo();
    if (redundancy && redundancy->GetCurSel() >= 0) {
        CDB_StringID* entry = RedundancyEntry(redundancy, redundancy->GetCurSel());
        ID = entry ? entry->GetID() : QString();
        prefs->SetRedundancy(ID);
    }
    // The entry travels by its ID, never by its address.
    SendMessageToDescendants(this, WM_USER_PMPREFCHANGE, kPMCodeRedundancy, 0, std::make_shared<QString>(ID));
}

void CMainFrame::OnPMPrefsDialog()
{
    ISelectionTab* tab = GetSelectionTab();
    IPMWQPrefs* prefs = tab && tab->GetCurrentDialogKey() == kPMKeyIndividual ? tab->GetPMPrefs() : nullptr;
    if (!prefs)
        return;
    const bool changed = RunLauncher(9075) == IDOK;
    // The combo follows the stored redundancy by its translated text; the first item otherwise.
    if (CRibbonComboBox* redundancy = GetRibbonRedundancyCombo()) {
        CDataBase* catalogue = GetCatalogueDatabase();
        const QString ID = prefs->GetRedundancy();
        const auto* entry = catalogue && !ID.isEmpty() ? dynamic_cast<CDB_StringID*>(catalogue->Get(ID).MP) : nullptr;
        int index = 0;
        for (int i = 0; entry && i < redundancy->GetCount(); ++i)
            if (redundancy->GetItem(i) == entry->GetString()) {
                index = i;
                break;
            }
        SelectComboItem(redundancy, index);
    }
    if (changed)
        SendMessageToDescendants(this, WM_USER_PMPREFCHANGE, kPMCodeDialog, 0);
}
