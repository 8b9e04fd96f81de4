/*
 * Ties the safety temperature limiter and the supply, return and degasser edits of a heating-type
 * panel to the technical parameters and the project fluid. A reset writes defaults and a fluid
 * change overwrites the three fluid-driven edits; both take the return as supply less the default
 * difference, and the degasser edit follows the return. The order check reads the same edits, so
 * it belongs after the last of them is written.
 */
#include "pressure/ui/dlgindselpmpanelheatbase.h"

#include "core/units.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <QLabel>

CDlgIndSelPMPanelHeatBase::CDlgIndSelPMPanelHeatBase(int dialogId, int extraRows, QWidget* parent)
    : CDlgIndSelPMPanelHCSBase(dialogId, extraRows, parent)
{
}

CDlgIndSelPMPanelHeatBase::~CDlgIndSelPMPanelHeatBase() = default;

void CDlgIndSelPMPanelHeatBase::AddLimiterRow(int row)
{
    m_pEditLimiter = AddEditRow(RowTop(row), IDC_STATICSAFETYTEMPLIMITER, IDC_EDITSAFETYTEMPLIMITER,
                                IDC_UNITSAFETYTEMPLIMITER, eKeySafetyTempLimiter);
}

void CDlgIndSelPMPanelHeatBase::SetUnitsAndLimits()
{
    if (const CUnitDatabase* units = GetUnitDB())
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_UNITSAFETYTEMPLIMITER)))
            label->setText(units->GetDefaultUnitName(PHYS_TEMP));
    SetQuantity(m_pEditLimiter, PHYS_TEMP, EPMInput::eTemperature);
}

qint64 CDlgIndSelPMPanelHeatBase::OnUnitChange()
{
    CDlgIndSelPMPanelHCSBase::OnUnitChange();
    SetUnitsAndLimits();
    return 0;
}

void CDlgIndSelPMPanelHeatBase::ResetHeatTemperatures(const CWaterChar& wc, CDS_TechnicalParameter::Field minimumKey)
{
    using T = CDS_TechnicalParameter;
    SetEditValue(m_pEditLimiter, m_pTechParams->GetValue(T::ePMSafetyTempLimiter));
    const double supply = m_pTechParams->GetValue(T::eDefaultISHeatingTps);
    const double dt = m_pTechParams->GetDefaultISDT();
    SetEditValue(GetEditSupplyTemp(), supply);
    SetEditValue(GetEditReturnTemp(), supply - dt);
    // A minimum below the freezing point would let the fluid freeze in the vessel.
    const double minimum = m_pTechParams->GetValue(minimumKey);
    const double freezing = wc.GetTfreez();
    // The parameter is taken only when it lies above both -273 and the freezing point: with
    // freezing at 0, a parameter of 5 gives 5 and one of -10 gives 0.
    SetEditValue(GetEditMinTemp(), minimum > -273 && minimum > freezing ? minimum : freezing);
    SetEditValue(GetEditDegasserTemp(), supply - dt);
}

qint64 CDlgIndSelPMPanelHeatBase::OnWaterChange(quintptr flags)
{
    if (!(flags & 2) || !m_pTechParams || m_pTechParams->GetInt(CDS_TechnicalParameter::eApplicationType) == 2)
        return 0;
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return 0;
    // With the fluid at 70 and a difference of 20 the return becomes 50. OnFluidTemperatures comes
    // first, so an override still finds the old values in the edits.
    const double t = wc->GetTemp();
    const double r = t - m_pTechParams->GetDefaultISDT();
    OnFluidTemperatures(t, r);
    SetEditValue(GetEditSupplyTemp(), t);
    SetEditValue(GetEditReturnTemp(), r);
    SetEditValue(GetEditDegasserTemp(), r);
    // Checked only after all three edits are written, because a new supply beside the old return
    // could look like a wrong order.
    CheckPanelTemperatures(false);
    return 0;
}

bool CDlgIndSelPMPanelHeatBase::CheckPanelTemperatures(bool collect)
{
    return CheckTemperatures(m_pEditLimiter, GetEditSupplyTemp(), GetEditReturnTemp(), GetEditMinTemp(), collect);
}
