#pragma once
// The progress windows of long jobs: CDlgProgressBar (a caption, a message line, a bar and a
// "position/maximum" counter, modal or modeless, moved on by its owner) and CDlgProgBarExportXls,
// the modal window of the recursive workbook export of the network, which fills a hidden network
// grid module by module and lets the user pause, resume or cancel it.
//
// Invariant: everything runs on the GUI thread. The export walks its branch in slices, one module
// per event-loop turn, so the grid and the window are never touched from another thread and a
// module is always filled whole: a stop request takes effect between two modules. The bar never
// passes its range; the counter shows the true position. The complete flag is true only when the
// walk reached the end of the branch and nobody stopped it afterwards.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class CData;
class CDS_HydroMod;
class CSheetHMCalc;
class QLabel;
class QProgressBar;

class CDlgProgressBar : public QDialog {
    Q_OBJECT
public:
    explicit CDlgProgressBar(QWidget* parent = nullptr, const QString& title = QString());

    // The bar's range and the counter's maximum (16-bit values); set before the window runs.
    void SetRange(int minimum, int maximum);
    int GetRangeMax() const { return m_iMax; }
    // Modeless: shows the window and returns 1; modal: runs it and returns its end code.
    int Display(bool modeless);
    // The bar moved to the position (clamped to the range), the message line and the counter
    // "position/maximum"; a modeless window is shown first.
    void SetProgress(int position, const QString& text);
    QString GetMessageText() const;
    QString GetCounterText() const;
    int GetBarValue() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_strTitle;
    bool m_bModeless = false;
    qint16 m_iMin = 0;
    qint16 m_iMax = 100;
    QLabel* m_pMessage;
    QLabel* m_pCounter;
    QProgressBar* m_pBar;
};

// The modules a recursive export fills, in order: the start object when it is a module, then,
// depth first, its child modules that hold circuits (bModule) by ascending position. A network
// table starts with its top-level modules. Null gives nothing.
std::vector<CDS_HydroMod*> ExportModuleOrder(CData* start);

class CDlgProgBarExportXls : public CDlgProgressBar {
    Q_OBJECT
public:
    enum class EState { Idle, Running, PauseRequested, Paused, Cancelled, Finished };
    // The Yes/No question of a stop (text id 22951); true for Yes. The application's message box
    // unless replaced (tests).
    using StopQuestion = std::function<bool()>;

    explicit CDlgProgBarExportXls(QWidget* parent = nullptr, const QString& title = QString());

    // The hidden grid filled (not owned; must be created), the start object (a module or the
    // network table) and the row limit: the walk stops, incomplete, after more than limit / 5
    // modules.
    void SetJob(CSheetHMCalc* grid, CData* start, int sizeLimit);
    void SetStopQuestion(StopQuestion ask) { m_Ask = std::move(ask); }

    // Runs the window modally over the walk; true when the whole branch was filled.
    bool RunExport();
    // True when the walk reached the end of the branch and no stop was confirmed.
    bool IsComplete() const { return m_bComplete; }
    int GetExported() const { return m_iExported; }
    EState GetState() const { return m_eState; }

    // A stop asked by Esc or the close box: true when the window may end. Finished: true. Else
    // the walk pauses at the next module boundary and the user is asked; Yes cancels (complete
    // false), No resumes where it paused.
    bool ConfirmStop();

signals:
    // After each filled module: the position (modules so far plus one) and the message line.
    void Progress(int position, const QString& text);
    // The walk's state changed (paused, finished, cancelled, resumed).
    void StateChanged();

public slots:
    // Esc, and the close box through it: ends the window only when ConfirmStop allows.
    void reject() override;

private:
    // One turn of the walk: the end of the branch, a stop request, or the next module filled.
    void Step();
    void ScheduleStep();
    void Finish(bool complete);
    // Waits, serving events, until the walk leaves the pause-requested and running states.
    void WaitWhileRunning();

    CSheetHMCalc* m_pGrid = nullptr;
    CData* m_pStart = nullptr;
    int m_iSizeLimit = 1000;
    std::vector<CDS_HydroMod*> m_Order;
    size_t m_iNext = 0;
    int m_iExported = 0;
    bool m_bComplete = false;
    bool m_bAsking = false;
    bool m_bStepQueued = false;
    EState m_eState = EState::Idle;
    StopQuestion m_Ask;
};
