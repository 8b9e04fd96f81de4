#include "project/prjparams.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/textdb.h"
#include "platform/settings.h"
#include "selection_support.h"

#include <climits>

namespace {
using P = CPrjParams;

class ShippedDefaults : public ShippedQueries {
protected:
    void SetUp() override
    {
        ShippedQueries::SetUp();
        ClearProfile();
    }
    void TearDown() override
    {
        ClearProfile();
        ShippedQueries::TearDown();
    }
    static void ClearProfile()
    {
        for (int i = 0; i < P::kIDCount; ++i)
            settings::RemoveProfileValue(P::ProfileSection(), P::GetKey(i));
        settings::RemoveProfileValue(P::ProfileSection(), QStringLiteral("PipeDistSerieID"));
    }
    static QString First(CSortedList& list)
    {
        QString text;
        void* data = nullptr;
        return list.GetFirst(text, data) ? static_cast<CData*>(data)->GetID() : QString();
    }
    static int Size(const char* ID) { return LeadingInt(dynamic_cast<CDB_StringID*>(DB().Get(QString::fromLatin1(ID)).MP)->GetID1()); }
};

// Entries that stay empty: the unused ones, and the actuators while their queries have not landed.
bool AlwaysEmpty(int i) { return i >= 33 && i <= 37; }

TEST_F(ShippedDefaults, CatalogueDefaultsTakeEachFirstEntry)
{
    P params(nullptr);
    params.SetDefaults(true);
    const int dn50 = Size("DN_50"), dn65 = Size("DN_65");
    // From DN 65 the catalogue may lack a kind of control valve: its group stays empty, apart
    // from the DpC-BCV type, which takes no size range.
    auto hasLargeValves = [&](int kind) {
        CSortedList families;
        return DB().GetChoiceList(&families, EChoiceLevel::Family,
                                  {.kind = EProductKind::ControlValve, .context = 3, .minSize = dn65, .cvKind = kind}) > 0;
    };
    auto expectedEmpty = [&](int i) {
        if (AlwaysEmpty(i))
            return true;
        if (i >= P::PICvAbv50TypeID && i <= P::PICvAbv50PNID)
            return !hasLargeValves(2);
        if (i >= P::BCvAbv50TypeID && i <= P::BCvAbv50PNID)
            return !hasLargeValves(3);
        if (i >= P::DpCBCValveAbv50FamilyID && i <= P::DpCBCValveAbv50PNID)
            return !hasLargeValves(7);
        return false;
    };
    for (int i = 0; i < P::kIDCount; ++i)
        EXPECT_EQ(params.GetIDStr(i).isEmpty(), expectedEmpty(i)) << qPrintable(P::GetKey(i)) << " " << qPrintable(params.GetIDStr(i));
    // The actuator choices of the shipped actuators: 24 V AC and its first proportional signal.
    EXPECT_EQ(params.GetIDStr(P::ActuatorPowerSupplyID), QStringLiteral("POW_24VAC"));
    EXPECT_EQ(params.GetIDStr(P::ActuatorInputSignalID), QStringLiteral("SIG_0-10V"));

    CSortedList types;
    DB().GetChoiceList(&types, EChoiceLevel::Type,
                       {.kind = EProductKind::BalancingValve, .context = 3, .maxSize = dn50, .excludeFixedOrifice = true, .excludeMeasuringValve = true});
    EXPECT_EQ(params.GetIDStr(P::BvBlw65TypeID), First(types));
    CSortedList families;
    DB().GetChoiceList(&families, EChoiceLevel::Family,
                       {.kind = EProductKind::BalancingValve, .type = params.GetIDStr(P::BvAbv50TypeID), .context = 3, .minSize = dn65});
    EXPECT_EQ(params.GetIDStr(P::BvAbv50FamilyID), First(families));
    // The DpC groups start from the same type list, without sizes.
    EXPECT_EQ(params.GetIDStr(P::DpCBlw65TypeID), params.GetIDStr(P::DpCAbv50TypeID));
    EXPECT_EQ(params.GetIDStr(P::DpCBCValveBlw65TypeID), params.GetIDStr(P::DpCBCValveAbv50TypeID));
    // Connections above DN 50 reach beyond it.
    for (int i : {int(P::BvAbv50ConnectID), int(P::DpCAbv50ConnectID), int(P::CvAbv50ConnectID)}) {
        auto* conn = dynamic_cast<CDB_Connect*>(params.GetID(i).MP);
        ASSERT_TRUE(conn) << i;
        EXPECT_GT(LeadingInt(dynamic_cast<CDB_StringID*>(conn->GetSize2IDPtr().MP)->GetID1()), dn50) << i;
    }
    CRankList series;
    DB().GetPipeSerieList(&series, 3);
    QString text;
    void* data = nullptr;
    ASSERT_TRUE(series.GetFirst(text, data));
    for (int i : {int(P::PipeCircSerieID), int(P::PipeDistSupplySerieID), int(P::PipeDistReturnSerieID)})
        EXPECT_EQ(params.GetIDStr(i), static_cast<CData*>(data)->GetID());
    EXPECT_TRUE(params.IsActuatorAutomaticallySelected());
    EXPECT_TRUE(params.IsActuatorSelectedByPackage());

    // Without profile values the profile gives the same.
    P fromProfile(nullptr);
    for (int i = 0; i < P::kIDCount; ++i)
        EXPECT_EQ(fromProfile.GetIDStr(i), params.GetIDStr(i)) << i;
}

TEST_F(ShippedDefaults, ProfileValuesOverrideOrAreRefused)
{
    const QString section = P::ProfileSection();
    // A connection up to DN 50 is refused above DN 50, and nothing else is tried.
    settings::WriteProfileString(section, QStringLiteral("BvAbv50ConnectID"), QStringLiteral("CONN_ISO7_2F"));
    settings::WriteProfileString(section, QStringLiteral("SepTypeID"), QStringLiteral("NO_SUCH_TYPE"));
    settings::WriteProfileString(section, QStringLiteral("BvBlw65ConnectID"), QStringLiteral("CONN_ISO7_2F"));
    settings::WriteProfileString(section, QStringLiteral("PipeDistSerieID"), QStringLiteral("STEEL_GEN"));
    settings::WriteProfileInt(section, QStringLiteral("ActuatorSelectedByPackage"), 0);
    P params(nullptr);
    EXPECT_TRUE(params.GetIDStr(P::BvAbv50ConnectID).isEmpty());
    EXPECT_FALSE(params.GetIDStr(P::BvAbv50VersionID).isEmpty()) << "the group goes on without the entry";
    EXPECT_TRUE(params.GetIDStr(P::SepTypeID).isEmpty());
    EXPECT_EQ(params.GetIDStr(P::BvBlw65ConnectID), QStringLiteral("CONN_ISO7_2F"));
    EXPECT_FALSE(params.IsActuatorSelectedByPackage());
    // The older distribution key moved to the supply key.
    EXPECT_EQ(params.GetIDStr(P::PipeDistSupplySerieID), QStringLiteral("STEEL_GEN"));
    EXPECT_FALSE(settings::HasProfileValue(section, QStringLiteral("PipeDistSerieID")));
    EXPECT_EQ(settings::GetProfileString(section, QStringLiteral("PipeDistSupplySerieID")), QStringLiteral("STEEL_GEN"));

    // The maker's defaults ignore the profile.
    params.SetDefaults(true);
    EXPECT_FALSE(params.GetIDStr(P::BvAbv50ConnectID).isEmpty());
    EXPECT_FALSE(params.GetIDStr(P::SepTypeID).isEmpty());
}
// Every computation answers as the profile and the catalogue stand then: a type named by the
// profile leads its group's later entries (as the queries give them), a value gone gives the
// first defaults back, and another catalogue never gets the answers of the one before.
TEST_F(ShippedDefaults, DefaultsFollowTheProfileAndTheCatalogueBetweenComputations)
{
    const P before(nullptr);
    const int dn50 = Size("DN_50");
    // A type whose first family differs from the default type's, so that kept answers that
    // ignored the type would show.
    CSortedList types;
    ASSERT_GT(DB().GetChoiceList(&types, EChoiceLevel::Type,
                       {.kind = EProductKind::BalancingValve, .context = 3, .maxSize = dn50, .excludeFixedOrifice = true, .excludeMeasuringValve = true}), 1);
    QString type, family, text;
    void* data = nullptr;
    for (int more = types.GetFirst(text, data); more && family.isEmpty(); more = types.GetNext(text, data)) {
        const QString candidate = static_cast<CData*>(data)->GetID();
        CSortedList families;
        DB().GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::BalancingValve, .type = candidate, .context = 3, .maxSize = dn50});
        if (families.GetCount() > 0 && First(families) != before.GetIDStr(P::BvBlw65FamilyID)) {
            type = candidate;
            family = First(families);
        }
    }
    ASSERT_FALSE(type.isEmpty()) << "every balancing-valve type starts with the same family";
    settings::WriteProfileString(P::ProfileSection(), QStringLiteral("bvblw65typeid"), type);
    const P chosen(nullptr);
    EXPECT_EQ(chosen.GetIDStr(P::BvBlw65TypeID), type);
    EXPECT_EQ(chosen.GetIDStr(P::BvBlw65FamilyID), family);
    P maker(nullptr);
    maker.SetDefaults(true);
    settings::RemoveProfileValue(P::ProfileSection(), QStringLiteral("BvBlw65TypeID"));
    const P again(nullptr);
    for (int i = 0; i < P::kIDCount; ++i) {
        EXPECT_EQ(maker.GetIDStr(i), before.GetIDStr(i)) << qPrintable(P::GetKey(i));
        EXPECT_EQ(again.GetIDStr(i), before.GetIDStr(i)) << qPrintable(P::GetKey(i));
    }

    // The catalogue reloaded (a copy read back) answers as the shipped one; once the products
    // of the default balancing-valve type are gone from it, another type leads there, and the
    // shipped catalogue back gives its own answers again.
    CBinOStream bytes;
    ASSERT_TRUE(DB().Write(bytes));
    CKelDatabase copy;
    CBinIStream in(bytes.Data());
    ASSERT_TRUE(copy.Read(in));
    SetpKELDB(&copy);
    P reloaded(nullptr);
    reloaded.SetDefaults(true);
    for (int i = 0; i < P::kIDCount; ++i)
        EXPECT_EQ(reloaded.GetIDStr(i), before.GetIDStr(i)) << qPrintable(P::GetKey(i));
    std::vector<IDPTR> doomed;
    for (int i = 0; i < copy.GetObjectCount(); ++i) {
        const auto* product = dynamic_cast<const CDB_KelProduct*>(copy.GetIndex().At(i));
        if (product && product->GetTypeIDPtr().ID == before.GetIDStr(P::BvBlw65TypeID))
            doomed.push_back(product->GetIDPtr());
    }
    ASSERT_FALSE(doomed.empty());
    for (IDPTR& ref : doomed)
        ASSERT_TRUE(copy.DeleteObject(ref, true));
    P thinned(nullptr);
    thinned.SetDefaults(true);
    EXPECT_NE(thinned.GetIDStr(P::BvBlw65TypeID), before.GetIDStr(P::BvBlw65TypeID));
    EXPECT_FALSE(thinned.GetIDStr(P::BvBlw65TypeID).isEmpty());
    SetpKELDB(s_pDB.get());
    P shipped(nullptr);
    shipped.SetDefaults(true);
    for (int i = 0; i < P::kIDCount; ++i)
        EXPECT_EQ(shipped.GetIDStr(i), before.GetIDStr(i)) << qPrintable(P::GetKey(i));
}
} // namespace
