#include "ui/ssheet.h"

#include "platform/ui/gridpictures.h"
#include "platform/ui/picturelib.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// The grid's cell under a window point; -1, -1 when the hit test fails.
void CellUnder(TSpread* grid, QPoint p, int* col, int* row)
{
    if (!SSGetCellFromPixel(grid, p.x(), p.y(), col, row))
        *col = *row = -1;
}

std::optional<QCursor> CursorOf(const QPixmap& icon)
{
    if (icon.isNull())
        return std::nullopt;
    return QCursor(icon, 0, 0);
}

} // namespace

CSSheet::CSSheet(QWidget* parent) : TSpread(parent)
{
    m_RowSel.Cursor = ProgramPicture(SS_ICON_ROW_SELECT);
}

CSSheet::~CSSheet()
{
    m_RowHighlights.clear();
    m_bSelectionSaved = false;
    m_SavedRows.clear();
    std::fill(std::begin(m_SavedCorners), std::end(m_SavedCorners), 0);
    FreePictureCopies(-1);
    // The cache, then the current pattern when the cache does not hold it.
    m_pCurrent = nullptr;
    m_pCopied = nullptr;
    m_Cache.clear();
    m_pUncached.reset();
}

int CSSheet::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    m_bCreated = false;
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    setProperty(SS_CONTROL_ID, id);
    setVisible((style & SS_WS_VISIBLE) != 0);
    Init();
    return 1;
}

void CSSheet::Reset()
{
    UnregisterAllNotifications(this);
    SSReset(this);
    Init();
}

void CSSheet::OnSpreadComboClosed(QWidget*, bool) {}

int CSSheet::OnMessageManagerMessage(quintptr, qintptr)
{
    return 0;
}

void CSSheet::Init()
{
    m_bCreated = false;
    m_bInInit = true;
    // Row highlights of the active sheet, the saved selection.
    m_RowHighlights.remove(SSGetSheet(this));
    m_bSelectionSaved = false;
    m_SavedRows.clear();
    std::fill(std::begin(m_SavedCorners), std::end(m_SavedCorners), 0);
    m_BlockSel = {};
    m_RowSel = {};
    m_RowSel.Cursor = ProgramPicture(SS_ICON_ROW_SELECT);
    FreePictureCopies(SSGetSheet(this));

    SSSetMaxCols(this, 1);
    SSSetMaxRows(this, 1);
    SetTextPattern(7);
    // Every cell static, empty, centred both ways with an ellipsis, in the current pattern.
    CGridCellType type;
    quint32 style = 0xA20000;
    ToStaticTextStyle(style);
    SSSetTypeStaticText(this, &type, style);
    SSSetCellTypeRange(this, -1, -1, -1, -1, type);
    SSSetDataRange(this, -1, -1, -1, -1, QString());
    ApplyTextPattern(-1, -1, -1, -1, false);

    SSSetBool(this, 35, false);
    SSSetBool(this, 36, false);
    SSSetUnitType(this, 0);
    for (int option : {4, 3, 12})
        SSSetBool(this, option, false);
    for (int option : {10, 11, 15, 16})
        SSSetBool(this, option, true);
    SSSetBool(this, 32, false);
    SSSetBool(this, 33, false);
    SSSetBool(this, 29, true);
    SSSetBool(this, 20, true);

    SSSetCursor(this, SS_CURSOR_CELLS, std::nullopt);
    m_DragAllowedIcon = ProgramPicture(SS_ICON_DRAG_ALLOWED);
    m_DragRefusedIcon = ProgramPicture(SS_ICON_DRAG_REFUSED);
    SSSetCursor(this, SS_CURSOR_DRAG_ALLOWED, CursorOf(m_DragAllowedIcon));
    SSSetCursor(this, SS_CURSOR_DRAG_REFUSED, CursorOf(m_DragRefusedIcon));

    SSSetAppearanceStyle(this, 1);
    SSSetOperationMode(this, 0);
    SSSetUserResize(this, 0);
    SSSetBool(this, 9, false);
    SSSetGrayAreaColor(this, 0xFFFFFF, SS_COLOR_NEUTRAL);
    SSSetBackColorStyle(this, 0);
    SSSetBool(this, 23, true);
    SSSetAppearance(this, 3);
    SSSetSelBlockOptions(this, 0);
    SSSetButtonDrawMode(this, 9);
    SSSetActiveCell(this, 0, 0);
    SSSetBool(this, 13, false);
    SSSetBool(this, 22, true);
    SSSetActiveCellHighlightStyle(this, 0);

    // Print defaults: the fourth switch keeps what the grid has.
    SSGetPrintOptions(this, &m_PrintOptions);
    const bool fourth = m_PrintOptions.Flags[3];
    m_PrintOptions.Flags = {false, false, true, fourth, false, false, true};
    m_PrintOptions.PrintType = 0;
    m_PrintOptions.ScalingMode = SS_PRINT_SCALE_FIT;
    m_PrintOptions.PagesAcross = 1;
    m_PrintOptions.PagesDown = 999;
    m_PrintOptions.Reserved1 = 0;
    m_PrintOptions.Reserved2 = 0;
    SSSetPrintOptions(this, m_PrintOptions);

    SSSetLock(this, -1, -1, false);
    m_ScrollBusy = false;
    m_bInInit = false;
    m_bCreated = true;
}

void CSSheet::DestroyLater()
{
    m_bCreated = false;
    deleteLater();
}

bool CSSheet::SetRedraw(bool on)
{
    return Live() && SSSetBool(this, SS_OPT_REDRAW, on);
}

void CSSheet::ProcessPendingMessages()
{
    if (!Live())
        return;
    QCoreApplication::sendPostedEvents(this, 0);
    QCoreApplication::sendPostedEvents(viewport(), 0);
}

int CSSheet::GetActiveCol()
{
    int col = 0, row = 0;
    return Live() && SSGetActiveCell(this, &col, &row) ? col : -1;
}

int CSSheet::GetActiveRow()
{
    int col = 0, row = 0;
    return Live() && SSGetActiveCell(this, &col, &row) ? row : -1;
}

// Events to listeners. Each asks HasListeners first, so an event nobody hears costs nothing.

void CSSheet::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bCreated && HasListeners(MM_MOUSEMOVE)) {
        int col, row;
        CellUnder(this, event->position().toPoint(), &col, &row);
        NotifyMouseMove(Id(), col, row, event->position().toPoint().x(), event->position().toPoint().y());
    }
    TSpread::mouseMoveEvent(event);
}

void CSSheet::mousePressEvent(QMouseEvent* event)
{
    const int bit = event->button() == Qt::LeftButton ? MM_LBUTTONDOWN
                  : event->button() == Qt::RightButton ? MM_RBUTTONDOWN : 0;
    if (m_bCreated && bit && HasListeners(bit)) {
        const QPoint p = event->position().toPoint();
        int col, row;
        CellUnder(this, p, &col, &row);
        if (bit == MM_LBUTTONDOWN)
            NotifyLButtonDown(Id(), col, row, p.x(), p.y());
        else
            NotifyRButtonDown(Id(), col, row, p.x(), p.y());
    }
    TSpread::mousePressEvent(event);
}

void CSSheet::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bCreated && event->button() == Qt::LeftButton && HasListeners(MM_LBUTTONUP)) {
        const QPoint p = event->position().toPoint();
        int col, row;
        CellUnder(this, p, &col, &row);
        NotifyLButtonUp(Id(), col, row, p.x(), p.y());
    }
    TSpread::mouseReleaseEvent(event);
}

void CSSheet::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_bCreated && event->button() == Qt::LeftButton && HasListeners(MM_LBUTTONDBLCLK)) {
        const QPoint p = event->position().toPoint();
        int col, row;
        CellUnder(this, p, &col, &row);
        NotifyLButtonDblClk(Id(), col, row, p.x(), p.y());
    }
    TSpread::mouseDoubleClickEvent(event);
}

void CSSheet::wheelEvent(QWheelEvent* event)
{
    // Turned towards the user the delta is negative (one notch: -120).
    if (m_bCreated && HasListeners(MM_MOUSEWHEEL))
        NotifyMouseWheel(Id(), event->angleDelta().y());
    TSpread::wheelEvent(event);
}

void CSSheet::keyPressEvent(QKeyEvent* event)
{
    if (m_bCreated) {
        int command = 0;
        if (event->modifiers() & Qt::ControlModifier)
            switch (event->key()) {
            case Qt::Key_C: command = 1; break;
            case Qt::Key_X: command = 2; break;
            case Qt::Key_V: command = 3; break;
            case Qt::Key_A: command = 4; break;
            default: break;
            }
        if (command && HasListeners(MM_CLIPBOARD))
            NotifyClipboardCommand(Id(), command);
        else if (!command && HasListeners(MM_KEYDOWN))
            NotifyKeyDown(Id(), GridVirtualKey(*event));
    }
    TSpread::keyPressEvent(event);
}

void CSSheet::keyReleaseEvent(QKeyEvent* event)
{
    if (m_bCreated && HasListeners(MM_KEYUP))
        NotifyKeyUp(Id(), GridVirtualKey(*event));
    TSpread::keyReleaseEvent(event);
}

void CSSheet::resizeEvent(QResizeEvent* event)
{
    TSpread::resizeEvent(event);
    // Size type 0: a plain resize.
    if (m_bCreated && HasListeners(MM_SIZE))
        NotifySize(Id(), 0, width(), height());
}

void CSSheet::OnCaptureChanged(QWidget* gainer)
{
    TSpread::OnCaptureChanged(gainer);
    if (m_bCreated && HasListeners(MM_CAPTURECHANGED))
        NotifyCaptureChanged(Id(), WindowId(gainer));
}

bool CSSheet::ShowFirstSheetTab()
{
    return Live() && SSSetTabStripLeftSheet(this, 1);
}
