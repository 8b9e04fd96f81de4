#pragma once
// The older instrument's second panel: the firmware the instrument reported, the three jobs (send
// the project, collect the plants, collect the logged data) with Next only while one is ticked,
// and the two erasures of the instrument's stored data. Sending is withheld when the firmware's
// database edition does not fit. GUI thread only.

#include "wizards/frame/dlgwizard.h"

class CDS_HydroMod;
class CWizardKordel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CPanelKordel2 : public CDlgWizard {
    Q_OBJECT
public:
    enum : int {
        IDD = 369,
        IDC_VERSIONLABEL = 1735,
        IDC_FIRMWARE = 1562,
        IDC_JOBLABEL = 1624,
        IDC_SENDPROJECT = 1564,
        IDC_GETPLANT = 1565,
        IDC_GETLOGS = 1566,
        IDC_ERASESAVED = 1584,
        IDC_ERASELOGGED = 1585,
        IDC_PROBLEMS = 1587,
    };
    explicit CPanelKordel2(CWizardKordel* wizard);

    bool OnInitDialog() override;
    // Identifies the instrument again and shows its firmware; true.
    bool OnActivate() override;
    // The frame has set its buttons: Next only while a job is ticked.
    bool OnActivated() override;
    int GetButtons() override { return WIZ_FINISH | WIZ_NEXT; }
    int GetFinishTextID() override { return 22070; }
    int OnNext() override;
    int OnCancelPanel() override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    bool m_bSendProject = false;
    bool m_bGetPlant = false;
    bool m_bGetLogs = false;
    // One found problem: the kind's title id, the parent module, the module, the valve, the position.
    struct SProblem {
        int titleId = 0;
        QStringList texts;
    };
    // 0 nothing found, 1 an error, 2 a warning; the counter counts the described valves checked
    // (the first ones give the project's fluid).
    int CheckModule(CDS_HydroMod* module, int& counter);
    const QList<SProblem>& Problems() const { return m_Problems; }
    bool m_bWarningsOnly = false;
    QString m_strFirmware;
    QString m_strFirmwareCode;
    int m_iFirmwareLevel = 0;

private:
    void OnJobChanged();
    void OnErase(bool saved);
    void CheckProject();
    void OnShowProblems();
    int CheckSupport(CDS_HydroMod* module, int result);
    void AddProblem(int titleId, CDS_HydroMod* module, const QString& valve);

    CWizardKordel* m_pWizard;
    QLineEdit* m_pFirmware = nullptr;
    QCheckBox* m_pJobs[3] = {};
    QPushButton* m_pProblems = nullptr;
    QList<SProblem> m_Problems;
};
