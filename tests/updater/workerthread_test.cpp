#include "updater/workerthread.h"
#include "updater_support.h"

#include "helpers/testwait.h"

#include <QCoreApplication>
#include <QSemaphore>

namespace {
// A job that waits for the test's go (or a stop request) and leaves a result.
class CTestJob : public CWorkerThread {
public:
    explicit CTestJob(bool autoDelete = false, std::atomic<int>* deletions = nullptr)
        : CWorkerThread(autoDelete, 42), m_pDeletions(deletions)
    {
    }
    ~CTestJob() override
    {
        if (m_pDeletions)
            ++*m_pDeletions;
    }
    void Work(quintptr param) override
    {
        m_Param = param;
        if (m_pThreadSeen)
            *m_pThreadSeen = QThread::currentThread();
        while (!m_Go.tryAcquire(1, 5)) {
            if (m_bStopRequested)
                break;
        }
        m_iResult = m_bStopRequested ? -1 : 0;
    }
    void OnFinished() override { ++m_iFinished; }

    QSemaphore m_Go;
    quintptr m_Param = 0;
    int m_iResult = 1;
    int m_iFinished = 0;
    std::atomic<int>* m_pDeletions;
    QPointer<QThread>* m_pThreadSeen = nullptr;
};

bool WaitNotRunning(const CWorkerThread& job)
{
    return WaitUntil([&] { return !job.m_bRunning; }, 5000);
}
} // namespace

TEST(WorkerThreadTest, ResultIsPublishedBeforeRunningClears)
{
    CTestJob job;
    ASSERT_TRUE(job.Start());
    EXPECT_TRUE(job.m_bRunning);
    EXPECT_FALSE(job.Start()); // a second start while running is refused
    job.m_Go.release();
    ASSERT_TRUE(WaitNotRunning(job));
    EXPECT_TRUE(job.m_bFinished);
    EXPECT_EQ(job.m_Param, 42u);
    EXPECT_EQ(job.m_iResult, 0);
    EXPECT_EQ(job.m_iFinished, 1);

    // A finished object can be started again.
    ASSERT_TRUE(job.Start(QThread::LowPriority));
    EXPECT_FALSE(job.m_bFinished);
    job.m_Go.release();
    ASSERT_TRUE(WaitNotRunning(job));
    EXPECT_EQ(job.m_iFinished, 2);
}

// A stop request ends the job; OnStopped of the base hands on to OnFinished.
TEST(WorkerThreadTest, StopRequestEndsTheJob)
{
    CTestJob job;
    ASSERT_TRUE(job.Start());
    job.m_bStopRequested = true;
    ASSERT_TRUE(WaitNotRunning(job));
    EXPECT_EQ(job.m_iResult, -1);
    EXPECT_EQ(job.m_iFinished, 1);
    EXPECT_TRUE(job.m_bStopRequested);
}

// A thread that cannot be created leaves the object idle, so no owner waits for ever.
TEST(WorkerThreadTest, FailedStartLeavesRunningClear)
{
    CTestJob job;
    EXPECT_FALSE(job.Start(QThread::InheritPriority, 1)); // a stack the system refuses
    EXPECT_FALSE(job.m_bRunning);
    EXPECT_FALSE(job.m_bFinished);
    EXPECT_EQ(job.m_iFinished, 0);
    ASSERT_TRUE(job.Start()); // and it can still be started
    job.m_Go.release();
    EXPECT_TRUE(WaitNotRunning(job));
}

// The ended notice arrives queued on the owner's thread, after the object has deleted itself.
TEST(WorkerThreadTest, AutoDeleteAndEndedNotice)
{
    std::atomic<int> deletions{0};
    auto* job = new CTestJob(true, &deletions);
    QPointer<QThread> thread;
    job->m_pThreadSeen = &thread;
    QObject owner;
    bool noticed = false;
    QThread* noticeThread = nullptr;
    job->SetEndedNotice(&owner, [&] {
        noticed = true;
        noticeThread = QThread::currentThread();
    });
    ASSERT_TRUE(job->Start());
    job->m_Go.release();
    ASSERT_TRUE(WaitUntil([&] { return noticed; }, 5000));
    EXPECT_EQ(noticeThread, QThread::currentThread());
    EXPECT_TRUE(WaitUntil([&] { return deletions == 1; }, 5000));
    // The thread object goes on the owner's thread once the thread has ended.
    EXPECT_TRUE(WaitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return thread.isNull();
        },
        5000));
}
