#pragma once
// The grid wrapper every grid of the program is or derives from: the own grid window (TSpread)
// with the program's defaults, its text patterns (the looks of titles, headers and values) and
// the listeners of its mouse, keyboard and size events (CMessageManager).
//
// Invariant: every operation first tests created (set by Init, cleared by Create while the
// window is made and by DestroyLater) and, when it is false, changes nothing and answers its
// neutral result: false, -1 for numeric getters, an empty text, 255 for a cell type, a zero
// rectangle. Init itself runs its steps while created is still false. GUI thread only.

#include "platform/ui/gridprintoptions.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "ui/messagemanager.h"
#include "ui/textpattern.h"

#include <QCursor>
#include <QMap>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Window style bit that shows the grid when it is created.
constexpr quint32 SS_WS_VISIBLE = 0x10000000;
// The name of the control id property Create sets.
constexpr const char* SS_CONTROL_ID = "controlId";
// Picture numbers of the cursors the wrapper gives the grid.
constexpr int SS_ICON_DRAG_ALLOWED = 760;
constexpr int SS_ICON_DRAG_REFUSED = 761;
constexpr int SS_ICON_ROW_SELECT = 2059;

// Colours of selected rows and of the block border; flags of SaveSelectionState; the timer of
// the block-selection auto-scroll and its period.
constexpr quint32 SS_COLOR_ROW_SELECTED = 0x99CBF9;
// A highlight's text colour that leaves every cell its own.
constexpr quint32 SS_COLOR_KEEP = 0xFFFFFFFFu;
constexpr quint32 SS_COLOR_BLOCK_BORDER = 0x0000FF;
constexpr int SS_SELSTATE_ROWS = 1;
constexpr int SS_SELSTATE_BLOCK = 2;
constexpr int SS_TIMER_BLOCK_SCROLL = 4110;
constexpr int SS_BLOCK_SCROLL_MS = 12;
// The widest a column grows to fit its texts (pixels at 96 an inch, about 60 characters).
constexpr int SS_FIT_MAX_COL_PIXELS = 420;
// The window message that tells a grid a column width changed (second parameter: the column).
constexpr quint32 WM_SS_COLWIDTHCHANGED = 2861;

// Property bits of a cell's tag.
enum : quint32 {
    SSP_ROWS_BUTTON = 0x0001,      // button of an expand/collapse row group
    SSP_COLS_BUTTON = 0x0002,      // button of an expand/collapse column group
    SSP_EDIT_TEXT = 0x0020,        // editable text cell
    SSP_EDIT_NUMBER = 0x0040,      // editable number cell (an empty text counts as 0)
    SSP_COLOR_FIXED = 0x0080,      // row highlighting leaves colours and font alone
    SSP_NO_ROW_SELECT = 0x0100,    // not a handle of row selection with the mouse
    SSP_FIXED_EXTRA = 0x0200,      // set with the colour-fixed bits; nothing tests it
    SSP_NO_BLOCK_SELECT = 0x0400,  // excluded from block selection
    SSP_NO_LCLICK = 0x0800,
    SSP_NO_DBLCLICK = 0x1000,
    SSP_NO_RCLICK = 0x2000,
    SSP_NO_CLICKS = 0x3800,        // the three click bits, always set or cleared together
    SSP_FORE_FIXED = 0x0780,       // what SetForeColor with fixing sets
};

// Style words of picture cells: icon or bitmap, centred both ways (edit form).
constexpr quint32 SS_PICTURE_ICON_STYLE = 0x221000;
constexpr quint32 SS_PICTURE_BITMAP_STYLE = 0x220020;
// The hidden bit of column (and row) user data.
constexpr quint32 SS_USERDATA_HIDDEN = 0x40000000;
// Column user data of expandable column groups: on a button's column the group's first column
// (bits 0-7), its last (bits 8-15) and the collapsed state (bit 16, also the state of a row
// button); on the group's columns always shown, hidden (above) and member of a collapsible group.
// Row user data: member of a row group (every row of the group but its head).
constexpr quint32 SS_USERDATA_GROUP_FIRST = 0x000000FF;
constexpr quint32 SS_USERDATA_GROUP_LAST = 0x0000FF00;
constexpr quint32 SS_USERDATA_COLLAPSED = 0x00010000;
constexpr quint32 SS_USERDATA_ALWAYS_SHOWN = 0x20000000;
constexpr quint32 SS_USERDATA_COLLAPSIBLE = 0x80000000;
constexpr quint32 SS_ROWDATA_IN_GROUP = 0x10000000;
// The last column a group can name (8-bit fields).
constexpr int SS_GROUP_MAX_COL = 255;
// Pictures of the buttons: column group expanded and collapsed, row button collapsed (state 1)
// and expanded (state 0).
constexpr int SS_ICON_GROUP_EXPANDED = 751;
constexpr int SS_ICON_GROUP_COLLAPSED = 752;
constexpr int SS_ICON_ROWS_COLLAPSED = 770;
constexpr int SS_ICON_ROWS_EXPANDED = 771;
// Settings of the program's editable list grids (two header rows, data rows and a new row with
// a plus picture): drop-down list cells left and middle, numeric edits right-aligned (both edit
// form), text tips over any cell after a quarter second, option 13 on (stored, no effect here).
constexpr quint32 SS_STYLE_LIST_COMBO = 0x120000;
constexpr quint32 SS_STYLE_LIST_NUMBER = 0x400000;
constexpr int SS_OPT_LIST_GRID = 13;
constexpr int SS_TIP_MODE_ANY_CELL = 2;
constexpr int SS_TIP_DELAY_MS = 250;
// Names of the pictures of a disabled check box.
constexpr const char* SS_CHECKBOX_GREY_CHECKED = "IDB_CHECKBOXGRAYEDCHECK";
constexpr const char* SS_CHECKBOX_GREY_UNCHECKED = "IDB_CHECKBOXGRAYEDUNCHECK";

// A rectangle in pixels as left, top, right, bottom; right and bottom lie just past the area.
struct CSheetRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CSheetRect&) const = default;
};

class CSSheet : public TSpread, public CMessageManager {
    Q_OBJECT
public:
    explicit CSSheet(QWidget* parent = nullptr);
    ~CSSheet() override;

    // Places the window (style bit SS_WS_VISIBLE shows it), gives it the control id and runs
    // Init; 1, or 0 with created false when it cannot.
    virtual int Create(quint32 style, const QRect& rect, QWidget* parent, int id);
    // Takes the grid out of its own listener lists, empties it and runs Init.
    virtual void Reset();
    // Hooks of derived sheets: a popup cell combo closed; an event of another grid arrived.
    virtual void OnSpreadComboClosed(QWidget* popup, bool result);
    virtual int OnMessageManagerMessage(quintptr wParam, qintptr lParam);

    // One static, centred cell in pattern 7 with the program's grid options; sets created.
    void Init();
    bool IsCreated() const { return m_bCreated; }
    // Created false at once (every operation does nothing), the object deleted later.
    void DestroyLater();
    // Redrawing (grid option 8) on or off; false while not created.
    bool SetRedraw(bool on);
    // Handles every event waiting for the grid window.
    void ProcessPendingMessages();
    // Sheet 1 as the leftmost tab of the sheet tabs.
    bool ShowFirstSheetTab();

    // The active cell; -1 while not created.
    int GetActiveCol();
    int GetActiveRow();

    // Text patterns. SetTextPattern reuses an unmodified cached pattern of the same preset and
    // argument; SetTextPatternProperty gives a cached current pattern way to an unfonted copy
    // first; ApplyTextPattern creates the font once per distinct look.
    bool SetTextPattern(int id, bool arg = false);
    bool SetTextPatternProperty(int property, qintptr value);
    int GetTextPatternProperty(int property);
    bool ApplyTextPattern(int col1, int row1, int col2, int row2, bool applyStyle);
    // SSSetCellTypeRange then ApplyTextPattern without the style, in one pass over the range.
    bool SetTypeAndTextPattern(int col1, int row1, int col2, int row2, const CGridCellType& type);
    // A pattern the cache holds made current and applied as ApplyTextPattern applies it; false,
    // nothing changed, when the cache does not hold it. A writer that gives many cells one look
    // keeps the pattern ApplyTextPattern left current (CurrentPattern) and applies that again
    // instead of setting every property of the look for each cell.
    bool ApplyCachedTextPattern(const CTextPattern* pattern, int col1, int row1, int col2, int row2, bool applyStyle);
    bool CopyCellTextPattern(int col, int row);
    bool PasteCellTextPattern(int col, int row);
    // Title back colours; a flag counts only when exactly 1. -1 while not created.
    qint64 GetTitleBackColor(int a, int b);
    qint64 GetTitleBackColorEx(int a, int b, int c);
    // Alignment between the edit form of patterns and the static-text form (gridlooks.h).
    static void ToStaticTextStyle(quint32& style);
    static void ToEditStyle(quint32& style);

    // Cells (ssheet_cells.cpp). Ranges are first column, first row, last column, last row.
    // Setters stop at the first grid call that fails and answer false, steps already done stay.
    // Styles are given in the edit form. Keep style: the cell keeps its own style (converted to
    // the new kind) and the current pattern is not applied; without it the style is used and
    // the current pattern applied without touching the style. No text: the text stays.
    // Ignore clicks sets, otherwise clears, SSP_NO_CLICKS.
    bool SetStaticText(int col1, int row1, int col2, int row2, const QString& text, quint32 style,
                       bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    // Edit cells (character set 0, case as typed) with SSP_EDIT_TEXT; the long forms take
    // 32000 characters and SSP_EDIT_NUMBER. Range forms run down a column (reversed rows
    // swapped); with keep style and not uniform each cell keeps its own style.
    bool FormatEditText(int col, int row, const QString& text, quint32 style, int maxLength,
                        bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    bool FormatEditTextRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style,
                             int maxLength, bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    bool FormatEditLongText(int col, int row, const QString& text, quint32 style, bool noText = false,
                            bool keepStyle = false, bool ignoreClicks = false);
    bool FormatEditLongTextRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style,
                                 bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    // An SI value of a physical quantity shown in the user's unit, as a static or an edit cell
    // (31 characters); false without a current pattern. The edit form adds SSP_EDIT_NUMBER.
    bool FormatPhysValue(int col, int row, int quantity, double value, quint32 style, bool asStatic,
                         bool zeroBlank, bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    bool FormatEditPhysValue(int col, int row, int quantity, double value, quint32 style, bool zeroBlank,
                             bool noText = false, bool keepStyle = false, bool ignoreClicks = false);
    // Drop-down list cells. FormatComboList writes the text as the only item (keep list: the
    // items stay), chooses the first item and stores the parameter.
    bool SetComboBoxCell(int col, int row, quint32 style, bool ignoreClicks = false);
    bool FormatComboList(int col, int row, const QString& text, quint32 style, quintptr param,
                         bool keepList = false, bool ignoreClicks = false);
    bool FormatComboPhysValue(int col, int row, int quantity, double value, quint32 style, quintptr param,
                              bool keepList = false, bool ignoreClicks = false);
    // Text "1" or "0"; a disabled box shows the grey picture of its state and is locked.
    bool SetCheckBox(int col, int row, const QString& text, bool checked, bool enabled);
    // A picture cell (text "1") showing a registered picture (gridpictures.h); false, the cell
    // unchanged, for -1 or an unknown handle. Copy bitmap with a bitmap style: the cell shows a
    // copy on white that the sheet owns. A highlighted picture is paired with it both ways.
    bool SetPictureCell(qintptr picture, int col, int row, bool copyBitmap, quint32 style,
                        qintptr highlighted = -1);
    // The program's picture of the number in the first cell of the range, the range joined
    // into one span when larger; false, nothing changed, when the picture does not load.
    bool SetPictureFromResource(int id, int col1, int row1, int col2, int row2, bool isIcon);
    // Deletes the picture copies of a sheet (-1: of every sheet) and forgets every picture pair.
    void FreePictureCopies(int sheet);
    // The highlighted partner of a picture (or the normal one of a highlighted), -1 when none.
    qintptr PairedPicture(qintptr picture) const { return m_SelectedPictures.value(picture, -1); }

    // Texts. SetCellText, SetRowText and SetColText apply the current pattern with its style.
    bool SetCellText(int col, int row, const QString& text);
    bool SetCellTextByID(int col, int row, int textId);
    bool SetRowText(int col1, int col2, int row, const QString& text);
    bool SetRowTextByID(int col1, int col2, int row, int textId);
    bool SetColText(int col, int row1, int row2, const QString& text);
    // The text only.
    bool SetData(int col, int row, const QString& text);
    QString GetCellText(int col, int row);
    // The value in the user's unit with its default digits, no unit name; "" for 0 with zero
    // as blank.
    bool SetCellPhysValue(int col, int row, int quantity, double value, bool zeroBlank);
    // Writes the text, then widens the column (fit width, word wrap off while measuring) or
    // heightens the row to what it needs; never narrows or lowers.
    bool SetCellTextAutoFit(int col, int row, const QString& text, bool fitWidth);
    // Columns that fit (ssheet_fit.cpp). Every column 1..count with a width above 0 widens, never
    // narrows, to what its texts need in the fonts they are painted with, up to
    // SS_FIT_MAX_COL_PIXELS. Rows before firstValueRow are headings: their texts wrap at words
    // inside their cells instead of ending in an ellipsis and the column takes their longest
    // word; a row grows to the lines of its wrapping texts. A value still too wide for its column ends in an
    // ellipsis, so that IsCellTextCut finds it for its tip. Cells of a span over several columns
    // are left to their span. Only the rows from fromRow to toRow (-1: the last) are measured
    // (the others fitted before). False, nothing changed, while not created.
    bool FitColumnsToTexts(int firstValueRow, int fromRow = 1, int toRow = -1);
    // An ellipsis cell whose text needs at least its column's width.
    bool IsCellTextCut(int col, int row);
    bool IsColEmpty(int col, int row1, int row2);
    // The cell-type code (gridlooks.h), 255 when it cannot be read.
    int GetCellType(int col, int row);
    bool IsPictureCell(int col, int row);

    // Cell tags: the property bits and the parameter. The grid's tag text holds the bits and
    // the parameter's low 32 bits; the whole pointer-sized parameter is the cell's user value.
    // Cells outside columns and rows 1..count get no tag (false).
    bool SetCellProperty(int col, int row, quint32 bits, bool set, bool fromNothing = false);
    bool SetCellPropertyRange(int col1, int row1, int col2, int row2, quint32 bits, bool set,
                              bool fromNothing = false);
    // The tag is valid and holds every one of the bits.
    bool IsCellProperty(int col, int row, quint32 bits);
    bool SetCellParam(int col, int row, quintptr value);
    bool SetCellParamRange(int col1, int row1, int col2, int row2, quintptr value);
    // 0 when the tag is not valid.
    quintptr GetCellParam(int col, int row);
    // The six-character form: three characters per word, each one more than its part
    // (bits 31-30, 29-15, 14-0), so none is zero.
    static QString EncodeCellTag(quint32 bits, quint32 param);
    // False, both 0, unless the text is six characters within their parts (1..4, 1..32768).
    static bool DecodeCellTag(const QString& tag, quint32* bits, quint32* param);

    // Appearance. The other colour of the range is the first cell's. Fixing sets SSP_COLOR_FIXED
    // (back: cleared when not fixing) or SSP_FORE_FIXED (fore: nothing cleared).
    bool SetBackColor(int col1, int row1, int col2, int row2, quint32 colour, bool fix);
    qint64 GetBackColor(int col, int row);
    bool SetForeColor(int col1, int row1, int col2, int row2, quint32 colour, bool fix);
    qint64 GetForeColor(int col, int row);
    // A copy of the first cell's font, bold (1) or normal (0), for the range; nothing for any
    // other value, when the font cannot be read, or when the first cell has it already.
    bool SetCellBold(int col, int row, int bold);
    bool SetRangeBold(int col1, int row1, int col2, int row2, int bold);
    bool SetRangeUnderline(int col1, int row1, int col2, int row2, bool underline);
    bool IsCellBold(int col, int row);
    // Points, -1 when the font cannot be read.
    int GetCellFontSize(int col, int row);
    // Sides SS_BORDER_...; not set: style 0 and the neutral colour.
    bool SetBorder(int col1, int row1, int col2, int row2, bool set, int sides, int style, quint32 colour);
    // The first asked side of left, top, right, bottom; false when none is asked, and with 0 and
    // the neutral colour when the borders cannot be read.
    bool GetBorder(int col, int row, int sides, quint16* style, quint32* colour);

    // Spans.
    bool AddCellSpan(int col, int row, int cols, int rows);
    // Removes the span anchored at each cell of the range, row by row.
    bool RemoveCellSpanRange(int col1, int row1, int col2, int row2);
    // Joins, in each listed column, runs of rows whose texts in the listed columns are equal
    // (an empty key never joins).
    bool MergeEqualRows(int row1, int row2, const QList<int>& cols);

    // Columns and rows. ShowColRange keeps SS_USERDATA_HIDDEN in step; ShowCols does not.
    bool ShowColRange(int col1, int col2, bool hide);
    bool ShowCols(int col1, int col2, bool show);
    // Sets or clears bits of lines that have user data; a line without takes them only when setting.
    bool SetColUserDataBits(int col1, int col2, quint32 bits, bool set);
    bool SetRowUserDataBits(int row1, int row2, quint32 bits, bool set);
    // The last line not hidden, 0 when none.
    int GetLastVisibleCol();
    int GetLastVisibleRow();

    // Geometry in pixels. Sheet coordinates start at column 0 and row 0 and ignore scrolling and
    // frozen panes; hidden lines take no room. A range's width is 0 unless 1 <= col1 <= col2
    // (height likewise).
    CSheetRect GetRangeSizeInPixels(int col1, int row1, int col2, int row2);
    CSheetRect GetCellRectInPixels(int col, int row);
    CSheetRect GetRangeClientRect(int col1, int row1, int col2, int row2);
    // Every line from 1; with scroll bars, the extent of each one shown (QStyle) added.
    CSheetRect GetSheetSizeInPixels(bool includeScrollBars);
    double GetSheetWidthInColUnits();
    double GetSheetHeightInRowUnits();
    // -1 while not created or for a line outside.
    double GetColWidth(int col);
    int GetColWidthInPixels(int col);
    int GetRowHeightInPixels(int row);
    double GetMaxTextColWidth(int col);
    double LogUnitsToColWidth(int pixels);
    // Twips (1/1440 inch) and pixels at the window's dots per inch, truncated.
    void TwipsToPixels(CSheetRect& rect);
    void PixelsToTwips(CSheetRect& rect);
    int GetLeftCol();
    int GetTopRow();
    int GetFrozenCols();
    int GetFrozenRows();
    // The text's width in the text-tip font plus 5; -1 while not created.
    int GetTipTextWidth(const QString& text);

    // Row highlighting (ssheet_select.cpp). A highlight saves the look of the row's cells (bold,
    // colours, the picture it swapped) as one level on the row's stack, per grid sheet, and
    // colours them; removing a level gives them their look back. Colour-fixed cells
    // (SSP_COLOR_FIXED) are neither saved nor coloured. Rows outside the grid are not highlighted.
    struct _sCellProperties {
        qint32 bold = 0;
        quint32 textColor = 0;
        quint32 backColor = 0;
        qint32 column = 0;
        qintptr picture = 0; // the normal picture when the highlight showed its partner, else 0
    };
    using CHighlightLevel = QList<_sCellProperties>;
    // Row to its stack of levels, the last one on top.
    using CRowHighlights = QMap<int, QList<CHighlightLevel>>;

    // A first column of 0 or less means 1; a last column before the first or beyond the grid the last.
    // A text colour of SS_COLOR_KEEP leaves each cell its own.
    void SelectRow(int row, int col1, int col2, quint32 back, quint32 fore);
    void SelectRows(int row1, int row2, int col1, int col2, quint32 back, quint32 fore);
    void SelectRowList(const QList<int>& rows, quint32 back, quint32 fore);
    // Row -1: every row; then all of a row's levels are restored (top first) and the map of the
    // active sheet ends empty. One level: only the top one of the given row.
    void UnSelectRow(int row, bool restore, bool oneLevel);
    // Highlighted rows of the active sheet, appended ascending; -1 when it was never highlighted.
    int GetSelectedRows(QList<int>* rows = nullptr);
    // Column and row extent of the top levels; all 0 when none; false, untouched, when the
    // active sheet was never highlighted.
    bool GetSelectedRange(int* col1, int* row1, int* col2, int* row2);
    // Flags SS_SELSTATE_ROWS and SS_SELSTATE_BLOCK; false when not created or with no flag.
    bool SaveSelectionState(int flags);
    // False when not created or nothing was saved. Saved rows outside the grid restore nothing.
    bool RestoreSelectionState();
    bool ClearSelectionState(int flags);
    // The levels of the map (of every sheet when null) are dropped without restoring any look.
    void FreeRowHighlights(CRowHighlights* map = nullptr);

    // Row selection with the mouse: a press in the handle zone (zone width pixels at the left of
    // the handle column's cells) and a drag highlight the rows between press and mouse.
    struct CMouseRowSelection {
        bool Enabled = false;
        quint32 Colour = SS_COLOR_ROW_SELECTED;
        bool CursorSwitched = false;
        std::optional<QCursor> SavedCursor;
        QPixmap Icon;
        bool Dragging = false;
        int FirstRow = -1, LastRow = -1;
        qint16 ZoneWidth = 10;
        int HandleCol = -1;
    };
    void EnableMouseRowSelection(bool enabled, quint32 colour);
    void SetMouseRowSelectionColor(quint32 colour);
    void SetRowSelectionCursor(int iconId);
    void SetRowSelectionHotZone(int pixels);
    void SetRowSelectionColumn(int col);
    bool GetMouseSelectedRows(int* firstRow, int* lastRow);
    // Window coordinates of the grid; also called when the mouse leaves it.
    void OnRowSelectionMouseMove(int x, int y);
    const CMouseRowSelection& MouseRowSelection() const { return m_RowSel; }

    // Block selection: a block of cells marked by a border the sheet draws itself, chosen with
    // the mouse (auto-scrolling past the cell area) or the keys. SSP_NO_BLOCK_SELECT cells are
    // never a corner or border of a block.
    struct CCoveredBorders {
        int Col = 0, Row = 0;
        CGridBorderSide Sides[4]; // left, top, right, bottom before the marking
    };
    struct CBlockSelection {
        bool Enabled = false;
        qint16 BorderStyle = 1;
        quint32 BorderColour = SS_COLOR_BLOCK_BORDER;
        bool Dragging = false;
        int StartCol = -1, StartRow = -1;
        int EndCol = -1, EndRow = -1;
        int AnchorCol = -1, AnchorRow = -1;
        bool AutoScrolling = false;
        int VDirection = -1; // -1 none, 0 up, 1 down
        int HDirection = -1; // -1 none, 0 left, 1 right
        QList<CCoveredBorders> Covered;
        int Timer = 0; // SS_TIMER_BLOCK_SCROLL while the scroll timer runs
    };
    void EnableBlockSelection(bool enabled, int borderStyle, quint32 borderColour);
    bool IsBlockSelectionEnabled();
    bool HasBlockSelection();
    bool GetBlockSelection(int* col1, int* row1, int* col2, int* row2);
    // The cells a host that keeps a focus cell of its own (not the grid's active cell) has chosen
    // in this grid; false when its focus is elsewhere. Ctrl+C copies them while the grid has
    // neither a block nor an active cell.
    using FFocusRange = std::function<bool(int* col1, int* row1, int* col2, int* row2)>;
    void SetFocusRange(FFocusRange range) { m_FocusRange = std::move(range); }
    const FFocusRange& GetFocusRange() const { return m_FocusRange; }
    // False, the old block kept, for a corner outside the grid, an excluded corner (corners
    // only) or border cell, or while block selection is off.
    bool SetBlockSelection(int col1, int row1, int col2, int row2, bool cornersOnly);
    bool IsCellInBlockSelection(int col, int row);
    bool IsPointInBlockSelection(QPoint screen);
    void ClearBlockSelection(bool keepAnchor);
    // 1 when a block was started at (or, beside the cells, next to) the cell under the point.
    int StartBlockSelection(int x, int y);
    void DrawBlockSelection();
    void EraseBlockSelection();
    void OnBlockSelectionMouseMove(int x, int y);
    // Arrows, Home and End (virtual keys) with the shift state (SS_SHIFT, SS_CONTROL); 1 when
    // the key is consumed.
    int OnKeyboardSelection(int key, int shift);
    // One auto-scroll step of the timer SS_TIMER_BLOCK_SCROLL; other ids do nothing.
    void OnTimer(int id);
    const CBlockSelection& BlockSelection() const { return m_BlockSel; }

    // Expandable column groups (ssheet_expand.cpp). Every operation on a cell that is no such
    // button answers false (-1 for states) and changes nothing. A column without user data
    // counts as 0.
    // Makes the cell a column-group button for columns first..last (1 to SS_GROUP_MAX_COL,
    // false otherwise): the column 0.8 units wide, the row 8.0 high, icon 751, the group in the
    // column's user data, the group's columns collapsible and not hidden, property
    // SSP_COLS_BUTTON.
    bool SetExpandCollapseColumnsButton(int col, int row, int first, int last);
    // State -1 toggles, 0 collapses, any other value expands; hides or shows the group's columns
    // (an expanded column shows when always shown or not empty in rows row1..row2).
    bool ExpandCollapseColumns(int col, int row, int row1, int row2, int state);
    bool IsExpandCollapseColumnsButton(int col, int row);
    // 1 collapsed, 0 expanded.
    int IsColumnGroupCollapsed(int col, int row);
    bool GetExpandCollapseColumnsRange(int col, int row, int* first, int* last);
    // Appends, in column order, the columns of the row's column-group buttons.
    void GetExpandCollapseColumnsButtons(int row, QList<int>* cols);
    bool IsColInButtonGroups(int col, int row);
    // An empty static text cell of style 1, without SSP_COLS_BUTTON.
    bool RemoveExpandCollapseColumnsButton(int col, int row);
    // Removes the buttons of the button row within col1..col2 whose groups have no column that
    // is always shown or holds text in rows row1..row2 (hidden and non-collapsible ones skipped).
    bool UpdateColumnGroups(int col1, int row1, int col2, int row2, int buttonRow);
    // SSP_COLOR_FIXED on the last shown column from the row down when it holds a button there.
    bool FixLastColumnButtonColors(int row);
    // Sets (never clears) the outputs for the row's buttons within col1..col2.
    void GetColumnGroupButtonStates(int col1, int col2, int row, bool* anyCollapsed, bool* anyExpanded);
    // A row button: SSP_ROWS_BUTTON, icon 770, its column's user data replaced by state 1.
    bool SetExpandCollapseRowsButton(int col, int row);
    // State -1 toggles, 0 expanded, 1 collapsed; other values do nothing (false).
    bool SetExpandCollapseRowsState(int col, int row, int state);
    int IsRowGroupCollapsed(int col, int row);
    bool IsExpandCollapseRowsButton(int col, int row);
    // The row button follows the column groups of the group row within col1..col2: all collapsed
    // state 1, all expanded state 0, mixed unchanged, none removes the button.
    bool UpdateExpandCollapseRowsButton(int col, int row, int groupRow, int col1, int col2);
    // An empty static text cell of style 0x100000; the property stays in the tag.
    bool RemoveExpandCollapseRowsButton(int col, int row);
    bool SetColumnsCollapsible(int col1, int col2, bool set);
    bool SetColumnsHidden(int col1, int col2, bool set);
    bool SetColumnsAlwaysShown(int col1, int col2, bool set);
    bool IsColInCollapsibleGroup(int col);
    bool IsColHiddenInState(int col);
    bool IsColAlwaysShown(int col);
    // Nothing for a first row not above 0. The smaller row is the group's head (bit cleared),
    // the rows after it up to last get SS_ROWDATA_IN_GROUP; not set clears it from the head to last.
    bool SetRowsInGroup(int first, int last, bool set);
    bool IsRowInGroup(int row);

    // Row page breaks of the addressed sheet: a printed page starts at a row that has one. False
    // (nothing changed) for a row outside 1 .. rows.
    bool SetRowPageBreak(int row, bool pageBreak);
    bool IsRowPageBreak(int row);
    void ClearRowPageBreaks();

    // Printing (ssheet_print.cpp) into a rectangle (device pixels) of the painter's device,
    // the columns first fitted to their texts (the frozen rows as headings), shrunk to fit,
    // never enlarged. The print options are read and written back whole; margins
    // come from the rectangle, with a sixteenth of an inch kept at the right and bottom edges.
    // False (0 pages) while not created, for a page below 1 or when the grid refuses the options
    // (a rectangle reaching past the device's left or top edge).
    // Fitted to the rectangle's width, but never shrunk below 8-point texts (a wider sheet goes on
    // over more pages), the page range kept; the page count (also into count).
    int PrintOnDC(QPainter* dc, const CSheetRect& rect, int* count);
    // One page, as PrintOnDC counted it; fit height fits the whole sheet to the height when it is
    // not wider than high, else to the width, and then without the 8-point floor.
    bool PrintPageOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight);
    // One page into a rectangle of a device at the screen's resolution (no dpi conversion).
    bool DrawOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight);

    const CTextPattern* CurrentPattern() const { return m_pCurrent; }
    int PatternCacheSize() const { return int(m_Cache.size()); }
    const CTextPattern* CopiedPattern() const { return m_pCopied; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void OnCaptureChanged(QWidget* gainer) override;
    void OnUserMovedActiveCell() override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Event 0x400; answers 0.
    int OnColumnWidthChanged(int col);

    // Operations test this: created, or Init under way.
    bool Live() const { return m_bCreated || m_bInInit; }
    bool InCache(const CTextPattern* p) const;
    // Makes p current, deleting the previous current pattern when the cache does not hold it.
    void SetCurrent(CTextPattern* p, std::unique_ptr<CTextPattern> owned);
    // The current pattern with its font (a cached one of the same look, else its own made and
    // cached); null while not created or without a current pattern.
    const CTextPattern* FontedPattern();
    // The index of the cached pattern of that look (among the recent ones only, or all), the
    // cache's size when none; MarkRecent puts one first among the recent ones.
    size_t CachedLook(const CTextPattern& look, bool recentOnly) const;
    void MarkRecent(size_t i);
    // A property change from a cached pattern and the cached pattern of the look it led to.
    struct PatternStep {
        const CTextPattern* From = nullptr;
        int Property = -1;
        qintptr Value = 0;
        CTextPattern* To = nullptr;
    };
    PatternStep& StepOf(const CTextPattern* from, int property, qintptr value);

    CGridPrintOptions m_PrintOptions;
    bool m_bCreated = false;
    bool m_bInInit = false;
    std::vector<std::unique_ptr<CTextPattern>> m_Cache;
    CTextPattern* m_pCurrent = nullptr;
    std::unique_ptr<CTextPattern> m_pUncached; // the current pattern while the cache lacks it
    // Indexes of the cached patterns found last, the latest first (checked before use).
    std::array<size_t, 4> m_RecentPatterns{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    // Steps remembered (emptied with the cache, whose patterns never change while it lives), and
    // the step the current copy was made by, until the copy is applied.
    std::array<PatternStep, 64> m_PatternSteps{};
    PatternStep m_Pending;
    CTextPattern* m_pCopied = nullptr;
    // Sheet index to the picture handles copied for picture cells; normal to selected and back.
    QMap<quint16, QList<qintptr>> m_PictureCopies;
    QMap<qintptr, qintptr> m_SelectedPictures;
    QPixmap m_DragAllowedIcon;
    QPixmap m_DragRefusedIcon;
    // Sheet index to its row highlights.
    QMap<quint16, CRowHighlights> m_RowHighlights;
    CMouseRowSelection m_RowSel;
    CBlockSelection m_BlockSel;
    bool m_bBlockHeld = false; // the active cell moves without the block (OnUserMovedActiveCell)
    FFocusRange m_FocusRange;
    QTimer m_ScrollTimer;
    // The last mouse position in the window: where an auto-scroll tick finds the mouse.
    QPoint m_LastMouse;
    // Saved selection state: flags (0: nothing saved), levels per row, block corners.
    int m_iSavedFlags = 0;
    QMap<int, QList<CHighlightLevel>> m_SavedRows;
    int m_SavedCorners[4] = {0, 0, 0, 0};
    // The scroll event: held while a tick or a block-selection mouse move runs; one arriving
    // meanwhile is skipped.
    bool m_bScrollBusy = false;

private:
    // FitColumnsToTexts's rows from fromRow to toRow grown to their wrapping texts' lines.
    void FitRowsToWrappedTexts(int fromRow, int toRow);
    // The style a cell keeps for a static (or edit) cell it becomes.
    bool KeptStyle(int col, int row, bool toStatic, quint32* style);
    bool EditCell(int col, int row, const QString& text, quint32 style, int maxLength, quint32 property,
                  bool noText, bool keepStyle, bool ignoreClicks);
    bool EditRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style, int maxLength,
                   quint32 property, bool noText, bool keepStyle, bool ignoreClicks);
    bool IsTagCell(int col, int row);
    bool ChangeFont(int col1, int row1, int col2, int row2, int bold, int underline);
    bool ShowColumns(int col1, int col2, bool show);
    quint32 Id() { return WindowId(this); }
    // ssheet_select.cpp
    void RestoreLevel(int row, const CHighlightLevel& level);
    bool PictureSwapped(int row, int col);
    void SelectDraggedRows(int row);
    void EndRowSelectionDrag();
    bool Selectable(int col, int row);
    void StopScrollTimer();
    bool IsLineHidden(bool col, int index);

};
