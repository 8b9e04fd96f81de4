/*
 * Draws time series in a Qt chart view with one time axis below and several vertical axes, and
 * adds zooming, panning, a cursor line and printing. The axis limits kept in the members are the
 * master state: AddArray fills points, zooming and panning change limits, and ApplyAxes carries
 * the result over to the Qt axes, so it has to follow a change of data or limits. The first zoom
 * or pan saves the limits for UndoZoom. Members and callers use seconds, Qt's points and date axis
 * milliseconds. Points must be in time order, because the time range and the cursor search rely on
 * it.
 */
#include "platform/ui/tchart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTChartMsPerSecond = 1000.0;
// A drag shorter than this (pixels) is a click, not a zoom.
constexpr int kTChartMinDrag = 4;
// Labels a vertical axis aims at over its band.
constexpr int kTChartLabelsPerBand = 5;

// A 1-2-5 step that divides the span into about count parts (the usual "nice numbers" rule).
double TChartNiceStep(double span, int count)
{
    // The span must be above 0 for the logarithm. A span of 23 in 5 parts gives raw 4.6, magnitude
    // 1 and step 5; a span of 0.8 gives raw 0.16, magnitude 0.1 and step 0.2.
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    return nice * magnitude;
}

// Plain decimals up to this magnitude; larger values, and steps finer than kTChartFinestPlainStep,
// read as a mantissa and an exponent.
constexpr double kTChartLargestPlain = 1e7;
constexpr double kTChartFinestPlainStep = 1e-6;
// More labels than this on one axis means the step no longer moves the value (a range far below
// the values' precision): the walk stops.
constexpr int kTChartMostLabels = 100;

// An axis label of v among labels step apart on an axis whose largest magnitude is largest: as
// many digits as tell neighbouring labels apart, never the whole digits of a huge number.
QString TChartAxisLabel(double v, double step, double largest)
{
    if (largest < kTChartLargestPlain && step >= kTChartFinestPlainStep) {
        // A step of 0.2 has a logarithm of about -0.7, floored to -1, so one decimal; steps of 1
        // and above give none.
        const int decimals = std::max(0, int(-std::floor(std::log10(step))));
        return QString::number(v, 'f', decimals);
    }
    // A largest value of 2e7 with step 5e6 gives 7 - 6 + 1 = 2 digits, so 15000000 reads 1.5e+07.
    const int digits = std::clamp(int(std::floor(std::log10(largest)) - std::floor(std::log10(step))) + 1, 1, 15);
    return QString::number(v, 'g', digits);
}

// The day-month pattern in Qt's letters: "mm" is the month in the date part and the minutes in
// the time part; the date and time parts are split at the first blank.
QString TChartQtPattern(const QString& format, bool multiline)
{
    // "dd/mm hh:mm" becomes "dd/MM hh:mm", with a line break in place of the blank when multiline.
    // A text without a blank counts as the date part, so the test for h keeps the minutes of a
    // lone "hh:mm" from turning into months.
    const int blank = format.indexOf(u' ');
    QString date = blank < 0 ? format : format.left(blank);
    const QString time = blank < 0 ? QString() : format.mid(blank + 1);
    if (!date.contains(u'h'))
        date.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    if (time.isEmpty())
        return date;
    return date + (multiline ? QStringLiteral("<br>") : QStringLiteral(" ")) + time;
}

QImage TChartPointerImage(int shape, int size, const QColor& color)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    // The half-pixel inset keeps the outline, one pixel wide, inside the image: size 9 gives 0.5
    // to 8.5.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath path;
    switch (shape) {
    case CTChart::PointerTriangle:
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        p.drawPath(path);
        break;
    case CTChart::PointerDownTriangle:
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.center().x(), r.bottom());
        path.closeSubpath();
        p.drawPath(path);
        break;
    case CTChart::PointerCross:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case CTChart::PointerDiagCross:
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    case CTChart::PointerStar:
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    // A shape value without a case of its own is drawn as a circle, so the point still shows.
    default:
        p.drawEllipse(r);
        break;
    }
    return image;
}

} // namespace

// ---- CChartAxis ---------------------------------------------------------------------------

CChartAxis::CChartAxis(bool otherSide) : m_pAxis(new QCategoryAxis), m_bOtherSide(otherSide)
{
    // A category axis lets Apply choose the labels itself; this setting puts them at their values
    // instead of between two values.
    m_pAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_pAxis->setMinorGridLineVisible(false);
}

CChartAxis::~CChartAxis()
{
    // A chart that holds the axis deletes it; one that was never added is ours.
    if (!m_pAxis->parent())
        delete m_pAxis;
}

void CChartAxis::DisplayRange(double* low, double* high) const
{
    // Limits that leave no range are widened at both ends so that later divisions have a span: 4
    // and 4 become 2 to 6, 0 and 0 become -0.5 to 0.5. The members stay as they were.
    double lo = m_dMinimum;
    double hi = m_dMaximum;
    if (!(hi > lo)) {
        const double half = std::max(0.5, 0.5 * std::abs(lo));
        lo -= half;
        hi += half;
    }
    // The band, as fractions of the plot height from its bottom.
    const double bandLow = 1.0 - std::clamp(m_dEndPosition, 0.0, 100.0) / 100.0;
    // Positions are percent from the top of the plot. With 0 to 50 the band is the upper half, 0.5
    // to 1, so limits 0 to 10 need an axis from -10 to 10. The least band of 0.01 keeps the
    // divisions below defined.
    const double bandHigh = 1.0 - std::clamp(m_dStartPosition, 0.0, 100.0) / 100.0;
    const double band = std::max(bandHigh - bandLow, 0.01);
    const double span = hi - lo;
    *low = lo - bandLow * span / band;
    *high = hi + (1.0 - bandHigh) * span / band;
}

double CChartAxis::ValueAtFraction(double fraction) const
{
    // Fraction 0 is the plot's bottom and 1 its top; fractions beyond these extrapolate, which
    // panning uses.
    double lo, hi;
    DisplayRange(&lo, &hi);
    return lo + fraction * (hi - lo);
}

double CChartAxis::FractionOfValue(double value) const
{
    double lo, hi;
    DisplayRange(&lo, &hi);
    // The inverse of ValueAtFraction. The divisor is not 0 because DisplayRange widens empty
    // limits.
    return (value - lo) / (hi - lo);
}

void CChartAxis::ZoomToFractions(double low, double high)
{
    // The new display ends are turned back into limits of the band, so that DisplayRange yields
    // those ends again. With the band in the upper half and a display of -10 to 10, fractions 0.5
    // and 1 give ends 0 and 10, hence limits 5 and 10.
    const double bandLow = 1.0 - m_dEndPosition / 100.0;
    const double bandHigh = 1.0 - m_dStartPosition / 100.0;
    // Both ends are read before the limits change, because ValueAtFraction depends on them.
    // Automatic then goes off, or ApplyAxes would overwrite the result.
    const double newLow = ValueAtFraction(low);
    const double newHigh = ValueAtFraction(high);
    m_bAutomatic = false;
    m_dMinimum = newLow + bandLow * (newHigh - newLow);
    m_dMaximum = newLow + bandHigh * (newHigh - newLow);
}

void CChartAxis::Apply()
{
    double lo, hi;
    DisplayRange(&lo, &hi);
    // Old labels go first, since QCategoryAxis ignores a name it already holds and takes further
    // values only in rising order.
    for (const QString& label : m_pAxis->categoriesLabels())
        m_pAxis->remove(label);
    m_pAxis->setStartValue(lo);
    m_pAxis->setRange(lo, hi);
    m_pAxis->setLabelsVisible(m_bLabelsVisible);
    // Qt places the ticks and grid lines of a category axis at its categories, so having none
    // leaves the axis bare.
    if (!m_bTicksVisible && !m_bLabelsVisible)
        return;
    // Labels cover the band's own limits, not the stretched display range.
    const double span = m_dMaximum - m_dMinimum;
    if (!(span > 0) || !std::isfinite(span)) {
        m_pAxis->append(QString::number(m_dMinimum, 'g', 6), m_dMinimum);
        return;
    }
    const double step = TChartNiceStep(span, kTChartLabelsPerBand);
    const double largest = std::max(std::abs(m_dMinimum), std::abs(m_dMaximum));
    // The walk starts at the first multiple of the step within the limits: 3 to 26 with step 5
    // gives 5, 10, 15, 20 and 25. The small tolerance keeps a last label that rounding has pushed
    // just past the maximum.
    double v = std::ceil(m_dMinimum / step) * step;
    for (int n = 0; v <= m_dMaximum + step * 1e-9 && n < kTChartMostLabels; ++n, v += step) {
        // A value that rounding left next to zero is written as plain 0, without a minus sign or
        // an exponent.
        const QString text = TChartAxisLabel(std::abs(v) < step * 1e-9 ? 0.0 : v, step, largest);
        if (!m_pAxis->categoriesLabels().contains(text))
            m_pAxis->append(text, v);
    }
}

// ---- CTChart ------------------------------------------------------------------------------

CTChart::CTChart(QWidget* parent)
    : QChartView(new QChart, parent), m_pBottom(new QDateTimeAxis), m_pLeft(std::make_unique<CChartAxis>(false)),
      m_pRight(std::make_unique<CChartAxis>(true))
{
    // Qt's own rubber band is off because the mouse handlers below show one and decide what a drag
    // means.
    setRubberBand(QChartView::NoRubberBand);
    // Without tracking, moves would arrive only while a button is held, and the cursor line could
    // not follow the mouse.
    setMouseTracking(true);
    chart()->addAxis(m_pBottom, Qt::AlignBottom);
    chart()->addAxis(m_pLeft->QtAxis(), Qt::AlignLeft);
    chart()->addAxis(m_pRight->QtAxis(), Qt::AlignRight);
    m_pRight->QtAxis()->setVisible(false);
    m_pCursorLine = new QGraphicsLineItem(chart());
    m_pCursorLine->setPen(QPen(Qt::black, 1));
    m_pCursorLine->setZValue(100);
    m_pCursorLine->hide();
    ApplyAxes();
}

CTChart::~CTChart() = default;

void CTChart::ClearChart()
{
    // The series go before the axes they are attached to. The chart deletes them, so the pointers
    // in m_Series are dead from here and the list is emptied at once.
    chart()->removeAllSeries();
    m_Series.clear();
    for (auto& axis : m_Custom)
        chart()->removeAxis(axis->QtAxis());
    // removeAxis hands the axis back: its owner deletes it.
    for (auto& axis : m_Custom)
        axis->QtAxis()->setParent(nullptr);
    // Now without a parent, these Qt axes are deleted by the CChartAxis destructor; pointers
    // obtained from Custom end here.
    m_Custom.clear();
    // The two fixed axes are kept and return to automatic limits and the full plot height.
    for (CChartAxis* axis : {m_pLeft.get(), m_pRight.get()}) {
        axis->m_bAutomatic = true;
        axis->m_dStartPosition = 0;
        axis->m_dEndPosition = 100;
    }
    m_bBottomAutomatic = true;
    m_bZoomed = false;
    m_Saved.clear();
    m_iCursorSeries = -1;
    m_bCursorActive = false;
    HideCursorLine();
    ApplyAxes();
}

int CTChart::AddCustom(bool otherSide)
{
    // The vector holds pointers, so the address of a CChartAxis stays good when more axes are
    // added. The new axis stays hidden until ShowAxes finds a visible series on it.
    m_Custom.push_back(std::make_unique<CChartAxis>(otherSide));
    CChartAxis* axis = m_Custom.back().get();
    chart()->addAxis(axis->QtAxis(), axis->Side());
    axis->QtAxis()->setVisible(false);
    return int(m_Custom.size()) - 1;
}

CChartAxis* CTChart::Custom(int index) const
{
    return index >= 0 && index < int(m_Custom.size()) ? m_Custom[size_t(index)].get() : nullptr;
}

std::vector<CChartAxis*> CTChart::VerticalAxes() const
{
    // The order left, right, custom must stay, because UndoZoom matches m_Saved to the axes by
    // position.
    std::vector<CChartAxis*> axes{m_pLeft.get(), m_pRight.get()};
    for (const auto& axis : m_Custom)
        axes.push_back(axis.get());
    return axes;
}

void CTChart::SetDateTimeFormat(const QString& format, bool multiline)
{
    m_DateTimeFormat = format;
    m_bMultiline = multiline;
    m_pBottom->setFormat(TChartQtPattern(format, multiline));
}

int CTChart::CalcYPosValue(const CChartAxis* axis, double value) const
{
    // Pixels grow downwards, hence the subtraction from the bottom. The point goes from chart
    // through scene to view coordinates; a null axis answers the plot's bottom.
    const QRectF plot = chart()->plotArea();
    const double fraction = axis ? axis->FractionOfValue(value) : 0.0;
    const QPointF scene = chart()->mapToScene(QPointF(plot.left(), plot.bottom() - fraction * plot.height()));
    return mapFromScene(scene).y();
}

// ---- Series -------------------------------------------------------------------------------

int CTChart::AddSeries()
{
    auto* series = new QLineSeries;
    // The chart owns the series from here and m_Series keeps only a pointer. A new series is
    // measured on the left axis until SetSeriesVerticalAxis moves it.
    chart()->addSeries(series);
    series->attachAxis(m_pBottom);
    m_Series.push_back({series, nullptr});
    AttachVertical(m_Series.back(), m_pLeft.get());
    return int(m_Series.size()) - 1;
}

QLineSeries* CTChart::Series(int index) const
{
    return index >= 0 && index < SeriesCount() ? m_Series[size_t(index)].series : nullptr;
}

void CTChart::AddArray(int index, const std::vector<double>& times, const std::vector<double>& values)
{
    if (index < 0 || index >= SeriesCount())
        return;
    QList<QPointF> points;
    // Unpaired entries of the longer list are dropped: 5 times and 3 values make 3 points. The
    // axis limits do not follow until ApplyAxes runs.
    const size_t n = std::min(times.size(), values.size());
    points.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i)
        points.append(QPointF(times[i] * kTChartMsPerSecond, values[i]));
    // One replace: the series holds these points and no others, however often it is filled.
    m_Series[size_t(index)].series->replace(points);
}

void CTChart::AttachVertical(SSeries& s, CChartAxis* axis)
{
    if (s.axis == axis)
        return;
    // The old axis is detached first, or the series would stay tied to both.
    if (s.axis)
        s.series->detachAxis(s.axis->QtAxis());
    s.axis = axis;
    if (axis)
        s.series->attachAxis(axis->QtAxis());
}

void CTChart::SetSeriesVerticalAxis(int index, CChartAxis* axis)
{
    if (index >= 0 && index < SeriesCount() && axis)
        AttachVertical(m_Series[size_t(index)], axis);
}

CChartAxis* CTChart::SeriesVerticalAxis(int index) const
{
    return index >= 0 && index < SeriesCount() ? m_Series[size_t(index)].axis : nullptr;
}

void CTChart::SetSeriesActive(int index, bool active)
{
    if (QLineSeries* series = Series(index))
        series->setVisible(active);
}

bool CTChart::IsSeriesActive(int index) const
{
    const QLineSeries* series = Series(index);
    return series && series->isVisible();
}

void CTChart::SetSeriesPointer(int index, int shape, int size, bool visible)
{
    QLineSeries* series = Series(index);
    if (!series)
        return;
    // The marker picture is made in the colour the series has at this moment; a null picture
    // removes the marker.
    series->setLightMarker(visible ? TChartPointerImage(shape, size, series->color()) : QImage());
    series->setMarkerSize(size);
    series->setPointsVisible(visible);
}

// ---- Axes ---------------------------------------------------------------------------------

void CTChart::AutoLimits(CChartAxis* axis) const
{
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    // Hidden series do not count. With no point found, lo stays above hi and the old limits
    // remain; a single value passes the test and is widened later by DisplayRange.
    for (const SSeries& s : m_Series) {
        if (s.axis != axis || !s.series->isVisible())
            continue;
        for (const QPointF& p : s.series->points()) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
        }
    }
    if (lo <= hi) {
        axis->m_dMinimum = lo;
        axis->m_dMaximum = hi;
    }
}

void CTChart::ApplyBottom()
{
    if (m_bBottomAutomatic) {
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        // Unlike AutoLimits this counts hidden series too, so switching one off leaves the time
        // range alone. Reading just the first and last point relies on the time order.
        for (const SSeries& s : m_Series)
            if (s.series->count() > 0) {
                lo = std::min(lo, s.series->at(0).x() / kTChartMsPerSecond);
                hi = std::max(hi, s.series->at(s.series->count() - 1).x() / kTChartMsPerSecond);
            }
        if (lo <= hi) {
            m_dBottomMin = lo;
            m_dBottomMax = hi;
        }
    }
    double lo = m_dBottomMin;
    double hi = m_dBottomMax;
    // A single instant is shown with 30 seconds on either side; only the displayed range is
    // widened, not the members.
    if (!(hi > lo)) {
        lo -= 30;
        hi += 30;
    }
    m_pBottom->setRange(QDateTime::fromMSecsSinceEpoch(qint64(lo * kTChartMsPerSecond)),
                        QDateTime::fromMSecsSinceEpoch(qint64(hi * kTChartMsPerSecond)));
}

void CTChart::ShowAxes()
{
    for (CChartAxis* axis : VerticalAxes()) {
        // The left axis stays visible even without a series, the others only while a visible
        // series uses them.
        bool used = axis == m_pLeft.get();
        for (const SSeries& s : m_Series)
            used = used || (s.axis == axis && s.series->isVisible());
        axis->QtAxis()->setVisible(used);
    }
}

void CTChart::ApplyAxes()
{
    // Limits are settled before Apply builds labels from them. An axis that is not automatic keeps
    // the limits it was given.
    ApplyBottom();
    for (CChartAxis* axis : VerticalAxes()) {
        if (axis->m_bAutomatic)
            AutoLimits(axis);
        axis->Apply();
    }
    ShowAxes();
}

// ---- Zoom ---------------------------------------------------------------------------------

void CTChart::SaveZoomStart()
{
    // Later zooms and pans keep the first saved state, so one UndoZoom goes all the way back.
    // Callers run this before they change any limit.
    if (m_bZoomed)
        return;
    m_bZoomed = true;
    m_dSavedBottomMin = m_dBottomMin;
    m_dSavedBottomMax = m_dBottomMax;
    m_Saved.clear();
    for (CChartAxis* axis : VerticalAxes())
        m_Saved.push_back({axis->m_dMinimum, axis->m_dMaximum, axis->m_bAutomatic});
}

void CTChart::ZoomRect(const QRect& rect)
{
    // The rectangle comes in view pixels, so the plot area is brought into the same coordinates.
    const QRectF plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
    if (plot.width() <= 0 || plot.height() <= 0 || rect.width() <= 0)
        return;
    SaveZoomStart();
    const double span = m_dBottomMax - m_dBottomMin;
    // QRect's right edge is its last pixel, hence the + 1. With the plot starting at 50 and 500
    // wide, pixels 150 to 349 give 0.2 and 0.6, so 0 to 1000 seconds becomes 200 to 600.
    const double left = (rect.left() - plot.left()) / plot.width();
    const double right = (rect.right() + 1 - plot.left()) / plot.width();
    m_bBottomAutomatic = false;
    const double oldMin = m_dBottomMin;
    m_dBottomMin = oldMin + left * span;
    m_dBottomMax = oldMin + right * span;
    if (m_eZoomDirection == ZoomBoth && rect.height() > 0) {
        // Vertical fractions count from the plot's bottom, as ZoomToFractions expects, so the
        // rectangle's lower edge gives the low one.
        const double low = (plot.bottom() - (rect.bottom() + 1)) / plot.height();
        const double high = (plot.bottom() - rect.top()) / plot.height();
        for (CChartAxis* axis : VerticalAxes())
            axis->ZoomToFractions(low, high);
    }
    ApplyAxes();
}

void CTChart::ZoomAxis(CChartAxis* axis, double percent)
{
    if (!axis)
        return;
    // The share is taken off at both ends: 110 percent turns 0 to 100 into 10 to 90, 90 percent
    // turns it into -10 to 110, and at 150 the ends would meet. Saving the start and applying the
    // axes is left to the caller.
    const double d = (axis->m_dMaximum - axis->m_dMinimum) * (percent - 100.0) / 100.0;
    axis->m_bAutomatic = false;
    axis->m_dMinimum += d;
    axis->m_dMaximum -= d;
}

void CTChart::ZoomPercent(double percent)
{
    SaveZoomStart();
    const double d = (m_dBottomMax - m_dBottomMin) * (percent - 100.0) / 100.0;
    m_bBottomAutomatic = false;
    m_dBottomMin += d;
    m_dBottomMax -= d;
    ZoomAxis(m_pLeft.get(), percent);
    ZoomAxis(m_pRight.get(), percent);
    ApplyAxes();
}

void CTChart::UndoZoom()
{
    if (m_bZoomed) {
        const std::vector<CChartAxis*> axes = VerticalAxes();
        // An axis added after the zoom began has no saved entry and keeps its limits.
        for (size_t i = 0; i < axes.size() && i < m_Saved.size(); ++i) {
            axes[i]->m_dMinimum = m_Saved[i].minimum;
            axes[i]->m_dMaximum = m_Saved[i].maximum;
            axes[i]->m_bAutomatic = m_Saved[i].automatic;
        }
        m_dBottomMin = m_dSavedBottomMin;
        m_dBottomMax = m_dSavedBottomMax;
    }
    m_bZoomed = false;
    // The time range turns automatic whether or not a zoom was active, so ApplyAxes reads it from
    // the series again; the restored ends hold only when there are no points.
    m_bBottomAutomatic = true;
    ApplyAxes();
}

// ---- Cursor tool --------------------------------------------------------------------------

int CTChart::AddCursorTool(int series)
{
    // There is one cursor tool, and a further call moves it to another series. The 0 answered is
    // the number that CursorToolChange reports.
    m_iCursorSeries = series;
    return 0;
}

void CTChart::SetCursorActive(bool active)
{
    m_bCursorActive = active && HasCursorTool();
    if (!m_bCursorActive)
        HideCursorLine();
}

void CTChart::HideCursorLine()
{
    if (m_pCursorLine)
        m_pCursorLine->hide();
}

int CTChart::NearestPoint(const SSeries& s, double time) const
{
    // The time is in milliseconds like the points. With points at 0, 10 and 20 and time 14, the
    // search ends at 20 and the step back picks 10 as nearer; at 15 the tie also goes to the
    // earlier point.
    const int n = int(s.series->count());
    if (n == 0)
        return -1;
    // The points are in time order: the first not before the time, or the one before it.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (s.series->at(mid).x() < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && std::abs(s.series->at(lo - 1).x() - time) <= std::abs(s.series->at(lo).x() - time))
        --lo;
    return lo;
}

bool CTChart::MoveCursorTo(int x)
{
    if (!m_bCursorActive || m_iCursorSeries < 0 || m_iCursorSeries >= SeriesCount())
        return false;
    const SSeries& s = m_Series[size_t(m_iCursorSeries)];
    const QRectF plot = chart()->plotArea();
    const QPointF at = chart()->mapFromScene(mapToScene(QPoint(x, 0)));
    if (plot.width() <= 0)
        return false;
    const double fraction = (at.x() - plot.left()) / plot.width();
    // The pixel is turned into a time through the members' range, then the cursor snaps to the
    // nearest point, so the line may stand beside the mouse.
    const double time = (m_dBottomMin + fraction * (m_dBottomMax - m_dBottomMin)) * kTChartMsPerSecond;
    const int index = NearestPoint(s, time);
    if (index < 0)
        return false;
    const QPointF point = s.series->at(index);
    const double px = plot.left() + (point.x() / kTChartMsPerSecond - m_dBottomMin) / (m_dBottomMax - m_dBottomMin) * plot.width();
    m_pCursorLine->setLine(px, plot.top(), px, plot.bottom());
    // A nearest point outside the plot hides the line, but the signal is still sent.
    m_pCursorLine->setVisible(px >= plot.left() && px <= plot.right());
    const double fy = s.axis ? s.axis->FractionOfValue(point.y()) : 0.0;
    const QPoint pixel = mapFromScene(chart()->mapToScene(QPointF(px, plot.bottom() - fy * plot.height())));
    emit CursorToolChange(0, pixel.x(), pixel.y(), point.x() / kTChartMsPerSecond, point.y(), m_iCursorSeries, index);
    return true;
}

// ---- Mouse --------------------------------------------------------------------------------

void CTChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_DragStart = at;
        // Made on the first press and reused afterwards; the viewport, as its parent, deletes it.
        if (!m_pRubberBand)
            m_pRubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_pRubberBand->setGeometry(QRect(at, QSize()));
        m_pRubberBand->show();
    } else if (event->button() == Qt::RightButton) {
        m_bPanning = true;
        m_PanLast = at;
    }
    event->accept();
}

void CTChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_bDragging && m_pRubberBand) {
        // A drag to the left or upwards would give a rectangle of negative size, so it is
        // normalized.
        QRect band = QRect(m_DragStart, at).normalized();
        if (m_eZoomDirection == ZoomHorizontal) {
            const QRectF plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
            band.setTop(int(plot.top()));
            band.setBottom(int(plot.bottom()));
        }
        m_pRubberBand->setGeometry(band);
    } else if (m_bPanning) {
        // Scrolling moves the visible extent with the mouse: time, and values when both.
        const QRectF plot = chart()->plotArea();
        const QPoint delta = at - m_PanLast;
        m_PanLast = at;
        if (plot.width() > 0 && plot.height() > 0) {
            // A pan is saved like a zoom, so UndoZoom takes it back as well.
            SaveZoomStart();
            m_bBottomAutomatic = false;
            // Moving right brings earlier times into view: 50 of 500 pixels over a range of 100
            // seconds shifts it by -10 seconds.
            const double shift = -delta.x() / plot.width() * (m_dBottomMax - m_dBottomMin);
            m_dBottomMin += shift;
            m_dBottomMax += shift;
            if (m_eZoomDirection == ZoomBoth)
                for (CChartAxis* axis : VerticalAxes())
                    axis->ZoomToFractions(delta.y() / plot.height(), 1.0 + delta.y() / plot.height());
            ApplyAxes();
        }
    }
    if (m_bCursorActive)
        MoveCursorTo(at.x());
    event->accept();
}

void CTChart::mouseReleaseEvent(QMouseEvent* event)
{
    // Only horizontal travel counts: after a press at 100, a release at 104 zooms, one at 96
    // undoes, and anything between does neither.
    if (event->button() == Qt::LeftButton && m_bDragging) {
        m_bDragging = false;
        const QPoint end = event->position().toPoint();
        if (m_pRubberBand)
            m_pRubberBand->hide();
        // Dragging to the right zooms into the band, to the left undoes the zoom.
        if (end.x() - m_DragStart.x() >= kTChartMinDrag && m_pRubberBand)
            ZoomRect(m_pRubberBand->geometry());
        else if (m_DragStart.x() - end.x() >= kTChartMinDrag)
            UndoZoom();
    } else if (event->button() == Qt::RightButton) {
        m_bPanning = false;
    }
    event->accept();
}

void CTChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // The line was set in the old plot's coordinates; the next MoveCursorTo places it anew.
    HideCursorLine();
}

// ---- Output -------------------------------------------------------------------------------

void CTChart::PrintPartial(QPainter* painter, const QRect& rect)
{
    if (!painter || rect.isEmpty())
        return;
    // Laid out at screen size so that fonts and lines keep their proportions on the page.
    const double scale = std::max(1.0, painter->device()->logicalDpiX() / 96.0);
    // At 600 dots per inch the scale is 6.25, so a rectangle 3000 wide is laid out 480 wide; at 96
    // and below the scale is 1.
    const QSizeF laidOut(rect.width() / scale, rect.height() / scale);
    const QSizeF old = chart()->size();
    const bool cursor = m_pCursorLine->isVisible();
    m_pCursorLine->hide();
    // The live chart is resized for the picture, and its layout is activated by hand so that
    // rendering does not wait for the event loop.
    chart()->resize(laidOut);
    if (chart()->layout())
        chart()->layout()->activate();
    scene()->render(painter, QRectF(rect), QRectF(chart()->pos(), laidOut), Qt::IgnoreAspectRatio);
    // The size and the cursor line are put back, so the chart on screen ends as it was.
    chart()->resize(old);
    if (chart()->layout())
        chart()->layout()->activate();
    m_pCursorLine->setVisible(cursor);
}
