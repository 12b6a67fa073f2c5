/*
 * Reads the current world's network reachability and builds a once-a-frame wait on it; with no
 * current world the device counts as offline.
 */
#include "game/toolkit/InternetManager.h"

#include "engine/core/World.h"

namespace Brix::Common {

bool InternetManager::IsInternetAvailable() {
    Engine::World* w = Engine::World::Current();
    return w && w->App().internetReachability != Engine::NetworkReachability::NotReachable;
}

void InternetManager::WaitInternet(Engine::Component* host, std::function<void()> callback) {
    if (host) host->StartRoutine(WaitRoutine(std::move(callback)));
}

// The check precedes the first wait, so a device already online gets its callback without waiting
// a frame.
Engine::Routine InternetManager::WaitRoutine(std::function<void()> callback) {
    while (!IsInternetAvailable()) co_await Engine::NextFrame();
    if (callback) callback();
}

}  // namespace Brix::Common
