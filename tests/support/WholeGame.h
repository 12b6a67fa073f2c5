#pragma once
// The real game from its first scene through the main scene, headless on the test clock, with the
// real assets and an empty data folder, driven by pointer presses aimed at the screen centres of
// the objects a child would tap. Checked from the outside: the analytics events in
// analytics.jsonl, the panels shown, the sounds asked for and the save record in prefs.json.
// Parameterised by the screen size; every mini-game's whole-game tests derive from it.

#include <gtest/gtest.h>
#include <services/Services.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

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
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Button.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/HomePanel.h"
#include "game/menus/IntroPanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/menus/ModeItem.h"
#include "game/modes/ModeBase.h"
#include "game/shell/Balloon.h"
#include "game/shell/GUIManager.h"

namespace WholeGame {

struct Screen {
    int width, height;
};

class WholeGameTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name());
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir = std::filesystem::temp_directory_path() / ("pomko-road-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        world.reset();
        Services::Reset();
        std::filesystem::remove_all(dataDir);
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
        RunSeconds(0.5 + gui->loadingPanel->timeLoading + 0.1);
        ASSERT_FALSE(Shown(gui->introPanel.Get()));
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
        auto* mode = world->FindObjectOfType<ModeBase>();
        EXPECT_NE(mode, nullptr);
        return mode ? mode->GetGameObject() : nullptr;
    }

    // The back button in the middle of whatever the mode is running (tweens, routines, delayed
    // calls): the mode must be gone within a frame or two, the home panel shown, and nothing
    // logged as an error, also after `settleSeconds` more of frames in which any callback left
    // behind would run.
    void PressBackAndExpectHome(Engine::GameObject* mode, double settleSeconds = 2) {
        ASSERT_NE(mode, nullptr);
        Engine::Ref<Engine::GameObject> held = mode;
        auto* base = mode->GetComponent<ModeBase>();
        ASSERT_NE(base, nullptr);
        ASSERT_TRUE(base->backBtn);
        int errorsBefore = log.Count(Engine::LogLevel::Error);
        Tap(base->backBtn->GetGameObject());
        RunSeconds(0.1);
        EXPECT_FALSE(held);
        EXPECT_TRUE(Shown(gui->homePanel.Get()));
        RunSeconds(settleSeconds);
        EXPECT_TRUE(Shown(gui->homePanel.Get()));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), errorsBefore);
    }

    // The ids of the home tables, in the order of the room.
    std::vector<int> TableIds() const {
        std::vector<int> ids;
        for (const auto& item : gui->homePanel->ModeItems())
            if (item) ids.push_back(item->id);
        return ids;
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
    std::filesystem::path dataDir;
    std::unique_ptr<Engine::World> world;
    GUIManager* gui = nullptr;
};

// The screen shapes every whole-game test runs at.
inline auto Screens() { return ::testing::Values(Screen{1920, 1080}, Screen{1440, 1080}); }
inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace WholeGame
