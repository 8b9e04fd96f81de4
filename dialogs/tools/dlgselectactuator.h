#pragma once
// The actuator pop-up of a grid cell (template 2068, "Select actuator"): the user decides whether
// a module's catalogue control valve gets an electric actuator, whether valve and actuator come
// as a set, then picks power supply, input signal, fail-safe function and actuator, each list
// narrowed by the choices above it, and reads the chosen actuator's data. The network sheet and
// the circuit wizard's sheet each own one; it opens under the clicked cell and closes when it
// loses the activation, telling the grid through CSSheet::OnSpreadComboClosed with flag 1.
//
// Invariant: only OK writes to the module's control valve (the "Use actuator" box writes the
// requested flag and runs the automatic choice at once, as the valve's own default would); the
// lists hold catalogue objects that live as long as the catalogue. GUI thread only.

#include "ui/dlgspreadcb.h"

#include <QRect>
#include <map>

class CDB_Actuator;
class CDB_ControlValve;
class CDS_HydroMod;
class CPrjParams;
class CRankList;
class CXGroupBox;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CDlgSelectActuator : public CDlgSpreadCB {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2068;
    enum : int {
        IDC_GROUP_USE = 1144,
        IDC_CHECK_SET = 1146,
        IDC_COMBO_POWER = 1238,
        IDC_COMBO_INPUT = 1239,
        IDC_COMBO_FAILSAFE = 1241,
        IDC_COMBO_ACTUATOR = 1243,
        IDC_EDIT_INFO = 1244,
    };
    // The fail-safe code that stands for "none selected".
    static constexpr int kNoFailSafe = 4;
    using ActuatorMap = std::multimap<double, CDB_Actuator*>;

    // The context is passed to every catalogue query (3 from the grids); the grid owns the pop-up.
    CDlgSelectActuator(int context, bool popUp, CSSheet* grid);
    ~CDlgSelectActuator() override;

    // Opens under the cell for the module (null: the lists stay empty), or, when already shown,
    // posts the closing message and changes nothing else.
    void OpenAtCell(CDS_HydroMod* module, int col, int row);
    // Where a pop-up of the size goes for a cell (screen pixels): under the cell from its left
    // edge, right-aligned with the cell when it would pass the area's right edge, above the cell
    // when there is no room below; always kept inside the area.
    static QPoint PopupPosition(const QRect& cell, const QSize& size, const QRect& area);

    bool OnInitDialog() override;
    // Fitting and set actuators, the set box, then the cascade from the power supplies.
    void Refresh();
    void OnUseActuator();
    // Writes the complete choice (or clears the actuator) and closes; an incomplete choice only
    // sets the requested flag and the pop-up stays open.
    void OnOK();
    // The grid's active cell becomes the cell, the grid hears OnSpreadComboClosed(this, 1).
    void ClosePopup();
    void PositionAndShow() override;
    int CloseAndNotify() override;

    bool IsShown() const { return m_bShown; }
    CDS_HydroMod* GetModule() const { return m_pHM; }
    CXGroupBox* GetUseGroup() const { return m_pGroup; }
    QCheckBox* GetSetCheck() const { return m_pSet; }
    QComboBox* GetPowerCombo() const { return m_pPower; }
    QComboBox* GetInputCombo() const { return m_pInput; }
    QComboBox* GetFailSafeCombo() const { return m_pFailSafe; }
    QComboBox* GetActuatorCombo() const { return m_pActuator; }
    QPlainTextEdit* GetInfoEdit() const { return m_pInfo; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

protected:
    bool event(QEvent* e) override;

private:
    // The closing message's number when a second opening closes the pop-up; the base numbers
    // its openings from 1.
    static constexpr quintptr kSecondOpening = 0;

    CDB_ControlValve* Valve() const;
    bool UseChecked() const;
    void FillFittingActuators();
    void FillSetCheck();
    void AddCandidates(CRankList* list) const;
    // The combo filled from the list: one item selected and disabled, several enabled with the
    // preferred item (by item data) or item 0.
    static void FillCombo(QComboBox* combo, CRankList& list, const void* preferred);
    void FillPowerSupplyCombo();
    void FillInputSignalCombo();
    void FillFailSafeCombo();
    void FillActuatorCombo();
    void ShowActuatorInfo();
    void EnableChoices(bool enable);
    QString SelectedID(const QComboBox* combo) const;
    CPrjParams* TechParams() const;

    int m_iContext = 3;
    bool m_bPopUp = true;
    bool m_bShown = false;
    bool m_bFilling = false;
    CDS_HydroMod* m_pHM = nullptr;
    ActuatorMap m_Fitting;
    ActuatorMap m_SetActuators;
    QRect m_CellRect; // screen pixels
    CXGroupBox* m_pGroup;
    QCheckBox* m_pSet;
    QComboBox* m_pPower;
    QComboBox* m_pInput;
    QComboBox* m_pFailSafe;
    QComboBox* m_pActuator;
    QPlainTextEdit* m_pInfo;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
