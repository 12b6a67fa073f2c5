/*
 * Builds the world that the house ad tests run in and the server answers they receive. Set-up
 * writes the settings, creates a world, swaps its HTTP transport for a scripted one and registers
 * an answer for each address the house client is pointed at. Tests then override single answers,
 * add settings or start another run on the same folder, and move time with Frames or Seconds.
 */
#pragma once
// A world for the house ad network with a scripted HTTP transport: the shipped assets, a fresh
// data folder whose settings override points the house network at scripted addresses, and the
// committed media of tools/house_ads as what the scripted server sends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"

namespace HouseTest {

namespace fs = std::filesystem;

inline const std::string kBase = "https://ads.test/api/v1";
inline const std::string kGeo = "https://geo.test/json";
inline const std::string kMedia = "https://cdn.test/media/";
inline const std::string kKey = "SECRET-KEY";

inline std::string MediaDir() { return std::string(POMKO_TEST_ASSETS_DIR) + "/../../tools/house_ads/media"; }
// Binary mode keeps the media bytes unchanged. A file that cannot be opened gives an empty string.
inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string Entry(int i, const std::string& media = kMedia) {
    // Media names repeat after four entries while the rest stays distinct: entry 5 uses icon_1.png
    // but has id 6, title Game 5 and install id g5.
    std::string n = std::to_string(i % 4);
    return "{\"id\":" + std::to_string(i + 1) + ",\"ad_game_store_id\":7,\"title\":\"Game " + std::to_string(i) +
           "\",\"icon\":\"" + media + "icon_" + n + ".png\",\"banner\":\"" + media + "banner_" + n +
           ".png\",\"video_url\":\"" + media + "video_" + n +
           ".mp4\",\"install_url\":\"https://play.google.com/store/apps/details?id=g" + std::to_string(i) + "\"}";
}

// The ad count is a separate field of the answer and does not follow the number of entries.
inline std::string Inventory(int count, int adCount = 5) {
    std::string data;
    for (int i = 0; i < count; ++i) data += (i ? "," : "") + Entry(i);
    return "{\"code\":200,\"ad_count\":" + std::to_string(adCount) + ",\"data\":[" + data + "]}";
}

class HouseWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        dataDir = fs::temp_directory_path() / ("pomko_house_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a stopped run left behind, and lets a test call SetUp again for an empty
        // folder.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir / "settings");
        // Written before NewWorld, so that the world finds these settings when it starts.
        WriteConfig("");
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(dataDir);
    }
    // The data-folder settings of the house network; `extra` adds fields ("\"useDevServer\": true,").
    void WriteConfig(const std::string& extra) {
        std::ofstream(dataDir / "settings" / "TukiAds config.json")
            << "{\"fields\": {" << extra << "\"enableLog\": true, \"urlMain\": \"" << kBase
            << "\", \"urlDev\": \"https://dev.test/api/v1\", \"ipLookupUrl\": \"" << kGeo << "\", \"apiKey\": \""
            << kKey << "\", \"email\": \"player@example.com\", \"gameStoreIdIos\": 42}}";
    }
    // A new run on the same data folder.
    void NewWorld(const std::string& assets = POMKO_ASSETS_DIR) {
        // The old world is destroyed first; assigning alone would build the new one while the old
        // still used the same folder.
        world.reset();
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = assets, .dataDir = dataDir.string(), .logToFile = false});
        auto t = std::make_unique<Engine::Net::ScriptedTransport>();
        // The client takes ownership below, so this pointer is good only until the world is reset.
        transport = t.get();
        world->System<Engine::Net::HttpClient>().SetTransport(std::move(t));
        ScriptServer();
    }
    // A healthy server: geolocation, every command, every media file.
    void ScriptServer(int entries = 2) {
        using T = Engine::Net::ScriptedTransport;
        transport->On(kGeo, T::Ok(R"({"status":"success","countryCode":"VN","region":"HN"})"));
        for (const char* cmd : {"token", "ad-impression", "ad-count", "ad-click"})
            transport->On(kBase + "/" + cmd + "/", T::Ok(R"({"code":200})"));
        transport->On(kBase + "/ad-get/", T::Ok(Inventory(entries)));
        // Answers are keyed by file name, which matches the addresses that Entry builds from the
        // default media base.
        for (auto& f : fs::directory_iterator(MediaDir()))
            transport->On(kMedia + f.path().filename().string(), T::Ok(ReadFile(f.path())));
    }
    // Everything of earlier runs goes except the settings (call before NewWorld).
    void ClearData() {
        world.reset();
        for (auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename() != "settings") fs::remove_all(e.path());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60);
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so 3.1 s become 186 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    bool DataFile(const std::string& name) const { return fs::exists(dataDir / name); }

    fs::path dataDir;
    std::unique_ptr<Engine::World> world;
    Engine::Net::ScriptedTransport* transport = nullptr;
};

}  // namespace HouseTest
