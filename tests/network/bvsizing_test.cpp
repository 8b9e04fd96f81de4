// Balancing valve sizing and product choice on the shipped catalogue: the size window, the
// choice and its hand-over, the locked setting, the user's pick and the filter lists.

#include "network_support.h"
#include "catalogue/characteristic.h"
#include "catalogue/valves.h"
#include "network/compute/sizinghelpers.h"
#include "project/techparam.h"

#include <map>
#include <vector>

using namespace network_test;

namespace {

using Candidates = std::multimap<qint32, CDS_HydroMod::CBV::BvCandidate>;

TEST(BvSizeWindow, CutByExactSizeKeys)
{
    const struct {
        std::vector<int> sizes, kept;
    } cases[] = {
        {{2, 6, 7}, {2, 6}},   // the upper bound is a size: what lies above it goes
        {{9, 9, 12}, {9, 9}},  // none is a bound, all above: the smallest size stays
        {{3, 5, 9}, {3, 5, 9}}, // none is a bound, nothing to judge by: all stay
        {{7, 8}, {7}},
        {{1, 2}, {}},          // all below the window
        {{3, 4, 5, 6, 7}, {4, 5, 6}},
        {{4, 8}, {4}},
    };
    for (const auto& c : cases) {
        Candidates map;
        for (int s : c.sizes)
            map.emplace(s, CDS_HydroMod::CBV::BvCandidate{});
        CDS_HydroMod::CBV::CutToWindow(map, 4, 6);
        std::vector<int> kept;
        for (const auto& [key, candidate] : map)
            kept.push_back(key);
        EXPECT_EQ(kept, c.kept) << ::testing::PrintToString(c.sizes);
    }
}

class BvSizing : public ShippedPipeNetwork {
protected:
    void SetUp() override
    {
        ShippedPipeNetwork::SetUp();
        m_pTech = dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
        ASSERT_TRUE(m_pTech);
        m_pRoot = Add(nullptr, 1);
        m_pRoot->SetModule(true);
        m_pHM = MakeCircuit(1);
        ASSERT_TRUE(m_pHM && m_pHM->GetpBv());
        m_pBv = m_pHM->GetpBv();
    }
    // A "DC_BV" circuit of 250 l/h on steel DN 20 at the position under the root.
    CDS_HydroMod* MakeCircuit(int pos)
    {
        CDS_HydroMod* hm = Add(m_pRoot, pos);
        hm->SetSchemeIDPtr(Ref("DC_BV"), true);
        hm->SetModule(false);
        hm->CreateTermUnit();
        hm->SetInitialized(true);
        if (!hm->GetpBv() || !hm->GetpCircuitPipe())
            return nullptr;
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpBv()->SetQ(kQ);
        return hm;
    }
    const CDB_KelProduct* Product() const { return dynamic_cast<const CDB_KelProduct*>(m_pBv->GetIDPtr().MP); }

    static constexpr double kQ = 0.25 / 3600; // 250 l/h
    CDS_TechnicalParameter* m_pTech = nullptr;
    CDS_HydroMod* m_pRoot = nullptr;
    CDS_HydroMod* m_pHM = nullptr;
    CDS_HydroMod::CBV* m_pBv = nullptr;
};

TEST_F(BvSizing, ChoiceTakesTheProductWithTheSettingForTheDp)
{
    m_pBv->SetDpToTake(10000);
    const CDB_KelProduct* p = Product();
    ASSERT_TRUE(p);
    EXPECT_EQ(m_pBv->GetBestBvIDPtr().MP, p);
    EXPECT_EQ(p->GetTypeIDPtr().ID, QStringLiteral("RVTYPE_BV"));
    EXPECT_NEAR(m_pBv->GetDp(), 10000 * 1.000001, 1e-6);
    // The valve passes the flow at its setting and Dp: Dp = rho (36000 q / Kv)^2.
    const double kv = p->GetValveCharacteristic()->GetKv(m_pBv->GetSetting(), 0);
    EXPECT_NEAR(kRho * std::pow(36000 * kQ / kv, 2), m_pBv->GetDp(), m_pBv->GetDp() * 1e-3);
    EXPECT_EQ(m_pHM->GetPresetting(), m_pBv->GetSetting());
    EXPECT_EQ(m_pHM->GetKordelValveIDPtr().ID, p->GetID());
    EXPECT_FALSE(m_pBv->GetCandidateMap().empty());
}

TEST_F(BvSizing, DpBelowTheMinimumIsRaisedBeforeTheFactor)
{
    const double minimum = m_pTech->GetValue(CDS_TechnicalParameter::eValvMinDp);
    ASSERT_GT(minimum, 1000);
    m_pBv->SetDpToTake(1000);
    ASSERT_TRUE(Product());
    EXPECT_NEAR(m_pBv->GetDp(), minimum * 1.000001, 1e-6);
}

TEST_F(BvSizing, NothingChangesWithoutFlowPipeOrType)
{
    m_pBv->SetDpToTake(10000);
    const CDB_KelProduct* before = Product();
    const double setting = m_pBv->GetSetting();
    ASSERT_TRUE(before);
    m_pBv->SetQ(0);
    m_pBv->SetDpToTake(30000);
    EXPECT_EQ(Product(), before);
    EXPECT_EQ(m_pBv->GetSetting(), setting);
    m_pBv->SetQ(kQ);
    m_pHM->GetpCircuitPipe()->SetIDPtr(IDPTR(), false);
    m_pBv->SetDpToTake(30000);
    EXPECT_EQ(Product(), before);
    EXPECT_EQ(m_pBv->GetSetting(), setting);
}

TEST_F(BvSizing, FixedOrificeTypeLeavesNoProduct)
{
    m_pBv->SetUserChoiceType(Ref("RVTYPE_FO").MP);
    m_pBv->SetDpToTake(10000);
    EXPECT_FALSE(Product());
}

TEST_F(BvSizing, LockedValveKeepsItsProductAndOnlyFollowsTheDp)
{
    m_pBv->SetDpToTake(10000);
    const CDB_KelProduct* p = Product();
    ASSERT_TRUE(p);
    const double setting = m_pBv->GetSetting();
    m_pHM->SetLock(eBVprim, true, false, true);
    m_pBv->SetDpToTake(20000);
    EXPECT_EQ(Product(), p);
    EXPECT_LT(m_pBv->GetSetting(), setting) << "a higher Dp closes the valve";
    EXPECT_NEAR(m_pBv->GetDp(), 20000 * 1.000001, 20);
    // A Dp the valve cannot take even fully open: the largest setting and its own Dp.
    m_pBv->SetQ(3.0 / 3600);
    ASSERT_GT(m_pBv->GetDpFullOpening(false), m_pTech->GetValue(CDS_TechnicalParameter::eValvMinDp));
    m_pBv->SetDpToTake(1);
    const double max = p->GetValveCharacteristic()->GetMaxSetting();
    EXPECT_EQ(m_pBv->GetSetting(), max);
    EXPECT_NEAR(m_pBv->GetDp(), m_pBv->GetDpFullOpening(false), 1e-6);
}

TEST_F(BvSizing, PickingAnotherProductLocksAndTheBestUnlocks)
{
    m_pBv->SetDpToTake(10000);
    const CDB_KelProduct* best = Product();
    ASSERT_TRUE(best);
    const CDB_KelProduct* other = nullptr;
    for (const auto& [key, c] : m_pBv->GetCandidateMap()) {
        if (c.pProduct != best)
            other = c.pProduct;
    }
    ASSERT_TRUE(other);
    EXPECT_TRUE(m_pBv->SetUserProduct(other->GetIDPtr()));
    EXPECT_EQ(Product(), other);
    EXPECT_TRUE(m_pHM->IsLocked(eBVprim));
    EXPECT_TRUE(m_pBv->SetUserProduct(best->GetIDPtr()));
    EXPECT_EQ(Product(), best);
    EXPECT_FALSE(m_pHM->IsLocked(eBVprim));
    // A pick that is no candidate leaves no product.
    EXPECT_FALSE(m_pBv->SetUserProduct(Ref("BVF_300")));
    EXPECT_FALSE(Product());
    EXPECT_TRUE(m_pHM->GetLock() & eBVprim) << "the place stays locked";
}

TEST_F(BvSizing, FillListsComeFromTheCandidates)
{
    std::map<int, CDB_StringID*> list;
    EXPECT_EQ(m_pBv->FillConnectList(&list), 0) << "no candidates before the first choice";
    m_pBv->SetDpToTake(10000);
    ASSERT_TRUE(Product());
    const int connections = m_pBv->FillConnectList(&list);
    EXPECT_GT(connections, 0);
    EXPECT_EQ(int(list.size()), connections);
    EXPECT_EQ(m_pBv->FillConnectList(nullptr), 0);
    const int versions = m_pBv->FillVersionList(&list);
    EXPECT_GE(versions, 1);
    EXPECT_GE(m_pBv->FillPNList(&list), 0);
}

// During a computation valves alike share what their characteristics give for a flow and Dp:
// two valves asked the same Dps in turn within a run end as one asked alone, Dp by Dp.
TEST_F(BvSizing, AlikeValvesOfARunShareTheFiguresOfTheirCharacteristics)
{
    const double dps[] = {8000, 12000, 0, 16000, 12000, 30000};
    auto outcome = [](const CDS_HydroMod::CBV* bv) {
        return QStringLiteral("%1 %2 %3").arg(bv->GetIDPtr().ID).arg(bv->GetSetting(), 0, 'g', 17).arg(bv->GetDp(), 0, 'g', 17);
    };
    QStringList alone;
    for (double dp : dps) {
        m_pBv->SetDpToTake(dp);
        alone << outcome(m_pBv);
    }
    CDS_HydroMod* first = MakeCircuit(2);
    CDS_HydroMod* second = MakeCircuit(3);
    ASSERT_TRUE(first && second);
    const sizing::RunMemoScope run;
    for (size_t i = 0; i < std::size(dps); ++i) {
        first->GetpBv()->SetDpToTake(dps[i]);
        second->GetpBv()->SetDpToTake(dps[i]);
        EXPECT_EQ(outcome(first->GetpBv()), alone[int(i)]) << dps[i];
        EXPECT_EQ(outcome(second->GetpBv()), alone[int(i)]) << dps[i];
    }
}

} // namespace
