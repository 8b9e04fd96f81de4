// When the frame's commands are enabled, checked or marked: one rule per command, evaluated
// anew at every ask (before a command runs, and in the idle pass). Rules that read the project
// look its tables and records up by ID each time; nothing is cached.

#include "app/mainframe.h"

#include "app/quorraapp.h"
#include "app/quorraview.h"
#include "app/selectiontab.h"
#include "core/appservices.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/ribbonex.h"

#include <QAction>

namespace {

constexpr int kViewHydronicCalc = 5;
constexpr int kViewQuickMeasurements = 17;
constexpr int kPMKeyIndividual = 8;

CKelDatastruct* Project() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

CDS_ProjectParams* PrjParams(CKelDatastruct* project) { return project ? project->GetpPrjParams() : nullptr; }

// The table holds at least one child; false when it is missing.
bool HasChildren(CKelDatastruct* project, const QString& ID)
{
    CTable* table = project ? project->GetTable(ID) : nullptr;
    return table && table->GetFirst().MP;
}

// A view that is there and not the placeholder of one missing; the shown view is always made.
bool IsRealView(const QWidget* view) { return view && !qobject_cast<const CRightViewPlaceholder*>(view); }

SCommandState Enabled(bool enabled, int checked = -1)
{
    SCommandState state;
    state.enabled = enabled;
    state.checked = checked;
    return state;
}

// The commands whose rule is "enabled while the frame has a handler".
bool IsPlainFrameCommand(int id)
{
    static const QList<int> ids = {9113, 9115, 9118, 9116, 24529, 9000, 9001, 9002, 9003, 9060, 9031, 9061, 9004,
                                   9005, 9006, 9007, 9008, 9009, 9010, 9919, 9920, 9921, 9922, 9923, 9924,
                                   9062, 9058, 9013, 9014, 9015, 9016, 9017, 9022, 9023, 9024, 9119, 9025, 319,
                                   9026, 9028, 9029, 9030, 9120, 9034, 9035, 9036, 9926, 9927, 9811, 57607};
    return ids.contains(id);
}

} // namespace

SCommandState CMainFrame::GetPMCommandState(int pref) const
{
    const ISelectionTab* tab = GetSelectionTab();
    const int key = tab ? tab->GetCurrentDialogKey() : -1;
    IPMWQPrefs* prefs = tab ? tab->GetPMPrefs() : nullptr;
    // Pressure maintenance has no batch dialog: only the individual one offers preferences.
    const bool pmShown = key == kPMKeyIndividual;
    return Enabled(pmShown && prefs && !prefs->IsPrefDisabled(pref), prefs && prefs->GetPrefValue(pref) ? 1 : 0);
}

SCommandState CMainFrame::GetCommandState(int id) const
{
    if (IsMenuButtonCommand(id))
        return Enabled(true);
    const QAction* action = FindCommand(id);
    const bool handled = action && HasCommandHandler(action);
    if (!handled) {
        // No handler: disabled, whatever the rule.
        SCommandState state;
        state.unchanged = !IsPlainFrameCommand(id) && !IsLauncherCommand(id) && !(id >= 205 && id <= 219);
        return state;
    }
    CKelDatastruct* project = Project();
    CDS_ProjectParams* params = PrjParams(project);
    const bool modeOn = m_bHMCalcMode;
    const bool frozen = params && params->IsFreezeHMCalc();
    const bool hasModules = HasChildren(project, QStringLiteral("PIPING_TAB"));
    const bool kordel = params && params->IsKordelCompatible();

    if (id >= 205 && id <= 219)
        return Enabled(true, id == m_nApplicationLook ? 1 : 0);
    if (id >= 9080 && id <= 9089)
        return GetPMCommandState(id - 9079);
    switch (id) {
    case 9105:
    case 9070:
        return Enabled(true);
    case 9117:
    case 9109:
        return Enabled(project && project->HasProjectData());
    case 9110:
        return Enabled(m_iActiveRightView == kViewLoggedDataChart && IsRealView(FindMadeRightView(kViewLoggedDataChart)));
    case 9111:
        return Enabled(m_iActiveRightView == 7 && IsRealView(FindMadeRightView(7)));
    case 9112:
        return Enabled(HasChildren(project, QStringLiteral("QUICKMEAS_TAB")));
    case 9011: {
        // Only a combo is judged; another element keeps its state.
        auto* combo = m_pRibbon ? dynamic_cast<CRibbonComboBox*>(m_pRibbon->FindByID(9011)) : nullptr;
        if (!combo) {
            SCommandState state;
            state.unchanged = true;
            return state;
        }
        return Enabled(combo->GetCount() > 1);
    }
    case 9012:
        return Enabled(true, QORApp && QORApp->IsAutoSave() ? 1 : 0);
    case 9059:
        return Enabled(true, kordel ? 1 : 0);
    case 9027:
        return Enabled(kordel);
    case 9063:
        return Enabled(true, QORApp && QORApp->IsMaintainFiles() ? 1 : 0);
    case 9064:
        return Enabled(true, modeOn ? 1 : 0);
    case 9020:
        return Enabled(modeOn, frozen ? 1 : 0);
    case 9071:
        return Enabled(modeOn && !frozen, params && params->IsAutoCheckHM() ? 1 : 0);
    case 9065:
    case 9066:
        return Enabled(modeOn && !frozen);
    case 9072:
        return Enabled(modeOn && !frozen && hasModules);
    case 9067:
    case 9925: {
        const bool selections = project && project->HasSelections();
        if (!(modeOn && !frozen) && !selections)
            return Enabled(false);
        return Enabled(selections || hasModules);
    }
    case 320:
        return Enabled(hasModules);
    case 9018:
    case 9019:
    case 9069: {
        // The fluid commands count as frozen only at exactly 1.
        const bool frozenFluid = params && params->IsFreezeHMCalc();
        return Enabled(!(modeOn && frozenFluid));
    }
    case 9056:
    case 9057:
        return Enabled(false);
    case 9055:
        if (m_iActiveRightView == kViewHydronicCalc)
            return Enabled(m_bMeasurementDates);
        return Enabled(m_iActiveRightView == kViewQuickMeasurements);
    case 9032:
        return Enabled(m_bPipeSeriesComboEnabled);
    case 9033:
        return Enabled(m_bPipeSizeComboEnabled);
    case 9037:
        return Enabled(m_bBatchAvailable, m_bBatchMode ? 1 : 0);
    case 9074:
    case 9075: {
        const ISelectionTab* tab = GetSelectionTab();
        const int key = tab ? tab->GetCurrentDialogKey() : -1;
        return Enabled(key == kPMKeyIndividual);
    }
    case 9073:
    case 9079:
        return GetPMCommandState(0);
    case 9054:
        return Enabled(!GetUserGuidePath().isEmpty());
    default:
        break;
    }
    // A launcher without a rule of its own is greyed while this version lacks its window.
    if (IsLauncherCommand(id))
        return Enabled(IsLauncherRegistered(id));
    if (IsPlainFrameCommand(id))
        return Enabled(true);
    SCommandState state;
    state.unchanged = true;
    return state;
}

void CMainFrame::UpdateCommandState(int id)
{
    QAction* action = FindCommand(id);
    if (!action)
        return;
    const SCommandState state = GetCommandState(id);
    if (state.unchanged)
        return;
    action->setEnabled(state.enabled);
    if (state.checked >= 0) {
        action->setCheckable(true);
        action->setChecked(state.checked == 1);
    }
}

void CMainFrame::UpdateCommandStates()
{
    for (auto it = m_Commands.constBegin(); it != m_Commands.constEnd(); ++it)
        UpdateCommandState(it.key());
}
