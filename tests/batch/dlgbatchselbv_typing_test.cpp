// Design points typed into the balancing-valve batch grid with the keyboard, as a user types them
// into a spreadsheet: a reference, Tab, a flow, Return, the next point; a filled cell overtyped,
// an edit given up with Esc or Ctrl+Z, left by a click elsewhere; and typing after Suggest.
#include "output_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Base = CDlgBatchSelBase;

// The grid on screen in the tools pane, as the program shows it.
class BatchTypingTest : public BatchBvTest {
protected:
    void SetUp() override
    {
        BatchBvTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_Frame->CreateToolsPane());
        m_pTab->ChangeProductCategory(kCategory);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Sheet()->isVisible());
    }
    // Where the keyboard goes: the cell editor while one is open, else the grid.
    QWidget* KeyTarget() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == Sheet() || Sheet()->isAncestorOf(focus)) ? focus : Sheet();
    }
    // The keys of the text: \t is Tab, \r Return, \x1b Esc, \x1a Ctrl+Z; anything else is typed.
    void Press(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c == u'\t')
                QTest::keyClick(KeyTarget(), Qt::Key_Tab);
            else if (c == u'\r')
                QTest::keyClick(KeyTarget(), Qt::Key_Return);
            else if (c == QChar(0x1b))
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
            else if (c == QChar(0x1a))
                QTest::keyClick(KeyTarget(), Qt::Key_Z, Qt::ControlModifier);
            else
                QTest::keyClicks(KeyTarget(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    // The references and flows of the data rows, "ref1|flow" each (joined by "; "), and the row's Reference 2
    // after a slash when it holds anything.
    std::string Rows() const
    {
        QStringList rows;
        for (int row = 1; row <= Grid()->GetRowCount(); ++row) {
            const QString ref2 = DataCell(Base::ColRef2, row);
            rows.append(DataCell(Base::ColRef1, row) + u'|' + DataCell(Base::ColFlow, row)
                        + (ref2.isEmpty() ? QString() : u'/' + ref2));
        }
        return rows.join(QStringLiteral("; ")).toStdString();
    }
    bool EmptyRowLast() const { return Grid()->RowKind(Grid()->GridRows()) & RK_EMPTY_INPUT; }
};

struct STypingCase {
    const char* name;
    qint32 startColumn; // clicked in the empty row first
    const char* keys;
    const char* rows;
};

class BatchTypedRowsTest : public BatchTypingTest, public ::testing::WithParamInterface<STypingCase> {};

} // namespace

TEST_P(BatchTypedRowsTest, EachPointLandsInTheRowItWasTypedIn)
{
    const STypingCase& c = GetParam();
    ClickCell(c.startColumn, 0);
    Press(QString::fromUtf8(c.keys));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_TRUE(EmptyRowLast());
    // What was typed was checked as it went: valid flows offer Suggest.
    EXPECT_EQ(m_pDlg->GetSuggestButton()->isEnabled(), *c.rows != 0);
    EXPECT_TRUE(m_Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, BatchTypedRowsTest,
    ::testing::Values(
        // Return after Tabs goes on in the next row's column the Tabs began in.
        STypingCase{"TabThenReturn", Base::ColRef1, "A1\t\t2000\rB1\t\t3000\rC1\t\t4000\r", "A1|2000; B1|3000; C1|4000"},
        // Return alone goes down its column.
        STypingCase{"ReturnDownTheFlows", Base::ColFlow, "1000\r2000\r3000\r", "|1000; |2000; |3000"},
        // The last point left without Return is kept when the row is left by Tab.
        STypingCase{"TabOutOfTheLastCell", Base::ColRef1, "A1\t\t2000\rB1\t\t3000\t", "A1|2000; B1|3000"}),
    [](const ::testing::TestParamInfo<STypingCase>& info) { return std::string(info.param.name); });

struct SEditCase {
    const char* name;
    const char* keys; // typed in the Reference 1 cell of the first of two rows
    const char* ref1; // what the cell then holds
};

class BatchCellEditTest : public BatchTypingTest, public ::testing::WithParamInterface<SEditCase> {};

TEST_P(BatchCellEditTest, AFilledCellTakesOrRefusesTheTypingAsAskedAndTheOthersStay)
{
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("A1\t\t2000\rB1\t\t3000\r"));
    ASSERT_EQ(Rows(), "A1|2000; B1|3000");
    ClickCell(Base::ColRef1, 1);
    Press(QString::fromUtf8(GetParam().keys));
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), std::string(GetParam().ref1) + "|2000; B1|3000");
    EXPECT_EQ(Grid()->GetRowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, BatchCellEditTest,
    ::testing::Values(SEditCase{"Overtyped", "Z9\r", "Z9"}, SEditCase{"EscGivesUp", "Z9\x1b", "A1"},
                      SEditCase{"CtrlZUndoesTheTyping", "Z9\x1a\r", "A1"},
                      // Tab after the overtyping keeps it.
                      SEditCase{"OvertypedThenTab", "Z9\t\t", "Z9"}),
    [](const ::testing::TestParamInfo<SEditCase>& info) { return std::string(info.param.name); });

TEST_F(BatchTypingTest, AClickElsewhereWhileEditingKeepsTheTypingAndTheNextKeysGoWhereClicked)
{
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("A1\t\t2000\rB1\t\t3000\r"));
    ClickCell(Base::ColRef1, 1);
    Press(QStringLiteral("Z9"));
    ClickCell(Base::ColFlow, 2);
    Press(QStringLiteral("3500\r"));
    EXPECT_EQ(Rows(), "Z9|2000; B1|3500");
    // And a click into the empty row takes a new point there.
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("C1\t\t4000\r"));
    EXPECT_EQ(Rows(), "Z9|2000; B1|3500; C1|4000");
}

TEST_F(BatchTypingTest, AfterSuggestTypingIntoTheEmptyRowAsksToDeleteTheResultsAndYesTakesIt)
{
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("A1\t\t2000\rB1\t\t2500\r"));
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iResults, 1);
    ASSERT_FALSE(DataCell(Base::ColFirstResult, 1).isEmpty());

    m_Answers.push_back(IDYES);
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("C1\t\t3000\r"));
    EXPECT_EQ(CountBoxes(Base::kIdsTypingDeletesResults), 1);
    EXPECT_EQ(Rows(), "A1|2000; B1|2500; C1|3000");
    EXPECT_EQ(data->m_iResults, 0);
    // Every row's results go, its status icon with them.
    for (int row : {1, 2}) {
        EXPECT_EQ(DataCell(Base::ColFirstResult, row), QString()) << row;
        EXPECT_NE(StatusIcon(row), CDlgBatchSelBv::kIconOne) << row;
        EXPECT_NE(StatusIcon(row), CDlgBatchSelBv::kIconOneRelaxed) << row;
    }
    EXPECT_TRUE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_TRUE(EmptyRowLast());
    // The three points are suggested again.
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    EXPECT_EQ(data->m_iResults, 1);
    for (int row : {1, 2, 3})
        EXPECT_FALSE(DataCell(Base::ColFirstResult, row).isEmpty()) << row;
}

TEST_F(BatchTypingTest, AfterSuggestNoToTheQuestionKeepsTheResultsAndTypesNothing)
{
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("A1\t\t2000\r"));
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iResults, 1);
    const QString result = DataCell(Base::ColFirstResult, 1);

    m_Answers.push_back(IDNO);
    ClickCell(Base::ColFlow, 1);
    Press(QStringLiteral("9"));
    EXPECT_EQ(CountBoxes(Base::kIdsTypingDeletesResults), 1);
    EXPECT_EQ(Rows(), "A1|2000");
    EXPECT_EQ(data->m_iResults, 1);
    EXPECT_EQ(DataCell(Base::ColFirstResult, 1), result);
    EXPECT_EQ(Sheet()->Editor(), nullptr);
}

TEST_F(BatchTypingTest, ReturnOnARowOfResultsOpensThatRowAndAsksNothing)
{
    ClickCell(Base::ColRef1, 0);
    Press(QStringLiteral("A1\t\t2000\rB1\t\t2500\r"));
    ASSERT_TRUE(ClickButton(m_pDlg, QStringLiteral("Suggest")));
    BatchSelData* data = m_pDlg->GetBatchSelData();
    ASSERT_EQ(data->m_iResults, 1);
    ClickCell(Base::ColRef1, 2);
    Press(QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_EQ(data->m_pCurrentRow, &data->m_mapRows[2]);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(CountBoxes(Base::kIdsTypingDeletesResults), 0);
    EXPECT_EQ(data->m_iResults, 1);
}
