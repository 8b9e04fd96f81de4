// Control-valve selection: plain control valves by Kvs or Dp target, pressure-independent control
// valves by flow range and minimum Dp, balancing-and-control valves set for the flow.

#include "selection/selectbcvlist.h"
#include "selection/selectctrllist.h"
#include "selection/selectpicvlist.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/sortkey.h"
#include "core/hydraulics.h"
#include "selection_support.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {
// Lists whose keys and inputs the tests reach.
class TestCvList : public CSelectCVList {
public:
    using CSelectCVList::CSelectCVList;
    using CSelectCVList::SuggestionKey;
};
// The key of these valves is made from the product alone, whereas TestCvList::SuggestionKey also
// takes whether the valve is preferred. Both are called without a list object.
class TestPicvList : public CSelectPICVList {
public:
    using CSelectPICVList::CSelectPICVList;
    using CSelectPICVList::SuggestionKey;
};

// One valve of a case: ID, class, size entry and the key lines that differ from the defaults.
struct ValveSpec {
    // The strings are borrowed, not copied: each pointer must stay valid until Valves() has built
    // its catalogue text from it.
    const char* ID;
    const char* size;
    // Whole "Class::Field=value" lines, written after the defaults of Valves(), so a field given
    // here replaces the default one.
    std::vector<const char*> keys;
};

// Sizes DN 10 (1) to DN 80 (9), a pipe of each up to DN 65, water of 1000 kg/m3 at 20 degC (so that
// 1 m3/h through a Kv of 1 takes 100 kPa), control properties and families.
class CtrlSelection : public PipeSuggestion {
protected:
    // Builds the catalogue all valve tests share. Entries, tables and control properties are read
    // first, because the SetValue() below needs CP_PROP2 to exist as an object, and the pipes
    // refer to the sizes.
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        // With this density the Dp in kPa is 100 (Q / Kv)^2 for Q in m3/h. At 1 m3/h a Kv of 2.5
        // takes 16 kPa, 4 takes 6.25 kPa and 6.3 about 2.5 kPa; the expected values below rest on
        // this.
        m_Water.SetDens(1000);
        CatalogueText t;
        // The fixture makes no pipe of this size; it exists for a valve that lies far above the
        // pipe.
        t.Entry("DN_80", "DN_TAB", "DN_80", "9");
        t.Table("CVTYPE_TAB").Entry("CVTYPE_GLOBE", "CVTYPE_TAB", "Globe", "1");
        t.Entry("FAM_CV", "FAMILY_TAB", "CV", "1").Entry("FAM_LQV-RNP", "FAMILY_TAB", "LQV", "2");
        t.Table("CTRLVALV_TAB").Table("PICTRLVALV_TAB").Table("BALCTRLVALV_TAB");
        // Control codes 0 on-off, 2 proportional.
        t.CtrlProps("CP_ONOFF", 0, 1, 0).CtrlProps("CP_PROP", 0, 1, 2).CtrlProps("CP_PROP2", 0, 1, 2);
        Read(t);
        // The last control-property integer that asks for 80 % of the Kvs with a Dp target.
        Get<CDB_ControlProperties>("CP_PROP2")->SetValue(CDB_ControlProperties::kFieldCount - 1, 2);
        m_pSeries = AddSeries("SERIES");
        for (const char* size : {"DN_10", "DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65"}) {
            // Cuts off "DN_": DN_25 gives "25", hence the pipe P_25 with 0.001 * 25 = 0.025.
            const QByteArray n = QByteArray(size).mid(3);
            AddPipe(m_pSeries, QByteArray("P_" + n).constData(), size, 0.001 * n.toDouble());
        }
    }

    // Valves of a class in its table: proportional globe valves of FAM_CV, bronze, threaded,
    // standard version, PN 16, -10 to 120 degC; the case's keys come after and win.
    void Valves(const char* cls, const char* table, const std::vector<ValveSpec>& specs)
    {
        // All valves of a call are gathered into one text and read once at the end, so the
        // pointers in specs are needed no longer than this call.
        CatalogueText t;
        for (const ValveSpec& v : specs) {
            // Must be a named variable of the loop body: keys holds its constData() until the
            // lines are copied into s.
            const QByteArray size = QByteArray("CDB_KelProduct::SizeID=") + v.size;
            std::vector<const char*> keys = {"CDB_Product::TypeID=CVTYPE_GLOBE", "CDB_Product::FamilyID=FAM_CV",
                                             "CDB_Product::VersionID=VERS_STD", "CDB_KelProduct::ConnectID=CONN_T",
                                             "CDB_KelProduct::BodyMaterialID=BDY_BR", size.constData(),
                                             "CDB_HydroThing::Pmax=0\\1600000", "CDB_HydroThing::Tmin=-10",
                                             "CDB_HydroThing::Tmax=120", "CDB_ControlValve::CtrlPropID=CP_PROP"};
            keys.insert(keys.end(), v.keys.begin(), v.keys.end());
            // Header of one record: class, ID and target table. The key lines follow one per line,
            // in the order of keys, which is what lets the later ones win.
            QString s = QStringLiteral("new:%1(%2)->%3\nInherited()\n{\n")
                            .arg(QLatin1String(cls), QLatin1String(v.ID), QLatin1String(table));
            for (const char* k : keys)
                s += QString::fromUtf8(k) + u'\n';
            t.Add(s + QStringLiteral("}\n}\n"));
        }
        Read(t);
    }
    // Adds one PICV characteristic. The default qMax of 0.002 m3/s is 7.2 m3/h, well above the 1
    // m3/h of most cases, so flow range rejects a valve just where a case passes a smaller one.
    void PicvChar(const char* ID, double kvMax, double Fc, double qMax = 0.002, double minRec = 0)
    {
        Read(CatalogueText().PicvChar(ID, kvMax, Fc, qMax, minRec));
    }

    // The Kvs through which 1 m3/h takes Dp.
    double KvsFor(double Dp) const { return CalcKvFromQDp(kM3h, Dp, m_Water.GetDens()); }

    // Filled by SetUp() and handed to each SelectPipes() call; the pipes added to it set the size
    // the selection starts from.
    CTable* m_pSeries = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Plain control valves

class CvSelection : public CtrlSelection {
protected:
    // Creates the valves without a Kvs. Select() gives each case its own values, so the same few
    // valves serve as many different ranges.
    void SetUp() override
    {
        // Must come first: the valves refer to the control properties, family and type that it
        // reads.
        CtrlSelection::SetUp();
        // Group A: bronze threaded DN 25; group B: the same flanged; then the odd ones.
        std::vector<ValveSpec> specs;
        for (const char* ID : {"A_1", "A_2", "A_3", "A_4", "A_5"})
            specs.push_back({ID, "DN_25", {}});
        // Another connection puts these in a group of their own although size, material and
        // version equal those of group A.
        for (const char* ID : {"B_1", "B_2", "B_3"})
            specs.push_back({ID, "DN_25", {"CDB_KelProduct::ConnectID=CONN_F"}});
        // Differs from group A in the control property alone; its presence can lower the least Dp
        // from the proportional to the on-off value.
        specs.push_back({"ONOFF", "DN_25", {"CDB_ControlValve::CtrlPropID=CP_ONOFF"}});
        // Its lowest temperature lies above the 20 degC of the water, so it is still suggested but
        // flagged.
        specs.push_back({"HOT", "DN_25", {"CDB_HydroThing::Tmin=30"}});
        specs.push_back({"DN_40V", "DN_40", {}});
        specs.push_back({"DN_20V", "DN_20", {}});
        specs.push_back({"DN_15V", "DN_15", {}});
        specs.push_back({"DN_10V", "DN_10", {}});
        // Same size as the A valves with a higher priority number, so it loses the preferred mark
        // as soon as one of them is suggested with it.
        specs.push_back({"PRIO2", "DN_25", {"CDB_Product::PriorityLevel=2"}});
        Valves("CDB_ControlValve", "CTRLVALV_TAB", specs);
    }
    CDB_ControlValve* Cv(const char* ID) { return Get<CDB_ControlValve>(ID); }
    // The valves' Kvs, then a run with pipes of the size for 1 m3/h and the candidates.
    struct Run {
        int count = 0;
        QStringList left; // the candidate list afterwards
    };
    // Runs one selection and returns the count and the remaining candidates. A positive Kvs
    // chooses the Kvs target, otherwise a positive Dp the Dp target, otherwise there is no target.
    // If both are given, Dp is ignored.
    Run Select(CSelectCVList& list, const char* pipe, const std::vector<std::pair<const char*, double>>& valves,
               double Kvs = 0, double Dp = 0, double m3h = 1)
    {
        QStringList IDs;
        for (const auto& [ID, kvs] : valves) {
            // Writes to the catalogue valve itself, so the value stays after the run. Each case
            // therefore has to list a Kvs for every valve it uses.
            Cv(ID)->SetKvs(kvs);
            IDs << QString::fromLatin1(ID);
        }
        // The pipe and flow must be known before any selection call; without them the calls return
        // 0 and touch nothing.
        list.SelectPipes(m_pSeries, Pipe(pipe), m3h * kM3h);
        CSortedList cands;
        Candidates(cands, IDs);
        // Starts as true so that the check after the call proves it was written and not just left
        // alone.
        bool found = true;
        Run r;
        if (Kvs > 0)
            r.count = list.SelectCvForKvs(&cands, Kvs, found);
        else if (Dp > 0)
            r.count = list.SelectCvForDp(&cands, Dp, found);
        else
            r.count = list.SelectCv(&cands, found);
        EXPECT_FALSE(found);
        // Read after the selection, which removes candidates from the list as it works.
        r.left = Items(cands);
        return r;
    }
    // Takes a copy because QStringList::sort() works in place; used where a case is about which
    // valves remain and not about their order.
    static QStringList Sorted(QStringList l)
    {
        l.sort();
        return l;
    }
};

// Runs each case through two stages: the target picks the nearest values within a group of like
// valves, then the least Dp removes valves that take too little. At 1 m3/h, Kvs 2.5 and 4 surround
// the target 3, so 1.6 and 6.3 go. Cases about grouping lower the least proportional Dp to 1 kPa,
// which keeps the second stage out of their results.
TEST_F(CvSelection, TargetsKeepTheNearestValuesOfEachGroupAndTheLeastDpDropsTheRest)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> valves;
        // Zero means no such target. No case sets both, since Select() would then use the Kvs
        // alone.
        double Kvs, Dp;
        QStringList kept;        // sorted
        double dpMinProp = 1000; // low enough to keep every group case from the last pass
    } cases[] = {
        {"Kvs 3: group A keeps its nearest 2.5 and 4",
         {{"A_1", 1.6}, {"A_2", 2.5}, {"A_3", 4}, {"A_4", 6.3}},
         3, 0, {"A_2", "A_3"}},
        {"Kvs 3: group B (1, 8) keeps nothing once the band holds values on both sides",
         {{"A_1", 1.6}, {"A_2", 2.5}, {"A_3", 4}, {"A_4", 6.3}, {"B_1", 1}, {"B_2", 8}},
         3, 0, {"A_2", "A_3"}},
        {"Kvs 3: values in the band below only: group B keeps 1 and 8, outside the band",
         {{"A_2", 2.5}, {"B_1", 1}, {"B_2", 8}},
         3, 0, {"A_2", "B_1", "B_2"}},
        {"a Kvs on the target stays with its neighbours",
         {{"A_1", 2.5}, {"A_2", 3}, {"A_3", 4}, {"A_4", 6.3}},
         3, 0, {"A_1", "A_2", "A_3"}},
        {"Dp 20 kPa: the nearest Dps of the group",
         {{"A_1", KvsFor(12000)}, {"A_2", KvsFor(18000)}, {"A_3", KvsFor(23000)}, {"A_4", KvsFor(28000)}},
         0, 20000, {"A_2", "A_3"}},
        {"no target: Dp up to 200 kPa; 25 kPa reaches the least proportional Dp and drops 6.25 kPa",
         {{"A_1", KvsFor(250000)}, {"A_2", KvsFor(25000)}, {"A_3", 4}},
         0, 0, {"A_2"}, 10000},
        {"no target: nothing reaches 10 kPa, nothing drops",
         {{"A_3", 4}, {"A_4", 6.3}},
         0, 0, {"A_3", "A_4"}, 10000},
        {"no target, on-off first: the least Dp is 2 kPa",
         {{"ONOFF", 8}, {"A_3", 4}, {"A_4", 6.3}},
         0, 0, {"A_3", "A_4"}},
        {"Kvs 9: below the least Dp, 8 survives (at most the target) and 10 drops",
         {{"ONOFF", 12}, {"A_1", 8}, {"A_2", 10}, {"B_1", 6.3}},
         9, 0, {"A_1", "B_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, so that the 10 kPa of one case does not carry over into the
        // next.
        TechParams()->SetValue(CDS_TechnicalParameter::eCVMinDpProp, c.dpMinProp);
        // A new list per case keeps the suggestions of earlier cases out of the count.
        TestCvList list(&m_Water, 1);
        const Run r = Select(list, "DN_25", c.valves, c.Kvs, c.Dp);
        EXPECT_EQ(r.count, int(c.kept.size()));
        EXPECT_EQ(Sorted(Shown(list)), c.kept);
        EXPECT_EQ(Sorted(r.left), c.kept) << "the candidates that became no suggestion leave the list";
    }
}

// For a target of 20 kPa the limit is 19.8 kPa. A valve at 19.9 kPa counts and its own Dp is
// reported, 25 kPa counts as well but is larger, and 15 kPa does not count, which leaves the
// target itself as the answer.
TEST_F(CvSelection, DpFoundIsTheSmallestDpWithin200PaOfTheTarget)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> valves;
        double Dp;
        double found;
    } cases[] = {
        {"19.9 and 25 kPa", {{"A_1", KvsFor(19900)}, {"A_2", KvsFor(25000)}}, 20000, 19900},
        {"25 kPa alone", {{"A_2", KvsFor(25000)}}, 20000, 25000},
        {"15 kPa alone: the target", {{"A_1", KvsFor(15000)}}, 20000, 20000},
        {"no Dp target: 0", {{"A_1", KvsFor(15000)}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCvList list(&m_Water, 1);
        Select(list, "DN_25", c.valves, 0, c.Dp);
        EXPECT_NEAR(list.GetDpFound(), c.found, 1e-3);
        list.Clean();
        EXPECT_NEAR(list.GetDpFound(), c.found, 1e-3) << "Clean keeps it";
    }
    // Before any run the value is DBL_MAX, which tells "nothing selected yet" from the 0 of a run
    // without a Dp target.
    TestCvList list(&m_Water, 1);
    EXPECT_EQ(list.GetDpFound(), DBL_MAX);
}

// Both valves have the same Kvs and differ in their lowest temperature, so a difference in the
// flag can come from nothing else. The Dp follows from 100 * (1 / 2.5)^2 = 16 kPa.
TEST_F(CvSelection, SuggestionsCarryDpFlowAndTemperatureFlag)
{
    TestCvList list(&m_Water, 1);
    Select(list, "DN_25", {{"A_1", 2.5}, {"HOT", 2.5}});
    const CSelectedValve* a = Suggestion(list, "A_1");
    const CSelectedValve* hot = Suggestion(list, "HOT");
    // Stops here if either valve was not suggested, because both pointers are dereferenced below.
    ASSERT_TRUE(a && hot);
    EXPECT_NEAR(a->GetDp(), 16000, 1e-6);
    // Compared almost exactly, as the flow is the one given to SelectPipes(), while the Dp above
    // is calculated and gets a tolerance.
    EXPECT_DOUBLE_EQ(a->GetQ(), kM3h);
    EXPECT_FALSE(a->IsFlagSet(CSelectedBase::eTemperature));
    EXPECT_TRUE(hot->IsFlagSet(CSelectedBase::eTemperature)) << "20 degC below its 30 degC";
}

// The window is counted in size entries, not in millimetres. DN 25 is entry 4, so shifts of 0 and
// -2 admit entries 2 to 4, that is DN 15 to DN 25. A shift of 99 gives entries 1 to 7 and the
// lower shift no longer matters. For a DN 10 pipe the upper end is raised to DN 15.
TEST_F(CvSelection, SizeWindowFollowsThePipesAndReachesDn15)
{
    // One Kvs for all sizes: they take the same 16 kPa, so the size window alone decides what is
    // shown.
    const std::vector<std::pair<const char*, double>> all = {
        {"DN_10V", 2.5}, {"DN_15V", 2.5}, {"DN_20V", 2.5}, {"A_1", 2.5}, {"DN_40V", 2.5}};
    struct Case {
        const char* name;
        // Shifts in size entries relative to the pipe; 99 is a special value and not a distance.
        int above, below;
        const char* pipe;
        QStringList shown; // display order: larger size first
    } cases[] = {
        {"defaults: two sizes below the pipe", 0, -2, "DN_25", {"A_1", "DN_20V", "DN_15V"}},
        {"99: three sizes on either side", 99, -1, "DN_25", {"DN_40V", "A_1", "DN_20V", "DN_15V", "DN_10V"}},
        {"a small pipe still reaches DN 15", 0, -2, "DN_10", {"DN_15V", "DN_10V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, c.above);
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShift, c.below);
        TestCvList list(&m_Water, 1);
        EXPECT_EQ(Select(list, c.pipe, all).count, int(c.shown.size()));
        EXPECT_EQ(Shown(list), c.shown);
    }
}

// Checks the order shown, then the keys behind it. DN_20V is alone in its size and therefore
// preferred, which puts it ahead of PRIO2 although PRIO2 is larger.
TEST_F(CvSelection, KeyOrdersPreferredFirstThenSizeThenKvs)
{
    TestCvList list(&m_Water, 1);
    // All at least the least proportional Dp (10 kPa), so none drops.
    Select(list, "DN_25", {{"PRIO2", 2}, {"A_1", 1.6}, {"A_2", 2.5}, {"DN_20V", 2}});
    EXPECT_EQ(Shown(list), (QStringList{"A_2", "A_1", "DN_20V", "PRIO2"}))
        << "the lowest priority of each size first, larger sizes and larger Kvs before";
    EXPECT_EQ(Flagged(list, CSelectedBase::eNotBestPriority), QStringList{"PRIO2"});
    EXPECT_TRUE(Flagged(list, CSelectedBase::eBest).isEmpty()) << "control valves have no best";
    // Recalculates each key from the valve and its flag. The flag says "not best", hence the
    // negation to get the preferred bit.
    for (const auto& [key, s] : list.GetSelected())
        EXPECT_EQ(key, TestCvList::SuggestionKey(*Cv(s->GetIDPtr().ID.toLatin1().constData()),
                                                 !s->IsFlagSet(CSelectedBase::eNotBestPriority)));

    // Packed sort key, then 15 bits of 10 Kvs (truncated, capped), the preferred bit above all.
    CDB_ControlValve* v = Cv("A_1");
    // Can be built once before the loop changes the Kvs, because the packed part does not contain
    // the Kvs.
    CKelPSortKey sk(v);
    const CKelPSortKey::CKelPSKMask mask;
    // Passed without a length; the -1 marks the end.
    const int entries[] = {6, 5, 0x104, 0x103, 0x102, 0x101, 0x100, -1};
    int width = 0;
    // The width is asserted because the layout depends on it: 33 packed bits above 15 Kvs bits
    // fill bits 0 to 47, so the preferred bit is bit 48. The sum stays under 2^53 and fits a
    // double without rounding, which allows the exact comparison below.
    const quint64 packed = sk.GetSortKey64Ordered(&width, &mask, entries);
    ASSERT_EQ(width, 33);
    // 2.5 and 2.57 both give 25, as 25.7 is truncated. 4000 would give 40000 and is capped at
    // 32767, the largest 15-bit value, so it cannot spill into the packed part.
    const struct {
        double Kvs;
        bool preferred;
        quint64 low;
    } keys[] = {{2.5, false, 25}, {2.57, true, 25}, {4000, false, 32767}, {4000, true, 32767}};
    for (const auto& k : keys) {
        v->SetKvs(k.Kvs);
        const quint64 expected = (quint64(k.preferred) << 48) + (packed << 15) + k.low;
        EXPECT_EQ(TestCvList::SuggestionKey(*v, k.preferred), double(expected)) << k.Kvs;
    }
}

// Covers the ways a run ends without suggestions. The order matters: the first call has to come
// before SelectPipes(), since the list keeps its pipes afterwards.
TEST_F(CvSelection, NoPipeNoCandidateOrNoKvsLeaveNothing)
{
    TestCvList list(&m_Water, 1);
    CSortedList cands;
    Candidates(cands, {"A_1", "A_2"});
    bool found = true;
    EXPECT_EQ(list.SelectCv(&cands, found), 0) << "no pipe";
    EXPECT_FALSE(found);
    EXPECT_EQ(Items(cands), (QStringList{"A_1", "A_2"})) << "the candidate list is left as it was";
    list.SelectPipes(m_pSeries, Pipe("DN_25"), kM3h);
    CSortedList empty;
    EXPECT_EQ(list.SelectCv(&empty, found), 0);
    EXPECT_EQ(list.SelectCv(nullptr, found), 0);

    // Not a control valve, and a valve whose Kvs is missing: no part, out of the list.
    Cv("A_1")->SetKvs(-1);
    Cv("A_2")->SetKvs(2.5);
    CSortedList mixed;
    // DN_25 is a size entry and not a valve, put in to show that entries of other types are
    // removed and not just skipped.
    Candidates(mixed, {"DN_25", "A_1", "A_2"});
    EXPECT_EQ(list.SelectCvForKvs(&mixed, 3, found), 1);
    EXPECT_EQ(Items(mixed), QStringList{"A_2"});
    // The Kvs target stays readable after the run, while the Dp target is 0 because this entry
    // point does not use one.
    EXPECT_EQ(list.GetKvsCv(), 3);
    EXPECT_EQ(list.GetDpCv(), 0) << "one target per entry point";
}

// ---------------------------------------------------------------------------------------------
// Pressure-independent control valves

class PicvSelection : public CtrlSelection {
protected:
    // Prepares characteristics that differ in as few values as possible, so each case can trace
    // its result to one of them.
    void SetUp() override
    {
        CtrlSelection::SetUp();
        // Dpmin is Fc; the Kv curves give presetting ratios of about 0.4 (at 12 kPa) and 0.9
        // (at 20 kPa) for 1 m3/h.
        PicvChar("PC_12", 7.07, 12000);
        PicvChar("PC_20", 2.47, 20000);
        PicvChar("PC_10", 5, 10000);
        PicvChar("PC_30", 5, 30000);
        PicvChar("PC_25", 5, 25000);
        // Same values as PC_25 but a separate object, so that valves can be equal in data without
        // sharing a characteristic.
        PicvChar("PC_25B", 5, 25000);
        // Needs a Kv of 2 out of 5 for 1 m3/h at 25 kPa, far below a minimum recommended setting
        // of 3.9 on the scale to 4.
        PicvChar("PC_25REC", 5, 25000, 0.002, 3.9);
        // Its 800 Pa lie just under the 1 kPa minimum of the hiding test.
        PicvChar("PC_800", 50, 800);
        // This pair brackets a flow of 0.0003 m3/s: one ends a hair below it, the other exactly on
        // it, which shows that the limit itself is admitted.
        PicvChar("PC_QLOW", 5, 10000, 0.0003 - 1e-9);
        PicvChar("PC_QEQ", 5, 10000, 0.0003);
        // Fc from its Dpmin curve: -1.
        Read(CatalogueText().Add(QStringLiteral("new:CDB_PICVCharacteristic(PC_CURVE)->\n{\n{\n{\n0\n1\n}\n0\n0\n1\n"
                                                "0\\0.5\n4\\2\n}\n1.5\n20000\n0.0005\n2\n1\\0.0001\\15000\n"
                                                "3\\0.0004\\25000\n}\n")));
    }
    // PICVs: ID, size, characteristic and further keys.
    void Picvs(const std::vector<std::tuple<const char*, const char*, const char*, std::vector<const char*>>>& specs)
    {
        std::vector<ValveSpec> vs;
        // Owns the characteristic lines, since a ValveSpec stores bare pointers; it has to live
        // until Valves() returns.
        std::vector<QByteArray> chars;
        chars.reserve(specs.size());
        for (const auto& [ID, size, ch, more] : specs) {
            chars.push_back(QByteArray("CDB_PIControlValve::PICVCharID=") + ch);
            ValveSpec s{ID, size, more};
            // Added last, so this characteristic wins even if the further keys name one as well.
            s.keys.push_back(chars.back().constData());
            vs.push_back(s);
        }
        Valves("CDB_PIControlValve", "PICTRLVALV_TAB", vs);
    }
    // Sets the pipes anew, runs the selection and returns its count. The caller chooses the
    // starting value of outsideOnly and can leave out left if the remaining candidates are of no
    // interest.
    int Select(CSelectPICVList& list, const char* pipe, const QStringList& IDs, bool& outsideOnly, double q = kM3h,
               QStringList* left = nullptr)
    {
        list.SelectPipes(m_pSeries, Pipe(pipe), q);
        CSortedList cands;
        Candidates(cands, IDs);
        const int n = list.SelectPICv(&cands, outsideOnly);
        if (left)
            *left = Items(cands);
        return n;
    }
};

// Covers what removes a PICV before any ranking: too small a Dpmin, too small a Qmax, a missing
// characteristic or a size outside the window. The flag is set when valves exist in the wider
// window but none was suggested: DN 40 is two sizes above the DN 25 pipe and sets it, DN 80 is
// five above and does not.
TEST_F(PicvSelection, CandidateTestsAndTheWideWindow)
{
    Picvs({{"V800", "DN_25", "PC_800", {}},
           {"QLOW", "DN_25", "PC_QLOW", {}},
           {"QEQ", "DN_25", "PC_QEQ", {}},
           {"V10", "DN_25", "PC_10", {}},
           {"UP2", "DN_40", "PC_10", {}},
           {"UP5", "DN_80", "PC_10", {}},
           {"NOCHAR", "DN_25", "NO_ID", {}}});
    // A control valve of the plain class among the candidates, to show how the PICV selection
    // treats types it does not handle.
    Valves("CDB_ControlValve", "CTRLVALV_TAB", {{"PLAIN", "DN_25", {"CDB_ControlValve::Kvs=4"}}});
    struct Case {
        const char* name;
        int hide;
        double q;
        QStringList candidates;
        QStringList shown;
        bool outsideOnly;
        // In candidate order. PLAIN stays in here, whereas SelectCvForKvs() and SelectBCv() take
        // entries of other types out of the list.
        QStringList left;
    } cases[] = {
        {"PICvHide 1, PICvMinDp 1 kPa: the 800 Pa valve is too large", 1, kM3h, {"V800", "V10"}, {"V10"}, false, {"V10"}},
        {"PICvHide 0 keeps it (Fc 10 kPa sorts first)", 0, kM3h, {"V800", "V10"}, {"V10", "V800"}, false,
         {"V800", "V10"}},
        {"Qmax just below the flow goes, equal to it stays", 0, 0.0003, {"QLOW", "QEQ"}, {"QEQ"}, false, {"QEQ"}},
        {"no characteristic: no Qmax", 0, kM3h, {"NOCHAR", "V10"}, {"V10"}, false, {"V10"}},
        {"two sizes above the window only: none, the flag", 1, kM3h, {"UP2"}, {}, true, {}},
        {"beyond the wide window: none, no flag", 1, kM3h, {"UP5"}, {}, false, {}},
        {"a suggestion clears the flag", 1, kM3h, {"UP2", "V10"}, {"V10"}, false, {"V10"}},
        {"a valve in the wide window after a suggestion leaves it clear", 1, kM3h, {"V10", "UP2"}, {"V10"}, false, {"V10"}},
        {"other valves stay in the list and take no part", 1, kM3h, {"PLAIN", "V10"}, {"V10"}, false, {"PLAIN", "V10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, as the cases switch between 0 and 1.
        TechParams()->SetValue(CDS_TechnicalParameter::ePICvHide, c.hide);
        TestPicvList list(&m_Water, 1);
        // Starts as the opposite of the expected value, so a call that leaves it unwritten fails
        // the case.
        bool outsideOnly = !c.outsideOnly;
        QStringList left;
        EXPECT_EQ(Select(list, "DN_25", c.candidates, outsideOnly, c.q, &left), int(c.shown.size()));
        EXPECT_EQ(Shown(list), c.shown);
        EXPECT_EQ(outsideOnly, c.outsideOnly);
        EXPECT_EQ(left, c.left);
    }
}

// The ranking trades size, Dpmin and opening against each other. A smaller valve wins at 25
// against 20 kPa but loses at 30 against 10 kPa; at equal size the one opened 0.9 wins over the
// one opened 0.4 despite its higher Dpmin. The family FAM_LQV-RNP has exceptions in which the
// larger valve is kept.
TEST_F(PicvSelection, BestWeighsDpminAndOpeningWithinTheMargin)
{
    Picvs({{"S25_12", "DN_25", "PC_12", {}},
           {"S25_20", "DN_25", "PC_20", {}},
           {"S25_10", "DN_25", "PC_10", {}},
           {"S20_30", "DN_20", "PC_30", {}},
           {"S25_20P2", "DN_25", "PC_20", {"CDB_Product::PriorityLevel=2"}},
           {"S20_25", "DN_20", "PC_25", {}},
           {"L25", "DN_25", "PC_25", {"CDB_Product::FamilyID=FAM_LQV-RNP"}},
           {"L20", "DN_20", "PC_25", {"CDB_Product::FamilyID=FAM_LQV-RNP"}},
           {"L20B", "DN_20", "PC_25B", {"CDB_Product::FamilyID=FAM_LQV-RNP"}},
           {"L20REC", "DN_20", "PC_25REC", {"CDB_Product::FamilyID=FAM_LQV-RNP"}},
           {"S25_25", "DN_25", "PC_25", {}},
           {"S25_25P2", "DN_25", "PC_25", {"CDB_Product::PriorityLevel=2"}}});
    // Gives both an explicit priority 1, so they compete with each other as equals and S25_12
    // comes before the priority 2 of S25_20P2.
    Get<CDB_KelProduct>("S25_20")->SetPriorityLevel(1);
    Get<CDB_KelProduct>("S25_12")->SetPriorityLevel(1);
    struct Case {
        const char* name;
        QStringList candidates;
        // In alphabetical order, and possibly more than one: S25_25P2 does not compete because of
        // its priority, yet is marked for having the size and Dpmin of the winner.
        QStringList best;
    } cases[] = {
        {"same size, 12 and 20 kPa, ratios 0.4 and 0.9: the further opened", {"S25_12", "S25_20"}, {"S25_20"}},
        {"a smaller one at 30 kPa does not beat 10 kPa", {"S25_10", "S20_30"}, {"S25_10"}},
        {"a smaller one within the margin wins", {"S25_20", "S20_25"}, {"S20_25"}},
        {"FAM_LQV-RNP sharing a characteristic: the larger stays", {"L25", "L20"}, {"L25"}},
        {"FAM_LQV-RNP with its own characteristic: the smaller wins", {"L25", "L20B"}, {"L20B"}},
        {"FAM_LQV-RNP preset below its minimum recommended setting: the larger stays", {"L25", "L20REC"}, {"L25"}},
        {"only the lowest priority of a size competes", {"S25_12", "S25_20P2"}, {"S25_12"}},
        {"every suggestion at the best size and Dpmin is marked", {"S25_25", "S25_25P2"}, {"S25_25", "S25_25P2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPicvList list(&m_Water, 1);
        bool outsideOnly = true;
        // Every candidate has to be suggested, otherwise a valve could be best just because its
        // rival was missing.
        ASSERT_EQ(Select(list, "DN_25", c.candidates, outsideOnly), int(c.candidates.size()));
        QStringList best = Flagged(list, CSelectedBase::eBest);
        best.sort();
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(list.GetSelectedTemp().size(), list.GetSelected().size()) << "the temporary map still refers";
    }
    // The values behind the choice.
    TestPicvList list(&m_Water, 1);
    bool outsideOnly = true;
    Select(list, "DN_25", {"S25_12", "S25_20"}, outsideOnly);
    const CSelectedValve* a = Suggestion(list, "S25_12");
    const CSelectedValve* b = Suggestion(list, "S25_20");
    ASSERT_TRUE(a && b);
    // Value 1 of a PICV suggestion is its Dpmin in Pa, here the Fc of the characteristic.
    EXPECT_NEAR(a->GetValue1(), 12000, 0.01);
    EXPECT_NEAR(b->GetValue1(), 20000, 0.01);
    // Settings run up to 4, so the quotient is the opening: S25_12 is set below 2 and S25_20 above
    // 3.2, the difference that decides the first case.
    EXPECT_LT(a->GetSetting() / 4, 0.5);
    EXPECT_GT(b->GetSetting() / 4, 0.8);
    EXPECT_DOUBLE_EQ(a->GetQ(), kM3h);
}

// Compares the key with the plain packed sort key. They may differ in the 8-bit field that holds
// the Fc, which is 12 for 12000 Pa and 0 for the curve characteristic with its Fc of -1.
TEST_F(PicvSelection, KeyCarriesFcInKilopascal)
{
    Picvs({{"F12", "DN_25", "PC_12", {}}, {"FCURVE", "DN_25", "PC_CURVE", {}}, {"F30", "DN_20", "PC_30", {}}});
    const int entries[] = {0x105, 0x107, 6, 0x100, 0, 0x104, 0x103, 0x102, 0x101, -1};
    const CKelPSortKey::CKelPSKMask mask;
    const struct {
        const char* ID;
        quint64 fc;
    } cases[] = {{"F12", 12}, {"FCURVE", 0}, {"F30", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        auto* p = Get<CDB_KelProduct>(c.ID);
        CKelPSortKey sk(p);
        const auto packed = quint64(sk.GetSortKeyOrdered(&mask, entries));
        // The key is converted back to an integer, since single bits are examined.
        const auto key = quint64(TestPicvList::SuggestionKey(*p));
        // PN 4, version 6, connection 6 and body material 4 bits: the Fc field starts at bit 20.
        EXPECT_EQ((key >> 20) & 0xFF, c.fc);
        // Masks the Fc field out on both sides: all other bits must equal those of the ordinary
        // sort key.
        EXPECT_EQ(key & ~(quint64(0xFF) << 20), packed & ~(quint64(0xFF) << 20));
    }
    TestPicvList list(&m_Water, 1);
    bool outsideOnly = true;
    Select(list, "DN_25", {"F12", "F30"}, outsideOnly);
    EXPECT_EQ(Shown(list), (QStringList{"F12", "F30"})) << "the larger size first";
}

// The first call must precede SelectPipes() to meet a list without pipes. It clears the flag and
// leaves the candidates alone, so the same cands can serve the later run.
TEST_F(PicvSelection, NoPipeOrNoCandidateListGivesNothing)
{
    Picvs({{"V10", "DN_25", "PC_10", {}}});
    TestPicvList list(&m_Water, 1);
    CSortedList cands;
    Candidates(cands, {"V10"});
    bool outsideOnly = true;
    EXPECT_EQ(list.SelectPICv(&cands, outsideOnly), 0);
    EXPECT_FALSE(outsideOnly);
    EXPECT_EQ(Items(cands), QStringList{"V10"});
    list.SelectPipes(m_pSeries, Pipe("DN_25"), kM3h);
    EXPECT_EQ(list.SelectPICv(nullptr, outsideOnly), 0);
    // A second run without new pipes adds its own suggestion; each is owned once.
    EXPECT_EQ(list.SelectPICv(&cands, outsideOnly), 1);
    CSortedList again;
    Candidates(again, {"V10"});
    // The count covers the suggestions of both runs, while the temporary map checked next has a
    // single entry. After a first run the two sizes are equal, as the test of the best valve
    // checks.
    EXPECT_EQ(list.SelectPICv(&again, outsideOnly), 2);
    EXPECT_EQ(list.GetSelectedTemp().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Balancing-and-control valves

class BcvSelection : public CtrlSelection {
protected:
    // Gives each valve a characteristic named after its largest Kv, as that value decides the Dp
    // fully open and thereby most of the results.
    void SetUp() override
    {
        CtrlSelection::SetUp();
        CatalogueText t;
        // Kv 0.1 at setting 0 to the maximum at setting 4.
        t.ValveChar("VC_2", {"0\\0.1", "4\\2"});
        t.ValveChar("VC_4", {"0\\0.1", "4\\4"});
        t.ValveChar("VC_4REC", {"0\\0.1", "4\\4"}, 0, 3.5);
        // The largest Kv is 1 / sqrt(0.14), so 1 m3/h takes 14 kPa fully open.
        t.ValveChar("VC_14K", {"0\\0.1", "4\\2.6726124191242437"});
        t.ValveChar("VC_16", {"0\\0.1", "4\\1.6"});
        t.ValveChar("VC_25", {"0\\0.1", "4\\2.5"});
        // Equals 36000 / 4096 and is exactly representable in binary, which a distance of exactly
        // 0 depends on.
        t.ValveChar("VC_EXACT", {"0\\0.1", "4\\8.7890625"});
        Read(t);
        const std::vector<std::pair<const char*, const char*>> valves = {
            {"B2", "VC_2"},     {"B4", "VC_4"},   {"B4REC", "VC_4REC"}, {"B14K", "VC_14K"},
            {"B16", "VC_16"},   {"B16B", "VC_16"}, {"B25", "VC_25"},     {"BEXACT", "VC_EXACT"}};
        std::vector<ValveSpec> specs;
        // Keeps the characteristic lines alive until Valves() has read them; the specs point into
        // these arrays.
        std::vector<QByteArray> keys;
        keys.reserve(valves.size());
        for (const auto& [ID, ch] : valves) {
            keys.push_back(QByteArray("CDB_RegulatingValve::CharactID=") + ch);
            specs.push_back({ID, "DN_25", {keys.back().constData()}});
        }
        // Shares its characteristic with B2, so the two differ in the type of control alone.
        specs.push_back({"BONOFF", "DN_25", {"CDB_RegulatingValve::CharactID=VC_2", "CDB_ControlValve::CtrlPropID=CP_ONOFF"}});
        specs.push_back({"BNOPROPS", "DN_25", {"CDB_RegulatingValve::CharactID=VC_2", "CDB_ControlValve::CtrlPropID=NO_ID"}});
        specs.push_back({"BP2", "DN_25", {"CDB_RegulatingValve::CharactID=VC_25", "CDB_Product::PriorityLevel=2"}});
        // This and B25R repeat the Kv values of B16 and B25 with the control property that asks
        // for 80 % of the Kvs.
        specs.push_back({"B16R", "DN_25", {"CDB_RegulatingValve::CharactID=VC_16", "CDB_ControlValve::CtrlPropID=CP_PROP2"}});
        specs.push_back({"B25R", "DN_25", {"CDB_RegulatingValve::CharactID=VC_25", "CDB_ControlValve::CtrlPropID=CP_PROP2"}});
        // DN 50 is three sizes above the DN 25 pipe and so outside the window.
        specs.push_back({"BFAR", "DN_50", {"CDB_RegulatingValve::CharactID=VC_2"}});
        specs.push_back({"BNOCHAR", "DN_25", {"CDB_RegulatingValve::CharactID=NO_ID"}});
        // These are objects of the plain control valve class; the table and the regulating
        // characteristic set them apart from those of CvSelection.
        Valves("CDB_ControlValve", "BALCTRLVALV_TAB", specs);
    }
    // Always selects with a DN 25 pipe and without admitting proportional valves for on-off. The
    // control type is -1 for any, 0 for proportional and 1 for on-off, which is not the numbering
    // of the catalogue's control codes.
    int Select(CSelectBCVList& list, const QStringList& IDs, bool& noneInWindow, int ctrlType, double Dp,
               double q = kM3h, QStringList* left = nullptr)
    {
        list.SelectPipes(m_pSeries, Pipe("DN_25"), q);
        CSortedList cands;
        Candidates(cands, IDs);
        const int n = list.SelectBCv(&cands, noneInWindow, ctrlType, false, Dp);
        if (left)
            *left = Items(cands);
        return n;
    }
    // Expected Dp of a fully open valve: 25 kPa for a Kv of 2 and 6.25 kPa for 4 at 1 m3/h.
    double DpAt(double Kv, double q = kM3h) const { return CalcDpFromQKv(q, Kv, m_Water.GetDens()); }
};

// The bits the evaluation decides.
constexpr quint32 kBcvEvaluationBits = 0x03CA;

// Follows one valve at a time through the evaluation. Without a wanted Dp the list takes 2 kPa for
// on-off and 10 kPa for proportional control. A valve that already takes more than that fully open
// cannot be set lower: B14K takes 14 kPa and misses a wanted 10 kPa. One that takes less is
// throttled: B2 takes 25 kPa open and is closed a little to reach 30 kPa.
TEST_F(BcvSelection, SettingDpAndFlagsOfEachValve)
{
    struct Case {
        const char* name;
        const char* valve;
        int ctrlType;
        bool relaxed;      // on-off admits proportional valves
        double Dp;         // wanted, -1 none
        double dpAfter;    // the list's Dp after the run
        double setting;    // NAN: not checked
        double DpResult;
        // Combined bits: B4 takes 6.25 kPa fully open, under the 10 kPa, but more than that half
        // open, hence 0x0200 alone. BEXACT with about 1.3 kPa fully open stays below in both
        // positions and gets 0x0100 as well.
        quint32 flags;
    } cases[] = {
        {"on-off without Dp: 2 kPa, passed fully open", "BONOFF", 1, false, -1, 2000, 4, DpAt(2), 0x0080},
        {"on-off: 6.25 kPa fully open is enough", "B4", 1, true, -1, 2000, 4, DpAt(4), 0x0080},
        {"proportional without Dp: set to 10 kPa", "B4", 0, false, -1, 10000, NAN, 10000, 0x0200},
        {"Dp 10 kPa, 14 kPa fully open: fully open and unreachable", "B14K", 0, false, 10000, 10000, 4, 14000, 0x0082},
        {"Dp 30 kPa reached", "B2", 0, false, 30000, 30000, NAN, 30000, 0},
        {"below the minimum recommended setting", "B4REC", 0, false, -1, 10000, NAN, 10000, 0x0240},
        {"fully and half open below the least Dp", "BEXACT", 0, false, -1, 10000, NAN, 10000, 0x0300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectBCVList list(&m_Water, 1);
        bool noneInWindow = true;
        // Calls the list directly, because the helper Select() fixes the relaxed argument to
        // false.
        list.SelectPipes(m_pSeries, Pipe("DN_25"), kM3h);
        CSortedList cands;
        Candidates(cands, {QString::fromLatin1(c.valve)});
        ASSERT_EQ(list.SelectBCv(&cands, noneInWindow, c.ctrlType, c.relaxed, c.Dp), 1);
        EXPECT_FALSE(noneInWindow);
        const CSelectedValve* s = Suggestion(list, c.valve);
        ASSERT_TRUE(s);
        EXPECT_EQ(list.GetDpBCv(), c.dpAfter);
        // NAN marks a setting that is not checked. It compares unequal to everything, itself
        // included, so isnan() is needed.
        if (!std::isnan(c.setting)) {
            EXPECT_NEAR(s->GetSetting(), c.setting, 1e-9);
        }
        EXPECT_NEAR(s->GetDp(), c.DpResult, c.DpResult * 1e-6);
        // Other bits, such as those set by the ranking, are left out of the comparison.
        EXPECT_EQ(s->GetFlags() & kBcvEvaluationBits, c.flags) << std::hex << s->GetFlags();
    }
}

TEST_F(BcvSelection, SmallestKvsAboveTheNeededKvWins)
{
    // 1.5 needed at 10 kPa.
    const double q = CalcQFromKvDp(1.5, 10000, 1000);
    struct Case {
        const char* name;
        QStringList candidates;
        double Dp;
        QStringList best;
    } cases[] = {
        {"1.6 and 2.5 for 1.5 without Dp: 1.6", {"B25", "B16"}, -1, {"B16"}},
        {"equal distances are all marked", {"B16", "B16B", "B25"}, -1, {"B16", "B16B"}},
        {"with Dp and the 0.8 factor 1.6 competes only as smaller with little Dp fully open", {"B25R", "B16R"}, 10000,
         {"B16R"}},
        {"without a larger one before it 1.6 does not compete at 0.8", {"B16R"}, 10000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectBCVList list(&m_Water, 1);
        bool noneInWindow = true;
        // Control type -1 keeps that filter out of the way; all candidates must be suggested for
        // the comparison to mean anything.
        ASSERT_EQ(Select(list, c.candidates, noneInWindow, -1, c.Dp, q), int(c.candidates.size()));
        QStringList best = Flagged(list, CSelectedBase::eBest);
        best.sort();
        EXPECT_EQ(best, c.best);
    }
    // A best distance of exactly 0 marks the competitor only, not a suggestion that never
    // competed (priority 2 of its size) and kept its distance of 0.
    const double qExact = 1.0 / 4096; // 36000 q = 8.7890625 exactly; at 1000 Pa and 1000 kg/m3 the Kv needed
    CSelectBCVList list(&m_Water, 1);
    bool noneInWindow = true;
    ASSERT_EQ(Select(list, {"BEXACT", "BP2"}, noneInWindow, -1, 1000, qExact), 2);
    // Precondition of the checks below: if rounding made this distance other than 0, they would no
    // longer test the confusion with a distance that was not set.
    ASSERT_EQ(Suggestion(list, "BEXACT")->GetDistance(), 0);
    EXPECT_EQ(Flagged(list, CSelectedBase::eBest), QStringList{"BEXACT"});
    EXPECT_EQ(Flagged(list, CSelectedBase::eNotBestPriority), QStringList{"BP2"});
}

// Shows what is filtered before the evaluation. A valve without control properties passes while
// any type will do, but not once a type is requested, as nothing shows that it matches.
TEST_F(BcvSelection, ControlTypeWindowAndMissingValuesDecideWhatIsSuggested)
{
    struct Case {
        const char* name;
        QStringList candidates;
        int ctrlType;
        QStringList shown;
        bool noneInWindow;
    } cases[] = {
        {"any control type admits a valve without control properties", {"BNOPROPS", "B2"}, -1, {"B2", "BNOPROPS"}, false},
        {"a requested type removes it", {"BNOPROPS", "B2"}, 0, {"B2"}, false},
        {"on-off removes the proportional one", {"BONOFF", "B2"}, 1, {"BONOFF"}, false},
        {"no characteristic, not a control valve", {"BNOCHAR", "DN_25", "B2"}, -1, {"B2"}, false},
        {"all outside the window: the flag", {"BFAR"}, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectBCVList list(&m_Water, 1);
        // Starts as the opposite of the expected value, so that the call has to write it.
        bool noneInWindow = !c.noneInWindow;
        QStringList left;
        EXPECT_EQ(Select(list, c.candidates, noneInWindow, c.ctrlType, -1, kM3h, &left), int(c.shown.size()));
        QStringList shown = Shown(list);
        shown.sort();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(noneInWindow, c.noneInWindow);
        left.sort();
        EXPECT_EQ(left, c.shown) << "what is not suggested leaves the candidate list";
    }
    // No pipe: nothing, the list kept, the flag false; Clean resets the request.
    CSelectBCVList list(&m_Water, 1);
    CSortedList cands;
    Candidates(cands, {"B2"});
    bool noneInWindow = true;
    // Returns early for want of a pipe, yet the requested control type is already stored, as the
    // check below shows.
    EXPECT_EQ(list.SelectBCv(&cands, noneInWindow, 1, true, 5000), 0);
    EXPECT_FALSE(noneInWindow);
    EXPECT_EQ(Items(cands), QStringList{"B2"});
    EXPECT_EQ(list.GetCtrlTypeBCv(), 1);
    // Resets control type and Dp to "no request"; in CSelectCVList, by contrast, Clean() keeps the
    // Dp found.
    list.Clean();
    EXPECT_EQ(list.GetCtrlTypeBCv(), -1);
    EXPECT_EQ(list.GetDpBCv(), 0);
}
} // namespace
