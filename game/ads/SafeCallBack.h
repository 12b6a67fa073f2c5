#pragma once
// Component base with a first-in-first-out queue of callbacks that other threads may append to;
// the queue is emptied on the main thread every frame, each callback run outside the lock, in the
// order appended (one appended while the queue drains runs in the same frame).

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Component.h"

namespace Brix::Ads {

class SafeCallBack : public Engine::Component {
public:
    // Thread-safe. An empty callback is ignored.
    void SafeCallback(std::function<void()> callback);
    // Delay 0: the next drain. Otherwise a routine on this component waits `delayTime` seconds of
    // real time and calls the callback directly (main thread).
    void DelayCallback(float delayTime, std::function<void()> callback);

    // Appends to this component's queue from any thread, and may be kept longer than the
    // component: once the component is gone, what it is given is dropped unrun. What reports
    // from another thread capture instead of the component itself.
    using Poster = std::function<void(std::function<void()>)>;
    Poster QueuePoster() const;

protected:
    void Update() override;

private:
    struct Queue {
        std::mutex mutex;
        std::deque<std::function<void()>> callbacks;
    };
    static void Append(Queue& queue, std::function<void()> callback);
    Engine::Routine DelayRoutine(float delayTime, std::function<void()> callback);

    std::shared_ptr<Queue> safeCallback = std::make_shared<Queue>();
};

}  // namespace Brix::Ads
