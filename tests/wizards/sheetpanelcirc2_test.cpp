// The circuit component sheet: boxes placed by the scheme, which boxes a module shows, print
// mode, the frozen lock, the hit test and box heights, the pick-list dispatch, stored edits,
// column widths, rendered looks and the printed page.
#include "wizards_support.h"

#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/gridnotify.h"
#include "ui/dlgspreadcb.h"
#include "ui/kordelrestredit.h"
#include "wizards/circuit/panelcirc2.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

namespace {

using Box = CSSheetPanelCirc2;

// Every box somewhere: band 1 primary Dp, pipes, Dp controller; band 3 valves and the others.
const SCirc2Scheme kFull{"FULL", "CAT_A", "BV_P;CV_P;DpC;SV",
                         {{Box::eBoxPrimDp, 2, 1}, {Box::eBoxPipeDistS, 2, 6}, {Box::eBoxPipeCirc, 2, 13},
                          {Box::eBoxPipeDistR, 2, 20}, {Box::eBoxDpC, 2, 27}, {Box::eBoxTermUnit, 7, 32},
                          {Box::eBoxRemark, 7, 1}, {Box::eBoxBvPrim, 12, 1}, {Box::eBoxCv, 12, 11},
                          {Box::eBoxSv, 12, 22}, {Box::eBoxPipeSec, 12, 30}}};
// A three-way injection circuit with pump and secondary temperatures.
const SCirc2Scheme kInj3{"INJ3", "CAT_INJ3", "BV_P;CV_P;PUMP;BV_S",
                         {{Box::eBoxPrimDp, 2, 1}, {Box::eBoxPipeDistS, 2, 6}, {Box::eBoxPipeCirc, 2, 13},
                          {Box::eBoxPump, 2, 20}, {Box::eBoxTemp, 2, 25}, {Box::eBoxTermUnit, 7, 32},
                          {Box::eBoxRemark, 7, 1}, {Box::eBoxBvPrim, 12, 1}, {Box::eBoxCv, 12, 11},
                          {Box::eBoxBvSec, 12, 22}, {Box::eBoxPipeSec, 2, 29}}};
// A valid scheme that places no box, for tests of the bare grid.
const SCirc2Scheme kNone{"NONE", "CAT_A", "BV_P", {}};

bool IsPicture(CSSheet& sheet, int col, int row) { return sheet.IsPictureCell(col, row); }

} // namespace

// Even without boxes Init has to leave a usable sheet: the full grid of 15 columns and 39 rows
// with empty text cells, the cursor set and the mouse listener registered.
TEST_F(CircuitSheetTest, AnEmptySchemeGivesAnEmptyGridWithTheCursorOnColumnTwoRowOne)
{
    UseBoxes({kNone});
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(Module("CDS_HydroMod", "NONE"), 0, 0, false);
    EXPECT_TRUE(sheet.m_bInitialized);
    EXPECT_EQ(SSGetMaxCols(&sheet), 15);
    EXPECT_EQ(SSGetMaxRows(&sheet), 39);
    // Looks at the odd rows of every column, 15 × 20 = 300 cells.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 39; row += 2) {
            EXPECT_EQ(sheet.GetCellType(col, row), SS_TYPE_STATICTEXT) << col << "," << row;
            EXPECT_TRUE(sheet.GetCellText(col, row).isEmpty());
        }
    EXPECT_EQ(sheet.GetActiveCol(), 2);
    EXPECT_EQ(sheet.GetActiveRow(), 1);
    // The sheet listens to its own left button presses; its handling of clicks depends on being in
    // this list.
    EXPECT_TRUE(sheet.Listeners(MM_LBUTTONDOWN).contains(QPointer<QObject>(&sheet)));
    // A null anchor means "box not shown", and the other tests rely on it. Cells count from 1, so
    // no real anchor can be the null point (0, 0).
    for (int box = 0; box < Box::eBoxCount; ++box)
        EXPECT_TRUE(sheet.BoxAnchor(box).isNull()) << box;
}

// The table fixes these rules. Distribution pipes need a level above 0, and the return pipe also
// the reverse return type. Secondary pipe and terminal unit vanish when the circuit has children.
// The circuit pipe needs a level above 0 and, with children, an injection category.
TEST_F(CircuitSheetTest, PipesAndTerminalUnitFollowLevelChildrenAndReturnType)
{
    // Same boxes as the full scheme but another category, so a difference between the last two
    // cases can only come from the category.
    const SCirc2Scheme inj{"INJ", "CAT_INJ", "BV_P", kFull.boxes};
    UseBoxes({kFull, inj});
    const struct {
        const char* scheme;
        int level;
        bool children, reverse;
        bool circuit, distSupply, distReturn, secondary, terminal;
    } cases[] = {
        {"FULL", 0, false, true, false, false, false, true, true},
        {"FULL", 1, false, false, true, true, false, true, true},
        {"FULL", 1, false, true, true, true, true, true, true},
        {"FULL", 1, true, false, false, true, false, false, false},
        {"INJ", 1, true, false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scheme << " level " << c.level << " children " << c.children);
        CDS_HydroMod* hm = Module("CDS_HydroMod", c.scheme, c.level);
        ASSERT_TRUE(hm);
        hm->SetModule(c.children);
        hm->SetReturnType(c.reverse ? 1 : 0);
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        EXPECT_EQ(!sheet.BoxAnchor(Box::eBoxPipeCirc).isNull(), c.circuit);
        EXPECT_EQ(!sheet.BoxAnchor(Box::eBoxPipeDistS).isNull(), c.distSupply);
        EXPECT_EQ(!sheet.BoxAnchor(Box::eBoxPipeDistR).isNull(), c.distReturn);
        EXPECT_EQ(!sheet.BoxAnchor(Box::eBoxPipeSec).isNull(), c.secondary);
        EXPECT_EQ(!sheet.BoxAnchor(Box::eBoxTermUnit).isNull(), c.terminal);
        // A box left out draws nothing at its place.
        if (!c.circuit) {
            // Cell (3, 13) would hold the circuit pipe's title, right of its lock cell at (2, 13).
            EXPECT_TRUE(sheet.GetCellText(3, 13).isEmpty());
        }
        if (c.distSupply) {
            // The title names the supply side only when a return pipe is shown beside it.
            EXPECT_EQ(sheet.GetCellText(3, 6), c.reverse ? "Distribution supply pipe" : "Distribution pipe");
        }
    }
}

// Runs the same circuit through both modes and compares each cell with the print flag. Print mode
// opens the detail rows and leaves out the buttons that only make sense on screen.
TEST_F(CircuitSheetTest, PrintModeExpandsEveryBoxAndDrawsNoExpandOrAccessoryIcon)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    // The circuit kind may have made a component already, so each one is created only when its
    // getter gives null.
    ASSERT_TRUE((hm->GetpBv() || hm->CreateBv(eBVprim)) && (hm->GetpDpC() || hm->CreateDpC()) && (hm->GetpCV() || hm->CreateCv(1)) && (hm->GetpSupplySV() || hm->CreateSv(eSVsupply)));
    hm->GetpCV()->SetKelCv(true);
    for (bool print : {false, true}) {
        SCOPED_TRACE(print);
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, -1, -1, print);
        EXPECT_EQ(sheet.IsPrintMode(), print);
        EXPECT_EQ(sheet.BvBox(eBVprim).expanded, print);
        // Expanded detail rows: the Dp controller's Type row, the catalogue valve's Connection row.
        EXPECT_EQ(sheet.GetCellText(2, 29) == "Type", print);
        // The valve box starts at (12, 11), so this detail row is the third row of the box; with
        // the box closed another text or none stands here.
        EXPECT_EQ(sheet.GetCellText(12, 13) == "Connection", print);
        // Expand buttons left of the name rows, the accessories button of the distribution pipe.
        EXPECT_EQ(IsPicture(sheet, 1, 28), !print);
        EXPECT_EQ(IsPicture(sheet, 11, 12), !print);
        EXPECT_EQ(IsPicture(sheet, 1, 11), !print);
        // The padlocks stay in both modes.
        EXPECT_TRUE(IsPicture(sheet, 12, 11));
    }
}

// Counts the locked cells instead of stopping at the first, so both states are exact: none when
// the calculation is free, all 15 × 39 = 585 when it is frozen.
TEST_F(CircuitSheetTest, AFrozenCalculationLocksEveryCell)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    for (bool frozen : {false, true}) {
        m_Project.GetpPrjParams()->SetFreezeHMCalc(frozen);
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        int locked = 0;
        for (int col = 1; col <= 15; ++col)
            for (int row = 1; row <= 39; ++row)
                locked += SSGetLock(&sheet, col, row) ? 1 : 0;
        EXPECT_EQ(locked, frozen ? 15 * 39 : 0) << frozen;
    }
}

// The hit test has to use the height a box is drawn with at the moment, not a fixed one. The valve
// box is therefore probed on its last row and on the row just below.
TEST_F(CircuitSheetTest, GetBoxAtSkipsAbsentBoxesAndFollowsTheDrawnValveHeight)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    ASSERT_TRUE((hm->GetpCV() || hm->CreateCv(1)));
    hm->GetpCV()->SetKelCv(true);
    CSSheetPanelCirc2& sheet = Sheet();
    // Print mode, so that the catalogue valve is drawn expanded and its box is at its tallest.
    sheet.Init(hm, -1, -1, true);
    // The box starts in row 11; with a height of 8, for example, its last row would be 11 + 8 - 1
    // = 18.
    const int cvLast = 11 + sheet.BoxHeight(Box::eBoxCv) - 1;
    EXPECT_GT(sheet.BoxHeight(Box::eBoxCv), 6);
    const struct {
        int col, row, box;
    } cases[] = {
        {1, 1, -1},               // spacer
        {5, 1, -1},               // the primary Dp box's unit column is outside its area
        {4, 2, Box::eBoxPrimDp},  // its value column
        {12, cvLast, Box::eBoxCv}, // the expanded catalogue valve's last row
        {12, cvLast + 1, -1},
        {7, 1, -1},               // the remark's title row
        {8, 2, Box::eBoxRemark},
        {14, 39, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheet.GetBoxAt(c.col, c.row), c.box) << c.col << "," << c.row;
}

// Box heights are not constant: they depend on whether a product is set, on a Dp controller beside
// the valve and on the circuit kind. Each block below takes one of these cases.
TEST_F(CircuitSheetTest, BoxHeightsFollowTheComponents)
{
    const SCirc2Scheme bypass{"BYP", "CAT_A", "BV_P;CV_P;BV_Byp", {{Box::eBoxBvByp, 12, 1}, {Box::eBoxCv, 2, 1}}};
    const SCirc2Scheme inj3{"BYP3", "CAT_INJ3", "BV_P;CV_P", {{Box::eBoxCv, 2, 1}}};
    UseBoxes({kFull, bypass, inj3});
    {
        SCOPED_TRACE("a bypass valve without product: a plain overflow");
        CDS_HydroMod* hm = Module("CDS_Hm3W", "BYP");
        ASSERT_TRUE(hm && (hm->GetpBypBv() || hm->CreateBv(eBVbyp)));
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        // Two rows: the title and the overflow value with its "%" unit.
        EXPECT_EQ(sheet.BvBox(eBVbyp).height, 2);
        EXPECT_EQ(sheet.GetCellText(12, 2), "Overflow");
        EXPECT_EQ(sheet.GetCellText(15, 2), "%");
    }
    {
        SCOPED_TRACE("a primary valve with a Dp controller");
        CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
        ASSERT_TRUE((hm->GetpBv() || hm->CreateBv(eBVprim)) && (hm->GetpDpC() || hm->CreateDpC()));
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        // With a Dp controller the box gets the row "Measuring valve in" directly under the title,
        // and the name moves down to row 3.
        EXPECT_EQ(sheet.BvBox(eBVprim).height, 9);
        EXPECT_EQ(sheet.GetCellText(12, 2), "Measuring valve in");
        EXPECT_EQ(sheet.GetCellText(12, 3), "Name");
    }
    // The same on/off valve outside the catalogue in both rounds. Only class and scheme category
    // differ, and the three-way injection layout has one row more: 5 instead of 4.
    for (const auto& [scheme, cls, height] : {std::tuple{"FULL", "CDS_HydroMod", 4}, std::tuple{"BYP3", "CDS_Hm3WInj", 5}}) {
        SCOPED_TRACE(scheme);
        CDS_HydroMod* hm = Module(cls, scheme);
        ASSERT_TRUE(hm && (hm->GetpCV() || (hm->GetpCV() || hm->CreateCv(1))));
        hm->GetpCV()->SetKelCv(false);
        hm->GetpCV()->SetCtrlType(CDS_HydroMod::CCv::eCvOnOff);
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        // In this table a height of 5 stands for the injection case, so it serves as the expected
        // layout flag too.
        EXPECT_EQ(sheet.Is3WInjLayout(), height == 5);
        EXPECT_EQ(sheet.BoxHeight(Box::eBoxCv), height);
    }
}

// Goes through every pick-list code from 0 to 52. Closing without a choice must neither compute
// nor alter the remark, while closing with one must compute.
TEST_F(CircuitSheetTest, APickListClosedWithoutChoiceChangesNothingAndComputesNothing)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    ASSERT_TRUE((hm->GetpBv() || hm->CreateBv(eBVprim)) && (hm->GetpDpC() || hm->CreateDpC()) && (hm->GetpCV() || hm->CreateCv(1)) && (hm->GetpSupplySV() || hm->CreateSv(eSVsupply)));
    Sheet(true).Init(hm, 0, 0, false);
    CCountingCirc2Sheet& sheet = Counting();
    CDlgSpreadCB list(0, &sheet);
    for (int code = 0; code <= 52; ++code) {
        SCOPED_TRACE(code);
        // Registers the list as the sheet's own under this code; OnSpreadComboClosed tells by this
        // whether the closed list belongs to the sheet.
        sheet.SetPickList(&list, code, nullptr);
        const QString remark = sheet.GetCellText(7, 2);
        sheet.computes = 0;
        sheet.OnSpreadComboClosed(&list, false);
        EXPECT_EQ(sheet.computes, 0);
        EXPECT_EQ(sheet.GetCellText(7, 2), remark);
        sheet.OnSpreadComboClosed(&list, true);
        // At least one computation; how many a code needs is left open.
        EXPECT_GE(sheet.computes, 1);
    }
    // Another list than the sheet's own: the network is computed whatever the choice.
    CDlgSpreadCB other(0, &sheet);
    sheet.computes = 0;
    sheet.OnSpreadComboClosed(&other, false);
    EXPECT_EQ(sheet.computes, 1);
}

// An edit is taken in two steps: SetEditedCell notes cell, text and number, and ApplyEditedCell
// stores the number in the component whose box holds the cell. A cell outside all boxes therefore
// has to end without a computation.
TEST_F(CircuitSheetTest, EditsOutsideEveryBoxStoreNothingAndATemperatureShowsTheTerminalUnitAgain)
{
    UseBoxes({kInj3});
    auto* inj = dynamic_cast<CDS_HmInj*>(Module("CDS_Hm3WInj", "INJ3"));
    ASSERT_TRUE(inj);
    if (!inj->GetpPump()) {
        ASSERT_TRUE(inj->CreatePump());
    }
    Sheet(true).Init(inj, 0, 0, false);
    CCountingCirc2Sheet& sheet = Counting();

    // The last row of the first spacer column, which no box covers.
    sheet.SetEditedCell(1, 39, QStringLiteral("5"), 5);
    sheet.ApplyEditedCell();
    EXPECT_EQ(sheet.computes, 0);

    // The terminal unit's description changed behind the sheet: shown again after Ts.
    inj->GetpTermUnit()->SetDescription(QStringLiteral("Air heater"));
    // The temperature box starts at (2, 25), so its supply value lies one row down and two columns
    // right, at (4, 26).
    sheet.SetEditedCell(4, 26, QStringLiteral("55"), 55);
    sheet.ApplyEditedCell();
    EXPECT_DOUBLE_EQ(inj->GetSecSupplyTemp(), ConvertUserToSI(PHYS_TEMP, 55));
    // The description was changed on the component only, so this cell can show it only if the
    // sheet wrote the terminal unit's box again.
    EXPECT_EQ(sheet.GetCellText(9, 33), "Air heater");
    EXPECT_EQ(sheet.computes, 1);
}

// Numbers are entered in the unit on show and stored in SI. With kPa chosen, a typed 30 becomes 30
// × 1000 = 30000 Pa.
TEST_F(CircuitSheetTest, AHeadOfThirtyKiloPascalsStoresThirtyThousandPascals)
{
    UseBoxes({kInj3});
    CDS_HydroMod* hm = Module("CDS_Hm3WInj", "INJ3");
    ASSERT_TRUE(hm && (hm->GetpPump() || hm->CreatePump()));
    CUnitDatabase& units = CreateUnitDB();
    int kpa = -1;
    // The unit is looked up by name because its index is not fixed here; -1 remains when it is
    // missing and stops the test below.
    for (int i = 0; i < units.GetUnitCount(PHYS_DIFFPRESS); ++i)
        if (units.GetUnit(PHYS_DIFFPRESS, i).GetName() == QLatin1String("kPa"))
            kpa = i;
    ASSERT_GE(kpa, 0);
    // The default unit is shared by the whole program, so the previous index is kept. It is
    // switched before Init, which writes the unit cells.
    const int previous = units.SetDefaultUnitIndex(PHYS_DIFFPRESS, kpa);
    hm->GetpTermUnit()->SetQ(0.001, false);
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    EXPECT_EQ(sheet.GetCellText(5, 22), "kPa");
    sheet.SetEditedCell(4, 22, QStringLiteral("30"), 30);
    sheet.ApplyEditedCell();
    EXPECT_DOUBLE_EQ(hm->GetpPump()->m_dHpump, 30000.0);
    EXPECT_EQ(sheet.GetCellText(4, 23), sheet.GetCellText(9, 34)) << "the flow row follows the terminal unit";
    // Puts the unit back for the tests that follow. The checks since the switch are EXPECTs, which
    // do not leave the test when they fail, so this point is still reached.
    units.SetDefaultUnitIndex(PHYS_DIFFPRESS, previous);
}

// With a font size of 10 each of the three spacer columns is 10 pixels wide. That leaves 970 of
// the 1000 pixels for the other twelve columns, of which the value columns 4 and 9 take 131 each.
TEST_F(CircuitSheetTest, ColumnWidthsShareTheWidthByUnitsOfTheFontSize)
{
    UseBoxes({kNone});
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(Module("CDS_HydroMod", "NONE"), 0, 0, false);
    // The size is set for cell (1, 1) only, and the expected widths rest on it; the assert below
    // makes sure that it arrived.
    sheet.SetTextPattern(5);
    sheet.SetTextPatternProperty(TP_SIZE, 10);
    sheet.ApplyTextPattern(1, 1, 1, 1, false);
    ASSERT_EQ(sheet.GetCellFontSize(1, 1), 10);
    // Adds what frame and scroll bar take from the widget, so that the viewport gets 1000 pixels:
    // with a widget of 420 and a viewport of 400, the new width is 1020.
    sheet.resize(1000 + sheet.width() - sheet.viewport()->width(), 800);
    ASSERT_EQ(sheet.viewport()->width(), 1000);
    sheet.SetColumnWidths();
    int total = 0;
    for (int col = 1; col <= 15; ++col)
        total += sheet.GetColWidthInPixels(col);
    for (int spacer : {1, 6, 11})
        EXPECT_EQ(sheet.GetColWidthInPixels(spacer), 10);
    EXPECT_EQ(sheet.GetColWidthInPixels(4), 131);
    EXPECT_EQ(sheet.GetColWidthInPixels(9), 131);
    EXPECT_EQ(total, 1000) << "the last column takes the rest";
}

// The two lists differ by one row. The primary Dp box from row 1 reaches down to row 4, so a pipe
// box starting in row 5 just fits and one starting in row 4 overlaps it.
TEST_F(CircuitSheetTest, CheckSchemeBoxesFindsTheFirstListWhereBoxesMeet)
{
    const SCirc2Scheme apart{"APART", "CAT_A", "BV_P", {{Box::eBoxPrimDp, 2, 1}, {Box::eBoxPipeCirc, 2, 5}}};
    const SCirc2Scheme meet{"MEET", "CAT_A", "BV_P", {{Box::eBoxPrimDp, 2, 1}, {Box::eBoxPipeCirc, 2, 4}}};
    CKelDatabase fine, overlapping;
    ReadSnippet(fine, BoxesText({apart}));
    // The good list comes first, so the check has to go on past it and name the second.
    ReadSnippet(overlapping, BoxesText({apart, meet}));
    QString faulty;
    EXPECT_TRUE(CSSheetPanelCirc2::CheckSchemeBoxes(&fine, &faulty));
    EXPECT_TRUE(faulty.isEmpty());
    EXPECT_FALSE(CSSheetPanelCirc2::CheckSchemeBoxes(&overlapping, &faulty));
    EXPECT_EQ(faulty, "BOX_MEET");
}

// Guards the catalogue data, not the code: a box list edited so that two boxes overlap fails here
// and is named in the message.
TEST_F(CircuitSheetTest, EveryShippedBoxListKeepsItsBoxesApart)
{
    UseShipped();
    auto* lists = dynamic_cast<CTable*>(GetpKELDB()->Get(QStringLiteral("CIRCSCHBOXES_TAB")).MP);
    ASSERT_TRUE(lists && lists->GetChildren().GetCount() > 0) << "the check would pass on no list";
    QString faulty;
    EXPECT_TRUE(CSSheetPanelCirc2::CheckSchemeBoxes(GetpKELDB(), &faulty)) << faulty.toStdString();
}

TEST_F(CircuitSheetTest, ShippedSchemesShowEachComponentInItsOwnBox)
{
    UseShipped();
    // The title of a box: right of its lock cell, or in its first cell.
    const auto title = [](CSSheetPanelCirc2& sheet, int box) {
        const QPoint at = sheet.BoxAnchor(box);
        const QString right = sheet.GetCellText(at.x() + 1, at.y());
        return right.isEmpty() ? sheet.GetCellText(at.x(), at.y()) : right;
    };
    // For each scheme: the circuit class, the valves to create and the titles particular to it.
    // The six titles shared by all cases are added in the loop.
    const struct {
        const char* scheme;
        const char* cls;
        std::vector<ComponentLocation> valves;
        std::vector<std::pair<int, QString>> boxes;
    } cases[] = {
        {"3WD_BV1", "CDS_Hm3W", {eBVbyp, eSVsupply},
         {{Box::eBoxBvByp, "Balancing valve: BV-B"}, {Box::eBoxBvPrim, "Balancing valve: BV-P"}, {Box::eBoxSv, "Shut-off valve"}}},
        {"2WINJ_BV1", "CDS_Hm2WInj", {eBVsec},
         {{Box::eBoxPump, "Pump"}, {Box::eBoxBvSec, "Balancing valve: BV-Sec"}, {Box::eBoxPipeSec, "Secondary pipe"},
          {Box::eBoxTemp, "Supply/Return temperatures"}}},
        {"2WD_DPCBCV", "CDS_Hm2W", {}, {{Box::eBoxDpCBCV, "Comb. Dp controller, ctrl. & bal. valve"}}},
        {"DC_DP11", "CDS_HydroMod", {}, {{Box::eBoxDpC, "Dp Controller"}, {Box::eBoxBvPrim, "Balancing valve: BV-P"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        CDS_HydroMod* hm = Module(c.cls, c.scheme);
        ASSERT_TRUE(hm && hm->GetCircuitScheme());
        // Reverse return, without which the distribution return pipe, expected below, would have
        // no box.
        hm->SetReturnType(1);
        // The kind may have made the valve already.
        for (ComponentLocation at : c.valves) {
            // Creating is tried first; when it gives nothing, a valve that is already there counts
            // as well. Of the balancing valves, the table uses only bypass and secondary.
            if (at == eSVsupply)
                EXPECT_TRUE(hm->CreateSv(at) || hm->GetpSupplySV());
            else
                EXPECT_TRUE(hm->CreateBv(at) || (at == eBVbyp ? hm->GetpBypBv() : hm->GetpSecBv()));
        }
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        std::vector<std::pair<int, QString>> boxes = c.boxes;
        boxes.insert(boxes.end(), {{Box::eBoxPrimDp, "Primary differential pressure"}, {Box::eBoxPipeCirc, "Circuit pipe"},
                                   {Box::eBoxPipeDistS, "Distribution supply pipe"}, {Box::eBoxPipeDistR, "Distribution return pipe"},
                                   {Box::eBoxTermUnit, "Terminal Unit"}, {Box::eBoxRemark, "Remark"}});
        for (const auto& [box, text] : boxes) {
            // Has to stop the test, since the title is read from cells next to the anchor.
            ASSERT_FALSE(sheet.BoxAnchor(box).isNull()) << "box " << box;
            EXPECT_EQ(title(sheet, box), text) << "box " << box;
        }
        // The boxes stand beside the picture (columns 7 to 10, rows 4 to 31), not under it.
        for (int box = 0; box < Box::eBoxCount; ++box) {
            const QPoint at = sheet.BoxAnchor(box);
            if (!at.isNull() && at.x() == 7) {
                // Only a box anchored in column 7 can run into the picture. It has to end above
                // row 4 or start at row 32 or later: a box in row 1 with height 3 covers rows 1 to
                // 3, and 1 + 3 = 4 still passes.
                EXPECT_TRUE(at.y() + sheet.BoxHeight(box) <= 4 || at.y() >= 32) << "box " << box;
            }
        }
    }
}

// Draws an injection circuit and a two-way circuit with a Dp controller, then compares single
// pixels of the title bars and a few labels. The pictures are also saved for looking at; no check
// reads them.
TEST_F(CircuitSheetTest, RenderedSheetsShowTheBoxColoursLabelsAndPicture)
{
    const SCirc2Scheme dpc{"DPC2W", "CAT_A", "BV_P;CV_P;DpC", kFull.boxes};
    UseBoxes({kInj3, dpc});
    for (const auto& [cls, scheme, variant2, file] :
         {std::tuple{"CDS_Hm3WInj", "INJ3", true, "circ2_inj3.png"}, std::tuple{"CDS_Hm2W", "DPC2W", false, "circ2_dpc.png"}}) {
        SCOPED_TRACE(scheme);
        CDS_HydroMod* hm = Module(cls, scheme);
        ASSERT_TRUE(hm);
        if (!variant2 && !hm->GetpDpC()) {
            ASSERT_TRUE((hm->GetpDpC() || hm->CreateDpC()));
        }
        CSSheetPanelCirc2& sheet = Sheet();
        sheet.Init(hm, 0, 0, false);
        EXPECT_EQ(sheet.Is3WInjLayout(), variant2);
        const QImage image = sheet.grab().toImage();
        image.save(QDir(s_pDir->path()).filePath(QLatin1String(file)));
        // The terminal unit's title: sage for an injection circuit, else orange.
        const CSheetRect tu = sheet.GetCellRectInPixels(10, 32);
        // Near the right edge of the title's last column and at half height, where the background
        // shows and no text gets in the way.
        const QColor title = image.pixelColor(tu.right - 3, (tu.top + tu.bottom) / 2);
        EXPECT_EQ(title, variant2 ? QColor(135, 173, 135) : QColor(220, 115, 0));
        // The primary-Dp box's title in the preset orange, its labels black on white.
        const CSheetRect prim = sheet.GetCellRectInPixels(5, 1);
        EXPECT_EQ(image.pixelColor(prim.right - 3, (prim.top + prim.bottom) / 2), QColor(220, 115, 0));
        EXPECT_EQ(sheet.GetCellText(2, 2), "Flow");
        if (variant2)
            EXPECT_EQ(sheet.GetCellText(12, 12), "Localization");
        else
            EXPECT_EQ(sheet.GetCellText(3, 27), "Dp Controller");
    }
}

// Takes the way of the print view: the sheet comes from the registered interface, not from the
// wizard, and the finished PDF is turned back into text to see what was really printed.
TEST_F(CircuitSheetTest, TheRegisteredPrintSheetPrintsEveryBoxExpanded)
{
    UseBoxes({kFull});
    // A two-way circuit with a Dp controller, its shut-off valve in use.
    CDS_HydroMod* hm = Module("CDS_Hm2W", "FULL");
    ASSERT_TRUE(hm);
    ASSERT_TRUE((hm->GetpBv() || hm->CreateBv(eBVprim)) && (hm->GetpDpC() || hm->CreateDpC()) && (hm->GetpCV() || hm->CreateCv(1)));
    hm->GetpCV()->SetKelCv(true);
    // The cast holds because the circuit was made as this class above.
    static_cast<CDS_Hm2W*>(hm)->SizeShutoffValve(1, eSVsupply);
    // Has to come before GetProjectPrintSheets, which hands out what was registered.
    RegisterWizardsLibrary();
    IProjectPrintSheets* sheets = GetProjectPrintSheets();
    ASSERT_TRUE(sheets);
    std::unique_ptr<CSSheet> sheet = sheets->NewCircuitSheet();
    ASSERT_TRUE(dynamic_cast<CSSheetPanelCirc2*>(sheet.get()));
    ASSERT_TRUE(sheet->Create(0, QRect(0, 0, 1000, 800), nullptr, 1));
    sheets->InitCircuitSheet(*sheet, hm);

    const QString pdf = QDir(s_pDir->path()).filePath(QStringLiteral("circ2.pdf"));
    {
        // The inner scope matters: on leaving it the painter ends before the writer it draws on,
        // and the file is complete before it is read below.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        const CSheetRect page{0, 0, writer.width(), writer.height()};
        // The print view's circuit page: the first page fitted.
        EXPECT_EQ(sheet->PrintOnDC(&painter, page, nullptr), 1);
        EXPECT_TRUE(sheet->PrintPageOnDC(&painter, page, 1, true));
    }
    QProcess text;
    // An external program that has to be installed where the test runs; the last "-" sends the
    // text to standard output. If it cannot start, the wait below fails and ends the test.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // The PDF's font joins "ff" into one glyph.
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0xFB00), QLatin1String("ff"));
    // "Type" and "Connection" are detail rows, which show only when their boxes are expanded.
    for (const char* expected : {"Primary differential pressure", "Balancing valve: BV-P", "Dp Controller",
                                 "Control valve", "Connection", "Version", "Type", "Remark", "Terminal Unit",
                                 "Shut-off valve"})
        EXPECT_TRUE(out.contains(QLatin1String(expected))) << expected << "\n" << out.toStdString();
}

// The key pressed during an edit decides where the cursor goes once the edit ends. Tab, Enter and
// Down lead to the next editable value cell, Shift+Tab and Up to the previous one, both wrapping
// at the ends; Left leaves the cursor to the grid.
TEST_F(CircuitSheetTest, TheEndOfAnEditMovesByItsKey)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    // Reverse return brings the distribution return pipe into the grid, and with it the length
    // cell (4, 23) of the order below.
    hm->SetReturnType(1);
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    // Editable value cells column by column: lengths (4, 9), (4, 16), (4, 23), then the
    // terminal unit's description (9, 33), flow (9, 34) and Dp (9, 35), the last.
    const struct {
        int col, row, key, shift, toCol, toRow;
    } cases[] = {
        {4, 9, 9, 0, 4, 16},      // Tab
        {4, 16, 13, 0, 4, 23},    // Enter
        {9, 33, 40, 0, 9, 34},    // Down
        {9, 35, 9, 0, 4, 9},      // Tab on the last wraps to the first
        {4, 16, 9, SS_SHIFT, 4, 9}, // Shift+Tab
        {4, 9, 38, 0, 9, 35},     // Up on the first wraps to the last
        {4, 9, 37, 0, 1, 1},      // Left: the cursor stays where the grid put it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " key " << c.key);
        // Parks the cursor away from all value cells, so a later position can only come from the
        // sheet's own move. For Left it simply stays here.
        SSSetActiveCell(&sheet, 1, 1);
        CGridCellNotify on;
        on.Col = c.col, on.Row = c.row;
        // The order counts: the edit starts, the key is noted, and the end of the edit carries out
        // the move.
        emit sheet.EditModeOn(on);
        CGridKeyNotify key;
        key.Key = c.key, key.Shift = c.shift;
        emit sheet.KeyDown(key);
        CGridEditEndNotify off;
        off.Col = c.col, off.Row = c.row;
        emit sheet.EditModeOff(off);
        EXPECT_EQ(sheet.GetActiveCol(), c.toCol);
        EXPECT_EQ(sheet.GetActiveRow(), c.toRow);
    }
}

// Opens an existing circuit in edit mode, once free and once frozen. The panel works on the
// circuit itself, not on a copy; freezing locks the cells and the name and hides the way back to
// the scheme choice.
TEST_F(CircuitSheetTest, EditingACircuitShowsItsSheetOnTheSecondPanelLockedOnlyWhenFrozen)
{
    UseShipped();
    CDS_HydroMod* module = AddModule(Piping(), "Floor", 1, true);
    CDS_HydroMod* circuit = AddModule(module, "Flat", 1, false);
    circuit->SetSchemeID(QStringLiteral("DC_BV"));
    circuit->CreateBv(eBVprim);
    circuit->CreateTermUnit();
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        m_Project.GetpPrjParams()->SetFreezeHMCalc(frozen);
        Open(circuit, CDlgWizCircuit::InsertEdit);
        ASSERT_EQ(m_pFrame->GetActivePanel(), 1);
        auto* panel = dynamic_cast<CPanelCirc2*>(m_pFrame->GetSecondPanel());
        ASSERT_TRUE(panel && panel->GetSheet());
        EXPECT_EQ(panel->GetCircuit(), circuit);
        CSSheetPanelCirc2& sheet = *panel->GetSheet();
        EXPECT_TRUE(sheet.m_bInitialized);
        EXPECT_FALSE(sheet.BoxAnchor(Box::eBoxBvPrim).isNull());
        bool allLocked = true;
        for (int col = 1; col <= 15; ++col)
            for (int row = 1; row <= 39; ++row)
                allLocked = allLocked && SSGetLock(&sheet, col, row);
        // When the calculation is free, one unlocked cell is enough to pass; when it is frozen,
        // every cell has to be locked.
        EXPECT_EQ(allLocked, frozen);
        EXPECT_EQ(panel->GetNameEdit()->isEnabled(), !frozen);
        EXPECT_TRUE(m_pFrame->GetNextButton()->isHidden()) << "no Add in edit mode";
        EXPECT_EQ(m_pFrame->GetBackButton()->isHidden(), frozen);
        // Closes the wizard so that the next round opens it anew with the other setting.
        m_pFrame->GetFinishButton()->click();
    }
}

TEST_F(CircuitSheetTest, OnlyLeftClicksOfItsOwnGridReachTheSheet)
{
    UseBoxes({kFull});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "FULL");
    ASSERT_TRUE(hm->GetpDpC() || hm->CreateDpC());
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    // A second grid, needed only for a window id that is not the sheet's.
    CSSheet other;
    // The Dp controller's expand icon left of its name row: only this grid's press opens it.
    sheet.NotifyLButtonDown(WindowId(&other), 1, 28, 0, 0);
    // Both wrong presses hit the very cell that would open the box, so only the window or the
    // button can be the reason that nothing happens.
    sheet.NotifyRButtonDown(WindowId(&sheet), 1, 28, 0, 0);
    // Gives posted events their turn; otherwise the check below could pass just because the press
    // had not been handled yet.
    QCoreApplication::processEvents();
    EXPECT_NE(sheet.GetCellText(2, 29), "Type");
    sheet.NotifyLButtonDown(WindowId(&sheet), 1, 28, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.GetCellText(2, 29), "Type");
    EXPECT_EQ(sheet.GetCellText(2, 32), "Setting") << "the values moved three rows down";
}
