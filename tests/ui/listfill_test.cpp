/*
 * Checks that FillComboBox and FillListBox put the entries of a CRankList or CSortedList into a
 * control in list order, with each entry's pointer as item data, and return how many went in.
 */
#include "core/sortedlist.h"
#include "ui/listfill.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {
// These made-up pointers are only compared in the tests, never dereferenced.
void* P(quintptr v) { return reinterpret_cast<void*>(v); }
} // namespace

TEST(ListFill, RankListFillsControlsWithItemData)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    CRankList keep;
    keep.Add(QStringLiteral("b"), 2, P(2));
    keep.Add(QStringLiteral("a"), 1, P(1));
    EXPECT_EQ(FillComboBox(keep, &combo), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("a"));
    EXPECT_EQ(GetItemData(&combo, 1), P(2));
    EXPECT_EQ(keep.GetCount(), 2);

    // Filling from a list built with true empties it; the one above still holds both entries.
    CRankList once(true);
    once.Add(QStringLiteral("z"), 1, P(26));
    once.Add(QStringLiteral("y"), 2, P(25));
    QListWidget list;
    list.setSortingEnabled(true); // a sorting control keeps each item's data
    EXPECT_EQ(FillListBox(once, &list), 2);
    EXPECT_EQ(once.GetCount(), 0);
    // By rank z comes first, by text y does, and pointer 25 must move with y.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("y"));
    EXPECT_EQ(GetItemData(&list, 0), P(25));
    EXPECT_EQ(GetItemData(&list, 1), P(26));
    EXPECT_EQ(GetItemData(&list, 2), nullptr);
}

TEST(ListFill, SortedListFillsInKeyOrder)
{
    CSortedList sorted;
    sorted.Add(QStringLiteral("late"), 9, P(9));
    sorted.Add(QStringLiteral("early"), -1, P(1));
    QListWidget list;
    list.addItem(QStringLiteral("stale"));
    EXPECT_EQ(FillListBox(sorted, &list), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("early"));
    QComboBox combo;
    EXPECT_EQ(FillComboBox(sorted, &combo), 2);
    EXPECT_EQ(GetItemData(&combo, 1), P(9));
    EXPECT_EQ(FillComboBox(sorted, nullptr), 0);
}
