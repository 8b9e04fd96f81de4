// The pick list dropped under a list cell of the network sheet: what it lists for pipes, balancing
// valves, Dp controllers and shut-off valves, where it goes, which rows the keys and clicks may
// choose, and what a choice writes into the module and tells the sheet.
#include "networksheet_support.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/termunit.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "selection/selectpipelist.h"

#include <QTest>

#include <array>

using namespace networksheet_test;

namespace {

// Counts message 2863, the sheet's request to be rebuilt.
class PlRebuildSpy : public QObject {
public:
    // Other events go on to QObject. Returning true marks the message as handled.
    bool event(QEvent* e) override
    {
        const CWindowMessage* m = AsWindowMessage(e);
        if (!m || m->Message() != 2863)
            return QObject::event(e);
        ++count;
        return true;
    }
    // Starts at 0 for each test, because GoogleTest constructs a new fixture object per test.
    int count = 0;
};

// Drives the pick list through the visible sheet: a helper builds and computes a circuit, Open
// sends the grid's drop-down signal, and ClickRow sends real mouse clicks to the list. The effects
// are read from the module, from the spy and from the recorded computations.
class PickListTest : public NetworkSheetTest {
protected:
    static constexpr int kFirst = 8; // the first circuit's row

    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        m_Sheet->ConnectEditNotifications();
        // The spy just counts the rebuild requests, so the sheet is not rebuilt after a choice. A
        // test that goes on with the sheet calls Show itself.
        m_Sheet->SetRefreshTarget(&m_Rebuilds);
        m_Sheet->show();
        // The list is placed in screen coordinates, so the sheet has to be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Sheet.get()));
    }
    // A "DC_BV" circuit of 200 l/h and 5 kPa with a circuit pipe of the pipe.
    CDS_HydroMod* Circuit(CDS_HydroMod* parent, int pos, const char* pipe = "STEEL_GEN_20", const char* scheme = "DC_BV",
                          const char* cls = "CDS_HydroMod")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetHMName(QStringLiteral("C%1").arg(pos));
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        // Depending on the scheme the module may already have a terminal unit; one is created only
        // where it is missing.
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        // Flow is in cubic metres per second: 200 l/h is 0.2 m3/h, and divided by 3600 gives about
        // 5.6e-5. The pressure drop below is in pascal, so 5000 is 5 kPa.
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
        // The pipes must exist before their types and length are set through the pointers below.
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef(pipe), false);
        // The distribution pipe stays the same whatever pipe the caller asks for; the argument
        // concerns the circuit pipe.
        hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpCircuitPipe()->SetLength(4, false);
        hm->SetInitialized(true);
        return hm;
    }
    // "Sub" with one computed circuit of the pipe and scheme, shown on the sheet.
    CDS_HydroMod* OneCircuit(const char* pipe = "STEEL_GEN_20", const char* scheme = "DC_BV",
                             const char* cls = "CDS_HydroMod")
    {
        CDS_HydroMod* sub = Network(0);
        sub->SetInitialized(true);
        sub->GetParentModule()->SetInitialized(true);
        CDS_HydroMod* c = Circuit(sub, 1, pipe, scheme, cls);
        // Computed before the sheet is built, so that the best pipe and the valve candidates are
        // there when a list is opened.
        sub->ComputeAll();
        Show(sub, CSheetHMCalc::SheetCircuits);
        return c;
    }
    // Builds the sheet anew from the module and activates one of its logical sheets. The column
    // groups are expanded so that cells inside them are visible and have a place for a list.
    void Show(CDS_HydroMod* sub, int logical)
    {
        Build(sub);
        ASSERT_TRUE(m_Sheet->ActivateSheet(logical));
        m_Sheet->ExpandAllColumnGroups();
        QCoreApplication::processEvents();
    }
    static void Deliver()
    {
        // Several rounds, so that a message posted while another is being handled is delivered as
        // well.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The cell's drop-down opened; the pick list when it shows, else null.
    CDlgComboBoxHM* Open(int col, int row = kFirst)
    {
        // The list is placed by the cell's rectangle, so the cell is scrolled into view first.
        SSShowCell(m_Sheet.get(), col, row, SS_SHOW_NEAREST);
        // Emits the signal of the cell's drop-down button, so the sheet itself decides which list
        // belongs to the column.
        CGridCellNotify open;
        open.Col = col;
        open.Row = row;
        emit m_Sheet->DropDown(open);
        CDlgComboBoxHM* list = m_Sheet->GetPickList();
        // The pick list object can exist without a window, so a non-null pointer alone does not
        // mean that a list is open.
        if (!list || !list->IsWindowCreated())
            return nullptr;
        QTest::qWait(20); // the placing after activation
        return list;
    }
    // Requires that the sheet has a pick list. The rows stay readable after the window has closed,
    // which some tests use.
    CSpreadComboBox* List() { return m_Sheet->GetPickList()->GetList(); }
    QString Row(int row) { return List()->GetCellText(1, row); }
    int Rows() { return SSGetMaxRows(List()); }
    void ClickRow(int row)
    {
        QRect cell;
        // The row needs a rectangle in the list. When it has none, the ASSERT ends this helper
        // without a click, and the calling test continues.
        ASSERT_TRUE(SSGetCellRect(List(), 1, row, &cell)) << row;
        // The click goes to the viewport, the widget that receives the mouse in a scrolling view.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
        Deliver();
    }
    int RowOf(const QString& text)
    {
        for (int r = 1; r <= Rows(); ++r)
            if (Row(r) == text)
                return r;
        // Rows count from 1, so 0 means that the text was not found. The search includes header
        // rows.
        return 0;
    }
    QString Name(const char* ID) { return dynamic_cast<const CDB_Product*>(Ref(ID).MP)->GetName(); }
    QString PipeName(const char* ID) { return dynamic_cast<const CDB_Pipe*>(PipeRef(ID).MP)->GetName(); }
    // A 2000 l/h circuit locked on a DN 150 pipe, far from what the series suggests, which has
    // sizes on both sides of the best one.
    CDS_HydroMod* OversizedCircuit()
    {
        CDS_HydroMod* c = OneCircuit();
        c->GetpTermUnit()->SetQ(2.0 / 3600, false);
        c->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_150"), false);
        // Without the lock the computation below would be free to replace the DN 150 pipe by the
        // one it finds best.
        c->SetLock(ePipePrim, true);
        // Computed again because the flow rose from 200 to 2000 l/h after OneCircuit had computed.
        c->GetParentModule()->ComputeAll();
        Show(c->GetParentModule(), CSheetHMCalc::SheetCircuits);
        return c;
    }
    // Runs of the network computation.
    int Computations() const { return int(std::count(m_Sink.calls.begin(), m_Sink.calls.end(), QStringLiteral("clear"))); }

    PlRebuildSpy m_Rebuilds;
    // Holds the calls that Computations counts. Setting up a circuit computes too, so tests
    // compare a reading before the action with one after it.
    network_test::RecordingSink m_Sink;
};

TEST_F(PickListTest, ChoosingASmallerSizeLocksItAndTheBestOneUnlocksWithARecompute)
{
    CDS_HydroMod* c = OneCircuit();
    CPipes* pipe = c->GetpCircuitPipe();
    const IDPTR best = pipe->GetBestPipeIDPtr();
    ASSERT_TRUE(best.MP);
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_PipeSize));
    // Headers with the units, the candidates, the best in green.
    EXPECT_EQ(Row(1), QStringLiteral("Pipe size"));
    EXPECT_EQ(List()->GetCellText(2, 1), QStringLiteral("Linear Dp"));
    EXPECT_EQ(List()->GetCellText(2, 2), GetUnitDB()->GetDefaultUnitName(PHYS_LINDP));
    const int bestRow = RowOf(static_cast<CDB_Pipe*>(best.MP)->GetName());
    // Rows 1 and 2 are headers, so the first candidate stands in row 3. A missing name would give
    // 0 and fail here too.
    ASSERT_GT(bestRow, 2);
    EXPECT_EQ(List()->GetBackColor(3, bestRow), PL_COLOR_BEST);
    // Sizes are listed from large to small, so the next smaller one is a row further down.
    const int smaller = bestRow + 1;
    ASSERT_LE(smaller, Rows()) << "the best has a smaller neighbour";
    // Read before the click, which closes the list.
    const QString smallerName = Row(smaller);

    const int before = Computations();
    ClickRow(smaller);
    EXPECT_FALSE(m_Sheet->GetPickList()->IsWindowCreated());
    EXPECT_EQ(pipe->GetpPipe()->GetName(), smallerName);
    EXPECT_TRUE(c->IsLocked(ePipePrim));
    EXPECT_EQ(Computations() - before, 1);
    Deliver();
    EXPECT_EQ(m_Rebuilds.count, 1);

    // The choice has only requested a rebuild from the spy, so the sheet is rebuilt here before
    // the second choice.
    Show(c->GetParentModule(), CSheetHMCalc::SheetCircuits);
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_PipeSize));
    // The best pipe is asked for again rather than taken from the copy above, because the first
    // choice has recomputed the network.
    ClickRow(RowOf(static_cast<CDB_Pipe*>(pipe->GetBestPipeIDPtr().MP)->GetName()));
    EXPECT_EQ(pipe->GetpPipe(), pipe->GetBestPipeIDPtr().MP);
    // Choosing the best size hands the pipe back to automatic sizing, so the lock set by the first
    // choice is gone.
    EXPECT_FALSE(c->IsLocked(ePipePrim));
}

TEST_F(PickListTest, ThePresentSeriesOrAClickOutsideClosesWithoutChangeOrRecompute)
{
    CDS_HydroMod* c = OneCircuit();
    const CTable* series = c->GetpCircuitPipe()->GetPipeSerie();
    ASSERT_TRUE(series);
    for (bool outside : {false, true}) {
        CDlgComboBoxHM* list = Open(CSheetHMCalc::Circ_PipeSeries);
        ASSERT_TRUE(list);
        // The list opens with the present series selected; clicking that row is a choice without a
        // change.
        const int present = List()->GetSelectedRow();
        ASSERT_GT(present, 0);
        EXPECT_EQ(Row(present), series->GetName());
        const int before = Computations();
        if (outside) {
            list->hide(); // what a click elsewhere does to a popup
            Deliver();
        } else {
            ClickRow(present);
        }
        EXPECT_FALSE(list->IsWindowCreated()) << outside;
        EXPECT_FALSE(list->IsModified()) << outside;
        EXPECT_EQ(Computations(), before) << outside;
        EXPECT_EQ(c->GetpCircuitPipe()->GetPipeSerie(), series) << outside;
        EXPECT_EQ(m_Sheet->GetActiveCol(), CSheetHMCalc::Circ_PipeSeries) << "the cell is active again";
    }
    // Delivers pending messages first, so that a rebuild request from either pass would be
    // counted.
    Deliver();
    EXPECT_EQ(m_Rebuilds.count, 0);
}

TEST_F(PickListTest, HeaderRowsAreNeitherReachedByKeysNorChosenByAClick)
{
    CDS_HydroMod* c = OneCircuit();
    CDB_Pipe* present = c->GetpCircuitPipe()->GetpPipe();
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_PipeSize));
    const int current = List()->GetSelectedRow();
    ASSERT_GT(current, 2);
    // Up to the first candidate, then once more: refused.
    for (int r = current; r > 3; --r)
        QTest::keyClick(List(), Qt::Key_Up);
    // The keys before this one have reached row 3: from row 5, for example, two presses. This one
    // would enter the headers and must leave the active row where it is.
    QTest::keyClick(List(), Qt::Key_Up);
    Deliver();
    EXPECT_EQ(List()->GetActiveRow(), 3);

    ClickRow(1);
    ClickRow(2);
    EXPECT_TRUE(m_Sheet->GetPickList()->IsWindowCreated()) << "still open";
    // Moving the active row by keys has not changed the pipe either; it takes Enter or a click on
    // a candidate.
    EXPECT_EQ(c->GetpCircuitPipe()->GetpPipe(), present);

    // Enter chooses the active row.
    QTest::keyClick(List(), Qt::Key_Return);
    Deliver();
    EXPECT_FALSE(m_Sheet->GetPickList()->IsWindowCreated());
    EXPECT_EQ(c->GetpCircuitPipe()->GetpPipe()->GetName(), List()->GetCellText(1, 3));
}

TEST_F(PickListTest, APresentSizeOutsideTheCandidatesIsRowThreeAboveAllOfThem)
{
    CDS_HydroMod* c = OversizedCircuit();
    std::array<PipeData, PL_MAX_PIPES> records{};
    // Passed in as the capacity of the array and returned as the number of records filled.
    int count = PL_MAX_PIPES;
    // Asks the selection for the same candidates independently, with the circuit's real flow and
    // the pipe's series, to compare them with the rows.
    CSelectPipeList::FillPipeListForHM(records, count, *c->GetpWC(), c->GetpCircuitPipe()->GetRealQ(),
                                       c->GetpCircuitPipe()->GetPipeSerie()->GetID(), 2, 2);
    ASSERT_GT(count, 0);
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_PipeSize));
    EXPECT_EQ(Row(3), PipeName("STEEL_GEN_150"));
    EXPECT_EQ(List()->GetSelectedRow(), 3);
    // Two headers, the present size and the candidates: five candidates make eight rows.
    ASSERT_EQ(Rows(), 3 + count);
    // Candidate 0 stands in row 4, below the present size, and the order of the selection is kept.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Row(4 + i), static_cast<CDB_Pipe*>(records[size_t(i)].PipeIDPtr.MP)->GetName()) << i;
}

TEST_F(PickListTest, AReturnPipeWithoutSeriesPreselectsTheProjectsReturnDefault)
{
    CDS_HydroMod* sub = Network(0, "STEEL_GEN_20", 1);
    sub->SetInitialized(true);
    sub->GetParentModule()->SetInitialized(true);
    CDS_HydroMod* c = Circuit(sub, 1);
    // The return type is set before the return pipe is asked for.
    c->SetReturnType(1);
    c->CreatePipes(false, ePipeDistR);
    CPipes* ret = c->GetpDistrReturnPipe();
    ASSERT_TRUE(ret);
    // An empty pointer takes the pipe's type away and with it the series, so the list has to find
    // its preselection elsewhere.
    ret->SetIDPtr(IDPTR(), false);
    ASSERT_FALSE(ret->GetPipeSerie());
    CPrjParams* params = m_Project.GetpPrjParams()->GetpPrjParams();
    // Copper differs from the steel used for the circuit's other pipes, so a match below can come
    // from the project default but not from a neighbouring pipe.
    params->SetID(CPrjParams::PipeDistReturnSerieID, QStringLiteral("COPPER"));
    ASSERT_EQ(params->GetIDStr(CPrjParams::PipeDistReturnSerieID), QStringLiteral("COPPER"));
    Show(sub, CSheetHMCalc::SheetDistribution);
    CDlgComboBoxHM* list = m_Sheet->GetPickList();
    SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Dist_ReturnSeries, kFirst);
    // Opened directly with an explicit kind, so the cell is made active by hand first.
    ASSERT_TRUE(list->OpenAtCell(c, PLK_DistReturnSeries, CSheetHMCalc::Dist_ReturnSeries, kFirst));
    const auto* copper = dynamic_cast<CTable*>(GetUserPipeDatabase()->Get(QStringLiteral("COPPER")).MP);
    ASSERT_TRUE(copper);
    EXPECT_EQ(Row(List()->GetSelectedRow()), copper->GetName());
    list->CloseAndNotify();
}

TEST_F(PickListTest, NothingToListOpensNothingAndTellsTheSheetNothing)
{
    CDS_HydroMod* c = OneCircuit();
    // Set without computing again; the list reads the flow at the moment it opens.
    c->GetpCircuitPipe()->SetRealQ(0);
    ASSERT_FALSE(Open(CSheetHMCalc::Circ_PipeSize)) << "zero flow";
    CDlgComboBoxHM* list = m_Sheet->GetPickList();
    // No Dp controller on this circuit: no measuring-valve side, no products; no shut-off valve.
    for (int kind : {int(PLK_MvLocation), int(PLK_DpCProduct), int(PLK_DpCType), int(PLK_SvProduct), 24, 25, 60})
        EXPECT_FALSE(list->OpenAtCell(c, kind, CSheetHMCalc::Circ_Name, kFirst)) << kind;
    EXPECT_FALSE(list->IsWindowCreated());
    // Gives a posted rebuild request the chance to arrive before the count is taken as zero.
    Deliver();
    EXPECT_EQ(m_Rebuilds.count, 0);
}

TEST_F(PickListTest, AFrozenCalculationClosesEveryChoiceWithoutChange)
{
    CDS_HydroMod* c = OneCircuit();
    CDB_Pipe* present = c->GetpCircuitPipe()->GetpPipe();
    CDlgComboBoxHM* list = Open(CSheetHMCalc::Circ_PipeSize);
    ASSERT_TRUE(list);
    // Frozen after the list has opened, so it is the choice that is refused and not the opening.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    ClickRow(Rows());
    // Released before the checks; the state they read was settled by the click.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    EXPECT_FALSE(list->IsWindowCreated());
    EXPECT_FALSE(list->IsModified());
    EXPECT_EQ(c->GetpCircuitPipe()->GetpPipe(), present);
}

TEST_F(PickListTest, TheListSitsUnderItsCellWiderByTheScrollBarAndInsideTheGrid)
{
    const struct {
        bool oversized; // the size list gets the present size as an eighth row
        int col;
        bool scrolls;   // more rows than it shows
    } cases[] = {{false, CSheetHMCalc::Circ_PipeSeries, false}, {true, CSheetHMCalc::Circ_PipeSize, true}};
    for (const auto& k : cases) {
        if (k.oversized)
            OversizedCircuit();
        else
            OneCircuit();
        CDlgComboBoxHM* list = Open(k.col);
        ASSERT_TRUE(list) << k.col;
        CSpreadComboBox* l = List();
        // Confirms the assumption of the case, since the expected width depends on whether a
        // scroll bar is needed.
        ASSERT_EQ(Rows() > l->GetVisibleRows(), k.scrolls) << k.col << " rows " << Rows();
        // The width of the used columns over the rows visible at once, without the scroll bar.
        const int range = l->GetRangeSizeInPixels(1, 1, l->GetColumnsInUse(), std::min(Rows(), l->GetVisibleRows())).Width();
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), k.col, kFirst, &cell));
        const QPoint origin = m_Sheet->mapToGlobal(QPoint(0, 0));
        // The content plus scroll bar sets the width, but the list is never narrower than its
        // cell: content of 50 in a cell of 80 gives 80.
        EXPECT_EQ(list->width(), std::max(range + (k.scrolls ? PL_SCROLLBAR_WIDTH : 0), cell.width())) << k.col;
        // QRect::bottom() is the last pixel row inside the cell, so one more is the first row
        // beneath it.
        EXPECT_EQ(list->y(), origin.y() + cell.bottom() + 1) << k.col;
        EXPECT_EQ(list->x(), origin.x() + cell.left() + 1) << k.col;
        list->CloseAndNotify();
    }

    // A cell at the grid's right edge: the list ends at the cell's right edge.
    QRect cell;
    SSShowCell(m_Sheet.get(), CSheetHMCalc::Circ_PipeSize, kFirst, SS_SHOW_NEAREST);
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Circ_PipeSize, kFirst, &cell));
    // Leaves about ten pixels to the right of the cell, too few for a list that is wider than the
    // cell.
    m_Sheet->resize(cell.right() + 10, 420);
    QCoreApplication::processEvents();
    CDlgComboBoxHM* list = Open(CSheetHMCalc::Circ_PipeSize);
    ASSERT_TRUE(list);
    // Read again, because the resize and the scrolling into view may have moved the cell.
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Circ_PipeSize, kFirst, &cell));
    const QPoint origin = m_Sheet->mapToGlobal(QPoint(0, 0));
    // With equal widths, left and right alignment would give the same position and the next check
    // would prove nothing.
    ASSERT_GT(list->width(), cell.width());
    // For a cell at 300 of width 60 and a list of width 100, the list starts at 261 and ends at
    // 361, which is 300 + 60 + 1.
    EXPECT_EQ(list->x() + list->width(), origin.x() + cell.left() + cell.width() + 1);
    list->CloseAndNotify();
}

TEST_F(PickListTest, BalancingValveProductsHideUniformColumnsAndListAStalePresentLast)
{
    const struct {
        const char* present; // null: the computed one
        bool last;           // listed last: it no longer ranks
    } cases[] = {{nullptr, false}, {"BVF_300", true}};
    for (const auto& k : cases) {
        CDS_HydroMod* c = OneCircuit();
        CDS_HydroMod::CBV* bv = c->GetpBv();
        ASSERT_TRUE(bv && !bv->GetCandidateMap().empty());
        if (k.present) {
            // Nothing is computed after this, so the candidate map still belongs to the computed
            // valve and the one set here has no rank in it.
            bv->SetIDPtr(Ref(k.present));
            c->SetLock(eBVprim, true);
        }
        const auto* present = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
        ASSERT_TRUE(present);
        ASSERT_TRUE(Open(CSheetHMCalc::Circ_BvName)) << (k.present ? k.present : "computed");
        EXPECT_EQ(Row(1), QStringLiteral("Name"));
        EXPECT_EQ(Row(List()->GetSelectedRow()), present->GetName());
        // Checked both ways: the stale valve must be the last row, and the computed one must not
        // be.
        EXPECT_EQ(List()->GetSelectedRow() == Rows(), k.last);
        // A column is hidden exactly when every candidate shares the present product's value and
        // all rows show one text.
        for (int col : {3, 4}) {
            // Looks at the candidates in the model, apart from what the list shows: does a
            // connection (column 3) or version (column 4) differ from the present product's?
            bool differs = false;
            for (const auto& [rank, cand] : bv->GetCandidateMap()) {
                const QString mine = col == 3 ? present->GetConnect() : present->GetVersion();
                differs = differs || (col == 3 ? cand.pProduct->GetConnect() : cand.pProduct->GetVersion()) != mine;
            }
            // Compares the shown texts with row 3, the first below the headers. This also covers a
            // present product that is not among the candidates.
            bool one = true;
            for (int r = 4; r <= Rows(); ++r)
                one = one && List()->GetCellText(col, r) == List()->GetCellText(col, 3);
            EXPECT_EQ(SSIsColHidden(List(), col), !differs && one) << col << (k.present ? k.present : "");
        }
        m_Sheet->GetPickList()->CloseAndNotify();
    }
}

TEST_F(PickListTest, ChoosingAnotherBalancingValveTakesItLockedAndRecomputes)
{
    CDS_HydroMod* c = OneCircuit();
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_BvName));
    const int current = List()->GetSelectedRow();
    // Row 3 is the first product, so the neighbour in row 4 is taken when row 3 is already the
    // present one.
    const int other = current == 3 ? 4 : 3;
    ASSERT_LE(other, Rows());
    const QString name = Row(other);
    const int before = Computations();
    ClickRow(other);
    EXPECT_TRUE(m_Sheet->GetPickList()->IsModified());
    EXPECT_EQ(dynamic_cast<const CDB_Product*>(c->GetpBv()->GetIDPtr().MP)->GetName(), name);
    EXPECT_EQ(Computations() - before, 1);
}

TEST_F(PickListTest, TheDpControllersListShowsRangesAndOffersTheMeasuringValveSides)
{
    CDS_HydroMod* c = OneCircuit("STEEL_GEN_20", "2WD_DP11", "CDS_Hm2W");
    CDS_HydroMod::CDpC* dpc = c->GetpDpC();
    ASSERT_TRUE(dpc && !dpc->GetCandidateMap().empty());
    // Sets a known controller, so that the selected row can be compared by name.
    dpc->SetIDPtr(Ref("DPC_DS15_A"));
    ASSERT_TRUE(dpc->GetDpController());
    ASSERT_TRUE(Open(CSheetHMCalc::Circ_DpCName));
    EXPECT_EQ(List()->GetCellText(6, 1), QStringLiteral("Dpl range"));
    EXPECT_EQ(Row(List()->GetSelectedRow()), dpc->GetDpController()->GetName());
    // Counts the candidates whose range does not hold the Dp, then the rows coloured as out of
    // range. Equal totals show that the colour follows the model's own test.
    int red = 0;
    for (const auto& [rank, cand] : dpc->GetCandidateMap())
        red += dpc->IsDpLInRange(cand.pProduct) == 0;
    int shownRed = 0;
    for (int r = 3; r <= Rows(); ++r)
        shownRed += List()->GetForeColor(6, r) == PL_COLOR_OUTOFRANGE;
    EXPECT_EQ(shownRed, red);
    m_Sheet->GetPickList()->CloseAndNotify();

    // The measuring valve's sides: the primary only while there is Dp to stabilise there.
    CDlgComboBoxHM* list = m_Sheet->GetPickList();
    ASSERT_TRUE(list->OpenAtCell(c, PLK_MvLocation, CSheetHMCalc::Circ_DpCName, kFirst));
    const bool primary = dpc->GetDpToStabilize(0) > dpc->GetDpLmin();
    // This list has no header rows. The secondary side is offered in both cases and stands last,
    // so the last row is the same text whether there are one or two.
    EXPECT_EQ(Rows(), primary ? 2 : 1);
    EXPECT_EQ(Row(Rows()), QStringLiteral("On secondary"));
    list->CloseAndNotify();
}

TEST_F(PickListTest, AWindowlessListWithoutCandidatesSelectsNothing)
{
    CDlgComboBoxHM list(nullptr);
    EXPECT_EQ(list.GetKind(), PLK_None);
    list.FillForColumn(nullptr, PLK_HubFirst);
    QString text = QStringLiteral("x");
    // An invalid address that is never dereferenced; it is there to show that a failed
    // GetSelection sets the pointer to null.
    CData* object = reinterpret_cast<CData*>(1);
    EXPECT_FALSE(list.GetSelection(&text, &object));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(list.IsWindowCreated());
}

TEST_F(PickListTest, AnOpenSizeListRendersItsHeadersAndTheBestRowInGreen)
{
    OneCircuit();
    CDlgComboBoxHM* list = Open(CSheetHMCalc::Circ_PipeSize);
    ASSERT_TRUE(list);
    const QImage image = list->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Written to the working directory, so that the rendering can be looked at after the run.
    image.save(QStringLiteral("network_ui_picklist.png"));
    int green = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor px = image.pixelColor(x, y);
            // Only exact matches count, so pixels where text blends into the background are left
            // out. The limit of 100 below asks for a filled area rather than stray pixels.
            green += px == QColor(0, 200, 0);
            grey += px == QColor(220, 220, 220);
        }
    EXPECT_GT(green, 100) << "the best row";
    EXPECT_GT(grey, 100) << "the header rows";
    list->CloseAndNotify();
}

} // namespace

namespace {

TEST_F(PickListTest, ABalancingValveAttributeListOffersItsCandidatesChoicesAndRecordsAnotherUnlocked)
{
    using BV = CDS_HydroMod::CBV;
    // Each case pairs a list kind with the valve's own functions for the same attribute: the one
    // that fills the choices, the present value and the user's choice. Another attribute can be
    // tested by adding a row.
    const struct {
        int kind;
        int (BV::*fill)(std::map<int, CDB_StringID*>*) const;
        CDB_StringID* (BV::*present)() const;
        CDB_StringID* (BV::*chosen)() const;
    } cases[] = {
        {PLK_BvPrimProduct + 2, &BV::FillConnectList, &BV::GetBvConnect, &BV::GetUserChoiceConn},
        {PLK_BvPrimProduct + 3, &BV::FillVersionList, &BV::GetBvVersion, &BV::GetUserChoiceVers},
        {PLK_BvPrimProduct + 4, &BV::FillPNList, &BV::GetBvPN, &BV::GetUserChoicePN},
    };
    for (const auto& k : cases) {
        CDS_HydroMod* c = OneCircuit();
        BV* bv = c->GetpBv();
        // std::map iterates by ascending key, so walking it gives the expected order of the rows.
        std::map<int, CDB_StringID*> expected;
        ASSERT_GT((bv->*k.fill)(&expected), 0) << k.kind;
        CDlgComboBoxHM* list = m_Sheet->GetPickList();
        SSSetActiveCell(m_Sheet.get(), CSheetHMCalc::Circ_BvName, kFirst);
        ASSERT_TRUE(list->OpenAtCell(c, k.kind, CSheetHMCalc::Circ_BvName, kFirst)) << k.kind;
        // Attribute lists have no headers: the first choice stands in row 1, unlike the product
        // lists, which start in row 3.
        ASSERT_EQ(Rows(), int(expected.size())) << k.kind;
        int r = 1;
        for (const auto& [key, choice] : expected)
            EXPECT_EQ(Row(r++), choice->GetString()) << k.kind << " in ascending sort number";
        const int current = List()->GetSelectedRow();
        ASSERT_GT(current, 0) << k.kind;
        EXPECT_EQ(Row(current), (bv->*k.present)()->GetString()) << k.kind;

        // With a single value there is no other to choose, so the case checks that choosing the
        // present one leaves the list unmodified.
        if (Rows() < 2) {
            ClickRow(current); // the present value changes nothing
            EXPECT_FALSE(list->IsModified()) << k.kind;
            continue;
        }
        // Locked beforehand, so that the check at the end sees the choice take the lock away. An
        // attribute restricts the selection of a valve but does not fix the product.
        c->SetLock(eBVprim, true);
        const int other = current == 1 ? 2 : 1;
        const QString text = Row(other);
        ClickRow(other);
        EXPECT_TRUE(list->IsModified()) << k.kind;
        ASSERT_TRUE((bv->*k.chosen)()) << k.kind;
        EXPECT_EQ((bv->*k.chosen)()->GetString(), text) << k.kind;
        EXPECT_FALSE(c->IsLocked(eBVprim)) << k.kind;
    }
}

} // namespace
