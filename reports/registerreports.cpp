#include "reports/registerreports.h"

#include "app/lefttabselp.h"
#include "app/mainframe.h"
#include "core/appservices.h"
#include "reports/hub/rviewsselhub.h"
#include "network/module/hydromod.h"
#include "reports/moduleinfoqueries.h"
#include "reports/mypreviewviewex.h"
#include "reports/print/dlgpagefield.h"
#include "reports/print/dlgprint.h"
#include "reports/printjob.h"
#include "reports/print/rviewproj.h"
#include "reports/print/reportexports.h"
#include "reports/views/rviewhmcalc.h"
#include "reports/views/rviewchart.h"
#include "reports/views/rviewlogdata.h"
#include "reports/views/rviewquickmeas.h"
#include "reports/views/rviewsheets.h"
#include "ui/formviewex.h"

#include <QPageSetupDialog>

namespace {
// The module heading block asks the network model.
class CNetworkModuleInfo : public IModuleInfoQueries {
public:
    bool GetBalancingIndex(CDS_HydroMod* module, double* index) override { return module && module->GetBalancingIndex(index); }
    bool FindVspDpSensor(CDS_HydroMod* pumpModule, CDS_HydroMod** sensor, double* minDpSetting) override
    {
        return pumpModule && pumpModule->FindVspDpSensor(sensor, minDpSetting);
    }
};
} // namespace

void RegisterReportsLibrary()
{
    static CNetworkModuleInfo moduleInfo;
    RegisterModuleInfoQueries(&moduleInfo);
    // The form views' print preview is this library's window.
    SetPrintPreviewStarter(&StartFormViewPrintPreview);
    // The project overview: general information, network and logged-data summaries.
    RegisterOverviewViews();
    // The project's print engine, right view 4.
    RegisterProjectPrintView();
    // The print window of commands 9105 and 9117.
    RegisterPrintDialog();
    // "Print Setup": the page setup of the printer every printout of the program uses.
    RegisterCommandLauncher(9106, [](const SCommandCall& call) {
        QPageSetupDialog dialog(ApplicationPrinter(), call.frame);
        return dialog.exec() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    // "Format columns..." of the Results tab.
    RegisterDisplayedFieldsDialog(&RunDisplayedFieldsDialog);
    // The logged-data chart, right view 8.
    RegisterChartView();
    // The logged-data record as a list, right view 7, and the quick measurements, right view 17.
    RegisterLogDataView();
    RegisterQuickMeasView();
    // The hub selection view, right view 16.
    RegisterHubSelectionView();
    // The network calculation view, right view 5, and the exports the Project tab asks for.
    RegisterRightView(CRViewHMCalc::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewHMCalc(parent); });
    RegisterReportExportsLibrary();
}
