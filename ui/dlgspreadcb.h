#pragma once
// Popup cell combos: a list that drops below the grid cell it edits. CDlgSpreadCB is the base of
// the popups: a parentless popup window placed just below its cell that closes as soon as it
// loses activation (a click outside, Escape, another window activated) and then tells the grid
// through CSSheet::OnSpreadComboClosed. CSpreadComboBox is the grid the popups show as their
// list: one row per item, a text and a parameter per cell, the hovered row in light grey and the
// clicked one in the selection colour. The derived popups fill the list, place it and apply the
// choice.
//
// Invariant: a popup notifies its grid once per opening, and only while its window exists
// (between Create and CloseAndNotify); a closing message left over from an earlier opening is
// dropped. The placing timer belongs to its popup and dies with it. GUI thread only.

#include "ui/dialogext.h"
#include "ui/ssheet.h"

#include <QPointer>
#include <QTimer>

#include <functional>

class CData;
class CDataBase;
class CTable;
class CUnitDatabase;

// The one-shot timer that places the popup after its activation, and its delay.
constexpr int SCB_TIMER_PLACE = 4098;
constexpr int SCB_PLACE_DELAY_MS = 5;
// The message a deactivated popup posts to itself: close and notify.
constexpr quint32 WM_SCB_CLOSE = 2840;
// Activation states of OnActivate.
constexpr int WA_INACTIVE = 0;
constexpr int WA_ACTIVE = 1;
constexpr int WA_CLICKACTIVE = 2;
// List colours: hovered and chosen rows, a clicked row.
constexpr quint32 SCB_COLOR_HOVER = 0xE0E4E8;
constexpr quint32 SCB_COLOR_CLICKED = 0x99CBF9;

class CDlgSpreadCB : public CDialogExt {
    Q_OBJECT
public:
    // Becomes the current popup. The grid is the parent repainted when the popup shows; the
    // window itself has no parent. The databases, the unit table and the records "DN_TAB"
    // (catalogue), "PARAM_TECH" and "PROJ_WC" (project) are taken as they are now (null when
    // missing), as base-class pointers the derived popups cast.
    CDlgSpreadCB(int dialogId, CSSheet* parent);
    ~CDlgSpreadCB() override;

    // The last popup constructed or initialised that still lives; null when none.
    static CDlgSpreadCB* GetCurrentPopup();

    // Makes the popup window; false, nothing made, without a grid or for a cell outside it.
    bool Create();
    // The cell to edit; false, nothing changed, for a null grid or a cell outside its columns
    // and rows from 1.
    bool SetCell(CSSheet* grid, int col, int row);
    // Repaints the parent when there is one.
    void InvalidateParent();
    // Where the list goes, in screen pixels: just below the cell (of its whole span), from its
    // left + 1, as wide and high as the cell; right-aligned with the cell (+1) and as wide as the
    // wanted rectangle when a list that wide would pass the grid window's right edge. False
    // without a grid or cell.
    bool GetCellScreenRect(CSheetRect* rect, const CSheetRect& wanted);

    // Called SCB_PLACE_DELAY_MS after activation: the derived popups size, place and show their
    // list. Nothing here.
    virtual void PositionAndShow();
    // The grid's active cell becomes the edited cell, the dialog ends accepted, the window goes
    // and the grid's OnSpreadComboClosed gets the popup and the result flag. Returns 1; nothing
    // happens while the window does not exist.
    virtual int CloseAndNotify();
    // The window is going; nothing here.
    virtual void OnDestroy();
    // WA_ACTIVE starts the placing timer and sets active; WA_INACTIVE posts WM_SCB_CLOSE to
    // the popup itself; WA_CLICKACTIVE changes nothing more.
    virtual void OnActivate(int state);
    bool OnInitDialog() override;

    bool IsActive() const { return m_bActive; }
    bool IsWindowCreated() const { return m_bWindow; }
    bool IsPlaceTimerRunning() const { return m_Timer.isActive(); }
    bool GetResult() const { return m_bResult; }
    void SetResult(bool result) { m_bResult = result; }
    CSSheet* GetSheet() const { return m_pGrid; }
    int GetCol() const { return m_iCol; }
    int GetRow() const { return m_iRow; }

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    QPointer<QWidget> m_pParent;
    QTimer m_Timer;
    CDataBase* m_pKelDB = nullptr;
    CDataBase* m_pProjectDB = nullptr;
    CDataBase* m_pUserDB = nullptr;
    CUnitDatabase* m_pUnitDB = nullptr;
    // The project fluid record "PROJ_WC" (it holds the fluid characteristic).
    CData* m_pProjWC = nullptr;
    CTable* m_pDNTable = nullptr;
    CData* m_pTechParam = nullptr;
    int m_iCol = 0;
    int m_iRow = 0;
    bool m_bResult = false;
    bool m_bActive = false;
    QPointer<CSSheet> m_pGrid;

private:
    void OnPlaceTimer();
    bool CellInGrid(CSSheet* grid, int col, int row) const;

    bool m_bWindow = false;
    bool m_bClosing = false;
    // Counts the openings; a closing message carries the one it was posted in.
    quintptr m_uOpening = 0;
};

class CSpreadComboBox;

// What a list tells its popup: the derived popup applies the chosen row and ends with
// CDlgSpreadCB::CloseAndNotify.
class ISpreadComboOwner {
public:
    virtual ~ISpreadComboOwner() = default;
    virtual void OnSpreadComboItemChosen(CSpreadComboBox* list, int col, int row) = 0;
};

// The list of a popup. Clicks, double clicks and the mouse or keys moving over the rows are
// routed to OnItemClicked, OnItemChosen and OnItemHover; frozen rows are titles that are never
// highlighted.
class CSpreadComboBox : public CSSheet {
    Q_OBJECT
public:
    explicit CSpreadComboBox(ISpreadComboOwner* owner, QWidget* parent = nullptr);
    ~CSpreadComboBox() override;

    // CSSheet::Init, then the list's options and fields (the owner stays).
    void InitList();
    // The grid's column count and the columns in use.
    bool SetColumnCount(int count, int inUse);
    void SetVisibleRows(int count);
    // Row -1 appends; a row beyond the rows in use becomes the last one in use (the grid cut to
    // them; the first row when none is in use). Writes the text in the current pattern and the
    // parameter, then leaves word wrap off in the pattern; fit width makes the column 1.1 times
    // as wide as its longest text needs. The row written, -1 for row 0 or below -1 or a cell
    // that cannot be written.
    int AddItem(int col, int row, const QString& text, quintptr param, bool fitWidth);
    bool GetItem(int col, int row, QString* text, quintptr* param);
    int GetSelectedRow() const { return m_iHighlighted; }
    // Active cell (1, row); a row below the frozen ones is highlighted (SCB_COLOR_HOVER) and the
    // previous highlight loses one level. The row, 0 when it is beyond the grid.
    int SelectItem(int row);
    // The first row whose text in the column is exactly the text (case counts), selected; 0 when none.
    int SelectItemByText(int col, const QString& text);
    int SelectItemByParam(int col, quintptr param);
    // Column or row -1: nothing.
    void OnItemClicked(int col, int row);
    // Refuse 1 on a frozen row (the highlight stays), else the row is highlighted.
    void OnItemHover(int col, int row, bool* refuse);
    void OnItemChosen(int col, int row);

    int GetColumnsInUse() const { return m_iColumns; }
    int GetRowsInUse() const { return m_iRows; }
    int GetVisibleRows() const { return m_iVisibleRows; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // Esc goes on to the popup, which closes without a choice.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Highlights the row in the colour, the previous highlight one level less; the row becomes
    // the highlighted one.
    void Highlight(int row, quint32 colour, bool previousFirst);
    // Selects the first row from 1 that matches; 0 when none.
    int SelectFirst(const std::function<bool(int row)>& matches);

    ISpreadComboOwner* m_pOwner = nullptr;
    qint32 m_iReserved = 0;
    int m_iColumns = 0;
    int m_iRows = 0;
    int m_iVisibleRows = 0;
    int m_iHighlighted = 0;
};
