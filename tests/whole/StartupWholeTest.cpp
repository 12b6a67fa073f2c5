// The real game from its first scene, headless on the test clock, with the real assets and an
// empty data folder, as `pomko --headless --data-dir D` runs it.

#include <gtest/gtest.h>
#include <services/Services.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseMessageManager.h"
#include "game/startup/DDOL.h"

namespace {

namespace fs = std::filesystem;

// Runs the real world against a data folder of its own and judges the start by what can be seen
// from outside: the scene name, the captured log and the files written. A test first puts any
// service settings into the folder, then calls Play, then drives the frames by hand. Waiting goes
// through RunUntil, because the services answer in real time while the game's clock moves only
// with frames.
class StartupWholeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs that go on side by side out of each other's
        // folders.
        dataDir = fs::temp_directory_path() / ("pomko-whole-" + std::to_string(::getpid()) + "-" + test->name());
        // Clears what an earlier run with the same process id may have left, so that the folder
        // really starts empty.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        // The world goes first because closing it still writes to the folder, such as the
        // level_end event; the folder is deleted last.
        world.reset();
        Services::Reset();
        fs::remove_all(dataDir);
    }

    void Play() {
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .logToFile = true});
        ASSERT_TRUE(world->LoadSceneNow("FirstScene"));
    }

    // Frames of 1/60 s; the services answer in real time, so each frame also lets a millisecond pass.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        // The condition is tested before each frame, so one that already holds costs no frames.
        // The default limit of 1500 frames is 25 s of game time.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world->Frame(1.0 / 60.0);
        }
        return done();
    }
    void Frames(int n) {
        // No sleep here: 30 frames are half a second of game time but may pass too quickly for a
        // service to answer.
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    std::string Scene() { return world->ActiveScene().Name(); }

    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        std::ifstream in(dataDir / "analytics.jsonl");
        // The file is read afresh on each call, also while the game is writing it. A missing file
        // gives an empty list, and a line that does not parse is skipped instead of throwing.
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.contains("name")) names.push_back(j["name"]);
        return names;
    }
    bool Sent(const std::string& event) const {
        auto names = AnalyticsEvents();
        return std::find(names.begin(), names.end(), event) != names.end();
    }

    // Declared first and so destroyed last, which keeps the capture in place for as long as the
    // world exists.
    Engine::LogCapture log;
    fs::path dataDir;
    std::unique_ptr<Engine::World> world;
};

TEST_F(StartupWholeTest, AnEmptyDataFolderStartsIntoTheMainSceneAndReportsTheLevelStart) {
    Play();
    EXPECT_EQ(Scene(), "FirstScene");
    // Waits for both, as the event may reach the file some frames after the scene has changed.
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Main" && Sent("level_start"); }));

    EXPECT_NE(FirebaseManager::instance.Get(), nullptr);
    EXPECT_TRUE(log.Contains("Firebase dependency status: Available"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    ASSERT_TRUE(RunUntil([] { return Brix::FirebaseLib::FCM::FirebaseMessageManager::Instance().IsTokenReady(); }));
    EXPECT_TRUE(fs::exists(dataDir / "push_token.txt"));
    EXPECT_EQ(world->ActiveScene().Root().Find("FirstSceneInit"), nullptr);

    // Ending the world is what brings level_end into the file, so the events and the log file are
    // read only after it.
    world.reset();
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"level_start", "level_end"}));
    std::ifstream logFile(dataDir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Firebase dependency status: Available"), std::string::npos);
}

TEST_F(StartupWholeTest, AFailedDependencyCheckStillReachesTheMainSceneWithOneStartUpError) {
    // The temporary stream closes at the end of this statement, so the settings are complete on
    // disk before Play.
    std::ofstream(dataDir / "services.json") << R"({"dependencyStatus": "UnavailableOther"})";
    Play();
    // Stays at -1 if no scene load is reported. Counting inside the listener separates the first
    // scene's error from the one the main scene adds later.
    int errorsAtLoad = -1;
    world->AddSceneLoadedListener([&](Engine::Scene&) { errorsAtLoad = log.Count(Engine::LogLevel::Error); });

    ASSERT_TRUE(RunUntil([&] { return Scene() == "Main"; }));
    EXPECT_EQ(errorsAtLoad, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableOther"), 1);

    // The main scene's reporter checks again and says so too; nothing reaches the analytics file.
    ASSERT_TRUE(RunUntil([&] { return log.Count(Engine::LogLevel::Error) == 2; }));
    // Half a second more, to give a third error or a stray event the chance to show.
    Frames(30);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableOther"), 2);
    EXPECT_TRUE(AnalyticsEvents().empty());
}

TEST_F(StartupWholeTest, ThePersistentHostIsOneObjectThatOutlivesTheFirstScene) {
    Play();
    Brix::Common::DDOL* host = Brix::Common::DDOL::Instance();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Main"; }));

    EXPECT_EQ(Brix::Common::DDOL::Instance(), host);
    int named = 0;
    // Both scenes are searched, so a second host left behind in either one would raise the count
    // to 2.
    for (Engine::Scene* s : {&world->ActiveScene(), &world->PersistentScene()})
        for (const auto& root : s->Root().Children()) named += root->Name() == "DDOL";
    EXPECT_EQ(named, 1);
    EXPECT_EQ(host->GetGameObject()->GetScene(), &world->PersistentScene());
}

TEST_F(StartupWholeTest, TwoSecondsOfFramesPacedInRealTimeEndInTheMainScene) {
    Play();
    auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 120; ++frame) {
        world->Frame(1.0 / 60.0);
        // Each deadline is counted from the start, so oversleeping does not add up: frame 60 is
        // due at 1,000,000 microseconds.
        std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000 / 60));
    }
    EXPECT_EQ(Scene(), "Main");
    EXPECT_TRUE(Sent("level_start"));
}

}  // namespace
