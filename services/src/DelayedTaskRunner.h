#pragma once
// Runs tasks on one worker thread, each after its delay, in order of due time (ties in order of
// posting). The thread starts with the first task.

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

    // Waits for the running task to return and stops the thread; tasks not yet due are destroyed
    // without running. Later posts start a new thread. Must not be called from a task.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        Clock::time_point due;
        std::uint64_t order = 0;
        std::function<void()> task;
    };

    static bool RunsLater(const Entry& a, const Entry& b);
    void Run();

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Entry> queue; // a heap, earliest first
    std::uint64_t nextOrder = 0;
    bool stopping = false;
    std::thread thread;
};

} // namespace Services
