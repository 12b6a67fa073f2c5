/*
 * Tests the hint pointer that appears once the player has left the screen alone for noReactTime
 * seconds, two by default. StartPointer sets a target, which may be a point, a path or an object,
 * and touches pushed into the input system restart the quiet spell. Time advances in frames of
 * 1/60 s, so hints are checked shortly before and after they are due. Stop takes effect with the
 * next frame, and this governs how calls may follow one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/characters/TutorialManager.h"

namespace {

using Brix::Tutorial::TutorialManager;
using Engine::Vec3;

class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world =
            std::make_unique<Engine::World>(Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
        // Instance needs a live world, so the world is made first. The fixture's raw pointers
        // refer to objects that the world owns.
        tutorial = TutorialManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        pointer = tutorial->PointerTrans();
        ASSERT_NE(pointer, nullptr);
        Frame();
    }

    void Frame() { world->Frame(1.0 / 60); }
    void RunFor(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
    }
    // A finger down and up again, one frame apart (two frames in all).
    void Tap() {
        auto& input = world->System<Engine::Input>();
        input.Push({.pointerId = 1, .phase = Engine::PointerPhase::Down, .position = {100, 100}});
        Frame();
        input.Push({.pointerId = 1, .phase = Engine::PointerPhase::Up, .position = {100, 100}});
        Frame();
    }
    bool Shown() const { return pointer->ActiveInHierarchy(); }
    // Compares x and y and ignores z, since the hint is placed on the screen plane.
    static void ExpectNear(Vec3 a, Vec3 b, float eps = 0.02f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
    }

    std::unique_ptr<Engine::World> world;
    TutorialManager* tutorial = nullptr;
    Engine::GameObject* pointer = nullptr;
};

TEST_F(TutorialManagerTest, IsOneHiddenPointerOnTopThatSurvivesSceneLoads) {
    EXPECT_EQ(TutorialManager::Instance(), tutorial);
    // Living in the persistent scene is what lets the pointer outlast a scene change.
    EXPECT_EQ(tutorial->GetGameObject()->GetScene(), &world->PersistentScene());
    EXPECT_FALSE(Shown());
    auto* canvas = tutorial->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, 1000);
    EXPECT_EQ(tutorial->noReactTime, 2);
    EXPECT_FLOAT_EQ(tutorial->moveTime, 0.1f);
}

TEST_F(TutorialManagerTest, NeverShowsWhileThePlayerKeepsTappingAndShowsTwoSecondsAfterTheLast) {
    tutorial->StartPointer(Vec3{1, 2, 0}, true);
    // Each round is about 1.53 s long, under the 2 s spell, while the eight together exceed 12 s.
    // A timer that taps did not restart would therefore show the pointer during the loop.
    for (int i = 0; i < 8; ++i) {
        Tap();
        RunFor(1.5);
        ASSERT_FALSE(Shown()) << "tap " << i;
    }
    Tap();
    RunFor(1.9);
    EXPECT_FALSE(Shown());
    RunFor(0.2);
    ASSERT_TRUE(Shown());
    ExpectNear(pointer->Position(), {1, 2, 0});
}

TEST_F(TutorialManagerTest, ATouchHidesTheShownPointerAndItReturnsAtTheSameTargetAfterAnotherSpell) {
    tutorial->StartPointer(Vec3{-3, 1, 0}, true);
    RunFor(2.1);
    ASSERT_TRUE(Shown());
    world->System<Engine::Input>().Push({.pointerId = 1, .phase = Engine::PointerPhase::Down, .position = {5, 5}});
    Frame();
    EXPECT_FALSE(Shown());
    // The release is handled in the first frame of the run below, and a full quiet spell has to
    // pass again. The target is remembered, so no new StartPointer call is needed.
    world->System<Engine::Input>().Push({.pointerId = 1, .phase = Engine::PointerPhase::Up, .position = {5, 5}});
    RunFor(1.9);
    EXPECT_FALSE(Shown());
    RunFor(0.2);
    ASSERT_TRUE(Shown());
    ExpectNear(pointer->Position(), {-3, 1, 0});
}

TEST_F(TutorialManagerTest, TheTapMotionRunsOnRealTime) {
    // With game time stopped, both the quiet spell and the hand's motion must run on real time.
    world->GetTime().timeScale = 0;
    tutorial->StartPointer(Vec3{0, 0, 0}, true);
    while (!Shown()) Frame();
    Engine::GameObject* hand = tutorial->ImageTrans();
    // The hand starts offset by (100, -100) and reaches zero after moveTime, 0.1 s. Halfway, at
    // 0.05 s, it is at (50, -50); another 0.1 s takes it back out.
    EXPECT_EQ(hand->AnchoredPosition(), (Engine::Vec2{100, -100}));
    RunFor(0.05);
    EXPECT_NEAR(hand->AnchoredPosition().x, 50, 0.5f);
    EXPECT_NEAR(hand->AnchoredPosition().y, -50, 0.5f);
    RunFor(0.05);
    EXPECT_NEAR(hand->AnchoredPosition().x, 0, 0.5f);
    RunFor(0.1);
    EXPECT_NEAR(hand->AnchoredPosition().x, 100, 0.5f);
}

TEST_F(TutorialManagerTest, TheDragHintGlidesAt2Point7UnitsASecondOnScaledTimeAndRestartsFromTheStart) {
    // The path is 2.7 units long, so one pass takes 1 s, or 60 frames of 0.045 units.
    Vec3 start{-1, 0, 0}, end{1.7f, 0, 0};
    tutorial->StartPointer(start, end, true);
    while (!Shown()) Frame();
    ExpectNear(pointer->Position(), start, 1e-4f);
    RunFor(0.5);
    EXPECT_NEAR(pointer->Position().x, start.x + 1.35f, 1e-3f);
    // Unlike the tap motion, the glide stops with game time: half a second at scale zero leaves it
    // at 1.35 units.
    world->GetTime().timeScale = 0;
    RunFor(0.5);
    EXPECT_NEAR(pointer->Position().x, start.x + 1.35f, 1e-3f);
    world->GetTime().timeScale = 1;
    // 30 frames plus these 29 make 59, one step of 0.045 short of the end. The 60th frame wraps to
    // the start, so the pointer is not seen resting at the end.
    RunFor(0.5 - 1.0 / 60);
    EXPECT_NEAR(pointer->Position().x, end.x - 0.045f, 1e-3f);
    Frame();
    EXPECT_NEAR(pointer->Position().x, start.x, 1e-3f);
    RunFor(0.5);
    EXPECT_NEAR(pointer->Position().x, start.x + 1.35f, 1e-3f);
}

TEST_F(TutorialManagerTest, ThePointerFollowsItsObject) {
    Engine::GameObject* boss = world->CreateObject("Boss");
    boss->SetPosition({2, 1, 0});
    tutorial->StartPointer(boss, true);
    RunFor(2.1);
    ASSERT_TRUE(Shown());
    ExpectNear(pointer->Position(), {2, 1, 0});
    // The object's position is read again as frames pass; a target copied at the start would leave
    // the pointer behind.
    boss->SetPosition({4, -1, 0});
    Frame();
    ExpectNear(pointer->Position(), {4, -1, 0});
}

TEST_F(TutorialManagerTest, AChangedQuietSpellStaysForLaterHints) {
    tutorial->noReactTime = 5;
    tutorial->StartPointer(Vec3{0, 0, 0}, true);
    RunFor(4.9);
    EXPECT_FALSE(Shown());
    RunFor(0.2);
    EXPECT_TRUE(Shown());
    tutorial->Stop();
    // This frame lets Stop finish. Without it the next hint would be lost, as the test below
    // shows.
    Frame();
    tutorial->StartPointer(Vec3{1, 0, 0}, Vec3{2, 0, 0}, true);
    RunFor(4.9);
    EXPECT_FALSE(Shown());
    RunFor(0.2);
    EXPECT_TRUE(Shown());
}

TEST_F(TutorialManagerTest, AHintAskedForInTheFrameOfAStopIsLost) {
    tutorial->StartPointer(Vec3{0, 0, 0}, true);
    RunFor(2.1);
    ASSERT_TRUE(Shown());
    tutorial->Stop();
    tutorial->StartPointer(Vec3{1, 1, 0}, true);
    // Stop has not been carried out yet, so the pointer is still visible. The next frame hides it
    // and drops the new hint as well, and neither waiting nor a later tap brings it back.
    EXPECT_TRUE(Shown());
    Frame();
    EXPECT_FALSE(Shown());
    RunFor(5);
    EXPECT_FALSE(Shown());
    Tap();
    RunFor(3);
    EXPECT_FALSE(Shown());
}

}  // namespace
