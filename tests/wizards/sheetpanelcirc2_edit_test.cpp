// Editing through the circuit component sheet: keystrokes checked by the box's range, the
// accepted value an edit applies, the moves between editable cells, the lock, bypass and print
// clicks with the computations they cause, the tips, and what enables "Add".
#include "wizards_support.h"

#include "app/componentdialogs.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"

namespace {

using Box = CSSheetPanelCirc2;

// A three-way injection circuit with pump (head at (4, 22)) and secondary temperatures (Ts at
// (4, 26), Tr at (4, 27)), a Kvs control valve at (12, 11).
const SCirc2Scheme kEdInj3{"INJ3", "CAT_INJ3", "BV_P;CV_P;PUMP;BV_S",
                           {{Box::eBoxPrimDp, 2, 1}, {Box::eBoxPipeDistS, 2, 6}, {Box::eBoxPipeCirc, 2, 13},
                            {Box::eBoxPump, 2, 20}, {Box::eBoxTemp, 2, 25}, {Box::eBoxTermUnit, 7, 32},
                            {Box::eBoxRemark, 7, 1}, {Box::eBoxBvPrim, 12, 1}, {Box::eBoxCv, 12, 11},
                            {Box::eBoxBvSec, 12, 22}, {Box::eBoxPipeSec, 2, 29}}};
const SCirc2Scheme kEdBypass{"BYP", "CAT_A", "BV_P;CV_P;BV_Byp", {{Box::eBoxBvByp, 12, 1}, {Box::eBoxCv, 2, 1}}};
const SCirc2Scheme kEdPipe{"PIPE", "CAT_A", "BV_P", {{Box::eBoxPipeCirc, 2, 13}, {Box::eBoxRemark, 7, 1}}};
const SCirc2Scheme kEdKelCv{"KELCV", "CAT_A", "BV_P;CV_P", {{Box::eBoxCv, 12, 11}, {Box::eBoxPipeCirc, 2, 13}}};
const SCirc2Scheme kEdNone{"NONE", "CAT_A", "BV_P", {}};

} // namespace

class CircuitSheetEditTest : public CircuitSheetTest {
protected:
    CDS_HmInj* Injection()
    {
        UseBoxes({kEdInj3});
        auto* inj = dynamic_cast<CDS_HmInj*>(Module("CDS_Hm3WInj", "INJ3"));
        EXPECT_TRUE(inj && (inj->GetpPump() || inj->CreatePump()));
        EXPECT_TRUE(inj && (inj->GetpCV() || inj->CreateCv(1)));
        if (inj && inj->GetpCV()) {
            inj->GetpCV()->SetKelCv(false);
            inj->GetpCV()->SetKvs(2.5);
        }
        return inj;
    }
};

TEST_F(CircuitSheetEditTest, KeystrokesKeepOnlyNumbersTheBoxAccepts)
{
    CDS_HmInj* inj = Injection();
    ASSERT_TRUE(inj);
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(inj, 0, 0, false);
    const struct {
        int col, row;
        const char* typed;
        const char* shown; // the cell's text afterwards
        double kept;       // the edit's accepted value afterwards
    } cases[] = {
        // Pump head: a pending exponent stays on screen with the old value kept.
        {4, 22, "1", "1", 1}, {4, 22, "1e", "1e", 1}, {4, 22, "1e5", "1e5", 1e5}, {4, 22, "1x", "1e5", 1e5},
        // Ts: a first "-" is taken back, "-20" is accepted, "-60" is shown and not stored.
        {4, 26, "-", "", 0}, {4, 26, "20", "20", 20}, {4, 26, "-20", "-20", -20}, {4, 26, "-60", "-60", -20},
        // An emptied number cell reads as 0.
        {4, 26, "", "", 0},
    };
    int editing = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " " << c.typed);
        if (editing != c.row) {
            sheet.SetData(c.col, c.row, QString());
            Circ2StartEdit(sheet, c.col, c.row);
            editing = c.row;
        }
        Circ2Type(sheet, c.col, c.row, QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet.GetCellText(c.col, c.row), QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(sheet.EditValue(), c.kept);
    }
}

TEST_F(CircuitSheetEditTest, TheKvsOfAKvsValveIsStoredOnlyBelowTenThousand)
{
    CDS_HmInj* inj = Injection();
    ASSERT_TRUE(inj);
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(inj, 0, 0, false);
    // The Kvs row of the three-way injection layout: anchor row + 4.
    const int col = 14, row = 15;
    sheet.OnCellClicked(col, row);
    ASSERT_TRUE(sheet.IsCellProperty(col, row, SSP_EDIT_NUMBER));
    Circ2StartEdit(sheet, col, row);
    Circ2Type(sheet, col, row, QStringLiteral("10000"));
    EXPECT_DOUBLE_EQ(sheet.EditValue(), 2.5) << "the valve's own Kvs, from the start of the edit";
    Circ2Type(sheet, col, row, QStringLiteral("9999.9"));
    Circ2EndEdit(sheet, col, row, true);
    EXPECT_DOUBLE_EQ(inj->GetpCV()->GetKvs(), ConvertUserToSI(PHYS_VALVCOEFF, 9999.9));
}

TEST_F(CircuitSheetEditTest, AnUnacceptedEditOfOneCellAfterAnotherKeepsItsOwnValue)
{
    CDS_HmInj* inj = Injection();
    ASSERT_TRUE(inj);
    inj->SetSecSupplyTemp(ConvertUserToSI(PHYS_TEMP, 45));
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(inj, 0, 0, false);
    Circ2StartEdit(sheet, 4, 22);
    Circ2Type(sheet, 4, 22, QStringLiteral("5"));
    Circ2EndEdit(sheet, 4, 22, true);
    ASSERT_DOUBLE_EQ(inj->GetpPump()->m_dHpump, ConvertUserToSI(PHYS_DIFFPRESS, 5));
    // Ts: typed out of range only, the edit still ends changed.
    Circ2StartEdit(sheet, 4, 26);
    Circ2Type(sheet, 4, 26, QStringLiteral("-60"));
    Circ2EndEdit(sheet, 4, 26, true);
    EXPECT_NEAR(inj->GetSecSupplyTemp(), ConvertUserToSI(PHYS_TEMP, 45), 1e-9);
}

TEST_F(CircuitSheetEditTest, TabAndShiftTabWrapOnceOverTheEditableCells)
{
    UseBoxes({kEdPipe, kEdNone});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "PIPE");
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    // One editable value cell: the circuit pipe's length (4, 16); the remark is not one.
    const int key[] = {9, 9}, shift[] = {0, SS_SHIFT};
    for (int i = 0; i < 2; ++i) {
        SSSetActiveCell(&sheet, 1, 1);
        Circ2StartEdit(sheet, 4, 16);
        CGridKeyNotify k;
        k.Key = key[i], k.Shift = shift[i];
        emit sheet.KeyDown(k);
        Circ2EndEdit(sheet, 4, 16, false);
        EXPECT_EQ(sheet.GetActiveCol(), 4) << i;
        EXPECT_EQ(sheet.GetActiveRow(), 16) << i;
    }
    // No editable cell: the cursor stays.
    CDS_HydroMod* none = Module("CDS_HydroMod", "NONE");
    sheet.Init(none, 0, 0, false);
    SSSetActiveCell(&sheet, 3, 5);
    sheet.GoToNextCell(3, 5);
    sheet.GoToPreviousCell(3, 5);
    EXPECT_EQ(sheet.GetActiveCol(), 3);
    EXPECT_EQ(sheet.GetActiveRow(), 5);
}

TEST_F(CircuitSheetEditTest, TheBypassIconCyclesItsModeComputingOnceEachTime)
{
    UseBoxes({kEdBypass});
    auto* hm3 = dynamic_cast<CDS_Hm3W*>(Module("CDS_Hm3W", "BYP"));
    ASSERT_TRUE(hm3 && (hm3->GetpBypBv() || hm3->CreateBv(eBVbyp)));
    Sheet(true).Init(hm3, 0, 0, false);
    CCountingCirc2Sheet& sheet = Counting();
    ASSERT_EQ(hm3->GetBypassBvMode(), -1);
    for (const int mode : {0, 1, -1}) {
        sheet.computes = 0;
        sheet.OnCellClicked(11, 1);
        EXPECT_EQ(hm3->GetBypassBvMode(), mode);
        EXPECT_EQ(sheet.computes, 1) << mode;
    }
}

TEST_F(CircuitSheetEditTest, UnlockingAPipePutsTheBestBackAndComputesLockingDoesNot)
{
    UseBoxes({kEdPipe});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "PIPE");
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print);
        Sheet(true).Init(hm, 0, 0, print);
        CCountingCirc2Sheet& sheet = Counting();
        hm->SetLock(ePipePrim, false);
        sheet.OnCellClicked(2, 13);
        EXPECT_TRUE(hm->IsLocked(ePipePrim));
        EXPECT_EQ(sheet.computes, 0);
        sheet.OnCellClicked(2, 13);
        EXPECT_FALSE(hm->IsLocked(ePipePrim));
        EXPECT_EQ(hm->GetpCircuitPipe()->GetIDPtr().ID, hm->GetpCircuitPipe()->GetBestPipeIDPtr().ID);
        EXPECT_EQ(sheet.computes, print ? 0 : 1) << "print mode never computes";
    }
}

TEST_F(CircuitSheetEditTest, PipeLengthTipsNameWhatTheLengthCounts)
{
    UseBoxes({kEdPipe});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "PIPE");
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    CGridTextTipNotify tip;
    tip.Col = 4, tip.Row = 16;
    sheet.OnTextTipFetch(tip);
    EXPECT_EQ(tip.Show, 1);
    EXPECT_EQ(tip.MultiLine, 2);
    EXPECT_EQ(tip.Text, "Supply + return pipe length inside hydronic circuit");
    EXPECT_GT(tip.Width, 0);
    // A cell without tip: nothing shown.
    CGridTextTipNotify none;
    none.Col = 3, none.Row = 16;
    sheet.OnTextTipFetch(none);
    EXPECT_EQ(none.Show, 0);
}

TEST_F(CircuitSheetEditTest, AddWaitsForADefinedCircuitButNotForACircuitWithChildren)
{
    UseBoxes({kEdPipe});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "PIPE");
    CSSheetPanelCirc2& sheet = Sheet();
    sheet.Init(hm, 0, 0, false);
    ASSERT_FALSE(hm->IsCompletelyDefined(eALL));
    EXPECT_FALSE(sheet.IsReadyToAdd()) << "a plain circuit without flow";
    // With children the terminal unit is virtual: a category without injection is enough.
    hm->SetModule(true);
    EXPECT_TRUE(sheet.IsReadyToAdd());
}

TEST_F(CircuitSheetEditTest, ATipLongerThanTheRequestHoldsIsCutWithAnEllipsis)
{
    const QString fits(1023, u'a');
    EXPECT_EQ(CSSheetPanelCirc2::FitTipText(fits), fits);
    const QString cut = CSSheetPanelCirc2::FitTipText(QString(1024, u'b'));
    EXPECT_EQ(cut.size(), 1023);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_EQ(cut.left(1022), QString(1022, u'b'));
}

TEST_F(CircuitSheetEditTest, TheActuatorRowAndTheAccessoriesOpenTheirDialogs)
{
    UseBoxes({kEdKelCv});
    CDS_HydroMod* hm = Module("CDS_HydroMod", "KELCV");
    ASSERT_TRUE(hm && (hm->GetpCV() || hm->CreateCv(1)));
    hm->GetpCV()->SetKelCv(true);
    std::vector<QPoint> popups;
    int accessories = 0;
    RegisterActuatorPopupOpener([&popups](CSSheet*, CDS_HydroMod*, int col, int row) { popups.push_back({col, row}); });
    RegisterAccessoryDialogOpener([&accessories](CDS_HydroMod*, CPipes*, bool* changed) {
        ++accessories;
        *changed = true;
        return int(IDOK);
    });
    Sheet(true).Init(hm, 0, 0, false);
    CCountingCirc2Sheet& sheet = Counting();
    // The catalogue valve's actuator row: the title row + 4 for a standard valve with authority.
    sheet.OnDropDown(14, 15);
    EXPECT_EQ(popups, std::vector<QPoint>{QPoint(14, 15)});
    sheet.OnDropDown(14, 16);
    EXPECT_EQ(popups.size(), 1u) << "a row without list";
    // The circuit pipe's accessories row: its margin cell opens the dialog; a change computes.
    sheet.computes = 0;
    sheet.OnCellClicked(1, 13 + sheet.Layout().pipeAcc);
    EXPECT_EQ(accessories, 1);
    EXPECT_EQ(sheet.computes, 1);
    RegisterActuatorPopupOpener({});
    RegisterAccessoryDialogOpener({});
}
