/*
 * Keeps up to five logical sheets per module in one grid: distribution, circuits, injection,
 * measurements and diagnostic. InitForModule works out the row order, decides which sheets apply,
 * builds them, hides the others and picks the active one. ActivateSheet is the common way to
 * change sheets and keeps m_nActiveSheet, a grid sheet number, in step; GetGridSheet and
 * GetLogicalSheet convert between the two numberings. To keep the user's selection and open column
 * groups over a rebuild, call SaveState, Reset, InitForModule and RestoreState in that order.
 */
#include "network_ui/grid/sheethmcalc.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/measdata.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromod.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/resizingcolumninfo.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {
// Indexed by logical sheet, which counts from 1; entry 0 only fills the place.
constexpr int kHmTabIds[6] = {0, kIdsHMTabDistribution, kIdsHMTabCircuits, kIdsHMTabInjection, kIdsHMTabMeasurements,
                              kIdsHMTabDiagnostic};
// The grid's event mask: mouse move, left down, left double click, right down, capture changed,
// key down, column width.
constexpr int kHmEventMask = 0x557;
constexpr quint32 kHmTipBack = 0xC4FFFF;

struct SHmColRange {
    int first, last;
};
// Header rows 3 to 4 carry the grips of these column ranges, by logical sheet.
const QList<SHmColRange> kHmResizingRanges[6] = {
    {},
    {{3, 16}, {18, 20}, {21, 33}},
    {{3, 4}, {6, 14}, {21, 30}, {32, 35}, {37, 41}, {43, 45}, {47, 52}, {54, 56}, {58, 63}, {65, 67}},
    {{3, 4}, {6, 7}, {9, 10}, {12, 14}, {16, 25}, {27, 30}, {32, 36}, {38, 43}, {45, 47}},
    {{3, 5}, {7, 12}, {14, 15}, {17, 21}, {23, 29}, {31, 33}},
    {{3, 5}, {7, 14}, {16, 20}, {22, 26}},
};

// Also false while no application object exists, and then InitForModule does nothing.
bool HmOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

const CSheetHMCalc::SRowPalette CSheetHMCalc::kNormalPalette = {0xFFD7EA, 0xC7DAC7, 0xFFC0C0, 0xFFFFFF, 0xB7F2FF,
                                                                0x000000, 0xFF0000, 0x0000FF, 0x606060};
const CSheetHMCalc::SRowPalette CSheetHMCalc::kMarkedPalette = {0xFFD7EA, 0xC7DAC7, 0xE0C8C6, 0xFFFFFF, 0xB7F2FF,
                                                                0x878787, 0xFFADAD, 0x9A9EC4, 0xF0F0F0};

CSheetHMCalc::CSheetHMCalc(QWidget* parent) : CSSheet(parent) {}

CSheetHMCalc::~CSheetHMCalc()
{
    // Goes first, so no notification reaches the sheet while its members are being destroyed.
    UnregisterAllNotifications(this);
    // The descriptions must not destroy the grid they point at: it is this object.
    for (int id = 1; id <= 5; ++id)
        if (CSheetDescription* d = m_ViewDescription.GetSheetDescription(id))
            d->SetSSheetPointer(nullptr);
}

int CSheetHMCalc::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    constexpr quint32 kBorder = 0x00800000; // WS_BORDER
    if (!CSSheet::Create(style & ~kBorder, rect, parent, id))
        return 0;
    for (int sheet = 1; sheet <= 5; ++sheet) {
        CSheetDescription* d = m_ViewDescription.GetSheetDescription(sheet);
        // A description that is already there is used again, so a repeated Create does not add a
        // second one for the sheet.
        if (!d)
            d = m_ViewDescription.AddSheetDescription(sheet, -1, this, 0, 0);
        if (!d)
            return 0;
        m_mapResizing[sheet] = d->GetResizingColumnInfo();
    }
    return 1;
}

// Returns the sheet to its state before the first build. m_SavedState and the cell requested for
// RestoreMovedToCell are left alone on purpose of the sequence SaveState, Reset, build,
// RestoreState: clearing them here would lose what has to be put back.
void CSheetHMCalc::Reset(bool forgetMarks)
{
    CSSheet::Reset();
    m_arTopLeftCell.fill(QPoint());
    m_bInitialized = m_bForPrint = m_bForExport = m_bSummarySheet = false;
    m_lAnchorRow = 0;
    m_nActiveSheet = 1;
    m_lEditRow = m_lEditCol = 0;
    m_strEditText.clear();
    m_dEditValue = 0;
    m_bEditPending = m_bKvsEditShown = false;
    m_EditChoice = {};
    m_ListChoices.clear();
    m_PopupModuleID.clear();
    m_iModuleIndex = 0;
    m_pCommonSupplySeries = m_pCommonReturnSeries = m_pCommonCircuitSeries = m_pCommonSecondarySeries = nullptr;
    m_pProductDB = nullptr;
    m_pProjectDB = nullptr;
    m_pDNTable = nullptr;
    m_pHM = nullptr;
    for (QList<int>& groups : m_arExpandedGroups)
        groups.clear();
    m_RowModuleIDs.clear();
    m_RowModuleIndex.clear();
    if (forgetMarks)
        m_vecMarkedModules.clear();
    UnregisterAllNotifications(this);
}

CKelDatastruct* CSheetHMCalc::Project() const
{
    // After Reset there is no project of a build, so the current one is asked; the result is null
    // when that is not a CKelDatastruct.
    return m_pProjectDB ? m_pProjectDB : dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
}

bool CSheetHMCalc::IsFrozen() const
{
    const CKelDatastruct* project = Project();
    const CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    return params && params->IsFreezeHMCalc();
}

// Gives a module a number that stands for it in the grid: its place in m_RowModuleIDs plus one, so
// that 0 can mean no module. The first module asked for gets 1, the second 2, and asking for the
// first again gives 1. Reset empties both containers, after which the numbers start over.
quintptr CSheetHMCalc::ModuleParam(CDS_HydroMod* module)
{
    if (!module)
        return 0;
    const QString& id = module->GetID();
    auto it = m_RowModuleIndex.constFind(id);
    if (it == m_RowModuleIndex.constEnd()) {
        it = m_RowModuleIndex.insert(id, int(m_RowModuleIDs.size()));
        m_RowModuleIDs.append(id);
    }
    return quintptr(*it + 1);
}

QList<CDS_HydroMod*> CSheetHMCalc::RowOrder(CDS_HydroMod* module)
{
    QList<CDS_HydroMod*> rows;
    if (!module)
        return rows;
    // The table walks by ID; an equal position puts the later ID first, so of two children at
    // one position neither is lost: the walk reversed, then sorted stably by position.
    rows.append(module);
    // GetNext takes no position, so the module itself holds the place in the walk; a second walk
    // over the same module must not start inside this loop.
    for (const IDPTR* p = &module->GetFirst(); p->MP; p = &module->GetNext())
        if (auto* child = dynamic_cast<CDS_HydroMod*>(p->MP))
            rows.append(child);
    // The module itself stays in front, so only the part after it is turned and sorted. Children
    // A, B and C at positions 2, 1 and 2 become C, B, A by the reversal and B, C, A by the stable
    // sort.
    std::reverse(rows.begin() + 1, rows.end());
    std::stable_sort(rows.begin() + 1, rows.end(),
                     [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
    return rows;
}

QList<CDS_HydroMod*> CSheetHMCalc::BuildOrder(CDS_HydroMod* module) const
{
    // The stored order serves only during InitForModule, which clears m_pBuildRowsOf at its end;
    // at other times the children are walked afresh.
    return module && module == m_pBuildRowsOf ? m_BuildRows : RowOrder(module);
}

int CSheetHMCalc::GetGridSheet(int logical) const
{
    if (!m_bInitialized)
        return -1;
    // Each module takes five grid sheets, moved on by one when a summary sheet stands in front.
    // Module index 2 and logical sheet 3 give grid sheet 13, or 14 with a summary.
    return 5 * m_iModuleIndex + logical + (m_bSummarySheet ? 1 : 0);
}

int CSheetHMCalc::GetLogicalSheet(int gridSheet) const
{
    const int s = m_bSummarySheet ? 1 : 0;
    if (!m_bInitialized || gridSheet - 1 - s < 0)
        return -1;
    // The reverse of GetGridSheet: sheet 13 without a summary gives (12 % 5) + 1 = 3. The summary
    // sheet itself has no logical number and was answered with -1 above.
    return ((gridSheet - 1 - s) % 5) + 1;
}

CResizingColumnInfo* CSheetHMCalc::Resizing(int logical) const
{
    const auto it = m_mapResizing.find(logical);
    return it == m_mapResizing.end() ? nullptr : it->second;
}

bool CSheetHMCalc::ActivateSheet(int gridSheet)
{
    // An export may go to any sheet of the grid; otherwise the range ends with the last sheet of
    // the current module.
    const int last = m_bForExport ? SSGetSheetCount(this) : 5 + (m_bSummarySheet ? 1 : 0) + 5 * m_iModuleIndex;
    // Hidden sheets are refused, which is why InitForModule shows all five before it builds and
    // hides the unused ones afterwards.
    if (gridSheet < 1 || gridSheet > last || !SSGetSheetVisible(this, gridSheet))
        return false;
    const bool live = !m_bForPrint && !m_bForExport;
    const int leaving = GetLogicalSheet(m_nActiveSheet);
    const int coming = GetLogicalSheet(gridSheet);
    // Column resizing is switched off for the sheet being left while it is still current, and on
    // for the new one only after the grid has changed over.
    if (live && m_nActiveSheet != gridSheet)
        if (CResizingColumnInfo* r = Resizing(leaving))
            r->SetResizingParams(false, false, 0, 0, false);
    SSSetSheet(this, gridSheet);
    SSSetActiveSheet(this, gridSheet);
    if (live)
        if (CResizingColumnInfo* r = Resizing(coming)) {
            r->SetResizingParams(true, true, 0, 0, false);
            r->Refresh();
        }
    m_nActiveSheet = short(gridSheet);
    return true;
}

bool CSheetHMCalc::HasMeasuredChild(CDS_HydroMod* module) const
{
    if (!m_bInitialized || !module)
        return false;
    // The first entry is the module itself; only records of its children count here.
    for (CDS_HydroMod* child : BuildOrder(module).mid(1))
        if (child->GetMeasDataSize() > 0)
            return true;
    return false;
}

bool CSheetHMCalc::HasInjectionCircuit(CDS_HydroMod* module) const
{
    if (!m_bInitialized || !module)
        return false;
    // Unlike HasMeasuredChild, this tests the module itself along with its children.
    for (CDS_HydroMod* hm : BuildOrder(module))
        if (hm->IsInjectionCircuit() && hm->GetpSecondaryPipe())
            return true;
    return false;
}

bool CSheetHMCalc::StartSheet(int logical)
{
    const int grid = GetGridSheet(logical);
    // Must come first, because the calls that follow name no sheet and work on the current one.
    if (!ActivateSheet(grid))
        return false;
    CSSheet::Init();
    if (logical == SheetDistribution)
        SSSetBool(this, 25, false);
    QString name = AppServices().LoadLocalizedString(kHmTabIds[logical]);
    // The module name in front tells the sheets of several exported modules apart: a module
    // "North*" with a tab text "Circuits" gives "North Circuits".
    if (m_bForExport && m_pHM)
        name = QString(m_pHM->GetHMName()).remove(u'*') + u' ' + name;
    SSSetSheetName(this, grid, name);
    return true;
}

void CSheetHMCalc::InitForModule(CDS_HydroMod* module, bool forPrint, int moduleIndex, bool forExport)
{
    // The grid and the project belong to the GUI thread; an export builds module by module there.
    if (!HmOnGuiThread() || !IsCreated())
        return;
    m_iModuleIndex = moduleIndex < 0 ? 0 : moduleIndex;
    m_bForPrint = forPrint;
    m_bForExport = forExport;
    // Set before the first question below: GetGridSheet answers -1 and the two Has functions
    // answer false until it is true.
    m_bInitialized = true;
    // Kept because the build activates one sheet after another and so overwrites m_nActiveSheet.
    const short previous = m_nActiveSheet;
    const bool live = !forPrint && !forExport;
    if (live)
        for (auto& [sheet, info] : m_mapResizing)
            info->ClearState();
    // A circuit is shown within its parent module. With a null module m_pHM stays as it is, which
    // after Reset is null.
    if (module)
        m_pHM = module->IsaModule() ? module : module->GetParentModule();
    // The pick list of the cells, anew for this build (printed and exported grids open none).
    m_pDlgComboBoxHM.reset();
    if (live)
        m_pDlgComboBoxHM = std::make_unique<CDlgComboBoxHM>(this);
    // Switched back on near the end of this method; a return added in between would leave it off.
    SSSetBool(this, 8, false);

    m_pProjectDB = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    // Every sheet of this build lists the same rows: their order is worked out once.
    m_BuildRows = RowOrder(m_pHM);
    m_pBuildRowsOf = m_pHM;
    m_BuildActuatorTexts.clear();
    const bool calcMode = m_pProjectDB && m_pProjectDB->IsHMCalcMode();
    const bool hasInjection = HasInjectionCircuit(m_pHM);
    // Outside calculation mode the measurements sheet is built even without a single record, as
    // the first three sheets are then left out.
    const bool showMeasurements = HasMeasuredChild(m_pHM) || !calcMode;
    const bool showDiagnostic = showMeasurements && IsDiagnosticReference(m_pHM);
    // Indexed by logical sheet. In calculation mode, with a measured child but no injection
    // circuit, sheets 1, 2 and 4 are built, and 5 if the diagnostic condition holds.
    const bool built[6] = {false, calcMode, calcMode, calcMode && hasInjection, showMeasurements, showDiagnostic};

    // Makes room up to and including this module: index 0 needs 5 sheets, index 2 with a summary
    // 16. An export that goes through the modules with rising index keeps the earlier ones.
    SSSetSheetCount(this, 5 * (m_iModuleIndex + 1) + (m_bSummarySheet ? 1 : 0));
    for (int k = 1; k <= 5; ++k)
        SSSetSheetVisible(this, GetGridSheet(k), true);
    m_arTopLeftCell.fill(QPoint());
    m_pProductDB = GetCatalogueDatabase();
    m_pDNTable = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("DN_TAB")).MP) : nullptr;
    m_bEditPending = m_bKvsEditShown = false;
    m_dEditValue = 0;
    m_strEditText.clear();
    m_EditChoice = {};
    m_ListChoices.clear();
    SSSetTabStripRatio(this, 0.3);
    // Read before the build changes the grid; further down it falls back to row 1 if the new sheet
    // has fewer rows.
    const int topRow = GetTopRow();

    {
        // The build reads the network and changes none of it: what its cells ask of each circuit
        // again and again (the fluid of the injection above it, the technical parameters of
        // every pipe's figures) is looked up once for the whole build.
        const sizing::RunMemoScope runs;
        const CKelDatastruct::CTechParamsPass techParams(GetProjectDatabase());
        for (int k = 1; k <= 5; ++k)
            BuildSheet(k, built[k]);
    }
    SSSetCellNoteIndicator(this, 0);
    SSSetTextTip(this, 2, 250, font(), kHmTipBack, 0);
    for (int k = 1; k <= 5; ++k)
        SSSetSheetVisible(this, GetGridSheet(k), built[k]);
    if (live)
        RegisterResizingRanges();
    // Has to follow the hiding of unused sheets, so that it can land only on a visible one, and
    // the registering of ranges, which itself switches sheets.
    ChooseActiveSheet(previous, calcMode, showMeasurements, hasInjection);
    const int rows = SSGetMaxRows(this);
    SSShowCell(this, GetLeftCol(), topRow > rows ? 1 : topRow, 0);
    SSSetActiveCell(this, 0, 0);
    // Registered after the build, so the handler does not react to the changes the build makes.
    RegisterNotificationHandler(this, kHmEventMask);
    SSSetBool(this, 8, true);
    // After the build the tree may change under the sheet: later asks walk it anew.
    m_BuildRows.clear();
    m_pBuildRowsOf = nullptr;
    m_BuildActuatorTexts.clear();
}

bool CSheetHMCalc::IsDiagnosticReference(CDS_HydroMod* module)
{
    // The shown module's first record, else that of the first child in the table.
    const CDS_HydroMod::CMeasData* first = module ? module->GetMeasData(0) : nullptr;
    if (module && !module->GetMeasDataSize())
        for (const IDPTR* p = &module->GetFirst(); p->MP; p = &module->GetNext())
            if (auto* child = dynamic_cast<CDS_HydroMod*>(p->MP)) {
                // The search ends at the first child even if that child has no record; the answer
                // is then false.
                first = child->GetMeasData(0);
                break;
            }
    return first && first->m_eBalanced == CDS_HydroMod::CMeasData::ekelbmKelBalPlus;
}

void CSheetHMCalc::BuildSheet(int logical, bool build)
{
    // The sheets not built are named and stay hidden.
    if (!StartSheet(logical) || !build)
        return;
    if (logical == SheetDistribution) {
        InitDistributionSheet(m_pHM);
        FillDistributionSheet();
    } else if (logical == SheetCircuits) {
        InitCircuitsSheet(m_pHM);
        FillCircuitsSheet();
    } else if (logical == SheetInjection) {
        InitInjectionSheet(m_pHM);
        FillInjectionSheet();
    } else if (logical == SheetMeasurements) {
        InitMeasurementsSheet(m_pHM);
        FillMeasurementsSheet();
    } else if (logical == SheetDiagnostic) {
        InitDiagnosticSheet(m_pHM);
        FillDiagnosticSheet();
    } else {
        return;
    }
    // Nobody can open a group on paper or in an exported file, so all are opened here, and columns
    // without content are then hidden.
    if (m_bForPrint || m_bForExport)
        ExpandAllColumnGroups();
}

void CSheetHMCalc::RegisterResizingRanges()
{
    for (int k = 1; k <= 5; ++k) {
        CResizingColumnInfo* r = Resizing(k);
        // Sheets that were not built are hidden by now, so ActivateSheet refuses them and they get
        // no ranges.
        if (!r || !ActivateSheet(GetGridSheet(k)))
            continue;
        for (const SHmColRange& range : kHmResizingRanges[k])
            r->AddColumns(range.first, range.last, 3, 4, true);
    }
}

void CSheetHMCalc::ChooseActiveSheet(int previous, bool calcMode, bool showMeasurements, bool hasInjection)
{
    // Stays on the kind of sheet the user was on if it still applies. Coming from the injection
    // sheet to a module without injection circuits leads to the distribution sheet.
    int logical = GetLogicalSheet(previous);
    if (!calcMode)
        logical = SheetMeasurements;
    else if ((logical == SheetMeasurements && !showMeasurements) || (logical == SheetInjection && !hasInjection) ||
             logical < 1)
        logical = SheetDistribution;
    // The sheet chosen may still be hidden, such as the diagnostic sheet when its condition no
    // longer holds.
    if (!ActivateSheet(GetGridSheet(logical)))
        ActivateSheet(GetGridSheet(SheetDistribution));
}

void CSheetHMCalc::SaveState()
{
    // Printed and exported grids hold no state of a user, and must not overwrite what a live sheet
    // saved.
    if (m_bForPrint || m_bForExport)
        return;
    m_SavedState.m_ModuleIDs.clear();
    QList<int> rows;
    GetSelectedRows(&rows);
    for (int row : rows)
        if (CDS_HydroMod* hm = GetModuleAtRow(row))
            m_SavedState.m_ModuleIDs.append(hm->GetID());
    m_SavedState.m_nActiveSheet = m_nActiveSheet;
    m_SavedState.m_lEditCol = m_lEditCol;
    m_SavedState.m_lEditRow = m_lEditRow;
    m_SavedState.m_strEditText = m_strEditText;
    m_SavedState.m_dEditValue = m_dEditValue;
    m_SavedState.m_bEditPending = m_bEditPending;
    m_SavedState.m_arExpandedGroups = m_arExpandedGroups;
    m_SavedState.m_arTopLeftCell = m_arTopLeftCell;
    m_SavedState.m_bSaved = true;
}

void CSheetHMCalc::RestoreState()
{
    if (m_bForPrint || m_bForExport || !m_SavedState.m_bSaved)
        return;
    m_lEditCol = m_SavedState.m_lEditCol;
    m_lEditRow = m_SavedState.m_lEditRow;
    m_strEditText = m_SavedState.m_strEditText;
    m_dEditValue = m_SavedState.m_dEditValue;
    m_bEditPending = m_SavedState.m_bEditPending;
    // Before the rows are selected, since the selection is made on the active sheet. If the saved
    // sheet is now hidden, the call fails and the choice made by InitForModule stands.
    ActivateSheet(m_SavedState.m_nActiveSheet);
    // By ID through the project: a module deleted meanwhile is simply not found.
    bool found = false;
    CDataBase* project = GetProjectDatabase();
    // The call stands to the left of the "or" so that it runs for each module; with found in
    // front, the selection would stop after the first hit.
    for (const QString& ID : std::as_const(m_SavedState.m_ModuleIDs))
        if (auto* hm = project ? dynamic_cast<CDS_HydroMod*>(project->Get(ID).MP) : nullptr)
            found = SelectModuleRow(hm) || found;
    m_SavedState.m_ModuleIDs.clear();
    // When none of the saved modules can be selected, the first module row is taken if there is
    // one.
    if (!found && Rows() >= kFirstModuleRow)
        SelectOneRow(kFirstModuleRow);
    // Both arrays must be back before RestoreColumnGroups, which reads them; Reset and
    // InitForModule had cleared the live ones.
    m_arExpandedGroups = m_SavedState.m_arExpandedGroups;
    m_arTopLeftCell = m_SavedState.m_arTopLeftCell;
    RestoreColumnGroups();
    // One save serves one restore; a second call without a new SaveState returns at the top.
    m_SavedState.m_bSaved = false;
    RestoreMovedToCell();
}

void CSheetHMCalc::RestoreMovedToCell()
{
    // The request is taken and cleared in one step, so it is used up even when a check below ends
    // the method.
    const QString id = std::exchange(m_strMoveToModule, QString());
    const int col = std::exchange(m_iMoveToCol, 0);
    if (id.isEmpty() || col < 1 || col > SSGetMaxCols(this))
        return;
    for (int row = 1; row <= Rows(); ++row)
        if (const CDS_HydroMod* hm = GetModuleAtRow(row); hm && hm->GetID() == id) {
            SSSetActiveCell(this, col, row);
            return;
        }
}

void CSheetHMCalc::SetTopLeftCell(int col, int row)
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    // Stored per logical sheet, counted from 0; a scroll on the summary sheet has no slot and is
    // ignored.
    if (logical >= 1 && logical <= 5)
        m_arTopLeftCell[logical - 1] = QPoint(col, row);
}

void CSheetHMCalc::RestoreColumnGroups()
{
    if (!m_bInitialized)
        return;
    // The loop switches through the sheets, so the active one is noted here and activated again at
    // the end.
    const short active = m_nActiveSheet;
    for (int k = 1; k <= 5; ++k) {
        if (!ActivateSheet(GetGridSheet(k)))
            continue;
        const int rows = Rows();
        for (int col : std::as_const(m_arExpandedGroups[k - 1]))
            ExpandCollapseColumns(col, 2, kFirstModuleRow, rows, 1);
        UpdateExpandAllButton();
        QPoint& cell = m_arTopLeftCell[k - 1];
        // A position saved on a larger sheet may lie outside the rebuilt one; it is then dropped
        // and the view starts from (0, 0).
        if (cell.x() >= SSGetMaxCols(this) || cell.y() >= rows)
            cell = QPoint();
        SSShowCell(this, cell.x(), cell.y(), 0);
    }
    ActivateSheet(active);
}

void CSheetHMCalc::ExpandAllColumnGroups()
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    if (logical < 1 || logical > 5)
        return;
    const bool live = !m_bForPrint && !m_bForExport;
    if (live)
        m_arExpandedGroups[logical - 1].clear();
    const int last = kSheetCols[logical];
    for (int col = 2; col < last; ++col)
        if (IsColumnGroupCollapsed(col, 2) == 1) {
            ExpandCollapseColumns(col, 2, kFirstModuleRow, Rows(), 1);
            if (live)
                m_arExpandedGroups[logical - 1].append(col);
        }
    // Comes after the opening, which can bring columns without any content into view.
    HideEmptyColumns();
}

void CSheetHMCalc::CollapseAllColumnGroups()
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    if (logical < 1 || logical > 5)
        return;
    if (!m_bForPrint && !m_bForExport)
        m_arExpandedGroups[logical - 1].clear();
    // Here the answer is compared with exactly 0, in ExpandAllColumnGroups with exactly 1, so a
    // column with another answer is passed over by both.
    for (int col = 2; col < kSheetCols[logical]; ++col)
        if (IsColumnGroupCollapsed(col, 2) == 0)
            ExpandCollapseColumns(col, 2, kFirstModuleRow, Rows(), 0);
    if (CResizingColumnInfo* r = Resizing(logical))
        r->Refresh();
}

void CSheetHMCalc::UpdateExpandAllButton()
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    if (logical >= 1 && logical <= 5)
        UpdateExpandCollapseRowsButton(2, 2, 2, 2, kSheetCols[logical]);
}

void CSheetHMCalc::HideEmptyColumns()
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    if (logical < 1 || logical > 5)
        return;
    const int rows = Rows();
    // The grid may have fewer columns than the sheet's nominal count, so the smaller number sets
    // the end.
    const int last = std::min(kSheetCols[logical], SSGetMaxCols(this));
    for (int col = 2; col <= last; ++col) {
        if (SSIsColHidden(this, col) || IsColAlwaysShown(col))
            continue;
        if (IsColInButtonGroups(col, 2) && !IsColInCollapsibleGroup(col))
            continue;
        // Without module rows a column that got this far counts as empty and is hidden.
        if (rows < kFirstModuleRow || IsColEmpty(col, kFirstModuleRow, rows))
            ShowColRange(col, col, true);
    }
    // Hidden columns change the layout, so the resizing information is brought up to date once,
    // after the loop.
    if (CResizingColumnInfo* r = Resizing(logical))
        r->Refresh();
}
