#include "batch/registerbatch.h"

#include "app/selectiontab.h"
#include "app/toolsdockablepane.h"
#include "batch/output/dlgbatchselectionoutput.h"
#include "batch/output/dlghmcompilationoutput.h"
#include "batch/output/dlgpmgraphsoutput.h"
#include "batch/selection/dlgbatchselbcv.h"
#include "batch/selection/dlgbatchselbv.h"
#include "batch/selection/dlgbatchseldpc.h"
#include "batch/selection/dlgbatchselpicv.h"
#include "batch/selection/dlgbatchselseparator.h"

void RegisterBatchLibrary()
{
    // The tools pane's first tab: the calculation output, which becomes the project's sink.
    RegisterToolPage(CToolsDockablePane::TabHMCalc, [](QWidget* parent) -> QWidget* {
        auto* output = new CDlgHMCompilationOutput(parent);
        if (output->OnInitDialog())
            SetHMOutputSink(output->GetSink());
        return output;
    });
    RegisterToolPage(CToolsDockablePane::TabBatch, [](QWidget* parent) -> QWidget* {
        auto* output = new CDlgBatchSelectionOutput(parent);
        output->OnInitDialog();
        return output;
    });
    RegisterToolPage(CToolsDockablePane::TabPMGraphs, [](QWidget* parent) -> QWidget* {
        auto* output = new CDlgPMGraphsOutput(parent);
        output->OnInitDialog();
        return output;
    });
    // Balancing valves in batch mode.
    RegisterSelectionDialog(CDlgBatchSelBv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgBatchSelBv(parent); });
    // Balancing-and-control valves with their actuators in batch mode.
    RegisterSelectionDialog(CDlgBatchSelBCv::kKind, [](QWidget* parent) -> CDialogExt* { return new CDlgBatchSelBCv(parent); });
    // Pressure-independent control valves with their actuators in batch mode.
    RegisterSelectionDialog(CDlgBatchSelPICv::kKind,
                            [](QWidget* parent) -> CDialogExt* { return new CDlgBatchSelPICv(parent); });
    // Dp controllers with their measuring valves in batch mode.
    RegisterSelectionDialog(CDlgBatchSelDpC::kKind,
                            [](QWidget* parent) -> CDialogExt* { return new CDlgBatchSelDpC(parent); });
    // Separators and air vents in batch mode.
    RegisterSelectionDialog(CDlgBatchSelSeparator::kKind,
                            [](QWidget* parent) -> CDialogExt* { return new CDlgBatchSelSeparator(parent); });
}
