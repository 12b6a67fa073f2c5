#pragma once
// Runs tasks on one worker thread, each after its delay, in order of due time (ties in order of
// posting). The thread starts with the first task.
//
// Delays pass on real time, or on a clock given with UseClock (seconds, read from any thread):
// then a task is due once that clock has reached its posting time plus its delay, and the worker
// only looks again when RunDue (or a new Post) wakes it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Services {

class DelayedTaskRunner {
public:
    DelayedTaskRunner() = default;
    ~DelayedTaskRunner();
    DelayedTaskRunner(const DelayedTaskRunner&) = delete;
    DelayedTaskRunner& operator=(const DelayedTaskRunner&) = delete;

    // Runs `task` on the worker thread once `delay` has passed. Thread-safe. A task posted while
    // Stop is waiting is destroyed without running.
    void Post(std::chrono::milliseconds delay, std::function<void()> task);

    // The clock later posts are timed on; empty: real time. Tasks already waiting keep their due
    // time on the clock they were posted with only if it is the same kind; call it while idle.
    void UseClock(std::function<double()> seconds);

    // With a clock: wakes the worker and returns once every task due by the clock's present
    // reading has run (and none is running). Without one it returns at once. Must not be called
    // from a task.
    void RunDue();

    // Waits for the running task to return and stops the thread; tasks not yet due are destroyed
    // without running. Later posts start a new thread. Must not be called from a task.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        double due = 0;  // seconds on the runner's clock
        std::uint64_t order = 0;
        std::function<void()> task;
    };

    static bool RunsLater(const Entry& a, const Entry& b);
    // Seconds on the runner's clock (the given one, or real time since the runner was made).
    double Now() const;
    bool NothingDue() const;
    void Run();

    const Clock::time_point epoch = Clock::now();
    std::function<double()> clock;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::condition_variable idle;
    std::vector<Entry> queue;  // a heap, earliest first
    std::uint64_t nextOrder = 0;
    bool stopping = false;
    bool running = false;
    std::thread thread;
};

}  // namespace Services
