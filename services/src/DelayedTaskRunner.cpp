#include "DelayedTaskRunner.h"

#include <algorithm>

namespace Services {

DelayedTaskRunner::~DelayedTaskRunner() { Stop(); }

bool DelayedTaskRunner::RunsLater(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

double DelayedTaskRunner::Now() const {
    if (clock) return clock();
    return std::chrono::duration<double>(Clock::now() - epoch).count();
}

void DelayedTaskRunner::Post(std::chrono::milliseconds delay, std::function<void()> task) {
    std::lock_guard lock(mutex);
    // A task posted while the runner stops is abandoned like the ones already waiting.
    if (stopping) return;
    queue.push_back({Now() + std::chrono::duration<double>(delay).count(), nextOrder++, std::move(task)});
    std::push_heap(queue.begin(), queue.end(), RunsLater);
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    changed.notify_all();
}

void DelayedTaskRunner::UseClock(std::function<double()> seconds) {
    std::lock_guard lock(mutex);
    clock = std::move(seconds);
    changed.notify_all();
}

bool DelayedTaskRunner::NothingDue() const { return queue.empty() || Now() < queue.front().due; }

void DelayedTaskRunner::RunDue() {
    std::unique_lock lock(mutex);
    if (!clock) return;
    changed.notify_all();
    // Without a thread nothing was ever posted, so nothing can be due.
    idle.wait(lock, [this] { return stopping || !thread.joinable() || (!running && NothingDue()); });
}

void DelayedTaskRunner::Stop() {
    std::vector<Entry> abandoned;
    std::thread stopped;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        changed.notify_all();
        idle.notify_all();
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

void DelayedTaskRunner::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (queue.empty()) {
            idle.notify_all();
            changed.wait(lock);
            continue;
        }
        if (const double due = queue.front().due, now = Now(); now < due) {
            idle.notify_all();
            // On a given clock time moves only when the host says so (RunDue) or a Post comes.
            if (clock) changed.wait(lock);
            else changed.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        std::pop_heap(queue.begin(), queue.end(), RunsLater);
        std::function<void()> task = std::move(queue.back().task);
        queue.pop_back();
        running = true;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        running = false;
    }
    idle.notify_all();
}

}  // namespace Services
