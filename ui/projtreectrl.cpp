/*
 * Shows the project tree, paints cut items grey and runs its own mouse drag of module items. A
 * left press remembers the item, a move past the drag distance starts the drag, and further moves
 * update highlight, cursor and timer. Timer ticks scroll or expand while the cursor rests, and the
 * release judges the target again before emitting MoveRequested. Drag source, highlight, pressed
 * item and cut list are persistent indexes, so a deleted item turns into an invalid index instead
 * of a dangling pointer. Nodes are owned here, while the objects they name are not.
 */
#include "ui/projtreectrl.h"

#include "core/data.h"
#include "core/hydromodfields.h"
#include "core/table.h"
#include "platform/ui/gridlooks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kCutRole = Qt::UserRole + 1;

} // namespace

CProjTreeCtrl::CProjTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The control runs its own drag; the view's built-in one stays off.
    setDragEnabled(false);
    m_Timer.setSingleShot(false);
    connect(&m_Timer, &QTimer::timeout, this, &CProjTreeCtrl::OnDragTimer);
}

CProjTreeCtrl::~CProjTreeCtrl() = default;

CProjTreeCtrl::STreeNode* CProjTreeCtrl::AddNode(int kind, CData* object)
{
    m_Nodes.push_back(STreeNode{kind, object});
    return &m_Nodes.back();
}

void CProjTreeCtrl::SetItemNode(QTreeWidgetItem* item, STreeNode* node)
{
    // The pointer travels as quintptr, and GetItemNode must read the same type. An item without
    // this data reads 0, which becomes a null node.
    if (item)
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

CProjTreeCtrl::STreeNode* CProjTreeCtrl::GetItemNode(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<STreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

void CProjTreeCtrl::ClearNodes()
{
    // Items normally are gone by now; any left must not point into the freed list.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setData(0, kNodeRole, QVariant());
    m_Nodes.clear();
}

int CProjTreeCtrl::GetNodeKind(const QTreeWidgetItem* item) const
{
    const STreeNode* node = GetItemNode(item);
    return node ? node->Kind : 0;
}

CData* CProjTreeCtrl::GetNodeObject(const QTreeWidgetItem* item) const
{
    const STreeNode* node = GetItemNode(item);
    return node ? node->Object : nullptr;
}

// The role on the item drives painting and IsCut; the list serves to find the cut items again
// without walking the tree.
void CProjTreeCtrl::MarkCut(QTreeWidgetItem* item)
{
    if (!item)
        return;
    item->setData(0, kCutRole, true);
    m_CutItems.append(QPersistentModelIndex(indexFromItem(item)));
    viewport()->update();
}

void CProjTreeCtrl::UnmarkCut(QTreeWidgetItem* item)
{
    if (!item) {
        // Items deleted since they were cut give null here and are skipped.
        for (const QPersistentModelIndex& index : std::as_const(m_CutItems))
            if (QTreeWidgetItem* cut = itemFromIndex(index))
                cut->setData(0, kCutRole, QVariant());
        m_CutItems.clear();
        viewport()->update();
        return;
    }
    if (!IsCut(item))
        return;
    item->setData(0, kCutRole, QVariant());
    m_CutItems.removeOne(QPersistentModelIndex(indexFromItem(item)));
    viewport()->update();
}

bool CProjTreeCtrl::IsCut(const QTreeWidgetItem* item) const
{
    return item && item->data(0, kCutRole).toBool();
}

bool CProjTreeCtrl::HasCutItems() const
{
    for (const QPersistentModelIndex& index : m_CutItems)
        if (index.isValid())
            return true;
    return false;
}

// An item does not count as its own ancestor, so callers that must exclude it test for equality
// themselves.
bool CProjTreeCtrl::IsAncestor(const QTreeWidgetItem* item, const QTreeWidgetItem* other)
{
    if (!item || !other)
        return false;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (p == other)
            return true;
    return false;
}

QTreeWidgetItem* CProjTreeCtrl::GetDragSource() const { return itemFromIndex(m_DragSource); }

QTreeWidgetItem* CProjTreeCtrl::GetDropHighlight() const { return itemFromIndex(m_DropHighlight); }

void CProjTreeCtrl::SetDropHighlight(QTreeWidgetItem* item)
{
    // A null item gives an invalid index, which clears the highlight. An unchanged index returns
    // early and saves a repaint on each mouse move within one row.
    const QPersistentModelIndex index = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    if (index == m_DropHighlight)
        return;
    m_DropHighlight = index;
    viewport()->update();
}

// Depends on m_DragSource, so it must run before that index is reset.
bool CProjTreeCtrl::IsAcceptableTarget(const QTreeWidgetItem* target) const
{
    const QTreeWidgetItem* source = GetDragSource();
    if (!target || !source || target == source)
        return false;
    const int kind = GetNodeKind(target);
    if (kind != kKindModule && kind != kKindNetworkRoot)
        return false;
    // The owner: the parent module, or the network table of a top-level module.
    const CData* sourceObject = GetNodeObject(source);
    const CData* targetObject = GetNodeObject(target);
    // Dropping on the present owner would move nothing. It is recognised by tree position here and
    // by the owner table of the object below, which covers the network root.
    if (target == source->parent())
        return false;
    if (sourceObject && targetObject && targetObject == sourceObject->GetOwnerTable())
        return false;
    // A module moved below itself would cut its branch off from the tree.
    if (IsAncestor(target, source))
        return false;
    // Modules and circuits share this kind, so only the object can tell them apart. The network
    // root skips this test.
    if (kind == kKindModule) {
        const IHydroModFields* module = AsHydroModFields(targetObject);
        if (!module || !module->IsaModule())
            return false;
    }
    return !IsCut(target);
}

bool CProjTreeCtrl::BeginDrag(QTreeWidgetItem* item, const QPoint& point)
{
    if (m_iDragging || GetNodeKind(item) != kKindModule)
        return false;
    const QRect label = visualItemRect(item);
    // The picture is taken before the drag flag is set, so paintEvent does not draw an old drag
    // image into it. An empty picture refuses the drag.
    m_DragImage = viewport()->grab(label);
    if (m_DragImage.isNull())
        return false;
    // The offset of the grabbed point within the row: a press at (50, 105) on a row starting at
    // (20, 100) gives (30, 5).
    m_DragHotSpot = point - label.topLeft();
    m_DragPoint = point;
    m_DragSource = QPersistentModelIndex(indexFromItem(item));
    m_iDragging = 1;
    viewport()->update();
    return true;
}

bool CProjTreeCtrl::InBottomBand(const QPoint& p) const
{
    const int h = viewport()->height();
    // Both ends count: with a height of 300 and a margin of 10, y from 290 to 300 lies in the
    // band.
    return p.y() >= h - m_iMargin && p.y() <= h;
}

void CProjTreeCtrl::DragMoveTo(const QPoint& point)
{
    if (!m_iDragging)
        return;
    // Each move disarms the timer and starts the first delay anew, so scrolling and expanding
    // begin only once the cursor rests. An accepted target is never null, which makes the use of
    // hit below valid.
    m_Timer.stop();
    m_DragPoint = point;
    QTreeWidgetItem* hit = itemAt(point);
    SetDropHighlight(hit);
    const bool accepted = IsAcceptableTarget(hit);
    viewport()->setCursor(accepted ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    if (InTopBand(point) || InBottomBand(point) || (accepted && hit->childCount() > 0 && !hit->isExpanded()))
        m_Timer.start(m_iFirstDelay);
    viewport()->update();
}

void CProjTreeCtrl::OnDragTimer()
{
    if (!m_iDragging) {
        m_Timer.stop();
        return;
    }
    // Switches from the first delay to the shorter repeat delay.
    m_Timer.start(m_iRepeatDelay);
    const QPoint p = m_DragPoint;
    if (InTopBand(p) || InBottomBand(p)) {
        QScrollBar* bar = verticalScrollBar();
        const int before = bar->value();
        bar->triggerAction(InTopBand(p) ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
        // The rows moved under a resting cursor, so the highlight must follow, and the timer stays
        // on for the next step. An unchanged value means the end of the range: the timer stops and
        // the item under the cursor may still expand.
        if (bar->value() != before) {
            SetDropHighlight(itemAt(p));
            return;
        }
        // The end is reached.
        m_Timer.stop();
    }
    QTreeWidgetItem* hit = itemAt(p);
    if (hit && hit->childCount() > 0 && !hit->isExpanded()) {
        hit->setExpanded(true);
        m_Timer.stop();
    }
}

// Leaves m_DragSource set, because DropAt still needs it to judge the target.
void CProjTreeCtrl::EndDrag()
{
    m_Timer.stop();
    m_iDragging = 0;
    SetDropHighlight(nullptr);
    m_DragImage = QPixmap();
    viewport()->unsetCursor();
    viewport()->update();
}

void CProjTreeCtrl::DropAt(const QPoint& point)
{
    if (!m_iDragging)
        return;
    // The drag state is gone before MoveRequested is emitted, so a slot that rebuilds the tree
    // finds no running timer or drag. Target and objects are read first, then the source index is
    // reset.
    EndDrag();
    QTreeWidgetItem* hit = itemAt(point);
    const bool accepted = IsAcceptableTarget(hit);
    CData* source = GetNodeObject(GetDragSource());
    CData* target = GetNodeObject(hit);
    m_DragSource = QPersistentModelIndex();
    // The owner moves the module and rebuilds the tree, so nothing of it is used afterwards.
    if (accepted && source)
        emit MoveRequested(source, target);
}

void CProjTreeCtrl::mousePressEvent(QMouseEvent* e)
{
    QTreeWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        m_PressPoint = e->position().toPoint();
        QTreeWidgetItem* item = itemAt(m_PressPoint);
        m_PressItem = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    }
}

void CProjTreeCtrl::mouseMoveEvent(QMouseEvent* e)
{
    // During a drag the base class gets no moves, so it cannot change the selection along the way.
    const QPoint p = e->position().toPoint();
    if (m_iDragging) {
        DragMoveTo(p);
        return;
    }
    if ((e->buttons() & Qt::LeftButton) && m_PressItem.isValid() &&
        (p - m_PressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = itemFromIndex(m_PressItem);
        // Forgotten before the attempt, so a refused item is not tried again until the next press.
        // The drag starts from the press point, which keeps the hot spot where the user grabbed
        // the row.
        m_PressItem = QPersistentModelIndex();
        if (BeginDrag(item, m_PressPoint)) {
            DragMoveTo(p);
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(e);
}

void CProjTreeCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    m_PressItem = QPersistentModelIndex();
    // Releasing another button leaves the drag running.
    if (m_iDragging && e->button() == Qt::LeftButton)
        DropAt(e->position().toPoint());
}

void CProjTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // The drop target is painted as selected without touching the real selection.
    if (index == m_DropHighlight)
        opt.state |= QStyle::State_Selected;
    if (index.data(kCutRole).toBool()) {
        // Cut items: grey text on the window colour, selected or not.
        const QColor grey = GridResolveColor(kCutColor, false);
        opt.palette.setColor(QPalette::Text, grey);
        opt.palette.setColor(QPalette::HighlightedText, grey);
        opt.palette.setColor(QPalette::Highlight, opt.palette.color(QPalette::Base));
    }
    QTreeWidget::drawRow(painter, opt, index);
}

void CProjTreeCtrl::paintEvent(QPaintEvent* e)
{
    QTreeWidget::paintEvent(e);
    if (!m_iDragging || m_DragImage.isNull())
        return;
    // The drag image follows the cursor, half transparent.
    QPainter painter(viewport());
    painter.setOpacity(0.6);
    // Subtracting the hot spot keeps the grabbed point under the cursor: cursor (80, 155) and hot
    // spot (30, 5) draw the image at (50, 150).
    painter.drawPixmap(m_DragPoint - m_DragHotSpot, m_DragImage);
}
