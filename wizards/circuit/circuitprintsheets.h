#pragma once
// The circuit component sheet as the project print view asks for it: a hidden CSSheetPanelCirc2
// filled in print mode for each circuit it prints. The view's other sheets (logged data, quick
// measurements) are not made here: their New... answer null. Registered by
// RegisterWizardsLibrary; GUI thread only.

#include "reports/print/printsources.h"

class CCircuitPrintSheets : public IProjectPrintSheets {
public:
    std::unique_ptr<CSSheet> NewCircuitSheet() override;
    // Nothing unless the sheet is a component sheet.
    void InitCircuitSheet(CSSheet& sheet, CDS_HydroMod* module) override;
    std::unique_ptr<CSSheet> NewLoggedDataSheet() override { return nullptr; }
    void InitLoggedDataSheet(CSSheet&, CLog*) override {}
    std::unique_ptr<CSSheet> NewQuickMeasSheet() override { return nullptr; }
    void InitQuickMeasSheet(CSSheet&, const QList<CData*>&) override {}
    void FitQuickMeasColumns(CSSheet&, int) override {}
};

// The process's one instance.
CCircuitPrintSheets& CircuitPrintSheets();
