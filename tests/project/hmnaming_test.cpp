/*
 * Tests how a project keeps the positions, names, levels and identifiers of its modules
 * consistent. The fixture makes a new project and each test builds a small tree of fake modules
 * below the piping table, runs the project's operations on it and reads the results back from the
 * fakes. Automatic names start with a star and come from the position and the parent's name, so
 * moving or renaming one module can change the names of others. A name that would grow past the
 * length limit is replaced by a common word with a distinguishing letter.
 */
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "project_support.h"

#include <vector>

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the services
// outlive the project, and m_Installed, which is given the project's address, is gone before the
// project is.
class ModuleBookkeeping : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProject(m_Project);
        // The common word for names that would be too long; the tests expecting *Named%A, *Named%B
        // and so on depend on this text.
        m_Services.SetLocalizedString(22222, QStringLiteral("Named"));
        m_pPiping = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // table without checking it.
        ASSERT_TRUE(m_pPiping);
    }
    FakeHydroMod* Add(CTable* parent, const char* ID, int pos, const char* name, bool module = true)
    {
        return AddModule(m_Project, parent, QString::fromLatin1(ID), pos, QString::fromUtf8(name), module);
    }
    // The result follows the order of the vector, not of the positions: {2, 3, 1, 4} means M1 at
    // 2, M2 at 3, M3 at 1 and M4 at 4.
    std::vector<int> Positions(const std::vector<FakeHydroMod*>& hms)
    {
        std::vector<int> out;
        for (auto* hm : hms)
            out.push_back(hm->GetPos());
        return out;
    }
    CDS_ProjectParams* Params() { return m_Project.GetpPrjParams(); }

    ScriptedServices m_Services;
    CKelDatastruct m_Project;
    InstalledDatabases m_Installed{nullptr, nullptr, &m_Project};
    CTable* m_pPiping = nullptr;
};

TEST_F(ModuleBookkeeping, PositionsMoveMakeRoomAndClose)
{
    std::vector<FakeHydroMod*> hm = {Add(m_pPiping, "M1", 1, "*A"), Add(m_pPiping, "M2", 2, "*B"),
                                     Add(m_pPiping, "M3", 3, "User"), Add(m_pPiping, "M4", 4, "*D")};
    EXPECT_EQ(m_Project.GetMaxHMPos(m_pPiping), 4);
    EXPECT_EQ(m_Project.GetMaxHMPos(nullptr), 0);

    // Valid targets run from 1 to the highest position in use, here 4, so both neighbours of that
    // range must change nothing.
    for (int outside : {0, 5}) {
        m_Project.MoveHMToPos(hm[2], outside);
        EXPECT_EQ(Positions(hm), (std::vector<int>{1, 2, 3, 4})) << outside;
    }
    // M3 goes from 3 to 1, so M1 and M2 each move up by one into the place it left. M4 lies beyond
    // the old place and stays.
    m_Project.MoveHMToPos(hm[2], 1);
    EXPECT_EQ(Positions(hm), (std::vector<int>{2, 3, 1, 4}));
    // Automatic names follow their positions; the user's stays.
    EXPECT_EQ(hm[0]->GetHMName(), QStringLiteral("*B"));
    EXPECT_EQ(hm[1]->GetHMName(), QStringLiteral("*C"));
    EXPECT_EQ(hm[2]->GetHMName(), QStringLiteral("User"));
    EXPECT_EQ(hm[3]->GetHMName(), QStringLiteral("*D"));

    m_Project.MakeRoomAtHMPos(m_pPiping, 7); // nobody there
    EXPECT_EQ(Positions(hm), (std::vector<int>{2, 3, 1, 4}));
    // M2 holds position 3, so it and the one after it go up: 3 to 4 and 4 to 5. This leaves a gap
    // at 3, which ShiftHMPosAfter closes again by moving down whatever lies above 2.
    m_Project.MakeRoomAtHMPos(m_pPiping, 3);
    EXPECT_EQ(Positions(hm), (std::vector<int>{2, 4, 1, 5}));
    m_Project.ShiftHMPosAfter(m_pPiping, 2);
    EXPECT_EQ(Positions(hm), (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(ModuleBookkeeping, RenumberPutsTheLaterOfEqualPositionsFirst)
{
    std::vector<FakeHydroMod*> hm = {Add(m_pPiping, "M1", 4, "*X"), Add(m_pPiping, "M2", 4, "*Y"),
                                     Add(m_pPiping, "M3", 8, "*Z")};
    FakeHydroMod* child = Add(hm[2], "M4", 5, "*Z.5", false);
    // Without a table the whole tree is renumbered. M2 was added after M1 at the same position 4
    // and goes first, then M1, then M3 from 8, which gives 1, 2 and 3 without gaps.
    EXPECT_TRUE(m_Project.RenumberHMPos());
    EXPECT_EQ(Positions(hm), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(hm[0]->GetHMName(), QStringLiteral("*B"));
    EXPECT_EQ(hm[1]->GetHMName(), QStringLiteral("*A"));
    // Each parent's children are numbered on their own from 1, so the only child goes from 5 to 1.
    EXPECT_EQ(child->GetPos(), 1);
    // The result tells whether a position changed; they already run from 1 to 3 here.
    EXPECT_FALSE(m_Project.RenumberHMPos(m_pPiping));
}

TEST_F(ModuleBookkeeping, AutomaticNames)
{
    FakeHydroMod* c = Add(m_pPiping, "M1", 3, "*");
    FakeHydroMod* ab = Add(m_pPiping, "M2", 28, "*");
    FakeHydroMod* loop = Add(m_pPiping, "M3", 5, "Pump loop");
    QString name;
    // When a module is given, its position decides and not the number: 3 gives C, and 28 runs past
    // Z to AB.
    m_Project.GetHMNamePrefix(name, c, 0);
    EXPECT_EQ(name, QStringLiteral("*C"));
    m_Project.GetHMNamePrefix(name, ab, 0);
    EXPECT_EQ(name, QStringLiteral("*AB"));
    m_Project.GetHMNamePrefix(name, loop, 0);
    EXPECT_EQ(name, QStringLiteral("Pump loop"));
    name = QStringLiteral("unchanged");
    // With neither a module nor a valid number, the caller's string must be left as it was.
    m_Project.GetHMNamePrefix(name, nullptr, -1);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    // Unlike positions, this number counts from 0, so 26 is one past Z and gives AA.
    m_Project.GetHMNamePrefix(name, nullptr, 26);
    EXPECT_EQ(name, QStringLiteral("*AA"));

    // Names of children are built on the parent's current name, so this one must be set before the
    // children are composed.
    c->SetHMName(QStringLiteral("*C"));
    FakeHydroMod* underC = Add(c, "M4", 4, "*");
    FakeHydroMod* underLoop = Add(loop, "M5", 4, "*");
    FakeHydroMod* user = Add(loop, "M6", 2, "Loop 1");
    FakeHydroMod* top = Add(m_pPiping, "M7", 1, "*");
    for (auto* hm : {underC, underLoop, user, top})
        m_Project.ComposeHMName(hm, nullptr, QString());
    EXPECT_EQ(underC->GetHMName(), QStringLiteral("*C.4"));
    // The parent's name has no star of its own, so one is put in front; below *C the star comes
    // with the parent's name.
    EXPECT_EQ(underLoop->GetHMName(), QStringLiteral("*Pump loop.4"));
    EXPECT_EQ(user->GetHMName(), QStringLiteral("Loop 1"));
    EXPECT_EQ(top->GetHMName(), QStringLiteral("*")) << "a top-level module takes its name from the prefix rule";
    m_Project.ComposeHMName(top, nullptr, QStringLiteral("Riser "));
    EXPECT_EQ(top->GetHMName(), QStringLiteral("*Riser 1"));

    // Hubs: letters of the position itself, or the number.
    FakeHydroMod* hub = Add(c, "M8", 2, "*");
    // Here letters count from 0: a hub at position 2 gets C, where a module at 2 would get B.
    m_Project.ComposeHubName(name, hub, QChar(u'*'), true, QString(), false);
    EXPECT_EQ(name, QStringLiteral("*C.C"));
    // The last argument asks for the number instead of letters, and the given prefix takes the
    // place of the parent's name.
    m_Project.ComposeHubName(name, hub, QChar(), true, QStringLiteral("H"), true);
    EXPECT_EQ(name, QStringLiteral("H2"));
    // The string still holds H2 from the call before, so an empty result shows that it was
    // cleared.
    m_Project.ComposeHubName(name, hub, QChar(u'*'), false, QString(), false);
    EXPECT_TRUE(name.isEmpty());
    m_Project.ComposeHubName(name, top, QChar(u'*'), true, QString(), false);
    EXPECT_TRUE(name.isEmpty()) << "no owner module and no prefix";
}

TEST_F(ModuleBookkeeping, InstrumentNamesAreShortAndUnique)
{
    EXPECT_EQ(AppServices().GetMaxModuleNameLength(), 40);
    Params()->SetKordelCompatible(true);
    EXPECT_EQ(AppServices().GetMaxModuleNameLength(), 10);

    FakeHydroMod* b = Add(m_pPiping, "M1", 2, "*B.12.3");
    // *B.12.3.14 has exactly 10 characters and just fits. With 145 at the end it would have 11, so
    // the common word is used, with B because A is taken.
    FakeHydroMod* fits = Add(b, "M2", 14, "*");
    FakeHydroMod* tooLong = Add(b, "M3", 145, "*");
    Add(m_pPiping, "M4", 3, "*NAMED%a"); // takes the first letters, whatever their case
    m_Project.ComposeHMName(fits, nullptr, QString());
    m_Project.ComposeHMName(tooLong, nullptr, QString());
    EXPECT_EQ(fits->GetHMName(), QStringLiteral("*B.12.3.14"));
    EXPECT_EQ(tooLong->GetHMName(), QStringLiteral("*Named%B"));

    QString name = QStringLiteral("*Named");
    Params()->SetKordelCompatible(false);
    // A letter is added although no module is called plain *Named; A and B are in use by M4 and
    // M3, so C is next.
    EXPECT_TRUE(m_Project.MakeUniqueHMName(m_pPiping, name));
    EXPECT_EQ(name, QStringLiteral("*Named%C"));
}

TEST_F(ModuleBookkeeping, RefreshBringsEveryNameInLine)
{
    FakeHydroMod* a = Add(m_pPiping, "M1", 1, "*Q");
    FakeHydroMod* riser = Add(m_pPiping, "M2", 2, "Riser");
    FakeHydroMod* a1 = Add(a, "M3", 1, "*old");
    FakeHydroMod* r2 = Add(riser, "M4", 2, "*");
    FakeHydroMod* user = Add(riser, "M5", 3, "Loop (1)");
    m_Project.RefreshHMNames(m_pPiping);
    EXPECT_EQ(a->GetHMName(), QStringLiteral("*A"));
    EXPECT_EQ(riser->GetHMName(), QStringLiteral("Riser"));
    EXPECT_EQ(a1->GetHMName(), QStringLiteral("*A.1")) << "the parent is named first";
    EXPECT_EQ(r2->GetHMName(), QStringLiteral("*Riser.2"));
    EXPECT_EQ(user->GetHMName(), QStringLiteral("Loop (1)"));

    // With the instrument's names: a name it cannot show becomes automatic, too long ones unique.
    Params()->SetKordelCompatible(true);
    // This name and Loop (1) are both shorter than 10 characters, so it is their characters, not
    // their length, that make them automatic.
    riser->SetHMName(QStringLiteral("Riser_1"));
    m_Project.RefreshHMNames(m_pPiping);
    EXPECT_EQ(riser->GetHMName(), QStringLiteral("*B"));
    EXPECT_EQ(user->GetHMName(), QStringLiteral("*B.3"));
    FakeHydroMod* deep = Add(a1, "M6", 12, "*");
    // *A.1.12.345 would have 11 characters, one too many, while the parent's *A.1.12 has 7 and
    // stays.
    FakeHydroMod* deep2 = Add(deep, "M7", 345, "*");
    m_Project.RefreshHMNames(m_pPiping);
    EXPECT_EQ(deep->GetHMName(), QStringLiteral("*A.1.12"));
    EXPECT_EQ(deep2->GetHMName(), QStringLiteral("*Named%A"));
}

// Names already in line stay untouched: a project whose names a refresh gave is not changed by
// the refresh of its next opening, not even where a name had to be made unique.
TEST_F(ModuleBookkeeping, ARefreshOfNamesInLineChangesNothing)
{
    FakeHydroMod* a = Add(m_pPiping, "M1", 1, "*");
    FakeHydroMod* a1 = Add(a, "M2", 1, "*");
    FakeHydroMod* deep = Add(a1, "M3", 12, "*");
    FakeHydroMod* deeper = Add(deep, "M4", 345, "*");
    // With the 10-character limit, .6789 behind the parent's replaced name is too long again. Two
    // modules then need a letter, and a second refresh must not swap them.
    Add(deeper, "M5", 6789, "*", false);
    // Its automatic circuit's name would be 42 long.
    FakeHydroMod* riser = Add(m_pPiping, "M6", 2, "Riser of the north wing, first floor, ea");
    // The parent's own name has exactly 40 characters and still fits; with a star before it and .1
    // behind it the limit is passed.
    FakeHydroMod* loop = Add(riser, "M7", 1, "*", false);
    for (bool kordel : {false, true}) {
        Params()->SetKordelCompatible(kordel);
        m_Project.RefreshHMNames(m_pPiping);
        // The one whose automatic name grows too long: below the long name, or deep down where
        // the instrument's names are short.
        const CHydroModBase* named = kordel ? deeper : loop;
        // Guards the test itself: had no name been made unique, the comparison below would prove
        // little.
        ASSERT_TRUE(named->GetHMName().startsWith(QStringLiteral("*Named%"))) << named->GetHMName().toStdString();
        std::vector<QString> before;
        for (CHydroModBase* hm : {static_cast<CHydroModBase*>(deeper), static_cast<CHydroModBase*>(loop)})
            before.push_back(hm->GetHMName());
        // Drops the marks left by building the tree and by the first refresh, so those checked
        // below can only come from the second.
        m_Project.ResetChanged();
        m_Project.ClearUnsaved();
        m_Project.RefreshHMNames(m_pPiping);
        EXPECT_FALSE(m_Project.IsChanged()) << "kordel " << kordel;
        EXPECT_FALSE(m_Project.IsUnsaved()) << "kordel " << kordel;
        std::vector<QString> after;
        for (CHydroModBase* hm : {static_cast<CHydroModBase*>(deeper), static_cast<CHydroModBase*>(loop)})
            after.push_back(hm->GetHMName());
        EXPECT_EQ(after, before) << "kordel " << kordel;
    }
}

TEST_F(ModuleBookkeeping, LevelsAndIdentifiers)
{
    FakeHydroMod* m = Add(m_pPiping, "M1", 1, "*A");
    std::vector<FakeHydroMod*> circuits = {Add(m, "C1", 1, "*", false), Add(m, "C2", 2, "*", false),
                                           Add(m, "C3", 3, "*", false)};
    // The table takes the given level and its children the next one, so -1 puts the top-level
    // modules at 0.
    m_Project.SetHMLevels(m_pPiping, -1);
    EXPECT_EQ(m->GetLevel(), 0);
    m_Project.SetHMLevels(m, 4);
    EXPECT_EQ(m->GetLevel(), 4);
    for (auto* c : circuits)
        EXPECT_EQ(c->GetLevel(), 5);

    // The counter holds the next uid to hand out: the module takes 7, its circuits 8, 9 and 10,
    // and 11 is left.
    Params()->SetNextModuleUid(7);
    m_Project.AssignHMUids(m);
    EXPECT_EQ(m->GetUid(), 7);
    EXPECT_EQ(circuits[0]->GetUid(), 8);
    EXPECT_EQ(circuits[2]->GetUid(), 10);
    EXPECT_EQ(Params()->GetNextModuleUid(), 11);
    EXPECT_EQ(m_Project.FindHMByUid(9, m_pPiping), circuits[1]);
    EXPECT_EQ(m_Project.FindHMByUid(99, m_pPiping), nullptr);

    // The older instrument's numbering touches only modules without uid.
    FakeHydroMod* fresh = Add(m, "C4", 4, "*", false);
    FakeHydroMod* fresh2 = Add(m_pPiping, "M2", 2, "*B", false);
    Params()->AssignModuleUids(m_pPiping);
    EXPECT_EQ(m->GetUid(), 7);
    EXPECT_EQ(fresh->GetUid(), 11) << "in table order, branch before the next sibling";
    EXPECT_EQ(fresh2->GetUid(), 12);
    EXPECT_EQ(Params()->GetNextModuleUid(), 13);

    fresh->SetKordelType(QStringLiteral("STAD"));
    m_Project.ClearHMInstrumentValve(fresh);
    EXPECT_TRUE(fresh->GetKordelType().isEmpty());
}

TEST_F(ModuleBookkeeping, SearchesAndCounts)
{
    FakeHydroMod* m = Add(m_pPiping, "M1", 1, "Riser");
    FakeHydroMod* loop = Add(m, "C1", 1, "LOOP 1", false);
    FakeHydroMod* sub = Add(m, "M2", 2, "Sub");
    Add(sub, "C2", 1, "Leaf", false);
    // The last argument chooses what may match: 0 modules, 1 circuits, 2 both. LOOP 1 is a
    // circuit, so 0 misses it, and 1 misses the module Riser.
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("loop 1"), m_pPiping, nullptr, 2), loop);
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("loop 1"), m_pPiping, nullptr, 0), nullptr);
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("loop 1"), m_pPiping, nullptr, 1), loop);
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("riser"), m_pPiping, nullptr, 1), nullptr);
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("LEAF"), m_pPiping, sub, 2)->GetID(), QStringLiteral("C2"))
        << "the skipped module's branch is searched";
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("sub"), m_pPiping, sub, 2), nullptr);
    // Only A-Z are folded.
    loop->SetHMName(QStringLiteral("Kühl"));
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("KÜHL"), m_pPiping, nullptr, 2), nullptr);
    EXPECT_EQ(m_Project.FindHydroMod(QStringLiteral("kühl"), m_pPiping, nullptr, 2), loop);

    // Every child, plus the modules of each branch.
    EXPECT_EQ(m_Project.CountHM(m_pPiping, false), 2);
    EXPECT_EQ(m_Project.CountHM(m_pPiping, true), 2);
    // Seen from M1, the circuit C1 is a direct child and counts beside M2; asking for modules only
    // leaves it out.
    EXPECT_EQ(m_Project.CountHM(m, false), 2);
    EXPECT_EQ(m_Project.CountHM(m, true), 1);
    EXPECT_EQ(m_Project.CountHM(nullptr, false), 0);
}

} // namespace
