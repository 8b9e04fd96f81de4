/*
 * Shows modules and circuits as a tree with images, state boxes and overlays, and lets items be
 * dragged within it, into other tree lists or out again. FillTree builds the items from a table;
 * what belongs to an item lies in its data roles. A drag carries a process token and the source
 * tree's id; CHMTreeDropTarget resolves them and takes the source's current item as the dragged
 * one. OnDragOver leaves the target tree, highlight and insert-before item that OnDrop reads, so
 * moves must come before the drop. Insertions and DeleteItem are reported to the parent window by
 * messages.
 */
#include "ui/hmtreelistctrl.h"

#include "core/hydromodfields.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Item data is kept under these roles in column 0, except kColumnImageRole, which is set on the
// image's own column. Two roles with the same number would overwrite each other.
constexpr int kParamRole = Qt::UserRole;
constexpr int kTreeImageRole = Qt::UserRole + 1;
constexpr int kSelImageRole = Qt::UserRole + 2;
constexpr int kStateImageRole = Qt::UserRole + 3;
constexpr int kRecordRole = Qt::UserRole + 4;
constexpr int kOverlayRole = Qt::UserRole + 5;
constexpr int kFlagsRole = Qt::UserRole + 6;
constexpr int kColumnImageRole = Qt::UserRole + 7;
constexpr int kStateImageSize = 16;

// Root images 0/1, module 2/3, circuit 4/5.
constexpr int kRootImage = 0;
constexpr int kModuleImage = 2;
constexpr int kCircuitImage = 4;
// Width of the auto-scroll bands, in pixels.
constexpr int kScrollBand = 10;
// The insertion line's colour (blue).
constexpr quint32 kInsertionLineColor = 0xFF0000;
// In bytes. It must stay a multiple of 4, because the token is filled as 32-bit words: 16 bytes
// are 4 words.
constexpr int kTokenSize = 16;

// A random token of this process: drag data of another process cannot carry it.
const QByteArray& ProcessToken()
{
    // Made once, on first use, and then unchanged, so that drag data written earlier in this
    // process still compares equal when it is dropped.
    static const QByteArray token = [] {
        quint32 words[kTokenSize / 4];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), kTokenSize);
    }();
    return token;
}

// The item's object as a module: true for a module, false for a circuit or a non-module; an
// item without record passes.
bool RecordSaysModule(const QTreeWidgetItem* item)
{
    // The answer comes from the record's object, not from the item's image or text. A record whose
    // object has no module fields gives false.
    const auto record = CHMTreeListCtrl::GetItemRecord(item);
    if (!record)
        return true;
    const IHydroModFields* fields = AsHydroModFields(record->Object);
    return fields && fields->IsaModule();
}

// One of the item's ancestors is the other item.
bool IsBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* other)
{
    // The walk begins at the parent, so an item is not below itself; OnDragOver tests that case
    // separately.
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (p == other)
            return true;
    return false;
}

// The point of the window lies over a tree list (drag events an ignoring tree passes up).
bool OverTreeList(QWidget* window, const QPoint& point)
{
    // childAt gives the innermost child, often the tree's viewport, so the search climbs from
    // there until it meets a tree list or the window itself.
    for (QWidget* w = window->childAt(point); w && w != window; w = w->parentWidget())
        if (qobject_cast<CHMTreeListCtrl*>(w))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CHMTreeDropTarget

CHMTreeDropTarget::CHMTreeDropTarget(CHMTreeListCtrl* owner) : m_pOwner(owner) {}

CHMTreeDropTarget::~CHMTreeDropTarget() = default;

QString CHMTreeDropTarget::MimeType() { return QStringLiteral("application/x-tarvello-hmtree-item"); }

void CHMTreeDropTarget::Register(QWidget* window)
{
    if (!window)
        return;
    // The window's drag events then arrive in eventFilter. The window needs no drag code of its
    // own, but it must accept drops or Qt sends it no drag events.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

CHMTreeListCtrl* CHMTreeDropTarget::ResolveSourceTree(const QMimeData* data)
{
    if (!data || !data->hasFormat(MimeType()))
        return nullptr;
    const QByteArray bytes = data->data(MimeType());
    // The data must be exactly the 16 token bytes and 4 id bytes, 20 in all. The size is tested
    // before the id bytes are read, and a foreign token ends here because a window id means
    // something only within its own process.
    if (bytes.size() != kTokenSize + 4 || bytes.left(kTokenSize) != ProcessToken())
        return nullptr;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + kTokenSize;
    // The id is stored low byte first, as CreateDragData writes it: the bytes 03 02 01 00 give
    // 0x00010203.
    const quint32 id = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    // The cast gives null when the window found under the id is not a tree list.
    return qobject_cast<CHMTreeListCtrl*>(WindowFromId(id));
}

QTreeWidgetItem* CHMTreeDropTarget::GetInsertBeforeItem() const
{
    // The index belongs to the model of the target tree, so it can be turned into an item only
    // while that tree is known.
    return m_TargetTree ? m_TargetTree->itemFromIndex(m_InsertBefore) : nullptr;
}

QTreeWidgetItem* CHMTreeDropTarget::GetLastDroppedItem() const
{
    // Drops land in the owning tree: the other windows a target is registered on take none.
    return m_pOwner->itemFromIndex(m_LastDropped);
}

Qt::DropAction CHMTreeDropTarget::OnDragEnter(QWidget* window, const QMimeData* data, const QPoint&)
{
    // Each drag names its own source; one seen before may be gone.
    m_SourceTree = ResolveSourceTree(data);
    if (!m_SourceTree)
        return Qt::IgnoreAction;
    // Within the source tree a drag moves the item; in another window it copies it.
    return window == m_SourceTree ? Qt::MoveAction : Qt::CopyAction;
}

Qt::DropAction CHMTreeDropTarget::OnDragOver(QWidget* window, const QMimeData* data, const QPoint& point)
{
    // The source may still be unknown here, so the data is asked again before the move is refused.
    if (!m_SourceTree)
        m_SourceTree = ResolveSourceTree(data);
    if (!m_SourceTree)
        return Qt::IgnoreAction;
    // The drag data does not name the item. The source's current item stands for it, which
    // OnBeginDrag sets before the drag starts.
    QTreeWidgetItem* dragged = m_SourceTree->currentItem();
    if (!dragged)
        return Qt::IgnoreAction;
    const Qt::DropAction effect = window == m_SourceTree ? Qt::MoveAction : Qt::CopyAction;

    auto* tree = qobject_cast<CHMTreeListCtrl*>(window);
    if (!tree) {
        m_TargetTree = nullptr;
        // Over a plain window the drop means removal, so it is offered just for items that an
        // earlier drop added. The cleared target tree is what tells OnDrop of this case.
        return CHMTreeListCtrl::IsAddedByDrop(dragged) ? Qt::MoveAction : Qt::IgnoreAction;
    }
    m_TargetTree = tree;
    if (!m_bAcceptsDrops)
        return Qt::IgnoreAction;
    QTreeWidgetItem* hit = tree->itemAt(point);
    if (!hit) {
        // Over no item nothing may drop: an item highlighted before must not take it.
        tree->SetDropHighlight(nullptr);
        EraseInsertionLine();
        m_InsertBefore = QPersistentModelIndex();
        AutoScroll(tree, point);
        return effect;
    }
    const QPersistentModelIndex hitIndex(tree->indexFromItem(hit));
    // The timer starts again only when the pointer reaches another item; moves within one item let
    // the delay run out and the item expand.
    if (hitIndex != m_HoverItem) {
        m_HoverItem = hitIndex;
        tree->StartExpandTimer(hit, CHMTreeListCtrl::kHoverExpandDelay);
    }
    // OnDrop takes its parent item from this highlight, so it is more than a visual mark.
    tree->SetDropHighlight(hit);

    // Within one tree an item cannot go onto or below itself.
    if (effect == Qt::MoveAction && (hit == dragged || IsBelow(hit, dragged)))
        return Qt::IgnoreAction;

    const QRect rect = tree->visualItemRect(hit);
    // The upper quarter of the row means before the item, the rest onto it. With a top of 40 and a
    // height of 20, y from 40 to 45 inserts before and y from 46 drops onto the item.
    if (point.y() >= rect.top() && point.y() <= rect.top() + rect.height() / 4) {
        // Insert before the item: never before the root, and only modules on the first level.
        if (!hit->parent())
            return Qt::IgnoreAction;
        // A parent without a parent is the root, so the hit item lies on the first level and the
        // dragged one would land directly under the root.
        if (!hit->parent()->parent() && !RecordSaysModule(dragged))
            return Qt::IgnoreAction;
        m_InsertLineRect = rect;
        // A persistent index follows the item when rows move and turns invalid when the item is
        // deleted, where a plain pointer would dangle.
        m_InsertBefore = hitIndex;
        tree->SetInsertionLine(rect);
        return effect;
    }
    EraseInsertionLine();
    m_InsertBefore = QPersistentModelIndex();
    // Onto the item: the new parent must be a module (the root takes modules only).
    if (!RecordSaysModule(hit->parent() ? hit : dragged))
        return Qt::IgnoreAction;
    AutoScroll(tree, point);
    return effect;
}

void CHMTreeDropTarget::OnDragLeave(QWidget* window)
{
    // With the target tree cleared first, EraseInsertionLine below goes to the owning tree. The
    // source tree stays known.
    m_TargetTree = nullptr;
    if (auto* tree = qobject_cast<CHMTreeListCtrl*>(window))
        tree->SetDropHighlight(nullptr);
    EraseInsertionLine();
    m_InsertBefore = QPersistentModelIndex();
}

bool CHMTreeDropTarget::OnDrop(QWidget*, const QMimeData* data, Qt::DropAction effect, const QPoint& point)
{
    // Done while the target tree is still set, so that the line is removed from the tree that
    // shows it; Forget clears that pointer later.
    EraseInsertionLine();
    if (!m_SourceTree)
        m_SourceTree = ResolveSourceTree(data);
    if (!m_bAcceptsDrops || !m_SourceTree) {
        Forget();
        return false;
    }
    // Kept in a local, as is the target below: Forget resets the members.
    CHMTreeListCtrl* source = m_SourceTree;
    QTreeWidgetItem* dragged = source->currentItem();
    if (!dragged) {
        Forget();
        return false;
    }
    // OnDragOver cleared the target tree over a plain window. The result is false even when the
    // item is deleted, since nothing was inserted.
    if (!m_TargetTree) {
        // Dropped outside every tree list: a dropped item goes again.
        if (CHMTreeListCtrl::IsAddedByDrop(dragged))
            source->DeleteItem(dragged);
        Forget();
        return false;
    }
    CHMTreeListCtrl* target = m_TargetTree;
    int image = 0, selImage = 0;
    GetSourceItemImages(dragged, image, selImage);
    QTreeWidgetItem* highlight = target->GetDropHighlight();
    // The highlight names the new parent, but the drop point itself must lie on an item too, so a
    // drop into the empty area adds nothing.
    if (!highlight || !target->itemAt(point)) {
        Forget();
        return false;
    }
    QTreeWidgetItem* parent = highlight;
    int position = -1;
    // A valid insert-before item replaces the highlighted parent by its own parent. Without one,
    // or when it is a top-level item, position stays -1 and the item goes to the end of the
    // highlighted one's children.
    if (QTreeWidgetItem* before = GetInsertBeforeItem(); before && before->parent()) {
        parent = before->parent();
        position = parent->indexOfChild(before);
    }
    const bool move = source == target;
    // The new item enters the tree before the dragged one leaves it, so the position needs no
    // correction. Moving A before C among A, B, C inserts at 2, giving A, B, A, C; deleting the
    // first A leaves B, A, C.
    QTreeWidgetItem* added =
        target->InsertDroppedItem(parent, dragged->text(0), position, image, selImage,
                                  CHMTreeListCtrl::GetItemParameter(dragged), CHMTreeListCtrl::GetItemRecord(dragged),
                                  move ? Qt::MoveAction : (effect == Qt::IgnoreAction ? Qt::CopyAction : effect));
    m_LastDropped = QPersistentModelIndex(target->indexFromItem(added));
    // The children follow after InsertDroppedItem has sent its messages: a parent window that
    // handles them sees the new item still without children.
    CopySubtree(dragged, added);
    target->SetDropHighlight(nullptr);
    // Deleting an item deletes its children with it, so this must wait until CopySubtree has read
    // them.
    if (move)
        source->DeleteItem(dragged);
    Forget();
    return true;
}

// Ends the state of one drag so that the next starts clean. The last dropped item is kept, because
// GetLastDroppedItem is asked after the drop.
void CHMTreeDropTarget::Forget()
{
    m_SourceTree = nullptr;
    m_TargetTree = nullptr;
    m_InsertBefore = QPersistentModelIndex();
    m_HoverItem = QPersistentModelIndex();
}

void CHMTreeDropTarget::EraseInsertionLine()
{
    // The remembered rectangle tells whether a line is shown; when it is empty no tree is touched.
    // Without a target tree the owner's line is cleared.
    if (!m_InsertLineRect.isEmpty()) {
        if (m_TargetTree)
            m_TargetTree->SetInsertionLine(QRect());
        else if (m_pOwner)
            m_pOwner->SetInsertionLine(QRect());
        m_InsertLineRect = QRect();
    }
}

void CHMTreeDropTarget::AutoScroll(CHMTreeListCtrl* tree, const QPoint& point)
{
    const QRect client = tree->viewport()->rect();
    QScrollBar* v = tree->verticalScrollBar();
    QScrollBar* h = tree->horizontalScrollBar();
    // Each call scrolls one step. With a viewport 200 pixels high bottom() is 199, so y from 189
    // scrolls down and y up to 10 scrolls up. In a viewport so small that the bands overlap, the
    // test made first wins: down, and left below.
    if (point.y() >= client.bottom() - kScrollBand)
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (point.y() <= client.top() + kScrollBand)
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.x() <= client.left() + kScrollBand)
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.x() >= client.right() - kScrollBand)
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CHMTreeDropTarget::GetSourceItemImages(QTreeWidgetItem* dragged, int& image, int& selImage)
{
    // Without images in the source its indexes point at nothing, so both become 0.
    if (m_SourceTree->GetImageList().isEmpty()) {
        image = selImage = 0;
        return;
    }
    // A target without images takes over the source's list, so the copied indexes find the same
    // pictures there. A target with a list of its own keeps it. Both tree pointers must be set.
    if (m_TargetTree->GetImageList().isEmpty())
        m_TargetTree->SetImageList(m_SourceTree->GetImageList());
    image = CHMTreeListCtrl::GetItemImage(dragged);
    selImage = CHMTreeListCtrl::GetItemSelectedImage(dragged);
}

void CHMTreeDropTarget::CopySubtree(QTreeWidgetItem* from, QTreeWidgetItem* to)
{
    for (int i = 0; i < from->childCount(); ++i) {
        QTreeWidgetItem* child = from->child(i);
        auto* copy = new QTreeWidgetItem;
        // The copy joins the tree before it is filled and before its own children are added, so
        // each level hangs on a parent already in place.
        to->addChild(copy);
        m_TargetTree->SetItem(copy, child->text(0), CHMTreeListCtrl::GetItemImage(child),
                              CHMTreeListCtrl::GetItemSelectedImage(child), CHMTreeListCtrl::GetItemParameter(child));
        // The record is copied whole, including AddedByDrop: children keep the mark they had,
        // whereas InsertDroppedItem marks the top item of the drop. The objects are shared, not
        // copied.
        if (const auto record = CHMTreeListCtrl::GetItemRecord(child))
            CHMTreeListCtrl::SetItemRecord(copy, *record);
        CopySubtree(child, copy);
    }
}

bool CHMTreeDropTarget::eventFilter(QObject* watched, QEvent* e)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window)
        return false;
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is derived from the drag-move event, so one cast serves both types.
        auto* drag = static_cast<QDragMoveEvent*>(e);
        const QPoint p = drag->position().toPoint();
        // The tree under the pointer has already refused this event through its own drop target.
        // Handling it here would read the same spot as outside of all trees and offer removal of
        // the item.
        if (OverTreeList(window, p)) {
            drag->ignore();
            return true;
        }
        // Entering passes through OnDragEnter and then OnDragOver. A plain move starts with an
        // action other than ignore, so that it goes straight to OnDragOver.
        Qt::DropAction action = e->type() == QEvent::DragEnter ? OnDragEnter(window, drag->mimeData(), p)
                                                                : Qt::CopyAction;
        if (action != Qt::IgnoreAction)
            action = OnDragOver(window, drag->mimeData(), p);
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        OnDragLeave(window);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        if (OverTreeList(window, drop->position().toPoint())) {
            // Refused for the same reason as the moves: a drop over a tree list must not delete
            // the dragged item as a drop outside would.
            drop->ignore();
            return true;
        }
        if (OnDrop(window, drop->mimeData(), drop->dropAction(), drop->position().toPoint()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// CHMTreeListCtrl

CHMTreeListCtrl::CHMTreeListCtrl(QWidget* parent) : QTreeWidget(parent), m_DropTarget(this)
{
    // The drop target takes this tree's drag events (forwarded below); the view's own
    // drag-and-drop model handling stays unused.
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The timer would repeat; OnExpandTimer stops it after its first tick.
    m_ExpandTimer.setSingleShot(false);
    connect(&m_ExpandTimer, &QTimer::timeout, this, &CHMTreeListCtrl::OnExpandTimer);
}

CHMTreeListCtrl::~CHMTreeListCtrl() = default;

CData* CHMTreeListCtrl::GetItemParameter(const QTreeWidgetItem* item)
{
    // The object's address is stored as a number. The item does not own the object, which must
    // outlive the item's use of it.
    return item ? reinterpret_cast<CData*>(item->data(0, kParamRole).value<quintptr>()) : nullptr;
}

int CHMTreeListCtrl::GetItemImage(const QTreeWidgetItem* item) { return item ? item->data(0, kTreeImageRole).toInt() : 0; }

int CHMTreeListCtrl::GetItemSelectedImage(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kSelImageRole).toInt() : 0;
}

std::optional<CHMTreeListCtrl::SItemRecord> CHMTreeListCtrl::GetItemRecord(const QTreeWidgetItem* item)
{
    if (!item)
        return std::nullopt;
    const QVariant v = item->data(0, kRecordRole);
    // An item that was never given a record yields nullopt, which callers must tell apart from a
    // record with zero values.
    if (!v.canConvert<SItemRecord>())
        return std::nullopt;
    return v.value<SItemRecord>();
}

void CHMTreeListCtrl::SetItemRecord(QTreeWidgetItem* item, const SItemRecord& record)
{
    if (item)
        item->setData(0, kRecordRole, QVariant::fromValue(record));
}

bool CHMTreeListCtrl::IsAddedByDrop(const QTreeWidgetItem* item)
{
    const auto record = GetItemRecord(item);
    return record && record->AddedByDrop != 0;
}

int CHMTreeListCtrl::GetStateImage(const QTreeWidgetItem* item)
{
    // Without a stored value the result is 0, the same as unchecked.
    return item ? item->data(0, kStateImageRole).toInt() : 0;
}

void CHMTreeListCtrl::SetStateImage(QTreeWidgetItem* item, int stateImage)
{
    if (!item)
        return;
    // The number is stored in both display modes, so GetStateImage and IsAnyItemChecked do not
    // depend on how it is drawn.
    item->setData(0, kStateImageRole, stateImage);
    // With state images the state is part of the item's icon, so the icon is composed again and
    // Qt's check box is left out.
    if (HasStateImageList()) {
        ApplyIcon(item);
        return;
    }
    // State image 1 shows as a checked box; without one the item has no box.
    if (stateImage == 1)
        item->setCheckState(0, Qt::Checked);
    else
        item->setData(0, Qt::CheckStateRole, QVariant());
}

void CHMTreeListCtrl::SetImageList(const QList<QIcon>& images)
{
    m_Images = images;
    // Items keep image numbers, not pictures, so the icons in column 0 are built again from the
    // new list.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ApplyIcon(*it);
}

void CHMTreeListCtrl::ApplyIcon(QTreeWidgetItem* item) const
{
    const int image = GetItemImage(item);
    const int selImage = GetItemSelectedImage(item);
    const QSize size(16, 16);
    const int overlay = GetItemOverlay(item);
    // Overlay numbers start at 1, with 0 for none, and lead to an image in two steps: with overlay
    // images {5, 8}, overlay 2 reads entry 1 and shows image 8. A number out of range in either
    // step gives no overlay.
    const QIcon* overlayIcon = overlay > 0 && overlay <= m_OverlayImages.size() && m_OverlayImages[overlay - 1] >= 0
            && m_OverlayImages[overlay - 1] < m_Images.size()
        ? &m_Images[m_OverlayImages[overlay - 1]]
        : nullptr;
    if (!HasStateImageList() && !overlayIcon) {
        if (image < 0 || image >= m_Images.size()) {
            item->setIcon(0, QIcon());
            return;
        }
        // A copy of the icon: adding the selected picture must not change the one in the list,
        // which other items use too.
        QIcon icon = m_Images[image];
        if (selImage >= 0 && selImage < m_Images.size() && selImage != image) {
            const QSize iconSz = iconSize().isValid() ? iconSize() : size;
            icon.addPixmap(m_Images[selImage].pixmap(iconSz), QIcon::Selected);
        }
        item->setIcon(0, icon);
        return;
    }
    // The state image, then the image with its overlay, drawn into one decoration.
    const int state = item->data(0, kStateImageRole).toInt();
    const int stateWidth = HasStateImageList() ? kStateImageSize : 0;
    const auto compose = [&](int index) {
        // With state images the pixmap is 32 by 16, the state in the left half and the image in
        // the right; without them it is 16 by 16 and the image starts at 0.
        QPixmap pm(stateWidth + size.width(), size.height());
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // State 7, or a number outside the list, draws nothing but keeps its space, so the images
        // of all rows stay aligned.
        if (HasStateImageList() && state >= 0 && state < m_StateImages.size() && state != 7)
            m_StateImages[state].paint(&p, QRect(0, 0, kStateImageSize, size.height()));
        if (index >= 0 && index < m_Images.size())
            m_Images[index].paint(&p, QRect(QPoint(stateWidth, 0), size));
        // The overlay as a mark in the lower left corner, the image still seen beside it.
        if (overlayIcon)
            overlayIcon->paint(&p, QRect(stateWidth, size.height() - 10, 10, 10));
        return pm;
    };
    // The selected picture is composed in the same way, so state and overlay remain visible when
    // the row is selected.
    QIcon icon(compose(image));
    if (selImage != image)
        icon.addPixmap(compose(selImage), QIcon::Selected);
    item->setIcon(0, icon);
}

void CHMTreeListCtrl::SetStateImageList(const QList<QIcon>& images)
{
    m_StateImages = images;
    // The icon now holds two pictures side by side; at a width of 16 the view would shrink the
    // pair.
    setIconSize(QSize(kStateImageSize + 16, 16));
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        (*it)->setData(0, Qt::CheckStateRole, QVariant());
        ApplyIcon(*it);
    }
}

void CHMTreeListCtrl::SetOverlayImages(const QList<int>& imageIndexes)
{
    m_OverlayImages = imageIndexes;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ApplyIcon(*it);
}

void CHMTreeListCtrl::SetItemOverlay(QTreeWidgetItem* item, int overlay)
{
    if (!item)
        return;
    item->setData(0, kOverlayRole, overlay);
    ApplyIcon(item);
}

int CHMTreeListCtrl::GetItemOverlay(const QTreeWidgetItem* item) { return item ? item->data(0, kOverlayRole).toInt() : 0; }

void CHMTreeListCtrl::SetColumnImage(QTreeWidgetItem* item, int column, int image)
{
    // Column 0 is refused because its icon is composed by ApplyIcon from the tree image, state and
    // overlay.
    if (!item || column < 1)
        return;
    item->setData(column, kColumnImageRole, image);
    // The number is stored even when it has no picture, but the icon is taken from the list as it
    // is now, so the image list has to be set first.
    item->setIcon(column, image >= 0 && image < m_Images.size() ? m_Images[image] : QIcon());
}

int CHMTreeListCtrl::GetColumnImage(const QTreeWidgetItem* item, int column)
{
    if (!item || column < 1)
        return -1;
    const QVariant v = item->data(column, kColumnImageRole);
    // -1 stands for no image, because 0 is a usable image number.
    return v.isValid() ? v.toInt() : -1;
}

void CHMTreeListCtrl::SetItemTextColor(QTreeWidgetItem* item, const QColor& color)
{
    if (!item)
        return;
    // An invalid colour removes the role, and the text falls back to the palette. An item without
    // any column data still gets its colour in column 0.
    for (int c = 0; c < std::max(1, item->columnCount()); ++c)
        item->setData(c, Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

QColor CHMTreeListCtrl::GetItemTextColor(const QTreeWidgetItem* item)
{
    const QVariant v = item ? item->data(0, Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

quint8 CHMTreeListCtrl::GetItemFlag(const QTreeWidgetItem* item, int index)
{
    if (!item || index < 0 || index >= kItemFlagCount)
        return 0;
    const QByteArray flags = item->data(0, kFlagsRole).toByteArray();
    // A flag that was never stored reads as 0, so items need no flags set up in advance.
    return index < flags.size() ? quint8(flags[index]) : 0;
}

void CHMTreeListCtrl::SetItemFlag(QTreeWidgetItem* item, int index, quint8 value)
{
    if (!item || index < 0 || index >= kItemFlagCount)
        return;
    QByteArray flags = item->data(0, kFlagsRole).toByteArray();
    // Brings the array to its full length, new bytes zero, before the write; flags set earlier
    // keep their values.
    flags.resize(kItemFlagCount, '\0');
    flags[index] = char(value);
    item->setData(0, kFlagsRole, flags);
}

void CHMTreeListCtrl::ClearItemFlags(QTreeWidgetItem* item)
{
    if (item)
        item->setData(0, kFlagsRole, QByteArray(kItemFlagCount, '\0'));
}

// Asks the style where it puts the icon, with the same row rectangle, icon size and text as in
// drawing, so that clicks match what is seen. An item not in this tree gives an empty rectangle.
QRect CHMTreeListCtrl::DecorationRect(QTreeWidgetItem* item, int column, const QSize& size) const
{
    const QModelIndex index = indexFromItem(item, column);
    if (!index.isValid())
        return QRect();
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    opt.features |= QStyleOptionViewItem::HasDecoration;
    if (!item->text(column).isEmpty())
        opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.decorationSize = size;
    opt.text = item->text(column);
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this);
}

QRect CHMTreeListCtrl::GetStateImageRect(QTreeWidgetItem* item) const
{
    if (!item || !HasStateImageList())
        return QRect();
    const QRect r = DecorationRect(item, 0, iconSize());
    // The state image takes the left 16 pixels of the composed icon: with the icon at x 20, x from
    // 20 to 35 is the state and the item's image follows at 36.
    return QRect(r.left(), r.top(), kStateImageSize, r.height());
}

QRect CHMTreeListCtrl::GetColumnImageRect(QTreeWidgetItem* item, int column) const
{
    // An empty rectangle contains no point, so HitTest reports the plain row for a cell without an
    // icon.
    if (!item || column < 1 || item->icon(column).isNull())
        return QRect();
    return DecorationRect(item, column, iconSize().isValid() ? QSize(16, 16) : QSize(16, 16));
}

int CHMTreeListCtrl::HitTest(const QPoint& point, QTreeWidgetItem** pItem, int* pColumn) const
{
    const QModelIndex index = indexAt(point);
    QTreeWidgetItem* item = index.isValid() ? itemFromIndex(index) : nullptr;
    if (pItem)
        *pItem = item;
    // Both out pointers may be null. Over no item they receive null and -1, so a caller need not
    // preset them.
    if (pColumn)
        *pColumn = index.isValid() ? index.column() : -1;
    if (!item)
        return kHitNowhere;
    if (index.column() > 0)
        return GetColumnImageRect(item, index.column()).contains(point) ? kHitColumnIcon : kHitRow;
    const QRect decoration = DecorationRect(item, 0, iconSize());
    // The state image lies inside the decoration, so it must be tested before it; otherwise a
    // click on the box would count as one on the image.
    if (HasStateImageList() && GetStateImageRect(item).contains(point))
        return kHitStateImage;
    if (decoration.contains(point))
        return kHitImage;
    // Right of the icon is the label, also beyond the end of the text; left of it, in the
    // indentation, is just the row.
    return point.x() >= decoration.right() ? kHitLabel : kHitRow;
}

void CHMTreeListCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(e);
        return;
    }
    QTreeWidgetItem* item = nullptr;
    // Tested before the base class handles the press, since that may scroll, expand or collapse
    // and so move the rows under the point.
    const int hit = HitTest(e->position().toPoint(), &item);
    QTreeWidget::mousePressEvent(e);
    if (!item)
        return;
    const QPersistentModelIndex alive = indexFromItem(item);
    if (hit == kHitStateImage) {
        const int state = GetStateImage(item);
        if (state >= 0 && state <= 3) {
            // Flipping the lowest bit swaps 0 with 1 and 2 with 3; other states do not react to a
            // click. The signal carries the old state, the new one is read from the item.
            SetStateImage(item, state ^ 1);
            emit StateImageChanged(item, state);
        }
    }
    // A receiver may have rebuilt the tree.
    if (alive.isValid())
        emit ItemClicked(item, hit);
}

// Sets the parts of an item that the copy and fill code share. The item must not be null; state,
// record, overlay and flags are left alone.
void CHMTreeListCtrl::SetItem(QTreeWidgetItem* item, const QString& text, int image, int selImage, CData* parameter)
{
    item->setText(0, text);
    item->setData(0, kTreeImageRole, image);
    item->setData(0, kSelImageRole, selImage);
    item->setData(0, kParamRole, QVariant::fromValue(reinterpret_cast<quintptr>(parameter)));
    ApplyIcon(item);
}

bool CHMTreeListCtrl::FillTree(CData* object, const QString& caption, bool onlyModules)
{
    // A pending hover expansion refers to an item that clear() deletes.
    m_ExpandTimer.stop();
    clear();
    // A null object leaves the tree empty, and the result tells the caller so.
    if (!object)
        return false;
    auto* root = new QTreeWidgetItem;
    addTopLevelItem(root);
    SetItem(root, caption, kRootImage, kRootImage + 1, object);
    // An object that is no table gives a root without children; FillChildren accepts the null.
    FillChildren(root, dynamic_cast<CTable*>(object), onlyModules);
    SetItemRecord(root, SItemRecord{object, 0, {}});
    return true;
}

void CHMTreeListCtrl::FillChildren(QTreeWidgetItem* parent, CTable* table, bool onlyModules)
{
    if (!parent || !table)
        return;
    struct Child {
        CData* Object;
        const IHydroModFields* Fields;
    };
    std::vector<Child> children;
    const CDataIndex& index = table->GetChildren();
    // Children without module fields are left out, and the fields pointer is kept so that sorting
    // does not look it up again.
    for (int i = 0; i < index.GetCount(); ++i)
        if (const IHydroModFields* fields = AsHydroModFields(index.At(i)))
            children.push_back({index.At(i), fields});
    // Stable, so children with equal positions stay in table order: positions 3, 1, 1 become the
    // two 1s as they stood, then 3.
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.Fields->GetPos() < b.Fields->GetPos(); });
    for (const Child& c : children) {
        const bool module = c.Fields->IsaModule();
        if (!module && onlyModules)
            continue;
        QString text = c.Fields->GetHMName();
        const QString description = c.Fields->GetDescription();
        if (!description.isEmpty())
            text += QStringLiteral(" - ") + description;
        auto* item = new QTreeWidgetItem;
        // Expansion is kept by the view, so the item must hang in the tree before setExpanded
        // below has any effect.
        parent->addChild(item);
        const int image = module ? kModuleImage : kCircuitImage;
        SetItem(item, text, image, image + 1, c.Object);
        if (module) {
            FillChildren(item, dynamic_cast<CTable*>(c.Object), onlyModules);
            item->setExpanded(true);
        }
        // The zero values mark an item that did not come from a drop, so the Delete key does not
        // remove it.
        SetItemRecord(item, SItemRecord{c.Object, 0, {}});
    }
}

void CHMTreeListCtrl::ExpandBranch(QTreeWidgetItem* item, bool expand)
{
    if (!item)
        return;
    item->setExpanded(expand);
    // Goes on through collapsed items too, so the whole branch ends in one state.
    for (int i = 0; i < item->childCount(); ++i)
        ExpandBranch(item->child(i), expand);
}

// Governs what this tree takes in; CanDrag does not read it, so dragging out of the tree is
// unaffected.
void CHMTreeListCtrl::EnableDrop(bool on) { m_DropTarget.m_bAcceptsDrops = on; }

bool CHMTreeListCtrl::IsDropEnabled() const { return m_DropTarget.m_bAcceptsDrops; }

void CHMTreeListCtrl::DeleteItem(QTreeWidgetItem* item)
{
    // The item's destructor takes it and its children out of the tree, so the parent window hears
    // of the change when the item is already gone.
    delete item;
    NotifyParentChanged();
}

void CHMTreeListCtrl::NotifyParentChanged() { SendWindowMessage(parentWidget(), WM_USER_HMTREE_CHANGED); }

QTreeWidgetItem* CHMTreeListCtrl::InsertDroppedItem(QTreeWidgetItem* parent, const QString& text, int position,
                                                    int image, int selImage, CData* parameter,
                                                    const std::optional<SItemRecord>& source, Qt::DropAction effect)
{
    auto* item = new QTreeWidgetItem;
    if (!parent)
        insertTopLevelItem(position < 0 ? topLevelItemCount() : position, item);
    else
        parent->insertChild(position < 0 ? parent->childCount() : position, item);
    SetItem(item, text, image, selImage, parameter);
    item->setForeground(0, GridResolveColor(kDroppedColor, false));
    SItemRecord record;
    record.Object = parameter;
    // Set whatever the source says: this mark lets the user drag the item out again or remove it
    // with Delete. Flags are taken over, while the object is the one passed in.
    record.AddedByDrop = 1;
    if (source)
        record.Flags = source->Flags;
    SetItemRecord(item, record);
    // Synchronous: the item pointer is valid while the parent handles the message.
    SendWindowMessage(parentWidget(), WM_USER_HMTREE_ITEMDROPPED, quintptr(effect), reinterpret_cast<qintptr>(item));
    SendWindowMessage(parentWidget(), WM_USER_HMTREE_CHANGED);
    return item;
}

int CHMTreeListCtrl::GetMaxDepth(bool onlyExpanded) const
{
    // -1 means no items at all, since 0 is already the depth of a tree with nothing but top-level
    // items.
    if (topLevelItemCount() == 0)
        return -1;
    const std::function<int(const QTreeWidgetItem*)> depth = [&](const QTreeWidgetItem* item) {
        // With onlyExpanded a collapsed item counts as a leaf. An expanded root holding a module
        // with a circuit has depth 2, or 1 when the module is collapsed.
        if (item->childCount() == 0 || (onlyExpanded && !item->isExpanded()))
            return 0;
        int deepest = 0;
        for (int i = 0; i < item->childCount(); ++i)
            deepest = std::max(deepest, depth(item->child(i)));
        return deepest + 1;
    };
    int deepest = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        deepest = std::max(deepest, depth(topLevelItem(i)));
    return deepest;
}

void CHMTreeListCtrl::CheckToLevel(int level, bool check, bool clearDeeper)
{
    const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int nesting) {
        // Top-level items have nesting 0: level 1 sets them and their children. Deeper items are
        // cleared when clearDeeper is set and untouched otherwise; a level of -1 with clearDeeper
        // clears the whole tree.
        if (nesting <= level)
            SetStateImage(item, check ? 1 : 0);
        else if (clearDeeper)
            SetStateImage(item, 0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), nesting + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
}

// The item itself keeps its state. No StateImageChanged is sent from here, so a receiver of that
// signal can call this to pass the click on without being called again.
void CHMTreeListCtrl::CheckParentsAndChildren(QTreeWidgetItem* item, bool doAncestors, bool doDescendants,
                                              bool ancestorsChecked, bool descendantsChecked)
{
    if (!item)
        return;
    if (doAncestors)
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            SetStateImage(p, ancestorsChecked ? 1 : 0);
    if (doDescendants) {
        const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                SetStateImage(parent->child(i), descendantsChecked ? 1 : 0);
                walk(parent->child(i));
            }
        };
        walk(item);
    }
}

bool CHMTreeListCtrl::IsAnyItemChecked() const
{
    // The iterator wants a tree that is not const; nothing is changed through it. State 1 alone
    // counts as checked.
    for (QTreeWidgetItemIterator it(const_cast<CHMTreeListCtrl*>(this)); *it; ++it)
        if (GetStateImage(*it) == 1)
            return true;
    return false;
}

void CHMTreeListCtrl::StartExpandTimer(QTreeWidgetItem* item, int delayMs)
{
    // Refused arguments leave a timer already running as it is.
    if (!item || delayMs <= 0)
        return;
    m_ExpandTimer.stop();
    m_ExpandItem = QPersistentModelIndex(indexFromItem(item));
    m_ExpandTimer.start(delayMs);
}

void CHMTreeListCtrl::OnExpandTimer()
{
    // The index has turned invalid if the item was deleted during the delay; no item is found then
    // and nothing expands.
    if (QTreeWidgetItem* item = itemFromIndex(m_ExpandItem))
        item->setExpanded(true);
    m_ExpandTimer.stop();
    m_ExpandItem = QPersistentModelIndex();
}

QTreeWidgetItem* CHMTreeListCtrl::GetDropHighlight() const { return itemFromIndex(m_DropHighlight); }

void CHMTreeListCtrl::SetDropHighlight(QTreeWidgetItem* item)
{
    const QPersistentModelIndex index = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    // Called on every drag move, so the view is repainted only when the item changes.
    if (index == m_DropHighlight)
        return;
    m_DropHighlight = index;
    viewport()->update();
}

void CHMTreeListCtrl::SetInsertionLine(const QRect& rect)
{
    // An empty rectangle takes the line away. Equal rectangles are skipped to avoid a repaint on
    // each move.
    if (rect == m_InsertionLine)
        return;
    m_InsertionLine = rect;
    viewport()->update();
}

QMimeData* CHMTreeListCtrl::CreateDragData() const
{
    QByteArray bytes = ProcessToken();
    const quint32 id = WindowId(const_cast<CHMTreeListCtrl*>(this));
    // Four bytes, lowest first, after the token: the layout that ResolveSourceTree reads, so both
    // must change together.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((id >> shift) & 0xFF));
    auto* data = new QMimeData;
    data->setData(CHMTreeDropTarget::MimeType(), bytes);
    return data;
}

bool CHMTreeListCtrl::CanDrag(const QTreeWidgetItem* item) const
{
    const CData* object = GetItemParameter(item);
    // A null item has no parameter and is refused here as well.
    if (!object || !object->IsHydroMod())
        return false;
    return m_bDragAnyItem || IsAddedByDrop(item);
}

void CHMTreeListCtrl::OnBeginDrag(QTreeWidgetItem* item)
{
    if (!CanDrag(item))
        return;
    // The drop side reads the dragged item from currentItem, so this must come before the drag
    // starts.
    setCurrentItem(item);
    SetDropHighlight(item);
    // exec returns only when the drag is over and handles events meanwhile, in which this tree may
    // be destroyed; the pointer is then null and no member is touched.
    QPointer<CHMTreeListCtrl> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(CreateDragData());
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    if (self)
        SetDropHighlight(nullptr);
}

// Replaces the base class's drag, which would remove the selected rows after a move; here OnDrop
// has already deleted the source item.
void CHMTreeListCtrl::startDrag(Qt::DropActions) { OnBeginDrag(currentItem()); }

void CHMTreeListCtrl::dragEnterEvent(QDragEnterEvent* e)
{
    const Qt::DropAction action = m_DropTarget.OnDragEnter(this, e->mimeData(), e->position().toPoint());
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    // Taken in so that the moves follow; each move then says whether it may drop there.
    e->setDropAction(action);
    e->accept();
}

void CHMTreeListCtrl::dragMoveEvent(QDragMoveEvent* e)
{
    const Qt::DropAction action = m_DropTarget.OnDragOver(this, e->mimeData(), e->position().toPoint());
    // Refusing one move does not end the drag: the next move is asked again.
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    e->setDropAction(action);
    e->accept();
}

void CHMTreeListCtrl::dragLeaveEvent(QDragLeaveEvent*) { m_DropTarget.OnDragLeave(this); }

void CHMTreeListCtrl::dropEvent(QDropEvent* e)
{
    if (m_DropTarget.OnDrop(this, e->mimeData(), e->dropAction(), e->position().toPoint())) {
        e->setDropAction(e->dropAction());
        e->accept();
    } else {
        e->ignore();
    }
}

void CHMTreeListCtrl::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        QTreeWidgetItem* item = currentItem();
        // Items that came from the table stay; the mark is on dropped ones. The key goes on to the
        // base class in either case.
        if (item && IsAddedByDrop(item))
            DeleteItem(item);
    }
    QTreeWidget::keyPressEvent(e);
}

void CHMTreeListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // Drawn as selected without changing the selection, so the highlight leaves no trace when the
    // drag ends.
    if (index == m_DropHighlight)
        opt.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, opt, index);
}

void CHMTreeListCtrl::paintEvent(QPaintEvent* e)
{
    // The base class draws first, or the rows would cover the line.
    QTreeWidget::paintEvent(e);
    if (m_InsertionLine.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(GridResolveColor(kInsertionLineColor, false), 1));
    // The line runs along the top edge of the row, where the dropped item will be inserted.
    painter.drawLine(m_InsertionLine.left(), m_InsertionLine.top(), m_InsertionLine.right(), m_InsertionLine.top());
}
