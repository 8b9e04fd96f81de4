/*
 * Shows a hub in a scrolling view as two grids, its own row above those of its stations, with the
 * hub's picture and dimension drawing painted over the space before them. Redraw gives both sheets
 * a hub, RefreshAll refills cells and pictures from the hub they already hold, and Relayout places
 * the result and sets the scroll bars. The grids' notifications go straight to the sheets through
 * ConnectSheet. Right clicks come through eventFilter, where PrepareContextMenu records the sheet,
 * row and column on which the chosen command then works. Commands that alter the hub recalculate
 * first and call RefreshAll last, so that the cells show the new results.
 */
#include "reports/hub/rviewsselhub.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/hub.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "dialogs/tools/dlgaccessory.h"
#include "network/components/pipes.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "network/module/location.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "reports/hub/sheetsorvane.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {
constexpr int kHubViewTemplate = 901;
// The highest the sheets may start, also when there is no picture; SheetsTop pushes them further
// down for tall ones.
constexpr int kHubSheetsTop = 200;
constexpr int kHubAskDelete = 22647;
// Eleven low bits set: LockAll passes this to SetLock where the other lock commands pass the
// location of one cell.
constexpr int kHubLockEverything = 0x7FF;
// The items of the menu in their order.
constexpr int kHubMenuItems[] = {
    CRViewSSelHub::ID_DELETE, CRViewSSelHub::ID_COPY, CRViewSSelHub::ID_PASTE, CRViewSSelHub::ID_LOCK,
    CRViewSSelHub::ID_UNLOCK, CRViewSSelHub::ID_LOCKALL, CRViewSSelHub::ID_UNLOCKALL, CRViewSSelHub::ID_UNLOCKCOLUMN,
    CRViewSSelHub::ID_LOCKCOLUMN, CRViewSSelHub::ID_EDITACCESSORIES, CRViewSSelHub::ID_COPYACCESSORIES,
    CRViewSSelHub::ID_PASTEACCESSORIES, CRViewSSelHub::ID_CATALOGUESHEET};
// Where the hub's picture goes, before scrolling; the dimension drawing follows it to its right
// and the sheets below the taller of the two, this far apart.
constexpr QPoint kHubPictureAt(30, 10);
constexpr int kPictureGap = 20;

// Null when there is no project or it is of another type, so callers test the result.
CKelDatastruct* HubViewProject() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

// Runs fn with the wait cursor.
template <typename Fn>
void HubViewBusy(Fn fn)
{
    // Qt keeps override cursors on a stack, so this needs its matching restore, and one busy step
    // inside another still ends with the right cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fn();
    QApplication::restoreOverrideCursor();
}

QImage HubViewScaled(const QImage& image)
{
    if (image.isNull())
        return image;
    // Both sides are cut to whole pixels and held at 1 or more: scaling to a zero side would give
    // a null image, which the view takes to mean that there is no picture.
    return image.scaled(std::max(1, int(image.width() * CRViewSSelHub::kPictureScale)),
                        std::max(1, int(image.height() * CRViewSSelHub::kPictureScale)), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}
} // namespace

CRViewSSelHub* pRViewSSelHub = nullptr;

CRViewSSelHub::CRViewSSelHub(QWidget* parent) : CFormViewEx(kHubViewTemplate, parent)
{
    pRViewSSelHub = this;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CRViewSSelHub::~CRViewSSelHub()
{
    // A newer view may have put itself here since; destroying the older one must not clear the
    // newer one's entry.
    if (pRViewSSelHub == this)
        pRViewSSelHub = nullptr;
}

// Creates the sheets on the first call and from then on just reports the outcome. The test is on
// the pointer, which is set even when a grid window fails, so a failed creation is not tried
// again.
bool CRViewSSelHub::MakeSheets()
{
    if (!m_pHubSheet) {
        CreateSheets();
        Relayout();
    }
    return m_bCreated;
}

bool CRViewSSelHub::IsCreated() { return MakeSheets(); }

// The pointer alone does not prove that the grid window exists, as it is set after a failed
// creation too; IsCreated answers that.
CSSheetSorvane* CRViewSSelHub::GetHubSheet()
{
    MakeSheets();
    return m_pHubSheet;
}

CSSheetSorvane* CRViewSSelHub::GetStationSheet()
{
    MakeSheets();
    return m_pStationSheet;
}

void CRViewSSelHub::CreateSheets()
{
    delete m_pHubSheet;
    delete m_pStationSheet;
    // The viewport is the parent because LayoutSheets positions the sheets in its coordinates.
    m_pHubSheet = new CSSheetSorvane(viewport());
    m_pStationSheet = new CSSheetSorvane(viewport());
    // A provisional place for both; the Relayout after creation replaces it with the measured one.
    const QRect start(QPoint(0, kHubSheetsTop), QSize(kMinimumWidth, 100));
    const bool hub = m_pHubSheet->Create(SS_WS_VISIBLE, start, viewport(), kHubSheetId) == 1;
    const bool stations = m_pStationSheet->Create(SS_WS_VISIBLE, start, viewport(), kStationSheetId) == 1;
    // A grid window that cannot be made leaves the view without sheets.
    m_bCreated = hub && stations;
    ConnectSheet(m_pHubSheet);
    ConnectSheet(m_pStationSheet);
}

// Wires one sheet to the view. The slots take their notification by reference, and for some of
// them the grid reads the answer from it afterwards, so these connections must stay direct and not
// be queued.
void CRViewSSelHub::ConnectSheet(CSSheetSorvane* sheet)
{
    sheet->installEventFilter(this);
    // Mouse and context menu events over the cells arrive at the grid's viewport, not at the grid
    // itself, so both are watched.
    sheet->viewport()->installEventFilter(this);
    sheet->SetHubView(this);
    connect(sheet, &TSpread::Click, this, [this, sheet](CGridCellNotify& n) {
        m_pCurrent = sheet;
        // The other sheet is handed over as well, so that a click in one can act on both; a true
        // result asks for a new layout.
        if (sheet->OnCellClicked(n.Col, n.Row, sheet == m_pHubSheet ? m_pStationSheet : m_pHubSheet))
            Relayout();
    });
    connect(sheet, &TSpread::DblClick, this, [sheet](CGridCellNotify& n) { sheet->OnCellDblClicked(n.Col, n.Row); });
    connect(sheet, &TSpread::EditChange, this, [sheet](CGridCellNotify& n) { sheet->OnEditChange(n.Col, n.Row); });
    connect(sheet, &TSpread::LeaveCell, this,
            [sheet](CGridLeaveCellNotify& n) { n.Answer = sheet->OnLeaveCell(n.Col, n.Row, n.NewCol, n.NewRow); });
    connect(sheet, &TSpread::KeyPress, this, [sheet](CGridKeyNotify& n) { sheet->OnKeyDown(n.Key); });
    connect(sheet, &TSpread::EditModeOff, this,
            [sheet](CGridEditEndNotify& n) { sheet->OnEditEnded(n.Col, n.Row, n.Changed); });
    connect(sheet, &TSpread::DropDown, this, [sheet](CGridCellNotify& n) { sheet->OnComboDropDown(n.Col, n.Row); });
    connect(sheet, &TSpread::DragDrop, this, [sheet](CGridDragDropNotify& n) { n.Answer = sheet->OnDragDrop(n); });
    connect(sheet, &TSpread::TextTipFetch, this, [sheet](CGridTextTipNotify& n) {
        n.Reserved = 0;
        sheet->OnTextTipFetch(n);
    });
    // Only the station sheet has check boxes: the active cell is the one clicked.
    connect(sheet, &TSpread::Command, this, [this, sheet](CGridNotify& n) {
        if (sheet != m_pStationSheet || n.Code != SSN_CMD_BUTTONCLICKED)
            return;
        const int col = sheet->GetActiveCol(), row = sheet->GetActiveRow();
        // The text "1" is the ticked state; with any other text the station is passed on as not in
        // service.
        sheet->SetStationInService(col, row, sheet->GetCellText(col, row) == QLatin1String("1"));
    });
}

// While this holds, PrepareContextMenu refuses the menu and a right click does not highlight its
// row.
bool CRViewSSelHub::IsHubDialogWaiting() { return pDlgIndSelHub && pDlgIndSelHub->IsApplicationNotSet(); }

void CRViewSSelHub::UpdateDialogSelectButton(CDS_HmHub* hub)
{
    if (pDlgIndSelHub)
        pDlgIndSelHub->UpdateSelectButton(hub);
}

void CRViewSSelHub::RefillMeasuringValveList()
{
    if (pDlgIndSelHub)
        pDlgIndSelHub->FillComboMvLoc();
}

// Takes the dialog's temporary hub; without the dialog the sheets are set up with a null hub.
void CRViewSSelHub::Redraw() { Redraw(pDlgIndSelHub ? pDlgIndSelHub->GetTmpHub() : nullptr); }

// Does not create the sheets: before they exist the caller gets null and a flow of 0.
CDS_HmHubStation* CRViewSSelHub::GetPendingStationFlow(double& q)
{
    q = 0;
    return m_pStationSheet ? m_pStationSheet->GetPendingStationFlow(q) : nullptr;
}

void CRViewSSelHub::CommitPendingEdit()
{
    for (CSSheetSorvane* sheet : {m_pHubSheet, m_pStationSheet})
        if (sheet)
            sheet->CommitPendingEdit();
}

// The full rebuild, for a new hub or a changed structure. Both grids are cut to no columns and no
// rows before Init, so that nothing of the former contents stays behind.
void CRViewSSelHub::Redraw(CDS_HmHub* hub)
{
    if (!MakeSheets())
        return;
    setUpdatesEnabled(false);
    for (CSSheetSorvane* sheet : {m_pHubSheet, m_pStationSheet}) {
        SSSetMaxCols(sheet, 0);
        SSSetMaxRows(sheet, 0);
    }
    m_pHubSheet->Init(true, hub);
    m_pStationSheet->Init(false, hub);
    // This is a flag and not a counter: RefreshAll switches it off and on again itself, so the two
    // spans follow one another instead of nesting.
    setUpdatesEnabled(true);
    RefreshAll();
}

// Refills the existing rows from the hub given at the last Init. It adds or removes no station
// rows itself, which is why DeleteStation runs Init on the station sheet before coming here.
void CRViewSSelHub::RefreshAll()
{
    if (!MakeSheets())
        return;
    setUpdatesEnabled(false);
    m_pHubSheet->FillHubRow();
    m_pStationSheet->FillStationRows();
    // Columns as wide as their titles and values in the fonts they are painted with.
    for (CSSheetSorvane* sheet : {m_pHubSheet, m_pStationSheet})
        sheet->FitColumnsToTexts(CSSheetSorvane::kFirstDataRow);
    m_pHubSheet->SyncMasterButton(m_pStationSheet);
    DrawPictures(m_pHubSheet->GetHub());
    setUpdatesEnabled(true);
    // Comes last because the layout is measured from the filled sheets and the new pictures.
    Relayout();
}

void CRViewSSelHub::DrawPictures(CDS_HmHub* hub)
{
    // Dropped before anything can fail, so that a null hub or a failed drawing leaves no picture
    // of the previous hub.
    m_HubPicture = QImage();
    m_SchemePicture = QImage();
    if (!hub)
        return;
    CHubPicture picture;
    picture.FindHub(hub->GetID());
    QImage drawn;
    if (picture.DrawHub(drawn)) {
        m_HubPicture = HubViewScaled(drawn);
        QImage scheme;
        // Tried only after the hub itself has been drawn, so there is never a dimension drawing
        // without the hub's picture.
        if (picture.DrawOnBitmap(&scheme))
            m_SchemePicture = HubViewScaled(scheme);
    }
}

// ---- layout and scrolling ----------------------------------------------------------------------

QRect CRViewSSelHub::GetHubPictureRect() const
{
    return m_HubPicture.isNull() ? QRect() : QRect(kHubPictureAt, m_HubPicture.size());
}

QRect CRViewSSelHub::GetSchemePictureRect() const
{
    if (m_SchemePicture.isNull())
        return QRect();
    // right() is the last pixel inside the rectangle, hence the + 1. A hub picture 200 wide at x =
    // 30 ends at 229, so the drawing starts at 229 + 1 + 20 = 250.
    const int left = m_HubPicture.isNull() ? kHubPictureAt.x() : GetHubPictureRect().right() + 1 + kPictureGap;
    return QRect(QPoint(left, kHubPictureAt.y()), m_SchemePicture.size());
}

int CRViewSSelHub::SheetsTop() const
{
    // An empty QRect has its bottom at -1, so without pictures this is 0 and the sheets start at
    // 200. A picture 300 high at y = 10 ends at 309, which gives 310 here and a start of 330.
    const int pictures = std::max(GetHubPictureRect().bottom(), GetSchemePictureRect().bottom()) + 1;
    return std::max(kHubSheetsTop, pictures + kPictureGap);
}

// Places the sheets for the current scroll position. They are child widgets and do not move with
// the painted pictures, so the scroll offset is taken off their positions here.
void CRViewSSelHub::LayoutSheets()
{
    if (!m_bCreated)
        return;
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    const CSheetRect hubSize = m_pHubSheet->GetSheetSizeInPixels(false);
    const CSheetRect stationSize = m_pStationSheet->GetSheetSizeInPixels(false);
    const int pictures = GetSchemePictureRect().right() + 1 + kHubPictureAt.x();
    // Both sheets get the same width: the wider grid plus 50, but no less than the viewport or the
    // minimum width.
    const int width = std::max({std::max(hubSize.Width(), stationSize.Width()) + 50, pictures, viewport()->width(),
                                kMinimumWidth});
    const int hubTop = SheetsTop() - v;
    m_pHubSheet->setGeometry(-h, hubTop, width, hubSize.Height() + 10);
    // With SheetsTop at 200, a scroll position of 50 and a hub grid 60 high, the hub sheet covers
    // 150 to 220 and the station sheet starts at 230, leaving a gap of 10.
    m_pStationSheet->setGeometry(-h, hubTop + hubSize.Height() + 20, width, stationSize.Height() + 20);
}

// Works from the geometry that LayoutSheets has just set, so it must run after it.
void CRViewSSelHub::UpdateScrollBars()
{
    if (!m_bCreated)
        return;
    const int width = std::max({m_pHubSheet->width(), m_pStationSheet->width(), kMinimumWidth});
    // The sheet's place already has the scroll position taken off; adding it back gives the height
    // of the content, whatever the current scrolling.
    const int bottom = m_pStationSheet->geometry().bottom() + 1 + verticalScrollBar()->value();
    const QSize client = viewport()->size();
    const bool fitsWide = client.width() >= width;
    const bool needsHigh = client.height() < bottom - 10;
    QScrollBar* hBar = horizontalScrollBar();
    QScrollBar* vBar = verticalScrollBar();
    hBar->setRange(0, fitsWide ? 0 : width - client.width());
    hBar->setPageStep(client.width());
    // The last 10 pixels are not counted: content ending at 900 in a viewport 600 high scrolls
    // from 0 to 900 - 10 - 600 = 290.
    vBar->setRange(0, needsHigh ? std::max(0, bottom - 10 - client.height()) : 0);
    vBar->setPageStep(client.height());
    // A wheel notch scrolls three steps: a line of text each, as over a sheet's rows.
    const int line = fontMetrics().height();
    hBar->setSingleStep(line);
    vBar->setSingleStep(line);
}

// Each bar moves the least that brings the cell's span [start, end) into [0, room).
void CRViewSSelHub::ShowActiveCell(CSSheetSorvane* sheet)
{
    QRect cell;
    if (!m_bCreated || !sheet || !SSGetCellRect(sheet, sheet->GetActiveCol(), sheet->GetActiveRow(), &cell)
        || cell.isEmpty())
        return;
    // The sheets are already shifted by the scrolling, so the mapped rectangle is where the cell
    // appears now and the bars need only the difference.
    const QRect shown(sheet->viewport()->mapTo(viewport(), cell.topLeft()), cell.size());
    const auto bring = [](QScrollBar* bar, int start, int end, int room) {
        // In a room of 400, a cell at [380, 430) moves the bar by 30. One larger than the room, at
        // [50, 500), moves it by 50 and not by 100, so that its start stays in view.
        if (end > room)
            bar->setValue(bar->value() + std::min(end - room, start));
        else if (start < 0)
            bar->setValue(bar->value() + start);
    };
    bring(verticalScrollBar(), shown.top(), shown.bottom() + 1, viewport()->height());
    bring(horizontalScrollBar(), shown.left(), shown.right() + 1, viewport()->width());
}

void CRViewSSelHub::Relayout()
{
    m_rcPage = CSheetRect{0, 0, std::max(viewport()->width(), kMinimumWidth), viewport()->height()};
    m_iMargin = 3;
    LayoutSheets();
    UpdateScrollBars();
    // The new ranges may have clamped the scroll positions, and a bar that came or went may have
    // changed the viewport's size; the layout depends on both, so it is done again.
    LayoutSheets();
    viewport()->update();
}

void CRViewSSelHub::resizeEvent(QResizeEvent* event)
{
    CFormViewEx::resizeEvent(event);
    Relayout();
}

void CRViewSSelHub::showEvent(QShowEvent* event)
{
    // The sheets wait for the view's first show.
    MakeSheets();
    CFormViewEx::showEvent(event);
}

// The distances are ignored because LayoutSheets reads the absolute positions of the bars; the
// pictures follow with the repaint.
void CRViewSSelHub::scrollContentsBy(int, int)
{
    LayoutSheets();
    viewport()->update();
}

void CRViewSSelHub::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // The picture rectangles are kept unscrolled, so the offset is subtracted when painting, just
    // as LayoutSheets does for the sheets.
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (!m_HubPicture.isNull())
        painter.drawImage(GetHubPictureRect().topLeft() - scroll, m_HubPicture);
    if (!m_SchemePicture.isNull())
        painter.drawImage(GetSchemePictureRect().topLeft() - scroll, m_SchemePicture);
}

// ---- context menu ------------------------------------------------------------------------------

void CRViewSSelHub::contextMenuEvent(QContextMenuEvent* event)
{
    // Right clicks reach the view through the sheets' filter; elsewhere there is no menu.
    event->ignore();
}

// Looks the module up anew from the recorded row at each call, so it gives whatever that row holds
// now, or null without a current sheet.
CDS_HydroMod* CRViewSSelHub::MenuModule() const
{
    return m_pCurrent ? m_pCurrent->GetModuleAtRow(m_iMenuRow) : nullptr;
}

// Goes from the row's module to its valve record in the catalogue, and from there to the product.
// A gap anywhere on the way, or a record of another type, ends in null and so in no catalogue
// sheet.
CData* CRViewSSelHub::MenuProduct() const
{
    CDS_HydroMod* module = MenuModule();
    CDataBase* catalogue = GetCatalogueDatabase();
    if (!module || !catalogue)
        return nullptr;
    QString valveID;
    if (auto* station = dynamic_cast<CDS_HmHubStation*>(module))
        valveID = station->GetReturnValveIDPtr().ID;
    else if (auto* hub = dynamic_cast<CDS_HmHub*>(module))
        valveID = hub->GetSupRetID();
    CData* valve = valveID.isEmpty() ? nullptr : catalogue->Get(valveID).MP;
    IDPTR product;
    if (auto* v = dynamic_cast<CDB_HubValv*>(valve))
        product = v->GetValveIDPtr();
    else if (auto* s = dynamic_cast<CDB_HubStaValv*>(valve))
        product = s->GetValveIDPtr();
    return dynamic_cast<CDB_Product*>(product.MP);
}

// Records the clicked cell for the commands and collects those that apply to it. False means that
// no menu is to be shown: the hub dialog is still waiting, the sheet is not one of the two, or the
// row has no module.
bool CRViewSSelHub::PrepareContextMenu(CSSheetSorvane* sheet, int col, int row)
{
    m_Enabled.clear();
    if (IsHubDialogWaiting() || !sheet || (sheet != m_pHubSheet && sheet != m_pStationSheet))
        return false;
    m_pCurrent = sheet;
    m_iMenuCol = col;
    m_iMenuRow = row;
    const bool stations = sheet == m_pStationSheet;
    CKelDatastruct* project = HubViewProject();
    if (stations && project && project->GetFirstClipboardHM().MP && sheet->IsCircuitRow(row))
        m_Enabled.insert(ID_PASTEACCESSORIES);
    CDS_HydroMod* module = sheet->GetModuleAtRow(row);
    if (!module)
        return false;
    CDS_HmHub* hub = sheet->GetHub();
    // The same limit is tested again in DeleteStation: with two items left, nothing can be
    // deleted.
    if (stations && hub && hub->GetItemCount() > 2)
        m_Enabled.insert(ID_DELETE);
    // Location 0 marks a cell with nothing to lock.
    if (const int location = sheet->GetLockLocation(col, row); location != 0) {
        const bool stdDpc = hub && hub->GetBalTypeID() == QLatin1String("DPCTYPE_STD") && location == eBVprim;
        // Offers the opposite of the present state, so Lock and Unlock are never enabled together.
        // On the hub sheet neither is offered for eBVprim when the balancing type is DPCTYPE_STD.
        if (stations || !stdDpc)
            m_Enabled.insert(module->IsLocked(location) ? ID_UNLOCK : ID_LOCK);
        if (stations) {
            m_Enabled.insert(ID_UNLOCKCOLUMN);
            m_Enabled.insert(ID_LOCKCOLUMN);
        }
    }
    if (stations && sheet->IsCircuitRow(row)) {
        m_Enabled.insert(ID_COPYACCESSORIES);
        m_Enabled.insert(ID_EDITACCESSORIES);
    }
    m_Enabled.insert(ID_LOCKALL);
    m_Enabled.insert(ID_UNLOCKALL);
    if (auto* product = dynamic_cast<CDB_Product*>(MenuProduct()); product && product->HasDocumentation())
        m_Enabled.insert(ID_CATALOGUESHEET);
    // The frame's list of disabled commands decides the items' states while the menu is open.
    if (CMainFrame* frame = GetMainFrame()) {
        frame->EnableCommand(0);
        for (int id : kHubMenuItems)
            if (!m_Enabled.contains(id))
                frame->DisableCommand(unsigned(id));
    }
    return true;
}

bool CRViewSSelHub::eventFilter(QObject* watched, QEvent* event)
{
    CSSheetSorvane* sheet = nullptr;
    for (CSSheetSorvane* s : {m_pHubSheet, m_pStationSheet})
        if (s && (watched == s || watched == s->viewport()))
            sheet = s;
    if (!sheet)
        return CFormViewEx::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pCurrent = sheet;
        // The press is only noted; false lets the grid handle it as usual.
        return false;
    }
    if (event->type() != QEvent::ContextMenu)
        return false;
    const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
    // Mapped from the global position because the event may have been sent to the sheet or to its
    // viewport, whose local coordinates can differ.
    const QPoint at = sheet->viewport()->mapFromGlobal(global);
    int col = -1, row = -1;
    SSGetCellFromPixel(sheet, at.x(), at.y(), &col, &row);
    m_pCurrent = sheet;
    if (!IsHubDialogWaiting())
        sheet->HighlightRow(row);
    if (!PrepareContextMenu(sheet, col, row))
        return true;
    QMenu menu(this);
    for (int id : kHubMenuItems) {
        QAction* action = menu.addAction(LoadCommandStringPart(id, false));
        action->setData(id);
        action->setEnabled(IsCommandEnabled(id));
    }
    // The slot holds the local menu by reference, which works because the menu is also the sender
    // and the connection ends with it.
    if (CMainFrame* frame = GetMainFrame())
        connect(&menu, &QMenu::hovered, this, [frame, &menu](QAction* a) {
            frame->UpdatePopupMenuItem(&menu, a, LoadCommandStringPart(a->data().toInt(), true));
        });
    // Waits until the menu closes; the result is null when it is dismissed without a choice.
    if (QAction* chosen = menu.exec(global))
        RunCommand(chosen->data().toInt());
    return true;
}

void CRViewSSelHub::RunCommand(int id)
{
    // Tested here as well as in the menu, so that a disabled command does nothing whichever way it
    // is called.
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case ID_DELETE: DeleteStation(); break;
    case ID_EDITACCESSORIES: EditAccessories(); break;
    case ID_COPYACCESSORIES: CopyAccessories(); break;
    case ID_PASTEACCESSORIES: PasteAccessories(); break;
    case ID_LOCK: LockCell(true); break;
    case ID_UNLOCK: LockCell(false); break;
    case ID_LOCKCOLUMN: LockColumn(true); break;
    case ID_UNLOCKCOLUMN: LockColumn(false); break;
    case ID_LOCKALL: LockAll(true); break;
    case ID_UNLOCKALL: LockAll(false); break;
    case ID_CATALOGUESHEET: ShowCatalogueSheet(); break;
    default: break;
    }
}

void CRViewSSelHub::DeleteStation()
{
    auto* station = dynamic_cast<CDS_HmHubStation*>(MenuModule());
    CDS_HmHub* hub = m_pStationSheet->GetHub();
    if (m_pCurrent != m_pStationSheet || !station || !hub || hub->GetItemCount() <= 2)
        return;
    // Taken before the question and the deletion; the station must not be used after DeleteHub.
    const QString position = QString::number(station->GetPos());
    const int type = MB_YESNO | MB_ICONERROR;
    auto* app = dynamic_cast<CQuorraApp*>(&AppServices());
    // The application's own type can put the station's position into the question; any other
    // application asks without it.
    const int answer = app ? app->MessageBoxById(kHubAskDelete, position, type)
                           : AppServices().MessageBoxById(kHubAskDelete, type);
    if (answer != IDYES)
        return;
    HubViewBusy([&] {
        // Removes the station with everything it holds and closes up the positions behind it.
        CHubPicture picture;
        picture.FindHub(hub->GetID());
        picture.DeleteHub(station->GetIDPtr());
        hub->ComputeAll(false);
        if (pDlgIndSelHub)
            pDlgIndSelHub->SyncStationCountCombo();
        setUpdatesEnabled(false);
        // The number of stations has changed, so the station sheet is emptied and set up again;
        // the hub sheet keeps its single row and is just refilled.
        SSSetMaxCols(m_pStationSheet, 0);
        SSSetMaxRows(m_pStationSheet, 0);
        m_pStationSheet->Init(false, hub);
        setUpdatesEnabled(true);
        // Comes before RefreshAll, so that the refilled rows show the new names.
        hub->RenameStations();
    });
    RefreshAll();
    // The hub's flow changed: Select follows.
    UpdateDialogSelectButton(hub);
}

void CRViewSSelHub::EditAccessories()
{
    CDS_HydroMod* module = MenuModule();
    if (m_pCurrent != m_pStationSheet || !m_pStationSheet->IsCircuitRow(m_iMenuRow) || !module->GetpCircuitPipe())
        return;
    CDlgAccessory dialog(3, nullptr);
    bool changed = false;
    dialog.Display(module, module->GetpCircuitPipe(), &changed);
    HubViewBusy([&] { module->ComputeAll(false); });
    RefreshAll();
}

void CRViewSSelHub::CopyAccessories()
{
    CKelDatastruct* project = HubViewProject();
    CDS_HydroMod* module = MenuModule();
    if (!project || !module)
        return;
    // Emptied first so that this copy becomes the first entry, the one that PasteAccessories and
    // the menu ask for.
    project->ClearClipboard();
    const IDPTR copied = project->CopyHMToClipboard(module);
    // The clipboard copy of a station is empty: the station and its circuit pipe's accessories are
    // copied here, so that pasting has something to give.
    auto* station = dynamic_cast<CDS_HmHubStation*>(module);
    auto* copy = dynamic_cast<CDS_HmHubStation*>(copied.MP);
    if (!station || !copy)
        return;
    station->CopyStationTo(copy);
    CPipes* from = station->GetpCircuitPipe();
    if (!from)
        return;
    // The copy may have no circuit pipe yet, and the accessories need one to be copied to.
    if (!copy->GetpCircuitPipe())
        copy->CreatePipes(false, ePipePrim);
    if (CPipes* to = copy->GetpCircuitPipe(); to && to->GetSingularityCount() != from->GetSingularityCount()) {
        to->ClearSingularities(true);
        from->CopySingularitiesTo(to);
    }
}

void CRViewSSelHub::PasteAccessories()
{
    CKelDatastruct* project = HubViewProject();
    if (!project || m_pCurrent != m_pStationSheet || !MenuModule())
        return;
    auto* source = dynamic_cast<CDS_HmHubStation*>(project->GetFirstClipboardHM().MP);
    if (!source || !source->GetpCircuitPipe())
        return;
    QList<int> rows;
    // A selection takes precedence over the clicked row, which serves only when no rows are
    // selected.
    m_pStationSheet->GetSelectedRows(&rows);
    if (rows.isEmpty())
        rows.append(m_iMenuRow);
    // Every target is checked first: a row without station or circuit pipe changes nothing at all.
    std::vector<CPipes*> targets;
    for (int row : rows) {
        CDS_HydroMod* module = m_pStationSheet->GetModuleAtRow(row);
        if (!module || !module->GetpCircuitPipe())
            return;
        targets.push_back(module->GetpCircuitPipe());
    }
    for (CPipes* target : targets)
        source->GetpCircuitPipe()->CopySingularitiesTo(target);
    // Done once after the last target, and for the whole installation, not just for this hub.
    HubViewBusy([&] { project->ComputeAllInstallation(); });
    RefreshAll();
}

void CRViewSSelHub::LockCell(bool lock)
{
    CDS_HydroMod* module = MenuModule();
    const int location = m_pCurrent ? m_pCurrent->GetLockLocation(m_iMenuCol, m_iMenuRow) : 0;
    if (!module || location == 0)
        return;
    module->SetLock(location, lock, true, false);
    // Only releasing a lock starts a calculation here; setting one just refreshes the sheets.
    if (!lock)
        HubViewBusy([&] { module->ComputeAll(true); });
    RefreshAll();
}

void CRViewSSelHub::LockColumn(bool lock)
{
    // Column 0 is the grid's column of row headings and has nothing to lock.
    if (m_pCurrent != m_pStationSheet || m_iMenuCol == 0)
        return;
    for (int row = CSSheetSorvane::kFirstDataRow; row <= SSGetMaxRows(m_pStationSheet); ++row) {
        CDS_HydroMod* module = m_pStationSheet->GetModuleAtRow(row);
        // Asked row by row, as the answer depends on the row as well as the column; rows without a
        // module or a lock are passed over.
        const int location = m_pStationSheet->GetLockLocation(m_iMenuCol, row);
        if (module && location != 0)
            module->SetLock(location, lock, true, false);
    }
    // The hub is calculated once after the loop, when the locks of the whole column have been
    // released, and not between rows.
    if (!lock && m_pStationSheet->GetHub())
        HubViewBusy([&] { m_pStationSheet->GetHub()->ComputeAll(true); });
    RefreshAll();
}

// "All" means the locks within a row: it works on the selected rows, or on the clicked one when
// none is selected, and not on the whole sheet.
void CRViewSSelHub::LockAll(bool lock)
{
    if (!m_pCurrent)
        return;
    QList<int> rows;
    m_pCurrent->GetSelectedRows(&rows);
    if (rows.isEmpty())
        rows.append(m_iMenuRow);
    for (int row : rows)
        if (CDS_HydroMod* module = m_pCurrent->GetModuleAtRow(row))
            module->SetLock(kHubLockEverything, lock, true, false);
    if (!lock && m_pCurrent->GetHub())
        HubViewBusy([&] { m_pCurrent->GetHub()->ComputeAll(true); });
    RefreshAll();
}

void CRViewSSelHub::ShowCatalogueSheet()
{
    CData* product = MenuProduct();
    CMainFrame* frame = GetMainFrame();
    if (!product || !frame)
        return;
    // A product's full catalogue sheet (kind 1); the ID travels whole in the payload.
    SendMessageToDescendants(frame, WM_USER_DISPLAYDOCUMENTATION, 1, 0, std::make_shared<QString>(product->GetID()));
}

// Registers a factory and builds no view yet; the view comes into being when the factory is called
// with its parent.
void RegisterHubSelectionView()
{
    RegisterRightView(CRViewSSelHub::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelHub(parent); });
}
