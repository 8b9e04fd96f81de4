// The output window base, offscreen: its outputs (made on demand, each with its grid and its
// remembered button states), the bar's geometry, the two kinds of bar buttons, and the facade
// that binds late through the main frame's tools pane.
#include "output_support.h"

#include "batch/output/dlgoutputinterface.h"
#include "helpers/contrast.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

using namespace DlgOutputHelper;

namespace {

// A window of the given kind that records its button clicks.
class RecordingOutput : public CDlgOutput {
public:
    RecordingOutput(bool createDefault, int index, bool withGrid) : CDlgOutput(createDefault, index, withGrid)
    {
        QCursor::setPos(5000, 5000);
        EXPECT_TRUE(OnInitDialog());
        show();
        QApplication::processEvents();
    }
    void OnButtonClicked(int ctrlId, int state) override { clicks.push_back({ctrlId, state}); }
    QRect ButtonRect(int ctrlId) { return FindButton(ctrlId)->GetWnd()->geometry(); }

    std::vector<std::pair<int, int>> clicks;
};

class RecordingOwner : public CDlgOutput::IBaseNotificationHandler {
public:
    void OnCellClicked(int index, int columnId, int row) override { calls.push_back({1, index, columnId, row}); }
    void OnCellDblClicked(int index, int columnId, int row) override { calls.push_back({2, index, columnId, row}); }
    void OnEditModeChanged(int index, int columnId, int row, qint32) override
    {
        calls.push_back({4, index, columnId, row});
    }
    std::vector<std::array<int, 4>> calls;
};

} // namespace

TEST(OutputBar, TwoLeftButtonsOfWidth80SitAt4And91WithTheSeparatorAt87)
{
    RecordingOutput w(true, 1, true);
    ASSERT_TRUE(w.AddNormalButton(1, QStringLiteral("One"), -1, 0, true, 80, 20));
    ASSERT_TRUE(w.AddNormalButton(2, QStringLiteral("Two"), -1, 0, true, 80, 20));
    EXPECT_EQ(w.ButtonRect(1).x(), 4);
    EXPECT_EQ(w.ButtonRect(2).x(), 91);
    // Centred in the bar, the fraction dropped.
    EXPECT_EQ(w.ButtonRect(1).y(), (CDlgOutput::kGridTop - 20) / 2);
    const std::vector<QLine> lines = w.SeparatorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1(), 87);
    EXPECT_EQ(lines[0].y1(), w.ButtonRect(1).y() + 2);
    EXPECT_EQ(lines[0].y2(), w.ButtonRect(1).y() + 20 - 2);
    // Painted in the bar's separator colour.
    const QImage image = w.grab().toImage();
    EXPECT_EQ(image.pixel(87, w.ButtonRect(1).y() + 10), qRgb(133, 145, 162));
}

TEST(OutputBar, RightButtonsAreLaidOutFromTheRightEdgeOnResizingAndStayAtWidthZero)
{
    RecordingOutput w(true, 1, true);
    ASSERT_TRUE(w.AddNormalButton(4, QStringLiteral("Clear"), -1, 0, false, 80, 20));
    ASSERT_TRUE(w.AddNormalButton(5, QStringLiteral("Other"), -1, 0, false, 60, 20));
    // Made 4 px from the edge; after the first resize 7 px.
    EXPECT_EQ(w.ButtonRect(4).x(), CDlgOutput::kInitialWidth - 80 - 4);
    w.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(w.ButtonRect(4).x(), 600 - 80 - 7);
    EXPECT_EQ(w.ButtonRect(5).x(), 600 - 80 - 7 - 60 - 7);
    EXPECT_EQ(w.GetContainer(-1)->geometry(), QRect(0, CDlgOutput::kGridTop, 600, 300 - CDlgOutput::kGridTop));
    w.resize(0, 300);
    QApplication::processEvents();
    EXPECT_EQ(w.ButtonRect(4).x(), 600 - 80 - 7);
    EXPECT_EQ(w.GetContainer(-1)->width(), 0);
}

TEST(OutputBar, ButtonsThatDoNotFitOrShowNothingAreRefused)
{
    RecordingOutput w(true, 1, true);
    const int freeWidth = CDlgOutput::kInitialWidth - 8;
    const int freeHeight = CDlgOutput::kGridTop - 8;
    struct Case {
        const char* text;
        int image, width, height;
        bool added;
    } cases[] = {
        {"", -1, 0, 0, false},                      // no text, no image
        {"", -1, 80, 20, false},                    // not even with a size
        {"Wide", -1, freeWidth + 1, 20, false},     // wider than the free width
        {"High", -1, 80, freeHeight + 1, false},    // higher than the bar allows
        {"Fits", -1, freeWidth, freeHeight, true},  // exactly the free space
    };
    int id = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(w.AddSpecialButton(id, 1, QString::fromLatin1(c.text), c.image, 0, true, c.width, c.height),
                  c.added)
            << c.text << c.width << c.height;
        EXPECT_EQ(w.FindButton(id) != nullptr, c.added);
        ++id;
    }
}

TEST(OutputBar, AMeasuredButtonIsItsTextAndImagePlusItsMargins)
{
    RecordingOutput w(true, 1, true);
    const QString text = QStringLiteral("0000 Errors");
    ASSERT_TRUE(w.AddSpecialButton(1, 2, text, 2063, CDlgOutput::IK_ICON, true, 0, 0));
    QFont font = QApplication::font();
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    EXPECT_EQ(w.ButtonRect(1).width(), 16 + metrics.horizontalAdvance(text) + 14);
    EXPECT_EQ(w.ButtonRect(1).height(), std::max(metrics.height() + 4, 16 + 6));
}

TEST(OutputBar, ASpecialButtonMadePressedReportsReleasedThenPressed)
{
    RecordingOutput w(true, 1, true);
    ASSERT_TRUE(w.AddSpecialButton(1, 2, QStringLiteral("Errors"), -1, 0, true, 80, 20));
    ASSERT_TRUE(w.AddSpecialButton(2, 0, QStringLiteral("New"), -1, 0, true, 80, 20));
    QWidget* pressed = w.FindButton(1)->GetWnd();
    // The pressed fill inside the frame.
    EXPECT_EQ(pressed->grab().toImage().pixel(40, 2), qRgb(255, 239, 187));
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QTest::mouseClick(w.FindButton(2)->GetWnd(), Qt::LeftButton);
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}, {2, 1}};
    EXPECT_EQ(w.clicks, expected);
    EXPECT_EQ(w.GetButtonState(1), 2);
    EXPECT_EQ(w.GetButtonState(99), 0);
}


// A look with light text on dark buttons (the black style) keeps a pressed or pointed-at toggle,
// which is filled light, readable.
TEST(OutputBar, AToggleIsReadablePressedOrNotInALookWithLightText)
{
    RecordingOutput w(true, 1, true);
    QPalette dark = w.palette();
    dark.setColor(QPalette::Button, QColor(0x62, 0x62, 0x62));
    dark.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    w.setPalette(dark);
    ASSERT_TRUE(w.AddSpecialButton(1, 1, QStringLiteral("Errors"), -1, 0, true, 80, 20));
    QWidget* toggle = w.FindButton(1)->GetWnd();
    QApplication::processEvents();
    EXPECT_GE(TextContrast(toggle->grab().toImage()), 3.0) << "released";
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_EQ(w.GetButtonState(1), 2);
    QCursor::setPos(5000, 5000);
    QApplication::processEvents();
    EXPECT_GE(TextContrast(toggle->grab().toImage()), 3.0) << "pressed";
}

TEST(OutputBar, ANormalButtonReportsOneOnThePressBeforeTheRelease)
{
    RecordingOutput w(true, 1, true);
    ASSERT_TRUE(w.AddNormalButton(4, QStringLiteral("Clear"), -1, 0, false, 80, 20));
    QWidget* button = w.FindButton(4)->GetWnd();
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_EQ(w.clicks.size(), 1u);
    EXPECT_EQ(w.clicks[0], std::make_pair(4, 1));
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(w.clicks.size(), 2u);
    EXPECT_EQ(w.GetButtonState(4), 1);
}

TEST(OutputWindow, ShowOutputMakesTheGridOfANewIndexAndReappliesItsButtonStates)
{
    // As the batch output: no output until one is shown.
    RecordingOutput w(false, 1, true);
    EXPECT_FALSE(w.HasOutput(1));
    ASSERT_TRUE(w.AddNormalButton(1, QStringLiteral("Clear all"), -1, 0, true, 80, 20));
    ASSERT_TRUE(w.ShowOutput(11, true));
    CDlgOutputSpreadContainer* eleven = w.GetContainer(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_TRUE(eleven->isVisible());
    // A new output remembers the buttons as they are when it is made.
    ASSERT_TRUE(w.CreateOutput(12));
    ASSERT_TRUE(w.EnableButton(1, false, 11));
    EXPECT_FALSE(w.FindButton(1)->IsEnabled());
    ASSERT_TRUE(w.CreateOutput(13));

    ASSERT_TRUE(w.ShowOutput(12, true));
    EXPECT_EQ(w.GetCurrentOutput(), 12);
    EXPECT_FALSE(eleven->isVisible());
    EXPECT_TRUE(w.GetContainer(12)->isVisible());
    EXPECT_TRUE(w.FindButton(1)->IsEnabled());
    // Shown again: the index's own state comes back, and its grid stays visible.
    ASSERT_TRUE(w.ShowOutput(11, true));
    ASSERT_TRUE(w.ShowOutput(11, true));
    EXPECT_FALSE(w.FindButton(1)->IsEnabled());
    EXPECT_TRUE(eleven->isVisible());
    // Without show, the current output changes and visibility is the caller's.
    ASSERT_TRUE(w.ShowOutput(12, false));
    EXPECT_EQ(w.GetCurrentOutput(), 12);
    EXPECT_TRUE(eleven->isVisible());
    EXPECT_FALSE(w.CreateOutput(12));
    ASSERT_TRUE(w.ShowOutput(13, true));
    EXPECT_FALSE(w.FindButton(1)->IsEnabled());
}

TEST(OutputWindow, OperationsOnAnIndexWithoutGridAnswerFalseAndWriteNothing)
{
    RecordingOutput graphs(true, 2, false);
    RecordingOutput grid(true, 1, true);
    ASSERT_TRUE(grid.AddDataColumn(1, OutputColumn(CK_TEXT), -1));
    for (CDlgOutput* w : {static_cast<CDlgOutput*>(&graphs), static_cast<CDlgOutput*>(&grid)}) {
        const int index = w == &graphs ? -1 : 5; // no grid; no output
        int count = -7, first = -7, last = -7;
        double width = -7.0;
        CDlgOutputSpreadContainer::RowCells cells;
        EXPECT_FALSE(w->GetRowCount(&count, index));
        EXPECT_FALSE(w->GetHeaderRowRange(&first, &last, index));
        EXPECT_FALSE(w->GetColumnWidth(1, &width, index));
        EXPECT_FALSE(w->GetRow(&cells, 1, index));
        EXPECT_FALSE(w->AddDataColumn(2, OutputColumn(CK_TEXT), index));
        EXPECT_FALSE(w->EnableRedraw(index));
        EXPECT_EQ(count, -7);
        EXPECT_EQ(first, -7);
        EXPECT_EQ(width, -7.0);
    }
    // The grid window's own output works, a null row map does not.
    int count = -1;
    EXPECT_TRUE(grid.GetRowCount(&count, -1));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(grid.GetRow(nullptr, 1, -1));
    EXPECT_FALSE(grid.EnableButton(77, true, -1));
}

TEST(OutputWindow, OwnersHearTheEventsOfTheirKeysWithDataRows)
{
    RecordingOutput w(true, 1, true);
    CDlgOutputSpreadContainer* grid = w.GetContainer(1);
    grid->SetHeaderRowCount(2);
    RecordingOwner owner;
    w.RegisterNotificationHandler(&owner, CDlgOutput::EK_DBLCLICK | CDlgOutput::EK_EDITMODE, -1);
    const CDlgOutputSpreadContainer::INotificationHandler::ParamCells none;
    const int gridRow = grid->LastHeaderRow() + 3;
    w.OnCellClick(1, 2, gridRow, 0, 0, none);
    w.OnCellDoubleClick(1, 2, gridRow, 0, 0, none);
    w.OnEditModeChange(1, 4, gridRow, true);
    const std::vector<std::array<int, 4>> expected{{2, 1, 2, 3}, {4, 1, 4, 3}};
    EXPECT_EQ(owner.calls, expected);
    w.UnregisterNotificationHandler(&owner, -1);
    w.OnCellDoubleClick(1, 2, gridRow, 0, 0, none);
    EXPECT_EQ(owner.calls.size(), 2u);
}

// ---- The facade -----------------------------------------------------------------------------------

TEST_F(OutputFrameTest, AFacadeMadeBeforeThePaneAnswersFalseThenWorks)
{
    // The frame of the fixture goes, with its pane; a facade made now cannot bind.
    m_Doc.reset();
    m_Frame.reset();
    CDlgHMCompilationOutput::CHMInterface facade;
    int count = -5;
    EXPECT_FALSE(facade.GetRowCount(&count));
    EXPECT_FALSE(facade.AddMessage(11000, 1, nullptr));
    EXPECT_EQ(count, -5);
    EXPECT_EQ(facade.GetpDlgOutput(), nullptr);

    m_Frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(facade.GetRowCount(&count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(facade.AddMessage(11000, 1, nullptr));
    EXPECT_TRUE(facade.GetRowCount(&count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(facade.GetpDlgOutput(), HMOutput());
    EXPECT_TRUE(facade.EnableButton(4, false));
    EXPECT_FALSE(facade.EnableButton(77, false));
    // Pointer arguments are checked before anything else.
    EXPECT_FALSE(facade.GetRow(nullptr, 1));
    EXPECT_FALSE(facade.AddCellTextTip(nullptr, 1, QStringLiteral("tip")));
    // An index with no output.
    EXPECT_FALSE(facade.GetRowCount(&count, 9));
}
