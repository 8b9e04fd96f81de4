#pragma once
// The base of the individual selection kinds whose shown suggestions go stale with every change
// of the pipes, the technical parameters, the units or the fluid, and with the first flow the
// user types (balancing valves, separators, shut-off valves, Dp controllers, radiator valves):
// each such change takes the base's handling and then empties the result view. A kind that
// does more on a change overrides that handler alone.
//
// Invariant: the rules are fixed at construction. GUI thread only.

#include "indsel/dialogs/dlgindselbase.h"

class CDlgIndSelClearingBase : public CDlgIndSelBase {
    Q_OBJECT
public:
    // A pipe or unit change with wParam other than 0 concerns another selection than this one's:
    // with ownPipesOnly / ownUnitsOnly it passes by untouched.
    struct SClearingRules {
        bool ownPipesOnly;
        bool ownUnitsOnly;
    };

    qint64 OnPipeChange(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    // Only a fluid change that concerns the selections (bit 2) is the dialog's.
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;
    // The first flow the user types empties the results.
    void OnEnChangeFlow() override;

protected:
    CDlgIndSelClearingBase(int selectionKind, int dialogId, const SClearingRules& rules, QWidget* parent);

private:
    SClearingRules m_Rules;
};
