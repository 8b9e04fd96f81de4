/*
 * Checks the node records, drag and drop, hover timer and cut marks of the project tree on a small
 * network of fake modules and circuits. The fixture builds the tree anew for each test and links
 * every item to a node with a kind and an object. Most drags call BeginDrag, DragMoveTo and DropAt
 * directly and fire the timer ticks by hand, so no test waits for real time; the last test sends
 * mouse events instead. An accepted drop is seen as one MoveRequested signal. Positions come from
 * the laid-out rows, so the tree must be shown first.
 */
#include "grid_events_support.h"

#include "ui/projtreectrl.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The project tree as the project tab builds it: project root (kind 2) with the network root
// (kind 3) holding modules and circuits (kind 5), and a logged-data root (kind 6).
class ProjTree : public ::testing::Test {
public:
    void SetUp() override
    {
        // The network comes first because the items below take pointers to its objects.
        M1 = Net.Add(nullptr, "M1", 1, true);
        C11 = Net.Add(M1, "C11", 1, false);
        M12 = Net.Add(M1, "M12", 2, true);
        M121 = Net.Add(M12, "M121", 1, true);
        M2 = Net.Add(nullptr, "M2", 2, true);
        C21 = Net.Add(M2, "C21", 1, false);
        C3 = Net.Add(nullptr, "C3", 3, false);

        // The two items without an object of their own, Project and Logged, pass null; the network
        // root carries the network table, so it can be a drop target with an object.
        Project = Item(nullptr, "Project", 2, nullptr);
        Network = Item(Project, "Hydraulic Network", 3, Net.Table.get());
        IM1 = Item(Network, "M1", 5, M1);
        IC11 = Item(IM1, "C11", 5, C11);
        IM12 = Item(IM1, "M12", 5, M12);
        IM121 = Item(IM12, "M121", 5, M121);
        IM2 = Item(Network, "M2", 5, M2);
        IC21 = Item(IM2, "C21", 5, C21);
        IC3 = Item(Network, "C3", 5, C3);
        Logged = Item(Project, "Logged Data", 6, nullptr);
        Tree.expandAll();
        // M2 stays collapsed to give the hover test something to expand; its child C21 is
        // therefore not visible.
        IM2->setExpanded(false);
        // The height leaves empty space below the nine visible rows; the tests release at (5, 395)
        // to hit no item.
        Tree.resize(200, 400);
        Tree.show();
    }

    QTreeWidgetItem* Item(QTreeWidgetItem* parent, const char* text, int kind, CData* object)
    {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(text)});
        if (parent)
            parent->addChild(item);
        else
            Tree.addTopLevelItem(item);
        // The node is made by the tree and then tied to the item, one node per item, which is why
        // the node count equals the number of items.
        CProjTreeCtrl::SetItemNode(item, Tree.AddNode(kind, object));
        return item;
    }
    // In viewport coordinates. An item under a collapsed parent has no rectangle, so this works
    // only for visible items.
    QPoint Centre(QTreeWidgetItem* item) const { return Tree.visualItemRect(item).center(); }

    // Declared before Tree and so destroyed after it: the objects the nodes point to outlive the
    // tree.
    FakeNetwork Net;
    FakeModule *M1, *C11, *M12, *M121, *M2, *C21, *C3;
    CProjTreeCtrl Tree;
    QTreeWidgetItem *Project, *Network, *IM1, *IC11, *IM12, *IM121, *IM2, *IC21, *IC3, *Logged;
};

} // namespace

TEST_F(ProjTree, NodesGiveKindAndObject)
{
    EXPECT_EQ(Tree.GetNodeKind(IM12), 5);
    EXPECT_EQ(Tree.GetNodeObject(IM12), M12);
    EXPECT_EQ(Tree.GetNodeKind(Network), 3);
    EXPECT_EQ(Tree.GetNodeKind(nullptr), 0);
    EXPECT_EQ(Tree.GetNodeObject(nullptr), nullptr);
    // An item that was never given a node reads as kind 0 without an object, just like a null
    // item.
    QTreeWidgetItem bare;
    EXPECT_EQ(Tree.GetNodeKind(&bare), 0);
    EXPECT_EQ(Tree.GetNodeObject(&bare), nullptr);
    EXPECT_EQ(Tree.GetNodeCount(), 10);

    EXPECT_TRUE(CProjTreeCtrl::IsAncestor(IM121, IM1));
    EXPECT_TRUE(CProjTreeCtrl::IsAncestor(IM121, Project));
    EXPECT_FALSE(CProjTreeCtrl::IsAncestor(IM1, IM121));
    // An item does not count as its own ancestor; the possible ancestor is the second argument.
    EXPECT_FALSE(CProjTreeCtrl::IsAncestor(IM1, IM1));

    // The items go first, so that none is left in the tree whose node is already gone.
    Tree.clear();
    Tree.ClearNodes();
    EXPECT_EQ(Tree.GetNodeCount(), 0);
}

TEST_F(ProjTree, OnlyModuleAndCircuitItemsStartADrag)
{
    for (QTreeWidgetItem* item : {Project, Network, Logged}) {
        EXPECT_FALSE(Tree.BeginDrag(item, Centre(item))) << item->text(0).toStdString();
        EXPECT_FALSE(Tree.IsDragging());
    }
    EXPECT_TRUE(Tree.BeginDrag(IC11, Centre(IC11)));
    EXPECT_TRUE(Tree.IsDragging());
    EXPECT_EQ(Tree.GetDragSource(), IC11);
    // Released over nothing: the drag ends, nothing is asked.
    QSignalSpy moves(&Tree, &CProjTreeCtrl::MoveRequested);
    Tree.DropAt(QPoint(5, 395));
    EXPECT_FALSE(Tree.IsDragging());
    EXPECT_EQ(moves.count(), 0);
}

// The six rules of an acceptable target, each tried as a real drop.
TEST_F(ProjTree, DropsOnlyOnAcceptableTargets)
{
    // The mark stays for the whole loop; it is what makes M2 a refused target below.
    Tree.MarkCut(IM2);
    struct Case {
        const char* what;
        // Pointers to members let the table name the fixture's fields; the loop reads the items
        // through this.
        QTreeWidgetItem* ProjTree::*source;
        QTreeWidgetItem* ProjTree::*target;
        bool accepted;
    };
    // The same target can be right or wrong depending on the source: M1 already sits directly
    // under the network root and is refused there, while M12 belongs to M1 and may move up to it.
    const Case cases[] = {
        {"itself", &ProjTree::IM12, &ProjTree::IM12, false},
        {"its parent module", &ProjTree::IM12, &ProjTree::IM1, false},
        {"the network table, owner of a top-level module", &ProjTree::IM1, &ProjTree::Network, false},
        {"a descendant", &ProjTree::IM1, &ProjTree::IM121, false},
        {"a circuit", &ProjTree::IM12, &ProjTree::IC3, false},
        {"a cut module", &ProjTree::IM12, &ProjTree::IM2, false},
        {"the project root", &ProjTree::IM12, &ProjTree::Project, false},
        {"the logged data", &ProjTree::IM12, &ProjTree::Logged, false},
        {"the network root", &ProjTree::IM12, &ProjTree::Network, true},
        {"another module", &ProjTree::IC3, &ProjTree::IM121, true},
    };
    for (const Case& c : cases) {
        // A new spy per case, so the count covers this drop alone.
        QSignalSpy moves(&Tree, &CProjTreeCtrl::MoveRequested);
        QTreeWidgetItem* source = this->*c.source;
        QTreeWidgetItem* target = this->*c.target;
        ASSERT_TRUE(Tree.BeginDrag(source, Centre(source))) << c.what;
        Tree.DragMoveTo(Centre(target));
        // The highlight follows the pointer onto refused targets too; only the cursor shape tells
        // the two apart.
        EXPECT_EQ(Tree.GetDropHighlight(), target) << c.what;
        EXPECT_EQ(Tree.IsAcceptableTarget(target), c.accepted) << c.what;
        EXPECT_EQ(Tree.viewport()->cursor().shape(), c.accepted ? Qt::ArrowCursor : Qt::ForbiddenCursor) << c.what;
        Tree.DropAt(Centre(target));
        EXPECT_FALSE(Tree.IsDragging());
        EXPECT_EQ(Tree.GetDropHighlight(), nullptr);
        ASSERT_EQ(moves.count(), c.accepted ? 1 : 0) << c.what;
        if (c.accepted) {
            // The signal carries the dragged object first, then its new owner, which is the
            // network table when dropped on the network root.
            EXPECT_EQ(moves[0][0].value<CData*>(), Tree.GetNodeObject(source)) << c.what;
            EXPECT_EQ(moves[0][1].value<CData*>(), Tree.GetNodeObject(target)) << c.what;
        }
        EXPECT_EQ(Tree.GetDragSource(), nullptr);
    }
}

TEST_F(ProjTree, HoveringOverACollapsedModuleExpandsItOnTheFirstTick)
{
    ASSERT_TRUE(Tree.BeginDrag(IC3, Centre(IC3)));
    Tree.DragMoveTo(Centre(IM2));
    EXPECT_TRUE(Tree.IsTimerRunning());
    EXPECT_EQ(Tree.GetTimerDelay(), 500);
    // Calls the tick directly instead of waiting for the 500 delay. One tick expands M2, and then
    // there is nothing left to do, so the timer stops.
    Tree.OnDragTimer();
    EXPECT_TRUE(IM2->isExpanded());
    EXPECT_FALSE(Tree.IsTimerRunning());

    // Over an expanded module outside the bands no timer runs; a move stops a running one.
    Tree.DragMoveTo(Centre(IM1));
    EXPECT_FALSE(Tree.IsTimerRunning());
    Tree.DropAt(QPoint(5, 395));
    EXPECT_FALSE(Tree.IsTimerRunning());
}

TEST_F(ProjTree, TheTopBandScrollsOneLinePerTickUntilTheTop)
{
    Tree.resize(200, 80);
    // Lets the pending layout run, so that the scroll bar has its new range before it is read.
    QApplication::processEvents();
    QScrollBar* bar = Tree.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    // From 3, three ticks reach 0 and a fourth finds nothing left to scroll.
    bar->setValue(3);
    // Scrolled by three lines, the top row is C11, so this point lies on an item that may be
    // dragged.
    ASSERT_TRUE(Tree.BeginDrag(Tree.itemAt(QPoint(20, 30)), QPoint(20, 30)));
    Tree.DragMoveTo(QPoint(20, 4));
    ASSERT_TRUE(Tree.IsTimerRunning());
    EXPECT_EQ(Tree.GetTimerDelay(), 500);
    for (int expected : {2, 1, 0}) {
        Tree.OnDragTimer();
        EXPECT_EQ(bar->value(), expected);
        EXPECT_TRUE(Tree.IsTimerRunning());
        // The first tick waits 500; after it the scrolling repeats faster, at 200.
        EXPECT_EQ(Tree.GetTimerDelay(), 200);
    }
    // At the top: the tick stops the timer.
    Tree.OnDragTimer();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(Tree.IsTimerRunning());

    // The bottom band scrolls down.
    Tree.DragMoveTo(QPoint(20, Tree.viewport()->height() - 3));
    // The list stands at the top after the ticks above, so one tick takes it from 0 to 1.
    Tree.OnDragTimer();
    EXPECT_EQ(bar->value(), 1);
    Tree.DropAt(QPoint(20, 40));
}

TEST_F(ProjTree, CutMarksAndTheirGreyText)
{
    EXPECT_FALSE(Tree.HasCutItems());
    Tree.UnmarkCut(IM1); // not cut: nothing
    EXPECT_FALSE(Tree.HasCutItems());
    EXPECT_FALSE(Tree.IsCut(IM1));

    // Paints the viewport into an image and counts the pixels in the item's row that have exactly
    // the grey of cut text. Smoothed letter edges get other shades and are not counted, so the
    // checks ask for more than 5 pixels and not for a fixed number.
    const auto greyPixels = [this](QTreeWidgetItem* item) {
        QImage image(Tree.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Tree.viewport()->render(&image);
        const QRect r = Tree.visualItemRect(item);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == QColor(135, 135, 135);
        return n;
    };
    EXPECT_EQ(greyPixels(IM12), 0);
    Tree.MarkCut(IM12);
    Tree.MarkCut(IC3);
    EXPECT_TRUE(Tree.HasCutItems());
    EXPECT_GT(greyPixels(IM12), 5);
    EXPECT_EQ(greyPixels(IM1), 0);
    // Selected, a cut item stays grey.
    Tree.setCurrentItem(IM12);
    EXPECT_GT(greyPixels(IM12), 5);

    Tree.UnmarkCut(IM12);
    EXPECT_FALSE(Tree.IsCut(IM12));
    EXPECT_TRUE(Tree.HasCutItems());
    // Without an argument all marks go, here the one left on C3.
    Tree.UnmarkCut();
    EXPECT_FALSE(Tree.IsCut(IC3));
    EXPECT_FALSE(Tree.HasCutItems());

    // A deleted cut item leaves the list.
    Tree.MarkCut(IC21);
    delete IC21;
    // The fixture's field would otherwise still point to the deleted item.
    IC21 = nullptr;
    EXPECT_FALSE(Tree.HasCutItems());
}

// The mouse drives the same drag: press on a circuit, move onto a module, release.
TEST_F(ProjTree, TheMouseDragsAndDrops)
{
    QSignalSpy moves(&Tree, &CProjTreeCtrl::MoveRequested);
    // Qt reports no causing button for a move, only the buttons held, and on release the button is
    // no longer among those held. sendEvent delivers at once, so the checks can follow directly.
    const auto send = [this](QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, Tree.viewport()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(Tree.viewport(), &e);
    };
    send(QEvent::MouseButtonPress, Centre(IC3), Qt::LeftButton);
    // 30 pixels is well beyond Qt's default drag distance of 10, so the move is no mere tremble
    // during a click.
    send(QEvent::MouseMove, Centre(IC3) + QPoint(0, -30), Qt::LeftButton);
    EXPECT_TRUE(Tree.IsDragging());
    send(QEvent::MouseMove, Centre(IM121), Qt::LeftButton);
    EXPECT_EQ(Tree.GetDropHighlight(), IM121);
    send(QEvent::MouseButtonRelease, Centre(IM121), Qt::NoButton);
    EXPECT_FALSE(Tree.IsDragging());
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][0].value<CData*>(), C3);
    EXPECT_EQ(moves[0][1].value<CData*>(), M121);
}
