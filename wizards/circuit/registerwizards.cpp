#include "wizards/circuit/registerwizards.h"

#include "dialogs/project/dlgwizcircuitframe.h"
#include "wizards/circuit/panelcirc1.h"

void RegisterWizardsLibrary()
{
    // Panel 2 stays the frame's stand-in until the circuit definition panel is built.
    RegisterWizCircuitPanels([](CDlgWizCircuitFrame* frame) {
        SWizCircuitPanels panels;
        panels.first = new CPanelCirc1(frame);
        return panels;
    });
}
