/*
 * Checks how a CViewDescription keeps its sheets in display order and how a CSheetDescription ties
 * grid cells to selectable rows, cell objects and numbered remarks. The selection range, rows per
 * item and mode are set first, since adding selectable rows and looking up cells depend on them.
 * Searches start inside one sheet, and the view carries them on to its neighbours. A sheet
 * description owns its cell objects and deletes them with itself, but its grid is only marked for
 * later deletion. The tests that use grids therefore call Deliver after the view has let go of
 * them.
 */
#include "ui/viewdescription.h"

#include "grid_events_support.h"
#include "ui/ssheet.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// A created grid of cols × rows cells (not shown).
CSSheet* MakeGrid(int cols, int rows, int ctrlId = 1)
{
    auto* grid = new CSSheet;
    // The grid gets no parent, so nothing in Qt deletes it. The sheet description that receives it
    // does so later; a grid released from its description is left to the test.
    grid->Create(0, QRect(0, 0, 400, 300), nullptr, ctrlId);
    SSSetMaxCols(grid, cols);
    SSSetMaxRows(grid, rows);
    return grid;
}

// Gives the ids in the order in which the view lists its sheets, so one comparison checks both the
// contents and the display order.
QList<int> Ids(const CViewDescription& view)
{
    QList<CSheetDescription*> all;
    view.GetAllSheetDescriptions(all);
    QList<int> ids;
    for (CSheetDescription* s : all)
        ids.append(s->GetSheetID());
    return ids;
}

// Counts the objects deleted.
class CountedCell : public CCellDescription {
public:
    CountedCell(int kind, int col, int row, CSheetDescription* sheet, int* deleted)
        : CCellDescription(kind, col, row, sheet), m_pDeleted(deleted)
    {
    }
    // Overrides a virtual destructor, so a delete through a CCellDescription pointer is counted
    // too.
    ~CountedCell() override { ++*m_pDeleted; }
    // The counter belongs to the test and must outlive the cells, so it is declared before the
    // view that owns them.
    int* m_pDeleted;
};

} // namespace

TEST(ViewDescription, DisplayOrderFollowsTheIdToFollow)
{
    struct Case {
        QList<QPair<int, int>> adds; // id, id to follow
        QList<int> order;
    };
    // An id to follow means directly behind that sheet, and -1 means at the end. In the first case
    // 6 goes behind 5, then 7 also goes directly behind 5 and pushes 6 back, which gives 5, 7, 6.
    const Case cases[] = {
        {{{5, -1}, {6, 5}, {7, 5}}, {5, 7, 6}},
        {{{1, -1}, {2, 1}, {3, 1}}, {1, 3, 2}},
        {{{1, -1}, {2, 1}, {3, 2}}, {1, 2, 3}},
        {{{1, -1}, {2, 99}, {3, -1}}, {1, 2, 3}}, // an unknown id to follow puts the id last
    };
    for (const Case& c : cases) {
        CViewDescription view;
        for (const auto& [id, after] : c.adds)
            ASSERT_NE(view.AddSheetDescription(id, after, nullptr, 0, 0), nullptr);
        EXPECT_EQ(Ids(view), c.order);
    }

    CViewDescription view;
    CSheetDescription* a = view.AddSheetDescription(1, -1, nullptr, 0, 0);
    CSheetDescription* b = view.AddSheetDescription(2, -1, nullptr, 0, 0);
    CSheetDescription* c = view.AddSheetDescription(3, -1, nullptr, 0, 0);
    // An id can be present only once: the second 2 gives null and the count stays at 3.
    EXPECT_EQ(view.AddSheetDescription(2, -1, nullptr, 0, 0), nullptr);
    EXPECT_EQ(view.GetCount(), 3);
    EXPECT_EQ(view.GetFirstSheetDescription(), a);
    EXPECT_EQ(view.GetLastSheetDescription(), c);
    EXPECT_EQ(view.GetNextSheetDescription(a), b);
    EXPECT_EQ(view.GetPrevSheetDescription(b), a);
    EXPECT_EQ(view.GetNextSheetDescription(c), nullptr);
    EXPECT_EQ(view.GetPrevSheetDescription(a), nullptr);
    EXPECT_EQ(view.GetNextSheetDescription(nullptr), nullptr);
    EXPECT_EQ(view.GetSheetDescription(9), nullptr);

    EXPECT_FALSE(view.RemoveSheetDescription(9));
    // An unknown id removes nothing. For a known one the flag decides about the named sheet
    // itself: false removes only the sheets behind it, true takes it as well.
    view.RemoveSheetsFrom(9, true);
    EXPECT_EQ(Ids(view), (QList<int>{1, 2, 3}));
    view.RemoveSheetsFrom(1, false);
    EXPECT_EQ(Ids(view), (QList<int>{1}));
    view.RemoveSheetsFrom(1, true);
    EXPECT_EQ(view.GetCount(), 0);
    EXPECT_EQ(view.GetFirstSheetDescription(), nullptr);
}

TEST(ViewDescription, FindsSheetsByControlIdAndComparesPositions)
{
    CViewDescription view;
    CSheetDescription* a = view.AddSheetDescription(1, -1, MakeGrid(2, 2, 1022), 0, 0);
    CSheetDescription* b = view.AddSheetDescription(2, -1, MakeGrid(2, 2, 1023), 0, 60);
    // This sheet has no grid, so the search for control id 5, which matches nothing, has to get
    // past a null grid pointer.
    CSheetDescription* c = view.AddSheetDescription(3, -1, nullptr, 0, 60);
    EXPECT_EQ(view.FindSheetDescriptionByCtrlID(1023), b);
    EXPECT_EQ(view.FindSheetDescriptionByCtrlID(1022), a);
    EXPECT_EQ(view.FindSheetDescriptionByCtrlID(5), nullptr);

    struct Case {
        const CSheetDescription *x, *y;
        int expected;
    };
    // The result is -1 if either side is null, 2 for equal positions, 1 if the first sheet lies
    // further on and 0 if it lies before. With a at 0 and b at 60, {b, a} gives 1 and {a, b} gives
    // 0; b and c are both at 60 and give 2.
    const Case cases[] = {{a, nullptr, -1}, {nullptr, a, -1}, {a, a, 2}, {b, c, 2}, {b, a, 1}, {a, b, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(CViewDescription::ComparePositions(k.x, k.y), k.expected);
    view.RemoveAll();
    Deliver();
}

TEST(SheetDescription, SelectableRowsStepByRowsPerItem)
{
    CViewDescription view;
    CSheetDescription* s = view.AddSheetDescription(1, -1, MakeGrid(4, 11), 0, 0);
    s->SetSelectionRange(2, 11, 2, SD_ROW_MODE);
    // A range that reaches outside rows 2 to 11 at either end is refused as a whole, not cut to
    // fit, so the list stays empty.
    EXPECT_FALSE(s->AddSelectableRowRange(1, 11));
    EXPECT_FALSE(s->AddSelectableRowRange(2, 12));
    EXPECT_TRUE(s->GetSelectableRows().isEmpty());
    // The bounds may come in reverse order. The rows listed are the first rows of the two-row
    // items, counted up from 2.
    EXPECT_TRUE(s->AddSelectableRowRange(11, 2));
    EXPECT_EQ(s->GetSelectableRows(), (QList<int>{2, 4, 6, 8, 10}));
    // Items start at 2, 4, 6 and so on, so row 7 is the second row of the item at 6. Rows outside
    // the selection range give -1.
    EXPECT_EQ(s->GetItemFirstRow(7), 6);
    EXPECT_EQ(s->GetItemFirstRow(2), 2);
    EXPECT_EQ(s->GetItemFirstRow(12), -1);
    EXPECT_EQ(s->GetItemFirstRow(1), -1);

    // The last row moves from 11 to 14 in both the description and the grid. The new selectable
    // rows continue the step from 10, which gives 12 and 14, and do not start anew at the first
    // added row.
    s->AddRows(3, true);
    EXPECT_EQ(s->GetSelectableRows(), (QList<int>{2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(s->GetLastRow(), 14);
    EXPECT_EQ(SSGetMaxRows(s->GetSSheetPointer()), 14);
    s->AddRows(0, true);
    EXPECT_EQ(s->GetLastRow(), 14);

    // Three rows per item, as a result sheet of three-row products.
    CSheetDescription* t = view.AddSheetDescription(2, -1, MakeGrid(4, 20), 0, 0);
    // Rows 3 to 20 hold six items of three rows, the last one being 18 to 20.
    t->SetSelectionRange(3, 20, 3, SD_ROW_MODE);
    EXPECT_TRUE(t->AddSelectableRowRange(3, 20));
    EXPECT_EQ(t->GetSelectableRows(), (QList<int>{3, 6, 9, 12, 15, 18}));
    EXPECT_EQ(t->GetItemFirstRow(10), 9);
    EXPECT_EQ(t->GetItemFirstRow(21), -1);
    view.RemoveAll();
    Deliver();
}

TEST(SheetDescription, NextAndPreviousSelectableRows)
{
    CViewDescription view;
    CSSheet* grid = MakeGrid(4, 12);
    CSheetDescription* s = view.AddSheetDescription(1, -1, grid, 0, 0);
    s->SetSelectionRange(3, 12, 2, SD_ROW_MODE);
    s->AddSelectableRowRange(3, 12); // 3, 5, 7, 9, 11
    // Row 7 is a listed row, so hiding it makes the visibility modes give different answers for
    // the same start row.
    SSShowRow(grid, 7, false);

    struct Case {
        bool next;
        int row, visibility, expected;
    };
    const Case cases[] = {
        {true, 4, 0, -1},  // not listed
        {true, 11, 0, -1}, // the last listed row
        {true, 12, 0, -1}, // at the last row
        {true, 1, 0, 3},   // before the area: the first listed row
        {true, 5, 0, 7},   {true, 5, 1, 9}, // hidden rows do not count in mode 1
        {true, 5, 2, -1},  // no row qualifies in another mode
        {false, 3, 0, -1}, // at the first selectable row
        {false, 9, 0, 7},  {false, 9, 1, 5},
        {false, 13, 0, 11}, // after the area: the last listed row
        {false, 4, 0, -1},
    };
    for (const Case& c : cases) {
        // In row mode the column does not filter: no cell in column 1 carries a parameter, and
        // rows are still found.
        const int got = c.next ? s->GetNextSelectableRow(1, c.row, c.visibility)
                               : s->GetPrevSelectableRow(1, c.row, c.visibility);
        EXPECT_EQ(got, c.expected) << (c.next ? "next " : "prev ") << c.row << " mode " << c.visibility;
    }
    EXPECT_EQ(s->GetFirstSelectableRow(0), 3);
    EXPECT_EQ(s->GetLastSelectableRow(1), 11);

    // Item mode: only rows whose cell in the column carries a parameter.
    s->SetSelectionRange(3, 12, 2, SD_ITEM_MODE);
    grid->SetCellParam(2, 11, 4);
    // From row 5 the search passes 7 and 9, whose cells in column 2 carry no parameter, and stops
    // at 11. Column 1 has no parameters at all, so it gives -1.
    EXPECT_EQ(s->GetNextSelectableRow(2, 5, 0), 11);
    EXPECT_EQ(s->GetNextSelectableRow(1, 5, 0), -1);

    // Across sheets in display order, skipping a sheet without selectable rows.
    CSheetDescription* empty = view.AddSheetDescription(2, -1, MakeGrid(2, 2), 0, 0);
    CSheetDescription* last = view.AddSheetDescription(3, -1, MakeGrid(2, 6), 0, 0);
    last->SetSelectionRange(2, 6, 1, SD_ROW_MODE);
    last->AddSelectableRowRange(2, 4);
    int row = 0;
    CSheetDescription* found = nullptr;
    // Row 11 is the last listed row of s, so the search leaves the sheet, passes the one without
    // selectable rows and takes the first listed row of the third.
    EXPECT_TRUE(view.FindNextSelectableRow(s, 2, 11, 0, &row, &found));
    EXPECT_EQ(found, last);
    EXPECT_EQ(row, 2);
    // Once the search enters another sheet the column no longer filters: s is in item mode and has
    // no parameter in column 1, yet its last listed row is found.
    EXPECT_TRUE(view.FindPrevSelectableRow(last, 1, 2, 0, &row, &found));
    EXPECT_EQ(found, s);
    EXPECT_EQ(row, 11);
    // A failed search also overwrites both results, with null and -1, so a caller can't go on with
    // the values of the search before.
    EXPECT_FALSE(view.FindNextSelectableRow(last, 1, 4, 0, &row, &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(view.FindNextSelectableRow(empty, 1, 1, 0, &row, &found));
    EXPECT_EQ(found, last);
    view.RemoveAll();
    Deliver();
}

TEST(SheetDescription, CellDescriptionsAndTheirFallBacks)
{
    int deleted = 0;
    CViewDescription view;
    CSSheet* grid = MakeGrid(6, 10);
    CSheetDescription* s = view.AddSheetDescription(1, -1, grid, 0, 0);
    s->SetSelectionRange(1, 10, 1, SD_ROW_MODE);
    s->AddSelectionColumn(2);
    s->AddSelectionColumn(3); // row mode: replaces column 2
    EXPECT_EQ(s->GetFirstSelectionColumn(), 3);

    auto* product = new CountedCell(7, 3, 4, s, &deleted);
    auto* button = new CountedCell(9, 5, 6, s, &deleted);
    EXPECT_EQ(s->AddCellDescription(nullptr), 0);
    // The return value is the object's number, counted from 1. The same number is stored as the
    // parameter of its cell, where 0 means that there is no object.
    EXPECT_EQ(s->AddCellDescription(product), 1);
    EXPECT_EQ(s->AddCellDescription(button), 2);
    EXPECT_EQ(grid->GetCellParam(3, 4), 1u);

    // Row mode: a cell without parameter falls back on the row's selection column.
    EXPECT_EQ(s->GetCellDescription(3, 4), product);
    // Cell (1, 4) has no parameter, so the lookup goes to the selection column 3 in the same row
    // and finds product. Cell (1, 5) fails because column 3 is empty in row 5 too.
    EXPECT_EQ(s->GetCellDescription(1, 4), product);
    EXPECT_EQ(s->GetCellDescription(5, 6), button);
    EXPECT_EQ(s->GetCellDescription(1, 5), nullptr);
    EXPECT_EQ(s->FindCellDescription(9), button);
    // Kind -1 matches every kind, so this gives the first object added. The -2 below matches none.
    EXPECT_EQ(s->FindCellDescription(-1), product);
    EXPECT_EQ(s->FindNextCellDescription(product, -1), button);
    EXPECT_EQ(s->FindNextCellDescription(button, -1), nullptr);
    QList<CCellDescription*> list;
    s->GetCellDescriptions(list, -2);
    EXPECT_TRUE(list.isEmpty());
    s->GetCellDescriptions(list, 7);
    EXPECT_EQ(list, (QList<CCellDescription*>{product}));

    // Item mode of two rows: the second row of an item finds its first row's object.
    s->SetSelectionRange(1, 10, 2, SD_ITEM_MODE);
    s->AddSelectableRowRange(3, 10); // 3, 5, 7, 9
    EXPECT_EQ(s->GetCellDescription(5, 6), button);
    // The button's number moves from row 6 to row 5, the first row of the item made of rows 5 and
    // 6. Cell (5, 6) is now empty, so the lookup has to go up to (5, 5). Cell (5, 8) goes up to
    // row 7, which holds nothing.
    grid->SetCellParam(5, 6, 0);
    grid->SetCellParam(5, 5, 2);
    EXPECT_EQ(s->GetCellDescription(5, 6), button);
    EXPECT_EQ(s->GetCellDescription(5, 8), nullptr);
    // In item mode the columns add up instead of replacing each other. Column 3 is still there
    // from row mode, so the order is 2, 3, 4 whatever the order of adding. A column that is not in
    // the list, such as 0, has no next one.
    s->AddSelectionColumn(2);
    s->AddSelectionColumn(4);
    s->AddSelectionColumn(2);
    EXPECT_EQ(s->GetNextSelectionColumn(3), 4);
    EXPECT_EQ(s->GetPrevSelectionColumn(3), 2);
    EXPECT_EQ(s->GetNextSelectionColumn(4), -1);
    EXPECT_EQ(s->GetNextSelectionColumn(0), -1);
    EXPECT_EQ(s->GetCellDescriptionColumn(), 3);

    EXPECT_TRUE(s->RemoveCellDescription(product));
    // The object is already deleted here, so RemoveCellDescription must only compare the pointer
    // with its list and never follow it.
    EXPECT_FALSE(s->RemoveCellDescription(product));
    EXPECT_EQ(deleted, 1);
    s->RemoveCellDescriptions(-1);
    EXPECT_EQ(deleted, 2);
    // With all objects removed the numbering starts again at 1.
    EXPECT_EQ(s->AddCellDescription(new CountedCell(7, 1, 1, s, &deleted)), 1);
    view.RemoveAll();
    // The cell object goes at once with its sheet, before Deliver; only the grid waits for that.
    EXPECT_EQ(deleted, 3);
    Deliver();
}

TEST(SheetDescription, UserParamsAndColumnsAfterTheGrid)
{
    CViewDescription view;
    CSheetDescription* s = view.AddSheetDescription(1, -1, MakeGrid(2, 2), 0, 0);
    int value = 9;
    // A parameter that was never set gives false and also writes 0, so the 9 put in beforehand
    // does not survive.
    EXPECT_FALSE(s->GetUserParam(4, &value));
    EXPECT_EQ(value, 0);
    s->SetUserParam(4, -12);
    EXPECT_TRUE(s->GetUserParam(4, &value));
    EXPECT_EQ(value, -12);
    // The grid has two columns. Setting the width of column 5 extends it to five rather than
    // failing.
    EXPECT_TRUE(s->SetColWidthInPixels(5, 33));
    EXPECT_EQ(SSGetMaxCols(s->GetSSheetPointer()), 5);
    EXPECT_EQ(s->GetSSheetPointer()->GetColWidthInPixels(5), 33);
    view.RemoveAll();
    Deliver();
}

// A kind-2 remark and then kind 8 in two cells, their footnotes and the removal of the first.
TEST(SheetDescription, RemarksAreNumberedWrittenAndRemoved)
{
    CAppServices texts;
    texts.SetLocalizedString(23562, QStringLiteral("This valve is deleted"));
    texts.SetLocalizedString(23007, QStringLiteral("Proportionnal control"));
    // The services point at a local object, so they are set back to null at the end, before texts
    // goes out of scope.
    SetAppServices(&texts);

    CViewDescription view;
    CSSheet* grid = MakeGrid(6, 11);
    CSheetDescription* s = view.AddSheetDescription(1, -1, grid, 0, 0);
    s->SetSelectionRange(2, 11, 1, SD_ROW_MODE);
    // Numbers go by kind in the order of first use: the deleted kind gets 1, and both proportional
    // cells share 2 and one entry in the list. The deleted kind also puts stars around the text.
    s->AddRemark(QStringLiteral("text"), 1, 3, REMARK_DELETED, 0x0000FF);
    s->AddRemark(QStringLiteral("TA-1"), 2, 4, REMARK_PROPORTIONAL, 0);
    s->AddRemark(QStringLiteral("TA-2"), 2, 5, REMARK_PROPORTIONAL, 0);
    s->AddRemark(QString(), 2, 6, REMARK_PROPORTIONAL, 0); // an empty text marks nothing
    EXPECT_EQ(grid->GetCellText(1, 3), QStringLiteral("* text * (1)"));
    EXPECT_EQ(grid->GetCellText(2, 4), QStringLiteral("TA-1 (2)"));
    EXPECT_EQ(grid->GetCellText(2, 5), QStringLiteral("TA-2 (2)"));
    ASSERT_EQ(s->GetRemarks().size(), 2);
    EXPECT_EQ(s->GetRemarks()[1].Cells.size(), 2);

    // The grid has 11 rows, so two footnotes add rows 12 and 13. The return value is the next free
    // row, 14.
    EXPECT_EQ(s->WriteRemarks(12, 2, 6), 14);
    EXPECT_EQ(s->GetLastRow(), 13);
    EXPECT_EQ(grid->GetCellText(2, 12), QStringLiteral("(1) This valve is deleted"));
    EXPECT_EQ(grid->GetCellText(2, 13), QStringLiteral("(2) Proportionnal control"));
    quint32 back = 0, fore = 0;
    SSGetColor(grid, 2, 12, &back, &fore);
    EXPECT_EQ(fore, 0x0000FFu);
    SSGetColor(grid, 2, 13, &back, &fore);
    EXPECT_EQ(fore, 0u);
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // Asked from column 5, inside the span, the grid names the anchor at column 2. Four columns
    // from there reach column 5, so the 6 passed to WriteRemarks is the column behind the last
    // one.
    ASSERT_EQ(SSGetCellSpan(grid, 5, 13, &anchorCol, &anchorRow, &cols, &rows), 1);
    EXPECT_EQ(QList<int>({anchorCol, anchorRow, cols, rows}), QList<int>({2, 13, 4, 1}));

    EXPECT_FALSE(s->RemoveRemark(REMARK_FULL_OPENING));
    // Removing the first remark deletes its footnote row 12. The second moves up from row 13 to 12
    // and its number drops from 2 to 1, which has to reach the marked cells, the footnote text and
    // the stored Row alike.
    EXPECT_TRUE(s->RemoveRemark(REMARK_DELETED));
    EXPECT_EQ(SSGetMaxRows(grid), 12);
    EXPECT_EQ(s->GetLastRow(), 12);
    EXPECT_EQ(grid->GetCellText(1, 3), QStringLiteral("* text * "));
    EXPECT_EQ(grid->GetCellText(2, 4), QStringLiteral("TA-1 (1)"));
    EXPECT_EQ(grid->GetCellText(2, 5), QStringLiteral("TA-2 (1)"));
    EXPECT_EQ(grid->GetCellText(2, 12), QStringLiteral("(1) Proportionnal control"));
    ASSERT_EQ(s->GetRemarks().size(), 1);
    EXPECT_EQ(s->GetRemarks()[0].Row, 12);

    s->DeleteRemarkRows();
    EXPECT_EQ(SSGetMaxRows(grid), 11);
    s->DeleteRemarkRows(); // written rows go once only
    EXPECT_EQ(SSGetMaxRows(grid), 11);
    EXPECT_EQ(s->GetLastRow(), 11);
    s->ClearRemarks();
    // With no remarks left nothing is written, and the start row comes back unchanged.
    EXPECT_EQ(s->WriteRemarks(12, 1, 4), 12);
    view.RemoveAll();
    Deliver();
    SetAppServices(nullptr);
}

TEST(SheetDescription, RemovingARemarkTakesOnlyTheNumberItAppended)
{
    CViewDescription view;
    CSSheet* grid = MakeGrid(4, 6);
    CSheetDescription* s = view.AddSheetDescription(1, -1, grid, 0, 0);
    // The text itself contains (1) and (2), so removing or renumbering must touch only the number
    // at the very end. A search for the first match would damage the text.
    s->AddRemark(QStringLiteral("(1) valve (2)"), 1, 1, REMARK_FULL_OPENING, 0);
    s->AddRemark(QStringLiteral("(1) valve (2)"), 1, 2, REMARK_NOT_AVAILABLE, 0);
    EXPECT_EQ(grid->GetCellText(1, 1), QStringLiteral("(1) valve (2) (1)"));
    EXPECT_EQ(grid->GetCellText(1, 2), QStringLiteral("* (1) valve (2) * (2)"));
    EXPECT_TRUE(s->RemoveRemark(REMARK_FULL_OPENING));
    // The space before the removed number stays in the cell.
    EXPECT_EQ(grid->GetCellText(1, 1), QStringLiteral("(1) valve (2) "));
    EXPECT_EQ(grid->GetCellText(1, 2), QStringLiteral("* (1) valve (2) * (1)"));
    view.RemoveAll();
    Deliver();
}

TEST(SheetDescription, DestructionDestroysTheGridLater)
{
    QPointer<CSSheet> kept = MakeGrid(2, 2);
    QPointer<CSSheet> released = MakeGrid(2, 2);
    {
        CViewDescription view;
        view.AddSheetDescription(1, -1, kept, 0, 0);
        // Taking the grid pointer away releases the grid from its description, so the view's
        // destruction must leave it alone.
        view.AddSheetDescription(2, -1, released, 0, 0)->SetSSheetPointer(nullptr);
    }
    ASSERT_TRUE(kept);
    // The grid is out of use as soon as the view is destroyed, but the object itself exists until
    // Deliver runs.
    EXPECT_FALSE(kept->IsCreated());
    Deliver();
    EXPECT_FALSE(kept);
    ASSERT_TRUE(released);
    EXPECT_TRUE(released->IsCreated());
    // Nobody else owns the released grid, so the test has to delete it.
    delete released.data();
}
