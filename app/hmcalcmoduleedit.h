#pragma once
// What the Project tab asks of the network sheet (right view 5) in circuit calculation: to edit
// a module in place. A view without it is not asked.

class CHydroModBase;

class IHMCalcModuleEdit {
public:
    virtual ~IHMCalcModuleEdit() = default;
    // Selects the module's row and opens it for editing.
    virtual void SelectModule(CHydroModBase* module) = 0;
};
