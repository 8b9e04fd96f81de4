// Balancing-valve selection: the size window and the candidate filters, the evaluation of each
// valve type, the rankings that mark the best suggestion, and the figures on the shipped catalogue.

#include "selection/selectlist.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/hydraulics.h"
#include "selection_support.h"

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {
// A list whose ranking steps and inputs the tests reach.
class TestList : public CSelectList {
public:
    using CSelectList::CSelectList;
    using CSelectList::ChooseBestBv;
    using CSelectList::ChooseBestCs;
    using CSelectList::ChooseBestFo;
    using CSelectList::ChooseBestVv;
    using CSelectList::m_dDpTarget;
    using CSelectList::m_mapSelectedTemp;
    using CSelectList::m_mapSizePriority;
    // A suggestion as an evaluation leaves it, entered into the temporary map.
    CSelectedValve* Suggest(CDB_KelProduct* p, double Dp, double full, double setting, double signal = 0)
    {
        // The figures are set directly, without SelectBv, so a ranking test can combine values
        // that no real characteristic would give together.
        auto* s = new CSelectedValve;
        s->Init(p->GetIDPtr());
        s->SetDp(Dp);
        s->SetDpFullOpen(full);
        s->SetSetting(setting);
        s->SetDpSignal(signal);
        // Each suggestion starts out as not preferred. The ranking has to clear the flag for the
        // best priority of a size, which the end of the rankings test checks on two products of DN
        // 25.
        s->SetFlag(CSelectedBase::eNotBestPriority, true);
        // The ranking needs an entry for the size of each suggestion. try_emplace leaves an
        // existing entry alone, so several suggestions of one size share it, and INT_MAX ranks
        // behind any real priority level.
        m_mapSizePriority.try_emplace(p->GetSizeKey(), INT_MAX);
        InsertSorted(m_mapSelectedTemp, p, s);
        return s;
    }
};

// The bits an evaluation decides (not eBest and eNotBestPriority, which the ranking sets).
constexpr quint32 kEvaluationBits = 0x03DE;

// Sizes DN 10 (1) to DN 80 (9); a pipe series with a pipe of each; valves of every kind.
class BvSelection : public PipeSuggestion {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the steps below build on its catalogue and water.
        PipeSuggestion::SetUp();
        CatalogueText t;
        t.Entry("DN_80", "DN_TAB", "DN_80", "9");
        t.Table("RVTYPE_TAB");
        // The valves below refer to these entries through CDB_Product::TypeID, so each type used
        // in a Valve call needs its entry here.
        for (const char* type : {"RVTYPE_BV", "RVTYPE_RV", "RVTYPE_FO", "RVTYPE_CS", "RVTYPE_VV"})
            t.Entry(type, "RVTYPE_TAB", type, "1");
        t.Table("REGVALV_TAB");
        // Kv 0.5 to 4 over 4 turns: at 1 m3/h about 100 kPa a quarter open, 6.2 kPa fully open.
        t.ValveChar("VC_LIN", {"0.5\\0.5", "4\\4"});
        // Kv 5 to 40: a quarter open already below 3 kPa.
        t.ValveChar("VC_BIG", {"0.5\\5", "4\\40"});
        // Same curve as VC_BIG but with a last argument of 1, the minimum recommended setting. Kv
        // rises by 10 a turn, so 3 kPa at 1 m3/h needs Kv 5.8, a setting of about 0.58. That lies
        // below 1 and brings the 0x0040 that BV_BIG does not get.
        t.ValveChar("VC_BIGREC", {"0.5\\5", "4\\40"}, 0, 1);
        // Kv 10 to 40: no setting takes 3 kPa.
        t.ValveChar("VC_HUGE", {"0.5\\10", "4\\40"});
        // The 1 makes the curve discrete. Half of the maximum setting 4 is 2, which is a step, so
        // BV_DISC can be evaluated.
        t.ValveChar("VC_DISC", {"1\\1", "2\\2", "3\\3", "4\\4"}, 1);
        // Half of the maximum setting 3 is 1.5, between two steps, so BV_DISC3 gives no
        // suggestion.
        t.ValveChar("VC_DISC3", {"1\\1", "2\\2", "3\\3"}, 1);
        // The maximum is 8 turns instead of 4. It belongs to BV_EIGHT_65, the product for the
        // ranking cases of size key 8 (DN 65).
        t.ValveChar("VC_EIGHT", {"0.5\\0.5", "8\\8"});
        t.Add(QStringLiteral("new:CDB_FixOCharacteristic(FOC_4)->\n{\n4\n4\n}\n"));
        // The second number is the signal Kv from MidKv. Seventeen significant digits let the
        // double survive the trip through text unchanged, so the signal stays exactly in the
        // middle of the range.
        t.Add(QStringLiteral("new:CDB_FixOCharacteristic(FOC_MID)->\n{\n4\n%1\n}\n").arg(MidKv(), 0, 'g', 17));
        const char* sizes[] = {"DN_10", "DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65", "DN_80"};
        for (const char* size : sizes) {
            // Drops "DN_", so DN_25 gives the products BV_25 and RV_25 and the pipe P_25. Pipe()
            // builds the same pipe ID from the size, so both must change together.
            const QByteArray n = QByteArray(size).mid(3);
            Valve(t, "CDB_RegulatingValve", "BV_" + n, "RVTYPE_BV", size, "CDB_RegulatingValve::CharactID=VC_LIN");
            Valve(t, "CDB_RegulatingValve", "RV_" + n, "RVTYPE_RV", size, "CDB_RegulatingValve::CharactID=VC_LIN");
            AddPipe(Series(), QByteArray("P_" + n).constData(), size, 0.001 * n.toDouble());
        }
        // Products that each differ from BV_25 in the one property a test needs. Valve takes a
        // single extra attribute string, so CS_4, which needs both an orifice and a valve curve,
        // joins its two with a line break.
        const struct {
            const char *cls, *ID, *type, *size, *extra;
        } valves[] = {
            {"CDB_RegulatingValve", "BV_BIG", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_BIG"},
            {"CDB_RegulatingValve", "BV_BIGREC", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_BIGREC"},
            {"CDB_RegulatingValve", "RV_BIGREC", "RVTYPE_RV", "DN_25", "CDB_RegulatingValve::CharactID=VC_BIGREC"},
            {"CDB_RegulatingValve", "BV_DISC", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_DISC"},
            {"CDB_RegulatingValve", "BV_DISC3", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_DISC3"},
            {"CDB_RegulatingValve", "BV_NOCHAR", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=NO_ID"},
            {"CDB_RegulatingValve", "BV_LIN_B", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_LIN"},
            {"CDB_RegulatingValve", "BV_LIN_P5", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_LIN"},
            {"CDB_RegulatingValve", "BV_EIGHT_65", "RVTYPE_BV", "DN_65", "CDB_RegulatingValve::CharactID=VC_EIGHT"},
            {"CDB_RegulatingValve", "BV_LOWPN", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_LIN"},
            {"CDB_FixedOrifice", "FO_4", "RVTYPE_FO", "DN_25", "CDB_FixedOrifice::FixOCharID=FOC_4"},
            {"CDB_FixedOrifice", "FO_MID", "RVTYPE_FO", "DN_25", "CDB_FixedOrifice::FixOCharID=FOC_MID"},
            {"CDB_CommissioningSet", "CS_4", "RVTYPE_CS", "DN_25",
             "CDB_CommissioningSet::FixOCharID=FOC_4\nCDB_CommissioningSet::DrvCurveID=VC_LIN"},
            {"CDB_RegulatingValve", "BV_HUGE", "RVTYPE_BV", "DN_25", "CDB_RegulatingValve::CharactID=VC_HUGE"},
            {"CDB_VenturiValve", "VV_NOSIG", "RVTYPE_VV", "DN_25", "CDB_VenturiValve::VvCurveID=VC_LIN"},
        };
        for (const auto& v : valves)
            Valve(t, v.cls, v.ID, v.type, v.size, v.extra);
        // The objects exist only after the text is read, so the changes to single products have to
        // follow it.
        Read(t);
        // Same size and curve as BV_25, so only the priority level separates the two in the
        // rankings.
        Product("BV_LIN_P5")->SetPriorityLevel(5);
        // The other products go up to 1600000 Pa. With 600000 Pa this one falls out when PN_10 is
        // asked for, while BV_25 stays.
        Product("BV_LOWPN")->SetPmax(600000);
    }
    // The signal Kv whose Dp at 1 m3/h is the orifices' preferred ((sqrt 6000 + sqrt 2000) / 2)^2.
    double MidKv() const
    {
        // The middle is taken between the square roots, since flow through a fixed Kv goes with
        // the root of Dp. The roots 77.5 and 44.7 average 61.1, which gives about 3732 Pa and not
        // the 4000 Pa of a plain mean.
        const double s = (std::sqrt(6000.0) + std::sqrt(2000.0)) / 2;
        return CalcKvFromQDp(kM3h, s * s, m_Water.GetDens());
    }
    CTable* Series()
    {
        // Created on the first call, which comes from the pipe loop in SetUp. Later calls return
        // the same series, so all nine pipes stand in one table.
        if (!m_pSeries)
            m_pSeries = AddSeries("SERIES");
        return m_pSeries;
    }
    static void Valve(CatalogueText& t, const char* cls, const QByteArray& ID, const char* type, const char* size,
                      const char* extra)
    {
        // The two keys are named variables because the list passed to t.Object holds bare pointers
        // into them, which must stay valid until the call returns.
        const QByteArray typeKey = QByteArray("CDB_Product::TypeID=") + type;
        const QByteArray sizeKey = QByteArray("CDB_KelProduct::SizeID=") + size;
        t.Object(cls, ID.constData(), "REGVALV_TAB",
                 {typeKey.constData(), sizeKey.constData(), "CDB_HydroThing::Pmax=0\\1600000", "CDB_HydroThing::Tmin=-10",
                  "CDB_HydroThing::Tmax=120", "CDB_KelProduct::ConnectID=CONN_T", extra});
    }
    CDB_KelProduct* Product(const char* ID) { return Get<CDB_KelProduct>(ID); }
    CDB_Pipe* Pipe(const char* size)
    {
        return dynamic_cast<CDB_Pipe*>(m_Pipes.Get(QStringLiteral("P_") + QString::fromLatin1(size).mid(3)).MP);
    }

    // Pipes for the flow (only the one of the size when given), then the candidates in order.
    int Run(CSelectList& list, const char* pipeSize, const QStringList& candidates, double target = -1,
            bool fullOpening = false, const char* pn = "", double m3h = 1.0)
    {
        // The pipes must come first: SelectBv takes its size window from the suggested pipe and
        // returns 0 without one. The flow is given in m3/h and converted here.
        list.SelectPipes(Series(), pipeSize ? Pipe(pipeSize) : nullptr, m3h * kM3h);
        CSortedList cands;
        // A rising key keeps the candidates in the order given and gives a repeated product an
        // entry of its own. The cases with an orifice first and with a product twice depend on
        // this.
        double key = 0;
        for (const QString& ID : candidates)
            cands.Add(ID, key++, m_DB.Get(ID).MP);
        // A target of -1 stands for no required Dp. The result is the number of suggestions.
        return list.SelectBv(&cands, QString::fromLatin1(pn), target, fullOpening);
    }
    // The products of the suggestions in display order.
    static QStringList Shown(const CSelectList& list)
    {
        QStringList out;
        for (const auto& [key, s] : list.GetSelected())
            out << s->GetIDPtr().ID;
        return out;
    }
    static QStringList Best(const CSelectList& list)
    {
        QStringList out;
        for (const auto& [key, s] : list.GetSelected())
            if (s->IsFlagSet(CSelectedBase::eBest))
                out << s->GetIDPtr().ID;
        return out;
    }
    // Dp at 1 m3/h falls with the square of Kv: about 100 kPa at Kv 1, 6.2 kPa at Kv 4, 1 kPa at
    // Kv 10 and 62 Pa at Kv 40. The expected values of the evaluation cases come from here.
    double DpAt(double Kv) const { return CalcDpFromQKv(kM3h, Kv, m_Water.GetDens()); }

    CTable* m_pSeries = nullptr;
};

TEST_F(BvSelection, SizeWindowAndCandidateFiltersDecideWhatIsEvaluated)
{
    const QStringList bvAll = {"BV_10", "BV_15", "BV_20", "BV_25", "BV_32", "BV_40", "BV_50", "BV_65", "BV_80"};
    const QStringList rvAll = {"RV_10", "RV_15", "RV_20"};
    // The windows follow from the size keys. DN 40 has key 6, so the shift of -2 gives keys 4 to
    // 6, DN 25 to DN 40. With 99 and -1 the window is 3 to 9; from DN 65, key 8, it would reach 11
    // and stops at 9. A DN 10 pipe, key 1, has its upper end raised to 2 for balancing valves, but
    // not for radiator valves.
    struct Case {
        const char* name;
        int above, below;
        const char* pipe;
        QStringList candidates;
        const char* pn;
        QStringList shown; // display order: larger size first
    } cases[] = {
        {"defaults: two sizes below the pipe", 0, -2, "DN_40", bvAll, "", {"BV_40", "BV_32", "BV_25"}},
        {"99 with -1: three sizes either side", 99, -1, "DN_40", bvAll, "",
         {"BV_80", "BV_65", "BV_50", "BV_40", "BV_32", "BV_25", "BV_20"}},
        {"Upper not above the DN_TAB count", 99, -1, "DN_65", bvAll, "", {"BV_80", "BV_65", "BV_50", "BV_40", "BV_32"}},
        {"a small pipe still reaches DN 15", 0, -2, "DN_10", bvAll, "", {"BV_15", "BV_10"}},
        {"radiator valves keep to the pipe", 0, -2, "DN_10", rvAll, "", {"RV_10"}},
        {"Lower raised to 1", 0, -2, "DN_15", bvAll, "", {"BV_15", "BV_10"}},
        {"a pressure class drops the products outside their range", 0, -2, "DN_25", {"BV_25", "BV_LOWPN"}, "PN_10",
         {"BV_25"}},
        {"no pressure class drops none", 0, -2, "DN_25", {"BV_25", "BV_LOWPN"}, "", {"BV_25", "BV_LOWPN"}},
        {"a fixed orifice first: every candidate is an orifice", 0, -2, "DN_25", {"FO_4", "BV_25"}, "", {"FO_4"}},
        {"a product twice gives two suggestions", 0, -2, "DN_25", {"BV_25", "BV_25"}, "", {"BV_25", "BV_25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both shifts are written for every case, since the parameters would otherwise keep the
        // values of the case before. They must be in place before SelectBv works out the window.
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, c.above);
        TechParams()->SetValue(CDS_TechnicalParameter::eSizeShift, c.below);
        TestList list(&m_Water, 1);
        EXPECT_EQ(Run(list, c.pipe, c.candidates, -1, false, c.pn), int(c.shown.size()));
        EXPECT_EQ(Shown(list), c.shown);
    }
}

TEST_F(BvSelection, NoPipeNoCandidatesOrNoEvaluableProductGiveNoSuggestion)
{
    TestList list(&m_Water, 1);
    CSortedList cands;
    cands.Add(QStringLiteral("BV_25"), 0, m_DB.Get(QStringLiteral("BV_25")).MP);
    // This has to stay ahead of SelectPipes. The candidate is a valid one, so the 0 can only come
    // from the absent pipe.
    EXPECT_EQ(list.SelectBv(&cands, QString(), -1, false), 0) << "no pipe suggested";
    list.SelectPipes(Series(), Pipe("DN_25"), kM3h);
    // Now a pipe is there, and the 0 comes from the absent candidate list.
    EXPECT_EQ(list.SelectBv(nullptr, QString(), -1, false), 0);
    // Not a catalogue product, no characteristic, a discrete half setting between steps, no signal.
    for (const char* ID : {"DN_25", "BV_NOCHAR", "BV_DISC3"})
        EXPECT_EQ(Run(list, "DN_25", {QString::fromLatin1(ID)}), 0) << ID;
    EXPECT_EQ(Run(list, "DN_25", {"VV_NOSIG"}), 0);
}

TEST_F(BvSelection, EvaluationGivesSettingDpAndFlags)
{
    const double full = DpAt(4);
    // Each case runs one product on a DN 25 pipe at 1 m3/h. For the discrete valve, 30 kPa needs
    // Kv 1.83, between steps 1 and 2. Step 1 is expected with its Dp of about 100 kPa, which is
    // off the target, so the valve is not marked best. For CS_4 the valve and the orifice, both Kv
    // 4, add up to twice the full-open Dp.
    struct Case {
        const char* name;
        const char* product;
        double target;
        bool fullOpening;
        double setting; // NAN: not checked
        double Dp;
        quint32 flags;
        int reason; // of 0x0002, -1 for none
        bool best;  // a lone suggestion is the best when it competed
    } cases[] = {
        {"fully open above ValvMinDp: reason 4", "BV_25", -1, false, 4, full, 0x0082, 4, true},
        {"a quarter open below ValvMinDp: reason 3 at ValvMinDp", "BV_BIG", -1, false, NAN, 3000, 0x0302, 3, true},
        {"no setting takes ValvMinDp: the minimum recommended", "BV_HUGE", -1, false, 0.5, DpAt(10), 0x0302, 3, true},
        {"below the minimum recommended setting", "BV_BIGREC", -1, false, NAN, 3000, 0x0342, 3, true},
        {"a radiator valve has no 0x0040", "RV_BIGREC", -1, false, NAN, 3000, 0x0302, 3, true},
        {"required Dp below the full-open Dp: reason 2", "BV_25", 5000, false, 4, full, 0x0082, 2, false},
        {"required Dp reached", "BV_25", 30000, false, NAN, 30000, 0, -1, true},
        {"discrete: the Dp of the rounded step", "BV_DISC", 30000, false, 1, DpAt(1), 0, -1, false},
        {"full opening", "BV_BIG", -1, true, 4, DpAt(40), 0x0382, 0, true},
        {"fixed orifice: signal above FoMaxDp", "FO_4", -1, false, 0, full, 0x0004, -1, true},
        {"commissioning set: signal above FoMaxDp, no reason", "CS_4", -1, false, 4, 2 * full, 0x0082, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(&m_Water, 1);
        // Exactly one suggestion is required here, because the next line dereferences begin().
        ASSERT_EQ(Run(list, "DN_25", {QString::fromLatin1(c.product)}, c.target, c.fullOpening), 1);
        const auto* s = dynamic_cast<const CSelectedValve*>(list.GetSelected().begin()->second);
        ASSERT_TRUE(s);
        // The NAN cases end on a setting between the points of the curve; there the Dp reached is
        // the check.
        if (!std::isnan(c.setting)) {
            EXPECT_NEAR(s->GetSetting(), c.setting, 1e-9);
        }
        // The tolerance is relative because the expected Dp runs from about 62 Pa at Kv 40 to 100
        // kPa at Kv 1.
        EXPECT_NEAR(s->GetDp(), c.Dp, c.Dp * 1e-6);
        EXPECT_EQ(s->GetFlags() & kEvaluationBits, c.flags) << std::hex << s->GetFlags();
        EXPECT_EQ(s->GetFlagValue(CSelectedBase::eDp), c.reason);
        // Checked on its own, since kEvaluationBits masks the best mark out of the comparison
        // above.
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eBest), c.best);
    }
}

// The target of 30 kPa covers valve and orifice together. The orifice takes about 6.2 kPa at 1
// m3/h, which leaves some 23.8 kPa for the valve, a Kv of about 2.05.
TEST_F(BvSelection, CommissioningSetCountsTheOrificeInEveryDp)
{
    TestList list(&m_Water, 1);
    ASSERT_EQ(Run(list, "DN_25", {"CS_4"}, 30000), 1);
    const auto* s = dynamic_cast<const CSelectedValve*>(list.GetSelected().begin()->second);
    const double orifice = DpAt(4);
    EXPECT_NEAR(s->GetDpFullOpen(), DpAt(4) + orifice, 1e-6);
    EXPECT_NEAR(s->GetDp(), 30000, 1e-6);
    // The valve alone takes the target less the orifice at the setting found.
    double valveDp = 0;
    // Feeds the setting found back into the valve's own characteristic, which does not include the
    // orifice. That shows the setting was worked out for the reduced Dp and not for the whole 30
    // kPa.
    ASSERT_TRUE(Product("CS_4")->GetValveCharacteristic()->GetDp(kM3h, &valveDp, s->GetSetting(), m_Water.GetDens(),
                                                                 m_Water.GetKinVisc(), 0));
    EXPECT_NEAR(valveDp, 30000 - orifice, 1);
    // Fully open the set takes about 12.5 kPa, well below the target, so it can be throttled to
    // it.
    EXPECT_FALSE(s->IsFlagSet(CSelectedBase::eDpFullOpen));
}

TEST_F(BvSelection, RankingsMarkTheBestOfThePreferredSuggestions)
{
    // The values are handed to Suggest as they stand, so they need not agree with the curve of the
    // product. What the ranking still takes from the product is its size, its priority and its
    // maximum setting.
    struct Sugg {
        const char* product;
        double Dp, full, setting, signal;
    };
    enum Kind { Bv, Fo, Vv, Cs };
    // The same middle as in MidKv, about 3732 Pa. A signal of exactly this value has distance 0
    // and must win against 5000.
    const double mid = std::pow((std::sqrt(6000.0) + std::sqrt(2000.0)) / 2, 2);
    // With a required Dp the distance to the aimed setting decides. For a maximum of 4 the aim is
    // 3, so 2.9 beats 3.5; with a measuring valve downstream the aim is 4 and 3.5 wins. The size
    // key 8 cases go against distance: three quarters of 8 is 6, so BV_EIGHT_65 is 3 turns off at
    // 3.0 and still wins, yet at 4.8, only 1.2 off, it loses to BV_80, which is exactly on its
    // aim.
    struct Case {
        const char* name;
        Kind kind;
        double target;
        int mvLocation;
        std::vector<Sugg> suggestions;
        std::vector<int> best; // indexes into suggestions
    } cases[] = {
        {"largest full-open Dp not above DpRef", Bv, -1, 0,
         {{"BV_25", 0, 3400, 4, 0}, {"BV_LIN_B", 0, 6500, 4, 0}, {"BV_20", 0, 2000, 4, 0}}, {0}},
        {"none up to DpRef: the smallest above", Bv, -1, 0, {{"BV_25", 0, 9000, 4, 0}, {"BV_LIN_B", 0, 8000, 4, 0}}, {1}},
        {"two equal best both marked", Bv, -1, 0, {{"BV_25", 0, 3400, 4, 0}, {"BV_LIN_B", 0, 3400, 4, 0}}, {0, 1}},
        {"only the best priority of a size competes", Bv, -1, 0,
         {{"BV_25", 0, 2000, 4, 0}, {"BV_LIN_P5", 0, 5000, 4, 0}}, {0}},
        {"with Dp: nearest three quarters of the maximum setting", Bv, 10000, 0,
         {{"BV_25", 10000, 5000, 3.5, 0}, {"BV_LIN_B", 10000, 5000, 2.9, 0}}, {1}},
        {"with Dp: a measuring valve downstream aims at the maximum", Bv, 10000, 1,
         {{"BV_25", 10000, 5000, 3.5, 0}, {"BV_LIN_B", 10000, 5000, 2.9, 0}}, {0}},
        {"size key 8 at 3.0 beats a larger best", Bv, 10000, 0,
         {{"BV_80", 10000, 5000, 3.0, 0}, {"BV_EIGHT_65", 10000, 5000, 3.0, 0}}, {1}},
        {"size key 8 at 4.8 does not", Bv, 10000, 0,
         {{"BV_80", 10000, 5000, 3.0, 0}, {"BV_EIGHT_65", 10000, 5000, 4.8, 0}}, {0}},
        // A suggestion off the target or without characteristic can hold the best distance (0
        // here) by chance; it never competed and is not marked.
        {"only suggestions at the target are marked", Bv, 10000, 0,
         {{"BV_25", 10000, 5000, 3.0, 0}, {"BV_LIN_B", 12000, 5000, 3.0, 0}, {"BV_NOCHAR", 10000, 5000, 0, 0}}, {0}},
        {"fixed orifice: signal at the middle of the range", Fo, -1, 0,
         {{"FO_4", 5000, 0, 0, 5000}, {"FO_MID", 5000, 0, 0, mid}}, {1}},
        {"venturi without Dp: the signal nearest the middle", Vv, -1, 0,
         {{"BV_25", 5000, 0, 4, 5000}, {"BV_LIN_B", 5000, 0, 4, 6000}}, {0}},
        {"venturi with Dp: nearest three quarters among those at the target", Vv, 10000, 0,
         {{"BV_25", 10000, 0, 3.2, 0}, {"BV_LIN_B", 11000, 0, 3.0, 0}}, {0}},
        {"commissioning set without Dp: the Fo limits", Cs, -1, 0,
         {{"BV_25", 5000, 0, 4, 5000}, {"BV_LIN_B", 5000, 0, 4, mid}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(&m_Water, 1);
        // SelectBv is not called here, so the target that the ranking reads is set by hand.
        list.m_dDpTarget = c.target;
        list.SetMvLocation(c.mvLocation);
        // Keeps the pointers in the order of the case, because the list sorts its suggestions for
        // display. Reading the marks through them after the ranking relies on the same objects
        // being moved to the list, not copies.
        std::vector<CSelectedValve*> made;
        for (const Sugg& s : c.suggestions)
            made.push_back(list.Suggest(Product(s.product), s.Dp, s.full, s.setting, s.signal));
        switch (c.kind) {
        case Bv: list.ChooseBestBv(); break;
        case Fo: list.ChooseBestFo(); break;
        case Vv: list.ChooseBestVv(); break;
        case Cs: list.ChooseBestCs(); break;
        }
        // The ranking must empty the temporary map and carry over all suggestions, including those
        // it does not mark.
        EXPECT_TRUE(list.m_mapSelectedTemp.empty());
        ASSERT_EQ(list.GetCount(), int(made.size()));
        std::vector<int> best;
        for (size_t i = 0; i < made.size(); ++i)
            if (made[i]->IsFlagSet(CSelectedBase::eBest))
                best.push_back(int(i));
        // The indexes are collected in rising order, so a case with two best ones has to list them
        // that way too.
        EXPECT_EQ(best, c.best);
    }
    // The suggestion of a worse priority keeps 0x0020 and is shown after the preferred one.
    TestList list(&m_Water, 1);
    // The worse one is entered first, so the display order checked below cannot simply be the
    // order of entry.
    CSelectedValve* worse = list.Suggest(Product("BV_LIN_P5"), 0, 5000, 4);
    CSelectedValve* better = list.Suggest(Product("BV_25"), 0, 2000, 4);
    list.ChooseBestBv();
    EXPECT_TRUE(worse->IsFlagSet(CSelectedBase::eNotBestPriority));
    EXPECT_FALSE(better->IsFlagSet(CSelectedBase::eNotBestPriority));
    EXPECT_EQ(Shown(list), QStringList({"BV_25", "BV_LIN_P5"}));
}

TEST_F(BvSelection, DpCHideRemovesFlaggedSuggestionsOnlyWhenACleanOneExists)
{
    for (int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        TechParams()->SetValue(CDS_TechnicalParameter::eDpCHide, hide);
        TestList list(&m_Water, 1);
        list.SelectPipes(Series(), Pipe("DN_25"), kM3h);
        // Set after the suggestion is in the temporary map; RemoveFlaggedCandidates looks at the
        // flag only when it is called.
        list.Suggest(Product("BV_25"), 0, 5000, 4)->SetFlag(CSelectedBase::eHiddenDpC, true);
        list.Suggest(Product("BV_LIN_B"), 0, 5000, 4);
        // Works on the temporary map, so it has to run before the ranking, which empties that map.
        list.RemoveFlaggedCandidates();
        // With the parameter at 0 both suggestions stay; with 1 only BV_LIN_B, the one without the
        // flag, is left.
        EXPECT_EQ(int(list.m_mapSelectedTemp.size()), hide ? 1 : 2);
        list.ChooseBestBv();
    }
}

// The shipped steel series and the shipped balancing valves, water at 20 degC, 1 m3/h.
class ShippedBv : public ShippedPipes {
protected:
    int Select(CSelectList& list, double target)
    {
        CSortedList cands;
        DB().GetBvList(&cands, QStringLiteral("RVTYPE_BV"), QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0,
                       false);
        // No single pipe is given, so the whole series is open and the flow decides which pipe is
        // suggested. That pipe then sets the size window for the valves.
        list.SelectPipes(series, nullptr, kM3h);
        return list.SelectBv(&cands, QString(), target, false);
    }
    // Returns the pointer held by the list, or null if the product is not among the suggestions,
    // so callers assert it before use.
    static const CSelectedValve* Find(const CSelectList& list, const char* ID)
    {
        for (const auto& [key, s] : list.GetSelected())
            if (s->GetIDPtr().ID == QLatin1String(ID))
                return dynamic_cast<const CSelectedValve*>(s);
        return nullptr;
    }
};

TEST_F(ShippedBv, SteelSeriesAtOneCubicMetrePerHour)
{
    CSelectList list(&water, 1);
    ASSERT_GT(Select(list, -1), 0);
    // Smallest and largest size key. They start at opposite extremes so that the first suggestion
    // sets both, and the assertion above makes sure that there is one.
    int sizes[2] = {INT_MAX, 0};
    for (const auto& [key, s] : list.GetSelected()) {
        const int k = static_cast<CDB_KelProduct*>(s->GetIDPtr().MP)->GetSizeKey();
        sizes[0] = std::min(sizes[0], k);
        sizes[1] = std::max(sizes[1], k);
    }
    // The lambda is called at once and yields the product BVT_15. Its size key serves as the lower
    // bound, so the test does not depend on the key numbers of the shipped catalogue.
    const auto* dn = [&](const char* ID) {
        return static_cast<CDB_KelProduct*>(DB().Get(QString::fromLatin1(ID)).MP);
    }("BVT_15");
    EXPECT_EQ(sizes[0], dn->GetSizeKey()) << "DN 15 to DN 25";
    EXPECT_EQ(sizes[1], static_cast<CDB_KelProduct*>(DB().Get(QStringLiteral("BVT_25")).MP)->GetSizeKey());
    const CSelectedValve* bvt20 = Find(list, "BVT_20");
    const CSelectedValve* bvt25 = Find(list, "BVT_25");
    ASSERT_TRUE(bvt20 && bvt25);
    EXPECT_TRUE(bvt20->IsFlagSet(CSelectedBase::eBest));
    EXPECT_NEAR(bvt20->GetDpFullOpen(), 3400, 100);
    // BVT_25 is throttled up to the 3000 Pa minimum, as in the evaluation cases with reason 3; the
    // setting below 4 confirms that it is not fully open.
    EXPECT_NEAR(bvt25->GetDp(), 3000, 1e-6);
    EXPECT_LT(bvt25->GetSetting(), 4);

    // A second list leaves the first one and the pointers taken from it untouched.
    CSelectList withDp(&water, 1);
    ASSERT_GT(Select(withDp, 10000), 0);
    const CSelectedValve* best = Find(withDp, "BVT_20");
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->IsFlagSet(CSelectedBase::eBest));
    EXPECT_NEAR(best->GetSetting(), 3, 0.25);
    EXPECT_NEAR(best->GetDp(), 10000, 1e-6);
    // Compares pointers, so BVT_20 must be the only suggestion marked; any other valve with the
    // mark is named in the failure message.
    for (const auto& [key, s] : withDp.GetSelected())
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eBest), s == best) << s->GetIDPtr().ID.toStdString();
}
} // namespace
