#pragma once
// The program's grids as the workbook writer reads them, and the writer the grid component's
// SSExportExcelBook hands its grids to. RegisterSelProdLibrary installs that writer at start-up.

#include "platform/ui/gridexport.h"
#include "selprod/xlsxgrid.h"

#include <vector>

class CSSheet;

// Reads a grid through its SS... calls; a CSSheet answers fonts and range sizes itself. The grid
// must outlive the reader; SelectSheet changes the sheet the grid's calls address.
class CGridXlsxSource : public IXlsxGrid {
public:
    explicit CGridXlsxSource(TSpread& grid);

    int SheetCount() override;
    bool SheetVisible(int sheet) override;
    void SelectSheet(int sheet) override;
    QString SheetName(int sheet) override;
    int Cols() override;
    int Rows() override;
    double ColWidth(int col) override;
    bool ColHidden(int col) override;
    double RowHeight(int row) override;
    CXlsxSpan Span(int col, int row) override;
    CXlsxLook Look(int col, int row) override;
    bool IsPicture(int col, int row) override;
    QImage Picture(int col, int row) override;
    QString Text(int col, int row) override;
    QSize RangePixels(int col1, int row1, int col2, int row2) override;

private:
    // Boldness and size of a grid font, found once per font: thousands of cells share a few.
    struct CFontLook {
        bool Known = false;
        bool Bold = false;
        double Size = -1;
    };
    const CFontLook& FontLook(int font, int col, int row);

    TSpread& m_Grid;
    CSSheet* m_pSheet; // the same grid when it is one, else null
    int m_iSheet = 1;  // the sheet chosen last
    std::vector<CFontLook> m_FontLooks; // by the grid's font index
};

// Writes a grid's visible sheets as a workbook (flags are not used).
class CGridWorkbookWriter : public IGridWorkbookWriter {
public:
    bool WriteBook(TSpread& grid, const QString& path, int flags) override;
};

// Registers the library's writer with the grid component (for the program's lifetime).
void RegisterSelProdLibrary();
