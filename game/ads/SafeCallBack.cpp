#include "game/ads/SafeCallBack.h"

namespace Brix::Ads {

void SafeCallBack::SafeCallback(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(queueMutex);
    safeCallback.push_back(std::move(callback));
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
    while (true) {
        std::function<void()> next;
        {
            std::lock_guard lock(queueMutex);
            if (safeCallback.empty()) return;
            next = std::move(safeCallback.front());
            safeCallback.pop_front();
        }
        next();
    }
}

}  // namespace Brix::Ads
