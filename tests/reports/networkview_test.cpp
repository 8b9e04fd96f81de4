// The network view as a user meets it: the real main frame with the reports library's view,
// a module chosen in the project tree, rows clicked with Shift, tabs switched, a circuit chosen.
#include "helpers/shippedsuite.h"
#include "helpers/workbookreader.h"
#include "app/app_support.h"

#include "app/dpcschemepicture.h"
#include "app/lefttabproject.h"
#include "app/projectexport.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/termunit.h"
#include "helpers/accessoryblock.h"
#include "helpers/shippedcopy.h"
#include "network/components/pipes.h"
#include "network/hub/hmhub.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network_ui/grid/sheethmcalc.h"
#include "network_ui/registernetworkui.h"
#include "reports/print/dlgprogressbar.h"
#include "reports/print/reportexports.h"
#include "reports/views/rviewhmcalc.h"
#include "selprod/grid/gridworkbook.h"
#include "selection/keldatabase.h"
#include "ui/projtreectrl.h"

#include <QRegularExpression>
#include <QJsonArray>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Drives the main frame with mouse, keyboard and command ids, and checks what the sheet, the
// document, the message boxes and the exported files show afterwards. The fixture builds modules
// under the piping table, rebuilds the project tree so that it knows them, and clicks a tree item
// to bring up the sheet. A second fixture adds another module and helpers for the context-menu
// commands. Commands and edits may rebuild the view through posted events, so the helpers run the
// event loop and several tests fetch the view again before reading it. Modal dialogs are answered
// by timers started before the call that opens them.
class NetworkViewTryTest : public ShippedSuite<FrameTest> {
protected:
    // This hides the base's static function of the same name, so the base has to be called
    // explicitly. The classes are registered first because Module creates its objects by class
    // name.
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        ShippedSuite<FrameTest>::SetUpTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        RegisterNetworkUiLibrary();
        // The databases, the network UI and this view factory are in place before
        // FrameTest::SetUp, which makes the frame and its document.
        RegisterRightView(CRViewHMCalc::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewHMCalc(parent); });
        FrameTest::SetUp();
    }
    // Databases and hooks are global, so they are withdrawn whether or not the test set them, and
    // only after the frame is gone.
    void TearDown() override
    {
        // The circuit-calculation mode is the program's.
        if (m_Frame)
            m_Frame->SetHMCalcModeFlag(false);
        QGuiApplication::clipboard()->clear();
        FrameTest::TearDown();
        RegisterRightView(CRViewHMCalc::kRightViewIndex, {});
        RegisterReportExports(nullptr);
        GridRegisterXlsxWriter(nullptr);
        RegisterHMCalcExportSheets(nullptr);
        RegisterDpCSchemePicture({});
        SetHubListDefaultHook(nullptr);
        SetUserPipeDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }
    // Creates a module or a circuit, inserts it under the parent and gives it a level, a position
    // counted from 1 and a supply pipe. It returns a value, so it can use EXPECT but not ASSERT: a
    // failed creation is reported here and does not end the function.
    CDS_HydroMod* Module(CTable* parent, int pos, const char* name, bool module)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        parent->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        // The piping table is no CDS_HydroMod and gives level 0; below it Plant is 0, Floor 1 and
        // a room 2.
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        // No return pipe is made, so tests can rely on GetpDistrSupplyPipe alone.
        hm->CreatePipes(false, ePipeDistS);
        hm->GetpDistrSupplyPipe()->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), s_pDB.get()), false);
        return hm;
    }
    // The network a user opens: a plant, a floor module and four rooms (the new document is
    // made by the frame's set-up, so this comes after it).
    void MakeNetwork(int rooms = 4)
    {
        m_Project.SetHMCalcMode(true);
        CDS_HydroMod* root = Module(m_Project.GetTable(QStringLiteral("PIPING_TAB")), 1, "Plant", true);
        m_pSub = Module(root, 1, "Floor", true);
        // Room n has position n but index n - 1 in m_Rooms: m_Rooms[1] is Room 2. The Latin-1
        // temporary lives until the full call ends, which is long enough because Module turns the
        // name into its own QString.
        for (int i = 1; i <= rooms; ++i)
            m_Rooms.push_back(Module(m_pSub, i, QStringLiteral("Room %1").arg(i).toLatin1().constData(), false));
    }
    // The rooms direct circuits of 200 l/h and 5 kPa, the network computed and open to edits.
    void MakeRoomsComputable()
    {
        // Needs MakeNetwork first, since it works on m_pSub and m_Rooms. The computation comes
        // last, when every room has its scheme, its terminal unit and its values.
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        m_pSub->GetParentModule()->SetInitialized(true);
        m_pSub->SetInitialized(true);
        for (CDS_HydroMod* hm : m_Rooms) {
            hm->SetSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), s_pDB.get()), true);
            hm->CreateTermUnit();
            // 0.2 m³/h over 3600 s is about 5.6e-5 m³/s.
            hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
            hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
            hm->SetInitialized(true);
        }
        m_pSub->ComputeAll();
    }
    // The frame on screen at this size with the floor chosen in the project tree: its sheet.
    CSheetHMCalc* ShowFloor(int width, int height)
    {
        m_Frame->resize(width, height);
        m_Frame->show();
        // The project tab is brought up and pending events are run before Tab() is used below.
        m_Frame->GetLeftTabCtrl()->ActivateTab(0);
        QCoreApplication::processEvents();
        // The network was inserted straight into the document, so the tree has to be rebuilt
        // before "Floor" can be found in it.
        Tab()->RebuildTreeKeepSelection(false);
        // ClickItem needs the item's rectangle on screen, and an item under a collapsed parent has
        // none.
        Tab()->GetTree()->expandAll();
        ClickItem("Floor");
        // Gives null when there is no such view; callers must assert on the sheet before they use
        // it.
        auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
        return view ? view->GetSheet() : nullptr;
    }
    // Sends the signal of a tab change without clicking a tab. The old and new sheet numbers tell
    // the receiver which way the change goes, so both must be filled in.
    static void ToCircuitsSheet(CSheetHMCalc* sheet)
    {
        CGridSheetNotify toCircuits;
        toCircuits.OldSheet = CSheetHMCalc::SheetDistribution;
        toCircuits.NewSheet = CSheetHMCalc::SheetCircuits;
        emit sheet->SheetChanged(toCircuits);
    }
    CDlgLeftTabProject* Tab() const { return GetLeftTabProject(); }
    // Finds the item by its text, scrolls it into sight and clicks its middle. visualItemRect is
    // in viewport coordinates, so the click goes to the viewport and not to the tree. A failed
    // assertion leaves this helper but not the calling test.
    void ClickItem(const char* text)
    {
        QTreeWidgetItem* item = Tab()->FindItemByText(QLatin1String(text), Tab()->GetProjectRoot());
        ASSERT_TRUE(item) << text;
        CProjTreeCtrl* tree = Tab()->GetTree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }
    // Clicks the name column of the row with the given modifier keys. The cell must be on screen,
    // or the assertion leaves the helper without a click.
    void ClickRow(CSheetHMCalc* sheet, int row, Qt::KeyboardModifiers keys)
    {
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(sheet, CSheetHMCalc::Dist_Name, row, &cell));
        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, keys, cell.center());
        QCoreApplication::processEvents();
    }
    QList<int> Selected(CSheetHMCalc* sheet)
    {
        QList<int> rows;
        sheet->GetSelectedRows(&rows);
        return rows;
    }

    // The frame shown on the module's sheet, in circuit calculation or not.
    CRViewHMCalc* Open(const char* module, bool calc)
    {
        // Circuit calculation holds while every module takes part in it.
        const std::function<void(CTable*)> flag = [&](CTable* table) {
            // Sets the flag on every child and goes down into those that are modules. The lambda
            // is held in a std::function so that it can call itself.
            for (CHydroModBase* child : ModuleChildren(table)) {
                child->SetHMCalc(calc);
                if (child->IsaModule())
                    flag(child);
            }
        };
        flag(m_Project.GetTable(QStringLiteral("PIPING_TAB")));
        m_Frame->SetHMCalcModeFlag(calc);
        // Tests open several modules in turn; the frame is sized and shown the first time, and
        // later calls just rebuild the tree and click.
        if (!m_Frame->isVisible()) {
            m_Frame->resize(1400, 800);
            m_Frame->show();
            m_Frame->GetLeftTabCtrl()->ActivateTab(0);
            QCoreApplication::processEvents();
        }
        Tab()->RebuildTreeKeepSelection(false);
        Tab()->GetTree()->expandAll();
        ClickItem(module);
        auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
        // The failure is recorded but the pointer is still returned, possibly null, so tests
        // assert on it before use.
        EXPECT_TRUE(view);
        return view;
    }
    // Searches from the first module row and returns 0 when the module is not on the sheet. Rows
    // count from 1, so 0 can't be mistaken for a match.
    static int RowOf(CSheetHMCalc* sheet, const CDS_HydroMod* hm)
    {
        for (int r = CSheetHMCalc::kFirstModuleRow; r <= SSGetMaxRows(sheet); ++r)
            if (sheet->GetModuleAtRow(r) == hm)
                return r;
        return 0;
    }
    // The circuits' rows selected (the first alone, the others added with Ctrl).
    void SelectRows(CSheetHMCalc* sheet, std::initializer_list<const CDS_HydroMod*> modules)
    {
        // The first click carries no modifier and so replaces an earlier selection; from the
        // second on, Ctrl adds to it.
        Qt::KeyboardModifiers keys = Qt::NoModifier;
        for (const CDS_HydroMod* hm : modules) {
            const int row = RowOf(sheet, hm);
            ASSERT_GT(row, 0) << hm->GetHMName().toStdString();
            ClickRow(sheet, row, keys);
            keys = Qt::ControlModifier;
        }
    }
    // The menu of a right click on the circuit's cell in the column: each item's text and state.
    struct SItem {
        QString text;
        // False by default: reading an absent id with [] makes an entry that counts as disabled.
        bool enabled = false;
    };
    // Builds the menu for the cell's middle without opening it, so no event loop blocks. The
    // result is keyed by the command id stored in the action's data; separators are left out, and
    // no menu gives an empty map.
    std::map<int, SItem> Menu(CRViewHMCalc* view, const CDS_HydroMod* hm, int col = CSheetHMCalc::Dist_Name)
    {
        CSheetHMCalc* sheet = view->GetSheet();
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(sheet, col, RowOf(sheet, hm), &cell));
        const std::unique_ptr<QMenu> menu = view->BuildContextMenu(sheet->mapToGlobal(cell.center()));
        std::map<int, SItem> items;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    items[a->data().toInt()] = {a->text(), a->isEnabled()};
        return items;
    }
    // The command chosen, and the tree's refresh that it posts.
    void Run(CRViewHMCalc* view, int id)
    {
        // Sends the id straight to the view as if the entry had been chosen. The event loop runs
        // three times because handling one posted event can post another.
        view->OnCommand(id);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Fetches the view afresh, for use after a command that may have replaced it; null when there
    // is none.
    CRViewHMCalc* View() const
    {
        return dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    }

    // The "Floor" module, the parent of m_Rooms; null until MakeNetwork has run.
    CDS_HydroMod* m_pSub = nullptr;
    std::vector<CDS_HydroMod*> m_Rooms;
};

TEST_F(NetworkViewTryTest, ChoosingModulesAndCircuitsShowsTheirSheetWithTheRowsSelected)
{
    MakeNetwork();
    CSheetHMCalc* sheet = ShowFloor(1400, 800);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    EXPECT_EQ(sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetDistribution);
    QList<CDS_HydroMod*> shown;
    sheet->GetShownModules(shown);
    // The floor itself counts as shown, beside its four rooms.
    EXPECT_EQ(shown.size(), 5);
    auto* steel = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("STEEL_GEN")).MP);
    ASSERT_TRUE(steel);
    EXPECT_EQ(sheet->GetCellText(CSheetHMCalc::Dist_SupplySize, 1), QStringLiteral("Distribution Pipe\r\n") + steel->GetName());

    // Row 8 holds Room 1, just below the floor's own row, so Shift on row 10 takes Rooms 1 to 3.
    ClickRow(sheet, 8, Qt::NoModifier);
    ClickRow(sheet, 10, Qt::ShiftModifier);
    EXPECT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));
    sheet->grab().save(QDir::temp().filePath(QStringLiteral("tarvello-network-view.png")));

    // To the Circuits tab and back, as the tab strip reports it.
    CGridSheetNotify toCircuits;
    // 1 is the Distribution sheet and 2 the Circuits sheet. The same rows must stay selected in
    // both directions.
    toCircuits.OldSheet = 1;
    toCircuits.NewSheet = 2;
    emit sheet->SheetChanged(toCircuits);
    EXPECT_EQ(sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetCircuits);
    EXPECT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));
    CGridSheetNotify back;
    back.OldSheet = 2;
    back.NewSheet = 1;
    emit sheet->SheetChanged(back);
    EXPECT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));

    // A circuit is shown on its module's sheet: the shown module stays the floor and the room
    // becomes the selected one.
    ClickItem("Room 3");
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    EXPECT_EQ(sheet->GetSelectedModule()->GetHMName(), QStringLiteral("Room 3"));
}

TEST_F(NetworkViewTryTest, TheNavigationIconWalksUpToTheOwnerAndDownIntoAModule)
{
    MakeNetwork();
    CSheetHMCalc* sheet = ShowFloor(1400, 800);
    ASSERT_TRUE(sheet);
    CDS_HydroMod* plant = m_pSub->GetParentModule();
    // The row is looked up at each click, because the same module stands in a different place on
    // its own sheet and on its owner's. That lets the test click the floor twice and expect
    // opposite directions.
    const auto clickIcon = [&](CDS_HydroMod* of) {
        int row = 0;
        for (int r = CSheetHMCalc::kFirstModuleRow; r <= SSGetMaxRows(sheet) && !row; ++r)
            if (sheet->GetModuleAtRow(r) == of)
                row = r;
        ASSERT_GT(row, 0) << of->GetHMName().toStdString();
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(sheet, CSheetHMCalc::Dist_Sub, row, &cell));
        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // The shown module's own row: up to its owner.
    ASSERT_EQ(sheet->GetShownModule(), m_pSub);
    clickIcon(m_pSub);
    EXPECT_EQ(sheet->GetShownModule(), plant);
    // The row of a module that holds circuits: down into it.
    clickIcon(m_pSub);
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
}

TEST_F(NetworkViewTryTest, AFlowTypedIntoACircuitRecomputesTheNetworkAndRebuildsTheSheet)
{
    MakeNetwork();
    MakeRoomsComputable();
    CDS_HydroMod* room = m_Rooms.front();
    CSheetHMCalc* sheet = ShowFloor(1400, 800);
    ASSERT_TRUE(sheet);
    // Read before the edit, while the Distribution sheet is active, to be compared with the same
    // cell after the rebuild.
    const QString floorFlow = sheet->GetCellText(CSheetHMCalc::Dist_Flow, CSheetHMCalc::kFirstModuleRow);
    ToCircuitsSheet(sheet);
    ASSERT_EQ(sheet->GetModuleAtRow(8), room);

    // The cell is opened for editing through the grid's functions and its text selected, so that
    // the typed digits replace it; Tab then commits the entry.
    SSSetActiveCell(sheet, CSheetHMCalc::Circ_TuFlow, 8);
    ASSERT_TRUE(SSSetEditMode(sheet, true));
    sheet->Editor()->selectAll();
    QTest::keyClicks(sheet->Editor(), QStringLiteral("500"));
    QTest::keyClick(sheet->Editor(), Qt::Key_Tab);
    // The recomputation and the rebuild of the sheet may be posted, so the loop runs before
    // anything is read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // Flows are tiny in SI units, 200 l/h being about 5.6e-5 m³/s, so the tolerance has to be far
    // below that; 1e-3 would accept any flow in this test.
    EXPECT_NEAR(room->GetpTermUnit()->GetQ(), ConvertUserToSI(PHYS_FLOW, 500), 1e-12);
    // The sheet pointer from before the edit may be out of date after the rebuild, so view and
    // sheet are fetched again.
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    sheet = view->GetSheet();
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    ASSERT_TRUE(sheet->ActivateSheet(sheet->GetGridSheet(CSheetHMCalc::SheetDistribution)));
    EXPECT_NE(sheet->GetCellText(CSheetHMCalc::Dist_Flow, CSheetHMCalc::kFirstModuleRow), floorFlow)
        << "the floor's flow after the rebuild";
}

// Far down a long module, a flow typed over the shown one and Return: the value is stored and
// the sheet stays where it was, so that the circuit under the mouse is still the one edited.
TEST_F(NetworkViewTryTest, ACommitFarDownTheSheetLeavesTheEditedCircuitUnderTheMouse)
{
    // Forty rooms do not fit into a frame 740 high, which makes scrolling necessary.
    MakeNetwork(40);
    MakeRoomsComputable();
    CSheetHMCalc* sheet = ShowFloor(1366, 740);
    ASSERT_TRUE(sheet);
    ToCircuitsSheet(sheet);
    // Index 29 is Room 30.
    CDS_HydroMod* room = m_Rooms[29];
    int row = 0;
    for (int r = 1; r <= SSGetMaxRows(sheet) && !row; ++r)
        if (sheet->GetModuleAtRow(r) == room)
            row = r;
    ASSERT_GT(row, 0);
    // The wheel down the sheet until the room shows.
    for (int i = 0; i < 60 && !SSGetVisible(sheet, CSheetHMCalc::Circ_TuFlow, row, SS_VISIBLE_ALL); ++i) {
        // One notch of the wheel downwards is -120. The loop ends after 60 notches even if the
        // room never shows, and the assertion after it then reports the failure.
        const QPoint at = sheet->viewport()->rect().center();
        QWheelEvent wheel(at, sheet->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(sheet->viewport(), &wheel);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(SSGetVisible(sheet, CSheetHMCalc::Circ_TuFlow, row, SS_VISIBLE_ALL));
    int topCol = 0, topRow = 0;
    SSGetTopLeftCell(sheet, &topCol, &topRow);
    // If the sheet were still at its top, an unchanged position after the commit would prove
    // nothing.
    ASSERT_GT(topRow, CSheetHMCalc::kFirstModuleRow) << "the sheet was scrolled";
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(sheet, CSheetHMCalc::Circ_TuFlow, row, &cell));
    // The point is kept in pixels, so that the same spot can be looked up again after the commit.
    const QPoint mouse = cell.center();
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, mouse);
    // The keys go to whichever widget has the focus after the click, as they do for a user.
    // Nothing is selected by hand, so the old 200 must give way by itself.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    EXPECT_NEAR(room->GetpTermUnit()->GetQ(), ConvertUserToSI(PHYS_FLOW, 250), 1e-12) << "what was typed replaced 200";
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    sheet = view->GetSheet();
    int afterCol = 0, afterRow = 0;
    SSGetTopLeftCell(sheet, &afterCol, &afterRow);
    // Top row and left column are both compared, since a rebuild that scrolled either way would
    // move the circuit.
    EXPECT_EQ(afterRow, topRow);
    EXPECT_EQ(afterCol, topCol);
    int col = 0, under = 0;
    // Turns the saved point back into a cell; its row must still hold the edited room.
    SSGetCellFromPixel(sheet, mouse.x(), mouse.y(), &col, &under);
    EXPECT_EQ(sheet->GetModuleAtRow(under), room) << "the edited circuit is still under the mouse";
}

TEST_F(NetworkViewTryTest, CtrlTabSwitchesSheetsAndTheMenuDeletesTheSelectedRoomsAfterOneQuestion)
{
    MakeNetwork();
    CSheetHMCalc* sheet = ShowFloor(1400, 800);
    ASSERT_TRUE(sheet);
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    // Distribution and Circuits visible.
    ASSERT_TRUE(SSSetSheetVisible(sheet, CSheetHMCalc::SheetCircuits, true));
    // With the sheets from Injection on hidden, Ctrl+Tab goes round two sheets and the expected
    // numbers are just 1 and 2.
    for (int s = CSheetHMCalc::SheetInjection; s <= SSGetSheetCount(sheet); ++s)
        SSSetSheetVisible(sheet, s, false);
    m_Frame->activateWindow();
    sheet->setFocus();
    // Keyboard focus depends on an active window, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
    // Starting from sheet 1, forward gives 2, forward again wraps to 1, and backward from 1 wraps
    // to 2. Qt reports Shift+Tab as Key_Backtab, hence the different key in the last row.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int expected;
    } keys[] = {{Qt::Key_Tab, Qt::ControlModifier, 2},
                {Qt::Key_Tab, Qt::ControlModifier, 1},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2}};
    for (const auto& k : keys) {
        QTest::keyClick(sheet, k.key, k.mods);
        EXPECT_EQ(sheet->GetActiveSheetNumber(), k.expected);
    }
    // The key loop ended on Circuits; the rows below are clicked on Distribution.
    ASSERT_TRUE(sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));

    // BuildContextMenu takes a position on the screen, so the cell's middle is mapped from the
    // sheet to global coordinates.
    const auto screenOf = [&](int row) {
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(sheet, CSheetHMCalc::Dist_Name, row, &cell));
        return sheet->mapToGlobal(cell.center());
    };
    EXPECT_FALSE(view->BuildContextMenu(screenOf(3))); // a title row
    const std::unique_ptr<QMenu> menu = view->BuildContextMenu(screenOf(8));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("RvHMCalc"));
    std::map<int, bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            enabled[a->data().toInt()] = a->isEnabled();
    // Edit and delete carry other ids outside circuit calculation, so the pair to look for depends
    // on the frame's mode.
    const bool calc = m_Frame->IsHMCalcMode();
    EXPECT_TRUE(enabled[calc ? 9860 : 9822]);
    EXPECT_TRUE(enabled[calc ? 9862 : 9824]);

    ClickRow(sheet, 8, Qt::NoModifier);
    ClickRow(sheet, 9, Qt::ControlModifier);
    ClickRow(sheet, 10, Qt::ControlModifier);
    ASSERT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));
    // The answer is queued first, because the question comes up while OnCommand is still running.
    m_Answers.push_back(IDYES);
    view->OnCommand(9862);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, QStringLiteral("Are you sure that you want to delete 3 selected circuits ?"));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Deleting rebuilds the sheet, so the view is fetched again.
    view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    QList<CDS_HydroMod*> shown;
    view->GetSheet()->GetShownModules(shown);
    EXPECT_EQ(view->GetSheet()->GetShownModule(), m_pSub);
    // Of the floor and its four rooms, the floor and Room 4 remain.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1]->GetHMName(), QStringLiteral("Room 4"));
}

// A plant with 59 floor modules of one room each: a branch of 60 modules exported from the tree's
// "Export recursive" into a file chosen in the file dialog; the first export is paused with Esc
// and resumed with No, the second stopped with Esc and Yes.
TEST_F(NetworkViewTryTest, ExportRecursiveOfASixtyModuleBranchPausesResumesAndCancels)
{
    RegisterReportExportsLibrary();
    RegisterSelProdLibrary();
    m_Project.SetHMCalcMode(true);
    // The plant and its 59 floors make 60 modules; the rooms are circuits and do not count.
    CDS_HydroMod* plant = Module(m_Project.GetTable(QStringLiteral("PIPING_TAB")), 1, "Plant", true);
    for (int i = 1; i <= 59; ++i)
        Module(Module(plant, i, QStringLiteral("Floor %1").arg(i).toLatin1().constData(), true), 1, "Room", false);
    m_Frame->resize(1400, 800);
    m_Frame->show();
    m_Frame->GetLeftTabCtrl()->ActivateTab(0);
    QCoreApplication::processEvents();
    Tab()->RebuildTreeKeepSelection(false);
    ClickItem("Plant");

    QTemporaryDir dir;
    // Runs one export from the file dialog to its end. OnMenuCommand blocks in the modal dialogs,
    // so the timer works inside their event loops and plays the user. With stop the question after
    // Esc is answered Yes, otherwise No.
    const auto exportTo = [&](const QString& path, bool stop) {
        // The person at the dialogs: the file name typed, then Esc once the bar has moved.
        std::vector<int> seen;
        QTimer hand;
        bool pressed = false;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->selectFile(path);
                // Queued, so that the timer's handler has returned before the dialog closes.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto* progress = qobject_cast<CDlgProgBarExportXls*>(modal)) {
                // The bar's value is noted at each tick while the progress dialog is up, for the
                // checks after the export.
                seen.push_back(progress->GetBarValue());
                // Esc is sent once, after at least ten modules. Without the flag a resumed export
                // would be interrupted again at the next tick, with no answer queued for it.
                if (!pressed && progress->GetExported() >= 10) {
                    pressed = true;
                    QTest::keyClick(progress, Qt::Key_Escape);
                }
            }
        });
        hand.start(1);
        m_Answers.push_back(stop ? IDYES : IDNO);
        EXPECT_TRUE(Tab()->OnMenuCommand(9838));
        hand.stop();
        EXPECT_TRUE(pressed);
        // adjacent_find looks for a value followed by a smaller one: 3, 5, 5, 9 passes and 5, 4
        // fails.
        EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end(), std::greater<int>()) == seen.end()) << "the bar goes forward";
        EXPECT_GT(seen.empty() ? 0 : seen.back(), 1) << "the bar moved";
    };

    const QString kept = dir.filePath(QStringLiteral("branch.xlsx"));
    exportTo(kept, false);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, QStringLiteral("Are you sure that you want to stop exporting ?"));
    ASSERT_TRUE(QFileInfo::exists(kept));
    // Every module once: one Distribution worksheet per module, named after it.
    QProcess python;
    // The path reaches the script as sys.argv[1]. From a title such as "Floor 7 Distribution (8)"
    // it prints "Floor 7"; worksheets with other titles are passed over.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import openpyxl, re, sys\n"
                                                       "for s in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                                                       "    m = re.fullmatch(r'(.*) Distribution \\(\\d+\\)', s.title)\n"
                                                       "    if m: print(m.group(1))\n"),
                  kept});
    ASSERT_TRUE(python.waitForFinished(60000));
    QStringList modules = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(modules.isEmpty()) << python.readAllStandardError().constData();
    // The lists are compared in order, so the plant must come first and the floors by position; a
    // module missing or written twice fails as well.
    QStringList expected{QStringLiteral("Plant")};
    for (int i = 1; i <= 59; ++i)
        expected << QStringLiteral("Floor %1").arg(i);
    EXPECT_EQ(modules, expected);

    const QString dropped = dir.filePath(QStringLiteral("stopped.xlsx"));
    // The same run with Yes after Esc; the file name was accepted before the export stopped, so a
    // file could have been left.
    exportTo(dropped, true);
    EXPECT_FALSE(QFileInfo::exists(dropped)) << "a stopped export writes nothing";
}

// ---- The context-menu commands ---------------------------------------------------------------

// A plant with two modules: "Floor" with four rooms, "Attic" with one.
class NetworkCommandsTest : public NetworkViewTryTest {
protected:
    // Attic stands beside Floor under the plant at position 2. The project is unfrozen at the end,
    // since a frozen one disables the editing commands.
    void MakeTwoModules()
    {
        MakeNetwork();
        m_pAttic = Module(m_pSub->GetParentModule(), 2, "Attic", true);
        m_pAtticRoom = Module(m_pAttic, 1, "Attic room", false);
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    }
    // The direct children that are CDS_HydroMod, sorted by position so that tests can index them
    // without relying on the table's own order.
    static QList<CDS_HydroMod*> Children(CTable* table)
    {
        QList<CDS_HydroMod*> out;
        for (CHydroModBase* child : ModuleChildren(table))
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(child))
                out.append(hm);
        std::sort(out.begin(), out.end(), [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
        return out;
    }
    // The command run while a hand answers the save dialog: the path typed, or Cancel for an
    // empty one. True when the dialog opened.
    bool RunWithSaveDialog(CRViewHMCalc* view, int id, const QString& path)
    {
        // Becomes true at the first tick that finds the file dialog. It stays false when the
        // command refuses before asking for a file, which the limit test depends on.
        bool seen = false;
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                if (!path.isEmpty())
                    files->selectFile(path);
                // The slot is called by name and queued, so that the dialog closes after the
                // handler has returned. Run comes back only then, and the timer is stopped.
                QMetaObject::invokeMethod(files, path.isEmpty() ? "reject" : "accept", Qt::QueuedConnection);
            }
        });
        hand.start(1);
        Run(view, id);
        hand.stop();
        return seen;
    }
    CDS_HydroMod* m_pAttic = nullptr;
    // The one circuit in Attic, at position 1, so pasted rooms are expected from position 2 on.
    CDS_HydroMod* m_pAtticRoom = nullptr;
};

TEST_F(NetworkCommandsTest, EditAndRenameNeedOneRowAndAFrozenProjectKeepsOnlyEditRenamePrintAndDocumentation)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    SelectRows(sheet, {m_Rooms[1]});
    std::map<int, SItem> items = Menu(view, m_Rooms[1]);
    EXPECT_TRUE(items[9860].enabled);
    EXPECT_TRUE(items[9861].enabled);
    EXPECT_TRUE(items[9859].enabled) << "add circuit";
    // Two rows rule out edit and rename, while delete still applies to both.
    SelectRows(sheet, {m_Rooms[1], m_Rooms[2]});
    items = Menu(view, m_Rooms[1]);
    EXPECT_FALSE(items[9860].enabled);
    EXPECT_FALSE(items[9861].enabled);
    EXPECT_TRUE(items[9862].enabled) << "delete";

    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    SelectRows(sheet, {m_pSub});
    items = Menu(view, m_pSub);
    ASSERT_FALSE(items.empty());
    // An entry outside this set must be disabled in a frozen project. Those inside may be either
    // way in the loop; edit, rename and print are then required to be enabled.
    const std::set<int> kept{9860, 9861, 9876, 9877, 9878, 9879, 9880, 9881};
    for (const auto& [id, item] : items)
        EXPECT_TRUE(!item.enabled || kept.count(id)) << id << " " << item.text.toStdString();
    EXPECT_TRUE(items[9860].enabled);
    EXPECT_TRUE(items[9861].enabled);
    EXPECT_TRUE(items[9876].enabled) << "print";
    EXPECT_EQ(items[9876].text, QStringLiteral("Print"));
    // Unfrozen again, as MakeTwoModules had left it.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
}

// A right click as the mouse gives it (press, the context-menu event, release) on a room's row of
// each sheet opens the calculation menu there; a click on Copy in it copies the room, and the
// next right click offers to paste before the room under the mouse.
TEST_F(NetworkCommandsTest, ARightClickOnARowOpensTheMenuWhoseCopyAndPasteWork)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    // The menu's entries seen while it is open, and the entry clicked there (none: Esc).
    struct SShown {
        std::map<int, SItem> items;
        bool open = false;
    };
    // Right-clicks the module's cell, notes the entries of the menu that opens, and clicks the
    // entry with the wanted id or closes the menu with Esc.
    const auto rightClick = [&](const CDS_HydroMod* hm, int col, int clicked) {
        SShown shown;
        QRect cell;
        EXPECT_TRUE(SSGetCellRect(sheet, col, RowOf(sheet, hm), &cell));
        QWidget* viewport = sheet->viewport();
        const QPoint at = cell.center();
        // Set up before the mouse event, because the open menu holds up sendEvent; the timer fires
        // in the menu's own loop. If no menu opens, it fires in the processEvents loop further
        // down, while the captured locals still exist, and open stays false.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown.open = true;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) {
                    shown.items[a->data().toInt()] = {a->text(), a->isEnabled()};
                    if (a->data().toInt() == clicked)
                        chosen = a;
                }
            // The menu has to be closed either way, or the event that opened it would not return.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
            else
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return shown;
    };
    for (int s : {CSheetHMCalc::SheetDistribution, CSheetHMCalc::SheetCircuits}) {
        // The sheet's tab clicked.
        QTabBar* tabs = sheet->TabStrip();
        ASSERT_TRUE(tabs);
        QString title;
        SSGetSheetName(sheet, s, &title);
        // The tab is found by the sheet's name, not by its number; without a match the index ends
        // at count() and the assertion stops the test.
        int tab = 0;
        while (tab < tabs->count() && tabs->tabText(tab) != title)
            ++tab;
        ASSERT_LT(tab, tabs->count()) << title.toStdString();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->GetActiveSheetNumber(), s);
        // Id 0 stands for no choice, so the menu is read and closed with Esc, leaving the
        // clipboard alone for the copy below.
        const SShown shown = rightClick(m_Rooms[1], CSheetHMCalc::Dist_Name, 0);
        ASSERT_TRUE(shown.open) << "sheet " << s;
        EXPECT_EQ(Selected(sheet), QList<int>{RowOf(sheet, m_Rooms[1])}) << "the clicked row";
        EXPECT_EQ(shown.items.at(9864).text, QStringLiteral("Copy"));
        EXPECT_TRUE(shown.items.at(9864).enabled);
        EXPECT_TRUE(shown.items.at(9861).enabled) << "rename";
    }
    rightClick(m_Rooms[1], CSheetHMCalc::Dist_Name, 9864);
    EXPECT_EQ(m_Project.CountClipboardHM(), 1);
    // 1 means copy; after a cut the mode is 0.
    EXPECT_EQ(view->GetCutCopyMode(), 1);
    const SShown next = rightClick(m_Rooms[2], CSheetHMCalc::Dist_Name, 0);
    ASSERT_TRUE(next.open);
    ASSERT_TRUE(next.items.count(9866));
    EXPECT_EQ(next.items.at(9866).text, QStringLiteral("Paste before Room 3"));
    EXPECT_TRUE(next.items.at(9866).enabled);
}

TEST_F(NetworkCommandsTest, RenameOfACircuitAsksAgainForATakenNameUnderTheCircuitLabel)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    SelectRows(view->GetSheet(), {m_Rooms[1]});
    {
        // The first answer is taken by another room and the second is free. The dialog must
        // therefore come up twice, both times offering the present name "Room 2".
        CEditStringScript script({QStringLiteral("Room 1"), QStringLiteral("Kitchen")});
        Run(view, 9861);
        EXPECT_EQ(script.shown, QStringList(2, QStringLiteral("New hydronic circuit name|Room 2")));
    }
    // One message, for the taken name.
    EXPECT_EQ(AskedIds(), QList<int>{22027});
    EXPECT_EQ(m_Rooms[1]->GetHMName(), QStringLiteral("Kitchen"));
    EXPECT_EQ(m_Rooms[0]->GetHMName(), QStringLiteral("Room 1"));
}

// As a new user would: two rooms copied, pasted into another module after its own circuit; a
// room cut and pasted elsewhere leaves its module only at the paste.
TEST_F(NetworkCommandsTest, CopiedRoomsPasteAfterTheTargetsCircuitsAndACutRoomMovesOnlyAtThePaste)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    SelectRows(view->GetSheet(), {m_Rooms[0], m_Rooms[1]});
    Run(view, 9864);
    EXPECT_EQ(m_Project.CountClipboardHM(), 2);

    view = Open("Plant", true);
    SelectRows(view->GetSheet(), {m_pAttic});
    std::map<int, SItem> items = Menu(view, m_pAttic);
    EXPECT_EQ(items[9865].text, QStringLiteral("Paste in Attic"));
    EXPECT_TRUE(items[9865].enabled);
    EXPECT_EQ(view->GetMenuPrompt(9865), QStringLiteral("Paste hydronic circuit in Attic"));
    Run(view, 9865);
    // The copies follow Attic's own circuit and take positions 2 and 3.
    QList<CDS_HydroMod*> attic = Children(m_pAttic);
    ASSERT_EQ(attic.size(), 3);
    EXPECT_EQ(attic[0], m_pAtticRoom);
    EXPECT_EQ(attic[1]->GetPos(), 2);
    EXPECT_EQ(attic[2]->GetPos(), 3);
    EXPECT_TRUE(Tab()->FindModuleItem(attic[2], Tab()->GetProjectRoot())) << "the tree shows the copies";
    EXPECT_EQ(Children(m_pSub).size(), 4) << "a copy leaves its sources";

    view = Open("Floor", true);
    SelectRows(view->GetSheet(), {m_Rooms[3]});
    // The id is saved because the paste deletes the cut room; m_Rooms[3] must not be used after
    // that.
    const QString cutID = m_Rooms[3]->GetID();
    Run(view, 9863);
    EXPECT_EQ(View()->GetCutCopyMode(), 0);
    // A cut just marks the room, so the floor still has four circuits here and three after the
    // paste.
    EXPECT_EQ(Children(m_pSub).size(), 4) << "the cut room stays until the paste";
    view = Open("Plant", true);
    SelectRows(view->GetSheet(), {m_pAttic});
    Run(view, 9865);
    EXPECT_EQ(Children(m_pSub).size(), 3);
    EXPECT_FALSE(m_Project.Get(cutID).MP);
    // Attic's own room, two copies and the moved room.
    EXPECT_EQ(Children(m_pAttic).size(), 4);
    // A pasted cut empties the clipboard, so the same room can't be pasted a second time.
    EXPECT_EQ(m_Project.CountClipboardHM(), 0);
}

TEST_F(NetworkCommandsTest, ACutModuleIsNotOfferedAPasteIntoItselfOrItsCircuits)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Plant", true);
    ASSERT_TRUE(view);
    SelectRows(view->GetSheet(), {m_pSub});
    Run(view, 9863);
    ASSERT_EQ(m_Project.CountClipboardHM(), 1);
    view = View();
    SelectRows(view->GetSheet(), {m_pSub});
    std::map<int, SItem> items = Menu(view, m_pSub);
    // The entry may be missing or disabled. The count is asked first, because items[9865] would
    // add an absent entry.
    EXPECT_TRUE(!items.count(9865) || !items[9865].enabled) << "in itself";
    EXPECT_TRUE(items[9866].enabled) << "before itself stays";
    SelectRows(view->GetSheet(), {m_pAttic});
    EXPECT_TRUE(Menu(view, m_pAttic)[9865].enabled) << "into another module";

    // Choosing a circuit in the tree shows the sheet of its module, here the cut one.
    view = Open("Room 2", true);
    ASSERT_EQ(view->GetSheet()->GetShownModule(), m_pSub);
    SelectRows(view->GetSheet(), {m_Rooms[1]});
    items = Menu(view, m_Rooms[1]);
    EXPECT_FALSE(items.count(9866)) << "before a circuit of the cut module";
    EXPECT_TRUE(!items.count(9865) || !items[9865].enabled);
}

TEST_F(NetworkCommandsTest, CopyingAModuleWithSomeOfItsCircuitsHoldsTheModuleWithThoseCircuitsNumberedFromOne)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    // Rooms 4 and 2 are picked in that order along with their module.
    SelectRows(view->GetSheet(), {m_pSub, m_Rooms[3], m_Rooms[1]});
    Run(view, 9864);
    // One entry and not three: the rooms travel inside the copied module.
    ASSERT_EQ(m_Project.CountClipboardHM(), 1);
    auto* copy = dynamic_cast<CDS_HydroMod*>(m_Project.GetFirstClipboardHM().MP);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsaModule());
    const QList<CDS_HydroMod*> inside = Children(copy);
    ASSERT_EQ(inside.size(), 2) << "only the chosen rooms";
    // Positions 2 and 4 of the originals become 1 and 2, leaving no gaps in the copy.
    EXPECT_EQ(inside[0]->GetPos(), 1);
    EXPECT_EQ(inside[1]->GetPos(), 2);
    // The level is relative to the copied module, so that the two stay consistent wherever the
    // copy is kept.
    EXPECT_EQ(inside[0]->GetLevel(), copy->GetLevel() + 1);
    EXPECT_EQ(View()->GetCutCopyMode(), 1);
}

TEST_F(NetworkCommandsTest, ATopLevelPumpCircuitPastedIntoAModuleIsRefusedWithNothingChanged)
{
    MakeTwoModules();
    CDS_HydroMod* pumped = Module(m_Project.GetTable(QStringLiteral("PIPING_TAB")), 2, "Pumped", true);
    ASSERT_TRUE(pumped->CreatePump());
    // Makes sure the pump did not turn the circuit into an injection circuit, which would be a
    // different case from the one tested.
    ASSERT_FALSE(pumped->IsInjectionCircuit());
    CRViewHMCalc* view = Open("Pumped", true);
    ASSERT_TRUE(view);
    SelectRows(view->GetSheet(), {pumped});
    Run(view, 9864);
    ASSERT_EQ(m_Project.CountClipboardHM(), 1);
    view = Open("Plant", true);
    SelectRows(view->GetSheet(), {m_pAttic});
    // Cleared so that AskedIds below reports the paste alone.
    m_Boxes.clear();
    Run(view, 9865);
    EXPECT_EQ(AskedIds(), QList<int>{23753});
    EXPECT_EQ(Children(m_pAttic), QList<CDS_HydroMod*>{m_pAtticRoom});
    // The refused copy stays on the clipboard and can still be pasted elsewhere.
    EXPECT_EQ(m_Project.CountClipboardHM(), 1);
}

// Two rooms named alike in different modules: the paste deletes the one that was cut.
TEST_F(NetworkCommandsTest, ACutAndPasteDeletesTheCutCircuitAndNotItsNamesake)
{
    MakeTwoModules();
    m_pAtticRoom->SetHMName(QStringLiteral("Room 1"));
    // The two rooms share a name, so their ids are the way to tell which of them was deleted.
    const QString cutID = m_Rooms[0]->GetID(), namesakeID = m_pAtticRoom->GetID();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    SelectRows(view->GetSheet(), {m_Rooms[0]});
    Run(view, 9863);
    view = Open("Plant", true);
    SelectRows(view->GetSheet(), {m_pAttic});
    Run(view, 9865);
    EXPECT_FALSE(m_Project.Get(cutID).MP) << "the cut room";
    EXPECT_TRUE(m_Project.Get(namesakeID).MP) << "its namesake";
    // Attic's own room and the pasted one, both called "Room 1".
    EXPECT_EQ(Children(m_pAttic).size(), 2);
    EXPECT_EQ(Children(m_pSub).size(), 3);
}

TEST_F(NetworkCommandsTest, AnAccessoriesBlockWhoseSizeIsNotItsLengthPastesNothing)
{
    MakeTwoModules();
    CPipes* source = m_Rooms[0]->GetpDistrSupplyPipe();
    ASSERT_GT(source->AddSingularity(QStringLiteral("Bend"), eSingZeta, 0.5, 0.0), 0);
    QByteArray block;
    // The block is written by the program itself, so the three cases below differ in nothing but
    // its length.
    ASSERT_GT(source->WriteSingularityBlock(&block, true), 0);
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    CPipes* target = m_Rooms[1]->GetpDistrSupplyPipe();
    // Selected once: a second click on its cell would edit it.
    SelectRows(view->GetSheet(), {m_Rooms[1]});
    // Four bytes too few and four too many must add nothing. The whole block comes last and adds
    // one entry, which shows that the refusals were due to the length.
    const struct {
        const char* name;
        QByteArray data;
        int added;
    } cases[] = {{"cut", block.left(block.size() - 4), 0}, {"padded", block + QByteArray(4, '\0'), 0}, {"whole", block, 1}};
    for (const auto& c : cases) {
        auto* data = new QMimeData;
        data->setData(QLatin1String(CRViewHMCalc::kAccessoriesMime), c.data);
        // The clipboard takes ownership of the QMimeData, so a new object is made for each case
        // and none is deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // The user's entries: the computation may add the connection fitting (key 0).
        const auto userEntries = [&] {
            std::vector<CPipeSingularity> entries;
            target->GetSingularities(entries, true);
            return int(entries.size());
        };
        // Counted anew for each case, so the expected number is the change made by this paste.
        const int before = userEntries();
        m_Boxes.clear();
        // The command is offered for the damaged blocks too: the length is judged at the paste,
        // not when the menu is built.
        EXPECT_TRUE(Menu(view, m_Rooms[1], CSheetHMCalc::Dist_SupplySize)[9869].enabled) << c.name;
        Run(view, 9869);
        EXPECT_EQ(userEntries() - before, c.added) << c.name;
        EXPECT_EQ(AskedIds(), c.added ? QList<int>{} : QList<int>{31640}) << c.name;
    }
}

TEST_F(NetworkCommandsTest, APastedAccessoryOfAValueNoOneCouldTypeIsRefusedWithAMessage)
{
    MakeTwoModules();
    CRViewHMCalc* view = Open("Floor", true);
    ASSERT_TRUE(view);
    CPipes* target = m_Rooms[1]->GetpDistrSupplyPipe();
    SelectRows(view->GetSheet(), {m_Rooms[1]});
    const auto userEntries = [&] {
        std::vector<CPipeSingularity> entries;
        target->GetSingularities(entries, true);
        return int(entries.size());
    };
    const int before = userEntries();
    const double dpBefore = target->GetSingularityDp(true);
    // A Cv of 2.59e-319 made an infinite pressure drop of the pipe and its circuit.
    const QByteArray block = AccessoryBlock({{1, QString(), QStringLiteral("Cv"), eSingCv, 2.59e-319, 0.0}});
    // The expected length shows that the block is well formed, so the refusal below is for the
    // value and not for the size.
    ASSERT_EQ(block.size(), 98);
    auto* data = new QMimeData;
    data->setData(QLatin1String(CRViewHMCalc::kAccessoriesMime), block);
    QGuiApplication::clipboard()->setMimeData(data);
    m_Boxes.clear();
    ASSERT_TRUE(Menu(view, m_Rooms[1], CSheetHMCalc::Dist_SupplySize)[9869].enabled);
    Run(view, 9869);
    // A different message from the one for a block of the wrong length.
    EXPECT_EQ(AskedIds(), QList<int>{31742});
    EXPECT_EQ(userEntries(), before);
    // Compared exactly, because a refused paste must leave the pressure drop as it was.
    EXPECT_EQ(target->GetSingularityDp(true), dpBefore);
    EXPECT_TRUE(std::isfinite(m_Rooms[1]->GetDpCircuit(false)));
}

TEST_F(NetworkCommandsTest, ARecursiveExportTakes190ModulesBelowAndRefuses191BeforeTheFileDialog)
{
    RegisterReportExportsLibrary();
    RegisterSelProdLibrary();
    MakeTwoModules();
    // Position 1 belongs to the attic room, so Wing 1 goes to 2 and Wing 190 to 191.
    for (int i = 1; i <= 190; ++i)
        Module(m_pAttic, i + 1, QStringLiteral("Wing %1").arg(i).toLatin1().constData(), true);
    const struct {
        int below;
        bool refused;
    } cases[] = {{190, false}, {191, true}};
    for (const auto& c : cases) {
        // The second case adds one module to the same network, which takes the count from the
        // limit to one above it.
        if (c.below == 191)
            Module(m_pAttic, 192, "Wing 191", true);
        // The attic room is a circuit and isn't counted, so the number is that of the wings.
        ASSERT_EQ(m_pAttic->CountChildren(true, true), c.below);
        CRViewHMCalc* view = Open("Plant", true);
        ASSERT_TRUE(view);
        SelectRows(view->GetSheet(), {m_pAttic});
        m_Boxes.clear();
        // The empty path cancels the dialog, so the permitted case shows that it opened and writes
        // no file.
        const bool asked = RunWithSaveDialog(view, 9879, QString());
        // Message 22950 with its title, shown by its text.
        const bool refused = std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const SAskedBox& box) {
            return box.text.startsWith(QStringLiteral("You have asked for exporting 191 hydronic modules. A maximum of 190 "));
        });
        EXPECT_EQ(refused, c.refused) << c.below;
        // The refusal must come before a file name is asked for, so the dialog opens in exactly
        // the case that is not refused.
        EXPECT_EQ(asked, !c.refused) << c.below;
    }
}

TEST_F(NetworkCommandsTest, ExportRecursiveOfASmallBranchWritesAWorkbookThatOpenpyxlReads)
{
    RegisterReportExportsLibrary();
    RegisterSelProdLibrary();
    MakeTwoModules();
    CRViewHMCalc* view = Open("Plant", true);
    ASSERT_TRUE(view);
    // The plant's row, so the branch takes in both modules below it.
    SelectRows(view->GetSheet(), {m_pSub->GetParentModule()});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("branch.xlsx"));
    ASSERT_TRUE(RunWithSaveDialog(view, 9879, path));
    ASSERT_TRUE(QFileInfo::exists(path));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys\n"
                                                       "print(len(openpyxl.load_workbook(sys.argv[1]).worksheets))\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    // If the script fails, its output is empty, toInt gives 0 and the test fails with Python's
    // error text.
    EXPECT_GT(QString::fromUtf8(python.readAllStandardOutput()).trimmed().toInt(), 0) << python.readAllStandardError().constData();
}

// The project tree's Export of a module, chosen in the menu of a right click on it: every cell
// that shows a number (flows, pressure drops, positions) is a numeric cell of the workbook.
TEST_F(NetworkCommandsTest, ExportFromTheTreeWritesNumbersAsNumericCells)
{
    RegisterReportExportsLibrary();
    RegisterSelProdLibrary();
    MakeTwoModules();
    for (size_t i = 0; i < m_Rooms.size(); ++i) {
        if (!m_Rooms[i]->GetpTermUnit())
            m_Rooms[i]->CreateTermUnit();
        // The rooms get 250, 350, 450 and 550 l/h, four different flows to be written to the
        // workbook.
        m_Rooms[i]->GetpTermUnit()->SetQ((0.25 + 0.1 * double(i)) / 3600, false);
    }
    ASSERT_TRUE(Open("Floor", true));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.xlsx"));
    m_Files.push_back(path);
    CProjTreeCtrl* tree = Tab()->GetTree();
    QTreeWidgetItem* floor = Tab()->FindItemByText(QStringLiteral("Floor"), Tab()->GetProjectRoot());
    ASSERT_TRUE(floor);
    const QPoint at = tree->visualItemRect(floor).center();
    bool chosen = false;
    QTimer hand;
    // One timer serves both stages: the popup menu first, then the file dialog that the chosen
    // entry opens.
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The flag keeps later ticks from clicking Export again while the menu is still
            // closing.
            for (QAction* a : menu->actions())
                if (a->data().toInt() == 9836 && !chosen) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                }
        } else if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        }
    });
    hand.start(1);
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    // Returns after the menu, the file dialog and the export are done, so the timer can be stopped
    // and the file checked right away.
    QApplication::sendEvent(tree->viewport(), &right);
    hand.stop();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Texts that read as numbers, and decimal numbers, as the reader types the cells.
    int texts = 0;
    int decimals = 0;
    // The whole text must be a number, with blanks allowed in front: "12.5" and " -3" match, while
    // "12 mm" and "1,5" do not.
    const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("\\s*-?\\d+(\\.\\d+)?")));
    for (const QJsonValue& sheet : ReadWorkbook(path).value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject cells = sheet.toObject().value(QStringLiteral("cells")).toObject();
        for (const QJsonValue& value : cells) {
            const QJsonObject cell = value.toObject();
            const QString type = cell.value(QStringLiteral("type")).toString();
            const QJsonValue v = cell.value(QStringLiteral("value"));
            if (type == QLatin1String("str") && number.match(v.toString()).hasMatch())
                ++texts;
            // Counts values that differ from their whole part: 12.5 against 12 counts, 3.0 against
            // 3 does not.
            if (type == QLatin1String("float") && v.toDouble() != double(qint64(v.toDouble())))
                ++decimals;
        }
    }
    EXPECT_EQ(texts, 0) << "numbers written as text";
    // An export without any numbers would pass the check above, so some decimal values must be
    // there too.
    EXPECT_GT(decimals, 0) << "the flows are decimal numbers";
}

} // namespace
