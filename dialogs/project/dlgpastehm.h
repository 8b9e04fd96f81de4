#pragma once
// "Paste Hydraulic Module": where a copied module goes in its target (the network's top table or
// a module): as a new child at a position (1 to the end, which appends), or onto one of the
// target's circuits, which becomes its partner valve. The second choice needs a circuit and a
// copied module without an instrument valve.
//
// Invariant: only OK changes the caller's target and position. GUI thread only.

#include "project/hmpastedialog.h"

#include <QDialog>

class CHydroModBase;
class CTable;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class CDlgPasteHM : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 376 };
    enum ControlId : int { IDC_TEXT = 1609, IDC_POSITION = 1610, IDC_PARTNER = 1611, IDC_CIRCUITS = 1612, IDC_SPIN = 1542 };

    explicit CDlgPasteHM(QWidget* parent = nullptr);

    // Shows the choice for the copied module in the target, the position proposed (the end);
    // on OK the target may be a circuit of it and the position the one chosen. The answer.
    int Display(CHydroModBase* copied, CTable*& target, int& position);
    // What Display shows, without running the dialog.
    void Prepare(CHydroModBase* copied, CTable* target, int position);
    // The choice as OK leaves it.
    CTable* GetTarget() const { return m_pTarget; }
    int GetPosition() const { return m_iPosition; }

    QWidget* GetItem(int id) const;

    void accept() override;

    // The paste operations' view of the dialog; installed by the library.
    static CPasteHMDialog& Asker();

private:
    void ApplyEnableRule();

    CTable* m_pTarget = nullptr;
    int m_iPosition = 0;
    QLabel* m_pText;
    QRadioButton* m_pInsert;
    QRadioButton* m_pPartner;
    QSpinBox* m_pSpin;
    QComboBox* m_pCircuits;
};
