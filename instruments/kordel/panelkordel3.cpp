/*
 * Runs the jobs ticked on the previous panel one after the other: send the project, collect the
 * plants, collect the logged data. OnActivate posts OnRunStep through the event queue, and m_iStep
 * holds the job to start with, so a repeated run resumes where the line failed. Each exchange with
 * the instrument runs inside a CExchange scope, and the received lines go into the project's
 * temporary tables TMPSAVEDATA_TAB and TMPLOGDATA_TAB. Finish, Escape and Cancel during an
 * exchange just set m_bAbortRequest, which the receptions look at after each line and OnRunStep
 * looks at after the sending. When the last job is through, Complete sets the buttons either for
 * closing or for going on to the further panels.
 */
#include "instruments/kordel/panelkordel3.h"

#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/letters.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "instruments/exchange/loggeddata.h"
#include "instruments/kordel/link/kordelrecord.h"
#include "instruments/kordel/link/kordelreply.h"
#include "instruments/kordel/kordelproject.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/wizardkordel.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <cmath>
#include <ctime>

namespace {
constexpr int kP3Info = 22047;
constexpr int kP3Title = 22048;
// Indexed by the job number that ShowJob takes: 0 send, 1 plants, 2 logged data.
constexpr int kP3JobTexts[3] = {22049, 22050, 22051};
constexpr int kP3Completed = 22052;
constexpr int kP3AskAbort = 22053;
constexpr int kP3NoInstrument = 22075;
constexpr int kP3PlantExists = 22114;
constexpr int kP3PartnerPrefix = 22109;
constexpr int kP3Module = 22093;
constexpr int kP3Collecting = 22191;
constexpr int kP3ValvesReceived = 22192;
constexpr int kP3LoggedOn = 22186;
constexpr int kP3LogName = 22059;
constexpr int kP3Measurements = 22185;
// An exclusive limit: a name of ten characters is kept, one of eleven is shortened.
constexpr int kP3PartnerNameLimit = 11;

// The marker in front of the running job: a small arrow.
QPixmap Marker()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 110, 40));
    p.setPen(Qt::NoPen);
    const QPointF arrow[3] = {{2, 1}, {11, 6}, {2, 11}};
    p.drawPolygon(arrow, 3);
    return pixmap;
}

// A value in the base unit in the unit at index of the quantity (of that factor without a
// unit table).
double InUnit(int quantity, int index, double value, double fallbackFactor)
{
    // Dividing by the factor leads from the base unit to the wanted one. With the fallback factor
    // 1/3.6e6, a flow of 0.0001 in the base unit gives 360. An index beyond the table's units also
    // takes the fallback, and a unit with factor 0 leaves the value as it is instead of dividing
    // by zero.
    const CUnitDatabase* units = GetUnitDB();
    if (!units || units->GetUnitCount(quantity) <= index)
        return value / fallbackFactor;
    const UnitDesc& unit = units->GetUnit(quantity, index);
    return unit.GetFactor() != 0 ? value / unit.GetFactor() - unit.GetOffset() : value;
}

// The modules by ascending position, a module going before those of equal position already in.
QList<CHydroModBase*> ByPosition(const QList<CHydroModBase*>& modules)
{
    CRankList list;
    for (CHydroModBase* hm : modules)
        list.Add(QString(), double(hm->GetPos()), hm);
    QList<CHydroModBase*> sorted;
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        sorted << static_cast<CHydroModBase*>(data);
    return sorted;
}

QString TextWith(int id, const QString& a, const QString& b = {})
{
    QString out;
    FormatStringById2(out, id, a, b);
    return out;
}

// False for null and for a module of another class too, since the cast then gives null.
bool IsDescribed(const CHydroModBase* hm)
{
    const auto* dm = dynamic_cast<const CDS_HydroMod*>(hm);
    return dm && dm->IsValveDescribed();
}

// The project's flags of change, to be put back after a reception.
struct ChangedState {
    // Takes the flags at construction, so it must be made before the work that may change them.
    // Restore clears a flag that was clear then and leaves one that was set; it can be called more
    // than once.
    explicit ChangedState(CDataBase* db) : db(db), changed(db && db->IsChanged()), unsaved(db && db->IsUnsaved()) {}
    void Restore() const
    {
        if (!db)
            return;
        if (!changed)
            db->ResetChanged();
        if (!unsaved)
            db->ClearUnsaved();
    }
    CDataBase* db;
    bool changed;
    bool unsaved;
};
} // namespace

CPanelKordel3::CPanelKordel3(CWizardKordel* wizard) : CDlgWizard(IDD, wizard), m_pWizard(wizard) {}

// Builds the controls by hand and gives each its dialog id as the property controlId. The jobs
// start greyed and without a marker, until their step runs.
bool CPanelKordel3::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* grid = new QGridLayout(this);
    auto* info = new QPlainTextEdit(KordelText(kP3Info), this);
    info->setProperty("controlId", int(IDC_INFO3));
    info->setReadOnly(true);
    info->setMaximumHeight(60);
    grid->addWidget(info, 0, 0, 1, 2);
    m_pTitle = new QLabel(AppServices().LoadLocalizedString(kP3Title), this);
    m_pTitle->setProperty("controlId", int(IDC_TITLE));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setWeight(QFont::Black);
    m_pTitle->setFont(font);
    grid->addWidget(m_pTitle, 1, 0, 1, 2);
    const int jobIds[3] = {IDC_JOB1, IDC_JOB2, IDC_JOB3};
    for (int i = 0; i < 3; ++i) {
        m_pMarks[i] = new QLabel(this);
        m_pMarks[i]->setProperty("controlId", int(IDC_MARK1 + i));
        m_pMarks[i]->setPixmap(Marker());
        m_pMarks[i]->setFixedWidth(16);
        m_pJobs[i] = new QLabel(AppServices().LoadLocalizedString(kP3JobTexts[i]), this);
        m_pJobs[i]->setProperty("controlId", jobIds[i]);
        grid->addWidget(m_pMarks[i], 2 + i, 0);
        grid->addWidget(m_pJobs[i], 2 + i, 1);
        ShowJob(i, false);
    }
    m_pProgress = new QProgressBar(this);
    m_pProgress->setProperty("controlId", int(IDC_PROGRESS));
    m_pProgress->setTextVisible(false);
    grid->addWidget(m_pProgress, 5, 0, 1, 2);
    m_pStatus = new QPlainTextEdit(this);
    m_pStatus->setProperty("controlId", int(IDC_STATUS));
    m_pStatus->setReadOnly(true);
    grid->addWidget(m_pStatus, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    for (QPlainTextEdit* box : {info, m_pStatus}) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        box->setPalette(pal);
    }
    return true;
}

void CPanelKordel3::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(420, 320);
    maximum = QSize();
}

// The job number indexes both arrays unchecked and must be 0 to 2.
void CPanelKordel3::ShowJob(int job, bool running)
{
    m_pMarks[job]->setVisible(running);
    m_pJobs[job]->setEnabled(running);
}

void CPanelKordel3::SetStatus(const QString& text)
{
    if (m_pStatus)
        m_pStatus->setPlainText(text);
}

// Starts from the first job each time the panel is entered. The step is posted, not called,
// because OnRunStep gives up on a panel that is not visible, so the frame must first be done with
// the switch.
bool CPanelKordel3::OnActivate()
{
    m_iStep = 0;
    m_bAbortRequest = false;
    m_bCompleted = false;
    m_bMoreToShow = false;
    m_pProgress->show();
    m_pTitle->setEnabled(true);
    SetStatus(QString());
    if (GetWizardManager())
        GetWizardManager()->DisableButtons(WIZ_NEXT);
    PostRunStep();
    return true;
}

// Next is switched off once more after the base class has run; Complete is what switches it on
// again.
bool CPanelKordel3::OnActivated()
{
    CDlgWizard::OnActivated();
    GetWizardManager()->DisableButtons(WIZ_NEXT);
    return true;
}

// Queued, so that the step asking for another run has returned and ended its exchange before the
// next one starts. Retries therefore do not nest.
void CPanelKordel3::PostRunStep()
{
    QMetaObject::invokeMethod(this, &CPanelKordel3::OnRunStep, Qt::QueuedConnection);
}

// Asks the user if an abort was requested, and true means that the wizard is about to close.
// Either answer uses up the request: after a No the work goes on, and it takes a new press to be
// asked again. The closing is queued because the caller may still be in the middle of an exchange.
bool CPanelKordel3::AbortConfirmed()
{
    if (!m_bAbortRequest)
        return false;
    if (KordelMessage(kP3AskAbort, MB_YESNO | MB_ICONWARNING) == IDYES) {
        m_iStep = 0;
        m_bAbortRequest = false;
        QMetaObject::invokeMethod(m_pWizard, &CWizardKordel::CloseWizard, Qt::QueuedConnection);
        return true;
    }
    m_bAbortRequest = false;
    return false;
}

// Leaves m_iStep alone, so the run that follows repeats the failed job and not those already done.
void CPanelKordel3::PostRetry()
{
    m_bReconnect = true;
    PostRunStep();
}

// One run goes through all the jobs still to do, since each step that succeeds moves m_iStep on
// and falls through to the next test. With just the logged data ticked, the send step sets 1, the
// plant step sets 2 without receiving, the last step collects and sets 0, and Complete follows. A
// step returning false has already posted another run or the closing, or the wizard is closing.
void CPanelKordel3::OnRunStep()
{
    // A queued call can arrive during an exchange or after the panel was left; it must not start a
    // second exchange on the same link.
    if (m_pWizard->IsExchanging() || !isVisible())
        return;
    if (m_bReconnect) {
        // The line failed: the port may be that of an instrument unplugged meanwhile, so it is
        // opened and the instrument found again before the step is repeated.
        m_bReconnect = false;
        // Marks the exchange until the end of this block, so closing the port and the search for
        // the instrument both count as one.
        CWizardKordel::CExchange exchange(m_pWizard);
        m_pWizard->Link().m_com.Close();
        m_pWizard->Connect(nullptr);
    }
    CWizardManager* frame = GetWizardManager();
    frame->DisableButtons(WIZ_NEXT);
    for (int i = 0; i < 3; ++i)
        ShowJob(i, false);
    if (m_iStep == 0 && !RunSendStep())
        return;
    // SendProject does not look at the abort request, so one made during the sending is answered
    // here, before a reception begins.
    if (AbortConfirmed())
        return;
    const CPanelKordel2* jobs = m_pWizard->GetPanel2();
    if (m_iStep == 1 && !RunReceiveStep(1, jobs->m_bGetPlant, &CPanelKordel3::ReceivePlants))
        return;
    if (m_iStep == 2 && !RunReceiveStep(2, jobs->m_bGetLogs, &CPanelKordel3::ReceiveLoggedData))
        return;
    Complete();
}

// True lets OnRunStep go on with the receptions; false means that another run or the closing of
// the wizard is posted. SendProject's result decides: 1 is sent, -1 means that the instrument
// already holds a plant of this name, and 0 is a failed exchange.
bool CPanelKordel3::RunSendStep()
{
    GetWizardManager()->EnableButtons(WIZ_FINISH);
    if (!m_pWizard->GetPanel2()->m_bSendProject) {
        m_iStep = 1;
        return true;
    }
    ShowJob(0, true);
    int result = 0;
    {
        // The scope ends before a message is shown, so the wizard does not count as exchanging
        // while the user is deciding.
        CWizardKordel::CExchange exchange(m_pWizard);
        result = SendProject();
    }
    ShowJob(0, false);
    if (result == 1) {
        m_iStep = 1;
        return true;
    }
    const QString project = KordelProjectName(m_pWizard->GetProject());
    if (result == -1) {
        // Declining the replacement skips the sending but not the rest: the ticked receptions
        // still follow.
        if (KordelMessage(kP3PlantExists, MB_YESNO | MB_ICONWARNING, project) != IDYES) {
            m_iStep = 1;
            return true;
        }
        bool replaced = false;
        {
            CWizardKordel::CExchange exchange(m_pWizard);
            replaced = m_pWizard->Link().SendAcknowledged(kordel::CmdReplacePlant, KordelReplaceData(project));
        }
        if (!replaced)
            KordelMessage(kP3NoInstrument, MB_OK | MB_ICONWARNING);
        // m_iStep is still 0, so the whole project is sent again from its header, now that the
        // plant was to be replaced. After a replacement without acknowledgement the same path is
        // taken, following the warning.
        PostRunStep();
        return false;
    }
    if (KordelMessage(kP3NoInstrument, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY)
        PostRetry();
    else
        QMetaObject::invokeMethod(m_pWizard, &CWizardKordel::CloseWizard, Qt::QueuedConnection);
    return false;
}

// Wraps either reception; receive is the member that does it, and step is also the job number for
// the display. A job that was not chosen just moves the step on.
bool CPanelKordel3::RunReceiveStep(int step, bool chosen, bool (CPanelKordel3::*receive)())
{
    GetWizardManager()->EnableButtons(WIZ_FINISH);
    if (chosen) {
        ShowJob(step, true);
        // Receiving puts objects into the project's temporary tables, which must not make the
        // user's project look changed, so the flags are taken before the exchange.
        const ChangedState state(m_pWizard->GetProject());
        bool received = false;
        {
            CWizardKordel::CExchange exchange(m_pWizard);
            received = (this->*receive)();
        }
        state.Restore();
        ShowJob(step, false);
        if (!isVisible())
            return false; // the user confirmed the abort: the wizard is closing
        if (!received) {
            // A failed reception may have left half a plant or half a set of samples, which a
            // later panel must not show.
            if (step == 1)
                ClearTmpSaveData();
            else
                ClearTmpLogData();
            // Clearing deletes objects from the project and so may touch the flags after the first
            // Restore; they are put back a second time.
            state.Restore();
            if (KordelMessage(kP3NoInstrument, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY)
                PostRetry();
            else
                QMetaObject::invokeMethod(m_pWizard, &CWizardKordel::CloseWizard, Qt::QueuedConnection);
            return false;
        }
    }
    // After the plants come the logged data; after those the step is 0 again, ready for the next
    // visit.
    m_iStep = step == 1 ? 2 : 0;
    return true;
}

// Reached when no job is left, whether or not any was ticked. Without further panels to show, Next
// disappears and Finish gets its closing text; otherwise Next is the way on and Finish is
// disabled.
void CPanelKordel3::Complete()
{
    m_iStep = 0;
    m_bCompleted = true;
    SetStatus(KordelText(kP3Completed));
    m_pProgress->hide();
    m_pTitle->setEnabled(false);
    for (int i = 0; i < 3; ++i)
        ShowJob(i, false);
    const CPanelKordel2* jobs = m_pWizard->GetPanel2();
    CWizardManager* frame = GetWizardManager();
    // The plant and logged-data panels follow when plants or loggings were collected.
    m_bMoreToShow = (jobs->m_bGetPlant || jobs->m_bGetLogs) && frame->GetPanelCount() > 3;
    if (!m_bMoreToShow) {
        frame->EnableButtons(WIZ_FINISH);
        frame->SetButtonText(WIZ_FINISH, 22069);
        frame->ShowButtons(WIZ_NEXT, false);
        // OnFinish takes its closing branch when a request is already set, so setting it here
        // saves the user a second press.
        m_bAbortRequest = true; // one press closes
    } else {
        frame->EnableButtons(WIZ_NEXT);
        frame->DisableButtons(WIZ_FINISH);
    }
}

// While the jobs run, a press just notes the request and returns 0, and the running step asks the
// user at its next look. With a request already noted and no exchange running, the wizard
// finishes.
int CPanelKordel3::OnFinish()
{
    if (m_bAbortRequest && !m_pWizard->IsExchanging()) {
        m_pWizard->PostRefreshPorts();
        return CDlgWizard::OnFinish();
    }
    m_bAbortRequest = true;
    return 0;
}

// During an exchange the panel must stay, because the functions on the stack still use it and the
// link. The key then becomes a request for abort, as Cancel does below.
bool CPanelKordel3::OnEscape()
{
    if (m_pWizard->IsExchanging()) {
        m_bAbortRequest = true;
        return false;
    }
    return CDlgWizard::OnEscape();
}

int CPanelKordel3::OnCancelPanel()
{
    if (m_pWizard->IsExchanging()) {
        m_bAbortRequest = true;
        return 0;
    }
    return CDlgWizard::OnCancelPanel();
}

// Refused until Complete has run, even if the button should be pressed earlier.
int CPanelKordel3::OnNext()
{
    if (m_pWizard->IsExchanging() || !m_bCompleted)
        return 0;
    m_pWizard->PostRefreshPorts();
    return 1;
}

// Counts the module itself and then everything below it, in depth. The sum over the top modules
// becomes the range of the progress bar. A plain valve has no children, so the descent ends there.
void CPanelKordel3::CountDescribedValves(CHydroModBase* module, int& count)
{
    if (IsDescribed(module))
        ++count;
    if (!module->IsaModule())
        return;
    for (CHydroModBase* child : KordelModulesOf(dynamic_cast<CTable*>(module)))
        CountDescribedValves(child, count);
}

// Looks through all the tables of the transfer and through the names made up during this sending,
// since the latter are not in the project. Without a project just those made-up names count.
bool CPanelKordel3::ModuleNameTaken(const QString& name) const
{
    const CKelDatastruct* project = m_pWizard->GetProject();
    for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
        if (project && entry.table && project->FindHydroMod(name, entry.table, nullptr, 2))
            return true;
    }
    return m_astrGenerated.contains(name);
}

// Names the additional module that carries a top module's own valve. A short name is used as it
// is, without a look for duplicates. A longer one keeps seven characters, then a percent sign and,
// if needed, letters: ABCDEFGHIJK is tried as ABCDEFG%, then ABCDEFG%A, then ABCDEFG%B, until one
// is free. Each result is remembered, so two modules with the same beginning get different names
// in one sending.
QString CPanelKordel3::PartnerValveName(const QString& module)
{
    const QString name = AppServices().LoadLocalizedString(kP3PartnerPrefix) + module;
    if (name.size() < kP3PartnerNameLimit)
        return name;
    // Counter 0 adds no letter, 1 "A", 2 "B" ... 27 "AA".
    for (quint64 counter = 0;; ++counter) {
        const QString candidate = name.left(7) + u'%' + (counter ? NumberToLetters(counter - 1, 0) : QString());
        if (!ModuleNameTaken(candidate)) {
            m_astrGenerated << candidate;
            return candidate;
        }
    }
}

// Fills the record from the module in the project's units. False means that there is nothing to
// send for it: no product and no description of kind 1, 2 or 3. The record is then partly filled
// and must not be used.
bool CPanelKordel3::BuildValveRecord(CHydroModBase* module, KordelValve& record, int& valves)
{
    m_pProgress->setValue(valves++);
    const auto* dm = dynamic_cast<const CDS_HydroMod*>(module);
    const bool imperial = m_pWizard->IsImperialUnits();
    record = KordelValve();
    record.imperial = imperial;
    record.uid = module->GetUid();
    // The record has one byte for the position, so just the low eight bits go: 256 would be sent
    // as 0.
    record.position = quint8(module->GetPos() & 0xFF);
    record.name = module->GetHMName();
    // The catalogue product comes first, then the type and size noted in the module, and last a
    // valve described by its coefficient alone. This order decides when several are present.
    const auto* product = dynamic_cast<const CDB_KelProduct*>(module->GetKordelValveIDPtr().MP);
    const int kind = dm ? dm->GetVDescrType() : 0;
    if (product) {
        record.type = product->GetKordelType();
        record.size = imperial ? product->GetKordelSizeInch() : product->GetKordelSize();
    } else if (kind == 1 || kind == 2) {
        record.type = module->GetKordelType();
        record.size = module->GetKordelSize();
    } else if (kind == 3) {
        record.type = imperial ? QStringLiteral("Cv-Mod") : QStringLiteral("Kv-Mod");
        record.size = QStringLiteral("..");
    } else {
        return false;
    }
    // Litres per hour, whichever units the project uses.
    record.flowLh = InUnit(PHYS_FLOW, 4, module->GetQ(), 1.0 / 3.6e6);
    // For a valve known by its coefficient alone, that coefficient takes the place of the
    // presetting. Reading dm is possible here because kind is 0 when dm is null, so kind 3 implies
    // a module of that class.
    record.presetting = !product && kind == 3 ? InUnit(PHYS_VALVCOEFF, 0, dm->GetKvCv(), 1.0) : module->GetPresetting();
    return true;
}

// Sends the module's start, then the records of its direct children by position, and after them
// each child module with a start of its own. A nested module must wait until the parent's records
// are out, as its start would otherwise come in between them. The first record without
// acknowledgement ends everything with false.
bool CPanelKordel3::SendModule(CHydroModBase* module, int& valves)
{
    CKordelLink& link = m_pWizard->Link();
    SetStatus(AppServices().LoadLocalizedString(kP3Module) + QStringLiteral(": ") + module->GetHMName());
    if (!link.SendAcknowledged(kordel::CmdModuleStart, KordelModuleData(module->GetHMName())))
        return false;
    const QList<CHydroModBase*> children = KordelModulesOf(dynamic_cast<CTable*>(module));
    for (CHydroModBase* child : ByPosition(children)) {
        KordelValve record;
        // A child that gives no record is passed over; it does not count as a failure.
        if (BuildValveRecord(child, record, valves) && !link.SendAcknowledged(kordel::CmdValve, KordelValveData(record)))
            return false;
    }
    for (CHydroModBase* child : children) {
        if (child->IsaModule() && !SendModule(child, valves))
            return false;
    }
    return true;
}

// Returns 1 when all was acknowledged, -1 when the instrument already has the plant, and 0 on any
// other failure. Since nothing is resumed halfway, a repeat begins with the header and with a
// fresh list of made-up names.
int CPanelKordel3::SendProject()
{
    CKelDatastruct* project = m_pWizard->GetProject();
    CKordelLink& link = m_pWizard->Link();
    m_astrGenerated.clear();
    int total = 0;
    QList<CHydroModBase*> tops;
    for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
        if (!entry.table)
            continue;
        // The identifiers must be assigned before the valve records are built, because each record
        // carries its module's.
        if (project && project->GetpPrjParams())
            project->GetpPrjParams()->AssignModuleUids(entry.table);
        for (CHydroModBase* hm : KordelModulesOf(entry.table)) {
            CountDescribedValves(hm, total);
            tops << hm;
        }
    }
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty project gets a
    // maximum of 1.
    m_pProgress->setRange(0, std::max(total, 1));
    m_pProgress->setValue(0);

    const CWaterChar& wc = m_pWizard->m_wcProject;
    const QString fluid = wc.GetAdditID();
    // The header describes the fluid by two numbers whose meaning depends on the kind: temperature
    // and 0 for water, temperature and share by weight for the two glycols, density and kinematic
    // viscosity for everything else. A glycol of 30 percent goes as the fraction 0.3.
    QString kind = QStringLiteral("OTHER_FLUID"), first, second;
    if (fluid == QLatin1String("WATER")) {
        kind = fluid;
        first = KordelNumber(wc.GetTemp(), 2);
        second = KordelNumber(0, 2);
    } else if (fluid == QLatin1String("PROPYL_GLYC") || fluid == QLatin1String("ETHYL_GLYC")) {
        kind = fluid;
        first = KordelNumber(wc.GetTemp(), 2);
        second = KordelNumber(wc.GetPcWeight() / 100.0, 3);
    } else {
        first = KordelNumber(wc.GetDens(), 3);
        second = KordelNumber(InUnit(PHYS_KINVISC, 4, wc.GetKinVisc(), 1e-6), 3);
    }
    const int header = link.SendHeader(KordelHeaderData(KordelProjectName(project), kind, first, second));
    // Just 2 lets the modules follow; -1 is passed on so that RunSendStep can offer the
    // replacement.
    if (header != 2)
        return header == -1 ? -1 : 0;

    int valves = 0;
    for (CHydroModBase* module : ByPosition(tops)) {
        // A top module with a valve of its own has no parent module to list that valve, so an
        // additional module is sent ahead of it with this one record.
        if (IsDescribed(module)) {
            if (!link.SendAcknowledged(kordel::CmdModuleStart, KordelModuleData(PartnerValveName(module->GetHMName()))))
                return 0;
            const int position = module->GetPos();
            // BuildValveRecord reads the position from the module. As the sole valve of the
            // additional module it has to be 1, so the project's module is altered for a moment.
            if (position != 1)
                module->SetPos(1);
            KordelValve record;
            const bool built = BuildValveRecord(module, record, valves);
            // Put back before the record is sent, so that a failed sending, which returns at once,
            // does not leave the wrong position in the project.
            if (position != 1)
                module->SetPos(position);
            if (built && !link.SendAcknowledged(kordel::CmdValve, KordelValveData(record)))
                return 0;
        }
        if (!SendModule(module, valves))
            return 0;
    }
    return 1;
}

namespace {
// Deletes every child of the table, a child table's own children first.
void DeleteChildren(CDataBase& db, CTable* table)
{
    // The children are collected first, because removing one while walking with GetFirst and
    // GetNext would disturb the walk.
    QList<IDPTR> children;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        children << p;
    for (IDPTR child : children) {
        if (auto* sub = dynamic_cast<CTable*>(child.MP))
            DeleteChildren(db, sub);
        // Taken out of the table before it is deleted, so the table does not keep a reference to
        // an object that is gone.
        table->Remove(child);
        db.DeleteObject(child, true);
    }
}
} // namespace

// Empties the table but keeps it. It runs before a reception, so that results do not mix with
// earlier ones, and after a failed one. Without project or table it does nothing.
void CPanelKordel3::ClearTmpSaveData()
{
    CKelDatastruct* project = m_pWizard->GetProject();
    if (CTable* tmp = project ? project->GetTable(QStringLiteral("TMPSAVEDATA_TAB")) : nullptr)
        DeleteChildren(*project, tmp);
}

void CPanelKordel3::ClearTmpLogData()
{
    CKelDatastruct* project = m_pWizard->GetProject();
    if (CTable* tmp = project ? project->GetTable(QStringLiteral("TMPLOGDATA_TAB")) : nullptr)
        DeleteChildren(*project, tmp);
}

namespace {
// Sends the request and walks the reply's lines by its grammar, each with its role and text to
// take; false on a failed reply, true at its end or when stop() says the user stopped.
template<class Grammar, class Stop, class Take>
bool WalkReply(CKordelLink& link, quint8 command, const QByteArray& data, Stop stop, Take take)
{
    link.SendRecord(KordelRecord(command, data));
    Grammar grammar;
    int headerLines = 0;
    while (!grammar.IsComplete()) {
        int count = 0;
        QByteArray bytes;
        // Any result but a received line ends the reception as failed; the lines taken so far stay
        // where they were put, and the caller clears them.
        if (link.ReceiveLine(count, bytes) != CKordelLink::LineReceived)
            return false;
        const QString text = IsKordelEmptyLine(bytes) ? QString() : BytesToText(bytes.constData(), int(bytes.size()));
        const auto role = grammar.Feed(bytes);
        // Limits the header, so that an instrument repeating header lines without end cannot hold
        // the wizard here.
        if (role == Grammar::Header && ++headerLines > CKordelLink::kMaxHeaderLines)
            return false;
        // The user may stop at any line, the header's included.
        if (!grammar.IsComplete() && stop())
            return true;
        // The grammar has already taken in this line, so its Index() belongs to the text handed
        // over. The line at which the user stops is not handed over, whereas the reply's last line
        // is, because stop() is not asked after completion.
        take(role, grammar, text);
    }
    return true;
}
} // namespace

// What a plant reception has made so far.
struct CPanelKordel3::SPlantReception {
    // The pointers refer to objects placed in the project's tables; this struct does not delete
    // them. Each is null until its first line has come or when its creation failed.
    CTable* tmp = nullptr;
    CDB_MultiString* plant = nullptr;
    CTable* modules = nullptr;
    CDB_MultiString* module = nullptr;
    // Kept from the group line until the modules arrive: each module record that follows gets it
    // as string 0, up to the next group line.
    QString groupLine;
    QString prefix;
};

// Creates the record and puts it into the table. Null comes back for a null table or a failed
// creation, and the callers then drop the lines meant for it.
CDB_MultiString* CPanelKordel3::NewRecord(CTable* table)
{
    IDPTR record;
    CKelDatastruct* project = m_pWizard->GetProject();
    if (!table || !project->CreateObject(record, QStringLiteral("CDB_MultiString")))
        return nullptr;
    table->Insert(record, true);
    return dynamic_cast<CDB_MultiString*>(record.MP);
}

void CPanelKordel3::StorePlantLine(SPlantReception& r, int role, int index, const QString& text)
{
    switch (role) {
    case CKordelPlantGrammar::PlantLine:
        if (index == 1) {
            IDPTR table;
            // Reset before the creation, so that after a failure the new plant's lines are not
            // written into the previous one.
            r.plant = nullptr;
            r.modules = nullptr;
            if (!m_pWizard->GetProject()->CreateObject(table, QStringLiteral("CTable")))
                return;
            r.plant = NewRecord(r.tmp);
            r.tmp->Insert(table, true);
            r.modules = dynamic_cast<CTable*>(table.MP);
            if (r.plant) {
                // The link from the plant to its modules: they lie in a separate table next to it,
                // found by this ID.
                r.plant->SetString(0, table.ID);
                // The instrument's values are kept as text, so the unit system in force at the
                // reception is noted with them.
                r.plant->SetString(1, m_pWizard->IsImperialUnits() ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
        if (r.plant)
            r.plant->SetString(index + 1, text);
        return;
    case CKordelPlantGrammar::GroupLine:
        r.groupLine = text;
        m_pProgress->setRange(0, 100);
        m_pProgress->setValue(0);
        return;
    case CKordelPlantGrammar::ModuleLine:
        if (index == 1) {
            r.module = NewRecord(r.modules);
            if (r.module)
                r.module->SetString(0, r.groupLine);
            // String 2 of the plant is its first received line, shown in the status together with
            // the module's first line.
            r.prefix = TextWith(kP3Collecting, r.plant ? r.plant->GetString(2) : QString(), text);
        }
        if (r.module)
            r.module->SetString(index, text);
        // The third line gives the number of valves; text that is no number shows as 0.
        if (index == 3)
            SetStatus(r.prefix + u'\n' + TextWith(kP3ValvesReceived, QString::number(text.trimmed().toInt())));
        // The total number of lines is not known beforehand, so the bar moves in quarters at these
        // lines of each module and starts again at the next group.
        if (index == 4 || index == 7 || index == 11 || index == 16)
            m_pProgress->setValue(index == 4 ? 25 : index == 7 ? 50 : index == 11 ? 75 : 100);
        return;
    default:
        return;
    }
}

// Even without a temporary table the reply is read to its end, so no rest of it stays on the line.
// The result is also true when the user stopped, since that is no failure of the line.
bool CPanelKordel3::ReceivePlants()
{
    ClearTmpSaveData();
    CKelDatastruct* project = m_pWizard->GetProject();
    SPlantReception r;
    r.tmp = project ? project->GetTable(QStringLiteral("TMPSAVEDATA_TAB")) : nullptr;
    const bool done = WalkReply<CKordelPlantGrammar>(
        m_pWizard->Link(), kordel::CmdSendPlants, kordel::PlantRequestData(), [this] { return m_bAbortRequest && AbortConfirmed(); },
        [&](CKordelPlantGrammar::Role role, const CKordelPlantGrammar& grammar, const QString& text) {
            if (r.tmp)
                StorePlantLine(r, role, grammar.Index(), text);
        });
    SetStatus(QString());
    return done;
}

namespace {
// A line's number for a byte field: 0..255, anything else (or no number) 0.
int ByteField(const QString& text)
{
    int v = 0;
    return ReadWholeInt(text, v) && v >= 0 && v <= 255 ? v : 0;
}

// A sample: a finite decimal number, else 0.
double SampleValue(const QString& text)
{
    double v = 0;
    return ReadWholeDouble(text, v) && std::isfinite(v) ? v : 0.0;
}

// The instrument's "year.month.day" or "h:m:s" shown in the pattern of the text id; the text as
// received when it does not read or names no day or time of day (year 1 to 9999).
QString Stamp(const QString& text, QChar separator, int patternId)
{
    // The date 2009.3.14 becomes year 109, month 2 and day 14 in the structure, which counts years
    // from 1900 and months from 0.
    const QStringList parts = text.trimmed().split(separator);
    int a = 0, b = 0, c = 0;
    if (parts.size() != 3 || !ReadWholeInt(parts[0], a) || !ReadWholeInt(parts[1], b) || !ReadWholeInt(parts[2], c))
        return text;
    const bool date = separator == u'.';
    const bool valid = date ? a >= 1 && a <= 9999 && b >= 1 && b <= 12 && c >= 1 && c <= 31
                            : a >= 0 && a <= 23 && b >= 0 && b <= 59 && c >= 0 && c <= 59;
    if (!valid)
        return text;
    // The fields not set below stay 0 and the weekday is not worked out, so the localized patterns
    // must not ask for it.
    std::tm tm{};
    if (date) {
        tm.tm_year = a - 1900;
        tm.tm_mon = b - 1;
        tm.tm_mday = c;
    } else {
        tm.tm_hour = a;
        tm.tm_min = b;
        tm.tm_sec = c;
    }
    char buf[64];
    const QByteArray pattern = AppServices().LoadLocalizedString(patternId).toUtf8();
    // The result is 0 when the text does not fit the buffer or is empty; the received text is then
    // shown instead.
    const size_t n = std::strftime(buf, sizeof buf, pattern.constData(), &tm);
    return n ? QString::fromUtf8(buf, int(n)) : text;
}

// Where sample k (from 1) of a mode goes, and in what: list 0 or 1 and the kind of value.
enum class SampleKind { Dp, Flow, Temperature, Raw };
// In the modes with two quantities the samples alternate: in mode 3 sample 1 is a pressure
// difference for list 0, sample 2 a temperature for list 1, sample 3 a pressure difference again.
// An unlisted mode alternates as well, with its values left unconverted.
std::pair<int, SampleKind> SamplePlace(int mode, int k)
{
    switch (mode) {
    case 0: return {0, SampleKind::Dp};
    case 1: return {0, SampleKind::Flow};
    case 2: return {0, SampleKind::Temperature};
    case 3: return k % 2 ? std::pair{0, SampleKind::Dp} : std::pair{1, SampleKind::Temperature};
    case 4: return k % 2 ? std::pair{0, SampleKind::Flow} : std::pair{1, SampleKind::Temperature};
    default: return {k % 2 ? 0 : 1, SampleKind::Raw};
    }
}
} // namespace

// What a logged-data reception has made so far.
struct CPanelKordel3::SLogReception {
    // Plant and date arrive before they can be used and wait here: the plant for the next module
    // line, the date for the time line. The counter sets numbers the loggings across all plants,
    // while points and k belong to the current one.
    CTable* tmp = nullptr;
    CDS_LoggedData* log = nullptr;
    QString plant;
    QString date;
    QString setText;
    int sets = 0;
    int points = 0;
    int k = 0;
};

// Takes the lines in front of the samples. A plant line closes the logging before it, a module
// line creates the next one, and the following lines fill it in. Without a current logging the
// values are dropped, but the status text and the counters go on.
void CPanelKordel3::StoreLogHead(SLogReception& r, int role, const QString& text)
{
    CDS_LoggedData* log = r.log;
    switch (role) {
    case CKordelLogGrammar::Plant:
        if (log)
            log->TrimChannels();
        // The logging is complete; lines before the next module line must not change it.
        r.log = nullptr;
        r.plant = text;
        return;
    case CKordelLogGrammar::Module: {
        IDPTR ref;
        if (!r.tmp || !m_pWizard->GetProject()->CreateObject(ref, QStringLiteral("CDS_LoggedData")))
            return;
        r.tmp->Insert(ref, true);
        r.log = dynamic_cast<CDS_LoggedData*>(ref.MP);
        ++r.sets;
        if (r.log) {
            r.log->SetPlant(r.plant);
            r.log->SetModule(text);
        }
        return;
    }
    case CKordelLogGrammar::Date:
        r.date = text;
        if (log)
            log->SetDate(text);
        return;
    case CKordelLogGrammar::Time:
        // The date has come before the time, so the stamp can be put together here. The logging
        // itself stores both as received; the localized form is for the status alone.
        r.setText = TextWith(kP3LoggedOn, Stamp(r.date, u'.', 22120), Stamp(text, u':', 22121)) + QStringLiteral("  [") + r.plant
                    + QStringLiteral("; ") + (log ? log->GetModuleName() : QString()) + QStringLiteral("; ")
                    + AppServices().LoadLocalizedString(22095) + u' ' + QString::number(log ? log->GetValveIndex() : 0) + u']';
        SetStatus(r.setText);
        if (log) {
            log->SetTime(text);
            log->SetName(TextWith(kP3LogName, QString::number(r.sets)));
        }
        return;
    case CKordelLogGrammar::Points:
        r.points = 0;
        ReadWholeInt(text, r.points);
        // The count starts again with each set, because SamplePlace goes by odd and even: a
        // leftover count would swap the two lists.
        r.k = 0;
        m_pProgress->setRange(0, 100);
        m_pProgress->setValue(0);
        return;
    default:
        if (log && role == CKordelLogGrammar::ValveIndex)
            log->SetValveIndex(ByteField(text));
        else if (log && role == CKordelLogGrammar::Interval)
            log->SetInterval(ByteField(text));
        else if (log && role == CKordelLogGrammar::Mode)
            log->SetMode(ByteField(text));
        return;
    }
}

// Counts the sample first, so that the numbering stays right even without a logging to store it
// in. The mode must have been set by then, as it decides the list and the unit.
void CPanelKordel3::StoreSample(SLogReception& r, const QString& text)
{
    ++r.k;
    if (!r.log)
        return;
    const auto [list, kind] = SamplePlace(r.log->GetMode(), r.k);
    double value = SampleValue(text);
    // Pressure differences and flows are turned into base units; temperatures and raw values are
    // stored as read.
    if (kind == SampleKind::Dp)
        value = KordelToBase(PHYS_DIFFPRESS, 2, value, 1e5);
    else if (kind == SampleKind::Flow)
        value = KordelToBase(PHYS_FLOW, 1, value, 1.0 / 3600.0);
    r.log->AddValue(list, value);
    if (r.points > 0) {
        // Sample 25 of 200 gives 12. The product is formed in 64 bits so that a large count cannot
        // overflow, and the cap holds the bar at 100 if more samples come than were announced.
        m_pProgress->setValue(int(std::min<qint64>(100, 100LL * r.k / r.points)));
        SetStatus(r.setText + u'\n' + TextWith(kP3Measurements, QString::number(r.k), QString::number(r.points)));
    }
}

bool CPanelKordel3::ReceiveLoggedData()
{
    ClearTmpLogData();
    CKelDatastruct* project = m_pWizard->GetProject();
    SLogReception r;
    r.tmp = project ? project->GetTable(QStringLiteral("TMPLOGDATA_TAB")) : nullptr;
    const bool done = WalkReply<CKordelLogGrammar>(
        m_pWizard->Link(), kordel::CmdSendLogs, kordel::LogRequestData(), [this] { return m_bAbortRequest && AbortConfirmed(); },
        [&](CKordelLogGrammar::Role role, const CKordelLogGrammar&, const QString& text) {
            // Samples are handled apart from the head lines; header lines and the end of the
            // samples carry nothing to store.
            if (role == CKordelLogGrammar::Sample)
                StoreSample(r, text);
            else if (role != CKordelLogGrammar::Header && role != CKordelLogGrammar::SamplesEnd)
                StoreLogHead(r, role, text);
        });
    // No plant line follows the last logging, so it is trimmed here. That also covers a stop by
    // the user in the middle of the samples.
    if (r.log)
        r.log->TrimChannels();
    SetStatus(QString());
    return done;
}
