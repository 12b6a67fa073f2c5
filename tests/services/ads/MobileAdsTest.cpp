// Configuration, initialisation, loads and the journal of the ad SDK stand-in.

#include <algorithm>

#include "AdsFixture.h"

using namespace Services::Ads;

namespace {

using AdsStartUp = AdsFixture;

// Position of the first entry equal to `what`, or -1 when there is none. The result is signed so
// that a missing entry can be told from index 0.
std::ptrdiff_t IndexOf(const std::vector<std::string>& whats, const std::string& what) {
    auto found = std::find(whats.begin(), whats.end(), what);
    return found == whats.end() ? -1 : found - whats.begin();
}

}  // namespace

TEST_F(AdsStartUp, TheJournalShowsTheChildDirectedConfigurationBeforeTheFirstLoad) {
    LoadOne<InterstitialAd>();
    auto journal = Journal();
    auto whats = JournalWhats();
    const auto configuration = IndexOf(whats, "request_configuration");
    // With this index known to be at least 0, the chain of EXPECT_LT below also proves the other
    // entries exist: a missing one would give -1 and fail its comparison.
    ASSERT_GE(configuration, 0);
    EXPECT_LT(configuration, IndexOf(whats, "initialize"));
    EXPECT_LT(IndexOf(whats, "initialize"), IndexOf(whats, "load"));
    EXPECT_LT(IndexOf(whats, "load"), IndexOf(whats, "loaded"));
    // Journal and JournalWhats read the same file with nothing written in between, so an index
    // into one fits the other.
    EXPECT_EQ(journal[configuration]["tagForChildDirectedTreatment"], "true");
    EXPECT_EQ(journal[configuration]["maxAdContentRating"], "G");
    const auto& loaded = journal[IndexOf(whats, "loaded")];
    EXPECT_EQ(loaded["format"], "interstitial");
    EXPECT_EQ(loaded["unit"], "unit-1");
    // Advance moves the clock by the whole second before it runs the reports, so the entry bears
    // the time after the jump and not the moment the latency ended.
    EXPECT_DOUBLE_EQ(loaded["time"].get<double>(), clockSeconds.load()) << "stamped on the host clock";
    EXPECT_EQ(LogCount(Services::LogLevel::Warning), 0u);
}

TEST_F(AdsStartUp, InitializeReportsEveryAdapterAfterItsDelayAndAgainOnASecondCall) {
    Services::Reset();
    // Written between Reset and Start so that the new run begins with these settings. SetUpAds is
    // left out because it would initialise the ads itself.
    WriteFile("services.json", R"({"ads": {"initDelayMs": 500, "adapters": [
        {"className": "Test.ReadyAdapter", "latencyMs": 12}, {"className": "Test.SleepyAdapter", "ready": false}]}})");
    Services::SetLatenciesOnHostClock(true);
    Start();
    std::vector<InitializationStatus> statuses;
    std::mutex statusMutex;
    auto onComplete = [&](const InitializationStatus& status) {
        // The callback runs on the services' worker, not on the test's thread.
        std::lock_guard lock(statusMutex);
        statuses.push_back(status);
    };
    MobileAds::Initialize(onComplete);
    // 0.4 s is short of the 500 ms delay; the next 0.2 s brings it to 0.6 s.
    Advance(0.4);
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(MobileAds::IsInitialized());
    Advance(0.2);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(MobileAds::IsInitialized());
    const auto& adapters = statuses[0].adapterStatusMap;
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters.at("Test.ReadyAdapter").initializationState, AdapterState::Ready);
    EXPECT_EQ(adapters.at("Test.ReadyAdapter").latencyMillis, 12);
    // An adapter that is not ready is still listed in the map, with its state, and does not hold
    // back the completion.
    EXPECT_EQ(adapters.at("Test.SleepyAdapter").initializationState, AdapterState::NotReady);

    MobileAds::Initialize(onComplete);
    // The second call is answered within 10 ms, so the 500 ms delay is not served again.
    Advance(0.01);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].adapterStatusMap.size(), 2u);
}

TEST_F(AdsStartUp, ALoadBeforeInitializeOrWithoutTheChildTagWarnsInTheLogAndTheJournal) {
    struct Case {
        const char* label;
        bool childTag;
        bool initialize;
        std::size_t warnings;
    };
    // Each missing condition adds one warning of its own, so a load with neither the child tag nor
    // initialisation gives two.
    for (const Case& c : {Case{"configured and started", true, true, 0}, Case{"no child tag", false, true, 1},
                          Case{"not started", true, false, 1}, Case{"neither", false, false, 2}}) {
        SCOPED_TRACE(c.label);
        Services::Reset();
        // Removing the folder also removes the journal, so the count below belongs to this case
        // alone. Reset comes first, to end the run that was writing there.
        std::filesystem::remove_all(folder);
        Services::SetLatenciesOnHostClock(true);
        Start();
        {
            std::lock_guard lock(logMutex);
            // Drops what start-up logged, so that LogCount sees only the configuration, the
            // initialisation and the load.
            logLines.clear();
        }
        RequestConfiguration configuration;
        if (c.childTag) configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::True;
        MobileAds::SetRequestConfiguration(configuration);
        if (c.initialize) MobileAds::Initialize(nullptr);
        EXPECT_NE(LoadOne<RewardedAd>(), nullptr) << "the load still goes ahead";
        EXPECT_EQ(LogCount(Services::LogLevel::Warning), c.warnings);
        auto whats = JournalWhats();
        EXPECT_EQ(static_cast<std::size_t>(std::count(whats.begin(), whats.end(), "warning")), c.warnings);
    }
}

TEST_F(AdsStartUp, LoadAnswersFollowTheScriptThenTheFillShareAndFailWhileOffline) {
    struct Case {
        const char* label;
        const char* ads;           // the "ads" settings
        std::vector<bool> online;  // one load each
        std::vector<int> codes;    // -1: filled
    };
    // Codes: 0 internal error, 1 invalid request, 2 network error, 3 no fill. A share of 0.5
    // alternates strictly, fill then miss, with no randomness. The four scripted answers go first,
    // and the fifth load falls back to the share of 0, giving 3. In the offline case the first
    // load gives 2 and leaves the script alone, so no_fill answers the second load and the default
    // share fills the third.
    const Case cases[] = {
        {"always fills", R"({})", {true, true, true}, {-1, -1, -1}},
        {"never fills", R"({"interstitial": {"fill": 0}})", {true, true}, {3, 3}},
        {"half fills, evenly", R"({"interstitial": {"fill": 0.5}})", {true, true, true, true}, {-1, 3, -1, 3}},
        {"script first, then the share",
         R"({"interstitial": {"fill": 0, "loads": ["fill", "network_error", "internal_error", "invalid_request"]}})",
         {true, true, true, true, true},
         {-1, 2, 0, 1, 3}},
        {"offline uses no script entry",
         R"({"interstitial": {"loads": ["no_fill"]}})",
         {false, true, true},
         {2, 3, -1}},
        {"another format's script does not apply", R"({"rewarded": {"loads": ["no_fill"]}})", {true}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Services::Reset();
        WriteFile("services.json", std::string(R"({"ads": )") + c.ads + "}");
        Services::SetLatenciesOnHostClock(true);
        Start();
        SetUpAds();
        std::vector<int> codes;
        for (bool online : c.online) {
            // Set before every load, so each entry of `online` governs the load with the same
            // index.
            Services::SetNetworkReachable(online);
            std::optional<AdError> answer;
            InterstitialAd::Load("unit-1", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                // The two conditions must differ: a fill gives false and true, a failure true and
                // false. Both or neither being present makes them equal and fails.
                EXPECT_NE(ad == nullptr, !error) << "exactly one of the ad and the error";
                answer = error;
            });
            Advance(1);
            codes.push_back(answer ? answer->code : -1);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(LogCount(Services::LogLevel::Warning), 0u);
    }
}

TEST_F(AdsStartUp, AnEmptyUnitIdIsAnInvalidRequest) {
    std::optional<AdError> answer;
    AppOpenAd::Load("", {}, [&](std::shared_ptr<AppOpenAd>, std::optional<AdError> error) { answer = error; });
    Advance(1);
    ASSERT_TRUE(answer);
    // The same code that the scripted "invalid_request" answer gives.
    EXPECT_EQ(answer->code, 1);
}

TEST_F(AdsStartUp, LoadReportsComeAfterTheLatencyOnTheWorkerThread) {
    const auto caller = std::this_thread::get_id();
    std::thread::id reportedOn;
    bool loaded = false;
    // Capturing locals by reference works because Advance runs the due reports before it returns,
    // while they are still in scope.
    RewardedAd::Load("unit-1", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
        reportedOn = std::this_thread::get_id();
        loaded = ad != nullptr;
    });
    // 0.29 s falls just short of the latency; with the next 0.02 s the total is 0.31 s, just past
    // it.
    Advance(0.29);
    EXPECT_FALSE(loaded) << "the default latency is 300 ms";
    Advance(0.02);
    EXPECT_TRUE(loaded);
    EXPECT_NE(reportedOn, caller);
}

TEST_F(AdsStartUp, FilledAdsTakeTurnsAmongTheReadyAdapters) {
    std::vector<std::string> adapters;
    for (int i = 0; i < 3; ++i)
        adapters.push_back(LoadOne<InterstitialAd>()->GetResponseInfo().mediationAdapterClassName);
    const auto defaults = AdSettings::DefaultAdapters();
    // Two adapters alternate, so the third ad comes from the first adapter again.
    EXPECT_EQ(adapters,
              (std::vector<std::string>{defaults[0].className, defaults[1].className, defaults[0].className}));
}

TEST_F(AdsStartUp, TheJournalStartsOverPastItsLimitKeepingOnePreviousFile) {
    auto settings = Services::Settings();
    // A small limit, so that the hundred short lines below pass it and the file has to be started
    // over.
    settings.ads.journalLimitBytes = 2048;
    Services::SetSettings(settings);
    for (int i = 0; i < 100; ++i) MobileAds::SetiOSAppPauseOnBackground(i % 2 == 0);
    EXPECT_LE(std::filesystem::file_size(folder / "ads.jsonl"), 2048u);
    // The file set aside must be over half the limit, which shows that it was moved when nearly
    // full and not after a few lines.
    EXPECT_GT(std::filesystem::file_size(folder / "ads.1.jsonl"), 1024u);
    EXPECT_FALSE(std::filesystem::exists(folder / "ads.2.jsonl"));
    auto lines = Journal();
    ASSERT_FALSE(lines.empty());
    // The last pass has i = 99, which is odd, so its line says false.
    EXPECT_EQ(lines.back()["pause"], false) << "the newest line is in the current file";
}

TEST_F(AdsStartUp, ResetWhileAdsLoadAndShowStopsCleanlyAndReportsNothingMore) {
    auto ad = LoadOne<RewardedAd>();
    ASSERT_NE(ad, nullptr);
    ClearReports();
    ad->SetEvents(Recorded());
    ad->Show([this](const Reward&) { Record("reward"); });
    // No Advance separates the show, this load and the banner's load, so all three are still
    // pending when Reset comes.
    InterstitialAd::Load("unit-2", {},
                         [this](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { Record("late"); });
    BannerView banner("unit-3", AdSize::Banner(), AdPosition::Top);
    banner.LoadAd({});
    Services::Reset();
    Services::SetLatenciesOnHostClock(true);
    Start();
    // Ten seconds would be enough for the old load, the old show and its reward to report, had any
    // of them survived the Reset.
    Advance(10);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(TestAds::Showing());
    EXPECT_FALSE(ad->CanShowAd());
    // The test still holds objects of the earlier run. Calls on them in the new run do nothing,
    // and not even a "failed" report comes back.
    ad->Show(nullptr);
    banner.Show();
    Advance(1);
    EXPECT_TRUE(Reports().empty()) << "an ad of an earlier run stays silent";
}
