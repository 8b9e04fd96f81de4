#include "instruments/vantrix/registervantrix.h"

#include "app/mainframe.h"
#include "instruments/vantrix/dlgpanelvantrixmaintenance.h"
#include "instruments/vantrix/dlgpanelvantrixdownload.h"
#include "instruments/vantrix/dlgpanelvantrixupload.h"
#include "instruments/vantrix/dlgpanelvantrixupdate.h"
#include "instruments/vantrix/dlgwizvantrix.h"

void RegisterVantrixWizard()
{
    RegisterVantrixPanel(CDlgWizVantrix::kMaintenancePanel, [](CDlgWizVantrix* wizard) { return new CDlgPanelVantrixMaintenance(wizard); });
    RegisterVantrixPanel(CDlgWizVantrix::kDownloadPanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixDownload(w); });
    RegisterVantrixPanel(CDlgWizVantrix::kUploadPanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixUpload(w); });
    RegisterVantrixPanel(CDlgWizVantrix::kUpdatePanel, [](CDlgWizVantrix* wizard) { return new CDlgPanelVantrixUpdate(wizard); });
    // One modal run on the caller's stack; the wizard keeps nothing.
    RegisterCommandLauncher(9026, [](const SCommandCall& call) {
        CDlgWizVantrix wizard(call.frame);
        return wizard.DoModal();
    });
}
