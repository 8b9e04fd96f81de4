#pragma once
// The circuit wizard as the Project tab uses it: set up on a target (the network table or a
// module) to create a circuit in it or to edit it, then run modally. The wizard's library
// implements it and registers its factory at start-up; until then no wizard can be made
// (NewWizCircuitDialog answers null) and callers say so. GUI thread only.

#include <functional>
#include <memory>

class CTable;
class QWidget;

class CDlgWizCircuit {
public:
    enum EInsertMode : int { InsertCreate = 0, InsertEdit = 1 };

    virtual ~CDlgWizCircuit() = default;
    // The target and what to do with it; callerData is the caller's own (the tab gives none).
    // False, and the wizard must not be run, when it cannot work on that target.
    virtual bool Setup(CTable* target, int insertMode, void* callerData) = 0;
    // Runs the wizard modally; its answer (IDOK when finished, IDCANCEL otherwise).
    virtual int DoModal() = 0;
};

// Makes the wizard with its parent window (the caller). A later registration replaces an
// earlier one; an empty one removes it.
using WizCircuitFactory = std::function<std::unique_ptr<CDlgWizCircuit>(QWidget* parent)>;
void RegisterWizCircuitDialog(WizCircuitFactory factory);
// A new wizard; null while no factory is registered (or it made none).
std::unique_ptr<CDlgWizCircuit> NewWizCircuitDialog(QWidget* parent);

// The circuit an open wizard is preparing and has not added yet, null when none: the project
// tree leaves it out, since Cancel throws it away. Not owned; the wizard clears it before the
// circuit can go.
void SetCircuitInPreparation(const CTable* circuit);
const CTable* CircuitInPreparation();
