#pragma once
// The modal "Unit Conversion" dialog (template 331): a value of one quantity converted between a
// left and a right unit of the unit table, typed on either side. The quantity and the two units
// are remembered in the profile section "DialogUnitConv" ("Physical Type" 1..27, "Unit1",
// "Unit2"), written only when Close is pressed with the focus on it.
//
// Conversion: SI = (x + offset of the source unit) * its factor; shown = SI / factor of the
// target unit - its offset, 4 significant digits, trailing zeros removed. Temperatures below the
// absolute zero (-273.15 degC in SI) are refused. Invariant: a conversion only runs from the edit
// the user types in (it has the focus), so the converted text never converts back. The dialog
// reads the unit table it is given and never changes it. GUI thread only.

#include "ui/dialogext.h"

class CDataBase;
class CExtComboBox;
class CUnitDatabase;
class CXGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgUnitConv : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 331;
    static constexpr int kDoubleArrowPicture = 612;
    static constexpr int kQuantityCount = 27;
    enum : int {
        IDC_STATIC_TYPE = 1428,
        IDC_COMBO_TYPE = 1093,
        IDC_GROUP_LEFT = 1147,
        IDC_STATIC_UNIT1 = 1429,
        IDC_COMBO_UNIT1 = 1094,
        IDC_STATIC_VALUE1 = 1431,
        IDC_EDIT_VALUE1 = 1098,
        IDC_STATIC_UNITNAME1 = 1100,
        IDC_GROUP_RIGHT = 1150,
        IDC_STATIC_UNIT2 = 1430,
        IDC_COMBO_UNIT2 = 1096,
        IDC_STATIC_VALUE2 = 1432,
        IDC_EDIT_VALUE2 = 1102,
        IDC_STATIC_UNITNAME2 = 1106,
        IDC_PICTURE = 1235,
    };

    explicit CDlgUnitConv(QWidget* parent = nullptr);
    ~CDlgUnitConv() override;

    // Binds the global unit table and product database and runs the dialog: IDOK after Close.
    int Display();
    // The same without running it (tests and callers that show it themselves); nulls leave the
    // lists empty.
    void Prepare(const CUnitDatabase* units, CDataBase* product);
    bool OnInitDialog() override;

    // The 27 quantities' catalogue texts (the quantity's name when the catalogue has none).
    void FillTypeCombo();
    // Both unit lists; once the user changed anything both take the user's current unit.
    void FillUnitCombos();
    void OnTypeChange(int position);
    void OnLeftUnitChange(int position);
    void OnRightUnitChange(int position);
    void ConvertLeftToRight();
    void ConvertRightToLeft();
    // A valid number left in the edit is shown again with 4 significant digits.
    void OnValueKillFocus(QLineEdit* edit);
    void accept() override;

    int GetQuantity() const { return m_iQuantity; }
    int GetLeftUnit() const { return m_iLeftUnit; }
    int GetRightUnit() const { return m_iRightUnit; }
    CExtComboBox* GetpComboType() const { return m_pType; }
    CExtComboBox* GetpComboLeft() const { return m_pLeftUnit; }
    CExtComboBox* GetpComboRight() const { return m_pRightUnit; }
    QLineEdit* GetpEditLeft() const { return m_pLeftValue; }
    QLineEdit* GetpEditRight() const { return m_pRightValue; }
    QLabel* GetpLabelLeftUnit() const { return m_pLeftName; }
    QLabel* GetpLabelRightUnit() const { return m_pRightName; }
    QPushButton* GetpButtonClose() const { return m_pClose; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void ShowUnitNames();
    // Source text to target: the whole rule above, messages included.
    void Convert(QLineEdit* source, int sourceUnit, QLineEdit* target, int targetUnit);

    const CUnitDatabase* m_pUnits = nullptr;
    CDataBase* m_pProduct = nullptr;
    int m_iQuantity = 1;
    int m_iLeftUnit = 0;
    int m_iRightUnit = 0;
    bool m_bUserChanged = false;

    QLabel* m_pTypeLabel;
    CExtComboBox* m_pType;
    CXGroupBox* m_pLeftGroup;
    QLabel* m_pLeftUnitLabel;
    CExtComboBox* m_pLeftUnit;
    QLabel* m_pLeftValueLabel;
    QLineEdit* m_pLeftValue;
    QLabel* m_pLeftName;
    CXGroupBox* m_pRightGroup;
    QLabel* m_pRightUnitLabel;
    CExtComboBox* m_pRightUnit;
    QLabel* m_pRightValueLabel;
    QLineEdit* m_pRightValue;
    QLabel* m_pRightName;
    QLabel* m_pArrow;
    QPushButton* m_pClose;
};
