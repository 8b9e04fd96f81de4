#pragma once
// CLoggedDataChart: one logged-data record (reports/views/loginfo.h) as time curves on the
// program's chart control. It decides which curves the record's logging mode has (Power, Flow,
// Dp, DT, T1, T2), their colours, markers and titles, which vertical axis each curve uses (a
// power record in two panes that share the time axis), the scales, the time labels, the cursor
// tool and the zoom.
//
// Invariant: every curve holds each point of the record once, in the user's current unit of its
// quantity; a curve's axis shows its minimum and maximum with a 5 % margin (never below 0 for a
// curve without negative values), temperatures and DT on whole units, T1 and T2 on one scale.
// The record belongs to the project database: the chart only points to it. Every operation that
// needs a record does nothing without one. GUI thread only.

#include "platform/ui/tchart.h"

#include <array>

class CLog;
class CUnitDatabase;

class CLoggedDataChart : public CTChart {
    Q_OBJECT
public:
    // Shown flags, extremes and curve definitions are indexed by this.
    enum ECurve : int { CurveFlow, CurveDp, CurveT1, CurveT2, CurveDT, CurvePower, CurveCount };
    static constexpr int kNoMode = 7;
    static constexpr double kNoMaximum = -999999;
    static constexpr double kNoMinimum = 999999;
    static constexpr int kCustomAxes = 4;
    // The switches a new chart starts with (a view answers with them before it makes its chart).
    static constexpr bool kInitialCursor = false;
    static constexpr bool kInitial2DZoom = false;
    static constexpr bool kInitialLegend = true;
    static constexpr bool kInitialDate = true;
    static constexpr bool kInitialMarkers = false;

    explicit CLoggedDataChart(QWidget* parent = nullptr);

    // Places the chart, hidden, in the rectangle of the parent and takes the unit table; false
    // without a parent.
    bool Create(const QRect& rect, QWidget* parent, int id);

    // Shows the record from scratch: curves, axes and the cursor tool made again. Null: nothing.
    void LoadLog(const CLog* log);
    // The record is forgotten (its project went): no curves, no mode.
    void ForgetLog();
    // The curves filled again, the axes arranged, the two temperature commands of the ribbon
    // relabelled for the record's instrument.
    void Refresh();
    // The shown flags applied to the series and the shown curves laid out on the axes.
    void ArrangeAxes();

    void ToggleFlow() { Toggle(CurveFlow); }
    void ToggleDp() { Toggle(CurveDp); }
    void ToggleT1() { Toggle(CurveT1); }
    void ToggleT2() { Toggle(CurveT2); }
    void ToggleDT() { Toggle(CurveDT); }
    void TogglePower() { Toggle(CurvePower); }
    void ToggleCursor();
    void ToggleZoomDirection();
    void ToggleLegend();
    void ToggleMarkers();
    // The time labels "dd/mm/yyyy hh:mm:ss" (date) or "hh:mm:ss".
    void SetDateShown(bool shown);

    // The time axis zoomed to the middle three fifths of the widget's width, or widened by a
    // fifth at each side; the vertical range stays.
    void ZoomInTime();
    void ZoomOutTime();
    // The custom axes in use (modes 4 and 5: 0 and 1; mode 6: 0 to 3) narrowed by (percent -
    // 100) % of their range at each end; the standard axes are ZoomPercent's.
    void ZoomCustomAxes(double percent);

    // Axis limits: low = min - 5 % of the range (0 when that turns negative for a non-negative
    // min), high = max + 5 %; whole units take floor and ceiling.
    void ScaleAxis(CChartAxis* axis, double min, double max, bool wholeUnits);
    // T1 and T2 on one common scale; the hidden axis shows neither ticks nor labels.
    void ScaleTemperatureAxes(CChartAxis* shown, CChartAxis* hidden);

    const CLog* GetLog() const { return m_pLog; }
    int GetMode() const { return m_iMode; }
    // The mode's curve of a series index; -1 past the mode's curves.
    int CurveOfSeries(int series) const;
    // The series index of a curve in the mode; -1 when the mode lacks it.
    int SeriesOfCurve(int curve) const;
    // The mode's curves in series order (none for an unknown mode).
    static std::vector<int> ModeCurves(int mode);
    // A curve's record channel, quantity, colour, whole-unit limits and axis title ("name [unit]").
    static int CurveChannel(int curve);
    static int CurveQuantity(int curve);
    static QColor CurveColor(int curve);
    static bool CurveWholeUnits(int curve);
    QString AxisTitle(int curve) const;

    bool IsShown(int curve) const { return m_arShown[size_t(curve)]; }
    bool IsAvailable(int curve) const;
    bool IsCursorOn() const { return m_bCursor; }
    bool Is2DZoom() const { return m_b2DZoom; }
    bool IsLegendOn() const { return m_bLegend; }
    bool IsDateShown() const { return m_bDate; }
    bool IsMarkersOn() const { return m_bMarkers; }
    double GetMargin() const { return m_dMargin; }
    double GetMinimum(int curve) const { return m_arMin[size_t(curve)]; }
    double GetMaximum(int curve) const { return m_arMax[size_t(curve)]; }
    int GetCursorToolIndex() const { return m_iCursorTool; }

private:
    void Toggle(int curve);
    void InitShownCurves();
    void InitChartLayout();
    int AddLogSeries(int index);
    void FillSeries();
    void UpdateRange(double value, int series);
    void RelabelTemperatureCommands() const;
    // The legend's name of a curve (T1's by the record's instrument).
    QString SeriesTitle(int curve) const;
    // One axis gets the curve: the series on it, its pen, title and scale.
    void PlaceCurve(int curve, CChartAxis* axis);
    // T1 and T2 shown together: one axis with the scale and the title, the other hidden.
    void PlaceTemperaturePair(CChartAxis* t1Axis, CChartAxis* t2Axis, bool t1Shows);
    void ArrangeUpTo3(const std::vector<int>& shown, CChartAxis* first, CChartAxis* second, CChartAxis* third,
                      int thirdCurve);
    void ArrangeFlowDpTemperature();
    void ArrangeMode5();
    void ArrangePower();

    CUnitDatabase* m_pUnits = nullptr;
    const CLog* m_pLog = nullptr;
    int m_iMode = kNoMode;
    int m_iCursorTool = 0;
    bool m_bCursor = kInitialCursor;
    bool m_b2DZoom = kInitial2DZoom;
    bool m_bLegend = kInitialLegend;
    bool m_bDate = kInitialDate;
    std::array<bool, CurveCount> m_arShown{};
    bool m_bMarkers = kInitialMarkers;
    bool m_bT1Available = false;
    bool m_bT2Available = false;
    double m_dPaneSplit = 50.0;
    double m_dMargin = 0;
    std::array<double, CurveCount> m_arMax{};
    std::array<double, CurveCount> m_arMin{};
};
