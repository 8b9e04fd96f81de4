#pragma once
// CDrawSet: the drawing kit of every printable view (its second base): the report look's fonts,
// brushes and colours, the page rectangle and scale of the device drawn on, the page setup and
// the project database, and the drawing operations every report shares.
//
// Units: a drawing operation works in device units on the painter's device. Sizes given in design
// units (spacing, indent, natural picture sizes) become device units by × scale / 100 (integer,
// truncated); the scale is 100 on screen and is set by InitPageMetrics for a printed page.
// Millimetres convert with the device's resolution (MmToDevice), points with its vertical dots an
// inch (CreatePointFont), neither depending on the scale.
//
// Protocol: an operation takes a y, draws only when its draw flag is set, and returns the y below
// what it drew or would draw, so that the same call measures a block; -1 means the block does not
// fit above the page rectangle's bottom on a printing device, and then nothing was drawn.
// Painter state (font, pen, brush, background mode) is as the caller left it after every call.
// GUI thread only.

#include "ui/ssheet.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>

class CDataBase;
class CDB_MultiString;
class CDB_PageSetup;
class CDS_HydroMod;
class CLog;
class QPainter;

class CDrawSet {
public:
    static constexpr int kFontCount = 5;
    // Pictures of the page frame (the program's own library) and their natural size in pixels.
    static constexpr int kHeaderLogo = 637;
    static constexpr int kFooterLogo = 2132;

    // The fonts, brushes and the fields below; the project database is the global one now.
    CDrawSet();
    ~CDrawSet();
    CDrawSet(const CDrawSet&) = delete;
    CDrawSet& operator=(const CDrawSet&) = delete;

    // The page rectangle becomes the whole printable area less a margin of 1 cm left and right:
    // margin = (horizontal resolution × 1000 / width in mm) / 100, truncated; scale =
    // min(width, height) × 80 / 900 of the rectangle after the margins. 4960 × 7016 device units
    // on 210 mm: margin 236, scale 398. Nothing changes without an active painter.
    void InitPageMetrics(QPainter* dc);
    // Millimetres in device units: (resolution × 100 / size in mm) × mm / 100, truncated;
    // horizontal unless vertical. 0 without a device.
    static int MmToDevice(QPainter* dc, double mm, bool vertical = false);
    // A font of the face at the size in points for the device's vertical dots an inch: character
    // height points × dpi / 72, rounded; Swiss family. Written to font and returned.
    static QFont CreatePointFont(QPainter* dc, QFont* font, int points, int weight, const QString& face);
    // Places a picture at (x, y): a rect empty on entry takes the picture's natural size × scale
    // / 100, else it keeps its size; drawn (stretched into rect) when draw is set. The picture
    // comes from the named picture library when library is one the application loaded (the hub
    // pieces), else from the program's own; the program keeps its pictures of both kinds in one
    // numbered library, so fromGif chooses nothing. A picture that does not load leaves an empty
    // rect at (x, y) and draws nothing.
    void DrawPicture(QPainter* dc, int x, int y, const QString& library, int id, bool fromGif, QRect* rect,
                     bool draw) const;
    // A text block from (x, y) with the painter's font and pen, line breaks kept, no wrapping, no
    // mnemonics; right limits the lines' room. The measured right edge goes to x; returns y plus
    // the measured height. An empty text returns y and leaves x.
    int DrawTextBlock(QPainter* dc, int* x, int y, int right, const QString& text, bool draw) const;
    // A band of the band colour as wide as the page rectangle, the text centred in "Verdana" 20
    // points bold in the band text colour, starting one gap below y; returns its bottom, or -1 on a
    // printing device when the band's bottom would pass the page rectangle's bottom.
    int DrawTitleBand(QPainter* dc, int x, int y, const QString& text, const QColor& band, bool draw) const;

    // The page frame (drawset_frame.cpp). The header logo: 36 mm wide, its right edge 15 mm from
    // the sheet's right edge, its top 10 mm from the sheet's top (at least 0 on the device).
    QRect DrawHeaderLogo(QPainter* dc, bool draw) const;
    // The footer logo: 36 mm wide, right edge 15 mm and bottom edge 10 mm from the sheet's edges.
    QRect DrawFooterLogo(QPainter* dc, bool draw) const;
    // The page setup's header (the first page's set on page 1 when the first page differs): the
    // top moves by the margin, and below the logo when its flag is set; the text is placed by the
    // alignment. The page rectangle's top becomes the header's bottom and is returned. Without a
    // page setup y comes back and nothing changes.
    int DrawHeader(QPainter* dc, int x, int y, int page, bool draw);
    // The footer logo on every page, the page number at x 15 mm below the footer's base line, the
    // footer text with its bottom on that line; the page rectangle's bottom moves above the footer
    // less 5 mm. Returns y unchanged. Without a page setup nothing changes.
    int DrawFooter(QPainter* dc, int x, int y, int page, bool draw);
    // The print date (left half) and the project name (centred) one gap below y, as the page setup
    // shows them; neither shown: y unchanged, no gap. Returns the line's bottom.
    int DrawInfoLine(QPainter* dc, int y, bool draw) const;

    // The information blocks (drawset_blocks.cpp). The project information page's block, its
    // parts chosen by the page setup's information flags 0 to 5: the date, the project band, the
    // customer, the comments, "Selection by" and the other information; separating lines from x
    // over the page width, texts placed by the page rectangle. Nothing to show (neither the date
    // nor a part with a reference text): y unchanged, no gap. Returns the block's bottom.
    int DrawProjectInfo(QPainter* dc, int x, int y, bool draw) const;
    // The heading block of a circuit over width from x: description and remark (one line of at
    // most 100 characters, "-" when empty), then total flow (or, balancing, the balancing index),
    // Hmin, Havailable and the variable-speed pump's Dp sensor; full adds the right column of
    // plant, parent module ("-" at the top) and position in 11 points, else 8 points and one
    // column. A null module: y unchanged. Returns the block's bottom.
    int DrawModuleInfo(QPainter* dc, CDS_HydroMod* module, int x, int y, int width, bool draw, bool balancing,
                       bool full) const;
    // The same block in the least height, for a view that needs its room for rows: one band
    // between two lines, description and remark on the left, the figures (and the sensor) on
    // the right, 8 points. A null module: y unchanged. Returns the block's bottom.
    int DrawModuleInfoCompact(QPainter* dc, CDS_HydroMod* module, int x, int y, int width, bool draw,
                              bool balancing) const;
    // The information block of a logged-data record over width from x (drawset_loginfo.cpp):
    // plant, module, valve index and name, logging type, first and last time, point count,
    // interval, and the lowest and highest value of each of the mode's channels "/"-separated
    // (0 for a channel without value), between two lines. A null record: y unchanged. Returns
    // the block's bottom, the same measured as drawn.
    int DrawLoggedDataInfo(QPainter* dc, const CLog* log, int x, int y, int width, bool draw) const;
    // Today's date as the report pages print it: the user's locale as it stands, short format.
    static QString TodayText();
    // The project's reference texts "PROJECT_REF" and "USER_REF"; null when the project lacks one.
    const CDB_MultiString* ProjectRef() const;
    const CDB_MultiString* UserRef() const;

    // The gap above a band or a line: 2 × spacing in design units.
    int Gap() const { return DesignToDevice(2 * m_iSpacing); }
    int DesignToDevice(int units) const { return units * m_iScale / 100; }
    // Font index 0..4 of the print set on a printing device, else of the screen set.
    const QFont& Font(const QPainter* dc, int index) const;

    // The view's page setup (not owned) and the project the frame reads the name of.
    void SetPageSetup(CDB_PageSetup* pageSetup) { m_pPageSetup = pageSetup; }
    CDB_PageSetup* GetPageSetup() const { return m_pPageSetup; }
    // Binds the set to the project's "PARAM_PAGESETUP" (null when it has none) and resets the
    // scale to 100: what a view does for a new document.
    void BindToProject(CDataBase* project);

    // The fields, read and written by the derived views.
    int m_iCurrentPage = 0;
    int m_iPageCounter2 = 0;
    int m_iPageCounter3 = 0;
    bool m_bMorePages = false;
    bool m_bDrawPage = false;
    QFont m_arScreenFonts[kFontCount];
    QFont m_arPrintFonts[kFontCount];
    QBrush m_WindowBrush;
    QBrush m_HighlightBrush;
    QColor m_BandColor = QColor(220, 115, 0);
    QColor m_SubBandColor = QColor(135, 135, 135);
    QColor m_BandTextColor = QColor(255, 255, 255);
    QColor m_SubBandTextColor = QColor(0, 0, 0);
    QColor m_TextColor = QColor(0, 0, 0);
    int m_iMargin = 3;
    int m_iViewPos = 0;
    int m_iSpacing = 10;
    int m_iIndent = 20;
    CDataBase* m_pTADS = nullptr;
    CDB_PageSetup* m_pPageSetup = nullptr;
    bool m_bRelayout = false;
    int m_iScale = 100;
    CSheetRect m_rcPage;

    // A report font: character height in device units, width 0, Swiss family, weight (400 normal,
    // 700 bold, 900 heavy).
    static QFont DeviceFont(const QString& face, int height, int weight);
};
