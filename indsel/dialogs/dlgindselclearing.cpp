/*
 * Hands each change that makes the shown suggestions stale to the inherited helper for it, which
 * handles the change and then empties the result view.
 */
#include "indsel/dialogs/dlgindselclearing.h"

CDlgIndSelClearingBase::CDlgIndSelClearingBase(int selectionKind, int dialogId, const SClearingRules& rules,
                                               QWidget* parent)
    : CDlgIndSelBase(selectionKind, dialogId, parent), m_Rules(rules)
{
}

qint64 CDlgIndSelClearingBase::OnPipeChange(quintptr wParam, qintptr lParam)
{
    return PipeChangeClearsView(wParam, lParam, m_Rules.ownPipesOnly);
}

qint64 CDlgIndSelClearingBase::OnTechParamChange(quintptr wParam, qintptr lParam)
{
    return TechParamChangeClearsView(wParam, lParam);
}

qint64 CDlgIndSelClearingBase::OnUnitChange(quintptr wParam, qintptr lParam)
{
    // Units have their own flag, so a kind can let foreign pipe changes pass and still react to
    // every unit change.
    return UnitChangeClearsView(wParam, lParam, m_Rules.ownUnitsOnly);
}

qint64 CDlgIndSelClearingBase::OnWaterChange(quintptr wParam, qintptr lParam)
{
    return WaterChangeClearsView(wParam, lParam);
}

void CDlgIndSelClearingBase::OnEnChangeFlow() { ClearResultsOnFirstFlowEdit(); }
