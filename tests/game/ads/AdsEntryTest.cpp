/*
 * Checks the entry points of the ads layer without any real ad: the single manager object, its log
 * format, and the callback queue that later code relies on. Each test gets a fresh world that
 * writes no log file. The queue tests add callbacks and then step the world by hand, one sixtieth
 * of a second at a time, because queued work runs only as frames pass.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConstValue.h"
#include "game/ads/SafeCallBack.h"

using namespace Brix::Ads;

namespace {

class AdsEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
    }
    void Frame() { world->Frame(1.0 / 60); }
    std::unique_ptr<Engine::World> world;
};

TEST_F(AdsEntryTest, InstanceIsOneObjectThatSurvivesSceneLoads) {
    AdsManager* a = AdsManager::Instance();
    AdsManager* b = AdsManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(world->FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(a->GetGameObject()->GetScene(), &world->PersistentScene());
}

TEST_F(AdsEntryTest, HideBannerWithoutABannerDoesNothingAndSaysNothing) {
    // Setting the layer up has its own say (here: no settings assets); hiding says nothing.
    AdsManager* ads = AdsManager::Instance();
    Engine::LogCapture log;
    ads->HideBanner();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(ads->GetBannerHeight(), 0);
}

TEST_F(AdsEntryTest, LogLinesHaveTheLayersForm) {
    Engine::LogCapture log;
    // The flag decides whether the line is written at all: three calls are made but two lines are
    // captured, as "quiet" is dropped.
    AdsManager::Log(ConstValue::Banner, "hello", true);
    AdsManager::Log(ConstValue::Banner, "quiet", false);
    AdsManager::LogError(ConstValue::TukiAds, "broken");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "<color=green>Ads log [Banner]:</color> hello");
    EXPECT_EQ(lines[1].text, "<color=red>Ads log [tuki_ads]:</color> broken");
    EXPECT_EQ(lines[1].level, Engine::LogLevel::Error);
    EXPECT_EQ(ConstValue::GetVideoClipShortPath(3), "temp_video_3.mp4");
}

TEST_F(AdsEntryTest, QueueRunsInAppendOrderIncludingCallbacksFromOtherThreads) {
    auto* queue = world->CreateObject("q")->AddComponent<SafeCallBack>();
    std::vector<int> order;
    queue->SafeCallback([&] { order.push_back(1); });
    std::thread worker([&] { queue->SafeCallback([&] { order.push_back(2); }); });
    worker.join();
    queue->SafeCallback([&] {
        order.push_back(3);
        queue->SafeCallback([&] { order.push_back(4); });  // appended while draining: same frame
    });
    // A null callback is accepted and must not disturb its neighbours; the order still ends as 1,
    // 2, 3, 4. Nothing has run by now, since adding a callback never calls it on the spot.
    queue->SafeCallback(nullptr);
    EXPECT_TRUE(order.empty());
    Frame();
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AdsEntryTest, DelayCallbackZeroWaitsForTheNextDrainAndOtherDelaysUseRealTime) {
    auto* queue = world->CreateObject("q")->AddComponent<SafeCallBack>();
    Frame();
    int zero = 0, later = 0;
    queue->DelayCallback(0, [&] { ++zero; });
    EXPECT_EQ(zero, 0);
    world->GetTime().timeScale = 0;
    queue->DelayCallback(0.5f, [&] { ++later; });
    Frame();
    EXPECT_EQ(zero, 1);
    // With the frame above this makes 30 frames, 30/60 = 0.5 s, and the callback is still waiting;
    // two more frames carry it past the delay. Time scale is 0 throughout, so a delay on game time
    // would never end.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_EQ(later, 0);
    Frame();
    Frame();
    EXPECT_EQ(later, 1);
}

}  // namespace
