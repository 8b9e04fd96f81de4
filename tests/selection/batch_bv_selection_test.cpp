// Batch selection: the entry step and its result codes, the size window, the two size
// restrictions, matching by relaxation, the balancing-valve kind's evaluation and choice, and a
// row on the shipped catalogue.

#include "selection/batchselectbv.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "core/hydraulics.h"
#include "selection/batchselcriteria.h"
#include "selection/indselpipes.h"
#include "selection_support.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

namespace {
// The size key expected of a product whose size reference is NO_ID.
constexpr int kNoSize = -1;

// A list whose steps the tests reach.
class TestBvList : public CBatchSelectBvList {
public:
    using CBatchSelectBvList::CBatchSelectBvList;
    using CBatchSelectBvList::EvaluateSets;
    using CBatchSelectBvList::EvaluateValves;
    using CBatchSelectBvList::Group;
    using CBatchSelectBvList::KeyMap;
    using CBatchSelectBvList::RestrictByWidening;
    using CBatchSelectBvList::RestrictToExactBounds;
    using CBatchSelectBvList::SizeMap;
    // The inputs an evaluation reads, as the entry step leaves them.
    void Prepare(double q, double Dp)
    {
        // Flow in m3/s and Dp in Pa. The step that puts "ValvMinDp" in for a missing Dp does not
        // run here, so a test of a row without Dp passes the 3000 itself.
        m_dFlow = q;
        m_dDp = Dp;
    }
};

// The batch sizes and eleven more keys up to 20 (DN 15 = 2, DN 50 = 7); two families of balancing
// valves; valves added by each test with characteristics made for the Dps the test needs.
class BatchBv : public BatchSelection {
protected:
    void SetUp() override
    {
        BatchSelection::SetUp();
        CatalogueText t;
        // Adds the keys 10 to 20, so the table ends at 20 and a size window can run into its upper
        // end.
        for (int k = 10; k <= 20; ++k) {
            const QByteArray ID = "DN_K" + QByteArray::number(k);
            t.Entry(ID.constData(), "DN_TAB", ID.constData(), QByteArray::number(k).constData());
        }
        t.Table("RVTYPE_TAB").Entry("RVTYPE_BV", "RVTYPE_TAB", "BV", "1").Entry("RVTYPE_CS", "RVTYPE_TAB", "CS", "2");
        t.Entry("RVTYPE_FO", "RVTYPE_TAB", "FO", "3");
        t.Entry("FAM_A", "FAMILY_TAB", "A", "10", "RVTYPE_BV").Entry("FAM_B", "FAMILY_TAB", "B", "11", "RVTYPE_BV");
        t.Table("REGVALV_TAB");
        Read(t);
        // Both size groups start with the same type and connection; tests that need them to differ
        // change the fields afterwards.
        m_Criteria.Below65.TypeID = m_Criteria.Above50.TypeID = QStringLiteral("RVTYPE_BV");
        m_Criteria.Below65.ConnectID = m_Criteria.Above50.ConnectID = QStringLiteral("CONN_T");
    }

    // A product of REGVALV_TAB; family and characteristic may be empty.
    CDB_KelProduct* Valve(const char* ID, const char* size, const char* charID, const char* family = "",
                          const char* cls = "CDB_RegulatingValve", const char* type = "RVTYPE_BV",
                          const char* extra = "CDB_HydroThing::Tmax=120")
    {
        const QByteArray typeKey = QByteArray("CDB_Product::TypeID=") + type;
        const QByteArray sizeKey = QByteArray("CDB_KelProduct::SizeID=") + size;
        // An empty argument becomes NO_ID, so the product refers to no family; the same holds for
        // the characteristic below.
        const QByteArray famKey = QByteArray("CDB_Product::FamilyID=") + (*family ? family : "NO_ID");
        // The class decides which property takes the curve: CharactID for a regulating valve,
        // DrvCurveID for the others, here the commissioning sets.
        const QByteArray charKey = QByteArray(cls) + (QByteArray(cls) == "CDB_RegulatingValve"
                                                          ? "::CharactID="
                                                          : "::DrvCurveID=") + (*charID ? charID : "NO_ID");
        CatalogueText t;
        // The named arrays above must live until Object has read their pointers. An extra property
        // given by the caller takes the place of the default Tmax line.
        t.Object(cls, ID, "REGVALV_TAB",
                 {typeKey.constData(), sizeKey.constData(), famKey.constData(), charKey.constData(),
                  "CDB_HydroThing::Pmax=0\\1600000", "CDB_KelProduct::ConnectID=CONN_T", extra});
        Read(t);
        return Get<CDB_KelProduct>(ID);
    }
    // One row through the ribbon's pipe of that size (none: every pipe of the series).
    int Row(CBatchSelectBvList& list, double m3h, double Dp, const QStringList& candidates, const char* pipe = "DN_25")
    {
        // A pipe in the ribbon fixes the row's pipe; with null the selection goes through the
        // series.
        m_Ribbon.pipe = pipe ? Pipe(pipe) : nullptr;
        CSortedList c;
        Candidates(c, candidates);
        // No candidates are passed as a null list, not as an empty one. The flow is given in m3/h
        // and converted here.
        return list.SelectBv(m3h * kM3h, Dp, &m_Criteria, candidates.isEmpty() ? nullptr : &c);
    }
};

TEST_F(BatchBv, EntryStepRefusesBadRowsAndTakesTheRowsPipe)
{
    // At 1 m3/h this characteristic takes from 2 kPa fully open up to 50 kPa at its smallest
    // opening, so both the 10 kPa of the rows and the 3 kPa used without Dp have a setting.
    Char("VC", KvFor(50000), KvFor(2000));
    Valve("BV_25", "DN_25", "VC");
    // A comparison with NaN is false, so a test for "zero or less" alone would let such a flow
    // pass; it has a case of its own below.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double m3h;
        bool criteria;
        bool series;
        int result;
        bool pipe;
    } cases[] = {
        {"flow 0", 0, true, true, CBatchSelectBaseList::eBadInput, false},
        {"negative flow", -1, true, true, CBatchSelectBaseList::eBadInput, false},
        {"flow not a number", nan, true, true, CBatchSelectBaseList::eBadInput, false},
        {"no criteria record", 1, false, true, CBatchSelectBaseList::eBadInput, false},
        {"no series in the ribbon", 1, true, false, CBatchSelectBaseList::eNoPipe, false},
        {"a valve for the row", 1, true, true, CBatchSelectBaseList::eChosen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Ribbon.series = c.series ? m_pSeries : nullptr;
        // The pipe is set in each case, also where the series is missing: a pipe without its
        // series still ends in eNoPipe.
        m_Ribbon.pipe = Pipe("DN_25");
        CBatchSelectBvList list(&m_Water, 1);
        CSortedList cands;
        Candidates(cands, {"BV_25"});
        EXPECT_EQ(list.SelectBv(c.m3h * kM3h, 10000, c.criteria ? &m_Criteria : nullptr, &cands), c.result);
        EXPECT_EQ(list.GetPipe() != nullptr, c.pipe);
        EXPECT_EQ(list.GetBestProduct() != nullptr, c.result == CBatchSelectBaseList::eChosen);
        // Bad input is turned away before any pipe is looked at, whereas a missing series is found
        // out only by the pipe step.
        if (c.result == CBatchSelectBaseList::eBadInput) {
            EXPECT_TRUE(list.GetPipes().empty()) << "no pipe selection for a refused row";
        }
    }

    // A flow no pipe carries within the limits: the best rejected pipe is the row's pipe.
    m_Ribbon.series = m_pSeries;
    CBatchSelectBvList list(&m_Water, 1);
    // 100 m3/h is too much for the pipes of the series. The result is masked because only the
    // no-pipe bit matters here, not whether a valve is found for such a flow.
    EXPECT_EQ(Row(list, 100, 10000, {"BV_25"}, nullptr) & CBatchSelectBaseList::eNoPipe, 0);
    EXPECT_EQ(list.GetBestPipe(), nullptr);
    ASSERT_NE(list.GetPipe(), nullptr);
    // GetBestPipe stays null as no pipe passed, while GetPipe gives the first entry of the ordered
    // pipe map, the least bad of the rejected ones.
    EXPECT_EQ(list.GetPipe(), list.GetPipes().begin()->second.GetpPipe());

    // A Dp that is no number is no Dp: the row runs with "ValvMinDp", which the valve takes.
    for (double Dp : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -5.0}) {
        CBatchSelectBvList noDp(&m_Water, 1);
        EXPECT_EQ(Row(noDp, 1, Dp, {"BV_25"}), CBatchSelectBaseList::eChosen) << Dp;
        // Unlike a bad flow, a bad Dp does not refuse the row: NaN, infinity and a negative value
        // all end in the same 3000 Pa.
        EXPECT_DOUBLE_EQ(noDp.GetRowDp(), 3000) << Dp;
    }

    // A series without a selectable pipe.
    m_Ribbon.series = AddSeries("EMPTY");
    CBatchSelectBvList empty(&m_Water, 1);
    EXPECT_EQ(Row(empty, 1, 10000, {"BV_25"}, nullptr), CBatchSelectBaseList::eNoPipe);
}

TEST_F(BatchBv, SizeWindowFollowsTheShiftsAndStaysInsideTheSizeTable)
{
    Char("VC", KvFor(50000), KvFor(2000));
    Valve("BV_25", "DN_25", "VC");
    struct Case {
        const char* name;
        int above, below;
        const char* pipe;
        int highest, lowest;
    } cases[] = {
        {"99: three sizes either side", 99, 0, "DN_65", 11, 5},
        {"0 and -2", 0, -2, "DN_65", 8, 6},
        {"Lowest raised to 1", 0, -4, "DN_20", 3, 1},
        {"Highest raised to the key of DN 15", 0, -2, "DN_10", 2, 1},
        {"Highest capped at the number of sizes", 15, 0, "DN_80", 20, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Size keys: DN 10 = 1, DN 20 = 3, DN 65 = 8, DN 80 = 9. An upper shift of 99 gives 8 + 3
        // = 11 and 8 - 3 = 5, whatever the lower shift says. With 0 and -4, DN 20 gives 3 and 3 -
        // 4 = -1, raised to 1. With 15, DN 80 gives 24, capped at 20.
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, c.above);
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShift, c.below);
        CBatchSelectBvList list(&m_Water, 1);
        // The result is left unread: the window depends on the pipe and the shifts, not on a valve
        // being found.
        Row(list, 1, 10000, {"BV_25"}, c.pipe);
        int highest = 0, lowest = 0;
        ASSERT_TRUE(list.GetSizeRange(highest, lowest));
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(lowest, c.lowest);
    }
    CBatchSelectBvList fresh(&m_Water, 1);
    // Values no window can have, so a write by the refused call would show.
    int highest = -7, lowest = -7;
    EXPECT_FALSE(fresh.GetSizeRange(highest, lowest)) << "no pipe before the first run";
    EXPECT_EQ(highest, -7);
}

TEST_F(BatchBv, MissingCatalogueReferencesEndTheRowWithoutSuggestion)
{
    Char("VC", KvFor(50000), KvFor(2000));
    Valve("BV_25", "DN_25", "VC");
    struct Case {
        const char* name;
        const char* table;
        const char* entry;
    } cases[] = {
        {"no DN_50", "DN_TAB", "DN_50"},
        {"no DN_15", "DN_TAB", "DN_15"},
        {"no scheme 2WD_BV3", "CIRCSCHEME_TAB", "2WD_BV3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is fetched before it is removed so that it can be put back below; each case
        // then runs with one reference missing.
        IDPTR entry = m_DB.Get(QString::fromLatin1(c.entry));
        Tab(c.table)->Remove(entry);
        {
            // The inner block ends the list before the entry returns to its table. The row has its
            // pipe at this point, so the answer is eNoSuggestion and not eNoPipe.
            CBatchSelectBvList list(&m_Water, 1);
            EXPECT_EQ(Row(list, 1, 10000, {"BV_25"}), CBatchSelectBaseList::eNoSuggestion);
            EXPECT_EQ(list.GetCount(), 0);
        }
        Tab(c.table)->Insert(entry, false);
    }
}

TEST_F(BatchBv, ExactBoundsKeepTheWindowOrTheNearestSizes)
{
    struct Case {
        std::vector<int> sizes;
        std::vector<int> kept;
    } cases[] = {
        {{3, 5, 9}, {5}},   {{3, 8, 9}, {3, 8}}, {{9, 9, 11}, {9, 9}},
        {{2, 3}, {}},       {{3, 6, 9}, {3, 6, 9}}, {{}, {}},
    };
    // What counts is a size exactly at a bound. With 5 present, {3, 5, 9} shrinks to {5}; with
    // only 8 present, 3 stays as the nearest below and 9 goes. {3, 6, 9} has neither bound and is
    // left whole, although 6 lies inside. Sizes all above leave the smallest of them, sizes all
    // below leave nothing.
    for (const Case& c : cases) {
        TestBvList::SizeMap m;
        // The restriction works on the keys alone, so the products may be null. Equal sizes are
        // separate entries, as the two nines show.
        for (int s : c.sizes)
            m.emplace(s, nullptr);
        TestBvList::RestrictToExactBounds(m, 5, 8);
        std::vector<int> kept;
        for (const auto& [s, p] : m)
            kept.push_back(s);
        EXPECT_EQ(kept, c.kept) << "sizes " << ::testing::PrintToString(c.sizes);
    }
}

TEST_F(BatchBv, WideningKeepsTheWindowOrTheNearestSizesAroundIt)
{
    for (const char* size : {"DN_15", "DN_20", "DN_32", "DN_40", "DN_65", "DN_80"})
        Valve(QByteArray("W_").append(size).constData(), size, "");
    Valve("W_NOSIZE", "NO_ID", "");
    struct Case {
        std::vector<const char*> products; // in map order
        std::vector<int> kept;
    } cases[] = {
        // Keys 2, 3, 5, 6, 8, 9; window [5, 8].
        {{"W_DN_15", "W_DN_20", "W_DN_80"}, {3, 9}},
        {{"W_DN_15", "W_DN_40", "W_DN_80"}, {6}},
        {{"W_DN_32", "W_DN_65", "W_DN_20"}, {5, 8}},
        {{"W_DN_15"}, {2}},
        {{"W_NOSIZE"}, {kNoSize}},
        {{"W_NOSIZE", "W_DN_40"}, {6}},
    };
    // Unlike the exact bounds, a size anywhere inside [5, 8] is enough here: {2, 6, 9} leaves 6.
    // With none inside, the nearest on each side stays, so {2, 3, 9} leaves 3 and 9. A product
    // without size survives only when nothing else is there.
    for (const Case& c : cases) {
        TestBvList list(&m_Water, 1);
        TestBvList::KeyMap m;
        double key = 0;
        for (const char* ID : c.products) {
            // Made with new and not deleted here: the entries that are kept pass into the list's
            // suggestions, which the last check counts.
            auto* s = new CSelectedValve;
            s->Init(m_DB.Get(QString::fromLatin1(ID)));
            // The rising key keeps the products in the order written in the case.
            m.emplace(key++, s);
        }
        EXPECT_EQ(list.RestrictByWidening(m, 5, 8), !c.kept.empty());
        std::vector<int> kept;
        for (const auto& [k, s] : m)
            kept.push_back(dynamic_cast<CDB_KelProduct*>(s->GetIDPtr().MP)->GetSizeKey());
        EXPECT_EQ(kept, c.kept) << c.products.front();
        EXPECT_EQ(list.GetSuggestions().size(), c.kept.size()) << "the list owns what it kept";
    }
}

TEST_F(BatchBv, CriteriaMatchLevelByLevelWithTheKeysOfTheProductsSizeGroup)
{
    // Every valve fits the row (Dp 10 kPa, 2 kPa fully open) and only the criteria decide.
    Char("VC", KvFor(50000), KvFor(2000));
    // These valves name no PN, so asking for PN_25 fails the first level for a reason that has
    // nothing to do with the family.
    Valve("NOFAM_25", "DN_25", "VC");
    Valve("FAM_A_25", "DN_25", "VC", "FAM_A");
    Valve("FAM_B_65", "DN_65", "VC", "FAM_B");
    struct Case {
        const char* name;
        QStringList candidates;
        const char* pipe;
        const char* smallFamily;
        const char* largeFamily;
        const char* PN;
        int result;
        const char* best;
    } cases[] = {
        {"an empty family matches only products without one", {"FAM_A_25", "NOFAM_25"}, "DN_25", "", "", "", 2,
         "NOFAM_25"},
        {"a family the product has", {"NOFAM_25", "FAM_A_25"}, "DN_25", "FAM_A", "", "", 2, "FAM_A_25"},
        {"another family: only the last level, type alone", {"FAM_A_25"}, "DN_25", "", "", "", 0x0A, "FAM_A_25"},
        {"another PN: the second level", {"FAM_A_25"}, "DN_25", "FAM_A", "", "PN_25", 0x0A, "FAM_A_25"},
        {"DN 65 in a DN 50 row: the large-size criteria", {"FAM_B_65"}, "DN_50", "FAM_A", "FAM_B", "", 2, "FAM_B_65"},
        {"DN 65 in a DN 50 row: not the small-size ones", {"FAM_B_65"}, "DN_50", "FAM_B", "FAM_A", "", 0x0A,
         "FAM_B_65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shift of 1 lets a DN 50 row (key 7) reach DN 65 (key 8), which the last two cases
        // need. There the product's size, not the pipe's, picks the criteria: FAM_B counts in the
        // large-size record and fails in the small-size one.
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, 1);
        m_Criteria.Below65.FamilyID = QString::fromLatin1(c.smallFamily);
        m_Criteria.Above50.FamilyID = QString::fromLatin1(c.largeFamily);
        m_Criteria.Below65.PNID = m_Criteria.Above50.PNID = QString::fromLatin1(c.PN);
        CBatchSelectBvList list(&m_Water, 1);
        // 2 is the code of a match at the first level; 0x0A is 8 + 2, the same choice with the bit
        // for relaxed criteria added.
        EXPECT_EQ(Row(list, 1, 10000, c.candidates, c.pipe), c.result);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        ASSERT_TRUE(list.GetBestProduct());
        const quint32 flags = list.GetBestProduct()->GetFlags() & (CSelectedBase::eBest | CSelectedBase::eBatchRelaxed);
        // The chosen product tells the same by its flags: 0x01 for best alone, 0x8001 when the
        // relaxed flag is set as well.
        EXPECT_EQ(flags, c.result == 2 ? 0x01u : 0x8001u);
    }
}

TEST_F(BatchBv, ValvesAreGroupedByWhetherTheyTakeTheRowsDp)
{
    // Characteristics by their Dp fully open at 1 m3/h.
    Char("VC_2K", KvFor(50000), KvFor(2000));
    Char("VC_5K", KvFor(80000), KvFor(5000));
    Char("VC_7K", KvFor(90000), KvFor(7000));
    Char("VC_12K", KvFor(200000), KvFor(12000));
    Valve("BV_2K", "DN_20", "VC_2K");
    Valve("BV_5K", "DN_25", "VC_5K");
    Valve("BV_7K", "DN_32", "VC_7K");
    Valve("BV_12K", "DN_40", "VC_12K");
    struct Case {
        const char* name;
        double Dp; // 0: none, the row takes "ValvMinDp"
        const char* valve;
        bool fits;
        // A key or setting of -1 stands for a value worked out from the setting found. rowDp is
        // the list's Dp after the evaluation, which can differ from the one it began with.
        double key, rowDp, setting, valveDp;
    } cases[] = {
        // Without Dp: fits when 3 kPa and the Dp fully open are both within 6 kPa; target fully open.
        {"no Dp, 2 kPa fully open", 0, "BV_2K", true, -1, 3000, -1, 3000},
        {"no Dp, 5 kPa: no setting takes 3 kPa, fully open", 0, "BV_5K", true, 0, 5000, 4, 5000},
        {"no Dp, 7 kPa", 0, "BV_7K", false, 4000, 3000, 4, 7000},
        {"Dp 10 kPa, 12 kPa fully open", 10000, "BV_12K", false, 2000, 10000, 4, 12000},
        {"Dp 10 kPa, 5 kPa fully open", 10000, "BV_5K", true, -1, 10000, -1, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBvList list(&m_Water, 1);
        // Without Dp, the 5 kPa valve cannot be throttled down to 3 kPa. As both are within 6 kPa
        // it still fits, fully open, and raises the row's Dp to 5000. The 7 kPa valve is over the
        // limit and is keyed by 7000 - 3000 = 4000.
        list.Prepare(kM3h, c.Dp > 0 ? c.Dp : 3000);
        TestBvList::SizeMap m;
        auto* p = Get<CDB_KelProduct>(c.valve);
        m.emplace(p->GetSizeKey(), p);
        TestBvList::Group fitting, others;
        list.EvaluateValves(m, c.Dp > 0, fitting, others);
        const TestBvList::Group& g = c.fits ? fitting : others;
        ASSERT_EQ(g.size(), 1u);
        EXPECT_TRUE((c.fits ? others : fitting).empty());
        auto* s = dynamic_cast<CSelectedValve*>(g.begin()->second);
        const double smax = 4;
        // Valves that fit are ranked by how far their setting is from a target: 0.75 * 4 = 3 for a
        // row with a Dp, fully open (4) for one without. Those that do not fit are ranked by a Dp
        // difference, such as 12000 - 10000 = 2000.
        const double target = c.Dp > 0 ? 0.75 * smax : smax;
        const double setting = c.setting >= 0 ? c.setting : s->GetSetting();
        EXPECT_NEAR(g.begin()->first, c.key >= 0 ? c.key : std::fabs(target - setting), 1e-6 * 12000);
        EXPECT_NEAR(list.GetRowDp(), c.rowDp, 1e-6 * 12000);
        EXPECT_NEAR(s->GetSetting(), setting, 1e-9);
        EXPECT_NEAR(s->GetDp(), c.valveDp, 1e-6 * 12000);
        EXPECT_GT(s->GetDpHalfOpen(), s->GetDpFullOpen());
        // A new suggestion starts out marked as not the best priority; the mark is taken off the
        // best ones later in the row, after this step.
        EXPECT_EQ(s->GetFlags(), quint32(CSelectedBase::eNotBestPriority));
        EXPECT_DOUBLE_EQ(s->GetQ(), kM3h);
        if (c.fits && c.setting < 0) {
            // The setting found takes the row's Dp.
            double Dp = 0;
            ASSERT_TRUE(p->GetValveCharacteristic()->GetDp(kM3h, &Dp, s->GetSetting(), m_Water.GetDens(),
                                                            m_Water.GetKinVisc(), 0));
            EXPECT_NEAR(Dp, c.rowDp, 1);
        }
    }
}

TEST_F(BatchBv, CommissioningSetsRankByTheirTotalDpAgainstFoMaxDp)
{
    // Signal and orifice Kv by their Dps at 1 m3/h; the set's valve curve does not take part.
    const auto set = [&](const char* ID, double signalDp, double orificeDp) {
        const QByteArray foc = QByteArray("FOC_") + ID;
        CatalogueText t;
        // The object lists the orifice Kv before the signal Kv, the reverse of the lambda's
        // arguments. Seventeen digits bring a double through the text unchanged.
        t.Add(QStringLiteral("new:CDB_FixOCharacteristic(%1)->\n{\n%2\n%3\n}\n")
                  .arg(QString::fromLatin1(foc))
                  .arg(KvFor(orificeDp), 0, 'g', 17)
                  .arg(KvFor(signalDp), 0, 'g', 17));
        Read(t);
        const QByteArray extra = "CDB_CommissioningSet::FixOCharID=" + foc;
        return Valve(ID, "DN_25", "", "", "CDB_CommissioningSet", "RVTYPE_CS", extra.constData());
    };
    set("CS_5K", 4000, 1000);
    set("CS_8K", 6000, 2000);
    TestBvList list(&m_Water, 1);
    list.Prepare(kM3h, 10000);
    TestBvList::SizeMap m;
    for (const char* ID : {"CS_5K", "CS_8K"})
        m.emplace(4, Get<CDB_KelProduct>(ID));
    TestBvList::Group fitting, others;
    // The sum of both Dps is held against 6 kPa, not against the row's 10 kPa: 4000 + 1000 fits
    // with a distance of 1000, and 6000 + 2000 is 2000 over.
    list.EvaluateSets(m, 3, 5, fitting, others);
    ASSERT_EQ(fitting.size(), 1u);
    ASSERT_EQ(others.size(), 1u);
    auto* s = dynamic_cast<CSelectedValve*>(fitting.begin()->second);
    EXPECT_EQ(s->GetIDPtr().ID, QStringLiteral("CS_5K"));
    EXPECT_NEAR(fitting.begin()->first, 1000, 1e-6);
    EXPECT_NEAR(s->GetDpSignal(), 5000, 1e-6);
    // The set is given the row's Dp, while its own total of 5000 is kept as the signal Dp.
    EXPECT_DOUBLE_EQ(s->GetDp(), 10000);
    EXPECT_NEAR(others.begin()->first, 2000, 1e-6);

    // Outside the window nothing is evaluated.
    TestBvList::Group none1, none2;
    // The same two sets have size key 4, which lies below the window 5 to 8.
    list.EvaluateSets(m, 5, 8, none1, none2);
    EXPECT_TRUE(none1.empty() && none2.empty());

    // Fixed orifices as the criteria's type: the row never gets one.
    m_Criteria.Below65.TypeID = QStringLiteral("RVTYPE_FO");
    CBatchSelectBvList row(&m_Water, 1);
    EXPECT_EQ(Row(row, 1, 10000, {"CS_5K"}), CBatchSelectBaseList::eNoSuggestion);
}

TEST_F(BatchBv, SharedCharacteristicsComeFromTheCacheAndAFailedSettingLowersTheRowsDp)
{
    // VC_WIDE: Kv up to 100 (10 Pa fully open), a setting for 10 kPa exists.
    // VC_HUGE: Kv 10 to 40: no setting throttles 1 m3/h to 10 kPa; about 62 Pa fully open.
    Char("VC_WIDE", KvFor(200000), 100);
    // Even at its smallest Kv of 10, 1 m3/h takes only (1/10)² bar, about 1 kPa, a tenth of what
    // the row wants.
    Char("VC_HUGE", 10, 40);
    Valve("A_20", "DN_20", "VC_WIDE");
    Valve("X_25", "DN_25", "VC_HUGE");
    Valve("B_32", "DN_32", "VC_WIDE");
    TestBvList list(&m_Water, 1);
    list.Prepare(kM3h, 10000);
    TestBvList::SizeMap m;
    // The size keys 3, 4 and 5 fix the order of evaluation: X fails between the two valves that
    // share a characteristic, so B meets the cached setting after the row's Dp has dropped.
    for (const char* ID : {"A_20", "X_25", "B_32"}) {
        auto* p = Get<CDB_KelProduct>(ID);
        m.emplace(p->GetSizeKey(), p);
    }
    TestBvList::Group fitting, others;
    list.EvaluateValves(m, true, fitting, others);
    ASSERT_EQ(fitting.size(), 3u);
    // The group is ordered by distance, so the valves are sorted by ID here to be checked one by
    // one.
    std::map<QString, CSelectedValve*> by;
    for (const auto& [k, s] : fitting)
        by[s->GetIDPtr().ID] = dynamic_cast<CSelectedValve*>(s);
    const double hugeFull = CalcDpFromQKv(kM3h, 40, m_Water.GetDens());
    EXPECT_DOUBLE_EQ(by["A_20"]->GetDp(), 10000);
    EXPECT_DOUBLE_EQ(by["X_25"]->GetSetting(), 4) << "fully open";
    EXPECT_NEAR(by["X_25"]->GetDp(), hugeFull, 1e-6);
    EXPECT_NEAR(list.GetRowDp(), hugeFull, 1e-6) << "the rest of the run aims at that Dp";
    // B shares A's characteristic: A's setting, though the row's Dp has changed.
    EXPECT_DOUBLE_EQ(by["B_32"]->GetSetting(), by["A_20"]->GetSetting());
    EXPECT_DOUBLE_EQ(by["B_32"]->GetDpFullOpen(), by["A_20"]->GetDpFullOpen());
    // Only the setting and the fully open Dp come from the cache; the Dp itself is the row's at
    // the time B is evaluated.
    EXPECT_NEAR(by["B_32"]->GetDp(), hugeFull, 1e-6);
}

TEST_F(BatchBv, ADn80ValveSetInTheMiddleIsRankedByTheDn65ValvesSetting)
{
    // At 10 kPa the DN 65 valve needs setting 2.0 and the DN 80 valves 3.5 of 4 (target 3).
    const double K = KvFor(10000);
    // The factors place K, the Kv for 10 kPa, at the wanted setting of a curve that rises in
    // proportion: 2K at setting 4 puts K at 2.0, and 8K/7 at 4 puts K at 4 * 7/8 = 3.5.
    Char("VC_65", K / 4, 2 * K);
    Char("VC_80", K / 7, 8 * K / 7);
    // 12 kPa fully open: the DN 65 valve does not take the row's Dp and has no setting.
    Char("VC_65_TIGHT", KvFor(200000), KvFor(12000));
    Valve("BV_65", "DN_65", "VC_65");
    Valve("BV_65_TIGHT", "DN_65", "VC_65_TIGHT");
    Valve("BV_80", "DN_80", "VC_80");
    struct Case {
        const char* name;
        const char* valve65;
        double distance80;
        size_t fitting;
    } cases[] = {{"after a DN 65 valve: |3 - 2.0|", "BV_65", 1.0, 2},
                 {"alone: |3 - 3.5|", nullptr, 0.5, 1},
                 {"after a DN 65 valve without setting: its own", "BV_65_TIGHT", 0.5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBvList list(&m_Water, 1);
        list.Prepare(kM3h, 10000);
        TestBvList::SizeMap m;
        // Key 8 comes before key 9, so the DN 65 valve is evaluated first and its setting is known
        // when the DN 80 valve is ranked.
        if (c.valve65)
            m.emplace(8, Get<CDB_KelProduct>(c.valve65));
        m.emplace(9, Get<CDB_KelProduct>("BV_80"));
        TestBvList::Group fitting, others;
        list.EvaluateValves(m, true, fitting, others);
        // The tight DN 65 valve lands in the other group, which leaves one fitting valve in that
        // case.
        ASSERT_EQ(fitting.size(), c.fitting);
        for (const auto& [key, s] : fitting) {
            const auto* v = dynamic_cast<CSelectedValve*>(s);
            if (v->GetIDPtr().ID == QStringLiteral("BV_80")) {
                // Only the ranking borrows from the DN 65 valve. The DN 80 valve keeps its own
                // setting of 3.5, though its distance becomes 1.0 instead of 0.5.
                EXPECT_NEAR(v->GetSetting(), 3.5, 1e-3);
                EXPECT_NEAR(key, c.distance80, 1e-3);
            } else {
                EXPECT_NEAR(v->GetSetting(), 2.0, 1e-3);
            }
        }
    }
}

TEST_F(BatchBv, AFittingValveMatchingOnlyRelaxedCriteriaStaysTheRowsChoice)
{
    // Group 1: a fitting valve of another family; group 2: a valve too tight for the row that
    // matches every criterion.
    Char("VC_2K", KvFor(50000), KvFor(2000));
    Char("VC_12K", KvFor(200000), KvFor(12000));
    Valve("FIT_A", "DN_25", "VC_2K", "FAM_A");
    Valve("TIGHT_B", "DN_25", "VC_12K", "FAM_B");
    Valve("FIT_B", "DN_20", "VC_2K", "FAM_B");
    m_Criteria.Below65.FamilyID = QStringLiteral("FAM_B");
    struct Case {
        const char* name;
        QStringList candidates;
        int result;
        const char* best;
        int shown;
    } cases[] = {
        {"relaxed fitting valve before a strict tight one", {"FIT_A", "TIGHT_B"}, 0x0A, "FIT_A", 1},
        {"a strict fitting valve", {"FIT_A", "TIGHT_B", "FIT_B"}, 2, "FIT_B", 1},
        {"only the tight valve", {"TIGHT_B"}, 2, "TIGHT_B", 1},
    };
    // All levels are tried on the fitting valves before the others get a turn. FIT_A therefore
    // wins with relaxed criteria (0x0A) although TIGHT_B matches them all. TIGHT_B alone leaves
    // the first group empty, and then its strict match counts as plain 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchSelectBvList list(&m_Water, 1);
        EXPECT_EQ(Row(list, 1, 10000, c.candidates), c.result);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        EXPECT_EQ(list.GetCount(), c.shown) << "the matches of the deciding level";
        EXPECT_EQ(list.GetSuggestions().size(), size_t(c.candidates.size())) << "every evaluated valve is kept";
    }
}

TEST_F(BatchBv, TheRowsSuggestionsMarkTheBestPriorityOfEachSize)
{
    Char("VC", KvFor(50000), KvFor(2000));
    Valve("P1", "DN_25", "VC");
    Valve("P5", "DN_25", "VC");
    // Level 5 ranks behind the level P1 has from the fixture, so P5 is the one that keeps the
    // not-best mark.
    Get<CDB_KelProduct>("P5")->SetPriorityLevel(5);
    CBatchSelectBvList list(&m_Water, 1);
    // P5 is named first, and both valves share size and characteristic, hence the same distance.
    // The mark is shown to the user of the list but does not change which valve the row takes.
    EXPECT_EQ(Row(list, 1, 10000, {"P5", "P1"}), CBatchSelectBaseList::eChosen);
    ASSERT_EQ(list.GetCount(), 2);
    for (const auto& [key, s] : list.GetSelected())
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eNotBestPriority), s->GetIDPtr().ID == QStringLiteral("P5"))
            << s->GetIDPtr().ID.toStdString();
    EXPECT_EQ(BestID(list), QStringLiteral("P5")) << "the first match in distance order, equal distances in size order";
    // The working list has been emptied by the end of the row.
    EXPECT_EQ(list.GetSelectedTemp().size(), 0u);
}

class ShippedBatchBv : public ShippedBatch {};

TEST_F(ShippedBatchBv, RowsGetABalancingValveOfTheType)
{
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    // A Dp of 0 means the row has none, so each flow is tried both with and without a given Dp.
    for (double m3h : {0.3, 1.0, 4.0, 20.0}) {
        for (double Dp : {0.0, 15000.0}) {
            SCOPED_TRACE(::testing::Message() << m3h << " m3/h, Dp " << Dp);
            CBatchSelectBvList list(&water, 1);
            // No candidate list is passed, so the valves come from the shipped catalogue.
            const int result = list.SelectBv(m3h * kM3h, Dp, &criteria);
            // Only the bits for a row without product are tested; a choice by relaxed criteria is
            // accepted too.
            EXPECT_EQ(result & CBatchSelectBaseList::kNoProductMask, 0) << result;
            ASSERT_TRUE(list.GetBestProduct());
            auto* p = dynamic_cast<CDB_KelProduct*>(list.GetBestProduct()->GetIDPtr().MP);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->GetTypeIDPtr().ID, QStringLiteral("RVTYPE_BV"));
            int highest = 0, lowest = 0;
            ASSERT_TRUE(list.GetSizeRange(highest, lowest));
            EXPECT_LE(p->GetSizeKey(), highest);
            // Printed for reading only: the valve picked may change with the catalogue, so no ID
            // is checked.
            std::cout << "[ answer ] batch balancing valve at " << m3h << " m3/h, Dp " << Dp << ": "
                      << p->GetIDPtr().ID.toStdString() << " (code " << result << ")\n";
        }
    }
}
} // namespace
