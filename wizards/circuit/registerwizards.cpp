#include "wizards/circuit/registerwizards.h"

#include "dialogs/project/dlgwizcircuitframe.h"
#include "reports/print/printsources.h"
#include "wizards/circuit/circuitprintsheets.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/panelcirc2host.h"

void RegisterWizardsLibrary()
{
    // Panel 2 shows the edited circuit's sheet, read-only, until circuits are defined there.
    RegisterWizCircuitPanels([](CDlgWizCircuitFrame* frame) {
        SWizCircuitPanels panels;
        panels.first = new CPanelCirc1(frame);
        panels.second = new CPanelCirc2Host(frame);
        return panels;
    });
    // The project print view prints circuit pages with the component sheet.
    RegisterProjectPrintSheets(&CircuitPrintSheets());
}
