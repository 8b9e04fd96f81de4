#pragma once
// The hand-off of a grid to the workbook writer. The writer belongs to the exports layer, above
// this one: an adapter over its CXlsxWriter implements IGridWorkbookWriter and registers its
// instance at start-up; SSExportExcelBook calls it. The writer reads the grid through its SS...
// calls (sheets, sizes, spans, looks, data).

#include <QString>

class TSpread;

class IGridWorkbookWriter {
public:
    virtual ~IGridWorkbookWriter() = default;
    // Writes every sheet of the grid as a workbook at path; flags as SSExportExcelBook got
    // them. False when it could not; a failed write leaves an earlier file at path as it was.
    virtual bool WriteBook(TSpread& grid, const QString& path, int flags) = 0;
};

// The registered writer (not owned; null unregisters), and the one registered now or null.
void GridRegisterXlsxWriter(IGridWorkbookWriter* writer);
IGridWorkbookWriter* GridXlsxWriter();
