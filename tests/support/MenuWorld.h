#pragma once
// A world of the game's real assets on the test clock, with a root canvas on a 1920 x 1080 screen
// (canvas units are screen pixels, origin at the centre, y up) and its own empty data folder.
// Panels and modes are made from their templates under the canvas; pointers are fed through
// Input::Push in canvas units.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace MenuTest {

class MenuWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template of that name, instantiated under the canvas (or `parent`); fails the test when
    // it cannot be made.
    Engine::GameObject* Spawn(const std::string& templateName, Engine::GameObject* parent = nullptr);

    void Frames(int n = 1);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Screen pixels of a canvas point, and of an object's pivot.
    static Engine::Vec2 Screen(Engine::Vec2 canvas) { return {960 + canvas.x, 540 - canvas.y}; }
    Engine::Vec2 ScreenOf(const Engine::GameObject* go) const;
    void Push(Engine::PointerPhase phase, Engine::Vec2 screen);
    // Down, frame, up, frame at a screen point.
    void Tap(Engine::Vec2 screen);
    // Down at `from`, a move of kDragStart pixels towards `to` (the drag begins there), then
    // moves in `steps` frames to `to`, then up; one frame per sample.
    static constexpr float kDragStart = 12;
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int steps = 6);

    std::filesystem::path dataDir;
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvas = nullptr;
};

}  // namespace MenuTest
