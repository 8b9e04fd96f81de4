#include "reports/views/rviewsheets.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/winmessage.h"
#include "reports/views/reportsheets.h"
#include "ui/ctrlmessages.h"

#include <QPainter>

namespace {
constexpr int kOverviewTemplate = 901;
enum : int { kGenSheetId = 1851, kHMSummSheetId = 1021, kLDSummSheetId = 1014 };
enum : int { kNoModule = 22246, kNoLoggedData = 22137 };
} // namespace

CRViewSheet::CRViewSheet(CReportSheet* sheet, int sheetId, int emptyMessage, QWidget* parent)
    : CFormViewEx(kOverviewTemplate, parent), m_pSheet(sheet), m_iEmptyMessage(emptyMessage)
{
    m_bRelayout = true;
    m_pSheet->setParent(viewport());
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(QPoint(0, 0), viewport()->size()), viewport(), sheetId) != 1)
        m_pSheet->hide();
}

void CRViewSheet::MeasureClient()
{
    const QSize client = viewport()->size();
    m_rcPage = CSheetRect{0, 0, std::max(client.width(), kMinimumWidth), client.height()};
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
    if (!m_pSheet->IsCreated())
        return;
    m_bRelayout = true;
    m_bFilled = true;
    FillSheet();
    m_pSheet->FitColumns(std::max(viewport()->width(), kMinimumWidth));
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
    if (m_pSheet->IsCreated())
        m_pSheet->FitColumns(std::max(viewport()->width(), kMinimumWidth));
    PlaceSheet();
}

void CRViewSheet::paintEvent(QPaintEvent*)
{
    // White whatever the application look: the sheet's own white shows through.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (m_iEmptyMessage != 0 && !m_pSheet->HasContent()) {
        m_iMargin = 3;
        DrawTitleBand(&painter, m_iMargin, 3 * m_iSpacing, AppServices().LoadLocalizedString(m_iEmptyMessage),
                      QColor(220, 115, 0), true);
    }
}

bool CRViewSheet::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_USER_NEWDOCUMENT) {
        if (m_iEmptyMessage != 0)
            BindToProject(GetProjectDatabase());
        return true;
    }
    return CFormViewEx::event(event);
}

// ---- the three views -------------------------------------------------------------------------

CRViewGen::CRViewGen(QWidget* parent) : CRViewSheet(new CSSheetGen, kGenSheetId, 0, parent) {}
CSSheetGen* CRViewGen::Sheet() const { return static_cast<CSSheetGen*>(GetSheet()); }
bool CRViewGen::FillSheet() { return Sheet()->Init(); }

CRViewHMSumm::CRViewHMSumm(QWidget* parent) : CRViewSheet(new CSSheetHMSumm, kHMSummSheetId, kNoModule, parent) {}
CSSheetHMSumm* CRViewHMSumm::Sheet() const { return static_cast<CSSheetHMSumm*>(GetSheet()); }
bool CRViewHMSumm::FillSheet() { return Sheet()->Init(nullptr, false); }

CRViewLDSumm::CRViewLDSumm(QWidget* parent) : CRViewSheet(new CSSheetLDSumm, kLDSummSheetId, kNoLoggedData, parent) {}
CSSheetLDSumm* CRViewLDSumm::Sheet() const { return static_cast<CSSheetLDSumm*>(GetSheet()); }
bool CRViewLDSumm::FillSheet() { return Sheet()->Init(false); }

void RegisterOverviewViews()
{
    RegisterRightView(CRViewGen::kRightViewIndex, [](QWidget* parent) { return new CRViewGen(parent); });
    RegisterRightView(CRViewHMSumm::kRightViewIndex, [](QWidget* parent) { return new CRViewHMSumm(parent); });
    RegisterRightView(CRViewLDSumm::kRightViewIndex, [](QWidget* parent) { return new CRViewLDSumm(parent); });
}
