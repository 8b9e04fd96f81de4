// The network view as a user meets it: the real main frame with the reports library's view,
// a module chosen in the project tree, rows clicked with Shift, tabs switched, a circuit chosen.
#include "app/app_support.h"

#include "app/dpcschemepicture.h"
#include "app/lefttabproject.h"
#include "app/projectexport.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/termunit.h"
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

#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QTest>

#include <map>

namespace {

class NetworkViewTryTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        s_bCompiled = CompileShippedCopy(s_pDir, s_pDB);
    }
    static void TearDownTestSuite()
    {
        s_pDB.reset();
        s_pDir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        RegisterNetworkUiLibrary();
        RegisterRightView(CRViewHMCalc::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewHMCalc(parent); });
        FrameTest::SetUp();
    }
    void TearDown() override
    {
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
    CDS_HydroMod* Module(CTable* parent, int pos, const char* name, bool module)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        parent->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        hm->CreatePipes(false, ePipeDistS);
        hm->GetpDistrSupplyPipe()->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), s_pDB.get()), false);
        return hm;
    }
    // The network a user opens: a plant, a floor module and four rooms (the new document is
    // made by the frame's set-up, so this comes after it).
    void MakeNetwork()
    {
        m_Project.SetHMCalcMode(true);
        CDS_HydroMod* root = Module(m_Project.GetTable(QStringLiteral("PIPING_TAB")), 1, "Plant", true);
        m_pSub = Module(root, 1, "Floor", true);
        for (int i = 1; i <= 4; ++i)
            m_Rooms.push_back(Module(m_pSub, i, QStringLiteral("Room %1").arg(i).toLatin1().constData(), false));
    }
    CDlgLeftTabProject* Tab() const { return GetLeftTabProject(); }
    void ClickItem(const char* text)
    {
        QTreeWidgetItem* item = Tab()->FindItemByText(QLatin1String(text), Tab()->GetProjectRoot());
        ASSERT_TRUE(item) << text;
        CProjTreeCtrl* tree = Tab()->GetTree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }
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

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pDB;
    static inline bool s_bCompiled = false;
    CDS_HydroMod* m_pSub = nullptr;
    std::vector<CDS_HydroMod*> m_Rooms;
};

TEST_F(NetworkViewTryTest, ChoosingModulesAndCircuitsShowsTheirSheetWithTheRowsSelected)
{
    MakeNetwork();
    m_Frame->resize(1400, 800);
    m_Frame->show();
    m_Frame->GetLeftTabCtrl()->ActivateTab(0);
    QCoreApplication::processEvents();
    Tab()->RebuildTreeKeepSelection(false);
    Tab()->GetTree()->expandAll();

    ClickItem("Floor");
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    EXPECT_EQ(sheet->GetActiveSheetNumber(), CSheetHMCalc::SheetDistribution);
    QList<CDS_HydroMod*> shown;
    sheet->GetShownModules(shown);
    EXPECT_EQ(shown.size(), 5);
    auto* steel = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("STEEL_GEN")).MP);
    ASSERT_TRUE(steel);
    EXPECT_EQ(sheet->GetCellText(CSheetHMCalc::Dist_SupplySize, 1), QStringLiteral("Distribution Pipe\r\n") + steel->GetName());

    ClickRow(sheet, 8, Qt::NoModifier);
    ClickRow(sheet, 10, Qt::ShiftModifier);
    EXPECT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));
    sheet->grab().save(QDir::temp().filePath(QStringLiteral("tarvello-network-view.png")));

    // To the Circuits tab and back, as the tab strip reports it.
    CGridSheetNotify toCircuits;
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

    ClickItem("Room 3");
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    EXPECT_EQ(sheet->GetSelectedModule()->GetHMName(), QStringLiteral("Room 3"));
}

TEST_F(NetworkViewTryTest, TheNavigationIconWalksUpToTheOwnerAndDownIntoAModule)
{
    MakeNetwork();
    m_Frame->resize(1400, 800);
    m_Frame->show();
    m_Frame->GetLeftTabCtrl()->ActivateTab(0);
    QCoreApplication::processEvents();
    Tab()->RebuildTreeKeepSelection(false);
    Tab()->GetTree()->expandAll();
    ClickItem("Floor");
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    CDS_HydroMod* plant = m_pSub->GetParentModule();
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
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    CDS_HydroMod* plant = m_pSub->GetParentModule();
    plant->SetInitialized(true);
    m_pSub->SetInitialized(true);
    CDS_HydroMod* room = m_Rooms.front();
    for (CDS_HydroMod* hm : m_Rooms) {
        hm->SetSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), s_pDB.get()), true);
        hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
        hm->SetInitialized(true);
    }
    m_pSub->ComputeAll();
    m_Frame->resize(1400, 800);
    m_Frame->show();
    m_Frame->GetLeftTabCtrl()->ActivateTab(0);
    QCoreApplication::processEvents();
    Tab()->RebuildTreeKeepSelection(false);
    Tab()->GetTree()->expandAll();
    ClickItem("Floor");
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    const QString floorFlow = sheet->GetCellText(CSheetHMCalc::Dist_Flow, CSheetHMCalc::kFirstModuleRow);
    CGridSheetNotify toCircuits;
    toCircuits.OldSheet = CSheetHMCalc::SheetDistribution;
    toCircuits.NewSheet = CSheetHMCalc::SheetCircuits;
    emit sheet->SheetChanged(toCircuits);
    ASSERT_EQ(sheet->GetModuleAtRow(8), room);

    SSSetActiveCell(sheet, CSheetHMCalc::Circ_TuFlow, 8);
    ASSERT_TRUE(SSSetEditMode(sheet, true));
    sheet->Editor()->selectAll();
    QTest::keyClicks(sheet->Editor(), QStringLiteral("500"));
    QTest::keyClick(sheet->Editor(), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    EXPECT_NEAR(room->GetpTermUnit()->GetQ(), ConvertUserToSI(PHYS_FLOW, 500), 1e-12);
    view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    sheet = view->GetSheet();
    EXPECT_EQ(sheet->GetShownModule(), m_pSub);
    ASSERT_TRUE(sheet->ActivateSheet(sheet->GetGridSheet(CSheetHMCalc::SheetDistribution)));
    EXPECT_NE(sheet->GetCellText(CSheetHMCalc::Dist_Flow, CSheetHMCalc::kFirstModuleRow), floorFlow)
        << "the floor's flow after the rebuild";
}

TEST_F(NetworkViewTryTest, CtrlTabSwitchesSheetsAndTheMenuDeletesTheSelectedRoomsAfterOneQuestion)
{
    MakeNetwork();
    m_Frame->resize(1400, 800);
    m_Frame->show();
    m_Frame->GetLeftTabCtrl()->ActivateTab(0);
    QCoreApplication::processEvents();
    Tab()->RebuildTreeKeepSelection(false);
    Tab()->GetTree()->expandAll();
    ClickItem("Floor");
    auto* view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    CSheetHMCalc* sheet = view->GetSheet();
    // Distribution and Circuits visible.
    ASSERT_TRUE(SSSetSheetVisible(sheet, CSheetHMCalc::SheetCircuits, true));
    for (int s = CSheetHMCalc::SheetInjection; s <= SSGetSheetCount(sheet); ++s)
        SSSetSheetVisible(sheet, s, false);
    m_Frame->activateWindow();
    sheet->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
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
    ASSERT_TRUE(sheet->ActivateSheet(CSheetHMCalc::SheetDistribution));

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
    EXPECT_EQ(int(enabled.size()), int(CRViewHMCalc::MenuItemCount));
    EXPECT_TRUE(enabled[CRViewHMCalc::MenuEdit]);
    EXPECT_TRUE(enabled[CRViewHMCalc::MenuDelete]);
    EXPECT_FALSE(enabled[CRViewHMCalc::MenuAddCircuit]);

    ClickRow(sheet, 8, Qt::NoModifier);
    ClickRow(sheet, 9, Qt::ControlModifier);
    ClickRow(sheet, 10, Qt::ControlModifier);
    ASSERT_EQ(Selected(sheet), (QList<int>{8, 9, 10}));
    m_Answers.push_back(IDYES);
    view->OnMenuItem(CRViewHMCalc::MenuDelete);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, QStringLiteral("Are you sure that you want to delete 3 selected circuits ?"));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    view = dynamic_cast<CRViewHMCalc*>(m_Frame->GetExistingRightView(CRViewHMCalc::kRightViewIndex));
    ASSERT_TRUE(view);
    QList<CDS_HydroMod*> shown;
    view->GetSheet()->GetShownModules(shown);
    EXPECT_EQ(view->GetSheet()->GetShownModule(), m_pSub);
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
    const auto exportTo = [&](const QString& path, bool stop) {
        // The person at the dialogs: the file name typed, then Esc once the bar has moved.
        std::vector<int> seen;
        QTimer hand;
        bool pressed = false;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->selectFile(path);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto* progress = qobject_cast<CDlgProgBarExportXls*>(modal)) {
                seen.push_back(progress->GetBarValue());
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
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import openpyxl, re, sys\n"
                                                       "for s in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                                                       "    m = re.fullmatch(r'(.*) Distribution \\(\\d+\\)', s.title)\n"
                                                       "    if m: print(m.group(1))\n"),
                  kept});
    ASSERT_TRUE(python.waitForFinished(60000));
    QStringList modules = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(modules.isEmpty()) << python.readAllStandardError().constData();
    QStringList expected{QStringLiteral("Plant")};
    for (int i = 1; i <= 59; ++i)
        expected << QStringLiteral("Floor %1").arg(i);
    EXPECT_EQ(modules, expected);

    const QString dropped = dir.filePath(QStringLiteral("stopped.xlsx"));
    exportTo(dropped, true);
    EXPECT_FALSE(QFileInfo::exists(dropped)) << "a stopped export writes nothing";
}

} // namespace
