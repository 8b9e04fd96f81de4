/*
 * Checks the pressure maintenance page from stored selections to grids, order list, rendering,
 * workbook and pane. The fixture registers the pressure engine, then creates records with a full
 * set of inputs and links them to catalogue vessels, units and make-up devices. Fill() turns these
 * into a title grid, a data, product and graph grid for a shown pressurisation selection, and
 * shared grids for direct selections, water quality and remarks. Tests find rows by their label
 * texts and compare values with the page's own formatting. Records must be complete before Fill(),
 * and a later change needs another Fill() to show.
 */
#include "selprodpages_support.h"

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "pressure/model/pminputuser.h"
#include "pressure/model/registerpressure.h"
#include "project/sselpmaint.h"
#include "selprod/pages/selprodpagepm.h"
#include "selprod/pane/selprodcontainer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace selprod_test;

namespace {

using PmPage = CSelProdPagePressMaint;

class PressMaintPageTest : public ShippedPageTest<CSelProdPagePressMaint> {
protected:
    void SetUp() override
    {
        // This must run before any record is created: In() expects the record's input object to be
        // a CPMInputUser, and Record() writes through that pointer straight away.
        RegisterPressureEngine();
        ShippedPageTest::SetUp();
    }
    void TearDown() override
    {
        // Catalogue objects added by a test go first, since they live in the catalogue and not in
        // the test's project. The input factory is cleared last, after the base teardown.
        for (IDPTR& ref : m_Made)
            s_pDB->DeleteObject(ref, true);
        ShippedPageTest::TearDown();
        SetPMInputUserFactory(nullptr);
    }
    static CPMInputUser* In(CDS_SSelPMaint* sel) { return dynamic_cast<CPMInputUser*>(sel->GetpInputUser()); }
    // A stored record of the kind: heating under EN 12828, 1 m3 at 80/60 degC, 100 kW, 10 m,
    // psv 3 bar, pressurised on the pump's discharge side.
    CDS_SSelPMaint* Record(int kind, int quantity = 1, const char* reference = "")
    {
        auto* sel = Create<CDS_SSelPMaint>("CDS_SSelPMaint", "PRESSMAINT_TAB");
        sel->SetPMType(kind);
        sel->GetpSelInfos()->SetQuantity(quantity);
        sel->GetpSelInfos()->SetReference(0, QLatin1String(reference));
        CPMInputUser* in = In(sel);
        in->SetApplicationType(1);
        in->SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in->SetSystemVolume(1);
        // Power and pressures are given in base units: 100000 W is 100 kW and 300000 Pa is 3 bar.
        // Temperatures are in degC.
        in->SetInstalledPower(100000);
        in->SetStaticHeight(10);
        in->SetSafetyValveResponsePressure(300000);
        in->SetSafetyTempLimiter(110);
        in->SetMaxTemperature(80);
        in->SetSupplyTemperature(80);
        in->SetReturnTemperature(60);
        in->SetMinTemperature(10);
        in->SetFillTemperature(15);
        in->SetPressurisationOn(1);
        in->SetPumpHead(50000);
        in->SetNPSH(100000);
        return sel;
    }
    CDS_SSelPMaint* VesselRecord(int vessels = 1, int quantity = 1, const char* reference = "")
    {
        CDS_SSelPMaint* sel = Record(CDS_SSelPMaint::eExpansionVessel, quantity, reference);
        sel->SetVesselIDPtr(Ref("ORVATO_N80_6"));
        // This is the number of vessels in one selection; the selection's own quantity multiplies
        // it in the product grid and in the order list. The pressures and the water reserve below
        // are stored results, which the data grid must show as they stand.
        sel->SetVesselNumber(quint16(vessels));
        sel->SetVesselInitPressureMinWR(150000);
        sel->SetVesselInitPressureActualWR(170000);
        sel->SetVesselActualWaterReserve(0.012);
        return sel;
    }
    CDS_SSelPMaint* UnitRecord(int kind, const char* unit, const char* vessel)
    {
        CDS_SSelPMaint* sel = Record(kind);
        // A null unit leaves the link empty while the unit number is still 1, which gives a
        // selection of a unit kind with no unit chosen. The vessel has no such option and must be
        // named.
        if (unit)
            sel->SetDromelIDPtr(Ref(unit));
        sel->SetDromelNumber(1);
        sel->SetVesselIDPtr(Ref(vessel));
        sel->SetVesselNumber(1);
        return sel;
    }
    CDS_SSelPMaint* MakeUpOnly()
    {
        // There is no vessel and no pressurisation, so this record adds only to the water quality
        // grid and gets no data, product or graph grid.
        CDS_SSelPMaint* sel = Record(CDS_SSelPMaint::eNoPressurisation, 1, "WQ");
        sel->SetWaterMakeUpIDPtr(Ref("BRUMO_PUMP_1"));
        sel->SetWaterMakeUpNumber(1);
        return sel;
    }
    static void AddAccessory(CAccessoryList& list, const char* ID, bool distributed)
    {
        CAccessoryList::AccessoryItem item;
        item.IDPtr = Ref(ID);
        item.Category = 0;
        // A distributed accessory is counted with every vessel, any other once per selection. Both
        // tests of accessory quantities rest on this flag.
        item.Distributed = distributed;
        list.AddEntry(0, item);
    }
    static QString NameOf(const char* accessory) { return dynamic_cast<CDB_Accessory*>(Ref(accessory).MP)->GetName(); }
    // A make-up set of two make-up devices, removed again after the test.
    IDPTR MakeUpSet()
    {
        // The object is read from text in the catalogue's own format. The two make-up devices are
        // named one after the other, and NO_ID leaves the next place empty.
        CBinIStream in(Utf16File(QStringLiteral("new:CDB_Set(PMTEST_SET)->BRUMOREFILLCOMB_TAB\n{\n{\n0\n1\n0\n0\n0\n0\n}\n"
                                                "\"PMTEST-SET\"\n\"PMTEST SET\"\nBRUMO_PUMP_1\nBRUMO_PUMP_2\nNO_ID\n\"\"\n}\nEND\n")));
        int counter = 0;
        EXPECT_EQ(s_pDB->ReadTextObjects(in, counter), QStringLiteral("END"));
        IDPTR ref = Ref("PMTEST_SET");
        // Only an object that was really found is remembered, so TearDown() deletes nothing when
        // the reading failed.
        if (ref.MP)
            m_Made.push_back(ref);
        return ref;
    }
    CSSheet* Sheet(int id) const
    {
        CSheetDescription* sheet = m_Page->Sheets().GetSheetDescription(id);
        // Null means that the page has no such grid. Tests use this to show that a grid is absent,
        // and assert on it before they read cells.
        return sheet ? sheet->GetSSheetPointer() : nullptr;
    }
    static QStringList ColumnOf(CSSheet* grid, int col)
    {
        // Empty cells are dropped, so a position in the list is not a row number. The result is
        // fit for counting and searching only.
        QStringList out;
        for (int row = 1; row <= SSGetMaxRows(grid); ++row)
            if (const QString t = grid->GetCellText(col, row); !t.isEmpty())
                out << t;
        return out;
    }
    // The value beside the label; "<none>" when no row has the label.
    static QString ValueOf(CSSheet* grid, int labelCol, const QString& label)
    {
        // The data grid has two pairs of columns side by side: a label in column 2 has its value
        // in 4, a label in 5 has it in 6. The first matching row wins. The marker for a missing
        // row differs from the dash, so a row without a value can be told from no row at all.
        for (int row = 5; row <= SSGetMaxRows(grid); ++row)
            if (grid->GetCellText(labelCol, row) == label)
                return grid->GetCellText(labelCol == 2 ? 4 : 6, row);
        return QStringLiteral("<none>");
    }
    static int RowOf(CSSheet* grid, int col, const QString& text, int from = 1)
    {
        // The start row lets a search go on behind an earlier hit. The answer 0 lies before every
        // real row, so a missing label fails the order checks that demand a larger number.
        for (int row = from; row <= SSGetMaxRows(grid); ++row)
            if (grid->GetCellText(col, row) == text)
                return row;
        return 0;
    }
    // Every article of the order list by ID with its quantity, sub-articles included.
    std::map<QString, int> Ordered() const
    {
        std::map<QString, int> out;
        for (int g = 0; g < m_Articles.GetCount(); ++g)
            for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c) {
                CArticleContainer* container = m_Articles.GetAt(g)->GetAt(c);
                // A new key starts at 0 and quantities add up, so an article that occurs in
                // several groups or containers appears once with its sum.
                out[container->GetMainArticle().GetID()] += container->GetMainArticle().GetQuantity();
                for (int i = 0; i < container->GetSubArticleCount(); ++i)
                    out[container->GetSubArticle(i)->GetID()] += container->GetSubArticle(i)->GetQuantity();
            }
        return out;
    }
    static QString Pressure(double pa) { return CSelProdPageBase::PhysText(PHYS_PRESSURE, pa, true); }

    std::vector<IDPTR> m_Made;
};

TEST_F(PressMaintPageTest, DataGridRowsFollowTheApplication)
{
    struct Case {
        int application;
        bool norm, fill, contraction;
        int temperatureLabel;
    };
    for (const Case c : {Case{1, true, false, false, 24128}, Case{2, false, true, true, 24129}}) {
        SCOPED_TRACE(c.application);
        CDS_SSelPMaint* sel = VesselRecord();
        // Only the application changes. The norm set by Record() is still stored in the second
        // case, so its row must vanish because of the application and not because the value is
        // empty.
        In(sel)->SetApplicationType(c.application);
        ASSERT_TRUE(Fill());
        CSSheet* data = Sheet(PmPage::kDataSheetId);
        ASSERT_TRUE(data);
        EXPECT_EQ(ValueOf(data, 2, Text(24190)), Text(c.application == 1 ? 10242 : 10243));
        EXPECT_EQ(ValueOf(data, 2, Text(24123)) != QLatin1String("<none>"), c.norm);
        EXPECT_NE(ValueOf(data, 2, Text(c.temperatureLabel)), QLatin1String("<none>"));
        // The sum of both label IDs minus the expected one gives the other: 24128 + 24129 - 24128
        // = 24129. Exactly one of the two temperature rows may stand in the grid.
        EXPECT_EQ(ValueOf(data, 2, Text(24128 + 24129 - c.temperatureLabel)), QLatin1String("<none>"));
        EXPECT_EQ(ValueOf(data, 2, Text(24131)) != QLatin1String("<none>"), c.fill);
        EXPECT_EQ(ValueOf(data, 5, Text(24418)) != QLatin1String("<none>"), c.contraction);
        // The fluid's first line stands beside its label.
        const int fluidRow = RowOf(data, 2, Text(24523));
        ASSERT_GT(fluidRow, 0);
        EXPECT_FALSE(data->GetCellText(3, fluidRow).isEmpty());
        // The record is removed so that the next case again has a single selection, whose data
        // grid carries the first ID.
        IDPTR ref = sel->GetIDPtr();
        m_Project.DeleteObject(ref, true);
    }
}

TEST_F(PressMaintPageTest, PumpHeadCountsOnlyOnTheDischargeSide)
{
    CDS_SSelPMaint* sel = VesselRecord();
    // The stored pump head stays at 50000 Pa throughout; the page alone decides from the side
    // whether it shows the value or a dash.
    In(sel)->SetPressurisationOn(0);
    ASSERT_TRUE(Fill());
    EXPECT_EQ(ValueOf(Sheet(PmPage::kDataSheetId), 2, Text(24132)), Text(24070));
    EXPECT_EQ(ValueOf(Sheet(PmPage::kDataSheetId), 2, Text(24133)), QStringLiteral("-"));
    In(sel)->SetPressurisationOn(1);
    ASSERT_TRUE(Fill());
    EXPECT_EQ(ValueOf(Sheet(PmPage::kDataSheetId), 2, Text(24133)), Pressure(50000));
}

TEST_F(PressMaintPageTest, VesselSelectionShowsItsStoredValuesAndNoUnitValues)
{
    VesselRecord();
    ASSERT_TRUE(Fill());
    CSSheet* data = Sheet(PmPage::kDataSheetId);
    ASSERT_TRUE(data);
    // The safety valve pressure that was entered appears under this label. The other label belongs
    // to selections with a unit, where a computed pressure is shown, and must be missing here.
    EXPECT_EQ(ValueOf(data, 5, Text(24150)), Pressure(300000));
    EXPECT_EQ(ValueOf(data, 5, Text(24386)), QLatin1String("<none>"));
    EXPECT_EQ(ValueOf(data, 5, Text(24151)), Pressure(150000));
    EXPECT_EQ(ValueOf(data, 5, Text(24407)), Pressure(170000));
    EXPECT_EQ(ValueOf(data, 5, Text(24406)), CSelProdPageBase::PhysText(PHYS_VOLUME, 0.012, true));
    // These rows belong to a unit. They stay in the grid of a plain vessel selection, with a dash
    // instead of a value.
    for (int id : {24152, 24154, 24155})
        EXPECT_EQ(ValueOf(data, 5, Text(id)), QStringLiteral("-")) << id;
    int pipeRows = 0;
    // Only the label's text before the bracket is compared, because more than one row starts with
    // it. Counting the rows makes sure that the dash check really ran.
    for (int row = 5; row <= SSGetMaxRows(data); ++row)
        if (data->GetCellText(5, row).startsWith(Text(24158).section(u'(', 0, 0))) {
            ++pipeRows;
            EXPECT_EQ(data->GetCellText(6, row), QStringLiteral("-"));
        }
    EXPECT_EQ(pipeRows, 2);
    // The expansion coefficient with three decimals at least.
    const QString e = ValueOf(data, 5, Text(24145));
    // The digits behind the separator are the length minus its position minus 1: for 0.029 that is
    // 5 - 1 - 1 = 3. Without a separator the position is -1, and a lone dash yields 1 and fails.
    EXPECT_GE(e.size() - e.indexOf(GetUserDecimalSeparator()) - 1, 3) << e.toStdString();
}

TEST_F(PressMaintPageTest, CompressorSelectionShowsSelectedPsvAndTheFixedFactor)
{
    UnitRecord(CDS_SSelPMaint::eCompressor, "DRAVANO_C10_1", "PRIM_C200_6");
    ASSERT_TRUE(Fill());
    CSSheet* data = Sheet(PmPage::kDataSheetId);
    ASSERT_TRUE(data);
    CPMInputUser expected;
    // The expected pressures are computed on a copy of the record's input, so the record under
    // test is not touched by the calculation.
    expected.CopyFrom(*In(dynamic_cast<CDS_SSelPMaint*>(m_Project.GetTable(QStringLiteral("PRESSMAINT_TAB"))->GetFirst().MP)));
    expected.Compute();
    EXPECT_EQ(ValueOf(data, 5, Text(24386)), Pressure(expected.GetMinSafetyValvePressure(CDB_Dromel::kCompressor)));
    // The factor must keep its closing zero, as in 1.10, with the user's decimal separator.
    EXPECT_EQ(ValueOf(data, 5, Text(24156)), QStringLiteral("1") + GetUserDecimalSeparator() + QStringLiteral("10"));
    EXPECT_EQ(ValueOf(data, 5, Text(24152)), Pressure(expected.GetTargetPressure(CDB_Dromel::kCompressor)));
    EXPECT_NE(ValueOf(data, 5, Text(24154)), QStringLiteral("-"));
    EXPECT_TRUE(ValueOf(data, 5, Text(24154)).contains(u'/'));
}

TEST_F(PressMaintPageTest, UnitSelectionWithoutUnitShowsDashesAndNoPictures)
{
    UnitRecord(CDS_SSelPMaint::eCompressor, nullptr, "PRIM_C200_6");
    ASSERT_TRUE(Fill());
    CSSheet* data = Sheet(PmPage::kDataSheetId);
    ASSERT_TRUE(data);
    for (int id : {24152, 24153})
        EXPECT_EQ(ValueOf(data, 5, Text(id)), QStringLiteral("-")) << id;
    for (int row = 5; row <= SSGetMaxRows(data); ++row) {
        if (data->GetCellText(5, row).startsWith(Text(24158).section(u'(', 0, 0))) {
            EXPECT_EQ(data->GetCellText(6, row), QStringLiteral("-"));
        }
    }
    // The graph grid is still created for this selection; only its two picture cells stay empty.
    CSSheet* graph = Sheet(PmPage::kGraphSheetId);
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->IsPictureCell(3, 2));
    EXPECT_FALSE(graph->IsPictureCell(5, 2));
}

TEST_F(PressMaintPageTest, RecordsAreListedByRowNumberAndAZeroComesLast)
{
    CDS_SSelPMaint* three = VesselRecord(1, 1, "three");
    CDS_SSelPMaint* zero = VesselRecord(1, 1, "zero");
    CDS_SSelPMaint* one = VesselRecord(1, 1, "one");
    // The records are created in another order than their row numbers, so the listing cannot pass
    // by creation order alone.
    three->GetpSelInfos()->SetRowIndex(3);
    zero->GetpSelInfos()->SetRowIndex(0);
    one->GetpSelInfos()->SetRowIndex(1);
    ASSERT_TRUE(Fill(false));
    // Filling writes to the record: a zero becomes the highest number plus one, here 3 + 1 = 4.
    // The gap at 2 is not closed.
    EXPECT_EQ(zero->GetpSelInfos()->GetRowIndex(), 4);
    QStringList order;
    // The first reference of each product grid tells which record it shows. A missing grid leaves
    // the list short, and the comparison fails without a null access.
    for (int n = 0; n < 3; ++n)
        if (CSSheet* grid = Sheet(PmPage::kProductSheetId + n))
            order << grid->GetCellText(2, 3);
    EXPECT_EQ(order, (QStringList{"one", "three", "zero"}));
    // Title, then data, product and graph grid per record, in that order.
    QList<int> expected = {PmPage::kTitleSheetId};
    // The grids of the record at position n have the three base IDs plus n, so the IDs follow the
    // sorted position and not the record.
    for (int n = 0; n < 3; ++n)
        expected << PmPage::kDataSheetId + n << PmPage::kProductSheetId + n << PmPage::kGraphSheetId + n;
    EXPECT_EQ(m_Page->Sheets().GetDisplayOrder(), expected);
}

TEST_F(PressMaintPageTest, TheGridsStackInTheirOrderAndARecordWithoutVesselIsNotShown)
{
    VesselRecord();
    MakeUpOnly();
    // The unit stays linked and only the vessel is taken away. That is enough to drop the whole
    // selection, so just one set of grids is expected below.
    UnitRecord(CDS_SSelPMaint::eCompressor, "DRAVANO_C10_1", "PRIM_C200_6")->SetVesselIDPtr(IDPTR());
    ASSERT_TRUE(Fill());
    EXPECT_EQ(m_Page->Sheets().GetDisplayOrder(),
              (QList<int>{PmPage::kTitleSheetId, PmPage::kDataSheetId, PmPage::kProductSheetId, PmPage::kGraphSheetId,
                          PmPage::kWaterQualitySheetId}));
    EXPECT_EQ(Sheet(PmPage::kTitleSheetId)->GetCellText(2, 2), Text(24099));
    EXPECT_EQ(ColumnOf(Sheet(PmPage::kWaterQualitySheetId), 4).count(Text(24325)), 1);
    // A remark adds the remarks grid last and its number beside the selection.
    dynamic_cast<CDS_SSelPMaint*>(m_Project.GetTable(QStringLiteral("PRESSMAINT_TAB"))->GetFirst().MP)
        ->GetpSelInfos()
        ->SetRemark(QStringLiteral("Check the room height"));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(m_Page->Sheets().GetDisplayOrder().back(), PmPage::kRemarkSheetId);
    // The number in column 9 points to the line in the remarks grid that starts with the same
    // number in brackets.
    EXPECT_EQ(Sheet(PmPage::kProductSheetId)->GetCellText(9, 3), QStringLiteral("1"));
    EXPECT_TRUE(ColumnOf(Sheet(PmPage::kRemarkSheetId), 2).contains(QStringLiteral("[1] Check the room height")));
}

TEST_F(PressMaintPageTest, DirectSelectionShowsItsFirstProductWithTheReferences)
{
    CDS_SSelPMaint* refill = Record(CDS_SSelPMaint::eNone, 1, "refill");
    refill->SetDirectSelection(true);
    refill->SetRefillIDPtr(Ref("CART_SOFT_6"));
    refill->SetRefillNumber(1);
    // Fixed row numbers put this record first, so its product is expected at row 4, the first one
    // below the headings.
    refill->GetpSelInfos()->SetRowIndex(1);
    CDS_SSelPMaint* both = Record(CDS_SSelPMaint::eNone, 1, "both");
    both->SetDirectSelection(true);
    both->SetVesselIDPtr(Ref("ORVATO_N80_6"));
    both->SetDromelIDPtr(Ref("DRAVANO_C10_1"));
    // The record links both a vessel and a unit. The vessel takes precedence, and only one product
    // is listed for a direct selection.
    both->GetpSelInfos()->SetRowIndex(2);
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kDirectSheetId);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetCellText(2, 2), Text(24100));
    EXPECT_EQ(grid->GetCellText(4, 4), Text(24595));
    EXPECT_EQ(grid->GetCellText(2, 4), QStringLiteral("refill"));
    const int vessel = RowOf(grid, 4, Text(24225));
    ASSERT_GT(vessel, 4);
    EXPECT_EQ(grid->GetCellText(2, vessel), QStringLiteral("both"));
    EXPECT_EQ(RowOf(grid, 4, Text(24226)), 0) << "the unit beside a vessel is not listed";
    // Direct selections share one grid and get no data grid of their own.
    EXPECT_FALSE(Sheet(PmPage::kDataSheetId));
}

TEST_F(PressMaintPageTest, WaterQualityDegasserThenMakeUpWithTheReferencesOverTheDegasser)
{
    CDS_SSelPMaint* sel = MakeUpOnly();
    sel->SetDegasserIDPtr(Ref("SKELO_S2"));
    sel->SetDegasserNumber(1);
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kWaterQualitySheetId);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetCellText(4, 4), Text(24326));
    // Both devices come from one record. Its reference stands only beside the degasser, so the
    // cell at the make-up row must be empty.
    const int makeUp = RowOf(grid, 4, Text(24325));
    ASSERT_GT(makeUp, 4);
    // Directly below the degasser's rows: its last data line is the row above.
    EXPECT_FALSE(grid->GetCellText(4, makeUp - 1).isEmpty());
    EXPECT_EQ(grid->GetCellText(2, 4), QStringLiteral("WQ"));
    EXPECT_TRUE(grid->GetCellText(2, makeUp).isEmpty());
}

TEST_F(PressMaintPageTest, PrintModeHidesTheMarginsAndTheTitleSpans900Pixels)
{
    VesselRecord();
    MakeUpOnly();
    ASSERT_TRUE(Fill(false, true));
    for (int id : m_Page->Sheets().GetDisplayOrder()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(SSIsColHidden(Sheet(id), 1));
    }
    // In print the margin column is hidden, so the title column alone has to fill the 900 pixels.
    // On screen the margin is part of the 900, which is why the whole sheet is measured there. The
    // tolerances absorb rounding of column widths to pixels.
    EXPECT_NEAR(Sheet(PmPage::kTitleSheetId)->GetColWidthInPixels(2), 900, 2);
    ASSERT_TRUE(Fill(false, false));
    EXPECT_FALSE(SSIsColHidden(Sheet(PmPage::kTitleSheetId), 1));
    EXPECT_NEAR(Sheet(PmPage::kTitleSheetId)->GetSheetSizeInPixels(false).Width(), 900, 3);
}

TEST_F(PressMaintPageTest, PumpUnitListsBufferPrimarySecondaryThenTheSharedAccessories)
{
    CDS_SSelPMaint* sel = UnitRecord(CDS_SSelPMaint::ePump, "MELTIRO_T_4_1", "PRIM_P200_6");
    sel->SetSecondaryVesselIDPtr(Ref("LINDORO_LK140_10"));
    sel->SetIntermVesselIDPtr(Ref("SEC_P200_6"));
    sel->SetSecondaryVesselNumber(1);
    // With one vessel of each kind, the quantity of 2 is what the distributed accessory must show
    // under primary and secondary alike.
    sel->GetpSelInfos()->SetQuantity(2);
    AddAccessory(sel->GetVesselAccessoryList(), "ACC_CABLE5", false);
    AddAccessory(sel->GetVesselAccessoryList(), "ACC_CABLE10", true);
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kProductSheetId);
    ASSERT_TRUE(grid);
    const int unit = RowOf(grid, 4, Text(24227));
    const int buffer = RowOf(grid, 4, Text(24352));
    const int primary = RowOf(grid, 4, Text(24222));
    const int secondary = RowOf(grid, 4, Text(24223));
    const int shared = RowOf(grid, 4, Text(24360));
    EXPECT_EQ(unit, 3);
    EXPECT_LT(unit, buffer);
    EXPECT_LT(buffer, primary);
    EXPECT_LT(primary, secondary);
    EXPECT_LT(secondary, shared);
    // The distributed accessory under each vessel with the selection's quantity, the other one
    // once below the label.
    const QString distributed = NameOf("ACC_CABLE10");
    // Starting each search at a vessel's own row finds the accessory that belongs to it, although
    // the same name occurs more than once in the grid.
    const int first = RowOf(grid, 2, distributed, primary);
    const int second = RowOf(grid, 2, distributed, secondary);
    EXPECT_GT(first, primary);
    EXPECT_LT(first, secondary);
    EXPECT_GT(second, secondary);
    EXPECT_LT(second, shared);
    EXPECT_EQ(grid->GetCellText(6, first), QStringLiteral("2"));
    EXPECT_EQ(grid->GetCellText(6, second), QStringLiteral("2"));
    EXPECT_EQ(RowOf(grid, 2, NameOf("ACC_CABLE5")), shared + 1);
    // The search starts right behind the expected row and must find nothing, which proves that the
    // shared accessory is listed once from there on.
    EXPECT_EQ(RowOf(grid, 2, NameOf("ACC_CABLE5"), shared + 2), 0);
}

TEST_F(PressMaintPageTest, VesselCountTimesQuantityAndDistributedAccessoriesPerVessel)
{
    // Two vessels in a selection of quantity 3 make 2 * 3 = 6 vessels. The distributed accessory
    // follows with 6, and the other one counts per selection and stays at 3.
    CDS_SSelPMaint* sel = VesselRecord(2, 3);
    AddAccessory(sel->GetVesselAccessoryList(), "ACC_CABLE10", true);
    AddAccessory(sel->GetVesselAccessoryList(), "ACC_CABLE5", false);
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kProductSheetId);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetCellText(4, 3), Text(24225));
    EXPECT_EQ(grid->GetCellText(6, 3), QStringLiteral("6"));
    EXPECT_EQ(grid->GetCellText(6, RowOf(grid, 2, NameOf("ACC_CABLE10"))), QStringLiteral("6"));
    EXPECT_EQ(grid->GetCellText(6, RowOf(grid, 2, NameOf("ACC_CABLE5"))), QStringLiteral("3"));
    // The order list counts the same.
    const std::map<QString, int> ordered = Ordered();
    EXPECT_EQ(ordered.at(QStringLiteral("ORVATO_N80_6")), 6);
    EXPECT_EQ(ordered.at(QStringLiteral("ACC_CABLE10")), 6);
    EXPECT_EQ(ordered.at(QStringLiteral("ACC_CABLE5")), 3);
}

TEST_F(PressMaintPageTest, ProductColumnTakesItsShareOfTheWidthWithAndWithoutPrices)
{
    struct Case {
        bool price;
        double share;
    };
    // The product column holds 34 parts of 71, about 0.479. The two price columns add 14 parts,
    // which makes 34 of 85, or 0.4.
    for (const Case c : {Case{false, 34.0 / 71}, Case{true, 34.0 / 85}}) {
        SCOPED_TRACE(c.price);
        m_Page->options.bPriceUsed = c.price;
        // The record is made in the first pass and used again in the second, so only the price
        // option differs between them.
        if (m_Project.GetTable(QStringLiteral("PRESSMAINT_TAB"))->GetItemCount() == 0)
            VesselRecord();
        ASSERT_TRUE(Fill());
        CSSheet* grid = Sheet(PmPage::kProductSheetId);
        ASSERT_TRUE(grid);
        EXPECT_EQ(SSIsColHidden(grid, 7), !c.price);
        EXPECT_EQ(SSIsColHidden(grid, 8), !c.price);
        // The sum runs over the columns between the margins. Hidden price columns must add nothing
        // to it, or the first share would come out too small.
        double inner = 0;
        for (int col = 2; col <= 9; ++col)
            inner += grid->GetColWidth(col);
        EXPECT_NEAR(grid->GetColWidth(4) / inner, c.share, 0.005);
    }
}

TEST_F(PressMaintPageTest, PricesShowTwoDecimals)
{
    m_Page->options.bPriceUsed = true;
    VesselRecord(1, 2);
    auto* vessel = dynamic_cast<CDB_Vessel*>(Ref("ORVATO_N80_6").MP);
    // Prices are looked up by article number and must be there before the page is filled. At
    // quantity 2 the total is 2 * 12.5 = 25, and both cells keep two decimals.
    m_Page->prices[vessel->GetArtNum()] = 12.5;
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kProductSheetId);
    const QChar sep = GetUserDecimalSeparator();
    EXPECT_EQ(grid->GetCellText(7, 3), QStringLiteral("12") + sep + QStringLiteral("50"));
    EXPECT_EQ(grid->GetCellText(8, 3), QStringLiteral("25") + sep + QStringLiteral("00"));
}

TEST_F(PressMaintPageTest, TwoEqualSelectionsKeepTwoArticleGroups)
{
    // The two records are alike in every input and product, yet each selection must keep a group
    // of its own in the order list.
    VesselRecord();
    VesselRecord();
    ASSERT_TRUE(Fill());
    EXPECT_EQ(m_Articles.GetCount(), 2);
}

TEST_F(PressMaintPageTest, MakeUpSetShowsBothDevices)
{
    CDS_SSelPMaint* sel = Record(CDS_SSelPMaint::eNoPressurisation, 1, "WQ");
    sel->SetWaterMakeUpIDPtr(Ref("BRUMO_PUMP_1"));
    // The record names the first device itself and also the set that holds both. The set must
    // bring in the second device, with accessories listed after it.
    sel->SetWaterMakeUpSetIDPtr(MakeUpSet());
    sel->SetWaterMakeUpNumber(1);
    AddAccessory(sel->GetWaterMakeUpAccessoryList(), "ACC_CABLE5", false);
    ASSERT_TRUE(Fill());
    CSSheet* grid = Sheet(PmPage::kWaterQualitySheetId);
    ASSERT_TRUE(grid);
    const int first = RowOf(grid, 4, Text(24325));
    const int second = RowOf(grid, 4, Text(24325), first + 1);
    EXPECT_EQ(first, 4);
    EXPECT_GT(second, first);
    // The accessories follow the second device.
    EXPECT_GT(RowOf(grid, 2, NameOf("ACC_CABLE5")), second);
    EXPECT_EQ(grid->GetCellText(2, 4), QStringLiteral("WQ"));
    const std::map<QString, int> ordered = Ordered();
    // Counting a key in a map gives 0 or 1, so these lines check that both devices are ordered and
    // say nothing of their quantities.
    EXPECT_EQ(ordered.count(QStringLiteral("BRUMO_PUMP_1")), 1u);
    EXPECT_EQ(ordered.count(QStringLiteral("BRUMO_PUMP_2")), 1u);
}

TEST_F(PressMaintPageTest, ClickOnAProductRowHighlightsTheDataRowsToo)
{
    VesselRecord();
    ASSERT_TRUE(Fill());
    CSheetDescription* products = m_Page->Sheets().GetSheetDescription(PmPage::kProductSheetId);
    // The click goes to the page directly, without a mouse event. The data and product rows of a
    // record belong to one selected block, so one click colours both grids and the count stays at
    // 1.
    m_Page->OnCellClicked(products, 4, 3);
    ASSERT_EQ(m_Page->GetSelectedCount(), 1);
    EXPECT_EQ(Sheet(PmPage::kDataSheetId)->GetBackColor(2, 5), qint64(SELPROD_SELECTED_BACK));
    EXPECT_EQ(Sheet(PmPage::kProductSheetId)->GetBackColor(4, 3), qint64(SELPROD_SELECTED_BACK));
    // The graph grid has no block.
    m_Page->ClearSelection();
    m_Page->OnCellClicked(m_Page->Sheets().GetSheetDescription(PmPage::kGraphSheetId), 3, 2);
    EXPECT_EQ(m_Page->GetSelectedCount(), 0);
}

TEST_F(PressMaintPageTest, FillingLeavesTheClipboardAsItWas)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    // A known text is put in place because filling creates the chart and gauge pictures. If they
    // went by way of the clipboard, this text would be lost or an image would be found there.
    clipboard->setText(QStringLiteral("the user's text"));
    VesselRecord();
    UnitRecord(CDS_SSelPMaint::eCompressor, "DRAVANO_C10_1", "PRIM_C200_6");
    ASSERT_TRUE(Fill());
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's text"));
    EXPECT_TRUE(clipboard->image().isNull());
    clipboard->setText(before);
}

// The share of a cell's pixels that are not white.
double PmInkShare(const QImage& image, const QRect& cell)
{
    int ink = 0, all = 0;
    // Both edges belong to the cell. Pixels outside the image count towards the total but never as
    // ink, and the mask ignores the alpha part of the colour. An empty cell gives 0 and avoids a
    // division by zero.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x, ++all)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++ink;
    return all ? double(ink) / all : 0;
}

TEST_F(PressMaintPageTest, RenderedPageShowsTheChartAndTheGauge)
{
    VesselRecord();
    UnitRecord(CDS_SSelPMaint::eCompressor, "DRAVANO_C10_1", "PRIM_C200_6");
    ASSERT_TRUE(Fill());
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        CSSheet* graph = Sheet(PmPage::kGraphSheetId + n);
        ASSERT_TRUE(graph);
        EXPECT_TRUE(graph->IsPictureCell(3, 2));
        EXPECT_TRUE(graph->IsPictureCell(5, 2));
        const QImage image = graph->grab().toImage();
        const auto rect = [&](int col) {
            // The sheet's right and bottom edges lie just outside the cell, while QRect takes
            // corners that belong to it. A cell from 10 to 20 therefore becomes 10 to 19, ten
            // pixels wide, and the grid line beyond is not counted.
            const CSheetRect r = graph->GetCellRectInPixels(col, 2);
            return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        };
        // The picture check above only proves that the cell holds one. This limit demands that
        // something was really painted in it.
        EXPECT_GT(PmInkShare(image, rect(3)), 0.02);
        EXPECT_GT(PmInkShare(image, rect(5)), 0.02);
    }
    // The data and product grids of the vessel selection were drawn too.
    for (int id : {PmPage::kDataSheetId, PmPage::kProductSheetId}) {
        const QImage image = Sheet(id)->grab().toImage();
        EXPECT_GT(PmInkShare(image, image.rect()), 0.01) << id;
    }
}

} // namespace

namespace {

TEST_F(PressMaintPageTest, WorkbookExportHoldsThePageInOneWorksheetWithItsPictures)
{
    VesselRecord(1, 1, "V1");
    MakeUpOnly();
    QWidget owner;
    owner.resize(800, 600);
    // The container builds its own pages from the project; the fixture's page is not filled in
    // this test.
    CContainerForPrint container(&owner);
    ASSERT_TRUE(container.Build());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("products.xlsx"));
    ASSERT_TRUE(container.ExportToWorkbook(path));
    QProcess reader;
    // The workbook is read back by a separate script that prints its content as JSON, so the check
    // does not rely on the code that wrote it.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVELLO_SOURCE_DIR "/tests/selprod/read_workbook.py"), path});
    // The exit code is looked at only when the reader ended within 60 seconds. Its error output
    // becomes the failure message.
    ASSERT_TRUE(reader.waitForFinished(60000) && reader.exitCode() == 0) << reader.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("sheets").toArray();
    QJsonObject page;
    for (const QJsonValue& s : sheets)
        if (s.toObject().value("title").toString().startsWith(Text(24098)))
            page = s.toObject();
    ASSERT_FALSE(page.isEmpty());
    QStringList values;
    const QJsonObject cells = page.value("cells").toObject();
    // Every value is turned into text, numbers included, so one list can be searched whatever type
    // the script reports.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        values << it->toObject().value("value").toVariant().toString();
    // These texts come from different grids of the page, so finding them together shows that the
    // grids share one worksheet.
    for (const QString& text : {Text(24099), Text(24159), Text(24225), Text(24345), Text(24325), QStringLiteral("V1")})
        EXPECT_TRUE(values.contains(text)) << text.toStdString();
    // The chart and the gauge of the vessel selection.
    EXPECT_EQ(page.value("pictures").toArray().size(), 2);
}

} // namespace

namespace {

TEST_F(PressMaintPageTest, ThePaneShowsThePageAndAMouseClickSelectsTheSelectionInBothGrids)
{
    VesselRecord(1, 1, "V1");
    MakeUpOnly();
    CSelProdDockPane pane;
    pane.resize(1000, 700);
    pane.show();
    // The pane creates and fills its own pages from the stored records, so the test takes the page
    // from the pane and not from the fixture.
    pane.Refresh(false, false, false, false);
    auto* page = dynamic_cast<CSelProdPagePressMaint*>(pane.GetPage(1));
    ASSERT_TRUE(page);
    const int tab = pane.GetTabs()->indexOf(page);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(pane.GetTabs()->tabText(tab), Text(24098));
    pane.GetTabs()->setCurrentIndex(tab);
    // Pending events are handled first, so that the tab is shown and laid out before the cell's
    // position is read.
    QCoreApplication::processEvents();
    CSheetDescription* products = page->Sheets().GetSheetDescription(PmPage::kProductSheetId);
    CSSheet* grid = products->GetSSheetPointer();
    // Row 4 lies below the row where the product starts. A click in the middle of that cell must
    // still select the whole selection, including row 6 of the data grid.
    const CSheetRect cell = grid->GetCellRectInPixels(4, 4);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(page->GetSelectedCount(), 1);
    // The selection holds the stored record itself, not the vessel or another product shown in the
    // row.
    EXPECT_EQ(page->GetSelection().front().m_pObject->GetClassName(), QStringLiteral("CDS_SSelPMaint"));
    EXPECT_EQ(page->Sheets().GetSheetDescription(PmPage::kDataSheetId)->GetSSheetPointer()->GetBackColor(2, 6),
              qint64(SELPROD_SELECTED_BACK));
}

} // namespace
