/*
 * Checks the clean-up of typed numbers and the additional-piping dialog, driven through its grid
 * as a user would. Each piping test opens the dialog on a CPipeList of its own, clicks the plus to
 * get a row, then edits cells and compares grid, list and buttons. The dialog writes to that list
 * while it is open, so the tests read the list without pressing OK first. Cells are addressed
 * column first, then row: rows 1 and 2 hold headings and units, so list item 0 sits in sheet row
 * 3.
 */
#include "pressure_ui/pressure_ui_support.h"

#include "core/numformat.h"
#include "pressure/ui/dlgindselpmsysvolbase.h"

TEST_F(SysVolTest, TypedTextCleanUpKeepsWhatOneRemovalMendsAndElseWritesTheRemovals)
{
    struct Case {
        const char* typed;
        bool leadingE; // the piping dialog's rule: a leading 'e' may go too
        bool kept;
        const char* written;
    };
    // A row with kept true needs one removal to give a number; its written text is not compared.
    // Otherwise the removals go into written: "ab" loses 'a', "b" is still no number, so "b" is
    // expected.
    const Case cases[] = {
        {"12e", false, true, ""},   // without the 'e' it reads
        {"1x2", false, true, ""},   // without the 'x' it reads
        {"ab", false, false, "b"},  // 'a' gone, still no number, no sign
        {"e5", false, false, "5"},  // a leading 'e' does not count as the mend...
        {"e5", true, true, ""},     // ...except where the leading 'e' may go
        {"-x", false, false, ""},   // every removal made
        {"1-2", false, true, ""},   // the sign was the fault
        {"ee", false, false, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The marker shows whether a rejected text was really written: "-x" expects an empty
        // result, which a fresh QString would match by itself.
        QString written = QStringLiteral("untouched");
        EXPECT_EQ(CDlgIndSelPMSysVolBase::CleanTypedNumber(QString::fromLatin1(c.typed), c.leadingE, &written), c.kept);
        if (!c.kept) {
            EXPECT_EQ(written, QString::fromLatin1(c.written));
        }
    }
}

TEST_F(SysVolTest, PipingPlusAddsOneRowOfTheFirstSeriesAndNoMoreWhileItsLengthIsZero)
{
    CPipeList pipes;
    CDlgIndSelAdditionalPiping dlg(&pipes);
    dlg.show();
    CSSheet* sheet = dlg.GetSheet();
    EXPECT_EQ(SSGetMaxRows(sheet), 3);
    EXPECT_EQ(Cell(sheet, 2, 1), QStringLiteral("Pipe series"));
    EXPECT_EQ(Cell(sheet, 4, 2), CreateUnitDB().GetDefaultUnitName(PHYS_LENGTH));
    EXPECT_TRUE(sheet->IsPictureCell(1, 3));
    EXPECT_TRUE(dlg.GetButtonOK()->isEnabled());

    // The plus stands in the first free row. The new pipe takes row 3 and the plus is looked for
    // in row 4 from here on.
    ClickCell(sheet, 1, 3);
    ASSERT_EQ(dlg.GetRowCount(), 1);
    ASSERT_EQ(pipes.GetCount(), 1);
    const QStringList series = Items(sheet, 2, 3);
    ASSERT_FALSE(series.isEmpty());
    EXPECT_EQ(Cell(sheet, 2, 3), series.first());
    EXPECT_EQ(Cell(sheet, 3, 3), Items(sheet, 3, 3).first());
    EXPECT_EQ(pipes.GetItem(0)->seriesID, dlg.GetRowSeriesID(3));
    // An empty list may be accepted, but a row whose length is still zero blocks OK.
    EXPECT_FALSE(dlg.GetButtonOK()->isEnabled());
    EXPECT_EQ(Back(sheet, 2, 4), CDlgIndSelAdditionalPiping::kInvalidNewRow);

    ClickCell(sheet, 1, 4);
    EXPECT_EQ(dlg.GetRowCount(), 1);

    TypeCell(sheet, 4, 3, QStringLiteral("10"));
    EXPECT_TRUE(dlg.GetButtonOK()->isEnabled());
    EXPECT_DOUBLE_EQ(pipes.GetItem(0)->length, 10.0);
    EXPECT_GT(pipes.GetTotalVolume(), 0.0);
    EXPECT_EQ(dlg.GetTotalLabel()->text(), FormatPhysValue(PHYS_VOLUME, pipes.GetTotalVolume(), true));
    ClickCell(sheet, 1, 4);
    EXPECT_EQ(dlg.GetRowCount(), 2);
    // The new row takes the series of the row above.
    EXPECT_EQ(pipes.GetItem(1)->seriesID, pipes.GetItem(0)->seriesID);
}

TEST_F(SysVolTest, PipingLengthMustReadAsANumberAboveZero)
{
    CPipeList pipes;
    CDlgIndSelAdditionalPiping dlg(&pipes);
    dlg.show();
    CSSheet* sheet = dlg.GetSheet();
    ClickCell(sheet, 1, 3);
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {{"2.5", true}, {"0", false}, {"-3", false}, {"", false}, {"1x", false}, {"4", true}};
    // All texts go into the same row one after another, so the closing "4" also proves that a
    // valid length lifts the earlier rejection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeCell(sheet, 4, 3, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.IsValid(), c.valid);
        EXPECT_EQ(dlg.GetButtonOK()->isEnabled(), c.valid);
    }
}

TEST_F(SysVolTest, PipingAnotherSeriesResetsTheSizeToItsFirst)
{
    CPipeList pipes;
    CDlgIndSelAdditionalPiping dlg(&pipes);
    dlg.show();
    CSSheet* sheet = dlg.GetSheet();
    ClickCell(sheet, 1, 3);
    const QStringList series = Items(sheet, 2, 3);
    ASSERT_GE(series.size(), 2);
    // The last size is chosen first, so that falling back to the first size shows as a change
    // where the series has several.
    ChooseItem(sheet, 3, 3, Items(sheet, 3, 3).size() - 1);
    const QString firstPipe = pipes.GetItem(0)->pipeID;
    ChooseItem(sheet, 2, 3, 1);
    EXPECT_EQ(Cell(sheet, 2, 3), series[1]);
    EXPECT_EQ(Cell(sheet, 3, 3), Items(sheet, 3, 3).first());
    EXPECT_EQ(pipes.GetItem(0)->seriesID, dlg.GetRowSeriesID(3));
    EXPECT_EQ(pipes.GetItem(0)->pipeID, dlg.GetRowPipeID(3));
    EXPECT_NE(pipes.GetItem(0)->pipeID, firstPipe);
}

TEST_F(SysVolTest, PipingCancelAfterAChangeAsksAndRestoresTheListExactly)
{
    CPipeList pipes;
    CDlgIndSelAdditionalPiping probe(&pipes);
    probe.show();
    ClickCell(probe.GetSheet(), 1, 3);
    TypeCell(probe.GetSheet(), 4, 3, QStringLiteral("7"));
    PressOK(probe.GetButtonOK());
    ASSERT_EQ(probe.result(), QDialog::Accepted);
    const QByteArray before = ListBytes(pipes);

    CDlgIndSelAdditionalPiping dlg(&pipes);
    dlg.show();
    ASSERT_EQ(dlg.GetRowCount(), 1);
    EXPECT_EQ(Cell(dlg.GetSheet(), 4, 3), QStringLiteral("7"));
    ClickCell(dlg.GetSheet(), 1, 3); // the bin
    // The bin empties the caller's list at once, so Cancel has to put the pipe back.
    EXPECT_EQ(pipes.GetCount(), 0);
    // Answering No keeps the dialog open; only the Yes below closes it and restores the bytes
    // taken before.
    m_Answers = {IDNO};
    dlg.GetButtonCancel()->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(AskedIds(), QList<int>{24289});
    m_Answers = {IDYES};
    dlg.GetButtonCancel()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ListBytes(pipes), before);
}
