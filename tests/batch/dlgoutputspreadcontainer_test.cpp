// The output grid container on a real grid, offscreen: columns under group titles, the margin,
// title, header, data and empty input rows, blocked output, filters, text tips and the events
// passed to the handlers.
#include "output_support.h"

#include "helpers/textfit.h"

#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStyle>

#include <gtest/gtest.h>

using namespace DlgOutputHelper;

namespace {

// A shown container of a fixed size.
struct OutputGrid {
    // The event loop runs once after show, so that pending show and layout events are handled
    // before a test measures widths or sends grid events.
    OutputGrid()
    {
        container.resize(600, 300);
        container.show();
        QApplication::processEvents();
    }
    CSSheet* Grid() const { return container.GetSheet(); }
    bool Hidden(int row) const { return SSIsRowHidden(Grid(), row); }
    // Appends one row whose only cell is column 1, so a data column 1 must be defined first. The
    // filter lists are handed over with the row, which lets a test have it judged while it is
    // added.
    void AddRow(const QString& text, CFilterList* filters = nullptr)
    {
        CMessageBase message;
        message.SetText(1, text, true);
        // A failing ASSERT in this void helper leaves only the helper, not the calling test, which
        // then goes on without the row.
        ASSERT_TRUE(container.AddMessageRow(&message, filters, -1, false));
    }
    CDlgOutputSpreadContainer container{7};
};

// A text data column 1 under one header row.
struct OutputTextGrid : OutputGrid {
    // The definitions come first because a header text is refused for a column without a header
    // definition. The text column lands in grid column 2, since grid column 1 is the hidden one,
    // and the header takes grid row 1, so the first data row is grid row 2.
    OutputTextGrid()
    {
        container.AddHeaderColumn(1, OutputColumn(CK_TEXT));
        container.AddDataColumn(1, OutputColumn(CK_TEXT));
        container.SetHeaderRowCount(1);
        container.SetHeaderText(1, 1, QStringLiteral("Message"), -1.0, false);
    }
};

// One active list hiding rows whose column 1 reads the text.
CFilterList* HideText(CFilterList& lists, qint16 key, const QString& text)
{
    // The list and its cell are created with new and handed on; the helper deletes neither. The
    // key is how a test gets the list back later, for example to switch it off.
    auto* list = new CCellFilterList;
    list->m_bActive = true;
    list->Add(new CCellText(1, text), CO_EQUAL);
    lists.Add(key, list);
    return &lists;
}

} // namespace

TEST(OutputContainer, HeaderAndDataDefinitionsOfOneIdShareOneGridColumnAndTheHeaderWidths)
{
    // The header definition says 12.0 wide and the data definition 30.0. The pixel width must come
    // from the 12.0, and the second definition must not add a fourth grid column.
    OutputGrid g;
    ASSERT_TRUE(g.container.AddHeaderColumn(4, OutputColumn(CK_TEXT, 12.0)));
    ASSERT_TRUE(g.container.AddDataColumn(4, OutputColumn(CK_TEXT, 30.0)));
    EXPECT_EQ(g.container.GridCols(), 3); // the hidden column, column 4 and the filler
    int col = 0, pixels = 0;
    ASSERT_TRUE(g.container.GetColumnIndex(4, &col));
    EXPECT_EQ(col, 2);
    ASSERT_TRUE(g.container.GetColumnWidthInPixels(4, &pixels));
    EXPECT_EQ(pixels, SSColWidthToLogUnits(g.Grid(), 12.0));
    EXPECT_TRUE(SSIsColHidden(g.Grid(), 1));
    EXPECT_TRUE(SSIsColHidden(g.Grid(), 3));
}

TEST(OutputContainer, RefusedDefinitionsChangeNothing)
{
    OutputGrid g;
    ASSERT_TRUE(g.container.AddDataColumn(1, OutputColumn(CK_TEXT)));
    // Each case breaks one rule and leaves the rest of the definition valid. Column 1 already has
    // its data definition, so the last case is refused for the repeated id alone.
    struct Case {
        const char* what;
        qint32 id;
        CColumnDef def;
    };
    const Case cases[] = {
        {"negative id", -1, OutputColumn(CK_TEXT)},
        {"no width", 2, OutputColumn(CK_TEXT, -1.0)},
        {"kind outside 0..3", 3, OutputColumn(4)},
        {"second data definition", 1, OutputColumn(CK_TEXT)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(g.container.AddDataColumn(c.id, c.def)) << c.what;
        // The count stays at three, the hidden column, column 1 and the filler, so a refused
        // definition leaves no half-made column behind.
        EXPECT_EQ(g.container.GridCols(), 3) << c.what;
    }
    EXPECT_FALSE(g.container.RemoveColumn(9));
    // Column 1 has a data definition here but no header definition, and that is not enough to take
    // a header text.
    EXPECT_FALSE(g.container.SetHeaderText(1, 1, QStringLiteral("no header definition"), -1.0, false));
    EXPECT_FALSE(g.container.IsDataRow(1));
}

TEST(OutputContainer, GroupedColumnFollowsTheNearestLowerIdOfItsGroupAndOthersGoBeforeTheFiller)
{
    // Grid positions while adding: 1 goes to 2, 2 to 3, 6 to 4 and 3 to 5. Then 5 looks for the
    // nearest lower id of its group, finds 2 at position 3 and takes position 4, which moves 6 to
    // 5 and 3 to 6.
    OutputGrid g;
    g.container.AddDataColumn(1, OutputColumn(CK_TEXT));
    g.container.AddDataColumn(2, OutputColumn(CK_TEXT, 10.0, 0, 0));
    g.container.AddDataColumn(6, OutputColumn(CK_TEXT, 10.0, 0, 0));
    g.container.AddDataColumn(3, OutputColumn(CK_TEXT));
    g.container.AddDataColumn(5, OutputColumn(CK_TEXT, 10.0, 0, 0));
    std::vector<int> order;
    // The ids are listed in the expected order from left to right, so the collected positions must
    // rise by one from grid column 2.
    for (qint32 id : {1, 2, 5, 6, 3}) {
        int col = 0;
        ASSERT_TRUE(g.container.GetColumnIndex(id, &col));
        order.push_back(col);
    }
    // 2 and 6 were placed before the filler; 5 went right after 2, pushing 6 and 3 on.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(g.container.GridCols(), 7);
}

TEST(OutputContainer, MarginRowWaitsForTheFirstGroupTitle)
{
    OutputGrid g;
    g.container.AddHeaderColumn(1, OutputColumn(CK_TEXT));
    g.container.SetHeaderRowCount(1);
    // The margin row takes grid row 1 at once and pushes the header row to 2, but its kind stays 0
    // until a group title exists. A second margin row is refused.
    ASSERT_TRUE(g.container.AddTopMarginRow(-1.0));
    EXPECT_FALSE(g.container.AddTopMarginRow(-1.0));
    EXPECT_EQ(g.container.FirstHeaderRow(), 2);
    g.container.SetHeaderText(1, 1, QStringLiteral("Message"), -1.0, false);
    EXPECT_EQ(g.container.GridRows(), 2);
    EXPECT_EQ(g.container.RowKind(1), 0u);

    // The title row goes in between the margin and the header, so the header moves from grid row 2
    // to 3 and must bring its text along. A second title for the same level and group is refused.
    ASSERT_TRUE(g.container.AddGroupTitle(0, 0, OutputColumn(CK_TEXT), QStringLiteral("Messages")));
    EXPECT_FALSE(g.container.AddGroupTitle(0, 0, OutputColumn(CK_TEXT), QStringLiteral("twice")));
    EXPECT_EQ(g.container.RowKind(1), quint32(RK_MARGIN));
    EXPECT_EQ(g.container.RowKind(2), quint32(RK_TITLE));
    EXPECT_EQ(g.container.FirstHeaderRow(), 3);
    EXPECT_EQ(g.container.RowKind(3), quint32(RK_HEADER));
    EXPECT_EQ(g.Grid()->GetCellText(2, 3), QStringLiteral("Message"));
    // Margin, title and header rows do not count here; the row count is that of the data rows.
    EXPECT_EQ(g.container.GetRowCount(), 0);
}

TEST(OutputContainer, AppendedRowsGoBeforeTheEmptyInputRowAndReadBack)
{
    OutputTextGrid g;
    g.container.AddDataColumn(2, OutputColumn(CK_NUMBER));
    g.container.SetEmptyRowAtEnd(true);
    g.AddRow(QStringLiteral("first"));
    // A copied message writes the same row, numbers included.
    CMessageBase source, copy;
    source.SetText(1, QStringLiteral("second"), true);
    source.SetNumber(2, 2.5, 0, -1, -1, true);
    copy.Copy(&source);
    ASSERT_TRUE(g.container.AddMessageRow(&copy, nullptr, -1, true));

    // The empty input row is left out of the count although its kind carries the data bit too.
    // Code that wants real data rows therefore has to test RK_EMPTY_INPUT as well as RK_DATA.
    EXPECT_EQ(g.container.GetRowCount(), 2);
    const int last = g.container.GridRows();
    EXPECT_EQ(g.container.RowKind(last), quint32(RK_DATA | RK_EMPTY_INPUT));
    CDlgOutputSpreadContainer::RowCells cells;
    int row = 0;
    // The walk keeps its place in row: GetFirstRow sets it and GetNextRow moves it on. The cells
    // are keyed by column id, and the map is emptied before each further read so that no cell of
    // the previous row can pass for one of the next.
    ASSERT_TRUE(g.container.GetFirstRow(cells, &row));
    EXPECT_EQ(cells[1]->GetText(), QStringLiteral("first"));
    cells.clear();
    ASSERT_TRUE(g.container.GetNextRow(cells, &row));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(cells[1]->GetText(), QStringLiteral("second"));
    double value = 0.0;
    EXPECT_EQ(cells[2]->GetValue(&value), 2);
    EXPECT_DOUBLE_EQ(value, 2.5);
    cells.clear();
    // Read up to column 1: the number column's cell is not made, and the walk goes on unchanged.
    ASSERT_TRUE(g.container.GetRow(cells, 2, 1));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[1]->GetText(), QStringLiteral("second"));
    cells.clear();
    EXPECT_FALSE(g.container.GetNextRow(cells, &row)); // the empty input row is no data row

    // Clearing the data takes both written rows but leaves the empty input row as the last grid
    // row, ready for typing.
    g.container.ClearData(false);
    EXPECT_EQ(g.container.GetRowCount(), 0);
    EXPECT_FALSE(g.container.GetFirstRow(cells, &row));
    EXPECT_EQ(g.container.RowKind(g.container.GridRows()), quint32(RK_DATA | RK_EMPTY_INPUT));
}

// A row written anew after the columns were fitted (as Suggest writes its results into the
// pasted rows) widens its column to its text, the grid's redraw paused meanwhile or not.
TEST(OutputContainer, ARowWrittenAgainWidensItsColumnToItsNewText)
{
    // Both ways of writing are tried on a fresh grid, because a pause of the redraw must not lose
    // the widening that the new text calls for.
    for (const bool paused : {true, false}) {
        OutputTextGrid g;
        for (const char* text : {"one", "two", "three"})
            g.AddRow(QString::fromLatin1(text));
        // The columns must fit their texts before the rewrite, otherwise the width taken next
        // would not be that of a fitted column and the comparison at the end would prove nothing.
        ASSERT_EQ(textfit::CutTexts(g.Grid()), QStringList());
        const int narrow = g.Grid()->GetColWidthInPixels(2);
        if (paused) {
            ASSERT_TRUE(g.container.DisableRedraw());
        }
        CMessageBase message;
        message.SetText(1, QStringLiteral("a result much wider than the pasted texts"), true);
        // A row number of 2 writes over the second data row, where -1 would append a new one.
        ASSERT_TRUE(g.container.AddMessageRow(&message, nullptr, 2, false));
        if (paused) {
            ASSERT_TRUE(g.container.EnableRedraw(true));
        }
        EXPECT_EQ(textfit::CutTexts(g.Grid()), QStringList()) << (paused ? "paused" : "shown");
        EXPECT_GT(g.Grid()->GetColWidthInPixels(2), narrow) << (paused ? "paused" : "shown");
    }
}

TEST(OutputContainer, BlockedRowsAppearAtReleaseExceptFilteredOnes)
{
    OutputTextGrid g;
    CFilterList lists;
    HideText(lists, 1, QStringLiteral("warning"));
    // While output is blocked both rows are hidden, so being hidden does not tell which one a
    // filter caught. The RK_FILTERED bit remembers it until the release.
    g.container.BlockOutput();
    g.AddRow(QStringLiteral("error"), &lists);
    g.AddRow(QStringLiteral("warning"), &lists);
    const int first = g.container.LastHeaderRow() + 1;
    EXPECT_TRUE(g.Hidden(first));
    EXPECT_TRUE(g.Hidden(first + 1));
    EXPECT_EQ(g.container.RowKind(first + 1), quint32(RK_DATA | RK_BLOCKED | RK_FILTERED));

    // The release clears both marks and shows only the unfiltered row. Afterwards the second row
    // is plain RK_DATA yet still hidden, so its kind no longer says why it cannot be seen.
    g.container.ReleaseOutput();
    EXPECT_FALSE(g.Hidden(first));
    EXPECT_TRUE(g.Hidden(first + 1));
    EXPECT_EQ(g.container.RowKind(first + 1), quint32(RK_DATA));
    // With the block lifted a new row shows straight away, without another release.
    g.AddRow(QStringLiteral("after"));
    EXPECT_FALSE(g.Hidden(first + 2));
}

TEST(OutputContainer, FiltersHideOnlyDataRowsAndTheLastEvaluatedFilterOfAListDecides)
{
    OutputTextGrid g;
    g.container.AddDataColumn(2, OutputColumn(CK_NUMBER));
    g.AddRow(QStringLiteral("Message"));
    const int header = g.container.LastHeaderRow(), row = header + 1;

    CFilterList lists;
    // The first filter matches and would hide the row, the second is skipped and leaves that
    // result alone, and the third does not match and overrules it. The row therefore stays
    // visible; if one match were enough to hide, it would be gone.
    auto* list = new CCellFilterList;
    list->m_bActive = true;
    list->Add(new CCellText(1, QStringLiteral("Message")), CO_EQUAL);   // matches
    list->Add(new CCellNumber(2, 1.0, 0, -1, -1), CO_OTHER_GREATER);  // a number column: skipped
    list->Add(new CCellText(1, QStringLiteral("other")), CO_EQUAL);    // does not match
    lists.Add(1, list);
    g.container.ApplyFiltersToAllRows(&lists);
    EXPECT_FALSE(g.Hidden(row));

    // The header reads "Message" too, and stays.
    CFilterList hiding;
    HideText(hiding, 1, QStringLiteral("Message"));
    g.container.ApplyFiltersToAllRows(&hiding);
    EXPECT_TRUE(g.Hidden(row));
    EXPECT_FALSE(g.Hidden(header));

    // Applying the lists again judges each row anew, so a row hidden by a list comes back once
    // that list is inactive. Changing the flag alone is not what the test relies on; the second
    // call does the work.
    hiding.Get(1)->m_bActive = false;
    g.container.ApplyFiltersToAllRows(&hiding);
    EXPECT_FALSE(g.Hidden(row));
}

TEST(OutputContainer, TextTipAddedTwiceKeepsTheSecond)
{
    OutputTextGrid g;
    g.AddRow(QStringLiteral("Message"));
    // The cell only names column 1 here. The tip is set by column id and data row, both 1, while
    // the grid asks by grid column 2 and the grid row below the header, so the container has to
    // translate between the two.
    CCellText cell(1);
    g.container.AddCellTextTip(&cell, 1, QStringLiteral("first"));
    g.container.AddCellTextTip(&cell, 1, QStringLiteral("second"));

    CGridTextTipNotify n;
    n.Col = 2;
    n.Row = g.container.LastHeaderRow() + 1;
    // The answer is written into n itself, so it can be read as soon as the signal returns. The
    // same n serves both fetches: Show is still 0 after the first and becomes 1 only through the
    // second.
    emit g.Grid()->TextTipFetch(n);
    EXPECT_EQ(n.Show, 0); // tips are off until the output turns them on

    g.container.m_bTextTips = true;
    emit g.Grid()->TextTipFetch(n);
    EXPECT_EQ(n.Show, 1);
    EXPECT_EQ(n.Text, QStringLiteral("second"));
    EXPECT_GT(n.Width, 0);
}

TEST(OutputContainer, GridEventsReachOnlyTheHandlerOfTheirBit)
{
    OutputTextGrid g;
    // The invisible parameter column carries a value for its row. A click on the text cell must
    // hand that 4711 to the handler, although the click never touches column 3.
    auto param = OutputColumn(CK_PARAM);
    param.m_bVisible = false;
    g.container.AddDataColumn(3, param);
    CMessageBase message;
    message.SetText(1, QStringLiteral("row"), true);
    auto cell = std::make_unique<CCellParam>(3);
    cell->m_iParam = 4711;
    // The message takes over the cell; the local pointer is empty after the move, so the parameter
    // has to be set before.
    message.AppendCell(std::move(cell));
    ASSERT_TRUE(g.container.AddMessageRow(&message, nullptr, -1, false));

    CRecordingHandler clipboard, clicks;
    g.container.RegisterNotificationHandler(&clipboard, CDlgOutputSpreadContainer::NE_CLIPBOARD);
    g.container.RegisterNotificationHandler(&clicks, CDlgOutputSpreadContainer::NE_CLICK);
    const quint32 grid = WindowId(g.Grid());
    const int row = g.container.LastHeaderRow() + 1;
    // Three events of different kinds are sent but only two kinds have a handler. The key press
    // must reach neither recorder, and each of the others only its own.
    g.Grid()->NotifyKeyDown(grid, 65);
    g.Grid()->NotifyClipboardCommand(grid, 1);
    g.Grid()->NotifyLButtonDown(grid, 2, row, 5, 6);
    // The recorders are read only after the event loop has run, so calls that are queued instead
    // of made at once are counted as well.
    QApplication::processEvents();

    ASSERT_EQ(clipboard.calls.size(), 1u);
    EXPECT_EQ(clipboard.calls[0].what, QStringLiteral("clipboard"));
    EXPECT_EQ(clipboard.calls[0].value, 1);
    ASSERT_EQ(clicks.calls.size(), 1u);
    // The handler gets the column id 1 for grid column 2, but the row as the grid row, header
    // included.
    EXPECT_EQ(clicks.calls[0].columnId, 1);
    EXPECT_EQ(clicks.calls[0].row, row);
    EXPECT_EQ(clicks.calls[0].value, 4711);

    g.container.UnregisterNotificationHandler(&clicks);
    g.Grid()->NotifyLButtonDown(grid, 2, row, 5, 6);
    QApplication::processEvents();
    EXPECT_EQ(clicks.calls.size(), 1u);
}

TEST(OutputContainer, RendersGroupTitlesOverTheirGroupsAndTheFillerToTheRight)
{
    OutputGrid g;
    // Two groups of two columns under "Input" and "Output", each group under a title of a
    // second level.
    for (qint32 id : {1, 2, 3, 4}) {
        // Ids 1 and 2 fall into group 0 and ids 3 and 4 into group 1 of title level 1. In the grid
        // these are columns 2 to 3 and 4 to 5, with the filler at 6.
        CColumnDef def = OutputColumn(CK_TEXT, 9.0, 1, id <= 2 ? 0 : 1);
        def.m_bBottomBorder = def.m_bRightBorder = true;
        def.m_crBottomBorder = def.m_crRightBorder = 0x808080;
        g.container.AddHeaderColumn(id, def);
        g.container.AddDataColumn(id, def);
    }
    g.container.SetHeaderRowCount(2);
    const QString names[] = {QStringLiteral("Ref"), QStringLiteral("Flow"), QStringLiteral("Valve"), QStringLiteral("Dp")};
    for (qint32 id : {1, 2, 3, 4}) {
        g.container.SetHeaderText(id, 1, names[id - 1], -1.0, false);
        g.container.SetHeaderText(id, 2, id == 2 ? QStringLiteral("l/h") : QString(), -1.0, true);
    }
    g.container.AddTopMarginRow(4.0);
    CColumnDef title = OutputColumn(CK_TEXT);
    title.m_Font.m_bBold = true;
    title.m_Font.SetHorzAlign(1);
    title.m_Font.m_crBack = 0xF0E0D0;
    CColumnDef sub = title;
    sub.m_Font.m_bBold = false;
    // A second-level title names the title above it by level 0 and group id. The definition is
    // used twice, so the group id must be changed to 1 before the title under "Output" is added.
    sub.m_iGroupRow = 0;
    sub.m_iGroupId = 0;
    g.container.AddGroupTitle(0, 0, title, QStringLiteral("Input"));
    g.container.AddGroupTitle(1, 0, sub, QStringLiteral("Design point"));
    sub.m_iGroupId = 1;
    g.container.AddGroupTitle(0, 1, title, QStringLiteral("Output"));
    g.container.AddGroupTitle(1, 1, sub, QStringLiteral("Product"));
    for (const char* text : {"R1", "R2", "R3"}) {
        CMessageBase message;
        for (qint32 id : {1, 2, 3, 4})
            message.SetText(id, QStringLiteral("%1.%2").arg(QLatin1String(text)).arg(id), true);
        ASSERT_TRUE(g.container.AddMessageRow(&message, nullptr, -1, false));
    }
    g.container.SetStretchColumns(true);
    g.container.SetStretchColumns(false); // shows the filler
    QApplication::processEvents();

    // Row 1 is the margin, rows 2 and 3 hold the two title levels, so the headers start at 4 and
    // the data rows at 6.
    EXPECT_EQ(g.container.FirstHeaderRow(), 4);
    EXPECT_EQ(g.container.GetRowCount(), 3);
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // On both title levels a span must start at the first column of each group, grid columns 2 and
    // 4, and cover exactly its two columns.
    for (int titleRow : {2, 3}) {
        for (int first : {2, 4}) {
            ASSERT_EQ(SSGetCellSpan(g.Grid(), first, titleRow, &anchorCol, &anchorRow, &cols, &rows), 1) << titleRow;
            EXPECT_EQ(anchorCol, first);
            EXPECT_EQ(cols, 2);
        }
    }
    EXPECT_EQ(g.Grid()->GetCellText(2, 2), QStringLiteral("Input"));
    EXPECT_EQ(g.Grid()->GetCellText(4, 2), QStringLiteral("Output"));
    EXPECT_EQ(g.Grid()->GetCellText(4, 3), QStringLiteral("Product"));
    int filler = 0;
    SSGetColWidthInPixels(g.Grid(), 6, &filler);
    EXPECT_FALSE(SSIsColHidden(g.Grid(), 6));
    // The filler takes what the columns leave of the container's width, which also shows that the
    // total width does not include the filler.
    EXPECT_EQ(filler, g.container.width() - g.container.TotalWidth());

    const QImage image = g.container.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is written only when the environment variable names a directory; an ordinary run
    // leaves no file.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/output_container.png"));
    // The title background reaches across both columns of a group.
    const QRect span = [&] {
        QRect r;
        SSGetCellRect(g.Grid(), 2, 2, &r);
        return r;
    }();
    // One column is 9.0 wide, so a title rectangle wider than that must reach into the second
    // column of its group.
    EXPECT_GT(span.width(), SSColWidthToLogUnits(g.Grid(), 9.0));
}

TEST(OutputContainer, ResizableColumnsAreColumnsThatShowAnId)
{
    OutputTextGrid g;
    g.container.AddDataColumn(2, OutputColumn(CK_TEXT));
    ASSERT_TRUE(g.container.EnableColumnResizing(true));
    // The grid columns are the hidden 1, the text columns 2 and 3 and the filler 4. A range
    // touching either end column is refused as a whole, while 3 to 2 in reverse order is accepted.
    const int filler = g.container.GridCols();
    EXPECT_FALSE(g.container.AddResizableColumns(1, 2, 1, 1));      // the hidden kind column
    EXPECT_FALSE(g.container.AddResizableColumns(2, filler, 1, 1)); // the filler
    EXPECT_FALSE(g.container.AddResizableColumns(2, 3, 1, 9));      // beyond the rows
    EXPECT_TRUE(g.container.AddResizableColumns(3, 2, 1, 1));
    EXPECT_TRUE(g.container.ResetColumnResizing());
    EXPECT_TRUE(g.container.EnableColumnResizing(false));
}

TEST(OutputContainer, RowJobsAndCellColoursShapeTheWrittenRow)
{
    OutputTextGrid g;
    g.container.AddDataColumn(2, OutputColumn(CK_TEXT));
    g.container.AddDataColumn(3, OutputColumn(CK_TEXT));
    CMessageBase message;
    // The returned pointer leads to the cell inside the message, so the colour must be set before
    // the message is written to the grid.
    CCellText* cell = message.SetText(1, QStringLiteral("spanned"), true);
    cell->m_bTextColor = true;
    cell->m_crTextColor = 0x0000FF;
    // The span is given in column ids 1 to 3, which are grid columns 2 to 4. Asking for grid
    // column 3 in the middle must therefore answer with anchor 2 and three columns. The job is
    // handed to the message and not deleted here.
    auto* span = new CPreJobSpan;
    span->m_iFirstColumnId = 1;
    span->m_iLastColumnId = 3;
    message.AddPreJob(span);
    ASSERT_TRUE(g.container.AddMessageRow(&message, nullptr, -1, false));

    const int row = g.container.LastHeaderRow() + 1;
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    ASSERT_EQ(SSGetCellSpan(g.Grid(), 3, row, &anchorCol, &anchorRow, &cols, &rows), 1);
    EXPECT_EQ(anchorCol, 2);
    EXPECT_EQ(cols, 3);
    quint32 back = 0, fore = 0;
    SSGetColor(g.Grid(), 2, row, &back, &fore);
    EXPECT_EQ(fore, 0x0000FFu);
    EXPECT_EQ(back, 0xFFFFFFu); // the column font's background stays
}

TEST(OutputContainer, RowOperationsRefuseRowsThatAreNoDataRows)
{
    OutputTextGrid g;
    g.container.SetEmptyRowAtEnd(true);
    g.AddRow(QStringLiteral("one"));
    CMessageBase message;
    // No definition has the id 99, so the message has no cell that could be written and the append
    // is refused instead of leaving a blank row.
    message.SetText(99, QStringLiteral("no such column"), true);
    EXPECT_FALSE(g.container.AddMessageRow(&message, nullptr, -1, false));
    EXPECT_FALSE(g.container.AddMessageRow(nullptr, nullptr, -1, false));
    EXPECT_FALSE(g.container.AddMessageRow(&message, nullptr, 0, false));
    // The grid is brought to a known state of one data row, so that data row 0 is the header, 1
    // the written row and 2 the empty input row in the calls below.
    g.container.ClearData(false);
    g.AddRow(QStringLiteral("one"));

    EXPECT_FALSE(g.container.ClearColumnCells(1, 2, -1)); // the empty input row
    EXPECT_FALSE(g.container.ClearColumnCells(7, 1, -1));
    EXPECT_FALSE(g.container.SetRangeBackColor(1, 1, 0, 1, 0xFF, false)); // the header row
    EXPECT_TRUE(g.container.SetRangeBackColor(1, 1, 1, 1, 0xFF, false));
    EXPECT_TRUE(g.container.ClearColumnCells(1, 1, -1));
    EXPECT_EQ(g.Grid()->GetCellText(2, g.container.LastHeaderRow() + 1), QString());
    // Grid row 1 is the header; the conversion works in place and answers -1 for a row that holds
    // no data.
    int row = 1;
    g.container.GridRowToDataRow(&row);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(g.container.GetRowCount(), 1);
}

TEST(OutputContainer, RemovedColumnTakesItsHeaderAndMovesLaterColumnsLeft)
{
    OutputTextGrid g;
    g.container.AddHeaderColumn(2, OutputColumn(CK_TEXT));
    g.container.AddDataColumn(2, OutputColumn(CK_TEXT));
    g.container.AddDataColumn(3, OutputColumn(CK_TEXT));
    // The width is taken before the removal. Column 3 sits in grid column 4 then and must move to
    // 3, and the grid shrinks from five columns to four, hidden column and filler included.
    const int total = g.container.TotalWidth();
    ASSERT_TRUE(g.container.RemoveColumn(2));
    int col = 0;
    EXPECT_FALSE(g.container.GetColumnIndex(2, &col));
    ASSERT_TRUE(g.container.GetColumnIndex(3, &col));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(g.container.GridCols(), 4);
    EXPECT_LT(g.container.TotalWidth(), total);
    EXPECT_FALSE(g.container.RemoveColumn(2));
}

TEST(OutputContainer, StretchModeHidesTheFillerAndGivesTheFreeWidthToStretchableColumns)
{
    OutputGrid g;
    CColumnDef stretch = OutputColumn(CK_TEXT, 10.0);
    stretch.m_bStretch = true;
    g.container.AddDataColumn(1, OutputColumn(CK_TEXT, 10.0));
    g.container.AddDataColumn(2, stretch);
    const int filler = g.container.GridCols();
    // The filler starts out hidden, even before stretching is switched on. It is switching the
    // mode off explicitly that brings it into view.
    EXPECT_TRUE(SSIsColHidden(g.Grid(), filler));

    g.container.SetStretchColumns(true);
    EXPECT_TRUE(SSIsColHidden(g.Grid(), filler));
    int fixed = 0, wide = 0;
    SSGetColWidthInPixels(g.Grid(), 2, &fixed);
    SSGetColWidthInPixels(g.Grid(), 3, &wide);
    // A vertical scroll bar takes its room from the stretched column, so its extent is subtracted
    // only when the bar is really there.
    const int bar = SSIsVerticalScrollBarVisible(g.Grid()) ? g.container.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    EXPECT_EQ(wide, g.container.width() - fixed - bar);

    g.container.SetStretchColumns(false);
    EXPECT_FALSE(SSIsColHidden(g.Grid(), filler));
}

// Narrower than the stretched columns' design, the container gives up what their texts leave
// free, so that no bar sideways covers its rows, every text still whole; a text wider than the
// room keeps the design widths and the bar that reaches further.
TEST(OutputContainer, StretchedColumnsNarrowerThanTheirDesignShrinkOnlyAsFarAsTheirTexts)
{
    const struct {
        const char* what;
        const char* wide;
        const char* narrow;
        bool spanned;
        bool bar;
    } cases[] = {
        {"short texts", "Analysis of the network finished.", "*A.1", false, false},
        {"a text across both", "... Analysis of circuits belonging to root module '*A' finished.", "", true, false},
        {"a text wider than the room",
         "The Dp controller of circuit '*A.1' is far larger than its flow needs: its setting lies below the least one "
         "of its range and it cannot hold the differential pressure asked for at that flow",
         "*A.1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OutputGrid g;
        CColumnDef stretch = OutputColumn(CK_TEXT, 60.0);
        stretch.m_bStretch = true;
        g.container.AddDataColumn(1, OutputColumn(CK_TEXT, 10.0));
        g.container.AddDataColumn(2, stretch);
        // Column 2 was added with a design width of 60 and column 3 gets 40 from the same
        // variable, so the order of these lines matters.
        stretch.m_dWidth = 40.0;
        g.container.AddDataColumn(3, stretch);
        g.container.SetStretchColumns(true);
        CMessageBase message;
        message.SetText(1, QStringLiteral("W"), true);
        message.SetText(2, QString::fromUtf8(c.wide), true);
        // An empty text means no cell at all for column 3, which leaves it free for the text that
        // spans both columns.
        if (*c.narrow)
            message.SetText(3, QString::fromUtf8(c.narrow), true);
        if (c.spanned) {
            auto* span = new CPreJobSpan;
            span->m_iFirstColumnId = 2;
            span->m_iLastColumnId = 3;
            message.AddPreJob(span);
        }
        ASSERT_TRUE(g.container.AddMessageRow(&message, nullptr, -1, false));
        g.container.FitColumns(false);
        QApplication::processEvents();
        // The total width still reports the design widths after the fitting, even where the
        // columns have shrunk on screen. The check makes sure the design is too wide for the
        // container, as otherwise the case would pass without any shrinking.
        ASSERT_GT(g.container.TotalWidth(), g.container.width()) << "the design fits: nothing to shrink";

        int widths = 0;
        // Grid columns 2 to 4 are the three ids as they are really drawn; the hidden first column
        // and the filler, hidden while stretching, are left out of the sum.
        for (int col = 2; col <= 4; ++col) {
            int px = 0;
            SSGetColWidthInPixels(g.Grid(), col, &px);
            widths += px;
        }
        QRect client;
        SSGetClientRect(g.Grid(), &client);
        EXPECT_EQ(SSIsHorizontalScrollBarVisible(g.Grid()), c.bar) << widths << " px of columns in " << client.width();
        EXPECT_EQ(widths > client.width(), c.bar) << widths << " px of columns in " << client.width();
        // Texts are checked for being cut only where the columns are expected to fit without a bar
        // sideways.
        if (!c.bar) {
            EXPECT_EQ(textfit::CutTexts(g.Grid()).join(u'\n').toStdString(), std::string());
        }
    }
}

TEST(OutputContainer, AResetGridLivesOnOnceTheEventLoopHasRun)
{
    OutputTextGrid g;
    // The guarded pointer turns null if the grid is deleted, so the test can tell a surviving grid
    // from a dangling address.
    QPointer<CSSheet> sheet = g.container.GetSheet();
    g.container.Reset();
    // Deferred deletions run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(g.container.GetSheet(), sheet.data());
    // A second data definition for column 1 would be refused, so this success shows that Reset
    // dropped the old definitions while keeping the same grid.
    EXPECT_TRUE(g.container.AddDataColumn(1, OutputColumn(CK_TEXT)));
}
