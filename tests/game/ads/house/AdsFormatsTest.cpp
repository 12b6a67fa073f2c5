/*
 * Checks the full-screen house ads, interstitial and rewarded video, and the manager that offers
 * them. An ad is shown from an asset built out of local media, frames drive its countdown, and
 * button clicks are invoked directly. Results are read from the callbacks, the collected store
 * addresses, the click counter and the time scale, which an ad sets to zero while open and gives
 * back on closing. Store addresses go through the parental gate first.
 */
#include <chrono>
#include <thread>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/ads/ConstValue.h"
#include "game/ads/ParentalGate.h"
#include "game/ads/house/HouseFixture.h"
#include "game/ads/house/InterstitialsAdsFormat.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/ads/house/VideoRewardAdsFormat.h"
#include "game/toolkit/FileLib.h"

using namespace Brix::Ads;
using namespace Brix::Ads::Format;
using namespace HouseTest;

namespace {

class AdsFormatsTest : public HouseWorld {
protected:
    void SetUp() override {
        // The base set-up creates the world and the data folder that the lines below need.
        HouseWorld::SetUp();
        manager = world->CreateObject("AdsManager")->AddComponent<TukiAdsManager>();
        std::string media = MediaDir();
        asset = std::make_unique<AdAsset>(Brix::Common::FileLib::LoadSpriteFromFile(media + "/icon_1.png"),
                                          Brix::Common::FileLib::LoadSpriteFromFile(media + "/banner_1.png"),
                                          media + "/video_1.mp4", "Mirra's Cookie Bakery",
                                          "https://play.google.com/store/apps/details?id=cookies");
        world->App().openUrlHook = [this](const std::string& url) { opened.push_back(url); };
        // A value other than 1 tells giving back the earlier scale apart from resetting it to
        // normal speed.
        world->GetTime().timeScale = 0.5f;
    }
    void Click(Engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    // Passes the gate as a grown-up would.
    void PassGate(Engine::GameObject* screen) {
        ParentalGate* gate = screen->GetComponentInChildren<ParentalGate>(true);
        ASSERT_NE(gate, nullptr);
        // The gate takes one digit at a time, so an answer of 47 is entered as 4 and then 7.
        for (char d : std::to_string(gate->Answer())) gate->EnterDigit(d - '0');
    }
    TukiAdsManager* manager = nullptr;
    std::unique_ptr<AdAsset> asset;
    std::vector<std::string> opened;
};

TEST_F(AdsFormatsTest, InterstitialClosesOnlyAfterFiveSecondsAndGivesBackTheTimeScale) {
    InterstitialsAdsFormat* inter = manager->InterAds();
    ASSERT_NE(inter, nullptr);
    int closed = 0;
    inter->Show(*asset, [&] { ++closed; });
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0);
    EXPECT_EQ(inter->nameText->text, "Mirra's Cookie Bakery");
    // The countdown moves although the time scale is 0. After 3.1 s of 5 the remaining 1.9 s show
    // as 2.
    Seconds(3.1);
    EXPECT_EQ(inter->closeTimeText->text, "2");
    // Too early: the click must neither call back nor hide the ad.
    Click(inter->closeBtn.Get());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(inter->GetGameObject()->ActiveSelf());
    // The total is now 5.1 s, just past the limit.
    Seconds(2);
    EXPECT_TRUE(inter->IsCloseable());
    EXPECT_TRUE(inter->checkMarkCloseObj->ActiveSelf());
    Click(inter->closeBtn.Get());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(inter->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.5f);
}

TEST_F(AdsFormatsTest, StoreOpensOnlyThroughTheGateAndEveryTapCountsAsAClick) {
    InterstitialsAdsFormat* inter = manager->InterAds();
    inter->Show(*asset, {});
    Click(inter->downloadBtn.Get());
    EXPECT_TRUE(opened.empty());
    PassGate(inter->GetGameObject());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], asset->UrlGame());
    Click(inter->downloadBtn.Get());
    // The second tap has not passed the gate yet, so a count of 2 shows that the tap itself is
    // counted and not the opened page.
    EXPECT_EQ(world->Prefs().GetInt(ConstValue::ClickTukiAdCountKey), 2);

    // A wrong answer three times, and an address that is not a store page, open nothing.
    ParentalGate* gate = inter->GetGameObject()->GetComponentInChildren<ParentalGate>(true);
    // Uses the gate left open by the second tap. The wrong answer is 99, or 98 if 99 happens to be
    // right, so it always has two digits and never matches.
    for (int i = 0; i < ParentalGate::kTries; ++i) {
        int wrong = gate->Answer() == 99 ? 98 : 99;
        gate->EnterDigit(wrong / 10);
        gate->EnterDigit(wrong % 10);
    }
    EXPECT_FALSE(gate->GetGameObject()->ActiveSelf());
    // Here the gate is answered correctly, so it is the address that gets refused: first for plain
    // http, then for a host that is not a store.
    ParentalGate::Ask(inter->GetGameObject(), "http://play.google.com/x");
    PassGate(inter->GetGameObject());
    ParentalGate::Ask(inter->GetGameObject(), "https://evil.example/x");
    PassGate(inter->GetGameObject());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AdsFormatsTest, RewardedVideoPlaysItsVideoAndPopupPausesIt) {
    VideoRewardAdsFormat* rv = manager->VideoRewardAds();
    ASSERT_NE(rv, nullptr);
    std::vector<bool> results;
    rv->Show(*asset, [&](bool ok) { results.push_back(ok); });
    Engine::VideoPlayer* player = rv->bannerVideo_VideoPlayer.Get();
    ASSERT_NE(player, nullptr);
    // The decoder prepares on a worker, so the wait is on the wall clock: a loaded machine may take seconds.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!player->IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
        world->Frame(1.0 / 60);
        // Gives the worker real time between frames; without it the loop would spin through frames
        // while the video is still being prepared.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(player->IsPlaying()) << player->Error();
    EXPECT_EQ(player->Width(), 640);
    EXPECT_EQ(player->Height(), 336);
    Seconds(3);
    Click(rv->closeBtn.Get());  // before 5 s: nothing
    EXPECT_EQ(rv->State(), RewardVideoState::UnCloseable);
    EXPECT_FALSE(rv->stopAdsPopup->GetGameObject()->ActiveSelf());
    // Six seconds of frames since playback was seen, so the close button now works and leads to
    // the popup instead of ending the ad.
    Seconds(3);
    EXPECT_EQ(rv->State(), RewardVideoState::Closeable);
    Click(rv->closeBtn.Get());
    EXPECT_TRUE(rv->stopAdsPopup->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(player->IsPlaying());
    // The remaining time must read the same after 4 s with the popup open, which shows that the
    // countdown pauses along with the video.
    std::string held = rv->close_RemainText->text;
    Seconds(4);
    EXPECT_EQ(rv->close_RemainText->text, held);
    Click(rv->stopAdsPopup->ResumeBtn());
    EXPECT_TRUE(player->IsPlaying());
    Click(rv->closeBtn.Get());
    Click(rv->stopAdsPopup->StopBtn());
    // Comparing the whole list proves both the value and that the callback ran just once.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.5f);
}

TEST_F(AdsFormatsTest, RewardedWatchedToTheEndEarnsTheReward) {
    // A video that never prepares leaves its area empty; the countdown and reward go on.
    AdAsset broken(asset->Icon(), asset->Banner(), (dataDir / "missing.mp4").string(), "x", asset->UrlGame());
    VideoRewardAdsFormat* rv = manager->VideoRewardAds();
    std::vector<bool> results;
    rv->Show(broken, [&](bool ok) { results.push_back(ok); });
    // Runs past the whole countdown, which therefore cannot depend on the video having started.
    Seconds(31);
    EXPECT_EQ(rv->State(), RewardVideoState::Complete);
    EXPECT_TRUE(rv->bannerImage_Image->GetGameObject()->ActiveSelf());
    Click(rv->closeBtn.Get());
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdsFormatsTest, ManagerShowsTheFallbackAndCallsSuccessThenClosed) {
    // The fallback's files and its title and address are in place before Setup, so the manager has
    // an ad to show without the server.
    fs::copy_file(fs::path(MediaDir()) / "icon_2.png", dataDir / "default_icon.png");
    fs::copy_file(fs::path(MediaDir()) / "banner_2.png", dataDir / "default_banner.png");
    fs::copy_file(fs::path(MediaDir()) / "video_2.mp4", dataDir / "default_video.mp4");
    world->Prefs().SetString(ConstValue::DefaultTitleKey, "Bruno's Toy Train");
    world->Prefs().SetString(ConstValue::DefaultUrlGameKey, "https://apps.apple.com/app/id1");
    // This source never hands over a token, so the ad shown cannot come from a server exchange.
    manager->SetTokenSource([](auto) {});
    manager->Setup();
    std::vector<std::string> calls;
    ASSERT_TRUE(manager->ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); }));
    Seconds(31);
    Click(manager->VideoRewardAds()->closeBtn.Get());
    // The order matters to callers: the reward is reported first, then the closing.
    EXPECT_EQ(calls, (std::vector<std::string>{"success", "closed"}));
}

}  // namespace
