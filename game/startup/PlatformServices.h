#pragma once
// Connects the platform services (the analytics, push-messaging and ad SDK stand-ins) to a world.

#include "engine/core/World.h"

namespace Brix::Common {

// The first call in a world hands the services their host for the run: the world's data folder
// (where they read "services.json" and write "analytics.jsonl", "ads.jsonl" and "push_token.txt"),
// a log sink into the engine log, a clock reading the world's real time in seconds since it began
// and the screen's size. This resets whatever the services held before (an earlier world's
// state). From then on, once a frame, the engine's network reachability and screen size are passed
// on to the services. The ad SDK's test ads are drawn in this world (TestAdPresenter); without a
// window (headless runs and tests) a full-screen test ad closes itself after 6 seconds of the
// world's real time. Later calls in the same world do nothing. Main thread only. Start-up calls
// it; nothing else needs to.
void StartPlatformServices(Engine::World& world);

}  // namespace Brix::Common
