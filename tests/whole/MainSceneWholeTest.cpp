// The real game from its first scene through the main scene, headless on the test clock, with the
// real assets and an empty data folder, driven by pointer presses aimed at the screen centres of
// the objects a child would tap: intro -> play -> loading -> home -> a table -> its mode ->
// finish -> celebration or gift box -> home. Checked from the outside: the analytics events in
// analytics.jsonl, the panels shown, the sounds asked for and the save record in prefs.json.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <services/Services.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenMapping.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/HomePanel.h"
#include "game/menus/IntroPanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/menus/ModeItem.h"
#include "game/modes/standin/StandInMode.h"
#include "game/shell/Balloon.h"
#include "game/shell/GUIManager.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
    int width, height;
};

class MainSceneWholeTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name());
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir = fs::temp_directory_path() / ("pomko-road-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        fs::remove_all(dataDir);
    }

    // From the first scene into the main scene. The analytics service answers its dependency
    // checks on a worker thread in real time, so these frames let a little real time pass.
    void StartGame() {
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .logToFile = true});
        world->App().screenWidth = GetParam().width;
        world->App().screenHeight = GetParam().height;
        ASSERT_TRUE(world->LoadSceneNow("FirstScene"));
        for (int i = 0; i < 1500 && !(world->ActiveScene().Name() == "Main" && Sent("level_start")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world->Frame(kFrame);
        }
        ASSERT_EQ(world->ActiveScene().Name(), "Main");
        ASSERT_TRUE(Sent("level_start"));
        gui = GUIManager::instance.Get();
        ASSERT_NE(gui, nullptr);
    }

    // Intro -> play -> loading -> home, then the home panel's opening slide.
    void PlayToHome() {
        ASSERT_TRUE(Shown(gui->introPanel.Get()));
        Tap(gui->introPanel->playBtn->GetGameObject());
        ASSERT_FALSE(Shown(gui->introPanel.Get()));
        RunSeconds(0.5 + gui->loadingPanel->timeLoading + 0.1);
        ASSERT_TRUE(Shown(gui->homePanel.Get()));
        ASSERT_FALSE(Shown(gui->loadingPanel.Get()));
        RunSeconds(5.2);
    }

    // Slides the home room until table `id` is on the screen, then taps it; the mode is there
    // once the loading bar is full.
    Engine::GameObject* StartTable(int id) {
        Engine::GameObject* table = nullptr;
        for (const auto& item : gui->homePanel->ModeItems())
            if (item && item->id == id) table = item->GetGameObject();
        EXPECT_NE(table, nullptr);
        if (!table) return nullptr;
        float margin = 0.15f * static_cast<float>(GetParam().width);
        for (int i = 0; i < 12; ++i) {
            float x = CentreOf(table).x;
            if (x > margin && x < GetParam().width - margin) break;
            float step = std::clamp(GetParam().width / 2.0f - x, -0.7f * GetParam().width, 0.7f * GetParam().width);
            Drag({GetParam().width / 2.0f - step / 2, GetParam().height * 0.35f},
                 {GetParam().width / 2.0f + step / 2, GetParam().height * 0.35f});
        }
        Tap(table);
        RunSeconds(0.5 + gui->loadingPanel->timeLoading + 0.1);
        auto* mode = world->FindObjectOfType<StandInMode>();
        EXPECT_NE(mode, nullptr);
        return mode ? mode->GetGameObject() : nullptr;
    }

    void Press(Engine::Vec2 screen, Engine::PointerPhase phase) {
        world->System<Engine::Input>().Push({0, phase, screen});
        world->Frame(kFrame);
    }
    void Tap(Engine::Vec2 screen) {
        Press(screen, Engine::PointerPhase::Down);
        Press(screen, Engine::PointerPhase::Up);
    }
    void Tap(const Engine::GameObject* go) { Tap(CentreOf(go)); }
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        Press(from, Engine::PointerPhase::Down);
        for (int i = 1; i <= 12; ++i) Press(from + (to - from) * (i / 12.0f), Engine::PointerPhase::Move);
        Press(to, Engine::PointerPhase::Up);
    }
    Engine::Vec2 CentreOf(const Engine::GameObject* go) const {
        return Engine::ObjectBounds::ScreenCentre(*go, Engine::ScreenMapping::Of(*world));
    }
    void RunSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world->Frame(kFrame);
    }
    static bool Shown(const Engine::Component* panel) { return panel && panel->GetGameObject()->ActiveInHierarchy(); }

    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.contains("name")) names.push_back(j["name"]);
        return names;
    }
    bool Sent(const std::string& event) const {
        auto names = Events();
        return std::find(names.begin(), names.end(), event) != names.end();
    }
    // The events sent since the level start, in order.
    std::vector<std::string> GameEvents() const {
        auto names = Events();
        names.erase(std::remove(names.begin(), names.end(), "level_start"), names.end());
        return names;
    }
    int Started(const std::string& clip) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips()) n += s.clip == clip;
        return n;
    }
    int StartedFrom(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips()) n += s.clip.rfind(prefix, 0) == 0;
        return n;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    Engine::LogCapture log;
    fs::path dataDir;
    std::unique_ptr<Engine::World> world;
    GUIManager* gui = nullptr;
};

TEST_P(MainSceneWholeTest, TheSnowballTableEndsInACelebrationAndComesBackHome) {
    StartGame();
    PlayToHome();
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home"}));
    EXPECT_EQ(Started("music_home"), 1);
    EXPECT_EQ(Started("sfx_click"), 1);

    Engine::Ref<Engine::GameObject> mode = StartTable(4);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Name(), "SnowingMode(Clone)");
    EXPECT_FALSE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(StartedFrom("music_ingame_"), 1);

    Tap(mode->GetComponent<StandInMode>()->finishBtn->GetGameObject());
    EXPECT_EQ(Started("voice_pomko_hooray"), 1);
    RunSeconds(1);
    EXPECT_TRUE(gui->blackPanel->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), 0.3f, 1e-3f);
    int flying = 0;
    for (const auto& balloon : gui->Balloons()) flying += balloon->GetGameObject()->ActiveSelf();
    EXPECT_EQ(flying, 20);
    EXPECT_TRUE(gui->confettiFx1->IsPlaying());
    EXPECT_TRUE(gui->confettiFx2->IsPlaying());
    EXPECT_TRUE(mode);

    RunSeconds(4.2);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_SnowingMode_",
                                                      "Hoan_Thanh_Mode_SnowingMode_", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    world.reset();
    std::ifstream prefsFile(dataDir / "prefs.json");
    auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    ASSERT_TRUE(prefs.contains("Data"));
    auto record = nlohmann::json::parse(prefs["Data"].get<std::string>(), nullptr, false);
    EXPECT_TRUE(record.contains("unlockItems"));
    EXPECT_TRUE(record["unlockItems"].empty());
}

TEST_P(MainSceneWholeTest, ADecorationTablePutsTheFinishedWorkIntoAGiftBoxAndComesBackHome) {
    StartGame();
    PlayToHome();
    Engine::Ref<Engine::GameObject> mode = StartTable(0);
    ASSERT_TRUE(mode);
    std::string name = mode->Name().substr(0, mode->Name().find('('));
    EXPECT_TRUE(name == "SockMode" || name == "GlovesMode") << name;

    Tap(mode->GetComponent<StandInMode>()->finishBtn->GetGameObject());
    EXPECT_TRUE(Shown(gui->giftPanel.Get()));
    EXPECT_EQ(Started("sfx_firework"), 1);
    EXPECT_EQ(Started("voice_pomko_hooray"), 0);
    RunSeconds(1);
    int flying = 0;
    for (const auto& balloon : gui->Balloons()) flying += balloon->GetGameObject()->ActiveSelf();
    EXPECT_EQ(flying, 0);

    Tap({GetParam().width * 0.8f, GetParam().height * 0.5f});
    RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 1);
    EXPECT_TRUE(mode);
    EXPECT_TRUE(Shown(gui->giftPanel.Get()));
    RunSeconds(3);
    EXPECT_FALSE(mode);
    EXPECT_FALSE(Shown(gui->giftPanel.Get()));
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_" + name + "_",
                                                      "Hoan_Thanh_Mode_" + name + "_", "Mo_Popup_Gift",
                                                      "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(MainSceneWholeTest, TheHomeGiftOpensAStickerAndAModesBackButtonGoesStraightHome) {
    StartGame();
    PlayToHome();
    Tap(gui->homePanel->giftBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->adsPanel.Get()));
    RunSeconds(0.6);
    Tap(gui->adsPanel->confirmBtn->GetGameObject());
    GiftPanel* gift = gui->giftPanel.Get();
    ASSERT_TRUE(Shown(gift));
    RunSeconds(0.6);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(3);
    EXPECT_EQ(Started("sfx_lighting"), 1);
    EXPECT_EQ(Started("sfx_firework"), 1);
    ASSERT_NE(gift->picture->GetSprite(), nullptr);
    EXPECT_EQ(gift->picture->GetSprite()->Name().rfind("stickers/", 0), 0u);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    EXPECT_FALSE(Shown(gift));
    EXPECT_TRUE(Shown(gui->homePanel.Get()));

    Engine::Ref<Engine::GameObject> mode = StartTable(2);
    ASSERT_TRUE(mode);
    Tap(mode->GetComponent<StandInMode>()->backBtn->GetGameObject());
    RunSeconds(0.1);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(GameEvents(),
              (std::vector<std::string>{"Mo_Popup_Home", "Mo_Popup_AD", "Mo_Popup_Gift", "Bat_dau_choi_BearMode_",
                                        "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainSceneWholeTest, ::testing::Values(Screen{1920, 1080}, Screen{1440, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
