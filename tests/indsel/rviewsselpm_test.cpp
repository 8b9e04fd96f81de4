// The pressure-maintenance result view over a fixture source: sheet ids and their placement, the
// solutions each type shows, choosing and withdrawing across solutions, the product sheets'
// marks and columns, the tips, the stored widths and a rendered image.
#include "pm_support.h"

#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/sselpmaint.h"

#include <QImage>

using L = CSelectPMList;
using S = CSelectedPMBase;

// A composed id packs two values, the plain sheet id in the low bits and one high bit for the
// solution it belongs to. The composing, the splitting and the companion lookup are pure functions
// of the ids, so no sheet has to exist here.
TEST_F(PMViewTest, SheetIdsCarryTheirSolutionOnlyForTheDegasserAndMakeUpSheets)
{
    // Worked through: 17 is 0x11, and parent 3 adds 0x1000, giving 0x1011. Parent 5 adds 0x2000, 7
    // adds 0x4000 and 11 adds 0x8000. A parent that is no solution, such as -1 or 9, leaves the id
    // plain, and ids 3, 15 and 21 stay plain even under a solution.
    const struct {
        int id, parent, expected;
    } cases[] = {{17, 3, 0x1011}, {18, 5, 0x2012}, {20, 7, 0x4014}, {19, 11, 0x8013}, {17, -1, 17},
                 {17, 9, 17},     {3, 3, 3},       {15, 7, 15},     {21, 11, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(CRViewSSelPM::GetSheetId(c.id, c.parent), c.expected) << c.id << " under " << c.parent;
    // The way back drops the solution bit: 0x8013 without 0x8000 is 0x13, which is 19.
    EXPECT_EQ(CRViewSSelPM::BaseId(0x8013), 19);
    // Sheet 13 has the companion 14. A sheet that is itself a companion, or has none, answers -1,
    // so callers must test for it before using the id.
    EXPECT_EQ(CRViewSSelPM::GetAccessorySheetId(13), 14);
    EXPECT_EQ(CRViewSSelPM::GetAccessorySheetId(14), -1);
    EXPECT_EQ(CRViewSSelPM::GetAccessorySheetId(23), -1);
}

TEST_F(PMViewTest, PreviousSheetIdsTakeTheFirstExistingCandidateElseTheMainSheet)
{
    // Nothing made: the main sheet, whether it exists or not.
    const struct {
        // The parent decides where a dependent sheet goes: 15 follows 3 under parent 3 but 11
        // under parent 11. The answer is -1 when the parent names no solution, as for 17 under 9,
        // and also for 1 and 19 under 3.
        int id, parent, expected;
    } bare[] = {{14, 11, 13}, {4, 3, 3}, {22, -1, 21}, {15, 3, 3}, {15, 11, 11}, {17, 7, 7},
                {17, 5, 5},   {15, -1, -1}, {17, 9, -1}, {1, 3, -1}, {19, 3, -1}};
    for (const auto& c : bare)
        EXPECT_EQ(view->GetPreviousSheetId(c.id, c.parent), c.expected) << c.id << " under " << c.parent;
    // With the pump unit's vessels and the intermediate vessels there.
    FourSolutions(2);
    // The vessel has to be in the source before the pump unit is clicked, because that click is
    // what makes sheet 13.
    source.Add<CSelectedVssl>(L::ePumpVessels, Vessel(50))->SetNbreOfVssl(1);
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kMeltiroSheet, 0);
    ASSERT_NE(Sheet(13), nullptr);
    // With nothing made, 15 under 11 followed sheet 11. Now that sheet 13 exists it comes first in
    // the search, so a dependent sheet lands behind the vessels and not between the unit and its
    // vessels.
    EXPECT_EQ(view->GetPreviousSheetId(15, 11), 13);
    EXPECT_EQ(view->GetPreviousSheetId(17, 11), 13);
    EXPECT_EQ(view->GetPreviousSheetId(14, 11), 13);
}

TEST_F(PMViewTest, EachTypeMakesItsOwnSolutionSheets)
{
    // The source is filled once and stays the same for each case. Only the type and the membrane
    // switch change, so a difference in the sheets comes from these two.
    FourSolutions(3);
    source.Add<CSelectedSkelo>(L::eDegassers, Device(QStringLiteral("S1")));
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
    // Sheet 5 needs both a type that includes it and the membrane switch: without the switch
    // PMT_ALL_TAB loses it, and PMT_EXPVSSLMBR_TAB is left with sheet 1 alone. PMT_NONE_TAB drops
    // sheet 1 as well and shows the device sheets under their plain ids 17 and 19, since there is
    // no solution to compose them with.
    const struct {
        const char* type;
        bool membrane;
        QList<int> ids;
    } cases[] = {
        {"PMT_ALL_TAB", true, {1, 3, 5, 7, 11}},
        {"PMT_ALL_TAB", false, {1, 3, 7, 11}},
        {"PMT_EXPVSSL_TAB", true, {1, 3}},
        {"PMT_EXPVSSLMBR_TAB", false, {1}},
        {"PMT_WITHCOMPRESS_TAB", true, {1, 7}},
        {"PMT_WITHPUMP_TAB", true, {1, 11}},
        {"PMT_NONE_TAB", true, {17, 19}},
    };
    for (const auto& c : cases) {
        SetType(c.type);
        source.membrane = c.membrane;
        // Suggest runs repeatedly on one view, so it must remove the sheets of the previous case;
        // a leftover would show up in the exact id list below.
        view->Suggest(nullptr, false);
        EXPECT_EQ(Ids(), c.ids) << c.type << (c.membrane ? " with" : " without") << " membrane";
    }
}

TEST_F(PMViewTest, ChoosingACompressorUnitShowsItsVesselsFoldsTheOthersAndAClickAgainWithdrawsIt)
{
    // The path tested is vessel, then unit, then the same unit again. A choice in one solution
    // clears the choice in another, so at most one solution is being built at a time.
    FourSolutions(3);
    for (int i = 0; i < 3; ++i)
        source.Add<CSelectedVssl>(L::eCompressorVessels, Vessel(20 + i))->SetNbreOfVssl(1);
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    ASSERT_NE(view->GetChosen(3), nullptr);
    // A vessel of sheet 3 is a complete choice by itself, in contrast to the compressor unit
    // chosen further down.
    EXPECT_TRUE(view->IsProductSelected());

    // The vessel's choice folded the units; the user opens them again by their group button.
    EXPECT_EQ(view->GetGroupButton(7)->GetState(), 1);
    view->OnCellClicked(Sheet(7), 1, 2);
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 1);
    // Sheet 9 holds the vessels of the chosen unit. It appears directly behind sheet 7, while the
    // other solutions stay in the view, merely folded.
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(view->GetChosen(3), nullptr);
    EXPECT_EQ(view->GetChosen(7), source.Shown(L::eCompressorUnits, 1));
    EXPECT_FALSE(view->IsProductSelected()) << "a unit counts once its vessel is chosen";
    for (int other : {3, 5, 11}) {
        ASSERT_NE(view->GetGroupButton(other), nullptr);
        EXPECT_EQ(view->GetGroupButton(other)->GetState(), 1) << other << " folded";
    }
    // State 0 is open and 1 is folded, so the group that holds the choice remains open.
    EXPECT_EQ(view->GetGroupButton(7)->GetState(), 0);
    // Column 2 carries the choice mark as text, "1" for the chosen row and "0" for the others.
    EXPECT_EQ(Grid(7)->GetCellText(2, Row(7, 1)), QStringLiteral("1"));

    // The earlier clicks may have cleared the graphs too, so the test compares against the count
    // taken just before the withdrawal.
    const int clears = graphs.clears;
    // Clicking the chosen row again works as a toggle: it withdraws the unit, and sheet 9 goes
    // with it because it depends on that unit.
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 1);
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 5, 7, 11}));
    EXPECT_EQ(view->GetChosen(7), nullptr);
    EXPECT_EQ(graphs.clears, clears + 1) << "the withdrawn unit's graphs go";
    EXPECT_EQ(Grid(7)->GetCellText(2, Row(7, 1)), QStringLiteral("0"));
}

TEST_F(PMViewTest, AnotherVesselOfTheUnitKeepsTheUnitAndOneRowGetsNoRowsButton)
{
    // One unit with two vessels gives both cases for the rows button: sheet 7 with a single row
    // has none, sheet 9 with two rows has one.
    FourSolutions(1);
    for (int i = 0; i < 2; ++i)
        source.Add<CSelectedVssl>(L::eCompressorVessels, Vessel(20 + i))->SetNbreOfVssl(1);
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 0);
    EXPECT_EQ(view->GetRowsButton(7), nullptr) << "a sheet of one row";
    view->ClickRow(CRViewSSelPM::kDravanoVesselSheet, 0);
    // A click on a different row of the same sheet moves the choice instead of withdrawing it. The
    // mark leaves row 0 for row 1, and the unit in sheet 7, on which sheet 9 depends, must survive
    // the change.
    view->ClickRow(CRViewSSelPM::kDravanoVesselSheet, 1);
    EXPECT_NE(view->GetChosen(7), nullptr);
    EXPECT_EQ(view->GetChosen(9), source.Shown(L::eCompressorVessels, 1));
    EXPECT_NE(view->GetRowsButton(9), nullptr);
    EXPECT_EQ(Grid(9)->GetCellText(2, Row(9, 0)), QStringLiteral("0"));
    EXPECT_EQ(Grid(9)->GetCellText(2, Row(9, 1)), QStringLiteral("1"));
    EXPECT_TRUE(view->IsProductSelected());
}

TEST_F(PMViewTest, AVesselChoiceBuildsItsDegasserAndMakeUpSheetsUnderItsSolution)
{
    // The degasser and the make-up device belong to no solution in the source. Their sheets get a
    // composed id once a choice tells which solution they complete.
    FourSolutions(2);
    source.Add<CSelectedSkelo>(L::eDegassers, Device(QStringLiteral("S1")))->SetNumberOfDevices(1);
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 0x1011, 0x1013, 5, 7, 11}));
    // Owner value 0 holds the solution sheet and owner value 1 the plain sheet id, so a click on a
    // composed sheet can be traced to both without splitting its id.
    EXPECT_EQ(Sheet(0x1011)->GetOwnerValue(0), 3);
    EXPECT_EQ(Sheet(0x1013)->GetOwnerValue(1), 19);
    view->ClickRow(CRViewSSelPM::kMeltiroSheet, 0);
    // Choosing in sheet 11 removes the pair under solution 3 and makes a new one: 0x1011 and
    // 0x1013 give way to 0x8011 and 0x8013, placed behind sheet 11.
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 5, 7, 11, 0x8011, 0x8013}));
}

TEST_F(PMViewTest, AStoredSelectionWithoutTypeHoldingADegasserShowsItAloneAndChosen)
{
    SetType("PMT_NONE_TAB");
    CDB_DromelBrumoSkelo* degasser = Device(QStringLiteral("S2"));
    // The stored degasser is added second, so a view that simply took the first row would fail the
    // check on the chosen proposal.
    source.Add<CSelectedSkelo>(L::eDegassers, Device(QStringLiteral("S1")));
    source.Add<CSelectedSkelo>(L::eDegassers, degasser);
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
    IDPTR ref;
    CKelDatastruct project;
    ASSERT_TRUE(project.Init());
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_EDITED")));
    auto* edited = static_cast<CDS_SSelPMaint*>(ref.MP);
    // The record refers to the degasser by its id pointer. The view has to find the proposal with
    // the same product among those of the source.
    edited->SetDegasserIDPtr(degasser->GetIDPtr());
    view->Suggest(edited, true);
    // With the same type but no stored record the view would show 17 and 19. The degasser in the
    // record narrows this to sheet 17, and its choice alone counts as a selected product.
    EXPECT_EQ(Ids(), (QList<int>{17}));
    EXPECT_EQ(view->GetChosen(17), source.Shown(L::eDegassers, 1));
    EXPECT_TRUE(view->IsProductSelected());
}

TEST_F(PMViewTest, WithoutSourceInputOrProductClassNothingIsMade)
{
    FourSolutions(1);
    // This proposal sits in the vessel list but its product is not a vessel. The view must skip
    // it, which the name list of sheet 3 shows below: V1 is its sole entry.
    source.Add<CSelectedVssl>(L::eVessels, Unit(QStringLiteral("NotAVessel")));
    source.withInput = false;
    view->Suggest(nullptr, false);
    EXPECT_TRUE(Ids().isEmpty());
    source.withInput = true;
    // A null source is allowed: Suggest then leaves the view empty, and a later SetSource makes it
    // usable again.
    view->SetSource(nullptr);
    view->Suggest(nullptr, false);
    EXPECT_TRUE(Ids().isEmpty());
    EXPECT_FALSE(view->IsProductSelected());
    view->SetSource(&source);
    view->Suggest(nullptr, false);
    EXPECT_EQ(CRViewSSelSS::ProductNamesOf(Sheet(3)), QStringList{QStringLiteral("V1")});
    // A product cell without proposal is no choice.
    CCellDescriptionProduct* stray = view->CreateCellDescriptionProduct(21, 4, Vessel(9), 0, Sheet(3));
    ASSERT_NE(stray, nullptr);
    view->OnCellClicked(Sheet(3), 21, 4);
    EXPECT_EQ(view->GetChosen(3), nullptr);
}

// ---- Sheets ---------------------------------------------------------------------------------

TEST_F(PMViewTest, ThePriceIndexBlockShowsOnlyWithItsSwitchAndTheMedalMarksTheBest)
{
    FourSolutions(2);
    // The fraction is cut off, not rounded: 87.6 appears as 87 in column 4. The first vessel gets
    // no index and shows a dash.
    source.Shown(L::eVessels, 1)->SetPriceIndex(87.6);
    for (bool on : {false, true}) {
        source.priceIndex = on;
        // The best proposal is set in both passes, so a missing medal in the first one is due to
        // the switch and not to a missing best.
        source.bestSlot = 0;
        source.best = source.Shown(L::eVessels, 1);
        view->Suggest(nullptr, false);
        for (int id : {3, 5, 7, 11})
            for (int c = 3; c <= 5; ++c)
                EXPECT_EQ(SSIsColHidden(Grid(id), c), !on) << id << " col " << c;
        EXPECT_EQ(Grid(3)->IsPictureCell(3, Row(3, 1)), on);
        EXPECT_FALSE(Grid(3)->IsPictureCell(3, Row(3, 0)));
        if (on) {
            EXPECT_EQ(Grid(3)->GetCellText(4, Row(3, 1)), QStringLiteral("87"));
            EXPECT_EQ(Grid(3)->GetCellText(4, Row(3, 0)), QStringLiteral("-"));
        }
    }
}

TEST_F(PMViewTest, LowerPrioritiesGoBehindTheSeparatorUnlessAllAreLower)
{
    FourSolutions(0);
    // V1 and V3 get the lower priority and V2 the normal one. The sheet puts V2 in front and keeps
    // the source order among the lower ones, hence V2, V1, V3.
    for (int i = 1; i <= 3; ++i)
        source.Add<CSelectedVssl>(L::eVessels, Vessel(i), i == 2 ? 0u : quint32(S::eNotPriority))->SetNbreOfVssl(1);
    for (int i = 1; i <= 2; ++i)
        source.Add<CSelectedVssl>(L::eVesselsMembrane, Vessel(10 + i), S::eNotPriority)->SetNbreOfVssl(1);
    SetType("PMT_ALL_TAB");
    view->Suggest(nullptr, false);
    // Sheet 3: V2 first, then the separator with its button, V1 and V3 hidden behind it.
    EXPECT_EQ(CRViewSSelSS::ProductNamesOf(Sheet(3)), (QStringList{"V2", "V1", "V3"}));
    EXPECT_NE(Sheet(3)->FindCellDescription(CD_SHOW_ALL_PRIORITIES), nullptr);
    EXPECT_TRUE(SSIsRowHidden(Grid(3), Row(3, 1)));
    // Sheet 5: every row lower: no button, the separator hidden, all rows shown.
    EXPECT_EQ(Sheet(5)->FindCellDescription(CD_SHOW_ALL_PRIORITIES), nullptr);
    // The separator row still exists as the first row, so the products start below it in this case
    // too; it is just hidden because there is nothing above it to separate.
    EXPECT_TRUE(SSIsRowHidden(Grid(5), CRViewSSelPM::kFirstRow));
    EXPECT_FALSE(SSIsRowHidden(Grid(5), Row(5, 0)));
    EXPECT_FALSE(SSIsRowHidden(Grid(5), Row(5, 1)));
}

TEST_F(PMViewTest, UnitVesselsPumpBuffersAndCombinationsFillTheirColumns)
{
    FourSolutions(0);
    CDB_Dromel* integrated = Unit(QStringLiteral("P-int"));
    integrated->m_iDromelVariant = 0x20;
    source.Add<CSelectedMeltiro>(L::ePumpUnits, integrated);
    source.Add<CSelectedVssl>(L::ePumpVessels, Vessel(30))->SetNbreOfVssl(1);
    view->Suggest(nullptr, false);
    EXPECT_EQ(Grid(11)->GetCellText(19, Row(11, 0)), QStringLiteral("Integrated"));
    view->ClickRow(CRViewSSelPM::kMeltiroSheet, 0);
    ASSERT_NE(Sheet(13), nullptr);
    // Columns without a value for this vessel show a dash instead of staying blank.
    for (int c = 14; c <= 19; ++c)
        EXPECT_EQ(Grid(13)->GetCellText(c, Row(13, 0)), QStringLiteral("-")) << "col " << c;

    SetType("PMT_NONE_TAB");
    IDPTR setRef;
    ASSERT_TRUE(catalogue.CreateObject(setRef, QStringLiteral("CDB_Set"), QStringLiteral("PM_SET")));
    // A combination is added without a product of its own. Its set and its two parts, make-up and
    // refill, carry the products.
    auto* combination = source.Add<CSelectedWaterTreatmentCombination>(L::eMakeUp, nullptr);
    combination->SetSet(static_cast<CDB_Set*>(setRef.MP));
    combination->GetMakeUpPart()->SetProductIDPtr(Device(QStringLiteral("B1"))->GetIDPtr());
    combination->GetRefillPart()->SetProductIDPtr(Device(QStringLiteral("B2"))->GetIDPtr());
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B3")));
    view->Suggest(nullptr, false);
    double single = 0, twice = 0;
    SSGetRowHeight(Grid(19), Row(19, 0), &twice);
    SSGetRowHeight(Grid(19), Row(19, 1), &single);
    // Each part has its own quantity, so the cell holds two lines and the row has to be higher
    // than that of the plain device below it. The factor 1.5 leaves room for margins that do not
    // double with the text.
    EXPECT_EQ(Grid(19)->GetCellText(7, Row(19, 0)), QStringLiteral("1\r\n1"));
    EXPECT_GT(twice, 1.5 * single);
}

TEST_F(PMViewTest, ARefillSheetFollowsAMakeUpChoiceUnlessTheMakeUpIsStandard)
{
    SetType("PMT_NONE_TAB");
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
    source.Add<PlainPMProposal>(L::eRefills, Make<CDB_BrumoRefill>("CDB_BrumoRefill", "PMR_1", "R1"));
    // The standard type comes first on purpose: after the loop the view is left with the refill
    // sheet of the second type, which the checks below need.
    for (const char* type : {"WMUP_TYPE_STD", "WMUP_TYPE_WITHSOFT"}) {
        source.input.SetWaterMakeUpTypeID(QLatin1String(type));
        view->Suggest(nullptr, false);
        // Suggest has to forget the choice of the previous pass, otherwise this click would
        // withdraw the device instead of choosing it.
        view->ClickRow(CRViewSSelPM::kBrumoSheet, 0);
        EXPECT_EQ(Sheet(21) != nullptr, QLatin1String(type) != QLatin1String("WMUP_TYPE_STD")) << type;
    }
    EXPECT_EQ(Sheet(21)->GetOwnerValue(1), 19);
    view->ClickRow(CRViewSSelPM::kBrumoSheet, 0);
    EXPECT_EQ(Sheet(21), nullptr) << "withdrawn with its make-up device";
}

// ---- Tips -----------------------------------------------------------------------------------

TEST_F(PMViewTest, TipsSayHowManyVesselsAndWhichTemperaturesRejectAProduct)
{
    FourSolutions(0);
    // The three vessels set up different tips: too many in parallel, two temperature reasons at
    // once, and one temperature reason alone.
    auto* three = source.Add<CSelectedVssl>(L::eVessels, Vessel(1), S::eTooManyInParallel);
    three->SetNbreOfVssl(3);
    auto* cold = source.Add<CSelectedVssl>(L::eVessels, Vessel(2));
    cold->SetNbreOfVssl(1);
    cold->SetRejected(S::eTemperature);
    auto* hot = source.Add<CSelectedVssl>(L::eVessels, Vessel(3));
    hot->SetNbreOfVssl(1);
    // The extra arguments narrow the rejection to the return temperature, while the call without
    // them above yields both the return and the minimum temperature.
    hot->SetRejected(S::eTemperature, true, 1);
    CDB_DromelBrumoSkelo* device = Device(QStringLiteral("S1"));
    device->SetTmin(20);
    auto* degasser = source.Add<CSelectedSkelo>(L::eDegassers, device, S::eDegasserBelowTmin);
    degasser->SetNumberOfDevices(1);
    SetType("PMT_EXPVSSL_TAB");
    view->Suggest(nullptr, false);
    EXPECT_TRUE(Tip(3, 7, Row(3, 0)).contains(QStringLiteral("(3 > 2)")));
    const QString both = Tip(3, 10, Row(3, 1));
    const QStringList lines = both.split(QStringLiteral("\r\n"));
    // Two reasons of two lines each make four lines. With more than one reason each starts with "
    // - " and its second line is indented by three spaces; a single reason goes without either.
    ASSERT_EQ(lines.size(), 4) << both.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" - Return temperature")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   the max.")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(" - Min. temperature")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("   is below")));
    EXPECT_TRUE(Tip(3, 10, Row(3, 2)).startsWith(QStringLiteral("Return temperature"))) << "one reason, no prefix";
    // A column with a fixed explanation keeps it even on a rejected row.
    EXPECT_EQ(Tip(3, 14, Row(3, 2)), QStringLiteral("Weight of empty vessel."));

    // A degasser rejected by its minimum alone names the two minimum temperatures.
    SetType("PMT_NONE_TAB");
    view->Suggest(nullptr, false);
    const QString tip = Tip(17, 9, Row(17, 0));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Min. temperature"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" < "))) << tip.toStdString();
}

// ---- Widths ---------------------------------------------------------------------------------

TEST_F(PMViewTest, WidthsTravelUnderTheirStoredKeysAndAMissingOrOlderRecordKeepsTheDefaults)
{
    CKelDatastruct project;
    ASSERT_TRUE(project.Init());
    IDPTR ref;
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_IndSelParameter"), QStringLiteral("PM_PARAMS")));
    auto* parameters = static_cast<CDS_SelParameterBase*>(ref.MP);
    view->LoadColumnWidths(parameters);
    // This is a copy, so it still holds the defaults after the next load changes the view's table.
    const QMap<quint16, QMap<quint16, int>> defaults = view->GetColumnWidthTable();
    ASSERT_EQ(defaults.value(5).size(), 21);
    CDS_SelParameterBase::CCWWindow* window = parameters->GetCWWindow(CRViewSSelPM::kWidthWindow, true);
    // The stored key is not the sheet id: key 15 serves sheet 17, key 17 serves sheet 19 and key
    // 23 serves sheet 5, while key 3 serves sheet 3. Changing this mapping would hand stored
    // widths to the wrong sheets.
    const struct {
        int key, version, width;
    } stored[] = {{15, 11, 111}, {17, 11, 222}, {3, 10, 333}};
    for (const auto& s : stored) {
        CDS_SelParameterBase::CCWSheet* sheet = window->GetCWSheet(quint16(s.key), true);
        sheet->SetLayoutVersion(quint16(s.version));
        sheet->GetWidths()[6] = s.width;
    }
    view->LoadColumnWidths(parameters);
    const QMap<quint16, QMap<quint16, int>> loaded = view->GetColumnWidthTable();
    EXPECT_EQ(loaded.value(17).value(6), 111);
    EXPECT_EQ(loaded.value(19).value(6), 222);
    EXPECT_EQ(loaded.value(3), defaults.value(3)) << "an older layout is ignored";
    EXPECT_EQ(loaded.value(5), defaults.value(5)) << "no record under key 23";

    // The composed degasser sheet of a solution lays out with the plain sheet's widths.
    FourSolutions(1);
    source.Add<CSelectedSkelo>(L::eDegassers, Device(QStringLiteral("S1")));
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    ASSERT_NE(Grid(0x1011), nullptr);
    // The width table has no need of an entry per solution: 0x1011 reduces to sheet 17, whose
    // column 6 was loaded as 111.
    EXPECT_EQ(Grid(0x1011)->GetColWidthInPixels(6), 111);

    view->SaveColumnWidths(parameters);
    // Layout versions belong to single sheets, 11 under key 23 but 10 under key 1. Saving also
    // creates the record under key 23, which did not exist before.
    EXPECT_EQ(window->GetCWSheet(23, false)->GetLayoutVersion(), 11);
    EXPECT_EQ(window->GetCWSheet(1, false)->GetLayoutVersion(), 10);
    // The outdated record held 333. Since loading ignored it, saving overwrites it with the
    // default width in use.
    EXPECT_EQ(window->GetCWSheet(3, false)->GetWidths().at(6), defaults.value(3).value(6));
    EXPECT_EQ(window->GetCWSheet(21, false), nullptr) << "the refill sheet is never stored";
}

TEST_F(PMViewTest, FourSolutionsRenderTheirTitlesAndTheChosenRow)
{
    FourSolutions(4);
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 1);
    // Pending layout and paint events have to run first, so that the grabbed image shows the
    // sheets after the click.
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QRgb grey = qRgb(135, 135, 135), chosen = qRgb(249, 203, 153);
    int greys = 0, chosens = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mask removes the alpha byte, so the comparison depends on red, green and blue
            // alone. Blended pixels at glyph edges do not match, which is why the limits below are
            // low minimums and not exact counts.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            greys += (p == (grey & 0xFFFFFF));
            chosens += (p == (chosen & 0xFFFFFF));
        }
    EXPECT_GT(greys, 500) << "the solutions' grey titles";
    EXPECT_GT(chosens, 200) << "the chosen row's highlight";
}
