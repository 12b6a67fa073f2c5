#pragma once
// A world on the 60 fps test clock for the tween tests, and a few helpers.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace TweenTest {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture()
        : world(std::make_unique<Engine::World>(
              Engine::WorldOptions{.assetsDir = "", .dataDir = "", .seed = 7, .logToFile = false})) {}

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    Engine::GameObject* Make(const char* name = "target") { return world->CreateObject(name); }
    Engine::TweenManager& Manager() { return world->System<Engine::TweenManager>(); }

    std::unique_ptr<Engine::World> world;
};

}  // namespace TweenTest
