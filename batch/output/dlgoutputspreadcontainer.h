#pragma once
// The widget that holds one grid of an output of the tools pane. It turns column definitions
// with ids, group-title rows, header rows, data rows written from a message, filters and text
// tips into grid operations, and reports the grid's events to its output.
//
// Invariant of the grid's layout: column 1 is hidden and its cell parameter in each row holds
// the row's kind bits (RK_...); columns 2..N-1 are the header and data columns in display
// order; column N is the filler (created hidden). Rows from the top: the margin row (when on),
// one row per title row in ascending id order, the header rows m_iFirstHeaderRow ..
// m_iLastHeaderRow, the data rows (data row n is grid row m_iLastHeaderRow + n) and the empty
// input row (when on). Column ids are 0 or more. Refusals (no grid, negative or undefined ids,
// rows outside the grid or of the wrong kind, a definition without width, a kind outside 0..3)
// answer false, change nothing and show nothing. GUI thread only.

#include "batch/output/dlgoutputhelper.h"
#include "platform/ui/ssgrid.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QWidget>

#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct CGridTextTipNotify;

// Row kind bits in the column-1 parameter.
enum : quint32 {
    RK_BLOCKED = 0x01,      // written while output was blocked, shown at ReleaseOutput
    RK_FILTERED = 0x02,     // with RK_BLOCKED: a filter hid the row when written
    RK_MARGIN = 0x04,
    RK_TITLE = 0x08,
    RK_HEADER = 0x10,
    RK_DATA = 0x20,
    RK_EMPTY_INPUT = 0x40,  // always with RK_DATA
};

// The grid's child id inside the container.
constexpr int OUTPUT_GRID_ID = 1022;

class CDlgOutputSpreadContainer : public QWidget, public CMessageManager {
    Q_OBJECT
public:
    // Event bits of the handlers.
    enum : qint16 {
        NE_DBLCLICK = 1,
        NE_CLICK = 2,
        NE_RCLICK = 4,
        NE_EDITMODE = 8,
        NE_CLIPBOARD = 16,
        NE_KEYDOWN = 32,
    };
    // Who hears the grid's events; the first argument is the output index, the column id is -1
    // over a grid column without id, rows are grid rows. The parameter cells (one per data
    // column of kind 3, in id order, with the clicked row's values) live for the call only.
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        using ParamCells = std::vector<std::unique_ptr<DlgOutputHelper::CCellParam>>;
        virtual void OnCellDoubleClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) = 0;
        virtual void OnCellClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) = 0;
        virtual void OnCellRightClick(int outputId, int columnId, int row, int x, int y, const ParamCells& params) = 0;
        virtual void OnEditModeChange(int outputId, int columnId, int row, bool starts) = 0;
        virtual void OnClipboardKey(int outputId, int shortcut) = 0;
        virtual void OnGridKeyDown(int outputId, int virtualKey) = 0;
        // A key typed into an input cell of the grid while cell editing is off; true when the
        // handler has let the cell be edited now (the key then goes into it).
        virtual bool OnTypingRefused(int /*outputId*/) { return false; }
    };

    struct sTitleRow {
        double m_dHeight = -1.0;
        std::map<qint32, DlgOutputHelper::CColumnDef> m_mapGroups;
        std::map<qint32, QString> m_mapTexts;
    };

    // Makes the grid at once (it fills the widget) and sets it up (InitGrid).
    CDlgOutputSpreadContainer(int outputId, QWidget* parent = nullptr);
    ~CDlgOutputSpreadContainer() override;

    CSSheet* GetSheet() const { return m_pSheet; }
    int GetOutputId() const { return m_iOutputId; }

    // For each of the six event bits in the mask the handler replaces the earlier one (not owned).
    void RegisterNotificationHandler(INotificationHandler* handler, qint16 mask);
    // Removes the first entry holding the handler.
    void UnregisterNotificationHandler(INotificationHandler* handler);
    // Forgets definitions, cells, title rows and tips, every setting back to its start, and sets
    // the grid up anew; the handlers stay.
    void Reset();

    // Columns. A header and a data definition of one id share one grid column; the one added
    // second takes the first one's widths.
    bool AddHeaderColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def);
    bool AddDataColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def);
    bool RemoveColumn(qint32 columnId);
    bool SetHeaderFont(qint32 columnId, const DlgOutputHelper::CFontDef& font);
    bool SetColumnFont(qint32 columnId, const DlgOutputHelper::CFontDef& font);
    bool SetColumnWidth(qint32 columnId, double width);
    bool SetColumnWidthInPixels(qint32 columnId, int pixels);
    bool GetColumnWidth(qint32 columnId, double* width) const;
    bool GetColumnWidthInPixels(qint32 columnId, int* pixels);
    bool GetColumnIndex(qint32 columnId, int* gridColumn) const;
    // Stretch mode: the filler is hidden and the stretchable data columns share the free width.
    void SetStretchColumns(bool on);
    // The stretch flag alone (the filler keeps its state): the next fit shares the width.
    void SetStretchFlag(bool on) { m_bStretchColumns = on; }

    // Title, margin and header rows.
    bool AddTopMarginRow(double height);
    bool AddGroupTitle(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CColumnDef& def, const QString& text);
    bool SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CFontDef& font);
    bool SetTitleRowHeight(qint32 titleRowId, double height);
    void SetHeaderRowCount(int count);
    bool FreezeHeaderRows(bool on);
    // Header row numbers count from 1.
    bool SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height, bool underline);
    // The empty input row stays after the data rows; stored even without a grid.
    void SetEmptyRowAtEnd(bool on);

    // Column resizing with the mouse, through the grid's sheet description: false without it.
    // Resizable columns are grid columns 2..N-1 that show a column id, over rows of the grid.
    bool EnableColumnResizing(bool on);
    bool AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2);
    bool ResetColumnResizing();

    // Redraw and blocked output: rows written while blocked stay hidden until ReleaseOutput.
    bool DisableRedraw();
    bool EnableRedraw(bool refit);
    bool IsRedrawDisabled() const { return m_bRedrawDisabled; }
    void BlockOutput() { m_bOutputBlocked = true; }
    void ReleaseOutput();

    // Data rows. dataRow -1 appends (before the empty input row); an existing row is written over.
    bool AddMessageRow(DlgOutputHelper::CMessageBase* message, DlgOutputHelper::CFilterList* filters, int dataRow,
                       bool scrollToEnd);
    void ClearData(bool resetAll);
    // Data rows, the empty input row not counted; -1 without grid.
    int GetRowCount() const;
    int GetTotalRows() const;
    bool IsDataRow(int dataRow) const;
    // The row's cells by column id, made for the caller (who then owns them); only those of the
    // columns up to lastColumnId (a pass over the input needs no result cell).
    using RowCells = std::map<qint32, std::unique_ptr<DlgOutputHelper::CCellBase>>;
    static constexpr qint32 kAllColumns = std::numeric_limits<qint32>::max();
    bool GetFirstRow(RowCells& cells, int* dataRow, qint32 lastColumnId = kAllColumns);
    bool GetNextRow(RowCells& cells, int* dataRow, qint32 lastColumnId = kAllColumns);
    bool GetRow(RowCells& cells, int dataRow, qint32 lastColumnId = kAllColumns) const;
    // lastDataRow -1: the first row only.
    bool ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow);
    bool SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow, int lastDataRow, quint32 colour,
                           bool fixed);
    void ApplyFiltersToAllRows(DlgOutputHelper::CFilterList* filters);
    // row - m_iLastHeaderRow for a row below the header rows, else -1.
    void GridRowToDataRow(int* row) const;
    bool ScrollToTop();

    // ---- Selection, editing and clipboard (grid rows count from 1 at the top) --------------------
    // Row highlight in m_crSelection from the first to the last mapped column; data rows only.
    bool SelectDataRow(int dataRow, bool scroll);
    bool SelectHeaderRow(int gridRow);
    // True with the row when exactly one data row is highlighted (-1 first).
    bool GetSelectedDataRow(int* dataRow);
    // Flags: 1 row highlights, 2 the block selection.
    bool SaveSelections(int flags);
    bool ClearSelections(int flags);
    bool RestoreSelections();
    // Block selection; the operations below it answer false while it is off.
    bool EnableBlockSelection(bool on, qint16 borderStyle, quint32 borderColour);
    bool HasSelection();
    bool GetSelectionGridRange(int* col1, int* row1, int* col2, int* row2);
    bool GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2);
    bool SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2);
    // The data rows between the first and the last block-selectable column.
    bool SelectAll();
    bool CollapseSelectionToAnchor();
    bool ClearSelection();
    bool SelectionHasText();
    bool IsPointInSelection(QPoint point);
    // Empties the block's data; types and colours stay.
    bool ClearSelectedCells();
    // Row selection by dragging in the column's handle zone.
    bool EnableRowSelection(bool on, qint32 columnId, quint32 colour);
    bool HasRowSelection();
    bool GetSelectedRowRange(int* dataRow1, int* dataRow2);
    // Deletes the selected rows; the empty input row is never deleted.
    void DeleteSelectedRows();
    // Editing permission and state.
    bool EnableCellEdit(bool on);
    bool IsCellEditEnabled() const;
    bool StartCellEdit();
    bool IsCellEditable(qint32 columnId, int dataRow, bool* editable) const;
    bool IsColumnPastable(qint32 columnId) const;
    // Clipboard texts of a grid range: tab text of the copy-flag columns (tabs between, CR LF
    // between rows, none at the end) and the spreadsheet XML document (every column a String
    // cell of style "s66", empty without the copy flag). False for a range outside the rows
    // before the empty input row.
    bool CopyRangeAsText(int col1, int row1, int col2, int row2, QString* text) const;
    bool CopyRangeAsSpreadsheetXml(int col1, int row1, int col2, int row2, QString* text) const;
    // The grid's own tab text of the range, every column included.
    bool ClipOut(int col1, int row1, int col2, int row2, QString* text) const
    {
        return m_pSheet && SSClipOut(m_pSheet, col1, row1, col2, row2, text);
    }
    // Pasting limits: a larger text is refused with status 6 and changes nothing.
    static constexpr int kMaxPasteRows = 10000;
    static constexpr int kMaxPasteFields = 200;
    static bool WithinPasteLimits(const QString& text);
    // Pastes tab text at the column and data row: 0 pasted, 1 row below 1, 2 no definition or
    // not a data column, 4 no field, 5 the column does not take pasting, 6 refused (by the grid
    // or the limits), 7 no grid or a negative column id. Empty fields are kept.
    int PasteText(const QString& text, qint32 columnId, int dataRow);
    // The grid cell under a screen point: its column id, data row (-1 above the data rows) and
    // grid row; false outside a column with an id.
    bool GetCellFromScreenPoint(QPoint screen, qint32* columnId, int* dataRow, int* gridRow) const;

    // Text tips: a copy of the cell, with the tip, is kept per grid row and column id; a second
    // tip for the same cell replaces the first.
    void AddCellTextTip(DlgOutputHelper::CCellBase* cell, int dataRow, const QString& tip);
    void ClearTextTips();
    // Tips are answered only while this is set (by the output dialog).
    bool m_bTextTips = false;
    // Height of new data rows (-1: the grid's default) and colour of highlighted rows.
    double m_dDataRowHeight = -1.0;
    quint32 m_crSelection = 0x99CBF9;

    // The layout operations the Parts above build on; public for the outputs built on them.
    bool AddRows(quint32 kind, int firstRow, int count, double height, bool insert);
    bool FormatRows(quint32 kind, int row1, int row2, int column);
    void FitColumns(bool scrollToEnd);
    // Stretched columns in a window narrower than their design give up the room their texts
    // leave free, in proportion to their design widths; false, and nothing changed, when the
    // texts need more than the room.
    bool ShrinkStretchColumnsTo(int room);
    // The columns' own widths widened to the texts of the rows not measured yet (all of them
    // after the rows above the data changed), the header rows wrapping.
    void WidenColumnsToTexts();
    // Rows a text was written into again: measured anew at the next fit.
    void NoteRewrittenRows(int row1, int row2);
    // The sheet's pattern a font definition's look ended in (WriteTextCell applies it again).
    void KeepTextPattern(const DlgOutputHelper::CFontDef& font, const CTextPattern* pattern);
    void LayoutTitleRows();
    // Rows just made (inserted or made anew) given their kind's formats and the height (-1: kept).
    void FormatNewRows(quint32 kind, int row1, int row2, double height);
    void EnsureEmptyLastRow();

    int FirstHeaderRow() const { return m_iFirstHeaderRow; }
    int LastHeaderRow() const { return m_iLastHeaderRow; }
    int HeaderRowCount() const { return m_iHeaderRowCount; }
    bool HasMarginRow() const { return m_bMarginRow; }
    int TotalWidth() const { return m_iTotalWidth; }
    // The grid's row and column counts; 0 without grid.
    int GridRows() const;
    int GridCols() const;
    // The kind bits of a grid row (0 outside the grid).
    quint32 RowKind(int row) const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Drops the grid's sheet description without letting it destroy the grid.
    void ForgetSheetDescription();
    using CColumnDef = DlgOutputHelper::CColumnDef;
    using CCellBase = DlgOutputHelper::CCellBase;

    void InitGrid();
    int FindColumnInsertPosition(qint32 columnId) const;
    void InsertGridColumn(qint32 columnId, int position);
    void RebuildGridColumns();
    void ApplyColumnCellProperties(int col1, int row1, int col2, int row2, const CColumnDef& def);
    void FormatColumnCells(int col1, int row1, int col2, int row2, const CColumnDef& def);
    void FormatDefinitionRows(const CColumnDef& def, int row1, int row2);
    void FormatEmptyInputRow(int row);
    bool WriteTextCell(const QString& text, int col, int row1, int row2, const DlgOutputHelper::CFontDef* font);
    void DrawColumnBorders(const CColumnDef& def, int row1, int row2);
    void SetRowKind(int row, quint32 keep, quint32 add);
    void MeasureTotalWidth();
    bool CompleteWidths(CColumnDef& def) const;
    void LayoutGroups(int titleRowIndex, int gridRow, sTitleRow& title);
    int TitleRowsAbove() const;

    // Data rows (rows part).
    bool DataColumnAt(qint32 columnId, const CColumnDef** def) const;
    bool IsDataGridRow(int row) const;
    int LastDataGridRow() const;
    void ApplyPreJobs(DlgOutputHelper::CMessageBase* message, int row);
    bool WriteMessageCell(const CCellBase& cell, const CColumnDef& def, int row);
    bool WriteBitmapCell(const DlgOutputHelper::CCellBitmap& cell, const CColumnDef& def, int row);
    bool ApplyFilters(int row, DlgOutputHelper::CFilterList* filters);
    bool ReadCell(DlgOutputHelper::CCellHolder& holder, int col, int row) const;
    void ShowLastDataRow();
    void OnTextTipFetch(CGridTextTipNotify& notify);
    // Editing part.
    void OnEditModeNotify(int col, int row, bool starts);
    void OnKeyPressNotify(CGridKeyNotify& n);
    // The question a key typed into the locked grid raises, asked once the key's handling has
    // ended; the keys typed until it was answered are dropped, and a Yes types the first one.
    void AskTypingIntoLockedGrid();
    void HighlightOnClick(int row);
    const CColumnDef* DataDefAtGridColumn(int gridColumn) const;
    bool CheckCopyRange(int& col1, int& row1, int& col2, int& row2) const;
    QString CopyCellText(int col, int row, bool xml) const;

    // Grid events.
    void OnGridEvent(const CMessageBlockHandle& block);
    void NotifyMouse(qint16 bit, int col, int row, int x, int y);
    qint32 ColumnIdAt(int gridColumn) const;
    INotificationHandler* HandlerOf(qint16 bit) const;

    int m_iOutputId;
    CSSheet* m_pSheet = nullptr;
    static constexpr size_t kKeptPatterns = 32;
    std::vector<std::pair<DlgOutputHelper::CFontDef, const CTextPattern*>> m_KeptPatterns;
    int m_iTotalWidth = 0;
    // The grid rows WidenColumnsToTexts measured, from 1, and the columns and header rows then;
    // the first and last of those rows written again since (0: none), measured at the next fit.
    int m_iMeasuredRows = 0;
    int m_iRewrittenFrom = 0;
    int m_iRewrittenTo = 0;
    int m_iMeasuredCols = 0;
    int m_iMeasuredHeaderEnd = 0;
    bool m_bStretchColumns = false;
    bool m_bRedrawDisabled = false;
    bool m_bOutputBlocked = false;
    bool m_bMarginRow = false;
    double m_dMarginRowHeight = -1.0;
    int m_iHeaderRowCount = 0;
    int m_iFirstHeaderRow = 0;
    int m_iLastHeaderRow = 0;
    bool m_bHeaderFrozen = false;
    bool m_bEmptyRowAtEnd = false;
    bool m_bTypingQuestionDue = false;
    QString m_strTypedFirst;
    int m_iRowIterator = 0;
    std::map<qint32, sTitleRow> m_mapTitleRows;
    std::map<qint32, CColumnDef> m_mapHeaderColumns;
    std::map<qint32, std::unique_ptr<CCellBase>> m_mapHeaderCells;
    std::map<qint32, CColumnDef> m_mapDataColumns;
    std::map<qint32, std::unique_ptr<CCellBase>> m_mapDataCells;
    std::map<int, std::map<qint32, std::unique_ptr<CCellBase>>> m_mapTextTips;
    std::map<qint16, INotificationHandler*> m_mapHandlers;
    std::map<int, qint32> m_mapGridColumns;
    CViewDescription m_ViewDescription;
    CResizingColumnInfo* m_pColumnResizing = nullptr;
    bool m_bColumnResizing = false;
    bool m_bRowSelection = false;
};
