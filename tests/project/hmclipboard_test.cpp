/*
 * Tests copying, pasting, creating, replacing and deleting modules in a project, along with the
 * clipboard table and the renumbering of what stays behind. The fixture gives each test a new
 * project with the fake module class registered; helpers build small branches, mostly below the
 * piping table, and the tests then check owner, position, level and the calls logged by the fakes.
 * The paste dialog and the application services are global pointers to local objects, so they are
 * set back to null before those objects are gone.
 */
#include "project/hmpastedialog.h"
#include "project/legacysel.h"
#include "project/prjparams.h"
#include "project/projectfile.h"
#include "project/ssel.h"
#include "project/tablehm.h"
#include "project_support.h"

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {
// Answers the paste dialog from a script and counts the times it was asked.
class ScriptedPasteDialog : public CPasteHMDialog {
public:
    // The scope of the object decides which PasteHM calls it answers, since the destructor takes
    // the dialog away again.
    explicit ScriptedPasteDialog(SChoice answer) : m_Answer(answer) { SetPasteHMDialog(this); }
    ~ScriptedPasteDialog() override { SetPasteHMDialog(nullptr); }
    // Keeps the position that PasteHM proposes but answers with the scripted one, so a test can
    // check the two separately.
    SChoice Ask(CHydroModBase*, CTable* pTarget, int position) override
    {
        ++asked;
        proposedPosition = position;
        SChoice c = m_Answer;
        // A script without a target accepts the table proposed; one with a target plays a user who
        // picks another table.
        if (!c.target)
            c.target = pTarget;
        return c;
    }
    int asked = 0;
    int proposedPosition = 0;

private:
    SChoice m_Answer;
};

// Every object of the branch, the table itself not counted.
int CountTree(CTable* t)
{
    int n = 0;
    for (int i = 0; i < t->GetChildren().GetCount(); ++i) {
        ++n;
        // Only tables have children to go into. Modules are tables too, so a module with two
        // circuits counts as 3.
        if (CData* c = t->GetChildren().At(i); c->IsTable())
            n += CountTree(static_cast<CTable*>(c));
    }
    return n;
}

// The cast gives null for a null pointer as well as for an object of another class, so one check
// covers both.
FakeHydroMod* Fake(CData* p) { return dynamic_cast<FakeHydroMod*>(p); }
FakeHydroMod* Fake(const IDPTR& ref) { return Fake(ref.MP); }

// Each test gets its own project, with the piping table as the usual place for modules and the
// clipboard table for copies.
class ModuleOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProject(project);
        RegisterFakeHydroMod();
        piping = project.GetPipingTable();
        clipboard = project.GetTable(QStringLiteral("CLIPBOARD_TABLE"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers unchecked.
        ASSERT_TRUE(piping && clipboard);
    }
    // A module at the position with two circuits.
    FakeHydroMod* ModuleWithTwoCircuits(CTable* parent, const QString& ID, int pos)
    {
        // The ID doubles as the name. The circuits get false as last argument, which makes them no
        // modules of their own. For SRC the branch is SRC, SRC_1 and SRC_2; the object counts in
        // the tests rely on these three.
        FakeHydroMod* m = AddModule(project, parent, ID, pos, ID);
        AddModule(project, m, ID + QStringLiteral("_1"), 1, QStringLiteral("*") + ID + QStringLiteral(".1"), false);
        AddModule(project, m, ID + QStringLiteral("_2"), 2, QStringLiteral("*") + ID + QStringLiteral(".2"), false);
        return m;
    }
    // Sorted, so that the result shows which positions are taken, whatever the order in the table.
    // Comparing it with 1 to n finds both gaps and duplicates.
    std::vector<int> Positions(CTable* t)
    {
        std::vector<int> p;
        for (CHydroModBase* hm : ModuleChildren(t))
            p.push_back(hm->GetPos());
        std::sort(p.begin(), p.end());
        return p;
    }

    CKelDatastruct project;
    CTableHM* piping = nullptr;
    CTable* clipboard = nullptr;
};
} // namespace

TEST_F(ModuleOperations, CopyToClipboardKeepsOneCopyWithNewIDs)
{
    FakeHydroMod* source = ModuleWithTwoCircuits(piping, QStringLiteral("SRC"), 1);
    source->m_q = 0.5;
    const int objects = project.GetObjectCount();
    // Copied twice: the second copy has to replace the first, so the clipboard ends with 3
    // objects, not 6.
    IDPTR first = project.CopyHMToClipboard(source);
    IDPTR copy = project.CopyHMToClipboard(source);
    ASSERT_NE(copy.MP, nullptr);
    // The first copy's ID may be gone or may have been given again to the second copy; both are
    // accepted.
    EXPECT_EQ(project.Get(first.ID).MP == nullptr || first.ID == copy.ID, true);
    EXPECT_EQ(CountTree(clipboard), 3);
    EXPECT_EQ(project.GetObjectCount(), objects + 3);
    EXPECT_EQ(project.CountClipboardHM(), 1);
    // 1 is the answer for a module with circuits. Other tests expect 0 for modules without
    // circuits and -1 for an empty clipboard.
    EXPECT_EQ(project.GetClipboardContentKind(), 1);
    // New IDs everywhere, the source untouched.
    FakeHydroMod* c = Fake(copy);
    EXPECT_NE(c->GetID(), source->GetID());
    // Checks the prefix rather than the whole ID, so an ID merely derived from SRC_1 or SRC_2
    // fails too.
    for (CHydroModBase* child : ModuleChildren(c))
        EXPECT_FALSE(child->GetID().startsWith(QStringLiteral("SRC"))) << child->GetID().toStdString();
    EXPECT_EQ(ModuleChildren(source).size(), 2u);
    EXPECT_EQ(source->GetOwnerTable(), piping);
    // A plain module takes the common copy with the name and the components.
    EXPECT_EQ(c->m_CopiedBy, QStringLiteral("common"));
    EXPECT_EQ(c->GetHMName(), QStringLiteral("SRC"));
    EXPECT_DOUBLE_EQ(c->GetQ(), 0.5);
    EXPECT_EQ(c->m_Log, (QStringList{QStringLiteral("copy components 1")})); // the source has no scheme
    // Nothing for none or for a table that is not a module.
    EXPECT_EQ(project.CopyHMToClipboard(nullptr).MP, nullptr);
}

TEST_F(ModuleOperations, ClearingTheClipboardGivesBackTheModifiedFlag)
{
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        // The source of the first pass stays in the piping table, so the second pass needs an ID
        // of its own.
        project.CopyHMToClipboard(ModuleWithTwoCircuits(piping, modified ? QStringLiteral("M1") : QStringLiteral("M0"), 1));
        // Set after the copy, so that ClearClipboard meets exactly the state under test, whatever
        // the copy did to the flag.
        if (modified)
            project.Modified();
        else
            project.ClearUnsaved();
        project.ClearClipboard();
        EXPECT_EQ(clipboard->GetChildren().GetCount(), 0);
        EXPECT_EQ(project.IsUnsaved(), modified);
        EXPECT_EQ(project.GetClipboardContentKind(), -1);
    }
}

TEST_F(ModuleOperations, TheModuleClassChoosesTheCopy)
{
    // copiedBy is the copy routine noted by the fake, empty for the two hub classes. schemeFirst
    // says whether applying the scheme is the first entry in the copy's log, which is expected for
    // CDS_HydroMod only.
    struct Case {
        const char* cls;
        const char* copiedBy;
        bool schemeFirst;
    };
    const Case cases[] = {
        {"CDS_HydroMod", "common", true}, {"CDS_Hm2W", "kind", false},  {"CDS_Hm2WInj", "common", false},
        {"CDS_Hm3WInj", "common", false}, {"CDS_Hm3W", "common", false}, {"CDS_HmHub", "", false},
        {"CDS_HmHubStation", "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        ++n;
        FakeHydroMod* source = AddModule(project, piping, QStringLiteral("K%1").arg(n), n, QStringLiteral("K"), false,
                                         QLatin1String(c.cls));
        ASSERT_NE(source, nullptr);
        // A known scheme ID is needed to recognise the scheme call in the log.
        source->m_SchemeRef.SetID(QStringLiteral("SCH_1"));
        FakeHydroMod* copy = Fake(project.CopyHMToClipboard(source));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetClassName(), QLatin1String(c.cls));
        EXPECT_EQ(copy->m_CopiedBy, QLatin1String(c.copiedBy));
        // value(0) gives an empty string for an empty log, so a class that logs nothing compares
        // as false instead of reading past the end.
        EXPECT_EQ(copy->m_Log.value(0) == QStringLiteral("apply SCH_1 0 1"), c.schemeFirst);
    }
}

TEST_F(ModuleOperations, CopyHydroModNamesAutomaticallyWithoutComponents)
{
    FakeHydroMod* source = ModuleWithTwoCircuits(piping, QStringLiteral("SRC"), 1);
    // Any number but 0 would do; it shows that the copy starts with 0 instead of taking the
    // source's number over.
    source->SetUid(7);
    for (bool withoutChildren : {false, true}) {
        SCOPED_TRACE(withoutChildren);
        FakeHydroMod* copy = Fake(project.CopyHydroMod(source, piping, withoutChildren));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetHMName(), QStringLiteral("*"));
        EXPECT_EQ(copy->GetUid(), 0);
        // The figure in the log entry tells whether components are copied: 0 here, 1 for a copy to
        // the clipboard.
        EXPECT_TRUE(copy->m_Log.contains(QStringLiteral("copy components 0")));
        EXPECT_EQ(ModuleChildren(copy).size(), withoutChildren ? 0u : 2u);
    }
    // Into its own branch: nothing.
    EXPECT_EQ(project.CopyHydroMod(source, source, false).MP, nullptr);
    EXPECT_EQ(ModuleChildren(source).size(), 2u);
}

TEST_F(ModuleOperations, ClipboardModulesInTableOrder)
{
    AddModule(project, clipboard, QStringLiteral("CB_A"), 1, QStringLiteral("A"), true);
    // A table that is no module stands between the two modules; counting, stepping and copying
    // must all pass over it.
    MakeObject(project, clipboard, QStringLiteral("CTable"), QStringLiteral("CB_B_TABLE"));
    AddModule(project, clipboard, QStringLiteral("CB_C"), 2, QStringLiteral("C"), false);
    EXPECT_EQ(project.CountClipboardHM(), 2);
    EXPECT_EQ(project.GetClipboardContentKind(), 0);
    EXPECT_EQ(project.GetFirstClipboardHM().ID, QStringLiteral("CB_A"));
    // The calls depend on their order: false goes on from the module returned last, first to CB_C
    // and then to null at the end, while true starts again at the first.
    EXPECT_EQ(project.GetClipboardHM(false).ID, QStringLiteral("CB_C"));
    EXPECT_EQ(project.GetClipboardHM(false).MP, nullptr);
    EXPECT_EQ(project.GetClipboardHM(true).ID, QStringLiteral("CB_A"));

    FakeHydroMod* pasted = Fake(project.PasteFirstClipboardHM(piping));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetOwnerTable(), piping);
    EXPECT_EQ(pasted->GetHMName(), QStringLiteral("*"));
    // Pasting takes a copy, so the clipboard keeps its three entries for the next paste.
    EXPECT_EQ(clipboard->GetChildren().GetCount(), 3);

    // Copies the two clipboard modules into the piping table. With the one pasted before, that
    // makes 3.
    const IDPTR last = project.CopyHMChildren(piping);
    EXPECT_EQ(last.MP ? last.MP->GetOwnerTable() : nullptr, piping);
    EXPECT_EQ(ModuleChildren(piping).size(), 3u);
}

TEST_F(ModuleOperations, PasteAsksForAModuleWithSubModulesOntoAModuleTable)
{
    // OTHER will hold MOVED at position 1 and SIBLING at 2, so taking MOVED out leaves a gap that
    // SIBLING has to close.
    FakeHydroMod* other = AddModule(project, piping, QStringLiteral("OTHER"), 1, QStringLiteral("O"));
    AddModule(project, piping, QStringLiteral("SECOND"), 2, QStringLiteral("S"));
    FakeHydroMod* moved = ModuleWithTwoCircuits(other, QStringLiteral("MOVED"), 1);
    FakeHydroMod* sibling = AddModule(project, other, QStringLiteral("SIBLING"), 2, QStringLiteral("*O.2"), false);
    moved->SetUid(5);

    {
        // The block ends before the next dialog is made; otherwise the destructor of this one
        // would uninstall its successor.
        ScriptedPasteDialog cancel({false, nullptr, 0});
        project.PasteHM(moved, piping, false);
        EXPECT_EQ(cancel.asked, 1);
        // The proposal is the first free place, behind OTHER at 1 and SECOND at 2.
        EXPECT_EQ(cancel.proposedPosition, 3);
        EXPECT_EQ(moved->GetOwnerTable(), other);
        EXPECT_EQ(moved->GetUid(), 5);
    }
    // Position 1 is already taken: OTHER has to move to 2 and SECOND to 3.
    ScriptedPasteDialog ok({true, nullptr, 1});
    project.PasteHM(moved, piping, false);
    EXPECT_EQ(ok.asked, 1);
    EXPECT_EQ(moved->GetOwnerTable(), piping);
    EXPECT_EQ(moved->GetPos(), 1);
    EXPECT_EQ(Positions(piping), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other->GetPos(), 2);
    EXPECT_EQ(sibling->GetPos(), 1); // the gap behind it closed
    EXPECT_EQ(moved->GetLevel(), 0);
    for (CHydroModBase* child : ModuleChildren(moved))
        EXPECT_EQ(child->GetLevel(), 1);
    EXPECT_NE(moved->GetUid(), 5); // identifiers given anew
}

TEST_F(ModuleOperations, PasteOntoAPlainCircuitMergesWithoutDialog)
{
    FakeHydroMod* moved = ModuleWithTwoCircuits(piping, QStringLiteral("MOVED"), 1);
    FakeHydroMod* host = AddModule(project, piping, QStringLiteral("HOST"), 2, QStringLiteral("H"));
    FakeHydroMod* circuit = AddModule(project, host, QStringLiteral("CIRCUIT"), 1, QStringLiteral("*H.1"), false);
    ScriptedPasteDialog dialog({true, nullptr, 1});
    // The target is a circuit with nothing below it, so MOVED is dissolved into it: its two
    // circuits go over, CIRCUIT becomes a module, and MOVED itself is deleted, which leaves its
    // pointer unusable.
    project.PasteHM(moved, circuit, true);
    EXPECT_EQ(dialog.asked, 0);
    EXPECT_EQ(project.Get(QStringLiteral("MOVED")).MP, nullptr);
    EXPECT_TRUE(circuit->IsaModule());
    EXPECT_EQ(ModuleChildren(circuit).size(), 2u);
    EXPECT_EQ(host->GetPos(), 1); // the pasted module's place closed
    // Levels start at 0 in the piping table: HOST has 0, CIRCUIT 1 and the circuits taken over 2.
    for (CHydroModBase* child : ModuleChildren(circuit))
        EXPECT_EQ(child->GetLevel(), 2);
}

TEST_F(ModuleOperations, PasteIntoItsOwnBranchChangesNothing)
{
    FakeHydroMod* moved = ModuleWithTwoCircuits(piping, QStringLiteral("MOVED"), 1);
    // Position 3, behind the two circuits of MOVED, which therefore has three children to keep.
    FakeHydroMod* inner = ModuleWithTwoCircuits(moved, QStringLiteral("INNER"), 3);
    auto* innerCircuit = Fake(project.Get(QStringLiteral("INNER_1")).MP);
    ASSERT_NE(innerCircuit, nullptr);
    // A null dialogTarget keeps the target of the call. The last case starts with a permitted
    // target and is led into the module's own branch only by the dialog's answer, so checking the
    // target before asking is not enough.
    struct Case {
        const char* what;
        CTable* target;
        CTable* dialogTarget;
    };
    const Case cases[] = {
        {"itself", moved, nullptr},
        {"a module of its branch", inner, nullptr},
        {"a circuit of its branch", innerCircuit, nullptr},
        {"its branch chosen in the dialog", piping, inner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPasteDialog dialog({true, c.dialogTarget, 1});
        // Building the branch and earlier calls may have set the flag; cleared here, it can only
        // come from this paste.
        project.ClearUnsaved();
        project.PasteHM(moved, c.target, false);
        EXPECT_EQ(moved->GetOwnerTable(), piping);
        EXPECT_EQ(inner->GetOwnerTable(), moved);
        EXPECT_FALSE(innerCircuit->IsaModule());
        EXPECT_EQ(ModuleChildren(moved).size(), 3u);
        EXPECT_FALSE(project.IsUnsaved());
    }
}

TEST_F(ModuleOperations, PasteRecomputesOnlyUnderItsThreeConditions)
{
    // A paste recomputes when all modules are calculated, the calculation mode is on and the
    // calculation is not frozen. The first case meets all three conditions, and each of the others
    // breaks one.
    struct Case {
        bool allCalc, calcMode, frozen;
        int computed;
    };
    const Case cases[] = {
        {true, true, false, 1}, {false, true, false, 0}, {true, false, false, 0}, {true, true, true, 0},
    };
    CDS_ProjectParams* params = project.GetpPrjParams();
    ASSERT_NE(params, nullptr);
    CAppServices services;
    // The global pointer refers to a local object, so it has to be set back to null before the
    // test returns.
    SetAppServices(&services);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        FakeHydroMod* root = AddModule(project, piping, QStringLiteral("ROOT%1").arg(n), 1, QStringLiteral("R"));
        FakeHydroMod* moved = AddModule(project, piping, QStringLiteral("PLAIN%1").arg(n++), 2, QStringLiteral("P"), false);
        // Every module is marked as calculated first, so that only the value given to the pasted
        // one below can break the first condition.
        for (CHydroModBase* hm : ModuleChildren(piping))
            static_cast<FakeHydroMod*>(hm)->m_bCalc = true;
        moved->m_bCalc = c.allCalc;
        services.SetCircuitCalcMode(c.calcMode);
        params->SetFreezeHMCalc(c.frozen);
        // Reset immediately before the paste, so that computations from building the modules are
        // not counted.
        root->m_iComputed = 0;
        project.PasteHM(moved, root, false);
        EXPECT_EQ(root->m_iComputed, c.computed);
        // ROOT has to make room for the next case, which puts its own modules at positions 1 and
        // 2.
        project.DeleteHydroMod(root);
    }
    SetAppServices(nullptr);
}

TEST_F(ModuleOperations, DeletingClosesTheGap)
{
    std::vector<FakeHydroMod*> modules;
    for (int pos = 1; pos <= 5; ++pos)
        modules.push_back(ModuleWithTwoCircuits(piping, QStringLiteral("M%1").arg(pos), pos));
    const int objects = project.GetObjectCount();
    // The vector counts from 0 and the positions from 1: this is the module at position 3, and
    // modules[4] moves from 5 to 4. Its two circuits go with it, so three objects disappear.
    project.DeleteHydroMod(modules[2]);
    EXPECT_EQ(Positions(piping), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(project.GetObjectCount(), objects - 3);
    EXPECT_EQ(modules[4]->GetPos(), 4);
    project.DeleteHydroMod(nullptr);

    // Takes away only the two circuits and keeps the module, which makes 3 + 2 = 5 objects fewer
    // than at the start.
    project.DeleteHMChildren(modules[0]);
    EXPECT_EQ(modules[0]->GetChildren().GetCount(), 0);
    EXPECT_EQ(project.GetObjectCount(), objects - 5);
}

TEST_F(ModuleOperations, DeletingASelectionRenumbersTheRowsBehind)
{
    CTable* bvs = project.GetTable(QStringLiteral("REGVALV_TAB"));
    ASSERT_NE(bvs, nullptr);
    // The row is kept in the object itself for one class and in its selection infos for the other.
    // The two functions hide this, so one loop can test both.
    struct Kind {
        const char* cls;
        std::function<int(CData*)> row;
        std::function<void(CData*, int)> setRow;
    };
    const Kind kinds[] = {
        {"CDS_SelManBv", [](CData* p) { return static_cast<CDS_SelThing*>(p)->GetRowNumber(); },
         [](CData* p, int r) { static_cast<CDS_SelThing*>(p)->SetRowNumber(r); }},
        {"CDS_SSelBv", [](CData* p) { return static_cast<CDS_SelProd*>(p)->GetpSelInfos()->GetRowIndex(); },
         [](CData* p, int r) { static_cast<CDS_SelProd*>(p)->GetpSelInfos()->SetRowIndex(r); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.cls);
        std::vector<CData*> rows;
        for (int r = 1; r <= 4; ++r) {
            rows.push_back(MakeObject(project, bvs, QLatin1String(k.cls), QStringLiteral("%1_%2").arg(QLatin1String(k.cls)).arg(r)));
            k.setRow(rows.back(), r);
        }
        // Row 2 of 4 goes: row 1 must stay, and rows 3 and 4 move up to 2 and 3.
        project.DeleteSelection(rows[1]);
        EXPECT_EQ(project.Get(QStringLiteral("%1_2").arg(QLatin1String(k.cls))).MP, nullptr);
        EXPECT_EQ(k.row(rows[0]), 1);
        EXPECT_EQ(k.row(rows[2]), 2);
        EXPECT_EQ(k.row(rows[3]), 3);
        // rows[1] is left out because its object has been deleted. The rest must go too, since the
        // next kind numbers its rows from 1 again.
        for (CData* p : {rows[0], rows[2], rows[3]})
            project.DeleteSelection(p);
    }
    EXPECT_EQ(bvs->GetChildren().GetCount(), 0);
}

TEST_F(ModuleOperations, CreateForSchemeChoosesTheClassByCategory)
{
    // Category: order, name, description, codes (mixing, flow, control-valve type, injection),
    // injection flag.
    auto categ = [](const char* id, int cvType, int injection) {
        return QStringLiteral("new:CDB_CircSchemeCateg(%1)->CIRCSCHCAT_TAB\n{\n1\n\"N\"\n\"D\"\n0\n0\n%2\n0\n%3\n}\n")
            .arg(QLatin1String(id))
            .arg(cvType)
            .arg(injection);
    };
    auto scheme = [](const char* id, const char* cat) {
        // The fields are read by their place, so a line added or left out here would shift the
        // ones behind it.
        return QStringLiteral("new:CDB_CircuitScheme(%1)->CIRCSCHEME_TAB\n{\n%2\n\"\"\n\"\"\n1\n0\n0\n0\nNO_ID\n0\n0\n0\n0\n2\nSV\n}\n")
            .arg(QLatin1String(id), QLatin1String(cat));
    };
    struct Case {
        const char* categ;
        int cvType, injection;
        const char* cls; // null: nothing created
    };
    const Case cases[] = {
        {"SCHCATEG_SP", 0, 0, "CDS_HydroMod"},     {"SCHCATEG_PUMP", 0, 0, "CDS_HydroMod"},
        {"SCHCATEG_2WD", 0, 0, "CDS_Hm2W"},        {"SCHCATEG_3WD", 1, 0, "CDS_Hm3W"},
        {"SCHCATEG_2WINJ", 0, 1, "CDS_Hm2WInj"},   {"SCHCATEG_3WINJ_MIX", 1, 1, "CDS_Hm3WInj"},
        {"SCHCATEG_OTHER", 0, 0, nullptr},
    };
    // The tables come first in the text because the records that follow name them as their
    // parents.
    QString text = QStringLiteral("new:CTable(CIRCSCHCAT_TAB)->ROOT_TABLE\n{\n\"C\"\n}\n"
                                  "new:CTable(CIRCSCHEME_TAB)->ROOT_TABLE\n{\n\"S\"\n}\n");
    // Skipping the nine characters of SCHCATEG_ gives the scheme its ID, so SCHCATEG_2WD yields
    // the scheme 2WD.
    for (const Case& c : cases)
        text += categ(c.categ, c.cvType, c.injection) + scheme(c.categ + 9, c.categ);
    CDataBase catalogue;
    // The classes named in the text must be registered before ReadMain makes objects of them.
    RegisterProjectClasses();
    ReadMain(catalogue, text);
    // Declared after the catalogue and so destroyed before it, which keeps the installed pointer
    // from outliving the database.
    InstalledDatabases installed(&catalogue, nullptr, &project);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categ);
        CData* sch = catalogue.Get(QLatin1String(c.categ + 9)).MP;
        ASSERT_NE(sch, nullptr);
        // 3 is the control type, true asks for a module, false for a valve from the catalogue, and
        // the closing 1 is the return type.
        FakeHydroMod* hm = Fake(project.CreateHMForScheme(piping, sch, 3, true, false, 1));
        // The scheme itself exists, as asserted above, so null can only come from its category.
        if (!c.cls) {
            EXPECT_EQ(hm, nullptr);
            continue;
        }
        ASSERT_NE(hm, nullptr);
        EXPECT_EQ(hm->GetClassName(), QLatin1String(c.cls));
        EXPECT_EQ(hm->GetOwnerTable(), piping);
        EXPECT_EQ(hm->GetSchemeID(), QLatin1String(c.categ + 9));
        EXPECT_EQ(hm->m_iReturnType, 1);
        EXPECT_TRUE(hm->IsaModule());
        EXPECT_TRUE(hm->HasHMPart(CHydroModBase::EHMPart::TermUnit));
        EXPECT_TRUE(hm->m_bTermUnitWithoutData);
        EXPECT_TRUE(hm->IsHMCalc());
        if (hm->HasControlValve()) {
            EXPECT_EQ(hm->GetCvCtrlType(), -1); // control type 3 of a catalogue valve
        }
    }
    // A terminal circuit with a valve given by its Kv values.
    FakeHydroMod* terminal = Fake(project.CreateHMForScheme(piping, catalogue.Get(QStringLiteral("2WD")).MP, 3, false, true, 0));
    ASSERT_NE(terminal, nullptr);
    EXPECT_FALSE(terminal->IsaModule());
    EXPECT_FALSE(terminal->m_bTermUnitWithoutData);
    // A valve given by Kv values keeps the control type passed in, where the catalogue valve above
    // ended with -1.
    EXPECT_EQ(terminal->GetCvCtrlType(), 3);
    EXPECT_FALSE(terminal->IsCvFromCatalogue());
    EXPECT_FALSE(terminal->m_bCvProduct);
    EXPECT_EQ(project.CreateHMForScheme(piping, nullptr, 0, true, false, 0), nullptr);
}

TEST_F(ModuleOperations, CopyModuleFromAnotherDatabase)
{
    CKelDatastruct other;
    NewProject(other);
    CTable* source = other.GetPipingTable();
    FakeHydroMod* plain = ModuleWithTwoCircuits(source, QStringLiteral("PLAIN"), 1);
    // A module of another class with a scheme of its own; PLAIN has none and HUB carries a
    // balancing type, so the copy must treat the three differently.
    FakeHydroMod* kind = AddModule(other, source, QStringLiteral("KIND"), 2, QStringLiteral("K"), false, QStringLiteral("CDS_Hm3W"));
    kind->m_SchemeRef.SetID(QStringLiteral("3WD_SCHEME"));
    kind->m_bCvFromCatalogue = false;
    FakeHydroMod* hub = AddModule(other, source, QStringLiteral("HUB"), 3, QStringLiteral("H"), false, QStringLiteral("CDS_HmHub"));
    hub->m_BalType = QStringLiteral("BALTYPE_DP");
    MakeObject(other, source, QStringLiteral("CTable"), QStringLiteral("NOT_A_MODULE"));
    CDS_ProjectParams* params = project.GetpPrjParams();
    ASSERT_NE(params, nullptr);
    // The copies take their numbers from the counter of the receiving project; starting at 40
    // makes them easy to recognise.
    params->SetNextModuleUid(40);

    project.CopyModuleTree(source, piping, true);
    const std::vector<CHydroModBase*> copies = ModuleChildren(piping);
    ASSERT_EQ(copies.size(), 3u);
    // Collected and searched with contains, so the test does not depend on the order in which the
    // copies stand in the table.
    QStringList logs, classes;
    for (CHydroModBase* hm : copies) {
        classes.append(hm->GetClassName());
        logs.append(static_cast<FakeHydroMod*>(hm)->m_Log.value(0));
        EXPECT_GE(hm->GetUid(), 40);
    }
    EXPECT_EQ(classes.size(), 3);
    EXPECT_TRUE(logs.contains(QStringLiteral("apply BV 0 1"))); // a plain module without scheme
    EXPECT_TRUE(logs.contains(QStringLiteral("apply 3WD_SCHEME 0 1")));
    EXPECT_TRUE(logs.contains(QStringLiteral("hub BALTYPE_DP")));
    EXPECT_EQ(params->GetNextModuleUid(), 40 + 5); // three modules and two circuits
    for (CHydroModBase* hm : copies) {
        if (hm->GetClassName() == QStringLiteral("CDS_HydroMod")) {
            EXPECT_EQ(ModuleChildren(hm).size(), 2u);
        }
    }
    EXPECT_EQ(ModuleChildren(plain).size(), 2u);

    // A destination inside the source's branch copies nothing.
    const int objects = other.GetObjectCount();
    // A circuit below PLAIN, used as a destination inside the branch to be copied; the second call
    // tries the module itself.
    FakeHydroMod* inner = Fake(other.Get(QStringLiteral("PLAIN_1")).MP);
    other.CopyModuleTree(plain, inner, false);
    other.CopyModuleTree(plain, plain, false);
    EXPECT_EQ(other.GetObjectCount(), objects);
    // Only the module classes are copied.
    EXPECT_EQ(project.CopyModuleFrom(piping, nullptr, false).MP, nullptr);
}

TEST_F(ModuleOperations, ReplacementTakesTheOldModulesPlace)
{
    using P = CHydroModBase::EHMPart;
    FakeHydroMod* host = AddModule(project, piping, QStringLiteral("HOST"), 1, QStringLiteral("H"));
    FakeHydroMod* old = ModuleWithTwoCircuits(host, QStringLiteral("OLD"), 2);
    old->SetDescription(QStringLiteral("descr"));
    old->SetRemL1(QStringLiteral("remark"));
    // Position 9 and the name * must both give way to the old module's 2 and OLD.
    FakeHydroMod* fresh = AddModule(project, host, QStringLiteral("NEW"), 9, QStringLiteral("*"), false, QStringLiteral("CDS_Hm2W"));
    fresh->m_SchemeRef.SetID(QStringLiteral("NEW_SCHEME"));
    // Each value is 10 plus the part's index, so it tells where it came from: 10 is the terminal
    // unit and 13 the distribution return pipe.
    for (int p = 0; p < 5; ++p) {
        old->m_bHasPart[p] = fresh->m_bHasPart[p] = true;
        old->m_iPartValue[p] = 10 + p;
        old->m_bLocked[p] = true;
    }
    // Without a pump the new module must not receive the old value 11 to 14 of that part; it stays
    // at 0.
    fresh->m_bHasPart[int(P::Pump)] = false;

    // Deletes the replaced module, so old must not be used after this call; the test goes on by ID
    // and through fresh.
    project.CopyHMComponents(old, fresh);
    EXPECT_EQ(project.Get(QStringLiteral("OLD")).MP, nullptr);
    EXPECT_EQ(ModuleChildren(fresh).size(), 2u);
    EXPECT_EQ(fresh->GetPos(), 2);
    EXPECT_EQ(fresh->GetLevel(), 1);
    EXPECT_EQ(fresh->GetHMName(), QStringLiteral("OLD"));
    EXPECT_EQ(fresh->GetDescription(), QStringLiteral("descr"));
    EXPECT_EQ(fresh->GetRemL1(), QStringLiteral("remark"));
    EXPECT_EQ(fresh->GetSchemeID(), QStringLiteral("NEW_SCHEME"));
    // Recomputing has to be off before the first value is set, or the new module would calculate
    // with half of its data. It is on again at the end.
    EXPECT_EQ(fresh->m_Log.first(), QStringLiteral("recompute off"));
    EXPECT_TRUE(fresh->IsRecomputeEnabled());
    EXPECT_EQ(fresh->m_iPartValue[int(P::TermUnit)], 10);
    EXPECT_EQ(fresh->m_iPartValue[int(P::DistReturnPipe)], 13);
    EXPECT_EQ(fresh->m_iPartValue[int(P::Pump)], 0);
    // A module's circuit pipe is emptied and unlocked; below level 0 the distribution pipes
    // keep the old locks.
    EXPECT_TRUE(fresh->m_bCleared[int(P::CircuitPipe)]);
    EXPECT_FALSE(fresh->m_bLocked[int(P::CircuitPipe)]);
    EXPECT_TRUE(fresh->m_bLocked[int(P::DistSupplyPipe)]);
    EXPECT_TRUE(fresh->m_bLocked[int(P::DistReturnPipe)]);
    EXPECT_FALSE(fresh->m_bCleared[int(P::DistSupplyPipe)]);

    // Injection circuits hand over their secondary temperatures, return first.
    FakeHydroMod* inj = AddModule(project, piping, QStringLiteral("INJ"), 2, QStringLiteral("I"), false, QStringLiteral("CDS_Hm3WInj"));
    FakeHydroMod* inj2 = AddModule(project, piping, QStringLiteral("INJ2"), 3, QStringLiteral("*"), false, QStringLiteral("CDS_Hm2WInj"));
    inj->m_dSecSupply = 45, inj->m_dSecReturn = 35;
    inj->m_bLocked[int(P::CircuitPipe)] = true;
    inj2->m_bHasPart[int(P::CircuitPipe)] = inj2->m_bHasPart[int(P::DistSupplyPipe)] = true;
    project.CopyHMComponents(inj, inj2);
    EXPECT_DOUBLE_EQ(inj2->m_dSecSupply, 45);
    EXPECT_DOUBLE_EQ(inj2->m_dSecReturn, 35);
    // Entry 0 of the log is the switching off of the recomputation, so the temperatures are
    // expected from entry 1 on.
    EXPECT_EQ(inj2->m_Log.mid(1, 2), (QStringList{QStringLiteral("return"), QStringLiteral("supply")}));
    // INJ2 has no circuits and is no module, so its circuit pipe takes over the lock, unlike that
    // of fresh above.
    EXPECT_TRUE(inj2->m_bLocked[int(P::CircuitPipe)]);
    EXPECT_TRUE(inj2->m_bCleared[int(P::DistSupplyPipe)]); // level 0
}

TEST_F(ModuleOperations, SavingEmptiesTheClipboardUnlessAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // The copy of K1 kept by the first pass is still in the clipboard here, and the copy of K0
        // replaces it.
        project.CopyHMToClipboard(ModuleWithTwoCircuits(piping, keep ? QStringLiteral("K1") : QStringLiteral("K0"), 1));
        ASSERT_TRUE(SaveProjectFile(project, dir.filePath(QStringLiteral("p.tsp")), keep));
        EXPECT_EQ(project.CountClipboardHM(), keep ? 1 : 0);
        // Emptying the clipboard during the save must not mark the project as changed again.
        EXPECT_FALSE(project.IsUnsaved());
    }
}
