#include "core/workers.h"

#include <deque>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class CWorkers {
public:
    static CWorkers& Instance()
    {
        // Made on first use, after the registries the tasks use, so it goes before them at exit.
        static CWorkers s;
        return s;
    }

    // False when the task could not be queued with a thread to run it (the caller runs it).
    bool Post(std::function<void()>& task)
    {
        std::unique_lock hold(m_Lock);
        if (m_bStopping)
            return false;
        try {
            // One thread per task not yet taken: an idle thread takes it, or a new one.
            if (m_Idle <= int(m_Queue.size()))
                m_Threads.emplace_back([this] { Serve(); });
            m_Queue.push_back(std::move(task));
        } catch (const std::system_error&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_Wake.notify_one();
        return true;
    }

    ~CWorkers()
    {
        {
            const std::lock_guard hold(m_Lock);
            m_bStopping = true;
        }
        m_Wake.notify_all();
        for (std::thread& t : m_Threads)
            if (t.joinable())
                t.join();
    }

private:
    CWorkers() = default;

    void Serve()
    {
        std::unique_lock hold(m_Lock);
        for (;;) {
            ++m_Idle;
            m_Wake.wait(hold, [this] { return m_bStopping || !m_Queue.empty(); });
            --m_Idle;
            if (m_Queue.empty())
                return; // stopping, and nothing left to run
            std::function<void()> task = std::move(m_Queue.front());
            m_Queue.pop_front();
            hold.unlock();
            task();
            task = nullptr; // what the task held goes here, not under the lock
            hold.lock();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Queue;
    std::vector<std::thread> m_Threads;
    int m_Idle = 0; // threads waiting for a task
    bool m_bStopping = false;
};

} // namespace

CWorkerTask& CWorkerTask::operator=(CWorkerTask&& o) noexcept
{
    if (this != &o) {
        Wait();
        m_pState = std::move(o.m_pState);
    }
    return *this;
}

void CWorkerTask::Wait()
{
    if (!m_pState)
        return;
    std::unique_lock hold(m_pState->lock);
    m_pState->finished.wait(hold, [this] { return m_pState->done; });
    hold.unlock();
    m_pState.reset();
}

void RunOnWorkerDetached(std::function<void()> task)
{
    if (!CWorkers::Instance().Post(task))
        task();
}

CWorkerTask RunOnWorker(std::function<void()> task)
{
    CWorkerTask handle;
    try {
        handle.m_pState = std::make_shared<CWorkerTask::SState>();
    } catch (const std::bad_alloc&) {
        task();
        return handle;
    }
    handle.m_pState->task = std::move(task);
    // Holds nothing but the state, so it is stored in place: making it cannot fail.
    std::function<void()> run = [state = handle.m_pState] {
        state->task();
        state->task = nullptr; // what the task held goes before the waiter returns
        const std::lock_guard hold(state->lock);
        state->done = true;
        state->finished.notify_all();
    };
    RunOnWorkerDetached(std::move(run)); // run here when no thread is to be had: Wait returns at once
    return handle;
}
