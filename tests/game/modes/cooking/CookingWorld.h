#pragma once
// A world of the game's real assets on the test clock for the cooking sessions: a root canvas on
// a 1920 x 1080 screen (canvas units are screen pixels, origin at the centre, y up; one world
// unit is 100 of them), a game manager (the cake record and the cooking data), the sound manager
// on the silent device (the clips asked for can be counted) and a captured log. Sessions are
// made from their templates and shown as the cooking mode shows them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

namespace CookingTest {

class CookingWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("pomko-cooking-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{
            .assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .seed = 7, .logToFile = false});
        world->System<Engine::AudioSystem>().OpenSilent();
        canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Engine::Canvas>();
        game = world->CreateObject("GameManager")->AddComponent<GameManager>();
        ASSERT_NE(world->Instantiate("SoundManager"), nullptr);
        Frames(1);
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dataDir);
    }

    // A session template made on the canvas and shown (its first activation sets it up).
    Engine::GameObject* Show(const std::string& templateName) {
        Engine::GameObject* session = world->Instantiate(templateName, canvas);
        EXPECT_NE(session, nullptr) << templateName;
        if (session) session->SetActive(true);
        Frames(1);
        return session;
    }
    // The cake record as cake creation leaves it: slot i holds kind kinds[i].
    void Cakes(std::vector<int> kinds) { game->IdxCakeItems() = std::move(kinds); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    Engine::Vec2 ScreenOf(Engine::Vec3 worldPoint) const {
        return Engine::ScreenMapping::Of(*world).WorldToScreen(worldPoint);
    }
    Engine::Vec2 ScreenOf(const Engine::GameObject* go) const { return ScreenOf(go->Position()); }
    void Push(Engine::PointerPhase phase, Engine::Vec2 screen) {
        world->System<Engine::Input>().Push({.pointerId = 0, .phase = phase, .position = screen});
        Frames(1);
    }
    void Tap(Engine::Vec2 screen) {
        Push(Engine::PointerPhase::Down, screen);
        Push(Engine::PointerPhase::Up, screen);
    }
    // Press at `from`, move in `steps` frames to `to`; `release` lets go there.
    void Drag(Engine::Vec2 from, Engine::Vec2 to, bool release = true, int steps = 8) {
        Push(Engine::PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i) Push(Engine::PointerPhase::Move, from + (to - from) * (i / float(steps)));
        if (release) Push(Engine::PointerPhase::Up, to);
    }
    int Started(const std::string& clip) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips()) n += s.clip == clip;
        return n;
    }

    int StartedEndingIn(const std::string& suffix) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips())
            n += s.clip.size() >= suffix.size() &&
                 s.clip.compare(s.clip.size() - suffix.size(), suffix.size(), suffix) == 0;
        return n;
    }

    Engine::LogCapture log;
    std::filesystem::path dataDir;
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvas = nullptr;
    GameManager* game = nullptr;
};

// Counts the raises of a bus event while it lives.
template <class... Args>
class Raises {
public:
    explicit Raises(MulticastEvent<Args...>& event) : event(event) {
        event.Add(this, [this](Args... args) { calls.push_back(std::tuple<Args...>(args...)); });
    }
    ~Raises() { event.Remove(this); }
    size_t Count() const { return calls.size(); }
    std::vector<std::tuple<Args...>> calls;

private:
    MulticastEvent<Args...>& event;
};

}  // namespace CookingTest
