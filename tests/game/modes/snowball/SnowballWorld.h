#pragma once
// A snowball fight on its own: the real assets on the test clock, a root canvas on a 1920 x 1080
// screen, and the SnowingMode template made under it (fields can be changed before it wakes).
// The bus events the fight raises are recorded. Taps go through the real event system.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/modes/snowball/SnowingMode.h"

namespace SnowballTest {

class SnowballWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the mode; `tune` may change its fields before it wakes. Runs one frame so that it
    // has built its enemies and balls.
    SnowingMode* MakeMode(const std::function<void(SnowingMode&)>& tune = {});

    void Frames(int n = 1);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    Engine::Vec2 ScreenOf(const Engine::GameObject* go) const;
    // Down, frame, up, frame at a screen point.
    void Tap(Engine::Vec2 screen);
    void TapObject(const Engine::GameObject* go);
    // The tutorial tap and the countdown, until play has started.
    void StartPlay();

    std::filesystem::path dataDir;
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvas = nullptr;
    SnowingMode* mode = nullptr;
    Engine::LogCapture log;

    int throwsToPlayer = 0;
    int killSpecials = 0;
    std::vector<Engine::GameObject*> endgames;
    std::vector<Engine::GameObject*> backs;
};

}  // namespace SnowballTest
