#pragma once
// The workbook writer: every visible sheet of the grids it is given becomes one worksheet of an
// Office Open XML workbook (SpreadsheetML parts in a ZIP package), with the cells' values,
// colours, fonts, borders, alignment, spans as merges, column widths, row heights and pictures.
//
// The parts are produced in memory and zipped there; the package reaches the disk as a temporary
// file beside the target that replaces the target only once complete, so a failed write leaves
// an earlier file as it was and no temporary file behind. A writer is used once: constructed,
// given its grids, written, destroyed. The four style lists only grow and never hold an entry
// twice; their indexes are those the worksheets' cells refer to.

#include "selprod/xlsxgrid.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class CXmlBytes;

// The canvas a picture of size picture gets in a range of size range (pixels): one pixel more
// each way, widened or heightened to the range's proportions (ratios in single precision,
// sizes truncated), then the whole range when that holds more than 1.1 times the canvas's area;
// where the picture sits on it. A range without area leaves the first canvas.
struct CXlsxCanvas {
    QSize Size;
    QPoint Offset;
};
CXlsxCanvas XlsxPictureCanvas(QSize picture, QSize range);
// The picture drawn on a white 32-bit canvas as XlsxPictureCanvas places it.
QImage XlsxPictureOnCanvas(const QImage& picture, QSize range);

// Whether a cell's text is written as a number: a whole base-10 integer (leading blanks, an
// optional sign, digits, nothing after), without a leading zero before other digits and of at
// most 15 digits, so that article numbers and long digit strings keep every character.
bool XlsxIsIntegerText(const QString& text);
// The decimals of a text written as a number: 0 for an integer text as above, n for the same
// followed by a point and n digits ("0.350" 3; its integer part "0" or without a leading zero,
// at most 15 digits in all), -1 for every other text, which stays text.
int XlsxNumberDecimals(const QString& text);
// The text without the characters XML cannot hold (tab and line breaks stay).
QString XlsxCleanText(const QString& text);
// The worksheet name as written for worksheet n (from 1): ": \ / ? * [ ]" replaced by "_",
// "Sheet" for an empty name, cut to 28 - digits(n) characters, then " (n)": 31 at most.
QString XlsxSheetName(const QString& name, int n);

class CXlsxWriter {
public:
    CXlsxWriter() = default;
    CXlsxWriter(const CXlsxWriter&) = delete;
    CXlsxWriter& operator=(const CXlsxWriter&) = delete;

    // Appends a grid (not owned; it must outlive Write) and answers the number of grids; a null
    // grid is ignored and 0 answered.
    int AddSheet(IXlsxGrid* grid);
    // Writes the workbook at path, replacing a file there. False without grids or without a
    // visible sheet (nothing touched),
    // and false, the file at path untouched, when the package could not be made or written.
    bool Write(const QString& path);

    // The A1 reference of a cell (both from 1), columns A to XFD; empty outside 1..16384.
    static QString MakeCellRef(int row, int col);

private:
    struct CFont {
        double Size = 0;
        quint32 Colour = 0;
        bool Bold = false;
        bool operator==(const CFont&) const = default;
    };
    struct CCellFormat {
        // Decimals: the number format "0.00..." of a decimal number, 0 the general one.
        int Fill = 0, Border = 0, Font = 0, HAlign = 0, VAlign = 0, Decimals = 0;
        bool operator==(const CCellFormat&) const = default;
    };
    struct CPictureRange {
        int Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;
    };
    // A format asked for and the index it got: neighbouring cells mostly look alike.
    struct CFormatAsked {
        CXlsxLook Style;
        quint16 Sides = 0, BorderStyle = 0;
        int Decimals = -1;
        bool operator==(const CFormatAsked&) const = default;
    };
    struct CPart {
        QString Name; // package part name without the leading "/"
        QByteArray Data;
    };

    // Worksheets (xlsxworksheet.cpp).
    bool WriteWorksheets();
    bool WriteWorksheet(IXlsxGrid& grid, int n);
    void WriteSheetData(CXmlBytes& xml, IXlsxGrid& grid, int n, QStringList& merges);
    // letters: the column's, as in its cell references.
    void WriteCell(CXmlBytes& xml, IXlsxGrid& grid, int n, int row, int col, const QByteArray& letters, QStringList& merges,
                   bool hidden);
    bool WritePicture(IXlsxGrid& grid, int n, int col, int row);
    int GetCellFormatIndex(const CXlsxLook& style, quint16 sides, quint16 borderStyle, int decimals = 0);
    int NewCellFormatIndex(const CXlsxLook& style, quint16 sides, quint16 borderStyle, int decimals);

    // The other parts (xlsxwriter.cpp).
    QByteArray ContentTypes() const;
    QByteArray PackageRels() const;
    QByteArray CoreProps() const;
    QByteArray AppProps() const;
    QByteArray Styles() const;
    QByteArray Workbook() const;
    QByteArray Drawing(int n) const;
    QByteArray DrawingRels(int n) const;
    QByteArray WorkbookRels() const;
    // The package in the entry order of a folder listing; false when the archive failed.
    bool Zip(QByteArray& out) const;
    int FirstPicture(int n) const; // workbook-wide number of worksheet n's first picture

    QList<IXlsxGrid*> m_Sheets;
    QStringList m_SheetNames;
    std::vector<quint32> m_Fills;
    std::vector<quint32> m_Borders; // side mask in the low 16 bits, style in the high
    std::vector<CCellFormat> m_CellFormats;
    std::vector<CPictureRange> m_PictureRanges;
    std::vector<CFont> m_Fonts;
    CFormatAsked m_LastAsked; // Decimals -1: none asked yet
    int m_iLastFormat = 0;
    int m_iWorksheetCount = 0;
    std::vector<int> m_PicturesPerSheet;
    std::vector<CPart> m_Parts;
};
