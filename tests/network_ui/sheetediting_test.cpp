// Editing the network in its sheet: text typed into the real grid's editor is captured,
// repaired or cleared, applied when Tab or Enter leaves it, and the network recomputed; picks
// that the model refuses are given back and reported; the Kvs cell switches between list and edit.
#include "networksheet_support.h"

#include "catalogue/product.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace networksheet_test;

namespace {

TEST_F(SheetEditingTest, TypedNumbersAreCapturedRepairedOrCleared)
{
    Show(TwoCircuits(), CSheetHMCalc::SheetCircuits);
    const struct {
        const char* typed;
        // Whether the text was captured as a value that leaving the cell would apply.
        bool pending;
        const char* left; // the editor's text afterwards; null: the stored value, selected
    } cases[] = {
        {"", true, ""},        // read as 0.0
        {"12.5", true, "12.5"},
        {"abc", false, nullptr}, // given back at once, overtyped by the next key
        {"1e", false, "1e"},   // without its exponent mark a number: left as typed
        {"+", false, "+"},     // reads as nothing without its sign: left as typed
        {"e1x", false, nullptr}, // neither mark helps
        {"-5", false, "-5"},   // a number out of range is not captured
    };
    // The text the cell shows before any typing. It must not be empty, or a restored value could
    // not be told from a cleared editor.
    const QString stored = m_Sheet->GetCellText(CSheetHMCalc::Circ_TuFlow, kFirstChild);
    ASSERT_FALSE(stored.isEmpty());
    for (const auto& c : cases) {
        QLineEdit* editor = Type(CSheetHMCalc::Circ_TuFlow, kFirstChild, QLatin1String(c.typed));
        ASSERT_TRUE(editor) << c.typed;
        EXPECT_EQ(m_Sheet->IsEditPending(), c.pending) << c.typed;
        EXPECT_EQ(editor->text(), c.left ? QString::fromLatin1(c.left) : stored) << c.typed;
        // The restored value is wholly selected, which is what lets the next key overtype it.
        if (!c.left) {
            EXPECT_EQ(editor->selectedText(), stored) << c.typed;
        }
        Press(Qt::Key_Escape);
        // Esc gives the stored value back whatever was typed, and leaves nothing to apply.
        EXPECT_FALSE(m_Sheet->IsEditPending()) << c.typed;
        EXPECT_EQ(m_Sheet->GetCellText(CSheetHMCalc::Circ_TuFlow, kFirstChild), stored) << c.typed;
    }
}

// The terminal unit's inputs: mode and the values a, b and c of its flow or its Dp.
struct UnitInputs {
    // What a, b and c mean depends on the mode. With etuqPdT they are power and temperature
    // difference, with etuqPTsTr power, supply and return temperature, with etudpQDpRef pressure
    // drop and flow, and with etudpKv a alone is the Kv.
    int mode = 0;
    double a = 0, b = 0, c = 0;
};
UnitInputs FlowInputs(const CTermUnit* tu)
{
    UnitInputs in;
    tu->GetQInputs(&in.mode, &in.a, &in.b, &in.c);
    return in;
}
// The Dp has at most two values, so c stays 0.
UnitInputs DpInputs(const CTermUnit* tu)
{
    UnitInputs in;
    tu->GetDpInputs(&in.mode, &in.a, &in.b);
    return in;
}
// The tolerance is relative to b but never below 1e-9. For a power of 1000 it is 1e-6; for a flow
// of 0.2 / 3600, about 5.6e-5, the floor applies, which is still only some 0.002 % of the value.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

TEST_F(SheetEditingTest, TabAppliesATypedValueOfTheCircuitsSheetAndRecomputesOnce)
{
    using Prep = std::function<void(CTermUnit*)>;
    using Check = std::function<bool(CDS_HydroMod*)>;
    // Expected values go through the same conversion as typed ones, so the table holds for
    // whatever units are in use.
    const auto si = ConvertUserToSI;
    // Each case prepares the inputs of the unit, types a text and checks the model. Texts that are
    // refused (-5 as a length, abc as a flow) leave the old value and compute nothing, whereas an
    // empty length is applied as 0 and does compute. The description is applied without a
    // computation, as it is no hydraulic value.
    const struct {
        int col;
        Prep prep; // the unit's inputs before the sheet is built
        const char* typed;
        // Also decides the refresh expected below: with 0 none is requested, otherwise exactly one
        // for the shown module.
        int computations;
        Check check;
    } cases[] = {
        {CSheetHMCalc::Circ_TuFlow, nullptr, "500", 1,
         [&](CDS_HydroMod* hm) { return Near(hm->GetpTermUnit()->GetQ(), si(PHYS_FLOW, 500)); }},
        // The other value of the pair is kept.
        {CSheetHMCalc::Circ_TuPower, [](CTermUnit* tu) { tu->SetPdT(1000, 10); }, "2000", 1,
         [&](CDS_HydroMod* hm) {
             const UnitInputs in = FlowInputs(hm->GetpTermUnit());
             return in.mode == etuqPdT && Near(in.a, si(PHYS_POWER, 2000)) && Near(in.b, 10);
         }},
        {CSheetHMCalc::Circ_TuDT, [](CTermUnit* tu) { tu->SetPdT(1000, 10); }, "15", 1,
         [&](CDS_HydroMod* hm) {
             // Only the temperature difference is converted; the power must remain the 1000 set in
             // the preparation.
             const UnitInputs in = FlowInputs(hm->GetpTermUnit());
             return in.mode == etuqPdT && Near(in.a, 1000) && Near(in.b, si(PHYS_DIFFTEMP, 15));
         }},
        {CSheetHMCalc::Circ_TuSupplyT, [](CTermUnit* tu) { tu->SetPTsTr(1000, 70, 50); }, "80", 1,
         [&](CDS_HydroMod* hm) {
             const UnitInputs in = FlowInputs(hm->GetpTermUnit());
             return in.mode == etuqPTsTr && Near(in.a, 1000) && Near(in.b, si(PHYS_TEMP, 80)) && Near(in.c, 50);
         }},
        {CSheetHMCalc::Circ_TuReturnT, [](CTermUnit* tu) { tu->SetPTsTr(1000, 70, 50); }, "40", 1,
         [&](CDS_HydroMod* hm) {
             const UnitInputs in = FlowInputs(hm->GetpTermUnit());
             return in.mode == etuqPTsTr && Near(in.b, 70) && Near(in.c, si(PHYS_TEMP, 40));
         }},
        {CSheetHMCalc::Circ_TuDp, nullptr, "12", 1,
         [&](CDS_HydroMod* hm) { return Near(hm->GetpTermUnit()->GetDp(), si(PHYS_DIFFPRESS, 12)); }},
        {CSheetHMCalc::Circ_TuQref, [](CTermUnit* tu) { tu->SetDp(etudpQDpRef, 4000, 1e-4, false); }, "300", 1,
         [&](CDS_HydroMod* hm) {
             // The reference flow is the second of the two values; the pressure drop before it
             // must remain 4000.
             const UnitInputs in = DpInputs(hm->GetpTermUnit());
             return in.mode == etudpQDpRef && Near(in.a, 4000) && Near(in.b, si(PHYS_FLOW, 300));
         }},
        {CSheetHMCalc::Circ_TuDpref, [](CTermUnit* tu) { tu->SetDp(etudpQDpRef, 4000, 1e-4, false); }, "6", 1,
         [&](CDS_HydroMod* hm) {
             const UnitInputs in = DpInputs(hm->GetpTermUnit());
             return in.mode == etudpQDpRef && Near(in.a, si(PHYS_DIFFPRESS, 6)) && Near(in.b, 1e-4);
         }},
        {CSheetHMCalc::Circ_TuKv, [](CTermUnit* tu) { tu->SetDp(etudpKv, 2, 0, false); }, "3", 1,
         [&](CDS_HydroMod* hm) {
             const UnitInputs in = DpInputs(hm->GetpTermUnit());
             return in.mode == etudpKv && Near(in.a, si(PHYS_VALVCOEFF, 3));
         }},
        {CSheetHMCalc::Circ_PipeLength, nullptr, "7", 1,
         [&](CDS_HydroMod* hm) { return Near(hm->GetpCircuitPipe()->GetLength(), si(PHYS_LENGTH, 7)); }},
        {CSheetHMCalc::Circ_PipeLength, nullptr, "-5", 0, [](CDS_HydroMod* hm) { return hm->GetpCircuitPipe()->GetLength() == 4; }},
        {CSheetHMCalc::Circ_PipeLength, nullptr, "", 1, [](CDS_HydroMod* hm) { return hm->GetpCircuitPipe()->GetLength() == 0; }},
        {CSheetHMCalc::Circ_TuFlow, nullptr, "abc", 0,
         [](CDS_HydroMod* hm) { return Near(hm->GetpTermUnit()->GetQ(), 0.2 / 3600); }},
        {CSheetHMCalc::Circ_TuDesc, nullptr, "Radiator", 0,
         [](CDS_HydroMod* hm) { return hm->GetpTermUnit()->GetDescription() == QStringLiteral("Radiator"); }},
    };
    for (const auto& c : cases) {
        // A new network for each case, so that no value applied by one case is the starting point
        // of the next.
        CDS_HydroMod* sub = TwoCircuits();
        CDS_HydroMod* circuit = sub->GetFirstChild();
        // Done before Show, because the cells are built from the mode the unit has at that moment.
        if (c.prep)
            c.prep(circuit->GetpTermUnit());
        Show(sub, CSheetHMCalc::SheetCircuits);
        ASSERT_EQ(Row(kFirstChild), circuit);
        // Read after the sheet is built, so that the difference contains only what Tab starts.
        const int before = Computations();
        m_Refresh.ids.clear();
        ASSERT_TRUE(Type(c.col, kFirstChild, QLatin1String(c.typed))) << c.col << " " << c.typed;
        Press(Qt::Key_Tab);
        EXPECT_TRUE(c.check(circuit)) << c.col << " " << c.typed;
        EXPECT_EQ(Computations() - before, c.computations) << c.col << " " << c.typed;
        EXPECT_EQ(m_Refresh.ids, c.computations ? QStringList{sub->GetID()} : QStringList()) << c.typed;
    }
}

TEST_F(SheetEditingTest, AFlowAppliedToAUnitGivenByPowerSwitchesItToFlowMode)
{
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, CSheetHMCalc::SheetCircuits);
    CTermUnit* byPower = Row(kFirstChild + 1)->GetpTermUnit();
    // The mode is changed after the sheet was built, so the decision to switch it has to come from
    // the unit and not from the cell.
    byPower->SetPdT(1000, 10);
    ASSERT_EQ(byPower->GetQType(), etuqPdT);
    // Captured in one row's cell, applied to another row as a value filled down is.
    Type(CSheetHMCalc::Circ_TuFlow, kFirstChild, QStringLiteral("300"));
    // Esc restores the cell in which the text was typed, but the captured value remains available
    // to ApplyCellValue. The tests use this to apply it to a row in which nothing was typed.
    Press(Qt::Key_Escape);
    const int before = Computations();
    EXPECT_TRUE(m_Sheet->ApplyCellValue(CSheetHMCalc::Circ_TuFlow, kFirstChild + 1, true));
    // The unit was given by power and temperature difference, for which the flow is only a result.
    // Taking a flow as input thus has to replace the mode, not just the number.
    EXPECT_EQ(byPower->GetQType(), etuqFlow);
    EXPECT_NEAR(byPower->GetQ(), ConvertUserToSI(PHYS_FLOW, 300), 1e-12);
    EXPECT_EQ(Computations() - before, 1);
}

TEST_F(SheetEditingTest, DistributionLengthsApplyOnlyBelowTheTopLevel)
{
    CDS_HydroMod* sub = TwoCircuits();
    CDS_HydroMod* root = sub->GetParentModule();
    // Gives the top-level module a supply pipe, so that there is a length the sheet could wrongly
    // change.
    root->CreatePipes(false, ePipeDistS);
    root->GetpDistrSupplyPipe()->SetLength(3, false);
    Show(sub, CSheetHMCalc::SheetDistribution);
    ASSERT_TRUE(Type(CSheetHMCalc::Dist_SupplyLength, kFirstChild, QStringLiteral("9")));
    Press(Qt::Key_Tab);
    EXPECT_NEAR(Row(kFirstChild)->GetpDistrSupplyPipe()->GetLength(), ConvertUserToSI(PHYS_LENGTH, 9), 1e-9);

    // The same value for the top-level module (a row of its own sheet).
    Show(root, CSheetHMCalc::SheetDistribution);
    // The root is now the shown module and has row 6, while "Sub" has moved to the first child
    // row.
    ASSERT_EQ(Row(6), root);
    // Set once more, as the first half of the test has recomputed the network since.
    root->GetpDistrSupplyPipe()->SetLength(3, false);
    Type(CSheetHMCalc::Dist_SupplyLength, kFirstChild, QStringLiteral("9"));
    Press(Qt::Key_Escape);
    const int before = Computations();
    // The 9 captured in the row of "Sub" is offered to the row of the root, which must not take
    // it.
    m_Sheet->ApplyCellValue(CSheetHMCalc::Dist_SupplyLength, 6, false);
    // Compared exactly: the length must not have been written at all, not even with a converted
    // value close to it.
    EXPECT_EQ(root->GetpDistrSupplyPipe()->GetLength(), 3);
    EXPECT_EQ(Computations(), before);
}

TEST_F(SheetEditingTest, EnterAppliesADescriptionToEverySheetWithoutRecomputing)
{
    Show(TwoCircuits(), CSheetHMCalc::SheetCircuits);
    CDS_HydroMod* circuit = Row(kFirstChild);
    // Counted from here, after Show, so that only the effect of Enter is measured.
    const int before = Computations();
    ASSERT_TRUE(Type(CSheetHMCalc::Circ_Desc, kFirstChild, QStringLiteral("Kitchen")));
    Press(Qt::Key_Return);
    EXPECT_EQ(circuit->GetDescription(), QStringLiteral("Kitchen"));
    EXPECT_EQ(Computations(), before);
    EXPECT_TRUE(m_Refresh.ids.isEmpty()) << "nothing to rebuild";
    EXPECT_EQ(m_Sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetCircuits);
    ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));
    // The other sheet shows the new text although no rebuild was asked for, so the cell there was
    // written when the description was applied.
    EXPECT_EQ(Text(CSheetHMCalc::Dist_Desc, kFirstChild), QStringLiteral("Kitchen"));
}

TEST_F(SheetEditingTest, RenamingRefusesATakenNameAndComposesAnEmptyOne)
{
    // Longer than the 31 characters of which the test expects the cell to keep the first ones.
    const QString longName(70, u'x');
    const struct {
        QString typed;
        QString name; // empty: an automatic name
        // A refused name brings one message box and leaves the circuit its old name C1.
        bool refused;
    } cases[] = {
        {"Kitchen", "Kitchen", false},
        {"c2", "C1", true},        // a sibling's name in another case
        {"ELSEWHERE", "C1", true}, // the name of a module in another branch
        {"", "", false},
        {"*", "", false},
        {longName, longName.left(31), false}, // as much as the name cell takes
    };
    for (const auto& c : cases) {
        CDS_HydroMod* sub = TwoCircuits();
        // A module beside "Sub" under the same root. It is not shown in the sheet, yet its name
        // counts as taken: names must be unique in the whole network, not just among siblings.
        Make(sub->GetParentModule(), 2, "Elsewhere", true);
        Show(sub, CSheetHMCalc::SheetDistribution);
        CDS_HydroMod* circuit = Row(kFirstChild);
        m_pBoxes->boxes.clear();
        ASSERT_TRUE(Type(CSheetHMCalc::Dist_Name, kFirstChild, c.typed));
        Press(Qt::Key_Tab);
        // The composed name is not fixed here: it has to begin with an asterisk and have at least
        // one character after it, so a bare "*" does not pass.
        if (!c.name.isEmpty())
            EXPECT_EQ(circuit->GetHMName(), c.name) << c.typed.toStdString();
        else
            EXPECT_TRUE(circuit->GetHMName().startsWith(u'*') && circuit->GetHMName().size() > 1) << c.typed.toStdString();
        EXPECT_EQ(m_pBoxes->boxes, c.refused ? QList<int>{22027} : QList<int>()) << c.typed.toStdString();
        // The cell must show the name the circuit really has, which after a refusal is C1 and
        // after a cut or composed name differs from the typed text.
        EXPECT_EQ(Text(CSheetHMCalc::Dist_Name, kFirstChild), circuit->GetHMName()) << c.typed.toStdString();
        EXPECT_TRUE(m_Refresh.ids.isEmpty()) << "a circuit's name rebuilds nothing";
    }
}

TEST_F(SheetEditingTest, RenamingTheShownModuleAsksForTheRebuild)
{
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, CSheetHMCalc::SheetDistribution);
    ASSERT_EQ(Row(6), sub);
    // Typed in the row of a circuit and applied below to row 6, the shown module itself.
    Type(CSheetHMCalc::Dist_Name, kFirstChild, QStringLiteral("Floor 2"));
    Press(Qt::Key_Escape);
    // Returns true although its last argument is false; for the shown module the new name matters
    // beyond its own cell.
    EXPECT_TRUE(m_Sheet->ApplyCellValue(CSheetHMCalc::Dist_Name, 6, false));
    EXPECT_EQ(sub->GetHMName(), QStringLiteral("Floor 2"));
}

TEST_F(SheetEditingTest, AHubTakesNoEdit)
{
    CDS_HydroMod* sub = TwoCircuits();
    // The cast holds because the object is created from the class name given in the same call.
    auto* hub = static_cast<network_test::CountingHM*>(Circuit(sub, 3, "Hub", "CountingHM"));
    // Set before Show, so that the sheet is built with the circuit already a hub.
    hub->m_bHub = true;
    Show(sub, CSheetHMCalc::SheetCircuits);
    // The hub stands at position 3, two rows below the first circuit.
    const int hubRow = kFirstChild + 2;
    ASSERT_EQ(Row(hubRow), hub);
    const int before = Computations();
    // The cell still opens an editor and accepts the keys; the refusal only comes when Tab would
    // apply the value.
    ASSERT_TRUE(Type(CSheetHMCalc::Circ_TuFlow, hubRow, QStringLiteral("900")));
    Press(Qt::Key_Tab);
    // The flow is still the 0.2 / 3600 of a circuit not edited, not the 900 typed.
    EXPECT_NEAR(hub->GetpTermUnit()->GetQ(), 0.2 / 3600, 1e-12);
    EXPECT_EQ(Computations(), before);
    EXPECT_TRUE(m_Refresh.ids.isEmpty());
}

TEST_F(SheetEditingTest, ARefusedBalancingValveIsGivenBackWithItsLockAndReported)
{
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, CSheetHMCalc::SheetCircuits);
    CDS_HydroMod* circuit = Row(kFirstChild);
    ASSERT_TRUE(circuit->HasBv(true));
    // Kept as the pointer to the product, so the check below asks for the very same valve and not
    // merely for an equal one.
    CData* before = circuit->GetpBv()->GetIDPtr().MP;
    // All locks at once, so that a lock changed for another component would be noticed as well.
    const quint16 locks = circuit->GetLock();
    // The pick list's entry: a valve of another module far too large for the circuit.
    CDS_HydroMod* other = Circuit(nullptr, 9, "Other");
    // The other module has no parent and serves only to carry the product that the list entry
    // stands for.
    other->GetpBv()->SetIDPtr(Ref("BVF_300"));
    const auto* chosen = dynamic_cast<const CDB_Product*>(other->GetpBv()->GetIDPtr().MP);
    ASSERT_TRUE(chosen);
    SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Circ_BvName, kFirstChild);
    // These calls replace the pop-up list: the entry is attached to the cell, and OnEditChange
    // then reports the cell as changed, so that Tab applies it like a real choice.
    m_Sheet->SetListChoice(CSheetHMCalc::Circ_BvName, kFirstChild, other->GetpBv());
    m_Sheet->OnEditChange(CSheetHMCalc::Circ_BvName, kFirstChild);
    Press(Qt::Key_Tab);
    EXPECT_EQ(circuit->GetpBv()->GetIDPtr().MP, before);
    EXPECT_EQ(circuit->GetLock(), locks);
    // The message names the circuit and the refused product, not the valve that was put back.
    EXPECT_EQ(Messages(11030), QStringList{QStringLiteral("11030 2 C1 %1|Check device size").arg(chosen->GetName())});
}

TEST_F(SheetEditingTest, TheBestPipeSizeUnlocksThePipeAndAnotherLocksIt)
{
    CDS_HydroMod* sub = TwoCircuits();
    CDS_HydroMod* other = Circuit(nullptr, 9, "Other");
    Show(sub, CSheetHMCalc::SheetCircuits);
    CDS_HydroMod* circuit = Row(kFirstChild);
    // Read once before the loop, from the circuit as computed, and used as the entry of the second
    // case.
    const IDPTR best = circuit->GetpCircuitPipe()->GetBestPipeIDPtr();
    ASSERT_TRUE(best.MP);
    // The order matters: the first case locks the pipe, so that the second can show that choosing
    // the best size takes the lock away again. Both work on the same circuit.
    const struct {
        const char* pipe; // null: the best one
        bool locked;
    } cases[] = {{"STEEL_GEN_50", true}, {nullptr, false}};
    for (const auto& c : cases) {
        other->GetpCircuitPipe()->SetIDPtr(c.pipe ? PipeRef(c.pipe) : best, false);
        // Built anew in each round, since the Tab of the round before has changed the pipe shown.
        Show(sub, CSheetHMCalc::SheetCircuits);
        SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Circ_PipeSize, kFirstChild);
        m_Sheet->SetListChoice(CSheetHMCalc::Circ_PipeSize, kFirstChild, other->GetpCircuitPipe());
        m_Sheet->OnEditChange(CSheetHMCalc::Circ_PipeSize, kFirstChild);
        Press(Qt::Key_Tab);
        // The best size is what the sizing itself would choose, so it needs no lock; any other
        // choice has to be locked to be kept.
        EXPECT_EQ(circuit->IsLocked(ePipePrim), c.locked) << (c.pipe ? c.pipe : "best");
        EXPECT_EQ(circuit->GetpCircuitPipe()->GetIDPtr().MP, other->GetpCircuitPipe()->GetIDPtr().MP);
    }
}

TEST_F(SheetEditingTest, OnlyLengthsAndInputsTakeANumberThatIsNotNegative)
{
    using S = CSheetHMCalc;
    const struct {
        int sheet, col;
        double value;
        // For a column that takes input, zero is accepted and a negative number is not. Columns
        // that show results, lists or group buttons refuse even a positive number.
        bool accepted;
    } cases[] = {
        {S::SheetDistribution, S::Dist_SupplyLength, 5, true},   {S::SheetDistribution, S::Dist_SupplyLength, 0, true},
        {S::SheetDistribution, S::Dist_SupplyLength, -1, false}, {S::SheetDistribution, S::Dist_ReturnLength, 2, true},
        {S::SheetDistribution, S::Dist_SupplySize, 5, false},    {S::SheetDistribution, S::Dist_Flow, 5, false},
        {S::SheetCircuits, S::Circ_TuFlow, 1, true},             {S::SheetCircuits, S::Circ_TuCv, 1, true},
        {S::SheetCircuits, S::Circ_TuExpand, 1, false},          {S::SheetCircuits, S::Circ_PumpHead, 1, true},
        {S::SheetCircuits, S::Circ_CvKvsMax, 1, false},          {S::SheetCircuits, S::Circ_CvKvs, 1, true},
        {S::SheetCircuits, S::Circ_PipeLength, 1, true},         {S::SheetCircuits, S::Circ_PipeLength, -0.1, false},
        {S::SheetCircuits, S::Circ_PipeDp, 1, false},
    };
    CDS_HydroMod* sub = TwoCircuits();
    for (const auto& c : cases) {
        Show(sub, c.sheet);
        // Makes the cell the one being edited, because IsValueInRange is given only the number and
        // judges it by the column of that cell.
        m_Sheet->OnEditChange(c.col, kFirstChild);
        EXPECT_EQ(m_Sheet->IsValueInRange(c.value), c.accepted) << c.sheet << " " << c.col << " " << c.value;
    }
    // Without a built grid there is no column to judge by, so even 1, which input columns accept,
    // is refused.
    m_Sheet->Reset();
    EXPECT_FALSE(m_Sheet->IsValueInRange(1)) << "a grid not built";
}

TEST_F(SheetEditingTest, DraggableCellsFollowTheColumnAndTheUnitsInputs)
{
    using S = CSheetHMCalc;
    CDS_HydroMod* sub = TwoCircuits();
    // The balancing-valve cell in the table is expected to be draggable, which requires a valve to
    // be there.
    ASSERT_TRUE(sub->GetFirstChild()->HasBv(true));
    const struct {
        int sheet, col, row;
        // A value can be dragged only where it is an input of the circuit. The flow of a unit
        // given by its flow is one; the power of the same unit is a result and is not.
        bool draggable;
    } cases[] = {
        {S::SheetDistribution, S::Dist_Pos, kFirstChild, true},
        {S::SheetDistribution, S::Dist_SupplyLength, kFirstChild, true},
        {S::SheetDistribution, S::Dist_SupplyDp, kFirstChild, false},
        {S::SheetDistribution, S::Dist_Pos, 3, false}, // a header row
        {S::SheetCircuits, S::Circ_Pos, kFirstChild, true},
        {S::SheetCircuits, S::Circ_Name, kFirstChild, false},
        {S::SheetCircuits, S::Circ_TuFlow, kFirstChild, true}, // given by its flow
        {S::SheetCircuits, S::Circ_TuPower, kFirstChild, false},
        {S::SheetCircuits, S::Circ_TuDp, kFirstChild, true}, // given by its Dp
        {S::SheetCircuits, S::Circ_TuQref, kFirstChild, false},
        {S::SheetCircuits, S::Circ_BvName, kFirstChild, true},
        {S::SheetCircuits, S::Circ_CvName, kFirstChild, false}, // no control valve
        {S::SheetCircuits, S::Circ_PipeLength, kFirstChild, true},
    };
    for (const auto& c : cases) {
        Show(sub, c.sheet);
        EXPECT_EQ(m_Sheet->IsCellDraggable(c.col, c.row), c.draggable) << c.sheet << " " << c.col << " " << c.row;
    }
    // A press tells the grid whether the pressed cell may be dragged.
    Show(sub, S::SheetCircuits);
    for (const auto& [col, draggable] : {std::pair{int(S::Circ_PipeLength), true}, std::pair{int(S::Circ_Name), false}}) {
        Click(col, kFirstChild);
        // The option is set anew at each press: it is on after the length cell and must be off
        // again after the name cell.
        EXPECT_EQ(SSGetBool(m_Sheet.get(), SS_OPT_DRAG_PRESSED), draggable) << col;
    }
    // Nothing moves while the calculation is frozen.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    // The sheet is shown again after the freeze is set; the two cells tested next were draggable
    // in the table above.
    Show(sub, S::SheetCircuits);
    EXPECT_FALSE(m_Sheet->IsCellDraggable(S::Circ_Pos, kFirstChild));
    EXPECT_FALSE(m_Sheet->IsCellDraggable(S::Circ_TuFlow, kFirstChild));
}

TEST_F(SheetEditingTest, TipsShowCutTextsNamesAndNothingElsewhere)
{
    using S = CSheetHMCalc;
    CDS_HydroMod* sub = TwoCircuits();
    // Long enough to be cut at the column width of 60 pixels set below, while a name such as C1
    // fits.
    const QString longText = QStringLiteral("A description far too long for its column, with more words to make sure");
    sub->GetFirstChild()->SetDescription(longText);
    const struct {
        int sheet, col, row;
        // Apart from the text, since a tip can be shown and yet be empty. For a row with a module
        // it is shown in each case here; only the title row gives none.
        bool shown;
        QString text;
    } cases[] = {
        {S::SheetDistribution, S::Dist_Desc, kFirstChild, true, longText},
        {S::SheetDistribution, S::Dist_Name, kFirstChild, true, QString()}, // fits: an empty tip
        {S::SheetDistribution, S::Dist_ReturnDp, kFirstChild, true, QString()}, // another column: empty
        {S::SheetDistribution, S::Dist_Desc, 3, false, QString()}, // no module
        {S::SheetCircuits, S::Circ_Pos, kFirstChild, true, QStringLiteral("C1")},
        {S::SheetCircuits, S::Circ_Desc, kFirstChild, true, longText},
    };
    for (const auto& c : cases) {
        Show(sub, c.sheet);
        // Must follow Show, which builds the sheet; the narrow column forces the long description
        // to be cut.
        SSSetColWidthInPixels(m_Sheet.get(), c.col, 60);
        CGridTextTipNotify tip;
        tip.Col = c.col;
        tip.Row = c.row;
        // The handler writes its answer into the same tip object during the emit, so the result
        // can be read in the next line.
        emit m_Sheet->TextTipFetch(tip);
        EXPECT_EQ(tip.Show != 0, c.shown) << c.sheet << " " << c.col;
        EXPECT_EQ(tip.Text, c.text) << c.sheet << " " << c.col;
        // An empty tip needs no width, so only one with a text is measured.
        if (tip.Show && !tip.Text.isEmpty()) {
            EXPECT_GT(tip.Width, 0);
        }
    }
}

TEST_F(SheetEditingTest, AClickOnTheShutOffIconOfATwoWayCircuitTogglesItsSizing)
{
    CDS_HydroMod* sub = CalcModule();
    auto* twoWay = static_cast<CDS_Hm2W*>(Circuit(sub, 1, "V1", "CDS_Hm2W", "2WD_BV1"));
    // Used and sized, so that the shut-off columns are shown.
    twoWay->SizeShutoffValve(1, twoWay->GetSvLocation());
    sub->ComputeAll();
    ASSERT_TRUE(twoWay->HasSv(true));
    Show(sub, CSheetHMCalc::SheetCircuits);
    // The valve starts as used, so the first click turns it off and the second on again.
    for (int expected : {0, 1}) {
        Click(CSheetHMCalc::Circ_SvChoice, kFirstChild);
        EXPECT_EQ(twoWay->IsSvUsed(), expected);
    }
    // Each of the two clicks asks for a rebuild of its own.
    EXPECT_EQ(m_Refresh.ids.size(), 2);
}

TEST_F(SheetEditingTest, APickListClosedRecomputesItsModuleOnlyWhenItChangedSomething)
{
    const struct {
        // Without the drop-down signal the sheet does not know of a cell whose list is open, and
        // treats the closing as that of some other pop-up.
        bool opened; // through the balancing-valve cell's drop-down
        bool withPopup, modified;
        int computations;
    } cases[] = {
        {true, true, false, 0}, // closed without a choice: nothing, no rebuild
        {true, true, true, 1},
        {false, false, false, 0}, // another pop-up: the rebuild only
    };
    for (const auto& c : cases) {
        CDS_HydroMod* sub = TwoCircuits();
        Show(sub, CSheetHMCalc::SheetCircuits);
        m_Refresh.ids.clear();
        // Sends the signal the grid would give on opening the list, so that the sheet notes the
        // cell without a real list appearing.
        if (c.opened) {
            CGridCellNotify open;
            open.Col = CSheetHMCalc::Circ_BvName;
            open.Row = kFirstChild;
            emit m_Sheet->DropDown(open);
        }
        QWidget popup;
        const int before = Computations();
        m_Sheet->OnSpreadComboClosed(c.withPopup ? &popup : nullptr, c.modified);
        // The refresh requests are compared only after they have been delivered.
        Deliver();
        EXPECT_EQ(Computations() - before, c.computations) << c.opened << c.modified;
        // False only for a list opened from the cell and closed without a choice. In the third
        // case nothing was modified, but nothing was opened either, so the rebuild takes place
        // without a computation.
        const bool rebuilt = c.modified || !c.opened;
        EXPECT_EQ(m_Refresh.ids, rebuilt ? QStringList{sub->GetID()} : QStringList()) << c.opened << c.modified;
    }
}

TEST_F(SheetEditingTest, GroupButtonsCollapseAndExpandTheirColumns)
{
    using S = CSheetHMCalc;
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, S::SheetDistribution);
    // The function gives 1 for a collapsed group and 0 for an expanded one. Row 2 is the row with
    // the buttons.
    const auto collapsed = [this](int button) { return m_Sheet->IsColumnGroupCollapsed(button, 2) == 1; };
    // One group's button.
    ASSERT_FALSE(collapsed(S::Dist_SupplyExpand));
    Click(S::Dist_SupplyExpand, 2);
    EXPECT_TRUE(collapsed(S::Dist_SupplyExpand));
    // The flow column belongs to this group, so it shows that the columns really disappear and
    // that not just the state of the button changes.
    EXPECT_TRUE(SSIsColHidden(m_Sheet.get(), S::Dist_SupplyFlow));
    Click(S::Dist_SupplyExpand, 2);
    EXPECT_FALSE(collapsed(S::Dist_SupplyExpand));
    EXPECT_FALSE(SSIsColHidden(m_Sheet.get(), S::Dist_SupplyFlow));
    // The expand-all button: every group, then back.
    Show(sub, S::SheetCircuits);
    QList<int> groups;
    // Collects the columns whose button reports an expanded group. They are found by asking the
    // sheet, so the test needs no list of its own when groups are added.
    for (int c = 2; c < S::kSheetCols[S::SheetCircuits]; ++c)
        if (m_Sheet->IsColumnGroupCollapsed(c, 2) == 0)
            groups.append(c);
    // With fewer than two groups, the button for all could not be told from the button of a single
    // one.
    ASSERT_GE(groups.size(), 2);
    Click(S::Circ_Pos, 2);
    for (int g : groups)
        EXPECT_TRUE(collapsed(g)) << g;
    Click(S::Circ_Pos, 2);
    for (int g : groups)
        EXPECT_FALSE(collapsed(g)) << g;
    EXPECT_TRUE(m_Refresh.ids.isEmpty()) << "the network is not touched";
}

TEST_F(SheetEditingTest, AColumnWidthChangedByTheUserIsKeptForTheNextBuild)
{
    Show(TwoCircuits(), CSheetHMCalc::SheetDistribution);
    SSSetColWidthInPixels(m_Sheet.get(), CSheetHMCalc::Dist_Name, 151);
    // Setting the width in code stands for the dragging of the column border; this call then
    // reports it to the sheet as the grid would.
    m_Sheet->NotifyColumnWidthChanged(WindowId(m_Sheet.get()), CSheetHMCalc::Dist_Name);
    // The sheet may take the width over only when the notification is delivered, so this must come
    // before the widths are read.
    Deliver();
    std::map<int, std::map<int, int>> widths;
    m_Sheet->GetColumnWidths(widths);
    // For a width that was not kept, the map operator adds an entry of 0, so the comparison fails
    // instead of reading something undefined.
    EXPECT_EQ(widths[CSheetHMCalc::SheetDistribution][CSheetHMCalc::Dist_Name], 151);
}

TEST_F(SheetEditingTest, AChosenControlValveIsTakenLockedUnlessBestAndOnlyFromTheSameScheme)
{
    const struct {
        const char* name;
        const char* cls;
        const char* scheme; // of the entry's module
        bool best;          // the entry carries the circuit's best valve
        // A refused entry changes neither the valve nor the lock, hence two separate values: the
        // best valve is taken as well, but without a lock.
        bool taken, locked;
    } cases[] = {
        {"another size", "CDS_Hm2W", "2WD_BV1", false, true, true},
        {"the best one", "CDS_Hm2W", "2WD_BV1", true, true, false},
        {"another scheme", "CDS_Hm3W", "3WD_BV1", false, false, false},
    };
    for (const auto& c : cases) {
        CDS_HydroMod* sub = CalcModule();
        CDS_HydroMod* circuit = Circuit(sub, 1, "K1", "CDS_Hm2W", "2WD_BV1");
        sub->ComputeAll();
        CDS_HydroMod::CCv* cv = circuit->GetpCV();
        ASSERT_TRUE(cv && cv->IsKelCv() && cv->GetIDPtr().MP) << c.name;
        // The choice of the computation for this circuit. Taking exactly this valve leaves the
        // circuit unlocked, any other one locks it.
        const IDPTR best = cv->GetBestCvIDPtr();
        // The entry: the control valve of a module elsewhere, sized for ten times the flow.
        CDS_HydroMod* other = Circuit(nullptr, 9, "Other", c.cls, c.scheme);
        other->GetpTermUnit()->SetQ(2.0 / 3600, true);
        other->ComputeAll();
        CDS_HydroMod::CCv* entry = other->GetpCV();
        ASSERT_TRUE(entry && entry->GetIDPtr().MP) << c.name;
        if (c.best) {
            // The lock has to be set before the product, so that the module keeps the given valve
            // instead of its own choice.
            other->SetLock(eCV, true); // kept through its own sizing
            entry->SetUserProduct(best);
        }
        // Guards the meaning of the cases: the entry for "another size" must really differ from
        // the best valve, otherwise its expected lock would be wrong.
        ASSERT_EQ(entry->GetIDPtr().MP == best.MP, c.best) << c.name;
        // Remembered for the refused case, in which the circuit must still have this valve
        // afterwards.
        CData* before = cv->GetIDPtr().MP;
        Show(sub, CSheetHMCalc::SheetCircuits);
        SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Circ_CvName, kFirstChild);
        m_Sheet->SetListChoice(CSheetHMCalc::Circ_CvName, kFirstChild, entry);
        m_Sheet->OnEditChange(CSheetHMCalc::Circ_CvName, kFirstChild);
        Press(Qt::Key_Tab);
        EXPECT_EQ(cv->GetIDPtr().MP, c.taken ? entry->GetIDPtr().MP : before) << c.name;
        // The refused entry leaves the circuit unlocked as well.
        EXPECT_EQ(circuit->IsLocked(eCV), c.locked) << c.name;
    }
}

TEST_F(SheetEditingTest, MovingTheActiveCellToAnotherRowMovesTheRowSelection)
{
    Show(TwoCircuits(), CSheetHMCalc::SheetDistribution);
    SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Dist_Desc, kFirstChild);
    // The steps build on each other: down to the second circuit, right within its row, and up
    // again to the first.
    const struct {
        Qt::Key key;
        QList<int> selected;
        int activeRow;
    } steps[] = {
        {Qt::Key_Down, {kFirstChild + 1}, kFirstChild + 1},
        {Qt::Key_Right, {kFirstChild + 1}, kFirstChild + 1}, // the same row: nothing changes
        {Qt::Key_Up, {kFirstChild}, kFirstChild},
    };
    for (const auto& step : steps) {
        Press(step.key);
        // Exactly one row is selected after each key, so the old row must lose its selection when
        // the cell moves.
        EXPECT_EQ(Selected(), step.selected) << step.key;
        EXPECT_EQ(m_Sheet->GetActiveRow(), step.activeRow) << step.key;
    }
}

TEST_F(SheetEditingTest, AChosenActuatorIsTakenWhenItFitsTheCircuitsValve)
{
    CDS_HydroMod* sub = CalcModule();
    CDS_HydroMod* circuit = Circuit(sub, 1, "K1", "CDS_Hm2W", "2WD_BV1");
    sub->ComputeAll();
    CDS_HydroMod::CCv* cv = circuit->GetpCV();
    ASSERT_TRUE(cv && cv->IsKelCv() && cv->GetIDPtr().MP);
    // The entry: the same valve elsewhere, with the actuator its sizing chose.
    CDS_HydroMod* other = Circuit(nullptr, 9, "Other", "CDS_Hm2W", "2WD_BV1");
    // Lock, valve and computation in this order: the locked valve survives the computation, which
    // then only has to find the actuator for it.
    other->SetLock(eCV, true);
    other->GetpCV()->SetUserProduct(cv->GetIDPtr());
    other->ComputeAll();
    CDS_HydroMod::CCv* entry = other->GetpCV();
    // The entry must have the same valve as the circuit, since the actuator is to be taken for
    // fitting that valve.
    ASSERT_EQ(entry->GetIDPtr().MP, cv->GetIDPtr().MP);
    const IDPTR actuator = entry->GetActrIDPtr();
    ASSERT_TRUE(actuator.MP) << "the valve has an actuator that fits";
    // Takes the actuator away and sets the choice of a set to 1, so that the values checked at the
    // end can only come from applying the entry.
    cv->SetActrIDPtr(_NULL_IDPTR);
    cv->SetCvActrSetChoice(1);
    ASSERT_FALSE(cv->GetActrIDPtr().MP);
    Show(sub, CSheetHMCalc::SheetCircuits);
    SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Circ_ActrName, kFirstChild);
    // The entry is the whole control valve, although the column is that of the actuator; the sheet
    // has to take the actuator from it.
    m_Sheet->SetListChoice(CSheetHMCalc::Circ_ActrName, kFirstChild, entry);
    m_Sheet->OnEditChange(CSheetHMCalc::Circ_ActrName, kFirstChild);
    // Applied directly instead of with Tab, so that the return value can be checked.
    EXPECT_FALSE(m_Sheet->ApplyCellValue(CSheetHMCalc::Circ_ActrName, kFirstChild, false)) << "nothing recomputed";
    EXPECT_EQ(cv->GetActrIDPtr().MP, actuator.MP);
    // The actuator now counts as requested, and the earlier choice of a set is reset to 0.
    EXPECT_EQ(cv->GetActrRequested(), 1);
    EXPECT_EQ(cv->GetCvActrSetChoice(), 0);
}

// Two circuits whose control valves are described by their Kvs (sized by the computation), shown
// on the Circuits sheet.
class KvsEditingTest : public SheetEditingTest {
protected:
    void SetUp() override
    {
        SheetEditingTest::SetUp();
        // Saved first, because the unit database is shared beyond this fixture and one of the
        // tests changes the unit.
        m_iUnit = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF);
        m_pSub = CalcModule();
        for (int pos : {1, 2}) {
            CDS_HydroMod::CCv* cv = Circuit(m_pSub, pos, pos == 1 ? "K1" : "K2", "CDS_Hm2W", "2WD_BV1")->GetpCV();
            ASSERT_TRUE(cv);
            // Describes the valve by its Kvs instead of by a product, which makes the Kvs cell a
            // list that can turn into an edit.
            cv->SetKelCv(false);
            cv->SetKvs(2.5);
        }
    }
    void TearDown() override
    {
        // Puts the unit back, so that tests running later convert their values as before.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, m_iUnit);
        SheetEditingTest::TearDown();
    }
    // Looks at the first circuit only; the type of the cell may differ from row to row.
    int KvsCellType() { return m_Sheet->GetCellType(CSheetHMCalc::Circ_CvKvs, kFirstChild); }
    CDS_HydroMod* m_pSub = nullptr;
    int m_iUnit = 0;
};

TEST_F(KvsEditingTest, TheKvsListBecomesAnEditAndBackWhenLeftUntouched)
{
    Show(m_pSub, CSheetHMCalc::SheetCircuits);
    // Read after Show and not taken as the 2.5 of SetUp, since the computation sizes the valve.
    const double kvs = Row(kFirstChild)->GetpCV()->GetKvs();
    ASSERT_EQ(KvsCellType(), int(SS_TYPE_COMBOBOX));
    // With the last argument true the click turns the list into a number edit and opens it at
    // once.
    Click(CSheetHMCalc::Circ_CvKvs, kFirstChild, true);
    EXPECT_TRUE(m_Sheet->IsCellProperty(CSheetHMCalc::Circ_CvKvs, kFirstChild, SSP_EDIT_NUMBER));
    EXPECT_TRUE(SSGetEditMode(m_Sheet.get()));
    // Nothing was typed, so leaving the cell has to restore the list, keep the Kvs and ask for no
    // rebuild.
    Press(Qt::Key_Tab);
    EXPECT_EQ(KvsCellType(), int(SS_TYPE_COMBOBOX));
    EXPECT_EQ(Row(kFirstChild)->GetpCV()->GetKvs(), kvs);
    EXPECT_TRUE(m_Refresh.ids.isEmpty());
}

TEST_F(KvsEditingTest, AKvsTypedInCvUnitsIsStoredInSI)
{
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1); // Cv
    // Converted after the change of unit, since the conversion uses the unit set at the time of
    // the call.
    const double kvs = ConvertUserToSI(PHYS_VALVCOEFF, 5.78);
    // If the conversion gave the number back unchanged, the test could not tell a converted value
    // from one stored as typed.
    ASSERT_NE(kvs, 5.78);
    Show(m_pSub, CSheetHMCalc::SheetCircuits);
    Click(CSheetHMCalc::Circ_CvKvs, kFirstChild, true);
    ASSERT_TRUE(Type(CSheetHMCalc::Circ_CvKvs, kFirstChild, QStringLiteral("5.78")));
    Press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Row(kFirstChild)->GetpCV()->GetKvs(), kvs);
    // The same number applied to the other row's list cell, as a value filled down is.
    Show(m_pSub, CSheetHMCalc::SheetCircuits);
    // The sheet was built again, so the cell is a list once more and has to be turned into an edit
    // before typing.
    Click(CSheetHMCalc::Circ_CvKvs, kFirstChild, true);
    Type(CSheetHMCalc::Circ_CvKvs, kFirstChild, QStringLiteral("5.78"));
    Press(Qt::Key_Escape);
    // Makes sure that the second row was not switched along with the first: the value must also
    // reach a cell that is still a list.
    ASSERT_EQ(m_Sheet->GetCellType(CSheetHMCalc::Circ_CvKvs, kFirstChild + 1), int(SS_TYPE_COMBOBOX));
    // Applies the 5.78 captured before Esc. It has to be converted exactly once, as in the row
    // where it was typed.
    m_Sheet->ApplyCellValue(CSheetHMCalc::Circ_CvKvs, kFirstChild + 1, false);
    EXPECT_DOUBLE_EQ(Row(kFirstChild + 1)->GetpCV()->GetKvs(), kvs);
}

TEST_F(SheetEditingTest, ThreeClicksOnTheBypassIconGoBackToTheStartingMode)
{
    CDS_HydroMod* sub = CalcModule();
    auto* threeWay = static_cast<CDS_Hm3W*>(Circuit(sub, 1, "W1", "CDS_Hm3W", "3WD_BV1"));
    // Used, so that the bypass columns are shown.
    threeWay->GetpBypBv()->SetIDPtr(Ref("BVT_15"));
    // The starting mode of the cycle below, which goes from 1 to -1, then to 0 and back to 1.
    threeWay->SetBypassBvMode(1);
    Show(sub, CSheetHMCalc::SheetCircuits);
    for (int mode : {-1, 0, 1}) {
        Click(CSheetHMCalc::Circ_BypChoice, kFirstChild);
        EXPECT_EQ(threeWay->GetBypassBvMode(), mode);
    }
    // One rebuild request for each click, including the one that returns to the starting mode.
    EXPECT_EQ(m_Refresh.ids.size(), 3);
}

} // namespace
