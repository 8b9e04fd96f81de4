#pragma once
// Threads kept for the program's short background tasks (reading files ahead, writing a saved
// file and flushing it to the disk, letting go of the file it replaced), so that a task costs
// waking a parked thread instead of creating one, which on a virtual machine takes tens to
// hundreds of microseconds. A task never waits for another: when no thread is idle one more is
// made, so tasks that block (on the disk, on the caller) cannot hold each other up. The threads
// live until the program ends; the last ones finish the tasks still queued first.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CWorkerTask {
public:
    CWorkerTask() = default;
    CWorkerTask(CWorkerTask&&) noexcept = default;
    // Waits for the task this handle had before it takes the other's.
    CWorkerTask& operator=(CWorkerTask&& o) noexcept;
    CWorkerTask(const CWorkerTask&) = delete;
    CWorkerTask& operator=(const CWorkerTask&) = delete;
    // Waits for the task: a task may use its caller's data until its handle goes.
    ~CWorkerTask() { Wait(); }

    // Returns once the task has run (at once for a handle without a task, or one already waited
    // for). What the task did is then seen by the caller.
    void Wait();

private:
    friend CWorkerTask RunOnWorker(std::function<void()> task);
    struct SState {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        std::function<void()> task; // run, then emptied, on the worker
    };
    std::shared_ptr<SState> m_pState; // null: nothing to wait for
};

// Runs task on a kept thread and returns its handle. Without a thread to be had (or memory for
// the task), task runs on the caller before this returns. The task must not throw.
CWorkerTask RunOnWorker(std::function<void()> task);

// Runs task on a kept thread without a handle: for work nobody waits for. Without a thread it
// runs on the caller.
void RunOnWorkerDetached(std::function<void()> task);
