#pragma once
// Whether the device is online (the engine's network reachability), and a wait for it.

#include <functional>

#include "engine/core/Component.h"

namespace Brix::Common {

class InternetManager {
public:
    // True when the engine reports carrier data or a local network.
    static bool IsInternetAvailable();
    // A routine on `host` that checks once a frame and calls `callback` in the first frame in
    // which the device is online; it stops silently with its host.
    static void WaitInternet(Engine::Component* host, std::function<void()> callback);

private:
    static Engine::Routine WaitRoutine(std::function<void()> callback);
};

}  // namespace Brix::Common
