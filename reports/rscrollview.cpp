/*
 * Scrolls, paints and prints views that draw their own content: a screen repaint and a printed
 * page both end in OnDraw here, the screen painter being shifted by the scroll bars first. A job
 * passes through OnPreparePrinting, OnBeginPrinting, then OnPrepareDC and OnPrint page by page,
 * then OnEndPrinting. What ties these steps together is the more-pages flag, raised at the start
 * and lowered by the derived view, which ends a job of unknown length.
 */
#include "reports/rscrollview.h"

#include "core/database.h"
#include "platform/ui/winmessage.h"
#include "reports/devicecaps.h"
#include "reports/printjob.h"
#include "ui/ctrlmessages.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// These five tables are read by the same font index, so a slot must be changed in all of them
// together. Slots 3 and 4 share face and height and differ only in weight.
const char* const kPrintFaces[CDrawSet::kFontCount] = {"Comic Sans MS", "Comic Sans MS", "Arial", "Arial", "Arial"};
constexpr int kJobHeights[CDrawSet::kFontCount] = {132, 108, 60, 66, 66};
constexpr int kJobWeights[CDrawSet::kFontCount] = {700, 400, 400, 400, 700};
constexpr int kAfterJobHeights[CDrawSet::kFontCount] = {22, 18, 10, 11, 11};
constexpr int kAfterJobWeights[CDrawSet::kFontCount] = {700, 400, 400, 400, 900};

} // namespace

CRScrollView::CRScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}

CRScrollView::~CRScrollView() = default;

void CRScrollView::OnInitialUpdate()
{
    UpdateScrollRanges();
    m_iScale = 100;
}

void CRScrollView::SetTotalSize(const QSize& size)
{
    m_TotalSize = size;
    UpdateScrollRanges();
}

void CRScrollView::UpdateScrollRanges()
{
    // One logical unit a pixel; a page step is the viewport, a line a tenth of it.
    const QSize room = viewport()->size();
    // Content 1000 wide in a viewport of 300 scrolls from 0 to 700; content smaller than the
    // viewport is held at 0, which leaves nothing to scroll.
    horizontalScrollBar()->setRange(0, std::max(0, m_TotalSize.width() - room.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_TotalSize.height() - room.height()));
    horizontalScrollBar()->setPageStep(std::max(1, room.width()));
    verticalScrollBar()->setPageStep(std::max(1, room.height()));
    horizontalScrollBar()->setSingleStep(std::max(1, room.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, room.height() / 10));
}

bool CRScrollView::OnPreparePrinting(CPrintInfo* info)
{
    m_iPageCounter2 = 0;
    m_iPageCounter3 = 0;
    return DoPreparePrinting(info);
}

void CRScrollView::SetPrintFonts(const int (&heights)[kFontCount], const int (&weights)[kFontCount])
{
    for (int i = 0; i < kFontCount; ++i)
        m_arPrintFonts[i] = DeviceFont(QLatin1String(kPrintFaces[i]), heights[i], weights[i]);
}

void CRScrollView::OnBeginPrinting(QPainter*, CPrintInfo* info)
{
    SetPrintFonts(kJobHeights, kJobWeights);
    if (info)
        info->SetMaxPage(kJobLastPage);
    // Must be set before the first OnPrepareDC, which copies it to the continue flag; a value left
    // false by an earlier pass would end the job before page 1.
    m_bMorePages = true;
    m_iCurrentPage = 1;
}

void CRScrollView::OnPrepareDC(QPainter* dc, CPrintInfo* info)
{
    if (!info || !IsPrintingDC(dc))
        return;
    if (!m_bMorePages)
        info->SetMaxPage(info->m_bPreview ? info->m_nCurPage : CPrintInfo::kUnknownMaxPage);
    // This flag stops the loop in CPrintJob. If page 3 lowers m_bMorePages, the call for page 4
    // clears the flag and the loop breaks before asking the printer for a new page, so no blank
    // sheet follows.
    info->m_bContinuePrinting = m_bMorePages;
}

void CRScrollView::OnPrint(QPainter* dc, CPrintInfo*)
{
    OnDraw(dc);
}

void CRScrollView::OnEndPrinting(QPainter*, CPrintInfo*)
{
    SetPrintFonts(kAfterJobHeights, kAfterJobWeights);
    m_iScale = 100;
}

bool CRScrollView::FilePrint()
{
    return CPrintJob(this).Print(ApplicationPrinter(), false);
}

void CRScrollView::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    // The negative shift brings the content at the scroll position to the viewport's corner, so
    // OnDraw can work in unscrolled coordinates.
    dc.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    OnDraw(&dc);
}

bool CRScrollView::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_USER_NEWDOCUMENT) {
        BindToProject(GetProjectDatabase());
        return true;
    }
    if (event->type() == QEvent::Resize)
        UpdateScrollRanges();
    return QAbstractScrollArea::event(event);
}
