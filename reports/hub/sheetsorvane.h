#pragma once
// The grid of one pre-assembled hub (CDS_HmHub) while the hub dialog configures it: in hub mode
// five header rows and the hub's own row (main valves, Dp controller), in station mode five
// header rows and one row per station by position. Both modes build the same 53-column frame;
// the mode, the hub's selection mode (0 flow, 1 flow and loop Dp, 2 loop details, 3 direct
// selection) and the chosen products decide which column groups exist and show.
//
// Invariant: data rows start at row 6 and keep their module as the parameter of column 53, which
// is always hidden; header rows and column 53 are colour-fixed (0x780). Every rebuild starts from
// a grid the view emptied; Init builds the frame, the fills write the rows. An edit waits as the
// pending change of one cell (cleared by every Init) until the cell is left or Enter is pressed;
// an applied change computes the row's network, refreshes the view and the dialog's Select
// button. While the hub dialog waits for the application only the group buttons react. GUI
// thread only.

#include "ui/ssheet.h"

#include <QList>

#include <memory>
#include <variant>

class CDB_Actuator;
class CDB_HubStaValv;
class CDB_Pipe;
class CDB_StringID;
class CDS_HmHub;
class CDS_HmHubStation;
class CDS_HydroMod;
class CDataBase;
class CDlgComboBoxHM;
class CDlgHubCvCB;
class CRViewSSelHub;
class CTable;
struct CGridDragDropNotify;
struct CGridTextTipNotify;

class CSSheetSorvane : public CSSheet {
    Q_OBJECT
public:
    enum : int { kColumns = 53, kHeaderRows = 5, kFirstDataRow = 6, kModuleCol = 53 };
    // The background of highlighted rows, RGB(249, 203, 153).
    static constexpr quint32 kHighlight = 0x99CBF9;

    explicit CSSheetSorvane(QWidget* parent = nullptr);
    ~CSSheetSorvane() override;

    // The base's creation; 1 when the grid window exists.
    int Create(quint32 style, const QRect& rect, QWidget* parent, int id) override;

    using CSSheet::Init;
    // The frame for the hub (null: nothing shown) in hub mode (true) or station mode; the groups
    // the user left expanded are expanded again.
    void Init(bool hubMode, CDS_HmHub* hub);
    // The hub row (row 6) of the hub sheet; nothing without hub.
    void FillHubRow();
    // The station rows of the station sheet, by position; nothing without hub.
    void FillStationRows();
    // The hub sheet's master button (2, 2) follows the group buttons of both sheets: all folded
    // state 1, all expanded 0, none removes it.
    void SyncMasterButton(CSSheetSorvane* stationSheet);
    // Highlights the row (when it has a module) instead of whatever was highlighted; a row
    // already highlighted changes nothing.
    void HighlightRow(int row);

    // The module of a data row; null for header and empty rows.
    CDS_HydroMod* GetModuleAtRow(int row);
    // The component location the cell stands for (eBVprim, eDpC, eCV, ePipePrim); 0 for none.
    int GetLockLocation(int col, int row);
    // A row whose module is a circuit (bModule false).
    bool IsCircuitRow(int row);
    // The cells a user will type or choose in (station sheet only).
    bool IsEditableCell(int col, int row);

    CDS_HmHub* GetHub() const { return m_pHub; }
    bool IsHubMode() const { return m_bHubMode; }
    // The hub is a copy of a stored hub being modified: the red shades.
    bool IsEditingStoredHub() const { return m_bEditingStoredHub; }
    // The colour (0x00BBGGRR) of the index-th group written (0 first) of a sheet.
    static quint32 GroupColour(bool hubMode, bool editingStored, int index);
    // The expand/collapse buttons whose group the user left expanded, for this sheet's mode.
    QList<int>& ExpandedGroups() { return m_bHubMode ? m_ExpandedHub : m_ExpandedStation; }

    // ---- editing (sheetsorvane_edit.cpp) ----------------------------------------------------
    // The view that is refreshed after an applied change (not owned; null: no refresh).
    void SetHubView(CRViewSSelHub* view) { m_pView = view; }
    // A click: the group buttons of row 2 (the hub sheet's master button folds or unfolds every
    // group of both sheets), then the clicked cell becomes the pending cell. True when the view
    // must lay the sheets out again.
    bool OnCellClicked(int col, int row, CSSheetSorvane* other);
    // Column 39 of a control valve given by its Kvs becomes a typed number cell.
    void OnCellDblClicked(int col, int row);
    // Reads the edited cell into the pending change: text, a number in the user's unit (empty
    // counts as 0; an unreadable text empties the cell unless it reads once an exponent mark or
    // a sign is dropped, then it stays and nothing is pending) or a list cell's value as the row's
    // station holds it.
    void OnEditChange(int col, int row);
    // Applies what is pending; 1 keeps the active cell, 0 lets it move to the new cell.
    int OnLeaveCell(int col, int row, int newCol, int newRow);
    // Enter (13) applies the active cell's edit.
    void OnKeyDown(int key);
    // The cell's editor closed without a move (the user went to the other sheet or another
    // control, or pressed Esc): what was typed is applied as on leaving the cell, or, taken
    // back (unchanged), nothing stays pending.
    void OnEditEnded(int col, int row, bool changed);
    // Opens the in-cell list of the column for the row's module (nothing for other columns); the
    // list writes its choice itself, so nothing is pending afterwards.
    void OnComboDropDown(int col, int row);
    // One editable cell dragged down its column: its value goes to every row of the range;
    // anything else changes nothing. 1 when the drop was taken.
    int OnDragDrop(const CGridDragDropNotify& n);
    // The tip of a data cell: the hub's flow limit warning in column 6 of the hub sheet, else
    // the cell's text, at its measured width.
    void OnTextTipFetch(CGridTextTipNotify& tip);
    // The check box of column 3: ticked is in service. A change computes the station's network.
    void SetStationInService(int col, int row, bool ticked);
    // The pending change written into the row's hub or station (SI values) when (col, row) is the
    // cell it was made for; true when the model changed and was computed. The dialog's Select
    // button follows in every case.
    bool ApplyPendingChange(int col, int row);
    // The master button: every group expanded (true) or folded (false), then the button toggled.
    bool ToggleAllGroups();
    void ExpandAllGroups();
    void CollapseAllGroups();
    bool HasPendingChange() const { return m_bPendingChange; }
    // The station whose flow cell holds a typed flow not yet applied, with that flow (m3/s);
    // null when no flow is pending.
    CDS_HmHubStation* GetPendingStationFlow(double& q);
    // What is typed into a cell and not yet applied is applied as Return applies it.
    void CommitPendingEdit();
    // A pop-up's choice is already in the module: computed and refreshed.
    void OnSpreadComboClosed(QWidget* popup, bool result) override;

protected:
    // The hub view brings the cell moved to into sight.
    void OnUserMovedActiveCell() override;

private:
    // The value of a station's list cell, read from the row's station (not from the cell) and
    // typed by its column: the balancing type (14), the control type (15), the station valve
    // (16), the actuator (22), the station whose loop control valve is copied (35), the Kvs (39),
    // the loop pipe's series (43) or size (44). A value is applied to its own column only.
    struct SCtrlType { int type; };
    struct SKvs { double kvs; };
    using TListValue = std::variant<std::monostate, CDB_StringID*, SCtrlType, CDB_HubStaValv*, CDB_Actuator*,
                                    CDS_HmHubStation*, SKvs, CTable*, CDB_Pipe*>;
    struct SListChoice {
        int col = 0; // the column it was read from; 0: none
        TListValue value;
        bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    };
    // The value of the list cell; empty for any other cell, the hub row and a value the row lacks.
    SListChoice ReadListChoice(int col, int row);
    // The pending choice's value for the column when it was read there as that type; else null.
    template<class T> const T* PendingChoiceFor(int col) const
    {
        return m_PendingChoice.col == col ? std::get_if<T>(&m_PendingChoice.value) : nullptr;
    }

    struct SColumn {
        int col;
        int titleId;   // 0: no title
        int quantity;  // -1: unitTextId or nothing
        int unitTextId;
        int icon;      // 0: none
    };
    void BuildFrame();
    void SetFrameSizes();
    void WriteGroup(int first, int last, int titleId, const QList<SColumn>& columns);
    void WriteGroups();
    void ArrangeHubColumns();
    void ArrangeStationColumns();
    void AddGroupButton(int col, int first, int last, int keepFirst, int keepLast);
    void BeginFill(QList<int>* highlighted);
    void EndFill(const QList<int>& highlighted, int groupCol1, int groupCol2);
    void WriteHubValves();
    void WriteHubWithDpC(CData* partner, CData* measuring);
    void WriteBvValues(int row, CDS_HydroMod* module, bool hubRow);
    void WriteStation(int row, CDS_HydroMod* station);
    void WriteStationFlows(int row, CDS_HydroMod* station);
    void WriteStationReturnValve(int row, CDS_HydroMod* station);
    void WriteLoopCv(int row, CDS_HydroMod* station);
    void WriteLoopPipe(int row, CDS_HydroMod* station);
    void HideEmptyCollapsible();
    void DrawBottomLine();
    // Static texts and values of a data cell in pattern 3, black unless red.
    void PutText(int col, int row, const QString& text, bool red = false);
    void PutValue(int col, int row, int quantity, double value, bool red = false);
    void PutList(int col, int row, const QString& text, quintptr param);
    // Editing helpers (sheetsorvane_edit.cpp).
    bool ToggleGroupButton(int col);
    void ReadPendingNumber(int col, int row, const QString& typed);
    void RestoreKvsList(int col, int row);
    int DropDownKind(int col, CDS_HydroMod* module) const;
    bool ApplyName(CDS_HydroMod* module, bool hub);
    bool ApplyHubChange(int col);
    // A stored text that changes nothing else: the cell shows it, as no refill follows.
    void ShowStoredText();
    bool ApplyStationChange(int col, CDS_HydroMod* station);
    bool ApplyStationValue(int col, CDS_HydroMod* station);
    bool ApplyStationChoice(int col, CDS_HydroMod* station);
    bool ApplyKvs(CDS_HydroMod* station);
    bool ApplyPipeChoice(int col, CDS_HydroMod* station);
    bool CopyAccessoriesDown(int sourceRow, int first, int last);
    void AfterChange(CDS_HydroMod* module);
    CRViewSSelHub* m_pView = nullptr; // not owned
    bool m_bDeferCompute = false;     // a drag fill computes once, after its last row
    std::unique_ptr<CDlgComboBoxHM> m_pListPopup;
    std::unique_ptr<CDlgHubCvCB> m_pCvPopup;
    bool m_bPendingChange = false;
    bool m_bHubMode = false;
    bool m_bEditingStoredHub = false;
    bool m_bTypedKvs = false;
    int m_iPendingRow = 0, m_iPendingCol = 0;
    double m_dPendingNumber = 0;
    QString m_strPendingText;
    SListChoice m_PendingChoice;       // a list cell's value; pointers not owned
    CDataBase* m_pTADB = nullptr;      // not owned
    CDataBase* m_pTADS = nullptr;      // not owned
    CDS_HmHub* m_pHub = nullptr;       // not owned
    QList<int> m_ExpandedHub;
    QList<int> m_ExpandedStation;
    int m_iGroupsWritten = 0;
    // The station sheet's indicators of the last fill (settle the product-dependent columns).
    struct SFillIndicators {
        bool allBvc = true, someBvc = false, someKvSignal = false, noLoopCv = true, allOnOff = true,
             someCatalogueCv = false;
    } m_Fill;
};
