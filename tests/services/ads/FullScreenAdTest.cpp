// Showing interstitial, rewarded and app-open ads: the reports in order, the presenter's calls,
// the test hooks, destroy and the scripted failures.

#include "AdsFixture.h"

using namespace Services::Ads;

namespace {

using FullScreenAds = AdsFixture;

// Joined in the same way as the onAdPaid handler of Recorded: micros, currency code and the
// precision as a number. The lists are compared exactly, so a change to that handler must be made
// here too.
const std::string kPaid = "paid 2500 USD 1";

// One parameter of the suite. The label becomes part of the test name, so it may hold only letters
// and digits.
struct FormatCase {
    const char* label;
    AdFormat format;
};

// Shows `ad` as its format does (a rewarded one with `onReward`).
void ShowAd(AdFormat format, const std::shared_ptr<FullScreenAd>& ad,
            const std::function<void(const Reward&)>& onReward) {
    // The casts are unchecked, so `format` must be the one the ad was loaded with; a mismatch is
    // undefined behaviour.
    if (format == AdFormat::Rewarded) std::static_pointer_cast<RewardedAd>(ad)->Show(onReward);
    else if (format == AdFormat::AppOpen) std::static_pointer_cast<AppOpenAd>(ad)->Show();
    else std::static_pointer_cast<InterstitialAd>(ad)->Show();
}

}  // namespace

// Runs each TEST_P below once for every format, with LoadAd and Show both choosing the concrete
// type from the same parameter, which keeps the casts in ShowAd valid.
class FullScreenFormats : public AdsFixture, public ::testing::WithParamInterface<FormatCase> {
protected:
    // Goes through LoadOne, which advances the clock by a second and records "loaded". Tests that
    // compare whole lists therefore clear the reports after loading.
    std::shared_ptr<FullScreenAd> LoadAd() {
        switch (GetParam().format) {
            case AdFormat::Rewarded: return LoadOne<RewardedAd>();
            case AdFormat::AppOpen: return LoadOne<AppOpenAd>();
            default: return LoadOne<InterstitialAd>();
        }
    }
    void Show(const std::shared_ptr<FullScreenAd>& ad) {
        // The events are set before the show so that no report of it can be missed, "opened"
        // included.
        ad->SetEvents(Recorded());
        ShowAd(GetParam().format, ad, [this](const Reward& reward) { Record("reward " + reward.type); });
    }
};

TEST_P(FullScreenFormats, AShowReportsOpenedImpressionPaidThenClickAndClosedFromThePlayer) {
    const auto caller = std::this_thread::get_id();
    auto ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    ClearReports();
    Show(ad);
    // The ad counts as used as soon as Show is called, although its reports wait for the clock.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(Reports().empty()) << "reports come on the worker, not inside Show";
    Advance(0.01);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"opened", "impression", kPaid}));
    auto showing = TestAds::Showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->format, GetParam().format);
    EXPECT_EQ(showing->adapterClassName, ad->GetResponseInfo().mediationAdapterClassName);
    EXPECT_FALSE(showing->adapterClassName.empty());
    EXPECT_EQ(presenter->Calls(), (std::vector<std::string>{"present " + std::to_string(showing->id)}));

    EXPECT_TRUE(TestAds::Click());
    EXPECT_TRUE(TestAds::Close());
    // The first Close takes effect at once, so a second is refused even before the "closed" report
    // has been delivered.
    EXPECT_FALSE(TestAds::Close()) << "nothing is up any more";
    Advance(0.01);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"opened", "impression", kPaid, "clicked", "closed"}));
    EXPECT_EQ(presenter->Calls().back(), "remove " + std::to_string(showing->id));
    EXPECT_FALSE(TestAds::Showing());
    // ClearReports empties the strings but not the thread ids, so this covers the load report as
    // well.
    for (auto thread : reportThreads) EXPECT_NE(thread, caller);
}

TEST_P(FullScreenFormats, ASecondShowOfTheSameAdFailsWithAReport) {
    auto ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    Advance(0.01);
    TestAds::Close();
    Advance(0.01);
    ClearReports();
    Show(ad);
    Advance(0.01);
    // Showing a used ad neither throws nor stays silent: the refusal arrives through
    // onAdFullScreenContentFailed.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"failed The ad has already been shown."}));
}

TEST_P(FullScreenFormats, AScriptedShowFailureReportsFailedAndDrawsNothing) {
    auto settings = Services::Settings();
    // The script is used up in order, one entry per show: the first ad fails and the one loaded
    // later is shown.
    settings.ads.For(GetParam().format).shows = {ShowResult::Fail, ShowResult::Show};
    Services::SetSettings(settings);
    auto ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    ClearReports();
    Show(ad);
    Advance(0.01);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"failed The ad could not be shown."}));
    EXPECT_FALSE(TestAds::Showing());
    EXPECT_TRUE(presenter->Calls().empty());
    // A failed show uses the ad up, so the next attempt needs a newly loaded one.
    EXPECT_FALSE(ad->CanShowAd());

    ClearReports();
    Show(LoadAd());
    Advance(0.01);
    // The list begins with "loaded" because this time the reports were cleared before the load.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"loaded", "opened", "impression", kPaid}));
}

TEST_P(FullScreenFormats, DestroyDropsEveryLaterReportAndTakesTheAdOffTheScreen) {
    auto ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    Advance(0.01);
    ClearReports();
    const auto id = TestAds::Showing()->id;
    // The click is accepted but its report is still pending when Destroy is called, so Destroy
    // must drop it too. The second Destroy checks that repeating the call does no harm.
    EXPECT_TRUE(TestAds::Click());
    ad->Destroy();
    ad->Destroy();
    EXPECT_FALSE(TestAds::Close()) << "a destroyed ad is no longer up";
    // Ten seconds also pass the 5 second reward time, so a rewarded ad would show up here if it
    // could still earn.
    Advance(10);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(presenter->Calls().back(), "remove " + std::to_string(id));
}

TEST_P(FullScreenFormats, AnAdShowingBlocksAnotherShowUntilItCloses) {
    auto first = LoadAd();
    auto second = LoadAd();
    ASSERT_TRUE(first && second);
    Show(first);
    Advance(0.01);
    ClearReports();
    Show(second);
    Advance(0.01);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"failed Another full-screen ad is on screen."}));
    // Unlike a scripted failure, a refusal because another ad is up leaves this one unused.
    EXPECT_TRUE(second->CanShowAd()) << "it can still be shown later";
}

TEST_P(FullScreenFormats, HeadlessTheAdClosesItselfAfterTheHostsTime) {
    Services::Reset();
    Services::SetLatenciesOnHostClock(true);
    // There is no screen callback here, and the last callback gives the time after which an ad
    // closes itself, 3 seconds.
    Services::Initialize({folder, nullptr, [this] { return clockSeconds.load(); }, nullptr,
                          [] { return std::chrono::milliseconds(3000); }});
    SetUpAds();
    auto ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    ClearReports();
    Show(ad);
    // At 2.9 s the ad is still up; another 0.2 s makes 3.1 s, past the limit.
    Advance(2.9);
    EXPECT_TRUE(TestAds::Showing());
    Advance(0.2);
    EXPECT_FALSE(TestAds::Showing());
    auto reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "closed");
    const bool rewarded = GetParam().format == AdFormat::Rewarded;
    // The reward comes once although 3 seconds is less than the usual 5 second reward time. The
    // string is "reward " plus the reward's type, "Reward".
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "reward Reward"), rewarded ? 1 : 0)
        << "a rewarded ad earns before it closes itself";
}

INSTANTIATE_TEST_SUITE_P(Formats, FullScreenFormats,
                         ::testing::Values(FormatCase{"Interstitial", AdFormat::Interstitial},
                                           FormatCase{"Rewarded", AdFormat::Rewarded},
                                           FormatCase{"AppOpen", AdFormat::AppOpen}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // GoogleTest appends this to the test name, as in
                             // Formats/FullScreenFormats.<test>/Rewarded.
                             return std::string(info.param.label);
                         });

TEST_F(FullScreenAds, ARewardedAdEarnsWhenWatchedLongEnoughAndAlwaysBeforeItsClose) {
    struct Case {
        const char* label;
        double watch;  // seconds before the player closes it
        bool earnByHook;
        std::vector<std::string> expected;
    };
    // The reward is due after 5 seconds on screen: 0.01 + 5.5 s passes it and 0.01 + 2 s does not.
    // The hook grants it at once, so there a watch of 1 s is enough.
    const Case cases[] = {
        {"watched to the end", 5.5, false, {"opened", "reward", "closed"}},
        {"closed early", 2, false, {"opened", "closed"}},
        {"earned through the hook", 1, true, {"opened", "reward", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto ad = LoadOne<RewardedAd>();
        ASSERT_NE(ad, nullptr);
        ClearReports();
        // Only opened and closed are set, which keeps impression and payment out of the expected
        // lists.
        FullScreenContentEvents events;
        events.onAdFullScreenContentOpened = [this] { Record("opened"); };
        events.onAdFullScreenContentClosed = [this] { Record("closed"); };
        ad->SetEvents(events);
        ad->Show([this](const Reward& reward) {
            EXPECT_GT(reward.amount, 0);
            Record("reward");
        });
        Advance(0.01);
        EXPECT_FLOAT_EQ(TestAds::Showing()->rewardSeconds, 5.0f);
        if (c.earnByHook) {
            EXPECT_TRUE(TestAds::EarnReward());
            EXPECT_FALSE(TestAds::EarnReward()) << "once";
        }
        Advance(c.watch);
        EXPECT_TRUE(TestAds::Close());
        // Runs past the 5 second mark after the close, to show that a closed ad earns nothing late
        // and one rewarded by the hook does not earn twice.
        Advance(6);
        EXPECT_EQ(Reports(), c.expected);
    }
}

TEST_F(FullScreenAds, OnlyARewardedAdOnScreenCanEarn) {
    // Refused with nothing on screen, and again below with an interstitial up.
    EXPECT_FALSE(TestAds::EarnReward());
    auto ad = LoadOne<InterstitialAd>();
    ad->Show();
    Advance(0.01);
    EXPECT_FALSE(TestAds::EarnReward());
}
