// The balancing-valve record, the terminal unit and the pump on the shipped catalogue: their
// values and checks, their records old and new from hand-built bytes, the instrument block
// and exchange record, their copies and the events they send.

#include "network_support.h"

#include "catalogue/product.h"
#include "network/module/hydromodx.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <map>

using namespace network_test;

namespace {

// Water of 998.2 kg/m3, 1.004e-6 m2/s and 4182 J/(kg K) as the project's fluid.
class Components : public ShippedNetwork {
protected:
    // The fluid is set after the base has built the project, and the expected flows and pressure
    // drops below are worked out from these three figures.
    void SetUp() override
    {
        ShippedNetwork::SetUp();
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(wc);
        wc->SetDens(998.2);
        wc->SetKinVisc(1.004e-6);
        wc->SetSpecifHeat(4182);
    }
    // Creates the valve at the given place of the module and fetches it through the getter for
    // that place. Without a product ID the valve is left with no product, which several tests need
    // as their starting point.
    CDS_HydroMod::CBV* Valve(CDS_HydroMod* hm, ComponentLocation at, const char* product = nullptr)
    {
        hm->CreateBv(at);
        CDS_HydroMod::CBV* bv = at == eBVprim ? hm->GetpBv() : at == eBVbyp ? hm->GetpBypBv() : hm->GetpSecBv();
        if (product)
            bv->SetIDPtr(Ref(product));
        return bv;
    }
    // Read from the project rather than written as a number, so the tests hold for whatever
    // minimum the technical parameters contain.
    double ValvMinDp() { return m_Project.GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eValvMinDp); }
};

// ---------------------------------------------------------------------------------------------
// Balancing valve

TEST_F(Components, BalancingValveRecordsOfEveryVersionRead)
{
    const CDB_KelProduct* product = dynamic_cast<CDB_KelProduct*>(Ref("BVT_20").MP);
    ASSERT_TRUE(product);
    const QString typeID = product->GetTypeIDPtr().ID;
    ASSERT_FALSE(typeID.isEmpty());
    // Builds a record field by field as the given version lays it out. The versions do not simply
    // grow: version 2 has the four values and the product ID that version 3 lacks, and they come
    // back with versions 4 and 5.
    auto record = [&](int version) {
        return Bytes([&](CBinOStream& out) {
            out.WriteU8(quint8(version));
            WriteBinString(out, QStringLiteral("VEMO_20"));
            WriteBinString(out, QStringLiteral("BVT_15"));
            // Differs from the primary place where the valve is created, so GetLocated below shows
            // that the place comes from the record.
            out.WriteI32(eBVsec);
            if (version <= 2)
                out.WriteDouble(99.0); // dropped
            if (version == 3)
                out.WriteDouble(0.001);
            // In order: flow, Dp, a value that is not checked by itself, and the setting. Version
            // 3 above has the flow alone, so its Dp and setting are expected as zero.
            if (version == 2 || version >= 4)
                for (double v : {0.001, 7000.0, 1200.0, 2.5})
                    out.WriteDouble(v);
            if (version == 2 || version >= 5)
                WriteBinString(out, QStringLiteral("BVT_20"));
            // Four user choices: a type that exists, a connection ID that does not, and two empty
            // ones. The unknown ID must not make the record fail.
            if (version == 6)
                for (const QString& id : {typeID, QStringLiteral("NO_SUCH_ID"), QString(), QString()})
                    WriteBinString(out, id);
        });
    };
    struct Expect {
        int version;
        double q, dp, setting;
        bool product, diversity;
    };
    // The first ID of the record shows up as the diversity product only from version 5 on,
    // although the earlier versions carry it too; the second ID is the best valve in all six.
    const Expect cases[] = {
        {1, 0, 0, 0, false, false},          {2, 0.001, 7000, 2.5, true, false}, {3, 0.001, 0, 0, false, false},
        {4, 0.001, 7000, 2.5, false, false}, {5, 0.001, 7000, 2.5, true, true},  {6, 0.001, 7000, 2.5, true, true},
    };
    int pos = 1;
    for (const Expect& e : cases) {
        CDS_HydroMod* hm = Add(nullptr, pos++);
        CDS_HydroMod::CBV* bv = Valve(hm, eBVprim);
        CBinIStream in(record(e.version));
        ASSERT_TRUE(bv->Read(in)) << e.version;
        // Proves that the reader also consumes what it drops. Leaving the unused double of
        // versions 1 and 2 unread would shift whatever follows in the stream by eight bytes.
        EXPECT_TRUE(in.AtEnd()) << e.version;
        EXPECT_EQ(bv->GetLocated(), eBVsec) << e.version;
        EXPECT_EQ(bv->GetQ(), e.q) << e.version;
        EXPECT_EQ(bv->GetDp(), e.dp) << e.version;
        EXPECT_EQ(bv->GetSetting(), e.setting) << e.version;
        EXPECT_EQ(bv->GetIDPtr().ID, e.product ? QStringLiteral("BVT_20") : QString()) << e.version;
        EXPECT_EQ(bv->GetDiversityIDPtr().ID, e.diversity ? QStringLiteral("VEMO_20") : QString()) << e.version;
        EXPECT_EQ(bv->GetBestBvIDPtr().ID, QStringLiteral("BVT_15")) << e.version;
        if (e.version == 6) {
            ASSERT_TRUE(bv->GetUserChoiceType());
            EXPECT_EQ(bv->GetUserChoiceType()->GetID(), typeID);
            EXPECT_FALSE(bv->GetUserChoiceConn()); // an ID the catalogue does not hold
        }
        // What a valid record holds writes as version 6 and reads back the same.
        const QByteArray again = Bytes([bv](CBinOStream& out) { bv->Write(out); });
        EXPECT_EQ(quint8(again[0]), 6);
        // A second valve of the same module takes the rewritten record; comparing the bytes it
        // writes covers also the fields that have no check above.
        CDS_HydroMod::CBV* copy = Valve(hm, eBVbyp);
        CBinIStream in2(again);
        ASSERT_TRUE(copy->Read(in2));
        EXPECT_EQ(Bytes([copy](CBinOStream& out) { copy->Write(out); }), again) << e.version;
    }
}

TEST_F(Components, BalancingValveRecordThatDoesNotReadLeavesTheValve)
{
    // Read must not touch the valve until the whole record has proved good, so the product and the
    // Dp set here have to survive each failed attempt.
    CDS_HydroMod* hm = Add(nullptr, 1);
    CDS_HydroMod::CBV* bv = Valve(hm, eBVprim, "BVT_20");
    bv->SetDp(5000);
    const QByteArray good = Bytes([bv](CBinOStream& out) { bv->Write(out); });
    QByteArray longID = good;
    // The product ID's count (after version, two empty IDs, location and four doubles) beyond 23.
    const int at = 1 + 4 + 4 + 4 + 32;
    // The offset comes to 45. The text itself stays as it was; just its count now claims more than
    // an ID may have.
    longID[at] = char(40);
    // Versions 0 and 7 lie just outside the valid range of 1 to 6. The third record breaks off
    // three bytes before its end, when most fields have already been read.
    for (const QByteArray& bytes : {QByteArray(1, char(0)), QByteArray(1, char(7)), good.left(good.size() - 3), longID}) {
        CBinIStream in(bytes);
        EXPECT_FALSE(bv->Read(in));
        EXPECT_EQ(bv->GetIDPtr().ID, QStringLiteral("BVT_20"));
        EXPECT_EQ(bv->GetDp(), 5000);
    }
}

TEST_F(Components, BalancingValveValuesByProductClass)
{
    // IsDpOk has three answers: -1 when there is no product to judge, 0 for a Dp that is too low
    // and 1 for one that will do. Treating it as a bool would take -1 for a yes.
    CDS_HydroMod* hm = Add(nullptr, 1);
    CDS_HydroMod::CBV* bv = Valve(hm, eBVprim);
    EXPECT_EQ(bv->GetDpMin(), ValvMinDp()); // no product
    EXPECT_EQ(bv->IsDpOk(false), -1);
    EXPECT_EQ(bv->IsSettingOk(), -1);
    EXPECT_EQ(bv->GetDpSignal(), 0.0);
    struct Case {
        const char* product;
        bool zeroDpMin;
        bool signal;
    };
    // The two flags are independent: CST_20 has a measuring signal and still needs the project's
    // minimum Dp, while VEMO_20 and FOT_20 have the signal and a minimum of zero.
    for (const Case& c : {Case{"VEMO_20", true, true}, Case{"FOT_20", true, true}, Case{"CST_20", false, true},
                          Case{"BVT_20", false, false}}) {
        bv->SetIDPtr(Ref(c.product));
        ASSERT_TRUE(bv->GetIDPtr().MP) << c.product;
        bv->SetQ(0.0);
        bv->SetDp(1.0); // far below every limit
        EXPECT_EQ(bv->GetDpMin(), c.zeroDpMin ? 0.0 : ValvMinDp()) << c.product;
        EXPECT_EQ(bv->IsKvSignalEquipped(), c.signal) << c.product;
        EXPECT_EQ(bv->GetDpSignal(), 0.0) << c.product; // no flow
        // Venturi valves and fixed orifices are checked by their signal only when asked.
        EXPECT_EQ(bv->IsDpOk(false), c.zeroDpMin ? 1 : 0) << c.product;
        bv->SetQ(0.0003);
        const auto* p = dynamic_cast<CDB_KelProduct*>(bv->GetIDPtr().MP);
        if (c.signal) {
            // Kv is the flow in m3/h at 1 bar for water of 1000 kg/m3, so with q in m3/s and Dp in
            // Pa the formula is Dp = rho (36000 q / Kv)^2. Here 36000 * 0.0003 = 10.8, which a Kv
            // of 2 would turn into 998.2 * 5.4^2 = 29107.5 Pa.
            EXPECT_NEAR(bv->GetDpSignal(), 998.2 * std::pow(36000 * 0.0003 / p->GetKvSignal(), 2), 1e-6) << c.product;
        }
        // With true the result is held to at least GetDpMin; with false it is the figure of the
        // open valve itself.
        EXPECT_GE(bv->GetDpFullOpening(true), bv->GetDpMin()) << c.product;
        if (!c.zeroDpMin) {
            EXPECT_GT(bv->GetDpFullOpening(false), 0.0) << c.product;
        }
    }
}

TEST_F(Components, NegativeStoredValuesReadAsZeroAndCompletenessNeedsThemAll)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    CDS_HydroMod::CBV* bv = Valve(hm, eBVprim, "BVT_20");
    // The setters accept negative values and the getters show them as zero, so callers never see a
    // negative flow, Dp or setting.
    bv->SetQ(-1);
    bv->SetDp(-2);
    bv->SetSetting(-3);
    EXPECT_EQ(bv->GetQ(), 0.0);
    EXPECT_EQ(bv->GetDp(), 0.0);
    EXPECT_EQ(bv->GetSetting(), 0.0);
    EXPECT_FALSE(bv->IsCompletelyDefined());
    bv->SetDp(4000);
    EXPECT_FALSE(bv->IsCompletelyDefined());
    bv->SetSetting(2);
    // The flow has not been set again since the -1 above, so Dp and setting are what completes
    // this valve; a missing flow does not hold it back.
    EXPECT_TRUE(bv->IsCompletelyDefined());
    // The setting of the primary valve is also what the module reports as its presetting.
    EXPECT_EQ(hm->GetPresetting(), 2.0);
}

TEST_F(Components, UserChoicesTakeOnlyTheirClassAndAlwaysSendTheirEvent)
{
    // The counting module records the events and the component sent with them, so refused choices
    // can be told from choices that send nothing.
    CountingHM* hm = AddCounting(nullptr, 1);
    hm->SetInitialized(true);
    CDS_HydroMod::CBV* bv = Valve(hm, eBVprim, "BVT_20");
    CDB_StringID* type = bv->GetBvType();
    CDB_StringID* conn = bv->GetBvConnect();
    ASSERT_TRUE(type && conn);
    ASSERT_TRUE(conn->IsClass(QStringLiteral("CDB_Connect")));
    // A refused choice leaves the level empty instead of falling back to something similar.
    bv->SetUserChoiceType(conn); // a connection is not a plain type
    EXPECT_FALSE(bv->GetUserChoiceType());
    bv->SetUserChoiceConn(type); // nor is a type a connection
    EXPECT_FALSE(bv->GetUserChoiceConn());
    EXPECT_EQ(bv->GetUserChoiceType(), type); // taken from the product
    bv->SetUserChoiceConn(conn);
    EXPECT_EQ(bv->GetUserChoiceConn(), conn);
    // Choosing a PN also fills the version level above it from the product.
    bv->SetUserChoicePN(bv->GetBvPN());
    EXPECT_EQ(bv->GetUserChoiceVers(), bv->GetBvVersion());
    // One event for each of the four setter calls, in call order, including the two that were
    // refused. A type choice sends the connection event, a connection choice the version event and
    // a PN choice the valve event.
    EXPECT_EQ(hm->events, (std::vector<ChangeEvent>{eceBVConnect, eceBVVers, eceBVVers, eceBV}));
    EXPECT_EQ(hm->components.back(), bv);

    // A copy ends with this PN choice and the upper levels of its own product.
    CDS_HydroMod::CBV* target = Valve(hm, eBVsec, "BVT_15");
    bv->SetSetting(1.5);
    bv->CopyTo(target, true);
    EXPECT_EQ(target->GetIDPtr().ID, QStringLiteral("BVT_20"));
    EXPECT_EQ(target->GetSetting(), 1.5);
    EXPECT_EQ(target->GetUserChoicePN(), bv->GetUserChoicePN());
    EXPECT_EQ(target->GetUserChoiceType(), target->GetBvType());
    // The copy takes over the place as well: the valve created as secondary now says primary,
    // though the module still holds it as its secondary one.
    EXPECT_EQ(target->GetLocated(), eBVprim);
}

TEST_F(Components, OnlyThePrimaryValveClearsTheInstrumentValve)
{
    // The instrument valve belongs to the primary place. Creating or clearing a bypass or
    // secondary valve must leave it alone, while clearing or deleting the primary one empties it.
    CDS_HydroMod* hm = Add(nullptr, 1);
    Valve(hm, eBVprim);
    hm->SetKordelValveID(QStringLiteral("BVT_20"));
    Valve(hm, eBVbyp)->ClearProduct();
    Valve(hm, eBVsec);
    EXPECT_EQ(hm->GetKordelValveIDPtr().ID, QStringLiteral("BVT_20"));
    hm->GetpBv()->ClearProduct();
    EXPECT_TRUE(hm->GetKordelValveIDPtr().ID.isEmpty());
    // Set again because ClearProduct has just emptied it; otherwise the check after DeleteBv would
    // pass without proving anything.
    hm->SetKordelValveID(QStringLiteral("BVT_20"));
    hm->DeleteBv(eBVprim);
    EXPECT_TRUE(hm->GetKordelValveIDPtr().ID.isEmpty());
}

TEST_F(Components, ExchangeRecordTakesTheProductOrTheKv)
{
    // Two circuits under one root, with flows of 0.001 and 0.002, so that the distribution flow of
    // 0.003 differs from the flow of either circuit and of the valve.
    CDS_HydroMod* root = Add(nullptr, 1);
    CDS_HydroMod* a = Add(root, 1);
    CDS_HydroMod* b = Add(root, 2);
    a->SetQ(0.001);
    b->SetQ(0.002);
    CDS_HydroMod::CBV* bv = Valve(a, eBVbyp);
    FakeHmx hmx;
    EXPECT_FALSE(bv->FillHMXBv(&hmx)); // no product
    bv->SetIDPtr(Ref("BVT_20"));
    bv->SetSetting(2.5);
    bv->SetQ(0.0008);
    ASSERT_TRUE(bv->FillHMXBv(&hmx));
    // The bypass valve goes into slot 3 and the primary valve, further down, into slot 1.
    const FakeHmx::Valve& rec = hmx.valves.at(3);
    EXPECT_EQ(rec.id, QStringLiteral("BVT_20"));
    EXPECT_FALSE(rec.kv);
    // The one setting is handed over in both fields.
    EXPECT_EQ(rec.first, 2.5);
    EXPECT_EQ(rec.second, 2.5);
    EXPECT_EQ(rec.q, (std::vector<double>{0.003, 0.0008})); // the distribution flow, then its own

    // With the module described by its Kv, the primary valve is exchanged as that Kv and without
    // an ID, even though it has a product.
    a->SetVDescrType(CDS_HydroMod::edt_KvCv);
    a->SetKvCv(4.2);
    CDS_HydroMod::CBV* prim = Valve(a, eBVprim, "BVT_20");
    ASSERT_TRUE(prim->FillHMXBv(&hmx));
    EXPECT_TRUE(hmx.valves.at(1).kv);
    EXPECT_EQ(hmx.valves.at(1).kvValue, 4.2);
    EXPECT_TRUE(hmx.valves.at(1).id.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Terminal unit

class TerminalUnit : public Components {
protected:
    // Leaves the module's event list empty, which the tests rely on when they compare the whole
    // list and not just its end.
    void SetUp() override
    {
        Components::SetUp();
        hm = AddCounting(nullptr, 1);
        hm->SetModule(false);
        hm->SetInitialized(true);
        hm->CreateTermUnit();
        tu = hm->GetpTermUnit();
    }
    CountingHM* hm = nullptr;
    CTermUnit* tu = nullptr;
};

TEST_F(TerminalUnit, PowerDefinitionGivesTheFlowAndTellsTheModuleOnce)
{
    // Water at 20 degC: 998.2 kg/m3, 4182 J/(kg K).
    tu->SetPdT(2500, 20);
    // Q = P / (rho c dT) = 2500 / (998.2 * 4182 * 20) = 2.99439e-5 m3/s.
    EXPECT_NEAR(tu->GetQ(), 2.99439e-5, 1e-10);
    EXPECT_DOUBLE_EQ(hm->GetQ(), tu->GetQ());
    EXPECT_DOUBLE_EQ(tu->m_dPrimaryQ, tu->GetQ());
    // The flow reaches the unit, its primary flow and the module, yet a single event is sent.
    EXPECT_EQ(hm->events, std::vector<ChangeEvent>{eceTUQ});
    EXPECT_EQ(tu->GetPower(), 2500);

    // Supply 50 and return 70 give -20, which counts as 20, so the flow stays the same.
    tu->SetPTsTr(2500, 50, 70); // the absolute difference
    EXPECT_NEAR(tu->GetQ(), 2.99439e-5, 1e-10);
    // DBL_MAX stands for "leave as it is". The supply stays at 50 against a return of 60, so dT is
    // halved to 10 and the flow doubles.
    tu->SetPTsTr(DBL_MAX, DBL_MAX, 60); // keeps the power and the supply temperature
    EXPECT_NEAR(tu->GetQ(), 2 * 2.99439e-5, 2e-10);

    hm->events.clear();
    // Cleared so that the check below sees only what the zero flow does to the database.
    hm->GetDB()->ResetChanged();
    // A flow of zero switches the unit to a given flow but is not passed on: no event, no change
    // mark, and the module keeps its earlier flow, as the last check of the test shows.
    tu->SetQ(0, true);
    EXPECT_TRUE(hm->events.empty());
    EXPECT_EQ(tu->GetQType(), etuqFlow);
    EXPECT_EQ(tu->GetQ(), 0.0);
    EXPECT_FALSE(hm->GetDB()->IsChanged());
    tu->SetQ(DBL_MAX, false); // keeps the flow, hands nothing absurd on
    EXPECT_NEAR(hm->GetQ(), 2 * 2.99439e-5, 2e-10);
}

TEST_F(TerminalUnit, PressureDropByEveryMode)
{
    tu->SetQ(0.0003, false);
    tu->SetDp(etudpQDpRef, 8000, 0.0002, true);
    // The reference point scales with the square of the flow: 8000 * (0.0003 / 0.0002)^2 = 18000
    // Pa.
    EXPECT_NEAR(tu->GetDp(), 18000, 1e-6);
    tu->SetDp(etudpKv, 2.0, 99, false);
    // Started at -1 so that an output which GetDpInputs leaves unwritten can be recognised. The Kv
    // mode has one input, and the 99 passed above does not come back.
    double a = -1, b = -1;
    int mode = 0;
    tu->GetDpInputs(&mode, &a, &b);
    EXPECT_EQ(mode, etudpKv);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, -1); // not written for this mode
    EXPECT_NEAR(tu->GetDp(), 998.2 * std::pow(36000 * 0.0003 / 2.0, 2), 1e-9);
    tu->SetDp(etudpDzeta, 4.0, 0.02, false);
    // The Kv that equals a loss coefficient zeta on a bore d: 18000 pi d^2 / sqrt(2 zeta), where
    // the 8 is 2 * 4. It comes to about 7.997, hence a Dp of about 1820 Pa, the same as zeta rho
    // v^2 / 2 at 0.955 m/s.
    const double kv = 18000 * M_PI * 0.02 * 0.02 / std::sqrt(8.0);
    EXPECT_NEAR(tu->GetDp(), 998.2 * std::pow(36000 * 0.0003 / kv, 2), 1e-9);
    tu->SetDp(etudpDp, 12000, 0, false);
    tu->SetDp(etudpDp, DBL_MAX, 5, false); // only the mode
    EXPECT_EQ(tu->GetDp(), 12000);
    EXPECT_EQ(hm->GetTUDp(), 12000);
    // An unknown mode is accepted without an error and yields a Dp of zero.
    tu->SetDp(9, 1, 1, false);
    EXPECT_EQ(tu->GetDp(), 0.0);
    // Of all these calls just the first passed true, so just one event is expected.
    EXPECT_EQ(hm->events, std::vector<ChangeEvent>{eceTUDp});
}

TEST_F(TerminalUnit, DefinedNeedsFlowAndDpUnlessModuleOrHub)
{
    EXPECT_FALSE(tu->IsDefined());
    tu->SetQ(0.0002, false);
    EXPECT_FALSE(tu->IsDefined());
    hm->m_bHub = true; // the class name decides, not the answer
    EXPECT_FALSE(tu->IsDefined());
    tu->SetDp(etudpDp, 3000, 0, false);
    EXPECT_TRUE(tu->IsDefined());
    // The Dp is taken away again first, so that being a module is the one thing that can make the
    // unit defined.
    tu->SetDp(etudpDp, 0, 0, false);
    hm->SetModule(true);
    EXPECT_TRUE(tu->IsDefined());
}

TEST_F(TerminalUnit, ProjectRecordsOfEveryVersionRead)
{
    tu->SetDescription(QStringLiteral("Coil"));
    tu->SetPTsTr(3000, 80, 60);
    tu->SetDp(etudpDzeta, 3.5, 0.025, false);
    // Set apart from the flow that the power gives, so a reader that derived the primary flow
    // instead of reading it would be noticed.
    tu->m_dPrimaryQ = 0.0007;
    const QByteArray v3 = Bytes([this](CBinOStream& out) { tu->Write(out); });
    CDS_HydroMod* other = Add(nullptr, 2);
    other->CreateTermUnit();
    CTermUnit* back = other->GetpTermUnit();
    CBinIStream in(v3);
    ASSERT_TRUE(back->Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Bytes([back](CBinOStream& out) { back->Write(out); }), v3);
    EXPECT_EQ(back->m_dPrimaryQ, 0.0007);

    // Version 1: mode 1 carried three values, the last one counts; no primary flow.
    const QByteArray v1 = Bytes([](CBinOStream& out) {
        out.WriteU8(1);
        WriteBinString(out, QStringLiteral("Old"));
        out.WriteI32(etudpDp);
        out.WriteI32(etuqFlow);
        // The first three belong to the Dp mode, of which 6000 is kept; the fourth is the flow.
        for (double v : {1.0, 2.0, 6000.0, 0.0004})
            out.WriteDouble(v);
        out.WriteU8(1);
    });
    CBinIStream in1(v1);
    ASSERT_TRUE(back->Read(in1));
    EXPECT_EQ(back->GetDp(), 6000);
    EXPECT_EQ(back->GetQ(), 0.0004);
    EXPECT_TRUE(back->IsParentModule());
    // Still the value from the record read before: version 1 has no such field, and reading it
    // does not reset the member.
    EXPECT_EQ(back->m_dPrimaryQ, 0.0007);

    // Versions on both sides of the valid 1 to 3, and a record cut four bytes short. The unit must
    // keep what version 1 gave it, so nothing may be stored before the last field is in.
    for (const QByteArray& bad : {QByteArray(1, char(4)), QByteArray(1, char(0)), v3.left(v3.size() - 4)}) {
        CBinIStream inBad(bad);
        EXPECT_FALSE(back->Read(inBad));
        EXPECT_EQ(back->GetDescription(), QStringLiteral("Old"));
        EXPECT_EQ(back->GetDp(), 6000);
    }
}

TEST_F(TerminalUnit, InstrumentBlockReadsBackAndRefusesWhatDoesNotFit)
{
    tu->SetDescription(QStringLiteral("Coil"));
    tu->SetPdT(2000, 15);
    tu->SetDp(etudpDp, 7000, 0, false);
    CBinOStream out;
    tu->WriteToMemFile(&out);
    const QByteArray block = out.TakeData();
    // One version byte, a four-byte count, ten bytes for the text "Coil" and 48 bytes of values.
    EXPECT_EQ(block.size(), 63);
    // A missing stream is tolerated and nothing is written.
    tu->WriteToMemFile(nullptr);

    CDS_HydroMod* other = Add(nullptr, 2);
    other->CreateTermUnit();
    CTermUnit* back = other->GetpTermUnit();
    ASSERT_TRUE(back->ReadFromMemFile(block.constData(), block.size()));
    EXPECT_EQ(back->GetDescription(), QStringLiteral("Coil"));
    EXPECT_EQ(back->GetQType(), etuqPdT);
    EXPECT_EQ(back->GetDp(), 7000);
    EXPECT_EQ(back->GetPower(), 0.0); // the import sets the flow first; none was set

    // The import's flow first: the power becomes what that flow carries at the block's dT.
    back->SetQ(0.0001, false);
    ASSERT_TRUE(back->ReadFromMemFile(block.constData(), block.size()));
    // About 6261.7 W and not the 2000 W of the unit that wrote the block: the import has to set
    // the flow before it reads the block, since the power is worked out from the flow at that
    // moment.
    EXPECT_NEAR(back->GetPower(), 0.0001 * 998.2 * 4182 * 15, 1e-6);

    // The count lies in bytes 1 to 4, lowest byte first. A reader that multiplied it by a
    // character size in 32 bits would overflow and might let it pass, so it has to be measured
    // against the bytes that are left.
    QByteArray huge = block;
    huge[1] = huge[2] = huge[3] = char(0xFF);
    huge[4] = char(0x7F); // n = 2^31 - 1
    // Count zero and the ten text bytes at offsets 5 to 14 taken out, so the values follow the
    // count directly.
    QByteArray noText = block.left(1) + QByteArray(4, char(0)) + block.mid(15);
    back->SetDescription(QStringLiteral("Kept"));
    ASSERT_TRUE(back->ReadFromMemFile(noText.constData(), noText.size()));
    EXPECT_EQ(back->GetDescription(), QStringLiteral("Kept")); // n = 0 leaves it
    // A mode other than the block's own, so that a partly applied block would show.
    back->SetDp(etudpKv, 3.0, 0, false);
    // A count far beyond the data, a cut eight bytes into the values, an empty block and a version
    // other than 1.
    for (const QByteArray& bad : {huge, block.left(23), block.left(0), QByteArray(1, char(2)) + block.mid(1)}) {
        EXPECT_FALSE(back->ReadFromMemFile(bad.constData(), bad.size()));
        // A block that fails half-way leaves the unit as it was.
        EXPECT_EQ(back->GetDpType(), etudpKv);
        EXPECT_EQ(back->GetDescription(), QStringLiteral("Kept"));
    }
    EXPECT_FALSE(back->ReadFromMemFile(nullptr, 10));
}

TEST_F(TerminalUnit, CopyGoesThroughTheDestinationsSetters)
{
    tu->SetDescription(QStringLiteral("Panel"));
    tu->SetPTsTr(1500, 55, 45);
    tu->SetDp(etudpQDpRef, 4000, 0.0001, false);
    tu->m_dKv = 1.6;
    CountingHM* other = AddCounting(nullptr, 2);
    other->SetModule(false);
    other->SetInitialized(true);
    other->CreateTermUnit();
    tu->CopyTo(other->GetpTermUnit());
    const CTermUnit* d = other->GetpTermUnit();
    EXPECT_EQ(d->GetDescription(), QStringLiteral("Panel"));
    EXPECT_DOUBLE_EQ(d->GetQ(), tu->GetQ());
    // This Dp depends on the flow, 4000 * (3.593e-5 / 0.0001)^2 or about 516 Pa, so it matches
    // only if the reference point and the flow have both been copied.
    EXPECT_DOUBLE_EQ(d->GetDp(), tu->GetDp());
    EXPECT_EQ(d->m_dKv, 1.6);
    EXPECT_DOUBLE_EQ(other->GetQ(), tu->GetQ());
    // The source was set up with events off for its Dp, but the copy announces both changes to the
    // destination's module, the Dp before the flow.
    EXPECT_EQ(other->events, (std::vector<ChangeEvent>{eceTUDp, eceTUQ}));
}

// ---------------------------------------------------------------------------------------------
// Pump

TEST_F(Components, PumpRecordKeepsTheLastOfEqualKeysAndRefusesOtherVersions)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->CreatePump();
    CPump* pump = hm->GetpPump();
    // The point count is a parameter apart from the points themselves, so a record can claim more
    // points than it holds.
    auto record = [](int version, qint32 n, std::vector<std::pair<double, double>> points) {
        return Bytes([&](CBinOStream& out) {
            out.WriteU8(quint8(version));
            WriteBinString(out, QStringLiteral("Circulator"));
            out.WriteDouble(20000);
            out.WriteDouble(35000);
            out.WriteI32(n);
            for (auto [k, v] : points) {
                out.WriteDouble(k);
                out.WriteDouble(v);
            }
        });
    };
    CBinIStream in(record(1, 3, {{0.001, 30000}, {0.0, 50000}, {0.001, 28000}}));
    ASSERT_TRUE(pump->Read(in));
    EXPECT_EQ(pump->GetDescription(), QStringLiteral("Circulator"));
    EXPECT_EQ(pump->m_dHmin, 20000);
    EXPECT_EQ(pump->m_dHpump, 35000);
    // Three points become two: 0.001 comes twice and the later 28000 replaces 30000. The map also
    // puts the points in order of their key.
    EXPECT_EQ(pump->GetCurve(), (std::map<double, double>{{0.0, 50000}, {0.001, 28000}}));
    // An unknown version, a count of a million with one point behind it, and a negative count. The
    // curve read before must survive all three.
    for (const QByteArray& bad : {record(2, 0, {}), record(1, 1000000, {{1, 1}}), record(1, -1, {})}) {
        CBinIStream inBad(bad);
        EXPECT_FALSE(pump->Read(inBad));
        EXPECT_EQ(pump->GetCurve().size(), 2u);
    }
    // A count of zero is valid and empties the curve, so reading replaces the old points and does
    // not merge with them.
    CBinIStream empty(record(1, 0, {}));
    ASSERT_TRUE(pump->Read(empty));
    EXPECT_TRUE(pump->GetCurve().empty());
}

TEST_F(Components, PumpHeadNotifiesEvenUnchangedAndTheCopyLeavesTheCurve)
{
    CountingHM* hm = AddCounting(nullptr, 1);
    hm->SetInitialized(true);
    hm->CreatePump();
    CPump* pump = hm->GetpPump();
    pump->SetHpump(30000, true);
    pump->SetHpump(30000, true);
    pump->SetHpump(31000, false);
    pump->SetHmin(12000);
    // The second call sends its event although the head is the same; the call with false and
    // SetHmin send none.
    EXPECT_EQ(hm->events, (std::vector<ChangeEvent>{eceResize, eceResize}));
    CountingHM* other = AddCounting(nullptr, 2);
    other->CreatePump();
    // A point of its own, so that a curve overwritten or emptied by the copy would be noticed.
    other->GetpPump()->GetCurve()[0.5] = 1.0;
    pump->SetDescription(QStringLiteral("P1"));
    pump->CopyTo(other->GetpPump());
    EXPECT_EQ(other->GetpPump()->m_dHpump, 31000);
    EXPECT_EQ(other->GetpPump()->m_dHmin, 12000);
    EXPECT_EQ(other->GetpPump()->GetDescription(), QStringLiteral("P1"));
    EXPECT_EQ(other->GetpPump()->GetCurve(), (std::map<double, double>{{0.5, 1.0}}));
    // The copy of both heads and the description reaches the destination's module as a single
    // resize event.
    EXPECT_EQ(other->events, std::vector<ChangeEvent>{eceResize});
}

} // namespace
