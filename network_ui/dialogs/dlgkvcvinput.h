#pragma once
// The one-field input of a partner valve's Kv (or Cv, by the user's unit of the valve
// coefficient) that the module dialog opens; it stands in for the engineering tools' Kv/Cv
// dialog. The value is typed in the user's unit and handed back in SI. GUI thread only.

#include "ui/dialogext.h"

class QLineEdit;
class QPushButton;

class CDlgKvCvInput : public CDialogExt {
    Q_OBJECT
public:
    explicit CDlgKvCvInput(QWidget* parent = nullptr);
    ~CDlgKvCvInput() override;

    // Runs modally on kvSI (shown in the user's unit; 0 shows an empty field); flowSI (m3/s, 0
    // when unknown) is shown for reference. 1 on OK with kvSI the value typed (a positive
    // number; anything else is refused with message 21468 and keeps the dialog open), 0 on
    // Cancel with kvSI unchanged.
    int Display(double& kvSI, double flowSI);
    // Builds the window without running it (what Display shows; tests drive it).
    void Prepare(double kvSI, double flowSI);
    QLineEdit* ValueEdit() const { return m_pValue; }
    double GetValue() const { return m_dValue; }
    void OnOK();

private:
    QLineEdit* m_pValue = nullptr;
    QLineEdit* m_pFlow = nullptr;
    QPushButton* m_pOK = nullptr;
    double m_dValue = 0.0;
};
