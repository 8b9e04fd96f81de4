// The shipped pressure-maintenance sources: read after a small main file that stands in for the
// shared lookup tables, every object passes its cross-check and answers what the selection asks.

#include "catalogue/dromel.h"
#include "catalogue/refill.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "catalogue_support.h"
#include "core/table.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds one object entry as the catalogue text spells it: class, ID, parent table, then the body
// between braces. The closing brace follows the body directly, so a body must end with its own
// newline.
QString Entry(const QString& cls, const QString& ID, const QString& table, const QString& body)
{
    return QStringLiteral("new:%1(%2)->%3\n{\n%4}\n").arg(cls, ID, table, body);
}

// The lookups of the main file that the family file names.
QString PmStubMainFile()
{
    QString text = QStringLiteral("KELDB(TEST)\nnew:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n");
    for (const char* t : {"FAMILY_TAB", "DN_TAB", "CONNECT_TAB", "VERSION_TAB", "DOC_TAB"})
        text += Entry(QStringLiteral("CTable"), QString::fromLatin1(t), QStringLiteral("ROOT_TABLE"), QStringLiteral("\"t\"\n"));
    int n = 0;
    for (const char* dn : {"DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65", "DN_80", "DN_100"})
        text += Entry(QStringLiteral("CDB_StringID"), QString::fromLatin1(dn), QStringLiteral("DN_TAB"),
                      QStringLiteral("{\n\"%1\"\n}\n%2\n0\n").arg(QString::fromLatin1(dn)).arg(++n));
    for (const char* c : {"CONN_ISO7_34M", "CONN_ISO7_1M", "CONN_ISO7_114M", "CONN_ISO7_112M"})
        text += Entry(QStringLiteral("CDB_Connect"), QString::fromLatin1(c), QStringLiteral("CONNECT_TAB"),
                      QStringLiteral("{\n{\n\"R\"\n}\n1\nNO_ID\n}\nNO_ID\nNO_ID\n"));
    text += Entry(QStringLiteral("CDB_StringID"), QStringLiteral("VERS_STD"), QStringLiteral("VERSION_TAB"),
                  QStringLiteral("{\n\"Standard\"\n}\n1\n0\n"));
    for (const char* d : {"DOC_CAT_VSSL", "DOC_QRS_VSSL", "DOC_CAT_PMU", "DOC_QRS_PMU", "DOC_CAT_WMU", "DOC_QRS_WMU"})
        text += Entry(QStringLiteral("CDB_Doc"), QString::fromLatin1(d), QStringLiteral("DOC_TAB"),
                      QStringLiteral("{\n\"d\"\n\"d.pdf\"\n\"0\"\n}\n1\n"));
    return text + QStringLiteral("KELDB(ROOT_TABLE)\n");
}

// Reads the stub and then the shipped family file into a database of its own, which stands as the
// process-wide catalogue from SetUp to TearDown. The tests then look objects up by ID.
class ShippedPressureMaintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(&db);
        CBinIStream main = Utf16Stream(PmStubMainFile());
        db.ReadText(main);
        QFile f(QStringLiteral(TARVELLO_FIXTURES_DIR "/../../data/DATA/Keldb_PM.txt"));
        // A file that cannot be opened ends SetUp here and GoogleTest skips the test body, but
        // TearDown still runs and puts the previous catalogue back.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        CBinIStream family(f.readAll());
        int counter = 0;
        // Keeps what the reader hands back; ReadsWholeAndCrossChecks wants it null, so any text
        // left over fails there.
        rest = db.ReadTextObjects(family, counter);
        // Constants may go only after the family file is read, because values in the text can
        // refer to them by name.
        db.ClearConstants();
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    // Collects the table's children that are of type T, in table order, and passes over the
    // others. An unknown ID or an object that is no table gives an empty list. The table itself
    // keeps the position between GetFirst and GetNext, so two walks over the same table must not
    // be nested.
    template <typename T>
    std::vector<T*> Children(const char* tableID)
    {
        std::vector<T*> out;
        auto* t = dynamic_cast<CTable*>(db.Get(QString::fromLatin1(tableID)).MP);
        if (!t)
            return out;
        for (IDPTR r = t->GetFirst(); r.MP; r = t->GetNext())
            if (T* p = dynamic_cast<T*>(r.MP))
                out.push_back(p);
        return out;
    }

    CDataBase db;
    QString rest;

private:
    CDataBase* m_pPrevious = nullptr;
};

TEST_F(ShippedPressureMaintenance, ReadsWholeAndCrossChecks)
{
    EXPECT_TRUE(rest.isNull()) << rest.toStdString();
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << failed.ID.toStdString();
    // Every unit names a known kind and every vessel a known type; no constant is left undefined.
    const auto vessels = Children<CDB_Vessel>("VSSL_TAB");
    const auto units = Children<CDB_Dromel>("DROMEL_TAB");
    // These lower bounds keep the loops below from passing on empty lists, as Children answers a
    // wrong table ID without an error.
    EXPECT_GT(vessels.size(), 40u);
    EXPECT_GT(units.size(), 20u);
    for (CDB_Vessel* v : vessels) {
        // The known vessel types are numbered below kOther, so the comparison also turns down a
        // value above it.
        EXPECT_LT(v->GetVesselType(), CDB_Vessel::kOther) << v->GetID().toStdString();
        // INT_MAX is what a bit field reads as when it names an undefined constant.
        EXPECT_NE(v->m_iCompatibilityFlags, INT_MAX) << v->GetID().toStdString();
        EXPECT_GT(v->m_dNominalVolume, 0) << v->GetID().toStdString();
        if (v->GetVesselType() == CDB_Vessel::kPrimary) {
            EXPECT_TRUE(v->GetSecondaryVessel()) << v->GetID().toStdString();
        }
    }
    for (CDB_Dromel* u : units) {
        EXPECT_NE(u->GetDromelType(), CDB_Dromel::kOther) << u->GetID().toStdString();
        EXPECT_NE(u->m_iFunctions, INT_MAX) << u->GetID().toStdString();
        EXPECT_NE(u->m_iDromelVariant, INT_MAX) << u->GetID().toStdString();
        const int kind = u->GetDromelType();
        // Pumps and compressors must find a connection size at both lengths, with the other
        // arguments held fixed, so a size table that serves just the shorter length fails.
        if (kind == CDB_Dromel::kPumpT || kind == CDB_Dromel::kPumpMQ || kind == CDB_Dromel::kCompressor) {
            for (double length : {10.0, 30.0})
                EXPECT_TRUE(u->GetConnectionSizeIDPtr(false, 2e6, 20, length).MP) << u->GetID().toStdString();
        }
    }
}

TEST_F(ShippedPressureMaintenance, AnswersTheSelection)
{
    // The cast gives null for a missing object and for one of another class, so the assertion
    // below covers both before the pointer is used.
    auto* hardness = dynamic_cast<CDB_TotalHardnessCharacteristic*>(db.Get(QStringLiteral("THCHAR_VDI2014_B1")).MP);
    ASSERT_TRUE(hardness);
    // 100 kW with 30 l/kW: 1.5 mol/m3 (8.4 dH).
    EXPECT_DOUBLE_EQ(hardness->GetValue(100000, 3e-5), 1.5);
    // 700 kW with 10 l/kW: the arguments are in W and m3/W, so 1e-5 is 10 l/kW, and the answer
    // drops to 0.02 mol/m3, about 0.11 dH.
    EXPECT_DOUBLE_EQ(hardness->GetValue(700000, 1e-5), 0.02);

    auto* skelo = dynamic_cast<CDB_DromelBrumoSkelo*>(db.Get(QStringLiteral("SKELO_S40_M")).MP);
    ASSERT_TRUE(skelo);
    EXPECT_EQ(skelo->GetNbrOfFunctions(), 2);
    auto* fill = dynamic_cast<CDB_DromelBrumoSkelo*>(db.Get(QStringLiteral("BRUMO_FILL")).MP);
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->GetRefillGroupIDPtr().MP);
    EXPECT_DOUBLE_EQ(fill->m_dWorkingPressRangeMin, 50000);
    EXPECT_DOUBLE_EQ(fill->m_dWorkingPressRangeMax, 1000000);
    EXPECT_DOUBLE_EQ(skelo->m_dWorkingPressRangeMax, 270000);

    auto* cart = dynamic_cast<CDB_BrumoRefill*>(db.Get(QStringLiteral("CART_SOFT_6")).MP);
    ASSERT_TRUE(cart);
    // 6000 l dH softened from 20 dH down to 0.1 dH: about 300 l.
    const double dH = 0.178324958;
    // The hardness removed is 20 - 0.1 = 19.9 dH, and 6000 / 19.9 gives 301.5 l, which is 0.3015
    // m3; the tolerance is one litre.
    EXPECT_NEAR(cart->GetTreatedVolume(20 * dH, 0.1 * dH), 0.3015, 1e-3);

    // The kinds offered and the types behind them.
    const auto kinds = Children<CTable>("PRESSMAINTTYPECB_TAB");
    EXPECT_EQ(kinds.size(), 6u);
    for (const char* t : {"PMT_ALL_TAB", "PMT_EXPVSSL_TAB", "PMT_EXPVSSLMBR_TAB", "PMT_WITHCOMPRESS_TAB", "PMT_WITHPUMP_TAB",
                          "PMT_NONE_TAB", "WATERMAKEUPTYPECB_TAB", "PMREDUNDANCY_TAB", "PRESSMAINTNORM_TAB",
                          "PMHEATGENERATOR_TAB", "PMCONSUMERS_TAB", "PMCOLDGENERATOR_TAB", "PMCOLDCONSUMERS_TAB",
                          "BRUMOREFILLCOMB_TAB", "BUFVSSLTYPESEL_TAB", "PMBUFFERVSSL_TAB", "VSSLTYPE_TAB"})
        EXPECT_TRUE(dynamic_cast<CTable*>(db.Get(QString::fromLatin1(t)).MP)) << t;
    EXPECT_EQ(Children<CDB_StringID>("PMT_WITHPUMP_TAB").size(), 2u);
    // The buffer vessels the two-pump units are given exist.
    for (const char* v : {"LINDORO_LK140_10", "LINDORO_LK200_10", "LINDORO_LK300_10", "LINDORO_LP300_16", "LINDORO_LP500_16",
                          "LINDORO_LP700_10", "LINDORO_LP1000_16", "ORVATO_RM35_3", "ORVATO_RM35_10"})
        EXPECT_TRUE(dynamic_cast<CDB_Vessel*>(db.Get(QString::fromLatin1(v)).MP)) << v;
}

TEST_F(ShippedPressureMaintenance, EveryRecordReadsBackTheSame)
{
    CDataBase copies;
    QStringList differing;
    for (int i = 0; i < db.GetObjectCount(); ++i) {
        const CData* a = db.GetIndex().At(i);
        // Tables name children that the empty copy lacks; their records are the store's business.
        if (dynamic_cast<const CTable*>(a))
            continue;
        const CData* b = BinaryRoundTrip(*a, copies);
        // Compares the written bytes instead of single fields, so a field added to a record is
        // covered without a change here. A value that Write leaves out stays unnoticed.
        CBinOStream wa, wb;
        a->Write(wa);
        if (b)
            b->Write(wb);
        // A copy that could not be made counts as differing too. The IDs are gathered so that one
        // run names them together.
        if (!b || wa.Data() != wb.Data())
            differing.append(a->GetID());
    }
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u' ').toStdString();
}

} // namespace
