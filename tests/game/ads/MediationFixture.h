#pragma once
// A world with the shipped assets, a fresh data folder and the ad SDK stand-in answering on the
// world's clock (so a report comes at the same frame on every run). Each test sets the stand-in's
// answers (fill, scripted failures, latencies) and the mediation settings before starting the
// layer, reads the SDK's journal "ads.jsonl" and sees banners through a recording presenter.

#include <gtest/gtest.h>
#include <services/App.h>
#include <services/Services.h>
#include <services/ads/MobileAds.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdmobConfig.h"
#include "game/startup/PlatformServices.h"

namespace MediationTest {

namespace fs = std::filesystem;
using Services::Ads::LoadResult;

// Which banners are on screen, as the SDK draws them.
class BannerWatch : public Services::Ads::AdPresenter {
public:
    void Present(const Services::Ads::ShownAd& ad) override {
        if (ad.format != Services::Ads::AdFormat::Banner) return;
        std::lock_guard lock(mutex);
        visible[ad.id] = true;
        ++presented;
    }
    void SetVisible(std::uint64_t id, bool on) override {
        std::lock_guard lock(mutex);
        if (visible.count(id)) visible[id] = on;
    }
    void Remove(std::uint64_t id) override {
        std::lock_guard lock(mutex);
        visible.erase(id);
    }
    int Visible() const {
        std::lock_guard lock(mutex);
        int n = 0;
        for (auto& [id, on] : visible) n += on;
        return n;
    }

private:
    mutable std::mutex mutex;
    std::map<std::uint64_t, bool> visible;
    int presented = 0;
};

class MediationWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        dataDir = fs::temp_directory_path() / ("pomko_mediation_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        fs::remove_all(dataDir);
    }
    // A new run on the same data folder (the stand-in's answers start over; `settings` stay).
    void NewWorld(const std::string& assets = POMKO_ASSETS_DIR) {
        world.reset();
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = assets, .dataDir = dataDir.string(), .logToFile = false});
        Services::SetLatenciesOnHostClock(true);
        Brix::Common::StartPlatformServices(*world);
        Services::App::Create();  // analytics takes events once the default app exists
        if (!customised) {
            settings = Services::Settings();
            settings.ads.initDelay = std::chrono::milliseconds(10);
            settings.ads.loadLatency = std::chrono::milliseconds(10);
            settings.tokenDelay = std::chrono::milliseconds(0);
            customised = true;
        }
        Services::SetSettings(settings);
        banners = std::make_shared<BannerWatch>();
        Services::Ads::SetAdPresenter(banners);
        config = world->GetResources().Load<Brix::Ads::AdmobConfig>(Brix::Ads::AdmobConfig::IosAssetName);
        if (config) config->enableLog = true;
    }
    // The whole data folder goes (call before NewWorld).
    void ClearData() {
        world.reset();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    // The stand-in's answers from now on (the scripts start from their first entry).
    void Answer(const std::function<void(Services::Ads::AdSettings&)>& change) {
        change(settings.ads);
        Services::SetSettings(settings);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Frames until `done` holds (at most `limit` seconds); false when it never did.
    bool Until(const std::function<bool()>& done, double limit = 5) {
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) world->Frame(kFrame);
        return done();
    }
    // The SDK's journal, one object per line.
    std::vector<nlohmann::json> Journal() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir / "ads.jsonl");
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object()) lines.push_back(j);
        return lines;
    }
    // Journal lines of one kind ("load", "show" ...) and format ("interstitial" ...; "" any).
    std::vector<nlohmann::json> Journal(const std::string& what, const std::string& format = "") const {
        std::vector<nlohmann::json> out;
        for (auto& j : Journal())
            if (j.value("what", "") == what && (format.empty() || j.value("format", "") == format)) out.push_back(j);
        return out;
    }
    // Analytics events of that name, with their parameters.
    std::vector<nlohmann::json> Analytics(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object() && j.value("name", "") == name)
                out.push_back(j);
        return out;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    fs::path dataDir;
    std::unique_ptr<Engine::World> world;
    Services::ServiceSettings settings;
    std::shared_ptr<BannerWatch> banners;
    std::shared_ptr<Brix::Ads::AdmobConfig> config;
    bool customised = false;
};

}  // namespace MediationTest
