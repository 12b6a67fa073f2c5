/*
 * Runs the push-token manager in a full game world, with service settings that delay the token,
 * deliver it at once or make the request fail. Callbacks handed to CheckAndGetToken are counted
 * while frames advance, so the tests pin down when waiters are released and how often. A delivered
 * token has to agree in three places: the callback argument, UserToken and the file in the data
 * directory.
 */
#include "support/GameWorldFixture.h"

#include <fstream>

#include "game/analytics/FirebaseMessageManager.h"

using Brix::FirebaseLib::FCM::FirebaseMessageManager;

namespace {

class FirebaseMessageManagerTest : public GameTest::GameWorldTest {
protected:
    // The settings are written before the world and services start, so the services come up with
    // the delay or failure the test asked for.
    void Start(const nlohmann::json& settings, const std::string& assets = POMKO_ASSETS_DIR) {
        WriteServiceSettings(settings);
        MakeWorld(assets);
        StartServicesWithApp();
    }
    // Gives the first line of the saved token, or an empty string when the file cannot be opened.
    std::string TokenFile() const {
        std::ifstream in(dataDir / "push_token.txt");
        std::string token;
        std::getline(in, token);
        return token;
    }
};

TEST_F(FirebaseMessageManagerTest, TwoEarlyWaitersAreEachReleasedOnceWithTheSameToken) {
    Start({{"tokenDelayMs", 40}});
    FirebaseMessageManager& manager = FirebaseMessageManager::Instance();
    std::vector<std::string> first, second;
    manager.CheckAndGetToken([&](const std::string& token) { first.push_back(token); });
    manager.CheckAndGetToken([&](const std::string& token) { second.push_back(token); });
    EXPECT_FALSE(manager.IsTokenReady());

    ASSERT_TRUE(RunUntil([&] { return manager.IsTokenReady(); }));
    // Readiness and release need not fall in the same frame, so one more frame is allowed before
    // counting.
    Frames(1);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    // Ten further frames would expose a waiter that stays registered and is called again.
    Frames(10);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0], manager.UserToken());
    EXPECT_EQ(first[0], TokenFile());
}

TEST_F(FirebaseMessageManagerTest, ALateWaiterIsReleasedWithinAFrame) {
    Start({{"tokenDelayMs", 0}});
    FirebaseMessageManager& manager = FirebaseMessageManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager.IsTokenReady(); }));
    int calls = 0;
    manager.CheckAndGetToken([&](const std::string&) { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(FirebaseMessageManagerTest, AFailedRequestIsLoggedAndWaitersKeepWaiting) {
    Start({{"tokenFails", true}, {"tokenDelayMs", 0}});
    FirebaseMessageManager& manager = FirebaseMessageManager::Instance();
    int calls = 0;
    manager.CheckAndGetToken([&](const std::string&) { ++calls; });

    ASSERT_TRUE(RunUntil([&] { return log.Contains("FCM: could not get the push-messaging token"); }));
    Frames(10);
    EXPECT_FALSE(manager.IsTokenReady());
    EXPECT_EQ(calls, 0);
}

TEST_F(FirebaseMessageManagerTest, AMissingSettingIsOneErrorAndNoTokenIsAskedFor) {
    Start({{"tokenDelayMs", 0}}, MakeAssets().string());
    FirebaseMessageManager& manager = FirebaseMessageManager::Instance();
    // A second lookup, so the single error counted below also shows that repeated access does not
    // log again.
    FirebaseMessageManager::Instance();
    int calls = 0;
    manager.CheckAndGetToken([&](const std::string&) { ++calls; });

    // The wait is expected to run out: false here means that neither a callback nor a ready token
    // turned up within the limit of 50.
    EXPECT_FALSE(RunUntil([&] { return calls > 0 || manager.IsTokenReady(); }, 50));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Missing FCM setting SO in Resources folder"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "push_token.txt"));
}

}  // namespace
