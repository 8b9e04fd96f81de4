// The main frame's own commands: what each ribbon, menu and accelerator command does. Commands
// that run a dialog or operation of a library above the shell go through the launcher table,
// which those libraries fill at start-up; an empty entry tells the user that the function is not
// available yet (and still counts as a handler, so the command shows enabled).

#include "app/mainframe.h"

#include "app/lefttabctrl.h"
#include "app/lefttabproject.h"
#include "app/pipeuserdb.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "app/quorraview.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "ui/dialogext.h"
#include "ui/formviewex.h"
#include "ui/projtreectrl.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>

#include <cmath>
#include <map>

namespace {

constexpr int kIdsNotInThisVersion = 23865; // "The function '%1' is not available in this version of Tarvello."
constexpr int kIdsUnnamedNotInThisVersion = 23866; // "This function is not available in this version of Tarvello."
constexpr int kIdsExchangeFilter = 21653;   // "Export files (*.exp)|*.exp||"
constexpr int kIdsExportFailed = 23845;     // the file could not be written
constexpr int kIdsCompanionMissing = 23844; // "The program '%1' is not installed."
constexpr int kIdsUpdateUnsafeFolder = 26000;
constexpr int kPrintTemplate = 391;
constexpr int kIdsPrintText = 10206;     // the ribbon texts of the windows' commands
constexpr int kIdsDiversityText = 23581;
constexpr int kDiversityTemplate = 2049;
constexpr int kViewLoggedDataList = 7;
constexpr int kViewQuickMeasurements = 17;

// One entry of the launcher table: the command, the ribbon text that names it to the user (0:
// none) and the function it runs, named when there is no ribbon text.
struct SLauncherEntry {
    int id;
    int textId;
    const char* function;
};

// Every command that another library serves, in the order of the frame's command table; the
// calculation, fluid and pressure-maintenance commands are the frame's own (mainframe_calccmds.cpp),
// which runs the fluid dialogs and the preferences dialog through their launchers.
constexpr SLauncherEntry kLauncherTable[] = {
    {9118, 23319, "CDlgImportHM"},
    {9066, 23336, "CDlgImportHM"},
    {9000, 10002, "CDlgDefUnits"},
    {9060, 23155, "CDlgCustPipe"},
    {9031, 23155, "CDlgCustPipe"},
    {9004, 10006, "CDlgTechParam"},
    {9062, 23165, "CDlgDocs"},
    {9058, 23142, "CDlgUserRef"},
    {9014, 10019, "CDlgTip"},
    {9015, 10020, "CAboutDlg"},
    {9016, 10022, "CDlgRef"},
    {9067, 23334, "CDlgSearchReplace"},
    {9925, 23903, "CDlgSearchReplace"},
    {9018, 10024, "CDlgWaterChar"},
    {9055, 10139, "CDlgRibbonDateTime"},
    {9022, 10031, "CDlgViscCorr::Display"},
    {9023, 10032, "CDlgPipeDp"},
    {9024, 10033, "CDlgKvSeries::Display"},
    {9119, 23547, "CDlgHydroCalc"},
    {9025, 10035, "CDlgUnitConv::Display"},
    {319, 23546, "CDlgFerrano"},
    {9026, 10038, "CDlgWizVantrix"},
    {9027, 10039, "CWizardKordel"},
    {9029, 10042, "CDlgGateway"},
    {9034, 10050, "CDlgWaterChar"},
    {9036, 10053, "CDlgDirSel"},
    {9075, 24268, "CDlgPMWQSelectionPrefs"},
    {9811, 9811, "CDlgPassword"},
    {9106, 10207, "Print setup"},
};

const SLauncherEntry* FindLauncherEntry(int id)
{
    for (const SLauncherEntry& entry : kLauncherTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

std::map<int, CommandLauncher>& Launchers()
{
    static std::map<int, CommandLauncher> launchers;
    return launchers;
}

std::map<int, ModelessWindowFactory>& ModelessFactories()
{
    static std::map<int, ModelessWindowFactory> factories;
    return factories;
}

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

CKelDatastruct* Project() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

CDB_MultiString* ProjectRef(CKelDatastruct* project)
{
    return project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
}

// The visual styles as palettes of our own: a neutral light one, and four colour variants of
// the tinted style (215 blue, 216 black, 217 silver, 218 turquoise).
QPalette LookPalette(int look)
{
    struct SVariant {
        QColor window, base, text, button, highlight;
    };
    static const std::map<int, SVariant> variants = {
        {215, {QColor(0xDF, 0xE9, 0xF5), Qt::white, Qt::black, QColor(0xD5, 0xE4, 0xF2), QColor(0x33, 0x99, 0xFF)}},
        {216, {QColor(0x53, 0x53, 0x53), QColor(0x3A, 0x3A, 0x3A), Qt::white, QColor(0x62, 0x62, 0x62), QColor(0xF0, 0xA0, 0x30)}},
        {217, {QColor(0xE5, 0xE9, 0xEE), Qt::white, Qt::black, QColor(0xDD, 0xE1, 0xE6), QColor(0x7A, 0x8A, 0x9E)}},
        {218, {QColor(0xD8, 0xEE, 0xEC), Qt::white, Qt::black, QColor(0xCC, 0xE8, 0xE5), QColor(0x1F, 0x9E, 0x98)}},
    };
    const auto it = variants.find(look);
    if (it == variants.end())
        return QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    const SVariant& v = it->second;
    // The two-colour constructor derives every group, the disabled one included; the variant's
    // own colours go to the enabled groups only, so that disabled elements keep looking disabled.
    QPalette palette(v.button, v.window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, v.base);
        palette.setColor(group, QPalette::Text, v.text);
        palette.setColor(group, QPalette::WindowText, v.text);
        palette.setColor(group, QPalette::ButtonText, v.text);
        palette.setColor(group, QPalette::Highlight, v.highlight);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, v.window);
    // Disabled texts halfway between the text and the window colour: plainly disabled, still
    // readable on the disabled base (the Language combo with one language is such a one).
    const QColor disabled((v.text.red() + v.window.red()) / 2, (v.text.green() + v.window.green()) / 2,
                          (v.text.blue() + v.window.blue()) / 2);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The last colour variant chosen: 211 to 214 keep it.
int& CurrentLookVariant()
{
    static int variant = CMainFrame::kDefaultApplicationLook;
    return variant;
}

} // namespace

QString CommandName(const QString& text)
{
    QString name = text.section(u'\t', 0, 0);
    name.remove(u'&');
    name = name.trimmed();
    // "Open..." and "Units:" are both named without the mark that follows the name.
    if (name.endsWith(QLatin1String("...")))
        name.chop(3);
    else if (name.endsWith(u'\u2026') || name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void RegisterCommandLauncher(int id, CommandLauncher launcher)
{
    if (FindLauncherEntry(id))
        Launchers()[id] = std::move(launcher);
}

bool IsLauncherCommand(int id) { return FindLauncherEntry(id) != nullptr; }

bool IsLauncherRegistered(int id)
{
    const auto it = Launchers().find(id);
    return it != Launchers().end() && it->second;
}

QString LauncherCommandName(int id)
{
    const SLauncherEntry* entry = FindLauncherEntry(id);
    return entry && entry->textId > 0 ? CommandName(Text(entry->textId)) : QString();
}

int ShowNotInThisVersion(const QString& name)
{
    if (!QORApp)
        return IDOK;
    if (name.isEmpty())
        return QORApp->MessageBoxById(kIdsUnnamedNotInThisVersion, MB_OK | MB_ICONINFORMATION);
    return QORApp->MessageBoxById(kIdsNotInThisVersion, name, MB_OK | MB_ICONINFORMATION);
}

void RegisterModelessWindow(int templateId, ModelessWindowFactory factory)
{
    if (templateId == kPrintTemplate || templateId == kDiversityTemplate)
        ModelessFactories()[templateId] = std::move(factory);
}

// ---- The command table -------------------------------------------------------------------

void CMainFrame::ConnectFrameCommands()
{
    const auto on = [this](int id, auto handler) { connect(GetCommand(id), &QAction::triggered, this, handler); };

    for (int id = 205; id <= 219; ++id)
        on(id, [this, id] { OnApplicationLook(id); });
    on(9105, [this] {
        CKelDatastruct* project = Project();
        if (project && project->HasProjectData())
            ShowModelessWindow(kPrintTemplate, m_pPrintWindow);
    });
    on(9117, [this] { ShowModelessWindow(kPrintTemplate, m_pPrintWindow); });
    on(ID_FILE_PRINT, [this] {
        if (auto* print = dynamic_cast<CPrintSelector*>(m_pPrintWindow.data()))
            print->PrintSelection(0);
    });
    on(9109, [this] {
        if (auto* view = dynamic_cast<CSelProdExporter*>(GetExistingRightView(kViewSelectedProducts)))
            view->ExportXlsx(QString());
    });
    // The views' own exports, as their own commands.
    on(9110, [this] { OnViewCommand(kViewLoggedDataChart, 9052); });
    on(9111, [this] { OnViewCommand(kViewLoggedDataList, 9111); });
    on(9112, [this] { OnViewCommand(kViewQuickMeasurements, 9112); });
    on(9113, [this] { OnExportUserPipes(); });
    on(9115, [this] { OnImportUserPipes(); });
    on(9116, [this] { OnExit(); });
    on(24529, [this] { OnStartPage(); });
    on(9000, [this] { OnDefaultUnits(); });
    for (int id : {9001, 9002, 9003})
        on(id, [this, id] { OnUnitCombo(id); });
    on(9061, [this] { OnDefaultPipeSeries(); });
    on(9012, [this] { OnToggleAutoSave(); });
    on(9013, [] {
        if (QORApp)
            QORApp->ShowWhatsNew(false);
    });
    on(9017, [this] { OnProjectName(); });
    on(320, [this] { OpenDiversityFactorDialog(); });
    on(9055, [this] { OnChoosePeriod(); });
    on(9026, [this] { OnInstrumentWizard(9026); });
    on(9027, [this] { OnInstrumentWizard(9027); });
    on(9028, [this] { OnStartUpdater(); });
    on(9063, [this] { OnToggleMaintainFiles(); });
    on(9032, [this] { OnIndSelPipeCombo(9032); });
    on(9033, [this] { OnIndSelPipeCombo(9033); });
    on(9037, [this] { OnBatch(); });
    // The gallery item clicked names its product category.
    on(9030, [this] {
        CMFCRibbonGalleryEx* gallery = GetRibbonProductGallery();
        if (gallery && gallery->GetSelectedItem() >= 0)
            SelectProductCategory(int(gallery->GetItemCategory(gallery->GetSelectedItem())));
    });
    ConnectCalcCommands();
    // Every other command of the launcher table runs its launcher.
    for (const SLauncherEntry& entry : kLauncherTable) {
        const int id = entry.id;
        if (id == 9000 || id == 9055 || id == 9026 || id == 9027 || id == 9018 || id == 9034 || id == 9075)
            continue;
        on(id, [this, id] { RunLauncher(id); });
    }
}

int CMainFrame::RunLauncher(int id, CUnitDatabase* units)
{
    const auto it = Launchers().find(id);
    if (it == Launchers().end() || !it->second) {
        ShowNotInThisVersion(LauncherCommandName(id));
        return IDCANCEL;
    }
    SCommandCall call;
    call.id = id;
    call.frame = this;
    call.units = units;
    return it->second(call);
}

QWidget* CMainFrame::GetExistingRightView(int index) const
{
    QWidget* view = GetRightView(index);
    return view && !qobject_cast<CRightViewPlaceholder*>(view) ? view : nullptr;
}

void CMainFrame::OnViewCommand(int viewIndex, int viewCommand)
{
    if (QWidget* view = GetExistingRightView(viewIndex))
        SendWindowMessage(view, WM_COMMAND, quintptr(viewCommand), 0);
}

// ---- Application look --------------------------------------------------------------------

void CMainFrame::OnApplicationLook(int id)
{
    CWaitCursor wait;
    // 1, 2. The look, and its palette: 211 to 214 keep the current colour variant.
    m_nApplicationLook = id;
    if (id >= 215 && id <= 218)
        CurrentLookVariant() = id;
    const bool tinted = id >= 211 && id <= 218;
    const QPalette palette = LookPalette(tinted ? CurrentLookVariant() : id);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setPalette(palette);
    // 3. The ribbon's plain look for 219 alone.
    if (m_pRibbon)
        m_pRibbon->setProperty("plainLook", id == 219);
    // 4. The dialog background: the dark shadow of the left tabs' frame.
    const QPalette tabs = m_pLeftTabs ? m_pLeftTabs->palette() : palette;
    SetDialogBackgroundColor(palette.color(QPalette::Dark).isValid() ? palette.color(QPalette::Dark) : tabs.color(QPalette::Dark));
    // 5. Redraw, remember, and tell the left tabs and the form views.
    settings::WriteProfileInt(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), id);
    if (m_pLeftTabs)
        m_pLeftTabs->ApplyTabBackColor();
    for (const QPointer<QWidget>& view : m_RightViews)
        if (auto* form = qobject_cast<CFormViewEx*>(view.data()))
            form->SetBackColor(id);
    // A view made later takes it when it is made.
    if (!m_RightViews.isEmpty())
        m_iViewsLook = id;
    RecalcRibbonLayout();
    update();
}

// ---- Windows and dialogs -----------------------------------------------------------------

void CMainFrame::ShowModelessWindow(int templateId, QPointer<QWidget>& window)
{
    if (!window) {
        const auto it = ModelessFactories().find(templateId);
        if (it == ModelessFactories().end() || !it->second) {
            ShowNotInThisVersion(CommandName(Text(templateId == kPrintTemplate ? kIdsPrintText : kIdsDiversityText)));
            return;
        }
        // A window that could not be made stays null.
        window = it->second(this);
        if (!window)
            return;
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

void CMainFrame::OpenDiversityFactorDialog() { ShowModelessWindow(kDiversityTemplate, m_pDiversityWindow); }

void CMainFrame::OnExit()
{
    QWidget* view = GetActiveView();
    if (view && view->inherits("CMyPreviewViewEx")) {
        SendWindowMessage(this, WM_COMMAND, ID_PREVIEW_CLOSE, 0);
        return;
    }
    // The close handling asks the document first; Cancel keeps the program running.
    close();
}

void CMainFrame::OnStartPage()
{
    if (m_pLeftTabs)
        m_pLeftTabs->ActivateTab(0);
    if (m_pRibbon)
        m_pRibbon->SetActiveCategory(GetRibbonCategory(CategoryProject));
    // The views swap as on activation, but the context categories stay as they are.
    ActivateRightView(kViewStartPage, false);
}

void CMainFrame::OnDefaultUnits()
{
    CUnitDatabase* units = GetUnitDB();
    if (!units)
        return;
    CUnitDatabase copy;
    copy.CopyFrom(*units);
    if (RunLauncher(9000, &copy) != IDOK)
        return;
    units->CopyFrom(copy);
    // The three unit combos show the units now in use.
    const struct {
        int id;
        int quantity;
    } combos[] = {{9001, PHYS_FLOW}, {9002, PHYS_DIFFPRESS}, {9003, PHYS_TEMP}};
    for (const auto& c : combos) {
        auto* combo = m_pRibbon ? dynamic_cast<CRibbonComboBox*>(m_pRibbon->FindByID(c.id)) : nullptr;
        const int index = units->GetDefaultUnitIndex(c.quantity);
        if (combo && index >= 0 && index < combo->GetCount())
            combo->SelectItem(index);
    }
    OnFluidChange(3);
    SendMessageToChildWindows(this, WM_USER_UNITCHANGE, 0, 0);
}

void CMainFrame::OnUnitCombo(int id)
{
    setFocus();
    auto* combo = m_pRibbon ? dynamic_cast<CRibbonComboBox*>(m_pRibbon->FindByID(id)) : nullptr;
    CUnitDatabase* units = GetUnitDB();
    if (!combo || !units || combo->GetCurSel() < 0)
        return;
    const int quantity = id == 9001 ? PHYS_FLOW : id == 9002 ? PHYS_DIFFPRESS : PHYS_TEMP;
    units->SetDefaultUnitIndex(quantity, combo->GetCurSel());
    SendMessageToChildWindows(this, WM_USER_UNITCHANGE, 0, 0);
    if (id == 9003)
        OnFluidChange(3);
}

// ---- User pipes ----------------------------------------------------------------------------

void CMainFrame::OnExportUserPipes()
{
    if (!QORApp)
        return;
    const QString path = QORApp->ChooseFile(true, kIdsExchangeFilter, QStringLiteral("exp"));
    if (path.isEmpty())
        return;
    settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), QFileInfo(path).absolutePath() + u'/');
    if (!QORApp->ExportUserPipes(path))
        QORApp->MessageBoxById(kIdsExportFailed, path, MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnImportUserPipes()
{
    if (!QORApp)
        return;
    const QString path = QORApp->ChooseFile(false, kIdsExchangeFilter, QStringLiteral("exp"));
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    if (QDir(folder) != QDir(GetProjectDirectory()))
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), folder);
    // A refused file has shown its message and added nothing.
    if (!QORApp->ImportUserPipes(path))
        return;
    FillDefaultPipeSeriesCombo();
    SendWindowMessage(this, WM_USER_PIPECHANGE, 1, 0);
}

void CMainFrame::OnDefaultPipeSeries()
{
    CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9061);
    CKelDatastruct* project = Project();
    if (!combo || combo->GetCurSel() < 0 || !project || !QORApp || !QORApp->GetpPipeDB())
        return;
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(project);
    if (!tech)
        return;
    const QString key = combo->GetKey(combo->GetCurSel());
    auto* series = key.isEmpty() ? nullptr : dynamic_cast<CTable*>(QORApp->GetpPipeDB()->Get(key).MP);
    if (!series)
        return;
    const IDPTR& first = series->GetFirst();
    if (!first.MP || !first.MP->IsAvailable() || series->IsHidden() || series->GetID() == tech->GetDefaultPipeSerieID())
        return;
    const QString ID = series->GetID();
    tech->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, ID);
    if (CDS_ProjectParams* params = project->GetpPrjParams())
        for (int index : {CPrjParams::PipeCircSerieID, CPrjParams::PipeDistSupplySerieID, CPrjParams::PipeDistReturnSerieID})
            params->GetpPrjParams()->SetID(index, ID);
    for (const char* name : {"PipeCircSerieID", "PipeDistSupplySerieID", "PipeDistReturnSerieID"})
        settings::WriteProfileString(QStringLiteral("DialogTechParam"), QString::fromLatin1(name), ID);
    settings::WriteProfileString(QStringLiteral("Pipe Series"), QStringLiteral("Default Pipe Series"), ID);
    SendMessageToDescendants(this, WM_USER_PIPECHANGE, 1, 0);
}

void CMainFrame::OnIndSelPipeCombo(int id)
{
    if (id == 9032) {
        CMFCRibbonComboBoxEx* combo = GetRibbonKeyedCombo(9032);
        if (!combo || combo->GetCurSel() < 0)
            return;
        FillIndSelPipeSizes();
    }
    SendMessageToChildWindows(this, WM_USER_PIPECHANGE, 0, 0);
}

// ---- Switches of the application and the project -----------------------------------------

void CMainFrame::OnToggleAutoSave()
{
    if (!QORApp)
        return;
    QORApp->SetAutoSave(!QORApp->IsAutoSave());
    settings::WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("Auto Saving Actif"), QORApp->IsAutoSave() ? 1 : 0);
}

void CMainFrame::OnToggleMaintainFiles()
{
    if (!QORApp)
        return;
    QORApp->SetMaintainFiles(!QORApp->IsMaintainFiles());
    settings::WriteProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), QORApp->IsMaintainFiles() ? 1 : 0);
}

void CMainFrame::OnProjectName()
{
    CMFCRibbonEditEx* edit = GetRibbonValueEdit(9017);
    CKelDatastruct* project = Project();
    CDB_MultiString* ref = ProjectRef(project);
    if (edit && ref) {
        // The edit keeps only what the restricted characters allow; the name limit holds for a
        // text set from outside too.
        QString name = edit->GetEditCtrl() ? edit->GetEditCtrl()->text() : edit->GetEditText();
        name.truncate(AppServices().GetMaxNameLength());
        if (name != ref->GetString(0)) {
            ref->SetString(0, name);
            project->Modified();
        }
    }
    SendMessageToChildWindows(this, WM_USER_PROJECTREFCHANGE, 0, 0);
}

void CMainFrame::OnBatch()
{
    m_bBatchMode = !m_bBatchMode;
    SendMessageToChildWindows(this, WM_USER_BATCHMODECHANGE, m_bBatchMode ? 1 : 0, 0);
}

void CMainFrame::OnChoosePeriod()
{
    if (RunLauncher(9055) != IDOK)
        return;
    // Date and time in the user's locale, the date alone at midnight; empty when not set. The
    // dates count days from 30 December 1899, the fraction being the time of day.
    const auto text = [](const SMeasurementDate& date) {
        if (!date.bValid)
            return QString();
        const QDateTime when = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(date.dDays * 86400000.0)));
        const QLocale locale;
        return when.time() == QTime(0, 0) ? locale.toString(when.date(), QLocale::ShortFormat)
                                          : locale.toString(when, QLocale::ShortFormat);
    };
    if (CRibbonEdit* start = GetRibbonPeriodEdit(9056))
        start->SetEditText(text(m_MeasPeriodStart));
    if (CRibbonEdit* end = GetRibbonPeriodEdit(9057))
        end->SetEditText(text(m_MeasPeriodEnd));
    // The item's view shows the new period.
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->ActivateItemView();
}

void CMainFrame::OnInstrumentWizard(int id)
{
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (id == 9027) {
        // The older instrument's wizard starts under a wait cursor; the module of the current
        // item is selected again afterwards, by its uid.
        quint16 uid = 0;
        if (tab && tab->GetCurrentItem())
            if (auto* hm = dynamic_cast<CHydroModBase*>(tab->GetTree()->GetNodeObject(tab->GetCurrentItem()));
                hm && hm->GetClassName() == QLatin1String("CDS_HydroMod"))
                uid = hm->GetUid();
        CWaitCursor wait;
        RunLauncher(id);
        if (m_pLeftTabs)
            m_pLeftTabs->ActivateTab(0);
        if ((tab = GetLeftTabProject()))
            tab->RebuildAndSelectUid(uid);
        return;
    }
    if (m_pLeftTabs)
        m_pLeftTabs->ActivateTab(0);
    if (tab && tab->GetProjectRoot())
        tab->GetTree()->setCurrentItem(tab->GetProjectRoot());
    RunLauncher(id);
    if ((tab = GetLeftTabProject())) {
        CWaitCursor wait;
        tab->RebuildTreeKeepSelection(true);
    }
}

bool CMainFrame::OnStartUpdater()
{
    if (!QORApp)
        return false;
    // A user who finds the updater in neither folder is told so.
    const QString folder = QORApp->UpdaterRunFolder();
    QStringList arguments = {QStringLiteral("Tarvello")};
    // One updater: in automatic mode while an automatic update is pending, else the plain one.
    if (QORApp->IsAutoUpdatePending()) {
        arguments.append(QStringLiteral("*Auto"));
        QORApp->SetAutoUpdatePending(false);
    }
    // An installation that others than root may change is never updated with root's rights:
    // the user is told why instead of an updater that cannot write.
    if (QORApp->IsElevationRefused(folder + QStringLiteral("morvady"))) {
        QString shown = QDir::toNativeSeparators(folder);
        if (shown.size() > 1 && shown.endsWith(u'/'))
            shown.chop(1);
        QORApp->MessageBoxById(kIdsUpdateUnsafeFolder, shown, MB_OK | MB_ICONWARNING);
        return true;
    }
    if (!QORApp->RunProgram(folder + QStringLiteral("morvady"), arguments))
        QORApp->MessageBoxById(kIdsCompanionMissing, QStringLiteral("Morvady"), MB_OK | MB_ICONWARNING);
    return true;
}
