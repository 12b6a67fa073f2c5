/*
 * Carries work from other threads to this component's frame update through one queue guarded by a
 * mutex. The lock is held only while a callback is moved in or out, so a running callback can
 * append another without deadlocking. Delayed work goes through a routine instead, unless its
 * delay is exactly 0.
 */
#include "game/ads/SafeCallBack.h"

namespace Brix::Ads {

void SafeCallBack::Append(Queue& queue, std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(queue.mutex);
    queue.callbacks.push_back(std::move(callback));
}

void SafeCallBack::SafeCallback(std::function<void()> callback) { Append(*safeCallback, std::move(callback)); }

SafeCallBack::Poster SafeCallBack::QueuePoster() const {
    // Only a weak pointer is captured, so a poster kept elsewhere does not keep the queue alive.
    return [queue = std::weak_ptr<Queue>(safeCallback)](std::function<void()> callback) {
        if (std::shared_ptr<Queue> q = queue.lock()) Append(*q, std::move(callback));
    };
}

void SafeCallBack::DelayCallback(float delayTime, std::function<void()> callback) {
    if (!callback) return;
    if (delayTime == 0) {
        SafeCallback(std::move(callback));
        return;
    }
    StartRoutine(DelayRoutine(delayTime, std::move(callback)));
}

Engine::Routine SafeCallBack::DelayRoutine(float delayTime, std::function<void()> callback) {
    co_await Engine::WaitRealSeconds(delayTime);
    callback();
}

void SafeCallBack::Update() {
    // The queue is held while it drains, so a callback that destroys this component cannot pull
    // it away mid-loop.
    std::shared_ptr<Queue> queue = safeCallback;
    while (true) {
        std::function<void()> next;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->callbacks.empty()) return;
            // Moved out before the pop, which destroys the element at the front.
            next = std::move(queue->callbacks.front());
            queue->callbacks.pop_front();
        }
        next();
    }
}

}  // namespace Brix::Ads
