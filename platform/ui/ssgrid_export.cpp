/*
 * Keeps one workbook writer for the whole program, the last one registered, and hands it the grid
 * to export; nothing here deletes it.
 */
#include "platform/ui/gridexport.h"
#include "platform/ui/ssgrid.h"

namespace {

IGridWorkbookWriter* s_pWriter = nullptr;

} // namespace

void GridRegisterXlsxWriter(IGridWorkbookWriter* writer)
{
    s_pWriter = writer;
}

IGridWorkbookWriter* GridXlsxWriter()
{
    return s_pWriter;
}

bool SSExportExcelBook(TSpread* grid, const QString& path, int flags)
{
    if (!grid || path.isEmpty() || !s_pWriter)
        return false;
    return s_pWriter->WriteBook(*grid, path, flags);
}
