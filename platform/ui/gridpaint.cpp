/*
 * Paints a grid's cells and works out how much room their texts need. GridPaint fills the grey
 * area, then runs one Painter over four panes, fixed or scrolled in each direction; a pane finds
 * its exposed cells and spans and draws each as background, grid lines, contents and borders. The
 * methods share the painter's state, so one that narrows the clip sets it back to the pane's.
 * Measuring needs no painter and keeps its results in the looks' text memory. Both halves use the
 * same margins, AlignmentOf and DisplayText, which keeps measured sizes in step with what is
 * drawn.
 */
#include "platform/ui/gridpaint.h"

#include "platform/ui/gridpictures.h"

#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

// Side of the grid's own box in pixels. MeasureTextSize reserves it and CheckBox places the tick
// at fixed offsets inside it, so a new size needs new tick points too.
constexpr int CHECK_BOX_SIZE = 13;

struct Alignment {
    Qt::Alignment Flags;
    bool Wrap = false;
    bool Ellipsis = false;
    // A typed text too wide for its cell shows from its start: its middle cut at both edges reads as nothing.
    bool StartWhenOver = false;
};

// The alignment of a style word in the form its cell type takes.
Alignment AlignmentOf(const CGridCellType& type)
{
    // Centre is tested before right, and middle before bottom, so a word with both bits set takes
    // the first. In the static form 0x4C is 0x40 + 8 + 4: wrapped, middle, centred.
    const quint32 s = type.Style;
    Alignment a;
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignTop;
    if (type.Type == SS_TYPE_STATICTEXT) {
        if (s & 4)
            h = Qt::AlignHCenter;
        else if (s & 2)
            h = Qt::AlignRight;
        if (s & 8)
            v = Qt::AlignVCenter;
        else if (s & 32)
            v = Qt::AlignBottom;
    } else {
        if (s & 0x200000)
            h = Qt::AlignHCenter;
        else if (s & 0x400000)
            h = Qt::AlignRight;
        if (s & 0x20000)
            v = Qt::AlignVCenter;
        else if (s & 0x40000)
            v = Qt::AlignBottom;
    }
    a.Flags = h | v;
    a.Wrap = s & SS_STYLE_WORDWRAP;
    a.Ellipsis = s & SS_STYLE_ELLIPSIS;
    a.StartWhenOver = type.Type == SS_TYPE_EDIT;
    return a;
}

// Brings all line ends to a single line feed, the only break that the one-line test in Text and
// the layouts look for.
QString DisplayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    // Pairs go first: replacing lone carriage returns before them would turn each pair into two
    // line feeds and show an empty line between.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Draws for the length of one GridPaint call and holds only references, so the sheet, layout and
// settings must stay unchanged while it lives.
class Painter {
public:
    Painter(QPainter& p, const CGridSheet& sheet, const CGridLayout& layout, const CGridPaintSettings& s)
        : m_P(p), m_Sheet(sheet), m_Looks(sheet.Looks()), m_Layout(layout), m_S(s)
    {
    }

    void Pane(bool scrolledCols, bool scrolledRows, const QRect& exposed);

private:
    void Cell(const QRect& rect, int col, int row);
    void Span(const CGridSpan& span, bool scrolledCols, bool scrolledRows);
    void Contents(const QRect& rect, int col, int row, const CGridLook& look);
    void Text(const QRect& cell, const QRect& area, const QString& text, const CGridLook& look,
              const Alignment& a);
    void CheckBox(const QRect& cell, const QRect& area, int col, int row, const CGridLook& look,
                  const CGridCellType& type);
    void ListButton(const QRect& button);
    void Picture(const QRect& cell, const QPixmap& pixmap, const Alignment& a);
    void Side(const QRect& rect, int side, const CGridBorderSide& b);
    void GridLines(const QRect& rect);
    // Narrows the clip without letting it leave the pane, so a half-scrolled cell cannot draw over
    // the fixed lines. Whoever calls it sets m_Clip again afterwards.
    void Clip(const QRect& r) { m_P.setClipRect(r & m_Clip); }

    QPainter& m_P;
    const CGridSheet& m_Sheet;
    const CGridLooks& m_Looks;
    const CGridLayout& m_Layout;
    const CGridPaintSettings& m_S;
    // The exposed part of the pane being painted, and the clip in force between cells.
    QRect m_Clip;
    // Font index last set on the painter, with UINT32_MAX matching none so that the first text
    // sets its font. It holds only as long as Text is the one place that calls setFont.
    quint32 m_Font = UINT32_MAX;
    // Spans already drawn in this pane; Pane empties it, as a span reaching across panes is drawn
    // once in each under that pane's clip.
    std::vector<const CGridSpan*> m_Spans;
};

void Painter::Pane(bool scrolledCols, bool scrolledRows, const QRect& exposed)
{
    const CGridAxis& ca = m_Layout.Cols;
    const CGridAxis& ra = m_Layout.Rows;
    const auto& cols = scrolledCols ? ca.Scrolled : ca.Fixed;
    const auto& rows = scrolledRows ? ra.Scrolled : ra.Fixed;
    if (cols.empty() || rows.empty())
        return;
    // The scrolled part begins where the fixed part ends and stops at the last cell or the window
    // edge, whichever comes first. The ends are exclusive, hence the - 1 when they become a QRect
    // corner below.
    const int x1 = scrolledCols ? ca.FixedEnd : 0, x2 = scrolledCols ? std::min(ca.CellsEnd, ca.Extent) : ca.FixedEnd;
    const int y1 = scrolledRows ? ra.FixedEnd : 0, y2 = scrolledRows ? std::min(ra.CellsEnd, ra.Extent) : ra.FixedEnd;
    m_Clip = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)) & exposed;
    if (m_Clip.isEmpty())
        return;
    m_P.setClipRect(m_Clip);
    m_Spans.clear();
    const bool spans = m_Sheet.HasSpans();
    for (const CGridAxisLine& r : rows) {
        // A line covers Pos up to but not including Pos + Size, while QRect's bottom() is its last
        // pixel row, so the two comparisons differ.
        if (r.Pos + r.Size <= m_Clip.top() || r.Pos > m_Clip.bottom())
            continue;
        for (const CGridAxisLine& c : cols) {
            if (c.Pos + c.Size <= m_Clip.left() || c.Pos > m_Clip.right())
                continue;
            if (spans) {
                if (const CGridSpan* s = m_Sheet.SpanAt(c.Index, r.Index)) {
                    // The first exposed cell of a span draws all of it, and its other cells are
                    // skipped. That first cell need not be the span's top-left one, which may be
                    // scrolled away.
                    if (std::find(m_Spans.begin(), m_Spans.end(), s) == m_Spans.end()) {
                        m_Spans.push_back(s);
                        Span(*s, scrolledCols, scrolledRows);
                    }
                    continue;
                }
            }
            Cell(QRect(c.Pos, r.Pos, c.Size, r.Size), c.Index, r.Index);
        }
    }
}

void Painter::Cell(const QRect& rect, int col, int row)
{
    const CGridLook& look = m_Sheet.LookAt(col, row);
    // The order matters: grid lines and the right and bottom borders use the same edge pixels, so
    // borders come last and cover the lines, and the background must not erase either.
    m_P.fillRect(rect, GridResolveColor(look.Back, true));
    if (m_S.GridType != SS_GRIDTYPE_NONE)
        GridLines(rect);
    Contents(rect, col, row, look);
    for (int s = 0; s < 4; ++s)
        if (look.Border[s].Style != SS_BORDER_STYLE_NONE)
            Side(rect, s, look.Border[s]);
}

void Painter::Span(const CGridSpan& span, bool scrolledCols, bool scrolledRows)
{
    // The span as its pane lays it out, contiguous even where its lines lie outside the pane.
    const auto& cl = m_Sheet.ColLines();
    const auto& rl = m_Sheet.RowLines();
    // Positions and sums are 64-bit, because a span over thousands of lines may start far outside
    // the window; they are narrowed to int only after the cut below.
    const qint64 x = m_Layout.Cols.PosIn(cl, scrolledCols, span.Col);
    const qint64 y = m_Layout.Rows.PosIn(rl, scrolledRows, span.Row);
    qint64 w = 0, h = 0;
    for (int c = span.Col; c <= span.LastCol(); ++c)
        w += cl[c].Extent();
    for (int r = span.Row; r <= span.LastRow(); ++r)
        h += rl[r].Extent();
    if (w <= 0 || h <= 0 || x > m_Clip.right() || y > m_Clip.bottom() || x + w <= m_Clip.left() || y + h <= m_Clip.top())
        return;
    // A span too large for painter coordinates is cut to a little beyond the clip; its contents
    // are then placed in the cut part.
    constexpr qint64 far = qint64(1) << 22;
    // With the clip's left edge at 0, a span starting at -10000000 is cut to start at -4194304.
    // Then lx differs from x, which later tells that the left edge is not a real one.
    const qint64 lx = std::max<qint64>(x, m_Clip.left() - far), ly = std::max<qint64>(y, m_Clip.top() - far);
    const qint64 rx = std::min<qint64>(x + w, m_Clip.right() + far), ry = std::min<qint64>(y + h, m_Clip.bottom() + far);
    const QRect whole(QPoint(int(lx), int(ly)), QPoint(int(rx) - 1, int(ry) - 1));
    const CGridLook& look = m_Sheet.LookAt(span.Col, span.Row);
    m_P.fillRect(whole, GridResolveColor(look.Back, true));
    if (m_S.GridType != SS_GRIDTYPE_NONE)
        GridLines(whole);
    Contents(whole, span.Col, span.Row, look);
    // Borders come from the cells along each edge, segment by segment.
    qint64 pos = x;
    for (int c = span.Col; c <= span.LastCol(); ++c) {
        const int size = cl[c].Extent();
        if (size > 0 && pos + size > m_Clip.left() - 1 && pos <= m_Clip.right() + 1) {
            const QRect seg(QPoint(int(pos), whole.top()), QPoint(int(pos + size - 1), whole.bottom()));
            const CGridBorderSide& top = m_Sheet.LookAt(c, span.Row).Border[1];
            const CGridBorderSide& bottom = m_Sheet.LookAt(c, span.LastRow()).Border[3];
            // The top border is drawn only if the cut left the span's true top edge in place; the
            // other three sides are tested the same way. Otherwise a border would appear along the
            // cut.
            if (top.Style != SS_BORDER_STYLE_NONE && y == ly)
                Side(seg, 1, top);
            if (bottom.Style != SS_BORDER_STYLE_NONE && y + h == ry)
                Side(seg, 3, bottom);
        }
        // Skipped segments count too, or those after them would move towards the start.
        pos += size;
    }
    pos = y;
    for (int r = span.Row; r <= span.LastRow(); ++r) {
        const int size = rl[r].Extent();
        if (size > 0 && pos + size > m_Clip.top() - 1 && pos <= m_Clip.bottom() + 1) {
            const QRect seg(QPoint(whole.left(), int(pos)), QPoint(whole.right(), int(pos + size - 1)));
            const CGridBorderSide& left = m_Sheet.LookAt(span.Col, r).Border[0];
            const CGridBorderSide& right = m_Sheet.LookAt(span.LastCol(), r).Border[2];
            if (left.Style != SS_BORDER_STYLE_NONE && x == lx)
                Side(seg, 0, left);
            if (right.Style != SS_BORDER_STYLE_NONE && x + w == rx)
                Side(seg, 2, right);
        }
        pos += size;
    }
}

void Painter::Contents(const QRect& rect, int col, int row, const CGridLook& look)
{
    const CGridCellType& type = m_Looks.Type(look.Type);
    const Alignment a = AlignmentOf(type);
    // Text keeps the margins, while pictures and the list button are given the whole cell.
    QRect area = rect.adjusted(GRID_TEXT_MARGIN_X, GRID_TEXT_MARGIN_Y, -GRID_TEXT_MARGIN_X, -GRID_TEXT_MARGIN_Y);
    switch (type.Type) {
    case SS_TYPE_PICTURE:
        // Without a pixmap the cell shows just its background, lines and borders; a picture cell's
        // data is not drawn in either case.
        if (const QPixmap* pm = GridPicture(type.Picture))
            Picture(rect, *pm, a);
        return;
    case SS_TYPE_CHECKBOX:
        CheckBox(rect, area, col, row, look, type);
        return;
    case SS_TYPE_COMBOBOX:
        if ((m_S.ButtonDrawMode & SS_BDM_ALWAYS_LIST) ||
            ((m_S.ButtonDrawMode & SS_BDM_ACTIVE_CELL) && col == m_S.ActiveCol && row == m_S.ActiveRow)) {
            // In a column narrower than the button, the button takes the whole width. The text
            // area then has no width left and Text returns at once.
            const int bw = std::min(GRID_LIST_BUTTON_WIDTH, rect.width());
            ListButton(QRect(rect.right() - bw + 1, rect.top(), bw, rect.height()));
            // The button replaces the right margin. With bw 17 and rect.right() 99, the button
            // covers 83 to 99 and the text area ends at 82.
            area.setRight(rect.right() - bw);
        }
        break;
    default:
        break;
    }
    const QString& data = m_Sheet.At(col, row).Data;
    if (!data.isEmpty())
        Text(rect, area, data, look, a);
}

void Painter::Text(const QRect& cell, const QRect& area, const QString& raw, const CGridLook& look,
                   const Alignment& a)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Neighbouring cells often share a font, so it is set only when the index changes.
    if (look.Font != m_Font) {
        m_Font = look.Font;
        // A font sized in pixels has a point size of -1 and is used as it is, without the scale.
        if (m_S.FontScale != 1 && m_Looks.Font(look.Font).pointSizeF() > 0) {
            QFont f = m_Looks.Font(look.Font);
            f.setPointSizeF(f.pointSizeF() * m_S.FontScale);
            m_P.setFont(f);
        } else {
            m_P.setFont(m_Looks.Font(look.Font));
        }
    }
    const QFontMetrics& fm = m_Looks.Metrics(look.Font);
    m_P.setPen(GridResolveColor(look.Fore, false));
    const QString text = DisplayText(raw);
    if (!a.Wrap && !text.contains(QLatin1Char('\n'))) {
        // One line: placed by hand, which is much cheaper than a laid-out text.
        const CGridTextCache::Entry* cached = nullptr;
        QString line = text;
        int w = 0;
        if (m_S.Texts) {
            cached = &m_S.Texts->Get(m_Looks, look.Font, text, -1);
            // The second Get may empty or rehash the table and so invalidate the first entry,
            // which is why the pointer is replaced and the old one not read again.
            if (cached->Width > area.width() && a.Ellipsis)
                cached = &m_S.Texts->Get(m_Looks, look.Font, text, area.width());
            w = cached->Width;
            line = cached->Line;
            // An entry has its static text from its second use on; until then the copied line is
            // drawn with drawText. This test has to follow the two reads above, as it drops the
            // pointer.
            if (cached->Uses < 2)
                cached = nullptr;
        } else {
            w = fm.horizontalAdvance(line);
            if (w > area.width() && a.Ellipsis) {
                line = fm.elidedText(line, Qt::ElideRight, area.width());
                w = fm.horizontalAdvance(line);
            }
        }
        int x = area.left();
        // For other types, centring a text wider than its area gives a negative shift: 60 pixels
        // in 40 start 10 pixels before the area and lose both ends at the cell's edges.
        const bool fromStart = a.StartWhenOver && w > area.width();
        if (!fromStart && (a.Flags & Qt::AlignHCenter))
            x += (area.width() - w) / 2;
        else if (!fromStart && (a.Flags & Qt::AlignRight))
            x = area.right() + 1 - w;
        int y = area.top();
        if (a.Flags & Qt::AlignVCenter)
            y = area.top() + (area.height() - fm.height()) / 2;
        else if (a.Flags & Qt::AlignBottom)
            y = area.bottom() + 1 - fm.height();
        // The clip is touched only for a text that overflows. It is then the cell rather than the
        // area, so the overflow may run into the margins but not into the neighbours.
        const bool over = w > area.width() || fm.height() > area.height();
        if (over)
            Clip(cell);
        // A static text is placed by its top-left corner, drawText by the baseline, hence the
        // ascent in the second call only.
        if (cached)
            m_P.drawStaticText(QPoint(x, y), cached->Text);
        else
            m_P.drawText(QPoint(x, y + fm.ascent()), line);
        if (over)
            m_P.setClipRect(m_Clip);
        return;
    }
    QString shown = text;
    // Each line is shortened by itself, so one long line does not cost the others their ends. A
    // wrapping text gets no ellipsis, as its lines break at the width instead.
    if (a.Ellipsis && !a.Wrap) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& l : lines)
            l = fm.elidedText(l, Qt::ElideRight, area.width());
        shown = lines.join(QLatin1Char('\n'));
    }
    // How far this text reaches is not known here, so the clip is set every time.
    Clip(cell);
    m_P.drawText(area, int(a.Flags) | (a.Wrap ? Qt::TextWordWrap : 0), shown);
    m_P.setClipRect(m_Clip);
}

void Painter::CheckBox(const QRect& cell, const QRect& area, int col, int row, const CGridLook& look,
                       const CGridCellType& type)
{
    const Alignment a = AlignmentOf(type);
    const QPixmap* named = type.PictureKind == 2 ? GridNamedPicture(type.PictureName) : nullptr;
    const QSize box = named ? named->size() : QSize(CHECK_BOX_SIZE, CHECK_BOX_SIZE);
    int x = area.left();
    // Horizontal alignment moves only a box standing alone; with a text beside it, the box stays
    // at the left and the text follows.
    if (type.Text.isEmpty()) {
        if (a.Flags & Qt::AlignHCenter)
            x = area.left() + (area.width() - box.width()) / 2;
        else if (a.Flags & Qt::AlignRight)
            x = area.right() + 1 - box.width();
    }
    int y = area.top();
    if (a.Flags & Qt::AlignVCenter)
        y = cell.top() + (cell.height() - box.height()) / 2;
    else if (a.Flags & Qt::AlignBottom)
        y = area.bottom() + 1 - box.height();
    const QRect r(QPoint(x, y), box);
    Clip(cell);
    if (named) {
        m_P.drawPixmap(r.topLeft(), *named);
    } else {
        m_P.fillRect(r, Qt::white);
        m_P.setPen(QColor(128, 128, 128));
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height, so it is given one less and the outline stays within the 13 pixels.
        m_P.drawRect(r.adjusted(0, 0, -1, -1));
        // Nothing but the exact text "1" shows a tick; empty data, "0" or "true" leave the box
        // blank.
        if (m_Sheet.At(col, row).Data == QLatin1String("1")) {
            m_P.setPen(QPen(Qt::black, 2));
            const QPoint p1(r.left() + 3, r.top() + 6), p2(r.left() + 5, r.top() + 9), p3(r.left() + 10, r.top() + 3);
            m_P.drawLine(p1, p2);
            m_P.drawLine(p2, p3);
        }
    }
    // The pane's clip has to be back before Text runs, because a text that fits sets no clip of
    // its own.
    m_P.setClipRect(m_Clip);
    if (!type.Text.isEmpty()) {
        Alignment ta = a;
        // Left whatever the style says, because the text area starts right after the box; the
        // vertical part stays so that box and text line up.
        ta.Flags = Qt::AlignLeft | (a.Flags & Qt::AlignVertical_Mask);
        QRect textArea = area;
        textArea.setLeft(r.right() + 4);
        Text(cell, textArea, type.Text, look, ta);
    }
}

void Painter::ListButton(const QRect& b)
{
    m_P.fillRect(b, QColor(240, 240, 240));
    m_P.setPen(QColor(160, 160, 160));
    m_P.drawRect(b.adjusted(0, 0, -1, -1));
    const QPoint c = b.center();
    const QPolygon arrow({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)});
    m_P.setPen(Qt::black);
    m_P.setBrush(Qt::black);
    m_P.drawPolygon(arrow);
    // drawRect fills with the current brush, so a black one left set would turn the next button or
    // check box solid black.
    m_P.setBrush(Qt::NoBrush);
}

void Painter::Picture(const QRect& cell, const QPixmap& pm, const Alignment& a)
{
    int x = cell.left(), y = cell.top();
    // A picture larger than the cell gets a negative shift when centred: 32 pixels in a 20-pixel
    // cell start 6 before it, and the clip leaves the middle 20.
    if (a.Flags & Qt::AlignHCenter)
        x += (cell.width() - pm.width()) / 2;
    else if (a.Flags & Qt::AlignRight)
        x = cell.right() + 1 - pm.width();
    if (a.Flags & Qt::AlignVCenter)
        y += (cell.height() - pm.height()) / 2;
    else if (a.Flags & Qt::AlignBottom)
        y = cell.bottom() + 1 - pm.height();
    const bool over = pm.width() > cell.width() || pm.height() > cell.height();
    if (over)
        Clip(cell);
    m_P.drawPixmap(x, y, pm);
    if (over)
        m_P.setClipRect(m_Clip);
}

void Painter::Side(const QRect& r, int side, const CGridBorderSide& b)
{
    // Each side is a one-pixel run on the cell's own edge.
    QRect line;
    switch (side) {
    case 0: line = QRect(r.left(), r.top(), 1, r.height()); break;
    case 1: line = QRect(r.left(), r.top(), r.width(), 1); break;
    case 2: line = QRect(r.right(), r.top(), 1, r.height()); break;
    default: line = QRect(r.left(), r.bottom(), r.width(), 1); break;
    }
    // Resolved as a text colour, so a border set to SS_COLOR_DEFAULT comes out black, not white.
    const QColor c = GridResolveColor(b.Colour, false);
    if (b.Style != SS_BORDER_STYLE_FINE_DOT) {
        m_P.fillRect(line, c);
        return;
    }
    // Fine dots on every other pixel, counted from the window's origin so that runs of
    // neighbouring cells join up.
    if (line.height() == 1) {
        // Dots fall where x + y is even. A run starting at x 5, y 10 has an odd sum, so its first
        // dot is at 6; the next cell's run goes on in step wherever it begins.
        for (int x = line.left() + ((line.left() + line.top()) & 1); x <= line.right(); x += 2)
            m_P.fillRect(x, line.top(), 1, 1, c);
    } else {
        for (int y = line.top() + ((line.left() + line.top()) & 1); y <= line.bottom(); y += 2)
            m_P.fillRect(line.left(), y, 1, 1, c);
    }
}

void Painter::GridLines(const QRect& r)
{
    const QColor c = GridResolveColor(SS_COLOR_NEUTRAL, false);
    // Only the bottom row and right column are drawn, so neighbours share one line rather than
    // showing two side by side.
    if (m_S.GridType & SS_GRIDTYPE_HORIZONTAL)
        m_P.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    if (m_S.GridType & SS_GRIDTYPE_VERTICAL)
        m_P.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

} // namespace

// Returns the entry for a text in a font, made when new. A width of -1 stands for the whole text,
// and 0 or more for the text shortened to that many pixels, so both forms of one text can be held
// together. The reference is good only until the next call, which may empty or rehash the table.
CGridTextCache::Entry& CGridTextCache::Get(const CGridLooks& looks, quint32 font, const QString& text, int width)
{
    Key key{font, width, text};
    auto it = m_Entries.find(key);
    if (it == m_Entries.end()) {
        // A full table is emptied whole before the insertion, so use counts start again and static
        // texts are built anew.
        if (m_Entries.size() >= LIMIT)
            m_Entries.clear();
        const QFontMetrics& fm = looks.Metrics(font);
        Entry e;
        e.Line = width >= 0 ? fm.elidedText(text, Qt::ElideRight, width) : text;
        e.Width = fm.horizontalAdvance(e.Line);
        it = m_Entries.insert(std::move(key), std::move(e));
    }
    // The static text is built at the second request only, so a text painted once, as when
    // scrolling past, does not pay for it.
    if (++it->Uses == 2) {
        it->Text = QStaticText(it->Line);
        // Without this Qt guesses the format, and a cell holding something like "<b>" could be
        // taken for markup.
        it->Text.setTextFormat(Qt::PlainText);
        it->Text.setPerformanceHint(QStaticText::AggressiveCaching);
        // Prepared last, when text and format are settled, since changing either would discard the
        // layout.
        it->Text.prepare(QTransform(), looks.Font(font));
    }
    return *it;
}

void GridPaint(QPainter& p, const CGridSheet& sheet, const CGridLayout& layout,
               const CGridPaintSettings& settings, const QRect& exposed)
{
    const QRect area = exposed & layout.Client;
    if (area.isEmpty())
        return;
    // The grey area: right of and below the last line shown.
    p.setClipRect(area);
    const QColor gray = GridResolveColor(settings.GrayBack, true);
    const int cellsRight = std::min(layout.Cols.CellsEnd, layout.Cols.Extent);
    const int cellsBottom = std::min(layout.Rows.CellsEnd, layout.Rows.Extent);
    // This strip takes the full height and the one below stops at cellsRight, so the corner is
    // filled once.
    if (cellsRight < layout.Client.width())
        p.fillRect(QRect(cellsRight, 0, layout.Client.width() - cellsRight, layout.Client.height()) & area, gray);
    if (cellsBottom < layout.Client.height())
        p.fillRect(QRect(0, cellsBottom, cellsRight, layout.Client.height() - cellsBottom) & area, gray);
    Painter painter(p, sheet, layout, settings);
    // The panes' clips do not overlap. A span that crosses from fixed to scrolled lines is drawn
    // by each pane at its own position, and the clips join the parts.
    for (bool sr : {false, true})
        for (bool sc : {false, true})
            painter.Pane(sc, sr, area);
    // Clipping is switched off rather than restored, so a clip the caller had set is gone
    // afterwards; pen and font are left changed as well.
    p.setClipping(false);
}

namespace {

// The size a one-line text is laid out in, taken from its shaped advance alone when it is a
// plain line of the font's own glyphs not ending in a space (a layout leaves trailing spaces
// out, a bare advance keeps them) nor in two letters (a ligature would change its last glyph,
// whose overhang widens the line); nothing for any other text, which is laid out.
std::optional<QSize> PlainLineSize(const CGridLooks& looks, quint32 font, const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || text.back() == u' ' || (n > 1 && text[n - 1].isLetter() && text[n - 2].isLetter()))
        return std::nullopt;
    const CGridLooks::PlainLine* plain = looks.PlainLineOf(font);
    if (!plain)
        return std::nullopt;
    // The range test must come first, as Own has just 128 bits. Line feeds and '&' are not among
    // the own characters, so texts with them are laid out.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || !plain->Own[c.unicode()])
            return std::nullopt;
    // A layout's rectangle rounds its line up, a whole-pixel advance rounds to the nearest.
    const qreal advance = plain->LineAdvance(text);
    const qreal line = advance + plain->Overhang[text.back().unicode()];
    // Taking the larger matches the laid-out case in MeasureTextSize. An advance of 40.3 with an
    // overhang of 0.2 gives a ceiling of 41 and a rounded 40, so 41.
    return QSize(std::max(qCeil(line), qRound(advance)), plain->Height);
}

// Returns the text's size with margins and with room for a check box or list button. colPixels is
// read for a wrapping text only, so callers may pass -1 for others.
QSize MeasureTextSize(const CGridLooks& looks, const CGridLook& look, const QString& data, int colPixels)
{
    const CGridCellType& type = looks.Type(look.Type);
    const QFontMetrics& fm = looks.Metrics(look.Font);
    QString text = DisplayText(type.Type == SS_TYPE_CHECKBOX ? type.Text : data);
    int extra = 2 * GRID_TEXT_MARGIN_X;
    if (type.Type == SS_TYPE_CHECKBOX)
        extra += CHECK_BOX_SIZE + (text.isEmpty() ? 0 : 4);
    // A list cell's button takes its right edge whenever it is drawn (always, or while active).
    if (type.Type == SS_TYPE_COMBOBOX)
        extra += GRID_LIST_BUTTON_WIDTH;
    const Alignment a = AlignmentOf(type);
    QSize size;
    if (text.isEmpty()) {
        // An empty text still takes one line's height, so a row fitted to empty cells does not
        // collapse.
        size = QSize(0, fm.height());
    } else if (a.Wrap) {
        // In a column narrower than the margins the difference is zero or negative, so at least 1
        // pixel is laid out.
        const int width = std::max(1, colPixels - extra);
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        const QRect one = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text);
        // The two numbers answer different questions: the height is that of the text wrapped in
        // the present column, the width what it would need without wrapping. A text of 120 pixels
        // wrapped into three lines yields 120 and three lines' height.
        size = QSize(one.width(), r.height());
    } else if (const std::optional<QSize> plain = PlainLineSize(looks, look.Font, text)) {
        size = *plain;
    } else {
        size = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text).size();
        // The bounding rectangle leaves out trailing spaces, while Text compares the full advance
        // with the area; without this a fitted column could still shorten such a line.
        size.setWidth(std::max(size.width(), fm.horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0))));
    }
    return QSize(size.width() + extra, size.height() + 2 * GRID_TEXT_MARGIN_Y);
}

// A wrapping text's longest word, margins included.
int MeasureLongestWord(const QFontMetrics& fm, const QString& data)
{
    // Stays 0 for a text of spaces alone, which then needs just its margins.
    int widest = 0;
    const QStringList words = DisplayText(data).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest + 2 * GRID_TEXT_MARGIN_X;
}

} // namespace

QSize GridTextSize(const CGridSheet& sheet, int col, int row)
{
    const CGridLooks& looks = sheet.Looks();
    const CGridLook& look = sheet.LookAt(col, row);
    const CGridCellType& type = looks.Type(look.Type);
    const bool checkBox = type.Type == SS_TYPE_CHECKBOX;
    // The width is part of the key only for a wrapping text: its height is measured again after
    // the column changes, while other texts share one entry across columns of different widths.
    const int colPixels = AlignmentOf(type).Wrap ? sheet.ColLines()[col].Pixels : -1;
    // A check box shows its type's text whatever its data.
    CGridTextMeasureKey key{looks.MeasureFont(look.Font), type.Type, type.Style, colPixels, false,
                            checkBox ? type.Text : sheet.At(col, row).Data};
    if (const QSize* known = looks.FindTextMeasure(key))
        return *known;
    // Measured before the key is moved away below, since the text is read from the key.
    const QSize size = MeasureTextSize(looks, look, key.Text, colPixels);
    looks.KeepTextMeasure(std::move(key), size);
    return size;
}

int GridTextNeededWidth(const CGridSheet& sheet, int col, int row)
{
    const CGridLooks& looks = sheet.Looks();
    const CGridLook& look = sheet.LookAt(col, row);
    const CGridCellType& type = looks.Type(look.Type);
    const QString& data = sheet.At(col, row).Data;
    // A check box is measured even without data, because its box and its type's text take room
    // regardless.
    if (type.Type == SS_TYPE_PICTURE || (type.Type != SS_TYPE_CHECKBOX && data.isEmpty()))
        return 0;
    if (!AlignmentOf(type).Wrap || type.Type == SS_TYPE_CHECKBOX)
        return GridTextSize(sheet, col, row).width();
    // A wrapping text needs only its longest word, since the rest can go onto further lines. That
    // does not depend on the column, hence -1, and the flag keeps the entry apart from those of
    // GridTextSize.
    CGridTextMeasureKey key{looks.MeasureFont(look.Font), type.Type, type.Style, -1, true, data};
    if (const QSize* known = looks.FindTextMeasure(key))
        return known->width();
    const int width = MeasureLongestWord(looks.Metrics(look.Font), data);
    // The height is a filler; entries with the flag set are read for their width alone.
    looks.KeepTextMeasure(std::move(key), QSize(width, 0));
    return width;
}

// Returns the widest need among the shown rows of the range, or 0 if there is none. Rows are
// counted from 1 and the range is cut to the sheet.
int GridColumnNeededWidth(const CGridSheet& sheet, int col, int fromRow, int toRow)
{
    const std::vector<CGridLine>& rows = sheet.RowLines();
    const int last = std::min(toRow, sheet.Rows());
    int widest = 0;
    // A long sheet repeats its values down a column ("-", a size, a unit), often in turns of a
    // few kinds of rows: a cell with the look and text of one of the last cells measured needs
    // no more than the widest so far, whether or not a span covers it.
    std::array<const CGridCell*, 8> measured{};
    size_t next = 0;
    auto seen = [&measured](const CGridCell& cell) {
        for (const CGridCell* m : measured)
            if (m && m->Look == cell.Look && m->Data == cell.Data)
                return true;
        return false;
    };
    for (int row = std::max(1, fromRow); row <= last; ++row) {
        if (size_t(row) < rows.size() && rows[size_t(row)].Hidden)
            continue;
        const CGridCell& cell = sheet.At(col, row);
        if (seen(cell))
            continue;
        if (sheet.HasSpans())
            if (const CGridSpan* span = sheet.SpanAt(col, row); span && span->Cols > 1)
                continue;
        // Noted only once it is certain to be measured. A cell skipped for its span must not be
        // noted, or an equal cell lower down would be passed over without its width ever counting.
        measured[next] = &cell;
        // The ring holds eight cells and the ninth replaces the oldest; a forgotten cell is just
        // measured again, so the result does not depend on the ring's size.
        next = (next + 1) % measured.size();
        widest = std::max(widest, GridTextNeededWidth(sheet, col, row));
    }
    return widest;
}
