#pragma once
// Hosts that stack several grids one below the other in one scrolling window (a result view, a
// selected-products page). Each grid is sized to its whole content and never scrolls itself;
// the host scrolls them together with its scroll bars, the wheel and the navigation keys, turns
// the grids' events (window message 2870) into calls of its virtual handlers, answers the
// grids' notifications 1312 (text tips), 1289 (always refused: the active cell never moves by
// the grid's own navigation) and 1296 (laid out again), and can copy all its sheets into one
// grid for export. CMultiSpreadInDialog puts it into a dialog, CMultiSpreadInView into a form
// view.
//
// Layout: the visible sheets stack without gaps in display order from y 0 (hidden ones take no
// room); the total layout is the widest visible sheet by the sum of their heights. The grids
// are children of the host's viewport, at their layout position less the scroll positions.
// Scroll bars as the window's: a range 0..maximum with a page; the position runs from 0 to
// maximum − page; a bar with an empty range is hidden (position 0). Single-grid mode: at most
// one grid, filling the viewport and scrolling itself; the host's scrolling is off.
// GUI thread only; the lock only guards the updating flag the size handling reads.

#include "platform/ui/gridnotify.h"
#include "ui/formviewex.h"
#include "ui/messagemanager.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QDialog>
#include <QMap>
#include <QMutex>

class QAbstractScrollArea;
class QScrollBar;

// Control id of the first grid of a host; each next one adds one.
constexpr int MS_FIRST_GRID_ID = 1022;
// The grid events a host listens to: all but left button up, clipboard and focus moves.
constexpr int MS_GRID_EVENT_MASK = 0xF77;
// Line steps of the scroll bars in pixels.
constexpr int MS_HLINE_STEP = 10;
constexpr int MS_VLINE_STEP = 20;
// WM_USER + 1848: the main frame was resized (sent to all its descendants).
constexpr quint32 WM_USER_MAINFRAME_SIZED = 2872;

// Scroll codes of OnHScroll and OnVScroll (left and up share the numbers of right and down).
enum : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Modes of EnsureVisible: a rectangle, top, end, page up, page down.
enum : int {
    MS_SHOW_RECT = 0,
    MS_SHOW_TOP = 1,
    MS_SHOW_END = 2,
    MS_SHOW_PAGEUP = 3,
    MS_SHOW_PAGEDOWN = 4,
};

class CMultiSpreadBase : public CMessageManager {
public:
    explicit CMultiSpreadBase(bool singleGridMode);
    ~CMultiSpreadBase() override;
    CMultiSpreadBase(const CMultiSpreadBase&) = delete;
    CMultiSpreadBase& operator=(const CMultiSpreadBase&) = delete;

    // Clears the filled flag; with a window: scroll bars to 0, every grid deleted and every
    // description removed, total layout empty, margin 0. Remembered widths stay.
    virtual void Reset();
    virtual bool IsEmpty() const { return m_Sheets.GetCount() == 0; }
    virtual QWidget* GetWnd() = 0;
    virtual void OnCellClicked(CSheetDescription* sheet, int col, int row) = 0;
    virtual void OnCellDblClicked(CSheetDescription* sheet, int col, int row) = 0;
    // x, y in the grid's client coordinates.
    virtual void OnRightClick(CSheetDescription* sheet, int col, int row, int x, int y) = 0;
    virtual void OnKeyDown(CSheetDescription* sheet, int key) = 0;
    // The mouse moved over a cell; nothing here (a page with a link follows it).
    virtual void OnMouseMove(CSheetDescription* sheet, int col, int row) { (void)sheet, (void)col, (void)row; }
    virtual int OnKeyUp(CSheetDescription* sheet, int key) = 0;
    // True when a tip is to be shown; text holds at most SS_TIP_TEXT_MAX characters.
    virtual bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                QString* text, CGridTextTipNotify& request) = 0;
    // False when nothing has the focus.
    virtual bool GetFocusCell(CSheetDescription** sheet, CSheetRect* rect) = 0;

    // Sheets. Null without window, in single-grid mode with a sheet already, for an id in use.
    CSheetDescription* CreateSSheet(int id, int after = -1);
    // False for an unknown id or a sheet without grid; laid out again otherwise.
    bool HideSSheet(int id);
    bool ShowSSheet(int id);
    void SetSheetsRedraw(bool on, CSSheet* grid = nullptr);
    CSSheet* GetFirstSSheet() const;
    bool FindSheetDescriptionByGrid(quint32 gridId, CSheetDescription** sheet) const;
    // The first visible sheet whose grid holds the screen point, with the cell under it; null
    // (column and row -1) when none.
    void HitTestScreenPoint(int x, int y, CSheetDescription** sheet, int* col, int* row);
    // Every sheet in display order into target as narrow columns of 1.5 units (see the .cpp).
    void MergeSheetsInto(CSSheet* target);

    // Layout and scrolling.
    void ComputeLayout(QList<CSheetRect>* rects = nullptr);
    // The sheets' columns fitted to their texts (FirstValueRowToFit), then the sheets laid out.
    void RepositionSheets(bool redraw);
    bool UpdateScrollBars();
    // Mode MS_SHOW_...; the rectangle (mode 0) is in the grid's client coordinates when a sheet
    // is given, else in the host's viewport's. The band of the fixed top margin stays in place.
    void EnsureVisible(int mode, CSheetDescription* sheet, const CSheetRect& rect, bool alignTop, int row);
    // 0 for a hidden bar.
    void GetScrollPositions(int* horizontal, int* vertical);
    void OnSize();
    // Scroll codes SB_...; the position is the tracking position of the thumb codes.
    void OnHScroll(int code, int pos) { OnScroll(Qt::Horizontal, code, pos); }
    void OnVScroll(int code, int pos) { OnScroll(Qt::Vertical, code, pos); }

    // The grids' messages. OnGridEvent reads the block (when the window exists) and answers 0;
    // events of a grid the host does not hold change nothing.
    int OnGridEvent(const CMessageBlockHandle& block);
    int OnGridTextTipFetch(int ctrlId, CGridTextTipNotify& request);
    int OnGridLeaveCell(CGridLeaveCellNotify& request);
    int OnGridNotify1296();

    CViewDescription& Sheets() { return m_Sheets; }
    const CSheetRect& GetTotalLayout() const { return m_TotalLayout; }
    bool IsFilled() const { return m_bFilled; }
    void SetFilled(bool filled) { m_bFilled = filled; }
    int GetFixedTopMargin() const { return m_iFixedTopMargin; }
    void SetFixedTopMargin(int pixels) { m_iFixedTopMargin = pixels; }
    bool IsSingleGridMode() const { return m_bSingleGridMode; }
    bool IsUpdatingScrollBars() const;

protected:
    // The first row of a sheet's values (the rows above are its headings) when the host's
    // sheets fit their columns to their texts each time they are laid out
    // (CSSheet::FitColumnsToTexts); 0, the default, leaves the sheet's widths as they are.
    virtual int FirstValueRowToFit(CSheetDescription* sheet) { (void)sheet; return 0; }
    // The sheets laid out without fitting their columns again: after the user gave a column its
    // width, after a grid's content size or the window's size changed.
    void LayOutSheets(bool redraw);
    // The scrolling part of the host: its viewport holds the grids, its bars are the host's.
    virtual QAbstractScrollArea* ScrollArea() = 0;
    // The window classes hand these on from their scroll area: the contents scrolled (the
    // grids move with them) and the viewport's events (size and wheel); true when consumed.
    void ScrollSheetsBy(int dx, int dy);
    bool OnViewportEvent(QEvent* event);
    // Window message 2870; true when the event was one.
    bool HandleGridEventMessage(QEvent* event);

    // Sheet id to column to pixel width, kept by the derived hosts for the columns whose widths
    // they save; refreshed when a column width of that sheet changes.
    QMap<quint16, QMap<quint16, int>> m_RememberedWidths;

private:
    void OnScroll(Qt::Orientation orientation, int code, int pos);
    bool BarShown(QScrollBar* bar) const;
    QScrollBar* Bar(Qt::Orientation orientation);
    QSize ClientSize();
    void SetBar(QScrollBar* bar, int maximum, int page, int position);
    void ScrollByWheel(int delta);
    void DeleteGrids();

    CViewDescription m_Sheets;
    bool m_bFilled = false;
    CSheetRect m_TotalLayout;
    mutable QMutex m_Lock;
    bool m_bUpdatingScrollBars = false;
    int m_iFixedTopMargin = 0;
    bool m_bSingleGridMode;
};

// A dialog (the selected-products pages, template 2094) holding the sheets. Enter and Escape
// never close it.
class CMultiSpreadInDialog : public QDialog, public CMultiSpreadBase {
    Q_OBJECT
public:
    CMultiSpreadInDialog(int ownerId, bool singleGridMode, int templateId, QWidget* parent = nullptr);
    ~CMultiSpreadInDialog() override;

    QWidget* GetWnd() override { return this; }
    int GetOwnerId() const { return m_iOwnerId; }
    int GetTemplateId() const { return m_iTemplateId; }
    // Message 2872: back to the origin.
    void OnMainFrameSized();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    QAbstractScrollArea* ScrollArea() override;
    bool event(QEvent* event) override;

private:
    class CArea;
    CArea* m_pArea;
    int m_iOwnerId;
    int m_iTemplateId;
};

// A form view (the individual-selection result views, template 901) holding the sheets.
class CMultiSpreadInView : public CFormViewEx, public CMultiSpreadBase {
    Q_OBJECT
public:
    CMultiSpreadInView(int ownerId, bool singleGridMode, int templateId, QWidget* parent = nullptr);
    ~CMultiSpreadInView() override;

    QWidget* GetWnd() override { return this; }
    int GetOwnerId() const { return m_iOwnerId; }
    // The scroll bars follow the client and the total layout.
    void OnInitialUpdate() override;

protected:
    QAbstractScrollArea* ScrollArea() override { return this; }
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iOwnerId;
};
