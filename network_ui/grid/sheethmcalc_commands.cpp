// What the network view asks the sheet for its context menu (the module, lockable component,
// pipe segment and catalogue product under the mouse), the sheet switching keys, and the two
// module commands the sheet carries out itself: deleting the selected modules and editing the
// selected circuit with the circuit wizard.
#include "network_ui/grid/sheethmcalc.h"

#include "app/dlgwizcircuit.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"

namespace {
constexpr int kIdsDeleteModuleAsk = 22010, kIdsDeleteCircuitsAsk = 22548, kIdsDeleteValveAsk = 22029;
// A confirmation of a deletion: Yes or No, No unless the user chooses otherwise.
constexpr int kCmdDeleteBox = MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2;

// Copes with a module that lacks the component: a null component gives null, and so does one whose
// catalogue entry is not a CDB_KelProduct, because the cast then fails. The result of a getter can
// therefore be passed straight in.
CDB_KelProduct* CmdProduct(const CHMComponent* component)
{
    return component ? dynamic_cast<CDB_KelProduct*>(component->GetIDPtr().MP) : nullptr;
}

// The shut-off valve location the scheme's side value names (1: supply).
int CmdSvLocation(const CDS_HydroMod* hm)
{
    // A side value other than 1 counts as the return side, so the result is one of these two
    // locations and not 0.
    return schemerole::SvSide(hm->GetCircuitScheme()) == 1 ? eSVsupply : eSVreturn;
}
} // namespace

// col and row are optional. A point on no cell sets them to -1, but they stay untouched when the
// first test returns early, so a caller that reads them has to initialise them.
CDS_HydroMod* CSheetHMCalc::GetModuleAtPoint(const QPoint& screen, int* col, int* row)
{
    if (!m_bInitialized || m_bForPrint || m_bForExport)
        return nullptr;
    // The point arrives in screen coordinates, while the cell lookup needs it relative to the
    // grid.
    const QPoint p = mapFromGlobal(screen);
    int c = -1, r = -1;
    if (!SSGetCellFromPixel(this, p.x(), p.y(), &c, &r))
        c = r = -1;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return GetModuleAtRow(r);
}

// Returns 0 when the cell names nothing lockable, which GetLockLocationInColumn uses as its test.
// For a component the module must also report having it; the pipe size cells answer without asking
// the module for the pipe.
int CSheetHMCalc::GetLockLocationAtCell(int col, int row)
{
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (!hm)
        return 0;
    const auto when = [](bool condition, int location) { return condition ? location : 0; };
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution:
        return col == Dist_SupplySize ? ePipeDistS : col == Dist_ReturnSize ? ePipeDistR : 0;
    case SheetCircuits:
        switch (col) {
        case Circ_CvName:
        case Circ_CvKvs: return when(hm->HasCv(true), eCV);
        case Circ_BvName: return when(hm->HasBv(true), eBVprim);
        case Circ_SvName: return when(hm->HasSv(true), CmdSvLocation(hm));
        case Circ_DpCName: return when(hm->HasDpC(true), eDpC);
        case Circ_BypName: return when(hm->HasBvBypass(true), eBVbyp);
        case Circ_PipeSize: return ePipePrim;
        default: return 0;
        }
    case SheetInjection:
        switch (col) {
        case Inj_CvName:
        case Inj_CvKvs: return when(hm->HasCv(true), eCV);
        case Inj_BvName: return when(hm->HasBvSec(true), eBVsec);
        case Inj_PipeSize: return ePipeSec;
        default: return 0;
        }
    default: return 0;
    }
}

// Searches downwards and stops at the first row with a lockable cell, so the location is that
// row's. Another row can name a different one, as in the Circ_SvName column when the schemes
// differ in side. location may be null and is written only on success.
bool CSheetHMCalc::GetLockLocationInColumn(int col, int* location)
{
    if (!m_bInitialized || col < 1 || col > SSGetMaxCols(this) || Rows() < kFirstModuleRow)
        return false;
    for (int row = kFirstModuleRow; row <= Rows(); ++row)
        if (const int found = GetLockLocationAtCell(col, row)) {
            if (location)
                *location = found;
            return true;
        }
    return false;
}

// Checks that the pipe applies to the module before fetching it: distribution pipes need a level
// above 0, the primary pipe needs a circuit that is no module or an injection circuit, and the
// secondary pipe needs a circuit that is no module. hm must not be null.
CPipes* CSheetHMCalc::PipeAtLocation(CDS_HydroMod* hm, int location)
{
    switch (location) {
    case ePipeDistS: return hm->GetLevel() > 0 ? hm->GetpDistrSupplyPipe() : nullptr;
    case ePipeDistR: return hm->GetLevel() > 0 ? hm->GetpDistrReturnPipe() : nullptr;
    case ePipePrim: return !hm->IsaModule() || hm->IsInjectionCircuit() ? hm->GetpCircuitPipe() : nullptr;
    case ePipeSec: return !hm->IsaModule() ? hm->GetpSecondaryPipe() : nullptr;
    default: return nullptr;
    }
}

bool CSheetHMCalc::GetPipeAtCell(int col, int row, CPipes** pipe)
{
    *pipe = nullptr;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (!hm)
        return false;
    int location = 0;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution:
        // The whole group of pipe columns leads to the pipe here, whereas GetLockLocationAtCell
        // accepts the size column alone.
        location = col >= Dist_SupplySeries && col <= Dist_SupplyAccDp ? ePipeDistS
                 : col >= Dist_ReturnSeries && col <= Dist_ReturnAccDp ? ePipeDistR : 0;
        break;
    case SheetCircuits: location = col >= Circ_PipeSeries && col <= Circ_AccDp ? ePipePrim : 0; break;
    case SheetInjection: location = col >= Inj_PipeSeries && col <= 47 ? ePipeSec : 0; break;
    default: break;
    }
    *pipe = location ? PipeAtLocation(hm, location) : nullptr;
    return *pipe != nullptr;
}

CDB_KelProduct* CSheetHMCalc::GetProductAtPoint(const QPoint& screen)
{
    if (m_nActiveSheet < 1 || m_nActiveSheet > 5)
        return nullptr;
    int col = -1;
    CDS_HydroMod* hm = GetModuleAtPoint(screen, &col);
    if (!hm)
        return nullptr;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetCircuits:
        switch (col) {
        case Circ_CvName: return CmdProduct(hm->GetpCV());
        case Circ_BvName: return CmdProduct(hm->GetpBv());
        case Circ_SvName: return CmdProduct(hm->GetSv(CmdSvLocation(hm)));
        case Circ_DpCName: return CmdProduct(hm->GetpDpC());
        case Circ_BypName: return CmdProduct(hm->GetpBypBv());
        default: return nullptr;
        }
    case SheetInjection:
        return col == Inj_CvName ? CmdProduct(hm->GetpCV()) : col == Inj_BvName ? CmdProduct(hm->GetpSecBv()) : nullptr;
    case SheetMeasurements:
    case SheetDiagnostic:
        if (col != Meas_Valve)
            return nullptr;
        // The order decides which valve the cell stands for. The second step asks HasBv without
        // the argument, so a module that passes that test but fails HasBv(true) skips its CV and
        // falls through to the last lookup.
        if (hm->HasBv(true))
            return CmdProduct(hm->GetpBv());
        if (!hm->HasBv() && hm->HasCv(true))
            return CmdProduct(hm->GetpCV());
        return dynamic_cast<CDB_KelProduct*>(hm->GetKordelValveIDPtr().MP);
    default: return nullptr;
    }
}

void CSheetHMCalc::ActivateNextSheet(bool forward)
{
    const int count = SSGetSheetCount(this);
    if (!m_bInitialized || m_bForPrint || m_bForExport || count < 2)
        return;
    const int start = m_nActiveSheet;
    int sheet = start;
    // Steps over hidden sheets and wraps at both ends: with 5 sheets, forward from 5 goes to 1 and
    // backward from 1 goes to 5. Coming back to the start ends the loop when no other sheet is
    // visible.
    do {
        sheet = forward ? (sheet >= count ? 1 : sheet + 1) : (sheet <= 1 ? count : sheet - 1);
    } while (sheet != start && !SSGetSheetVisible(this, sheet));
    ActivateSheet(sheet);
}

bool CSheetHMCalc::IsEditing()
{
    return m_bInitialized && !m_bForPrint && !m_bForExport && m_nActiveSheet >= 1 && m_nActiveSheet <= 5
        && SSGetEditMode(this);
}

int CSheetHMCalc::DeleteQuestion(const QList<int>& rows, bool shownSelected, QString* arg)
{
    // The shown module takes precedence over the number of rows, because DeleteSelectedModules
    // then deletes that module alone and the question has to name it.
    if (shownSelected) {
        *arg = m_pHM->GetHMName();
        return kIdsDeleteModuleAsk;
    }
    if (rows.size() > 1) {
        *arg = QString::asprintf("%d", int(rows.size()));
        return kIdsDeleteCircuitsAsk;
    }
    // The caller has already turned away an empty selection, so a first row exists. A result of 0
    // makes it give up without asking.
    CDS_HydroMod* hm = GetModuleAtRow(rows.first());
    if (!hm)
        return 0;
    *arg = hm->GetHMName();
    return hm->IsaModule() ? kIdsDeleteModuleAsk : kIdsDeleteValveAsk;
}

void CSheetHMCalc::DeleteSelectedModules()
{
    QList<int> rows;
    GetSelectedRows(&rows);
    CKelDatastruct* project = Project();
    if (!m_bInitialized || rows.isEmpty() || !project)
        return;
    QList<CDS_HydroMod*> chosen;
    for (int row : rows)
        if (CDS_HydroMod* hm = GetModuleAtRow(row))
            chosen.append(hm);
    const bool shownSelected = m_pHM && chosen.contains(m_pHM);
    QString arg;
    const int question = DeleteQuestion(rows, shownSelected, &arg);
    if (!question)
        return;
    const int answer = QORApp ? QORApp->MessageBoxById(question, arg, kCmdDeleteBox)
                              : AppServices().MessageBoxById(question, kCmdDeleteBox);
    if (answer != IDYES)
        return;
    // The parent has to be read before the deletion, since m_pHM is then among the deleted
    // modules. Without a parent, show is null and the recalculation below is skipped.
    CDS_HydroMod* show = shownSelected ? m_pHM->GetParentModule() : m_pHM;
    {
        CWaitCursor wait;
        // Circuits selected together with the shown module are dropped from the list, so
        // DeleteHydroMod is called once, for the shown module.
        if (shownSelected)
            chosen = {m_pHM};
        for (CDS_HydroMod* hm : chosen)
            project->DeleteHydroMod(hm);
        if (!chosen.isEmpty() && show) {
            UnSelectRow(-1, true, false);
            show->ComputeAll();
        }
    }
    // While this is false, GetModuleAtPoint, ActivateNextSheet and IsEditing refuse to work, so
    // nothing reaches the rows of deleted modules through them before the refresh.
    m_bInitialized = false;
    PostRefreshFor(show);
}

void CSheetHMCalc::EditCircuitWithWizard()
{
    CDS_HydroMod* hm = GetSelectedModule();
    if (!hm || !m_pHM)
        return;
    std::unique_ptr<CDlgWizCircuit> wizard = NewWizCircuitDialog(this);
    if (!wizard) {
        ShowNotInThisVersion(QString());
        return;
    }
    const bool editsShown = hm == m_pHM;
    // Taken before the wizard runs, to compare with the level of the module it leaves behind.
    const int level = hm->GetLevel();
    CDS_HydroMod* edited = hm;
    bool ready = false;
    {
        CWaitCursor wait;
        // The wizard keeps the pointer up to date with the module it leaves.
        ready = wizard->Setup(hm, CDlgWizCircuit::InsertEdit, editsShown ? static_cast<void*>(&edited) : &m_pHM);
    }
    // Nothing has been edited at this point, so the sheet stays initialised and is not refreshed.
    if (!ready)
        return;
    // The result of the dialog is not looked at: the sheet is refreshed however it was closed.
    wizard->DoModal();
    if (!editsShown)
        edited = m_pHM;
    m_bInitialized = false;
    // If the shown module changed level, its parent is shown instead: one that went from level 2
    // to 3 gives way to its parent, one still at level 2 stays. When a child was edited, the shown
    // module stays.
    CDS_HydroMod* show = edited && editsShown && edited->GetLevel() != level ? edited->GetParentModule() : edited;
    PostRefreshFor(show);
}
