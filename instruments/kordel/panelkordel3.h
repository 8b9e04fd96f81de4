#pragma once
// The older instrument's transfer panel: runs the jobs chosen on panel 2 one after the other
// (send the project, collect the plants into TMPSAVEDATA_TAB, collect the logged data), shows the
// running job, its progress and a status line, lets the user stop between lines, offers Retry or
// Cancel on a communication failure and ends with the completion text. Receiving never changes
// the project's modified state; a failed reception leaves its temporary table empty.
// GUI thread only.

#include "wizards/frame/dlgwizard.h"

#include <QStringList>

class CDB_MultiString;
class CHydroModBase;
class CTable;
class CWizardKordel;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
struct KordelValve;

class CPanelKordel3 : public CDlgWizard {
    Q_OBJECT
public:
    enum : int {
        IDD = 370,
        IDC_INFO3 = 1571,
        IDC_TITLE = 1567,
        IDC_JOB1 = 1568,
        IDC_JOB2 = 1572,
        IDC_JOB3 = 1573,
        IDC_MARK1 = 1574,
        IDC_PROGRESS = 1569,
        IDC_STATUS = 1255,
    };
    explicit CPanelKordel3(CWizardKordel* wizard);

    bool OnInitDialog() override;
    bool OnActivate() override;
    bool OnActivated() override;
    int GetButtons() override { return WIZ_FINISH | WIZ_NEXT; }
    int GetFinishTextID() override { return m_bCompleted && !m_bMoreToShow ? 22069 : 22070; }
    int OnFinish() override;
    int OnNext() override;
    bool OnEscape() override;
    int OnCancelPanel() override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // Message 2835 (queued): the current step and the ones after it.
    void PostRunStep();
    void OnRunStep();
    // After Retry: the step again, on a port opened afresh.
    void PostRetry();
    // The user asked to stop (the right-most button, closing the wizard during an exchange).
    void RequestAbort() { m_bAbortRequest = true; }

    // 1 sent, 0 a communication failure, -1 the instrument holds a plant of the project's name.
    int SendProject();
    bool SendModule(CHydroModBase* module, int& valves);
    bool BuildValveRecord(CHydroModBase* module, KordelValve& record, int& valves);
    static void CountDescribedValves(CHydroModBase* module, int& count);
    bool ReceivePlants();
    bool ReceiveLoggedData();
    void ClearTmpSaveData();
    void ClearTmpLogData();

    int m_iStep = 0;
    bool m_bAbortRequest = false;

private:
    // The abort question between lines: true when the user confirmed (the wizard then closes).
    bool AbortConfirmed();
    struct SPlantReception;
    struct SLogReception;
    CDB_MultiString* NewRecord(CTable* table);
    void StorePlantLine(SPlantReception& r, int role, int index, const QString& text);
    void StoreLogHead(SLogReception& r, int role, const QString& text);
    void StoreSample(SLogReception& r, const QString& text);
    bool RunSendStep();
    // Steps 1 and 2: false when this pass ends (a retry posted or the wizard closing).
    bool RunReceiveStep(int step, bool chosen, bool (CPanelKordel3::*receive)());
    void Complete();
    void ShowJob(int job, bool running);
    void SetStatus(const QString& text);
    QString PartnerValveName(const QString& module);
    bool ModuleNameTaken(const QString& name) const;

    CWizardKordel* m_pWizard;
    QLabel* m_pJobs[3] = {};
    QLabel* m_pMarks[3] = {};
    QLabel* m_pTitle = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPlainTextEdit* m_pStatus = nullptr;
    QStringList m_astrGenerated;
    bool m_bCompleted = false;
    bool m_bMoreToShow = false;
    bool m_bReconnect = false;
};
