// Banner views: pixel sizes on the host's screen, their reports, hide and show, destroy.

#include "AdsFixture.h"

using namespace Services::Ads;

namespace {

// Gives the banner tests a way to restart the services on a chosen screen and a set of banner
// events that write into the fixture's report list.
class Banners : public AdsFixture {
protected:
    // A new run on a screen of that size.
    void StartOn(Services::ScreenMetrics screen) {
        // The run begun by SetUp has to end first, because the screen is handed over in
        // Initialize. The host-clock switch then comes before Initialize, in the same order as in
        // SetUp, and SetUpAds gives the new run its presenter and configuration.
        Services::Reset();
        Services::SetLatenciesOnHostClock(true);
        // The clock callback reads clockSeconds on every call, so Advance keeps driving the new
        // run. The screen is captured by value because the parameter is gone once StartOn returns.
        Services::Initialize(
            {folder, nullptr, [this] { return clockSeconds.load(); }, [screen] { return screen; }, nullptr});
        SetUpAds();
    }

    // Hides the base class's Recorded, which builds full-screen events. The strings differ too: a
    // failure is recorded by its code and not its message, and a payment by its micros alone.
    BannerEvents Recorded() {
        BannerEvents events;
        events.onBannerAdLoaded = [this] { Record("loaded"); };
        events.onBannerAdLoadFailed = [this](const AdError& error) { Record("failed " + std::to_string(error.code)); };
        events.onAdImpressionRecorded = [this] { Record("impression"); };
        events.onAdClicked = [this] { Record("clicked"); };
        events.onAdPaid = [this](const AdValue& value) { Record("paid " + std::to_string(value.valueMicros)); };
        return events;
    }
};

}  // namespace

TEST_F(Banners, SizeInPixelsFollowsTheScreenAndItsDensity) {
    struct Case {
        const char* label;
        Services::ScreenMetrics screen;
        AdSize size;
        float width, height;
    };
    // Smart banners span the screen, and their height steps with the screen's height in dp: 1080 /
    // 3 = 360 dp gives 32 dp, so 96 px; 600 dp gives 50 dp, so 100 px; 768 dp gives 90 dp, so 180
    // px. Fixed sizes are multiplied by the density: 728 x 1.5 = 1092 and 90 x 1.5 = 135.
    const Case cases[] = {
        {"smart, landscape phone (360 dp high)", {1920, 1080, 3}, AdSize::SmartBanner(), 1920, 96},
        {"smart, landscape tablet (600 dp high)", {1920, 1200, 2}, AdSize::SmartBanner(), 1920, 100},
        {"smart, large tablet (768 dp high)", {2048, 1536, 2}, AdSize::SmartBanner(), 2048, 180},
        {"320x50 at density 3", {1920, 1080, 3}, AdSize::Banner(), 960, 150},
        {"300x250 at density 2", {1920, 1080, 2}, AdSize::MediumRectangle(), 600, 500},
        {"468x60 at density 1", {1024, 768, 1}, AdSize::IABBanner(), 468, 60},
        {"728x90 at density 1.5", {2560, 1600, 1.5f}, AdSize::Leaderboard(), 1092, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartOn(c.screen);
        BannerView banner("unit-b", c.size, AdPosition::Top);
        banner.LoadAd({});
        EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 0) << "before it has loaded";
        Advance(1);
        EXPECT_FLOAT_EQ(banner.GetWidthInPixels(), c.width);
        EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), c.height);
        auto presented = presenter->Presented();
        ASSERT_FALSE(presented.empty());
        // The presenter is kept across the restarts and its list grows with each case, so the
        // newest entry is the one to check.
        EXPECT_EQ(presented.back().position, AdPosition::Top);
        EXPECT_FLOAT_EQ(presented.back().heightPx, c.height);
    }
}

TEST_F(Banners, ALoadedBannerIsDrawnAndReportsLoadedImpressionAndPaid) {
    BannerView banner("unit-b", AdSize::SmartBanner(), AdPosition::Bottom);
    banner.SetEvents(Recorded());
    banner.LoadAd({});
    Advance(1);
    // One Advance covers all three reports, because a visible banner is drawn as soon as its load
    // is answered.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"loaded", "impression", "paid 2500"}));
    auto presented = presenter->Presented();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].format, AdFormat::Banner);
    EXPECT_EQ(presented[0].position, AdPosition::Bottom);
    EXPECT_EQ(presented[0].adapterClassName, banner.GetResponseInfo().mediationAdapterClassName);
    // The hook finds the banner by the id the presenter was given. The click report is delivered
    // by the Advance that follows.
    EXPECT_TRUE(TestAds::ClickBanner(presented[0].id));
    Advance(0.01);
    EXPECT_EQ(Reports().back(), "clicked");
    EXPECT_FALSE(TestAds::Showing()) << "a banner is not a full-screen ad";
}

TEST_F(Banners, AHiddenBannerStaysHiddenThroughAReloadUntilShown) {
    BannerView banner("unit-b", AdSize::Banner(), AdPosition::Top);
    banner.SetEvents(Recorded());
    // Hiding before the load means the banner fills without being drawn, so the presenter gets no
    // call and no impression or payment is reported.
    banner.Hide();
    banner.LoadAd({});
    Advance(1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"loaded"})) << "no impression while hidden";
    EXPECT_TRUE(presenter->Calls().empty());
    banner.Show();
    Advance(0.01);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"loaded", "impression", "paid 2500"}));
    banner.Hide();
    banner.LoadAd({});
    Advance(1);
    const auto id = std::to_string(presenter->Presented().at(0).id);
    // The reload while hidden adds no presenter call, and the later Show reuses the id of the
    // first drawing.
    EXPECT_EQ(presenter->Calls(), (std::vector<std::string>{"present " + id, "hide " + id}));
    banner.Show();
    Advance(0.01);
    EXPECT_EQ(presenter->Calls().back(), "show " + id);
}

TEST_F(Banners, AFailedLoadReportsItsErrorAndDrawsNothing) {
    auto settings = Services::Settings();
    // The script holds a single NoFill answer for banners, which reaches the handler as code 3.
    settings.ads.banner.loads = {LoadResult::NoFill};
    Services::SetSettings(settings);
    BannerView banner("unit-b", AdSize::Banner(), AdPosition::Top);
    banner.SetEvents(Recorded());
    banner.LoadAd({});
    Advance(1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"failed 3"}));
    EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 0);
    EXPECT_TRUE(presenter->Calls().empty());
}

TEST_F(Banners, DestroyDropsTheLoadReportAndRemovesADrawnBanner) {
    {
        BannerView loading("unit-b", AdSize::Banner(), AdPosition::Top);
        loading.SetEvents(Recorded());
        loading.LoadAd({});
        // Destroy comes while the load report is still pending, so the Advance past the latency
        // must find nothing to deliver or draw.
        loading.Destroy();
        Advance(1);
        EXPECT_TRUE(Reports().empty());
        EXPECT_TRUE(presenter->Calls().empty());
    }
    // Held by pointer so that reset() picks the moment of destruction, with no explicit Destroy.
    auto shown = std::make_unique<BannerView>("unit-b", AdSize::Banner(), AdPosition::Bottom);
    shown->LoadAd({});
    Advance(1);
    const auto id = presenter->Presented().at(0).id;
    shown.reset();
    Advance(0.01);
    EXPECT_EQ(presenter->Calls().back(), "remove " + std::to_string(id)) << "the destructor destroys it";
    EXPECT_FALSE(TestAds::ClickBanner(id));
}
