#pragma once
// The circuit wizard's second panel while circuits cannot be defined in it yet: in edit mode it
// shows the component sheet of the edited circuit, read-only. GUI thread only.

#include "wizards/frame/dlgwizard.h"

class CSSheetPanelCirc2;

class CPanelCirc2Host : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 390, IDC_SHEET = 1100 };
    explicit CPanelCirc2Host(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Fills the sheet for the frame's module in edit mode and locks every cell.
    bool OnActivate() override;
    void Resize(const QRect& client) override;
    // Room for the sheet's three bands of boxes.
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;
    CSSheetPanelCirc2* GetSheet() const { return m_pSheet; }

private:
    CSSheetPanelCirc2* m_pSheet = nullptr;
};
