#pragma once
// What grid cells look like, interned. A grid holds a handful of distinct looks for thousands of
// cells, so a cell keeps one index into these tables instead of its own font, type and borders.
// Invariant: entries are never removed while the tables live, so every index handed out stays
// valid; entry 0 of each table is the grid's own default.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSize>
#include <QStringList>

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

// Colours are COLORREF values: red in the low byte, then green, then blue (0x0073DC is
// RGB 220, 115, 0). Bit 31 marks an automatic colour, resolved only when painting:
// SS_COLOR_DEFAULT is black as a text colour and white as a back colour, SS_COLOR_NEUTRAL the
// neutral grey of borders and grid lines; any other automatic value paints as the default.
// Getters always return the value that was set, automatic or not.
constexpr quint32 SS_COLOR_AUTOMATIC = 0x80000000u;
constexpr quint32 SS_COLOR_DEFAULT = 0x8000FFFFu;
constexpr quint32 SS_COLOR_NEUTRAL = 0x8000000Bu;

// The colour a COLORREF paints; back chooses which default an automatic value stands for.
QColor GridResolveColor(quint32 colorref, bool back);

// Cell-type codes, the first field of a cell-type record. The check box's code is ours.
constexpr quint8 SS_TYPE_EDIT = 2;
constexpr quint8 SS_TYPE_STATICTEXT = 6;
constexpr quint8 SS_TYPE_PICTURE = 8;
constexpr quint8 SS_TYPE_CHECKBOX = 10;
constexpr quint8 SS_TYPE_COMBOBOX = 11;

// Style words. Static-text cells take their alignment in the static form, every other type in
// the edit form; word wrap and ellipsis are the same bits in both.
//   edit form: 0x100000 left, 0x200000 centre, 0x400000 right; 0x10000 top, 0x20000 middle,
//              0x40000 bottom;
//   static form: 1 left, 4 centre, 2 right; 16 top, 8 middle, 32 bottom;
//   0x40 word wrap (lines broken at spaces to the cell's width);
//   0x800000 ellipsis (a line too wide for the cell ends in "…");
//   pictures: 0x1000 icon, 0x20 bitmap (both drawn at their own size, aligned in the cell).
// No horizontal bit means left, no vertical bit top.
constexpr quint32 SS_STYLE_WORDWRAP = 0x40;
constexpr quint32 SS_STYLE_ELLIPSIS = 0x800000;

// Border sides as the setters take them, and the order of the four sides in a look and in
// SSGetBorderEx: left, top, right, bottom.
constexpr int SS_BORDER_LEFT = 1;
constexpr int SS_BORDER_RIGHT = 2;
constexpr int SS_BORDER_TOP = 4;
constexpr int SS_BORDER_BOTTOM = 8;
// Border styles: 0 none, 1 solid, 13 fine dotted (every other pixel); any other style draws
// solid. A border is one pixel on the cell's own edge: a bottom border lies on its last pixel row.
constexpr quint16 SS_BORDER_STYLE_NONE = 0;
constexpr quint16 SS_BORDER_STYLE_SOLID = 1;
constexpr quint16 SS_BORDER_STYLE_FINE_DOT = 13;

// A cell-type record: what the SSSetType... functions fill and SSSetCellType gives to cells.
// Only the fields of its type are read. A field added here is compared in TypeIndex's
// equality too (gridlooks.cpp).
struct CGridCellType {
    quint8 Type = SS_TYPE_STATICTEXT;
    quint32 Style = 0;
    // edit
    int MaxLength = 0;
    int CharSet = 0;
    int CharCase = 0;
    // drop-down list: the items a cell starts with when it gets this type
    QStringList Items;
    // check box: its text, and a named picture (kind 2) shown instead of the grid's own box
    QString Text;
    QString PictureName;
    int PictureKind = 0;
    // picture: a handle of the picture registry (gridpictures.h); never deleted by the grid
    qintptr Picture = 0;

    bool operator==(const CGridCellType&) const = default;
};
size_t qHash(const CGridCellType& t, size_t seed = 0);

struct CGridBorderSide {
    quint16 Style = SS_BORDER_STYLE_NONE;
    quint32 Colour = SS_COLOR_NEUTRAL;
    bool operator==(const CGridBorderSide&) const = default;
};

// Everything about a cell but its contents. Type and Font index the tables below.
struct CGridLook {
    quint32 Type = 0;
    quint32 Font = 0;
    quint32 Back = SS_COLOR_DEFAULT;
    quint32 Fore = SS_COLOR_DEFAULT;
    std::array<CGridBorderSide, 4> Border{}; // left, top, right, bottom
    bool Lock = false;
    bool operator==(const CGridLook&) const = default;
};
size_t qHash(const CGridLook& l, size_t seed = 0);

// Aspects of a look that one setter changes; a -1 range records them as the default of its
// sheet, columns or rows.
enum : quint32 {
    GRID_ASPECT_TYPE = 0x1,
    GRID_ASPECT_FONT = 0x2,
    GRID_ASPECT_COLOR = 0x4,
    GRID_ASPECT_BORDER_LEFT = 0x8, // then top, right, bottom: one bit each, in look order
    GRID_ASPECT_BORDERS = 0x78,
    GRID_ASPECT_LOCK = 0x80,
};
// The aspect bits of the sides given as SS_BORDER_... bits.
quint32 GridBorderAspects(int sides);
// from with the aspects of what taken over.
CGridLook GridMergeLook(const CGridLook& from, const CGridLook& what, quint32 aspects);

// What a cell's text measures depends on: the font (by its id in CGridTextMemory), the type's
// code and style (its text too, for a check box, in Text), the text and, for a wrapping text's
// height, the column's width in pixels.
struct CGridTextMeasureKey {
    quint32 Font = 0;
    quint8 Type = 0;
    quint32 Style = 0;
    int Width = -1;      // the column's pixels where the measure depends on them, else -1
    bool Needed = false; // GridTextNeededWidth's measure rather than GridTextSize's
    QString Text;
    bool operator==(const CGridTextMeasureKey&) const = default;
};
size_t qHash(const CGridTextMeasureKey& k, size_t seed = 0);

// What one line of plain characters measures in a font without a layout of its own: the
// height such a line is laid out in, the characters (printable ASCII but '&') that the font's
// own glyphs show, so that a line of them needs no fallback font, and how far each of their
// glyphs reaches beyond its advance (a layout widens its line by its last glyph's overhang).
struct CGridPlainLine {
    explicit CGridPlainLine(const QFont& font) : Metrics(font) {}

    QFontMetricsF Metrics;
    int Height = 0;
    std::bitset<128> Own;
    std::array<qreal, 128> Overhang{};

    // The shaped advance of a line of own characters (Metrics.horizontalAdvance): the sum of its
    // characters' own advances where no neighbouring pair of them is kerned or joined, each
    // character and pair shaped once to know it; a line with such a pair is shaped whole.
    qreal LineAdvance(const QString& text) const;

private:
    qreal CharAdvance(char16_t c) const;
    bool Additive(char16_t a, char16_t b) const;

    mutable std::array<qreal, 128> m_Advance{};
    mutable std::bitset<128> m_AdvanceKnown;
    // By pair a * 128 + b: 0 not shaped yet, 1 the sum of its two, 2 kerned or joined.
    mutable std::vector<quint8> m_Pairs;
};

// What texts measure in fonts, kept by the fonts' values: a grid's looks tables are made anew at
// each reset, its memory of measures is not, so that a sheet built again after an edit lays out
// none of the texts it measured before. Bounded: started afresh when full.
class CGridTextMemory {
public:
    // The id of a font value, the same for equal fonts as long as the memory lives.
    quint32 FontId(const QFont& font);
    const QSize* Find(const CGridTextMeasureKey& key) const;
    void Keep(CGridTextMeasureKey key, QSize size);
    // The plain line of the font of that id (made at its first use from the font and its
    // metrics); null for a font whose spacing or capitals a layout would change.
    const CGridPlainLine* PlainLineOf(quint32 fontId, const QFont& font, const QFontMetrics& metrics);

private:
    static constexpr qsizetype kMeasureLimit = 65536;
    QHash<QFont, quint32> m_FontIds;
    QHash<CGridTextMeasureKey, QSize> m_Measures;
    // By font id: empty until asked, then the font's line or null for a font without it.
    std::vector<std::optional<std::unique_ptr<CGridPlainLine>>> m_PlainLines;
};

class CGridLooks {
public:
    // Measures go to memory, which may outlive these tables (a fresh one when none is given).
    explicit CGridLooks(std::shared_ptr<CGridTextMemory> memory = nullptr);

    // Index of the value, added when new.
    quint32 FontIndex(const QFont& font);
    quint32 TypeIndex(const CGridCellType& type);
    quint32 LookIndex(const CGridLook& look);
    // LookIndex(GridMergeLook(Look(from), what, aspects)), remembered: a sheet's build merges
    // the same few looks into thousands of cells.
    quint32 MergedIndex(quint32 from, const CGridLook& what, quint32 aspects);

    // Indexes must come from this table (they are not checked).
    const QFont& Font(quint32 i) const { return m_Fonts[i]; }
    const QFontMetrics& Metrics(quint32 i) const { return m_Metrics[i]; }
    const CGridCellType& Type(quint32 i) const { return m_Types[i]; }
    const CGridLook& Look(quint32 i) const { return m_Looks[i]; }

    // Text measures remembered by what they depend on, so that fitting columns to thousands of
    // cells lays out each distinct text once; null for one not measured yet.
    const QSize* FindTextMeasure(const CGridTextMeasureKey& key) const { return m_pMemory->Find(key); }
    void KeepTextMeasure(CGridTextMeasureKey key, QSize size) const { m_pMemory->Keep(std::move(key), size); }
    // The id a measure key takes for the font of index i.
    quint32 MeasureFont(quint32 i) const { return m_FontIds[i]; }

    // The plain line of the font of index i (see CGridPlainLine), made at its first use; null
    // for a font whose spacing or capitals a layout would change.
    using PlainLine = CGridPlainLine;
    const PlainLine* PlainLineOf(quint32 font) const;

private:
    quint32 FindFont(const QFont& font);
    quint32 FindType(const CGridCellType& type);

    std::vector<QFont> m_Fonts;
    std::vector<QFontMetrics> m_Metrics;
    QHash<QFont, quint32> m_FontIndex;
    std::vector<CGridCellType> m_Types;
    QHash<CGridCellType, quint32> m_TypeIndex;
    std::vector<CGridLook> m_Looks;
    QHash<CGridLook, quint32> m_LookIndex;
    // The types asked for last, the latest first: a sheet's cells take turns among a few.
    std::array<quint32, 8> m_RecentTypes{};
    struct Merge {
        quint32 From = UINT32_MAX;
        quint32 Aspects = 0;
        CGridLook What;
        quint32 To = 0;
    };
    std::array<Merge, 256> m_Merges{};
    std::shared_ptr<CGridTextMemory> m_pMemory;
    // By font index: the font's id in the memory.
    std::vector<quint32> m_FontIds;
    // Fonts asked for lately, as they were asked (a copy keeps its font data alive, so no other
    // font is taken for a copy of it), and their entries; replaced in turn.
    struct RecentFont {
        QFont Asked;
        const QFont* Where = nullptr; // where it was asked from last: only a hint, checked
        quint32 Index = 0;
    };
    std::array<RecentFont, 16> m_RecentFonts{};
    size_t m_iNextRecentFont = 0;
};
