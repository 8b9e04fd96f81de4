#pragma once
// The modeless window of an update run: heading band, step list, bar, two detail lines and
// the OK ("Update now") and Cancel buttons. It is the worker's IUpdateProgress: called on the
// GUI thread an operation acts at once; from another thread it is queued to the GUI thread in
// call order (the asks and ShowForUser wait for their answer there). Widgets carry their
// control ids as object names ("1", "2", "1005", "1007", "1009", "1335", "1336", "1337",
// "1344", "1345", "1346").
//
// The flow sets m_bFromFolder before Create, reads m_bCancelRequested while it waits, and
// destroys the window only after the worker has ended.

#include "updater/updateprogress.h"

#include <QDialog>
#include <atomic>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgFtpProgress : public QDialog, public IUpdateProgress {
    Q_OBJECT
public:
    CDlgFtpProgress();
    ~CDlgFtpProgress() override;

    // Builds the window's texts and list, left hidden; true.
    bool Create();

    void SetState(int state) override;
    void SetProgress(int percent) override;
    void SetTotalSize(double bytes) override;
    void SetNetworkBusy(bool busy) override;
    bool IsWaitingForUser() const override { return m_bWaitingForUser; }
    void AppendStep(const QString& action, const QString& status, EStepPicture picture) override;
    void UpdateStep(const QString& actionPrefix, const QString& action, const QString& status,
                    EStepPicture picture) override;
    bool ShowForUser() override;
    void SetVisible(bool visible) override;
    int AskCloseApplication() override;
    int AskFileInUse(const QString& path) override;
    int ReportFolderNotCreated(const QString& folder) override;

    std::atomic<bool> m_bWaitingForUser{false};
    bool m_bCancelRequested = false; // GUI thread: Cancel, Escape or the close box
    std::atomic<bool> m_bNetworkBusy{false};
    double m_dTotalSize = 0;         // GUI thread: bytes of the run's transfers
    bool m_bFromFolder = false;      // the run copies from an offline kit folder

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The operations on the GUI thread.
    void ApplyState(int state);
    void ApplyProgress(int percent);
    void OnOk();
    // Runs job on the GUI thread: at once there, else queued.
    void Post(std::function<void()> job);
    // Runs job on the GUI thread and returns its answer.
    int Ask(std::function<int()> job);
    int MessageBox(const QString& text, int buttons);

    QLabel* m_pHeading;
    QLabel* m_pSubHeading;
    QLabel* m_pListCaption;
    QTreeWidget* m_pSteps;
    QProgressBar* m_pBar;
    QGroupBox* m_pDetails;
    QLabel* m_pAction;
    QLabel* m_pReceived;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
