// The actuator cells of the Circuits and Inj. circ. sheets open the tools' actuator pop-up through the shell's
// opener, and the pop-up's closing recomputes the module's network.

#include "networksheet_support.h"

#include "app/componentdialogs.h"

namespace {

using networksheet_test::SheetEditingTest;

// Each test drives the cell through the grid's own signal and looks at what reaches the registered
// opener, so no real pop-up has to appear.
class ActuatorCellTest : public SheetEditingTest {
protected:
    void TearDown() override
    {
        // The opener a test registers captures that test's locals by reference, so it is replaced
        // by an empty one before the base fixture is torn down.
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
    const struct {
        int sheet, col;
        bool injection;
    } cases[] = {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_ActrName, false},
                 {CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_ActrName, true}};
    for (const auto& c : cases) {
        // The list is new for each case, so the count of one below cannot include a call from the
        // other sheet.
        QList<Call> calls;
        RegisterActuatorPopupOpener([&](CSSheet* grid, CDS_HydroMod* module, int col, int row) {
            calls.append({grid, module, col, row});
        });
        CDS_HydroMod* sub = c.injection ? Injections() : TwoCircuits();
        Show(sub, c.sheet);
        DropDown(c.col, kFirstChild + 1);
        ASSERT_EQ(calls.size(), 1) << c.sheet;
        EXPECT_EQ(calls[0].grid, m_Sheet.get());
        EXPECT_EQ(calls[0].module, Row(kFirstChild + 1));
        EXPECT_EQ(QPoint(calls[0].col, calls[0].row), QPoint(c.col, kFirstChild + 1));
        EXPECT_TRUE(m_pBoxes->boxes.isEmpty());

        // IDs gathered while the sheet was being built are dropped, so what is compared below
        // comes from the closing alone.
        m_Refresh.ids.clear();
        QWidget popup;
        m_Sheet->OnSpreadComboClosed(&popup, true);
        Deliver();
        EXPECT_EQ(m_Refresh.ids, QStringList{sub->GetID()}) << "recomputed, the sheet is built again";
    }
}

} // namespace
