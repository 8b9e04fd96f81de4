/*
 * Hosts one report sheet over the whole client area of a right-hand view and keeps its columns
 * fitted to the width. Redraw is the path for new data: it makes the sheet if needed, lets the
 * derived class fill it, fits the columns and then shows or hides the sheet. Resizing repeats the
 * fit and the placing without a refill. Painting supplies the white ground and, for a view with an
 * empty message, the title band when the sheet has no content.
 */
#include "reports/views/rviewsheets.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/winmessage.h"
#include "reports/views/reportsheets.h"
#include "ui/ctrlmessages.h"

#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kOverviewTemplate = 901;
enum : int { kGenSheetId = 1851, kHMSummSheetId = 1021, kLDSummSheetId = 1014 };
enum : int { kNoModule = 22246, kNoLoggedData = 22137 };
} // namespace

CRViewSheet::CRViewSheet(SheetMaker makeSheet, int sheetId, int emptyMessage, QWidget* parent)
    : CFormViewEx(kOverviewTemplate, parent), m_MakeSheet(std::move(makeSheet)), m_iSheetId(sheetId),
      m_iEmptyMessage(emptyMessage)
{
    m_bRelayout = true;
}

CReportSheet* CRViewSheet::GetSheet()
{
    if (m_pSheet)
        return m_pSheet;
    // The pointer is set before the window is made and stays set if that fails, so creation is
    // tried once; callers test IsCreated before they use the grid.
    m_pSheet = m_MakeSheet();
    m_pSheet->setParent(viewport());
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(QPoint(0, 0), viewport()->size()), viewport(), m_iSheetId) != 1)
        m_pSheet->hide();
    // Under whatever the view put on its viewport meanwhile, as when it came first.
    m_pSheet->lower();
    return m_pSheet;
}

void CRViewSheet::MeasureClient()
{
    const QSize client = viewport()->size();
    // The page keeps a least width of 900: a client 700 wide gives a page 900 wide, one of 1200
    // gives 1200.
    m_rcPage = CSheetRect{0, 0, std::max(client.width(), kMinimumWidth), client.height()};
}

int CRViewSheet::SheetRoom() const
{
    const QSize client = viewport()->size();
    const int frame = 2 * m_pSheet->frameWidth();
    int room = client.width() - frame;
    // Rows taller than the client bring up the vertical bar, whose width must come off too, or the
    // fitted columns would run under it. With a client of 1000 by 600 and a frame of 1, the room
    // is 998, less the bar when the rows exceed 598.
    if (m_pSheet->GetSheetSizeInPixels(false).Height() > client.height() - frame)
        room -= m_pSheet->verticalScrollBar()->sizeHint().width();
    return room;
}

void CRViewSheet::PlaceSheet()
{
    const bool shown = m_iEmptyMessage == 0 || m_pSheet->HasContent();
    // An empty summary hides its sheet: the view shows its message instead.
    m_pSheet->setGeometry(shown ? QRect(QPoint(0, 0), viewport()->size()) : QRect());
    m_pSheet->setVisible(shown && m_pSheet->IsCreated());
    m_bRelayout = false;
}

void CRViewSheet::Redraw()
{
    if (!GetSheet()->IsCreated())
        return;
    m_bRelayout = true;
    // Set before the fill and whatever its result, so that an empty project is not filled again at
    // each showing.
    m_bFilled = true;
    FillSheet();
    // The fit follows the fill because SheetRoom depends on the height of the filled rows;
    // PlaceSheet comes later still because it asks whether the fill found content.
    m_pSheet->FitColumns(SheetRoom());
    MeasureClient();
    PlaceSheet();
    viewport()->update();
}

void CRViewSheet::RefreshForProjectItem(int, CData*) { Redraw(); }

void CRViewSheet::showEvent(QShowEvent* event)
{
    CFormViewEx::showEvent(event);
    // A view made by the frame's first activation has not been asked yet.
    if (!m_bFilled)
        Redraw();
}

void CRViewSheet::resizeEvent(QResizeEvent* event)
{
    CFormViewEx::resizeEvent(event);
    MeasureClient();
    // A sheet not made yet is placed when its first Redraw makes it.
    if (!m_pSheet)
        return;
    // A sheet whose window could not be made has no columns to fit, but PlaceSheet still keeps it
    // hidden.
    if (m_pSheet->IsCreated())
        m_pSheet->FitColumns(SheetRoom());
    PlaceSheet();
}

void CRViewSheet::paintEvent(QPaintEvent*)
{
    // White whatever the application look: the sheet's own white shows through.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (m_iEmptyMessage != 0 && !GetSheet()->HasContent()) {
        m_iMargin = 3;
        // The message spans what the view shows, not the sheet's least width, so that it wraps
        // inside a narrow view.
        const CSheetRect page = m_rcPage;
        // The page is narrowed just for the band and put back afterwards. A viewport 500 wide
        // gives the band 500 - 2 * 3 = 494, though the page itself is 900.
        m_rcPage.right = m_rcPage.left + std::max(0, viewport()->width() - 2 * m_iMargin);
        DrawTitleBand(&painter, m_iMargin, 3 * m_iSpacing, AppServices().LoadLocalizedString(m_iEmptyMessage),
                      QColor(220, 115, 0), true);
        m_rcPage = page;
    }
}

bool CRViewSheet::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_USER_NEWDOCUMENT) {
        // A view without an empty message does not rebind to the new project here, yet the message
        // counts as handled either way.
        if (m_iEmptyMessage != 0)
            BindToProject(GetProjectDatabase());
        return true;
    }
    return CFormViewEx::event(event);
}

// ---- the three views -------------------------------------------------------------------------

CRViewGen::CRViewGen(QWidget* parent) : CRViewSheet([] { return new CSSheetGen; }, kGenSheetId, 0, parent) {}
// The cast holds because this view's maker creates exactly this sheet class; change the two
// together.
CSSheetGen* CRViewGen::Sheet() { return static_cast<CSSheetGen*>(GetSheet()); }
bool CRViewGen::FillSheet() { return Sheet()->Init(); }

CRViewHMSumm::CRViewHMSumm(QWidget* parent)
    : CRViewSheet([] { return new CSSheetHMSumm; }, kHMSummSheetId, kNoModule, parent)
{
}
CSSheetHMSumm* CRViewHMSumm::Sheet() { return static_cast<CSSheetHMSumm*>(GetSheet()); }
bool CRViewHMSumm::FillSheet() { return Sheet()->Init(nullptr, false); }

CRViewLDSumm::CRViewLDSumm(QWidget* parent)
    : CRViewSheet([] { return new CSSheetLDSumm; }, kLDSummSheetId, kNoLoggedData, parent)
{
}
CSSheetLDSumm* CRViewLDSumm::Sheet() { return static_cast<CSSheetLDSumm*>(GetSheet()); }
bool CRViewLDSumm::FillSheet() { return Sheet()->Init(false); }

void RegisterOverviewViews()
{
    // Each registration hands over a factory, so no view is built here.
    RegisterRightView(CRViewGen::kRightViewIndex, [](QWidget* parent) { return new CRViewGen(parent); });
    RegisterRightView(CRViewHMSumm::kRightViewIndex, [](QWidget* parent) { return new CRViewHMSumm(parent); });
    RegisterRightView(CRViewLDSumm::kRightViewIndex, [](QWidget* parent) { return new CRViewLDSumm(parent); });
}
