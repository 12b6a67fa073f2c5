/*
 * Pins down when coroutine routines run, wait and stop. The Host component's routines append to
 * its log at each step, and tests start them, run a number of frames and compare the log with the
 * exact expected sequence. Where a routine should be gone, the World's routine count is checked as
 * well.
 */
#include "CoreTestSupport.h"

using namespace Engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;

    Routine Ticker(std::string name) {
        // Has no end of its own: it logs once per resume until something stops it, so the number
        // shows how often it ran.
        for (int i = 0;; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame();
        }
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Wait(RoutineWaitAwaiter wait, std::string done) {
        // The wait is a by-value parameter, so it lives in the coroutine's frame and outlasts the
        // call that made it.
        co_await std::move(wait);
        log.push_back(done);
    }
    Routine StopsItself() {
        log.push_back("before");
        // Stops the routine that is executing this line. It still runs on to the next co_await,
        // but is not resumed from there.
        StopAllRoutines();
        co_await NextFrame();
        log.push_back("after");
    }
};

class RoutineTest : public CoreTest::WorldTest {
protected:
    Host* MakeHost() { return world->CreateObject("host")->AddComponent<Host>(); }
    using Strings = std::vector<std::string>;
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    Host* h = MakeHost();
    h->StartRoutine(h->Ticker("t"));
    EXPECT_EQ(h->log, (Strings{"t0"}));
    Frames(2);
    EXPECT_EQ(h->log, (Strings{"t0", "t1", "t2"}));
}

TEST_F(RoutineTest, StopsSilentlyWhenHostIsDeactivatedOrDestroyed) {
    Host* h = MakeHost();
    h->StartRoutine(h->Ticker("t"));
    h->GetGameObject()->SetActive(false);
    // Activating the host again does not bring the routine back: the log stays at t0 over the next
    // two frames.
    h->GetGameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(h->log, (Strings{"t0"}));
    EXPECT_EQ(world->Routines().Count(), 0u);

    h->StartRoutine(h->Ticker("u"));
    world->Destroy(h->GetGameObject());
    Frames(3);
    // Only the count is checked, because the host, and its log with it, was destroyed.
    EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    Host* h = MakeHost();
    RoutineHandle a = h->StartRoutine(h->Ticker("a"));
    h->StartRoutine(h->Ticker("b"));
    h->StopRoutine(a);
    Frames(1);
    // Both log once at their start. Then only b gets the frame's resume.
    EXPECT_EQ(h->log, (Strings{"a0", "b0", "b1"}));
    EXPECT_FALSE(world->Routines().IsRunning(a));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndInsideTheParent) {
    Host* h = MakeHost();
    h->StartRoutine(h->Parent());
    Frames(1);
    // One frame is enough for both endings: the parent continues in the frame its child finishes,
    // not one later.
    EXPECT_EQ(h->log, (Strings{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingItselfWhileRunningIsSafe) {
    Host* h = MakeHost();
    h->StartRoutine(h->StopsItself());
    Frames(2);
    EXPECT_EQ(h->log, (Strings{"before"}));
}

TEST_F(RoutineTest, ScaledSecondsPauseWithTimeScaleRealSecondsDoNot) {
    Host* h = MakeHost();
    world->GetTime().timeScale = 0;
    h->StartRoutine(h->Wait(WaitSeconds(0.5f), "scaled"));
    h->StartRoutine(h->Wait(WaitRealSeconds(0.5f), "real"));
    // With timeScale 0 these frames add nothing to scaled time, while real time passes the half
    // second.
    Frames(40);
    EXPECT_EQ(h->log, (Strings{"real"}));
    world->GetTime().timeScale = 1;
    Frames(40);
    EXPECT_EQ(h->log, (Strings{"real", "scaled"}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    Host* h = MakeHost();
    int checks = 0;
    bool open = false;
    h->StartRoutine(h->Wait(WaitUntil([&] {
                                ++checks;
                                return open;
                            }),
                            "open"));
    Frames(3);
    // Three frames give three checks, so starting the routine does not call the condition by
    // itself.
    EXPECT_EQ(checks, 3);
    open = true;
    Frames(1);
    EXPECT_EQ(h->log, (Strings{"open"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Host* h = MakeHost();
    h->StartRoutine(h->Wait(EndOfFrame(), "eof"));
    EXPECT_TRUE(h->log.empty());
    Frames(1);
    // The wait ends within the frame that is run next, so one frame is enough.
    EXPECT_EQ(h->log, (Strings{"eof"}));
}

}  // namespace
