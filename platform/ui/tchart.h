#pragma once
// CTChart: the program's chart control, a thin layer over Qt Charts with what the chart windows
// ask of a chart: line series over a date-time bottom axis, a left, a right and any number of
// custom vertical axes each placed over a band of the plot's height (start and end in percent
// from the top), a cursor tool (a vertical line that snaps to the points of one series and tells
// where it is), rectangle and percent zoom on time alone or on both directions with one undo,
// and printing into any painter.
//
// Invariant: a vertical axis keeps its own limits (Minimum, Maximum, in the series' values) and
// band; Qt's axis spans the whole plot, its range widened so that the limits fall on the band,
// and it labels only values inside the band. An automatic axis (and the bottom axis until
// zoomed) follows the extent of its visible series. GUI thread only.

#include <QChartView>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QCategoryAxis;
class QDateTimeAxis;
class QGraphicsLineItem;
class QLineSeries;
class QRubberBand;

class CChartAxis {
public:
    explicit CChartAxis(bool otherSide);
    ~CChartAxis();
    CChartAxis(const CChartAxis&) = delete;
    CChartAxis& operator=(const CChartAxis&) = delete;

    QCategoryAxis* QtAxis() const { return m_pAxis; }
    Qt::Alignment Side() const { return m_bOtherSide ? Qt::AlignRight : Qt::AlignLeft; }

    // An automatic axis takes its limits from its visible series at every apply.
    bool m_bAutomatic = true;
    double m_dMinimum = 0;
    double m_dMaximum = 1;
    // The band, percent of the plot height from its top: 0 and 100 the whole height.
    double m_dStartPosition = 0;
    double m_dEndPosition = 100;
    bool m_bLabelsVisible = true;
    bool m_bTicksVisible = true;

    // The limits and band to Qt: the range widened to the band, labels at 1-2-5 steps inside
    // the limits. Equal limits show one label over a range of ±0.5 (±0.5 × |value| when larger).
    void Apply();
    // The value at the fraction of the plot height counted from its bottom, and back.
    double ValueAtFraction(double fraction) const;
    double FractionOfValue(double value) const;
    // The limits that show the values between the two plot-height fractions (bottom first).
    void ZoomToFractions(double low, double high);

private:
    void DisplayRange(double* low, double* high) const;

    QCategoryAxis* m_pAxis;
    bool m_bOtherSide;
};

class CTChart : public QChartView {
    Q_OBJECT
public:
    enum EZoomDirection { ZoomHorizontal, ZoomBoth };
    // Marker shapes by number: 1 circle, 2 triangle, 3 down triangle, 4 cross, 5 diagonal
    // cross, 6 star.
    enum EPointer { PointerCircle = 1, PointerTriangle, PointerDownTriangle, PointerCross, PointerDiagCross, PointerStar };

    explicit CTChart(QWidget* parent = nullptr);
    ~CTChart() override;

    // Every series, custom axis and tool goes; the standard axes come back automatic.
    void ClearChart();

    // ---- Axes -----------------------------------------------------------------------------
    QDateTimeAxis* Bottom() const { return m_pBottom; }
    CChartAxis* Left() const { return m_pLeft.get(); }
    CChartAxis* Right() const { return m_pRight.get(); }
    // A new vertical custom axis on the left (otherSide: right); its number from 0.
    int AddCustom(bool otherSide);
    CChartAxis* Custom(int index) const;
    int CustomCount() const { return int(m_Custom.size()); }
    // The bottom axis' label format, a day-month pattern with "dd", "mm" (month before hh,
    // minutes after), "yyyy", "hh", "ss"; multiline breaks the labels at the blank.
    void SetDateTimeFormat(const QString& format, bool multiline);
    QString GetDateTimeFormat() const { return m_DateTimeFormat; }
    // The widget's pixel row of a value on a vertical axis.
    int CalcYPosValue(const CChartAxis* axis, double value) const;

    // ---- Series ---------------------------------------------------------------------------
    // A new line series on the bottom and left axes; its number.
    int AddSeries();
    int SeriesCount() const { return int(m_Series.size()); }
    QLineSeries* Series(int index) const;
    // The series' points, all at once: times (seconds since 1970, local) and values; a series
    // holds exactly these points afterwards.
    void AddArray(int index, const std::vector<double>& times, const std::vector<double>& values);
    void SetSeriesVerticalAxis(int index, CChartAxis* axis);
    CChartAxis* SeriesVerticalAxis(int index) const;
    void SetSeriesActive(int index, bool active);
    bool IsSeriesActive(int index) const;
    // Point markers of the shape, size pixels across, shown or not.
    void SetSeriesPointer(int index, int shape, int size, bool visible);

    // ---- Zoom and scroll ------------------------------------------------------------------
    void SetZoomDirection(EZoomDirection direction) { m_eZoomDirection = direction; }
    EZoomDirection GetZoomDirection() const { return m_eZoomDirection; }
    // The rectangle in widget pixels becomes the visible extent: its width always, its height
    // only when zooming on both directions. The first zoom remembers the limits for UndoZoom.
    void ZoomRect(const QRect& rect);
    // The bottom, left and right axes narrow by (percent - 100) % of their range at each end.
    void ZoomPercent(double percent);
    // The limits before the first zoom come back; the bottom axis follows its series again.
    void UndoZoom();
    bool IsZoomed() const { return m_bZoomed; }
    // Moves one axis' limits by (percent - 100) % of its range inward at each end.
    static void ZoomAxis(CChartAxis* axis, double percent);

    // ---- Cursor tool ----------------------------------------------------------------------
    // The one cursor tool (number 0): it follows the mouse and snaps to the series' points.
    int AddCursorTool(int series);
    bool HasCursorTool() const { return m_iCursorSeries >= 0; }
    void SetCursorActive(bool active);
    bool IsCursorActive() const { return m_bCursorActive; }
    // Places the cursor at the widget column, snapped to the nearest point; false without an
    // active tool or points.
    bool MoveCursorTo(int x);

    // ---- Output ---------------------------------------------------------------------------
    // The chart drawn into the painter's rectangle, laid out at the size the rectangle has at
    // screen resolution; the cursor line is left out.
    void PrintPartial(QPainter* painter, const QRect& rect);
    // Re-applies every axis: limits of automatic axes, bands, labels.
    void ApplyAxes();

signals:
    // The cursor moved: tool, pixel x and y, time (seconds since 1970) and value of the point,
    // the series and the point's index.
    void CursorToolChange(int tool, int x, int y, double xValue, double yValue, int series, int valueIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SSeries {
        QLineSeries* series = nullptr;
        CChartAxis* axis = nullptr;
    };
    struct SSaved {
        double minimum, maximum;
        bool automatic;
    };
    std::vector<CChartAxis*> VerticalAxes() const;
    void AttachVertical(SSeries& s, CChartAxis* axis);
    void ApplyBottom();
    void AutoLimits(CChartAxis* axis) const;
    void ShowAxes();
    void SaveZoomStart();
    void HideCursorLine();
    int NearestPoint(const SSeries& s, double time) const;

    QDateTimeAxis* m_pBottom;
    std::unique_ptr<CChartAxis> m_pLeft;
    std::unique_ptr<CChartAxis> m_pRight;
    std::vector<std::unique_ptr<CChartAxis>> m_Custom;
    std::vector<SSeries> m_Series;
    QString m_DateTimeFormat;
    bool m_bMultiline = false;
    bool m_bBottomAutomatic = true;
    double m_dBottomMin = 0;
    double m_dBottomMax = 1;

    EZoomDirection m_eZoomDirection = ZoomHorizontal;
    bool m_bZoomed = false;
    double m_dSavedBottomMin = 0, m_dSavedBottomMax = 1;
    std::vector<SSaved> m_Saved;
    QRubberBand* m_pRubberBand = nullptr;
    QPoint m_DragStart;
    QPoint m_PanLast;
    bool m_bDragging = false;
    bool m_bPanning = false;

    int m_iCursorSeries = -1;
    bool m_bCursorActive = false;
    QGraphicsLineItem* m_pCursorLine = nullptr;
};
