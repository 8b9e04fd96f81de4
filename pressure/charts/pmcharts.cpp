// The pressure-maintenance charts: one look for all (header, legend, white panel, zoom), the
// working ranges of a unit's range with the operating point, and a vessel's pressure over the
// temperature.
#include "pressure/charts/pmcharts.h"

#include "catalogue/curves.h"
#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectpmlist.h"

#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kChartCtrlId = 1975;
constexpr int kTxtWorkpoint = 24402, kTxtPressureGraph = 24403, kTxtTemperature = 24404, kTxtPressure = 24405;
constexpr int kTxtP0 = 24408, kTxtPa = 24409, kTxtPaopt = 24410, kTxtPofT = 24411, kTxtPe = 24412, kTxtPsv = 24413;
const QColor kMinorGridColour(128, 128, 128);
// The plot area of the 450 x 300 vessel graph less its header, legend, labels and titles, px.
constexpr double kVesselPlotWidth = 320, kVesselPlotHeight = 140;

QString UnitNameOf(int quantity)
{
    const CUnitDatabase* units = GetUnitDB();
    return units ? units->GetDefaultUnitName(quantity) : QString();
}

QString AxisTitle(const QString& name, int quantity) { return QStringLiteral("%1 [%2]").arg(name, UnitNameOf(quantity)); }

QFont PixelFont(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The common look: a bold 15 px black header, the series legend at the top without background,
// no walls, a white panel and zooming in both directions.
QChartView* NewChartView(QWidget* parent, int width, int height, const QString& header)
{
    auto* chart = new QChart;
    chart->setTitle(header);
    chart->setTitleFont(PixelFont(chart->titleFont(), 15, true));
    chart->setTitleBrush(Qt::black);
    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignTop);
    legend->setBackgroundVisible(false);
    legend->setFont(PixelFont(legend->font(), 12, true));
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(false);
    auto* view = new QChartView(chart, parent);
    view->setGeometry(0, 0, width, height);
    view->setRubberBand(QChartView::RectangleRubberBand);
    view->hide();
    SetDlgCtrlID(view, kChartCtrlId);
    return view;
}

QValueAxis* NewAxis(QChart* chart, Qt::Alignment side, const QString& title)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(PixelFont(axis->titleFont(), 12, false));
    QPen line = axis->linePen();
    line.setWidth(1);
    axis->setLinePen(line);
    chart->addAxis(axis, side);
    return axis;
}

QLineSeries* AddLine(QChart* chart, const QString& title, const QColor& colour, int width,
                     Qt::PenStyle style = Qt::SolidLine)
{
    auto* series = new QLineSeries;
    series->setName(title);
    QPen pen(colour);
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setStyle(style);
    series->setPen(pen);
    chart->addSeries(series);
    return series;
}

void AttachAll(QChart* chart, QAbstractAxis* x, QAbstractAxis* y)
{
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

double UserFlow(double q) { return ConvertSIToUser(PHYS_FLOW, q); }
double UserPressure(double p) { return ConvertSIToUser(PHYS_PRESSURE, p); }

// ---- working ranges ------------------------------------------------------------------------------

struct SKeptCurve {
    const CDB_Dromel* pUnit; // null in the compressor chart
    const CDB_DromelCurve* pCurve;
};

struct SExtremes {
    double qNmin = std::numeric_limits<double>::max(), qNmax = 0;
    double pmin = std::numeric_limits<double>::max(), pmax = 0;
    void Note(const CDB_DromelCurve& c)
    {
        qNmin = std::min(qNmin, c.GetqNmin());
        qNmax = std::max(qNmax, c.GetqNmax());
        pmin = std::min(pmin, c.GetPmin());
        pmax = std::max(pmax, c.GetPmax());
    }
};

// The kept curves of the range list in its order: pump units with a working curve, or the
// compressor curves themselves.
std::vector<SKeptCurve> KeptCurves(CSortedList& range, bool pumps)
{
    std::vector<SKeptCurve> kept;
    range.ForEach([&](const QString&, double, void* item) {
        if (pumps) {
            const auto* unit = static_cast<const CDB_Dromel*>(item);
            if (const auto* c = dynamic_cast<const CDB_DromelCurve*>(unit->GetPumpCompressCurveIDPtr().MP))
                kept.push_back({unit, c});
        } else if (const auto* c = dynamic_cast<const CDB_DromelCurve*>(static_cast<CData*>(item))) {
            kept.push_back({nullptr, c});
        }
    });
    return kept;
}

// 100 points at qNmin + k step (k = 0..98) and qNmax, clamped to [Pmin, Pmax]; the lower limit,
// when the curve has one, closes the range at qNmax unless it rises above the upper one first.
void AddPumpCurvePoints(const CDB_DromelCurve& curve, QLineSeries* upperSeries, QLineSeries* lowerSeries)
{
    const CCurveSpline& spline = *curve.GetCurve();
    const bool two = lowerSeries != nullptr;
    const double U = UserPressure(curve.GetPmax());
    const double D = UserPressure(curve.GetPmin());
    const double step = (curve.GetqNmax() - curve.GetqNmin()) / 100;
    double q = curve.GetqNmin();
    double x = 0, upper = 0;
    for (int k = 0; k < 100; ++k) {
        x = UserFlow(q);
        upper = std::max(std::min(UserPressure(spline.GetY(q, 0)), U), D);
        double lower = 0;
        if (two) {
            lower = std::max(UserPressure(spline.GetY(q, 1)), D);
            if (lower > upper)
                return;
        }
        if (k == 0) {
            upperSeries->append(0, upper);
            if (two)
                lowerSeries->append(0, lower);
        }
        upperSeries->append(x, upper);
        if (two)
            lowerSeries->append(x, lower);
        q = k < 98 ? q + step : curve.GetqNmax();
    }
    if (two)
        lowerSeries->append(x, upper);
}

// 20 points from qNmin to qNmax from the pressure axis, then the drop to 0 at qNmax.
void AddCompressorCurvePoints(const CDB_DromelCurve& curve, QLineSeries* series)
{
    const CCurveSpline& spline = *curve.GetCurve();
    const double step = (curve.GetqNmax() - curve.GetqNmin()) / 20;
    double q = curve.GetqNmin();
    for (int k = 0; k < 20; ++k) {
        const double x = UserFlow(q);
        const double p = UserPressure(spline.GetY(q, 0));
        if (k == 0)
            series->append(0, p);
        series->append(x, p);
        if (k < 18)
            q += step;
        else if (k == 18)
            q = curve.GetqNmax();
        else
            series->append(x, 0);
    }
}

void AddWorkpoint(QChart* chart, double targetPressure, double flow)
{
    auto* point = new QScatterSeries;
    point->setName(PMText(kTxtWorkpoint));
    point->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    point->setMarkerSize(8);
    point->setColor(Qt::black);
    point->setBorderColor(Qt::black);
    point->append(UserFlow(flow), UserPressure(targetPressure));
    chart->addSeries(point);
}

// The pressure labels step by one unit at least, as in bar; a finer unit (kPa, Pa) would give
// thousands of labels, so the step grows by tens until the axis holds no more than 20 of them,
// which is what skipping overlapping labels leaves on a chart of 300 px.
double PressureIncrement(double range)
{
    double step = 1.0;
    while (range / step > 20)
        step *= 10;
    return step;
}

void SetRangeAxes(QChart* chart, const SExtremes& e)
{
    QValueAxis* x = NewAxis(chart, Qt::AlignBottom, AxisTitle(QStringLiteral("qN"), PHYS_FLOW));
    x->setRange(0, UserFlow(e.qNmax));
    x->setGridLineColor(Qt::black);
    x->setMinorGridLineVisible(true);
    x->setMinorGridLineColor(kMinorGridColour);
    x->setMinorTickCount(4);
    QValueAxis* y = NewAxis(chart, Qt::AlignLeft, AxisTitle(QStringLiteral("Pman"), PHYS_PRESSURE));
    y->setRange(0, UserPressure(e.pmax));
    y->setLabelFormat(QStringLiteral("%.2f"));
    y->setGridLineColor(Qt::black);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(PressureIncrement(UserPressure(e.pmax)));
    y->setMinorTickCount(0);
    AttachAll(chart, x, y);
}

QChartView* DrawRangeGraph(const CDB_Dromel* pUnit, double targetPressure, double flow, QWidget* parent, bool pumps)
{
    if (!pUnit)
        return nullptr;
    CSortedList range;
    const int n = pumps ? CSelectPMList::GetPumpUnitRange(&range, pUnit) : CSelectPMList::GetCompressorCurves(&range, pUnit);
    if (n <= 0)
        return nullptr;
    const std::vector<SKeptCurve> kept = KeptCurves(range, pumps);
    SExtremes extremes;
    for (const SKeptCurve& k : kept)
        extremes.Note(*k.pCurve);
    if (kept.empty() || extremes.qNmax == 0 || extremes.pmax == 0)
        return nullptr;

    const QString header = pumps ? QStringLiteral("%1...%2").arg(pUnit->GetFamily()).arg(pUnit->m_iNbrPumpCompressor)
                                 : pUnit->GetFamily();
    QChartView* view = NewChartView(parent, 600, 300, header);
    QChart* chart = view->chart();
    const std::vector<QColor> colours = PMChartColours(int(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        const SKeptCurve& k = kept[i];
        // A curve without point table keeps its colour unused.
        if (!k.pCurve->GetCurve() || k.pCurve->GetCurve()->GetCount() == 0)
            continue;
        if (pumps) {
            QLineSeries* upper = AddLine(chart, k.pUnit->GetName(), colours[i], 3);
            QLineSeries* lower = nullptr;
            if (k.pCurve->GetCurve()->GetColumnCount() > 1) {
                lower = AddLine(chart, QString(), colours[i], 3);
                for (QLegendMarker* m : chart->legend()->markers(lower))
                    m->setVisible(false);
            }
            AddPumpCurvePoints(*k.pCurve, upper, lower);
        } else {
            AddCompressorCurvePoints(*k.pCurve, AddLine(chart, k.pCurve->GetCurveName(), colours[i], 2));
        }
    }
    AddWorkpoint(chart, targetPressure, flow);
    SetRangeAxes(chart, extremes);
    return view;
}

// ---- vessel pressure ---------------------------------------------------------------------------

// Grid lines from the anchor every step. Qt writes a label at every major tick, so when the
// labels would not fit in the plot's length (px, at the chart's size) only every m-th line is a
// labelled major tick and the m - 1 between are minor ones in the same colour: the chart skips
// labels as the user expects rather than eliding them all. A range without span keeps the axis's
// own labels.
void SetSteps(QValueAxis* axis, double anchor, double step, double lengthPx, double labelPx)
{
    if (!(step > 0))
        return;
    const double span = axis->max() - axis->min();
    const int labels = int(span / step) + 1;
    const int m = std::max(1, int(std::ceil(labels * labelPx / std::max(lengthPx, 1.0))));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step * m);
    axis->setMinorTickCount(m - 1);
    axis->setMinorGridLineVisible(m > 1);
    axis->setMinorGridLinePen(axis->gridLinePen());
}

// "0" labels, or "0.0" when the step is below one unit.
QString LabelFormat(double step) { return step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"); }

// The width the pressure labels need: PSV as the axis writes it, ".0" added for one-decimal labels.
int PressureLabelWidth(const QFont& font, double psv, bool oneDecimal)
{
    QString text = FormatPhysValue(PHYS_PRESSURE, psv, false, -1, 0, true);
    if (oneDecimal && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return QFontMetrics(font).boundingRect(QRect(), Qt::AlignCenter | Qt::TextSingleLine, text).width();
}

void SetVesselAxes(QChart* chart, double TlU, double TuU, double p0U, double psvU, double psv)
{
    double tStep = (TuU - TlU) / 15;
    const QString tFormat = LabelFormat(tStep);
    // High temperatures read better with half as many labels.
    if (tStep < 1 && TuU >= 100 && TlU >= 100)
        tStep *= 2;
    QValueAxis* x = NewAxis(chart, Qt::AlignBottom, AxisTitle(PMText(kTxtTemperature), PHYS_TEMP));
    x->setLabelFormat(tFormat);
    x->setRange(TlU, TuU);
    x->setGridLineColor(kMinorGridColour);
    const QFontMetrics xMetrics(x->labelsFont());
    const QString widest = QString::asprintf(tFormat.toLatin1().constData(), std::max(std::fabs(TlU), std::fabs(TuU)));
    SetSteps(x, TlU, tStep, kVesselPlotWidth, xMetrics.horizontalAdvance(widest) + 8.0);

    const double pStep = (psvU - p0U) / 15;
    QValueAxis* y = NewAxis(chart, Qt::AlignLeft, AxisTitle(PMText(kTxtPressure), PHYS_PRESSURE));
    y->setLabelFormat(LabelFormat(pStep));
    y->setRange(p0U, psvU);
    y->setGridLineColor(kMinorGridColour);
    SetSteps(y, p0U, pStep, kVesselPlotHeight, QFontMetrics(y->labelsFont()).height() + 2.0);
    // Qt Charts sizes its labels itself; the width they need is kept for whoever lays out beside it.
    y->setProperty("labelsWidth", PressureLabelWidth(y->labelsFont(), psv, pStep < 1));
    AttachAll(chart, x, y);
}

void AddLevel(QChart* chart, int title, const QColor& colour, double TlU, double TuU, double pressure,
              Qt::PenStyle style = Qt::SolidLine)
{
    QLineSeries* s = AddLine(chart, PMText(title), colour, 2, style);
    s->append(TlU, UserPressure(pressure));
    s->append(TuU, UserPressure(pressure));
}
} // namespace

std::vector<QColor> PMChartColours(int count)
{
    std::vector<QColor> colours;
    int level = 255;
    int phase = 1;
    int r = 255, g = 0, b = 0;
    while (int(colours.size()) < count) {
        if (0.299 * r + 0.587 * g + 0.114 * b < 150)
            colours.emplace_back(r, g, b);
        if (++phase == 7) {
            level -= 59;
            phase = 1;
        }
        const int l = level & 0xFF;
        r = phase % 2 ? l : 0;
        g = phase & 2 ? l : 0;
        b = phase & 4 ? l : 0;
    }
    return colours;
}

QChartView* DrawPumpUnitGraph(const CDB_Dromel* pUnit, double targetPressure, double flow, QWidget* parent)
{
    return DrawRangeGraph(pUnit, targetPressure, flow, parent, true);
}

QChartView* DrawCompressorUnitGraph(const CDB_Dromel* pUnit, double targetPressure, double flow, QWidget* parent)
{
    return DrawRangeGraph(pUnit, targetPressure, flow, parent, false);
}

QChartView* DrawVesselPressureGraph(CSelectPMList& list, const CSelectedPMBase* pVessel, QWidget* parent)
{
    const auto* proposal = pVessel && pVessel->GetProductKind() == CSelectedPMBase::eVessel
                               ? static_cast<const CSelectedVssl*>(pVessel)
                               : nullptr;
    const auto* vessel = proposal ? dynamic_cast<const CDB_Vessel*>(proposal->GetProduct()) : nullptr;
    CPMInputUser* in = list.GetpInputUser();
    if (!vessel || !in)
        return nullptr;
    const int application = in->GetApplicationType();
    const double Tl = in->GetMinTemperature();
    const double Tu = application == 1 || application == 4 ? in->GetSupplyTemperature() : in->GetMaxTemperature();
    if (Tl == 0 && Tu == 0)
        return nullptr;
    const double p0 = in->GetMinimumPressure();
    const double psv = in->GetSafetyValveResponsePressure();
    const double TlU = ConvertSIToUser(PHYS_TEMP, Tl), TuU = ConvertSIToUser(PHYS_TEMP, Tu);
    const double p0U = UserPressure(p0), psvU = UserPressure(psv);

    QChartView* view = NewChartView(parent, 450, 300, PMText(kTxtPressureGraph));
    QChart* chart = view->chart();
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundPen(QPen(kMinorGridColour));
    AddLevel(chart, kTxtP0, QColor(159, 0, 0), TlU, TuU, p0);
    AddLevel(chart, kTxtPa, QColor(0, 93, 0), TlU, TuU, proposal->GetInitialPressure(), Qt::DotLine);
    AddLevel(chart, kTxtPaopt, QColor(0, 93, 0), TlU, TuU, proposal->GetIniPressOpt());
    // p(T) over 101 temperatures, the last two at Tu, until the expansion fills the gas volume.
    QLineSeries* curve = AddLine(chart, PMText(kTxtPofT), Qt::black, 2);
    const double V = proposal->GetNbreOfVssl() * vessel->m_dNominalVolume;
    const double dT = (Tu - Tl) / 99;
    double T = Tl;
    for (int k = 0; k <= 100; ++k) {
        const double p = list.GetVesselPressureAt(T, proposal->GetIniPressOpt(), proposal->GetWaterReserveOpt(), V);
        if (p == -1)
            break;
        curve->append(ConvertSIToUser(PHYS_TEMP, T), UserPressure(p));
        T = std::min(T + dT, Tu);
    }
    AddLevel(chart, kTxtPe, QColor(0, 194, 0), TlU, TuU, in->GetFinalPressure());
    AddLevel(chart, kTxtPsv, QColor(255, 0, 0), TlU, TuU, psv);
    // The legend lists the lines last to first.
    chart->legend()->setReverseMarkers(true);
    SetVesselAxes(chart, TlU, TuU, p0U, psvU, psv);
    return view;
}
