/*
 * Checks the descriptions that tie hub positions to products: hub valves, station valves with an
 * actuator, and links that pair supply and return types. The fixture fills two databases with
 * referenced objects, so that references in texts and records can be resolved. Tests cover text
 * bodies, class checks on references, translated names, round trips and malformed records. A
 * separate test reads the hub data file into its own database and follows the references from
 * descriptions to products, and from a return valve through a pairing to its supply valve.
 */
#include "catalogue/hub.h"
#include "catalogue/multistring.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "catalogue_support.h"
#include "core/classfactory.h"
#include "core/table.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Differential-pressure controllers land with their own group; until then a stand-in of that
// class name lets the hub checks be tested.
class StandInDpController : public CData {
public:
    StandInDpController(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    // The class derives directly from CData and is local to this file, so this name is all by
    // which the hub checks can recognise it as a controller.
    QString GetClassName() const override { return QStringLiteral("CDB_DpController"); }
    // The factory stores this function's address and calls it to create objects by class name, so
    // its signature must fit what Register takes.
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new StandInDpController(pDB, ID); }
};

class Hubs : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        CClassFactory& f = CClassFactory::Instance();
        if (!f.IsRegistered(QStringLiteral("CDB_DpController")))
            f.Register(QStringLiteral("CDB_DpController"), &StandInDpController::NewObject);
        for (CDataBase* p : {&db, &copies})
            AddTargets(*p);
    }

    // Creates one object for each class that a hub reference may name. It is static so that a test
    // can fill a database of its own, and returns void because ASSERT_TRUE requires that.
    static void AddTargets(CDataBase& in)
    {
        const std::pair<const char*, const char*> targets[] = {
            {"CDB_RegulatingValve", "RV_15"}, {"CDB_VenturiValve", "VV_20"}, {"CDB_ShutoffValve", "SV_25"},
            {"CDB_DpController", "DPC_32"},   {"CDB_Actuator", "ACT_1"},     {"CDB_StringID", "SIZE_20"},
        };
        for (const auto& [cls, ID] : targets) {
            IDPTR ref;
            ASSERT_TRUE(in.CreateObject(ref, QString::fromLatin1(cls), QString::fromLatin1(ID))) << cls;
        }
    }

    template <typename T>
    T* Get(const char* ID, CDataBase& in)
    {
        // The result is null both when the ID is unknown and when the object has another class, so
        // one ASSERT_TRUE in the caller covers both.
        return dynamic_cast<T*>(in.Get(QString::fromLatin1(ID)).MP);
    }

    CDataBase db;
    CDataBase copies;
};

// The three constants are single bits and can be combined: #HUB_SUPPLY|#HUB_RETURN gives 1 | 2 =
// 3. The bodies have no field names, so the position of a line decides its meaning; a station
// valve has its actuator where a hub valve has the third text. NOT_IN_THE_DATABASE_AT_ALL and
// ACT_LATER are created nowhere.
const char* const kHubText = R"(##HUB_SUPPLY=1
##HUB_RETURN=2
##HUB_BYPASS=4
new:CTable(HUBVALV_TAB)
{
"IDS_HUBVALV_TAB"
}
new:CDB_HubValv(HV_1)->HUBVALV_TAB
{
#HUB_SUPPLY|#HUB_RETURN
"IDS_HUB_BV"
RV_15
"Balancing"      // the first text
""
"DN 20"
#HUB_BYPASS
}
new:CDB_HubValv(HV_NOID)->HUBVALV_TAB
{
1
"Plain"
NO_ID
"a"
"b"
"c"
7
}
new:CDB_HubValv(HV_LOST)->HUBVALV_TAB
{
2
"Lost"
NOT_IN_THE_DATABASE_AT_ALL
""
""
""
0
}
new:CDB_HubStaValv(HSV_1)->HUBVALV_TAB
{
#HUB_RETURN
"Station"
DPC_32
"t1"
"t2"
ACT_LATER
3
}
new:CDB_HubSupRetLnk(HSR_1)->HUBVALV_TAB
{
SIZE_20
"Supply"
"Return"
}
new:CDB_HubSupRetLnk(HSR_NOID)->HUBVALV_TAB
{
NO_ID
"x"
"y"
}
new:CDB_HubValv(HV_LAST)->HUBVALV_TAB
{
1
"Last"
SV_25
""
""
""
9
}
)";

TEST_F(Hubs, TextBodies)
{
    ReadObjects(db, QString::fromUtf8(kHubText));

    auto* hv = Get<CDB_HubValv>("HV_1", db);
    ASSERT_TRUE(hv);
    EXPECT_EQ(hv->m_iKind, 3);
    // No text table is set up in this test, so the key itself comes back as the name.
    EXPECT_EQ(hv->GetName(), QStringLiteral("IDS_HUB_BV"));
    EXPECT_EQ(hv->GetValveIDPtr().MP, db.Get(QStringLiteral("RV_15")).MP);
    // The remark after the closing quote in the body is not part of the text.
    EXPECT_EQ(hv->m_Text1, QStringLiteral("Balancing"));
    EXPECT_EQ(hv->m_Text2, QString()); // a quoted line of two characters
    EXPECT_EQ(hv->m_Text3, QStringLiteral("DN 20"));
    EXPECT_EQ(hv->m_iNumber, 4);

    // "NO_ID" is kept as written but stands for no valve.
    auto* noID = Get<CDB_HubValv>("HV_NOID", db);
    ASSERT_TRUE(noID);
    EXPECT_EQ(noID->GetValveIDPtr(), IDPTR());
    EXPECT_TRUE(noID->CrossCheck());
    CBinOStream out;
    noID->Write(out);
    // Strings are stored as UTF-16 with the low byte first, so the five characters take ten bytes.
    // The length is passed explicitly because the first zero byte would otherwise end the literal.
    EXPECT_TRUE(out.Data().contains(QByteArray("N\0O\0_\0I\0D\0", 10)));

    // An ID the database lacks leaves no reference, and so passes the check.
    auto* lost = Get<CDB_HubValv>("HV_LOST", db);
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->GetValveIDPtr().ID.isEmpty());
    EXPECT_TRUE(lost->CrossCheck());

    auto* station = Get<CDB_HubStaValv>("HSV_1", db);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->m_iKind, 2);
    EXPECT_EQ(station->GetValveIDPtr().ID, QStringLiteral("DPC_32"));
    // Unlike the valve ID of HV_LOST, an actuator ID that cannot be found is kept as text. That is
    // why CrossCheck fails here but passes there.
    EXPECT_EQ(station->m_ActuatorID, QStringLiteral("ACT_LATER"));
    EXPECT_EQ(station->m_iNumber, 3);
    EXPECT_FALSE(station->CrossCheck()); // the actuator never came

    auto* link = Get<CDB_HubSupRetLnk>("HSR_1", db);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetValveIDPtr().MP, db.Get(QStringLiteral("SIZE_20")).MP);
    EXPECT_EQ(link->m_Text1, QStringLiteral("Supply"));
    EXPECT_EQ(link->m_Text2, QStringLiteral("Return"));
    auto* noLink = Get<CDB_HubSupRetLnk>("HSR_NOID", db);
    ASSERT_TRUE(noLink);
    EXPECT_TRUE(noLink->GetValveIDPtr().ID.isEmpty());
    // GetRefID gives the ID of the linked object, so a link without one has an empty reference.
    EXPECT_TRUE(noLink->GetRefID().isEmpty());
    EXPECT_EQ(link->GetRefID(), QStringLiteral("SIZE_20"));

    // Every body was read to its end: the last object is whole.
    auto* last = Get<CDB_HubValv>("HV_LAST", db);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetValveIDPtr().ID, QStringLiteral("SV_25"));
    EXPECT_EQ(last->m_iNumber, 9);
    EXPECT_TRUE(last->CrossCheck());
}

TEST_F(Hubs, CrossChecksAcceptOnlyTheirClasses)
{
    auto* hv = Make<CDB_HubValv>(db, "CDB_HubValv", "HV");
    auto* sv = Make<CDB_HubStaValv>(db, "CDB_HubStaValv", "HSV");
    auto* link = Make<CDB_HubSupRetLnk>(db, "CDB_HubSupRetLnk", "HSR");
    ASSERT_TRUE(hv && sv && link);
    struct Case {
        const char* ID;
        bool valve;
        bool actuator;
        bool link;
    };
    // The three flags tell whether the ID is accepted as a hub or station valve, as an actuator
    // and as a link target. NO_ID and the empty ID mean no reference and pass everywhere. MISSING
    // fails, because an ID set directly is kept even when nothing is found for it.
    const Case cases[] = {
        {"RV_15", true, false, false},  {"VV_20", true, false, false}, {"SV_25", true, false, false},
        {"DPC_32", true, false, false}, {"ACT_1", false, true, false}, {"SIZE_20", false, false, true},
        {"MISSING", false, false, false}, {"NO_ID", true, true, true},  {"", true, true, true},
        {"HV", false, false, false}, // a hub description is no valve
    };
    for (const Case& c : cases) {
        const QString ID = QString::fromLatin1(c.ID);
        hv->SetValveID(ID);
        EXPECT_EQ(hv->CrossCheck(), c.valve) << c.ID;
        sv->SetValveID(ID);
        // A station valve checks two references. One is cleared while the other is tested, so a
        // failure can come only from the ID of the current case.
        sv->m_ActuatorID.clear();
        EXPECT_EQ(sv->CrossCheck(), c.valve) << c.ID;
        sv->SetValveID(QString());
        sv->m_ActuatorID = ID;
        EXPECT_EQ(sv->CrossCheck(), c.actuator) << c.ID;
        link->SetLinkID(ID);
        EXPECT_EQ(link->CrossCheck(), c.link) << c.ID;
    }
}

TEST_F(Hubs, NamesAreTranslatedWhenTheTableHasThem)
{
    ScopedIdsTab texts({{"IDS_HUB_BV", "Balancing valve"}});
    auto* hv = Make<CDB_HubValv>(db, "CDB_HubValv", "HV");
    auto* sv = Make<CDB_HubStaValv>(db, "CDB_HubStaValv", "HSV");
    ASSERT_TRUE(hv && sv);
    hv->SetName(QStringLiteral("IDS_HUB_BV"));
    sv->SetName(QStringLiteral("IDS_HUB_UNKNOWN"));
    EXPECT_EQ(hv->GetName(), QStringLiteral("Balancing valve"));
    // A key the table lacks is returned unchanged, so a missing translation remains visible.
    EXPECT_EQ(sv->GetName(), QStringLiteral("IDS_HUB_UNKNOWN"));
}

TEST_F(Hubs, RoundTrips)
{
    auto* hv = Make<CDB_HubValv>(db, "CDB_HubValv", "HV");
    auto* sv = Make<CDB_HubStaValv>(db, "CDB_HubStaValv", "HSV");
    auto* link = Make<CDB_HubSupRetLnk>(db, "CDB_HubSupRetLnk", "HSR");
    auto* bare = Make<CDB_HubValv>(db, "CDB_HubValv", "HV_BARE");
    ASSERT_TRUE(hv && sv && link && bare);
    // The values are chosen to stress the formats: a negative kind, the largest 32-bit number, a
    // name with a space and a non-ASCII letter, and a second text left empty.
    hv->m_iKind = -5;
    hv->SetName(QStringLiteral("Verteiler \u00e4 2"));
    hv->SetValveID(QStringLiteral("RV_15"));
    hv->m_Text1 = QStringLiteral("one");
    hv->m_Text3 = QStringLiteral("three");
    hv->m_iNumber = 2147483647;
    hv->SetHidden(true);
    sv->m_iKind = 4;
    sv->SetName(QStringLiteral("Station"));
    sv->SetValveID(QStringLiteral("DPC_32"));
    sv->m_Text2 = QStringLiteral("two");
    sv->m_ActuatorID = QStringLiteral("ACT_1");
    sv->m_iNumber = -1;
    link->SetLinkID(QStringLiteral("SIZE_20"));
    link->m_Text1 = QStringLiteral("s");
    link->m_Text2 = QStringLiteral("r");

    for (int binary = 0; binary < 2; ++binary) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Each pass has a new database, so objects from the text pass cannot be mistaken for
        // results of the binary pass.
        CDataBase target;
        // The targets must exist before anything is read back, because references are looked up in
        // the database being read into.
        AddTargets(target);
        auto back = [&](const CData* p) { return binary ? BinaryRoundTrip(*p, target) : TextRoundTrip(*p, target); };
        auto* h = dynamic_cast<CDB_HubValv*>(back(hv));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->m_iKind, hv->m_iKind);
        EXPECT_EQ(h->GetName(), hv->GetName());
        // Comparing with the object in target, not the one in db, proves that the reference was
        // resolved anew instead of being carried over.
        EXPECT_EQ(h->GetValveIDPtr().MP, target.Get(QStringLiteral("RV_15")).MP);
        EXPECT_EQ(h->m_Text1, hv->m_Text1);
        EXPECT_EQ(h->m_Text2, hv->m_Text2);
        EXPECT_EQ(h->m_Text3, hv->m_Text3);
        EXPECT_EQ(h->m_iNumber, hv->m_iNumber);
        EXPECT_EQ(h->IsHidden(), binary == 1); // the flags travel in the record only
        auto* s = dynamic_cast<CDB_HubStaValv*>(back(sv));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_iKind, sv->m_iKind);
        EXPECT_EQ(s->GetName(), sv->GetName());
        EXPECT_EQ(s->GetValveIDPtr().MP, target.Get(QStringLiteral("DPC_32")).MP);
        EXPECT_EQ(s->m_Text1, sv->m_Text1);
        EXPECT_EQ(s->m_Text2, sv->m_Text2);
        EXPECT_EQ(s->m_ActuatorID, sv->m_ActuatorID);
        EXPECT_EQ(s->m_iNumber, sv->m_iNumber);
        EXPECT_TRUE(s->CrossCheck());
        auto* l = dynamic_cast<CDB_HubSupRetLnk*>(back(link));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->GetValveIDPtr().MP, target.Get(QStringLiteral("SIZE_20")).MP);
        EXPECT_EQ(l->m_Text1, link->m_Text1);
        EXPECT_EQ(l->m_Text2, link->m_Text2);
        // A description without valve comes back without one.
        auto* b = dynamic_cast<CDB_HubValv*>(back(bare));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->GetValveIDPtr(), IDPTR());
        // bare was never given any values, so kind 1 and number 0 are the defaults of a new
        // description.
        EXPECT_EQ(b->m_iKind, 1);
        EXPECT_EQ(b->m_iNumber, 0);
    }
}

TEST_F(Hubs, HostileRecordsAreRefused)
{
    // version, kind, name, valve ID, texts, actuator ID (station valves only), number
    auto record = [](const char* cls, quint8 version, const QString& name, const QString& valve, const QString& text,
                     const QString& actuator) {
        CBinOStream out;
        out.WriteU8(version);
        PutCDataPart(out);
        // The class name decides the layout. A link has just its ID and two texts; the other two
        // classes add kind, name and number, and a station valve has its actuator ID in place of
        // the third text.
        const bool link = QLatin1String(cls) == QLatin1String("CDB_HubSupRetLnk");
        const bool station = QLatin1String(cls) == QLatin1String("CDB_HubStaValv");
        if (!link) {
            out.WriteI32(1);
            WriteBinString(out, name);
        }
        WriteBinString(out, valve);
        WriteBinString(out, text);
        WriteBinString(out, text);
        if (station)
            WriteBinString(out, actuator);
        else if (!link)
            WriteBinString(out, text);
        if (!link)
            out.WriteI32(5);
        return out.Data();
    };
    // Each pair straddles a limit: IDs may have 23 characters, texts 1024 and names 10000, and one
    // character more must be refused.
    const QString id23(23, u'V'), id24(24, u'V');
    const QString text1024(1024, u't'), text1025(1025, u't');
    const QString name10000(10000, u'n'), name10001(10001, u'n');
    struct Case {
        const char* what;
        quint8 version;
        QString name, valve, text, actuator;
        bool ok[3]; // hub valve, station valve, link
    };
    // The last two cases differ by class. A link record contains no name, so the overlong one is
    // never written and the record stays valid. Likewise, an overlong actuator ID reaches only the
    // station valve.
    const Case cases[] = {
        {"longest allowed", 1, name10000, id23, text1024, id23, {true, true, true}},
        {"version 0", 0, {}, {}, {}, {}, {false, false, false}},
        {"version 2", 2, {}, {}, {}, {}, {false, false, false}},
        {"valve ID of 24", 1, {}, id24, {}, {}, {false, false, false}},
        {"text of 1025", 1, {}, {}, text1025, {}, {false, false, false}},
        {"name of 10001", 1, name10001, {}, {}, {}, {false, false, true}},
        {"actuator ID of 24", 1, {}, {}, {}, id24, {true, false, true}},
    };
    const char* const classes[] = {"CDB_HubValv", "CDB_HubStaValv", "CDB_HubSupRetLnk"};
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const QString cls = QString::fromLatin1(classes[k]);
        for (const Case& c : cases) {
            // n runs on across the classes, giving R0 to R20 for 3 * 7 records. They go into the
            // same database, so each needs an ID of its own.
            const QString ID = QStringLiteral("R%1").arg(n++);
            const QByteArray bytes = record(classes[k], c.version, c.name, c.valve, c.text, c.actuator);
            EXPECT_EQ(ReadRecord(copies, cls, bytes, ID) != nullptr, c.ok[k]) << classes[k] << " " << c.what;
            if (c.ok[k]) { // a record cut anywhere fails
                // The shortened record gets the suffix c, since the ID without it already belongs
                // to the object just read. Losing the last byte cuts into the final field, and a
                // partly read object must not be returned.
                EXPECT_EQ(ReadRecord(copies, cls, bytes.left(bytes.size() - 1), ID + u'c'), nullptr) << classes[k];
            }
        }
    }
}

// The shipped hub family, read after stand-ins for the lookups and types of the files before it.
TEST(ShippedHubs, ReadCheckAndPair)
{
    RegisterCatalogueClasses();
    CDataBase db;
    // The current catalogue database is remembered because db exists only within this test; the
    // earlier pointer is put back at its end.
    CDataBase* previous = GetCatalogueDatabase();
    SetCatalogueDatabase(&db);
    // The hub file refers to tables, sizes, connections and documents that it does not define
    // itself. Objects with just the right class and ID are enough for those references to resolve.
    const std::pair<const char*, const char*> stubs[] = {
        {"CTable", "ROOT_TABLE"},          {"CTable", "FAMILY_TAB"},         {"CDB_StringID", "RVTYPE_BV"},
        {"CDB_StringID", "SHUTTYPE_BALL"}, {"CDB_StringID", "DPCTYPE_STD"},  {"CDB_StringID", "VERS_STD"},
        {"CDB_StringID", "BDY_DZR"},       {"CDB_StringID", "DN_15"},        {"CDB_StringID", "DN_20"},
        {"CDB_StringID", "DN_25"},         {"CDB_StringID", "DN_32"},        {"CDB_Connect", "CONN_ISO7_34M"},
        {"CDB_Connect", "CONN_ISO7_1F"},   {"CDB_Connect", "CONN_ISO7_114F"}, {"CDB_Doc", "DOC_CAT_HUB"},
        {"CDB_Doc", "DOC_QRS_HUB"},
    };
    for (const auto& [cls, ID] : stubs) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QString::fromLatin1(cls), QString::fromLatin1(ID))) << ID;
    }
    QFile file(FixturesDir() + QStringLiteral("/../../data/DATA/Keldb_Hub.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CBinIStream in(file.readAll());
    int counter = 0;
    // The message handler is a plain function pointer, so its lambda cannot capture a local
    // variable; a static list can be reached without capture. It keeps its content between runs,
    // hence the clear.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler handler = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    const QString rest = db.ReadTextObjects(in, counter);
    // The previous handler is restored before the checks, so that the list holds only what was
    // reported during reading.
    qInstallMessageHandler(handler);
    // Success is a null string; an empty but non-null one would not pass.
    EXPECT_TRUE(rest.isNull()) << rest.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << failed.ID.toStdString();

    // Gives null for an unknown ID and for an object that is no table. The loop below rules both
    // out for the tables whose pointers are used later without a check.
    auto table = [&](const char* ID) { return dynamic_cast<CTable*>(db.Get(QString::fromLatin1(ID)).MP); };
    for (const char* ID : {"HUBVALV_TAB", "HUBSTAVALV_TAB", "HUBSUPRET_TAB", "STASUPRET_TAB", "HUBTYPE_TAB",
                           "HUBCONNECT_TAB", "HUBACTUATOR_TAB"})
        ASSERT_TRUE(table(ID)) << ID;

    // Every description has its product, and every return-side product a hub type.
    QSet<QString> hubTypes;
    // GetNext takes no position, so the table itself remembers where the walk stands. An entry
    // with a null pointer ends it.
    for (IDPTR t = table("HUBTYPE_TAB")->GetFirst(); t.MP; t = table("HUBTYPE_TAB")->GetNext())
        hubTypes.insert(static_cast<CDB_StringID*>(t.MP)->GetID2());
    int returnValves = 0;
    for (const char* tab : {"HUBVALV_TAB", "HUBSTAVALV_TAB"}) {
        for (IDPTR d = table(tab)->GetFirst(); d.MP; d = table(tab)->GetNext()) {
            // A description can be of either class, so both casts are tried and the one that
            // succeeds supplies the product.
            auto* hv = dynamic_cast<CDB_HubValv*>(d.MP);
            auto* sv = dynamic_cast<CDB_HubStaValv*>(d.MP);
            ASSERT_TRUE(hv || sv) << d.ID.toStdString();
            auto* product = dynamic_cast<CDB_Product*>(hv ? hv->GetValveIDPtr().MP : sv->GetValveIDPtr().MP);
            ASSERT_TRUE(product) << d.ID.toStdString();
            EXPECT_TRUE(product->IsSelectable(1)) << d.ID.toStdString();
            // Kind 2 marks the return side. Station valves are left out of the count even with
            // that kind, because hv is null for them.
            if (hv && hv->m_iKind == 2) {
                ++returnValves;
                EXPECT_TRUE(hubTypes.contains(product->GetTypeIDPtr().ID)) << d.ID.toStdString();
            }
        }
    }
    EXPECT_EQ(returnValves, 4);

    // A DN 25 balancing valve on the return finds its supply ball valve through the pairings.
    auto* ret = dynamic_cast<CDB_HubValv*>(db.Get(QStringLiteral("HV_RET_BV_25")).MP);
    ASSERT_TRUE(ret);
    QString supply;
    // The inner loop walks a different table from the outer one. That matters because each table
    // holds its own position, and a nested walk over the same table would disturb the outer one.
    for (IDPTR l = table("HUBSUPRET_TAB")->GetFirst(); l.MP; l = table("HUBSUPRET_TAB")->GetNext()) {
        auto* link = static_cast<CDB_HubSupRetLnk*>(l.MP);
        EXPECT_TRUE(link->GetValveIDPtr().MP) << link->GetRefID().toStdString();
        // A pairing names the supply type in its first text and the return type in its second, so
        // the search goes from the second to the first.
        if (link->m_Text2 != ret->GetTypeCode())
            continue;
        for (IDPTR d = table("HUBVALV_TAB")->GetFirst(); d.MP; d = table("HUBVALV_TAB")->GetNext()) {
            auto* v = static_cast<CDB_HubValv*>(d.MP);
            // The type code alone would also fit other sizes, so the size must match the return
            // valve's as well. The search does not stop at a hit; a later match would replace an
            // earlier one.
            if (v->m_iKind == 1 && v->GetTypeCode() == link->m_Text1 && v->GetSizeCode() == ret->GetSizeCode())
                supply = v->GetID();
        }
    }
    EXPECT_EQ(supply, QStringLiteral("HV_SUP_SV_25"));

    // The valves' Kvs as the data sheet of the hub gives them (m3/h).
    const std::pair<const char*, double> kvs[] = {{"HUBBV_15", 2.5}, {"HUBBV_32", 14}, {"HUBSV_25", 45}};
    // Each listed ID must name a regulating or a shutoff valve, as these are the two classes the
    // cast below tries, in that order.
    for (const auto& [ID, value] : kvs) {
        auto* p = db.Get(QString::fromLatin1(ID)).MP;
        const double k = dynamic_cast<CDB_RegulatingValve*>(p) ? static_cast<CDB_RegulatingValve*>(p)->GetKvs()
                                                                : dynamic_cast<CDB_ShutoffValve*>(p)->GetKvs();
        EXPECT_DOUBLE_EQ(k, value) << ID;
    }

    // Three station connections, one of them an extension; the main-pipe connections are not
    // offered for stations.
    int stationConnections = 0, extensions = 0;
    for (IDPTR c = table("HUBCONNECT_TAB")->GetFirst(); c.MP; c = table("HUBCONNECT_TAB")->GetNext()) {
        const auto* connection = static_cast<CDB_MultiString*>(c.MP);
        // String 1 is "n" in either case for a connection that stations may use. String 3 is
        // compared exactly.
        const bool station = connection->GetString(1).compare(QLatin1String("n"), Qt::CaseInsensitive) == 0;
        stationConnections += station;
        // An extension counts only if it is also a station connection, so extensions cannot exceed
        // stationConnections. The truth values add as 0 or 1.
        extensions += station && connection->GetString(3) == QLatin1String("EXTENSION");
    }
    EXPECT_EQ(stationConnections, 3);
    EXPECT_EQ(extensions, 1);
    SetCatalogueDatabase(previous);
}

TEST_F(Hubs, ClassesAreRegistered)
{
    for (const char* name : {"CDB_HubValv", "CDB_HubStaValv", "CDB_HubSupRetLnk"}) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QString::fromLatin1(name), QStringLiteral("T_") + QString::fromLatin1(name)));
        // The name used to create an object must be the one it reports, or a class registered
        // under another's name would go unnoticed.
        EXPECT_EQ(ref.MP->GetClassName(), QString::fromLatin1(name));
    }
}

} // namespace
