#pragma once
// The input panel of the pressure-maintenance dialog for heating installations: the common rows
// of the heating, cooling and solar base, plus the norm of the calculation, the safety
// temperature limiter and the make-up water hardness, and the heat generator, consumer and pipe
// lists from which the water content and the installed power are estimated.
//
// Invariant: the water content and installed power edits are read-only exactly while the lists
// supply them (a non-zero estimate); the panel only records the norm, the input model applies
// it. Values SI. GUI thread only.

#include "pressure/model/pipelist.h"
#include "pressure/model/systemvolume.h"
#include "pressure/ui/dlgindselpmpanelheatbase.h"

class CDlgIndSelPMHeating : public CDlgIndSelPMPanelHeatBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2092;
    enum : int {
        IDC_STATICNORM = 1319,
        IDC_COMBONORM = 1320,
        IDC_STATICWATERHARDNESS = 1350,
        IDC_EDITWATERHARDNESS = 1357,
        IDC_UNITWATERHARDNESS = 1358,
    };

    explicit CDlgIndSelPMHeating(QWidget* parent = nullptr);
    ~CDlgIndSelPMHeating() override;

    // Texts of the three rows, units and limits.
    bool OnInitDialog() override;
    int GetApplicationType() const override { return 1; }
    // The selected entry's ID; "PM_NONE" when nothing is selected.
    QString GetNormID() const override;
    // The item of that ID selected; the selection stays when none matches.
    void SetNormID(const QString& normID) override;
    // The base's part, then the norm into "PARAM_INDSEL" (23 characters at most).
    void SaveSelectionParameters() override;
    bool FillInputUser(CPMInputUser* input) override;
    bool LoadFromInputUser(CPMInputUser* input) override;
    // The temperature order (collected), the input's own checks, then the base's; false for null.
    bool VerifyInputs(CPMInputUser* input) override;
    // Nothing more than the base without technical parameters or project fluid.
    void ResetToDefaults() override;
    // -1 as the base or without "PARAM_INDSEL" (lists kept); else lists emptied and defaults.
    qint64 OnNewDocument() override;
    void EnableContentAndPowerEdits(bool contentEditable, bool powerEditable) override;

    // The combo from "PRESSMAINTNORM_TAB": entries whose first ID string is an integer, in that
    // integer's order; the entry of the ID selected, else item 0; empty without such entries.
    void FillNormCombo(const QString& normID);
    // The lists were edited (the system-volume dialog's OK): water content and installed power
    // from them where they give a non-zero value, those edits read-only.
    void ApplySystemVolume();
    // The water-content button: the system-volume dialog on the three lists with the panel's
    // supply and return temperatures; its OK applies them (ApplySystemVolume), Cancel nothing.
    virtual void OnWaterContentButton();

signals:
    // The modal system-volume dialog is about to run (tests answer it).
    void SystemVolumeDialogOpening();

public:
    CExtComboBox* GetComboNorm() const { return m_pComboNorm; }
    CExtEdit* GetEditWaterHardness() const { return m_pEditHardness; }
    CHeatGeneratorList* GetHeatGeneratorList() { return &m_HeatGeneratorList; }
    CConsumersList* GetConsumersList() { return &m_ConsumersList; }
    CPipeList* GetPipeList() { return &m_PipeList; }

protected:
    void AddPanelRows(int firstRow) override;
    void SetUnitsAndLimits() override;
    // The water content follows a fluid change only when the consumers give one.
    void OnFluidTemperatures(double supply, double ret) override;

private:
    // Icon 2107 while both edits are the user's, else 2108.
    void ShowWaterContentIcon(bool listsEditable);
    void OnNormChange();
    void ClearLists();

    CExtComboBox* m_pComboNorm = nullptr;
    CExtEdit* m_pEditHardness = nullptr;
    CHeatGeneratorList m_HeatGeneratorList;
    CConsumersList m_ConsumersList;
    CPipeList m_PipeList;
};
