#pragma once
// CSSheetQuickMeas: the quick measurements of the hand-held instruments ("QUICKMEAS_TAB"), one
// row a measurement, under group headings (Information, Circuit, Diff. Pressure, Flow,
// Temperature, Power). A measurement chain is listed whole, its later rows linked to the row
// above; only measurements inside the frame's date range for quick measurements are listed,
// each chain kept or dropped whole from where it falls outside. Columns that no row fills are
// hidden; the Information and Circuit groups collapse to their key columns and the groups the
// user expanded stay expanded across refills. Printed and exported sheets show every non-empty
// column.
//
// Invariant: a fill turns drawing off first and on at its end and empties the measurements
// listed; the sheet reads the project database and writes nothing. GUI thread only.

#include "reports/views/reportsheets.h"

#include <vector>

class CWaterChar;

// What the sheet reads of a quick measurement (the instrument exchange's CDS_HydroModX records
// of "QUICKMEAS_TAB"); values in base units (Pa, m3/s, degrees Celsius, K, W), -273.15 for an
// unknown temperature.
class CQuickMeas {
public:
    // Measurement type bits at location 1.
    enum : int { QMDp = 1, QMFlow = 2, QMTemp = 4, QMPower = 8 };
    // The measured valve: 0 a catalogue product, 1 a balancing-valve record described by its Kv,
    // 2 a balancing-valve record of another maker's valve; -1 none.
    enum : int { ValveNone = -1, ValveProduct = 0, ValveKv = 1, ValveOtherMaker = 2 };

    virtual ~CQuickMeas() = default;
    // Seconds since 1970 (UTC); -1 when the record has no valid date.
    virtual qint64 GetMeasDateTime() const = 0;
    virtual QString GetReference() const { return QString(); }
    virtual QString GetDescription() const { return QString(); }
    // The fluid; null when the record has none.
    virtual const CWaterChar* GetWaterChar() const { return nullptr; }
    // 0 to 2 a measured temperature, 3 the fluid's, -1 none.
    virtual int GetRefTempIndex() const { return -1; }
    virtual int GetQMType() const = 0;
    bool HasQMType(int bits) const { return (GetQMType() & bits) != 0; }

    // The valve at location 1, else the control valve.
    virtual int GetValveKind() const { return ValveNone; }
    // Kind 0 and a kind 2 of another maker: the product's name; kind 1: empty.
    virtual QString GetProductName() const { return QString(); }
    // Kinds 1 and 2: the record describes the valve by its Kv (a balancing-valve record).
    virtual bool IsBvRecord() const { return false; }
    // Kind 0: the characteristic's Kv at the setting (-1 when the characteristic gives none);
    // kinds 1 and 2: the record's Kv. m3/h at 1 bar.
    virtual double GetKv() const { return 0; }
    // The product's Kv signal; -1 (or 0 for another maker's valve) when it has none.
    virtual double GetKvSignal() const { return -1; }
    virtual QString GetSettingText() const { return QString(); }
    // The valve's measured flow as a percentage of the design flow; 0 unknown.
    virtual double GetFlowRatio() const { return 0; }

    virtual double GetMeasDp() const { return 0; }
    virtual double GetMeasFlow() const { return 0; }
    // The design flow.
    virtual double ComputeFlow() const { return 0; }
    // Measured temperature n (0 to 2).
    virtual double GetMeasTemperature(int n) const { (void)n; return -273.15; }
    // The temperatures (0 to 2) of the difference's two roles; 4 none.
    virtual int GetTempIndex(int role) const { (void)role; return 4; }
    virtual double GetMeasDT() const { return 0; }
    virtual double GetPower() const { return 0; }
    // The next measurement of its chain; null at its end.
    virtual const CQuickMeas* GetNextInChain() const { return nullptr; }
};

// The measurement an object of the table is, else null.
inline const CQuickMeas* AsQuickMeas(const CData* object) { return dynamic_cast<const CQuickMeas*>(object); }
// The measurement's time as the ribbon's period counts it (days from 30 December 1899); a
// measurement without a valid date counts at 1 January 1970.
double QuickMeasDays(const CQuickMeas& m);

// The flow-deviation range of the Flow heading from the lowest and highest ratio (percent):
// "-5.0% / 10.0%", one number when both are equal.
QString FlowDeviationRangeText(double lowest, double highest);

class CSSheetQuickMeas : public CReportSheet {
    Q_OBJECT
public:
    enum Group : int { GroupCircuit, GroupDp, GroupFlow, GroupTemperature, GroupPower, GroupCount };
    static constexpr int kColumns = 25;
    static constexpr int kButtonRow = 5;
    static constexpr int kFirstRow = 8;
    static constexpr int kAllGroupsButton = 1;
    static constexpr int kInformationButton = 6;
    static constexpr int kCircuitButton = 12;
    // The longest chain followed.
    static constexpr int kChainLimit = 1000;

    explicit CSSheetQuickMeas(QWidget* parent = nullptr);
    // CSSheet::Create, the sheet defaults, pattern 5 centred, option 29 off, grid type 3.
    int Create(quint32 style, const QRect& rect, QWidget* parent, int id) override;
    // Fills the sheet: the view (both off), the workbook export or the print of the listed
    // measurements (all when empty). False without a measurement.
    bool Init(bool exportFlag, bool print, const std::vector<const CQuickMeas*>* list = nullptr);
    // As the shared fit; the width is kept for the re-fit after a click.
    void FitColumns(int widthInPixels) override;
    // A click on a button of row 5 expands or collapses its groups; other cells do nothing.
    void OnButtonClick(int col, int row);
    bool IsGroupHidden(Group group) const { return m_bGroupHidden[group]; }
    // The button columns of the groups the user expanded.
    const QList<int>& ExpandedGroups() const { return m_ExpandedGroups; }
    int GetLastRow() const { return m_iLastRow; }

private:
    void WriteHead(bool print, int count);
    int AddMeasurement(const CQuickMeas* m);
    void WriteMeasurement(int row, const CQuickMeas& m, bool continuation);
    void WriteValve(int row, const CQuickMeas& m);
    void WriteTemperatures(int row, const CQuickMeas& m);
    void ApplyCommonFluid();
    void ApplyFlowDeviationRange();
    void HideEmptyColumns();
    void ApplyColumnWidths();
    void WriteGroupHeadings();
    void Layout();
    bool InDateRange(const CQuickMeas& m) const;

    QVector<const CQuickMeas*> m_Records; // of "QUICKMEAS_TAB", in ID order
    std::vector<const CQuickMeas*> m_Listed;
    QList<int> m_ExpandedGroups;
    bool m_bGroupHidden[GroupCount] = {};
    int m_iLastRow = 7;
    int m_iMeasurementCount = 0;
    double m_dFittedWidth = 0;
    bool m_bPrint = false;
};
