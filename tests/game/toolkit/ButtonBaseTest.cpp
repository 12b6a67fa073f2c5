/*
 * Presses a ButtonBase by pushing pointer events into the engine's Input, then checks its scale
 * and its click count. While held, the button grows to 1.05 times its size; a release puts the
 * size back and clicks. Each Push also runs one frame, so down and up always arrive in separate
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/toolkit/ButtonBase.h"

namespace {

using Brix::Common::ButtonBase;

// A 200 x 200 button in the middle of a canvas, pressed through the real event system.
class ButtonBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
        Engine::GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* go = world->CreateObject("Button", canvas, true);
        go->SetSizeDelta({200, 200});
        // A starting scale other than 1 shows that growth is relative to the button's own size:
        // the full size is 2.1, not 1.05.
        go->SetLocalScale({2, 2, 2});
        go->AddComponent<Engine::Image>();
        button = go->AddComponent<ButtonBase>();
        button->onClick.AddListener([this] { ++clicks; });
        Frame();
    }
    void Frame() { world->Frame(1.0 / 60); }
    void RunFor(double seconds) {
        // Rounds to the nearest frame, so 0.1 s is 6 frames even if the product lands slightly
        // off; a plain cast could lose one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
    }
    void Push(Engine::PointerPhase phase) {
        // The middle of a 1920 x 1080 screen, where the button lies.
        world->System<Engine::Input>().Push({.pointerId = 0, .phase = phase, .position = {960, 540}});
        Frame();
    }
    void Click() {
        Push(Engine::PointerPhase::Down);
        Push(Engine::PointerPhase::Up);
    }
    float Scale() const { return button->GetGameObject()->LocalScale().x; }

    std::unique_ptr<Engine::World> world;
    ButtonBase* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonBaseTest, ALongPressGrowsToActiveScaleWithinATenthOfASecondAndHoldsUntilRelease) {
    Push(Engine::PointerPhase::Down);
    // Push has already run one frame, so growth has begun but is not complete.
    EXPECT_GT(Scale(), 2.0f);
    EXPECT_LT(Scale(), 2.1f);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(Scale(), 2.1f);
    RunFor(1);
    EXPECT_FLOAT_EQ(Scale(), 2.1f);
    Push(Engine::PointerPhase::Up);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBaseTest, InvokeOnceClicksOnceUntilReEnabledOrReset) {
    button->invokeOnce = true;
    // Two clicks count as 1. Switching the object off and on allows one more, making 2, and after
    // ResetInvokeState two further clicks add only one, making 3.
    Click();
    Click();
    EXPECT_EQ(clicks, 1);
    button->GetGameObject()->SetActive(false);
    button->GetGameObject()->SetActive(true);
    Click();
    EXPECT_EQ(clicks, 2);
    button->ResetInvokeState();
    Click();
    Click();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonBaseTest, ANonInteractableButtonNeitherGrowsNorClicks) {
    button->interactable = false;
    Push(Engine::PointerPhase::Down);
    // Twice the time a full growth takes, so any growth would show.
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    Push(Engine::PointerPhase::Up);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonBaseTest, AReleaseStillStopsAPressThatWasRunning) {
    Push(Engine::PointerPhase::Down);
    // Made non-interactable in mid-press, the button still has to react to the release: growth
    // stops where it is, the scale stays above 2, and no click is counted.
    button->interactable = false;
    Push(Engine::PointerPhase::Up);
    float released = Scale();
    EXPECT_GT(released, 2.0f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Scale(), released);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonBaseTest, WithoutClickScaleItClicksWithoutGrowing) {
    button->isClickScale = false;
    Push(Engine::PointerPhase::Down);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    Push(Engine::PointerPhase::Up);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
