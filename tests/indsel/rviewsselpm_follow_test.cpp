// What a choice in the pressure-maintenance view builds besides the product sheets: the
// accessory sheets (a combination's from what both devices share, the product database left as
// it was), the make-up sheet after a degasser choice, and the chart and gauge of the graphs page.
#include "pm_support.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/binstream.h"
#include "pressure/model/registerpressure.h"
#include "project/datastruct.h"
#include "project/sselpmaint.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

using L = CSelectPMList;

namespace {

// The accessory names of a sheet's boxes, column by column as "row,col:name".
QStringList PmBoxes(CRViewSSelPM& view, int baseId)
{
    // The id is that of the product sheet, not of the accessory sheet built for it: 3 gives the
    // boxes on sheet 4, and 19 those on sheet 20.
    QStringList out;
    for (const CCDBCheckboxAccessory* box : view.GetAccessoryBoxes(baseId))
        out << QStringLiteral("%1,%2:%3").arg(box->GetRow()).arg(box->GetCol()).arg(box->GetAccessory()->GetName());
    return out;
}

} // namespace

TEST_F(PMViewTest, AChosenVesselShowsItsAccessoriesGraphAndGaugeAndThePriceIndexOfTheChoice)
{
    source.priceIndex = true;
    // The four ranks fill columns 3 to 6 of the price index sheet, so this 100 belongs to the
    // vessel solution. The base of 45 equals the vessel's price set below, which makes the choice
    // 45 / 45 = 100 as well.
    source.bestRank = {100, 0, 0, 0};
    source.indexBase = 45;
    source.input.SetSafetyValveResponsePressure(3e5);
    FourSolutions(2);
    auto* vessel = static_cast<CDB_Vessel*>(source.Shown(L::eVessels, 0)->GetProduct());
    // The reference is the key that ties the vessel to the price added on the next line.
    vessel->SetReference(QStringLiteral("PMV_1"));
    AddPrice("PMV_1", 45);
    // This value has to reappear as the second of the four gauge pressures, which shows that the
    // gauge takes it from the proposal.
    static_cast<CSelectedVssl*>(source.Shown(L::eVessels, 0))->SetIniPressOpt(1.6e5);
    Accessories(vessel, "PM_VESSEL_ACC", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);

    // The accessory sheet 4 comes directly after the vessel sheet 3 that owns it.
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4, 5, 7, 11}));
    // Boxes run left to right through columns 2 and 3, then two rows down: the third accessory is
    // back in column 2, at row 5.
    EXPECT_EQ(PmBoxes(*view, 3), (QStringList{QStringLiteral("3,2:A1"), QStringLiteral("3,3:A2"), QStringLiteral("5,2:A3")}));
    EXPECT_EQ(Grid(4)->GetCellText(2, 2), GetRcTab().GetText(24077));
    EXPECT_EQ(Sheet(4)->GetOwnerValue(1), 3);
    ASSERT_EQ(graphs.page.Charts().size(), 1u);
    ASSERT_EQ(graphs.page.Statics().size(), 1u);
    CPMInputUser& in = source.input;
    EXPECT_EQ(source.gauge, (std::array<double, 4>{in.GetMinimumPressure(), 1.6e5, in.GetFinalPressure(), 3e5}));
    // Cell texts are addressed column first, then row: column 3 is the vessel solution and row 5
    // the user's choice. PmBoxes prints the row first.
    EXPECT_EQ(Grid(2)->GetCellText(3, 5), QStringLiteral("100")) << "the cheapest solution's price";
    EXPECT_EQ(view->GetFocusSheet(), Sheet(4)) << "the accessories take the focus";

    // What the user sees: the view and, below, the tools pane's graphs.
    QImage image(1400, 900 + graphs.GetRequiredHeight(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->render(&painter);
    // The page gets exactly the height reserved in the image below y = 900, so the graphs are
    // neither cut off nor mixed with the view's pixels.
    graphs.page.resize(1400, graphs.GetRequiredHeight());
    graphs.page.render(&painter, QPoint(0, 900));
    painter.end();
    int drawn = 0;
    bool summaryTitle = false, accessoryTitle = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Counts the pixels below the view that are not white; the comparison adds 1 or 0. The
            // two title colours are looked for above y = 900, where the view is drawn.
            drawn += y >= 900 && c != qRgb(255, 255, 255);
            summaryTitle = summaryTitle || (y < 900 && c == qRgb(220, 115, 0));
            accessoryTitle = accessoryTitle || (y < 900 && c == qRgb(180, 180, 180));
        }
    EXPECT_GT(drawn, 1000) << "the graphs show below the view";
    EXPECT_TRUE(summaryTitle);
    EXPECT_TRUE(accessoryTitle);
    // The picture is written just for a person to look at, when the variable is set; no
    // expectation depends on it.
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsselpm_follow.png"));
}

TEST_F(PMViewTest, FiveAccessoriesFillThreePairsOfRowsAndNoSelectableAccessoryMakesNoSheet)
{
    FourSolutions(2);
    CDB_Product* first = static_cast<CDB_Product*>(source.Shown(L::eVessels, 0)->GetProduct());
    CDB_Product* second = static_cast<CDB_Product*>(source.Shown(L::eVessels, 1)->GetProduct());
    Accessories(first, "PM_FIVE", {"1", "2", "3", "4", "5"});
    Accessories(second, "PM_HIDDEN", {"6"});
    // Hiding the second vessel's sole accessory leaves its table filled but with nothing to offer.
    catalogue.Get(QStringLiteral("PMA_6")).MP->SetHidden(true);
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    // Counting from zero, accessory i stands at row 3 + 2 * (i / 2) and column 2 + i % 2. A5 has i
    // = 4, so row 7, column 2.
    EXPECT_EQ(PmBoxes(*view, 3), (QStringList{"3,2:A1", "3,3:A2", "5,2:A3", "5,3:A4", "7,2:A5"}));
    // A pair of rows is the box with its description below. The last box is at row 7, so the sheet
    // ends at row 8, even though column 3 is unused there.
    EXPECT_EQ(Sheet(4)->GetLastRow(), 8);
    EXPECT_EQ(Grid(4)->GetCellText(2, 8), QStringLiteral("About A5"));
    // The boxes share the vessel sheet's width less its button and pointer columns.
    CSSheet* parent = Grid(3);
    // Takes the first and the last column of the vessel sheet off its total width; the rest is
    // what the two box columns have to fill.
    const int width = parent->GetSheetSizeInPixels(false).Width() - parent->GetColWidthInPixels(1)
                      - parent->GetColWidthInPixels(SSGetMaxCols(parent));
    EXPECT_EQ(Grid(4)->GetColWidthInPixels(2) + Grid(4)->GetColWidthInPixels(3), width);
    // An odd pixel goes to the second column: a width of 701 would split into 350 and 351.
    EXPECT_EQ(Grid(4)->GetColWidthInPixels(3) - Grid(4)->GetColWidthInPixels(2), width % 2);
    qintptr back = 0;
    ASSERT_TRUE(Sheet(4)->GetUserVariable(SV_TITLE_BACK_COLOR, &back));
    // The same grey as the accessory title pixels looked for in the test above, 0xB4 being 180.
    EXPECT_EQ(quint32(back), 0xB4B4B4u);

    // Choosing the other vessel has to remove the first one's accessory sheet, not just skip
    // building a new one.
    view->ClickRow(CRViewSSelPM::kVesselSheet, 1);
    EXPECT_EQ(Sheet(4), nullptr) << "its only accessory is hidden";
    EXPECT_TRUE(view->GetAccessoryBoxes(3).empty());
}

TEST_F(PMViewTest, ACombinationOffersWhatBothDevicesShareAndTheProductDatabaseStaysAsItWas)
{
    // Must run before the records below are created, because they need the input object that the
    // pressure engine supplies.
    RegisterPressureEngine();
    SetType("PMT_NONE_TAB");
    CDB_DromelBrumoSkelo* makeUp = Device(QStringLiteral("B1"));
    CDB_DromelBrumoSkelo* softener = Device(QStringLiteral("B2"));
    // The first device offers 1, 2, 3 and the second 2, 3, 4, so the combination may offer just 2
    // and 3.
    CDB_RuledTable* own = Accessories(makeUp, "PM_B1_ACC", {"1", "2", "3"});
    // A rule both tables hold comes along with the accessories.
    for (CDB_RuledTable* rules : {own, Accessories(softener, "PM_B2_ACC", {"2", "3", "4"})})
        ASSERT_TRUE(rules->AddRule(QStringLiteral("PMA_2"), catalogue.Get(QStringLiteral("PMA_3")),
                                   CDB_RuledTableBase::eExcluded));
    CDB_DromelBrumoSkelo* other = Device(QStringLiteral("B3"));
    Accessories(other, "PM_B3_ACC", {"9"});
    source.Add<CSelectedWaterTreatmentCombination>(L::eMakeUp, nullptr)
        ->SetSet(Set("PM_SET_1", makeUp->GetID(), softener->GetID()));
    source.Add<CSelectedWaterTreatmentCombination>(L::eMakeUp, nullptr)
        ->SetSet(Set("PM_SET_2", makeUp->GetID(), other->GetID()));
    // Counted before anything is chosen and compared after both clicks: a merged table left behind
    // in the database would show up as an extra object.
    const int objects = catalogue.GetObjectCount();
    // Remembers which table PMA_2 belongs to, since putting it into a merged table could move its
    // owner pointer.
    const CTable* owner = catalogue.Get(QStringLiteral("PMA_2")).PP;
    view->Suggest(nullptr, false);
    // Cleared after Suggest, so the flag tested below reports changes made by the click alone.
    catalogue.ResetChanged();

    view->ClickRow(CRViewSSelPM::kBrumoSheet, 0);
    EXPECT_EQ(PmBoxes(*view, 19), (QStringList{"3,2:A2", "3,3:A3"}));
    EXPECT_FALSE(catalogue.IsChanged());
    // The rules the two tables share come along: ticking A2 unticks and locks A3.
    view->OnCellClicked(Sheet(20), 2, 3);
    EXPECT_FALSE(view->GetAccessoryBoxes(19)[1]->IsEnabled());
    EXPECT_EQ(catalogue.GetObjectCount(), objects);
    // The temporary table's id must not lead to an object in the product database.
    EXPECT_EQ(catalogue.Get(QStringLiteral("RULEDTABLEMERGED")).MP, nullptr);
    EXPECT_EQ(catalogue.Get(QStringLiteral("PMA_2")).PP, owner);

    // Stored, written and read again, every accessory names an object of the product database.
    CKelDatastruct project;
    ASSERT_TRUE(project.Init());
    IDPTR ref;
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_REC")));
    auto* record = static_cast<CDS_SSelPMaint*>(ref.MP);
    // The record's input gets the same type as the view, so the make-up device is stored as a
    // solution without pressurisation.
    static_cast<CPMInputUser*>(record->GetpInputUser())->SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB"));
    view->FillInSelected(record);
    CBinOStream out;
    record->Write(out);
    // Reading goes into a second record, so what is checked next comes from the stream and not
    // from the record that was filled.
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_READ")));
    auto* read = static_cast<CDS_SSelPMaint*>(ref.MP);
    CBinIStream in(out.Data());
    ASSERT_TRUE(read->Read(in));
    EXPECT_EQ(read->GetWaterMakeUpSetIDPtr().ID, QStringLiteral("PM_SET_1"));
    CAccessoryList& stored = read->GetWaterMakeUpAccessoryList();
    // A3 is excluded by the tick on A2, so one accessory is stored. The list marks its end with
    // category -1.
    ASSERT_EQ(stored.GetCount(), 1);
    for (CAccessoryList::AccessoryItem item = stored.GetFirst(); item.Category != -1; item = stored.GetNext()) {
        ASSERT_NE(item.IDPtr.MP, nullptr);
        // An item that pointed to the temporary merged table would be lost after reading, so its
        // id has to be found in the table of B1.
        EXPECT_NE(own->Get(item.IDPtr.ID), nullptr) << "in the first device's own table";
    }

    // The second set pairs B1, with 1, 2, 3, and B3, with 9. They share nothing, so the sheet of
    // the first set goes and no new one comes.
    view->ClickRow(CRViewSSelPM::kBrumoSheet, 1);
    EXPECT_EQ(Sheet(20), nullptr) << "nothing in common";
    EXPECT_EQ(catalogue.GetObjectCount(), objects);
    // The factory is global and would otherwise still be set for the tests that follow.
    SetPMInputUserFactory(nullptr);
}

TEST_F(PMViewTest, ADegasserThatMakesUpWaterTakesTheMakeUpSheetAwayAndItsReleaseRebuildsIt)
{
    FourSolutions(1);
    CDB_DromelBrumoSkelo* plain = Device(QStringLiteral("S1"));
    CDB_DromelBrumoSkelo* makingUp = Device(QStringLiteral("S2"));
    // The function bits are what sets this device apart from the plain one; the view goes by them,
    // not by the name.
    makingUp->m_iFunctions = 0x2 | 0x1;
    source.Add<CSelectedSkelo>(L::eDegassers, plain)->SetNumberOfDevices(1);
    source.Add<CSelectedSkelo>(L::eDegassers, makingUp)->SetNumberOfDevices(1);
    source.Add<PlainPMProposal>(L::eMakeUp, Device(QStringLiteral("B1")));
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    // 0x1013 is the make-up sheet's base id 19 (0x13) with the vessel solution's flag 0x1000.
    // GetChosen takes the base id without the flag.
    ASSERT_NE(Sheet(0x1013), nullptr);
    view->ClickRow(CRViewSSelPM::kBrumoSheet | 0x1000, 0);
    ASSERT_NE(view->GetChosen(19), nullptr);

    // A make-up device is already chosen at this point. Both the sheet and that choice have to go,
    // or the device would still count in the solution.
    view->ClickRow(CRViewSSelPM::kSkeloSheet | 0x1000, 1);
    EXPECT_EQ(Sheet(0x1013), nullptr);
    EXPECT_EQ(view->GetChosen(19), nullptr);
    // A second click on a chosen row releases it, and the view then offers the make-up devices
    // again.
    view->ClickRow(CRViewSSelPM::kSkeloSheet | 0x1000, 1);
    ASSERT_NE(Sheet(0x1013), nullptr) << "rebuilt for the vessel";
    EXPECT_EQ(Sheet(0x1013)->GetOwnerValue(0), 3);
    view->ClickRow(CRViewSSelPM::kSkeloSheet | 0x1000, 0);
    EXPECT_NE(Sheet(0x1013), nullptr) << "a plain degasser keeps a make-up sheet";
}

TEST_F(PMViewTest, UnitsDrawTheirChartByFunctionAndAFailedDrawingLeavesTheGraphsAsTheyWere)
{
    source.input.SetSafetyValveResponsePressure(3e5);
    FourSolutions(2);
    auto* withChart = static_cast<CDB_Dromel*>(source.Shown(L::eCompressorUnits, 0)->GetProduct());
    // With this bit the first unit has a chart to draw. The second unit is left without it.
    withChart->m_iFunctions = 0x4;
    view->Suggest(nullptr, false);
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    ASSERT_EQ(graphs.page.Charts().size(), 1u);
    // The pointer is kept because a count of one could not tell the old chart from a newly drawn
    // one.
    QChartView* vesselChart = graphs.page.Charts()[0];

    // Compressor unit 2 has no compressor function: the vessel's graphs stay.
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 1);
    ASSERT_EQ(graphs.page.Charts().size(), 1u);
    EXPECT_EQ(graphs.page.Charts()[0], vesselChart);
    // With drawing failing, neither a click on a unit nor a direct request for the vessel's graphs
    // may clear the page: the old chart has to stay until a new one exists.
    source.drawFails = true;
    view->ClickRow(CRViewSSelPM::kDravanoSheet, 0);
    EXPECT_EQ(graphs.page.Charts()[0], vesselChart);
    EXPECT_FALSE(view->ShowVesselGraphs(source.Shown(L::eVessels, 0)));
    EXPECT_EQ(graphs.page.Charts()[0], vesselChart);

    // The unit's gauge: p0, pa, the unit's final pressure and the safety valve.
    source.drawFails = false;
    EXPECT_TRUE(view->ShowDravanoGraphs(withChart));
    CPMInputUser& in = source.input;
    // The third value is the final pressure for this unit's type, where a vessel's gauge shows the
    // general final pressure.
    EXPECT_EQ(source.gauge, (std::array<double, 4>{in.GetMinimumPressure(), in.GetInitialPressure(),
                                                   in.GetUnitFinalPressure(withChart->GetDromelType()), 3e5}));
    EXPECT_EQ(graphs.page.Statics().size(), 1u);
    // The same unit is turned down as a pump unit, since its functions have no pump bit.
    EXPECT_FALSE(view->ShowMeltiroGraphs(withChart)) << "no pump function";
}

TEST_F(PMViewTest, AStoredSelectionComesBackWithItsAccessoriesTickedAndItsIntermediateVessel)
{
    SetType("PMT_EXPVSSL_TAB");
    FourSolutions(2);
    // The stored vessel is the second one offered, so a view that simply took the first row would
    // fail.
    CDB_Product* vessel = static_cast<CDB_Product*>(source.Shown(L::eVessels, 1)->GetProduct());
    Accessories(vessel, "PM_STORED", {"1", "2", "3"});
    CKelDatastruct project;
    ASSERT_TRUE(project.Init());
    IDPTR ref;
    ASSERT_TRUE(project.CreateObject(ref, QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PM_EDITED")));
    auto* edited = static_cast<CDS_SSelPMaint*>(ref.MP);
    edited->SetVesselIDPtr(vessel->GetIDPtr());
    edited->GetVesselAccessoryList().Add(catalogue.Get(QStringLiteral("PMA_3")), 0);
    // Too cold for the vessel: an intermediate vessel, which the record keeps as its additional product.
    vessel->SetTmin(20);
    CDB_Vessel* intermediate = Vessel(70);
    // The intermediate vessel has to be among the proposals before Suggest runs, as the stored id
    // is looked up there.
    source.Add<CSelectedVssl>(L::eIntermediateVessels, intermediate)->SetNbreOfVssl(1);
    edited->SetAdditionalProductIDPtr(intermediate->GetIDPtr());
    // Passing the record makes the view restore its choices; the other tests pass null and choose
    // by clicks.
    view->Suggest(edited, true);
    EXPECT_EQ(view->GetChosen(3), source.Shown(L::eVessels, 1));
    EXPECT_EQ(view->GetChosen(15), source.Shown(L::eIntermediateVessels, 0));
    QStringList ticked;
    for (const CCDBCheckboxAccessory* box : view->GetAccessoryBoxes(3))
        if (box->IsChecked())
            ticked << box->GetAccessory()->GetName();
    // All three accessories have boxes, but just the stored one may come back ticked.
    EXPECT_EQ(ticked, QStringList{QStringLiteral("A3")});
}

TEST_F(PMViewTest, TheToolsPaneGrowsToTheGraphsOfAChosenVessel)
{
    CMainFrame frame;
    // The views' area takes what the pane leaves.
    frame.setCentralWidget(new QWidget);
    frame.resize(1200, 900);
    frame.show();
    // The pane is created in a visible frame and the events are run, so that the heights measured
    // below come from a finished layout.
    ASSERT_TRUE(frame.CreateToolsPane());
    QCoreApplication::processEvents();
    CToolsDockablePane* pane = frame.GetToolsPane();
    ASSERT_TRUE(pane->IsInitialized());
    // The height left for a page is that of the tab widget less its tab bar.
    const auto content = [pane] { return pane->GetToolTabs()->height() - pane->GetToolTabs()->tabBar()->height(); };
    FourSolutions(1);
    view->Suggest(nullptr, false);
    // The pane is made low first. Otherwise it might already be high enough, and the final
    // comparison would hold without any growth.
    pane->AdjustHeight(100);
    QCoreApplication::processEvents();
    const int before = content();
    view->ClickRow(CRViewSSelPM::kVesselSheet, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(graphs.page.Charts().size(), 1u);
    // Confirms that there was something to grow to before the new height is compared.
    EXPECT_LT(before, graphs.GetRequiredHeight());
    EXPECT_EQ(content(), graphs.GetRequiredHeight());
}
