#include "dialogs/techparam/dlgtechparam.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "dialogs/techparam/tppagegeneral.h"
#include "dialogs/techparam/tppagehc.h"
#include "dialogs/techparam/tppagevalves.h"
#include "platform/settings.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/techparam.h"

#include <QPushButton>

#include <iterator>

namespace {
using TP = CDS_TechnicalParameter;

const QString kWorkingCopyID = QStringLiteral("PARAM_TECHSAVED");
const QString kGeneralParamsID = QStringLiteral("GENERAL_PARAMS");

// Which installations create a page: always, or only with a product category.
enum class Shown { Always, PressureMaintenance, Picv, Trv };

struct SPageRow {
    int templateId;
    int titleId;
    int headingId;
    Shown shown;
};

// The page table by number; 0 ids are texts the page gives itself.
constexpr SPageRow kPageTable[CDlgTechParam::kPageCount] = {
    {1889, 23280, 23279, Shown::Always},              // 0 general
    {2096, 24251, 24250, Shown::PressureMaintenance}, // 1 pressure maintenance
    {2101, 24587, 24586, Shown::PressureMaintenance}, // 2 water quality
    {346, 22935, 22934, Shown::Always},               // 3 balancing valves
    {405, 22933, 22932, Shown::Always},               // 4 control valves
    {803, 23025, 23024, Shown::Picv},                 // 5 pressure-independent control valves
    {382, 22937, 22936, Shown::Always},               // 6 Dp controllers
    {347, 22941, 22940, Shown::Always},               // 7 fixed orifices
    {367, 22945, 22944, Shown::Trv},                  // 8 radiator valves
    {349, 22943, 22942, Shown::Always},               // 9 pipes
    {348, 22939, 22938, Shown::Always},               // 10 device sizes
    {2070, 23699, 23700, Shown::Always},              // 11 hydronic circuit calculation
    {399, 0, 0, Shown::Always},                       // 12 default balancing valves
    {399, 0, 0, Shown::Always},                       // 13 default control valves
    {399, 0, 0, Shown::Always},                       // 14 default balancing and control valves
    {399, 0, 0, Shown::Picv},                         // 15 default pressure-independent valves
    {2069, 23707, 23693, Shown::Always},              // 16 actuators
    {399, 0, 0, Shown::Always},                       // 17 default Dp controllers
    {399, 0, 0, Shown::Always},                       // 18 default combined valves (tree: category)
    {345, 0, 0, Shown::Always},                       // 19 default pipe series
};
constexpr int kGeneralRoot = 0;
constexpr int kCalculationRoot = 11;
constexpr int kCombinedValves = 18;

bool CategoryOn(ProductCategory c) { return AppServices().GetProductCategorySwitch(c) == 1; }

bool IsShown(Shown shown)
{
    switch (shown) {
    case Shown::PressureMaintenance:
        return CategoryOn(ProductCategory::PressureMaintenance);
    case Shown::Picv:
        return CategoryOn(ProductCategory::Picv);
    case Shown::Trv:
        return CategoryOn(ProductCategory::Trv);
    case Shown::Always:
        break;
    }
    return true;
}

// The page object of a number.
std::unique_ptr<CDlgCtrlPropPage> MakePage(int number)
{
    // The default-product pages by number, their kinds in page order.
    constexpr int kFirstProductPage = 12;
    constexpr int kProductKinds[] = {CDlgTPPageHC::kBv, CDlgTPPageHC::kCv, CDlgTPPageHC::kBCv, CDlgTPPageHC::kPICv,
                                     -1, CDlgTPPageHC::kDpC, CDlgTPPageHC::kDpCBCValve};
    if (number >= kFirstProductPage && number < kFirstProductPage + int(std::size(kProductKinds)) &&
        kProductKinds[number - kFirstProductPage] >= 0)
        return std::make_unique<CDlgTPPageHC>(kProductKinds[number - kFirstProductPage]);
    switch (number) {
    case kGeneralRoot:
        return std::make_unique<CDlgTPPageGen>();
    case 1:
        return std::make_unique<CDlgTPPagePM>();
    case 2:
        return std::make_unique<CDlgTPPageWQ>();
    case kCalculationRoot:
        return std::make_unique<CDlgTPPageMainHC>();
    case 16:
        return std::make_unique<CDlgTPPageHCActuators>();
    case 19:
        return std::make_unique<CDlgTPPageHCPipes>();
    case 3:
        return std::make_unique<CDlgTPPageBv>();
    case 4:
        return std::make_unique<CDlgTPPageCv>();
    case 5:
        return std::make_unique<CDlgTPPagePICv>();
    case 6:
        return std::make_unique<CDlgTPPageDpC>();
    case 7:
        return std::make_unique<CDlgTPPageFo>();
    case 8:
        return std::make_unique<CDlgTPPageRad>();
    case 9:
        return std::make_unique<CDlgTPPagePipes>();
    case 10:
        return std::make_unique<CDlgTPPageDevSize>();
    default:
        return nullptr;
    }
}

// The project's flags are given back as noted: both set through Modified, then cleared apart.
void RestoreFlags(CDataBase& db, bool changed, bool unsaved)
{
    if (changed || unsaved)
        db.Modified();
    if (!changed)
        db.ResetChanged();
    if (!unsaved)
        db.ClearUnsaved();
}

CDS_ProjectParams* GeneralParams(CDataBase* db)
{
    return db ? dynamic_cast<CDS_ProjectParams*>(db->Get(kGeneralParamsID).MP) : nullptr;
}

void WriteDouble(const QString& section, const char* key, double value)
{
    settings::WriteProfileString(section, QString::fromLatin1(key), FormatDouble(value, 14, 0, false));
}
} // namespace

CDlgTechParam::CDlgTechParam(int initialPage, QWidget* parent) : CDlgCtrlPropTree(parent), m_iInitialPage(initialPage)
{
    const CAppServices& app = AppServices();
    for (int n = 0; n < kPageCount; ++n) {
        m_Pages[size_t(n)] = MakePage(n);
        CDlgCtrlPropPage* page = m_Pages[size_t(n)].get();
        if (!page)
            continue;
        if (kPageTable[n].titleId)
            page->SetTitle(app.LoadLocalizedString(kPageTable[n].titleId));
        if (kPageTable[n].headingId)
            page->SetHeading(app.LoadLocalizedString(kPageTable[n].headingId));
    }
}

CDlgTechParam::~CDlgTechParam()
{
    m_PageArray.clear();
    for (auto& page : m_Pages)
        page.reset();
    DeleteWorkingCopy();
}

CDlgCtrlPropPage* CDlgTechParam::GetPage(int number) const
{
    return number >= 0 && number < kPageCount ? m_Pages[size_t(number)].get() : nullptr;
}

int CDlgTechParam::DoModal()
{
    if (!OnInitDialog()) {
        AppServices().MessageBoxById(kIdsCannotOpen, MB_OK | MB_ICONERROR);
        return IDCANCEL;
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CDlgTechParam::OnInitDialog()
{
    // 1-3: the project's records, the working copy of the technical parameters.
    CDataBase* project = GetProjectDatabase();
    TP* tech = CKelDatastruct::GetpTechParams(project);
    CDS_ProjectParams* params = GeneralParams(project);
    if (!tech || !params || m_TechSaved.MP)
        return false;
    const bool changed = project->IsChanged();
    const bool unsaved = project->IsUnsaved();
    IDPTR saved;
    if (!project->CreateObject(saved, QStringLiteral("CDS_TechnicalParameter"), kWorkingCopyID) ||
        !dynamic_cast<TP*>(saved.MP)) {
        if (saved.MP)
            project->DeleteObject(saved, true);
        RestoreFlags(*project, changed, unsaved);
        return false;
    }
    tech->Copy(saved.MP);
    m_pProject = project;
    m_TechSaved = saved;
    m_dSafetyFactor = params->GetSafetyFactor();
    m_OpeningIDs.clear();
    for (int i = 0; i < CPrjParams::kIDCount; ++i)
        m_OpeningIDs.append(params->GetpPrjParams()->GetIDStr(i));
    // "Reset to default" changes the actuator switches too.
    m_bOpeningActrAuto = params->GetpPrjParams()->IsActuatorAutomaticallySelected();
    m_bOpeningActrPackage = params->GetpPrjParams()->IsActuatorSelectedByPackage();
    m_iOpeningActrFailSafe = params->GetpPrjParams()->GetActuatorFailSafe();
    // The working copy is the dialog's scratch: the project is as modified as it was.
    m_bChanged = changed;
    m_bUnsaved = unsaved;
    RestoreFlags(*project, changed, unsaved);

    // 4-5: the host and the texts.
    CDlgCtrlPropTree::OnInitDialog();
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(21840));
    GetResetButton()->setText(app.LoadLocalizedString(21841));
    GetOkButton()->setText(app.LoadLocalizedString(21932));
    GetCancelButton()->setText(app.LoadLocalizedString(21933));
    connect(GetResetButton(), &QPushButton::clicked, this, &CDlgTechParam::OnResetToDefault, Qt::UniqueConnection);

    // 6-8: the pages, the tree, the first page shown.
    CreatePages();
    FillTree();
    FitToPages(m_PageArray);
    QTreeWidgetItem* item = FindItem(m_iInitialPage);
    if (!item && GetTree()->topLevelItemCount())
        item = GetTree()->topLevelItem(0);
    SelectItem(item);
    ShowPage(PageOf(item));
    return true;
}

void CDlgTechParam::CreatePages()
{
    m_PageArray.clear();
    for (int n = 0; n < kPageCount; ++n) {
        CDlgCtrlPropPage* page = m_Pages[size_t(n)].get();
        if (!page || !IsShown(kPageTable[n].shown))
            continue;
        page->SetPageNumber(n);
        if (page->Create(this))
            m_PageArray.push_back(page);
    }
}

void CDlgTechParam::FillTree()
{
    auto created = [this](int n) -> CDlgCtrlPropPage* {
        CDlgCtrlPropPage* page = GetPage(n);
        return page && page->IsWindowCreated() ? page : nullptr;
    };
    QTreeWidgetItem* general = nullptr;
    QTreeWidgetItem* calculation = nullptr;
    if (CDlgCtrlPropPage* root = created(kGeneralRoot)) {
        AddPage(root, &general);
        for (int n = 1; n <= 10; ++n)
            if (CDlgCtrlPropPage* page = created(n))
                AddChildPage(root, page);
    }
    if (CDlgCtrlPropPage* root = created(kCalculationRoot)) {
        AddPage(root, &calculation);
        for (int n = 12; n <= 19; ++n) {
            if (n == kCombinedValves && !CategoryOn(ProductCategory::DpcBcv))
                continue;
            if (CDlgCtrlPropPage* page = created(n))
                AddChildPage(root, page);
        }
    }
    for (QTreeWidgetItem* root : {general, calculation})
        if (root)
            root->setExpanded(true);
}

QTreeWidgetItem* CDlgTechParam::FindItem(int number) const
{
    for (int r = 0; r < GetTree()->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = GetTree()->topLevelItem(r);
        if (PageOf(root) && PageOf(root)->GetPageNumber() == number)
            return root;
        for (int c = 0; c < root->childCount(); ++c)
            if (PageOf(root->child(c)) && PageOf(root->child(c))->GetPageNumber() == number)
                return root->child(c);
    }
    return nullptr;
}

bool CDlgTechParam::VerifyAllPages()
{
    // The current page first: the user sees its fault where he is.
    std::vector<CDlgCtrlPropPage*> order;
    if (GetCurrentPage())
        order.push_back(GetCurrentPage());
    for (CDlgCtrlPropPage* page : m_PageArray)
        if (page != GetCurrentPage())
            order.push_back(page);
    for (CDlgCtrlPropPage* page : order) {
        if (page->Verify())
            continue;
        if (QTreeWidgetItem* item = FindItem(page->GetPageNumber())) {
            SelectItem(item);
            ShowPage(page);
        }
        return false;
    }
    return true;
}

void CDlgTechParam::OnOK()
{
    // Enter elsewhere in the dialog closes nothing.
    if (focusWidget() != GetOkButton() || !m_TechSaved.MP)
        return;
    if (!VerifyAllPages())
        return;
    const QString section = CPrjParams::ProfileSection();
    for (CDlgCtrlPropPage* page : m_PageArray)
        page->Save(section);
    QDialog::accept();

    const CDS_ProjectParams* params = GeneralParams(m_pProject);
    const TP* tech = CKelDatastruct::GetpTechParams(m_pProject);
    const auto* saved = dynamic_cast<const TP*>(m_TechSaved.MP);
    const bool changed =
        params && tech && saved && (params->GetSafetyFactor() != m_dSafetyFactor || tech->Compare(saved) != 0);
    DeleteWorkingCopy();
    if (!changed)
        return;
    QWidget* mainWindow = GetMainFrame();
    if (!mainWindow && parentWidget())
        mainWindow = parentWidget()->window();
    if (mainWindow)
        SendMessageToDescendants(mainWindow, WM_USER_TECHPARCHANGE, 0, 0);
}

void CDlgTechParam::OnCancel()
{
    QDialog::reject();
    if (!m_TechSaved.MP)
        return;
    RestoreOpening();
    DeleteWorkingCopy();
    RestoreFlags(*m_pProject, m_bChanged, m_bUnsaved);
}

void CDlgTechParam::RestoreOpening()
{
    // What a "Reset to default" changed goes back; unsaved page values are dropped anyway.
    if (auto* saved = dynamic_cast<TP*>(m_TechSaved.MP))
        if (TP* tech = CKelDatastruct::GetpTechParams(m_pProject))
            saved->Copy(tech);
    if (CDS_ProjectParams* params = GeneralParams(m_pProject)) {
        CPrjParams* p = params->GetpPrjParams();
        for (int i = 0; i < m_OpeningIDs.size(); ++i)
            p->SetID(i, m_OpeningIDs[i]);
        p->SetActuatorAutomaticallySelected(m_bOpeningActrAuto);
        p->SetActuatorSelectedByPackage(m_bOpeningActrPackage);
        p->SetActuatorFailSafe(m_iOpeningActrFailSafe);
        params->SetSafetyFactor(m_dSafetyFactor);
    }
}

void CDlgTechParam::DeleteWorkingCopy()
{
    if (!m_TechSaved.MP || !m_pProject)
        return;
    const bool changed = m_pProject->IsChanged();
    const bool unsaved = m_pProject->IsUnsaved();
    m_pProject->DeleteObject(m_TechSaved, true);
    m_TechSaved.Clear();
    RestoreFlags(*m_pProject, changed, unsaved);
}

void CDlgTechParam::OnResetToDefault()
{
    CWaitCursor wait;
    TP* tech = CKelDatastruct::GetpTechParams(m_pProject);
    const TP* catalogue = CKelDatastruct::GetpTechParams(GetCatalogueDatabase());
    if (tech && catalogue) {
        const int projectType = tech->GetInt(TP::eProjectType);
        const int applicationType = tech->GetInt(TP::eApplicationType);
        catalogue->Copy(tech);
        tech->SetValue(TP::eProjectType, projectType);
        tech->SetValue(TP::eApplicationType, applicationType);
    }
    for (CDlgCtrlPropPage* page : m_PageArray)
        page->Init(true);
}

void CDlgTechParam::SaveDefaults()
{
    const QString section = CPrjParams::ProfileSection();
    for (CDlgCtrlPropPage* page : m_PageArray)
        page->Save(section);
    SaveGeneralDefaults();
}

void CDlgTechParam::SaveGeneralDefaults()
{
    const QString section = CPrjParams::ProfileSection();
    const TP* tech = CKelDatastruct::GetpTechParams(GetProjectDatabase());
    if (!tech)
        return;
    settings::WriteProfileString(section, QStringLiteral("DefaultPipeSerieID"), tech->GetDefaultPipeSerieID());
    settings::WriteProfileInt(section, QStringLiteral("ProjectType"), tech->GetInt(TP::eProjectType));
    WriteDouble(section, "DefaultPrjCoolingTps", tech->GetValue(TP::eDefaultPrjCoolingTps));
    WriteDouble(section, "DefaultPrjHeatingTps", tech->GetValue(TP::eDefaultPrjHeatingTps));
    WriteDouble(section, "DefaultPrjCoolingDT", tech->GetValue(TP::eDefaultPrjCoolingDT));
    WriteDouble(section, "DefaultPrjHeatingDT", tech->GetValue(TP::eDefaultPrjHeatingDT));
    settings::WriteProfileInt(section, QStringLiteral("ApplicationType"), tech->GetInt(TP::eApplicationType));
    WriteDouble(section, "DefaultISCoolingTps", tech->GetValue(TP::eDefaultISCoolingTps));
    WriteDouble(section, "DefaultISHeatingTps", tech->GetValue(TP::eDefaultISHeatingTps));
    WriteDouble(section, "DefaultISCoolingDT", tech->GetValue(TP::eDefaultISCoolingDT));
    WriteDouble(section, "DefaultISHeatingDT", tech->GetValue(TP::eDefaultISHeatingDT));
}
