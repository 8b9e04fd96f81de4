#pragma once
// What the Project tab's Print and Export commands ask of the libraries above the shell: the
// project view's print list, the grids a workbook export is made of (the network sheet of the
// network-sheet library; the quick-measurement and network-summary sheets and the progress
// dialog of the reports library). The project view implements IProjectPrint as right view 4;
// the two libraries implement their interface and register their instance at start-up. While
// one is missing, the command that needs it says "<command>: not available yet" and does nothing.
//
// Every grid handed out is a new CSSheet that is not created yet: the tab creates it hidden as a
// child of the main window and owns it until the workbook is written. GUI thread only.

#include <memory>

class CData;
class CDS_HydroMod;
class CSSheet;
class QString;
class QWidget;

// The id of the hidden grids an export is written from.
constexpr int kExportGridId = 1026;
// The most rows the recursive export fills into one workbook; a module takes five.
constexpr int kExportRowLimit = 1000;

// The project view (CRViewProj) as the tab prints through it.
class IProjectPrint {
public:
    virtual ~IProjectPrint() = default;
    // Empties the print list and its flags.
    virtual void ClearPrintList() = 0;
    // Recursive: the module and all its sub-modules are listed and printed. Not recursive: only
    // a module (bModule set) is listed and printed; the network table or a circuit gives nothing.
    virtual void PrintModule(CData* object, bool recursive) = 0;
};

// The network sheet (CSheetHMCalc) as an export fills it.
class IHMCalcExportSheets {
public:
    virtual ~IHMCalcExportSheets() = default;
    // A new network sheet, carrying a summary sheet when asked; null when it cannot be made.
    virtual std::unique_ptr<CSSheet> NewHMCalcSheet(bool withSummary) = 0;
    // CSheetHMCalc::InitForModule (module, 0, 0, 1): the module's own rows, for an export.
    virtual void InitForModule(CSSheet& sheet, CDS_HydroMod* module) = 0;
    // CSheetHMCalc::PrepareSpansForExport: spans moved out of hidden columns.
    virtual void PrepareSpansForExport(CSSheet& sheet) = 0;
};

// The report sheets and the progress dialog of the recursive export.
class IReportExports {
public:
    virtual ~IReportExports() = default;
    // A new CSSheetQuickMeas or CSSheetHMSumm; null when it cannot be made.
    virtual std::unique_ptr<CSSheet> NewQuickMeasSheet() = 0;
    virtual std::unique_ptr<CSSheet> NewHMSummSheet() = 0;
    // CSSheetQuickMeas::Init (1, 0, none): every quick measurement of the project.
    virtual void InitQuickMeas(CSSheet& sheet) = 0;
    // CSSheetHMSumm::Init (target, 1): the network summary on the sheet itself (target null) or
    // into the target grid as its summary.
    virtual void InitHMSumm(CSSheet& sheet, CSSheet* target) = 0;
    // CDlgProgBarExportXls with the title and the range low..high, given the grid, the start
    // object (the network table or a module) and the row limit, run modally over the parent
    // while its worker fills the grid module by module. True when it completed, false when the
    // user cancelled it.
    virtual bool RunExportProgress(QWidget* parent, const QString& title, int low, int high, CSSheet& grid, CData* start,
                                   int limit) = 0;
};

// The registered instances (not owned; null unregisters), and the ones registered now or null.
void RegisterHMCalcExportSheets(IHMCalcExportSheets* sheets);
IHMCalcExportSheets* GetHMCalcExportSheets();
void RegisterReportExports(IReportExports* reports);
IReportExports* GetReportExports();
