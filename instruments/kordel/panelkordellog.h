#pragma once
// The older instrument's last panel: the loggings the transfer put into TMPLOGDATA_TAB, all
// ticked, renamed in place; Finish moves the ticked ones into the project's LOGDATA_TAB. A ticked
// name that the project or another ticked logging already uses is refused (nothing moves), so
// the project never holds two loggings of one name from one import. GUI thread only.

#include "wizards/frame/dlgwizard.h"

class CKelDatastruct;
class CKordelColumnFitter;
class CWizardKordel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CPanelKordelLog : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 371, IDC_INFO_LOG = 1571, IDC_LIST = 1213, IDC_SELECTALL = 1579, IDC_UNSELECTALL = 1578 };
    explicit CPanelKordelLog(CWizardKordel* wizard);

    bool OnInitDialog() override;
    bool OnActivate() override;
    int GetButtons() override { return WIZ_FINISH; }
    int GetFinishTextID() override { return 22069; }
    int OnFinish() override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;
    QTreeWidget* GetList() const { return m_pList; }

private:
    void OnEndLabelEdit(QTreeWidgetItem* item, int column);
    void TickAll(bool tick);

    CWizardKordel* m_pWizard;
    QPlainTextEdit* m_pInfo = nullptr;
    QTreeWidget* m_pList = nullptr;
    CKordelColumnFitter* m_pColumns = nullptr;
    bool m_bFilling = false;
};
