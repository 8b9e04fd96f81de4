// The Project tab's paste and drag on the real frame: copies pasted in and before, the pump and
// return-mode refusals, the pipes of a top-level copy, a cut that moves the cut module itself,
// and a drop that moves a module through the paste dialog.
#include "app_support.h"

#include "app/lefttabproject.h"
#include "core/table.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "ui/projtreectrl.h"

#include <QCoreApplication>

namespace {

TEST_F(ProjectPasteTest, ACopyPastedTwiceGivesTwoCopiesAndStaysInTheClipboard)
{
    CDS_HydroMod* module = AddModule(Table("PIPING_TAB"), "HM_M", "M1", 1, true, 0.0);
    AddModule(module, "HM_C", "C1", 1, false, 0.001);
    CDS_HydroMod* target = AddModule(Table("PIPING_TAB"), "HM_N", "N1", 2, true, 0.0);
    Show();
    Command(module, 9827);
    Command(target, 9828);
    Command(target, 9828);
    const std::vector<CDS_HydroMod*> copies = Others(target, {});
    ASSERT_EQ(copies.size(), 2u);
    for (CDS_HydroMod* copy : copies) {
        EXPECT_TRUE(copy->GetHMName().startsWith(u'*')) << copy->GetHMName().toStdString();
        EXPECT_EQ(copy->GetLevel(), 1);
        EXPECT_EQ(Others(copy, {}).size(), 1u); // with a copy of C1
    }
    EXPECT_EQ(copies[0]->GetPos() + copies[1]->GetPos(), 3); // 1 and 2
    EXPECT_EQ(m_Project.CountClipboardHM(), 1);
    EXPECT_EQ(module->GetOwnerTable(), Table("PIPING_TAB"));
    // The tree shows them below the target, which is selected.
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("N1"));
    EXPECT_EQ(Tab()->GetCurrentItem()->childCount(), 2);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(ProjectPasteTest, ADifferentReturnModeAsksAndYesTakesTheDestinationsFirstChild)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* branchA = AddModule(piping, "HM_A", "A", 1, true, 0.0);
    CDS_HydroMod* a1 = AddModule(branchA, "HM_A1", "A1", 1, false, 0.001);
    CDS_HydroMod* a2 = AddModule(branchA, "HM_A2", "A2", 2, false, 0.001);
    CDS_HydroMod* branchB = AddModule(piping, "HM_B", "B", 2, true, 0.0);
    CDS_HydroMod* b1 = AddModule(branchB, "HM_B1", "B1", 1, true, 0.0);
    b1->SetReturnType(1);
    Show();
    Command(b1, 9827);
    const QStringList originals = {a1->GetID(), a2->GetID()};
    struct Case {
        CDS_HydroMod* target;
        int command;
        int answer;       // 0: no question expected
        int returnType;   // of the copy; -1: nothing pasted
    } cases[] = {
        {a2, 9829, IDYES, 0},      // before position 2 of another branch
        {a2, 9829, IDNO, -1},
        {a1, 9829, IDYES, 0},      // before the first module: taken over as well
        {branchA, 9828, IDYES, 0}, // in: the first child's mode
        {branchB, 9829, 0, 1},     // before a top-level module: nothing to match
    };
    for (const Case& c : cases) {
        m_Boxes.clear();
        if (c.answer)
            m_Answers.push_back(c.answer);
        Command(c.target, c.command);
        ASSERT_EQ(m_Boxes.size(), c.answer ? 1u : 0u) << c.target->GetHMName().toStdString();
        if (c.answer) {
            EXPECT_EQ(m_Boxes[0].id, 23754);
            EXPECT_EQ(m_Boxes[0].type, MB_YESNO | MB_ICONWARNING);
        }
        CTable* destination = c.target == branchB ? piping : branchA;
        const std::vector<CDS_HydroMod*> copies = Others(destination, originals + QStringList{branchA->GetID(), branchB->GetID()});
        if (c.returnType < 0) {
            EXPECT_TRUE(copies.empty());
            continue;
        }
        ASSERT_EQ(copies.size(), 1u) << c.target->GetHMName().toStdString();
        EXPECT_EQ(copies[0]->GetReturnType(), c.returnType) << c.target->GetHMName().toStdString();
        m_Project.DeleteHydroMod(copies[0]);
        Tab()->RebuildTree(QString(), true, false);
    }
    // Pasted before position 2 the copy took it and A2 moved on.
    EXPECT_EQ(a1->GetPos(), 1);
    EXPECT_EQ(a2->GetPos(), 2);
}

TEST_F(ProjectPasteTest, ATopLevelPumpCircuitStaysAtTheTopLevel)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* pump = AddModule(piping, "HM_P", "P1", 1, true, 0.0);
    pump->CreatePump();
    CDS_HydroMod* injection = AddModule(piping, "HM_I", "I1", 2, true, 0.0);
    SetScheme(injection, "INJECTION");
    injection->CreatePump();
    CDS_HydroMod* module = AddModule(piping, "HM_M", "M1", 3, true, 0.0);
    CDS_HydroMod* sub = AddModule(module, "HM_S", "S1", 1, true, 0.0);
    Show();
    struct Case {
        CDS_HydroMod* source;
        CDS_HydroMod* target; // null: the network root
        int command;
        bool refused;
    } cases[] = {
        {pump, module, 9828, true},  {pump, sub, 9829, true},   {pump, nullptr, 9828, false},
        {pump, module, 9829, false}, {injection, module, 9828, false},
    };
    for (const Case& c : cases) {
        const int before = m_Project.CountHM(piping, false);
        Command(c.source, 9827);
        m_Boxes.clear();
        Command(c.target, c.command);
        const std::string what = c.source->GetHMName().toStdString() + " " + std::to_string(c.command);
        if (c.refused) {
            ASSERT_EQ(m_Boxes.size(), 1u) << what;
            EXPECT_EQ(m_Boxes[0].id, 23753);
            EXPECT_EQ(m_Boxes[0].type, MB_OK | MB_ICONERROR);
            EXPECT_EQ(m_Project.CountHM(piping, false), before) << what;
        } else {
            EXPECT_TRUE(m_Boxes.empty()) << what;
            EXPECT_EQ(m_Project.CountHM(piping, false), before + 1) << what;
        }
    }
}

TEST_F(ProjectPasteTest, ACopyAtTheTopLevelHasNoPipeLengths)
{
    CDS_HydroMod* holder = AddModule(Table("PIPING_TAB"), "HM_H", "H1", 1, true, 0.0);
    CDS_HydroMod* source = AddModule(holder, "HM_X", "X1", 1, true, 0.0);
    CDS_HydroMod* other = AddModule(Table("PIPING_TAB"), "HM_O", "O1", 2, true, 0.0);
    source->SetReturnType(1);
    SetScheme(source, "INJECTION");
    const auto pipes = [](const CDS_HydroMod* hm) {
        return std::vector<CPipes*>{hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe(), hm->GetpCircuitPipe()};
    };
    for (CPipes* pipe : pipes(source)) {
        ASSERT_NE(pipe, nullptr);
        pipe->SetLength(5.0, false);
    }
    Show();
    Command(source, 9827);
    Command(nullptr, 9828);
    Command(other, 9828);
    const QStringList top = {holder->GetID(), other->GetID()};
    const std::vector<CDS_HydroMod*> atTop = Others(Table("PIPING_TAB"), top);
    ASSERT_EQ(atTop.size(), 1u);
    EXPECT_EQ(atTop[0]->GetLevel(), 0);
    ASSERT_EQ(Others(other, {}).size(), 1u);
    CDS_HydroMod* below = Others(other, {})[0];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(pipes(atTop[0])[i], nullptr) << i;
        EXPECT_EQ(pipes(atTop[0])[i]->GetLength(), 0.0) << i;
        ASSERT_NE(pipes(below)[i], nullptr) << i;
        EXPECT_EQ(pipes(below)[i]->GetLength(), 5.0) << i; // below the top level they stay
    }
}

TEST_F(ProjectPasteTest, ACutAndPasteMovesTheCutModuleItself)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* named = AddModule(piping, "HM_M", "M1", 1, true, 0.0);
    AddModule(named, "HM_C", "C1", 1, false, 0.001);
    CDS_HydroMod* target = AddModule(piping, "HM_N", "N1", 2, true, 0.0);
    Show();
    CFakeHMCalcView* sheet = FakeNetworkSheet();
    ASSERT_NE(sheet, nullptr);
    // An explicit name: the copy lands under an automatic one, the named module goes.
    Command(named, 9826);
    ASSERT_TRUE(Tab()->HasCutMarks());
    Command(target, 9828);
    EXPECT_EQ(m_Project.Get(QStringLiteral("HM_M")).MP, nullptr);
    EXPECT_EQ(m_Project.Get(QStringLiteral("HM_C")).MP, nullptr);
    ASSERT_EQ(Others(target, {}).size(), 1u);
    CDS_HydroMod* moved = Others(target, {})[0];
    EXPECT_TRUE(moved->GetHMName().startsWith(u'*')) << moved->GetHMName().toStdString();
    EXPECT_EQ(Others(moved, {}).size(), 1u);
    EXPECT_EQ(target->GetPos(), 1);
    EXPECT_EQ(m_Project.CountClipboardHM(), 0);
    EXPECT_EQ(sheet->mode, -1);
    EXPECT_FALSE(Tab()->HasCutMarks());

    // Cut and pasted before itself: the copy composes the cut module's automatic name, and
    // still the cut module is the one that goes. Its ID comes after the copy's in table order,
    // so a search by name would meet the copy first.
    CDS_HydroMod* second = AddModule(piping, "~HM_Z", "*", 2, true, 0.0);
    Tab()->RebuildTree(QString(), true, false);
    const QString name = second->GetHMName();
    Command(second, 9826);
    Command(second, 9829);
    EXPECT_EQ(m_Project.Get(QStringLiteral("~HM_Z")).MP, nullptr);
    const std::vector<CDS_HydroMod*> top = Others(piping, {target->GetID()});
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->GetHMName(), name);
    EXPECT_EQ(top[0]->GetPos(), 2);
    EXPECT_EQ(target->GetPos(), 1);
}

TEST_F(ProjectPasteTest, ADropMovesTheModuleWithItsNameThroughThePasteDialog)
{
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* module = AddModule(piping, "HM_M", "M1", 1, true, 0.0);
    CDS_HydroMod* circuit = AddModule(module, "HM_C", "C1", 1, false, 0.001);
    CDS_HydroMod* target = AddModule(piping, "HM_N", "N1", 2, true, 0.0);
    AddModule(target, "HM_D", "D1", 1, false, 0.001);
    Show();
    CPasteDialogScript dialog({false, true});
    const auto drag = [&](const char* from, QTreeWidgetItem* onto) {
        Tree()->expandAll();
        QTreeWidgetItem* source = Item(from);
        ASSERT_TRUE(Tree()->BeginDrag(source, Tree()->visualItemRect(source).center()));
        Tree()->DropAt(Tree()->visualItemRect(onto).center());
        EXPECT_EQ(Tree()->GetDragSource(), nullptr);
    };
    // Cancel: nothing moves.
    drag("M1", Item("N1"));
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(module->GetOwnerTable(), piping);
    // OK: moved below the target with its name; the target selected.
    drag("M1", Item("N1"));
    EXPECT_EQ(dialog.asked, 2);
    EXPECT_EQ(module->GetOwnerTable(), target);
    EXPECT_EQ(module->GetHMName(), QStringLiteral("M1"));
    EXPECT_EQ(module->GetLevel(), 1);
    EXPECT_EQ(module->GetPos(), 2);
    EXPECT_EQ(target->GetPos(), 1);
    EXPECT_EQ(Tab()->GetCurrentItem()->text(0), QStringLiteral("N1"));
    EXPECT_EQ(Texts(Tab()->GetCurrentItem()), (QStringList{QStringLiteral("D1"), QStringLiteral("M1")}));
    // A circuit goes in last without a question.
    drag("C1", Tab()->GetNetworkRoot());
    EXPECT_EQ(dialog.asked, 2);
    EXPECT_EQ(circuit->GetOwnerTable(), piping);
    EXPECT_EQ(circuit->GetPos(), 2);
    EXPECT_EQ(circuit->GetHMName(), QStringLiteral("C1"));
}

} // namespace
