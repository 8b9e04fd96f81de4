// Actuators of control valves: the choices offered for a valve list, the actuators of a valve or
// group, the adapter list with its rule table, and the actuator a batch row takes.

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/ruledtable.h"
#include "selection/batchselcriteria.h"
#include "selection/batchselect.h"
#include "selection_support.h"

#include <cstdint>

namespace {
// Power supplies 24 V (key 1) and 230 V (3); signals proportional "0-10 V%1" (order 2), on-off
// (1) and three-point (3); actuators A (24 V, proportional, no fail-safe, 100 N), B (both
// supplies, proportional and on-off, fail-safe 1, 200 N), C (230 V, on-off, fail-safe 2, 300 N);
// groups GRP_1 = {A, B}, GRP_2 = {B, C}; control properties whose fail-safe direction keeps the
// actuator's function; valves CV_1 and CV_2 on GRP_1, CV_3 (sold in sets, with C) on GRP_2.
class Actuators : public QueryCatalogue {
protected:
    // The order matters: Group looks its members up in the catalogue, so the actuators are read
    // before the groups. The set comes last, when its valve and its actuator both exist.
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        CatalogueText t;
        t.Table("POWSUPPLY_TAB").Entry("POW_24", "POWSUPPLY_TAB", "24 V", "1").Entry("POW_230", "POWSUPPLY_TAB", "230 V", "3");
        t.Table("SIG_TAB").Entry("SIG_PROP", "SIG_TAB", "0-10 V%1", "0", "2").Entry("SIG_ONOFF", "SIG_TAB", "On-off", "1", "1");
        t.Entry("SIG_3PT", "SIG_TAB", "3-point", "2", "3");
        t.Add(QStringLiteral("new:CDB_ControlProperties(CP_FS)->\n{\n0\n1\n2\n0\n1\n0\n}\n"));
        t.Table("ACTUATOR_TAB").Table("CTRLVALV_TAB").Table("ADAPTER_TAB");
        t.Table("CVACTSET_TAB", "ROOT_TABLE", nullptr, "CTableSet");
        Read(t);
        Actuator("ACT_A", "POW_24", "SIG_PROP", 0, 100);
        // A backslash separates the IDs of a list property; it is doubled here only for the C++
        // literal, so the catalogue text holds POW_24\\POW_230 with a single one.
        Actuator("ACT_B", "POW_24\\POW_230", "SIG_PROP\\SIG_ONOFF", 1, 200);
        Actuator("ACT_C", "POW_230", "SIG_ONOFF", 2, 300);
        Group("GRP_1", {"ACT_A", "ACT_B"});
        Group("GRP_2", {"ACT_B", "ACT_C"});
        Valve("CV_1", "GRP_1");
        Valve("CV_2", "GRP_1");
        Valve("CV_3", "GRP_2", {"CDB_Product::PartOfaSet=1"});
        Set("S_3C", "CV_3", "ACT_C");
    }
    // Writes one electric actuator as catalogue text and reads it at once. Supplies and inputs may
    // be lists; failSafe is 0 for none, 1 for closing and 2 for opening, force is in N, and NO_ID
    // leaves the actuator without an adapter group.
    void Actuator(const char* ID, const char* supplies, const char* inputs, int failSafe, int force,
                  const char* adapterGroup = "NO_ID")
    {
        // The array keeps the bytes alive while Object reads them through plain char pointers.
        const QByteArray keys[] = {QByteArray("CDB_Actuator::Name=\"") + ID + '"',
                                   QByteArray("CDB_Actuator::MaxForceTorque=") + QByteArray::number(force),
                                   QByteArray("CDB_Actuator::ActAdapterGroupID=") + adapterGroup,
                                   QByteArray("CDB_ElectroActuator::PowerSupplyIDs=") + supplies,
                                   QByteArray("CDB_ElectroActuator::InputSignalIDs=") + inputs,
                                   QByteArray("CDB_ElectroActuator::FailSafe=") + QByteArray::number(failSafe)};
        CatalogueText t;
        t.Object("CDB_ElectroActuator", ID, "ACTUATOR_TAB",
                 {keys[0].constData(), keys[1].constData(), keys[2].constData(), keys[3].constData(),
                  keys[4].constData(), keys[5].constData()});
        Read(t);
        // A failed ASSERT leaves only this helper and the calling test runs on, so the ID in the
        // message tells which actuator is missing.
        ASSERT_TRUE(Get<CDB_ElectroActuator>(ID)) << ID;
    }
    // A table of actuators or adapters kept elsewhere; a rule table for adapter groups.
    template <class T = CTable>
    T* Group(const char* ID, std::initializer_list<const char*> members, const char* cls = "CTable")
    {
        // The table is read empty and then filled by lookup, so the members must already be in the
        // catalogue. T and cls belong together: the calls that want a CDB_RuledTableBase back also
        // name that class in the text.
        CatalogueText t;
        t.Table(ID, "ROOT_TABLE", nullptr, cls);
        Read(t);
        for (const char* m : members)
            Tab(ID)->Insert(m_DB.Get(QString::fromLatin1(m)), false);
        return Get<T>(ID);
    }
    CDB_ControlValve* Valve(const char* ID, const char* group, std::initializer_list<const char*> more = {})
    {
        // These three properties are common to the valves of the fixture. A test adds its own
        // through more, one "Class::Member=value" per string, and each becomes a line of the same
        // block.
        QString keys = QStringLiteral("CDB_ControlValve::CtrlPropID=CP_FS\nCDB_KelProduct::SizeID=DN_15\n"
                                      "CDB_ControlValve::ActuatorGroupID=%1\n")
                           .arg(QLatin1String(group));
        for (const char* k : more)
            keys += QString::fromUtf8(k) + u'\n';
        CatalogueText t;
        // Both strings go into one arg call, which replaces the markers in a single pass; a
        // percent sign inside keys is therefore not taken for another marker.
        t.Add(QStringLiteral("new:CDB_ControlValve(%1)->CTRLVALV_TAB\nInherited()\n{\n%2}\n}\n").arg(QLatin1String(ID), keys));
        Read(t);
        return Get<CDB_ControlValve>(ID);
    }
    void Set(const char* ID, const char* valve, const char* actuator, const char* adapter = "NO_ID")
    {
        CatalogueText t;
        // The ID fills all three %1 places, as the object's ID and as two quoted texts; valve,
        // actuator and adapter follow as references, with NO_ID where the set has no adapter.
        t.Add(QStringLiteral("new:CDB_Set(%1)->CVACTSET_TAB\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"%1\"\n\"%1\"\n%2\n%3\n%4\n\"\"\n}\n")
                  .arg(QLatin1String(ID), QLatin1String(valve), QLatin1String(actuator), QLatin1String(adapter)));
        Read(t);
    }
    void Adapter(const char* ID)
    {
        CatalogueText t;
        const QByteArray name = QByteArray("CDB_Accessory::Name=\"") + ID + '"';
        t.Object("CDB_Accessory", ID, "ADAPTER_TAB", {name.constData()});
        Read(t);
    }
    void Valves(CSortedList& list, std::initializer_list<const char*> IDs)
    {
        // The list hands its data out as void*, so the pointer is cast to CData* first: a void*
        // may only be turned back into the type it was made from.
        for (const char* ID : IDs)
            list.Add(QString::fromLatin1(ID), 0, static_cast<CData*>(Get(ID)));
    }
    // The fail-safe list keeps plain integers in its data pointers. The value is read from the
    // pointer itself, which must not be dereferenced.
    static QList<int> IntItems(CSortedList& list)
    {
        QList<int> v;
        list.ForEach([&](const QString&, double, void* data) { v << int(reinterpret_cast<intptr_t>(data)); });
        return v;
    }
};

TEST_F(Actuators, PowerSuppliesOfAValveListAreListedOncePerKey)
{
    CSortedList list;
    // A marker entry: a query that emptied its output before looking at the valve list would lose
    // it and fail the count below.
    list.Add(QStringLiteral("left alone"), 9, nullptr);
    CSortedList none;
    EXPECT_EQ(m_DB.GetCvActPowerSupplyList(&list, &none, false, 1), 0);
    EXPECT_EQ(m_DB.GetCvActPowerSupplyList(&list, nullptr, false, 1), 0);
    EXPECT_EQ(list.GetCount(), 1) << "a null or empty valve list leaves the output";

    // Two valves on one group: walked once, 24 V once although A and B both offer it.
    CSortedList valves;
    Valves(valves, {"CV_1", "CV_2"});
    // With valves to walk the query does start afresh, as the marker entry is gone and only the
    // two supplies remain.
    EXPECT_EQ(m_DB.GetCvActPowerSupplyList(&list, &valves, false, 1), 2);
    EXPECT_EQ(Items(list), (QStringList{"POW_24", "POW_230"}));
    EXPECT_EQ(Keys(list), (QList<double>{1, 3}));

    // With packages: CV_1 is not sold in sets, and of GRP_2 only C forms a set with CV_3.
    CSortedList mixed;
    Valves(mixed, {"CV_1", "CV_3"});
    // CV_1 adds nothing here, so the 24 V of A and B stays out, and B's 24 V in GRP_2 does too. C
    // runs on 230 V alone, which leaves one entry.
    EXPECT_EQ(m_DB.GetCvActPowerSupplyList(&list, &mixed, true, 1), 1);
    EXPECT_EQ(Items(list), QStringList{"POW_230"});
    CSortedList notInSets;
    Valves(notInSets, {"CV_1"});
    EXPECT_EQ(m_DB.GetCvActPowerSupplyList(&list, &notInSets, true, 1), 0);
}

TEST_F(Actuators, InputSignalsServeTheControlTypeWithoutThePlaceholder)
{
    CSortedList valves;
    Valves(valves, {"CV_1"});
    CSortedList list;
    // The third argument is the control type. A and B both take the proportional signal, yet it is
    // listed once, with its order 2 as key and the "%1" of the catalogue text removed.
    EXPECT_EQ(m_DB.GetCvActInputSignalList(&list, &valves, 0, false, QString(), 1), 1);
    EXPECT_EQ(Texts(list), QStringList{"0-10 V"});
    EXPECT_EQ(Keys(list), QList<double>{2});
    // On-off signals of the 230 V actuators only: B.
    EXPECT_EQ(m_DB.GetCvActInputSignalList(&list, &valves, 1, false, QStringLiteral("POW_230"), 1), 1);
    EXPECT_EQ(Items(list), QStringList{"SIG_ONOFF"});
    // The three-point signal is in the signal table, but neither actuator of GRP_1 names it: the
    // list is built from what the actuators offer, not from the table.
    EXPECT_EQ(m_DB.GetCvActInputSignalList(&list, &valves, 2, false, QString(), 1), 0);
}

TEST_F(Actuators, FailSafeListReadsNoneClosingOpening)
{
    CSortedList list;
    const struct {
        std::initializer_list<const char*> valves;
        const char* supply;
        QList<int> expected;
    } cases[] = {
        {{"CV_3"}, "", {0, 1, 2}},         // B closing, C opening
        {{"CV_1"}, "POW_24", {0, 1}},      // A none, B closing
        {{"CV_1", "CV_3"}, "", {0, 1, 2}}, // both groups
        {{"CV_3"}, "POW_24", {0, 1}},      // only B has 24 V in GRP_2
    };
    // Value 0 is offered even where no actuator has it: GRP_2 holds B (1) and C (2) and still
    // gives 0, 1, 2. A supply removes actuators first, so 24 V drops C and with it the 2.
    for (const auto& c : cases) {
        CSortedList valves;
        Valves(valves, c.valves);
        EXPECT_EQ(m_DB.GetCvActFailSafeList(&list, &valves, false, QString::fromLatin1(c.supply), QString(), 1),
                  c.expected.size());
        EXPECT_EQ(IntItems(list), c.expected) << c.supply;
        EXPECT_EQ(Keys(list).size(), c.expected.size());
    }
}

TEST_F(Actuators, ActuatorsOfAValveComeFromItsSetsOrItsGroup)
{
    CRankList list;
    EXPECT_EQ(m_DB.GetActuatorListForCv(&list, nullptr, true, 1), 0);
    // The third argument asks for the actuators of the valve's sets. S_3C is the only set of CV_3,
    // so B stays out although GRP_2 lists it.
    EXPECT_EQ(m_DB.GetActuatorListForCv(&list, Get<CDB_ControlValve>("CV_3"), true, 1), 1);
    EXPECT_EQ(Items(list), QStringList{"ACT_C"});
    CRankList group;
    // Descending list key: C's opening fail-safe ranks above B's closing one.
    EXPECT_EQ(m_DB.GetActuatorListForCv(&group, Get<CDB_ControlValve>("CV_3"), false, 1), 2);
    EXPECT_EQ(Items(group), (QStringList{"ACT_C", "ACT_B"}));

    const struct {
        const char* supply;
        const char* signal;
        // Here -1 means no wish, while 0 is a real choice that asks for actuators without
        // fail-safe.
        int failSafe;
        QStringList expected;
    } filters[] = {
        {"", "", -1, {"ACT_A", "ACT_B"}},
        {"POW_230", "", -1, {"ACT_B"}},
        {"", "SIG_PROP", 0, {"ACT_A"}},
        {"POW_UNKNOWN", "", -1, {}},
    };
    // An unknown supply ID gives an empty list instead of being ignored. SIG_PROP with fail-safe 0
    // leaves A alone, as B takes the signal but has fail-safe 1.
    for (const auto& f : filters) {
        CRankList out;
        EXPECT_EQ(m_DB.GetActuatorListFromGroup(&out, Tab("GRP_1"), QString::fromLatin1(f.supply),
                                                QString::fromLatin1(f.signal), f.failSafe, 1),
                  f.expected.size());
        QStringList got = Items(out);
        // The list comes in rank order; sorting by ID lets the table above state only which
        // actuators pass.
        got.sort();
        EXPECT_EQ(got, f.expected) << f.supply << f.signal;
    }
}

TEST_F(Actuators, SpecialAdapterListRebuildsItsRuleTable)
{
    for (const char* a : {"ADP_X", "ADP_Y", "ADP_Z"})
        Adapter(a);
    auto* valveAdapters = Group<CDB_RuledTableBase>("VADP", {"ADP_X", "ADP_Y", "ADP_Z"}, "CDB_RuledTableBase");
    auto* aAdapters = Group<CDB_RuledTableBase>("AAD_A", {"ADP_X", "ADP_Y"}, "CDB_RuledTableBase");
    Group<CDB_RuledTableBase>("AAD_B", {"ADP_Z"}, "CDB_RuledTableBase");
    ASSERT_TRUE(valveAdapters && aAdapters);
    // The rule must be in the actuator's adapter group before the query runs, because the query
    // carries it over into the table it builds.
    aAdapters->AddRule(QStringLiteral("ADP_Y"), m_DB.Get(QStringLiteral("ADP_Y")), CDB_RuledTableBase::eBuiltIn);
    Actuator("ACT_SA", "POW_24", "SIG_PROP", 0, 100, "AAD_A");
    Actuator("ACT_SB", "POW_24", "SIG_PROP", 1, 200, "AAD_B");
    Group("GRP_S", {"ACT_SA", "ACT_SB"});
    CDB_ControlValve* valve = Valve("CV_S", "GRP_S", {"CDB_ControlValve::CvAdapterGroupID=VADP", "CDB_ControlValve::AdapterListMode=1"});
    ASSERT_TRUE(valve);
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.inputSignal.ID = QStringLiteral("SIG_PROP");

    CRankList list;
    CDB_RuledTableBase* rules = nullptr;
    // The requested fail-safe is still at its default, which lets both actuators through: AAD_A
    // brings X and Y, AAD_B brings Z.
    EXPECT_EQ(m_DB.GetCvAdapterList(valve, &list, &rules, criteria, false, 1), 3);
    EXPECT_EQ(Items(list), (QStringList{"ADP_X", "ADP_Y", "ADP_Z"}));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->GetID(), QStringLiteral("CVADAPTERRULES"));
    EXPECT_EQ(rules->GetRuleMap(CDB_RuledTableBase::eExcluded).size(), 6u);
    ASSERT_EQ(rules->GetRuleMap(CDB_RuledTableBase::eBuiltIn).size(), 1u);
    EXPECT_EQ(rules->GetRuleMap(CDB_RuledTableBase::eBuiltIn).begin()->first, QStringLiteral("ADP_Y"));

    // A second query replaces the table: one table, the same six rules.
    CRankList again;
    EXPECT_EQ(m_DB.GetCvAdapterList(valve, &again, &rules, criteria, false, 1), 3);
    // The table has a fixed ID, so a second query must leave one object under it. The pointer is
    // taken from the new call and compared with what the catalogue now holds.
    EXPECT_EQ(rules, m_DB.Get(QStringLiteral("CVADAPTERRULES")).MP);
    EXPECT_EQ(rules->GetRuleMap(CDB_RuledTableBase::eExcluded).size(), 6u);
    EXPECT_TRUE(m_DB.GetpRootTable()->Get(QStringLiteral("CVADAPTERRULES")));

    // Only the actuators matching the criteria bring their adapters: B's fail-safe 1 alone.
    criteria.requestedFailSafe = 1;
    EXPECT_EQ(m_DB.GetCvAdapterList(valve, &again, &rules, criteria, false, 1), 1);
    EXPECT_EQ(Items(again), QStringList{"ADP_Z"});

    // Normal: the valve's own group is the rule table.
    valve->SetAdapterListMode(CDB_ControlValve::eCVAdapterListNormal);
    // The criteria still ask for fail-safe 1, yet all three adapters come back: in this mode they
    // do not narrow the valve's own group.
    EXPECT_EQ(m_DB.GetCvAdapterList(valve, &again, &rules, criteria, false, 1), 3);
    EXPECT_EQ(rules, valveAdapters);

    // Not applicable: nothing changes.
    valve->SetAdapterListMode(CDB_ControlValve::eCVAdapterListNA);
    // Starts as a pointer other than the one expected from a query, so a write to it would show.
    // The list likewise keeps the 3 entries of the call before.
    CDB_RuledTableBase* untouched = aAdapters;
    EXPECT_EQ(m_DB.GetCvAdapterList(valve, &again, &untouched, criteria, false, 1), 0);
    EXPECT_EQ(again.GetCount(), 3);
    EXPECT_EQ(untouched, aAdapters);
}

// ---- The actuator of a batch row -------------------------------------------------------------

class TestActrList : public CBatchSelectBaseList {
public:
    // Sets the two inherited members that the choice of an actuator reads, so no whole row has to
    // run. Only the address of the criteria is kept, so they must outlive the list.
    void Row(double Dp, const BatchSelCriteria* pCriteria)
    {
        m_dDp = Dp;
        m_pclCriteria = pCriteria;
    }
};

class BatchActuator : public Actuators {
protected:
    QString Best(const char* valve, double Dp = 0)
    {
        TestActrList list;
        list.Row(Dp, &m_Criteria);
        CDB_Actuator* a = list.GetBestActuator(Get<CDB_ControlValve>(valve));
        return a ? a->GetID() : QString();
    }
    BatchSelCriteria m_Criteria;
};

TEST_F(BatchActuator, CloseOffDpDecidesWhichActuatorsTakePart)
{
    // A 100 kPa, B 110 kPa, C 120 kPa.
    CatalogueText t;
    // Each pair is an actuator force in N and the Dp in Pa it closes against: A's 100 N gives
    // 100000, B's 200 N 110000 and C's 300 N 120000.
    t.Add(QStringLiteral("new:CDB_CloseOffChar(COC)->\n{\n0\n0\n100\\100000\n200\\110000\n300\\120000\n}\n"));
    Read(t);
    Group("GRP_ALL", {"ACT_A", "ACT_B", "ACT_C"});
    Valve("CV_CO", "GRP_ALL", {"CDB_ControlValve::CloseOffCharID=COC"});
    TestActrList list;
    // 150 kPa is above what even C closes against, so the collection falls back to the one
    // strongest actuator, keyed by its own 120 kPa and not by the row's Dp.
    list.Row(150000, &m_Criteria);
    CDB_ControlValve::ActuatorMap map;
    EXPECT_EQ(list.CollectActuators(Get<CDB_ControlValve>("CV_CO"), &map, false), 1) << "none closes: the strongest";
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second->GetID(), QStringLiteral("ACT_C"));
    EXPECT_NEAR(map.begin()->first, 120000, 1e-6);
    EXPECT_EQ(Best("CV_CO", 150000), QStringLiteral("ACT_C"));
    EXPECT_EQ(Best("CV_CO", 105000), QStringLiteral("ACT_B")) << "B and C close; B is weaker";
    // Without close-off characteristic every actuator takes part.
    list.Row(150000, &m_Criteria);
    EXPECT_EQ(list.CollectActuators(Get<CDB_ControlValve>("CV_1"), &map, false), 2);
    // With no close-off limit the weakest wins at the same Dp: A with 100 N before B with 200 N.
    EXPECT_EQ(Best("CV_1", 150000), QStringLiteral("ACT_A"));
    EXPECT_EQ(list.CollectActuators(nullptr, &map, false), 0);
    EXPECT_EQ(Best(nullptr), QString());
}

TEST_F(BatchActuator, WishesAreRelaxedFailSafeThenSignalThenAll)
{
    const struct {
        const char* supply;
        const char* signal;
        int failSafe;
        const char* expected;
    } cases[] = {
        {"POW_24", "SIG_PROP", 1, "ACT_B"},  // attempt 1
        {"POW_24", "SIG_ONOFF", 2, "ACT_B"}, // attempt 2: no opening actuator with that signal
        {"POW_230", "SIG_3PT", -1, "ACT_B"}, // attempt 3: the weakest of 230 V, not A
        {"POW_X", "", -1, "ACT_A"},          // attempt 4
    };
    // Each attempt drops one more wish. In the second case no actuator of GRP_1 has fail-safe 2,
    // so that wish goes and B's on-off signal decides. In the third nothing takes three-point, so
    // only 230 V stays. POW_X matches nothing at all, and the weakest of the whole group is left.
    for (const auto& c : cases) {
        m_Criteria.ActPowerSupplyID = QString::fromLatin1(c.supply);
        m_Criteria.ActInputSignalID = QString::fromLatin1(c.signal);
        m_Criteria.ActFailSafe = c.failSafe;
        EXPECT_EQ(Best("CV_1"), QString::fromLatin1(c.expected)) << c.supply << ' ' << c.signal;
    }
}

TEST_F(BatchActuator, EqualForcesTakeTheFirstOfTheFilteredList)
{
    // P ranks below Q in the list (its fail-safe lowers its list key), though P comes first in
    // the group.
    Actuator("ACT_P", "POW_24", "SIG_PROP", 1, 100);
    Actuator("ACT_Q", "POW_24", "SIG_PROP", 0, 100);
    Group("GRP_EQ", {"ACT_P", "ACT_Q"});
    Valve("CV_EQ", "GRP_EQ");
    // Both need 100 N, so force cannot decide; going by the group's order would give ACT_P.
    EXPECT_EQ(Best("CV_EQ"), QStringLiteral("ACT_Q"));
}

TEST_F(BatchActuator, SetActuatorsTheValveDoesNotListLeaveItToTheGroup)
{
    // GRP_2 also holds B, which is weaker at 200 N, so C with 300 N can only come from the set
    // being asked first.
    EXPECT_EQ(Best("CV_3"), QStringLiteral("ACT_C")) << "the set's actuator, listed by GRP_2";
    Valve("CV_4", "GRP_1", {"CDB_Product::PartOfaSet=1"});
    Set("S_4C", "CV_4", "ACT_C");
    // C is in the set but not in GRP_1, so the set is passed over and the weakest of the group, A,
    // is taken.
    EXPECT_EQ(Best("CV_4"), QStringLiteral("ACT_A"));
}
} // namespace
