// Creating and editing modules from the Project tab, with the module dialog and the circuit
// wizard scripted: the creation loop and its positions, the proposed names, what the edit takes
// from the dialog, and the commands without those dialogs.
#include "app_support.h"

#include "app/lefttabproject.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/prjparams.h"
#include "ui/projtreectrl.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace {

using DialogSetup = CDlgCreateModule::SSetup;

// A dialog step that leaves the answer alone and returns false, which the scripted dialog reports
// as cancelled.
ModuleDialogStep Cancel()
{
    return [](SModuleDialogAnswer&) { return false; };
}
// A dialog step that ends with OK. The answer arrives filled with the dialog's proposal, and the
// optional change edits it in place, so Ok() without an argument accepts the proposal as it
// stands.
ModuleDialogStep Ok(std::function<void(SModuleDialogAnswer&)> change = {})
{
    // The change is captured by value, because the step runs long after this function has
    // returned.
    return [change](SModuleDialogAnswer& a) {
        if (change)
            change(a);
        return true;
    };
}

// One command opens the dialog again and again, each time one position further, until a step
// cancels. The four steps cover a refused name, a module filled in by hand, an untouched proposal
// and the cancel that ends the loop.
TEST_F(ProjectModulesTest, CreatingGoesOnAtTheNextPositionUntilCancel)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* boiler = AddModule(piping, "HM_B", "Boiler", 1, true, 0.0);
    AddModule(boiler, "HM_C1", "C1", 1, false, 0.001);
    AddModule(piping, "HM_Z", "Zone", 2, true, 0.0);
    // Read before anything is made, to check later that the modules get consecutive numbers from
    // here.
    const quint16 uid = m_Project.GetpPrjParams()->GetNextModuleUid();
    Show();
    Click(Item("Boiler"));
    // The clipboard is filled on purpose, as creating modules is expected to empty it.
    ASSERT_FALSE(m_Project.CopyHMToClipboard(boiler).IsEmpty());
    m_Dialog.steps = {
        // A taken name (case aside) is refused and the same position asked again.
        Ok([](SModuleDialogAnswer& a) { a.name = QStringLiteral("zone"); }),
        Ok([](SModuleDialogAnswer& a) {
            // The whole answer is replaced here, so the proposed position has to be carried over
            // by hand.
            a = {QStringLiteral("Heater"), QStringLiteral("first"), a.position, 0.002, CDS_HydroMod::edt_KvCv, 4.0, 2.5, QString(), false};
        }),
        // The proposal as it stands: an automatic name.
        Ok(),
        Cancel(),
    };
    EXPECT_TRUE(Tab()->OnMenuCommand(9819));

    ASSERT_EQ(m_Dialog.shown.size(), 4u);
    struct Expected {
        QString name;
        int position;
        double flow;
        int vDescrType;
        double kvCv, presetting;
    };
    // C1 holds position 1, so the first proposal is 2 with the name *Boiler.2. The refused name
    // repeats that row unchanged. After Heater the dialog starts with its flow 0.002, type 3, Kv
    // 4.0 and presetting 2.5, and the module accepted without a change passes the same values on.
    const Expected expected[] = {
        {QStringLiteral("*Boiler.2"), 2, 0.0, 0, 0.0, -1.0},
        {QStringLiteral("*Boiler.2"), 2, 0.0, 0, 0.0, -1.0},
        // Each next dialog starts with the values of the module made last.
        {QStringLiteral("*Boiler.3"), 3, 0.002, 3, 4.0, 2.5},
        {QStringLiteral("*Boiler.4"), 4, 0.002, 3, 4.0, 2.5},
    };
    for (size_t i = 0; i < 4; ++i) {
        const DialogSetup& s = m_Dialog.shown[i];
        const Expected& e = expected[i];
        EXPECT_EQ(s.mode, CDlgCreateModule::CreateModule) << i;
        EXPECT_EQ(s.title, QStringLiteral("Insert a module in Boiler")) << i;
        EXPECT_EQ(s.name, e.name) << i;
        EXPECT_EQ(s.parent, boiler) << i;
        EXPECT_EQ(s.position, e.position) << i;
        // A new module may go right behind the last one, so the highest position offered is the
        // number of children plus one, here the same as the proposed position.
        EXPECT_EQ(s.highestPosition, e.position) << i;
        EXPECT_DOUBLE_EQ(s.flow, e.flow) << i;
        EXPECT_EQ(s.vDescrType, e.vDescrType) << i;
        EXPECT_DOUBLE_EQ(s.kvCv, e.kvCv) << i;
        EXPECT_DOUBLE_EQ(s.presetting, e.presetting) << i;
        EXPECT_TRUE(s.kordelValveID.isEmpty()) << i;
    }
    // The single message belongs to the first step: zone is refused because Zone exists at the top
    // level, so names are compared over the whole network and not just among the children of
    // Boiler.
    ASSERT_EQ(AskedIds(), QList<int>{22027});
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("'zone'")));

    EXPECT_EQ(Children(boiler), (QStringList{QStringLiteral("C1@1"), QStringLiteral("Heater@2"), QStringLiteral("*Boiler.3@3")}));
    CDS_HydroMod* heater = Child(boiler, 2);
    ASSERT_NE(heater, nullptr);
    EXPECT_TRUE(heater->IsaModule());
    EXPECT_EQ(heater->GetLevel(), 1);
    // Heater gets the number read at the start, so the refused attempt did not use one up. Two
    // modules were made, which leaves the counter at uid + 2.
    EXPECT_EQ(heater->GetUid(), uid);
    EXPECT_EQ(heater->GetDescription(), QStringLiteral("first"));
    EXPECT_EQ(heater->GetVDescrType(), CDS_HydroMod::edt_KvCv);
    EXPECT_DOUBLE_EQ(heater->GetKvCv(), 4.0);
    EXPECT_DOUBLE_EQ(heater->GetPresetting(), 2.5);
    // The sum of a quint16 and 1 is an int in C++; the cast brings it back to 16 bits, so that it
    // compares like the stored number, also at the wrap to 0.
    EXPECT_EQ(Child(boiler, 3)->GetUid(), quint16(uid + 1));
    EXPECT_EQ(m_Project.GetpPrjParams()->GetNextModuleUid(), quint16(uid + 2));
    EXPECT_EQ(m_Project.CountClipboardHM(), 0);
    // The parent stays selected although the tree has gained items, so the next command would
    // again work on Boiler.
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("Boiler"));
    EXPECT_NE(Item("Heater"), nullptr);
}

// Checks how the argument of CreateModule turns into a position. Below a module -1 means after the
// last child and other values are kept between 1 and the number of children plus one; at the
// network root the argument has no influence.
TEST_F(ProjectModulesTest, TheFirstPositionFollowsTheArgumentBelowAModuleOnly)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* m = AddModule(piping, "HM_M", "M", 1, true, 0.0);
    AddModule(m, "HM_C1", "C1", 1, false, 0.001);
    AddModule(m, "HM_C2", "C2", 2, false, 0.001);
    Show();
    struct Case {
        const char* item;
        int argument;
        int position;
        const char* name;
    };
    // M has two children, so -1 gives 3, 0 is raised to 1, 2 is kept and 9 is lowered to 3. The
    // root has one module, so the next place is 2, and 2 is written as the letter B.
    const Case cases[] = {
        {"M", -1, 3, "*M.3"}, {"M", 0, 1, "*M.1"}, {"M", 1, 1, "*M.1"}, {"M", 2, 2, "*M.2"}, {"M", 9, 3, "*M.3"},
        // The network root always after its last module; letters number the top level.
        {"Hydraulic Network", 1, 2, "*B"}, {"Hydraulic Network", -1, 2, "*B"},
    };
    for (const Case& c : cases) {
        Click(Item(c.item));
        // Replaces the script and empties the list of dialogs shown, so the index 0 below refers
        // to this case.
        m_Dialog = {{Cancel()}, {}};
        Tab()->CreateModule(c.argument);
        ASSERT_EQ(m_Dialog.shown.size(), 1u) << c.item << c.argument;
        EXPECT_EQ(m_Dialog.shown[0].position, c.position) << c.item << c.argument;
        EXPECT_EQ(m_Dialog.shown[0].name, QLatin1String(c.name)) << c.item << c.argument;
        // The network root is passed to the dialog as a null parent. The first letter of the
        // item's name tells the two kinds of case apart.
        EXPECT_EQ(m_Dialog.shown[0].parent, c.item[0] == 'M' ? m : nullptr) << c.item;
    }
    // Cancel made nothing; a module made at the first place moves the others up.
    EXPECT_EQ(Children(m), (QStringList{QStringLiteral("C1@1"), QStringLiteral("C2@2")}));
    Click(Item("M"));
    m_Dialog = {{Ok([](SModuleDialogAnswer& a) { a.name = QStringLiteral("First"); }), Cancel()}, {}};
    Tab()->CreateModule(0);
    // The new module takes position 1, and C1 and C2 move to 2 and 3. The loop then goes on right
    // behind the new module, so the second dialog proposes 2 and not the end of the list.
    EXPECT_EQ(Children(m), (QStringList{QStringLiteral("First@1"), QStringLiteral("C1@2"), QStringLiteral("C2@3")}));
    ASSERT_EQ(m_Dialog.shown.size(), 2u);
    EXPECT_EQ(m_Dialog.shown[1].position, 2);
    // Below a circuit nothing is made, and no dialog shows.
    Click(Item("C1"));
    // An OK is scripted although no dialog is expected: if one did open, it would be recorded and
    // the check below would fail.
    m_Dialog = {{Ok()}, {}};
    Tab()->CreateModule(-1);
    EXPECT_TRUE(m_Dialog.shown.empty());
}

// A module stored with the name * is shown under an automatic name built from its place. The test
// compares, for each item, the name its children start with and the name the item would have by
// itself.
TEST_F(ProjectModulesTest, AutomaticNamesFollowTheTreeOfItems)
{
    CTable* piping = Table("PIPING_TAB");
    AddModule(piping, "HM_1", "Boiler", 1, true, 0.0);
    CDS_HydroMod* b = AddModule(piping, "HM_2", "*", 2, true, 0.0);
    AddModule(b, "HM_21", "*", 1, false, 0.001);
    CDS_HydroMod* zone = AddModule(b, "HM_22", "Zone", 2, true, 0.0);
    AddModule(zone, "HM_221", "*", 1, false, 0.001);
    CDS_HydroMod* b3 = AddModule(b, "HM_23", "*", 3, true, 0.0);
    // Position 2 without a sibling at 1: the name ends in .2, so the number comes from the stored
    // position and not from the place among the tree items.
    AddModule(b3, "HM_232", "*", 2, false, 0.001);
    Show();
    struct Case {
        const char* item;
        const char* follow;   // the name the item's children start with
        const char* ownName;  // the item's own automatic name
    };
    // The unnamed second module at the top level is *B, and its children continue as *B.1 and so
    // on. A named module starts a new chain: the children of Zone begin with *Zone, while its own
    // automatic name would be *B.2. The network root adds nothing.
    const Case cases[] = {
        {"Boiler", "*Boiler", "*Boiler"}, {"*B", "*B", "*B"},           {"*B.1", "*B.1", "*B.1"},
        {"Zone", "*Zone", "*B.2"},        {"*Zone.1", "*Zone.1", "*Zone.1"}, {"*B.3.2", "*B.3.2", "*B.3.2"},
        {"Hydraulic Network", "", ""},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = Item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        QString follow = QStringLiteral("x");
        Tab()->ComposeAutoName(follow, item, true);
        // The string is passed in with an x, which is still there afterwards: ComposeAutoName
        // appends to what it is given, so a caller who wants the bare name has to start with an
        // empty string.
        EXPECT_EQ(follow, u'x' + QLatin1String(c.follow)) << c.item;
        QString own;
        Tab()->ComposeAutoName(own, item, false);
        EXPECT_EQ(own, QLatin1String(c.ownName)) << c.item;
    }
}

// The same position is proposed under both name rules. *Boiler12.1 has 11 characters, which fits
// into 40 but not into 10, and there the proposal changes to a name of another form.
TEST_F(ProjectModulesTest, AProposalTooLongBecomesAUniqueNamedOne)
{
    AddModule(Table("PIPING_TAB"), "HM_B", "Boiler12", 1, true, 0.0);
    Show();
    struct Case {
        bool kordelNames; // module names of 10 units at most, else 40
        const char* proposed;
    };
    for (const Case& c : {Case{false, "*Boiler12.1"}, Case{true, "*Named%A"}}) {
        m_Project.GetpPrjParams()->SetKordelCompatible(c.kordelNames);
        // The tree is rebuilt after the rule has changed, and the item is then looked up afresh,
        // because a rebuild can replace the items.
        Tab()->RebuildTreeKeepSelection(false);
        Click(Item("Boiler12"));
        m_Dialog = {{Cancel()}, {}};
        Tab()->CreateModule(-1);
        ASSERT_EQ(m_Dialog.shown.size(), 1u);
        EXPECT_EQ(m_Dialog.shown[0].name, QLatin1String(c.proposed)) << c.kordelNames;
    }
}

// The same loop as for modules, but it makes circuits, and the flow of each new circuit is added
// to the module above it.
TEST_F(ProjectModulesTest, AddValveMakesCircuitsAndAddsUpTheirFlows)
{
    CDS_HydroMod* m = AddModule(Table("PIPING_TAB"), "HM_M", "M", 1, true, 0.0);
    AddModule(m, "HM_C1", "C1", 1, false, 0.001);
    Show();
    Click(Item("M"));
    // Remembers how often the sheet has been refreshed so far, so that the check at the end sees a
    // refresh caused by the command and not by Show.
    const size_t refreshed = Sheet()->refreshed.size();
    m_Dialog.steps = {Ok([](SModuleDialogAnswer& a) { a.flow = 0.004; }), Cancel()};
    EXPECT_TRUE(Tab()->OnMenuCommand(9821));

    ASSERT_EQ(m_Dialog.shown.size(), 2u);
    const DialogSetup& first = m_Dialog.shown[0];
    EXPECT_EQ(first.mode, CDlgCreateModule::CreateCircuit);
    EXPECT_EQ(first.title, QStringLiteral("Insert a valve in M"));
    EXPECT_EQ(first.name, QStringLiteral("*M.2"));
    EXPECT_EQ(first.parent, m);
    EXPECT_EQ(first.position, 2);
    EXPECT_EQ(m_Dialog.shown[1].position, 3);
    // The flow of the valve just made is the starting value for the next one, as with modules.
    EXPECT_DOUBLE_EQ(m_Dialog.shown[1].flow, 0.004);

    CDS_HydroMod* valve = Child(m, 2);
    ASSERT_NE(valve, nullptr);
    EXPECT_FALSE(valve->IsaModule());
    EXPECT_EQ(valve->GetLevel(), 1);
    EXPECT_EQ(valve->GetHMName(), QStringLiteral("*M.2"));
    // C1 brings 0.001 and the new valve 0.004. The cancelled second dialog adds nothing.
    EXPECT_DOUBLE_EQ(m->GetQ(), 0.005);
    EXPECT_EQ(Tab()->GetCurrentItem(), Tab()->FindModuleItem(m, Tab()->GetProjectRoot()));
    EXPECT_GT(Sheet()->refreshed.size(), refreshed);
    // Below a circuit: nothing.
    Click(Item("C1"));
    m_Dialog = {{Ok()}, {}};
    Tab()->AddValve(-1);
    EXPECT_TRUE(m_Dialog.shown.empty());
}

// Edits one circuit several times in a row, each time starting from the state the edit before left
// behind, so the order of the blocks matters. The return value tells whether anything was changed.
TEST_F(ProjectModulesTest, EditTakesWhatTheDialogChanged)
{
    CDS_HydroMod* m = AddModule(Table("PIPING_TAB"), "HM_M", "M", 1, true, 0.001);
    CDS_HydroMod* c1 = AddModule(m, "HM_C1", "C1", 1, false, 0.001);
    CDS_HydroMod* c2 = AddModule(m, "HM_C2", "C2", 2, false, 0.001);
    // Set so that the check further down can show that the edit takes the flag back.
    c1->SetInitialized(true);
    Show();
    Click(Item("C1"));
    m_Dialog.steps = {Ok([](SModuleDialogAnswer& a) {
        a = {QStringLiteral("Valve"), QStringLiteral("by the door"), 2, 0.003, CDS_HydroMod::edt_KvCv, 5.0, 1.5, QString(), false};
    })};
    EXPECT_TRUE(Tab()->OnMenuCommand(9822));
    ASSERT_EQ(m_Dialog.shown.size(), 1u);
    EXPECT_EQ(m_Dialog.shown[0].mode, CDlgCreateModule::EditCircuit);
    EXPECT_EQ(m_Dialog.shown[0].title, QStringLiteral("Edit valve: C1"));
    EXPECT_EQ(m_Dialog.shown[0].module, c1);
    // An edit adds no child, so the highest position is the number of children, 2, and not one
    // more as when creating.
    EXPECT_EQ(m_Dialog.shown[0].highestPosition, 2);
    EXPECT_EQ(c1->GetHMName(), QStringLiteral("Valve"));
    EXPECT_EQ(c1->GetDescription(), QStringLiteral("by the door"));
    // Moving C1 from 1 to 2 pushes C2 to 1, so the positions stay without a gap or a duplicate.
    EXPECT_EQ(c1->GetPos(), 2);
    EXPECT_EQ(c2->GetPos(), 1);
    EXPECT_DOUBLE_EQ(c1->GetQ(), 0.003);
    EXPECT_EQ(c1->GetVDescrType(), CDS_HydroMod::edt_KvCv);
    EXPECT_DOUBLE_EQ(c1->GetKvCv(), 5.0);
    EXPECT_DOUBLE_EQ(c1->GetPresetting(), 1.5);
    EXPECT_FALSE(c1->IsInitialized());
    // The renamed circuit stays selected.
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("Valve"));

    // A new instrument valve replaces the valves; another description type drops the Kv.
    ASSERT_TRUE(c1->CreateBv(eBVprim));
    ASSERT_TRUE(c1->CreateCv(1));
    m_Dialog.steps = {Ok([](SModuleDialogAnswer& a) {
        a.newValve = true;
        a.valveID = QStringLiteral("VALVE_X");
        a.kvCv = 2.0;
    })};
    EXPECT_TRUE(Tab()->EditModuleProperties(c1, CDlgCreateModule::EditCircuit));
    EXPECT_EQ(c1->GetpBv(), nullptr);
    EXPECT_EQ(c1->GetpCV(), nullptr);
    EXPECT_DOUBLE_EQ(c1->GetKvCv(), 2.0);
    // The step changes the description type alone, and the Kv of 2.0 from the edit before is still
    // reset to 0.
    m_Dialog.steps = {Ok([](SModuleDialogAnswer& a) { a.vDescrType = CDS_HydroMod::edt_KordelSizeValve; })};
    EXPECT_TRUE(Tab()->EditModuleProperties(c1, CDlgCreateModule::EditCircuit));
    EXPECT_EQ(c1->GetVDescrType(), CDS_HydroMod::edt_KordelSizeValve);
    EXPECT_DOUBLE_EQ(c1->GetKvCv(), 0.0);
    // OK without a change reports none; a module's own flow is its children's business.
    m_Dialog.steps = {Ok()};
    EXPECT_FALSE(Tab()->EditModuleProperties(c1, CDlgCreateModule::EditCircuit));
    const double q = m->GetQ();
    // A module's flow is the sum over its children, so the 0.5 entered here is not taken and the
    // edit reports no change.
    m_Dialog.steps = {Ok([](SModuleDialogAnswer& a) { a.flow = 0.5; })};
    EXPECT_FALSE(Tab()->EditModuleProperties(m, CDlgCreateModule::EditModule));
    EXPECT_EQ(m_Dialog.shown.back().title, QStringLiteral("Edit module: M"));
    EXPECT_DOUBLE_EQ(m->GetQ(), q);
}

// Both cases alter the answer before the edit fails, so a value copied over too early would show.
// The first ends with OK but uses c2, which clashes with C2 apart from case; the second renames
// and then cancels, and that must pass without a message.
TEST_F(ProjectModulesTest, EditRefusesATakenNameAndCancelChangesNothing)
{
    CDS_HydroMod* m = AddModule(Table("PIPING_TAB"), "HM_M", "M", 1, true, 0.0);
    CDS_HydroMod* c1 = AddModule(m, "HM_C1", "C1", 1, false, 0.001);
    AddModule(m, "HM_C2", "C2", 2, false, 0.001);
    c1->SetDescription(QStringLiteral("old"));
    Show();
    struct Case {
        ModuleDialogStep step;
        QList<int> boxes;
    };
    const Case cases[] = {
        {Ok([](SModuleDialogAnswer& a) {
             a.name = QStringLiteral("c2");
             a.description = QStringLiteral("new");
         }),
         {22027}},
        {[](SModuleDialogAnswer& a) {
             a.name = QStringLiteral("Other");
             return false;
         },
         {}},
    };
    for (const Case& c : cases) {
        m_Boxes.clear();
        m_Dialog.steps = {c.step};
        // A refused name gives up the edit at once, unlike creating, where the dialog comes back
        // for the same position.
        EXPECT_FALSE(Tab()->EditModuleProperties(c1, CDlgCreateModule::EditCircuit));
        EXPECT_EQ(AskedIds(), c.boxes);
        // The module keeps its own name and takes nothing else of the dialog.
        EXPECT_EQ(c1->GetHMName(), QStringLiteral("C1"));
        EXPECT_EQ(c1->GetDescription(), QStringLiteral("old"));
    }
}

// In circuit calculation mode the same menu commands take another way: creating goes to the
// wizard, and editing goes to the sheet or the wizard. The module dialog must stay out of it,
// which the last line checks.
TEST_F(ProjectModulesTest, InCircuitCalculationTheWizardAndTheSheetDoTheWork)
{
    const std::pair<CDS_HydroMod*, CDS_HydroMod*> built = ModuleWithTerminalCircuit();
    CDS_HydroMod* m = built.first;
    CDS_HydroMod* c = built.second;
    ASSERT_NE(c, nullptr);
    m_Frame->SetHMCalcModeFlag(true);
    Show();
    ASSERT_TRUE(m_Frame->IsHMCalcMode());
    Click(Item("M"));
    // The wizard makes a circuit in the module; the tree shows it, the module selected.
    m_OnWizard = [&] { AddModule(m, "HM_W", "W", 2, false, 0.001)->SetInitialized(true); };
    EXPECT_TRUE(Tab()->OnMenuCommand(9819));
    // Taken away before the edit below opens the wizard again, which would otherwise add a second
    // W. It also refers to a local variable and must not outlive it.
    m_OnWizard = {};
    ASSERT_EQ(m_WizardRuns.size(), 1u);
    EXPECT_EQ(m_WizardRuns[0].target, m);
    EXPECT_EQ(m_WizardRuns[0].insertMode, CDlgWizCircuit::InsertCreate);
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("M"));
    EXPECT_NE(Item("W"), nullptr);
    // Edit: the sheet edits in place; a circuit with its terminal unit goes to the wizard.
    Click(Item("C"));
    EXPECT_TRUE(Tab()->OnMenuCommand(9822));
    // The menu command hands the circuit to the sheet and opens no wizard. The direct call to
    // EditModuleProperties after it is the one that adds the second wizard run.
    EXPECT_EQ(Sheet()->edited, std::vector<CHydroModBase*>{c});
    EXPECT_TRUE(Tab()->EditModuleProperties(c, CDlgCreateModule::EditCircuit));
    ASSERT_EQ(m_WizardRuns.size(), 2u);
    EXPECT_EQ(m_WizardRuns[1].target, c);
    EXPECT_EQ(m_WizardRuns[1].insertMode, CDlgWizCircuit::InsertEdit);
    EXPECT_TRUE(m_Dialog.shown.empty());
}

// The wizard that cannot be set up on its target is never run: the menu's item then changes
// nothing in the tree.
TEST_F(ProjectModulesTest, AWizardWhoseSetUpFailsIsNotOpened)
{
    const std::pair<CDS_HydroMod*, CDS_HydroMod*> built = ModuleWithTerminalCircuit();
    CDS_HydroMod* m = built.first;
    CDS_HydroMod* c = built.second;
    ASSERT_NE(c, nullptr);
    // Unfrozen: the menu offers to add a circuit.
    m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    m_Frame->SetHMCalcModeFlag(true);
    Show();
    ASSERT_TRUE(m_Frame->IsHMCalcMode());
    // The menu that a right click on the module opens; its first item makes a circuit.
    const auto chooseFirstItem = [&] {
        QTreeWidgetItem* item = Item("M");
        ASSERT_NE(item, nullptr);
        Click(item);
        QStringList seen;
        bool chosen = false;
        // An open menu can hold the caller in its own event loop, so code after the click would
        // come too late to choose anything. The timer keeps firing inside that loop and does the
        // choosing from there.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The menu is not up yet; the next tick tries again.
            if (!menu || !menu->isVisible())
                return;
            for (QAction* a : menu->actions()) {
                seen << QString::number(a->data().toInt());
                if (a->data().toInt() == 9819 && !chosen) {
                    // Set before the click, so that a later tick cannot choose the entry a second
                    // time.
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return;
                }
            }
            // Reached when the entry is missing or has been chosen already. Closing the menu ends
            // its event loop, so the test fails with the list of entries seen instead of hanging.
            menu->close();
        });
        poll.start();
        // The right click as the window system delivers it: the press, then the menu request.
        const QPoint p = Tree()->visualItemRect(item).center();
        QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, p);
        // Skipped if the mouse click alone has already opened the menu and the entry was chosen,
        // since a second request would open it again.
        if (!chosen) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, p, Tree()->viewport()->mapToGlobal(p));
            QApplication::sendEvent(Tree()->viewport(), &request);
        }
        QCoreApplication::processEvents();
        poll.stop();
        // In a lambda this leaves the lambda and not the test, so the checks after the call still
        // run.
        ASSERT_TRUE(chosen) << seen.join(u',').toStdString();
    };
    m_OnWizard = [&] { AddModule(m, "HM_W", "W", 2, false, 0.001)->SetInitialized(true); };
    m_bWizardSetupFails = true;
    chooseFirstItem();
    // Two separate records: m_WizardRuns notes each attempt with its target, m_iWizardRuns counts
    // the wizards really run. A failed set-up gives 1 and 0.
    ASSERT_EQ(m_WizardRuns.size(), 1u);
    ASSERT_EQ(m_iWizardRuns, 0) << "the wizard ran without its set-up";
    EXPECT_EQ(Item("W"), nullptr);
    // Set up, the same item runs it.
    m_bWizardSetupFails = false;
    // The same steps with the set-up working are the counterpart: they prove that W was absent
    // before because of the failed set-up and not because the click missed.
    chooseFirstItem();
    m_OnWizard = {};
    EXPECT_EQ(m_iWizardRuns, 1);
    EXPECT_NE(Item("W"), nullptr);
}

// Without the module dialog and the wizard (their libraries not there), the commands say so
// and change nothing.
TEST_F(ProjectMenuTest, ModuleCommandsWithoutTheirDialogsSayNotAvailableYet)
{
    CDS_HydroMod* m = AddModule(Table("PIPING_TAB"), "HM_M", "M", 1, true, 0.001);
    AddModule(m, "HM_C", "C", 1, false, 0.001);
    Show();
    struct Case {
        const char* item;
        int command;
        bool circuitCalculation;
        const char* text;
    };
    // The first three cases lack the module dialog, for creating a module, adding a valve and
    // editing. The last one is in circuit calculation mode and lacks the wizard.
    const Case cases[] = {
        {"Hydraulic Network", 9819, false, "This function is not available in this version of Tarvello."},
        {"M", 9821, false, "This function is not available in this version of Tarvello."},
        {"C", 9822, false, "This function is not available in this version of Tarvello."},
        {"M", 9819, true, "This function is not available in this version of Tarvello."},
    };
    // Counted once before the loop, so a module made by any of the cases would show in that case
    // and in those after it.
    const int count = m_Project.CountHM(Table("PIPING_TAB"), false);
    for (const Case& c : cases) {
        // The module and its circuit are switched together with the frame's mode, and the tree is
        // rebuilt afterwards, so that each case starts from a state that agrees with itself.
        m->SetInitialized(c.circuitCalculation);
        dynamic_cast<CDS_HydroMod*>(m->GetFirst().MP)->SetInitialized(c.circuitCalculation);
        m_Frame->SetHMCalcModeFlag(c.circuitCalculation);
        Tab()->RebuildTreeKeepSelection(false);
        Click(Item(c.item));
        m_Boxes.clear();
        // True although nothing was done: the command counts as handled, and the message is its
        // whole effect.
        EXPECT_TRUE(Tab()->OnMenuCommand(c.command));
        ASSERT_EQ(m_Boxes.size(), 1u) << c.item << c.command;
        EXPECT_EQ(m_Boxes[0].id, 23866);
        EXPECT_EQ(m_Boxes[0].text, QLatin1String(c.text));
        EXPECT_EQ(m_Project.CountHM(Table("PIPING_TAB"), false), count);
    }
}

} // namespace
