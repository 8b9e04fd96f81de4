#pragma once
// The "No Dp Controller Found" dialog of the Dp controller selection (template 362): no Dp
// controller fits the Dp to stabilise, but some would if the measuring valve changed sides;
// the dialog says which way (becomes part of the stabilised Dp, or no longer) and answers OK or
// Cancel. The caller inverts its choice on OK.
//
// Invariant: the Dp is SI (Pa) and shown in the user's unit of differential pressure with two
// significant digits; the dialog changes nothing itself. GUI thread only.

#include "indsel/dialogs/dlgnodevbase.h"

class CDlgNoDpCFound : public CDlgNoDevBase {
    Q_OBJECT
public:
    enum : int { IDD = 362, IDC_STATIC_DP = 1490, IDC_STATIC_PROPOSAL = 1492 };

    explicit CDlgNoDpCFound(QWidget* parent = nullptr);
    ~CDlgNoDpCFound() override;

    // Stores the Dp to stabilise (Pa), an unused integer and whether the measuring valve is now
    // part of the stabilised Dp (non-zero), and runs the dialog: IDOK or IDCANCEL.
    int Display(double dpToStabilize, int unused, int measuringValveInDp);
    // The same without running the dialog: the texts set.
    void Prepare(double dpToStabilize, int measuringValveInDp);

    QLabel* GetpDpText() const { return m_pDpText; }
    QLabel* GetpProposalText() const { return m_pProposal; }

private:
    QLabel* m_pDpText;
    QLabel* m_pProposal;
    double m_dDp = 0.0;
    int m_iMeasuringValveInDp = 0;
};
