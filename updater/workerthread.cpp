#include "updater/workerthread.h"

#include <QMetaObject>

CWorkerThread::CWorkerThread(bool autoDelete, quintptr param) : m_bAutoDelete(autoDelete), m_pParam(param) {}

CWorkerThread::~CWorkerThread()
{
    if (!m_pThread)
        return;
    if (QThread::currentThread() == m_pThread) {
        // Deleted by its own job (auto-delete): the thread object cleans itself up when the
        // thread has ended (see Start).
        return;
    }
    m_pThread->wait();
    delete m_pThread;
}

void CWorkerThread::Work(quintptr) {}
void CWorkerThread::OnFinished() {}
void CWorkerThread::OnStopped() { OnFinished(); }

void CWorkerThread::SetEndedNotice(QObject* context, std::function<void()> notice)
{
    m_pNoticeContext = context;
    m_Notice = std::move(notice);
}

bool CWorkerThread::Start(QThread::Priority priority, uint stackSize)
{
    if (m_bRunning.exchange(true))
        return false;
    m_bFinished = false;
    m_bStopRequested = false;

    if (m_pThread) { // the thread of an earlier run
        m_pThread->wait();
        delete m_pThread;
        m_pThread = nullptr;
    }
    QThread* thread = QThread::create([this] { ThreadProc(this); });
    if (stackSize)
        thread->setStackSize(stackSize);
    m_pThread = thread;
    if (m_bAutoDelete) {
        // The object may be gone when the thread ends; the thread object then goes by itself
        // (on the thread that started it).
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
    thread->start(priority);
    // From here the job may have run and, with auto-delete, deleted the object: only the
    // thread object (deleted on this thread, later) may be asked.
    if (thread->isRunning() || thread->isFinished())
        return true;
    // The thread could not be created: the job never runs.
    delete thread;
    m_pThread = nullptr;
    m_bRunning = false;
    return false;
}

int CWorkerThread::ThreadProc(CWorkerThread* worker)
{
    worker->Run();
    return 0;
}

void CWorkerThread::Run()
{
    Work(m_pParam);
    if (m_bStopRequested)
        OnStopped();
    else
        OnFinished();
    // Read before the flags change: once m_bRunning is clear the owner may delete the object.
    const bool autoDelete = m_bAutoDelete;
    const QPointer<QObject> context = m_pNoticeContext;
    const std::function<void()> notice = m_Notice;
    m_bFinished = true;
    m_bRunning = false;
    if (context && notice)
        QMetaObject::invokeMethod(context.data(), notice, Qt::QueuedConnection);
    if (autoDelete)
        delete this;
}
