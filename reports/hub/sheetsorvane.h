#pragma once
// The grid of one pre-assembled hub (CDS_HmHub) while the hub dialog configures it: in hub mode
// five header rows and the hub's own row (main valves, Dp controller), in station mode five
// header rows and one row per station by position. Both modes build the same 53-column frame;
// the mode, the hub's selection mode (0 flow, 1 flow and loop Dp, 2 loop details, 3 direct
// selection) and the chosen products decide which column groups exist and show.
//
// Invariant: data rows start at row 6 and keep their module as the parameter of column 53, which
// is always hidden; header rows and column 53 are colour-fixed (0x780). Every rebuild starts from
// a grid the view emptied; Init builds the frame, the fills write the rows. The sheets are
// read-only: no cell applies a change to the model. GUI thread only.

#include "ui/ssheet.h"

#include <QList>

class CDS_HmHub;
class CDS_HydroMod;
class CDataBase;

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

private:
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
    bool m_bPendingChange = false;
    bool m_bHubMode = false;
    bool m_bEditingStoredHub = false;
    bool m_bTypedKvs = false;
    int m_iPendingRow = 0, m_iPendingCol = 0;
    double m_dPendingNumber = 0;
    QString m_strPendingText;
    CData* m_pPendingObject = nullptr; // not owned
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
