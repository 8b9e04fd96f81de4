#pragma once
// The modal "Default Units" dialog (template 330): for each quantity shown the unit in which the
// program displays and reads values, Kv or Cv for the valve coefficient, and "Reset to default"
// from the catalogue's DEFAULT_UNITS record.
//
// Invariant: the dialog edits a working copy of the unit table; the caller's table changes only
// when the dialog ends with OK (Display copies it back then). A combo's list position is the
// unit index of its quantity. OK acts only while the OK button has the focus, so Return in a
// combo closes nothing. GUI thread only.

#include "ui/dialogext.h"
#include "core/units.h"

#include <array>

class CDataBase;
class CExtComboBox;
class CXGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CDlgDefUnits : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 330;
    // The quantities with a unit list, in the dialog's order: label id, text id, combo id.
    struct SUnitRow {
        int labelId;
        int textId;
        int comboId;
        int quantity;
    };
    static constexpr int kRowCount = 23;
    static const std::array<SUnitRow, kRowCount>& Rows();
    enum : int { IDC_GROUP_VALVCOEFF = 1379, IDC_RADIO_KV = 1091, IDC_RADIO_CV = 1092, IDC_BUTTON_RESET = 1777 };

    explicit CDlgDefUnits(QWidget* parent = nullptr);
    ~CDlgDefUnits() override;

    // Copies the table into the working copy, binds the product database (DEFAULT_UNITS) and
    // runs the dialog; on IDOK the working copy goes back into the table. The modal result.
    int Display(CUnitDatabase* units);
    // The same without running the dialog (tests and callers that show it themselves).
    void Prepare(const CUnitDatabase& units, CDataBase* product);
    bool OnInitDialog() override;

    // The combo of the quantity refilled from the working copy, its current unit selected.
    void FillUnitCombo(int quantity);
    // Every quantity 0..27 to the catalogue's default unit; nothing without DEFAULT_UNITS.
    void OnBnClickedReset();
    void accept() override;

    const CUnitDatabase& GetWorkingCopy() const { return m_Units; }
    CExtComboBox* GetpCombo(int quantity) const;
    QRadioButton* GetpRadioKv() const { return m_pKv; }
    QRadioButton* GetpRadioCv() const { return m_pCv; }
    QPushButton* GetpButtonReset() const { return m_pReset; }
    QPushButton* GetpButtonOK() const { return m_pOk; }
    QPushButton* GetpButtonCancel() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void SelectValveCoefficient();

    CUnitDatabase m_Units;
    CDataBase* m_pProduct = nullptr;
    std::array<QLabel*, kRowCount> m_Labels{};
    std::array<CExtComboBox*, kRowCount> m_Combos{};
    CXGroupBox* m_pCoeffGroup = nullptr;
    QRadioButton* m_pKv = nullptr;
    QRadioButton* m_pCv = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
