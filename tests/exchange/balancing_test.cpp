// The balancing state of instrument modules, what a measuring valve allows to measure and the
// deviation of the children's measured flows.

#include "exchange_support.h"

#include "core/hydraulics.h"

using namespace exchange_test;

namespace {

class Balancing : public ExchangeTest {
protected:
    // A circuit measured through a valve given by its Kv: design flow qd, measured at factor x qd.
    CDS_HydroModX* Circuit(CDS_HydroModX* parent, double qd, double factor, qint32 date = 1236952800)
    {
        CDS_HydroModX* c = Add(parent);
        c->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        c->StoreSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), GetCatalogueDatabase()));
        CDS_HydroModX::CBV* bv = c->GetOrCreateValve(1, CDS_HydroModX::CBV::eKv);
        bv->SetKv(2.0, CDS_HydroModX::CBV::eKv);
        bv->SetDesignQ(qd);
        const double rho = Fluid()->GetpWC()->GetDens();
        bv->m_dMeasDpV = CalcDpFromQKv(qd * factor, 2.0, rho);
        c->GetMeasData(1)->m_MeasDate = date;
        return c;
    }
    CDS_HydroModX* Module()
    {
        CDS_HydroModX* m = Add();
        m->SetModule(true);
        m->StoreSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), GetCatalogueDatabase()));
        return m;
    }
};

} // namespace

TEST_F(Balancing, FlowDeviationIsTheRootMeanSquareOfTheRelativeDeviations)
{
    CDS_HydroModX* one = Module();
    Circuit(one, 0.001, 1.2);
    double v = -1;
    EXPECT_FALSE(one->GetFlowDeviation(v));
    EXPECT_DOUBLE_EQ(v, -1);

    CDS_HydroModX* two = Module();
    Circuit(two, 0.001, 1.0);
    Circuit(two, 0.003, 1.0);
    ASSERT_TRUE(two->GetFlowDeviation(v));
    EXPECT_NEAR(v, 0.0, 1e-9);

    CDS_HydroModX* three = Module();
    for (double f : {1.1, 0.9, 1.0})
        Circuit(three, 0.002, f);
    // An unmeasured child does not count.
    Circuit(three, 0.002, 3.0, 0);
    ASSERT_TRUE(three->GetFlowDeviation(v));
    EXPECT_NEAR(v, 0.0816, 1e-4);
}

TEST_F(Balancing, StateNeedsAMeasuringValveAndASecondDp)
{
    CDS_HydroModX* c = Circuit(nullptr, 0.001, 1.0);
    c->SetBalState(1, 1000, 1);
    EXPECT_EQ(c->GetBalState(1), 0);
    EXPECT_EQ(c->GetBalDate(1), 0);
    c->GetMeasData(1)->m_dBalMeasDp2 = 4000;
    c->SetBalState(1, 1000, 1);
    EXPECT_EQ(c->GetBalState(1), 1);
    EXPECT_EQ(c->GetBalDate(1), 1000);
    // State 3 is stored whatever was measured.
    c->GetMeasData(1)->m_dBalMeasDp2 = 0;
    c->SetBalState(3, 2000, 1);
    EXPECT_EQ(c->GetBalState(1), 3);
    EXPECT_EQ(c->GetBalDate(1), 2000);
}

TEST_F(Balancing, AStartedMethodClearsTheModulesAndItsChildrensStates)
{
    CDS_HydroModX* m = Module();
    m->GetOrCreateValve(1, 0)->SetProductID(QStringLiteral("BV_LIN"));
    m->GetMeasData(1)->m_iBalState = 3;
    m->GetMeasData(1)->m_BalDate = 50;
    std::vector<CDS_HydroModX*> children;
    for (int i = 0; i < 2; ++i) {
        CDS_HydroModX* c = Circuit(m, 0.001, 1.0);
        c->GetMeasData(1)->m_iBalState = 1;
        c->GetMeasData(1)->m_BalDate = 60;
        children.push_back(c);
    }
    m->SetBalancingMethod(1, false);
    EXPECT_EQ(m->GetBalState(1), 3); // a finished method keeps the states
    m->SetBalancingMethod(3, false);
    EXPECT_EQ(m->GetBalancingMethod(), 3);
    EXPECT_EQ(m->GetBalState(1), 0);
    EXPECT_EQ(m->GetBalDate(1), 0);
    for (CDS_HydroModX* c : children) {
        EXPECT_EQ(c->GetBalState(1), 0);
        EXPECT_EQ(c->GetBalDate(1), 0);
    }
}

TEST_F(Balancing, WhatAValveCanMeasure)
{
    // Valves: mode 0 with measuring points 0x3, 0x2, 0x1, 0x23, none; mode 1 and 2 (no product).
    const struct {
        const char* what;
        int mode;
        int points; // -1: no product
        const char* expected; // types 0..13, '1' can measure
    } rows[] = {
        {"Dp and flow", 0, 0x3, "11111111111110"},
        {"flow", 0, 0x2, "11011011101010"},
        {"Dp", 0, 0x1, "10000010011000"},
        {"barred", 0, 0x23, "11000010000000"},
        {"no points", 0, 0, "00000010001000"},
        {"no product", 0, -1, "00000000000000"},
        {"by its Kv", 1, -1, "11000000000000"},
        {"foreign", 2, -1, "11000000000000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        IDPTR ref;
        const QString id = QStringLiteral("BV_PT_%1").arg(r.points);
        if (r.points >= 0 && !m_Catalogue.Get(id).MP) {
            ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), id));
            auto* v = static_cast<CDB_RegulatingValve*>(ref.MP);
            v->SetCharactID(QStringLiteral("VC_LIN"));
            ASSERT_TRUE(v->SetKeyValue(QStringLiteral("CDB_KelProduct::MeasPt=%1").arg(r.points)));
            ASSERT_EQ(v->GetMeasPt(), r.points);
        }
        CDS_HydroModX* c = Add();
        c->StoreSchemeIDPtr(FollowRef(QStringLiteral("DC_BV"), GetCatalogueDatabase()));
        CDS_HydroModX::CBV* bv = c->GetOrCreateValve(1, r.mode);
        // Kind 1 needs a product or the Kv mode; a foreign valve names one that is not there.
        bv->SetProductID(r.points >= 0 ? id : QStringLiteral("ALIEN_1"));
        QString got;
        for (int type = 0; type <= 13; ++type)
            got += c->CanMeasure(type, 1) ? u'1' : u'0';
        EXPECT_EQ(got, QString(r.expected));
    }
}
