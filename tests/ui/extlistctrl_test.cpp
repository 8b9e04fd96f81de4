#include "grid_events_support.h"

#include "ui/ctrlmessages.h"
#include "ui/extlistctrl.h"
#include "ui/exttreectrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A list of three rows and two columns, the second right-aligned, laid out at a fixed size.
std::unique_ptr<CExtListCtrl> MakeList()
{
    auto list = std::make_unique<CExtListCtrl>();
    list->setColumnCount(2);
    list->headerItem()->setTextAlignment(1, Qt::AlignRight);
    list->setColumnWidth(0, 120);
    list->setColumnWidth(1, 80);
    list->resize(240, 140);
    for (int row = 0; row < 3; ++row) {
        list->SetCellText(row, 0, QStringLiteral("MMMMMMMM"));
        list->SetCellText(row, 1, QStringLiteral("WWW"));
    }
    list->show();
    return list;
}

QImage Render(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

// The row's rectangle in the list's own coordinates.
QRect RowRect(CExtListCtrl& list, int row)
{
    QRect r = list.visualItemRect(list.topLevelItem(row));
    r.moveTopLeft(list.viewport()->mapTo(&list, r.topLeft()));
    r.setLeft(list.viewport()->mapTo(&list, QPoint(0, 0)).x());
    r.setWidth(list.header()->length());
    return r;
}

int CountPixels(const QImage& image, const QRect& r, const QColor& c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

} // namespace

// Each cell reads its style, or the defaults when it has none; a setter creates a style with the
// other set of defaults. Styles stay with their row number when rows move.
TEST(ExtListCtrl, CellStylesAndTheirTwoSetsOfDefaults)
{
    CExtListCtrl list;
    list.setColumnCount(2);
    EXPECT_EQ(list.GetCellTextColor(0, 0, false), 0u);
    EXPECT_EQ(list.GetCellTextColor(0, 0, true), 0xFFFFFFu);
    EXPECT_EQ(list.GetCellBackColor(0, 0), 0xFF0000u);
    EXPECT_FALSE(list.IsCellBold(0, 0));

    list.SetItemBold(1, 1, true);
    EXPECT_TRUE(list.IsCellBold(1, 1));
    EXPECT_EQ(list.GetCellTextColor(1, 1, false), 0u);
    EXPECT_EQ(list.GetCellTextColor(1, 1, true), 0xFF0000u);
    EXPECT_EQ(list.GetCellBackColor(1, 1), 0xFFFFFFu);
    EXPECT_EQ(list.GetStyleCount(), 1);

    list.SetItemColor(2, 0, 0x0000FF, 0x00FF00);
    EXPECT_EQ(list.GetCellTextColor(2, 0, false), 0x0000FFu);
    EXPECT_EQ(list.GetCellTextColor(2, 0, true), 0x00FF00u);
    EXPECT_EQ(list.GetCellBackColor(2, 0), 0xFFFFFFu);
    EXPECT_FALSE(list.IsCellBold(2, 0));

    // SetCell: the three colours, then the text, appended at the row count.
    EXPECT_EQ(list.SetCell(QStringLiteral("a"), 0, 1, 0x112233, 0x445566, 0x778899), 0);
    EXPECT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.GetCellBackColor(0, 1), 0x778899u);
    EXPECT_EQ(list.GetCellTextColor(0, 1, true), 0x445566u);

    // A row inserted above does not move the styles.
    list.insertTopLevelItem(0, new QTreeWidgetItem);
    EXPECT_EQ(list.GetCellBackColor(0, 1), 0x778899u);
    list.ClearStyles();
    EXPECT_EQ(list.GetStyleCount(), 0);
    EXPECT_EQ(list.GetCellBackColor(0, 1), 0xFF0000u);
    EXPECT_FALSE(list.IsCellBold(1, 1));
}

TEST(ExtListCtrl, SetCellTextWritesAnExistingRowOrAppendsOne)
{
    CExtListCtrl list;
    list.setColumnCount(3);
    struct Case {
        int row;
        int column;
        const char* text;
        int written;
        int count;
    };
    const Case cases[] = {
        {0, 0, "first", 0, 1},  // row count 0: appended
        {1, 2, "second", 1, 2}, // the row count: appended, the text in column 2
        {0, 1, "beside", 0, 2}, // an existing row: written in place
        {7, 0, "far", 2, 3},    // beyond the row count: appended at the end
        {-1, 0, "neg", 3, 4},   // no such row: appended
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.SetCellText(c.row, c.column, QString::fromLatin1(c.text)), c.written) << c.text;
        ASSERT_EQ(list.topLevelItemCount(), c.count) << c.text;
        EXPECT_EQ(list.topLevelItem(c.written)->text(c.column), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(list.topLevelItem(1)->text(0), QString());
    EXPECT_EQ(list.AddItemText(QStringLiteral("x"), 1), 4);
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

TEST(ExtListCtrl, AutoFitColumnTakesTheWidestTextPlusFour)
{
    CExtListCtrl list;
    list.setColumnCount(2);
    list.setColumnWidth(0, 77);
    list.AutoFitColumn(0); // empty list: the width stays
    EXPECT_EQ(list.columnWidth(0), 77);

    list.SetCellText(0, 0, QStringLiteral("short"));
    list.SetCellText(1, 0, QStringLiteral("a longer text"));
    list.AutoFitColumn(5); // no such column
    EXPECT_EQ(list.columnWidth(0), 77);
    list.AutoFitColumn(0);
    EXPECT_EQ(list.columnWidth(0), QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("a longer text")) + 4);

    // A bold cell is measured bold.
    list.SetItemBold(1, 0, true);
    list.AutoFitColumn(0);
    QFont bold = list.font();
    bold.setWeight(QFont::Bold);
    EXPECT_EQ(list.columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("a longer text")) + 4);
}

// What a person sees: an unstyled selected row in white on blue with a focus frame; with hide
// selection the same row looks unselected; a bold cell's style gives the row its background.
TEST(ExtListCtrl, PaintsSelectedRowsFromTheCellStyles)
{
    auto list = MakeList();
    const QRect row1 = RowRect(*list, 1);
    const QColor blue(0, 0, 255), white(255, 255, 255), yellow(255, 255, 0);
    const QImage unselected = Render(list.get());
    EXPECT_EQ(CountPixels(unselected, row1, blue), 0);

    list->setCurrentItem(list->topLevelItem(1));
    const QImage selected = Render(list.get());
    const QRect inner = row1.adjusted(1, 1, -1, -1);
    EXPECT_GT(CountPixels(selected, inner, blue), inner.width() * inner.height() / 2);
    EXPECT_GT(CountPixels(selected, inner, white), 10); // the text
    // The focus frame along the row's top edge, dotted in the inverse colour.
    EXPECT_GT(CountPixels(selected, QRect(row1.left(), row1.top(), row1.width(), 1), yellow), row1.width() / 4);
    EXPECT_EQ(CountPixels(selected, RowRect(*list, 0), blue), 0);

    list->HideSelection(true);
    const QImage hidden = Render(list.get());
    EXPECT_EQ(hidden.copy(row1), unselected.copy(row1));
    list->HideSelection(false);

    // A fresh style on column 0: the row's background is its selection background (white) and the
    // cell's selected text is blue.
    list->SetItemBold(1, 0, true);
    EXPECT_EQ(list->GetCellTextColor(1, 0, true), 0xFF0000u);
    const QImage bold = Render(list.get());
    const QRect cell0(row1.left() + 1, row1.top() + 1, 118, row1.height() - 2);
    EXPECT_GT(CountPixels(bold, cell0, blue), 10);
    EXPECT_GT(CountPixels(bold, cell0, white), cell0.width() * cell0.height() / 2);
    // Column 1 has no style: white text on the row's (white) background, so nothing blue there.
    const QRect cell1(row1.left() + 121, row1.top() + 1, 78, row1.height() - 2);
    EXPECT_EQ(CountPixels(bold, cell1, blue), 0);
}

// Enter in the tree sends one notification with code 2841 to the parent per key press.
TEST(ExtTreeCtrl, EnterNotifiesTheParentOncePerPress)
{
    NotifyParent parent;
    auto* tree = new CExtTreeCtrl(&parent);
    SetDlgCtrlID(tree, 1077);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("a")}));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(parent.Headers.size(), 1);
    EXPECT_EQ(parent.Headers[0].code, NM_ENTERKEY);
    EXPECT_EQ(parent.Headers[0].idFrom, 1077u);
    EXPECT_EQ(WindowFromId(parent.Headers[0].hwndFrom), tree);
    QTest::keyClick(tree, Qt::Key_Enter);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_A);
    EXPECT_EQ(parent.Headers.size(), 2);
}
