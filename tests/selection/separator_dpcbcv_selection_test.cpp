// Separators and shut-off valves for a flow, and the combined Dp-controller balancing-control
// valves with the globe shut-off valves that go with a chosen one.

#include "selection/selectdpcbcvlist.h"
#include "selection/selectseparatorlist.h"
#include "selection/selectshutofflist.h"

#include "catalogue/cvkinds.h"
#include "core/hydraulics.h"
#include "selection_support.h"

#include <QByteArray>
#include <cfloat>
#include <climits>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

// Builds separators from catalogue text for each test. Flows are given in m3/h and multiplied by
// kM3h where they enter the catalogue or a run; the nominal flow decides the best one, the range
// from Qmin to Qmax whether a separator is a candidate at all.
class SeparatorSelection : public EverySizeSelection {
protected:
    void SetUp() override
    {
        EverySizeSelection::SetUp();
        CatalogueText t;
        // The separators made later name this table and this family, so both are read first.
        t.Table("SEPARATOR_TAB").Entry("FAM_SEP", "FAMILY_TAB", "Separators", "1");
        Read(t);
    }
    // A separator of its own characteristic: flows in m3/h, a fixed Kv.
    void Separator(const char* ID, const char* size, double qMin, double qNom, double qMax, double Kv = 10,
                   int priority = 0)
    {
        const QByteArray ch = QByteArray("QDP_") + ID;
        CatalogueText t;
        // Written with 17 significant digits, which bring a double back from text unchanged; the
        // tests compare some results with EXPECT_DOUBLE_EQ.
        t.Add(QStringLiteral("new:CDB_QDpCharacteristic(%1)->\n{\n{\n0\n0\n}\n%2\n%3\n%4\n0\n%5\n}\n")
                  .arg(QLatin1String(ch))
                  .arg(qMin * kM3h, 0, 'g', 17)
                  .arg(qNom * kM3h, 0, 'g', 17)
                  .arg(qMax * kM3h, 0, 'g', 17)
                  .arg(Kv, 0, 'g', 17));
        Read(t);
        // Product is given bare character pointers, so the texts stay in named arrays that outlive
        // the call.
        const QByteArray charKey = "CDB_Separator::CharactID=" + ch;
        const QByteArray prio = "CDB_Product::PriorityLevel=" + QByteArray::number(priority);
        Product("CDB_Separator", ID, "SEPARATOR_TAB", size,
                {"CDB_Product::FamilyID=FAM_SEP", charKey.constData(), prio.constData()});
    }
    // One run around the DN 25 pipe (the window DN 10 to DN 50) for q in m3/h.
    int Run(CSelectSeparatorList& list, CSortedList& candidates, const QStringList& IDs, double q, bool& flagA,
            bool& best)
    {
        // The pipes set the size window and must be selected first; without them SelectSeparator
        // returns 0.
        list.SelectPipes(m_pSeries, Pipe("DN_25"), q * kM3h);
        Candidates(candidates, IDs);
        return list.SelectSeparator(&candidates, flagA, q * kM3h, best);
    }
};

TEST_F(SeparatorSelection, BestIsTheLeastNominalFlowAboveTheFlow)
{
    Separator("SEP_2", "DN_20", 0.5, 2, 10);
    Separator("SEP_35", "DN_25", 0.5, 3.5, 10, 20);
    Separator("SEP_5", "DN_32", 0.5, 5, 10);
    Separator("SEP_35LOW", "DN_25", 0.5, 3.5, 10, 20, 1); // not the lowest priority of its size
    struct Case {
        double q; // m3/h
        QStringList best;
    };
    // The nominal flows are 2, 3.5 and 5. For 3 m3/h the least one above the flow is 3.5, for 4 it
    // is 5, and for 6 there is none. All four are still suggested each time, as each range runs
    // from 0.5 to 10.
    const Case cases[] = {{3, {"SEP_35"}}, {4, {"SEP_5"}}, {6, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        CSelectSeparatorList list(&m_Water);
        CSortedList candidates;
        // flagA starts as true so that its clearing by the run can be seen.
        bool flagA = true, best = true;
        EXPECT_EQ(Run(list, candidates, {"SEP_2", "SEP_35", "SEP_5", "SEP_35LOW"}, c.q, flagA, best), 4);
        EXPECT_FALSE(flagA);
        EXPECT_EQ(best, !c.best.isEmpty());
        EXPECT_EQ(Flagged(list, CSelectedBase::eBest), c.best);
        // It has the same size and nominal flow as SEP_35 but priority 1 instead of 0. The mark
        // does not depend on the flow, so it is there even at 6 m3/h, where nothing is best.
        EXPECT_EQ(Flagged(list, CSelectedBase::eNotBestPriority), QStringList{"SEP_35LOW"});
        for (const auto& [key, s] : list.GetSelected()) {
            EXPECT_TRUE(dynamic_cast<const CSelectedSeparator*>(s));
            EXPECT_DOUBLE_EQ(s->GetQ(), c.q * kM3h);
        }
        // The first entry is a separator with Kv 10, not one of the DN 25 ones with 20. At 3 m3/h
        // that gives (3 / 10)^2 = 0.09 bar, or 9000 Pa, for a density of 1000.
        EXPECT_DOUBLE_EQ(list.GetSelected().begin()->second->GetDp(), CalcDpFromQKv(c.q * kM3h, 10, 1000));
        EXPECT_TRUE(list.GetSelectedTemp().empty());
    }
}

TEST_F(SeparatorSelection, FlowRangeRemovesCandidatesAndTheWindowPassesThemOver)
{
    Separator("SEP_OK", "DN_25", 0.5, 3.5, 10);
    Separator("SEP_QMAX", "DN_25", 0.5, 2, 2.5); // Qmax below the flow
    Separator("SEP_QMIN", "DN_25", 4, 5, 10);    // Qmin above the flow
    Separator("SEP_FAR", "DN_65", 0.5, 3.5, 10); // outside the window
    // Names no characteristic, so there is no flow range to test the flow against.
    Product("CDB_Separator", "SEP_NOCHAR", "SEPARATOR_TAB", "DN_25", {"CDB_Product::FamilyID=FAM_SEP"});
    CSelectSeparatorList list(&m_Water);
    CSortedList candidates;
    bool flagA = true, best = false;
    EXPECT_EQ(Run(list, candidates, {"SEP_OK", "SEP_QMAX", "SEP_QMIN", "SEP_FAR", "SEP_NOCHAR"}, 3, flagA, best), 1);
    EXPECT_EQ(Shown(list), QStringList{"SEP_OK"});
    // The two kinds of rejection differ. A flow outside the range or a missing characteristic
    // takes the candidate out of the caller's list, while a size outside the window only keeps it
    // from being suggested, so SEP_FAR is still here.
    EXPECT_EQ(Items(candidates), (QStringList{"SEP_OK", "SEP_FAR"}));
    EXPECT_TRUE(best);
    // Three sizes either way of DN 25 are DN 10, 15 and 20 below and DN 32, 40 and 50 above.
    EXPECT_EQ(list.GetSizeShiftAbove(), 3);
    EXPECT_EQ(list.GetSizeShiftBelow(), -3);
}

TEST_F(SeparatorSelection, WithoutPipesNoneAndTheOtherFlagKept)
{
    Separator("SEP_OK", "DN_25", 0.5, 3.5, 10);
    CSelectSeparatorList list(&m_Water);
    CSortedList candidates;
    Candidates(candidates, {"SEP_OK"});
    // Both start as true, which separates the two outputs: best is reset even on this exit, while
    // flagA is not touched.
    bool flagA = true, best = true;
    EXPECT_EQ(list.SelectSeparator(&candidates, flagA, 3 * kM3h, best), 0);
    EXPECT_TRUE(flagA);
    EXPECT_FALSE(best);
    // Without a window no candidate is examined, so none is taken out of the list either.
    EXPECT_EQ(candidates.GetCount(), 1);
}

// Shut-off valves with a one-curve characteristic (largest setting 1) of a given Kv.
class ShutoffSelection : public EverySizeSelection {
protected:
    void SetUp() override
    {
        EverySizeSelection::SetUp();
        CatalogueText t;
        t.Table("SHUTOFF_TAB").Entry("FAM_SV", "FAMILY_TAB", "Shut-off", "1");
        Read(t);
    }
    // A valve whose Dp fully open at 1 m3/h is Dp (Pa).
    void Valve(const char* ID, const char* size, double Dp, int priority = 0)
    {
        const QByteArray ch = QByteArray("VC_") + ID;
        // The Kv is worked back from the wanted pressure drop: 4000 Pa is 0.04 bar, so 1 m3/h
        // needs Kv 1 / sqrt(0.04) = 5. The curve then runs from Kv 0 at setting 0 to this Kv at
        // setting 1.
        const QByteArray kv = "1\\" + QByteArray::number(CalcKvFromQDp(kM3h, Dp, 1000), 'g', 17);
        CatalogueText t;
        t.ValveChar(ch.constData(), {"0\\0", kv.constData()});
        Read(t);
        const QByteArray charKey = "CDB_ShutoffValve::ValveCurveID=" + ch;
        const QByteArray prio = "CDB_Product::PriorityLevel=" + QByteArray::number(priority);
        Product("CDB_ShutoffValve", ID, "SHUTOFF_TAB", size,
                {"CDB_Product::FamilyID=FAM_SV", charKey.constData(), prio.constData()});
    }
    int Run(CSelectShutoffList& list, const QStringList& IDs, bool& none, bool& best)
    {
        // The flow is 1 m3/h, the one Valve() works out its Kv for, so a valve's pressure drop in
        // a run is the number given to Valve().
        list.SelectPipes(m_pSeries, Pipe("DN_25"), kM3h);
        CSortedList candidates;
        Candidates(candidates, IDs);
        const int n = list.SelectSv(&candidates, none, kM3h, best);
        EXPECT_EQ(candidates.GetCount(), IDs.size()) << "candidates stay in their list";
        return n;
    }
};

TEST_F(ShutoffSelection, BestIsTheDpNearestTheLeastValveDp)
{
    Valve("SV_05", "DN_32", 500);
    Valve("SV_25", "DN_25", 2500);
    Valve("SV_40", "DN_20", 4000);
    Valve("SV_25LOW", "DN_25", 2500, 1); // same Dp, not the lowest priority of its size
    CSelectShutoffList list(&m_Water);
    // Both outputs start with the opposite of what is expected, so a run that leaves them alone
    // fails.
    bool none = true, best = false;
    EXPECT_EQ(Run(list, {"SV_05", "SV_25", "SV_40", "SV_25LOW"}, none, best), 4);
    EXPECT_FALSE(none);
    EXPECT_TRUE(best);
    EXPECT_EQ(Flagged(list, CSelectedBase::eBest), QStringList{"SV_25"});
    EXPECT_NEAR(list.GetDistBestSv(), 500, 1e-6);
    EXPECT_NEAR(list.GetDpBestSv(), 2500, 1e-6);
    // Distances are counted from 3000 Pa: 500 is 2500 away, 2500 is 500 away and 4000 is 1000
    // away, which makes SV_25 the best. SV_25LOW would also be 500 away, but with its lower rank
    // it takes no part in the comparison and its distance stays 0.
    const struct {
        const char* ID;
        double Dp, distance;
    } values[] = {{"SV_05", 500, 2500}, {"SV_25", 2500, 500}, {"SV_40", 4000, 1000}, {"SV_25LOW", 2500, 0}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.ID);
        const CSelectedValve* s = Suggestion(list, v.ID);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->GetDp(), v.Dp, 1e-6);
        EXPECT_NEAR(s->GetDistance(), v.distance, 1e-6);
        EXPECT_DOUBLE_EQ(s->GetQ(), kM3h);
    }
}

TEST_F(ShutoffSelection, EqualBestsAreAllMarkedAndAnEmptyWindowIsFlagged)
{
    Valve("SV_A", "DN_25", 2500);
    Valve("SV_B", "DN_25", 2500);
    // At 3000 Pa this valve lies exactly on the target and would win over the other two, so only
    // the size window keeps it out.
    Valve("SV_FAR", "DN_65", 3000);
    struct Case {
        const char* name;
        QStringList IDs;
        int count;
        bool none, best;
        QStringList marked;
    };
    const Case cases[] = {
        {"two equal", {"SV_A", "SV_B", "SV_FAR"}, 2, false, true, {"SV_A", "SV_B"}},
        {"none in the window", {"SV_FAR"}, 0, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectShutoffList list(&m_Water);
        // Set to the opposite of the expected values, so that each case proves both outputs were
        // written.
        bool none = !c.none, best = !c.best;
        EXPECT_EQ(Run(list, c.IDs, none, best), c.count);
        EXPECT_EQ(none, c.none);
        EXPECT_EQ(best, c.best);
        QStringList marked = Flagged(list, CSelectedBase::eBest);
        // The order in which equal valves are listed is not part of the check.
        marked.sort();
        EXPECT_EQ(marked, c.marked);
        // With nothing suggested the distance is DBL_MAX rather than 0, since 0 would read as an
        // exact match.
        if (c.best)
            EXPECT_NEAR(list.GetDistBestSv(), 500, 1e-6);
        else
            EXPECT_EQ(list.GetDistBestSv(), DBL_MAX);
    }
}

TEST_F(ShutoffSelection, ARunDestroysThePreviousSuggestions)
{
    Valve("SV_A", "DN_25", 2500);
    Valve("SV_B", "DN_20", 4000);
    CSelectShutoffList list(&m_Water);
    bool none = false, best = false;
    EXPECT_EQ(Run(list, {"SV_A", "SV_B"}, none, best), 2);
    CSortedList candidates;
    Candidates(candidates, {"SV_B"});
    // The pipes selected in Run still apply, so only the candidates change. SV_A was best at 500
    // Pa from the target; SV_B, 1000 Pa away, can be marked now only if the earlier best distance
    // is forgotten.
    EXPECT_EQ(list.SelectSv(&candidates, none, kM3h, best), 1);
    EXPECT_EQ(Shown(list), QStringList{"SV_B"});
    EXPECT_EQ(Flagged(list, CSelectedBase::eBest), QStringList{"SV_B"});
}

// DpC-BCVs whose controller keeps 25 kPa over the control part at every flow, Dp excess 22 kPa
// ("DpCBCVDpcmin" 3 kPa), Kvm 2 (6.25 kPa fully open at 0.5 m3/h), Dplmin 10 kPa, Qmax 0.9 m3/h;
// the Kv of the control part grows linearly with the setting.
class DpCBCVSelection : public EverySizeSelection {
protected:
    void SetUp() override
    {
        EverySizeSelection::SetUp();
        Create("CDS_TechnicalParameter", "PARAM_TECH");
        Get<CDS_TechnicalParameter>("PARAM_TECH")->SetValue(TP::eDpCBCVDpcmin, 3000);
        CatalogueText t;
        t.Table("DPCBALCTRLVALV_TAB").Entry("FAM_KD", "FAMILY_TAB", "KD", "1");
        // The same 25000 Pa at both ends makes the controller's rise constant from 1e-05 to 0.001
        // m3/s. The 0.5 m3/h of the tests, about 0.00014 m3/s, lies between them. The
        // characteristics written by Char() refer to this curve, so it is read here once.
        t.Add(QStringLiteral("new:CDB_Curve(DPK)->\n{\n1\n1e-05\\25000\n0.001\\25000\n}\n"));
        Read(t);
    }
    // A characteristic whose control part reaches Kv 2 at the setting smax (setting 2.5 x smax / 5
    // for 0.5 m3/h at 25 kPa).
    void Char(const char* ID, double smax, double qMax = 0.00025, double dplMin = 10000)
    {
        const QString kvc = QStringLiteral("KVC_") + QLatin1String(ID);
        // At 0.5 m3/h and 25 kPa (0.25 bar) the control part needs Kv 0.5 / sqrt(0.25) = 1. That
        // is half of the Kv 2 reached at smax, and as the curve is linear the setting is half of
        // smax: 2.5 for 5, 3 for 6 and 4 for 8.
        const QString points = QStringLiteral("0\\0\n%1\\2\n").arg(smax, 0, 'g', 17);
        CatalogueText t;
        // points ends with its own line break, so the text that follows %2 must not add another
        // one.
        t.Add(QStringLiteral("new:CDB_Curve(%1)->\n{\n1\n%2}\n").arg(kvc, points));
        t.Add(QStringLiteral("new:CDB_DpCBCVCharacteristic(%1)->\n{\n{\n{\n0\n0\n}\n0\n0\n1\n%2}\n2\n2e-05\n%3\n%4\nDPK\n%5\n}\n")
                  .arg(QLatin1String(ID), points)
                  .arg(qMax, 0, 'g', 17)
                  .arg(dplMin, 0, 'g', 17)
                  .arg(kvc));
        Read(t);
    }
    void Valve(const char* ID, const char* size, const char* ch, int priority = 0)
    {
        const QByteArray charKey = QByteArray("CDB_DpCBCValve::DPCBCVCharID=") + ch;
        const QByteArray prio = "CDB_Product::PriorityLevel=" + QByteArray::number(priority);
        Product("CDB_DpCBCValve", ID, "DPCBALCTRLVALV_TAB", size,
                {"CDB_Product::FamilyID=FAM_KD", charKey.constData(), prio.constData()});
    }
    // One run around the DN 25 pipe for 0.5 m3/h.
    int Run(CSelectDpCBCVList& list, const QStringList& IDs, bool& clean, bool& wide, double Dp, double extra = 0)
    {
        // Has to come before the selection, which finds no valves without a size window.
        list.SelectPipes(m_pSeries, Pipe("DN_25"), kQ);
        CSortedList candidates;
        Candidates(candidates, IDs);
        const int n = list.SelectDpCBCV(&candidates, &clean, &wide, kQ, Dp, extra, QString(), 0);
        EXPECT_EQ(candidates.GetCount(), IDs.size()) << "candidates stay in their list";
        return n;
    }
    static constexpr double kQ = 0.5 * kM3h;
};

TEST_F(DpCBCVSelection, FlagsFollowTheDpToStabilise)
{
    Char("CH", 5);
    Valve("KD", "DN_20", "CH");
    // Kv 2 passes 0.5 m3/h at (0.5 / 2)^2 = 0.0625 bar, so this is 6250 Pa.
    const double dpFull = CalcDpFromQKv(kQ, 2, 1000);
    struct Case {
        const char* name;
        double Dp, extra;
        quint32 flags;
        double reduced, dpMin;
    };
    // The reduced value is dpFull plus what is left of the 25000 Pa rise: 15000 Pa to stabilise
    // leaves 10000. With no Dp to stabilise it is 0. The least Dp is dpFull + 25000 plus a
    // positive extra Dp, so 4000 gives 29000. As for the flags, 8000 lies below the Dplmin of
    // 10000, and 23000 lies above the excess of 25000 - 3000 = 22000 although it is still below
    // the rise itself.
    const Case cases[] = {
        {"no Dp", 0, 0, 0x400, 0, dpFull + 25000},
        {"below Dplmin", 8000, 0, 0x800, dpFull + 17000, dpFull + 25000},
        {"in range, extra Dp", 15000, 4000, 0, dpFull + 10000, dpFull + 29000},
        {"above the excess", 23000, 0, 0x1000, dpFull + 2000, dpFull + 25000},
        {"negative extra counts as none", 15000, -500, 0, dpFull + 10000, dpFull + 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectDpCBCVList list(&m_Water);
        bool clean = true, wide = true;
        ASSERT_EQ(Run(list, {"KD"}, clean, wide, c.Dp, c.extra), 1);
        const CSelectedValve* s = Suggestion(list, "KD");
        ASSERT_TRUE(s);
        // Other bits are masked out, so a mark that is not a warning cannot fail a case.
        EXPECT_EQ(s->GetFlags() & (CSelectDpCBCVList::kWarningMask | 0x20), c.flags);
        EXPECT_NEAR(s->GetValue1(), c.reduced, 1e-6);
        EXPECT_NEAR(s->GetValue3(), c.dpMin, 1e-6);
        EXPECT_EQ(s->GetDp(), 0.0);
        EXPECT_DOUBLE_EQ(s->GetQ(), kQ);
        // One valve with any of the warnings is enough here for the run not to count as clean.
        EXPECT_EQ(clean, c.flags == 0);
        EXPECT_FALSE(wide);
        EXPECT_DOUBLE_EQ(list.GetFlowDpCBCV(), kQ);
        EXPECT_EQ(list.GetDpDpCBCV(), c.Dp);
        EXPECT_EQ(list.GetDpExtraDpCBCV(), std::max(0.0, c.extra));
    }
}

TEST_F(DpCBCVSelection, CandidatesWithoutTheValuesArePassedOver)
{
    Char("CH", 5);
    Char("CH_SMALL", 5, 0.0001); // Qmax 0.36 m3/h
    // A Dplmin of -1 leaves the valve without a usable least Dp, so it is passed over like one
    // without a characteristic.
    Char("CH_NODPL", 5, 0.00025, -1);
    Valve("KD", "DN_20", "CH");
    Valve("KD_SMALL", "DN_20", "CH_SMALL");
    Valve("KD_NODPL", "DN_20", "CH_NODPL");
    // No characteristic called NONE is ever made, so this reference leads nowhere.
    Valve("KD_NOCHAR", "DN_20", "NONE");
    Valve("KD_FAR", "DN_65", "CH"); // in the wide window only
    CSelectDpCBCVList list(&m_Water);
    bool clean = false, wide = true;
    EXPECT_EQ(Run(list, {"KD", "KD_SMALL", "KD_NODPL", "KD_NOCHAR", "KD_FAR"}, clean, wide, 15000), 1);
    EXPECT_EQ(Shown(list), QStringList{"KD"});
    EXPECT_TRUE(clean);
    // KD was found in the narrow window, so the DN 65 valve further out does not raise this flag.
    EXPECT_FALSE(wide);
    // A controller rise below the project's least controlled Dp leaves no Dp excess.
    Get<CDS_TechnicalParameter>("PARAM_TECH")->SetValue(TP::eDpCBCVDpcmin, 30000);
    // The excess would be 25 - 30 = -5 kPa, so even KD, suggested a moment ago in the same list,
    // now drops out.
    EXPECT_EQ(Run(list, {"KD"}, clean, wide, 15000), 0);
    // An empty result does not count as clean, although there is no valve that could carry a
    // warning.
    EXPECT_FALSE(clean);
}

TEST_F(DpCBCVSelection, WideFlagHoldsWhileOnlyTheWideWindowHasCandidates)
{
    Char("CH", 5);
    Valve("KD_25", "DN_25", "CH");
    Valve("KD_32", "DN_32", "CH");
    // With both shifts at 0 the narrow window holds DN 25 alone, while the wide one may reach up
    // to four sizes further. DN 32 therefore lies in the wide window only.
    TechParams()->SetValue(TP::eSizeShiftAbove, 0);
    TechParams()->SetValue(TP::eSizeShift, 0);
    TechParams()->SetValue(TP::eMaxSizeShift, 4);
    struct Case {
        QStringList IDs;
        int count;
        bool wide;
    };
    // The same two valves are tried in both orders, because a DN 25 valve must clear the flag when
    // it comes after the DN 32 one and keep it from being raised when it comes before. A valve in
    // the wide window only is reported through the flag and never counted as a suggestion.
    const Case cases[] = {{{"KD_32"}, 0, true}, {{"KD_32", "KD_25"}, 1, false}, {{"KD_25", "KD_32"}, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.IDs.join(u' ').toStdString());
        CSelectDpCBCVList list(&m_Water);
        bool clean = false, wide = !c.wide;
        EXPECT_EQ(Run(list, c.IDs, clean, wide, 0), c.count);
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(list.GetSizeShiftAbove(), 0);
    }
}

TEST_F(DpCBCVSelection, BestIsTheLargestSettingOfTheLowestPriority)
{
    Char("CH_25", 5); // setting 2.5 for 0.5 m3/h without a Dp
    Char("CH_30", 6); // setting 3.0
    Char("CH_40", 8); // setting 4.0
    Valve("KD_25", "DN_25", "CH_25");
    Valve("KD_30", "DN_20", "CH_30");
    Valve("KD_30B", "DN_20", "CH_30");
    Valve("KD_40LOW", "DN_25", "CH_40", 1); // the largest setting, not the lowest priority of its size
    struct Case {
        const char* name;
        QStringList IDs;
        double Dp;
        QStringList best;
    };
    // With no Dp to stabilise the whole 25 kPa falls on the control part, and the settings are
    // 2.5, 3 and 4. KD_30 and KD_30B share one characteristic, so taking over the mark needs a
    // setting that is really larger, not an equal one. At 30000 Pa nothing is left for the control
    // part.
    const Case cases[] = {
        {"larger setting", {"KD_25", "KD_30", "KD_40LOW"}, 0, {"KD_30"}},
        {"equal settings keep the first", {"KD_30", "KD_30B"}, 0, {"KD_30"}},
        {"no setting above 0", {"KD_25", "KD_30"}, 30000, {}}, // above the controller's rise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectDpCBCVList list(&m_Water);
        bool clean = false, wide = false;
        // All the valves are suggested in each case, even those without a setting above 0; only
        // the best mark depends on the setting.
        EXPECT_EQ(Run(list, c.IDs, clean, wide, c.Dp), c.IDs.size());
        EXPECT_EQ(Flagged(list, CSelectedBase::eBest), c.best);
    }
    CSelectDpCBCVList list(&m_Water);
    bool clean = false, wide = false;
    Run(list, {"KD_25", "KD_30"}, clean, wide, 0);
    EXPECT_NEAR(Suggestion(list, "KD_25")->GetSetting(), 2.5, 1e-6);
    EXPECT_NEAR(Suggestion(list, "KD_30")->GetSetting(), 3.0, 1e-6);
}

TEST_F(DpCBCVSelection, EarlyExitsLeaveTheOutputs)
{
    Char("CH", 5);
    Valve("KD", "DN_20", "CH");
    CSelectDpCBCVList list(&m_Water);
    list.SelectPipes(m_pSeries, Pipe("DN_25"), kQ);
    CSortedList candidates;
    Candidates(candidates, {"KD"});
    bool clean = true, wide = true;
    // Both flag pointers are required, and a flow of 0 is refused as well. Each of these three
    // calls lacks one thing and must return before writing to the flags, which therefore start as
    // true.
    EXPECT_EQ(list.SelectDpCBCV(&candidates, nullptr, &wide, kQ, 0, 0, QString(), 0), 0);
    EXPECT_EQ(list.SelectDpCBCV(&candidates, &clean, nullptr, kQ, 0, 0, QString(), 0), 0);
    EXPECT_EQ(list.SelectDpCBCV(&candidates, &clean, &wide, 0, 0, 0, QString(), 0), 0);
    EXPECT_TRUE(clean);
    EXPECT_TRUE(wide);
    // This list never had SelectPipes called, so it has no size window to search.
    CSelectDpCBCVList noPipes(&m_Water);
    EXPECT_EQ(noPipes.SelectDpCBCV(&candidates, &clean, &wide, kQ, 0, 0, QString(), 0), 0);
    EXPECT_TRUE(wide);
    // Shut-off valves are only looked for beside a DpC-BCV.
    EXPECT_EQ(noPipes.SelectShutoffForView(nullptr), 0);
    // A null selection is answered with 0, a product of another kind with -1, and neither leads to
    // a list of shut-off valves.
    Create("CDB_RegulatingValve", "BV");
    CSelectedValve bv;
    bv.Init(m_DB.Get(QStringLiteral("BV")));
    EXPECT_EQ(noPipes.SelectShutoffForView(&bv), -1);
    EXPECT_EQ(noPipes.GetSvList(), nullptr);
}

// The shipped catalogue: a DpC-BCV chosen for 1 m3/h finds its threaded globe shut-off valves.
TEST_F(ShippedPipes, DpCBCVForOneCubicMetreFindsItsGlobeShutoffValves)
{
    CSelectDpCBCVList list(&water);
    // No pipe is named here, only the series and the flow, unlike in the tests above that fix DN
    // 25.
    list.SelectPipes(series, nullptr, kM3h);
    CSortedList candidates;
    ASSERT_GT(DB().GetCvList(&candidates, 7, false, false, 3, "", "", "", "", "", "", 4, -1, 1, 0, INT_MAX, 0, 0, false), 0);
    bool clean = false, wide = false;
    ASSERT_GT(list.SelectDpCBCV(&candidates, &clean, &wide, kM3h, 0, 0, QString(), 0), 0);
    // Will point at an entry of the list, so the list is not run again while chosen is in use.
    const CSelectedBase* chosen = nullptr;
    for (const auto& [key, s] : list.GetSelected())
        if (s->IsFlagSet(CSelectedBase::eBest))
            chosen = s;
    ASSERT_TRUE(chosen);
    const int n = list.SelectShutoffForView(chosen);
    ASSERT_GT(n, 0);
    CSelectShutoffList* sv = list.GetSvList();
    ASSERT_TRUE(sv);
    for (const auto& [key, s] : sv->GetSelected()) {
        auto* p = dynamic_cast<const CDB_KelProduct*>(s->GetIDPtr().MP);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetFamilyIDPtr().ID, QStringLiteral("FAM_VRS"));
        EXPECT_EQ(p->GetTypeIDPtr().ID, QStringLiteral("SHUTTYPE_GLOBE"));
    }
    // Valves with equal distances are all marked, so a count of one also relies on the shipped
    // catalogue having a single nearest valve.
    int marked = 0;
    for (const auto& [key, s] : sv->GetSelected())
        marked += s->IsFlagSet(CSelectedBase::eBest) ? 1 : 0;
    EXPECT_EQ(marked, 1);
    // Beside a product of another kind the list stays as it was.
    CSelectedValve other;
    // Reuses a shut-off valve just found as the product of another kind; n > 0 was asserted above,
    // so there is a first entry.
    other.Init(sv->GetSelected().begin()->second->GetIDPtr());
    EXPECT_EQ(list.SelectShutoffForView(&other), -1);
    EXPECT_EQ(list.GetSvList(), sv);
    // The refusal must not empty the list either, so the valves found for the earlier choice
    // remain.
    EXPECT_EQ(sv->GetCount(), n);
}
} // namespace
