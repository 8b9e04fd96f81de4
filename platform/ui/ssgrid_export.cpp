#include "platform/ui/gridexport.h"
#include "platform/ui/ssgrid.h"

namespace {

CXlsxWriter* s_pWriter = nullptr;

} // namespace

void GridRegisterXlsxWriter(CXlsxWriter* writer)
{
    s_pWriter = writer;
}

CXlsxWriter* GridXlsxWriter()
{
    return s_pWriter;
}

bool SSExportExcelBook(TSpread* grid, const QString& path, int flags)
{
    if (!grid || path.isEmpty() || !s_pWriter)
        return false;
    return s_pWriter->WriteBook(*grid, path, flags);
}
