/*
 * Lets the workbook writer read a grid through the IXlsxGrid interface and hands the grid
 * component a writer built on it. WriteBook wraps the grid in a CGridXlsxSource and passes that to
 * a CXlsxWriter. Cell queries go to the sheet chosen last with SelectSheet, so a sheet must be
 * selected before its cells are read. Where the grid is a CSSheet, font sizes and range sizes come
 * from it; a bare grid has them worked out here.
 */
#include "selprod/grid/gridworkbook.h"

#include "platform/ui/gridpictures.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "selprod/xlsxwriter.h"
#include "ui/ssheet.h"

#include <QColor>

namespace {

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
quint32 Bgr(quint32 colorref, bool back)
{
    const QColor c = GridResolveColor(colorref, back);
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The writer's alignment codes (horizontal 2 right, 4 centre; vertical 1 centre, 4 bottom) from
// a cell type's style word: static text keeps them in its low bits, the other types in the
// edit form.
void AlignmentCodes(const CGridCellType& type, int* h, int* v)
{
    // Three bits each: a style of 12 gives 12 & 7 = 4 and 12 >> 3 = 1, centred both ways. In the
    // edit form below, right wins over centre and vertical centre over bottom when both bits are
    // set.
    if (type.Type == SS_TYPE_STATICTEXT) {
        *h = int(type.Style & 7);
        *v = int((type.Style >> 3) & 7);
        return;
    }
    *h = (type.Style & 0x400000) ? 2 : (type.Style & 0x200000) ? 4 : 0;
    *v = (type.Style & 0x20000) ? 1 : (type.Style & 0x40000) ? 4 : 0;
}

} // namespace

CGridXlsxSource::CGridXlsxSource(TSpread& grid) : m_Grid(grid), m_pSheet(dynamic_cast<CSSheet*>(&grid)) {}

int CGridXlsxSource::SheetCount() { return SSGetSheetCount(&m_Grid); }
bool CGridXlsxSource::SheetVisible(int sheet) { return SSGetSheetVisible(&m_Grid, sheet); }
void CGridXlsxSource::SelectSheet(int sheet)
{
    // Remembered only when the grid accepted the change, because RangePixels reads the lines of
    // m_iSheet directly and must stay on the sheet the other calls use.
    if (SSSetSheet(&m_Grid, sheet))
        m_iSheet = sheet;
}
int CGridXlsxSource::Cols() { return SSGetMaxCols(&m_Grid); }
int CGridXlsxSource::Rows() { return SSGetMaxRows(&m_Grid); }

QString CGridXlsxSource::SheetName(int sheet)
{
    QString name;
    SSGetSheetName(&m_Grid, sheet, &name);
    return name;
}

double CGridXlsxSource::ColWidth(int col)
{
    double width = 0;
    SSGetColWidth(&m_Grid, col, &width);
    return width;
}

bool CGridXlsxSource::ColHidden(int col)
{
    // A column sized to nothing is as unseen on screen as a hidden one.
    double width = 0;
    // A width that cannot be read does not make the column hidden.
    return SSIsColHidden(&m_Grid, col) || (SSGetColWidth(&m_Grid, col, &width) && width <= 0);
}

double CGridXlsxSource::RowHeight(int row)
{
    double height = 0;
    SSGetRowHeight(&m_Grid, row, &height);
    return height;
}

CXlsxSpan CGridXlsxSource::Span(int col, int row)
{
    CXlsxSpan span;
    // On failure the span is reset, so no partly filled result gets out.
    if (!SSGetCellSpan(&m_Grid, col, row, &span.Col, &span.Row, &span.Cols, &span.Rows))
        span = {};
    return span;
}

CXlsxLook CGridXlsxSource::Look(int col, int row)
{
    CXlsxLook look;
    quint32 back = SS_COLOR_DEFAULT, fore = SS_COLOR_DEFAULT;
    SSGetColor(&m_Grid, col, row, &back, &fore);
    look.Back = Bgr(back, true);
    look.Fore = Bgr(fore, false);
    // Asks for the font index alone. A negative one has no entry in the cache, so the look is then
    // not bold and the size comes from the CSSheet, or is -1 for a bare grid.
    const int font = SSGetFont(&m_Grid, col, row, nullptr);
    if (font >= 0) {
        const CFontLook& f = FontLook(font, col, row);
        look.Bold = f.Bold;
        look.FontSize = f.Size;
    } else {
        look.Bold = false;
        look.FontSize = m_pSheet ? m_pSheet->GetCellFontSize(col, row) : -1;
    }
    quint32 colour = 0;
    SSGetBorder(&m_Grid, col, row, &look.Sides, &look.BorderStyle, &colour);
    CGridCellType type;
    if (SSGetCellType(&m_Grid, col, row, &type))
        AlignmentCodes(type, &look.HAlign, &look.VAlign);
    return look;
}

// The cell serves only as a sample the first time its font index turns up; later cells with that
// index get the stored look. The reference holds until a call with a higher index enlarges the
// vector, so use it at once.
const CGridXlsxSource::CFontLook& CGridXlsxSource::FontLook(int font, int col, int row)
{
    if (size_t(font) >= m_FontLooks.size())
        m_FontLooks.resize(size_t(font) + 1);
    CFontLook& f = m_FontLooks[size_t(font)];
    if (f.Known)
        return f;
    // The cell's font is the one of that index.
    QFont qfont;
    SSGetFont(&m_Grid, col, row, &qfont);
    f.Known = true;
    f.Bold = qfont.bold();
    // A font sized in pixels has no point size, and -1 is kept for it.
    if (m_pSheet)
        f.Size = m_pSheet->GetCellFontSize(col, row);
    else
        f.Size = qfont.pointSizeF() > 0 ? qfont.pointSizeF() : -1;
    return f;
}

bool CGridXlsxSource::IsPicture(int col, int row)
{
    CGridCellType type;
    return SSGetCellType(&m_Grid, col, row, &type) && type.Type == SS_TYPE_PICTURE;
}

QImage CGridXlsxSource::Picture(int col, int row)
{
    CGridCellType type;
    if (!SSGetCellType(&m_Grid, col, row, &type) || type.Type != SS_TYPE_PICTURE)
        return {};
    const QPixmap* picture = GridPicture(type.Picture);
    // A picture cell whose picture is not found gives a null image.
    return picture ? picture->toImage() : QImage();
}

QString CGridXlsxSource::Text(int col, int row)
{
    QString text;
    SSGetData(&m_Grid, col, row, &text);
    return text;
}

QSize CGridXlsxSource::RangePixels(int col1, int row1, int col2, int row2)
{
    if (m_pSheet) {
        const CSheetRect rect = m_pSheet->GetRangeSizeInPixels(col1, row1, col2, row2);
        return {rect.Width(), rect.Height()};
    }
    // A bare grid: the lines' extents (hidden ones take none).
    const CGridSheet& sheet = m_Grid.SheetAt(m_iSheet - 1);
    int w = 0, h = 0;
    // Lines count from 1 and those past the sheet's end add nothing: columns 2 to 3 with extents
    // 40 and 60 give 100. A range starting below 1 gives 0, as the loop ends at once.
    for (int c = col1; c >= 1 && c <= col2 && c <= sheet.Cols(); ++c)
        w += sheet.ColLines()[size_t(c)].Extent();
    for (int r = row1; r >= 1 && r <= row2 && r <= sheet.Rows(); ++r)
        h += sheet.RowLines()[size_t(r)].Extent();
    return {w, h};
}

bool CGridWorkbookWriter::WriteBook(TSpread& grid, const QString& path, int flags)
{
    (void)flags;
    // Declared before the writer, which is given its address, so that it is destroyed after it.
    CGridXlsxSource source(grid);
    CXlsxWriter writer;
    writer.AddSheet(&source);
    return writer.Write(path);
}

void RegisterSelProdLibrary()
{
    // Static because the grid component is given its address and uses it long after this function
    // returns; a repeated call registers the same object.
    static CGridWorkbookWriter writer;
    GridRegisterXlsxWriter(&writer);
}
