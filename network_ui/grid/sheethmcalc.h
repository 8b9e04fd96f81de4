#pragma once
// The network sheet: one module of the hydronic network and its direct child circuits, one row
// each, on the five sheets of one grid (Distribution, Circuits, Inj. circ., Measurements,
// Kel-Diagnostic). It serves the network view (rebuilt for every module shown), printing (a
// hidden grid) and workbook exports (a hidden grid, a block of five sheets per module).
//
// Invariant: rows 1 to 5 are headers, module rows start at row 6; every module row's last
// column holds, as cell parameter, 1 + the index of the module's ID in m_RowModuleIDs (0: no
// module), resolved through the project database at every use, so a deleted module is never
// followed. Every sheet lists the shown module, a separator row, then its children in one order
// (position, then the later ID first), so a row number names the same module on every sheet.
// Queries and handlers answer "nothing" while m_bInitialized is false. Builds run on the GUI
// thread only (a build from another thread is refused). GUI thread only.

#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

class CDataBase;
class CDB_ElectroActuator;
class CDB_KelProduct;
class CDlgComboBoxHM;
class CDS_HydroMod;
class CHMComponent;
class CKelDatastruct;
class CPipes;
class CTable;
struct CGridTextTipNotify;

// Texts of the sheet tabs and of the headers the frame writes itself.
constexpr int kIdsHMTabDistribution = 23083;
constexpr int kIdsHMTabCircuits = 23084;
constexpr int kIdsHMTabInjection = 23634;
constexpr int kIdsHMTabMeasurements = 23085;
constexpr int kIdsHMTabDiagnostic = 23141;
constexpr int kIdsHMFlowHeader = 22508;

// The network grid's control id in the network view.
constexpr int kHMCalcGridId = 1022;
// Back colour of a selected row; the fore colour that keeps each cell's text colour.
constexpr quint32 kHMSelectBack = 0x99CBF9;
constexpr quint32 kHMSelectFore = 0x8000FFFF;
// Icons (program pictures) of the sheet.
constexpr int kHMIconEdit = 762, kHMIconList = 763;
constexpr int kHMIconStateOk = 767, kHMIconStateNone = 768, kHMIconStateBad = 769;

// The time as text in the localized format of the string id (FormatDateTime, local time).
QString FormatTimeById(std::time_t time, int stringId);

class CSheetHMCalc : public CSSheet {
    Q_OBJECT
public:
    // Logical sheets and their column counts (pointer column included).
    enum ESheet { SheetDistribution = 1, SheetCircuits, SheetInjection, SheetMeasurements, SheetDiagnostic };
    static constexpr int kSheetCols[6] = {0, 34, 68, 48, 34, 27};
    static constexpr int kFirstModuleRow = 6;

    // Distribution sheet columns (1-based).
    enum EDistColumn {
        Dist_Sub = 1, Dist_Pos, Dist_Name, Dist_Desc, Dist_CircuitType, Dist_Flow, Dist_HAvail, Dist_PipeIcon,
        Dist_SupplySeries, Dist_SupplySize, Dist_SupplyLength, Dist_SupplyDp, Dist_SupplyFlow, Dist_SupplyDiversity,
        Dist_SupplyLinDp, Dist_SupplyVelocity, Dist_SupplyExpand, Dist_SupplyAccDescription, Dist_SupplyAccInput,
        Dist_SupplyAccDp, Dist_ReturnPipeIcon, Dist_ReturnSeries, Dist_ReturnSize, Dist_ReturnLength, Dist_ReturnDp,
        Dist_ReturnFlow, Dist_ReturnDiversity, Dist_ReturnLinDp, Dist_ReturnVelocity, Dist_ReturnExpand,
        Dist_ReturnAccDescription, Dist_ReturnAccInput, Dist_ReturnAccDp, Dist_Pointer
    };

    // Circuits sheet columns (1-based).
    enum ECircColumn {
        Circ_Sub = 1, Circ_Pos, Circ_Name, Circ_Desc, Circ_Sep1, Circ_TuDesc, Circ_TuFlow, Circ_TuPower, Circ_TuDT,
        Circ_TuSupplyT, Circ_TuReturnT, Circ_TuDp, Circ_TuQref, Circ_TuDpref, Circ_TuKv, Circ_TuCv, Circ_TuExpand,
        Circ_PumpHead, Circ_PumpHMin, Circ_Sep2, Circ_CvName, Circ_CvFc, Circ_CvDesc, Circ_CvKvsMax, Circ_CvKvs,
        Circ_CvPreset, Circ_CvDp, Circ_CvDpMin, Circ_CvAuthMin, Circ_CvAuth, Circ_CvExpand, Circ_ActrName,
        Circ_ActrPowerSupply, Circ_ActrInputSignal, Circ_ActrFailSafe, Circ_ActrExpand, Circ_BvName, Circ_BvPreset,
        Circ_BvDp, Circ_BvDpSignal, Circ_BvDpFullOpen, Circ_BvExpand, Circ_SvChoice, Circ_SvName, Circ_SvDp, Circ_Sep3,
        Circ_DpCName, Circ_DpCDplRange, Circ_DpCPreset, Circ_DpCDp, Circ_DpCDpl, Circ_DpCDpMin, Circ_DpCExpand,
        Circ_BypChoice, Circ_BypName, Circ_BypPreset, Circ_Sep4, Circ_PipeSeries, Circ_PipeSize, Circ_PipeLength,
        Circ_PipeDp, Circ_PipeLinDp, Circ_PipeVelocity, Circ_PipeExpand, Circ_AccDescription, Circ_AccInput,
        Circ_AccDp, Circ_Pointer
    };

    // Inj. circ. sheet columns (1-based).
    enum EInjColumn {
        Inj_Sub = 1, Inj_Pos, Inj_Name, Inj_Desc, Inj_Sep1, Inj_UnitQ, Inj_UnitDp, Inj_Sep2, Inj_PumpH, Inj_PumpHmin,
        Inj_Sep3, Inj_Tsp, Inj_Tss, Inj_Trs, Inj_Sep4, Inj_CvName, Inj_CvFc, Inj_CvDesc, Inj_CvKvsMax, Inj_CvKvs,
        Inj_CvPreset, Inj_CvDp, Inj_CvDpMin, Inj_CvAuthMin, Inj_CvAuth, Inj_CvButton, Inj_ActrName, Inj_ActrPower,
        Inj_ActrSignal, Inj_ActrFailSafe, Inj_ActrButton, Inj_BvName, Inj_BvPreset, Inj_BvDp, Inj_BvDpSignal,
        Inj_BvDp100, Inj_BvButton, Inj_PipeSeries, Inj_PipeSize, Inj_PipeLength, Inj_PipeDp, Inj_PipeLinDp,
        Inj_PipeVelocity, Inj_PipeButton, Inj_AccDesc, Inj_AccInput, Inj_AccDp, Inj_Sep5
    };

    // Measurements sheet columns (1-based).
    enum EMeasColumn {
        Meas_Sub = 1, Meas_Pos, Meas_DateTime, Meas_Reference, Meas_Desc, Meas_InfoButton, Meas_WaterChar, Meas_Valve,
        Meas_Presetting, Meas_Setting, Meas_Kv, Meas_KvSignal, Meas_CircButton, Meas_Dp, Meas_Dpl, Meas_DpSep,
        Meas_FlowDp, Meas_FlowDesignDp, Meas_Flow, Meas_DesignFlow, Meas_FlowDev, Meas_FlowButton, Meas_TempHH,
        Meas_Temp1DPS, Meas_Temp2DPS, Meas_TempRef, Meas_DT, Meas_DesignDT, Meas_DTDev, Meas_TempSep, Meas_Power,
        Meas_DesignPower, Meas_PowerDev, Meas_Sep
    };

    // Kel-Diagnostic sheet columns (1-based).
    enum EDiagColumn {
        Diag_Sub = 1, Diag_Pos, Diag_DateTime, Diag_Reference, Diag_Desc, Diag_InfoButton, Diag_WaterChar, Diag_Valve,
        Diag_Presetting, Diag_ComputedSetting, Diag_Setting, Diag_Kv, Diag_KvSignal, Diag_DesignFlow, Diag_CircButton,
        Diag_Dp1, Diag_Setting1, Diag_Dp2, Diag_MeasFlow, Diag_FlowDev, Diag_MeasSep, Diag_CircuitDpMeas,
        Diag_CircuitDpDesign, Diag_DpIcon, Diag_DistribDpMeas, Diag_DistribDpDesign, Diag_Pointer
    };

    // The nine colours a fill paints a row with (COLORREF 0x00BBGGRR).
    struct SRowPalette {
        quint32 m_crBackLavender, m_crBackGreen, m_crBackHead, m_crBackWhite, m_crBackYellow;
        quint32 m_crText, m_crTextBlue, m_crTextRed, m_crTextGrey;
    };
    static const SRowPalette kNormalPalette;
    static const SRowPalette kMarkedPalette;

    explicit CSheetHMCalc(QWidget* parent = nullptr);
    ~CSheetHMCalc() override;

    // ---- frame --------------------------------------------------------------------------------
    // CSSheet::Create without a border, then the five sheet descriptions; 0 when one fails.
    int Create(quint32 style, const QRect& rect, QWidget* parent, int id) override;
    // The grid back to its defaults and every build state cleared; the marks only when asked.
    void Reset() override { Reset(false); }
    void Reset(bool forgetMarks);
    // Builds every sheet of the module (a circuit: its parent module) into block moduleIndex.
    // Null keeps the module shown before. Refused, nothing built, off the GUI thread.
    void InitForModule(CDS_HydroMod* module, bool forPrint, int moduleIndex, bool forExport);
    // Around a rebuild of the network view: selected modules, active sheet, edit capture,
    // expanded groups and scroll positions. Nothing in print or export mode.
    void SaveState();
    void RestoreState();
    // Logical sheet (1..5) to grid sheet and back; -1 while not built (or before the first block).
    int GetGridSheet(int logical) const;
    int GetLogicalSheet(int gridSheet) const;
    // A visible sheet within range becomes active; false, nothing changed, otherwise.
    bool ActivateSheet(int gridSheet);
    bool HasMeasuredChild(CDS_HydroMod* module) const;
    bool HasInjectionCircuit(CDS_HydroMod* module) const;
    void SetTopLeftCell(int col, int row);
    void RestoreColumnGroups();
    void ExpandAllColumnGroups();
    void CollapseAllColumnGroups();
    void UpdateExpandAllButton();
    // Hides the visible, not always-shown data columns that hold no text from row 6 down.
    void HideEmptyColumns();

    // ---- layout and fill routines -------------------------------------------------------------
    // Default widths of the logical sheet into the width map, in pixels; true (sheet 6: nothing).
    bool InitColumnWidths(int logical);
    void GetColumnWidths(std::map<int, std::map<int, int>>& out) const;
    void SetColumnWidths(const std::map<int, std::map<int, int>>& in);
    // Before a workbook export: row-1 spans moved off hidden columns, which are deleted, and a
    // zero-width column 3 inserted on every sheet.
    void PrepareSpansForExport();
    // Header rows word-wrapped; module rows single line with the cut-text tip style.
    void WriteText(int col, int row, const QString& text);
    void WriteTextById(int col, int row, int textId);
    // Icon 767 (state 1), 768 (0) or 769 (-1) in the cell; other states nothing.
    void SetStatusIcon(int col, int row, int state);
    // Hides separators of the logical sheet that only hidden columns follow (or end the range).
    void HideOrphanSeparators(int col1, int col2, int row, int logical);
    static bool IsSeparatorColumn(int logical, int col);
    // Row 1 of the column: "Circuit", a line break and the temperature shared by all rows; the
    // column then hidden. Nothing when the rows differ.
    void WriteFluidHeader(int col);
    // Row 1 of the column: "Flow", a line break and "min% / max%" of the rows' numbers (one
    // value: "v%"); nothing without a number. Numbers are read with either decimal separator.
    void WriteFlowRangeHeader(int col);
    // The marked set for a marked module (true), else the normal set.
    bool SetRowPalette(CDS_HydroMod* module);
    const SRowPalette& RowPalette() const { return m_RowPalette; }

    // ---- selection and marks ------------------------------------------------------------------
    CDS_HydroMod* GetModuleAtRow(int row);
    // The module of the one selected row; null for none or several.
    CDS_HydroMod* GetSelectedModule();
    void GetShownModules(QList<CDS_HydroMod*>& out);
    // Selects the module's first row (the selection is not cleared) and scrolls to it.
    bool SelectModuleRow(CDS_HydroMod* module);
    // Click rules: plain selects the row alone, Shift the range from the anchor, Ctrl adds it;
    // Shift or Ctrl on a selected row unselects it (false). Modifiers are read at the call.
    bool SelectRowAt(int row);
    bool SelectNextRow(int row);
    bool SelectPreviousRow(int row);
    // The user switched tabs: the same modules selected on the new sheet.
    void OnSheetChanged(int previousSheet, int newSheet);
    void OnRButtonDown(int col, int row);
    // The modules and, for modules holding circuits, all modules below them.
    void SetMarkedRows(const QList<CDS_HydroMod*>* modules);
    bool ClearMarkedRows();
    bool HasMarkedRows() const { return !m_vecMarkedModules.isEmpty(); }
    bool IsMarkedModule(const CDS_HydroMod* module) const;

    // ---- events and in-place editing ------------------------------------------------------
    // An edit lives from the first change of a cell's text (OnEditChange: captured, pending
    // when usable) to the moment the active cell leaves it or Enter or Tab is pressed
    // (OnLeaveCell: applied, the network recomputed, message 2863 posted). Every handler does
    // nothing while the grid is not built.
    // Connects the grid's notifications 1289, 1299, 1304, 1312 and 1313 to the handlers; the
    // host calls it once.
    void ConnectEditNotifications();
    // The grid's own mouse, key and column-width events (window message 2870): clicks, double
    // clicks, right clicks, Enter and Tab applying a pending edit, widths into the width map.
    // Always 0; the block is read (and freed) whatever it holds.
    int OnGridEvent(const CMessageBlockHandle& block);
    void OnLButtonDown(int col, int row);
    void OnLButtonDblClk(int col, int row);
    // A list cell opening: the pick list of the cell's kind drops under the cell for the row's
    // module; its closing (OnSpreadComboClosed) recomputes that module when something changed.
    void OnComboDropDown(int col, int row);
    // The open pick list of the cells; null before the first interactive build.
    CDlgComboBoxHM* GetPickList() const { return m_pDlgComboBoxHM.get(); }
    void OnEditChange(int col, int row);
    // An editor opening and closing: Esc drops what is pending, so that leaving the cell later
    // applies nothing; an entry refused or cancelled gives way to the stored value at once.
    void OnEditModeOn(int col, int row);
    void OnEditModeOff(const CGridEditEndNotify& n);
    // After a rebuild: the cell the user moved to when an edit was applied becomes active.
    void RestoreMovedToCell();
    // The cancel answer: true keeps the active cell (an edit was applied, or the row selection
    // refused the move).
    bool OnLeaveCell(int col, int row, int newCol, int newRow);
    void OnSpreadComboClosed(QWidget* popup, bool modified) override;
    void OnTextTipFetch(CGridTextTipNotify& tip);
    // The number typed in the edited column (m_lEditCol) of the active sheet is acceptable.
    bool IsValueInRange(double value);
    bool IsCellDraggable(int col, int row);
    bool IsEditPending() const { return m_bEditPending; }

    // The entry a list cell's pick list chose (a pipe segment, or a control valve, balancing
    // valve, shut-off valve or Dp controller of a module), kept for the cell of the active sheet
    // until the next build. Not owned: the pick list keeps it alive until the cell is left.
    void SetListChoice(int col, int row, CPipes* pipe);
    void SetListChoice(int col, int row, CHMComponent* component);

    // ---- applying an edited value ---------------------------------------------------------
    // The captured value into the row's module, by active sheet and edited column; recomputes
    // from the module when asked. True when the grid must be rebuilt (recomputed, or the shown
    // module renamed). False, nothing changed, for a row without module, a hub, or a grid not
    // built.
    bool ApplyCellValue(int col, int row, bool recompute);
    // The captured text as the row's module's name: a name another module of the network
    // bears (case aside) is refused with 22027; empty or '*' gives the automatic name. True
    // when the module is the shown one.
    bool RenameModule(int row);
    // The product of the entry into the valve (balancing valve, shut-off valve or Dp
    // controller) of the module; a product the model refuses is given back with the module's
    // locks and reported as 11030 in the calculation output.
    void ApplyValveChoice(CDS_HydroMod* module, CHMComponent* valve, CHMComponent* entry);
    // ---- context-menu support and module commands ---------------------------------------
    // The module of the row under the screen point, with its cell when asked; null while not
    // built, printing or exporting, or off a module row.
    CDS_HydroMod* GetModuleAtPoint(const QPoint& screen, int* col = nullptr, int* row = nullptr);
    // The lockable component the cell of the active sheet stands for (ComponentLocation bits);
    // 0 for any other cell, a row without module, or a component without its product.
    int GetLockLocationAtCell(int col, int row);
    // The first lock location of the column from row 6 down; false when none.
    bool GetLockLocationInColumn(int col, int* location = nullptr);
    // The row module's pipe segment that the cell of the active sheet stands for; false, *pipe
    // null, for any other cell (a top-level module has no distribution pipe).
    bool GetPipeAtCell(int col, int row, CPipes** pipe);
    // The catalogue product of the valve cell under the screen point, or null.
    CDB_KelProduct* GetProductAtPoint(const QPoint& screen);
    // The next (previous) visible sheet becomes active; wraps around; nothing while not built,
    // printing or exporting, or with fewer than two sheets.
    void ActivateNextSheet(bool forward);
    bool IsEditing();
    // After one Yes/No question (No default) deletes the selected rows' modules, or the shown
    // module alone when it is selected (its parent is shown then); recomputes and posts 2863.
    // No selected row, a selected row without module or No: nothing deleted, nothing posted.
    void DeleteSelectedModules();
    // The circuit wizard (edit mode) on the selected module, then 2863 with the module to show
    // (the parent when the shown module changed level); "not available" while no wizard is
    // registered, and nothing rebuilt then. The wizard gets, as caller data, the address of a
    // CDS_HydroMod* it keeps up to date with the module it leaves.
    void EditCircuitWithWizard();

    // ---- drag and drop ----------------------------------------------------------------------
    // One cell dragged within its column onto the target block (the target row at least 6):
    // the position cell moves the selected module among its siblings, an accessories cell
    // copies its pipe's accessories to every module row passed, any other cell fills its value
    // into every row passed as if typed; one recomputation at the end. *cancel is always set:
    // the grid itself moves nothing. Nothing without a single selected module.
    void OnDragDrop(int col1, int row1, int col2, int row2, int newCol1, int newRow1, int newCol2, int newRow2,
                    bool* cancel);
    // Message 2863 goes to the Project tab; a test names another receiver (null: the tab).
    void SetRefreshTarget(QObject* target) { m_pRefreshTarget = target; }

    // The keyboard modifiers SelectRowAt reads; tests replace them.
    using ModifierSource = Qt::KeyboardModifiers (*)();
    void SetModifierSource(ModifierSource source) { m_ModifierSource = source; }

    // ---- state, for hosts and tests -----------------------------------------------------------
    bool IsInitialized() const { return m_bInitialized; }
    bool IsForPrint() const { return m_bForPrint; }
    bool IsForExport() const { return m_bForExport; }
    bool GetSummarySheet() const { return m_bSummarySheet; }
    void SetSummarySheet(bool summary) { m_bSummarySheet = summary; }
    int GetModuleIndex() const { return m_iModuleIndex; }
    short GetActiveSheetNumber() const { return m_nActiveSheet; }
    CDS_HydroMod* GetShownModule() const { return m_pHM; }
    bool IsReverseReturn() const { return m_bReverseReturn; }
    CTable* GetCommonSupplySeries() const { return m_pCommonSupplySeries; }
    CTable* GetCommonReturnSeries() const { return m_pCommonReturnSeries; }
    // The order of the shown module's rows: the module, then its children by position, an
    // equal position the later ID first. Children of the module's table that are modules.
    static QList<CDS_HydroMod*> RowOrder(CDS_HydroMod* module);
    // The same, taken from the build's own list while a build of that module runs.
    QList<CDS_HydroMod*> BuildOrder(CDS_HydroMod* module) const;

protected:
    bool event(QEvent* e) override;
    // ---- the Distribution sheet ----
    void InitDistributionSheet(CDS_HydroMod* module);
    void FillDistributionSheet();
    // ---- the Circuits sheet ----
    void InitCircuitsSheet(CDS_HydroMod* module);
    void FillCircuitsSheet();
    // ---- the Inj. circ. sheet: the secondary side of the injection circuits ----
    void InitInjectionSheet(CDS_HydroMod* module);
    void FillInjectionSheet();
    // ---- the Measurements and Kel-Diagnostic sheets (read-only; the project is never changed) ----
    void InitMeasurementsSheet(CDS_HydroMod* module);
    void FillMeasurementsSheet();
    void InitDiagnosticSheet(CDS_HydroMod* module);
    void FillDiagnosticSheet();

private:
    struct SavedState {
        bool m_bSaved = false;
        QStringList m_ModuleIDs; // the modules of the selected rows, by ID
        short m_nActiveSheet = 1;
        int m_lEditCol = 0, m_lEditRow = 0;
        QString m_strEditText;
        double m_dEditValue = 0;
        bool m_bEditPending = false;
        std::array<QList<int>, 5> m_arExpandedGroups;
        std::array<QPoint, 5> m_arTopLeftCell;
    };

    // The project's table "PIPING_TAB", the freeze flag, the calculation mode.
    CKelDatastruct* Project() const;
    bool IsFrozen() const;
    // The cell parameter naming the module (registered in m_RowModuleIDs).
    quintptr ModuleParam(CDS_HydroMod* module);
    // Sheet k built: activated, reset, named; false when it cannot be activated.
    bool StartSheet(int logical);
    void BuildSheet(int logical, bool build);
    // The reference record (the module's first, else its first child's) comes from the
    // instrument's diagnostic balancing.
    static bool IsDiagnosticReference(CDS_HydroMod* module);
    void RegisterResizingRanges();
    void ChooseActiveSheet(int previous, bool calcMode, bool showMeasurements, bool hasInjection);
    CResizingColumnInfo* Resizing(int logical) const;
    bool IsModuleRow(int row);
    int Rows() { return SSGetMaxRows(this); }
    void SelectOneRow(int row) { SelectRow(row, 2, -1, kHMSelectBack, kHMSelectFore); }
    bool IsRowSelected(int row);
    void AddMarkedChildren(CDS_HydroMod* module);

    // Distribution sheet pieces.
    void FindCommonSeries(CDS_HydroMod* module);
    void WriteDistributionHeaders();
    void WritePipeGroupHeaders(bool supply);
    int ExtraPrintRows(CDS_HydroMod* module) const;
    int FillDistributionRow(int row, CDS_HydroMod* module, bool isShown, bool frozen, bool diversity);
    void WriteRowIcon(int row, CDS_HydroMod* module, bool isShown);
    int FillPipeColumns(int row, CDS_HydroMod* module, CPipes* pipe, bool supply, bool isShown, bool frozen,
                        bool diversity);
    void FillSingularities(int row, CPipes* pipe, int firstCol, int* rowsUsed);
    void FinishSheet(int firstCol, int lastCol, int logical);
    // The shown columns grow to their module rows' values (sizes, names, references), then to
    // their headers; a value wider than SS_FIT_MAX_COL_PIXELS keeps its ellipsis and tip.
    void FitColumnsToValuesAndHeaders(int firstCol, int lastCol, int lastRow);
    // The sheet's geometry shared by the layouts: widths, static cells, frozen panes, heights.
    void PrepareSheetGrid(int logical, int cols);
    void WriteGroup(int firstCol, int lastCol, int textId, quint32 back, bool hasBack);

    // Circuits sheet pieces (what the layout's scan found, read by the fill).
    struct SCircuitScan {
        QList<int> flowModes, dpModes;
        bool directFlow = false, directDp = false, pump = false, bv = false, cv = false, actuator = false;
        bool cvCatalogue = false, cvOther = false, cvKvs = false, cvPreset = false, cvAuth = false;
        bool dpc = false, bypass = false, sv = false, pipes = false, injection = false;
    };
    void ScanCircuits(CDS_HydroMod* module);
    // What the module's control valve on the side (primary: the Circuits sheet's, else the Inj.
    // circ. sheet's) asks of the layout: the control-valve group and the columns and actuator
    // group its kind needs. Nothing without a usable valve there.
    static void ScanControlValve(const CDS_HydroMod* module, bool primary, SCircuitScan& s);
    void WriteCircuitGroups();
    void WriteUnitGroup();
    void WritePumpGroup();
    // The control-valve and actuator groups of the Circuits sheet (columns 21-36), or of the
    // Inj. circ. sheet (16-31), as the sheet's scan asks.
    void WriteControlValveGroups(int logical = SheetCircuits);
    void WriteValveGroups();
    void WriteTwoColumnNameGroup(int choiceCol, int lastCol, int groupId, int nameId, bool live);
    void WriteCircuitPipeGroup();
    // Header pieces: a title (row 3), a unit name or "turns" (row 4), a row-5 icon when asked,
    // the borders under rows 4 and 5, an alternately tinted group title, a collapsed group button.
    void HeaderTitle(int col, int textId);
    void HeaderUnit(int col, int quantity);
    void HeaderTurns(int col);
    void HeaderIcon(int col, int icon, bool when);
    void HeaderBorders(int col1, int col2);
    void AlternatingGroup(int firstCol, int lastCol, int textId);
    void CollapsedGroupButton(int col, int first, int last, int keep1 = 0, int keep2 = 0);
    bool m_bLightGroup = true;
    // What the Circuits and Inj. circ. sheets share. The columns of a module row's head: the
    // range the shown module's row blanks (but the skipped columns), the cell holding the
    // module, its position, name and description.
    struct SModuleRowHead {
        int firstBlank, lastBlank;
        bool (*skip)(int col);
        int pointer, pos, name, desc;
    };
    // The row's palette (SetRowPalette), the blanked shown row, the module cell, the row icon,
    // the position (bold, blue for the index circuit) and the name and description edits; the
    // pattern left centred on the row's back colour, which is returned.
    quint32 WriteModuleRowHead(int row, CDS_HydroMod* module, bool isShown, const SModuleRowHead& cols);
    // The bottom borders of the rows that end modules, gathered while the rows are filled and
    // written after them: one range for each run of adjacent rows in one colour.
    class CBottomBorders {
    public:
        void Add(int row, quint32 colour);
        // Over each column range (first, last) of every run.
        void Write(CSheetHMCalc& sheet, std::span<const std::pair<int, int>> ranges) const;

    private:
        struct SRun {
            int first, last;
            quint32 colour;
        };
        std::vector<SRun> m_Runs;
    };
    // The sheet's rows: the module rows from kFirstModuleRow on, with as many more as the
    // printout gives the accessories of each module's pipe (pipeOf, null for none) beyond one.
    int ModuleSheetRows(const QList<CDS_HydroMod*>& order, CPipes* (*pipeOf)(CDS_HydroMod*)) const;
    // Fills the module rows from kFirstModuleRow on (fillRow: the rows a module used) and ends
    // each with a bottom border over the ranges, neutral under the shown module, else light
    // grey; the shown module is followed by a spacer row (given to spacer, when there is one).
    // The borders go in once the rows are filled. The row after the last module's.
    int FillModuleRows(const QList<CDS_HydroMod*>& order, std::span<const std::pair<int, int>> borderRanges,
                       const std::function<int(int row, CDS_HydroMod* module, bool isShown)>& fillRow,
                       const std::function<void(int spacerRow)>& spacer = nullptr);
    // Balancing valves that all measure by signal need no plain Dp column; none by signal, no
    // signal column (nothing without balancing valves).
    void ShowBvDpColumns(int bvRows, int signalRows, int dpCol, int signalCol);
    int FillCircuitsRow(int row, CDS_HydroMod* module, bool isShown, bool frozen, int* bvRows, int* signalRows);
    void FillTerminalUnit(int row, CDS_HydroMod* module, bool frozen);
    void FillCircuitValves(int row, CDS_HydroMod* module, bool frozen, int* bvRows, int* signalRows);
    // The control valve the sheet shows (Circuits: the primary side's, Inj. circ.: the secondary
    // side's) and its actuator in the sheet's columns; nothing for a module without one.
    void FillControlValve(int row, CDS_HydroMod* module, bool frozen, int logical = SheetCircuits);
    void FillActuator(int row, CDS_HydroMod* module, bool frozen, int logical = SheetCircuits);
    // An actuator's power supply and input signals as its cells show them; while a build runs,
    // worked out once per actuator (a network's circuits share a few).
    struct SActuatorTexts {
        QString powerSupply;
        QString inputSignals;
    };
    SActuatorTexts ActuatorTexts(const CDB_ElectroActuator& actuator);
    void FillCircuitPipe(int row, CDS_HydroMod* module, CPipes* pipe, bool frozen);
    // A value cell the user types into: an edit cell, or static (bold when frozen) when frozen,
    // printing or exporting.
    void WriteInputValue(int col, int row, int quantity, double value, bool frozen, quint32 back);
    // A product's name as a one-entry pick list, or static text when frozen, printing or exporting.
    void WriteProductCell(int col, int row, const QString& name, quintptr param, bool frozen, bool locked);
    SCircuitScan m_CircScan;

    // Inj. circ. sheet pieces: the layout's scan (valves, pipes) and the common series of the
    // children's secondary pipes, read by the fill.
    void ScanInjection(CDS_HydroMod* module);
    void WriteInjectionGroups();
    void WriteInjectionSideGroups();
    void WriteInjectionBvGroup();
    void WriteInjectionPipeGroup();
    int FillInjectionRow(int row, CDS_HydroMod* module, bool isShown, bool frozen, int* bvRows, int* signalRows);
    void FillInjectionSecondary(int row, CDS_HydroMod* module, bool frozen);
    void FillInjectionBv(int row, CDS_HydroMod* module, bool frozen, int* bvRows, int* signalRows);
    void FillInjectionPipe(int row, CDS_HydroMod* module, bool frozen);
    // A list cell of a secondary pipe: with its one entry, or none; static text (bold when
    // frozen) when frozen, printing or exporting.
    void WritePipeListCell(int col, int row, const QString& text, quintptr param, bool frozen, bool bold);
    SCircuitScan m_InjScan;
    CTable* m_pCommonSecondarySeries = nullptr;

    // Measurement sheet pieces. A row entry is a module and its side (0 primary, 1 secondary).
    struct SMeasRow {
        CDS_HydroMod* hm;
        int side;
    };
    // The shown module's entries, then its children's, in rank order; children get a
    // secondary entry only when asked.
    QList<SMeasRow> MeasRowEntries(bool childSecondary) const;
    // The catalogue valve whose design data the row shows, or null: the balancing valve's, the
    // control valve's, the instrument's valve description's (on the secondary side only the
    // secondary balancing valve's, and for the diagnostic sheet the description's after it).
    const CDB_KelProduct* MeasRowValve(const SMeasRow& r, bool diagnostic) const;
    // The index of the record the row shows, -1 for none (the filter of the main frame's
    // measurement period; the diagnostic sheet dates by the balancing first).
    int ChooseMeasRecord(const SMeasRow& r, bool diagnostic) const;
    // The design part's valve text: the catalogue name, else the hand description with "*" in
    // the manual-valve colour.
    void WriteMeasValveText(int col, int row, CDS_HydroMod* hm, const CDB_KelProduct* valve);
    void WriteMeasGroups(bool dpGroup, bool tempGroup, bool powerGroup);
    void WriteMeasTitles();
    void WriteMeasRowStart(const SMeasRow& r, int row, int lastCol, int pointerCol, bool secondaryFollows,
                           const QList<std::pair<int, int>>& groups);
    // The group borders under the headers, the row count (the entries between the five header
    // rows and a closing row) and, on screen, the selectable rows; returns the row count.
    int StartMeasSheet(CSheetDescription& d, const QList<std::pair<int, int>>& groups, int entries);
    // The design presetting: the valve's own setting text, else the module's presetting; on the
    // secondary side the secondary valve's.
    static QString MeasDesignPresetting(const SMeasRow& r, const CDB_KelProduct* valve);
    void FillMeasDesign(const SMeasRow& r, int row, const CDB_KelProduct* valve, bool* signal, bool* other);
    void FillMeasRecord(const SMeasRow& r, int row, int record);
    void FillMeasFlowAndTemps(CDS_HydroMod* hm, int row, int record);
    // A setting with the digits given and the decimals of the valve's characteristic (whole
    // steps without trailing zeros); defaultDecimals without characteristic.
    static QString MeasSetting(double value, int digits, const CDB_KelProduct* valve, int defaultDecimals);
    // (ratio - 100) with 3 significant digits, "0" for what rounds to nothing.
    static QString MeasDeviation(double ratio);
    // The catalogue valve the record's m_KelPID names, or null.
    static const CDB_KelProduct* MeasRecordValve(CDS_HydroMod* hm, int record);
    void WriteDiagHeaders();
    void FillDiagDesign(const SMeasRow& r, int row, const CDB_KelProduct* valve);
    void FillDiagRecord(const SMeasRow& r, int row, int record, int children);

    bool m_bInitialized = false;
    std::array<QList<int>, 5> m_arExpandedGroups;
    std::array<QPoint, 5> m_arTopLeftCell;
    bool m_bForPrint = false;
    bool m_bForExport = false;
    bool m_bSummarySheet = false;
    int m_lAnchorRow = 0;
    short m_nActiveSheet = 1;
    int m_lEditRow = 0, m_lEditCol = 0;
    QString m_strEditText;
    double m_dEditValue = 0;
    bool m_bEditPending = false;
    bool m_bKvsEditShown = false;
    // The text the edited cell showed when its editor opened, and whether the edit was applied:
    // an edit that ends neither applied nor pending shows the stored value again.
    QString m_strEditShown;
    bool m_bEditApplied = false;
    // The cell the user moved to when leaving applied an edit (its module and column): the
    // rebuild that follows makes it the active cell, so that the next key is typed there.
    QString m_strMoveToModule;
    int m_iMoveToCol = 0;
    int m_iModuleIndex = 0;
    CTable* m_pCommonSupplySeries = nullptr;
    CTable* m_pCommonReturnSeries = nullptr;
    CTable* m_pCommonCircuitSeries = nullptr;
    CDataBase* m_pProductDB = nullptr;
    CKelDatastruct* m_pProjectDB = nullptr;
    CTable* m_pDNTable = nullptr;
    CDS_HydroMod* m_pHM = nullptr;
    bool m_bReverseReturn = false;
    CViewDescription m_ViewDescription;
    std::map<int, CResizingColumnInfo*> m_mapResizing;
    std::map<int, std::map<int, int>> m_mapColumnWidths;
    SavedState m_SavedState;
    // The marked modules by ID: a module deleted meanwhile (its address reused) is never taken
    // for a marked one.
    QStringList m_vecMarkedModules;
    SRowPalette m_RowPalette = kNormalPalette;
    // The modules the rows name, by ID (cell parameter = index + 1), and each ID's index there.
    QStringList m_RowModuleIDs;
    QHash<QString, int> m_RowModuleIndex;
    // The rows of the module being built (RowOrder), kept for the build only.
    QList<CDS_HydroMod*> m_BuildRows;
    const CDS_HydroMod* m_pBuildRowsOf = nullptr;
    // The texts of the actuators met by the build running, kept for that build only.
    std::map<const CDB_ElectroActuator*, SActuatorTexts> m_BuildActuatorTexts;
    ModifierSource m_ModifierSource = nullptr;

    // Editing pieces.
    struct SEditChoice {
        CPipes* m_pPipe = nullptr;
        CHMComponent* m_pComponent = nullptr;
        bool IsNull() const { return !m_pPipe && !m_pComponent; }
    };
    // The cell's text as the user sees it: the open editor's, else the cell's; and written so.
    QString EditedText(int col, int row);
    void SetEditedText(int col, int row, const QString& text);
    void CaptureNumber(int col, int row, const QString& typed);
    void RestoreKvsList(CDS_HydroMod* module, int row);
    // Message 2863 with the shown module's ID (or the given module's; null: the network root).
    void PostRefresh();
    void PostRefreshFor(CDS_HydroMod* module);
    void ConnectDragNotification();
    // Drag pieces: each answers the row to select afterwards.
    int DragPosition(CDS_HydroMod* selected, int targetRow);
    int DragAccessories(int col, int row, int targetRow, CDS_HydroMod* selected, bool* recompute);
    int DragFill(int col, int row, int targetRow, bool* recompute, bool* rebuild);
    // A list cell dragged without a pick made in it carries what it shows: the dragged row's
    // own pipe segment or valve becomes its choice.
    void DragRecordOwnChoice(int col, int row);
    // The module's pipe segment at the location, null when absent (the circuit pipe only for a
    // circuit or an injection module, the secondary pipe only for a circuit).
    static CPipes* PipeAtLocation(CDS_HydroMod* hm, int location);
    // The text id of the question DeleteSelectedModules asks and its %1; 0 when none applies.
    int DeleteQuestion(const QList<int>& rows, bool shownSelected, QString* arg);
    bool ToggleCircuitOption(int col, int row);
    bool OnColumnGroupClick(int col, int row);
    void OnColumnWidthEvent();
    QString TipText(int col, int row, bool* give);
    bool ApplyDistribution(int col, CDS_HydroMod* module, int row, bool* done);
    bool ApplyCircuits(int col, CDS_HydroMod* module, int row, bool* done);
    bool ApplyInjection(int col, CDS_HydroMod* module, int row, bool* done);
    void ApplyDescription(int row, int sheetCol, CDS_HydroMod* module);
    void ApplyPipeSeries(CDS_HydroMod* module, int location);
    void ApplyPipeSize(CDS_HydroMod* module, int location);
    void ApplyControlValve(CDS_HydroMod* module, bool primary);
    void ApplyKvs(CDS_HydroMod* module, int col, int row, bool primary);
    void ApplyActuator(CDS_HydroMod* module, bool primary);
    // The number captured, in SI of the quantity.
    double EditSI(int quantity) const;
    SEditChoice m_EditChoice;
    std::map<std::tuple<int, int, int>, SEditChoice> m_ListChoices;
    QPointer<QObject> m_pRefreshTarget;
    // The module the open pick list serves, by ID.
    QString m_PopupModuleID;
    // The cells' pick list, made anew by each interactive build.
    std::unique_ptr<CDlgComboBoxHM> m_pDlgComboBoxHM;
};
