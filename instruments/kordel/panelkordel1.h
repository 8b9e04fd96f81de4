#pragma once
// The older instrument's first panel: the port to use ("Automatic" or one of the available ports)
// and the instructions; Next finds the instrument and checks its firmware against the product
// database (the user stays here until both fit; differing database editions only withhold the
// sending of the project). GUI thread only.

#include "wizards/frame/dlgwizard.h"

class CWizardKordel;
class QComboBox;

class CPanelKordel1 : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 368, IDC_PORTLABEL = 1570, IDC_PORTS = 1561, IDC_INSTRUCTION = 1571 };
    explicit CPanelKordel1(CWizardKordel* wizard);

    bool OnInitDialog() override;
    bool OnActivate() override;
    int OnNext() override;
    // The right-most button reads "Cancel" here.
    int GetFinishTextID() override { return 22070; }
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;
    // Message 2834: "Automatic", then every available port 1..63 in ascending order; the first chosen.
    void OnRefreshPorts();
    // The firmware and the database levels fit (the editions may differ).
    bool m_bCompatible = false;

private:
    CWizardKordel* m_pWizard;
    QComboBox* m_pPorts = nullptr;
};
