#include "core/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Tasks that block until a later task has started: a pool that made a task wait for a busy thread
// would never start the later one. Each wait gives up after a while, so such a pool fails the
// test instead of hanging it.
TEST(Workers, TasksWaitingForLaterTasksAllRun)
{
    for (const int count : {1, 2, 12}) {
        std::mutex lock;
        std::condition_variable changed;
        int started = 0;
        std::atomic<int> waitedOut{0};
        std::vector<int> seen(size_t(count), -1);
        std::vector<CWorkerTask> tasks;
        for (int i = 0; i < count; ++i) {
            tasks.push_back(RunOnWorker([&, i] {
                std::unique_lock hold(lock);
                ++started;
                changed.notify_all();
                if (!changed.wait_for(hold, 10s, [&] { return started == count; }))
                    ++waitedOut;
                seen[size_t(i)] = started;
            }));
        }
        for (CWorkerTask& t : tasks)
            t.Wait();
        EXPECT_EQ(waitedOut.load(), 0) << count << " tasks";
        // What a task wrote is seen once it has been waited for.
        EXPECT_EQ(seen, std::vector<int>(size_t(count), count)) << count << " tasks";
    }
}

// A handle waits for its task when it goes, and a task nobody waits for still runs.
TEST(Workers, HandlesWaitAndDetachedTasksRun)
{
    std::atomic<int> ran{0};
    {
        CWorkerTask t = RunOnWorker([&] {
            std::this_thread::sleep_for(20ms);
            ++ran;
        });
        CWorkerTask moved = std::move(t);
        t.Wait(); // nothing left to wait for
    }
    EXPECT_EQ(ran.load(), 1);

    // Shared with the task, which may outlive a failed wait.
    struct Flag {
        std::mutex lock;
        std::condition_variable done;
        bool ran = false;
    };
    auto flag = std::make_shared<Flag>();
    RunOnWorkerDetached([flag] {
        const std::lock_guard hold(flag->lock);
        flag->ran = true;
        flag->done.notify_all();
    });
    std::unique_lock hold(flag->lock);
    EXPECT_TRUE(flag->done.wait_for(hold, 10s, [&] { return flag->ran; }));
}

} // namespace
