#include "DelayedTaskRunner.h"

#include <algorithm>

namespace Services {

DelayedTaskRunner::~DelayedTaskRunner() { Stop(); }

bool DelayedTaskRunner::RunsLater(const Entry& a, const Entry& b)
{
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void DelayedTaskRunner::Post(std::chrono::milliseconds delay, std::function<void()> task)
{
    std::lock_guard lock(mutex);
    // A task posted while the runner stops is abandoned like the ones already waiting.
    if (stopping) return;
    queue.push_back({Clock::now() + delay, nextOrder++, std::move(task)});
    std::push_heap(queue.begin(), queue.end(), RunsLater);
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    changed.notify_all();
}

void DelayedTaskRunner::Stop()
{
    std::vector<Entry> abandoned;
    std::thread stopped;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        changed.notify_all();
        stopped = std::move(thread);
    }
    if (stopped.joinable()) stopped.join();
    {
        std::lock_guard lock(mutex);
        abandoned.swap(queue);
        stopping = false;
    }
    // The abandoned tasks are destroyed here, outside the lock: their captures may do work when
    // they go (an unfinished promise invalidates its future).
}

void DelayedTaskRunner::Run()
{
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (queue.empty()) {
            changed.wait(lock);
            continue;
        }
        if (const auto due = queue.front().due; Clock::now() < due) {
            // A copy: a Post while we wait may grow the queue and move its elements.
            changed.wait_until(lock, due);
            continue;
        }
        std::pop_heap(queue.begin(), queue.end(), RunsLater);
        std::function<void()> task = std::move(queue.back().task);
        queue.pop_back();
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
    }
}

} // namespace Services
