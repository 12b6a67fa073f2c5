/*
 * Gives each test a temporary folder and builds an engine world on it, then steps that world by
 * hand. SetUp only prepares paths; the world exists from MakeWorld on, and StartServicesWithApp,
 * Frames and RunUntil dereference it unchecked, so MakeWorld has to come first. Results are read
 * back from the files left in the data folder.
 */
#include "support/GameWorldFixture.h"

#include <services/App.h>
#include <services/Services.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game/startup/PlatformServices.h"

namespace GameTest {

namespace fs = std::filesystem;

void GameWorldTest::SetUp() {
    Engine::Log::SetEchoToStderr(false);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path base = fs::temp_directory_path() /
                    ("pomko-game-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(base);
    dataDir = base / "data";
    assetsDir = base / "assets";
    // Creates the base folder along the way; the assets folder appears only when MakeAssets is
    // called.
    fs::create_directories(dataDir);
}

void GameWorldTest::TearDown() {
    // The world goes before the services and the folder, so nothing it does while closing finds
    // them gone.
    world.reset();
    Services::Reset();
    fs::remove_all(dataDir.parent_path());
}

void GameWorldTest::MakeWorld(const std::string& assets) {
    world = std::make_unique<Engine::World>(
        Engine::WorldOptions{.assetsDir = assets, .dataDir = dataDir.string(), .seed = 7, .logToFile = false});
}

void GameWorldTest::WriteServiceSettings(const nlohmann::json& settings) {
    std::ofstream(dataDir / "services.json") << settings.dump();
}

fs::path GameWorldTest::MakeAssets() {
    fs::create_directories(assetsDir);
    return assetsDir;
}

void GameWorldTest::WriteAsset(const std::string& relativePath, const std::string& text) {
    fs::path file = MakeAssets() / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void GameWorldTest::StartServicesWithApp() {
    Brix::Common::StartPlatformServices(*world);
    Services::App::Create();
}

void GameWorldTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
}

bool GameWorldTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world->Frame(1.0 / 60.0);
    }
    // The loop tests before each frame, so this last look catches a condition met by the final
    // one.
    return done();
}

std::vector<nlohmann::ordered_json> GameWorldTest::AnalyticsLines() const {
    std::vector<nlohmann::ordered_json> lines;
    // A missing file reads as no lines; a malformed line makes parse throw.
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

std::vector<std::string> GameWorldTest::AnalyticsEventNames() const {
    std::vector<std::string> names;
    for (const auto& line : AnalyticsLines())
        if (line.contains("name")) names.push_back(line["name"].get<std::string>());
    return names;
}

}  // namespace GameTest
