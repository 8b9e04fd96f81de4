#include "ui/resizingcolumninfo.h"

#include "grid_events_support.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// A top window holding a grid of 3 columns and 4 rows (rows 17 px high) and a window that
// records the messages every descendant of the top window is sent.
class ColumnResizing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pRecorder = new MessageParent;
        m_pRecorder->setParent(&m_Top);
        m_pGrid = new CSSheet;
        m_pGrid->Create(SS_WS_VISIBLE, QRect(0, 0, 400, 200), &m_Top, 1030);
        SSSetMaxCols(m_pGrid, 3);
        SSSetMaxRows(m_pGrid, 4);
        SSSetRowHeight(m_pGrid, -1, 12.75);
        m_pSheet = m_View.AddSheetDescription(1, -1, m_pGrid, 0, 0);
        m_pInfo = m_pSheet->GetResizingColumnInfo();
    }
    void TearDown() override
    {
        m_View.RemoveAll();
        Deliver();
    }
    void Widths(int a, int b, int c)
    {
        SSSetColWidthInPixels(m_pGrid, 1, a);
        SSSetColWidthInPixels(m_pGrid, 2, b);
        SSSetColWidthInPixels(m_pGrid, 3, c);
    }
    QList<MessageParent::Message> Sent(quint32 number) const
    {
        QList<MessageParent::Message> found;
        for (const auto& m : m_pRecorder->Messages)
            if (m.Number == number)
                found.append(m);
        return found;
    }

    QWidget m_Top;
    MessageParent* m_pRecorder = nullptr;
    CSSheet* m_pGrid = nullptr;
    CViewDescription m_View;
    CSheetDescription* m_pSheet = nullptr;
    CResizingColumnInfo* m_pInfo = nullptr;
};

} // namespace

TEST_F(ColumnResizing, RegistrationFillsHotZonesAndRefusesWhatDoesNotFit)
{
    Widths(100, 4, 50);
    EXPECT_TRUE(m_pInfo->AddColumns(2, 1, 1, 2, true));
    // The earlier column keeps the positions both edges would claim.
    for (int x = 97; x <= 103; ++x)
        EXPECT_EQ(m_pInfo->HotZoneColumn(x), 1) << x;
    for (int x = 104; x <= 107; ++x)
        EXPECT_EQ(m_pInfo->HotZoneColumn(x), 2) << x;
    EXPECT_EQ(m_pInfo->HotZoneColumn(96), -1);
    EXPECT_EQ(m_pInfo->HotZoneColumn(108), -1);
    EXPECT_EQ(m_pInfo->BandTop(), 0);
    EXPECT_EQ(m_pInfo->BandBottom(), 34);
    quint16 style = 0;
    quint32 colour = 0;
    EXPECT_TRUE(m_pGrid->GetBorder(2, 2, SS_BORDER_RIGHT, &style, &colour));
    EXPECT_EQ(colour, 0xC0C0C0u);

    struct Case {
        int a, b, first, last;
        bool ok;
    };
    const Case cases[] = {
        {0, 2, 1, 2, false}, {1, 2, 0, 2, false}, {1, 2, 1, 9, false}, // a row beyond the grid
        {1, 9, 1, 2, false},                                            // a column beyond the grid
        {3, 3, 2, 3, false},                                            // another band
        {3, 3, 2, 1, true},                                             // the same band, reversed
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pInfo->AddColumns(c.a, c.b, c.first, c.last, false), c.ok) << c.a << " " << c.first;
    EXPECT_EQ(m_pInfo->RegisteredColumns(), (QList<int>{1, 2, 3}));

    CViewDescription other;
    CSheetDescription* gridless = other.AddSheetDescription(1, -1, nullptr, 0, 0);
    EXPECT_FALSE(gridless->GetResizingColumnInfo()->AddColumns(1, 1, 1, -1, true));
}

TEST_F(ColumnResizing, DragMovesTheLineBeyondHysteresisAndSetsTheWidth)
{
    Widths(80, 40, 50);
    ASSERT_TRUE(m_pInfo->AddColumns(1, 3, 1, -1, true));
    // Disabled: the mouse is ignored.
    m_pInfo->OnMouseEvent(0, 2, 1, 120, 5);
    EXPECT_FALSE(m_pInfo->IsHovering());

    m_pInfo->SetResizingParams(true, true, 0, 0, true);
    m_pInfo->OnMouseEvent(0, 2, 1, 120, 20); // below the band
    EXPECT_FALSE(m_pInfo->IsHovering());
    m_pInfo->OnMouseEvent(0, 2, 1, 120, 5);
    ASSERT_TRUE(m_pInfo->IsHovering());
    std::optional<QCursor> cursor;
    SSGetCursor(m_pGrid, SS_CURSOR_CELLS, &cursor);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->shape(), Qt::SplitHCursor);

    m_pInfo->OnMouseEvent(1, 2, 1, 120, 5);
    ASSERT_TRUE(m_pInfo->ActiveColumn() && m_pInfo->ActiveColumn()->IsResizing);
    ASSERT_TRUE(m_pInfo->DragLine());
    EXPECT_EQ(m_pInfo->DragLine()->geometry(), QRect(120, 0, 1, 17 * 4));
    EXPECT_EQ(m_pInfo->DragLine()->parentWidget(), m_pGrid->viewport());

    struct Step {
        int x, curPos;
    };
    const Step steps[] = {
        {95, 120},  // the column would be narrower than 20 px
        {121, 120}, // within the hysteresis
        {118, 120}, {150, 150}, {152, 150}, {153, 153},
    };
    for (const Step& s : steps) {
        m_pInfo->OnMouseEvent(0, 2, 1, s.x, 5);
        EXPECT_EQ(m_pInfo->ActiveColumn()->CurPos, s.curPos) << s.x;
        EXPECT_EQ(m_pInfo->DragLine()->x(), s.curPos) << s.x;
    }
    m_pInfo->OnMouseEvent(0, 2, 1, 150, 5);
    ASSERT_EQ(m_pInfo->ActiveColumn()->CurPos, 150);

    m_pInfo->OnMouseEvent(6, 2, 1, 150, 5); // the capture went: the drag ends
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(2), 71);
    EXPECT_EQ(m_pInfo->ActiveColumn(), nullptr);
    EXPECT_TRUE(m_pInfo->DragLine()->isHidden());
    SSGetCursor(m_pGrid, SS_CURSOR_CELLS, &cursor);
    EXPECT_FALSE(cursor);
    const auto sent = Sent(WM_SS_COLWIDTHCHANGED);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].WParam, 1030u);
    EXPECT_EQ(sent[0].LParam, 2);
    // The hot zones follow the new edges.
    EXPECT_EQ(m_pInfo->HotZoneColumn(120), -1);
    EXPECT_EQ(m_pInfo->HotZoneColumn(151), 2);
    EXPECT_EQ(m_pInfo->HotZoneColumn(201), 3);
}

TEST_F(ColumnResizing, DoubleClickFitsTheColumnToItsTexts)
{
    Widths(80, 40, 50);
    ASSERT_TRUE(m_pInfo->AddColumns(1, 3, 1, -1, true));
    m_pInfo->SetResizingParams(true, false, 3, 4, true);
    // Empty auto-fit and band rows: the smallest width.
    m_pInfo->OnMouseEvent(0, 2, 1, 119, 5);
    m_pInfo->OnMouseEvent(2, 2, 1, 119, 5);
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(2), 20);
    EXPECT_FALSE(m_pInfo->IsHovering());

    // Without hover: the cell under the pointer, whose right edge is a hot zone.
    m_pGrid->SetCellText(2, 3, QStringLiteral("A rather long product name"));
    double units = 0, height = 0;
    ASSERT_TRUE(SSGetMaxTextCellSize(m_pGrid, 2, 3, &units, &height));
    const int wanted = SSColWidthToLogUnits(m_pGrid, units);
    ASSERT_GT(wanted, 20);
    m_pInfo->OnMouseEvent(2, 2, 1, 99, 5);
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(2), wanted);
    EXPECT_EQ(m_pInfo->HotZoneColumn(80 + wanted), 2);
    // A double click below the band changes nothing.
    m_pInfo->OnMouseEvent(2, 1, 2, 40, 25);
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(1), 80);
}

// Scrolled one column to the right, the cell under the pointer is found at the pointer's own
// client position; its edge is compared in sheet x.
TEST_F(ColumnResizing, DoubleClickInAScrolledGridFitsTheColumnUnderThePointer)
{
    Widths(80, 80, 80);
    m_pGrid->setGeometry(0, 0, 150, 200);
    m_pGrid->ScrollTo(2, 1);
    ASSERT_TRUE(SSIsHorizontalScrollBarVisible(m_pGrid));
    ASSERT_TRUE(m_pInfo->AddColumns(1, 3, 1, -1, true));
    m_pInfo->SetResizingParams(true, false, 3, 4, true);
    // Client x 75 lies in column 2 (sheet x 155, near its right edge at 160).
    m_pInfo->OnMouseEvent(2, 2, 1, 75, 5);
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(2), 20);
    EXPECT_EQ(m_pGrid->GetColWidthInPixels(3), 80);
}

TEST_F(ColumnResizing, DiagnosticDumpsGoToTheLoggingCategory)
{
    static QStringList lines;
    lines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tarvello.ui.sheetdescription.debug=true"));
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QByteArray(context.category) == "tarvello.ui.sheetdescription")
                lines.append(text);
        });
    Widths(100, 4, 50);
    m_pInfo->AddColumns(1, 1, 1, -1, true);
    m_pInfo->DumpHotZones(QStringLiteral("zones"));
    m_pSheet->AddCellDescription(new CCellDescription(5, 2, 3, m_pSheet));
    m_pSheet->DumpCellDescriptions();
    qInstallMessageHandler(old);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(lines.size(), 1 + 7 + 1 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("zones"));
    EXPECT_EQ(lines[1], QStringLiteral("\ty: 97|ID: 1|Left: 0|IsResizing: 0|PrevPos: 0|CurPos: 0"));
    EXPECT_TRUE(lines[9].contains(QStringLiteral(" ID: 1\n x: 02 - y: 03\n Type: 5\n Param: 1")));
}
