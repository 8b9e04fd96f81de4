#include "wizards/circuit/registerwizards.h"

#include "dialogs/project/dlgwizcircuitframe.h"
#include "reports/print/printsources.h"
#include "wizards/circuit/circuitprintsheets.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/panelcirc2host.h"

void RegisterWizardsLibrary()
{
    // Until circuits are defined on panel 2, it shows an edited circuit's sheet read-only; a
    // new circuit keeps the frame's stand-in.
    RegisterWizCircuitPanels([](CDlgWizCircuitFrame* frame) {
        SWizCircuitPanels panels;
        panels.first = new CPanelCirc1(frame);
        if (frame->IsEditMode())
            panels.second = new CPanelCirc2Host(frame);
        return panels;
    });
    // The project print view prints circuit pages with the component sheet.
    RegisterProjectPrintSheets(&CircuitPrintSheets());
}
