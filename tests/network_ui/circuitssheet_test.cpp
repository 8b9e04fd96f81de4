// The Circuits sheet: which groups and columns its rows call for, and the selection that
// follows the user from the Distribution sheet.
#include "networksheet_support.h"

#include "network/components/termunit.h"

using namespace networksheet_test;

namespace {

class CircuitsSheetTest : public NetworkSheetTest {
protected:
    // A plain "DC_BV" circuit with a terminal unit under the module.
    CDS_HydroMod* Circuit(CDS_HydroMod* parent, int pos, const char* pipe = nullptr)
    {
        CDS_HydroMod* hm = Make(parent, pos, "C", false);
        hm->SetSchemeIDPtr(Ref("DC_BV"), true);
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        if (pipe) {
            hm->CreatePipes(false, ePipePrim);
            hm->GetpCircuitPipe()->SetIDPtr(PipeRef(pipe), false);
        }
        return hm;
    }
    // The Circuits sheet active with every column group expanded.
    void ShowCircuits(CDS_HydroMod* module)
    {
        Build(module);
        ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetCircuits));
        m_Sheet->ExpandAllColumnGroups();
    }
    bool Hidden(int col) { return SSIsColHidden(m_Sheet.get(), col); }
};

TEST_F(CircuitsSheetTest, UnitColumnsFollowTheWaysTheFlowIsGiven)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* direct = Circuit(sub, 1);
    direct->GetpTermUnit()->SetQ(0.5 / 3600, false);
    direct->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
    ShowCircuits(sub);
    for (int col : {CSheetHMCalc::Circ_TuPower, CSheetHMCalc::Circ_TuDT, CSheetHMCalc::Circ_TuSupplyT,
                    CSheetHMCalc::Circ_TuReturnT, CSheetHMCalc::Circ_TuQref, CSheetHMCalc::Circ_TuKv})
        EXPECT_TRUE(Hidden(col)) << col;
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuFlow));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuDp));
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_TuFlow, 5)) << "the flow is typed in";
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_TuDp, 5));

    Circuit(sub, 2)->GetpTermUnit()->SetPTsTr(2000, 70, 50);
    ShowCircuits(sub);
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuPower));
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_TuDT));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuSupplyT));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuReturnT));
}

TEST_F(CircuitsSheetTest, CircuitPipesShowForPlainCircuitsWithTheirCommonSeries)
{
    CDS_HydroMod* modules = Network(0);
    Make(modules, 1, "M1", true);
    Make(modules, 2, "M2", true);
    ShowCircuits(modules);
    for (int col = CSheetHMCalc::Circ_PipeSeries; col <= CSheetHMCalc::Circ_PipeExpand; ++col)
        EXPECT_TRUE(Hidden(col)) << "only modules holding circuits: no circuit pipes, column " << col;

    CDS_HydroMod* sub = Network(0);
    Circuit(sub, 1, "STEEL_GEN_20");
    Circuit(sub, 2, "STEEL_GEN_25");
    ShowCircuits(sub);
    auto* steel = dynamic_cast<CTable*>(Ref("STEEL_GEN").MP);
    ASSERT_TRUE(steel);
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_PipeSeries));
    EXPECT_EQ(Text(CSheetHMCalc::Circ_PipeSize, 1), QStringLiteral("Circuit Pipes\r\n") + steel->GetName());
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_PipeSize, 9).isEmpty());
}

TEST_F(CircuitsSheetTest, FrozenCalculationShowsCircuitPipesAsBoldStaticText)
{
    CDS_HydroMod* sub = Network(0);
    Circuit(sub, 1, "STEEL_GEN_20");
    Circuit(sub, 2, "COPPER_18");
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowCircuits(sub);
    for (int col : {CSheetHMCalc::Circ_PipeSeries, CSheetHMCalc::Circ_PipeSize, CSheetHMCalc::Circ_PipeLength}) {
        EXPECT_EQ(m_Sheet->GetCellType(col, 8), m_Sheet->GetCellType(CSheetHMCalc::Circ_Pos, 8)) << col;
        EXPECT_TRUE(m_Sheet->IsCellBold(col, 8)) << col;
    }
    EXPECT_TRUE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_Name, 8, SSP_EDIT_TEXT)) << "names stay editable";
}

TEST_F(CircuitsSheetTest, BalancingValveGroupShowsForValvesWithAProduct)
{
    CDS_HydroMod* sub = Network(0);
    ShowCircuits(sub);
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_BvName)) << "no valve with a product: no group";

    CDS_HydroMod* c1 = Circuit(sub, 1);
    ASSERT_TRUE(c1->GetpBv());
    c1->GetpBv()->SetIDPtr(Ref("BVT_15"));
    ASSERT_TRUE(c1->GetpBv()->GetIDPtr().MP);
    ShowCircuits(sub);
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_BvName));
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_BvName, 8).isEmpty());
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_BvDpSignal)) << "no row measures by signal";
}

TEST_F(CircuitsSheetTest, OnlyPlainCircuitsTypeTheirUnitsDp)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* circuit = Circuit(sub, 1);
    CDS_HydroMod* module = Circuit(sub, 2);
    module->SetModule(true);
    CDS_HydroMod* bare = Make(sub, 3, "NoScheme", false);
    bare->CreateTermUnit();
    for (CDS_HydroMod* hm : {circuit, module, bare})
        hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
    ShowCircuits(sub);
    EXPECT_TRUE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_TuDp, 8, SSP_EDIT_NUMBER)) << "a circuit types it";
    EXPECT_FALSE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_TuDp, 9, SSP_EDIT_NUMBER)) << "a module computes it";
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_TuDp, 9), 0xFFFFFF);
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_TuDp, 9).isEmpty());
    EXPECT_EQ(Text(CSheetHMCalc::Circ_TuDp, 10), QStringLiteral("-")) << "no scheme category";
}

TEST_F(CircuitsSheetTest, SwitchingTabsCarriesTheSelectedModules)
{
    CDS_HydroMod* sub = Network(4);
    Build(sub);
    m_Sheet->SelectRowAt(8);
    g_Keys = Qt::ControlModifier;
    m_Sheet->SelectRowAt(10);
    g_Keys = Qt::NoModifier;
    const QList<CDS_HydroMod*> chosen = {m_Sheet->GetModuleAtRow(8), m_Sheet->GetModuleAtRow(10)};

    m_Sheet->OnSheetChanged(1, CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(m_Sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
    EXPECT_EQ((QList<CDS_HydroMod*>{m_Sheet->GetModuleAtRow(8), m_Sheet->GetModuleAtRow(10)}), chosen);
    EXPECT_EQ(m_Sheet->GetActiveRow(), 10);

    m_Sheet->OnSheetChanged(CSheetHMCalc::SheetCircuits, 1);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
}

} // namespace
