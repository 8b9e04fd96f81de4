/*
 * Builds an .xlsx package in memory from the grids handed to AddSheet and saves it to a file.
 * Write first runs WriteWorksheets, which produces the sheet and picture parts and, along the way,
 * fills the lists of fonts, fills, borders, cell formats, sheet names and picture ranges. The
 * remaining parts are derived from those lists, so they come after it. Parts refer to each other
 * by numbers alone (sheet n, rId n, picture g, style index), and each number is computed in two
 * places that must agree. Zip then packs the parts in memory, and the target file is touched only
 * once the package is whole.
 */
#include "selprod/xlsxwriter.h"

#include "core/appservices.h"
#include "platform/zipapi.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The custom number formats start at 164; the one of d decimals is 163 + d.
int NumberFormatId(int decimals) { return 163 + decimals; }

// Readers compare these namespace names character by character; they are identifiers and are not
// fetched. A changed letter makes the elements under it unknown.
const QString kNsMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kNsRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsPkgRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kNsMc = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
const QString kNsX14ac = QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac");
const QString kNsX15 = QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2010/11/main");
// A prefix to which the kind of relationship is appended, hence the slash at its end: with
// "styles" it gives the type of the link to the style sheet.
const QString kRelType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Also a prefix, ending in its dot: "drawing+xml" appended gives the content type of a drawing
// part.
const QString kCtOffice = QStringLiteral("application/vnd.openxmlformats-officedocument.");
constexpr int kIdsCreator = 21720; // the program's name, as author and last editor

// One XML part: the declaration, then the caller's elements; Finish ends the document.
class CXmlPart {
public:
    // The stream writer appends straight to m_Bytes, so an object of this class must stay where it
    // was made: a copy's writer would have to point at other bytes.
    CXmlPart() : m_Xml(&m_Bytes)
    {
        // The true is the standalone flag, written as standalone="yes" in the declaration.
        m_Xml.writeStartDocument(QStringLiteral("1.0"), true);
    }
    // Namespaces declared before the first start element are attached to that element, which the
    // part builders use to put them on the root.
    QXmlStreamWriter& Xml() { return m_Xml; }
    // Call it last. writeEndDocument closes elements still open and ends a start tag that is still
    // waiting for attributes; before it the bytes may be incomplete XML.
    QByteArray Finish()
    {
        m_Xml.writeEndDocument();
        return m_Bytes;
    }

private:
    // Must stay declared before m_Xml: members are constructed in order of declaration, and the
    // writer takes the address of these bytes.
    QByteArray m_Bytes;
    QXmlStreamWriter m_Xml;
};

// Writes an element without content and its attributes in the order given. The tag is not closed
// until the next element or text is written, so a caller may add further attributes after the
// call; Workbook adds r:id to a sheet this way.
void Empty(QXmlStreamWriter& xml, const QString& name, std::initializer_list<std::pair<QString, QString>> attrs = {})
{
    xml.writeEmptyElement(name);
    for (const auto& [k, v] : attrs)
        xml.writeAttribute(k, v);
}

void Relationship(QXmlStreamWriter& xml, const QString& id, const QString& type, const QString& target)
{
    Empty(xml, QStringLiteral("Relationship"), {{QStringLiteral("Id"), id}, {QStringLiteral("Type"), type}, {QStringLiteral("Target"), target}});
}

// Turns the grid's 0x00BBGGRR into the workbook's opaque AARRGGBB text by taking the lowest byte
// first. For example 0x00FF8000 has red 00, green 80 and blue FF and gives "FF0080FF". Each byte
// is padded to two digits, since a lost zero would shift the colours after it.
QString Argb(quint32 bgr)
{
    return QStringLiteral("FF%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Case-insensitive name order, the order in which the package's folders were once listed.
bool ListedBefore(const QString& a, const QString& b)
{
    // Compares by UTF-16 code unit after upper-casing, so "_" sorts behind the letters and "_rels"
    // comes after "worksheets". Numbers are not compared as numbers: "sheet10.xml" lies between
    // "sheet1.xml" and "sheet2.xml".
    return a.toUpper() < b.toUpper();
}

// The part names of one folder (prefix, empty for the root) in the order of a recursive folder
// listing: the folder's own files, the one listed last first, then each sub-folder's files.
QStringList ListingOrder(const QStringList& names, const QString& prefix)
{
    // Calls itself once per sub-folder with a longer prefix and ends where a folder has no further
    // folders. For the package root this gives [Content_Types].xml, then docProps/core.xml and
    // docProps/app.xml, then the files of xl and its sub-folders, and _rels/.rels at the end.
    QStringList files, folders;
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        // What follows the prefix decides: no slash means a file of this folder, otherwise the
        // part before the slash is a direct sub-folder, noted once however many files it holds.
        const QString rest = name.mid(prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        if (slash < 0)
            files.append(name);
        else if (!folders.contains(rest.left(slash)))
            folders.append(rest.left(slash));
    }
    // The swapped arguments give descending order for files; folders below are sorted ascending.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return ListedBefore(b, a); });
    std::sort(folders.begin(), folders.end(), ListedBefore);
    for (const QString& folder : folders)
        files += ListingOrder(names, prefix + folder + u'/');
    // Full names are returned, prefix included, so the caller can look them up among the parts.
    return files;
}

} // namespace

// Keeps the pointer only, so the grid must live until Write is done with it. The result is the
// grid's position from 1, or 0 for a null grid. It is not a worksheet number: one grid may have
// several visible sheets, and each of them becomes a worksheet.
int CXlsxWriter::AddSheet(IXlsxGrid* grid)
{
    if (!grid)
        return 0;
    m_Sheets.append(grid);
    return int(m_Sheets.size());
}

// The reference of a cell as formulas write it, row 5 and column 28 giving "AB5". A column outside
// A to XFD (1 to 16384) or a row below 1 gives an empty text.
QString CXlsxWriter::MakeCellRef(int row, int col)
{
    if (col < 1 || col > 16384 || row < 1)
        return {};
    QString letters;
    // Base 26 without a zero digit, last letter first, which is why 1 is taken off before both the
    // remainder and the division. Column 28: 27 % 26 is 1, "B", and 27 / 26 leaves 1, "A". Column
    // 702: 701 % 26 is 25, "Z", and 701 / 26 leaves 26, "Z" again, so "ZZ".
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// False when no grid was added, no sheet is visible, a worksheet fails, the package cannot be
// built or the file cannot be written. The caller is not told which of these it was.
bool CXlsxWriter::Write(const QString& path)
{
    if (m_Sheets.isEmpty())
        return false;
    // Parts left behind by a run that stopped early would otherwise be packed again under names
    // used twice.
    m_Parts.clear();
    // A package without a worksheet is no workbook any reader opens.
    if (!WriteWorksheets() || m_iWorksheetCount == 0)
        return false;
    // From here on the counts and lists filled by WriteWorksheets are only read. The order of
    // these calls does not decide the order in the package; Zip sorts the names itself.
    m_Parts.push_back({QStringLiteral("[Content_Types].xml"), ContentTypes()});
    m_Parts.push_back({QStringLiteral("_rels/.rels"), PackageRels()});
    m_Parts.push_back({QStringLiteral("docProps/core.xml"), CoreProps()});
    m_Parts.push_back({QStringLiteral("docProps/app.xml"), AppProps()});
    // Has to follow the worksheets: the formats are collected cell by cell, and a sheet's cells
    // refer to them by index.
    m_Parts.push_back({QStringLiteral("xl/styles.xml"), Styles()});
    m_Parts.push_back({QStringLiteral("xl/workbook.xml"), Workbook()});
    // One drawing per worksheet, also for a sheet without pictures, whose drawing is then empty.
    // Only sheets with pictures refer to theirs. ContentTypes lists the drawings by the same
    // count, so both loops must change together.
    for (int n = 1; n <= m_iWorksheetCount; ++n)
        m_Parts.push_back({QStringLiteral("xl/drawings/drawing%1.xml").arg(n), Drawing(n)});
    for (int n = 1; n <= m_iWorksheetCount; ++n)
        m_Parts.push_back({QStringLiteral("xl/drawings/_rels/drawing%1.xml.rels").arg(n), DrawingRels(n)});
    m_Parts.push_back({QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels()});

    QByteArray package;
    const bool zipped = Zip(package);
    // The package holds its own compressed copy by now, so the parts' memory is given back before
    // the file is written, whether or not packing succeeded.
    m_Parts.clear();
    if (!zipped)
        return false;
    // Beside the target, renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure. Cancelling drops the temporary file and leaves an
    // existing workbook at the path as it was.
    if (file.write(package) != package.size()) {
        file.cancelWriting();
        return false;
    }
    // The rename happens here and can fail too, so its result is the result of the whole export.
    return file.commit();
}

// Picture numbers run through the whole workbook, not per sheet, so a sheet's first one is 1 plus
// the pictures of the sheets before it. With 2, 0 and 3 pictures, sheet 3 starts at 1 + 2 + 0 = 3.
// A sheet without pictures gets the number the next picture would have, which its callers' empty
// loops do not use.
int CXlsxWriter::FirstPicture(int n) const
{
    int g = 1;
    for (int i = 0; i + 1 < n; ++i)
        g += m_PicturesPerSheet[size_t(i)];
    return g;
}

// Tells a reader the type of each part, either by file extension (Default) or by full name
// (Override). Override wins, so the generic "xml" default is left for parts that no Override
// names.
QByteArray CXlsxWriter::ContentTypes() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    xml.writeStartElement(QStringLiteral("Types"));
    // Spelled so because default is a keyword; override is special only behind a member function's
    // declarator and may name a lambda.
    const auto deflt = [&](const QString& ext, const QString& type) {
        Empty(xml, QStringLiteral("Default"), {{QStringLiteral("Extension"), ext}, {QStringLiteral("ContentType"), type}});
    };
    const auto override = [&](const QString& name, const QString& type) {
        Empty(xml, QStringLiteral("Override"), {{QStringLiteral("PartName"), name}, {QStringLiteral("ContentType"), type}});
    };
    // The picture types are declared only when at least one picture was written, in any sheet of
    // the workbook.
    if (!m_PictureRanges.empty()) {
        deflt(QStringLiteral("png"), QStringLiteral("image/png"));
        deflt(QStringLiteral("jpeg"), QStringLiteral("image/jpeg"));
    }
    deflt(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    deflt(QStringLiteral("xml"), QStringLiteral("application/xml"));
    override(QStringLiteral("/xl/workbook.xml"), kCtOffice + QStringLiteral("spreadsheetml.sheet.main+xml"));
    for (int n = 1; n <= m_iWorksheetCount; ++n)
        override(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(n), kCtOffice + QStringLiteral("spreadsheetml.worksheet+xml"));
    override(QStringLiteral("/xl/styles.xml"), kCtOffice + QStringLiteral("spreadsheetml.styles+xml"));
    // The names start with a slash here because part names are absolute, unlike the relative
    // targets in the relationship parts.
    for (int n = 1; n <= m_iWorksheetCount; ++n)
        override(QStringLiteral("/xl/drawings/drawing%1.xml").arg(n), kCtOffice + QStringLiteral("drawing+xml"));
    override(QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    override(QStringLiteral("/docProps/app.xml"), kCtOffice + QStringLiteral("extended-properties+xml"));
    xml.writeEndElement();
    return part.Finish();
}

// The entry point of the package: a reader starts here and finds the workbook by the
// relationship's type. Targets are relative to the package root. The ids need only be unique
// within this part, so their order carries no meaning.
QByteArray CXlsxWriter::PackageRels() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(kNsPkgRel);
    xml.writeStartElement(QStringLiteral("Relationships"));
    Relationship(xml, QStringLiteral("rId3"), kRelType + QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml"));
    // This type belongs to the package standard rather than to the office formats, so it is
    // spelled out and not built from kRelType.
    Relationship(xml, QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                 QStringLiteral("docProps/core.xml"));
    Relationship(xml, QStringLiteral("rId1"), kRelType + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    xml.writeEndElement();
    return part.Finish();
}

QByteArray CXlsxWriter::CoreProps() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    // Declared before the start element so that all five prefixes land on the root; declared
    // later, they would be repeated on the elements that use them.
    xml.writeNamespace(cp, QStringLiteral("cp"));
    xml.writeNamespace(dc, QStringLiteral("dc"));
    xml.writeNamespace(dcterms, QStringLiteral("dcterms"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/dcmitype/"), QStringLiteral("dcmitype"));
    xml.writeNamespace(xsi, QStringLiteral("xsi"));
    xml.writeStartElement(cp, QStringLiteral("coreProperties"));
    // The name comes from the program's localized strings. A control character in it would make
    // the part malformed XML, hence the cleaning; escaping of < and & is left to the stream
    // writer.
    const QString creator = XlsxCleanText(AppServices().LoadLocalizedString(kIdsCreator));
    xml.writeTextElement(dc, QStringLiteral("creator"), creator);
    xml.writeTextElement(cp, QStringLiteral("lastModifiedBy"), creator);
    // The quoted T and Z are literal letters in the format. Z stands for UTC, so the time must be
    // taken in UTC as well; the result looks like 2000-01-31T08:05:09Z. Taken once, so both
    // entries below carry the same time.
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    for (const char* name : {"created", "modified"}) {
        xml.writeStartElement(dcterms, QLatin1String(name));
        // Says that the text is a date in the W3C form. The value names the prefix dcterms as
        // plain text, so the stream writer cannot adapt it if that prefix is renamed above.
        xml.writeAttribute(xsi, QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
        xml.writeCharacters(now);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return part.Finish();
}

// Fixed content from start to end: nothing here depends on the grids.
QByteArray CXlsxWriter::AppProps() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    const QString vt = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"));
    xml.writeNamespace(vt, QStringLiteral("vt"));
    xml.writeStartElement(QStringLiteral("Properties"));
    xml.writeTextElement(QStringLiteral("Application"), QStringLiteral("Microsoft Excel"));
    xml.writeTextElement(QStringLiteral("DocSecurity"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("ScaleCrop"), QStringLiteral("false"));
    xml.writeStartElement(QStringLiteral("HeadingPairs"));
    xml.writeStartElement(vt, QStringLiteral("vector"));
    // A vector's size must equal the number of elements in it, here the two variants of label and
    // count.
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("2"));
    xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("variant"));
    xml.writeStartElement(vt, QStringLiteral("variant"));
    xml.writeTextElement(vt, QStringLiteral("lpstr"), QStringLiteral("Worksheets"));
    xml.writeEndElement();
    xml.writeStartElement(vt, QStringLiteral("variant"));
    xml.writeTextElement(vt, QStringLiteral("i4"), QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("TitlesOfParts"));
    xml.writeStartElement(vt, QStringLiteral("vector"));
    xml.writeAttribute(QStringLiteral("size"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("baseType"), QStringLiteral("lpstr"));
    xml.writeTextElement(vt, QStringLiteral("lpstr"), QStringLiteral("Sheet1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("Company"));
    xml.writeTextElement(QStringLiteral("LinksUpToDate"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("SharedDoc"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("HyperlinksChanged"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("AppVersion"), QStringLiteral("15.0300"));
    xml.writeEndElement();
    return part.Finish();
}

// Writes the tables that cells point into by position. Each table begins with fixed entries, so
// the own ones are shifted: fonts, borders and cell formats by 1, fills by 2. NewCellFormatIndex
// computes its indices with these same shifts; adding or removing a fixed entry here without
// changing it there would give cells the wrong look.
QByteArray CXlsxWriter::Styles() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(kNsMain);
    xml.writeNamespace(kNsMc, QStringLiteral("mc"));
    xml.writeNamespace(kNsX14ac, QStringLiteral("x14ac"));
    xml.writeStartElement(QStringLiteral("styleSheet"));
    // A reader that does not know the prefix x14ac skips what carries it instead of rejecting the
    // part. The prefix must be declared on this same element.
    xml.writeAttribute(kNsMc, QStringLiteral("Ignorable"), QStringLiteral("x14ac"));

    // One number format per count of decimals that a cell shows.
    std::set<int> decimals;
    // A set, since several formats may show the same number of decimals and a format id may be
    // defined only once. Cells with 0 decimals keep the built-in format 0 and need no entry.
    for (const CCellFormat& f : m_CellFormats)
        if (f.Decimals > 0)
            decimals.insert(f.Decimals);
    if (!decimals.empty()) {
        xml.writeStartElement(QStringLiteral("numFmts"));
        xml.writeAttribute(QStringLiteral("count"), QString::number(decimals.size()));
        // Two decimals, for example, give id 163 + 2 = 165 with the code "0.00", so that 1.50 is
        // not shown as 1.5.
        for (int d : decimals)
            Empty(xml, QStringLiteral("numFmt"), {{QStringLiteral("numFmtId"), QString::number(NumberFormatId(d))},
                                                  {QStringLiteral("formatCode"), QStringLiteral("0.") + QString(d, u'0')}});
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("fonts"));
    // The default font written next has index 0, which the first entry of m_Fonts must not take:
    // IndexOf counts from 1 and so fits without correction.
    xml.writeAttribute(QStringLiteral("count"), QString::number(m_Fonts.size() + 1));
    xml.writeAttribute(kNsX14ac, QStringLiteral("knownFonts"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("font"));
    Empty(xml, QStringLiteral("sz"), {{QStringLiteral("val"), QStringLiteral("11")}});
    Empty(xml, QStringLiteral("color"), {{QStringLiteral("theme"), QStringLiteral("1")}});
    Empty(xml, QStringLiteral("name"), {{QStringLiteral("val"), QStringLiteral("Calibri")}});
    Empty(xml, QStringLiteral("family"), {{QStringLiteral("val"), QStringLiteral("2")}});
    Empty(xml, QStringLiteral("scheme"), {{QStringLiteral("val"), QStringLiteral("minor")}});
    xml.writeEndElement();
    for (const CFont& font : m_Fonts) {
        xml.writeStartElement(QStringLiteral("font"));
        Empty(xml, QStringLiteral("sz"), {{QStringLiteral("val"), QString::number(font.Size, 'g', 6)}});
        if (font.Bold)
            xml.writeEmptyElement(QStringLiteral("b"));
        Empty(xml, QStringLiteral("color"), {{QStringLiteral("rgb"), Argb(font.Colour)}});
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("fills"));
    // Readers reserve fills 0 and 1 for "none" and "gray125", whatever is written there. The first
    // own colour is therefore number 2, and NewCellFormatIndex adds 1 to the position it gets.
    xml.writeAttribute(QStringLiteral("count"), QString::number(m_Fills.size() + 2));
    for (const char* pattern : {"none", "gray125"}) {
        xml.writeStartElement(QStringLiteral("fill"));
        Empty(xml, QStringLiteral("patternFill"), {{QStringLiteral("patternType"), QLatin1String(pattern)}});
        xml.writeEndElement();
    }
    for (quint32 colour : m_Fills) {
        xml.writeStartElement(QStringLiteral("fill"));
        xml.writeStartElement(QStringLiteral("patternFill"));
        xml.writeAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
        // A solid pattern is painted in its foreground colour, so a cell's background goes here
        // and not into bgColor.
        Empty(xml, QStringLiteral("fgColor"), {{QStringLiteral("rgb"), Argb(colour)}});
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("borders"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(m_Borders.size() + 1));
    // Border 0, without lines, for the default format.
    xml.writeStartElement(QStringLiteral("border"));
    for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
        xml.writeEmptyElement(QLatin1String(side));
    xml.writeEndElement();
    // The order of the sides is the one the format prescribes inside a border element. The bits
    // are those of CXlsxLook::Sides.
    static const std::pair<const char*, quint16> sides[] = {{"left", 1}, {"right", 2}, {"top", 4}, {"bottom", 8}};
    for (quint32 key : m_Borders) {
        // The key holds the sides in its low 16 bits and the style above them. 0x000C0005, for
        // instance, is style 12, dashed, on bits 1 and 4, left and top. One style serves all sides
        // of a cell.
        const QString style = (key >> 16) == 12 ? QStringLiteral("dashed") : QStringLiteral("thin");
        xml.writeStartElement(QStringLiteral("border"));
        for (const auto& [side, bit] : sides) {
            if (key & bit) {
                xml.writeStartElement(QLatin1String(side));
                xml.writeAttribute(QStringLiteral("style"), style);
                Empty(xml, QStringLiteral("color"), {{QStringLiteral("rgb"), QStringLiteral("FF000000")}});
                xml.writeEndElement();
            } else {
                // A side without a line is written as an empty element, so it is stated rather
                // than left out.
                xml.writeEmptyElement(QLatin1String(side));
            }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    const QString zero = QStringLiteral("0");
    xml.writeStartElement(QStringLiteral("cellStyleXfs"));
    xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    // The base format that the cell formats refer to with xfId 0 and that the style "Normal" below
    // names.
    Empty(xml, QStringLiteral("xf"), {{QStringLiteral("numFmtId"), zero}, {QStringLiteral("fontId"), zero}, {QStringLiteral("fillId"), zero}, {QStringLiteral("borderId"), zero}});
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cellXfs"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(m_CellFormats.size() + 1));
    // Format 0 is what a cell without a style index gets. The formats of m_CellFormats follow from
    // 1, matching the s attribute WriteCell writes.
    Empty(xml, QStringLiteral("xf"), {{QStringLiteral("numFmtId"), zero}, {QStringLiteral("fontId"), zero}, {QStringLiteral("fillId"), zero},
                                      {QStringLiteral("borderId"), zero}, {QStringLiteral("xfId"), zero}});
    for (const CCellFormat& f : m_CellFormats) {
        xml.writeStartElement(QStringLiteral("xf"));
        // Must choose its id under the same condition as the collection of decimals above, or it
        // would name a number format that was not written.
        xml.writeAttribute(QStringLiteral("numFmtId"), f.Decimals > 0 ? QString::number(NumberFormatId(f.Decimals)) : zero);
        xml.writeAttribute(QStringLiteral("fontId"), QString::number(f.Font));
        xml.writeAttribute(QStringLiteral("fillId"), QString::number(f.Fill));
        xml.writeAttribute(QStringLiteral("xfId"), zero);
        xml.writeAttribute(QStringLiteral("borderId"), QString::number(f.Border));
        xml.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        // Asks the reader to use the number format named here; left out for 0 decimals, where
        // format 0 is the general one.
        if (f.Decimals > 0)
            xml.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        // Codes other than those tested fall back to left and top, as CXlsxLook describes. Text
        // wraps in all these cells.
        const QString h = f.HAlign == 2 ? QStringLiteral("right") : f.HAlign == 4 ? QStringLiteral("center") : QStringLiteral("left");
        const QString v = f.VAlign == 1 ? QStringLiteral("center") : f.VAlign == 4 ? QStringLiteral("bottom") : QStringLiteral("top");
        Empty(xml, QStringLiteral("alignment"), {{QStringLiteral("horizontal"), h}, {QStringLiteral("vertical"), v}, {QStringLiteral("wrapText"), QStringLiteral("1")}});
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("cellStyles"));
    xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    Empty(xml, QStringLiteral("cellStyle"), {{QStringLiteral("name"), QStringLiteral("Normal")}, {QStringLiteral("xfId"), zero}, {QStringLiteral("builtinId"), zero}});
    xml.writeEndElement();
    Empty(xml, QStringLiteral("dxfs"), {{QStringLiteral("count"), zero}});
    Empty(xml, QStringLiteral("tableStyles"), {{QStringLiteral("count"), zero}, {QStringLiteral("defaultTableStyle"), QStringLiteral("TableStyleMedium2")},
                                               {QStringLiteral("defaultPivotStyle"), QStringLiteral("PivotStyleLight16")}});
    xml.writeStartElement(QStringLiteral("extLst"));
    xml.writeStartElement(QStringLiteral("ext"));
    xml.writeAttribute(QStringLiteral("uri"), QStringLiteral("{EB79DEF2-80B8-43e5-95BD-54CBDDF9020C}"));
    const QString x14 = QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2009/9/main");
    // Called after the start element, so the prefix is declared on this ext element only and the
    // root stays free of it.
    xml.writeNamespace(x14, QStringLiteral("x14"));
    xml.writeEmptyElement(x14, QStringLiteral("slicerStyles"));
    // Still goes into the empty element before it, whose tag stays open until the next element
    // starts or ends.
    xml.writeAttribute(QStringLiteral("defaultSlicerStyle"), QStringLiteral("SlicerStyleLight1"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ext"));
    xml.writeAttribute(QStringLiteral("uri"), QStringLiteral("{9260A510-F301-46a8-8635-F512D64BE5F5}"));
    xml.writeNamespace(kNsX15, QStringLiteral("x15"));
    xml.writeEmptyElement(kNsX15, QStringLiteral("timelineStyles"));
    xml.writeAttribute(QStringLiteral("defaultTimelineStyle"), QStringLiteral("TimeSlicerStyleLight1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return part.Finish();
}

// Lists the worksheets in the order they were written, which is the order of the tabs. It names no
// sheet file: each entry carries a relationship id that WorkbookRels resolves.
QByteArray CXlsxWriter::Workbook() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(kNsMain);
    xml.writeNamespace(kNsRel, QStringLiteral("r"));
    xml.writeNamespace(kNsMc, QStringLiteral("mc"));
    xml.writeNamespace(kNsX15, QStringLiteral("x15"));
    xml.writeStartElement(QStringLiteral("workbook"));
    xml.writeAttribute(kNsMc, QStringLiteral("Ignorable"), QStringLiteral("x15"));
    Empty(xml, QStringLiteral("fileVersion"), {{QStringLiteral("appName"), QStringLiteral("xl")}, {QStringLiteral("lastEdited"), QStringLiteral("6")},
                                               {QStringLiteral("lowestEdited"), QStringLiteral("6")}, {QStringLiteral("rupBuild"), QStringLiteral("14420")}});
    Empty(xml, QStringLiteral("workbookPr"), {{QStringLiteral("defaultThemeVersion"), QStringLiteral("153222")}});
    // A reader that understands x15 takes the Choice. There is no Fallback, so another reader
    // finds nothing here and goes on.
    xml.writeStartElement(kNsMc, QStringLiteral("AlternateContent"));
    xml.writeStartElement(kNsMc, QStringLiteral("Choice"));
    xml.writeAttribute(QStringLiteral("Requires"), QStringLiteral("x15"));
    const QString x15ac = QStringLiteral("http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac");
    xml.writeNamespace(x15ac, QStringLiteral("x15ac"));
    xml.writeEmptyElement(x15ac, QStringLiteral("absPath"));
    xml.writeAttribute(QStringLiteral("url"), QStringLiteral("/tmp/"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("sheets"));
    for (int n = 1; n <= m_iWorksheetCount; ++n) {
        // The number in the name keeps two sheets of the same title apart: "Prices" as sheet 2
        // becomes "Prices (2)". XlsxSheetName also cuts the title so that the whole stays within
        // 31 characters, the longest name Excel takes.
        Empty(xml, QStringLiteral("sheet"), {{QStringLiteral("name"), XlsxSheetName(m_SheetNames.value(n - 1), n)}, {QStringLiteral("sheetId"), QString::number(n)}});
        // Added to the sheet element whose tag Empty left open, because Empty writes attributes
        // without a namespace. The id must match the one WorkbookRels gives worksheet n.
        xml.writeAttribute(kNsRel, QStringLiteral("id"), QStringLiteral("rId%1").arg(n));
    }
    xml.writeEndElement();
    Empty(xml, QStringLiteral("calcPr"), {{QStringLiteral("calcId"), QStringLiteral("152511")}});
    xml.writeStartElement(QStringLiteral("extLst"));
    xml.writeStartElement(QStringLiteral("ext"));
    xml.writeAttribute(QStringLiteral("uri"), QStringLiteral("{140A7094-0E35-4892-8432-C4D2E57EDEB5}"));
    xml.writeEmptyElement(kNsX15, QStringLiteral("workbookPr"));
    xml.writeAttribute(QStringLiteral("chartTrackingRefBase"), QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return part.Finish();
}

// Places the pictures of worksheet n over their cell ranges. The pictures of one sheet lie next to
// each other in m_PictureRanges, because WritePicture appends them while the sheets are written
// one after the other.
QByteArray CXlsxWriter::Drawing(int n) const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    const QString xdr = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
    const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.writeNamespace(xdr, QStringLiteral("xdr"));
    xml.writeNamespace(a, QStringLiteral("a"));
    xml.writeStartElement(xdr, QStringLiteral("wsDr"));
    const int first = FirstPicture(n) - 1; // index into the picture ranges
    // In EMU, of which 12700 make one point: each corner is moved right and down by a point, so
    // the picture leaves the grid line at its upper left visible.
    const QString offset = QStringLiteral("12700");
    const auto corner = [&](const char* name, int col, int row) {
        xml.writeStartElement(xdr, QLatin1String(name));
        xml.writeTextElement(xdr, QStringLiteral("col"), QString::number(col));
        xml.writeTextElement(xdr, QStringLiteral("colOff"), offset);
        xml.writeTextElement(xdr, QStringLiteral("row"), QString::number(row));
        xml.writeTextElement(xdr, QStringLiteral("rowOff"), offset);
        xml.writeEndElement();
    };
    for (int k = 1; k <= m_PicturesPerSheet[size_t(n - 1)]; ++k) {
        // With 2 pictures in sheet 1 and 3 in sheet 2, FirstPicture(2) is 3 and first is 2, so k =
        // 1 takes index 2, the third range.
        const CPictureRange& r = m_PictureRanges[size_t(first + k - 1)];
        xml.writeStartElement(xdr, QStringLiteral("twoCellAnchor"));
        xml.writeAttribute(QStringLiteral("editAs"), QStringLiteral("oneCell"));
        // The drawing counts cells from 0 and the ranges count from 1. The end names the cell
        // behind the last one, so nothing is taken off: columns 2 to 3 in row 5 run from column 1,
        // row 4 to column 3, row 5.
        corner("from", r.Col1 - 1, r.Row1 - 1);
        corner("to", r.Col2, r.Row2);
        xml.writeStartElement(xdr, QStringLiteral("pic"));
        xml.writeStartElement(xdr, QStringLiteral("nvPicPr"));
        xml.writeEmptyElement(xdr, QStringLiteral("cNvPr"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(k));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture 1"));
        xml.writeStartElement(xdr, QStringLiteral("cNvPicPr"));
        xml.writeEmptyElement(a, QStringLiteral("picLocks"));
        xml.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(xdr, QStringLiteral("blipFill"));
        xml.writeStartElement(a, QStringLiteral("blip"));
        // The prefix has to be declared before the attribute uses it; otherwise the stream writer
        // would make up a prefix of its own.
        xml.writeNamespace(kNsRel, QStringLiteral("r"));
        // Numbered within this drawing, as in DrawingRels, and not by the picture's number in the
        // workbook.
        xml.writeAttribute(kNsRel, QStringLiteral("embed"), QStringLiteral("rId%1").arg(k));
        xml.writeAttribute(QStringLiteral("cstate"), QStringLiteral("print"));
        xml.writeStartElement(a, QStringLiteral("extLst"));
        xml.writeStartElement(a, QStringLiteral("ext"));
        xml.writeAttribute(QStringLiteral("uri"), QStringLiteral("{28A0092B-C50C-407E-A947-70E740481C1C}"));
        const QString a14 = QStringLiteral("http://schemas.microsoft.com/office/drawing/2010/main");
        xml.writeNamespace(a14, QStringLiteral("a14"));
        xml.writeEmptyElement(a14, QStringLiteral("useLocalDpi"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("0"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        // Stretches the image over the whole anchor. WritePicture has padded it towards the
        // proportions of its range beforehand, so the stretching hardly distorts it.
        xml.writeStartElement(a, QStringLiteral("stretch"));
        xml.writeEmptyElement(a, QStringLiteral("fillRect"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(xdr, QStringLiteral("spPr"));
        xml.writeStartElement(a, QStringLiteral("xfrm"));
        xml.writeEmptyElement(a, QStringLiteral("off"));
        // Position and size are the same for each picture; the anchor's two corners tell them
        // apart.
        xml.writeAttribute(QStringLiteral("x"), QStringLiteral("2187576"));
        xml.writeAttribute(QStringLiteral("y"), QStringLiteral("2438400"));
        xml.writeEmptyElement(a, QStringLiteral("ext"));
        xml.writeAttribute(QStringLiteral("cx"), QStringLiteral("3000375"));
        xml.writeAttribute(QStringLiteral("cy"), QStringLiteral("1733550"));
        xml.writeEndElement();
        xml.writeStartElement(a, QStringLiteral("prstGeom"));
        xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        xml.writeEmptyElement(a, QStringLiteral("avLst"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement(); // pic
        xml.writeEmptyElement(xdr, QStringLiteral("clientData"));
        xml.writeEndElement(); // twoCellAnchor
    }
    xml.writeEndElement();
    return part.Finish();
}

// Links the ids used in Drawing(n) to the image files. The ids begin at 1 in each drawing while
// the image numbers run on through the workbook: after a sheet with 2 pictures, rId1 of the next
// drawing is image3.png. A sheet without pictures gives a list without entries.
QByteArray CXlsxWriter::DrawingRels(int n) const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(kNsPkgRel);
    xml.writeStartElement(QStringLiteral("Relationships"));
    const int first = FirstPicture(n);
    for (int k = 1; k <= m_PicturesPerSheet[size_t(n - 1)]; ++k)
        Relationship(xml, QStringLiteral("rId%1").arg(k), kRelType + QStringLiteral("image"), QStringLiteral("../media/image%1.png").arg(first + k - 1));
    xml.writeEndElement();
    return part.Finish();
}

// The worksheets take rId1 up to their count, as Workbook expects, and the styles take the next
// free one: rId4 for three sheets. Targets are relative to the folder xl.
QByteArray CXlsxWriter::WorkbookRels() const
{
    CXmlPart part;
    QXmlStreamWriter& xml = part.Xml();
    xml.writeDefaultNamespace(kNsPkgRel);
    xml.writeStartElement(QStringLiteral("Relationships"));
    Relationship(xml, QStringLiteral("rId%1").arg(m_iWorksheetCount + 1), kRelType + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    for (int n = 1; n <= m_iWorksheetCount; ++n)
        Relationship(xml, QStringLiteral("rId%1").arg(n), kRelType + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet%1.xml").arg(n));
    xml.writeEndElement();
    return part.Finish();
}

namespace {
// Deflate level 5: of levels 1 to 6 the fastest whose package stays within 10 % of the size at
// libzip's default (level 1 writes half as large again, 5 and 6 are 3 % larger, and 5 is faster).
constexpr zip_uint32_t kDeflateLevel = 5;
} // namespace

// Packs m_Parts into out. When it returns false, out may be empty or partly filled and is not to
// be used.
bool CXlsxWriter::Zip(QByteArray& out) const
{
    // Without the library nothing is written: the export fails as with a full disk.
    const platform::SZipApi* lib = platform::ZipApi();
    if (!lib)
        return false;
    zip_error_t error;
    // Serves only the creation of the buffer below; it is released at once because a failure is
    // reported without its reason.
    lib->error_init(&error);
    // Starts empty and grows as the archive is written into it, so no temporary file is needed.
    zip_source_t* buffer = lib->source_buffer_create(nullptr, 0, 0, &error);
    lib->error_fini(&error);
    if (!buffer)
        return false;
    // The archive frees its source when closed; kept to read the package back.
    lib->source_keep(buffer);
    // Gives up the kept reference at each return below. Without the extra reference, closing the
    // archive would free the buffer before the package could be read from it.
    const auto release = std::unique_ptr<zip_source_t, decltype(lib->source_free)>(buffer, lib->source_free);
    zip_t* archive = lib->open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (!archive)
        return false;
    QStringList names;
    for (const CPart& p : m_Parts)
        names.append(p.Name);
    bool ok = true;
    // Entries are stored in the order they are added, so this loop fixes the order inside the
    // package.
    for (const QString& name : ListingOrder(names, QString())) {
        // The search cannot miss, since the names come from m_Parts itself. Part names must be
        // unique: a name used twice would be looked up twice, and libzip refuses to add the second
        // entry, which fails the export.
        const CPart& p = *std::find_if(m_Parts.begin(), m_Parts.end(), [&](const CPart& q) { return q.Name == name; });
        // The parts outlive zip_close, which reads them.
        zip_source_t* data = lib->source_buffer(archive, p.Data.constData(), zip_uint64_t(p.Data.size()), 0);
        const zip_int64_t index = data ? lib->file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when the entry was added, so after a failed
            // add it is still ours to free. Freeing a null source does nothing.
            lib->source_free(data);
            ok = false;
            break;
        }
        // On failure the source is not freed here: it belongs to the archive by now and goes with
        // it in discard.
        if (lib->set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) < 0) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Drops the archive without writing it and frees the sources it took over.
        lib->discard(archive);
        return false;
    }
    // The compression happens here, not in the loop above. A failed close leaves the archive open,
    // so it still has to be discarded.
    if (lib->close(archive) < 0) {
        lib->discard(archive);
        return false;
    }
    zip_stat_t st;
    // The size can be asked only after the close, when the package is complete in the buffer.
    if (lib->source_stat(buffer, &st) < 0 || lib->source_open(buffer) < 0)
        return false;
    out.resize(qsizetype(st.size));
    const zip_int64_t got = lib->source_read(buffer, out.data(), st.size);
    lib->source_close(buffer);
    // A short read, or −1 for an error, differs from the size and counts as failure, so a
    // truncated package does not reach the file.
    return got == zip_int64_t(st.size);
}
