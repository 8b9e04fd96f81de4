/*
 * Puts the reports library's sheets and export progress window behind the shell's IReportExports
 * interface, so callers handle plain CSSheet references. The New methods make sheets and the Init
 * methods fill them by casting back to the concrete class, doing nothing on another class.
 */
#include "reports/print/reportexports.h"

#include "app/projectexport.h"
#include "network_ui/grid/sheethmcalc.h"
#include "reports/print/dlgprogressbar.h"
#include "reports/views/reportsheets.h"
#include "reports/views/sheetquickmeas.h"

namespace {
class CReportExports : public IReportExports {
public:
    std::unique_ptr<CSSheet> NewQuickMeasSheet() override { return std::make_unique<CSSheetQuickMeas>(); }
    std::unique_ptr<CSSheet> NewHMSummSheet() override { return std::make_unique<CSSheetHMSumm>(); }
    void InitQuickMeas(CSSheet& sheet) override
    {
        if (auto* quick = dynamic_cast<CSSheetQuickMeas*>(&sheet))
            quick->Init(true, false, nullptr);
    }
    void InitHMSumm(CSSheet& sheet, CSSheet* target) override
    {
        if (auto* summary = dynamic_cast<CSSheetHMSumm*>(&sheet))
            summary->Init(target, true);
    }
    bool RunExportProgress(QWidget* parent, const QString& title, int low, int high, CSSheet& grid, CData* start,
                           int limit) override
    {
        CDlgProgBarExportXls dialog(parent, title);
        dialog.SetRange(low, high);
        dialog.SetJob(dynamic_cast<CSheetHMCalc*>(&grid), start, limit);
        return dialog.RunExport();
    }
};
} // namespace

void RegisterReportExportsLibrary()
{
    // The static outlives this call, as the registered pointer needs, and repeated calls register
    // the same object.
    static CReportExports exports;
    RegisterReportExports(&exports);
}
