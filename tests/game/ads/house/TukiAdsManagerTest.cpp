/*
 * Runs a house ad manager against scripted server answers and checks what it requests, holds ready
 * and leaves in the data folder. A test scripts the transport, calls Start(), then moves time with
 * Seconds(), because answers and retries arrive only as time passes. Files and preferences outlive
 * a world, so NewWorld() followed by Start() plays the next run of the game, with a fresh request
 * list. Log captures are created before Start() because the fallback is loaded, and its result
 * logged, during that call.
 */
#include "game/ads/house/TukiAdsManager.h"

#include "game/ads/ConstValue.h"
#include "game/ads/house/HouseFixture.h"

using namespace Brix::Ads;
using namespace HouseTest;
using Engine::Net::ScriptedTransport;

namespace {

// Keeps the manager under test and the number of times it announced its assets. The manager is a
// component of an object in the world, so the pointer is good only until the next NewWorld();
// Start() sets it again.
class TukiAdsManagerTest : public HouseWorld {
protected:
    // A house client whose push token is ready at once (or never, with ready false).
    TukiAdsManager* Start(bool ready = true) {
        // The token source and the listener are in place before Setup(), so neither the token
        // request nor an early announcement can be missed. The counter goes back to zero for tests
        // that start more than one world.
        auto* go = world->CreateObject("AdsManager");
        manager = go->AddComponent<TukiAdsManager>();
        // With ready false the callback is dropped, so the manager waits for a token for the whole
        // test.
        manager->SetTokenSource([ready](std::function<void(const std::string&)> done) {
            if (ready) done("push-1");
        });
        raised = 0;
        manager->UpdateAdsAssets().AddListener([this] { ++raised; });
        manager->Setup();
        return manager;
    }
    int MediaRequests() const {
        int n = 0;
        // rfind with position 0 matches only at the start of the address, so this is a prefix
        // test; its bool result adds 0 or 1.
        for (auto& s : transport->Requests()) n += s.url.rfind(kMedia, 0) == 0;
        return n;
    }
    TukiAdsManager* manager = nullptr;
    int raised = 0;
};

// The first run has no saved fallback and must wait for the server. The second has no server and
// must live on what the first one saved.
TEST_F(TukiAdsManagerTest, FirstRunShowsNothingThenSavesTheFirstCompleteEntryForTheNextRun) {
    Start();
    EXPECT_FALSE(manager->HasAds());
    Seconds(1);
    EXPECT_EQ(transport->CountTo(kGeo), 1);
    EXPECT_EQ(transport->CountTo(kBase + "/token/"), 1);
    EXPECT_EQ(transport->CountTo(kBase + "/ad-get/"), 1);
    // Icon, banner and video for each of two entries: 2 x 3 = 6. The ad_count of 5 checked below
    // is the server's own figure, not the number of entries.
    EXPECT_EQ(MediaRequests(), 6);
    EXPECT_TRUE(manager->HasAdsFromServer());
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(manager->AdsStats());
    EXPECT_EQ(manager->AdsStats()->ad_count, 5);
    for (const char* f :
         {"default_icon.png", "default_banner.png", "default_video.mp4", "temp_video_0.mp4", "temp_video_1.mp4"})
        EXPECT_TRUE(DataFile(f)) << f;
    EXPECT_EQ(world->Prefs().GetString(ConstValue::DefaultTitleKey), "Game 0");
    EXPECT_FALSE(manager->IsDefaultAssetsAble());

    // With the token request failing, an ad in this run can come only from the saved files and
    // preferences. No time passes after Start(), so the fallback has to be usable as soon as
    // Setup() returns.
    NewWorld();
    transport->On(kBase + "/token/", ScriptedTransport::Unreachable());
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(manager->IsDefaultAssetsAble());
    EXPECT_TRUE(log.Contains("Load default asset success"));
    AdAsset* fallback = manager->GetAdAsset();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->NameGame(), "Game 0");
    EXPECT_EQ(fallback->UrlGame(), "https://play.google.com/store/apps/details?id=g0");
    ASSERT_TRUE(fallback->Icon());
    EXPECT_EQ(fallback->Icon()->NativeSize().x, 256);
}

// The token gates all traffic: neither an explicit request nor asking for an ad gets past it, and
// even the geolocation lookup stays unsent.
TEST_F(TukiAdsManagerTest, NothingIsSentBeforeThePushTokenIsKnown) {
    Start(false);
    Seconds(2);
    manager->RequestInforAndDownloadAdsAssets();
    EXPECT_EQ(manager->GetAdAsset(), nullptr);
    Seconds(1);
    EXPECT_TRUE(transport->Requests().empty());
}

// Covers no answer, a body that is not JSON, a wrong code, the right code with the wrong type and
// a failing HTTP status. All must end the same way: no media requests, no saved files, one error
// line, and a manager that can still recover.
TEST_F(TukiAdsManagerTest, BadServerAnswersLeaveNoInventoryAndOneErrorLine) {
    struct Case {
        const char* name;
        ScriptedTransport::Answer answer;
    } cases[] = {
        {"down", ScriptedTransport::Unreachable()},
        {"not json", ScriptedTransport::Ok("<html><body>Maintenance</body></html>")},
        {"code 500", ScriptedTransport::Ok(R"({"code":500})")},
        {"code as text", ScriptedTransport::Ok(R"({"code":"200","data":[]})")},
        {"status 502", ScriptedTransport::Status(502, "Bad gateway")},
    };
    for (const Case& c : cases) {
        // The previous case ended with a good inventory, whose saved files would otherwise count
        // against the default_icon.png check of this one.
        ClearData();
        NewWorld();
        transport->On(kBase + "/ad-get/", c.answer);
        Engine::LogCapture log;
        Start();
        Seconds(1);
        EXPECT_FALSE(manager->IsInforAdsAble()) << c.name;
        EXPECT_FALSE(manager->HasAds()) << c.name;
        EXPECT_EQ(MediaRequests(), 0) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ad-get"), 1) << c.name;
        EXPECT_FALSE(DataFile("default_icon.png")) << c.name;
        // The next request for an ad asks again.
        transport->On(kBase + "/ad-get/", ScriptedTransport::Ok(Inventory(1)));
        manager->ShowInterstitial({});
        Seconds(1);
        EXPECT_TRUE(manager->IsInforAdsAble()) << c.name;
    }
}

// The first half follows one video through three different failures to a success; the second shows
// that a 404 ends the attempts for that part at once.
TEST_F(TukiAdsManagerTest, FailedPartRetriesOnTheDelayTableAndAnswersOf4xxAreNotAskedAgain) {
    transport->On(kBase + "/ad-get/", ScriptedTransport::Ok(Inventory(1)));
    std::string video = kMedia + "video_0.mp4";
    // Queued answers are used up one per request, in order. After these three the address gives
    // its usual good answer, which the fourth attempt receives.
    transport->Queue(video, ScriptedTransport::Status(500));
    transport->Queue(video, ScriptedTransport::Unreachable());
    transport->Queue(video, ScriptedTransport::Ok("not a video at all"));
    Start();
    // Running clock from here: 0.5 s one attempt, 2.5 s two, 6.5 s still two, 8 s three, 18.5 s
    // four. The check at 6.5 s proves that the second wait is longer than the first.
    Seconds(0.5);
    EXPECT_EQ(transport->CountTo(video), 1);
    Seconds(2);  // 2 s after the first failure
    EXPECT_EQ(transport->CountTo(video), 2);
    Seconds(4);
    EXPECT_EQ(transport->CountTo(video), 2);
    Seconds(1.5);  // 5 s after the second
    EXPECT_EQ(transport->CountTo(video), 3);
    EXPECT_FALSE(DataFile("temp_video_0.mp4"));  // a file that does not open is removed
    Seconds(10.5);
    EXPECT_EQ(transport->CountTo(video), 4);
    EXPECT_TRUE(manager->HasAdsFromServer());

    NewWorld();
    transport->On(kBase + "/ad-get/", ScriptedTransport::Ok(Inventory(1)));
    transport->On(kMedia + "icon_0.png", ScriptedTransport::Status(404));
    Engine::LogCapture log;
    Start();
    // Long enough for several steps of the delay table, so a retry after the 404 would show up in
    // the count.
    Seconds(30);
    EXPECT_EQ(transport->CountTo(kMedia + "icon_0.png"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Download fail: icon (given up, status 404)"), 1);
    // An entry counts only when all its parts are there, so one lost icon keeps it out.
    EXPECT_FALSE(manager->HasAdsFromServer());
}

TEST_F(TukiAdsManagerTest, RetriesStopAfterTheLastStepOfTheTable) {
    transport->On(kBase + "/ad-get/", ScriptedTransport::Ok(Inventory(1)));
    transport->On(kMedia + "banner_0.png", ScriptedTransport::Status(503));
    Start();
    double total = 0;
    // Summing the table keeps the test right when the delays change; the 5 s added below leave
    // room for the requests themselves.
    for (float d : DownloadAssets::retryTimes) total += d;
    Seconds(total + 5);
    // The count includes the first attempt, so the number of table entries is the limit on
    // attempts in total.
    EXPECT_EQ(transport->CountTo(kMedia + "banner_0.png"), static_cast<int>(DownloadAssets::retryTimes.size()));
    // A further long wait shows that the attempts have ended and are not merely spaced further
    // apart.
    Seconds(700);
    EXPECT_EQ(transport->CountTo(kMedia + "banner_0.png"), static_cast<int>(DownloadAssets::retryTimes.size()));
}

TEST_F(TukiAdsManagerTest, OversizedOrUndecodablePicturesAreFailuresAndNothingIsWritten) {
    transport->On(kBase + "/ad-get/", ScriptedTransport::Ok(Inventory(1)));
    // 3 MiB is 3145728 bytes, over the 2097152 byte limit named in the log line below.
    transport->Queue(kMedia + "icon_0.png", ScriptedTransport::Ok(std::string(3 * 1024 * 1024, 'x')));
    // Starts with the PNG signature but holds no picture, so checking the first bytes alone would
    // let it through.
    transport->Queue(kMedia + "icon_0.png", ScriptedTransport::Ok("\x89PNG\r\n\x1a\n broken"));
    Engine::LogCapture log;
    Start();
    Seconds(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Error: answer larger than 2097152 bytes"), 1);
    // At 4 s the second attempt has failed too. By 10 s the third has run and received the usual
    // good picture.
    Seconds(3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Error: not a PNG or JPEG picture"), 1);
    EXPECT_FALSE(manager->HasAdsFromServer());
    EXPECT_FALSE(DataFile("default_icon.png"));
    Seconds(6);
    EXPECT_TRUE(manager->HasAdsFromServer());
}

// A fallback is kept or dropped as a whole: one icon that does not decode also takes the good
// banner with it.
TEST_F(TukiAdsManagerTest, BrokenFallbackIsRemovedAndStaleVideosGo) {
    std::ofstream(dataDir / "default_icon.png") << "not a picture";
    fs::copy_file(fs::path(MediaDir()) / "banner_0.png", dataDir / "default_banner.png");
    fs::copy_file(fs::path(MediaDir()) / "video_0.mp4", dataDir / "default_video.mp4");
    std::ofstream(dataDir / "temp_video_7.mp4") << "old";
    std::ofstream(dataDir / "temp_video_1.mp4.part12") << "cut short";
    // Title and address are set so that the icon is the only part that can fail the load.
    world->Prefs().SetString(ConstValue::DefaultTitleKey, "Old");
    world->Prefs().SetString(ConstValue::DefaultUrlGameKey, "https://play.google.com/x");
    Engine::LogCapture log;
    Start();
    EXPECT_FALSE(manager->IsDefaultAssetsAble());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Load default asset fail: Icon does not decode"), 1);
    EXPECT_FALSE(DataFile("default_banner.png"));
    EXPECT_FALSE(DataFile("temp_video_1.mp4.part12"));
    // The cut-off download is already gone after Start(). The finished but outdated video is
    // checked only once the new inventory has had time to arrive.
    Seconds(1);
    EXPECT_FALSE(DataFile("temp_video_7.mp4"));
    EXPECT_TRUE(DataFile("default_icon.png"));  // the new fallback
}

// Every part but the title is present, so the log must name the title and leave the icon out.
// Without a token no server traffic can mix in.
TEST_F(TukiAdsManagerTest, MissingFallbackPartsAreNamed) {
    world->Prefs().SetString(ConstValue::DefaultUrlGameKey, "https://play.google.com/x");
    fs::copy_file(fs::path(MediaDir()) / "icon_0.png", dataDir / "default_icon.png");
    fs::copy_file(fs::path(MediaDir()) / "banner_0.png", dataDir / "default_banner.png");
    fs::copy_file(fs::path(MediaDir()) / "video_0.mp4", dataDir / "default_video.mp4");
    Engine::LogCapture log;
    Start(false);
    EXPECT_FALSE(manager->IsDefaultAssetsAble());
    EXPECT_TRUE(log.Contains("Load default asset fail: Title"));
    EXPECT_FALSE(log.Contains("Load default asset fail: Icon"));
}

TEST_F(TukiAdsManagerTest, NoConfigOrNoServerMeansNoHouseAds) {
    NewWorld(POMKO_TEST_ASSETS_DIR);
    Engine::LogCapture log;
    Start();
    Seconds(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Not found: Tuki Ads config"), 1);
    EXPECT_FALSE(manager->HasAds());
    bool answered = false, success = false;
    // answered turns true only if the callback runs and reports false, so one flag checks both. It
    // runs before any more time passes.
    EXPECT_FALSE(manager->ShowInterstitial([&](bool ok) { answered = !ok; }));
    EXPECT_FALSE(manager->ShowRewardVideo([&] { success = true; }, {}));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(success);  // blocked: the reward comes without an ad

    // Here the config file itself is taken away: no request goes out, and the log says so once at
    // info level.
    fs::remove(dataDir / "settings" / "TukiAds config.json");
    NewWorld();
    Engine::LogCapture shipped;
    Start();
    Seconds(1);
    EXPECT_TRUE(transport->Requests().empty());
    EXPECT_EQ(shipped.Count(Engine::LogLevel::Info, "House ads off"), 1);
}

TEST_F(TukiAdsManagerTest, TwoCompleteEntriesAreEachShownAboutHalfTheTime) {
    Start();
    Seconds(1);
    ASSERT_EQ(manager->ListAdAssets().size(), 2u);
    int first = 0;
    // For a fair pick the expected count is 200 with a standard deviation of sqrt(400 x 0.5 x 0.5)
    // = 10. The bounds lie five deviations away, so chance alone hardly ever fails this.
    for (int i = 0; i < 400; ++i) first += manager->GetAdAsset() == manager->ListAdAssets()[0].get();
    EXPECT_GT(first, 150);
    EXPECT_LT(first, 250);
    // Two entries became complete, yet listeners were told only once.
    EXPECT_EQ(raised, 1);
}

}  // namespace
