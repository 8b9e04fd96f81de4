#pragma once
// The description of the grids of one window. CViewDescription holds one CSheetDescription per
// sheet id, in display order (the order the sheets are stacked and walked); each sheet
// description knows its grid and position, which of its rows form selectable items, the cell
// descriptions the window attached to cells (a cell's parameter is the object's id), the
// remarks shown as numbered footnotes under the sheet, a free integer store and the sheet's
// column resizing state.
//
// Invariants: every id of the display order has a description and the other way round; the
// selectable rows are ascending; a remark's footnote number is its place in the remark list
// plus one, and every cell marked with it ends with that number as " (n)".
// Failure: lookups answer null or -1, changes that do not apply answer false and change
// nothing. GUI thread only.

#include "ui/resizingcolumninfo.h"

#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class CSSheet;
class CSheetDescription;
class CViewDescription;

Q_DECLARE_LOGGING_CATEGORY(lcSheetDescription)

// What a result view attaches to a grid cell (a product cell, a button, a check box, a link).
// The result views derive their own kinds; the sheet description that holds one deletes it.
class CCellDescription {
public:
    CCellDescription(int kind, int col, int row, CSheetDescription* sheet)
        : m_iKind(kind), m_iCol(col), m_iRow(row), m_pSheetDescription(sheet)
    {
    }
    virtual ~CCellDescription() = default;

    int GetKind() const { return m_iKind; }
    int GetCol() const { return m_iCol; }
    int GetRow() const { return m_iRow; }
    CSheetDescription* GetSheetDescription() const { return m_pSheetDescription; }

protected:
    int m_iKind;
    int m_iCol;
    int m_iRow;
    CSheetDescription* m_pSheetDescription;
};

// Kinds of remarks: their footnote texts and looks are fixed (remark kinds table in the .cpp).
enum : int {
    REMARK_NOT_AVAILABLE = 1,
    REMARK_DELETED = 2,
    REMARK_FULL_OPENING = 4,
    REMARK_PROPORTIONAL = 8,
    REMARK_THREE_POINT = 16,
};

// Selection modes: an item is one row with its parameter in the one selection column, or
// rows-per-item rows with parameters in several selection columns.
constexpr int SD_ROW_MODE = 0;
constexpr int SD_ITEM_MODE = 1;

class CSheetDescription {
public:
    struct CRemark {
        int Kind = 0;
        int FirstCol = -1;
        int EndCol = -1;
        int Row = -1; // footnote row, -1 until written
        QList<QPoint> Cells; // (column, row) marked with the remark
    };

    // Made only by CViewDescription::AddSheetDescription: the control id is read from the grid.
    CSheetDescription(int id, CSSheet* grid, int x, int y, CViewDescription* owner);
    // Asks a remaining grid to destroy itself later; deletes the cell descriptions.
    ~CSheetDescription();
    CSheetDescription(const CSheetDescription&) = delete;
    CSheetDescription& operator=(const CSheetDescription&) = delete;

    // Back to the initial values; deletes the cell descriptions (id, grid, position stay).
    void Init();

    int GetSheetID() const { return m_iID; }
    int GetCtrlID() const { return m_iCtrlID; }
    CSSheet* GetSSheetPointer() const { return m_pGrid; }
    // The host deleting its grids itself clears it first: destruction then leaves it alone.
    void SetSSheetPointer(CSSheet* grid) { m_pGrid = grid; }
    CViewDescription* GetOwner() const { return m_pOwner; }
    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    void SetPosition(int x, int y) { m_iX = x; m_iY = y; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    int GetOwnerValue(int i) const { return i == 0 ? m_iOwnerValue[0] : i == 1 ? m_iOwnerValue[1] : -1; }
    void SetOwnerValue(int i, int value) { if (i == 0 || i == 1) m_iOwnerValue[i] = value; }
    CResizingColumnInfo* GetResizingColumnInfo() { return &m_Resizing; }

    // Sheet and selection area.
    void SetSelectionRange(int firstSelectableRow, int lastRow, int rowsPerItem, int selectionMode);
    int GetFirstSelectableRowBound() const { return m_iFirstSelectableRow; }
    int GetLastRow() const { return m_iLastRow; }
    int GetSelectionMode() const { return m_iSelectionMode; }
    // Count < 1 does nothing. The grid grows by count rows; recorded selectable: the item rows
    // of the new rows are listed; last row grows by count.
    void AddRows(int count, bool recordSelectable);
    // False when the pair leaves first selectable row..last row.
    bool AddSelectableRowRange(int row1, int row2);
    bool RemoveSelectableRow(int row);
    const QList<int>& GetSelectableRows() const { return m_SelectableRows; }
    // Visibility mode 0 any row, 1 rows the grid does not hide, others none; -1 when none.
    int GetFirstSelectableRow(int visibility);
    int GetLastSelectableRow(int visibility);
    // The listed row after (before) the row; -1 when none (see the .cpp for the area's ends).
    int GetNextSelectableRow(int col, int row, int visibility);
    int GetPrevSelectableRow(int col, int row, int visibility);
    // The first row of the item holding the row; -1 outside the area or any item.
    int GetItemFirstRow(int row) const;
    int GetRowsPerItem() const { return m_iRowsPerItem; }
    // Raise the grid's column count to the column when lower, then set the width.
    bool SetColWidth(int col, double width);
    bool SetColWidthInPixels(int col, int pixels);

    // Free integer store; Get answers false and 0 for a key not stored. The variable forms keep
    // pointer-sized values (a result sheet's chosen product cell) in the same store; the int
    // getter truncates such a value.
    void SetUserParam(int key, int value) { m_Params[key] = value; }
    bool GetUserParam(int key, int* value) const;
    void SetUserVariable(int key, qintptr value) { m_Params[key] = value; }
    bool GetUserVariable(int key, qintptr* value) const;

    void SetClickColumn(int col) { m_iClickCol = col; }
    int GetClickColumn() const { return m_iClickCol; }
    void SetHighlightColumns(int first, int last) { m_iFirstHighlightCol = first; m_iLastHighlightCol = last; }
    void GetHighlightColumns(int* first, int* last) const;
    int GetFirstHighlightColumn() const { return m_iFirstHighlightCol; }
    int GetLastHighlightColumn() const { return m_iLastHighlightCol; }
    // Row mode: the one selection column is replaced; other modes: appended unless present.
    void AddSelectionColumn(int col);
    int GetFirstSelectionColumn() const;
    int GetNextSelectionColumn(int col) const { return NearestSelectionColumn(col, true); }
    int GetPrevSelectionColumn(int col) const { return NearestSelectionColumn(col, false); }
    // Row mode: the first highlight column; otherwise the first selection column.
    int GetCellDescriptionColumn() const;

    // Cell descriptions. Add stores the next id (from 1) as the parameter of the object's cell
    // and owns the object; null gives 0.
    int AddCellDescription(CCellDescription* object);
    // The cell's object, through the fall-backs of the selection mode; null when none.
    CCellDescription* GetCellDescription(int col, int row);
    // Every object of the kind (-1 every one; below -1 none), appended in id order.
    void GetCellDescriptions(QList<CCellDescription*>& list, int kind) const;
    CCellDescription* FindCellDescription(int kind) const;
    CCellDescription* FindNextCellDescription(CCellDescription* object, int kind) const;
    bool RemoveCellDescription(CCellDescription* object);
    // Kind -1 deletes all and gives the next object id 1 again.
    void RemoveCellDescriptions(int kind);
    // Every object to the logging category lcSheetDescription (debug).
    void DumpCellDescriptions() const;

    // Remarks. AddRemark writes the cell's text followed by " (n)"; nothing without grid or text.
    void AddRemark(const QString& text, int col, int row, int kind, quint32 textColour);
    // The first row after the footnote lines written from first row on.
    int WriteRemarks(int firstRow, int firstCol, int endCol);
    void WriteRemarkLine(int kind, int number, int row, int firstCol, int endCol);
    // Removes a kind's footnote row and numbers and renumbers the later ones; false when the
    // kind has no remark.
    bool RemoveRemark(int kind);
    // Deletes the written footnote rows (they count as not written afterwards).
    void DeleteRemarkRows();
    void ClearRemarks() { m_Remarks.clear(); }
    const QList<CRemark>& GetRemarks() const { return m_Remarks; }
    // The footnote text id of a kind, 0 for a kind outside the table.
    static int RemarkTextId(int kind);

private:
    bool Qualifies(int row, int visibility);
    // The first listed row from the index on (step 1 up, -1 down) that qualifies, item mode asking
    // for a cell parameter in the column; -1 when none.
    int NearestListedRow(int col, qsizetype from, int step, int visibility);
    int NearestSelectionColumn(int col, bool after) const;
    void AppendItemRows(int row1, int row2);
    int CellDescriptionIdAt(int col, int row);

    QMap<int, qintptr> m_Params;
    QList<int> m_SelectionCols;
    QList<int> m_SelectableRows;
    std::map<int, std::unique_ptr<CCellDescription>> m_CellDescriptions;
    int m_iNextCellDescriptionID = 1;
    int m_iID;
    int m_iCtrlID = 0;
    QPointer<CSSheet> m_pGrid;
    int m_iX;
    int m_iY;
    CViewDescription* m_pOwner;
    int m_iFirstSelectableRow = 0;
    int m_iLastRow = 0;
    qint16 m_iRowsPerItem = 1;
    qint16 m_iSelectionMode = SD_ROW_MODE;
    int m_iClickCol = -1;
    int m_iFirstHighlightCol = -1;
    int m_iLastHighlightCol = -1;
    CResizingColumnInfo m_Resizing;
    QList<CRemark> m_Remarks;
    bool m_bVisible = true;
    int m_iOwnerValue[2] = {-1, -1};
};

class CViewDescription {
public:
    CViewDescription() = default;
    ~CViewDescription();
    CViewDescription(const CViewDescription&) = delete;
    CViewDescription& operator=(const CViewDescription&) = delete;

    // Null when the id exists. The id follows the id to follow when that one is registered,
    // else it goes last.
    CSheetDescription* AddSheetDescription(int id, int after, CSSheet* grid, int x, int y);
    CSheetDescription* GetSheetDescription(int id) const;
    bool HasSheetDescription(int id) const { return m_Sheets.count(id) != 0; }
    int GetCount() const { return int(m_Sheets.size()); }
    // The first in display order with the control id.
    CSheetDescription* FindSheetDescriptionByCtrlID(int ctrlId) const;
    // Walks by display order: null at the ends, for null or a description not in the order.
    CSheetDescription* GetFirstSheetDescription() const;
    CSheetDescription* GetLastSheetDescription() const;
    CSheetDescription* GetNextSheetDescription(const CSheetDescription* sheet) const;
    CSheetDescription* GetPrevSheetDescription(const CSheetDescription* sheet) const;
    void GetAllSheetDescriptions(QList<CSheetDescription*>& list) const;
    const QList<int>& GetDisplayOrder() const { return m_Order; }
    bool RemoveSheetDescription(int id);
    // The descriptions after the id (and its own when inclusive); nothing for an unknown id.
    void RemoveSheetsFrom(int id, bool inclusive);
    void RemoveAll();
    // The next (previous) selectable row in the sheet, else the first (last) selectable row of
    // the following (preceding) sheets; false with row -1 and no sheet when none.
    bool FindNextSelectableRow(CSheetDescription* sheet, int col, int row, int visibility, int* outRow,
                               CSheetDescription** outSheet) const
    {
        return FindSelectableRow(true, sheet, col, row, visibility, outRow, outSheet);
    }
    bool FindPrevSelectableRow(CSheetDescription* sheet, int col, int row, int visibility, int* outRow,
                               CSheetDescription** outSheet) const
    {
        return FindSelectableRow(false, sheet, col, row, visibility, outRow, outSheet);
    }
    // -1 when either is null, 2 the same one or the same y, 1 a below b, 0 a above b.
    static int ComparePositions(const CSheetDescription* a, const CSheetDescription* b);
    // Hands a grid mouse event to the column resizing of the first sheet of the grid.
    void OnMouseEvent(const CSSheet* grid, int kind, int col, int row, int x, int y);

private:
    bool FindSelectableRow(bool next, CSheetDescription* sheet, int col, int row, int visibility, int* outRow,
                           CSheetDescription** outSheet) const;

    std::map<int, std::unique_ptr<CSheetDescription>> m_Sheets;
    QList<int> m_Order;
};
