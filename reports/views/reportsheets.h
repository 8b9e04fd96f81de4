#pragma once
// The grid sheets of the project overview views: general information (CSSheetGen), the network
// summary (CSSheetHMSumm) and the logged-data summary (CSSheetLDSumm). Each keeps a table of its
// column widths and the sheet width it was filled for (the reference width), so that a view can
// fit it to its client width: the data columns widened in proportion, never below their table
// widths nor below what their texts need.
//
// Invariant: a fill turns drawing off first and on at its end; a sheet keeps what it last showed
// until its next fill. They read the project database (GetProjectDatabase) and write nothing.
// GUI thread only.

#include "ui/ssheet.h"

#include <QVector>

class CData;
class CDS_HydroMod;
class CLog;
class CTable;

// The base row height of the sheets at the grid's resolution: 12.75 at 96 dots per inch.
double ReportRowHeight(const QWidget* grid);
// The duration of a logging from its first to its last point, as "01hr. 02min. 05sec.": days,
// hours and minutes only when they add something, seconds always, each number before its unit.
QString LogDurationText(qint64 seconds);
// The text of a logging mode; empty for an unknown one.
QString LogModeText(int mode);

// What the three sheets share: the width table and the fit to a client width.
class CReportSheet : public CSSheet {
    Q_OBJECT
public:
    explicit CReportSheet(int columns, QWidget* parent = nullptr);
    // Stores the width and sets it in the target grid; a column outside the table changes
    // nothing.
    virtual void SetColumnWidth(int col, double width);
    // The sheet made as wide as the width: its data columns (2 to the last) share what the
    // others leave in proportion to their table widths, each never narrower than its table width
    // nor than what its texts need (up to SS_FIT_MAX_COL_PIXELS); where they need more, the sheet
    // is wider than the width.
    virtual void FitColumns(int widthInPixels);
    double GetReferenceWidth() const { return m_dReferenceWidth; }
    double GetBaseRowHeight() const { return m_dRowHeight; }
    // True when the last fill found something to show.
    bool HasContent() const { return m_bHasContent; }
    // The grid the fill writes into (the sheet itself unless another was given).
    CSSheet* Target() { return m_pTarget ? m_pTarget : this; }

protected:
    // Drawing off, the sheet defaults, option 29 off, pattern 5 (alignment as given) over every
    // cell of cols × rows; the row height for this resolution.
    void Prepare(int cols, int rows, quint32 alignment);
    void SetWidths(const QVector<double>& widths); // columns 1 .. n
    void WriteHeadings(int row, int firstCol, const QVector<int>& textIds);

    QVector<double> m_Widths; // column 0 .. n
    double m_dReferenceWidth = 0;
    double m_dRowHeight = 12.75;
    bool m_bHasContent = false;
    CSSheet* m_pTarget = nullptr; // not owned
};

class CSSheetGen : public CReportSheet {
    Q_OBJECT
public:
    explicit CSSheetGen(QWidget* parent = nullptr);
    // The project name and the three counts; true.
    bool Init();
    // The modules holding sub-circuits below the table, at every depth (null: "PIPING_TAB").
    static int CountModules(CTable* table = nullptr);
    // The records of "LOGDATA_TAB" (its sub-tables not counted), the objects of "QUICKMEAS_TAB".
    static int CountLoggedData();
    static int CountQuickMeasurements();
};

class CSSheetHMSumm : public CReportSheet {
    Q_OBJECT
public:
    static constexpr int kHeaderRow = 4;
    explicit CSSheetHMSumm(QWidget* parent = nullptr);
    // Fills the summary into the target (null: the one stored, the sheet itself at first); with
    // hideMargin column 1 is hidden. True when the network holds a module.
    bool Init(CSSheet* target = nullptr, bool hideMargin = false);
    // One module's row; 2, or 0 without a module.
    int WriteRow(int row, const CDS_HydroMod* module);

private:
    void WriteHead();
    void WriteRows(CTable* table);
    int m_iRow = 0;
};

class CSSheetLDSumm : public CReportSheet {
    Q_OBJECT
public:
    static constexpr int kHeaderRow = 4;
    explicit CSSheetLDSumm(QWidget* parent = nullptr);
    // Fills one row per record of "LOGDATA_TAB"; printing hides column 1. True when there is one.
    bool Init(bool print = false);
    // One record's row; 2, or 0 without a record.
    int WriteRow(int row, const CLog* log);
};
