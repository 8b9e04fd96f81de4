#pragma once
// Painting a sheet onto any QPainter (the grid window, a QImage, a printer page). One function
// visits only the cells that meet the exposed rectangle, pane by pane: each of the four panes
// (fixed or scrolled columns × fixed or scrolled rows) is clipped to itself, so a span across the
// frozen boundary is painted once in each pane it reaches and never over another pane.

#include "platform/ui/gridlayout.h"

#include <QStaticText>

class QPainter;

// Laid-out one-line texts by font, text and the width an ellipsis cut them to (-1: whole), so
// that painting the same cells again lays out nothing. Bounded: it starts afresh when full.
class CGridTextCache {
public:
    struct Entry {
        QString Line;          // the text, or the part an ellipsis leaves
        int Width = 0;         // its advance in pixels
        QStaticText Text;      // laid out at its second use: most texts are painted once or often
        int Uses = 0;
    };
    // The text cut to width with an ellipsis when width >= 0; counts a use.
    Entry& Get(const CGridLooks& looks, quint32 font, const QString& text, int width);
    void Clear() { m_Entries.clear(); }

private:
    struct Key {
        quint32 Font;
        int Width;
        QString Text;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.Font, k.Width, k.Text); }
    static constexpr qsizetype LIMIT = 16384;
    QHash<Key, Entry> m_Entries;
};

// Grid types (SSSetGridType): bit 1 horizontal grid lines, bit 2 vertical ones, drawn in the
// neutral grey on each cell's last pixel row or column under its borders; 0 (the default) draws
// only the cells' own borders.
constexpr int SS_GRIDTYPE_NONE = 0;
constexpr int SS_GRIDTYPE_HORIZONTAL = 1;
constexpr int SS_GRIDTYPE_VERTICAL = 2;

// Button draw modes (SSSetButtonDrawMode): bit 1 draws the drop-down button in every list cell,
// bit 16 in the active cell only; check boxes are always drawn. Other bits are kept unused.
constexpr int SS_BDM_ALWAYS_LIST = 1;
constexpr int SS_BDM_ACTIVE_CELL = 16;
// The drop-down button of a list cell: this many pixels at the cell's right edge (or the whole
// cell when narrower). A press there opens the list.
constexpr int GRID_LIST_BUTTON_WIDTH = 15;

// Text margins inside a cell, in pixels.
constexpr int GRID_TEXT_MARGIN_X = 2;
constexpr int GRID_TEXT_MARGIN_Y = 1;

struct CGridPaintSettings {
    int GridType = SS_GRIDTYPE_NONE;
    int ButtonDrawMode = 0;
    quint32 GrayBack = 0xC0C0C0; // the area outside the cells
    int ActiveCol = 0;           // the active cell, 0 when none
    int ActiveRow = 0;
    CGridTextCache* Texts = nullptr; // none: every text is laid out as it is painted
    // Point sizes are multiplied by this: screen dpi ÷ device dpi when painting on a device of
    // another resolution under a scale transform, so that text keeps its screen pixels and
    // scales with the cells.
    double FontScale = 1;
};

// Paints the layout's client area where it meets exposed (layout coordinates); the grey area
// fills what no cell covers. The painter's clip is replaced.
void GridPaint(QPainter& p, const CGridSheet& sheet, const CGridLayout& layout,
               const CGridPaintSettings& settings, const QRect& exposed);

// Width and height (pixels) that a cell's text needs with the cell's font and style, margins
// included; with word wrap the height is the one at the column's width.
QSize GridTextSize(const CGridSheet& sheet, int col, int row);
// Width (pixels) a cell needs so that none of its text is cut, margins included: a wrapping
// text its longest word (the rest wraps onto more lines), any other GridTextSize's width; 0 for
// a cell without text.
int GridTextNeededWidth(const CGridSheet& sheet, int col, int row);
// Width (pixels) a column needs so that none of the texts of its shown rows fromRow..toRow is
// cut: the widest GridTextNeededWidth, cells of a span over several columns left to their span;
// 0 when none holds a text. Each distinct text is measured once per font (the looks keep it).
int GridColumnNeededWidth(const CGridSheet& sheet, int col, int fromRow, int toRow);
