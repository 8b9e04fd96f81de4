#pragma once
// The network tree list: a multi-column tree of a hydronic network or part of one, a root item
// for the network or module and below it the modules and circuits in their stored order. Items
// can be dragged between tree lists (copy) and within one (move); items that arrived by a drop
// are red and can be removed with Delete or by dragging them out onto a window that registered
// the drop target. The import, diversity-factor and search dialogs use it; the diversity dialog
// checks items level by level.
//
// Item data: column 0 holds the object pointer (full width, the "parameter"), the image and
// selected-image numbers of the tree's image list, the check state image (0 none, 1 checked)
// and the item's record (object, added by drop, six further flags copied on drops). The parent
// widget is sent WM_USER_HMTREE_ITEMDROPPED for every dropped item and WM_USER_HMTREE_CHANGED
// whenever items were dropped or deleted (ui/ctrlmessages.h).
//
// Drags carry a private MIME type with a token of this process and the source tree's window
// id (platform/ui/winmessage.h); drags of other processes, foreign data and destroyed source
// trees are refused. The source tree is taken from each drag anew. GUI thread only.

#include "core/table.h"

#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <optional>

class CHMTreeListCtrl;
class QMimeData;

// Decides where a dragged item may go, draws the feedback, scrolls, and on the drop copies the
// item with its subtree into the target tree. One per tree list; a dialog may register it on
// other widgets too, so that dropped items dragged out onto them are removed.
class CHMTreeDropTarget : public QObject {
    Q_OBJECT
public:
    explicit CHMTreeDropTarget(CHMTreeListCtrl* owner);
    ~CHMTreeDropTarget() override;

    // Takes the drag events of the widget (not a tree list: those forward their own).
    void Register(QWidget* window);

    // The drag protocol; window is the widget under the cursor, point in its coordinates (the
    // viewport's for a tree list). Answers the drop action, Qt::IgnoreAction for none.
    Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data, const QPoint& point);
    Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data, const QPoint& point);
    void OnDragLeave(QWidget* window);
    // True when the item was dropped.
    bool OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction effect, const QPoint& point);

    // The tree list a drag came from: this process's token and a living tree list; else null.
    static CHMTreeListCtrl* ResolveSourceTree(const QMimeData* data);
    // The private MIME type of the drags.
    static QString MimeType();

    bool m_bAcceptsDrops = false;

    CHMTreeListCtrl* GetSourceTree() const { return m_SourceTree; }
    CHMTreeListCtrl* GetTargetTree() const { return m_TargetTree; }
    QTreeWidgetItem* GetInsertBeforeItem() const;
    QTreeWidgetItem* GetLastDroppedItem() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void EraseInsertionLine();
    void AutoScroll(CHMTreeListCtrl* tree, const QPoint& point);
    void Forget();
    // The dragged item's images; gives the target the source's image list when it has none.
    void GetSourceItemImages(QTreeWidgetItem* dragged, int& image, int& selImage);
    void CopySubtree(QTreeWidgetItem* from, QTreeWidgetItem* to);

    CHMTreeListCtrl* m_pOwner;
    QPointer<CHMTreeListCtrl> m_SourceTree;
    QPointer<CHMTreeListCtrl> m_TargetTree;
    QRect m_InsertLineRect;
    QPersistentModelIndex m_InsertBefore;
    QPersistentModelIndex m_HoverItem;
    QPersistentModelIndex m_LastDropped;
};

class CHMTreeListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    struct SItemRecord {
        CData* Object = nullptr; // not owned
        quint8 AddedByDrop = 0;
        std::array<quint8, 6> Flags{};
    };

    static constexpr int kExpandTimerId = 4105;
    static constexpr int kHoverExpandDelay = 500; // ms
    // Text colour of dropped items: 255 (red).
    static constexpr quint32 kDroppedColor = 0x0000FF;

    explicit CHMTreeListCtrl(QWidget* parent = nullptr);
    ~CHMTreeListCtrl() override;

    // Deletes all items; with an object, inserts the root (caption, images 0 and 1) and fills
    // it. False when no object was given.
    bool FillTree(CData* object, const QString& caption, bool onlyModules);
    // The table's modules (and, unless onlyModules, circuits) under parent, ordered by Pos,
    // as "name - description"; modules are filled recursively and expanded. Children that are
    // not modules are left out.
    void FillChildren(QTreeWidgetItem* parent, CTable* table, bool onlyModules);
    // Expands or collapses the item and every item below it.
    void ExpandBranch(QTreeWidgetItem* item, bool expand);
    void EnableDrop(bool on);
    bool IsDropEnabled() const;
    // Deletes the item with its children, then sends WM_USER_HMTREE_CHANGED.
    virtual void DeleteItem(QTreeWidgetItem* item);
    void NotifyParentChanged();
    // Inserts under parent at position (-1 for the end) in red, with a record copied from
    // source (added by drop 1), then sends WM_USER_HMTREE_ITEMDROPPED and WM_USER_HMTREE_CHANGED.
    QTreeWidgetItem* InsertDroppedItem(QTreeWidgetItem* parent, const QString& text, int position, int image,
                                       int selImage, CData* parameter, const std::optional<SItemRecord>& source,
                                       Qt::DropAction effect);
    // -1 for an empty tree; else the deepest nesting below the roots, one level per item that
    // has children and is entered (with onlyExpanded, collapsed items are not entered).
    int GetMaxDepth(bool onlyExpanded) const;
    // Items up to the level (roots are level 0) get state image 1 when check, else none;
    // deeper ones lose theirs when clearDeeper.
    void CheckToLevel(int level, bool check, bool clearDeeper);
    void CheckParentsAndChildren(QTreeWidgetItem* item, bool doAncestors, bool doDescendants, bool ancestorsChecked,
                                 bool descendantsChecked);
    bool IsAnyItemChecked() const;
    // With an item and a delay: restarts the expand timer (4105) for the item.
    void StartExpandTimer(QTreeWidgetItem* item, int delayMs);
    bool IsExpandTimerRunning() const { return m_ExpandTimer.isActive(); }
    int GetExpandTimerDelay() const { return m_ExpandTimer.interval(); }
    // The expand timer's tick: expands the remembered item and stops.
    void OnExpandTimer();

    // The image list, indexed by image number.
    void SetImageList(const QList<QIcon>& images);
    const QList<QIcon>& GetImageList() const { return m_Images; }

    // Item data.
    static CData* GetItemParameter(const QTreeWidgetItem* item);
    static int GetItemImage(const QTreeWidgetItem* item);
    static int GetItemSelectedImage(const QTreeWidgetItem* item);
    static std::optional<SItemRecord> GetItemRecord(const QTreeWidgetItem* item);
    static void SetItemRecord(QTreeWidgetItem* item, const SItemRecord& record);
    static bool IsAddedByDrop(const QTreeWidgetItem* item);
    static int GetStateImage(const QTreeWidgetItem* item);
    void SetStateImage(QTreeWidgetItem* item, int stateImage);
    // Sets text, images and parameter of column 0.
    void SetItem(QTreeWidgetItem* item, const QString& text, int image, int selImage, CData* parameter);

    // The item marked as drop target during a drag, and the insertion line (viewport coordinates,
    // empty when none).
    QTreeWidgetItem* GetDropHighlight() const;
    void SetDropHighlight(QTreeWidgetItem* item);
    QRect GetInsertionLine() const { return m_InsertionLine; }
    void SetInsertionLine(const QRect& rect);

    // The drag data of this tree; the caller owns it.
    QMimeData* CreateDragData() const;
    // A drag may start from the item: its object is a module and, unless any item may be
    // dragged, the item was dropped.
    bool CanDrag(const QTreeWidgetItem* item) const;
    // Runs the drag of the item (nothing when CanDrag refuses).
    void OnBeginDrag(QTreeWidgetItem* item);

    CHMTreeDropTarget* GetDropTarget() { return &m_DropTarget; }

    // ---- State-image check boxes, column icons, overlays, colours and flags -----------------
    // Where a point of the viewport lies: nowhere, an item's state image, its image, its label,
    // the icon of a further column, elsewhere on the row.
    enum HitCode : int { kHitNowhere = 0, kHitStateImage = 1, kHitImage = 2, kHitLabel = 3, kHitColumnIcon = 4, kHitRow = 5 };
    // With a state image list the tree draws the item's state image (16 px) before its image in
    // place of the plain check box: 0 not ticked, 1 ticked, 2 not tickable, 3 ticked through
    // the parent, 7 (or any image the list lacks) nothing. A click on a state image 0-3 flips
    // its tick bit and then emits StateImageChanged once.
    void SetStateImageList(const QList<QIcon>& images);
    bool HasStateImageList() const { return !m_StateImages.isEmpty(); }
    // The images of the image list at these indexes serve as overlays 1, 2, ... of items.
    void SetOverlayImages(const QList<int>& imageIndexes);
    // 0 for none.
    void SetItemOverlay(QTreeWidgetItem* item, int overlay);
    static int GetItemOverlay(const QTreeWidgetItem* item);
    // The image of the image list shown in a further column (1 and up); -1 for none.
    void SetColumnImage(QTreeWidgetItem* item, int column, int image);
    static int GetColumnImage(const QTreeWidgetItem* item, int column);
    // An invalid colour gives the default text colour back.
    static void SetItemTextColor(QTreeWidgetItem* item, const QColor& color);
    static QColor GetItemTextColor(const QTreeWidgetItem* item);
    // Three flag bytes per item (index 0-2; others read 0 and change nothing), apart from the
    // drop record, so that they stay while other items are filled or dropped.
    static constexpr int kItemFlagCount = 3;
    static quint8 GetItemFlag(const QTreeWidgetItem* item, int index);
    static void SetItemFlag(QTreeWidgetItem* item, int index, quint8 value);
    static void ClearItemFlags(QTreeWidgetItem* item);
    // The hit code of a viewport point; the item and column under it when asked.
    int HitTest(const QPoint& point, QTreeWidgetItem** item = nullptr, int* column = nullptr) const;
    // Viewport rectangles of an item's state image, and of its icon in a column (1 and up).
    QRect GetStateImageRect(QTreeWidgetItem* item) const;
    QRect GetColumnImageRect(QTreeWidgetItem* item, int column) const;

    bool m_bDragAnyItem = true;

signals:
    // The check-change notification: the tree flipped the item's state image from oldState.
    void StateImageChanged(QTreeWidgetItem* item, int oldState);
    // A left click on an item with the hit code it landed on (after StateImageChanged).
    void ItemClicked(QTreeWidgetItem* item, int hitCode);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ApplyIcon(QTreeWidgetItem* item) const;
    // The decoration rectangle of the cell, for a decoration of the size.
    QRect DecorationRect(QTreeWidgetItem* item, int column, const QSize& size) const;

    CHMTreeDropTarget m_DropTarget;
    QPersistentModelIndex m_ExpandItem;
    QTimer m_ExpandTimer;
    QPersistentModelIndex m_DropHighlight;
    QRect m_InsertionLine;
    QList<QIcon> m_Images;
    QList<QIcon> m_StateImages;
    QList<int> m_OverlayImages;
};

Q_DECLARE_METATYPE(CHMTreeListCtrl::SItemRecord)
