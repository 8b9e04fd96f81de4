#pragma once
// The input panel of the pressure-maintenance dialog for solar thermal installations: the
// common rows of the heating, cooling and solar base, plus the water content of the collectors
// and the safety temperature limiter. No norm, no water hardness, no system-volume estimate:
// water content and installed power are always typed in.
//
// Invariant: a solar content not below the water content is a warning mark only (tooltip and
// red frame); it never enters the error map. A missing solar content is an error. Values SI.
// GUI thread only.

#include "pressure/ui/dlgindselpmpanelheatbase.h"

class CDlgIndSelPMSolar : public CDlgIndSelPMPanelHeatBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2091;
    enum : int {
        IDC_STATICSOLARCONTENT = 1338,
        IDC_EDITSOLARCONTENT = 1339,
        IDC_UNITSOLARCONTENT = 1350,
    };

    explicit CDlgIndSelPMSolar(QWidget* parent = nullptr);
    ~CDlgIndSelPMSolar() override;

    // Texts, the system-volume button hidden and disabled; true.
    bool OnInitDialog() override;
    int GetApplicationType() const override { return 4; }
    bool FillInputUser(CPMInputUser* input) override;
    bool LoadFromInputUser(CPMInputUser* input) override;
    // The solar content test, the input's own checks, the temperature order (collected), then
    // the base's checks and its one message box; false, nothing checked, for null.
    bool VerifyInputs(CPMInputUser* input) override;
    // Nothing without technical parameters; the base's part, then without the project fluid
    // nothing more: solar content 0, the default limiter, supply, return and minimum.
    void ResetToDefaults() override;
    // -1 as the base; then units and the defaults.
    qint64 OnNewDocument() override;
    void SetHelpToolTips(CExtEdit* edit) override;

    // The warning when the solar content is not below the water content; true when there is
    // none. leaving: the edit lost the focus, so a sound value gets its help tip back.
    bool CheckSolarContent(bool leaving);

    CExtEdit* GetEditSolarContent() const { return m_pEditSolarContent; }

protected:
    void AddPanelRows(int firstRow) override;
    void OnEditFocus(CExtEdit* edit, bool in) override;
    void SetUnitsAndLimits() override;

private:
    CExtEdit* m_pEditSolarContent = nullptr;
};
