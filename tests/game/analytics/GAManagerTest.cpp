/*
 * Checks what the analytics manager passes on to the analytics service and what it echoes to the
 * log. Most tests use a manager built directly by the fixture, whose debug and sendTracking flags
 * can be switched freely. The last three go through Instance, which loads its setting from the
 * current world's assets, so they replace the world or its assets to see the setting found,
 * missing and loaded again. Recorded analytics lines are the evidence for sending, log text for
 * the echo.
 */
#include "support/GameWorldFixture.h"

#include <services/Analytics.h>

#include <functional>
#include <memory>

#include "game/analytics/GAManager.h"

using Brix::FirebaseLib::FA::GAManager;

namespace {

class GAManagerTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        StartServicesWithApp();
        // Built after the services have started and apart from Instance, so a flag changed here
        // does not carry over to the shared manager.
        manager = std::make_shared<GAManager>();
    }
    std::shared_ptr<GAManager> manager;
};

TEST_F(GAManagerTest, EveryAdHelperSendsItsParameterlessEvent) {
    struct Case {
        std::function<void(GAManager&)> track;
        std::string event;
    };
    // Show events put the ad network before the position: "gift" with "admob" becomes
    // inter_show_admob_gift. An empty position still leaves its separator, hence the trailing
    // underscore in inter_show_tuki_ads_.
    const Case cases[] = {
        {[](GAManager& m) { m.TrackPosInterAds("home"); }, "inter_pos_home"},
        {[](GAManager& m) { m.TrackShowInterAds("", "tuki_ads"); }, "inter_show_tuki_ads_"},
        {[](GAManager& m) { m.TrackShowInterAds("gift", "admob"); }, "inter_show_admob_gift"},
        {[](GAManager& m) { m.TrackClickInterAds(); }, "inter_click"},
        {[](GAManager& m) { m.TrackDisplayRewardVideoAds("lock"); }, "rv_display_lock"},
        {[](GAManager& m) { m.TrackShowRewardVideoAds("", "tuki_ads"); }, "rv_show_tuki_ads_"},
        {[](GAManager& m) { m.TrackClickVideoRewardAds(); }, "rv_click"},
        {[](GAManager& m) { m.TrackPosRewardInterAds("wreath"); }, "ri_pos_wreath"},
        {[](GAManager& m) { m.TrackShowRewardInterAds("wreath"); }, "ri_show_wreath"},
        {[](GAManager& m) { m.TrackShowIcons(); }, "icons_display"},
        {[](GAManager& m) { m.TrackClickIcons(); }, "icons_click"},
        {[](GAManager& m) { m.TrackShowNative(); }, "native_display"},
        {[](GAManager& m) { m.TrackClickNative(); }, "native_click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Lines pile up across the loop, so each case is judged by growth of exactly one line and
        // by the last entry.
        size_t before = AnalyticsLines().size();
        c.track(*manager);
        auto lines = AnalyticsLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back()["name"], c.event);
        // The key itself must be absent; an empty params object would fail.
        EXPECT_FALSE(lines.back().contains("params"));
        EXPECT_TRUE(log.Contains("<color=yellow>GA log:</color> " + c.event));
    }
}

// The two flags work independently: sendTracking governs what reaches the service, debug governs
// the echo. Here the echo survives for a plain event, an event with parameters and a user
// property, whose name and value are joined as kind_child.
TEST_F(GAManagerTest, WithTrackingOffOnlyTheDebugEchoIsWritten) {
    manager->sendTracking = false;
    manager->TrackShowIcons();
    manager->LogEvent("paid", std::vector<Services::Parameter>{{"value", 5}});
    manager->SetUserProperties("kind", "child");

    EXPECT_TRUE(log.Contains("<color=yellow>GA log:</color> icons_display"));
    EXPECT_TRUE(log.Contains("<color=yellow>GA log:</color> paid"));
    EXPECT_TRUE(log.Contains("<color=blue>GA properties:</color> kind_child"));
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(GAManagerTest, WithDebugOffEventsAreSentWithoutEcho) {
    manager->debug = false;
    manager->TrackClickNative();
    EXPECT_EQ(AnalyticsEventNames(), (std::vector<std::string>{"native_click"}));
    EXPECT_FALSE(log.Contains("GA log:"));
}

TEST_F(GAManagerTest, ParametersAreSentAsGivenAndAnAbsentOneSendsNone) {
    manager->LogEvent("one", Services::Parameter("pos", "home"));
    // An empty optional must behave like an event without parameters, not like one with an empty
    // list.
    manager->LogEvent("none", std::nullopt);
    manager->LogEvent(
        "five", std::vector<Services::Parameter>{
                    {"valuemicros", 1200}, {"currency", "USD"}, {"precision", 1}, {"adunitid", "u"}, {"network", "n"}});
    manager->SetUserProperties("kind", "child");

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["params"], (nlohmann::ordered_json{{"pos", "home"}}));
    EXPECT_FALSE(lines[1].contains("params"));
    std::vector<std::string> order;
    // Keys are collected in iteration order because the order of the parameters is part of what is
    // checked, not just their presence.
    for (auto& [key, value] : lines[2]["params"].items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"valuemicros", "currency", "precision", "adunitid", "network"}));
    EXPECT_EQ(lines[3]["userProperty"], "kind");
    EXPECT_EQ(lines[3]["value"], "child");
}

TEST_F(GAManagerTest, InstanceLoadsTheSettingOnceAndTurnsCollectionOn) {
    // Collection is switched off first, so the icons_click line at the end can be recorded only if
    // Instance switched it on again.
    Services::Analytics::SetAnalyticsCollectionEnabled(false);
    GAManager& first = GAManager::Instance();
    EXPECT_EQ(&GAManager::Instance(), &first);
    EXPECT_EQ(first.assetName, "GA setting");
    EXPECT_TRUE(first.debug);
    EXPECT_TRUE(first.sendTracking);

    first.TrackClickIcons();
    EXPECT_EQ(AnalyticsEventNames(), (std::vector<std::string>{"icons_click"}));
}

TEST_F(GAManagerTest, AMissingSettingIsOneErrorAndEventsAreDropped) {
    // SetUp has already built a world with the real assets. It is released before another is made
    // from a directory that holds a scene but no analytics setting.
    world.reset();
    WriteAsset("scenes/Empty.json", R"({"objects": []})");
    MakeWorld(assetsDir.string());
    StartServicesWithApp();

    // Without a setting, Instance still returns a manager that can be called; its events go
    // nowhere. Two lookups with one logged error show that the failed load is not repeated.
    GAManager& stand = GAManager::Instance();
    stand.TrackClickIcons();
    GAManager::Instance().TrackShowNative();

    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Missing GA setting SO in Resources folder"), 1);
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(GAManagerTest, EachWorldLoadsItsOwnSetting) {
    EXPECT_TRUE(GAManager::Instance().sendTracking);
    world.reset();
    // The new world's assets lack the setting, so a manager kept from the first world would still
    // report sendTracking as true.
    MakeWorld(MakeAssets().string());
    EXPECT_FALSE(GAManager::Instance().sendTracking);
    EXPECT_TRUE(log.Contains("Missing GA setting SO in Resources folder"));
}

}  // namespace
