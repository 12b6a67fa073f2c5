// The SDK stand-in's test ads drawn in a world of the game: handed to the main thread, marked,
// closed by their button or (without a window) by themselves, banners as strips of the SDK's size.

#include <services/Services.h>
#include <services/ads/MobileAds.h>

#include <atomic>
#include <mutex>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/testads/TestAdBanner.h"
#include "game/ads/testads/TestAdScreen.h"
#include "game/ads/testads/TestAdsCanvas.h"
#include "support/GameWorldFixture.h"

using namespace Services::Ads;

namespace {

// Starts the services with the world and collects what the ads report. Ad calls may answer on
// another thread, so the reports sit behind a mutex and tests wait with RunUntil() instead of
// expecting a result at once.
class TestAdsCanvasTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        // On the world's clock, as in the game: a run of frames is the same every time.
        Services::SetLatenciesOnHostClock(true);
        StartServicesWithApp();
        // The configuration is set before Initialize(), so it already holds for the first ad
        // loaded. The frames afterwards give the start-up time to finish.
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::True;
        MobileAds::SetRequestConfiguration(configuration);
        MobileAds::Initialize(nullptr);
        Frames(30);
    }

    void Record(const std::string& what) {
        std::lock_guard lock(mutex);
        reports.push_back(what);
    }
    // Returns a copy made under the lock, so a test can compare it while more reports come in.
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }

    // Loads an ad of the given type and waits for the answer. The result is null if the load
    // fails, which is why callers assert on it before Show().
    template <class Ad>
    std::shared_ptr<Ad> Load() {
        std::shared_ptr<Ad> loaded;
        std::atomic<bool> done{false};
        Ad::Load("unit-1", {}, [&](std::shared_ptr<Ad> ad, std::optional<AdError>) {
            // The ad is stored before the flag is raised; the waiting side reads it only after
            // seeing the flag, so it never sees a half-written pointer.
            loaded = std::move(ad);
            done = true;
        });
        EXPECT_TRUE(RunUntil([&] { return done.load(); }));
        if (loaded) {
            FullScreenContentEvents events;
            // Only the closing is recorded here. A reward is reported through the callback given
            // to Show().
            events.onAdFullScreenContentClosed = [this] { Record("closed"); };
            loaded->SetEvents(events);
        }
        return loaded;
    }

    Brix::Ads::TestAdsCanvas* Canvas() { return world->FindObjectOfType<Brix::Ads::TestAdsCanvas>(); }
    // Finds the drawn ad below the canvas, or null while there is no canvas or no such ad. Drawing
    // happens some frames after Show(), so tests poll this.
    template <class T>
    T* Drawn() {
        auto* canvas = Canvas();
        return canvas ? canvas->GetGameObject()->GetComponentInChildren<T>() : nullptr;
    }

    std::mutex mutex;
    std::vector<std::string> reports;
};

// A missing object or text component gives "(none)", so a wrong path shows up as a readable
// mismatch instead of a crash.
std::string TextOf(Engine::GameObject* root, const std::string& path) {
    auto* found = root ? root->FindPath(path) : nullptr;
    auto* text = found ? found->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : "(none)";
}

}  // namespace

TEST_F(TestAdsCanvasTest, AnInterstitialIsMarkedAsATestAdWithItsAdapterAndClosesWithItsButton) {
    auto ad = Load<InterstitialAd>();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    ASSERT_TRUE(RunUntil([&] { return Drawn<Brix::Ads::TestAdScreen>() != nullptr; }));
    auto* screen = Drawn<Brix::Ads::TestAdScreen>();
    Engine::GameObject* root = screen->GetGameObject();
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(TextOf(root, "Card/BadgeText"), "Test ad");
    EXPECT_EQ(TextOf(root, "Card/Format"), "Interstitial");
    EXPECT_EQ(TextOf(root, "Card/Adapter"), ad->GetResponseInfo().mediationAdapterClassName);
    // An interstitial earns nothing, so it has no countdown to show.
    EXPECT_FALSE(root->Find("Countdown")->ActiveSelf());

    screen->closeBtn->onClick.Invoke();
    // The drawn ad and the closed report are waited for separately, since they need not arrive in
    // the same frame.
    ASSERT_TRUE(RunUntil([&] { return Canvas()->Count() == 0; }));
    EXPECT_TRUE(RunUntil([&] { return Reports() == std::vector<std::string>{"closed"}; }));
    EXPECT_FALSE(TestAds::Showing());
}

TEST_F(TestAdsCanvasTest, WithoutAWindowARewardedAdCountsDownEarnsAndClosesItself) {
    auto ad = Load<RewardedAd>();
    ASSERT_NE(ad, nullptr);
    ad->Show([this](const Reward&) { Record("reward"); });
    ASSERT_TRUE(RunUntil([&] { return Drawn<Brix::Ads::TestAdScreen>() != nullptr; }));
    auto* screen = Drawn<Brix::Ads::TestAdScreen>();
    EXPECT_TRUE(screen->countdown->ActiveSelf());
    EXPECT_EQ(screen->SecondsLeft(), 5);
    EXPECT_EQ(TextOf(screen->GetGameObject(), "Card/Format"), "Rewarded");
    // At 60 frames a second this is 2.5 s, leaving 2.5 of the 5 s, shown rounded up as 3.
    Frames(150);
    EXPECT_EQ(screen->SecondsLeft(), 3);
    EXPECT_EQ(screen->countdownText->GetText(), "3");
    // 300 frames make the full 5 s: the reward is earned, but the ad is still open.
    Frames(150);
    EXPECT_TRUE(screen->rewardMark->ActiveSelf()) << "the countdown is over";
    EXPECT_EQ(Reports(), std::vector<std::string>{"reward"});
    // 370 frames are about 6.2 s, just past the 6 s at which the ad closes by itself. The reward
    // must come before the closing.
    Frames(70);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"reward", "closed"})) << "closed after 6 s";
    EXPECT_EQ(Canvas()->Count(), 0u);
}

TEST_F(TestAdsCanvasTest, ABannerIsAStripOfTheSdksPixelSizeAtItsEdge) {
    struct Case {
        const char* label;
        int width, height;
        AdPosition position;
        float edge;
    };
    for (const Case& c : {Case{"16:9 at the bottom", 1920, 1080, AdPosition::Bottom, 0},
                          Case{"4:3 at the top", 2048, 1536, AdPosition::Top, 1}}) {
        SCOPED_TRACE(c.label);
        world->App().screenWidth = c.width;
        world->App().screenHeight = c.height;
        // One frame lets the layout take up the new screen size before the banner is made.
        Frames(1);
        BannerView banner("unit-b", AdSize::SmartBanner(), c.position);
        banner.LoadAd({});
        ASSERT_TRUE(RunUntil([&] { return Drawn<Brix::Ads::TestAdBanner>() != nullptr; }));
        Engine::GameObject* strip = Drawn<Brix::Ads::TestAdBanner>()->GetGameObject();
        // The canvas is 1080 units high on every screen. At 1080 pixels one pixel is one unit and
        // the strip is 1920 wide; at 1536 pixels it is 0.703125 units, so 2048 pixels become 1440.
        const float unitsPerPixel = 1080.0f / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(strip->SizeDelta().y, banner.GetHeightInPixels() * unitsPerPixel);
        EXPECT_FLOAT_EQ(strip->SizeDelta().x, static_cast<float>(c.width) * unitsPerPixel);
        EXPECT_FLOAT_EQ(strip->GetRectTransform()->anchorMin.y, c.edge);
        // Hiding keeps the strip and only switches it off; Destroy() takes it off the canvas, so
        // strip must not be used after that.
        banner.Hide();
        ASSERT_TRUE(RunUntil([&] { return !strip->ActiveSelf(); }));
        banner.Destroy();
        ASSERT_TRUE(RunUntil([&] { return Canvas()->Count() == 0; }));
    }
}

TEST_F(TestAdsCanvasTest, AnAdShownAsTheWorldEndsIsDroppedQuietly) {
    auto ad = Load<AppOpenAd>();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    // The world goes before another frame can draw the ad, so the request to draw it finds no
    // world. The clock is then moved by hand, as no frames are left to do it.
    world.reset();
    Services::AdvanceClock();
    // True means that the services still held the ad as showing, even though it was never drawn.
    EXPECT_TRUE(TestAds::Close());
    Services::Reset();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}
