// Dp controllers with their measuring valves, and radiator valves with their return valves.

#include "selection/selectdpclist.h"
#include "selection/selecttrvlist.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/productset.h"
#include "core/hydraulics.h"
#include "selection_support.h"

#include <QByteArray>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

// Dp controllers and radiator valves over every size.
class DpcTrvSelection : public EverySizeSelection {
protected:
    // A DpC characteristic: Kvmin 0.5 and Kvm, absolute band 2000 Pa, Dpl range 10-60 kPa.
    void DpcChar(const char* ID, double Kvm)
    {
        CatalogueText t;
        // The text follows the catalogue's own input format, so the count and order of its lines
        // matter. Seventeen significant digits let Kvm come back as the same double, which the
        // exact comparisons of the computed Dp rely on.
        t.Add(QStringLiteral("new:CDB_DpCCharacteristic(%1)->\n{\n{\n0\n0\n}\n0.5\\%2\n1\n2000\n10000\\60000\n0\\0\n}\n")
                  .arg(QLatin1String(ID))
                  .arg(Kvm, 0, 'g', 17));
        Read(t);
    }
    // A controller of its own characteristic.
    void Controller(const char* ID, const char* size, double Kvm, int priority = 0)
    {
        // Each controller gets a characteristic named after it, CH_ plus its ID, so two
        // controllers in one test can differ in Kvm without sharing a curve. The characteristic is
        // read in before the product that refers to it.
        const QByteArray ch = QByteArray("CH_") + ID;
        DpcChar(ch.constData(), Kvm);
        const QByteArray charKey = "CDB_DpController::CharactID=" + ch;
        const QByteArray prio = "CDB_Product::PriorityLevel=" + QByteArray::number(priority);
        // The keys are passed as bare char pointers into charKey and prio, so these arrays have to
        // be named locals that outlive the call.
        Product("CDB_DpController", ID, "DPCONTR_TAB", size,
                {"CDB_Product::FamilyID=FAM_DPC", charKey.constData(), prio.constData()});
    }
};

// Adds the controller table and the family FAM_DPC, which Controller() names in its keys, and one
// common way to run the selection.
class DpcSelection : public DpcTrvSelection {
protected:
    void SetUp() override
    {
        DpcTrvSelection::SetUp();
        CatalogueText t;
        t.Table("DPCONTR_TAB").Entry("FAM_DPC", "FAMILY_TAB", "DpC", "1");
        Read(t);
    }
    // One run for 1 m3/h around the DN 25 pipe.
    int Run(CSelectDpCList& list, const QStringList& IDs, bool& clean, int on, int location, bool known, double dp,
            bool check = true)
    {
        // The pipes must be set before SelectDpC: they give the size around which controllers are
        // accepted, and a list without them returns 0.
        list.SelectPipes(m_pSeries, Pipe("DN_25"), kM3h);
        CSortedList candidates;
        Candidates(candidates, IDs);
        // With on at 0, dp is the stabilised Dp in Pa and counts only if known is true. With on at
        // 1, dp carries the Kvs of a control valve, from which the list works out the Dp itself.
        // Location 0 puts the measuring valve on the primary side, 1 on the secondary side.
        const int n = list.SelectDpC(&candidates, clean, on, location, known, kM3h, dp, QString(), 0, check);
        EXPECT_EQ(candidates.GetCount(), IDs.size()) << "candidates stay in their list";
        return n;
    }
};

// Masks the flags down to those that concern the Dpl range, so that other flags on a suggestion do
// not disturb the comparison.
constexpr quint32 kRangeFlags = CSelectDpCList::eDplLow | CSelectDpCList::eDplHigh | CSelectDpCList::eDplFirst;

// Runs one controller with the range 10 to 60 kPa through Dp values below, inside and above it. On
// the secondary side the measuring valve's Dp adds to the stabilised Dp: 5 kPa plus 5 kPa just
// reaches 10 kPa and raises no flag, while 58 kPa plus 3 kPa makes 61 kPa and passes the upper
// limit. On the primary side 58 kPa alone still fits.
TEST_F(DpcSelection, RangeFlagsAndMeasuringValveDpFollowTheStabilisedDp)
{
    Controller("DPC", "DN_25", 4);
    // The least authority decides the last case: 2000 / (2000 + 10000) is about 0.17, below 0.25,
    // so the low flag 0x800 is expected.
    TechParams()->SetValue(TP::eCvMinAuthor, 0.25);
    struct Case {
        const char* name;
        int on, location;
        bool known, check;
        double dp; // Pa, or the control valve's Kvs
        quint32 flags;
        double mvDp, dpl;
    };
    // A Kv of 1 takes 100 kPa at 1 m3/h, so 2 kPa needs 1 / sqrt(0.02), about 7.07. The selection
    // has to turn this Kvs back into 2000 Pa, which the case expects as its dpl.
    const double kvsFor2kPa = CalcKvFromQDp(kM3h, 2000, 1000);
    const Case cases[] = {
        {"no Dp", 0, 1, false, true, 0, 0, 3000, 0},
        {"5 kPa primary, checked", 0, 0, true, true, 5000, 0x800 | 0x2000, 3000, 5000},
        {"5 kPa primary, unchecked", 0, 0, true, false, 5000, 0, 3000, 5000},
        {"5 kPa secondary", 0, 1, true, true, 5000, 0, 5000, 5000},
        {"58 kPa secondary: no room", 0, 1, true, true, 58000, 0x1000 | 0x2000, 3000, 58000},
        {"58 kPa primary", 0, 0, true, true, 58000, 0, 3000, 58000},
        {"65 kPa secondary", 0, 1, true, true, 65000, 0x1000, 3000, 65000},
        // 2 kPa across the valve: below Dplmin first, then below 0.25 x (2000 + 10000).
        {"control valve below the authority", 1, 0, true, true, kvsFor2kPa, 0x800, 3000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectDpCList list(&m_Water);
        bool clean = false;
        ASSERT_EQ(Run(list, {"DPC"}, clean, c.on, c.location, c.known, c.dp, c.check), 1);
        const CSelectedValve* s = Suggestion(list, "DPC");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetFlags() & kRangeFlags, c.flags);
        // Value2 holds the Dp meant for the measuring valve: 3000 Pa in these cases, except where
        // the secondary side has to fill the gap up to Dplmin, 10000 - 5000 = 5000 Pa.
        EXPECT_DOUBLE_EQ(s->GetValue2(), c.mvDp);
        EXPECT_NEAR(list.GetDpl(), c.dpl, 1e-6);
        // Value1 is the controller's Dp fully open, from the flow and Kvm alone: 100 kPa / 4^2 =
        // 6250 Pa in every case, whatever the stabilised Dp.
        EXPECT_DOUBLE_EQ(s->GetValue1(), CalcDpFromQKv(kM3h, 4, 1000));
        // The mask 0x1800 covers the bits 0x800 and 0x1000; either one makes the run unclean. The
        // bit 0x2000 is left out of this test because it occurs here only together with one of
        // them.
        EXPECT_EQ(clean, (c.flags & 0x1800) == 0);
        EXPECT_EQ(list.GetMvLocation(), c.location);
        EXPECT_DOUBLE_EQ(list.GetFlowMv(), kM3h);
    }
}

// Four candidates go in and one comes out, each of the others failing for a reason of its own:
// flow, size or a missing characteristic. Passing them over leaves clean true, since the one
// suggestion that remains has no range problem.
TEST_F(DpcSelection, FlowRangeAndFittingTestsPassCandidatesOver)
{
    // At the upper Dpl of 60 kPa, Kvm 4 passes 4 x sqrt(0.6), about 3.1 m3/h, well over the 1 m3/h
    // asked for. With Kvm 1 the limit is about 0.77 m3/h, which is too little.
    Controller("DPC_OK", "DN_25", 4);
    Controller("DPC_SMALL", "DN_25", 1); // Qmax 1 x sqrt(0.6) m3/h
    Controller("DPC_FAR", "DN_65", 4);   // outside DN 20 ... DN 40 around the pipe
    DpcChar("CH_NOCURVE", 4);
    // This product has no CharactID key, so it has no curve to judge the flow by, although its
    // size and family fit.
    Product("CDB_DpController", "DPC_NOCHAR", "DPCONTR_TAB", "DN_25", {"CDB_Product::FamilyID=FAM_DPC"});
    CSelectDpCList list(&m_Water);
    bool clean = false;
    EXPECT_EQ(Run(list, {"DPC_OK", "DPC_SMALL", "DPC_FAR", "DPC_NOCHAR"}, clean, 0, 0, true, 20000), 1);
    EXPECT_EQ(Shown(list), QStringList{"DPC_OK"});
    EXPECT_TRUE(clean);
}

TEST_F(DpcSelection, HiddenAndBestFollowTheLeastDpFullyOpen)
{
    // Dp fully open at 1 m3/h: Kvm 5 gives 4 kPa, 4 gives 6.25 kPa, 3 gives 11.1 kPa.
    Controller("DPC_5", "DN_32", 5);
    Controller("DPC_4A", "DN_25", 4);
    Controller("DPC_4B", "DN_20", 4);
    Controller("DPC_3", "DN_25", 3);
    Controller("DPC_4LOW", "DN_25", 4, 1); // a lower priority of its size: never best
    // 5 kPa lies between the 4 kPa of DPC_5 and the 6.25 kPa of the Kvm 4 controllers. DPC_5 has
    // the least Dp of all but falls below this minimum, so it cannot be best in either mode.
    TechParams()->SetValue(TP::eDpCMinDp, 5000);
    const QStringList all = {"DPC_5", "DPC_4A", "DPC_4B", "DPC_3", "DPC_4LOW"};
    for (int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        // Hiding only changes whether a controller below the minimum Dp is listed: five
        // suggestions with 0, four with 1. The choice of the best is the same both times.
        TechParams()->SetValue(TP::eDpCHide, hide);
        CSelectDpCList list(&m_Water);
        bool clean = false;
        Run(list, all, clean, 0, 0, true, 20000);
        EXPECT_EQ(Suggestion(list, "DPC_5") != nullptr, hide == 0);
        EXPECT_EQ(list.GetCount(), hide ? 4 : 5);
        QStringList best = Flagged(list, CSelectedBase::eBest);
        best.sort();
        // Two controllers tie at 6.25 kPa and both are marked, though their sizes differ. DPC_4LOW
        // has the same Dp but loses to DPC_4A, which shares DN 25 and has priority 0 against its
        // 1.
        EXPECT_EQ(best, (QStringList{"DPC_4A", "DPC_4B"}));
        EXPECT_TRUE(Suggestion(list, "DPC_4LOW")->IsFlagSet(CSelectedBase::eNotBestPriority));
    }
}

// Measuring valves of the family FAM_MV at DN 20 to DN 32 (Kv 0.5 to 4: 6.25 kPa fully open at
// 1 m3/h), a small one (Kv 0.25 to 1: 100 kPa fully open) and a venturi valve of FAM_VEMO; a
// mid one (20 kPa fully open) for the cases that leave it.
class MvSelection : public DpcSelection {
protected:
    void SetUp() override
    {
        // The base setup comes first because it makes the controller table and family that the
        // Controller() call at the end of this method needs.
        DpcSelection::SetUp();
        CatalogueText t;
        t.Table("RVTYPE_TAB").Entry("RVTYPE_BV", "RVTYPE_TAB", "BV", "1").Table("REGVALV_TAB");
        t.Entry("FAM_MV", "FAMILY_TAB", "MV", "2", "RVTYPE_BV").Entry("FAM_VEMO", "FAMILY_TAB", "VEMO", "3", "RVTYPE_BV");
        t.Table("MEASVALV_TAB").Entry("MV_A", "MEASVALV_TAB", "VERS_STD", "FAM_MV");
        t.Entry("MV_V", "MEASVALV_TAB", "VERS_STD", "FAM_VEMO");
        // Each pair is a setting and its Kv. VC_LIN has a Kv equal to the setting, and VC_SMALL
        // reaches a Kv of only 1 at setting 4.
        t.ValveChar("VC_LIN", {"0.5\\0.5", "4\\4"}).ValveChar("VC_SMALL", {"0.5\\0.25", "4\\1"});
        Read(t);
        for (const char* size : {"DN_20", "DN_25", "DN_32"}) {
            // Dropping the first three characters of the size, "DN_", turns DN_20 into MV_20, the
            // names the tests look for.
            const QByteArray ID = QByteArray("MV_") + QByteArray(size).mid(3);
            Bv(ID.constData(), size, "FAM_MV", "VC_LIN");
        }
        Bv("MV_SMALL", "DN_25", "FAM_MV", "VC_SMALL");
        // Same type, size and curve as MV_25; only the family differs, so a test in which this
        // valve is absent shows that the family kept it out.
        Bv("VEMO_25", "DN_25", "FAM_VEMO", "VC_LIN");
        Controller("DPC", "DN_25", 4);
    }
    void Bv(const char* ID, const char* size, const char* family, const char* ch)
    {
        const QByteArray fam = QByteArray("CDB_Product::FamilyID=") + family;
        const QByteArray chKey = QByteArray("CDB_RegulatingValve::CharactID=") + ch;
        Product("CDB_RegulatingValve", ID, "REGVALV_TAB", size,
                {"CDB_Product::TypeID=RVTYPE_BV", fam.constData(), chKey.constData()});
    }
};

// The controller is chosen first, then its suggestion is handed to SelectMvForDpC. FAM_VEMO is
// entered in the measuring valve table too, yet its valve must not appear.
TEST_F(MvSelection, MeasuringValvesComeFromTheCatalogueFamiliesExceptVemo)
{
    for (int sameSize : {0, 1}) {
        SCOPED_TRACE(sameSize);
        TechParams()->SetValue(TP::eMvWithSameSize, sameSize);
        CSelectDpCList list(&m_Water);
        bool clean = false;
        ASSERT_EQ(Run(list, {"DPC"}, clean, 0, 0, true, 20000), 1);
        const int n = list.SelectMvForDpC(Suggestion(list, "DPC"));
        ASSERT_TRUE(list.GetMvList());
        QStringList shown = Shown(*list.GetMvList());
        shown.sort();
        EXPECT_EQ(n, shown.size());
        // The controller is DN 25, so asking for the same size leaves the two DN 25 valves and
        // drops MV_20 and MV_32. MV_SMALL stays although it takes 100 kPa fully open, because the
        // valve sits on the primary side here.
        EXPECT_EQ(shown, sameSize ? QStringList({"MV_25", "MV_SMALL"})
                                  : QStringList({"MV_20", "MV_25", "MV_32", "MV_SMALL"}));
    }
}

// On the secondary side the valve shares the controller's range. At 50 kPa only 60 - 50 = 10 kPa
// are left, so MV_MID with 20 kPa is dropped and MV_25 with 6.25 kPa stays. At 5 kPa there are 55
// kPa left and both stay.
TEST_F(MvSelection, SecondarySideGivesTheTargetAndDropsValvesTakingTooMuch)
{
    struct Case {
        const char* name;
        int location;
        bool known;
        double dp;
        double target;
        bool midKept; // 20 kPa fully open
    };
    const Case cases[] = {
        {"primary: no target", 0, true, 5000, 0, true},
        {"secondary, no Dp: no target", 1, false, 0, 0, true},
        {"secondary 5 kPa: takes Dplmin - Dpl", 1, true, 5000, 5000, true},
        // 60 kPa > 50 + 6 kPa: room for a further valve, no target; at most 10 kPa left.
        {"secondary 50 kPa", 1, true, 50000, 0, false},
    };
    CatalogueText t;
    // The end Kv is the square root of 5, which gives 100 kPa / 5 = 20 kPa at 1 m3/h.
    t.ValveChar("VC_MID", {"0.5\\0.5", "4\\2.2360679774997898"});
    Read(t);
    Bv("MV_MID", "DN_25", "FAM_MV", "VC_MID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectDpCList list(&m_Water);
        bool clean = false;
        ASSERT_EQ(Run(list, {"DPC"}, clean, 0, c.location, c.known, c.dp), 1);
        list.SelectMvForDpC(Suggestion(list, "DPC"));
        ASSERT_TRUE(list.GetMvList());
        EXPECT_EQ(list.GetMvList()->GetMvLocation(), c.location);
        EXPECT_DOUBLE_EQ(list.GetMvList()->GetDpTarget(), c.target);
        EXPECT_EQ(Suggestion(*list.GetMvList(), "MV_MID") != nullptr, c.midKept);
        EXPECT_TRUE(Suggestion(*list.GetMvList(), "MV_25"));
    }
}

// A set pairs a controller with a fixed second product. The family filter of SelectMvForDpC does
// not apply on this path, so VEMO_25 is offered as well.
TEST_F(MvSelection, SetsOfferTheirSecondProducts)
{
    CatalogueText t;
    t.Table("DPCSET_TAB");
    t.Object("CDB_Set", "SET_A", "DPCSET_TAB", {"CDB_Set::FirstID=DPC", "CDB_Set::SecondID=MV_25"});
    t.Object("CDB_Set", "SET_B", "DPCSET_TAB", {"CDB_Set::FirstID=DPC", "CDB_Set::SecondID=VEMO_25"});
    Read(t);
    CSelectDpCList list(&m_Water);
    bool clean = false;
    ASSERT_EQ(Run(list, {"DPC"}, clean, 0, 0, true, 20000), 1);
    const CSelectedValve* dpc = Suggestion(list, "DPC");
    const std::vector<CDB_Set*> sets = {Get<CDB_Set>("SET_A"), Get<CDB_Set>("SET_B")};
    ASSERT_TRUE(sets[0] && sets[1]);
    // An empty list of sets and a null controller both give 0.
    EXPECT_EQ(list.SelectMvFromSet({}, dpc), 0);
    EXPECT_EQ(list.SelectMvFromSet(sets, nullptr), 0);
    EXPECT_EQ(list.SelectMvFromSet(sets, dpc), 2);
    QStringList shown = Shown(*list.GetMvList());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"MV_25", "VEMO_25"}));
    // A suggestion of another product is no controller.
    CSelectedValve other;
    other.Init(m_DB.Get(QStringLiteral("MV_25")));
    // A suggestion that holds something other than a controller returns -1, which sets it apart
    // from the 0 returned for a null pointer.
    EXPECT_EQ(list.SelectMvForDpC(&other), -1);
}

// Runs the same two steps, controller then measuring valve, on the shipped catalogue. The checks
// are bounds and rules, not product names, so they hold when products are added.
TEST_F(ShippedPipes, DpControllerForABranchThenItsMeasuringValve)
{
    CSortedList candidates;
    ASSERT_GT(DB().GetDpCList(&candidates, CDB_DpController::eDpCLoc_None, QString(), QString(), QString(), QString(),
                              QString(), QString(), 1, 0, INT_MAX, 0),
              0);
    CSelectDpCList list(&water, 1);
    list.SelectPipes(series, nullptr, kM3h);
    bool clean = false;
    ASSERT_GT(list.SelectDpC(&candidates, clean, 0, 0, true, kM3h, 20000, QString(), 0, true), 0);
    EXPECT_TRUE(clean);
    const CSelectedValve* best = nullptr;
    // Several suggestions can share the best flag when they tie, so the loop keeps the first one
    // that is a CSelectedValve.
    for (const auto& [key, s] : list.GetSelected())
        if (s->IsFlagSet(CSelectedBase::eBest) && !best)
            best = dynamic_cast<const CSelectedValve*>(s);
    ASSERT_TRUE(best);
    EXPECT_GT(list.SelectMvForDpC(best), 0);
    for (const auto& [key, s] : list.GetMvList()->GetSelected())
        EXPECT_NE(static_cast<CDB_KelProduct*>(s->GetIDPtr().MP)->GetFamilyIDPtr().ID, QStringLiteral("FAM_VEMO"));
}

TEST_F(DpcSelection, MissingInputsGiveNothing)
{
    Controller("DPC", "DN_25", 4);
    CSortedList candidates;
    Candidates(candidates, {"DPC"});
    // Starts as true so that the false expected below must have been written by SelectDpC itself,
    // even though it gives up early.
    bool clean = true;
    CSelectDpCList noPipes(&m_Water);
    EXPECT_EQ(noPipes.SelectDpC(&candidates, clean, 0, 0, true, kM3h, 20000, QString(), 0, true), 0);
    EXPECT_FALSE(clean);
    CSelectDpCList list(&m_Water);
    EXPECT_EQ(list.SelectMvForDpC(nullptr), 0);
}

// ---------------------------------------------------------------------------------------------
// Thermostatic, flow-limited and return valves, for 0.1 m3/h around the DN 15 pipe: through a Kv
// of k the flow takes 1000 / k^2 Pa.

constexpr double kTrvFlow = 0.1 * kM3h;

class TrvSelection : public DpcTrvSelection {
protected:
    // The two parameters set the default share of a valve: 0.25 x 10000 = 2500 Pa. Cases without a
    // given Dp are measured against this value.
    void SetUp() override
    {
        DpcTrvSelection::SetUp();
        CatalogueText t;
        t.Table("TRVALV_TAB").Table("FLCTRLVALV_TAB").Table("TRVTYPE_TAB");
        t.Entry("TRVTYPE_PRSET", "TRVTYPE_TAB", "Presettable", "1").Entry("TRVTYPE_NOPRSET", "TRVTYPE_TAB", "Fixed", "2");
        t.Entry("FAM_TRV", "FAMILY_TAB", "TRV", "4");
        t.Table("RVTYPE_TAB").Entry("RVTYPE_RV", "RVTYPE_TAB", "RV", "1").Table("REGVALV_TAB");
        t.Entry("FAM_RV", "FAMILY_TAB", "RV", "5", "RVTYPE_RV");
        t.ValveChar("VC_RV", {"0.5\\0.1", "4\\1"});
        Read(t);
        TechParams()->SetValue(TP::eTrvDefDpTot, 10000);
        TechParams()->SetValue(TP::eTrvMinDpRatio, 0.25);
    }
    // A thermostatic characteristic with one Kv curve from 0.1 at setting 1 to kvMax at 6.
    void ThermoChar(const char* ID, double kvMax)
    {
        CatalogueText t;
        t.Add(QStringLiteral("new:CDB_ThermoCharacteristic(%1)->\n{\n{\n{\n0\n0\n}\n0\n0\n1\n1\\0.1\n6\\%2\n}\n}\n")
                  .arg(QLatin1String(ID))
                  .arg(kvMax, 0, 'g', 17));
        Read(t);
    }
    // A valve at DN 15 whose Dp at full opening is dpFull (Pa) at the flow.
    void Trv(const char* ID, const char* type, double dpFull, const char* extra = nullptr)
    {
        const QByteArray ch = QByteArray("TC_") + ID;
        // Inverts Dp = 1000 / Kv^2 to find the end Kv: 1000 Pa gives 1, 9000 Pa gives 1/3. At
        // setting 1 the Kv of 0.1 would take 100 kPa, so a presettable valve can reach any Dp from
        // dpFull up to that.
        ThermoChar(ch.constData(), std::sqrt(1000 / dpFull));
        const QByteArray charKey = "CDB_ThermostaticValve::ThermoCharID=" + ch;
        const QByteArray typeKey = QByteArray("CDB_Product::TypeID=") + type;
        // A vector, because the optional extra key is added only when given. The pointers refer to
        // the named arrays above, which live until Product() returns.
        std::vector<const char*> keys = {"CDB_Product::FamilyID=FAM_TRV", typeKey.constData(), charKey.constData()};
        if (extra)
            keys.push_back(extra);
        Product("CDB_ThermostaticValve", ID, "TRVALV_TAB", "DN_15", keys);
    }
    int RunTrv(CSelectTrvList& list, const QStringList& IDs, bool dpGiven, double dp, double total = 10000,
               bool noPresetting = false)
    {
        list.SelectPipes(m_pSeries, Pipe("DN_15"), kTrvFlow);
        CSortedList candidates;
        Candidates(candidates, IDs);
        bool clean = false;
        const int n = list.SelectTrv(&candidates, false, clean, dpGiven, kTrvFlow, dp, total, QString(), noPresetting,
                                     1, 0);
        EXPECT_EQ(candidates.GetCount(), IDs.size());
        return n;
    }
};

// A presettable valve is throttled to the wanted Dp if its full opening takes less; otherwise it
// stays fully open. A fixed valve is always fully open here. The reason with eDp is 0 when the
// valve takes more than wanted, 1 when it takes less and 2 when it exceeds its Dpmax.
TEST_F(TrvSelection, SettingFlagsAndDpProblemByCase)
{
    Trv("PRESET", "TRVTYPE_PRSET", 1000);
    Trv("PRESET_9K", "TRVTYPE_PRSET", 9000);
    Trv("FIXED", "TRVTYPE_NOPRSET", 1800);
    // At 1800 Pa this valve is both below the 2500 Pa share and above its own Dpmax of 1000 Pa.
    // Only one reason can be held, and 2 replaces 1.
    Trv("FIXED_LOWMAX", "TRVTYPE_NOPRSET", 1800, "CDB_KelProduct::Dpmax=1000");
    struct Case {
        const char* name;
        const char* ID;
        bool dpGiven, noPresetting;
        double dp, total;
        double expectDp;
        bool fullyOpen;
        int reason; // -1: no eDp
        bool fullAboveTotal;
    };
    const Case cases[] = {
        {"no Dp: set for 10 kPa x 0.25", "PRESET", false, false, 0, 10000, 2500, false, -1, false},
        {"no Dp, fixed valve below the share", "FIXED", false, false, 0, 10000, 1800, true, 1, false},
        {"no Dp, below the share and above Dpmax: the later wins", "FIXED_LOWMAX", false, false, 0, 10000, 1800, true,
         2, false},
        {"8 kPa given", "PRESET", true, false, 8000, 10000, 8000, false, -1, false},
        {"8 kPa given, 9 kPa fully open", "PRESET_9K", true, false, 8000, 10000, 9000, true, 0, false},
        {"8 kPa given, 9 kPa fully open over a total of 8.5 kPa", "PRESET_9K", true, false, 8000, 8500, 9000, true, 0,
         true},
        {"fixed valve, 8 kPa given", "FIXED", true, false, 8000, 10000, 1800, true, 1, false},
        {"fixed valve, 1 kPa given: unreachable", "FIXED", true, false, 1000, 10000, 1800, true, 0, false},
        {"no presetting asked", "PRESET", true, true, 8000, 10000, 1000, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectTrvList list(&m_Water);
        ASSERT_EQ(RunTrv(list, {c.ID}, c.dpGiven, c.dp, c.total, c.noPresetting), 1);
        const CSelectedValve* s = Suggestion(list, c.ID);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->GetDp(), c.expectDp, 1e-6);
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eFullyOpen), c.fullyOpen);
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eDp), c.reason != -1);
        // The reason is read only when the flag is set; -1 in the table stands for a flag that
        // must be absent.
        if (c.reason != -1) {
            EXPECT_EQ(s->GetFlagValue(CSelectedBase::eDp), c.reason);
        }
        // Compares the Dp fully open with the total: 9000 Pa passes 8500 Pa but not 10000 Pa, so
        // only one case sets this flag.
        EXPECT_EQ(s->IsFlagSet(CSelectedBase::eDpFullOpen), c.fullAboveTotal);
        EXPECT_FALSE(s->IsFlagSet(CSelectedBase::eBest));
        // The Dp fully open belongs to the valve and the flow, so it stays the same however the
        // valve is set. The IDs are compared as QLatin1String because == on two char pointers
        // would compare addresses.
        const double dpFull = c.ID == QLatin1String("PRESET") ? 1000 : c.ID == QLatin1String("PRESET_9K") ? 9000 : 1800;
        EXPECT_NEAR(s->GetDpFullOpen(), dpFull, 1e-6);
    }
}

// Both presettable valves can be set to the 2500 Pa share, so they agree; the fixed valve takes
// 3100 Pa and makes the difference. Before a run and after Clean() the largest Dp is -DBL_MAX and
// the Dps count as differing.
TEST_F(TrvSelection, LargestDpAndWhetherTheDpsDiffer)
{
    Trv("PRESET_A", "TRVTYPE_PRSET", 1000);
    Trv("PRESET_B", "TRVTYPE_PRSET", 1500);
    Trv("FIXED", "TRVTYPE_NOPRSET", 3100);
    CSelectTrvList list(&m_Water);
    EXPECT_TRUE(list.IsDpDiffers());
    EXPECT_EQ(list.GetDpMaxTrv(), -DBL_MAX);
    ASSERT_EQ(RunTrv(list, {"PRESET_A", "PRESET_B", "FIXED"}, false, 0), 3);
    EXPECT_NEAR(list.GetDpMaxTrv(), 3100, 1e-6);
    EXPECT_TRUE(list.IsDpDiffers());
    // A run starts afresh: its suggestions replace those of the last one.
    ASSERT_EQ(RunTrv(list, {"PRESET_A", "PRESET_B"}, false, 0), 2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_NEAR(list.GetDpMaxTrv(), 2500, 1e-6);
    EXPECT_FALSE(list.IsDpDiffers());
    list.Clean();
    EXPECT_TRUE(list.IsDpDiffers());
    EXPECT_EQ(list.GetDpMaxTrv(), -DBL_MAX);
}

TEST_F(TrvSelection, MissingTableOrPipesGiveNothing)
{
    Trv("PRESET", "TRVTYPE_PRSET", 1000);
    CSortedList candidates;
    Candidates(candidates, {"PRESET"});
    bool clean = true;
    CSelectTrvList noPipes(&m_Water);
    EXPECT_EQ(noPipes.SelectTrv(&candidates, false, clean, false, kTrvFlow, 0, 10000, QString(), false, 1, 0), 0);
    EXPECT_FALSE(clean);
    CSelectTrvList list(&m_Water);
    list.SelectPipes(m_pSeries, Pipe("DN_15"), kTrvFlow);
    // Pipes are set for this list, so the 0 comes from the second argument, which asks for the
    // insert table that the setup does not create.
    EXPECT_EQ(list.SelectTrv(&candidates, true, clean, false, kTrvFlow, 0, 10000, QString(), false, 1, 0), 0)
        << "no insert table";
    EXPECT_EQ(list.SelectReturnValve("FAM_RV", "RVTYPE_RV", QString(), QString(), kTrvFlow, 0, false), 0)
        << "no pipe series named yet";
}

TEST_F(TrvSelection, FlowLimitedValvesByFlowRangeAndNearestFullFlow)
{
    // Settings 1 to 4; the flows at the ends of each curve, m3/s. q = 2.78e-5 m3/s.
    const struct {
        const char *ID, *low, *high;
    } valves[] = {{"FL_A", "1e-05", "4e-05"}, {"FL_B", "1e-05", "3e-05"}, {"FL_OUT", "5e-05", "8e-05"}};
    for (const auto& v : valves) {
        const QByteArray ch = QByteArray("FC_") + v.ID;
        CatalogueText t;
        // This arg() overload fills the three places in one pass, and the flows go in as text
        // exactly as written in the table above.
        t.Add(QStringLiteral("new:CDB_FLCVCharacteristic(%1)->\n{\n{\n{\n0\n0\n}\n0\n0\n1\n1\\0.5\n4\\2\n}\n"
                             "7\n10000\n0\n1\n20000\n1\n2\n1\\%2\n4\\%3\n}\n")
                  .arg(QLatin1String(ch), QLatin1String(v.low), QLatin1String(v.high)));
        Read(t);
        const QByteArray charKey = "CDB_FlowLimitedControlValve::FLCVCharID=" + ch;
        Product("CDB_FlowLimitedControlValve", v.ID, "FLCTRLVALV_TAB", "DN_15",
                {"CDB_Product::FamilyID=FAM_TRV", charKey.constData()});
    }
    for (bool fullyOpen : {true, false}) {
        SCOPED_TRACE(fullyOpen);
        CSelectTrvList list(&m_Water);
        list.SelectPipes(m_pSeries, Pipe("DN_15"), kTrvFlow);
        CSortedList candidates;
        Candidates(candidates, {"FL_A", "FL_B", "FL_OUT"});
        bool clean = false;
        // FL_OUT starts at 5e-5 m3/s, above the 2.78e-5 asked for, so it is passed over; the run
        // still counts as clean.
        ASSERT_EQ(list.SelectFLCv(&candidates, clean, kTrvFlow, QString(), fullyOpen, 0), 2);
        EXPECT_TRUE(clean);
        QStringList best = Flagged(list, CSelectedBase::eBest);
        best.sort();
        // Fully open, FL_B gives 3e-5 m3/s and lies nearer to 2.78e-5 than FL_A with 4e-5, so it
        // alone is best. When the valves may be set, both reach the flow exactly and tie.
        EXPECT_EQ(best, fullyOpen ? QStringList{"FL_B"} : QStringList({"FL_A", "FL_B"}));
        EXPECT_EQ(Flagged(list, CSelectedBase::eFullyOpen).size(), fullyOpen ? 2 : 0);
        const CSelectedValve* a = Suggestion(list, "FL_A");
        ASSERT_TRUE(a);
        // The flow curve is linear: 1e-5 m3/s per setting step from 1e-5 at 1.
        EXPECT_NEAR(a->GetSetting(), fullyOpen ? 4 : 1 + (kTrvFlow - 1e-5) / 1e-5, 1e-6);
    }
}

// The thermostatic run comes first and the return valve is then chosen on the same list. Its
// results go into a separate list, so the first suggestions are kept, and Clean() removes that
// list again.
TEST_F(TrvSelection, ReturnValvesInTheirOwnList)
{
    Product("CDB_RegulatingValve", "RV_15", "REGVALV_TAB", "DN_15",
            {"CDB_Product::TypeID=RVTYPE_RV", "CDB_Product::FamilyID=FAM_RV", "CDB_RegulatingValve::CharactID=VC_RV"});
    Trv("PRESET", "TRVTYPE_PRSET", 1000);
    CSelectTrvList list(&m_Water);
    ASSERT_EQ(RunTrv(list, {"PRESET"}, false, 0), 1);
    // RV_15 takes 1000 Pa fully open at this flow, so the 2000 Pa asked for can be reached by
    // closing it to a Kv of about 0.71, inside its curve of 0.1 to 1.
    EXPECT_EQ(list.SelectReturnValve("FAM_RV", "RVTYPE_RV", QString(), QString(), kTrvFlow, 2000, false), 1);
    ASSERT_TRUE(list.GetRvList());
    EXPECT_EQ(Shown(*list.GetRvList()), QStringList{"RV_15"});
    EXPECT_DOUBLE_EQ(list.GetDpRv(), 2000);
    EXPECT_DOUBLE_EQ(list.GetRvList()->GetDpTarget(), 2000);
    EXPECT_EQ(list.GetCount(), 1) << "the thermostatic suggestions stay";
    list.Clean();
    EXPECT_EQ(list.GetRvList(), nullptr);
}
} // namespace
