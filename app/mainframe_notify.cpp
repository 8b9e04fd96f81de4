// The application-wide notifications as the main frame handles them. A notification is sent to
// the frame and depth first to every descendant (SendMessageToDescendants); the frame's own
// handler runs inside the sender's call. Payloads are IDs or texts, never addresses.
//
// 2817 fluid changed (wParam: 1 project fluid, 2 selection fluid); 2818 new or opened project;
// 2819 technical parameters changed; 2820 pipes changed (wParam 1 default series or user pipes,
// 0 a selection series or size); 2829 start the updater; 2836 project name changed; 2842 the
// offered products changed; 2864 and 2865 the diversity-factor and print windows closed
// (posted); 2874 show text wParam in a box of style lParam, answering the button; 2877 open
// the project file of the payload's path; 2878 export the selected products to the payload's
// path.

#include "app/mainframe.h"

#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ribbonex.h"

#include <QStackedWidget>

namespace {

CKelDatastruct* Project() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

QString ProjectName(CKelDatastruct* project)
{
    auto* ref = project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(0) : QString();
}

} // namespace

bool CMainFrame::OnFrameMessage(CWindowMessage* message)
{
    switch (message->Message()) {
    case WM_USER_WATERCHANGE:
        OnFluidChange(int(message->WParam()));
        return true;
    case WM_USER_NEWDOCUMENT:
        OnNewDocument();
        return true;
    case WM_USER_TECHPARCHANGE:
        OnTechParamChange();
        return true;
    case WM_USER_PIPECHANGE:
        OnPipeChange(message->WParam());
        return true;
    case WM_USER_STARTUPDATER:
        OnStartUpdater();
        return true;
    case WM_USER_PROJECTREFCHANGE:
        OnProjectRefChange();
        return true;
    case WM_USER_HIDDENPRODUCTSCHANGE: {
        CMFCRibbonGalleryEx* gallery = GetRibbonProductGallery();
        const long key = gallery && gallery->GetSelectedItem() >= 0 ? gallery->GetItemCategory(gallery->GetSelectedItem()) : -1;
        FillProductGallery();
        if (gallery) {
            const int item = key >= 0 ? gallery->FindItemCategory(key) : -1;
            gallery->SelectItem(item >= 0 ? item : 0);
        }
        RecalcRibbonLayout();
        return true;
    }
    case WM_USER_DIVERSITYFACTORCLOSED:
        OnDiversityFactorClosed();
        return true;
    case WM_USER_PRINTDIALOGCLOSED:
        OnPrintDialogClosed();
        return true;
    case WM_USER_SHOWTEXTMESSAGE:
        message->Result = OnShowTextMessage(int(message->WParam()), int(message->LParam()));
        return true;
    case WM_USER_EXPORTSELPRODTO: {
        const auto path = std::static_pointer_cast<QString>(message->Payload());
        OnExportSelectedProductsTo(path ? *path : QString());
        return true;
    }
    default:
        return false;
    }
}

void CMainFrame::OnFluidChange(int mask)
{
    CKelDatastruct* project = Project();
    const auto fluid = [project](const char* ID) {
        return project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QLatin1String(ID)).MP) : nullptr;
    };
    // The labels name the fluid with its detail; the edits take its temperature and the
    // temperature difference that goes with it.
    if (mask & 1) {
        UpdateRibbonProjectFluid();
        if (CDS_WaterCharacteristic* wc = fluid("PROJ_WC"); wc && m_pProjectFluidLabel)
            m_pProjectFluidLabel->SetText(FluidLabelText(wc, true));
    }
    if (mask & 2) {
        UpdateRibbonTechParams();
        if (CDS_WaterCharacteristic* wc = fluid("PARAM_WC"))
            SetDefaultFluidLabelText(FluidLabelText(wc, true));
    }
    RecalcRibbonLayout();
}

void CMainFrame::OnNewDocument()
{
    CKelDatastruct* project = Project();
    // What the frame brings in line here is no change of the user's.
    const bool wasUnsaved = project && project->IsUnsaved();
    // 1. The project name.
    OnProjectRefChange();
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(project);
    // 2. The project type.
    SelectRibbonProjectType();
    // 3-5. The application type, both fluids, the technical parameters.
    if (tech)
        SetApplicationType(tech->GetInt(CDS_TechnicalParameter::eApplicationType));
    OnFluidChange(3);
    OnTechParamChange();
    if (project) {
        // 6. The circuit-calculation mode: an older project keeps the frame's flag once every
        // module carries the module mark (its stored mode becomes 1), else leaves the mode.
        if (project->IsOldHMCalcProject()) {
            if (project->HasHydroModWithFlag(nullptr, false) == 0)
                SetHMCalcModeFlag(false);
            else
                project->SetHMCalcMode(true);
        } else {
            SetHMCalcModeFlag(project->IsHMCalcMode());
        }
        // 7. A project file that stores the freeze switch keeps it as saved; for an older one
        // (and a new project) it is frozen exactly when the network holds a module.
        CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
        if (CDS_ProjectParams* params = project->GetpPrjParams(); params && !params->HasStoredSwitches())
            params->SetFreezeHMCalc(piping && piping->GetFirst().MP);
        if (!wasUnsaved && !project->IsOldHMCalcProject())
            project->ClearUnsaved();
    }
    // 8. The views not shown are hidden and enabled.
    QWidget* active = GetActiveView();
    for (const QPointer<QWidget>& view : m_RightViews)
        if (view && view != active) {
            view->hide();
            view->setEnabled(true);
        }
    // 9. The diversity-factor window goes.
    OnDiversityFactorClosed();
}

void CMainFrame::OnTechParamChange()
{
    UpdateRibbonHomeTechParams();
    UpdateRibbonProjectFluid();
    UpdateRibbonTechParams();
}

void CMainFrame::OnPipeChange(quintptr wParam)
{
    if (wParam != 0)
        return;
    CMFCRibbonComboBoxEx* home = GetRibbonKeyedCombo(9061);
    if (!home || home->GetCurSel() < 0)
        return;
    // A series combo not made yet takes Home's series when it is.
    if (CMFCRibbonComboBoxEx* series = m_KeyedCombos.value(9032)) {
        series->SelectItem(home->GetCurSel());
        if (series->GetCurSel() < 0)
            return;
        FillIndSelPipeSizes();
    }
    SendMessageToChildWindows(this, WM_USER_PIPECHANGE, 0, 0);
}

void CMainFrame::OnProjectRefChange()
{
    // An edit made later takes the name when it is.
    if (CMFCRibbonEditEx* edit = GetMadeRibbonValueEdit(9017)) {
        const QString name = ProjectName(Project());
        edit->SetEditText(name);
        if (QLineEdit* control = edit->GetEditCtrl())
            control->setText(name);
    }
}

void CMainFrame::OnDiversityFactorClosed()
{
    if (m_pDiversityWindow)
        delete m_pDiversityWindow.data();
    m_pDiversityWindow = nullptr;
}

void CMainFrame::OnPrintDialogClosed()
{
    if (m_pPrintWindow)
        delete m_pPrintWindow.data();
    m_pPrintWindow = nullptr;
}

int CMainFrame::OnShowTextMessage(int textId, int style)
{
    return QORApp ? QORApp->MessageBoxById(textId, style) : IDOK;
}

void CMainFrame::OnExportSelectedProductsTo(const QString& path)
{
    if (auto* view = dynamic_cast<CSelProdExporter*>(GetExistingRightView(9)))
        view->ExportXlsx(path);
}
