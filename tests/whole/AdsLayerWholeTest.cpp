// The ads layer inside the real game: set up when the intro and home panels hide the banner, with
// the ad SDK stand-in filling every request, through home, the home gift and two whole tables. A
// child sees no ad that nobody asked for, and the save record is the game's alone.

#include <gtest/gtest.h>
#include <services/ads/MobileAds.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "game/ads/AdsAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/modes/decoration/DecorModeBase.h"
#include "game/modes/snowball/SnowingMode.h"
#include "support/DecorationPlay.h"
#include "support/SnowballFight.h"
#include "support/WholeGame.h"

namespace {

namespace fs = std::filesystem;
using Services::Ads::TestAds;

class AdsLayerWholeTest : public WholeGame::WholeGameTest {
protected:
    void SetUp() override {
        WholeGame::WholeGameTest::SetUp();
        // Every request fills, and quickly: the run's ads are ready long before it ends.
        std::ofstream(dataDir / "services.json")
            << R"({"ads": {"initDelayMs": 1, "loadLatencyMs": 1, "banner": {"fill": 1}, "interstitial": {"fill": 1},)"
               R"( "rewarded": {"fill": 1}, "appOpen": {"fill": 1}}})";
    }
    std::vector<nlohmann::json> Journal(const std::string& what, const std::string& format = "") const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / "ads.jsonl");
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false);
                j.is_object() && j.value("what", "") == what && (format.empty() || j.value("format", "") == format))
                out.push_back(j);
        return out;
    }
    // No full-screen ad and no banner is on screen or was ever asked for.
    void ExpectNoAd(const char* where) {
        EXPECT_FALSE(TestAds::Showing()) << where;
        EXPECT_TRUE(Journal("show").empty()) << where;
        EXPECT_TRUE(Journal("banner_create").empty()) << where;
        EXPECT_FLOAT_EQ(Brix::Ads::AdsManager::Instance()->GetBannerHeight(), 0) << where;
        EXPECT_EQ(world->GetTime().timeScale, 1) << where;
    }
    DecorationPlay::Hands Hands() {
        return {[this](Engine::Vec2 p) { Tap(p); }, [this](Engine::Vec2 a, Engine::Vec2 b) { Drag(a, b); },
                [this](double s) { RunSeconds(s); }, [this](const Engine::GameObject* go) { return CentreOf(go); }};
    }
    // The preference store as saved, key by key.
    nlohmann::json SavedPrefs() const {
        std::ifstream in(dataDir / "prefs.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_P(AdsLayerWholeTest, HomeTheGiftAndTwoTablesShowNoAdAndLeaveTheRecordAsTheGameWroteIt) {
    StartGame();
    std::string record = world->Prefs().GetString("Data");
    ASSERT_FALSE(record.empty());
    PlayToHome();

    // The intro panel's first HideBanner set the whole layer up on its own persistent object.
    Engine::GameObject* layer = world->FindObject("AdsManager");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetScene(), &world->PersistentScene());
    EXPECT_NE(layer->GetComponent<Brix::Ads::AdsAdmob>(), nullptr);
    EXPECT_NE(layer->GetComponent<Brix::Ads::TukiAdsManager>(), nullptr);
    ExpectNoAd("home");

    Tap(gui->homePanel->giftBtn->GetGameObject());
    ASSERT_TRUE(Shown(gui->adsPanel.Get()));
    RunSeconds(0.6);
    Tap(gui->adsPanel->confirmBtn->GetGameObject());
    RunSeconds(0.6);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(3);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    ASSERT_TRUE(Shown(gui->homePanel.Get()));
    ExpectNoAd("the home gift's prompt");

    Engine::Ref<Engine::GameObject> fight = StartTable(4);
    ASSERT_TRUE(fight);
    ASSERT_TRUE(SnowballFight::PlayToWin(
        fight->GetComponent<SnowingMode>(), [this](const Engine::GameObject* go) { Tap(go); },
        [this](double seconds) { RunSeconds(seconds); }));
    RunSeconds(5.2);
    ASSERT_FALSE(fight);
    ASSERT_TRUE(Shown(gui->homePanel.Get()));
    ExpectNoAd("after the snowball fight");

    Engine::Ref<Engine::GameObject> decoration = StartTable(0);
    ASSERT_TRUE(decoration);
    ASSERT_TRUE(DecorationPlay::PlayToEnd(*decoration->GetComponent<DecorModeBase>(), Hands()));
    Tap({GetParam().width * 0.8f, GetParam().height * 0.5f});
    RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 1 + 3);
    ASSERT_FALSE(decoration);
    ASSERT_TRUE(Shown(gui->homePanel.Get()));
    ExpectNoAd("after the decoration");

    // The layer was ready all along: child-directed before any load, and ads waiting unshown.
    auto configuration = Journal("request_configuration");
    ASSERT_FALSE(configuration.empty());
    EXPECT_EQ(configuration.front()["tagForChildDirectedTreatment"], "true");
    EXPECT_FALSE(Journal("loaded", "interstitial").empty());
    EXPECT_FALSE(Journal("loaded", "rewarded").empty());
    EXPECT_TRUE(Journal("load", "appOpen").empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    for (const std::string& event : Events()) EXPECT_NE(event, "paid_ad_impression");

    world.reset();
    nlohmann::json prefs = SavedPrefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("Data", ""), record);
    std::set<std::string> keys;
    for (auto& [key, value] : prefs.items()) keys.insert(key);
    EXPECT_EQ(keys, std::set<std::string>{"Data"});
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsLayerWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
