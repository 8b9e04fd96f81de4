// What the conversion of an older project reads and writes of a real module: its valves'
// products and settings, its presetting and instrument valve, and its measuring data.

#include "network_support.h"
#include "catalogue/circuitscheme.h"
#include "network/components/bv.h"

using namespace network_test;

namespace {
// Adds the two valves BV_15 and CV_15 to the catalogue on top of what the base fixture sets up, so
// that Ref can find them by ID in the tests below.
class OlderModuleData : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        for (auto [cls, id] : {std::pair{"CDB_RegulatingValve", "BV_15"}, std::pair{"CDB_ControlValve", "CV_15"}}) {
            IDPTR ref;
            ASSERT_TRUE(m_Catalogue.CreateObject(ref, QLatin1String(cls), QLatin1String(id)));
        }
    }
    IDPTR Ref(const char* ID) { return FollowRef(QLatin1String(ID), &m_Catalogue); }
};
} // namespace

TEST_F(OlderModuleData, APresettableControlValveWinsOverThePrimaryValve)
{
    auto* scheme = dynamic_cast<CDB_CircuitScheme*>(m_Catalogue.Get(QStringLiteral("DC_BV")).MP);
    ASSERT_TRUE(scheme);
    struct Case {
        int cvFunction; // of the circuit scheme
        bool calc;
        double presetting;
        const char* kordel;
    };
    // The two valves carry different settings, 1.5 on BV_15 and 3.5 on CV_15, so the resulting
    // number tells which one won. Function 1 is not presettable and gives 1.5; functions 2 and 3
    // give 3.5. The last row is not initialized, so the conversion must leave -1.0 and the empty
    // ID.
    const Case cases[] = {
        {1, true, 1.5, "BV_15"}, {2, true, 3.5, "CV_15"}, {3, true, 3.5, "CV_15"}, {2, false, -1.0, ""},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(pos);
        // The scheme belongs to the catalogue and outlives the round, so its function is set again
        // for each case.
        scheme->m_iCodeA[3] = c.cvFunction;
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetSchemeID(QStringLiteral("DC_BV"));
        ASSERT_TRUE(hm->CreateBv(eBVprim));
        hm->GetpBv()->SetIDPtr(Ref("BV_15"));
        hm->GetpBv()->SetSetting(1.5);
        ASSERT_TRUE(hm->CreateCv(1));
        hm->GetpCV()->SetCvIDPtr(Ref("CV_15"));
        hm->GetpCV()->SetSetting(3.5);
        hm->SetPresetting(-1.0); // the valve's setter set it already
        hm->SetKordelValveID(QString());
        hm->SetInitialized(c.calc);
        EXPECT_EQ(hm->IsCvPresettable(), c.cvFunction != 1);

        m_Project.ConvertHMValveData(m_pPiping);
        EXPECT_DOUBLE_EQ(hm->GetPresetting(), c.presetting);
        EXPECT_EQ(hm->GetKordelValveIDPtr().ID, QLatin1String(c.kordel));
        // The conversion works on the whole piping, so the module goes before the next case.
        m_pPiping->Remove(hm->GetIDPtr());
    }
}

TEST_F(OlderModuleData, TheLastMeasuringDataTakesTheValveID)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    EXPECT_FALSE(hm->SetLastMeasDataValveID(QStringLiteral("BV_15")));
    CDS_HydroMod::CMeasData* meas = hm->CreateMeasData();
    ASSERT_TRUE(meas);
    // Clearing the mark here makes the final check prove that the setter itself marked the
    // project.
    m_Project.ClearUnsaved();
    EXPECT_TRUE(hm->SetLastMeasDataValveID(QStringLiteral("BV_15")));
    EXPECT_EQ(static_cast<CHMComponent*>(meas)->GetIDPtr().ID, QStringLiteral("BV_15"));
    EXPECT_TRUE(m_Project.IsUnsaved());
}
