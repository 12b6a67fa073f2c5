/*
 * Checks when things happen: duration, loops, delay, speed-based length, time scale and repeated
 * calls. Time advances only through Frames at 60 frames per second, so the tests can stop one
 * frame before an event, see that it has not happened, and step once more. Linear easing keeps the
 * expected mid-points simple. Setting the world's time scale to 0 separates tweens on scaled time
 * from those on real time.
 */
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace Engine;

namespace {

using TweenTest::TweenFixture;

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, RunsItsDurationWithTheDefaultEase) {
    GameObject* go = Make();
    int completed = 0;
    Tween t = Tweens::LocalMoveX(go, 10, 1).OnComplete([&] { ++completed; });
    Frames(30);
    EXPECT_NEAR(go->LocalPosition().x, 7.5f, 1e-3);  // OutQuad at half time
    // Frame 59 is the last one in which the tween may still be running; frame 60 has to finish it,
    // call OnComplete and write exactly 10.
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->LocalPosition().x, 10);
}

TEST_F(TweenTiming, LoopsPlayTheirCountAndYoyoComesBack) {
    struct Case {
        LoopType type;
        int loops;
        // Half way through the second loop, at 1.5 s. Restart is at 5 going up and Yoyo at 5 going
        // down. Incremental starts its second loop where the first one ended, so it is at 10 + 5 =
        // 15.
        float atHalfOfSecondLoop;
        // Yoyo ends at the start after an even number of loops and at the far end after an odd
        // one. Two Incremental loops add up to 20.
        float atEnd;
    } cases[] = {
        {LoopType::Restart, 3, 5, 10},
        {LoopType::Yoyo, 2, 5, 0},
        {LoopType::Yoyo, 3, 5, 10},
        {LoopType::Incremental, 2, 15, 20},
    };
    for (const auto& c : cases) {
        GameObject* go = Make();
        int steps = 0, completed = 0;
        std::vector<float> samples;
        Tweens::LocalMoveX(go, 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; });
        Frames(90);
        EXPECT_NEAR(go->LocalPosition().x, c.atHalfOfSecondLoop, 1e-3) << c.loops;
        float before = go->LocalPosition().x;
        // Restart and Yoyo are both at 5 here, so only the direction of the next frame tells them
        // apart.
        Frames(1);
        float after = go->LocalPosition().x;
        // In the second loop a yoyo runs back towards the start.
        if (c.type == LoopType::Yoyo) EXPECT_LT(after, before);
        else EXPECT_GT(after, before);
        // Together with the 91 frames above this is more than any row needs, so a loop or
        // completion too many would show in the counts.
        Frames(60 * c.loops);
        // The last loop counts as a step too, in addition to the single completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(go->LocalPosition().x, c.atEnd, 1e-4);
    }
}

TEST_F(TweenTiming, EndlessLoopsNeverComplete) {
    int completed = 0, steps = 0;
    float value = 0;
    Tween t = Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; })
                  .SetLoops(-1)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completed; });
    // 600 frames are 10 s, which makes 20 loops of 0.5 s.
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(steps, 20);
}

TEST_F(TweenTiming, SpeedBasedDurationFollowsTheDistance) {
    GameObject* go = Make();
    go->SetLocalPosition({-4, 0, 0});
    int completed = 0;
    // 12 units at 6 units per second: 2 seconds.
    Tween t = Tweens::LocalMoveX(go, 8, 6).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The duration depends on the distance, so it is asked for only after the first frame, when
    // the start value of -4 is in use.
    Frames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    Frames(59);
    // After one of the two seconds: -4 + 6 = 2.
    EXPECT_NEAR(go->LocalPosition().x, 2, 1e-3);
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->LocalPosition().x, 8);
}

TEST_F(TweenTiming, ScaledTweensPauseWithTheTimeScaleAndRealTimeOnesDoNot) {
    struct Case {
        bool realTime;
        // A delay must follow the same clock as the motion, so each kind of time is tried with and
        // without one.
        float delay;
        bool moves;
    } cases[] = {{false, 0, false}, {false, 0.5f, false}, {true, 0, true}, {true, 0.5f, true}};
    // Scaled time now stands still while frames go on, so only real-time tweens can advance.
    world->GetTime().timeScale = 0;
    for (const auto& c : cases) {
        GameObject* go = Make();
        Tweens::LocalMoveX(go, 10, 0.5f).SetDelay(c.delay).SetUpdate(c.realTime);
        // The longest row needs 0.5 s of delay and 0.5 s of motion, 60 frames, so 90 are enough
        // for whatever is able to move.
        Frames(90);
        EXPECT_EQ(go->LocalPosition().x, c.moves ? 10 : 0) << c.realTime << " " << c.delay;
    }
}

TEST_F(TweenTiming, DelayedCallsRunOnRealTimeUnlessToldOtherwise) {
    world->GetTime().timeScale = 0;
    int real = 0, scaled = 0;
    Tweens::DelayedCall(1, [&] { ++real; });
    // A delayed call uses real time by default, unlike the moves above, so the scaled variant has
    // to ask for it.
    Tweens::DelayedCall(1, [&] { ++scaled; }).SetUpdate(false);
    Frames(59);
    EXPECT_EQ(real, 0);
    Frames(1);
    EXPECT_EQ(real, 1);
    world->GetTime().timeScale = 1;
    // The scaled call has counted nothing so far and needs its full second from here. The
    // real-time call must not run a second time.
    Frames(120);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTiming, RepeatingDelayedCallRunsEveryLoop) {
    int calls = 0;
    // Each loop of a delayed call waits its full second and then calls, so five seconds give five
    // calls.
    Tween t = Tweens::DelayedCall(1, [&] { ++calls; }).SetLoops(-1);
    Frames(60 * 5);
    EXPECT_EQ(calls, 5);
    t.Kill();
    Frames(120);
    EXPECT_EQ(calls, 5);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
    GameObject* go = Make();
    Tweens::LocalMoveX(go, 10, 1).SetDelay(1).SetEase(Ease::Linear);
    Frames(30);
    // The object is moved during the delay, so the tween must go from 6 to 10 and be at 8 half
    // way. Had it kept the start from its creation, it would be at 5.
    go->SetLocalPosition({6, 0, 0});
    Frames(60);  // the delay ends after frame 60 and the tween has run half a second
    EXPECT_NEAR(go->LocalPosition().x, 8, 1e-2);
}

// Hundreds of short loops on each kind of sink: every loop is counted, a step callback set while
// it runs is called from the next loop end on, each loop end writes its exact end, and the
// tween completes once, on the last loop.
TEST_F(TweenTiming, ManyShortLoopsAreCountedAndEndOnTheLast) {
    constexpr int kLoops = 300;
    constexpr int kFramesPerLoop = 6;  // 0.1 s
    // The three ways a value can be written: straight to memory, through a function, or to an
    // object's property.
    enum class Sink { Pointer, Setter, Object };
    struct Case {
        Sink sink;
        LoopType type;
        // Rows with this set get their step callback while the tween is already in its 101st loop.
        bool stepsFromLoop100;
    } cases[] = {
        {Sink::Pointer, LoopType::Restart, false}, {Sink::Pointer, LoopType::Yoyo, false},
        {Sink::Setter, LoopType::Restart, false},  {Sink::Setter, LoopType::Yoyo, true},
        {Sink::Object, LoopType::Restart, false},  {Sink::Object, LoopType::Yoyo, false},
        {Sink::Object, LoopType::Restart, true},
    };
    for (const auto& c : cases) {
        std::string name = std::to_string(static_cast<int>(c.sink)) + "/" + std::to_string(static_cast<int>(c.type)) +
                           (c.stepsFromLoop100 ? " with steps" : "");
        GameObject* go = Make();
        float value = 0;
        int tops = 0, completed = 0, steps = 0;
        Tween t;
        switch (c.sink) {
            case Sink::Pointer: t = Tweens::Float(0, 10, 0.1f, &value); break;
            case Sink::Setter:
                t = Tweens::Float(0, 10, 0.1f, [&](float v) {
                    value = v;
                    // Counts the exact end values the setter receives. The comparison is exact on
                    // purpose: a loop end that wrote 9.999 would be missed and the total would
                    // fall short.
                    tops += v == 10;
                });
                break;
            case Sink::Object: t = Tweens::LocalMoveX(go, 10, 0.1f); break;
        }
        t.SetEase(Ease::Linear).SetLoops(kLoops, c.type).OnComplete([&] { ++completed; });
        auto read = [&] { return c.sink == Sink::Object ? go->LocalPosition().x : value; };
        // 603 frames: 100 loops of 6 and half of the next. The 101st loop runs forward for Yoyo as
        // well, because an even number came before it, so all rows read 5.
        Frames(100 * kFramesPerLoop + 3);  // half way through the 101st loop, which goes forward
        EXPECT_EQ(t.CompletedLoops(), 100) << name;
        EXPECT_NEAR(read(), 5, 1e-3) << name;
        if (c.stepsFromLoop100) t.OnStepComplete([&] { ++steps; });
        // 603 + 200 * 6 - 4 = 1799, one frame before the end at 300 * 6 = 1800. The single frame
        // further down must then bring the last loop end and the completion.
        Frames((kLoops - 100) * kFramesPerLoop - 4);
        EXPECT_TRUE(t.IsActive()) << name;
        EXPECT_EQ(t.CompletedLoops(), kLoops - 1) << name;
        EXPECT_EQ(completed, 0) << name;
        Frames(1);
        EXPECT_FALSE(t.IsActive()) << name;
        EXPECT_EQ(completed, 1) << name;
        // Loops 101 to 300 end after the callback was set, which makes 200 steps.
        EXPECT_EQ(steps, c.stepsFromLoop100 ? kLoops - 100 : 0) << name;
        // An even number of yoyo loops comes back to the start.
        EXPECT_EQ(read(), c.type == LoopType::Yoyo ? 0 : 10) << name;
        // Only Restart ends each loop at 10. Yoyo loops end at 10 and 0 in turn, so their count
        // would differ.
        if (c.sink == Sink::Setter && c.type == LoopType::Restart) {
            EXPECT_EQ(tops, kLoops) << name;
        }
    }
}

}  // namespace
