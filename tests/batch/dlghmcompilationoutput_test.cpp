// The calculation output on its real window, offscreen: counted toggles that hide and show their
// kind, titles over three columns, placeholders, and the double click that finds the row's
// module in the project (or nothing once it is gone).
#include "output_support.h"

#include "platform/ui/ssgrid.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

using namespace DlgOutputHelper;

namespace {

using Output = CDlgHMCompilationOutput;

// The output as the pane makes it, shown at a usual size.
struct ShownOutput {
    ShownOutput()
    {
        // Parked far outside the window, because a toggle under the pointer is filled light too
        // and the rendering test below reads fill pixels.
        QCursor::setPos(5000, 5000);
        // EXPECT rather than ASSERT, since a constructor cannot use gtest's fatal assertions; a
        // failure here is recorded and the construction goes on.
        EXPECT_TRUE(output.OnInitDialog());
        output.resize(700, 260);
        output.show();
        // Lets the pending resize and show events run, so that geometry is settled before a test
        // clicks or grabs.
        QApplication::processEvents();
    }
    void Add(int kind, const QString& text, CHydroModBase* module = nullptr)
    {
        // One message object serves each Add, so it is reset before it is filled again.
        message.Reset();
        // The first of the four strings is the text of COL_SECOND, the other three replace %1, %2
        // and %3 in the message text; rows made here leave them all empty.
        message.Set(text, kind, module, QString(), QString(), QString(), QString());
        // Index -1 means the window's own output, the one Grid() reads as container 1. The result
        // is dropped, so a refused row shows up only through the row count or a cell.
        output.AddMessageRow(&message, -1);
    }
    // The toggle's control id is the message kind. The cast is unchecked and a missing button is
    // not caught, so call it only for the ids 1 to 3.
    QString Button(int kind) { return static_cast<Output::CButtonSpecial*>(output.FindButton(kind))->Text(); }
    CDlgOutputSpreadContainer* Grid() { return output.GetContainer(1); }
    QString Cell(int dataRow, qint32 columnId)
    {
        CDlgOutputSpreadContainer::RowCells cells;
        if (!Grid()->GetRow(cells, dataRow) || !cells.count(columnId))
            return QStringLiteral("<none>");
        return cells[columnId]->GetText();
    }
    // The sheet numbers its header rows too: with a header ending at sheet row 1, data row 2 is
    // sheet row 3.
    bool RowHidden(int dataRow) { return SSIsRowHidden(Grid()->GetSheet(), Grid()->LastHeaderRow() + dataRow); }

    // The order of these members matters: they are built downwards and destroyed upwards, so the
    // texts are there before the output is made, and the message, which holds the output's
    // address, goes first.
    ShippedTexts texts;
    Output output;
    Output::CHMMessage message{&output};
};

} // namespace

TEST(HMOutput, TheTogglesCountTheirKindsAndClearGivesZeros)
{
    ShownOutput s;
    EXPECT_EQ(s.Button(1), QStringLiteral("0 Errors"));
    s.Add(1, QStringLiteral("Missing partner valve"));
    s.Add(2, QStringLiteral("Flow is low"));
    s.Add(2, QStringLiteral("Flow is high"));
    s.Add(3, QStringLiteral("Note"));
    s.Add(7, QStringLiteral("Of no kind")); // written, without icon and count
    EXPECT_EQ(s.Button(1), QStringLiteral("1 Errors"));
    EXPECT_EQ(s.Button(2), QStringLiteral("2 Warnings"));
    EXPECT_EQ(s.Button(3), QStringLiteral("1 Infos"));
    // The row of kind 7 is in the grid although the toggles add up to 1 + 2 + 1 = 4 only.
    EXPECT_EQ(s.Grid()->GetRowCount(), 5);
    QTest::mouseClick(s.output.FindButton(Output::kClearButton)->GetWnd(), Qt::LeftButton);
    EXPECT_EQ(s.Grid()->GetRowCount(), 0);
    EXPECT_EQ(s.Button(1), QStringLiteral("0 Errors"));
    EXPECT_EQ(s.Button(2), QStringLiteral("0 Warnings"));
    EXPECT_EQ(s.Button(3), QStringLiteral("0 Infos"));
    // The toggles keep their state through clearing.
    EXPECT_EQ(s.output.GetButtonState(1), 2);
}

TEST(HMOutput, ATitleSpansTheThreeTextColumnsAndChangesNoCount)
{
    ShownOutput s;
    // Kind 4 is a title: its text is written to the module column, not to the text column, and no
    // toggle counts it.
    s.Add(4, QStringLiteral("Analysis started"));
    EXPECT_EQ(s.Button(1), QStringLiteral("0 Errors"));
    EXPECT_EQ(s.Button(2), QStringLiteral("0 Warnings"));
    EXPECT_EQ(s.Cell(1, Output::COL_MODULE), QStringLiteral("Analysis started"));
    int first = 0, last = 0;
    // Column ids are not sheet positions, so both ends of the span are looked up before the sheet
    // is asked.
    ASSERT_TRUE(s.Grid()->GetColumnIndex(Output::COL_MODULE, &first));
    ASSERT_TRUE(s.Grid()->GetColumnIndex(Output::COL_SECOND, &last));
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    ASSERT_EQ(SSGetCellSpan(s.Grid()->GetSheet(), first, s.Grid()->LastHeaderRow() + 1, &anchorCol, &anchorRow, &cols,
                            &rows),
              1);
    EXPECT_EQ(anchorCol, first);
    EXPECT_EQ(cols, last - first + 1);
    // The line above ties the span to its two end columns; this one also fails when a column is
    // put between them.
    EXPECT_EQ(cols, 3);
}

TEST(HMOutput, AReleasedToggleHidesItsKindAlsoForLaterRowsAndPressedShowsThem)
{
    ShownOutput s;
    s.Add(1, QStringLiteral("Error one"));
    s.Add(2, QStringLiteral("Warning one"));
    QWidget* warnings = s.output.FindButton(2)->GetWnd();
    QTest::mouseClick(warnings, Qt::LeftButton);
    // The toggle was made pressed, so the first click releases it.
    EXPECT_EQ(s.output.GetButtonState(2), 1);
    // Added while its kind is hidden, so data row 3 has to be hidden on arrival and not just by
    // the click.
    s.Add(2, QStringLiteral("Warning two"));
    EXPECT_FALSE(s.RowHidden(1));
    EXPECT_TRUE(s.RowHidden(2));
    EXPECT_TRUE(s.RowHidden(3));
    // Hidden rows still count.
    EXPECT_EQ(s.Button(2), QStringLiteral("2 Warnings"));
    QTest::mouseClick(warnings, Qt::LeftButton);
    EXPECT_FALSE(s.RowHidden(2));
    EXPECT_FALSE(s.RowHidden(3));
}

TEST(HMOutput, PlaceholdersTakeTheirTextsAndAnEmptyTextRemovesItsPlaceholder)
{
    ShownOutput s;
    s.message.Reset();
    // "20 kPa" replaces %1, while the empty texts take away %2 and %3 and leave "()". The "x" goes
    // to the second column and not into the text.
    s.message.Set(QStringLiteral("Pump head is below %1 (%2)%3"), 2, nullptr, QStringLiteral("x"),
                  QStringLiteral("20 kPa"), QString(), QString());
    ASSERT_TRUE(s.output.AddMessageRow(&s.message, -1));
    EXPECT_EQ(s.Cell(1, Output::COL_TEXT), QStringLiteral("Pump head is below 20 kPa ()"));
    EXPECT_EQ(s.Cell(1, Output::COL_SECOND), QStringLiteral("x"));
}

TEST(HMOutput, ARefusedRowCountsNothing)
{
    ShownOutput s;
    // No output of that index, and no message.
    s.message.Reset();
    // An error on purpose: had either refused call counted it, the toggle would read "1 Errors".
    s.message.Set(QStringLiteral("Lost"), 1, nullptr, QString(), QString(), QString(), QString());
    EXPECT_FALSE(s.output.AddMessageRow(&s.message, 9));
    EXPECT_FALSE(s.output.AddMessageRow(nullptr, -1));
    EXPECT_EQ(s.Button(1), QStringLiteral("0 Errors"));
}

// ---- In the frame: the project's sink and the module of a row ----------------------------------------

TEST_F(OutputFrameTest, ThePaneInstallsTheOutputAsTheProjectsSink)
{
    // Installed with the frame, before anyone asks the pane for the page: a project opened at
    // start reports into it.
    CHMOutputSink* installed = HMOutputSink();
    Output* output = HMOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(installed, output->GetSink());
    // Asked again, because fetching the page above must not have put another sink in place.
    EXPECT_EQ(HMOutputSink(), output->GetSink());
    CHydroModBase* alpha = AddModule(Table("PIPING_TAB"), "HM_A", "Alpha", 1, true, 0.001);
    // The writer is not told which output to use; the rows read below show that it reaches this
    // one.
    CHMInterface writer;
    EXPECT_TRUE(writer.AddMessage(11000, CHMInterface::ekError, alpha));
    // A message without module does not take the previous one's name.
    EXPECT_TRUE(writer.AddMessage(11000, CHMInterface::ekWarning, nullptr));
    CDlgOutputSpreadContainer::RowCells cells;
    ASSERT_TRUE(output->GetContainer(1)->GetRow(cells, 1));
    EXPECT_EQ(cells[Output::COL_MODULE]->GetText(), QStringLiteral("Alpha"));
    EXPECT_EQ(cells[Output::COL_TEXT]->GetText(), QStringLiteral("Missing partner valve"));
    // Emptied so that no cell of row 1 can answer for row 2.
    cells.clear();
    ASSERT_TRUE(output->GetContainer(1)->GetRow(cells, 2));
    EXPECT_EQ(cells[Output::COL_MODULE]->GetText(), QString());
    // 0 is the reference of a row without module.
    EXPECT_EQ(cells[Output::COL_MODULE_REF]->GetParam(), 0);
    writer.ClearData();
    EXPECT_EQ(output->GetContainer(1)->GetRowCount(), 0);
}

TEST_F(OutputFrameTest, ADoubleClickSelectsTheRowsModuleAndNothingOnceItIsGone)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* alpha = AddModule(piping, "HM_A", "Alpha", 1, true, 0.001);
    CDS_HydroMod* beta = AddModule(alpha, "HM_B", "Beta", 1, false, 0.001);
    AddModule(piping, "HM_C", "Gamma", 2, true, 0.001);
    Tab()->RebuildTree(QStringLiteral("Gamma"), true, false);
    Output* output = HMOutput();
    Output::CHMInterface facade;
    ASSERT_TRUE(facade.AddMessage(11000, 1, beta));
    CDlgOutputSpreadContainer* grid = output->GetContainer(1);
    CDlgOutputSpreadContainer::RowCells cells;
    ASSERT_TRUE(grid->GetRow(cells, 1));
    // Builds by hand the parameter cells a double click hands over. The reference is copied from
    // the row, so the handler gets exactly what AddMessage stored, and the second double click
    // below reuses it after the module is gone.
    Output::ParamCells params;
    params.push_back(std::make_unique<CCellParam>(Output::COL_MODULE_REF));
    params.back()->m_iParam = cells[Output::COL_MODULE_REF]->GetParam();
    const int gridRow = grid->LastHeaderRow() + 1;

    // The circuit's module is selected in the tree, the circuit's own row in the network sheet.
    output->OnCellDoubleClick(1, Output::COL_TEXT, gridRow, 0, 0, params);
    ASSERT_NE(Tab()->GetCurrentItem(), nullptr);
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("Alpha"));
    ASSERT_NE(NetworkSheet(), nullptr);
    EXPECT_EQ(NetworkSheet()->selectedRows, std::vector<CHydroModBase*>{beta});

    // Moves the selection away from Alpha, so that a second double click that still found its way
    // there would be noticed.
    Tab()->SelectModule(dynamic_cast<CDS_HydroMod*>(m_Project.Get(QStringLiteral("HM_C")).MP));
    QTreeWidgetItem* before = Tab()->GetCurrentItem();
    ASSERT_TRUE(m_Project.DeleteTree(beta, true));
    output->OnCellDoubleClick(1, Output::COL_TEXT, gridRow, 0, 0, params);
    EXPECT_EQ(Tab()->GetCurrentItem(), before);
    // Only the size is compared, as beta must not be used after its deletion; the one entry is
    // left from the first double click.
    EXPECT_EQ(NetworkSheet()->selectedRows.size(), 1u);
}

TEST(HMOutput, TheRenderedTabShowsThePressedTogglesWithTheirIconsAndCounts)
{
    ShownOutput s;
    s.Add(4, QStringLiteral("Analysis of circuits belonging to root module 'Alpha' started..."));
    s.Add(1, QStringLiteral("Missing partner valve"));
    s.Add(2, QStringLiteral("Flow is not defined"));
    s.Add(2, QStringLiteral("Valve cannot be used in this circuit"));
    s.Add(3, QStringLiteral("Note"));
    QApplication::processEvents();
    // The grab covers the whole output, so button geometry can index the image directly, as long
    // as the device pixel ratio is 1.
    const QImage image = s.output.grab().toImage();
    // Each toggle: pressed fill, its icon at x 3 (a pixel of the disc, the triangle, the disc).
    struct Toggle {
        int kind;
        // Offset inside the 16 x 16 icon, not inside the button.
        QPoint inIcon;
        QRgb colour;
        const char* text;
    } toggles[] = {
        {1, {3, 7}, qRgb(200, 30, 30), "1 Errors"},
        {2, {4, 13}, qRgb(240, 180, 20), "2 Warnings"},
        {3, {3, 7}, qRgb(30, 90, 200), "1 Infos"},
    };
    for (const Toggle& t : toggles) {
        const QRect r = s.output.FindButton(t.kind)->GetWnd()->geometry();
        EXPECT_EQ(s.Button(t.kind), QLatin1String(t.text));
        // A point near the top right corner, inside the frame and clear of icon and text, shows
        // the bare fill.
        EXPECT_EQ(image.pixel(r.right() - 2, r.y() + 2), qRgb(255, 239, 187)) << t.kind;
        // The icon is centred vertically: in a button 22 high it starts (22 - 16) / 2 = 3 pixels
        // down.
        const int iconTop = r.y() + (r.height() - 16) / 2;
        EXPECT_EQ(image.pixel(r.x() + 3 + t.inIcon.x(), iconTop + t.inIcon.y()), t.colour) << t.kind;
        // Text is drawn right of the icon.
        bool dark = false;
        // Starts 3 + 16 + 3 = 22 pixels in, past the icon, and keeps off the frame. The pressed
        // fill has a grey value of 236, so a pixel below 100 can only come from the text.
        for (int x = r.x() + 3 + 16 + 3; x < r.right() && !dark; ++x)
            for (int y = r.y() + 2; y < r.bottom() - 1 && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 100;
        EXPECT_TRUE(dark) << t.kind;
    }
    EXPECT_EQ(s.Grid()->GetRowCount(), 5);
}
