#pragma once
// The tree of the project tab. Every item carries a node (kind, object) kept by the control; the
// kinds are the project tab's node kinds (3 the network root, 5 a module or circuit, ...). Items
// marked as cut paint their text grey. A module or circuit item (kind 5) can be dragged onto a
// module or the network root; near the top and bottom edges the tree scrolls, and a collapsed
// item under the cursor expands. The control changes no data: a drop asks the owner to move the
// module (MoveRequested), which changes the project and rebuilds the tree.
//
// Invariant: an item's node pointer (full width, Qt::UserRole) is a node of the node list or
// null; nodes live until ClearNodes. The drag timer runs only while dragging. GUI thread only.

#include "core/data.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

#include <deque>

class CProjTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    struct STreeNode {
        int Kind = 0;
        CData* Object = nullptr; // not owned
    };

    // The node kinds the control itself tells apart.
    static constexpr int kKindNetworkRoot = 3;
    static constexpr int kKindModule = 5;
    static constexpr int kTimerId = 4108;
    // Text colour of cut items, RGB 135, 135, 135.
    static constexpr quint32 kCutColor = 0x878787;

    explicit CProjTreeCtrl(QWidget* parent = nullptr);
    ~CProjTreeCtrl() override;

    // Appends a node to the node list; the caller stores it on an item with SetItemNode.
    STreeNode* AddNode(int kind, CData* object);
    static void SetItemNode(QTreeWidgetItem* item, STreeNode* node);
    static STreeNode* GetItemNode(const QTreeWidgetItem* item);
    // Empties the node list; any item still pointing at a node loses it.
    void ClearNodes();
    int GetNodeCount() const { return int(m_Nodes.size()); }
    // 0 for a null item or one without node.
    int GetNodeKind(const QTreeWidgetItem* item) const;
    // Null for a null item or one without node.
    CData* GetNodeObject(const QTreeWidgetItem* item) const;

    // Sets the item's cut state and lists it (no duplicate test).
    void MarkCut(QTreeWidgetItem* item);
    // An item in cut state: clears it and its first listing; an item not cut: nothing. Null:
    // clears every listed item and empties the list.
    void UnmarkCut(QTreeWidgetItem* item = nullptr);
    bool IsCut(const QTreeWidgetItem* item) const;
    // Deleted items drop out of the list.
    bool HasCutItems() const;
    // True when other is among the parents of item, up to the top.
    static bool IsAncestor(const QTreeWidgetItem* item, const QTreeWidgetItem* other);

    // The drop rule: not the source, a module item or the network root, not the source's owner,
    // not below the source, not a circuit, not cut. False while nothing is dragged.
    bool IsAcceptableTarget(const QTreeWidgetItem* target) const;

    // The drag, as the mouse drives it (points in viewport coordinates). BeginDrag refuses every
    // item but a kind-5 one; false when no drag started.
    bool BeginDrag(QTreeWidgetItem* item, const QPoint& point);
    void DragMoveTo(const QPoint& point);
    void DropAt(const QPoint& point);
    bool IsDragging() const { return m_iDragging != 0; }
    QTreeWidgetItem* GetDragSource() const;
    QTreeWidgetItem* GetDropHighlight() const;
    // The drag timer (4108): running, and the delay it is armed with, in milliseconds.
    bool IsTimerRunning() const { return m_Timer.isActive(); }
    int GetTimerDelay() const { return m_Timer.interval(); }
    // One tick of the drag timer: scrolls in the bands, else expands a collapsed item.
    void OnDragTimer();

    int m_iFirstDelay = 500;  // ms, the first tick
    int m_iMargin = 10;       // px, height of the scroll bands
    int m_iRepeatDelay = 200; // ms, the following ticks

signals:
    // A valid drop: move the source module under the target (a module or the network table).
    void MoveRequested(CData* source, CData* target);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetDropHighlight(QTreeWidgetItem* item);
    void EndDrag();
    bool InTopBand(const QPoint& p) const { return p.y() >= 0 && p.y() <= m_iMargin; }
    bool InBottomBand(const QPoint& p) const;

    std::deque<STreeNode> m_Nodes; // stable addresses while appending
    QPersistentModelIndex m_DragSource;
    QPixmap m_DragImage;
    QPoint m_DragHotSpot;
    QPoint m_DragPoint;
    int m_iDragging = 0;
    QTimer m_Timer;
    QList<QPersistentModelIndex> m_CutItems;
    QPersistentModelIndex m_DropHighlight;
    QPoint m_PressPoint;
    QPersistentModelIndex m_PressItem;
};
