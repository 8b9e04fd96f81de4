#pragma once
// The grid component's functions, under the names the grid wrapper and the sheets call. The
// first argument is always the grid window; the functions address its current sheet. Cells are
// numbered from 1, column 0 and row 0 are the headers (they take no room until given a size, so
// the program's grids never show them); a range is first column, first row, last column, last
// row, reversed ends are swapped, and -1 as a column (row) means all of them from 1: such a
// range also becomes the default of the sheet, of its columns or of its rows, inherited by the
// cells of rows and columns added later.
//
// Failure: a null grid, a cell, range or count outside the sheet or negative, answers false
// (-1 for numbers, an empty text) and changes nothing. Getters return what was set.
// Units of widths and heights: gridsheet.h; colours, types, styles, borders: gridlooks.h;
// options: spread.h; grid types and button draw modes: gridpaint.h.

#include "platform/ui/spread.h"

#include <QFont>
#include <QString>

class QPrinter;

// 1. Model, counts and options

// Empty grid: one cell, the grid's own defaults; pictures stay registered.
bool SSReset(TSpread* grid);
// Counts from 0 up to SS_MAX_COLS and SS_MAX_ROWS, at most SS_MAX_CELLS cells with the
// headers; growing keeps cells, shrinking drops those beyond.
bool SSSetMaxCols(TSpread* grid, int cols);
int SSGetMaxCols(TSpread* grid);
bool SSSetMaxRows(TSpread* grid, int rows);
int SSGetMaxRows(TSpread* grid);
bool SSSetBool(TSpread* grid, int option, bool value);
bool SSGetBool(TSpread* grid, int option);
// 0, the only unit type: the units of gridsheet.h.
bool SSSetUnitType(TSpread* grid, int type);
// Kept for the editor: operation mode 0 normal; user resize 0 none; block options 0 (the
// wrapper selects blocks itself) or 2; note indicator 0 none.
bool SSSetOperationMode(TSpread* grid, int mode);
bool SSSetUserResize(TSpread* grid, int resize);
bool SSSetSelBlockOptions(TSpread* grid, int options);
bool SSSetCellNoteIndicator(TSpread* grid, int indicator);

// 2. Cell types and data

// Fill a cell-type record (false for a null record).
bool SSSetTypeStaticText(TSpread* grid, CGridCellType* type, quint32 style);
// Edit cells: typing stops at maxLength (0: no limit of ours); character set 0 takes any text
// (other sets are kept and take any text too); case 0 lower, 1 as typed, 2 upper.
bool SSSetTypeEdit(TSpread* grid, CGridCellType* type, quint32 style, int maxLength, int charSet, int charCase);
bool SSSetTypeComboBoxEx(TSpread* grid, CGridCellType* type, quint32 style, const QStringList& items);
bool SSSetTypeCheckBox(TSpread* grid, CGridCellType* type, quint32 style, const QString& text,
                       const QString& pictureName, int pictureKind);
// The handle comes from GridRegisterPicture; the grid never deletes it.
bool SSSetTypePictureHandle(TSpread* grid, CGridCellType* type, quint32 style, qintptr picture);
bool SSSetCellType(TSpread* grid, int col, int row, const CGridCellType& type);
bool SSSetCellTypeRange(TSpread* grid, int col1, int row1, int col2, int row2, const CGridCellType& type);
bool SSGetCellType(TSpread* grid, int col, int row, CGridCellType* type);

// The list of a drop-down list cell, driven by combo-box messages. Answers CB_ERR for a cell
// that is not a list cell or an index outside the list.
constexpr int CB_ERR = -1;
constexpr int CB_ADDSTRING = 323;   // text: the item; answers its index
constexpr int CB_GETCOUNT = 326;    // answers the number of items
constexpr int CB_GETCURSEL = 327;   // answers the chosen index, CB_ERR for none
constexpr int CB_GETLBTEXT = 328;   // wParam index; text receives the item; answers its length
constexpr int CB_RESETCONTENT = 331; // empties the list and the cell's text; answers 0
constexpr int CB_SETCURSEL = 334;   // wParam index (-1 none): the cell's text becomes the item
qint64 SSComboBoxSendMessage(TSpread* grid, int col, int row, int msg, qint64 wParam, QString* text);
// A list cell's one item, chosen and its text: what CB_RESETCONTENT, CB_ADDSTRING and
// CB_SETCURSEL 0 make, the list looked up once. False, nothing changed, for any other cell.
bool SSComboBoxSetOnlyItem(TSpread* grid, int col, int row, const QString& text);

// A list cell's text chooses the item equal to it. Range forms write every cell of the range.
bool SSSetData(TSpread* grid, int col, int row, const QString& text);
bool SSSetDataRange(TSpread* grid, int col1, int row1, int col2, int row2, const QString& text);
// The text's length, with the text into text when given; -1 outside the sheet.
int SSGetData(TSpread* grid, int col, int row, QString* text);
int SSGetDataLen(TSpread* grid, int col, int row);
// The range as tab text: the cells of a row joined by tabs, the rows by CR LF, none after the
// last; empty text when the range is refused.
bool SSClipOut(TSpread* grid, int col1, int row1, int col2, int row2, QString* text);
// Tab text into the range from its top left: lines end at LF (a CR before it is dropped, and
// one empty last line is no line), fields at tabs, empty fields included. What lies beyond the
// range is dropped and cells the text does not reach keep their data; cell types stay.
bool SSClipIn(TSpread* grid, int col1, int row1, int col2, int row2, const QString& text);
// The value text: the data (the grid has no number cells).
int SSGetValue(TSpread* grid, int col, int row, QString* text);
bool SSSetCellTag(TSpread* grid, int col, int row, const QString& tag);
int SSGetCellTag(TSpread* grid, int col, int row, QString* tag);
// A pointer-sized value kept with the cell.
bool SSSetCellUserValue(TSpread* grid, int col, int row, quintptr value);
bool SSGetCellUserValue(TSpread* grid, int col, int row, quintptr* value);

// 3. Looks

// The grid keeps its own copy of the font; flag (0 cached, 1 temporary) makes no difference.
bool SSSetFont(TSpread* grid, int col, int row, const QFont& font, int flag);
bool SSSetFontRange(TSpread* grid, int col1, int row1, int col2, int row2, const QFont& font, int flag);
// The cell's font handle (the same font gives the same handle), -1 on failure; the font into
// font when given.
int SSGetFont(TSpread* grid, int col, int row, QFont* font);
bool SSSetColor(TSpread* grid, int col, int row, quint32 back, quint32 fore);
bool SSSetColorRange(TSpread* grid, int col1, int row1, int col2, int row2, quint32 back, quint32 fore);
// The font and both colours of a range in one pass: SSSetFontRange then SSSetColorRange.
bool SSSetFontColorRange(TSpread* grid, int col1, int row1, int col2, int row2, const QFont& font, quint32 back,
                         quint32 fore);
// A range's type, font and both colours in one pass: SSSetCellTypeRange then
// SSSetFontColorRange.
bool SSSetCellTypeFontColorRange(TSpread* grid, int col1, int row1, int col2, int row2, const CGridCellType& type,
                                 const QFont& font, quint32 back, quint32 fore);
bool SSGetColor(TSpread* grid, int col, int row, quint32* back, quint32* fore);
// Sides SS_BORDER_... (several at once), style and colour.
bool SSSetBorder(TSpread* grid, int col, int row, int sides, int style, quint32 colour);
bool SSSetBorderRange(TSpread* grid, int col1, int row1, int col2, int row2, int sides, int style, quint32 colour);
// The four sides left, top, right, bottom; 0 on failure, 1 otherwise.
int SSGetBorderEx(TSpread* grid, int col, int row, CGridBorderSide sides[4]);
// The sides that have a border (SS_BORDER_... bits), and the style and colour of the first of
// them in the order left, top, right, bottom (0 and SS_COLOR_NEUTRAL without one).
bool SSGetBorder(TSpread* grid, int col, int row, quint16* sides, quint16* style, quint32* colour);
// The area outside the cells is painted in back; fore is kept.
bool SSSetGrayAreaColor(TSpread* grid, quint32 back, quint32 fore);
// Kept switches: the grid draws one appearance.
bool SSSetAppearance(TSpread* grid, int appearance);
bool SSSetAppearanceStyle(TSpread* grid, int style);
bool SSSetBackColorStyle(TSpread* grid, int style);
// 0: no frame around the active cell (the wrapper marks its own blocks).
bool SSSetActiveCellHighlightStyle(TSpread* grid, int style);
bool SSSetButtonDrawMode(TSpread* grid, int mode);
bool SSSetGridType(TSpread* grid, int type);
// Locked cells open no editor and keep their check box while option 0 is on (as in a new grid).
bool SSSetLock(TSpread* grid, int col, int row, bool lock);
bool SSSetLockRange(TSpread* grid, int col1, int row1, int col2, int row2, bool lock);
bool SSGetLock(TSpread* grid, int col, int row);

// 4. Spans, sizes, hidden columns and rows, user data

// A span at an anchor that has one replaces it; false when it leaves the cells from 1 or
// overlaps another span.
bool SSAddCellSpan(TSpread* grid, int col, int row, int cols, int rows);
bool SSRemoveCellSpan(TSpread* grid, int col, int row);
// 1 with the anchor and size of the span holding the cell, 0 when none (or outside).
int SSGetCellSpan(TSpread* grid, int col, int row, int* anchorCol, int* anchorRow, int* cols, int* rows);
// Column -1: every column and those added later. Sizes from 0 up to GRID_MAX_LINE_PIXELS.
bool SSSetColWidth(TSpread* grid, int col, double width);
bool SSGetColWidth(TSpread* grid, int col, double* width);
bool SSSetColWidthInPixels(TSpread* grid, int col, int pixels);
bool SSGetColWidthInPixels(TSpread* grid, int col, int* pixels);
bool SSSetRowHeight(TSpread* grid, int row, double height);
bool SSGetRowHeight(TSpread* grid, int row, double* height);
bool SSGetRowHeightInPixels(TSpread* grid, int row, int* pixels);
// Column units to pixels (-1 for a null grid or a negative width) and back.
int SSColWidthToLogUnits(TSpread* grid, double width);
double SSLogUnitsToColWidth(TSpread* grid, int pixels);
// What the cell's text needs with its font and style, margins included: width in column
// units, height in row units (with word wrap at the column's width).
bool SSGetMaxTextCellSize(TSpread* grid, int col, int row, double* width, double* height);
// The pixels a cell needs so that none of its text is cut (a wrapping text: its longest word),
// margins included; 0 for a cell without text.
bool SSGetTextCellNeededPixels(TSpread* grid, int col, int row, int* pixels);
// The largest width that a text of the column's rows from 1 needs, in column units.
bool SSGetMaxTextColWidth(TSpread* grid, int col, double* width);
// The shown columns col1..col2 grow to what the texts of the shown rows row1..row2 need, a
// pixel over (a text exactly as wide as its cell reads as cut), up to maxPixels each; a column
// is never narrowed, and hidden or zero-width ones stay as they are. A text still wider than its
// column is left to its ellipsis and tip; a sheet wider than its window scrolls. False for a
// null grid or a range outside the cells.
bool SSFitColsToTexts(TSpread* grid, int col1, int col2, int row1, int row2, int maxPixels);
// Hidden columns and rows take no room. -1: all of them and those added later.
bool SSShowCol(TSpread* grid, int col, bool show);
bool SSShowRow(TSpread* grid, int row, bool show);
bool SSIsColHidden(TSpread* grid, int col);
bool SSIsRowHidden(TSpread* grid, int row);
bool SSSetColUserData(TSpread* grid, int col, qint32 value);
// True, with the value, when one was set.
bool SSGetColUserData(TSpread* grid, int col, qint32* value);
bool SSSetRowUserData(TSpread* grid, int row, qint32 value);
bool SSGetRowUserData(TSpread* grid, int row, qint32* value);

// 5. Geometry, frozen panes and scrolling (window coordinates of spread.h)

// The cell under a point: column (row) 0 on a header, -1 before the cells, after the last one
// shown or outside the cell area.
bool SSGetCellFromPixel(TSpread* grid, int x, int y, int* col, int* row);
// The rectangle of a cell (of its whole span when it lies in one) as its pane shows it; a cell
// scrolled away lies outside the cell area. False outside the sheet.
bool SSGetCellRect(TSpread* grid, int col, int row, QRect* rect);
// The cell area: the window without its scroll bars.
bool SSGetClientRect(TSpread* grid, QRect* rect);
// The first scrolled column and row shown (after the frozen ones).
bool SSGetTopLeftCell(TSpread* grid, int* col, int* row);
// The last column and row at least partly shown.
bool SSGetBottomRightCell(TSpread* grid, int* col, int* row);
// Visible modes: 0 the whole cell is shown, 1 some of it is.
constexpr int SS_VISIBLE_ALL = 0;
constexpr int SS_VISIBLE_PARTIAL = 1;
int SSGetVisible(TSpread* grid, int col, int row, int mode);
// Positions of a 3 × 3 grid: 0 top left, 1 top centre, 2 top right, 3 centre left, 4 centre,
// 5 centre right, 6 bottom left, 7 bottom centre, 8 bottom right; 9 nearest (scrolls only as
// far as needed to show the cell). Frozen columns and rows do not move; the scroll range
// bounds how far the grid scrolls. Column or row 0 leaves that direction alone.
constexpr int SS_SHOW_TOPLEFT = 0;
constexpr int SS_SHOW_TOPRIGHT = 2;
constexpr int SS_SHOW_BOTTOMLEFT = 6;
constexpr int SS_SHOW_NEAREST = 9;
bool SSShowCell(TSpread* grid, int col, int row, int position);
bool SSSetFreeze(TSpread* grid, int cols, int rows);
bool SSGetFreeze(TSpread* grid, int* cols, int* rows);
bool SSIsHorizontalScrollBarVisible(TSpread* grid);
bool SSIsVerticalScrollBarVisible(TSpread* grid);

// 6. Editing, active cell, cursors, text tips (locks: section 3)

// The active cell; 0, 0 for none. Setting it asks no notification, leaves the editor writing
// its text back and scrolls the cell into view.
bool SSSetActiveCell(TSpread* grid, int col, int row);
bool SSGetActiveCell(TSpread* grid, int* col, int* row);
// 1 opens the active cell's editor (an edit cell) or list (a list cell); false when it has none
// or may not be edited. 0 leaves it, writing the text back.
bool SSSetEditMode(TSpread* grid, bool on);
bool SSGetEditMode(TSpread* grid);
// Cursor kinds SS_CURSOR_... of spread.h; nullopt (-1) for the grid's own. Getters answer what
// was set, nullopt for the grid's own.
bool SSSetCursor(TSpread* grid, int kind, std::optional<QCursor> cursor);
bool SSGetCursor(TSpread* grid, int kind, std::optional<QCursor>* cursor);
// Text tips: mode (CGridTipSettings), delay in ms (0 or more), font, back and text colour.
// After the delay over a cell the grid raises 1312 once for that cell.
bool SSSetTextTip(TSpread* grid, int mode, int delay, const QFont& font, quint32 back, quint32 fore);
bool SSGetTextTip(TSpread* grid, int* mode, int* delay, QFont* font, quint32* back, quint32* fore);

// 8. Sheets (ssgrid_sheets.cpp). Sheets are numbered from 1. Every other SS... function
// addresses the sheet chosen by SSSetSheet; its cells, defaults, sizes, spans, frozen lines,
// scroll position and print options are its own. A hidden sheet has no tab and cannot be shown.

// 1 to SS_MAX_SHEETS sheets; new ones are empty sheets of one cell.
bool SSSetSheetCount(TSpread* grid, int count);
int SSGetSheetCount(TSpread* grid);
// The sheet the following calls address.
bool SSSetSheet(TSpread* grid, int sheet);
// The sheet shown (its tab chosen); raises no notification.
bool SSSetActiveSheet(TSpread* grid, int sheet);
// The sheet shown, -1 for a null grid.
int SSGetSheet(TSpread* grid);
// A tab's name; an unnamed sheet's tab reads "Sheet" and its number.
bool SSSetSheetName(TSpread* grid, int sheet, const QString& name);
// The name's length, with the name into name when given; -1 outside.
int SSGetSheetName(TSpread* grid, int sheet, QString* name);
bool SSSetSheetVisible(TSpread* grid, int sheet, bool visible);
bool SSGetSheetVisible(TSpread* grid, int sheet);
// The first sheet with a tab; the least share (0 to 1) of the horizontal scroll bar's place the tabs
// take (more where their texts need it and the bar keeps its least width).
bool SSSetTabStripLeftSheet(TSpread* grid, int sheet);
bool SSSetTabStripRatio(TSpread* grid, double ratio);

// 9. Range operations (ssgrid_sheets.cpp; CGridSheet in gridsheet.h tells what moves)

// Inserts a column before col (1 to the count + 1); the count grows by one.
bool SSInsCol(TSpread* grid, int col);
// Inserts a row before row (1 to the count + 1); the count grows by one.
bool SSInsRow(TSpread* grid, int row);
// Deletes a column or a row (from 1 to the count); the count drops by one.
bool SSDelCol(TSpread* grid, int col);
bool SSDelRow(TSpread* grid, int row);
// count rows from row made anew, as deleting and inserting them would, in one pass and without
// moving the rows below (CGridSheet::RenewRows).
bool GridRenewRows(TSpread* grid, int row, int count);
// Copies a block's data, types and looks to the block of the same size at destCol, destRow
// (spans, tags and user values stay where they are). False when either block leaves the sheet.
bool SSCopyRange(TSpread* grid, int col1, int row1, int col2, int row2, int destCol, int destRow);
// Empties a block's data and tags and gives its cells the sheet's default looks and types;
// spans and sizes stay.
bool SSClearRange(TSpread* grid, int col1, int row1, int col2, int row2);

// 10. Printing and export (ssgrid_print.cpp, ssgrid_export.cpp; the page rule in gridprint.h)

// The addressed sheet's print options, copied whole.
bool SSGetPrintOptions(TSpread* grid, CGridPrintOptions* options);
// False, nothing changed, for a scale factor not above 0 or not finite, page limits of 0,
// negative margins or a page range with its first page after its last.
bool SSSetPrintOptions(TSpread* grid, const CGridPrintOptions& options);
// Pages of the addressed sheet under its options on their target's page; 0 on failure.
int SSGetPrintPageCount(TSpread* grid);
// Draws the options' page range (options null: the sheet's own) onto their target: a new page
// of a printer for each page after the first; on any other device only the first page. False,
// nothing drawn, without a target or for a page range outside the page count.
bool SSPrintPreview(TSpread* grid, const QString& title, const CGridPrintOptions* options);
// Prints every page on printer (its paper, the sheet's margins and scaling; the page range is
// SSPrintPreview's), the job named jobName when not empty. False when the sheet has no page or
// the printer cannot start (a file it cannot write).
bool SSPrint(TSpread* grid, const QString& jobName, QPrinter* printer);

// A page break before the row (1 .. rows) of the addressed sheet, honoured by the page rule;
// false, nothing changed, for a row outside. The get answers false there.
bool SSSetRowPageBreak(TSpread* grid, int row, bool pageBreak);
bool SSGetRowPageBreak(TSpread* grid, int row);

// Writes the grid's sheets as a workbook at path through the registered workbook writer
// (gridexport.h); false without one or when it fails.
bool SSExportExcelBook(TSpread* grid, const QString& path, int flags);
