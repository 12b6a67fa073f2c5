/*
 * Sets up and drives a private world for the snowball tests. SetUp makes the world and a canvas
 * and hooks counters to the shared events; MakeMode then builds the fight, and StartPlay takes it
 * through the tutorial, so they are called in that order. Taps travel from an object's centre to
 * screen coordinates and into the input system, and time moves in fixed frames of 1/60 s.
 */
#include "SnowballWorld.h"

#include <unistd.h>

#include "engine/draw/ScreenMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/modes/snowball/ReadyPanel.h"
#include "game/shell/EventManager.h"

namespace SnowballTest {

namespace fs = std::filesystem;

void SnowballWorld::SetUp() {
    Engine::Log::SetEchoToStderr(false);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep runs side by side out of each other's folder.
    dataDir = fs::temp_directory_path() /
              ("pomko-snow-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    // The fixed seed makes random choices repeat from run to run, which tests with exact timings
    // rely on.
    world = std::make_unique<Engine::World>(Engine::WorldOptions{
        .assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .seed = 3, .logToFile = false});
    canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Engine::Canvas>();
    EventManager::OnThrowToPlayer.Add(this, [this] { ++throwsToPlayer; });
    EventManager::OnKillSpecial.Add(this, [this] { ++killSpecials; });
    EventManager::OnEndgame.Add(this,
                                [this](Engine::GameObject* m, bool, Engine::GameObject*) { endgames.push_back(m); });
    EventManager::OnBackPanel.Add(this, [this](Engine::GameObject* m) { backs.push_back(m); });
}

void SnowballWorld::TearDown() {
    // The events outlive the fixture, so a handler left behind would call into a destroyed object.
    EventManager::OnThrowToPlayer.Remove(this);
    EventManager::OnKillSpecial.Remove(this);
    EventManager::OnEndgame.Remove(this);
    EventManager::OnBackPanel.Remove(this);
    // The world goes first, while the folder it was given still exists.
    world.reset();
    fs::remove_all(dataDir);
}

SnowingMode* SnowballWorld::MakeMode(const std::function<void(SnowingMode&)>& tune) {
    // Made under a hidden holder, so that the fields can be changed before the mode wakes.
    Engine::GameObject* holder = world->CreateObject("Holder", canvas, true);
    // Stretches the holder over the whole canvas, so the mode is laid out as if it were placed
    // there directly.
    holder->GetRectTransform()->anchorMin = {0, 0};
    holder->GetRectTransform()->anchorMax = {1, 1};
    holder->GetRectTransform()->sizeDelta = {0, 0};
    holder->SetActive(false);
    Engine::GameObject* go = world->Instantiate("SnowingMode", holder);
    EXPECT_NE(go, nullptr);
    mode = go ? go->GetComponent<SnowingMode>() : nullptr;
    if (mode && tune) tune(*mode);
    // Wakes the mode with the tuned fields; the frame after it lets the start code run.
    holder->SetActive(true);
    Frames(1);
    return mode;
}

void SnowballWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
}

Engine::Vec2 SnowballWorld::ScreenOf(const Engine::GameObject* go) const {
    // Aims at the middle of the rectangle, which differs from the object's position when the pivot
    // is off centre.
    Engine::Rect r = go->LocalRect();
    return Engine::ScreenMapping::Of(*world).WorldToScreen(go->TransformPoint({r.Center().x, r.Center().y, 0}));
}

void SnowballWorld::Tap(Engine::Vec2 screen) {
    auto& input = world->System<Engine::Input>();
    // Press and release go into separate frames, so a tap costs 1/30 s; tests that count time
    // closely must allow for it.
    input.Push({.pointerId = 0, .phase = Engine::PointerPhase::Down, .position = screen});
    Frames(1);
    input.Push({.pointerId = 0, .phase = Engine::PointerPhase::Up, .position = screen});
    Frames(1);
}

void SnowballWorld::TapObject(const Engine::GameObject* go) { Tap(ScreenOf(go)); }

// Needs the mode from MakeMode and lets about 6.8 s pass. A failed assert leaves only this
// function, and the calling test goes on.
void SnowballWorld::StartPlay() {
    TapObject(mode->tutorialBtn->GetGameObject());
    // Demonstration ball (0.3 s flight, 1 s splash), 1 s pause, 4.4 s countdown.
    Seconds(0.3f + 1 + 1 + 4.4f + 0.1f);
    ASSERT_TRUE(mode->IsPlaying());
}

}  // namespace SnowballTest
