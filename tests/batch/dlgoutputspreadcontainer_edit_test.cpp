// The output grid container's selection, editing and clipboard texts on a real grid, offscreen:
// copies as tab text and as the spreadsheet document, pastes with their statuses and limits,
// typing into the empty input row, row highlight and block selection.
#include "output_support.h"

#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace DlgOutputHelper;

namespace {

// Text columns 1..4 under no header: 1 and 3 copied and pasted, 2 pasted but not copied, 4
// neither; column 1 the row handle; two data rows and the empty input row.
struct EditGrid {
    EditGrid()
    {
        container.resize(600, 300);
        container.show();
        for (qint32 id = 1; id <= 4; ++id) {
            CColumnDef def = OutputColumn(CK_TEXT);
            def.m_bCopy = id == 1 || id == 3;
            def.m_bPaste = id != 4;
            def.m_bEditable = true;
            def.m_bBlockSelect = true;
            def.m_bRowSelect = id == 1;
            container.AddDataColumn(id, def);
        }
        container.SetEmptyRowAtEnd(true);
        AddRow({"A&B<C", "hidden", "x>y"});
        AddRow({"d", "e", "f"});
        QApplication::processEvents();
    }
    void AddRow(std::initializer_list<const char*> texts)
    {
        CMessageBase message;
        qint32 id = 1;
        for (const char* text : texts)
            message.SetText(id++, QString::fromUtf8(text), true);
        ASSERT_TRUE(container.AddMessageRow(&message, nullptr, -1, false));
    }
    int Col(qint32 id) const
    {
        int col = 0;
        EXPECT_TRUE(container.GetColumnIndex(id, &col));
        return col;
    }
    int Row(int dataRow) const { return container.LastHeaderRow() + dataRow; }
    // Drags the row handle of column 1 from one grid row to another.
    void DragRows(int fromRow, int toRow)
    {
        CSSheet* sheet = container.GetSheet();
        QRect from, to;
        ASSERT_TRUE(SSGetCellRect(sheet, Col(1), fromRow, &from));
        ASSERT_TRUE(SSGetCellRect(sheet, Col(1), toRow, &to));
        const QPoint start(from.left() + 2, from.center().y()), end(start.x(), to.center().y());
        Mouse(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = container.GetSheet()->viewport();
        QMouseEvent e(type, p, viewport->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
    }
    QString Cell(qint32 id, int dataRow) const { return container.GetSheet()->GetCellText(Col(id), Row(dataRow)); }

    CDlgOutputSpreadContainer container{11};
};

} // namespace

TEST(OutputContainerClipboard, ABlockCopiesAsTabTextOfItsCopyColumnsAndAsTheSpreadsheetDocument)
{
    EditGrid g;
    QString text, xml;
    ASSERT_TRUE(g.container.CopyRangeAsText(g.Col(1), g.Row(1), g.Col(3), g.Row(2), &text));
    EXPECT_EQ(text, QStringLiteral("A&B<C\tx>y\r\nd\tf"));
    ASSERT_TRUE(g.container.CopyRangeAsSpreadsheetXml(g.Col(3), g.Row(2), g.Col(1), g.Row(1), &xml));
    const QStringList lines = xml.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.front(), QStringLiteral("<?xml version=\"1.0\"?>"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("  <Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"2\">   <Row>")));
    EXPECT_EQ(lines.count(QStringLiteral("    <Cell ss:StyleID=\"s66\"><Data ss:Type=\"String\">A&amp;B&lt;C</Data></Cell>")),
              1);
    EXPECT_EQ(lines.count(QStringLiteral("    <Cell ss:StyleID=\"s66\"><Data ss:Type=\"String\">x&gt;y</Data></Cell>")), 1);
    // The column without the copy flag is an empty cell: three cells a row, six in all.
    EXPECT_EQ(lines.count(QStringLiteral("    <Cell ss:StyleID=\"s66\"><Data ss:Type=\"String\"></Data></Cell>")), 2);
    EXPECT_EQ(xml.count(QStringLiteral("<Cell ")), 6);
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("</Workbook>"));
    EXPECT_TRUE(lines.back().isEmpty());
    // Ranges reaching the empty input row or beyond the grid are refused.
    EXPECT_FALSE(g.container.CopyRangeAsText(g.Col(1), g.Row(1), g.Col(1), g.Row(3), &text));
    EXPECT_FALSE(g.container.CopyRangeAsText(0, g.Row(1), g.Col(1), g.Row(1), &text));
}

TEST(OutputContainerClipboard, PasteAnswersItsStatus)
{
    EditGrid g;
    struct Case {
        const char* text;
        qint32 columnId;
        int dataRow;
        int status;
    } cases[] = {
        {"1\t2", -7, 1, 7},  // a negative column id
        {"1\t2", 9, 1, 2},   // no definition
        {"1\t2", 1, 0, 1},   // above the data rows
        {"", 1, 1, 4},       // no line
        {"1", 4, 1, 5},      // the column takes no pasting
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.container.PasteText(QString::fromLatin1(c.text), c.columnId, c.dataRow), c.status) << c.text;
    EXPECT_EQ(g.Cell(1, 1), QStringLiteral("A&B<C"));
}

TEST(OutputContainerClipboard, PasteStopsBeforeTheFirstColumnThatTakesNoPastingAndKeepsEmptyFields)
{
    EditGrid g;
    // Column 3's right neighbour takes no pasting: only column 3 is filled.
    EXPECT_EQ(g.container.PasteText(QStringLiteral("1\t2\t3"), 3, 1), 0);
    EXPECT_EQ(g.Cell(3, 1), QStringLiteral("1"));
    EXPECT_EQ(g.Cell(4, 1), QString());
    // An empty field keeps its cell: the values after it do not shift.
    EXPECT_EQ(g.container.PasteText(QStringLiteral("a\t\tc\r\n"), 1, 2), 0);
    EXPECT_EQ(g.Cell(1, 2), QStringLiteral("a"));
    EXPECT_EQ(g.Cell(2, 2), QString());
    EXPECT_EQ(g.Cell(3, 2), QStringLiteral("c"));
    EXPECT_EQ(g.container.GetRowCount(), 2);
}

TEST(OutputContainerClipboard, PastingPastTheLastRowAddsDataRowsAndTheEmptyRowStaysLast)
{
    EditGrid g;
    EXPECT_EQ(g.container.PasteText(QStringLiteral("p\nq\n\nr"), 1, 2), 0);
    // The empty line in between is a row of its own.
    EXPECT_EQ(g.container.GetRowCount(), 5);
    EXPECT_EQ(g.Cell(1, 2), QStringLiteral("p"));
    EXPECT_EQ(g.Cell(1, 3), QStringLiteral("q"));
    EXPECT_EQ(g.Cell(1, 4), QString());
    EXPECT_EQ(g.Cell(1, 5), QStringLiteral("r"));
    const int last = g.container.GridRows();
    EXPECT_TRUE(g.container.RowKind(last) & RK_EMPTY_INPUT);
    EXPECT_TRUE(g.container.RowKind(last - 1) & RK_DATA);
    EXPECT_FALSE(g.container.RowKind(last - 1) & RK_EMPTY_INPUT);
}

TEST(OutputContainerClipboard, ATextBeyondTheLimitsIsRefusedAndChangesNothing)
{
    EditGrid g;
    const QString tooManyRows = QStringLiteral("1\n").repeated(CDlgOutputSpreadContainer::kMaxPasteRows + 1);
    const QString tooManyFields = QStringLiteral("1\t").repeated(CDlgOutputSpreadContainer::kMaxPasteFields);
    EXPECT_EQ(g.container.PasteText(tooManyRows, 1, 1), 6);
    EXPECT_EQ(g.container.PasteText(tooManyFields + QStringLiteral("1"), 1, 1), 6);
    EXPECT_EQ(g.container.GetRowCount(), 2);
    EXPECT_EQ(g.Cell(1, 1), QStringLiteral("A&B<C"));
    // At the limits it is pasted.
    EXPECT_EQ(g.container.PasteText(QStringLiteral("1\n").repeated(CDlgOutputSpreadContainer::kMaxPasteRows), 1, 1), 0);
    EXPECT_EQ(g.container.GetRowCount(), CDlgOutputSpreadContainer::kMaxPasteRows);
}

TEST(OutputContainerClipboard, TheLimitsCountLinesAndFieldsAsThePasteSplitsThem)
{
    using C = CDlgOutputSpreadContainer;
    const QString row = QStringLiteral("1\r\n");
    const QString fields = QStringLiteral("1\t").repeated(C::kMaxPasteFields - 1) + QStringLiteral("1");
    const struct {
        const char* what;
        QString text;
        bool within;
    } cases[] = {
        {"nothing", QString(), true},
        {"the most lines, the last one ended", row.repeated(C::kMaxPasteRows), true},
        {"the most lines, the last one not ended", row.repeated(C::kMaxPasteRows - 1) + QStringLiteral("1"), true},
        {"one line more, not ended", row.repeated(C::kMaxPasteRows) + QStringLiteral("1"), false},
        {"one empty line more", row.repeated(C::kMaxPasteRows) + QStringLiteral("\n"), false},
        {"the most fields", fields + QStringLiteral("\r\n") + fields, true},
        {"one field more on the last line, not ended", fields + QStringLiteral("\n") + fields + QStringLiteral("\t"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C::WithinPasteLimits(c.text), c.within) << c.what;
}

TEST(OutputContainerEditing, TypingInTheEmptyRowMakesADataRowWithTheTextAndANewEmptyRowBelow)
{
    EditGrid g;
    CRecordingHandler handler;
    g.container.RegisterNotificationHandler(&handler, CDlgOutputSpreadContainer::NE_EDITMODE);
    CSSheet* sheet = g.container.GetSheet();
    const int emptyRow = g.container.GridRows();
    ASSERT_TRUE(SSSetActiveCell(sheet, g.Col(1), emptyRow));
    sheet->setFocus();
    QTest::keyClicks(sheet, QStringLiteral("42"));
    ASSERT_TRUE(SSSetEditMode(sheet, false));
    EXPECT_EQ(g.container.GetRowCount(), 3);
    EXPECT_EQ(g.Cell(1, 3), QStringLiteral("42"));
    EXPECT_EQ(g.container.GridRows(), emptyRow + 1);
    EXPECT_TRUE(g.container.RowKind(emptyRow + 1) & RK_EMPTY_INPUT);
    EXPECT_FALSE(g.container.RowKind(emptyRow) & RK_EMPTY_INPUT);
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.front().what, QStringLiteral("edit"));
    EXPECT_EQ(handler.calls.front().columnId, 1);
    EXPECT_EQ(handler.calls.front().row, emptyRow);
}

// Typed as a user types a column of values: a click on the empty row, the value, Return, the next
// value; each Return writes the row and goes on to the new empty row below it.
TEST(OutputContainerEditing, ReturnWritesTheTypedRowAndGoesOnToTheEmptyRowBelow)
{
    EditGrid g;
    CSSheet* sheet = g.container.GetSheet();
    sheet->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(sheet, g.Col(3), g.container.GridRows(), &cell));
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, cell.center());
    for (const char* typed : {"120", "340"}) {
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(g.container.GetRowCount(), 4);
    EXPECT_EQ(g.Cell(3, 3), QStringLiteral("120"));
    EXPECT_EQ(g.Cell(3, 4), QStringLiteral("340"));
    int col = 0, row = 0;
    SSGetActiveCell(sheet, &col, &row);
    EXPECT_EQ(col, g.Col(3));
    EXPECT_EQ(row, g.container.GridRows());
    EXPECT_TRUE(g.container.RowKind(row) & RK_EMPTY_INPUT);
    EXPECT_FALSE(SSGetEditMode(sheet));
}

TEST(OutputContainerSelection, OneHighlightedDataRowIsTheSelectedRow)
{
    EditGrid g;
    int row = 0;
    EXPECT_FALSE(g.container.GetSelectedDataRow(&row));
    EXPECT_EQ(row, -1);
    ASSERT_TRUE(g.container.SelectDataRow(2, true));
    ASSERT_TRUE(g.container.GetSelectedDataRow(&row));
    EXPECT_EQ(row, 2);
    // The empty input row is no data row to highlight, and there are no header rows.
    EXPECT_FALSE(g.container.SelectDataRow(0, false));
    EXPECT_FALSE(g.container.SelectHeaderRow(1));
}

TEST(OutputContainerSelection, SelectAllTakesTheBlockColumnsAndTheDataRows)
{
    EditGrid g;
    EXPECT_FALSE(g.container.SelectAll()); // block selection off
    ASSERT_TRUE(g.container.EnableBlockSelection(true, 1, 0));
    ASSERT_TRUE(g.container.SelectAll());
    qint32 id1 = 0, id2 = 0;
    int row1 = 0, row2 = 0;
    ASSERT_TRUE(g.container.GetSelection(&id1, &row1, &id2, &row2));
    EXPECT_EQ(std::vector<int>({id1, row1, id2, row2}), std::vector<int>({1, 1, 4, 2}));
    EXPECT_TRUE(g.container.SelectionHasText());
    ASSERT_TRUE(g.container.ClearSelectedCells());
    EXPECT_EQ(g.Cell(1, 1), QString());
    EXPECT_FALSE(g.container.SelectionHasText());
    ASSERT_TRUE(g.container.ClearSelection());
    EXPECT_FALSE(g.container.HasSelection());
}

TEST(OutputContainerSelection, ClicksAndKeyboardMovesHighlightTheirRowButARightClickDoesNot)
{
    EditGrid g;
    const quint32 grid = WindowId(g.container.GetSheet());
    int row = 0;
    g.container.GetSheet()->NotifyRButtonDown(grid, g.Col(1), g.Row(1), 5, 5);
    QApplication::processEvents();
    EXPECT_FALSE(g.container.GetSelectedDataRow(&row));
    g.container.GetSheet()->NotifyLButtonDown(grid, g.Col(1), g.Row(1), 5, 5);
    QApplication::processEvents();
    ASSERT_TRUE(g.container.GetSelectedDataRow(&row));
    EXPECT_EQ(row, 1);
    g.container.GetSheet()->NotifyFocusCellMoved(grid, g.Col(1), g.Row(1), g.Col(1), g.Row(2));
    QApplication::processEvents();
    ASSERT_TRUE(g.container.GetSelectedDataRow(&row));
    EXPECT_EQ(row, 2);
}

TEST(OutputContainerSelection, DeletingSelectedRowsNeverDeletesTheEmptyInputRow)
{
    EditGrid g;
    ASSERT_TRUE(g.container.EnableRowSelection(true, 1, 0x00FF00));
    const int emptyRow = g.container.GridRows();
    // Only the empty row: nothing goes.
    g.DragRows(emptyRow, emptyRow);
    ASSERT_TRUE(g.container.HasRowSelection());
    g.container.DeleteSelectedRows();
    EXPECT_EQ(g.container.GetRowCount(), 2);
    // From the second data row down to the empty row: the data row goes, the empty row stays.
    g.DragRows(g.Row(2), emptyRow);
    int first = 0, last = 0;
    ASSERT_TRUE(g.container.GetSelectedRowRange(&first, &last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));
    g.container.DeleteSelectedRows();
    EXPECT_EQ(g.container.GetRowCount(), 1);
    EXPECT_EQ(g.Cell(1, 1), QStringLiteral("A&B<C"));
    EXPECT_TRUE(g.container.RowKind(g.container.GridRows()) & RK_EMPTY_INPUT);
}
