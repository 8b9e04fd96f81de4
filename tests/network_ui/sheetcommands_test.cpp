// The network sheet's commands: what lies under the mouse for the view's context menu, the
// sheet switching keys, deleting the selected modules after one question, and dragging one cell
// down its column to move a circuit, copy accessories or fill a value with one recomputation.
#include "networksheet_support.h"

#include "app/quorraapp.h"
#include "core/classfactory.h"
#include "network/components/pipes.h"

using namespace networksheet_test;

namespace {

// A circuit that counts the computations started from it.
class CountingHydroMod : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    // Creation function in the form the class factory takes. It lets Circuit() build this class
    // from the name registered in SetUp.
    static CData* Make(CDataBase* db, const QString& ID) { return new CountingHydroMod(db, ID); }
    void ComputeAll() override
    {
        // Counted before the base class runs, so each call adds one whatever the base class then
        // does.
        ++s_iRuns;
        CDS_HydroMod::ComputeAll();
    }
    // One counter for all objects of the class. It outlives a test, so SetUp sets it to zero
    // before each one and Circuits() does so again after its own computation.
    static inline int s_iRuns = 0;
};
// The name is registered only while a test runs: SetUp adds it and TearDown removes it.
constexpr char kCountingClass[] = "CCountingHydroModTest";

class SheetCommandsTest : public SheetEditingTest {
protected:
    void SetUp() override
    {
        SheetEditingTest::SetUp();
        CClassFactory::Instance().Register(QLatin1String(kCountingClass), &CountingHydroMod::Make);
        CountingHydroMod::s_iRuns = 0;
    }
    void TearDown() override
    {
        // The base fixture is torn down first, so the class stays registered while that runs.
        SheetEditingTest::TearDown();
        CClassFactory::Instance().Unregister(QLatin1String(kCountingClass));
    }
    // "Sub" with counted circuits C1..Cn, computed.
    CDS_HydroMod* Circuits(int n)
    {
        CDS_HydroMod* sub = CalcModule();
        // Positions start at 1 and match the names: Circuits(4) gives C1 to C4 at positions 1 to
        // 4, shown from row kFirstChild on.
        for (int i = 1; i <= n; ++i)
            Circuit(sub, i, QStringLiteral("C%1").arg(i).toLatin1().constData(), kCountingClass);
        sub->ComputeAll();
        // The computation above belongs to the preparation. With the counter at zero again, a test
        // sees only the computations its own command starts.
        CountingHydroMod::s_iRuns = 0;
        return sub;
    }
    // Selects the rows as a user would, through the modifier keys the sheet reads: the first row
    // without a key replaces the old selection, the following ones with Ctrl are added to it. The
    // rows must be given in the order in which Selected() lists them. A failed ASSERT leaves only
    // this helper, not the calling test.
    void SelectRows(const QList<int>& rows)
    {
        for (int row : rows) {
            g_Keys = row == rows.first() ? Qt::NoModifier : Qt::ControlModifier;
            m_Sheet->SelectRowAt(row);
        }
        g_Keys = Qt::NoModifier;
        ASSERT_EQ(Selected(), rows);
    }
    // GetModuleAtPoint takes screen coordinates, so the centre of the cell is mapped from the
    // widget to the screen. The cell must have a rectangle in the grid, otherwise the check fails.
    QPoint ScreenPointOf(int col, int row)
    {
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(m_Sheet.get(), col, row, &cell)) << col << "," << row;
        return m_Sheet->mapToGlobal(cell.center());
    }
    // Drops a block of one cell on another row of the same column. The sheet is expected to set
    // cancel even when it changes nothing, so a true value does not show that the drag had an
    // effect; the tests check the model for that.
    void Drag(int col, int from, int to)
    {
        bool cancel = false;
        m_Sheet->OnDragDrop(col, from, col, from, col, to, col, to, &cancel);
        EXPECT_TRUE(cancel);
    }
    // The module itself comes first, then its children in the order of their rows. A module with
    // four circuits therefore gives five names.
    QStringList Names(CDS_HydroMod* module)
    {
        QStringList names;
        for (CDS_HydroMod* hm : CSheetHMCalc::RowOrder(module))
            names.append(hm->GetHMName());
        return names;
    }
};

TEST_F(SheetCommandsTest, NextSheetWrapsOverTheVisibleSheetsAndStaysOnASingleOne)
{
    Show(TwoCircuits(), CSheetHMCalc::SheetDistribution);
    // Leaves sheets 1 and 2 visible, with sheet 1 active. The steps below then go 1 to 2, wrap to
    // 1, wrap backwards to 2 and return to 1; each starts where the one before ended.
    for (int sheet = 3; sheet <= SSGetSheetCount(m_Sheet.get()); ++sheet)
        SSSetSheetVisible(m_Sheet.get(), sheet, false);
    const struct {
        bool forward;
        int expected;
    } steps[] = {{true, 2}, {true, 1}, {false, 2}, {false, 1}};
    for (const auto& s : steps) {
        m_Sheet->ActivateNextSheet(s.forward);
        EXPECT_EQ(m_Sheet->GetActiveSheetNumber(), s.expected) << s.forward;
    }
    // Sheet 1 is now the only visible one, so the next sheet is sheet 1 itself.
    SSSetSheetVisible(m_Sheet.get(), 2, false);
    m_Sheet->ActivateNextSheet(true);
    EXPECT_EQ(m_Sheet->GetActiveSheetNumber(), 1);
}

TEST_F(SheetCommandsTest, OnlyAModuleRowGivesAModuleUnderTheMouse)
{
    // Rows the tests rely on: 6 holds the shown module, 7 the separator and kFirstChild its first
    // circuit.
    CDS_HydroMod* sub = TwoCircuits();
    Show(sub, CSheetHMCalc::SheetCircuits);
    int col = 0, row = 0;
    EXPECT_EQ(m_Sheet->GetModuleAtPoint(ScreenPointOf(CSheetHMCalc::Circ_Name, kFirstChild), &col, &row), Row(kFirstChild));
    EXPECT_EQ(col, CSheetHMCalc::Circ_Name);
    EXPECT_EQ(row, kFirstChild);
    EXPECT_EQ(m_Sheet->GetModuleAtPoint(ScreenPointOf(CSheetHMCalc::Circ_Name, 3)), nullptr);  // a title
    EXPECT_EQ(m_Sheet->GetModuleAtPoint(ScreenPointOf(CSheetHMCalc::Circ_Name, 7)), nullptr);  // the separator
    // The second circuit is the last one, so a point 200 pixels under its centre lies beyond the
    // rows that hold modules.
    const QPoint below = ScreenPointOf(CSheetHMCalc::Circ_Name, kFirstChild + 1) + QPoint(0, 200);
    EXPECT_EQ(m_Sheet->GetModuleAtPoint(below, &col, &row), nullptr);
    m_Sheet->InitForModule(sub, true, 0, false);
    // The same cell gave the first circuit before this initialization. The answer thus depends on
    // the state of the sheet as well as on the position of the mouse.
    EXPECT_EQ(m_Sheet->GetModuleAtPoint(ScreenPointOf(CSheetHMCalc::Circ_Name, kFirstChild)), nullptr);
}

TEST_F(SheetCommandsTest, TheShutOffLockLocationFollowsTheSchemeSide)
{
    CDS_HydroMod* sub = CalcModule();
    auto* twoWay = static_cast<CDS_Hm2W*>(Circuit(sub, 1, "V1", "CDS_Hm2W", "2WD_BV1"));
    // Sizes the valve on the side the module itself names; the assertion after the computation
    // makes sure that it is there before its cell is examined.
    twoWay->SizeShutoffValve(1, twoWay->GetSvLocation());
    sub->ComputeAll();
    ASSERT_TRUE(twoWay->HasSv(true));
    Show(sub, CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(m_Sheet->GetLockLocationAtCell(CSheetHMCalc::Circ_SvName, kFirstChild), eSVsupply);
    int location = 0;
    EXPECT_TRUE(m_Sheet->GetLockLocationInColumn(CSheetHMCalc::Circ_SvName, &location));
    EXPECT_EQ(location, eSVsupply);
    EXPECT_EQ(m_Sheet->GetLockLocationAtCell(CSheetHMCalc::Circ_PipeSize, kFirstChild), ePipePrim);
    // A column that has nothing to lock gives 0.
    EXPECT_EQ(m_Sheet->GetLockLocationAtCell(CSheetHMCalc::Circ_Name, kFirstChild), 0);
    // A scheme without supply-side shut-off valve, the valve kept: the return side.
    twoWay->CDS_HydroMod::SetSchemeIDPtr(Ref("SP"), false);
    // The sheet was not built again after the change of scheme, so the side must be worked out
    // from the module at the time of the call. The setter of the base class was named explicitly
    // so that the one of the derived class does not run.
    EXPECT_EQ(m_Sheet->GetLockLocationAtCell(CSheetHMCalc::Circ_SvName, kFirstChild), eSVreturn);
}

TEST_F(SheetCommandsTest, ATopLevelModuleHasNoDistributionPipe)
{
    // No parent makes this the top-level module. It is shown in row 6, and its child "Sub" in row
    // kFirstChild.
    CDS_HydroMod* root = Make(nullptr, 1, "Root", true, "STEEL_GEN_20");
    CDS_HydroMod* sub = Make(root, 1, "Sub", true, "STEEL_GEN_20");
    Build(root);
    ASSERT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));
    // Starts as null, so the check after the refused call also shows that no pipe was handed out
    // for the top-level row.
    CPipes* pipe = nullptr;
    EXPECT_FALSE(m_Sheet->GetPipeAtCell(CSheetHMCalc::Dist_SupplySize, 6, &pipe));
    EXPECT_EQ(pipe, nullptr);
    EXPECT_TRUE(m_Sheet->GetPipeAtCell(CSheetHMCalc::Dist_SupplySize, kFirstChild, &pipe));
    EXPECT_EQ(pipe, sub->GetpDistrSupplyPipe());
    EXPECT_FALSE(m_Sheet->GetPipeAtCell(CSheetHMCalc::Dist_Name, kFirstChild, &pipe));
    EXPECT_EQ(m_Sheet->GetLockLocationAtCell(CSheetHMCalc::Dist_SupplySize, kFirstChild), ePipeDistS);
}

TEST_F(SheetCommandsTest, SelectedCircuitsGoAfterOneQuestionAndOnlyOnYes)
{
    CDS_HydroMod* sub = Circuits(4);
    Show(sub, CSheetHMCalc::SheetCircuits);
    SelectRows({kFirstChild, kFirstChild + 1, kFirstChild + 2});
    m_pBoxes->answer = IDNO;
    m_Sheet->DeleteSelectedModules();
    // One question for three selected circuits. Its default is the second button, which in a
    // Yes/No box is No.
    EXPECT_EQ(m_pBoxes->boxes, QList<int>{22548});
    EXPECT_EQ(m_pBoxes->types, QList<int>{MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2});
    // Still the module and its four circuits: the answer No deletes nothing.
    EXPECT_EQ(Names(sub).size(), 5);
    Deliver();
    EXPECT_TRUE(m_Refresh.ids.isEmpty());

    m_pBoxes->answer = IDYES;
    m_Sheet->DeleteSelectedModules();
    EXPECT_EQ(Names(sub), (QStringList{QStringLiteral("Sub"), QStringLiteral("C4")}));
    // The rows shown still belong to the time before the deletion, so the sheet counts as not
    // built until the requested refresh of "Sub" has been carried out.
    EXPECT_FALSE(m_Sheet->IsInitialized());
    Deliver();
    EXPECT_EQ(m_Refresh.ids, QStringList{sub->GetID()});
}

TEST_F(SheetCommandsTest, DeletingTheShownModuleDeletesOnlyItAndShowsItsParent)
{
    CDS_HydroMod* sub = Circuits(2);
    CDS_HydroMod* root = sub->GetParentModule();
    Make(root, 2, "Other", true);
    Show(sub, CSheetHMCalc::SheetCircuits);
    // Selects the shown module together with its first circuit. The shown module takes precedence:
    // another question is asked than for circuits alone, and "Sub" goes with all its circuits.
    SelectRows({6, kFirstChild});
    m_Sheet->DeleteSelectedModules();
    EXPECT_EQ(m_pBoxes->boxes, QList<int>{22010});
    EXPECT_EQ(Names(root), (QStringList{QStringLiteral("Root"), QStringLiteral("Other")}));
    Deliver();
    // The refresh names the parent, since the module shown until now no longer exists. From here
    // on the pointer sub must not be used.
    EXPECT_EQ(m_Refresh.ids, QStringList{root->GetID()});
}

TEST_F(SheetCommandsTest, APositionDraggedOntoTheThirdSiblingTakesItsPlace)
{
    CDS_HydroMod* sub = Circuits(4);
    Show(sub, CSheetHMCalc::SheetCircuits);
    SelectRows({kFirstChild});
    Drag(CSheetHMCalc::Circ_Pos, kFirstChild, kFirstChild + 2);
    // C1 leaves position 1, C2 and C3 move up by one, and C1 takes the third place; C4 is not
    // passed and stays fourth.
    EXPECT_EQ(Names(sub), (QStringList{"Sub", "C2", "C3", "C1", "C4"}));
    EXPECT_EQ(CountingHydroMod::s_iRuns, 1);
}

TEST_F(SheetCommandsTest, PositionsSharedByTwoSiblingsStayAddressable)
{
    CDS_HydroMod* sub = Circuits(3);
    for (CDS_HydroMod* hm : CSheetHMCalc::RowOrder(sub))
        if (hm->GetHMName() == QLatin1String("C3"))
            hm->SetPos(2); // C3 and C2 share position 2: the later ID, C3, is shown first
    Show(sub, CSheetHMCalc::SheetCircuits);
    ASSERT_EQ(Names(sub), (QStringList{"Sub", "C1", "C3", "C2"}));
    SelectRows({kFirstChild});
    // The row decides here, not the stored position: the rows hold C1, C3 and C2 with positions 1,
    // 2 and 2, and C1 goes to the third row.
    Drag(CSheetHMCalc::Circ_Pos, kFirstChild, kFirstChild + 2);
    EXPECT_EQ(Names(sub), (QStringList{"Sub", "C3", "C2", "C1"}));
    QList<int> positions;
    // mid(1) leaves out the module itself. After the move the siblings are numbered without gaps,
    // so the shared position is gone.
    for (CDS_HydroMod* hm : CSheetHMCalc::RowOrder(sub).mid(1))
        positions.append(hm->GetPos());
    EXPECT_EQ(positions, (QList<int>{1, 2, 3}));
}

TEST_F(SheetCommandsTest, DraggedAccessoriesReplaceThoseOfTheRowsPassedButTheTopLevels)
{
    // A drag ending above row 6 ends at row 6.
    for (int target : {6, 2}) {
        // The target row is part of the names, so that the modules of the two rounds have
        // different ones, such as "Root6" and "Root2".
        CDS_HydroMod* root = Make(nullptr, 1, QStringLiteral("Root%1").arg(target).toLatin1().constData(), true,
                                  "STEEL_GEN_20");
        root->GetpDistrSupplyPipe()->AddSingularity(QStringLiteral("own"), eSingDp, 50, 0);
        QList<CDS_HydroMod*> subs;
        for (int i = 1; i <= 4; ++i) {
            subs.append(Make(root, i, QStringLiteral("S%1x%2").arg(i).arg(target).toLatin1().constData(), true,
                             "STEEL_GEN_20"));
            subs.last()->GetpDistrSupplyPipe()->AddSingularity(QStringLiteral("old"), eSingDp, 10, 0);
        }
        // Removes "old" from the dragged module, so that it carries exactly the two accessories
        // "a" and "b".
        subs.last()->GetpDistrSupplyPipe()->ClearSingularities();
        subs.last()->GetpDistrSupplyPipe()->AddSingularity(QStringLiteral("a"), eSingDp, 100, 0);
        subs.last()->GetpDistrSupplyPipe()->AddSingularity(QStringLiteral("b"), eSingDp, 200, 0);
        Show(root, CSheetHMCalc::SheetDistribution);
        const int last = kFirstChild + 3;
        ASSERT_EQ(Row(last), subs.last());
        SelectRows({last});
        Drag(CSheetHMCalc::Dist_SupplyAccDescription, last, target);
        for (int i = 0; i < 3; ++i) {
            std::vector<CPipeSingularity> got;
            subs[i]->GetpDistrSupplyPipe()->GetSingularities(got, true);
            // Two means replaced: had the dragged accessories been added to "old", there would be
            // three.
            ASSERT_EQ(got.size(), 2u) << target << " " << i;
        }
        // The top-level module keeps its single accessory "own", although the drag ends on its row
        // or above it.
        EXPECT_EQ(root->GetpDistrSupplyPipe()->GetSingularityCount(), 1) << target;
    }
}

TEST_F(SheetCommandsTest, ADraggedDescriptionFillsEveryRowAndRebuildsNothing)
{
    CDS_HydroMod* sub = Circuits(4);
    Show(sub, CSheetHMCalc::SheetCircuits);
    // Writes only the text of the cell, not the description of C1. The loop below therefore begins
    // with the third entry of the row order, C2, the first row the drag passes.
    m_Sheet->SetData(CSheetHMCalc::Circ_Desc, kFirstChild, QStringLiteral("riser A"));
    SelectRows({kFirstChild});
    Drag(CSheetHMCalc::Circ_Desc, kFirstChild, kFirstChild + 3);
    for (CDS_HydroMod* hm : CSheetHMCalc::RowOrder(sub).mid(2))
        EXPECT_EQ(hm->GetDescription(), QStringLiteral("riser A")) << hm->GetHMName().toStdString();
    EXPECT_EQ(m_Sheet->GetCellText(CSheetHMCalc::Circ_Desc, kFirstChild + 3), QStringLiteral("riser A"));
    // A description has no part in the computation, so the drag leaves the sheet built and asks
    // for no refresh.
    EXPECT_EQ(CountingHydroMod::s_iRuns, 0);
    EXPECT_TRUE(m_Sheet->IsInitialized());
    Deliver();
    EXPECT_TRUE(m_Refresh.ids.isEmpty());
}

TEST_F(SheetCommandsTest, AFillOverTenRowsRecomputesOnceWithTheAutomaticCheckRestored)
{
    // Both settings are tried, because with one alone a command that simply sets a fixed value at
    // its end would pass as well.
    for (bool check : {true, false}) {
        CountingHydroMod::s_iRuns = 0;
        m_Refresh.ids.clear();
        // Eleven circuits are one dragged row and the ten rows it passes.
        CDS_HydroMod* sub = Circuits(11);
        CDS_ProjectParams* params = sub->GetpPrjParams();
        ASSERT_TRUE(params);
        params->SetAutoCheckHM(check);
        Show(sub, CSheetHMCalc::SheetCircuits);
        m_Sheet->SetData(CSheetHMCalc::Circ_PipeLength, kFirstChild, QStringLiteral("7"));
        SelectRows({kFirstChild});
        Drag(CSheetHMCalc::Circ_PipeLength, kFirstChild, kFirstChild + 10);
        // One computation for the whole fill, not one for each of the ten rows.
        EXPECT_EQ(CountingHydroMod::s_iRuns, 1) << check;
        EXPECT_EQ(params->IsAutoCheckHM(), check);
        // The dragged row keeps its 4 m; the ten rows passed take the dragged value.
        const QList<CDS_HydroMod*> rows = CSheetHMCalc::RowOrder(sub);
        EXPECT_EQ(rows[1]->GetpCircuitPipe()->GetLength(), 4);
        // What 7 becomes in the model depends on the length unit in use. The rows are therefore
        // compared with each other and with the old 4 m instead of with a fixed number.
        const double filled = rows[2]->GetpCircuitPipe()->GetLength();
        EXPECT_NE(filled, 4);
        for (CDS_HydroMod* hm : rows.mid(2))
            EXPECT_EQ(hm->GetpCircuitPipe()->GetLength(), filled) << hm->GetHMName().toStdString();
        Deliver();
        EXPECT_EQ(m_Refresh.ids.size(), 1);
    }
}

TEST_F(SheetCommandsTest, APipeSizeDraggedOverFourCircuitsIsTakenByAll)
{
    CDS_HydroMod* sub = Circuits(5);
    const QList<CDS_HydroMod*> rows = CSheetHMCalc::RowOrder(sub);
    rows[1]->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_50"), false);
    // The lock keeps the chosen size when a computation sizes the pipes.
    rows[1]->GetpCircuitPipe()->SetLock(true, false);
    Show(sub, CSheetHMCalc::SheetCircuits);
    // The size is a list cell, so the drag has to carry over a list choice instead of a typed
    // text.
    ASSERT_EQ(m_Sheet->GetCellType(CSheetHMCalc::Circ_PipeSize, kFirstChild), SS_TYPE_COMBOBOX);
    SelectRows({kFirstChild});
    Drag(CSheetHMCalc::Circ_PipeSize, kFirstChild, kFirstChild + 3);
    // Entry 0 is the module and entry 1 the dragged C1, so 2 to 4 are C2 to C4. C5 lies below the
    // end of the drag and must keep its own size.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(rows[i]->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_50")) << i;
    EXPECT_NE(rows[5]->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_50"));
    EXPECT_EQ(CountingHydroMod::s_iRuns, 1);
}

TEST_F(SheetCommandsTest, NoSingleSelectedModuleOrABlockDragDoesNothing)
{
    CDS_HydroMod* sub = Circuits(3);
    Show(sub, CSheetHMCalc::SheetCircuits);
    const QStringList before = Names(sub);
    bool cancel = false;
    m_Sheet->OnDragDrop(CSheetHMCalc::Circ_Pos, kFirstChild, CSheetHMCalc::Circ_Pos, kFirstChild,
                        CSheetHMCalc::Circ_Pos, kFirstChild + 2, CSheetHMCalc::Circ_Pos, kFirstChild + 2, &cancel);
    // Even a drag that is turned down is cancelled for the grid, so that it does not move the cell
    // contents by itself.
    EXPECT_TRUE(cancel); // nothing selected
    SelectRows({kFirstChild, kFirstChild + 1});
    Drag(CSheetHMCalc::Circ_Pos, kFirstChild, kFirstChild + 2); // two rows selected
    SelectRows({kFirstChild});
    // A block of two rows, although just one module is selected.
    m_Sheet->OnDragDrop(CSheetHMCalc::Circ_Pos, kFirstChild, CSheetHMCalc::Circ_Pos, kFirstChild + 1,
                        CSheetHMCalc::Circ_Pos, kFirstChild + 2, CSheetHMCalc::Circ_Pos, kFirstChild + 3, &cancel);
    // A single cell, but dropped in another column.
    m_Sheet->OnDragDrop(CSheetHMCalc::Circ_Pos, kFirstChild, CSheetHMCalc::Circ_Pos, kFirstChild,
                        CSheetHMCalc::Circ_Name, kFirstChild + 2, CSheetHMCalc::Circ_Name, kFirstChild + 2, &cancel);
    // One check for all four attempts: had any of them moved a circuit, the order or the number of
    // computations would differ.
    EXPECT_EQ(Names(sub), before);
    EXPECT_EQ(CountingHydroMod::s_iRuns, 0);
    EXPECT_TRUE(m_Sheet->IsInitialized());
}

} // namespace
