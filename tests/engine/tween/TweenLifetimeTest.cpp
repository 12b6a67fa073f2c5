/*
 * Pins down how a tween ends: killed by handle or by target, finished on its own, or dropped when
 * its target, its link or the whole world goes away. The tests use the fixture's world and advance
 * it with Frames, where 60 frames make one second. A Tween is a handle, so the checks ask whether
 * it still reports itself active and whether values and callback counters stand still afterwards.
 * Many callbacks capture locals by reference, so those locals must outlive the tweens that call
 * back into them.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

using TweenTest::TweenFixture;

using TweenKill = TweenFixture;
using TweenCallbacks = TweenFixture;
using TweenLifetime = TweenFixture;

// Kill(true) plays out the rest of the tween at once, including the loops still to come, while
// Kill(false) leaves the value where it is. OnKill runs once in both cases, but OnComplete only
// with true.
TEST_F(TweenKill, CompletesOnlyWhenAsked) {
    struct Case {
        bool complete;
        int completed;
        // Half a second of the default OutQuad ease gives 10 * (1 - 0.5 * 0.5) = 7.5. Completing
        // lands on the end of the third yoyo loop, which runs forward again, hence 10 and not 0.
        float x;
    } cases[] = {{false, 0, 7.5f}, {true, 1, 10}};
    for (const auto& c : cases) {
        GameObject* go = Make();
        int completed = 0, killed = 0;
        Tween t = Tweens::LocalMoveX(go, 10, 1).SetLoops(3, LoopType::Yoyo);
        t.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
        Frames(30);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        // Another second of frames would expose a killed tween that still moves the object or
        // calls back.
        Frames(60);
        EXPECT_EQ(completed, c.completed) << c.complete;
        EXPECT_EQ(killed, 1);
        EXPECT_NEAR(go->LocalPosition().x, c.x, 1e-3) << c.complete;
    }
}

TEST_F(TweenKill, CompletingBeforeTheDelayEndsStillReachesTheEnd) {
    GameObject* go = Make();
    go->SetLocalPosition({2, 0, 0});
    // One frame into a delay of five seconds the start value has not been needed yet. Completing
    // must still take the start of 2 and add the relative 3, giving 5; skipping that step would
    // end at 3 or stay at 2.
    Tween t = Tweens::LocalMoveX(go, 3, 1).SetDelay(5).SetRelative();
    Frames(1);
    t.Kill(true);
    EXPECT_EQ(go->LocalPosition().x, 5);
}

TEST_F(TweenKill, KillByTargetTakesAllItsTweensAndNoOthers) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween moveA = Tweens::LocalMoveX(a, 10, 1);
    Tween scaleA = Tweens::Scale(a, 2, 1);
    Tween moveB = Tweens::LocalMoveX(b, 10, 1);
    float value = 0;
    // The last argument binds the tween to a, although its setter only writes a local variable.
    // That is why the kill by target counts three tweens.
    Tween bound = Tweens::Float(
        0, 1, 1, [&](float v) { value = v; }, a);
    Frames(1);
    EXPECT_EQ(Tweens::Kill(a), 3);
    EXPECT_FALSE(moveA.IsActive() || scaleA.IsActive() || bound.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
}

TEST_F(TweenKill, CompletionThatStartsTheNextTweenIsNotCaughtByTheSameKill) {
    GameObject* go = Make();
    int pulses = 0;
    // The function is captured by reference so that it can hand itself on as the completion of the
    // next tween. It must therefore stay in scope as long as one of these tweens can complete.
    std::function<void()> pulse = [&] {
        ++pulses;
        Tweens::Scale(go, 2, 1).OnComplete(pulse);
    };
    Tweens::Scale(go, 2, 1).OnComplete(pulse);
    // The completion starts another tween on the same object while the kill is still at work. If
    // the kill took that one too, each completion would start the next and the call would not end,
    // so the result must be 1 and the new tween must survive.
    EXPECT_EQ(Tweens::Kill(go, true), 1);
    EXPECT_EQ(pulses, 1);
    EXPECT_TRUE(Tweens::IsTweening(go));
}

TEST_F(TweenKill, OldHandleDoesNotReachTheTweenThatReusedItsSlot) {
    GameObject* go = Make();
    Tween old = Tweens::LocalMoveX(go, 1, 0.1f);
    // Ten frames are about 0.167 s, past the duration of 0.1 s, so the first tween has ended and
    // its slot is free for the next one.
    Frames(10);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Tweens::LocalMoveY(go, 1, 1);
    old.Kill();
    // If the old handle still reached the slot, the endless loops set here would keep the fresh
    // tween from finishing within the 61 frames below.
    old.SetLoops(-1);
    EXPECT_TRUE(fresh.IsActive());
    Frames(61);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(go->LocalPosition().y, 1);
}

TEST_F(TweenCallbacks, RunInOrderOncePerEvent) {
    std::vector<std::string> calls;
    int updates = 0;
    Tweens::Float(0, 1, 0.5f, [](float) {})
        .SetDelay(0.25f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // 14 frames are 0.233 s, just short of the 0.25 s delay, so not even OnStart may have run.
    Frames(14);
    EXPECT_TRUE(calls.empty());
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 31);  // the frame the delay ran out in, then 30 frames of half a second
}

TEST_F(TweenCallbacks, CompletionMayKillAnotherTweenOrItself) {
    GameObject* go = Make();
    int otherCompleted = 0, selfCompleted = 0;
    Tween other = Tweens::LocalMoveY(go, 10, 2).OnComplete([&] { ++otherCompleted; });
    Tween self;
    // The handle is declared first and assigned afterwards because the callback captures it by
    // reference and uses it while it is completing.
    self = Tweens::LocalMoveX(go, 1, 0.5f).OnComplete([&] {
        ++selfCompleted;
        other.Kill();
        // The tween is already completing here, so completing it again, by handle or by target,
        // must not call this function a second time. The other tween was killed without completion
        // one line earlier, so the kill by target finds nothing left to complete.
        self.Kill(true);
        Tweens::Kill(go, true);
    });
    Frames(30);
    float y = go->LocalPosition().y;
    // The other tween would have run for two seconds in all, so 120 more frames show that y no
    // longer moves.
    Frames(120);
    EXPECT_EQ(selfCompleted, 1);
    EXPECT_EQ(otherCompleted, 0);
    EXPECT_EQ(go->LocalPosition().y, y);
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenCallbacks, CompletionMayDestroyTheTargetOfLaterTweens) {
    GameObject* doomed = Make("doomed");
    GameObject* keeper = Make("keeper");
    int laterCompleted = 0;
    // This tween is made first and so updates first. It destroys the target of a tween whose turn
    // in the same frame is still to come.
    Tweens::LocalMoveX(keeper, 1, 0.5f).OnComplete([&] { world->Destroy(doomed); });
    Tween later = Tweens::LocalMoveX(doomed, 1, 2).OnComplete([&] { ++laterCompleted; });
    Frames(30);
    // The handle must already be dead at the end of the frame in which the target was destroyed,
    // without a further frame.
    EXPECT_FALSE(later.IsActive());
    Frames(150);
    EXPECT_EQ(laterCompleted, 0);
}

TEST_F(TweenCallbacks, CompletionMayStartATweenThatBeginsNextFrame) {
    GameObject* go = Make();
    Tween second;
    int secondCompleted = 0;
    Tweens::LocalMoveX(go, 1, 0.5f).OnComplete([&] {
        second = Tweens::LocalMoveX(go, 3, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondCompleted; });
    });
    // The completion runs in frame 30 and starts the second tween there, but that one must not
    // advance in the same frame: x is still exactly 1. 15 frames later it is half way from 1 to 3,
    // at 2.
    Frames(30);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(go->LocalPosition().x, 1);
    Frames(15);
    EXPECT_NEAR(go->LocalPosition().x, 2, 1e-3);
    Frames(15);
    EXPECT_EQ(secondCompleted, 1);
    EXPECT_EQ(go->LocalPosition().x, 3);
}

TEST_F(TweenCallbacks, MayReplaceTheirOwnCallbackWhileRunning) {
    int first = 0, second = 0;
    Tween t;
    t = Tweens::Float(0, 1, 1, [](float) {}).OnUpdate([&] {
        ++first;
        // This replaces the very callback that is being run. The first one is called once, and the
        // new one takes over from the next frame: 1 + 9 calls in ten frames.
        t.OnUpdate([&] { ++second; });
    });
    Frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 9);
}

TEST_F(TweenLifetime, DiesSilentlyWithItsTarget) {
    GameObject* go = Make();
    // The child goes down with its parent, so a tween on the child must die when only the parent
    // is destroyed.
    GameObject* child = world->CreateObject("child", go);
    int calls = 0;
    Tween own = Tweens::LocalMoveX(go, 10, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tween ofChild = Tweens::Scale(child, 2, 1).OnUpdate([&] { ++calls; });
    Tween delayed = Tweens::DelayedCall(
        0.5f, [&] { ++calls; }, go);
    // Free values that belong to the object.
    float pointed = 0, set = 0;
    Tween pointer = Tweens::To(&pointed, 10, 1, go).OnComplete([&] { ++calls; });
    Tween setter = Tweens::Float(
                       0, 10, 1, [&](float v) { set = v; }, go)
                       .OnKill([&] { ++calls; });
    Frames(10);
    calls = 0;
    world->Destroy(go);
    // The destruction takes effect during this frame, in which the tweens may still move and call
    // back. The resting values are therefore read after it and the counter is cleared again.
    Frames(1);
    float pointedStop = pointed, setStop = set;
    calls = 0;
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(own.IsActive() || ofChild.IsActive() || delayed.IsActive() || pointer.IsActive() || setter.IsActive());
    // At most 11 of 60 frames have run. With OutQuad that is 10 * (1 - (49/60)^2), about 3.3, so a
    // value under 5 means the tween stopped early.
    EXPECT_LT(pointedStop, 5);
    EXPECT_EQ(pointed, pointedStop);
    EXPECT_LT(setStop, 5);
    EXPECT_EQ(set, setStop);
    // Asking a dead handle to complete must neither run OnComplete nor bring the tween to its end.
    own.Kill(true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenLifetime, DiesSilentlyWithItsLinkWhileTheTargetStays) {
    GameObject* target = Make("target");
    GameObject* owner = Make("owner");
    int calls = 0;
    // The link ties the tween's life to a second object. The target stays, so its position and
    // scale can still be read after the owner is gone.
    Tween linked = Tweens::LocalMoveX(target, 10, 1).SetLink(owner).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
    Tween linkedCall = Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(owner);
    // With nothing to call on the way, as most of a scene's tweens.
    Tween linkedScale =
        Tweens::Scale(target, 2, 1).SetLink(owner).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Frames(10);
    world->Destroy(owner);
    Frames(1);
    float stoppedAt = target->LocalPosition().x;
    float scaleStoppedAt = target->LocalScale().x;
    calls = 0;
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(linked.IsActive() || linkedCall.IsActive() || linkedScale.IsActive());
    EXPECT_LT(stoppedAt, 5);
    EXPECT_EQ(target->LocalPosition().x, stoppedAt);
    EXPECT_LT(scaleStoppedAt, 1.5f);
    EXPECT_EQ(target->LocalScale().x, scaleStoppedAt);
    // The slot's next tween is bound to nothing but its own target.
    Tween next = Tweens::LocalMoveX(target, 0, 0.1f);
    // The tween needs only 6 frames. If the slot had kept the link to the destroyed owner, the
    // tween would die early and x would not get to 0.
    Frames(10);
    EXPECT_FALSE(next.IsActive());
    EXPECT_NEAR(target->LocalPosition().x, 0, 1e-4);
}

TEST_F(TweenLifetime, NullTargetGivesAnEmptyHandleAndAnError) {
    LogCapture log;
    // Echoing is off only around the one call that is meant to log an error, which keeps the
    // expected message out of the test output. It has to be switched on again for the tests that
    // follow.
    Log::SetEchoToStderr(false);
    Tween t = Tweens::Move(nullptr, {1, 1, 0}, 1);
    Log::SetEchoToStderr(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error, "Move"), 1);
    // Killing an empty handle must do nothing.
    t.Kill();
}

TEST_F(TweenLifetime, HandlesOutliveTheirWorld) {
    Tween t = Tweens::Float(0, 1, 1, [](float) {});
    // The manager goes with its world while the handle lives on, so the handle has to find out by
    // itself that nothing is left behind it.
    world.reset();
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    // The new world starts its own bookkeeping, so its first tween may sit where the old one sat.
    // The old handle must not take it for its own: t stays inactive, and killing it leaves the
    // fresh tween running.
    world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
    Tween fresh = Tweens::Float(0, 1, 1, [](float) {});
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
