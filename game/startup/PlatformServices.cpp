#include "game/startup/PlatformServices.h"

#include <services/Services.h>
#include <services/ads/MobileAds.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/draw/Display.h"
#include "game/ads/testads/TestAdPresenter.h"

namespace Brix::Common {

namespace {

// Headless, nobody presses a test ad's close button: it closes itself after this (a rewarded one
// has earned its reward by then).
constexpr std::chrono::milliseconds kHeadlessAdsCloseAfter{6000};
// A phone held sideways is about 360 density-independent pixels high, whatever its pixel count.
constexpr float kScreenHeightDp = 360;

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

    struct Screen {
        std::atomic<int> width{1920};
        std::atomic<int> height{1080};
    };
    std::shared_ptr<Screen> ScreenSize() const { return screen; }
    std::shared_ptr<std::atomic<bool>> Windowed() const { return windowed; }

    void OnPhase(Engine::FramePhase phase) override {
        if (phase != Engine::FramePhase::Input) return;
        seconds->store(world.GetTime().unscaledTime);
        PassOnScreen();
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

    void PassOnScreen() {
        screen->width.store(world.App().screenWidth);
        screen->height.store(world.App().screenHeight);
        // The window may open after the services start (the app opens it after the first scene).
        const auto* display = world.FindSystem<Engine::Display>();
        windowed->store(display && display->Mode() == Engine::DisplayMode::Window);
    }

private:
    Engine::World& world;
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(0.0);
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<std::atomic<bool>> windowed = std::make_shared<std::atomic<bool>>(false);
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
    bridge.PassOnScreen();
    host.screen = [screen = bridge.ScreenSize()] {
        const int height = screen->height.load();
        return Services::ScreenMetrics{screen->width.load(), height, static_cast<float>(height) / kScreenHeightDp};
    };
    host.adsCloseAfter = [windowed = bridge.Windowed()]() -> std::optional<std::chrono::milliseconds> {
        if (windowed->load()) return std::nullopt;
        return kHeadlessAdsCloseAfter;
    };
    Services::Initialize(std::move(host));
    Services::Ads::SetAdPresenter(Brix::Ads::TestAdPresenter::ForWorld(world));
    bridge.PassOnReachability(true);
}

}  // namespace Brix::Common
