/*
 * Shows one logged record as a chart, with a title band above it and an information block below,
 * prints the same parts on a page and answers the chart's commands. ShowLoggedData stores the
 * record, loads it into the chart and sets m_bRelayout; the next OnDraw measures the parts, places
 * the chart between them and clears the flag. The chart is a child widget made on the first show
 * or the first record, so code that runs earlier has to cope with a null m_pChart. Commands act on
 * the chart, after which UpdateCommandUI copies its state to the frame's actions.
 */
#include "reports/views/rviewchart.h"

#include "app/dlgexportlogged.h"
#include "app/loggeddataexport.h"
#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "reports/devicecaps.h"
#include "reports/views/loggeddatachart.h"
#include "reports/views/loginfo.h"
#include "ui/ctrlmessages.h"
#include "ui/printinfo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

enum : int { kRvcLoggedData = 22081, kRvcTime = 22091, kRvcTimeFormat = 22119 };
// Lies outside the range below, so ConnectFrameCommands and OnCommand each name it separately.
constexpr int kRvcCopy = 57634;
// The curve commands come first and in the order of the chart's curve numbers: GetCommandState
// gets the curve by subtracting this id, so 9040 is curve 2. A command inserted among them would
// shift the curves after it.
constexpr int kRvcFirstCommand = 9038;
constexpr int kRvcLastCommand = 9052;
constexpr int kRvcFirstWidth = 150;
constexpr int kRvcOtherWidth = 120;
constexpr int kRvcTextHeight = 14;
// The chart leaves this much room above the read-out row and the information block.
constexpr int kRvcChartGap = 50;

QString RvcText(int id) { return AppServices().LoadLocalizedString(id); }

// The read-out's curves in their order, with the label and quantity of each.
struct SReadoutCurve {
    int curve;
    int label;
};
// The order here is the order on screen: OnCursorToolChange walks the table and gives the next
// free text to each curve that is shown.
constexpr SReadoutCurve kReadoutCurves[] = {
    {CLoggedDataChart::CurvePower, 23081}, {CLoggedDataChart::CurveFlow, 22107}, {CLoggedDataChart::CurveDp, 23077},
    {CLoggedDataChart::CurveDT, 23078},    {CLoggedDataChart::CurveT1, 22106},   {CLoggedDataChart::CurveT2, 23080},
};
// Takes the place of the T1 label when the record's instrument type is 1.
constexpr int kReadoutTempT1 = 23079;

// What the chart export dialog asks of the record: its name for the file.
class CChartExportRecord : public ILoggedDataExport {
public:
    explicit CChartExportRecord(const CLog* log) : m_pLog(log) {}
    QString GetName() const override { return m_pLog ? m_pLog->GetName() : QString(); }
    // The chart export writes no list.
    bool ExportText(const QString&, bool, bool, const QString&) override { return false; }

private:
    // Not owned; null gives an empty name.
    const CLog* m_pLog;
};

} // namespace

// The read-out texts are made here and stay hidden until a draw with the cursor on places them;
// the chart is left for GetChart. m_rcPage is measured before any draw needs it.
CRViewChart::CRViewChart(QWidget* parent) : CRScrollView(parent)
{
    viewport()->setAutoFillBackground(true);
    QPalette white = viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(white);
    for (int i = 0; i < kReadoutCount; ++i) {
        auto* text = new QLabel(QStringLiteral("Static cursor1"), viewport());
        text->setObjectName(QString::number(kFirstReadoutId + i));
        text->setGeometry(0, 0, 10, 40);
        text->setFont(m_arScreenFonts[4]);
        text->setAutoFillBackground(true);
        QPalette p = text->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        text->setPalette(p);
        text->hide();
        m_arReadouts[i] = text;
    }
    MeasureClient(kLayoutHeight);
    ConnectFrameCommands();
}

CRViewChart::~CRViewChart() = default;

// Makes the chart on first use. Null when it could not be created; the next call then tries again.
CLoggedDataChart* CRViewChart::GetChart()
{
    if (!m_pChart)
        MakeChart();
    return m_pChart;
}

void CRViewChart::MakeChart()
{
    auto* chart = new CLoggedDataChart;
    // The member is set after Create has succeeded, so a failed chart is deleted here and nobody
    // sees it half made.
    if (!chart->Create(QRect(0, 0, kLayoutWidth, kLayoutHeight), viewport(), kChartId)) {
        delete chart;
        return;
    }
    // Made after the read-out texts, it still lies under them.
    chart->lower();
    connect(chart, &CTChart::CursorToolChange, this, &CRViewChart::OnCursorToolChange);
    m_pChart = chart;
}

QLabel* CRViewChart::GetReadout(int index) const
{
    return index >= 0 && index < kReadoutCount ? m_arReadouts[index] : nullptr;
}

// The flag guards against a second connection, with which one click would run a toggle twice and
// undo itself. Without a frame it stays unset, so that a later call can still connect.
void CRViewChart::ConnectFrameCommands()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || m_bCommandsConnected)
        return;
    m_bCommandsConnected = true;
    std::vector<int> ids{kRvcCopy};
    for (int id = kRvcFirstCommand; id <= kRvcLastCommand; ++id)
        ids.push_back(id);
    for (int id : ids)
        // The copy command is shared with other views: it copies the chart only while it is shown.
        connect(frame->GetCommand(id), &QAction::triggered, this, [this, id] {
            if (id != kRvcCopy || isVisible())
                OnCommand(id);
        });
    UpdateCommandUI();
}

// Sets m_rcPage from the client area, at least kLayoutWidth wide. A client lower than the given
// minimum gets the layout height instead: with a layout height of 600, a client 610 high stays 610
// for a minimum of 600, but becomes 600 for a minimum of 620. A minimum of 0 takes the client's
// height as it is.
void CRViewChart::MeasureClient(int minimumHeightBelow)
{
    const QSize client = viewport()->size();
    m_rcPage = CSheetRect{0, 0, std::max(client.width(), kLayoutWidth), client.height()};
    if (client.height() < minimumHeightBelow)
        m_rcPage.bottom = m_rcPage.top + kLayoutHeight;
}

QString CRViewChart::Title() const
{
    return m_pLog ? RvcText(kRvcLoggedData) + QStringLiteral(": ") + m_pLog->GetName() : QString();
}

// ---- Showing ------------------------------------------------------------------------------

void CRViewChart::ShowLoggedData(const CLog* log)
{
    // A record needs the chart; a view that never made it has none to hide.
    if (log && !GetChart())
        return;
    // Nothing is placed here: the flag makes the next OnDraw put the chart where the new record's
    // title and information block leave room.
    m_bRelayout = true;
    m_pLog = log;
    if (!log) {
        if (m_pChart)
            m_pChart->hide();
        for (QLabel* text : m_arReadouts)
            text->hide();
        viewport()->update();
        UpdateCommandUI();
        return;
    }
    CWaitCursor wait;
    MeasureClient(kLayoutHeight);
    // The chart exists here, since a record without one has returned above.
    m_pChart->LoadLog(log);
    viewport()->update();
    UpdateCommandUI();
}

// Reacts to its own kind alone; an object that yields no record empties the view.
void CRViewChart::RefreshForProjectItem(int kind, CData* object)
{
    if (kind == kRightViewIndex)
        ShowLoggedData(AsLog(object));
}

void CRViewChart::OnNewDocument()
{
    BindToProject(GetProjectDatabase());
    SetTotalSize(GetTotalSize() + QSize(100, 100));
    m_iScale = 100;
    // The record belonged to the project that went: the view is empty until one is picked.
    m_pLog = nullptr;
    // The chart lets go of the record too before ShowLoggedData hides it, so that neither keeps a
    // pointer into the old project.
    if (m_pChart)
        m_pChart->ForgetLog();
    ShowLoggedData(nullptr);
}

bool CRViewChart::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event)) {
        if (m->Message() == WM_USER_NEWDOCUMENT) {
            OnNewDocument();
            return true;
        }
        if (m->Message() == WM_COMMAND) {
            // The command id is the low 16 bits of the parameter: 0x0001234E gives 0x234E, which
            // is 9038. The message counts as handled even when OnCommand does not know the id.
            OnCommand(int(m->WParam() & 0xFFFF));
            return true;
        }
    }
    if (event->type() == QEvent::Show) {
        // The chart and its scene wait for the view's first show.
        GetChart();
        UpdateCommandUI();
    }
    return CRScrollView::event(event);
}

void CRViewChart::resizeEvent(QResizeEvent* event)
{
    CRScrollView::resizeEvent(event);
    // 620, not 600: the view keeps room for its horizontal scroll bar.
    MeasureClient(kLayoutHeight + 20);
    SetTotalSize(viewport()->size());
    m_bRelayout = true;
}

void CRViewChart::scrollContentsBy(int dx, int dy)
{
    // The chart and the texts are children of the viewport: they move with what it shows.
    viewport()->scroll(dx, dy);
}

// ---- Drawing ------------------------------------------------------------------------------

void CRViewChart::OnDraw(QPainter* dc)
{
    // Paper is served by OnPrint; this draws on the screen only.
    if (!m_pChart || IsPrintingDC(dc))
        return;
    m_iMargin = 3;
    m_iScale = 100;
    // A new layout starts from the top left corner, so the positions worked out below begin
    // unscrolled.
    if (m_bRelayout) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    int b = 0;
    if (m_pLog) {
        // The parts below the chart are first run without drawing, from 0, to learn their height
        // m; the chart gets what remains. With a page 600 high, a title ending at 30 and m of 150,
        // the chart is 600 - 150 - 30 - 50 = 370 high, and the parts below it start at 420.
        const int yT = DrawTitleBand(dc, 3, 0, Title(), m_BandColor, true);
        const int x = ContentX(m_rcPage.Width());
        int l = 0;
        if (m_pChart->IsCursorOn()) {
            l = DrawReadoutRow(dc, x, 0, kLayoutWidth, false);
        } else {
            for (QLabel* text : m_arReadouts)
                text->hide();
        }
        const int m = DrawLoggedDataInfo(dc, m_pLog, x, l + m_iSpacing, kLayoutWidth, false);
        if (m_bRelayout) {
            const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
            // Widgets are placed in viewport coordinates, hence the scroll offset is taken off.
            // The height is kept at 1 or more when the other parts leave no room.
            m_pChart->setGeometry(QRect(QPoint(3, yT) - scroll, QSize(m_rcPage.Width(), std::max(1, m_rcPage.Height() - m - yT - kRvcChartGap))));
            m_pChart->show();
        }
        int t = m_rcPage.Height() - m - yT;
        if (m_pChart->IsCursorOn())
            t = DrawReadoutRow(dc, x, t, kLayoutWidth, true);
        b = DrawLoggedDataInfo(dc, m_pLog, x, t + m_iSpacing, kLayoutWidth, true);
    }
    const QSize client = viewport()->size();
    // In a client smaller than the layout the scroll range follows what was really drawn. The
    // comparison keeps a paint from setting the same size again.
    if ((client.width() < kLayoutWidth || client.height() < kLayoutHeight) &&
        (b != GetTotalSize().height() || m_rcPage.right != GetTotalSize().width()))
        SetTotalSize(QSize(m_rcPage.right, b));
    // Cleared last, as the steps above test it. Later paints, such as those after scrolling, leave
    // the chart where it is.
    m_bRelayout = false;
}

// Returns the y below the row, or y unchanged without a record. With draw false it only measures.
// With draw true it paints the line and moves the text widgets, which paint themselves; from x = 0
// they start at 0, 150, 270 and so on.
int CRViewChart::DrawReadoutRow(QPainter* dc, int x, int y, int width, bool draw)
{
    if (!m_pLog)
        return y;
    dc->save();
    dc->setPen(QPen(Qt::black, 1));
    dc->setFont(Font(dc, 4));
    y += m_iSpacing;
    if (draw) {
        dc->drawLine(x, y, x + width, y);
        y += m_iSpacing;
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        int left = x;
        for (int i = 0; i < kReadoutCount; ++i) {
            const int w = i == 0 ? kRvcFirstWidth : kRvcOtherWidth;
            m_arReadouts[i]->setGeometry(QRect(QPoint(left, y) - scroll, QSize(w, kRvcTextHeight)));
            m_arReadouts[i]->show();
            left += w;
        }
    }
    dc->restore();
    return y + m_iSpacing;
}

// Fills the read-out texts for the point under the chart's cursor. Events of other tools, or of a
// series other than 0, are ignored.
void CRViewChart::OnCursorToolChange(int tool, int, int, double, double, int series, int valueIndex)
{
    if (!m_pChart || !m_pLog || tool != m_pChart->GetCursorToolIndex() || series != 0)
        return;
    // Keeps the index within the record: with 10 points, 12 becomes 9; an empty record gives 0.
    const int index = std::clamp(valueIndex, 0, std::max(0, m_pLog->GetPointCount() - 1));
    m_arReadouts[0]->setText(RvcText(kRvcTime) + u':' + LogPointTimeText(*m_pLog, index, kRvcTimeFormat));
    for (int i = 1; i < kReadoutCount; ++i)
        m_arReadouts[i]->clear();
    // Text 0 holds the time. Hidden curves leave no gap: with only flow and T1 shown, flow goes to
    // text 1 and T1 to text 2, and the rest stay cleared.
    int next = 1;
    for (const SReadoutCurve& c : kReadoutCurves) {
        if (!m_pChart->IsShown(c.curve) || next >= kReadoutCount)
            continue;
        const int label = c.curve == CLoggedDataChart::CurveT1 && m_pLog->GetInstrumentType() == 1 ? kReadoutTempT1 : c.label;
        double value = 0;
        QString text = RvcText(label) + u':';
        // Without a value at this point the label stands alone.
        if (m_pLog->GetValue(CLoggedDataChart::CurveChannel(c.curve), index, &value))
            text += FormatPhysValue(CLoggedDataChart::CurveQuantity(c.curve), value, true);
        m_arReadouts[next++]->setText(text);
    }
}

// ---- Printing -----------------------------------------------------------------------------

void CRViewChart::PrintPage(QPainter* dc, int page, bool draw)
{
    // Kept and put back at the end, so that each pass of OnPrint's loop starts from the same area.
    const CSheetRect area = m_rcPage;
    const int g = DesignToDevice(m_iSpacing);
    m_bDrawPage = draw;
    if (page == 1) {
        m_iCurrentPage = 1;
        m_iPageCounter2 = m_iPageCounter3 = 0;
    }
    int y = DrawHeader(dc, m_rcPage.left, area.top, page, draw);
    DrawFooter(dc, m_rcPage.left, y, page, draw);
    if (page == 1)
        y = std::max(y, DrawTitleBand(dc, m_rcPage.left, y + g, Title(), m_BandColor, draw));
    // The information block at the foot of the page, centred when narrower than the page.
    int w = DesignToDevice(kLayoutWidth);
    int x = m_rcPage.left;
    // On a page 1000 wide with its left edge at 50, a block 600 wide starts at (1000 - 600) / 2 +
    // 50 = 250.
    if (w < m_rcPage.Width())
        x = (m_rcPage.Width() - w) / 2 + m_rcPage.left;
    else
        w = m_rcPage.Width();
    // Run once without drawing to learn the height, then placed from the foot upwards. With y 100,
    // g 10, yB 300 and the page bottom at 1000, the block starts at 1000 - 10 - 200 = 790, and the
    // chart takes 110 to 790.
    const int yB = DrawLoggedDataInfo(dc, m_pLog, x, y + g, w, false);
    const int blockTop = m_rcPage.bottom - g - (yB - y);
    DrawLoggedDataInfo(dc, m_pLog, x, blockTop, w, draw);
    if (draw && m_pChart)
        m_pChart->PrintPartial(dc, QRect(QPoint(m_rcPage.left, y + g), QPoint(m_rcPage.right, blockTop)));
    m_rcPage = area;
}

void CRViewChart::OnPrint(QPainter* dc, CPrintInfo* info)
{
    if (!m_pLog || !info)
        return;
    InitPageMetrics(dc);
    const int current = std::max(1, info->m_nCurPage);
    // The pages before the current one are run without drawing, starting with page 1, which resets
    // the page counters: for page 3, pages 1 and 2 are run and 3 is drawn.
    for (int page = 1; page <= current; ++page)
        PrintPage(dc, page, page == current);
    // The job has this one page.
    info->SetMaxPage(current);
    m_bMorePages = false;
    CRScrollView::OnPrint(dc, info);
}

void CRViewChart::OnEndPrinting(QPainter* dc, CPrintInfo* info)
{
    // Takes m_rcPage back from the paper to the client. ShowLoggedData then measures again with
    // the layout height as minimum, reloads the record and asks for a new layout.
    MeasureClient(0);
    CRScrollView::OnEndPrinting(dc, info);
    ShowLoggedData(m_pLog);
}

// ---- Commands -----------------------------------------------------------------------------

void CRViewChart::SwitchTrackingOff()
{
    // Needs a made chart, which OnCommand has checked. The texts are not hidden here: the repaint
    // does that when it finds the cursor off.
    if (!m_pChart->IsCursorOn())
        return;
    m_pChart->ToggleCursor();
    m_bRelayout = true;
    viewport()->update();
}

// True means the id belongs to this view, even if there is no chart or record to act on; false
// leaves it to others.
bool CRViewChart::OnCommand(int id)
{
    if ((id < kRvcFirstCommand || id > kRvcLastCommand) && id != kRvcCopy)
        return false;
    if (!m_pChart || !m_pLog)
        return true;
    CLoggedDataChart& chart = *m_pChart;
    switch (id) {
    // Showing or hiding a curve ends cursor tracking, so the read-out does not go on listing the
    // curves of before.
    case 9038: chart.ToggleFlow(); SwitchTrackingOff(); break;
    case 9039: chart.ToggleDp(); SwitchTrackingOff(); break;
    case 9040: chart.ToggleT1(); SwitchTrackingOff(); break;
    case 9041: chart.ToggleT2(); SwitchTrackingOff(); break;
    case 9042: chart.ToggleDT(); SwitchTrackingOff(); break;
    case 9043: chart.TogglePower(); SwitchTrackingOff(); break;
    case 9044:
    case 9045: {
        // With two-way zoom on, both the main and the custom axes are scaled by the percentage;
        // otherwise the time axis alone is zoomed and the percentage is unused.
        const double percent = id == 9044 ? 110 : 90;
        if (chart.Is2DZoom()) {
            chart.ZoomPercent(percent);
            chart.ZoomCustomAxes(percent);
        } else if (id == 9044) {
            chart.ZoomInTime();
        } else {
            chart.ZoomOutTime();
        }
        break;
    }
    case 9046: chart.UndoZoom(); chart.Refresh(); break;
    case 9047: chart.ToggleZoomDirection(); break;
    case 9048:
        chart.ToggleCursor();
        // The read-out row comes or goes: the chart makes room for it.
        m_bRelayout = true;
        viewport()->update();
        break;
    case 9049: chart.ToggleMarkers(); break;
    case 9050: chart.ToggleLegend(); break;
    case 9051: chart.SetDateShown(!chart.IsDateShown()); break;
    case 9052: ExportChart(); break;
    case kRvcCopy: CopyChart(); break;
    default: break;
    }
    // Run after every command, since one toggle can change the state of other actions: hiding the
    // second-last curve locks the one that remains.
    UpdateCommandUI();
    return true;
}

void CRViewChart::ExportChart()
{
    // Lives on the stack, so it has to outlast the dialog that is given its address.
    CChartExportRecord record(m_pLog);
    CDlgExportChart dialog(nullptr);
    dialog.DoModalForChart(m_pChart, &record);
}

void CRViewChart::CopyChart()
{
    // Copies the chart widget as it looks now; the title, read-out texts and information block lie
    // outside it and are not in the picture.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setPixmap(m_pChart->grab());
}

// False means the id has no state here, and the outputs are left untouched. For a curve command
// without a record, the answer is disabled and unchecked.
bool CRViewChart::GetCommandState(int id, bool* enabled, int* checked) const
{
    if (id >= 9047 && id <= 9051) {
        // Before its chart is made the view answers with the switches a new chart starts with.
        using C = CLoggedDataChart;
        const CLoggedDataChart* c = m_pChart;
        // In the order of the ids, as the id is the index: 9049 gives flags[2], the markers.
        const bool flags[] = {c ? c->Is2DZoom() : C::kInitial2DZoom, c ? c->IsCursorOn() : C::kInitialCursor,
                              c ? c->IsMarkersOn() : C::kInitialMarkers, c ? c->IsLegendOn() : C::kInitialLegend,
                              c ? c->IsDateShown() : C::kInitialDate};
        *enabled = true;
        *checked = flags[id - 9047] ? 1 : 0;
        return true;
    }
    const int curve = id - kRvcFirstCommand;
    if (curve < 0 || curve >= CLoggedDataChart::CurveCount)
        return false;
    *enabled = false;
    *checked = 0;
    // A record is only shown on a made chart.
    if (!m_pLog || !m_pChart)
        return true;
    const CLoggedDataChart& chart = *m_pChart;
    int shownCount = 0;
    for (int c = 0; c < CLoggedDataChart::CurveCount; ++c)
        shownCount += chart.IsShown(c) ? 1 : 0;
    // The last visible curve cannot be hidden.
    if (chart.IsShown(curve) && shownCount == 1) {
        *checked = 1;
        // Disabled yet still checked, so the button shows that the curve is visible.
        return true;
    }
    const int mode = chart.GetMode();
    // Matters for Dp alone: in modes 1 and 4 it can be switched only when the instrument type is
    // 1.
    const bool newer = m_pLog->GetInstrumentType() == 1;
    bool allowed = false;
    switch (curve) {
    case CLoggedDataChart::CurveFlow: allowed = mode == 1 || mode == 4 || mode == 6; break;
    case CLoggedDataChart::CurveDp: allowed = mode == 0 || mode == 3 || mode == 6 || ((mode == 1 || mode == 4) && newer); break;
    case CLoggedDataChart::CurveT1:
    case CLoggedDataChart::CurveT2: allowed = mode >= 2 && mode <= 6 && chart.IsAvailable(curve); break;
    case CLoggedDataChart::CurveDT: allowed = mode == 5 || mode == 6; break;
    case CLoggedDataChart::CurvePower: allowed = mode == 6; break;
    default: break;
    }
    *enabled = allowed;
    *checked = allowed && chart.IsShown(curve) ? 1 : 0;
    return true;
}

// Copies GetCommandState into the frame's actions. setChecked does not emit triggered, the signal
// the commands are connected to, so this cannot set off the commands again.
void CRViewChart::UpdateCommandUI()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    for (int id : {9038, 9039, 9040, 9041, 9042, 9043, 9047, 9048, 9049, 9050, 9051}) {
        bool enabled = false;
        int checked = -1;
        QAction* action = frame->FindCommand(id);
        if (!action || !GetCommandState(id, &enabled, &checked))
            continue;
        // Only the curve commands are enabled or disabled here; the switches from 9047 on just get
        // their check mark.
        if (id < 9047)
            action->setEnabled(enabled);
        action->setCheckable(true);
        action->setChecked(checked == 1);
        frame->UpdateRibbonCommandState(id);
    }
}

void RegisterChartView()
{
    // Uses the index that RefreshForProjectItem compares with; the two must stay the same for the
    // view to receive its records.
    RegisterRightView(CRViewChart::kRightViewIndex, [](QWidget* parent) { return new CRViewChart(parent); });
}
