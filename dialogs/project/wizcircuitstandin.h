#pragma once
// A stand-in for the circuit wizard's second panel until the wizard library brings it: a panel
// that says what will be asked there. The first panel comes from the wizard library through the
// frame's panel factory (dlgwizcircuitframe.h). GUI thread only.

#include "wizards/frame/dlgwizard.h"

#include <QString>

class CWizardPanelStandIn : public CDlgWizard {
    Q_OBJECT
public:
    explicit CWizardPanelStandIn(const QString& title, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

private:
    QString m_strTitle;
};
