#include "engine/draw/RasterWorker.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Engine {

RasterWorker::RasterWorker(int count) {
    for (int i = 0; i < std::max(1, count); ++i) threads.emplace_back([this] { Loop(); });
}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        urgent.clear();
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
}

void RasterWorker::Run(std::function<void()> job, bool isBackground) {
    {
        std::lock_guard lock(mutex);
        (isBackground ? background : urgent).push_back(std::move(job));
    }
    wake.notify_one();
}

void RasterWorker::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return running == 0 && urgent.empty() && background.empty(); });
}

int RasterWorker::DefaultThreads() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    // The cores this process may run on (a container or taskset gives fewer than the machine's).
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores, 2, kMaxThreads);
}

void RasterWorker::Loop() {
#ifdef __linux__
    // Below the main thread: on a busy or single-core device the frames keep their time and the
    // pictures take what is left (the main thread mostly waits for its next frame).
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
#endif
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !urgent.empty() || !background.empty(); });
        if (stopping && background.empty()) return;
        auto& queue = urgent.empty() ? background : urgent;
        std::function<void()> job = std::move(queue.front());
        queue.pop_front();
        ++running;
        lock.unlock();
        job();
        job = nullptr;  // what the job holds goes before the worker counts as idle
        lock.lock();
        --running;
        if (running == 0 && urgent.empty() && background.empty()) idle.notify_all();
    }
}

}  // namespace Engine
