/*
 * Hands this library's parts to code that does not name their classes: a maker of network sheets
 * for the workbook exports, the hook for hub list defaults and the factory of Dp controller scheme
 * pictures.
 */
#include "network_ui/registernetworkui.h"

#include "app/mainframe.h"
#include "app/projectexport.h"
#include "network/hub/hmhub.h"
#include "network_ui/grid/sheethmcalc.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "network_ui/schemes/dpcschemepicture.h"

namespace {
// The network sheet as the Project tab's workbook exports fill it.
class CHMCalcExportSheets : public IHMCalcExportSheets {
public:
    std::unique_ptr<CSSheet> NewHMCalcSheet(bool withSummary) override
    {
        auto sheet = std::make_unique<CSheetHMCalc>();
        sheet->SetSummarySheet(withSummary);
        return sheet;
    }
    void InitForModule(CSSheet& sheet, CDS_HydroMod* module) override
    {
        // The interface passes the base type, so a sheet of another class is left untouched.
        if (auto* hm = dynamic_cast<CSheetHMCalc*>(&sheet))
            hm->InitForModule(module, false, 0, true);
    }
    void PrepareSpansForExport(CSSheet& sheet) override
    {
        if (auto* hm = dynamic_cast<CSheetHMCalc*>(&sheet))
            hm->PrepareSpansForExport();
    }
};
} // namespace

void RegisterNetworkUiLibrary()
{
    // Static, so the registered address outlives this call and is the same on a repeated call.
    static CHMCalcExportSheets exports;
    RegisterHMCalcExportSheets(&exports);
    SetHubListDefaultHook(&CDlgComboBoxHM::FirstHubCandidate);
    RegisterDpCSchemePicture([] { return std::make_unique<CDpCSchemePatchWork>(); });
}
