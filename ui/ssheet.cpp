/*
 * Brings a spread grid into a fixed starting state and takes it down again. The constructor
 * prepares only the row icon and the scroll timer; the grid's defaults are set by Init, which both
 * Create and Reset run as their last step. While Init works, m_bCreated is off and m_bInInit is
 * on. The small operations at the end ask Live() first and do nothing, or return false or -1, when
 * it says no.
 */
#include "ui/ssheet.h"

#include "platform/ui/gridpictures.h"
#include "platform/ui/picturelib.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// A missing picture gives no cursor instead of an empty one; otherwise the hot spot is the icon's
// top left pixel.
std::optional<QCursor> CursorOf(const QPixmap& icon)
{
    if (icon.isNull())
        return std::nullopt;
    return QCursor(icon, 0, 0);
}

} // namespace

CSSheet::CSSheet(QWidget* parent) : TSpread(parent)
{
    m_RowSel.Icon = ProgramPicture(SS_ICON_ROW_SELECT);
    m_ScrollTimer.setInterval(SS_BLOCK_SCROLL_MS);
    connect(&m_ScrollTimer, &QTimer::timeout, this, [this] { OnTimer(SS_TIMER_BLOCK_SCROLL); });
}

CSSheet::~CSSheet()
{
    // The timer stops first, so no scroll tick is started while the rest is taken down.
    StopScrollTimer();
    FreeRowHighlights();
    m_iSavedFlags = 0;
    m_SavedRows.clear();
    FreePictureCopies(-1);
    // The cache, then the current pattern when the cache does not hold it.
    m_pCurrent = nullptr;
    // Both pointers are cleared before the cache and the uncached pattern are released, so neither
    // outlives what it may point to.
    m_pCopied = nullptr;
    m_Cache.clear();
    m_pUncached.reset();
    m_PatternSteps.fill(PatternStep{});
    m_Pending = PatternStep{};
}

int CSSheet::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    m_bCreated = false;
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    setProperty(SS_CONTROL_ID, id);
    // Must follow setParent, which hides a widget it moves to another parent.
    setVisible((style & SS_WS_VISIBLE) != 0);
    Init();
    return 1;
}

void CSSheet::Reset()
{
    // Registrations go before the grid is reset; Init then builds the defaults anew.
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
    m_RowHighlights.remove(quint16(SSGetSheet(this)));
    m_iSavedFlags = 0;
    m_SavedRows.clear();
    std::fill(std::begin(m_SavedCorners), std::end(m_SavedCorners), 0);
    StopScrollTimer();
    m_BlockSel = {};
    m_RowSel = {};
    // Clearing m_RowSel also dropped the icon the constructor had loaded, so it is fetched again.
    m_RowSel.Icon = ProgramPicture(SS_ICON_ROW_SELECT);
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
    // The list below overwrites all seven switches, so the grid's own fourth one is saved first
    // and put back in its place.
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
    m_bScrollBusy = false;
    m_bInInit = false;
    // Set last: the sheet counts as created only once all its defaults are in.
    m_bCreated = true;
}

void CSSheet::DestroyLater()
{
    // deleteLater waits for the event loop, so the object exists for a while yet; the flag goes
    // off at once.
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
    // Event type 0 means every type. Qt delivers only the events of the receiver named, not of its
    // children, so the viewport needs its own call.
    QCoreApplication::sendPostedEvents(this, 0);
    QCoreApplication::sendPostedEvents(viewport(), 0);
}

int CSSheet::GetActiveCol()
{
    int col = 0, row = 0;
    // Init asks for active cell 0, 0, so 0 is an ordinary answer; -1 means that the sheet is not
    // live or the query failed.
    return Live() && SSGetActiveCell(this, &col, &row) ? col : -1;
}

int CSSheet::GetActiveRow()
{
    int col = 0, row = 0;
    return Live() && SSGetActiveCell(this, &col, &row) ? row : -1;
}

bool CSSheet::ShowFirstSheetTab()
{
    return Live() && SSSetTabStripLeftSheet(this, 1);
}
