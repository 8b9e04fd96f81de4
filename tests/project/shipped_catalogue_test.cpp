// The shipped catalogue: its sources compile cleanly, the binary catalogue reloads as built, the
// objects the program reads by ID exist, and a few real questions get plausible answers.

#include "project_support.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/alien.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/multistring.h"
#include "catalogue/pipe.h"
#include "catalogue/pricelist.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/dbcompare.h"
#include "catalogue/catalogue_support.h"
#include "core/classfactory.h"
#include "core/table.h"
#include "core/xmltab.h"

#include "project/registerproject.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>

namespace {

QString ShippedData() { return QStringLiteral(TARVELLO_DATA_DIR "/DATA"); }

// A message about a line of a joined source, with the master fragment and line it came from.
QString WithFragment(const QString& message)
{
    static const QRegularExpression at(QStringLiteral("^DATA/([^:]+): Text database line (\\d+)"));
    const QRegularExpressionMatch m = at.match(message);
    if (!m.hasMatch())
        return message;
    QFile f(ShippedData() + u'/' + m.captured(1));
    if (!f.open(QIODevice::ReadOnly))
        return message;
    const QByteArray bytes = f.readAll();
    const QStringList lines =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2).split(u'\n');
    const int line = m.captured(2).toInt();
    for (int i = std::min<int>(line, lines.size()) - 1; i >= 0; --i) {
        const qsizetype mark = lines[i].indexOf(QLatin1String("//@fragment "));
        if (mark >= 0)
            return message + QStringLiteral("  [%1 line %2]").arg(lines[i].mid(mark + 12).trimmed()).arg(line - 1 - i);
    }
    return message;
}

// One compile of a copy of the shipped sources for the whole suite (the build writes its outputs
// beside the sources, and the tests run in parallel).
class ShippedCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The catalogue holds a few objects of project classes (the maker's technical parameters),
        // so the build needs every class the program registers.
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        s_pDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_pDir->isValid());
        const QString target = s_pDir->path() + QStringLiteral("/DATA");
        ASSERT_TRUE(QDir().mkpath(target));
        const QStringList names = QDir(ShippedData()).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files);
        for (const QString& n : names) {
            // Outputs of an earlier run in the build tree are not sources.
            ASSERT_TRUE(QFile::copy(ShippedData() + u'/' + n, target + u'/' + n)) << n.toStdString();
        }
        s_pDB = std::make_unique<CDataBase>();
        s_Report = SCompileReport();
        s_bCompiled = CompileCatalogue(*s_pDB, s_pDir->path(), s_Report);
    }
    static void TearDownTestSuite()
    {
        s_pDB.reset();
        s_pDir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled) << "DATA/Keldb.txt is missing in " << ShippedData().toStdString();
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(s_pDB.get());
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    static CDataBase& DB() { return *s_pDB; }
    template <typename T>
    static T* Get(const QString& ID)
    {
        return dynamic_cast<T*>(s_pDB->Get(ID).MP);
    }
    // Every object of the class (or derived from it), in ID order.
    template <typename T>
    static std::vector<T*> All()
    {
        std::vector<T*> v;
        for (int i = 0; i < s_pDB->GetObjectCount(); ++i)
            if (T* p = dynamic_cast<T*>(s_pDB->GetIndex().At(i)))
                v.push_back(p);
        return v;
    }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CDataBase> s_pDB;
    static inline SCompileReport s_Report;
    static inline bool s_bCompiled = false;

private:
    CDataBase* m_pPrevious = nullptr;
};

TEST_F(ShippedCatalogue, CompilesWithoutRefusedLineOrBrokenReference)
{
    EXPECT_TRUE(s_Report.built);
    EXPECT_TRUE(s_Report.unreadableFile.isEmpty()) << s_Report.unreadableFile.toStdString();
    QStringList problems;
    for (const QString& m : s_Report.messages)
        problems.append(WithFragment(m));
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n" << problems.join(u'\n').toStdString();
    EXPECT_TRUE(s_Report.referencesOk) << "first failure " << s_Report.failedClass.toStdString() << '('
                                       << s_Report.failedID.toStdString() << "); all failures:\n"
                                       << s_Report.failedObjects.join(u'\n').toStdString();
    EXPECT_TRUE(s_Report.instrumentSubsetWritten);
    EXPECT_TRUE(s_Report.catalogueWritten);
    for (const QString& name : CatalogueObjectSources()) {
        if (QFile::exists(ShippedData() + u'/' + name)) {
            EXPECT_TRUE(s_Report.readFiles.contains(QStringLiteral("DATA/") + name)) << name.toStdString();
        }
    }
    // The catalogue says what it is.
    const auto* version = Get<CDB_MultiString>(QStringLiteral("KELDB_VERSION"));
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->GetString(1).contains(QStringLiteral("fictional maker")));
    EXPECT_EQ(DB().GetVersion(), version->GetString(0));
    // A demonstration shows what the program does: the GAEB export reachable, autosave keeping
    // the work of a crashed session.
    for (const char* key : {"AutoSaving", "GAEBExport", "TenderText", "Hub Used", "Price Used"})
        EXPECT_EQ(version->FindSwitch(QLatin1String(key)), QStringLiteral("true")) << key;
}

TEST_F(ShippedCatalogue, BinaryCatalogueReloadsObjectByObject)
{
    CDataBase loaded;
    ASSERT_TRUE(loaded.LoadFile(s_Report.cataloguePath));
    ASSERT_TRUE(loaded.GetpRootTable());
    EXPECT_EQ(loaded.GetpRootTable()->GetID(), QStringLiteral("ROOT_TABLE"));
    const QStringList differing = DifferingObjects(DB(), loaded);
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u'\n').toStdString();

    // The instrument subset is a readable database of flagged objects only.
    CDataBase subset;
    ASSERT_TRUE(subset.LoadFile(s_Report.instrumentSubsetPath));
    for (int i = 0; i < subset.GetObjectCount(); ++i) {
        const CData* p = DB().Get(subset.GetIndex().At(i)->GetID()).MP;
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->IsExistInInstrument() || p == DB().GetpRootTable()) << p->GetID().toStdString();
    }
}

// The first scheme of a table, in ID order, that a picture asks for (balancing type 2, the
// given arrangement values and, where asked, a control-valve function of zero or not).
const CDB_CircuitScheme* FirstScheme(CDataBase& db, const char* table, int b1, int b2, int b3, int b5, int cvf)
{
    const auto* tab = dynamic_cast<const CTable*>(db.Get(QString::fromLatin1(table)).MP);
    if (!tab)
        return nullptr;
    for (int i = 0; i < tab->GetChildren().GetCount(); ++i) {
        const auto* s = dynamic_cast<const CDB_CircuitScheme*>(tab->GetChildren().At(i));
        if (!s || s->m_iCodeA[0] != 2 || s->m_iCodeB[0] != b1 || (b2 >= 0 && s->m_iCodeB[1] != b2) ||
            (b3 >= 0 && s->m_iCodeB[2] != b3) || (b5 >= 0 && s->m_iCodeB[4] != b5) ||
            (cvf >= 0 && (s->m_iCodeA[3] != 0) != (cvf != 0)))
            continue;
        return s;
    }
    return nullptr;
}

TEST_F(ShippedCatalogue, DpControllerAndCombinedValvePicturesFindTheirSchemes)
{
    // Anchor functions: 1 BV_P, 4 CV_P, 5 DpC, 8 SV, 9 DPCBCV.
    for (int onCv = 0; onCv <= 1; ++onCv) {
        for (int mv = 0; mv <= 1; ++mv) {
            for (int loc = 0; loc <= 1; ++loc) {
                const CDB_CircuitScheme* s = FirstScheme(DB(), "DPCSCHEME_TAB", onCv, mv, loc, -1, onCv);
                ASSERT_TRUE(s) << "held on " << onCv << ", measuring valve " << mv << ", Dp controller " << loc;
                EXPECT_TRUE(s->IsAnchorPtExist(5) && s->IsAnchorPtExist(1)) << s->GetID().toStdString();
                EXPECT_EQ(s->IsAnchorPtExist(4), onCv == 1) << s->GetID().toStdString();
                EXPECT_TRUE(s->GetMultiPairIDPtr().MP) << s->GetID().toStdString();
            }
        }
    }
    for (int sv : {0, 2}) {
        const CDB_CircuitScheme* s = FirstScheme(DB(), "DPCBCVSCHEME_TAB", 0, -1, -1, sv, -1);
        ASSERT_TRUE(s) << "fifth value " << sv;
        EXPECT_TRUE(s->IsAnchorPtExist(9)) << s->GetID().toStdString();
        EXPECT_EQ(s->IsAnchorPtExist(8), sv == 0) << s->GetID().toStdString();
    }
}

// Each maker of the other makers' table lists valves of its own families, each with a
// characteristic that opens to the valve's Kvs.
TEST_F(ShippedCatalogue, OtherMakersValvesBelongToTheirMaker)
{
    const auto* makers = Get<CTable>(QStringLiteral("UNIVERSALVALV_TAB"));
    ASSERT_TRUE(makers);
    int makerCount = 0;
    for (int m = 0; m < makers->GetChildren().GetCount(); ++m) {
        const auto* maker = dynamic_cast<const CTable*>(makers->GetChildren().At(m));
        ASSERT_TRUE(maker);
        QSet<const CData*> families;
        std::vector<const CDB_AlienRegValve*> valves;
        for (int t = 0; t < maker->GetChildren().GetCount(); ++t) {
            const CData* sub = maker->GetChildren().At(t);
            const auto* tab = dynamic_cast<const CTable*>(sub);
            ASSERT_TRUE(tab) << sub->GetID().toStdString();
            for (int i = 0; i < tab->GetChildren().GetCount(); ++i) {
                const CData* p = tab->GetChildren().At(i);
                if (dynamic_cast<const CFamAlienTab*>(tab))
                    families.insert(p);
                const auto* v = dynamic_cast<const CDB_AlienRegValve*>(p);
                if (v && dynamic_cast<const CRegValvAlienTab*>(tab))
                    valves.push_back(v);
            }
        }
        EXPECT_FALSE(valves.empty()) << maker->GetID().toStdString();
        makerCount += valves.empty() ? 0 : 1;
        for (const CDB_AlienRegValve* v : valves) {
            EXPECT_TRUE(families.contains(v->GetFamilyIDPtr().MP)) << v->GetID().toStdString();
            EXPECT_TRUE(v->GetSizeIDPtr().MP) << v->GetID().toStdString();
            const CDB_ValveCharacteristic* ch = v->GetValveCharacteristic();
            ASSERT_TRUE(ch) << v->GetID().toStdString();
            EXPECT_NEAR(ch->GetKv(ch->GetMaxSetting(), 0), v->m_dValue, v->m_dValue * 0.01) << v->GetID().toStdString();
        }
    }
    EXPECT_GE(makerCount, 2);
}

// The instrument subset stands on its own: the balancing valves, measuring valves and Dp
// controllers with everything they name, so that the instrument's copy has no broken reference.
TEST_F(ShippedCatalogue, InstrumentSubsetHoldsItsValvesWithTheirReferences)
{
    CDataBase subset;
    // The products resolve their references through the catalogue: here that is the subset.
    SetCatalogueDatabase(&subset);
    ASSERT_TRUE(subset.LoadFile(s_Report.instrumentSubsetPath));

    int valves = 0;
    QStringList absent;
    for (const char* table : {"REGVALV_TAB", "MEASVALV_TAB", "DPCONTR_TAB"}) {
        for (const CDB_Thing* p : All<CDB_Thing>()) {
            const CTable* owner = p->GetOwnerTable();
            if (!owner || owner->GetID() != QLatin1String(table) || p->GetKordexVersion() == 0)
                continue;
            const CData* copy = subset.Get(p->GetID()).MP;
            if (!p->IsExistInInstrument() || !copy || copy->GetClassName() != p->GetClassName() ||
                !copy->GetOwnerTable() || copy->GetOwnerTable()->GetID() != QLatin1String(table))
                absent.append(p->GetID());
            else if (dynamic_cast<const CDB_RegulatingValve*>(copy))
                ++valves;
        }
    }
    EXPECT_TRUE(absent.isEmpty()) << "not in the subset: " << absent.join(u' ').toStdString();
    EXPECT_GT(valves, 10);

    const auto* bv = dynamic_cast<CDB_RegulatingValve*>(subset.Get(QStringLiteral("BVT_20")).MP);
    ASSERT_TRUE(bv);
    ASSERT_TRUE(bv->GetValveCharacteristic());
    EXPECT_EQ(bv->GetValveCharacteristic()->GetDB(), &subset);

    QStringList broken;
    for (int i = 0; i < subset.GetObjectCount(); ++i) {
        CData* p = subset.GetIndex().At(i);
        if (p->IsAvailable(0) && !p->CrossCheck())
            broken.append(p->GetClassName() + u'(' + p->GetID() + u')');
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    IDPTR failed;
    EXPECT_TRUE(subset.CheckReferences(failed)) << failed.ID.toStdString();
    SetCatalogueDatabase(s_pDB.get());
}

// The objects the program reads from the catalogue by ID, by the family whose files hold them.
// A family whose files have not landed yet (none of its IDs exists) is reported, not failed.
struct SReadID {
    const char* family;
    const char* ID;
};
const SReadID kReadIDs[] = {
    {"core", "ROOT_TABLE"}, {"core", "KELDB_VERSION"}, {"core", "PN_TAB"}, {"core", "DN_TAB"}, {"core", "DN_15"},
    {"core", "DN_50"}, {"core", "CONNECT_TAB"}, {"core", "CONN_ISO7_1F"}, {"core", "CONN_ISO7_114F"},
    {"core", "VERSION_TAB"}, {"core", "VERS_EMPTY"}, {"core", "FAMILY_TAB"}, {"core", "REYNARD_SERIES"},
    {"core", "CV_SERIES"}, {"core", "CURRENCY_TAB"}, {"core", "CURRENCY_EUR"}, {"core", "PRICE_LIST"},
    {"core", "DEFAULT_UNITS"}, {"core", "VERSION_LANGUAGE"}, {"core", "LANG_TAB"}, {"core", "CSTDATA_TAB"},
    {"core", "NOTHING_ID"}, {"core", "CATEGORY_TAB"}, {"core", "ACCTYPE_TAB"}, {"core", "DOCTREE_TAB"},
    {"core", "PARAM_TAB"},
    {"pipes and schemes", "PIPE_TAB"}, {"pipes and schemes", "SINGULAR_TAB"}, {"pipes and schemes", "RADNOMCOND_TAB"},
    {"pipes and schemes", "CIRCSCHEME_TAB"}, {"pipes and schemes", "CIRCSCHCAT_TAB"},
    {"pipes and schemes", "CIRCSCHBOXES_TAB"},
    {"balancing valves", "REGVALV_TAB"}, {"balancing valves", "RVTYPE_TAB"}, {"balancing valves", "RVTYPE_BV"},
    {"balancing valves", "RVTYPE_FO"}, {"balancing valves", "RVTYPE_VV"}, {"balancing valves", "RVTYPE_MV"},
    {"balancing valves", "RVTYPE_CS"}, {"balancing valves", "RVTYPE_RV"}, {"radiator valves", "RVTYPE_RV_INSERT"},
    {"balancing valves", "MEASVALV_TAB"},
    {"shut-off valves", "SHUTOFF_TAB"}, {"shut-off valves", "SHUTTYPE_TAB"},
    {"air vents and separators", "SEPARATOR_TAB"},
    {"air vents and separators", "AIRVTYPE_TAB"}, {"air vents and separators", "SEPTYPE_TAB"},
    {"actuators", "ACTUATOR_TAB"}, {"actuators", "ACTTYPE_TAB"}, {"actuators", "ACTFAM_TAB"},
    {"actuators", "ACTVERSION_TAB"}, {"actuators", "SIG_TAB"}, {"actuators", "POWSUPPLY_TAB"},
    {"actuators", "ACTACCGROUP_TAB"}, {"actuators", "CVADAPTERGROUP_TAB"}, {"actuators", "CVACTSET_TAB"},
    {"actuators", "BCVACTSET_TAB"}, {"actuators", "PICVACTSET_TAB"}, {"actuators", "DPCBCVACTSET_TAB"},
    {"Dp controllers", "DPCONTR_TAB"}, {"Dp controllers", "DPCTYPE_TAB"}, {"Dp controllers", "DPCMVSET_TAB"},
    {"Dp controllers", "DPCSCHEME_TAB"}, {"Dp controllers", "PARAM_TECH"},
    {"control valves", "CTRLVALV_TAB"}, {"control valves", "CVTYPE_TAB"}, {"control valves", "PICTRLVALV_TAB"},
    {"control valves", "PICVTYPE_TAB"}, {"control valves", "BALCTRLVALV_TAB"}, {"control valves", "BCVTYPE_TAB"},
    {"control valves", "DPCBALCTRLVALV_TAB"}, {"control valves", "DPCBCVSCHEME_TAB"},
    {"control valves", "FLCTRLVALV_TAB"},
    {"radiator valves", "TRVALV_TAB"}, {"radiator valves", "TRVTYPE_TAB"}, {"radiator valves", "TRINSERT_TAB"},
    {"radiator valves", "RVINSERT_TAB"},
    {"pressure maintenance", "VSSL_TAB"}, {"pressure maintenance", "DROMEL_TAB"},
    {"pressure maintenance", "VSSLTYPE_TAB"}, {"pressure maintenance", "PMT_ALL_TAB"},
    {"pressure maintenance", "PMT_NONE_TAB"}, {"pressure maintenance", "PMT_EXPVSSL_TAB"},
    {"pressure maintenance", "PMT_EXPVSSLMBR_TAB"}, {"pressure maintenance", "PMT_WITHPUMP_TAB"},
    {"pressure maintenance", "PMT_WITHCOMPRESS_TAB"}, {"pressure maintenance", "PRESSMAINTNORM_TAB"},
    {"pressure maintenance", "PRESSMAINTTYPECB_TAB"}, {"pressure maintenance", "WATERMAKEUPTYPECB_TAB"},
    {"pressure maintenance", "PMREDUNDANCY_TAB"}, {"pressure maintenance", "PMHEATGENERATOR_TAB"},
    {"pressure maintenance", "PMCONSUMERS_TAB"}, {"pressure maintenance", "PMCOLDGENERATOR_TAB"},
    {"pressure maintenance", "PMCOLDCONSUMERS_TAB"}, {"pressure maintenance", "PMBUFFERVSSL_TAB"},
    {"pressure maintenance", "BUFVSSLTYPESEL_TAB"}, {"pressure maintenance", "BRUMOREFILLCOMB_TAB"},
    {"hubs", "HUBVALV_TAB"}, {"hubs", "HUBSTAVALV_TAB"}, {"hubs", "HUBSUPRET_TAB"}, {"hubs", "STASUPRET_TAB"},
    {"hubs", "HUBTYPE_TAB"}, {"hubs", "HUBCONNECT_TAB"}, {"hubs", "HUBACTUATOR_TAB"},
};

TEST_F(ShippedCatalogue, ObjectsReadByIdExist)
{
    QMap<QString, QStringList> present, missing;
    for (const SReadID& r : kReadIDs) {
        const QString family = QString::fromLatin1(r.family);
        (DB().Get(QString::fromLatin1(r.ID)).MP ? present : missing)[family].append(QString::fromLatin1(r.ID));
    }
    QStringList failures;
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
        if (!present.contains(it.key()) && it.key() != QLatin1String("core")) {
            std::cout << "[ note ] the " << it.key().toStdString() << " family is not in the catalogue yet\n";
            continue;
        }
        failures.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(failures.isEmpty()) << "missing:\n" << failures.join(u'\n').toStdString();

    // The sizes are numbered 1, 2, 3 ... in size order: the selections step through them.
    const auto* dn15Entry = Get<CDB_StringID>(QStringLiteral("DN_15"));
    const auto* dn50Entry = Get<CDB_StringID>(QStringLiteral("DN_50"));
    ASSERT_TRUE(dn15Entry && dn50Entry);
    const int dn15 = dn15Entry->GetID1().toInt();
    const int dn50 = dn50Entry->GetID1().toInt();
    EXPECT_GT(dn15, 0);
    EXPECT_EQ(dn50 - dn15, 5); // 15 20 25 32 40 50
}

// Every catalogue class has objects to work on; the store's own classes and the price list's
// helpers that the program fills itself are not shipped as objects.
TEST_F(ShippedCatalogue, EveryCatalogueClassHasObjects)
{
    QSet<QString> present;
    for (int i = 0; i < DB().GetObjectCount(); ++i)
        present.insert(DB().GetIndex().At(i)->GetClassName());
    const CClassFactory& f = CClassFactory::Instance();
    const QSet<QString> notShipped = {
        QStringLiteral("CDB_MapStrStr"), QStringLiteral("CDB_PageField"), QStringLiteral("CDB_PageSetup"),
        // Only bases of the classes that are shipped; nothing reads an object of exactly these.
        QStringLiteral("CDB_Thing"), QStringLiteral("CDB_HydroThing"), QStringLiteral("CDB_Product"),
        QStringLiteral("CDB_KelProduct"), QStringLiteral("CDB_AlienProduct"), QStringLiteral("CDB_RuledTableBase"),
        QStringLiteral("CDB_Characteristic"),
        // Value classes that nothing reads from the catalogue: the glossary's CDB_DblString
        // objects and the pipe exchange file's CDB_String mark live in the user's databases.
        QStringLiteral("CDB_String"), QStringLiteral("CDB_DblInt"), QStringLiteral("CDB_DblString"),
        QStringLiteral("CDB_MultiStringExt"), QStringLiteral("CDB_MultiStringOrdered")};
    QStringList missing;
    for (int i = 0; i < f.GetCount(); ++i) {
        const QString cls = f.GetName(i);
        const bool catalogue = cls.startsWith(QLatin1String("CDB_")) || cls.endsWith(QLatin1String("AlienTab")) ||
                               cls == QLatin1String("CTableSet");
        if (catalogue && !notShipped.contains(cls) && !present.contains(cls))
            missing << cls;
    }
    EXPECT_TRUE(missing.isEmpty()) << "no objects of: " << qPrintable(missing.join(u' '));
}

TEST_F(ShippedCatalogue, EveryTextKeyOfTheSourcesHasAText)
{
    CXmlIdsTab texts;
    ASSERT_GT(texts.Load(ShippedData() + QStringLiteral("/KELdbST.xml"), QStringLiteral("en")), 0);
    const QRegularExpression keyPattern(QStringLiteral("\"\\s*(IDS_[A-Za-z0-9_]+)\\s*\""));
    QStringList untranslated;
    const QStringList names = QDir(ShippedData()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& n : names) {
        QFile f(ShippedData() + u'/' + n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        int lineNumber = 0;
        for (const QString& line : text.split(u'\n')) {
            ++lineNumber;
            const QString code = line.left(line.indexOf(QLatin1String("//")));
            for (auto m = keyPattern.globalMatch(code); m.hasNext();) {
                const QString key = m.next().captured(1);
                if (texts.GetText(key) == key)
                    untranslated.append(QStringLiteral("%1:%2: %3").arg(n).arg(lineNumber).arg(key));
            }
        }
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
}

// Water at 20 degC (IAPWS-95: kRho, kinematic viscosity 1.004e-6 m2/s).
constexpr double kNu = 1.004e-6;

TEST_F(ShippedCatalogue, KvOfDn20BalancingValveAtSetting)
{
    CDB_RegulatingValve* valve = nullptr;
    for (CDB_RegulatingValve* v : All<CDB_RegulatingValve>()) {
        if (v->GetClassName() == QLatin1String("CDB_RegulatingValve") && v->IsAvailable(0) &&
            v->GetTypeIDPtr().ID == QLatin1String("RVTYPE_BV") && v->GetSizeIDPtr().ID == QLatin1String("DN_20") &&
            v->GetValveCharacteristic()) {
            valve = v;
            break;
        }
    }
    if (!valve)
        GTEST_SKIP() << "no DN 20 balancing valve with a characteristic in the catalogue yet";
    const CDB_ValveCharacteristic* ch = valve->GetValveCharacteristic();
    const double lo = ch->GetMinSetting();
    const double hi = ch->GetMaxSetting();
    ASSERT_LT(lo, hi);
    const double mid = (lo + hi) / 2;
    const double kvMid = ch->GetKv(mid, 0);
    const double kvs = ch->GetKv(hi, 0);
    std::cout << "[ answer ] " << valve->GetID().toStdString() << " (" << valve->GetArtNum().toStdString()
              << "): Kv " << kvMid << " m3/h at setting " << mid << ", Kvs " << kvs << " m3/h\n";
    // A DN 20 balancing valve of usual design opens to a Kvs of a few m3/h.
    EXPECT_GT(kvs, 1.5);
    EXPECT_LT(kvs, 12.0);
    EXPECT_GT(kvMid, 0.0);
    EXPECT_LT(kvMid, kvs);
    double previous = 0;
    for (int i = 0; i <= 10; ++i) {
        const double kv = ch->GetKv(lo + (hi - lo) * i / 10, 0);
        EXPECT_GE(kv, previous) << "setting " << lo + (hi - lo) * i / 10;
        previous = kv;
    }
}

TEST_F(ShippedCatalogue, PressureDropOfDn25SteelPipeAtOneCubicMetrePerHour)
{
    CDB_Pipe* pipe = nullptr;
    for (CDB_Pipe* p : All<CDB_Pipe>()) {
        const CTable* owner = p->GetOwnerTable();
        const QString where = (owner ? owner->GetID() : QString()) + u' ' + p->GetID() + u' ' + p->GetName();
        if (p->GetSizeID() == QLatin1String("DN_25") && where.contains(QLatin1String("STEEL"), Qt::CaseInsensitive) &&
            p->IsAvailable(0)) {
            pipe = p;
            break;
        }
    }
    if (!pipe)
        GTEST_SKIP() << "no DN 25 steel pipe in the catalogue yet";
    const double q = 1.0 / 3600;
    const double r = pipe->GetLinDp(q, kRho, kNu);
    std::cout << "[ answer ] " << pipe->GetID().toStdString() << " (di " << pipe->GetDi() * 1000
              << " mm): " << r << " Pa/m at 1 m3/h, water 20 degC\n";
    // A DN 25 medium-series steel tube (EN 10255, di 27.3 mm) loses about 125 Pa/m there; the
    // explicit friction factor of Swamee and Jain checks the figure independently.
    const double d = pipe->GetDi();
    const double v = q / (std::numbers::pi / 4 * d * d);
    const double re = v * d / kNu;
    const double lambda = 0.25 / std::pow(std::log10(pipe->GetRoughness() / (3.7 * d) + 5.74 / std::pow(re, 0.9)), 2);
    EXPECT_NEAR(r, lambda / d * kRho * v * v / 2, r * 0.04);
    EXPECT_GT(r, 80.0);
    EXPECT_LT(r, 200.0);
}

TEST_F(ShippedCatalogue, EveryArticleHasAPrice)
{
    const auto* prices = Get<CDB_PriceList>(QStringLiteral("PRICE_LIST"));
    ASSERT_TRUE(prices);
    QStringList unpriced;
    QString sample;
    auto check = [&](const CData* p, const QString& artNum) {
        if (artNum.isEmpty() || !p->IsAvailable(0) || p->IsDeleted())
            return;
        if (sample.isEmpty())
            sample = artNum;
        if (!(prices->GetPrice(artNum) > 0))
            unpriced.append(p->GetClassName() + u'(' + p->GetID() + QStringLiteral(") ") + artNum);
    };
    for (const CDB_Product* p : All<CDB_Product>())
        check(p, p->GetArtNum(true));
    for (const CDB_Accessory* p : All<CDB_Accessory>())
        check(p, p->GetArtNum(true));
    for (const CDB_Actuator* p : All<CDB_Actuator>())
        check(p, p->GetArtNum(true));
    EXPECT_TRUE(unpriced.isEmpty()) << unpriced.size() << " articles without price (rerun tools/gen_pricelist.py):\n"
                                    << unpriced.join(u'\n').toStdString();
    if (sample.isEmpty())
        GTEST_SKIP() << "no articles in the catalogue yet";
    // An article number asked with blanks and hyphens finds the same price.
    QString spaced = QStringLiteral("  ");
    for (int i = 0; i < sample.size(); ++i)
        spaced += sample[i] + QString::fromLatin1(i % 3 == 2 ? " - " : "");
    const double price = prices->GetPrice(sample);
    std::cout << "[ answer ] article " << sample.toStdString() << ": " << price << " EUR\n";
    EXPECT_EQ(prices->GetPrice(spaced), price);
    EXPECT_GT(price, 1.0);
    EXPECT_LT(price, 20000.0);
}

// One price per article: a product's own price is the price list's, a set costs at least its
// dearer part and at most both parts together, and within a family a larger size costs more.
TEST_F(ShippedCatalogue, PricesAgreeWithThePriceListSetsWithTheirPartsAndGrowWithSize)
{
    const auto* prices = Get<CDB_PriceList>(QStringLiteral("PRICE_LIST"));
    ASSERT_TRUE(prices);
    auto listed = [&](const CData* p) { return p ? prices->GetPrice(p->GetArtNum(true)) : 0.0; };
    QStringList wrong;
    // (class, family) -> size key -> lowest and highest price of that size
    std::map<std::pair<QString, QString>, std::map<int, std::pair<double, double>>> bySize;
    int products = 0;
    for (CDB_Product* p : All<CDB_Product>()) {
        if (p->GetArtNum(true).isEmpty() || !p->IsAvailable(0) || p->IsDeleted())
            continue;
        ++products;
        const double price = listed(p);
        if (std::abs(p->GetPrice() - price) > 0.005)
            wrong.append(QStringLiteral("%1 %2: own price %3, price list %4").arg(p->GetID(), p->GetArtNum(true)).arg(p->GetPrice()).arg(price));
        auto* kel = dynamic_cast<CDB_KelProduct*>(p);
        if (kel && kel->GetSizeIDPtr().MP && !p->GetFamilyIDPtr().ID.isEmpty()) {
            auto& range = bySize[{p->GetClassName(), p->GetFamilyIDPtr().ID}];
            const auto it = range.find(kel->GetSizeKey());
            if (it == range.end())
                range[kel->GetSizeKey()] = {price, price};
            else
                it->second = {std::min(it->second.first, price), std::max(it->second.second, price)};
        }
    }
    EXPECT_GT(products, 100);
    int sets = 0;
    for (CDB_Set* s : All<CDB_Set>()) {
        const CData* a = s->GetFirstIDPtr().MP;
        const CData* b = s->GetSecondIDPtr().MP;
        if (!a || !b) {
            wrong.append(s->GetID() + QStringLiteral(": a part is missing"));
            continue;
        }
        ++sets;
        const double pa = listed(a), pb = listed(b), price = prices->GetPrice(s->GetReference());
        if (!(price >= std::max(pa, pb) && price <= pa + pb))
            wrong.append(QStringLiteral("set %1: %2 for parts of %3 and %4").arg(s->GetID()).arg(price).arg(pa).arg(pb));
    }
    EXPECT_GT(sets, 50);
    for (const auto& [family, sizes] : bySize) {
        double previous = 0;
        int previousKey = 0;
        for (const auto& [key, range] : sizes) {
            if (range.first <= previous)
                wrong.append(QStringLiteral("%1 %2: size %3 from %4, size %5 up to %6")
                                 .arg(family.first, family.second).arg(key).arg(range.first).arg(previousKey).arg(previous));
            previous = range.second;
            previousKey = key;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " (rerun tools/gen_pricelist.py):\n" << wrong.join(u'\n').toStdString();

    // The answer to a real question: what a DN 300 flanged valve costs against a DN 15 one.
    const CDB_Product* small = nullptr;
    const CDB_Product* large = nullptr;
    for (CDB_Product* p : All<CDB_Product>()) {
        const auto* kel = dynamic_cast<const CDB_KelProduct*>(p);
        if (!kel || p->GetClassName() != QLatin1String("CDB_ShutoffValve") || !p->IsAvailable(0))
            continue;
        if (kel->GetSizeIDPtr().ID == QLatin1String("DN_15") && !small)
            small = p;
        if (kel->GetSizeIDPtr().ID == QLatin1String("DN_300") && !large)
            large = p;
    }
    ASSERT_TRUE(small && large);
    std::cout << "[ answer ] shut-off valves: " << small->GetArtNum(true).toStdString() << " " << listed(small)
              << " EUR, " << large->GetArtNum(true).toStdString() << " " << listed(large) << " EUR\n";
    // A DN 300 flanged valve costs some hundred times a DN 15 threaded one, not ten.
    EXPECT_GT(listed(large), 60 * listed(small));
}

// The product kinds that the selection ranks: the table that holds them, their class (an
// empty one takes every product class), their type where the table mixes kinds, the control
// function (0 two-way, 1 three-way; -1 any), and the fewest sizes the kind is sold in (1 for
// kinds without nominal size, or sold in one).
struct SSelectionKind {
    const char* kind;
    const char* table;
    const char* className;
    const char* type;
    int cvFunc;
    int sizes;
};
const SSelectionKind kSelectionKinds[] = {
    {"balancing valves", "REGVALV_TAB", "CDB_RegulatingValve", "RVTYPE_BV", -1, 3},
    {"fixed orifices", "REGVALV_TAB", "CDB_FixedOrifice", "", -1, 3},
    {"venturi valves", "REGVALV_TAB", "CDB_VenturiValve", "", -1, 3},
    {"commissioning sets", "REGVALV_TAB", "CDB_CommissioningSet", "", -1, 3},
    {"return valves", "REGVALV_TAB", "CDB_RegulatingValve", "RVTYPE_RV", -1, 3},
    {"return-valve inserts", "RVINSERT_TAB", "", "", -1, 3},
    {"control valves 2-way", "CTRLVALV_TAB", "CDB_ControlValve", "", 0, 3},
    {"control valves 3-way", "CTRLVALV_TAB", "CDB_ControlValve", "", 1, 3},
    {"pressure-independent control valves", "PICTRLVALV_TAB", "", "", -1, 3},
    {"combined balancing and control valves", "BALCTRLVALV_TAB", "", "", -1, 3},
    {"Dp controllers", "DPCONTR_TAB", "CDB_DpController", "", -1, 3},
    {"combined Dp controller, balancing and control valves", "DPCBALCTRLVALV_TAB", "", "", -1, 3},
    {"thermostatic radiator valves", "TRVALV_TAB", "CDB_ThermostaticValve", "", -1, 3},
    {"presetting inserts", "TRINSERT_TAB", "", "", -1, 1},
    {"flow-limited valves", "FLCTRLVALV_TAB", "", "", -1, 3},
    {"shut-off valves", "SHUTOFF_TAB", "", "", -1, 3},
    {"air vents", "SEPARATOR_TAB", "CDB_AirVent", "", -1, 3},
    {"separators", "SEPARATOR_TAB", "CDB_Separator", "", -1, 3},
    {"vessels", "VSSL_TAB", "CDB_Vessel", "", -1, 1},
    {"pressurisation units", "DROMEL_TAB", "CDB_Dromel", "", -1, 1},
    {"degassers and make-up units", "DROMEL_TAB", "CDB_DromelBrumoSkelo", "", -1, 1},
};

// A Kvs of the R10 series (1, 1.25, 1.6 ... 8 times a power of ten; 3.15 also as 3.2).
bool IsR10(double kvs)
{
    if (!(kvs > 0))
        return false;
    const double mantissa = kvs / std::pow(10.0, std::floor(std::log10(kvs) + 1e-9));
    for (double r : {1.0, 1.25, 1.6, 2.0, 2.5, 3.15, 3.2, 4.0, 5.0, 6.3, 8.0, 10.0})
        if (std::abs(mantissa - r) < 1e-6)
            return true;
    return false;
}

// Each kind offers several products over the sizes it is sold in, so that a selection can rank;
// control valves offer two Kvs of the R10 series in every size, and every drive connection that
// a valve names takes several actuators.
TEST_F(ShippedCatalogue, EverySelectionKindOffersSeveralProductsOverItsSizes)
{
    QStringList thin;
    for (const SSelectionKind& k : kSelectionKinds) {
        std::map<int, QStringList> bySize; // size key (0 without size) -> product IDs
        for (CDB_Product* p : All<CDB_Product>()) {
            const CTable* owner = p->GetOwnerTable();
            if (!owner || owner->GetID() != QLatin1String(k.table) || !p->IsAvailable(0) || p->IsDeleted() ||
                (*k.className && p->GetClassName() != QLatin1String(k.className)) ||
                (*k.type && p->GetTypeIDPtr().ID != QLatin1String(k.type)))
                continue;
            const auto* kel = dynamic_cast<const CDB_KelProduct*>(p);
            if (k.cvFunc >= 0 && (!kel || !kel->GetCtrlProp() || kel->GetCtrlProp()->GetCvFunc() != k.cvFunc))
                continue;
            bySize[kel && kel->GetSizeIDPtr().MP ? kel->GetSizeKey() : 0].append(p->GetID());
        }
        int count = 0;
        QStringList listing;
        for (const auto& [key, ids] : bySize) {
            count += int(ids.size());
            listing.append(QStringLiteral("%1: %2").arg(key).arg(ids.join(u' ')));
        }
        std::cout << "[ kind ] " << k.kind << ": " << count << " products in " << bySize.size() << " sizes ("
                  << listing.join(QStringLiteral("; ")).toStdString() << ")\n";
        if (count < 3 || int(bySize.size()) < k.sizes)
            thin.append(QStringLiteral("%1: %2 products in %3 sizes").arg(QLatin1String(k.kind)).arg(count).arg(bySize.size()));
        if (k.cvFunc < 0)
            continue;
        for (const auto& [key, ids] : bySize) {
            QSet<double> kvs;
            for (const QString& id : ids) {
                const auto* cv = Get<CDB_ControlValve>(id);
                if (cv && IsR10(cv->GetKvs()))
                    kvs.insert(cv->GetKvs());
            }
            if (kvs.size() < 2)
                thin.append(QStringLiteral("%1 of size %2: %3 Kvs of the R10 series").arg(QLatin1String(k.kind)).arg(key).arg(kvs.size()));
        }
    }
    QMap<QString, int> groups; // actuator group -> actuators in it
    for (CDB_Product* p : All<CDB_Product>()) {
        const auto* kel = dynamic_cast<const CDB_KelProduct*>(p);
        const auto* group = kel ? dynamic_cast<const CTable*>(kel->GetActuatorGroupIDPtr().MP) : nullptr;
        if (group && p->IsAvailable(0))
            groups[group->GetID()] = group->GetChildren().GetCount();
    }
    EXPECT_GE(groups.size(), 3);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        std::cout << "[ kind ] actuators of " << it.key().toStdString() << ": " << it.value() << "\n";
        if (it.value() < 3)
            thin.append(QStringLiteral("actuator group %1: %2 actuators").arg(it.key()).arg(it.value()));
    }
    EXPECT_TRUE(thin.isEmpty()) << thin.join(u'\n').toStdString();
}

// Every catalogue ID that the program reads, compares against or offers by default (families,
// types, versions, connections, tables, series, products), as quoted where the program's
// behaviour is described. Not here, because they are no catalogue objects: the project's own
// tables and records, unit and picture names, ID prefixes and patterns, the IDs of old files
// that are renamed on reading, the sentinel "PM_NONE" that the norm list gives when nothing is
// chosen, and "STEEL_GEN_PIPES", a settings default naming the series that the catalogue ships
// as "STEEL_GEN".
const char* const kComparedIDs[] = {
    "2WD_BV1", "2WD_BV3", "2WD_DPCBCV", "ACCTYPE_TAB", "ACCTYP_DPC", "ACCTYP_REGV", "ACTACCGROUP_TAB",
    "ACTFAM_EHRM", "ACTFAM_TAB", "ACTTYPE_TAB", "ACTUATOR_NONE", "ACTUATOR_TAB", "ACTVERSION_TAB", "ADAPTYP_CV",
    "AIRVTYPE_TAB", "BALCTRLVALV_TAB", "BCVACTSET_TAB", "BCVTYPE_TAB", "BRUMOREFILLCOMB_TAB", "BUFVSSLTYPESEL_TAB",
    "CATEGORY_TAB", "CATEG_ACTUATOR", "CATEG_BALCTRLVALV", "CATEG_BALCTRLVALVSET", "CATEG_CTRLVALV",
    "CATEG_CVACTSET", "CATEG_DPCBCV", "CATEG_DPCONTRSET", "CATEG_PICTRLVALV", "CATEG_PICTRLVALVSET", "CATEG_TRVALV",
    "CIRCSCHBOXES_TAB", "CIRCSCHCAT_TAB", "CIRCSCHEME_TAB", "COMPONENT_TAB", "CONNECT_TAB", "CONN_ISO7_114F",
    "CONN_ISO7_1F", "CSTDATA_TAB", "CTRLVALV_TAB", "CURRENCY_EUR", "CURRENCY_TAB", "CVACTSET_TAB",
    "CVADAPTERGROUP_TAB", "CVTYPE_TAB", "CV_SERIES", "DC_BV", "DC_DP11", "DN_15", "DN_50", "DN_65", "DN_TAB",
    "DOCTREE_TAB", "DPCBALCTRLVALV_TAB", "DPCBCVSCHEME_TAB", "DPCBCVTYPE_TAB", "DPCMVSET_TAB", "DPCONTR_TAB",
    "DPCSCHEME_TAB", "DPCTYPE_STD", "DPCTYPE_TAB", "DROMELFAM_DRAVANO_C", "DROMELFAM_DRAVANO_RQW",
    "DROMELFAM_DRAVANO_RY", "DROMELFAM_MELTIRO_MQ", "DROMELFAM_MELTIRO_MRW_P", "DROMELFAM_MELTIRO_MZ_C",
    "DROMELFAM_MELTIRO_QD_C", "DROMELTYPE_BRUMO", "DROMELTYPE_DRAVANO", "DROMELTYPE_MELTIRO_MQ",
    "DROMELTYPE_MELTIRO_T", "DROMELTYPE_SKELO", "DROMEL_TAB", "ELBOW_90", "ETHYL_GLYC", "FAMILY_TAB",
    "FAM_BRAXEL_C", "FAM_BRAXEL_P", "FAM_LQV-RNP", "FAM_TRV2", "FAM_VEMO", "FAM_VRK", "FAM_VRS", "FAM_WLH318",
    "FLCTRLVALV_TAB",
    "GLYCOL_ADDIT", "HUBACTUATOR_TAB", "HUBCONNECT_TAB", "HUBSTAVALV_TAB", "HUBSUPRET_TAB", "HUBTYPE_TAB",
    "HUBVALV_TAB", "KELDB_VERSION", "KORDEL_COMPATIBIL", "LANG_TAB", "LINDORO_LK140_10", "LINDORO_LK200_10",
    "LINDORO_LK300_10", "LINDORO_LP1000_16", "LINDORO_LP300_16", "LINDORO_LP500_16", "LINDORO_LP700_10",
    "MEASVALV_TAB", "NOTHING_ID", "ORVATO_RM35_10", "ORVATO_RM35_3", "OTHER_ADDIT", "OTHER_FLUID", "PARAM_TECH",
    "PICTRLVALV_TAB", "PICVTYPE_TAB", "PIPE_TAB", "PMBUFFERVSSL_TAB", "PMCOLDCONSUMERS_TAB", "PMCOLDGENERATOR_TAB",
    "PMCONSUMERS_TAB", "PMHEATGENERATOR_TAB", "PMREDUNDANCY_TAB", "PMT_ALL_TAB", "PMT_EXPVSSLMBR_TAB",
    "PMT_EXPVSSL_TAB", "PMT_NONE_TAB", "PMT_WITHCOMPRESS_TAB", "PMT_WITHPUMP_TAB", "PM_CG_CHILLER_PHE",
    "PM_CG_CHILLER_TUBE", "PM_C_AIRHANDLERUNIT", "PM_C_CASTIRONRAD", "PM_C_CONVECTOR", "PM_C_FANCOIL",
    "PM_C_FLOORHEATING", "PM_C_PANELRAD", "PM_C_STEELTUBERAD", "PM_C_SURFACECOOLING", "PM_C_VENTSYSTEM",
    "PM_HG_BOILER", "PM_HG_CASTIRBOILER", "PM_HG_CHP", "PM_HG_HEATEXCHANGER", "PM_HG_HEATPUMP", "PM_HG_STEELBOILER",
    "PM_NORM_DM11275", "PM_NORM_EN12828", "PM_NORM_SWKI", "PM_REDDCY_DROMEL", "PM_REDDCY_NONE",
    "PM_REDDCY_PUMPCOMP", "PN_TAB", "POWSUPPLY_TAB", "POW_24VAC", "PRESSMAINTNORM_TAB", "PRESSMAINTTYPECB_TAB",
    "PRICE_LIST", "PROPYL_GLYC", "RADNOMCOND_TAB", "REGVALV_TAB", "REYNARD_SERIES", "ROOT_TABLE", "RVINSERT_TAB",
    "RVTYPE_BV", "RVTYPE_BVC", "RVTYPE_CS", "RVTYPE_FO", "RVTYPE_LQV", "RVTYPE_MV", "RVTYPE_RV", "RVTYPE_RV_INSERT",
    "RVTYPE_TAB", "RVTYPE_VV", "SCHCATEG_2WD", "SCHCATEG_3WD", "SCHCATEG_3WINJ_DB", "SCHCATEG_3WINJ_MIX",
    "SCHCATEG_DC", "SCHCATEG_PDG", "SCHCATEG_PUMP", "SCHCATEG_SP", "SEPARATOR_TAB", "SEPTYPE_TAB", "SHUTOFF_TAB",
    "SHUTTYPE_BALL", "SHUTTYPE_GLOBE", "SHUTTYPE_TAB", "SIG_0-10V", "SIG_ON-OFF", "SIG_TAB", "SINGULAR_TAB",
    "SINGUL_NONE", "STASUPRET_TAB", "STEEL_GEN", "STEEL_GEN_25", "TEE_DZA", "TEE_DZB", "THCHAR_VDI2014_B1",
    "TRINSERT_TAB", "TRVALV_TAB", "TRVTYPE_FLOWLIMITED", "TRVTYPE_INSERT_NOPRSET", "TRVTYPE_INSERT_PRESET",
    "TRVTYPE_NOPRSET", "TRVTYPE_PRESET", "TRVTYPE_TAB", "UNIVERSALVALV_TAB", "VERSION_LANGUAGE", "VERSION_TAB",
    "VERS_EMPTY", "VSSLTYPE_INTERM", "VSSLTYPE_PRIM", "VSSLTYPE_TAB", "VSSL_TAB", "WATERMAKEUPTYPECB_TAB",
    "WATER_ADDIT", "WMUP_TYPE_NONE", "WMUP_TYPE_STD", "WMUP_TYPE_WITHDESAL", "WMUP_TYPE_WITHSOFT"
};

TEST_F(ShippedCatalogue, EveryIdTheProgramComparesExists)
{
    QStringList missing;
    for (const char* ID : kComparedIDs)
        if (!DB().Get(QString::fromLatin1(ID)).MP)
            missing.append(QString::fromLatin1(ID));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();

    // A hub station connection marked as an extension by its text 3.
    const auto* connections = Get<CTable>(QStringLiteral("HUBCONNECT_TAB"));
    ASSERT_TRUE(connections);
    int extensions = 0;
    for (int i = 0; i < connections->GetChildren().GetCount(); ++i) {
        const auto* c = dynamic_cast<const CDB_MultiString*>(connections->GetChildren().At(i));
        extensions += c && c->GetString(1) == QLatin1String("n") && c->GetString(3) == QLatin1String("EXTENSION");
    }
    EXPECT_EQ(extensions, 1);
    // The hub stations' actuators of the family the station code compares with.
    int ehr = 0;
    for (const CDB_Actuator* a : All<CDB_Actuator>())
        ehr += a->GetFamilyIDPtr().ID == QLatin1String("ACTFAM_EHRM");
    EXPECT_GE(ehr, 2);
    // The older instrument's compatibility record: a level and an edition.
    const auto* compat = Get<CDB_MultiString>(QStringLiteral("KORDEL_COMPATIBIL"));
    ASSERT_TRUE(compat);
    EXPECT_GT(compat->GetString(0).toInt(), 0);
    EXPECT_FALSE(compat->GetString(1).isEmpty());
}

// Every catalogue text key the program's code names has an English text in the shipped table,
// so that no raw key reaches a sheet or a list.
TEST_F(ShippedCatalogue, EveryTextKeyTheCodeNamesHasAText)
{
    CXmlIdsTab texts;
    ASSERT_GT(texts.Load(s_pDir->path() + QStringLiteral("/DATA/KELdbST.xml"), QStringLiteral("en")), 0);
    static const QRegularExpression key(QStringLiteral("\"(IDS_[A-Z0-9_]+)\""));
    QStringList missing;
    int named = 0;
    for (const char* folder : {"app", "batch", "catalogue", "core", "dialogs", "dirsel", "indsel", "network", "network_ui",
                               "pressure", "project", "reports", "selection", "selprod", "ui", "wizards"}) {
        QDirIterator it(QStringLiteral(TARVELLO_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(source.readAll());
            for (auto m = key.globalMatch(code); m.hasNext();) {
                const QString k = m.next().captured(1);
                ++named;
                if (texts.GetText(k).isNull() && !missing.contains(k))
                    missing << k + QStringLiteral(" (") + QFileInfo(source.fileName()).fileName() + u')';
            }
        }
    }
    EXPECT_GT(named, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// The pressure classes are numbers and no catalogue text says "PN PN": every reader writes
// "PN " before the class.
TEST_F(ShippedCatalogue, NoTextReadsPNTwice)
{
    CXmlIdsTab texts;
    ASSERT_GT(texts.Load(s_pDir->path() + QStringLiteral("/DATA/KELdbST.xml"), QStringLiteral("en")), 0);
    const auto* classes = dynamic_cast<CTable*>(DB().Get(QStringLiteral("PN_TAB")).MP);
    ASSERT_NE(classes, nullptr);
    int count = 0;
    for (IDPTR ref = const_cast<CTable*>(classes)->GetFirst(); ref.MP; ref = const_cast<CTable*>(classes)->GetNext()) {
        auto* entry = dynamic_cast<CDB_StringID*>(ref.MP);
        ASSERT_NE(entry, nullptr);
        ++count;
        bool number = false;
        entry->GetStoredText().toInt(&number);
        EXPECT_TRUE(number) << qPrintable(entry->GetID()) << ": " << qPrintable(entry->GetStoredText());
    }
    EXPECT_GE(count, 5);
    for (int i = 0; i < DB().GetObjectCount(); ++i)
        if (auto* s = dynamic_cast<CDB_String*>(DB().GetIndex().At(i))) {
            const QString translated = texts.GetText(s->GetStoredText());
            const QString shown = translated.isNull() ? s->GetStoredText() : translated;
            EXPECT_FALSE(shown.contains(QLatin1String("PN PN"))) << qPrintable(s->GetID());
        }
}

} // namespace
