#pragma once
// The base of the updater's worker: runs one job on a thread of its own while the GUI thread
// keeps the windows alive. Three atomic flags link the two threads: m_bRunning (set by Start,
// cleared when the job has ended), m_bFinished and m_bStopRequested (set by the owner). All
// that the job leaves for its owner is written before m_bRunning clears, so the owner may read
// it once it sees the flag clear; after that the worker no longer touches the object.
//
// Life: constructed (idle) -> Start (running) -> job ended (finished) -> deleted by the owner,
// or by the worker itself when auto-delete is set. A finished object can be started again.

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class CWorkerThread {
public:
    CWorkerThread(bool autoDelete, quintptr param);
    // Waits for a thread that is still ending (never for a running job: the owner waits for
    // m_bRunning to clear before it destroys the object).
    virtual ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // The job, on the worker thread; the base does nothing.
    virtual void Work(quintptr param);
    // After the job when no stop was requested; the base does nothing.
    virtual void OnFinished();
    // After the job when a stop was requested; the base calls OnFinished.
    virtual void OnStopped();

    // Starts the job. False when it runs already (nothing changes) or when no thread could be
    // created (m_bRunning then stays clear: no owner waits for a job that never runs). The
    // start of the thread is not waited for. stackSize 0 is the system's default.
    bool Start(QThread::Priority priority = QThread::InheritPriority, uint stackSize = 0);

    // The "ended" notice: after the job, once m_bRunning is clear, notice is called queued on
    // the thread of context (typically the GUI thread), unless context is gone by then.
    void SetEndedNotice(QObject* context, std::function<void()> notice);

    // The thread's entry: runs the job of the object; 0.
    static int ThreadProc(CWorkerThread* worker);
    // Work, then OnStopped or OnFinished, then the flags; with auto-delete the object goes.
    void Run();

    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<bool> m_bStopRequested{false};

protected:
    bool m_bAutoDelete;
    quintptr m_pParam;
    QThread* m_pThread = nullptr; // owned, unless handed to the thread's own clean-up

private:
    QPointer<QObject> m_pNoticeContext;
    std::function<void()> m_Notice;
};
