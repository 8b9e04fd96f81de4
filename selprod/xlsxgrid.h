#pragma once
// What the workbook writer reads of a grid: its sheets, and per sheet its sizes, spans and the
// looks and contents of each cell. The writer knows no grid component; an adapter over the
// program's grid (selprod/grid) answers these queries, tests may answer them from a table.
//
// Sheets, columns and rows count from 1; every cell query addresses the sheet chosen last with
// SelectSheet. A query outside the sheet answers the neutral value named beside it.

#include <QImage>
#include <QSize>
#include <QString>

// A span: its anchor and size in cells; Cols and Rows 0 when the cell lies in no span.
struct CXlsxSpan {
    int Col = 0, Row = 0, Cols = 0, Rows = 0;
};

// The looks of one cell. Colours are 0x00BBGGRR; alignment codes: horizontal 2 right, 4 centre,
// else left; vertical 1 centre, 4 bottom, else top. Sides: 1 left, 2 right, 4 top, 8 bottom.
struct CXlsxLook {
    quint32 Back = 0xFFFFFF;
    quint32 Fore = 0;
    double FontSize = 11; // points; -1 when the grid cannot tell, written as it is
    bool Bold = false;
    quint16 Sides = 0;
    quint16 BorderStyle = 0;
    int HAlign = 0;
    int VAlign = 0;
    bool operator==(const CXlsxLook&) const = default;
};

class IXlsxGrid {
public:
    virtual ~IXlsxGrid() = default;
    virtual int SheetCount() = 0;
    virtual bool SheetVisible(int sheet) = 0;
    // The sheet the following queries address.
    virtual void SelectSheet(int sheet) = 0;
    virtual QString SheetName(int sheet) = 0;
    virtual int Cols() = 0;
    virtual int Rows() = 0;
    // Column width in the grid's column units, row height in its row units (points).
    virtual double ColWidth(int col) = 0;
    virtual double RowHeight(int row) = 0;
    // A column the grid hides, or sizes to nothing, is hidden in the workbook and says nothing there.
    virtual bool ColHidden(int col) { (void)col; return false; }
    virtual CXlsxSpan Span(int col, int row) = 0;
    // Colours, font and alignment of the cell; borders always of the cell itself.
    virtual CXlsxLook Look(int col, int row) = 0;
    virtual bool IsPicture(int col, int row) = 0;
    // The picture of a picture cell; a null image when it cannot be read.
    virtual QImage Picture(int col, int row) = 0;
    virtual QString Text(int col, int row) = 0;
    // Width and height in pixels of the range (hidden lines count 0).
    virtual QSize RangePixels(int col1, int row1, int col2, int row2) = 0;
};
