#pragma once
// A world of the real game per test, on the test clock, with its own empty data folder, a fresh
// set of platform services and a captured log. The services answer on their worker thread in real
// time, so RunUntil lets a little real time pass with every frame.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace GameTest {

class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the world; assetsDir defaults to the game's own assets.
    void MakeWorld(const std::string& assetsDir = POMKO_ASSETS_DIR);
    // Writes "services.json" into the data folder; read when the services start in this world.
    void WriteServiceSettings(const nlohmann::json& settings);
    // An assets folder of this test's own (removed with it); returns its path.
    std::filesystem::path MakeAssets();
    void WriteAsset(const std::string& relativePath, const std::string& text);
    // The world's services with their host and the default analytics app created.
    void StartServicesWithApp();

    void Frames(int n = 1);
    // Frames of 1/60 s with about a millisecond of real time each, until `done` holds; false when
    // it still does not after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1000);
    std::string ActiveSceneName() { return world->ActiveScene().Name(); }

    // The lines of "analytics.jsonl" in the data folder, parsed.
    std::vector<nlohmann::ordered_json> AnalyticsLines() const;
    std::vector<std::string> AnalyticsEventNames() const;

    Engine::LogCapture log;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::unique_ptr<Engine::World> world;
};

}  // namespace GameTest
