/*
 * Offers the jobs of the exchange (send the project, fetch plants, fetch logs) and the erasing of
 * the instrument's memory. On activation it identifies the instrument again and walks the
 * project's modules, checking for each the fluid, the valve's description and whether the firmware
 * knows the valve. Findings gather in m_Problems; an error bars the sending, while mere warnings
 * can be waived in the list. The boxes are the source of the job flags, which OnJobChanged derives
 * together with the state of the Next button.
 */
#include "instruments/kordel/panelkordel2.h"

#include "app/dlglistbox.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/waitcursor.h"
#include "ui/imagelist.h"
#include "ui/rcimagemanager.h"
#include "instruments/kordel/link/kordelfirmware.h"
#include "instruments/kordel/link/kordelrecord.h"
#include "instruments/kordel/panelkordel1.h"
#include "instruments/kordel/wizardkordel.h"

#include <QCheckBox>
#include <QMap>

#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>

namespace {
constexpr int kP2VersionLabel = 22544;
constexpr int kP2JobLabel = 22236;
constexpr int kP2JobTexts[3] = {22049, 22050, 22051};
constexpr int kP2EraseSavedTip = 22110;
constexpr int kP2EraseLoggedTip = 22111;
// Our own drawings of a sheet and of a chart, each with an eraser.
constexpr int kP2EraseSavedPicture = 2176;
constexpr int kP2EraseLoggedPicture = 2177;
constexpr int kP2AskEraseSaved = 22113;
constexpr int kP2AskEraseLogged = 22112;
constexpr int kP2SavedErased = 22117;
constexpr int kP2LoggedErased = 22116;
constexpr int kP2NoInstrument = 22075;
constexpr int kP2Undefined = 22255;
constexpr int kP2UnknownValve = 22259;
constexpr int kP2Undetermined = 22261;
constexpr int kP2OtherFluid = 22734;
constexpr int kP2OtherFluidWhy = 27010;
constexpr int kP2FluidTemp = 27011;
constexpr int kP2FluidAdditive = 27012;
constexpr int kP2FluidProperties = 27013;
constexpr int kP2FluidBehind = 27014;

// An icon of the program's first image list (a blank one when the list lacks it).
QIcon ProgramIcon(int index)
{
    const CRCImageManager* images = GetRCImageManager();
    const CImageList* list = images ? images->GetImageList(0) : nullptr;
    if (!list || index >= list->GetImageCount())
        return {};
    return QIcon(QPixmap::fromImage(list->GetImage(index)));
}
} // namespace

CPanelKordel2::CPanelKordel2(CWizardKordel* wizard) : CDlgWizard(IDD, wizard), m_pWizard(wizard) {}

bool CPanelKordel2::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* grid = new QGridLayout(this);
    auto* version = new QLabel(AppServices().LoadLocalizedString(kP2VersionLabel), this);
    version->setProperty("controlId", int(IDC_VERSIONLABEL));
    m_pFirmware = new QLineEdit(this);
    m_pFirmware->setProperty("controlId", int(IDC_FIRMWARE));
    m_pFirmware->setReadOnly(true);
    grid->addWidget(version, 0, 0);
    grid->addWidget(m_pFirmware, 0, 1, 1, 2);
    auto* jobs = new QLabel(AppServices().LoadLocalizedString(kP2JobLabel), this);
    jobs->setProperty("controlId", int(IDC_JOBLABEL));
    grid->addWidget(jobs, 1, 0, 1, 3);
    // The index means the same throughout the panel: 0 sends the project, 1 fetches plants, 2
    // fetches logs. The control numbers count up from IDC_SENDPROJECT in that order.
    for (int i = 0; i < 3; ++i) {
        m_pJobs[i] = new QCheckBox(AppServices().LoadLocalizedString(kP2JobTexts[i]), this);
        m_pJobs[i]->setProperty("controlId", int(IDC_SENDPROJECT + i));
        connect(m_pJobs[i], &QCheckBox::toggled, this, &CPanelKordel2::OnJobChanged);
        grid->addWidget(m_pJobs[i], 2 + i, 0, 1, 3);
    }
    auto* eraseSaved = new QPushButton(this);
    eraseSaved->setProperty("controlId", int(IDC_ERASESAVED));
    eraseSaved->setIcon(QIcon(ProgramPicture(kP2EraseSavedPicture)));
    eraseSaved->setText(AppServices().LoadLocalizedString(kP2EraseSavedTip));
    eraseSaved->setToolTip(AppServices().LoadLocalizedString(kP2EraseSavedTip));
    eraseSaved->setAccessibleName(eraseSaved->toolTip());
    auto* eraseLogged = new QPushButton(this);
    eraseLogged->setProperty("controlId", int(IDC_ERASELOGGED));
    eraseLogged->setIcon(QIcon(ProgramPicture(kP2EraseLoggedPicture)));
    eraseLogged->setText(AppServices().LoadLocalizedString(kP2EraseLoggedTip));
    eraseLogged->setToolTip(AppServices().LoadLocalizedString(kP2EraseLoggedTip));
    eraseLogged->setAccessibleName(eraseLogged->toolTip());
    connect(eraseSaved, &QPushButton::clicked, this, [this] { OnErase(true); });
    connect(eraseLogged, &QPushButton::clicked, this, [this] { OnErase(false); });
    m_pProblems = new QPushButton(this);
    m_pProblems->setProperty("controlId", int(IDC_PROBLEMS));
    m_pProblems->setIcon(ProgramIcon(29));
    m_pProblems->hide();
    connect(m_pProblems, &QPushButton::clicked, this, &CPanelKordel2::OnShowProblems);
    auto* tools = new QHBoxLayout;
    // The erase buttons carry their picture and their text, as wide as the text needs.
    for (QPushButton* b : {eraseSaved, eraseLogged}) {
        b->setIconSize(QSize(24, 24));
        tools->addWidget(b);
    }
    m_pProblems->setFixedSize(32, 32);
    m_pProblems->setIconSize(QSize(16, 16));
    tools->addWidget(m_pProblems);
    tools->addStretch(1);
    grid->addLayout(tools, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
    return true;
}

void CPanelKordel2::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(420, 300);
    maximum = QSize();
}

bool CPanelKordel2::OnActivate()
{
    // No port is asked for here, and the number returned is not used; when nothing answers the
    // firmware text stays empty.
    int port = 0;
    QString firmware;
    {
        CWizardKordel::CExchange exchange(m_pWizard);
        CWaitCursor wait;
        firmware = m_pWizard->Connect(&port);
    }
    // The code and the level are read at fixed character positions, so a leading blank would shift
    // them. Blanks at the end do no harm and are kept.
    int from = 0;
    while (from < firmware.size() && firmware[from].isSpace())
        ++from;
    m_strFirmware = firmware.mid(from);
    m_strFirmwareCode = KordelFirmwareCode(m_strFirmware);
    m_iFirmwareLevel = KordelFirmwareLevel(m_strFirmware);
    if (m_pFirmware)
        m_pFirmware->setText(m_strFirmware);
    // An earlier visit may have disabled the box. The checks that follow can only disable it, so
    // it has to be enabled first.
    m_pJobs[0]->setEnabled(true);
    // Needs the firmware code and level set above, as CheckSupport passes them to each module.
    CheckProject();
    // With firmware that does not fit, the project cannot be sent even when the list is empty or
    // waived, so the button for the list is hidden too.
    if (!m_pWizard->GetPanel1()->m_bCompatible) {
        m_pJobs[0]->setChecked(false);
        m_pJobs[0]->setEnabled(false);
        m_pProblems->hide();
    }
    // Called directly because enabling or disabling a box emits no toggled signal, and neither
    // does setChecked when the state stays the same.
    OnJobChanged();
    return true;
}

namespace {
// The same fluid within a thousandth of each value.
bool SameFluid(const CWaterChar& a, const CWaterChar& b)
{
    // The tolerance is relative to the larger value, and "<=" lets two zeros count as equal. 50.00
    // and 50.04 agree (0.04 against 0.05004); 50.00 and 50.06 do not.
    auto near = [](double x, double y) { return std::abs(x - y) <= 0.001 * std::max(std::abs(x), std::abs(y)); };
    return a.GetAdditID() == b.GetAdditID() && near(a.GetTemp(), b.GetTemp()) && near(a.GetPcWeight(), b.GetPcWeight())
           && near(a.GetDens(), b.GetDens()) && near(a.GetKinVisc(), b.GetKinVisc());
}

// Why the module's fluid is not the project's: the temperatures, or the additive and its
// concentration, or else density and viscosity; behind an injection circuit, which one.
QString FluidDifference(const CDS_HydroMod& module, const CWaterChar& fluid, const CWaterChar& project)
{
    // Must stay the same test as in SameFluid; with another tolerance a difference found there
    // could be given the wrong reason here.
    auto near = [](double x, double y) { return std::abs(x - y) <= 0.001 * std::max(std::abs(x), std::abs(y)); };
    auto number = [](double v) { return QString::number(v, 'f', 1); };
    QString why;
    // The first difference found is the one reported. Temperature comes first because density and
    // viscosity change with it, and naming those would hide the cause.
    if (!near(fluid.GetTemp(), project.GetTemp()))
        why = AppServices().LoadLocalizedString(kP2FluidTemp).arg(number(fluid.GetTemp()), number(project.GetTemp()));
    else if (fluid.GetAdditID() != project.GetAdditID() || !near(fluid.GetPcWeight(), project.GetPcWeight()))
        why = AppServices().LoadLocalizedString(kP2FluidAdditive)
                  .arg(fluid.GetAdditID(), number(fluid.GetPcWeight()), project.GetAdditID(), number(project.GetPcWeight()));
    else
        why = AppServices().LoadLocalizedString(kP2FluidProperties);
    // Climbs from the module to its owners and stops at the nearest injection circuit; the module
    // itself does not count. Both texts go into one arg call, so a percent sign in the first is
    // not taken for a place marker.
    for (const CTable* up = &module; up; up = up->GetOwnerTable()) {
        const auto* owner = dynamic_cast<const CDS_HydroMod*>(up);
        if (owner && owner->IsInjectionCircuit() && owner != &module)
            return AppServices().LoadLocalizedString(kP2FluidBehind).arg(why, owner->GetHMName());
    }
    return why;
}

QList<CDS_HydroMod*> ChildModules(CTable* table)
{
    QList<CDS_HydroMod*> modules;
    if (!table)
        return modules;
    // GetFirst and GetNext take no position, so the table itself keeps it. Gathering the modules
    // in a list first lets callers descend into them without disturbing the walk.
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(p.MP))
            modules << hm;
    }
    return modules;
}
} // namespace

void CPanelKordel2::CheckProject()
{
    m_Problems.clear();
    // Results are 0 for no finding, 2 for warnings only and 1 for an error. The counter is passed
    // by reference through the whole walk, across all tables, so the project's fluid is settled
    // once and not per table.
    int overall = 0, counter = 1;
    for (const CWizardKordel::s_TabUid& entry : m_pWizard->GetTables()) {
        for (CDS_HydroMod* module : ChildModules(entry.table)) {
            const int result = CheckModule(module, counter);
            // An error outranks a warning and a warning outranks 0: the results 2, 0, 1 give 2, 2,
            // 1, and after a 1 nothing changes any more.
            if (overall == 0 || (overall == 2 && result == 1))
                overall = result ? result : overall;
        }
    }
    m_bWarningsOnly = overall == 2;
    // Warnings disable the box as well; the user gets it back by choosing to ignore them in the
    // list.
    if (overall != 0) {
        m_pJobs[0]->setChecked(false);
        m_pJobs[0]->setEnabled(false);
        m_pProblems->show();
    } else {
        m_pProblems->hide();
    }
}

void CPanelKordel2::AddProblem(int titleId, CDS_HydroMod* module, const QString& valve)
{
    // A module whose owner is not a module of the network has no parent name to show and gets "-".
    const auto* parent = dynamic_cast<const CHydroModBase*>(module->GetOwnerTable());
    SProblem problem;
    problem.titleId = titleId;
    // The order is that of the five columns in OnShowProblems: title, parent, module, valve,
    // position. CheckModule also counts on the title being entry 0.
    problem.texts = {AppServices().LoadLocalizedString(titleId), parent ? parent->GetHMName() : QStringLiteral("-"),
                     module->GetHMName(), valve, QString::number(module->GetPos())};
    m_Problems << problem;
}

// Takes the result found so far and returns it, made worse if need be, so that an earlier error is
// not lost.
int CPanelKordel2::CheckSupport(CDS_HydroMod* module, int result)
{
    const auto* product = dynamic_cast<const CDB_Product*>(module->GetKordelValveIDPtr().MP);
    // 0 is an error; 2 is a warning, which leaves an error already found in place; any other
    // answer changes nothing.
    switch (module->IsValveKnownToKordel(m_strFirmwareCode, m_iFirmwareLevel)) {
    case 0:
        AddProblem(kP2UnknownValve, module, product ? product->GetName() : QStringLiteral("?"));
        return 1;
    case 2:
        AddProblem(kP2Undetermined, module, module->GetKordelType() + u' ' + module->GetKordelSize());
        return result == 1 ? 1 : 2;
    default:
        return result;
    }
}

// Walks depth first and returns the worst finding of the module and everything below it. The
// counter goes up with each described valve and is shared by all levels.
int CPanelKordel2::CheckModule(CDS_HydroMod* module, int& counter)
{
    int result = 0;
    const CWaterChar* fluid = module->GetpWC();
    // The counter stays 1 until the first described valve, and until then each module's fluid
    // replaces the project's. If module A has no described valve but its child B has, B's fluid
    // becomes the reference and the next module is compared with that. Hub stations are exempt
    // from the comparison.
    if (counter == 1) {
        if (fluid)
            m_pWizard->m_wcProject = *fluid;
    } else if (fluid && module->GetClassName() != QLatin1String("CDS_HmHubStation") && !SameFluid(*fluid, m_pWizard->m_wcProject)) {
        AddProblem(kP2OtherFluid, module, QString());
        // Only the text shown is extended with the reason. titleId stays as it was, since the list
        // looks up the kind of problem by it.
        m_Problems.back().texts[0] = AppServices().LoadLocalizedString(kP2OtherFluidWhy)
                                         .arg(m_Problems.back().texts[0], FluidDifference(*module, *fluid, m_pWizard->m_wcProject));
        result = 1;
    }
    // A module that contains others need not have a valve of its own: without a described one it
    // is passed over, while at the end of a branch a missing description is an error.
    if (module->IsaModule()) {
        if (module->IsValveDescribed()) {
            ++counter;
            result = CheckSupport(module, result);
        }
        for (CDS_HydroMod* child : ChildModules(module)) {
            const int r = CheckModule(child, counter);
            // An error below always counts, a warning only while nothing has been found yet.
            if (r == 1 || (r == 2 && result == 0))
                result = r;
        }
        return result;
    }
    const auto* product = dynamic_cast<const CDB_Product*>(module->GetKordelValveIDPtr().MP);
    // A valve at the end of a branch needs both a description and a positive flow. Failing here
    // leaves the counter alone, so such a module does not settle the project's fluid.
    if (!module->IsValveDescribed() || module->GetQ() <= 0) {
        AddProblem(kP2Undefined, module, product ? product->GetName() : QStringLiteral("?"));
        return 1;
    }
    ++counter;
    return CheckSupport(module, result);
}

void CPanelKordel2::OnShowProblems()
{
    CDlgListBox list(this);
    list.SetColumnCount(5);
    const int headers[5] = {22250, 22251, 22253, 22252, 22254};
    for (int i = 0; i < 5; ++i)
        list.SetColumnHeader(i, headers[i]);
    // The kinds are registered before the lines, which refer to them by pointer.
    QMap<int, const CDlgListBox::s_StrItem*> kinds;
    // Each pair is a title and its description. A title used with AddProblem needs a pair here,
    // otherwise its lines get a null kind. The value 1 goes to the undetermined valve alone, the
    // one finding CheckSupport rates as a warning.
    const int descriptions[][2] = {{kP2Undefined, 22256}, {22257, 22258}, {kP2UnknownValve, 22260}, {kP2Undetermined, 22262}, {kP2OtherFluid, 22735}};
    for (const auto& d : descriptions)
        kinds[d[0]] = list.AddStrItemByID(d[0] == kP2Undetermined ? 1 : 0, d[1], 0, 0);
    for (const SProblem& problem : m_Problems) {
        for (int i = 0; i < problem.texts.size(); ++i)
            list.SetCellText(i, problem.texts[i]);
        list.AddLine(kinds.value(problem.titleId));
    }
    const int answer = list.DisplayById(22247, 22248, 22249, 0, m_bWarningsOnly);
    // Ignoring only makes the box available again, without ticking it, and only when the firmware
    // fits. Every other answer, and every list with an error in it, leaves the project out.
    if (m_bWarningsOnly && answer == CDlgListBox::IDIGNORE) {
        m_pJobs[0]->setEnabled(m_pWizard->GetPanel1()->m_bCompatible);
    } else {
        m_pJobs[0]->setChecked(false);
        m_pJobs[0]->setEnabled(false);
    }
    // The enabled state may have changed without a toggled signal, so flags and Next button are
    // brought up to date here.
    OnJobChanged();
}

bool CPanelKordel2::OnActivated()
{
    CDlgWizard::OnActivated();
    // Repeated after the base class's own step, so that the Next button agrees with the boxes once
    // the panel is active.
    OnJobChanged();
    return true;
}

void CPanelKordel2::OnJobChanged()
{
    // A disabled box does not count even if it is still ticked; the other two boxes are never
    // disabled here.
    m_bSendProject = m_pJobs[0]->isChecked() && m_pJobs[0]->isEnabled();
    m_bGetPlant = m_pJobs[1]->isChecked();
    m_bGetLogs = m_pJobs[2]->isChecked();
    // The flags are set before this test, so they are right even while there is no manager whose
    // buttons could be switched.
    if (!GetWizardManager())
        return;
    if (m_bSendProject || m_bGetPlant || m_bGetLogs)
        GetWizardManager()->EnableButtons(WIZ_NEXT);
    else
        GetWizardManager()->DisableButtons(WIZ_NEXT);
}

int CPanelKordel2::OnNext()
{
    // Repeats the condition of the Next button and also holds the user here during an exchange,
    // since its waiting lets clicks through.
    return m_pWizard->IsExchanging() || !(m_bSendProject || m_bGetPlant || m_bGetLogs) ? 0 : 1;
}

int CPanelKordel2::OnCancelPanel()
{
    m_pWizard->PostRefreshPorts();
    return CDlgWizard::OnCancelPanel();
}

void CPanelKordel2::OnErase(bool saved)
{
    // A click can arrive while another exchange is waiting; a second record would discard the
    // reply the first one expects.
    if (m_pWizard->IsExchanging())
        return;
    // The erasing cannot be taken back from here, so anything but OK, closing the box included,
    // leaves the instrument untouched.
    if (KordelMessage(saved ? kP2AskEraseSaved : kP2AskEraseLogged, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    bool erased = false;
    {
        // The block ends the exchange and the wait cursor before the result is shown.
        CWizardKordel::CExchange exchange(m_pWizard);
        CWaitCursor wait;
        // Uses the port left open by OnActivate. With none open nothing is answered and the call
        // returns false after the reply time-out.
        erased = m_pWizard->Link().SendAcknowledged(saved ? kordel::CmdErasePlants : kordel::CmdEraseLogs);
    }
    if (erased) {
        KordelMessage(saved ? kP2SavedErased : kP2LoggedErased, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // False may mean the instrument has been unplugged, so the port list is due for renewal; the
    // request is made before the message box holds things up.
    m_pWizard->PostRefreshPorts();
    KordelMessage(kP2NoInstrument, MB_OK | MB_ICONWARNING);
}
