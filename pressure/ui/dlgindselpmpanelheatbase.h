#pragma once
// The base of the input panels of installations that heat (heating and solar): the common rows
// of the heating, cooling and solar base, plus the safety temperature limiter; the heating
// temperature order limit >= supply >= return >= minimum; the heating defaults of the limiter
// and the temperatures; and the supply, return and degasser temperatures that follow the fluid.
//
// Invariant: the limiter row exists once AddLimiterRow ran (from AddPanelRows). Values SI. GUI
// thread only.

#include "pressure/ui/dlgindselpmpanelhcsbase.h"
#include "project/techparam.h"

class CWaterChar;

class CDlgIndSelPMPanelHeatBase : public CDlgIndSelPMPanelHCSBase {
    Q_OBJECT
public:
    enum : int {
        IDC_STATICSAFETYTEMPLIMITER = 1335,
        IDC_EDITSAFETYTEMPLIMITER = 1336,
        IDC_UNITSAFETYTEMPLIMITER = 1337,
    };

    ~CDlgIndSelPMPanelHeatBase() override;

    // The base's, then the panel's units and limits. 0.
    qint64 OnUnitChange() override;
    // A fluid temperature change (flags bit 2) outside cooling: the panel's own part
    // (OnFluidTemperatures), then supply, return and degasser temperature follow the fluid;
    // checked without collecting. 0.
    qint64 OnWaterChange(quintptr flags) override;

    CExtEdit* GetEditSafetyTempLimiter() const { return m_pEditLimiter; }

protected:
    CDlgIndSelPMPanelHeatBase(int dialogId, int extraRows, QWidget* parent);

    // The limiter's row at that row of the panel.
    void AddLimiterRow(int row);
    // The limiter's unit and quantity; a panel adds its own rows'.
    virtual void SetUnitsAndLimits();
    // The defaults: the limiter, supply the default heating supply, return and degasser the
    // supply less the design difference, the minimum the technical parameter minimumKey (never
    // below the fluid's freezing point).
    void ResetHeatTemperatures(const CWaterChar& wc, CDS_TechnicalParameter::Field minimumKey);
    // The fluid's new supply and return temperatures, before the edits follow them; nothing
    // here.
    virtual void OnFluidTemperatures(double supply, double ret)
    {
        (void)supply;
        (void)ret;
    }
    bool CheckPanelTemperatures(bool collect) override;
    CExtEdit* GetLimitEdit() const override { return m_pEditLimiter; }

private:
    CExtEdit* m_pEditLimiter = nullptr;
};
