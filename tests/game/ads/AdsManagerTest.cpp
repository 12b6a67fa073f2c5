/*
 * Runs the ads manager against both of its sources and checks which one fills each show, when a
 * show is refused, and what is counted. The fixture scripts the house server and the mediation
 * answers, then Start() creates the manager and waits until its sources are ready. Settings,
 * scripted answers and saved counters therefore have to be in place before Start(). Tests then
 * step the world frame by frame, look at what is on screen, and read the counters back from disk.
 */
#include "game/ads/AdsManager.h"

#include <services/ads/MobileAds.h>

#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedTransport.h"
#include "game/ads/AdsAdmob.h"
#include "game/ads/ConstValue.h"
#include "game/ads/MediationFixture.h"
#include "game/ads/house/HouseFixture.h"
#include "game/ads/house/InterstitialsAdsFormat.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/ads/house/VideoRewardAdsFormat.h"

using namespace Brix::Ads;
using namespace MediationTest;
using Engine::Net::ScriptedTransport;
using Services::Ads::TestAds;

namespace {

// The ads manager with both sources: the SDK stand-in and a house server (scripted) with two ads
// and an inventory that allows five house shows.
class AdsManagerTest : public MediationWorld {
protected:
    void SetUp() override {
        MediationWorld::SetUp();
        PointHouseAtServer();
        Serve();
    }
    // The data folder's house settings: the scripted server.
    void PointHouseAtServer() {
        // The file lives in the data folder, so ClearData() removes it and it has to be written
        // again before the next Start().
        fs::create_directories(dataDir / "settings");
        std::ofstream(dataDir / "settings" / "TukiAds config.json")
            << "{\"fields\": {\"urlMain\": \"" << HouseTest::kBase << "\", \"ipLookupUrl\": \"" << HouseTest::kGeo
            << "\", \"apiKey\": \"" << HouseTest::kKey << "\", \"gameStoreIdIos\": 42}}";
    }
    // The scripted house server of this world; `adCount` house shows allowed.
    void Serve(int entries = 2, int adCount = 5) {
        // The HTTP client takes over the transport; the raw pointer is kept only so that tests can
        // script more answers. It belongs to the current world, so every NewWorld() needs a new
        // Serve() before the pointer is used again.
        auto t = std::make_unique<ScriptedTransport>();
        transport = t.get();
        world->System<Engine::Net::HttpClient>().SetTransport(std::move(t));
        transport->On(HouseTest::kGeo, ScriptedTransport::Ok(R"({"status":"success","countryCode":"VN"})"));
        for (const char* cmd : {"token", "ad-impression", "ad-count", "ad-click"})
            transport->On(HouseTest::kBase + "/" + cmd + "/", ScriptedTransport::Ok(R"({"code":200})"));
        transport->On(HouseTest::kBase + "/ad-get/", ScriptedTransport::Ok(HouseTest::Inventory(entries, adCount)));
        for (auto& f : fs::directory_iterator(HouseTest::MediaDir()))
            transport->On(HouseTest::kMedia + f.path().filename().string(),
                          ScriptedTransport::Ok(HouseTest::ReadFile(f.path())));
    }
    // The layer, set up with these pacing intervals, once both sources have what they wait for.
    void Start(float interInterval = 0, float rvInterval = 0, bool waitForHouse = true) {
        // The intervals go in before Instance(), which sets the layer up with them.
        config->inter_interval = interInterval;
        config->rv_interval = rvInterval;
        manager = AdsManager::Instance();
        ASSERT_NE(manager, nullptr);
        // A test may start the layer more than once in different worlds, so the count begins again
        // each time.
        rewardsAvailable = 0;
        manager->OnRewardAvailable.AddListener([this] { ++rewardsAvailable; });
        admob = manager->AdmobControl();
        tuki = manager->TukiAdsControl();
        ASSERT_TRUE(admob && tuki);
        // Without waitForHouse the condition holds at once and no frame is spent here. The 0.2 s
        // after it is 12 frames, room for the mediation's 10 ms start and 10 ms loads.
        ASSERT_TRUE(Until([&] { return !waitForHouse || tuki->HasAdsFromServer(); }, 5));
        Seconds(0.2);
    }
    void SetCounters(int shown, int houseShown, int clicks) {
        auto& prefs = world->Prefs();
        prefs.SetInt(ConstValue::ShowAdCountKey, shown);
        prefs.SetInt(ConstValue::ShowTukiAdCountKey, houseShown);
        prefs.SetInt(ConstValue::ClickTukiAdCountKey, clicks);
        prefs.Save();
    }
    // The counters as saved on disk.
    std::pair<int, int> SavedCounters() const {
        // Reads the file rather than the live preferences, so a counter that was raised but not
        // saved shows up as a mismatch. A missing or unreadable file gives {-1, -1}, which no
        // expected pair matches; a key not yet written counts as 0.
        std::ifstream in(dataDir / "prefs.json");
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) return {-1, -1};
        return {j.value(ConstValue::ShowAdCountKey, 0), j.value(ConstValue::ShowTukiAdCountKey, 0)};
    }
    Format::InterstitialsAdsFormat* HouseScreen() const {
        // The screen object can exist while hidden, so only an active one counts as being shown.
        Format::InterstitialsAdsFormat* screen = tuki->InterAds();
        return screen && screen->GetGameObject()->ActiveSelf() ? screen : nullptr;
    }
    enum class Source { None, Mediation, House };
    Source OnScreen() const {
        // Sees interstitials of the house network only; a rewarded house video has its own screen,
        // which the caller has to check.
        if (HouseScreen()) return Source::House;
        return TestAds::Showing() ? Source::Mediation : Source::None;
    }
    // Closes whichever interstitial is up, as the player would; true once its callback came.
    bool CloseInterstitial(const bool& done) {
        if (Format::InterstitialsAdsFormat* screen = HouseScreen()) {
            Seconds(5.1);  // the house close button works after its countdown
            screen->Callback_CloseAds();
        } else {
            TestAds::Close();
        }
        // `done` is a reference because the callback sets it while these frames run; a copy would
        // never change.
        return Until([&] { return done; }, 2);
    }

    ScriptedTransport* transport = nullptr;
    AdsManager* manager = nullptr;
    AdsAdmob* admob = nullptr;
    TukiAdsManager* tuki = nullptr;
    int rewardsAvailable = 0;
};

TEST_F(AdsManagerTest, EveryThirdShowGoesToTheHouseNetworkAndTheCountersAreSavedEachTime) {
    Start();
    for (int show = 1; show <= 9; ++show) {
        // The previous ad has been used up, so the next one needs some frames to load before a
        // show can succeed.
        ASSERT_TRUE(Until([&] { return manager->HasInters(); }, 2)) << show;
        bool done = false, shown = false;
        manager->ShowInterstitial([&](bool ok) {
            done = true;
            shown = ok;
        });
        Seconds(0.2);
        // Shows 3, 6 and 9 go to the house and the rest to mediation. After show 7, for example,
        // the saved pair is (7, 2), since 7 / 3 rounds down to 2.
        Source expected = show % 3 == 0 ? Source::House : Source::Mediation;
        EXPECT_EQ(OnScreen(), expected) << "show " << show;
        EXPECT_EQ(SavedCounters(), std::make_pair(show, show / 3)) << "show " << show;
        // A second show while this one is up is refused and counts nothing.
        bool refused = false;
        manager->ShowInterstitial([&](bool ok) { refused = !ok; });
        // The refusal comes within the call itself, with no frame in between.
        EXPECT_TRUE(refused) << show;
        EXPECT_EQ(SavedCounters(), std::make_pair(show, show / 3)) << "show " << show;
        ASSERT_TRUE(CloseInterstitial(done)) << show;
        EXPECT_TRUE(shown) << show;
    }
}

TEST_F(AdsManagerTest, TheHouseTurnNeedsServerAdsNoClickAndRoomInTheInventory) {
    // The three counters are the state before the show, and `after` is the saved pair following
    // it. With 2 shown, the next is the third and a house turn, giving {3, 1}. With 5 shown and 5
    // house shows, the sixth would be a house turn too, but the inventory's limit of five is
    // reached, so mediation takes it and only the total rises: {6, 5}.
    struct Case {
        const char* name;
        int shown, houseShown, clicks;
        bool serverAds;
        bool mediationFills;
        bool rewarded;
        Source expected;
        std::pair<int, int> after;
    } cases[] = {
        {"third show", 2, 0, 0, true, true, false, Source::House, {3, 1}},
        {"third show, rewarded", 2, 0, 0, true, true, true, Source::House, {3, 1}},
        {"a house ad was clicked once", 2, 0, 1, true, true, false, Source::Mediation, {3, 0}},
        {"the inventory's five house shows used", 5, 5, 0, true, true, false, Source::Mediation, {6, 5}},
        {"not a third show", 3, 1, 0, true, true, false, Source::Mediation, {4, 1}},
        {"no server ads", 2, 0, 0, false, true, false, Source::Mediation, {3, 0}},
        {"nothing from mediation: the house stands in", 0, 0, 0, true, false, false, Source::House, {1, 1}},
    };
    for (const Case& c : cases) {
        // The order matters: clearing ends the old world and wipes the folder, the settings and
        // answers are laid down next, and only then does the new world exist to receive its
        // transport and counters.
        ClearData();
        PointHouseAtServer();
        Answer([&](Services::Ads::AdSettings& a) {
            a.interstitial.fill = a.rewarded.fill = c.mediationFills ? 1.0 : 0.0;
        });
        NewWorld();
        Serve();
        // The failed inventory request leaves the house with no server ads, so Start() is told not
        // to wait for them.
        if (!c.serverAds) transport->On(HouseTest::kBase + "/ad-get/", ScriptedTransport::Status(503));
        SetCounters(c.shown, c.houseShown, c.clicks);
        Start(0, 0, c.serverAds);
        if (c.rewarded) manager->ShowRewardVideo({}, {});
        else manager->ShowInterstitial({});
        Seconds(0.2);
        Source on = OnScreen();
        if (c.rewarded && tuki->VideoRewardAds() && tuki->VideoRewardAds()->GetGameObject()->ActiveSelf())
            on = Source::House;
        EXPECT_EQ(on, c.expected) << c.name;
        EXPECT_EQ(SavedCounters(), c.after) << c.name;
    }
}

TEST_F(AdsManagerTest, InterstitialsArePacedOnTheGameClockWhichStandsStillWhileTimeIsStopped) {
    Start(30, 10, false);
    // No interstitial at launch: the first only after one interval of play.
    EXPECT_FALSE(manager->HasInters());
    world->GetTime().timeScale = 0;
    Seconds(40);
    EXPECT_FALSE(manager->HasInters());
    world->GetTime().timeScale = 1;
    // Start() already spent 0.2 s of play, so this reaches 29.2 s of the 30; the 40 s with time
    // stopped added nothing. The next 1.5 s passes the mark.
    Seconds(29);
    EXPECT_FALSE(manager->HasInters());
    Seconds(1.5);
    ASSERT_TRUE(manager->HasInters());

    bool done = false;
    manager->ShowInterstitial([&](bool) { done = true; });
    Seconds(0.2);
    ASSERT_TRUE(CloseInterstitial(done));
    bool refused = false;
    manager->ShowInterstitial([&](bool ok) { refused = !ok; });
    EXPECT_TRUE(refused) << "within the interval";
    EXPECT_FALSE(TestAds::Showing());

    // A rewarded ad is not held back by the interval, but holds the next interstitial for its own.
    bool closed = false;
    manager->ShowRewardVideo({}, [&] { closed = true; });
    Seconds(0.2);
    ASSERT_TRUE(TestAds::Showing());
    ASSERT_TRUE(TestAds::Close());
    ASSERT_TRUE(Until([&] { return closed; }, 1));
    // One load came at the start and the second replaces the ad just watched.
    EXPECT_TRUE(Until([&] { return rewardsAvailable == 2; }, 1)) << "each rewarded load is announced";
    Seconds(9);
    EXPECT_FALSE(manager->HasInters());
    // Fewer than 15 s have passed since the interstitial was shown, less than its own 30 s
    // interval. The rewarded ad's 10 s thus takes the place of the longer wait instead of adding
    // to it.
    Seconds(1.5);
    EXPECT_TRUE(manager->HasInters());

    manager->AddNextTimeInter(60);
    Seconds(59);
    EXPECT_FALSE(manager->HasInters());
    // The new wait replaces the one of 60 s, so zero frees the next interstitial at once.
    manager->AddNextTimeInter(0);
    Frames(1);
    EXPECT_TRUE(manager->HasInters());
}

TEST_F(AdsManagerTest, ABlockedHouseNetworkGrantsTheRewardAndTheShowStillEnds) {
    Start();  // this run keeps a fallback house ad for the next
    NewWorld();
    Serve();
    // With no fill from mediation, the house is the only source left that could show anything.
    Answer([](Services::Ads::AdSettings& a) { a.interstitial.fill = a.rewarded.fill = 0; });
    Start(0, 0, false);
    // Makes sure a house ad is at hand, so that the refusals below come from the block and not
    // from a lack of ads.
    ASSERT_TRUE(tuki->IsDefaultAssetsAble());
    TukiAdsManager::Config()->isBlockAds = true;

    std::string calls;
    manager->ShowRewardVideo([&] { calls += "reward "; }, [&] { calls += "closed "; });
    // Both callbacks have run before the call returns, the reward first, so a caller waiting for
    // the close is never left hanging.
    EXPECT_EQ(calls, "reward closed ");
    EXPECT_FALSE(manager->IsShowingAd());
    std::vector<bool> answers;
    manager->ShowInterstitial([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A second of frames gives a late ad or a second answer the chance to appear; neither may.
    // Blocked shows leave both counters at 0.
    Seconds(1);
    EXPECT_FALSE(TestAds::Showing());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(SavedCounters(), std::make_pair(0, 0));
}

}  // namespace
