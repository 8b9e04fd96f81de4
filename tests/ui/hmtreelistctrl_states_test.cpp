// The tree list's state-image check boxes, its icon column, overlays, text colours and flag
// bytes, driven by clicks at the rectangles the tree shows them in.
#include "ui/hmtreelistctrl.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QIcon Solid(const QColor& c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}

class HMTreeListStates : public ::testing::Test {
protected:
    // The pictures are set before the items that refer to them by index, and the tree is on screen
    // before any test asks for a rectangle.
    void SetUp() override
    {
        Tree = std::make_unique<CHMTreeListCtrl>();
        Tree->setColumnCount(2);
        Tree->setHeaderHidden(true);
        Tree->resize(300, 300);
        QList<QIcon> images;
        for (int i = 0; i < 10; ++i)
            images << Solid(QColor(0, 20 * i, 0));
        Tree->SetImageList(images);
        Tree->SetOverlayImages({9});
        // Every state picture has red 200 while the item pictures have red 0, so the red channel
        // of a pixel tells a drawn box from an icon.
        QList<QIcon> states;
        for (int i = 0; i < 8; ++i)
            states << Solid(QColor(200, 0, 20 * i));
        Tree->SetStateImageList(states);
        Root = new QTreeWidgetItem(Tree.get());
        Tree->SetItem(Root, QStringLiteral("Root"), 0, 1, nullptr);
        // The state list does hold a picture 7, with red 200 like the others, so the pixel test
        // would notice if the tree drew it.
        Tree->SetStateImage(Root, 7);
        for (const char* name : {"A", "B", "C"}) {
            auto* item = new QTreeWidgetItem(Root);
            Tree->SetItem(item, QLatin1String(name), 2, 3, nullptr);
            Tree->SetStateImage(item, 0);
            Tree->SetColumnImage(item, 1, 8);
        }
        // In a closed branch Qt gives an empty rectangle for an item, and the clicks on the
        // children would have nothing to aim at.
        Root->setExpanded(true);
        Tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Tree.get()));
        // Connected after the filling, so Changes and Clicks hold only what the test body causes.
        QObject::connect(Tree.get(), &CHMTreeListCtrl::StateImageChanged, [this](QTreeWidgetItem* item, int old) {
            Changes.push_back({item, old});
        });
        QObject::connect(Tree.get(), &CHMTreeListCtrl::ItemClicked, [this](QTreeWidgetItem* item, int hit) { Clicks.push_back({item, hit}); });
    }
    QTreeWidgetItem* Child(int i) const { return Root->child(i); }
    // The rectangles are in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget itself.
    void ClickAt(const QRect& r) { QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, r.center()); }
    // Grabs the state picture's rectangle, or the whole row when the item has no such rectangle.
    QImage Row(QTreeWidgetItem* item) const
    {
        return Tree->viewport()->grab(Tree->GetStateImageRect(item).isEmpty() ? Tree->visualItemRect(item) : Tree->GetStateImageRect(item)).toImage();
    }

    std::unique_ptr<CHMTreeListCtrl> Tree;
    QTreeWidgetItem* Root = nullptr;
    // The second value is the state before the change; the new one is read from the item.
    std::vector<std::pair<QTreeWidgetItem*, int>> Changes;
    std::vector<std::pair<QTreeWidgetItem*, int>> Clicks;
};

} // namespace

TEST_F(HMTreeListStates, AClickOnTheIconColumnGivesItsOwnHitCode)
{
    const QRect icon = Tree->GetColumnImageRect(Child(1), 1);
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_EQ(Tree->HitTest(icon.center()), CHMTreeListCtrl::kHitColumnIcon);
    EXPECT_EQ(Tree->HitTest(Tree->GetStateImageRect(Child(1)).center()), CHMTreeListCtrl::kHitStateImage);
    // Four rows do not reach the bottom of a tree 300 pixels high, so 3 pixels above its lower
    // edge there is no item.
    EXPECT_EQ(Tree->HitTest(QPoint(5, Tree->viewport()->height() - 3)), CHMTreeListCtrl::kHitNowhere);
    ClickAt(icon);
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0].first, Child(1));
    EXPECT_EQ(Clicks[0].second, CHMTreeListCtrl::kHitColumnIcon);
    EXPECT_TRUE(Changes.empty()) << "the icon column ticks nothing";
}

TEST_F(HMTreeListStates, TheCheckChangeComesOncePerChangeAndStateSevenDrawsNoBox)
{
    ClickAt(Tree->GetStateImageRect(Child(0)));
    ASSERT_EQ(Changes.size(), 1u);
    // The signal carries the old state: the first click goes from 0 to 1 and reports 0, the second
    // goes back to 0 and reports 1.
    EXPECT_EQ(Changes[0], std::make_pair(Child(0), 0));
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(Child(0)), 1);
    ClickAt(Tree->GetStateImageRect(Child(0)));
    ASSERT_EQ(Changes.size(), 2u);
    EXPECT_EQ(Changes[1].second, 1);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(Child(0)), 0);
    // A click on the label changes no tick.
    const QRect label = Tree->visualItemRect(Child(2));
    // The centre of this strip lies about 9 pixels inside the right end of the item's rectangle.
    ClickAt(QRect(label.right() - 10, label.top(), 4, label.height()));
    EXPECT_EQ(Changes.size(), 2u);
    // The root's state 7: a click there flips nothing, and nothing of a box is drawn.
    ClickAt(Tree->GetStateImageRect(Root));
    EXPECT_EQ(Changes.size(), 2u);
    EXPECT_EQ(CHMTreeListCtrl::GetStateImage(Root), 7);
    const QImage rootState = Row(Root);
    // The outermost pixels are left out, and x stops at 13, inside a picture 16 pixels wide.
    for (int y = 2; y < rootState.height() - 2; ++y)
        for (int x = 2; x < 14 && x < rootState.width(); ++x)
            ASSERT_NE(QColor(rootState.pixel(x, y)).red(), 200) << x << "," << y;
    // The counterpart of the loop above: two clicks brought this item back to state 0, and the
    // same kind of grab must find red 200 in its box.
    const QImage childState = Row(Child(0));
    EXPECT_EQ(QColor(childState.pixel(8, childState.height() / 2)).red(), 200) << "a box for state 0";
}

TEST_F(HMTreeListStates, TextColourAndFlagBytesSurviveARefillOfOtherItems)
{
    CHMTreeListCtrl::SetItemTextColor(Child(0), QColor(192, 192, 192));
    CHMTreeListCtrl::SetItemFlag(Child(0), 0, 1);
    CHMTreeListCtrl::SetItemFlag(Child(0), 2, 0x7F);
    CHMTreeListCtrl::SetItemFlag(Child(0), 3, 9); // there are three
    Tree->SetItemOverlay(Child(0), 1);
    // The other items are filled again.
    delete Child(2);
    // The last child goes first. Deleting an item takes it out of its parent, so in the other
    // order C would move to index 1, Child(2) would be null and C would stay.
    delete Child(1);
    for (const char* name : {"D", "E"}) {
        auto* item = new QTreeWidgetItem(Root);
        Tree->SetItem(item, QLatin1String(name), 2, 3, nullptr);
        Tree->SetStateImage(item, 0);
        CHMTreeListCtrl::ClearItemFlags(item);
    }
    EXPECT_EQ(CHMTreeListCtrl::GetItemTextColor(Child(0)), QColor(192, 192, 192));
    EXPECT_EQ(CHMTreeListCtrl::GetItemFlag(Child(0), 0), 1);
    EXPECT_EQ(CHMTreeListCtrl::GetItemFlag(Child(0), 1), 0);
    EXPECT_EQ(CHMTreeListCtrl::GetItemFlag(Child(0), 2), 0x7F);
    // The write to index 3 was dropped: the valid indexes are 0 to 2, and reading past them gives
    // 0.
    EXPECT_EQ(CHMTreeListCtrl::GetItemFlag(Child(0), 3), 0);
    EXPECT_EQ(CHMTreeListCtrl::GetItemOverlay(Child(0)), 1);
    // Child(1) is now D, which was never given a colour; an invalid QColor stands for that, and
    // setting one takes a colour away again.
    EXPECT_EQ(CHMTreeListCtrl::GetItemTextColor(Child(1)), QColor());
    EXPECT_EQ(CHMTreeListCtrl::GetItemFlag(Child(1), 0), 0);
    CHMTreeListCtrl::SetItemTextColor(Child(0), QColor());
    EXPECT_EQ(CHMTreeListCtrl::GetItemTextColor(Child(0)), QColor());
}
