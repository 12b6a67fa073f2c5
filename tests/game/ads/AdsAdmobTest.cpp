/*
 * Checks the ad client against a simulated ad service: loading and retrying, showing, callbacks,
 * paid events and banners. A test may first set the config and the service's scripted answers,
 * then Start creates the client, and frames move time on and deliver results. Outcomes are read
 * from the callbacks, from TestAds, which also closes ads and earns rewards in the user's place,
 * and from the journal, which lists the service's calls in order. Answers and connectivity must be
 * set before Start if they are to affect the first load.
 */
#include "game/ads/AdsAdmob.h"

#include <services/ads/MediationAdapter.h>

#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ads/MediationFixture.h"

using namespace Brix::Ads;
using namespace MediationTest;
using Services::Ads::TestAds;

namespace {

class AdsAdmobTest : public MediationWorld {
protected:
    AdsAdmob* Start() {
        // admob points at the latest client; a test that starts several destroys the earlier one
        // first.
        admob = world->CreateObject("AdsManager")->AddComponent<AdsAdmob>();
        admob->Setup();
        return admob;
    }
    // Started, with an interstitial and a rewarded ad loaded.
    void StartLoaded() {
        Start();
        // ASSERT works only in a function that returns void, so this helper cannot hand back the
        // client as Start does.
        ASSERT_TRUE(Until([&] { return admob->HasInter() && admob->HasRewardVideo(); }));
    }
    // Counts the format's load requests so far, with failed ones and retries included.
    int Loads(const std::string& format) const { return static_cast<int>(Journal("load", format).size()); }
    AdsAdmob* admob = nullptr;
};

TEST_F(AdsAdmobTest, ChildDirectedConfigurationComesBeforeTheFirstLoadAndEveryAdapterIsTold) {
    StartLoaded();
    auto lines = Journal();
    // -1 stands for not seen. The loop keeps the first index of each kind, and the load must come
    // later in the journal than the configuration.
    int configuration = -1, firstLoad = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string what = lines[static_cast<size_t>(i)].value("what", "");
        if (what == "request_configuration" && configuration < 0) configuration = i;
        if (what == "load" && firstLoad < 0) firstLoad = i;
    }
    ASSERT_GE(configuration, 0);
    ASSERT_GT(firstLoad, configuration);
    const auto& c = lines[static_cast<size_t>(configuration)];
    EXPECT_EQ(c["tagForChildDirectedTreatment"], "true");
    EXPECT_EQ(c["tagForUnderAgeOfConsent"], "true");
    EXPECT_EQ(c["maxAdContentRating"], "G");
    EXPECT_EQ(Journal("warning").size(), 0u);
    ASSERT_FALSE(settings.ads.adapters.empty());
    for (const auto& adapter : settings.ads.adapters)
        EXPECT_EQ(Services::Ads::MediationAdapter::GetAdapterMetadata(adapter.className, "is_child_directed"), "true")
            << adapter.className;
}

TEST_F(AdsAdmobTest, FailedLoadsRetryOnTheDelayTableHeldAtItsLastEntryAndASuccessStartsItOver) {
    Answer([](Services::Ads::AdSettings& a) {
        // Fifteen failures run past the end of the delay table, a fill ends the series, and one
        // more failure shows which delay a new series starts with.
        a.interstitial.loads.assign(15, LoadResult::NetworkError);
        a.interstitial.loads.push_back(LoadResult::Fill);
        a.interstitial.loads.push_back(LoadResult::NetworkError);
        a.interstitial.loads.push_back(LoadResult::Fill);
    });
    Start();
    // Long frames: the table spans an hour of waiting.
    for (int i = 0; i < 40000 && !admob->HasInter(); ++i) world->Frame(0.1);
    ASSERT_TRUE(admob->HasInter());
    // Showing uses up the loaded ad. The load that replaces it fails by script, and the 5 s
    // allowed below leave room for the 2 s retry.
    admob->ShowInterstitial({});
    Seconds(0.2);
    ASSERT_TRUE(TestAds::Close());
    ASSERT_TRUE(Until([&] { return admob->HasInter(); }, 5));

    auto loads = Journal("load", "interstitial");
    // 15 failures, a fill, a failure and a fill make 18 loads, and so 17 gaps for the 17 entries
    // of expected.
    ASSERT_EQ(loads.size(), 18u);
    // After failure n the next load waits retryTimes[n] (held at 600 s); after the success the
    // first failure waits 2 s again.
    std::vector<int> expected;
    // The index is held at 13, so failures 13, 14 and 15 share the table's last entry.
    for (int n = 1; n <= 15; ++n) expected.push_back(AdsAdmob::retryTimes[static_cast<size_t>(std::min(n, 13))]);
    expected.push_back(-1);  // the load after the show starts at once (on the impression)
    expected.push_back(2);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The gap runs from the start of one load to the start of the next, so it also holds the
        // time the failed load took to answer. The upper bound allows 0.4 s for that.
        double gap = loads[i + 1]["time"].get<double>() - loads[i]["time"].get<double>();
        if (expected[i] < 0) continue;
        EXPECT_GE(gap, expected[i] - 0.01) << "after load " << i + 1;
        EXPECT_LE(gap, expected[i] + 0.4) << "after load " << i + 1;
    }
}

TEST_F(AdsAdmobTest, WithoutRetryOnFailureAFailedLoadWaitsForTheNextAsk) {
    config->requestOnLoadFailed = false;
    Answer([](Services::Ads::AdSettings& a) { a.interstitial.loads = {LoadResult::NoFill}; });
    Start();
    // Nothing asks for an ad during these 30 s, so the single failed load is not repeated.
    Seconds(30);
    EXPECT_EQ(Loads("interstitial"), 1);
    EXPECT_FALSE(admob->HasInter());  // asks: the next load waits 2 s, the delay after one failure
    // 1.8 s is still inside the 2 s delay; the wait of up to 1 s below crosses it.
    Seconds(1.8);
    EXPECT_EQ(Loads("interstitial"), 1);
    EXPECT_TRUE(Until([&] { return admob->HasInter(); }, 1));
    EXPECT_EQ(Loads("interstitial"), 2);
}

TEST_F(AdsAdmobTest, OfflineLoadsWaitForTheNetworkWithoutCountingAFailure) {
    // Set before Start, so that even the first requests find no network.
    world->App().internetReachability = Engine::NetworkReachability::NotReachable;
    Engine::LogCapture log;
    Start();
    Seconds(10);
    EXPECT_EQ(Loads(""), 0);
    // One line per format for the whole 10 s: the wait does not log again on later frames.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[Ads.Admob.Interstitial] Request: Waiting for internet..."), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[Ads.Admob.RewardedVideo] Request: Waiting for internet..."), 1);
    world->App().internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    ASSERT_TRUE(Until([&] { return admob->HasInter() && admob->HasRewardVideo(); }, 2));
    EXPECT_EQ(Loads("interstitial"), 1);
    EXPECT_EQ(Loads("rewarded"), 1);
    // Waiting offline is not a failure, so the delay table is still at its start.
    EXPECT_EQ(admob->RetryInters(), 0);
}

TEST_F(AdsAdmobTest, ShowsThatCannotHappenAnswerAtOnceAndSayWhy) {
    struct Case {
        const char* name;
        bool blocked;
        const char* rewarded;  // the rewarded show's calls, in order
    } cases[] = {
        {"nothing loaded yet", false, "closed "},
        {"ads blocked", true, "reward closed "},
    };
    for (const Case& c : cases) {
        config->isBlockAds = false;
        if (admob) world->Destroy(admob->GetGameObject());
        Frames(1);
        Start();
        // Blocking is switched on after Start, so the show itself has to look at the flag.
        config->isBlockAds = c.blocked;
        std::vector<bool> inter;
        std::string calls;
        // No frame has run since Start, so neither format has an ad yet. With ads blocked the
        // rewarded call still grants its reward, while the interstitial answers false.
        admob->ShowInterstitial([&](bool shown) { inter.push_back(shown); });
        admob->ShowRewardVideo([&] { calls += "reward "; }, [&] { calls += "closed "; });
        EXPECT_EQ(inter, std::vector<bool>{false}) << c.name;
        EXPECT_EQ(calls, c.rewarded) << c.name;
        // Another second of frames would bring out a late second answer.
        Seconds(1);
        EXPECT_EQ(inter.size(), 1u) << c.name;
        EXPECT_EQ(calls, c.rewarded) << c.name;
        EXPECT_FALSE(TestAds::Showing()) << c.name;
    }
}

TEST_F(AdsAdmobTest, AShowThatFailsAnswersFalseOrClosedAndGivesTheGameBack) {
    Answer([](Services::Ads::AdSettings& a) {
        // The ads load normally and fail at the moment of showing, so the callbacks are answered
        // by the failure and not by a missing ad.
        a.interstitial.shows = {Services::Ads::ShowResult::Fail};
        a.rewarded.shows = {Services::Ads::ShowResult::Fail};
    });
    StartLoaded();
    world->GetTime().timeScale = 0.5f;
    std::vector<bool> inter;
    std::string calls;
    admob->ShowInterstitial([&](bool shown) { inter.push_back(shown); });
    Seconds(0.5);
    admob->ShowRewardVideo([&] { calls += "reward "; }, [&] { calls += "closed "; });
    Seconds(0.5);
    EXPECT_EQ(inter, std::vector<bool>{false});
    EXPECT_EQ(calls, "closed ");
    // A failed show must not leave the game paused: the scale is back at the 0.5 set above.
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.5f);
    // Both formats load their next ad.
    EXPECT_TRUE(Until([&] { return admob->HasInter() && admob->HasRewardVideo(); }, 2));
}

TEST_F(AdsAdmobTest, ASecondShowWhileOneIsUpIsRefusedAndTheFirstKeepsItsCallback) {
    StartLoaded();
    std::vector<std::string> calls;
    admob->ShowInterstitial([&](bool shown) { calls.push_back(shown ? "first shown" : "first refused"); });
    Seconds(0.2);
    ASSERT_TRUE(TestAds::Showing());
    admob->ShowInterstitial([&](bool shown) { calls.push_back(shown ? "second shown" : "second refused"); });
    admob->ShowRewardVideo([&] { calls.push_back("reward"); }, [&] { calls.push_back("rewarded closed"); });
    // Both refusals arrive before the calls return, without a frame. The first show's answer stays
    // open until its ad closes.
    EXPECT_EQ(calls, (std::vector<std::string>{"second refused", "rewarded closed"}));
    EXPECT_EQ(TestAds::Showing()->format, Services::Ads::AdFormat::Interstitial);
    ASSERT_TRUE(TestAds::Close());
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second refused", "rewarded closed", "first shown"}));
}

TEST_F(AdsAdmobTest, RewardAndCloseReachTheMainThreadInReportOrderOnlyAtTheNextFrame) {
    StartLoaded();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> calls;
    bool offMain = false;
    admob->ShowRewardVideo(
        [&] {
            calls.push_back("reward");
            // The |= keeps one call from a wrong thread on record even if a later call comes on
            // the main thread.
            offMain |= std::this_thread::get_id() != main;
        },
        [&] {
            calls.push_back("closed");
            offMain |= std::this_thread::get_id() != main;
        });
    Seconds(0.2);
    ASSERT_TRUE(TestAds::EarnReward());
    ASSERT_TRUE(TestAds::Close());
    // Real time passes but no frame runs, so a callback fired straight from another thread would
    // show up here.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(calls.empty());
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(offMain);
}

TEST_F(AdsAdmobTest, AnAdOnScreenHoldsTheGameAndGivesBackExactlyWhatItTook) {
    StartLoaded();
    auto loop = Engine::AudioClip::Load(world->GetResources(), "music/music_home");
    ASSERT_TRUE(loop);
    auto* music = world->CreateObject("Music")->AddComponent<Engine::AudioSource>();
    auto* held = world->CreateObject("Held")->AddComponent<Engine::AudioSource>();
    for (auto* s : {music, held}) {
        s->SetClip(loop);
        s->SetLoop(true);
        s->Play();
    }
    held->Pause();  // paused by the game itself before the ad
    world->GetTime().timeScale = 0.5f;
    bool closed = false;
    admob->ShowInterstitial([&](bool) { closed = true; });
    Seconds(0.2);
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0);
    EXPECT_FALSE(music->IsPlaying());
    // The clock is taken with the ad up. The next second of frames runs at time scale 0, so the
    // clock must not move.
    double clock = world->GetTime().time;
    Seconds(1);
    EXPECT_DOUBLE_EQ(world->GetTime().time, clock);
    ASSERT_TRUE(TestAds::Close());
    Seconds(0.2);
    EXPECT_TRUE(closed);
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(held->IsPlaying());
}

TEST_F(AdsAdmobTest, PaidEventsNameTheAdapterOfTheAdThatPaid) {
    StartLoaded();
    std::string adapters[2];
    const char* units[2] = {"", ""};
    for (int i = 0; i < 2; ++i) {
        bool done = false;
        if (i == 0) admob->ShowInterstitial([&](bool) { done = true; });
        else admob->ShowRewardVideo({}, [&] { done = true; });
        Seconds(0.2);
        ASSERT_TRUE(TestAds::Showing());
        // Read while the ad is up, since after the close there is no showing ad to ask.
        adapters[i] = TestAds::Showing()->adapterClassName;
        units[i] = i == 0 ? "pomko-ios/interstitial-0001" : "pomko-ios/rewarded-0001";
        ASSERT_TRUE(TestAds::Close());
        ASSERT_TRUE(Until([&] { return done; }, 1));
    }
    // With one network for both ads, a mixed-up adapter name would go unnoticed.
    ASSERT_NE(adapters[0], adapters[1]) << "the two ads come from different networks";
    Seconds(0.5);
    auto paid = Analytics("paid_ad_impression");
    ASSERT_EQ(paid.size(), 2u);
    // Relies on the paid events coming in the order of the shows: interstitial first, rewarded
    // second.
    for (int i = 0; i < 2; ++i) {
        const auto& p = paid[static_cast<size_t>(i)]["params"];
        EXPECT_EQ(p["network"], adapters[i]);
        EXPECT_EQ(p["adunitid"], units[i]);
        EXPECT_EQ(p["valuemicros"], settings.ads.paid.valueMicros);
        EXPECT_EQ(p["currency"], settings.ads.paid.currencyCode);
        EXPECT_EQ(p["precision"], static_cast<int>(settings.ads.paid.precision));
    }
}

TEST_F(AdsAdmobTest, TheBannerIsOnScreenExactlyWhileItIsWanted) {
    using Steps = std::function<void()>;
    struct Case {
        const char* name;
        bool autoShow;
        std::vector<LoadResult> loads;
        // Runs right after Start, with no frame in between unless the steps pass time themselves.
        Steps steps;
        int visible;
        int views;  // banner views created
    } cases[] = {
        {"hidden while its first load failed: the retry keeps it hidden",
         true,
         {LoadResult::NetworkError, LoadResult::Fill},
         [this] {
             // 0.6 s lets the first load fail. The 3 s after hiding cover the retry delay, so the
             // second view is made while the banner is unwanted and has to stay hidden.
             Seconds(0.6);
             admob->HideBanner();
             Seconds(3);
         },
         0,
         2},
        {"shown before any banner: the show survives the retry's new view",
         false,
         {LoadResult::NetworkError, LoadResult::Fill},
         [this] {
             admob->ShowBanner();
             Seconds(3);
         },
         1,
         2},
        {"shown twice, hidden and shown again: one view",
         false,
         {},
         [this] {
             admob->ShowBanner();
             // The repeated show must reuse the view, or the count of created views would be 2.
             admob->ShowBanner();
             Seconds(0.5);
             admob->HideBanner();
             Seconds(0.2);
             admob->ShowBanner();
             Seconds(0.2);
         },
         1,
         1},
        {"auto-shown but hidden before the SDK started: loaded, never on screen",
         true,
         {},
         [this] {
             // No frame has run yet, so the hide has to outlast the start-up. The one view is
             // still created.
             admob->HideBanner();
             Seconds(1);
         },
         0,
         1},
        {"hidden before it loaded: never on screen",
         false,
         {},
         [this] {
             Seconds(0.1);
             admob->ShowBanner();
             // Hidden again before any frame runs, so a load that succeeds later must not bring
             // the banner up.
             admob->HideBanner();
             Seconds(1);
         },
         0,
         1},
    };
    for (const Case& c : cases) {
        if (admob) world->Destroy(admob->GetGameObject());
        Frames(1);
        config->autoShowBanner = c.autoShow;
        Answer([&](Services::Ads::AdSettings& a) { a.banner.loads = c.loads; });
        // The journal still holds the views of earlier cases, so the count is taken as a
        // difference.
        size_t viewsBefore = Journal("banner_create").size();
        Start();
        c.steps();
        EXPECT_EQ(banners->Visible(), c.visible) << c.name;
        EXPECT_EQ(Journal("banner_create").size() - viewsBefore, static_cast<size_t>(c.views)) << c.name;
    }
}

TEST_F(AdsAdmobTest, BannerSizesFollowTheTableWithTheMediumRectangleServedSmart) {
    // The last case, 9, matches none of the other values listed and is served as smart.
    struct Case {
        BannerSizeOp op;
        const char* size;
    } cases[] = {{BannerSizeOp::SmartBanner, "smart"},
                 {BannerSizeOp::Banner_320x50, "320x50"},
                 {BannerSizeOp::MediumRectangle_300x250, "smart"},
                 {BannerSizeOp::IABBanner_468x60, "468x60"},
                 {BannerSizeOp::Leaderboard_728x90, "728x90"},
                 {static_cast<BannerSizeOp>(9), "smart"}};
    Start();
    for (const Case& c : cases) {
        config->bannerSize = c.op;
        // Removes the view of the round before, so that the next show builds one with the new
        // size.
        admob->DestroyBanner();
        admob->ShowBanner();
        Seconds(0.1);
        auto created = Journal("banner_create");
        ASSERT_FALSE(created.empty());
        EXPECT_EQ(created.back()["size"], c.size) << static_cast<int>(c.op);
        EXPECT_EQ(created.back()["position"], "bottom");
    }
    // False asks for the top edge; the plain ShowBanner calls above put their views at the bottom.
    admob->ShowBannerAt(false);
    Seconds(0.1);
    EXPECT_EQ(Journal("banner_create").back()["position"], "top");
}

TEST_F(AdsAdmobTest, MissingSettingsLeaveTheClientInertWithOneErrorLine) {
    NewWorld(POMKO_TEST_ASSETS_DIR);
    // Capturing starts once the new world exists, so the counts cover what is logged from Start
    // on.
    Engine::LogCapture log;
    Start();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Create <color=yellow>Admob config ios</color> SO"), 1);
    EXPECT_FALSE(admob->HasInter());
    EXPECT_FALSE(admob->HasRewardVideo());
    bool answered = false;
    // Even without settings the client answers the caller at once, so a game waiting for the
    // callback can go on.
    admob->ShowInterstitial([&](bool shown) { answered = !shown; });
    EXPECT_TRUE(answered);
    Seconds(1);
    EXPECT_EQ(Loads(""), 0);
    // Counts error lines of every text: the asks, the show and a second of frames have added none
    // to the first.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

}  // namespace
