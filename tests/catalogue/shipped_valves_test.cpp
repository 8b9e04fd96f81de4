// The shipped catalogue sources of balancing, measuring and shut-off valves, air vents and
// separators and actuators, read as the catalogue build reads them: a main file, then the family
// files in their order.

#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/electroactuator.h"
#include "catalogue/flowchar.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "catalogue/separator.h"
#include "catalogue/valves.h"
#include "catalogue_support.h"
#include "core/hydraulics.h"
#include "core/table.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <set>

namespace {

QStringList g_Warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_Warnings << text;
}

// A main file holding only the shared lookup entries the family files name (their IDs are those of
// the shipped main file); every entry is a plain lookup value.
QString TinyMainFile()
{
    QString text = QStringLiteral("KELDB(TEST)\nnew:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n");
    auto entry = [&text](const QString& ID, const QString& parent, const QString& id1) {
        text += QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%1\"\n}\n%3\nNO_ID\n}\n").arg(ID, parent, id1);
    };
    auto tab = [&text](const char* ID) { text += QStringLiteral("new:CTable(%1)->ROOT_TABLE\n{\n\"%1\"\n}\n").arg(QLatin1String(ID)); };
    tab("PN_TAB");
    for (int pn : {6, 10, 16, 20, 25, 40})
        entry(QStringLiteral("PN_%1").arg(pn), QStringLiteral("PN_TAB"), QString::number(pn * 100000));
    tab("DN_TAB");
    int key = 1;
    for (int dn : {10, 15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300})
        entry(QStringLiteral("DN_%1").arg(dn), QStringLiteral("DN_TAB"), QString::number(key++));
    const struct {
        const char* table;
        QStringList IDs;
    } lookups[] = {
        {"CONNECT_TAB",
         {"CONN_ISO7_38F", "CONN_ISO7_12F", "CONN_ISO7_34F", "CONN_ISO7_1F", "CONN_ISO7_114F", "CONN_ISO7_112F",
          "CONN_ISO7_2F", "CONN_ISO7_38M", "CONN_ISO7_12M", "CONN_ISO7_34M", "CONN_ISO7_1M", "CONN_COMPR",
          "CONN_FEMALE", "CONN_FLANGE_PN16"}},
        {"VERSION_TAB", {"VERS_EMPTY", "VERS_STD"}},
        {"FAMILY_TAB", {}},
        {"BDYMAT_TAB", {"BDY_BRASS", "BDY_DZR", "BDY_CASTIRON", "BDY_DUCTILE", "BDY_STEEL"}},
        {"ACCTYPE_TAB", {"ACCTYPE_CABLE", "ACCTYPE_ADAPTER", "ACCTYPE_MEASPT", "ACCTYPE_FITTING", "ACCTYPE_INSUL",
                         "ACCTYPE_HANDWHEEL", "ACCTYP_DPC", "ACCTYP_REGV"}},
    };
    for (const auto& l : lookups) {
        tab(l.table);
        for (const QString& ID : l.IDs)
            entry(ID, QLatin1String(l.table), QStringLiteral("1"));
    }
    return text + QStringLiteral("KELDB(ROOT_TABLE)\n");
}

// What the actuator file names of the control valves' file, which comes before it: the valves
// sold in sets with the actuators, their adapters and the valves' adapter groups.
QString ControlValveStandIns()
{
    const char* const valves[] = {
        "CV_KV2_15_04", "CV_KV2_15_063", "CV_KV2_15_1", "CV_KV2_15_16", "CV_KV2_15_25", "CV_KV2_15_4",
        "CV_KV2_20_63", "CV_KV2_25_10", "CV_KV2_32_16", "CV_KV2_40_25", "CV_KV2_50_40", "CV_KV3_15_1",
        "CV_KV3_15_16", "CV_KV3_15_25", "CV_KV3_15_4", "CV_KV3_20_63", "CV_KV3_25_10", "CV_KV3_32_16",
        "CV_KV3_40_25", "CV_KV3_50_40", "CV_KF2_65", "CV_KF2_80", "CV_KF2_100", "PICV_PI_15LF",
        "PICV_PI_15", "PICV_PI_20", "PICV_PI_25", "BCV_KB_15", "BCV_KB_20", "BCV_KB_25",
        "BCV_KB_32", "DPCBCV_KD_15", "DPCBCV_KD_20", "DPCBCV_KD_25",
        // The second Kvs of each size, the BX-C three-way valves and the larger sizes.
        "CV_KV2_20_4", "CV_KV2_25_63", "CV_KV2_32_10", "CV_KV2_40_16", "CV_KV2_50_25", "CV_KV3_20_4",
        "CV_KV3_25_63", "CV_KV3_32_10", "CV_KV3_40_16", "CV_KV3_50_25", "CV_KF2_65_40", "CV_KF2_80_63",
        "CV_KF2_100_100", "CV_BXC_65_40", "CV_BXC_65_63", "CV_BXC_80_63", "CV_BXC_80_100", "CV_BXC_100_100",
        "CV_BXC_100_160", "PICV_BXP_32", "PICV_BXP_40", "PICV_BXP_50", "PICV_RNP_15", "PICV_RNP_20",
        "PICV_RNP_25", "BCV_KB_40", "BCV_KB_50", "DPCBCV_KD_32", "DPCBCV_KD_40", "DPCBCV_KD_50",
        "PICV_BXPF_65", "PICV_BXPF_80", "PICV_BXPF_100", "CV_KF2_100_HP",
        // The KE2 valves sold alone as well as in a set.
        "CV_KE2_15_063", "CV_KE2_15_1", "CV_KE2_15_16", "CV_KE2_15_25"};
    const QString thing = QStringLiteral("{\n0\n1\n0\n0\n0\n0\n}\n");
    const QString hydro = QStringLiteral("{\n") + thing + QStringLiteral("1600000\\1600000\nNO_ID\n120\n-10\n}\n");
    QString text;
    for (const char* ID : valves) {
        // Sold only in a set (PartOfaSet 1), as the set check requires.
        text += QStringLiteral("new:CDB_KelProduct(%1)->ROOT_TABLE\n{\n{\n").arg(QLatin1String(ID)) + hydro +
                QStringLiteral("\"%1\"\n\"%1\"\nNO_ID\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n1\n\"\"\n\"NO_ID\"\nNO_ID\n1\n0\n}\n"
                               "NO_ID\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n0\n0\n0\n}\n")
                    .arg(QLatin1String(ID));
    }
    for (const char* ID : {"ADP_CV_M30", "ADP_CV_YOKE"})
        text += QStringLiteral("new:CDB_Accessory(%1)->ROOT_TABLE\n{\n").arg(QLatin1String(ID)) + hydro +
                QStringLiteral("\"%1\"\n\"%1\"\n\"\"\nNO_ID\nNO_ID\nNO_ID\n\"0\"\n}\n").arg(QLatin1String(ID));
    text += QStringLiteral("new:CDB_RuledTable(CVADAPT_KV)->ROOT_TABLE\n{\n\"KV\"\nADP_CV_M30\n}\n"
                           "new:CDB_RuledTable(CVADAPT_KF)->ROOT_TABLE\n{\n\"KF\"\nADP_CV_YOKE\n}\n");
    return text;
}

// The documents of the documentation file, read last, that the products name.
QString DocumentStandIns()
{
    QString text;
    for (const char* family : {"BV", "RV", "FO", "SV", "AIRV", "SEP", "ACT", "TH"})
        for (const char* kind : {"CAT", "QRS"})
            text += QStringLiteral("new:CDB_Doc(DOC_%1_%2)->ROOT_TABLE\n{\n{\n\"%1\"\n\"%1.pdf\"\n\"%3\"\n}\n1\n}\n")
                        .arg(QLatin1String(kind), QLatin1String(family),
                             QLatin1String(kind) == QLatin1String("QRS") ? QStringLiteral("1") : QStringLiteral("0"));
    return text;
}

class ShippedValves : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueClasses();
        s_pDB = new CDataBase;
        // Sets and PN ranges resolve their references in the process-wide catalogue.
        s_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(s_pDB);
        g_Warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
        CBinIStream main = Utf16Stream(TinyMainFile());
        s_pDB->ReadText(main);
        // The order of the catalogue build, with stand-ins for the control valves' file and the
        // documentation file.
        for (const char* name : {"Keldb_RegV", "CV", "Keldb_WQ", "Keldb_SV", "Keldb_Act", "Docdb"}) {
            const bool cv = QLatin1String(name) == QLatin1String("CV");
            if (cv || QLatin1String(name) == QLatin1String("Docdb")) {
                const QString rest = ReadObjects(*s_pDB, cv ? ControlValveStandIns() : DocumentStandIns());
                if (!rest.isNull())
                    s_Problems << QStringLiteral("stand-ins: stray line \"%1\"").arg(rest);
                continue;
            }
            QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/../../data/DATA/%1.txt").arg(QLatin1String(name)));
            if (!f.open(QIODevice::ReadOnly)) {
                s_Problems << QStringLiteral("missing %1").arg(QLatin1String(name));
                continue;
            }
            CBinIStream in(f.readAll());
            int counter = 0;
            const QString rest = s_pDB->ReadTextObjects(in, counter);
            if (!rest.isNull())
                s_Problems << QStringLiteral("%1: stray line \"%2\" after line %3").arg(QLatin1String(name), rest).arg(counter);
        }
        s_pDB->ClearConstants();
        qInstallMessageHandler(previous);
        s_Problems << g_Warnings;
    }
    static void TearDownTestSuite()
    {
        SetCatalogueDatabase(s_pPrevious);
        delete s_pDB;
        s_pDB = nullptr;
    }

    template <typename T>
    static T* Get(const char* ID)
    {
        return dynamic_cast<T*>(s_pDB->Get(QLatin1String(ID)).MP);
    }
    // The products of a table with the given ID prefix, in ID order.
    template <typename T>
    static std::vector<T*> Products(const char* tableID, const QString& prefix)
    {
        std::vector<T*> out;
        auto* table = Get<CTable>(tableID);
        if (!table)
            return out;
        for (IDPTR r = table->GetFirst(); r.MP; r = table->GetNext())
            if (auto* p = dynamic_cast<T*>(r.MP); p && p->GetID().startsWith(prefix))
                out.push_back(p);
        return out;
    }

    static CDataBase* s_pDB;
    static CDataBase* s_pPrevious;
    static QStringList s_Problems;
};

CDataBase* ShippedValves::s_pDB = nullptr;
CDataBase* ShippedValves::s_pPrevious = nullptr;
QStringList ShippedValves::s_Problems;

TEST_F(ShippedValves, EveryLineIsTakenAndEveryReferenceChecksOut)
{
    EXPECT_TRUE(s_Problems.isEmpty()) << s_Problems.join(QStringLiteral("\n")).toStdString();
    IDPTR failed;
    EXPECT_TRUE(s_pDB->CheckReferences(failed)) << failed.ID.toStdString();
    for (const char* table : {"REGVALV_TAB", "RVTYPE_TAB", "MEASVALV_TAB", "SHUTOFF_TAB", "SHUTTYPE_TAB",
                              "SEPARATOR_TAB", "SEPTYPE_TAB", "AIRVTYPE_TAB", "COMPONENT_TAB", "ACTUATOR_TAB",
                              "ACTTYPE_TAB", "ACTFAM_TAB", "ACTVERSION_TAB", "SIG_TAB", "POWSUPPLY_TAB",
                              "ACTACCGROUP_TAB", "CVADAPTERGROUP_TAB"}) {
        auto* t = Get<CTable>(table);
        ASSERT_TRUE(t) << table;
        EXPECT_GT(t->GetItemCount(), 0) << table;
    }
    for (const char* sets : {"CVACTSET_TAB", "BCVACTSET_TAB", "PICVACTSET_TAB", "DPCBCVACTSET_TAB"})
        EXPECT_TRUE(Get<CTableSet>(sets)) << sets;
}

// The BVT valves name an accessory group whose rules a user meets in the accessory sheet: a
// built-in accessory, two that exclude each other, one that implies another; and the series
// table makes two accessory series exclude each other.
TEST_F(ShippedValves, TheBvtAccessoriesCarryBuiltInExcludeAndImplyRules)
{
    auto IDs = [](const std::vector<CData*>& objects) {
        QStringList out;
        for (const CData* o : objects)
            out << (o ? o->GetID() : QStringLiteral("(missing)"));
        return out;
    };
    const auto valves = Products<CDB_KelProduct>("REGVALV_TAB", QStringLiteral("BVT_"));
    ASSERT_GE(valves.size(), 3u);
    for (const CDB_KelProduct* v : valves)
        EXPECT_EQ(v->GetAccessGroupID(), QStringLiteral("ACCGRP_BVT")) << v->GetID().toStdString();
    auto* group = Get<CDB_RuledTableBase>("ACCGRP_BVT");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetItemCount(), 7);
    std::vector<CData*> out;
    group->GetBuiltIn(out);
    EXPECT_EQ(IDs(out), QStringList{"ACC_BVT_MP"});
    struct Rule {
        const char* key;
        int map;
        const char* related;
    } rules[] = {
        {"ACC_BVT_INS_H", CDB_RuledTableBase::eExcluded, "ACC_BVT_INS_C"},
        {"ACC_BVT_INS_C", CDB_RuledTableBase::eExcluded, "ACC_BVT_INS_H"},
        {"ACC_BVT_MP_EXT", CDB_RuledTableBase::eImplicated, "ACC_BVT_MP_CAP"},
        {"ACC_BVT_MP_CAP", CDB_RuledTableBase::eImplicated, nullptr},
    };
    for (const Rule& r : rules) {
        out.clear();
        group->GetRuledList(r.map, Get<CData>(r.key), out);
        EXPECT_EQ(IDs(out), r.related ? QStringList{QString::fromLatin1(r.related)} : QStringList()) << r.key;
    }
    auto* series = Get<CDB_RuledTableBase>("ACCSERIESRULES");
    ASSERT_TRUE(series);
    const auto* digital = Get<CDB_Accessory>("ACC_BVT_HW_DIGI");
    const auto* locking = Get<CDB_Accessory>("ACC_BVT_HW_LOCK");
    ASSERT_TRUE(digital && locking);
    out.clear();
    series->GetExcluded(digital->GetAccessorySeriesIDPtr().MP, out);
    EXPECT_EQ(IDs(out), QStringList{locking->GetAccessorySeriesIDPtr().ID});
    out.clear();
    series->GetExcluded(locking->GetAccessorySeriesIDPtr().MP, out);
    EXPECT_EQ(IDs(out), QStringList{digital->GetAccessorySeriesIDPtr().ID});
}

// Per family: the Kvs grows with the size, and Kv grows with the setting over the whole range.
TEST_F(ShippedValves, BalancingValveCharacteristicsAreMonotone)
{
    for (const char* family : {"BVT_", "BVF_", "VVT_", "RLV_"}) {
        auto valves = Products<CDB_KelProduct>("REGVALV_TAB", QLatin1String(family));
        std::sort(valves.begin(), valves.end(), [](auto* a, auto* b) { return a->GetSizeKey() < b->GetSizeKey(); });
        ASSERT_GE(valves.size(), 3u) << family;
        double previousKvs = 0;
        for (CDB_KelProduct* v : valves) {
            const CDB_ValveCharacteristic* c = v->GetValveCharacteristic();
            ASSERT_TRUE(c) << v->GetID().toStdString();
            const double kvs = c->GetKvMax(0);
            EXPECT_GT(kvs, previousKvs) << v->GetID().toStdString();
            previousKvs = kvs;
            double previousKv = 0;
            for (double s = c->GetMinSetting(); s <= c->GetMaxSetting() + 1e-9; s += 0.25) {
                const double kv = c->GetKv(s, 0);
                EXPECT_GT(kv, previousKv) << v->GetID().toStdString() << " at " << s;
                previousKv = kv;
            }
            EXPECT_DOUBLE_EQ(previousKv, kvs) << v->GetID().toStdString();
        }
    }
}

TEST_F(ShippedValves, BalancingValveDn20AtTwoTurns)
{
    auto* bv = Get<CDB_RegulatingValve>("BVT_20");
    ASSERT_TRUE(bv);
    EXPECT_EQ(bv->GetSize(), QStringLiteral("DN_20"));
    EXPECT_DOUBLE_EQ(bv->GetKvs(), 5.4);
    // 2 of 4 turns: Kvs * 0.5 * (0.3 + 0.7 * 0.5) = 5.4 * 0.325, written as 1.75 m3/h.
    const CDB_ValveCharacteristic* c = bv->GetValveCharacteristic();
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->GetKv(2, 0), 1.75, 1e-9);
    // 0.5 m3/h through it then costs about 8.2 kPa, a usual balancing pressure drop.
    double dp = 0;
    ASSERT_TRUE(c->GetDp(0.5 / 3600, &dp, 2, 1000, 1e-6, 0));
    EXPECT_NEAR(dp, 8163, 1);
    EXPECT_EQ(bv->GetArtNum(), QStringLiteral("33 003"));
    EXPECT_TRUE(bv->IsQrsAvailable());
    EXPECT_EQ(bv->GetMeasurableData() != 0, true);
}

TEST_F(ShippedValves, MeasuringDevicesGiveTheirSignalKv)
{
    struct Case {
        const char* ID;
        double kvSignal;
    } cases[] = {{"FOT_20", 4.5}, {"FOF_100", 155}, {"VVT_20", 2.8}, {"CST_20", 4.5}};
    for (const Case& c : cases) {
        auto* p = Get<CDB_KelProduct>(c.ID);
        ASSERT_TRUE(p) << c.ID;
        EXPECT_TRUE(p->IsKvSignal()) << c.ID;
        EXPECT_DOUBLE_EQ(p->GetKvSignal(), c.kvSignal) << c.ID;
    }
    // The commissioning set's drive curve is the balancing valve's of the same size.
    auto* cs = Get<CDB_CommissioningSet>("CST_20");
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->GetDrvCurve(), Get<CDB_RegulatingValve>("BVT_20")->GetValveCharacteristic());
    EXPECT_GT(cs->GetKvOrifice(), cs->GetKvSignal());
}

TEST_F(ShippedValves, ShutoffValveDn20)
{
    auto* sv = Get<CDB_ShutoffValve>("SVB_20");
    ASSERT_TRUE(sv);
    EXPECT_DOUBLE_EQ(sv->GetKvs(), 30);
    // 1 m3/h through Kvs 30: (1/30)^2 bar.
    EXPECT_NEAR(sv->GetDp(1.0 / 3600, 1000), 1e5 / 900, 1e-6);
    EXPECT_EQ(Get<CDB_ShutoffValve>("SVG_300")->GetKvs(), 1350);
}

TEST_F(ShippedValves, SeparatorsAndComponents)
{
    auto* sep = Get<CDB_Separator>("SEPD_50");
    ASSERT_TRUE(sep);
    const CDB_QDpCharacteristic* c = sep->GetQDpCharacteristic();
    ASSERT_TRUE(c);
    auto* combi = Get<CDB_Separator>("SEPC_20");
    ASSERT_TRUE(combi);
    // Both ends the same compression fitting of the component table.
    EXPECT_EQ(combi->GetArtNum(false), QStringLiteral("52 001&2*89 001"));
    EXPECT_EQ(combi->GetConnect(), QStringLiteral("CONN_COMPR"));
    auto* vent = Get<CDB_AirVent>("AVA_15");
    ASSERT_TRUE(vent);
    EXPECT_DOUBLE_EQ(vent->Dpp, 1000000);
    EXPECT_EQ(vent->GetReference(), QStringLiteral("28 002"));
}

TEST_F(ShippedValves, ActuatorsWithTheirSignals)
{
    auto* a = Get<CDB_ElectroActuator>("EML_S24_P");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetSignalsStr(true), QStringLiteral("0-10 V(2)"));
    EXPECT_EQ(a->GetPowerSupplyStr(), QStringLiteral("24 V AC; 24 V DC"));
    EXPECT_TRUE(a->HasInputSignal(s_pDB->Get(QStringLiteral("SIG_2-10V")).MP));
    CDB_ElectroActuator::CMatchCriteria proportional;
    proportional.powerSupply = s_pDB->Get(QStringLiteral("POW_24VDC"));
    proportional.signalKind = 0;
    EXPECT_TRUE(a->IsMatching(proportional));
    CDB_ElectroActuator::CMatchCriteria threePoint = proportional;
    threePoint.signalKind = 2;
    EXPECT_FALSE(a->IsMatching(threePoint));

    auto* rotary = Get<CDB_ElectroActuator>("EMR_10_24_3P");
    ASSERT_TRUE(rotary);
    // 90 s for 90 degrees: 1 s per degree, the default of two times.
    EXPECT_DOUBLE_EQ(rotary->GetDefaultActuatingTime(), 1.0);
    EXPECT_EQ(rotary->GetActuatingTimes().size(), 2u);
    auto* spring = Get<CDB_ElectroActuator>("EML_M24_PSR");
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->GetFailSafe(), 1);

    // The actuator carries the adapter of the valves' M30 bonnet; one cable length excludes the other.
    IDPTR adapters = a->GetActAdapterGroupIDPtr();
    ASSERT_TRUE(dynamic_cast<CDB_RuledTable*>(adapters.MP));
    EXPECT_TRUE(static_cast<CTable*>(adapters.MP)->GetIDPtr(QStringLiteral("ADP_CV_M30")).MP);
    auto* cables = Get<CDB_RuledTable>("ACTACC_EM");
    ASSERT_TRUE(cables);
    std::vector<CData*> excluded;
    EXPECT_EQ(cables->GetExcluded(Get<CData>("ACC_CABLE5"), excluded), 1);
}

TEST_F(ShippedValves, ControlValvesAreSoldInSetsWithTheirActuators)
{
    struct Case {
        const char* table;
        const char* valve;
        const char* actuator;
        const char* reference; // empty: no such set
    } cases[] = {
        {"CVACTSET_TAB", "CV_KV2_20_63", "EML_S24_P", "80 014"},
        {"CVACTSET_TAB", "CV_KF2_100", "EML_M24_PSR", "80 046"},
        {"CVACTSET_TAB", "CV_KF2_100", "EML_S24_P", ""}, // too weak and short for the flanged valve
        {"BCVACTSET_TAB", "BCV_KB_20", "TEA_24NC", "80 049"},
        {"PICVACTSET_TAB", "PICV_PI_15LF", "TEA_24PNC", "80 055"},
        {"DPCBCVACTSET_TAB", "DPCBCV_KD_25", "EML_S24_P", "80 065"},
    };
    for (const Case& c : cases) {
        auto* table = Get<CTableSet>(c.table);
        ASSERT_TRUE(table) << c.table;
        CDB_Set* set = table->FindSet(QLatin1String(c.valve), QLatin1String(c.actuator));
        EXPECT_EQ(set ? set->GetReference() : QString(), QLatin1String(c.reference)) << c.valve << " " << c.actuator;
    }
    // Each of the 42 control valves with both of its actuators, the KF2 HP with its one, and the
    // four KE2 valves (sold alone too) with the 3-point actuator.
    std::set<CDB_Set*> all;
    EXPECT_EQ(Get<CTableSet>("CVACTSET_TAB")->FindSets(all, QString(), QString()), 89);

    // The actuator of every set belongs to one of the groups that the valves' drive connections name.
    auto* m30 = Get<CTable>("ACTGRP_M30");
    auto* yoke = Get<CTable>("ACTGRP_YOKE");
    ASSERT_TRUE(m30 && yoke);
    for (const char* table : {"CVACTSET_TAB", "BCVACTSET_TAB", "PICVACTSET_TAB", "DPCBCVACTSET_TAB"}) {
        std::set<CDB_Set*> sets;
        ASSERT_GT(Get<CTableSet>(table)->FindSets(sets, QString(), QString()), 0) << table;
        for (CDB_Set* set : sets) {
            const QString actuator = set->GetSecondIDPtr().ID;
            EXPECT_TRUE(m30->GetIDPtr(actuator).MP || yoke->GetIDPtr(actuator).MP) << set->GetID().toStdString();
        }
    }
}

} // namespace
