/*
 * Runs the game's first scene and follows start-up through the process settings, the setup
 * callback, the Firebase dependency check, the two managers and the load of the next scene. SetUp
 * writes both scenes and short service delays into the test's assets folder. A test that needs
 * other content overwrites those files first, then calls LoadStart and steps frames or waits with
 * RunUntil.
 */
#include "support/GameWorldFixture.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "game/startup/DDOL.h"
#include "game/startup/EngineUsageReporting.h"
#include "game/startup/FirstSceneInit.h"

using Brix::Common::FirstSceneInit;

namespace {

// These two lines appear when the settings files are absent, so tests use them as a sign that both
// managers have run.
constexpr const char* gaMissing = "Missing GA setting SO in Resources folder";
constexpr const char* fcmMissing = "Missing FCM setting SO in Resources folder";

// A first scene "Start" whose start-up goes on to "Next", in an assets folder of the test's own.
class FirstSceneInitTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        WriteStartScene("Next");
        WriteAsset("scenes/Next.json", R"({"objects": [{"name": "Managers"}]})");
        WriteServiceSettings({{"dependencyDelayMs", 5}, {"tokenDelayMs", 5}});
    }

    // Replaces Start.json, so it must be called before LoadStart. nlohmann::json reads a braced
    // list of string-keyed pairs as an object and other lists as an array, which is why the single
    // object and the single component each need one more pair of braces.
    void WriteStartScene(const std::string& nextScene) {
        nlohmann::json scene = {
            {"objects",
             {{{"name", "FirstSceneInit"},
               {"components", {{{"type", "FirstSceneInit"}, {"fields", {{"nextScene", nextScene}}}}}}}}}};
        WriteAsset("scenes/Start.json", scene.dump());
    }

    // Tests that count error lines need the real settings, or the managers would add errors of
    // their own. Call it once per folder: copy_file throws if the target exists.
    void CopyGameSettings() {
        std::filesystem::path settings = MakeAssets() / "settings";
        std::filesystem::create_directories(settings);
        for (const char* name : {"GA setting.json", "FCM setting.json"})
            std::filesystem::copy_file(std::filesystem::path(POMKO_ASSETS_DIR) / "settings" / name, settings / name);
    }

    FirstSceneInit* LoadStart() {
        MakeWorld(assetsDir.string());
        // EXPECT and not ASSERT, because a GoogleTest ASSERT can only be used in a function
        // returning void.
        EXPECT_TRUE(world->LoadSceneNow("Start"));
        return world->FindObjectOfType<FirstSceneInit>();
    }

    int ErrorLines() const { return log.Count(Engine::LogLevel::Error); }
};

TEST_F(FirstSceneInitTest, PreparesTheProcessWhenFirstStarted) {
    FirstSceneInit* init = LoadStart();
    ASSERT_NE(init, nullptr);
    int setups = 0;
    // Added after the load but before the first frame, early enough to hear the setup call.
    init->OnSetup().AddListener([&] { ++setups; });
    Frames(1);

    EXPECT_EQ(world->App().targetFrameRate, 60);
    EXPECT_NE(world->PersistentScene().Root().Find("DDOL"), nullptr);
    EXPECT_EQ(setups, 1);
    auto& reporting = world->System<Brix::Common::EngineUsageReporting>();
    EXPECT_FALSE(reporting.initializeOnStartup);
    EXPECT_FALSE(reporting.analyticsEnabled);
    EXPECT_FALSE(reporting.performanceReportingEnabled);
    EXPECT_FALSE(reporting.limitUserTracking);
    EXPECT_FALSE(reporting.deviceStatsEnabled);

    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == "Next"; }));
    // Checked again after Next has loaded, to show that setup is not repeated.
    EXPECT_EQ(setups, 1);
}

TEST_F(FirstSceneInitTest, LoadsTheNextSceneOnlyAfterTheAnswerAndBothManagers) {
    // A delay long enough to catch start-up while it is still waiting for the answer.
    WriteServiceSettings({{"dependencyDelayMs", 150}});
    FirstSceneInit* init = LoadStart();
    bool managersBeforeLoad = false;
    // Notes at the moment of the load whether both managers have already logged. Reading the log
    // afterwards could not tell which came first. The listener is added after Start has loaded, so
    // Start does not trigger it.
    world->AddSceneLoadedListener(
        [&](Engine::Scene&) { managersBeforeLoad = log.Contains(gaMissing) && log.Contains(fcmMissing); });

    Frames(20);  // far quicker than the answer
    EXPECT_FALSE(init->IsDone());
    EXPECT_EQ(ActiveSceneName(), "Start");
    EXPECT_FALSE(log.Contains(gaMissing));

    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == "Next"; }));
    EXPECT_TRUE(managersBeforeLoad);
    EXPECT_TRUE(log.Contains("Firebase dependency status: Available"));
}

TEST_F(FirstSceneInitTest, AFailedDependencyCheckIsOneErrorAndStartUpGoesOn) {
    CopyGameSettings();
    WriteServiceSettings({{"dependencyStatus", "UnavailableMissing"}, {"dependencyDelayMs", 5}});
    LoadStart();

    ASSERT_TRUE(RunUntil([&] { return ActiveSceneName() == "Next"; }));
    // One error in total and one with this text: the failed check is reported once and nothing
    // else goes wrong.
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
}

TEST_F(FirstSceneInitTest, AnEmptyNextSceneKeepsTheFirstScene) {
    CopyGameSettings();
    WriteStartScene("");
    FirstSceneInit* init = LoadStart();

    ASSERT_TRUE(RunUntil([&] { return init->IsDone(); }));
    // Being done does not rule out a load that follows, so extra frames give one time to show.
    Frames(30);
    EXPECT_EQ(ActiveSceneName(), "Start");
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
