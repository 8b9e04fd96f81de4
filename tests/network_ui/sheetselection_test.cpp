// Row selection of the network sheet: clicks with Shift and Ctrl, arrow moves, right clicks,
// and a rebuild that keeps the selection.
#include "networksheet_support.h"


using namespace networksheet_test;

namespace {

// Every test starts on a sheet built from one network, in which row 6 and rows 8 to 11 can be
// selected and row 7 cannot.
class SheetSelectionTest : public NetworkSheetTest {
protected:
    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        m_pSub = Network(4); // rows 6 (module), 7 (separator), 8 to 11 (circuits)
        Build(m_pSub);
    }
    // SelectRowAt takes only the row, so the held keys reach it through the global g_Keys. They
    // are put back afterwards, so that a direct call such as SelectNextRow does not see a stale
    // Shift or Ctrl.
    bool Click(int row, Qt::KeyboardModifiers keys)
    {
        g_Keys = keys;
        const bool result = m_Sheet->SelectRowAt(row);
        g_Keys = Qt::NoModifier;
        return result;
    }
    // Kept so that a test can build the sheet again from the same network after a reset.
    CDS_HydroMod* m_pSub = nullptr;
};

TEST_F(SheetSelectionTest, ClicksFollowTheShiftAndCtrlRules)
{
    constexpr auto none = Qt::NoModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto ctrl = Qt::ControlModifier;
    struct Step {
        int row;
        Qt::KeyboardModifiers keys;
        // True when the clicked row is selected afterwards; false when the click took it out of
        // the selection or the row cannot be selected.
        bool result;
        QList<int> selected;
    };
    struct Case {
        const char* what;
        // Each step works on the selection the step before it left: 8, then Shift on 10 gives 8,
        // 9, 10, and Shift on 9 then leaves 8 and 10.
        QList<Step> steps;
    } cases[] = {
        {"shift without anchor, then a range skipping the separator",
         {{9, shift, true, {9}}, {6, shift, true, {6, 8, 9}}}},
        {"ctrl adds, ctrl on a selected row removes only it", {{8, none, true, {8}}, {10, ctrl, true, {8, 10}},
                                                               {8, ctrl, false, {10}}}},
        {"shift on a selected row removes it", {{8, none, true, {8}}, {10, shift, true, {8, 9, 10}},
                                                {9, shift, false, {8, 10}}}},
        {"a plain click selects the row alone", {{8, none, true, {8}}, {10, ctrl, true, {8, 10}},
                                                 {11, none, true, {11}}}},
        {"rows without a module change nothing", {{8, none, true, {8}}, {7, none, false, {8}}, {3, none, false, {8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No selection or anchor may carry over from the case before.
        m_Sheet->Reset(false);
        Build(m_pSub);
        for (const Step& s : c.steps) {
            EXPECT_EQ(Click(s.row, s.keys), s.result) << s.row;
            EXPECT_EQ(Selected(), s.selected) << s.row;
        }
    }
}

TEST_F(SheetSelectionTest, SeveralSelectedRowsHaveNoSelectedModule)
{
    Click(8, Qt::NoModifier);
    EXPECT_EQ(m_Sheet->GetSelectedModule(), m_Sheet->GetModuleAtRow(8));
    Click(9, Qt::ControlModifier);
    EXPECT_EQ(m_Sheet->GetSelectedModule(), nullptr);
}

TEST_F(SheetSelectionTest, ArrowMovesStopAtTheEnds)
{
    Click(11, Qt::NoModifier);
    EXPECT_FALSE(m_Sheet->SelectNextRow(11)) << "no module row below the last";
    EXPECT_EQ(Selected(), QList<int>{11});
    Click(8, Qt::NoModifier);
    // Row 7 holds no module, so the move from 8 lands on 6.
    EXPECT_TRUE(m_Sheet->SelectPreviousRow(8)) << "over the separator up to the module's row";
    EXPECT_EQ(Selected(), QList<int>{6});
    EXPECT_FALSE(m_Sheet->SelectPreviousRow(6));
}

TEST_F(SheetSelectionTest, RightClickKeepsAMultipleSelection)
{
    Click(8, Qt::NoModifier);
    Click(10, Qt::ControlModifier);
    m_Sheet->OnRButtonDown(3, 10);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
    // Row 9 is outside the selection, so the right click acts like a plain click and drops 8 and
    // 10.
    m_Sheet->OnRButtonDown(3, 9);
    EXPECT_EQ(Selected(), QList<int>{9});
}

TEST_F(SheetSelectionTest, SwitchingBackToTheSameSheetKeepsTheModules)
{
    Click(8, Qt::NoModifier);
    Click(10, Qt::ControlModifier);
    m_Sheet->OnSheetChanged(1, 1);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
    EXPECT_EQ(m_Sheet->GetActiveRow(), 10);
}

} // namespace
