#pragma once
// The grid window: a self-painted QAbstractScrollArea over the grid's sheets. It owns the sheets
// and their interned looks, the numbered options and the display settings, lays out the shown
// sheet (frozen panes, scroll position in whole columns and rows, scroll bars) and paints it
// through GridPaint. The SS... functions (ssgrid.h) are its interface; they change the model and
// then tell the window what changed. Window coordinates are the viewport's: the window has no
// frame, so they are also the widget's, and the scroll bars lie right and below the cell area.
//
// Invariant: after Layout() the shown sheet's first scrolled column and row are normalised (not
// hidden, within the scroll range) and the scroll bars, once synchronised, show them.

#include "platform/ui/gridlayout.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/gridpaint.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QTabBar;


// Numbered options (SSSetBool). Every number from 0 to SS_OPT_LAST is stored and read back;
// those with an effect:
//   0  SS_OPT_PROTECT: locked cells cannot be edited;
//   8  SS_OPT_REDRAW: painting; while off nothing paints, switching it on repaints once;
//   18 SS_OPT_READONLY: no cell can be edited;
//   29 SS_OPT_DRAG_PRESSED: a block dragged from a pressed cell is reported when dropped.
// Option 0 is on in a new grid, so that a locked cell is protected unless a host switches it off.
// Named, stored and read back, without effect in this grid: 9 SS_OPT_EDIT_ON_TYPE, 10
// SS_OPT_CLIP_VALUES, 11 SS_OPT_CLIP_FORMATS, 20 SS_OPT_SCROLL_TIPS. The other numbers the
// program sets (3, 4, 12, 13, 15, 16, 22, 23, 25, 32, 33, 35, 36) have no effect either.
constexpr int SS_OPT_PROTECT = 0;
constexpr int SS_OPT_REDRAW = 8;
constexpr int SS_OPT_EDIT_ON_TYPE = 9;
constexpr int SS_OPT_CLIP_VALUES = 10;
constexpr int SS_OPT_CLIP_FORMATS = 11;
constexpr int SS_OPT_READONLY = 18;
constexpr int SS_OPT_SCROLL_TIPS = 20;
constexpr int SS_OPT_DRAG_PRESSED = 29;
constexpr int SS_OPT_LAST = 63;

constexpr int SS_MAX_SHEETS = 1024;

// Switches the program sets and this grid keeps (SSSetUnitType and the others of ssgrid.h).
struct CGridModes {
    int UnitType = 0;
    int OperationMode = 0;
    int UserResize = 0;
    int SelBlockOptions = 0;
    int CellNoteIndicator = 0;
    int Appearance = 0;
    int AppearanceStyle = 0;
    int BackColorStyle = 0;
    int ActiveCellHighlightStyle = 0;
    quint32 GrayFore = SS_COLOR_NEUTRAL;
};

// Text tips (SSSetTextTip). Modes: 0 none, 1 and 2 a tip over any cell, 3 and 4 only while the
// grid has the focus. Delay in milliseconds; colours are COLORREF values.
struct CGridTipSettings {
    int Mode = 0;
    int Delay = 500;
    QFont Font;
    quint32 Back = 0xC4FFFF;
    quint32 Fore = 0;
};

// Cursor kinds (SSSetCursor): over the cells, over a column edge (the host shows it while it
// resizes), over a cell a dragged block may be dropped on, anywhere a drop is refused.
constexpr int SS_CURSOR_CELLS = 1;
constexpr int SS_CURSOR_COLRESIZE = 2;
constexpr int SS_CURSOR_DRAG_ALLOWED = 256;
constexpr int SS_CURSOR_DRAG_REFUSED = 512;

class TSpread : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSpread(QWidget* parent = nullptr);
    ~TSpread() override;

    // One empty sheet of one cell, the grid's own defaults, options and settings.
    void ResetGrid();

    CGridLooks& Looks() { return *m_pLooks; }
    // The sheet the SS... functions address, and the one on screen (the same one until the
    // grid has several).
    CGridSheet& Sheet() { return *m_Sheets[m_iSheet]; }
    CGridSheet& ShownSheet() { return *m_Sheets[m_iShown]; }

    bool Option(int option) const { return option >= 0 && option <= SS_OPT_LAST && (m_Options >> option) & 1; }
    // False for a number outside 0..SS_OPT_LAST.
    bool SetOption(int option, bool on);

    CGridModes& Modes() { return m_Modes; }
    CGridPaintSettings& PaintSettings() { return m_Paint; }

    // What the SS... functions report after changing the addressed sheet: contents or looks of
    // cells; anything that moves cells (counts, sizes, hidden lines, frozen lines, spans).
    void CellsChanged(const CGridRange& range);
    void GeometryChanged();
    // Settings that change how everything looks.
    void LooksChanged();

    // The shown sheet's layout, brought up to date.
    const CGridLayout& Layout();
    // Scrolls the shown sheet so that these are the first scrolled column and row (normalised).
    void ScrollTo(int firstCol, int firstRow);
    bool HorizontalBarShown();
    bool VerticalBarShown();

    // Sheets (spread_sheets.cpp), numbered from 0 here (the SS... functions count from 1). A
    // grid has 1 to SS_MAX_SHEETS of them; the addressed one is what the SS... functions change,
    // the shown one is on screen. With more than one sheet a tab strip shares the horizontal
    // scroll bar's place: one tab per visible sheet from the strip's left sheet on. A tab click
    // shows and addresses its sheet and raises SheetChanged (1317).
    int SheetCount() const { return int(m_Sheets.size()); }
    CGridSheet& SheetAt(int i) { return *m_Sheets[i]; }
    int AddressedSheet() const { return m_iSheet; }
    int ShownSheetIndex() const { return m_iShown; }
    // False, nothing changed, for a count outside 1..SS_MAX_SHEETS. New sheets are empty sheets
    // of one cell; dropping the addressed or shown sheet moves it to the last one left (or the
    // last visible one).
    bool SetSheetCount(int count);
    bool SetAddressedSheet(int i);
    // False for a sheet outside or hidden.
    bool SetShownSheet(int i);
    // Hiding the shown sheet shows the next visible one; false when it is the only visible one.
    bool SetSheetVisible(int i, bool visible);
    // Names changed: the tabs follow.
    void SheetsChanged();
    // The strip's least share of the horizontal scroll bar's place, 0 to 1; it widens to its
    // tabs' width while the bar keeps its least width beside it.
    bool SetTabStripRatio(double ratio);
    double TabStripRatio() const { return m_dTabRatio; }
    bool SetTabStripLeftSheet(int i);
    // The tab strip (shown while the grid has several sheets); a hidden grid fills it when it is
    // shown or asked for it, so that building many sheets costs no relayout of every tab.
    QTabBar* TabStrip() const;
    // Whether the grid shows its sheet tabs: it has several sheets.
    bool TabsShown() const;
    // The height of the tab strip's row, without filling a strip that waits to be shown.
    int TabRowHeight() const;

    // The active cell (the anchor of its span), 0, 0 when none. Setting it asks no one (1289 is
    // for the user's moves), leaves the editor writing its text back and shows the cell; false,
    // nothing changed, for a cell outside the shown sheet's cells from 1 (0, 0 clears it).
    int ActiveCol() const { return m_iActiveCol; }
    int ActiveRow() const { return m_iActiveRow; }
    bool SetActiveCell(int col, int row);
    // True while an edit cell's editor or a list cell's list is open.
    bool EditMode() const { return m_pEditor || m_pList; }
    // On: opens the active cell's editor or list (false when it has none or may not be edited),
    // its text selected: a first click into it keeps it so, and typing replaces it; off: leaves
    // it, writing the text back.
    bool SetEditMode(bool on);
    // Return in an open editor only writes it back (the default: the sheets that move on do so
    // by their own rule), or, as in a spreadsheet's input grid, also moves to the cell below;
    // after a run of Tabs, to the next row's cell in the column the run began in.
    void SetEnterMoves(bool moves) { m_bEnterMoves = moves; }
    // False for a cell the user may not change: read-only grid, or locked while option 0 is on.
    bool CanEdit(int col, int row) const;
    // The open editor and list, and the tip shown, or null.
    QLineEdit* Editor() const { return m_pEditor; }
    QListWidget* DropDownList() const { return m_pList; }
    QLabel* TipWindow() const { return m_pTip; }

    CGridTipSettings& TipSettings() { return m_Tip; }
    // Cursor of a kind (SS_CURSOR_...); nullopt for the grid's own. False for another kind.
    bool SetCursorKind(int kind, std::optional<QCursor> cursor);
    bool CursorKind(int kind, std::optional<QCursor>* cursor) const;

    // Mouse capture: the grid keeps the mouse from pressing a button until releasing the last one;
    // hosts take it for their own drags. Losing it (released, taken by another grid or a
    // pop-up, the grid hidden) calls OnCaptureChanged with the widget gaining it (or null).
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bCapture; }

signals:
    // The notifications of gridnotify.h, by number.
    void DblClick(CGridCellNotify& n);          // 1281
    void EditModeOn(CGridCellNotify& n);        // 1282
    void EditModeOff(CGridEditEndNotify& n);    // 1283
    void LeaveCell(CGridLeaveCellNotify& n);    // 1289
    void Click(CGridCellNotify& n);             // 1290
    void KeyDown(CGridKeyNotify& n);            // 1291
    void RightClick(CGridCellNotify& n);        // 1293
    void ContentSizeChanged(CGridNotify& n);    // 1296
    void DragDrop(CGridDragDropNotify& n);      // 1299
    void KeyPress(CGridKeyNotify& n);           // 1302
    void DropDown(CGridCellNotify& n);          // 1304
    void CloseUp(CGridListClosedNotify& n);     // 1305
    void TextTipFetch(CGridTextTipNotify& n);   // 1312
    void EditChange(CGridCellNotify& n);        // 1313
    void SheetChanged(CGridSheetNotify& n);     // 1317
    void Command(CGridNotify& n);               // commands 59, 61, 62, 63

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Hosts override these and call them around their own handling.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void OnCaptureChanged(QWidget* gainer);
    // The user moved the active cell (a click, a key); hosts that draw their own selection
    // make it follow.
    virtual void OnUserMovedActiveCell() {}
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateGeometry();
    void CreateTabStrip();
    void SyncBars();
    void Repaint();
    void RebuildTabs();
    void FillTabs();
    void PlaceTabs();
    void OnTabClicked(int index);

    // Input (spreadinput.cpp). Functions that raise notifications answer false when a handler
    // deleted the grid: the caller returns at once.
    bool CellAt(QPoint pos, int* col, int* row);
    bool UserMove(int col, int row);
    void MakeActive(int col, int row);
    bool OpenEditor(const QKeyEvent* first);
    bool CloseEditor(bool keep);
    bool OpenList();
    bool CloseList(int chosen);
    bool ToggleCheck(int col, int row);
    bool MoveKey(const QKeyEvent& event);
    // Ctrl+Tab, and Tab from the last cell (Shift+Tab from the first), hand the focus on to the
    // window's next control; true when the key left the grid so.
    bool TabLeaves(const QKeyEvent& event);
    bool EditorKey(QKeyEvent* event);
    void EditorFocusOut(Qt::FocusReason reason);
    void PlaceEditor();
    void CheckActive();
    void DropInput();
    void DropEditors();
    void HideTip();
    void TipDue();
    void ShowCursorKind(int kind);
    void LoseCapture(QWidget* gainer);

    // What texts measure outlives the looks of a reset (fonts measure alike whatever the cells).
    std::shared_ptr<CGridTextMemory> m_pTextMemory = std::make_shared<CGridTextMemory>();
    std::unique_ptr<CGridLooks> m_pLooks;
    std::vector<std::unique_ptr<CGridSheet>> m_Sheets;
    int m_iSheet = 0;
    int m_iShown = 0;
    quint64 m_Options = 0;
    CGridModes m_Modes;
    CGridPaintSettings m_Paint;
    CGridTextCache m_Texts;

    CGridLayout m_Layout;
    bool m_bGeometryDirty = true;
    bool m_bBarsDirty = true;
    bool m_bBarsPosted = false;
    bool m_bInPaint = false;
    bool m_bSyncingBars = false;
    bool m_bNeedH = false;
    bool m_bNeedV = false;

    QTabBar* m_pTabs = nullptr;
    bool m_bTabsPending = false;
    double m_dTabRatio = 0.5;
    int m_iTabLeft = 0;
    qint64 m_LastContentW = -1;
    qint64 m_LastContentH = -1;

    int m_iActiveCol = 0;
    int m_iActiveRow = 0;
    QPointer<QLineEdit> m_pEditor;
    QPointer<QListWidget> m_pList;
    QPointer<QLabel> m_pTip;
    bool m_bForwarding = false;     // a copy of a key is being handed to the editor
    const QKeyEvent* m_pEditorKey = nullptr; // the key typed into the editor being handled
    bool m_bEditorTakesKey = false; // the grid left that key to the editor
    bool m_bClosingList = false;
    bool m_bEnterMoves = false;
    // The open editor was opened by the host (SetEditMode) and nothing was typed into it yet: to
    // the user the cell is not being edited, so a click into it keeps its text selected.
    bool m_bEditorUntouched = false;
    int m_iTabStartCol = 0; // the column a run of Tabs began in, 0 outside one
    CGridTipSettings m_Tip;
    QTimer m_TipTimer;
    int m_iTipCol = -1;
    int m_iTipRow = -1;
    QPoint m_TipPos;
    std::array<std::optional<QCursor>, 4> m_Cursors;
    bool m_bCapture = false;
    int m_iPressCol = -1; // the cell a left press began on, for a block drag
    int m_iPressRow = -1;
    bool m_bDragging = false;
};
