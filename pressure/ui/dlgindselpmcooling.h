#pragma once
// The input panel of the pressure-maintenance dialog for cooling installations: the common rows
// of the heating, cooling and solar base, plus the maximum temperature the system reaches out of
// operation (in place of a safety temperature limiter), the fill temperature, the optional
// minimum temperature (its tick box), and the chiller, cooling consumer and pipe lists from
// which the system-volume estimate gives the water content and the cooling power.
//
// Invariant: with the minimum unticked the minimum edit is disabled and mirrors the supply
// temperature; ticked it is the user's. The fill temperature and the make-up water temperature
// are one value: whichever the user edits, the other follows on leaving the edit. The water
// content and installed power edits are read-only exactly while the lists supply them (a
// non-zero estimate). Values SI. GUI thread only.

#include "pressure/model/pipelist.h"
#include "pressure/model/systemvolume.h"
#include "pressure/ui/dlgindselpmpanelhcsbase.h"

class QCheckBox;

class CDlgIndSelPMCooling : public CDlgIndSelPMPanelHCSBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2090;
    enum : int {
        IDC_CHECKMINTEMP = 1146,
        IDC_STATICFILLTEMP = 1357,
        IDC_EDITFILLTEMP = 1358,
        IDC_UNITFILLTEMP = 1359,
        IDC_EDITMAXTEMP = 1364,
        IDC_UNITMAXTEMP = 1368,
        IDC_STATICMAXTEMP = 1725,
    };

    explicit CDlgIndSelPMCooling(QWidget* parent = nullptr);
    ~CDlgIndSelPMCooling() override;

    // Texts, the minimum's tick box beside its label, the water-content button's icon, units.
    bool OnInitDialog() override;
    int GetApplicationType() const override { return 2; }
    // The base's part, then maximum (also as safety temperature limiter), minimum and its tick,
    // fill temperature and copies of the three lists.
    bool FillInputUser(CPMInputUser* input) override;
    // The base's part, then maximum, fill, the tick, and copies of the input's lists; a ticked
    // minimum keeps the input's value, an unticked one follows the supply.
    bool LoadFromInputUser(CPMInputUser* input) override;
    // The cooling order (collected), the input's own checks, then the base's; false for null.
    bool VerifyInputs(CPMInputUser* input) override;
    // The base's part; then, with technical parameters and project fluid, the cooling defaults:
    // maximum, supply, return = supply + difference, minimum unticked, fill, degasser and make-up
    // water temperature; checked without collecting.
    void ResetToDefaults() override;
    // -1 as the base (lists kept); else lists emptied, units and the defaults.
    qint64 OnNewDocument() override;
    qint64 OnUnitChange() override;
    // A fluid temperature change (flags bit 2) in a cooling project: supply, return, the
    // unticked minimum and the degasser temperature follow it; the water content stays. 0.
    qint64 OnWaterChange(quintptr flags) override;
    void SetHelpToolTips(CExtEdit* edit) override;
    // Water content and installed power read-only (and disabled) where the lists give them; the
    // button's icon says whether both are typed in.
    void EnableContentAndPowerEdits(bool contentEditable, bool powerEditable) override;
    // Left with a changed value: the fill temperature takes it, then the check.
    void OnEnSetFocusMakeUpTemp() override;
    void OnEnKillFocusMakeUpTemp() override;

    // The tick box changed (or was set): ticked, the minimum is editable and starts at the
    // fluid's freezing point; unticked, it is disabled and equals the supply temperature.
    void OnMinTempCheck();
    // The lists were edited (the system-volume dialog's OK): water content and installed power
    // from them where they give a non-zero value, those edits read-only.
    void ApplySystemVolume();
    // The water-content button: the cooling system-volume dialog on the three lists at the
    // panel's supply and return temperatures; its OK applies the estimate.
    virtual void OnWaterContentButton();

    CExtEdit* GetEditMaxTemp() const { return m_pEditMax; }
    CExtEdit* GetEditFillTemp() const { return m_pEditFill; }
    QCheckBox* GetCheckMinTemp() const { return m_pCheckMin; }
    CColdGeneratorList* GetColdGeneratorList() { return &m_ColdGeneratorList; }
    CColdConsumersList* GetColdConsumersList() { return &m_ColdConsumersList; }
    CPipeList* GetPipeList() { return &m_PipeList; }

signals:
    // The modal system-volume dialog is about to run (tests answer it).
    void SystemVolumeDialogOpening();

protected:
    void AddPanelRows(int firstRow) override;
    void OnEditFocus(CExtEdit* edit, bool in) override;
    bool CheckPanelTemperatures(bool collect) override;
    CExtEdit* GetLimitEdit() const override { return m_pEditMax; }
    bool IsMinTemperatureChecked() const override;

private:
    void SetUnitsAndLimits();
    void ClearLists();
    // Ticked: the minimum editable; else disabled with the supply temperature.
    void EnableMinimum(bool ticked);
    // One of the two equal temperatures was left with a new value: the other follows.
    void OnFillOrMakeUpLeft(CExtEdit* edited);

    CExtEdit* m_pEditMax = nullptr;
    CExtEdit* m_pEditFill = nullptr;
    QCheckBox* m_pCheckMin = nullptr;
    double m_dFillAtFocus = 0;
    double m_dMakeUpAtFocus = 0;
    CColdGeneratorList m_ColdGeneratorList;
    CColdConsumersList m_ColdConsumersList;
    CPipeList m_PipeList;
};
