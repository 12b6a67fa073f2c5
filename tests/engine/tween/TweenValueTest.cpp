/*
 * Checks tweens that write plain values through a pointer or a setter, what happens when a running
 * tween is changed, and the order in which tweens update. The tables build their tweens from
 * functions, so one loop can run each case under the same clock and compare it at fixed moments.
 * Where a tween holds a pointer or a reference to a local, it has to end or be killed before that
 * local goes away.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

using TweenTest::TweenFixture;

using TweenStraightValue = TweenFixture;
using TweenRunningChange = TweenFixture;
using TweenUpdateOrder = TweenFixture;

TEST_F(TweenStraightValue, WritesThroughThePointerFromWhereItIsWhenItStarts) {
    float f = 0;
    Vec2 v2;
    Vec3 v3;
    struct Case {
        const char* name;
        std::function<Tween()> make;
        // Runs after the tween is made but before its first frame, to show which start value
        // counts.
        std::function<void()> moveBeforeStart;
        std::function<Vec3()> read;
        // To starts from the value found at the first frame: f is 2 by then, so half way to 10 is
        // 6. Float has its own start and ignores the 100 written in between: half way from 4 to 8
        // is also 6.
        Vec3 half, end;
    } cases[] = {
        {"To float",
         [&] { return Tweens::To(&f, 10, 1); },
         [&] { f = 2; },
         [&] { return Vec3(f, 0, 0); },
         {6, 0, 0},
         {10, 0, 0}},
        {"Float from",
         [&] { return Tweens::Float(4, 8, 1, &f); },
         [&] { f = 100; },
         [&] { return Vec3(f, 0, 0); },
         {6, 0, 0},
         {8, 0, 0}},
        {"To Vec2",
         [&] { return Tweens::To(&v2, Vec2(10, -10), 1); },
         [&] {
             v2 = {2, 2};
         },
         [&] { return Vec3(v2); },
         {6, -4, 0},
         {10, -10, 0}},
        {"To Vec3",
         [&] { return Tweens::To(&v3, Vec3(1, 2, 3), 1); },
         [&] {
             v3 = {3, 2, 1};
         },
         [&] { return v3; },
         {2, 2, 2},
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Tween t = c.make().SetEase(Ease::Linear);
        // If the start were read on creation instead, the first case would be at 5 after half a
        // second and not at 6.
        c.moveBeforeStart();
        Frames(30);
        Vec3 half = c.read();
        EXPECT_NEAR(half.x, c.half.x, 1e-4) << c.name;
        EXPECT_NEAR(half.y, c.half.y, 1e-4) << c.name;
        EXPECT_NEAR(half.z, c.half.z, 1e-4) << c.name;
        Frames(30);
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_EQ(c.read(), c.end) << c.name;
    }
}

TEST_F(TweenStraightValue, NullPointerGivesAnEmptyHandleAndAnError) {
    LogCapture log;
    Log::SetEchoToStderr(false);
    // The cast gives the null pointer a type, so that the overload for float pointers is chosen.
    // Both calls must log an error and leave no tween in the manager.
    Tween a = Tweens::To(static_cast<float*>(nullptr), 1, 1);
    Tween b = Tweens::Float(0, 1, 1, static_cast<float*>(nullptr));
    Log::SetEchoToStderr(true);
    EXPECT_FALSE(a.IsActive() || b.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error, "no value"), 2);
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

// A plain float tween that is changed while it runs (here in its second loop) must follow the
// change at once, through a pointer or a setter alike.
TEST_F(TweenRunningChange, IsFollowedFromTheNextFrame) {
    struct Case {
        const char* name;
        // Changes the tween half way through its second loop. The owner and the counter are passed
        // to every case, though only some use them.
        std::function<void(Tween&, GameObject* owner, int& updates)> change;  // at 1.5 s
        // Three quarters into the second loop. InQuad gives 10 * 0.75^2 = 5.625, Yoyo runs back
        // and is at 2.5, and Incremental adds the 10 of the first loop, making 17.5.
        float at175;                                                          // at 1.75 s
        // Half way through the third loop. InQuad gives 2.5, Yoyo goes forward again and is at 5,
        // and Incremental is at 20 + 5 = 25. With two loops the tween ended at 2 s and rests at
        // 10.
        float at250;                                                          // at 2.5 s
        // 15 + 45 frames follow the change, so a callback set then is called 60 times.
        int updates;                                                          // OnUpdate calls after the change
    } cases[] = {
        {"nothing", [](Tween&, GameObject*, int&) {}, 7.5f, 5, 0},
        {"ease", [](Tween& t, GameObject*, int&) { t.SetEase(Ease::InQuad); }, 5.625f, 2.5f, 0},
        {"on update", [](Tween& t, GameObject*, int& updates) { t.OnUpdate([&updates] { ++updates; }); }, 7.5f, 5, 60},
        {"yoyo", [](Tween& t, GameObject*, int&) { t.SetLoops(-1, LoopType::Yoyo); }, 2.5f, 5, 0},
        {"incremental", [](Tween& t, GameObject*, int&) { t.SetLoops(-1, LoopType::Incremental); }, 17.5f, 25, 0},
        {"two loops", [](Tween& t, GameObject*, int&) { t.SetLoops(2); }, 7.5f, 10, 0},
        // The owner is freed at the end of the next frame, which still moves the value.
        {"link that goes",
         [this](Tween& t, GameObject* owner, int&) {
             t.SetLink(owner);
             // One more frame still moves the value, from 30 to 31 sixtieths of the loop: 10 * 31
             // / 60 = 31 / 6. After that it must stay there.
             world->Destroy(owner);
         },
         31.0f / 6, 31.0f / 6, 0},
        {"killed", [](Tween& t, GameObject*, int&) { t.Kill(); }, 5, 5, 0},
    };
    for (bool throughSetter : {false, true}) {
        for (const auto& c : cases) {
            std::string name = std::string(c.name) + (throughSetter ? " (setter)" : " (pointer)");
            float value = 0;
            Tween t =
                throughSetter ? Tweens::Float(0, 10, 1, [&](float v) { value = v; }) : Tweens::Float(0, 10, 1, &value);
            t.SetEase(Ease::Linear).SetLoops(-1);
            Frames(90);
            // An assertion, because the expected numbers of each case only make sense from this
            // starting point.
            ASSERT_NEAR(value, 5, 1e-4) << name;
            int updates = 0;
            c.change(t, Make("owner"), updates);
            Frames(15);
            EXPECT_NEAR(value, c.at175, 1e-4) << name;
            Frames(45);
            EXPECT_NEAR(value, c.at250, 1e-4) << name;
            EXPECT_EQ(updates, c.updates) << name;
            // Most cases loop endlessly and write to a local of this iteration, so the tween must
            // be gone before the next one begins.
            t.Kill();
        }
    }
}

TEST_F(TweenRunningChange, SettersMayMakeAndKillTweensWhileTheUpdateRuns) {
    // Each of many tweens makes more tweens from its setter (so the update's records grow under
    // it), and one kills itself from its own setter halfway.
    constexpr int kMakers = 200;
    // Sized in full beforehand, because the tweens keep pointers to its elements and growing the
    // vector would invalidate them.
    std::vector<float> made(kMakers * 4, 0);
    std::vector<float> makers(kMakers, 0);
    int next = 0;
    for (int i = 0; i < kMakers; ++i) {
        // The index is captured by value since the loop variable is gone by the time the setter
        // runs.
        Tweens::Float(0, 1, 0.5f, [&, i](float v) {
            makers[static_cast<size_t>(i)] = v;
            // Each setter call makes one more tween until there are 800. With 200 makers that
            // takes the first four frames, so the last of them ends around frame 34.
            if (next < kMakers * 4) Tweens::Float(0, 2, 0.5f, &made[static_cast<size_t>(next++)]);
        });
    }
    int selfCalls = 0, killedAt = 0;
    Tween self;
    self = Tweens::Float(0, 1, 1, [&](float v) {
               ++selfCalls;
               // Linear progress reaches 0.5 in frame 30. The call number is kept so that a setter
               // call after the kill shows up as a difference between the two counters.
               if (v >= 0.5f && !killedAt) {
                   killedAt = selfCalls;
                   self.Kill();
               }
           }).SetEase(Ease::Linear);
    Frames(90);
    EXPECT_EQ(killedAt, 30);
    EXPECT_EQ(selfCalls, killedAt);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(next, kMakers * 4);
    for (float v : makers) EXPECT_EQ(v, 1);
    for (float v : made) EXPECT_EQ(v, 2);
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenUpdateOrder, StaysCreationOrderWhenSlotsAreReused) {
    std::vector<std::string> completed;
    auto make = [&](const char* name, float duration) {
        // The name is captured as a pointer, which holds because the callers pass string literals.
        return Tweens::DelayedCall(duration, [&completed, name] { completed.push_back(name); });
    };
    make("a", 1);
    make("short", 0.1f);
    make("b", 1);
    make("c", 1);
    Frames(10);
    ASSERT_EQ(completed, (std::vector<std::string>{"short"}));
    // Made later into the slot that came free, it still runs after every older tween.
    make("d", 50.0f / 60);
    // d was made at frame 10 and runs 50 frames, so it ends in frame 60 together with a, b and c.
    // Only the update order then decides how the names line up; by slot, d would come before b.
    Frames(50);
    EXPECT_EQ(completed, (std::vector<std::string>{"short", "a", "b", "c", "d"}));
}

}  // namespace
