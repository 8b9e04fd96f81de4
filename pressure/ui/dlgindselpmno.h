#pragma once
// The input panel of the pressure-maintenance dialog when no pressure maintenance is wanted but
// a vacuum degasser or a water make-up may be: the base's two groups with the pressure at the
// degasser's connection point and the water content added to the degassing group and the water
// hardness to the make-up group. No norm, no pressure-maintenance calculation.
//
// Invariant: the groups are only greyed, never hidden, when the owner switches degassing or the
// make-up off; the values of a greyed group are neither written into the input nor checked.
// Values SI. GUI thread only.

#include "pressure/ui/dlgindselpmpanelbase.h"

class CDlgIndSelPMNo : public CDlgIndSelPMPanelBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2100;
    enum : int {
        IDC_EDITWATERCONTENT = 1376,
        IDC_UNITWATERCONTENT = 1383,
        IDC_STATICWATERCONTENT = 1382,
        IDC_STATICWATERHARDNESS = 1386,
        IDC_EDITWATERHARDNESS = 1387,
        IDC_UNITWATERHARDNESS = 1388,
        IDC_STATICDEGASSERPRESSURE = 1424,
        IDC_EDITDEGASSERPRESSURE = 1425,
        IDC_UNITDEGASSERPRESSURE = 1426,
    };

    explicit CDlgIndSelPMNo(QWidget* parent = nullptr);
    ~CDlgIndSelPMNo() override;

    // The base's groups grown by the three rows, their texts, units and limits; true.
    bool OnInitDialog() override;
    int GetApplicationType() const override { return 5; }
    // The base's part (false for null); the degassing values only with degassing, the hardness
    // only with a make-up; true.
    bool FillInputUser(CPMInputUser* input) override;
    bool LoadFromInputUser(CPMInputUser* input) override;
    // The input's own checks: a missing water content with degassing marks its edit; then the
    // base's checks and its one message box. False, nothing checked, for null.
    bool VerifyInputs(CPMInputUser* input) override;
    // Nothing without technical parameters; the base's part, then, with the project fluid:
    // 2 bar at the degasser, its temperature from the default supply temperature and ISDT,
    // 5 m3 water content and the default hardness.
    void ResetToDefaults() override;
    // The base's part, units and limits, then the defaults; 0.
    qint64 OnNewDocument() override;
    qint64 OnUnitChange() override;

    CExtEdit* GetEditDegasserPressure() const { return m_pEditDegasserPressure; }
    CExtEdit* GetEditWaterContent() const { return m_pEditWaterContent; }
    CExtEdit* GetEditWaterHardness() const { return m_pEditWaterHardness; }

private:
    void SetUnitsAndLimits();

    CExtEdit* m_pEditDegasserPressure = nullptr;
    CExtEdit* m_pEditWaterContent = nullptr;
    CExtEdit* m_pEditWaterHardness = nullptr;
};
