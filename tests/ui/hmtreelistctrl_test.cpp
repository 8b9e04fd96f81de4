/*
 * Runs the tree list through filling from a network table, ticking by level, and dragging items
 * within a tree, between two trees and out onto the dialog. No real drag takes place: Over builds
 * the drag data from an item and passes it through the enter and over steps of a drop target, and
 * Drop hands the same data to the drop step, so Over has to come before Drop. The trees' messages
 * to their parent end up in the dialog's list, where the tests read their order and parameters.
 * The tree items point at tables owned by the two fake networks, which therefore have to outlive
 * the trees.
 */
#include "grid_events_support.h"

#include "ui/ctrlmessages.h"
#include "ui/hmtreelistctrl.h"

#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Lists the direct children only, in tree order, so one comparison checks both content and
// sequence.
QStringList Texts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts.append(parent->child(i)->text(0));
    return texts;
}

// A dialog with two tree lists: the source shows one project's network, the target (drops on)
// another's.
class HMTreeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The modules are added against their positions, MB (2) before MA (1) and CA2 before CA1,
        // so the right order in the tree can only come from sorting.
        MB = Net.Add(nullptr, "MB", 2, true, "beta");
        MA = Net.Add(nullptr, "MA", 1, true);
        CX = Net.Add(nullptr, "CX", 3, false);
        CA2 = Net.Add(MA, "CA2", 2, false);
        CA1 = Net.Add(MA, "CA1", 1, false);
        MAA = Net.Add(MA, "MAA", 3, true);
        Net.Add(MAA, "CAA1", 1, false);
        Net.Add(MB, "CB1", 1, false);
        // Not a module: left out of the trees.
        Foreign = std::make_unique<CTable>(nullptr, QStringLiteral("OTHER"));
        Net.Table->Insert(Foreign->GetIDPtr());

        T1 = Other.Add(nullptr, "T1", 1, true);
        Other.Add(nullptr, "TC", 2, false);
        Other.Add(T1, "T11", 1, true);

        Source = new CHMTreeListCtrl(&Dialog);
        Target = new CHMTreeListCtrl(&Dialog);
        Source->setGeometry(0, 0, 300, 400);
        // The trees stand side by side and end at y 400, while the dialog is 450 high. The strip
        // below them is used for dragging out.
        Target->setGeometry(300, 0, 300, 400);
        Dialog.resize(600, 450);
        QList<QIcon> images;
        // Six pictures make three pairs of normal and selected: 0 and 1 for the network, 2 and 3
        // for a module, 4 and 5 for a circuit.
        for (int i = 0; i < 6; ++i) {
            QPixmap pixmap(16, 16);
            pixmap.fill(QColor(0, 40 * i, 0));
            images.append(QIcon(pixmap));
        }
        // Only the source gets pictures; the target starts without, so that a drop can show it
        // taking them over.
        Source->SetImageList(images);
        Source->FillTree(Net.Table.get(), QStringLiteral("Network"), false);
        Target->FillTree(Other.Table.get(), QStringLiteral("Other"), false);
        Target->EnableDrop(true);
        // The dialogs open the roots; the fill leaves them as they are.
        Source->topLevelItem(0)->setExpanded(true);
        Target->topLevelItem(0)->setExpanded(true);
        Dialog.show();
    }
    void TearDown() override
    {
        // The trees go while the dialog and the tables their items point at still exist. Deleting
        // a child widget also takes it out of its parent, so the dialog does not delete it again.
        delete Source;
        delete Target;
        // Foreign is declared after Net and so is destroyed before it; without this the network
        // table would still list a table that is gone.
        Net.Table->Remove(Foreign->GetIDPtr());
    }

    // Matching by prefix lets "MB" find "MB - beta". "MA" also fits MAA and "T1" fits T11, but the
    // search meets a parent before its children, so the first hit is the wanted one. Null when
    // nothing matches.
    QTreeWidgetItem* Find(CHMTreeListCtrl* tree, const char* text)
    {
        const auto found = tree->findItems(QString::fromLatin1(text), Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Two pixels below the middle is clear of the top quarter, so the point means onto the item.
    // In a row of 16 pixels the quarter is 4 high, and the one pixel used by TopQuarter falls
    // inside it.
    static QPoint Onto(CHMTreeListCtrl* tree, QTreeWidgetItem* item) { return tree->visualItemRect(item).center() + QPoint(0, 2); }
    static QPoint TopQuarter(CHMTreeListCtrl* tree, QTreeWidgetItem* item) { return tree->visualItemRect(item).topLeft() + QPoint(30, 1); }

    // Drags the item from one tree over a window; the action the window's target answers.
    Qt::DropAction Over(CHMTreeListCtrl* from, QTreeWidgetItem* item, QWidget* window, const QPoint& p)
    {
        // CreateDragData takes no item; it works from the current one, which has to be set first.
        from->setCurrentItem(item);
        // The caller owns the data. It stays in the fixture for the drop that follows, and the
        // next drag replaces it.
        Data.reset(from->CreateDragData());
        CHMTreeDropTarget* target = TargetOf(window);
        // A refused enter ends the drag here, so the over step is not asked and Ignore is the
        // answer.
        if (target->OnDragEnter(window, Data.get(), p) == Qt::IgnoreAction)
            return Qt::IgnoreAction;
        return target->OnDragOver(window, Data.get(), p);
    }
    bool Drop(QWidget* window, const QPoint& p, Qt::DropAction effect = Qt::CopyAction)
    {
        return TargetOf(window)->OnDrop(window, Data.get(), effect, p);
    }
    CHMTreeDropTarget* TargetOf(QWidget* window)
    {
        // A window that is not a tree, here the dialog, is served by the target tree's drop
        // target.
        auto* tree = qobject_cast<CHMTreeListCtrl*>(window);
        return tree ? tree->GetDropTarget() : Target->GetDropTarget();
    }

    FakeNetwork Net, Other;
    std::unique_ptr<CTable> Foreign;
    FakeModule *MA, *MB, *CX, *CA1, *CA2, *MAA, *T1;
    MessageParent Dialog;
    CHMTreeListCtrl* Source;
    CHMTreeListCtrl* Target;
    std::unique_ptr<QMimeData> Data;
};

} // namespace

TEST_F(HMTreeList, FillsModulesByPosWithNameAndDescription)
{
    ASSERT_EQ(Source->topLevelItemCount(), 1);
    QTreeWidgetItem* root = Source->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Network"));
    EXPECT_EQ(CHMTreeListCtrl::GetItemParameter(root), Net.Table.get());
    // The description is joined on only where there is one, and the table OTHER does not appear
    // although the network table holds it.
    EXPECT_EQ(Texts(root), (QStringList{"MA", "MB - beta", "CX"}));
    QTreeWidgetItem* ma = root->child(0);
    EXPECT_EQ(Texts(ma), (QStringList{"CA1", "CA2", "MAA"}));
    // SetUp opened only the root, so these branches were opened by the fill.
    EXPECT_TRUE(ma->isExpanded());
    EXPECT_TRUE(Find(Source, "MAA")->isExpanded());
    struct Case {
        QTreeWidgetItem* item;
        int image;
        CData* object;
    };
    for (const Case& c : {Case{root, 0, Net.Table.get()}, Case{ma, 2, MA}, Case{ma->child(0), 4, CA1}}) {
        EXPECT_EQ(CHMTreeListCtrl::GetItemImage(c.item), c.image);
        EXPECT_EQ(CHMTreeListCtrl::GetItemSelectedImage(c.item), c.image + 1);
        const auto record = CHMTreeListCtrl::GetItemRecord(c.item);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Object, c.object);
        EXPECT_EQ(record->AddedByDrop, 0);
        EXPECT_EQ(CHMTreeListCtrl::GetItemParameter(c.item), c.object);
    }
    // Depth counts from 0 at the root: MA is 1, MAA is 2 and CAA1 is 3. With true only open
    // branches count, so closing MAA hides CAA1 and gives 2, and closing the root gives 0.
    EXPECT_EQ(Source->GetMaxDepth(false), 3);
    ma->child(2)->setExpanded(false);
    EXPECT_EQ(Source->GetMaxDepth(true), 2);
    Source->ExpandBranch(root, false);
    EXPECT_EQ(Source->GetMaxDepth(true), 0);
    Source->ExpandBranch(root, true);
    EXPECT_TRUE(ma->child(2)->isExpanded());

    // Only modules: the circuits are left out.
    Source->FillTree(Net.Table.get(), QStringLiteral("Network"), true);
    // The root is read from the tree again, as item pointers taken before a refill may no longer
    // hold.
    EXPECT_EQ(Texts(Source->topLevelItem(0)), (QStringList{"MA", "MB - beta"}));
    EXPECT_EQ(Texts(Source->topLevelItem(0)->child(0)), (QStringList{"MAA"}));
    // A null table is answered with false and still empties the tree. The depth is then -1, which
    // keeps an empty tree apart from a lone root with 0.
    EXPECT_FALSE(Source->FillTree(nullptr, QStringLiteral("x"), false));
    EXPECT_EQ(Source->topLevelItemCount(), 0);
    EXPECT_EQ(Source->GetMaxDepth(false), -1);
}

TEST_F(HMTreeList, ChecksLevelByLevel)
{
    QTreeWidgetItem* root = Source->topLevelItem(0);
    QTreeWidgetItem* ma = root->child(0);
    EXPECT_FALSE(Source->IsAnyItemChecked());
    // Level 1 includes the root at level 0, so the root and MA are ticked while CA1 at level 2
    // keeps state 0.
    Source->CheckToLevel(1, true, false);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(root), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma->child(0)), 0);
    // The tick is also in Qt's own check role, not just in the state image.
    EXPECT_EQ(ma->checkState(0), Qt::Checked);
    EXPECT_TRUE(Source->IsAnyItemChecked());

    // With these flags the tick goes down from MA and reaches CAA1 two levels below; the call with
    // the opposite flags further on goes up instead.
    Source->CheckParentsAndChildren(ma, false, true, false, true);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma->child(2)->child(0)), 1);
    Source->CheckToLevel(0, false, true);
    EXPECT_FALSE(Source->IsAnyItemChecked());
    // An invalid value in the check role means the item has no box at all, which is different from
    // an unticked one.
    EXPECT_FALSE(ma->data(0, Qt::CheckStateRole).isValid());

    // Starts with nothing ticked: from CAA1 the tick climbs through MAA and MA to the root, and
    // CA1 beside that path stays at 0.
    Source->CheckParentsAndChildren(ma->child(2)->child(0), true, false, true, false);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma->child(2)), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(root), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(ma->child(0)), 0);
}

// A drop onto a module appends the item with its children, in red, and tells the parent 2843,
// then 2848; a drop in the top quarter goes before the item.
TEST_F(HMTreeList, DropOntoAModuleAppendsTheSubtreeInRed)
{
    QTreeWidgetItem* t1 = Find(Target, "T1");
    QTreeWidgetItem* ma = Find(Source, "MA");
    // Between two trees the answer is a copy; inside one tree it is a move.
    EXPECT_EQ(Over(Source, ma, Target, Onto(Target, t1)), Qt::CopyAction);
    EXPECT_EQ(Target->GetDropHighlight(), t1);
    ASSERT_TRUE(Drop(Target, Onto(Target, t1)));
    ASSERT_EQ(t1->childCount(), 2);
    QTreeWidgetItem* added = t1->child(1);
    EXPECT_EQ(added->text(0), QStringLiteral("MA"));
    EXPECT_EQ(Texts(added), (QStringList{"CA1", "CA2", "MAA"}));
    EXPECT_EQ(Texts(added->child(2)), (QStringList{"CAA1"}));
    EXPECT_EQ(added->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(CHMTreeListCtrl::IsAddedByDrop(added));
    // Only the top item of the dropped subtree carries the mark; its children come along without
    // it.
    EXPECT_FALSE(CHMTreeListCtrl::IsAddedByDrop(added->child(0)));
    // The copied item points at the same module object as the source's item; the module itself is
    // not duplicated.
    EXPECT_EQ(CHMTreeListCtrl::GetItemParameter(added), MA);
    EXPECT_EQ(CHMTreeListCtrl::GetItemImage(added), 2);
    EXPECT_EQ(CHMTreeListCtrl::GetItemSelectedImage(added), 3);
    EXPECT_EQ(Target->GetImageList().size(), 6); // the target had none: it takes the source's
    EXPECT_EQ(Target->GetDropTarget()->GetLastDroppedItem(), added);
    EXPECT_EQ(Target->GetDropHighlight(), nullptr);
    ASSERT_EQ(Dialog.Numbers(), (QList<quint32>{WM_USER_HMTREE_ITEMDROPPED, WM_USER_HMTREE_CHANGED}));
    // The first message carries the drop action and the new item, so the parent can reach the item
    // without searching for it.
    EXPECT_EQ(Dialog.Messages[0].WParam, quintptr(Qt::CopyAction));
    EXPECT_EQ(Dialog.Messages[0].LParam, reinterpret_cast<qintptr>(added));
    EXPECT_EQ(Texts(Find(Source, "MA")), (QStringList{"CA1", "CA2", "MAA"})); // a copy: the source keeps it

    // The top quarter of a first-level item: the module goes before it, with the line drawn.
    QTreeWidgetItem* mb = Find(Source, "MB");
    EXPECT_EQ(Over(Source, mb, Target, TopQuarter(Target, t1)), Qt::CopyAction);
    // The insertion line is kept as the whole rectangle of the item below it, not as a thin strip.
    EXPECT_EQ(Target->GetInsertionLine(), Target->visualItemRect(t1));
    ASSERT_TRUE(Drop(Target, TopQuarter(Target, t1)));
    EXPECT_TRUE(Target->GetInsertionLine().isEmpty());
    EXPECT_EQ(Texts(Target->topLevelItem(0)), (QStringList{"MB - beta", "T1", "TC"}));
}

TEST_F(HMTreeList, RefusesWhatCannotGoThere)
{
    struct Case {
        const char* what;
        const char* dragged;
        const char* onto;
        bool top;
        bool accepted;
    };
    // What counts is the item that would receive the drop. Before T1 means into the root, which
    // takes modules only, so CX is refused and MAA accepted; before T11 means into T1, a module,
    // which takes the circuit CA1 as well. Nothing can stand beside the root, and a circuit takes
    // no children.
    const Case cases[] = {
        {"a circuit into the top quarter of a first-level item", "CX", "T1", true, false},
        {"a module into the top quarter of a first-level item", "MAA", "T1", true, true},
        {"a circuit into the top quarter of a deeper item", "CA1", "T11", true, true},
        {"anything before the root", "MA", "Other", true, false},
        {"onto a circuit", "MA", "TC", false, false},
        {"a circuit onto the root", "CX", "Other", false, false},
        {"a module onto the root", "MB", "Other", false, true},
        {"a circuit onto a module", "CA1", "T11", false, true},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* onto = Find(Target, c.onto);
        const QPoint p = c.top ? TopQuarter(Target, onto) : Onto(Target, onto);
        const Qt::DropAction action = Over(Source, Find(Source, c.dragged), Target, p);
        EXPECT_EQ(action, c.accepted ? Qt::CopyAction : Qt::IgnoreAction) << c.what;
        // Ends each drag without a drop, so a highlight or line of one case does not carry over to
        // the next.
        Target->GetDropTarget()->OnDragLeave(Target);
    }
    EXPECT_TRUE(Dialog.Messages.isEmpty());

    // Within one tree (a move): not onto itself nor below itself.
    Source->EnableDrop(true);
    QTreeWidgetItem* ma = Find(Source, "MA");
    EXPECT_EQ(Over(Source, ma, Source, Onto(Source, ma)), Qt::IgnoreAction);
    // MAA lies below MA, so this move would put MA inside its own subtree.
    EXPECT_EQ(Over(Source, ma, Source, Onto(Source, Find(Source, "MAA"))), Qt::IgnoreAction);
    EXPECT_EQ(Over(Source, ma, Source, Onto(Source, Find(Source, "MB"))), Qt::MoveAction);
}

TEST_F(HMTreeList, RefusedDropsChangeNothing)
{
    QTreeWidgetItem* t1 = Find(Target, "T1");
    const QPoint onto = Onto(Target, t1);
    // Foreign data, data of another process, a destroyed source tree: no drag at all.
    const auto tokenOf = [this] { return std::unique_ptr<QMimeData>(Source->CreateDragData())->data(CHMTreeDropTarget::MimeType()); };
    // XOR with a value other than zero always changes the byte, so this token cannot match the
    // running process.
    QByteArray otherProcess = tokenOf();
    otherProcess[0] = char(otherProcess[0] ^ 0x5A);
    // Bytes 16 to 19 name the source window; the two overwritten ones make it a window that is not
    // there.
    QByteArray unknownWindow = tokenOf();
    unknownWindow[16] = char(0xEF);
    unknownWindow[19] = char(0x7F);
    CHMTreeDropTarget* target = Target->GetDropTarget();
    // All four carry the right MIME type, so the refusal has to come from the content. The last is
    // a real token cut off inside the bytes that name the window.
    for (const QByteArray& bytes : {QByteArray("text"), otherProcess, unknownWindow, tokenOf().left(19)}) {
        QMimeData foreign;
        foreign.setData(CHMTreeDropTarget::MimeType(), bytes);
        EXPECT_EQ(target->OnDragEnter(Target, &foreign, onto), Qt::IgnoreAction);
        EXPECT_EQ(target->OnDragOver(Target, &foreign, onto), Qt::IgnoreAction);
        // The drop is refused on its own account, even when a caller goes on after a refused
        // enter.
        EXPECT_FALSE(target->OnDrop(Target, &foreign, Qt::CopyAction, onto));
    }
    QMimeData text;
    text.setText(QStringLiteral("MA"));
    EXPECT_EQ(target->OnDragEnter(Target, &text, onto), Qt::IgnoreAction);
    {
        // The tree dies at the end of this block while its drag data lives on in Data, naming a
        // window that no longer exists.
        auto gone = std::make_unique<CHMTreeListCtrl>();
        gone->FillTree(Net.Table.get(), QStringLiteral("N"), false);
        gone->setCurrentItem(gone->topLevelItem(0)->child(0));
        Data.reset(gone->CreateDragData());
    }
    EXPECT_EQ(target->OnDragEnter(Target, Data.get(), onto), Qt::IgnoreAction);
    EXPECT_FALSE(target->OnDrop(Target, Data.get(), Qt::CopyAction, onto));

    // Over an item, then over no item: the drop there is refused.
    EXPECT_EQ(Over(Source, Find(Source, "MA"), Target, onto), Qt::CopyAction);
    const QPoint nothing(150, 300);
    ASSERT_EQ(Target->itemAt(nothing), nullptr);
    // The accepted position over T1 must be forgotten here; otherwise the drop over empty space
    // would still go into T1.
    target->OnDragOver(Target, Data.get(), nothing);
    EXPECT_FALSE(Drop(Target, nothing));

    // With drops off nothing drops.
    Target->EnableDrop(false);
    EXPECT_EQ(Over(Source, Find(Source, "MA"), Target, onto), Qt::IgnoreAction);
    EXPECT_FALSE(Drop(Target, onto));
    // T1 still has just T11, so none of the refused drops left a partial copy behind.
    EXPECT_EQ(t1->childCount(), 1);
    EXPECT_TRUE(Dialog.Messages.isEmpty());
}

// Delete and dragging out remove dropped items only; a move inside one tree takes the item along.
TEST_F(HMTreeList, DroppedItemsGoWithDeleteOrADragOut)
{
    // Makes the dialog's own area answer drags too, which the drag out of the tree further down
    // depends on.
    Target->GetDropTarget()->Register(&Dialog);
    QTreeWidgetItem* t1 = Find(Target, "T1");
    Over(Source, Find(Source, "MB"), Target, Onto(Target, t1));
    ASSERT_TRUE(Drop(Target, Onto(Target, t1)));
    Over(Source, Find(Source, "CX"), Target, Onto(Target, t1));
    ASSERT_TRUE(Drop(Target, Onto(Target, t1)));
    ASSERT_EQ(Texts(t1), (QStringList{"T11", "MB - beta", "CX"}));
    Dialog.Messages.clear();

    // Delete on a filled item does nothing; on a dropped one removes it and tells the parent.
    Target->setFocus();
    Target->setCurrentItem(Find(Target, "T11"));
    QTest::keyClick(Target, Qt::Key_Delete);
    EXPECT_EQ(t1->childCount(), 3);
    EXPECT_TRUE(Dialog.Messages.isEmpty());
    Target->setCurrentItem(Find(Target, "CX"));
    QTest::keyClick(Target, Qt::Key_Delete);
    EXPECT_EQ(Texts(t1), (QStringList{"T11", "MB - beta"}));
    // A removal sends the changed message alone, without the one for a dropped item.
    EXPECT_EQ(Dialog.Numbers(), (QList<quint32>{WM_USER_HMTREE_CHANGED}));

    // Dragged out onto the dialog: a filled item cannot go there, a dropped one is removed.
    const QPoint outside(300, 430);
    // The point has y 430, below both trees but still on the dialog.
    EXPECT_EQ(Over(Target, Find(Target, "T11"), &Dialog, outside), Qt::IgnoreAction);
    EXPECT_EQ(Over(Target, Find(Target, "MB"), &Dialog, outside), Qt::MoveAction);
    // The answer is false although the dropped item is removed, so false here does not mean that
    // the tree is unchanged.
    EXPECT_FALSE(Drop(&Dialog, outside));
    EXPECT_EQ(Texts(t1), (QStringList{"T11"}));

    // A move within one tree: the item moves with its children.
    Target->EnableDrop(true);
    Dialog.Messages.clear();
    // T11 came from the fill and could not be dragged out, yet it may be moved inside its tree; as
    // a module it may go directly under the root.
    EXPECT_EQ(Over(Target, Find(Target, "T11"), Target, Onto(Target, Target->topLevelItem(0))), Qt::MoveAction);
    ASSERT_TRUE(Drop(Target, Onto(Target, Target->topLevelItem(0)), Qt::MoveAction));
    EXPECT_EQ(Texts(Target->topLevelItem(0)), (QStringList{"T1", "TC", "T11"}));
    EXPECT_EQ(t1->childCount(), 0);
    // A copy sends one changed message, a move sends two after the one for the dropped item.
    EXPECT_EQ(Dialog.Numbers(),
              (QList<quint32>{WM_USER_HMTREE_ITEMDROPPED, WM_USER_HMTREE_CHANGED, WM_USER_HMTREE_CHANGED}));
    EXPECT_EQ(Dialog.Messages[0].WParam, quintptr(Qt::MoveAction));
}

TEST_F(HMTreeList, DragsStartOnlyFromModulesAndHoverExpands)
{
    EXPECT_FALSE(Source->CanDrag(Source->topLevelItem(0))); // the network table is not a module
    EXPECT_TRUE(Source->CanDrag(Find(Source, "CX")));
    // With the flag as it starts, the circuit CX can be dragged; with it off, the same circuit is
    // refused.
    Source->m_bDragAnyItem = false;
    EXPECT_FALSE(Source->CanDrag(Find(Source, "CX")));

    QTreeWidgetItem* t1 = Find(Target, "T1");
    // The item has to be closed first, as hovering can only open a closed one.
    t1->setExpanded(false);
    Over(Source, Find(Source, "MA"), Target, Onto(Target, t1));
    EXPECT_TRUE(Target->IsExpandTimerRunning());
    EXPECT_EQ(Target->GetExpandTimerDelay(), 500);
    // Called directly, so the test does not wait out the 500 milliseconds. The timer stops once
    // the item is open.
    Target->OnExpandTimer();
    EXPECT_TRUE(t1->isExpanded());
    EXPECT_FALSE(Target->IsExpandTimerRunning());
}

// What a person sees: the dropped item's text in red and the blue insertion line.
TEST_F(HMTreeList, PaintsDroppedItemsRedAndTheInsertionLineBlue)
{
    QTreeWidgetItem* t1 = Find(Target, "T1");
    Over(Source, Find(Source, "MA"), Target, Onto(Target, t1));
    ASSERT_TRUE(Drop(Target, Onto(Target, t1)));
    // This second drag is left hovering, because a drop would clear the insertion line before it
    // could be painted.
    Over(Source, Find(Source, "MB"), Target, TopQuarter(Target, t1));
    const QRect line = Target->GetInsertionLine();
    ASSERT_FALSE(line.isEmpty());
    QImage image(Target->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    Target->viewport()->render(&image);
    // The line runs along the upper edge of the stored rectangle, so the pixel is taken there,
    // halfway across.
    EXPECT_EQ(image.pixelColor(line.center().x(), line.top()), QColor(0, 0, 255));
    const QRect added = Target->visualItemRect(Find(Target, "MA"));
    int red = 0;
    // Counts the pixels with much red and little green. The white ground has green 255 and is not
    // counted, and the low limit of 5 leaves room for thin or smoothed letters.
    for (int y = added.top(); y <= added.bottom(); ++y)
        for (int x = added.left(); x <= added.right(); ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100;
    EXPECT_GT(red, 5);
}
