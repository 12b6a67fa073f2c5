#pragma once
// A few worker threads that make pictures (rasterise SVGs, read kept pictures, write them) off the
// main thread, at a lower priority than it. Jobs run in the order given, urgent ones before
// background ones. A job hands its
// result to the main thread itself, through World::Post; nothing else is shared with the jobs.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class RasterWorker {
public:
    // `threads` worker threads (at least 1), started at once.
    explicit RasterWorker(int threads);
    // Lets the running jobs and the queued background ones (writes) finish; drops queued urgent ones.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // Queues `job`; a background job waits until no urgent job is queued.
    void Run(std::function<void()> job, bool background = false);
    // Blocks until no job is queued or running.
    void WaitIdle();
    int Threads() const { return static_cast<int>(threads.size()); }

    // The number of threads worth using for pictures: one per core the process may run on, 2 to
    // kMaxThreads. Every core: the workers run below the main thread, which mostly waits for its
    // next frame, so on a two-core device both cores make the first screen's pictures (and the
    // bands of a large one).
    static int DefaultThreads();
    static constexpr int kMaxThreads = 4;

private:
    void Loop();

    static constexpr int kNice = 5;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> urgent;
    std::deque<std::function<void()>> background;
    int running = 0;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace Engine
