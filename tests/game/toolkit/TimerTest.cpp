/*
 * Steps a world at 60 frames a second and records Timer's callbacks in one list of numbers, so
 * tests check their order as well as their values. In that list -100 stands for OnStart, -1 for
 * OnDone, and other numbers are the remaining seconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/toolkit/Timer.h"

using Brix::Common::Timer;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
        host = world->CreateObject("host")->AddComponent<Engine::Component>();
        timer = std::make_unique<Timer>(host);
        timer->OnStart = [this] { events.push_back(-100); };
        timer->OnTimeChange = [this](int t) { events.push_back(t); };
        timer->OnDone = [this] { events.push_back(-1); };
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world->Frame(1.0 / 60);
    }
    std::unique_ptr<Engine::World> world;
    Engine::Component* host = nullptr;
    // Declared after world, so it is destroyed before the world that owns its host.
    std::unique_ptr<Timer> timer;
    std::vector<int> events;
};

TEST_F(TimerTest, CountsDownOnRealTimeWhileTheGameIsPaused) {
    world->GetTime().timeScale = 0;
    timer->Start(3, true);
    Seconds(2.5);
    // 3 is reported at the start, 2 after one second and 1 after two.
    EXPECT_EQ(events, (std::vector<int>{-100, 3, 2, 1}));
    Seconds(1);
    EXPECT_EQ(events, (std::vector<int>{-100, 3, 2, 1, 0, -1}));
    EXPECT_FALSE(timer->IsRunning);
}

TEST_F(TimerTest, ZeroEndsAtOnceAndStopTrueCallsDoneOnce) {
    timer->Start(0, true);
    // All three calls come from inside Start; no frame has run.
    EXPECT_EQ(events, (std::vector<int>{-100, 0, -1}));
    events.clear();
    timer->Start(5, true);
    Seconds(1.5);
    timer->Stop(true);
    // Longer than the original count, so a second OnDone would show.
    Seconds(6);
    EXPECT_EQ(events, (std::vector<int>{-100, 5, 4, -1}));
}

TEST_F(TimerTest, PauseHoldsTheCountAndTheNextTickComesAFullSecondAfterResume) {
    timer->Start(30, true);
    Seconds(3.1);
    ASSERT_EQ(timer->CurrentTime(), 27);
    timer->PauseClock = true;
    Seconds(10);
    EXPECT_EQ(timer->CurrentTime(), 27);
    timer->PauseClock = false;
    // The count was paused 0.1 s into a second. If that part were kept, 0.9 s would complete it;
    // the count still reads 27, and only 1.1 s after resuming is it 26.
    Seconds(0.9);
    EXPECT_EQ(timer->CurrentTime(), 27);
    Seconds(0.2);
    EXPECT_EQ(timer->CurrentTime(), 26);
}

TEST_F(TimerTest, GoesSilentlyWithItsHost) {
    timer->Start(5, true);
    world->Destroy(host->GetGameObject());
    Seconds(7);
    // Without its host the timer stops and never calls OnDone.
    EXPECT_EQ(events, (std::vector<int>{-100, 5}));
}

}  // namespace
