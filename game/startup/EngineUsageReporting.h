#pragma once
// The engine's own usage reporting - not the game's analytics service - as switches of the
// running world: world.System<EngineUsageReporting>(). A new world has every switch on; start-up
// turns them all off, as a game for young children must.

#include "engine/core/World.h"

namespace Brix::Common {

class EngineUsageReporting : public Engine::WorldSystem {
public:
    explicit EngineUsageReporting(Engine::World&) {}

    bool initializeOnStartup = true;
    bool analyticsEnabled = true;
    bool performanceReportingEnabled = true;
    bool limitUserTracking = true;
    bool deviceStatsEnabled = true;

    // Turns every switch above off.
    void SwitchOff() {
        initializeOnStartup = false;
        analyticsEnabled = false;
        performanceReportingEnabled = false;
        limitUserTracking = false;
        deviceStatsEnabled = false;
    }
};

}  // namespace Brix::Common
