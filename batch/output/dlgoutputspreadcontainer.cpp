/*
 * Runs one output grid inside a widget and lets callers name columns by id instead of by position.
 * Grid column 1 is hidden and carries the row kinds, the last grid column is a filler, and the
 * defined columns sit between them. Header and data definitions live in two maps that share one
 * grid column per id; inserting or removing a column shifts both maps and then rebuilds the
 * reverse map the events use. Changes to columns, titles or header texts end in LayoutTitleRows,
 * which remakes the rows above the headers. FitColumns first widens columns to new texts, then
 * shares out the pane's width. Grid events arrive through event() and go to one handler per event
 * bit.
 */
#include "batch/output/dlgoutputspreadcontainer.h"

#include "platform/ui/gridlooks.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "ui/dialogext.h"
#include "ui/textpattern.h"

#include <QKeyEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

using namespace DlgOutputHelper;

namespace {

// The grid's cell style words and text pattern of the output grids.
constexpr quint32 kStaticStyle = 0xA20000;
constexpr quint32 kEditTextStyle = 0xA00004;
constexpr quint32 kEditNumberStyle = 0x900004;
constexpr int kEditTextLength = 31;
constexpr int kOutputPattern = 5;
// Property bits of the fixed cells: the margin row, column 1, the filler and title cells.
constexpr quint32 kMarginProps = 0x3D80;
constexpr quint32 kColumnOneProps = 0x3F80;
constexpr quint32 kFixedProps = 0x780;
// Bits a row keeps when it is formatted again: the blocked-output marks and the bits above the
// row kinds.
constexpr quint32 kKeepBlocked = RK_BLOCKED | RK_FILTERED | ~quint32(0x7F);
// The grid events the container hears: mouse move, left down, double click, left up, right
// down, capture changed, clipboard shortcut, key down, keyboard selection.
constexpr int kGridEventMask = 0x11DF;
// Text tips: mode, delay, background (COLORREF), text colour.
constexpr int kTipMode = 2;
constexpr int kTipDelayMs = 250;
// A COLORREF keeps blue in its high byte, so 0xC4FFFF is red 255, green 255, blue 196: a pale
// yellow.
constexpr quint32 kTipBack = 0xC4FFFF;

} // namespace

// The grid must exist before its signals are connected, and InitGrid comes last because it sets
// options and registers the container on that grid. With the container as connection context, Qt
// drops the connections when it goes.
CDlgOutputSpreadContainer::CDlgOutputSpreadContainer(int outputId, QWidget* parent)
    : QWidget(parent), m_iOutputId(outputId)
{
    // White behind the grid, where it does not reach.
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::white);
    setPalette(back);
    setAutoFillBackground(true);
    m_pSheet = new CSSheet(this);
    m_pSheet->Create(SS_WS_VISIBLE, rect(), this, OUTPUT_GRID_ID);
    // Rows are typed in one after the other: Return goes on to the row below.
    m_pSheet->SetEnterMoves(true);
    QObject::connect(m_pSheet, &TSpread::TextTipFetch, this, [this](CGridTextTipNotify& n) { OnTextTipFetch(n); });
    QObject::connect(m_pSheet, &TSpread::EditModeOn, this, [this](CGridCellNotify& n) { OnEditModeNotify(n.Col, n.Row, true); });
    // Start and end of editing come with different notification types but meet in one method, told
    // apart by the last argument.
    QObject::connect(m_pSheet, &TSpread::EditModeOff, this,
                     [this](CGridEditEndNotify& n) { OnEditModeNotify(n.Col, n.Row, false); });
    QObject::connect(m_pSheet, &TSpread::KeyPress, this, [this](CGridKeyNotify& n) { OnKeyPressNotify(n); });
    InitGrid();
}

// The order matters: the sheet description has to let go of the grid before the grid is deleted,
// or the grid would be destroyed twice.
CDlgOutputSpreadContainer::~CDlgOutputSpreadContainer()
{
    ClearTextTips();
    m_mapDataColumns.clear();
    ForgetSheetDescription();
    m_pColumnResizing = nullptr;
    // Deleted here by hand: left to QWidget's clean-up of children, the grid would outlive this
    // class's members, which its signals and notifications lead back to.
    delete m_pSheet;
    m_pSheet = nullptr;
}

// Used by the constructor and by Reset. It leaves a grid without rows and with two hidden columns,
// the one for row kinds and the filler; defined columns are later inserted in front of the filler.
void CDlgOutputSpreadContainer::InitGrid()
{
    if (!m_pSheet)
        return;
    m_pSheet->Init();
    SSSetBool(m_pSheet, SS_OPT_DRAG_PRESSED, false);
    SSSetBool(m_pSheet, SS_OPT_CLIP_VALUES, true);
    SSSetBool(m_pSheet, SS_OPT_CLIP_FORMATS, true);
    SSSetBool(m_pSheet, SS_OPT_SCROLL_TIPS, false);
    SSSetTextTip(m_pSheet, kTipMode, kTipDelayMs, QFont(), kTipBack, 0);
    SSSetBool(m_pSheet, SS_OPT_EDIT_ON_TYPE, false);
    SSSetMaxCols(m_pSheet, 2);
    SSShowCol(m_pSheet, 1, false);
    // The filler starts without width and hidden; SetStretchColumns decides whether it is shown
    // and FitColumns gives it its width.
    SSSetColWidthInPixels(m_pSheet, 2, 0);
    SSShowCol(m_pSheet, 2, false);
    SSSetMaxRows(m_pSheet, 0);
    m_pSheet->SetTextPattern(kOutputPattern);
    m_pSheet->SetStaticText(-1, -1, -1, -1, QString(), kStaticStyle);
    // Reset takes the container off the grid before it comes here, so the registration starts
    // again from this mask alone.
    m_pSheet->RegisterNotificationHandler(this, kGridEventMask);
    if (m_bEmptyRowAtEnd)
        EnsureEmptyLastRow();
    // The 1 is the number under which ForgetSheetDescription finds this description again; the two
    // have to agree.
    CSheetDescription* sheet = m_ViewDescription.AddSheetDescription(1, -1, m_pSheet, 0, 0);
    // Borrowed from the description, not owned: it is valid only until the descriptions are
    // removed, and null when none could be added.
    m_pColumnResizing = sheet ? sheet->GetResizingColumnInfo() : nullptr;
}

void CDlgOutputSpreadContainer::ForgetSheetDescription()
{
    // A sheet description destroys its grid when it goes; the container's grid lives on.
    if (CSheetDescription* sheet = m_ViewDescription.GetSheetDescription(1))
        sheet->SetSSheetPointer(nullptr);
    // From here on m_pColumnResizing points to nothing valid, so a caller clears it straight
    // afterwards, as Reset and the destructor do.
    m_ViewDescription.RemoveAll();
}

// There is one handler per event bit, so a later registration for the same bit replaces the
// earlier one. Bits outside this list are ignored. A mask of NE_CLICK and NE_DBLCLICK stores the
// same handler under two keys.
void CDlgOutputSpreadContainer::RegisterNotificationHandler(INotificationHandler* handler, qint16 mask)
{
    for (qint16 bit : {NE_DBLCLICK, NE_CLICK, NE_RCLICK, NE_EDITMODE, NE_CLIPBOARD, NE_KEYDOWN})
        if (mask & bit)
            m_mapHandlers[bit] = handler;
}

void CDlgOutputSpreadContainer::UnregisterNotificationHandler(INotificationHandler* handler)
{
    for (auto it = m_mapHandlers.begin(); it != m_mapHandlers.end(); ++it)
        if (it->second == handler) {
            m_mapHandlers.erase(it);
            return;
        }
}

// Takes the output back to an empty grid: definitions, cells, titles, tips, flags and measurements
// go. The registered handlers are not touched, so callers keep hearing the output without
// registering again.
void CDlgOutputSpreadContainer::Reset()
{
    m_mapHeaderColumns.clear();
    m_mapDataColumns.clear();
    m_mapHeaderCells.clear();
    m_mapDataCells.clear();
    m_mapTitleRows.clear();
    m_mapGridColumns.clear();
    ClearTextTips();
    m_bStretchColumns = m_bRedrawDisabled = m_bOutputBlocked = m_bTextTips = false;
    m_bMarginRow = m_bHeaderFrozen = m_bEmptyRowAtEnd = m_bColumnResizing = false;
    m_dMarginRowHeight = m_dDataRowHeight = -1.0;
    m_iHeaderRowCount = m_iFirstHeaderRow = m_iLastHeaderRow = m_iRowIterator = 0;
    m_iTotalWidth = 0;
    // Zero measured rows makes the next fit measure every data row, and a rewritten range starting
    // at 0 means there is none.
    m_iMeasuredRows = m_iRewrittenFrom = m_iRewrittenTo = 0;
    m_crSelection = 0x99CBF9;
    if (m_pSheet) {
        // This also drops the column width notification that EnableColumnResizing may have added,
        // in step with m_bColumnResizing cleared above.
        m_pSheet->UnregisterAllNotifications(this);
        // The output may be reset while its redraw is off. The flag above is already cleared, so
        // the grid has to draw again too.
        SSSetBool(m_pSheet, SS_OPT_REDRAW, true);
    }
    // Has to come before InitGrid, which adds a new description for the same grid under the same
    // number.
    ForgetSheetDescription();
    m_pColumnResizing = nullptr;
    InitGrid();
}

int CDlgOutputSpreadContainer::GridRows() const { return m_pSheet ? SSGetMaxRows(m_pSheet) : 0; }
int CDlgOutputSpreadContainer::GridCols() const { return m_pSheet ? SSGetMaxCols(m_pSheet) : 0; }

// The kind is held as the cell parameter of hidden column 1. A row outside the grid gives 0, the
// same as an unmarked row, so callers may test bits without checking the range first.
quint32 CDlgOutputSpreadContainer::RowKind(int row) const
{
    if (!m_pSheet || row < 1 || row > GridRows())
        return 0;
    return quint32(m_pSheet->GetCellParam(1, row));
}

// Masks first, then adds. With keep = kKeepBlocked and add = RK_MARGIN, a row marked RK_BLOCKED
// and RK_DATA ends as RK_BLOCKED and RK_MARGIN. The grid pointer is not checked here, so callers
// must have done it.
void CDlgOutputSpreadContainer::SetRowKind(int row, quint32 keep, quint32 add)
{
    m_pSheet->SetCellParam(1, row, quintptr((RowKind(row) & keep) | add));
}

int CDlgOutputSpreadContainer::TitleRowsAbove() const
{
    return int(m_mapTitleRows.size()) + (m_bMarginRow ? 1 : 0);
}

// Columns

bool CDlgOutputSpreadContainer::CompleteWidths(CColumnDef& def) const
{
    // A negative value means not given. One of the two widths is enough and the other is worked
    // out from it; two given widths stay as they are. With neither the answer is false, and the
    // column is refused before anything is stored.
    const bool width = def.m_dWidth >= 0.0, pixels = def.m_iWidthPixels >= 0;
    if (width && !pixels)
        def.m_iWidthPixels = SSColWidthToLogUnits(m_pSheet, def.m_dWidth);
    else if (!width && pixels)
        def.m_dWidth = SSLogUnitsToColWidth(m_pSheet, def.m_iWidthPixels);
    return width || pixels;
}

// Works out the width the real columns take together, the figure FitColumns sets against the pane.
// For a sheet of 500 pixels with a shown filler of 120 the total is 380.
void CDlgOutputSpreadContainer::MeasureTotalWidth()
{
    // The filler is left out: it only takes up what the other columns leave.
    int filler = 0;
    const int n = GridCols();
    if (n > 1 && !SSIsColHidden(m_pSheet, n))
        SSGetColWidthInPixels(m_pSheet, n, &filler);
    m_iTotalWidth = m_pSheet->GetSheetSizeInPixels(false).Width() - filler;
}

bool CDlgOutputSpreadContainer::AddHeaderColumn(qint32 columnId, const CColumnDef& def)
{
    // Nothing has been changed at this point, so a negative or duplicate id or a type that is no
    // cell kind leaves the grid as it was.
    if (!m_pSheet || columnId < 0 || m_mapHeaderColumns.count(columnId) || !IsCellKind(def.m_eType))
        return false;
    CColumnDef copy = def;
    if (!CompleteWidths(copy))
        return false;
    auto data = m_mapDataColumns.find(columnId);
    // Stored before the position is looked for, because FindColumnInsertPosition reads the
    // column's group from the map.
    m_mapHeaderColumns[columnId] = copy;
    int col = 0;
    if (data != m_mapDataColumns.end()) {
        // The data column with this id already has its place; the header goes above it and no grid
        // column is inserted.
        col = data->second.m_iGridColumn;
    } else {
        col = FindColumnInsertPosition(columnId);
        // Without a neighbour in its group the column goes directly in front of the filler. In a
        // fresh grid GridCols() is 2, so the new column becomes 2 and the filler moves to 3.
        if (col == 0)
            col = GridCols();
        InsertGridColumn(columnId, col);
    }
    CColumnDef& stored = m_mapHeaderColumns[columnId];
    stored.m_iGridColumn = col;
    // The header rows may not exist yet, since SetHeaderRowCount only counts them and
    // SetHeaderText makes them. In that case the formatting is left to AddRows.
    if (m_iHeaderRowCount > 0 && m_iFirstHeaderRow >= 1 && m_iLastHeaderRow <= GridRows()) {
        FormatColumnCells(col, m_iFirstHeaderRow, col, m_iLastHeaderRow, stored);
        ApplyColumnCellProperties(col, m_iFirstHeaderRow, col, m_iLastHeaderRow, stored);
    }
    m_mapGridColumns[col] = columnId;
    SSSetColWidth(m_pSheet, col, stored.m_dWidth);
    if (!stored.m_bVisible)
        SSShowCol(m_pSheet, col, false);
    // Only after the width and the visibility are set, as both change what the columns take
    // together.
    MeasureTotalWidth();
    m_mapHeaderCells[columnId] = MakeCell(stored.m_eType, columnId);
    // The new column may belong to a title group, whose span must then reach over it.
    LayoutTitleRows();
    return true;
}

// The counterpart of AddHeaderColumn for the cells below the headers. Whichever of the two is
// called first for an id inserts the grid column; the second one joins it.
bool CDlgOutputSpreadContainer::AddDataColumn(qint32 columnId, const CColumnDef& def)
{
    if (!m_pSheet || columnId < 0 || m_mapDataColumns.count(columnId) || !IsCellKind(def.m_eType))
        return false;
    CColumnDef copy = def;
    auto header = m_mapHeaderColumns.find(columnId);
    if (header != m_mapHeaderColumns.end()) {
        // One grid column can have only one width and visibility, so the header's values win over
        // those passed in, and the caller need not give a width at all.
        copy.m_dWidth = header->second.m_dWidth;
        copy.m_iWidthPixels = header->second.m_iWidthPixels;
        copy.m_bStretch = header->second.m_bStretch;
        copy.m_bVisible = header->second.m_bVisible;
    } else if (!CompleteWidths(copy)) {
        return false;
    }
    // As with headers, the definition must be in the map before its group can be looked up.
    m_mapDataColumns[columnId] = copy;
    int col = 0;
    if (header != m_mapHeaderColumns.end()) {
        col = header->second.m_iGridColumn;
    } else {
        col = FindColumnInsertPosition(columnId);
        if (col == 0)
            col = GridCols();
        InsertGridColumn(columnId, col);
    }
    CColumnDef& stored = m_mapDataColumns[columnId];
    stored.m_iGridColumn = col;
    // Rows that are already there are formatted for the new column; without data rows last is
    // below first and this is skipped.
    const int first = m_iLastHeaderRow + 1, last = LastDataGridRow();
    if (last >= first) {
        FormatColumnCells(col, first, col, last, stored);
        ApplyColumnCellProperties(col, first, col, last, stored);
    }
    m_mapGridColumns[col] = columnId;
    SSSetColWidth(m_pSheet, col, stored.m_dWidth);
    if (!stored.m_bVisible)
        SSShowCol(m_pSheet, col, false);
    MeasureTotalWidth();
    // A number cell needs its physical type, digits and decimals, which MakeCell is not given, so
    // it is built here.
    if (stored.m_eType == CK_NUMBER)
        m_mapDataCells[columnId] =
            std::make_unique<CCellNumber>(columnId, stored.m_iPhysType, stored.m_iDigits, stored.m_iDecimals);
    else
        m_mapDataCells[columnId] = MakeCell(stored.m_eType, columnId);
    LayoutTitleRows();
    if (last >= first)
        DrawColumnBorders(stored, first, last);
    return true;
}

// Keeps the members of a title group side by side in the order of their ids: the answer is the
// place after the member with the highest smaller id, or 0 when the column has no group or no such
// member. With id 3 in column 2 and id 7 in column 3, id 5 gets position 3 and pushes id 7 to 4.
int CDlgOutputSpreadContainer::FindColumnInsertPosition(qint32 columnId) const
{
    const CColumnDef* def = nullptr;
    if (auto it = m_mapHeaderColumns.find(columnId); it != m_mapHeaderColumns.end())
        def = &it->second;
    else if (auto data = m_mapDataColumns.find(columnId); data != m_mapDataColumns.end())
        def = &data->second;
    if (!def || def->m_iGroupRow == -1 || def->m_iGroupId == -1)
        return 0;
    qint32 bestId = -1;
    int bestCol = 0;
    // Header definitions first, so that a header definition wins a tie.
    for (const auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        for (const auto& [id, other] : *defs)
            if (id < columnId && id > bestId && other.m_iGroupRow == def->m_iGroupRow &&
                other.m_iGroupId == def->m_iGroupId && other.m_iGridColumn != 0) {
                bestId = id;
                bestCol = other.m_iGridColumn;
            }
    return bestId == -1 ? 0 : bestCol + 1;
}

// Built from nothing each time, because after a shift the old keys would still name columns that
// have moved. A header and a data definition with the same id share their grid column, so the
// second pass only writes the same id again.
void CDlgOutputSpreadContainer::RebuildGridColumns()
{
    // Header-only columns keep their id too, so that events over them name it.
    m_mapGridColumns.clear();
    for (const auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        for (const auto& [id, def] : *defs)
            if (def.m_iGridColumn != 0)
                m_mapGridColumns[def.m_iGridColumn] = id;
}

// Makes room in the grid and brings both definition maps, the reverse map and the fixed cells in
// line with it. The definition has to be stored already, or nobody would record the new position.
void CDlgOutputSpreadContainer::InsertGridColumn(qint32 columnId, int position)
{
    SSInsCol(m_pSheet, position);
    for (auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        for (auto& [id, def] : *defs) {
            // The new column's own entries get the position, and those at or right of it move by
            // one. Inserting at 3 turns columns 2, 3 and 4 into 2, 4 and 5.
            if (id == columnId)
                def.m_iGridColumn = position;
            else if (def.m_iGridColumn >= position)
                ++def.m_iGridColumn;
        }
    RebuildGridColumns();
    const int rows = GridRows(), n = GridCols();
    // The first header row is 0 until titles or header rows are counted, and grid rows start at 1.
    // Title rows above it are left out here, as LayoutTitleRows makes them anew.
    const int first = std::max(1, m_iFirstHeaderRow);
    if (rows >= first)
        m_pSheet->SetStaticText(position, first, position, rows, QString(), 0);
    if (auto header = m_mapHeaderColumns.find(columnId);
        header != m_mapHeaderColumns.end() && m_iHeaderRowCount > 0 && m_iLastHeaderRow <= rows)
        DrawColumnBorders(header->second, m_iFirstHeaderRow, m_iLastHeaderRow);
    if (auto data = m_mapDataColumns.find(columnId); data != m_mapDataColumns.end() && rows > m_iLastHeaderRow)
        DrawColumnBorders(data->second, m_iLastHeaderRow + 1, rows);
    // The margin row's fixed properties must reach over the new column too, so they are set again
    // across the whole width.
    if (m_bMarginRow && rows >= 1 && (RowKind(1) & RK_MARGIN))
        m_pSheet->SetCellPropertyRange(1, 1, n, 1, kFixedProps, true, true);
    // The same for the filler, which is now one column further right.
    if (rows >= 1)
        m_pSheet->SetCellPropertyRange(n, 1, n, rows, kFixedProps, true, true);
}

// Removes a column together with the header of the same id. An id that has only a header is not
// found in the data map and gives false.
bool CDlgOutputSpreadContainer::RemoveColumn(qint32 columnId)
{
    auto data = m_mapDataColumns.find(columnId);
    if (!m_pSheet || data == m_mapDataColumns.end())
        return false;
    // Copied out because the definition is erased below while the shift still needs the position.
    const int col = data->second.m_iGridColumn;
    // Column 1 and the filler can never be removed: the rows' kinds and the layout depend on them.
    if (col < 2 || col > GridCols() - 1)
        return false;
    SSDelCol(m_pSheet, col);
    m_mapDataColumns.erase(data);
    m_mapDataCells.erase(columnId);
    m_mapHeaderColumns.erase(columnId);
    m_mapHeaderCells.erase(columnId);
    // Columns to the right close up by one: after column 3 goes, 4 and 5 become 3 and 4.
    for (auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        for (auto& entry : *defs)
            if (entry.second.m_iGridColumn > col)
                --entry.second.m_iGridColumn;
    RebuildGridColumns();
    MeasureTotalWidth();
    LayoutTitleRows();
    return true;
}

// Only stores the font. Cells already written keep their look until they are formatted or written
// again, so set it before SetHeaderText.
bool CDlgOutputSpreadContainer::SetHeaderFont(qint32 columnId, const CFontDef& font)
{
    auto it = m_mapHeaderColumns.find(columnId);
    if (!m_pSheet || it == m_mapHeaderColumns.end())
        return false;
    it->second.m_Font = font;
    return true;
}

// Only stores the font; it shows in rows formatted afterwards.
bool CDlgOutputSpreadContainer::SetColumnFont(qint32 columnId, const CFontDef& font)
{
    auto it = m_mapDataColumns.find(columnId);
    if (!m_pSheet || it == m_mapDataColumns.end())
        return false;
    it->second.m_Font = font;
    return true;
}

// Goes through whole pixels, and the stored width is worked out again from them, so the width read
// back can differ slightly from the one given.
bool CDlgOutputSpreadContainer::SetColumnWidth(qint32 columnId, double width)
{
    if (!m_pSheet || width < 0.0)
        return false;
    return SetColumnWidthInPixels(columnId, SSColWidthToLogUnits(m_pSheet, width));
}

bool CDlgOutputSpreadContainer::SetColumnWidthInPixels(qint32 columnId, int pixels)
{
    auto header = m_mapHeaderColumns.find(columnId);
    auto data = m_mapDataColumns.find(columnId);
    if (!m_pSheet || pixels < 0 || (header == m_mapHeaderColumns.end() && data == m_mapDataColumns.end()))
        return false;
    const double width = SSLogUnitsToColWidth(m_pSheet, pixels);
    int col = 0;
    // An id can have a header definition, a data definition or both. Both must carry the same
    // width, since FitColumns works from the data definitions and AddDataColumn copies from the
    // header.
    for (auto* def : {header != m_mapHeaderColumns.end() ? &header->second : nullptr,
                      data != m_mapDataColumns.end() ? &data->second : nullptr})
        if (def) {
            def->m_dWidth = width;
            def->m_iWidthPixels = pixels;
            col = def->m_iGridColumn;
        }
    SSSetColWidthInPixels(m_pSheet, col, pixels);
    // Only the total is renewed; the filler and the stretched columns take up the difference at
    // the next FitColumns.
    MeasureTotalWidth();
    return true;
}

// Answers the column's own width from its definition, not the stretched share it may have on
// screen.
bool CDlgOutputSpreadContainer::GetColumnWidth(qint32 columnId, double* width) const
{
    const CColumnDef* def = nullptr;
    if (auto it = m_mapHeaderColumns.find(columnId); it != m_mapHeaderColumns.end())
        def = &it->second;
    else if (auto data = m_mapDataColumns.find(columnId); data != m_mapDataColumns.end())
        def = &data->second;
    if (!m_pSheet || !def || !width)
        return false;
    *width = def->m_dWidth;
    return true;
}

// Asks the grid for the width now shown and also stores it in the definitions, which is why the
// method is not const; the next fit starts from that width.
bool CDlgOutputSpreadContainer::GetColumnWidthInPixels(qint32 columnId, int* pixels)
{
    int col = 0;
    if (!pixels || !GetColumnIndex(columnId, &col) || !SSGetColWidthInPixels(m_pSheet, col, pixels))
        return false;
    for (auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        if (auto it = defs->find(columnId); it != defs->end())
            it->second.m_iWidthPixels = *pixels;
    return true;
}

// Either definition serves, because a header and a data column with one id share their grid
// column.
bool CDlgOutputSpreadContainer::GetColumnIndex(qint32 columnId, int* gridColumn) const
{
    const CColumnDef* def = nullptr;
    if (auto it = m_mapHeaderColumns.find(columnId); it != m_mapHeaderColumns.end())
        def = &it->second;
    else if (auto data = m_mapDataColumns.find(columnId); data != m_mapDataColumns.end())
        def = &data->second;
    if (!m_pSheet || !def || !gridColumn)
        return false;
    *gridColumn = def->m_iGridColumn;
    return true;
}

// Two ways to use up free width: with stretching on, the stretchable columns share it and the
// filler is hidden; with it off, the filler takes it.
void CDlgOutputSpreadContainer::SetStretchColumns(bool on)
{
    if (!m_pSheet || on == m_bStretchColumns)
        return;
    // Has to be set before FitColumns, which chooses its way by this flag.
    m_bStretchColumns = on;
    const int n = GridCols();
    SSShowCol(m_pSheet, n, !on);
    if (on)
        SSSetColWidthInPixels(m_pSheet, n, 0);
    FitColumns(false);
}

// Title, margin and header rows

bool CDlgOutputSpreadContainer::AddTopMarginRow(double height)
{
    // There can be only one margin row; a second call is refused and does not change the height.
    if (!m_pSheet || m_bMarginRow)
        return false;
    m_bMarginRow = true;
    m_dMarginRowHeight = height;
    // The header range moves down by one before the layout runs, since LayoutTitleRows uses the
    // range to find the members' cells and to extend the frozen part.
    ++m_iFirstHeaderRow;
    ++m_iLastHeaderRow;
    LayoutTitleRows();
    return true;
}

bool CDlgOutputSpreadContainer::AddGroupTitle(qint32 titleRowId, qint32 groupId, const CColumnDef& def,
                                              const QString& text)
{
    if (!m_pSheet || titleRowId < 0 || groupId < 0)
        return false;
    auto row = m_mapTitleRows.find(titleRowId);
    // A group may appear once in a title row. Other groups with the same titleRowId join that row
    // without adding another.
    if (row != m_mapTitleRows.end() && row->second.m_mapGroups.count(groupId))
        return false;
    if (row == m_mapTitleRows.end()) {
        row = m_mapTitleRows.emplace(titleRowId, sTitleRow{}).first;
        // Only a new title row pushes the headers down; the next group in the same row leaves them
        // in place.
        ++m_iFirstHeaderRow;
        ++m_iLastHeaderRow;
    }
    CColumnDef copy = def;
    // Column 0 marks a group that has no place yet; LayoutGroups fills in its leftmost column.
    copy.m_iGridColumn = 0;
    row->second.m_mapGroups[groupId] = copy;
    row->second.m_mapTexts[groupId] = text;
    LayoutTitleRows();
    return true;
}

bool CDlgOutputSpreadContainer::SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const CFontDef& font)
{
    auto row = m_mapTitleRows.find(titleRowId);
    if (!m_pSheet || row == m_mapTitleRows.end())
        return false;
    auto group = row->second.m_mapGroups.find(groupId);
    if (group == row->second.m_mapGroups.end())
        return false;
    group->second.m_Font = font;
    // The title is written again at once, unlike a header or data font, which waits for the next
    // formatting.
    LayoutTitleRows();
    return true;
}

// Only stores the height; it takes effect when LayoutTitleRows next makes the title rows.
bool CDlgOutputSpreadContainer::SetTitleRowHeight(qint32 titleRowId, double height)
{
    auto row = m_mapTitleRows.find(titleRowId);
    if (!m_pSheet || row == m_mapTitleRows.end())
        return false;
    row->second.m_dHeight = height;
    return true;
}

// Sets the range only, without making rows. With a margin row, two title rows and a count of 2,
// the headers are grid rows 4 and 5. A count of 0 gives a last row one before the first, which is
// an empty range.
void CDlgOutputSpreadContainer::SetHeaderRowCount(int count)
{
    if (count < 0)
        return;
    m_iHeaderRowCount = count;
    m_iFirstHeaderRow = TitleRowsAbove() + 1;
    m_iLastHeaderRow = TitleRowsAbove() + count;
}

bool CDlgOutputSpreadContainer::FreezeHeaderRows(bool on)
{
    if (!m_pSheet || m_iHeaderRowCount == 0)
        return false;
    // The margin and title rows lie above the headers, so they are frozen along with them.
    SSSetFreeze(m_pSheet, 0, on ? TitleRowsAbove() + m_iHeaderRowCount : 0);
    m_bHeaderFrozen = on;
    return true;
}

bool CDlgOutputSpreadContainer::SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height,
                                              bool underline)
{
    auto it = m_mapHeaderColumns.find(columnId);
    if (!m_pSheet || it == m_mapHeaderColumns.end() || headerRow < 1)
        return false;
    const int col = it->second.m_iGridColumn;
    // headerRow counts from 1 within the header: with the first header in grid row 4, header row 2
    // is grid row 5.
    const int row = m_iFirstHeaderRow + headerRow - 1;
    if (col < 2 || col > GridCols() - 1 || row < m_iFirstHeaderRow || row > m_iLastHeaderRow)
        return false;
    // Makes the row if the grid does not reach so far yet. If it does, AddRows changes nothing,
    // and the height passed here has no effect.
    AddRows(RK_HEADER, row, 1, height, false);
    const CFontDef font = it->second.m_Font;
    WriteTextCell(text, col, row, row, &font);
    if (underline)
        m_pSheet->SetBorder(col, row, col, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0);
    // The grid may just have grown down to this row and left unmarked rows above it; the layout
    // turns those into margin and title rows.
    LayoutTitleRows();
    return true;
}

void CDlgOutputSpreadContainer::SetEmptyRowAtEnd(bool on)
{
    m_bEmptyRowAtEnd = on;
    if (!m_pSheet)
        return;
    if (on) {
        EnsureEmptyLastRow();
    } else if (const int rows = GridRows(); rows >= 1 && (RowKind(rows) & RK_EMPTY_INPUT)) {
        // Only a last row still marked as the empty input row is taken away; a row that holds data
        // stays.
        SSSetMaxRows(m_pSheet, rows - 1);
    }
}

// Rows and cells

bool CDlgOutputSpreadContainer::AddRows(quint32 kind, int firstRow, int count, double height, bool insert)
{
    // Works in two ways: with insert set, count new rows go in front of firstRow; otherwise the
    // grid is extended until it reaches the last wanted row, and rows it already has are left
    // alone.
    if (!m_pSheet || firstRow < 1 || count < 1)
        return false;
    const int rows = GridRows();
    const int last = firstRow + count - 1;
    bool ensureEmpty = false;
    if (insert) {
        // Rows go in front of existing rows only.
        if (firstRow > rows)
            return false;
        for (int i = 0; i < count; ++i)
            SSInsRow(m_pSheet, firstRow);
    } else {
        // The empty input row does not count as existing. With 10 rows, the tenth of them the
        // empty one, a request for row 10 finds only 9, so the empty row is deleted, row 10 is
        // made as asked and a new empty row follows as row 11.
        const bool emptyAtEnd = rows >= 1 && (RowKind(rows) & RK_EMPTY_INPUT);
        if (rows - (emptyAtEnd ? 1 : 0) >= last)
            return true;
        for (int r = std::min(last, rows); r >= firstRow; --r)
            SSDelRow(m_pSheet, r);
        SSSetMaxRows(m_pSheet, last);
        ensureEmpty = m_bEmptyRowAtEnd;
    }
    FormatNewRows(kind, firstRow, last, height);
    // After the formatting, so that the empty row is added behind the new rows and not taken for
    // one of them.
    if (ensureEmpty)
        EnsureEmptyLastRow();
    return true;
}

void CDlgOutputSpreadContainer::FormatNewRows(quint32 kind, int row1, int row2, double height)
{
    // A height of -1.0 means that the grid's own row height is kept.
    if (height != -1.0)
        for (int r = row1; r <= row2; ++r)
            SSSetRowHeight(m_pSheet, r, height);
    FormatRows(kind, row1, row2, -1);
}

// Gives rows their cells, properties and kind mark. The kind must be exactly one of the handled
// values, as a combination of bits falls to the default case. A column of -1 means all defined
// columns, otherwise just that one.
bool CDlgOutputSpreadContainer::FormatRows(quint32 kind, int row1, int row2, int column)
{
    const int rows = GridRows(), n = GridCols();
    if (!m_pSheet || row1 < 1 || row2 < 1 || row1 > rows || row2 > rows)
        return false;
    if (row1 > row2)
        std::swap(row1, row2);
    if (column != -1 && (column < 2 || column > n - 1))
        return false;
    const int col1 = column == -1 ? 2 : column, col2 = column == -1 ? n - 1 : column;
    auto inColumns = [&](const CColumnDef& def) {
        return def.m_iGridColumn >= col1 && def.m_iGridColumn <= col2;
    };
    // Wipes the cells back to plain text first. In a grid without defined columns col1 is 2 and
    // col2 is 1, so there is nothing to wipe.
    if (col1 <= col2)
        m_pSheet->SetStaticText(col1, row1, col2, row2, QString(), 0);
    switch (kind) {
    case RK_MARGIN:
        // The margin row can only be grid row 1, whatever rows were passed.
        row1 = row2 = 1;
        m_pSheet->SetCellPropertyRange(1, 1, n, 1, kMarginProps, true, true);
        SetRowKind(1, kKeepBlocked, RK_MARGIN);
        break;
    case RK_TITLE:
        SetRowKind(row1, kKeepBlocked | RK_TITLE, RK_TITLE);
        break;
    case RK_HEADER:
    case RK_DATA: {
        // The position, not the kind, decides which definitions apply: rows inside the header
        // range take the header ones, rows below it the data ones. A range that covers both is
        // refused.
        const std::map<qint32, CColumnDef>* defs = nullptr;
        if (m_iHeaderRowCount > 0 && row1 >= m_iFirstHeaderRow && row2 <= m_iLastHeaderRow)
            defs = &m_mapHeaderColumns;
        else if (row1 > m_iLastHeaderRow)
            defs = &m_mapDataColumns;
        if (!defs)
            return false;
        for (const auto& entry : *defs)
            if (inColumns(entry.second))
                FormatDefinitionRows(entry.second, row1, row2);
        // Overwrites the whole mark, so blocked-output bits from before are lost here, while the
        // other kinds keep them through SetRowKind.
        for (int r = row1; r <= row2; ++r)
            m_pSheet->SetCellParam(1, r, kind);
        break;
    }
    case RK_EMPTY_INPUT:
        row2 = row1;
        FormatEmptyInputRow(row1);
        break;
    default:
        return false;
    }
    // Column 1 and the filler lie outside the wiped and formatted cells, so their properties are
    // set separately for each kind.
    m_pSheet->SetCellPropertyRange(1, row1, 1, row2, kColumnOneProps, true);
    m_pSheet->SetCellPropertyRange(n, row1, n, row2, kFixedProps, true);
    return true;
}

void CDlgOutputSpreadContainer::FormatDefinitionRows(const CColumnDef& def, int row1, int row2)
{
    const int col = def.m_iGridColumn;
    if (col < 2 || col > GridCols() - 1)
        return;
    DrawColumnBorders(def, row1, row2);
    FormatColumnCells(col, row1, col, row2, def);
    ApplyColumnCellProperties(col, row1, col, row2, def);
}

// Prepares the one row at the end in which new data can be typed: editable text and number columns
// get an edit cell, all others a plain one.
void CDlgOutputSpreadContainer::FormatEmptyInputRow(int row)
{
    for (const auto& [id, def] : m_mapDataColumns) {
        const int col = def.m_iGridColumn;
        if (col < 2 || col > GridCols() - 1)
            continue;
        if (def.m_bBottomBorder)
            m_pSheet->SetBorder(col, row, col, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0);
        if (def.m_bRightBorder)
            m_pSheet->SetBorder(col, row, col, row, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, def.m_crRightBorder);
        if (def.m_bEditable && (def.m_eType == CK_TEXT || def.m_eType == CK_NUMBER))
            m_pSheet->FormatEditText(col, row, QString(), kEditTextStyle, kEditTextLength);
        else
            m_pSheet->SetStaticText(col, row, col, row, QString(), kStaticStyle);
        WriteTextCell(QString(), col, row, row, &def.m_Font);
        ApplyColumnCellProperties(col, row, col, row, def);
    }
    // The row carries both marks: a test for data rows finds it, and RK_EMPTY_INPUT tells it apart
    // from rows that hold data.
    SetRowKind(row, kKeepBlocked | RK_DATA | RK_EMPTY_INPUT, RK_DATA | RK_EMPTY_INPUT);
}

// Draws nothing for an unplaced column or when the range reaches past the grid, so a caller may
// pass rows that do not exist yet.
void CDlgOutputSpreadContainer::DrawColumnBorders(const CColumnDef& def, int row1, int row2)
{
    const int col = def.m_iGridColumn;
    if (col < 2 || row1 < 1 || row2 > GridRows())
        return;
    if (def.m_bBottomBorder)
        m_pSheet->SetBorder(col, row1, col, row2, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, def.m_crBottomBorder);
    if (def.m_bRightBorder)
        m_pSheet->SetBorder(col, row1, col, row2, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, def.m_crRightBorder);
}

void CDlgOutputSpreadContainer::ApplyColumnCellProperties(int col1, int row1, int col2, int row2,
                                                          const CColumnDef& def)
{
    // The definition says what a column allows while the grid's bits say what is forbidden, so
    // each flag is turned round. A column with both selections but without mouse events and row
    // highlight gets SSP_NO_CLICKS and SSP_COLOR_FIXED.
    quint32 bits = 0;
    if (!def.m_bMouseEvents)
        bits |= SSP_NO_CLICKS;
    if (!def.m_bBlockSelect)
        bits |= SSP_NO_BLOCK_SELECT;
    if (!def.m_bRowSelect)
        bits |= SSP_NO_ROW_SELECT;
    if (!def.m_bRowHighlight)
        bits |= SSP_COLOR_FIXED;
    m_pSheet->SetCellPropertyRange(col1, row1, col2, row2, bits, true, true);
}

void CDlgOutputSpreadContainer::FormatColumnCells(int col1, int row1, int col2, int row2, const CColumnDef& def)
{
    const int n = GridCols(), rows = GridRows();
    // One corner outside the defined columns or the rows refuses the whole range; nothing is
    // clipped.
    if (col1 < 2 || col2 < 2 || col1 > n - 1 || col2 > n - 1 || row1 < 1 || row2 < 1 || row1 > rows || row2 > rows)
        return;
    if (row1 > row2)
        std::swap(row1, row2);
    if (def.m_bEditable && def.m_eType == CK_TEXT)
        m_pSheet->FormatEditTextRange(col1, row1, row2, true, QString(), kEditTextStyle, kEditTextLength);
    else if (def.m_bEditable && def.m_eType == CK_NUMBER)
        m_pSheet->FormatEditLongTextRange(col1, row1, row2, true, QString(), kEditNumberStyle);
    else
        m_pSheet->SetStaticText(col1, row1, col2, row2, QString(), kStaticStyle);
    // Writing an empty text clears the old content and at the same time gives the cells the
    // column's font and colours.
    WriteTextCell(QString(), col1, row1, row2, &def.m_Font);
}

// Writes one text into the cells of a column with the look of a font definition. Building a
// pattern takes many calls, so a pattern kept for an equal font is tried first and built only if
// there is none or the grid does not accept it.
bool CDlgOutputSpreadContainer::WriteTextCell(const QString& text, int col, int row1, int row2, const CFontDef* font)
{
    if (!font || !m_pSheet)
        return false;
    // The pattern a font definition ended in the last time is the one it ends in again.
    auto kept = std::find_if(m_KeptPatterns.begin(), m_KeptPatterns.end(),
                             [font](const auto& k) { return k.first == *font; });
    if (kept == m_KeptPatterns.end() || !m_pSheet->ApplyCachedTextPattern(kept->second, col, row1, col, row2, true)) {
        // Starts from the base pattern, so that nothing set for the previous font carries over.
        m_pSheet->SetTextPattern(kOutputPattern);
        m_pSheet->SetTextPatternProperty(TP_FACENAME, qintptr(&font->m_strFaceName));
        m_pSheet->SetTextPatternProperty(TP_SIZE, font->m_iSize);
        m_pSheet->SetTextPatternProperty(TP_HALIGN, font->m_iHorzAlign);
        m_pSheet->SetTextPatternProperty(TP_VALIGN, font->m_iVertAlign);
        m_pSheet->SetTextPatternProperty(TP_BOLD, font->m_bBold);
        m_pSheet->SetTextPatternProperty(TP_ITALIC, font->m_bItalic);
        m_pSheet->SetTextPatternProperty(TP_UNDERLINE, font->m_bUnderline);
        m_pSheet->SetTextPatternProperty(TP_TEXTCOLOR, qintptr(font->m_crText));
        m_pSheet->SetTextPatternProperty(TP_BACKCOLOR, qintptr(font->m_crBack));
        m_pSheet->SetTextPatternProperty(TP_ELLIPSIS, 1);
        if (!m_pSheet->ApplyTextPattern(col, row1, col, row2, true))
            return false;
        // Remembers the pattern the grid ended up with, so the next cell with this font can skip
        // the steps above.
        KeepTextPattern(*font, m_pSheet->CurrentPattern());
    }
    if (!SSSetDataRange(m_pSheet, col, row1, col, row2, text))
        return false;
    // The new text may be wider than the column, so the next fit has to look at these rows again.
    NoteRewrittenRows(std::min(row1, row2), std::max(row1, row2));
    return true;
}

void CDlgOutputSpreadContainer::KeepTextPattern(const CFontDef& font, const CTextPattern* pattern)
{
    // A handful of looks per grid; a grid of many starts over rather than search a long list.
    if (m_KeptPatterns.size() >= kKeptPatterns)
        m_KeptPatterns.clear();
    // The font is already in the list when its kept pattern was turned down; the entry then gets
    // the new pattern instead of a second entry.
    auto kept = std::find_if(m_KeptPatterns.begin(), m_KeptPatterns.end(), [&](const auto& k) { return k.first == font; });
    if (kept != m_KeptPatterns.end())
        kept->second = pattern;
    else
        m_KeptPatterns.emplace_back(font, pattern);
}

void CDlgOutputSpreadContainer::NoteRewrittenRows(int row1, int row2)
{
    // Rows not measured yet are measured anyway.
    row2 = std::min(row2, m_iMeasuredRows);
    // With 10 rows measured, writing rows 8 to 12 notes 8 to 10, and writing rows 11 to 12 ends
    // here.
    if (row1 > row2)
        return;
    // One range covers all rewritten rows: 3 to 4 and later 8 to 9 become 3 to 9. That measures a
    // few rows too many but misses none.
    m_iRewrittenFrom = m_iRewrittenFrom == 0 ? row1 : std::min(m_iRewrittenFrom, row1);
    m_iRewrittenTo = std::max(m_iRewrittenTo, row2);
}

// Widens columns to their longest text without measuring the whole output again at each fit. Own
// widths only grow here; a shorter text does not narrow a column.
void CDlgOutputSpreadContainer::WidenColumnsToTexts()
{
    const int last = LastDataGridRow();
    // Fewer rows, another number of columns or a moved header end means the counted rows are no
    // longer the measured ones, so the measuring starts over.
    if (m_iMeasuredRows > last || m_iMeasuredCols != GridCols() || m_iMeasuredHeaderEnd != m_iLastHeaderRow)
        m_iMeasuredRows = m_iRewrittenFrom = m_iRewrittenTo = 0;
    m_iMeasuredCols = GridCols();
    m_iMeasuredHeaderEnd = m_iLastHeaderRow;
    if (m_iMeasuredRows == last && m_iRewrittenFrom == 0)
        return;
    // From the columns' own widths: a stretched share is not what a text needs.
    for (const auto& [id, def] : m_mapDataColumns)
        SSSetColWidthInPixels(m_pSheet, def.m_iGridColumn, std::max(0, def.m_iWidthPixels));
    // Each row once: those written again since the last fit, then those added since.
    if (m_iRewrittenFrom > 0)
        m_pSheet->FitColumnsToTexts(m_iLastHeaderRow + 1, m_iRewrittenFrom, m_iRewrittenTo);
    m_iRewrittenFrom = m_iRewrittenTo = 0;
    // With 40 rows measured, 50 present and row 12 rewritten, row 12 was measured above and rows
    // 41 to 50 follow here.
    if (m_iMeasuredRows < last)
        m_pSheet->FitColumnsToTexts(m_iLastHeaderRow + 1, m_iMeasuredRows + 1);
    for (auto* defs : {&m_mapHeaderColumns, &m_mapDataColumns})
        for (auto& [id, def] : *defs) {
            int pixels = 0;
            // A width the grid enlarged for a text becomes the column's own width, in both
            // definitions, so that later fits start from it.
            if (SSGetColWidthInPixels(m_pSheet, def.m_iGridColumn, &pixels) && pixels > def.m_iWidthPixels) {
                def.m_iWidthPixels = pixels;
                def.m_dWidth = SSLogUnitsToColWidth(m_pSheet, pixels);
            }
        }
    m_iMeasuredRows = last;
    MeasureTotalWidth();
}

void CDlgOutputSpreadContainer::FitColumns(bool scrollToEnd)
{
    if (!m_pSheet)
        return;
    // Must come first, because it may raise the total width and the columns' own widths on which
    // the rest is based.
    WidenColumnsToTexts();
    // A visible vertical bar covers part of the pane, so its width is not there to be given away.
    const int bar = SSIsVerticalScrollBarVisible(m_pSheet) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int client = width();
    const int n = GridCols();
    // More than two grid columns means that at least one is defined between column 1 and the
    // filler.
    if (n > 2) {
        if (!m_bStretchColumns) {
            // For a pane of 800, columns of 600 and a bar of 17, the filler gets 183. When the
            // columns are wider than the pane it gets 0.
            SSSetColWidthInPixels(m_pSheet, n, std::max(0, client - m_iTotalWidth - bar));
        } else if (client < m_iTotalWidth + bar) {
            // A bar under the rows only for a text that needs it: in a low pane it would hide
            // the only row there is room for.
            if (!ShrinkStretchColumnsTo(client - bar))
                for (const auto& [id, def] : m_mapDataColumns)
                    if (def.m_bStretch)
                        SSSetColWidthInPixels(m_pSheet, def.m_iGridColumn, def.m_iWidthPixels);
        } else {
            // Proportional shares of the free width, truncated: stretchable widths S, the
            // others F, free = client - F - bar.
            qint64 stretch = 0, fixed = 0;
            for (const auto& [id, def] : m_mapDataColumns)
                (def.m_bStretch ? stretch : fixed) += std::max(0, def.m_iWidthPixels);
            // Own widths of 100 and 200 stretch, 150 is fixed, the pane is 617 and the bar 17:
            // free is 450 and the shares are 150 and 300. The 64-bit type keeps the product of two
            // widths from overflowing.
            const qint64 free = client - fixed - bar;
            if (stretch > 0)
                for (const auto& [id, def] : m_mapDataColumns)
                    if (def.m_bStretch)
                        SSSetColWidthInPixels(m_pSheet, def.m_iGridColumn,
                                              int(qint64(std::max(0, def.m_iWidthPixels)) * free / stretch));
        }
    }
    // Only after the widths are final, since they decide whether a horizontal bar takes room from
    // the rows.
    if (scrollToEnd && !m_mapDataColumns.empty())
        ShowLastDataRow();
}

// Tries to fit the stretchable columns into room without cutting a text. It first plans all widths
// and sets them only at the end, so an answer of false leaves the grid as it was and the caller
// can fall back on the own widths.
bool CDlgOutputSpreadContainer::ShrinkStretchColumnsTo(int room)
{
    struct SShare {
        int col = 0, design = 0, need = 0, width = 0;
    };
    std::vector<SShare> shares;
    int fixed = 0, designed = 0;
    for (const auto& [id, def] : m_mapDataColumns) {
        if (SSIsColHidden(m_pSheet, def.m_iGridColumn))
            continue;
        const int design = std::max(0, def.m_iWidthPixels);
        // Columns that do not stretch keep their width; they only reduce what is left for the
        // others.
        if (!def.m_bStretch) {
            fixed += design;
            continue;
        }
        shares.push_back({def.m_iGridColumn, design, 0, design});
        designed += design;
    }
    const int first = m_iLastHeaderRow + 1, last = LastDataGridRow();
    // What each column's own texts need; a text across columns is checked against them below.
    // One pixel more: a text exactly as wide as its cell counts as cut.
    for (SShare& share : shares)
        for (int row = first; row <= last; ++row) {
            int anchorCol = share.col, anchorRow = row, cols = 1, rows = 1;
            int needed = 0;
            if (SSGetCellSpan(m_pSheet, share.col, row, &anchorCol, &anchorRow, &cols, &rows) != 1
                && SSGetTextCellNeededPixels(m_pSheet, share.col, row, &needed) && needed > 0)
                share.need = std::max(share.need, needed + 1);
        }
    // Nothing to shrink, or the fixed columns alone fill the room: no plan can work.
    const int spare = room - fixed;
    if (shares.empty() || designed <= 0 || spare <= 0)
        return false;
    int given = 0;
    for (SShare& share : shares) {
        // Each column gets its proportional share but never less than its texts need. With 300 to
        // spare, own widths of 200 each and needs of 180 and 50, the plan is 180 and 150, which is
        // 30 too many.
        share.width = std::max(share.need, int(qint64(share.design) * spare / designed));
        given += share.width;
    }
    // What the needs took beyond the proportional shares comes off the columns with room to spare.
    for (SShare& share : shares) {
        // A column gives up only what it has above its need. In the example the first can give
        // nothing and the second gives 30, which leaves 180 and 120. If truncation left the sum
        // below the spare width, take is negative and nothing changes.
        const int take = std::min(given - spare, share.width - share.need);
        if (take > 0) {
            share.width -= take;
            given -= take;
        }
    }
    // Still too wide although every column is down to its need.
    if (given > spare)
        return false;
    // Planned widths are not in the grid yet, so stretchable columns are looked up in the plan and
    // the others in the grid.
    const auto widthOf = [this, &shares](int col) {
        for (const SShare& share : shares)
            if (share.col == col)
                return share.width;
        int pixels = 0;
        return SSGetColWidthInPixels(m_pSheet, col, &pixels) ? pixels : 0;
    };
    for (const SShare& share : shares)
        for (int row = first; row <= last; ++row) {
            int anchorCol = 0, anchorRow = 0, cols = 1, rows = 1;
            int needed = 0;
            // A joined cell is checked once, from its anchor; the other cells of the span are
            // passed over.
            if (SSGetCellSpan(m_pSheet, share.col, row, &anchorCol, &anchorRow, &cols, &rows) != 1 || anchorCol != share.col
                || anchorRow != row || !SSGetTextCellNeededPixels(m_pSheet, share.col, row, &needed))
                continue;
            int spanned = 0;
            for (int col = share.col; col < share.col + cols; ++col)
                if (!SSIsColHidden(m_pSheet, col))
                    spanned += widthOf(col);
            // The text is held against the planned widths of all shown columns in its span, with
            // the same extra pixel as for single cells.
            if (needed + 1 > spanned)
                return false;
        }
    for (const SShare& share : shares)
        SSSetColWidthInPixels(m_pSheet, share.col, share.width);
    return true;
}

// Remakes the margin and title rows above the headers and joins the title cells over their groups.
// It runs after each change to columns, titles or header texts, because any of them can move or
// widen a group.
void CDlgOutputSpreadContainer::LayoutTitleRows()
{
    if (!m_pSheet || m_mapTitleRows.empty())
        return;
    // The rows above the data may change in number, so the next fit has to measure from the start.
    m_iMeasuredRows = m_iRewrittenFrom = m_iRewrittenTo = 0;
    // The rows above the header rows are made anew: old margin and title rows and the unmarked
    // rows a header row's growth left above it, never more than the new layout puts there.
    int old = 0;
    // With a margin row and two titles, the first SetHeaderText makes grid row 4 and leaves rows 1
    // to 3 unmarked. All three are counted as old here and turned into the margin and title rows.
    while (old < TitleRowsAbove() && old < GridRows()) {
        const quint32 kind = RowKind(old + 1);
        // Stops at the first header or data row, so that rows with content are not deleted or
        // remade.
        if (kind & (RK_HEADER | RK_DATA) || (kind != 0 && !(kind & (RK_MARGIN | RK_TITLE))))
            break;
        ++old;
    }
    int at = 1;
    int firstTitle = 1;
    if (old == TitleRowsAbove() && old < GridRows()) {
        // As many as before (a column shown or taken away) above other rows: made anew where
        // they are, so that the rows below stay in place.
        GridRenewRows(m_pSheet, 1, old);
        if (m_bMarginRow) {
            FormatNewRows(RK_MARGIN, 1, 1, m_dMarginRowHeight);
            at = firstTitle = 2;
        }
        for (const auto& [id, title] : m_mapTitleRows) {
            FormatNewRows(RK_TITLE, at, at, title.m_dHeight);
            ++at;
        }
    } else {
        // The number has changed, so the old rows go and new ones are inserted. AddRows inserts
        // only in front of existing rows, so in a grid without rows no title appears, and at
        // counts just the rows really made.
        for (int i = 0; i < old; ++i)
            SSDelRow(m_pSheet, 1);
        if (m_bMarginRow && AddRows(RK_MARGIN, 1, 1, m_dMarginRowHeight, true))
            at = firstTitle = 2;
        for (const auto& [id, title] : m_mapTitleRows)
            if (AddRows(RK_TITLE, at, 1, title.m_dHeight, true))
                ++at;
    }
    const int n = GridCols();
    if (n > 2 && at > firstTitle) {
        m_pSheet->SetCellPropertyRange(1, firstTitle, n, at - 1, kFixedProps, true);
        // From the lowest title row upward, so that a group over lower groups finds them placed.
        int index = int(m_mapTitleRows.size()) - 1;
        // The index runs backwards with the map: with a margin row and title ids 1 and 5, id 5 is
        // laid out first in grid row 3, then id 1 in row 2.
        for (auto it = m_mapTitleRows.rbegin(); it != m_mapTitleRows.rend(); ++it, --index)
            if (firstTitle + index < at)
                LayoutGroups(it->first, firstTitle + index, it->second);
    }
    int frozenCols = 0, frozenRows = 0;
    SSGetFreeze(m_pSheet, &frozenCols, &frozenRows);
    // New title rows push the headers down, so a frozen part that now ends too early is extended
    // to the last header row.
    if (m_bHeaderFrozen && frozenRows < m_iLastHeaderRow)
        SSSetFreeze(m_pSheet, 0, m_iLastHeaderRow);
    // Last, once the other rows are in place; it also gives a newly added column its input cell.
    EnsureEmptyLastRow();
}

void CDlgOutputSpreadContainer::LayoutGroups(int titleRowId, int gridRow, sTitleRow& title)
{
    // The member sets of a group (header columns, group titles of lower rows) are joined into
    // one span from the leftmost member to the end of the rightmost one's span.
    const int titleRows = int(m_mapTitleRows.size());
    const int firstTitle = m_bMarginRow ? 2 : 1;
    for (auto& [groupId, def] : title.m_mapGroups) {
        int left = 0, right = 0;
        // Widens the group's range by one member. A member that is itself a joined title counts to
        // the end of its span: with a lower title over columns 3 to 5 and a header in column 6,
        // the range becomes 3 to 6.
        auto take = [&](int col, int row) {
            int anchorCol = 0, anchorRow = 0, cols = 1, rows = 1, end = col;
            if (SSGetCellSpan(m_pSheet, col, row, &anchorCol, &anchorRow, &cols, &rows) == 1 && anchorCol == col)
                end = col + cols - 1;
            if (left == 0 || col < left)
                left = col;
            right = std::max(right, end);
        };
        for (const auto& [id, header] : m_mapHeaderColumns)
            if (header.m_iGroupRow == titleRowId && header.m_iGroupId == groupId && header.m_iGridColumn != 0)
                take(header.m_iGridColumn, std::max(1, m_iFirstHeaderRow));
        int index = 0;
        for (const auto& [lowerId, lower] : m_mapTitleRows) {
            const int lowerRow = firstTitle + index++;
            // The map is sorted by id and rows follow that order, so only titles with a higher id
            // lie below this one and can be its members.
            if (lowerId <= titleRowId || lowerRow >= firstTitle + titleRows)
                continue;
            for (const auto& [lowerGroup, member] : lower.m_mapGroups)
                if (member.m_iGroupRow == titleRowId && member.m_iGroupId == groupId && member.m_iGridColumn != 0)
                    take(member.m_iGridColumn, lowerRow);
        }
        // A left of 0 means that no member has been placed yet, so the title stays unwritten until
        // a later layout finds one.
        if (left == 0)
            continue;
        // A group over a single column needs no joined cell.
        if (right > left)
            m_pSheet->AddCellSpan(left, gridRow, right - left + 1, 1);
        if (def.m_bBottomBorder)
            m_pSheet->SetBorder(left, gridRow, right, gridRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                                def.m_crBottomBorder);
        if (def.m_bRightBorder)
            m_pSheet->SetBorder(left, gridRow, right, gridRow, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID,
                                def.m_crRightBorder);
        // Recorded so that a group in a higher title row can find this title as its member.
        def.m_iGridColumn = left;
        WriteTextCell(title.m_mapTexts[groupId], left, gridRow, gridRow, &def.m_Font);
        ApplyColumnCellProperties(left, gridRow, right, gridRow, def);
    }
}

void CDlgOutputSpreadContainer::EnsureEmptyLastRow()
{
    if (!m_pSheet || !m_bEmptyRowAtEnd)
        return;
    int rows = GridRows();
    if (rows == 0 || !(RowKind(rows) & RK_EMPTY_INPUT)) {
        SSSetMaxRows(m_pSheet, rows + 1);
        ++rows;
    }
    // Formatted even when the row was already there, because a column may have been added since;
    // this also blanks the row.
    FormatRows(RK_EMPTY_INPUT, rows, rows, -1);
}

// Column resizing

bool CDlgOutputSpreadContainer::EnableColumnResizing(bool on)
{
    // Without a sheet description there is no resizing information to switch on.
    if (!m_pSheet || !m_pColumnResizing)
        return false;
    m_pColumnResizing->SetResizingParams(on, true, 0, 0, true);
    m_bColumnResizing = on;
    // Width changes are not part of the mask InitGrid registers, so this event is added and
    // removed on its own and the others stay registered.
    if (on)
        m_pSheet->RegisterNotificationHandler(this, MM_COLWIDTHCHANGED);
    else
        m_pSheet->UnregisterNotificationHandler(this, MM_COLWIDTHCHANGED);
    return true;
}

bool CDlgOutputSpreadContainer::AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2)
{
    const int n = GridCols(), rows = GridRows();
    // Column 1, the filler and columns without an id are not offered for resizing.
    auto shown = [&](int col) { return col > 1 && col < n && ColumnIdAt(col) != -1; };
    if (!m_pSheet || !m_pColumnResizing || !shown(gridColumn1) || !shown(gridColumn2) || row1 < 1 || row2 < 1 ||
        row1 > rows || row2 > rows)
        return false;
    // The corners may be given in either order; they are sorted before they are passed on.
    return m_pColumnResizing->AddColumns(std::min(gridColumn1, gridColumn2), std::max(gridColumn1, gridColumn2),
                                         std::min(row1, row2), std::max(row1, row2), true);
}

bool CDlgOutputSpreadContainer::ResetColumnResizing()
{
    if (!m_pSheet || !m_pColumnResizing)
        return false;
    m_pColumnResizing->ClearState();
    return true;
}

// Window

void CDlgOutputSpreadContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_pSheet)
        return;
    // The grid gets its new size first, because FitColumns asks it whether the vertical bar is
    // visible.
    m_pSheet->setGeometry(rect());
    FitColumns(false);
}

void CDlgOutputSpreadContainer::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape close nothing here.
    if (IsDialogClosingKey(event)) {
        // An accepted key is not passed on to the parent widget, so the surrounding dialog does
        // not hear it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The grid's notifications arrive as message blocks inside Qt events. An event that carries one is
// handled here and ends here; all others take the normal way.
bool CDlgOutputSpreadContainer::event(QEvent* event)
{
    if (const CMessageBlockHandle block = BlockOf(event)) {
        OnGridEvent(block);
        return true;
    }
    return QWidget::event(event);
}

CDlgOutputSpreadContainer::INotificationHandler* CDlgOutputSpreadContainer::HandlerOf(qint16 bit) const
{
    auto it = m_mapHandlers.find(bit);
    return it == m_mapHandlers.end() ? nullptr : it->second;
}

// Gives -1 for column 1 and the filler, which are not in the map, so a click there reaches the
// handler with -1 as its column id.
qint32 CDlgOutputSpreadContainer::ColumnIdAt(int gridColumn) const
{
    auto it = m_mapGridColumns.find(gridColumn);
    return it == m_mapGridColumns.end() ? -1 : it->second;
}

// Turns a message block back into its message and sorts it by type: mouse, keyboard move to
// another row, or key. Messages of another family or from another grid are dropped.
void CDlgOutputSpreadContainer::OnGridEvent(const CMessageBlockHandle& block)
{
    const std::unique_ptr<CMessage> message = ReadMessage(block);
    if (!message || !m_pSheet || message->m_iFamily != 0)
        return;
    const quint32 grid = WindowId(m_pSheet);
    if (auto* mouse = dynamic_cast<CSSheetMEMsg*>(message.get())) {
        if (mouse->m_Grid != grid)
            return;
        // A click or double click highlights its row; a right click does not.
        if ((mouse->m_iKind == 1 || mouse->m_iKind == 2) && mouse->m_iCol >= 2 && mouse->m_iCol <= GridCols() - 1)
            HighlightOnClick(mouse->m_iRow);
        // The row is highlighted before the handler is called, so the handler already finds the
        // clicked row marked.
        switch (mouse->m_iKind) {
        case 1: NotifyMouse(NE_CLICK, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY); break;
        case 2: NotifyMouse(NE_DBLCLICK, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY); break;
        case 4: NotifyMouse(NE_RCLICK, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY); break;
        default: break;
        }
        // Resizing needs every kind of mouse event, moves and releases included, not just the
        // three that go to handlers.
        if (m_bColumnResizing)
            m_ViewDescription.OnMouseEvent(m_pSheet, mouse->m_iKind, mouse->m_iCol, mouse->m_iRow, mouse->m_iX,
                                           mouse->m_iY);
    } else if (auto* moved = dynamic_cast<CSSheetNOMsg*>(message.get())) {
        // The keyboard moved the focus cell to another row: that row is highlighted.
        if (moved->m_Grid == grid && moved->m_iNewRow != -1 && moved->m_iNewRow != moved->m_iOldRow)
            HighlightOnClick(moved->m_iNewRow);
    } else if (auto* key = dynamic_cast<CSSheetKEMsg*>(message.get())) {
        // Keys typed while the locked grid's question was due were meant for the cell.
        if (key->m_Grid != grid || m_bTypingQuestionDue)
            return;
        // Kind 0 is a clipboard shortcut and kind 1 a key press; each has its own handler bit.
        if (key->m_iKind == 0) {
            if (INotificationHandler* handler = HandlerOf(NE_CLIPBOARD))
                handler->OnClipboardKey(m_iOutputId, key->m_iValue);
        } else if (key->m_iKind == 1) {
            if (INotificationHandler* handler = HandlerOf(NE_KEYDOWN))
                handler->OnGridKeyDown(m_iOutputId, key->m_iValue);
        }
    }
}

// Passes on a click with the values of the hidden-parameter kind of column for that row, so the
// handler can tell what was clicked without reading the grid. The row is the grid row, counted
// with the margin, title and header rows.
void CDlgOutputSpreadContainer::NotifyMouse(qint16 bit, int col, int row, int x, int y)
{
    INotificationHandler* handler = HandlerOf(bit);
    if (!handler)
        return;
    // One cell for each CK_PARAM column, in the order of the column ids. The value comes from the
    // cell's parameter, not its text, and is cut to 32 bits.
    INotificationHandler::ParamCells params;
    for (const auto& [id, def] : m_mapDataColumns)
        if (def.m_eType == CK_PARAM) {
            auto cell = std::make_unique<CCellParam>(id);
            cell->m_iParam = qint32(m_pSheet->GetCellParam(def.m_iGridColumn, row));
            params.push_back(std::move(cell));
        }
    const qint32 id = ColumnIdAt(col);
    if (bit == NE_CLICK)
        handler->OnCellClick(m_iOutputId, id, row, x, y, params);
    else if (bit == NE_DBLCLICK)
        handler->OnCellDoubleClick(m_iOutputId, id, row, x, y, params);
    else
        handler->OnCellRightClick(m_iOutputId, id, row, x, y, params);
}
