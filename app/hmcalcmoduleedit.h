#pragma once
// What the Project tab and the calculation output ask of the network sheet (right view 5) in
// circuit calculation: to edit a module in place, to show a module's row. A view without it is
// not asked.

class CHydroModBase;

class IHMCalcModuleEdit {
public:
    virtual ~IHMCalcModuleEdit() = default;
    // Selects the module's row and opens it for editing.
    virtual void SelectModule(CHydroModBase* module) = 0;
    // Unselects every row and selects the module's; false (no row selected) when the sheet has
    // no row of it.
    virtual bool SelectModuleRow(CHydroModBase* module)
    {
        (void)module;
        return false;
    }
};
