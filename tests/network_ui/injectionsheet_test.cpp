// The Inj. circ. sheet: when it appears, its rows and their order, which groups and columns its
// circuits call for, its markers, the cells of the secondary control valve and temperatures, the
// printed accessories, a rendered tab, and the edits a user makes in it.
#include "networksheet_support.h"

#include "catalogue/actuator.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/product.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "platform/ui/ssgrid.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <QDir>

using namespace networksheet_test;

namespace {

using S = CSheetHMCalc;
// The shown module takes row 6 and a spacer row 7. On screen each child has one row, so the child
// at index n stands at kChild + n, and the second one is in row 9.
constexpr int kChild = 8; // the first child's row
// The lighter of the two greys that the group titles in row 1 alternate between. 0xB4 is 180, the
// same grey the rendered-tab test counts as QColor(180, 180, 180).
constexpr quint32 kLightTitle = 0xB4B4B4;

// Builds networks with injection circuits and shows them on the sheet. The tests read cells,
// colours and hidden columns by row and column, so the order in which circuits are added and their
// positions decide which row a check must look at.
class InjectionSheetTest : public NetworkSheetTest {
protected:
    // An injection circuit under the parent: a terminal unit of 0.9 m3/h and 10 kPa, circuit and
    // secondary pipes of the size, 5 m each. The default kind mixes on its secondary side, where
    // its control valve stands.
    CDS_HydroMod* Injection(CDS_HydroMod* parent, int pos, const char* scheme = "3WINJ_MIX",
                            const char* cls = "CDS_Hm3WInj", const char* pipe = "STEEL_GEN_20")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetHMName(QStringLiteral("I%1").arg(pos));
        // As a plain circuit its unit flow is an input and the cell can be edited. Tests that need
        // a computed unit call SetModule(true) on the returned circuit afterwards.
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        // The circuit may already have a terminal unit at this point; one is created only when it
        // is missing, because the next lines use the pointer unchecked.
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        // Flows are held in m3/s, so 0.9 m3/h is passed as 0.9 / 3600 = 0.00025.
        hm->GetpTermUnit()->SetQ(0.9 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 10000, 0, false);
        // The pipes must exist before the loop below, which dereferences the circuit and the
        // secondary pipe without a check.
        hm->CreatePipes(false, ePipePrim | ePipeSec);
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpSecondaryPipe()}) {
            p->SetIDPtr(PipeRef(pipe), false);
            p->SetLength(5, false);
        }
        return hm;
    }
    // Its control valve given by a Kvs.
    CDS_HydroMod::CCv* KvsCv(CDS_HydroMod* hm, double kvs = 2.5)
    {
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        // Takes the valve out of the catalogue, so that its own description and Kvs describe it.
        // The sheet then fills the valve description column instead of the name column and shows
        // no actuator.
        cv->SetKelCv(false);
        cv->SetDescription(QStringLiteral("Own valve"));
        cv->SetKvs(kvs);
        return cv;
    }
    // The Inj. circ. sheet active with every column group expanded.
    void ShowInjection(CDS_HydroMod* module, bool print = false)
    {
        // Everything the sheet shows is built here from the module's present state. A test that
        // changes the network or the project settings afterwards has to call ShowInjection again
        // before it reads cells.
        m_Sheet->InitForModule(module, print, 0, false);
        // A failed ASSERT returns from this helper only. The test is marked as failed, but its
        // remaining lines still run.
        ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(S::SheetInjection)));
        // With every group open, a column that is still hidden is one the circuits do not call
        // for, not one folded away. The Hidden() checks depend on this.
        m_Sheet->ExpandAllColumnGroups();
    }
    bool Hidden(int col) { return SSIsColHidden(m_Sheet.get(), col); }
    bool InjectionTabShown() { return SSGetSheetVisible(m_Sheet.get(), m_Sheet->GetGridSheet(S::SheetInjection)); }
    // The module "Sub" with two injection circuits with catalogue valves and secondary
    // balancing valves.
    CDS_HydroMod* TwoInjections()
    {
        // Network(n) brings n plain circuits of its own. With 0 the two injection circuits are the
        // only children and take rows 8 and 9.
        CDS_HydroMod* sub = Network(0);
        for (int pos = 1; pos <= 2; ++pos) {
            CDS_HydroMod* hm = Injection(sub, pos);
            CatalogueCv(hm)->SetActrIDPtr(Ref("TEA_24NC"));
            hm->GetpSecBv()->SetIDPtr(Ref("BVT_15"));
        }
        return sub;
    }
};

// Codes of a shipped circuit scheme changed for one test and given back.
class SchemeCodes {
public:
    // The cast gives null when the object is no circuit scheme. Nothing is saved then and get()
    // returns null, so a test has to check get() before it changes codes.
    explicit SchemeCodes(CData* scheme) : m_pScheme(dynamic_cast<CDB_CircuitScheme*>(scheme))
    {
        if (m_pScheme)
            std::copy(std::begin(m_pScheme->m_iCodeA), std::end(m_pScheme->m_iCodeA), m_Saved);
    }
    // Running in the destructor, this also restores the codes when an ASSERT leaves the test
    // early. The scheme belongs to the catalogue, and changed codes would otherwise reach every
    // later user of it.
    ~SchemeCodes()
    {
        if (m_pScheme)
            std::copy(std::begin(m_Saved), std::end(m_Saved), m_pScheme->m_iCodeA);
    }
    CDB_CircuitScheme* get() const { return m_pScheme; }

private:
    CDB_CircuitScheme* m_pScheme;
    // Must hold at least as many entries as m_iCodeA, because the copy takes its length from the
    // scheme's array and not from this one.
    qint32 m_Saved[4] = {};
};

TEST_F(InjectionSheetTest, TheTabAppearsForAModuleWithAnInjectionCircuit)
{
    CDS_HydroMod* sub = Network(2);
    Build(sub);
    EXPECT_FALSE(InjectionTabShown()) << "plain circuits only";

    // Position 3 puts it behind the two plain circuits in rows 8 and 9, hence row 10 in the checks
    // below.
    Injection(sub, 3);
    Build(sub);
    ASSERT_TRUE(InjectionTabShown());
    EXPECT_EQ(SheetName(m_Sheet->GetGridSheet(S::SheetInjection)), QStringLiteral("Inj. circ."));
    ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(S::SheetInjection)));
    // The loops over all columns in the later tests run to this same 48 and have to change with
    // it.
    EXPECT_EQ(SSGetMaxCols(m_Sheet.get()), 48);
    EXPECT_EQ(Text(S::Inj_Pos, 10), QStringLiteral("3"));
    EXPECT_EQ(Text(S::Inj_Name, 10), QStringLiteral("I3"));
    EXPECT_EQ(m_Sheet->GetModuleAtRow(10)->GetHMName(), QStringLiteral("I3"));
}

TEST_F(InjectionSheetTest, AShownModuleWithoutChildrenGivesItsRowAndTheSpacer)
{
    // An injection circuit holding circuits, shown without any yet.
    CDS_HydroMod* root = Make(nullptr, 1, "Root", true);
    CDS_HydroMod* inj = Injection(root, 1);
    // Injection() made it a plain circuit. As a module without children it still gets its own row
    // 6 and the spacer, which makes the seven rows expected below.
    inj->SetModule(true);
    ShowInjection(inj);
    ASSERT_EQ(SSGetMaxRows(m_Sheet.get()), 7);
    EXPECT_EQ(Text(S::Inj_Name, 6), QStringLiteral("I1"));
    EXPECT_FALSE(Text(S::Inj_UnitQ, 6).isEmpty());
    EXPECT_FALSE(m_Sheet->IsCellProperty(S::Inj_UnitQ, 6, SSP_EDIT_NUMBER)) << "a module's unit is computed";
    for (int col = 1; col <= S::Inj_AccDp; ++col)
        EXPECT_TRUE(Text(col, 7).isEmpty()) << "the spacer, column " << col;
}

TEST_F(InjectionSheetTest, TwoChildrenAtOnePositionBothGetARowTheLaterIdFirst)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* first = Injection(sub, 1);
    CDS_HydroMod* second = Injection(sub, 1);
    // Guards the premise of the row checks: the rows come out in the reverse order of the ids,
    // which shows only if the first circuit really has the smaller one.
    ASSERT_LT(first->GetID(), second->GetID());
    ShowInjection(sub);
    // Six rows down to the module, one spacer and two children. A list keyed by position alone
    // would lose one of the circuits and give 8.
    ASSERT_EQ(SSGetMaxRows(m_Sheet.get()), 9);
    EXPECT_EQ(m_Sheet->GetModuleAtRow(8), second);
    EXPECT_EQ(m_Sheet->GetModuleAtRow(9), first);
}

TEST_F(InjectionSheetTest, AChildThatIsNoInjectionCircuitShowsOnlyPositionNameAndDescription)
{
    CDS_HydroMod* sub = Network(0);
    Injection(sub, 1);
    CDS_HydroMod* plain = Make(sub, 2, "Plain", false);
    plain->SetSchemeIDPtr(Ref("DC_BV"), true);
    plain->CreateTermUnit();
    // The plain circuit has a real flow, so an empty unit cell below means that the sheet leaves
    // it out, not that there was no value to show.
    plain->GetpTermUnit()->SetQ(0.3 / 3600, false);
    plain->SetDescription(QStringLiteral("Radiators"));
    ShowInjection(sub);
    EXPECT_EQ(Text(S::Inj_Pos, 9), QStringLiteral("2"));
    EXPECT_EQ(Text(S::Inj_Name, 9), QStringLiteral("Plain"));
    EXPECT_EQ(Text(S::Inj_Desc, 9), QStringLiteral("Radiators"));
    for (int col = S::Inj_UnitQ; col <= S::Inj_AccDp; ++col)
        EXPECT_TRUE(Text(col, 9).isEmpty()) << col;
    EXPECT_FALSE(Text(S::Inj_UnitQ, 8).isEmpty()) << "the injection circuit's secondary flow";
}

TEST_F(InjectionSheetTest, ValvesOnThePrimarySideLeaveNoControlValveColumnsAndTheTitlesAlternateFromThere)
{
    // A 2-way injection circuit controls its primary side: its valve is the Circuits sheet's.
    const struct {
        // Hidden groups do not count in the alternation. Unit is light, Pump dark and Temperature
        // light; the control valve and actuator are skipped. With a balancing valve that group is
        // dark, pipes light and accessories dark. Without one, pipes become dark and accessories
        // light.
        bool bvProduct;
        bool accessoriesLight;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(0);
        CDS_HydroMod* hm = Injection(sub, 1, "2WINJ_BV1", "CDS_Hm2WInj");
        // The valve and its actuator are both present, so their columns are hidden because the
        // valve stands on the primary side and not because there is nothing to show.
        CatalogueCv(hm, "CV_KV2_15_1")->SetActrIDPtr(Ref("TEA_24NC"));
        if (c.bvProduct)
            hm->GetpSecBv()->SetIDPtr(Ref("BVT_15"));
        ShowInjection(sub);
        for (int col = S::Inj_CvName; col <= S::Inj_ActrButton; ++col)
            EXPECT_TRUE(Hidden(col)) << c.bvProduct << ", column " << col;
        EXPECT_EQ(Hidden(S::Inj_BvName), !c.bvProduct);
        EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_UnitQ, 1), kLightTitle);
        EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_Tsp, 1), kLightTitle);
        EXPECT_NE(m_Sheet->GetBackColor(S::Inj_PumpH, 1), kLightTitle);
        // Compares two truth values: the pipe title has to be light exactly when the balancing
        // valve group stands before it.
        EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_PipeSize, 1) == kLightTitle, c.bvProduct) << c.bvProduct;
        EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_AccDesc, 1) == kLightTitle, c.accessoriesLight) << c.bvProduct;
    }
}

TEST_F(InjectionSheetTest, SecondaryControlValveShowsItsGroupsAndTheActuator)
{
    CDS_HydroMod* sub = TwoInjections();
    ShowInjection(sub);
    EXPECT_EQ(Text(S::Inj_CvName, 1), QStringLiteral("Control Valve"));
    // The control valve group follows the light Temperature title, so here the sequence goes on
    // dark, light, dark, light up to the pipes.
    EXPECT_NE(m_Sheet->GetBackColor(S::Inj_CvName, 1), kLightTitle);
    EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_ActrName, 1), kLightTitle);
    EXPECT_NE(m_Sheet->GetBackColor(S::Inj_BvName, 1), kLightTitle);
    EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_PipeSize, 1), kLightTitle);
    EXPECT_EQ(Text(S::Inj_CvName, kChild), Name("CV_KV3_15_1"));
    EXPECT_EQ(m_Sheet->GetCellType(S::Inj_CvName, kChild), int(SS_TYPE_COMBOBOX));
    EXPECT_FALSE(Text(S::Inj_CvKvs, kChild).isEmpty());
    EXPECT_FALSE(Text(S::Inj_CvAuth, kChild).isEmpty());
    EXPECT_EQ(Text(S::Inj_ActrName, kChild), Name("TEA_24NC"));
    EXPECT_FALSE(Text(S::Inj_ActrPower, kChild).isEmpty());
    EXPECT_EQ(Text(S::Inj_BvName, kChild), Name("BVT_15"));
    EXPECT_EQ(m_Sheet->GetCellType(S::Inj_BvName, kChild), int(SS_TYPE_COMBOBOX));
    EXPECT_EQ(m_Sheet->GetCellType(S::Inj_PipeSize, kChild), int(SS_TYPE_COMBOBOX));
    EXPECT_TRUE(m_Sheet->IsCellProperty(S::Inj_PipeLength, kChild, SSP_EDIT_NUMBER));
    EXPECT_TRUE(m_Sheet->IsCellProperty(S::Inj_Tss, kChild, SSP_EDIT_NUMBER));
    EXPECT_TRUE(m_Sheet->IsCellProperty(S::Inj_UnitQ, kChild, SSP_EDIT_NUMBER));
}

TEST_F(InjectionSheetTest, CatalogueAndKvsValvesEachHideTheOthersNameColumn)
{
    const struct {
        bool catalogue;
        bool nameHidden, descHidden;
    } cases[] = {{true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(0);
        // Both circuits get the same kind of valve. A name or description column is hidden only if
        // no row needs it, so a mixed pair would show both columns.
        for (int pos = 1; pos <= 2; ++pos) {
            CDS_HydroMod* hm = Injection(sub, pos);
            c.catalogue ? (void)CatalogueCv(hm) : (void)KvsCv(hm);
        }
        ShowInjection(sub);
        EXPECT_EQ(Hidden(S::Inj_CvName), c.nameHidden) << c.catalogue;
        EXPECT_EQ(Hidden(S::Inj_CvDesc), c.descHidden) << c.catalogue;
        EXPECT_EQ(Hidden(S::Inj_ActrName), !c.catalogue) << "no actuator outside the catalogue";
        if (!c.catalogue) {
            EXPECT_EQ(Text(S::Inj_CvDesc, kChild), QStringLiteral("Own valve"));
            EXPECT_EQ(m_Sheet->GetCellType(S::Inj_CvKvs, kChild), int(SS_TYPE_COMBOBOX)) << "a one-entry list";
        }
    }
}

TEST_F(InjectionSheetTest, RowsOfModulesHideThePipeGroupAndComputeTheirUnits)
{
    CDS_HydroMod* sub = Network(0);
    // The module flag is set on every child, since a single plain circuit would bring the pipe
    // group back.
    for (int pos = 1; pos <= 2; ++pos)
        Injection(sub, pos)->SetModule(true);
    ShowInjection(sub);
    for (int col = S::Inj_PipeSeries; col <= S::Inj_PipeButton; ++col)
        EXPECT_TRUE(Hidden(col)) << col;
    EXPECT_FALSE(Hidden(S::Inj_AccDesc));
    EXPECT_FALSE(m_Sheet->IsCellProperty(S::Inj_UnitQ, kChild, SSP_EDIT_NUMBER));
    EXPECT_FALSE(Text(S::Inj_UnitQ, kChild).isEmpty());
    // A computed unit cell keeps the normal white background; only its edit type sets it apart
    // from an input.
    EXPECT_EQ(m_Sheet->GetBackColor(S::Inj_UnitQ, kChild), qint64(S::kNormalPalette.m_crBackWhite));
}

TEST_F(InjectionSheetTest, ACommonSecondarySeriesNamesThePipeGroupAndHidesTheSeriesColumn)
{
    auto* steel = dynamic_cast<CTable*>(Ref("STEEL_GEN").MP);
    ASSERT_TRUE(steel);
    const struct {
        const char* second;
        // The 20 and 25 sizes are both of the STEEL_GEN series, so one name fits all rows. The
        // copper pipe breaks that, and each row has to name its own series.
        bool common;
    } cases[] = {{"STEEL_GEN_25", true}, {"COPPER_18", false}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(0);
        Injection(sub, 1, "3WINJ_MIX", "CDS_Hm3WInj", "STEEL_GEN_20");
        Injection(sub, 2, "3WINJ_MIX", "CDS_Hm3WInj", c.second);
        ShowInjection(sub);
        EXPECT_EQ(Hidden(S::Inj_PipeSeries), c.common) << c.second;
        if (c.common) {
            // With the series column hidden, the group title moves to the size column, the first
            // one still visible, and carries the series name on a second line.
            EXPECT_EQ(Text(S::Inj_PipeSize, 1), QStringLiteral("Secondary Pipes\r\n") + steel->GetName());
        } else {
            EXPECT_EQ(Text(S::Inj_PipeSeries, 1), QStringLiteral("Secondary Pipes"));
            EXPECT_EQ(Text(S::Inj_PipeSeries, kChild), steel->GetName());
        }
    }
}

TEST_F(InjectionSheetTest, APipeWithoutSizeKeepsAnEmptyListCell)
{
    CDS_HydroMod* sub = Network(0);
    Injection(sub, 1);
    // An empty IDPTR takes the size away but leaves the pipe in place. The cell stays a list, so a
    // size can still be picked there.
    Injection(sub, 2)->GetpSecondaryPipe()->SetIDPtr(IDPTR(), false);
    ShowInjection(sub);
    EXPECT_EQ(m_Sheet->GetCellType(S::Inj_PipeSize, kChild + 1), int(SS_TYPE_COMBOBOX));
    EXPECT_TRUE(Text(S::Inj_PipeSize, kChild + 1).isEmpty());
    EXPECT_EQ(m_Sheet->GetModuleAtRow(kChild + 1)->GetHMName(), QStringLiteral("I2"));
}

TEST_F(InjectionSheetTest, FrozenCalculationMarksOnlyNamesDescriptionsAndTheValveDescription)
{
    CDS_HydroMod* sub = Network(0);
    // Between them the two circuits fill every kind of column: a catalogue valve with actuator and
    // balancing valve in the first row, and a valve with its own description in the second.
    // Without both, some markers would be missing from the lists below.
    CatalogueCv(Injection(sub, 1))->SetActrIDPtr(Ref("TEA_24NC"));
    KvsCv(Injection(sub, 2));
    sub->GetFirstChild()->GetpSecBv()->SetIDPtr(Ref("BVT_15"));
    ShowInjection(sub);
    QList<int> live;
    for (int col = 1; col <= 48; ++col)
        if (m_Sheet->IsPictureCell(col, 5))
            live.append(col);
    // Row 5 holds the markers of the editable columns. These are plain column numbers, so
    // inserting or moving a column in the sheet changes this list and the frozen one below.
    EXPECT_EQ(live, (QList<int>{3, 4, 6, 7, 9, 13, 14, 16, 18, 20, 27, 32, 39, 40}));

    // The setting is read while the sheet is built, so the sheet is shown again before the markers
    // are collected a second time.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ShowInjection(sub);
    QList<int> frozen;
    for (int col = 1; col <= 48; ++col)
        if (m_Sheet->IsPictureCell(col, 5))
            frozen.append(col);
    EXPECT_EQ(frozen, (QList<int>{3, 4, 18}));
    EXPECT_FALSE(m_Sheet->IsCellProperty(S::Inj_Tss, kChild, SSP_EDIT_NUMBER));
    // A frozen input does not just lose its edit type; its value is set in bold.
    EXPECT_TRUE(m_Sheet->IsCellBold(S::Inj_Tss, kChild));
    EXPECT_NE(m_Sheet->GetCellType(S::Inj_CvName, kChild), int(SS_TYPE_COMBOBOX));
    EXPECT_TRUE(m_Sheet->IsCellProperty(S::Inj_CvDesc, kChild + 1, SSP_EDIT_TEXT)) << "still editable";
    EXPECT_TRUE(m_Sheet->IsCellProperty(S::Inj_Name, kChild, SSP_EDIT_TEXT));
}

TEST_F(InjectionSheetTest, ValveCoefficientTitlesFollowTheUsersUnit)
{
    CDS_HydroMod* sub = Network(0);
    CatalogueCv(Injection(sub, 1));
    // The sheet is handed over as a call and not as a finished state, so that it can be built
    // again after the unit has changed.
    ExpectValveCoefficientTitles([&] { ShowInjection(sub); }, S::Inj_CvKvsMax, S::Inj_CvKvs);
}

TEST_F(InjectionSheetTest, PressureIndependentValveShowsItsMinimumDpAndNoAuthorities)
{
    // The mixing scheme made to ask for a pressure-independent valve on its secondary side.
    SchemeCodes codes(Ref("3WINJ_MIX").MP);
    ASSERT_TRUE(codes.get());
    // The codes are changed before the circuit is created, so that its control valve is already
    // set up under the changed scheme.
    codes.get()->m_iCodeA[0] = 2;
    codes.get()->m_iCodeA[1] = 2;
    codes.get()->m_iCodeA[3] = 3;
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod::CCv* cv = CatalogueCv(Injection(sub, 1), "PICV_PI_15");
    cv->SetSetting(2);
    cv->SetQ(0.3 / 3600);
    ASSERT_TRUE(cv->IsPICv());
    // With a minimum of zero, the comparison of the Dp min cell below would say little about the
    // valve.
    ASSERT_GT(cv->GetDpMin(true), 0);
    ShowInjection(sub);
    EXPECT_TRUE(Text(S::Inj_CvDp, kChild).isEmpty());
    EXPECT_EQ(Text(S::Inj_CvDpMin, kChild), FormatPhysValue(PHYS_DIFFPRESS, cv->GetDpMin(true), false));
    // The authorities show a dash while the valve's Dp cell stays empty, so the two cases must not
    // be checked alike.
    EXPECT_EQ(Text(S::Inj_CvAuthMin, kChild), QStringLiteral("-"));
    EXPECT_EQ(Text(S::Inj_CvAuth, kChild), QStringLiteral("-"));
    EXPECT_FALSE(Text(S::Inj_CvFc, kChild).isEmpty());
    EXPECT_FALSE(Hidden(S::Inj_CvPreset));
}

TEST_F(InjectionSheetTest, SecondaryTemperaturesOutOfOrderAreRed)
{
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 1);
    CDS_HydroMod* sub = Network(0);
    auto* ok = dynamic_cast<CDS_HmInj*>(Injection(sub, 1));
    auto* wrong = dynamic_cast<CDS_HmInj*>(Injection(sub, 2));
    ASSERT_TRUE(ok && wrong);
    // The order asked for is primary supply, secondary supply, secondary return, from hot to cold.
    // The first circuit has tp, tp - 10 and tp - 20. In the second, tp + 5 lies above the primary
    // supply.
    const double tp = ok->GetpWC()->GetTemp();
    ok->SetSecSupplyTemp(tp - 10);
    ok->SetSecReturnTemp(tp - 20);
    wrong->SetSecSupplyTemp(tp + 5);
    wrong->SetSecReturnTemp(tp - 20);
    ShowInjection(sub);
    const quint32 red = S::kNormalPalette.m_crTextRed;
    // All three temperatures of the faulty row turn red, though only the secondary supply is out
    // of place.
    for (int col : {int(S::Inj_Tsp), int(S::Inj_Tss), int(S::Inj_Trs)}) {
        EXPECT_NE(m_Sheet->GetForeColor(col, kChild), red) << col;
        EXPECT_EQ(m_Sheet->GetForeColor(col, kChild + 1), red) << col;
    }
    EXPECT_EQ(Text(S::Inj_Tsp, kChild), FormatPhysValue(PHYS_TEMP, tp, false));
}

TEST_F(InjectionSheetTest, PrintingGivesEveryAccessoryARowWithoutMarkersOrButtons)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* first = Injection(sub, 1);
    Injection(sub, 2);
    CPipes* pipe = first->GetpSecondaryPipe();
    pipe->AddSingularity(QStringLiteral("s1"), eSingDp, 100, 0);
    pipe->AddSingularity(QStringLiteral("s2"), eSingDp, 200, 0);
    // The connection fitting and the two accessories, a row each.
    const int entries = pipe->GetSingularityCount();
    ASSERT_EQ(entries, 3);
    ShowInjection(sub, true);
    // The first circuit grows from one row to three, so 9 + 3 - 1 = 11 rows: its accessories in
    // rows 8 to 10 and the second circuit in row 11.
    ASSERT_EQ(SSGetMaxRows(m_Sheet.get()), 9 + entries - 1);
    EXPECT_TRUE(Hidden(S::Inj_Sub));
    for (int r = kChild; r < kChild + entries; ++r)
        EXPECT_FALSE(Text(S::Inj_AccDesc, r).isEmpty()) << r;
    EXPECT_EQ(Text(S::Inj_AccDesc, kChild + 2), QStringLiteral("s2"));
    EXPECT_EQ(Text(S::Inj_Name, kChild + 1), QString()) << "the accessories' own rows";
    // Printed rows no longer match kChild plus the index; the second circuit is pushed down by the
    // accessories of the first.
    EXPECT_EQ(Text(S::Inj_Name, kChild + entries), QStringLiteral("I2"));
    for (int col = 1; col <= 48; ++col) {
        EXPECT_FALSE(m_Sheet->IsPictureCell(col, 5)) << col;
        EXPECT_FALSE(m_Sheet->IsExpandCollapseColumnsButton(col, 2)) << col;
    }
}

TEST_F(InjectionSheetTest, RenderedTabShowsItsGroupTitles)
{
    CDS_HydroMod* sub = TwoInjections();
    ShowInjection(sub);
    m_Sheet->show();
    const QImage image = m_Sheet->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-injection.png")));
    QRect circuit, unit;
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), S::Inj_Name, 1, &circuit));
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), S::Inj_UnitQ, 1, &unit));
    const auto count = [&](const QRect& area, auto&& pick) { return CountPixels(image, area, pick); };
    const auto white = [](QColor c) { return c.lightness() > 230; };
    // 135 is the darker title grey. The limits on the pixel counts are low on purpose of
    // tolerance: they show that fill and text are there, not their exact size.
    EXPECT_GT(count(circuit, [](QColor c) { return c == QColor(135, 135, 135); }), 200) << "Circuit";
    EXPECT_GT(count(circuit, white), 10) << "its title's text";
    EXPECT_GT(count(unit, [](QColor c) { return c == QColor(180, 180, 180); }), 100) << "Unit/Sec. side";
    EXPECT_GT(count(unit, white), 10) << "its title's text";
    // A strip over the whole image width at the height of row 1, so that it takes in the titles of
    // all visible groups at once.
    const QRect groupRows(0, circuit.top(), image.width(), circuit.height());
    EXPECT_GT(count(groupRows, [](QColor c) { return c == QColor(180, 180, 180); }), 1000)
        << "Unit/Sec. side, Temperature, Actuator and the visible pipe group";
    // The pipe group is not in the list: both circuits have STEEL_GEN pipes, so its title also
    // carries the series name and would not equal a plain text.
    for (const char* title : {"Circuit", "Unit/Sec. side", "Pump", "Temperature", "Control Valve", "Actuator",
                              "Balancing valve", "Accessories"})
        EXPECT_TRUE([&] {
            // Searches the whole title row, because the column that holds a group's title depends
            // on which of its columns are visible.
            for (int col = 1; col <= 48; ++col)
                if (Text(col, 1) == QLatin1String(title))
                    return true;
            return false;
        }()) << title;
}

using InjectionEditingTest = SheetEditingTest;

TEST_F(InjectionEditingTest, ASecondarySupplyAboveThePrimarySupplyTurnsRedAfterTheRecompute)
{
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 1);
    CDS_HydroMod* sub = Injections();
    Show(sub, CSheetHMCalc::SheetInjection);
    auto* inj = dynamic_cast<CDS_HmInj*>(Row(kFirstChild));
    // The temperatures have to be in order beforehand, or the red cells at the end would prove
    // nothing about the edit.
    ASSERT_TRUE(inj && inj->CheckSecondaryTemperatures());
    const double above = inj->GetpWC()->GetTemp() + 5;
    // Showing the sheet may already have computed, so only the difference to this count is
    // checked.
    const int before = Computations();
    // The value is typed as the sheet displays it, in the user's unit, while the circuit is
    // compared in its own unit further down.
    Type(CSheetHMCalc::Inj_Tss, kFirstChild, FormatPhysValue(PHYS_TEMP, above, false));
    Press(Qt::Key_Return);
    EXPECT_EQ(Computations() - before, 1);
    EXPECT_EQ(m_Refresh.ids, QStringList{sub->GetID()});
    EXPECT_NEAR(inj->GetSecSupplyTemp(), above, 1e-9);
    // The sheet is built anew before the colours are read, so they come from the circuit's stored
    // temperatures.
    Show(sub, CSheetHMCalc::SheetInjection);
    EXPECT_EQ(m_Sheet->GetForeColor(CSheetHMCalc::Inj_Tss, kFirstChild), CSheetHMCalc::kNormalPalette.m_crTextRed);
    EXPECT_EQ(m_Sheet->GetForeColor(CSheetHMCalc::Inj_Tsp, kFirstChild), CSheetHMCalc::kNormalPalette.m_crTextRed);
}

TEST_F(InjectionEditingTest, AnotherSecondaryBalancingValvePickedInItsListRecomputesTheNetwork)
{
    CDS_HydroMod* sub = Injections();
    // A circuit of a second network lends its balancing valve as the list entry, so the valve
    // being edited and the one chosen are separate objects.
    CDS_HydroMod* other = Injections()->GetFirstChild();
    CDS_HydroMod* circuit = sub->GetFirstChild();
    ASSERT_TRUE(circuit->HasBvSec(true) && other->HasBvSec(true));
    // The pick list's entry: another valve the circuit's sizing found suitable.
    CDB_KelProduct* picked = nullptr;
    // Entries without a product and the valve already in use are passed over, since picking the
    // same one would change nothing. With several candidates left, the last in map order is taken.
    for (const auto& [key, candidate] : circuit->GetpSecBv()->GetCandidateMap())
        if (candidate.pProduct && candidate.pProduct != circuit->GetpSecBv()->GetIDPtr().MP)
            picked = candidate.pProduct;
    ASSERT_TRUE(picked);
    // The choice is handed to the sheet as a valve object, so the lent valve first has to carry
    // the picked product.
    other->GetpSecBv()->SetIDPtr(picked->GetIDPtr());
    Show(sub, CSheetHMCalc::SheetInjection);
    ASSERT_EQ(Row(kFirstChild), circuit);
    ASSERT_EQ(m_Sheet->GetCellType(CSheetHMCalc::Inj_BvName, kFirstChild), int(SS_TYPE_COMBOBOX));
    const int before = Computations();
    // These steps follow a user's pick: enter the cell, choose in the list, report the change, and
    // leave with Tab. The checks come after the cell has been left.
    SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Inj_BvName, kFirstChild);
    m_Sheet->SetListChoice(CSheetHMCalc::Inj_BvName, kFirstChild, other->GetpSecBv());
    m_Sheet->OnEditChange(CSheetHMCalc::Inj_BvName, kFirstChild);
    Press(Qt::Key_Tab);
    EXPECT_EQ(circuit->GetpSecBv()->GetIDPtr().MP, picked);
    EXPECT_TRUE(Messages(11030).isEmpty());
    // One pick leads to exactly one computation, and only the module shown is reported for
    // refresh.
    EXPECT_EQ(Computations() - before, 1);
    EXPECT_EQ(m_Refresh.ids, QStringList{sub->GetID()});
}

} // namespace
