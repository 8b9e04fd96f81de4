#pragma once
// The start page, right-hand view 20: a page painted by hand in two columns of 15 rows. On the
// left the project commands (new, open, the four recent files) and the engineering tools, on
// the right the product families the catalogue's regional switches offer and the communication
// entries. An entry under the mouse is lit (orange and shifted 2 px when it has an icon; a
// heading stays grey but counts as lit), and a release of the left button over an entry runs its
// action, after which the project tree is rebuilt keeping its current item.
//
// Geometry, from the page rectangle (the view's client area, at least 700 x 500: below that the
// page scrolls; narrower where every entry still shows whole): horizontal margin page width / 10, vertical margin 10; two columns of
// (inner width - margin) / 2 with the margin between them; row height column height / 15, the
// cell of row r from top + r x row height to bottom - (14 - r) x row height; heading font
// inner height / 25 and normal font inner height / 35 pixels (integer division); icon size
// d - d mod 16 + 16 with d = inner height / 22.5 truncated.
//
// Invariant: the entry list is built once, at construction, from the switches (which do not
// change during a run); an entry whose switch is off is not in it, and the others keep their
// rows. GUI thread only.

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

struct StartPageItem {
    // Also the action number (0 to 28).
    int index = 0;
    bool heading = false;
    int textId = 0;
    // 0 for none.
    int iconId = 0;
    // 0 left, 1 right.
    int column = 0;
    // 0 to 14.
    int row = 0;
    // The entry's cell while the mouse is over it (as last painted); empty otherwise.
    QRect hot;
};

class CRViewStartPage : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinPageWidth = 700;
    static constexpr int kMinPageHeight = 500;
    static constexpr int kRows = 15;
    static constexpr int kWatermark = 637;
    static constexpr int kRecentFirstId = 57616; // recent files 1 to 4: ids 57616 to 57619
    // Text colours: lit (RGB 220, 115, 0) and normal (RGB 87, 87, 87).
    static constexpr unsigned kLitColour = 0xDC7300;
    static constexpr unsigned kTextColour = 0x575757;

    explicit CRViewStartPage(QWidget* parent = nullptr);
    ~CRViewStartPage() override;

    // Fills the entry list from the regional switches (the application's; all on without one).
    void BuildItems();
    const std::vector<StartPageItem>& GetItems() const { return m_Items; }
    // The entry of an action number; null when it is not on the page.
    const StartPageItem* FindItem(int index) const;

    // ---- Geometry (page coordinates) -------------------------------------------------------
    // (0, 0, max(width, w), max(height, 500)) of the view's client area, w the least width up to
    // 700 at which every entry shows whole.
    QRect GetPageRect() const;
    QRect GetInnerRect() const;
    int GetHorizontalMargin() const { return GetPageRect().width() / 10; }
    QRect GetColumnRect(int column) const;
    // The cell of an entry (its column and row).
    QRect GetCellRect(const StartPageItem& item) const;
    // The part of the cell its text has: right of its icon when it has one.
    QRect GetTextRect(const StartPageItem& item) const;
    // Margins and both fonts from the current page rectangle.
    void CreateFonts();
    // Character heights as the platform gives them: negative pixel heights.
    int GetHeadingFontHeight() const { return m_iHeadingHeight; }
    int GetNormalFontHeight() const { return m_iNormalHeight; }
    int GetIconSize() const;
    const QFont& GetHeadingFont() const { return m_HeadingFont; }
    const QFont& GetNormalFont() const { return m_NormalFont; }
    // "Arial", drawn by its metric-compatible family or the stand-in the font helper picks.
    static QString PageFontFamily();

    // The first entry whose cell holds the point (headings included); -1 when none.
    int HitTest(const QPoint& point) const;

    // ---- Painting ------------------------------------------------------------------------
    // The whole page: white, the watermark, then every entry with the cursor at the point
    // (page coordinates; outside the page for none). Lights the entry under it.
    void PaintPage(QPainter& painter, const QPoint& cursor);
    // One entry on the page of the rectangle (GetPageRect, measured once per paint).
    void PaintItem(QPainter& painter, StartPageItem& item, const QPoint& cursor, const QRect& page);
    // Whether the text, wrapped at words, shows whole in the room: every word as wide as it at
    // most and the lines no higher (the painter wraps an entry's text when it does).
    static bool FitsWrapped(const QFontMetrics& fm, const QString& text, const QRect& room);
    // The text part of the entry's cell on a page of the rectangle (see GetTextRect).
    static QRect TextRectOf(const StartPageItem& item, const QRect& page);
    // The least page width of the height, 700 at most, at which every entry's text (texts[i] of
    // items[i]; an empty one shows nothing) shows whole in its room, on one line or wrapped, in
    // the heading or the normal font: the width a bisection of the widths 1 to 700 finds, from
    // each text's advances measured once.
    static int LeastPageWidth(const std::vector<StartPageItem>& items, const QStringList& texts, int height,
                              const QFontMetrics& heading, const QFontMetrics& normal);
    // The text an entry shows: for a recent file its file name and extension, else its text.
    QString GetItemText(const StartPageItem& item) const;
    void ClearHotRects();
    // The first non-empty hot rectangle; empty when none.
    QRect GetHotRect() const;
    // The cursor as the page last saw it (page coordinates); (-1, -1) when outside.
    QPoint GetCursorPoint() const { return m_Cursor; }

    // ---- Mouse -----------------------------------------------------------------------------
    // A move to the point: repaints once when the lit entry is left, or when an entry is under
    // the cursor and none is lit.
    void OnMouseMove(const QPoint& point);
    // A release of the left button: the entry's action, then the project tree's rebuild unless
    // nothing happened. True when an entry was hit.
    bool OnLButtonUp(const QPoint& point);
    // Runs the action of the entry (its index); false when nothing happened (no such entry, a
    // recent-file entry without file, an updater with nothing to start).
    bool RunAction(int index);

    // ---- Recent files --------------------------------------------------------------------
    // The path of recent file 1 to 4 ("Recent File List", "File%d") for its text id; empty for
    // another id or an empty entry.
    static QString GetRecentFileName(int textId);
    // Project tab and "Project" category; then opens the recent file (kept where it is in the
    // list); false when the entry has no file.
    bool OpenRecentFile(int textId);

    // The number of paints since construction (tests see a repaint happen or not).
    int GetPaintCount() const { return m_iPaints; }

signals:
    // The project tree was asked to rebuild after an entry's action.
    void ProjectTreeRebuilt();

protected:
    // The page's least size follows the view's height (its fonts do).
    void resizeEvent(QResizeEvent* e) override;

private:
    class CPage;
    // The geometry of a page of the rectangle, and the fonts of its inner height.
    static QRect InnerRectOf(const QRect& page);
    static QRect ColumnRectOf(int column, const QRect& page);
    static QRect CellRectOf(const StartPageItem& item, const QRect& page);
    static int IconSizeOf(int innerHeight);
    static QFont PageFont(bool heading, int innerHeight);
    // max(the view's client height, 500): the page's height, on which its fonts depend.
    int PageHeight() const;
    // The least page width of the height at which every entry shows whole, 700 at most.
    int MinimumPageWidth(int height) const;
    friend class CPage;
    void Paint(QPainter& painter);
    void ShowRibbonCategory(int which) const;
    void RebuildProjectTree();

    CPage* m_pPage = nullptr;
    std::vector<StartPageItem> m_Items;
    QFont m_HeadingFont;
    QFont m_NormalFont;
    int m_iHeadingHeight = 0;
    int m_iNormalHeight = 0;
    QPoint m_Cursor{-1, -1};
    int m_iPaints = 0;
    // The least width last measured, for its height and the entries' texts: a paint asks for
    // the page's rectangle once per entry, and the measure lays out the texts it wraps.
    struct SLeastWidth {
        int height = -1;
        QStringList texts;
        int width = 0;
    };
    mutable SLeastWidth m_LeastWidth;
};

// The start page while it exists, else null.
CRViewStartPage* GetStartPage();
