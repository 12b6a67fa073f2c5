#include "game/startup/PlatformServices.h"

#include <services/Services.h>

#include <atomic>
#include <memory>

#include "engine/core/Log.h"

namespace Brix::Common {

namespace {

Engine::LogLevel ToEngineLevel(Services::LogLevel level) {
    switch (level) {
        case Services::LogLevel::Info: return Engine::LogLevel::Info;
        case Services::LogLevel::Warning: return Engine::LogLevel::Warning;
        case Services::LogLevel::Error: return Engine::LogLevel::Error;
    }
    return Engine::LogLevel::Error;
}

// The services read the clock from their worker thread, so the world's time is copied into an
// atomic once a frame rather than read where the main thread writes it. The system also marks the
// world whose run the services serve.
class ServiceBridge : public Engine::WorldSystem {
public:
    explicit ServiceBridge(Engine::World& world) : world(world) {}

    std::shared_ptr<std::atomic<double>> Seconds() const { return seconds; }

    void OnPhase(Engine::FramePhase phase) override {
        if (phase != Engine::FramePhase::Input) return;
        seconds->store(world.GetTime().unscaledTime);
        // The answers due by this frame's time arrive before the frame runs on.
        Services::AdvanceClock();
        PassOnReachability(false);
    }

    void PassOnReachability(bool always) {
        bool reachable = world.App().internetReachability != Engine::NetworkReachability::NotReachable;
        if (!always && reachable == lastReachable) return;
        lastReachable = reachable;
        Services::SetNetworkReachable(reachable);
    }

private:
    Engine::World& world;
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(0.0);
    bool lastReachable = true;
};

}  // namespace

void StartPlatformServices(Engine::World& world) {
    if (world.FindSystem<ServiceBridge>()) return;
    ServiceBridge& bridge = world.System<ServiceBridge>();
    bridge.Seconds()->store(world.GetTime().unscaledTime);
    Services::ServiceHost host;
    host.dataFolder = world.Options().dataDir;
    host.log = [](Services::LogLevel level, const std::string& text) {
        Engine::Log::Write(ToEngineLevel(level), text);
    };
    host.clock = [seconds = bridge.Seconds()] { return seconds->load(); };
    Services::Initialize(std::move(host));
    bridge.PassOnReachability(true);
}

}  // namespace Brix::Common
