/*
 * Follows a CSSheet through its life: before Create, after Create, after Reset and after
 * DestroyLater. The tests act through the wrapper's methods and read most results back through the
 * SS functions, so the wrapper and the component under it must agree. Create has to come first for
 * the operations to work; before it, and again after DestroyLater, they refuse and report false or
 * -1. Deletion is deferred, so the object is gone only once Deliver has run.
 */
#include "grid_events_support.h"

#include "ui/ssheet.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

TEST(SheetWrapper, NotCreatedAnswersNeutrally)
{
    CSSheet sheet;
    EXPECT_FALSE(sheet.IsCreated());
    EXPECT_EQ(sheet.GetActiveRow(), -1);
    EXPECT_EQ(sheet.GetActiveCol(), -1);
    EXPECT_FALSE(sheet.SetRedraw(false));
    // The option starts out true, so a SetRedraw(false) that reached the component before Create
    // would show here as false.
    EXPECT_TRUE(SSGetBool(&sheet, SS_OPT_REDRAW)) << "the component is not touched";
    EXPECT_FALSE(sheet.SetTextPattern(7));
    EXPECT_FALSE(sheet.SetTextPatternProperty(TP_BOLD, 1));
    EXPECT_EQ(sheet.GetTextPatternProperty(TP_BOLD), -1);
    EXPECT_FALSE(sheet.ApplyTextPattern(1, 1, 1, 1, true));
    EXPECT_FALSE(sheet.CopyCellTextPattern(1, 1));
    EXPECT_FALSE(sheet.PasteCellTextPattern(1, 1));
    EXPECT_EQ(sheet.GetTitleBackColor(0, 0), -1);
    EXPECT_EQ(sheet.GetTitleBackColorEx(0, 0, 0), -1);
    EXPECT_EQ(sheet.PatternCacheSize(), 0);
}

TEST(SheetWrapper, InitGivesOneCentredStaticCellInPattern7)
{
    QWidget parent;
    auto* sheet = new CSSheet;
    // The sheet becomes a child of the local parent widget, whose destructor deletes it, so the
    // test needs no delete.
    ASSERT_EQ(sheet->Create(SS_WS_VISIBLE, QRect(5, 6, 300, 200), &parent, 4711), 1);
    EXPECT_TRUE(sheet->IsCreated());
    EXPECT_EQ(sheet->parentWidget(), &parent);
    EXPECT_EQ(sheet->geometry(), QRect(5, 6, 300, 200));
    EXPECT_EQ(sheet->property(SS_CONTROL_ID).toInt(), 4711);
    EXPECT_EQ(SSGetMaxCols(sheet), 1);
    EXPECT_EQ(SSGetMaxRows(sheet), 1);

    CGridCellType type;
    ASSERT_TRUE(SSGetCellType(sheet, 1, 1, &type));
    EXPECT_EQ(type.Type, SS_TYPE_STATICTEXT);
    EXPECT_EQ(type.Style, 0x80000Cu) << "centred both ways with an ellipsis, static form";
    QFont font;
    ASSERT_GE(SSGetFont(sheet, 1, 1, &font), 0);
    EXPECT_EQ(font.family(), QStringLiteral("Arial Unicode MS")) << "the face name stays";
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_TRUE(font.bold());
    // The start values are the opposite of what is expected, so a call that returned true without
    // filling them would still fail below.
    quint32 back = 0, fore = 1;
    ASSERT_TRUE(SSGetColor(sheet, 1, 1, &back, &fore));
    EXPECT_EQ(back, 0xFFFFFFu);
    EXPECT_EQ(fore, 0u);
    ASSERT_TRUE(sheet->CurrentPattern());
    EXPECT_EQ(sheet->CurrentPattern()->m_iId, 7);

    std::optional<QCursor> cursor;
    for (int kind : {SS_CURSOR_DRAG_ALLOWED, SS_CURSOR_DRAG_REFUSED}) {
        ASSERT_TRUE(SSGetCursor(sheet, kind, &cursor));
        EXPECT_TRUE(cursor.has_value()) << "kind " << kind << " has the program's icon";
    }
    ASSERT_TRUE(SSGetCursor(sheet, SS_CURSOR_CELLS, &cursor));
    EXPECT_FALSE(cursor.has_value());
    for (int option : {10, 11, 15, 16, 29, 20, 23, 22})
        EXPECT_TRUE(SSGetBool(sheet, option)) << option;
    for (int option : {35, 36, 4, 3, 12, 32, 33, 9, 13})
        EXPECT_FALSE(SSGetBool(sheet, option)) << option;
    EXPECT_FALSE(SSGetLock(sheet, 1, 1));
    EXPECT_EQ(sheet->GetActiveRow(), 0);

    // Init again: the same cached pattern 7, nothing added.
    const int cached = sheet->PatternCacheSize();
    sheet->Init();
    EXPECT_EQ(sheet->PatternCacheSize(), cached);
    EXPECT_EQ(cached, 1);
}

TEST(SheetWrapper, ResetUnregistersTheGridFromItsOwnLists)
{
    CSSheet sheet;
    sheet.Create(0, QRect(0, 0, 100, 80), nullptr, 1);
    GridEventListener other;
    // 0x1FFF sets the thirteen bits from 0x1 to 0x1000, the same ones the loop below walks, so a
    // single list that Reset forgot would be caught.
    sheet.RegisterNotificationHandler(&sheet, 0x1FFF);
    sheet.RegisterNotificationHandler(&other, MM_SIZE);
    SSSetMaxCols(&sheet, 5);
    SSSetMaxRows(&sheet, 9);
    sheet.Reset();
    EXPECT_TRUE(sheet.IsCreated());
    EXPECT_EQ(SSGetMaxCols(&sheet), 1);
    EXPECT_EQ(SSGetMaxRows(&sheet), 1);
    for (int bit = 1; bit <= 0x1000; bit <<= 1)
        EXPECT_FALSE(sheet.Listeners(bit).contains(&sheet)) << bit;
    EXPECT_TRUE(sheet.HasListeners(MM_SIZE)) << "other windows stay subscribed";
}

TEST(SheetWrapper, DestroyLaterStopsOperationsAndDeletesLater)
{
    // QPointer turns null when the widget is deleted, so the test can look for the deletion
    // without touching a dangling pointer.
    QPointer<CSSheet> sheet = new CSSheet;
    sheet->Create(0, QRect(0, 0, 100, 80), nullptr, 1);
    // Redraw is off before DestroyLater, so the refused SetRedraw(true) leaves a visible trace:
    // the option stays false.
    ASSERT_TRUE(sheet->SetRedraw(false));
    sheet->DestroyLater();
    EXPECT_FALSE(sheet->IsCreated());
    EXPECT_FALSE(sheet->SetRedraw(true));
    EXPECT_FALSE(SSGetBool(sheet, SS_OPT_REDRAW)) << "the operation did nothing";
    EXPECT_EQ(sheet->GetActiveRow(), -1);
    Deliver();
    EXPECT_TRUE(sheet.isNull());
}

TEST(SheetWrapper, SetRedrawSwitchesOption8)
{
    CSSheet sheet;
    sheet.Create(0, QRect(0, 0, 100, 80), nullptr, 1);
    EXPECT_TRUE(sheet.SetRedraw(false));
    EXPECT_FALSE(SSGetBool(&sheet, SS_OPT_REDRAW));
    EXPECT_TRUE(sheet.SetRedraw(true));
    EXPECT_TRUE(SSGetBool(&sheet, SS_OPT_REDRAW));
    EXPECT_EQ(sheet.OnMessageManagerMessage(1, 2), 0);
}

} // namespace
