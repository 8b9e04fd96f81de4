/*
 * Checks the project database as a whole: the fixed tree of tables and records that NewProject
 * builds, the repair of missing tables, the tests for selections and for data worth saving, the
 * numbering through the instrument hooks and the version limit for refreshing batch parameters.
 * The tests work on a local CKelDatastruct and look its objects up by their string IDs, so the IDs
 * in the expected tree tie them together. The class factory, the resource texts and the instrument
 * hooks are shared by the whole process, so their state reaches beyond the project object of one
 * test.
 */
#include "project/datastruct.h"
#include "project/keldatastructx.h"
#include "core/classfactory.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "project/persistdata.h"
#include "project/tablehm.h"
#include "project_support.h"

#include <gtest/gtest.h>

TEST(CKelDatastruct, IsAnObjectDatabaseWithItsRoot)
{
    CKelDatastruct project;
    CKelDataStructX exchange;
    // The casts give both list elements the same type; from two different pointer types no
    // initializer list could be deduced.
    for (CDataBase* db : {static_cast<CDataBase*>(&project), static_cast<CDataBase*>(&exchange)}) {
        ASSERT_NE(db->GetpRootTable(), nullptr);
        EXPECT_EQ(db->GetpRootTable()->GetID(), QString("{ROOT_TABLE}"));
    }
    // QString() also compares equal to an empty string, so this rules out an ID that is set but
    // empty.
    EXPECT_NE(project.GetUniqueID(), QString());
}

namespace {
// One expected object of a new project. The class name serves twice: as the key asked of the class
// factory and as the answer expected from GetClassName.
struct TreeRow {
    const char* id;
    const char* className;
    const char* name; // null for records
    const char* parent;
};

// Parents stand before their children for reading only; the check looks each row up by ID and does
// not depend on the order.
const TreeRow kTree[] = {
    {"PARAM_TABLE", "CTable", "Parameter Table", "{ROOT_TABLE}"},
    {"PARAM_TECH", "CDS_TechnicalParameter", nullptr, "PARAM_TABLE"},
    {"PARAM_WC", "CDS_WaterCharacteristic", nullptr, "PARAM_TABLE"},
    {"PARAM_INDSEL", "CDS_IndSelParameter", nullptr, "PARAM_TABLE"},
    {"PARAM_BATCHSEL", "CDS_BatchSelParameter", nullptr, "PARAM_TABLE"},
    {"PARAM_PAGESETUP", "CDB_PageSetup", nullptr, "PARAM_TABLE"},
    {"PROJECT_REF", "CDS_ProjectRef", nullptr, "PARAM_TABLE"},
    {"USER_REF", "CDS_UserRef", nullptr, "PARAM_TABLE"},
    {"PROJ_TABLE", "CTable", "Project Table", "{ROOT_TABLE}"},
    {"PERSIST_DATA", "CDS_PersistData", nullptr, "PROJ_TABLE"},
    {"PROJ_WC", "CDS_WaterCharacteristic", nullptr, "PROJ_TABLE"},
    {"GENERAL_PARAMS", "CDS_ProjectParams", nullptr, "PROJ_TABLE"},
    {"TMPSAVEDATA_TAB", "CTable", "Temporary saved data Table", "PROJ_TABLE"},
    {"PIPING_TAB", "CTableHM", "Piping Table", "PROJ_TABLE"},
    {"TMPHUB_TAB", "CTableHM", "Temporary Hub Table", "PROJ_TABLE"},
    {"SELHUB_TAB", "CTableHM", "Selected Hub Table", "PROJ_TABLE"},
    {"HUBCVTEMP_TAB", "CTable", "Temporary HUB CV Table", "PROJ_TABLE"},
    {"LOGDATA_TAB", "CDS_LogTable", "Logged Data Table", "PROJ_TABLE"},
    {"TMPLOGDATA_TAB", "CDS_LogTable", "Temporary Logged Data Table", "LOGDATA_TAB"},
    {"WC_TAB", "CTable", "Water char table QM", "PROJ_TABLE"},
    {"QUICKMEAS_TAB", "CDS_QMTable", "Quick Measurement Table", "PROJ_TABLE"},
    {"SSEL_TABLE", "CTable", "Single Selection Table", "{ROOT_TABLE}"},
    {"REGVALV_TAB", "CTable", "Balancing Valve Table", "SSEL_TABLE"},
    {"DPCONTR_TAB", "CTable", "DpC Table", "SSEL_TABLE"},
    {"DPCBCVALVE_TAB", "CTable", "DpC and B&C valve Table", "SSEL_TABLE"},
    {"CTRLVALVE_TAB", "CTable", "Control Valve Table", "SSEL_TABLE"},
    {"SHUTOFF_TAB", "CTable", "Shut-off Table", "SSEL_TABLE"},
    {"PARTDEF_TAB", "CTable", "Partially defined obj Table", "SSEL_TABLE"},
    {"RADSET_TAB", "CTable", "Radiator Set Table", "SSEL_TABLE"},
    {"AIRVENTSEP_TAB", "CTable", "Air vent & Separator Table", "SSEL_TABLE"},
    {"PRESSMAINT_TAB", "CTable", "Pressure Maintenance Product Table", "SSEL_TABLE"},
    {"CLIPBOARD_TABLE", "CTable", "Clipboard Table", "{ROOT_TABLE}"},
};

// Checks every row: present with its class, name and parent, or absent while its class has not
// landed. Returns the number of objects the tree accounts for.
int ExpectTree(CKelDatastruct& project)
{
    // The root has no row in kTree, but GetObjectCount includes it. With all 32 rows registered
    // the result is 33.
    int present = 1; // the root
    for (const TreeRow& row : kTree) {
        SCOPED_TRACE(row.id);
        CData* p = project.Get(row.id).MP;
        if (!CClassFactory::Instance().IsRegistered(row.className)) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        // Counted before the null check, so a missing object also makes the total too high for the
        // caller's comparison.
        ++present;
        EXPECT_NE(p, nullptr);
        // EXPECT_NE records the failure and goes on, so a null pointer has to be skipped here
        // before it is used.
        if (!p)
            continue;
        EXPECT_EQ(p->GetClassName(), QString(row.className));
        if (row.name) {
            // The unchecked cast relies on names being given only in rows of table classes; a name
            // in a record's row would break it.
            EXPECT_EQ(static_cast<CTable*>(p)->GetRawName(), QString(row.name));
        }
        // Asks the parent table itself, because the lookup in the whole database above would also
        // find an object hanging under the wrong table.
        auto* parent = dynamic_cast<CTable*>(project.Get(row.parent).MP);
        EXPECT_TRUE(parent && parent->Get(row.id) == p) << "not in " << row.parent;
    }
    return present;
}
} // namespace

TEST(CKelDatastruct, NewProjectHoldsTheTreeAndIsUntitled)
{
    CKelDatastruct project;
    // State of an object on which NewProject has not run yet; NewProject then empties the version,
    // as checked further down.
    EXPECT_EQ(project.GetVersion(), QString("4030"));
    EXPECT_TRUE(project.ArePipeSeriesKnown());
    // The resource table is global, so the English texts are loaded just before NewProject, and
    // another Load follows right after it.
    GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    NewProject(project);
    GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    // ExpectTree finds what is missing or misplaced; comparing the totals also finds objects that
    // the tree does not list.
    EXPECT_EQ(ExpectTree(project), project.GetObjectCount());
    EXPECT_EQ(project.GetVersion(), QString());

    auto* ref = dynamic_cast<CDS_ProjectRef*>(project.Get("PROJECT_REF").MP);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetCount(), 12);
    EXPECT_EQ(ref->GetString(0), QString("Untitled"));
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(ref->GetString(i), QString());
    auto* user = dynamic_cast<CDS_UserRef*>(project.Get("USER_REF").MP);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetCount(), 10);
    auto* persist = dynamic_cast<CDS_PersistData*>(project.Get("PERSIST_DATA").MP);
    ASSERT_NE(persist, nullptr);
    EXPECT_EQ(persist->GetString(0), QString("false"));
    EXPECT_FALSE(project.HasSelections());
    EXPECT_FALSE(project.HasProjectData());
}

TEST(CKelDatastruct, MissingTablesAreMadeAndExistingOnesStayWhereTheyAre)
{
    CKelDatastruct project;
    NewProject(project);
    // A table moved under another parent with another name, and one taken out.
    auto* regvalv = project.GetTable("REGVALV_TAB");
    // Remove only takes the table out of its parent. The object stays in the database, so it can
    // be inserted under PROJ_TABLE next.
    project.GetTable("SSEL_TABLE")->Remove(regvalv->GetIDPtr());
    project.GetTable("PROJ_TABLE")->Insert(regvalv->GetIDPtr(), true);
    regvalv->SetName("Moved");
    CData* press = project.Get("PRESSMAINT_TAB").MP;
    // DeleteTree, unlike Remove, takes the object out of the database, which frees its ID for
    // CreateProjectTables.
    ASSERT_TRUE(project.DeleteTree(press, true));
    ASSERT_EQ(project.Get("PRESSMAINT_TAB").MP, nullptr);

    // Has to bring back PRESSMAINT_TAB alone. REGVALV_TAB still exists under its ID, so it must
    // keep its new parent and name and get no second object.
    project.CreateProjectTables();
    EXPECT_EQ(project.GetTable("SSEL_TABLE")->Get("PRESSMAINT_TAB"), project.Get("PRESSMAINT_TAB").MP);
    EXPECT_EQ(project.GetTable("PRESSMAINT_TAB")->GetRawName(), QString("Pressure Maintenance Product Table"));
    EXPECT_EQ(project.GetTable("PROJ_TABLE")->Get("REGVALV_TAB"), regvalv);
    EXPECT_EQ(project.GetTable("SSEL_TABLE")->Get("REGVALV_TAB"), nullptr);
    EXPECT_EQ(regvalv->GetRawName(), QString("Moved"));

    // CreateTableIfMissing: an empty ID, a parent that is no table, an unknown class leave
    // nothing behind.
    const int count = project.GetObjectCount();
    // A record, used below as the parent that is no table.
    const IDPTR& persist = project.Get("PERSIST_DATA");
    EXPECT_EQ(project.CreateTableIfMissing(project.GetpRootTable()->GetIDPtr(), QString(), "CTable").MP, nullptr);
    EXPECT_EQ(project.CreateTableIfMissing(persist, "NEW_TAB", "CTable").MP, nullptr);
    EXPECT_EQ(project.CreateTableIfMissing(project.GetpRootTable()->GetIDPtr(), "NEW_TAB", "CNoSuchClass").MP, nullptr);
    // Equal counts show that the refused calls did not even leave an object without a parent.
    EXPECT_EQ(project.GetObjectCount(), count);
    // An existing ID answers the object as it is, whatever the class asked.
    EXPECT_EQ(project.CreateTableIfMissing(project.GetpRootTable()->GetIDPtr(), "REGVALV_TAB", "CTableHM", "X").MP, regvalv);
    EXPECT_EQ(regvalv->GetRawName(), QString("Moved"));
}

namespace {
// A quick measurement stand-in: an object of the instrument module's class name.
class CTestQuickMeas : public CData {
public:
    CTestQuickMeas(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    // Differs from the key CTestQuickMeas under which the tests register this class, so the
    // factory entry of the reported name is not touched.
    QString GetClassName() const override { return QStringLiteral("CDS_HydroModX"); }
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new CTestQuickMeas(pDB, ID); }
};
} // namespace

TEST(CKelDatastruct, HasProjectDataOnlyForWhatIsWorthSaving)
{
    CClassFactory::Instance().Register("CTestQuickMeas", &CTestQuickMeas::NewObject);
    // Selections and data are separate answers: a module in PIPING_TAB is worth saving without
    // being a selection, while an object in SHUTOFF_TAB sets both. In LOGDATA_TAB and
    // QUICKMEAS_TAB the class of the object matters, so a plain CData there counts for nothing.
    struct Case {
        const char* name;
        const char* table;
        const char* className; // of the one object put into the table
        bool selections, data;
    } cases[] = {
        {"new project", nullptr, nullptr, false, false},
        {"a selection", "SHUTOFF_TAB", "CData", true, true},
        {"a module", "PIPING_TAB", "CData", false, true},
        {"a quick measurement", "QUICKMEAS_TAB", "CTestQuickMeas", false, true},
        {"another kind in the logged data", "LOGDATA_TAB", "CData", false, false},
        {"another kind in the quick measurements", "QUICKMEAS_TAB", "CData", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case keeps the object of an earlier case from making a later one
        // true, and lets the ID OBJ be used again.
        CKelDatastruct project;
        NewProject(project);
        if (c.table) {
            ASSERT_NE(MakeObject(project, project.GetTable(c.table), c.className, "OBJ"), nullptr);
        }
        EXPECT_EQ(project.HasSelections(), c.selections);
        EXPECT_EQ(project.HasProjectData(), c.data);
    }
    // A family-table ID held by an object that is no table counts as absent.
    CKelDatastruct odd;
    NewProject(odd);
    // The real table has to go first, since its ID must be free for the plain object made next.
    ASSERT_TRUE(odd.DeleteTree(odd.Get("SHUTOFF_TAB").MP, true));
    MakeObject(odd, odd.GetTable("SSEL_TABLE"), "CData", "SHUTOFF_TAB");
    EXPECT_FALSE(odd.HasSelections());
}

namespace {
// Counts the calls and numbers every quick measurement.
struct CountingHooks : CInstrumentHooks {
    // Installed for the lifetime of this object; the destructor sets null again so that the global
    // pointer does not outlive it.
    CountingHooks() { SetInstrumentHooks(this); }
    ~CountingHooks() override { SetInstrumentHooks(nullptr); }
    void NumberMeasuringData(CTableHM& table, CTable& tree) override
    {
        // Read during the call, which shows whether the counters had been reset before the hook
        // was reached.
        counters = {table.GetMeasDateCounter(), table.GetBalDateCounter()};
        trees.append(tree.GetID());
    }
    // The result tells the caller whether the number was used up. QM_B is offered 2 and returns
    // false, so QM_C is offered 2 again.
    bool NumberQuickMeasurement(CData& qm, int number) override
    {
        numbered.append(qm.GetID() + u'=' + QString::number(number));
        return qm.GetID() != QLatin1String("QM_B"); // QM_B already has its number
    }
    std::pair<int, int> counters{0, 0};
    QStringList trees, numbered;
};
} // namespace

TEST(CKelDatastruct, NumbersMeasuringDataAndQuickMeasurementsThroughTheInstrumentHooks)
{
    CClassFactory::Instance().Register("CTestQuickMeas", &CTestQuickMeas::NewObject);
    CKelDatastruct project;
    NewProject(project);
    CTable* quick = project.GetTable("QUICKMEAS_TAB");
    // Made out of order, while the numbering is expected in the order of the IDs: QM_A, QM_B,
    // QM_C.
    for (const char* id : {"QM_C", "QM_A", "QM_B"})
        MakeObject(project, quick, "CTestQuickMeas", id);
    // Its ID sorts before QM_A, so it would take number 1 if it were not passed over.
    MakeObject(project, quick, "CData", "QM_0"); // not a quick measurement
    // Without hooks nothing happens.
    project.NumberMeasuringData();
    project.NumberQuickMeasurements();

    CountingHooks hooks;
    auto* piping = dynamic_cast<CTableHM*>(project.Get("PIPING_TAB").MP);
    // Values other than 1 make the reset visible: the hook must see 1 and 1, not 7 and 9.
    piping->SetMeasDateCounter(7);
    piping->SetBalDateCounter(9);
    project.NumberMeasuringData();
    EXPECT_EQ(hooks.counters, std::make_pair(1, 1));
    EXPECT_EQ(hooks.trees, QStringList{"PIPING_TAB"});
    project.NumberQuickMeasurements();
    EXPECT_EQ(hooks.numbered, (QStringList{"QM_A=1", "QM_B=2", "QM_C=2"}));
}

TEST(CKelDatastruct, OnlyOlderFilesRefreshTheirBatchSelectionParameters)
{
    CKelDatastruct project;
    NewProject(project);
    ASSERT_TRUE(project.Get("PARAM_BATCHSEL").MP);
    // 4233 is the last version that is refreshed and 4234, below, the first that is not. An empty
    // version, as a new project has, counts as older.
    for (const char* version : {"4029", "4233", ""}) {
        project.SetVersion(version);
        EXPECT_TRUE(project.RefreshBatchSelParameters()) << version;
    }
    project.SetVersion("4234");
    EXPECT_FALSE(project.RefreshBatchSelParameters());
}
