#pragma once
// Component base with a first-in-first-out queue of callbacks that other threads may append to;
// the queue is emptied on the main thread every frame, each callback run outside the lock, in the
// order appended (one appended while the queue drains runs in the same frame).

#include <deque>
#include <functional>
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

protected:
    void Update() override;

private:
    Engine::Routine DelayRoutine(float delayTime, std::function<void()> callback);

    std::mutex queueMutex;
    std::deque<std::function<void()>> safeCallback;
};

}  // namespace Brix::Ads
