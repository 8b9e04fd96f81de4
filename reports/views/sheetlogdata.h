#pragma once
// CSSheetLogData: one logged-data record (CLog) as a list. A block of information about the
// logging (plant, module, valve, start and end, number of points, interval, lowest and highest
// values), then one row a point with its index, date, time and the channels the logging mode
// records; the channels the mode does not record are hidden and left empty.
//
// Invariant: rows keep the base height 12.75 whatever the resolution; the sheet is at least 900
// pixels wide, its columns widened in proportion when narrower at their table widths. A fill
// reads the record's values in point order with its own iteration. GUI thread only.

#include "ui/ssheet.h"

class CLog;

class CSSheetLogData : public CSSheet {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 12.75;
    static constexpr int kColumns = 10;
    static constexpr int kFirstPointRow = 12;
    static constexpr int kMinimumWidth = 900;

    explicit CSSheetLogData(QWidget* parent = nullptr);
    // CSSheet::Create, then the sheet defaults, pattern 5 centred and option 29 off.
    int Create(quint32 style, const QRect& rect, QWidget* parent, int id) override;
    // Fills the record (print hides column 1); false, the grid reset to empty, without a record
    // or without points.
    bool Init(const CLog* log, bool print);
    // The table widths × f (column 1: 2 f); hides column 1 when printing and the data columns the
    // mode does not record.
    void SetColumnWidths(const CLog* log, bool print, double f);
    // The first column from 2 at which the running width of columns 2 to 10 exceeds their total
    // × x − 1; 0 for x outside 0..1 or when none does.
    int ColumnAtFraction(double x);
    // Point i's row: the recorded channels, its index, date and time. 1; 0 without a record.
    // Rows are written in point order (the channels are read as a chain).
    int WriteRow(int row, const CLog* log, int i);
    // The sheet's width in pixels after the last fill.
    double GetWidthInPixels() const { return m_dWidth; }
    // The data columns (5 to 10) that a record's mode shows.
    static QList<int> ShownDataColumns(const CLog& log);

private:
    void WriteHeadings(const CLog& log);
    void WriteTitle(const CLog& log);
    void WriteInformation(const CLog& log);
    QString ExtremesText(const CLog& log, bool highest) const;

    double m_dWidth = 0;
};
