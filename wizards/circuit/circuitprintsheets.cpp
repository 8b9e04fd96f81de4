/*
 * Makes the component sheet for the print view and fills it for one module in a later call; a
 * sheet of another class is passed over unchanged.
 */
#include "wizards/circuit/circuitprintsheets.h"

#include "wizards/circuit/sheetpanelcirc2.h"

std::unique_ptr<CSSheet> CCircuitPrintSheets::NewCircuitSheet()
{
    // The view creates its window, hidden, for the job.
    return std::make_unique<CSSheetPanelCirc2>();
}

void CCircuitPrintSheets::InitCircuitSheet(CSSheet& sheet, CDS_HydroMod* module)
{
    if (auto* circuit = dynamic_cast<CSSheetPanelCirc2*>(&sheet))
        circuit->Init(module, -1, -1, true);
}

CCircuitPrintSheets& CircuitPrintSheets()
{
    static CCircuitPrintSheets sheets;
    return sheets;
}
