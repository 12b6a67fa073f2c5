#pragma once
// Connects the platform services (the analytics, push-messaging and ad SDK stand-ins) to a world.

#include "engine/core/World.h"

namespace Brix::Common {

// The first call in a world hands the services their host for the run: the world's data folder
// (where they read "services.json" and write "analytics.jsonl" and "push_token.txt"), a log sink
// into the engine log, and a clock reading the world's real time in seconds since it began. This
// resets whatever the services held before (an earlier world's state). From then on, once a frame,
// the engine's network reachability is passed on to the services. Later calls in the same world
// do nothing. Main thread only. Start-up calls it; nothing else needs to.
void StartPlatformServices(Engine::World& world);

}  // namespace Brix::Common
