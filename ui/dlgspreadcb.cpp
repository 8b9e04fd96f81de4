/*
 * Runs a drop-down list over a grid cell, from opening to the notice the grid gets at the end. A
 * cell must be set before Create, because column and row start at 0 and lie outside any grid.
 * Showing the window starts a short timer, whose end calls PositionAndShow for the derived popup
 * to fill in. Hiding or losing activation posts a message with the opening's number, and its
 * arrival runs CloseAndNotify. The list half turns grid events into row highlights and hands
 * clicks and double clicks to its owner.
 */
#include "ui/dlgspreadcb.h"

#include <QApplication>

#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The QPointer becomes null by itself when its popup is destroyed, so no destructor has to clear
// it; a later popup simply takes its place.
QPointer<CDlgSpreadCB>& CurrentPopup()
{
    static QPointer<CDlgSpreadCB> popup;
    return popup;
}

CData* FindRecord(CDataBase* db, const char* id)
{
    return db ? db->Get(QString::fromLatin1(id)).MP : nullptr;
}

} // namespace

// CDlgSpreadCB

CDlgSpreadCB::CDlgSpreadCB(int dialogId, CSSheet* parent)
    : CDialogExt(dialogId, nullptr), m_pParent(parent), m_pGrid(parent)
{
    CurrentPopup() = this;
    m_Timer.setSingleShot(true);
    m_Timer.setInterval(SCB_PLACE_DELAY_MS);
    m_Timer.setProperty("timerId", SCB_TIMER_PLACE);
    connect(&m_Timer, &QTimer::timeout, this, &CDlgSpreadCB::OnPlaceTimer);
    m_pKelDB = GetCatalogueDatabase();
    m_pProjectDB = GetProjectDatabase();
    m_pUserDB = GetUserDatabase();
    m_pUnitDB = GetUnitDB();
    // The cast gives null both for a missing record and for one that is not a CTable, so users of
    // the pointer must test it.
    m_pDNTable = dynamic_cast<CTable*>(FindRecord(m_pKelDB, "DN_TAB"));
    m_pTechParam = FindRecord(m_pProjectDB, "PARAM_TECH");
    m_pProjWC = FindRecord(m_pProjectDB, "PROJ_WC");
}

// Destroying an open popup sends the grid no notice; that comes from CloseAndNotify alone.
CDlgSpreadCB::~CDlgSpreadCB()
{
    m_Timer.stop();
    m_bWindow = false;
}

CDlgSpreadCB* CDlgSpreadCB::GetCurrentPopup()
{
    return CurrentPopup();
}

bool CDlgSpreadCB::CellInGrid(CSSheet* grid, int col, int row) const
{
    return grid && grid->IsCreated() && col >= 1 && row >= 1 && col <= SSGetMaxCols(grid)
        && row <= SSGetMaxRows(grid);
}

bool CDlgSpreadCB::Create()
{
    if (!CellInGrid(m_pGrid, m_iCol, m_iRow))
        return false;
    // A top-level popup: a click outside it closes it, which deactivates it.
    setWindowFlags(Qt::Popup);
    // Raised before the window counts as existing, so a closing message still queued from opening
    // 3 no longer matches once this is opening 4, and cannot close the new list.
    ++m_uOpening;
    m_bWindow = true;
    if (!OnInitDialog()) {
        m_bWindow = false;
        return false;
    }
    return true;
}

bool CDlgSpreadCB::OnInitDialog()
{
    CurrentPopup() = this;
    m_bInitialized = true;
    return CDialogExt::OnInitDialog();
}

bool CDlgSpreadCB::SetCell(CSSheet* grid, int col, int row)
{
    if (!CellInGrid(grid, col, row))
        return false;
    m_pGrid = grid;
    m_iCol = col;
    m_iRow = row;
    return true;
}

void CDlgSpreadCB::InvalidateParent()
{
    if (!m_pParent)
        return;
    m_pParent->update();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_pParent.data()))
        area->viewport()->update();
}

// With the grid's corner at (500, 300) and an 80 by 20 cell at (100, 40), the rectangle runs from
// (601, 360) to (681, 380). If a 200 wide list is wanted in a grid 250 wide, 601 + 200 passes 750,
// so right stays 681 and left becomes 481, which may lie left of the grid itself. Of the wanted
// rectangle just the width counts.
bool CDlgSpreadCB::GetCellScreenRect(CSheetRect* rect, const CSheetRect& wanted)
{
    if (!rect || !CellInGrid(m_pGrid, m_iCol, m_iRow))
        return false;
    CSSheet* grid = m_pGrid;
    // A joined cell counts as its span: the anchor's corner, the span's columns and rows.
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    QRect cell;
    int width = 0, height = 0;
    // Any answer but 1 is treated as a single cell. For a span the anchor's rectangle supplies
    // only the corner, as the size has to cover all joined columns and rows.
    if (SSGetCellSpan(grid, m_iCol, m_iRow, &anchorCol, &anchorRow, &cols, &rows) == 1) {
        if (!SSGetCellRect(grid, anchorCol, anchorRow, &cell))
            return false;
        const CSheetRect size = grid->GetRangeSizeInPixels(anchorCol, anchorRow, anchorCol + cols - 1, anchorRow + rows - 1);
        width = size.Width();
        height = size.Height();
    } else {
        if (!SSGetCellRect(grid, m_iCol, m_iRow, &cell))
            return false;
        width = cell.width();
        height = cell.height();
    }
    const QPoint origin = grid->mapToGlobal(QPoint(0, 0));
    rect->left = cell.left() + origin.x() + 1;
    rect->top = cell.top() + height + origin.y();
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    const int wantedWidth = wanted.right - wanted.left;
    if (rect->left + wantedWidth > origin.x() + grid->width()) {
        rect->right = cell.left() + width + origin.x() + 1;
        rect->left = rect->right - wantedWidth;
    }
    return true;
}

void CDlgSpreadCB::PositionAndShow() {}

int CDlgSpreadCB::CloseAndNotify()
{
    if (!m_bWindow)
        return 1;
    // Set before done(), which hides the dialog: hideEvent then runs with m_bActive still true,
    // and without this flag it would post another closing message.
    m_bClosing = true;
    // A guarded local copy, because the steps below include an overridable hook and the notice at
    // the end must not reach a grid destroyed meanwhile.
    QPointer<CSSheet> grid = m_pGrid;
    if (grid)
        SSSetActiveCell(grid, m_iCol, m_iRow);
    done(QDialog::Accepted);
    m_bActive = false;
    m_Timer.stop();
    hide();
    m_bWindow = false;
    OnDestroy();
    m_bClosing = false;
    // Last: the grid may delete the popup.
    if (grid)
        grid->OnSpreadComboClosed(this, m_bResult);
    return 1;
}

void CDlgSpreadCB::OnDestroy() {}

void CDlgSpreadCB::OnActivate(int state)
{
    if (state == WA_ACTIVE) {
        m_Timer.start();
        m_bActive = true;
    } else if (state == WA_INACTIVE) {
        // Posted rather than called, because this runs inside the hide and activation handlers,
        // and closing ends in a notice on which the grid may delete the popup.
        PostWindowMessage(this, WM_SCB_CLOSE, m_uOpening);
    }
}

void CDlgSpreadCB::OnPlaceTimer()
{
    m_Timer.stop();
    InvalidateParent();
    PositionAndShow();
}

void CDlgSpreadCB::setVisible(bool visible)
{
    // A popup without its window (not created, or closed) does not open.
    if (visible && !m_bWindow)
        return;
    CDialogExt::setVisible(visible);
}

bool CDlgSpreadCB::event(QEvent* e)
{
    // Hiding and deactivation can both post for one opening; the first message closes the popup
    // and the second finds m_bWindow false. After CloseAndNotify no member is touched, since the
    // popup may be gone.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_SCB_CLOSE) {
        if (m_bWindow && m->WParam() == m_uOpening)
            CloseAndNotify();
        return true;
    }
    return CDialogExt::event(e);
}

void CDlgSpreadCB::showEvent(QShowEvent* e)
{
    CDialogExt::showEvent(e);
    // A popup is active from the moment it shows.
    if (!m_bActive && m_bWindow)
        OnActivate(WA_ACTIVE);
}

void CDlgSpreadCB::hideEvent(QHideEvent* e)
{
    CDialogExt::hideEvent(e);
    // The keyboard goes back to the grid the list was opened from, not to a hidden list.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus) && m_pGrid) {
        // The window is activated first, as a widget receives the keyboard only while its window
        // is the active one.
        m_pGrid->window()->activateWindow();
        m_pGrid->setFocus(Qt::PopupFocusReason);
    }
    // Hidden from outside (a click elsewhere closes a popup, so does Escape): deactivated.
    if (m_bActive && !m_bClosing)
        OnActivate(WA_INACTIVE);
}

void CDlgSpreadCB::changeEvent(QEvent* e)
{
    CDialogExt::changeEvent(e);
    // This event also arrives when activation is gained, hence the isActiveWindow test; m_bActive
    // ignores changes before the popup was first shown.
    if (e->type() == QEvent::ActivationChange && m_bActive && !m_bClosing && !isActiveWindow())
        OnActivate(WA_INACTIVE);
}

// CSpreadComboBox

CSpreadComboBox::CSpreadComboBox(ISpreadComboOwner* owner, QWidget* parent) : CSSheet(parent), m_pOwner(owner)
{
    connect(this, &TSpread::Click, this, [this](CGridCellNotify& n) { OnItemClicked(n.Col, n.Row); });
    connect(this, &TSpread::DblClick, this, [this](CGridCellNotify& n) { OnItemChosen(n.Col, n.Row); });
    // Covers moves of the active cell made by the grid itself, such as by keys; mouse moves are
    // handled in mouseMoveEvent.
    connect(this, &TSpread::LeaveCell, this, [this](CGridLeaveCellNotify& n) {
        bool refuse = false;
        OnItemHover(n.NewCol, n.NewRow, &refuse);
        if (refuse)
            n.Answer = 1;
    });
}

CSpreadComboBox::~CSpreadComboBox() = default;

void CSpreadComboBox::keyPressEvent(QKeyEvent* event)
{
    // The grid keeps every key it is given; Esc is the popup's, as it is in any drop-down list.
    if (event->key() == Qt::Key_Escape && !Editor()) {
        // An ignored key goes on to the parent widget. QDialog answers Escape by hiding itself,
        // and the popup's hideEvent then posts the closing message. While a cell editor is open
        // the key stays with the grid.
        event->ignore();
        return;
    }
    CSSheet::keyPressEvent(event);
}

void CSpreadComboBox::InitList()
{
    Init();
    SSSetBool(this, SS_OPT_DRAG_PRESSED, false);
    m_iReserved = 0;
    m_iColumns = 0;
    m_iRows = 0;
    m_iVisibleRows = 0;
    m_iHighlighted = 0;
    SSSetBool(this, 10, false);
    SSSetBool(this, 11, true);
}

bool CSpreadComboBox::SetColumnCount(int count, int inUse)
{
    if (!IsCreated() || !SSSetMaxCols(this, count))
        return false;
    m_iColumns = inUse;
    return true;
}

void CSpreadComboBox::SetVisibleRows(int count)
{
    m_iVisibleRows = count;
}

// With 3 rows in use, row -1 grows the grid to 4 and returns 4, while row 7 becomes 3 and
// overwrites that item. With none in use, row 7 becomes row 1. To fill further columns of an
// appended item, pass the returned row: 4 is then no longer beyond the rows in use, so nothing is
// added.
int CSpreadComboBox::AddItem(int col, int row, const QString& text, quintptr param, bool fitWidth)
{
    if (!IsCreated() || row == 0 || row < -1)
        return -1;
    if (row > m_iRows) {
        if (m_iRows == 0) {
            row = -1;
        } else {
            row = m_iRows;
            SSSetMaxRows(this, m_iRows);
        }
    }
    if (row == -1) {
        if (!SSSetMaxRows(this, m_iRows + 1))
            return -1;
        row = ++m_iRows;
    }
    if (!SetCellText(col, row, text) || !SetCellParam(col, row, param))
        return -1;
    SetTextPatternProperty(TP_WORDWRAP, 0);
    if (fitWidth) {
        const double needed = GetMaxTextColWidth(col);
        // The extra tenth leaves some air beside the text: a needed width of 80 gives 88. A width
        // of 0 or less leaves the column as it was.
        if (needed > 0)
            SSSetColWidth(this, col, 1.1 * needed);
    }
    return row;
}

bool CSpreadComboBox::GetItem(int col, int row, QString* text, quintptr* param)
{
    if (text)
        *text = GetCellText(col, row);
    if (param)
        *param = GetCellParam(col, row);
    return true;
}

// The order matters when the row is already the highlighted one, as in a click on the hovered row:
// with previousFirst the old selection comes off before the new colour goes on, otherwise the new
// colour goes on first and one level is then taken off the same row. A previous row of 0 means
// nothing was highlighted.
void CSpreadComboBox::Highlight(int row, quint32 colour, bool previousFirst)
{
    const int previous = m_iHighlighted;
    if (previousFirst && previous > 0)
        UnSelectRow(previous, true, true);
    SelectRow(row, 1, SSGetMaxCols(this), colour, SS_COLOR_DEFAULT);
    if (!previousFirst && previous > 0)
        UnSelectRow(previous, true, true);
    m_iHighlighted = row;
}

int CSpreadComboBox::SelectItem(int row)
{
    if (!IsCreated() || row > SSGetMaxRows(this))
        return 0;
    SSSetSelBlockOptions(this, 2);
    SSSetBool(this, 32, false);
    SSSetBool(this, 33, true);
    SSSetActiveCell(this, 1, row);
    // A frozen title row can become the active cell and is returned like any other, but the
    // highlight stays where it was.
    if (row != -1 && row > GetFrozenRows())
        Highlight(row, SCB_COLOR_HOVER, false);
    return row;
}

int CSpreadComboBox::SelectFirst(const std::function<bool(int row)>& matches)
{
    if (!IsCreated())
        return 0;
    const int rows = SSGetMaxRows(this);
    for (int r = 1; r <= rows; ++r)
        if (matches(r))
            return SelectItem(r);
    return 0;
}

int CSpreadComboBox::SelectItemByText(int col, const QString& text)
{
    return SelectFirst([&](int row) { return GetCellText(col, row) == text; });
}

int CSpreadComboBox::SelectItemByParam(int col, quintptr param)
{
    return SelectFirst([&](int row) { return GetCellParam(col, row) == param; });
}

void CSpreadComboBox::OnItemClicked(int col, int row)
{
    if (!IsCreated() || col == -1 || row == -1)
        return;
    // Highlight and repaint come before the owner is told, because the owner may close the popup
    // in its answer; nothing of the list is used afterwards.
    Highlight(row, SCB_COLOR_CLICKED, true);
    viewport()->update();
    if (m_pOwner)
        m_pOwner->OnSpreadComboItemChosen(this, col, row);
}

void CSpreadComboBox::OnItemHover(int col, int row, bool* refuse)
{
    // Cleared first, so a move to no cell (-1) counts as allowed rather than leaving the caller's
    // old value.
    if (refuse)
        *refuse = false;
    if (!IsCreated() || col == -1 || row == -1)
        return;
    if (row <= GetFrozenRows()) {
        if (refuse)
            *refuse = true;
        return;
    }
    Highlight(row, SCB_COLOR_HOVER, false);
}

void CSpreadComboBox::OnItemChosen(int col, int row)
{
    if (!IsCreated() || col == -1 || row == -1)
        return;
    Highlight(row, SCB_COLOR_HOVER, true);
    viewport()->update();
    if (m_pOwner)
        m_pOwner->OnSpreadComboItemChosen(this, col, row);
}

void CSpreadComboBox::mouseMoveEvent(QMouseEvent* event)
{
    CSSheet::mouseMoveEvent(event);
    if (!IsCreated())
        return;
    // The mouse moving onto another row moves the active cell there, unless the row refuses.
    const QPoint p = event->position().toPoint();
    int col = -1, row = -1;
    // Moving sideways within the active row stops here, so the highlight is not redone for each
    // pixel. With row 1 frozen and row 4 active, moving onto row 1 is refused below and row 4
    // stays active.
    if (!SSGetCellFromPixel(this, p.x(), p.y(), &col, &row) || col < 1 || row < 1 || row == GetActiveRow())
        return;
    bool refuse = false;
    OnItemHover(col, row, &refuse);
    if (!refuse)
        SSSetActiveCell(this, col, row);
}
