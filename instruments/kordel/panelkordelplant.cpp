/*
 * Offers the received plants for choice and brings the ticked one into the project by merging or
 * replacing. The rows come from plant records in TMPSAVEDATA_TAB, and a plant record names by ID
 * the table of its module records. Finish merges when the plant bears the project's name and
 * module numbers were already given out; otherwise, after a question, it empties the wizard's
 * tables and builds them anew. A merge is tried on a working copy before it touches the real
 * table. Both ways use FillModule to turn text fields into circuit values, and treatment marks to
 * steer the clean-up afterwards.
 */
#include "instruments/kordel/panelkordelplant.h"

#include "app/mainframe.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/hmpastedialog.h"
#include "project/legacysel.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "instruments/kordel/kordelproject.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/panelkordel3.h"
#include "instruments/kordel/wizardkordel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <cmath>
#include <ctime>

namespace {
constexpr int kPlInstruction = 22187;
// Each pair is a heading's string ID and the column's share of the list width in per cent; the
// shares add up to 100.
constexpr int kPlColumns[3][2] = {{22188, 40}, {22189, 30}, {22190, 30}};
constexpr int kPlStampPattern = 22119;
constexpr int kPlReplace = 22193;
constexpr int kPlNoneTicked = 22195;
constexpr int kPlMergeFailed = 22196;
constexpr int kIdsImpossibleFluid = 26760;
constexpr int kPlStatePicture = 647;
constexpr int kMaxModuleName = 63;
// A parent module whose name starts with this prefix is a pseudo module: it stands for a valve
// belonging to the module or circuit named after the prefix.
const QString kPartnerPrefix = QStringLiteral("PV_");

// The row does not own the record. The pointer comes from TMPSAVEDATA_TAB and must not be used
// after ClearTmpSaveData.
CDB_MultiString* RecordOf(const QTreeWidgetItem* item)
{
    return static_cast<CDB_MultiString*>(item->data(0, Qt::UserRole).value<void*>());
}

bool IsPartner(const QString& name)
{
    return name.startsWith(kPartnerPrefix);
}

// A module the last merge found no record of (a parent found by name keeps that mark too).
bool IsPcOnly(const CDS_HydroMod* hm)
{
    return hm->GetTreatment() == CDS_HydroMod::ett_None || hm->GetTreatment() == CDS_HydroMod::ett_Delete;
}

CDS_HydroMod* AsCircuit(CData* p)
{
    return dynamic_cast<CDS_HydroMod*>(p);
}

// A received value in the base unit: flow from m3/h, Dp from bar; false when it does not read.
bool ReadFlow(const QString& text, double& value)
{
    double v = 0;
    if (!ReadKordelNumber(text, v))
        return false;
    // The factor 1/3600 takes m3/h to m3/s, so 36 m3/h corresponds to 0.01 m3/s. The output is
    // written on success alone, and callers keep their default otherwise.
    value = KordelToBase(PHYS_FLOW, 1, v, 1.0 / 3600.0);
    return true;
}

bool ReadDp(const QString& text, double& value)
{
    double v = 0;
    if (!ReadKordelNumber(text, v))
        return false;
    // One bar is 1e5 Pa, so a reading of 0.2 bar corresponds to 20000 Pa.
    value = KordelToBase(PHYS_DIFFPRESS, 2, v, 1e5);
    return true;
}

// |new - current| / new (the plain difference for a new value of 0) above 0.001.
bool Differs(double now, double current)
{
    const double d = std::abs(now - current);
    // The relative test absorbs rounding in the transferred text: 50 against 50.04 gives 0.0008
    // and counts as equal, 50 against 50.1 gives 0.002 and counts as different. A new value of 0
    // cannot be divided by, so the plain difference is used there.
    return (now != 0 ? d / std::abs(now) : d) > 0.001;
}

// Two characters after position as a number; -1 when they are none.
int TwoDigits(const QString& text, qsizetype at)
{
    int v = 0;
    // A negative position is answered with -1 as well, so a separator that was not found cannot
    // turn into a valid number.
    return at >= 0 && ReadKordelInt(text.mid(at, 2), v) ? v : -1;
}

// The first module of the branch named like the text (A-Z without case), the excluded module and
// its own branch left out.
CDS_HydroMod* FindOutside(CTable* table, const QString& name, const CHydroModBase* excluded)
{
    for (CHydroModBase* hm : KordelModulesOf(table)) {
        if (hm == excluded)
            continue;
        auto* dm = dynamic_cast<CDS_HydroMod*>(hm);
        if (dm && KordelTrimRight(dm->GetHMName()).compare(name, Qt::CaseInsensitive) == 0)
            return dm;
        if (hm->IsaModule()) {
            if (CDS_HydroMod* found = FindOutside(dynamic_cast<CTable*>(hm), name, excluded))
                return found;
        }
    }
    return nullptr;
}

// The instrument's measurements of the circuit's last record onto the target's last record.
void CopyMeasurements(const CDS_HydroMod* from, CDS_HydroMod* to)
{
    const CDS_HydroMod::CMeasData* m = from->FindLastMeasData();
    if (!m)
        return;
    CDS_HydroMod::CMeasData* t = to->FindLastMeasData();
    // A target without any measurement record gets a new one; otherwise its last record is
    // overwritten.
    if (!t)
        t = to->CreateMeasData();
    t->m_dKelBalOpening_1 = m->m_dKelBalOpening_1;
    t->m_dKelBalMeasDp_1 = m->m_dKelBalMeasDp_1;
    t->m_dKelBalMeasDp_2 = m->m_dKelBalMeasDp_2;
    t->m_dKelBalOpeningResult = m->m_dKelBalOpeningResult;
    t->m_DpPVKelBal = m->m_DpPVKelBal;
    t->m_qf = m->m_qf;
    t->m_qKelBal1 = m->m_qKelBal1;
    t->m_dMeasDp = m->m_dMeasDp;
    t->m_dDesignQ = m->m_dDesignQ;
    // The type bits are added to those the target already has, so kinds of measurement noted there
    // earlier stay marked.
    t->m_QMType |= m->m_QMType;
}

// Moves made without the paste dialog: the import nests modules by their names on its own.
class CNoPasteDialog {
public:
    CNoPasteDialog() : m_pSaved(GetPasteHMDialog()) { SetPasteHMDialog(nullptr); }
    ~CNoPasteDialog() { SetPasteHMDialog(m_pSaved); }
    CNoPasteDialog(const CNoPasteDialog&) = delete;
    CNoPasteDialog& operator=(const CNoPasteDialog&) = delete;

private:
    CPasteHMDialog* m_pSaved;
};

} // namespace

// The project is read from the wizard once, here. ImportSelectedPlant returns early when it is
// null, so the merge and import methods it calls use m_pProject without testing it.
CPanelKordelPlant::CPanelKordelPlant(CWizardKordel* wizard)
    : CDlgWizard(IDD, wizard), m_pWizard(wizard), m_pProject(wizard->GetProject())
{
}

bool CPanelKordelPlant::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_pInfo = new QPlainTextEdit(this);
    m_pInfo->setProperty("controlId", int(IDC_INFO_PLANT));
    m_pInfo->setReadOnly(true);
    m_pInfo->setMaximumHeight(60);
    QPalette pal = m_pInfo->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_pInfo->setPalette(pal);
    m_pList = new QTreeWidget(this);
    m_pList->setProperty("controlId", int(IDC_LIST));
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(3);
    QStringList headers;
    for (const auto& c : kPlColumns)
        headers << AppServices().LoadLocalizedString(c[0]);
    m_pList->setHeaderLabels(headers);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UseKordelStatePicture(m_pList, kPlStatePicture);
    QList<int> percents;
    for (const auto& c : kPlColumns)
        percents << c[1];
    m_pColumns = new CKordelColumnFitter(m_pList, percents);
    // The handler also hears the ticks that the code sets, so m_bFilling has to be on while the
    // rows are built.
    connect(m_pList, &QTreeWidget::itemChanged, this, &CPanelKordelPlant::OnItemChanged);
    layout->addWidget(m_pInfo);
    layout->addWidget(m_pList, 1);
    return true;
}

void CPanelKordelPlant::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(400, 400);
    maximum = QSize();
}

int CPanelKordelPlant::GetButtons()
{
    const CPanelKordel2* jobs = m_pWizard->GetPanel2();
    // With loggings still to be shown, the user has to go on with Next, so Finish is offered but
    // disabled. The frame is asked for on each call and may be null.
    if (jobs->m_bGetPlant && jobs->m_bGetLogs) {
        if (CWizardManager* frame = GetWizardManager())
            frame->DisableButtons(WIZ_FINISH);
        return WIZ_FINISH | WIZ_NEXT;
    }
    return WIZ_FINISH;
}

int CPanelKordelPlant::GetFinishTextID()
{
    const CPanelKordel2* jobs = m_pWizard->GetPanel2();
    return jobs->m_bGetPlant && !jobs->m_bGetLogs ? 22069 : 22070;
}

// Builds the display time from a date in the order year.month.day and a time hour:minute:second.
// Anything missing, unreadable or out of range gives "-" instead of a partly filled stamp.
QString CPanelKordelPlant::PlantStamp(const QString& date, const QString& time)
{
    const qsizetype dot1 = date.indexOf(u'.');
    const qsizetype dot2 = dot1 < 0 ? -1 : date.indexOf(u'.', dot1 + 1);
    const qsizetype colon1 = time.indexOf(u':');
    const qsizetype colon2 = colon1 < 0 ? -1 : time.indexOf(u':', colon1 + 1);
    int year = 0, hour = -1;
    if (dot2 < 0 || colon2 < 0 || !ReadKordelInt(date.left(dot1), year) || !ReadKordelInt(time.left(colon1), hour))
        return QStringLiteral("-");
    const int month = TwoDigits(date, dot1 + 1), day = TwoDigits(date, dot2 + 1);
    // For "08:15:30" the colons are at 2 and 5, so the minute is read from position 3 and the
    // second from position 6.
    const int minute = TwoDigits(time, colon1 + 1), second = TwoDigits(time, colon2 + 1);
    if (year < 2002 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59)
        return QStringLiteral("-");
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, hence the two subtractions.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    char buf[64];
    const QByteArray pattern = AppServices().LoadLocalizedString(kPlStampPattern).toUtf8();
    const size_t n = std::strftime(buf, sizeof buf, pattern.constData(), &tm);
    // strftime returns 0 when the text does not fit into the buffer, and its content is then
    // undefined, so the dash is shown.
    return n ? QString::fromUtf8(buf, int(n)) : QStringLiteral("-");
}

// Returns 0 for "no number", which callers use to recognise a module that has none yet. The upper
// limit of 65534 leaves room for the highest number plus one in a quint16.
int CPanelKordelPlant::ReadUid(const QString& text)
{
    int v = 0;
    return ReadKordelInt(text, v) && v >= 1 && v <= 65534 ? v : 0;
}

// Field 0 of a plant record is the ID of its module table inside TMPSAVEDATA_TAB. The result is
// null when the field is empty or the ID leads to no table, and ModuleRecords then gives an empty
// list.
CTable* CPanelKordelPlant::ModuleTable(CDB_MultiString* plant) const
{
    CTable* tmp = m_pProject ? m_pProject->GetTable(QStringLiteral("TMPSAVEDATA_TAB")) : nullptr;
    const QString id = plant->GetString(0);
    return tmp && !id.isEmpty() ? dynamic_cast<CTable*>(tmp->Get(id)) : nullptr;
}

QList<CDB_MultiString*> CPanelKordelPlant::ModuleRecords(CDB_MultiString* plant) const
{
    QList<CDB_MultiString*> records;
    if (CTable* modules = ModuleTable(plant)) {
        for (IDPTR p = modules->GetFirst(); p.MP; p = modules->GetNext()) {
            if (auto* r = dynamic_cast<CDB_MultiString*>(p.MP))
                records << r;
        }
    }
    return records;
}

bool CPanelKordelPlant::OnActivate()
{
    // Without the plant job on panel 2 there is nothing to choose, so the activation is declined
    // before the list is touched.
    if (!m_pWizard->GetPanel2()->m_bGetPlant)
        return false;
    m_bFilling = true;
    m_pList->clear();
    m_pInfo->setPlainText(KordelText(kPlInstruction));
    CTable* tmp = m_pProject ? m_pProject->GetTable(QStringLiteral("TMPSAVEDATA_TAB")) : nullptr;
    QList<CDB_MultiString*> plants;
    for (IDPTR p = tmp ? tmp->GetFirst() : IDPTR(); p.MP; p = tmp->GetNext()) {
        if (auto* r = dynamic_cast<CDB_MultiString*>(p.MP))
            plants << r;
    }
    for (CDB_MultiString* plant : plants) {
        auto* item = new QTreeWidgetItem;
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setText(0, plant->GetString(2));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(plant));
        CTable* modules = ModuleTable(plant);
        item->setText(1, QString::number(modules ? modules->GetItemCount() : 0));
        item->setText(2, PlantStamp(plant->GetString(3), plant->GetString(4)));
        // Rows start unticked because an import can replace the project's modules; the user has to
        // pick a plant deliberately.
        item->setCheckState(0, Qt::Unchecked);
        m_pList->insertTopLevelItem(0, item); // the last in ID order on top
    }
    m_pColumns->Fit();
    m_pColumns->WidenWindowToFit();
    m_bFilling = false;
    return true;
}

bool CPanelKordelPlant::OnActivated()
{
    CDlgWizard::OnActivated();
    m_pList->setFocus();
    return true;
}

void CPanelKordelPlant::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_bFilling || column != 0 || item->checkState(0) != Qt::Checked)
        return;
    // At most one plant is ticked.
    m_bFilling = true;
    // Unticking another row emits itemChanged again; m_bFilling, set just above, makes those
    // nested calls return at once.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        if (m_pList->topLevelItem(i) != item)
            m_pList->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    m_bFilling = false;
}

CDB_MultiString* CPanelKordelPlant::TickedPlant() const
{
    CDB_MultiString* ticked = nullptr;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        if (m_pList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked = RecordOf(m_pList->topLevelItem(i));
    }
    return ticked;
}

int CPanelKordelPlant::OnFinish()
{
    // The import runs once per activation. After it succeeds the temporary records are gone and
    // the rows point at nothing valid, so a further call must not reach them.
    if (!m_bActive)
        return 1;
    if (CMainFrame* frame = GetMainFrame())
        frame->SetHMCalcModeFlag(false);
    else
        AppServices().SetCircuitCalcMode(false);
    if (ImportSelectedPlant() == 1) {
        m_bActive = false;
        return 1;
    }
    m_pList->setFocus();
    return 0;
}

// Returns 1 when the wizard may go on and 0 when the user backed out of a question and should stay
// on the panel. An empty list or a missing project also gives 1, as there is nothing to import.
int CPanelKordelPlant::ImportSelectedPlant()
{
    if (m_pList->topLevelItemCount() == 0 || !m_pProject)
        return 1;
    CDB_MultiString* plant = TickedPlant();
    if (!plant) {
        if (KordelMessage(kPlNoneTicked, MB_YESNO | MB_ICONWARNING) != IDYES)
            return 0;
        // Going on without a plant discards everything received, which is what the user has just
        // confirmed.
        m_pWizard->GetPanel3()->ClearTmpSaveData();
        m_pProject->Modified();
        return 1;
    }
    const QString name = plant->GetString(2);
    const QString project = KordelProjectName(m_pProject);
    const CDS_ProjectParams* params = m_pProject->GetpPrjParams();
    // Merging relies on module numbers shared by both sides. A next number of 1 means none has
    // been given out, so there is nothing to match and the plant replaces the content even under
    // the same name.
    if (name == project && params && params->GetNextModuleUid() > 1) {
        const CWaitCursor wait;
        for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
            // Tables are merged independently: one that does not fit is reported and keeps its
            // modules, and the loop goes on with the next.
            if (entry.table && !MergeTable(plant, entry.table))
                KordelMessage(kPlMergeFailed, MB_OK | MB_ICONWARNING);
        }
    } else {
        if (KordelMessage(kPlReplace, MB_OKCANCEL | MB_ICONWARNING, project, name) != IDOK)
            return 0;
        const CWaitCursor wait;
        for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
            // The tables are emptied before the import, because ImportPlant looks up parents by
            // name and would otherwise hang received circuits under old modules.
            if (entry.table)
                m_pProject->DeleteHMChildren(entry.table);
        }
        ImportPlant(plant);
    }
    // This has to come after the import, since plant and its module records live in the table
    // being cleared.
    m_pWizard->GetPanel3()->ClearTmpSaveData();
    m_pProject->Modified();
    return 1;
}

bool CPanelKordelPlant::MergeTable(CDB_MultiString* plant, CTable* t)
{
    // The merge is tried on a working copy so that a plant that does not fit leaves the table as
    // it was; when it fits it runs again on the table itself, whose circuits keep what a copy
    // does not carry (their measurements and components).
    CDS_ProjectParams* params = m_pProject->GetpPrjParams();
    // The trial run takes numbers for the modules it creates. Putting the counter back afterwards
    // lets the real run give out the same numbers and test the records against the same limit.
    const quint16 nextUid = params->GetNextModuleUid();
    CTable* projTable = m_pProject->GetTable(QStringLiteral("PROJ_TABLE"));
    IDPTR copy;
    if (!projTable || !m_pProject->CreateObject(copy, QStringLiteral("CTable"), QStringLiteral("TMPPIPING_TAB")))
        return false;
    projTable->Insert(copy, true);
    auto* w = static_cast<CTable*>(copy.MP);
    m_pProject->CopyModuleTree(t, w, false);
    bool failed = false;
    // The copy w is what gets changed, while t still tells which records belong here, because
    // GetTableForUid knows the wizard's own tables and not the copy.
    MergePlant(plant, w, failed, t);
    m_pProject->DeleteHMChildren(w);
    projTable->Remove(copy);
    m_pProject->DeleteObject(copy, true);
    params->SetNextModuleUid(nextUid);
    if (failed)
        return false;
    MergePlant(plant, t, failed, t);
    // Deletion comes before the position check, so a module that is about to go neither holds a
    // position nor gets a new one.
    RemoveDeletedModules(t);
    MovePcModulesOffTakenPositions(t);
    // In calculation mode new modules and changed valves affect the results, so the installation
    // is computed again once the structure is final.
    if (m_pProject->HasHydroModWithFlag() == 1)
        m_pProject->ComputeAllInstallation();
    return !failed;
}

// The project is marked as modified just when the name really changes. A merge passes notify as
// false, as it runs for a plant that already has the project's name.
void CPanelKordelPlant::SetProjectName(const QString& name, bool notify)
{
    if (auto* ref = dynamic_cast<CDB_MultiString*>(m_pProject->Get(QStringLiteral("PROJECT_REF")).MP)) {
        if (ref->GetString(0) != name) {
            ref->SetString(0, name);
            m_pProject->Modified();
        }
    }
    if (!notify)
        return;
    if (CMainFrame* frame = GetMainFrame())
        SendMessageToDescendants(frame, WM_USER_PROJECTREFCHANGE);
}

// The new module is already inserted in its owner when it is returned, so the caller fills it in
// place. A null owner gives null before any object is created, and callers have to test for it.
CDS_HydroMod* CPanelKordelPlant::NewModule(CTable* owner)
{
    IDPTR ref;
    if (!owner || !m_pProject->CreateObject(ref, QStringLiteral("CDS_HydroMod")))
        return nullptr;
    owner->Insert(ref, true);
    return AsCircuit(ref.MP);
}

bool CPanelKordelPlant::IsCalculationMode() const
{
    return m_pProject->HasHydroModWithFlag() == 1;
}

void CPanelKordelPlant::ImportPlant(CDB_MultiString* plant)
{
    SetProjectName(KordelTrimRight(plant->GetString(2)), true);
    ApplyPlantFluid(plant);
    CDS_ProjectParams* params = m_pProject->GetpPrjParams();
    const QList<CDB_MultiString*> records = ModuleRecords(plant);
    // Finds the highest number used by the plant plus one: with 3, 7 and 5 it goes 1, 4, 8 and
    // stays 8. The counter must be set before the loop below, where circuits without a number draw
    // from it.
    quint16 next = 1;
    for (CDB_MultiString* m : records) {
        const int n = ReadUid(m->GetString(2));
        if (n >= next)
            next = quint16(n + 1);
    }
    if (params)
        params->SetNextModuleUid(next);
    QString previous;
    bool first = true;
    CDS_HydroMod* parent = nullptr;
    int created = 0;
    for (CDB_MultiString* m : records) {
        const int uid = ReadUid(m->GetString(2));
        CTable* t = m_pWizard->GetTableForUid(uid);
        const QString name = KordelTrimRight(m->GetString(1));
        // Consecutive records with the same parent name share one parent, so a lookup is needed
        // just where the name changes. A record with an empty name keeps the parent found before
        // it.
        if (!name.isEmpty() && (first || name != previous)) {
            parent = AsCircuit(m_pProject->FindHydroMod(name, t, nullptr, 0));
            if (!parent && (parent = NewModule(t))) {
                parent->SetHMName(name.left(kMaxModuleName));
                parent->SetLevel(0);
                parent->SetPos(++created);
                parent->SetModule(true);
                parent->SetTreatment(CDS_HydroMod::ett_Added);
            }
        }
        previous = name;
        first = false;
        // A circuit before any parent module goes to the top level of its table, placed among
        // the parent modules.
        if (CDS_HydroMod* circuit = NewModule(parent ? static_cast<CTable*>(parent) : t)) {
            FillModule(m, circuit, true, uid);
            circuit->SetTreatment(CDS_HydroMod::ett_Added);
            // This replaces the position FillModule read from the record. Parents and parentless
            // circuits share one counter, so they are numbered in the order in which they arrive.
            if (!parent)
                circuit->SetPos(++created);
        }
    }
    const CNoPasteDialog noDialog;
    for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
        if (!entry.table)
            continue;
        // The order matters: folding marks the emptied pseudo modules, the removal takes them out,
        // and nesting then no longer meets them. Levels are set last because nesting changes the
        // depth of modules.
        FoldPartnerValves(entry.table);
        RemoveDeletedModules(entry.table);
        NestByName(entry.table);
        if (params)
            params->AssignModuleUids(entry.table);
        for (CHydroModBase* hm : KordelModulesOf(entry.table))
            m_pProject->SetHMLevels(hm, 0);
    }
}

void CPanelKordelPlant::MovePcModulesOffTakenPositions(CTable* table)
{
    // The instrument's positions describe the site; a module only the PC has that meets one
    // (a circuit made on both sides, or moved there on site) goes after the highest, so no two
    // modules of one parent share a position.
    const QList<CHydroModBase*> children = KordelModulesOf(table);
    QSet<int> taken;
    int highest = 0;
    for (CHydroModBase* hm : children) {
        highest = std::max(highest, hm->GetPos());
        if (auto* dm = dynamic_cast<CDS_HydroMod*>(hm); dm && !IsPcOnly(dm))
            taken.insert(dm->GetPos());
    }
    // If the instrument holds positions 1, 2 and 3 and the PC-only modules sit at 2 and 5, highest
    // is 5: the one at 2 moves to 6 and the one at 5 stays. Each parent's children are numbered on
    // their own.
    for (CHydroModBase* hm : children) {
        auto* dm = dynamic_cast<CDS_HydroMod*>(hm);
        if (dm && IsPcOnly(dm) && taken.contains(dm->GetPos()))
            dm->SetPos(++highest);
        if (hm->IsaModule())
            MovePcModulesOffTakenPositions(dynamic_cast<CTable*>(hm));
    }
}

// Moves the valve of a pseudo module onto the module it belongs to. "PV_Riser" looks for "Riser"
// outside its own branch, then for a module named like its single circuit. A pseudo module with
// two or more circuits, or without a target, is left as it is. Emptied ones are just marked here;
// RemoveDeletedModules takes them out.
void CPanelKordelPlant::FoldPartnerValves(CTable* t)
{
    for (CHydroModBase* hm : KordelModulesOf(t)) {
        auto* p = dynamic_cast<CDS_HydroMod*>(hm);
        const QList<CHydroModBase*> children = p ? KordelModulesOf(p) : QList<CHydroModBase*>();
        if (!p || !IsPartner(p->GetHMName()) || children.size() >= 2)
            continue;
        auto* circuit = children.isEmpty() ? nullptr : dynamic_cast<CDS_HydroMod*>(children.front());
        // Never the pseudo module itself or one of its own circuits.
        CDS_HydroMod* target = FindOutside(t, KordelTrimRight(p->GetHMName().mid(kPartnerPrefix.size())), p);
        if (!target && circuit)
            target = FindOutside(t, KordelTrimRight(circuit->GetHMName()), p);
        if (!target)
            continue;
        if (circuit) {
            circuit->CopyTo(target, true, false, 0, false);
            // The target takes over the instrument's number for this valve, so that a later merge
            // finds it by that number.
            target->SetUid(circuit->GetUid());
            CopyMeasurements(circuit, target);
        }
        m_pProject->DeleteHMChildren(p);
        p->SetTreatment(CDS_HydroMod::ett_Delete);
    }
}

void CPanelKordelPlant::NestByName(CTable* t)
{
    // A move restarts the scan; it ends after as many moves as there were top-level modules, so a
    // ring of namesakes cannot keep it running.
    int movesLeft = int(KordelModulesOf(t).size());
    bool moved = true;
    while (moved && movesLeft > 0) {
        moved = false;
        for (CHydroModBase* d : KordelModulesOf(t)) {
            if (!d->IsaModule())
                continue; // a plain circuit has nothing to nest
            CDS_HydroMod* target = FindOutside(t, KordelTrimRight(d->GetHMName()), d);
            if (!target)
                continue;
            m_pProject->PasteHM(d, target, true);
            --movesLeft;
            moved = true;
            // The move has changed the table, so the list being walked is out of date and the scan
            // starts again.
            break;
        }
    }
}

// Sets the starting marks for a merge. A module with a catalogue valve is expected in the plant
// and is marked for deletion until a record claims it; one without such a valve stays in the
// project even if no record mentions it. Old references are cleared so that none survives from an
// earlier merge.
void CPanelKordelPlant::PrepareMerge(CTable* w)
{

    for (CHydroModBase* hm : KordelModulesOf(w)) {
        if (auto* dm = dynamic_cast<CDS_HydroMod*>(hm)) {
            dm->SetTreatment(dm->GetKordelValveIDPtr().MP ? CDS_HydroMod::ett_Delete : CDS_HydroMod::ett_None);
            dm->SetTreatmentRef({});
        }
        if (hm->IsaModule())
            PrepareMerge(dynamic_cast<CTable*>(hm));
    }
}

// Applies the records to w in their order and sets failed at the first one that does not fit,
// leaving w partly changed. That is why MergeTable runs it on a copy first. The flag is never
// cleared here, so the caller has to start it as false.
void CPanelKordelPlant::MergePlant(CDB_MultiString* plant, CTable* w, bool& failed, CTable* t)
{
    PrepareMerge(w);
    SetProjectName(KordelTrimRight(plant->GetString(2)), false);
    ApplyPlantFluid(plant);
    CDS_ProjectParams* params = m_pProject->GetpPrjParams();
    const bool calculation = IsCalculationMode();
    QString previous;
    bool first = true;
    CDS_HydroMod* parent = nullptr;
    for (CDB_MultiString* m : ModuleRecords(plant)) {
        const QString name = KordelTrimRight(m->GetString(1));
        const int uid = ReadUid(m->GetString(2));
        if (m_pWizard->GetTableForUid(uid) != t)
            continue;
        // A number above the next one to be given out cannot come from this project: with 8 as the
        // next number, a record numbered 9 ends the merge.
        if (!params || uid > params->GetNextModuleUid()) {
            failed = true;
            return;
        }
        if (first || name != previous) {
            // Unlike in ImportPlant, an empty name resets the parent to null. A pseudo module that
            // is not found is not created either, since its valve is looked up by number below.
            parent = name.isEmpty() ? nullptr : AsCircuit(m_pProject->FindHydroMod(name, w, nullptr, 0));
            if (!parent && !name.isEmpty() && !IsPartner(name))
                parent = NewMergedParent(w, name, calculation);
        }
        previous = name;
        first = false;
        // A circuit without a number was made on the instrument, so it is added instead of
        // matched.
        if (parent && uid == 0) {
            AddMergedCircuit(m, parent, calculation);
            continue;
        }
        // Partner valves and circuits without a parent may sit anywhere in the table, so they are
        // searched in all of w; others must be found below their named parent. No number or no
        // scope means the plant does not fit.
        CTable* scope = IsPartner(name) || name.isEmpty() ? w : parent;
        auto* circuit = scope && uid ? AsCircuit(m_pProject->FindHMByUid(quint16(uid), scope)) : nullptr;
        if (!circuit) {
            failed = true;
            return;
        }
        int position = 0;
        if (!IsPartner(name) && ReadKordelInt(m->GetString(3), position) && position != circuit->GetPos()) {
            circuit->SetTreatment(CDS_HydroMod::ett_Moved);
            // The old position is noted before FillModule writes the new one over it.
            circuit->SetTreatmentRef({circuit->GetPos(), IDPTR()});
        } else {
            circuit->SetTreatment(CDS_HydroMod::ett_Kept);
        }
        FillModule(m, circuit, false, uid);
    }
}

CDS_HydroMod* CPanelKordelPlant::NewMergedParent(CTable* w, const QString& name, bool calculation)
{
    CDS_HydroMod* parent = NewModule(w);
    if (!parent)
        return nullptr;
    if (calculation) {
        parent->SetSchemeIDPtr(FollowCatalogueID(QStringLiteral("SP")), true);
        parent->CreateTermUnit();
    }
    parent->SetHMName(name.left(kMaxModuleName));
    parent->SetLevel(0);
    if (CDS_ProjectParams* params = m_pProject->GetpPrjParams())
        parent->SetUid(params->TakeNextModuleUid());
    // The module is already inserted, so the count includes it: the fourth module of a table gets
    // position 4.
    parent->SetPos(w->GetItemCount());
    parent->SetModule(true);
    parent->SetTreatment(CDS_HydroMod::ett_Added);
    if (calculation)
        parent->ConvertToHMCalc(false); // stays a network in calculation mode, recomputed below
    return parent;
}

// Adds a circuit that exists on the instrument alone. Passing 0 as the number makes FillModule
// draw the next free one. In calculation mode the scheme and terminal unit are created first, so
// that the record's values go into a complete circuit.
void CPanelKordelPlant::AddMergedCircuit(CDB_MultiString* record, CDS_HydroMod* parent, bool calculation)
{
    CDS_HydroMod* circuit = NewModule(parent);
    if (!circuit)
        return;
    if (calculation) {
        circuit->SetSchemeIDPtr(FollowCatalogueID(QStringLiteral("DC_BV")), true);
        circuit->SetDescription(QString());
        if (CDS_HydroMod::CBV* bv = circuit->GetpBv())
            bv->ClearProduct();
        circuit->CreateTermUnit();
    }
    FillModule(record, circuit, true, 0);
    circuit->SetTreatment(CDS_HydroMod::ett_Added);
    // Its terminal unit takes the instrument's design flow, and the circuit the calculation flag,
    // as a circuit converted to calculation mode has them.
    if (calculation)
        circuit->ConvertToHMCalc(false);
}

void CPanelKordelPlant::RemoveDeletedModules(CTable* t)
{
    QList<int> partnerPositions;
    // Children are swept before their parent is judged, so a marked module that loses its last
    // child is removed in the same pass. One that still holds modules stays and loses just its
    // instrument valve.
    const std::function<void(CTable*)> sweep = [&](CTable* table) {
        for (CHydroModBase* hm : KordelModulesOf(table)) {
            const bool holds = hm->IsaModule() && !KordelModulesOf(dynamic_cast<CTable*>(hm)).isEmpty();
            if (holds)
                sweep(dynamic_cast<CTable*>(hm));
            auto* dm = dynamic_cast<CDS_HydroMod*>(hm);
            if (!dm || dm->GetTreatment() != CDS_HydroMod::ett_Delete)
                continue;
            if (!hm->IsaModule() || KordelModulesOf(dm).isEmpty()) {
                if (IsPartner(dm->GetHMName()) && table == t)
                    partnerPositions << dm->GetPos();
                m_pProject->DeleteHMChildren(dm);
                // The reference is taken from the module while it still exists; it is needed both
                // to unlink it from the table and to delete it afterwards.
                IDPTR ref = dm->GetIDPtr();
                table->Remove(ref);
                m_pProject->DeleteObject(ref, true);
            } else if (dm->GetKordelValveIDPtr().MP) {
                m_pProject->ClearHMInstrumentValve(dm);
            }
        }
    };
    sweep(t);
    // Gaps are closed from the highest position down. With 5 and 3 removed, the shift after 5
    // leaves 3 valid for the next call, while the other order would make the noted 5 out of date.
    std::sort(partnerPositions.begin(), partnerPositions.end(), std::greater<int>());
    for (int pos : partnerPositions)
        m_pProject->ShiftHMPosAfter(t, pos);
}

// Tells whether the instrument's type and size still describe the catalogue valve of the circuit.
// FillModule must have stored the received texts before the call, as they are what is compared.
// The size may match in either its metric or its inch form, but an empty type or size never
// matches. On a mismatch the catalogue valve is dropped.
bool CPanelKordelPlant::KeepsCatalogueValve(CDS_HydroMod* circuit)
{
    const IDPTR valve = circuit->GetKordelValveIDPtr();
    const auto* product = dynamic_cast<const CDB_KelProduct*>(valve.MP);
    if (!valve.MP)
        return false;
    const QString type = circuit->GetKordelType(), size = circuit->GetKordelSize();
    if (product && !product->GetKordelType().isEmpty() && product->GetKordelType() == type && !size.isEmpty()
        && (product->GetKordelSize() == size || product->GetKordelSizeInch() == size))
        return true;
    circuit->SetTreatment(CDS_HydroMod::ett_ValveModified);
    // The former valve is kept in the reference before the link to it is cut below.
    circuit->SetTreatmentRef({0, valve});
    if (IsCalculationMode()) {
        if (CDS_HydroMod::CBV* bv = circuit->GetpBv())
            bv->ClearProduct();
    } else {
        // The instrument's own type and size now describe the valve, not the catalogue's.
        circuit->SetKordelValveID(QString());
    }
    return false;
}

// Writes one module record into a circuit, for new circuits (create) and for merged ones. Fields
// that do not read leave the position and design flow as they were. The caller sets the treatment
// before a merge call, because a changed valve replaces it here with ett_ValveModified.
void CPanelKordelPlant::FillModule(CDB_MultiString* record, CDS_HydroMod* circuit, bool create, int uid)
{
    const QString name = KordelTrimRight(record->GetString(4));
    // The asterisk stands in until the name is composed further down, after type, size, number and
    // position are in place.
    const bool automatic = name.isEmpty() || name.startsWith(u'\r');
    circuit->SetHMName(automatic ? QStringLiteral("*") : name);
    circuit->SetKordelType(record->GetString(5).trimmed().left(CDS_HydroMod::kMaxKordelText));
    circuit->SetKordelSize(record->GetString(6).trimmed().left(CDS_HydroMod::kMaxKordelText));
    CDS_ProjectParams* params = m_pProject->GetpPrjParams();
    bool keptValve = false;
    if (create) {
        const auto* owner = dynamic_cast<const CHydroModBase*>(circuit->GetOwnerTable());
        circuit->SetLevel(owner ? owner->GetLevel() + 1 : 0);
        circuit->SetUid(uid ? quint16(uid) : params ? params->TakeNextModuleUid() : 0);
    } else {
        const int read = ReadUid(record->GetString(2));
        circuit->SetUid(quint16(read ? read : 1));
        keptValve = KeepsCatalogueValve(circuit);
    }
    int position = 0;
    // A partner valve's position belongs to the pseudo module on the instrument and would disturb
    // the order of the real modules here.
    if (!IsPartner(record->GetString(1)) && ReadKordelInt(record->GetString(3), position))
        circuit->SetPos(position);
    if (create)
        circuit->SetModule(false);
    if (automatic)
        circuit->ComposeHMName(true);
    double q = 0;
    // A design flow of 0 counts as "not given" and does not erase the one the circuit has.
    if (ReadFlow(record->GetString(7), q) && q > 0)
        circuit->SetQ(q);
    StoreMeasurements(record, circuit);
    // A catalogue valve that was kept in a merge already describes itself, so the record's
    // description is skipped for it; in other cases the record decides.
    if (create || !keptValve || circuit->GetVDescrType() != CDS_HydroMod::edt_KELDBValve)
        StoreValveDescription(record, circuit);
}

void CPanelKordelPlant::StoreMeasurements(CDB_MultiString* record, CDS_HydroMod* circuit)
{
    if (!record)
        return;
    double dp1 = 0, opening1 = 0, q1 = 0, dp2 = 0, dpPartner = 0, dp = 0, qf = 0, openingResult = 0, v = 0;
    // Field 13 is the key of the first group: without a positive pressure there, its opening, flow
    // and further pressures are ignored, even when they would read. Field 9 does the same for the
    // final result below.
    if (ReadDp(record->GetString(13), v) && v > 0) {
        dp1 = v;
        if (ReadKordelNumber(record->GetString(11), v) && v > 0)
            opening1 = v;
        if (ReadFlow(record->GetString(14), v) && v > 0)
            q1 = v;
        if (ReadDp(record->GetString(10), v) && v > 0)
            dp2 = v;
        if (ReadDp(record->GetString(0), v) && v > 0)
            dpPartner = v;
    }
    if (ReadDp(record->GetString(9), v) && v > 0) {
        dp = v;
        if (ReadFlow(record->GetString(8), v))
            qf = v;
        if (ReadKordelNumber(record->GetString(12), v))
            openingResult = v;
    }
    // A record without measurements returns here, so it neither creates an empty entry nor wipes
    // the existing one with zeros.
    if (dp1 == 0 && opening1 == 0 && q1 == 0 && dp2 == 0 && dpPartner == 0 && dp == 0 && qf == 0 && openingResult == 0)
        return;
    CDS_HydroMod::CMeasData* m = circuit->FindLastMeasData();
    if (!m)
        m = circuit->CreateMeasData();
    m->m_dKelBalMeasDp_1 = dp1;
    m->m_dKelBalOpening_1 = opening1;
    m->m_qKelBal1 = q1;
    m->m_dKelBalMeasDp_2 = dp2;
    m->m_DpPVKelBal = dpPartner;
    m->m_dMeasDp = dp;
    m->m_qf = qf;
    m->m_dKelBalOpeningResult = openingResult;
    // The design flow is read back from the circuit, so FillModule has to set it before it calls
    // this method.
    m->m_dDesignQ = circuit->GetQ();
    // A flow takes precedence: when both flow and pressure were received, just the flow bit is
    // added.
    if (qf != 0)
        m->m_QMType |= CDS_HydroMod::CMeasData::QMFlow;
    else if (dp != 0)
        m->m_QMType |= CDS_HydroMod::CMeasData::QMDp;
}

void CPanelKordelPlant::StoreValveDescription(CDB_MultiString* record, CDS_HydroMod* circuit)
{
    int kind = 0;
    // An unreadable kind leaves the circuit's description untouched.
    if (!ReadKordelInt(record->GetString(16), kind))
        return;
    if (kind != 0) {
        circuit->SetVDescrType(CDS_HydroMod::edt_KvCv);
        double value = 0;
        // Kind 1 is stored as it reads; other non-zero kinds are converted with the given factor,
        // by which 10 becomes about 8.65. An unreadable value keeps the old coefficient, though
        // the description type has already changed.
        if (ReadKordelNumber(record->GetString(15), value))
            circuit->SetKvCv(kind == 1 ? value : KordelToBase(PHYS_VALVCOEFF, 1, value, 0.864976092));
        return;
    }
    circuit->SetVDescrType(m_pWizard->IsImperialUnits() ? CDS_HydroMod::edt_KordelSizeInchValve : CDS_HydroMod::edt_KordelSizeValve);
}

// Takes the plant's fluid into the project and returns true when it was really changed. An unknown
// fluid, a missing number or values equal within the tolerance of Differs give false. A merge
// calls this in both the trial and the real run; after a change in the first, the second finds no
// difference and sends no further message.
bool CPanelKordelPlant::ApplyPlantFluid(CDB_MultiString* plant)
{
    auto* record = dynamic_cast<CDS_WaterCharacteristic*>(m_pProject->Get(QStringLiteral("PROJ_WC")).MP);
    if (!record)
        return false;
    const QString fluid = KordelTrimRight(plant->GetString(5));
    const CWaterChar& now = *record->GetpWC();
    // The instrument's fluid is made apart and joins the project only when it can exist.
    CWaterChar wc;
    wc.Copy(now);
    double a = 0, b = 0;
    const bool aRead = ReadKordelNumber(plant->GetString(6), a);
    const bool bRead = ReadKordelNumber(plant->GetString(7), b);
    bool set = false;
    if (fluid == QLatin1String("WATER")) {
        // Water needs the temperature alone, while the glycols also need the content in field 7
        // and the other fluid needs density and viscosity in the same two fields.
        if (!aRead)
            return false;
        const double t = KordelToBase(PHYS_TEMP, 0, a, 1.0);
        if ((set = now.GetAdditID() != fluid || Differs(t, now.GetTemp()))) {
            wc.SetAdditFamID(QStringLiteral("WATER_ADDIT"));
            wc.SetAdditID(fluid);
            wc.SetTemp(t);
            wc.UpdateFluidProps(t);
        }
    } else if (fluid == QLatin1String("ETHYL_GLYC") || fluid == QLatin1String("PROPYL_GLYC")) {
        if (!aRead || !bRead)
            return false;
        const double t = KordelToBase(PHYS_TEMP, 0, a, 1.0);
        if ((set = now.GetAdditID() != fluid || Differs(t, now.GetTemp()) || Differs(b, now.GetPcWeight()))) {
            wc.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
            wc.SetAdditID(fluid);
            wc.SetTemp(t);
            wc.SetPcWeight(b);
            wc.UpdateFluidProps(t, b);
        }
    } else if (fluid == QLatin1String("OTHER_FLUID")) {
        if (!aRead || !bRead)
            return false;
        const double density = KordelToBase(PHYS_DENSITY, 0, a, 1.0);
        const double viscosity = KordelToBase(PHYS_KINVISC, 2, b, 1e-6);
        if ((set = now.GetAdditID() != fluid || Differs(density, now.GetDens()) || Differs(viscosity, now.GetKinVisc()))) {
            wc.SetAdditFamID(QStringLiteral("OTHER_ADDIT"));
            wc.SetAdditID(fluid);
            wc.SetDens(density);
            wc.SetKinVisc(viscosity);
        }
    } else {
        return false;
    }
    // The check is made on the separate copy, so a refused fluid leaves the project's own record
    // as it was.
    if (set && !wc.IsWithinPhysicalRanges()) {
        KordelMessage(kIdsImpossibleFluid, MB_OK | MB_ICONWARNING, KordelTrimRight(plant->GetString(2)));
        set = false;
    } else if (set) {
        record->SetWC(wc);
    }
    // The wizard's copy is refreshed from the record and not from wc, so it matches the project
    // even when the new fluid was refused.
    m_pWizard->m_wcProject.Copy(*record->GetpWC());
    if (set) {
        if (CMainFrame* frame = GetMainFrame())
            SendMessageToDescendants(frame, WM_USER_WATERCHANGE, 1);
    }
    return set;
}
