/*
 * Builds and maintains the fixed table tree of a project database. The constant lists name each
 * table and record by ID and class, and CreateTableIfMissing walks through them, adding just what
 * is absent, so the same code serves a new project and a file just read. Init runs from the root
 * table to the technical defaults. Read loads the records, completes the tree, settles the pipe
 * series and then converts older contents, an order in which each step relies on the one before.
 * The remaining functions look into the finished tree by ID, to number records or to tell whether
 * the project holds data.
 */
#include "project/datastruct.h"

#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/table.h"
#include "project/batchselparameter.h"
#include "project/pipetable.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselpmaint.h"
#include "project/tablehm.h"
#include "project/techparam.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {
constexpr int kIdsPipesToImport = 24718;
constexpr int kIdsPipesInConflict = 24719;
// Files up to this version carry batch-selection parameters of an older form.
constexpr int kLastOldBatchSelVersion = 4233;

// One node of the project tree. The parent is not stored here: it is whatever table the creating
// loop passes in, so an entry's list decides where it ends up.
struct TreeEntry {
    const char* id;
    const char* className;
    const char* name; // null for records
};

// In creation order.
const TreeEntry kParamRecords[] = {
    {"PARAM_TECH", "CDS_TechnicalParameter", nullptr},
    {"PARAM_WC", "CDS_WaterCharacteristic", nullptr},
    {"PARAM_INDSEL", "CDS_IndSelParameter", nullptr},
    {"PARAM_BATCHSEL", "CDS_BatchSelParameter", nullptr},
    {"PARAM_PAGESETUP", "CDB_PageSetup", nullptr},
    {"PROJECT_REF", "CDS_ProjectRef", nullptr},
};
const TreeEntry kParamTable = {"PARAM_TABLE", "CTable", "Parameter Table"};
const TreeEntry kUserRef = {"USER_REF", "CDS_UserRef", nullptr};
// Taken by position, so PARAM_BATCHSEL must stay the fourth entry of kParamRecords; inserting a
// record before it would make this constant name another one.
const TreeEntry kBatchSel = kParamRecords[3];

const TreeEntry kProjTable = {"PROJ_TABLE", "CTable", "Project Table"};
const TreeEntry kProjRecords[] = {
    {"PERSIST_DATA", "CDS_PersistData", nullptr},
    {"PROJ_WC", "CDS_WaterCharacteristic", nullptr},
    {"GENERAL_PARAMS", "CDS_ProjectParams", nullptr},
    {"TMPSAVEDATA_TAB", "CTable", "Temporary saved data Table"},
    {"PIPING_TAB", "CTableHM", "Piping Table"},
    {"TMPHUB_TAB", "CTableHM", "Temporary Hub Table"},
    {"SELHUB_TAB", "CTableHM", "Selected Hub Table"},
    {"HUBCVTEMP_TAB", "CTable", "Temporary HUB CV Table"},
    {"LOGDATA_TAB", "CDS_LogTable", "Logged Data Table"},
};
const TreeEntry kTmpLogData = {"TMPLOGDATA_TAB", "CDS_LogTable", "Temporary Logged Data Table"}; // in LOGDATA_TAB
const TreeEntry kProjTablesAfter[] = {
    {"WC_TAB", "CTable", "Water char table QM"},
    {"QUICKMEAS_TAB", "CDS_QMTable", "Quick Measurement Table"},
};

const TreeEntry kSselTable = {"SSEL_TABLE", "CTable", "Single Selection Table"};
const TreeEntry kSselTables[] = {
    {"REGVALV_TAB", "CTable", "Balancing Valve Table"},
    {"DPCONTR_TAB", "CTable", "DpC Table"},
    {"DPCBCVALVE_TAB", "CTable", "DpC and B&C valve Table"},
    {"CTRLVALVE_TAB", "CTable", "Control Valve Table"},
    {"SHUTOFF_TAB", "CTable", "Shut-off Table"},
    {"PARTDEF_TAB", "CTable", "Partially defined obj Table"},
    {"RADSET_TAB", "CTable", "Radiator Set Table"},
    {"AIRVENTSEP_TAB", "CTable", "Air vent & Separator Table"},
    {"PRESSMAINT_TAB", "CTable", "Pressure Maintenance Product Table"},
};
const TreeEntry kClipboardTable = {"CLIPBOARD_TABLE", "CTable", "Clipboard Table"};

// A null pointer becomes a null QString, not merely an empty one; CreateTableIfMissing tests
// isNull() to decide whether to set a name.
QString Text(const char* s) { return s ? QString::fromLatin1(s) : QString(); }

// Leading decimal digits of a version text; 0 without any.
int VersionNumber(const QString& text)
{
    int v = 0;
    for (QChar c : text) {
        // The limit is tested before multiplying, so the largest result is 100000000 * 10 + 9 =
        // 1000000009, which still fits an int. "4029" gives 4, 40, 402, 4029; "4030b" stops at the
        // letter with 4030.
        if (c < u'0' || c > u'9' || v > 100000000)
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
} // namespace

const QStringList& CKelDatastruct::FamilyTables()
{
    static const QStringList tables = {
        QStringLiteral("REGVALV_TAB"), QStringLiteral("DPCONTR_TAB"),    QStringLiteral("RADSET_TAB"),
        QStringLiteral("PARTDEF_TAB"), QStringLiteral("CTRLVALVE_TAB"),  QStringLiteral("AIRVENTSEP_TAB"),
        QStringLiteral("PRESSMAINT_TAB"), QStringLiteral("DPCBCVALVE_TAB"), QStringLiteral("SHUTOFF_TAB"),
    };
    return tables;
}

void CKelDatastruct::NumberNewSelections(const QString& className, const QString& tableID)
{
    // Three classes lead to CTRLVALVE_TAB, so their selections share one series of row numbers. A
    // given table ID takes precedence over this map.
    static const QHash<QString, QString> tables = {
        {QStringLiteral("CDS_SSelBv"), QStringLiteral("REGVALV_TAB")},
        {QStringLiteral("CDS_SSelDpC"), QStringLiteral("DPCONTR_TAB")},
        {QStringLiteral("CDS_SSelBCv"), QStringLiteral("CTRLVALVE_TAB")},
        {QStringLiteral("CDS_SSelCv"), QStringLiteral("CTRLVALVE_TAB")},
        {QStringLiteral("CDS_SSelPICv"), QStringLiteral("CTRLVALVE_TAB")},
        {QStringLiteral("CDS_SSelRadSet"), QStringLiteral("RADSET_TAB")},
        {QStringLiteral("CDS_SSelAirVentSeparator"), QStringLiteral("AIRVENTSEP_TAB")},
        {QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PRESSMAINT_TAB")},
        {QStringLiteral("CDS_SSelDpCBCV"), QStringLiteral("DPCBCVALVE_TAB")},
        {QStringLiteral("CDS_SSelSv"), QStringLiteral("SHUTOFF_TAB")},
    };
    CTable* pTable = GetTable(tableID.isEmpty() ? tables.value(className) : tableID);
    if (!pTable)
        return;
    // Only the selections of the product lists are numbered: directly selected actuators and
    // accessories share CTRLVALVE_TAB but keep no row.
    auto infosOf = [](CData* p) {
        const bool numbered = dynamic_cast<CDS_SelProd*>(p) || dynamic_cast<CDS_SSelPMaint*>(p);
        return numbered ? dynamic_cast<CSelectedInfos*>(p->GetpSelectedInfos()) : nullptr;
    };
    // The highest number has to be known before the first one is given out, hence two walks. Rows
    // 3, 0, 5, 0 become 3, 6, 5, 7: gaps are not filled and existing numbers stay. With no
    // numbered row the count starts at 1.
    int highest = 0;
    for (IDPTR ref = pTable->GetFirst(); ref.MP; ref = pTable->GetNext())
        if (CSelectedInfos* infos = infosOf(ref.MP))
            highest = std::max(highest, infos->GetRowIndex());
    int counter = highest + 1;
    for (IDPTR ref = pTable->GetFirst(); ref.MP; ref = pTable->GetNext()) {
        CSelectedInfos* infos = infosOf(ref.MP);
        if (infos && infos->GetRowIndex() == 0)
            infos->SetRowIndex(counter++);
    }
}

CKelDatastruct::CKelDatastruct()
{
    m_bProjectDatabase = true;
    SetVersion(QStringLiteral("4030"));
}

CTable* CKelDatastruct::GetTable(const QString& ID) const
{
    CData* p = Get(ID).MP;
    return p && p->IsTable() ? dynamic_cast<CTable*>(p) : nullptr;
}

IDPTR CDatastruct::CreateTableIfMissing(const IDPTR& parent, const QString& ID, const QString& className,
                                        const QString& name)
{
    if (ID.isEmpty())
        return _NULL_IDPTR;
    // Only the ID is compared, so an existing object is returned even if its class differs from
    // className. When such an object is later passed as a parent and is no table, creation beneath
    // it ends with _NULL_IDPTR.
    const IDPTR& existing = Get(ID);
    if (existing.MP)
        return existing;
    CTable* table = parent.MP && parent.MP->IsTable() ? dynamic_cast<CTable*>(parent.MP) : nullptr;
    if (!table)
        return _NULL_IDPTR;
    IDPTR ref;
    if (!CreateObject(ref, className, ID))
        return _NULL_IDPTR;
    if (!name.isNull()) {
        if (auto* t = dynamic_cast<CTable*>(ref.MP))
            t->SetName(name);
    }
    // The object already exists in the database at this point, so a refused insertion has to
    // delete it again; otherwise it would remain under its ID without a parent, and the next call
    // would return it as existing.
    if (!table->Insert(ref, true)) {
        DeleteObject(ref, true);
        return _NULL_IDPTR;
    }
    return Get(ID);
}

bool CKelDatastruct::Init()
{
    if (!CDataBase::Init())
        return false;
    // A new project names no pipe at all.
    m_bMissingPipeSeries = false;
    m_bComputeAll = false;
    auto create = [this](const IDPTR& parent, const TreeEntry& e) {
        return CreateTableIfMissing(parent, Text(e.id), Text(e.className), Text(e.name));
    };
    // If the parameter table could not be made, this is a null reference and each record creation
    // below returns without effect.
    const IDPTR params = create(GetpRootTable()->GetIDPtr(), kParamTable);
    for (const TreeEntry& e : kParamRecords)
        create(params, e);
    // Must follow the loop that creates PROJECT_REF. The cast gives null when the record is
    // absent, and the title is then left out.
    if (auto* ref = dynamic_cast<CDB_MultiString*>(Get(QStringLiteral("PROJECT_REF")).MP))
        ref->ReplaceString(0, AppServices().LoadLocalizedString(kIdsUntitledProject));
    create(params, kUserRef);
    // Also asks for PARAM_BATCHSEL, which the loop above has normally created already; the second
    // request just finds it.
    CreateProjectTables();
    SetTechParamDefaults();
    return true;
}

void CKelDatastruct::CreateProjectTables()
{
    CTable* root = GetpRootTable();
    if (!root)
        return;
    auto create = [this](const IDPTR& parent, const TreeEntry& e) {
        return CreateTableIfMissing(parent, Text(e.id), Text(e.className), Text(e.name));
    };
    const IDPTR proj = create(root->GetIDPtr(), kProjTable);
    for (const TreeEntry& e : kProjRecords)
        create(proj, e);
    // Its parent LOGDATA_TAB comes from the loop just above, so this cannot move before it.
    create(Get(QStringLiteral("LOGDATA_TAB")), kTmpLogData);
    for (const TreeEntry& e : kProjTablesAfter)
        create(proj, e);
    const IDPTR ssel = create(root->GetIDPtr(), kSselTable);
    for (const TreeEntry& e : kSselTables)
        create(ssel, e);
    create(root->GetIDPtr(), kClipboardTable);
    // The parameter table is looked up, not created. This adds PARAM_BATCHSEL to a file read
    // without it; if there is no parameter table, nothing is added.
    const IDPTR& params = Get(Text(kParamTable.id));
    if (params.MP)
        create(params, kBatchSel);
}

bool CKelDatastruct::Write(CBinOStream& out)
{
    WriteSignature(out, kFileVersion);
    WriteHeader(out);
    WriteObjects(out);
    return !out.Fail();
}

bool CKelDatastruct::Read(CBinIStream& in)
{
    // The flag is raised by this file's pipe readers only; a failed read gives the old one back.
    const bool missingBefore = m_bMissingPipeSeries;
    m_bMissingPipeSeries = false;
    if (!CDataBase::Read(in)) {
        m_bMissingPipeSeries = missingBefore;
        return false;
    }
    m_bComputeAll = false;
    // Needed before the conversion, which moves older records into tables such as CTRLVALVE_TAB
    // and WC_TAB and inserts nothing where the table is absent.
    CreateProjectTables();
    ReadPipeSeries();
    // After the pipe series: the older selections find their pipes in the user's series.
    ConvertOlderContents(VersionNumber(GetVersion()));
    return true;
}

void CKelDatastruct::ReadPipeSeries()
{
    // Without a PIPE_TAB from the file there is nothing to import or delete, and the
    // missing-series flag keeps its value.
    if (!GetPipeTable(this, false))
        return;
    CDataBase* user = GetUserPipeDatabase();
    if (m_bMissingPipeSeries && user) {
        const bool conflict = HasConflictingIDs(user, this);
        CAppServices& app = AppServices();
        // A conflict skips the question, since importing is then no option. Only a conflict-free
        // series answered with Yes enters the user database for good; No and a conflict both lead
        // to the branch below.
        if (!conflict && app.MessageBoxById(kIdsPipesToImport, MB_YESNO | MB_ICONWARNING) == IDYES) {
            CopyPipeTable(user, this, false);
        } else {
            if (conflict)
                app.MessageBoxById(kIdsPipesInConflict, MB_OK | MB_ICONINFORMATION);
            // For this run only: the catalogue's series and the project's in place of the user's.
            DeletePipeTable(user);
            // The user's table was deleted just before, so the catalogue's series are put in first
            // and the project's are added to them.
            CopyPipeTable(user, GetCatalogueDatabase(), false);
            CopyPipeTable(user, this, false);
            app.SetOwnPipesFlag(false);
        }
        m_bMissingPipeSeries = false;
    }
    // Reached also when no pipe was missing: the project does not keep the file's pipe table after
    // reading.
    DeletePipeTable(this);
}

bool CKelDatastruct::HasSelections()
{
    for (const QString& id : FamilyTables()) {
        CTable* t = GetTable(id);
        if (t && t->HasChildOfClass())
            return true;
    }
    return false;
}

bool CKelDatastruct::HasProjectData()
{
    if (HasSelections())
        return true;
    CTable* piping = GetTable(QStringLiteral("PIPING_TAB"));
    if (!piping)
        return false;
    if (piping->HasChildOfClass())
        return true;
    CTable* logged = GetTable(QStringLiteral("LOGDATA_TAB"));
    if (!logged)
        return false;
    // The classes are named because LOGDATA_TAB has TMPLOGDATA_TAB as a child; asking for just any
    // child would report data in an empty project.
    if (logged->HasChildOfClass(QStringLiteral("CDS_LoggedData")) || logged->HasChildOfClass(QStringLiteral("CDS_LogDataX")))
        return true;
    CTable* hubs = GetTable(QStringLiteral("SELHUB_TAB"));
    if (!hubs)
        return false;
    if (hubs->HasChildOfClass(QStringLiteral("CDS_HmHub")))
        return true;
    CTable* quick = GetTable(QStringLiteral("QUICKMEAS_TAB"));
    return quick && quick->HasChildOfClass(QStringLiteral("CDS_HydroModX"));
}

bool CKelDatastruct::RefreshBatchSelParameters()
{
    auto* batch = dynamic_cast<CDS_BatchSelParameter*>(Get(Text(kBatchSel.id)).MP);
    // Version 4233 still refreshes, 4234 does not. A version text without leading digits counts as
    // 0 and therefore as old.
    if (VersionNumber(GetVersion()) > kLastOldBatchSelVersion || !batch)
        return false;
    batch->RefreshFromRegistry();
    return true;
}

void CKelDatastruct::NumberMeasuringData()
{
    auto* piping = dynamic_cast<CTableHM*>(Get(QStringLiteral("PIPING_TAB")).MP);
    if (!piping)
        return;
    // Both counters go back to 1 first, so the numbering does not continue from an earlier run.
    piping->SetMeasDateCounter(1);
    piping->SetBalDateCounter(1);
    piping->NumberMeasuringData(piping);
}

void CKelDatastruct::NumberQuickMeasurements()
{
    CTable* quick = GetTable(QStringLiteral("QUICKMEAS_TAB"));
    if (!quick)
        return;
    // The children are collected first, so that no numbering call runs in the middle of the
    // table's GetFirst/GetNext walk.
    std::vector<CData*> children;
    for (const IDPTR* p = &quick->GetFirst(QStringLiteral("CDS_HydroModX")); p->MP; p = &quick->GetNext())
        children.push_back(p->MP);
    int counter = 1;
    for (CData* qm : children) {
        // The counter moves on only when the hook reports success, so a measurement it turns down
        // uses up no number.
        if (InstrumentHooks().NumberQuickMeasurement(*qm, counter))
            ++counter;
    }
}

namespace {
struct SPinnedTechParams {
    CDataBase* pDB = nullptr;
    CDS_TechnicalParameter* pParams = nullptr;
};
// One pin per thread: a pass started on one thread leaves lookups on the others unchanged.
thread_local SPinnedTechParams tPinnedTechParams;

CDS_TechnicalParameter* LookUpTechParams(CDataBase* pDB)
{
    return pDB ? dynamic_cast<CDS_TechnicalParameter*>(pDB->Get(QStringLiteral("PARAM_TECH")).MP) : nullptr;
}
} // namespace

CDS_TechnicalParameter* CKelDatastruct::GetpTechParams(CDataBase* pDB)
{
    // The null test is needed because an unpinned thread holds a null pDB, which would otherwise
    // match. A pinned null result is returned as it is, without another search.
    if (pDB && pDB == tPinnedTechParams.pDB)
        return tPinnedTechParams.pParams;
    return LookUpTechParams(pDB);
}

// Saves the pin in force before replacing it. With a pass for database A and an inner one for B,
// lookups in A go back to the ordinary search until the inner pass ends, then A is pinned again.
CKelDatastruct::CTechParamsPass::CTechParamsPass(CDataBase* pDB)
    : m_pPreviousDB(tPinnedTechParams.pDB), m_pPrevious(tPinnedTechParams.pParams)
{
    // Searches directly instead of through GetpTechParams, so a nested pass on the same database
    // gets a fresh result, not the outer pass's pointer.
    tPinnedTechParams = {pDB, LookUpTechParams(pDB)};
}

// Restoring is right only if passes end in reverse order of their start and on the thread that
// began them, as local objects do.
CKelDatastruct::CTechParamsPass::~CTechParamsPass() { tPinnedTechParams = {m_pPreviousDB, m_pPrevious}; }
