#pragma once
// CRViewChart: right view 8, one logged-data record as a chart. A title band ("Logged Data:
// name") above the chart, the row of read-out texts (the time and the shown curves' values under
// the cursor, while tracking is on) and the record's information block below it, laid out for
// 900 x 600 pixels (the view scrolls below that) and centred above 900; the ribbon's
// logged-data commands 9038-9052 and the copy command 57634 act on the chart; a print puts the
// title, the chart and the information block on one page.
//
// Invariant: the chart window is made at the view's first show or the first asking for it
// (GetChart, a record to show) and answers nothing before; until then the commands' states are
// those of a new chart. It is moved and shown only by the drawing after a re-layout
// (ShowLoggedData, a resize, tracking switched); the view never shows a record of a project that
// was closed (a new document forgets it). Without a record every command does nothing and the
// curve commands are disabled. GUI thread only.

#include "app/lefttabproject.h"
#include "reports/rscrollview.h"

class CLog;
class CLoggedDataChart;
class QLabel;

class CRViewChart : public CRScrollView, public IProjectItemView {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 8;
    static constexpr int kChartId = 1012;
    static constexpr int kReadoutCount = 7;
    static constexpr int kFirstReadoutId = 1015;
    static constexpr int kLayoutWidth = 900;
    static constexpr int kLayoutHeight = 600;

    explicit CRViewChart(QWidget* parent = nullptr);
    ~CRViewChart() override;

    // Shows the record, the chart made first (null: the view empties); nothing when the chart
    // cannot be made.
    void ShowLoggedData(const CLog* log);
    // Kind 8 of the project tree: the object's record.
    void RefreshForProjectItem(int kind, CData* object) override;
    // A command of the table (9038-9052, 57634); false for another id.
    bool OnCommand(int id);
    // Every command's state as its rule gives it, on the frame's actions and ribbon.
    void UpdateCommandUI();
    // The rule of one command: enabled, and 0 or 1 for its tick (-1 none); false for an id
    // without rule.
    bool GetCommandState(int id, bool* enabled, int* checked) const;

    // The read-out row at (x, y) over width: a line, then the seven texts placed and shown when
    // drawing; the y below it. Without a record y.
    int DrawReadoutRow(QPainter* dc, int x, int y, int width, bool draw);
    // The cursor moved onto a point of series 0: the time and the shown curves' values.
    void OnCursorToolChange(int tool, int x, int y, double xValue, double yValue, int series, int valueIndex);

    void OnDraw(QPainter* dc) override;
    void OnPrint(QPainter* dc, CPrintInfo* info) override;
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override;

    // The chart, made on the first asking; null only when it cannot be made.
    CLoggedDataChart* GetChart();
    QLabel* GetReadout(int index) const;
    const CLog* GetLog() const { return m_pLog; }
    // The x of the 900-pixel content for the page width.
    static int ContentX(int pageWidth) { return pageWidth >= kLayoutWidth + 1 ? (pageWidth - kLayoutWidth) / 2 : 3; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void MakeChart();
    void ConnectFrameCommands();
    void MeasureClient(int minimumHeightBelow);
    void OnNewDocument();
    void SwitchTrackingOff();
    void PrintPage(QPainter* dc, int page, bool draw);
    QString Title() const;
    void ExportChart();
    void CopyChart();

    CLoggedDataChart* m_pChart = nullptr;
    QLabel* m_arReadouts[kReadoutCount] = {};
    const CLog* m_pLog = nullptr;
    bool m_bCommandsConnected = false;
};

// The view's registration with the frame as right view 8.
void RegisterChartView();
