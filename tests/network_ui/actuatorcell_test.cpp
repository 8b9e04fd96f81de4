// The actuator cell of the Circuits sheet opens the tools' actuator pop-up through the shell's
// opener, and the pop-up's closing recomputes the module's network.

#include "networksheet_support.h"

#include "app/componentdialogs.h"

namespace {

using networksheet_test::SheetEditingTest;

class ActuatorCellTest : public SheetEditingTest {
protected:
    void TearDown() override
    {
        RegisterActuatorPopupOpener({});
        SheetEditingTest::TearDown();
    }
    void DropDown(int col, int row)
    {
        CGridCellNotify open;
        open.Col = col;
        open.Row = row;
        emit m_Sheet->DropDown(open);
    }
};

TEST_F(ActuatorCellTest, TheCellOpensThePopupForItsModuleAndItsClosingRecomputes)
{
    struct Call {
        CSSheet* grid;
        CDS_HydroMod* module;
        int col, row;
    };
    QList<Call> calls;
    RegisterActuatorPopupOpener([&](CSSheet* grid, CDS_HydroMod* module, int col, int row) {
        calls.append({grid, module, col, row});
    });
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, CSheetHMCalc::SheetCircuits);
    DropDown(CSheetHMCalc::Circ_ActrName, kFirstChild + 1);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].grid, m_Sheet.get());
    EXPECT_EQ(calls[0].module, Row(kFirstChild + 1));
    EXPECT_EQ(QPoint(calls[0].col, calls[0].row), QPoint(CSheetHMCalc::Circ_ActrName, kFirstChild + 1));
    EXPECT_TRUE(m_pBoxes->boxes.isEmpty());

    m_Refresh.ids.clear();
    QWidget popup;
    m_Sheet->OnSpreadComboClosed(&popup, true);
    Deliver();
    EXPECT_EQ(m_Refresh.ids, QStringList{sub->GetID()}) << "recomputed, the sheet is built again";
}

} // namespace
