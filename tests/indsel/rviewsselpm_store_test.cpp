// What the pressure-maintenance view writes on Select (products, quantities, accessories of the
// stored record) and shows above its solutions: the calculated data and the price index.
#include "pm_support.h"

#include "core/numformat.h"
#include "pressure/model/registerpressure.h"
#include "project/datastruct.h"
#include "project/sselpmaint.h"

using L = CSelectPMList;

namespace {

// Adds a project with one empty stored record to the view fixture, so a test can choose solutions
// in the view, let FillInSelected write them and read the record back.
class PMStoreTest : public PMViewTest {
protected:
    void SetUp() override
    {
        PMViewTest::SetUp();
        // Registered before the record is created, because the record needs an input and
        // FillInSelected leaves one without input untouched.
        RegisterPressureEngine();
        ASSERT_TRUE(project.Init());
        IDPTR ref;
        ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_RECORD")));
        record = static_cast<CDS_SSelPMaint*>(ref.MP);
    }
    void TearDown() override
    {
        // Clears the global factory first, then lets the base fixture take down what its own SetUp
        // built.
        SetPMInputUserFactory(nullptr);
        PMViewTest::TearDown();
    }
    // The record's input as the dialog copies it: the view's type and redundancy.
    CPMInputUser* RecordInput(bool redundancy)
    {
        // Valid for the fixture's record, which was created with the factory in place; the record
        // made without it in a later test must not come here.
        auto* in = static_cast<CPMInputUser*>(record->GetpInputUser());
        in->SetPressureMaintenanceTypeID(source.input.GetPressureMaintenanceTypeID());
        in->GetPMWQPrefs()->SetRedundancyID(redundancy ? QStringLiteral("PM_REDDCY_DROMEL") : QStringLiteral("PM_REDDCY_NONE"));
        return in;
    }
    // The compressor solution: unit C1 (price 100), its vessel of n (price 20, secondary type
    // at 15), a degasser of two devices, a make-up device and a refill.
    void CompressorSolution(int n)
    {
        SetType("PMT_WITHCOMPRESS_TAB");
        source.input.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
        source.priceIndex = true;
        CDB_Dromel* unit = Unit(QStringLiteral("C1"));
        // Prices are found by the article reference, so each product with a price gets its own.
        unit->SetReference(QStringLiteral("ART_C1"));
        AddPrice("ART_C1", 100);
        source.Add<CSelectedDravano>(L::eCompressorUnits, unit);
        primary = Vessel(1);
        primary->SetReference(QStringLiteral("ART_V1"));
        AddPrice("ART_V1", 20);
        secondary = Vessel(2);
        secondary->SetReference(QStringLiteral("ART_V2"));
        AddPrice("ART_V2", 15);
        primary->SetTypeID(QStringLiteral("VSSLTYPE_PRIM"));
        // Names the type used for the vessels after the first. Together with the primary type
        // above, it lets n vessels split into one primary and n - 1 secondary ones.
        primary->SetSecVsslID(secondary->GetID());
        auto* proposal = source.Add<CSelectedVssl>(L::eCompressorVessels, primary);
        proposal->SetNbreOfVssl(n);
        proposal->SetInitialPressure(1.5e5);
        source.Add<CSelectedSkelo>(L::eDegassers, Device(QStringLiteral("S1")))->SetNumberOfDevices(2);
        source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
        IDPTR ref;
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_BrumoRefill"), QStringLiteral("PMR_1")));
        // The refill is made by hand in the catalogue and also has to be entered in the table
        // before it is proposed.
        table->Insert(ref);
        source.Add<PlainPMProposal>(L::eRefills, ref.MP);
        // All proposals must be in the source by now, since the sheets clicked below are built
        // from them.
        view->Suggest(nullptr, false);
        // The unit is clicked first because the vessel, degasser and make-up sheets belong to the
        // chosen unit. The flag 0x4000 marks the sheets of the compressor solution, as 0x1000 does
        // for the vessel solution.
        view->ClickRow(CRViewSSelPM::kDravanoSheet, 0);
        view->ClickRow(CRViewSSelPM::kDravanoVesselSheet, 0);
        view->ClickRow(CRViewSSelPM::kSkeloSheet | 0x4000, 0);
        view->ClickRow(CRViewSSelPM::kBrumoSheet | 0x4000, 0);
        view->ClickRow(CRViewSSelPM::kRefillSheet, 0);
    }

    CKelDatastruct project;
    CDS_SSelPMaint* record = nullptr;
    CDB_Vessel* primary = nullptr;
    CDB_Vessel* secondary = nullptr;
};

} // namespace

TEST_F(PMStoreTest, ACompressorSolutionStoresOneVesselTheRestAsSecondaryAndRedundancyDoublesTheDevices)
{
    CompressorSolution(3);
    ASSERT_TRUE(view->IsProductSelected());
    // The same record is filled twice, so the second pass also shows that a new fill replaces the
    // old numbers instead of adding to them.
    for (const bool redundancy : {false, true}) {
        RecordInput(redundancy);
        view->FillInSelected(record);
        // The factor applies to the devices but not to the vessels: of three vessels, one is
        // stored as primary and two as secondary in both passes. The degasser, proposed as two, is
        // stored as 2 and then as 4.
        const int m = redundancy ? 2 : 1;
        EXPECT_EQ(record->GetPMType(), CDS_SSelPMaint::eCompressor);
        EXPECT_EQ(record->GetDromelIDPtr().ID, QStringLiteral("PMU_C1"));
        EXPECT_EQ(record->GetVesselIDPtr().MP, primary);
        EXPECT_EQ(record->GetVesselNumber(), 1);
        EXPECT_EQ(record->GetIntermVesselIDPtr().MP, secondary) << "the secondary vessel type";
        EXPECT_EQ(record->GetSecondaryVesselNumber(), 2);
        EXPECT_DOUBLE_EQ(record->GetVesselInitPressureMinWR(), 1.5e5);
        EXPECT_EQ(record->GetDromelNumber(), m);
        EXPECT_EQ(record->GetWaterMakeUpNumber(), m);
        EXPECT_EQ(record->GetRefillNumber(), m);
        EXPECT_EQ(record->GetDegasserNumber(), 2 * m);
        EXPECT_EQ(record->GetDegasserIDPtr().ID, QStringLiteral("PMD_S1"));
    }
}

TEST_F(PMStoreTest, AVesselSolutionKeepsItsProposedCountAndNoSecondary)
{
    SetType("PMT_EXPVSSL_TAB");
    CDB_Vessel* vessel = Vessel(1);
    vessel->SetTypeID(QStringLiteral("VSSLTYPE_PRIM"));
    // The vessel has the same link to a secondary type as in the compressor solution, yet here all
    // three stay in the vessel count and the link is not used.
    vessel->SetSecVsslID(Vessel(2)->GetID());
    source.Add<CSelectedVssl>(L::eVessels, vessel)->SetNbreOfVssl(3);
    Accessories(vessel, "PM_V_ACC", {"1", "2"});
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    // Column 3, row 3 is the box of the second accessory, so PMA_2 is the one to be stored.
    view->OnCellClicked(Sheet(4), 3, 3);
    RecordInput(false);
    view->FillInSelected(record);
    EXPECT_EQ(record->GetPMType(), CDS_SSelPMaint::eExpansionVessel);
    EXPECT_EQ(record->GetVesselNumber(), 3);
    EXPECT_EQ(record->GetIntermVesselIDPtr().MP, nullptr);
    EXPECT_EQ(record->GetSecondaryVesselNumber(), 0);
    CAccessoryList& ticked = record->GetVesselAccessoryList();
    ASSERT_EQ(ticked.GetCount(), 1);
    EXPECT_EQ(ticked.GetFirst().IDPtr.ID, QStringLiteral("PMA_2"));
}

TEST_F(PMStoreTest, WithoutInputOrChosenVesselTheRecordStaysResetAndWithoutTypeItKeepsTheDevices)
{
    FourSolutions(1);
    view->Suggest(nullptr, false);
    // A type is set beforehand so that the reset can be seen: without it, eNone could simply be
    // the record's initial value.
    record->SetPMType(CDS_SSelPMaint::eCompressor);
    RecordInput(false);
    view->FillInSelected(record);
    EXPECT_EQ(record->GetPMType(), CDS_SSelPMaint::eNone) << "a type without a chosen vessel";
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 0);
    view->FillInSelected(record);
    EXPECT_EQ(record->GetDromelIDPtr().MP, nullptr) << "a unit counts once its vessel is chosen";

    SetType("PMT_NONE_TAB");
    // The set names two devices that do not exist. Its own id is still stored, but with no device
    // behind it the make-up id stays empty and the number is 0, not 1.
    source.Add<CSelectedWaterTreatmentCombination>(L::eMakeUp, nullptr)
        ->SetSet(Set("PM_EMPTY_SET", QStringLiteral("NOTHING_ID"), QStringLiteral("NOTHING_ID")));
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kBrumoSheet, 0);
    RecordInput(false);
    view->FillInSelected(record);
    EXPECT_EQ(record->GetPMType(), CDS_SSelPMaint::eNoPressurisation);
    EXPECT_TRUE(record->GetWaterMakeUpIDPtr().ID.isEmpty());
    EXPECT_EQ(record->GetWaterMakeUpSetIDPtr().ID, QStringLiteral("PM_EMPTY_SET"));
    EXPECT_EQ(record->GetWaterMakeUpNumber(), 0) << "a set of nothing";

    // A record without its input is left alone.
    SetPMInputUserFactory(nullptr);
    IDPTR ref;
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_BARE")));
    auto* bare = static_cast<CDS_SSelPMaint*>(ref.MP);
    bare->SetPMType(CDS_SSelPMaint::ePump);
    view->FillInSelected(bare);
    EXPECT_EQ(bare->GetPMType(), CDS_SSelPMaint::ePump);
}

TEST_F(PMStoreTest, ThePriceIndexOfTheChoiceIsItsTotalAsAShareOfTheRankingsBaseAndDashWithoutOne)
{
    // The best row shows percentages: the choice's row must be one too, never its price.
    source.bestRank = {0, 0, 100, 0};
    // The sum below divided by this base gives 135 / 90 = 1.5, shown as 150.
    source.indexBase = 90;
    CompressorSolution(2);
    // 100 + 20 + 1 x 15 = 135 of a cheapest solution of 90.
    EXPECT_EQ(Grid(2)->GetCellText(5, 5), QStringLiteral("150"));
    // Column 3 is the vessel solution. The choice is a compressor solution, so its figure appears
    // in column 5 alone.
    EXPECT_EQ(Grid(2)->GetCellText(3, 5), QStringLiteral("-"));
    // Any click resets the row first; without a ranked price it stays at "-".
    source.indexBase = 0;
    // The first click releases the vessel and the second chooses it again, so the solution is
    // complete and the dash is due to the missing base alone.
    view->ClickRow(CRViewSSelPM::kDravanoVesselSheet, 0);
    view->ClickRow(CRViewSSelPM::kDravanoVesselSheet, 0);
    EXPECT_EQ(Grid(2)->GetCellText(5, 5), QStringLiteral("-"));
    // Every solution shown: the same base, the cheapest of them all.
    source.bestRank = {100, 0, 150, 0};
    source.indexBase = 135;
    SetType("PMT_ALL_TAB");
    // The type changes without a new Suggest, so the choice is kept and the row is recalculated on
    // request.
    view->UpdatePriceIndex();
    EXPECT_EQ(Grid(2)->GetCellText(5, 5), QStringLiteral("100"));
    EXPECT_EQ(Grid(2)->GetCellText(4, 5), QStringLiteral("-"));
}

TEST_F(PMStoreTest, ThePriceIndexSheetShowsEachSolutionsBestAndNoMembraneColumnWhenNotOffered)
{
    FourSolutions(1);
    source.priceIndex = true;
    // Row 4 shows these ranks in columns 3 to 6. The fraction is cut, not rounded: 112.7 becomes
    // 112. A rank of 0 stands for no price and shows a dash.
    source.bestRank = {112.7, 95, 0, 130};
    for (const bool membrane : {true, false}) {
        // Suggest builds the sheet anew, so the switch has to be set before it.
        source.membrane = membrane;
        view->Suggest(nullptr, false);
        ASSERT_NE(Grid(2), nullptr);
        EXPECT_EQ(SSIsColHidden(Grid(2), 4), !membrane);
        EXPECT_EQ(Grid(2)->GetCellText(3, 4), QStringLiteral("112"));
        // Without the membrane solution its cell is left empty as well as hidden, although the
        // source still supplies the 95.
        EXPECT_EQ(Grid(2)->GetCellText(4, 4), membrane ? QStringLiteral("95") : QString());
        EXPECT_EQ(Grid(2)->GetCellText(5, 4), QStringLiteral("-"));
        EXPECT_EQ(Grid(2)->GetCellText(6, 5), QStringLiteral("-"));
    }
    // Only the unit types and all of them have a price index.
    SetType("PMT_EXPVSSL_TAB");
    view->Suggest(nullptr, false);
    EXPECT_EQ(Sheet(2), nullptr);
}

TEST_F(PMStoreTest, CalculatedDataHideTheContractionForHeatingMarkAUnitsSafetyValveAndStartCollapsed)
{
    FourSolutions(1);
    CPMInputUser& in = source.input;
    // Between the compressor's minimum (p0 + 1 bar) and the pump's (p0 + 1.2 bar).
    in.SetSafetyValveResponsePressure(in.GetMinimumPressure() + 1.1e5);
    for (const int application : {1, 2}) {
        in.SetApplicationType(application);
        view->Suggest(nullptr, false);
        CSSheet* grid = Grid(1);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(view->GetGroupButton(1)->GetState(), 1) << "collapsed after Suggest";
        EXPECT_TRUE(SSIsRowHidden(grid, 4));
        // Column 1, row 2 is the group's button. Suggest collapses the group again, so the click
        // is needed in both passes.
        view->OnCellClicked(Sheet(1), 1, 2);
        EXPECT_FALSE(SSIsRowHidden(grid, 4));
        // Checked after unfolding, since a collapsed group hides row 7 for any application. What
        // is left is the row's own rule: hidden for application 1, shown for 2.
        EXPECT_EQ(SSIsRowHidden(grid, 7), application != 2) << "application " << application;
    }
    // Fetched again because Suggest ran in the loop; the sheet is now the one of the last pass,
    // unfolded and with application 2.
    CSSheet* grid = Grid(1);
    EXPECT_EQ(quint32(grid->GetForeColor(6, 10)), RV_COLOR_ERROR);
    EXPECT_NE(quint32(grid->GetForeColor(5, 10)), RV_COLOR_ERROR);
    EXPECT_EQ(grid->GetCellText(4, 10), FormatPhysValue(PHYS_PRESSURE, in.GetSafetyValveResponsePressure(), true));
    QString label;
    // The expected label is put together from the same text resource and number format as the
    // sheet's, so it does not depend on a fixed wording.
    FormatStringById1(label, 24117, FormatPhysValue(PHYS_LENGTH, 30, true));
    EXPECT_EQ(grid->GetCellText(2, 18), label);
    EXPECT_TRUE(grid->GetCellText(5, 18).isEmpty()) << "filled once a unit is chosen";
}
