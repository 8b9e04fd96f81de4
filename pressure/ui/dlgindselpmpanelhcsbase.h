#pragma once
// The base of the heating, cooling and solar input panels: water content (with the button to the
// system-volume estimate), installed power, static height, safety-valve response pressure,
// supply, return and minimum temperature, the pressurisation point with pump head and NPSH, and
// the maximum width and height of the equipment; the two temperature-order checks, the help
// tips, and the supply and return handlers that carry a new temperature into the project fluid.
//
// Invariant: pressurisation point, pump head, NPSH, maximum width and maximum height stay equal
// in every panel of the owner: a user change is pushed to the others through the callbacks, a
// pushed value is only shown (no check, no further push). Pump head and NPSH are enabled only
// with "pump discharge" (1). Values are SI. GUI thread only.

#include "pressure/ui/dlgindselpmpanelbase.h"

class CDS_IndSelParameter;
class CExtComboBox;
class QPushButton;

class CDlgIndSelPMPanelHCSBase : public CDlgIndSelPMPanelBase {
    Q_OBJECT
public:
    // Control ids shared by the heating, cooling and solar templates.
    enum : int {
        IDC_STATICWATERCONTENT = 1321,
        IDC_EDITWATERCONTENT = 1322,
        IDC_UNITWATERCONTENT = 1323,
        IDC_BUTTONWATERCONTENT = 1324,
        IDC_STATICINSTALLEDPOWER = 1325,
        IDC_EDITINSTALLEDPOWER = 1326,
        IDC_UNITINSTALLEDPOWER = 1327,
        IDC_STATICSTATICHEIGHT = 1329,
        IDC_EDITSTATICHEIGHT = 1330,
        IDC_UNITSTATICHEIGHT = 1331,
        IDC_STATICSAFETYVALVE = 1332,
        IDC_EDITSAFETYVALVE = 1333,
        IDC_UNITSAFETYVALVE = 1334,
        IDC_STATICPUMPHEAD = 1342,
        IDC_EDITPUMPHEAD = 1343,
        IDC_UNITPUMPHEAD = 1344,
        IDC_STATICNPSH = 1345,
        IDC_EDITNPSH = 1346,
        IDC_UNITNPSH = 1347,
        IDC_STATICPRESSON = 1348,
        IDC_COMBOPRESSON = 1349,
        IDC_STATICMAXWIDTH = 1351,
        IDC_EDITMAXWIDTH = 1352,
        IDC_UNITMAXWIDTH = 1353,
        IDC_STATICMAXHEIGHT = 1354,
        IDC_EDITMAXHEIGHT = 1355,
        IDC_UNITMAXHEIGHT = 1356,
        IDC_EDITMINTEMP = 1365,
        IDC_STATICMINTEMP = 1367,
        IDC_UNITMINTEMP = 1369,
        IDC_STATICSUPPLYTEMP = 1414,
        IDC_EDITSUPPLYTEMP = 1415,
        IDC_UNITSUPPLYTEMP = 1416,
        IDC_STATICRETURNTEMP = 1417,
        IDC_EDITRETURNTEMP = 1418,
        IDC_UNITRETURNTEMP = 1420,
    };

    // extraRows: rows the derived panel adds (AddPanelRows) between the safety valve and the
    // supply temperature.
    CDlgIndSelPMPanelHCSBase(int dialogId, int extraRows, QWidget* parent = nullptr);
    ~CDlgIndSelPMPanelHCSBase() override;

    bool OnInitDialog() override;

    void SetPressurisationOn(int value) override;
    void SetPumpHead(double value) override { SetEditValue(m_pEditPumpHead, value); }
    void SetNPSH(double value) override { SetEditValue(m_pEditNPSH, value); }
    void SetMaxWidth(double value) override { SetEditValue(m_pEditMaxWidth, value); }
    void SetMaxHeight(double value) override { SetEditValue(m_pEditMaxHeight, value); }
    // The pressurisation point into "PARAM_INDSEL"; nothing without it.
    void SaveSelectionParameters() override;
    bool FillInputUser(CPMInputUser* input) override;
    bool LoadFromInputUser(CPMInputUser* input) override;
    // Expects the problem list filled by CPMInputUser::CheckInputs (see the derived panels).
    bool VerifyInputs(CPMInputUser* input) override;
    void ResetToDefaults() override;
    // -1, contents kept, without "PARAM_INDSEL".
    qint64 OnNewDocument() override;
    qint64 OnUnitChange() override;
    void SetHelpToolTips(CExtEdit* edit) override;

    // The user picked a pressurisation point (or a load refilled the combo).
    virtual void OnPressurisationOnChange();
    // Heating and cooling make the two edits read-only where the input's lists give the values.
    virtual void EnableContentAndPowerEdits(bool contentEditable, bool powerEditable)
    {
        (void)contentEditable;
        (void)powerEditable;
    }

    // The item data of the selected item: 0 or 1; 0 when nothing is selected.
    int GetPressurisationOn() const;
    // "pump suction" (0) then "pump discharge" (1), the value's item selected (item 0 when none
    // matches); nothing without technical parameters.
    void FillPressurisationOnCombo(int value);
    // Heating and solar order limit >= supply >= return >= minimum; equal values pass. Each edit
    // is first checked against the fluid; marks and, collecting, keys 5, 7, 8, 9. True without
    // all four edits.
    bool CheckTemperatures(CExtEdit* limit, CExtEdit* supply, CExtEdit* ret, CExtEdit* minimum, bool collect);
    // Cooling order: max >= return >= supply (>= minimum when ticked), max >= fill >= minimum;
    // keys 6, 7, 8, 9, 10. False without all five edits.
    bool CheckCoolingTemperatures(CExtEdit* max, CExtEdit* supply, CExtEdit* ret, CExtEdit* minimum,
                                  bool minimumTicked, CExtEdit* fill, bool collect);

    CExtEdit* GetEditWaterContent() const { return m_pEditWaterContent; }
    CExtEdit* GetEditInstalledPower() const { return m_pEditInstalledPower; }
    CExtEdit* GetEditStaticHeight() const { return m_pEditStaticHeight; }
    CExtEdit* GetEditSafetyValve() const { return m_pEditSafetyValve; }
    CExtEdit* GetEditPumpHead() const { return m_pEditPumpHead; }
    CExtEdit* GetEditNPSH() const { return m_pEditNPSH; }
    CExtEdit* GetEditMaxWidth() const { return m_pEditMaxWidth; }
    CExtEdit* GetEditMaxHeight() const { return m_pEditMaxHeight; }
    CExtEdit* GetEditSupplyTemp() const { return m_pEditSupplyTemp; }
    CExtEdit* GetEditReturnTemp() const { return m_pEditReturnTemp; }
    CExtEdit* GetEditMinTemp() const { return m_pEditMinTemp; }
    CExtComboBox* GetComboPressOn() const { return m_pComboPressOn; }
    QPushButton* GetButtonWaterContent() const { return m_pButtonWaterContent; }

protected:
    // The top of row i of the panel, pixels.
    static int RowTop(int row) { return 8 + row * kRowHeight; }
    // The derived panel's own rows, created from the row index on (the extra rows of the
    // constructor) so that the tab order follows the rows.
    virtual void AddPanelRows(int firstRow) { (void)firstRow; }
    void OnEditFocus(CExtEdit* edit, bool in) override;
    // The heating, solar or cooling order check, collecting or not; true here.
    virtual bool CheckPanelTemperatures(bool collect)
    {
        (void)collect;
        return true;
    }
    // The safety temperature limiter (heating, solar) or the maximum temperature (cooling), null
    // here: the degasser temperature follows it when the return temperature changes, and leaving
    // it runs the panel's check.
    virtual CExtEdit* GetLimitEdit() const { return nullptr; }
    // Cooling: the user gives the minimum temperature; otherwise it follows the supply.
    virtual bool IsMinTemperatureChecked() const { return true; }
    // A supply or return temperature left with a new value: checked, then the project fluid at
    // the supply temperature, the default difference, and every window told of the fluid change.
    void OnSupplyReturnChanged(bool supply);
    // The minimum temperature or the limit edit left: checked, its help tip back when sound.
    void OnMinOrLimitLeft(CExtEdit* edit);

    // The values when each edit got the focus: kill-focus actions run only after a real change.
    double m_dPumpHeadAtFocus = 0;
    double m_dNPSHAtFocus = 0;
    double m_dMaxWidthAtFocus = 0;
    double m_dMaxHeightAtFocus = 0;
    double m_dSupplyAtFocus = 0;
    double m_dReturnAtFocus = 0;

private:
    void CreateRows();
    // Pump head and NPSH follow the selected pressurisation point.
    void EnablePumpEdits();
    CDS_IndSelParameter* GetIndSelParameter() const;
    // The propagations of the four shared values, when the edit's value changed since the focus.
    void PropagateIfChanged(CExtEdit* edit);

    int m_iExtraRows;
    CExtEdit* m_pEditWaterContent = nullptr;
    CExtEdit* m_pEditInstalledPower = nullptr;
    CExtEdit* m_pEditStaticHeight = nullptr;
    CExtEdit* m_pEditSafetyValve = nullptr;
    CExtEdit* m_pEditSupplyTemp = nullptr;
    CExtEdit* m_pEditReturnTemp = nullptr;
    CExtEdit* m_pEditMinTemp = nullptr;
    CExtEdit* m_pEditPumpHead = nullptr;
    CExtEdit* m_pEditNPSH = nullptr;
    CExtEdit* m_pEditMaxWidth = nullptr;
    CExtEdit* m_pEditMaxHeight = nullptr;
    CExtComboBox* m_pComboPressOn = nullptr;
    QPushButton* m_pButtonWaterContent = nullptr;
};
