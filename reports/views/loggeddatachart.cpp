/*
 * Plots one logged record as time curves and spreads them over the left, right and four custom
 * axes. LoadLog stores the record and its mode, raises the shown flags and rebuilds axes and
 * series; Refresh then runs FillSeries before ArrangeAxes, because the scales come from the
 * extremes that filling collects. Toggling a curve flips its flag and repeats only ArrangeAxes.
 * Series are numbered by their position in ModeCurves, while flags and extremes are indexed by
 * ECurve, so CurveOfSeries and SeriesOfCurve translate between the two.
 */
#include "reports/views/loggeddatachart.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/units.h"
#include "reports/views/loginfo.h"
#include "ui/ribbon.h"
#include "ui/ribbonex.h"

#include <QCheckBox>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>

#include <cmath>

namespace {

enum : int {
    kLdcDiffPressure = 22086, kLdcFlow = 22087, kLdcTemperature = 22106, kLdcPower = 23117,
    kLdcTempT1 = 23079, kLdcTempT2 = 23080, kLdcDiffTemperature = 23139,
};
constexpr int kLdcPointerSize = 5;
constexpr double kLdcMarginShare = 0.05;
const QString kLdcDateFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
const QString kLdcTimeFormat = QStringLiteral("hh:mm:ss");

// One row per curve; quantity selects both the conversion of the values and the unit named in the
// axis title.
struct SLdcCurveDef {
    int channel;
    int quantity;
    QColor color;
    bool wholeUnits;
    int axisName;
};

// Indexed by CLoggedDataChart::ECurve.
const SLdcCurveDef& LdcCurveDef(int curve)
{
    static const SLdcCurveDef defs[CLoggedDataChart::CurveCount] = {
        {CLog::ChannelFlow, PHYS_FLOW, QColor(0, 0, 255), false, kLdcFlow},
        {CLog::ChannelDp, PHYS_DIFFPRESS, QColor(0, 255, 255), false, kLdcDiffPressure},
        {CLog::ChannelT1, PHYS_TEMP, QColor(160, 32, 240), true, kLdcTemperature},
        {CLog::ChannelT2, PHYS_TEMP, QColor(255, 140, 0), true, kLdcTemperature},
        {CLog::ChannelDT, PHYS_DIFFTEMP, QColor(34, 139, 34), true, kLdcDiffTemperature},
        {CLog::ChannelPower, PHYS_POWER, QColor(255, 0, 0), false, kLdcPower},
    };
    // There is no range check: the -1 that CurveOfSeries can return must be filtered out before it
    // gets here.
    return defs[curve];
}

QString LdcText(int id) { return AppServices().LoadLocalizedString(id); }

void LdcSetBoldTitle(QAbstractAxis* axis)
{
    QFont font = axis->titleFont();
    font.setBold(true);
    axis->setTitleFont(font);
}

} // namespace

CLoggedDataChart::CLoggedDataChart(QWidget* parent) : CTChart(parent)
{
    // A minimum above the maximum marks a curve without values; ScaleAxis and ScaleTemperatureAxes
    // test for exactly that.
    m_arMax.fill(kNoMaximum);
    m_arMin.fill(kNoMinimum);
    hide();
}

bool CLoggedDataChart::Create(const QRect& rect, QWidget* parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(rect);
    hide();
    m_pUnits = &CreateUnitDB();
    return true;
}

// The order is the series numbering: in mode 4 series 0 is Flow, 1 is T1, 2 is T2 and 3 is Dp.
// Reordering a list changes a curve's marker number but not its colour, which goes by curve.
std::vector<int> CLoggedDataChart::ModeCurves(int mode)
{
    switch (mode) {
    case 0: return {CurveDp};
    case 1: return {CurveFlow, CurveDp};
    case 2: return {CurveT1, CurveT2};
    case 3: return {CurveDp, CurveT1, CurveT2};
    case 4: return {CurveFlow, CurveT1, CurveT2, CurveDp};
    case 5: return {CurveDT, CurveT1, CurveT2};
    case 6: return {CurvePower, CurveFlow, CurveDp, CurveDT, CurveT1, CurveT2};
    default: return {};
    }
}

int CLoggedDataChart::CurveChannel(int curve) { return LdcCurveDef(curve).channel; }
int CLoggedDataChart::CurveQuantity(int curve) { return LdcCurveDef(curve).quantity; }
QColor CLoggedDataChart::CurveColor(int curve) { return LdcCurveDef(curve).color; }
bool CLoggedDataChart::CurveWholeUnits(int curve) { return LdcCurveDef(curve).wholeUnits; }

QString CLoggedDataChart::AxisTitle(int curve) const
{
    const int quantity = CurveQuantity(curve);
    const QString unit = m_pUnits ? m_pUnits->GetDefaultUnitName(quantity) : CreateUnitDB().GetDefaultUnitName(quantity);
    return LdcText(LdcCurveDef(curve).axisName) + QStringLiteral(" [") + unit + u']';
}

int CLoggedDataChart::CurveOfSeries(int series) const
{
    const std::vector<int> curves = ModeCurves(m_iMode);
    return series >= 0 && series < int(curves.size()) ? curves[size_t(series)] : -1;
}

int CLoggedDataChart::SeriesOfCurve(int curve) const
{
    const std::vector<int> curves = ModeCurves(m_iMode);
    const auto it = std::find(curves.begin(), curves.end(), curve);
    return it == curves.end() ? -1 : int(it - curves.begin());
}

bool CLoggedDataChart::IsAvailable(int curve) const
{
    // The temperatures answer from flags that FillSeries sets from the record, because modes 2 to
    // 4 list both T1 and T2 but hold only one; the other curves just need a place in the mode.
    if (curve == CurveT1)
        return m_bT1Available;
    if (curve == CurveT2)
        return m_bT2Available;
    return SeriesOfCurve(curve) >= 0;
}

// ---- Loading ------------------------------------------------------------------------------

void CLoggedDataChart::LoadLog(const CLog* log)
{
    if (!log)
        return;
    // Record and mode must be in place before InitShownCurves, which reads both, and the chart
    // must be emptied before the layout and the series are added to it.
    m_pLog = log;
    m_iMode = log->GetMode();
    InitShownCurves();
    ClearChart();
    // Only the length of the span counts, not the calendar day: 86399 s divides to 0 and shows
    // times alone even across midnight, while 86400 s gives 1 and leaves m_bDate as it is.
    const int n = log->GetPointCount();
    // A record shorter than a whole day shows times alone, and so do the next ones until the
    // user switches the labels back.
    if (n > 0 && log->GetPointTime(0).secsTo(log->GetPointTime(n - 1)) / 86400 == 0)
        m_bDate = false;
    InitChartLayout();
    const int k = int(ModeCurves(m_iMode).size());
    for (int i = 0; i < k; ++i)
        AddLogSeries(i);
    Refresh();
    m_iCursorTool = AddCursorTool(0);
    SetCursorActive(m_bCursor);
}

void CLoggedDataChart::ForgetLog()
{
    m_pLog = nullptr;
    m_iMode = kNoMode;
    m_arShown.fill(false);
    m_bT1Available = m_bT2Available = false;
    ClearChart();
}

void CLoggedDataChart::InitShownCurves()
{
    m_arShown.fill(false);
    const bool newer = m_pLog && m_pLog->GetInstrumentType() == 1;
    // Modes 2 to 4 raise both temperature flags here; FillSeries, which runs later in the load,
    // lowers the one the record lacks.
    switch (m_iMode) {
    case 0: m_arShown[CurveDp] = true; break;
    case 1: m_arShown[CurveFlow] = true; m_arShown[CurveDp] = newer; break;
    case 2: m_arShown[CurveT1] = m_arShown[CurveT2] = true; break;
    case 3: m_arShown[CurveDp] = m_arShown[CurveT1] = m_arShown[CurveT2] = true; break;
    case 4: m_arShown[CurveFlow] = m_arShown[CurveT1] = m_arShown[CurveT2] = true; m_arShown[CurveDp] = newer; break;
    case 5: m_arShown[CurveT1] = m_arShown[CurveT2] = m_arShown[CurveDT] = true; break;
    // Only the three curves of the upper group start visible, so a power record opens as one
    // full-height pane until Dp or a temperature is switched on.
    case 6: m_arShown[CurveFlow] = m_arShown[CurveDT] = m_arShown[CurvePower] = true; break;
    default: break;
    }
}

// Expects an empty chart: ArrangeAxes places curves only when exactly kCustomAxes custom axes
// exist, so four more on top of old ones would leave the curves unplaced.
void CLoggedDataChart::InitChartLayout()
{
    QChart* c = chart();
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    c->setPlotAreaBackgroundBrush(QColor(192, 192, 192));
    c->setPlotAreaBackgroundVisible(true);
    SetZoomDirection(m_b2DZoom ? ZoomBoth : ZoomHorizontal);
    // Custom 0 and 3 on the right, 1 and 2 on the left; none draws a grid.
    for (bool otherSide : {true, false, false, true}) {
        CChartAxis* axis = Custom(AddCustom(otherSide));
        LdcSetBoldTitle(axis->QtAxis());
        axis->QtAxis()->setGridLineVisible(false);
    }
    LdcSetBoldTitle(Left()->QtAxis());
    LdcSetBoldTitle(Right()->QtAxis());
    Right()->QtAxis()->setGridLineVisible(false);
    SetDateTimeFormat(m_bDate ? kLdcDateFormat : kLdcTimeFormat, true);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setVisible(m_bLegend);
}

int CLoggedDataChart::AddLogSeries(int index)
{
    // FillSeries and PlaceCurve later address a series by its position in ModeCurves, so LoadLog
    // must add them in that order to an empty chart for s to equal index.
    const int s = AddSeries();
    Series(s)->setColor(CurveColor(CurveOfSeries(index)));
    SetSeriesPointer(s, index + 1, kLdcPointerSize, m_bMarkers);
    return s;
}

void CLoggedDataChart::Refresh()
{
    if (!m_pLog)
        return;
    // Filling comes first: it converts the values into the user's units and collects the extremes.
    // After a change of unit, ArrangeAxes alone would put new unit names beside old numbers.
    FillSeries();
    ArrangeAxes();
    RelabelTemperatureCommands();
}

// Needs a record, since m_pLog is read without a test; Refresh makes sure of one before it calls.
void CLoggedDataChart::RelabelTemperatureCommands() const
{
    CMainFrame* frame = GetMainFrame();
    CMFCRibbonBarEx* bar = frame ? frame->GetRibbonBar() : nullptr;
    if (!bar)
        return;
    const bool instrument = m_pLog->GetInstrumentType() != 0;
    const struct {
        int command, text, tip;
    } labels[] = {{9040, instrument ? 10060 : 23148, instrument ? 10116 : 23149},
                  {9041, instrument ? 10061 : 23150, instrument ? 10117 : 23151}};
    for (const auto& l : labels) {
        CRibbonBaseElement* element = bar->FindByID(l.command);
        if (auto* check = dynamic_cast<CRibbonCheckBox*>(element))
            check->GetCheckBox()->setText(LdcText(l.text));
        if (element)
            CMainFrame::SetElementTips(element, l.tip);
    }
}

void CLoggedDataChart::FillSeries()
{
    const int n = m_pLog->GetPointCount();
    m_arMax.fill(kNoMaximum);
    m_arMin.fill(kNoMinimum);
    std::vector<double> times(size_t(std::max(n, 0)));
    for (int k = 0; k < n; ++k)
        times[size_t(k)] = double(m_pLog->GetPointSeconds(k));
    const std::vector<int> curves = ModeCurves(m_iMode);
    for (int i = 0; i < int(curves.size()); ++i) {
        const int channel = CurveChannel(curves[size_t(i)]);
        const int quantity = CurveQuantity(curves[size_t(i)]);
        std::vector<double> at, values;
        at.reserve(times.size());
        values.reserve(times.size());
        // A sample without a value leaves no point: the curve goes from its neighbour to the next
        // one; a channel shorter than the record ends its curve early.
        for (int k = 0; k < n; ++k) {
            // Each k makes one read before any test can skip it, which keeps the log's own read
            // position in step with times[k]. A failed read, a NaN or an infinity drops the point,
            // so it reaches neither the curve nor the extremes.
            double v = 0;
            if (!(k == 0 ? m_pLog->GetFirstValue(channel, &v, 0) : m_pLog->GetNextValue(channel, &v)) || !std::isfinite(v))
                continue;
            at.push_back(times[size_t(k)]);
            values.push_back(ConvertSIToUser(quantity, v));
            UpdateRange(values.back(), i);
        }
        AddArray(i, at, values);
    }
    m_bT1Available = m_bT2Available = true;
    // Modes 2 to 4 hold one temperature.
    if (m_iMode >= 2 && m_iMode <= 4) {
        // This runs on every Refresh, so a shown flag raised for the temperature the record lacks
        // does not outlast the next fill.
        const bool onT1 = m_pLog->IsTempOnT1();
        (onT1 ? m_bT2Available : m_bT1Available) = false;
        m_arShown[onT1 ? CurveT2 : CurveT1] = false;
    }
}

void CLoggedDataChart::UpdateRange(double value, int series)
{
    const int curve = CurveOfSeries(series);
    if (curve < 0)
        return;
    m_arMin[size_t(curve)] = std::min(m_arMin[size_t(curve)], value);
    m_arMax[size_t(curve)] = std::max(m_arMax[size_t(curve)], value);
}

// ---- Scales -------------------------------------------------------------------------------

void CLoggedDataChart::ScaleAxis(CChartAxis* axis, double min, double max, bool wholeUnits)
{
    // A curve without a value has no extremes: its axis shows 0.
    if (min > max)
        min = max = 0;
    // With values from 1 to 41 the margin is 2: low would be -1 but becomes 0, as no value is
    // negative, and high is 43. m_dMargin keeps the margin of the axis this method scaled last.
    const double margin = (max - min) * kLdcMarginShare;
    m_dMargin = margin;
    axis->m_bAutomatic = false;
    double low = min - margin;
    if (low < 0 && min >= 0)
        low = 0;
    double high = max + margin;
    // Rounding goes outwards so that no value is cut off: 18.4 to 24.4 gives 18.1 and 24.7,
    // widened to 18 and 25.
    if (wholeUnits) {
        low = std::floor(low);
        high = std::ceil(high);
    }
    axis->m_dMinimum = low;
    axis->m_dMaximum = high;
}

void CLoggedDataChart::ScaleTemperatureAxes(CChartAxis* shown, CChartAxis* hidden)
{
    double min1 = m_arMin[CurveT1], max1 = m_arMax[CurveT1];
    double min2 = m_arMin[CurveT2], max2 = m_arMax[CurveT2];
    // A temperature without a value takes the other's extremes.
    if (min1 > max1)
        min1 = min2, max1 = max2;
    if (min2 > max2)
        min2 = min1, max2 = max1;
    if (min1 > max1)
        min1 = max1 = min2 = max2 = 0;
    // The margin comes from the joint range, so both curves get the same one: T1 from 20 to 60 and
    // T2 from 10 to 50 span 50, the margin is 2.5, and the limits 7.5 and 62.5 round out to 7 and
    // 63.
    const double margin = (std::max(max1, max2) - std::min(min1, min2)) * kLdcMarginShare;
    hidden->m_bTicksVisible = false;
    hidden->m_bLabelsVisible = false;
    double low = std::min(min1 - margin, min2 - margin);
    if (min1 >= 0 && min2 >= 0 && (min1 - margin < 0 || min2 - margin < 0))
        low = 0;
    const double high = std::ceil(std::max(max1 + margin, max2 + margin));
    low = std::floor(low);
    for (CChartAxis* axis : {shown, hidden}) {
        axis->m_bAutomatic = false;
        axis->m_dMinimum = low;
        axis->m_dMaximum = high;
    }
}

// ---- Layout -------------------------------------------------------------------------------

void CLoggedDataChart::PlaceCurve(int curve, CChartAxis* axis)
{
    // Callers may pass -1, a curve the mode lacks, or no axis; each of these is skipped here,
    // which lets them use ArrangeUpTo3 without a third axis.
    const int s = SeriesOfCurve(curve);
    if (s < 0 || !axis)
        return;
    SetSeriesVerticalAxis(s, axis);
    axis->QtAxis()->setLinePenColor(Series(s)->color());
    axis->QtAxis()->setTitleText(AxisTitle(curve));
    ScaleAxis(axis, m_arMin[size_t(curve)], m_arMax[size_t(curve)], CurveWholeUnits(curve));
}

void CLoggedDataChart::PlaceTemperaturePair(CChartAxis* t1Axis, CChartAxis* t2Axis, bool t1Shows)
{
    // Called for modes 5 and 6 only, whose lists hold both T1 and T2, so neither series index can
    // be -1 and no test is made.
    SetSeriesVerticalAxis(SeriesOfCurve(CurveT1), t1Axis);
    SetSeriesVerticalAxis(SeriesOfCurve(CurveT2), t2Axis);
    t1Axis->QtAxis()->setLinePenColor(CurveColor(CurveT1));
    t2Axis->QtAxis()->setLinePenColor(CurveColor(CurveT2));
    CChartAxis* shown = t1Shows ? t1Axis : t2Axis;
    CChartAxis* hidden = t1Shows ? t2Axis : t1Axis;
    shown->QtAxis()->setTitleText(AxisTitle(CurveT1));
    hidden->QtAxis()->setTitleText(QString());
    ScaleTemperatureAxes(shown, hidden);
}

void CLoggedDataChart::ArrangeUpTo3(const std::vector<int>& shown, CChartAxis* first, CChartAxis* second,
                                    CChartAxis* third, int thirdCurve)
{
    // One curve on the first axis, two on the first and second, three with thirdCurve on the
    // third axis and the other two in order on the first and second.
    if (shown.size() < 3) {
        for (size_t i = 0; i < shown.size(); ++i)
            PlaceCurve(shown[i], i == 0 ? first : second);
        return;
    }
    // With {Flow, T1, Dp} and Dp as thirdCurve, rest is {Flow, T1}: Flow goes on the first axis
    // and T1 on the second. At least two entries remain, as three different curves came in and at
    // most one is left out.
    std::vector<int> rest;
    for (int c : shown)
        if (c != thirdCurve)
            rest.push_back(c);
    PlaceCurve(rest[0], first);
    PlaceCurve(rest[1], second);
    PlaceCurve(thirdCurve, third);
}

void CLoggedDataChart::ArrangeMode5()
{
    const bool dt = m_arShown[CurveDT], t1 = m_arShown[CurveT1], t2 = m_arShown[CurveT2];
    if (t1 && t2) {
        // With DT on the left, the temperatures are read on the right; T2's own axis, custom 1, is
        // on the left but shows no labels. Without DT the pair moves to the left axis, with custom
        // 0 as the hidden partner.
        if (dt) {
            PlaceCurve(CurveDT, Left());
            PlaceTemperaturePair(Right(), Custom(1), true);
        } else {
            PlaceTemperaturePair(Left(), Custom(0), true);
        }
        return;
    }
    std::vector<int> shown;
    for (int c : {CurveDT, CurveT1, CurveT2})
        if (m_arShown[size_t(c)])
            shown.push_back(c);
    ArrangeUpTo3(shown, Left(), Right(), nullptr, -1);
}

void CLoggedDataChart::ArrangePower()
{
    std::vector<int> upper;
    for (int c : {CurvePower, CurveFlow, CurveDT})
        if (m_arShown[size_t(c)])
            upper.push_back(c);
    // Power, Flow and DT together: Power left, DT right, Flow on custom 0.
    if (upper.size() == 3) {
        PlaceCurve(CurvePower, Left());
        PlaceCurve(CurveDT, Right());
        PlaceCurve(CurveFlow, Custom(0));
    } else {
        ArrangeUpTo3(upper, Left(), Right(), nullptr, -1);
    }
    // The lower group has custom 1 and 2 on the left and 3 on the right. The pair is read on
    // custom 3 while T1 uses the hidden custom 1, which leaves custom 2 to Dp; a single
    // temperature takes custom 2 when Dp is off.
    const bool dp = m_arShown[CurveDp], t1 = m_arShown[CurveT1], t2 = m_arShown[CurveT2];
    if (t1 && t2)
        PlaceTemperaturePair(Custom(1), Custom(3), false);
    if (dp)
        PlaceCurve(CurveDp, Custom(2));
    if (t1 != t2)
        PlaceCurve(t1 ? CurveT1 : CurveT2, dp ? Custom(3) : Custom(2));
    // The split is made only when both groups have a curve. With m_dPaneSplit at 50 the upper axes
    // run from 0 to 50 and the lower ones from 50 to 100; a group on its own keeps the full height
    // set in ArrangeAxes.
    const bool lower = dp || t1 || t2;
    if (!upper.empty() && lower) {
        for (CChartAxis* axis : {Left(), Right(), Custom(0)})
            axis->m_dEndPosition = m_dPaneSplit;
        for (int i = 1; i < kCustomAxes; ++i)
            Custom(i)->m_dStartPosition = m_dPaneSplit;
    }
}

QString CLoggedDataChart::SeriesTitle(int curve) const
{
    switch (curve) {
    case CurveT1: return LdcText(m_pLog && m_pLog->GetInstrumentType() != 0 ? kLdcTempT1 : kLdcTemperature);
    case CurveT2: return LdcText(kLdcTempT2);
    default: return LdcText(LdcCurveDef(curve).axisName);
    }
}

void CLoggedDataChart::ArrangeFlowDpTemperature()
{
    // Flow, Dp, T in that order of precedence: one curve left, two left and right; all three
    // put T right and Dp on custom 0.
    std::vector<int> shown;
    for (int c : {CurveFlow, CurveDp, CurveT1, CurveT2})
        if (m_arShown[size_t(c)] && SeriesOfCurve(c) >= 0)
            shown.push_back(c);
    // shown keeps the order Flow, Dp, temperature, so with Flow, Dp and T1 entry 2 is T1; the
    // reordered list then puts Flow left, T1 right and Dp on custom 0.
    if (shown.size() == 3)
        ArrangeUpTo3({CurveFlow, shown[2], CurveDp}, Left(), Right(), Custom(0), CurveDp);
    else
        ArrangeUpTo3(shown, Left(), Right(), nullptr, -1);
}

void CLoggedDataChart::ArrangeAxes()
{
    // 1. Every axis over the whole height, automatic, labelled.
    std::vector<CChartAxis*> axes{Left(), Right()};
    for (int i = 0; i < CustomCount(); ++i)
        axes.push_back(Custom(i));
    // The reset undoes the last arrangement, which may have hidden a temperature axis or cut the
    // height into two panes; the later steps set only what differs.
    for (CChartAxis* axis : axes) {
        axis->m_dStartPosition = 0;
        axis->m_dEndPosition = 100;
        axis->m_bAutomatic = true;
        axis->m_bLabelsVisible = axis->m_bTicksVisible = true;
    }
    // 2. Active series and their titles.
    const std::vector<int> curves = ModeCurves(m_iMode);
    std::vector<int> shown;
    // Hidden curves keep their points and are only made inactive, so a toggle needs no new read of
    // the record.
    for (int s = 0; s < int(curves.size()) && s < SeriesCount(); ++s) {
        const int curve = curves[size_t(s)];
        SetSeriesActive(s, m_arShown[size_t(curve)]);
        Series(s)->setName(SeriesTitle(curve));
        if (m_arShown[size_t(curve)])
            shown.push_back(curve);
    }
    // 3. The shown curves on their axes.
    if (CustomCount() == kCustomAxes) {
        switch (m_iMode) {
        case 0:
        case 2:
            // The left axis is titled even while its curve is hidden.
            Left()->QtAxis()->setTitleText(AxisTitle(m_iMode == 0 ? CurveDp : CurveT1));
            ArrangeUpTo3(shown, Left(), Right(), nullptr, -1);
            break;
        case 1:
        case 3:
        case 4: ArrangeFlowDpTemperature(); break;
        case 5: ArrangeMode5(); break;
        case 6: ArrangePower(); break;
        default: break;
        }
    }
    // 4. The standard axes keep the limits set.
    Left()->m_bAutomatic = false;
    Right()->m_bAutomatic = false;
    ApplyAxes();
}

// ---- Toggles and zoom ---------------------------------------------------------------------

void CLoggedDataChart::Toggle(int curve)
{
    m_arShown[size_t(curve)] = !m_arShown[size_t(curve)];
    if (m_pLog)
        ArrangeAxes();
}

void CLoggedDataChart::ToggleCursor()
{
    m_bCursor = !IsCursorActive();
    SetCursorActive(m_bCursor);
}

void CLoggedDataChart::ToggleZoomDirection()
{
    m_b2DZoom = GetZoomDirection() == ZoomHorizontal;
    SetZoomDirection(m_b2DZoom ? ZoomBoth : ZoomHorizontal);
}

void CLoggedDataChart::ToggleLegend()
{
    m_bLegend = !chart()->legend()->isVisible();
    chart()->legend()->setVisible(m_bLegend);
}

void CLoggedDataChart::ToggleMarkers()
{
    m_bMarkers = !m_bMarkers;
    for (int s = 0; s < SeriesCount(); ++s)
        SetSeriesPointer(s, s + 1, kLdcPointerSize, m_bMarkers);
}

void CLoggedDataChart::SetDateShown(bool shown)
{
    m_bDate = shown;
    SetDateTimeFormat(shown ? kLdcDateFormat : kLdcTimeFormat, true);
}

void CLoggedDataChart::ZoomInTime()
{
    if (!m_pLog)
        return;
    // Pixels grow downwards, so the maximum gives the top edge y1. At least one pixel of height is
    // kept for an axis whose limits coincide.
    const int y1 = CalcYPosValue(Left(), Left()->m_dMaximum);
    const int y2 = CalcYPosValue(Left(), Left()->m_dMinimum);
    const int w = width();
    ZoomRect(QRect(w / 5, y1, w - w / 5 - w / 5, std::max(1, y2 - y1)));
}

void CLoggedDataChart::ZoomOutTime()
{
    if (!m_pLog)
        return;
    const int y1 = CalcYPosValue(Left(), Left()->m_dMaximum);
    const int y2 = CalcYPosValue(Left(), Left()->m_dMinimum);
    const int w = width();
    // A widget 1000 pixels wide gives x -200 and width 1400, so the rectangle reaches past both
    // sides and the time range grows.
    ZoomRect(QRect(-w / 5, y1, w + w / 5 + w / 5, std::max(1, y2 - y1)));
}

void CLoggedDataChart::ZoomCustomAxes(double percent)
{
    const int used = m_iMode == 4 || m_iMode == 5 ? 2 : m_iMode == 6 ? kCustomAxes : 0;
    for (int i = 0; i < used && i < CustomCount(); ++i)
        ZoomAxis(Custom(i), percent);
    ApplyAxes();
}
