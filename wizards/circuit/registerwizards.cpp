/*
 * Hands the wizard frame a factory that builds both circuit panels with the asking frame as their
 * parent, and gives the project print view its sheets for circuit pages.
 */
#include "wizards/circuit/registerwizards.h"

#include "dialogs/project/dlgwizcircuitframe.h"
#include "reports/print/printsources.h"
#include "wizards/circuit/circuitprintsheets.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/panelcirc2.h"

void RegisterWizardsLibrary()
{
    RegisterWizCircuitPanels([](CDlgWizCircuitFrame* frame) {
        SWizCircuitPanels panels;
        panels.first = new CPanelCirc1(frame);
        panels.second = new CPanelCirc2(frame);
        return panels;
    });
    // The project print view prints circuit pages with the component sheet.
    RegisterProjectPrintSheets(&CircuitPrintSheets());
}
