#pragma once
// The real main scene in a GameWorldTest world, headless on the test clock with the silent audio
// device: the GUI manager, taps at screen points, and the sounds asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "game/shell/GUIManager.h"
#include "support/GameWorldFixture.h"

namespace GameTest {

class MainSceneTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        world->System<Engine::AudioSystem>().OpenSilent();
        ASSERT_TRUE(world->LoadSceneNow("Main"));
        Frames(2);
        gui = GUIManager::instance.Get();
        ASSERT_NE(gui, nullptr);
    }

    void RunSeconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    // One pointer sample at a screen point, then a frame.
    void Press(Engine::Vec2 screen, Engine::PointerPhase phase) {
        world->System<Engine::Input>().Push({0, phase, screen});
        Frames(1);
    }
    void Tap(Engine::Vec2 screen) {
        Press(screen, Engine::PointerPhase::Down);
        Press(screen, Engine::PointerPhase::Up);
    }
    Engine::Vec2 CentreOf(const Engine::GameObject* go) const {
        return Engine::ObjectBounds::ScreenCentre(*go, Engine::ScreenMapping::Of(*world));
    }
    // How often the clip of that name was started.
    int Started(const std::string& clip) const {
        int n = 0;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips()) n += s.clip == clip;
        return n;
    }
    // When the clip was last started (world seconds), -1 when never.
    double StartTime(const std::string& clip) const {
        double at = -1;
        for (const auto& s : world->System<Engine::AudioSystem>().StartedClips())
            if (s.clip == clip) at = s.time;
        return at;
    }

    GUIManager* gui = nullptr;
};

}  // namespace GameTest
