#pragma once
// "Displayed Project information": which of the six project-information fields the printed
// documents show, the flags 0..5 of the project's page setup PARAM_PAGESETUP (date, your
// references, your other information, project name/reference, customer/contact references,
// project comments).
//
// Invariant: only OK stores, and only the flags that changed; a changed flag alone marks the
// project database modified. Without a page setup the boxes show checked and OK stores nothing.
// GUI thread only.

#include <QDialog>

#include <array>

class CDB_PageSetup;
class QCheckBox;

class CDlgDispRef : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 355 };
    enum ControlId : int {
        IDC_DATE = 1297, IDC_PROJECTNAME = 1304, IDC_CUSTOMER = 1306, IDC_COMMENTS = 1308, IDC_YOURREF = 1299,
        IDC_YOUROTHER = 1301,
    };

    explicit CDlgDispRef(QWidget* parent = nullptr);

    // The box of a control id above; null for another id.
    QCheckBox* GetBox(int id) const;

    void accept() override;

private:
    static CDB_PageSetup* PageSetup();

    // In the order of the page setup's flags.
    std::array<QCheckBox*, 6> m_arBoxes = {};
};
