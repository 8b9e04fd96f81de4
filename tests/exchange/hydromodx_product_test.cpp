// What an instrument module shows of its measurements as text, and how a catalogue product is put
// on its valves: onto the valve of the product's class, or through a scheme that has one.

#include "exchange_support.h"

#include "catalogue/cvkinds.h"
#include "core/numformat.h"
#include "core/units.h"

#include <cmath>

using namespace exchange_test;

namespace {
QString Shown(int quantity, double value) { return QString(FormatPhysValue(quantity, value, false)); }
} // namespace

class ExchangeProduct : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_PIControlValve"), QStringLiteral("PICV_20")));
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_DpCBCValve"), QStringLiteral("DPCBCV_20")));
    }
    CDB_Product* Product(const char* ID) { return dynamic_cast<CDB_Product*>(m_Catalogue.Get(QLatin1String(ID)).MP); }
    // A circuit of the scheme with its components as the scheme makes them.
    CDS_HydroModX* Circuit(const char* scheme, bool withSecondary = false)
    {
        CDS_HydroModX* m = Add();
        m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        const auto* s = dynamic_cast<const CDB_CircuitScheme*>(Scheme(scheme).MP);
        m->StoreSchemeIDPtr(Scheme(scheme));
        EXPECT_TRUE(m->CreateComponents(s, withSecondary, false, true));
        return m;
    }
};

TEST_F(ExchangeProduct, MeasuredValuesShowInTheUsersUnitsAndMissingOnesAsNothing)
{
    CDS_HydroModX* m = Circuit("DC_BV");
    CDS_HydroModX::CBV* bv = m->GetValve(1);
    bv->SetProductID(QStringLiteral("BV_LIN"));
    bv->SetCurOpening(2.5);
    bv->m_dMeasDpV = 10000;
    m->SetMeasDp(1, 12000);
    m->SetMeasDpl(1, -1);
    m->SetMeasTemperature(1, 0, 60);
    m->SetMeasTemperature(1, 1, 40);
    m->SetMeasTemperature(1, 2, -5);
    m->SetMeasTemperature(1, 3, CDS_HydroModX::kNoTemp);
    ASSERT_TRUE(m->SetTempIndex(1, 0, 0));
    ASSERT_TRUE(m->SetTempIndex(1, 1, 1));
    const double q = 2.5 / 36000 * std::sqrt(10000 / Fluid()->GetpWC()->GetDens());
    ASSERT_NEAR(m->GetMeasQ(nullptr, 1), q, 1e-9);

    EXPECT_EQ(m->FormatMeasDp(1), Shown(PHYS_DIFFPRESS, 12000));
    EXPECT_EQ(m->FormatMeasDpl(1), QString()); // negative
    EXPECT_EQ(m->FormatMeasQ(1), Shown(PHYS_FLOW, q));
    EXPECT_EQ(m->FormatMeasTemp(0, 1), Shown(PHYS_TEMP, 60));
    EXPECT_EQ(m->FormatMeasTemp(2, 1), Shown(PHYS_TEMP, -5)); // below zero is still a temperature
    EXPECT_EQ(m->FormatMeasTemp(3, 1), QString());
    EXPECT_EQ(m->FormatMeasTemp(9, 1), QString());
    EXPECT_EQ(m->FormatMeasDT(1), Shown(PHYS_DIFFTEMP, 20));
    ASSERT_GT(m->GetMeasPower(1), 0);
    EXPECT_EQ(m->FormatMeasPower(1), Shown(PHYS_POWER, m->GetMeasPower(1)));
    EXPECT_EQ(m->FormatKv(1), Shown(PHYS_VALVCOEFF, 2.5)); // the characteristic at the opening
    EXPECT_EQ(m->FormatCurOpening(1), QStringLiteral("2.50")); // as the characteristic shows settings

    // A stored Kv wins over the characteristic.
    bv->m_dKv = 3.1;
    EXPECT_EQ(m->FormatKv(1), Shown(PHYS_VALVCOEFF, 3.1));

    // Without a record, a valve or a second temperature: nothing to show.
    for (const QString& text : {m->FormatMeasDp(2), m->FormatMeasQ(2), m->FormatMeasTemp(0, 2), m->FormatMeasDT(2),
                                m->FormatMeasPower(2), m->FormatKv(3), m->FormatCurOpening(3)})
        EXPECT_EQ(text, QString());
    ASSERT_TRUE(m->SetTempIndex(1, 1, 3));
    EXPECT_EQ(m->FormatMeasDT(1), QString());
    EXPECT_EQ(m->FormatMeasPower(1), QString());

    // A product without characteristic has no opening to show.
    bv->SetProductID(QStringLiteral("BCV_15"));
    EXPECT_EQ(m->FormatCurOpening(1), QString());
}

TEST_F(ExchangeProduct, ProductGoesOntoTheValveOfItsClassOrTheSchemeOfItsKindIsSet)
{
    const struct {
        const char* scheme;
        const char* product;
        int location;
        bool result;
        const char* schemeAfter;
        bool onCv; // else on the location's balancing valve
    } rows[] = {
        {"DC_BV", "BV_LIN", 1, true, "DC_BV", false},        // a plain valve onto the present valve
        {"W2_PICV", "PICV_20", 1, true, "W2_PICV", true},    // B 2 holds it
        {"DC_BV", "PICV_20", 1, true, "W2_PICV", true},      // kind 4
        {"W2_PLAIN", "BCV_15", 1, true, "W2_PLAIN", true},   // a plain control valve where B is 0
        {"DC_BV", "BCV_15", 1, true, "W2_PLAIN", true},      // kind 2: no match, the category's last
        {"W2_PICV", "BV_LIN", 1, true, "DC_BV", false},      // D 3: kind 1
        {"DC_BV", "BV_LIN", 2, false, "DC_BV", false},       // location 2 needs an injection circuit
        {"INJ", "BV_LIN", 2, true, "INJ", false},
        {"INJ", "BCV_15", 2, false, "INJ", false},           // only a plain valve goes to location 2
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.scheme) + " " + r.product + " " + std::to_string(r.location));
        CDS_HydroModX* m = Circuit(r.scheme, true);
        EXPECT_EQ(m->SetValveProduct(Product(r.product), r.location), r.result);
        EXPECT_EQ(m->GetSchemeID(), QLatin1String(r.schemeAfter));
        if (!r.result)
            continue;
        const CDS_HydroModX::CBase* target = r.onCv ? static_cast<const CDS_HydroModX::CBase*>(m->GetCv()) : m->GetValve(r.location);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetProductIDText(), QLatin1String(r.product));
    }
    // Nothing to put, or nowhere to put it.
    CDS_HydroModX* m = Circuit("DC_BV");
    EXPECT_FALSE(m->SetValveProduct(nullptr, 1));
    CDS_HydroModX* bare = Add();
    EXPECT_FALSE(bare->SetValveProduct(Product("BV_LIN"), 1));
    EXPECT_EQ(bare->GetSchemeID(), QString());
}

TEST_F(ExchangeProduct, WithSchemeAProductThatDoesNotFitChangesOnlyTheSchemeAndItsValve)
{
    const struct {
        const char* scheme;
        const char* product;
        bool result;
        const char* schemeAfter;
        int cvParam; // -1: no control valve afterwards
    } rows[] = {
        {"DC_BV", "BCV_15", true, "DC_CV", 2},    // D 3, the same A and injection flag
        {"DC_BV", "PICV_20", true, "W2_PICV", 4}, // B 2 and D 3
        {"DC_BV", "DPCBCV_20", false, "DC_BV", -1}, // no scheme with B 3 and D 3
        {"INJ", "BCV_15", false, "INJ", -1},      // no injection scheme with a control valve
        {"W2_PICV", "PICV_20", true, "W2_PICV", 4}, // fits as it is
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.scheme) + " " + r.product);
        CDS_HydroModX* m = Circuit(r.scheme);
        m->GetOrCreateShutoffValve(1)->SetProductID(QStringLiteral("SV_KEEP"));
        EXPECT_EQ(m->SetValveProductWithScheme(Product(r.product), 1), r.result);
        EXPECT_EQ(m->GetSchemeID(), QLatin1String(r.schemeAfter));
        // Other components stay as they were.
        ASSERT_NE(m->GetShutoffValve(1), nullptr);
        EXPECT_EQ(m->GetShutoffValve(1)->GetProductIDText(), QStringLiteral("SV_KEEP"));
        if (!r.result)
            continue;
        ASSERT_NE(m->GetCv(), nullptr);
        EXPECT_EQ(m->GetCv()->m_iCvParam, r.cvParam);
        EXPECT_EQ(m->GetCv()->GetProductIDText(), QLatin1String(r.product));
        EXPECT_EQ(m->GetValve(1), nullptr);
    }
    // A plain valve onto a control-valve circuit: the scheme with D 0 of the same A, the valve made.
    CDS_HydroModX* m = Circuit("DC_CV");
    ASSERT_TRUE(m->SetValveProductWithScheme(Product("BV_LIN"), 1));
    EXPECT_EQ(m->GetSchemeID(), QStringLiteral("DC_BV"));
    EXPECT_EQ(m->GetCv(), nullptr);
    ASSERT_NE(m->GetValve(1), nullptr);
    EXPECT_EQ(m->GetValve(1)->GetProductIDText(), QStringLiteral("BV_LIN"));
}
