// The Circuits sheet: which groups and columns its rows call for, the cells of its valves and
// controllers with their footnotes, and the selection that follows the user from the Distribution sheet.
#include "networksheet_support.h"

#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "catalogue/flowchar.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "platform/ui/ssgrid.h"

#include <QDir>

#include <cmath>
#include <map>

using namespace networksheet_test;

namespace {

// The tests read fixed rows: group titles in row 1, header pictures in row 5, the shown module in
// row 6 and its circuits from row 8 on. The circuit at position 2 is therefore read at row 9, and
// footnotes start right after the last circuit.
class CircuitsSheetTest : public NetworkSheetTest {
protected:
    // A plain "DC_BV" circuit with a terminal unit under the module.
    CDS_HydroMod* Circuit(CDS_HydroMod* parent, int pos, const char* pipe = nullptr)
    {
        CDS_HydroMod* hm = Make(parent, pos, "C", false);
        hm->SetSchemeIDPtr(Ref("DC_BV"), true);
        // The scheme is set first and may already have given the circuit its unit, so one is
        // created just when there is none.
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        if (pipe) {
            // The pipes have to be created before the circuit pipe is fetched, because the pointer
            // is used at once to set the size.
            hm->CreatePipes(false, ePipePrim);
            hm->GetpCircuitPipe()->SetIDPtr(PipeRef(pipe), false);
        }
        return hm;
    }
    // The Circuits sheet active with every column group expanded.
    void ShowCircuits(CDS_HydroMod* module)
    {
        // The sheet is built from the model as it stands now, so a test that changes the model
        // calls this again before reading cells.
        Build(module);
        ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetCircuits));
        // With every group expanded, a column that is still hidden is one the rows do not call
        // for, not one folded away in a collapsed group.
        m_Sheet->ExpandAllColumnGroups();
    }
    bool Hidden(int col) { return SSIsColHidden(m_Sheet.get(), col); }
    // A plain circuit of the class and scheme under the module, with its terminal unit.
    CDS_HydroMod* Valved(CDS_HydroMod* parent, int pos, const char* scheme, const char* cls = "CDS_Hm2W")
    {
        // The class name decides what object is made, and a test that casts the result to a
        // derived type relies on it.
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetHMName(QStringLiteral("V%1").arg(pos));
        // Clearing the module flag makes this a plain circuit, which decides which of its cells
        // can be typed in.
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        return hm;
    }
    qintptr Picture(int col, int row)
    {
        CGridCellType type;
        SSGetCellType(m_Sheet.get(), col, row, &type);
        return type.Picture;
    }
    // The grid's handle of a program icon, placed in the unused corner cell.
    qintptr IconHandle(int icon)
    {
        // Going through the same grid gives a handle that can be compared with the ones its cells
        // hold. Each call overwrites the picture left in the corner by the call before.
        m_Sheet->SetPictureFromResource(icon, 1, 1, 1, 1, true);
        return Picture(1, 1);
    }
};

TEST_F(CircuitsSheetTest, UnitColumnsFollowTheWaysTheFlowIsGiven)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* direct = Circuit(sub, 1);
    // Flows are written in m3/h and divided by 3600 for the model's m3/s, so 0.5 becomes about
    // 0.00014.
    direct->GetpTermUnit()->SetQ(0.5 / 3600, false);
    direct->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
    ShowCircuits(sub);
    // The one circuit gives its unit by flow and Dp, so the columns for power, temperatures,
    // reference flow and Kv have no row that needs them.
    for (int col : {CSheetHMCalc::Circ_TuPower, CSheetHMCalc::Circ_TuDT, CSheetHMCalc::Circ_TuSupplyT,
                    CSheetHMCalc::Circ_TuReturnT, CSheetHMCalc::Circ_TuQref, CSheetHMCalc::Circ_TuKv})
        EXPECT_TRUE(Hidden(col)) << col;
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuFlow));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_TuDp));
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_TuFlow, 5)) << "the flow is typed in";
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_TuDp, 5));

    // One row given by power with supply and return temperatures is enough to bring those three
    // columns in. The DT column stays hidden although 70 and 50 imply a difference of 20, because
    // no row is given by it.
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
    // The loop runs over the enum values from the series to the expand column, so it covers every
    // pipe column as long as they stay next to each other.
    for (int col = CSheetHMCalc::Circ_PipeSeries; col <= CSheetHMCalc::Circ_PipeExpand; ++col)
        EXPECT_TRUE(Hidden(col)) << "only modules holding circuits: no circuit pipes, column " << col;

    // Both circuits take sizes of one series, so the series needs no column of its own.
    CDS_HydroMod* sub = Network(0);
    Circuit(sub, 1, "STEEL_GEN_20");
    Circuit(sub, 2, "STEEL_GEN_25");
    ShowCircuits(sub);
    auto* steel = dynamic_cast<CTable*>(Ref("STEEL_GEN").MP);
    ASSERT_TRUE(steel);
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_PipeSeries));
    // The common series is named on a second line of the group title in row 1, in place of the
    // hidden series column.
    EXPECT_EQ(Text(CSheetHMCalc::Circ_PipeSize, 1), QStringLiteral("Circuit Pipes\r\n") + steel->GetName());
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_PipeSize, 9).isEmpty());
}

TEST_F(CircuitsSheetTest, FrozenCalculationShowsCircuitPipesAsBoldStaticText)
{
    CDS_HydroMod* sub = Network(0);
    Circuit(sub, 1, "STEEL_GEN_20");
    // Steel and copper are different series, so there is no common one to move into the title as
    // in the test above, and each row has a series to show.
    Circuit(sub, 2, "COPPER_18");
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowCircuits(sub);
    // The position cell serves as the model of a static cell: a pipe cell with the same type no
    // longer offers a list.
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
    // Checks that the product was found in the catalogue, since the group below is expected
    // because of it.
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
    // All three units get the same 5000 Pa, so the differences between rows 8, 9 and 10 come from
    // the kind of row: a circuit, a module and a circuit without a scheme.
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
    // The simulated Control key makes the second click add row 10 to the selection. It is global
    // state, so it is put back before the tabs are switched.
    g_Keys = Qt::ControlModifier;
    m_Sheet->SelectRowAt(10);
    g_Keys = Qt::NoModifier;
    const QList<CDS_HydroMod*> chosen = {m_Sheet->GetModuleAtRow(8), m_Sheet->GetModuleAtRow(10)};

    // The handler is called directly with the old and the new sheet number, as a click on the tab
    // would lead to.
    m_Sheet->OnSheetChanged(1, CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(m_Sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
    // Equal row numbers alone would not prove that the same modules are selected, so the modules
    // behind the rows are compared as well.
    EXPECT_EQ((QList<CDS_HydroMod*>{m_Sheet->GetModuleAtRow(8), m_Sheet->GetModuleAtRow(10)}), chosen);
    // The row selected last stays the active one.
    EXPECT_EQ(m_Sheet->GetActiveRow(), 10);

    m_Sheet->OnSheetChanged(CSheetHMCalc::SheetCircuits, 1);
    EXPECT_EQ(Selected(), (QList<int>{8, 10}));
}

TEST_F(CircuitsSheetTest, TwoWayCircuitsShowControlValveActuatorAndBalancingValveButNoPump)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_BV1");
    // The helper returns the control valve it has set up, so the actuator is put on the valve that
    // carries the catalogue product.
    CatalogueCv(c, "CV_KV2_15_1")->SetActrIDPtr(Ref("TEA_24NC"));
    c->GetpBv()->SetIDPtr(Ref("BVT_15"));
    ShowCircuits(sub);
    for (int col = CSheetHMCalc::Circ_PumpHead; col <= CSheetHMCalc::Circ_Sep2; ++col)
        EXPECT_TRUE(Hidden(col)) << "a circuit below level 0 has no pump group, column " << col;
    EXPECT_EQ(Text(CSheetHMCalc::Circ_CvName, 8), Name("CV_KV2_15_1"));
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_CvDesc)) << "only catalogue valves";
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_CvPreset)) << "not presettable";
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_CvKvs));
    EXPECT_FALSE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_CvKvs, 5)) << "a catalogue Kvs is not typed";
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_CvKvs, 8).isEmpty()) << "the product's Kvs";
    // A dash stands for an authority that does not apply, as for the pressure independent valve
    // further down, so this valve has to show something else.
    EXPECT_NE(Text(CSheetHMCalc::Circ_CvAuthMin, 8), QStringLiteral("-"));
    EXPECT_EQ(Text(CSheetHMCalc::Circ_ActrName, 8), Name("TEA_24NC"));
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_ActrPowerSupply, 8).isEmpty());
    EXPECT_EQ(Text(CSheetHMCalc::Circ_BvName, 8), Name("BVT_15"));
}

TEST_F(CircuitsSheetTest, EachActuatorRowShowsItsOwnActuatorsSupplyAndSignalsThroughRebuilds)
{
    // Rows of one build share actuators and a rebuild swaps them: no row may show the texts of
    // another row's actuator or of the actuator its circuit had before.
    CDS_HydroMod* sub = Network(0);
    // The valves are kept across the rounds, so the second round changes the actuators of the same
    // circuits and does not start from new ones.
    CDS_HydroMod::CCv* cvs[3];
    for (int pos = 1; pos <= 3; ++pos)
        cvs[pos - 1] = CatalogueCv(Valved(sub, pos, "2WD_BV1"), "CV_KV2_15_1");
    // In the first round rows 1 and 3 share an actuator with another one between them. The second
    // round gives every circuit the other actuator, so a text kept from the row above or from the
    // build before would show up.
    const char* rounds[][3] = {{"TEA_24NC", "EML_S24_3P", "TEA_24NC"}, {"EML_S24_3P", "TEA_24NC", "EML_S24_3P"}};
    for (const auto& round : rounds) {
        for (int i = 0; i < 3; ++i)
            cvs[i]->SetActrIDPtr(Ref(round[i]));
        ShowCircuits(sub);
        // The loop skips rows, so the hits are counted. Without the count the test would pass on a
        // sheet that shows no actuator at all.
        int shown = 0;
        for (int row = 6; row <= SSGetMaxRows(m_Sheet.get()); ++row) {
            CDS_HydroMod* hm = m_Sheet->GetModuleAtRow(row);
            // Positions count from 1, so the circuit at position 2 uses entry 1 of the round. A
            // row without a module gives -1 and is skipped, as is a row whose actuator cell is
            // empty.
            const int i = hm ? hm->GetPos() - 1 : -1;
            if (i < 0 || i > 2 || Text(CSheetHMCalc::Circ_ActrName, row).isEmpty())
                continue;
            // The expected supply and signal texts come straight from the catalogue product,
            // independent of what the sheet has written.
            const auto* actuator = dynamic_cast<const CDB_ElectroActuator*>(Ref(round[i]).MP);
            ASSERT_NE(actuator, nullptr) << round[i];
            EXPECT_EQ(Text(CSheetHMCalc::Circ_ActrName, row), Name(round[i])) << "row " << row;
            EXPECT_EQ(Text(CSheetHMCalc::Circ_ActrPowerSupply, row), actuator->GetPowerSupplyStr()) << "row " << row;
            EXPECT_EQ(Text(CSheetHMCalc::Circ_ActrInputSignal, row), actuator->GetSignalsStr(true)) << "row " << row;
            ++shown;
        }
        EXPECT_EQ(shown, 3) << "one actuator row per circuit";
    }
    // If both actuators had the same signal text, a mix-up between rows could not be seen in that
    // column.
    const auto* thermal = dynamic_cast<const CDB_ElectroActuator*>(Ref("TEA_24NC").MP);
    const auto* motor = dynamic_cast<const CDB_ElectroActuator*>(Ref("EML_S24_3P").MP);
    ASSERT_TRUE(thermal && motor);
    EXPECT_NE(thermal->GetSignalsStr(true), motor->GetSignalsStr(true)) << "the two actuators must tell apart";
}

TEST_F(CircuitsSheetTest, GroupTitlesAlternateOverTheShownGroupsOnly)
{
    // In decimal the channels are 180 and 135, the two greys whose pixels the rendering test
    // counts.
    constexpr quint32 light = 0xB4B4B4, grey = 0x878787;
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* plain = Circuit(sub, 1);
    plain->GetpBv()->SetIDPtr(Ref("BVT_15"));
    ShowCircuits(sub);
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_TuDesc, 1), light);
    // The unit group is light, so the next shown group is grey.
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_BvName, 1), grey) << "no control valve: the next group follows";

    // With the control valve and actuator groups added, the titles run light, grey, light, grey.
    // The balancing valve group has moved by two places and so keeps its grey.
    CatalogueCv(Valved(sub, 2, "2WD_BV1"), "CV_KV2_15_1")->SetActrIDPtr(Ref("TEA_24NC"));
    ShowCircuits(sub);
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_CvName, 1), grey);
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_ActrName, 1), light);
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Circ_BvName, 1), grey);
    EXPECT_NE(m_Sheet->GetBackColor(CSheetHMCalc::Circ_Name, 1), light) << "the Circuit group keeps its plain grey";
}

TEST_F(CircuitsSheetTest, ValveCoefficientTitlesFollowTheUsersUnit)
{
    CDS_HydroMod* sub = Network(0);
    CatalogueCv(Valved(sub, 1, "2WD_BV1"), "CV_KV2_15_1");
    // The rebuild is handed over as a callable, so the shared helper can build the sheet itself
    // when it needs to. The two columns are the ones whose titles it checks.
    ExpectValveCoefficientTitles([&] { ShowCircuits(sub); }, CSheetHMCalc::Circ_CvKvsMax, CSheetHMCalc::Circ_CvKvs);
}

TEST_F(CircuitsSheetTest, NonCatalogueValveKeepsItsDescriptionEditableAndItsKvsTypedUnlessFrozen)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod::CCv* cv = Valved(sub, 1, "2WD_BV1")->GetpCV();
    // With this flag off the valve counts as one from outside the catalogue, so its description
    // and Kvs are the user's own entries.
    cv->SetKelCv(false);
    cv->SetDescription(QStringLiteral("Own valve"));
    cv->SetKvs(2.5);
    ShowCircuits(sub);
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_CvName));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_CvDesc));
    // The picture in header row 5 marks a column whose values can be entered by hand. For a
    // catalogue valve the same cell has none.
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_CvKvs, 5)) << "pick or type the Kvs";
    EXPECT_EQ(m_Sheet->GetCellType(CSheetHMCalc::Circ_CvKvs, 8), int(SS_TYPE_COMBOBOX));
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_ActrName)) << "no actuator outside the catalogue";

    // Freezing takes away the entry that would change the calculation, the Kvs, but leaves the
    // description, which is mere text.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowCircuits(sub);
    EXPECT_NE(m_Sheet->GetCellType(CSheetHMCalc::Circ_CvKvs, 8), int(SS_TYPE_COMBOBOX));
    EXPECT_TRUE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_CvDesc, 8, SSP_EDIT_TEXT))
        << "the description stays editable";
    EXPECT_EQ(Text(CSheetHMCalc::Circ_CvDesc, 8), QStringLiteral("Own valve"));
}

TEST_F(CircuitsSheetTest, PressureIndependentValveShowsItsFcAndNoAuthorities)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_PICV");
    CatalogueCv(c, "PICV_PI_15")->SetSetting(2);
    ShowCircuits(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Circ_CvAuthMin, 8), QStringLiteral("-"));
    EXPECT_EQ(Text(CSheetHMCalc::Circ_CvAuth, 8), QStringLiteral("-"));
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_CvFc, 8).isEmpty());
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_CvDp, 8).isEmpty()) << "its Dp is held, not taken";
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_CvPreset));
    EXPECT_TRUE(Hidden(CSheetHMCalc::Circ_CvKvs)) << "presettable: no Kvs columns";
}

TEST_F(CircuitsSheetTest, FullyOpenSettingsShareOneFootnoteBelowTheRows)
{
    CDS_HydroMod* sub = Network(0);
    for (int pos = 1; pos <= 3; ++pos) {
        CDS_HydroMod::CBV* bv = Circuit(sub, pos)->GetpBv();
        bv->SetIDPtr(Ref("BVT_15"));
        // Positions 1 and 2 get a setting of 1000, which the sheet reports as fully open, and
        // position 3 gets 1, which it does not. Rows 8 and 9 should thus share remark (1) and row
        // 10 carry none.
        bv->SetSetting(pos < 3 ? 1000 : 1);
    }
    ShowCircuits(sub);
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_BvPreset, 8).endsWith(QStringLiteral(" (1)")))
        << Text(CSheetHMCalc::Circ_BvPreset, 8).toStdString();
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_BvPreset, 9).endsWith(QStringLiteral(" (1)")));
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_BvPreset, 10).contains(u'(')) << "not fully open";
    // Three circuits take rows 8 to 10, so the first footnote stands in row 11.
    const int footnote = 11;
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_Name, footnote).startsWith(QStringLiteral("(1) ")))
        << Text(CSheetHMCalc::Circ_Name, footnote).toStdString();
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_Name, footnote + 1).isEmpty()) << "one line for one remark";
}

TEST_F(CircuitsSheetTest, DpControllerShowsItsRangeAndDpsAndAFullyOpenSettingAsFootnote)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_DP11");
    c->GetpTermUnit()->SetQ(0.2 / 3600, false);
    c->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
    // The controller has to come with the scheme, as nothing here creates one. The test stops if
    // it is absent, because the next line uses the pointer.
    ASSERT_TRUE(c->GetpDpC());
    c->GetpDpC()->SetIDPtr(Ref("DPC_DS15_A"));
    ShowCircuits(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Circ_DpCName, 8), Name("DPC_DS15_A"));
    for (int col : {CSheetHMCalc::Circ_DpCDplRange, CSheetHMCalc::Circ_DpCPreset, CSheetHMCalc::Circ_DpCDp,
                    CSheetHMCalc::Circ_DpCDpl, CSheetHMCalc::Circ_DpCDpMin})
        EXPECT_FALSE(Text(col, 8).isEmpty()) << col;

    // A stabilised Dp above the controller's range sets it fully open.
    c->GetpTermUnit()->SetDp(etudpDp, 2e6, 0, false);
    bool fullyOpen = false;
    // The controller itself says whether 2e6 Pa sets it fully open and gives the expected text, so
    // the test holds no setting of its own that would change with the catalogue.
    const QString setting = c->GetpDpC()->GetSettingStr(&fullyOpen);
    ASSERT_TRUE(fullyOpen) << setting.toStdString();
    ShowCircuits(sub);
    // The sheet adds the remark number to the controller's own text. With a single circuit in row
    // 8 the footnote follows in row 9.
    EXPECT_EQ(Text(CSheetHMCalc::Circ_DpCPreset, 8), setting + QStringLiteral(" (1)"));
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_Name, 9).startsWith(QStringLiteral("(1) ")));
}

// The controller's setting reads as every other setting does, at its characteristic's decimals
// (a plain number would print every digit of the computed setting), over a range of stabilised Dps.
TEST_F(CircuitsSheetTest, DpControllerSettingHasItsCharacteristicsDecimals)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_DP11");
    c->GetpTermUnit()->SetQ(0.2 / 3600, false);
    ASSERT_TRUE(c->GetpDpC());
    c->GetpDpC()->SetIDPtr(Ref("DPC_DS15_A"));
    const CDB_DpController* product = c->GetpDpC()->GetDpController();
    ASSERT_TRUE(product && product->GetDpCCharacteristic());
    // The number of decimals is read from the product's characteristic, so the limit below follows
    // the catalogue.
    const int decimals = product->GetDpCCharacteristic()->GetSettingDecimals();
    int uneven = 0;
    for (double dp : {5000.0, 7300.0, 11700.0, 16100.0, 23900.0}) {
        c->GetpTermUnit()->SetDp(etudpDp, dp, 0, false);
        ShowCircuits(sub);
        bool fullyOpen = false;
        c->GetpDpC()->GetSettingStr(&fullyOpen);
        // A fully open setting carries the remark number after its value, and those characters
        // would be counted as decimals below.
        if (fullyOpen)
            continue; // a footnote of its own
        const QString shown = Text(CSheetHMCalc::Circ_DpCPreset, 8);
        const double setting = c->GetpDpC()->GetSettingFromDpL();
        // Counts the settings that do not fit in two decimals: 1.234 rounds to 1.23 and counts,
        // 1.25 does not. At least one is needed, or a sheet printing all digits could pass
        // unnoticed.
        if (setting != std::round(setting * 100) / 100)
            ++uneven;
        const qsizetype point = shown.indexOf(u'.');
        // The digits after the point are counted from the text: "1.25" has length 4 and its point
        // at index 1, which gives 2. Without a point the count is 0, and one decimal is allowed
        // even where the characteristic has none.
        EXPECT_LE(point < 0 ? 0 : shown.size() - point - 1, std::max(decimals, 1))
            << dp << " Pa: " << shown.toStdString();
        double read = 0;
        // A result of 2 is what a complete reading gives, so text that is not a plain number stops
        // the test here.
        ASSERT_EQ(ReadDoubleText(shown, read), 2) << shown.toStdString();
        // Rounding to one decimal moves a value by at most 0.05, and the extra 0.001 absorbs
        // floating-point error.
        EXPECT_NEAR(read, setting, 0.051) << dp;
    }
    EXPECT_GT(uneven, 0) << "some setting has more digits than shown";
}

// A flow outside the Dp controller's range reads red in the unit's flow column, whether the
// flow is typed (a circuit) or computed (its module's row); a flow inside it does not.
TEST_F(CircuitsSheetTest, FlowOutsideTheControllersRangeIsRed)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_DP11");
    c->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
    ASSERT_TRUE(c->GetpDpC());
    c->GetpDpC()->SetIDPtr(Ref("DPC_DS15_A"));
    const quint32 red = CSheetHMCalc::kNormalPalette.m_crTextRed;
    struct SCase {
        double flow; // m3/h
        int bits;    // the validity bits the flow gives
    };
    // One flow lies inside the range, 40 m3/h is too high and sets bit 0x4, and 0.0005 m3/h is too
    // low and sets bit 0x2.
    for (const SCase& t : {SCase{0.2, 0}, SCase{40.0, 0x4}, SCase{0.0005, 0x2}}) {
        c->GetpTermUnit()->SetQ(t.flow / 3600, false);
        ShowCircuits(sub);
        // The mask 0x6 keeps the two flow bits and ignores other validity findings. The model is
        // checked first, so a wrong colour below points to the sheet and not to the calculation.
        ASSERT_EQ(c->CheckValidity() & 0x6, t.bits) << t.flow;
        // Comparing two truth values tests both directions: red when a bit is set, and not red
        // when none is.
        EXPECT_EQ(m_Sheet->GetForeColor(CSheetHMCalc::Circ_TuFlow, 8) == red, t.bits != 0) << t.flow;
        EXPECT_NE(m_Sheet->GetForeColor(CSheetHMCalc::Circ_TuDp, 8), red) << "only the flow";
    }
}

TEST_F(CircuitsSheetTest, ShutOffAndBypassChoicesShowTheirIcons)
{
    CDS_HydroMod* sub = Network(0);
    // The casts rely on the class names given to the helper, which are the 2-way class by default
    // and the 3-way class named here.
    auto* twoWay = static_cast<CDS_Hm2W*>(Valved(sub, 1, "2WD_BV1"));
    auto* threeWay = static_cast<CDS_Hm3W*>(Valved(sub, 2, "3WD_BV1", "CDS_Hm3W"));
    threeWay->GetpBypBv()->SetIDPtr(Ref("BVT_15"));
    const struct {
        int mode, icon;
    } cases[] = {{-1, kHMIconStateBad}, {0, kHMIconStateNone}, {1, kHMIconStateOk}};
    for (const auto& c : cases) {
        threeWay->SetBypassBvMode(c.mode);
        ShowCircuits(sub);
        // The handle is fetched after the rebuild, from the grid as it now stands, and the corner
        // cell it writes to is not among the cells compared.
        const qintptr expected = IconHandle(c.icon);
        // Zero means no picture, so an icon that failed to load would otherwise match an empty
        // cell.
        ASSERT_NE(expected, 0);
        EXPECT_EQ(Picture(CSheetHMCalc::Circ_BypChoice, 9), expected) << c.mode;
        EXPECT_EQ(Picture(CSheetHMCalc::Circ_BypChoice, 8), 0) << "a 2-way circuit has no bypass";
    }
    // The shut-off choice is not set by the test, so the expected icon is taken from what the
    // circuit itself reports.
    EXPECT_EQ(Picture(CSheetHMCalc::Circ_SvChoice, 8),
              IconHandle(twoWay->IsSvUsed() ? kHMIconStateOk : kHMIconStateNone));
    EXPECT_EQ(Text(CSheetHMCalc::Circ_BypName, 9), Name("BVT_15"));
}

TEST_F(CircuitsSheetTest, BalancingValveDpColumnsFollowWhetherTheyMeasureBySignal)
{
    // A Dp column is hidden when no row uses it: two signal-measuring valves hide the plain
    // column, two others hide the signal column, and one of each keeps both.
    const struct {
        const char *first, *second;
        bool dpHidden, signalHidden;
    } cases[] = {
        {"FOT_15", "FOT_15", true, false}, {"FOT_15", "BVT_15", false, false}, {"BVT_15", "BVT_15", false, true}};
    CDS_HydroMod* root = Make(nullptr, 1, "Root", true);
    int pos = 0;
    for (const auto& c : cases) {
        // Each case gets a module of its own at the next position under the root, so valves of an
        // earlier case are not on the sheet being shown.
        CDS_HydroMod* sub = Make(root, ++pos, "Sub", true);
        const char* products[] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            CDS_HydroMod::CBV* bv = Circuit(sub, i + 1)->GetpBv();
            bv->SetIDPtr(Ref(products[i]));
            bv->SetQ(0.3 / 3600);
        }
        ShowCircuits(sub);
        EXPECT_EQ(Hidden(CSheetHMCalc::Circ_BvDp), c.dpHidden) << c.first << " " << c.second;
        EXPECT_EQ(Hidden(CSheetHMCalc::Circ_BvDpSignal), c.signalHidden) << c.first << " " << c.second;
    }
}

TEST_F(CircuitsSheetTest, PumpHeadIsTypedOnTheRootModuleAndBoldWhenFrozen)
{
    // Without a parent the module is at level 0, where the pump group is shown. The pump comes
    // with the scheme, which the assertion confirms before its fields are written.
    CDS_HydroMod* root = Make(nullptr, 1, "Root", true);
    root->SetSchemeIDPtr(Ref("PUMP"), true);
    root->CreateTermUnit();
    ASSERT_TRUE(root->HasPump());
    // The head and the minimum head are set directly in Pa, without a calculation, so the cells
    // have values to show.
    root->GetpPump()->m_dHpump = 30000;
    root->GetpPump()->m_dHmin = 12000;
    Circuit(root, 1);
    ShowCircuits(root);
    EXPECT_FALSE(Hidden(CSheetHMCalc::Circ_PumpHead));
    EXPECT_TRUE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_PumpHead, 5));
    // Row 6 is the root module's own row, while its circuit is in row 8, where the head must stay
    // empty.
    EXPECT_TRUE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_PumpHead, 6, SSP_EDIT_NUMBER));
    EXPECT_FALSE(Text(CSheetHMCalc::Circ_PumpHMin, 6).isEmpty());
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_PumpHead, 8).isEmpty()) << "only the level-0 module has the pump";

    // The same network is shown again after the freeze, so the lost entry and the bold text come
    // from the freeze alone.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowCircuits(root);
    EXPECT_FALSE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_PumpHead, 6, SSP_EDIT_NUMBER));
    EXPECT_TRUE(m_Sheet->IsCellBold(CSheetHMCalc::Circ_PumpHead, 6));
    EXPECT_FALSE(m_Sheet->IsPictureCell(CSheetHMCalc::Circ_PumpHead, 5));
}

TEST_F(CircuitsSheetTest, FrozenCalculationShowsValveListsAsBoldStaticText)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* c = Valved(sub, 1, "2WD_BV1");
    CatalogueCv(c, "CV_KV2_15_1")->SetActrIDPtr(Ref("TEA_24NC"));
    c->GetpBv()->SetIDPtr(Ref("BVT_15"));
    // The freeze is set before the sheet is built, because the build decides whether a cell
    // becomes a list or static text.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowCircuits(sub);
    for (int col : {CSheetHMCalc::Circ_CvName, CSheetHMCalc::Circ_ActrName, CSheetHMCalc::Circ_BvName}) {
        // Static cells must still show the names: a cell that is no list but is empty would mean
        // the choice was lost and not just locked.
        EXPECT_NE(m_Sheet->GetCellType(col, 8), int(SS_TYPE_COMBOBOX)) << col;
        EXPECT_FALSE(Text(col, 8).isEmpty()) << col;
        EXPECT_FALSE(m_Sheet->IsPictureCell(col, 5)) << col;
    }
    EXPECT_TRUE(m_Sheet->IsCellBold(CSheetHMCalc::Circ_BvName, 8));
}

TEST_F(CircuitsSheetTest, RenderedMixedSheetShowsAlternatingGroupTitlesAndTheFootnote)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* valved = Valved(sub, 1, "2WD_BV1");
    CatalogueCv(valved, "CV_KV2_15_1")->SetActrIDPtr(Ref("TEA_24NC"));
    valved->GetpBv()->SetIDPtr(Ref("BVT_15"));
    // A fully open setting is needed to get a footnote. With circuits in rows 8 and 9 it is
    // written in row 10.
    valved->GetpBv()->SetSetting(1000);
    // The second circuit has a balancing valve but no control valve, which makes the sheet a mixed
    // one.
    Circuit(sub, 2)->GetpBv()->SetIDPtr(Ref("BVT_15"));
    ShowCircuits(sub);
    m_Sheet->show();
    const QImage image = m_Sheet->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is left in the temporary folder for looking at. The result of saving is not
    // checked, so a failed write does not fail the test.
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-circuits.png")));
    QRect titles, footnote;
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Circ_TuDesc, 1, &titles));
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Circ_Name, 10, &footnote));
    const auto count = [&](const QRect& area, auto&& pick) { return CountPixels(image, area, pick); };
    // The band spans the image's whole width at the height of the title row, so it takes in all
    // titles whichever columns they cover.
    const QRect groupRows(0, titles.top(), image.width(), titles.height());
    // Pixels must match the title colour exactly, so blended edges of letters do not count. The
    // limit of 500 asks for a filled area and not a few stray pixels.
    EXPECT_GT(count(groupRows, [](QColor c) { return c == QColor(180, 180, 180); }), 500) << "Unit, Actuator";
    EXPECT_GT(count(groupRows, [](QColor c) { return c == QColor(135, 135, 135); }), 500)
        << "Control Valve, Balancing valve";
    // A lightness under 100 picks the dark pixels of written text, so an empty row stays at or
    // below the limit of 10.
    EXPECT_GT(count(footnote, [](QColor c) { return c.lightness() < 100; }), 10) << "the footnote line is written";
    EXPECT_TRUE(Text(CSheetHMCalc::Circ_Name, 10).startsWith(QStringLiteral("(1) ")));
}

TEST_F(CircuitsSheetTest, DefaultColumnWidthsHoldForEveryColumnUpToThePointer)
{
    ShowCircuits(Network(1));
    std::map<int, std::map<int, int>> widths;
    m_Sheet->GetColumnWidths(widths);
    const std::map<int, int>& circuits = widths[CSheetHMCalc::SheetCircuits];
    // The number is checked before single columns are looked up, as an added or dropped default
    // would change it.
    ASSERT_EQ(circuits.size(), 68u);
    // Columns on both sides of the control-valve group, where a missing entry would shift the rest.
    const std::pair<int, double> cases[] = {{21, 15}, {28, 6},  {29, 7},  {30, 7},  {31, 0.8}, {34, 20},
                                            {44, 15}, {53, 0.8}, {58, 18}, {64, 1.5}, {65, 15}, {68, 0.8}};
    // Both sides are in the grid's logical units: the default is converted by the grid's own
    // function, so the comparison does not depend on font metrics. A column absent from the map
    // makes the lookup throw and fails the test.
    for (const auto& [col, width] : cases)
        EXPECT_EQ(circuits.at(col), SSColWidthToLogUnits(m_Sheet.get(), width)) << col;
}

} // namespace

// A network computed as the program does, read off the sheets as a designer rebuilds it: on the
// Circuits sheet each circuit's Dps add up to the head it needs (its valve fully open) with its
// connection fittings included, and the index circuit's to its available head; on the
// Distribution sheet each circuit's available head is the next one's plus that one's pipe and
// the straight tee between them.
TEST_F(CircuitsSheetTest, EachRowAddsUpToTheHeadItsCircuitNeedsWithItsConnectionTees)
{
    CDS_HydroMod* sub = Network(0);
    std::vector<CDS_HydroMod*> circuits;
    for (int pos = 1; pos <= 3; ++pos) {
        // The temporary byte array lives until the end of the whole statement, so the pointer to
        // the name stays valid throughout the call.
        CDS_HydroMod* c = Make(sub, pos, QStringLiteral("A.%1").arg(pos).toLatin1().constData(), false, "STEEL_GEN_20");
        c->SetSchemeIDPtr(Ref("DC_BV"), true);
        if (!c->GetpTermUnit())
            c->CreateTermUnit();
        c->GetpTermUnit()->SetQ(0.4 / 3600, false);
        // The units need 6000, 7000 and 8000 Pa at the same flow, so the rows differ and a value
        // read from a wrong row shows up in the sums.
        c->GetpTermUnit()->SetDp(etudpDp, 5000.0 + 1000.0 * pos, 0, false);
        c->CreatePipes(false, ePipePrim);
        c->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_15"), false);
        c->GetpCircuitPipe()->SetLength(8.0, false);
        c->GetpDistrSupplyPipe()->SetLength(12.0, false);
        c->SetInitialized(true);
        circuits.push_back(c);
    }
    // The circuits, their module and its parent are all marked before the one calculation, which
    // then runs on finished input.
    sub->SetInitialized(true);
    sub->GetParentModule()->SetInitialized(true);
    sub->ComputeAll();

    // A cell's pressure in Pa, from the text shown in the user's unit; 0 for none.
    const auto pa = [&](int col, int row) {
        // The value is read from the sheet that is active, so the caller must switch to the right
        // sheet first. An empty cell, a dash or unreadable text gives 0, which is why Dps that
        // must exist are also checked to be above 0.
        const QString text = Text(col, row);
        double v = 0;
        return text.isEmpty() || text == QLatin1String("-") || ReadDoubleText(text, v) != 2
            ? 0.0
            : ConvertUserToSI(PHYS_DIFFPRESS, v);
    };
    // The connection fitting's name on the segment, as the catalogue describes it.
    const auto fittingName = [](const CPipes* pipe, const char* id) {
        // The first fitting on the pipe has to carry the expected ID, otherwise an empty name is
        // returned. Callers test for that, because every text contains the empty string.
        CPipeSingularity entry;
        const bool found = pipe && pipe->FindSingularity(0, &entry) && entry.m_SingularityIDPtr.ID == QLatin1String(id);
        return found ? entry.GetDescription() : QString();
    };
    const auto rowOf = [&](const CDS_HydroMod* c) {
        for (int row = CSheetHMCalc::kFirstModuleRow; row <= SSGetMaxRows(m_Sheet.get()); ++row)
            if (m_Sheet->GetModuleAtRow(row) == c)
                return row;
        // No module stands in row 0, so it means the circuit was not found, and the loop below
        // stops on it.
        return 0;
    };
    ShowCircuits(sub);
    const CDS_HydroMod* index = nullptr;
    for (CDS_HydroMod* c : circuits) {
        const int row = rowOf(c);
        ASSERT_GT(row, 0);
        const std::string name = c->GetHMName().toStdString();
        // The circuits before the last one branch off through a tee each way, the last one bends.
        const QString fitting = fittingName(c->GetpCircuitPipe(), c->GetPos() < 3 ? "TEE_DZA" : "ELBOW_90");
        const QString shown = Text(CSheetHMCalc::Circ_AccDescription, row);
        EXPECT_TRUE(!fitting.isEmpty() && shown.contains(fitting)) << name << ": " << shown.toStdString();
        const double fittings = pa(CSheetHMCalc::Circ_AccDp, row);
        EXPECT_GT(fittings, 0.0) << name;
        // This is everything in the circuit except the balancing valve: the unit, the pipes and
        // the fittings. It is kept apart because the valve is added once fully open and once at
        // its actual Dp.
        const double rest = pa(CSheetHMCalc::Circ_TuDp, row) + pa(CSheetHMCalc::Circ_PipeDp, row) + fittings;
        // The terms are rounded texts from the sheet while the needed head comes unrounded from
        // the model, so the sum may be off by up to 3 Pa.
        EXPECT_NEAR(rest + pa(CSheetHMCalc::Circ_BvDpFullOpen, row), c->GetHNeeded(), 3.0) << name << ": Hmin";
        if (c->IsCirIndex()) {
            index = c;
            ShowCircuits(sub);
            // The valve's Dp is read while the Circuits sheet is still active, since the available
            // head stands on the other sheet. Afterwards the Circuits sheet is shown again for the
            // next circuit.
            const double valve = pa(CSheetHMCalc::Circ_BvDp, row);
            ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));
            EXPECT_NEAR(rest + valve, pa(CSheetHMCalc::Dist_HAvail, row), 3.0) << name << ": the index circuit";
            ShowCircuits(sub);
        }
    }
    // Without an index circuit the comparison with the available head would have been skipped
    // silently.
    ASSERT_TRUE(index);

    ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));
    m_Sheet->ExpandAllColumnGroups();
    // Neighbours are compared in pairs, for three circuits 1 with 2 and 2 with 3. Writing the
    // bound as i + 1 keeps the unsigned arithmetic from wrapping and leaves out the last circuit,
    // which has no next one.
    for (size_t i = 0; i + 1 < circuits.size(); ++i) {
        const int row = rowOf(circuits[i]), next = rowOf(circuits[i + 1]);
        const std::string name = circuits[i]->GetHMName().toStdString();
        const QString shown = Text(CSheetHMCalc::Dist_SupplyAccDescription, row);
        const QString fitting = fittingName(circuits[i]->GetpDistrSupplyPipe(), "TEE_DZB");
        EXPECT_TRUE(!fitting.isEmpty() && shown.contains(fitting)) << name << ": " << shown.toStdString();
        const double tee = pa(CSheetHMCalc::Dist_SupplyAccDp, row);
        EXPECT_GT(tee, 0.0) << name;
        // The pipe between two circuits belongs to the next one and the tee to this one, so the
        // pipe's Dp is read from the next row and the tee's from this row.
        EXPECT_NEAR(pa(CSheetHMCalc::Dist_HAvail, row),
                    pa(CSheetHMCalc::Dist_HAvail, next) + pa(CSheetHMCalc::Dist_SupplyDp, next) + tee, 3.0)
            << name;
    }
    EXPECT_EQ(Text(CSheetHMCalc::Dist_SupplyAccDescription, rowOf(circuits.back())), QStringLiteral("-"))
        << "the last circuit's supply ends there";
}
