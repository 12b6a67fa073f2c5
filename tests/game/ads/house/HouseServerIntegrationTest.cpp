// The house client against the house ad server of tools/, on loopback, through the real HTTP
// client (libcurl). The server is started by the test and stops with it.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ConstValue.h"
#include "game/ads/house/HouseFixture.h"
#include "game/ads/house/TukiAdsManager.h"
#include "support/LocalAdServer.h"

using namespace Brix::Ads;
using namespace HouseTest;

namespace {

class HouseServerIntegrationTest : public HouseWorld {
protected:
    static void SetUpTestSuite() { server = new TestSupport::LocalAdServer({.stallSeconds = 4}); }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        server->SetFail("none");
        HouseWorld::SetUp();
        PointAt(server->Http());
    }
    void PointAt(const std::string& base) {
        std::ofstream(dataDir / "settings" / "TukiAds config.json")
            << "{\"fields\": {\"enableLog\": true, \"urlMain\": \"" << base << "/api/v1\", \"ipLookupUrl\": \"" << base
            << "/geo\", \"apiKey\": \"local-test-key\"}}";
        std::ofstream(dataDir / "settings" / "Net settings.json") << R"({"fields": {"plainHttpHosts": ["127.0.0.1"]}})";
        RealWorld();
    }
    // A new run with the real transport.
    void RealWorld() {
        world.reset();
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .logToFile = false});
    }
    TukiAdsManager* Start() {
        manager = world->CreateObject("AdsManager")->AddComponent<TukiAdsManager>();
        manager->SetTokenSource([](std::function<void(const std::string&)> done) { done("push-local"); });
        manager->Setup();
        return manager;
    }
    // Frames on real time until `done` holds (bounded).
    template <class F>
    bool RunUntil(F done, double seconds = 15) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            world->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return done();
    }
    // No file of the house network in the data folder is half-written.
    void ExpectNothingHalfWritten() {
        for (auto& e : fs::directory_iterator(dataDir)) {
            std::string n = e.path().filename().string();
            EXPECT_EQ(n.find(".part"), std::string::npos) << n;
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
        }
    }

    static inline TestSupport::LocalAdServer* server = nullptr;
    TukiAdsManager* manager = nullptr;
};

TEST_F(HouseServerIntegrationTest, FirstRunFetchesAndSavesTheFallbackThatTheNextRunShows) {
    Start();
    EXPECT_EQ(manager->GetAdAsset(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return manager->HasAdsFromServer(); }));
    EXPECT_TRUE(DataFile("default_video.mp4"));
    std::string log = server->RequestLog();
    EXPECT_NE(log.find("\"cmd\": \"token\""), std::string::npos);
    EXPECT_NE(log.find("\"cmd\": \"ad-get\""), std::string::npos);
    EXPECT_NE(log.find("\"country_code\": \"VN\""), std::string::npos);
    ExpectNothingHalfWritten();

    server->SetFail("not-json");
    RealWorld();
    Start();
    EXPECT_TRUE(manager->IsDefaultAssetsAble());
    ASSERT_NE(manager->GetAdAsset(), nullptr);
    // The fallback is the ad whose downloads completed last in the first run, so any of the
    // server's ads may be it; what matters is that it is one of them, whole.
    const std::vector<std::string> offered = {"Pomko's Snow Slide", "Mirra's Cookie Bakery", "Bruno's Toy Train",
                                              "Lumi's Star Garden"};
    EXPECT_NE(std::find(offered.begin(), offered.end(), manager->GetAdAsset()->NameGame()), offered.end())
        << manager->GetAdAsset()->NameGame();
}

TEST_F(HouseServerIntegrationTest, EveryFailureLeavesOneClearLineAndNothingHalfWritten) {
    struct Case {
        const char* mode;
        const char* line;
    } cases[] = {
        {"not-json", "token: answer is not a JSON object"},
        {"code500", "token: answer code is not 200"},
        {"truncated", "Download fail: icon"},
        {"oversized", "Error: answer larger than"},
        {"redirect-http", "Download fail: icon"},
    };
    for (const Case& c : cases) {
        ClearData();
        PointAt(server->Http());
        // The media failures touch only the pictures and videos; the commands still answer.
        server->SetFail(c.mode);
        Engine::LogCapture log;
        Start();
        RunUntil([&] { return log.Contains(c.line); }, 10);
        EXPECT_TRUE(log.Contains(c.line)) << c.mode;
        EXPECT_FALSE(manager->HasAdsFromServer()) << c.mode;
        EXPECT_FALSE(DataFile("default_icon.png")) << c.mode;
        // Downloads still running go with the run, and take their temporary files with them.
        world.reset();
        ExpectNothingHalfWritten();
        server->SetFail("none");
    }
}

TEST_F(HouseServerIntegrationTest, ServerDownAndUntrustedCertificateKeepTheGameGoing) {
    struct Case {
        std::string base;
        const char* line;
    } cases[] = {
        {TestSupport::LocalAdServer::FreePortUrl(), "token: Couldn't connect to server"},
        {server->Https(), "token: SSL peer certificate or SSH remote key was not OK"},
    };
    for (const Case& c : cases) {
        if (c.base.find(":0") != std::string::npos) continue;  // no https port without openssl
        ClearData();
        PointAt(c.base);
        Engine::LogCapture log;
        Start();
        RunUntil([&] { return log.Contains("Updating user data fail"); }, 10);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.line), 1) << c.base;
        EXPECT_FALSE(manager->HasAds());
        for (auto& l : log.Lines()) EXPECT_EQ(l.text.find("local-test-key"), std::string::npos) << l.text;
        world->Frame(1.0 / 60);  // the game goes on
    }
}

}  // namespace
