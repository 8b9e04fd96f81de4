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

#include "project/quickmeas.h"
#include "reports/views/reportsheets.h"

#include <vector>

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
