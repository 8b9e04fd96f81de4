// The Project tab on the real frame over a project built in the test: what the rebuilt tree
// holds and selects, the order of modules, the overlays, the circuit-calculation mode, the views
// its items show, the refresh messages and the keys.
#include "app_support.h"

#include "app/dlgeditstring.h"
#include "app/lefttabproject.h"
#include "catalogue/multistring.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/prjparams.h"
#include "ui/projtreectrl.h"
#include "ui/ribbonex.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTest>

#include <map>
#include <optional>

namespace {

// The four rows run on one project and build on each other. The third row puts HUB_1 into
// SELHUB_TAB and nothing takes it out again, so the rows that need an empty hub table have to come
// before it. The hub root is expected when the application's hub flag is set and the table also
// holds a hub; one of the two alone gives the plain list.
TEST_F(ProjectTabTest, AnEmptyProjectShowsItsRootsAndSelectsTheProject)
{
    ASSERT_NE(Tab(), nullptr);
    ASSERT_NE(Tab()->GetImageList(), nullptr);
    EXPECT_EQ(Tab()->GetImageList()->GetImageCount(), 31);
    struct Case {
        bool hubUsed;
        bool hubSelected;
        QStringList children;
    };
    const QStringList plain = {QStringLiteral("Hydraulic Network"), QStringLiteral("Logged Data"), QStringLiteral("Quick Measurements")};
    const QStringList withHubs = {QStringLiteral("Hydraulic Network"), QStringLiteral("Sorvane"), QStringLiteral("Logged Data"),
                                  QStringLiteral("Quick Measurements")};
    const Case cases[] = {{false, false, plain}, {true, false, plain}, {false, true, plain}, {true, true, withHubs}};
    for (const Case& c : cases) {
        m_App->SetHubUsed(c.hubUsed);
        // The GetFirst check keeps the fourth row from adding HUB_1 a second time, because the
        // record from the third row is still in the table.
        if (c.hubSelected && !Table("SELHUB_TAB")->GetFirst().MP)
            AddModule(Table("SELHUB_TAB"), "HUB_1", "H1", 1, true, 0.001);
        Tab()->RebuildTree(QString(), true, false);
        ASSERT_EQ(Tree()->topLevelItemCount(), 1);
        QTreeWidgetItem* root = Tab()->GetProjectRoot();
        EXPECT_EQ(root->text(0), ProjectName());
        EXPECT_EQ(Texts(root), c.children) << c.hubUsed << c.hubSelected;
        EXPECT_EQ(Tab()->GetCurrentItem(), root);
        EXPECT_EQ(Tree()->currentItem(), root);
        EXPECT_EQ(Tab()->GetSelection(), QList<QTreeWidgetItem*>{root});
        // The kinds are the views the items show; the network root holds the network table.
        EXPECT_EQ(Tree()->GetNodeKind(root), 2);
        EXPECT_EQ(Tree()->GetNodeKind(Tab()->GetNetworkRoot()), 3);
        EXPECT_EQ(Tree()->GetNodeObject(Tab()->GetNetworkRoot()), Table("PIPING_TAB"));
        EXPECT_EQ(Tree()->GetNodeKind(Tab()->GetLoggedDataRoot()), 6);
        EXPECT_EQ(Tree()->GetNodeKind(Tab()->GetQuickMeasRoot()), 17);
        // Null in the first three rows. This check cannot hide a missing hub root in the fourth,
        // since the comparison of the children above has already failed in that case.
        if (Tab()->GetHubRoot()) {
            EXPECT_EQ(Tree()->GetNodeKind(Tab()->GetHubRoot()), 2);
            EXPECT_EQ(Tree()->GetNodeObject(Tab()->GetHubRoot()), Table("SELHUB_TAB"));
            EXPECT_EQ(Texts(Tab()->GetHubRoot()), QStringList{QStringLiteral("H1")});
        }
    }
}

// The rows only add records, so they go from the weakest claim to the strongest: nothing, then
// quick measurements, then logged data, then a module. Each new record has to take the selection
// away from the root chosen in the row before, although that root still holds its own record.
TEST_F(ProjectTabTest, TheDefaultItemIsTheFirstRootThatHoldsSomething)
{
    struct Case {
        bool modules, logged, quick;
        const char* selected;
    };
    const Case cases[] = {
        {false, false, false, nullptr}, // the project root
        {false, false, true, "Quick Measurements"},
        {false, true, true, "Logged Data"},
        {true, true, true, "Hydraulic Network"},
    };
    for (const Case& c : cases) {
        if (c.modules && !Table("PIPING_TAB")->GetFirst().MP)
            AddModule(Table("PIPING_TAB"), "HM_A", "A", 1, false, 0.001);
        // HasLoggedData is asked instead of the table's item count because LOGDATA_TAB is not
        // empty at the start. The first row expects the project root in spite of that temporary
        // record, so it must not count as logged data here.
        if (c.logged && !Tab()->HasLoggedData())
            AddPlain(Table("LOGDATA_TAB"), "LOG_1");
        if (c.quick && !Tab()->HasQuickMeasurements())
            AddPlain(Table("QUICKMEAS_TAB"), "QM_1");
        // A text that names nothing selects the default item too.
        Tab()->RebuildTree(QStringLiteral("no such item"), true, false);
        // A null selected stands for the project root, whose text is the project's name and is
        // therefore read at run time instead of being written in the table.
        const QString expected = c.selected ? QLatin1String(c.selected) : ProjectName();
        ASSERT_NE(Tab()->GetCurrentItem(), nullptr);
        EXPECT_EQ(Tab()->GetCurrentItem()->text(0), expected);
        EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetDefaultItem());
    }
    // Quick measurements get no items of their own.
    EXPECT_EQ(Tab()->GetQuickMeasRoot()->childCount(), 0);
}

// LOG_2 is inserted before LOG_1 but expected after it, so the order of insertion does not decide
// the order in the tree. The temporary table is expected to be missing from the list, which
// therefore has two entries although LOGDATA_TAB holds at least three records.
TEST_F(ProjectTabTest, LoggedDataAreListedWithTheirDataListButTablesAreNot)
{
    // LOGDATA_TAB holds the temporary logged-data table from the start.
    CTable* logged = Table("LOGDATA_TAB");
    ASSERT_GT(logged->GetItemCount(), 0);
    AddPlain(logged, "LOG_2");
    AddPlain(logged, "LOG_1");
    // The text to select is the caption the tree shows, with its prefix, not the record's ID. As
    // LOG_1 is listed first, the selected item has to be child 1, which the last check of this
    // test confirms.
    Tab()->RebuildTree(QStringLiteral("Log LOG_2"), true, false);
    QTreeWidgetItem* root = Tab()->GetLoggedDataRoot();
    EXPECT_EQ(Texts(root), (QStringList{QStringLiteral("Log LOG_1"), QStringLiteral("Log LOG_2")}));
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        EXPECT_EQ(Tree()->GetNodeKind(item), 8);
        EXPECT_EQ(Texts(item), QStringList{QStringLiteral("Data list")});
        EXPECT_EQ(Tree()->GetNodeKind(item->child(0)), 7);
        // The logged data and its data list point to the same record. Code that starts from an
        // item therefore has to look at the kind, 8 or 7, to know which of the two it has.
        EXPECT_EQ(Tree()->GetNodeObject(item->child(0)), Tree()->GetNodeObject(item));
    }
    EXPECT_EQ(Tab()->GetCurrentItem(), root->child(1));
}

// The positions are Alpha 2, Beta 1, Gamma 1 and Delta 3. Beta and Gamma tie, and Gamma was added
// later, so it comes first: Gamma, Beta, Alpha, Delta. The same rule holds one level down, where
// Echo and Fox both have position 1 and Fox, the later one, leads.
TEST_F(ProjectTabTest, ModulesComeByPositionEqualPositionsTheLaterFirst)
{
    CTable* piping = Table("PIPING_TAB");
    AddModule(piping, "HM_A", "Alpha", 2, false, 0.001);
    AddModule(piping, "HM_B", "Beta", 1, false, 0.001);
    AddModule(piping, "HM_C", "Gamma", 1, false, 0.001);
    CDS_HydroMod* delta = AddModule(piping, "HM_D", "Delta", 3, true, 0.0);
    AddModule(delta, "HM_E", "Echo", 1, false, 0.001);
    CDS_HydroMod* fox = AddModule(delta, "HM_F", "Fox", 1, true, 0.001);
    // A record of another class in the network gives no item.
    AddPlain(piping, "HM_Z");
    Tab()->RebuildTree(QString(), true, false);
    QTreeWidgetItem* network = Tab()->GetNetworkRoot();
    EXPECT_EQ(Texts(network), (QStringList{QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Alpha"), QStringLiteral("Delta")}));
    QTreeWidgetItem* deltaItem = network->child(3);
    EXPECT_EQ(Texts(deltaItem), (QStringList{QStringLiteral("Fox"), QStringLiteral("Echo")}));
    EXPECT_EQ(Tree()->GetNodeKind(deltaItem), 5);
    EXPECT_EQ(Tree()->GetNodeObject(deltaItem), delta);
    EXPECT_TRUE(Tab()->HasNetworkModules());
    // The children's flows were added into the module.
    EXPECT_NEAR(delta->GetQ(), 0.001 + fox->GetQ(), 1e-12);
    // Found by object and by text, depth first.
    EXPECT_EQ(Tab()->FindModuleItem(delta, Tab()->GetProjectRoot()), deltaItem);
    // Echo is child 1 because Fox stands before it. The search compares case as well, so the
    // lower-case spelling on the next line finds nothing.
    EXPECT_EQ(Tab()->FindItemByText(QStringLiteral("Echo"), Tab()->GetProjectRoot()), deltaItem->child(1));
    EXPECT_EQ(Tab()->FindItemByText(QStringLiteral("echo"), Tab()->GetProjectRoot()), nullptr);
    // HM_Y enters the table after the rebuild, so no item can hold it. The search has to answer
    // null for an object without an item instead of falling back to another one.
    EXPECT_EQ(Tab()->FindModuleItem(AddPlain(piping, "HM_Y"), Tab()->GetProjectRoot()), nullptr);
}

// The circuits and modules cover the combinations of flow and description. Describe supplies the
// valve description, and the last argument of AddModule is the flow. The names have to be unique
// in the whole tree, because the loop below finds the items by their text.
TEST_F(ProjectTabTest, OverlaysMarkIncompleteCircuitsAndModules)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* noFlow = AddModule(piping, "HM_1", "NoFlow", 1, false, 0.0);
    Describe(noFlow);
    AddModule(piping, "HM_2", "Bare", 2, false, 0.001);
    CDS_HydroMod* complete = AddModule(piping, "HM_3", "Complete", 3, false, 0.001);
    Describe(complete);
    // A module whose circuits have flows but no described valve: incomplete although its own
    // flow is set.
    CDS_HydroMod* bareModule = AddModule(piping, "HM_4", "BareMod", 4, true, 0.004);
    AddModule(bareModule, "HM_41", "B1", 1, false, 0.001);
    // A module of described circuits, itself not described, then described too.
    CDS_HydroMod* goodModule = AddModule(piping, "HM_5", "GoodMod", 5, true, 0.0);
    Describe(AddModule(goodModule, "HM_51", "G1", 1, false, 0.001));
    CDS_HydroMod* fullModule = AddModule(piping, "HM_6", "FullMod", 6, true, 0.0);
    Describe(fullModule);
    Describe(AddModule(fullModule, "HM_61", "F1", 1, false, 0.001));
    // An empty module.
    AddModule(piping, "HM_7", "EmptyMod", 7, true, 0.001);

    Tab()->RebuildTree(QString(), true, false);
    // For a circuit, 2 goes with a missing flow and 3 with a missing description. For a module the
    // circuits count too: GoodMod gets 3 because only its own description is missing, while
    // BareMod gets 2 through its undescribed circuit B1. BareMod and EmptyMod are not described
    // themselves either, so 2 takes precedence over 3.
    const std::pair<const char*, int> expected[] = {{"NoFlow", 2}, {"Bare", 3}, {"Complete", 0}, {"BareMod", 2}, {"B1", 3},
                                                    {"GoodMod", 3}, {"G1", 0}, {"FullMod", 0}, {"F1", 0}, {"EmptyMod", 2}};
    for (auto [name, overlay] : expected) {
        QTreeWidgetItem* item = Tab()->FindItemByText(QLatin1String(name), Tab()->GetProjectRoot());
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(CDlgLeftTabProject::GetItemOverlay(item), overlay) << name;
    }
    // The overlay is drawn over the item's image.
    QTreeWidgetItem* marked = Tab()->FindItemByText(QStringLiteral("NoFlow"), Tab()->GetProjectRoot());
    QTreeWidgetItem* clean = Tab()->FindItemByText(QStringLiteral("Complete"), Tab()->GetProjectRoot());
    // Both items are circuits, with overlay 2 against 0. The icons are compared as rendered images
    // because QIcon has no comparison of its own.
    EXPECT_NE(marked->icon(0).pixmap(16, 16).toImage(), clean->icon(0).pixmap(16, 16).toImage());
    // ShowModule with a number puts that overlay on; with zero the overlays are worked out again.
    Tab()->ShowModule(complete, 5);
    // clean was looked up before ShowModule was called, so this check also relies on the call
    // leaving the existing items in place. If ShowModule rebuilt the tree, the pointer would no
    // longer be valid.
    EXPECT_EQ(CDlgLeftTabProject::GetItemOverlay(clean), 5);
    Tab()->ShowModule(complete, 0);
    EXPECT_EQ(CDlgLeftTabProject::GetItemOverlay(clean), 0);
}

// The project root and the module's item share the text Alpha here, which makes a search by text
// ambiguous. The root is met first on the way down and wins. SelectModule goes by the object and
// can therefore reach the module's item.
TEST_F(ProjectTabTest, ARebuildWithTheTextSelectsTheFirstItemDepthFirst)
{
    AddModule(Table("PIPING_TAB"), "HM_A", "Alpha", 1, false, 0.001);
    auto* refs = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
    ASSERT_NE(refs, nullptr);
    // String 0 of PROJECT_REF is the text that the project root shows, so this line is what
    // creates the second Alpha.
    refs->SetString(0, QStringLiteral("Alpha"));
    Tab()->RebuildTree(QStringLiteral("Alpha"), true, false);
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetProjectRoot());
    // The module's own item is found below the network root.
    Tab()->SelectModule(dynamic_cast<CDS_HydroMod*>(m_Project.Get(QStringLiteral("HM_A")).MP));
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetNetworkRoot()->child(0));
    // Keeping the selection keeps the text: the project root again.
    Tab()->RebuildTreeKeepSelection(false);
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetProjectRoot());
}

// The outer module A keeps its flag in both cases and only the circuit inside it changes. The
// second case therefore shows that the check goes below the top level and that one unflagged
// circuit is enough to end the mode.
TEST_F(ProjectTabTest, ARebuildSwitchesCircuitCalculationOffWhenAModuleLacksItsFlag)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* a = AddModule(piping, "HM_A", "A", 1, true, 0.001);
    CDS_HydroMod* b = AddModule(a, "HM_B", "B", 1, false, 0.001);
    a->SetInitialized(true);
    struct Case {
        bool flagged;
        bool modeAfter;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        b->SetInitialized(c.flagged);
        // Set again before each rebuild, so that each case starts with the mode on and a false
        // afterwards can only come from the rebuild.
        m_Frame->SetHMCalcModeFlag(true);
        Tab()->RebuildTree(QString(), true, false);
        EXPECT_EQ(m_Frame->IsHMCalcMode(), c.modeAfter) << c.flagged;
    }
}

TEST_F(ProjectTabTest, EachItemShowsItsView)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_A", "Alpha", 1, false, 0.001);
    CData* log = AddPlain(Table("LOGDATA_TAB"), "LOG_1");
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Tab()->isVisible());
    QTreeWidgetItem* logged = Tab()->GetLoggedDataRoot()->child(0);
    // The item pointers are collected once and used through all the clicks, so a click must not
    // rebuild the tree. The quick measurements come last on purpose: the check after the units'
    // notification expects the view of the item clicked last, which is 17.
    const std::pair<QTreeWidgetItem*, int> items[] = {
        {Tab()->GetProjectRoot(), 2}, {Tab()->GetNetworkRoot(), 3},   {Tab()->GetNetworkRoot()->child(0), 5},
        {Tab()->GetLoggedDataRoot(), 6}, {logged, 8}, {logged->child(0), 7}, {Tab()->GetQuickMeasRoot(), 17},
    };
    for (auto [item, kind] : items) {
        Click(item);
        EXPECT_EQ(Tab()->GetCurrentItem(), item) << kind;
        EXPECT_EQ(Tab()->GetSelection(), QList<QTreeWidgetItem*>{item}) << kind;
        EXPECT_EQ(Tab()->GetCurrentViewIndex(), kind);
        EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), kind);
        EXPECT_TRUE(m_Frame->GetRightView(kind)->isVisible()) << kind;
    }
    // The network sheet was refreshed for its module, and only then.
    ASSERT_EQ(sheet->refreshed.size(), 1u);
    EXPECT_EQ(sheet->refreshed[0], std::make_pair(5, static_cast<CData*>(module)));
    (void)log;
    // The units' notification shows the current item's view again.
    m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
    SendWindowMessage(Tab(), WM_USER_UNITCHANGE);
    // The start page was brought up just before the message, so finding 17 again shows that the
    // message switched the view. The tab's current item stayed the same meanwhile.
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 17);
}

// A module reaches the tab in two ways: as an ID in the payload or, for the point message, as a
// uid in lParam. Both can be out of date by the time the message is handled, and then the tree has
// to stay as it is.
TEST_F(ProjectTabTest, RefreshMessagesNameTheModuleByIdOrUid)
{
    CTable* piping = Table("PIPING_TAB");
    AddModule(piping, "HM_A", "Alpha", 1, false, 0.001);
    CDS_HydroMod* beta = AddModule(piping, "HM_B", "Beta", 2, false, 0.001);
    beta->SetUid(42);
    // Beta has a flow and a description, so its own overlay is 0. The 5 and the 4 expected in the
    // table below can therefore only come from the messages.
    Describe(beta);
    Tab()->RebuildTree(QString(), true, false);
    const auto id = [](const char* ID) { return std::make_shared<QString>(QLatin1String(ID)); };

    struct Case {
        quint32 message;
        qintptr lParam;
        std::shared_ptr<QString> payload;
        const char* selected; // null: nothing happened
        int overlay;
    };
    const Case cases[] = {
        {WM_USER_PROJTAB_REFRESH, 0, id("HM_B"), "Beta", 0},
        {WM_USER_PROJTAB_REFRESH_ERROR, 0, id("HM_B"), "Beta", 5},
        {WM_USER_PROJTAB_REFRESH_POINT, 42, nullptr, "Beta", 4},
        {WM_USER_PROJTAB_REFRESH, 0, id("HM_GONE"), nullptr, 0}, // stale ID
        {WM_USER_PROJTAB_REFRESH_POINT, 77, nullptr, nullptr, 0}, // stale uid
        {WM_USER_PROJTAB_REFRESH, 0, nullptr, "Beta", 0},        // no module: the item kept
    };
    // A rebuild is told by a mark set on the current item before the message: a rebuilt tree's
    // items never carry it. The items' addresses tell nothing, since a rebuilt item may take the
    // memory of the one it replaced.
    constexpr int kMarkRole = Qt::UserRole + 0x7ff;
    for (const Case& c : cases) {
        // Each row starts with Beta as the current item. That is why the last row, which names no
        // module, also expects Beta: the rebuild has to find the former item again.
        Tab()->SelectModule(beta);
        ASSERT_NE(Tab()->GetCurrentItem(), nullptr);
        Tab()->GetCurrentItem()->setData(0, kMarkRole, true);
        SendWindowMessage(Tab(), c.message, 1, c.lParam, c.payload);
        ASSERT_NE(Tab()->GetCurrentItem(), nullptr);
        const bool rebuilt = !Tab()->GetCurrentItem()->data(0, kMarkRole).toBool();
        // For a stale ID or uid the mark must still be on the current item, which shows that no
        // rebuild took place. The mark is then removed, so that it cannot be taken for the one of
        // the next row.
        if (!c.selected) {
            EXPECT_FALSE(rebuilt) << c.message << c.lParam;
            Tab()->GetCurrentItem()->setData(0, kMarkRole, QVariant());
            continue;
        }
        EXPECT_TRUE(rebuilt) << c.message;
        EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QLatin1String(c.selected)) << c.message;
        EXPECT_EQ(CDlgLeftTabProject::GetItemOverlay(Tab()->GetCurrentItem()), c.overlay) << c.message;
    }
    // 2875 without module forgets the current item: the default item is selected.
    SendWindowMessage(Tab(), WM_USER_PROJTAB_REFRESH_ERROR, 0, 0);
    // The network root is the default item here because PIPING_TAB holds modules, and the network
    // comes before the logged data and the quick measurements in that choice.
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetNetworkRoot());
    // The uid of a module, else "Hydraulic Network".
    Tab()->RebuildAndSelectUid(42);
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("Beta"));
    Tab()->RebuildAndSelectUid(0);
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetNetworkRoot());
    // The module dialog's change: the module selected and expanded.
    Tab()->OnModuleChanged(beta);
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("Beta"));
}

// The mode survives under two conditions at once. The second row breaks the first one with a Kv
// value although the flag is set, and the third row breaks the other with a missing flag although
// no Kv value is used. The network root is expected as the selection in all three.
TEST_F(ProjectTabTest, ANewProjectKeepsCircuitCalculationOnlyWhenEveryModuleIsFullyDefined)
{
    struct Case {
        bool kv;      // a module described by a Kv value
        bool flagged; // every module has the calculation flag
        bool modeAfter;
    };
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    CDS_HydroMod* hm = AddModule(Table("PIPING_TAB"), "HM_A", "Alpha", 1, false, 0.001);
    for (const Case& c : cases) {
        hm->SetInitialized(c.flagged);
        // The description type and the Kv value are set together in each row. Otherwise the third
        // row would keep the 1.0 from the second and would no longer test the missing flag alone.
        hm->SetVDescrType(c.kv ? CDS_HydroMod::edt_KvCv : CDS_HydroMod::edt_KELDBValve);
        hm->SetKvCv(c.kv ? 1.0 : 0.0);
        // The mode is set in the project and read back from the frame after the message. It has to
        // be set again for each row, because a row may end with the mode switched off.
        m_Project.SetHMCalcMode(true);
        m_Project.Modified();
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT);
        EXPECT_EQ(m_Frame->IsHMCalcMode(), c.modeAfter) << c.kv << c.flagged;
        EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetNetworkRoot());
    }
}

TEST_F(ProjectTabTest, EnterAndEscapeNeverCloseTheTabAndEscapeCancelsAPendingCut)
{
    AddModule(Table("PIPING_TAB"), "HM_A", "Alpha", 1, false, 0.001);
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    Tree()->setFocus();
    struct Case {
        int mode;
        bool marked;
        int modeAfter;
        int cleared;
    };
    // Mode 0 is a pending cut, 1 a pending copy and -1 nothing pending. Escape acts when the mode
    // is 0 and there are marks as well: the first row has marks but a copy, the second a cut
    // without marks, and both stay untouched.
    const Case cases[] = {{1, true, 1, 0}, {0, false, 0, 0}, {0, true, -1, 1}};
    for (const Case& c : cases) {
        sheet->mode = c.mode;
        sheet->marked = c.marked;
        sheet->cleared = 0;
        // Escape goes to the tree and then to the tab itself, so both places are tested. The last
        // row still expects cleared to be 1, not 2: after the first Escape the mode is -1 and the
        // second finds no cut left to cancel.
        QTest::keyClick(Tree(), Qt::Key_Escape);
        QTest::keyClick(Tab(), Qt::Key_Escape);
        QTest::keyClick(Tab(), Qt::Key_Return);
        EXPECT_TRUE(Tab()->isVisible());
        EXPECT_EQ(sheet->mode, c.modeAfter) << c.mode << c.marked;
        EXPECT_EQ(sheet->cleared, c.cleared) << c.mode << c.marked;
    }
    // A rebuild that clears marks clears the sheet's.
    sheet->marked = true;
    sheet->cleared = 0;
    Tab()->RebuildTreeKeepSelection(true);
    EXPECT_EQ(sheet->cleared, 1);
    // The counter is not reset before this call. It has to stay at 1, which shows that a rebuild
    // with false leaves the sheet's marks alone.
    Tab()->RebuildTreeKeepSelection(false);
    EXPECT_EQ(sheet->cleared, 1);
}

// The tree starts at the top edge and takes the full width, so the room for the logo is only taken
// from the bottom. The 78 pixels are 72 for the scaled logo height and 6 more, at 96 dots per
// inch.
TEST_F(ProjectTabTest, TheTreeLeavesRoomForTheLogo)
{
    Show();
    const QRect tree = Tree()->geometry();
    EXPECT_EQ(tree.top(), 0);
    EXPECT_EQ(tree.width(), Tab()->width());
    // (48 x 1.5 + 6) x 96 / 96 pixels below the tree.
    EXPECT_EQ(Tab()->height() - tree.height(), 78);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Project"));
}

} // namespace

// ---- The context menu ------------------------------------------------------------------------

namespace {

// Entries are compared by command, text and enabled state together. An item without entries has to
// report that no menu is shown, as the logged data root does, instead of opening an empty one.
TEST_F(ProjectMenuTest, TheRootsOfferWhatTheirKindAllows)
{
    m_App->SetHubUsed(true);
    AddModule(Table("SELHUB_TAB"), "HUB_1", "H1", 1, true, 0.001);
    AddPlain(Table("LOGDATA_TAB"), "LOG_1");
    Tab()->RebuildTree(QString(), true, false);
    const SEntry rename{9823, QStringLiteral("Rename"), true};
    bool shown = true;
    EXPECT_TRUE(Menu(Tab()->GetLoggedDataRoot(), &shown).empty());
    EXPECT_FALSE(shown);
    EXPECT_EQ(Menu(Tab()->GetProjectRoot()), std::vector<SEntry>{rename});
    EXPECT_EQ(Menu(Tab()->GetHubRoot()), std::vector<SEntry>{rename});
    QTreeWidgetItem* logged = Tab()->GetLoggedDataRoot()->child(0);
    EXPECT_EQ(Menu(logged), (std::vector<SEntry>{rename, {9825, QStringLiteral("Delete"), true}, {9839, QStringLiteral("Export chart"), true}}));
    EXPECT_EQ(Menu(logged->child(0)), (std::vector<SEntry>{{9840, QStringLiteral("Export data list"), true}}));
    // Quick measurements: exported only when there are some.
    EXPECT_EQ(Menu(Tab()->GetQuickMeasRoot()), (std::vector<SEntry>{{9837, QStringLiteral("Export"), false}}));
    AddPlain(Table("QUICKMEAS_TAB"), "QM_1");
    // There is no rebuild between adding QM_1 and this check, so the enabled state has to be
    // worked out when the menu is made, not when the tree was built.
    EXPECT_EQ(Menu(Tab()->GetQuickMeasRoot()), (std::vector<SEntry>{{9837, QStringLiteral("Export"), true}}));
    // The prompt of an entry is the first part of its text.
    EXPECT_EQ(LoadCommandStringPart(9837, true), QStringLiteral("Export quick measurement contents in Excel format"));
}

// An entry can be missing or be present but disabled, and the checks keep the two apart. Find
// gives null for a missing entry, so the result is asserted before it is used where a missing
// entry would otherwise end the whole run.
TEST_F(ProjectMenuTest, ModulesInModuleModeAndInCircuitCalculation)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    Tab()->RebuildTree(QString(), true, false);
    // Module mode: no locks; a circuit creates nothing and adds no valve; an empty clipboard
    // gives one disabled "Paste".
    std::vector<SEntry> m = Menu(Item("M1"));
    ASSERT_NE(Find(m, 9819), nullptr);
    EXPECT_EQ(*Find(m, 9819), (SEntry{9819, QStringLiteral("Create module"), true}));
    EXPECT_NE(Find(m, 9821), nullptr);
    EXPECT_EQ(Find(m, 9830), nullptr);
    EXPECT_EQ(*Find(m, 9828), (SEntry{9828, QStringLiteral("Paste"), false}));
    EXPECT_EQ(Find(m, 9829), nullptr);
    EXPECT_EQ(Find(m, 9820), nullptr);
    EXPECT_EQ(Find(m, 9841), nullptr);
    EXPECT_TRUE(Find(m, 9835)->enabled == false); // M1 holds no sub-module
    std::vector<SEntry> c = Menu(Item("C1"));
    EXPECT_FALSE(Find(c, 9819)->enabled);
    EXPECT_EQ(Find(c, 9821), nullptr);
    std::vector<SEntry> root = Menu(Tab()->GetNetworkRoot());
    EXPECT_FALSE(Find(root, 9822)->enabled);
    EXPECT_FALSE(Find(root, 9824)->enabled);
    EXPECT_EQ(Find(root, 9843), nullptr);
    EXPECT_TRUE(Find(root, 9838)->enabled); // the network holds a module
    // Circuit calculation: "Add Circuit", no valve entry, the locks; frozen stops creation.
    m_Frame->SetHMCalcModeFlag(true);
    for (bool frozen : {false, true}) {
        m_Project.GetpPrjParams()->SetFreezeHMCalc(frozen);
        m = Menu(Item("M1"));
        // Command 9819 stays the same in both modes and only its text changes, from creating a
        // module to adding a circuit. Code that handles the command cannot tell from the number
        // alone which of the two is meant.
        EXPECT_EQ(*Find(m, 9819), (SEntry{9819, QStringLiteral("Add Circuit"), !frozen}));
        EXPECT_EQ(Find(m, 9821), nullptr);
        ASSERT_NE(Find(m, 9830), nullptr);
        EXPECT_EQ(Find(m, 9826)->enabled, !frozen);
        if (frozen) {
            EXPECT_FALSE(Find(m, 9830)->enabled || Find(m, 9831)->enabled || Find(m, 9832)->enabled);
        }
    }
}

// The two states are built by hand. A filled clipboard alone counts as a copy, and marking the
// item in the tree turns it into a cut. The marks sit on items, so the rebuild has to come before
// MarkCut.
TEST_F(ProjectMenuTest, APendingCutOffersItsModulePasteBeforeOnly)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, true, 0.0);
    ASSERT_FALSE(m_Project.CopyHMToClipboard(module).IsEmpty());
    Tab()->RebuildTree(QString(), true, false);
    // Copied: paste in and before, with the module's name.
    std::vector<SEntry> n = Menu(Item("N1"));
    EXPECT_EQ(*Find(n, 9828), (SEntry{9828, QStringLiteral("Paste in N1"), true}));
    EXPECT_EQ(*Find(n, 9829), (SEntry{9829, QStringLiteral("Paste before N1"), true}));
    EXPECT_EQ(Tab()->GetMenuPrompt(9829), QStringLiteral("Paste before N1"));
    // Find points into the vector that Menu returns. That temporary lives until the end of the
    // full expression, so the pointer may be used for this comparison but must not be kept in a
    // variable.
    EXPECT_EQ(*Find(Menu(Tab()->GetNetworkRoot()), 9828), (SEntry{9828, QStringLiteral("Paste in Hydraulic Network"), true}));
    // Cut: the module itself only before, its child a disabled "Paste".
    Tree()->MarkCut(Item("M1"));
    std::vector<SEntry> m = Menu(Item("M1"));
    // A cut module cannot be pasted into itself or into its own branch, as it would become its own
    // parent. For M1 the entry is left out, since pasting before M1 remains possible. C1 has
    // neither way and keeps one disabled entry.
    EXPECT_EQ(Find(m, 9828), nullptr);
    EXPECT_EQ(*Find(m, 9829), (SEntry{9829, QStringLiteral("Paste before M1"), true}));
    std::vector<SEntry> c = Menu(Item("C1"));
    EXPECT_EQ(*Find(c, 9828), (SEntry{9828, QStringLiteral("Paste"), false}));
    EXPECT_EQ(Find(c, 9829), nullptr);
    // In circuit calculation a frozen project pastes nothing.
    m_Frame->SetHMCalcModeFlag(true);
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    n = Menu(Item("N1"));
    // The clipboard is still full and the cut still marked, yet N1 gets the same disabled entry as
    // with an empty clipboard. The frozen state overrides both.
    EXPECT_EQ(*Find(n, 9828), (SEntry{9828, QStringLiteral("Paste"), false}));
    EXPECT_EQ(Find(n, 9829), nullptr);
}

TEST_F(ProjectMenuTest, ARightClickSelectsTheItemAndAHubInModuleModeHasNoMenu)
{
    AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    IDPTR hub;
    // The hub is created by its class name instead of through AddModule, because the menu depends
    // on the object's class. Position 2 puts it after M1.
    ASSERT_TRUE(m_Project.CreateObject(hub, QStringLiteral("CDS_HmHub"), QStringLiteral("HM_HUB")));
    Table("PIPING_TAB")->Insert(hub, true);
    static_cast<CDS_HydroMod*>(hub.MP)->SetHMName(QStringLiteral("Hub"));
    static_cast<CDS_HydroMod*>(hub.MP)->SetPos(2);
    Show();
    bool shown = true;
    Menu(Item("Hub"), &shown);
    EXPECT_FALSE(shown);
    // A right click makes the item current first; the menu then shows over it (closed here).
    QTimer::singleShot(0, [] {
        // The timer has to be queued before OnContextMenu is called, because the call does not
        // come back while the menu is open. It fires from the menu's own event loop and closes the
        // popup; without it the test would hang.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTreeWidgetItem* m1 = Item("M1");
    Tab()->OnContextMenu(Tree()->visualItemRect(m1).center());
    EXPECT_EQ(Tab()->GetCurrentItem(), m1);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 5);
}

// The branch is three levels deep, M1 with S1 with C1, so that the marks are seen to reach below
// the direct children. N1 stands beside the branch and must stay unmarked.
TEST_F(ProjectMenuTest, CutMarksTheBranchAndEscapeUndoesItCopyKeepsTheClipboard)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    CDS_HydroMod* sub = AddModule(module, "HM_S", "S1", 1, true, 0.0);
    AddModule(sub, "HM_C", "C1", 1, false, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, false, 0.001);
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    Click(Item("M1"));
    Tab()->Cut();
    EXPECT_EQ(sheet->mode, 0);
    // The clipboard counts the module that was cut, not its branch: the result is 1 although three
    // items are marked.
    EXPECT_EQ(m_Project.CountClipboardHM(), 1);
    for (const char* name : {"M1", "S1", "C1"})
        EXPECT_TRUE(Tree()->IsCut(Item(name))) << name;
    EXPECT_FALSE(Tree()->IsCut(Item("N1")));
    EXPECT_TRUE(Tab()->HasCutMarks());
    // Escape: marks and clipboard gone, nothing moved.
    QTest::keyClick(Tree(), Qt::Key_Escape);
    EXPECT_FALSE(Tab()->HasCutMarks());
    EXPECT_EQ(sheet->mode, -1);
    EXPECT_EQ(m_Project.CountClipboardHM(), 0);
    EXPECT_EQ(module->GetOwnerTable(), Table("PIPING_TAB"));
    EXPECT_EQ(Texts(Tab()->GetNetworkRoot()), (QStringList{QStringLiteral("M1"), QStringLiteral("N1")}));
    // Copy: pending a copy, nothing marked; the module stays where it is.
    Click(Item("N1"));
    // The command works on the current item, so the click on N1 before it decides what is copied.
    // The return value tells whether the command was handled.
    EXPECT_TRUE(Tab()->OnMenuCommand(9827));
    EXPECT_EQ(sheet->mode, 1);
    EXPECT_EQ(m_Project.CountClipboardHM(), 1);
    EXPECT_FALSE(Tab()->HasCutMarks());
    EXPECT_FALSE(Tab()->OnMenuCommand(9841)); // never offered
}

TEST_F(ProjectMenuTest, RenameAsksAgainUntilANewFreeNameOrCancel)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, true, 0.0);
    Show();
    Click(Item("M1"));
    // The clipboard is filled just so that the check after the rename can show that renaming
    // empties it.
    ASSERT_FALSE(m_Project.CopyHMToClipboard(module).IsEmpty());
    {
        // The same name reopens; a taken one (case aside) is refused with 22027.
        CEditStringScript script({QStringLiteral("M1"), QStringLiteral("n1"), QStringLiteral("Main")});
        EXPECT_TRUE(Tab()->OnMenuCommand(9823));
        // All three dialogs start with M1. A refused entry is not carried over into the next one,
        // so the user starts again from the current name.
        EXPECT_EQ(script.shown, QStringList(3, QStringLiteral("New module name:|M1")));
    }
    // Three answers give one message box. Entering the unchanged name reopens the dialog silently,
    // and only the taken name is reported.
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 22027);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("'n1'")));
    EXPECT_EQ(module->GetHMName(), QStringLiteral("Main"));
    EXPECT_NE(Item("Main"), nullptr);
    EXPECT_EQ(Tab()->GetCurrentItem(), Item("Main"));
    EXPECT_EQ(m_Project.CountClipboardHM(), 0);
    // While the project asks for the older instrument's names, a refused character asks again.
    m_Project.GetpPrjParams()->SetKordelCompatible(true);
    m_Boxes.clear();
    {
        // std::nullopt stands for Cancel. It is needed as the second answer because the refused
        // name opens the dialog again, and the module must then keep the name Main.
        CEditStringScript script({QStringLiteral("Bad#1"), std::nullopt});
        Tab()->Rename();
        EXPECT_EQ(script.shown.size(), 2);
    }
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 22272);
    EXPECT_EQ(module->GetHMName(), QStringLiteral("Main"));
    // Empty: an automatic name.
    {
        CEditStringScript script({QString()});
        Tab()->Rename();
    }
    EXPECT_TRUE(module->GetHMName().startsWith(u'*')) << module->GetHMName().toStdString();
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), module->GetHMName());
}

TEST_F(ProjectMenuTest, RenameOfALoggedDataTakesANameThatDiffersThroughItsRecords)
{
    std::map<const CData*, QString> names;
    // names.count comes first because names[data] would add an empty entry for a record that is
    // not in the map. Records without an entry show their ID.
    CDlgLeftTabProject::SetLoggedDataNamer([&names](const CData* data) { return names.count(data) ? names[data] : data->GetID(); });
    CData* log = AddPlain(Table("LOGDATA_TAB"), "LOG_1");
    names[log] = QStringLiteral("Boiler room");
    Show();
    Click(Item("Boiler room"));
    struct Case {
        const char* label;
        bool renamer;
        std::optional<QString> answer;
        const char* expected;
    };
    // The row that changes the name comes last, so the first three all start from Boiler room and
    // can expect it unchanged. Without a renamer the command is still handled and the dialog still
    // shown, but the new name goes nowhere.
    const Case cases[] = {
        {"Cancel", true, std::nullopt, "Boiler room"},
        {"the same name", true, QStringLiteral("Boiler room"), "Boiler room"},
        {"no renamer registered", false, QStringLiteral("Roof"), "Boiler room"},
        {"a new name", true, QStringLiteral("Roof"), "Roof"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDlgLeftTabProject::SetLoggedDataRenamer(
            c.renamer ? CDlgLeftTabProject::LoggedDataRenamer([&names](CData* data, const QString& name) { names[data] = name; })
                      : CDlgLeftTabProject::LoggedDataRenamer());
        const QString before = names[log];
        {
            CEditStringScript script({c.answer});
            EXPECT_TRUE(Tab()->OnMenuCommand(9823));
            // One dialog is expected in each row. Unlike with a module, entering the unchanged
            // name does not ask again here and simply ends the command.
            EXPECT_EQ(script.shown, QStringList(QStringLiteral("New logged data name:|") + before));
        }
        EXPECT_EQ(names[log], QLatin1String(c.expected));
        EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QLatin1String(c.expected));
    }
    CDlgLeftTabProject::SetLoggedDataRenamer({});
}

// An empty name is an accepted answer for a module, where it leads to an automatic name. The
// project has no such fallback, so the empty answer is refused with 23756 and the dialog comes a
// second time.
TEST_F(ProjectMenuTest, RenameOfTheProjectRootNeverTakesAnEmptyName)
{
    Show();
    Click(Tab()->GetProjectRoot());
    {
        CEditStringScript script({QString(), QStringLiteral("Site B")});
        Tab()->OnMenuCommand(9823);
        EXPECT_EQ(script.shown.size(), 2);
        EXPECT_TRUE(script.shown.value(0).startsWith(QStringLiteral("New project name:|")));
    }
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 23756);
    EXPECT_EQ(ProjectName(), QStringLiteral("Site B"));
    EXPECT_EQ(Tab()->GetProjectRoot()->text(0), QStringLiteral("Site B"));
    CMFCRibbonEditEx* edit = m_Frame->GetRibbonValueEdit(9017);
    ASSERT_NE(edit, nullptr);
    // The ribbon shows the project's name in a field of its own, so a rename has to update the
    // name itself, the root's text and this field.
    EXPECT_EQ(edit->GetEditText(), QStringLiteral("Site B"));
}

// The deletions follow each other in one project, and each starts from what the last one left.
// Answers are queued before the command that asks for them; with nothing queued the box returns
// its default button.
TEST_F(ProjectMenuTest, DeleteConfirmsWithNoByDefaultAndDeletesTheChosenModule)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    CDS_HydroMod* other = AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, true, 0.0);
    AddModule(Table("PIPING_TAB"), "HM_O", "O1", 3, true, 0.0);
    AddPlain(Table("LOGDATA_TAB"), "LOG_1");
    Show();
    Click(Item("M1"));
    // Unanswered, the box says No: nothing goes.
    EXPECT_TRUE(Tab()->OnMenuCommand(9824));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 22010);
    EXPECT_EQ(m_Boxes[0].type, MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("'M1'")));
    EXPECT_NE(m_Project.Get(QStringLiteral("HM_C")).MP, nullptr);
    // Yes: the module and its branch go, the network root is selected.
    m_Answers.push_back(IDYES);
    Tab()->Delete();
    // The checks look records up by ID instead of using the pointers kept from AddModule, since
    // those may not be used any more once the record has been deleted.
    EXPECT_EQ(m_Project.Get(QStringLiteral("HM_M")).MP, nullptr);
    EXPECT_EQ(m_Project.Get(QStringLiteral("HM_C")).MP, nullptr);
    EXPECT_EQ(Texts(Tab()->GetNetworkRoot()), (QStringList{QStringLiteral("N1"), QStringLiteral("O1")}));
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetNetworkRoot());
    // Renamed meanwhile, and another module given its old name: the chosen one goes.
    Click(Item("N1"));
    other->SetHMName(QStringLiteral("X1"));
    // The tree is not rebuilt after the two renames, so the selected item still belongs to HM_N
    // while the name N1 now leads to HM_O. Deleting by name would hit the wrong module, so the
    // deletion has to use the item's object.
    dynamic_cast<CDS_HydroMod*>(m_Project.Get(QStringLiteral("HM_O")).MP)->SetHMName(QStringLiteral("N1"));
    m_Answers.push_back(IDYES);
    Tab()->Delete();
    EXPECT_EQ(m_Project.Get(QStringLiteral("HM_N")).MP, nullptr);
    EXPECT_NE(m_Project.Get(QStringLiteral("HM_O")).MP, nullptr);
    // One no longer in PIPING_TAB is not deleted.
    Click(Item("N1"));
    // N1 is now HM_O, clicked before it leaves the table, so the tree still offers it. Yes is
    // queued as well, and it is therefore the missing table entry that stops the deletion. The
    // record can still be found by its ID.
    Table("PIPING_TAB")->Remove(m_Project.Get(QStringLiteral("HM_O")).MP->GetIDPtr());
    m_Answers.push_back(IDYES);
    Tab()->Delete();
    EXPECT_NE(m_Project.Get(QStringLiteral("HM_O")).MP, nullptr);
    // A logged data: its own question, then it is gone and "Logged Data" selected.
    Tab()->RebuildTree(QString(), true, false);
    Tree()->expandAll();
    Click(Tab()->GetLoggedDataRoot()->child(0));
    m_Boxes.clear();
    m_Answers.push_back(IDYES);
    EXPECT_TRUE(Tab()->OnMenuCommand(9825));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 22244);
    EXPECT_EQ(m_Project.Get(QStringLiteral("LOG_1")).MP, nullptr);
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->GetLoggedDataRoot());
}

// S1 and E1 carry the index flag. From M1 the way goes past C1 to S1 and on past D1 to E1. The
// circuit C1 has no children but ends at E1 too, so the search has to start from the module that
// holds it. N1 has nothing flagged below it and stays selected.
TEST_F(ProjectMenuTest, FindIndexCircuitFollowsTheFlaggedChildrenDown)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    CDS_HydroMod* sub = AddModule(module, "HM_S", "S1", 2, true, 0.0);
    AddModule(sub, "HM_D", "D1", 1, false, 0.001);
    CDS_HydroMod* index = AddModule(sub, "HM_E", "E1", 2, false, 0.001);
    AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, true, 0.0);
    sub->SetCirIndex(true);
    index->SetCirIndex(true);
    Show();
    struct Case {
        const char* from;
        const char* found; // the current item afterwards
    } cases[] = {{"M1", "E1"}, {"C1", "E1"}, {"N1", "N1"}};
    for (const Case& c : cases) {
        Click(Item(c.from));
        EXPECT_TRUE(Tab()->OnMenuCommand(9843));
        EXPECT_EQ(Tab()->GetCurrentItem(), Item(c.found)) << c.from;
    }
    // A lock command empties the clipboard and clears the sheet's marks.
    ASSERT_FALSE(m_Project.CopyHMToClipboard(module).IsEmpty());
    Click(Item("M1"));
    for (int id : {9830, 9831, 9832, 9833}) {
        // Filled again in each round, because the command before has emptied the clipboard.
        // Otherwise the count of 0 below would hold even for a command that does nothing.
        ASSERT_FALSE(m_Project.CopyHMToClipboard(module).IsEmpty());
        EXPECT_TRUE(Tab()->OnMenuCommand(id));
        EXPECT_EQ(m_Project.CountClipboardHM(), 0) << id;
    }
}

} // namespace
