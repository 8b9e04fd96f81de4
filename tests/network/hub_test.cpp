// Hubs and hub stations over the shipped catalogue: defaults, the balancing type and its scheme,
// the valve choice and its pairing, copies, the flow warning, the records with their older forms,
// and the computation of a hub in a frozen project.

#include "network_support.h"
#include "catalogue/hub.h"
#include "network/hub/hmhub.h"
#include "project/selectedinfos.h"

using namespace network_test;

namespace {

// Hubs and stations come from the inherited Add and sit in the tables of the test project, while
// catalogue objects come from Ref. The two helpers at the end turn an object into its record and a
// record into a new object, so a test can also change single bytes between the two steps.
class HubTest : public ShippedPipeNetwork {
protected:
    // A null table stands for TMPHUB_TAB. A null type skips SetBalType altogether, which leaves
    // the hub as it was created; tests that look at defaults or set the type themselves pass null
    // for that reason.
    CDS_HmHub* NewHub(CTable* table = nullptr, const char* type = "RVTYPE_BV")
    {
        auto* hub = static_cast<CDS_HmHub*>(Add(table ? table : m_Project.GetTable(QStringLiteral("TMPHUB_TAB")), 0, "CDS_HmHub"));
        if (hub && type)
            hub->SetBalType(QLatin1String(type));
        return hub;
    }
    // The type and the control valve mode are set in one call, so cvMode has no effect when type
    // is null.
    CDS_HmHubStation* NewStation(CDS_HmHub* hub, int pos, const char* type = "RVTYPE_BV", int cvMode = 1)
    {
        auto* s = static_cast<CDS_HmHubStation*>(Add(hub, pos, "CDS_HmHubStation"));
        if (s && type)
            s->SetBalType(QLatin1String(type), cvMode);
        return s;
    }
    // Creates a fresh object of T's class in the project and reads the record into it. The object
    // is returned even when the read fails, with the result in ok, so that a test can check what a
    // refused record left behind. The source only lets the compiler deduce T.
    template <class T> T* ReadBack(const T& source, const QByteArray& bytes, bool* ok)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, T::StaticClassName()));
        CBinIStream in(bytes);
        *ok = ref.MP->Read(in);
        (void)source;
        return static_cast<T*>(ref.MP);
    }
    // Gives the record exactly as Write produces it. Its first byte is the version, which the
    // record tests below overwrite to imitate other versions.
    static QByteArray Bytes(const CData& obj)
    {
        CBinOStream out;
        obj.Write(out);
        return out.TakeData();
    }
};

TEST_F(HubTest, NewHubTakesItsDefaultsAndReadsTheDpCTypeAsBalancingValve)
{
    // With no type passed, nothing has been set when the defaults are checked.
    CDS_HmHub* hub = NewHub(nullptr, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetReserved1(), 1);
    EXPECT_EQ(hub->GetReserved2(), 0);
    EXPECT_EQ(hub->GetMainPipesSide(), 0);
    EXPECT_EQ(hub->GetSelectionMode(), 0);
    EXPECT_EQ(hub->GetApplication(), 1);
    EXPECT_TRUE(hub->IsHubBuilt());
    EXPECT_TRUE(hub->IsHub());
    EXPECT_TRUE(hub->GetBalTypeIDPtr().IsEmpty());
    EXPECT_TRUE(hub->GetSupplyValveIDPtr().IsEmpty());
    ASSERT_TRUE(hub->GetSelectedInfos());
    EXPECT_EQ(hub->GetpSelectedInfos(), hub->GetSelectedInfos());

    // An empty and an over-long ID are both refused, and a refused ID leaves the stored one as it
    // was, here still empty.
    EXPECT_FALSE(hub->SetBalTypeIDPtr(QString()));
    EXPECT_FALSE(hub->SetBalTypeIDPtr(QString(24, u'X')));
    EXPECT_TRUE(hub->GetBalTypeID().isEmpty());
    ASSERT_TRUE(hub->SetBalTypeIDPtr(QStringLiteral("DPCTYPE_STD")));
    // Setting the ID that is already there counts as success, not as a refusal.
    EXPECT_TRUE(hub->SetBalTypeIDPtr(QStringLiteral("DPCTYPE_STD")));
    // The argument chooses between the stored ID and the one to work with: false gives DPCTYPE_STD
    // as it was set, true replaces it by RVTYPE_BV and gives that entry's object too. The stored
    // ID does not change.
    EXPECT_EQ(hub->GetBalTypeIDPtr(false).ID, QStringLiteral("DPCTYPE_STD"));
    EXPECT_EQ(hub->GetBalTypeIDPtr(true).ID, QStringLiteral("RVTYPE_BV"));
    EXPECT_TRUE(hub->GetBalTypeIDPtr(true).MP);
}

TEST_F(HubTest, BalancingTypeGivesTheHubsSchemeAndValves)
{
    // Each row gives a type, the scheme it must lead to and the sides that then carry a shut-off
    // valve. A type the catalogue does not know ends with an empty scheme and no shut-off valves,
    // but the hub still has its terminal unit.
    const struct {
        const char* type;
        const char* scheme;
        bool supplySv, returnSv;
    } cases[] = {
        {"SHUTTYPE_BALL", "SP", true, true},
        {"DPCTYPE_STD", "DC_DP11", false, false},
        {"RVTYPE_BV", "DC_BV", true, false},
        {"RVTYPE_VV", "DC_BV", true, false},
        {"UNKNOWN_TYPE", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CDS_HmHub* hub = NewHub(nullptr, nullptr);
        // The valve is chosen before the type on purpose: setting the type must leave no return
        // valve chosen, which the GetSupRetID check at the end of the round confirms.
        hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
        hub->SetBalType(QLatin1String(c.type));
        EXPECT_EQ(hub->GetSchemeID(), QLatin1String(c.scheme));
        EXPECT_EQ(hub->HasSvAt(eSVsupply), c.supplySv);
        EXPECT_EQ(hub->HasSvAt(eSVreturn), c.returnSv);
        EXPECT_TRUE(hub->HasTermUnit());
        EXPECT_TRUE(hub->GetpTermUnit()->IsParentModule());
        EXPECT_TRUE(hub->IsaModule());
        EXPECT_TRUE(hub->IsInitialized());
        EXPECT_TRUE(hub->GetSupRetID().isEmpty());
        if (QLatin1String(c.type) == QLatin1String("SHUTTYPE_BALL")) {
            // Shut-off only: the scheme creates nothing else.
            EXPECT_FALSE(hub->HasBv());
            EXPECT_FALSE(hub->HasDpC());
            EXPECT_FALSE(hub->HasCv());
        }
    }
}

TEST_F(HubTest, ReturnValveFindsItsPairedSupplyValveAndConnection)
{
    // A return family that no link pairs.
    IDPTR lonely;
    // The valve is created in the catalogue database, not in the test project, so this test has to
    // take it out again itself before it ends.
    ASSERT_TRUE(s_pDB->CreateObject(lonely, QStringLiteral("CDB_HubValv"), QStringLiteral("HV_TEST_UNPAIRED")));
    auto* unpaired = static_cast<CDB_HubValv*>(lonely.MP);
    unpaired->m_iKind = 2;
    // The family XX is the part no link knows. The size DN32 and the product HUBBV_32 are ordinary
    // values, so a match by size or product alone would show up as a wrong supply valve.
    unpaired->m_Text1 = QStringLiteral("XX");
    unpaired->m_Text2 = QStringLiteral("DN32");
    unpaired->SetValveID(QStringLiteral("HUBBV_32"));
    CTable* valves = dynamic_cast<CTable*>(Ref("HUBVALV_TAB").MP);
    ASSERT_TRUE(valves);
    valves->Insert(lonely, true);

    // The expected values follow one chain: HV_RET_BV_32 is paired with HV_SUP_SV_32 and the
    // connection CONN_ISO7_114F, and that connection is served by the entry HUBCONN_MAIN114. A
    // null returnSvProduct skips the last check, because a hub of type RVTYPE_BV has no shut-off
    // valve on the return side.
    const struct {
        const char* type;
        const char* returnValve;
        const char* supply;
        const char* connection;
        const char* partnerEntry; // the hub connection entry serving it, with the order code
        const char* returnSvProduct;
    } cases[] = {
        {"RVTYPE_BV", "HV_RET_BV_25", "HV_SUP_SV_25", "CONN_ISO7_1F", "HUBCONN_MAIN1", nullptr},
        {"RVTYPE_BV", "HV_RET_BV_32", "HV_SUP_SV_32", "CONN_ISO7_114F", "HUBCONN_MAIN114", nullptr},
        {"SHUTTYPE_BALL", "HV_RET_SV_32", "HV_SUP_SV_32", "CONN_ISO7_114F", "HUBCONN_MAIN114", "HUBSV_32"},
        {"RVTYPE_BV", "HV_TEST_UNPAIRED", "HV_SUP_SV_25", "CONN_ISO7_1F", "HUBCONN_MAIN1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returnValve);
        CDS_HmHub* hub = NewHub(nullptr, c.type);
        // The last case starts from a choice that the unpaired valve must leave alone.
        if (QLatin1String(c.returnValve) == QLatin1String("HV_TEST_UNPAIRED"))
            hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
        // In the last round this replaces the return valve but not what came with the earlier one:
        // the supply valve stays HV_SUP_SV_25 although the new valve is a DN32.
        hub->SetReturnValveID(QLatin1String(c.returnValve));
        EXPECT_EQ(hub->GetSupRetID(), QLatin1String(c.returnValve));
        EXPECT_EQ(hub->GetSupplyValveIDPtr().ID, QLatin1String(c.supply));
        EXPECT_EQ(hub->GetConnectIDPtr().ID, QLatin1String(c.connection));
        EXPECT_EQ(hub->GetPartnerConnectIDPtr().ID, QLatin1String(c.partnerEntry));
        // The supply valve's product is the supply shut-off valve's.
        const auto* supply = dynamic_cast<const CDB_HubValv*>(hub->GetSupplyValveIDPtr().MP);
        // The cast gives null when the reference is empty or names another kind of object, so this
        // must stop the test before supply is used.
        ASSERT_TRUE(supply);
        ASSERT_TRUE(hub->GetpSupplySV());
        EXPECT_EQ(hub->GetpSupplySV()->GetIDPtr().ID, supply->GetValveIDPtr().ID);
        if (c.returnSvProduct) {
            EXPECT_EQ(hub->GetpReturnSV()->GetIDPtr().ID, QLatin1String(c.returnSvProduct));
        }
        // The product reported for the hub is the one its return valve's catalogue entry carries,
        // so it follows the unpaired valve as well, to HUBBV_32.
        EXPECT_EQ(hub->GetKordelValveIDPtr().ID, dynamic_cast<const CDB_HubValv*>(hub->GetReturnValveIDPtr().MP)->GetValveIDPtr().ID);
    }
    // A hub saved while it stored the hub connection entry itself gives that entry; a connection
    // no entry serves gives none.
    CDS_HmHub* older = NewHub();
    older->SetConnectIDPtr(Ref("HUBCONN_MAIN114"));
    EXPECT_EQ(older->GetPartnerConnectIDPtr().ID, QStringLiteral("HUBCONN_MAIN114"));
    older->SetConnectIDPtr(Ref("CONN_ISO7_12F"));
    EXPECT_TRUE(older->GetPartnerConnectIDPtr().IsEmpty());
    // A second reference is kept for the deletion, which comes after the table has let go of the
    // entry. Deleting first would leave the table holding a deleted object.
    IDPTR gone = lonely;
    valves->Remove(lonely);
    s_pDB->DeleteObject(gone, true);

    // Over-long IDs are refused; an ID naming nothing is kept and does nothing more.
    CDS_HmHub* hub = NewHub();
    hub->SetReturnValveID(QString(24, u'R'));
    EXPECT_TRUE(hub->GetSupRetID().isEmpty());
    hub->SetReturnValveID(QStringLiteral("NO_SUCH_VALVE"));
    // The ID is stored although it leads to no object, so a caller must test MP and not just
    // whether the ID is empty.
    EXPECT_EQ(hub->GetSupRetID(), QStringLiteral("NO_SUCH_VALVE"));
    EXPECT_FALSE(hub->GetReturnValveIDPtr().MP);
    EXPECT_TRUE(hub->GetSupplyValveIDPtr().IsEmpty());
    EXPECT_TRUE(hub->GetKordelValveIDPtr().IsEmpty());
}

TEST_F(HubTest, ShutOffHubResizesItsReturnValveFromItsShutOffValve)
{
    CDS_HmHub* hub = NewHub(nullptr, "SHUTTYPE_BALL");
    // Here the product is set on the component and the hub valve is then looked up from it:
    // HUBSV_25 on the return side leads to HV_RET_SV_25.
    hub->GetpReturnSV()->SetIDPtr(QStringLiteral("HUBSV_25"));
    hub->ResizeShutoffValves();
    EXPECT_EQ(hub->GetSupRetID(), QStringLiteral("HV_RET_SV_25"));
    // The first argument picks the side, 1 for supply and 2 for return. It is needed because both
    // sides can carry the same product: HUBSV_25 belongs to HV_SUP_SV_25 as well as to
    // HV_RET_SV_25.
    EXPECT_EQ(CDS_HmHub::FindHubValv(1, Ref("HUBSV_25")).ID, QStringLiteral("HV_SUP_SV_25"));
    // An empty product finds nothing, rather than the first valve that has no product.
    EXPECT_TRUE(CDS_HmHub::FindHubValv(1, IDPTR()).IsEmpty());
    EXPECT_EQ(CDS_HmHubStation::FindHubStaValv(2, Ref("HUBBV_15")).ID, QStringLiteral("HSV_RET_BV_15"));
}

TEST_F(HubTest, FlowWarningStartsAboveTheLimit)
{
    m_Services.SetLocalizedString(22706, QStringLiteral("The maximum total flow through a Sorvane configuration is %1"));
    CreateUnitDB();
    CDS_HmHub* hub = NewHub();
    // A flow exactly at the limit gives no warning. The next step goes a hundredth of a percent
    // above it, which is enough to bring the warning up.
    ASSERT_TRUE(hub->SetQ(CDS_HmHub::kMaxFlow));
    EXPECT_TRUE(hub->GetMaxFlowWarning().isEmpty());
    ASSERT_TRUE(hub->SetQ(CDS_HmHub::kMaxFlow * 1.0001));
    const QString warning = hub->GetMaxFlowWarning();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("The maximum total flow through a Sorvane configuration is "))) << warning.toStdString();
    // The placeholder must have been replaced by the limit's value; the start of the text alone
    // would not show that.
    EXPECT_FALSE(warning.contains(QLatin1String("%1")));
}

TEST_F(HubTest, CopyBetweenTypesTakesTheTypeButNotTheValveChoice)
{
    CDS_HmHub* source = NewHub(nullptr, "RVTYPE_BV");
    // This choice brings its connection CONN_ISO7_114F with it, which the copies are checked for
    // below.
    source->SetReturnValveID(QStringLiteral("HV_RET_BV_32"));
    source->SetMainPipesSide(1);
    source->SetSelectionMode(2);
    source->SetApplication(3);
    source->GetSelectedInfos()->SetReference(0, QStringLiteral("Floor 2"));
    // The target's type before the copy decides whether the return valve comes along. A target
    // that already has RVTYPE_BV takes HV_RET_BV_32; one that starts as SHUTTYPE_BALL changes its
    // type and is left without a return valve.
    const struct {
        const char* targetType;
        const char* expectReturn;
    } cases[] = {{"RVTYPE_BV", "HV_RET_BV_32"}, {"SHUTTYPE_BALL", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetType);
        CDS_HmHub* target = NewHub(nullptr, c.targetType);
        source->CopyHubTo(target);
        EXPECT_EQ(target->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
        EXPECT_EQ(target->GetSupRetID(), QLatin1String(c.expectReturn));
        EXPECT_EQ(target->GetMainPipesSide(), 1);
        EXPECT_EQ(target->GetSelectionMode(), 2);
        EXPECT_EQ(target->GetApplication(), 3);
        // The connection and the remaining settings are copied in both cases, even where the
        // return valve is not.
        EXPECT_EQ(target->GetConnectIDPtr().ID, QStringLiteral("CONN_ISO7_114F"));
        EXPECT_EQ(target->GetSelectedInfos()->GetReference(0), QStringLiteral("Floor 2"));
    }
}

TEST_F(HubTest, HubAndStationCopiedIntoTheProjectTakeTheSourcesBalancingType)
{
    // The hub and its station have different types, so a station copy that took its type from the
    // hub instead of from its source would be noticed.
    CDS_HmHub* source = NewHub(nullptr, "SHUTTYPE_BALL");
    CDS_HmHubStation* sourceStation = NewStation(source, 1, "RVTYPE_BV", 1);
    auto* hub = dynamic_cast<CDS_HmHub*>(m_Project.CopyModuleFrom(m_pPiping, source, false).MP);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetBalTypeID(), QStringLiteral("SHUTTYPE_BALL"));
    // The scheme and the valves are checked besides the ID, since copying the ID alone would leave
    // a hub without the parts its type calls for.
    EXPECT_EQ(hub->GetSchemeID(), QStringLiteral("SP"));
    EXPECT_TRUE(hub->HasSvAt(eSVsupply));
    // The station goes into the copied hub, so the hub has to be copied first.
    auto* station = dynamic_cast<CDS_HmHubStation*>(m_Project.CopyModuleFrom(hub, sourceStation, false).MP);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(station->GetSchemeID(), QStringLiteral("DC_BV"));
    EXPECT_TRUE(station->HasSvAt(eSVsupply));
}

// The second argument of Compare names the column to sort by: 39 is the family, 40 the size and
// 118 the article. The sign of the result gives the order.
TEST_F(HubTest, CompareByReturnValveFamilySizeAndArticle)
{
    CDS_HmHub* a = NewHub();
    CDS_HmHub* b = NewHub();
    a->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
    b->SetReturnValveID(QStringLiteral("HV_RET_SV_32"));
    EXPECT_LT(a->Compare(b, 39), 0); // "BV" before "SV"
    EXPECT_LT(a->Compare(b, 40), 0); // "DN25" before "DN32"
    EXPECT_LT(a->Compare(b, 118), 0); // "HB-BV-25" before "HB-SV-32"
    EXPECT_GT(b->Compare(a, 118), 0);
    // Nothing to compare with counts as equal, and so does a hub without a return valve, as the
    // last check shows. Neither case sorts before or after the others.
    EXPECT_EQ(a->Compare(nullptr, 39), 0);
    b->SetReturnValveID(QString());
    EXPECT_EQ(a->Compare(b, 118), 0);
}

TEST_F(HubTest, StationBalancingTypeGivesSchemeAndControlValve)
{
    CDS_HmHub* hub = NewHub();
    // The mode and the type together decide the result. RVTYPE_BV with mode 1 has no control valve
    // and RVTYPE_LQV with mode 2 gets one, while RVTYPE_BVC has one of its own even with mode 1.
    const struct {
        const char* type;
        int cvMode;
        const char* scheme;
        bool cv, kelCv;
    } cases[] = {
        {"RVTYPE_BV", 1, "DC_BV", false, false},
        {"RVTYPE_LQV", 2, "2WD_BV1", true, false},
        {"RVTYPE_BVC", 1, "2WD_BV3", true, true},
    };
    int pos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CDS_HmHubStation* s = NewStation(hub, pos++, nullptr);
        // The actuator is set before the type, so its being empty further down shows that a change
        // of type drops it.
        s->SetActuatorID(QStringLiteral("EHR-NC-24-2"));
        s->SetBalType(QLatin1String(c.type), c.cvMode);
        EXPECT_EQ(s->GetSchemeID(), QLatin1String(c.scheme));
        EXPECT_EQ(s->GetCvMode(), c.cvMode);
        EXPECT_EQ(s->HasCv(), c.cv);
        // The kind of the control valve is asked only where the station has one.
        if (c.cv) {
            EXPECT_EQ(s->GetpCV()->IsKelCv(), c.kelCv);
        }
        EXPECT_TRUE(s->HasSvAt(eSVsupply));
        // The station is not a module and its terminal unit is no parent module, in contrast to
        // the hub, yet both answer true to IsHub.
        EXPECT_FALSE(s->IsaModule());
        EXPECT_FALSE(s->GetpTermUnit()->IsParentModule());
        EXPECT_TRUE(s->GetActuatorIDPtr().IsEmpty());
        EXPECT_TRUE(s->IsHub());
    }
    // The combined valve keeps its control valve.
    CDS_HmHubStation* combined = NewStation(hub, pos++, "RVTYPE_BVC");
    // Mode 1 would take the control valve away, so it is refused with false, and the valve and the
    // scheme stay as they are.
    EXPECT_FALSE(combined->SetCvMode(1, 0));
    EXPECT_TRUE(combined->HasCv());
    EXPECT_EQ(combined->GetSchemeID(), QStringLiteral("2WD_BV3"));

    CDS_HmHubStation* plain = NewStation(hub, pos++);
    // Going to mode 2 and back to 1 must switch the scheme both ways, from DC_BV to 2WD_BV1 and
    // back, and remove the control valve again on the return.
    ASSERT_TRUE(plain->SetCvMode(2, 1));
    EXPECT_EQ(plain->GetSchemeID(), QStringLiteral("2WD_BV1"));
    ASSERT_TRUE(plain->HasCv());
    EXPECT_FALSE(plain->GetpCV()->IsKelCv());
    ASSERT_TRUE(plain->SetCvMode(1, 0));
    EXPECT_FALSE(plain->HasCv());
    EXPECT_EQ(plain->GetSchemeID(), QStringLiteral("DC_BV"));

    // The range's choices are all kept for the valve to be sized.
    ASSERT_TRUE(plain->SetCvMode(3, 0, Ref("CONN_ISO7_12F").MP, Ref("VERS_STD").MP, Ref("PN_16").MP));
    ASSERT_TRUE(plain->GetpCV());
    EXPECT_TRUE(plain->GetpCV()->IsKelCv());
    ASSERT_TRUE(plain->GetpCV()->GetUserChoiceConn());
    EXPECT_EQ(plain->GetpCV()->GetUserChoiceConn()->GetID(), QStringLiteral("CONN_ISO7_12F"));
    ASSERT_TRUE(plain->GetpCV()->GetUserChoicePN());
    EXPECT_EQ(plain->GetpCV()->GetUserChoicePN()->GetID(), QStringLiteral("PN_16"));
    ASSERT_TRUE(plain->SetCvMode(1, 0));

    // An unknown type is refused before it touches the scheme.
    plain->SetBalType(QString(24, u'T'), 1);
    EXPECT_EQ(plain->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
}

TEST_F(HubTest, StationReturnValveGivesTheSupplyValveOfItsSize)
{
    CDS_HmHub* hub = NewHub();
    CDS_HmHubStation* s = NewStation(hub, 1);
    // One choice sets both sides by size: HSV_RET_BV_20 gives the supply valve HSV_SUP_SV_20 with
    // product HUBSV_20, while the return product is HUBBV_20.
    s->SetReturnValveID(QStringLiteral("HSV_RET_BV_20"));
    EXPECT_EQ(s->GetSupplyValveIDPtr().ID, QStringLiteral("HSV_SUP_SV_20"));
    EXPECT_EQ(s->GetpSupplySV()->GetIDPtr().ID, QStringLiteral("HUBSV_20"));
    EXPECT_EQ(s->GetKordelValveIDPtr().ID, QStringLiteral("HUBBV_20"));
    s->SetActuatorID(QString(24, u'A'));
    EXPECT_TRUE(s->GetActuatorIDPtr().IsEmpty());
}

TEST_F(HubTest, ValveProductsChosenElsewhereBecomeTheHubsChoice)
{
    CDS_HmHub* hub = NewHub();
    ASSERT_TRUE(hub->GetpBv());
    // This is the reverse of choosing a hub valve: the product HUBBV_32 set on the component is
    // looked up among the hub valves and gives HV_RET_BV_32, which in turn brings its paired
    // supply valve.
    hub->GetpBv()->SetIDPtr(Ref("HUBBV_32"));
    EXPECT_EQ(hub->GetSupRetID(), QStringLiteral("HV_RET_BV_32"));
    EXPECT_EQ(hub->GetSupplyValveIDPtr().ID, QStringLiteral("HV_SUP_SV_32"));
    // A product no hub valve carries leaves the choice.
    hub->GetpBv()->SetIDPtr(Ref("HUBSV_15"));
    EXPECT_EQ(hub->GetSupRetID(), QStringLiteral("HV_RET_BV_32"));

    CDS_HmHubStation* s = NewStation(hub, 1);
    // The station's balancing valve is created explicitly before a product is set on it.
    s->CreateBv(eBVprim);
    s->GetpBv()->SetIDPtr(Ref("HUBBV_20"));
    EXPECT_EQ(s->GetReturnValveIDPtr().ID, QStringLiteral("HSV_RET_BV_20"));
    EXPECT_EQ(s->GetSupplyValveIDPtr().ID, QStringLiteral("HSV_SUP_SV_20"));

    // Another control type of a catalogue control valve empties the station's choice.
    ASSERT_TRUE(s->SetCvMode(3, 1));
    // Choosing the control valve itself leaves the return valve alone; it is the change of control
    // type after it that empties the choice. Checking between the two steps tells them apart.
    s->GetpCV()->SetCvIDPtr(Ref("CV_KV2_15_04"));
    EXPECT_EQ(s->GetReturnValveIDPtr().ID, QStringLiteral("HSV_RET_BV_20"));
    s->GetpCV()->SetCtrlType(2);
    EXPECT_TRUE(s->GetReturnValveIDPtr().IsEmpty());
}

TEST_F(HubTest, PlugStationHasNoCircuitPressureDrop)
{
    CDS_HmHub* hub = NewHub();
    NewStation(hub, 1);
    CDS_HmHubStation* plugged = NewStation(hub, 2);
    NewStation(hub, 3);
    // The station in the middle first gets a real pressure drop, so the zero after SetPlug comes
    // from the plug and not from missing data.
    plugged->GetpTermUnit()->SetDp(etudpDp, 5000.0, 0.0, false);
    EXPECT_GT(plugged->GetDpCircuit(false), 0.0);
    plugged->SetPlug(true);
    EXPECT_EQ(plugged->GetDpCircuit(false), 0.0);
    EXPECT_EQ(plugged->GetDefaultDpCircuit(), 0.0);
}

TEST_F(HubTest, CvModeTextsFollowTheValveCoefficientUnit)
{
    // Modes 2 and 3 each have a short and a long text. The second argument of GetCvModeText
    // chooses: true gives the short one, false the long one.
    for (auto [id, text] : {std::pair{22692, "None"}, std::pair{22693, "Kv value"}, std::pair{22707, "Work with Kv values"},
                            std::pair{22694, "Norvellia range"}, std::pair{22708, "From Norvellia range"}})
        m_Services.SetLocalizedString(id, QLatin1String(text));
    EXPECT_EQ(CDS_HmHubStation::GetCvModeText(1, true), QStringLiteral("None"));
    EXPECT_EQ(CDS_HmHubStation::GetCvModeText(3, false), QStringLiteral("From Norvellia range"));
    EXPECT_EQ(CDS_HmHubStation::GetCvModeText(3, true), QStringLiteral("Norvellia range"));
    // A mode outside the known ones gives an empty text.
    EXPECT_TRUE(CDS_HmHubStation::GetCvModeText(4, true).isEmpty());
    CUnitDatabase& units = CreateUnitDB();
    // The long Kv text is expected only when the first unit of the valve coefficient is the
    // default one; with other unit settings the check is left out.
    if (units.GetUnitCount(PHYS_VALVCOEFF) > 0 && units.GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0) {
        EXPECT_EQ(CDS_HmHubStation::GetCvModeText(2, false), QStringLiteral("Work with Kv values"));
    }
}

TEST_F(HubTest, HubRecordReadsBackAndRefusesOtherVersions)
{
    CDS_HmHub* hub = NewHub(nullptr, "SHUTTYPE_BALL");
    hub->SetReturnValveID(QStringLiteral("HV_RET_SV_25"));
    // The values set from here on differ from the defaults of a new hub, so a field lost in
    // writing or reading would come back with a different value.
    hub->SetMainPipesSide(1);
    hub->SetSelectionMode(3);
    hub->SetApplication(2);
    hub->SetHubBuilt(false);
    hub->SetStationConnectIDPtr(Ref("HUBCONN_EXT34"));
    hub->GetSelectedInfos()->SetQuantity(4);
    const QByteArray bytes = Bytes(*hub);
    ASSERT_EQ(quint8(bytes[0]), 1);
    bool ok = false;
    CDS_HmHub* back = ReadBack(*hub, bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetBalTypeID(), QStringLiteral("SHUTTYPE_BALL"));
    EXPECT_EQ(back->GetSupRetID(), QStringLiteral("HV_RET_SV_25"));
    EXPECT_EQ(back->GetSupplyValveIDPtr().ID, QStringLiteral("HV_SUP_SV_25"));
    EXPECT_EQ(back->GetConnectIDPtr().ID, QStringLiteral("CONN_ISO7_1F"));
    EXPECT_EQ(back->GetStationConnectIDPtr().ID, QStringLiteral("HUBCONN_EXT34"));
    EXPECT_EQ(back->GetMainPipesSide(), 1);
    EXPECT_EQ(back->GetSelectionMode(), 3);
    EXPECT_EQ(back->GetApplication(), 2);
    EXPECT_FALSE(back->IsHubBuilt());
    EXPECT_EQ(back->GetSelectedInfos()->GetQuantity(), 4);
    // The scheme has to be right again after reading, without a call to SetBalType on the new hub.
    EXPECT_EQ(back->GetSchemeID(), QStringLiteral("SP"));

    // A cut of 0 stands for a record of full length with version 2; the others lose that many
    // bytes from the end. Even one missing byte has to fail the whole read and leave the type
    // empty, although the rest of the record is there.
    for (int cut : {0, 1, 2, 10}) {
        SCOPED_TRACE(cut);
        QByteArray damaged = bytes;
        if (cut == 0)
            damaged[0] = 2;
        else
            damaged.chop(cut);
        CDS_HmHub* bad = ReadBack(*hub, damaged, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(bad->GetBalTypeID().isEmpty());
    }
}

TEST_F(HubTest, StationRecordReadsEveryVersionAndConvertsOlderActuators)
{
    CDS_HmHub* hub = NewHub();
    CDS_HmHubStation* s = NewStation(hub, 1, "RVTYPE_BV", 2);
    s->SetReturnValveID(QStringLiteral("HSV_RET_BV_15"));
    s->SetActuatorID(QStringLiteral("EHR-NO-24-2"));
    s->SetPlug(true);
    const QByteArray bytes = Bytes(*s);
    // Version 2 is the one written now; the older and the unknown ones are made from these bytes.
    ASSERT_EQ(quint8(bytes[0]), 2);
    bool ok = false;
    CDS_HmHubStation* back = ReadBack(*s, bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetCvMode(), 2);
    EXPECT_EQ(back->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(back->GetSupplyValveIDPtr().ID, QStringLiteral("HSV_SUP_SV_15"));
    EXPECT_EQ(back->GetReturnValveIDPtr().ID, QStringLiteral("HSV_RET_BV_15"));
    EXPECT_EQ(back->GetActuatorIDPtr().ID, QStringLiteral("EHR-NO-24-2"));
    EXPECT_TRUE(back->IsPlug());

    // Version 1 has no plug flag.
    QByteArray v1 = bytes;
    v1[0] = 1;
    // The plug flag is the last byte of the record, so taking one byte off and changing the
    // version gives a valid older record.
    v1.chop(1);
    back = ReadBack(*s, v1, &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(back->IsPlug());
    // Versions 1 and 2 are read; these are the nearest values on either side, and both must be
    // refused.
    for (quint8 version : {quint8(0), quint8(3)}) {
        QByteArray other = bytes;
        other[0] = char(version);
        ReadBack(*s, other, &ok);
        EXPECT_FALSE(ok) << int(version);
    }

    // Several stored names may lead to the same current one. A current name and an empty one pass
    // through unchanged, so converting twice does no harm.
    const struct {
        const char* stored;
        const char* read;
    } actuators[] = {
        {"EHR100_NC", "EHR-NC-24-2"}, {"EHR100_NO", "EHR-NO-24-2"}, {"EMX-230-3P", "EMX-24-2"},
        {"EMX-24-5", "EMX-24-2"}, {"EMX-2-10V", "EMX-2"}, {"EMX-24-2", "EMX-24-2"}, {"", ""},
    };
    for (const auto& a : actuators)
        EXPECT_EQ(CDS_HmHubStation::ConvertActuatorID(QLatin1String(a.stored)), QLatin1String(a.read)) << a.stored;
    EXPECT_EQ(CDS_HmHubStation::ConvertActrGroupID(QStringLiteral("ACTGR_EHR2")), QStringLiteral("ACTGR_HUB_EHR2"));
    EXPECT_EQ(CDS_HmHubStation::ConvertActrGroupID(QStringLiteral("ACTGR_TEA")), QStringLiteral("ACTGR_TEA"));

    // The conversion happens on reading.
    s->SetActuatorID(QStringLiteral("EHR100_NO"));
    back = ReadBack(*s, Bytes(*s), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetActuatorIDPtr().ID, QStringLiteral("EHR-NO-24-2"));
}

TEST_F(HubTest, HubAndStationComputeInAFrozenProject)
{
    // This hub stands in the piping itself and not in one of the hub tables, because the test is
    // about the network's computation.
    CDS_HmHub* hub = NewHub(m_pPiping);
    hub->SetPos(1);
    CDS_HmHubStation* s = NewStation(hub, 1);
    s->GetpTermUnit()->SetQ(0.0004, false);
    m_Project.GetpPrjParams()->SetFreezeHMCalc(true);
    // The computation starts at the station. Its flow has to reach the hub's terminal unit, which
    // with a single station must show the same 0.0004, even though the project's calculation is
    // frozen.
    s->ComputeAll(true);
    EXPECT_DOUBLE_EQ(hub->GetpTermUnit()->GetQ(), 0.0004);
}

TEST_F(HubTest, FluidOfAHubFollowsItsTable)
{
    CDS_HmHub* selected = NewHub(m_Project.GetTable(QStringLiteral("SELHUB_TAB")));
    selected->SetWaterCharID(QStringLiteral("PROJ_WC"));
    // The addresses are compared, not the values: a hub in SELHUB_TAB uses the fluid held in its
    // own selected infos, and the station below uses that same object through its hub.
    EXPECT_EQ(selected->GetpWC(), &selected->GetSelectedInfos()->GetWC());
    EXPECT_DOUBLE_EQ(selected->GetpWC()->GetDens(), kRho);
    CDS_HmHubStation* s = NewStation(selected, 1);
    EXPECT_EQ(s->GetpWC(), selected->GetpWC());

    // In the network an unknown fluid falls back, never null.
    CDS_HmHub* network = NewHub(m_pPiping);
    network->SetWaterCharID(QStringLiteral("NO_SUCH_FLUID"));
    ASSERT_TRUE(network->GetpWC());
    network->SetWaterCharID(QString());
    ASSERT_TRUE(network->GetpWC());
}

// A hub that records what its components tell it of their products.
class TellingHub : public CDS_HmHub {
public:
    using CDS_HmHub::CDS_HmHub;
    // The class factory creates objects by name through this function, so it has the signature
    // that Register expects.
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new TellingHub(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("TellingHub"); }
    // The call is noted first and then passed on to the base class, so the hub still acts on the
    // product as usual.
    void OnHubValveProduct(int location, const IDPTR& product) override
    {
        told.emplace_back(location, product.ID);
        CDS_HmHub::OnHubValveProduct(location, product);
    }
    std::vector<std::pair<int, QString>> told;
};

TEST_F(HubTest, HubValvesHandTheirProductsToShutoffValveAndController)
{
    // The shut-off hub's return valve: its product becomes the valve's own and its best one.
    CDS_HmHub* ball = NewHub(nullptr, "SHUTTYPE_BALL");
    ball->SetReturnValveID(QStringLiteral("HV_RET_SV_32"));
    CDS_HydroMod::CSV* sv = ball->GetpReturnSV();
    ASSERT_TRUE(sv);
    EXPECT_EQ(sv->GetIDPtr().ID, QStringLiteral("HUBSV_32"));
    ASSERT_TRUE(sv->GetIDPtr().MP);
    EXPECT_TRUE(sv->IsBestSv(sv->GetIDPtr().MP));

    // The controller's product, by reference, is told to its hub; a plain module is not a hub.
    CClassFactory::Instance().Register(QStringLiteral("TellingHub"), &TellingHub::NewObject);
    // The class is created by its name, so it must have been registered before this line; the cast
    // relies on that too.
    auto* hub = static_cast<TellingHub*>(Add(m_Project.GetTable(QStringLiteral("TMPHUB_TAB")), 0, "TellingHub"));
    hub->SetBalType(QStringLiteral("DPCTYPE_STD"));
    ASSERT_TRUE(hub->GetpDpC());
    // Whatever was told while the type set up the controller is dropped, so the first entry below
    // comes from SetIDPtr.
    hub->told.clear();
    hub->GetpDpC()->SetIDPtr(Ref("HUBBV_25"));
    // The test must stop here when nothing was told, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(hub->told.empty());
    EXPECT_EQ(hub->told.front(), (std::pair<int, QString>{eDpC, QStringLiteral("HUBBV_25")}));
    EXPECT_TRUE(hub->GetpDpC()->GetIDPtr().MP);
    hub->told.clear();
    // Taking the product away is not reported to the hub, so a hub keeps its choice when a
    // component is emptied.
    hub->GetpDpC()->SetIDPtr(IDPTR());
    EXPECT_TRUE(hub->told.empty());
}

} // namespace
