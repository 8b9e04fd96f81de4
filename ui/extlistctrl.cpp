/*
 * Keeps per-cell styles in a table beside the tree items and paints top-level rows from both.
 * Setters create or change a table entry and ask the viewport to repaint; getters look the entry
 * up and fall back to fixed defaults. Painting runs from drawRow, which works out the row's
 * rectangle and state, to DrawItem, which reads colours and fonts through the getters. In wrap
 * mode a delegate asks the list for row heights, measured with the font and indent that DrawItem
 * uses, so the two have to change together.
 */
#include "ui/extlistctrl.h"

#include "platform/ui/gridlooks.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// What a cell without a style reads as.
constexpr quint32 kDefaultText = 0;
constexpr quint32 kDefaultSelText = 0xFFFFFF;
// Red sits in the low byte, so this is pure blue.
constexpr quint32 kDefaultSelBack = 0xFF0000;
// Room the fitted width leaves beside the widest text, in pixels.
constexpr int kFitMargin = 4;

QColor ColorOf(quint32 colorref) { return GridResolveColor(colorref, false); }

// Rows as high as their wrapped texts.
class CWrappedRowDelegate : public QStyledItemDelegate {
public:
    // The list is also the QObject parent: setItemDelegate takes no ownership, and this way the
    // delegate is deleted with the list it points to.
    explicit CWrappedRowDelegate(CExtListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A child's row number counts within its parent, so passing it on would measure an
        // unrelated top-level row.
        if (!index.parent().isValid())
            size.setHeight(std::max(size.height(), m_pList->RowTextHeight(index.row())));
        return size;
    }

private:
    CExtListCtrl* m_pList;
};

} // namespace

CExtListCtrl::CExtListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row and use its height for the others, which holds as long as a
    // row is one line.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

CExtListCtrl::~CExtListCtrl() = default;

void CExtListCtrl::SetWrapLastColumn(bool wrap)
{
    // Stops a repeated call from adding another delegate and connection.
    if (wrap == m_bWrapLastColumn)
        return;
    m_bWrapLastColumn = wrap;
    setUniformRowHeights(!wrap);
    setWordWrap(wrap);
    if (wrap) {
        // Switching wrapping off removes neither the delegate nor the connection; RowTextHeight
        // then answers one line and the lambda does nothing.
        setItemDelegate(new CWrappedRowDelegate(this));
        // A column of another width wraps its texts into other lines.
        connect(header(), &QHeaderView::sectionResized, this, [this] {
            if (m_bWrapLastColumn)
                scheduleDelayedItemsLayout();
        });
    }
    scheduleDelayedItemsLayout();
}

int CExtListCtrl::LastShownColumn() const
{
    // Walks screen positions from the right, because the user may have moved columns, but returns
    // the logical index that items and styles use. With the logical columns shown in the order 2,
    // 0, 1 and column 1 hidden, the result is 0.
    for (int visual = header()->count() - 1; visual >= 0; --visual) {
        const int logical = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

QFont CExtListCtrl::CellFont(int row, int column) const
{
    QFont cellFont = font();
    if (IsCellBold(row, column))
        cellFont.setWeight(QFont::Bold);
    return cellFont;
}

int CExtListCtrl::RowTextHeight(int row) const
{
    const QFontMetrics plain(font());
    const QTreeWidgetItem* item = topLevelItem(row);
    const int column = LastShownColumn();
    // A row number without an item, no shown column or an empty text all count as one line of the
    // list's font.
    if (!m_bWrapLastColumn || !item || column < 0 || item->text(column).isEmpty())
        return plain.height();
    const QFontMetrics fm(CellFont(row, column));
    // The text starts a blank in (DrawItem).
    const int width = std::max(1, header()->sectionSize(column) - fm.horizontalAdvance(QLatin1Char(' ')));
    // Only the width breaks lines; the height is merely larger than a text needs. A 120-pixel
    // column with a 4-pixel blank wraps at 116. The plain font's height is the lower limit.
    return std::max(plain.height(), fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, item->text(column)).height());
}

const CExtListCtrl::SCellStyle* CExtListCtrl::FindStyle(int row, int column) const
{
    const auto r = m_CellStyles.find(row);
    if (r == m_CellStyles.end())
        return nullptr;
    const auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

CExtListCtrl::SCellStyle& CExtListCtrl::StyleFor(int row, int column)
{
    auto& columns = m_CellStyles[row];
    // An existing entry stays untouched, so setting bold keeps colours set earlier; the count
    // rises only for a new cell. No check against the list's size is made, so a style may precede
    // its row.
    auto [it, created] = columns.try_emplace(column);
    if (created)
        ++m_iStyleCount;
    return it->second;
}

void CExtListCtrl::SetItemColor(int row, int column, quint32 textColor, quint32 selTextColor)
{
    SCellStyle& s = StyleFor(row, column);
    s.TextColor = textColor;
    s.SelTextColor = selTextColor;
    viewport()->update();
}

void CExtListCtrl::SetItemBackColor(int row, int column, quint32 color)
{
    StyleFor(row, column).SelBackColor = color;
    viewport()->update();
}

void CExtListCtrl::SetItemBold(int row, int column, bool bold)
{
    StyleFor(row, column).Bold = bold;
    viewport()->update();
}

void CExtListCtrl::SetItemBackground(int row, int column, quint32 color)
{
    // Widened to 64 bits, every colour is zero or more and none can be mistaken for the -1 that
    // means no background.
    StyleFor(row, column).Background = color;
    viewport()->update();
}

int CExtListCtrl::SetCell(const QString& text, int row, int column, quint32 textColor, quint32 selTextColor,
                          quint32 selBackColor)
{
    // The style goes to the number given, before the row need exist. In a list of three rows, row
    // 3 is appended and finds its style waiting; a number beyond the count would not match the
    // appended row.
    SetItemColor(row, column, textColor, selTextColor);
    SetItemBackColor(row, column, selBackColor);
    return SetCellText(row, column, text);
}

int CExtListCtrl::SetCellText(int row, int column, const QString& text)
{
    // A negative row appends too, so callers should use the returned index.
    if (row >= 0 && row < topLevelItemCount()) {
        topLevelItem(row)->setText(column, text);
        return row;
    }
    return AddItemText(text, column);
}

int CExtListCtrl::AddItemText(const QString& text, int column)
{
    auto* item = new QTreeWidgetItem;
    item->setText(column, text);
    addTopLevelItem(item);
    return topLevelItemCount() - 1;
}

void CExtListCtrl::AutoFitColumn(int column)
{
    if (column < 0 || column >= columnCount() || topLevelItemCount() == 0)
        return;
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics normalMetrics(font());
    const QFontMetrics boldMetrics(bold);
    int widest = 0;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const QFontMetrics& m = IsCellBold(row, column) ? boldMetrics : normalMetrics;
        widest = std::max(widest, m.horizontalAdvance(topLevelItem(row)->text(column)));
    }
    // In wrap mode the new width fires sectionResized, which lays the rows out again.
    setColumnWidth(column, widest + kFitMargin);
}

void CExtListCtrl::ClearStyles()
{
    m_CellStyles.clear();
    m_iStyleCount = 0;
    viewport()->update();
}

void CExtListCtrl::HideSelection(bool hide)
{
    m_bHideSelection = hide;
    viewport()->update();
}

quint32 CExtListCtrl::GetCellTextColor(int row, int column, bool selected) const
{
    const SCellStyle* s = FindStyle(row, column);
    if (!s)
        return selected ? kDefaultSelText : kDefaultText;
    return selected ? s->SelTextColor : s->TextColor;
}

bool CExtListCtrl::IsCellBold(int row, int column) const
{
    const SCellStyle* s = FindStyle(row, column);
    return s && s->Bold;
}

quint32 CExtListCtrl::GetCellBackColor(int row, int column) const
{
    const SCellStyle* s = FindStyle(row, column);
    return s ? s->SelBackColor : kDefaultSelBack;
}

qint64 CExtListCtrl::GetCellBackground(int row, int column) const
{
    const SCellStyle* s = FindStyle(row, column);
    return s ? s->Background : -1;
}

void CExtListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.parent().isValid())
        return;
    const int row = index.row();
    // Viewport coordinates across all columns: scrolled right by 50 with 400 pixels of columns,
    // the row starts at -50 and is 400 wide.
    const QRect rect(-header()->offset(), option.rect.top(), header()->length(), option.rect.height());
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    const bool focused = currentIndex().isValid() && currentIndex().row() == row && !currentIndex().parent().isValid();
    DrawItem(painter, row, rect, selected, focused);
}

void CExtListCtrl::DrawItem(QPainter* painter, int row, const QRect& rect, bool selected, bool focused) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    painter->save();
    if (m_bHideSelection)
        selected = focused = false;
    QColor background = palette().color(QPalette::Base);
    if (selected || focused) {
        // Column 0's selection colour serves the whole row, and a focused row gets it even when it
        // is not selected.
        background = ColorOf(GetCellBackColor(row, 0));
        painter->fillRect(rect, background);
    }
    const QSize imageSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
    int left = rect.left();
    for (int column = 0; column < header()->count(); ++column) {
        const int logical = header()->logicalIndex(column);
        if (header()->isSectionHidden(logical))
            continue;
        const int width = header()->sectionSize(logical);
        // Reaches to the end of the row, not of the column. Each later column fills over what ran
        // into it, so the columns have to be painted from left to right.
        QRect textRect(left, rect.top(), rect.right() - left + 1, rect.height());
        const QIcon icon = item->icon(logical);
        if (!icon.isNull()) {
            icon.paint(painter, QRect(QPoint(left, rect.top() + (rect.height() - imageSize.height()) / 2), imageSize));
            // Keeps the opaque fill below from erasing the icon just painted.
            textRect.setLeft(left + imageSize.width());
        }
        const QFont cellFont = CellFont(row, logical);
        painter->setFont(cellFont);
        painter->setPen(ColorOf(GetCellTextColor(row, logical, selected)));
        const bool right = (headerItem()->textAlignment(logical) & Qt::AlignRight) != 0;
        const QString text = item->text(logical).left(510);
        painter->setClipRect(textRect);
        // Opaque: the background fills what the text leaves of its rectangle.
        const qint64 own = (selected || focused) ? -1 : GetCellBackground(row, logical);
        painter->fillRect(textRect, own >= 0 ? ColorOf(quint32(own)) : background);
        if (m_bWrapLastColumn && logical == LastShownColumn() && !right) {
            // Moving the rectangle instead of prefixing a space indents every wrapped line, not
            // just the first.
            const int blank = QFontMetrics(cellFont).horizontalAdvance(QLatin1Char(' '));
            painter->drawText(textRect.adjusted(blank, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        } else if (right) {
            // Right alignment needs the column's own edge, and the intersection leaves out the
            // icon: a column at 50, 100 wide, with a 16-pixel icon leaves 66 to 149.
            const QRect columnRect(left, rect.top(), width, rect.height());
            painter->drawText(columnRect.intersected(textRect), Qt::AlignRight | Qt::AlignVCenter, text + QLatin1Char(' '));
        } else {
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QLatin1Char(' ') + text);
        }
        painter->setClipping(false);
        left += width;
    }
    painter->restore();
    if (selected) {
        // The focus frame: a dotted rectangle in the inverse of the selection background.
        painter->save();
        // A pure blue background, for example, gives a yellow frame.
        QPen pen(QColor(255 - background.red(), 255 - background.green(), 255 - background.blue()));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}
