// A snowball's throw, landing and return to rest, and the snow figure's animations.

#include <gtest/gtest.h>

#include "SnowballWorld.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "game/modes/snowball/Snow.h"
#include "game/modes/snowball/SnowAnimation.h"

namespace {

using SnowTest = SnowballTest::SnowballWorld;

TEST_F(SnowTest, AThrownBallIsBackAtRestBeforeItsCompletionRunsAndKeepsItsThrowScale) {
    struct Case {
        const char* name;
        bool toPlayer;
        bool withCompletion;
        float restScale;  // the scale it comes back to
    };
    const Case cases[] = {{"player's ball, no completion", false, false, 1.0f},
                          {"player's ball", false, true, 1.0f},
                          {"enemy's ball, prepared to 0.5", true, true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* go = world->Instantiate("Snow", canvas);
        ASSERT_NE(go, nullptr);
        Frames(1);
        Snow* ball = go->GetComponent<Snow>();
        go->SetPosition({1, -2, 0});
        // Called after SetPosition, because the place the ball has now is the one it returns to;
        // it also hides the ball until it is thrown.
        ball->AssignItem(3);
        EXPECT_FALSE(go->ActiveSelf());
        bool called = false;
        // Stays empty in the first case, which shows that a throw needs no completion.
        std::function<void()> done;
        if (c.withCompletion)
            done = [&] {
                called = true;
                // Checked inside the callback because a caller may throw the same ball again from
                // there, so it must already be hidden and back in place.
                EXPECT_FALSE(go->ActiveSelf()) << "at rest before the caller hears of it";
                EXPECT_NEAR(go->Position().y, -2, 1e-4);
            };
        if (c.toPlayer) {
            // Set after AssignItem and before the throw. The ball must come back to this 0.5 and
            // not to 1, which is what lets an enemy prepare the size beforehand.
            go->SetLocalScale({0.5f, 0.5f, 0.5f});
            ball->ThrowingToPlayer({4, 3}, done);
        } else {
            ball->Throwing({4, 3}, done);
        }
        EXPECT_TRUE(go->ActiveSelf());
        // Just past the landing: the ball is at its target, its picture is off and the splash has
        // taken over.
        Seconds(Snow::kDuration + 0.05f);
        EXPECT_NEAR(go->Position().x, 4, 1e-3);
        EXPECT_FALSE(ball->snowImg->Enabled());
        EXPECT_TRUE(ball->anim->ActiveSelf());
        // Once the splash has run for timeAnim, everything is undone: the ball is hidden at x 1
        // with its picture on again for the next throw.
        Seconds(ball->timeAnim);
        // Also covers the case without a completion, where called must stay false.
        EXPECT_EQ(called, c.withCompletion);
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_TRUE(ball->snowImg->Enabled());
        EXPECT_FALSE(ball->anim->ActiveSelf());
        EXPECT_NEAR(go->LocalScale().x, c.restScale, 1e-4);
        EXPECT_NEAR(go->Position().x, 1, 1e-4);
    }
}

TEST_F(SnowTest, PlayingTheSameSnowFigureStateAgainRestartsNothing) {
    Engine::GameObject* go = world->CreateObject("Figure", canvas, true);
    auto* graphic = go->AddComponent<Engine::SkeletonGraphic>();
    graphic->skeletonData = Engine::SkeletonData::Load("KidHolly");
    auto* figure = go->AddComponent<SnowAnimation>();
    // The graphic and the animation names must be set before the first Play call, which relies on
    // them.
    figure->skeletonAnim = graphic;
    figure->idleAnim = "idle";
    figure->runAnim = "run";
    figure->PlayIdle();
    Seconds(0.5f);
    float time = graphic->GetAnimationState().GetCurrent(0)->time;
    EXPECT_GT(time, 0.4f);
    // No frame runs between the two readings, so the time must match exactly; a restart would put
    // it back to 0.
    figure->PlayIdle();
    EXPECT_FLOAT_EQ(graphic->GetAnimationState().GetCurrent(0)->time, time);
    figure->PlayRun();
    EXPECT_EQ(graphic->GetAnimationState().GetCurrent(0)->Name(), "run");
    // Run is played once and not looped.
    EXPECT_FALSE(graphic->GetAnimationState().GetCurrent(0)->loop);
    EXPECT_GT(figure->GetTimeAnimation(SnowAnimation::AnimState::Run), 0);
}

}  // namespace
