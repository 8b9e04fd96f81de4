// The worksheets of the workbook: one per visible grid sheet, every cell of its range styled.

#include "selprod/xlsxwriter.h"

#include <QBuffer>
#include <QPainter>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

const QString kSheetNsMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kSheetNsRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kSheetNsMc = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QString kSheetNsX14ac = QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac");

// Widths and heights in the workbook's units: a grid column unit is a bit narrower than the
// workbook's character width, a grid row point a bit lower than its point with the line gap.
constexpr double kColWidthFactor = 1.2;
constexpr double kRowHeightFactor = 1.08;
// A text of more digits would lose its last ones as a double.
constexpr int kMaxNumberDigits = 15;

QString Number(double v)
{
    return QString::number(v, 'g', 6);
}

// A column's letters, A to XFD.
QByteArray ColumnLetters(int col)
{
    QByteArray letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters;
}

// Whether a text needs its blanks kept: a reader may drop blanks at either end and fold runs of
// them, and line breaks and tabs are blanks to it. A text with characters the writer drops
// (XlsxCleanText) counts as one, since dropping them may leave blanks at an end.
bool KeepsBlanks(QStringView text)
{
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u' ' || c.isSurrogate() || c >= QChar(0xFFFE) || (c == u' ' && i + 1 < text.size() && text[i + 1] == u' '))
            return true;
    }
    return false;
}

// Index from 1 of value in list, appended when missing.
template <typename T>
int IndexOf(std::vector<T>& list, const T& value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        return int(it - list.begin()) + 1;
    list.push_back(value);
    return int(list.size());
}

} // namespace

// Appends UTF-8 to the bytes of one XML part, escaping texts as an XML writer does in character
// data and in attributes quoted with '"': <, >, & and '"'. The bytes are written through a
// pointer into room made ahead: a worksheet is millions of short appends.
class CXmlBytes {
public:
    CXmlBytes() { m_Bytes.resize(1 << 16); }
    // Markup of the writer's own, taken as it stands.
    CXmlBytes& Raw(const char* markup) { return Raw(markup, qsizetype(std::strlen(markup))); }
    CXmlBytes& Raw(const char* markup, qsizetype n)
    {
        std::memcpy(Room(n), markup, size_t(n));
        m_iSize += n;
        return *this;
    }
    CXmlBytes& Raw(const QByteArray& markup) { return Raw(markup.constData(), markup.size()); }
    CXmlBytes& Int(int value)
    {
        char* at = Room(16);
        m_iSize += std::to_chars(at, at + 16, value).ptr - at;
        return *this;
    }
    CXmlBytes& Text(QStringView text) { return Escaped(text, false); }
    // XlsxCleanText(text) escaped, in one pass.
    CXmlBytes& CleanText(QStringView text) { return Escaped(text, true); }
    QByteArray Take()
    {
        m_Bytes.resize(m_iSize);
        m_iSize = 0;
        return std::move(m_Bytes);
    }

private:
    // Room for n more bytes at the end; the bytes written there are counted by the caller.
    char* Room(qsizetype n)
    {
        if (m_iSize + n > m_Bytes.size())
            m_Bytes.resize(std::max(m_iSize + n, 2 * m_Bytes.size()));
        return m_Bytes.data() + m_iSize;
    }
    CXmlBytes& Escaped(QStringView text, bool clean)
    {
        // ASCII here; from the first other character on, the text goes through the UTF-8 codec.
        char* at = Room(6 * text.size());
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x80)
                break;
            switch (c) {
            case '<': std::memcpy(at, "&lt;", 4), at += 4; break;
            case '>': std::memcpy(at, "&gt;", 4), at += 4; break;
            case '&': std::memcpy(at, "&amp;", 5), at += 5; break;
            case '"': std::memcpy(at, "&quot;", 6), at += 6; break;
            default:
                if (!clean || c >= u' ' || c == u'\t' || c == u'\n' || c == u'\r')
                    *at++ = char(c);
            }
        }
        m_iSize = at - m_Bytes.data();
        if (i < text.size()) {
            const QStringView rest = text.mid(i);
            Escaped(clean ? XlsxCleanText(rest.toString()).toUtf8() : rest.toUtf8());
        }
        return *this;
    }
    void Escaped(const QByteArray& utf8)
    {
        qsizetype from = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char* entity = nullptr;
            switch (utf8[i]) {
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '&': entity = "&amp;"; break;
            case '"': entity = "&quot;"; break;
            default: continue;
            }
            Raw(utf8.constData() + from, i - from);
            Raw(entity);
            from = i + 1;
        }
        Raw(utf8.constData() + from, utf8.size() - from);
    }

    QByteArray m_Bytes; // its size is the room made; m_iSize bytes of it are written
    qsizetype m_iSize = 0;
};

bool XlsxIsIntegerText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > kMaxNumberDigits)
        return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < u'0' || text[j] > u'9')
            return false;
    return !(text[i] == u'0' && digits > 1);
}

int XlsxNumberDecimals(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return XlsxIsIntegerText(text) ? 0 : -1;
    const QString whole = text.left(point);
    const QString fraction = text.mid(point + 1);
    // "-0" is no integer text of its own, yet "-0.5" is a number.
    const QString trimmed = whole.trimmed();
    const bool zero = trimmed == QLatin1String("0") || trimmed == QLatin1String("-0") || trimmed == QLatin1String("+0");
    if (fraction.isEmpty() || (!zero && !XlsxIsIntegerText(whole)))
        return -1;
    for (QChar c : fraction)
        if (c < u'0' || c > u'9')
            return -1;
    const qsizetype digits = trimmed.size() - (trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0) + fraction.size();
    return digits <= kMaxNumberDigits ? int(fraction.size()) : -1;
}

QString XlsxCleanText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || c == QChar(0xFFFE) || c == QChar(0xFFFF)) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QString XlsxSheetName(const QString& name, int n)
{
    QString clean = XlsxCleanText(name);
    for (QChar& c : clean)
        if (QStringLiteral(":\\/?*[]").contains(c) || c < u' ')
            c = u'_';
    if (clean.isEmpty())
        clean = QStringLiteral("Sheet");
    const QString number = QString::number(n);
    return clean.left(28 - number.size()) + QStringLiteral(" (") + number + u')';
}

CXlsxCanvas XlsxPictureCanvas(QSize picture, QSize range)
{
    const int w = picture.width(), h = picture.height();
    const int rw = range.width(), rh = range.height();
    CXlsxCanvas c{QSize(w + 1, h + 1), QPoint(0, 0)};
    if (w <= 0 || h <= 0 || rw <= 0 || rh <= 0)
        return c;
    const float j = float(w) / float(h);
    const float q = float(rw) / float(rh);
    if (j > q) {
        const int nh = int(j * float(h) / q);
        c = {QSize(w + 1, nh), QPoint(0, (nh - h) / 2)};
    } else if (j < q) {
        const int nw = int(q * float(w) / j);
        c = {QSize(nw, h + 1), QPoint((nw - w) / 2, 0)};
    }
    if (double(rw) * rh > 1.1 * double(c.Size.width()) * c.Size.height()) {
        c.Offset += QPoint((rw - c.Size.width()) / 2, (rh - c.Size.height()) / 2);
        c.Size = range;
    }
    return c;
}

QImage XlsxPictureOnCanvas(const QImage& picture, QSize range)
{
    const CXlsxCanvas c = XlsxPictureCanvas(picture.size(), range);
    QImage canvas(c.Size, QImage::Format_ARGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(c.Offset, picture);
    return canvas;
}

bool CXlsxWriter::WriteWorksheets()
{
    m_iWorksheetCount = 0;
    m_PicturesPerSheet.clear();
    m_SheetNames.clear();
    for (IXlsxGrid* grid : m_Sheets) {
        for (int i = 1; i <= grid->SheetCount(); ++i) {
            if (!grid->SheetVisible(i))
                continue;
            grid->SelectSheet(i);
            m_PicturesPerSheet.push_back(0);
            ++m_iWorksheetCount;
            m_SheetNames.append(grid->SheetName(i));
            if (!WriteWorksheet(*grid, m_iWorksheetCount))
                return false;
        }
    }
    return true;
}

bool CXlsxWriter::WriteWorksheet(IXlsxGrid& grid, int n)
{
    // Written straight into the part's bytes: a worksheet is mostly cells, and a general XML
    // writer spends most of the export on them. Only texts are escaped; names and numbers are
    // the writer's own.
    CXmlBytes xml;
    xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    xml.Raw("<worksheet xmlns=\"").Text(kSheetNsMain).Raw("\" xmlns:r=\"").Text(kSheetNsRel);
    xml.Raw("\" xmlns:mc=\"").Text(kSheetNsMc).Raw("\" xmlns:x14ac=\"").Text(kSheetNsX14ac);
    xml.Raw("\" mc:Ignorable=\"x14ac\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>");
    xml.Raw("<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/>");
    const int cols = grid.Cols();
    if (cols > 0) {
        xml.Raw("<cols>");
        for (int k = 1; k <= cols; ++k) {
            xml.Raw("<col min=\"").Int(k).Raw("\" max=\"").Int(k);
            xml.Raw("\" width=\"").Text(Number(grid.ColWidth(k) * kColWidthFactor));
            xml.Raw(grid.ColHidden(k) ? "\" hidden=\"1\"/>" : "\"/>");
        }
        xml.Raw("</cols>");
    }
    QStringList merges;
    WriteSheetData(xml, grid, n, merges);
    if (!merges.isEmpty()) {
        xml.Raw("<mergeCells>");
        for (const QString& ref : merges)
            xml.Raw("<mergeCell ref=\"").Text(ref).Raw("\"/>");
        xml.Raw("</mergeCells>");
    }
    xml.Raw("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.7\" bottom=\"0.7\" header=\"0.3\" footer=\"0.3\"/>");
    const bool pictures = m_PicturesPerSheet[size_t(n - 1)] > 0;
    if (pictures)
        xml.Raw("<drawing r:id=\"rId1\"/>");
    xml.Raw("</worksheet>\n");
    m_Parts.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(n), xml.Take()});
    if (pictures) {
        QByteArray rels;
        QXmlStreamWriter r(&rels);
        r.writeStartDocument(QStringLiteral("1.0"), true);
        r.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        r.writeStartElement(QStringLiteral("Relationships"));
        r.writeEmptyElement(QStringLiteral("Relationship"));
        r.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
        r.writeAttribute(QStringLiteral("Type"), QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing"));
        r.writeAttribute(QStringLiteral("Target"), QStringLiteral("../drawings/drawing%1.xml").arg(n));
        r.writeEndElement();
        r.writeEndDocument();
        m_Parts.push_back({QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(n), rels});
    }
    return true;
}

void CXlsxWriter::WriteSheetData(CXmlBytes& xml, IXlsxGrid& grid, int n, QStringList& merges)
{
    const int cols = grid.Cols(), rows = grid.Rows();
    // The columns' letters once per sheet: every cell reference starts with them.
    std::vector<QByteArray> letters(size_t(std::max(cols, 0)) + 1);
    std::vector<char> hidden(letters.size(), 0);
    for (int k = 1; k <= cols; ++k) {
        letters[size_t(k)] = ColumnLetters(k);
        hidden[size_t(k)] = grid.ColHidden(k);
    }
    xml.Raw("<sheetData>");
    for (int r = 1; r <= rows; ++r) {
        xml.Raw("<row r=\"").Int(r);
        if (cols > 0)
            xml.Raw("\" spans=\"1:").Int(cols);
        xml.Raw("\" ht=\"").Text(Number(grid.RowHeight(r) * kRowHeightFactor)).Raw("\" customHeight=\"1\">");
        for (int k = 1; k <= cols; ++k)
            WriteCell(xml, grid, n, r, k, letters[size_t(k)], merges, hidden[size_t(k)]);
        xml.Raw("</row>");
    }
    xml.Raw("</sheetData>");
}

void CXlsxWriter::WriteCell(CXmlBytes& xml, IXlsxGrid& grid, int n, int row, int col, const QByteArray& letters,
                            QStringList& merges, bool hidden)
{
    // A span of more than one cell is merged at its anchor; the covered cells look like it.
    const CXlsxSpan span = grid.Span(col, row);
    const bool spanned = span.Cols > 1 || span.Rows > 1;
    const bool anchor = spanned && span.Col == col && span.Row == row;
    if (anchor)
        merges.append(MakeCellRef(row, col) + u':' + MakeCellRef(span.Row + span.Rows - 1, span.Col + span.Cols - 1));
    const CXlsxLook own = grid.Look(col, row);
    const CXlsxLook style = spanned && !anchor ? grid.Look(span.Col, span.Row) : own;
    // A hidden column's cell keeps its look only, unless it anchors a span that reaches a shown column.
    bool silent = hidden;
    for (int k = span.Col; silent && anchor && k < span.Col + span.Cols; ++k)
        silent = grid.ColHidden(k);
    if (silent) {
        xml.Raw("<c r=\"").Raw(letters).Int(row).Raw("\" s=\"").Int(GetCellFormatIndex(style, own.Sides, own.BorderStyle)).Raw("\"/>");
        return;
    }
    if (grid.IsPicture(col, row)) {
        GetCellFormatIndex(style, own.Sides, own.BorderStyle);
        WritePicture(grid, n, col, row);
        return;
    }
    // The grid repeats a span's text in the cells it covers; the workbook says it once, at the
    // anchor, so that a reader ignoring merges does not list it once a cell.
    if (spanned && !anchor) {
        xml.Raw("<c r=\"").Raw(letters).Int(row).Raw("\" s=\"").Int(GetCellFormatIndex(style, own.Sides, own.BorderStyle)).Raw("\"/>");
        return;
    }
    const QString text = grid.Text(col, row);
    const int decimals = text.isEmpty() ? -1 : XlsxNumberDecimals(text);
    // A decimal number keeps the decimals it shows.
    const int s = GetCellFormatIndex(style, own.Sides, own.BorderStyle, std::max(decimals, 0));
    xml.Raw("<c r=\"").Raw(letters).Int(row).Raw("\" s=\"").Int(s);
    if (text.isEmpty()) {
        // An empty element still carries the cell's style.
        xml.Raw("\"/>");
    } else if (decimals >= 0) {
        xml.Raw("\"><v>").Text(QStringView(text).trimmed()).Raw("</v></c>");
    } else {
        xml.Raw(KeepsBlanks(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>");
        xml.CleanText(text).Raw("</t></is></c>");
    }
}

bool CXlsxWriter::WritePicture(IXlsxGrid& grid, int n, int col, int row)
{
    const CXlsxSpan span = grid.Span(col, row);
    CPictureRange range{col, row, col, row};
    if (span.Cols > 0 && span.Rows > 0)
        range = {span.Col, span.Row, span.Col + span.Cols - 1, span.Row + span.Rows - 1};
    const QImage picture = grid.Picture(col, row);
    if (picture.isNull())
        return false;
    const QImage canvas = XlsxPictureOnCanvas(picture.convertToFormat(QImage::Format_ARGB32), grid.RangePixels(range.Col1, range.Row1, range.Col2, range.Row2));
    QByteArray png;
    QBuffer buffer(&png);
    if (canvas.isNull() || !buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "PNG"))
        return false;
    ++m_PicturesPerSheet[size_t(n - 1)];
    const int g = int(m_PictureRanges.size()) + 1;
    m_Parts.push_back({QStringLiteral("xl/media/image%1.png").arg(g), png});
    m_PictureRanges.push_back(range);
    return true;
}

int CXlsxWriter::GetCellFormatIndex(const CXlsxLook& style, quint16 sides, quint16 borderStyle, int decimals)
{
    const CFormatAsked asked{style, sides, borderStyle, decimals};
    if (asked == m_LastAsked)
        return m_iLastFormat;
    m_LastAsked = asked;
    m_iLastFormat = NewCellFormatIndex(style, sides, borderStyle, decimals);
    return m_iLastFormat;
}

int CXlsxWriter::NewCellFormatIndex(const CXlsxLook& style, quint16 sides, quint16 borderStyle, int decimals)
{
    CCellFormat format;
    format.Decimals = decimals;
    format.Fill = IndexOf(m_Fills, style.Back) + 1;
    format.Border = IndexOf(m_Borders, quint32(sides) | (quint32(borderStyle) << 16));
    format.Font = IndexOf(m_Fonts, CFont{style.FontSize, style.Fore, style.Bold});
    format.HAlign = style.HAlign;
    format.VAlign = style.VAlign;
    return IndexOf(m_CellFormats, format);
}
